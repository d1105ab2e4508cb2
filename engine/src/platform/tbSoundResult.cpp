#include "platform/tbSoundResult.h"

namespace {
struct ResultText {
    int32 result;
    const char* text;
};

const ResultText kResultTexts[] = {
    {kSoundResult_Ok, "No errors."},
    {kSoundResult_InvalidParam, "An invalid parameter was passed."},
    {kSoundResult_Initialized, "The sound system is already running; this call must come before start-up."},
    {kSoundResult_Uninitialized, "The sound system has not been started."},
    {kSoundResult_InvalidDriver, "There is no audio driver with that number."},
    {kSoundResult_OutputInit, "The audio output could not be started."},
    {kSoundResult_FileNotFound, "The file could not be found."},
    {kSoundResult_BadFormat, "The sound project file is damaged or of an unknown kind."},
    {kSoundResult_Memory, "Not enough memory."},
    {kSoundResult_InvalidHandle, "The object does not exist or is no longer valid."},
    {kSoundResult_Enumeration, "The list of audio drivers could not be read."},
    {kSoundResult_Unsupported, "This output is not available on this machine."},
    {kSoundResult_EventNotFound, "There is no sound event with that id."},
    {kSoundResult_OutputCreateBuffer, "The audio output's buffer could not be created."},
    {kSoundResult_EventFailed, "All instances of the sound event are busy."},
};
}  // namespace

const char* tbSoundResultString(int32 result) {
    for (const ResultText& entry : kResultTexts) {
        if (entry.result == result) return entry.text;
    }
    return "Unknown sound error.";
}
