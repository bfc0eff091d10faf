/*
 * Returns a chunk to SDL_mixer when its owning pointer lets go.
 */
#include "engine/audio/MixHandle.h"

#include <SDL2/SDL_mixer.h>

namespace zop {

void MixFree::operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }

}  // namespace zop
