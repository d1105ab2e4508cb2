#pragma once

#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class tbAnimComponent;

/// The spinning boomerang gear the wakub throws, and the first hero throws as a weapon of his
/// own: it loops on a fixed path, passes through everything and is never hit.
class WakubGear final : public tbActor, public CombatListener {
public:
    static constexpr const char* kEnemyBundle = "enemies/wakub.anb";
    static constexpr const char* kHeroBundle = "playerCustom/boomerangGear.anb";
    static constexpr uint16 kPaletteIndex = 54;
    static const AttackDef kGearAttack;
    static constexpr f32 kSpeedX = 34.0f, kSpeedY = 21.0f, kTurnRate = 4.5f;
    static constexpr f32 kLifetime = 5.0f, kHeroCullAfter = 1.2f;
    /// One row per path: the start angle per unit of direction, the angle it turns to, and
    /// whether the angle grows (angles: 0 up, pi/2 right).
    struct PathRow {
        bool down;
        bool right;
        f32 startPerDirection;
        f32 startFixed;
        f32 target;
        bool turnPositive;
    };
    static const PathRow kPaths[4];

    /// `playerIndex` -1 is the wakub's gear; 0 and up a hero's.
    WakubGear(tbEnv* env, const tbVector3& position, int32 playerIndex);
    ~WakubGear() override;

    void Update(float dt) override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;

    /// Direction above 0 throws it right, anything else left; `down` picks the down path.
    void Launch(f32 direction, bool down);

    f32 GetPathAngle() const { return m_pathAngle; }
    f32 GetPathTarget() const { return m_pathTarget; }
    bool IsTurnPositive() const { return m_turnPositive; }
    CombatCore& GetCombat() { return m_combat; }
    tbAnimComponent* GetAnim() const { return m_anim; }

private:
    void Orient();

    tbAnimComponent* m_anim = nullptr;
    CombatCore m_combat;
    f32 m_pathAngle = 0.0f;
    f32 m_pathTarget = 0.0f;
    bool m_turnPositive = false;
    int32 m_playerIndex;
};
