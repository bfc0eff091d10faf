/*
 * Collects changes in an open step, and moves whole steps between the undo and redo stacks. A
 * returned pointer looks into a stack, so use it before the next call that changes the history.
 */
#include "game/course/CourseEditHistory.h"

void CourseEditHistory::record(int x, int y, int before, int after) {
  if (before != after) open_.push_back({x, y, before, after});
}

void CourseEditHistory::commit() {
  if (open_.empty()) return;
  undo_.push_back(std::move(open_));
  // A moved-from vector has no guaranteed content, so it is emptied explicitly.
  open_.clear();
  if (undo_.size() > kMostSteps) undo_.erase(undo_.begin());
  redo_.clear();
}

const std::vector<CellChange>* CourseEditHistory::undo() {
  commit();
  if (undo_.empty()) return nullptr;
  redo_.push_back(std::move(undo_.back()));
  undo_.pop_back();
  return &redo_.back();
}

const std::vector<CellChange>* CourseEditHistory::redo() {
  if (!canRedo()) return nullptr;
  undo_.push_back(std::move(redo_.back()));
  redo_.pop_back();
  return &undo_.back();
}

void CourseEditHistory::clear() {
  open_.clear();
  undo_.clear();
  redo_.clear();
}
