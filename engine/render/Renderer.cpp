/*
 * Keeps lists of the drawable components and cameras and turns them into a picture once a frame.
 * The component callbacks fill the lists, and stepBegin and stepEnd record where moving entities
 * were around a simulation step. render() then advances animators, runs the visibility hooks and,
 * if there is a target, draws for each live camera the items that collect() picks and draw()
 * sorts. Removal during a frame only blanks a list slot; compact() closes the gaps at the end of
 * render(). endFrame() serves queued captures and then presents.
 */
#include "engine/render/Renderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/core/TileLayer.h"
#include "engine/core/World.h"
#include "engine/platform/Display.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextPainter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace zop {

struct Renderer::Item {
  enum Kind : uint8_t { SpriteItem, TilesItem, TextItem } kind;
  int layer, order;
  uint64_t sequence;
  const void* what;
  // Layer first, then order, then sequence: of two sprites equal in layer and order, the one added
  // later is drawn on top. Without the sequence, std::sort could swap such ties from frame to
  // frame.
  bool operator<(const Item& o) const {
    if (layer != o.layer) return layer < o.layer;
    if (order != o.order) return order < o.order;
    return sequence < o.sequence;
  }
};

// One camera's mapping from world units to target pixels (y down).
struct View {
  Vec2 min, max;            // world rectangle
  float x0, y0, w, h;       // viewport in pixels
  float sx, sy;             // pixels per world unit
  float px(float wx) const { return x0 + (wx - min.x) * sx; }
  float py(float wy) const { return y0 + (max.y - wy) * sy; }
};

namespace {

// Viewports are measured from the bottom-left and pixels from the top, so y0 is turned over:
// position y 0 and size y 0.5 on a 1080-pixel target give h = 540 and y0 = 540, the lower half.
// The 1e-6 floor avoids dividing by zero for a view with no extent.
View viewOf(const Camera& cam, PixelSize out) {
  View v;
  cam.viewRect(v.min, v.max);
  const float W = static_cast<float>(out.width), H = static_cast<float>(out.height);
  v.x0 = cam.viewportPosition.x * W;
  v.w = cam.viewportSize.x * W;
  v.h = cam.viewportSize.y * H;
  v.y0 = H - (cam.viewportPosition.y * H + v.h);
  v.sx = v.w / std::max(1e-6f, v.max.x - v.min.x);
  v.sy = v.h / std::max(1e-6f, v.max.y - v.min.y);
  return v;
}

bool overlaps(Vec2 amin, Vec2 amax, Vec2 bmin, Vec2 bmax) {
  return amin.x < bmax.x && amax.x > bmin.x && amin.y < bmax.y && amax.y > bmin.y;
}

// Clamps to 0..1 and rounds to nearest, so 0.5 becomes 128.
Uint8 byte(float v) { return static_cast<Uint8>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255.0f + 0.5f); }

bool usable(const Component& c) { return c.alive() && c.enabled && c.entity().active(); }

// Blanks the slot instead of erasing it, so indexes stay valid when a hook removes a component in
// the middle of a loop. Loops over these lists must therefore expect null until compact() has run.
// An item that is not in the list adds no hole, so removing it twice does no harm.
template <class T>
void forget(std::vector<T*>& list, T* item, size_t& holes) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) {
    *it = nullptr;
    ++holes;
  }
}

}  // namespace

Renderer::Renderer(AssetStore& assets, Display& display) : assets_(assets), display_(display) {}
Renderer::~Renderer() = default;

// A missing file leaves the layers as they are, and a malformed one is logged rather than thrown.
// Call this before drawing starts: collect() stores a sprite's layer index and looks it up again
// only when the sprite's layer name changes.
void Renderer::loadSettings() {
  auto path = assets_.find("render.json");
  if (!path) return;
  try {
    auto doc = parseJson(readFile(*path), path->string());
    if (doc.contains("sortingLayers") && !layers_.set(doc["sortingLayers"]))
      logParts(path->string(), ": sortingLayers must be a list of distinct names with \"Default\"; using the built-in ones");
  } catch (const LoadError& e) {
    log(e.what());
  }
}

