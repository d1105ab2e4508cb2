#include "guests/PlayerRappelRope.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "data/tbFileReader.h"
#include "math/tbMathUtil.h"
#include "render/tbRenderObject.h"
#include "render/tbRenderPass.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr uint32 kRetractCurve = 1;
constexpr f32 kRetractTime = 0.75f;
constexpr uint32 kSlowRetractCurve = 40;
constexpr f32 kSlowRetractTime = 2.5f;
constexpr f32 kPlayerRappelRopeHealth = 1.0f;
constexpr uint32 kPlayerRappelRopeDefenseMask = 4;

}  // namespace

PlayerRappelRope::PlayerRappelRope(tbEnv* env, tbActor* owner, tbAnimComponent* ownerAnim, const char* nodeName)
    : tbActor(env, nullptr), m_combat(this), m_state(this), m_owner(owner), m_ownerAnim(ownerAnim),
      m_nodeName(nodeName) {
    m_combat.Init(env, nullptr, kPlayerRappelRopeHealth, kPlayerRappelRopeDefenseMask, 0);
    AddComponent(&m_combat, false);
    AddComponent(&m_state, false);
    const bool available = tbFileReader::IsAvailable(kBundle);
    if (!available) tbLog("PlayerRappelRope: no \"%s\"; the rope stays undrawn\n", kBundle);
    for (tbAnimComponent*& segment : m_segments) {
        segment = new tbAnimComponent(&passWorld);
        if (available) {
            segment->SetAnimResource(kBundle);
            if (segment->CanPlaySequence(kSequence)) segment->PlaySequence(kSequence, -1, 0.0f);
        }
        segment->SetVisible(false);
    }
    m_top = GetAnchor();
    m_state.SetState(kState_Hang, true);
}

PlayerRappelRope::~PlayerRappelRope() {
    RemoveComponent(&m_combat);
    RemoveComponent(&m_state);
    for (tbAnimComponent*& segment : m_segments) {
        delete segment;
        segment = nullptr;
    }
}

void PlayerRappelRope::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Hang: m_combat.GetAttackData().SetFlags(0); break;
        case kState_Retract: m_retractTween.Start(kRetractCurve, kRetractTime); break;
        case kState_RetractSlow: m_retractTween.Start(kSlowRetractCurve, kSlowRetractTime); break;
        case kState_Hidden:
            m_combat.GetAttackData().SetFlags(0);
            for (tbAnimComponent* segment : m_segments) segment->SetVisible(false);
            break;
        default: break;
    }
}

void PlayerRappelRope::Reset() {
    m_state.SetState(kState_Hang, true);
    m_retract = 0.0f;
}

tbVector3 PlayerRappelRope::GetAnchor() const {
    if (m_anchor.x != 0.0f || m_anchor.y != 0.0f || m_anchor.z != 0.0f) return m_anchor;
    tbVector3 hands = m_owner ? m_owner->GetPosition() : GetPosition();
    if (m_ownerAnim) {
        hands = hands + m_ownerAnim->GetOffset();
        if (m_nodeName && m_ownerAnim->HasNode(m_nodeName)) hands = hands + m_ownerAnim->GetNodePosition(m_nodeName);
    }
    return hands;
}

tbVector3 PlayerRappelRope::GetTopTarget() const {
    const tbVector3 anchor = GetAnchor();
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    f32 y = anchor.y;
    if (camera) {
        tbShape view;
        camera->GetViewBounds(view);
        y = camera->GetPosition().y + kTopViewFactor * 2.0f * view.GetHalfExtentsRef().y;
    }
    return tbVector3(anchor.x, y, GetPosition().z);
}

int32 PlayerRappelRope::FrameForAngle(f32 angle) {
    const f32 a = std::fabs(angle);
    if (a >= kPi / 4.0f) return 5;
    if (a >= kPi / 5.0f) return 4;
    if (a >= 3.0f * kPi / 20.0f) return 3;
    if (a >= kPi / 10.0f) return 2;
    if (a > kPi / 20.0f) return 1;
    return 0;
}

