'use strict';
// Checks that run before Parse Server sees a request, for client mistakes that it would
// otherwise pass on until something inside fails with an HTTP 500. Each is refused with a 400
// and a Parse error code, as the rules in cloud/main.js refuse theirs.
const INVALID_QUERY = 102;
const INVALID_JSON = 107;
const VALIDATION_ERROR = 142;

// The only operation the game sends on a field is a whole-number increment; the rules decide
// which steps a counter takes.
function badOperation(body) {
  if (!body || typeof body !== 'object' || Array.isArray(body)) return undefined;
  for (const [key, value] of Object.entries(body)) {
    if (!value || typeof value !== 'object' || value.__op === undefined) continue;
    if (value.__op === 'Delete') continue; // refused by the rules with their own words
    if (value.__op !== 'Increment') return `"${key}" takes no ${String(value.__op)} operation.`;
    if (!Number.isInteger(value.amount)) return `"${key}" is incremented by whole numbers only.`;
  }
  return undefined;
}

// Paging reaches the database as it is; past a whole number it fails there.
function badPaging(source) {
  for (const key of ['limit', 'skip']) {
    const value = source?.[key];
    if (value === undefined) continue;
    const whole = typeof value === 'number' ? Number.isInteger(value) && value >= 0 && value < 1e9
      : typeof value === 'string' && /^[0-9]{1,9}$/.test(value);
    if (!whole) return `"${key}" must be a whole number from 0 up.`;
  }
  return undefined;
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

function requestChecks({ maxBodyBytes }) {
  return async (req, res, next) => {
    const paging = badPaging(req.query);
    if (paging) return refuse(res, INVALID_QUERY, paging);
    const hasBody = Number(req.headers['content-length']) > 0 || req.headers['transfer-encoding'] !== undefined;
    if (!hasBody || !['POST', 'PUT'].includes(req.method) || /multipart\/form-data/.test(req.headers['content-type'] ?? '')) {
      return next();
    }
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
    const operation = badOperation(req.body);
    if (operation) return refuse(res, VALIDATION_ERROR, operation);
    // A query may come as a POST that says it is a GET.
    const paged = req.body?._method === 'GET' ? badPaging(req.body) : undefined;
    if (paged) return refuse(res, INVALID_QUERY, paged);
    return next();
  };
}

module.exports = { requestChecks };
