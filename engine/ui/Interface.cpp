/*
 * Turns input into actions on the laid-out controls, then draws the canvases. beginFrame runs
 * layout, pointer, keys and syncTextEntry in that order, because hit tests and focus moves read
 * the rectangles, laidOut_ flags and draw order that layout has just written. Drawing walks the
 * same trees from roots() with the same placement rule, so a click lands on what is seen. The
 * component callbacks keep the raw pointer lists up to date, and focus and hold pair such a
 * pointer with an entity reference. Canvas units run upwards; pixels() flips them for SDL.
 */
#include "engine/ui/Interface.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Utf8.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/platform/Display.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextPainter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Sketch.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace zop {

namespace {

// Clamps, then rounds to nearest: 0.5 gives 127.5 + 0.5, so 128.
Uint8 byte(float v) { return static_cast<Uint8>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255.0f + 0.5f); }
Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

bool live(const Component* c) { return c && c->alive() && c->entity().active(); }

// A field holding a pasted course is 12,001 characters: draw only its end, which is where the
// caret is (a whole line that long is wider than any texture).
std::string visibleTail(const std::string& text) {
  constexpr size_t kMostShown = 160;
  if (utf8::characters(text) <= kMostShown) return text;
  return "…" + std::string(utf8::last(text, kMostShown));
}

// Whether the keyboard may focus it (see Canvas::keyNavigation).
bool navigable(const Selectable* s) {
  // A control with no canvas counts as navigable.
  const Canvas* c = Canvas::of(s->entity());
  return !c || c->keyNavigation;
}

// Canvas rectangle to window pixels (y down).
SDL_FRect pixels(const CanvasRect& r, float scale, float height) {
  // The canvas rectangle's top edge becomes the pixel y: at scale 0.5 in a window 540 high, y 100
  // and h 200 give 540 - 150 = 390, with a height of 100.
  return {r.x * scale, height - (r.y + r.h) * scale, r.w * scale, r.h * scale};
}

void fillRect(SDL_Renderer* sdl, const SDL_FRect& r, Color c) {
  if (c.a <= 0 || r.w <= 0 || r.h <= 0) return;
  SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(sdl, byte(c.r), byte(c.g), byte(c.b), byte(c.a));
  SDL_RenderFillRectF(sdl, &r);
}

void frameRect(SDL_Renderer* sdl, const SDL_FRect& r, Color c, float width) {
  // The four bars lie inside `r`, so a border never makes a control larger than its rectangle.
  fillRect(sdl, {r.x, r.y, r.w, width}, c);
  fillRect(sdl, {r.x, r.y + r.h - width, r.w, width}, c);
  fillRect(sdl, {r.x, r.y, width, r.h}, c);
  fillRect(sdl, {r.x + r.w - width, r.y, width, r.h}, c);
}

// A frame stretched over `dst`, its borders kept at `border` pixels each when sliced.
void drawFrame(RenderTarget& t, const SpriteRef& s, const SDL_FRect& dst, Color tint, bool sliced, float px) {
  SDL_Texture* tex = t.texture(*s.atlas);
  if (!tex || tint.a <= 0) return;
  // These settings stay on the texture between draws, so each draw sets all of them again or it
  // would inherit the last sprite's tint.
  SDL_SetTextureColorMod(tex, byte(tint.r), byte(tint.g), byte(tint.b));
  SDL_SetTextureAlphaMod(tex, byte(tint.a));
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  const SpriteFrame& f = *s.frame;
  if (!sliced || !f.sliced()) {
    SDL_Rect src{f.x, f.y, f.w, f.h};
    SDL_RenderCopyF(t.sdl(), tex, &src, &dst);
    return;
  }
  // The border array runs left, bottom, right, top, while texture rows run downwards, so the top
  // border is the one added to f.y below.
  const int l = f.border[0], b = f.border[1], r = f.border[2], tp = f.border[3];
  const int sx[4] = {f.x, f.x + l, f.x + f.w - r, f.x + f.w};
  const int sy[4] = {f.y, f.y + tp, f.y + f.h - b, f.y + f.h};
  // Opposite borders may take at most half the box each, so they meet instead of crossing. An
  // 8-pixel border at px 4 wants 32; in a box 40 wide it gets 20, the middle column is 0 wide, and
  // the loop skips it.
  float L = std::min(l * px, dst.w / 2), R = std::min(r * px, dst.w / 2);
  float T = std::min(tp * px, dst.h / 2), B = std::min(b * px, dst.h / 2);
  const float dx[4] = {dst.x, dst.x + L, dst.x + dst.w - R, dst.x + dst.w};
  const float dy[4] = {dst.y, dst.y + T, dst.y + dst.h - B, dst.y + dst.h};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      SDL_Rect src{sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]};
      SDL_FRect d{dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
      if (src.w > 0 && src.h > 0 && d.w > 0 && d.h > 0) SDL_RenderCopyF(t.sdl(), tex, &src, &d);
    }
}

