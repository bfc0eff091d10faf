// A small REST client for the server tests, set up from the same variables the game's own
// backend tests read. Missing settings fail the run: nothing is skipped silently.
import crypto from 'node:crypto';
import fs from 'node:fs';

function required(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set: run these tests through ctest, which starts the server`);
  return value;
}

const url = required('ZOP_TEST_PARSE_URL').replace(/\/$/, '');
const appId = required('ZOP_TEST_PARSE_APP_ID');
const clientKey = required('ZOP_TEST_PARSE_CLIENT_KEY');
export const stateDir = process.env.ZOP_TEST_PARSE_STATE_DIR;

// Each installation of the game keeps one of these.
export const newSecret = () => crypto.randomBytes(32).toString('base64url');
export const sha256 = (s) => crypto.createHash('sha256').update(s).digest('hex');
// Records of different runs and tests share one database: tag what each test makes.
export const tag = () => `t${crypto.randomBytes(6).toString('hex')}`;

let masterKey;
function master() {
  masterKey ??= fs.readFileSync(`${required('ZOP_TEST_PARSE_STATE_DIR')}/master-key`, 'utf8').trim();
  return masterKey;
}

// Sends one request; `as` is an installation secret, 'master' or undefined (no secret); `base`
// names another instance than the test server.
export async function call(method, path, { body, as, headers = {}, base = url } = {}) {
  const h = { 'X-Parse-Application-Id': appId, 'Content-Type': 'application/json', ...headers };
  if (as === 'master') h['X-Parse-Master-Key'] = master();
  else h['X-Parse-Client-Key'] = clientKey;
  if (as && as !== 'master') h['X-Zop-Owner-Secret'] = as;
  const res = await fetch(`${base}/${path}`, { method, headers: h, body: body && JSON.stringify(body) });
  const text = await res.text();
  return { status: res.status, body: text ? JSON.parse(text) : undefined, text };
}

// Fails with the server's answer when the request did not succeed.
export async function ok(method, path, options) {
  const r = await call(method, path, options);
  if (r.status >= 300) throw new Error(`${method} ${path}: ${r.status} ${r.text}`);
  return r.body;
}

// Clients may only query as the game does; `as` 'master' lists, say, one test's own records.
export const query = (className, params, as) =>
  ok('GET', `classes/${className}?${new URLSearchParams(
    Object.fromEntries(Object.entries(params).map(([k, v]) => [k, typeof v === 'object' ? JSON.stringify(v) : String(v)])),
  )}`, { as }).then((b) => b.results);

export const where = (filter) => `?where=${encodeURIComponent(JSON.stringify(filter))}`;
export const date = (iso) => ({ __type: 'Date', iso });
export const increment = (amount) => ({ __op: 'Increment', amount });

export function course(cid, fields = {}) {
  return {
    CID: cid, ID: cid.split('-')[0], CName: 'NoName', Name: 'Zop',
    star: 0, play: 0, clear: 0, Cdata: '0'.repeat(12001), UploadTime: date('2026-08-15T09:07:05.000Z'),
    ...fields,
  };
}

export function ranking(id, fields = {}) {
  return { ID: id, Name: 'Zop', ScoreA: 0, ScoreB: 0, ScoreC: 0, ScoreD: 0, ScoreE: 0, ...fields };
}

// The claim the game makes on first contact; returns the installation's secret and its ID.
export async function player(id = tag(), { base } = {}) {
  const secret = newSecret();
  await ok('POST', 'functions/claim', { body: { ID: id }, as: secret, base });
  return { secret, id };
}
