#pragma once
// Says on screen that this copy of the game saves nothing, because another copy is using the
// same data folder; says nothing otherwise. Also the words every save the player asks for
// shows when it fails.
#include <string_view>

#include "engine/core/Reflect.h"

namespace zop {
class PreferenceStore;
}

class SavingOffNotice final : public zop::Component {
 public:
  static constexpr std::string_view kNotice = "ほかの ゾップが うごいているので セーブは されません";

  void start() override;

  /// What a save that did not reach the disk tells the player.
  static std::string_view notSaved(const zop::PreferenceStore& store);
};