void clipTo(SDL_Renderer* sdl, const SDL_FRect& r) {
  SDL_Rect c{static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)),
             static_cast<int>(std::ceil(r.w)), static_cast<int>(std::ceil(r.h))};
  SDL_RenderSetClipRect(sdl, &c);
}

// The cast needs Text::Align and HAlign to keep their values in the same order.
HAlign halign(Text::Align a) { return static_cast<HAlign>(a); }

}  // namespace

Interface::Interface(Renderer& renderer, Display& display) : renderer_(renderer), display_(display) {
  // The callback holds `this`, so the renderer must not run it once the interface is gone.
  renderer_.addOverlay([this](RenderTarget& t) { draw(t); });
}

Interface::~Interface() = default;

Vec2 Interface::canvasSize() const {
  PixelSize s = display_.resolution();
  return CanvasScaler::size({static_cast<float>(s.width), static_cast<float>(s.height)});
}

// ---------------------------------------------------------------- tracking

Interface::Kind Interface::kindOf(const Component& c) {
  // The answer depends on the object's class and not on its state, so adding and removing a
  // component choose the same list. The casts there rely on this answer being right.
  if (dynamic_cast<const Canvas*>(&c)) return Kind::Canvas;
  if (dynamic_cast<const Selectable*>(&c)) return Kind::Selectable;
  if (dynamic_cast<const Sketch*>(&c)) return Kind::Sketch;
  return Kind::Other;
}

void Interface::componentAdded(Component& c) {
  switch (kinds_.get(c, kindOf)) {
    case Kind::Canvas: {
      auto* cv = static_cast<Canvas*>(&c);
      // Numbers canvases in the order they arrive, which settles ties between equal sortOrder
      // values in roots().
      cv->sequence_ = ++sequence_;
      canvases_.push_back(cv);
      break;
    }
    case Kind::Selectable: selectables_.push_back(static_cast<Selectable*>(&c)); break;
    case Kind::Sketch: sketches_.push_back(static_cast<Sketch*>(&c)); break;
    case Kind::Other: break;
  }
}

void Interface::componentRemoved(Component& c) {
  switch (kinds_.get(c, kindOf)) {
    case Kind::Canvas: std::erase(canvases_, static_cast<Canvas*>(&c)); break;
    case Kind::Selectable: std::erase(selectables_, static_cast<Selectable*>(&c)); break;
    case Kind::Sketch: std::erase(sketches_, static_cast<Sketch*>(&c)); break;
    case Kind::Other: break;
  }
  // Focus and hold are raw pointers, so they are dropped together with the list entry.
  if (focusPtr_ == &c) focusPtr_ = nullptr;
  if (held_ == &c) held_ = nullptr;
}

void Interface::entityReleased(Entity& e) {
  for (auto& c : e.components()) componentRemoved(*c);
}

Selectable* Interface::focused() const {
  // The order matters: the entity reference must still resolve before live() reads through the raw
  // pointer.
  return focusPtr_ && focus_.get() && live(focusPtr_) ? focusPtr_ : nullptr;
}

InputField* Interface::editing() const {
  auto* f = dynamic_cast<InputField*>(focused());
  return f && f->editing() ? f : nullptr;
}

