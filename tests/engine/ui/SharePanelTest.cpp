/*
 * Drives a share panel through simulated pointer presses and checks the traces it leaves. The
 * fixture opens one panel before each test, with a message, a link and a link template. The button
 * tests then read the recorded clipboard and url events, the status text or the panel reference.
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
    Entity* root = SharePanel::open(world(), "SharePanel",
                                    {"ゾップの冒険 #ZopsAdventure", "https://example.com/a b", ""},
                                    "https://share.example/post?text={text}&url={url}");
    // ASSERT_NE returns from its function on failure and cannot be used in a constructor, so a
    // null root is recorded here and then skipped by hand.
    EXPECT_NE(root, nullptr);
    if (root) panel = root->ref();
    frames(1);
  }
  // A click takes one frame with the pointer down and one with it up at the same point. ASSERT_NE
  // leaves only this helper, so the calling test carries on.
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
  // Percent-encoding works on UTF-8 bytes: ゾ becomes %E3%82%BE and a space %20. The # must become
  // %23, or it would start the link's fragment.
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

TEST_F(SharePanelTest, WithNoLinkGivenThePanelKeepsItsOwn) {
  // No fourth argument here, so the panel's own template is expected, with nothing after url= for
  // the empty link.
  Entity* root = SharePanel::open(world(), "SharePanel", {"zop", "", ""});
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->get<SharePanel>()->shareLink(), "https://x.com/intent/post?text=zop&url=");
}

TEST_F(SharePanelTest, ATemplateThatIsNoSharePanelOpensNothing) {
  struct Case {
    const char* panel;
    const char* logged;
  };
  for (const Case& c : {Case{"NoSuchPanel", "NoSuchPanel"}, Case{"Coin", "has no SharePanel on its root"}}) {
    SCOPED_TRACE(c.panel);
    EXPECT_EQ(SharePanel::open(world(), c.panel, {"zop", "", ""}), nullptr);
    EXPECT_TRUE(logged(c.logged));
    frames(1);
    EXPECT_EQ(world().find("Coin"), nullptr);
  }
}

}  // namespace
}  // namespace zop::test
