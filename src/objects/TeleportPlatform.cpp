#include "objects/TeleportPlatform.h"

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "effects/AnimEffect.h"
#include "render/tbRenderPass.h"
#include "world/tbEnv.h"

namespace {

constexpr const char* kPadIntro = "teleportalIntro";
constexpr const char* kPadIdle = "teleportalIdle";
constexpr const char* kPadOutro = "teleportalOutro";
/// An owner this close to where the pad was made still stands on it.
constexpr f32 kPadMoveTolerance = 0.01f;

}  // namespace

TeleportPlatform::TeleportPlatform(tbEnv* env, const tbVector3& position, const tbVector3& scale, tbActor* owner,
                                   const char* bundle, const char* sequence)
    : tbActor(env, nullptr) {
    SetPosition(position);
    SetCullMode(kCull_Never);
    m_owner.Set(owner);
    if (owner) m_ownerStart = owner->GetPosition();
    m_anim = new (std::nothrow) tbAnimComponent(&passWorld);
    if (!m_anim) return;
    const bool loaded = bundle && AnimEffect::LoadBundle(m_anim, bundle);
    if (loaded && HasPortalArt()) {
        m_anim->PlaySequence(kPadIntro, 1, 1.0f, true);
        m_anim->SetOffset(tbVector3(0.0f, 0.0f, kArtDepth));
    } else if (loaded && sequence) {
        m_anim->PlaySequence(sequence, -1, 1.0f, true);
    }
    m_anim->SetFollowTarget(&GetTransform(), tbTransformFollowerComponent::kFollow_Position);
    m_anim->SetScale(scale);
    AddComponent(m_anim, true);
}

bool TeleportPlatform::HasPortalArt() const {
    return m_anim && m_anim->HasSequence(kPadIntro) && m_anim->HasSequence(kPadIdle) && m_anim->HasSequence(kPadOutro);
}

void TeleportPlatform::Close() {
    if (!HasPortalArt()) {
        Destroy();
        return;
    }
    m_closeRequested = true;
}

void TeleportPlatform::StartClosing() {
    if (m_closing) return;
    m_closing = true;
    if (m_reanchor && m_anim) {
        // The pad stays where it is seen, whatever its art was drawn away from it.
        const tbVector3 offset = m_anim->GetOffset();
        SetPosition(GetPosition() + tbVector3(offset.x, offset.y, 0.0f));
        m_anim->SetOffset(tbVector3(0.0f, 0.0f, kArtDepth));
        m_reanchor = false;
    }
    if (m_anim) m_anim->PlaySequence(kPadOutro, 1, 1.0f, true);
}

void TeleportPlatform::FollowOwner(f32 belowOwner) {
    m_followOwner = true;
    m_closeWithOwner = true;
    m_belowOwner = belowOwner;
    PlaceUnderOwner();
}

void TeleportPlatform::PlaceUnderOwner() {
    if (const tbActor* owner = m_owner.Get()) SetPosition(owner->GetPosition() - tbVector3(0.0f, m_belowOwner, 0.0f));
}

void TeleportPlatform::SetPalette(const tbTexture* palette) {
    if (m_anim) m_anim->GetRenderObject().m_palette = palette;
}

void TeleportPlatform::Update(float dt) {
    const tbActor* owner = m_owner.Get();
    if (!HasPortalArt()) {
        // Nothing to play out: the pad goes with its owner.
        if (m_followOwner && !owner) {
            SetFlag(kFlag_DestroyPending);
            return;
        }
        if (m_followOwner) PlaceUnderOwner();
        tbActor::Update(dt);
        return;
    }
    if (m_followOwner && owner) PlaceUnderOwner();
    if (!m_closing) {
        if (m_anim->IsPlaying(kPadIntro) && m_anim->GetLoopsRemaining() == 0)
            m_anim->PlaySequence(kPadIdle, -1, 1.0f, true);
        if (m_closeRequested && m_anim->IsPlaying(kPadIdle)) {
            m_closeRequested = false;
            StartClosing();
        }
        const bool gone = m_closeWithOwner && !owner;
        const tbVector3 moved = owner ? owner->GetPosition() - m_ownerStart : tbVector3();
        const bool walkedOff = !m_followOwner && owner &&
                               (std::fabs(moved.x) > kPadMoveTolerance || std::fabs(moved.y) > kPadMoveTolerance);
        if (gone || walkedOff) StartClosing();
    } else if (m_anim->GetLoopsRemaining() == 0) {
        Destroy();
        return;
    }
    tbActor::Update(dt);
}
