/*
 * Draws text by rendering it once in white through SDL_ttf, keeping the texture in the render
 * target's cache, and tinting it at each draw. Measuring and drawing use the same cached fill
 * texture, so their sizes agree. An outline is a second, larger texture drawn beneath the fill.
 * The fonts are shared by the whole process and used under one mutex, while the textures belong to
 * a target.
 */
#include "engine/render/TextPainter.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <map>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/render/RenderTarget.h"

namespace zop {

namespace {

// Opens one face at each requested size and keeps it for later calls. It does no locking itself,
// so callers hold fontMutex().
class Fonts {
 public:
  static Fonts& instance() {
    static Fonts f;
    return f;
  }
  TTF_Font* at(int px) {
    px = px < 4 ? 4 : px > 400 ? 400 : px;
    if (!ready()) return nullptr;
    auto it = bySize_.find(px);
    if (it != bySize_.end()) return it->second;
    TTF_Font* f = TTF_OpenFontIndex(file_.c_str(), px, index_);
    if (!f) logParts("cannot open font ", file_, " at ", px, " px: ", TTF_GetError());
    else TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    // A failed open is stored as null, so that size is neither tried nor logged again.
    return bySize_[px] = f;
  }
  std::string description() { return ready() ? file_ + " #" + std::to_string(index_) : std::string(); }

 private:
  bool ready() {
    // The search runs once; after a failure file_ stays empty and later calls return false
    // straight away.
    if (tried_) return !file_.empty();
    tried_ = true;
    if (!TTF_WasInit() && TTF_Init() != 0) {
      logParts("text cannot be drawn: ", TTF_GetError());
      return false;
    }
    find();
    if (file_.empty()) log("no Japanese font found through fontconfig (install fonts-noto-cjk); text is not drawn");
    return !file_.empty();
  }
  // A bold Japanese face; the CJK fonts come as collections, so the face index matters.
  void find() {
    if (!FcInit()) return;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>("Noto Sans CJK JP:lang=ja"));
    FcPatternAddInteger(pat, FC_WEIGHT, FC_WEIGHT_BOLD);
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    if (match) {
      FcChar8* file = nullptr;
      int index = 0;
      FcCharSet* chars = nullptr;
      // Fontconfig returns its nearest match even when no suitable font is installed, so the face
      // is accepted only if it has these two characters.
      bool japanese = FcPatternGetCharSet(match, FC_CHARSET, 0, &chars) == FcResultMatch && chars &&
                      FcCharSetHasChar(chars, 0x30BE) && FcCharSetHasChar(chars, 0x5192);
      if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && japanese) {
        // The string belongs to the pattern, so it is copied before the pattern is destroyed.
        file_ = reinterpret_cast<const char*>(file);
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) index_ = index;
      }
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
  }

  bool tried_ = false;
  std::string file_;
  long index_ = 0;
  std::map<int, TTF_Font*> bySize_;
};

std::mutex& fontMutex() {
  static std::mutex m;
  return m;
}

