/*
 * Turns names into files under the ordered roots, and those files into scenes and templates.
 * Scenes are read afresh on each call and change nothing in the store. Templates are cached twice:
 * templateData keeps the data as written, and blueprint expands that, counts its ids and compiles
 * it. Unusable input throws LoadError, which templateRef turns into a log line and an empty
 * reference.
 */
#include "engine/core/AssetStore.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/FieldTraits.h"
#include "engine/core/LoadError.h"
#include "engine/core/Log.h"

namespace zop {

namespace fs = std::filesystem;

namespace {
// Names become file names: keep them to one plain path component.
bool safeName(std::string_view n) {
  // Separators would lead into other folders, a colon can name a drive on Windows, and a zero byte
  // would cut the path short in system calls.
  if (n.empty() || n == "." || n == "..") return false;
  for (char c : n)
    if (c == '/' || c == '\\' || c == ':' || c == '\0') return false;
  return true;
}
}  // namespace

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) throw LoadError(p.string() + ": cannot be read");
  std::ostringstream s;
  s << in.rdbuf();
  // Catches a read that breaks off midway. An empty file sets the fail state on `s` only, so it
  // comes back as an empty string.
  if (in.bad()) throw LoadError(p.string() + ": cannot be read");
  return s.str();
}

nlohmann::json parseJson(const std::string& text, const std::string& where) {
  // Our files nest a few levels; a file nested deeper than this is broken, and stopping early
  // keeps every recursive reader of it off the end of the stack.
  constexpr int kMaxDepth = 64;
  bool tooDeep = false;
  // Returning false only drops the value from the result, so the flag is what turns excess depth
  // into an error once the parse ends.
  const nlohmann::json::parser_callback_t limit = [&](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
    if (depth > kMaxDepth) tooDeep = true;
    return !tooDeep;
  };
  try {
    nlohmann::json doc = nlohmann::json::parse(text, limit);
    if (tooDeep) throw LoadError(where + ": nested more than " + std::to_string(kMaxDepth) + " levels deep");
    return doc;
  } catch (const nlohmann::json::exception& e) {  // syntax errors and numbers out of range alike
    // Depth is reported ahead of a syntax error met later in the same text.
    if (tooDeep) throw LoadError(where + ": nested more than " + std::to_string(kMaxDepth) + " levels deep");
    throw LoadError(where + ": not valid JSON (" + e.what() + ")");
  }
}

AssetStore::AssetStore(std::vector<fs::path> roots) : roots_(std::move(roots)) {}

std::optional<fs::path> AssetStore::find(const std::string& relative) const {
  fs::path rel(relative);
  // Refuses two dots anywhere, so even a name like a..b.json is not found.
  if (rel.is_absolute() || relative.find("..") != std::string::npos) return std::nullopt;
  for (auto& r : roots_) {
    // With an error code, a root that cannot be read counts as not having the file, and the search
    // goes on to the next one.
    std::error_code ec;
    fs::path p = r / rel;
    if (fs::is_regular_file(p, ec)) return p;
  }
  return std::nullopt;
}

bool AssetStore::hasScene(std::string_view name) const {
  return safeName(name) && find("scenes/" + std::string(name) + ".json").has_value();
}

std::vector<std::string> AssetStore::sceneNames() const {
  // The set lists a scene held by several roots once, and sorts the names. A root without a scenes
  // folder adds nothing.
  std::set<std::string> names;
  for (auto& r : roots_) {
    std::error_code ec;
    for (auto& entry : fs::directory_iterator(r / "scenes", ec))
      if (entry.path().extension() == ".json") names.insert(entry.path().stem().string());
  }
  return {names.begin(), names.end()};
}

SceneFile AssetStore::readScene(std::string_view name) const {
  if (!safeName(name)) throw LoadError("scene '" + std::string(name) + "': not a scene name");
  auto path = find("scenes/" + std::string(name) + ".json");
  if (!path) throw LoadError("scene '" + std::string(name) + "': no such scene");
  return parseScene(name, path->string(), readFile(*path));
}

