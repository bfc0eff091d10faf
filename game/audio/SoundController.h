#pragma once
// The scene music player: it lives across scene loads, and after each load fades its source
// out, changes to the clip registered for the new scene (silence for a scene without one) and
// fades it in again up to just below MasterVolume.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Reflect.h"

/// A scene name and the clip the player plays in it.
struct BGMSelectItem {
  std::string key;
  zop::AudioClipRef clip;
};

template <>
struct zop::FieldTraits<BGMSelectItem> {
  static const char* name() { return "scene clip"; }
  static ValueSetter<BGMSelectItem> compile(const nlohmann::json& j, FieldContext& ctx);
  static nlohmann::json toJson(const BGMSelectItem& i) {
    return {{"key", i.key}, {"clip", FieldTraits<zop::AudioClipRef>::toJson(i.clip)}};
  }
};

class SoundController final : public zop::Component {
 public:
  std::vector<BGMSelectItem> BGMList;
  zop::CompRef<zop::AudioSource> source;  ///< the entity's own when unset
  float MasterVolume = 0.5f;

  static constexpr float kFadeStep = 0.02f;
  static constexpr float kFadeWait = 0.1f;
  static constexpr float kChangeWait = 1.0f;

  void start() override;
  /// The clip of the first item whose key is `scene`; none when no item has it.
  zop::AudioClipRef operator[](std::string_view scene) const;

  static void reflect(zop::Reflector<SoundController>& r) {
    r.field("BGMList", &SoundController::BGMList)
        .field("source", &SoundController::source)
        .field("MasterVolume", &SoundController::MasterVolume);
  }

 private:
  zop::AudioSource* player() const;
  zop::Routine changeMusic(std::string scene);
  /// Moves the volume by `delta` unless that reaches 0 or MasterVolume; false when refused.
  bool step(float delta);
  std::shared_ptr<SoundController*> self_;  // lets the load listener outlive this component
};
