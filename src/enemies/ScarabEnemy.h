#pragma once

#include "core/tbList.h"
#include "core/tbTypes.h"
#include "effects/LightningFlashComponent.h"
#include "enemies/EnemyEntity.h"
#include "math/tbVector3.h"
#include "player/WindReceiver.h"

class tbEnv;
class tbSpawnPoint;

/// A ground walker that patrols at its walking speed and turns at ledges, walls and the room's
/// bounds; a strong blow flips it onto its back, throws it up, and it dies where it comes down
/// (or after a time, outside a challenge room). Kinds: the scarab, the spiked beetle (which
/// shrugs off stomps while it walks) and the king scarab, which drops in from above the view.
class gkEnvTargetPractice;

class ScarabEnemy final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 37;
    enum Kind : int32 { kKind_Scarab = 0, kKind_Spiked = 1, kKind_King = 2 };
    enum : int32 {
        kState_Flipped = EnemyEntity::kState_Stunned,
        kState_Walk = EnemyEntity::kState_FirstOwn,
        kState_Spin = 17,
        kState_DropIn = 18,
    };
    static constexpr f32 kDefaultSpeed = 2.0f;
    /// A flipped body outside a challenge room dies after this long.
    static constexpr f32 kFlipTimeout = 2.75f;
    /// Ground of this collision category holds a flipped body up: it does not die landing there.
    static constexpr uint32 kSafeGroundCategory = 0x20000;

    /// The walk sequence's play rate for a walking speed.
    static f32 WalkPlayRate(f32 speed);
    /// The throw of a flip of `cause` (the attack type), x as for an enemy facing left (it is
    /// negated for one facing right).
    static tbVector3 FlipVelocity(int32 cause);
    /// The hit flags a spiked beetle's walk answers `attackType` with (0: the base answers).
    static uint32 SpikedWalkAnswer(int32 attackType);

    ScarabEnemy(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& facing, int32 kind);
    ~ScarabEnemy() override;

    void Jolt(f32 strength, f32 seconds) override;
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    using EnemyEntity::GetVelocity;
    /// The body's velocity (what the versus fighters watch to keep clear).
    void GetVelocity(tbVector3* out) const { *out = EnemyEntity::GetVelocity(); }

    // What tests read.
    int32 GetKind() const { return m_kind; }
    int32 GetFlipCause() const { return m_flipCause; }
    bool IsChallenge() const { return m_challenge != 0; }
    f32 GetWalkSpeed() const { return m_speed; }
    int32 GetKiller() const { return m_killer; }
    int32 GetTurnCount() const { return m_turns; }
    int32 GetStopCount() const { return m_stops; }

private:
    void ReadKeys(tbSpawnPoint& point);
    void SetSolid();
    void Flip(const AttackData& attack);
    void UpdateWalk(f32 dt);
    void UpdateDropIn();
    bool IsKingCampaign() const;
    /// In a target-practice match: the killer scores the target's worth, shown above the body.
    void ScoreTarget(gkEnvTargetPractice& mode);

    tbListNode m_scarabNode;
    LightningFlashComponent m_lightningFlash;
    WindReceiver m_wind;
    int32 m_kind = kKind_Scarab;
    int32 m_flipCause = 0;
    uint8 m_challenge = 0;
    f32 m_turnTimer = 0.0f;
    f32 m_speed = kDefaultSpeed;
    int32 m_killer = -1;
    uint32 m_bodyMask = 0;
    int32 m_turns = 0;
    int32 m_stops = 0;
};