SceneFile AssetStore::parseScene(std::string_view name, const std::string& source, const std::string& text) const {
  SceneFile scene;
  scene.name = std::string(name);
  scene.source = source;
  nlohmann::json doc = parseJson(text, scene.source);
  if (!doc.is_object()) throw LoadError(scene.source + ": a scene must be a JSON object");
  // An unknown key is an error, so a misspelled one cannot pass unnoticed. A "name" key is
  // accepted but not used: the scene takes the name passed in. mapOrigin is read only when there
  // is a map.
  for (auto& [k, v] : doc.items())
    if (k != "name" && k != "entities" && k != "map" && k != "mapOrigin")
      throw LoadError(scene.source + ": unknown key '" + k + "'");
  if (doc.contains("entities")) {
    if (!doc["entities"].is_array()) throw LoadError(scene.source + ": entities must be a list");
    for (auto& e : doc["entities"]) scene.entities.push_back(parseEntity(e, scene.source));
  }
  if (doc.contains("map")) {
    if (!doc["map"].is_string()) throw LoadError(scene.source + ": map must name a file under maps/");
    std::string mapName = doc["map"].get<std::string>();
    auto mapPath = find("maps/" + mapName);
    if (!mapPath) throw LoadError(scene.source + ": map '" + mapName + "' not found under maps/");
    Vec2 origin;
    if (doc.contains("mapOrigin")) {
      try {
        origin = vec2FromJson(doc["mapOrigin"]);
      } catch (const LoadError& e) {
        throw LoadError(scene.source + ": mapOrigin: " + e.what());
      }
    }
    TiledMap map = parseTiledMap(parseJson(readFile(*mapPath), mapPath->string()), mapPath->string());
    // Map entities follow the scene's own in the list.
    for (auto& e : mapEntities(map, origin, mapPath->string())) scene.entities.push_back(std::move(e));
  }
  return scene;
}

// The reference stays valid while more templates load, since the map's elements do not move on a
// rehash and none is erased. blueprint and the expansion both hold one across further calls.
const EntityData& AssetStore::templateData(std::string_view name) {
  auto it = templates_.find(name);
  if (it != templates_.end()) return it->second;
  if (!safeName(name)) throw LoadError("template '" + std::string(name) + "': not a template name");
  auto path = find("templates/" + std::string(name) + ".json");
  if (!path) throw LoadError("template '" + std::string(name) + "' not found under templates/");
  EntityData data = parseEntity(parseJson(readFile(*path), path->string()), path->string());
  return templates_.emplace(std::string(name), std::move(data)).first->second;
}

std::shared_ptr<const Blueprint> AssetStore::blueprint(std::string_view name) {
  auto it = blueprints_.find(name);
  if (it != blueprints_.end()) return it->second;
  std::string key(name);
  // A template whose fields name itself (an enemy that spawns its kind) is compiled once:
  // the inner reference waits for the outer compile to finish.
  if (std::find(compiling_.begin(), compiling_.end(), key) != compiling_.end())
    throw LoadError("template '" + key + "' refers to itself while being read; use a spawn by name");
  compiling_.push_back(key);
  // Takes the name off again on a throw too, so a failed template can be tried again.
  struct Pop { std::vector<std::string>& v; ~Pop() { v.pop_back(); } } pop{compiling_};
  const EntityData& raw = templateData(name);
  std::string where = "template " + key;
  EntityData expanded = expandTemplates(raw, *this, where);
  // Ids are counted after expansion, when nested templates have received their instance ids.
  std::unordered_map<std::string, int> ids;
  collectIds(expanded, ids);
  auto bp = std::make_shared<const Blueprint>(compileBlueprint(expanded, ids, this, where));
  blueprints_.emplace(key, bp);
  return bp;
}

TemplateRef AssetStore::templateRef(std::string_view name) {
  try {
    return TemplateRef{std::string(name), blueprint(name)};
  } catch (const LoadError& e) {
    log(e.what());
    return {};
  }
}

}  // namespace zop
