#pragma once
// An owning pointer for a mixer chunk, without including SDL_mixer where it is kept.
#include <memory>

struct Mix_Chunk;

namespace zop {

struct MixFree {
  void operator()(Mix_Chunk* c) const;
};

using ChunkPtr = std::unique_ptr<Mix_Chunk, MixFree>;

}  // namespace zop
