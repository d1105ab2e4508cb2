#pragma once

#include "ui/tbDevMenuStates.h"

/// The game-state table as the developer menu reads it.
class DevMenuStates : public tbDevMenuStates {
public:
    int32 GetCount() const override;
    const char* GetDisplayName(int32 state) const override;
    const char* GetCategory(int32 state) const override;
    /// Only the gameplay, developer-menu and menu world types build a world.
    bool CanEnter(int32 state) const override;

    /// Hands the table to the developer menu and registers the developer-menu world.
    static void Install();
};
