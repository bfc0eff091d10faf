'use strict';
// Parse Server's logger, kept from writing what a request carries: at "verbose" and below it
// logs every request's headers (the owner secret among them) and body, and every answer, and its
// errors may quote stored values. Whatever the level, a line here holds the method and path of a
// request but no body, no header and no owner hash.
const { WinstonLoggerAdapter } = require('parse-server/lib/Adapters/Logger/WinstonLoggerAdapter');

const LOG_LEVELS = ['error', 'warn', 'info', 'verbose', 'debug', 'silly'];
// The longest message kept; past it, what follows is cut (a course string is far longer).
const MAX_MESSAGE = 300;
// Meta fields that name things without holding their values.
const SAFE_META = new Set(['className', 'triggerType', 'functionName', 'method', 'code', 'level', 'timestamp']);

const HASH = /\b[0-9a-f]{64}\b/gi;
// Trigger and function lines give their input and result after these words.
const PAYLOAD = /\s*(?:Input|Result|Error):[\s\S]*$/;

function clean(text) {
  const s = String(text).replace(PAYLOAD, '').replace(HASH, '<hash>');
  return s.length > MAX_MESSAGE ? `${s.slice(0, MAX_MESSAGE)}…` : s;
}

// "REQUEST for [PUT] /parse/classes/X/id: {…body…}" and "RESPONSE from [GET] …: {…}" keep their
// first part, without the query string.
function message(text) {
  if (typeof text !== 'string') return text instanceof Error ? clean(text.message) : clean(JSON.stringify(text) ?? '');
  const m = /^(REQUEST for|RESPONSE from) \[([A-Z]+)\] ([^\s?:]*)/.exec(text);
  if (m) return `${m[1]} [${m[2]}] ${m[3]}`;
  return clean(text);
}

function meta(value) {
  if (value instanceof Error) return { code: value.code, error: clean(value.message) };
  if (!value || typeof value !== 'object') return value === undefined ? undefined : clean(value);
  const kept = {};
  for (const [k, v] of Object.entries(value)) {
    if (SAFE_META.has(k) && (typeof v === 'string' || typeof v === 'number')) kept[k] = typeof v === 'string' ? clean(v) : v;
    else if (k === 'error' && v) kept.error = clean(v.message ?? v);
  }
  return kept;
}

class QuietLogs extends WinstonLoggerAdapter {
  log(level, text, ...rest) {
    return super.log(level, message(text), ...rest.map(meta).filter((m) => m !== undefined));
  }
}

module.exports = { QuietLogs, LOG_LEVELS };
