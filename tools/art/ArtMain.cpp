// zop-art: compiles pixel-art sources into a PNG atlas and its frame index.
//   zop-art --palette palette.txt --out DIR source.art...
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "tools/art/ArtSource.h"
#include "tools/art/AtlasPacker.h"

namespace fs = std::filesystem;
using namespace zop::art;

namespace {

// Returns the whole file as one string. A file that cannot be opened throws an ArtError with its
// path, which main prints before it exits with 1.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) throw ArtError{p.string(), "cannot be read"};
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The game's Japanese font, found the way the game finds it.
std::string fontFile(int& index) {
  // Stays empty if fontconfig does not start or yields no file, and letter turns that into an
  // error. index is only written when a match is found, so the caller has to set it beforehand.
  std::string file;
  if (!FcInit()) return file;
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>("Noto Sans CJK JP:lang=ja"));
  FcPatternAddInteger(pat, FC_WEIGHT, FC_WEIGHT_BLACK);
  // Both substitutions have to be done before FcFontMatch, which expects a completed pattern. The
  // match is the closest installed font, not necessarily the one named.
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult r;
  if (FcPattern* m = FcFontMatch(nullptr, pat, &r)) {
    FcChar8* f = nullptr;
    // f points into the pattern m, so the path is copied into file before m is destroyed.
    if (FcPatternGetString(m, FC_FILE, 0, &f) == FcResultMatch) file = reinterpret_cast<const char*>(f);
    FcPatternGetInteger(m, FC_INDEX, 0, &index);
    FcPatternDestroy(m);
  }
  FcPatternDestroy(pat);
  return file;
}

// Sets one line of text as a white frame on clear ground. readFrames gets this function as its
// lettering callback, and finish copies the size and pixels and can then recolour them with a
// ramp.
Frame letter(const std::string& text, int pixels) {
  // The font is looked up once per run and kept. index must be declared before file, because the
  // call that initialises file also fills index.
  static int index = 0;
  static std::string file = fontFile(index);
  if (file.empty()) throw ArtError{"lettering", "no Japanese font found through fontconfig (install fonts-noto-cjk)"};
  if (!TTF_WasInit() && TTF_Init() != 0) throw ArtError{"lettering", TTF_GetError()};
  TTF_Font* font = TTF_OpenFontIndex(file.c_str(), pixels, index);
  if (!font) throw ArtError{"lettering", std::string("cannot open ") + file + ": " + TTF_GetError()};
  // Mono hinting together with solid rendering gives hard-edged letters without grey steps, as
  // pixel art needs.
  TTF_SetFontHinting(font, TTF_HINTING_MONO);
  SDL_Surface* s = TTF_RenderUTF8_Solid(font, text.c_str(), SDL_Color{255, 255, 255, 255});
  TTF_CloseFont(font);
  if (!s) throw ArtError{"lettering", std::string("cannot set '") + text + "'"};
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  Frame f;
  // Trimmed to the ink, so the frame is as small as the words.
  int x0 = rgba->w, y0 = rgba->h, x1 = -1, y1 = -1;
  auto* px = static_cast<Uint8*>(rgba->pixels);
  // The bounds start inside out, so the first inked pixel sets all four. If there is none, as with
  // blank text, x1 is still -1 after the loop.
  for (int y = 0; y < rgba->h; ++y)
    for (int x = 0; x < rgba->w; ++x)
      if (px[y * rgba->pitch + x * 4 + 3] > 127) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  if (x1 < 0) {
    SDL_FreeSurface(rgba);
    throw ArtError{"lettering", "'" + text + "' has no ink"};
  }
  // Both bounds are inclusive, hence the + 1: ink in columns 2 to 6 is 5 wide.
  f.w = x1 - x0 + 1;
  f.h = y1 - y0 + 1;
  f.pixels.assign(static_cast<size_t>(f.w * f.h), Rgba{});
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (px[y * rgba->pitch + x * 4 + 3] > 127) f.at(x - x0, y - y0) = {255, 255, 255, 255};
  SDL_FreeSurface(rgba);
  return f;
}

