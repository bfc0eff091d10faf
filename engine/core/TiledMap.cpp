/*
 * Turns a Tiled JSON map into entity data in two stages. parseTiledMap checks the document and
 * copies its sizes, tilesets, tile layers and objects into a TiledMap, still in pixels;
 * mapEntities then converts that into world units, one entity per tile layer and one per object.
 * The small readers at the top throw LoadError without a location, and the callers add the map,
 * layer or object as the error passes through them.
 */
#include "engine/core/TiledMap.h"

#include <climits>
#include <cstdint>

#include "engine/core/JsonNumber.h"
#include "engine/core/Layers.h"
#include "engine/core/LoadError.h"
#include "engine/core/TileLayer.h"

namespace zop {

namespace {

constexpr uint32_t kFlipFlags = 0xE0000000u;  // Tiled keeps flip bits in the top of a gid

// A missing key gives the default, but a key that is present must hold a JSON integer: 16.0 and
// null are both refused. The range check comes before the cast so a large value cannot wrap.
int intOf(const nlohmann::json& j, const char* key, int def = 0) {
  if (!j.contains(key)) return def;
  const auto& v = j[key];
  if (!v.is_number_integer()) throw LoadError(std::string(key) + " must be a whole number");
  const auto whole = wholeIn(v, INT_MIN, INT_MAX);
  if (!whole) throw LoadError(std::string(key) + " is out of range");
  return static_cast<int>(*whole);
}
// A global tile id: 32 bits, of which Tiled keeps flips in the top three.
uint32_t gidOf(const nlohmann::json& v) {
  const auto gid = wholeIn(v, 0, UINT32_MAX);
  if (!gid) throw LoadError("a tile id must be a whole number from 0 to 4294967295");
  // Flipped tiles end up with the same id as unflipped ones: 2147483653 is 0x80000005, which
  // becomes 5.
  return static_cast<uint32_t>(*gid) & ~kFlipFlags;
}
float floatOf(const nlohmann::json& j, const char* key) {
  if (!j.contains(key)) return 0;
  if (!j[key].is_number()) throw LoadError(std::string(key) + " must be a number");
  const auto v = floatIn(j[key]);
  if (!v) throw LoadError(std::string(key) + " is out of range");
  return *v;
}
// Unlike the number readers, this treats null as missing, so callers see one empty string for
// absent, null and blank text.
std::string strOf(const nlohmann::json& j, const char* key) {
  if (!j.contains(key) || j[key].is_null()) return {};
  if (!j[key].is_string()) throw LoadError(std::string(key) + " must be text");
  return j[key].get<std::string>();
}

// Collects six bits per character and emits a byte whenever eight are ready. "TQ==" gives 19 and
// 16, so acc is 1232 with 12 bits; shifting right by 4 yields the byte 77, and the 4 bits left
// over are dropped. Old bits falling off the top of acc do no harm, as just the newest few are
// read.
std::vector<uint8_t> base64(const std::string& s) {
  auto val = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  std::vector<uint8_t> out;
  uint32_t acc = 0;
  int bits = 0;
  for (char c : s) {
    if (c == '=' || c == '\n' || c == '\r' || c == ' ') continue;
    int v = val(c);
    if (v < 0) throw LoadError("tile data is not valid base64");
    acc = (acc << 6) | static_cast<uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<uint8_t>((acc >> bits) & 0xFF));
    }
  }
  return out;
}

