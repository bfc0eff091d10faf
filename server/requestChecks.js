'use strict';
// Checks that run before Parse Server sees a request: the only queries a client may send are the
// ones the game sends, and client mistakes that Parse Server would pass on until something inside
// fails with an HTTP 500 are refused. Each refusal is a 400 with a Parse error code, as the rules
// in cloud/main.js refuse theirs.
const crypto = require('crypto');

const INVALID_QUERY = 102;
const INVALID_JSON = 107;
const VALIDATION_ERROR = 142;

const MAX_LIMIT = 50;
const MAX_SKIP = 10000;

// Per class: the fields a client may filter on (equality with a text only) and the fields it may
// order by (descending only). These are the game's own queries: a course by its ID, a player's
// ranking line, and the list orders.
const QUERIES = {
  OnlineCourse: { filters: ['CID'], orders: ['UploadTime', 'star', 'play'] },
  EndlessHighScore: { filters: ['ID'], orders: ['ScoreA', 'ScoreB', 'ScoreC', 'ScoreD', 'ScoreE'] },
};
const QUERY_KEYS = new Set(['where', 'order', 'limit', 'skip']);
// What Parse Server itself takes out of a body before it reads the query.
const BODY_KEYS = new Set(['_method', '_ApplicationId', '_JavaScriptKey', '_ClientKey', '_ClientVersion',
  '_InstallationId', '_SessionToken', '_noBody']);

// The idempotency id of a counter step: a UUID-like text.
const REQUEST_ID = /^[0-9A-Fa-f-]{16,64}$/;

// The only operation the game sends on a field is a whole-number increment of a counter; the
// rules decide which steps a counter takes. Parse Server fails with a 500 on an increment of a
// text or a date, before any rule sees it.
const COUNTERS = new Set(['star', 'play', 'clear']);
function badOperation(body) {
  if (!body || typeof body !== 'object' || Array.isArray(body)) return undefined;
  for (const [key, value] of Object.entries(body)) {
    if (!value || typeof value !== 'object' || value.__op === undefined) continue;
    if (value.__op === 'Delete') continue; // refused by the rules with their own words
    if (value.__op !== 'Increment') return `"${key}" takes no ${String(value.__op)} operation.`;
    if (!COUNTERS.has(key)) return `"${key}" is not a counter.`;
    if (!Number.isInteger(value.amount)) return `"${key}" is incremented by whole numbers only.`;
  }
  return undefined;
}

const plainObject = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);

// Parse Server reads each query-string value as JSON when it can, as the text otherwise.
function jsonOrText(text) {
  try {
    return JSON.parse(text);
  } catch {
    return text;
  }
}

// The query string's parameters as Parse Server will see them, or a reason to refuse.
function queryParameters(url) {
  const at = url.indexOf('?');
  const params = {};
  if (at < 0) return { params };
  for (const [key, value] of new URLSearchParams(url.slice(at + 1))) {
    if (!QUERY_KEYS.has(key)) return { why: `"${key}" is not a query parameter this server takes.` };
    if (key in params) return { why: `"${key}" is given twice.` };
    params[key] = jsonOrText(value);
  }
  return { params };
}

function whole(value, max) {
  if (typeof value === 'number') return Number.isInteger(value) && value >= 0 && value <= max;
  return typeof value === 'string' && /^[0-9]{1,6}$/.test(value) && Number(value) <= max;
}

// Why a find on `className` with these parameters is refused, or undefined.
function badFind(className, params) {
  const allowed = QUERIES[className];
  for (const key of Object.keys(params)) {
    if (!QUERY_KEYS.has(key)) return `"${key}" is not a query parameter this server takes.`;
  }
  let { where } = params;
  if (typeof where === 'string') {
    try {
      where = JSON.parse(where);
    } catch {
      return '"where" is not JSON.';
    }
  }
  if (where !== undefined) {
    if (!plainObject(where)) return '"where" must be an object.';
    for (const [field, value] of Object.entries(where)) {
      if (!allowed.filters.includes(field)) return `${className} is not searched by "${field}".`;
      if (typeof value !== 'string') return `"${field}" is only compared for equality with a text.`;
    }
  }
  if (params.order !== undefined) {
    const ok = typeof params.order === 'string' && params.order.startsWith('-') &&
      allowed.orders.includes(params.order.slice(1));
    if (!ok) return `${className} is ordered only by ${allowed.orders.map((f) => `-${f}`).join(', ')}.`;
  }
  if (params.limit !== undefined && !whole(params.limit, MAX_LIMIT)) {
    return `"limit" must be a whole number from 0 to ${MAX_LIMIT}.`;
  }
  if (params.skip !== undefined && !whole(params.skip, MAX_SKIP)) {
    return `"skip" must be a whole number from 0 to ${MAX_SKIP}.`;
  }
  return undefined;
}

