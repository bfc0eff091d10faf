// The showcase stage holds one or more of every stage object, placed from its Tiled map, and
// loads with nothing missing: a template or reference that goes astray shows up here first.
#include <gtest/gtest.h>

#include <sstream>

#include "app/GameHost.h"
#include "app/HeadlessDriver.h"
#include "tests/support/GameFixture.h"

namespace zop::test {
namespace {

class ShowcaseStageTest : public GameFixture {
 protected:
  void SetUp() override { startOwnAssets("ShowcaseStage"); }
  int count(const std::string& component) {
    std::ostringstream sink;
    HeadlessDriver d(*host, sink);
    return d.execute({{"do", "count"}, {"component", component}})["count"].get<int>();
  }
};

TEST_F(ShowcaseStageTest, HoldsEveryStageObjectAndLoadsClean) {
  seconds(0.5);
  EXPECT_EQ(active(), "ShowcaseStage");
  for (auto& r : host->records().of("log")) ADD_FAILURE() << "logged: " << r.get<std::string>();
  for (const char* c : {"SwitchScript", "GENSYOKUBlockScript", "壊れるブロックScript", "ColorblockScript",
                        "一方通行床Script", "OnlyEasyBlockScript", "反重力対応", "BossBreakBlock", "ItemScript",
                        "door1script", "OrbScript", "スクロールチェンジScript", "CmakeAUTOSC", "Scroll", "ScrollII",
                        "movebycamera", "messageUIScript", "時間遅くするくん", "ObjectOsSwitch", "MouseDrag",
                        "SaveContinueLevelScript", "Enemy1Script"}) {
    EXPECT_GT(count(c), 0) << c;
  }
}

}  // namespace
}  // namespace zop::test
