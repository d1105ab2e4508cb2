#include "tbActionMapWriter.h"

#include <cstring>
#include <sstream>

#include "core/tbHash.h"
#include "input/tbInput.h"
#include "input/tbActionMap.h"
#include "input/tbDefaultActionMap.h"

namespace tbActionMapWriter {
namespace {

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

}  // namespace

bool Write(const std::vector<Action>& actions, std::vector<uint8>* out, std::string* error) {
    std::vector<tbActionMap::Record> records;
    for (size_t a = 0; a < actions.size(); ++a) {
        const Action& action = actions[a];
        if (action.name.empty()) {
            *error = "action " + std::to_string(a) + " has no name";
            return false;
        }
        if (action.bindings.size() > size_t(tbActionMap::kBindings)) {
            *error = "action \"" + action.name + "\" has more than six bindings";
            return false;
        }
        tbActionMap::Record record = {};
        record.name = action.name.c_str();
        for (size_t b = 0; b < action.bindings.size(); ++b) {
            if (action.bindings[b].size() > size_t(tbActionMap::kInputs)) {
                *error = "a binding of \"" + action.name + "\" has more than three inputs";
                return false;
            }
            for (size_t i = 0; i < action.bindings[b].size(); ++i) {
                record.inputs[b][i][0] = action.bindings[b][i].type;
                record.inputs[b][i][1] = action.bindings[b][i].code;
            }
        }
        records.push_back(record);
    }
    *out = tbActionMap::BuildImage(records);
    return true;
}

std::vector<Action> DefaultActions() {
    int32 count = 0;
    const tbDefaultActionMap::Action* table = tbDefaultActionMap::GetActions(&count);
    std::vector<Action> actions;
    for (int32 a = 0; a < count; ++a) {
        Action action{table[a].name, {}};
        for (const tbDefaultActionMap::Binding& binding : table[a].bindings) {
            std::vector<Input> chord;
            for (const tbDefaultActionMap::Input& input : binding.inputs) {
                if (input.type != tbActionMap::kNone) chord.push_back(Input{input.type, input.code});
            }
            if (!chord.empty()) action.bindings.push_back(chord);
        }
        actions.push_back(action);
    }
    return actions;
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
