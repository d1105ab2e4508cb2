#pragma once

#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class CombatCore;
class ProximityDisplacerListener;
class tbAnimComponent;

/// One spectator of a card house's stampede: it runs across the room at its own speed, knocks
/// fighters in its way, and the leader throws cards behind it as it goes.
class CardHouseCrowdMember : public tbActor, public CombatListener, public tbStateListener {
public:
    static constexpr int32 kTypeCount = 19;
    /// A spectator's bundle, and its palette (-1 for the bundle's own).
    struct CrowdType {
        const char* anim;
        int32 palette;
    };
    static const CrowdType& GetType(int32 type);

    /// `facing` below 0 turns it left.
    CardHouseCrowdMember(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const f32* facing,
                         int32 crowdType);
    ~CardHouseCrowdMember() override;

    void SetLeader(bool leader) { m_isLeader = leader; }

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    int32 GetCrowdType() const { return m_crowdType; }
    bool IsLeader() const { return m_isLeader; }
    f32 GetRunSpeed() const { return m_runSpeed; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    CombatCore* GetCombat() const { return m_combat; }
    ProximityDisplacerListener* GetDisplacer() const { return m_displacer; }

private:
    tbStateComponent m_state;
    tbAnimComponent* m_anim = nullptr;
    CombatCore* m_combat = nullptr;
    ProximityDisplacerListener* m_displacer = nullptr;
    int32 m_crowdType = 0;
    bool m_isLeader = false;
    f32 m_runSpeed = 0.0f;
    f32 m_cardTimer = 0.0f;
};
