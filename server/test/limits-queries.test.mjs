// Clients query only as the game does: the filters, orders and page sizes it uses, no more.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { call, course, newSecret, ok, tag } from './client.mjs';
import { closeAll, send } from '../load/http.mjs';

const INVALID_QUERY = 102;
const C = 'OnlineCourse';
const R = 'EndlessHighScore';
const regex = { $regex: '.*' };

// [what, class, parameters]; each is sent in the query string and as a POST that says GET.
const refused = [
  ['a $regex on the course string', C, { where: { Cdata: regex } }],
  ['a $regex on the course ID', C, { where: { CID: regex } }],
  ['a filter on the course string', C, { where: { Cdata: '0' } }],
  ['a filter on the uploader', C, { where: { ID: 'x' } }],
  ['a filter on a counter', C, { where: { star: 3 } }],
  ['a filter on the owner hash', R, { where: { ownerHash: 'x' } }],
  ['a $where', C, { where: { $where: 'sleep(10)' } }],
  ['an $or', C, { where: { $or: [{ CID: 'a' }, { CID: 'b' }] } }],
  ['an $in', C, { where: { CID: { $in: ['a', 'b'] } } }],
  ['a $ne', R, { where: { ID: { $ne: 'x' } } }],
  ['an $exists', C, { where: { CID: { $exists: true } } }],
  ['a number for a text', R, { where: { ID: 5 } }],
  ['a where that is not an object', C, { where: ['CID'] }],
  ['a where that is not JSON', C, { where: '{CID' }],
  ['an ascending order', C, { order: 'star' }],
  ['two orders', C, { order: '-star,-play' }],
  ['an order on the course string', C, { order: '-Cdata' }],
  ['a ranking order on courses', C, { order: '-ScoreA' }],
  ['a course order on the ranking', R, { order: '-star' }],
  ['a limit of 51', C, { limit: 51 }],
  ['a skip of 10001', C, { skip: 10001 }],
  ['a negative limit', C, { limit: -1 }],
  ['a limit that is a fraction', R, { limit: 1.5 }],
  ['a skip in words', C, { skip: 'ten' }],
  ['keys', C, { keys: 'ownerHash' }],
  ['include', C, { include: 'x' }],
  ['a count', C, { count: 1, limit: 0 }],
  ['an explain', C, { explain: true }],
  ['a hint', C, { hint: 'course_cid' }],
  ['a read preference', R, { readPreference: 'PRIMARY' }],
  ['a comment', C, { comment: 'x' }],
];

// The game's own queries (game/online/OnlineQueries.cpp through engine/platform/ParseCodec.cpp).
const allowed = [
  ['a list page', C, { limit: 6, skip: 10000, order: '-UploadTime' }],
  ['the most starred', C, { limit: 6, order: '-star' }],
  ['the most played', C, { limit: 50, order: '-play' }],
  ['a course by its ID', C, { limit: 50, where: { CID: 'x-0001' } }],
  ['a ranking list', R, { limit: 9, order: '-ScoreE' }],
  ['the player\'s own line', R, { limit: 9, order: '-ScoreC', where: { ID: 'x' } }],
  ['a player\'s record', R, { limit: 1, where: { ID: 'x' } }],
  ['no parameters at all', C, {}],
];

const queryString = (params) => new URLSearchParams(Object.entries(params)
  .map(([k, v]) => [k, typeof v === 'object' ? JSON.stringify(v) : String(v)])).toString();
const asGet = (cls, params) => call('GET', `classes/${cls}?${queryString(params)}`);
const asPost = (cls, params) => call('POST', `classes/${cls}`, { body: { _method: 'GET', ...params } });

test('a query the game never sends is refused with code 102, in the query string and in a POST', async () => {
  for (const [what, cls, params] of refused) {
    for (const [how, send] of [['GET', asGet], ['POST', asPost]]) {
      const r = await send(cls, params);
      assert.deepEqual([r.status, r.body?.code], [400, INVALID_QUERY], `${what} (${how}): ${r.status} ${r.text}`);
    }
  }
});

test('the game\'s own queries are answered', async () => {
  for (const [what, cls, params] of allowed) {
    for (const [how, send] of [['GET', asGet], ['POST', asPost]]) {
      const r = await send(cls, params);
      assert.equal(r.status, 200, `${what} (${how}): ${r.text}`);
    }
  }
  // Without a limit a page holds at most 50 records.
  const me = newSecret();
  const id = tag();
  await Promise.all(Array.from({ length: 51 }, (_, i) =>
    ok('POST', `classes/${C}`, { body: course(`${id}-${String(i).padStart(4, '0')}`, { Cdata: '' }), as: me })));
  assert.equal((await asGet(C, { order: '-UploadTime' })).body.results.length, 50);
});

test('a query cannot slip past the checks by another way in', async () => {
  const bad = { where: { Cdata: regex } };
  const cases = [
    ['a GET with a JSON body', () => send(process.env.ZOP_TEST_PARSE_URL, 'GET', `classes/${C}`, { body: bad })],
    ['a HEAD, which runs the query of a GET', () => send(process.env.ZOP_TEST_PARSE_URL, 'HEAD', `classes/${C}?${queryString({ where: { Cdata: '0' } })}`)],
    ['a method named in lower case', () => call('POST', `classes/${C}`, { body: { _method: 'get', ...bad } })],
    ['a mount path in capitals', () => call('GET', `../PARSE/classes/${C}?${queryString(bad)}`)],
    ['a trailing slash', () => call('GET', `classes/${C}/?${queryString(bad)}`)],
    ['a parameter given twice', () => call('GET', `classes/${C}?limit=1&limit=100`)],
    ['the where in brackets', () => call('GET', `classes/${C}?where[Cdata][$regex]=x`)],
    ['a record fetched with its protected field', () => call('GET', `classes/${C}/abc123?keys=ownerHash`)],
  ];
  for (const [what, send] of cases) {
    const r = await send();
    // A HEAD's answer has no body to carry the code.
    assert.deepEqual([r.status, what.startsWith('a HEAD') ? INVALID_QUERY : r.body?.code], [400, INVALID_QUERY], `${what}: ${r.status} ${r.text}`);
  }
  closeAll();
});

test('the operator may still query as a repair needs, with the master key', async () => {
  const r = await call('GET', `classes/${C}?${queryString({ where: { ID: 'x' }, order: 'CID', limit: 100 })}`, { as: 'master' });
  assert.equal(r.status, 200, r.text);
});

test('a request id that is not a UUID-like text is refused', async () => {
  for (const id of ['short', 'x'.repeat(20), '0'.repeat(65), '0123456789abcdef 0']) {
    const r = await call('POST', `classes/${C}`, { body: course(`${tag()}-0001`), as: newSecret(), headers: { 'X-Parse-Request-Id': id } });
    assert.deepEqual([r.status, r.body?.code], [400, 142], `${id}: ${r.text}`);
  }
});
