#pragma once
// The game's two record classes on the object store, with every field name the game sends:
// "OnlineCourse" (one per uploaded course) and "EndlessHighScore" (one per player's endless
// bests). Names are sent exactly as written here.
#include <string>
#include <string_view>

#include "engine/platform/StoreSchema.h"

namespace zop::online {

inline constexpr std::string_view kCourseClass = "OnlineCourse";
inline constexpr std::string_view kCourseId = "CID";         ///< course ID: the key of every lookup
inline constexpr std::string_view kUploaderId = "ID";        ///< the uploader's player ID
inline constexpr std::string_view kCourseName = "CName";
inline constexpr std::string_view kPlayerName = "Name";      ///< in both classes
inline constexpr std::string_view kStars = "star";
inline constexpr std::string_view kPlays = "play";
inline constexpr std::string_view kClears = "clear";
inline constexpr std::string_view kCourseData = "Cdata";     ///< the course string
inline constexpr std::string_view kUploadTime = "UploadTime";

inline constexpr std::string_view kRankingClass = "EndlessHighScore";
inline constexpr std::string_view kPlayerId = "ID";
/// Ranking lists are named by a letter, 'A' to 'E' (endless stages 1 to 5).
inline constexpr std::string_view kScoreLetters = "ABCDE";
/// "Score" followed by the list letter ('A' to 'E').
inline std::string scoreField(char letter) { return std::string("Score") + letter; }

/// The two classes with their field types; the fields queries filter or order by are indexed.
const StoreSchema& onlineSchema();

}  // namespace zop::online
