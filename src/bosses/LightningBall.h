#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

/// A lightning ball flying from a start toward a target. Its flight is not built: the ball
/// keeps where it was thrown from and where to, counts its creation, and leaves after its first
/// update; the first one says so in the log. Type key 320.
class LightningBall final : public tbActor {
public:
    static constexpr int32 kTypeKey = 320;

    LightningBall(tbEnv* env, const tbVector3& start, const tbVector3& target);

    void Update(float dt) override;

    const tbVector3& GetStart() const { return m_start; }
    const tbVector3& GetTarget() const { return m_target; }
    /// Balls made since the program started.
    static int32 GetCreatedCount() { return s_created; }

private:
    tbVector3 m_start;
    tbVector3 m_target;
    static int32 s_created;
};
