/*
 * Checks how sliders, toggles, text fields and panels react to pointer, keys, typed text and
 * direct calls. The value controls are bound to a named method of one Holder, which records what
 * it receives and how often it is called. Pointer, key and text input is set on the host and read
 * by the next frame, so the tests run a frame before looking at the result. Setters called on a
 * control act at once, without a frame.
 */
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRect.h"
#include "tests/engine/render/PresentationHost.h"
#include "tests/support/Probe.h"

namespace zop::test {
namespace {

// One canvas, a Holder to hear the controls, and helpers to put a control in a rectangle.
class ControlsTest : public PresentationHost {
 protected:
  ControlsTest() {
    canvas = &world().create("UI");
    canvas->add<Canvas>();
    holder = &world().create("Holder").add<Holder>();
  }
  // T needs target, component and method fields. Anchors and pivot sit at the bottom left, so `at`
  // is in the same canvas units as the pointer positions in the tests.
  template <class T>
  T& control(const char* name, CanvasRect at, const char* method) {
    Entity& e = world().create(name);
    e.transform().setParent(&canvas->transform(), false);
    auto& r = e.add<UiRect>();
    r.anchorMin = r.anchorMax = r.pivot = {0, 0};
    r.position = {at.x, at.y};
    r.size = {at.w, at.h};
    T& c = e.add<T>();
    c.target = holder->entity().ref();
    c.component = "Holder";
    c.method = method;
    return c;
  }
  // Runs a frame of its own, so that a press and the release after it reach the control in
  // separate frames.
  void press(Vec2 p) {
    host->input().setPointer(p, true);
    frames(1);
  }
  void release(Vec2 p) {
    host->input().setPointer(p, false);
    frames(1);
  }
  Entity* canvas = nullptr;
  Holder* holder = nullptr;
};

TEST_F(ControlsTest, SliderFollowsTheDragAndSendsItsValue) {
  auto& s = control<Slider>("Gyro", {100, 100, 1000, 60}, "TakeFloat");
  s.minValue = 0.5f;
  s.maxValue = 2.5f;
  frames(1);
  press({100, 130});
  EXPECT_FLOAT_EQ(s.value, 0.5f);
  host->input().setPointer({600, 400}, true);  // dragging may leave the track
  frames(1);
  // (600 - 100) / 1000 is half the track, and half of the range 0.5 to 2.5 is 1.5. The pointer's
  // height plays no part once the drag has begun.
  EXPECT_FLOAT_EQ(s.value, 1.5f);
  EXPECT_FLOAT_EQ(holder->gotFloat, 1.5f);
  host->input().setPointer({5000, 400}, true);
  frames(1);
  release({5000, 400});
  EXPECT_FLOAT_EQ(s.value, 2.5f);
  // Focused, arrows step a tenth of the range; values stay in it.
  host->ui().key(UiKey::Left);
  frames(1);
  // A tenth of the range of 2 is 0.2, taken from the 2.5 where the drag ended.
  EXPECT_FLOAT_EQ(s.value, 2.3f);
  s.SetValue(99);
  EXPECT_FLOAT_EQ(s.value, 2.5f);
  s.wholeNumbers = true;
  s.SetValue(1.4f);
  EXPECT_FLOAT_EQ(holder->gotFloat, 1.0f);
}

TEST_F(ControlsTest, ToggleFlipsAndSendsItsState) {
  auto& t = control<Toggle>("Full", {0, 0, 80, 80}, "TakeBool");
  frames(1);
  press({40, 40});
  release({40, 40});
  EXPECT_TRUE(t.isOn);
  EXPECT_TRUE(holder->gotBool);
  t.SetIsOn(true);  // no change: no call
  EXPECT_EQ(holder->calls, 1);
  // Changes the state silently, so the Submit below turns the toggle on again and accounts for the
  // second call. Submit reaches it because the click left it focused.
  t.setIsOnWithoutNotify(false);
  EXPECT_EQ(holder->calls, 1);
  host->ui().key(UiKey::Submit);
  frames(1);
  EXPECT_TRUE(t.isOn);
  EXPECT_EQ(holder->calls, 2);
}

TEST_F(ControlsTest, InputFieldTakesTypedJapaneseAndSendsTheTextOnEnter) {
  auto& f = control<InputField>("Name", {100, 100, 800, 100}, "TakeString");
  // The limit counts characters, not bytes: each of these kana takes three bytes in UTF-8, yet
  // five of them fit.
  f.characterLimit = 5;
  frames(1);
  press({150, 150});
  release({150, 150});
  ASSERT_TRUE(f.editing());
  EXPECT_EQ(host->ui().editing(), &f);
  host->input().typeText("ゾップ");
  frames(1);
  host->input().typeText("くんです");  // two characters fit, the rest is dropped
  frames(1);
  EXPECT_EQ(f.text, "ゾップくん");
  // Removes a whole character, not its last byte.
  host->ui().key(UiKey::Backspace);
  frames(1);
  EXPECT_EQ(f.text, "ゾップく");
  // Typing and deleting send nothing; the text goes out once, on Submit.
  EXPECT_EQ(holder->calls, 0);
  host->ui().key(UiKey::Submit);
  frames(1);
  EXPECT_FALSE(f.editing());
  EXPECT_EQ(holder->gotString, "ゾップく");
  // Not editing: typing goes nowhere.
  host->input().typeText("x");
  frames(1);
  EXPECT_EQ(f.text, "ゾップく");
}

TEST_F(ControlsTest, InputFieldReadsBackspaceAndEnterInTypedText) {
  auto& f = control<InputField>("Name", {0, 0, 400, 100}, "TakeString");
  f.beginEdit();
  host->ui().focus(&f);
  // The \b takes back the second p, \xff is dropped, and \r ends the edit and sends "Zop!", all
  // within one frame.
  host->input().typeText("Zopp\b\xff!\r");  // a stray byte is not text
  frames(1);
  EXPECT_EQ(f.text, "Zop!");
  EXPECT_EQ(holder->gotString, "Zop!");
  EXPECT_FALSE(f.editing());
}

TEST_F(ControlsTest, PanelsShowAndHideByName) {
  Entity& p = world().create("Settings");
  p.transform().setParent(&canvas->transform(), false);
  p.add<Panel>();
  p.setActive(false);
  // The panel is inactive at this point, so calls by name must reach components of inactive
  // entities, or a hidden panel could not be shown again.
  EXPECT_TRUE(world().call(*p.get<Panel>(), "Show"));
  EXPECT_TRUE(p.active());
  EXPECT_TRUE(world().call(*p.get<Panel>(), "SetVisible", Arg(false)));
  EXPECT_FALSE(p.active());
  world().call(*p.get<Panel>(), "ToggleVisible");
  EXPECT_TRUE(p.active());
}

TEST_F(ControlsTest, ControlsUnderAHiddenPanelCannotBeUsed) {
  auto& t = control<Toggle>("Hidden", {0, 0, 80, 80}, "TakeBool");
  // The same rectangle and click turn on an active toggle in the test above, so being inactive is
  // what makes the difference.
  t.entity().setActive(false);
  frames(1);
  press({40, 40});
  release({40, 40});
  EXPECT_FALSE(t.isOn);
}

}  // namespace
}  // namespace zop::test
