#pragma once

#include "core/tbTypes.h"

/// What is wrong with the files of the data and save folders. A reader that refuses a file,
/// or finds it missing, tells it here: the line is logged once per file and kept, so that a
/// screen that cannot go on without the file can show the player which file it is and why.
class tbFileFault {
public:
    /// Logs "<path> <what>" (what is printf-formatted, without a line end) the first time this
    /// fault of this path is told, and keeps it as the path's fault.
    static void Report(const char* path, const char* what, ...) __attribute__((format(printf, 2, 3)));
    /// Copies the kept line of a path ("<path> <what>") into out; false (out empty) when none
    /// was told.
    static bool Find(const char* path, char* out, uint32 size);
    /// Forgets every kept line (a fresh start within one process, as each test is).
    static void Reset();

    static constexpr int32 kKeptFaults = 32;
    static constexpr int32 kLineLength = 320;
};
