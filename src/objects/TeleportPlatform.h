#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"

class tbAnimComponent;
class tbEnv;
class tbTexture;

/// The short-lived pad a hero or fighter stands on as he teleports in or waits to drop back into
/// a match: an animation in the art its owner gives. A respawn pad stays under its owner's feet
/// and goes with him; otherwise the owner closes it when he no longer stands on it. In this least
/// form the pad's intro and outro, its lightning flash and its closing when the owner walks off
/// are not built.
class TeleportPlatform : public tbActor {
public:
    /// `scale` flips the art with its signs; `bundle` and `sequence` name the art (no bundle:
    /// nothing drawn).
    TeleportPlatform(tbEnv* env, const tbVector3& position, const tbVector3& scale, tbActor* owner,
                     const char* bundle, const char* sequence);

    void Update(float dt) override;
    /// Keeps the pad this far below its owner's middle, following him, and removes it when he is
    /// gone.
    void FollowOwner(f32 belowOwner);
    void SetPalette(const tbTexture* palette);
    void Close() { Destroy(); }
    tbActor* GetOwner() const { return m_owner.Get(); }
    tbAnimComponent* GetAnim() const { return m_anim; }

private:
    void PlaceUnderOwner();
    tbActorRef m_owner;
    tbAnimComponent* m_anim = nullptr;
    f32 m_belowOwner = 0.0f;
    bool m_followOwner = false;
};
