/*
 * Builds queries as plain values; sending them is left to the caller.
 */
#include "game/online/OnlineQueries.h"

#include "game/online/OnlineSchema.h"

namespace zop::online {

std::string_view courseOrderField(CourseOrder order) {
  switch (order) {
    case CourseOrder::Stars: return kStars;
    case CourseOrder::Plays: return kPlays;
    case CourseOrder::Newest: break;
  }
  return kUploadTime;
}

// Page 2 skips 10 records and asks for 6: five fill the rows, and a sixth shows that page 3
// exists.
StoreQuery courseList(CourseOrder order, int page) {
  StoreQuery q{std::string(kCourseClass)};
  q.orderDescending(std::string(courseOrderField(order))).limit(kCoursesPerPage + 1).skip(kCoursesPerPage * page);
  return q;
}

StoreQuery courseById(std::string_view courseId) {
  StoreQuery q{std::string(kCourseClass)};
  q.equalTo(std::string(kCourseId), courseId);
  return q;
}

StoreQuery rankingRecord(std::string_view playerId) {
  StoreQuery q{std::string(kRankingClass)};
  q.equalTo(std::string(kPlayerId), playerId);
  return q;
}


StoreQuery rankingList(char letter) {
  StoreQuery q{std::string(kRankingClass)};
  q.orderDescending(scoreField(letter)).limit(kRankingLines);
  return q;
}

// Keeps the descending score order, so if the player has several records the best comes first,
// where RankingSave::ownArrived() takes it.
StoreQuery ownRankingLine(char letter, std::string_view playerId) {
  StoreQuery q = rankingList(letter);
  q.equalTo(std::string(kPlayerId), playerId);
  return q;
}

}  // namespace zop::online
