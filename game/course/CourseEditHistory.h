#pragma once
// The editor's undo and redo: each step is the list of cells one placement or one pen stroke
// changed, with their codes before and after. Plain data, no engine.
#include <cstddef>
#include <vector>

struct CellChange {
  int x = 0, y = 0;
  int before = 0, after = 0;
};

class CourseEditHistory {
 public:
  /// Steps kept; the oldest go first (a full-course fill is 12,000 changes).
  static constexpr size_t kMostSteps = 100;

  /// Adds a change to the open step; a change that changes nothing is dropped.
  void record(int x, int y, int before, int after);
  /// Closes the open step (if it holds anything); a new step forgets what was undone.
  void commit();
  bool canUndo() const { return !open_.empty() || !undo_.empty(); }
  bool canRedo() const { return open_.empty() && !redo_.empty(); }
  /// The step to take back (apply its `before` codes, last change first), or nullptr.
  const std::vector<CellChange>* undo();
  /// The step to do again (apply its `after` codes in order), or nullptr.
  const std::vector<CellChange>* redo();
  void clear();

 private:
  std::vector<CellChange> open_;
  std::vector<std::vector<CellChange>> undo_, redo_;
};
