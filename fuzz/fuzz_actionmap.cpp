// Action maps from arbitrary bytes, taken by a controller as the game takes
// "controls_default.imb": every action is asked with keys held and let go, and the
// rebinding the options screens do is run over the game's own action names.
#include <cstdint>
#include <string>
#include <vector>

#include "input/tbController.h"
#include "input/tbKeyboard.h"
#include "tbActionMapWriter.h"
#include "tbFuzzArchive.h"
#include "tbFuzzMark.h"
#include "input/tbActionMap.h"
#include "tbFuzzSetup.h"

namespace {
volatile float g_sink;
tbKeyboard* g_keyboard;
std::vector<std::string>* g_names;

void AskAll(const tbController& controller) {
    for (int32 a = -1; a <= controller.GetActionCount() && a < 512; ++a) {
        g_sink = controller.ActionPressedByIndex(a) + controller.ActionHeldTimeByIndex(a) +
                 controller.ActionReleasedByIndex(a);
    }
    g_sink = controller.AnyActionPressed() + controller.AnyActionActive();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tbFuzzSetUp();
    g_keyboard = new tbKeyboard();
    g_names = new std::vector<std::string>();
    for (const tbActionMapWriter::Action& action : tbActionMapWriter::DefaultActions()) g_names->push_back(action.name);
    g_names->push_back("");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    const std::vector<uint8> file = tbFuzzMarked(tbActionMap::kMark, data, size);
    tbFuzzArchive archive("fuzz.imb", file.data(), file.size());
    tbController controller;
    controller.SetKeyboard(g_keyboard);
    if (!controller.LoadActionMap("fuzz.imb")) return 0;
    f32* raw = tbKeyboard::GetRawKeys();
    for (int32 frame = 0; frame < 4; ++frame) {
        for (int32 k = 0; k < tbKeyboard::kKeyCount; ++k)
            raw[k] = (frame == 1 || frame == 2) && (k % 3 == 0) ? 1.0f : 0.0f;
        g_keyboard->Update(1.0f / 60.0f);
        controller.Update(1.0f / 60.0f);
        AskAll(controller);
    }
    int32 code = 0;
    for (const std::string& name : *g_names) {
        const char* n = name.c_str();
        g_sink = controller.ActionPressed(n) + controller.ActionHeldTime(n) + controller.ActionHeldTimeOrPressed(n);
        for (int32 i = 0; i < 3; ++i) {
            g_sink = float(controller.GetBindingCode(n, false, i) + controller.GetBindingCode(n, true, i));
        }
        controller.SetBinding(n, code % 200 - 20, (code & 1) != 0, code % 4, (code & 2) != 0);
        g_sink = controller.IsCodeBound((code & 1) != 0, code % 200 - 20);
        ++code;
    }
    AskAll(controller);
    for (int32 k = 0; k < tbKeyboard::kKeyCount; ++k) raw[k] = 0.0f;
    g_keyboard->Clear();
    return 0;
}