// Flattens the list of name, type and value entries into one object keyed by name; a repeated name
// keeps its last value. Only object and color values are rewritten, the others pass through as
// they are.
nlohmann::json properties(const nlohmann::json& layerOrObject) {
  nlohmann::json out = nlohmann::json::object();
  if (!layerOrObject.contains("properties")) return out;
  const auto& props = layerOrObject["properties"];
  if (!props.is_array()) throw LoadError("properties must be a list");
  for (auto& p : props) {
    if (!p.is_object()) throw LoadError("a property must be an object");
    std::string name = strOf(p, "name");
    std::string type = p.contains("type") ? strOf(p, "type") : "string";
    if (name.empty()) throw LoadError("a property needs a name");
    if (!p.contains("value")) throw LoadError("property '" + name + "' has no value");
    const auto& v = p["value"];
    if (type == "object") {
      if (!v.is_number_integer()) throw LoadError("object property '" + name + "' must hold an object id");
      int id = v.get<int>();
      // Id 0 means no object and becomes null; id 5 becomes {"entity": "map:5"}, the same id
      // mapEntities gives that object, so the reference can be matched.
      out[name] = id == 0 ? nlohmann::json(nullptr) : nlohmann::json{{"entity", mapObjectId(id)}};
    } else if (type == "color") {
      if (!v.is_string()) throw LoadError("colour property '" + name + "' must be text");
      std::string c = v.get<std::string>();
      // The prefix marks the text as having alpha first: "#80FF0000" becomes "argb:#80FF0000".
      out[name] = c.empty() ? nlohmann::json(nullptr) : nlohmann::json("argb:" + c);
    } else {
      out[name] = v;
    }
  }
  return out;
}

// Appends what it finds to the map, walking into groups so that nested layers come out flat and in
// document order. Errors from JSON access, such as a visible that is not a boolean, are turned
// into LoadError too, so callers have one type to catch.
void readLayer(const nlohmann::json& layer, TiledMap& map, const std::string& where) {
  if (!layer.is_object()) throw LoadError("a layer must be an object");
  std::string type = strOf(layer, "type");
  std::string name = strOf(layer, "name");
  try {
    if (type == "group") {
      if (layer.contains("layers") && layer["layers"].is_array())
        for (auto& l : layer["layers"]) readLayer(l, map, where);
    } else if (type == "tilelayer") {
      if (layer.contains("chunks")) throw LoadError("infinite maps are not supported; give the map a fixed size");
      TiledTileLayer t;
      t.name = name;
      t.width = intOf(layer, "width");
      t.height = intOf(layer, "height");
      t.visible = !layer.contains("visible") || layer["visible"].get<bool>();
      t.properties = properties(layer);
      t.tint = strOf(layer, "tintcolor");
      TileLayer::checkSize(t.width, t.height);  // before the data is read into that many cells
      size_t cells = static_cast<size_t>(t.width) * t.height;
      if (!layer.contains("data")) throw LoadError("tile layer has no data");
      const auto& data = layer["data"];
      if (data.is_array()) {
        if (data.size() != cells) throw LoadError("tile data does not match the layer size");
        t.tiles.reserve(cells);
        for (auto& g : data) t.tiles.push_back(gidOf(g));
      } else if (data.is_string()) {
        if (layer.contains("compression") && !strOf(layer, "compression").empty())
          throw LoadError("compressed tile data is not supported; save the layer as CSV");
        auto bytes = base64(data.get<std::string>());
        // Each cell takes four bytes, lowest first: 5, 0, 0, 128 reads as 0x80000005 and is stored
        // as 5. The top byte is widened to unsigned before its shift so that it cannot land in the
        // sign bit of an int.
        if (bytes.size() != cells * 4) throw LoadError("tile data does not match the layer size");
        t.tiles.resize(cells);
        for (size_t i = 0; i < cells; ++i)
          t.tiles[i] = (bytes[i * 4] | bytes[i * 4 + 1] << 8 | bytes[i * 4 + 2] << 16 |
                        static_cast<uint32_t>(bytes[i * 4 + 3]) << 24) & ~kFlipFlags;
      } else {
        throw LoadError("tile data must be a list or base64 text");
      }
      map.tileLayers.push_back(std::move(t));
    } else if (type == "objectgroup") {
      if (!layer.contains("objects")) return;
      if (!layer["objects"].is_array()) throw LoadError("objects must be a list");
      for (auto& o : layer["objects"]) {
        if (!o.is_object()) throw LoadError("an object must be an object");
        TiledObject obj;
        obj.id = intOf(o, "id");
        obj.name = strOf(o, "name");
        // The key "class" wins whenever it is present, even if empty; "type" is read only without
        // it.
        obj.className = o.contains("class") ? strOf(o, "class") : strOf(o, "type");
        obj.x = floatOf(o, "x");
        obj.y = floatOf(o, "y");
        obj.width = floatOf(o, "width");
        obj.height = floatOf(o, "height");
        obj.rotation = floatOf(o, "rotation");
        if (o.contains("gid")) obj.gid = gidOf(o["gid"]);
        obj.visible = !o.contains("visible") || o["visible"].get<bool>();
        obj.point = o.contains("point") && o["point"].get<bool>();
        try {
          obj.properties = properties(o);
        } catch (const LoadError& e) {
          throw LoadError("object " + std::to_string(obj.id) + ": " + e.what());
        }
        map.objects.push_back(std::move(obj));
      }
    }
    // Image layers carry no entities.
  } catch (const LoadError& e) {
    throw LoadError(where + ": layer '" + name + "': " + e.what());
  } catch (const nlohmann::json::exception& e) {
    throw LoadError(where + ": layer '" + name + "': " + e.what());
  }
}

}  // namespace

