#include "app/CommandLine.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>

#include <CLI/CLI.hpp>

#include "app/DesktopLoop.h"
#include "app/GameHost.h"
#include "app/HeadlessDriver.h"
#include "engine/core/Log.h"

#ifndef ZOP_VERSION
#define ZOP_VERSION "0.0.0"
#endif

namespace zop {

namespace {

// A seed is written in decimal; a sign, a blank or a number past 64 bits is a mistake, not a seed.
std::optional<uint64_t> parseSeed(const std::string& text) {
  if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  uint64_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

// The data folder must be a folder this run can use: an empty name would put saves in the
// current folder, a file or an unwritable place would lose them.
bool prepareDataDir(const std::string& dir) {
  if (dir.empty()) {
    std::cerr << "--data-dir needs a folder name\n";
    return false;
  }
  std::error_code ec;
  const std::filesystem::path path(dir);
  std::filesystem::create_directories(path, ec);
  if (!std::filesystem::is_directory(path)) {
    std::cerr << "--data-dir " << dir << " is not a folder that can be used" << (ec ? ": " + ec.message() : "") << "\n";
    return false;
  }
  return true;
}

}  // namespace

int runCommandLine(int argc, char** argv) {
  CLI::App app{"ゾップの冒険 (Zop's Adventure): a side-scrolling action platformer.", "zop"};
  app.set_version_flag("--version", ZOP_VERSION);
  app.footer(
      "Exit status 2: a mistake on the command line, or a wrong script line (an unknown command, button or axis, "
      "a missing field, a number outside its range: a step takes 0 to 648000 frames or 0 to 10800 seconds, an "
      "axis -1 to 1; docs/headless.md gives every range).");

  bool headless = false;
  std::string script, dataDir, clock, seedText;
  std::vector<std::string> assetRoots;
  app.add_flag("--headless", headless, "Run with no window and no sound device, driven by --script");
  auto* scriptOpt = app.add_option("--script", script,
                                   "JSON-lines script (see docs/headless.md); without --headless it plays in the window at "
                                   "60 frames a second, then the game goes on under the player's control")
                        ->check(CLI::ExistingFile);
  auto* dataDirOpt =
      app.add_option("--data-dir", dataDir,
                     "Folder for saved state and screenshots, made when missing (default: the per-user data folder)")
          ->type_name("DIR");
  auto* clockOpt = app.add_option(
      "--clock", clock, "Wall clock start for --headless, YYYY-MM-DDTHH:MM:SS, a real date and time (default: now)");
  auto* seedOpt = app.add_option("--seed", seedText, "Seed for every random draw: a whole number from 0 to 2^64 - 1")
                      ->type_name("UINT");
  app.add_option("--assets", assetRoots, "Extra asset folder searched before the game's own (repeatable)")
      ->check(CLI::ExistingDirectory);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help and --version end well; every other mistake is the usual status 2, not CLI11's own.
    return app.exit(e) == 0 ? 0 : 2;
  }
  if (headless && !*scriptOpt) {
    std::cerr << "--headless needs --script FILE\n";
    return 2;
  }

  GameOptions options;
  options.headless = headless;
  if (*clockOpt) {
    auto t = parseLocalTime(clock);
    if (!t) {
      std::cerr << "--clock must be YYYY-MM-DDTHH:MM:SS, not " << clock << "\n";
      return 2;
    }
    options.clockStart = *t;
  }
  if (*seedOpt) {
    options.seed = parseSeed(seedText);
    if (!options.seed) {
      std::cerr << "--seed must be a whole number from 0 to 18446744073709551615, not \"" << seedText << "\"\n";
      return 2;
    }
  }
  for (auto& r : assetRoots) options.assetRoots.emplace_back(r);
  // Last, so that a run refused for another reason leaves no folder behind.
  if (*dataDirOpt) {
    if (!prepareDataDir(dataDir)) return 2;
    options.dataDir = dataDir;
  }

  if (headless) {
    // stdout carries the script's JSON lines only; diagnostics stay on stderr.
    std::ifstream in(script);
    if (!in) {
      std::cerr << "cannot read " << script << "\n";
      return 2;
    }
    GameHost host(options);
    if (!host.start()) return 1;
    HeadlessDriver driver(host, std::cout);
    return driver.run(in);
  }
  std::ifstream windowScript;
  if (*scriptOpt) {
    windowScript.open(script);
    if (!windowScript) {
      std::cerr << "cannot read " << script << "\n";
      return 2;
    }
  }
  GameHost host(options);
  if (!host.start()) return 1;
  return runDesktop(host, *scriptOpt ? &windowScript : nullptr);
}

}  // namespace zop
