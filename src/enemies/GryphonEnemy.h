#pragma once

#include "core/tbTypes.h"
#include "enemies/EnemyEntity.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "player/WindSource.h"

class tbParticleEffectComponent;

/// A gryphon that stays where the level puts it, facing one way: it breathes two volleys of
/// fireballs and swipes at a hero close in front; in the reaper and king campaigns it beats its
/// wings for a wind instead of swiping. Only blows from above and behind it, and blows with the
/// special-hit flag, hurt it; downward thrusts bounce off.
class GryphonEnemy final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 38;
    static constexpr const char* kBundle = "enemies/gryphon.anb";
    static constexpr uint16 kPaletteIndex = 22, kDarkPaletteIndex = 23;
    enum : int32 {
        kGryphonState_Start = 0,
        kGryphonState_Idle = 1,
        kGryphonState_Fire = EnemyEntity::kState_FirstOwn,
        kGryphonState_Swipe,
        kGryphonState_Flap,
    };
    /// The two windows of a breath in which fireballs leave, in seconds of the state.
    struct FireWindow {
        f32 from, to;
    };
    static constexpr FireWindow kFireWindows[] = {{0.9f, 19.0f / 15.0f}, {67.0f / 30.0f, 2.6f}};
    static constexpr f32 kFireInterval = 1.0f / 15.0f, kFireTime = 3.0f;
    static constexpr f32 kSwipeNear = 1.0f, kSwipeFar = 7.2f;
    static constexpr f32 kAboveHeight = 2.0f;

    GryphonEnemy(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale);
    ~GryphonEnemy() override;

    /// Hearts of the king campaign are thrown half a unit ahead of it.
    bool CanSpawnHeart(f32* direction, tbVector3* position, int32 reason) override;
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    /// The flap's wind box: ahead of the gryphon, reaching the wind distance.
    tbShape GetWindArea() const;

    // What tests read.
    int32 GetLastAttack() const { return m_lastAttack; }
    int32 GetFireballCount() const { return m_fireballCount; }
    bool IsCredits() const { return m_credits; }
    bool IsAltCampaign() const { return m_altCampaign; }
    const WindSource& GetWind() const { return m_wind; }
    f32 GetWindDistance() const { return m_windDistance; }

private:
    void ChooseNextMove();
    void UpdateFire(f32 dt);
    void UpdateFlap();

    int32 m_lastAttack = 0;
    uint8 m_fireballCount = 0;
    f32 m_fireTimer = 0.0f;
    bool m_credits = false;
    /// The reaper and king campaigns: the flap takes the swipe's place.
    bool m_altCampaign = false;
    WindSource m_wind;
    f32 m_windDistance = 16.0f;
    tbParticleEffectComponent* m_windEffect = nullptr;
};
