/*
 * Turns one JSON entity and its children into EntityData, checking shape and value types but not
 * whether templates, component types or fields exist. Each entity is read key by key, then its
 * children recursively. The first problem throws a LoadError and no partial tree is returned.
 */
#include "engine/core/EntityData.h"

#include "engine/core/FieldTraits.h"
#include "engine/core/LoadError.h"

namespace zop {

std::string displayName(const EntityData& e) {
  // A name that is present but empty still wins over the id.
  if (e.name) return *e.name;
  if (!e.id.empty()) return e.id;
  if (!e.templateName.empty()) return e.templateName;
  return "(unnamed)";
}

namespace {
// A key read in `parseEntity` must also be listed here, or entities using it are rejected as
// unknown.
const char* const kKeys[] = {"id", "template", "name", "tag", "layer", "active", "position", "rotation",
                             "scale", "keepAcrossLoads", "components", "children", "overrides"};

std::string str(const nlohmann::json& j, const char* what) {
  if (!j.is_string()) throw LoadError(std::string(what) + " must be a string");
  return j.get<std::string>();
}
}  // namespace

EntityData parseEntity(const nlohmann::json& j, const std::string& where) {
  if (!j.is_object()) throw LoadError(where + ": an entity must be an object");
  EntityData e;
  std::string label = "(unnamed)";
  try {
    // The label is chosen before anything else is checked, so later errors can name the entity. If
    // the name itself is not a string, the label stays "(unnamed)".
    if (j.contains("name")) label = str(j["name"], "name");
    else if (j.contains("id")) label = str(j["id"], "id");
    else if (j.contains("template")) label = str(j["template"], "template");
    // A misspelt key such as "postion" fails here instead of silently leaving the default.
    for (auto& [k, v] : j.items()) {
      bool known = false;
      for (auto* key : kKeys) known |= (k == key);
      if (!known) throw LoadError("unknown key '" + k + "'");
    }
    if (j.contains("id")) e.id = str(j["id"], "id");
    if (j.contains("template")) e.templateName = str(j["template"], "template");
    if (j.contains("name")) e.name = str(j["name"], "name");
    if (j.contains("tag")) e.tag = str(j["tag"], "tag");
    if (j.contains("layer")) {
      if (!j["layer"].is_string() && !j["layer"].is_number_integer()) throw LoadError("layer must be a name or number");
      // Stays as JSON because it may be a name or a number. 3 and "Water" pass, 3.5 does not; the
      // range is not checked here.
      e.layer = j["layer"];
    }
    if (j.contains("active")) {
      if (!j["active"].is_boolean()) throw LoadError("active must be true or false");
      e.active = j["active"].get<bool>();
    }
    if (j.contains("position")) e.position = vec3FromJson(j["position"]);
    if (j.contains("rotation")) {
      if (!j["rotation"].is_number()) throw LoadError("rotation must be a number");
      e.rotation = j["rotation"].get<float>();
    }
    if (j.contains("scale")) e.scale = vec2FromJson(j["scale"]);
    if (j.contains("keepAcrossLoads")) {
      if (!j["keepAcrossLoads"].is_boolean()) throw LoadError("keepAcrossLoads must be true or false");
      e.keepAcrossLoads = j["keepAcrossLoads"].get<bool>();
    }
    if (j.contains("components")) {
      if (!j["components"].is_array()) throw LoadError("components must be a list");
      for (auto& c : j["components"]) {
        if (!c.is_object() || !c.contains("type")) throw LoadError("a component needs a type");
        ComponentData cd;
        cd.type = str(c["type"], "component type");
        if (c.contains("fields")) {
          if (!c["fields"].is_object()) throw LoadError("fields of " + cd.type + " must be an object");
          cd.fields = c["fields"];
        }
        e.components.push_back(std::move(cd));
      }
    }
    if (j.contains("overrides")) {
      if (!j["overrides"].is_object()) throw LoadError("overrides must be an object");
      e.overrides = j["overrides"];
    }
  } catch (const LoadError& err) {
    throw LoadError(where + ": entity '" + label + "': " + err.what());
  }
  // Children are parsed outside the try block because their errors already carry `where` and their
  // own label. Inside it, each ancestor would add its prefix again, giving "level: entity 'Tank':
  // level: entity 'Gun': ...".
  if (j.contains("children")) {
    if (!j["children"].is_array()) throw LoadError(where + ": entity '" + label + "': children must be a list");
    for (auto& c : j["children"]) e.children.push_back(parseEntity(c, where));
  }
  return e;
}

}  // namespace zop
