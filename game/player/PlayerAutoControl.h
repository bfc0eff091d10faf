#pragma once
// The demo driver: plays a timed script of moves on the hero, one event after another, each
// its own delay after the one before.
#include <vector>

#include "engine/core/Reflect.h"

class Player;

/// A bool in an event list (a std::vector<bool> cannot hand out references to its items).
struct DemoFlag {
  bool on = false;
  operator bool() const { return on; }
};

template <>
struct zop::FieldTraits<DemoFlag> {
  static const char* name() { return "bool"; }
  static ValueSetter<DemoFlag> compile(const nlohmann::json& j, FieldContext& ctx) {
    ValueSetter<bool> set = FieldTraits<bool>::compile(j, ctx);
    return [set](DemoFlag& f, const IdScope& scope) { set(f.on, scope); };
  }
  static nlohmann::json toJson(DemoFlag f) { return f.on; }
};

class PlayerAutoControl final : public zop::Component {
 public:
  zop::CompRef<Player> player;
  int EventNumber = 0;
  std::vector<float> EventTime;  ///< seconds after the previous event
  std::vector<int> DEMOLRkey;    ///< -1, 0, 1
  std::vector<DemoFlag> dash;
  std::vector<DemoFlag> jump;
  std::vector<DemoFlag> DEMOON;
  int count = 0;   ///< events sent
  int countt = 0;  ///< events scheduled

  void update() override;
  /// Sends the next event to the hero.
  void SendToPlayer();
  /// Hands control back to the player.
  void Send();

  static void reflect(zop::Reflector<PlayerAutoControl>& r) {
    using A = PlayerAutoControl;
    r.field("player", &A::player)
        .field("EventNumber", &A::EventNumber)
        .field("EventTime", &A::EventTime)
        .field("DEMOLRkey", &A::DEMOLRkey)
        .field("dash", &A::dash)
        .field("jump", &A::jump)
        .field("DEMOON", &A::DEMOON)
        .field("count", &A::count)
        .field("countt", &A::countt)
        .call("SendToPlayer", &A::SendToPlayer)
        .call("Send", &A::Send);
  }
};
