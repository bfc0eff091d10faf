/*
 * Builds a course from its string and, in the editor, changes it cell by cell. The grid in
 * `blockXY種類` is the course itself; each entity built from it is named after its cell, which is
 * how later edits find the one to replace. Cursor ranges and pen strokes both end in `placeCell`,
 * which records into the history, while undo and redo go through `putCell`, which does not.
 * `BuildCourse` has to run first, as it creates the grid and picks the slot. The learnt block
 * kinds and the cached hero start are derived from the grid and must follow its changes.
 */
#include "game/course/CourseMakeManager.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <limits>

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Entity.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Interface.h"
#include "game/course/CourseTestPlay.h"
#include "engine/platform/PreferenceStore.h"
#include "game/enemies/Enemy1Script.h"
#include "game/enemies/Enemy2Script.h"
#include "game/frame/SaveKeys.h"
#include "game/frame/SavingOffNotice.h"
#include "game/run/CoinScript.h"
#include "game/run/LifeScript.h"
#include "game/run/ScoreScript.h"
#include "game/stage/ItemScript.h"
#include "game/stage/OrbScript.h"
#include "game/stage/壊れるブロックScript.h"

using namespace zop;

// Null for a code outside the table or an entry left unset; callers then build nothing.
const TemplateRef* CourseMakeManager::entry(const std::vector<TemplateRef>& table, int code) {
  if (code < 0 || static_cast<size_t>(code) >= table.size() || !table[code]) return nullptr;
  return &table[code];
}

// The saved copy is read from the slot, not from the draft, so edits brought back from a test play
// still count as unsaved. `BuildCourse` goes first because it sets `DataNumber`.
void CourseMakeManager::start() {
  BuildCourse();
  if (editing) *savedGrid_ = course::read(savekeys::course(world().prefs(), DataNumber));
}

namespace {
// A stage map names the health bar and the counters on each object; a course cannot, so the
// builder hands each cell the screen's own before the cell starts.
struct StageLinks {
  LifeScript* life = nullptr;
  Entity* score = nullptr;
  Entity* coin = nullptr;
  std::string goalNext;  ///< where the goal leads instead of its own scene (a test play's editor)

  // Each link stays null if the scene has no such component, and the wiring then skips it.
  explicit StageLinks(World& w) : life(w.findComponent<LifeScript>()) {
    if (auto* s = w.findComponent<ScoreScript>()) score = &s->entity();
    if (auto* c = w.findComponent<CoinScript>()) coin = &c->entity();
  }
  // Fills only links that are still empty, so a template that names its own keeps them. A null
  // component is accepted, which lets callers pass a lookup straight in.
  template <class T>
  void lifeAndScore(T* c) const {
    if (!c) return;
    if (!c->lifeScript && life) c->lifeScript = CompRef<LifeScript>(life);
    if (!c->Score && score) c->Score = score->ref();
  }
  /// Whether `e` had anything to wire: plain blocks have not, and a course is mostly those.
  bool wire(Entity& e) const {
    bool any = false;
    // Notes that the component exists even if none of its links needed filling; the answer is
    // about the kind of block, not this one cell.
    const auto seen = [&](auto* c) {
      any = any || c;
      return c;
    };
    lifeAndScore(seen(e.get<Enemy1Script>()));
    lifeAndScore(seen(e.get<Enemy2Script>()));
    if (auto* item = seen(e.get<ItemScript>())) {
      lifeAndScore(item);
      if (!item->Coin && coin) item->Coin = coin->ref();
    }
    if (auto* b = seen(e.get<壊れるブロックScript>()); b && !b->Score && score) b->Score = score->ref();
    if (auto* orb = seen(e.get<OrbScript>())) {
      if (!orb->lifeScript && life) orb->lifeScript = CompRef<LifeScript>(life);
      // Unlike the other links, this one replaces what the template says.
      if (!goalNext.empty()) orb->NEXTscene = goalNext;
    }
    return any;
  }
};

// The cell-name rule written into one buffer: a full course names 12,000 cells in one step.
// (The editor's placements use it too.)
std::string_view cellName(std::string& out, int x, int y) {
  // Each number gets a room it always fits ("-2147483648"), so even a failed write, which
  // ends at its room's end, leaves the comma inside the buffer.
  constexpr std::ptrdiff_t kIntChars = std::numeric_limits<int>::digits10 + 2;
  // With a 32-bit int `digits10` is 9, so each number gets 11 characters and the buffer has 23.
  char buf[2 * kIntChars + 1];
  char* end = std::to_chars(buf, buf + kIntChars, x).ptr;
  *end++ = ',';
  end = std::to_chars(end, end + kIntChars, y).ptr;
  out.assign(buf, end);
  // The view points into `out` and lasts only until that string is written again.
  return out;
}
}  // namespace

