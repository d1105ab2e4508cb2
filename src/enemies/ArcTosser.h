#pragma once

#include "core/tbTypes.h"
#include "enemies/EnemyEntity.h"
#include "math/tbVector3.h"
#include "player/KnockbackComponent.h"

/// A small bomber that never stops hopping: it bounces from side to side about its home point
/// and, at any moment of a hop, lobs its bombs in pairs toward the side it faces, a far one and
/// a near one, then pauses. The credits version's bombs carry a short fuse.
class ArcTosser final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 91;
    static constexpr const char* kBundle = "enemies/arcTosser.anb";
    static constexpr uint16 kPaletteIndex = 46;
    /// The companion's slot the tosser shares with the devove-minion figures.
    static constexpr int32 kFairySlot = 6;
    enum : int32 { kTosserState_Hop = EnemyEntity::kState_FirstOwn };

    static constexpr f32 kHomeShift = 4.8f;
    static constexpr f32 kDrift = 1.5f, kHitDrift = 2.0f, kDriftLimit = 5.0f;
    static constexpr f32 kHopSpeedX = 3.0f, kHopSpeedY = 7.0f;
    static constexpr f32 kFirstToss = 1.2f, kPairGap = 0.2f, kPairPause = 2.2f;
    static constexpr f32 kTossSpeed = 3.0f, kTossSpeedWithDrift = 5.5f, kFarExtra = 9.0f, kCreditsExtra = 6.0f;
    static constexpr f32 kTossUp = 22.0f;
    static constexpr f32 kTossPoseTime = 0.1166667f;

    ArcTosser(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale);
    ~ArcTosser() override;

    // CombatListener.
    void OnDamaged(const AttackData& attack) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    f32 GetTossTimer() const { return m_tossTimer; }
    f32 GetHopDir() const { return m_hopDir; }
    f32 GetDrift() const { return m_drift; }
    int32 GetTossCount() const { return m_tossCount; }
    const tbVector3& GetHome() const { return m_home; }
    bool IsCredits() const { return m_credits; }
    KnockbackComponent& GetKnockback() { return m_knockback; }
    /// The horizontal speed of the next toss, before its direction.
    f32 NextTossSpeed() const;

private:
    void Toss();

    f32 m_tossTimer = kFirstToss;
    f32 m_hopDir = 0.0f;
    f32 m_drift = 0.0f;
    uint8 m_tossCount = 0;
    tbVector3 m_home;
    f32 m_tossPoseTime = 0.0f;
    KnockbackComponent m_knockback;
    bool m_credits = false;
    int32 m_poseFrame = 0;
};
