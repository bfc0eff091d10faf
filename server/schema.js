'use strict';
// The two record classes the game stores, fixed at start-up. Clients may read, create and update
// them (cloud/main.js decides which changes are allowed), never delete them or add fields.

// Owner-only and readable by nobody but the master key: see cloud/main.js.
const OWNER_HASH = 'ownerHash';

const clientCanWrite = {
  find: { '*': true },
  count: { '*': true },
  get: { '*': true },
  create: { '*': true },
  update: { '*': true },
  delete: {},
  addField: {},
  protectedFields: { '*': [OWNER_HASH] },
};

const SCORE_LISTS = ['A', 'B', 'C', 'D', 'E'];

const onlineCourse = {
  className: 'OnlineCourse',
  fields: {
    CID: { type: 'String' },
    ID: { type: 'String' },
    CName: { type: 'String' },
    Name: { type: 'String' },
    star: { type: 'Number' },
    play: { type: 'Number' },
    clear: { type: 'Number' },
    Cdata: { type: 'String' },
    UploadTime: { type: 'Date' },
    [OWNER_HASH]: { type: 'String' },
  },
  // One per query: course search and the upload and play lookups, and the three list orders.
  // Index names are global in PostgreSQL, hence the class prefix. PostgreSQL builds them
  // ascending; a backward scan serves the descending orders.
  indexes: {
    course_cid: { CID: 1 },
    course_newest: { UploadTime: -1 },
    course_most_starred: { star: -1 },
    course_most_played: { play: -1 },
  },
  classLevelPermissions: clientCanWrite,
};

const endlessHighScore = {
  className: 'EndlessHighScore',
  fields: {
    ID: { type: 'String' },
    Name: { type: 'String' },
    ...Object.fromEntries(SCORE_LISTS.map((l) => [`Score${l}`, { type: 'Number' }])),
    [OWNER_HASH]: { type: 'String' },
  },
  // Per list: the top of the ranking, and the player's own line (whose ID prefix also serves
  // the own-record lookup).
  indexes: Object.fromEntries(
    SCORE_LISTS.flatMap((l) => [
      [`ranking_top_${l}`, { [`Score${l}`]: -1 }],
      [`ranking_own_${l}`, { ID: 1, [`Score${l}`]: -1 }],
    ]),
  ),
  classLevelPermissions: clientCanWrite,
};

// The game has no accounts: the built-in user and role classes stay shut to clients as well.
const shut = { find: {}, count: {}, get: {}, create: {}, update: {}, delete: {}, addField: {}, protectedFields: {} };

module.exports = {
  OWNER_HASH,
  SCORE_LISTS,
  definitions: [
    onlineCourse,
    endlessHighScore,
    { className: '_User', classLevelPermissions: shut },
    { className: '_Role', classLevelPermissions: shut },
  ],
};
