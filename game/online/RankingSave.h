#pragma once
// The endless ranking: sends the player's five endless bests as one record per player, and
// shows one list at a time (A to E, endless stages 1 to 5): the best nine and the player's own
// line. Only the answers of the list asked for last may fill the rows, and a send runs one at a
// time, so two quick presses make one record. A send that went through shows the list again,
// so the player finds the bests just sent.
#include <string>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/platform/CallbackGuard.h"
#include "engine/render/SpriteRef.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace zop {
struct QueryResult;
struct StoreError;
class StoreRecord;
}

class RankingSave final : public zop::Component {
 public:
  /// Entries 0-8: ranks 1-9; entry 9: the player's own line.
  std::vector<zop::CompRef<zop::Text>> Score;
  std::vector<zop::CompRef<zop::Text>> Name;
  std::vector<zop::EntityRef> top;
  std::vector<zop::EntityRef> nei = std::vector<zop::EntityRef>(5);
  std::string stage = "A";  ///< the list shown when the view opens
  /// Open on the endless stage played last instead of `stage`.
  bool lastStage = false;

  zop::EntityRef loading;                   ///< shown while a list is on its way
  zop::CompRef<zop::Text> status;           ///< how the send goes
  zop::EntityRef sendButton;                ///< not usable while a send runs
  std::vector<zop::CompRef<zop::Image>> tabs;  ///< one per list, A-E
  zop::SpriteRef tabOn, tabOff;             ///< the shown list's tab, the others

  void activated() override;
  /// Sends the five bests: updates the player's record, or makes it when there is none.
  void EndlessScoreSend();
  /// Shows list `letter` ("A" to "E").
  void EndlessScoreGet(std::string letter);

  bool sending() const { return sending_; }
  /// The list on show, 'A' to 'E'.
  char shown() const { return letter_; }

  static constexpr const char* kSending = "送信しています…";
  static constexpr const char* kSent = "ランキングに送信しました";
  static constexpr const char* kSendFailed = "送信できませんでした…接続を確認してね";
  static constexpr const char* kSendFailedStart = "送信できませんでした…";
  /// The server would not take the record: "送信できませんでした…サーバーに ことわられました".
  static constexpr const char* kBadName = "なまえが ながすぎるか つかえない 文字が あります";

  /// A score as the rows show it: the single-precision number in its shortest form ("123.4").
  static std::string scoreText(double score);
  /// A record's score with its unit ("123.4m"), or "-" when the record has none in range.
  static std::string scoreOf(const zop::StoreRecord& record, const std::string& field);

  static void reflect(zop::Reflector<RankingSave>& r) {
    r.field("Score", &RankingSave::Score)
        .field("Name", &RankingSave::Name)
        .field("top", &RankingSave::top)
        .field("nei", &RankingSave::nei)
        .field("stage", &RankingSave::stage)
        .field("lastStage", &RankingSave::lastStage)
        .field("loading", &RankingSave::loading)
        .field("status", &RankingSave::status)
        .field("sendButton", &RankingSave::sendButton)
        .field("tabs", &RankingSave::tabs)
        .field("tabOn", &RankingSave::tabOn)
        .field("tabOff", &RankingSave::tabOff)
        .call("EndlessScoreSend", &RankingSave::EndlessScoreSend)
        .call("EndlessScoreGet", &RankingSave::EndlessScoreGet);
  }

 private:
  /// Asks for list `letter`, its rows reading rank, `sep`, score; `quiet` keeps the rows
  /// uncovered while it comes (a refresh of the list on show).
  void request(char letter, char sep, bool quiet = false);
  void listArrived(const zop::QueryResult& r);
  void ownArrived(const zop::QueryResult& r);
  void setRow(size_t i, const std::string& score, const std::string& name);
  void busy(bool on, const std::string& line);
  /// Looks up and saves the player's record under the claimed `id`; a clash found at the save
  /// heals once and goes again.
  void send(const std::string& id, bool mayHeal);
  void sendFailed(const zop::StoreError& error);

  char letter_ = 0;  // 0 until a list was asked for
  char sep_ = ':';
  std::vector<std::string> blankScore_, blankName_;
  bool sending_ = false;
  zop::CallbackGuard listGuard_{[this] { return alive(); }};
  zop::CallbackGuard sendGuard_{[this] { return alive(); }};
};