// Fills the grid and spawns the entities in one pass over the string. The slot number comes first,
// then the draft or the saved text, then the cells; the hero and the background need the finished
// grid.
void CourseMakeManager::BuildCourse() {
  if (Entity* t = world().find("Timer")) {
    Timer = t->ref();
    TimerScript = CompRef<::TimerScript>(t->get<::TimerScript>());
    if (::TimerScript* ts = TimerScript.get()) ts->TimerReset();
  }
  blockXY種類 = std::make_unique<course::Grid>();
  PreferenceStore& store = world().prefs();
  DataNumber = savekeys::makeData(store);
  // A test play from the editor, and the editor it returns to, show the unsaved draft.
  const std::string* draft = CourseTestPlay::draftFor(world().scenes().activeScene());
  BlockData = draft ? *draft : savekeys::course(store, DataNumber);

  StageLinks links(world());
  if (draft && !editing) links.goalNext = CourseTestPlay::kEditor;
  // Per code: whether its template has links to fill, learnt from its first cell.
  enum : char { kUnknown, kWires, kNothingToWire };
  std::vector<char> wiring(block.size(), kUnknown);
  // -1 means that nothing has been built for this code yet.
  kinds_.assign(block.size(), -1);
  heroStart_.reset();
  std::string name;
  // Read cell by cell, as the preview does, so both agree on which characters reach the grid.
  const int width = BlockData.size() == static_cast<size_t>(course::kShortLength) ? course::kShortWidth
                                                                                   : course::kWidth;
  // 300 x 41 = 12300 cells, the row that holds the background included.
  const size_t cells = static_cast<size_t>(course::kWidth) * course::kRows;
  for (size_t i = 0; i < BlockData.size() && i < cells; ++i) {
    // At width 300, character 301 is cell (1, 1); in a short string of width 20, character 41 is
    // cell (1, 2).
    const int x = static_cast<int>(i % width), y = static_cast<int>(i / width);
    // Taken as unsigned, so a byte above 127 gives a large code rather than a negative one. '3'
    // becomes 3, and a character below '0' gives a negative code that `entry` turns away.
    BlockDataSingle = static_cast<unsigned char>(BlockData[i]);
    const int code = static_cast<int>(BlockDataSingle) - '0';
    blockXY種類->set(x, y, code);
    // Row 40 goes into the grid, as character 12000 is the background code, but no block is
    // spawned for it.
    if (y == course::kHeight) continue;
    if (const TemplateRef* t = entry(block, code))
      if (Entity* e = world().spawnNamed(*t, cellName(name, x, y), {static_cast<float>(x), static_cast<float>(y), 0})) {
        learnKind(code, *e);
        // Once a code proves to have nothing to wire, its remaining cells skip the component
        // lookups.
        if (wiring[code] != kNothingToWire) wiring[code] = links.wire(*e) ? kWires : kNothingToWire;
      }
  }
  if (draft && editing) CourseTestPlay::restore(*this);
  if (!editing) {
    // Painted, pasted or downloaded, every course starts its hero here, clear of the blocks.
    CourseHeroStart::Cell at = heroStart();
    // A test play from a chosen cell overrides the course's own start, but still looks for room so
    // the hero does not begin inside a block.
    if (draft && CourseTestPlay::fromHere)
      at = CourseHeroStart::standingCell({CourseTestPlay::hereX, CourseTestPlay::hereY},
                                         [this](int cx, int cy) { return kindAt(cx, cy); });
    CourseHeroStart::moveHeroTo(world(), {static_cast<float>(at.x), static_cast<float>(at.y), 0});
  }

  if (!set) {
    const TemplateRef* bg = entry(BG, blockXY種類->background());
    // A background code without a template falls back to the first one.
    if (!bg) bg = entry(BG, 0);
    if (bg) world().spawn(*bg, {0, 0, 0});
  }
}

// ---- editing

void CourseMakeManager::play(const AudioClipRef& clip) {
  if (!clip) return;
  if (auto* source = get<AudioSource>()) source->PlayOneShot(clip);
}

