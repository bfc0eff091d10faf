#pragma once
// The hero's air bubble: invisible until it finds itself in water, gone once it leaves the last
// water zone it was in, and gone after 4 s in any case. It rises by its template's body.
#include "engine/core/Reflect.h"

namespace zop {
class Sprite;
}

class AWAScript final : public zop::Component {
 public:
  static constexpr float kLifetime = 4;

  bool inwater = false;
  zop::Sprite* renderer = nullptr;  ///< found at start
  int 触れている水の数 = 0;         ///< water zones overlapped

  void start() override;
  void update() override;
  void triggerBegin(const zop::Contact& c) override;
  void triggerEnd(const zop::Contact& c) override;

  static void reflect(zop::Reflector<AWAScript>& r) {
    r.field("inwater", &AWAScript::inwater).field("触れている水の数", &AWAScript::触れている水の数);
  }
};