// The first match in the order cameras were added; depth plays no part.
Camera* Renderer::mainCamera() const {
  for (Camera* c : cameras_)
    if (c && usable(*c) && c->entity().compareTag("MainCamera")) return c;
  return nullptr;
}

std::vector<Camera*> Renderer::liveCameras() const {
  std::vector<Camera*> out;
  for (Camera* c : cameras_)
    if (c && usable(*c)) out.push_back(c);
  // Equal depths fall back to the order of adding, which keeps overlapping cameras in a steady
  // order.
  std::sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
    return a->depth != b->depth ? a->depth < b->depth : a->sequence_ < b->sequence_;
  });
  return out;
}

// ---------------------------------------------------------------- tracking

Renderer::Kind Renderer::kindOf(const Component& c) {
  if (dynamic_cast<const Sprite*>(&c)) return Kind::Sprite;
  if (dynamic_cast<const Camera*>(&c)) return Kind::Camera;
  if (dynamic_cast<const Animator*>(&c)) return Kind::Animator;
  if (dynamic_cast<const TileLayer*>(&c)) return Kind::Tiles;
  if (dynamic_cast<const Text*>(&c)) return Kind::Text;
  // Bodies are recognised by type name rather than by a cast. They are not drawn; the renderer
  // needs them only to know which entities move in steps.
  if (c.type().name == "Rigidbody") return Kind::Body;
  return Kind::Other;
}

// Files a component under its kind and gives sprites, cameras and texts a rising sequence number,
// the last tie-breaker when sorting. A sprite is marked hooked_ if a component on its entity has a
// view hook, whichever of the two came first: the sprite case looks at what is already there, and
// the loop at the end handles a hook that arrives later.
void Renderer::componentAdded(Component& c) {
  constexpr uint32_t kViewHooks = hook::BeforeDraw | hook::LeftView;
  switch (kinds_.get(c, kindOf)) {
    case Kind::Sprite: {
      auto* s = static_cast<Sprite*>(&c);
      s->sequence_ = ++sequence_;
      for (auto& other : c.entity().components())
        if (other->alive() && (other->type().hooks & kViewHooks)) s->hooked_ = true;
      sprites_.push_back(s);
      break;
    }
    case Kind::Camera: {
      auto* cam = static_cast<Camera*>(&c);
      cam->sequence_ = ++sequence_;
      cameras_.push_back(cam);
      trackMoving(c.entity());
      break;
    }
    case Kind::Animator: animators_.push_back(static_cast<Animator*>(&c)); break;
    case Kind::Tiles: tiles_.push_back(static_cast<TileLayer*>(&c)); break;
    case Kind::Text: {
      auto* tx = static_cast<Text*>(&c);
      tx->sequence_ = ++sequence_;
      texts_.push_back(tx);
      break;
    }
    case Kind::Body: trackMoving(c.entity()); break;
    case Kind::Other: break;
  }
  // A hook added after the sprite still counts.
  if (c.type().hooks & kViewHooks)
    for (auto& other : c.entity().components())
      if (kinds_.get(*other, kindOf) == Kind::Sprite) static_cast<Sprite*>(other.get())->hooked_ = true;
}

void Renderer::componentRemoved(Component& c) {
  switch (kinds_.get(c, kindOf)) {
    case Kind::Sprite: forget(sprites_, static_cast<Sprite*>(&c), holes_); break;
    case Kind::Camera: forget(cameras_, static_cast<Camera*>(&c), holes_); break;
    case Kind::Animator: forget(animators_, static_cast<Animator*>(&c), holes_); break;
    case Kind::Tiles: {
      auto* t = static_cast<TileLayer*>(&c);
      forget(tiles_, t, holes_);
      // Entries are keyed by address, so one left behind could be mistaken for that of a new layer
      // allocated in the same place.
      std::erase_if(tilesets_, [t](auto& p) { return p.first == t; });
      break;
    }
    case Kind::Text: forget(texts_, static_cast<Text*>(&c), holes_); break;
    case Kind::Body:
    case Kind::Other: break;
  }
}

