#pragma once
// What the online screens tell the player when the store says no, is busy or cannot be reached.
#include <string>
#include <string_view>

#include "engine/platform/StoreResult.h"

namespace zop::online {

inline constexpr const char* kRefused = "サーバーに ことわられました";
inline constexpr const char* kBusy = "サーバーが こんでいます";
inline constexpr const char* kCheckConnection = "接続を確認してね";

/// The store understood the request and said no (the game's own checks included).
bool refused(const StoreError& error);
/// The server asked the game to slow down.
bool busy(const StoreError& error);
/// The second half of a failure line: refused (then `reason` on its own line, when there is
/// one the player can act on), busy, or the connection to check.
std::string failureWords(const StoreError& error, std::string_view reason = {});

}  // namespace zop::online
