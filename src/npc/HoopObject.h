#pragma once

#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class AttackData;
class CombatCore;
class tbAnimComponent;
class tbPhysicsCharacterBox2D;
class tbSoundComponent;
class tbSpawnPoint;

/// The hoop kid's rolling toy. It hops, bounces twice and settles into a steady roll; the kid
/// kicks it along, the heroes knock it about (a thrust makes it hop and counts towards a
/// juggling chain per player: more than five seconds airborne with three thrusts earns an
/// achievement), a strong swing sends it out of play for good, and a touch on the screen flips
/// it away from the finger. It never takes damage.
class HoopObject : public tbActor, public CombatListener {
public:
    static constexpr const char* kBundle = "objects/hoopToy.anb";
    static constexpr f32 kHalfSize = 0.8f;
    static constexpr f32 kGravity = -64.0f;
    static constexpr int32 kChainSlots = 8;
    static constexpr f32 kRollSpeed = 4.0f;
    static constexpr f32 kKickSpeedX = 8.0f, kKickSpeedY = 10.0f;
    static constexpr f32 kSpinStep = 0.1f;
    /// A chain airborne this long with more than kChainHits thrusts earns the achievement.
    static constexpr f32 kChainTime = 5.0f;
    static constexpr int32 kChainHits = 2;
    static constexpr int32 kAchievement_Juggle = 42;
    static constexpr f32 kTouchHalf = 4.8f;

    static constexpr int32 kAttackType_Thrust = 4;
    static constexpr int32 kAttackType_Swing = 5;
    /// The swing flag that knocks the hoop away for good.
    static constexpr uint64 kAttackFlag_Launch = 0x400;
    static constexpr uint32 kAnswer_Swing = 257;
    static constexpr uint32 kAnswer_Thrust = 33;
    enum Sound : int32 { kSound_Launch = 199, kSound_Hit = 374 };

    /// Made without a spawn point the hoop starts with a hop (2 units/s forward, 18 up); with
    /// one (its kid's) it rests where it is put, and the point stays the kid's alone.
    HoopObject(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, bool facingLeft);
    ~HoopObject() override;
    HoopObject(const HoopObject&) = delete;
    HoopObject& operator=(const HoopObject&) = delete;

    void Update(float dt) override;

    /// Sends the hoop along at `direction` times 8 units/s (the kid kicks with 1 or -1) with a
    /// hop of 10.
    void Kick(f32 direction);

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void PrepareHit(AttackData& attack) override { NullifyHitDamage(attack); }
    void OnDamaged(const AttackData& attack) override;

    bool IsGone() const { return m_gone != 0; }
    int32 GetBounceCount() const { return m_bounceCount; }
    tbVector3 GetVelocity() const;
    void SetVelocity(const tbVector3& velocity);
    /// The chain of player `slot` (0..7): seconds since its first thrust (0 when none runs) and
    /// its thrusts.
    f32 GetChainTime(int32 slot) const;
    int32 GetChainHits(int32 slot) const;
    tbAnimComponent* GetAnim() const { return m_anim; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_body; }
    CombatCore& GetCombat() const { return *m_combat; }

private:
    void UpdateTouch();
    void UpdateSpin(f32 dt);
    void UpdateChains(f32 dt);
    void UpdateBounce();
    /// Starts the hoop off with this velocity: the bounces count again from none.
    void Launch(f32 vx, f32 vy);

    tbAnimComponent* m_anim = nullptr;
    tbPhysicsCharacterBox2D* m_body = nullptr;
    CombatCore* m_combat = nullptr;
    tbSoundComponent* m_sound = nullptr;
    f32 m_chainTime[kChainSlots] = {};
    int32 m_chainHits[kChainSlots] = {};
    uint8 m_bounceCount = 0;
    tbVector3 m_lastVelocity;
    f32 m_spinTimer = kSpinStep;
    uint8 m_gone = 0;
};