void Renderer::entityReleased(Entity& e) {
  for (auto& c : e.components()) componentRemoved(*c);
  // Tracking ends here and not in componentRemoved, since a camera and a body may share one entry.
  // The entry holds a plain pointer, so it must go before the entity does.
  std::erase_if(moving_, [&e](const Moving& m) { return m.entity == &e; });
}

void Renderer::trackMoving(Entity& e) {
  // One entry per entity, even when it has both a body and a camera.
  for (const Moving& m : moving_)
    if (m.entity == &e) return;
  moving_.push_back({&e, {}, {}, 0, false});
}

void Renderer::stepBegin(World&) {
  for (Moving& m : moving_) m.before = m.entity->transform().position();
}

// Records where the step left the entity, along with the transform's version, so computeShifts can
// tell whether something moved it afterwards. An entity that was first tracked during the step
// never had stepBegin fill in its start, so its before is set to after and it does not slide in
// from the origin.
void Renderer::stepEnd(World&) {
  for (Moving& m : moving_) {
    const Transform& t = m.entity->transform();
    m.after = t.position();
    m.version = t.version();
    if (!m.stepped) m.before = m.after;  // nothing to blend from on its first step
    m.stepped = true;
  }
}

// Works out how far back from its latest position an entity is drawn, to smooth motion between
// steps. With before.x = 2, after.x = 3 and a blend of 0.25 the shift is (2 - 3) * 0.75 = -0.75,
// so it appears at 2.25; at a blend of 1 it is drawn where the step left it.
void Renderer::computeShifts() {
  shifts_.clear();
  for (const Moving& m : moving_) {
    const Transform& t = m.entity->transform();
    if (!m.stepped || t.version() != m.version) continue;  // moved outside the steps: a teleport
    Vec3 d = (m.before - m.after) * (1 - blend_);
    if (d.x != 0 || d.y != 0) shifts_[&t] = Vec2(d.x, d.y);
  }
}

// Adds up the shifts of the transform and its ancestors, so a sprite hung under a moving body
// follows the body's smoothed motion without being tracked itself.
Vec2 Renderer::shiftOf(const Transform& t) const {
  if (shifts_.empty()) return {};
  Vec2 s;
  for (const Transform* p = &t; p; p = p->parent())
    if (auto it = shifts_.find(p); it != shifts_.end()) s = s + it->second;
  return s;
}

// Only for moments when no loop is walking the lists. std::erase keeps the remaining order, which
// mainCamera() and the tile layers rely on.
void Renderer::compact() {
  if (holes_ == 0) return;
  std::erase(sprites_, nullptr);
  std::erase(cameras_, nullptr);
  std::erase(animators_, nullptr);
  std::erase(tiles_, nullptr);
  std::erase(texts_, nullptr);
  holes_ = 0;
}

// ---------------------------------------------------------------- the frame

void Renderer::collect(const Camera& cam, std::vector<Item>& out, bool forHooks) {
  // Replaces the contents of out with what this camera sees, unsorted. With forHooks set it
  // gathers only sprites that have a view hook, and leaves out tiles and text.
  out.clear();
  Vec2 vmin, vmax;
  cam.viewRect(vmin, vmax);
  const LayerMask mask = cam.cullingMask;
  const int defaultLayer = layers_.index("Default");
  for (Sprite* s : sprites_) {
    if (!s || !usable(*s) || !mask.contains(s->entity().layer())) continue;
    if (forHooks && !s->hooked_) continue;
    Vec2 bmin, bmax;
    if (!s->bounds(bmin, bmax) || !overlaps(bmin, bmax, vmin, vmax)) continue;
    if (s->layerName_ != s->sortingLayer) {
      s->layerName_ = s->sortingLayer;
      s->layerIndex_ = layers_.index(s->sortingLayer);
    }
    out.push_back({Item::SpriteItem, s->layerIndex_, s->order, s->sequence_, s});
  }
  if (forHooks) return;
  // Tile layers go on the Default layer with orders counted up from INT_MIN / 2, so they lie
  // behind sprites of any ordinary order there and stack in the order they were added. Blank slots
  // are counted too, which changes the numbers but not their sequence.
  int n = 0;
  for (TileLayer* t : tiles_) {
    ++n;
    if (t && usable(*t) && mask.contains(t->entity().layer()))
      out.push_back({Item::TilesItem, defaultLayer, INT_MIN / 2 + n, 0, t});
  }
  for (Text* t : texts_) {
    if (!t || !usable(*t) || t->text.empty() || !mask.contains(t->entity().layer()) || Canvas::of(t->entity()))
      continue;
    Vec2 p = t->transform().position().xy();
    // A font size of 50 is one world unit, so size 25 with a text.size() of 10 reaches 0.5 * 10 =
    // 5 units each way from the entity.
    float reach = t->fontSize / 50.0f * std::max<size_t>(1, t->text.size());  // generous: culls only the far away
    if (!overlaps(p - Vec2(reach, reach), p + Vec2(reach, reach), vmin, vmax)) continue;
    out.push_back({Item::TextItem, layers_.index(t->sortingLayer), t->order, t->sequence_, t});
  }
}

