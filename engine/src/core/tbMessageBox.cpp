#include "core/tbMessageBox.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace {
SDL_Window* s_window = nullptr;
}

namespace tbMessageBox {

bool IsAvailable() {
    // A box on a virtual X server or in CI would block a run nobody watches.
    if (std::getenv("TB_HEADLESS") || std::getenv("CI")) return false;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    return std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;
}

bool AskYesNo(const char* title, const char* text) {
    if (!IsAvailable()) return false;
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
    };
    SDL_MessageBoxData data = {};
    data.flags = SDL_MESSAGEBOX_ERROR;
    data.window = nullptr;
    data.title = title;
    data.message = text;
    data.numbuttons = 2;
    data.buttons = buttons;
    int chosen = 0;
    if (SDL_ShowMessageBox(&data, &chosen) != 0) return false;
    return chosen == 1;
}

void ShowOk(const char* title, const char* text) {
    if (!IsAvailable()) return;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, title, text, nullptr);
}

void SetGameWindow(void* sdlWindow) { s_window = static_cast<SDL_Window*>(sdlWindow); }

void HideGameWindow() {
    if (s_window) SDL_HideWindow(s_window);
}

}  // namespace tbMessageBox
