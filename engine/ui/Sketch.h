#pragma once
// The immediate-mode drawing layer: derive, override setup() (once, before the first draw) and
// draw() (every frame), and draw with size, axisMode, fill and rect. The canvas of the sketch is
// fitted into the element's Rect. Colours are 0-255 like the sketching tools this mimics; the
// starting fill is white and there is no stroke.
#include <vector>

#include "engine/core/Reflect.h"

namespace zop {

class Sketch : public Component {
 public:
  struct Shape {
    float x, y, w, h;  ///< sketch units, as the axis mode puts them
    Color fill;
    bool filled;
    Color stroke;
    bool stroked;
  };

  virtual void setup() {}
  virtual void draw() {}

  // --- drawing, valid in setup and draw
  void size(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  /// 0: origin bottom-left, y up (the world's axes); 1: origin top-left, y down.
  void axisMode(int mode) { axisMode_ = mode == 1 ? 1 : 0; }
  int axisMode() const { return axisMode_; }
  void scale(float s) { scale_ = s > 0 ? s : scale_; }
  void fill(float gray, float alpha = 255) { fill(gray, gray, gray, alpha); }
  void fill(float r, float g, float b, float alpha = 255);
  void noFill() { filled_ = false; }
  void stroke(float gray, float alpha = 255) { stroke(gray, gray, gray, alpha); }
  void stroke(float r, float g, float b, float alpha = 255);
  void noStroke() { stroked_ = false; }
  void background(float gray) { background(gray, gray, gray); }
  void background(float r, float g, float b);
  void rect(float x, float y, float w, float h);

  /// What the last draw drew, in order.
  const std::vector<Shape>& shapes() const { return shapes_; }
  bool hasBackground() const { return hasBackground_; }
  Color backgroundColor() const { return background_; }
  bool isSetUp() const { return setUp_; }
  /// Runs setup the first time, then draw, recording afresh.
  void runFrame();

 private:
  std::vector<Shape> shapes_;
  int width_ = 100, height_ = 100, axisMode_ = 0;
  float scale_ = 1;
  Color fill_{1, 1, 1, 1}, stroke_{0, 0, 0, 1}, background_{0, 0, 0, 0};
  bool filled_ = true, stroked_ = false, hasBackground_ = false, setUp_ = false;
};

}  // namespace zop