std::string mapObjectId(int objectId) { return "map:" + std::to_string(objectId); }

TiledMap parseTiledMap(const nlohmann::json& doc, const std::string& where) {
  if (!doc.is_object()) throw LoadError(where + ": a map must be a JSON object");
  TiledMap map;
  try {
    map.width = intOf(doc, "width");
    map.height = intOf(doc, "height");
    map.tileWidth = intOf(doc, "tilewidth", 16);
    map.tileHeight = intOf(doc, "tileheight", 16);
    if (doc.contains("infinite") && doc["infinite"].is_boolean() && doc["infinite"].get<bool>())
      throw LoadError("infinite maps are not supported; give the map a fixed size");
    // mapEntities divides by these sizes, so zero must be stopped here.
    if (map.tileWidth <= 0 || map.tileHeight <= 0) throw LoadError("tile size must be positive");
    if (map.width < 0 || map.height < 0) throw LoadError("map size must not be negative");
    if (doc.contains("tilesets")) {
      if (!doc["tilesets"].is_array()) throw LoadError("tilesets must be a list");
      for (auto& ts : doc["tilesets"]) {
        if (!ts.is_object()) throw LoadError("a tileset must be an object");
        TiledTileset t;
        t.firstGid = static_cast<uint32_t>(intOf(ts, "firstgid", 1));
        t.name = strOf(ts, "name");
        t.source = strOf(ts, "source");
        t.image = strOf(ts, "image");
        t.columns = intOf(ts, "columns");
        t.tileCount = intOf(ts, "tilecount");
        t.tileWidth = intOf(ts, "tilewidth", map.tileWidth);
        t.tileHeight = intOf(ts, "tileheight", map.tileHeight);
        map.tilesets.push_back(std::move(t));
      }
    }
  } catch (const LoadError& e) {
    // A message that already starts with the map's location is passed on unchanged, so the prefix
    // is not added twice.
    if (std::string(e.what()).rfind(where, 0) == 0) throw;
    throw LoadError(where + ": " + e.what());
  } catch (const nlohmann::json::exception& e) {
    throw LoadError(where + ": " + e.what());
  }
  // Kept outside the try block because readLayer puts the location on its own errors.
  if (doc.contains("layers")) {
    if (!doc["layers"].is_array()) throw LoadError(where + ": layers must be a list");
    for (auto& l : doc["layers"]) readLayer(l, map, where);
  }
  return map;
}

