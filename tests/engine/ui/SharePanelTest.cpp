/*
 * Opens a share panel on a headless host, clicks its buttons with simulated pointer input, and
 * checks the host's records, the status text and the panel's survival. The fixture opens the panel
 * and runs one frame before a test's body starts, and each press runs two more, so most results
 * can be read straight after it.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/platform/Records.h"
#include "engine/ui/Button.h"
#include "engine/ui/SharePanel.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/PresentationHost.h"

namespace zop::test {
namespace {

// The desktop's share panel, driven through its buttons.
class SharePanelTest : public PresentationHost {
 protected:
  SharePanelTest() {
    panel = SharePanel::open(world(), {"ゾップの冒険 #ZopsAdventure", "https://example.com/a b", ""},
                             "https://share.example/post?text={text}&url={url}")
                .ref();
    frames(1);
  }
  // Holds the pointer down for one frame and releases it in the next, so the button sees both
  // edges of a click. A missing label ends only this helper, not the calling test.
  void press(const char* label) {
    Entity* b = world().find(label);
    ASSERT_NE(b, nullptr);
    Vec2 c = b->get<Button>()->rect().centre();
    host->input().setPointer(c, true);
    frames(1);
    host->input().setPointer(c, false);
    frames(1);
  }
  std::string status() { return world().find("Status")->get<Text>()->text; }
  EntityRef panel;
};

TEST_F(SharePanelTest, CopyPutsTheTextAndLinkOnTheClipboard) {
  press("コピー");
  auto clip = host->records().of("clipboard");
  ASSERT_EQ(clip.size(), 1u);
  EXPECT_EQ(clip[0]["text"], "ゾップの冒険 #ZopsAdventure\nhttps://example.com/a b");
  EXPECT_EQ(status(), "コピーしました");
}

TEST_F(SharePanelTest, ShareOpensTheEncodedLinkAndSaysWhenItCannot) {
  press("シェア");
  auto urls = host->records().of("url");
  ASSERT_EQ(urls.size(), 1u);
  // Spaces become %20, not a plus sign.
  EXPECT_EQ(urls[0]["url"],
            "https://share.example/post?text=%E3%82%BE%E3%83%83%E3%83%97%E3%81%AE%E5%86%92%E9%99%BA%20%23ZopsAdventure"
            "&url=https%3A%2F%2Fexample.com%2Fa%20b");
  host->device().setHeadlessUrlResult(false);
  press("シェア");
  EXPECT_EQ(status(), "ブラウザを開けませんでした。コピーして貼り付けてください");
}

TEST_F(SharePanelTest, CloseTakesThePanelAway) {
  press("とじる");
  frames(1);
  EXPECT_FALSE(panel.get());
}

}  // namespace
}  // namespace zop::test
