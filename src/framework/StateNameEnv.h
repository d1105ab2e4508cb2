#pragma once

#include "core/tbTypes.h"
#include "world/tbEnv.h"

class tbTextComponent;

/// A plain screen that shows its game state's display name: what a front-end state shows
/// until its own screen exists.
class StateNameEnv : public tbEnv {
public:
    explicit StateNameEnv(int32 state);
    ~StateNameEnv() override;

    int32 GetState() const { return m_state; }
    const tbTextComponent* GetLabel() const { return m_label; }

private:
    int32 m_state;
    tbTextComponent* m_label = nullptr;
};
