#pragma once

#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "world/tbCameraShakeRandom.h"

class CombatCore;
class tbAnimComponent;
class tbPhysicsCharacterBox2D;
class tbSoundComponent;

/// A barrel that trembles and smokes more as it is struck; once set off it burns for a moment
/// (briefly when another barrel's blast or a dirt wall set it off) and blows up in a ring of
/// explosions. Its own blast sets off the barrels it reaches, and every barrel of the screen
/// remembers that one blew up, so that, once removed, it does not come back.
class ExplodingBarrel : public tbActor, public tbStateListener, public CombatListener {
public:
    static constexpr int32 kTypeKey = 217;
    static constexpr const char* kBundle = "objects/explodingBarrel.anb";
    enum State : int32 { kState_Whole = 0, kState_Lit = 1, kState_Smoking = 2, kState_Exploding = 3 };

    static constexpr f32 kHealth = 5.0f;
    static constexpr f32 kRelitHealth = 2.0f;
    static constexpr f32 kBrokenHealth = 2.0f;
    static constexpr f32 kWeakHealth = 4.0f;
    static constexpr f32 kHeavyHitDamage = 4.0f;
    static constexpr uint32 kDefenseMask = 4;
    static constexpr uint32 kBlastMask = 4;
    static constexpr f32 kBurnTime = 1.0f;
    static constexpr f32 kChainedBurnTime = 0.2f;
    static constexpr f32 kRemoveDelay = 0.1f;
    static constexpr f32 kTrembleTime = 0.2f;
    static constexpr f32 kTrembleMagnitude = 35.0f;
    static constexpr f32 kTrembleGrowth = 20.0f;
    static constexpr f32 kTrembleScale = 0.04f;
    static constexpr f32 kLitPuffMin = 0.02f, kLitPuffMax = 0.04f;
    static constexpr f32 kPuffSpread = 0.9f;
    static constexpr int32 kMaxBarrels = 50;
    static constexpr int32 kMaxDirtWalls = 50;
    /// Game states with no barrels at all, and with heavy hits and short fuses.
    static constexpr int32 kNoBarrelState = 308;
    static constexpr int32 kHeavyHitState = 327;

    ExplodingBarrel(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~ExplodingBarrel() override;

    /// Once another barrel has blown up, this one is gone for good when it is removed.
    void OnDestroy() override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void PrepareHit(AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override { OnDamaged(attack); }

    /// The interval until the next smoke puff of a whole barrel at that health: shorter as it
    /// weakens. `roll` is in [0, 1).
    static f32 GetWholePuffInterval(f32 health, f32 roll);
    /// The tremble magnitude of a whole barrel at that health.
    static f32 GetTrembleMagnitude(f32 health);

    int32 GetState() const { return m_state.GetState(); }
    bool IsChained() const { return m_chained != 0; }
    bool CanBeBlasted() const { return m_devove != 0; }
    bool WasBlastReached() const { return m_blastReached != 0; }
    void MarkBlastReached() { m_blastReached = 1; }
    f32 GetPuffTimer() const { return m_puffTimer; }
    tbAnimComponent* GetAnim() const { return m_pAnim; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_pPhysics; }
    CombatCore& GetCombat() const { return *m_combat; }

private:
    void Puff(f32 nextMin, f32 nextMax);
    void BlowUpNeighbours();

    f32 m_puffTimer = 0.0f;
    tbAnimComponent* m_pAnim = nullptr;
    tbPhysicsCharacterBox2D* m_pPhysics = nullptr;
    tbStateComponent m_state;
    CombatCore* m_combat = nullptr;
    f32 m_trembleTime = 0.0f;
    tbCameraShakeRandom m_tremble;
    tbSoundComponent* m_sound = nullptr;
    tbVector3 m_restOffset;
    uint8 m_chained = 0;
    uint8 m_devove = 1;
    uint8 m_blastReached = 0;
    uint8 m_heavyHits = 0;
};
