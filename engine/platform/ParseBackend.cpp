/*
 * Carries out store operations as HTTP requests to a Parse Server. save, query and claim prepare a
 * JSON body, pass it through send, which adds the headers, and let ParseCodec turn the answer into
 * a result. Unknown classes and malformed record ids are answered with BadRequest before a request
 * is made. Error texts are scrubbed of the client key, and for saves and claims of the owner
 * secret, before they are returned, because ObjectStore writes them to the log.
 */
#include "engine/platform/ParseBackend.h"

#include <nlohmann/json.hpp>

#include "engine/platform/ParseCodec.h"

namespace zop {
namespace {

// A server may quote what it was sent in its error text; keys stay out of messages.
void scrub(std::optional<StoreError>& error, const std::string& secret, const char* as) {
  // An empty text is found at position 0 every time, so without this exit the loop would not end.
  if (!error || secret.empty()) return;
  for (size_t at; (at = error->message.find(secret)) != std::string::npos;) error->message.replace(at, secret.size(), as);
}

// A text with a line break would end its header early and start another.
bool plain(const std::string& text) { return text.find_first_of("\r\n") == std::string::npos; }

}  // namespace

// http_ takes its time-out from the member settings_, which is declared before it and so already
// filled; the parameter has been moved from by then.
ParseBackend::ParseBackend(StoreSchema schema, ParseSettings settings)
    : schema_(std::move(schema)), settings_(std::move(settings)), http_(settings_.timeoutSeconds) {
  headers_.push_back("Content-Type: application/json");
  headers_.push_back("X-Parse-Application-Id: " + settings_.applicationId);
  // Parse Server checks whichever key it was given under either name.
  if (!settings_.clientKey.empty()) {
    headers_.push_back("X-Parse-Client-Key: " + settings_.clientKey);
    headers_.push_back("X-Parse-REST-API-Key: " + settings_.clientKey);
  }
}

std::string ParseBackend::describe() const { return "Parse Server at " + settings_.serverUrl; }

HttpAnswer ParseBackend::send(const char* method, const std::string& path, const std::string& body,
                               const std::string& ownerSecret, const std::string& requestId) {
  if (ownerSecret.empty() && requestId.empty()) return http_.send(method, settings_.serverUrl + path, headers_, body);
  // A copy per request, so one call's secret and request id do not stay in headers_ for the next.
  std::vector<std::string> headers = headers_;
  if (!ownerSecret.empty() && plain(ownerSecret)) headers.push_back("X-Zop-Owner-Secret: " + ownerSecret);
  if (!requestId.empty() && plain(requestId)) headers.push_back("X-Parse-Request-Id: " + requestId);
  return http_.send(method, settings_.serverUrl + path, headers, body);
}

SaveResult ParseBackend::save(const StoreRecord& record, const std::string& ownerSecret) {
  const StoreClass* cls = schema_.find(record.className());
  if (!cls) {
    SaveResult r;
    r.error = StoreError{StoreErrorKind::BadRequest, "unknown class '" + record.className() + "'"};
    return r;
  }
  // The id becomes part of the URL, so a malformed one could address another path.
  if (!record.isNew() && !StoreSchema::isObjectId(record.objectId())) {
    SaveResult r;
    r.error = StoreError{StoreErrorKind::BadRequest, "malformed record id"};
    return r;
  }
  // Names in the path come from the schema and a checked id, never from field data.
  const std::string path = "/classes/" + cls->name;
  const std::string body = ParseCodec::saveBody(record);
  const HttpAnswer answer = record.isNew() ? send("POST", path, body, ownerSecret, record.requestId())
                                           : send("PUT", path + "/" + record.objectId(), body, ownerSecret,
                                                  record.requestId());
  SaveResult r = ParseCodec::readSave(*cls, record, answer);
  scrub(r.error, settings_.clientKey, "(client key)");
  scrub(r.error, ownerSecret, "(owner secret)");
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
  // Queries send no owner secret, so there is only the client key to remove.
  scrub(r.error, settings_.clientKey, "(client key)");
  return r;
}

ClaimResult ParseBackend::claim(const std::string& playerId, const std::string& ownerSecret) {
  const nlohmann::json body = {{"ID", playerId}};
  // The replace handler swaps invalid UTF-8 in playerId for U+FFFD. The default handler would
  // throw, and an exception on ObjectStore's worker thread, which catches none, ends the program.
  ClaimResult r = ParseCodec::readClaim(
      send("POST", "/functions/claim", body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), ownerSecret));
  scrub(r.error, settings_.clientKey, "(client key)");
  scrub(r.error, ownerSecret, "(owner secret)");
  return r;
}

}  // namespace zop
