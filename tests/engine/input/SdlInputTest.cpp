/*
 * Checks the step from SDL events to the engine's input. Pads are SDL virtual joysticks: a test
 * attaches one, sets its state, and pump() carries the resulting events to SdlInput, after which
 * beginFrame() makes them visible in Input. Keys, text and touches skip the queue and are handed
 * over as events built by hand. SDL's device list is shared by the whole process, so a test
 * detaches the pad it attached.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"

namespace zop::test {
namespace {

// SDL's own events, from SDL's virtual devices: the path a real pad or Joy-Con takes.
class SdlInputTest : public ::testing::Test {
 protected:
  // Setting a virtual button or axis only stores the value; SDL turns it into an event at the next
  // update. Hence the update comes first, then the queue is drained into the handler. Without this
  // call a change stays invisible to Input.
  void pump() {
    SDL_GameControllerUpdate();
    SDL_PumpEvents();
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) sdl.handle(&ev);
  }
  // A pad SDL takes for the named kind of controller.
  int plugIn(Uint16 vendor, Uint16 product) {
    SDL_VirtualJoystickDesc d{};
    // SDL refuses a description whose version isn't filled in; the other fields start at zero
    // through the braces.
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    d.naxes = SDL_CONTROLLER_AXIS_MAX;
    d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    d.vendor_id = vendor;
    d.product_id = product;
    d.name = "virtual pad";
    int index = SDL_JoystickAttachVirtualEx(&d);
    EXPECT_GE(index, 0) << SDL_GetError();
    // Delivers the event for the new device, so the pad is already connected when this returns.
    pump();
    return index;
  }
  // Goes from device index to instance id, the id under which SDL finds a joystick. It finds
  // opened ones only, so it depends on the handler having opened the pad during plugIn().
  SDL_Joystick* joystick(int index) { return SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index)); }
  // Fills in just the type and the key code, so the handler has to manage with those.
  void key(SDL_Keycode k, bool down) {
    SDL_Event ev{};
    ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    ev.key.keysym.sym = k;
    sdl.handle(&ev);
  }

  Input in;
  // Keeps to the input declared above it, which is therefore built first and destroyed last.
  SdlInput sdl{in};
};

TEST_F(SdlInputTest, PadPluggedInWhileRunningDrivesNumberedButtonsAndAxesUntilUnplugged) {
  int index = plugIn(0x045e, 0x028e);
  ASSERT_EQ(in.pads().size(), 1u);
  SDL_Joystick* j = joystick(index);
  SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_X, 1);
  // The lowest value of SDL's 16-bit axis, which must come out as exactly -1.
  SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTX, -32768);
  pump();
  in.beginFrame();
  // SDL numbers its X button 2, and that number is the name of the virtual button.
  EXPECT_TRUE(in.pressed("2"));
  EXPECT_EQ(in.axis("Horizontal"), -1);
  EXPECT_TRUE(in.joyCons().connected().empty()) << "not a Joy-Con";
  SDL_JoystickDetachVirtual(index);
  pump();
  in.beginFrame();
  EXPECT_TRUE(in.pads().empty());
  EXPECT_FALSE(in.held("2")) << "unplugging lets go";
  EXPECT_EQ(in.axis("Horizontal"), 0);
}

TEST_F(SdlInputTest, RightJoyConHeldSidewaysHasItsFaceButtonsAsTheDpad) {
  int index = plugIn(0x057e, 0x2007);  // a right Joy-Con
  JoyCon* right = in.joyCons().firstRight();
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(right->side(), JoyConSide::Right);
  struct Case { SDL_GameControllerButton button; JoyConButton joyCon; };
  // The face buttons turn into directions by their place on the sideways controller, so A is down
  // and Y is up.
  const Case cases[] = {{SDL_CONTROLLER_BUTTON_Y, JoyConButton::DpadUp},
                        {SDL_CONTROLLER_BUTTON_A, JoyConButton::DpadDown},
                        {SDL_CONTROLLER_BUTTON_X, JoyConButton::DpadLeft},
                        {SDL_CONTROLLER_BUTTON_B, JoyConButton::DpadRight},
                        {SDL_CONTROLLER_BUTTON_PADDLE2, JoyConButton::Shoulder2}};
  SDL_Joystick* j = joystick(index);
  for (const Case& c : cases) {
    SDL_JoystickSetVirtualButton(j, c.button, 1);
    pump();
    in.beginFrame();
    EXPECT_TRUE(right->pressed(c.joyCon)) << joyConButtonName(c.joyCon);
    SDL_JoystickSetVirtualButton(j, c.button, 0);
    pump();
    // The button goes up and a frame passes, so the next case starts with nothing pressed.
    in.beginFrame();
  }
  right->rumble(100, 200, 0.5f, 50);  // a virtual pad cannot rumble: nothing breaks
  SDL_JoystickDetachVirtual(index);
  pump();
  // Asks for the Joy-Con anew, as the earlier pointer must not be used once the device is gone.
  EXPECT_EQ(in.joyCons().firstRight(), nullptr);
}

TEST_F(SdlInputTest, KeysTextAndTouchesComeThroughButMouseMadeTouchesDoNot) {
  key(SDLK_z, true);
  in.beginFrame();
  EXPECT_TRUE(in.pressed("Jump"));
  key(SDLK_z, false);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  SDL_strlcpy(text.text.text, "ゾ", sizeof text.text.text);
  sdl.handle(&text);
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  // SDL marks touches it makes from the mouse with this id. They are dropped, or a click would
  // count as both pointer and finger.
  finger.tfinger.touchId = SDL_MOUSE_TOUCHID;
  sdl.handle(&finger);
  in.beginFrame();
  EXPECT_FALSE(in.held("Jump"));
  EXPECT_EQ(in.typedText(), "ゾ");
  EXPECT_EQ(in.touchCount(), 0);
  // The same event with an ordinary touch id is counted, so the id alone decided the case before.
  finger.tfinger.touchId = 1;
  sdl.handle(&finger);
  in.beginFrame();
  EXPECT_EQ(in.touchCount(), 1);
}

}  // namespace
}  // namespace zop::test