// Tile layers come first, then objects, each in map order. The origin is in world units and is
// added to every position, so a map can be placed anywhere in the scene.
std::vector<EntityData> mapEntities(const TiledMap& map, Vec2 origin, const std::string& where) {
  std::vector<EntityData> out;
  const float tw = static_cast<float>(map.tileWidth), th = static_cast<float>(map.tileHeight);
  const float heightPx = static_cast<float>(map.height) * th;
  // Handles properties that set the entity itself. A known key with a value of the wrong type,
  // such as active holding text, falls through to the same error as an unknown key.
  auto attribute = [&](EntityData& e, const std::string& key, const nlohmann::json& v, const std::string& what) {
    if (key == "tag" && v.is_string()) e.tag = v.get<std::string>();
    else if (key == "layer" && (v.is_string() || v.is_number_integer())) e.layer = v;
    else if (key == "active" && v.is_boolean()) e.active = v.get<bool>();
    else if (key == "keepAcrossLoads" && v.is_boolean()) e.keepAcrossLoads = v.get<bool>();
    else throw LoadError(where + ": " + what + ": property '" + key + "' is neither Component.field nor tag, layer, active");
  };

  for (auto& t : map.tileLayers) {
    EntityData e;
    e.name = t.name;
    e.id = "tiles:" + t.name;
    e.position = Vec3(origin, 0);
    // Set before the properties are read, so a "layer" property on the tile layer replaces it.
    if (layerByName("Ground") >= 0) e.layer = "Ground";
    ComponentData c{"TileLayer", nlohmann::json::object()};
    c.fields["width"] = t.width;
    c.fields["height"] = t.height;
    c.fields["tiles"] = t.tiles;
    if (!map.tilesets.empty()) c.fields["tileset"] = map.tilesets.front().name;
    // Nine characters means "#AARRGGBB", which needs the alpha-first mark; the shorter "#RRGGBB"
    // goes through unmarked.
    if (!t.tint.empty()) c.fields["color"] = (t.tint.size() == 9 ? "argb:" : "") + t.tint;
    for (auto& [k, v] : t.properties.items()) {
      if (k == "solid" && v.is_boolean()) c.fields["solid"] = v;
      else attribute(e, k, v, "layer '" + t.name + "'");
    }
    // Applied after the properties, so a hidden layer stays inactive even if its "active" property
    // is true.
    e.active = t.visible ? e.active : std::optional<bool>(false);
    e.components.push_back(std::move(c));
    out.push_back(std::move(e));
  }

  for (auto& o : map.objects) {
    const std::string what = "object " + std::to_string(o.id) + (o.name.empty() ? "" : " '" + o.name + "'");
    // The class names the template to spawn from, so an object without one cannot become an
    // entity.
    if (o.className.empty()) throw LoadError(where + ": " + what + " has no class (the template to use)");
    EntityData e;
    e.id = mapObjectId(o.id);
    e.templateName = o.className;
    if (!o.name.empty()) e.name = o.name;
    float cx = o.x, cy = o.y;
    // Entities are placed by their centre. Tiled anchors a rectangle at its top left and a tile
    // object at its bottom left, so half the height is added for the first and subtracted for the
    // second; a point has no size to correct.
    if (!o.point) {
      cx += o.width / 2;
      cy += o.gid ? -o.height / 2 : o.height / 2;
    }
    // Pixels run down from the top while world y runs up from the map's bottom edge. With 10 rows
    // of 16 pixels, a rectangle at y 32 and 16 high has its centre at 40, giving (160 - 40) / 16 =
    // 7.5 units above the origin.
    e.position = Vec3(origin.x + cx / tw, origin.y + (heightPx - cy) / th, 0);
    if (o.rotation != 0) e.rotation = -o.rotation;  // Tiled turns clockwise
    // A drawn rectangle sizes the object (zones, long blocks); points and tiles keep the template's.
    if (!o.point && !o.gid && o.width > 0 && o.height > 0) e.scale = Vec2(o.width / tw, o.height / th);
    // Set before the properties, so here an "active" property overrides the hidden state, the
    // reverse of tile layers.
    if (!o.visible) e.active = false;
    for (auto& [k, v] : o.properties.items()) {
      // A dot marks a Component.field name, stored as an override under its full key; a name
      // without one must be an entity attribute.
      if (k.find('.') != std::string::npos) e.overrides[k] = v;
      else attribute(e, k, v, what);
    }
    out.push_back(std::move(e));
  }
  return out;
}

}  // namespace zop
