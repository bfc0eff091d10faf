// The course editor: the cursor and its key repeat, the range and its placement, saving, the
// name, the clipboard, undo and redo, the mouse, and the test play that keeps unsaved edits.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/platform/Records.h"
#include "engine/render/Camera.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Interface.h"
#include "engine/ui/Text.h"
#include "game/course/CourseEditTools.h"
#include "game/course/CourseEditView.h"
#include "game/course/CourseMakeManager.h"
#include "game/course/CourseNameSave.h"
#include "game/course/CourseTestPlay.h"
#include "game/course/NoukinEditShare.h"
#include "tests/game/course/CourseTestSupport.h"

namespace zop::test {
namespace {

// The editor over a table [empty, TGround, TCoin, (no template), TGround]: code 3 has none.
constexpr const char* kEditor = R"([
  {"name": "Cam", "id": "cam", "position": [6, 5, -10], "components": [{"type": "Camera", "fields": {"viewHeight": 15}}]},
  {"name": "RangeOrigin", "position": [-0.5, -0.5, 0], "children": [{"name": "Range", "id": "range", "position": [0, 0, 2]}]},
  {"name": "Leave", "id": "leave", "active": false, "components": [{"type": "Panel"}]},
  {"name": "Manager", "id": "m", "components": [
    {"type": "AudioSource"},
    {"type": "CourseMakeManager", "fields": {"editing": true, "mainCamera": {"entity": "cam"},
      "範囲選択": {"entity": "range"}, "選択音": "editmove", "設置音": "editplace", "変更音": "editchange", "セーブ音": "editsave",
      "block": ["", "TGround", "TCoin", "", "TGround"], "blockers": [{"entity": "leave"}], "message": {"entity": "msg"}}},
    {"type": "CourseEditTools", "fields": {"manager": {"entity": "m"}, "view": {"entity": "m"},
      "leavePanel": {"entity": "leave"}, "leaveScene": "Slots"}},
    {"type": "CourseEditView", "fields": {"manager": {"entity": "m"}, "tools": {"entity": "m"}}},
    {"type": "CourseTestPlay", "fields": {"manager": {"entity": "m"}}},
    {"type": "NoukinEditShare", "fields": {"message": {"entity": "msg"}, "reloadScene": "CourseMakeSet"}}]},
  {"name": "UI", "components": [{"type": "Canvas", "fields": {"keyNavigation": false}}], "children": [
    {"name": "Name", "id": "name", "components": [{"type": "Rect", "fields": {"position": [0, 400], "size": [600, 80]}},
      {"type": "InputField", "fields": {"target": {"entity": "name"}, "component": "CourseNameSave", "method": "CourseNamechange"}},
      {"type": "CourseNameSave", "fields": {"inputField": {"entity": "name"}, "CourseName": {"entity": "label"},
        "message": {"entity": "msg"}}}]},
    {"name": "Label", "id": "label", "components": [{"type": "Rect"}, {"type": "Text"}]},
    {"name": "Message", "id": "msg", "components": [{"type": "Rect"}, {"type": "Text"}]}]}
])";

// The play screen a test play goes to: the same table, a hero, and the way back.
constexpr const char* kPlay = R"([
  {"name": "Hero", "tag": "Player", "position": [1, 0, 0]},
  {"name": "Back", "id": "back"},
  {"name": "Course", "components": [{"type": "CourseMakeManager", "fields": {"block": ["", "TGround", "TCoin", "", "TGround"]}},
    {"type": "CourseTestPlay", "fields": {"returnButton": {"entity": "back"}}}]}
])";

