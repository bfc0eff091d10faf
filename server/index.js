'use strict';
// Starts one stateless Parse Server instance. Every setting comes from the environment (see
// README.md), so any number of instances can run behind a load balancer on one database.
const fs = require('fs');
const path = require('path');
const { ParseServer } = require('parse-server');
const schema = require('./schema.js');
const { requestChecks, MAX_LIMIT } = require('./requestChecks.js');
const { QuietLogs, LOG_LEVELS } = require('./quietLogs.js');
const { PostgresStorageAdapter } = require('parse-server/lib/Adapters/Storage/Postgres/PostgresStorageAdapter');
const { FilesAdapter } = require('parse-server/lib/Adapters/Files/FilesAdapter');

class NoFiles extends FilesAdapter {
  async createFile() { throw new Error('files are not kept here'); }
  async deleteFile() { throw new Error('files are not kept here'); }
  async getFileData() { throw new Error('files are not kept here'); }
  getFileLocation() { return ''; }
}

function fail(message) {
  console.error(`zop-server: ${message}`);
  process.exit(2);
}

function setting(name, fallback) {
  const value = process.env[name];
  if (value !== undefined && value !== '') return value;
  if (fallback === undefined) fail(`${name} is not set`);
  return fallback;
}

// A whole number from `min` up; anything else stops the start with the setting's name.
function count(name, fallback, min = 1) {
  const text = setting(name, String(fallback));
  const n = Number(text);
  if (!/^[0-9]+$/.test(text) || !Number.isSafeInteger(n) || n < min) fail(`${name} must be a whole number from ${min} up (it is "${text}")`);
  return n;
}

// The master key is read from a file when one is named, so that it never shows in a process
// listing or a shell history.
function masterKey() {
  const file = process.env.PARSE_SERVER_MASTER_KEY_FILE;
  if (file) return fs.readFileSync(file, 'utf8').trim();
  return setting('PARSE_SERVER_MASTER_KEY');
}

const list = (value) => value.split(',').map((s) => s.trim()).filter(Boolean);

const host = setting('ZOP_PARSE_HOST', '127.0.0.1');
const port = count('ZOP_PARSE_PORT', 1337);
const mountPath = '/parse';
const appId = setting('PARSE_SERVER_APPLICATION_ID');
const key = masterKey();

const logLevel = setting('PARSE_SERVER_LOG_LEVEL', 'info');
if (!LOG_LEVELS.includes(logLevel)) fail(`PARSE_SERVER_LOG_LEVEL must be one of ${LOG_LEVELS.join(', ')}`);
// At "debug" in its environment Parse Server's database client would print every statement with
// its values (owner hashes and courses included) to the standard output; the level reaches it as
// an option instead.
delete process.env.PARSE_SERVER_LOG_LEVEL;

// Parse Server makes the rate limits' Redis clients from the URL alone, and such a client holds
// its commands while Redis is away: every request would wait for it. Once it has been connected,
// a command while it is away fails at once instead (the first connection is waited for, so
// start Redis first).
const redis = require('redis');
const createRedisClient = redis.createClient;
redis.createClient = (options) => {
  const client = createRedisClient({
    ...options,
    socket: { connectTimeout: 2000, reconnectStrategy: (attempt) => Math.min(attempt * 200, 5000) },
  });
  let connected = false;
  client.on('ready', () => { connected = true; });
  const sendCommand = client.sendCommand.bind(client);
  client.sendCommand = (...args) => (connected && !client.isReady
    ? Promise.reject(new Error('Redis is unreachable')) : sendCommand(...args));
  return client;
};

