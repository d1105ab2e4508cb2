#pragma once

#include "core/tbTypes.h"

/// Where the engine reads its clock and waits. The default is SDL's; tests install a fake so
/// frame pacing can be checked without real time.
struct tbTimeSource {
    uint32 (*getTicks)(void* user);
    void (*delay)(void* user, uint32 milliseconds);
    void* user;
};

class tbTime {
public:
    /// Milliseconds since SDL started.
    static uint32 GetTicks();
    /// Waits `seconds`, cut to whole milliseconds toward zero.
    static void Sleep(float seconds);
    /// Blocks the calling thread, through the installed time source when there is one.
    static void DelayMilliseconds(uint32 milliseconds);

    /// Null restores SDL's clock. The source must outlive its use.
    static void SetSource(const tbTimeSource* source);
};
