#include "tbActionMapWriter.h"

#include <cstring>
#include <sstream>

#include "core/tbHash.h"
#include "input/tbInput.h"
#include "input/tbKeyboard.h"

namespace tbActionMapWriter {
namespace {

constexpr uint32 kRecordBytes = 180;
constexpr uint32 kHeaderBytes = 12;

void PutWord(std::vector<uint8>* out, size_t at, uint32 v) { std::memcpy(out->data() + at, &v, 4); }

std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return std::string();
    const size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

std::vector<std::string> Split(const std::string& s, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, separator)) parts.push_back(Trim(part));
    return parts;
}

bool ParseInput(const std::string& text, Input* input) {
    char* end = nullptr;
    if (text.rfind("pad:", 0) == 0 || text.rfind("key:", 0) == 0) {
        const unsigned long code = std::strtoul(text.c_str() + 4, &end, 10);
        if (end == text.c_str() + 4 || *end) return false;
        *input = Input{text[0] == 'p' ? 1u : 2u, uint32(code)};
        return true;
    }
    const int32 button = tbInput::FindButtonByName(text.c_str());
    if (button < 0) return false;
    *input = Pad(uint32(button));
    return true;
}

// Key numbers of the keyboard's key table, for the default map.
constexpr uint32 kKeyTab = 1, kKeyReturn = 3, kKeyEscape = 5, kKeySpace = 6, kKeyA = 44, kKeyUp = 88, kKeyDown = 89,
                 kKeyRight = 90, kKeyLeft = 91;

uint32 Letter(char c) { return kKeyA + uint32(c - 'a'); }

}  // namespace

bool Write(const std::vector<Action>& actions, std::vector<uint8>* out, std::string* error) {
    out->assign(kHeaderBytes + kRecordBytes * actions.size(), 0);
    PutWord(out, 0, 0);
    PutWord(out, 4, uint32(actions.size()));
    PutWord(out, 8, kHeaderBytes);
    for (size_t a = 0; a < actions.size(); ++a) {
        const Action& action = actions[a];
        const size_t record = kHeaderBytes + a * kRecordBytes;
        if (action.name.empty()) {
            *error = "action " + std::to_string(a) + " has no name";
            return false;
        }
        if (action.bindings.size() > 6) {
            *error = "action \"" + action.name + "\" has more than six bindings";
            return false;
        }
        // The first 32 bytes hold the name for people reading the file; the engine uses the hash.
        std::memcpy(out->data() + record, action.name.data(), action.name.size() < 31 ? action.name.size() : 31);
        PutWord(out, record + 32, tbHash::hashlittle(action.name.data(), action.name.size(), kNameHashSeed));
        for (size_t b = 0; b < action.bindings.size(); ++b) {
            if (action.bindings[b].size() > 3) {
                *error = "a binding of \"" + action.name + "\" has more than three inputs";
                return false;
            }
            for (size_t i = 0; i < action.bindings[b].size(); ++i) {
                const size_t word = 9 + 6 * b + 2 * i;
                PutWord(out, record + 4 * word, action.bindings[b][i].type);
                PutWord(out, record + 4 * (word + 1), action.bindings[b][i].code);
            }
        }
    }
    return true;
}

std::vector<Action> DefaultActions() {
    // Pad codes: 0-3 d-pad, 4-7 face buttons (up, down, left, right), 8 L1, 11 R1, 14 start,
    // 15 select, 17-20 left stick directions.
    return {
        {"up", {{Pad(0)}, {Pad(17)}, {Key(kKeyUp)}, {Key(Letter('w'))}}},
        {"down", {{Pad(1)}, {Pad(18)}, {Key(kKeyDown)}, {Key(Letter('s'))}}},
        {"left", {{Pad(2)}, {Pad(19)}, {Key(kKeyLeft)}, {Key(Letter('a'))}}},
        {"right", {{Pad(3)}, {Pad(20)}, {Key(kKeyRight)}, {Key(Letter('d'))}}},
        {"buttonA", {{Pad(5)}, {Key(Letter('k'))}, {Key(kKeySpace)}}},
        {"buttonB", {{Pad(7)}, {Key(Letter('j'))}}},
        {"buttonC", {{Pad(6)}, {Key(Letter('l'))}}},
        {"buttonD", {{Pad(4)}, {Key(Letter('i'))}}},
        {"buttonL", {{Pad(8)}, {Key(Letter('q'))}}},
        {"buttonR", {{Pad(11)}, {Key(Letter('e'))}}},
        // Escape is the keyboard's back key: bound to start as well, one press of it would both
        // go back a page and close the whole menu. The pause menu and the title read it by
        // itself to pause and to quit.
        {"start", {{Pad(14)}, {Key(kKeyReturn)}}},
        {"select", {{Pad(15)}, {Key(Letter('m'))}}},
        {"selectMenu", {{Pad(5)}, {Key(kKeyReturn)}, {Key(Letter('k'))}, {Key(kKeySpace)}}},
        {"cancelMenu", {{Pad(7)}, {Key(kKeyEscape)}, {Key(Letter('j'))}}},
        {"dropDown", {{Pad(1), Pad(5)}, {Key(kKeyDown), Key(Letter('k'))}}},
        {"mouseSelect", {{Key(tbKeyboard::kMouseLeft)}}},
        // Menus whose "start" cancels read select from here: without Return, which is "start".
        {"selectMenuBPadOnly", {{Pad(5)}, {Key(Letter('k'))}, {Key(kKeySpace)}}},
        {"upMenu", {{Pad(0)}, {Pad(17)}, {Key(kKeyUp)}, {Key(Letter('w'))}}},
        {"downMenu", {{Pad(1)}, {Pad(18)}, {Key(kKeyDown)}, {Key(Letter('s'))}}},
        // The text display steps to its next source with it.
        {"fly", {{Pad(4)}, {Key(kKeyTab)}}},
    };
}

bool ParseText(const std::string& text, std::vector<Action>* actions, std::string* error) {
    actions->clear();
    std::istringstream in(text);
    std::string line;
    int32 number = 0;
    while (std::getline(in, line)) {
        ++number;
        const size_t hash = line.find('#');
        if (hash != std::string::npos) line.resize(hash);
        line = Trim(line);
        if (line.empty()) continue;
        const size_t equals = line.find('=');
        if (equals == std::string::npos) {
            *error = "line " + std::to_string(number) + ": expected \"name = bindings\"";
            return false;
        }
        Action action;
        action.name = Trim(line.substr(0, equals));
        for (const std::string& bindingText : Split(line.substr(equals + 1), '|')) {
            std::vector<Input> chord;
            for (const std::string& inputText : Split(bindingText, '+')) {
                Input input;
                if (!ParseInput(inputText, &input)) {
                    *error = "line " + std::to_string(number) + ": bad input \"" + inputText + "\"";
                    return false;
                }
                chord.push_back(input);
            }
            action.bindings.push_back(chord);
        }
        actions->push_back(action);
    }
    return true;
}

}  // namespace tbActionMapWriter
