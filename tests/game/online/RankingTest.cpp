// The endless ranking over the embedded store: the send that keeps one record per player, the
// lists with their rows, own line and separators, and the error lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/World.h"
#include "engine/platform/ObjectStore.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Interface.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/endless/EndlessManagerScript.h"
#include "game/online/OnlineQueries.h"
#include "game/online/OnlineSchema.h"
#include "game/online/OnlineWords.h"
#include "game/online/PlayerClaim.h"
#include "game/online/RankingSave.h"
#include "tests/game/online/OnlineFixture.h"

namespace zop::test {
namespace {

// Drives the ranking view, first in a small scene built by the constructor and at the end in the
// game's own EndlessRanking scene. begin() puts the player's ID, name and bests in the
// preferences, addPlayer() puts rivals into the store, and opening the view starts both its own
// send and a list lookup. settle() lets the answers arrive, after which the helpers read the row
// texts and the stored records. The preferences must be filled before the view opens, since the
// send on opening takes its values from them.
class RankingTest : public OnlineFixture {
 protected:
  RankingTest() {
    rooms({"Room"});
    std::string rows, scores, names;
    for (int i = 0; i < 10; ++i) {
      // Each pass makes one score and one name entity, and the two lists below refer to them by id
      // in the same order. Indexes 0 to 8 are the ranks and index 9 is the player's own line.
      const std::string n = std::to_string(i);
      rows += R"({"name": "S)" + n + R"(", "id": "s)" + n + R"(", "components": [{"type": "Text", "fields": {"text": "-"}}]},
               {"name": "N)" + n + R"(", "id": "n)" + n + R"(", "components": [{"type": "Text", "fields": {"text": "-"}}]},)";
      // The comma goes before each reference but the first, as JSON takes none at the end of an
      // array. The rows may end in one because the Loading entity follows them.
      scores += std::string(i ? ", " : "") + R"({"entity": "s)" + n + "\"}";
      names += std::string(i ? ", " : "") + R"({"entity": "n)" + n + "\"}";
    }
    scene("Ranking", "[" + rows + R"(
      {"name": "Loading", "id": "loading"}, {"name": "Status", "id": "status", "components": [{"type": "Text"}]},
      {"name": "Send", "id": "send", "components": [{"type": "Button"}]},
      {"name": "R", "components": [{"type": "RankingSave", "fields": {"Score": [)" + scores + R"(], "Name": [)" + names + R"(],
        "stage": "A", "loading": {"entity": "loading"}, "status": {"entity": "status"}, "sendButton": {"entity": "send"}}}]}])");
  }
  // The number in the key picks the score field: Endless1 is sent as ScoreA and Endless3 as
  // ScoreC. The three bests left unset are sent as 0.
  void begin() {
    start("Room");
    prefs().setString("ID", kPlayer);
    prefs().setString("NAME", "ゾップ");
    prefs().setFloat("Endless1", 123.4f);
    prefs().setFloat("Endless3", 50.5f);
  }
  std::vector<StoreRecord> records(const std::string& id) { return found(online::rankingRecord(id)); }
  void addPlayer(const std::string& id, const std::string& name, float a, float c) {
    StoreRecord r{std::string(online::kRankingClass)};
    r.set(online::kPlayerId, id);
    r.set(online::kPlayerName, name);
    // The five score fields are filled with 0 first, so a record made here has a value for every
    // list; A and C are then overwritten.
    for (char letter : online::kScoreLetters) r.set(online::scoreField(letter), 0.0f);
    r.set("ScoreA", a);
    r.set("ScoreC", c);
    put(r);
  }
  std::string score(int i) { return component<Text>("S" + std::to_string(i)).text; }
  std::string name(int i) { return component<Text>("N" + std::to_string(i)).text; }
  RankingSave& ranking() { return component<RankingSave>("R"); }
};

