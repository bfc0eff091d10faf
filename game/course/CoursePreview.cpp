/*
 * Reads the current slot's course string and turns it, cell by cell, into either small block
 * entities under the frame or codes for the mini-map. Both routines begin with readSlot(), then
 * walk the string row by row and fill the grid as they go. They wait at intervals so that a long
 * course is spread over several steps, and take the loading sign away at the end.
 */
#include "game/course/CoursePreview.h"

#include <cstdio>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "engine/platform/PreferenceStore.h"
#include "game/frame/SaveKeys.h"

using namespace zop;

namespace {
void show(const CompRef<Text>& t, std::string s) {
  if (Text* text = t.get()) text->text = std::move(s);
}
// Only a string of exactly kShortLength characters has short rows; one of any other length is read
// in rows of kWidth.
int widthOf(const std::string& s) {
  return s.size() == static_cast<size_t>(course::kShortLength) ? course::kShortWidth : course::kWidth;
}
constexpr size_t kGridCells = static_cast<size_t>(course::kWidth) * course::kRows;
}  // namespace

std::string CoursePreview::clearRate(int plays, int clears) {
  // A negative count is one the store had no value for (the browser keeps it as -1).
  if (plays < 0 || clears < 0) return "-";
  // Zero plays are caught before the division. The casts keep the fraction: 3 clears in 8 plays
  // give 0.375, shown as "37.50%", where integers would give 0.
  const float rate = plays == 0 ? 0.0f : static_cast<float>(clears) / static_cast<float>(plays) * 100.0f;
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.2f%%", rate);
  return buf;
}

void CoursePreview::activated() {
  if (Entity* l = loadUI.get()) l->setActive(true);
  if (Processing) startRoutine(ProPreview());
  else startRoutine(Preview());
}

void CoursePreview::readSlot() {
  namespace sk = savekeys;
  // A fresh grid, so no code of the slot shown before stays in a cell that the new string does not
  // reach.
  blockXY種類 = std::make_unique<course::Grid>();
  PreferenceStore& store = world().prefs();
  DataNumber = sk::makeData(store);
  if (online) {
    // Online records count from 0, so slot kFirstOnlineSlot reads record 0.
    const int k = DataNumber - course::kFirstOnlineSlot;
    show(CID, "ID:" + sk::onlineCourseId(store, k));
    show(CName, "コース名:" + sk::onlineCourseName(store, k));
    show(UserName, "投稿者名:" + sk::onlineUploader(store, k));
    const int stars = sk::onlineStars(store, k);
    show(Star, "☆評価:" + (stars < 0 ? std::string("-") : std::to_string(stars)));
    show(Time, "アップロード:" + sk::onlineUploadTime(store, k));
    show(CRate, "  クリア率:" + clearRate(sk::onlinePlays(store, k), sk::onlineClears(store, k)));
  }
  show(CourseName, "コース名:" + sk::courseName(store, DataNumber));
  const std::string key = course::slotKey(sk::kCoursePrefix, DataNumber);
  // A slot without a stored course reads as a full field of '0', so the loops still visit those
  // cells and replace what an earlier preview left there.
  BlockData = store.has(key) ? sk::course(store, DataNumber) : std::string(course::kWidth * course::kHeight, '0');
}

void CoursePreview::hideLoad() {
  if (Entity* l = loadUI.get()) l->setActive(false);
}

Routine CoursePreview::Preview() {
  readSlot();
  const int width = widthOf(BlockData);
  Entity* frame = 枠.get();
  for (index_ = 0; index_ < BlockData.size() && index_ < kGridCells; ++index_) {
    const size_t i = index_;
    // In rows of 300, character 605 is cell (5, 2), which line by line placement below puts at
    // (-290, -36) in the frame.
    const int x = static_cast<int>(i % width), y = static_cast<int>(i / width);
    BlockDataSingle = static_cast<unsigned char>(BlockData[i]);
    // The code is the character's distance from '0': '7' gives 7 and 'A' gives 17. A character
    // below '0' gives a negative code, which must not index the block table.
    const int code = static_cast<int>(BlockDataSingle) - '0';
    blockXY種類->set(x, y, code);
    const std::string name = course::cellName(x, y);
    // Only this preview's own cells are replaced, never a block of that name elsewhere.
    if (Entity* old = world().findAny(name); old && frame && old->parent() == frame && !old->destroyed())
      world().destroy(*old);
    // Row kHeight is kept in the grid but gets no entity. Codes without a template leave their
    // cell empty.
    if (y != course::kHeight && code >= 0 && static_cast<size_t>(code) < block.size() && block[code] && frame) {
      if (Entity* e = world().spawnNamed(block[code], name, {0, 0, 0}, 0, &frame->transform())) {
        e->transform().setLocalPosition({2.0f * x - 300, 2.0f * y - 40, 0});
        e->transform().setLocalScale({1, 1});
      }
    }
    // Also true for cell 0, so the first wait comes after a single cell and the next ones after
    // each further hundred.
    if (i % kCellsPerStep == 0) co_await seconds(kWait);
    // Looked up again because the frame may have gone during the wait; a pointer kept across it
    // could dangle.
    frame = 枠.get();
  }
  hideLoad();
}

Routine CoursePreview::ProPreview() {
  readSlot();
  const int width = widthOf(BlockData);
  for (mapIndex_ = 0; mapIndex_ < BlockData.size() && mapIndex_ < kGridCells; ++mapIndex_) {
    const size_t i = mapIndex_;
    const int x = static_cast<int>(i % width), y = static_cast<int>(i / width);
    BlockDataSingle = static_cast<unsigned char>(BlockData[i]);
    const int code = static_cast<int>(BlockDataSingle) - '0';
    blockXY種類->set(x, y, code);
    // Empty cells are sent as well, since a 0 is what wipes a dot left by the course shown before.
    if (y <= course::kHeight - 1)
      if (::CourseProPreview* map = courseProPreview.get()) map->SendBlockData(x, y, code);
    if (i % kMapCellsPerStep == 0) co_await seconds(kWait);
  }
  hideLoad();
}

ZOP_COMPONENT(CoursePreview)
