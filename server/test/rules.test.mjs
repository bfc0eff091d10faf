// What other clients must not be able to do to the records.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { call, course, date, increment, newSecret, ok, query, ranking, sha256, stateDir, tag, where } from './client.mjs';

const [DENIED, INVALID] = [119, 142]; // Parse's operation-forbidden and validation-error codes
const owner = newSecret();
const stranger = newSecret();

async function fixture() {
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
    ['a new record without its course ID', 'POST', C, { Name: 'x' }, owner, INVALID],
    ['an empty course ID', 'POST', C, course('', { ID: f.id }), owner, INVALID],
    ['a course string of 12002 characters', 'POST', C, course(`${f.id}-0009`, { Cdata: '0'.repeat(12002) }), owner, INVALID],
    ['a counter that does not start at 0', 'POST', C, course(`${f.id}-0009`, { star: 5 }), owner, INVALID],
    ['a field of the wrong type', 'POST', C, course(`${f.id}-0009`, { play: '0' }), owner, INVALID],
    ['a date sent as text', 'POST', C, course(`${f.id}-0009`, { UploadTime: '2026-08-15' }), owner, INVALID],
    ['a name with a control character', 'POST', C, course(`${f.id}-0009`, { CName: 'a\nb' }), owner, INVALID],
    ['a course string with a NUL', 'POST', C, course(`${f.id}-0009`, { Cdata: 'a\u0000b' }), owner, INVALID],
    ['a date past the year 9999', 'POST', C, course(`${f.id}-0009`, { UploadTime: date('+010000-01-01T00:00:00.000Z') }), owner, INVALID],
    ['a name of 257 characters', 'POST', C, course(`${f.id}-0009`, { Name: 'x'.repeat(257) }), owner, INVALID],
    ['a new field', 'POST', C, course(`${f.id}-0009`, { cheat: 1 }), owner, INVALID],
    ['a hash set by the client', 'POST', C, course(`${f.id}-0009`, { ownerHash: sha256(owner) }), owner, DENIED],
    ['an ACL of its own', 'POST', C, course(`${f.id}-0009`, { ACL: {} }), owner, DENIED],
    ['a new class', 'POST', 'classes/Cheats', { a: 1 }, owner, DENIED],
    ['a negative distance', 'POST', 'classes/EndlessHighScore', ranking(tag(), { ScoreA: -1 }), owner, INVALID],
    ['a ranking line without its player ID', 'POST', 'classes/EndlessHighScore', { Name: 'x' }, owner, INVALID],
    // counters, by anyone
    ['a counter set to a value', 'PUT', f.course, { play: 100 }, stranger, INVALID],
    ['a counter set to a value by the owner', 'PUT', f.course, { play: 100 }, owner, INVALID],
    ['a play counted twice at once', 'PUT', f.course, { play: increment(2) }, owner, INVALID],
    ['a clear taken back', 'PUT', f.course, { clear: increment(-1) }, stranger, INVALID],
    ['two stars at once', 'PUT', f.course, { star: increment(2) }, stranger, INVALID],
    ['an increment by a text', 'PUT', f.course, { play: { __op: 'Increment', amount: '1' } }, owner, INVALID],
    ['an increment by a fraction', 'PUT', f.course, { play: increment(0.5) }, owner, INVALID],
    ['an array operation on a counter', 'PUT', f.course, { play: { __op: 'Add', objects: [1] } }, owner, INVALID],
    ['a counter removed', 'PUT', f.course, { star: { __op: 'Delete' } }, owner, INVALID],
    // owner fields
    ['the course changed without a secret', 'PUT', f.course, { Cdata: '' }, undefined, DENIED],
    ['the course changed with another secret', 'PUT', f.course, { Cdata: '' }, stranger, DENIED],
    ['the counters reset by another installation', 'PUT', f.course, { star: 0, play: 0 }, stranger, DENIED],
    ['the uploader renamed with another secret', 'PUT', f.course, { Name: 'me', play: increment(1) }, stranger, DENIED],
    ['a ranking line overwritten with another secret', 'PUT', f.ranking, { Name: 'me', ScoreA: 9999 }, stranger, DENIED],
    ['the hash replaced', 'PUT', f.ranking, { ownerHash: sha256(stranger) }, stranger, DENIED],
    ['a new field by the owner', 'PUT', f.ranking, { ScoreF: 1 }, owner, INVALID],
    ['a number as the name', 'PUT', f.ranking, { Name: 5 }, owner, INVALID],
    ['a distance beyond single precision', 'PUT', f.ranking, { ScoreB: 1e39 }, owner, INVALID],
    // deletes
    ['a course deleted by its owner', 'DELETE', f.course, undefined, owner, DENIED],
    ['a ranking line deleted', 'DELETE', f.ranking, undefined, stranger, DENIED],
  ];
  const before = [await ok('GET', f.course), await ok('GET', f.ranking)];
  const ownCourses = () => query('OnlineCourse', { where: { ID: f.id } }, 'master').then((r) => r.length);
  for (const [name, method, target, body, as, code] of cases) {
    const r = await call(method, target, { body, as });
    assert.equal(r.body?.code, code, `${name}: ${r.status} ${r.text}`);
  }
  assert.deepEqual([await ok('GET', f.course), await ok('GET', f.ranking)], before);
  assert.equal(await ownCourses(), 1);
  const schema = await ok('GET', 'schemas', { as: 'master' });
  const classes = schema.results.map((s) => s.className).filter((n) => !n.startsWith('_'));
  assert.deepEqual(classes.sort(), ['EndlessHighScore', 'OnlineCourse']);
  const fields = Object.fromEntries(schema.results.map((s) => [s.className, Object.keys(s.fields).sort()]));
  assert.ok(!fields.OnlineCourse.includes('cheat') && !fields.EndlessHighScore.includes('ScoreF'));
});

