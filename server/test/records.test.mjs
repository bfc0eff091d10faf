// What the game does with the two classes: create, list, look up and count.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { course, date, increment, newSecret, ok, query, ranking, tag } from './client.mjs';

test('both classes take a new record from a client, with missing counters and scores at 0', async () => {
  const me = newSecret();
  const id = tag();
  const full = await ok('POST', 'classes/OnlineCourse', { body: course(`${id}-0003`), as: me });
  const bare = await ok('POST', 'classes/OnlineCourse', { body: { CID: `${id}-0004` }, as: me });
  const score = await ok('POST', 'classes/EndlessHighScore', { body: { ID: id, ScoreC: 123.4 }, as: me });
  assert.ok(full.objectId && bare.objectId && score.objectId);

  const [c] = await query('OnlineCourse', { where: { CID: `${id}-0003` } });
  assert.equal(c.Cdata.length, 12001);
  assert.deepEqual([c.CName, c.Name, c.star, c.play, c.clear, c.UploadTime.iso],
    ['NoName', 'Zop', 0, 0, 0, '2026-08-15T09:07:05.000Z']);
  const [b] = await query('OnlineCourse', { where: { CID: `${id}-0004` } });
  assert.deepEqual([b.ID, b.CName, b.Name, b.star, b.play, b.clear, b.Cdata], ['0', 'NoName', 'Zop', 0, 0, 0, '']);
  assert.equal(b.UploadTime.__type, 'Date');
  const [s] = await query('EndlessHighScore', { where: { ID: id } });
  assert.deepEqual([s.Name, s.ScoreA, s.ScoreC, s.ScoreE], ['Zop', 0, 123.4, 0]);
});

test('queries filter by equality, order descending and page with limit and skip', async () => {
  const me = newSecret();
  const id = tag();
  const stars = [3, 9, 1, 7, 5, 8, 2];
  await Promise.all(stars.map((star, slot) =>
    ok('POST', 'classes/OnlineCourse', { body: course(`${id}-000${slot}`), as: me }).then(({ objectId }) =>
      Promise.all(Array.from({ length: star }, () =>
        ok('PUT', `classes/OnlineCourse/${objectId}`, { body: { star: increment(1) } }))))));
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

test('counters count every one of many simultaneous increments', async () => {
  const { objectId } = await ok('POST', 'classes/OnlineCourse', { body: course(`${tag()}-0001`), as: newSecret() });
  // Each request comes from another player: no owner secret.
  const send = (field, amount, times) => Array.from({ length: times }, () =>
    ok('PUT', `classes/OnlineCourse/${objectId}`, { body: { [field]: increment(amount) } }));
  await Promise.all([...send('play', 1, 20), ...send('clear', 1, 12), ...send('star', 1, 15), ...send('star', -1, 5)]);
  const r = await ok('GET', `classes/OnlineCourse/${objectId}`);
  assert.deepEqual([r.play, r.clear, r.star], [20, 12, 10]);
});

test('the owner re-uploads a course in full, counters back to 0, and updates its ranking line', async () => {
  const me = newSecret();
  const id = tag();
  const { objectId } = await ok('POST', 'classes/OnlineCourse', { body: course(`${id}-0002`), as: me });
  const counted = { play: increment(1), clear: increment(1), star: increment(1) };
  await ok('PUT', `classes/OnlineCourse/${objectId}`, { body: counted });
  const again = course(`${id}-0002`,
    { CName: 'ひみつのコース', Cdata: '1'.repeat(260), UploadTime: date('2026-12-01T00:00:00.000Z') });
  await ok('PUT', `classes/OnlineCourse/${objectId}`, { body: again, as: me });
  const c = await ok('GET', `classes/OnlineCourse/${objectId}`);
  assert.deepEqual([c.CName, c.Cdata, c.star, c.play, c.clear, c.UploadTime.iso],
    ['ひみつのコース', '1'.repeat(260), 0, 0, 0, '2026-12-01T00:00:00.000Z']);

  const { objectId: line } = await ok('POST', 'classes/EndlessHighScore', { body: ranking(id), as: me });
  await ok('PUT', `classes/EndlessHighScore/${line}`, { body: { Name: 'Zop2', ScoreA: 10.5, ScoreE: 3 }, as: me });
  const s = await ok('GET', `classes/EndlessHighScore/${line}`);
  assert.deepEqual([s.Name, s.ScoreA, s.ScoreE], ['Zop2', 10.5, 3]);
});
