// Counter steps that mean something: a play counts once per installation and course in a
// window, a clear always counts its play, a star is one installation's toggle, nothing below 0.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { call, course, increment, newSecret, ok, player, tag } from './client.mjs';
import { startInstance } from './instance.mjs';

async function newCourse(options) {
  const { objectId } = await ok('POST', 'classes/OnlineCourse', { body: course(`${tag()}-0001`), as: newSecret(), ...options });
  return `classes/OnlineCourse/${objectId}`;
}
const counts = async (target, options) => {
  const r = await ok('GET', target, options);
  return { star: r.star, play: r.play, clear: r.clear };
};
const PLAY = { play: increment(1) };
const CLEAR = { play: increment(1), clear: increment(1) };
const step = (target, body, who, options) => call('PUT', target, { body, as: who, ...options });

test('a counter step needs an installation that holds a player ID here', async () => {
  const target = await newCourse();
  for (const [name, body] of [['a play', PLAY], ['a clear', CLEAR], ['a star', { star: increment(1) }]]) {
    for (const who of [newSecret(), undefined]) {
      const r = await step(target, body, who);
      assert.deepEqual([r.status, r.body?.code], [400, 4104], `${name}, ${who ? 'no claim' : 'no secret'}: ${r.text}`);
    }
  }
  assert.deepEqual(await counts(target), { star: 0, play: 0, clear: 0 });
});

test('plays inside the window count once per installation; each installation counts', async () => {
  const target = await newCourse();
  const [a, b] = await Promise.all([player(), player()]);
  const first = await step(target, PLAY, a.secret);
  assert.equal(first.body.play, 1, first.text);
  const inflated = await Promise.all(Array.from({ length: 10 }, () => step(target, PLAY, a.secret)));
  for (const r of inflated) assert.deepEqual([r.status, r.body.play], [200, 1], `a play not counted answers 200 and the value: ${r.text}`);
  // Ten at once from a fresh installation: one counts.
  await Promise.all(Array.from({ length: 10 }, () => step(target, PLAY, b.secret)));
  assert.deepEqual(await counts(target), { star: 0, play: 2, clear: 0 });
  // The window is per course.
  const other = await newCourse();
  await ok('PUT', other, { body: PLAY, as: a.secret });
  assert.equal((await counts(other)).play, 1);
});

test('a clear always counts its play, so the clears never pass the plays', async () => {
  const target = await newCourse();
  const a = await player();
  const answers = [];
  for (const body of [PLAY, CLEAR, CLEAR, PLAY, CLEAR]) answers.push((await ok('PUT', target, { body, as: a.secret })));
  assert.deepEqual(answers.map((r) => [r.play, r.clear]), [[1, 0], [2, 1], [3, 2], [3, 2], [4, 3]]);
  const burst = await Promise.all(Array.from({ length: 5 }, () => ok('PUT', target, { body: CLEAR, as: a.secret })));
  assert.equal(burst.length, 5);
  const c = await counts(target);
  assert.deepEqual([c.play, c.clear], [9, 8]);
});

test('a star is each installation\'s toggle: once given, once taken back, never below 0', async () => {
  const target = await newCourse();
  const [a, b] = await Promise.all([player(), player()]);
  const sequence = [
    ['a gives a star', a, 1, 200, 1],
    ['a gives it again', a, 1, 4102, 1],
    ['b gives one', b, 1, 200, 2],
    ['a takes its back', a, -1, 200, 1],
    ['a takes it back again', a, -1, 4103, 1],
    ['b takes its back', b, -1, 200, 0],
    ['b once more', b, -1, 4103, 0],
    ['a gives one anew', a, 1, 200, 1],
  ];
  for (const [name, who, amount, want, star] of sequence) {
    const r = await step(target, { star: increment(amount) }, who.secret);
    assert.equal(r.status === 200 ? 200 : r.body?.code, want, `${name}: ${r.text}`);
    if (want === 200) assert.equal(r.body.star, star, `${name}: the answer carries the star count`);
    else assert.equal(r.status, 400, name);
    assert.equal((await counts(target)).star, star, name);
  }
  // Five presses at once from one installation: one star.
  const c = await player();
  const racing = await Promise.all(Array.from({ length: 5 }, () => step(target, { star: increment(1) }, c.secret)));
  assert.deepEqual(racing.map((r) => r.body?.code ?? 200).sort(), [200, 4102, 4102, 4102, 4102]);
  assert.equal((await counts(target)).star, 2);
});

test('a star taken back from a count already at 0 leaves it at 0', async () => {
  const target = await newCourse();
  const a = await player();
  await ok('PUT', target, { body: { star: increment(1) }, as: a.secret });
  // The count was set back behind the toggle's back (by the operator, or before stars were kept).
  await ok('PUT', target, { body: { star: 0 }, as: 'master' });
  const r = await ok('PUT', target, { body: { star: increment(-1) }, as: a.secret });
  assert.equal(r.star, 0);
  assert.equal((await counts(target)).star, 0);
});

test('the window is a setting: a play counts again once it is over, and 0 counts every play', async (t) => {
  const [short, none] = await Promise.all([
    startInstance({ ZOP_PLAY_WINDOW_SECONDS: '1' }), startInstance({ ZOP_PLAY_WINDOW_SECONDS: '0' })]);
  t.after(() => Promise.all([short.stop(), none.stop()]));
  for (const [instance, first, later] of [[short, 1, 2], [none, 3, 4]]) {
    const base = instance.url;
    const target = await newCourse({ base });
    const a = await player(undefined, { base });
    await Promise.all([1, 2, 3].map(() => ok('PUT', target, { body: PLAY, as: a.secret, base })));
    assert.equal((await counts(target, { base })).play, first, base);
    await new Promise((r) => setTimeout(r, 1100));
    await ok('PUT', target, { body: PLAY, as: a.secret, base });
    assert.equal((await counts(target, { base })).play, later, base);
  }
});

test('a window that is not a number of seconds stops the start with its name', async () => {
  await assert.rejects(startInstance({ ZOP_PLAY_WINDOW_SECONDS: 'soon' }), /exited[\s\S]*ZOP_PLAY_WINDOW_SECONDS/);
});
