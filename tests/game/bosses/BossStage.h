#pragma once
// A small boss room: a stand-in health bar and score entity that write down every message they
// get, the hero's health bar "Hp", and a hero with a weightless body placed out of the way.
// Tests add the boss and fire stand-in shots (BossShot) at what they want hit.
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "engine/ui/UiRect.h"
#include "game/frame/CallStage1Script.h"
#include "game/run/LifeScript.h"
#include "tests/support/GameFixture.h"

namespace zop::test {

/// Writes down the bar's and the score's messages; as the real bar does, it removes itself when
/// told the boss has no life left.
class BossListener : public Component {
 public:
  /// Every listener's messages in order, as "Bar SetUIdata 5", "Score ScoreUp 200", ...
  static std::vector<std::string>& heard() {
    static std::vector<std::string> lines;
    return lines;
  }
  bool isBar = false;

  void SetUIdata(int v) { note("SetUIdata", v); }
  void SendUIdata(int v) {
    note("SendUIdata", v);
    if (isBar && v == 0) world().destroy(entity());
  }
  void ScoreUp(int v) { note("ScoreUp", v); }
  void note(const char* what, int v) {
    heard().push_back(entity().name() + " " + what + " " + std::to_string(v));
  }

  static void reflect(Reflector<BossListener>& r) {
    r.field("isBar", &BossListener::isBar)
        .call("SetUIdata", &BossListener::SetUIdata)
        .call("SendUIdata", &BossListener::SendUIdata)
        .call("ScoreUp", &BossListener::ScoreUp);
  }
};

class BossStage : public GameFixture {
 protected:
  using json = nlohmann::json;
  using Lines = std::vector<std::string>;

  BossStage() {
    BossListener::heard().clear();
  }

  /// Writes and starts a room holding `extra` beside the listeners, the bar and the hero, and
  /// the objects of the map `map` when one is named.
  void room(const std::vector<json>& extra, const std::string& map = "") {
    json entities = {
        {{"id", "bar"}, {"name", "Bar"}, {"components", {{{"type", "BossListener"}, {"fields", {{"isBar", true}}}}}}},
        {{"id", "score"}, {"name", "Score"}, {"components", {{{"type", "BossListener"}}}}},
        {{"id", "hp"}, {"name", "Hp"},
         {"components", {{{"type", "Rect"}, {"fields", {{"size", {500, 87}}}}}, {{"type", "LifeScript"}}}}},
        {{"name", "Hero"}, {"tag", "Player"}, {"layer", "Player"}, {"position", {-50, 0}},
         {"components",
          {{{"type", "Rigidbody"}, {"fields", {{"gravityScale", 0}, {"fixedRotation", true}, {"mass", 50}}}},
           {{"type", "BoxCollider"}, {"fields", {{"size", {0.8, 1}}}}}}}}};
    for (auto& e : extra) entities.push_back(e);
    if (map.empty()) scene("Room", entities.dump());
    else std::ofstream(temp.path() / "assets" / "scenes" / "Room.json")
             << json{{"name", "Room"}, {"map", map}, {"entities", entities}}.dump();
    start("Room");
    CallStage1Script::level = 1;  // NORMAL: damage as given
    frames(1);
  }
  /// Wiring every boss takes: the bar, the score, the hero's health and stand-in effects.
  static json wired(json fields) {
    json w = {{"EneUI", {{"entity", "bar"}}},   {"Score", {{"entity", "score"}}},
              {"lifeScript", {{"entity", "hp"}}}, {"explosion", "BossBurst"},
              {"UpScore", "BossPopup"}};
    if (fields.is_object()) w.merge_patch(fields);
    return w;
  }

  /// A stand-in hero's shot where `at` is; it meets what is there in the next physics step.
  void shoot(Vec2 at) { world().spawn("BossShot", Vec3(at, 0)); }
  /// Frames until one more physics step has run.
  void step() {
    double t = world().time().fixedTime();
    while (world().time().fixedTime() == t) frames(1);
  }
  /// Removes the stand-in shots, so the next one meets its target afresh.
  void clearShots() {
    for (Entity* e : world().findAllWithTag("Bullet")) world().destroy(*e);
    frames(1);
  }

  Lines barHeard() { return heard("Bar"); }
  Lines scoreHeard() { return heard("Score"); }
  /// What the listener `name` has heard so far, without its name.
  static Lines heard(const std::string& name) {
    Lines out;
    for (auto& l : BossListener::heard())
      if (l.rfind(name + " ", 0) == 0) out.push_back(l.substr(name.size() + 1));
    return out;
  }
  bool barGone() { return world().findAny("Bar") == nullptr; }
  float hp() { return component<UiRect>("Hp").size.x; }
  int count(const std::string& name) {
    int n = 0;
    world().forEach([&](Entity& e) { n += e.name() == name && !e.destroyed(); });
    return n;
  }
  std::vector<Entity*> all(const std::string& name) {
    std::vector<Entity*> found;
    world().forEach([&](Entity& e) {
      if (e.name() == name && !e.destroyed()) found.push_back(&e);
    });
    return found;
  }
};

}  // namespace zop::test
