#pragma once
// A picture in the interface: a sprite stretched over its Rect (or a plain colour without one).
// `fillAmount` below 1 shows only part of it, from `fillOrigin`, for bars. Sliced images keep
// their frame's borders at `pixelScale` canvas units per art pixel.
#include "engine/core/Reflect.h"
#include "engine/render/SpriteRef.h"

namespace zop {

class Image : public Component {
 public:
  enum class Fill { Horizontal, Vertical };
  enum class Origin { Start, End };  ///< left / bottom, or right / top

  SpriteRef sprite;
  Color color{1, 1, 1, 1};
  float fillAmount = 1;
  Fill fillMethod = Fill::Horizontal;
  Origin fillOrigin = Origin::Start;
  bool sliced = false;
  bool preserveAspect = false;
  float pixelScale = 4;

  void SetFillAmount(float f) { fillAmount = f < 0 ? 0 : f > 1 ? 1 : f; }
  void SetAlpha(float a) { color.a = a; }

  static void reflect(Reflector<Image>& r) {
    r.field("sprite", &Image::sprite)
        .field("color", &Image::color)
        .field("fillAmount", &Image::fillAmount)
        .field("fillMethod", &Image::fillMethod)
        .field("fillOrigin", &Image::fillOrigin)
        .field("sliced", &Image::sliced)
        .field("preserveAspect", &Image::preserveAspect)
        .field("pixelScale", &Image::pixelScale)
        .call("SetFillAmount", &Image::SetFillAmount)
        .call("SetAlpha", &Image::SetAlpha);
  }
};

}  // namespace zop
