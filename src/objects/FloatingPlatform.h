#pragma once

#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "objects/WaterSurfaceFloat.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class CombatCore;
class WaterListener;
class tbAnimComponent;
class tbPhysicsCharacterBox2D;
class tbSoundComponent;

/// A raft on the water: it rises when pushed under, holds itself at the surface, can drift
/// back and forth on a sine, and drops like a stone where no water holds it. Heroes ride it.
/// Entity type 265.
class FloatingPlatform : public tbActor, public tbStateListener, public CombatListener {
public:
    static constexpr int32 kTypeKey = 265;
    static constexpr const char* kBundle = "objects/floatingWaterPlatform.anb";
    static constexpr f32 kWaterline = 0.8f;
    static constexpr f32 kDefaultPatrolTime = 8.0f;
    static constexpr f32 kTilesToUnits = 1.6f;

    FloatingPlatform(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~FloatingPlatform() override;

    // tbStateListener: the float logic runs every frame in state 0.
    void UpdateState() override;

    // CombatListener: the raft is never hit.
    uint32 GetHitFlags(const AttackData& attack) override;
    void PrepareHit(AttackData& attack) override;

    tbPhysicsCharacterBox2D* GetBody() const { return m_pPhysics; }
    tbAnimComponent* GetAnim() const { return m_pAnim; }
    CombatCore& GetCombat() const { return *m_combat; }
    WaterListener* GetWater() const { return m_pWater; }
    f32 GetAnchorX() const { return m_anchorX; }
    f32 GetDriftWidth() const { return m_driftWidth; }
    f32 GetDriftPeriod() const { return m_driftPeriod; }
    f32 GetDriftPhase() const { return m_driftPhase; }
    WaterSurfaceFloat::Result GetLastResult() const { return m_lastResult; }

private:
    f32 m_anchorX = 0.0f;
    tbAnimComponent* m_pAnim = nullptr;
    tbPhysicsCharacterBox2D* m_pPhysics = nullptr;
    tbStateComponent m_state;
    CombatCore* m_combat = nullptr;
    tbSoundComponent* m_sound = nullptr;
    f32 m_driftPhase = 0.0f;
    f32 m_driftWidth = 0.0f;
    f32 m_driftPeriod = kDefaultPatrolTime;
    WaterListener* m_pWater = nullptr;
    WaterSurfaceFloat m_float;
    WaterSurfaceFloat::Result m_lastResult = WaterSurfaceFloat::kResult_Dry;
};
