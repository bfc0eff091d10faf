'use strict';
// Player IDs belong to the installation that claims one first. A claim is the installation's
// owner-secret hash kept against the ID in PlayerClaim, whose unique index on ID makes the
// first of two racing claims the only one.
const crypto = require('crypto');
const { OWNER_HASH } = require('../schema.js');
const { CODES, reject, invalid, forbidden } = require('./errors.js');

// The installation secret travels in this header, never in a field, so that it is neither stored
// nor written to the trigger logs. Only its SHA-256 is kept.
const SECRET_HEADER = 'x-zop-owner-secret';
const SECRET_FORM = /^[A-Za-z0-9_-]{32,128}$/;
const ID_FORM = /^[0-9A-Za-z-]{1,32}$/;
// Every player without an ID of its own shares "0", so nobody may hold it.
const SHARED_ID = '0';

const hashOf = (secret) => crypto.createHash('sha256').update(secret, 'utf8').digest('hex');

// The presented secret's hash, or undefined when the request carries none.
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

const master = { useMasterKey: true };

async function holderOf(id) {
  const claim = await new Parse.Query('PlayerClaim').equalTo('ID', id).first(master);
  return claim?.get(OWNER_HASH);
}

// A claim is never taken back, so an installation once seen holding one need not be asked for
// again; the set is bounded and starts over when full.
const known = new Set();
const KNOWN_MAX = 100000;

// Makes sure `hash` holds `id`: claims it when nobody does; refuses when another does.
async function take(id, hash) {
  if (id === SHARED_ID) forbidden(`The player ID "${SHARED_ID}" is everybody's and cannot be claimed.`);
  if (typeof id !== 'string' || !ID_FORM.test(id)) invalid('A player ID is 1 to 32 characters of 0-9, A-Z, a-z and "-".');
  let holder = await holderOf(id);
  if (holder === undefined) {
    const claim = new Parse.Object('PlayerClaim');
    claim.set({ ID: id, [OWNER_HASH]: hash });
    try {
      await claim.save(null, master);
      holder = hash;
    } catch (e) {
      if (e.code !== Parse.Error.DUPLICATE_VALUE) throw e;
      holder = await holderOf(id); // another write claimed it a moment ago
    }
  }
  if (!sameHash(holder, hash)) reject(CODES.ID_CLAIMED, 'This player ID belongs to another installation.');
  if (known.size >= KNOWN_MAX) known.clear();
  known.add(hash);
}

// Whether the installation holds any player ID on this server.
async function hasClaim(hash) {
  if (hash === undefined) return false;
  if (known.has(hash)) return true;
  const found = await new Parse.Query('PlayerClaim').equalTo(OWNER_HASH, hash).first(master);
  if (!found) return false;
  if (known.size >= KNOWN_MAX) known.clear();
  known.add(hash);
  return true;
}

module.exports = { ID_FORM, SHARED_ID, SECRET_HEADER, presentedHash, take, hasClaim };
