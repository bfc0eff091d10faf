// The player's master volume and music/effects balance: stored, shown on the sliders, and
// applied over the volumes and fades the game sets, which they never change.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/platform/Records.h"
#include "engine/ui/Slider.h"
#include "game/audio/SoundController.h"
#include "game/frame/SaveKeys.h"
#include "tests/support/GameFixture.h"

namespace zop::test {
namespace {

using namespace zop::savekeys;

// The music source starts at volume 0, so whatever is heard of it later has come from the scene
// player's fade. Only the scene "Title" has a clip.
constexpr const char* kBoot = R"([
  {"name":"Volumes","components":[{"type":"SoundVolumeScript"}]},
  {"name":"SceneMusic","components":[
    {"type":"AudioSource","fields":{"loop":true,"music":true,"volume":0}},
    {"type":"SoundController","fields":{"BGMList":[{"key":"Title","clip":"theme"}]}}]}
])";

class VolumeTest : public GameFixture {
 protected:
  VolumeTest() {
    rooms({"Empty"});
    // Hero's source is not marked as music, so it stands for the effects side of the balance.
    scene("Title", R"([{"name":"Hero","components":[{"type":"AudioSource","fields":{"clip":"jump"}}]}])");
  }
  // The settings are stored after the game has started but before "Boot" loads, so the components
  // in kBoot find them already in place when they first run.
  void boot(float master, float balance) {
    scene("Boot", kBoot);
    start("Empty");
    setVolume(prefs(), master);
    setVolumeBalance(prefs(), balance);
    world().scenes().loadNow("Boot");
    frames(1);
  }
  AudioSystem& audio() { return *world().services().audio; }
  AudioSource& source(const std::string& entity) { return component<AudioSource>(entity); }
};

TEST_F(VolumeTest, StoredSettingsScaleWhatIsHeardAndLeaveTheGamesVolumesAlone) {
  const struct {
    float master, balance;
    float music, effects;  // what is heard of a source at full volume
  } cases[] = {
      {1, 0, 1, 1},          {0.5f, 0, 0.5f, 0.5f},  {1, -1, 1, 0},      {1, 1, 0, 1},
      {0.8f, 0.25f, 0.6f, 0.8f}, {0.8f, -0.5f, 0.8f, 0.4f}, {0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.master) + " / " + std::to_string(c.balance));
    boot(c.master, c.balance);
    world().scenes().load("Title");
    seconds(5);  // the scene player has faded its clip in
    AudioSource& music = source("SceneMusic");
    ASSERT_TRUE(music.isPlaying());
    EXPECT_GT(music.volume, 0.47f);  // the fade itself is as ever: up to just below 0.5
    EXPECT_LT(music.volume, 0.5f);
    EXPECT_EQ(component<SoundController>("SceneMusic").MasterVolume, 0.5f);
    // Measured against the source's current volume, because the fade stops somewhere below 0.5 and
    // not at an exact figure.
    EXPECT_NEAR(audio().gain(music), music.volume * c.music, 1e-5);
    EXPECT_NEAR(audio().gain(source("Hero")), c.effects, 1e-5);
  }
}

TEST_F(VolumeTest, OddStoredValuesReadAsTheNearestSoundOne) {
  start("Empty");
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The rows depend on their order, as each one writes over the values the row before left. The
  // NaN row expects 0.25 only because the row above stored it.
  const struct {
    PreferenceStore::Value stored;
    float volume, balance;
  } cases[] = {
      {7.0f, 1, 1},   {-2.0f, 0, -1}, {0.25f, 0.25f, 0.25f},
      {nan, 0.25f, 0.25f},  // the store refuses it: the value before stays
      {3, kVolumeDefault, kVolumeBalanceDefault},  // a whole number is another type
      {std::string("loud"), kVolumeDefault, kVolumeBalanceDefault},
  };
  for (const auto& c : cases) {
    // The same value goes under both keys, yet the limits differ: volume is held to 0..1 and
    // balance to -1..1, so -2 reads as 0 and as -1.
    for (std::string_view key : {kVolume, kVolumeBalance}) {
      if (const auto* f = std::get_if<float>(&c.stored)) prefs().setFloat(key, *f);
      else if (const auto* i = std::get_if<std::int32_t>(&c.stored)) prefs().setInt(key, *i);
      else prefs().setString(key, std::get<std::string>(c.stored));
    }
    EXPECT_EQ(volume(prefs()), c.volume);
    EXPECT_EQ(volumeBalance(prefs()), c.balance);
  }
  setVolume(prefs(), nan);  // nothing odd is ever written
  // The fallbacks -1 and 5 lie outside the valid ranges, so a missing entry could not pass for a
  // stored one. Unlike the raw setFloat above, setVolume given NaN stores the default.
  EXPECT_EQ(prefs().getFloat(kVolume, -1), kVolumeDefault);
  setVolumeBalance(prefs(), -9);
  EXPECT_EQ(prefs().getFloat(kVolumeBalance, 5), -1);
}