// The white texture of a text (and of its outline), rendered once per target.
RenderTarget::Cached* rendered(RenderTarget& target, const TextLook& look, int outline) {
  // The key holds what changes the pixels: text, size, outline, wrap width and alignment. Colour
  // is left out because it is applied when drawing, so one texture serves differently coloured
  // copies of a text.
  std::string key;
  key.reserve(look.text.size() + 24);
  key.append(look.text).append("\x1f").append(std::to_string(look.pixelSize)).append(",");
  key.append(std::to_string(outline)).append(",").append(std::to_string(look.wrapPx)).append(",");
  key.push_back(static_cast<char>('0' + static_cast<int>(look.align)));
  // An entry without a texture marks an earlier failure and is reported as null without another
  // attempt.
  if (auto* c = target.cached(key)) return c->texture ? c : nullptr;
  // Outline and wrap alignment are state on the shared font, so the lock must cover both setting
  // them and rendering.
  std::lock_guard lock(fontMutex());
  TTF_Font* font = Fonts::instance().at(look.pixelSize);
  SDL_Surface* s = nullptr;
  if (font) {
    TTF_SetFontOutline(font, outline);
    TTF_SetFontWrappedAlign(font, look.align == HAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                  : look.align == HAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                : TTF_WRAPPED_ALIGN_CENTER);
    // The view need not end in a null character, which SDL_ttf requires, hence the copy.
    std::string text(look.text);
    // A wrap width of 0 breaks lines only at newlines.
    s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255},
                                       static_cast<Uint32>(look.wrapPx > 0 ? look.wrapPx : 0));
    TTF_SetFontOutline(font, 0);
  }
  SDL_Texture* t = s ? SDL_CreateTextureFromSurface(target.sdl(), s) : nullptr;
  int w = s ? s->w : 0, h = s ? s->h : 0;
  if (s) SDL_FreeSurface(s);
  if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  // A text that cannot be drawn is remembered too, so it is not tried every frame.
  RenderTarget::Cached& c = target.keep(key, t, w, h);
  return t ? &c : nullptr;
}

// Clamps to 0..1 and rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128.
Uint8 byte(float v) { return static_cast<Uint8>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255.0f + 0.5f); }

}  // namespace

std::string TextPainter::fontDescription() {
  std::lock_guard lock(fontMutex());
  return Fonts::instance().description();
}

Vec2 TextPainter::measure(RenderTarget& target, const TextLook& look) {
  if (look.text.empty()) return {};
  RenderTarget::Cached* c = rendered(target, look, 0);
  return c ? Vec2(static_cast<float>(c->w), static_cast<float>(c->h)) : Vec2{};
}

void TextPainter::draw(RenderTarget& target, const TextLook& look, const SDL_FRect& box) {
  if (look.text.empty() || look.color.a <= 0) return;
  RenderTarget::Cached* fill = rendered(target, look, 0);
  if (!fill) return;
  const float w = static_cast<float>(fill->w), h = static_cast<float>(fill->h);
  // For an 80 pixel text in a box at x 100 and 200 wide, left gives 100, centre 160 and right 220.
  // A text larger than the box is not clipped and spills over.
  float x = look.align == HAlign::Left ? box.x : look.align == HAlign::Right ? box.x + box.w - w : box.x + (box.w - w) / 2;
  float y = look.valign == VAlign::Top ? box.y : look.valign == VAlign::Bottom ? box.y + box.h - h : box.y + (box.h - h) / 2;
  if (look.outlinePx > 0) {
    if (RenderTarget::Cached* o = rendered(target, look, look.outlinePx)) {
      SDL_SetTextureColorMod(o->texture, byte(look.outlineColor.r), byte(look.outlineColor.g), byte(look.outlineColor.b));
      // The outline fades with the text: alphas of 0.5 and 0.5 draw it at 0.25.
      SDL_SetTextureAlphaMod(o->texture, byte(look.outlineColor.a * look.color.a));
      // The outline adds its thickness on each side, so its texture starts that much further up
      // and left to keep the glyphs aligned with the fill.
      SDL_FRect d{x - look.outlinePx, y - look.outlinePx, static_cast<float>(o->w), static_cast<float>(o->h)};
      SDL_RenderCopyF(target.sdl(), o->texture, nullptr, &d);
    }
    // The outline render may have replaced the fill's slot; look it up again.
    fill = rendered(target, look, 0);
    if (!fill) return;
  }
  // The tint stays on the cached texture, so it is set before each copy; otherwise another text
  // sharing the texture would leave its colour here.
  SDL_SetTextureColorMod(fill->texture, byte(look.color.r), byte(look.color.g), byte(look.color.b));
  SDL_SetTextureAlphaMod(fill->texture, byte(look.color.a));
  SDL_FRect d{x, y, w, h};
  SDL_RenderCopyF(target.sdl(), fill->texture, nullptr, &d);
}

}  // namespace zop
