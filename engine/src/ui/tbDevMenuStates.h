#pragma once

#include "core/tbTypes.h"

/// What the developer menu reads of the game's state table: the game fills it in, the engine
/// never sees the table itself. Indices are game-flow state numbers.
class tbDevMenuStates {
public:
    virtual ~tbDevMenuStates() {}
    /// States 0 to GetCount() - 1 are listed.
    virtual int32 GetCount() const = 0;
    /// The line's text in the tree and the second half of a pin; null reads as "".
    virtual const char* GetDisplayName(int32 state) const = 0;
    /// Folders separated by "/"; empty for a state that sits directly under the root.
    virtual const char* GetCategory(int32 state) const = 0;
    /// False for a state the game lists but builds no world for: entering it would leave the
    /// game with nothing to run.
    virtual bool CanEnter(int32 state) const {
        (void)state;
        return true;
    }
};
