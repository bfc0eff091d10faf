'use strict';
// Server-side rules for the two record classes: types, sizes and characters; player IDs that
// belong to the installation that claimed them; counters that only step, and only as far as
// one installation's play may count; times the server sets itself.
const { OWNER_HASH, SCORE_LISTS } = require('../schema.js');
const { CODES, invalid, forbidden, reject } = require('./errors.js');
const claims = require('./claims.js');
const counters = require('./counters.js');
const { prepare } = require('./prepare.js');

const INT32_MAX = 2147483647;
// Marks a counter step for its answer, in the request's context; a client's own context (JSON)
// cannot hold these keys.
const COUNTED = Symbol('counted');
const UNCHANGED = Symbol('unchanged');
const FLOAT32_MAX = 3.4028234663852886e38;

// Claims from stored records and the unique indexes come first; writes wait for them. A server
// that cannot build them must not take writes at all.
const Config = require('parse-server/lib/Config');
const ready = prepare(Config.get(Parse.applicationId)).catch((e) => {
  console.error('zop-server: could not prepare the records:', e && e.message ? e.message : e);
  process.exit(1);
});

// Text a player typed: at most 256 characters (code points), UTF-8, no control characters.
const CONTROL = /[\u0000-\u001f\u007f]/;
const text = (max, { nonEmpty = false } = {}) => (v) =>
  typeof v === 'string' && v.isWellFormed() && !CONTROL.test(v) && [...v].length <= max && !(nonEmpty && v.length === 0);
// One character per cell, the block code + "0": the course screens' 17 block codes ("0" to "@")
// and 4 backgrounds. A full course string is 12001 characters.
const COURSE_CODES = /^[0-@]*$/;
const courseString = (v) => typeof v === 'string' && v.length <= 12001 && COURSE_CODES.test(v);
const playerId = (v) => typeof v === 'string' && claims.ID_FORM.test(v);
const counter = (v) => Number.isInteger(v) && v >= 0 && v <= INT32_MAX;
const distance = (v) => typeof v === 'number' && Number.isFinite(v) && v >= 0 && v <= FLOAT32_MAX;
// The database keeps years 1 to 9999; past them it fails instead of refusing.
const date = (v) => v instanceof Date && !Number.isNaN(v.getTime()) && v.getUTCFullYear() >= 1 && v.getUTCFullYear() <= 9999;

// A course ID is its uploader's player ID, "-" and the slot number in at least four digits.
const courseIdOf = (cid, id) => typeof cid === 'string' && typeof id === 'string' && cid.startsWith(`${id}-`) &&
  /^[0-9]{4,}$/.test(cid.slice(id.length + 1));

// Per field: the value check, the value a new record starts with when the client leaves it out,
// and for counters the steps an installation may apply to an existing record.
const RULES = {
  OnlineCourse: {
    key: 'CID',
    fields: {
      CID: { valid: text(48, { nonEmpty: true }) },
      ID: { valid: playerId },
      CName: { valid: text(256), initial: 'NoName' },
      Name: { valid: text(256), initial: 'Zop' },
      star: { valid: counter, initial: 0, steps: [1, -1] },
      play: { valid: counter, initial: 0, steps: [1] },
      clear: { valid: counter, initial: 0, steps: [1] },
      Cdata: { valid: courseString, initial: '' },
      UploadTime: { valid: date },
    },
  },
  EndlessHighScore: {
    key: 'ID',
    fields: {
      ID: { valid: playerId },
      Name: { valid: text(256), initial: 'Zop' },
      ...Object.fromEntries(SCORE_LISTS.map((l) => [`Score${l}`, { valid: distance, initial: 0 }])),
    },
  },
};

function checkValues(object, keys, fields) {
  for (const key of keys) {
    const rule = fields[key];
    if (!rule) invalid(`${object.className} has no field "${key}".`);
    if (object.op(key) instanceof Parse.Op.Unset) invalid(`"${key}" cannot be removed.`);
    if (!rule.valid(object.get(key))) invalid(`"${key}" has a value of the wrong type, size or characters.`);
  }
}

function needSecret(hash, what) {
  if (hash === undefined) forbidden(`${what} needs the ${claims.SECRET_HEADER} header.`);
}

// A record is written under a player ID that the writer holds (or claims by this write).
async function checkOwnerWrite(object, ids, hash, isNew) {
  for (const id of new Set(ids)) {
    if (id === claims.SHARED_ID) forbidden(`Nothing can be written under the player ID "${claims.SHARED_ID}".`);
    if (!playerId(id)) forbidden('This record\'s player ID cannot be claimed.');
  }
  const keys = object.dirtyKeys();
  const renamed = isNew || keys.includes('CID') || keys.includes('ID');
  if (object.className === 'OnlineCourse' && renamed && !courseIdOf(object.get('CID'), object.get('ID'))) {
    invalid('"CID" is the player ID, "-" and at least four digits.');
  }
  for (const id of new Set(ids)) await claims.take(id, hash);
  object.set(OWNER_HASH, hash);
}

async function beforeCreate(request, rules) {
  const { object } = request;
  const hash = claims.presentedHash(request);
  needSecret(hash, 'A new record');
  const keys = object.dirtyKeys();
  checkValues(object, keys, rules.fields);
  for (const key of new Set([rules.key, 'ID'])) {
    if (!keys.includes(key)) invalid(`A new ${object.className} needs "${key}".`);
  }
  for (const [key, rule] of Object.entries(rules.fields)) {
    if (rule.steps && keys.includes(key) && object.get(key) !== 0) invalid(`"${key}" starts at 0.`);
    if (!keys.includes(key) && rule.initial !== undefined) object.set(key, rule.initial);
  }
  await checkOwnerWrite(object, [object.get('ID')], hash, true);
  // The server's clock dates every upload: a client's date could pin a course to the top.
  if (rules.fields.UploadTime) object.set('UploadTime', new Date());
}