// Runs the course editor screen in a real host: a test stores a course in a slot, opens the editor
// on it, plays input through axes, buttons and the pointer frame by frame, and checks the cursor,
// camera, grid, cell entities, sounds and stored string. Some steps call the components' methods
// directly, as the on-screen buttons would. A room has to be started first, because the slot is
// written through the running host before the editor reads it. Sound and log records add up over
// the life of a host, so looping tests reset it between cases.
class CourseEditorTest : public CourseFixture {
 protected:
  CourseEditorTest() {
    templ("TGround");
    templ("TCoin");
    scene("CourseMakeSet", kEditor);
    scene("CourseMakePlay", kPlay);
    scene("Slots", R"([{"name": "End", "components": [{"type": "CourseTestPlay", "fields": {"end": true}}]}])");
    rooms({"Room"});
  }
  void open(const std::string& text = "", int slot = 2) {
    start("Room");
    storeCourse(slot, text);
    enter("CourseMakeSet");
    // A failed ASSERT returns from this helper only, not from the calling test; the log in the
    // message tells why the screen did not come up.
    ASSERT_EQ(active(), "CourseMakeSet") << log();
  }
  std::string log() {
    std::string out;
    for (auto& r : host->records().of("log")) out += r.get<std::string>() + "\n";
    return out;
  }
  CourseMakeManager& m() { return component<CourseMakeManager>("Manager"); }
  Input& in() { return host->input(); }
  Vec3 camera() { return world().find("Cam")->transform().position(); }
  Entity& range() { return *world().find("Range"); }
  // Counts the plays since the host started, not since the last call, so a test that needs the
  // change takes the count before and after.
  int sounds(const std::string& clip) {
    int n = 0;
    for (auto& r : host->records().of("audio")) n += r["event"] == "oneshot" && r["clip"] == clip;
    return n;
  }
  void tapSet() {
    in().setButton("Set", true);
    frames(1);
    in().setButton("Set", false);
    frames(1);
  }
  /// Moves the cursor to (cx, cy) with taps of the arrow axes.
  void cursorTo(int cx, int cy) {
    // One frame pressed and one released make a single step, so the key repeat never sets in. The
    // target must lie inside the grid: the cursor stops at the edges, and the loop would not end
    // for a cell beyond them.
    while (m().x != cx) {
      in().setAxis("Horizontal", cx > m().x ? 1.f : -1.f);
      frames(1);
      in().setAxis("Horizontal", 0);
      frames(1);
    }
    while (m().y != cy) {
      in().setAxis("Vertical", cy > m().y ? 1.f : -1.f);
      frames(1);
      in().setAxis("Vertical", 0);
      frames(1);
    }
  }
  // Set goes down at the first corner, stays down while the cursor walks, and the rectangle is
  // filled when it is released at the second. Code 0 erases. The corners may come in any order,
  // and the whole fill is one undo step.
  void place(int code, int x0, int y0, int x1, int y1) {
    m().BlockChange(code);
    cursorTo(x0, y0);
    in().setButton("Set", true);
    frames(1);
    cursorTo(x1, y1);
    in().setButton("Set", false);
    frames(1);
  }
  // The default text tells a slot that was never written from one that holds an empty string.
  std::string stored(int slot = 2) { return prefs().getString(course::slotKey("Make", slot), "<absent>"); }
  /// The canvas point over the centre of a cell, through the editor's camera.
  Vec2 canvasOf(int cx, int cy) {
    // Cell entities sit at whole coordinates, so (cx, cy) is already the centre of the cell. The
    // result depends on where the camera is now, and goes stale once the view moves.
    const Camera& cam = *world().find("Cam")->get<Camera>();
    const Vec2 px = cam.worldToScreen({static_cast<float>(cx), static_cast<float>(cy)});
    return px / CanvasScalerScale(cam);
  }
  static float CanvasScalerScale(const Camera& cam) {
    // The smaller ratio wins, so a 1920 by 1080 canvas fits the screen. At 1280 by 720 the scale
    // is 2/3, and pixel 640 becomes canvas unit 960.
    const Vec2 s = cam.screenSize();
    return std::min(s.x / 1920.f, s.y / 1080.f);
  }
};

