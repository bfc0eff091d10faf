#include "engine/render/TextPainter.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/render/RenderTarget.h"

namespace zop {

namespace {

// Font sizes clamp to this range, and texts are bounded for it.
int fontPixels(int px) { return px < 4 ? 4 : px > 400 ? 400 : px; }

// The fonts in use, one per pixel size. It owns them, and SDL_ttf and fontconfig when it
// started them: every font is closed before the libraries shut down, at exit.
class Fonts {
 public:
  static Fonts& instance() {
    static Fonts f;
    return f;
  }
  Fonts() = default;
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;
  ~Fonts() {
    bySize_.clear();  // a font closed after TTF_Quit would use a freed library
    if (startedTtf_ && TTF_WasInit()) TTF_Quit();
    if (startedFc_) FcFini();
  }
  TTF_Font* at(int px) {
    px = fontPixels(px);
    if (!ready()) return nullptr;
    auto it = bySize_.find(px);
    if (it != bySize_.end()) return it->second.get();
    TTF_Font* f = TTF_OpenFontIndex(file_.c_str(), px, index_);
    if (!f) logParts("cannot open font ", file_, " at ", px, " px: ", TTF_GetError());
    else TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    bySize_[px].reset(f);
    return f;
  }
  std::string description() { return ready() ? file_ + " #" + std::to_string(index_) : std::string(); }

 private:
  struct Close {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
  };

  bool ready() {
    if (tried_) return !file_.empty();
    tried_ = true;
    if (!TTF_WasInit()) {
      if (TTF_Init() != 0) {
        logParts("text cannot be drawn: ", TTF_GetError());
        return false;
      }
      startedTtf_ = true;
    }
    find();
    if (file_.empty()) log("no Japanese font found through fontconfig (install fonts-noto-cjk); text is not drawn");
    return !file_.empty();
  }
  // A bold Japanese face; the CJK fonts come as collections, so the face index matters.
  void find() {
    if (!FcInit()) return;
    startedFc_ = true;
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
      bool japanese = FcPatternGetCharSet(match, FC_CHARSET, 0, &chars) == FcResultMatch && chars &&
                      FcCharSetHasChar(chars, 0x30BE) && FcCharSetHasChar(chars, 0x5192);
      if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && japanese) {
        file_ = reinterpret_cast<const char*>(file);
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) index_ = index;
      }
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
  }

  bool tried_ = false;
  bool startedTtf_ = false;
  bool startedFc_ = false;
  std::string file_;
  long index_ = 0;
  std::map<int, std::unique_ptr<TTF_Font, Close>> bySize_;
};

std::mutex& fontMutex() {
  static std::mutex m;
  return m;
}

// The white texture of a text (and of its outline), rendered once per target.
RenderTarget::Cached* rendered(RenderTarget& target, const TextLook& look, int outline) {
  std::string key;
  key.reserve(look.text.size() + 24);
  key.append(look.text).append("\x1f").append(std::to_string(look.pixelSize)).append(",");
  key.append(std::to_string(outline)).append(",").append(std::to_string(look.wrapPx)).append(",");
  key.push_back(static_cast<char>('0' + static_cast<int>(look.align)));
  if (auto* c = target.cached(key)) return c->texture ? c : nullptr;
  std::lock_guard lock(fontMutex());
  TTF_Font* font = Fonts::instance().at(look.pixelSize);
  SDL_Surface* s = nullptr;
  if (font) {
    TTF_SetFontOutline(font, outline);
    TTF_SetFontWrappedAlign(font, look.align == HAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                  : look.align == HAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                : TTF_WRAPPED_ALIGN_CENTER);
    std::string text(look.text);
    s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255},
                                       static_cast<Uint32>(look.wrapPx > 0 ? look.wrapPx : 0));
    TTF_SetFontOutline(font, 0);
  }
  const SurfacePtr owned(s);
  TexturePtr t(s ? SDL_CreateTextureFromSurface(target.sdl(), s) : nullptr);
  int w = s ? s->w : 0, h = s ? s->h : 0;
  if (t) SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
  // A text that cannot be drawn is remembered too, so it is not tried every frame.
  RenderTarget::Cached& c = target.keep(key, std::move(t), w, h);
  return c.texture ? &c : nullptr;
}

// Clamps to 0..1 and rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128.
Uint8 byte(float v) { return static_cast<Uint8>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255.0f + 0.5f); }

// Hard bounds whatever the room: SDL_ttf copies a text onto the stack before it wraps it.
constexpr size_t kMostBytes = 64 * 1024;
constexpr long long kMostChars = 8192;

bool lineBreak(char c) { return c == '\n' || c == '\r'; }

// The room a text can be seen in: the picture it is drawn into, which clips it.
PixelSize room(RenderTarget& target) {
  PixelSize s = target.size();
  return s.width > 0 && s.height > 0 ? s : PixelSize{1920, 1080};
}

// How much of a text can show in a room: lines are at least a pixel size apart and no glyph is
// narrower than an eighth of it; a line cut at the top or bottom edge still shows.
struct Reach {
  long long rows, perLine, total;
  size_t wholeBytes;  // a text no longer than this, with fewer breaks than rows, shows whole
};

