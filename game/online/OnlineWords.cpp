/*
 * Sorts a store error into refused, busy or anything else, and picks the player's line from that.
 */
#include "game/online/OnlineWords.h"

namespace zop::online {

bool refused(const StoreError& error) {
  return error.kind == StoreErrorKind::Refused || error.kind == StoreErrorKind::BadRequest;
}

bool busy(const StoreError& error) { return error.kind == StoreErrorKind::Server && error.code == storeCode::kRequestLimit; }

std::string failureWords(const StoreError& error, std::string_view reason) {
  if (refused(error)) return reason.empty() ? std::string(kRefused) : std::string(kRefused) + "\n" + std::string(reason);
  if (busy(error)) return kBusy;
  // Server errors other than the request limit end up here too.
  return kCheckConnection;
}

}  // namespace zop::online
