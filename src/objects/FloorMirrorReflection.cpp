#include "objects/FloorMirrorReflection.h"

#include <algorithm>

#include "anim/tbAnimComponent.h"
#include "anim/tbAnimFrameSet.h"
#include "objects/FloatingCrown.h"
#include "framework/BodySwap.h"
#include "framework/PaletteManager.h"
#include "objects/FloorMirror.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "render/tbTexture.h"
#include "scene/tbActor.h"
#include "world/tbEnv.h"

namespace {

const tbTexture* FloorMirrorReflectionPalette(int32 index) {
    return PaletteManager::Exists() ? PaletteManager::GetInstance()->GetPalette(index, true) : nullptr;
}

void FreePalette(tbTexture* palette) {
    if (!palette) return;
    if (tbRenderDevice::Exists()) {
        tbRenderDevice::GetInstance()->QueueFree(palette);
    } else {
        delete palette;
    }
}

tbAnimComponent* MakeMirrorAnim() {
    auto* anim = new tbAnimComponent(&passWorld);
    anim->SetVisible(false);
    return anim;
}

}  // namespace

tbVector3 FloorMirrorReflection::MirrorPosition(const tbVector3& source, f32 mirrorX, bool hasBackDepth,
                                                f32 backDepth) {
    const f32 d = (source.x - mirrorX) * kStretch;
    f32 z = std::max(source.z + kDepthPush, kNearestDepth);
    // Without a back layer there is no far bound: only the near one holds.
    if (hasBackDepth) z = std::min(z, backDepth - kBackMargin);
    return tbVector3(source.x + d * -2.0f - kShift, source.y, z);
}

FloorMirrorReflection::FloorMirrorReflection(tbActor* owner, tbActor* mirror) : m_ownerActor(owner), m_mirror(mirror) {
    if (!owner) return;
    tbComponent* found[kMaxSlots] = {};
    const uint32 count = owner->FindComponents(kMaxSlots, found, tbAnimComponent::GetStaticTypeId());
    const bool player = owner->GetTypeKey() == kPlayerTypeKey;
    for (uint32 i = 0; i < count && i < uint32(kMaxSlots); ++i) {
        Slot& slot = m_slots[i];
        slot.source = static_cast<const tbAnimComponent*>(found[i]);
        slot.mirror = MakeMirrorAnim();
        const char* path = slot.source->GetPath();
        if (player && i == 0) {
            const char* own = BodySwap::GetVariantPath(kPlayerAnimRecord, 0);
            if (own) path = own;
        }
        if (path && path[0])
            slot.mirror->SetAnimResource(path,
                                         player && i == 0 ? FloorMirrorReflectionPalette(kPlayerPalette) : nullptr);
        if (player) {
            slot.forced = 1;
            slot.sequence = slot.source->GetSequenceNameHash();
            slot.frame = slot.source->GetFrame();
        }
    }
    // The king's crown is drawn by a component of its own, which the search above does not see;
    // the masked king (the crown's flag set) has no crown to reflect.
    auto* crown =
        player ? static_cast<FloatingCrown*>(owner->FindComponent(FloatingCrown::GetStaticTypeId())) : nullptr;
    if (crown && crown->GetKind() == FloatingCrown::kKind_Baron && crown->GetAnim() && count < uint32(kMaxSlots)) {
        Slot& slot = m_slots[count];
        slot.source = crown->GetAnim();
        slot.mirror = MakeMirrorAnim();
        slot.mirror->SetAnimResource(FloatingCrown::kBaronBundle, FloorMirrorReflectionPalette(kPlayerPalette));
        slot.forced = 1;
        slot.sequence = slot.source->GetSequenceNameHash();
        slot.frame = slot.source->GetFrame();
    }
}

FloorMirrorReflection* FloorMirrorReflection::AddIfMirrored(tbActor* owner, const tbAnimComponent* source,
                                                            const char* path, int32 palette) {
    tbEnv* env = owner ? owner->GetEnv() : nullptr;
    tbActor* mirror = nullptr;
    if (!env || env->FindActorsByType(1, &mirror, FloorMirror::kTypeKey) == 0 || !mirror) return nullptr;
    auto* reflection = new FloorMirrorReflection(owner, mirror);
    reflection->SetSlotAnim(source, path, palette);
    owner->AddComponent(reflection, true);
    return reflection;
}

