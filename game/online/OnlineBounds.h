#pragma once
// The bounds of every online value, the same as the online server's. The schema hands them to
// whichever store the game uses (OnlineSchema.cpp), and the saved state cuts what it reads to
// them, so the game keeps them in this one place.
#include <cstdint>
#include <string_view>

namespace zop::online {

inline constexpr int kMaxPlayerIdChars = 32;
inline constexpr int kMaxCourseIdChars = 48;
inline constexpr std::string_view kIdChars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-";
inline constexpr int kMaxTextChars = 256;         ///< names, in code points
inline constexpr int kMaxCourseDataChars = 12001;
/// The characters a course string holds: block codes 0 to 16 as '0' + code.
inline constexpr std::string_view kCourseCodeSet = "0123456789:;<=>?@";
inline constexpr std::int64_t kMaxCount = INT32_MAX;  ///< stars, plays, clears
inline constexpr int kMaxQueryLimit = 50;
inline constexpr int kMaxQuerySkip = 10000;
/// A play counts at most once per installation and course in this time, unless it is a clear.
inline constexpr int kPlayWindowSeconds = 30;

}  // namespace zop::online
