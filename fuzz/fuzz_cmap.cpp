// Controller binding files ("control_bindings.cmap") from arbitrary bytes, handed to SDL's
// controller database line by line as the pad device does at start. The database is started
// afresh now and then so that the mappings of earlier inputs do not pile up.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "input/tbControllerDevicePC.h"
#include "tbFuzzSetup.h"

namespace {
volatile int32 g_sink;
uint32 g_inputs = 0;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tbFuzzSetUp();
    SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
    SDL_Init(SDL_INIT_GAMECONTROLLER);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    if (++g_inputs % 256 == 0) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    const std::vector<char> text(data, data + size);
    g_sink = tbControllerDevicePC::AddMappingText(text.data(), text.size());
    return 0;
}