void Interface::focus(Selectable* s) {
  Selectable* old = focused();
  if (old == s) return;
  if (old) {
    old->focused_ = false;
    // Leaving a field commits it, so clicking elsewhere fires its call just as Enter does.
    if (auto* f = dynamic_cast<InputField*>(old)) f->endEdit(true);
  }
  focusPtr_ = s;
  focus_ = s ? s->entity().ref() : EntityRef();
  if (s) s->focused_ = true;
}

std::vector<Canvas*> Interface::roots() const {
  std::vector<Canvas*> out;
  for (Canvas* c : canvases_) {
    if (!live(c)) continue;
    Entity* p = c->entity().parent();
    if (p && Canvas::of(*p)) continue;  // drawn as part of the canvas above it
    out.push_back(c);
  }
  // Lower sortOrder comes first and is therefore drawn underneath; among equals the later canvas
  // ends up on top.
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortOrder != b->sortOrder ? a->sortOrder < b->sortOrder : a->sequence_ < b->sequence_;
  });
  return out;
}

CanvasRect Interface::rectOf(const Entity& e) const {
  const Canvas* c = Canvas::of(e);
  Vec2 size = canvasSize();
  CanvasRect whole{0, 0, size.x, size.y};
  // An entity that carries its own canvas, or has none above it, answers with the whole canvas.
  // This also ends the recursion below, and since a canvas lies above any entity that gets past
  // here, parent() exists there.
  if (!c || &c->entity() == &e) return whole;
  return UiRect::placeEntity(e, rectOf(*e.parent()));
}

// ---------------------------------------------------------------- the frame

void Interface::layoutTree(Entity& e, const CanvasRect& parent) {
  if (!e.active()) return;
  // An entity with its own live canvas fills the rectangle it is given instead of being placed in
  // it. drawTree repeats this rule, so change both together or clicks will miss what is drawn.
  CanvasRect r = Canvas::of(e) == e.get<Canvas>() && e.get<Canvas>() ? parent : UiRect::placeEntity(e, parent);
  for (auto& c : e.components())
    if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->alive()) {
      s->rect_ = r;
      s->laidOut_ = true;
      // Numbers rise in drawing order, parents before children and earlier siblings before later
      // ones, so the highest number under a point is the topmost control.
      s->drawOrder_ = ++order_;
    }
  for (Transform* child : e.transform().children()) layoutTree(child->entity(), r);
}

void Interface::layout() {
  // Cleared for every control first, so one in an inactive branch or outside the canvases stays
  // false and can be neither clicked nor reached by arrows.
  for (Selectable* s : selectables_) s->laidOut_ = false;
  order_ = 0;
  Vec2 size = canvasSize();
  for (Canvas* c : roots()) layoutTree(c->entity(), {0, 0, size.x, size.y});
}

void Interface::pointer(World& world) {
  Input* in = world.services().input;
  if (!in) return;
  Vec2 p = in->pointer();
  if (in->pointerPressed()) {
    Selectable* hit = selectableAt(p);
    // A press on empty space clears the focus. A control on a canvas without key navigation is
    // held but not focused, except for an input field, which needs focus to receive typing.
    focus(hit && (navigable(hit) || dynamic_cast<InputField*>(hit)) ? hit : nullptr);
    held_ = hit;
    heldEntity_ = hit ? hit->entity().ref() : EntityRef();
    if (hit) {
      hit->held_ = true;
      hit->pointerPress(p);
    }
  }
  // The held control may have been removed or deactivated since the press; it then gets no move,
  // release or submit.
  if (held_ && (!heldEntity_.get() || !live(held_))) held_ = nullptr;
  // The frame of the press is left out because pointerPress already received this point.
  if (held_ && in->pointerHeld() && !in->pointerPressed()) held_->pointerMove(p);
  // A pointer that is simply no longer down counts as released too. A press and release within one
  // frame pass through both blocks, so a quick tap still clicks.
  if (held_ && (in->pointerReleased() || !in->pointerHeld())) {
    Selectable* s = held_;
    // Let go before the calls below, since pointerRelease and submit can run code that changes the
    // interface.
    held_ = nullptr;
    s->held_ = false;
    s->pointerRelease(p);
    // Sliding off the control before letting go cancels the click, as does a control disabled in
    // the meantime.
    if (s->rect_.contains(p) && s->interactable) s->submit();
  }
}

