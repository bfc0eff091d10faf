#pragma once
// The share button of the story screens and of the endless result panel: it gathers the run's
// figures when its scene starts and posts a story or an endless message, with the store page
// link, through the share sheet (the desktop's share panel).
#include <string>

#include "engine/core/Reflect.h"

class シェアするやつ final : public zop::Component {
 public:
  bool Endless = false;
  std::string Playername;
  float score = 0;
  int Level = 0;
  int miss = 0;
  std::string Levelnow;
  std::string 最終到達点;
  std::string com;
  int M = 0, S = 0;
  float Hiscore = 0;
  int i = 0;
  float score100 = 0, time100 = 0, miss100 = 0, Hyouka100 = 0;

  void start() override;
  void Share();
  void ShareE();

  /// The story message for these figures.
  std::string storyMessage() const;
  /// The endless message for these figures.
  std::string endlessMessage() const;
  /// A score as the messages write it: the shortest plain decimal (12345, 1234.5).
  static std::string number(float value);
  /// "EASY" .. "CHAOS" for 0-3, else "".
  static std::string modeName(int level);

  static void reflect(zop::Reflector<シェアするやつ>& r) {
    r.field("Endless", &シェアするやつ::Endless)
        .field("Playername", &シェアするやつ::Playername)
        .field("score", &シェアするやつ::score)
        .field("Level", &シェアするやつ::Level)
        .field("miss", &シェアするやつ::miss)
        .field("Levelnow", &シェアするやつ::Levelnow)
        .field("最終到達点", &シェアするやつ::最終到達点)
        .field("com", &シェアするやつ::com)
        .field("M", &シェアするやつ::M)
        .field("S", &シェアするやつ::S)
        .call("Share", &シェアするやつ::Share)
        .call("ShareE", &シェアするやつ::ShareE);
  }

 private:
  void readEndless();
};
