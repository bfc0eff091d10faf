/*
 * Compiles the scene-to-clip list and runs the music change. start registers a listener for
 * finished loads; each load cancels the running routine and begins changeMusic, which lowers the
 * volume step by step, swaps the clip and raises the volume again. The volume on the source is the
 * only fade state, so a new change goes on from wherever the last one stopped.
 */
#include "game/audio/SoundController.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Entity.h"
#include "engine/core/LoadError.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

using namespace zop;

ValueSetter<BGMSelectItem> FieldTraits<BGMSelectItem>::compile(const nlohmann::json& j, FieldContext& ctx) {
  if (!j.is_object() || !j.contains("key") || !j["key"].is_string())
    throw LoadError("a scene clip is {\"key\": scene name, \"clip\": sound}");
  std::string key = j["key"].get<std::string>();
  ValueSetter<AudioClipRef> clip = FieldTraits<AudioClipRef>::compile(j.value("clip", nlohmann::json()), ctx);
  return [key, clip](BGMSelectItem& item, const IdScope& scope) {
    item.key = key;
    clip(item.clip, scope);
  };
}

AudioSource* SoundController::player() const {
  if (AudioSource* s = source.get()) return s;
  return get<AudioSource>();
}

AudioClipRef SoundController::operator[](std::string_view scene) const {
  for (const BGMSelectItem& item : BGMList)
    if (item.key == scene) return item.clip;
  return {};
}

void SoundController::start() {
  entity().keepAcrossLoads();
  self_ = std::make_shared<SoundController*>(this);
  // The listener holds only a weak pointer, so after this component is gone it does nothing.
  world().scenes().onLoaded([weak = std::weak_ptr<SoundController*>(self_)](const std::string& scene) {
    if (auto self = weak.lock()) {
      SoundController& c = **self;
      if (!c.alive()) return;
      // A newer load takes over from a change still fading.
      c.stopRoutines();
      c.startRoutine(c.changeMusic(scene));
    }
  });
}

bool SoundController::step(float delta) {
  AudioSource* s = player();
  if (!s) return false;
  const float v = s->volume + delta;
  // With MasterVolume 0.5, a rise from 0.49 would give 0.51 and is refused, which ends the fade at
  // 0.49.
  if (v <= 0 || v >= MasterVolume) return false;
  s->SetVolume(v);
  return true;
}

Routine SoundController::changeMusic(std::string scene) {
  while (step(-kFadeStep)) co_await seconds(kFadeWait);
  co_await seconds(kChangeWait);
  // Looked up again, as the source may have gone during the waits.
  if (AudioSource* s = player()) {
    s->clip = (*this)[scene];
    s->Play();
  }
  while (step(kFadeStep)) co_await seconds(kFadeWait);
}

ZOP_COMPONENT(SoundController)
