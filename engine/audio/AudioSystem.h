#pragma once
// Sound through SDL_mixer. Every play, one-shot, stop and seek is recorded (Records kind
// "audio"), so headless runs and tests hear the game without a sound device; with no device
// (or none wanted) the sources still keep time exactly as they would with one.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Subsystem.h"
#include "engine/core/TypeMemo.h"

namespace zop {

class AssetStore;
class AudioSource;
class Records;

/// The two volume groups the player sets apart: a source is music or it is an effect.
enum class AudioBus { Effects, Music };

class AudioSystem final : public Subsystem {
 public:
  /// `useDevice`: open the sound device (a failure is logged and the game goes on silent).
  AudioSystem(AssetStore& assets, Records& records, bool useDevice);
  ~AudioSystem() override;

  bool hasDevice() const { return device_; }
  /// The clip, read on first use; nullptr (logged once) when it cannot be read.
  const AudioClip* clip(const std::string& name);
  /// 0..1 over every sound.
  void setMasterVolume(float v);
  float masterVolume() const { return master_; }
  /// 0..1 over the sources of one group; sources keep their own volumes and fades beneath it.
  void setBusVolume(AudioBus bus, float v);
  float busVolume(AudioBus bus) const { return bus_[static_cast<int>(bus)]; }
  /// What the device hears of `s`: its volume times its group's and the master volume.
  float gain(const AudioSource& s) const;
  /// The section [start, end) in seconds that `s` repeats when it loops.
  struct Section {
    double start, end;
  };
  static Section loopSection(const AudioSource& s, const AudioClip& c);

  // Used by AudioSource.
  void play(AudioSource& s, double from);
  void stop(AudioSource& s);
  void oneShot(AudioSource& s, const AudioClip& c, float volume);

  // Subsystem
  void beginFrame(World& world) override;
  void componentAdded(Component& c) override;
  void componentRemoved(Component& c) override;
  void entityDestroyed(Entity& e) override;
  void entityReleased(Entity& e) override;

  static constexpr int kSourceChannels = 16;
  static constexpr int kOneShotChannels = 16;

 private:
  void record(const char* event, const AudioSource& s, const std::string& clip, double at);
  void release(AudioSource& s);
  void applyVolume(AudioSource& s);

  AssetStore& assets_;
  Records& records_;
  bool device_ = false;
  int frameBytes_ = 4, rate_ = 44100;
  float master_ = 1;
  float bus_[2] = {1, 1};
  std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips_;
  std::vector<std::string> missing_;
  std::vector<AudioSource*> sources_;
  std::vector<AudioSource*> channels_;  // which source holds each reserved channel
  /// c as a source, or nullptr.
  AudioSource* source(Component& c);
  TypeMemo<bool> isSource_;
};

}  // namespace zop
