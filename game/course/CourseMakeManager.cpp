#include "game/course/CourseMakeManager.h"

#include <charconv>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "engine/platform/PreferenceStore.h"
#include "game/enemies/Enemy1Script.h"
#include "game/enemies/Enemy2Script.h"
#include "game/frame/SaveKeys.h"
#include "game/run/CoinScript.h"
#include "game/run/LifeScript.h"
#include "game/run/ScoreScript.h"
#include "game/stage/ItemScript.h"
#include "game/stage/OrbScript.h"
#include "game/stage/壊れるブロックScript.h"

using namespace zop;

const TemplateRef* CourseMakeManager::entry(const std::vector<TemplateRef>& table, int code) {
  if (code < 0 || static_cast<size_t>(code) >= table.size() || !table[code]) return nullptr;
  return &table[code];
}

void CourseMakeManager::start() { BuildCourse(); }

namespace {
// A stage map names the health bar and the counters on each object; a course cannot, so the
// builder hands each cell the screen's own before the cell starts.
struct StageLinks {
  LifeScript* life = nullptr;
  Entity* score = nullptr;
  Entity* coin = nullptr;

  explicit StageLinks(World& w) : life(w.findComponent<LifeScript>()) {
    if (auto* s = w.findComponent<ScoreScript>()) score = &s->entity();
    if (auto* c = w.findComponent<CoinScript>()) coin = &c->entity();
  }
  template <class T>
  void lifeAndScore(T* c) const {
    if (!c) return;
    if (!c->lifeScript && life) c->lifeScript = CompRef<LifeScript>(life);
    if (!c->Score && score) c->Score = score->ref();
  }
  /// Whether `e` had anything to wire: plain blocks have not, and a course is mostly those.
  bool wire(Entity& e) const {
    bool any = false;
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
    if (auto* orb = seen(e.get<OrbScript>()); orb && !orb->lifeScript && life) orb->lifeScript = CompRef<LifeScript>(life);
    return any;
  }
};

// The cell-name rule written into one buffer: a full course names 12,000 cells in one step.
std::string_view cellName(std::string& out, int x, int y) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, x);
  *r.ptr++ = ',';
  r = std::to_chars(r.ptr, buf + sizeof buf, y);
  out.assign(buf, r.ptr);
  return out;
}
}  // namespace

void CourseMakeManager::BuildCourse() {
  if (Entity* t = world().find("Timer")) {
    Timer = t->ref();
    TimerScript = CompRef<::TimerScript>(t->get<::TimerScript>());
    if (::TimerScript* ts = TimerScript.get()) ts->TimerReset();
  }
  blockXY種類 = std::make_unique<course::Grid>();
  PreferenceStore& store = world().prefs();
  DataNumber = savekeys::makeData(store);
  BlockData = savekeys::course(store, DataNumber);

  const StageLinks links(world());
  // Per code: whether its template has links to fill, learnt from its first cell.
  enum : char { kUnknown, kWires, kNothingToWire };
  std::vector<char> wiring(block.size(), kUnknown);
  std::string name;
  // Read cell by cell, as the preview does, so both agree on which characters reach the grid.
  const int width = BlockData.size() == static_cast<size_t>(course::kShortLength) ? course::kShortWidth
                                                                                   : course::kWidth;
  const size_t cells = static_cast<size_t>(course::kWidth) * course::kRows;
  for (size_t i = 0; i < BlockData.size() && i < cells; ++i) {
    const int x = static_cast<int>(i % width), y = static_cast<int>(i / width);
    BlockDataSingle = static_cast<unsigned char>(BlockData[i]);
    const int code = static_cast<int>(BlockDataSingle) - '0';
    blockXY種類->set(x, y, code);
    if (y == course::kHeight) continue;
    if (const TemplateRef* t = entry(block, code))
      if (Entity* e = world().spawnNamed(*t, cellName(name, x, y), {static_cast<float>(x), static_cast<float>(y), 0});
          e && wiring[code] != kNothingToWire)
        wiring[code] = links.wire(*e) ? kWires : kNothingToWire;
  }

  if (!set) {
    const TemplateRef* bg = entry(BG, blockXY種類->background());
    if (!bg) bg = entry(BG, 0);
    if (bg) world().spawn(*bg, {0, 0, 0});
  }
}

ZOP_COMPONENT(CourseMakeManager)
