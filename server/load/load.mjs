// The load test: a cluster of two Parse Server instances on one PostgreSQL, its rate limits
// shared through Redis and set loose here, takes on loopback
//   - N installations x P plays over K courses, spread over both instances: exactly N x P counted;
//   - 20 parallel uploads by distinct players: 20 records, each its owner's;
//   - 20 installations racing for one player ID: one wins, nineteen are told 4101 and then claim
//     and upload under new IDs.
// It prints plays per second, p50/p99 latency of a play and the memory of each instance, and
// exits 1 when a check fails.
//   node load/load.mjs [--installations 50] [--plays 100] [--courses 100] [--racers 20] [--uploads 20]
import crypto from 'node:crypto';
import { parseArgs } from 'node:util';
import { startCluster } from './cluster.mjs';
import { closeAll, send } from './http.mjs';

const { values: arg } = parseArgs({
  options: {
    installations: { type: 'string', default: '50' },
    plays: { type: 'string', default: '100' },
    courses: { type: 'string', default: '100' },
    uploads: { type: 'string', default: '20' },
    racers: { type: 'string', default: '20' },
  },
});
const size = Object.fromEntries(Object.entries(arg).map(([k, v]) => [k, Number(v)]));
for (const [k, v] of Object.entries(size)) {
  if (!Number.isInteger(v) || v < 1 || v > 1000) throw new Error(`--${k} must be a whole number from 1 to 1000`);
}
// An installation's second play of a course within 30 s would rightly not count.
if (size.plays > size.courses) throw new Error('--plays may not exceed --courses: each installation plays a course once');

const ID_CLAIMED = 4101;
const failures = [];
const check = (ok, what) => {
  if (!ok) failures.push(what);
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
};

const secret = () => crypto.randomBytes(32).toString('base64url');
const sha256 = (s) => crypto.createHash('sha256').update(s).digest('hex');
// The game's player ID form, from random digits here: "2648-4437-4405".
const digits = (n) => Array.from(crypto.randomBytes(n), (b) => String(b % 10)).join('');
const playerId = () => `${digits(4)}-${digits(4)}-${digits(4)}`;
const courseBody = (id, slot) => ({
  CID: `${id}-${String(slot).padStart(4, '0')}`, ID: id, CName: `load ${slot}`, Name: 'Zop',
  star: 0, play: 0, clear: 0, Cdata: '0'.repeat(12000) + '1', UploadTime: { __type: 'Date', iso: new Date().toISOString() },
});

// A request with a request id, sent again with the same id when the answer is lost.
async function step(base, method, path, options) {
  const headers = { 'X-Parse-Request-Id': crypto.randomUUID() };
  for (let attempt = 1; ; ++attempt) {
    try {
      return await send(base, method, path, { ...options, headers });
    } catch (e) {
      if (attempt === 3) throw e;
    }
  }
}
const succeeded = (r) => (r.status >= 200 && r.status < 300) || r.body?.code === 159;

const percentile = (sorted, p) => sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];

async function main() {
  const cluster = await startCluster({
    instances: 2,
    env: { ZOP_RATE_WRITES: 1000000, ZOP_RATE_QUERIES: 1000000, ZOP_RATE_CLAIMS: 1000000 },
  });
  const [a, b] = cluster.urls;
  const on = (i) => (i % 2 ? b : a);
  const asMaster = (path) => send(a, 'GET', path, { masterKey: cluster.masterKey });
  console.log(`load: ${size.installations} installations x ${size.plays} plays over ${size.courses} courses; ` +
    `${size.uploads} uploads; ${size.racers} racers; instances ${cluster.urls.join(' ')}`);
  try {
    await uploads(on, asMaster);
    await race(on);
    await plays(on, asMaster);
    const rss = cluster.rssMb();
    console.log(`memory (RSS): ${rss.map((mb, i) => `instance ${i + 1} ${mb} MB`).join(', ')}`);
  } finally {
    closeAll();
    await cluster.stop();
  }
}

async function uploads(on, asMaster) {
  const players = Array.from({ length: size.uploads }, () => ({ id: playerId(), secret: secret() }));
  const answers = await Promise.all(players.map(async (p, i) => {
    const claim = await step(on(i), 'POST', 'functions/claim', { body: { ID: p.id }, as: p.secret });
    const upload = await step(on(i + 1), 'POST', 'classes/OnlineCourse', { body: courseBody(p.id, 1), as: p.secret });
    return { claim, upload };
  }));
  check(answers.every((x) => succeeded(x.claim)), `uploads: ${size.uploads} players claim their IDs`);
  check(answers.every((x) => x.upload.status === 201), `uploads: ${size.uploads} parallel uploads are created`);
  let own = 0;
  for (const p of players) {
    const r = await asMaster(`classes/OnlineCourse?where=${encodeURIComponent(JSON.stringify({ ID: p.id }))}`);
    const found = r.body?.results ?? [];
    if (found.length === 1 && found[0].ownerHash === sha256(p.secret)) ++own;
  }
  check(own === size.uploads, `uploads: ${own} of ${size.uploads} records stored once each, each its owner's`);
}