// Rate limits per client address, counted over all instances when they share a Redis.
const window = count('ZOP_RATE_WINDOW_S', 60) * 1000;
const redisUrl = process.env.ZOP_RATE_LIMIT_REDIS_URL || undefined;
// Parse Server keys every limit's count by the address alone, so limits that share one Redis
// database would add up each other's requests: each gets a database of its own, the URL's
// database (0 when it names none) and the ones after it.
function redisFor(index) {
  if (!redisUrl) return undefined;
  let url;
  try {
    url = new URL(redisUrl);
  } catch {
    fail('ZOP_RATE_LIMIT_REDIS_URL must be a URL such as redis://host:6379');
  }
  if (!/^rediss?:$/.test(url.protocol)) fail('ZOP_RATE_LIMIT_REDIS_URL must be a redis:// URL');
  const first = url.pathname.length > 1 ? Number(url.pathname.slice(1)) : 0;
  if (!Number.isInteger(first) || first < 0) fail('ZOP_RATE_LIMIT_REDIS_URL names no database number');
  url.pathname = `/${first + index}`;
  return url.toString();
}
const rateLimit = [
  // Creates, saves and counter steps.
  { requestPath: '/classes/*path', requestMethods: ['POST', 'PUT', 'DELETE'], requestCount: count('ZOP_RATE_WRITES', 120) },
  // Lists, searches and lookups (a POST that says it is a GET counts here).
  { requestPath: '/classes/*path', requestMethods: ['GET', 'HEAD'], requestCount: count('ZOP_RATE_QUERIES', 600) },
  // Each claim makes a record, and a stranger could otherwise claim IDs by the thousand.
  { requestPath: '/functions/claim', requestCount: count('ZOP_RATE_CLAIMS', 20) },
].map((limit, index) => ({
  ...limit,
  requestTimeWindow: window,
  redisUrl: redisFor(index),
  // Parse Server would not count requests from 127.0.0.1 at all. Behind a proxy on the same
  // machine, name it in PARSE_SERVER_TRUST_PROXY so that each player has an address of its own.
  includeInternalRequests: true,
  errorResponseMessage: 'Too many requests from this address; try again later.',
}));

// A retried create, save or claim with the same X-Parse-Request-Id is applied once.
const idempotencyTtl = count('ZOP_IDEMPOTENCY_TTL_S', 300);
const idempotencyCleanup = count('ZOP_IDEMPOTENCY_CLEANUP_S', 60);

