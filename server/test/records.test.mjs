// What the game does with the two classes: create, list, look up and count.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { call, course, date, increment, newSecret, ok, player, query, ranking, tag } from './client.mjs';

const near = (iso, ms = 60000) => Math.abs(Date.parse(iso) - Date.now()) < ms;

test('both classes take a new record from a client, with missing fields at their defaults', async () => {
  const me = newSecret();
  const id = tag();
  const full = await ok('POST', 'classes/OnlineCourse', { body: course(`${id}-0003`), as: me });
  const bare = await ok('POST', 'classes/OnlineCourse', { body: { CID: `${id}-0004`, ID: id }, as: me });
  const score = await ok('POST', 'classes/EndlessHighScore', { body: { ID: id, ScoreC: 123.4 }, as: me });
  assert.ok(full.objectId && bare.objectId && score.objectId);

  const [c] = await query('OnlineCourse', { where: { CID: `${id}-0003` } });
  assert.equal(c.Cdata.length, 12001);
  assert.deepEqual([c.CName, c.Name, c.star, c.play, c.clear], ['NoName', 'Zop', 0, 0, 0]);
  const [b] = await query('OnlineCourse', { where: { CID: `${id}-0004` } });
  assert.deepEqual([b.ID, b.CName, b.Name, b.star, b.play, b.clear, b.Cdata], [id, 'NoName', 'Zop', 0, 0, 0, '']);
  assert.equal(b.UploadTime.__type, 'Date');
  const [s] = await query('EndlessHighScore', { where: { ID: id } });
  assert.deepEqual([s.Name, s.ScoreA, s.ScoreC, s.ScoreE], ['Zop', 0, 123.4, 0]);
});

test('queries filter by equality, order descending and page with limit and skip', async () => {
  const me = newSecret();
  const id = tag();
  const fans = await Promise.all(Array.from({ length: 9 }, () => player()));
  const stars = [3, 9, 1, 7, 5, 8, 2];
  await Promise.all(stars.map((star, slot) =>
    ok('POST', 'classes/OnlineCourse', { body: course(`${id}-000${slot}`), as: me }).then(({ objectId }) =>
      Promise.all(fans.slice(0, star).map((fan) =>
        ok('PUT', `classes/OnlineCourse/${objectId}`, { body: { star: increment(1) }, as: fan.secret }))))));
  const page = (limit, skip) =>
    query('OnlineCourse', { where: { ID: id }, order: '-star', limit, skip }, 'master').then((r) => r.map((x) => x.star));
  const cases = [
    { limit: 6, skip: 0, want: [9, 8, 7, 5, 3, 2] },
    { limit: 6, skip: 5, want: [2, 1] },
    { limit: 6, skip: 10, want: [] },
    { limit: 1, skip: 0, want: [9] },
  ];
  for (const { limit, skip, want } of cases) assert.deepEqual(await page(limit, skip), want, `limit ${limit} skip ${skip}`);

  await Promise.all([5.5, 80, 12.25].map((ScoreB, i) =>
    ok('POST', 'classes/EndlessHighScore', { body: ranking(`${id}${i}`, { Name: `p${i}`, ScoreB }), as: newSecret() })));
  const own = await query('EndlessHighScore', { where: { ID: `${id}1` }, order: '-ScoreB', limit: 9 });
  assert.deepEqual(own.map((r) => [r.Name, r.ScoreB]), [['p1', 80]]);
  const [only] = await query('OnlineCourse', { where: { CID: `${id}-0004` } });
  assert.equal(only.star, 5);
});

test('counters count every step of many installations at once', async () => {
  const { objectId } = await ok('POST', 'classes/OnlineCourse', { body: course(`${tag()}-0001`), as: newSecret() });
  const players = await Promise.all(Array.from({ length: 20 }, () => player()));
  const send = (body, who) => who.map((p) => ok('PUT', `classes/OnlineCourse/${objectId}`, { body, as: p.secret }));
  await Promise.all([
    ...send({ play: increment(1) }, players.slice(0, 8)),
    ...send({ play: increment(1), clear: increment(1) }, players.slice(8, 20)),
    ...send({ star: increment(1) }, players.slice(0, 15)),
  ]);
  await Promise.all(send({ star: increment(-1) }, players.slice(0, 5)));
  const r = await ok('GET', `classes/OnlineCourse/${objectId}`);
  assert.deepEqual([r.play, r.clear, r.star], [20, 12, 10]);
});

test('the owner re-uploads a course in full, counters back to 0, and updates its ranking line', async () => {
  const me = newSecret();
  const id = tag();
  const fan = await player();
  const { objectId } = await ok('POST', 'classes/OnlineCourse', { body: course(`${id}-0002`), as: me });
  const counted = { play: increment(1), clear: increment(1) };
  await ok('PUT', `classes/OnlineCourse/${objectId}`, { body: counted, as: fan.secret });
  await ok('PUT', `classes/OnlineCourse/${objectId}`, { body: { star: increment(1) }, as: fan.secret });
  const again = course(`${id}-0002`,
    { CName: 'ひみつのコース', Cdata: '1'.repeat(260), UploadTime: date('2026-12-01T00:00:00.000Z') });
  await ok('PUT', `classes/OnlineCourse/${objectId}`, { body: again, as: me });
  const c = await ok('GET', `classes/OnlineCourse/${objectId}`);
  assert.deepEqual([c.CName, c.Cdata, c.star, c.play, c.clear], ['ひみつのコース', '1'.repeat(260), 0, 0, 0]);
  // The star given before the re-upload went with it: taking it back now would go below 0.
  const unstar = await call('PUT', `classes/OnlineCourse/${objectId}`, { body: { star: increment(-1) }, as: fan.secret });
  assert.equal(unstar.body?.code, 4103, unstar.text);

  const { objectId: line } = await ok('POST', 'classes/EndlessHighScore', { body: ranking(id), as: me });
  await ok('PUT', `classes/EndlessHighScore/${line}`, { body: { Name: 'Zop2', ScoreA: 10.5, ScoreE: 3 }, as: me });
  const s = await ok('GET', `classes/EndlessHighScore/${line}`);
  assert.deepEqual([s.Name, s.ScoreA, s.ScoreE], ['Zop2', 10.5, 3]);
});

test('the server dates every upload and re-upload itself', async () => {
  const me = newSecret();
  const id = tag();
  const pinned = date('9999-12-31T23:59:59.000Z');
  const { objectId } = await ok('POST', 'classes/OnlineCourse', { body: course(`${id}-0001`, { UploadTime: pinned }), as: me });
  const target = `classes/OnlineCourse/${objectId}`;
  const first = (await ok('GET', target)).UploadTime.iso;
  assert.ok(near(first), first);

  await ok('PUT', target, { body: { Name: 'renamed', UploadTime: pinned }, as: me });
  assert.equal((await ok('GET', target)).UploadTime.iso, first, 'a change of the author name alone is no re-upload');

  await new Promise((r) => setTimeout(r, 20));
  await ok('PUT', target, { body: course(`${id}-0001`, { Cdata: '2', UploadTime: pinned }), as: me });
  const again = (await ok('GET', target)).UploadTime.iso;
  assert.ok(near(again) && again > first, again);

  const newest = await query('OnlineCourse', { order: '-UploadTime', limit: 1 });
  assert.ok(!newest[0].UploadTime.iso.startsWith('9999'), 'no course is pinned to the top of the newest list');
});
