#pragma once

#include "core/tbTypes.h"
#include "enemies/EnemyEntity.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"

/// A large, slow dragon that stands its ground and breathes volleys of three bubbles along the
/// floor. Between volleys it may step toward the hero; a blow makes it step back. Its frog kind
/// is tougher and puts a frog into some volleys, at most two alive at once.
class BubbleDragon final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 161;
    static constexpr const char* kBundle = "enemies/bubbleDragon.anb";
    static constexpr uint16 kPaletteIndex = 96, kFrogPaletteIndex = 562;
    static constexpr int32 kShotsPerVolley = 3;
    static constexpr int32 kMaxFrogSlots = 16;
    enum : int32 {
        kDragonState_Start = 0,
        kDragonState_Rest = 1,
        kDragonState_Volley = EnemyEntity::kState_FirstOwn,
        kDragonState_Advance,
        kDragonState_Retreat,
    };

    BubbleDragon(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale);
    ~BubbleDragon() override;

    /// Hearts fall in front of it, out of its mouth's reach.
    bool CanSpawnHeart(f32* direction, tbVector3* position, int32 reason) override;
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnEnterState() override;
    void UpdateState() override;

    // What tests read.
    bool CanAdvance() const { return m_canAdvance; }
    bool CanRetreat() const { return m_canRetreat; }
    int32 GetStepsForward() const { return m_stepsForward; }
    int32 GetShots() const { return m_shots; }
    int32 GetMaxFrogs() const { return m_maxFrogs; }
    int32 GetFrogCount() const { return m_frogCount; }
    f32 GetFirstVolleyDelay() const { return m_firstVolleyDelay; }
    f32 GetVolleyPause() const { return m_volleyPause; }

private:
    void ChooseNextMove();
    void UpdateWait(f32 delay);
    void UpdateVolley();
    void ShootBubbles(f32 dt);
    void CountFrogs();
    void SetSpeedX(f32 x);

    bool m_canRetreat = true;
    bool m_canAdvance = true;
    uint8 m_stepsForward = 0;
    uint8 m_volleysSinceStep = 0;
    uint8 m_shots = 0;
    f32 m_shotTimer = 0.0f;
    f32 m_firstVolleyDelay = -1.0f;
    f32 m_volleyPause = -1.0f;
    int32 m_frogIndex = 0;
    int32 m_maxFrogs = 0;
    int32 m_frogCount = 0;
    tbActorRef m_frogs[kMaxFrogSlots];
};
