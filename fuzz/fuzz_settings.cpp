// Settings files from arbitrary bytes, plain and wfLZ-compressed, with every getter form.
#include <cstdint>

#include "data/tbFileSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    tbFileSettings settings;
    settings.SetCompressed(size && (data[0] & 1));
    settings.SetReplaceDuplicates(size > 1 && (data[1] & 1));
    if (settings.ReadBuffer(data, uint32(size)) != tbFileSettings::kRead_Ok) return 0;
    for (auto* e = settings.GetFirstEntry(); e; e = settings.GetNextEntry(e)) {
        const char* name = tbFileSettings::GetName(e);
        settings.GetInt(name, 1);
        settings.GetUInt(name, 2);
        settings.GetU64(name, 3);
        settings.GetFloat(name, 4.f);
        settings.GetDouble(name, 5.0);
        settings.GetBool(name, true);
        int32 ints[4] = {};
        settings.GetIntArray(name, ints, 4);
        f32 floats[3] = {};
        settings.GetFloatArray(name, floats, 3);
    }
    uint32 length = 0;
    char* text = settings.BuildText(&length);
    tbFileSettings again;
    again.ReadBuffer(text, length);
    tbFileReader::FreeBuffer(text);
    return 0;
}