void Renderer::visibilityHooks(World& world, const std::vector<Camera*>& cams) {
  // A new number each frame means seenFrame_ need not be reset: a sprite counts as seen now only
  // if it carries this one.
  ++frame_;
  std::vector<Item> seen;
  for (Camera* cam : cams) {
    if (!cam->alive()) continue;
    collect(*cam, seen, true);
    EntityRef camera = cam->entity().ref();
    for (const Item& it : seen) {
      auto* s = static_cast<Sprite*>(const_cast<void*>(it.what));
      // A hook may destroy entities or remove components: look before each call.
      if (!camera.get()) break;
      if (!s->alive()) continue;
      // Set before the hooks run. A sprite in view of two cameras gets beforeDraw once for each,
      // but is still one seen sprite for the pass below.
      s->seenFrame_ = frame_;
      Entity& e = s->entity();
      // Indexed, with the size read again each time, because a hook may add components and make
      // the list reallocate.
      for (size_t i = 0; i < e.components().size(); ++i) {
        Component* c = e.components()[i].get();
        if ((c->type().hooks & hook::BeforeDraw) && c->alive() && c->enabled && !e.destroyed()) c->beforeDraw(*camera.get());
      }
    }
  }
  // Sprites no camera drew this frame, that one did before.
  for (size_t k = 0; k < sprites_.size(); ++k) {
    Sprite* s = sprites_[k];
    if (!s || !s->hooked_) continue;
    bool now = s->seenFrame_ == frame_;
    if (s->wasSeen_ && !now) {
      // Cleared before the checks, so leftView comes once per departure. A sprite that is dead or
      // on an inactive entity loses the mark without a call.
      s->wasSeen_ = false;
      Entity& e = s->entity();
      if (!s->alive() || !e.active()) continue;
      for (size_t i = 0; i < e.components().size(); ++i) {
        Component* c = e.components()[i].get();
        if ((c->type().hooks & hook::LeftView) && c->alive() && c->enabled && !e.destroyed()) c->leftView();
      }
    } else if (now) {
      s->wasSeen_ = true;
    }
  }
  (void)world;
}

// The order matters: animators advance first so that this frame shows their new state, and hooks
// run before drawing so that their changes are visible at once. drawFrameWorld asks for the
// cameras again, since a hook may have removed or disabled one. Without a target, animators and
// hooks still run and only the drawing is left out.
void Renderer::render(World& world) {
  const float dt = world.time().deltaTime();
  blend_ = world.time().stepBlend();
  for (size_t i = 0; i < animators_.size(); ++i)
    if (Animator* a = animators_[i]; a && usable(*a)) a->advance(dt);
  std::vector<Camera*> cams = liveCameras();
  visibilityHooks(world, cams);
  if (target_) drawFrameWorld(*target_);
  compact();
}

