#include "framework/ScreenWrapArea.h"

#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "framework/gkEnvCombatCore.h"
#include "math/tbShapeOrientedBox.h"
#include "scene/tbActor.h"

tbList ScreenWrapArea::s_wrapAreas;
bool ScreenWrapArea::s_wrapEnabled = true;

namespace {

constexpr uint32 kActorPausedFlagBit = 3;
constexpr uint32 kMaxCoresPerActor = 128;

}  // namespace

ScreenWrapArea::ScreenWrapArea(const tbShape& box, int32 side) : m_box(box), m_side(side), m_listNode(this) {}

ScreenWrapArea::~ScreenWrapArea() {
    m_listNode.Unlink();
    // The partner must not reach this area once it is gone.
    if (m_partner && m_partner->m_partner == this) m_partner->m_partner = nullptr;
}

void ScreenWrapArea::SetPartner(ScreenWrapArea* partner) {
    if (!partner || partner == this) return;
    m_partner = partner;
    if (!m_paired && !partner->m_paired) {
        s_wrapAreas.PushBack(&m_listNode);
        m_registered = true;
    }
    m_paired = true;

    const tbVector3 ownMin = m_box.GetMin(), ownMax = m_box.GetMax();
    const tbVector3 otherMin = partner->m_box.GetMin(), otherMax = partner->m_box.GetMax();
    m_offset = partner->m_box.GetCenterRef() - m_box.GetCenterRef();
    switch (m_side) {
        case kSide_Left: m_offset.x = otherMin.x - ownMax.x; break;
        case kSide_Right: m_offset.x = otherMax.x - ownMin.x; break;
        case kSide_Top: m_offset.y = otherMax.y - ownMin.y; break;
        case kSide_Bottom: m_offset.y = otherMin.y - ownMax.y; break;
        default: break;
    }
    m_offset.z = 1.0f;
}

bool ScreenWrapArea::AnyActive() {
    static bool s_told = false;
    // Asked on every combat query: the flag is looked at first so that a told note costs no lock.
    if (s_wrapAreas.IsEmpty() && !s_told) {
        tbLogOnce(s_told, "ScreenWrapArea: levels place no wrap areas yet; nothing wraps\n");
    }
    return s_wrapEnabled && !s_wrapAreas.IsEmpty();
}

ScreenWrapArea* ScreenWrapArea::GetFirst() {
    if (!s_wrapEnabled) return nullptr;
    return s_wrapAreas.FrontItem<ScreenWrapArea>();
}

ScreenWrapArea* ScreenWrapArea::GetNext(const ScreenWrapArea* area) {
    if (!area || !area->m_listNode.IsLinked()) return nullptr;
    const tbListNode* next = area->m_listNode.GetNext();
    return next ? next->Get<ScreenWrapArea>() : nullptr;
}

bool ScreenWrapArea::Qualifies(const tbShape& bounds, const tbShapeOrientedBox* turned, bool forceEntering,
                               bool forcePaused) const {
    if (m_isWarp || !m_active) return false;
    if (!m_wrapsEntering && !forceEntering) return false;
    if (!forcePaused && !m_wrapsPaused) return false;
    return turned ? m_box.OverlapsOriented(*turned) : m_box.Overlaps(bounds);
}

bool ScreenWrapArea::Wrap(const tbShape& bounds, const tbShapeOrientedBox* turned, bool forceEntering, bool forcePaused,
                          int32 flags, tbVector3* out) {
    tbVector3 sum;
    bool matched = false;
    for (ScreenWrapArea* area = GetFirst(); area; area = GetNext(area)) {
        const ScreenWrapArea* candidate = nullptr;
        if (area->Qualifies(bounds, turned, forceEntering, forcePaused)) {
            candidate = area;
        } else if (area->m_partner && area->m_partner->Qualifies(bounds, turned, forceEntering, forcePaused)) {
            candidate = area->m_partner;
        }
        if (!candidate) continue;  // a zero candidate adds nothing, whether or not one matched before
        matched = true;
        if ((flags & kWrapFlag_WholeHeight) && candidate->m_offset.x != 0.0f) {
            const tbVector3 areaMin = candidate->m_box.GetMin(), areaMax = candidate->m_box.GetMax();
            const tbVector3 boxMin = bounds.GetMin(), boxMax = bounds.GetMax();
            if (areaMax.y < boxMax.y || areaMin.y > boxMin.y) {
                matched = false;
                continue;
            }
        }
        sum += candidate->m_offset;
    }
    if (sum.y != 0.0f) sum.x = 0.0f;
    if (out) *out = sum;
    return matched;
}

bool ScreenWrapArea::WrapBox(const tbShape& box, bool forceEntering, bool forcePaused, int32 flags, tbVector3* out) {
    return Wrap(box, nullptr, forceEntering, forcePaused, flags, out);
}

bool ScreenWrapArea::WrapOrientedBox(const tbShapeOrientedBox& box, bool forceEntering, bool forcePaused, int32 flags,
                                     tbVector3* out) {
    tbShape bounds;
    bounds.SetFromOrientedBox(box);
    return Wrap(bounds, &box, forceEntering, forcePaused, flags, out);
}

void SetEntityPausedRecursive(tbActor* actor, bool active) {
    if (!actor) return;
    if (active) {
        actor->ClearFlag(kActorPausedFlagBit);
    } else {
        actor->SetFlag(kActorPausedFlagBit);
    }
    tbComponent* found[kMaxCoresPerActor];
    const uint32 count = actor->FindComponents(kMaxCoresPerActor, found, gkEnvCombatCore::GetStaticTypeId());
    for (uint32 i = 0; i < count; ++i) static_cast<gkEnvCombatCore*>(found[i])->SetActive(active);
    actor->GetChildren().ForEach<tbActor>([active](tbActor* child) { SetEntityPausedRecursive(child, active); });
}
