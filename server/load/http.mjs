// A small REST client on node:http for the limit and load tests: it keeps connections alive, can
// send from another loopback address (each is another client to the rate limits), and sends
// what fetch() will not, such as a GET with a body. Loopback only.
import http from 'node:http';

const agents = new Map();
function agent(localAddress) {
  const key = localAddress ?? '';
  if (!agents.has(key)) agents.set(key, new http.Agent({ keepAlive: true, maxSockets: 256, localAddress }));
  return agents.get(key);
}

export const APP = { appId: 'zop-test', clientKey: 'zop-test-client' };

// base: http://127.0.0.1:PORT/parse; as: an installation secret or undefined; from: 127.x.y.z.
export function send(base, method, path, { body, as, from, headers = {}, masterKey } = {}) {
  const url = new URL(`${base.replace(/\/$/, '')}/${path}`);
  if (url.hostname !== '127.0.0.1') throw new Error(`loopback only, not ${url.hostname}`);
  const text = body === undefined ? undefined : JSON.stringify(body);
  const h = { 'X-Parse-Application-Id': APP.appId, 'Content-Type': 'application/json', ...headers };
  if (masterKey) h['X-Parse-Master-Key'] = masterKey;
  else h['X-Parse-Client-Key'] = APP.clientKey;
  if (as) h['X-Zop-Owner-Secret'] = as;
  if (text !== undefined) h['Content-Length'] = Buffer.byteLength(text);
  const started = process.hrtime.bigint();
  return new Promise((resolve, reject) => {
    const req = http.request(url, { method, headers: h, agent: agent(from) }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => {
        const raw = Buffer.concat(chunks).toString('utf8');
        let parsed;
        try {
          parsed = raw ? JSON.parse(raw) : undefined;
        } catch {
          parsed = undefined;
        }
        const ms = Number(process.hrtime.bigint() - started) / 1e6;
        resolve({ status: res.statusCode, body: parsed, text: raw, ms });
      });
      res.on('error', reject);
    });
    req.setTimeout(30000, () => req.destroy(new Error(`${method} ${path}: no answer in 30 s`)));
    req.on('error', reject);
    if (text !== undefined) req.write(text);
    req.end();
  });
}

export function closeAll() {
  for (const a of agents.values()) a.destroy();
  agents.clear();
}