// True while an interface field is being edited or at least one of the listed blockers is active.
bool CourseMakeManager::inputBlocked() const {
  if (const Interface* ui = world().services().ui; ui && ui->editing()) return true;
  return std::any_of(blockers.begin(), blockers.end(), [](const EntityRef& b) {
    const Entity* e = b.get();
    return e && e->active();
  });
}

// A step is due on a fresh button press, on the first frame of a full axis push, or as a repeat
// once `movetime` passes 0.8. `moveStep` sets the timer back to 0.72, so the first repeat waits
// 0.8 seconds and later ones a little over 0.08.
bool CourseMakeManager::stepDue(bool step, bool held, float axis, float want) const {
  return step || (movetime == 0 && axis == want) || (movetime > 0.8f && (axis == want || held));
}

// The camera moves by the same step as the cursor, which keeps the cursor at the same place on
// screen. The caller has already checked the course's edge.
void CourseMakeManager::moveStep(bool& step, int dx, int dy) {
  if (Entity* cam = mainCamera.get()) {
    Vec3 p = cam->transform().position();
    cam->transform().setPosition({p.x + static_cast<float>(dx), p.y + static_cast<float>(dy), p.z});
  }
  x += dx;
  y += dy;
  play(選択音);
  // The press is used up here; the separate held flag is what drives the repeats.
  step = false;
  if (movebuttonPushing) movetime = 0.72f;
  else movebuttonPushing = true;
}

void CourseMakeManager::update() {
  if (!editing) return;
  const Input& in = world().input();
  // Keys typed into the name field or pressed on an open panel are not cursor moves; a "Set"
  // press swallowed so also has its release swallowed.
  const bool blockedNow = inputBlocked();
  const bool blocked = blockedNow || typedLastFrame_;
  // Blocking lasts one frame longer than its cause, so the key that closes a field or panel does
  // not also act on the course.
  typedLastFrame_ = blockedNow;
  const float v = blocked ? 0 : in.axis("Vertical"), h = blocked ? 0 : in.axis("Horizontal");
  bool setDown = in.pressed("Set"), setUp = in.released("Set");
  if (setDown && blocked) swallowSet_ = true;
  if (swallowSet_) {
    // Also ends when the button is simply no longer held, in case the release itself was not seen.
    if (setUp || !in.held("Set")) swallowSet_ = false;
    setDown = setUp = false;
  }

  if (movebuttonPushing) movetime += world().time().deltaTime();
  // These limits keep the cursor within columns 0..299 and rows 0..39; the step up from row 38 is
  // the last.
  if (stepDue(上, 上down, v, 1) && y <= course::kHeight - 2) moveStep(上, 0, 1);
  if (stepDue(下, 下down, v, -1) && y >= 1) moveStep(下, 0, -1);
  if (stepDue(右, 右down, h, 1) && x <= course::kWidth - 2) moveStep(右, 1, 0);
  if (stepDue(左, 左down, h, -1) && x >= 1) moveStep(左, -1, 0);
  // With all directions idle the timer returns to 0, so the next push steps at once.
  if (v == 0 && h == 0 && !上down && !下down && !右down && !左down) {
    movebuttonPushing = false;
    movetime = 0;
  }

  Entity* marker = 範囲選択.get();
  // The cursor's cell becomes the fixed corner of the range; the other corner follows the cursor
  // until release.
  if ((setDown || UIで選択中) && !NowSetting) {
    buttonPushing = true;
    SentakuX = x;
    SentakuY = y;
    if (marker) {
      const float z = marker->transform().localPosition().z;
      marker->transform().setLocalPosition({static_cast<float>(x), static_cast<float>(y), z});
    }
    UIで選択中 = false;
  }
  if (buttonPushing) {
    const int dx = x - SentakuX, dy = y - SentakuY;
    // Both end cells count: from 3 to 5 the size is 3. From 5 back to 3 it is -3, and the marker's
    // origin moves to 6 so that the mirrored marker covers the same cells.
    hanix = static_cast<float>(dx >= 0 ? dx + 1 : dx - 1);
    haniy = static_cast<float>(dy >= 0 ? dy + 1 : dy - 1);
    if (marker) {
      marker->transform().setLocalScale({hanix, haniy});
      const float z = marker->transform().localPosition().z;
      marker->transform().setLocalPosition({static_cast<float>(dx < 0 ? SentakuX + 1 : SentakuX),
                                            static_cast<float>(dy < 0 ? SentakuY + 1 : SentakuY), z});
    }
  }
  // Comes after the marker is sized, or the marker would reappear on the release frame. A press
  // and release in one frame has its corner set above and fills a single cell.
  if (setUp || 選択UIから手を離したぞ) {
    play(設置音);
    if (marker) marker->transform().setLocalScale({0, 0});
    NowSetting = true;
    buttonPushing = false;
    PlaceRange(x, y, SentakuX, SentakuY);
    NowSetting = false;
    選択UIから手を離したぞ = false;
  }
}