TEST_F(CourseEditorTest, CursorStepsMoveTheCameraOneUnitAndStopAtTheEdges) {
  open();
  const Vec3 cam0 = camera();
  struct Case { const char* axis; float value; int dx, dy; };
  // The four steps walk a small square and end where they began, so the camera must be back at
  // cam0 after exactly four move sounds.
  for (Case c : {Case{"Horizontal", 1, 1, 0}, Case{"Vertical", 1, 0, 1}, Case{"Horizontal", -1, -1, 0}, Case{"Vertical", -1, 0, -1}}) {
    SCOPED_TRACE(std::string(c.axis) + (c.value > 0 ? "+" : "-"));
    const int x0 = m().x, y0 = m().y;
    const Vec3 before = camera();
    in().setAxis(c.axis, c.value);
    frames(1);
    in().setAxis(c.axis, 0);
    frames(1);
    EXPECT_EQ(m().x - x0, c.dx);
    EXPECT_EQ(m().y - y0, c.dy);
    EXPECT_EQ(camera().x - before.x, static_cast<float>(c.dx));
    EXPECT_EQ(camera().y - before.y, static_cast<float>(c.dy));
  }
  EXPECT_EQ(camera(), cam0);
  EXPECT_EQ(sounds("editmove"), 4);

  // At the left and bottom edges, and at row 39 / column 299, a step does nothing at all.
  struct Edge { int x, y; const char* axis; float value; };
  for (Edge e : {Edge{0, 0, "Horizontal", -1}, Edge{0, 0, "Vertical", -1}, Edge{0, 39, "Vertical", 1}, Edge{299, 0, "Horizontal", 1}}) {
    SCOPED_TRACE(std::to_string(e.x) + "," + std::to_string(e.y));
    // Setting the cursor directly skips the long walk to the edge. The camera does not follow
    // this, which is why its position is taken afterwards, as the base of the comparison.
    m().x = e.x;
    m().y = e.y;
    const Vec3 before = camera();
    const int played = sounds("editmove");
    in().setAxis(e.axis, e.value);
    frames(1);
    in().setAxis(e.axis, 0);
    frames(1);
    EXPECT_EQ(m().x, e.x);
    EXPECT_EQ(m().y, e.y);
    EXPECT_EQ(camera(), before);
    EXPECT_EQ(sounds("editmove"), played);
  }
}

TEST_F(CourseEditorTest, HeldKeysRepeatAfterFourFifthsOfASecondThenEveryFewFrames) {
  open();
  in().setAxis("Horizontal", 1);
  frames(1);
  EXPECT_EQ(m().x, 1) << "the first press moves at once";
  frames(47);  // 48 frames: 0.783 s held
  EXPECT_EQ(m().x, 1);
  // 49 frames are 0.817 s, so the first repeat has happened, and it set the time back to 0.72
  // rather than to 0.
  frames(2);   // past 0.8 s
  EXPECT_EQ(m().x, 2);
  EXPECT_FLOAT_EQ(m().movetime, 0.72f);
  // Four frames would reach only 0.787 s and five reach 0.803 s, so a held key moves one cell
  // every five frames.
  frames(5);   // 0.72 + 5/60 passes 0.8 again
  EXPECT_EQ(m().x, 3);
  in().setAxis("Horizontal", 0);
  frames(1);
  // Letting go clears the held time, so the next press waits the full 0.8 s again.
  EXPECT_FALSE(m().movebuttonPushing);
  EXPECT_EQ(m().movetime, 0);

  // Up and right together: a diagonal step, then only up repeats (its step resets the time first).
  in().setAxis("Horizontal", 1);
  in().setAxis("Vertical", 1);
  frames(1);
  EXPECT_EQ(m().x, 4);
  EXPECT_EQ(m().y, 1);
  // A diagonal press leaves the time at 0.72 at once, so its first repeat comes after five frames
  // instead of 0.8 s.
  EXPECT_FLOAT_EQ(m().movetime, 0.72f);
  frames(5);
  EXPECT_EQ(m().y, 2);
  EXPECT_EQ(m().x, 4);
}

TEST_F(CourseEditorTest, OnScreenArrowsStepAndRepeatWhileHeld) {
  open();
  // Direction 2 is right. The call stands for the finger going down on the arrow, and UImoveup(2)
  // for lifting it.
  m().UImovedown(2);
  frames(1);
  EXPECT_EQ(m().x, 1);
  EXPECT_FALSE(m().右) << "the step flag is used up";
  seconds(1.0);
  EXPECT_GT(m().x, 2) << "held, it repeats";
  m().UImoveup(2);
  const int x = m().x;
  // 30 frames would be enough for several repeats if the arrow still counted as held.
  frames(30);
  EXPECT_EQ(m().x, x);
  m().UImovedown(9);  // no such direction
  frames(1);
  EXPECT_EQ(m().x, x);
}

