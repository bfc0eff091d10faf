#include "engine/platform/ParseBackend.h"

#include "engine/platform/ParseCodec.h"

namespace zop {
namespace {

// A server may quote what it was sent in its error text; the key stays out of messages.
void scrub(std::optional<StoreError>& error, const std::string& secret) {
  if (!error || secret.empty()) return;
  for (size_t at; (at = error->message.find(secret)) != std::string::npos;)
    error->message.replace(at, secret.size(), "(client key)");
}

}  // namespace

ParseBackend::ParseBackend(StoreSchema schema, ParseSettings settings)
    : schema_(std::move(schema)), settings_(std::move(settings)), http_(settings_.timeoutSeconds) {
  headers_.push_back("Content-Type: application/json");
  headers_.push_back("X-Parse-Application-Id: " + settings_.applicationId);
  if (!settings_.clientKey.empty()) headers_.push_back("X-Parse-REST-API-Key: " + settings_.clientKey);
}

std::string ParseBackend::describe() const { return "Parse Server at " + settings_.serverUrl; }

HttpAnswer ParseBackend::send(const char* method, const std::string& path, const std::string& body) {
  return http_.send(method, settings_.serverUrl + path, headers_, body);
}

SaveResult ParseBackend::save(const StoreRecord& record) {
  const StoreClass* cls = schema_.find(record.className());
  if (!cls) {
    SaveResult r;
    r.error = StoreError{StoreErrorKind::BadRequest, "unknown class '" + record.className() + "'"};
    return r;
  }
  if (!record.isNew() && !StoreSchema::isObjectId(record.objectId())) {
    SaveResult r;
    r.error = StoreError{StoreErrorKind::BadRequest, "malformed record id"};
    return r;
  }
  // Names in the path come from the schema and a checked id, never from field data.
  const std::string path = "/classes/" + cls->name;
  const std::string body = ParseCodec::saveBody(record);
  const HttpAnswer answer =
      record.isNew() ? send("POST", path, body) : send("PUT", path + "/" + record.objectId(), body);
  SaveResult r = ParseCodec::readSave(record, answer);
  scrub(r.error, settings_.clientKey);
  return r;
}

QueryResult ParseBackend::query(const StoreQuery& query) {
  const StoreClass* cls = schema_.find(query.className());
  if (!cls) {
    QueryResult r;
    r.error = StoreError{StoreErrorKind::BadRequest, "unknown class '" + query.className() + "'"};
    return r;
  }
  QueryResult r = ParseCodec::readQuery(*cls, send("POST", "/classes/" + cls->name, ParseCodec::queryBody(query)));
  scrub(r.error, settings_.clientKey);
  return r;
}

}  // namespace zop
