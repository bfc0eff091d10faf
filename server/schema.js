'use strict';
// The classes the server keeps, fixed at start-up. Clients may read, create and update the two
// record classes (cloud/main.js decides which changes are allowed), never delete them or add
// fields; the bookkeeping classes below them are the cloud code's alone.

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
  // One per list order; the course search and the upload and play lookups use the unique index
  // on CID (UNIQUE below). Index names are global in PostgreSQL, hence the class prefix.
  // PostgreSQL builds them ascending; a backward scan serves the descending orders.
  indexes: {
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

// No client reaches these; cloud code uses the master key.
const shut = { find: {}, count: {}, get: {}, create: {}, update: {}, delete: {}, addField: {}, protectedFields: {} };

// Which installation holds a player ID: the first to write under it (or to claim it).
const playerClaim = {
  className: 'PlayerClaim',
  fields: { ID: { type: 'String' }, [OWNER_HASH]: { type: 'String' } },
  // Whether an installation holds any claim, asked on every counter step.
  indexes: { claim_holder: { [OWNER_HASH]: 1 } },
  classLevelPermissions: shut,
};

// One per installation and course it has starred: a star counts once and is taken back once.
const courseStar = {
  className: 'CourseStar',
  fields: { course: { type: 'String' }, [OWNER_HASH]: { type: 'String' } },
  classLevelPermissions: shut,
};

// When an installation's last play of a course was counted.
const coursePlay = {
  className: 'CoursePlay',
  fields: { course: { type: 'String' }, [OWNER_HASH]: { type: 'String' }, countedAt: { type: 'Date' } },
  classLevelPermissions: shut,
};

// Unique indexes, which the schema's own indexes cannot declare: built at start-up by
// cloud/prepare.js, after the stored duplicates are resolved. `course` stands first, so the
// two-field ones also serve a course's lookups.
const UNIQUE = [
  { className: 'OnlineCourse', fields: ['CID'] },
  { className: 'EndlessHighScore', fields: ['ID'] },
  { className: 'PlayerClaim', fields: ['ID'] },
  { className: 'CourseStar', fields: ['course', OWNER_HASH] },
  { className: 'CoursePlay', fields: ['course', OWNER_HASH] },
];

module.exports = {
  OWNER_HASH,
  SCORE_LISTS,
  UNIQUE,
  definitions: [
    onlineCourse,
    endlessHighScore,
    playerClaim,
    courseStar,
    coursePlay,
    { className: '_User', classLevelPermissions: shut },
    { className: '_Role', classLevelPermissions: shut },
  ],
};