TEST_F(CourseEditorTest, RangeMarkerFollowsTheCursorAndPlacementFillsTheRectangle) {
  open();
  m().BlockChange(1);
  cursorTo(10, 5);
  in().setButton("Set", true);
  frames(1);
  EXPECT_TRUE(m().buttonPushing);
  EXPECT_EQ(range().transform().localPosition(), (Vec3{10, 5, 2})) << "the marker keeps its z";
  cursorTo(8, 5);
  // The marker's parent sits at (-0.5, -0.5), so a local x of 11 is the world edge 10.5. A scale
  // of -3 reaches left from there to 7.5, which covers cells 8 to 10.
  EXPECT_EQ(range().transform().localScale(), (Vec2{-3, 1}));
  EXPECT_EQ(range().transform().localPosition(), (Vec3{11, 5, 2}));
  cursorTo(8, 3);
  EXPECT_EQ(range().transform().localScale(), (Vec2{-3, -3}));
  // The same holds downwards: local y 6 is the edge 5.5, and three units down is 2.5, covering
  // rows 3 to 5.
  EXPECT_EQ(range().transform().localPosition(), (Vec3{11, 6, 2}));
  in().setButton("Set", false);
  frames(1);
  // A zero scale makes the marker vanish once the range is placed.
  EXPECT_EQ(range().transform().localScale(), (Vec2{0, 0}));
  EXPECT_EQ(sounds("editplace"), 1);
  // The loops reach one cell past the rectangle on each side, so a fill that is too wide or too
  // high shows up as well.
  for (int x = 7; x <= 11; ++x)
    for (int y = 2; y <= 6; ++y) {
      const bool inside = x >= 8 && x <= 10 && y >= 3 && y <= 5;
      EXPECT_EQ(cell(x, y) != nullptr, inside) << x << "," << y;
      EXPECT_EQ(m().blockXY種類->at(x, y), inside ? 1 : 0) << x << "," << y;
    }
  frames(1);
  ASSERT_NE(cell(9, 4), nullptr);
  EXPECT_EQ(cell(9, 4)->name(), "9,4");
  EXPECT_EQ(cell(9, 4)->transform().position(), (Vec3{9, 4, 0}));

  // The opposite drag covers the same cells.
  place(2, 8, 3, 10, 5);
  for (int x = 8; x <= 10; ++x)
    for (int y = 3; y <= 5; ++y) EXPECT_EQ(m().blockXY種類->at(x, y), 2) << x << "," << y;
}

TEST_F(CourseEditorTest, ErasingResetsOnlyCellsThatHaveABlock) {
  // (1, 0) holds code 3, which has no template: no entity, so erasing leaves its code.
  open(courseString({{{0, 0}, 1}, {{1, 0}, 3}, {{2, 0}, 2}}));
  ASSERT_EQ(cell(1, 0), nullptr);
  // The range runs over all three cells, but the code in the middle one stays because no entity
  // stands there.
  place(0, 0, 0, 2, 0);
  frames(1);
  EXPECT_EQ(cell(0, 0), nullptr);
  EXPECT_EQ(cell(2, 0), nullptr);
  EXPECT_EQ(m().blockXY種類->at(0, 0), 0);
  EXPECT_EQ(m().blockXY種類->at(1, 0), 3);
  EXPECT_EQ(m().blockXY種類->at(2, 0), 0);
  // Placing a code without a template erases what is there and leaves the cell empty.
  place(1, 5, 5, 5, 5);
  // The ground at (5, 5) goes and the grid gets 0, not 3: a code without a template can be kept
  // from a loaded course but not placed.
  place(3, 5, 5, 5, 5);
  frames(1);
  EXPECT_EQ(cell(5, 5), nullptr);
  EXPECT_EQ(m().blockXY種類->at(5, 5), 0);
}

TEST_F(CourseEditorTest, SaveWritesTheFullFormWhateverWasRead) {
  struct Case { const char* what; std::string text; std::string expected; };
  std::string shortCourse(course::kShortLength, '0');
  // The short form is 20 wide, so index 21 is column 1, row 1. In the full form, 300 wide, the
  // same cell is index 301.
  shortCourse[21] = '2';  // (1, 1)
  const std::string noTemplate = courseString({{{4, 2}, 3}}, 2);
  for (const Case& c : {Case{"empty slot", "", std::string(course::kFullLength, '0')},
                        Case{"short string", shortCourse, courseString({{{1, 1}, 2}})},
                        Case{"code without a template", noTemplate, noTemplate}}) {
    SCOPED_TRACE(c.what);
    open(c.text);
    m().SaveStage();
    EXPECT_EQ(stored(), c.expected);
    EXPECT_EQ(m().セーブする文字列, c.expected);
    // The host is new in each case, so the count covers this save alone.
    EXPECT_EQ(sounds("editsave"), 1);
    EXPECT_FALSE(m().unsaved());
    host.reset();
  }
}

