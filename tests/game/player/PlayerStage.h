#pragma once
// A flat stage for the hero: ground whose top is y = 0, the stage camera, and the hero standing
// at the origin with a body, collider, sprite, animator and sound source. Tests patch the
// hero's fields and add entities (zones, enemies, floors) of their own.
#include <nlohmann/json.hpp>

#include "engine/core/Layers.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "game/player/Player.h"
#include "tests/support/GameFixture.h"

namespace zop::test {

class PlayerStage : public GameFixture {
 protected:
  using json = nlohmann::json;

  /// Writes and starts the stage `name`. `fields` patch the hero's Player; `extra` entities join it.
  // A list, not a json: a braced json of one object would read as that object.
  void stage(const json& fields = json::object(), const std::vector<json>& extra = {},
             const std::string& name = "Stage") {
    json player = {{"groundLayer", {"Ground"}}, {"mainCamera", {{"entity", "cam"}}}};
    if (fields.is_object()) player.merge_patch(fields);
    json entities = {
        {{"id", "cam"}, {"name", "Main Camera"}, {"tag", "MainCamera"}, {"position", {0, 3, -10}},
         {"components", {{{"type", "Camera"}}}}},
        {{"name", "Ground"}, {"layer", "Ground"}, {"position", {0, -0.5}},
         {"components", {{{"type", "BoxCollider"}, {"fields", {{"size", {400, 1}}}}}}}},
        {{"id", "hero"}, {"name", "Hero"}, {"tag", "Player"}, {"layer", "Player"}, {"position", {0, 0}},
         {"components",
          {{{"type", "Rigidbody"}, {"fields", {{"gravityScale", 2.5}, {"fixedRotation", true}}}},
           {{"type", "BoxCollider"}, {"fields", {{"size", {0.8, 1}}, {"offset", {0, 0.5}}, {"friction", 0}}}},
           {{"type", "Sprite"}},
           {{"type", "Animator"}, {"fields", {{"controller", "zop"}}}},
           {{"type", "AudioSource"}},
           {{"type", "Player"}, {"fields", player}}}}}};
    for (auto& e : extra) entities.push_back(e);
    scene(name, entities.dump());
    start(name);
  }
  /// A stage, past the first 0.2 s in which input is ignored.
  void ready(const json& fields = json::object(), const std::vector<json>& extra = {},
             const std::string& name = "Stage") {
    stage(fields, extra, name);
    seconds(0.3);
  }
  /// A box of `size` at `pos`: a trigger zone or a solid, with a tag and a layer.
  static json box(const std::string& name, const std::string& tag, const std::string& layer, Vec2 pos, Vec2 size,
                  bool trigger) {
    return {{"name", name}, {"tag", tag}, {"layer", layer}, {"position", {pos.x, pos.y}},
            {"components", {{{"type", "BoxCollider"}, {"fields", {{"size", {size.x, size.y}}, {"isTrigger", trigger}}}}}}};
  }

  Entity& heroEntity() { return *world().findAny("Hero"); }
  Player& hero() { return component<Player>("Hero"); }
  Rigidbody& body() { return component<Rigidbody>("Hero"); }
  Animator& anim() { return component<Animator>("Hero"); }
  Vec3 pos() { return heroEntity().transform().position(); }
  void place(Vec2 p) { heroEntity().transform().setPosition(Vec3(p, 0)); }
  Input& input() { return host->input(); }
  std::string layer() { return layerName(heroEntity().layer()); }
  float alpha() { return component<Sprite>("Hero").color.a; }

  /// Presses a button for one frame and lets it go.
  void tap(const std::string& button) {
    input().setButton(button, true);
    frames(1);
    input().setButton(button, false);
  }
  /// One frame with the button held down from now on (until released).
  void hold(const std::string& button) { input().setButton(button, true); }
  void release(const std::string& button) { input().setButton(button, false); }

  /// Frames until one more physics step has run.
  void step() {
    double t = world().time().fixedTime();
    while (world().time().fixedTime() == t) frames(1);
  }
  /// Frames until the hero stands still on the ground again.
  void land() {
    for (int i = 0; i < 240 && !(hero().isGrounded && std::abs(body().velocity().y) < 0.01f); ++i) frames(1);
  }
};

}  // namespace zop::test
