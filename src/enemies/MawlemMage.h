#pragma once

#include "core/tbTypes.h"
#include "enemies/EnemyEntity.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"

class OrbitProjectile;

/// A floating caster: it conjures five orbs one after another that circle round it, bobs in
/// place, swims short dashes to and fro, and then fires the orbs one by one at the hero as each
/// passes the front of its circle. Dying, it fires every orb still circling at once.
class MawlemMage final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 115;
    static constexpr const char* kBundle = "enemies/mawlemMage.anb";
    static constexpr uint16 kPaletteIndex = 53;
    static constexpr int32 kOrbCount = 5;
    enum : int32 {
        kMawlemState_Hover = EnemyEntity::kState_FirstOwn,
        kMawlemState_Swim,
        kMawlemState_Cast,
        kMawlemState_Return,
    };
    static constexpr f32 kFirstOrbDelay = 0.25f, kOrbInterval = 5.0f / 12.0f;
    static constexpr f32 kHoverPeriod = 1.5666667f, kSwimTime = 0.7f;
    static constexpr f32 kCastHold = 0.8f, kCastTime = 2.5f, kCastWindow = 0.2f;
    static constexpr f32 kOrbSpeed = 19.0f, kSwimSpeed = 15.0f;

    MawlemMage(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale);
    ~MawlemMage() override;

    void OnDamaged(const AttackData& attack) override;
    void OnEnterState() override;
    void UpdateState() override;

    /// The orbs still circling (0 to 5).
    int32 CountOrbs() const;
    OrbitProjectile* GetOrb(int32 index) const;
    int32 GetOrbsConjured() const { return m_orbCount; }
    f32 GetOrbTimer() const { return m_orbTimer; }
    int32 GetSwimCount() const { return m_swimCount; }
    const tbVector3& GetHome() const { return m_home; }

private:
    void UpdateOrbs();
    void FireOrb(int32 index);
    void ChooseFromHover();
    void StartSwim();
    void SetVelocityXY(f32 x, f32 y);
    void SetVerticalVelocity(f32 y);

    tbVector3 m_home;
    f32 m_baseX = 0.0f, m_baseY = 0.0f;
    f32 m_orbTimer = kFirstOrbDelay;
    uint8 m_orbCount = 0;
    f32 m_swimTarget = 0.0f;
    uint8 m_swimCount = 0;
    tbActorRef m_orbs[kOrbCount];
};
