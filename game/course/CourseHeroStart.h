#pragma once
// Where the hero begins a course. A start cell only marks the place; the course builder stands
// the hero in the first cell of room from there up and brings the hero's camera along. The
// editor shows the same cell, so what is painted is what is played.
#include <functional>

#include "engine/core/Reflect.h"

class CourseHeroStart final : public zop::Component {
 public:
  struct Cell {
    int x = 0, y = 0;
    bool operator==(const Cell&) const = default;
  };
  /// What a cell's block is to the hero.
  enum class Kind : char { Room, Block, Start };
  using KindAt = std::function<Kind(int x, int y)>;
  static constexpr Cell kDefault{1, 1};  ///< without a start cell: column 1, on row 0

  /// What the entity built for a cell is: a start cell, a block (a solid collider on a body
  /// that does not move by itself; blocks that take turns at being solid count), else room.
  static Kind kindOf(const zop::Entity& built);
  /// The cell the course starts the hero from: its last start cell in build order (the
  /// highest, then the rightmost), else the default.
  static Cell courseStart(const KindAt& kind);
  /// The cell the hero stands in when it starts from `from`: the first one from there up with
  /// room. A column blocked to its top gives way to the nearest column with room at or above
  /// the row (the right one first); a course with room nowhere there puts the hero on top of
  /// its own column, in row 40, where nothing is ever built.
  static Cell standingCell(Cell from, const KindAt& kind);
  /// Puts the hero (tag "Player") on the floor of a cell, its camera where following would bring it.
  static void moveHeroTo(zop::World& world, zop::Vec3 cell);

  static void reflect(zop::Reflector<CourseHeroStart>&) {}
};
