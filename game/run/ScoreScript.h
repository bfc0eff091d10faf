#pragma once
// The run's score on its text, counted up on screen a step at a time after every gain.
#include "engine/core/Reflect.h"

class ScoreScript final : public zop::Component {
 public:
  int oldscore = 0;   ///< the value on display
  float time = 0;     ///< seconds between two display steps
  int scoreupper = 10;

  static inline int score = 0;
  static inline int upscore = 0;  ///< points of the last "ScoreUp", for the pop-ups

  void start() override;
  void update() override;

  /// Adds difficulty-scaled points and sets upscore for the pop-ups.
  void ScoreUp(int point);
  /// As ScoreUp, leaving upscore alone (items).
  void ScoreUpNotUI(int point);

  static void reflect(zop::Reflector<ScoreScript>& r) {
    r.field("oldscore", &ScoreScript::oldscore)
        .field("time", &ScoreScript::time)
        .field("scoreupper", &ScoreScript::scoreupper)
        .call("ScoreUp", &ScoreScript::ScoreUp)
        .call("ScoreUpNotUI", &ScoreScript::ScoreUpNotUI);
  }

 private:
  void gain(int point, bool forPopups);
  void show(int value);
  void zero();
  zop::Routine Scoreupping();
};