// One way for a save to fail: block brings it about on a running game, unblock lifts it again, and
// says is the message the editor must show meanwhile.
struct FailedWrite {
  const char* what;
  std::function<void(GameHost&, const std::filesystem::path& data)> block, unblock;
  const char* says;
};

TEST_F(CourseEditorTest, SavesThatCannotBeWrittenSaySoAndChangeNothing) {
  const FailedWrite cases[] = {
      {"data folder not writable",
       [](GameHost&, const std::filesystem::path& data) {
         std::filesystem::remove_all(data);
         // With a plain file under the folder's name, no file can be created below that path.
         std::ofstream(data) << "a file where the folder was";
       },
       [](GameHost&, const std::filesystem::path& data) {
         std::filesystem::remove(data);
         std::filesystem::create_directory(data);
       },
       "保存できませんでした"},
      {"saving off", [](GameHost& h, const std::filesystem::path&) { h.prefs().setSavingOff(true); },
       [](GameHost& h, const std::filesystem::path&) { h.prefs().setSavingOff(false); },
       "ほかの ゾップが うごいているため 保存できません"},
  };
  const std::filesystem::path data = temp.path() / "data";
  for (const FailedWrite& c : cases) {
    SCOPED_TRACE(c.what);
    start("Room");
    storeCourse(2, courseString({{{0, 0}, 1}}));
    prefs().setString("MakeName2", "もと");
    enter("CourseMakeSet");
    const std::string before = stored();
    // The edit is made while saving still works; it is the draft that must survive the failed
    // saves and be written at the end.
    place(2, 3, 3, 3, 3);
    c.block(*host, data);

    m().SaveStage();
    EXPECT_EQ(text("Message"), c.says);
    EXPECT_EQ(sounds("editsave"), 0) << "no sound for a save that did not happen";
    EXPECT_TRUE(m().unsaved());
    // EXPECT_TRUE with == keeps a mismatch from printing two whole course strings.
    EXPECT_TRUE(stored() == before) << "the slot keeps its course, in memory too";
    component<CourseEditTools>("Manager").SaveAndLeave();
    frames(1);
    ASSERT_EQ(active(), "CourseMakeSet") << "save and leave stays when the save fails";

    // Looked up by type, because the entity takes the name of the course and so has no fixed name.
    auto& names = *world().findComponent<CourseNameSave>();
    ASSERT_NE(names.inputField.get(), nullptr);
    names.inputField.get()->SetText("あたらしい");
    names.CourseNamechange();
    EXPECT_EQ(text("Message"), std::string("コース名を ") + c.says);
    EXPECT_EQ(prefs().getString("MakeName2", ""), "もと");
    EXPECT_EQ(text("Label"), "コース名:もと");

    auto& share = component<NoukinEditShare>("Manager");
    // SaveEditt writes to the open slot and SaveEdit to Make10000; neither may leave a trace here.
    share.SaveEditt("111");
    share.SaveEdit("222");
    // A reload would need a frame to take effect. It would read the slot again and drop the draft,
    // so unsaved() turning false would give it away.
    frames(1);
    EXPECT_EQ(text("Message"), c.says);
    EXPECT_TRUE(stored() == before);
    EXPECT_FALSE(prefs().has("Make10000"));
    EXPECT_TRUE(m().unsaved()) << "the paste did not reload the editor";

    // The draft is still in the editor, so saving again once the obstacle is gone is enough.
    c.unblock(*host, data);
    m().SaveStage();
    EXPECT_EQ(text("Message"), "コースを 保存しました");
    EXPECT_EQ(sounds("editsave"), 1);
    EXPECT_FALSE(m().unsaved());
    // The game is closed before the file is read with a separate store, so the check sees what
    // reached the disk and not what the host held in memory.
    host.reset();
    PreferenceStore reread(data / "preferences.json");
    ASSERT_TRUE(reread.load());
    EXPECT_EQ(reread.getString("Make2", ""), courseString({{{0, 0}, 1}, {{3, 3}, 2}}));
    EXPECT_EQ(reread.getString("MakeName2", ""), "もと");
    // The next case starts from an empty data folder, without this one's course and name.
    std::filesystem::remove_all(data);
    std::filesystem::create_directory(data);
  }
}

