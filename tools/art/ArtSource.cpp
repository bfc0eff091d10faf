/*
 * Turns the text of a palette or a pixel-art source into colours and finished frames. readFrames
 * goes through the lines and gathers one frame's options and rows in a Pending; the next 'frame'
 * or 'colors' line, or the end of the text, closes it and finish makes its pixels. Finished frames
 * are kept in source order, so a later one can start from an earlier one by name. Bad input throws
 * an ArtError, and then no frames are returned.
 */
#include "tools/art/ArtSource.h"

#include <algorithm>
#include <optional>
#include <sstream>

namespace zop::art {

namespace {

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The -1 for other characters lets parseColour reject them, since both digits of a pair must be at
// least 0.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool parseColour(const std::string& s, Rgba& out) {
  if (s.size() != 7 && s.size() != 9) return false;
  if (s[0] != '#') return false;
  uint8_t v[4] = {0, 0, 0, 255};
  // Each turn reads the two digits after position i into channel i / 2. "#ff8000" takes three
  // turns and gives 255, 128, 0, with alpha left at its preset 255; nine characters take a fourth
  // turn that sets alpha.
  for (size_t i = 0; i + 1 < s.size(); i += 2) {
    int hi = hexDigit(s[i + 1]), lo = hexDigit(s[i + 2]);
    if (hi < 0 || lo < 0) return false;
    v[i / 2] = static_cast<uint8_t>(hi * 16 + lo);
  }
  out = {v[0], v[1], v[2], v[3]};
  return true;
}

void colourLine(const std::vector<std::string>& w, Palette& p, const std::string& where) {
  if (w.size() != 2 || w[0].size() != 1) throw ArtError{where, "a colour line is: CHARACTER #rrggbb"};
  if (w[0][0] == '.' || w[0][0] == '#') throw ArtError{where, "'.' (clear) and '#' (comments) cannot be colours"};
  Rgba c;
  if (!parseColour(w[1], c)) throw ArtError{where, "'" + w[1] + "' is not #rrggbb or #rrggbbaa"};
  // Assigning replaces an earlier colour for the same character, so a source's own block can
  // override the shared palette.
  p[w[0][0]] = c;
}

float number(const std::vector<std::string>& w, size_t i, const std::string& where) {
  if (i >= w.size()) throw ArtError{where, "a number is missing after '" + w[i - 1] + "'"};
  try {
    size_t used = 0;
    float v = std::stof(w[i], &used);
    // stof stops at the first character it cannot use, so "3px" would pass as 3. The throw is
    // caught just below and gives the same message as text with no number in it.
    if (used != w[i].size()) throw std::invalid_argument("");
    return v;
  } catch (const std::exception&) {
    throw ArtError{where, "'" + w[i] + "' is not a number"};
  }
}

// What a frame's lines have asked for, before any pixels are made. Zero, an empty string or a
// scale of 1 means the option was not given.
struct Pending {
  Frame frame;
  std::vector<std::pair<int, std::string>> rows;  // full grid rows, in order
  // Replacement rows with their row number in the frame, counted from 0 at the top; the numbers in
  // rows are source lines instead.
  std::vector<std::pair<int, std::string>> replaced;
  std::string from;
  bool mirror = false;
  int shiftX = 0, shiftY = 0, scale = 1;
  char outline = 0, shadow = 0;
  std::string ramp;
  int fontPixels = 0;
  std::string lettering;
  // The file and line of the 'frame' line, used for errors that belong to the frame as a whole.
  std::string where;
};

Rgba pixel(char c, const Palette& p, const std::string& where) {
  if (c == '.') return {};
  auto it = p.find(c);
  if (it == p.end()) throw ArtError{where, std::string("'") + c + "' is not in the palette"};
  return it->second;
}

// Makes the base pixels from lettering, an earlier frame or the grid, in that order of preference,
// then applies replaced rows, shift, mirror, ramp, outline, shadow and scale. This order is fixed,
// whatever the order of the options on the frame line, so for example a shadow also falls behind
// the outline and both are enlarged by the scale.
Frame finish(Pending& f, const std::vector<Frame>& done, const Palette& p, const Lettering& letters) {
  Frame out = f.frame;
  if (f.fontPixels) {
    if (!letters) throw ArtError{f.where, "lettering needs the font, which this run does not have"};
    if (f.lettering.empty()) throw ArtError{f.where, "a 'font' frame needs its text on the next line"};
    Frame set = letters(f.lettering, f.fontPixels);
    out.w = set.w;
    out.h = set.h;
    out.pixels = set.pixels;
  } else if (!f.from.empty()) {
    auto it = std::find_if(done.begin(), done.end(), [&](const Frame& d) { return d.name == f.from; });
    if (it == done.end()) throw ArtError{f.where, "no earlier frame '" + f.from + "' to start from"};
    // Only the size and pixels are taken, with the earlier frame's effects already in them. Pivot
    // and border come from the new frame's own line.
    out.w = it->w;
    out.h = it->h;
    out.pixels = it->pixels;
    if (!f.rows.empty()) throw ArtError{f.where, "a frame made from another replaces rows with 'row N', not a grid"};
  } else {
    if (f.rows.empty()) throw ArtError{f.where, "frame '" + out.name + "' has no rows"};
    out.w = static_cast<int>(f.rows[0].second.size());
    out.h = static_cast<int>(f.rows.size());
    out.pixels.assign(static_cast<size_t>(out.w * out.h), Rgba{});
    for (int y = 0; y < out.h; ++y) {
      const auto& [line, row] = f.rows[static_cast<size_t>(y)];
      std::string at = f.where.substr(0, f.where.rfind(':')) + ":" + std::to_string(line);
      if (static_cast<int>(row.size()) != out.w)
        throw ArtError{at, "row is " + std::to_string(row.size()) + " wide; the frame's first row is " + std::to_string(out.w)};
      for (int x = 0; x < out.w; ++x) out.at(x, y) = pixel(row[static_cast<size_t>(x)], p, at);
    }
  }
  for (auto& [n, row] : f.replaced) {
    if (n < 0 || n >= out.h) throw ArtError{f.where, "row " + std::to_string(n) + " is outside the frame"};
    if (static_cast<int>(row.size()) != out.w) throw ArtError{f.where, "row " + std::to_string(n) + " has the wrong width"};
    for (int x = 0; x < out.w; ++x) out.at(x, n) = pixel(row[static_cast<size_t>(x)], p, f.where);
  }
  if (f.shiftX || f.shiftY) {
    // Moved into a cleared copy, because shifting in place could overwrite pixels not yet read.
    // Whatever leaves the frame is lost, and the size stays the same.
    Frame moved = out;
    std::fill(moved.pixels.begin(), moved.pixels.end(), Rgba{});
    for (int y = 0; y < out.h; ++y)
      for (int x = 0; x < out.w; ++x) {
        int nx = x + f.shiftX, ny = y + f.shiftY;
        if (nx >= 0 && ny >= 0 && nx < out.w && ny < out.h) moved.at(nx, ny) = out.at(x, y);
      }
    out = moved;
  }
  if (f.mirror)
    for (int y = 0; y < out.h; ++y) std::reverse(out.pixels.begin() + y * out.w, out.pixels.begin() + (y + 1) * out.w);
  if (!f.ramp.empty()) {
    // Bands over the rows the drawing covers, not the whole frame.
    int top = out.h, bottom = -1;
    for (int y = 0; y < out.h; ++y)
      for (int x = 0; x < out.w; ++x)
        if (out.at(x, y).a) top = std::min(top, y), bottom = std::max(bottom, y);
    const int bands = static_cast<int>(f.ramp.size());
    for (int y = top; y <= bottom; ++y) {
      // Splits the covered rows as evenly as whole rows allow. With 3 colours over 7 rows, y - top
      // of 0 to 6 gives bands 0, 0, 0, 1, 1, 2, 2. A frame with nothing drawn skips the loop, as
      // bottom stays above top.
      int band = std::min(bands - 1, (y - top) * bands / std::max(1, bottom - top + 1));
      Rgba c = pixel(f.ramp[static_cast<size_t>(band)], p, f.where);
      for (int x = 0; x < out.w; ++x)
        if (out.at(x, y).a) out.at(x, y) = c;
    }
  }
  if (f.outline) {
    Rgba ring = pixel(f.outline, p, f.where);
    Frame grown = out;
    grown.w = out.w + 2;
    grown.h = out.h + 2;
    grown.pixels.assign(static_cast<size_t>(grown.w * grown.h), Rgba{});
    for (int y = 0; y < out.h; ++y)
      for (int x = 0; x < out.w; ++x) grown.at(x + 1, y + 1) = out.at(x, y);
    for (int y = 0; y < grown.h; ++y)
      for (int x = 0; x < grown.w; ++x) {
        if (grown.at(x, y).a) continue;
        bool touches = false;
        for (int dy = -1; dy <= 1 && !touches; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            // The grown frame is one pixel larger on each side, so - 1 leads back to the old
            // coordinates. Testing the old frame keeps the ring one pixel thick, as ring pixels
            // already set do not count as art. Diagonal neighbours do count.
            int ox = x + dx - 1, oy = y + dy - 1;
            if (ox >= 0 && oy >= 0 && ox < out.w && oy < out.h && out.at(ox, oy).a) touches = true;
          }
        if (touches) grown.at(x, y) = ring;
      }
    // The pivot stays on the same art pixel.
    grown.pivotX = (out.pivotX * out.w + 1) / grown.w;
    // Pivots are fractions of the size. A pivotY of 0 on a frame 2 high becomes (0 * 2 + 1) / 4 =
    // 0.25, one pixel up from the new bottom edge.
    grown.pivotY = (out.pivotY * out.h + 1) / grown.h;
    out = grown;
  }
  if (f.shadow) {
    Rgba dark = pixel(f.shadow, p, f.where);
    Frame under = out;
    under.w = out.w + 1;
    under.h = out.h + 1;
    under.pixels.assign(static_cast<size_t>(under.w * under.h), Rgba{});
    for (int y = 0; y < out.h; ++y)
      for (int x = 0; x < out.w; ++x)
        if (out.at(x, y).a) under.at(x + 1, y + 1) = dark;
    // A second pass, after the whole shadow is down, so that the shadow of one pixel never covers
    // the art of its neighbour.
    for (int y = 0; y < out.h; ++y)
      for (int x = 0; x < out.w; ++x)
        if (out.at(x, y).a) under.at(x, y) = out.at(x, y);
    // The extra column is on the right, so the distance from the left is unchanged; the extra row
    // is at the bottom, where pivotY is measured from, so that one gains a pixel.
    under.pivotX = out.pivotX * out.w / under.w;
    under.pivotY = (out.pivotY * out.h + 1) / under.h;
    out = under;
  }
  if (f.scale > 1) {
    Frame big = out;
    big.w = out.w * f.scale;
    big.h = out.h * f.scale;
    big.pixels.assign(static_cast<size_t>(big.w * big.h), Rgba{});
    for (int y = 0; y < big.h; ++y)
      for (int x = 0; x < big.w; ++x) big.at(x, y) = out.at(x / f.scale, y / f.scale);
    // Borders are counted in pixels and grow with the art, while the pivot is a fraction and stays
    // as it is.
    for (int& b : big.border) b *= f.scale;
    out = big;
  }
  return out;
}

}  // namespace

