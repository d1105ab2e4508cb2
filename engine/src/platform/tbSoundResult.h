#pragma once

#include "core/tbTypes.h"

/// Result codes of the sound event layer. The numbers the engine tests for (buffer creation,
/// busy instances, unknown event) are fixed; callers treat every other non-zero code alike.
enum tbSoundResult : int32 {
    kSoundResult_Ok = 0,
    kSoundResult_InvalidParam = 1,
    kSoundResult_Initialized = 2,
    kSoundResult_Uninitialized = 3,
    kSoundResult_InvalidDriver = 4,
    kSoundResult_OutputInit = 5,
    kSoundResult_FileNotFound = 6,
    kSoundResult_BadFormat = 7,
    kSoundResult_Memory = 8,
    kSoundResult_InvalidHandle = 9,
    kSoundResult_Enumeration = 10,
    kSoundResult_Unsupported = 11,
    kSoundResult_EventNotFound = 21,
    kSoundResult_OutputCreateBuffer = 56,
    kSoundResult_EventFailed = 83,
};

/// A short description of a result code for reports; never null.
const char* tbSoundResultString(int32 result);