void Renderer::drawFrameWorld(RenderTarget& target) {
  target.beginFrame();
  SDL_Renderer* r = target.sdl();
  SDL_RenderSetClipRect(r, nullptr);
  // Black shows wherever no camera's viewport clears or draws.
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  drawnCount_ = 0;
  computeShifts();
  std::vector<Item> items;
  for (Camera* cam : liveCameras()) {
    collect(*cam, items, false);
    draw(target, *cam, items);
  }
  SDL_RenderSetClipRect(r, nullptr);
}

// Adds the overlays, in their list order, on top of the world; render() draws the world alone.
void Renderer::drawFrame(RenderTarget& target) {
  drawFrameWorld(target);
  for (auto& o : overlays_) o(target);
}

void Renderer::draw(RenderTarget& target, const Camera& cam, std::vector<Item>& items) {
  SDL_Renderer* r = target.sdl();
  View v = viewOf(cam, target.size());
  // The view moves by the camera's own smoothing shift, so camera and sprites are shown at the
  // same moment between steps.
  const Vec2 camShift = shiftOf(cam.transform());
  v.min = v.min + camShift;
  v.max = v.max + camShift;
  SDL_Rect clip{static_cast<int>(std::lround(v.x0)), static_cast<int>(std::lround(v.y0)),
                static_cast<int>(std::lround(v.w)), static_cast<int>(std::lround(v.h))};
  SDL_RenderSetClipRect(r, &clip);
  // Without this, whatever earlier cameras drew beneath the viewport stays and this one draws over
  // it.
  if (cam.clearBackground) {
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, byte(cam.background.r), byte(cam.background.g), byte(cam.background.b), 255);
    SDL_RenderFillRect(r, &clip);
  }
  std::sort(items.begin(), items.end());
  for (const Item& it : items) {
    switch (it.kind) {
      // Counts sprites per camera, so one that is drawn by two cameras adds two.
      case Item::SpriteItem: drawSprite(target, *static_cast<const Sprite*>(it.what), v); ++drawnCount_; break;
      case Item::TilesItem: drawTiles(target, *static_cast<const TileLayer*>(it.what), v); break;
      case Item::TextItem: drawWorldText(target, *static_cast<const Text*>(it.what), v); break;
    }
  }
}