TEST_F(CourseEditorTest, BackgroundChoiceIsSavedLast) {
  open();
  m().ChangeBG(3);
  EXPECT_EQ(sounds("editchange"), 1);
  // The background's place in the grid is (0, 40), the first cell after the 40 block rows.
  EXPECT_EQ(world().find(course::cellName(0, 40)), nullptr) << "no background in the editor";
  m().SaveStage();
  EXPECT_EQ(stored().back(), '3');
  // Choosing a background is an edit like any other and can be undone after a save.
  m().Undo();
  EXPECT_EQ(m().blockXY種類->background(), 0);
}

TEST_F(CourseEditorTest, UndoAndRedoRestoreCellsAndTheirBlocks) {
  open(courseString({{{0, 0}, 1}, {{1, 0}, 3}}));
  // One placement covers two cells yet is a single undo step, so two calls of Undo() bring back
  // the opening state.
  place(2, 0, 0, 1, 0);  // (0,0) ground -> coin; (1,0) code 3 -> coin
  place(0, 0, 0, 0, 0);  // erase (0,0)
  frames(1);
  EXPECT_TRUE(m().unsaved());
  m().Undo();
  frames(1);
  ASSERT_NE(cell(0, 0), nullptr);
  EXPECT_EQ(m().blockXY種類->at(0, 0), 2);
  m().Undo();
  frames(1);
  EXPECT_EQ(m().blockXY種類->at(0, 0), 1);
  EXPECT_EQ(m().blockXY種類->at(1, 0), 3) << "the code without a template comes back";
  EXPECT_EQ(cell(1, 0), nullptr);
  ASSERT_NE(cell(0, 0), nullptr);
  // unsaved() compares with the stored course instead of remembering that something was edited, so
  // undoing everything makes it false.
  EXPECT_FALSE(m().unsaved()) << "back to what the slot holds";
  EXPECT_FALSE(m().canUndo());
  m().Redo();
  m().Redo();
  frames(1);
  EXPECT_EQ(cell(0, 0), nullptr);
  EXPECT_EQ(m().blockXY種類->at(1, 0), 2);
  // A new edit forgets what was undone.
  m().Undo();
  // Undo() has brought the coin at (0, 0) back. With the coin at (1, 0) and the new ground at (7,
  // 7) that makes the three entities counted below.
  place(1, 7, 7, 7, 7);
  EXPECT_FALSE(m().canRedo());
  int blocks = 0;
  world().forEach([&](Entity& e) { blocks += e.name().find(',') != std::string::npos && !e.destroyed(); });
  EXPECT_EQ(blocks, 3) << "one entity per built cell, none left over";
}

TEST_F(CourseEditorTest, NameIsShownAndStoredAtOnce) {
  start("Room");
  storeCourse(4, "");
  prefs().setString("MakeName4", "はじめて");
  enter("CourseMakeSet");
  EXPECT_EQ(component<Text>("Label").text, "コース名:はじめて");
  // The name is also the name of the component's entity.
  auto& field = component<InputField>("はじめて");
  EXPECT_EQ(field.text, "はじめて");
  // An empty name is stored as an empty string; it does not remove the key, or "<absent>" would
  // come back.
  for (const char* name : {"ゾップの森", ""}) {
    field.SetText(name);
    world().findComponent<CourseNameSave>()->CourseNamechange();
    EXPECT_EQ(prefs().getString("MakeName4", "<absent>"), name);
    EXPECT_EQ(component<Text>("Label").text, std::string("コース名:") + name);
  }
}

TEST_F(CourseEditorTest, TypingTheNameDoesNotMoveOrPaint) {
  open();
  m().BlockChange(1);
  // open() stores no course name, and the field's entity is then called NoName.
  auto& field = component<InputField>("NoName");
  field.beginEdit();
  // With the field focused and in editing, the axis and the Set button must not reach the cursor.
  host->ui().focus(&field);
  in().setAxis("Horizontal", 1);
  in().setButton("Set", true);
  frames(2);
  in().setAxis("Horizontal", 0);
  field.endEdit(true);  // Enter ends the typing; its press and release stay out of the course
  frames(1);
  // Set was pressed during the typing and is released after it, a release that would otherwise
  // fill a range at the cursor.
  in().setButton("Set", false);
  frames(2);
  EXPECT_EQ(m().x, 0);
  EXPECT_EQ(cell(0, 0), nullptr);
  EXPECT_EQ(sounds("editplace"), 0);
}

