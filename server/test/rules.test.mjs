// What other clients must not be able to do to the records.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { call, course, date, increment, newSecret, ok, query, ranking, sha256, stateDir, tag, where } from './client.mjs';
import { startInstance } from './instance.mjs';

const [DENIED, INVALID] = [119, 142]; // Parse's operation-forbidden and validation-error codes
const CLAIMED = 4101; // the record's player ID belongs to another installation
const owner = newSecret();
const stranger = newSecret();
// The stranger holds an ID of its own, so its counter steps count.
const strangerReady = ok('POST', 'functions/claim', { body: { ID: tag() }, as: stranger });

async function fixture() {
  await strangerReady;
  const id = tag();
  const c = await ok('POST', 'classes/OnlineCourse', { body: course(`${id}-0001`), as: owner });
  const r = await ok('POST', 'classes/EndlessHighScore', { body: ranking(id), as: owner });
  return { id, course: `classes/OnlineCourse/${c.objectId}`, ranking: `classes/EndlessHighScore/${r.objectId}` };
}

test('a change that breaks a rule is refused and leaves the record as it was', async () => {
  const f = await fixture();
  const C = 'classes/OnlineCourse';
  const cases = [
    // create
    ['a new record without the owner secret', 'POST', C, course(`${f.id}-0009`), undefined, DENIED],
    ['a malformed owner secret', 'POST', C, course(`${f.id}-0009`), 'short', INVALID],
    ['a new record without its course ID', 'POST', C, { ID: f.id, Name: 'x' }, owner, INVALID],
    ['a new course without its player ID', 'POST', C, { CID: `${f.id}-0009` }, owner, INVALID],
    ['an empty course ID', 'POST', C, course('', { ID: f.id }), owner, INVALID],
    ['a course ID of another player ID', 'POST', C, course(`${f.id}x-0009`, { ID: f.id }), owner, INVALID],
    ['a course ID with three digits', 'POST', C, course(`${f.id}-009`), owner, INVALID],
    ['a course ID with a letter for its slot', 'POST', C, course(`${f.id}-000a`), owner, INVALID],
    ['a player ID with a space', 'POST', C, course('a b-0009'), owner, INVALID],
    ['a player ID of 33 characters', 'POST', C, course(`${'a'.repeat(33)}-0009`), owner, INVALID],
    ['a course under the shared ID "0"', 'POST', C, course('0-0009'), owner, DENIED],
    ['a course under another installation\'s ID', 'POST', C, course(`${f.id}-0009`), stranger, CLAIMED],
    ['a course ID that is taken', 'POST', C, course(`${f.id}-0001`), owner, 137],
    ['a course string of 12002 characters', 'POST', C, course(`${f.id}-0009`, { Cdata: '0'.repeat(12002) }), owner, INVALID],
    ['a course string with a NUL', 'POST', C, course(`${f.id}-0009`, { Cdata: 'a\u0000b' }), owner, INVALID],
    ['a course string with a line break', 'POST', C, course(`${f.id}-0009`, { Cdata: '01\n23' }), owner, INVALID],
    ['a course string with a letter', 'POST', C, course(`${f.id}-0009`, { Cdata: '0A' }), owner, INVALID],
    ['a course string with a character below "0"', 'POST', C, course(`${f.id}-0009`, { Cdata: '0/' }), owner, INVALID],
    ['a course string with a kana', 'POST', C, course(`${f.id}-0009`, { Cdata: '0あ' }), owner, INVALID],
    ['a counter that does not start at 0', 'POST', C, course(`${f.id}-0009`, { star: 5 }), owner, INVALID],
    ['a field of the wrong type', 'POST', C, course(`${f.id}-0009`, { play: '0' }), owner, INVALID],
    ['a date sent as text', 'POST', C, course(`${f.id}-0009`, { UploadTime: '2026-08-15' }), owner, INVALID],
    ['a name with a line break', 'POST', C, course(`${f.id}-0009`, { CName: 'a\nb' }), owner, INVALID],
    ['a name with a NUL', 'POST', C, course(`${f.id}-0009`, { Name: 'a\u0000' }), owner, INVALID],
    ['a name with a DEL', 'POST', C, course(`${f.id}-0009`, { CName: 'a\u007f' }), owner, INVALID],
    ['a name that is not UTF-8 (a lone surrogate)', 'POST', C, course(`${f.id}-0009`, { Name: 'a\ud800' }), owner, INVALID],
    ['a date that is no date (it once ended the server)', 'PUT', f.course, { UploadTime: date('garbage') }, owner, INVALID],
    ['a date past the year 9999', 'POST', C, course(`${f.id}-0009`, { UploadTime: date('+010000-01-01T00:00:00.000Z') }), owner, INVALID],
    ['a name of 257 characters', 'POST', C, course(`${f.id}-0009`, { Name: 'x'.repeat(257) }), owner, INVALID],
    ['a name of 257 kana', 'POST', C, course(`${f.id}-0009`, { CName: 'あ'.repeat(257) }), owner, INVALID],
    ['a new field', 'POST', C, course(`${f.id}-0009`, { cheat: 1 }), owner, INVALID],
    ['a hash set by the client', 'POST', C, course(`${f.id}-0009`, { ownerHash: sha256(owner) }), owner, DENIED],
    ['an ACL of its own', 'POST', C, course(`${f.id}-0009`, { ACL: {} }), owner, DENIED],
    ['a new class', 'POST', 'classes/Cheats', { a: 1 }, owner, DENIED],
    ['a negative distance', 'POST', 'classes/EndlessHighScore', ranking(tag(), { ScoreA: -1 }), owner, INVALID],
    ['a ranking line without its player ID', 'POST', 'classes/EndlessHighScore', { Name: 'x' }, owner, INVALID],
    ['a ranking line under the shared ID "0"', 'POST', 'classes/EndlessHighScore', ranking('0'), owner, DENIED],
    ['a ranking line under another installation\'s ID', 'POST', 'classes/EndlessHighScore', ranking(f.id), stranger, CLAIMED],
    ['a second ranking line under one ID', 'POST', 'classes/EndlessHighScore', ranking(f.id), owner, 137],
    // counters, by anyone
    ['a counter set to a value', 'PUT', f.course, { play: 100 }, stranger, INVALID],
    ['a counter set to a value by the owner', 'PUT', f.course, { play: 100 }, owner, INVALID],
    ['a play counted twice at once', 'PUT', f.course, { play: increment(2) }, owner, INVALID],
    ['a clear taken back', 'PUT', f.course, { clear: increment(-1) }, stranger, INVALID],
    ['a clear without its play', 'PUT', f.course, { clear: increment(1) }, stranger, INVALID],
    ['two stars at once', 'PUT', f.course, { star: increment(2) }, stranger, INVALID],
    ['an increment by a text', 'PUT', f.course, { play: { __op: 'Increment', amount: '1' } }, owner, INVALID],
    ['an increment of a text', 'PUT', f.course, { CName: { __op: 'Increment', amount: 1 } }, owner, INVALID],
    ['an increment of a date', 'PUT', f.course, { UploadTime: { __op: 'Increment', amount: 1 } }, owner, INVALID],
    ['an increment by a fraction', 'PUT', f.course, { play: increment(0.5) }, owner, INVALID],
    ['an array operation on a counter', 'PUT', f.course, { play: { __op: 'Add', objects: [1] } }, owner, INVALID],
    ['a counter removed', 'PUT', f.course, { star: { __op: 'Delete' } }, owner, INVALID],
    // owner fields
    ['the course changed without a secret', 'PUT', f.course, { Cdata: '' }, undefined, DENIED],
    ['the course changed with another secret', 'PUT', f.course, { Cdata: '' }, stranger, CLAIMED],
    ['the course moved to another course ID of its player', 'PUT', f.course, { CID: `${f.id}-12` }, owner, INVALID],
    ['the course moved to the shared ID', 'PUT', f.course, { ID: '0', CID: '0-0001' }, owner, DENIED],
    ['the course changed to a character outside the code set', 'PUT', f.course, { Cdata: '0~' }, owner, INVALID],
    ['the counters reset by another installation', 'PUT', f.course, { star: 0, play: 0 }, stranger, CLAIMED],
    ['the uploader renamed with another secret', 'PUT', f.course, { Name: 'me', play: increment(1) }, stranger, CLAIMED],
    ['a ranking line overwritten with another secret', 'PUT', f.ranking, { Name: 'me', ScoreA: 9999 }, stranger, CLAIMED],
    ['the hash replaced', 'PUT', f.ranking, { ownerHash: sha256(stranger) }, stranger, DENIED],
    ['a new field by the owner', 'PUT', f.ranking, { ScoreF: 1 }, owner, INVALID],
    ['a number as the name', 'PUT', f.ranking, { Name: 5 }, owner, INVALID],
    ['a distance beyond single precision', 'PUT', f.ranking, { ScoreB: 1e39 }, owner, INVALID],
    // the server's own bookkeeping
    ['a claim read', 'GET', 'classes/PlayerClaim', undefined, owner, DENIED],
    ['a claim written straight', 'POST', 'classes/PlayerClaim', { ID: tag(), ownerHash: sha256(owner) }, owner, DENIED],
    ['the stars read', 'GET', 'classes/CourseStar', undefined, owner, DENIED],
    ['a star written straight', 'POST', 'classes/CourseStar', { course: 'x', ownerHash: sha256(owner) }, owner, DENIED],
    ['the plays read', 'GET', 'classes/CoursePlay', undefined, owner, DENIED],
    ['another cloud function', 'POST', 'functions/hello', {}, owner, DENIED],
    // deletes
    ['a course deleted by its owner', 'DELETE', f.course, undefined, owner, DENIED],
    ['a ranking line deleted', 'DELETE', f.ranking, undefined, stranger, DENIED],
  ];
  const before = [await ok('GET', f.course), await ok('GET', f.ranking)];
  const ownCourses = () => query('OnlineCourse', { where: { ID: f.id } }, 'master').then((r) => r.length);
  for (const [name, method, target, body, as, code] of cases) {
    const r = await call(method, target, { body, as });
    assert.deepEqual([r.status, r.body?.code], [400, code], `${name}: ${r.status} ${r.text}`);
  }
  assert.deepEqual([await ok('GET', f.course), await ok('GET', f.ranking)], before);
  assert.equal(await ownCourses(), 1);
  const schema = await ok('GET', 'schemas', { as: 'master' });
  const classes = schema.results.map((s) => s.className).filter((n) => !n.startsWith('_'));
  assert.deepEqual(classes.sort(), ['CoursePlay', 'CourseStar', 'EndlessHighScore', 'OnlineCourse', 'PlayerClaim']);
  const fields = Object.fromEntries(schema.results.map((s) => [s.className, Object.keys(s.fields).sort()]));
  assert.ok(!fields.OnlineCourse.includes('cheat') && !fields.EndlessHighScore.includes('ScoreF'));
});

