#pragma once
// Stage layouts drawn in Tiled (.tmj, JSON). Tile layers become ground; each object becomes an
// entity from the template named by its class, with its custom properties as field overrides.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/EntityData.h"
#include "engine/core/Math.h"

namespace zop {

struct TiledTileLayer {
  std::string name;
  int width = 0, height = 0;
  std::vector<uint32_t> tiles;  ///< global tile ids, row by row from the top; 0 is empty
  nlohmann::json properties = nlohmann::json::object();  ///< name -> value
  bool visible = true;
  std::string tint;  ///< Tiled's "tintcolor", "#RRGGBB" or "#AARRGGBB"; empty for none
};

struct TiledObject {
  int id = 0;
  std::string name, className;
  float x = 0, y = 0, width = 0, height = 0, rotation = 0;
  uint32_t gid = 0;  ///< a tile object when non-zero (anchored bottom-left)
  bool visible = true;
  bool point = false;
  nlohmann::json properties = nlohmann::json::object();  ///< name -> value, objects as {"entity": id}
};

struct TiledTileset {
  uint32_t firstGid = 1;
  std::string name, source, image;
  int columns = 0, tileCount = 0, tileWidth = 0, tileHeight = 0;
};

struct TiledMap {
  int width = 0, height = 0, tileWidth = 16, tileHeight = 16;
  std::vector<TiledTileLayer> tileLayers;
  std::vector<TiledObject> objects;
  std::vector<TiledTileset> tilesets;
};

/// Reads a .tmj document; throws LoadError naming `where` and what is wrong.
TiledMap parseTiledMap(const nlohmann::json& doc, const std::string& where);

/// The entity id a map object gets, so scene files and properties can refer to it.
std::string mapObjectId(int objectId);

/// Turns the map into entities: one per tile layer (a TileLayer component) and one per object.
/// `origin` is where the map's bottom-left corner lands in the world; one tile is one unit.
std::vector<EntityData> mapEntities(const TiledMap& map, Vec2 origin, const std::string& where);

}  // namespace zop
