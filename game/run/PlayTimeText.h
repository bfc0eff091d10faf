#pragma once
// Shows the play timer on its text as minutes and seconds ("3:05").
#include <string>

#include "engine/core/Reflect.h"

class PlayTimeText final : public zop::Component {
 public:
  void update() override;

  /// "m:ss" for whole minutes and seconds.
  static std::string format(int minutes, int seconds);
};
