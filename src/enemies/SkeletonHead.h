#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class tbAnimComponent;

/// A thrown head. Only the scholar's paper ball (kind 3) is made so far: a crumpled "paper"
/// sprite that flies off under gravity and is culled once off screen.
class SkeletonHead : public tbActor {
public:
    static constexpr int32 kKind_Paper = 3;
    static constexpr const char* kPaperBundle = "NPCs/zidev.anb";
    static constexpr f32 kPaperSpeedX = -15.0f;
    static constexpr f32 kGravity = -32.0f;

    SkeletonHead(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, int32 kind, bool faceLeft);

    void Update(float dt) override;

    /// The scholar's paper ball, added to the screen.
    static tbActor* ThrowPaper(tbEnv* env, const tbVector3& position, bool faceLeft);

    int32 GetKind() const { return m_kind; }
    const tbVector3& GetVelocity() const { return m_velocity; }

private:
    int32 m_kind;
    tbVector3 m_velocity;
    tbAnimComponent* m_anim = nullptr;
};
