#pragma once

#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "physics/tbCollisionListener.h"
#include "physics/tbPhysicsCategories.h"
#include "scene/tbActor.h"

class tbAnimComponent;
class tbPhysicsCharacterBox2D;
class tbPhysicsComponentBox2D;

/// The small burst that runs along the level after an alchemist bomb bursts: it crawls along
/// floors, walls and ceilings, wrapping round outer corners and climbing inner ones, and hurts
/// what it touches. Kind 1 is an invisible runner that lays two small blasts instead.
class RidizoZedoveTracer : public tbActor, public CombatListener, public tbCollisionListener {
public:
    static constexpr int32 kTypeKey = 220;
    static constexpr int32 kBlastTypeKey = 225;
    static constexpr const char* kBundle = "effects/ridizoZedoveEffects.anb";
    static constexpr f32 kCrawlSpeed = 11.5f;
    static constexpr f32 kRunnerSpeed = 14.0f;
    /// The pull that keeps a tracer on its surface, by kind.
    static constexpr f32 kGravity[2] = {96.0f, 32.0f};
    static constexpr f32 kLandingGravity = 79.0f;
    static constexpr uint32 kBodyMask = kPhysMask_Firm;

    RidizoZedoveTracer(tbEnv* env, const tbVector3& position, const tbVector3& direction, const tbVector3& hint,
                       int32 kind, int32 playerIndex);
    ~RidizoZedoveTracer() override;

    void Update(float dt) override;

    void SetVelocity(f32 x, f32 y);
    void SetGravity(f32 x, f32 y);
    void SpawnBlast();
    /// The creator's depth rule: the sprite moves by `offset` and its blasts with it.
    void AddSpriteDepth(f32 offset);

    tbVector3 GetVelocity() const;
    tbVector3 GetGravityVector() const;
    int32 GetKind() const { return m_kind; }
    uint8 GetBlastCount() const { return m_blastCount; }
    f32 GetAge() const { return m_age; }
    bool HasTurned() const { return m_turned; }
    const tbVector3& GetHint() const { return m_hint; }
    CombatCore& GetCombat() { return m_combat; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_body; }

    // CombatListener.
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    // tbCollisionListener.
    void OnCollision(const tbCollisionContact& contact) override;

private:
    void Crawl();

    tbVector3 m_direction;
    f32 m_spriteDepth = 0.7f;
    tbPhysicsCharacterBox2D* m_body = nullptr;
    tbAnimComponent* m_anim = nullptr;
    CombatCore m_combat;
    f32 m_speed = kCrawlSpeed;
    tbVector3 m_prevPosition;
    tbVector3 m_hint;
    f32 m_stuckTime = 0.0f;
    f32 m_airTime = 0.0f;
    f32 m_blastTimer = 1.0f / 15.0f;
    uint8 m_blastCount = 0;
    bool m_turned = false;
    int32 m_kind = 0;
    tbPhysicsComponentBox2D* m_sensor = nullptr;
    f32 m_age = 0.0f;
    bool m_movedOnce = false;
};
