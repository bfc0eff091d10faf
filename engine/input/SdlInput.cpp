#include "engine/input/SdlInput.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasScaler.h"

namespace zop {

namespace {

Vec2 windowSize(Uint32 windowId) {
  int w = 0, h = 0;
  if (SDL_Window* win = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(win, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

// A right Joy-Con is held sideways; SDL reports its buttons by position in that grip, so the
// face buttons are the four directions of a D-pad. R and ZR come as the first two paddles
// (L and ZL on a left one as the other two).
bool joyConButton(int sdlButton, JoyConButton& out) {
  switch (sdlButton) {
    case SDL_CONTROLLER_BUTTON_Y: out = JoyConButton::DpadUp; return true;
    case SDL_CONTROLLER_BUTTON_A: out = JoyConButton::DpadDown; return true;
    case SDL_CONTROLLER_BUTTON_X: out = JoyConButton::DpadLeft; return true;
    case SDL_CONTROLLER_BUTTON_B: out = JoyConButton::DpadRight; return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = JoyConButton::SL; return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = JoyConButton::SR; return true;
    case SDL_CONTROLLER_BUTTON_BACK: out = JoyConButton::Minus; return true;
    case SDL_CONTROLLER_BUTTON_START: out = JoyConButton::Plus; return true;
    case SDL_CONTROLLER_BUTTON_GUIDE: out = JoyConButton::Home; return true;
    case SDL_CONTROLLER_BUTTON_MISC1: out = JoyConButton::Capture; return true;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: out = JoyConButton::Stick; return true;
    case SDL_CONTROLLER_BUTTON_PADDLE1:
    case SDL_CONTROLLER_BUTTON_PADDLE3: out = JoyConButton::Shoulder1; return true;
    case SDL_CONTROLLER_BUTTON_PADDLE2:
    case SDL_CONTROLLER_BUTTON_PADDLE4: out = JoyConButton::Shoulder2; return true;
    default: return false;
  }
}

Uint16 strength(float amplitude) { return static_cast<Uint16>(std::clamp(amplitude, 0.0f, 1.0f) * 65535.0f); }

}  // namespace

SdlInput::SdlInput(Input& input) : input_(input) {
  // Each Joy-Con on its own, as a sideways mini pad: the game wants a single right one.
  SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI_JOY_CONS, "1");
  SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI_COMBINE_JOY_CONS, "0");
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) != 0) {
    logParts("game pads and sensors are not available: ", SDL_GetError());
  } else {
    started_ = true;
    for (int i = 0; i < SDL_NumSensors(); ++i)
      if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
        accelerometer_ = SDL_SensorOpen(i);
        break;
      }
  }
  // Pads need SDL's controller support from the start, so Joy-Cons are listed as soon as they
  // come; the game's "start looking" has nothing more to open here.
  input_.joyCons().setRumbleOutput([this](int id, float lo, float hi, float amp, int ms) { rumble(id, lo, hi, amp, ms); });
}

SdlInput::~SdlInput() {
  input_.joyCons().setRumbleOutput({});
  // After SDL_Quit (the desktop loop's last act) SDL has closed and freed them all already.
  if (!started_ || SDL_WasInit(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) == 0) return;
  for (Pad& p : pads_) {
    if (p.controller) SDL_GameControllerClose(p.controller);
    if (p.joystick) SDL_JoystickClose(p.joystick);
  }
  if (accelerometer_) SDL_SensorClose(accelerometer_);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
}

SdlInput::Pad* SdlInput::find(int id) {
  for (Pad& p : pads_)
    if (p.id == id) return &p;
  return nullptr;
}

void SdlInput::opened(int index, bool asController) {
  SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
  if (id < 0 || find(id)) return;
  Pad p{id, nullptr, nullptr, false};
  if (asController) {
    p.controller = SDL_GameControllerOpen(index);
    if (!p.controller) return;
    SDL_GameControllerType type = SDL_GameControllerGetType(p.controller);
    if (type == SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_LEFT || type == SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT) {
      p.joyCon = true;
      input_.joyCons().connect(id, type == SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_LEFT ? JoyConSide::Left
                                                                                          : JoyConSide::Right);
      if (SDL_GameControllerHasSensor(p.controller, SDL_SENSOR_ACCEL))
        SDL_GameControllerSetSensorEnabled(p.controller, SDL_SENSOR_ACCEL, SDL_TRUE);
    }
  } else {
    p.joystick = SDL_JoystickOpen(index);
    if (!p.joystick) return;
  }
  pads_.push_back(p);
  input_.connectPad(id);
}

void SdlInput::closed(int id) {
  Pad* p = find(id);
  if (!p) return;
  if (p->controller) SDL_GameControllerClose(p->controller);
  if (p->joystick) SDL_JoystickClose(p->joystick);
  if (p->joyCon) input_.joyCons().disconnect(id);
  input_.disconnectPad(id);
  std::erase_if(pads_, [id](const Pad& x) { return x.id == id; });
}

void SdlInput::rumble(int id, float, float, float amplitude, int ms) {
  // SDL drives two motors by strength only (the Joy-Con's low and high bands): both take the
  // amplitude; the frequencies asked for are in the rumble record.
  Pad* p = find(id);
  if (p && p->controller) SDL_GameControllerRumble(p->controller, strength(amplitude), strength(amplitude), static_cast<Uint32>(ms));
}

