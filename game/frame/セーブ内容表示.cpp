/*
 * Takes one snapshot of the save data at start and shows it as two lines of text; later changes to
 * the preferences do not appear until the component starts again.
 */
#include "game/frame/セーブ内容表示.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "game/frame/SaveKeys.h"
#include "game/frame/SceneText.h"

using namespace zop;

void セーブ内容表示::start() {
  auto& prefs = world().prefs();
  Savestage = savekeys::continueLevelForSettings(prefs);
  coin = savekeys::coin(prefs);
  score = savekeys::score(prefs);
  Savemode = savekeys::level(prefs);
  static const char* const kModes[] = {"Easy", "Normal", "Hard", "Chaos"};
  // The range test guards the array index: 3 gives "Chaos", while 4 or -1 gives "Error".
  mode = Savemode >= 0 && Savemode <= 3 ? kModes[Savemode] : "Error";
  showText(entity(), "Mode : " + mode + "  Continue : " + Savestage + "\nCoin : " + std::to_string(coin) +
                         "  Score : " + std::to_string(score));
}

ZOP_COMPONENT(セーブ内容表示)
