// Player IDs belong to the installation that claims one first; a clash heals with a new ID.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { call, course, newSecret, ok, player, query, ranking, tag } from './client.mjs';

const claim = (id, as) => call('POST', 'functions/claim', { body: { ID: id }, as });
const codeOf = (r) => (r.status === 200 ? 200 : r.body?.code);

test('the claim answers for the ID asked, once it belongs to the asker', async () => {
  const me = newSecret();
  const id = tag();
  const cases = [
    ['a first claim', { ID: id }, me, 200],
    ['the same claim again', { ID: id }, me, 200],
    ['the claim of another installation', { ID: id }, newSecret(), 4101],
    ['the shared ID', { ID: '0' }, me, 119],
    ['no ID', {}, me, 142],
    ['an ID that is a number', { ID: 5 }, me, 142],
    ['an empty ID', { ID: '' }, me, 142],
    ['an ID of 33 characters', { ID: 'a'.repeat(33) }, me, 142],
    ['an ID with a slash', { ID: 'a/b' }, me, 142],
    ['a claim without a secret', { ID: tag() }, undefined, 119],
  ];
  for (const [name, body, as, want] of cases) {
    const r = await call('POST', 'functions/claim', { body, as });
    assert.equal(codeOf(r), want, `${name}: ${r.status} ${r.text}`);
    if (want === 200) assert.deepEqual(r.body, { result: { ID: id } });
    else assert.equal(r.status, 400, name);
  }
});

test('a stranger cannot squat the course IDs or the ranking line of a player who claimed its ID', async () => {
  const owner = await player();
  const squatter = await player();
  for (const [what, path, body] of [
    ['a future course ID', 'classes/OnlineCourse', course(`${owner.id}-0002`)],
    ['a far future course ID', 'classes/OnlineCourse', course(`${owner.id}-9999`)],
    ['the ranking line', 'classes/EndlessHighScore', ranking(owner.id)],
  ]) {
    const r = await call('POST', path, { body, as: squatter.secret });
    assert.deepEqual([r.status, r.body?.code], [400, 4101], `${what}: ${r.text}`);
  }
  // The owner's own uploads and send then go through.
  await ok('POST', 'classes/OnlineCourse', { body: course(`${owner.id}-0002`), as: owner.secret });
  await ok('POST', 'classes/EndlessHighScore', { body: ranking(owner.id), as: owner.secret });
  assert.equal((await query('OnlineCourse', { where: { CID: `${owner.id}-0002` } })).length, 1);
});

test('an ID squatted before its player came heals: the player gets 4101, claims a new ID and goes on', async () => {
  const squatter = newSecret();
  const victim = newSecret();
  const id = tag();
  await ok('POST', 'classes/OnlineCourse', { body: course(`${id}-0001`), as: squatter });
  const first = await claim(id, victim);
  assert.deepEqual([first.status, first.body?.code], [400, 4101], first.text);
  const upload = await call('POST', 'classes/OnlineCourse', { body: course(`${id}-0001`), as: victim });
  assert.equal(upload.body?.code, 4101, upload.text);

  const healed = tag();
  await ok('POST', 'functions/claim', { body: { ID: healed }, as: victim });
  const c = await ok('POST', 'classes/OnlineCourse', { body: course(`${healed}-0001`), as: victim });
  await ok('POST', 'classes/EndlessHighScore', { body: ranking(healed), as: victim });
  await ok('PUT', `classes/OnlineCourse/${c.objectId}`, { body: { CName: 'mine' }, as: victim });
});

test('of installations racing for one ID exactly one wins, by the claim or by a first write', async () => {
  for (const via of ['claim', 'course', 'ranking']) {
    const id = tag();
    const send = (secret, i) => {
      if (via === 'claim') return claim(id, secret);
      if (via === 'course') return call('POST', 'classes/OnlineCourse', { body: course(`${id}-000${i % 10}`), as: secret });
      return call('POST', 'classes/EndlessHighScore', { body: ranking(id), as: secret });
    };
    const answers = await Promise.all(Array.from({ length: 20 }, (_, i) => send(newSecret(), i)));
    const codes = answers.map((r) => (r.status < 300 ? 200 : r.body?.code)).sort();
    assert.deepEqual(codes, [200, ...Array(19).fill(4101)], `${via}: ${answers.map((r) => r.text).join('\n')}`);
  }
});

test('records under the shared ID "0" stay readable and countable, but nobody writes under it', async () => {
  const cid = `0-${Date.now()}`;
  const stored = await ok('POST', 'classes/OnlineCourse', { body: course(cid, { ID: '0' }), as: 'master' });
  const fan = await player();
  const target = `classes/OnlineCourse/${stored.objectId}`;
  assert.equal((await query('OnlineCourse', { where: { CID: cid } })).length, 1);
  await ok('PUT', target, { body: { play: { __op: 'Increment', amount: 1 } }, as: fan.secret });
  const r = await call('PUT', target, { body: { CName: 'taken' }, as: fan.secret });
  assert.deepEqual([r.status, r.body?.code], [400, 119], r.text);
  assert.equal((await ok('GET', target)).play, 1);
});
