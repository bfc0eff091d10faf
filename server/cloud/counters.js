'use strict';
// What a counter step means: a play counts once per installation and course in a window, a
// clear always counts its play, and a star is a toggle per installation. The bookkeeping lives
// in CoursePlay and CourseStar, one row per installation and course (unique indexes), so that
// racing steps are decided by the database, not by a read before the write.
const { OWNER_HASH } = require('../schema.js');
const { CODES, reject } = require('./errors.js');

const master = { useMasterKey: true };

// Seconds in which one installation's plays of a course count once; a setting so that tests
// need not wait out the real one, and 0 counts every play.
function windowSeconds() {
  const raw = process.env.ZOP_PLAY_WINDOW_SECONDS;
  if (raw === undefined || raw === '') return 30;
  const value = Number(raw);
  if (!Number.isFinite(value) || value < 0) throw new Error('ZOP_PLAY_WINDOW_SECONDS must be a number of seconds from 0 up');
  return value;
}
const PLAY_WINDOW_MS = windowSeconds() * 1000;

const asDate = (d) => ({ __type: 'Date', iso: d.toISOString() });

async function createRow(className, fields) {
  const row = new Parse.Object(className);
  row.set(fields);
  try {
    await row.save(null, master);
    return true;
  } catch (e) {
    if (e.code === Parse.Error.DUPLICATE_VALUE) return false;
    throw e;
  }
}

// Whether this play counts. `always` for the play of a clear, which also starts a new window.
async function countPlay(database, course, hash, { always }) {
  if (PLAY_WINDOW_MS === 0) return true; // a window of 0 s counts every play
  const now = new Date();
  if (await createRow('CoursePlay', { course, [OWNER_HASH]: hash, countedAt: now })) return true;
  const key = { course, [OWNER_HASH]: hash };
  // One conditional update: of two plays at once, only the first finds the window over.
  const query = always ? key : { ...key, countedAt: { $lt: asDate(new Date(now.getTime() - PLAY_WINDOW_MS)) } };
  try {
    await database.update('CoursePlay', query, { countedAt: asDate(now) });
    return true;
  } catch (e) {
    if (e.code === Parse.Error.OBJECT_NOT_FOUND) return false;
    throw e;
  }
}

async function star(database, course, hash, step) {
  if (step > 0) {
    if (!(await createRow('CourseStar', { course, [OWNER_HASH]: hash }))) {
      reject(CODES.ALREADY_STARRED, 'This installation has already starred this course.');
    }
    return;
  }
  try {
    await database.destroy('CourseStar', { course, [OWNER_HASH]: hash });
  } catch (e) {
    if (e.code === Parse.Error.OBJECT_NOT_FOUND) reject(CODES.NOT_STARRED, 'This installation has not starred this course.');
    throw e;
  }
}

// A course uploaded again starts with no stars, so nobody can take back one given before.
async function forgetStars(database, course) {
  try {
    await database.destroy('CourseStar', { course });
  } catch (e) {
    if (e.code !== Parse.Error.OBJECT_NOT_FOUND) throw e;
  }
}

module.exports = { countPlay, star, forgetStars, PLAY_WINDOW_MS };
