#pragma once

#include "core/tbTypes.h"
#include "enemies/EnemyEntity.h"
#include "math/tbVector3.h"

/// A mounted lancer that waits until a hero comes into a box in front of it, backs up briefly,
/// then charges at a fixed speed until it is killed or crashes into a wall, which kills it. Its
/// death throws the lance in pieces and leaves the horse's wreck for a moment.
class Jouster final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 35;
    static constexpr const char* kBundle = "enemies/jouster.anb";
    enum : int32 {
        kJousterState_Wait = 1,
        kJousterState_BackUp = EnemyEntity::kState_FirstOwn,
        kJousterState_Charge,
    };
    /// The lance pieces thrown at its death.
    static constexpr int32 kDebris_Lance = 18;
    static constexpr f32 kLanceThrowX = 8.0f, kLanceThrowY = 16.0f, kLanceZOffset = -1.0f;
    /// The charge box: a hero from this close in front, at most this far above.
    static constexpr f32 kChargeMinX = 1.0f, kChargeAbove = -5.0f;
    static constexpr f32 kChargeSpeed = 16.0f;
    static constexpr f32 kWreckTime = 0.6333f;

    Jouster(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale);

    void OnKilled(const AttackData& attack) override;
    void OnDefeated(f32 direction, bool fewerItems) override;
    void OnEnterState() override;
    void UpdateState() override;

    f32 GetChargeMaxX() const { return m_chargeMaxX; }
    f32 GetChargeMaxY() const { return m_chargeMaxY; }
    /// Whether a hero stands in the box that starts the charge.
    bool IsHeroInChargeBox() const;

private:
    /// The lance breaks off the wreck and flies up and back over the rider.
    void ThrowLance();

    f32 m_chargeMaxX = 16.0f;
    f32 m_chargeMaxY = 0.5f;
    /// The drops wait for the wreck to go, and come only from a killing blow.
    bool m_dropsDue = false;
};
