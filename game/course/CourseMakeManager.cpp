#include "game/course/CourseMakeManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "engine/platform/PreferenceStore.h"
#include "game/frame/SaveKeys.h"

using namespace zop;

const TemplateRef* CourseMakeManager::entry(const std::vector<TemplateRef>& table, int code) {
  if (code < 0 || static_cast<size_t>(code) >= table.size() || !table[code]) return nullptr;
  return &table[code];
}

void CourseMakeManager::start() { BuildCourse(); }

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
      world().spawnNamed(*t, course::cellName(x, y), {static_cast<float>(x), static_cast<float>(y), 0});
  }

  if (!set) {
    const TemplateRef* bg = entry(BG, blockXY種類->background());
    if (!bg) bg = entry(BG, 0);
    if (bg) world().spawn(*bg, {0, 0, 0});
  }
}

ZOP_COMPONENT(CourseMakeManager)