async function beforeUpdate(request, rules) {
  const { object } = request;
  const keys = object.dirtyKeys();
  const steps = {};
  for (const key of keys) {
    const op = object.op(key);
    const step = op instanceof Parse.Op.Increment ? op._amount : undefined;
    if (rules.fields[key]?.steps?.includes(step)) steps[key] = step;
  }
  const ownerKeys = keys.filter((k) => !(k in steps));
  checkValues(object, ownerKeys, rules.fields);
  for (const key of ownerKeys) {
    const rule = rules.fields[key];
    // A re-upload sets the counters back to 0; nothing else may set them.
    if (rule.steps && !(object.op(key) instanceof Parse.Op.Set && object.get(key) === 0)) {
      invalid(`"${key}" only changes by ${rule.steps.map((s) => (s > 0 ? `+${s}` : `${s}`)).join(' or ')}.`);
    }
  }
  // Going below 0 is the star toggle's to refuse; past the top is a mistake.
  for (const key of Object.keys(steps)) {
    if (!(object.get(key) <= INT32_MAX)) invalid(`"${key}" is at its largest value.`);
  }
  const hash = claims.presentedHash(request);
  if (ownerKeys.length > 0) await ownerUpdate(request, rules, ownerKeys, hash);
  if (Object.keys(steps).length > 0) {
    await countSteps(request, steps, hash);
    request.context[COUNTED] = true;
  }
  if (ownerKeys.includes('star')) await counters.forgetStars(request.config.database, object.id);
}

async function ownerUpdate(request, rules, keys, hash) {
  const { object, original } = request;
  needSecret(hash, 'A change of this record');
  await checkOwnerWrite(object, [original.get('ID'), object.get('ID')], hash, false);
  if (rules.fields.UploadTime) {
    if (keys.includes('Cdata') || keys.includes('CName')) object.set('UploadTime', new Date());
    else object.revert('UploadTime');
  }
}

async function countSteps(request, steps, hash) {
  const { object } = request;
  if (!(await claims.hasClaim(hash))) reject(CODES.NO_CLAIM, 'Counting needs a player ID claimed on this server.');
  if (steps.clear && !steps.play) invalid('A clear is counted together with its play.');
  const database = request.config.database;
  if (steps.star) {
    await counters.star(database, object.id, hash, steps.star);
    // A star taken back from a count already at 0 (one given before stars were kept) leaves it.
    if (steps.star < 0 && !(request.original.get('star') > 0)) zeroStep(request, 'star');
  }
  if (steps.play && !(await counters.countPlay(database, object.id, hash, { always: Boolean(steps.clear) }))) {
    zeroStep(request, 'play');
  }
}

// The step still goes to the database, as +0, so that the answer carries the current value.
function zeroStep(request, key) {
  request.object.revert(key);
  request.object.increment(key, 0);
  request.context[UNCHANGED] = { ...request.context[UNCHANGED], [key]: request.original.get(key) };
}

// Refuses a save that breaks a rule of its class.
async function checkSave(rules, request) {
  // The master key is the operator's: it may repair records, but not store malformed values.
  if (request.master) {
    const keys = request.object.dirtyKeys().filter((k) => k !== OWNER_HASH && k !== 'ACL');
    checkValues(request.object, keys, rules.fields);
    return;
  }
  const keys = request.object.dirtyKeys();
  if (keys.includes(OWNER_HASH)) forbidden(`"${OWNER_HASH}" is set by the server.`);
  if (keys.includes('ACL')) forbidden('Records carry no ACL of their own.');
  if (request.original) await beforeUpdate(request, rules);
  else await beforeCreate(request, rules);
}

for (const [className, rules] of Object.entries(RULES)) {
  Parse.Cloud.beforeSave(className, async (request) => {
    await ready;
    try {
      await checkSave(rules, request);
    } catch (e) {
      // The refusal's own words name fields, never their values, so the line holds no record.
      request.log.info(`refused a save of ${className}${request.original ? ' ' + request.object.id : ''}: ${e.message}`);
      // Parse Server encodes the refused object once more; a date that is no date would throw
      // there, outside any request, and end the process.
      for (const key of request.object.dirtyKeys()) {
        const value = request.object.get(key);
        if (value instanceof Date && Number.isNaN(value.getTime())) request.object.revert(key);
      }
      throw e;
    }
  });
}

// The answer to a counter step carries the counters as they now are, the steps that did not
// count included.
Parse.Cloud.afterSave('OnlineCourse', (request) => {
  if (!request.context[COUNTED]) return undefined;
  const { object, context } = request;
  const value = (key) => context[UNCHANGED]?.[key] ?? object.get(key);
  return { updatedAt: object.updatedAt.toISOString(), star: value('star'), play: value('play'), clear: value('clear') };
});

// The game claims its player ID on first contact with this server, and again after it made a
// new one because another installation held the old.
Parse.Cloud.define('claim', async (request) => {
  await ready;
  const hash = claims.presentedHash(request);
  needSecret(hash, 'A claim');
  const id = request.params?.ID;
  if (!playerId(id)) invalid('"ID" is 1 to 32 characters of 0-9, A-Z, a-z and "-".');
  await claims.take(id, hash);
  return { ID: id };
});
