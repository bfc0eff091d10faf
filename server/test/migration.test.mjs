// The start-up migration of stored records: claims from the owner hashes they carry, stored
// duplicates moved aside before the unique indexes are built. It runs on a database of its own,
// filled as an older server would have left it.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { call, course, newSecret, ok, ranking, sha256, tag } from './client.mjs';
import { closeDatabases, database, databaseUri, startInstance } from './instance.mjs';

const pause = () => new Promise((r) => setTimeout(r, 5));

test('the migration claims stored IDs for their oldest owner and renames the duplicates, once', async (t) => {
  const name = `zop_migration_${tag()}`;
  const admin = database();
  await admin.none('CREATE DATABASE $1:name', [name]);
  const target = new URL(databaseUri());
  target.pathname = `/${name}`;
  const env = { PARSE_SERVER_DATABASE_URI: target.toString() };
  const own = database(name);
  const running = [];
  t.after(async () => {
    await Promise.all(running.map((i) => i.stop()));
    await admin.none('DROP DATABASE IF EXISTS $1:name WITH (FORCE)', [name]);
    closeDatabases();
  });
  const start = async () => {
    const i = await startInstance(env);
    running.push(i);
    // A claim waits until the migration is done.
    await ok('POST', 'functions/claim', { body: { ID: tag() }, as: newSecret(), base: i.url });
    return i;
  };

  // An older server: no unique indexes, and records written by the master key as it was.
  const old = await start();
  await own.none('DROP INDEX "OnlineCourse_unique_CID"; DROP INDEX "EndlessHighScore_unique_ID"');
  const [s1, s2, s3] = [newSecret(), newSecret(), newSecret()];
  const seed = async (className, body, secret) => {
    await pause();
    const fields = secret ? { ...body, ownerHash: sha256(secret) } : body;
    return (await ok('POST', `classes/${className}`, { body: fields, as: 'master', base: old.url })).objectId;
  };
  const [p1, p2, p3] = [tag(), tag(), tag()];
  const c1 = await seed('OnlineCourse', course(`${p1}-0001`), s1);
  const c2 = await seed('OnlineCourse', course(`${p1}-0001`), s2); // a squat of c1's ID
  const r1 = await seed('EndlessHighScore', ranking(p1), s2); // older, but not the claim holder's
  const r2 = await seed('EndlessHighScore', ranking(p1), s1);
  const c3 = await seed('OnlineCourse', course(`${p2}-0001`), s3);
  const c4 = await seed('OnlineCourse', course(`${p2}-0001`), s3); // the same player twice
  const z1 = await seed('EndlessHighScore', ranking('0'), s1);
  const z2 = await seed('EndlessHighScore', ranking('0'), s2);
  const c5 = await seed('OnlineCourse', course(`${p3}-0001`)); // from before owner hashes
  running.splice(running.indexOf(old), 1);
  await old.stop();

  // Two instances start at once on the old data: one migrates, the other finds it done.
  const [a, b] = await Promise.all([start(), start()]);

  const claims = Object.fromEntries((await own.any('SELECT "ID", "ownerHash" FROM "PlayerClaim"'))
    .map((r) => [r.ID, r.ownerHash]));
  assert.equal(claims[p1], sha256(s1), 'the oldest record\'s hash holds the ID');
  assert.equal(claims[p2], sha256(s3));
  assert.equal(claims['0'], undefined, 'nobody holds the shared ID');
  assert.equal(claims[p3], undefined, 'a record without a hash makes no claim');
  assert.equal(claims[`${r1}-moved`], sha256(s2), 'a moved ranking line stays its writer\'s');

  const value = async (className, field, objectId) =>
    (await own.one('SELECT $1:name AS v FROM $2:name WHERE "objectId" = $3', [field, className, objectId])).v;
  const expected = [
    ['OnlineCourse', 'CID', c1, `${p1}-0001`], ['OnlineCourse', 'CID', c2, `${c2}-moved`],
    ['OnlineCourse', 'CID', c3, `${p2}-0001`], ['OnlineCourse', 'CID', c4, `${c4}-moved`],
    ['OnlineCourse', 'CID', c5, `${p3}-0001`],
    ['EndlessHighScore', 'ID', r2, p1], ['EndlessHighScore', 'ID', r1, `${r1}-moved`],
    ['EndlessHighScore', 'ID', z1, '0'], ['EndlessHighScore', 'ID', z2, `${z2}-moved`],
  ];
  for (const [className, field, objectId, want] of expected) {
    assert.equal(await value(className, field, objectId), want, `${className} ${objectId}`);
  }
  const indexes = (await own.any("SELECT indexname FROM pg_indexes WHERE indexname LIKE '%_unique_%'")).map((r) => r.indexname);
  for (const index of ['OnlineCourse_unique_CID', 'EndlessHighScore_unique_ID', 'PlayerClaim_unique_ID']) {
    assert.ok(indexes.includes(index), `${index} in ${indexes}`);
  }

  // Each line shows on the console and in the log file: count the records, not the lines.
  const renamedBy = (i) => [...new Set(i.logText().match(/migration: renamed \w+ \w+/g) ?? [])].sort();
  const want = [['OnlineCourse', c2], ['OnlineCourse', c4], ['EndlessHighScore', r1], ['EndlessHighScore', z2]]
    .map(([className, id]) => `migration: renamed ${className} ${id}`).sort();
  assert.deepEqual([renamedBy(a), renamedBy(b)].sort((x, y) => x.length - y.length), [[], want],
    'one line per renamed record, from the one instance that migrated');
  const logs = a.logText() + b.logText();
  for (const secret of [sha256(s1), sha256(s2), sha256(s3), p1, p2]) assert.ok(!logs.includes(secret), 'the lines hold no values');

  // The claims now decide: the squatter is told its ID is taken, the holder writes on.
  const squat = await call('POST', 'classes/EndlessHighScore', { body: ranking(p1), as: s2, base: a.url });
  assert.equal(squat.body?.code, 4101, squat.text);
  const overwrite = await call('PUT', `classes/EndlessHighScore/${r2}`, { body: { Name: 'me' }, as: s2, base: a.url });
  assert.equal(overwrite.body?.code, 4101, overwrite.text);
  const claim = await call('POST', 'functions/claim', { body: { ID: p1 }, as: s2, base: b.url });
  assert.equal(claim.body?.code, 4101, claim.text);
  await ok('PUT', `classes/OnlineCourse/${c1}`, { body: { CName: 'still mine' }, as: s1, base: b.url });
  const dup = await call('POST', 'classes/OnlineCourse', { body: course(`${p1}-0001`), as: s1, base: b.url });
  assert.equal(dup.body?.code, 137, dup.text);
});