void CourseMakeManager::BlockChange(int v) {
  生成するブロックの種類 = v;
  play(変更音);
}

// The first commit closes whatever step was open, so the background becomes a step of its own. It
// is recorded as cell (0, 40), which `putCell` knows to treat as a background. Choosing the
// current code again adds no step.
void CourseMakeManager::ChangeBG(int bg) {
  history_.commit();
  history_.record(0, course::kHeight, blockXY種類->background(), bg);
  history_.commit();
  blockXY種類->setBackground(bg);
  play(変更音);
}

// Drops the selection and hides its marker without placing anything.
void CourseMakeManager::UIsecchiexit() {
  buttonPushing = false;
  if (Entity* marker = 範囲選択.get()) marker->transform().setLocalScale({0, 0});
}

namespace {
// The two flags of one direction: `step` asks for a single move, `held` keeps it repeating.
struct Direction {
  bool *step, *held;
};
}  // namespace

// `muki` is 0 up, 1 down, 2 right, 3 left, the order of the table; other values only reset the
// timer.
void CourseMakeManager::UImovedown(int muki) {
  const Direction d[] = {{&上, &上down}, {&下, &下down}, {&右, &右down}, {&左, &左down}};
  movetime = 0;
  if (muki < 0 || muki > 3) return;
  *d[muki].step = true;
  *d[muki].held = true;
}

// Must use the same order as `UImovedown`, or a release would clear another direction's flags.
void CourseMakeManager::UImoveup(int muki) {
  const Direction d[] = {{&上, &上down}, {&下, &下down}, {&右, &右down}, {&左, &左down}};
  movebuttonPushing = false;
  movetime = 0;
  if (muki < 0 || muki > 3) return;
  *d[muki].step = false;
  *d[muki].held = false;
}

// Writes the full form, so a course loaded from a short string is stored with all 12001
// characters.
void CourseMakeManager::SaveStage() {
  history_.commit();
  セーブする文字列 = course::write(*blockXY種類);
  PreferenceStore& store = world().prefs();
  // A saved course must survive the game being closed right after; one that did not reach the
  // disk is not saved at all, so the slot keeps its old course and the edits stay unsaved.
  const bool saved = store.commit([&](PreferenceStore& s) { savekeys::setCourse(s, DataNumber, セーブする文字列); });
  if (Text* t = message.get()) t->text = saved ? "コースを 保存しました" : std::string(SavingOffNotice::notSaved(store));
  // Returning before the saved copy is updated is what keeps `unsaved` true after a failure.
  if (!saved) return;
  *savedGrid_ = *blockXY種類;
  play(セーブ音);
}

// Null for a code without a template. The name given here is the one `placeCell` and `putCell`
// search for.
Entity* CourseMakeManager::spawnCell(int cx, int cy, int code) {
  const TemplateRef* t = entry(block, code);
  if (!t) return nullptr;
  return world().spawnNamed(*t, cellName(name_, cx, cy), {static_cast<float>(cx), static_cast<float>(cy), 0});
}

// Puts the chosen block on a cell and records what the grid really ends up with. Over a built
// block 5, a chosen code without a template leaves 0, and the step says 5 to 0; this is how such a
// code erases.
void CourseMakeManager::placeCell(int cx, int cy) {
  const int before = blockXY種類->at(cx, cy);
  // A changed cell can move the hero's start or block it, so the cached answer is dropped.
  heroStart_.reset();
  if (Entity* e = world().find(cellName(name_, cx, cy))) {
    world().destroy(*e);
    blockXY種類->set(cx, cy, 0);
  }
  if (Entity* e = spawnCell(cx, cy, 生成するブロックの種類)) {
    learnKind(生成するブロックの種類, *e);
    blockXY種類->set(cx, cy, 生成するブロックの種類);
  }
  history_.record(cx, cy, before, blockXY種類->at(cx, cy));
}

