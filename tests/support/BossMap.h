#pragma once
// A one-object Tiled map for boss template tests: the boss placed as a designer places it, its
// bar, score and life wired by Ref properties ("bar", "score", "hp") and its life by an int.
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace zop::test {

inline void writeBossMap(const std::filesystem::path& assets, const char* templ, const char* script, Vec2 at,
                         int life, int width) {
  using nlohmann::json;
  auto ref = [&](const char* field, const char* id) {
    return json{{"name", std::string(script) + "." + field}, {"type", "class"}, {"propertytype", "Ref"},
                {"value", {{"entity", id}}}};
  };
  json props = {ref("EneUI", "bar"), ref("Score", "score"), ref("lifeScript", "hp"),
                {{"name", std::string(script) + ".life"}, {"type", "int"}, {"value", life}}};
  json object = {{"id", 1}, {"name", templ}, {"class", templ}, {"x", at.x * 16}, {"y", (15 - at.y) * 16},
                 {"width", 0}, {"height", 0}, {"rotation", 0}, {"visible", true}, {"point", true},
                 {"properties", props}};
  json map = {{"type", "map"}, {"version", "1.10"}, {"orientation", "orthogonal"}, {"renderorder", "right-down"},
              {"infinite", false}, {"width", width}, {"height", 15}, {"tilewidth", 16}, {"tileheight", 16},
              {"tilesets", json::array()},
              {"layers", {{{"type", "objectgroup"}, {"name", "Objects"}, {"objects", {object}}}}}};
  std::filesystem::create_directories(assets / "maps");
  std::ofstream(assets / "maps" / "Bosses.tmj") << map.dump();
}

}  // namespace zop::test
