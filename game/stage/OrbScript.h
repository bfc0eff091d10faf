#pragma once
// The goal orb of an act. Touching it heals the hero fully, freezes it (through `touched`, which
// the hero reads) and shows the clear cut-in; then the act ends one of three ways: a level clear
// loads NEXTscene, an act change hands the camera to the next act of this scene, or the act is
// simply marked complete (`actcomp`, which the music reads).
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Reflect.h"
#include "game/player/Player.h"
#include "game/run/LifeScript.h"

namespace zop {
class Sprite;
}

class OrbScript final : public zop::Component {
 public:
  zop::TemplateRef StageComplated;  ///< cut-in of a completed act
  zop::TemplateRef NextCutin;       ///< cut-in of the move to the next act
  static inline bool touched = false;  ///< an orb was touched and its act is ending
  zop::Sprite* renderer = nullptr;     ///< found at start
  bool Got = false;                    ///< this orb has been used
  zop::AudioClipRef getOrb;
  bool sonicActChange = false;         ///< the next act follows in this scene
  bool ScrollYOKO = false, ScrollTATE = false;
  int YOKOlow = -1000, TATElow = -1000;
  static inline bool actcomp = false;  ///< the act is complete
  zop::CompRef<::Player> player;
  bool LEVELCLEAR = false;             ///< loads NEXTscene
  std::string NEXTscene;
  zop::CompRef<LifeScript> lifeScript;
  bool Edit = false;                   ///< in a course-editor stage: no healing

  static constexpr int kFullHeal = 1000;
  static constexpr float kCutInDelay = 1.5f;
  static constexpr float kEndDelay = 5.5f;
  static constexpr float kNextSceneDelay = 2.5f;
  static constexpr float kNextActDelay = 0.5f;
  static constexpr float kSwitchOffDelay = 0.1f;

  void start() override;
  void triggerBegin(const zop::Contact& c) override;

  void CallCutIn();
  void ActComplated();
  void CallNextCutIn();
  void switchoff();
  void Next();
  /// Hides the orb (for its animations).
  void Toumei();

  static void reflect(zop::Reflector<OrbScript>& r) {
    r.field("StageComplated", &OrbScript::StageComplated)
        .field("NextCutin", &OrbScript::NextCutin)
        .field("Got", &OrbScript::Got)
        .field("getOrb", &OrbScript::getOrb)
        .field("sonicActChange", &OrbScript::sonicActChange)
        .field("ScrollYOKO", &OrbScript::ScrollYOKO)
        .field("ScrollTATE", &OrbScript::ScrollTATE)
        .field("YOKOlow", &OrbScript::YOKOlow)
        .field("TATElow", &OrbScript::TATElow)
        .field("player", &OrbScript::player)
        .field("LEVELCLEAR", &OrbScript::LEVELCLEAR)
        .field("NEXTscene", &OrbScript::NEXTscene)
        .field("lifeScript", &OrbScript::lifeScript)
        .field("Edit", &OrbScript::Edit)
        .call("CallCutIn", &OrbScript::CallCutIn)
        .call("ActComplated", &OrbScript::ActComplated)
        .call("CallNextCutIn", &OrbScript::CallNextCutIn)
        .call("switchoff", &OrbScript::switchoff)
        .call("Next", &OrbScript::Next)
        .call("Toumei", &OrbScript::Toumei);
  }

 private:
  void complete();
};
