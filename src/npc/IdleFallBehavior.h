#pragma once

#include "core/tbTypes.h"
#include "npc/NPCBehavior.h"

/// A figure that now and then plays "idleFall" between its two idles, "idle" and "idle2". No
/// behaviour name makes it: a scene that forms such a figure adds it.
class IdleFallBehavior : public NPCBehavior {
public:
    static constexpr f32 kFirstWait = 1.25f, kFirstWaitSpread = 5.0f;
    static constexpr f32 kWaitMin = 1.6f, kWaitMax = 6.25f;

    explicit IdleFallBehavior(const Context& context);

    void Update(float dt) override;

    bool UsesIdle2() const { return m_useIdle2 != 0; }
    f32 GetIdleTimer() const { return m_idleTimer; }

private:
    const char* Idle() const { return m_useIdle2 ? "idle2" : "idle"; }

    f32 m_idleTimer = 0.0f;
    uint8 m_useIdle2 = 0;
};
