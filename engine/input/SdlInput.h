#pragma once
// Feeds Input from SDL on a desktop or phone: keys, text, the mouse as the primary pointer,
// touch screens, game pads (plugged in and out while the game runs), the device accelerometer,
// and Joy-Cons through SDL's own support for them (buttons, accelerometer, rumble).
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/input/JoyCon.h"

struct _SDL_GameController;
struct _SDL_Joystick;
struct _SDL_Sensor;

namespace zop {

class Input;

class SdlInput final : public Subsystem {
 public:
  /// Opens SDL's game controller and sensor support; pads already plugged in arrive as events.
  explicit SdlInput(Input& input);
  ~SdlInput() override;
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  /// Takes one event (an SDL_Event*, as GameHost's listeners get it).
  void handle(const void* sdlEvent);

 private:
  struct Pad {
    int id;
    _SDL_GameController* controller;  // or, for a pad SDL has no mapping for:
    _SDL_Joystick* joystick;
    bool joyCon;
  };
  void opened(int deviceIndex, bool asController);
  void closed(int id);
  Pad* find(int id);
  void rumble(int id, float lowHz, float highHz, float amplitude, int ms);

  Input& input_;
  std::vector<Pad> pads_;
  _SDL_Sensor* accelerometer_ = nullptr;
  bool started_ = false;
};

}  // namespace zop
