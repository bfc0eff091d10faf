#include "game/online/OnlineSchema.h"

#include <cfloat>
#include <string>
#include <variant>

#include "engine/platform/StoreRecord.h"

namespace zop::online {

namespace {

StoreField text(std::string_view name, bool indexed = false) {
  StoreField f{std::string(name), StoreFieldType::String, indexed};
  f.maxLength = kMaxTextChars;
  f.noControl = true;
  return f;
}

StoreField id(std::string_view name, int maxLength, bool unique) {
  StoreField f{std::string(name), StoreFieldType::String, true};
  f.maxLength = maxLength;
  f.charset = std::string(kIdChars);
  f.unique = unique;
  return f;
}

StoreField count(std::string_view name, std::vector<std::int64_t> steps) {
  StoreField f{std::string(name), StoreFieldType::Integer, true};
  f.min = 0;
  f.max = static_cast<double>(kMaxCount);
  f.steps = std::move(steps);
  return f;
}

}  // namespace

const StoreSchema& onlineSchema() {
  static const StoreSchema schema = [] {
    StoreSchema s;
    // Lists order by upload time, stars or plays; searches and lookups go by course ID, which
    // names one course only.
    StoreClass courses{std::string(kCourseClass), {}};
    courses.fields.push_back(id(kCourseId, kMaxCourseIdChars, true));
    courses.fields.back().required = true;
    courses.fields.push_back(id(kUploaderId, kMaxPlayerIdChars, false));
    courses.fields.back().indexed = false;
    courses.fields.back().required = true;
    courses.fields.push_back(text(kCourseName));
    courses.fields.push_back(text(kPlayerName));
    StoreField stars = count(kStars, {1, -1});
    // One star per installation: a second one, or taking back none, is answered as such.
    stars.toggle = StoreToggle{kAlreadyStarred, kNotStarred};
    courses.fields.push_back(std::move(stars));
    StoreField plays = count(kPlays, {1});
    plays.rateLimit = StoreRateLimit{kPlayWindowSeconds, std::string(kClears)};
    courses.fields.push_back(std::move(plays));
    courses.fields.push_back(count(kClears, {1}));
    courses.fields.back().indexed = false;
    // A clear is also a play: counted together, so the clear rate never passes 100%.
    courses.fields.back().stepsWith = std::string(kPlays);
    StoreField data{std::string(kCourseData), StoreFieldType::String, false};
    data.maxLength = kMaxCourseDataChars;
    data.charset = std::string(kCourseCodeSet);
    courses.fields.push_back(std::move(data));
    courses.fields.push_back(StoreField{std::string(kUploadTime), StoreFieldType::Date, true});
    courses.accepts = [](const StoreRecord& r) {
      // A course ID is its uploader's player ID, "-" and the slot in four digits or more.
      const StoreValue* cid = r.get(kCourseId);
      const StoreValue* uploader = r.get(kUploaderId);
      if (!cid || !uploader) return true;  // a counter step names neither
      const auto* c = std::get_if<std::string>(cid);
      const auto* u = std::get_if<std::string>(uploader);
      return c && u && isCourseIdOf(*c, *u);
    };
    courses.queries = StoreQueryRules{{std::string(kCourseId)},
                                      {std::string(kUploadTime), std::string(kStars), std::string(kPlays)},
                                      kMaxQueryLimit,
                                      kMaxQuerySkip};
    s.add(std::move(courses));

    // The ranking orders by one score field; the player's own record is found by ID (one per
    // player), and the own line orders that player's records by the score.
    StoreClass ranking{std::string(kRankingClass), {id(kPlayerId, kMaxPlayerIdChars, true), text(kPlayerName)}};
    ranking.fields.front().required = true;
    StoreQueryRules rankingQueries{{std::string(kPlayerId)}, {}, kMaxQueryLimit, kMaxQuerySkip};
    for (char letter : kScoreLetters) {
      const std::string score = scoreField(letter);
      StoreField f{score, StoreFieldType::Number, true};
      f.min = 0;
      f.max = FLT_MAX;
      ranking.fields.push_back(std::move(f));
      ranking.compoundIndexes.push_back({std::string(kPlayerId), score});
      rankingQueries.orderable.push_back(score);
    }
    ranking.queries = std::move(rankingQueries);
    s.add(std::move(ranking));
    return s;
  }();
  return schema;
}

bool isCourseIdOf(std::string_view courseId, std::string_view playerId) {
  if (courseId.size() < playerId.size() + 5 || courseId.substr(0, playerId.size()) != playerId ||
      courseId[playerId.size()] != '-')
    return false;
  const std::string_view slot = courseId.substr(playerId.size() + 1);
  return slot.find_first_not_of("0123456789") == std::string_view::npos;
}

bool fits(std::string_view className, std::string_view field, std::string_view value) {
  const StoreClass* cls = onlineSchema().find(className);
  const StoreField* f = cls ? cls->field(field) : nullptr;
  return f && StoreSchema::holds(*f, StoreValue(std::string(value)));
}

}  // namespace zop::online