FloorMirrorReflection::~FloorMirrorReflection() {
    for (Slot& slot : m_slots) {
        delete slot.mirror;
        slot.mirror = nullptr;
        FreePalette(slot.remapped);
        slot.remapped = nullptr;
    }
    m_mirror = nullptr;
}

int32 FloorMirrorReflection::GetSlotCount() const {
    int32 n = 0;
    for (const Slot& slot : m_slots) n += slot.mirror ? 1 : 0;
    return n;
}

void FloorMirrorReflection::SetSlotAnim(const tbAnimComponent* source, const char* path, int32 palette) {
    if (!path || !path[0]) return;
    const tbTexture* given = FloorMirrorReflectionPalette(palette);
    const tbTexture* global = FloorMirrorReflectionPalette(kGlobalPalette);
    for (Slot& slot : m_slots) {
        if (!slot.mirror || slot.source != source || slot.mirror->IsFrameSet(path)) continue;
        if (slot.remapped) {
            if (slot.mirror->GetRenderObject().m_palette == slot.remapped)
                slot.mirror->GetRenderObject().m_palette = nullptr;
            FreePalette(slot.remapped);
            slot.remapped = nullptr;
        }
        slot.changed = 1;
        const bool hadPalette = slot.mirror->GetRenderObject().m_palette != nullptr;
        slot.mirror->SetAnimResource(path);
        if (!hadPalette && global && given) {
            if (tbAnimFrameSet* frames = slot.mirror->GetFrameSet()) frames->BuildTextureOverride(global);
            slot.remapped = PaletteManager::BuildRemappedPalette(global, global, given);
            slot.mirror->GetRenderObject().m_palette = slot.remapped;
        } else if (given) {
            slot.mirror->GetRenderObject().m_palette = given;
        }
    }
}

void FloorMirrorReflection::Update(float dt) {
    if (!m_mirror && m_ownerActor && m_ownerActor->GetEnv()) {
        tbActor* found = nullptr;
        if (m_ownerActor->GetEnv()->FindActorsByType(1, &found, FloorMirror::kTypeKey) > 0) m_mirror = found;
    }
    if (!m_mirror || !m_ownerActor) return;
    const auto* mirror = static_cast<const FloorMirror*>(m_mirror);
    const bool inside = mirror->GetArea().ContainsPoint(m_ownerActor->GetPosition());
    for (Slot& slot : m_slots) UpdateSlot(slot, inside, dt);
}

void FloorMirrorReflection::UpdateSlot(Slot& slot, bool inside, f32 dt) {
    if (!slot.mirror || !slot.source) return;
    tbAnimComponent& anim = *slot.mirror;
    const tbAnimComponent& source = *slot.source;
    if (!slot.forced) {
        const tbAnimFrameSet* a = anim.GetFrameSet();
        const tbAnimFrameSet* b = source.GetFrameSet();
        if (!a || !b || a->GetNameHash() != b->GetNameHash()) return;
    }
    const bool visible = source.IsVisible();
    if (visible) {
        if (!slot.forced || slot.changed) {
            anim.SetSequenceByHash(source.GetSequenceNameHash());
            anim.SetFrame(source.GetFrame());
            slot.changed = 0;
        } else {
            anim.SetSequenceByHash(slot.sequence);
            anim.SetFrame(slot.frame);
        }
        anim.SetSpeed(0.0f);
        anim.SetEffectTime(source.GetEffectTime());
    }
    if (inside) {
        const auto* mirror = static_cast<const FloorMirror*>(m_mirror);
        anim.SetPosition(MirrorPosition(source.GetPosition(), mirror->GetArea().GetCenterRef().x,
                                        mirror->HasBackDepth(), mirror->GetBackDepth()));
        if (visible) anim.SetScale(tbVector3(-source.GetScale().x, 1.0f, 0.0f));
    }
    anim.SetVisible(inside && visible);
    anim.Update(dt);
    slot.sequence = source.GetSequenceNameHash();
    slot.frame = source.GetFrame();
}
