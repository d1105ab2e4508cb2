#pragma once

#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class CombatCore;
class LightningFlashComponent;
class tbAnimComponent;
class tbSoundComponent;

/// A block of haunted fog that hurts the heroes who touch it. A hit disperses it and it
/// reforms a few seconds later; every gas block of a screen shows the same frame of its
/// sequence, read from the screen's clock.
class GhostlyGas : public tbActor, public CombatListener, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 305;
    static constexpr const char* kBundle = "objects/gasBlock_small.anb";
    static constexpr const char* kKingDefenseBox = "defense_collision_ex";
    enum State : int32 {
        kState_Gas = 0,
        kState_Dispersed = 1,
        kState_StruckAgain = 2,
        kState_Reforming = 3,
        kState_Gone = 4
    };
    static constexpr f32 kDefaultRespawn = 2.0f;
    /// A block struck again while dispersed reforms this much sooner.
    static constexpr f32 kStruckAgainHead = 0.45f;
    static constexpr f32 kRehitDelay = 0.1f;
    static constexpr uint32 kDefenseMask = 4;
    static constexpr uint32 kAttackMask = 1;
    static constexpr f32 kDepth = -0.7f;
    static constexpr f32 kKingDepth = -0.01f;
    static constexpr f32 kBurstBehind = 0.1f;
    /// The game state whose blocks above the view in another room start gone.
    static constexpr int32 kHiddenAboveState = 28;

    static constexpr uint32 kAnswer_Charge = 0x48001;
    static constexpr uint32 kAnswer_Struck = 0x40081;
    enum Sound : int32 { kSound_Break = 344, kSound_Form = 455 };

    /// A negative x of `scale` faces the block left.
    GhostlyGas(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale);
    ~GhostlyGas() override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    /// The gas itself takes no damage.
    void PrepareHit(AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override { OnDamaged(attack); }

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    /// Sets the anim to the frame and frame time its sequence shows at that clock time, so
    /// every block that reads one clock shows the same frame.
    static void SyncToClock(tbAnimComponent* anim, f32 clock);

    int32 GetState() const { return m_state.GetState(); }
    f32 GetRespawnTime() const { return m_respawnTime; }
    int32 GetRotation() const { return m_rotation; }
    tbAnimComponent* GetAnim() const { return m_pAnim; }
    tbAnimComponent* GetBreakAnim() const { return m_pBreakAnim; }
    CombatCore& GetCombat() const { return *m_combat; }
    void SetRemoveWhenBroken(bool on) { m_removeWhenBroken = on ? 1 : 0; }

private:
    f32 GetClock() const;

    f32 m_respawnTime = kDefaultRespawn;
    int32 m_rotation = 0;
    tbAnimComponent* m_pAnim = nullptr;
    tbAnimComponent* m_pBreakAnim = nullptr;
    tbStateComponent m_state;
    CombatCore* m_combat = nullptr;
    tbSoundComponent* m_sound = nullptr;
    LightningFlashComponent* m_lightning = nullptr;
    uint8 m_removeWhenBroken = 0;
};
