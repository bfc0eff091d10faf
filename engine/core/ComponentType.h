#pragma once
// What the runtime knows of a component class: its name, how to make one, its reflected fields
// and its calls by name, and which hooks it overrides.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Arg.h"
#include "engine/core/StringHash.h"

namespace zop {

class Component;
class Entity;
class AssetStore;

namespace hook {
enum : uint32_t {
  Start = 1u << 0, Update = 1u << 1, PhysicsStep = 1u << 2, Activated = 1u << 3,
  Contact = 1u << 4, Trigger = 1u << 5, BeforeDraw = 1u << 6, LeftView = 1u << 7, Pointer = 1u << 8,
};
}

/// Looks up entities by scene or template id while field values are applied.
class IdScope {
 public:
  explicit IdScope(const IdScope* parent = nullptr) : parent_(parent) {}
  void add(const std::string& id, Entity* e) { if (!id.empty()) ids_.emplace(id, e); }
  Entity* find(const std::string& id) const {
    auto it = ids_.find(id);
    if (it != ids_.end()) return it->second;
    return parent_ ? parent_->find(id) : nullptr;
  }
  bool empty() const { return ids_.empty(); }

 private:
  std::unordered_map<std::string, Entity*> ids_;
  const IdScope* parent_;
};

/// What a field's reader may consult: the ids known where the value is written, templates, layers.
struct FieldContext {
  std::function<bool(const std::string&)> hasId;
  AssetStore* assets = nullptr;
};

/// Sets one field on a component once entities exist; throws LoadError when a reference fails.
using Applier = std::function<void(Component&, const IdScope&)>;

struct FieldInfo {
  std::string name;
  std::string typeName;
  /// Reads a JSON value into an applier; throws LoadError with the reason when it does not fit.
  std::function<Applier(const nlohmann::json&, FieldContext&)> compile;
  std::function<nlohmann::json(const Component&)> get;
};

struct CallInfo {
  std::string name;
  ArgKind param = ArgKind::None;
  std::function<void(Component&, const Arg&)> invoke;
};

struct ComponentType {
  std::string name;
  /// Dense number given at registration (0, 1, 2, ...), for tables indexed by type.
  uint32_t index = 0;
  uint32_t hooks = 0;
  std::function<std::unique_ptr<Component>()> make;
  std::vector<FieldInfo> fields;
  std::unordered_map<std::string, CallInfo, StringHash, std::equal_to<>> calls;
  /// Types this one derives from, for lookups by a base name.
  std::vector<const ComponentType*> bases;
  /// Refuses values that are each fine but wrong together; throws LoadError with the reason.
  /// Runs once a loaded component has all its fields, whichever file or map set them.
  std::function<void(const Component&)> check;

  const FieldInfo* field(std::string_view n) const {
    for (auto& f : fields) if (f.name == n) return &f;
    return nullptr;
  }
  const CallInfo* call(std::string_view n) const {
    auto it = calls.find(n);
    return it == calls.end() ? nullptr : &it->second;
  }
  bool is(const ComponentType& other) const {
    if (this == &other) return true;
    for (auto* b : bases) if (b->is(other)) return true;
    return false;
  }
};

}  // namespace zop