async function race(on) {
  const contested = playerId();
  const racers = Array.from({ length: size.racers }, () => secret());
  const first = await Promise.all(racers.map((s, i) => step(on(i), 'POST', 'functions/claim', { body: { ID: contested }, as: s })));
  const winners = first.filter((r) => r.status === 200 && r.body?.result?.ID === contested).length;
  const told = first.filter((r) => r.body?.code === ID_CLAIMED).length;
  check(winners === 1 && told === size.racers - 1,
    `race: ${size.racers} installations claim one ID: ${winners} won, ${told} told ${ID_CLAIMED}`);
  // The ones told so heal: a new ID, claimed, and the upload under it.
  const losers = racers.filter((_, i) => first[i].body?.code === ID_CLAIMED);
  const healed = await Promise.all(losers.map(async (s, i) => {
    const id = playerId();
    const claim = await step(on(i), 'POST', 'functions/claim', { body: { ID: id }, as: s });
    const upload = await step(on(i + 1), 'POST', 'classes/OnlineCourse', { body: courseBody(id, 1), as: s });
    return succeeded(claim) && upload.status === 201;
  }));
  check(losers.length > 0 && healed.every(Boolean),
    `race: ${healed.filter(Boolean).length} of ${losers.length} claim new IDs and upload under them`);
}

async function plays(on, asMaster) {
  // The courses, uploaded ten to a player.
  const uploaders = Array.from({ length: Math.ceil(size.courses / 10) }, () => ({ id: playerId(), secret: secret() }));
  await Promise.all(uploaders.map((u, i) => step(on(i), 'POST', 'functions/claim', { body: { ID: u.id }, as: u.secret })));
  const courses = await Promise.all(Array.from({ length: size.courses }, async (_, c) => {
    const u = uploaders[Math.floor(c / 10)];
    const r = await step(on(c), 'POST', 'classes/OnlineCourse', { body: courseBody(u.id, c % 10), as: u.secret });
    return r.body?.objectId;
  }));
  check(courses.every(Boolean), `plays: ${size.courses} courses uploaded`);
  if (!courses.every(Boolean)) return;

  // Each installation claims its ID on first contact, then plays its share of the courses.
  const players = Array.from({ length: size.installations }, () => ({ id: playerId(), secret: secret() }));
  const claims = await Promise.all(players.map((p, i) => step(on(i), 'POST', 'functions/claim', { body: { ID: p.id }, as: p.secret })));
  check(claims.every(succeeded), `plays: ${size.installations} installations claim their IDs`);

  const latencies = [];
  let ok = 0;
  const bad = new Map();
  const started = Date.now();
  await Promise.all(players.map(async (p, i) => {
    for (let j = 0; j < size.plays; ++j) {
      const course = courses[(i + j) % size.courses];
      const r = await step(on(i + j), 'PUT', `classes/OnlineCourse/${course}`,
        { body: { play: { __op: 'Increment', amount: 1 } }, as: p.secret });
      latencies.push(r.ms);
      if (succeeded(r)) ++ok;
      else bad.set(`${r.status} ${r.body?.code}`, (bad.get(`${r.status} ${r.body?.code}`) ?? 0) + 1);
    }
  }));
  const seconds = (Date.now() - started) / 1000;
  const want = size.installations * size.plays;
  const stored = [];
  for (let c = 0; c < courses.length; c += 50) {
    const ids = courses.slice(c, c + 50);
    const r = await asMaster(`classes/OnlineCourse?limit=50&where=${encodeURIComponent(JSON.stringify({ objectId: { $in: ids } }))}`);
    stored.push(...(r.body?.results ?? []));
  }
  const counted = stored.reduce((sum, x) => sum + x.play, 0);
  latencies.sort((x, y) => x - y);
  console.log(`plays: ${want} sent in ${seconds.toFixed(1)} s: ${Math.round(want / seconds)} plays/s, ` +
    `p50 ${percentile(latencies, 50).toFixed(1)} ms, p99 ${percentile(latencies, 99).toFixed(1)} ms` +
    (bad.size ? `; refused: ${[...bad].map(([k, n]) => `${n} x ${k}`).join(', ')}` : ''));
  check(ok === want, `plays: ${ok} of ${want} steps answered as applied`);
  check(counted === want, `plays: ${counted} plays stored over the ${size.courses} courses, ${want} expected`);
}

main().then(() => {
  if (failures.length) {
    console.log(`load: ${failures.length} check(s) failed`);
    process.exit(1);
  }
  console.log('load: all checks passed');
}, (e) => {
  console.error(`load: ${e.message}`);
  process.exit(1);
});
