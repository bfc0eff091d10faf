'use strict';
// Server-side rules for the two record classes. The game itself needs no server logic; these
// checks keep other clients from breaking records: types and sizes, counters that only step,
// and owner fields that only the creating installation may change.
const crypto = require('crypto');
const { OWNER_HASH, SCORE_LISTS } = require('../schema.js');

// The installation secret travels in this header, never in a field, so that it is neither stored
// nor written to the trigger logs. Only its SHA-256 is kept, in the protected field OWNER_HASH.
const SECRET_HEADER = 'x-zop-owner-secret';
const SECRET_FORM = /^[A-Za-z0-9_-]{32,128}$/;

const INT32_MAX = 2147483647;
const FLOAT32_MAX = 3.4028234663852886e38;

// A full course string is 12001 characters; names are free text, so they get a generous bound.
const text = (max, { nonEmpty = false } = {}) => (v) =>
  typeof v === 'string' && v.length <= max && !(nonEmpty && v.length === 0) && !/[\u0000-\u001f\u007f]/.test(v);
const courseString = (v) => typeof v === 'string' && v.length <= 12001 && !/[\u0000-\u001f\u007f]/.test(v);
const int32 = (v) => Number.isInteger(v) && v >= -INT32_MAX - 1 && v <= INT32_MAX;
const distance = (v) => typeof v === 'number' && Number.isFinite(v) && v >= 0 && v <= FLOAT32_MAX;
// The database keeps years 1 to 9999; past them it fails instead of refusing.
const date = (v) => v instanceof Date && !Number.isNaN(v.getTime()) && v.getUTCFullYear() >= 1 && v.getUTCFullYear() <= 9999;

// Per field: the value check, the value a new record starts with when the client leaves it out,
// and for counters the steps anyone may apply to an existing record.
const RULES = {
  OnlineCourse: {
    key: 'CID',
    fields: {
      CID: { valid: text(48, { nonEmpty: true }) },
      ID: { valid: text(32), initial: '0' },
      CName: { valid: text(256), initial: 'NoName' },
      Name: { valid: text(256), initial: 'Zop' },
      star: { valid: int32, initial: 0, steps: [1, -1] },
      play: { valid: int32, initial: 0, steps: [1] },
      clear: { valid: int32, initial: 0, steps: [1] },
      Cdata: { valid: courseString, initial: '' },
      UploadTime: { valid: date, initial: () => new Date() },
    },
  },
  EndlessHighScore: {
    key: 'ID',
    fields: {
      ID: { valid: text(32, { nonEmpty: true }) },
      Name: { valid: text(256), initial: 'Zop' },
      ...Object.fromEntries(SCORE_LISTS.map((l) => [`Score${l}`, { valid: distance, initial: 0 }])),
    },
  },
};

const reject = (code, message) => {
  throw new Parse.Error(code, message);
};
const invalid = (message) => reject(Parse.Error.VALIDATION_ERROR, message);
const forbidden = (message) => reject(Parse.Error.OPERATION_FORBIDDEN, message);

const hashOf = (secret) => crypto.createHash('sha256').update(secret, 'utf8').digest('hex');

function presentedHash(request) {
  const secret = request.headers?.[SECRET_HEADER];
  if (secret === undefined) return undefined;
  if (typeof secret !== 'string' || !SECRET_FORM.test(secret)) {
    invalid(`The ${SECRET_HEADER} header must be 32 to 128 characters of A-Z, a-z, 0-9, "_" and "-".`);
  }
  return hashOf(secret);
}

function sameHash(a, b) {
  if (typeof a !== 'string' || typeof b !== 'string' || a.length !== b.length) return false;
  return crypto.timingSafeEqual(Buffer.from(a), Buffer.from(b));
}

function checkValues(object, keys, fields) {
  for (const key of keys) {
    const rule = fields[key];
    if (!rule) invalid(`${object.className} has no field "${key}".`);
    if (object.op(key) instanceof Parse.Op.Unset) invalid(`"${key}" cannot be removed.`);
    if (!rule.valid(object.get(key))) invalid(`"${key}" has a value of the wrong type or size.`);
  }
}

function beforeCreate(request, rules) {
  const { object } = request;
  const hash = presentedHash(request);
  if (hash === undefined) forbidden(`A new record needs the ${SECRET_HEADER} header.`);
  const keys = object.dirtyKeys();
  checkValues(object, keys, rules.fields);
  if (!keys.includes(rules.key)) invalid(`A new ${object.className} needs "${rules.key}".`);
  for (const [key, rule] of Object.entries(rules.fields)) {
    if (rule.steps && keys.includes(key) && object.get(key) !== 0) invalid(`"${key}" starts at 0.`);
    if (!keys.includes(key) && rule.initial !== undefined) {
      object.set(key, typeof rule.initial === 'function' ? rule.initial() : rule.initial);
    }
  }
  object.set(OWNER_HASH, hash);
}

function beforeUpdate(request, rules) {
  const { object, original } = request;
  const keys = object.dirtyKeys();
  checkValues(object, keys, rules.fields);
  const isOwner = () => sameHash(presentedHash(request), original.get(OWNER_HASH));
  for (const key of keys) {
    const { steps } = rules.fields[key];
    const op = object.op(key);
    const step = op instanceof Parse.Op.Increment ? op._amount : undefined;
    if (steps && steps.includes(step)) continue;
    // A re-upload sets the counters back to 0; nothing else may set them.
    if (steps && !(op instanceof Parse.Op.Set && object.get(key) === 0)) {
      invalid(`"${key}" only changes by ${steps.map((s) => (s > 0 ? `+${s}` : `${s}`)).join(' or ')}.`);
    }
    if (!isOwner()) forbidden(`Only the installation that created this record may change "${key}".`);
  }
}

// Refuses a save that breaks a rule of its class.
function checkSave(rules, request) {
  // The master key is the operator's: it may repair records, but not store malformed values.
  if (request.master) {
    const keys = request.object.dirtyKeys().filter((k) => k !== OWNER_HASH && k !== 'ACL');
    checkValues(request.object, keys, rules.fields);
    return;
  }
  const keys = request.object.dirtyKeys();
  if (keys.includes(OWNER_HASH)) forbidden(`"${OWNER_HASH}" is set by the server.`);
  if (keys.includes('ACL')) forbidden('Records carry no ACL of their own.');
  if (request.original) beforeUpdate(request, rules);
  else beforeCreate(request, rules);
}

for (const [className, rules] of Object.entries(RULES)) {
  Parse.Cloud.beforeSave(className, (request) => {
    try {
      checkSave(rules, request);
    } catch (e) {
      // The refusal's own words name fields, never their values, so the line holds no record.
      request.log.info(`refused a save of ${className}${request.original ? ' ' + request.object.id : ''}: ${e.message}`);
      throw e;
    }
  });
}
