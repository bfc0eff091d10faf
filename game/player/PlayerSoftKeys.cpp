/*
 * Copies the on-screen keys' class-wide state into one plain value.
 */
#include "game/player/PlayerSoftKeys.h"

#include "game/player/ソフトウェアキーボードScript.h"

PlayerSoftKeys PlayerSoftKeys::read() {
  return {ソフトウェアキーボードScript::Jump, ソフトウェアキーボードScript::Attack, ソフトウェアキーボードScript::Move};
}
