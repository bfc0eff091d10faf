// Objects that exist only on some builds.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/frame/BuildSettings.h"
#include "tests/support/GameFixture.h"

namespace zop::test {
namespace {

using json = nlohmann::json;

// Starts the same small stage under four build settings for each set of switch fields and checks
// whether the object is still in the world. The settings are overridden before the stage starts,
// so its components see the chosen build from their first frame.
class ObjectOsSwitchTest : public GameFixture {};

TEST_F(ObjectOsSwitchTest, ObjectStaysOnlyOnItsBuilds) {
  struct Build {
    const char* name;
    bool phone, beta;
  };
  struct Case {
    const char* what;
    json fields;
    bool onDesktop, onPhone, onDesktopBeta, onPhoneBeta;
  };
  const Build builds[] = {{"desktop", false, false}, {"phone", true, false}, {"desktop beta", false, true},
                          {"phone beta", true, true}};
  // The four flags follow the order of builds: desktop, phone, desktop beta, phone beta. Windows
  // starts out true, which is why most rows turn it off first; the last row leaves it on beside
  // Android, and no build satisfies both.
  const Case cases[] = {
      {"start values", json::object(), true, false, true, false},
      {"everywhere", {{"Windows", false}}, true, true, true, true},
      {"phone only", {{"Windows", false}, {"Android", true}}, false, true, false, true},
      {"beta only", {{"Windows", false}, {"betaON", true}}, false, false, true, true},
      {"no beta", {{"Windows", false}, {"betaOFF", true}}, true, true, false, false},
      {"both platforms named", {{"Android", true}}, false, false, false, false},
  };
  for (const Case& c : cases) {
    // Indexed by b together with builds, so the two orders must match. For "phone only", b = 1 and
    // b = 3 are true, the two phone builds.
    const bool stays[] = {c.onDesktop, c.onPhone, c.onDesktopBeta, c.onPhoneBeta};
    for (int b = 0; b < 4; ++b) {
      SCOPED_TRACE(std::string(c.what) + " on " + builds[b].name);
      host.reset();
      BuildSettings s;
      s.desktop = !builds[b].phone;
      s.phone = builds[b].phone;
      s.beta = builds[b].beta;
      // Must come after the old host is gone and before start(), or the stage would come up under
      // the previous build.
      BuildSettings::override(s);
      scene("Stage", json::array({{{"name", "Flags"}, {"components", {{{"type", "OS"}}}}},
                                  {{"name", "Thing"}, {"components", {{{"type", "ObjectOsSwitch"}, {"fields", c.fields}}}}}})
                         .dump());
      start("Stage");
      frames(1);
      EXPECT_EQ(world().find("Thing") != nullptr, stays[b]);
    }
  }
}

}  // namespace
}  // namespace zop::test
