#pragma once
// The play timer on the entity "Timer", made in "LOADING" and kept across scene loads. It runs
// only in stages and stores itself under M and S about once a second.
#include <string>

#include "engine/core/Reflect.h"

class TimerScript final : public zop::Component {
 public:
  float second = 0;  ///< seconds into the current minute
  std::string Scene;

  static inline int minute = 0;
  static inline int outputsecond = 0;  ///< whole seconds, as the result screen shows them

  void start() override;
  void update() override;
  /// Starts the count again from 0:00.
  void TimerReset();

  /// Whether the timer stands still in `scene` (menus, level intros, continues).
  static bool standsStillIn(const std::string& scene);

  static void reflect(zop::Reflector<TimerScript>& r) {
    r.field("second", &TimerScript::second)
        .field("Scene", &TimerScript::Scene)
        .call("TimerReset", &TimerScript::TimerReset);
  }
};