test('the edges of the rules are allowed', async () => {
  const f = await fixture();
  const C = 'classes/OnlineCourse';
  const cases = [
    ['a course string of 12001 characters of every code', 'POST', C,
      course(`${f.id}-0002`, { Cdata: '0123456789:;<=>?@'.repeat(706).slice(0, 12001) }), owner],
    ['an empty course string', 'POST', C, course(`${f.id}-0003`, { Cdata: '' }), owner],
    ['a slot of five digits', 'POST', C, course(`${f.id}-10005`), owner],
    ['a name of 256 characters beyond the BMP', 'POST', C, course(`${f.id}-0004`, { CName: '🍄'.repeat(256) }), owner],
    ['a name with Japanese and symbols', 'POST', C, course(`${f.id}-0005`, { Name: 'ゾップ ☆「」' }), owner],
    ['a play and a clear in one save', 'PUT', f.course, { play: increment(1), clear: increment(1) }, stranger],
    ['a star given', 'PUT', f.course, { star: increment(1) }, stranger],
    ['a star taken back', 'PUT', f.course, { star: increment(-1) }, stranger],
    ['the owner re-uploads', 'PUT', f.course, { Cdata: '1', star: 0, play: 0, clear: 0 }, owner],
    ['the owner sends a zero distance', 'PUT', f.ranking, { ScoreD: 0 }, owner],
    ['the owner renames itself', 'PUT', f.ranking, { Name: 'ゾップ' }, owner],
  ];
  for (const [name, method, target, body, as] of cases) {
    const r = await call(method, target, { body, as });
    assert.ok(r.status < 300, `${name}: ${r.status} ${r.text}`);
  }
});

