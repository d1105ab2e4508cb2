#pragma once

#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class CombatCore;
class HealthOrb;
class tbAnimComponent;
class tbSoundComponent;

/// A candle (the king's statue in his campaign) with three floating health orbs: a player in
/// need who comes within range draws them all, and each grows back 2 to 3 s later. Entity
/// type 308.
class DarknessWell : public tbActor, public tbStateListener, public CombatListener {
public:
    static constexpr int32 kTypeKey = 308;
    static constexpr int32 kOrbCount = 3;
    static constexpr int32 kOrbKind = 2;
    static constexpr f32 kTile = 1.6f;
    static constexpr f32 kDefaultRange = 6.0f;
    static constexpr f32 kRefillMin = 2.0f, kRefillMax = 3.0f;
    static constexpr int32 kReaperHero = 2, kKingHero = 3;
    static constexpr int32 kMoneyBlockerKey = 441;
    static constexpr int32 kSound_Orb = 130;
    static constexpr const char* kCandleBundle = "objects/darknessCandle.anb";
    static constexpr const char* kStatueBundle = "objects/vigorStatue.anb";

    /// What the well reads of a player to tell whether it needs the orbs.
    struct Need {
        int32 magic, maxMagic;
        f32 health, maxHealth;
        int32 money;
        /// The screen holds an actor of type key 441.
        bool moneyBlocker;
    };
    /// Short of magic; or, on a cleared save, short of health in the reaper's campaign or
    /// penniless (with no actor 441 about) in the king's.
    static bool IsInNeed(const Need& need, uint32 heroType, uint32 gameCompleteCount);
    /// Where orb i floats, from the well.
    static tbVector3 OrbPlace(int32 i, uint32 heroType);

    DarknessWell(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& direction);
    ~DarknessWell() override;

    void OnEnterState() override;
    void UpdateState() override;

    uint32 GetHitFlags(const AttackData&) override { return 0; }
    void PrepareHit(AttackData& attack) override;

    HealthOrb* GetOrb(int32 i) const;
    f32 GetRefillTimer(int32 i) const { return i >= 0 && i < kOrbCount ? m_refill[i] : 0.0f; }
    f32 GetRange() const { return m_range; }
    bool IsWaitingForControl() const { return m_waitForControl != 0; }
    tbAnimComponent* GetAnim() const { return m_anim; }

private:
    void SpawnOrb(int32 i, bool popIn);
    bool PlayerNeeds(tbActor* player) const;

    tbAnimComponent* m_anim = nullptr;
    tbStateComponent m_state;
    tbSoundComponent* m_sound = nullptr;
    CombatCore* m_combat = nullptr;
    tbActorRef m_orbs[kOrbCount];
    f32 m_refill[kOrbCount] = {};
    f32 m_range = kDefaultRange * kTile;
    uint8 m_waitForControl = 0;
};