TEST_F(VolumeTest, ASliderShowsTheStoredValueAndStoresAndAppliesEachChangeAtOnce) {
  // No SoundVolumeScript is in this room, so the sliders alone must apply the settings. The
  // balance slider needs minValue -1 to show the stored -0.5.
  scene("Sound", R"([{"name":"UI","components":[{"type":"Canvas"}],"children":[
    {"name":"Master","components":[{"type":"Rect"},{"type":"Slider"},{"type":"AudioSource"},
      {"type":"SoundVolumeSlider","fields":{"slider":"Master","sample":"volume"}}]},
    {"name":"Balance","components":[{"type":"Rect"},{"type":"Slider","fields":{"minValue":-1}},
      {"type":"SoundVolumeSlider","fields":{"slider":"Balance","balance":true}}]}]}])");
  start("Empty");
  setVolume(prefs(), 0.3f);
  setVolumeBalance(prefs(), -0.5f);
  world().scenes().loadNow("Sound");
  frames(1);
  Slider& master = component<Slider>("Master");
  Slider& balance = component<Slider>("Balance");
  EXPECT_EQ(master.value, 0.3f);
  EXPECT_EQ(balance.value, -0.5f);

  balance.SetValue(0.5f);
  frames(1);
  EXPECT_EQ(volumeBalance(prefs()), 0.5f);
  // The buses carry the balance alone: at 0.5 music drops to 1 - 0.5 while effects stay at 1,
  // although the master volume is 0.3.
  EXPECT_EQ(audio().busVolume(AudioBus::Music), 0.5f);
  EXPECT_EQ(audio().busVolume(AudioBus::Effects), 1.0f);

  // Dragging: every frame stored and applied, the sample heard now and then, not every frame.
  for (int i = 1; i <= 30; ++i) {
    // Thirty steps of 0.02 take the master from 0.32 to 0.9, inside the range, so no step is
    // clamped.
    master.SetValue(0.3f + i * 0.02f);
    frames(1);
    EXPECT_NEAR(volume(prefs()), 0.3f + i * 0.02f, 1e-6);
    EXPECT_NEAR(audio().masterVolume(), 0.3f + i * 0.02f, 1e-6);
  }
  // This counts every audio record of the test, so another sounding source added to the room would
  // upset the bounds.
  const size_t samples = host->records().of("audio").size();
  EXPECT_GE(samples, 3u);
  EXPECT_LE(samples, 5u);
}

TEST_F(VolumeTest, TheSettingsScreenSetsBothAndSaveDeletionKeepsThem) {
  startOwnAssets("Settings");
  frames(2);
  component<Slider>("MasterSlider").SetValue(0.7f);
  component<Slider>("BalanceSlider").SetValue(-0.4f);
  frames(1);
  EXPECT_NEAR(audio().masterVolume(), 0.7f, 1e-6);
  EXPECT_NEAR(audio().busVolume(AudioBus::Effects), 0.6f, 1e-6);
  // Calls the eraser's method by name on the component itself, with no click on the button.
  world().call(*world().findAny("EraseButton")->get("SaveDateEraser"), "StringArgFunction");
  frames(2);
  EXPECT_NEAR(volume(prefs()), 0.7f, 1e-6);
  EXPECT_NEAR(volumeBalance(prefs()), -0.4f, 1e-6);
  EXPECT_EQ(playerName(prefs()), "Zop");  // the deletion did happen
}

}  // namespace
}  // namespace zop::test
