/*
 * Overload choice by pointer type hands an SDL object to its own release call.
 */
#include "engine/render/SdlHandle.h"

#include <SDL2/SDL.h>

namespace zop {

// This also frees the renderer's textures, so TexturePtr owners must go first.
void SdlFree::operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
void SdlFree::operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
void SdlFree::operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
void SdlFree::operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
void SdlFree::operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }

}  // namespace zop
