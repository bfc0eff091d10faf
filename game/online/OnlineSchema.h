#pragma once
// The game's two record classes on the object store, with every field name the game sends:
// "OnlineCourse" (one per uploaded course) and "EndlessHighScore" (one per player's endless
// bests). Names are sent exactly as written here. The bounds of every field and query live
// here too, the same as the online server's, and are handed to whichever store the game uses,
// so the embedded store refuses what the server would.
#include <string>
#include <string_view>

#include "engine/platform/StoreSchema.h"
#include "game/online/OnlineBounds.h"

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

// ---- The server's own answers (Parse codes from 4100 up) ----
inline constexpr int kIdClaimed = 4101;      ///< the player ID is another installation's
inline constexpr int kAlreadyStarred = 4102;
inline constexpr int kNotStarred = 4103;
inline constexpr int kNoClaim = 4104;        ///< a counter step before this installation claimed an ID

/// The two classes with their field types and bounds; the fields queries filter or order by
/// are indexed.
const StoreSchema& onlineSchema();

/// Whether `courseId` is `playerId`, "-" and a slot of four digits or more.
bool isCourseIdOf(std::string_view courseId, std::string_view playerId);

/// Whether `text` could be a value of that field: a search for anything else finds nothing.
bool fits(std::string_view className, std::string_view field, std::string_view text);
inline bool fitsCourseId(std::string_view text) { return !text.empty() && fits(kCourseClass, kCourseId, text); }

}  // namespace zop::online
