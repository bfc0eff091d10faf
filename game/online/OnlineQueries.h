#pragma once
// Every query the game sends to the object store, built in one place so the screens and the
// embedded store's indexes agree on them.
#include <string>
#include <string_view>

#include "engine/platform/StoreQuery.h"

namespace zop::online {

/// Orders of the course list: newest, most starred, most played.
enum class CourseOrder { Newest = 0, Stars = 1, Plays = 2 };

/// Rows of a course list page; one more record is asked for to tell a next page exists.
inline constexpr int kCoursesPerPage = 5;
/// Lines of a ranking list.
inline constexpr int kRankingLines = 9;

/// The field a course list orders by.
std::string_view courseOrderField(CourseOrder order);
/// Page `page` (from 0) of the course list in `order`: limit 6, skip 5 x page.
StoreQuery courseList(CourseOrder order, int page);
/// Courses whose course ID is `courseId` exactly (search, upload lookup, play lookup).
StoreQuery courseById(std::string_view courseId);
/// The ranking record of player `playerId`.
StoreQuery rankingRecord(std::string_view playerId);
/// The best nine of ranking list `letter`.
StoreQuery rankingList(char letter);
/// The player's own line of ranking list `letter`: the list with the player's ID as a filter.
StoreQuery ownRankingLine(char letter, std::string_view playerId);

}  // namespace zop::online