Selectable* Interface::selectableAt(Vec2 p) const {
  Selectable* hit = nullptr;
  for (Selectable* s : selectables_)
    if (live(s) && s->laidOut_ && s->interactable && s->rect_.contains(p) && (!hit || s->drawOrder_ > hit->drawOrder_))
      hit = s;
  return hit;
}

void Interface::moveFocus(int dx, int dy) {
  Selectable* from = focused();
  // The focused control has first claim on the arrow, so a slider can change its value instead of
  // losing focus.
  if (from && from->navigate(dx, dy)) return;
  Selectable* best = nullptr;
  float bestScore = 1e30f;
  for (Selectable* s : selectables_) {
    if (!live(s) || !s->laidOut_ || !s->interactable || s == from || !navigable(s)) continue;
    if (!from) {
      // With nothing focused, any direction picks the control drawn first.
      if (!best || s->drawOrder_ < best->drawOrder_) best = s;
      continue;
    }
    Vec2 d = s->rect_.centre() - from->rect_.centre();
    float along = d.x * static_cast<float>(dx) + d.y * static_cast<float>(dy);
    if (along <= 0) continue;
    float across = std::fabs(d.x * static_cast<float>(dy)) + std::fabs(d.y * static_cast<float>(dx));
    // Distance sideways costs double, so controls in line win. Moving right, one at offset (100,
    // 0) scores 100 and one at (60, 40) scores 60 + 80 = 140, so the first is chosen though the
    // second is nearer.
    float score = along + 2 * across;
    if (score < bestScore) bestScore = score, best = s;
  }
  if (best) focus(best);
}

void Interface::keys(World& world) {
  Input* in = world.services().input;
  // Takes the queue away first, so a key queued while these are handled waits for the next frame.
  std::vector<UiKey> ks = std::move(keys_);
  keys_.clear();
  if (in) {
    if (in->pressed("Submit")) ks.push_back(UiKey::Submit);
    if (in->pressed("Cancel")) ks.push_back(UiKey::Cancel);
    // Sticks and arrows: a push past half way is one step.
    float h = in->axis("Horizontal"), v = in->axis("Vertical");
    // Compares with last frame's value: going from 0.3 to 0.8 adds one Right, and holding 0.8 adds
    // no more until the axis has dropped to 0.5 or below.
    if (h > 0.5f && lastH_ <= 0.5f) ks.push_back(UiKey::Right);
    if (h < -0.5f && lastH_ >= -0.5f) ks.push_back(UiKey::Left);
    if (v > 0.5f && lastV_ <= 0.5f) ks.push_back(UiKey::Up);
    if (v < -0.5f && lastV_ >= -0.5f) ks.push_back(UiKey::Down);
    lastH_ = h;
    lastV_ = v;
  }
  // A key can arrive both as an event and as a virtual button: once per frame is enough.
  std::vector<UiKey> unique;
  // Backspace is exempt, so two presses in one frame remove two characters.
  for (UiKey k : ks)
    if (k == UiKey::Backspace || std::find(unique.begin(), unique.end(), k) == unique.end()) unique.push_back(k);
  ks = std::move(unique);
  InputField* field = editing();
  // Text goes in before the keys are handled, so letters typed in the same frame as Submit are
  // part of what is committed.
  if (field && in && !in->typedText().empty()) field->type(in->typedText());
  // The desktop's paste: a course string is too long to type.
  if (field && in && in->keyPressed("v") && (in->keyHeld("left ctrl") || in->keyHeld("right ctrl")))
    if (Device* device = world.services().device) field->type(device->clipboard());
  for (UiKey k : ks) {
    // Asked again for each key, because the one before may have started or ended editing.
    field = editing();
    if (field) {
      if (k == UiKey::Backspace) field->backspace();
      else if (k == UiKey::Submit) field->endEdit(true);
      else if (k == UiKey::Cancel) field->endEdit(false);
      continue;  // arrows stay in the field while typing
    }
    switch (k) {
      // Canvas y points up, so Up is +1; Tab moves the same way as Down.
      case UiKey::Up: moveFocus(0, 1); break;
      case UiKey::Down: moveFocus(0, -1); break;
      case UiKey::Left: moveFocus(-1, 0); break;
      case UiKey::Right: moveFocus(1, 0); break;
      case UiKey::Tab: moveFocus(0, -1); break;
      case UiKey::Submit:
        if (Selectable* s = focused(); s && s->interactable) s->submit();
        break;
      case UiKey::Cancel:
      case UiKey::Backspace: break;
    }
  }
}