Reach reachIn(int pixelSize, int wrapPx, PixelSize area) {
  using Count = long long;
  const Count px = fontPixels(pixelSize);
  const Count advance = std::max<Count>(1, px / 8);
  const Count rows = std::max(0, area.height) / px + 2;
  const Count width = wrapPx > 0 ? std::min<Count>(wrapPx, 1 << 20) : std::max(0, area.width);
  const Count columns = width / advance + 2;
  // A wrapped line may fill every row.
  const Count perLine = wrapPx > 0 ? columns * rows : columns;
  const Count total = std::min(columns * rows, kMostChars);
  return {rows, perLine, total, static_cast<size_t>(std::min({perLine, total, static_cast<Count>(kMostBytes)}))};
}

bool showsWhole(std::string_view text, const Reach& r) {
  return text.size() <= r.wholeBytes && std::count_if(text.begin(), text.end(), lineBreak) < r.rows;
}

// The look as it can be drawn: the text itself in nearly every frame, a cut copy in `keep`
// only when it is too long for the room.
TextLook bounded(const TextLook& look, std::string& keep, RenderTarget& target) {
  const PixelSize area = room(target);
  if (showsWhole(look.text, reachIn(look.pixelSize, look.wrapPx, area))) return look;
  TextLook b = look;
  keep = TextPainter::visiblePart(look.text, look.pixelSize, look.wrapPx, area);
  b.text = keep;
  return b;
}

}  // namespace

std::string TextPainter::fontDescription() {
  std::lock_guard lock(fontMutex());
  return Fonts::instance().description();
}

std::string TextPainter::visiblePart(std::string_view text, int pixelSize, int wrapPx, PixelSize area) {
  const Reach r = reachIn(pixelSize, wrapPx, area);
  if (showsWhole(text, r)) return std::string(text);
  const long long rows = r.rows, perLine = r.perLine, total = r.total;

  std::string out;
  long long lines = 1, inLine = 0, chars = 0;
  for (size_t i = 0; i < text.size();) {
    const bool breaks = lineBreak(text[i]);
    // A CR LF pair is one break.
    const size_t n = breaks ? (text.compare(i, 2, "\r\n") == 0 ? 2 : 1) : utf8::charBytes(text, i);
    if (chars >= total || out.size() + n > kMostBytes || (breaks && lines >= rows)) break;
    if (breaks) {
      ++lines;
      inLine = 0;
    } else if (inLine >= perLine) {
      // Past the right edge: nothing more of this line shows.
      i = text.find_first_of("\n\r", i);
      if (i == std::string_view::npos) break;
      continue;
    } else {
      ++inLine;
    }
    out.append(text.substr(i, n));
    ++chars;
    i += n;
  }
  return out;
}

Vec2 TextPainter::measure(RenderTarget& target, const TextLook& full) {
  if (full.text.empty()) return {};
  std::string shown;
  const TextLook look = bounded(full, shown, target);
  RenderTarget::Cached* c = rendered(target, look, 0);
  return c ? Vec2(static_cast<float>(c->w), static_cast<float>(c->h)) : Vec2{};
}

void TextPainter::draw(RenderTarget& target, const TextLook& full, const SDL_FRect& box) {
  if (full.text.empty() || full.color.a <= 0) return;
  std::string shown;
  const TextLook look = bounded(full, shown, target);
  RenderTarget::Cached* fill = rendered(target, look, 0);
  if (!fill) return;
  const float w = static_cast<float>(fill->w), h = static_cast<float>(fill->h);
  float x = look.align == HAlign::Left ? box.x : look.align == HAlign::Right ? box.x + box.w - w : box.x + (box.w - w) / 2;
  float y = look.valign == VAlign::Top ? box.y : look.valign == VAlign::Bottom ? box.y + box.h - h : box.y + (box.h - h) / 2;
  if (look.outlinePx > 0) {
    if (RenderTarget::Cached* o = rendered(target, look, look.outlinePx)) {
      SDL_SetTextureColorMod(o->texture.get(), byte(look.outlineColor.r), byte(look.outlineColor.g), byte(look.outlineColor.b));
      SDL_SetTextureAlphaMod(o->texture.get(), byte(look.outlineColor.a * look.color.a));
      SDL_FRect d{x - look.outlinePx, y - look.outlinePx, static_cast<float>(o->w), static_cast<float>(o->h)};
      SDL_RenderCopyF(target.sdl(), o->texture.get(), nullptr, &d);
    }
    // The outline render may have replaced the fill's slot; look it up again.
    fill = rendered(target, look, 0);
    if (!fill) return;
  }
  SDL_SetTextureColorMod(fill->texture.get(), byte(look.color.r), byte(look.color.g), byte(look.color.b));
  SDL_SetTextureAlphaMod(fill->texture.get(), byte(look.color.a));
  SDL_FRect d{x, y, w, h};
  SDL_RenderCopyF(target.sdl(), fill->texture.get(), nullptr, &d);
}

}  // namespace zop
