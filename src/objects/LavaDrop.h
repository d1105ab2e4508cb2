#pragma once

#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "physics/tbPhysicsCategories.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class CombatCore;
class tbAnimComponent;
class tbPhysicsCharacterBox2D;
class tbSoundComponent;

/// A drop of lava that forms on a ceiling, falls at a steady speed, splashes and goes, hurting
/// heroes on the way; a slash or a lantern flame bursts it. Touching a goo block it makes the
/// block hot. Entity types 65 and 264 (the second with another palette).
class LavaDrop : public tbActor, public CombatListener, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 65;
    static constexpr const char* kBundle = "objects/lavaDrip.anb";
    enum State : int32 { kState_Forming = 0, kState_Falling = 1, kState_Splash = 2, kState_Burst = 3 };
    static constexpr f32 kFallSpeed = -21.0f;
    static constexpr int32 kVariantPalette = 461;
    static constexpr uint32 kMask = kPhysMask_Solid;

    /// What a boss that fights among the drops asks of them: whether it fights now (its drops
    /// burn half as much) and to hear where each splashes. Bosses fill it; empty, no boss is.
    struct BossHook {
        bool (*isFighting)() = nullptr;
        void (*onSplash)(f32 x) = nullptr;
    };
    static BossHook& Boss();

    /// `variant` 1 is entity type 264's look. A drop of a level keeps its spawn point, so that the
    /// point hears when the drop is gone; drops made by code pass none.
    LavaDrop(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, int32 variant);
    ~LavaDrop() override;

    // CombatListener: only slashes and lantern flames burst it.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    CombatCore& GetCombat() const { return *m_combat; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_pBody; }
    tbAnimComponent* GetAnim() const { return m_pAnim; }
    bool IsVariant() const { return m_variant != 0; }

private:
    tbPhysicsCharacterBox2D* m_pBody = nullptr;
    tbAnimComponent* m_pAnim = nullptr;
    tbStateComponent m_state;
    CombatCore* m_combat = nullptr;
    tbSoundComponent* m_sound = nullptr;
    uint8 m_variant = 0;
};