void writeAtlas(const fs::path& source, const Palette& palette, const fs::path& outDir) {
  const std::string name = source.stem().string();
  std::vector<Frame> frames = readFrames(slurp(source), source.string(), palette, letter);
  Sheet sheet = pack(frames);

  SDL_Surface* img = SDL_CreateRGBSurfaceWithFormat(0, sheet.w, sheet.h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!img) throw ArtError{name, SDL_GetError()};
  auto* px = static_cast<Uint8*>(img->pixels);
  for (int y = 0; y < sheet.h; ++y)
    for (int x = 0; x < sheet.w; ++x) {
      const Rgba& c = sheet.pixels[static_cast<size_t>(y * sheet.w + x)];
      // Rows are stepped by pitch, since SDL may pad them, while the sheet's own pixels are packed
      // without gaps.
      Uint8* d = px + y * img->pitch + x * 4;
      d[0] = c.r, d[1] = c.g, d[2] = c.b, d[3] = c.a;
    }
  fs::path png = outDir / (name + ".png");
  // Written beside and renamed, so a failed run never leaves half an image.
  fs::path tmp = outDir / (name + ".png.part");
  int rc = IMG_SavePNG(img, tmp.string().c_str());
  // Freed before the result is checked, so the throw below does not leak it.
  SDL_FreeSurface(img);
  if (rc != 0) throw ArtError{png.string(), std::string("cannot write: ") + IMG_GetError()};
  fs::rename(tmp, png);

  nlohmann::json index;
  index["image"] = name + ".png";
  index["width"] = sheet.w;
  index["height"] = sheet.h;
  index["pixelsPerUnit"] = 16;
  nlohmann::json& out = index["frames"] = nlohmann::json::object();
  for (const Placed& p : sheet.placed) {
    const Frame& f = *p.frame;
    nlohmann::json j = {{"x", p.x}, {"y", p.y}, {"w", f.w}, {"h", f.h}, {"pivot", {f.pivotX, f.pivotY}}};
    // A frame with four zero borders gets no "border" key, so a reader of the index has to treat
    // the key as optional.
    if (f.border[0] || f.border[1] || f.border[2] || f.border[3])
      j["border"] = {f.border[0], f.border[1], f.border[2], f.border[3]};
    out[f.name] = j;
  }
  std::ofstream(outDir / (name + ".json")) << index.dump(1) << "\n";
}

}  // namespace

// Exits with 0 on success, 1 when a source, palette or output fails, and 2 when the command line
// is incomplete.
int main(int argc, char** argv) {
  fs::path paletteFile, outDir;
  std::vector<fs::path> sources;
  for (int i = 1; i < argc; ++i) {
    // The ++i consumes the option's value, so that it is not taken for a source on the next turn.
    if (!std::strcmp(argv[i], "--palette") && i + 1 < argc) paletteFile = argv[++i];
    else if (!std::strcmp(argv[i], "--out") && i + 1 < argc) outDir = argv[++i];
    else sources.emplace_back(argv[i]);
  }
  if (outDir.empty() || sources.empty()) {
    std::cerr << "usage: zop-art [--palette FILE] --out DIR SOURCE.art...\n";
    return 2;
  }
  try {
    // Without --palette this stays empty, and a source can only use colours from its own 'colors'
    // blocks.
    Palette palette;
    if (!paletteFile.empty()) palette = readPalette(slurp(paletteFile), paletteFile.string());
    fs::create_directories(outDir);
    // The first failure ends the loop: atlases already written stay, and later sources are not
    // tried.
    for (auto& s : sources) writeAtlas(s, palette, outDir);
  } catch (const ArtError& e) {
    std::cerr << e.text() << "\n";
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "zop-art: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
