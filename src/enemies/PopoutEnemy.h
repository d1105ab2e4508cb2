#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "enemies/EnemyEntity.h"
#include "math/tbVector3.h"

/// Hides in the ground with only its helmet showing, pops up, tosses a bolo along its facing,
/// idles a moment and ducks back. It rises on its own timer, on a room-wide rhythm shared by
/// every pop-out of the same period, or once when a hero first comes within range; hidden, and
/// through its helmet, it cannot be hurt. Killed, it comes back from its point by climbing
/// slowly out of the ground.
class PopoutEnemy final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 54;
    static constexpr const char* kBundle = "enemies/popup.anb";
    enum : int32 {
        kPopoutState_Idle = 1,
        kPopoutState_Hidden = EnemyEntity::kState_FirstOwn,
        kPopoutState_Rise,
        kPopoutState_Toss,
        kPopoutState_Duck,
        kPopoutState_ClimbOut,
    };
    static constexpr uint16 kPalette = 26, kPaletteAlt = 582;
    static constexpr f32 kGroundTime = 1.5f;
    static constexpr f32 kRiseDrop = 3.2f, kRiseSpeed = 19.5f, kRiseBoost = 0.13333334f;
    static constexpr f32 kIdleTime = 0.9f, kDuckSpeed = 18.0f, kDuckDepth = 3.2f, kDuckRest = 0.01f;
    static constexpr f32 kClimbDepth = 1.4f, kClimbTime = 0.8f, kClimbHarmless = 0.6f, kClimbEnd = 1.0f;
    static constexpr f32 kDeathTime = 2.0f;
    static constexpr f32 kFaceRange = 1.92f;
    static constexpr f32 kBoloSpeed = 16.0f, kBoloLife = 4.0f;
    static constexpr f32 kStompAbove = 0.4f;
    /// What a blow on the helmet, or on a hidden pop-out, answers.
    static constexpr uint32 kHelmetAnswer = 66;

    PopoutEnemy(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& facing);
    ~PopoutEnemy() override;

    void OnDestroy() override;
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    /// The pop-out's flight when it dies from an attack of `type` knocking toward `knockX`; a
    /// knock of 0 sends it away from its `facing`.
    static tbVector3 DeathVelocity(int32 type, f32 knockX, f32 facing);
    /// True in the update whose time `clock` (after a frame of `dt`) starts the second half of
    /// the room rhythm's `period`.
    static bool RoomBeat(f32 clock, f32 dt, f32 period);

    f32 GetGroundTime() const { return m_groundTime; }
    f32 GetRoomTime() const { return m_roomTime; }
    f32 GetTimeOffset() const { return m_timeOffset; }
    f32 GetTriggerRangeX() const { return m_triggerRangeX; }
    int32 GetBoloCount() const { return m_boloCount; }
    const tbVector3& GetDeathVelocity() const { return m_deathVelocity; }

private:
    /// Tells the point whether the pop-out that leaves it was killed.
    void MarkPoint();
    bool ReadyToRise();
    void TurnToTarget();
    void TossBolo();
    void SetBodyFilter(bool solid);

    tbVector3 m_stored;
    tbVector3 m_deathVelocity;
    f32 m_groundTime = kGroundTime, m_roomTime = 0.0f, m_timeOffset = 0.0f;
    int32 m_boloCount = 0;
    bool m_keepFacing = false;
    bool m_firstState = true;
    f32 m_triggerRangeX = 0.0f;
    tbTween m_climb;
};
