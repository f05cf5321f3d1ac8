/*
 * Keeps the visibility flag, reaching SDL only once its video subsystem runs.
 */
#include "platform/cursor.h"

#include <SDL2/SDL.h>

namespace engine {

void Cursor::SetVisible(bool visible) {
  visible_ = visible;
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace engine