test('the edges of the rules are allowed', async () => {
  const f = await fixture();
  const cases = [
    ['a course string of 12001 characters', 'POST', 'classes/OnlineCourse', course(`${f.id}-0002`), owner],
    ['an empty course string', 'POST', 'classes/OnlineCourse', course(`${f.id}-0003`, { Cdata: '' }), owner],
    ['a star taken back by another player', 'PUT', f.course, { star: increment(-1) }, stranger],
    ['a play and a clear in one save', 'PUT', f.course, { play: increment(1), clear: increment(1) }, undefined],
    ['the owner re-uploads with a new time', 'PUT', f.course,
      { UploadTime: date('2027-01-01T00:00:00.000Z'), star: 0 }, owner],
    ['the owner sends a zero distance', 'PUT', f.ranking, { ScoreD: 0 }, owner],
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

test('a refused save is logged in one line without the record or its owner hash', async () => {
  const marker = tag();
  const c = await ok('POST', 'classes/OnlineCourse', { body: course(`${marker}-0001`, { CName: `name-${marker}` }), as: owner });
  const target = `classes/OnlineCourse/${c.objectId}`;
  const refused = [
    await call('PUT', target, { body: { play: increment(5) }, as: stranger }),
    await call('PUT', target, { body: { CName: `other-${marker}` }, as: stranger }),
  ];
  for (const r of refused) assert.ok(r.status >= 400 && r.status < 500, r.text);
  const logDir = path.join(stateDir, 'logs');
  const logs = [path.join(stateDir, 'parse.out'), ...fs.readdirSync(logDir).map((n) => path.join(logDir, n))];
  const text = logs.map((f) => fs.readFileSync(f, 'utf8')).join('\n');
  assert.ok(text.includes(`refused a save of OnlineCourse ${c.objectId}`), 'each refusal leaves a line');
  for (const secretish of [`name-${marker}`, `other-${marker}`, sha256(owner), sha256(stranger)]) {
    assert.ok(!text.includes(secretish), `the logs hold ${secretish}`);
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
