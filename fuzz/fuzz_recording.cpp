// Input recordings from arbitrary bytes, played back through a controller with the game's
// default action map, keys included when the last byte says so, until they finish.
#include <cstdint>
#include <vector>

#include "input/tbController.h"
#include "input/tbControllerActRecorder.h"
#include "input/tbKeyboard.h"
#include "tbActionMapWriter.h"
#include "tbFuzzSetup.h"

namespace {
volatile float g_sink;
tbKeyboard* g_keyboard;
std::vector<uint8>* g_map;
int g_events;

void OnAct(void*, int32 kind, int32 index) { g_events += kind + index; }
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tbFuzzSetUp();
    g_keyboard = new tbKeyboard();
    g_map = new std::vector<uint8>();
    tbActionMapWriter::Write(tbActionMapWriter::DefaultActions(), g_map, nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    tbController controller;
    controller.SetKeyboard(g_keyboard);
    controller.LoadActionMapImage(g_map->data(), uint32(g_map->size()));
    tbControllerActRecorder recorder;
    recorder.SetController(&controller);
    recorder.SetRecordKeys(size && (data[size - 1] & 1));
    if (!recorder.Load(data, uint32(size), false)) return 0;
    for (uint32 i = 0; i < recorder.GetActCount() && i < 64; ++i) g_sink = recorder.GetAct(i).time;
    recorder.SetPlaying(true, true);
    recorder.SetCallback(&OnAct, nullptr, 0);
    controller.SetRecorder(&recorder);
    for (int32 frame = 0; frame < 240 && !(frame > 0 && recorder.IsFinished()); ++frame) {
        recorder.Update(frame % 7 == 6 ? 2.5f : 1.0f / 60.0f);
        for (int32 a = -1; a <= controller.GetActionCount(); ++a) {
            g_sink = controller.ActionPressedByIndex(a) + controller.ActionHeldTimeByIndex(a) +
                     controller.ActionReleasedByIndex(a) + recorder.GetPressed(a) + recorder.GetHeld(a);
        }
        for (int32 k = frame % 4 - 1; k <= tbKeyboard::kKeyCount; k += 4) {
            g_sink =
                recorder.GetPlaybackKeyPressed(k) + recorder.GetPlaybackKeyHeld(k) + recorder.GetPlaybackKeyReleased(k);
            if (k >= 0 && k < tbKeyboard::kKeyCount) g_sink = controller.GetKeyDown(k) + controller.GetKeyHeldTime(k);
        }
    }
    controller.SetRecorder(nullptr);
    // A loaded recording can be extended by recording on top of it.
    recorder.SetPlaying(false, false);
    recorder.SetRecording(true, false);
    recorder.Update(1.0f / 60.0f);
    recorder.SetRecording(false, false);
    const uint32 bytes = recorder.BuildImage(nullptr, 0);
    std::vector<uint8> image(bytes);
    recorder.BuildImage(image.data(), bytes);
    tbControllerActRecorder again;
    again.SetController(&controller);
    if (!again.Load(image.data(), bytes, false)) __builtin_trap();
    return 0;
}
