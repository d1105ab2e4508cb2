#pragma once

#include "core/tbTypes.h"
#include "physics/tbPhysicsCategories.h"
#include "scene/tbActorRef.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"

class tbEnv;
class tbPhysicsComponentBox2D;

/// Lets the fishing hook hold its owner's body: while hooked, the body sits on the hook with no
/// velocity every update, and once the hook body loses its hook category the body is let go
/// where the hook last was.
class HookableComponent : public tbComponent {
public:
    /// The user type of the fishing hook's body owner.
    static constexpr int32 kHookTypeKey = 189;
    /// The category a hook body carries while it holds on; hookable bodies see it.
    static constexpr uint32 kHookCategory = kPhysCategory_Carrier;

    HookableComponent(tbEnv* env, tbPhysicsComponentBox2D* body);

    void Update(float dt) override;

    /// Takes hold when `hookBody` belongs to a fishing hook; records that the hook faced left for
    /// a negative direction. Nothing otherwise.
    void AttachToHook(tbPhysicsComponentBox2D* hookBody, f32 direction);
    bool IsHooked() const { return m_hooked; }
    uint8 GetHookFacedLeft() const { return m_hookFacedLeft; }

private:
    void HoldAt(const tbVector3& position);

    tbPhysicsComponentBox2D* m_body;
    tbPhysicsComponentBox2D* m_hookBody = nullptr;
    /// The hook's owner: the body pointer is trusted only while it lives.
    tbActorRef m_hook;
    bool m_hooked = false;
    uint8 m_hookFacedLeft = 0;
};
