#include "game/online/RankingSave.h"

#include <charconv>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/ObjectStore.h"
#include "engine/ui/Selectable.h"
#include "game/endless/EndlessManagerScript.h"
#include "game/frame/SaveKeys.h"
#include "game/online/OnlineQueries.h"
#include "game/online/OnlineSchema.h"
#include "game/online/OnlineWords.h"
#include "game/online/PlayerClaim.h"

using namespace zop;

namespace {

constexpr size_t kOwnLine = online::kRankingLines;  // entry 9

bool isListLetter(char c) { return online::kScoreLetters.find(c) != std::string_view::npos; }

void setActive(const EntityRef& ref, bool on) {
  if (Entity* e = ref.get()) e->setActive(on);
}

}  // namespace

std::string RankingSave::scoreText(double score) {
  // The store keeps a single-precision number: its shortest digits are the ones the game sent.
  const float f = static_cast<float>(score);
  if (!std::isfinite(f) || f == 0) return "0";  // -0 too: a zero distance has no sign
  // Fixed notation: the shortest form alone would print 100000 as "1e+05".
  char buf[64];
  const auto end = std::to_chars(buf, buf + sizeof buf, f, std::chars_format::fixed).ptr;
  return std::string(buf, end);
}

std::string RankingSave::scoreOf(const StoreRecord& record, const std::string& field) {
  // A score the store could not give in range is left out of the record: show it as absent.
  return record.has(field) ? scoreText(record.getNumber(field)) + "m" : "-";
}

void RankingSave::setRow(size_t i, const std::string& score, const std::string& name) {
  if (i < Score.size())
    if (Text* t = Score[i].get()) t->text = score;
  if (i < Name.size())
    if (Text* t = Name[i].get()) t->text = name;
}

void RankingSave::activated() {
  if (blankScore_.empty()) {
    // The rows as the scene lays them out: what a newly picked list starts from.
    for (size_t i = 0; i <= kOwnLine; ++i) {
      const Text* s = i < Score.size() ? Score[i].get() : nullptr;
      const Text* n = i < Name.size() ? Name[i].get() : nullptr;
      blankScore_.push_back(s ? s->text : "");
      blankName_.push_back(n ? n->text : "");
    }
  }
  char letter = stage.size() == 1 && isListLetter(stage[0]) ? stage[0] : 'A';
  const int played = EndlessManagerScript::ThisStageLevel;
  if (lastStage && played >= 1 && played <= 5) letter = online::kScoreLetters[static_cast<size_t>(played - 1)];
  EndlessScoreSend();
  request(letter, ':');
}

void RankingSave::EndlessScoreGet(std::string letter) {
  if (letter.size() != 1 || !isListLetter(letter[0])) {
    zop::log("RankingSave: no ranking list \"" + letter + "\"");
    return;
  }
  request(letter[0], '.');
}

void RankingSave::request(char letter, char sep, bool quiet) {
  if (letter != letter_) {
    // Rows left over from another list would rank its players under this one.
    for (size_t i = 0; i <= kOwnLine && i < blankScore_.size(); ++i) setRow(i, blankScore_[i], blankName_[i]);
  }
  letter_ = letter;
  sep_ = sep;
  for (size_t i = 0; i < tabs.size(); ++i)
    if (Image* tab = tabs[i].get()) {
      const bool on = i < online::kScoreLetters.size() && online::kScoreLetters[i] == letter;
      if (const SpriteRef& s = on ? tabOn : tabOff) tab->sprite = s;
    }
  if (!quiet) setActive(loading, true);
  // Only the answers to the list asked for last may fill the rows.
  listGuard_.reset();
  ObjectStore* store = world().services().store;
  if (!store) {
    listArrived(QueryResult{StoreError{StoreErrorKind::Network, "no store"}, {}});
    return;
  }
  const std::string id = savekeys::playerId(world().prefs());
  store->query(online::rankingList(letter), [this](const QueryResult& r) { listArrived(r); }, &listGuard_);
  store->query(online::ownRankingLine(letter, id), [this](const QueryResult& r) { ownArrived(r); }, &listGuard_);
}