TEST_F(RankingTest, ListsFillTheirRowsAndTheOwnLineWithTheirSeparators) {
  begin();
  // The own 123.4 in list A lies between Bob's 200.25 and Cat's 0.5, which makes it rank 3. In
  // list C the own 50.5 is third again, but behind Bob and Cat.
  addPlayer("1111-1111-1111", "Ann", 300, 10);
  addPlayer("2222-2222-2222", "Bob", 200.25f, 80);
  addPlayer("3333-3333-3333", "Cat", 0.5f, 60);
  go("Ranking");
  settle();
  // The player's record is made by the send and shown once it is in.
  const std::vector<std::pair<std::string, std::string>> a = {
      {"1:300m", "Ann"}, {"2:200.25m", "Bob"}, {"3:123.4m", "ゾップ"}, {"4:0.5m", "Cat"}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(score(i), a[i].first) << i;
    EXPECT_EQ(name(i), a[i].second) << i;
  }
  // Four records fill rows 0 to 3. Rows 4 to 8 still hold the scene's "-" for score and name,
  // which reads "--" when joined.
  for (int i = 4; i < 9; ++i) EXPECT_EQ(score(i) + name(i), "--") << "row " << i + 1 << " keeps its text";
  EXPECT_EQ(score(9), "YOU:123.4m");
  EXPECT_EQ(name(9), "ゾップ");
  EXPECT_EQ(ranking().shown(), 'A');
  EXPECT_FALSE(world().findAny("Loading")->activeSelf());

  ranking().EndlessScoreGet("C");
  settle();
  // A list picked with EndlessScoreGet puts a dot after the rank, where the list shown on opening
  // puts a colon. So "3.50.5m" is rank 3 with 50.5, and "1.80m" is rank 1 with 80.
  const std::vector<std::string> c = {"1.80m", "2.60m", "3.50.5m", "4.10m"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(score(i), c[i]) << i;
  EXPECT_EQ(name(0), "Bob");
  EXPECT_EQ(score(9), "YOU.50.5m");

  // The same list again leaves the rows past its records as they were.
  component<Text>("S6").text = "old";
  ranking().EndlessScoreGet("C");
  settle();
  EXPECT_EQ(score(6), "old");
  // A list of its own starts from the empty rows, not from another list's players.
  ranking().EndlessScoreGet("A");
  settle();
  EXPECT_EQ(score(6), "-");
  EXPECT_EQ(score(2), "3.123.4m");
  EXPECT_EQ(score(9), "YOU.123.4m");

  // Two picks before any answer: the last one's list, once it is in.
  ranking().EndlessScoreGet("C");
  ranking().EndlessScoreGet("A");
  EXPECT_TRUE(world().findAny("Loading")->activeSelf());
  settle();
  // These are A's figures and not C's 80: the answer to the pick that was replaced must not reach
  // the rows.
  EXPECT_EQ(score(0), "1.300m");
  EXPECT_EQ(name(0), "Ann");
  EXPECT_FALSE(world().findAny("Loading")->activeSelf());

  ranking().EndlessScoreGet("F");  // no such list: nothing changes
  settle();
  EXPECT_EQ(ranking().shown(), 'A');
  EXPECT_EQ(score(0), "1.300m");
}

// The score comes back as a double, and 123.4f widened to one is 123.4000015258789. The text has
// to be rounded as a single-precision value to read 123.4 again. Negative zero must lose its sign,
// and large values must not turn into exponent form.
TEST(RankingScoreText, AScoreReadsAsTheDistanceThatWasSent) {
  const std::vector<std::pair<double, std::string>> cases = {
      {123.4f, "123.4"}, {123.4000015258789, "123.4"}, {0, "0"}, {-0.0, "0"}, {200.25, "200.25"}, {100000, "100000"}, {2500000, "2500000"}};
  for (auto& [score, text] : cases) EXPECT_EQ(RankingSave::scoreText(score), text) << score;
}

TEST_F(RankingTest, TheSendMakesOneRecordAndUpdatesItAfter) {
  begin();
  world().scenes().load("Ranking");
  frames(1);  // the view is open; its lookup has not come back yet
  auto& r = ranking();
  EXPECT_TRUE(r.sending());
  EXPECT_EQ(component<Text>("Status").text, RankingSave::kSending);
  EXPECT_FALSE(component<Selectable>("Send").interactable);
  r.EndlessScoreSend();  // pressed while the view's own send runs: one record still
  // The lists asked for on opening come before the record: an empty ranking changes no row.
  host->store().waitIdle();
  // waitIdle() finishes the work asked for so far and one frame delivers it. The list is then
  // done, while the send still needs a further round, so sending() holds.
  frames(1);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(score(i) + name(i), "--") << i;
  EXPECT_FALSE(world().findAny("Loading")->activeSelf());
  EXPECT_TRUE(r.sending());
  settle();
  EXPECT_EQ(score(0), "1:123.4m") << "shown again once the record is in";
  EXPECT_EQ(score(9), "YOU:123.4m");
  auto mine = records(kPlayer);
  ASSERT_EQ(mine.size(), 1u);
  // Kept to show that the later sends update this very record and do not replace it with a new
  // one.
  const std::string objectId = mine[0].objectId();
  EXPECT_EQ(mine[0].getString("Name"), "ゾップ");
  const std::vector<std::pair<const char*, float>> sent = {
      {"ScoreA", 123.4f}, {"ScoreB", 0}, {"ScoreC", 50.5f}, {"ScoreD", 0}, {"ScoreE", 0}};
  // The default of -1 tells a missing field from a stored 0. The cast goes back to single
  // precision, without which 123.4f would not compare equal to every double that stands for it.
  for (auto& [field, value] : sent) EXPECT_EQ(static_cast<float>(mine[0].getNumber(field, -1)), value) << field;
  EXPECT_EQ(component<Text>("Status").text, RankingSave::kSent);
  EXPECT_TRUE(component<Selectable>("Send").interactable);

  // A new best and a new name, sent with the button, then the view opened again.
  prefs().setFloat("Endless5", 999.5f);
  prefs().setString("NAME", "Zop2");
  r.EndlessScoreSend();
  settle();
  mine = records(kPlayer);
  ASSERT_EQ(mine.size(), 1u);
  EXPECT_EQ(mine[0].objectId(), objectId);
  EXPECT_EQ(mine[0].getNumber("ScoreE"), 999.5);
  EXPECT_EQ(mine[0].getString("Name"), "Zop2");
  EXPECT_EQ(mine[0].getString("ID"), kPlayer);

  // No send is called after this change: the new best can only arrive through the send that
  // opening the view starts.
  prefs().setFloat("Endless2", 7.25f);
  go("Room");
  go("Ranking");
  settle();
  mine = records(kPlayer);
  ASSERT_EQ(mine.size(), 1u);
  EXPECT_EQ(mine[0].getNumber("ScoreB"), 7.25);
}

TEST_F(RankingTest, AFailingStoreShowsTheErrorLinesOfEachWayIn) {
  // The store is broken before begin() starts the game, so the send and the list lookup on opening
  // both meet the failure.
  breakStore();
  begin();
  go("Ranking");
  settle();
  EXPECT_EQ(score(0), "取得できませんでした");
  EXPECT_EQ(score(1), "ネット接続を確認してね");
  EXPECT_EQ(score(9), "-") << "the own line stays";
  EXPECT_EQ(component<Text>("Status").text, RankingSave::kSendFailed);
  EXPECT_FALSE(ranking().sending()) << "the button works again";
  EXPECT_FALSE(world().findAny("Loading")->activeSelf());

  ranking().EndlessScoreGet("B");
  settle();
  // A list picked by hand has its own wording: the first line gains an ellipsis and the second is
  // shorter than the one shown on opening.
  EXPECT_EQ(score(0), "取得できませんでした…");
  EXPECT_EQ(score(1), "接続を確認してね");
}

TEST_F(RankingTest, ASendUnderAnotherInstallationsIdGoesOnUnderANewOneAndRefusalsSaySo) {
  StoreScript& s = script();
  // Set before the view opens, so that the first send already meets an ID held by another
  // installation.
  s.takenIds = {kPlayer};
  begin();
  go("Ranking");
  settle();
  // The new ID is read from the preferences, since the send replaces it there; nothing may be
  // stored under the old one.
  const std::string id = prefs().getString("ID", "");
  EXPECT_NE(id, kPlayer);
  EXPECT_EQ(host->world().services().ui->notice(), online::healedNotice(id));
  ASSERT_EQ(records(id).size(), 1u);
  EXPECT_TRUE(records(kPlayer).empty());
  EXPECT_EQ(component<Text>("Status").text, RankingSave::kSent);
  EXPECT_EQ(score(9), "YOU:123.4m") << "the own line under the new ID";

  // The hex escape stops before "p", which is no hex digit, so the name has four characters and
  // the third is a control character.
  prefs().setString("NAME", "Zo\x01p");
  ranking().EndlessScoreSend();
  settle();
  EXPECT_EQ(component<Text>("Status").text,
            std::string(RankingSave::kSendFailedStart) + online::kRefused + "\n" + RankingSave::kBadName);
  s.saveErrors = {StoreScript::server(storeCode::kRequestLimit)};
  // A valid name again, so that the request limit is the only reason left for this send to fail.
  prefs().setString("NAME", "Zop");
  ranking().EndlessScoreSend();
  settle();
  EXPECT_EQ(component<Text>("Status").text, std::string(RankingSave::kSendFailedStart) + online::kBusy);

  s.queryErrors = {StoreScript::refused(storeCode::kInvalidQuery), StoreScript::refused(storeCode::kInvalidQuery)};
  ranking().EndlessScoreGet("C");
  settle();
  EXPECT_EQ(score(0), "取得できませんでした…");
  // A refusal has nothing to do with the network, so the second row gives that reason in place of
  // the advice to check the connection.
  EXPECT_EQ(score(1), online::kRefused);
}

TEST_F(RankingTest, TheGameScreenOpensOnTheStagePlayedLastAndShowsItsList) {
  startOwnAssets("TitleEndlessSelect");
  prefs().setString("ID", kPlayer);
  prefs().setFloat("Endless3", 42.5f);
  addPlayer("1111-1111-1111", "Ann", 300, 10);
  // Set before the click, because the view picks its list from it on opening: stage 3 means list
  // C. There the own 42.5 leads Ann's 10, though her 300 would win list A.
  EndlessManagerScript::ThisStageLevel = 3;
  component<Button>("Ranking").Click();  // the stage menu's way in
  frames(2);
  ASSERT_EQ(active(), "EndlessRanking");
  settle();
  auto* r = world().findComponent<RankingSave>();
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->Score.size(), 10u);
  ASSERT_EQ(r->Name.size(), 10u);
  EXPECT_EQ(r->shown(), 'C');
  EXPECT_EQ(r->Score[0]->text, "1:42.5m");
  EXPECT_EQ(r->Score[1]->text, "2:10m");
  EXPECT_EQ(r->Name[1]->text, "Ann");
  EXPECT_EQ(r->Score[9]->text, "YOU:42.5m");
  EXPECT_FALSE(r->loading->activeSelf());
  EXPECT_EQ(r->status->text, RankingSave::kSent);

  // Keys or a pad reach every control from the first tab.
  auto focused = [&] {
    Selectable* s = host->ui().focused();
    return s ? s->entity().name() : std::string("(nothing)");
  };
  EXPECT_EQ(focused(), "TabA");
  std::vector<std::string> reached{focused()};
  // A breadth-first walk in which `reached` is both the queue and the list of controls seen. It
  // grows inside the loop, so the loop goes by index: push_back may move the elements, which would
  // break a range-for.
  for (size_t i = 0; i < reached.size(); ++i)
    for (const char* arrow : {"Up", "Down", "Left", "Right"}) {
      // Focus goes back to the control under test before each arrow, since the previous arrow may
      // have moved it away.
      host->ui().focus(world().find(reached[i])->get<Selectable>());
      host->input().setKey(arrow, true);
      frames(1);
      // The key is released for a frame, so that the next arrow arrives as a fresh press.
      host->input().setKey(arrow, false);
      frames(1);
      if (std::find(reached.begin(), reached.end(), focused()) == reached.end()) reached.push_back(focused());
    }
  // The order of discovery depends on the layout and the arrows tried; only the set of controls
  // matters here.
  std::sort(reached.begin(), reached.end());
  EXPECT_EQ(reached, (std::vector<std::string>{"Back", "Send", "TabA", "TabB", "TabC", "TabD", "TabE"}));
}

}  // namespace
}  // namespace zop::test
