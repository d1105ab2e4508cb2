#include "tbWait.h"

#include <SDL.h>

bool tbWaitUntil(const std::function<bool()>& done) {
    const Uint64 limit = SDL_GetPerformanceFrequency() * 600;
    const Uint64 start = SDL_GetPerformanceCounter();
    while (!done()) {
        if (SDL_GetPerformanceCounter() - start > limit) return false;
        SDL_Delay(1);
    }
    return true;
}