// The class request under Parse Server's mount, normalised as its route allow-list does (so that
// this check and that list agree on which path is which), or undefined for any other path.
function classRoute(url, mountPath) {
  let path = url.split('?')[0];
  if (path.toLowerCase().startsWith(mountPath.toLowerCase())) path = path.slice(mountPath.length);
  else return undefined;
  if (path.startsWith('/')) path = path.slice(1);
  if (path.endsWith('/')) path = path.slice(0, -1);
  const m = /^classes\/([A-Za-z]+)(?:\/([A-Za-z0-9]+))?$/.exec(path);
  if (!m || !QUERIES[m[1]]) return undefined;
  return { className: m[1], objectId: m[2] };
}

const refuse = (res, code, error) => res.status(400).json({ code, error });

// Reads a JSON body the way Parse Server would; its own parser then finds the body read and
// keeps what this one set.
function readBody(req, limitBytes) {
  return new Promise((resolve, reject) => {
    const chunks = [];
    let size = 0;
    req.on('data', (chunk) => {
      size += chunk.length;
      if (size > limitBytes) reject(Object.assign(new Error('too large'), { tooLarge: true }));
      else chunks.push(chunk);
    });
    req.on('end', () => resolve(Buffer.concat(chunks).toString('utf8')));
    req.on('error', reject);
  });
}

function sameSecret(given, wanted) {
  if (typeof given !== 'string' || !wanted) return false;
  const [a, b] = [Buffer.from(given), Buffer.from(wanted)];
  return a.length === b.length && crypto.timingSafeEqual(a, b);
}

// masterKey: the operator's repairs may query as they need; mountPath: where Parse Server is.
function requestChecks({ maxBodyBytes, masterKey, mountPath = '/parse' }) {
  return async (req, res, next) => {
    const master = sameSecret(req.headers['x-parse-master-key'], masterKey);
    const requestId = req.headers['x-parse-request-id'];
    if (requestId !== undefined && !REQUEST_ID.test(requestId)) {
      return refuse(res, VALIDATION_ERROR, 'X-Parse-Request-Id must be 16 to 64 characters of 0-9, a-f and "-".');
    }
    const route = classRoute(req.url, mountPath);
    const fromUrl = route ? queryParameters(req.url) : { params: {} };
    if (fromUrl.why && !master) return refuse(res, INVALID_QUERY, fromUrl.why);

    // A body may come with any method (Parse Server reads one on a GET too).
    const hasBody = Number(req.headers['content-length']) > 0 || req.headers['transfer-encoding'] !== undefined;
    if (hasBody && !/multipart\/form-data/.test(req.headers['content-type'] ?? '')) {
      let text;
      try {
        text = await readBody(req, maxBodyBytes);
      } catch (e) {
        return res.status(e.tooLarge ? 413 : 400).json({ code: INVALID_JSON, error: 'The request body could not be read.' });
      }
      try {
        req.body = text === '' ? {} : JSON.parse(text);
      } catch {
        return refuse(res, INVALID_JSON, 'The request body is not JSON.');
      }
    }
    const body = plainObject(req.body) ? req.body : {};
    // A query may come as a POST that says it is a GET.
    const method = req.method === 'POST' && typeof body._method === 'string' ? body._method.toUpperCase() : req.method;
    // Express answers a HEAD with the GET route: the query runs all the same.
    if (method !== 'GET' && method !== 'HEAD') {
      const operation = badOperation(req.body);
      if (operation) return refuse(res, VALIDATION_ERROR, operation);
      return next();
    }
    if (!route || master) return next();
    // Parse Server merges the body and the query string, the query string winning.
    const fromBody = Object.fromEntries(Object.entries(body).filter(([k]) => !BODY_KEYS.has(k)));
    const params = { ...fromBody, ...fromUrl.params };
    const why = route.objectId
      ? (Object.keys(params).length ? 'A record is fetched by its objectId alone.' : undefined)
      : badFind(route.className, params);
    if (why) return refuse(res, INVALID_QUERY, why);
    return next();
  };
}

module.exports = { requestChecks, MAX_LIMIT, MAX_SKIP };
