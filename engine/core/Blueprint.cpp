/*
 * Turns entity data into live entities in stages. Expansion flattens templates into one plain
 * tree, renaming ids and laying instance values and overrides on top; collectIds counts the ids of
 * such a tree, and compileBlueprint checks references against those counts while turning each JSON
 * field into an applier. Builder makes the entities first and sets their fields afterwards, so a
 * field can refer to an entity made later; activation comes last. instantiate runs these steps for
 * a single copy and discards it when a field fails.
 */
#include "engine/core/Blueprint.h"

#include "engine/core/AssetStore.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Entity.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Layers.h"
#include "engine/core/LoadError.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace zop {

namespace {

// The name stands in for a missing id. With neither, the result is empty, and renameTree and
// collectIds skip the entity.
std::string idOf(const EntityData& e) { return !e.id.empty() ? e.id : e.name.value_or(""); }

// Rewrites {"entity": id} references inside a template's field values to the instance's ids.
void renameRefs(nlohmann::json& j, const std::function<std::string(const std::string&)>& rename) {
  if (j.is_object()) {
    if (j.contains("entity") && j["entity"].is_string() && !j["entity"].get<std::string>().empty())
      j["entity"] = rename(j["entity"].get<std::string>());
    for (auto& [k, v] : j.items()) if (k != "entity") renameRefs(v, rename);
  } else if (j.is_array()) {
    for (auto& v : j) renameRefs(v, rename);
  }
}

void renameTree(EntityData& e, const std::function<std::string(const std::string&)>& rename) {
  std::string own = idOf(e);
  // Stores an explicit id even where the name was serving as one, so a later change of name cannot
  // break references.
  if (!own.empty()) e.id = rename(own);
  for (auto& c : e.components) renameRefs(c.fields, rename);
  for (auto& c : e.children) renameTree(c, rename);
}

// Follows child names separated by slashes; the first child with a matching display name wins. An
// empty path gives `e` itself.
EntityData* findChild(EntityData& e, const std::string& path) {
  EntityData* at = &e;
  size_t start = 0;
  while (start < path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    EntityData* next = nullptr;
    for (auto& c : at->children)
      if (displayName(c) == part) { next = &c; break; }
    if (!next) return nullptr;
    at = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return at;
}

void mergeComponent(EntityData& e, const ComponentData& c) {
  for (auto& have : e.components)
    if (have.type == c.type) {
      // Each field's value is replaced whole: a nested object is not merged key by key.
      for (auto& [k, v] : c.fields.items()) have.fields[k] = v;
      return;
    }
  e.components.push_back(c);
}

EntityData expand(const EntityData& data, AssetStore& assets, const std::string& where, int depth, LoadCount& count) {
  // Child levels and template layers both add to the depth, so a deep plain tree meets this limit
  // too; 16 passes and 17 throws.
  if (depth > 16) throw LoadError(where + ": templates nest too deep (a template that uses itself?)");
  // Counted before the node is made, so a fan-out stops while it is still small.
  if (++count.entities > kMaxEntitiesPerLoad)
    throw LoadError(count.file + ": makes more than " + std::to_string(kMaxEntitiesPerLoad) +
                    " entities (templates whose children fan out?)");
  EntityData out;
  if (data.templateName.empty()) {
    out = data;
    out.children.clear();
  } else {
    const EntityData* found = nullptr;
    try {
      found = &assets.templateData(data.templateName);
    } catch (const LoadError& e) {
      throw LoadError(where + ": entity '" + displayName(data) + "': " + e.what());
    }
    const EntityData& raw = *found;
    out = expand(raw, assets, "template " + data.templateName, depth + 1, count);
    // For a template with one child, the count goes 1 for this node, 2 for the template's root, 3
    // for the child, then back to 2, the entities really made.
    --count.entities;  // the template's root is this node, counted above
    std::string instId = idOf(data);
    // Two unnamed copies of one template share this id. That is allowed until a reference names
    // it, when compileBlueprint throws.
    if (instId.empty()) instId = "#" + data.templateName;
    std::string baseRoot = idOf(out);
    // With instance "north" of a template whose root is "gate", "gate" becomes "north" and "lamp"
    // becomes "north/lamp". Every non-empty reference in the template is renamed alike, so one
    // cannot name an entity outside it.
    renameTree(out, [&](const std::string& id) { return id == baseRoot ? instId : instId + "/" + id; });
    out.id = instId;
    out.templateName.clear();
    if (data.name) out.name = data.name;
    else if (!out.name) out.name = data.templateName;
    if (data.tag) out.tag = data.tag;
    if (data.layer) out.layer = data.layer;
    if (data.active) out.active = data.active;
    if (data.position) out.position = data.position;
    if (data.rotation) out.rotation = data.rotation;
    if (data.scale) out.scale = data.scale;
    // An instance can turn this on but cannot turn off what its template set.
    out.keepAcrossLoads = out.keepAcrossLoads || data.keepAcrossLoads;
    for (auto& c : data.components) mergeComponent(out, c);
  }
  // Added after renameTree, so children written on the instance keep their ids and references
  // unprefixed.
  for (auto& c : data.children) out.children.push_back(expand(c, assets, where, depth + 1, count));
  for (auto& [key, value] : data.overrides.items()) {
    size_t dot = key.rfind('.');
    // Searching back from the dot splits "Arm/Lamp/Light.color" into the path "Arm/Lamp", the
    // component "Light" and the field "color".
    size_t slash = key.rfind('/', dot);
    if (dot == std::string::npos || dot == 0 || dot + 1 == key.size())
      throw LoadError(where + ": entity '" + displayName(data) + "': override '" + key + "' is not Component.field");
    EntityData* target = &out;
    std::string rest = key;
    if (slash != std::string::npos) {
      target = findChild(out, key.substr(0, slash));
      if (!target)
        throw LoadError(where + ": entity '" + displayName(data) + "': override '" + key + "' names no child");
      rest = key.substr(slash + 1);
    }
    size_t d = rest.rfind('.');
    ComponentData c{rest.substr(0, d), nlohmann::json::object()};
    c.fields[rest.substr(d + 1)] = value;
    bool has = false;
    for (auto& x : target->components) has |= (x.type == c.type);
    // Without this check mergeComponent would quietly add a new component for a mistyped name.
    if (!has)
      throw LoadError(where + ": entity '" + displayName(data) + "': override '" + key + "' names a component it lacks");
    mergeComponent(*target, c);
  }
  out.overrides = nlohmann::json::object();
  return out;
}

}  // namespace

EntityData expandTemplates(const EntityData& data, AssetStore& assets, const std::string& where) {
  LoadCount count{where};
  return expandTemplates(data, assets, where, count);
}

EntityData expandTemplates(const EntityData& data, AssetStore& assets, const std::string& where, LoadCount& count) {
  return expand(data, assets, where, 0, count);
}

void collectIds(const EntityData& e, std::unordered_map<std::string, int>& ids) {
  std::string id = idOf(e);
  if (!id.empty()) ++ids[id];
  for (auto& c : e.children) collectIds(c, ids);
}

Blueprint compileBlueprint(const EntityData& e, const std::unordered_map<std::string, int>& ids, AssetStore* assets,
                           const std::string& where) {
  Blueprint bp;
  bp.id = idOf(e);
  bp.name = e.name.value_or(e.id.empty() ? "Entity" : e.id);
  const std::string label = where + ": entity '" + bp.name + "'";
  try {
    if (e.tag) bp.tag = *e.tag;
    if (e.layer) bp.layer = layerFromJson(*e.layer);
  } catch (const LoadError& err) {
    throw LoadError(label + ": " + err.what());
  }
  bp.active = e.active.value_or(true);
  bp.keepAcrossLoads = e.keepAcrossLoads;
  bp.position = e.position.value_or(Vec3{});
  bp.rotation = e.rotation.value_or(0);
  bp.scale = e.scale.value_or(Vec2{1, 1});

  FieldContext ctx;
  ctx.assets = assets;
  // Asking about an id marks the blueprint as using ids, whether or not it is found. The throw for
  // a duplicate is caught around compile below, which adds the component and field to the message.
  ctx.hasId = [&ids, &bp](const std::string& id) {
    bp.usesIds = true;
    auto it = ids.find(id);
    if (it == ids.end()) return false;
    if (it->second > 1) throw LoadError("'" + id + "' names more than one entity; give them ids");
    return true;
  };
  for (auto& c : e.components) {
    const ComponentType* type = ComponentRegistry::instance().find(c.type);
    if (!type) throw LoadError(label + ": no component type '" + c.type + "'");
    Blueprint::Part part{type, {}, {}};
    for (auto& [fname, value] : c.fields.items()) {
      const FieldInfo* f = type->field(fname);
      if (!f) throw LoadError(label + ": " + c.type + " has no field '" + fname + "'");
      try {
        part.fields.push_back(f->compile(value, ctx));
        part.fieldNames.push_back(fname);
      } catch (const LoadError& err) {
        throw LoadError(label + ": " + c.type + "." + fname + ": " + err.what());
      } catch (const nlohmann::json::exception& err) {
        // JSON type errors become LoadError too, so callers have one exception to catch for a bad
        // value.
        throw LoadError(label + ": " + c.type + "." + fname + ": " + err.what());
      }
    }
    bp.components.push_back(std::move(part));
  }
  for (auto& c : e.children) {
    bp.children.push_back(compileBlueprint(c, ids, assets, where));
    bp.usesIds = bp.usesIds || bp.children.back().usesIds;
  }
  return bp;
}

// ---------------------------------------------------------------- building

Entity& Builder::buildNode(const Blueprint& bp, Transform* parent, const std::string_view* name) {
  Entity& e = world_.createDeferred(name ? *name : std::string_view(bp.name), bp.tag);
  e.layer_ = bp.layer;
  // Only a node built without a parent can be kept across loads.
  e.keep_ = bp.keepAcrossLoads && !parent;
  if (parent) e.transform_.setParent(parent, false);
  e.transform_.setLocalPosition(bp.position);
  e.transform_.setLocalRotation(bp.rotation);
  e.transform_.setLocalScale(bp.scale);
  e.activeSelf_ = bp.active;
  e.activeInHierarchy_ = bp.active && (!parent || parent->entity().active());
  if (trackIds_) scope_.add(bp.id, &e);
  e.components_.reserve(bp.components.size());
  for (auto& part : bp.components) {
    auto c = part.type->make();
    c->entity_ = &e;
    c->type_ = part.type;
    e.components_.push_back(std::move(c));
    Component* raw = e.components_.back().get();
    world_.componentAttached(*raw, false);
    // Fields wait for apply. These pointers reach into the blueprint, so it must stay alive and
    // unmoved until then.
    pending_.push_back({raw, &part, &bp});
  }
  for (auto& ch : bp.children) buildNode(ch, &e.transform_, nullptr);
  return e;
}

Entity& Builder::build(const Blueprint& bp, Transform* parent, const std::string_view* name) {
  Entity& root = buildNode(bp, parent, name);
  roots_.push_back(&root);
  return root;
}

// Sets fields in build order and runs a component's check once all its own fields are set. A throw
// leaves earlier fields applied, so the caller should abort rather than activate.
void Builder::apply() {
  for (auto& p : pending_) {
    for (size_t i = 0; i < p.part->fields.size(); ++i) {
      try {
        p.part->fields[i](*p.component, scope_);
      } catch (const LoadError& e) {
        throw LoadError("entity '" + p.node->name + "': " + p.part->type->name + "." + p.part->fieldNames[i] + ": " +
                        e.what());
      }
    }
    if (p.part->type->check) {
      try {
        p.part->type->check(*p.component);
      } catch (const LoadError& e) {
        throw LoadError("entity '" + p.node->name + "': " + p.part->type->name + ": " + e.what());
      }
    }
  }
}

void Builder::activate() {
  for (Entity* r : roots_) world_.activateCreated(*r);
  // The roots stay listed for roots(); reset must clear them before the builder is used again.
  pending_.clear();
}

void Builder::abort() {
  for (Entity* r : roots_) world_.discardUnactivated(*r);
  roots_.clear();
  pending_.clear();
}

Entity* instantiate(World& world, const Blueprint& bp, Vec3 position, float rotation, Transform* parent,
                    const std::string_view* name) {
  // Spawning is hot (a course builds 12,000 blocks at once): reuse one builder's buffers, unless
  // a hook of the copy being made spawns again.
  std::unique_ptr<Builder> local;
  Builder* b;
  // reset does not empty the id scope, so a blueprint that uses ids gets a fresh builder. A nested
  // spawn needs its own as well, since reset would clear the roots activate is still walking.
  bool scratch = !world.spawnScratchBusy_ && !bp.usesIds;
  if (scratch) {
    if (!world.spawnScratch_) world.spawnScratch_ = std::make_unique<Builder>(world, false);
    b = world.spawnScratch_.get();
    b->reset(false);
    world.spawnScratchBusy_ = true;
  } else {
    local = std::make_unique<Builder>(world, bp.usesIds);
    b = local.get();
  }
  // Clears the flag on every way out, exceptions included, but only for the call that set it; a
  // nested spawn leaves the outer claim standing.
  struct Release { World& w; bool on; ~Release() { if (on) w.spawnScratchBusy_ = false; } } release{world, scratch};
  Entity& root = b->build(bp, parent, name);
  // Replaces the root's blueprint position and rotation while its scale stays. Doing so before
  // apply and activate lets hooks see the final placement.
  root.transform().setPosition(position);
  root.transform().setRotation(rotation);
  try {
    b->apply();
  } catch (const LoadError& err) {
    logParts("spawn of '", bp.name, "' failed: ", err.what());
    // Activation has not run yet, so the half-set copy goes away without it.
    b->abort();
    return nullptr;
  }
  b->activate();
  return &root;
}

}  // namespace zop
