#pragma once

#include <vector>

#include "core/tbTypes.h"

/// The game's default actions and bindings as data: the sample data folder's
/// "controls_default.imb" is written from this table, and a controller whose map file is
/// missing or damaged takes its image instead, so that the game stays playable.
class tbDefaultActionMap {
public:
    struct Input {
        uint32 type;  ///< tbActionMap::kPad or kKey; 0 ends a binding
        uint32 code;
    };
    /// A chord of up to three inputs.
    struct Binding {
        Input inputs[3];
    };
    struct Action {
        const char* name;
        Binding bindings[6];
    };

    /// The built-in table and its length in count.
    static const Action* GetActions(int32* count);
    /// The table as an action map file image, marked as a written file is.
    static const std::vector<uint8>& GetImage();
};
