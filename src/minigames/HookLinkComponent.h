#pragma once

#include "core/tbTypes.h"
#include "physics/tbCollisionListener.h"
#include "physics/tbPhysicsCategories.h"
#include "scene/tbActorRef.h"
#include "scene/tbComponent.h"

class tbEnv;
class tbPhysicsComponentBox2D;
struct tbCollisionContact;
struct tbVector3;

/// Lets the fishing hook hold its owner's body: while linked, the body sits on the hook with no
/// velocity every update, and once the hook body loses its hook category the body is let go,
/// at rest, where the hook last was. The link is made by touching a hook (the owner forwards its
/// contacts to `OnContact`) or by handing the hook over with `AttachToHook`.
class HookLinkComponent : public tbComponent, public tbCollisionListener {
public:
    /// The user type of the fishing hook's body owner.
    static constexpr int32 kHookTypeKey = 189;
    /// The category a hook body carries while it holds on; linkable bodies see it.
    static constexpr uint32 kHookCategory = kPhysCategory_Carrier;

    HookLinkComponent(tbEnv* env, tbPhysicsComponentBox2D* body);
    ~HookLinkComponent() override;

    void Update(float dt) override;

    /// Links to the touched body when it is a fishing hook; an earlier link is replaced.
    void OnContact(const tbCollisionContact& contact);
    void OnCollision(const tbCollisionContact& contact) override { OnContact(contact); }

    /// Links when `hookBody` belongs to a fishing hook; records that the hook faced left for a
    /// negative side. Nothing otherwise.
    void AttachToHook(tbPhysicsComponentBox2D* hookBody, f32 side);
    bool IsLinked() const { return m_hook.Get() != nullptr; }
    /// 1 when the owner hangs on the left side of the hook.
    uint8 GetSide() const { return m_side; }
    /// While set, a linked owner's body collides with nothing.
    void SetCollisionOff(bool off) { m_collisionOff = off ? 1 : 0; }
    uint8 GetCollisionOff() const { return m_collisionOff; }

private:
    void Link(tbPhysicsComponentBox2D* hookBody, tbActor* hook, uint8 side);
    void HoldAt(const tbVector3& position);

    uint8 m_collisionOff = 0;
    tbPhysicsComponentBox2D* m_body;
    /// The hook's owner: the hook body pointer is trusted only while it lives.
    tbActorRef m_hook;
    tbPhysicsComponentBox2D* m_hookBody = nullptr;
    uint8 m_side = 0;
};
