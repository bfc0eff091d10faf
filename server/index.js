'use strict';
// Starts one stateless Parse Server instance. Every setting comes from the environment (see
// README.md), so any number of instances can run behind a load balancer on one database.
const fs = require('fs');
const path = require('path');
const { ParseServer } = require('parse-server');
const schema = require('./schema.js');
const { requestChecks } = require('./requestChecks.js');
const { RecordFreeLoggerAdapter } = require('./cloud/logs.js');

function setting(name, fallback) {
  const value = process.env[name];
  if (value !== undefined && value !== '') return value;
  if (fallback === undefined) {
    console.error(`zop-server: ${name} is not set`);
    process.exit(2);
  }
  return fallback;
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
const port = Number(setting('ZOP_PARSE_PORT', '1337'));
const mountPath = '/parse';

const options = {
  appId: setting('PARSE_SERVER_APPLICATION_ID'),
  clientKey: setting('PARSE_SERVER_CLIENT_KEY'),
  masterKey: masterKey(),
  masterKeyIps: list(setting('PARSE_SERVER_MASTER_KEY_IPS', '127.0.0.1,::1')),
  databaseURI: setting('PARSE_SERVER_DATABASE_URI'),
  serverURL: setting('PARSE_SERVER_URL', `http://127.0.0.1:${port}${mountPath}`),
  publicServerURL: process.env.PARSE_PUBLIC_SERVER_URL || undefined,
  trustProxy: process.env.PARSE_SERVER_TRUST_PROXY ? list(process.env.PARSE_SERVER_TRUST_PROXY) : undefined,
  logsFolder: setting('PARSE_SERVER_LOGS_FOLDER', path.join(__dirname, 'logs')),
  logLevel: setting('PARSE_SERVER_LOG_LEVEL', 'info'),
  // No line holds a record or an owner hash, whatever the level (cloud/logs.js).
  loggerAdapter: RecordFreeLoggerAdapter,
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
  // The game reaches only its two classes; users, files, functions and the rest stay shut.
  routeAllowList: ['health', 'classes/OnlineCourse(/[A-Za-z0-9]+)?', 'classes/EndlessHighScore(/[A-Za-z0-9]+)?', 'functions/claim'],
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
    graphQLDepth: 20, graphQLFields: 200, batchRequestLimit: 100,
  },
  // A course record is about 12 KB; nothing the game sends comes near this.
  maxUploadSize: '256kb',
  maxLimit: 100,
};

// Client mistakes that Parse Server would only notice when something inside fails (HTTP 500)
// are refused before it sees them.
options.middleware = requestChecks({ maxBodyBytes: 256 * 1024 });

ParseServer.startApp(options).catch((error) => {
  console.error('zop-server: could not start:', error && error.message ? error.message : error);
  process.exit(1);
});