void Interface::syncTextEntry() {
  InputField* f = editing();
  bool on = f != nullptr;
  // The handler hears only about changes between editing and not editing, which makes it cheap to
  // call this twice a frame.
  if (on == textEntryOn_) return;
  textEntryOn_ = on;
  // Drops a half-composed text, which would otherwise show up in the next field edited.
  if (!on) composition_.clear();
  if (!textEntry_) return;
  PixelSize px = display_.resolution();
  float s = CanvasScaler::scale({static_cast<float>(px.width), static_cast<float>(px.height)});
  SDL_FRect r = on ? pixels(f->rect(), s, static_cast<float>(px.height)) : SDL_FRect{};
  textEntry_(on, static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w), static_cast<int>(r.h));
}

void Interface::beginFrame(World& world) {
  // This count is the clock for both the notice's end and the caret's blinking.
  ++frame_;
  layout();
  pointer(world);
  keys(world);
  syncTextEntry();
}

void Interface::render(World&) {
  // Goes by index and rereads the size, because a sketch's frame may add components and grow the
  // list, which would invalidate iterators.
  for (size_t i = 0; i < sketches_.size(); ++i)
    if (Sketch* s = sketches_[i]; live(s) && s->enabled) s->runFrame();
  // Code run since beginFrame may have started or ended editing, so the desktop is told before
  // drawing.
  syncTextEntry();
  if (RenderTarget* t = renderer_.target()) draw(*t);
}

// ---------------------------------------------------------------- drawing

void Interface::draw(RenderTarget& t) {
  PixelSize px = t.size();
  const float W = static_cast<float>(px.width), H = static_cast<float>(px.height);
  const float scale = CanvasScaler::scale({W, H});
  Vec2 size = CanvasScaler::size({W, H});
  SDL_RenderSetClipRect(t.sdl(), nullptr);
  for (Canvas* c : roots()) drawTree(t, c->entity(), {0, 0, size.x, size.y}, scale, H);
  SDL_RenderSetClipRect(t.sdl(), nullptr);
  if (!notice().empty()) drawNotice(t, scale, W, H);
}

void Interface::notice(std::string text, double seconds) {
  notice_ = std::move(text);
  // Seconds become frames at 60 each: the default 5 lasts 300 frames, so a notice set at frame
  // 1000 is last shown at 1299. Zero seconds hides it at once, and 600 is the longest.
  noticeUntil_ = frame_ + static_cast<uint64_t>(std::clamp(seconds, 0.0, 600.0) * 60);
}

const std::string& Interface::notice() const {
  // Static, because the function returns a reference that must outlive the call.
  static const std::string none;
  return frame_ < noticeUntil_ ? notice_ : none;
}

// A band across the bottom of the window, above every canvas, so it reads on any screen.
void Interface::drawNotice(RenderTarget& t, float scale, float width, float height) {
  const float bandH = 96 * scale;
  // The band floats 24 units above the bottom edge: at scale 0.5 and height 540 it is 48 high and
  // starts at 540 - 48 - 12 = 480.
  const SDL_FRect band{0, height - bandH - 24 * scale, width, bandH};
  fillRect(t.sdl(), band, {0.05f, 0.05f, 0.12f, 0.85f});
  TextLook look;
  look.text = notice_;
  look.pixelSize = std::max(1, static_cast<int>(std::lround(44 * scale)));
  look.outlinePx = std::max(1, static_cast<int>(std::lround(2 * scale)));
  look.wrapPx = static_cast<int>(width * 0.9f);
  TextPainter::draw(t, look, band);
}

