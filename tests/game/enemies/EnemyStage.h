#pragma once
// A flat stage for enemies: the main camera over x -13..13, ground whose top is y = 0, the
// score counter "Score", the hero's health bar "Hp" (500 wide) and two shots waiting far off.
// Tests add their enemies (the fixture templates "EnemyTestWalker" and "EnemyTestFlyer" spawn
// "EnemyTestBurst", "EnemyTestHit" and "EnemyTestPopup") and whatever else they need.
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/UiRect.h"
#include "game/enemies/Enemy1Script.h"
#include "game/enemies/Enemy2Script.h"
#include "game/enemies/EnemyHpUI.h"
#include "game/frame/CallStage1Script.h"
#include "game/frame/SaveKeys.h"
#include "game/run/ScoreScript.h"
#include "tests/support/GameFixture.h"

namespace zop::test {

class EnemyStage : public GameFixture {
 protected:
  using json = nlohmann::json;

  /// An enemy from a fixture template at `pos`, with `overrides` ("Enemy1Script.life": 3, ...).
  static json enemy(const std::string& name, const std::string& templ, Vec2 pos, json overrides = json::object()) {
    json e = {{"template", templ}, {"name", name}, {"position", {pos.x, pos.y}}};
    std::string script = templ == "EnemyTestFlyer" ? "Enemy2Script" : "Enemy1Script";
    json wired = {{script + ".Score", {{"entity", "score"}}}, {script + ".lifeScript", {{"entity", "hp"}}}};
    wired.merge_patch(overrides);
    e["overrides"] = wired;
    return e;
  }
  static json walker(const std::string& name, Vec2 pos, json overrides = json::object()) {
    return enemy(name, "EnemyTestWalker", pos, std::move(overrides));
  }
  static json flyer(const std::string& name, Vec2 pos, json overrides = json::object()) {
    return enemy(name, "EnemyTestFlyer", pos, std::move(overrides));
  }
  /// A solid or trigger box with a tag and a layer.
  static json box(const std::string& name, const std::string& tag, const std::string& layer, Vec2 pos, Vec2 size,
                  bool trigger = false, bool dynamic = false) {
    json comps = json::array();
    if (dynamic) comps.push_back({{"type", "Rigidbody"}, {"fields", {{"gravityScale", 0}, {"fixedRotation", true}}}});
    comps.push_back({{"type", "BoxCollider"}, {"fields", {{"size", {size.x, size.y}}, {"isTrigger", trigger}}}});
    return {{"name", name}, {"tag", tag}, {"layer", layer}, {"position", {pos.x, pos.y}}, {"components", comps}};
  }
  /// The boss health bar under a canvas: the bar "BossHp" on its background "BossBack", with the
  /// caption "BossText".
  static std::vector<json> bossBar() {
    return {json::parse(R"({"name":"Canvas","components":[{"type":"Canvas"}],"children":[
      {"id":"back","name":"BossBack","components":[{"type":"Rect","fields":{"size":[10,10]}}],"children":[
        {"id":"ui","name":"BossHp","components":[{"type":"Rect","fields":{"size":[10,10]}},
          {"type":"EnemyHpUI","fields":{"back":{"entity":"back"},"text":{"entity":"caption"}}}]},
        {"id":"caption","name":"BossText","components":[{"type":"Text","fields":{"text":"ボス"}}]}]}]})")};
  }

  /// Writes the stage with `extra` entities and plays it from its first frame on `difficulty`.
  void stage(const std::vector<json>& extra, int difficulty = 1) {
    json entities = json::parse(R"([
      {"name":"Main Camera","tag":"MainCamera","position":[0,3,-10],"components":[{"type":"Camera"}]},
      {"name":"Ground","layer":"Ground","position":[0,-0.5],
       "components":[{"type":"BoxCollider","fields":{"size":[400,1]}}]},
      {"id":"score","name":"Score","components":[{"type":"Text"},{"type":"ScoreScript"}]},
      {"id":"hp","name":"Hp","components":[{"type":"Rect","fields":{"size":[500,87]}},{"type":"LifeScript"}]}
    ])");
    for (const char* s : {"ShotA", "ShotB"})
      entities.push_back({{"name", s}, {"tag", "Bullet"}, {"layer", "PlayerShot"}, {"position", {-40, 30}},
                          {"components",
                           {{{"type", "Rigidbody"}, {"fields", {{"gravityScale", 0}}}},
                            {{"type", "CircleCollider"}, {"fields", {{"radius", 0.25}, {"isTrigger", true}}}}}}});
    for (auto& e : extra) entities.push_back(e);
    scene("Boot");
    scene("Stage", entities.dump());
    start("Boot");
    savekeys::setLevel(prefs(), difficulty);
    CallStage1Script::level = difficulty;
    world().scenes().load("Stage");
    frames(2);
  }

  /// Puts the named shots on the enemy in one frame, then takes them away again.
  void shoot(const std::string& target, const std::vector<std::string>& shots = {"ShotA"}) {
    Entity* e = alive(target);
    ASSERT_NE(e, nullptr) << target;
    Vec3 at = e->transform().position() + Vec3{0, 0.4f, 0};
    for (auto& s : shots) world().findAny(s)->transform().setPosition(at);
    frames(2);
    for (auto& s : shots) world().findAny(s)->transform().setPosition(Vec3{-40, 30, 0});
    frames(2);
  }
  Entity* alive(const std::string& name) {
    Entity* e = world().findAny(name);
    return e && !e->destroyed() ? e : nullptr;
  }
  int count(const std::string& name) {
    int n = 0;
    world().forEach([&](Entity& e) { n += e.name() == name && !e.destroyed(); });
    return n;
  }
  Enemy1Script& walkerOf(const std::string& name) { return component<Enemy1Script>(name); }
  float hpWidth() { return component<UiRect>("Hp").size.x; }
  float scaleX(const std::string& name) {
    Entity* e = world().findAny(name);
    EXPECT_NE(e, nullptr) << name;
    return e ? e->transform().localScale().x : NAN;
  }
  Vec2 velocity(const std::string& name) {
    Entity* e = world().findAny(name);
    Rigidbody* b = e ? e->get<Rigidbody>() : nullptr;
    EXPECT_NE(b, nullptr) << name;
    return b ? b->velocity() : Vec2{NAN, NAN};
  }
};

}  // namespace zop::test
