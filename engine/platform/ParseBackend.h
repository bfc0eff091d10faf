#pragma once
// The object store on a Parse Server, through its REST protocol: creates as POST
// /classes/<Class>, updates (counters as Increment operations) as PUT /classes/<Class>/<id>,
// queries as POST /classes/<Class> with "_method":"GET". Every request carries the application
// id and the client key; time-outs, error statuses and unreadable answers come back as errors.
#include "engine/platform/CurlHttp.h"
#include "engine/platform/ParseSettings.h"
#include "engine/platform/StoreBackend.h"

namespace zop {

class ParseBackend final : public StoreBackend {
 public:
  ParseBackend(StoreSchema schema, ParseSettings settings);

  const StoreSchema& schema() const override { return schema_; }
  std::string describe() const override;
  SaveResult save(const StoreRecord& record) override;
  QueryResult query(const StoreQuery& query) override;

 private:
  HttpAnswer send(const char* method, const std::string& path, const std::string& body);

  StoreSchema schema_;
  ParseSettings settings_;
  CurlHttp http_;
  std::vector<std::string> headers_;
};

}  // namespace zop