void Interface::drawTree(RenderTarget& t, Entity& e, const CanvasRect& parent, float scale, float height) {
  if (!e.active()) return;
  CanvasRect r = e.get<Canvas>() && Canvas::of(e) == e.get<Canvas>() ? parent : UiRect::placeEntity(e, parent);
  // An entity is drawn before its children, so they cover it, in the order layoutTree numbered
  // them.
  drawEntity(t, e, r, scale, height);
  for (Transform* child : e.transform().children()) drawTree(t, child->entity(), r, scale, height);
}

void Interface::drawEntity(RenderTarget& t, Entity& e, const CanvasRect& r, float scale, float height) {
  SDL_Renderer* sdl = t.sdl();
  const SDL_FRect box = pixels(r, scale, height);
  Color tint{1, 1, 1, 1};
  // The control's state colours the image and the control parts on the same entity; its Text keeps
  // its own colour.
  if (auto* s = e.get<Selectable>(); s && s->alive()) tint = s->tint();

  if (auto* img = e.get<Image>(); img && img->alive() && img->enabled) {
    Color c = times(img->color, tint);
    SDL_FRect dst = box;
    if (img->preserveAspect && img->sprite) {
      float fw = static_cast<float>(img->sprite.frame->w), fh = static_cast<float>(img->sprite.frame->h);
      // The smaller ratio makes the whole frame fit. A 32 x 32 frame in a 200 x 100 box gets k =
      // 3.125, so it is 100 x 100 and starts 50 from the left.
      float k = std::min(box.w / fw, box.h / fh);
      dst = {box.x + (box.w - fw * k) / 2, box.y + (box.h - fh * k) / 2, fw * k, fh * k};
    }
    bool clipped = img->fillAmount < 1;
    // The image is drawn at full size through a clip, so it is cut off and not squeezed. At 0.25
    // from End, a picture 200 wide shows only its last 50 pixels, starting at 150.
    if (clipped) {
      float f = std::clamp(img->fillAmount, 0.0f, 1.0f);
      SDL_FRect part = dst;
      if (img->fillMethod == Image::Fill::Horizontal) {
        part.w = dst.w * f;
        if (img->fillOrigin == Image::Origin::End) part.x = dst.x + dst.w - part.w;
      } else {
        part.h = dst.h * f;
        // Pixel y runs down, so filling from the bottom moves the part's top edge and filling from
        // the top leaves it alone.
        if (img->fillOrigin == Image::Origin::Start) part.y = dst.y + dst.h - part.h;
      }
      // With alpha 0 both drawing paths return early, so an empty bar does not depend on how an
      // empty clip behaves.
      if (part.w <= 0 || part.h <= 0) c.a = 0;
      clipTo(sdl, part);
    }
    if (img->sprite) drawFrame(t, img->sprite, dst, c, img->sliced, img->pixelScale * scale);
    else fillRect(sdl, dst, c);
    if (clipped) SDL_RenderSetClipRect(sdl, nullptr);
  }

  if (auto* s = e.get<Slider>(); s && s->alive()) {
    const float n = s->normalized();
    SDL_FRect track{box.x, box.y + box.h * 0.3f, box.w, box.h * 0.4f};
    fillRect(sdl, track, times(s->trackColor, tint));
    fillRect(sdl, {track.x, track.y, track.w * n, track.h}, times(s->fillColor, tint));
    float hw = box.h * 0.6f;
    // Centred on the value, so half of it hangs over the box at either end. In a box 200 x 50 at n
    // = 0.5 it is 30 wide and spans 85 to 115.
    SDL_FRect handle{box.x + box.w * n - hw / 2, box.y + box.h * 0.2f, hw, box.h * 0.6f};
    fillRect(sdl, handle, times(s->handleColor, tint));
    frameRect(sdl, handle, {0.1f, 0.1f, 0.15f, 1}, std::max(1.0f, 3 * scale));
  }

  if (auto* g = e.get<Toggle>(); g && g->alive()) {
    float side = std::min(box.w, box.h);
    SDL_FRect b{box.x, box.y + (box.h - side) / 2, side, side};
    fillRect(sdl, b, times(g->boxColor, tint));
    frameRect(sdl, b, {0.1f, 0.1f, 0.15f, 1}, std::max(1.0f, 4 * scale));
    if (g->isOn) fillRect(sdl, {b.x + side * 0.25f, b.y + side * 0.25f, side * 0.5f, side * 0.5f}, g->checkColor);
  }

  if (auto* f = e.get<InputField>(); f && f->alive()) {
    fillRect(sdl, box, times(f->backgroundColor, tint));
    frameRect(sdl, box, f->editing() ? Color{0.95f, 0.6f, 0.1f, 1} : Color{0.1f, 0.1f, 0.15f, 1},
              std::max(1.0f, 4 * scale));
    const float pad = 16 * scale;
    SDL_FRect inner{box.x + pad, box.y, std::max(0.0f, box.w - 2 * pad), box.h};
    TextLook look;
    look.pixelSize = std::max(1, static_cast<int>(std::lround(f->fontSize * scale)));
    look.align = HAlign::Left;
    std::string shown = f->text;
    // Composed text is only shown here; it is not in f->text, so committing the field does not
    // send it.
    if (f->editing() && !composition_.empty()) shown += composition_;
    shown = visibleTail(shown);
    if (shown.empty()) {
      look.text = f->placeholder;
      look.color = f->placeholderColor;
    } else {
      look.text = shown;
      look.color = f->textColor;
    }
    clipTo(sdl, box);
    TextPainter::draw(t, look, inner);
    // The caret shows for 30 frames, then hides for 30.
    if (f->editing() && (frame_ / 30) % 2 == 0) {
      TextLook typed = look;
      typed.text = shown;
      // Measures the shown text and not the placeholder, so the caret of an empty field stands at
      // the left.
      float w = shown.empty() ? 0 : TextPainter::measure(t, typed).x;
      fillRect(sdl, {inner.x + w + 2 * scale, box.y + box.h * 0.2f, std::max(1.0f, 4 * scale), box.h * 0.6f},
               f->textColor);
    }
    SDL_RenderSetClipRect(sdl, nullptr);
  }

  if (auto* k = e.get<Sketch>(); k && k->alive() && k->isSetUp()) {
    const float sx = box.w / static_cast<float>(k->width()), sy = box.h / static_cast<float>(k->height());
    clipTo(sdl, box);
    if (k->hasBackground()) fillRect(sdl, box, k->backgroundColor());
    for (const Sketch::Shape& s : k->shapes()) {
      // In mode 0 a shape's y counts up from the bottom. With a box 400 high at y 0, sy 2, s.y 10
      // and s.h 20, the top is 400 - 60 = 340; in the other modes it is 20.
      float top = k->axisMode() == 0 ? box.y + box.h - (s.y + s.h) * sy : box.y + s.y * sy;
      SDL_FRect d{box.x + s.x * sx, top, s.w * sx, s.h * sy};
      // A shape drawn backwards is turned round, since fillRect skips negative sizes: x 50 with
      // width -20 becomes x 30 with width 20.
      if (d.w < 0) d.x += d.w, d.w = -d.w;
      if (d.h < 0) d.y += d.h, d.h = -d.h;
      if (s.filled) fillRect(sdl, d, s.fill);
      if (s.stroked) frameRect(sdl, d, s.stroke, std::max(1.0f, std::min(sx, sy)));
    }
    SDL_RenderSetClipRect(sdl, nullptr);
  }

  if (auto* tx = e.get<Text>(); tx && tx->alive() && tx->enabled && !tx->text.empty()) {
    TextLook look;
    look.text = tx->text;
    look.pixelSize = std::max(1, static_cast<int>(std::lround(tx->fontSize * scale)));
    look.color = tx->color;
    // A wanted outline keeps at least one pixel, however small the window.
    look.outlinePx = tx->outline ? std::max(1, static_cast<int>(std::lround(tx->outlineWidth * scale))) : 0;
    look.outlineColor = tx->outlineColor;
    look.align = halign(tx->align);
    look.valign = static_cast<VAlign>(tx->verticalAlign);
    look.wrapPx = tx->wrap && box.w > 0 ? static_cast<int>(box.w) : 0;
    TextPainter::draw(t, look, box);
  }
}

}  // namespace zop
