// Arbitrary bytes as a server's answer to a query and to a save, with any status: reading them
// never fails, an error comes with no records, and every field read is one the schema allows.
#include <cstdint>
#include <string>

#include "engine/platform/CurlHttp.h"
#include "engine/platform/ParseCodec.h"
#include "engine/platform/StoreRecord.h"
#include "engine/platform/StoreResult.h"
#include "engine/platform/StoreSchema.h"
#include "game/online/OnlineSchema.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const zop::StoreSchema& schema = zop::online::onlineSchema();
  zop::HttpAnswer answer;
  // The first byte picks the status, so success and error paths are both driven.
  static const int kStatus[] = {200, 201, 400, 404, 500, 0};
  answer.status = kStatus[data[0] % 6];
  if (answer.status == 0) answer.failure = "no answer";
  answer.body.assign(reinterpret_cast<const char*>(data + 1), size - 1);
  for (const zop::StoreClass& cls : schema.classes()) {
    const zop::QueryResult q = zop::ParseCodec::readQuery(cls, answer);
    if (q.error && !q.records.empty()) __builtin_trap();
    for (const zop::StoreRecord& r : q.records) {
      if (r.className() != cls.name || !zop::StoreSchema::isObjectId(r.objectId())) __builtin_trap();
      // Each field read is one of the class and within its bounds; a record as a whole may lack
      // fields that a new one would need.
      for (const auto& [name, value] : r.fields()) {
        const zop::StoreField* field = cls.field(name);
        if (!field || !zop::StoreSchema::holds(*field, value)) __builtin_trap();
      }
    }
    zop::StoreRecord fresh{cls.name};
    const zop::SaveResult created = zop::ParseCodec::readSave(cls, fresh, answer);
    if (created.ok() && (!created.created || created.objectId.empty())) __builtin_trap();
  }
  return 0;
}