// Restores an exact code for undo and redo. Unlike `placeCell` it keeps codes that have no
// template and records nothing, so the step being replayed is not disturbed.
void CourseMakeManager::putCell(int cx, int cy, int code) {
  if (cy >= course::kHeight) {  // the background: no entity, ever
    blockXY種類->set(cx, cy, code);
    return;
  }
  heroStart_.reset();
  if (Entity* e = world().find(cellName(name_, cx, cy))) world().destroy(*e);
  blockXY種類->set(cx, cy, code);
  if (Entity* e = spawnCell(cx, cy, code)) learnKind(code, *e);
}

// Takes two opposite corners in any order: (5, 2) and (3, 4) fill columns 3..5 of rows 2..4, nine
// cells. The commits on both sides make the range exactly one undo step.
void CourseMakeManager::PlaceRange(int x0, int y0, int x1, int y1) {
  history_.commit();
  const int left = std::clamp(std::min(x0, x1), 0, course::kWidth - 1), right = std::clamp(std::max(x0, x1), 0, course::kWidth - 1);
  const int bottom = std::clamp(std::min(y0, y1), 0, course::kHeight - 1), top = std::clamp(std::max(y0, y1), 0, course::kHeight - 1);
  for (int cx = left; cx <= right; ++cx)
    for (int cy = bottom; cy <= top; ++cy) placeCell(cx, cy);
  history_.commit();
}

void CourseMakeManager::PaintCell(int cx, int cy) {
  if (cx < 0 || cx >= course::kWidth || cy < 0 || cy >= course::kHeight) return;
  // Only the first cell of a stroke gets here: it starts a new undo step and plays the sound once,
  // and later cells join that step.
  if (!strokeOpen_) {
    history_.commit();
    play(設置音);
    strokeOpen_ = true;
  }
  placeCell(cx, cy);
}

// Moves the cursor without the camera, unlike `moveStep`, so the view stays still under the
// pointer.
void CourseMakeManager::MoveCursorTo(int cx, int cy) {
  cx = std::clamp(cx, 0, course::kWidth - 1);
  cy = std::clamp(cy, 0, course::kHeight - 1);
  if (cx == x && cy == y) return;
  x = cx;
  y = cy;
  play(選択音);
}

void CourseMakeManager::Undo() {
  const std::vector<CellChange>* step = history_.undo();
  if (!step) return;
  // Last change first matters when a stroke crosses a cell twice: after 0 to 3 and 3 to 5, going
  // backwards puts 3 and then 0, while going forwards would end on 3.
  for (auto it = step->rbegin(); it != step->rend(); ++it) putCell(it->x, it->y, it->before);
  play(変更音);
}

void CourseMakeManager::Redo() {
  const std::vector<CellChange>* step = history_.redo();
  if (!step) return;
  // In recorded order, so the last change to a cell wins again.
  for (const CellChange& c : *step) putCell(c.x, c.y, c.after);
  play(変更音);
}

// Compares whole grids, background included, so undoing back to the saved course clears the
// unsaved mark.
bool CourseMakeManager::unsaved() const { return *blockXY種類 != *savedGrid_; }

// The first entity built for a code decides its kind for the rest. The table grows when a code
// lies past the end of the block list.
void CourseMakeManager::learnKind(int code, const Entity& built) {
  if (code < 0) return;
  if (static_cast<size_t>(code) >= kinds_.size()) kinds_.resize(static_cast<size_t>(code) + 1, -1);
  if (kinds_[code] < 0) kinds_[code] = static_cast<signed char>(CourseHeroStart::kindOf(built));
}

// The background row and cells outside the grid's columns of blocks count as room too, unless code
// 0 has a learnt kind.
CourseHeroStart::Kind CourseMakeManager::kindAt(int cx, int cy) const {
  const int code = blockXY種類->at(cx, cy);
  // A code that built nothing leaves its cell empty.
  if (cy >= course::kHeight || code < 0 || static_cast<size_t>(code) >= kinds_.size() || kinds_[code] < 0)
    return CourseHeroStart::Kind::Room;
  return static_cast<CourseHeroStart::Kind>(kinds_[code]);
}

// Worked out on demand and kept, since the search may visit all 12000 cells and the view asks
// every frame. Code that changes cells must reset `heroStart_`, or the old cell is returned.
CourseHeroStart::Cell CourseMakeManager::heroStart() const {
  if (!heroStart_) {
    const auto kind = [this](int cx, int cy) { return kindAt(cx, cy); };
    heroStart_ = CourseHeroStart::standingCell(CourseHeroStart::courseStart(kind), kind);
  }
  return *heroStart_;
}

ZOP_COMPONENT(CourseMakeManager)
