/*
 * Tests the headless driver at two levels. The fixture tests run scripts inside the test process
 * against a GameHost, then compare the printed JSON lines and the host's own state; the
 * HeadlessProgram tests start the built binary through a shell and compare its exit status and
 * output. A script that runs to its end or to "quit" gives status 0, while a bad line stops it
 * with status 2 and an error naming the line. Two parameter tables share one test body for the bad
 * lines. A component that throws from its update covers errors raised inside a frame.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "app/GameHost.h"
#include "app/HeadlessDriver.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Services.h"
#include "engine/core/World.h"
#include "engine/ui/Interface.h"
#include "tests/support/Probe.h"
#include "tests/support/TempFolder.h"

namespace zop::test {
namespace {

using nlohmann::json;

// The driver in-process, over the fixtures, starting in the scene the test names.
class HeadlessTest : public ::testing::Test {
 protected:
  // Builds and starts the host the test will use. A test that wants another scene than "Fixture"
  // calls this before its first run(), which would otherwise build the default one.
  GameHost& host(const std::string& first = "Fixture") {
    GameOptions o;
    o.headless = true;
    o.dataDir = temp.path();
    o.assetRoots = {ZOP_FIXTURES};
    o.firstScene = first;
    // Clock and seed are fixed so that neither the time of day nor chance can change a result
    // between runs.
    o.clockStart = LocalTime{2026, 12, 23, 10, 0, 0};
    o.seed = 1;
    host_ = std::make_unique<GameHost>(o);
    EXPECT_TRUE(host_->start());
    return *host_;
  }
  // Runs the script; returns its exit status and fills `lines` with what it printed.
  int run(const std::string& script) {
    // Only the first script builds a host; later ones go on in the same world, with its scene,
    // held buttons and frame count.
    if (!host_) host();
    std::istringstream in(script);
    std::ostringstream out;
    // A new driver for each script makes the line numbers in errors start again at 1.
    HeadlessDriver d(*host_, out);
    int status = d.run(in);
    lines.clear();
    std::istringstream printed(out.str());
    // The parse throws on text that is not JSON, so every script run here also checks that each
    // printed line is valid JSON by itself.
    for (std::string l; std::getline(printed, l);) lines.push_back(json::parse(l));
    return status;
  }
  // Destroyed after the host, which is declared below it and uses this folder for its data.
  TempFolder temp;
  std::unique_ptr<GameHost> host_;
  std::vector<json> lines;
};

// The checks go by position. Commands that only act (step, call, set, load, quit, and static with
// a value) print nothing, so the 18 lines belong to the reads alone; a new read in the middle
// shifts every index after it.
TEST_F(HeadlessTest, EveryReadPrintsOneLineAsDocumented) {
  ASSERT_EQ(run(R"({"do":"scene"}
{"do":"step","frames":3}
{"do":"find","name":"Hero"}
{"do":"find","name":"Nobody"}
{"do":"count","tag":"Coin"}
{"do":"count","component":"Probe"}
{"do":"text_of","entity":"Label"}
{"do":"field","component":"Holder","field":"number"}
{"do":"field","component":"Holder","entity":"CoinB","field":"number"}
{"do":"call","component":"Holder","entity":"Hero","method":"TakeString","arg":"ゾップ"}
{"do":"field","component":"Holder","entity":"Hero","field":"gotString"}
{"do":"call","component":"Probe","method":"Add","arg":4}
{"do":"field","component":"Probe","field":"updates"}
{"do":"set","key":"LEVEL","int":2}
{"do":"set","key":"Gyro","float":1.5}
{"do":"set","key":"NAME","string":"ゾップ"}
{"do":"get","key":"LEVEL","type":"int"}
{"do":"get","key":"Gyro","type":"float","default":1.0}
{"do":"get","key":"NAME","type":"string","default":"Zop"}
{"do":"get","key":"SCENE","type":"string","default":"L11"}
{"do":"static","name":"zop::test::Holder.counter"}
{"do":"static","name":"zop::test::Holder.counter","value":12}
{"do":"static","name":"zop::test::Holder.counter"}
{"do":"load","scene":"Second"}
{"do":"scene"}
{"do":"records","kind":"share"}
{"do":"quit"}
{"do":"scene"}
)"),
            0);
  ASSERT_EQ(lines.size(), 18u) << "quit ends the script: nothing after it runs";
  EXPECT_EQ(lines[0], (json{{"scene", "Fixture"}}));
  EXPECT_EQ(lines[1], (json{{"exists", true}, {"active", true}, {"x", 2.0}, {"y", 3.0}, {"tag", "Player"}, {"layer", "UI"}}));
  EXPECT_EQ(lines[2], (json{{"exists", false}}));
  EXPECT_EQ(lines[3]["count"], 5) << "CoinA, CoinB, BigCoin, the unnamed and the wide map coin; MapCoin is retagged";
  EXPECT_EQ(lines[4]["count"], 8) << "active entities with a Probe; the inactive one is not counted";
  EXPECT_EQ(lines[5], (json{{"text", "ゾップの冒険"}}));
  EXPECT_EQ(lines[6], (json{{"value", 42}})) << "no entity named: the first in scene order";
  EXPECT_EQ(lines[7], (json{{"value", 9}}));
  EXPECT_EQ(lines[8], (json{{"value", "ゾップ"}}));
  // Read before the load, so only the three stepped frames count; the call to Add just before does
  // not change it.
  EXPECT_EQ(lines[9], (json{{"value", 3}})) << "three frames of updates";
  EXPECT_EQ(lines[10], (json{{"key", "LEVEL"}, {"value", 2}}));
  EXPECT_EQ(lines[11], (json{{"key", "Gyro"}, {"value", 1.5}}));
  // The stored name wins over the default "Zop" given in the command.
  EXPECT_EQ(lines[12], (json{{"key", "NAME"}, {"value", "ゾップ"}}));
  // Nothing was stored under SCENE, so the default comes back, marked "absent" to tell it from a
  // stored "L11".
  EXPECT_EQ(lines[13], (json{{"key", "SCENE"}, {"value", "L11"}, {"absent", true}}));
  // The static is read, set and read again: 7 first, then 12, with no line for the write.
  EXPECT_EQ(lines[14], (json{{"value", 7}}));
  EXPECT_EQ(lines[15], (json{{"value", 12}}));
  EXPECT_EQ(lines[16], (json{{"scene", "Second"}})) << "load runs the frame in which it takes effect";
  EXPECT_EQ(lines[17], (json{{"records", json::array()}}));
}

TEST_F(HeadlessTest, InputCommandsFeedTheFrames) {
  host("Empty");
  // The reference stays good for the whole test because run() reuses the host that already exists.
  Input& in = host_->input();
  // The press is seen by the game in the stepped frame. One frame later "pressed" is over but
  // "held" lasts until the release command.
  ASSERT_EQ(run(R"({"do":"press","button":"Jump"}
{"do":"step","frames":1})"), 0);
  EXPECT_TRUE(in.pressed("Jump"));
  ASSERT_EQ(run(R"({"do":"step","frames":1})"), 0);
  EXPECT_FALSE(in.pressed("Jump"));
  EXPECT_TRUE(in.held("Jump"));
  ASSERT_EQ(run(R"({"do":"release","button":"Jump"}
{"do":"step","frames":1})"), 0);
  EXPECT_TRUE(in.released("Jump"));
  ASSERT_EQ(run(R"({"do":"tap","button":"Attack"}
{"do":"step","frames":1})"), 0);
  EXPECT_TRUE(in.pressed("Attack")) << "a tap is down for exactly one frame";
  // No release command was sent for Attack: the tap lets go by itself on the following frame.
  ASSERT_EQ(run(R"({"do":"step","frames":1})"), 0);
  EXPECT_FALSE(in.held("Attack"));
  ASSERT_EQ(run(R"({"do":"axis","name":"Horizontal","value":-1}
{"do":"pointer","x":960,"y":540,"down":true}
{"do":"text","text":"ゾップ"}
{"do":"step","seconds":0.5})"), 0);
  EXPECT_FLOAT_EQ(in.axis("Horizontal"), -1) << "an axis holds until changed";
  EXPECT_TRUE(in.pointerHeld());
  EXPECT_EQ(in.pointer(), (Vec2{960, 540}));
  // Five steps of one frame come before the half second, and 0.5 s at 60 frames a second is 30,
  // which gives 35.
  EXPECT_EQ(host_->world().time().frameCount(), 35u) << "five single frames, then 0.5 s is 30 whole frames";
}

// Unlike a held button or an axis, typed text is not carried over: the second step sends none and
// must find it empty.
TEST_F(HeadlessTest, TypedTextLastsOneFrame) {
  host("Empty");
  ASSERT_EQ(run(R"({"do":"text","text":"ゾップ"}
{"do":"step","frames":1})"), 0);
  EXPECT_EQ(host_->input().typedText(), "ゾップ");
  ASSERT_EQ(run(R"({"do":"step","frames":1})"), 0);
  EXPECT_EQ(host_->input().typedText(), "");
}

TEST_F(HeadlessTest, AFixedSeedGivesEachSceneTheSameDrawsHoweverItIsReached) {
  host("Empty");
  // Takes the generator from the world at each call, so it follows the scene changes. The braces
  // fix the order of the three draws from left to right, which makes the vectors comparable.
  auto draws = [&] {
    Random& r = *host_->world().services().random;
    return std::vector<int>{r.range(0, 1000000), r.range(0, 1000000), r.range(0, 1000000)};
  };
  ASSERT_EQ(run(R"({"do":"load","scene":"Plain"})"), 0);
  const auto direct = draws();
  ASSERT_EQ(run(R"({"do":"load","scene":"Second"}
{"do":"step","frames":5})"), 0);
  const auto other = draws();
  // Extra draws, with the result dropped, move the generator further on, so returning to "Plain"
  // can match only if loading starts the scene's sequence anew.
  draws();
  ASSERT_EQ(run(R"({"do":"load","scene":"Plain"})"), 0);
  EXPECT_EQ(draws(), direct) << "draws made in another scene do not shift this one's";
  EXPECT_NE(other, direct) << "each scene has draws of its own";
}

// Were the leftover physics time carried across a load, the blend between steps would depend on
// how many frames the previous scene had run.
TEST_F(HeadlessTest, ASceneStartsOnTheSamePhysicsPhaseHoweverLongTheLastOneRan) {
  host("Empty");
  std::vector<float> phase;
  // Six frames last 0.1 s, exactly five physics steps, so the phase repeats after six and k from 0
  // to 5 covers each one.
  for (int k = 0; k < 6; ++k) {  // 60 Hz frames against 50 Hz steps: six phases
    ASSERT_EQ(run(R"({"do":"load","scene":"Plain"})"), 0);
    // The raw string ends right after "frames":, so the count and the closing brace are added as
    // plain text; for k = 2 the line reads {"do":"step","frames":2}.
    ASSERT_EQ(run(R"({"do":"step","frames":)" + std::to_string(k) + "}\n" + R"({"do":"load","scene":"Second"})"), 0);
    phase.push_back(host_->world().time().stepBlend());
  }
  // Comparing with the first value avoids tying the test to a particular blend.
  for (float p : phase) EXPECT_FLOAT_EQ(p, phase.front());
}

// Loading a scene that does not exist is not a script error: the status stays 0, the current scene
// stays, and the log says why.
TEST_F(HeadlessTest, LogRecordsAndUnknownScenes) {
  host("Empty");
  ASSERT_EQ(run(R"({"do":"load","scene":"Nowhere"}
{"do":"scene"}
{"do":"records","kind":"log"})"), 0);
  EXPECT_EQ(lines[0], (json{{"scene", "Empty"}}));
  bool said = false;
  // Looks through all records, since other messages may have been logged before this one.
  for (auto& r : lines[1]["records"]) said |= r.get<std::string>().find("scene 'Nowhere' does not exist") != std::string::npos;
  EXPECT_TRUE(said);
}

// One bad line and a part of the error it must give. The label becomes the end of the test's name,
// so it may hold only letters, digits and underscores and must be unique within its table.
struct ErrorCase {
  const char* label;
  const char* line;
  const char* mustSay;
};

// Both tables below run through this one body. Many range values are picked to look harmless after
// a careless narrowing: 4294967296 is 2 to the 32nd, whose low 32 bits are zero, so it would pass
// as layer 0, and 18446744073709551615 has the same 64 bits as -1. The refusal must come from a
// check on the full value.
class HeadlessErrorTest : public HeadlessTest, public ::testing::WithParamInterface<ErrorCase> {};

// The bad line is always the third: a step, then an empty line, which is skipped but still
// counted, then the case. The "scene" after it would print a second line if the script went on.
TEST_P(HeadlessErrorTest, BadLineStopsWithStatusTwoAndNamesTheLine) {
  const auto& c = GetParam();
  ASSERT_EQ(run(std::string("{\"do\":\"step\",\"frames\":1}\n\n") + c.line + "\n{\"do\":\"scene\"}\n"), 2);
  ASSERT_EQ(lines.size(), 1u) << "nothing runs after the error";
  std::string err = lines[0]["error"];
  // Searching backwards from position 0 can match only at the start, so this checks the prefix.
  EXPECT_EQ(err.rfind("line 3: ", 0), 0u) << err;
  EXPECT_NE(err.find(c.mustSay), std::string::npos) << err;
}

// Covers malformed lines, unknown names and wrong types. 1e999 is too large even for a double, so
// the JSON parser itself refuses it; the 1e300 used in the next table parses well and must be
// caught by the command's own range check. The frame limit there, 648000, is the 10800 seconds
// allowed at 60 frames each.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeadlessErrorTest,
    ::testing::Values(ErrorCase{"Malformed", "{\"do\":", "not a JSON line"},
                      ErrorCase{"NumberTooBig", R"({"do":"step","frames":1e999})", "not a JSON line"},
                      ErrorCase{"NotAnObject", "[1,2]", "must be a JSON object"},
                      ErrorCase{"UnknownCommand", R"({"do":"jump"})", "unknown command"},
                      ErrorCase{"MissingEntity", R"({"do":"text_of","entity":"Ghost"})", "no entity Ghost"},
                      ErrorCase{"EntityWithoutText", R"({"do":"text_of","entity":"Hero"})", "has no text"},
                      ErrorCase{"MissingComponentType", R"({"do":"field","component":"Nope","field":"x"})",
                                "no component type Nope"},
                      ErrorCase{"ComponentNotOnEntity",
                                R"({"do":"call","component":"Holder","entity":"Label","method":"Nothing"})",
                                "has no Holder"},
                      ErrorCase{"UnknownMethod", R"({"do":"call","component":"Holder","method":"Fly"})",
                                "has no method Fly"},
                      ErrorCase{"WrongArgument", R"({"do":"call","component":"Holder","method":"TakeInt","arg":"x"})",
                                "with that argument"},
                      ErrorCase{"UnknownField", R"({"do":"field","component":"Holder","field":"nope"})",
                                "has no field nope"},
                      ErrorCase{"UnknownStatic", R"({"do":"static","name":"No.such"})", "no static"},
                      ErrorCase{"StaticWrongType", R"({"do":"static","name":"zop::test::Holder.counter","value":"x"})",
                                "does not fit"},
                      ErrorCase{"UnknownRecordKind", R"({"do":"records","kind":"mail"})", "no record kind"},
                      ErrorCase{"NegativeFrames", R"({"do":"step","frames":-1})", "frames"},
                      ErrorCase{"SetWithoutValue", R"({"do":"set","key":"K"})", "set needs"},
                      ErrorCase{"IntOutOfRange", R"({"do":"set","key":"K","int":5000000000})",
                                "\"int\" must be a whole number from -2147483648 to 2147483647"},
                      ErrorCase{"GetBadType", R"({"do":"get","key":"K","type":"bool"})", "\"type\""}),
    [](const auto& info) { return std::string(info.param.label); });

// Every number a command takes has a range, and a name must be one the game knows: out of it,
// the line is refused rather than clamped, wrapped or run for ever.
INSTANTIATE_TEST_SUITE_P(
    Ranges, HeadlessErrorTest,
    ::testing::Values(
        ErrorCase{"StepForEver", R"({"do":"step","frames":1000000000000})",
                  "\"frames\" must be a whole number from 0 to 648000"},
        ErrorCase{"StepSecondsTooLong", R"({"do":"step","seconds":10801})",
                  "\"seconds\" must be a number from 0 to 10800"},
        ErrorCase{"SetFloatBeyondFloat", R"({"do":"set","key":"K","float":1e300})", "\"float\" must be a number"},
        ErrorCase{"SetIntWrapsUnsigned", R"({"do":"set","key":"K","int":18446744073709551615})",
                  "\"int\" must be a whole number"},
        ErrorCase{"GetIntDefaultBeyondInt", R"({"do":"get","key":"K","type":"int","default":1099511627776})",
                  "\"default\" must be a whole number from -2147483648 to 2147483647"},
        ErrorCase{"GetFloatDefaultBeyondFloat", R"({"do":"get","key":"K","type":"float","default":-1e300})",
                  "\"default\" must be a number"},
        ErrorCase{"CallFloatBeyondFloat", R"({"do":"call","component":"Holder","method":"TakeFloat","arg":1e300})",
                  "\"arg\" must be"},
        ErrorCase{"CallIntWrapsUnsigned",
                  R"({"do":"call","component":"Holder","method":"TakeInt","arg":18446744073709551615})",
                  "\"arg\" must be"},
        ErrorCase{"StaticIntBeyondInt", R"({"do":"static","name":"zop::test::Holder.counter","value":1099511627776})",
                  "does not fit"},
        ErrorCase{"StaticFloatBeyondFloat", R"({"do":"static","name":"Player.YOKOBULLET","value":1e300})",
                  "does not fit"},
        ErrorCase{"UnknownButton", R"({"do":"press","button":"Fly"})", "no button \"Fly\""},
        ErrorCase{"ButtonNamesKeepTheirCase", R"({"do":"tap","button":"jump"})", "no button \"jump\""},
        ErrorCase{"UnknownAxis", R"({"do":"axis","name":"Sideways","value":1})", "no axis \"Sideways\""},
        ErrorCase{"AxisBeyondOne", R"({"do":"axis","name":"Horizontal","value":2})",
                  "\"value\" must be a number from -1 to 1"},
        ErrorCase{"AxisInfinite", R"({"do":"axis","name":"Horizontal","value":1e300})", "\"value\" must be"},
        ErrorCase{"PointerInfinite", R"({"do":"pointer","x":1e300,"y":0})",
                  "\"x\" must be a number from -100000 to 100000"},
        ErrorCase{"TouchInfinite", R"({"do":"touch","id":1,"x":0,"y":-1e300})", "\"y\" must be a number"},
        ErrorCase{"TouchNegativeId", R"({"do":"touch","id":-1,"x":0,"y":0})",
                  "\"id\" must be a whole number from 0 to 1000"},
        ErrorCase{"PadIdTooBig", R"({"do":"pad","id":4294967296})", "\"id\" must be a whole number from 0 to 1000"},
        ErrorCase{"AccelerometerInfinite", R"({"do":"accelerometer","x":0,"y":0,"z":1e300})",
                  "\"z\" must be a number from -16 to 16"},
        ErrorCase{"JoyConAccelInfinite", R"({"do":"joycon_accel","id":1,"x":-1e300,"y":0,"z":1})",
                  "\"x\" must be a number from -16 to 16"},
        ErrorCase{"PadAxisBeyondOne", R"({"do":"pad_axis","id":1,"axis":"leftx","value":-3})",
                  "\"value\" must be a number from -1 to 1"},
        ErrorCase{"CastLayerWrapsToZero", R"({"do":"cast","from":[0,0],"to":[0,1],"layers":[4294967296]})",
                  "no layer 4294967296"},
        ErrorCase{"CastFromInfinite", R"({"do":"cast","from":[1e300,0],"to":[0,1],"layers":["Ground"]})",
                  "\"from\" must be [x, y]"},
        ErrorCase{"DesktopTooSmall", R"({"do":"display","desktopWidth":-5,"desktopHeight":100})",
                  "desktop resolution refused"},
        ErrorCase{"FullScreenNotABool", R"({"do":"display","width":800,"height":600,"fullScreen":"yes"})",
                  "\"fullScreen\" must be true or false"}),
    [](const auto& info) { return std::string(info.param.label); });

// The counterpart of the range errors: the limits themselves must pass, such as id 1000, layers 0
// and 31 and a step of no frames. 3.4e38 lies just below the largest float.
TEST_F(HeadlessTest, TheEdgesOfEachRangeAreAccepted) {
  ASSERT_EQ(run(R"({"do":"step","frames":0}
{"do":"step","seconds":0}
{"do":"axis","name":"Vertical","value":-1}
{"do":"axis","name":"Horizontal","value":1}
{"do":"pointer","x":-100000,"y":100000}
{"do":"accelerometer","x":-16,"y":16,"z":0}
{"do":"touch","id":1000,"x":0,"y":0}
{"do":"cast","from":[0,0],"to":[0,1],"layers":[0,31]}
{"do":"set","key":"Big","float":3.4e38}
{"do":"set","key":"Top","int":2147483647}
{"do":"get","key":"Big","type":"float"}
{"do":"get","key":"Top","type":"int"}
{"do":"get","key":"None","type":"int","default":-2147483648})"),
            0)
      << lines.back();
  // Only the cast and the three gets print. The cast's line is not looked at, since being accepted
  // is all that matters here.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_FLOAT_EQ(lines[1]["value"].get<float>(), 3.4e38f);
  EXPECT_EQ(lines[2]["value"], 2147483647);
  // Nothing is stored under "None", so this is the default, which must come back whole at the
  // lowest int.
  EXPECT_EQ(lines[3]["value"], -2147483648LL);
}

// ---------------------------------------------------------------- the real program

// Runs the program; returns its standard output, with its standard error after it when `said`.
std::string runProgram(const std::string& args, int& status, bool said = false) {
  // The command goes through a shell, so arguments may use shell quoting: '' passes an empty
  // argument. Standard error is dropped unless asked for, which lets tests compare standard output
  // exactly.
  std::string cmd = std::string(ZOP_BINARY) + " " + args + (said ? " 2>&1" : " 2>/dev/null");
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  // Called after the output has been read to its end; closing the pipe waits for the program and
  // gives its status.
  int rc = pclose(p);
  // An exit code exists only after a normal exit. Anything else becomes -1, which no test expects,
  // so it cannot be taken for a status of 0 or 2.
  status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return out;
}

TEST(HeadlessProgram, RunsAScriptFromTheFirstSceneAndSavesOnQuit) {
  TempFolder temp;
  // The stream is a temporary, closed at the end of this statement, so the script is fully written
  // before the program opens it.
  std::ofstream(temp.path() / "script.jsonl") << R"({"do":"scene"}
{"do":"load","scene":"Plain"}
{"do":"text_of","entity":"Hp"}
{"do":"call","component":"Text","entity":"Score","method":"SetText","arg":"100"}
{"do":"text_of","entity":"Score"}
{"do":"find","name":"Asleep"}
{"do":"count","component":"Text"}
{"do":"set","key":"SCENE","string":"L13"}
{"do":"quit"}
)";
  int status = 0;
  std::string out = runProgram("--headless --script " + (temp.path() / "script.jsonl").string() + " --data-dir " +
                                   temp.path().string() + " --assets " ZOP_FIXTURES " --clock 2026-12-23T10:00:00 --seed 5",
                               status);
  EXPECT_EQ(status, 0);
  // Compared as exact text, so this also fixes the format: one object to a line, with keys in
  // alphabetical order as the JSON library keeps them. "LOADING" is where the program starts when
  // no scene is loaded by the script.
  EXPECT_EQ(out,
            "{\"scene\":\"LOADING\"}\n"
            "{\"text\":\"ゾップの冒険\"}\n"
            "{\"text\":\"100\"}\n"
            "{\"active\":false,\"exists\":true,\"layer\":\"Default\",\"tag\":\"Untagged\",\"x\":0.0,\"y\":0.0}\n"
            "{\"count\":2}\n");

  // The store reached the data folder: a second run reads it back.
  std::ofstream(temp.path() / "script2.jsonl") << R"({"do":"get","key":"SCENE","type":"string","default":"L11"})" "\n";
  // Only the data folder is shared with the first run. The answer carries no "absent", so L13 came
  // from the store and not from the default L11.
  out = runProgram("--headless --script " + (temp.path() / "script2.jsonl").string() + " --data-dir " +
                       temp.path().string(),
                   status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out, "{\"key\":\"SCENE\",\"value\":\"L13\"}\n");
}

// Throws from its update, as a component with a fault would.
class FrameFault : public Component {
 public:
  // The word "boom" is what the tests look for in the log and in the error line.
  void update() override { throw std::out_of_range("boom"); }
};

// Sets up the host by hand because host() gives no fallback scene.
TEST_F(HeadlessTest, AnErrorInAFrameLeavesForTheFallbackSceneWithANotice) {
  GameOptions o;
  o.headless = true;
  o.dataDir = temp.path();
  o.assetRoots = {ZOP_FIXTURES};
  o.firstScene = "Fixture";
  o.fallbackScene = "Second";
  host_ = std::make_unique<GameHost>(o);
  ASSERT_TRUE(host_->start());
  // The entity belongs to the current scene. Once the fallback has replaced that scene the thrower
  // is gone, so the remaining frames and the next command run and the status is 0.
  host_->world().create("faulty").add<FrameFault>();
  EXPECT_EQ(run("{\"do\":\"step\",\"frames\":3}\n{\"do\":\"scene\"}\n"), 0);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["scene"], "Second");
  bool logged = false;
  // Each record is turned back into text and searched, so the message may stand anywhere in it.
  for (auto& l : host_->records().of("log")) logged |= l.dump().find("error in scene 'Fixture': boom") != std::string::npos;
  EXPECT_TRUE(logged) << "the log names the scene and the error";
  EXPECT_FALSE(host_->ui().notice().empty()) << "the player is told";

  // A fault in the fallback itself cannot be left: the run ends with the usual error line.
  host_->world().create("faulty").add<FrameFault>();
  // The host is now in "Second", which is the fallback itself. The fault stops the script at its
  // step, so "scene" prints nothing and the only line is the error.
  EXPECT_EQ(run("{\"do\":\"step\",\"frames\":3}\n{\"do\":\"scene\"}\n"), 2);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["error"], "line 1: error in scene 'Second': boom");
}

TEST(HeadlessProgram, BadArgumentsAndBadLines) {
  TempFolder temp;
  // The good first line must still print its answer before the error ends the run.
  std::ofstream(temp.path() / "bad.jsonl") << "{\"do\":\"scene\"}\n{\"do\":\"warp\"}\n";
  int status = 0;
  std::string out =
      runProgram("--headless --script " + (temp.path() / "bad.jsonl").string() + " --data-dir " + temp.path().string(),
                 status);
  EXPECT_EQ(status, 2);
  // The quotes around warp are escaped twice, once for C++ and once because they stand inside a
  // JSON string.
  EXPECT_EQ(out, "{\"scene\":\"LOADING\"}\n{\"error\":\"line 2: unknown command \\\"warp\\\"\"}\n");

  // A clock that cannot be read ends with the same status as a bad script line, and so does
  // --headless without a script below.
  runProgram("--headless --script " + (temp.path() / "bad.jsonl").string() + " --clock yesterday", status);
  EXPECT_EQ(status, 2);
  runProgram("--headless", status);
  EXPECT_EQ(status, 2);
  // Standard error is dropped here, so finding the options shows that the help goes to standard
  // output.
  out = runProgram("--help", status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(out.find("--headless"), std::string::npos);
  EXPECT_NE(out.find("--data-dir"), std::string::npos);
}


// The script does nothing but quit and would end with status 0, so a status of 2 has to come from
// the arguments. Each case is put together from shared pieces whose spaces are part of them: run
// ends with one and dataDir begins with one.
TEST(HeadlessProgram, CommandLineMistakesEndWithStatusTwo) {
  TempFolder temp;
  const std::string script = (temp.path() / "quit.jsonl").string();
  std::ofstream(script) << "{\"do\":\"quit\"}\n";
  std::ofstream(temp.path() / "plain-file") << "not a folder";
  const std::string run = "--headless --script " + script + " ";
  const std::string dataDir = " --data-dir " + (temp.path() / "data").string();
  struct Case {
    std::string args;
    const char* says;
  };
  // The values sit just past what is allowed: 18446744073709551616 is one more than the largest
  // 64-bit number, and 30 February has the right form but is no real day. The last case ends with
  // --seed and gives it no value. Some cases look only for the offending name, not for a full
  // sentence.
  const Case cases[] = {
      {run + "--seed -1" + dataDir, "--seed must be a whole number from 0 to 18446744073709551615"},
      {run + "--seed=-1" + dataDir, "--seed must be a whole number"},
      {run + "--seed ''" + dataDir, "--seed must be a whole number"},
      {run + "--seed 18446744073709551616" + dataDir, "--seed must be a whole number"},
      {run + "--seed 0x10" + dataDir, "--seed must be a whole number"},
      {run + "--data-dir ''", "--data-dir needs a folder name"},
      {run + "--data-dir " + (temp.path() / "plain-file").string(), "is not a folder that can be used"},
      {run + "--clock ''" + dataDir, "--clock must be YYYY-MM-DDTHH:MM:SS"},
      {run + "--clock 2026-02-30T10:00:00" + dataDir, "--clock must be"},
      {run + "--assets " + (temp.path() / "nowhere").string() + dataDir, "nowhere"},
      {"--headless --script " + (temp.path() / "missing.jsonl").string() + dataDir, "missing.jsonl"},
      {run + "--warp 9" + dataDir, "--warp"},
      {run + dataDir + " --seed", "--seed"},
  };
  for (const Case& c : cases) {
    int status = 0;
    // Standard error is included here, so the message is found on whichever stream it is written
    // to.
    std::string said = runProgram(c.args, status, true);
    EXPECT_EQ(status, 2) << c.args << "\n" << said;
    EXPECT_NE(said.find(c.says), std::string::npos) << c.args << "\n" << said;
  }
  // Nearly every case names this folder, so it would exist if any of them had created it before
  // finding its mistake.
  EXPECT_FALSE(std::filesystem::exists(temp.path() / "data")) << "a refused run leaves no data folder behind";

  int status = 0;
  // Neither "new" nor "data" exists yet, so both levels have to be made. The seed is the largest
  // accepted, one below the value refused above.
  runProgram(run + "--seed 18446744073709551615 --data-dir " + (temp.path() / "new" / "data").string(), status);
  EXPECT_EQ(status, 0) << "the largest seed, and a data folder made where none was";
  EXPECT_TRUE(std::filesystem::is_directory(temp.path() / "new" / "data"));
  runProgram("--version", status);
  EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace zop::test

// Stands outside the namespaces and so needs the full name. The class sits in an unnamed
// namespace, which zop::test:: still reaches, but only from within this source file.
ZOP_COMPONENT_NAMED(zop::test::FrameFault, "FrameFault")
