#pragma once
// A door to another scene. Standing in it with up held enters it; on the phone, with the
// Joy-Con, or with `autoload`, walking in is enough. Entering freezes the hero, fades the
// screen and loads "L" + NEXT (or NEXTstring with `moji`) in the background. A `semiboss`
// door stays hidden and closed until a mid-boss falls.
#include <memory>
#include <string>

#include "engine/core/Reflect.h"
#include "engine/core/SceneManager.h"
#include "game/player/Player.h"

namespace zop {
class Sprite;
}

class door1script final : public zop::Component {
 public:
  int NEXT = 12;
  zop::EntityRef Player;  ///< the hero's entity; the one tagged "Player" when unset
  bool autoload = false;
  bool semiboss = false;
  bool moji = false;
  std::string NEXTstring;
  zop::Sprite* renderer = nullptr;  ///< found at start
  std::shared_ptr<zop::LoadOperation> async;
  zop::TemplateRef fadein;
  zop::CompRef<::Player> player;  ///< found at start
  int count = 0;                  ///< 1 once entered

  static constexpr float kLoadDelay = 0.2f;

  void start() override;
  void update() override;
  void triggerStay(const zop::Contact& c) override;

  /// The scene this door leads to.
  std::string target() const { return moji ? NEXTstring : "L" + std::to_string(NEXT); }

  static void reflect(zop::Reflector<door1script>& r) {
    r.field("NEXT", &door1script::NEXT)
        .field("Player", &door1script::Player)
        .field("autoload", &door1script::autoload)
        .field("semiboss", &door1script::semiboss)
        .field("moji", &door1script::moji)
        .field("NEXTstring", &door1script::NEXTstring)
        .field("fadein", &door1script::fadein)
        .field("count", &door1script::count);
  }

 private:
  bool opensOnContact() const;
  void show(bool open);
  zop::Routine Load();
  zop::EntityRef fade_;
};
