#include "game/online/OnlineSchema.h"

#include <string>

namespace zop::online {

const StoreSchema& onlineSchema() {
  static const StoreSchema schema = [] {
    using T = StoreFieldType;
    auto field = [](std::string_view name, T type, bool indexed = false) {
      return StoreField{std::string(name), type, indexed};
    };
    StoreSchema s;
    // Lists order by upload time, stars or plays; searches and lookups go by course ID.
    s.add({std::string(kCourseClass),
           {field(kCourseId, T::String, true), field(kUploaderId, T::String), field(kCourseName, T::String),
            field(kPlayerName, T::String), field(kStars, T::Integer, true), field(kPlays, T::Integer, true),
            field(kClears, T::Integer), field(kCourseData, T::String), field(kUploadTime, T::Date, true)}});
    // The ranking orders by one score field; the player's own record is found by ID, and the
    // own line orders that player's records by the score.
    StoreClass ranking{std::string(kRankingClass), {field(kPlayerId, T::String, true), field(kPlayerName, T::String)}};
    for (char letter : kScoreLetters) {
      const std::string score = scoreField(letter);
      ranking.fields.push_back(field(score, T::Number, true));
      ranking.compoundIndexes.push_back({std::string(kPlayerId), score});
    }
    s.add(std::move(ranking));
    return s;
  }();
  return schema;
}

}  // namespace zop::online