void SdlInput::handle(const void* raw) {
  const SDL_Event& ev = *static_cast<const SDL_Event*>(raw);
  switch (ev.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (!ev.key.repeat) input_.setKey(SDL_GetKeyName(ev.key.keysym.sym), ev.type == SDL_KEYDOWN);
      break;
    case SDL_TEXTINPUT:
      input_.typeText(ev.text.text);
      break;
    case SDL_WINDOWEVENT:
      // Keys let go of while another window has the focus would stay down.
      if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input_.releaseAll();
      break;

    case SDL_MOUSEMOTION: {
      Vec2 c = CanvasScaler::windowToCanvas({static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y)},
                                            windowSize(ev.motion.windowID));
      input_.setPointer(c, (ev.motion.state & SDL_BUTTON_LMASK) != 0);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (ev.button.button == SDL_BUTTON_LEFT) {
        Vec2 c = CanvasScaler::windowToCanvas({static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)},
                                              windowSize(ev.button.windowID));
        input_.setPointer(c, ev.type == SDL_MOUSEBUTTONDOWN);
      }
      break;

    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (ev.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // made up from the mouse: not a touch
      Vec2 w = windowSize(ev.tfinger.windowID);
      input_.setTouch(static_cast<int>(ev.tfinger.fingerId), {ev.tfinger.x * w.x, (1 - ev.tfinger.y) * w.y},
                      ev.type != SDL_FINGERUP);
      break;
    }

    case SDL_CONTROLLERDEVICEADDED:
      opened(ev.cdevice.which, true);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      closed(ev.cdevice.which);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      bool down = ev.type == SDL_CONTROLLERBUTTONDOWN;
      input_.setPadButton(ev.cbutton.which, ev.cbutton.button, down);
      JoyConButton b;
      Pad* p = find(ev.cbutton.which);
      if (p && p->joyCon && joyConButton(ev.cbutton.button, b)) input_.joyCons().setButton(p->id, b, down);
      break;
    }
    case SDL_CONTROLLERAXISMOTION:
      if (ev.caxis.axis < static_cast<int>(PadAxis::DpadX))
        input_.setPadAxis(ev.caxis.which, static_cast<PadAxis>(ev.caxis.axis), ev.caxis.value / 32767.0f);
      break;
    case SDL_CONTROLLERSENSORUPDATE:
      if (ev.csensor.sensor == SDL_SENSOR_ACCEL)
        input_.joyCons().setAccelerometer(ev.csensor.which, Vec3(ev.csensor.data[0], ev.csensor.data[1], ev.csensor.data[2]) *
                                                                (1.0f / SDL_STANDARD_GRAVITY));
      break;

    // Pads SDL has no controller mapping for: raw buttons, the first stick, the first hat.
    case SDL_JOYDEVICEADDED:
      if (!SDL_IsGameController(ev.jdevice.which)) opened(ev.jdevice.which, false);
      break;
    case SDL_JOYDEVICEREMOVED:
      if (Pad* p = find(ev.jdevice.which); p && p->joystick) closed(ev.jdevice.which);
      break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
      if (Pad* p = find(ev.jbutton.which); p && p->joystick)
        input_.setPadButton(p->id, ev.jbutton.button, ev.type == SDL_JOYBUTTONDOWN);
      break;
    case SDL_JOYAXISMOTION:
      if (Pad* p = find(ev.jaxis.which); p && p->joystick && ev.jaxis.axis < 2)
        input_.setPadAxis(p->id, ev.jaxis.axis == 0 ? PadAxis::LeftX : PadAxis::LeftY, ev.jaxis.value / 32767.0f);
      break;
    case SDL_JOYHATMOTION:
      if (Pad* p = find(ev.jhat.which); p && p->joystick && ev.jhat.hat == 0) {
        input_.setPadButton(p->id, SDL_CONTROLLER_BUTTON_DPAD_UP, ev.jhat.value & SDL_HAT_UP);
        input_.setPadButton(p->id, SDL_CONTROLLER_BUTTON_DPAD_DOWN, ev.jhat.value & SDL_HAT_DOWN);
        input_.setPadButton(p->id, SDL_CONTROLLER_BUTTON_DPAD_LEFT, ev.jhat.value & SDL_HAT_LEFT);
        input_.setPadButton(p->id, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, ev.jhat.value & SDL_HAT_RIGHT);
      }
      break;

    case SDL_SENSORUPDATE:
      if (accelerometer_ && ev.sensor.which == SDL_SensorGetInstanceID(accelerometer_)) {
        // SDL measures away from the earth in the device's upright frame; the game reads the
        // pull of gravity in g along the screen as it is turned.
        Vec3 g(-ev.sensor.data[0] / SDL_STANDARD_GRAVITY, -ev.sensor.data[1] / SDL_STANDARD_GRAVITY,
               -ev.sensor.data[2] / SDL_STANDARD_GRAVITY);
        switch (SDL_GetDisplayOrientation(0)) {
          case SDL_ORIENTATION_LANDSCAPE: g = {-g.y, g.x, g.z}; break;
          case SDL_ORIENTATION_LANDSCAPE_FLIPPED: g = {g.y, -g.x, g.z}; break;
          case SDL_ORIENTATION_PORTRAIT_FLIPPED: g = {-g.x, -g.y, g.z}; break;
          default: break;
        }
        input_.setAcceleration(g);
      }
      break;
    default:
      break;
  }
}

}  // namespace zop