TEST_F(CourseEditorTest, ClipboardCopiesWholeOrCutAndPastesUnchecked) {
  // (19, 12) must survive the cut, while (20, 0) lies past the 20 columns of the short form.
  const std::string full = courseString({{{0, 0}, 1}, {{19, 12}, 2}, {{20, 0}, 1}, {{0, 13}, 1}}, 1);
  std::string shortCourse(course::kShortLength, '1');
  struct Case { const char* what; std::string slot; std::string whole, cut; };
  for (const Case& c : {Case{"full", full, full, course::cut(full)},
                        Case{"short", shortCourse, shortCourse, shortCourse},
                        Case{"empty", "", "", ""}}) {
    SCOPED_TRACE(c.what);
    open(c.slot);
    auto& share = component<NoukinEditShare>("Manager");
    share.NoukinShare();
    EXPECT_EQ(host->device().clipboard(), c.whole);
    share.NoukinShareOne();
    EXPECT_EQ(host->device().clipboard(), c.cut);
    host.reset();
  }
  // The cut string is read with rows of 20, so the same cells must come out at the same
  // coordinates.
  const course::Grid corner = course::read(course::cut(full));
  EXPECT_EQ(corner.at(0, 0), 1);
  EXPECT_EQ(corner.at(19, 12), 2);

  open();
  auto& share = component<NoukinEditShare>("Manager");
  // A line break, a slash, letters and far too many digits: the paste stores the text without
  // checking or trimming it.
  const std::string odd = "12\n/zz" + std::string(13000, '9');
  share.SaveEdit(odd);
  EXPECT_EQ(prefs().getString("Make10000", ""), odd) << "stored as it is";
  share.SaveEditt("111");
  EXPECT_EQ(stored(), "111");
}

TEST_F(CourseEditorTest, PenPaintsUnderThePointerAndFillsTheLineOfADrag) {
  open();
  m().BlockChange(2);
  in().setPointer(canvasOf(3, 2), true);
  frames(1);
  EXPECT_EQ(m().x, 3);
  EXPECT_EQ(m().y, 2);
  // Because the view stays put, canvasOf() for the next point of the drag still matches the
  // screen.
  EXPECT_EQ(camera(), (Vec3{6, 5, -10})) << "a click does not scroll";
  in().setPointer(canvasOf(7, 4), true);  // a fast drag
  frames(1);
  in().setPointer(canvasOf(7, 4), false);
  frames(1);
  // The pointer jumps four columns and two rows in one frame. The line between rises half a row
  // per column, 2, 2.5, 3, 3.5, 4, and halves round up, giving rows 2, 3, 3, 4, 4.
  for (auto [x, y] : {std::pair{3, 2}, {4, 3}, {5, 3}, {6, 4}, {7, 4}}) EXPECT_EQ(m().blockXY種類->at(x, y), 2) << x << "," << y;
  EXPECT_EQ(sounds("editplace"), 1) << "one sound a stroke";
  m().Undo();
  EXPECT_EQ(m().blockXY種類->at(5, 3), 0) << "the stroke is one step";
  EXPECT_EQ(m().blockXY種類->at(3, 2), 0);

  // The range tool selects with the drag and fills on release.
  component<CourseEditTools>("Manager").SetRange();
  in().setPointer(canvasOf(1, 1), true);
  frames(1);
  in().setPointer(canvasOf(2, 3), true);
  frames(1);
  EXPECT_EQ(m().blockXY種類->at(1, 1), 0) << "nothing placed before the release";
  in().setPointer(canvasOf(2, 3), false);
  frames(2);  // the release reaches the placement in the manager's next update
  for (int x = 1; x <= 2; ++x)
    for (int y = 1; y <= 3; ++y) EXPECT_EQ(m().blockXY種類->at(x, y), 2) << x << "," << y;
}

