#include "input/tbDefaultActionMap.h"

#include "core/tbTypes.h"
#include "input/tbActionMap.h"
#include "input/tbKeyboard.h"

namespace {

// Pad codes: 0-3 d-pad, 4-7 face buttons (up, down, left, right), 8 L1, 11 R1, 14 start,
// 15 select, 17-20 left stick directions. Key numbers are the keyboard's key table.
constexpr uint32 kPad = tbActionMap::kPad, kKey = tbActionMap::kKey;
constexpr uint32 kKeyTab = 1, kKeyReturn = 3, kKeyEscape = 5, kKeySpace = 6, kKeyA = 44, kKeyUp = 88, kKeyDown = 89,
                 kKeyRight = 90, kKeyLeft = 91;
constexpr uint32 Letter(char c) { return kKeyA + uint32(c - 'a'); }

using Binding = tbDefaultActionMap::Binding;
constexpr Binding Pad(uint32 code) { return {{{kPad, code}}}; }
constexpr Binding Key(uint32 code) { return {{{kKey, code}}}; }

const tbDefaultActionMap::Action kDefaultActions[] = {
    {"up", {Pad(0), Pad(17), Key(kKeyUp), Key(Letter('w'))}},
    {"down", {Pad(1), Pad(18), Key(kKeyDown), Key(Letter('s'))}},
    {"left", {Pad(2), Pad(19), Key(kKeyLeft), Key(Letter('a'))}},
    {"right", {Pad(3), Pad(20), Key(kKeyRight), Key(Letter('d'))}},
    {"buttonA", {Pad(5), Key(Letter('k')), Key(kKeySpace)}},
    {"buttonB", {Pad(7), Key(Letter('j'))}},
    {"buttonC", {Pad(6), Key(Letter('l'))}},
    {"buttonD", {Pad(4), Key(Letter('i'))}},
    {"buttonL", {Pad(8), Key(Letter('q'))}},
    {"buttonR", {Pad(11), Key(Letter('e'))}},
    // Escape is the keyboard's back key: bound to start as well, one press of it would both
    // go back a page and close the whole menu. The pause menu and the title read it by
    // itself to pause and to quit.
    {"start", {Pad(14), Key(kKeyReturn)}},
    {"select", {Pad(15), Key(Letter('m'))}},
    {"selectMenu", {Pad(5), Key(kKeyReturn), Key(Letter('k')), Key(kKeySpace)}},
    {"cancelMenu", {Pad(7), Key(kKeyEscape), Key(Letter('j'))}},
    {"dropDown", {{{{kPad, 1}, {kPad, 5}}}, {{{kKey, kKeyDown}, {kKey, Letter('k')}}}}},
    {"mouseSelect", {Key(tbKeyboard::kMouseLeft)}},
    // Menus whose "start" cancels read select from here: without Return, which is "start".
    {"selectMenuBPadOnly", {Pad(5), Key(Letter('k')), Key(kKeySpace)}},
    {"upMenu", {Pad(0), Pad(17), Key(kKeyUp), Key(Letter('w'))}},
    {"downMenu", {Pad(1), Pad(18), Key(kKeyDown), Key(Letter('s'))}},
    // The text display steps to its next source with it.
    {"fly", {Pad(4), Key(kKeyTab)}},
};

}  // namespace

const tbDefaultActionMap::Action* tbDefaultActionMap::GetActions(int32* count) {
    *count = int32(TB_ARRAY_SIZE(kDefaultActions));
    return kDefaultActions;
}

const std::vector<uint8>& tbDefaultActionMap::GetImage() {
    static const std::vector<uint8> s_image = [] {
        std::vector<tbActionMap::Record> records;
        for (const Action& action : kDefaultActions) {
            tbActionMap::Record record = {};
            record.name = action.name;
            for (int32 b = 0; b < tbActionMap::kBindings; ++b) {
                for (int32 i = 0; i < tbActionMap::kInputs; ++i) {
                    record.inputs[b][i][0] = action.bindings[b].inputs[i].type;
                    record.inputs[b][i][1] = action.bindings[b].inputs[i].code;
                }
            }
            records.push_back(record);
        }
        return tbActionMap::BuildImage(records);
    }();
    return s_image;
}
