#pragma once

#include "anim/tbTween.h"
#include "combat/AttackDef.h"
#include "combat/AttackDefs.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "enemies/EnemyShot.h"
#include "math/tbVector3.h"
#include "player/WindReceiver.h"
#include "scene/tbActorRef.h"

class tbAnimComponent;
class tbPhysicsCharacterBox2D;

/// A clod of dirt (or a cloud of particles) thrown in an arc by a digger: a body that touches
/// nothing, hurts what its attack mask allows, can be batted back, flown to a holder that keeps
/// it, or, in the versus battle, taken over by another projectile that carries it.
class DirtProjectile final : public EnemyShot {
public:
    static constexpr int32 kTypeKey = 315;
    enum Kind : int32 { kKind_Dirt = 0, kKind_Boomerang = 1, kKind_BattleDirt = 2, kKindCount };

    /// One row per kind: the body-swap record its bundle comes from, the sequence, the gravity.
    struct KindRow {
        int32 bundleRecord;
        const char* sequence;
        f32 gravity;
    };
    static const KindRow kKinds[kKindCount];

    static constexpr AttackDef kDirtAttack = {1.0f, 0.0f, {0.0f, 0.0f, 0.0f}, 0, 0, 0.0f, 1.0f, 0x1000, nullptr, 0.0f};
    // Built from the shared constant at compile time, so that no clod is ever made from a copy
    // taken before the constant itself was in place.
    static constexpr AttackDef kBattleDirtAttack = {
        1.0f, 8.0f, AttackDefs::kDefault.m_knockbackDir, 13, 2, 1.0f / 12.0f, 1.0f, 0, nullptr, 0.0f};
    static constexpr AttackDef kCaughtDirtAttack = {
        1.0f, 24.0f, {0.44f, 1.1f, 0.0f}, 18, 2, 32.0f / 60.0f, 1.0f, 0x2000, nullptr, 0.0f};

    static constexpr f32 kHalfSize = 0.4f;
    static constexpr f32 kMaxFallSpeed = 34.0f;
    static constexpr f32 kCarryTime = 2.0f;
    static constexpr f32 kThreatLookAhead = 1.25f;
    static constexpr f32 kCarrierThreatValue = 0.3f;

    DirtProjectile(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, bool reflectable, int32 kind,
                   f32 lifetime);
    ~DirtProjectile() override;

    void Update(float dt) override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnInvulnerabilityHit(const AttackData& attack) override;
    void OnSpecialHit(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;
    void OnBattleOver() override;

    void Launch(const tbVector3& velocity);
    /// Flies to a spot near the holder (spread 0 to 2 about it) and sticks there.
    void AttachTo(tbActor* holder, f32 spread);

    CombatCore& GetCombatCore() { return m_combat; }
    tbVector3 GetVelocity() const;
    /// The holding projectile's body velocity; zero when free.
    tbVector3 GetCarrierVelocity() const;
    bool IsHeld() const { return m_holder.Get() != nullptr; }
    f32 GetThreatLookAhead() const { return kThreatLookAhead; }
    /// The battle AI's throw set-up for a clod attack: kind 2 only, other kinds leave both pairs.
    static void GetBattleAIThrowParams(int32 kind, f32 first[2], f32 second[2]);

    WindReceiver& GetWindReceiver() { return m_windReceiver; }
    void SetThrower(tbActor* thrower) { m_pThrower = thrower; }
    tbActor* GetThrower() const { return m_pThrower; }
    tbActor* GetHolder() const { return m_holder.Get(); }
    int32 GetKind() const { return m_kind; }
    bool IsReflectable() const { return m_reflectable; }
    bool HasArrived() const { return m_arrived; }
    const tbVector3& GetHoldOffset() const { return m_holdOffset; }
    f32 GetLifetime() const { return m_lifetime; }
    f32 GetTime() const { return m_time; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_pBody; }

private:
    void Puff(const tbVector3& offset, bool ignoreTimeScale);
    void SetVelocity(const tbVector3& v);
    void UpdateOutline();
    void UpdateCarried(float dt);
    void UpdateFlyingToHolder(float dt);
    void UpdateFree(float dt);
    /// A blow from a player's side turns the clod to that side's attack mask.
    void TakeStrikerSide(int32 playerIndex);

    WindReceiver m_windReceiver;
    tbPhysicsCharacterBox2D* m_pBody = nullptr;
    bool m_reflectable;
    f32 m_time = 0.0f;
    f32 m_lifetime;
    int32 m_kind;
    tbActor* m_pThrower = nullptr;
    bool m_arrived = false;
    tbVector3 m_holdOffset;
    tbTween m_approachTween;
    tbVector3 m_startPosition;
    tbActorRef m_holder;
};