void PlayerRappelRope::SetSegmentsFlag(uint8 value) {
    // The guest rappel heroes mark the rope they hold; the rope only keeps the mark.
    m_segmentsFlag = value;
}

tbVector3 PlayerRappelRope::GetPointBelowTop(f32 distance) const {
    const tbVector3 anchor = GetAnchor();
    const tbVector3 d = anchor - m_top;
    const f32 length = std::sqrt(d.x * d.x + d.y * d.y);
    if (length <= 0.0f) return m_top;
    const f32 along = distance < 0.0f ? 0.0f : (distance > length ? length : distance);
    return tbVector3(m_top.x + d.x / length * along, m_top.y + d.y / length * along, m_top.z);
}

tbVector3 PlayerRappelRope::GetPointToward(const tbVector3& point) const {
    const tbVector3 anchor = GetAnchor();
    const tbVector3 d = anchor - m_top;
    const f32 lengthSq = d.x * d.x + d.y * d.y;
    if (lengthSq <= 0.0f) return m_top;
    f32 t = ((point.x - m_top.x) * d.x + (point.y - m_top.y) * d.y) / lengthSq;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return tbVector3(m_top.x + d.x * t, m_top.y + d.y * t, m_top.z);
}

void PlayerRappelRope::Update(float dt) {
    const int32 state = m_state.GetState();
    if (state == kState_Retract || state == kState_RetractSlow) {
        m_retractTween.Update(dt);
        m_retract = m_retractTween.m_value;
    }
    tbActor::Update(dt);
    Layout(dt);
}

void PlayerRappelRope::Layout(f32 dt) {
    // The top swings toward the anchor's x, never past it.
    const tbVector3 target = GetTopTarget();
    if (!m_placed) {
        m_top = target;
        m_placed = 1;
    }
    m_top.y = target.y;
    m_top.z = target.z;
    const f32 gap = target.x - m_top.x;
    if (std::fabs(gap) <= kSnapDistance) {
        m_swingSpeed = 0.0f;
        m_top.x = target.x;
    } else {
        const bool right = gap > 0.0f;
        m_swingSpeed += (right ? kSwingAccel : -kSwingAccel) * dt;
        if (right) {
            m_swingSpeed = m_swingSpeed < 0.0f ? 0.0f : (m_swingSpeed > kSwingMax ? kSwingMax : m_swingSpeed);
        } else {
            m_swingSpeed = m_swingSpeed > 0.0f ? 0.0f : (m_swingSpeed < -kSwingMax ? -kSwingMax : m_swingSpeed);
        }
        const f32 step = m_swingSpeed * dt;
        m_top.x = std::fabs(step) >= std::fabs(gap) ? target.x : m_top.x + step;
    }
    // The lower end slides up the rope as it retracts.
    const tbVector3 top = m_top, anchor = GetAnchor();
    const tbVector3 lower = anchor + (top - anchor) * m_retract;
    const tbVector3 d = top - lower;
    const f32 length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    tbVector3 u = d;
    if (length > 0.0f) u = d * (1.0f / length);
    const int32 frame = FrameForAngle(std::atan2(d.x, d.y));
    // The segments are drawn mirrored (x scale -1) unless the rope leans left of its lower end.
    const bool mirrored = d.x >= 0.0f;
    SetPosition(tbVector3(top.x, top.y, kRopeDepth));
    // Segment 0 sits at the hands and stays hidden: the count below wraps for it.
    const bool hidden = m_state.GetState() == kState_Hidden;
    for (int32 i = 0; i < kSegmentCount; ++i) {
        tbAnimComponent* segment = m_segments[i];
        segment->SetPosition(tbVector3(lower.x + u.x * kSegmentLength * f32(i), lower.y + u.y * kSegmentLength * f32(i),
                                       m_segmentDepth));
        segment->SetFrame(frame);
        uint32& flags = segment->GetRenderObject().m_flags;
        flags = mirrored ? (flags | tbRenderObject::kFlag_Mirrored) : (flags & ~uint32(tbRenderObject::kFlag_Mirrored));
        const uint32 before = uint32(i) - 1u;
        segment->SetVisible(!hidden && f32(before) * kSegmentLength < length);
        segment->Update(dt);
    }
}
