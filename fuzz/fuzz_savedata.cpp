// Save files ("saveData.bin") from arbitrary bytes, taken as the save thread takes them: the
// seal is checked; a whole (or unsealed) text is read over the defaults, given the load's
// identification, upgrade and validation; the record is then written again, and the text read
// back must be whole and give the same record.
#include <cstdint>
#include <cstdlib>

#include "data/tbFileReader.h"
#include "data/tbFileSettings.h"
#include "framework/SaveData.h"
#include "framework/SaveRecord.h"
#include "tbFuzzSetup.h"

namespace {
volatile int32 g_sink;
SaveRecord g_loaded;
SaveRecord g_again;
SaveData g_extra;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tbFuzzSetUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    tbFileSettings settings;
    settings.SetRepairLog("saveData.bin");
    if (settings.ReadBuffer(data, uint32(size)) != tbFileSettings::kRead_Ok) return 0;
    if (CheckSaveText(settings) == kSaveText_Damaged) return 0;

    SetSaveDefaults(g_loaded, false);
    g_extra.Reset(false);
    ReadSaveRecord(settings, g_loaded, &g_extra);
    if (g_loaded.uSaveID != kSaveID) SetSaveDefaults(g_loaded, false);
    if (g_loaded.uSaveVersion != kSaveVersion) {
        UpgradeSaveRecord(g_loaded, g_loaded.uSaveVersion);
        g_loaded.uSaveVersion = kSaveVersion;
    }
    g_sink = ValidateSaveRecord(g_loaded) + ValidateSlot(g_extra, 21);

    tbFileSettings out;
    WriteSaveRecord(out, g_loaded, nullptr);
    uint32 length = 0;
    char* text = out.BuildText(&length);
    tbFileSettings back;
    const int32 result = back.ReadBuffer(text, length);
    tbFileReader::FreeBuffer(text);
    // What the game writes it must read back whole and as it was.
    if (result != tbFileSettings::kRead_Ok || CheckSaveText(back) != kSaveText_Whole) std::abort();
    SetSaveDefaults(g_again, false);
    ReadSaveRecord(back, g_again, nullptr);
    if (!SaveRecordsEqual(g_loaded, g_again)) std::abort();
    return 0;
}
