#pragma once

#include <string>
#include <vector>

#include "core/tbTypes.h"

/// Writes action map files ("controls_default.imb"): a header and one 180-byte record per
/// action, each with up to six bindings of up to three inputs.
namespace tbActionMapWriter {

struct Input {
    uint32 type;  ///< 1 pad button, 2 keyboard key
    uint32 code;
};

struct Action {
    std::string name;
    /// Each binding is a chord of one to three inputs.
    std::vector<std::vector<Input>> bindings;
};

inline Input Pad(uint32 code) { return Input{1, code}; }
inline Input Key(uint32 code) { return Input{2, code}; }

/// False (with the reason) for more than six bindings or three inputs, or an empty name.
bool Write(const std::vector<Action>& actions, std::vector<uint8>* out, std::string* error);

/// The game's default actions and bindings, as the sample data folder ships them.
std::vector<Action> DefaultActions();

/// Parses the text form the command-line tool reads: one action a line,
/// "name = binding | binding ...", a binding being inputs joined by "+", each "pad:N" or "key:N"
/// or a button name ("TBINPUT_..."). '#' starts a comment.
bool ParseText(const std::string& text, std::vector<Action>* actions, std::string* error);

}  // namespace tbActionMapWriter