// Zones, long blocks and backdrops: whole frames from the top left, the last row and column
// cut to fit. Turning is not supported here; the area is drawn upright.
namespace {
void drawTiled(RenderTarget& target, SDL_Texture* tex, const SpriteFrame& f, const SDL_FRect& area, float countX,
               float countY, int flip) {
  // The counts are how many frames fit along each side. A countX of 2.5 over an area 100 pixels
  // wide gives frames 40 wide and nx = 3, the last with fw = 0.5: half the source in 20 pixels.
  // Taking off 1e-3 before rounding up stops a count such as 3.0005 from adding a sliver of a
  // fourth.
  if (countX <= 0 || countY <= 0) return;
  const float tw = area.w / countX, th = area.h / countY;
  const int nx = static_cast<int>(std::ceil(countX - 1e-3f)), ny = static_cast<int>(std::ceil(countY - 1e-3f));
  if (static_cast<long long>(nx) * ny > 100000) return;  // a runaway scale would stall the frame
  for (int j = 0; j < ny; ++j) {
    const float fh = std::min(1.0f, countY - j);
    for (int i = 0; i < nx; ++i) {
      const float fw = std::min(1.0f, countX - i);
      SDL_Rect src{f.x, f.y, std::max(1, static_cast<int>(std::lround(f.w * fw))),
                   std::max(1, static_cast<int>(std::lround(f.h * fh)))};
      SDL_FRect dst{area.x + i * tw, area.y + j * th, tw * fw, th * fh};
      if (flip == 0) SDL_RenderCopyF(target.sdl(), tex, &src, &dst);
      else SDL_RenderCopyExF(target.sdl(), tex, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    }
  }
}
}  // namespace

// Needs an atlas and a frame on the sprite, since both are dereferenced unchecked.
void Renderer::drawSprite(RenderTarget& target, const Sprite& s, const View& v) {
  const Color& c = s.color;
  if (c.a <= 0) return;
  // Must come before f.opaque is read below: making the texture is what decodes the image and sets
  // that flag.
  SDL_Texture* tex = target.texture(*s.sprite.atlas);
  if (!tex) return;
  const SpriteFrame& f = *s.sprite.frame;
  const Transform& t = s.transform();
  const Vec2 scale = t.lossyScale();
  const float ppu = s.sprite.atlas->pixelsPerUnit;
  const float w = f.w / ppu * std::fabs(scale.x), h = f.h / ppu * std::fabs(scale.y);
  // A negative scale and the flip flag cancel each other out. The pivot is mirrored with the
  // picture so that it stays on the entity: flipped, a pivot of 0.25 becomes 0.75, and a frame 2
  // units wide starts 1.5 units to the left.
  bool fx = (scale.x < 0) != s.flipX, fy = (scale.y < 0) != s.flipY;
  float pvx = fx ? 1 - f.pivot.x : f.pivot.x, pvy = fy ? 1 - f.pivot.y : f.pivot.y;
  const Vec3 p = t.position() + Vec3(shiftOf(t), 0);
  // SDL wants the top-left corner, hence the + h: the top edge in world units, which py() turns
  // into the smaller pixel y.
  SDL_FRect dst{v.px(p.x - pvx * w), v.py(p.y - pvy * h + h), w * v.sx, h * v.sy};
  SDL_Rect src{f.x, f.y, f.w, f.h};
  // Colour, alpha and blend mode belong to the texture, which all sprites of an atlas share, so
  // they are set again for every sprite.
  SDL_SetTextureColorMod(tex, byte(c.r), byte(c.g), byte(c.b));
  SDL_SetTextureAlphaMod(tex, byte(c.a));
  // Solid blocks need no blending; on the software renderer that is most of a frame's cost.
  SDL_SetTextureBlendMode(tex, f.opaque && c.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  const int flip = (fx ? SDL_FLIP_HORIZONTAL : 0) | (fy ? SDL_FLIP_VERTICAL : 0);
  const float rot = t.rotation();
  if (s.tiled) {
    drawTiled(target, tex, f, dst, std::fabs(scale.x), std::fabs(scale.y), flip);
    return;
  }
  if (rot == 0 && flip == 0) {
    SDL_RenderCopyF(target.sdl(), tex, &src, &dst);
  } else {
    // The turning point is the pivot, measured from the top-left of dst. The angle is negated
    // because SDL turns clockwise for positive values, while world angles run the other way with y
    // up.
    SDL_FPoint centre{pvx * dst.w, (1 - pvy) * dst.h};
    SDL_RenderCopyExF(target.sdl(), tex, &src, &dst, -rot, &centre, static_cast<SDL_RendererFlip>(flip));
  }
}


// Remembers the answer per layer, including nullptr, so a missing or malformed atlas is logged on
// the first draw and not every frame.
const Atlas* Renderer::tileset(const TileLayer& t) {
  for (auto& [layer, atlas] : tilesets_)
    if (layer == &t) return atlas;
  const Atlas* a = nullptr;
  try {
    a = AtlasCache::instance().find(assets_, t.tileset);
  } catch (const LoadError& e) {
    log(e.what());
  }
  if (!a) logParts(t.entity().name(), ": no tileset atlas '", t.tileset, "' (art/", t.tileset, ".json); its tiles are not drawn");
  tilesets_.emplace_back(&t, a);
  return a;
}

void Renderer::drawTiles(RenderTarget& target, const TileLayer& t, const View& v) {
  const Atlas* atlas = tileset(t);
  if (!atlas || t.width <= 0 || t.height <= 0) return;
  SDL_Texture* tex = target.texture(*atlas);
  if (!tex) return;
  auto channel = [](float c) { return static_cast<Uint8>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255)); };
  SDL_SetTextureColorMod(tex, channel(t.color.r), channel(t.color.g), channel(t.color.b));
  SDL_SetTextureAlphaMod(tex, channel(t.color.a));
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  // Bottom-left corner at the entity; row 0 is the top row.
  const Vec3 origin = t.transform().position();
  // A camera far out (or of no sensible size) still gives whole cells to clip to.
  auto cell = [](float at) { return std::isnan(at) ? 0 : static_cast<int>(std::clamp(std::floor(at), -1e9f, 1e9f)); };
  // Tiles are one world unit square, so flooring the view's edges gives the visible range. With
  // origin.x = -10 and a view from -3.5 to 4.2 the columns are 6 to 14, cut to the map's width. A
  // layer wholly out of view leaves an empty range.
  const int c0 = std::max(0, cell(v.min.x - origin.x));
  const int c1 = std::min(t.width - 1, cell(v.max.x - origin.x));
  const int b0 = std::max(0, cell(v.min.y - origin.y));
  const int b1 = std::min(t.height - 1, cell(v.max.y - origin.y));
  for (int b = b0; b <= b1; ++b) {
    // b counts up from the bottom while rows count down from the top: in a map 10 high, b = 0 is
    // row 9.
    const int row = t.height - 1 - b;
    // Whole pixels, so neighbouring tiles meet without seams.
    const float top = std::floor(v.py(origin.y + b + 1)), bottom = std::floor(v.py(origin.y + b));
    for (int col = c0; col <= c1; ++col) {
      // The mask drops the top three bits of the stored value. An id of 0 is an empty cell, and an
      // id the atlas has no frame for is skipped as well.
      const int id = t.at(col, row) & 0x1FFFFFFF;
      const SpriteFrame* f = id ? atlas->tile(id) : nullptr;
      if (!f) continue;
      const float left = std::floor(v.px(origin.x + col)), right = std::floor(v.px(origin.x + col + 1));
      SDL_FRect dst{left, top, right - left, bottom - top};
      SDL_Rect src{f->x, f->y, f->w, f->h};
      // Chosen per tile, since one atlas can mix solid and see-through frames.
      SDL_SetTextureBlendMode(tex, f->opaque && t.color.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      SDL_RenderCopyF(target.sdl(), tex, &src, &dst);
    }
  }
}

// Converts font units to pixels at 50 per world unit: at 72 pixels per unit, size 50 is 72 pixels
// tall and an outline of 2 comes to 2.88, so 3. Both are at least 1 pixel, so a distant view does
// not round them away. The box has no size; it only marks the entity's position.
void Renderer::drawWorldText(RenderTarget& target, const Text& t, const View& v) {
  TextLook look;
  look.text = t.text;
  const float unitsTall = t.fontSize / 50.0f;
  look.pixelSize = std::max(1, static_cast<int>(std::lround(unitsTall * v.sy)));
  look.color = t.color;
  look.outlinePx = t.outline ? std::max(1, static_cast<int>(std::lround(t.outlineWidth * unitsTall * v.sy / t.fontSize))) : 0;
  look.outlineColor = t.outlineColor;
  look.align = static_cast<HAlign>(t.align);
  look.valign = static_cast<VAlign>(t.verticalAlign);
  Vec3 p = t.transform().position();
  SDL_FRect box{v.px(p.x), v.py(p.y), 0, 0};
  TextPainter::draw(target, look, box);
}

// Only queues the request; the file is written in endFrame(), and done may be empty.
void Renderer::requestCapture(std::filesystem::path file, std::function<void(bool)> done) {
  captures_.push_back({std::move(file), std::move(done)});
}

void Renderer::endFrame(World&) {
  if (!captures_.empty()) {
    // Taken out of the member first, so a done callback may request another capture, which then
    // waits for the next endFrame().
    auto captures = std::move(captures_);
    captures_.clear();
    std::unique_ptr<RenderTarget> image;
    RenderTarget* from = target_;
    if (!from) {
      // With no window, the frame is drawn once into memory, overlays included, and shared by all
      // waiting captures. If that image cannot be made, each callback still runs, with false.
      image = RenderTarget::inMemory(display_.resolution());
      if (image) drawFrame(*image);
      from = image.get();
    }
    for (auto& c : captures) {
      bool ok = from && from->savePng(c.file);
      if (c.done) c.done(ok);
    }
  }
  // Comes after the captures because SDL does not promise that the back buffer keeps its contents
  // once presented.
  if (target_) SDL_RenderPresent(target_->sdl());
}

}  // namespace zop
