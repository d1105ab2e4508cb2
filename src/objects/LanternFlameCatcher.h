#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"

class tbActor;

/// Lets a hero carry the flames he catches from lanterns: it counts the pieces caught (at most
/// three shown in mode 1) and forgets them when they are launched or released. The flames
/// themselves, their drawing and their flight are not built: it keeps only the count, and says
/// so once in the log.
class LanternFlameCatcher : public tbComponent {
    TB_COMPONENT_TYPE(LanternFlameCatcher)

public:
    static constexpr int32 kShownMax = 3;

    LanternFlameCatcher(tbActor* owner, int32 mode);

    void Update(float dt) override { (void)dt; }

    /// The catch point, from the owner.
    void SetOffset(const tbVector3& offset) { m_offset = offset; }
    /// Starts catching unless it already does.
    void Begin(f32 direction, int32 mode);
    /// One captured piece: mode 1 holds at most three, other modes only count.
    void AddCharge();
    /// Sends the held pieces off; with none held the catcher is released.
    void Launch();
    /// Releases (or, without `launch`, drops) every held piece and resets.
    void Release(bool launch);
    bool IsHolding() const { return m_held > 0; }
    bool IsActive() const { return m_active; }
    int32 GetHeld() const { return m_held; }
    int32 GetCaught() const { return m_caught; }
    int32 GetMode() const { return m_mode; }
    const tbVector3& GetOffset() const { return m_offset; }
    tbActor* GetOwner() const { return m_owner; }
    f32 GetDirection() const { return m_direction; }

private:
    tbActor* m_owner;
    int32 m_mode;
    tbVector3 m_offset;
    f32 m_direction = 1.0f;
    bool m_active = false;
    int32 m_held = 0;
    int32 m_caught = 0;
};
