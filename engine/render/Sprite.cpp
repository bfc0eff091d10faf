/*
 * Resolves a sprite's frame by name and computes the world box it covers from the frame's pixel
 * size, the atlas scale, the transform and the pivot.
 */
#include "engine/render/Sprite.h"

#include <cmath>

#include "engine/core/AssetStore.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

ZOP_COMPONENT_NAMED(zop::Sprite, "Sprite")

namespace zop {

bool Sprite::setSprite(std::string_view name) {
  if (name.empty()) {
    sprite = {};
    return true;
  }
  std::string why;
  SpriteRef s = world().services().assets ? SpriteRef::find(world().assets(), name, &why) : SpriteRef{};
  if (!s) {
    logParts(entity().name(), ": ", why.empty() ? "no asset folders to find sprites in" : why);
    return false;
  }
  sprite = s;
  return true;
}

bool Sprite::bounds(Vec2& min, Vec2& max) const {
  if (!sprite) return false;
  const SpriteFrame& f = *sprite.frame;
  const Transform& t = transform();
  const float ppu = sprite.atlas->pixelsPerUnit;
  Vec2 s = t.lossyScale();
  // A 32 pixel wide frame at 16 pixels per unit and scale -2 is 4 units wide; the sign matters
  // only for the pivot below.
  const float w = f.w / ppu * std::fabs(s.x), h = f.h / ppu * std::fabs(s.y);
  Vec3 p = t.position();
  // Pivot offset, mirrored with the sprite.
  float px = f.pivot.x, py = f.pivot.y;
  // A negative scale and a flip cancel out, so the pivot is mirrored only when one of them
  // applies: 0.25 becomes 0.75.
  if ((s.x < 0) != flipX) px = 1 - px;
  if ((s.y < 0) != flipY) py = 1 - py;
  float x0 = p.x - px * w, y0 = p.y - py * h;
  float rot = t.rotation();
  if (rot == 0) {
    min = {x0, y0};
    max = {x0 + w, y0 + h};
    return true;
  }
  // Rotated: the box around the four turned corners.
  const float c = std::cos(rot * kDegToRad), sn = std::sin(rot * kDegToRad);
  min = {1e30f, 1e30f};
  max = {-1e30f, -1e30f};
  // Bit 0 of i picks the right edge and bit 1 the top, so 0 to 3 visit each corner once.
  for (int i = 0; i < 4; ++i) {
    float dx = (i & 1 ? x0 + w : x0) - p.x, dy = (i & 2 ? y0 + h : y0) - p.y;
    float rx = p.x + dx * c - dy * sn, ry = p.y + dx * sn + dy * c;
    min = {std::fmin(min.x, rx), std::fmin(min.y, ry)};
    max = {std::fmax(max.x, rx), std::fmax(max.y, ry)};
  }
  return true;
}

}  // namespace zop
