#pragma once

#include "core/tbTypes.h"
#include "enemies/EnemyEntity.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"

class CrowBomberPotion;

/// A crow that flies straight across the level carrying a bottle: it lets the bottle fall when
/// a hero comes within its drop range; a crow that lost its bottle dives at the hero instead.
class CrowBomber final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 96;
    static constexpr const char* kBundle = "enemies/crowBomber.anb";
    enum : int32 {
        kCrowState_Fly = EnemyEntity::kState_FirstOwn,
        kCrowState_Dive,
    };
    static constexpr f32 kDefaultDropRange = 7.2f, kTile = 1.6f;
    static constexpr f32 kDiveRange = 11.2f;
    static constexpr f32 kFlySpeed = 18.0f, kDropSpeed = 6.0f;
    static constexpr f32 kDiveStartX = 10.0f, kDiveStartY = -32.0f;
    static constexpr f32 kDiveBaseX = 12.0f, kDiveRampX = 26.0f, kDiveMaxX = 38.0f;
    static constexpr f32 kDiveLiftY = 48.0f, kDiveMaxY = 24.0f;

    CrowBomber(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale);
    ~CrowBomber() override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    CrowBomberPotion* GetPotion() const;
    bool IsArmed() const { return m_armed; }
    f32 GetDropRange() const { return m_dropRange; }
    tbVector3 GetBodyVelocity() const;

private:
    void SetBodyVelocity(const tbVector3& velocity);
    /// |x| of the offset to the nearest active player; 0 without one.
    f32 NearestPlayerDistanceX() const;
    void DropPotion();
    /// The crow keeps no spawn point: the level does not make it again when it leaves the view.
    void ForgetSpawnPoint();

    tbActorRef m_potion;
    bool m_armed = false;
    f32 m_dropRange = kDefaultDropRange;
};