void RankingSave::listArrived(const QueryResult& r) {
  setActive(loading, false);
  if (!r.ok()) {
    const bool opening = sep_ == ':';
    setRow(0, opening ? "取得できませんでした" : "取得できませんでした…", "");
    if (online::refused(*r.error)) setRow(1, online::kRefused, "");
    else if (online::busy(*r.error)) setRow(1, online::kBusy, "");
    else setRow(1, opening ? "ネット接続を確認してね" : "接続を確認してね", "");
    return;
  }
  const std::string field = online::scoreField(letter_);
  const size_t n = std::min(r.records.size(), kOwnLine);
  for (size_t k = 1; k <= n; ++k) {
    const StoreRecord& rec = r.records[k - 1];
    setRow(k - 1, std::to_string(k) + sep_ + scoreOf(rec, field), rec.getString(online::kPlayerName));
  }
}

void RankingSave::ownArrived(const QueryResult& r) {
  if (!r.ok() || r.records.empty()) return;
  const StoreRecord& rec = r.records.front();
  setRow(kOwnLine, std::string("YOU") + sep_ + scoreOf(rec, online::scoreField(letter_)),
         rec.getString(online::kPlayerName));
}

void RankingSave::busy(bool on, const std::string& line) {
  sending_ = on;
  if (Text* t = status.get()) t->text = line;
  if (Entity* b = sendButton.get())
    if (auto* s = b->get<Selectable>()) s->SetInteractable(!on);
}

void RankingSave::EndlessScoreSend() {
  // The send under way reads the bests when its lookup comes back: a second one adds nothing
  // but a second record when neither lookup finds one.
  if (sending_) return;
  if (!world().services().store) {
    busy(false, kSendFailed);
    return;
  }
  busy(true, kSending);
  online::withClaim(world(), [this](const online::ClaimOutcome& claimed) {
    if (!claimed.ok()) {
      sendFailed(*claimed.error);
      return;
    }
    send(claimed.playerId, true);
  }, &sendGuard_);
}

void RankingSave::sendFailed(const StoreError& error) {
  std::string reason;
  if (error.code == storeCode::kValidation && !online::fits(online::kRankingClass, online::kPlayerName,
                                                            savekeys::playerName(world().prefs())))
    reason = kBadName;
  busy(false, std::string(kSendFailedStart) + online::failureWords(error, reason));
}

void RankingSave::send(const std::string& id, bool mayHeal) {
  ObjectStore* store = world().services().store;
  if (!store) {
    busy(false, kSendFailed);
    return;
  }
  store->query(online::rankingRecord(id), [this, store, id, mayHeal](const QueryResult& found) {
    if (!found.ok()) {
      sendFailed(*found.error);
      return;
    }
    const PreferenceStore& prefs = world().prefs();
    StoreRecord record = found.records.empty() ? StoreRecord(std::string(online::kRankingClass)) : found.records.front();
    if (record.isNew()) record.set(online::kPlayerId, id);
    record.set(online::kPlayerName, savekeys::playerName(prefs));
    for (int n = 1; n <= 5; ++n)
      record.set(online::scoreField(online::kScoreLetters[static_cast<size_t>(n - 1)]), savekeys::endlessBest(prefs, n));
    store->save(record, [this, id, mayHeal](const SaveResult& saved) {
      if (!saved.ok()) {
        if (mayHeal && online::claimedElsewhere(*saved.error)) {
          // Another installation holds this ID: go on under a new one.
          online::reclaim(world(), id, [this](const online::ClaimOutcome& claimed) {
            if (!claimed.ok()) sendFailed(*claimed.error);
            else send(claimed.playerId, false);
          }, &sendGuard_);
          return;
        }
        sendFailed(*saved.error);
        return;
      }
      busy(false, kSent);
      // The list may have come before the record it now holds: show it again, in place.
      if (letter_) request(letter_, sep_, true);
    }, &sendGuard_);
  }, &sendGuard_);
}

ZOP_COMPONENT(RankingSave)
