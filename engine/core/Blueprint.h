#pragma once
// A checked, compiled entity tree: what a template or a scene entity becomes once every type,
// field and reference in it is known to be good. Spawning copies it without reading JSON again.
#include <string>
#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/core/EntityData.h"
#include "engine/core/Math.h"

namespace zop {

class World;
class Entity;
class Transform;
class AssetStore;

struct Blueprint {
  std::string id;
  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  bool active = true;
  bool keepAcrossLoads = false;
  Vec3 position;
  float rotation = 0;
  Vec2 scale{1, 1};
  struct Part {
    const ComponentType* type = nullptr;
    std::vector<Applier> fields;
    std::vector<std::string> fieldNames;  ///< beside `fields`, for error lines
  };
  std::vector<Part> components;
  std::vector<Blueprint> children;
  /// Whether any field in the tree refers to an entity by id (only then do copies need ids).
  bool usesIds = false;
};

/// The most entities one load (a scene with its map, or one template) may make. A full course
/// spawns its 12,000 blocks one by one after the load; no stage comes near this.
inline constexpr size_t kMaxEntitiesPerLoad = 100'000;

/// The entities made so far by one load, across its expansions; `file` names it in the error.
struct LoadCount {
  std::string file;
  size_t entities = 0;
};

/// Lays the data over its template (and that template's own), giving one self-contained tree.
/// Ids inside a template are prefixed with the instance's id so copies never collide.
/// Throws LoadError naming `where` when the tree would pass kMaxEntitiesPerLoad.
EntityData expandTemplates(const EntityData& data, AssetStore& assets, const std::string& where);
/// The same, counting into `count`, shared by every entity of one load.
EntityData expandTemplates(const EntityData& data, AssetStore& assets, const std::string& where, LoadCount& count);

/// Collects every id of an expanded tree (ids, or names where no id is given) with its count.
void collectIds(const EntityData& data, std::unordered_map<std::string, int>& ids);

/// Compiles an expanded tree; `ids` are the entity ids references may name.
/// Throws LoadError naming `where`, the entity and the field.
Blueprint compileBlueprint(const EntityData& data, const std::unordered_map<std::string, int>& ids,
                           AssetStore* assets, const std::string& where);

/// Builds entities from blueprints in steps, so a whole scene's references resolve together.
class Builder {
 public:
  /// `trackIds`: record every entity's id for references (a scene always; a copy only when its
  /// blueprint uses ids).
  Builder(World& world, bool trackIds = true, const IdScope* outer = nullptr)
      : world_(world), scope_(outer), trackIds_(trackIds) {}
  /// Makes the tree (no hooks yet); returns its root.
  Entity& build(const Blueprint& bp, Transform* parent, const std::string_view* name = nullptr);
  /// Sets every field; throws LoadError when a reference cannot be met.
  void apply();
  /// Runs activation for every root built; they start before their first update.
  void activate();
  /// Removes everything built (after a failed apply).
  void abort();
  const std::vector<Entity*>& roots() const { return roots_; }
  /// Forgets what was built (keeping its buffers) so the builder can be used again.
  void reset(bool trackIds) {
    roots_.clear();
    pending_.clear();
    trackIds_ = trackIds;
  }

 private:
  Entity& buildNode(const Blueprint& bp, Transform* parent, const std::string_view* name);
  World& world_;
  IdScope scope_;
  bool trackIds_;
  std::vector<Entity*> roots_;
  struct Pending {
    Component* component;
    const Blueprint::Part* part;
    const Blueprint* node;
  };
  std::vector<Pending> pending_;
};

/// Spawns one copy of a blueprint at a world position; nullptr (and a log line) on failure.
Entity* instantiate(World& world, const Blueprint& bp, Vec3 position, float rotation, Transform* parent,
                    const std::string_view* name = nullptr);

}  // namespace zop
