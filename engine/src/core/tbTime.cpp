#include "core/tbTime.h"

#include <SDL.h>

namespace {
const tbTimeSource* s_source = nullptr;
}

uint32 tbTime::GetTicks() {
    if (s_source) return s_source->getTicks(s_source->user);
    return SDL_GetTicks();
}

void tbTime::Sleep(float seconds) {
    // Negative waits are meaningless; the float-to-unsigned cast would wrap.
    if (!(seconds > 0.0f)) return;
    DelayMilliseconds(uint32(seconds * 1000.0f));
}

void tbTime::DelayMilliseconds(uint32 milliseconds) {
    if (s_source) {
        s_source->delay(s_source->user, milliseconds);
        return;
    }
    SDL_Delay(milliseconds);
}

void tbTime::SetSource(const tbTimeSource* source) { s_source = source; }
