#pragma once

#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"

class tbAnimComponent;
class tbPhysicsComponentBox2D;
class tbSpawnPoint;

/// A space block of the card sorceress's arena (entity type 413): a static, solid square of
/// 1.6 that shows nothing itself and takes part in no combat. The king hero leaves a sparkle
/// trail (`GigaCardiaBlockTrail`) while he stands on one.
class GigaCardiaBlock final : public tbActor, public CombatListener, public tbStateListener {
public:
    static constexpr int32 kEntityType = 413;
    static constexpr const char* kBundle = "effects/space.anb";
    static constexpr f32 kHalf = 0.8f;

    GigaCardiaBlock(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~GigaCardiaBlock() override;

    // CombatListener: never hit, and a blow that reaches it does nothing.
    uint32 GetHitFlags(const AttackData& /*attack*/) override { return 0; }
    void PrepareHit(AttackData& attack) override;

    // tbStateListener: the block never changes state.
    void OnEnterState() override {}
    void UpdateState() override {}

    tbPhysicsComponentBox2D* GetBody() const { return m_pBody; }
    tbAnimComponent* GetAnim() const { return m_pAnim; }
    CombatCore& GetCombat() { return m_combat; }

private:
    tbAnimComponent* m_pAnim = nullptr;
    tbPhysicsComponentBox2D* m_pBody = nullptr;
    tbStateComponent m_state;
    /// Made with the block as its listener, never initialised or added.
    CombatCore m_combat;
    tbSoundComponent m_sound;
};
