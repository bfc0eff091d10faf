#pragma once
// A bare endless scene: a camera the test moves by hand, a manager, and ground segment templates
// made of plain pieces (and enemies) that the test writes itself.
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "game/endless/EndlessGround.h"
#include "game/endless/EndlessManagerScript.h"
#include "tests/support/GameFixture.h"

namespace zop::test {

class EndlessStage : public GameFixture {
 protected:
  using json = nlohmann::json;

  EndlessStage() { std::filesystem::create_directories(temp.path() / "assets" / "templates"); }

  struct Segment {
    std::string name;
    int pieces = 4;
    float spacing = 5;  ///< between pieces along the run
    float lower = -3, upper = 3, stepDown = -1, stepUp = 1;
    std::vector<int> enemyLevels = {};  ///< one enemy per entry, on the pieces in turn
    int enemies = -1;              ///< enemies to make (default: one per level)
    bool vertical = false;
  };
  /// Writes templates/<name>.json: an EndlessGround over `pieces` plain pieces.
  void segment(const Segment& s) {
    json kids = json::array(), ground = json::array(), foes = json::array();
    for (int i = 0; i < s.pieces; ++i) {
      const float at = s.spacing * static_cast<float>(i);
      kids.push_back({{"id", "p" + std::to_string(i)}, {"name", "Piece"},
                      {"position", s.vertical ? json{0, at} : json{at, 0}}});
      ground.push_back({{"entity", "p" + std::to_string(i)}});
    }
    const int enemies = s.enemies < 0 ? static_cast<int>(s.enemyLevels.size()) : s.enemies;
    for (int i = 0; i < enemies; ++i) {
      std::string id = "e" + std::to_string(i);
      kids[static_cast<size_t>(i % s.pieces)]["children"].push_back({{"id", id}, {"name", "Foe" + std::to_string(i)}});
      foes.push_back({{"entity", id}});
    }
    json fields = {{"縦向き", s.vertical}, {"生成下限", s.lower},   {"生成上限", s.upper},
                   {"最大変位上", s.stepUp}, {"最大変位下", s.stepDown}, {"地面", ground},
                   {"敵", foes},           {"敵LEVEL", s.enemyLevels}};
    json t = {{"name", s.name}, {"components", {{{"type", "EndlessGround"}, {"fields", fields}}}}, {"children", kids}};
    std::ofstream(temp.path() / "assets" / "templates" / (s.name + ".json")) << t.dump();
  }
  /// Writes and starts "Run": the camera at `cam` and a manager with `fields`, text read-outs
  /// included. `vertical` puts the camera at the start of a vertical run instead.
  void run(const json& fields, bool vertical = false) {
    json m = {{"mainCamera", {{"entity", "cam"}}}, {"縦向き", vertical},
              {"Score", {{"entity", "score"}}},   {"ResultScore", {{"entity", "result"}}},
              {"HiScore", {{"entity", "hi"}}},    {"LEVEL", {{"entity", "level"}}},
              {"debug", {{"entity", "dbg"}}}};
    m.merge_patch(fields);
    json cam = vertical ? json{0, EndlessManagerScript::kOffsetY, -10} : json{EndlessManagerScript::kOffsetX, 4, -10};
    json entities = {{{"id", "cam"}, {"name", "Main Camera"}, {"tag", "MainCamera"}, {"position", cam}}};
    for (const char* t : {"score", "result", "hi", "level", "dbg"})
      entities.push_back({{"id", t}, {"name", t}, {"components", {{{"type", "Text"}}}}});
    entities.push_back({{"name", "Manager"}, {"components", {{{"type", "EndlessManagerScript"}, {"fields", m}}}}});
    scene("Run", entities.dump());
    start("Run");
  }
  EndlessManagerScript& manager() { return component<EndlessManagerScript>("Manager"); }
  /// Puts the camera where the run is `offset` units along and steps a frame.
  void cameraAt(float offset, bool vertical = false) {
    Entity& cam = *world().findAny("Main Camera");
    Vec3 p = cam.transform().position();
    if (vertical) p.y = EndlessManagerScript::kOffsetY + offset;
    else p.x = EndlessManagerScript::kOffsetX + offset;
    cam.transform().setPosition(p);
    frames(1);
  }
  /// Every live segment, in creation order.
  std::vector<Entity*> segments() {
    std::vector<Entity*> out;
    world().forEach([&](Entity& e) {
      if (!e.destroyed() && e.get<EndlessGround>()) out.push_back(&e);
    });
    return out;
  }
};

}  // namespace zop::test
