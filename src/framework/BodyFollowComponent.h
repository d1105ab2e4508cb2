#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"
#include "scene/tbComponent.h"

class tbActor;
class tbPhysicsComponentBox2D;

/// Keeps one body on another's line as both move: each update sets the follower's x (axis bit
/// 1), y (bit 2), or y from the leader's z (bit 4) to the leader's plus the offset they had when
/// the component was made. The leader's body belongs to `leader`, which is watched: once it is
/// gone the follower moves on its own.
class BodyFollowComponent : public tbComponent {
    TB_COMPONENT_TYPE(BodyFollowComponent)

public:
    static constexpr uint32 kAxis_X = 0x1, kAxis_Y = 0x2, kAxis_YFromZ = 0x4;

    BodyFollowComponent(tbPhysicsComponentBox2D* follower, tbPhysicsComponentBox2D* leaderBody, tbActor* leader,
                        uint32 axisMask);

    void Update(float dt) override;

    const tbVector3& GetOffset() const { return m_offset; }
    bool HasLeader() const { return m_leader.Get() != nullptr; }

private:
    tbPhysicsComponentBox2D* m_follower = nullptr;
    tbPhysicsComponentBox2D* m_leaderBody = nullptr;
    tbActorRef m_leader;
    uint32 m_axisMask = 0;
    tbVector3 m_offset;
};
