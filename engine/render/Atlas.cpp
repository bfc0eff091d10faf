/*
 * Turns an atlas index into named frames straight away and leaves the image itself until something
 * asks for it. AtlasCache::find locates the index, has Atlas::fromIndex parse it and keeps the
 * result; nothing here drops an entry, so the pointers it hands out stay good. Atlas::surface
 * decodes the picture on its first call and works out in the same pass which frames are fully
 * opaque, so that flag means nothing before then.
 */
#include "engine/render/Atlas.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <nlohmann/json.hpp>

#include "engine/core/AssetStore.h"
#include "engine/core/LoadError.h"
#include "engine/core/Log.h"

namespace zop {

const SpriteFrame* Atlas::frame(std::string_view frameName) const {
  auto it = byName_.find(frameName);
  return it == byName_.end() ? nullptr : &frames_[it->second];
}

Atlas::~Atlas() = default;

SDL_Surface* Atlas::surface() const {
  // Held through the whole decode, so a second thread waits for the image rather than reading it
  // again. surfaceTried_ is set before the attempt, which makes a failure final: later calls
  // return nullptr without another log line.
  std::lock_guard lock(surfaceMutex_);
  if (surfaceTried_) return surface_.get();
  surfaceTried_ = true;
  const SurfacePtr raw(IMG_Load(imagePath.c_str()));
  if (!raw) {
    logParts("atlas ", name, ": cannot read ", imagePath, " (", IMG_GetError(), "); its sprites are not drawn");
    return nullptr;
  }
  surface_.reset(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
  if (!surface_) return nullptr;
  if (surface_->w < width || surface_->h < height)
    logParts("atlas ", name, ": image is ", surface_->w, "x", surface_->h, ", smaller than its index says");
  for (const SpriteFrame& f : frames_) {
    // A frame reaching past the real image stays non-opaque, and no pixel outside the surface is
    // read for it.
    if (f.x + f.w > surface_->w || f.y + f.h > surface_->h) continue;
    bool solid = true;
    for (int y = f.y; y < f.y + f.h && solid; ++y) {
      const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
      for (int x = f.x; x < f.x + f.w && solid; ++x) solid = row[x * 4 + 3] == 255;
    }
    f.opaque = solid;
  }
  return surface_.get();
}

std::unique_ptr<Atlas> Atlas::fromIndex(const std::string& text, const std::string& where, const std::string& dir) {
  nlohmann::json doc = parseJson(text, where);
  auto a = std::make_unique<Atlas>();
  try {
    if (!doc.is_object()) throw LoadError("an atlas index is an object");
    a->imagePath = dir + "/" + doc.at("image").get<std::string>();
    a->width = doc.value("width", 0);
    a->height = doc.value("height", 0);
    a->pixelsPerUnit = doc.value("pixelsPerUnit", 16.0f);
    if (!(a->pixelsPerUnit > 0)) throw LoadError("pixelsPerUnit must be positive");
    const auto& frames = doc.at("frames");
    if (!frames.is_object()) throw LoadError("frames must be an object");
    for (auto& [key, f] : frames.items()) {
      SpriteFrame s;
      s.name = key;
      s.x = f.at("x").get<int>();
      s.y = f.at("y").get<int>();
      s.w = f.at("w").get<int>();
      s.h = f.at("h").get<int>();
      if (s.w <= 0 || s.h <= 0 || s.x < 0 || s.y < 0) throw LoadError("frame '" + key + "' has no area");
      // A width or height of 0 (the default when the index omits it) turns this check off.
      if (a->width && a->height && (s.x + s.w > a->width || s.y + s.h > a->height))
        throw LoadError("frame '" + key + "' lies outside the image");
      if (f.contains("pivot")) s.pivot = {f["pivot"].at(0).get<float>(), f["pivot"].at(1).get<float>()};
      if (f.contains("border"))
        for (int i = 0; i < 4; ++i) s.border[i] = f["border"].at(static_cast<size_t>(i)).get<int>();
      // An index rather than a pointer, because frames_ may reallocate while it grows.
      a->byName_[key] = a->frames_.size();
      a->frames_.push_back(std::move(s));
    }
  } catch (const nlohmann::json::exception& e) {
    throw LoadError(where + ": " + e.what());
  } catch (const LoadError& e) {
    throw LoadError(where + ": " + e.what());
  }
  // Numbered frames double as tiles, so a map's tile ids index them directly.
  for (size_t i = 0; i < a->frames_.size(); ++i) {
    // Runs after the last push_back, since tiles_ points into frames_. Frames "1" and "12" give a
    // table of 13 entries with nullptr in the gaps; the limit of six digits keeps the highest id
    // at 999999.
    const std::string& n = a->frames_[i].name;
    if (n.empty() || n.size() > 6 || n.find_first_not_of("0123456789") != std::string::npos) continue;
    size_t id = std::stoul(n);
    if (a->tiles_.size() <= id) a->tiles_.resize(id + 1, nullptr);
    a->tiles_[id] = &a->frames_[i];
  }
  return a;
}

AtlasCache& AtlasCache::instance() {
  static AtlasCache cache;
  return cache;
}

const Atlas* AtlasCache::find(const AssetStore& assets, std::string_view name) {
  if (name.empty() || name.find_first_of("/\\.") != std::string_view::npos) return nullptr;
  auto path = assets.find("art/" + std::string(name) + ".json");
  if (!path) return nullptr;
  // Covers lookup, parsing and insertion, so two threads asking for one atlas build it once. If
  // fromIndex throws, nothing is stored and the next call tries again.
  std::lock_guard lock(mutex_);
  std::string key = path->string();
  auto it = byPath_.find(key);
  if (it != byPath_.end()) return it->second.get();
  auto atlas = Atlas::fromIndex(readFile(*path), key, path->parent_path().string());
  atlas->name = std::string(name);
  return (byPath_[key] = std::move(atlas)).get();
}

}  // namespace zop
