// Starts and stops a throw-away cluster (scripts/start-test-cluster.sh) on free loopback ports,
// for tests that need instances with settings of their own.
import { execFile } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';

const run = promisify(execFile);
const scripts = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', 'scripts');

// A port nobody listens on just now.
function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.unref();
    s.on('error', reject);
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

// instances: how many Parse Server instances; env: their settings (ZOP_RATE_* and the like).
export async function startCluster({ instances = 2, env = {} } = {}) {
  const state = fs.mkdtempSync(path.join(os.tmpdir(), 'zop-cluster-'));
  fs.rmdirSync(state); // the start script makes it, and marks it as its own
  const ports = [];
  while (ports.length < instances + 2) {
    const p = await freePort();
    if (!ports.includes(p)) ports.push(p);
  }
  const [pg, redis, ...parse] = ports;
  try {
    await run(path.join(scripts, 'start-test-cluster.sh'), [state, pg, redis, ...parse].map(String), {
      env: { ...process.env, ...env }, timeout: 180000,
    });
  } catch (e) {
    await run(path.join(scripts, 'stop-test-cluster.sh'), [state]).catch(() => {});
    throw new Error(`the cluster did not start: ${e.stderr || e.message}`);
  }
  return {
    state,
    urls: parse.map((p) => `http://127.0.0.1:${p}/parse`),
    masterKey: fs.readFileSync(path.join(state, 'master-key'), 'utf8').trim(),
    // Every file the instances wrote: their outputs and their log folders.
    logFiles() {
      const files = [];
      for (const name of fs.readdirSync(state)) {
        const full = path.join(state, name);
        if (/^parse.*\.out$/.test(name)) files.push(full);
        else if (/^logs/.test(name)) for (const f of fs.readdirSync(full)) files.push(path.join(full, f));
      }
      return files;
    },
    // The resident memory of each instance, in MB.
    rssMb() {
      return parse.map((p, i) => {
        const pidFile = path.join(state, i === 0 ? 'parse.pid' : `parse-${p}.pid`);
        const status = fs.readFileSync(`/proc/${fs.readFileSync(pidFile, 'utf8').trim()}/status`, 'utf8');
        return Math.round(Number(/VmRSS:\s+(\d+)/.exec(status)[1]) / 1024);
      });
    },
    stop: () => run(path.join(scripts, 'stop-test-cluster.sh'), [state]),
  };
}
