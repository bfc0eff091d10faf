'use strict';
// Start-up work on the stored records, done before the rules take a write: every player ID
// whose records carry an owner hash is claimed for that owner, stored duplicate course IDs and
// ranking IDs are moved aside, and then the unique indexes are built. Each step finds nothing to
// do when it has run before, and instances starting together take turns (an advisory lock).
// PostgreSQL only, as the rest of the deployment.
const { OWNER_HASH, UNIQUE } = require('../schema.js');

const LOCK_KEY = 20481737; // any number of this deployment's own
const ID_FORM_SQL = '^[0-9A-Za-z-]{1,32}$';
const SHARED_ID = '0';

// The record keeps its place, its counters and its owner; only the clashing value changes, to
// one that no client can write (a course ID ends in digits) and that is unique by the object ID.
const movedValue = (objectId) => `${objectId}-moved`;

const indexName = ({ className, fields }) => `${className}_unique_${fields.join('_')}`;

async function buildUnique(t, unique) {
  const columns = unique.fields.map((_, i) => `$${i + 3}:name`).join(', ');
  await t.none(`CREATE UNIQUE INDEX IF NOT EXISTS $1:name ON $2:name (${columns})`,
    [indexName(unique), unique.className, ...unique.fields]);
}

// The oldest record's hash wins when an ID's records carry several.
async function claimStoredIds(t) {
  await t.none(`
    INSERT INTO "PlayerClaim" ("objectId", "createdAt", "updatedAt", "ID", $1:name)
    SELECT md5(random()::text || clock_timestamp()::text || r."ID"), now(), now(), r."ID", r.hash
    FROM (
      SELECT DISTINCT ON ("ID") "ID", $1:name AS hash FROM (
        SELECT "ID", $1:name, "createdAt", "objectId" FROM "OnlineCourse"
        UNION ALL
        SELECT "ID", $1:name, "createdAt", "objectId" FROM "EndlessHighScore"
      ) s
      WHERE $1:name IS NOT NULL AND "ID" <> $2 AND "ID" ~ $3
      ORDER BY "ID", "createdAt" NULLS LAST, "objectId"
    ) r
    ON CONFLICT ("ID") DO NOTHING`, [OWNER_HASH, SHARED_ID, ID_FORM_SQL]);
}

// Of the records sharing one value, the claim holder's stays (the oldest of its), else the
// oldest; the others are renamed. Returns the renamed object IDs.
async function moveDuplicates(t, className, field) {
  const rows = await t.any(`
    SELECT x."objectId", x.hash FROM (
      SELECT r."objectId", r.$3:name AS hash, row_number() OVER (
        PARTITION BY r.$2:name
        ORDER BY (c.$3:name IS NOT NULL AND c.$3:name = r.$3:name) DESC, r."createdAt" NULLS LAST, r."objectId"
      ) AS n
      FROM $1:name r LEFT JOIN "PlayerClaim" c ON c."ID" = r."ID"
      WHERE r.$2:name IS NOT NULL
    ) x WHERE x.n > 1`, [className, field, OWNER_HASH]);
  for (const { objectId, hash } of rows) {
    const moved = movedValue(objectId);
    await t.none('UPDATE $1:name SET $2:name = $3 WHERE "objectId" = $4', [className, field, moved, objectId]);
    // A ranking line moved to a new player ID stays its writer's.
    if (field === 'ID' && hash) {
      await t.none(`INSERT INTO "PlayerClaim" ("objectId", "createdAt", "updatedAt", "ID", $1:name)
        VALUES (md5(random()::text || clock_timestamp()::text || $2), now(), now(), $2, $3)
        ON CONFLICT ("ID") DO NOTHING`, [OWNER_HASH, moved, hash]);
    }
  }
  return rows.map((r) => r.objectId);
}

async function prepare(config) {
  const db = config.database.adapter._client;
  const log = config.loggerController;
  const records = new Set(['OnlineCourse', 'EndlessHighScore']);
  await db.tx('zop-prepare', async (t) => {
    await t.any('SELECT pg_advisory_xact_lock($1)', [LOCK_KEY]);
    for (const unique of UNIQUE.filter((u) => !records.has(u.className))) await buildUnique(t, unique);
    await claimStoredIds(t);
    for (const unique of UNIQUE.filter((u) => records.has(u.className))) {
      const [field] = unique.fields;
      for (const objectId of await moveDuplicates(t, unique.className, field)) {
        log.info(`migration: renamed ${unique.className} ${objectId}: another record holds the same ${field}`);
      }
      await buildUnique(t, unique);
    }
  });
}

module.exports = { prepare };
