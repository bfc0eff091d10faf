#pragma once
// Finds the game's data files (scenes, templates, maps) under one or more roots, earlier roots
// first, and keeps compiled templates.
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Blueprint.h"
#include "engine/core/EntityData.h"
#include "engine/core/Refs.h"
#include "engine/core/StringHash.h"
#include "engine/core/TiledMap.h"

namespace zop {

/// A scene file as read from disk, with its map (if any) already turned into entities.
struct SceneFile {
  std::string name;
  std::string source;
  std::vector<EntityData> entities;
};

class AssetStore {
 public:
  explicit AssetStore(std::vector<std::filesystem::path> roots);

  /// The first root holding `relative`, joined to it.
  std::optional<std::filesystem::path> find(const std::string& relative) const;
  bool hasScene(std::string_view name) const;
  /// Every scene name found under the roots.
  std::vector<std::string> sceneNames() const;
  /// Reads and parses a scene and its map. Touches no engine state, so it may run on a worker.
  /// Throws LoadError naming the file.
  SceneFile readScene(std::string_view name) const;
  /// As readScene, from text already read (`source` names it in errors).
  SceneFile parseScene(std::string_view name, const std::string& source, const std::string& text) const;

  /// A template's data as written (not expanded); throws LoadError when missing or malformed.
  const EntityData& templateData(std::string_view name);
  /// A template compiled for spawning; throws LoadError when it cannot be used.
  std::shared_ptr<const Blueprint> blueprint(std::string_view name);
  /// As blueprint, but logs and returns an empty reference on failure.
  TemplateRef templateRef(std::string_view name);

  const std::vector<std::filesystem::path>& roots() const { return roots_; }

 private:
  std::vector<std::filesystem::path> roots_;
  std::unordered_map<std::string, EntityData, StringHash, std::equal_to<>> templates_;
  std::unordered_map<std::string, std::shared_ptr<const Blueprint>, StringHash, std::equal_to<>> blueprints_;
  std::vector<std::string> compiling_;
};

/// Reads a whole file; throws LoadError naming it when it cannot.
std::string readFile(const std::filesystem::path& p);
/// Parses JSON text; throws LoadError naming `where` with the parser's position.
nlohmann::json parseJson(const std::string& text, const std::string& where);

}  // namespace zop