test('the owner secret is kept only as a hash that no client can read or search', async () => {
  const f = await fixture();
  const created = await call('POST', 'classes/OnlineCourse', { body: course(`${f.id}-0005`), as: owner });
  const seen = [
    created.text,
    (await call('GET', f.course, { as: stranger })).text,
    (await call('GET', `classes/OnlineCourse${where({ ID: f.id })}`, { as: owner })).text,
    (await call('GET', `${f.ranking}?keys=ownerHash,ID`)).text,
    (await call('PUT', f.ranking, { body: { Name: 'x' }, as: owner })).text,
  ];
  for (const text of seen) {
    assert.ok(!text.includes(owner) && !text.includes(sha256(owner)) && !text.includes('ownerHash'), text);
  }
  const probe = await call('GET', `classes/EndlessHighScore${where({ ownerHash: sha256(owner) })}`);
  assert.ok(probe.status >= 400 || probe.body.results.length === 0, probe.text);

  // The operator's view: the hash is stored, the secret is nowhere, not in the logs either.
  const stored = await ok('GET', f.ranking, { as: 'master' });
  assert.equal(stored.ownerHash, sha256(owner));
  const logDir = path.join(stateDir, 'logs');
  const logs = [path.join(stateDir, 'parse.out'), ...fs.readdirSync(logDir).map((n) => path.join(logDir, n))];
  for (const file of logs) assert.ok(!fs.readFileSync(file, 'utf8').includes(owner), file);
});

