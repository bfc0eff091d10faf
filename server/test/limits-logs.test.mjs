// At the most talkative log levels the logs still hold no record body, no owner secret and no
// owner hash. The instances are this file's own: one at "debug", one at "silly".
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import fs from 'node:fs';
import { after, before, test } from 'node:test';
import { startCluster } from '../load/cluster.mjs';
import { closeAll, send } from '../load/http.mjs';

let cluster;
before(async () => {
  cluster = await startCluster({ instances: 2, env: { PARSE_SERVER_LOG_LEVEL: 'debug,silly' } });
});
after(async () => {
  closeAll();
  await cluster?.stop();
});

const digits = (n) => Array.from(crypto.randomBytes(n), (b) => String(b % 10)).join('');

test('requests at every level leave their method and path in the logs, never their bodies or secrets', async () => {
  const owner = crypto.randomBytes(32).toString('base64url');
  const hash = crypto.createHash('sha256').update(owner).digest('hex');
  const id = `L${crypto.randomBytes(5).toString('hex')}`;
  const body = digits(64);
  const name = `name${digits(24)}`;
  for (const base of cluster.urls) {
    const cid = `${id}-${digits(4)}`;
    const course = { CID: cid, ID: id, CName: name, Name: name, Cdata: body };
    const rid = { 'X-Parse-Request-Id': crypto.randomUUID() };
    await send(base, 'POST', 'functions/claim', { body: { ID: id }, as: owner });
    const made = await send(base, 'POST', 'classes/OnlineCourse', { body: course, as: owner, headers: rid });
    assert.equal(made.status, 201, made.text);
    const target = `classes/OnlineCourse/${made.body.objectId}`;
    const answers = [
      await send(base, 'POST', 'classes/OnlineCourse', { body: course, as: owner, headers: rid }), // a retry
      await send(base, 'PUT', target, { body: { Cdata: `${body}9`, CName: `${name}9` }, as: owner }),
      await send(base, 'PUT', target, { body: { Cdata: body }, as: 'x'.repeat(43) }), // a stranger, refused
      await send(base, 'PUT', target, { body: { play: { __op: 'Increment', amount: 1 } }, as: owner }),
      await send(base, 'GET', `classes/OnlineCourse?where=${encodeURIComponent(JSON.stringify({ CID: cid }))}`, { as: owner }),
      await send(base, 'GET', target, { as: owner }),
      await send(base, 'POST', 'classes/OnlineCourse', { body: { ...course, CID: '' }, as: owner }), // refused
    ];
    assert.ok(answers.some((a) => a.text.includes(body)), 'the answers carry the body, so the logs could have');
  }
  await new Promise((resolve) => setTimeout(resolve, 500)); // the log files are written behind
  const files = cluster.logFiles();
  const text = files.map((f) => fs.readFileSync(f, 'utf8')).join('\n');
  assert.ok(/REQUEST for \[PUT\] \/parse\/classes\/OnlineCourse\/\w+/.test(text), 'the request lines are kept');
  for (const [what, value] of [['the owner secret', owner], ['its hash', hash], ['the course string', body], ['a name', name]]) {
    const holders = files.filter((f) => fs.readFileSync(f, 'utf8').includes(value));
    assert.deepEqual(holders, [], `${what} is in the logs`);
  }
});
