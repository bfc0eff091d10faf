#pragma once
// Entities as written in scene and template files, before they are checked and compiled.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace zop {

struct ComponentData {
  std::string type;
  nlohmann::json fields = nlohmann::json::object();
};

struct EntityData {
  std::string id;            ///< how references in the same file name it ("" : its name)
  std::string templateName;  ///< the template it copies, if any
  std::optional<std::string> name, tag;
  std::optional<nlohmann::json> layer;  ///< a layer name or number
  std::optional<bool> active;
  std::optional<Vec3> position;
  std::optional<float> rotation;
  std::optional<Vec2> scale;
  bool keepAcrossLoads = false;
  std::vector<ComponentData> components;
  std::vector<EntityData> children;
  /// "Component.field" or "Child/Component.field" -> value, laid over the template.
  nlohmann::json overrides = nlohmann::json::object();
};

/// Reads one entity; throws LoadError naming `where` (file) and the entity.
EntityData parseEntity(const nlohmann::json& j, const std::string& where);

/// The name a reference or an error uses for this entity.
std::string displayName(const EntityData& e);

}  // namespace zop