// Sends what a busy server sees, a refusal of each kind among it, and returns the markers that
// must not reach a log: the names, the course string, the secrets and their hashes.
async function exercise(base, marker) {
  const me = newSecret();
  const fan = newSecret();
  const cdata = '@9?8>7=6<5;4:3'.repeat(20);
  const body = course(`${marker}-0001`, { CName: `name-${marker}`, Name: `author-${marker}`, Cdata: cdata });
  const c = await ok('POST', 'classes/OnlineCourse', { body, as: me, base });
  const target = `classes/OnlineCourse/${c.objectId}`;
  await ok('POST', 'functions/claim', { body: { ID: `${marker}x` }, as: fan, base });
  await ok('PUT', target, { body: { play: increment(1) }, as: fan, base });
  await ok('GET', target, { base });
  await ok('GET', `classes/OnlineCourse${where({ CID: `${marker}-0001` })}`, { base });
  await ok('POST', 'classes/EndlessHighScore', { body: ranking(marker, { Name: `author-${marker}` }), as: me, base });
  const refused = [
    await call('PUT', target, { body: { play: increment(5) }, as: fan, base }),
    await call('PUT', target, { body: { CName: `other-${marker}` }, as: fan, base }),
    await call('POST', 'classes/OnlineCourse', { body, as: me, base }), // the course ID is taken: the database says so
    await call('POST', 'functions/claim', { body: { ID: marker }, as: fan, base }),
    await call('PUT', target, { body: { star: increment(-1) }, as: fan, base }),
  ];
  for (const r of refused) assert.equal(r.status, 400, r.text);
  return { id: c.objectId, secrets: [me, fan, sha256(me), sha256(fan), `name-${marker}`, `other-${marker}`, `author-${marker}`, cdata] };
}

const logsOf = (dir) => [path.join(dir, 'parse.out'), ...fs.readdirSync(path.join(dir, 'logs')).map((n) => path.join(dir, 'logs', n))]
  .map((f) => fs.readFileSync(f, 'utf8')).join('\n');

test('the logs hold no record and no owner hash, at the usual level and the most talkative one', async (t) => {
  const loud = await startInstance({ PARSE_SERVER_LOG_LEVEL: 'silly' });
  t.after(() => loud.stop());
  for (const [level, base, text] of [['info', undefined, () => logsOf(stateDir)], ['silly', loud.url, loud.logText]]) {
    const { id, secrets } = await exercise(base, tag());
    const logs = text();
    assert.ok(logs.includes(`refused a save of OnlineCourse ${id}`), `${level}: each refusal leaves a line`);
    if (level === 'silly') assert.ok(logs.includes(`REQUEST for [PUT] /parse/classes/OnlineCourse/${id}`), 'the level is on');
    for (const secret of secrets) assert.ok(!logs.includes(secret), `${level}: the logs hold ${secret.slice(0, 40)}`);
  }
});

test('a paging value that is not a whole number from 0 up is the client\'s mistake', async () => {
  for (const paging of ['limit=-1', 'limit=x', 'skip=-1', 'skip=x', 'limit=1.5', 'skip=99999999999']) {
    const r = await call('GET', `classes/OnlineCourse?${paging}`);
    assert.equal(r.status, 400, `${paging}: ${r.status} ${r.text}`);
    assert.equal(r.body?.code, 102, paging);
  }
  for (const paging of ['limit=0', 'limit=5&skip=10']) {
    const r = await call('GET', `classes/OnlineCourse?${paging}`);
    assert.equal(r.status, 200, `${paging}: ${r.status} ${r.text}`);
  }
  const posted = await call('POST', 'classes/OnlineCourse', { body: { _method: 'GET', limit: -1 } });
  assert.deepEqual([posted.status, posted.body?.code], [400, 102], posted.text);
});