TEST_F(CourseEditorTest, ASpaceDragMovesTheViewAndPaintsNothing) {
  open();
  m().BlockChange(1);
  in().setKey("space", true);
  // Both points are worked out before the drag, since canvasOf() would give other values once the
  // camera has moved.
  const Vec2 from = canvasOf(4, 4), to = canvasOf(1, 2);
  in().setPointer(from, true);
  frames(1);
  in().setPointer(to, true);
  frames(1);
  in().setPointer(to, false);
  frames(1);
  in().setKey("space", false);
  // The grab goes from cell (4, 4) to where (1, 2) was, three left and two down, so the camera
  // moves from (6, 5) to (9, 7).
  EXPECT_NEAR(camera().x, 9, 1e-3) << "the grabbed cell followed the pointer three cells left";
  EXPECT_NEAR(camera().y, 7, 1e-3);
  EXPECT_EQ(m().x, 0) << "the cursor stays";
  EXPECT_EQ(m().blockXY種類->at(4, 4), 0);
  EXPECT_EQ(m().blockXY種類->at(1, 2), 0);
  // Key steps go on moving the view one unit each.
  in().setAxis("Horizontal", 1);
  frames(1);
  in().setAxis("Horizontal", 0);
  frames(1);
  EXPECT_NEAR(camera().x, 10, 1e-3);
}

TEST_F(CourseEditorTest, LeavingAsksOnlyWithUnsavedEdits) {
  open();
  auto& tools = component<CourseEditTools>("Manager");
  place(1, 3, 0, 3, 0);
  // With an unsaved edit Back() opens the Leave panel and loads nothing.
  tools.Back();
  frames(1);
  EXPECT_EQ(active(), "CourseMakeSet");
  EXPECT_TRUE(world().findAny("Leave")->activeSelf());
  // While the question is open the keys leave the course alone.
  in().setAxis("Horizontal", 1);
  // The panel is listed in the manager's blockers, so the held axis does nothing while it is open
  // and the cursor stays on column 3.
  frames(2);
  in().setAxis("Horizontal", 0);
  EXPECT_EQ(m().x, 3);
  tools.Stay();
  tools.SaveAndLeave();
  frames(1);
  EXPECT_EQ(active(), "Slots");
  EXPECT_EQ(course::read(stored()).at(3, 0), 1);

  // The slot is read afresh here, so draft and slot agree and Back() goes straight to the
  // leaveScene.
  enter("CourseMakeSet");
  component<CourseEditTools>("Manager").Back();
  frames(1);
  EXPECT_EQ(active(), "Slots") << "nothing to lose: no question";
}

TEST_F(CourseEditorTest, TestPlayShowsTheDraftAndComesBackWithItUnsaved) {
  open(courseString({{{0, 0}, 1}}));
  place(2, 6, 3, 6, 3);
  // The zoom is changed so that the return can show it is restored along with the draft and the
  // cursor.
  component<CourseEditView>("Manager").ZoomOut();
  component<CourseTestPlay>("Manager").PlayHere();
  frames(2);
  ASSERT_EQ(active(), "CourseMakePlay");
  ASSERT_NE(cell(6, 3), nullptr) << "the unsaved coin is on the play screen";
  EXPECT_TRUE(world().findAny("Back")->activeSelf());
  frames(1);
  // Cell (6, 3) reaches from 2.5 to 3.5 in height, so its floor is at 2.5.
  EXPECT_EQ(world().find("Hero")->transform().position(), (Vec3{6, 2.5f, 0})) << "on the floor of the cursor cell";
  EXPECT_EQ(stored(), courseString({{{0, 0}, 1}})) << "nothing saved";

  component<CourseTestPlay>("Course").BackToEditor();
  frames(2);
  ASSERT_EQ(active(), "CourseMakeSet");
  // The slot holds nothing at (6, 3), so this coin can only have come from the draft carried
  // through the test play.
  EXPECT_EQ(m().blockXY種類->at(6, 3), 2);
  EXPECT_NE(cell(6, 3), nullptr);
  EXPECT_EQ(m().x, 6);
  EXPECT_EQ(m().y, 3);
  EXPECT_EQ(component<CourseEditView>("Manager").zoom, 1);
  EXPECT_TRUE(m().unsaved());
  EXPECT_FALSE(CourseTestPlay::playing);

  // From the slot screen the play screen shows the slot again.
  component<CourseTestPlay>("Manager").Play();
  frames(2);
  // The component there has end set, which finishes the test play: the play screen then shows the
  // stored course and hides the way back.
  world().scenes().load("Slots");
  frames(2);
  enter("CourseMakePlay");
  EXPECT_EQ(cell(6, 3), nullptr);
  EXPECT_FALSE(world().findAny("Back")->activeSelf());
}

}  // namespace
}  // namespace zop::test
