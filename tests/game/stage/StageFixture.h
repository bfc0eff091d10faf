#pragma once
// A flat stage as the pickups, doors, orbs and camera helpers meet it: the stage camera
// ("Main Camera", tagged "MainCamera") at (0, 3), ground whose top is y = 0, the hero at the
// origin, and the run's counters: the health bar "Hp", the coins "CoinCounter" and the
// "Score". Tests add their own objects and small templates.
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Layers.h"
#include "engine/input/Input.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiRect.h"
#include "game/player/Player.h"
#include "tests/support/GameFixture.h"

namespace zop::test {

class StageFixture : public GameFixture {
 protected:
  using json = nlohmann::json;

  StageFixture() { std::filesystem::create_directories(temp.path() / "assets" / "templates"); }

  void templ(const std::string& name, const json& body = json::object()) {
    json t = body;
    t["name"] = name;
    std::ofstream(temp.path() / "assets" / "templates" / (name + ".json")) << t.dump();
  }
  /// The hero's components; `extraColliders` adds more colliders to its body.
  static json heroEntity(const json& playerFields, int extraColliders) {
    json player = {{"groundLayer", {"Ground"}}, {"mainCamera", {{"entity", "cam"}}}, {"lifeScript", {{"entity", "hp"}}}};
    player.merge_patch(playerFields);
    json components = {
        {{"type", "Rigidbody"}, {"fields", {{"gravityScale", 2.5}, {"fixedRotation", true}}}},
        {{"type", "BoxCollider"}, {"fields", {{"size", {0.8, 1}}, {"offset", {0, 0.5}}, {"friction", 0}}}}};
    for (int i = 0; i < extraColliders; ++i)
      components.push_back({{"type", "CircleCollider"}, {"fields", {{"radius", 0.3}, {"offset", {0, 0.3}}}}});
    for (json c : {json{{"type", "Sprite"}}, json{{"type", "Animator"}, {"fields", {{"controller", "zop"}}}},
                   json{{"type", "AudioSource"}}, json{{"type", "Player"}, {"fields", player}}})
      components.push_back(c);
    return {{"id", "hero"}, {"name", "Hero"}, {"tag", "Player"}, {"layer", "Player"}, {"position", {0, 0}},
            {"components", components}};
  }
  /// Writes and starts the stage `name` with the hero, the counters and `extra`.
  void stage(const std::vector<json>& extra, const json& heroFields = json::object(), int extraColliders = 0,
             const std::string& name = "Stage") {
    json entities = {
        {{"id", "cam"}, {"name", "Main Camera"}, {"tag", "MainCamera"}, {"position", {0, 3, -10}},
         {"components", {{{"type", "Camera"}}}}},
        {{"name", "Ground"}, {"layer", "Ground"}, {"position", {0, -0.5}},
         {"components", {{{"type", "BoxCollider"}, {"fields", {{"size", {400, 1}}}}}}}},
        heroEntity(heroFields, extraColliders),
        {{"id", "hp"}, {"name", "Hp"},
         {"components", {{{"type", "Rect"}, {"fields", {{"size", {500, 60}}}}},
                         {{"type", "LifeScript"}, {"fields", {{"Player", {{"entity", "hero"}}}, {"Coin", {{"entity", "coin"}}}}}}}}},
        {{"id", "coin"}, {"name", "CoinCounter"},
         {"components", {{{"type", "Text"}}, {{"type", "AudioSource"}}, {{"type", "CoinScript"}}}}},
        {{"id", "score"}, {"name", "Score"}, {"components", {{{"type", "Text"}}, {{"type", "ScoreScript"}}}}}};
    for (auto& e : extra) entities.push_back(e);
    scene(name, entities.dump());
    start(name);
  }
  /// A trigger box on `layer` with `components` after its collider.
  static json trigger(const std::string& name, Vec2 pos, Vec2 size, const std::string& layer, json components) {
    json list = {{{"type", "BoxCollider"}, {"fields", {{"size", {size.x, size.y}}, {"isTrigger", true}}}}};
    for (auto& c : components) list.push_back(c);
    return {{"name", name}, {"layer", layer}, {"position", {pos.x, pos.y}}, {"components", list}};
  }

  Entity& heroEntity() { return *world().findAny("Hero"); }
  Player& hero() { return component<Player>("Hero"); }
  void place(Vec2 p) { heroEntity().transform().setPosition(Vec3(p, 0)); }
  Entity* cameraEntity() { return world().find("Main Camera"); }
  void moveCamera(float x, float y) { cameraEntity()->transform().setPosition({x, y, -10}); }
  float bar() { return component<UiRect>("Hp").size.x; }
  void setBar(float w) { component<UiRect>("Hp").size.x = w; }
  Input& input() { return host->input(); }
  int count(const std::string& name) {
    int n = 0;
    world().forEach([&](Entity& e) { n += e.name() == name && !e.destroyed(); });
    return n;
  }
  bool gone(const std::string& name) { return count(name) == 0; }
  int oneShots(const std::string& clip) {
    int n = 0;
    for (auto& r : host->records().of("audio")) n += r["event"] == "oneshot" && r["clip"] == clip;
    return n;
  }
  /// Frames until one more physics step has run.
  void step() {
    double t = world().time().fixedTime();
    while (world().time().fixedTime() == t) frames(1);
  }
};

}  // namespace zop::test
