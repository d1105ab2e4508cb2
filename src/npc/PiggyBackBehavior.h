#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "npc/NPCBehavior.h"
#include "physics/tbCollisionListener.h"

class Player;
class tbPhysicsCharacterBox2D;

/// "piggyBack": the NPC's back is a platform body that follows the sprite's "world_collision"
/// box. Players standing on it make him ridden: he changes to "standOn" and slows; a few frames
/// after the last rider leaves he walks and idles as before.
class PiggyBackBehavior : public NPCBehavior, public tbCollisionListener {
public:
    static constexpr uint32 kBodyCategory = 2;
    static constexpr uint64 kBattleFlags = 512;
    static constexpr int32 kPlayerTypeKey = 1, kCarriedTypeKey = 52;
    static constexpr int32 kGrabState = 83, kGrabbedState = 88;
    static constexpr int32 kMaxRiders = 8;
    static constexpr f32 kRiddenDepth = 0.8f, kFreeDepth = 1.79f;
    static constexpr f32 kRiddenWalkSpeed = 0.5f;

    explicit PiggyBackBehavior(const Context& context);
    ~PiggyBackBehavior() override;

    void Update(float dt) override;
    void OnCollision(const tbCollisionContact& contact) override;

    bool IsRidden() const { return m_ridden != 0; }
    int32 GetRestoreFrames() const { return m_restoreFrames; }
    int32 GetHoldFrames() const { return m_holdFrames; }
    tbPhysicsCharacterBox2D* GetPlatformBody() const { return m_platformBody; }
    const tbVector3& GetLastTarget() const { return m_lastTarget; }

    /// A player holding or held by another (states 83 and 88) is no rider.
    static bool IsPlayerInGrabState(const Player& player);
    /// The fighter with id 7 clinging on (its state 105).
    static bool IsFighterLatched(const Player& player);

private:
    void MoveBody(f32 dt);
    void SetDepth(f32 z);
    tbVector3 Target() const;

    int32 m_restoreFrames = 0;
    tbVector3 m_nodeOffset;
    tbVector3 m_lastTarget;
    tbPhysicsCharacterBox2D* m_platformBody = nullptr;
    uint8 m_ridden = 0;
    uint8 m_battle = 0;
    uint8 m_touched = 0;
    int32 m_holdFrames = 0;
    Player* m_riders[kMaxRiders] = {};
};
