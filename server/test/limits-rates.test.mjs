// The rate limits per client address, counted over both instances of a cluster through Redis,
// and the request ids that make a retried write apply once. The cluster is this file's own, with
// tight limits; each test sends from a loopback address of its own, a client of its own.
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import fs from 'node:fs';
import net from 'node:net';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { startCluster } from '../load/cluster.mjs';
import { closeAll, send } from '../load/http.mjs';

const LIMITS = { ZOP_RATE_WRITES: 6, ZOP_RATE_QUERIES: 8, ZOP_RATE_CLAIMS: 4 };
const TOO_MANY = [429, 155];
let cluster;

before(async () => {
  cluster = await startCluster({
    instances: 2,
    env: { ...LIMITS, ZOP_RATE_WINDOW_S: 600, ZOP_IDEMPOTENCY_TTL_S: 1, ZOP_IDEMPOTENCY_CLEANUP_S: 1, ZOP_REQUEST_TIMEOUT_MS: 2000 },
  });
});
after(async () => {
  closeAll();
  await cluster?.stop();
});

const secret = () => crypto.randomBytes(32).toString('base64url');
const requestId = () => crypto.randomUUID();
const kinds = {
  // A refused create counts as much as an accepted one.
  writes: (base, from) => send(base, 'POST', 'classes/EndlessHighScore', { body: { ID: '0' }, from }),
  queries: (base, from) => send(base, 'GET', 'classes/OnlineCourse?limit=1', { from }),
  claims: (base, from) => send(base, 'POST', 'functions/claim', { body: { ID: '0' }, from }),
};

// Sends `limit` requests of a kind from one address, alternating the instances, then one more to
// the first instance, which has itself seen fewer than `limit`: only a count shared by both stops it.
async function exhaust(kind, limit, from) {
  const [a, b] = cluster.urls;
  for (let i = 0; i < limit; ++i) {
    const r = await kinds[kind](i % 2 ? b : a, from);
    assert.notEqual(r.status, 429, `${kind} ${i + 1} of ${limit} was refused: ${r.text}`);
  }
  const over = await kinds[kind](a, from);
  assert.deepEqual([over.status, over.body?.code], TOO_MANY, `${kind} past the limit: ${over.status} ${over.text}`);
  assert.deepEqual([(await kinds[kind](b, from)).status], [429], `${kind}: the other instance lets it through`);
}

// The other kinds, and the same kind from another address, are not held back.
async function othersPass(kind, from, other) {
  for (const k of Object.keys(kinds).filter((k) => k !== kind)) {
    const r = await kinds[k](cluster.urls[0], from);
    assert.notEqual(r.status, 429, `${k} stopped by the ${kind} limit`);
  }
  assert.notEqual((await kinds[kind](cluster.urls[1], other)).status, 429, `${kind} stopped for another address`);
}

test('writes are limited per address, counted over both instances', async () => {
  await exhaust('writes', LIMITS.ZOP_RATE_WRITES, '127.0.0.2');
  await othersPass('writes', '127.0.0.2', '127.0.0.12');
});

test('queries are limited per address, counted over both instances', async () => {
  await exhaust('queries', LIMITS.ZOP_RATE_QUERIES, '127.0.0.3');
  const head = await send(cluster.urls[0], 'HEAD', 'classes/OnlineCourse?limit=1', { from: '127.0.0.3' });
  assert.equal(head.status, 429, 'a HEAD runs the query of a GET, and is counted as one');
  await othersPass('queries', '127.0.0.3', '127.0.0.13');
});

test('claims are limited per address, counted over both instances', async () => {
  await exhaust('claims', LIMITS.ZOP_RATE_CLAIMS, '127.0.0.4');
  await othersPass('claims', '127.0.0.4', '127.0.0.14');
});

test('a write sent again with its request id is applied once, on either instance, until the id expires', async () => {
  const [a, b] = cluster.urls;
  const from = '127.0.0.5';
  const me = secret();
  const created = await send(a, 'POST', 'classes/EndlessHighScore', { body: { ID: `i${crypto.randomBytes(6).toString('hex')}`, Name: 'a' }, as: me, from });
  assert.equal(created.status, 201, created.text);
  const line = `classes/EndlessHighScore/${created.body.objectId}`;
  const id = requestId();
  const save = (base) => send(base, 'PUT', line, { body: { ScoreA: 1 }, as: me, from, headers: { 'X-Parse-Request-Id': id } });
  assert.equal((await save(a)).status, 200);
  for (const base of [a, b]) {
    const again = await save(base);
    assert.deepEqual([again.status, again.body?.code], [400, 159], again.text);
  }
  // Expired ids are cleaned up from the database (every second here, past twice the 1 s life).
  await new Promise((resolve) => setTimeout(resolve, 4000));
  const later = await save(b);
  assert.equal(later.status, 200, `the expired id is still kept: ${later.text}`);
});

test('a connection that sends nothing, or half a request, is let go after the request time-out', async () => {
  const port = Number(new URL(cluster.urls[0]).port);
  const heldFor = (bytes) => new Promise((resolve) => {
    const started = Date.now();
    const socket = net.connect(port, '127.0.0.1', () => socket.write(bytes));
    socket.on('error', () => {});
    socket.on('close', () => resolve(Date.now() - started));
    setTimeout(() => socket.destroy(), 20000);
  });
  const held = await Promise.all([heldFor(''), heldFor('GET /parse/health HTTP/1.1\r\nHost: 127.0.0.1\r\n')]);
  for (const ms of held) assert.ok(ms >= 1500 && ms < 6000, `held for ${ms} ms`);
});

// Last: it stops this cluster's Redis.
test('while Redis is away the limits are lifted, not the service', async () => {
  const pid = Number(fs.readFileSync(path.join(cluster.state, 'redis.pid'), 'utf8'));
  process.kill(pid, 'SIGTERM');
  await new Promise((resolve) => setTimeout(resolve, 1000));
  for (const base of cluster.urls) {
    const r = await kinds.queries(base, '127.0.0.6');
    assert.deepEqual([r.status, r.ms < 2000], [200, true], `${r.status} after ${r.ms} ms: ${r.text}`);
  }
});
