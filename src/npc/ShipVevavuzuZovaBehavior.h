#pragma once

#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "anim/tbTween.h"
#include "math/tbVector3.h"
#include "npc/ShipCrewBehavior.h"

class CombatCore;
class tbPhysicsCharacterBox2D;

/// The vevavuzu king aboard the airship ("shipVevavuzuZova"). Stuffed up, he first hangs from the
/// ship's chain on a flying skiff that the winch pulls up, then stands on deck sniffing until the
/// king hero drills the blockage out of him, which his own combat core accepts; relieved, he stays.
class ShipVevavuzuZovaBehavior : public ShipCrewBehavior, public CombatListener {
    TB_COMPONENT_TYPE(ShipVevavuzuZovaBehavior)

public:
    enum State : int32 {
        kState_OnSkiff = 0,
        kState_OnDeck = 1,
        kState_Hanging = 2,
        kState_Drilled = 3,
        kState_Relieved = 4,
    };
    static constexpr int32 kTypeKey_OnDeck = 371;
    static constexpr int32 kTypeKey_OnSkiff = 376;
    /// The ship's chain the skiff hangs from, and the chain's state that lowers it.
    static constexpr int32 kTypeKey_Chain = 369;
    static constexpr int32 kChainState_Lowered = 8;
    /// Set once the drilling has relieved him (saved at 7 s into it).
    static constexpr uint32 kDialogue_Relieved = 1u << 10;
    /// The king hero's attack kinds that drill, and his drilling states.
    static constexpr int32 kAttack_Drill = 34;
    static constexpr int32 kAttack_DrillUp = 35;
    static constexpr int32 kHeroState_Drill = 102;
    static constexpr int32 kHeroState_DrillHold = 103;
    static constexpr int32 kHeroState_DrillStart = 104;
    /// The attack bit that marks a drill's follow-through rather than its first strike.
    static constexpr uint32 kAttackFlag_FollowThrough = 1u;
    /// Player state of a player held by the deck scene.
    static constexpr int32 kPlayerState_Held = 147;
    static constexpr f32 kRelievedSaveSeconds = 7.0f;

    explicit ShipVevavuzuZovaBehavior(const Context& context);
    ~ShipVevavuzuZovaBehavior() override;

    void Update(float dt) override;
    void OnEnterState() override;
    void UpdateState() override;

    uint32 GetHitFlags(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;

    bool IsOnSkiff() const;
    CombatCore* GetCombat() const { return m_combat; }
    /// The skiff's body while he hangs on it (null without a "world_collision" shape).
    tbPhysicsCharacterBox2D* GetSkiffBody() const { return m_skiffBody; }
    /// The last colour the drilling lit the controllers with.
    uint32 GetDrillLight() const { return m_drillLight; }
    f32 GetSniffTimer() const { return m_sniffTimer; }

private:
    void MakeCombat();
    void MakeSkiffBody();
    /// The king hero behind an attack, or null for any other attacker.
    static const class gkEnvPlayer* KingHeroOf(const AttackData& attack);
    void UpdateLongRangeTalk();
    void UpdateDrilling();

    tbTween m_tween;
    tbVector3 m_to;
    tbVector3 m_from;
    f32 m_sniffTimer = 8.0f;
    CombatCore* m_combat = nullptr;
    tbPhysicsCharacterBox2D* m_skiffBody = nullptr;
    uint32 m_drillLight = 0;
};
