#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"

class tbAnimComponent;
class tbEnv;
class tbTexture;

/// The short-lived pad a hero or fighter stands on as he teleports in or waits to drop back into
/// a match, in the art its owner gives. It opens ("teleportalIntro"), shines ("teleportalIdle")
/// and closes ("teleportalOutro") when asked, when its owner moves off the place where it was
/// made, or (a respawn pad, which follows its owner) when its owner goes; it removes itself once
/// closed. Art without those sequences plays the owner's sequence and closes at once.
class TeleportPlatform : public tbActor {
public:
    /// `scale` flips the art with its signs; `bundle` and `sequence` name the art (no bundle:
    /// nothing drawn).
    TeleportPlatform(tbEnv* env, const tbVector3& position, const tbVector3& scale, tbActor* owner, const char* bundle,
                     const char* sequence);

    void Update(float dt) override;
    /// Keeps the pad this far below its owner's middle, following him, and removes it when he is
    /// gone.
    void FollowOwner(f32 belowOwner);
    void SetPalette(const tbTexture* palette);
    /// Plays the outro (at once without one) and then removes the pad.
    void Close();
    /// Where the pad's art is drawn from the pad, while it opens and shines.
    static constexpr f32 kArtDepth = -4.5f;
    bool IsClosing() const { return m_closing; }
    /// Set, the pad moves to where its art is shown when it starts closing.
    void SetReanchor(bool on) { m_reanchor = on; }
    tbActor* GetOwner() const { return m_owner.Get(); }
    tbAnimComponent* GetAnim() const { return m_anim; }

private:
    void PlaceUnderOwner();
    void StartClosing();
    bool HasPortalArt() const;
    bool m_closeRequested = false;
    /// A pad that follows its owner closes when he goes.
    bool m_closeWithOwner = false;
    bool m_closing = false;
    bool m_reanchor = false;
    tbActorRef m_owner;
    tbVector3 m_ownerStart;
    tbAnimComponent* m_anim = nullptr;
    f32 m_belowOwner = 0.0f;
    bool m_followOwner = false;
};
