#pragma once
// The stage replays in this folder and the game they are played on: the real assets, seed 3,
// a fixed clock and a fresh data folder, starting in the game's first scene.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameHost.h"

namespace zop::test {

inline std::filesystem::path replayFolder() { return std::filesystem::path(ZOP_FIXTURES).parent_path() / "replays"; }

/// The lines of a replay, by its name without ".jsonl"; blank lines left out.
inline std::vector<nlohmann::json> readReplay(const std::string& name) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(replayFolder() / (name + ".jsonl"));
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

inline std::unique_ptr<GameHost> replayHost(const std::filesystem::path& dataDir) {
  GameOptions o;
  o.headless = true;
  o.dataDir = dataDir;
  o.firstScene = "LOADING";
  o.clockStart = LocalTime{2026, 12, 23, 12, 0, 0};
  o.seed = 3;
  auto host = std::make_unique<GameHost>(o);
  return host->start() ? std::move(host) : nullptr;
}

}  // namespace zop::test
