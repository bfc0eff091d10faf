#pragma once
// The object store on a Parse Server, through its REST protocol: creates as POST
// /classes/<Class>, updates (counters as Increment operations) as PUT /classes/<Class>/<id>,
// queries as POST /classes/<Class> with "_method":"GET". Every request carries the application
// id and the client key; time-outs, error statuses and unreadable answers come back as errors.
// A save's request id goes along as X-Parse-Request-Id, so a retry is applied once.
#include "engine/platform/CurlHttp.h"
#include "engine/platform/ParseSettings.h"
#include "engine/platform/StoreBackend.h"

namespace zop {

class ParseBackend final : public StoreBackend {
 public:
  ParseBackend(StoreSchema schema, ParseSettings settings);

  const StoreSchema& schema() const override { return schema_; }
  std::string describe() const override;
  /// The owner secret goes in the X-Zop-Owner-Secret header: the server lets only its holder
  /// create records and change a record's own fields (counters are anyone's to step).
  SaveResult save(const StoreRecord& record, const std::string& ownerSecret) override;
  bool wantsOwnerSecret() const override { return true; }
  QueryResult query(const StoreQuery& query) override;
  /// POST /functions/claim with {"ID": playerId} and the owner secret.
  ClaimResult claim(const std::string& playerId, const std::string& ownerSecret) override;
  void abort() override { http_.abort(); }

 private:
  /// `requestId`, when given, goes in X-Parse-Request-Id: the server applies that request once.
  HttpAnswer send(const char* method, const std::string& path, const std::string& body,
                  const std::string& ownerSecret = {}, const std::string& requestId = {});

  StoreSchema schema_;
  ParseSettings settings_;
  CurlHttp http_;
  std::vector<std::string> headers_;
};

}  // namespace zop