// One instance's share of the database, and how long one request may hold a connection.
const poolSize = count('ZOP_DB_POOL_SIZE', 20);
const statementTimeout = count('ZOP_DB_STATEMENT_TIMEOUT_MS', 5000);
const requestTimeout = count('ZOP_REQUEST_TIMEOUT_MS', 15000);
const databaseURI = setting('PARSE_SERVER_DATABASE_URI');
if (!/^postgres(ql)?:\/\//.test(databaseURI)) fail('PARSE_SERVER_DATABASE_URI must be a postgres:// URI');

const options = {
  appId,
  clientKey: setting('PARSE_SERVER_CLIENT_KEY'),
  masterKey: key,
  masterKeyIps: list(setting('PARSE_SERVER_MASTER_KEY_IPS', '127.0.0.1,::1')),
  // The pool's settings are the database client's own, which Parse Server's option check does
  // not know: the adapter is made here with them.
  databaseAdapter: new PostgresStorageAdapter({
    uri: databaseURI,
    databaseOptions: {
      max: poolSize,
      // A request that finds every connection busy fails after this instead of queueing for ever.
      connectionTimeoutMillis: statementTimeout,
      // The database itself ends a statement that runs longer.
      statement_timeout: statementTimeout,
      idleTimeoutMillis: 30000,
    },
  }),
  // Files are shut to clients (routeAllowList); with its own database adapter Parse Server wants
  // a files adapter all the same.
  filesAdapter: new NoFiles(),
  serverURL: setting('PARSE_SERVER_URL', `http://127.0.0.1:${port}${mountPath}`),
  publicServerURL: process.env.PARSE_PUBLIC_SERVER_URL || undefined,
  trustProxy: process.env.PARSE_SERVER_TRUST_PROXY ? list(process.env.PARSE_SERVER_TRUST_PROXY) : undefined,
  logLevel,
  loggerAdapter: new QuietLogs({
    logsFolder: setting('PARSE_SERVER_LOGS_FOLDER', path.join(__dirname, 'logs')),
    logLevel,
  }),
  // Each course save, and each refused one, would otherwise log its whole record; the rules log
  // a refusal themselves, in one line without the record (cloud/main.js).
  logLevels: {
    triggerBeforeSuccess: 'silent', triggerAfter: 'silent', triggerBeforeError: 'silent',
    cloudFunctionSuccess: 'silent', cloudFunctionError: 'silent',
  },
  host,
  port,
  mountPath,
  cloud: path.join(__dirname, 'cloud', 'main.js'),
  schema: {
    definitions: schema.definitions,
    strict: true,
    lockSchemas: true,
    deleteExtraFields: false,
    recreateModifiedFields: false,
  },
  allowClientClassCreation: false,
  // The game reaches only its two classes and its claim; users, files, other functions and the
  // rest stay shut.
  routeAllowList: ['health', 'classes/OnlineCourse(/[A-Za-z0-9]+)?', 'classes/EndlessHighScore(/[A-Za-z0-9]+)?',
    'functions/claim'],
  rateLimit,
  idempotencyOptions: {
    paths: ['classes/OnlineCourse', 'classes/EndlessHighScore', 'functions/claim'],
    ttl: idempotencyTtl,
  },
  // The owner checks read the protected hash from the stored record; clients never see it.
  protectedFieldsTriggerExempt: true,
  protectedFieldsSaveResponseExempt: false,
  enableAnonymousUsers: false,
  mountGraphQL: false,
  // The defaults that later Parse Server versions switch to, taken now (and the start-up log
  // stays free of their warnings).
  readOnlyMasterKeyIps: ['127.0.0.1', '::1'],
  allowAggregationForReadOnlyMasterKey: false,
  protectedFieldsOwnerExempt: false,
  fileUpload: { allowedFileUrlDomains: [] },
  pages: { encodePageParamHeaders: true },
  installation: { duplicateDeviceTokenActionEnforceAuth: true },
  requestComplexity: {
    includeDepth: 10, includeCount: 100, subqueryDepth: 10, queryDepth: 10,
    graphQLDepth: 20, graphQLFields: 200, batchRequestLimit: 100, allowRegex: false,
  },
  // A course record is about 12 KB; nothing the game sends comes near this.
  maxUploadSize: '256kb',
  defaultLimit: MAX_LIMIT,
  maxLimit: MAX_LIMIT,
};

const checks = requestChecks({ maxBodyBytes: 256 * 1024, masterKey: key, mountPath });
options.middleware = (req, res, next) => {
  // Parse Server's rate limit answers with the code of a lost connection; the client is told the
  // limit's own code.
  const json = res.json.bind(res);
  res.json = (body) => json(res.statusCode === 429 && body && body.code === 100 ? { ...body, code: 155 } : body);
  return checks(req, res, next);
};

// Parse Server creates idempotency_delete_expired_records() on PostgreSQL but leaves calling it
// to the operator. One connection of its own, let go when idle, calls it now and then.
function cleanIdempotency(uri) {
  const pgp = require('pg-promise')({ noWarnings: true });
  const db = pgp({ connectionString: uri, max: 1, idleTimeoutMillis: 10000, allowExitOnIdle: true, statement_timeout: statementTimeout });
  const clean = () => db.any('SELECT idempotency_delete_expired_records()')
    .catch((e) => console.error(`zop-server: expired request ids not cleaned up: ${e.code || ''} ${e.message}`.slice(0, 300)));
  clean();
  setInterval(clean, idempotencyCleanup * 1000).unref();
}

// Parse Server stops listening on SIGTERM and SIGINT and lets what runs finish; the rate limits'
// Redis connections would keep the process alive after that, so it ends once they had a moment.
for (const signal of ['SIGTERM', 'SIGINT']) process.on(signal, () => setTimeout(() => process.exit(0), 2000).unref());

ParseServer.startApp(options).then((parse) => {
  const server = parse.server;
  // A client that sends its request slowly, or keeps a connection idle, holds it this long at most.
  server.headersTimeout = Math.min(requestTimeout, 10000);
  server.requestTimeout = requestTimeout;
  server.keepAliveTimeout = 5000;
  server.setTimeout(requestTimeout);
  cleanIdempotency(databaseURI);
}).catch((error) => {
  console.error('zop-server: could not start:', error && error.message ? error.message : error);
  process.exit(1);
});
