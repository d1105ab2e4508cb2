// Developer menu files ("devmenu.bin") from arbitrary bytes, read as the menu reads its own:
// the pinned state must come out terminated within its buffer and the game information finite.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "tbFuzzDevMenu.h"
#include "tbFuzzSetup.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tbFuzzSetUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tbFuzzDevMenuFile read;
    if (!read.Read(data, size)) return 0;
    if (!std::memchr(read.pinned, '\0', sizeof(read.pinned))) std::abort();
    for (const f32 value : read.info) {
        if (!std::isfinite(value)) std::abort();
    }
    return 0;
}
