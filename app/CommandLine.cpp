/*
 * Turns the arguments into a GameOptions, builds a GameHost from it and hands that host to one of
 * two runners: HeadlessDriver, which answers on stdout, or runDesktop, which opens a window. The
 * options and the script file are checked before the host exists, so a mistake there ends the run
 * before any game state is created. Those checks return 2, a host that cannot start returns 1, and
 * otherwise the runner's own status is passed on.
 */
#include "app/CommandLine.h"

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

int runCommandLine(int argc, char** argv) {
  CLI::App app{"ゾップの冒険 (Zop's Adventure): a side-scrolling action platformer.", "zop"};
  app.set_version_flag("--version", ZOP_VERSION);

  bool headless = false;
  std::string script, dataDir, clock;
  uint64_t seed = 0;
  std::vector<std::string> assetRoots;
  app.add_flag("--headless", headless, "Run with no window and no sound device, driven by --script");
  auto* scriptOpt = app.add_option("--script", script,
                                   "JSON-lines script (see docs/headless.md); without --headless it plays in the window at "
                                   "60 frames a second, then the game goes on under the player's control")
                        ->check(CLI::ExistingFile);
  app.add_option("--data-dir", dataDir, "Folder for saved state and screenshots (default: the per-user data folder)");
  app.add_option("--clock", clock, "Wall clock start for --headless, YYYY-MM-DDTHH:MM:SS (default: now)");
  auto* seedOpt = app.add_option("--seed", seed, "Seed for every random draw");
  app.add_option("--assets", assetRoots, "Extra asset folder searched before the game's own (repeatable)");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help and --version arrive here as exceptions too; exit() prints their text and returns 0,
    // while real mistakes get a nonzero status.
    return app.exit(e);
  }
  if (headless && !*scriptOpt) {
    std::cerr << "--headless needs --script FILE\n";
    return 2;
  }

  GameOptions options;
  options.headless = headless;
  if (!dataDir.empty()) options.dataDir = dataDir;
  if (!clock.empty()) {
    auto t = parseLocalTime(clock);
    if (!t) {
      std::cerr << "--clock must be YYYY-MM-DDTHH:MM:SS, not " << clock << "\n";
      return 2;
    }
    options.clockStart = *t;
  }
  // Tests whether the option was given, not its value, so --seed 0 still fixes the seed. Left
  // unset, the host draws one from std::random_device.
  if (*seedOpt) options.seed = seed;
  for (auto& r : assetRoots) options.assetRoots.emplace_back(r);

  if (headless) {
    // stdout carries the script's JSON lines only; diagnostics stay on stderr.
    std::ifstream in(script);
    // ExistingFile only proved that the path exists; opening it can still fail, for example on
    // permissions.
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
