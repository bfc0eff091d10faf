// Which server the game talks to, from the data folder's online.json and the environment, and
// the store that follows from it.
#include "engine/platform/ParseSettings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "engine/core/Log.h"
#include "engine/platform/OpenObjectStore.h"
#include "tests/support/TempFolder.h"

namespace zop {
namespace {

class ParseSettingsTest : public ::testing::Test {
 protected:
  // Registered in the body, when lines has already been constructed, and removed in the destructor
  // before lines goes away.
  ParseSettingsTest() { logId_ = addLogObserver([this](std::string_view l) { lines.emplace_back(l); }); }
  ~ParseSettingsTest() override { removeLogObserver(logId_); }
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // settings are read.
  void file(const std::string& text) { std::ofstream(temp.path() / "online.json") << text; }
  std::optional<ParseSettings> read(std::map<std::string, std::string> vars = {}) {
    // Kept in a member because the lookup hands out pointers into these strings; a name that isn't
    // in the map gives nullptr, as getenv does.
    env = std::move(vars);
    return readParseSettings(temp.path(), [this](const char* name) -> const char* {
      auto it = env.find(name);
      return it == env.end() ? nullptr : it->second.c_str();
    });
  }
  test::TempFolder temp;
  std::map<std::string, std::string> env;
  std::vector<std::string> lines;

 private:
  int logId_ = 0;
};

TEST_F(ParseSettingsTest, TheEnvironmentWinsKeyByKeyOverTheFile) {
  // The address ends in a slash here and is expected without it below, so that paths can be
  // appended to it.
  file(R"({"serverUrl":"http://127.0.0.1:9/parse/","applicationId":"file-app","clientKey":"file-key","timeoutSeconds":3})");
  const struct {
    std::map<std::string, std::string> env;
    std::string url, app, key;
  } cases[] = {
      {{}, "http://127.0.0.1:9/parse", "file-app", "file-key"},
      {{{"ZOP_PARSE_URL", "https://localhost/p"}}, "https://localhost/p", "file-app", "file-key"},
      {{{"ZOP_PARSE_APP_ID", "env-app"}, {"ZOP_PARSE_CLIENT_KEY", "env-key"}}, "http://127.0.0.1:9/parse", "env-app",
       "env-key"},
      {{{"ZOP_PARSE_URL", ""}}, "http://127.0.0.1:9/parse", "file-app", "file-key"},  // empty means unset
  };
  for (const auto& c : cases) {
    // The file stays the same for all cases, so whatever a case doesn't set must come from it. The
    // timeout has no variable in any case and therefore remains 3.
    const auto s = read(c.env);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->serverUrl, c.url);
    EXPECT_EQ(s->applicationId, c.app);
    EXPECT_EQ(s->clientKey, c.key);
    EXPECT_EQ(s->timeoutSeconds, 3);
  }
}

TEST_F(ParseSettingsTest, IncompleteOrBrokenSettingsMeanTheEmbeddedStoreAndSaySo) {
  // The address is what asks for a server: an application id and key without one are ignored
  // silently, while an address without an id is reported. The id with a line break is refused
  // because it is sent as a header, where "a\r\nX-Evil: 1" would start a second one.
  const struct {
    const char* file;  // nullptr: no file
    std::map<std::string, std::string> env;
    const char* logged;  // nullptr: nothing to say
  } cases[] = {
      {nullptr, {}, nullptr},
      {R"({})", {}, nullptr},
      {nullptr, {{"ZOP_PARSE_APP_ID", "a"}, {"ZOP_PARSE_CLIENT_KEY", "secret-1"}}, nullptr},
      {nullptr, {{"ZOP_PARSE_URL", "http://localhost:1/parse"}, {"ZOP_PARSE_CLIENT_KEY", "secret-1"}},
       "no application id"},
      {nullptr, {{"ZOP_PARSE_URL", "ftp://localhost/parse"}, {"ZOP_PARSE_APP_ID", "a"}}, "http://"},
      {nullptr, {{"ZOP_PARSE_URL", "http://localhost/parse"}, {"ZOP_PARSE_APP_ID", "a\r\nX-Evil: 1"}},
       "control characters"},
      {R"({"serverUrl": 5})", {}, "serverUrl must be text"},
      {R"({"serverUrl": "http://localhost/parse", )", {}, "not a JSON object"},
  };
  for (const auto& c : cases) {
    // Removes the file of the case before, which would otherwise supply settings to cases meant to
    // have none.
    std::filesystem::remove(temp.path() / "online.json");
    if (c.file) file(c.file);
    lines.clear();
    EXPECT_FALSE(read(c.env)) << (c.file ? c.file : "no file");
    std::string all;
    for (auto& l : lines) all += l + "\n";
    // The logged text is a fragment that must appear somewhere in the output; nullptr demands
    // complete silence, so that players without a server see no warnings.
    if (c.logged) EXPECT_NE(all.find(c.logged), std::string::npos) << all;
    else EXPECT_TRUE(lines.empty()) << all;
    // Checked in every case, because a complaint about the settings could easily quote the key
    // among them.
    EXPECT_EQ(all.find("secret-1"), std::string::npos) << all;
  }
}

TEST_F(ParseSettingsTest, BrokenFileStillLetsTheEnvironmentChooseAServer) {
  // An unreadable file counts as having no settings and doesn't stop the reading, so the
  // environment alone can complete them.
  file("{{{");
  const auto s = read({{"ZOP_PARSE_URL", "http://localhost:1/parse"}, {"ZOP_PARSE_APP_ID", "a"}});
  ASSERT_TRUE(s);
  // The client key is optional: leaving it out gives empty text, whereas a missing application id
  // would refuse the settings.
  EXPECT_EQ(s->clientKey, "");
}

TEST_F(ParseSettingsTest, TheStoreFollowsTheSettings) {
  StoreSchema schema;
  schema.add({"Thing", {{"n", StoreFieldType::Integer}}});
  lines.clear();
  const auto embedded = openObjectStore(schema, temp.path(), nullptr);
  EXPECT_TRUE(lines.empty()) << "the default is not news";
  EXPECT_EQ(embedded->description(), "embedded database " + (temp.path() / "online.sqlite3").string());
  // Opening the store must leave the folder untouched, so a player who never uses online features
  // gets no database file.
  EXPECT_FALSE(std::filesystem::exists(temp.path() / "online.sqlite3")) << "made on first use only";

  file(R"({"serverUrl":"http://127.0.0.1:1/parse","applicationId":"a","clientKey":"secret-2"})");
  // Forgets what was logged so far, so that the count below covers the opening of this store
  // alone.
  lines.clear();
  const auto parse = openObjectStore(schema, temp.path(), nullptr);
  EXPECT_EQ(parse->description(), "Parse Server at http://127.0.0.1:1/parse");
  // Fatal because the next line reads lines[0]. The exact text compared there names the server and
  // leaves no room for the client key.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "Online store: Parse Server at http://127.0.0.1:1/parse");
}

}  // namespace
}  // namespace zop