Palette readPalette(const std::string& text, const std::string& file) {
  Palette p;
  std::istringstream in(text);
  int n = 0;
  for (std::string line; std::getline(in, line);) {
    ++n;
    auto w = words(line);
    if (w.empty() || w[0][0] == '#') continue;
    colourLine(w, p, file + ":" + std::to_string(n));
  }
  return p;
}

// The palette is taken by value, so colours a source defines for itself do not reach the next
// source.
std::vector<Frame> readFrames(const std::string& text, const std::string& file, Palette palette,
                              const Lettering& lettering) {
  std::vector<Frame> done;
  std::optional<Pending> cur;
  bool inColours = false;
  std::istringstream in(text);
  int n = 0;
  // Finishes the open frame, if there is one. finish searches done before the new frame is added,
  // so a frame cannot start from itself.
  auto close = [&] {
    if (!cur) return;
    done.push_back(finish(*cur, done, palette, lettering));
    cur.reset();
  };
  for (std::string line; std::getline(in, line);) {
    ++n;
    // getline leaves the carriage return of a Windows line ending, which would otherwise end up in
    // a 'font' frame's text.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string where = file + ":" + std::to_string(n);
    auto w = words(line);
    if (w.empty()) continue;
    if (w[0][0] == '#') continue;
    if (inColours) {
      if (w[0] == "end") inColours = false;
      else colourLine(w, palette, where);
      continue;
    }
    if (w[0] == "colors") {
      // The open frame is finished with the colours known so far, so a block affects only the
      // frames after it. Pixel rows after the block need a new 'frame' line.
      close();
      inColours = true;
      continue;
    }
    if (w[0] == "frame") {
      close();
      if (w.size() < 2) throw ArtError{where, "a frame needs a name"};
      Pending f;
      f.frame.name = w[1];
      f.where = where;
      // Checked after close(), so that the frame just before this one is already in done and is
      // compared too.
      if (std::any_of(done.begin(), done.end(), [&](const Frame& d) { return d.name == w[1]; }))
        throw ArtError{where, "frame '" + w[1] + "' is named twice"};
      for (size_t i = 2; i < w.size(); ++i) {
        if (w[i] == "pivot") {
          f.frame.pivotX = number(w, ++i, where);
          f.frame.pivotY = number(w, ++i, where);
        } else if (w[i] == "from") {
          if (++i >= w.size()) throw ArtError{where, "'from' needs a frame name"};
          f.from = w[i];
        } else if (w[i] == "mirror") {
          f.mirror = true;
        } else if (w[i] == "shift") {
          // Fractions are cut off towards zero, so 1.9 shifts by 1. Negative values shift left or
          // up.
          f.shiftX = static_cast<int>(number(w, ++i, where));
          f.shiftY = static_cast<int>(number(w, ++i, where));
        } else if (w[i] == "outline") {
          if (++i >= w.size() || w[i].size() != 1) throw ArtError{where, "'outline' needs one palette character"};
          f.outline = w[i][0];
        } else if (w[i] == "shadow") {
          if (++i >= w.size() || w[i].size() != 1) throw ArtError{where, "'shadow' needs one palette character"};
          f.shadow = w[i][0];
        } else if (w[i] == "ramp") {
          while (i + 1 < w.size() && w[i + 1].size() == 1) f.ramp += w[++i];
          if (f.ramp.empty()) throw ArtError{where, "'ramp' needs palette characters"};
        } else if (w[i] == "font") {
          f.fontPixels = static_cast<int>(number(w, ++i, where));
          if (f.fontPixels < 6 || f.fontPixels > 128) throw ArtError{where, "font size must be 6 to 128 pixels"};
        } else if (w[i] == "scale") {
          f.scale = static_cast<int>(number(w, ++i, where));
          if (f.scale < 1 || f.scale > 16) throw ArtError{where, "scale must be 1 to 16"};
        } else if (w[i] == "border") {
          for (int k = 0; k < 4; ++k) f.frame.border[k] = static_cast<int>(number(w, ++i, where));
        } else {
          throw ArtError{where, "unknown frame option '" + w[i] + "'"};
        }
      }
      cur = std::move(f);
      continue;
    }
    if (!cur) throw ArtError{where, "pixels before any 'frame' line"};
    // Has to come before the 'row' and grid checks, because the text may contain spaces or begin
    // with the word row.
    if (cur->fontPixels) {
      if (!cur->lettering.empty()) throw ArtError{where, "a 'font' frame takes one line of text"};
      // Taken from the raw line, not from the words, to keep the spaces inside the text.
      cur->lettering = line.substr(line.find_first_not_of(" \t"));
      continue;
    }
    if (w[0] == "row") {
      if (w.size() != 3) throw ArtError{where, "a replaced row is: row NUMBER PIXELS"};
      cur->replaced.emplace_back(static_cast<int>(number(w, 1, where)), w[2]);
      continue;
    }
    if (w.size() != 1) throw ArtError{where, "a row of pixels has no spaces"};
    // Kept with its line number, because the width is only compared once the frame is closed.
    cur->rows.emplace_back(n, w[0]);
  }
  // No further 'frame' line follows the last frame, so it is finished here.
  close();
  if (inColours) throw ArtError{file, "'colors' is not closed with 'end'"};
  if (done.empty()) throw ArtError{file, "no frames"};
  return done;
}

}  // namespace zop::art
