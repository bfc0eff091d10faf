#include "game/frame/Ending.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"

namespace {
void show(zop::EntityRef& ref, bool on) {
  if (zop::Entity* e = ref.get()) e->setActive(on);
}
}  // namespace

void EndingImage::Imageon() {
  show(image, true);
  schedule("Imageoff", Destroytime);
}
void EndingImage::Imageoff() { show(image, false); }

void EndingText::Texton() {
  show(text, true);
  schedule("Textoff", Destroytime);
}
void EndingText::Textoff() { show(text, false); }

void EndingMoveCamera::update() {
  // A fixed step per frame, not per second: the drift is meant to be this slow at 60 fps.
  if (zop::Entity* cam = mainCamera.get()) cam->transform().translate({Speedx, Speedy, 0});
}

ZOP_COMPONENT(EndingImage)
ZOP_COMPONENT(EndingText)
ZOP_COMPONENT(EndingMoveCamera)
