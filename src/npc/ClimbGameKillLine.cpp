#include "npc/ClimbGameKillLine.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "data/tbFileReader.h"
#include "effects/DebrisEffect.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "render/tbRenderPass.h"
#include "scene/tbTransformComponent.h"

namespace {

constexpr f32 kKillLineBoltDepth = -4.4f;
constexpr f32 kKillLineBoltSpeed = 0.5f;
/// A line thrown to the left measures its reach from a point this far behind its base.
constexpr f32 kKillLineLeftReachBias = 4.8f;
const tbVector3 kKillLineSparkBase(1.6f, 2.0f, -5.0f);
constexpr f32 kKillLineSparkStep = 2.4f;
constexpr f32 kKillLineSparkShift = 6.4f;
constexpr int32 kKillLineFewestSparks = 9;
constexpr uint32 kKillLineSparkSpread = 4;
constexpr f32 kKillLineSparkFrames = 20.0f;
constexpr uint32 kKillLineSparkFrameSpread = 5;

}  // namespace

ClimbGameKillLine::ClimbGameKillLine(tbEnv* env, const tbTransformComponent* owner, const tbVector3& baseOffset,
                                     const tbVector3& direction)
    : tbActor(env, nullptr), m_state(this), m_core(this), m_owner(owner), m_baseOffset(baseOffset),
      m_direction(direction) {
    const bool haveBundle = tbFileReader::IsAvailable(kBundle);
    for (int32 i = 0; i < kBoltCount; ++i) {
        auto* bolt = new tbAnimComponent(&passWorld);
        if (haveBundle) {
            bolt->SetAnimResource(kBundle);
            bolt->PlaySequence("lightningBolt", -1, kKillLineBoltSpeed);
        }
        bolt->SetFollowTarget(&GetTransform(), tbTransformFollowerComponent::kFollow_Position);
        bolt->SetVisible(false);
        AddComponent(bolt, true);
        m_bolts[i] = bolt;
    }
    AddComponent(&m_state, false);
    m_core.SetOwnerEntity(this);
    AddComponent(&m_core, false);
    AddComponent(&m_sound, false);
    SetCullMode(kCull_OnAreaChange);
    LayBolts();
    UpdateLayout();
    m_state.SetState(kState_Strike);
}

ClimbGameKillLine::~ClimbGameKillLine() {
    RemoveComponent(&m_sound);
    RemoveComponent(&m_core);
    RemoveComponent(&m_state);
}

bool ClimbGameKillLine::OwnerFacesLeft() const { return m_owner && m_owner->GetScale().x < 0.0f; }

void ClimbGameKillLine::LayBolts() {
    const bool ownerLeft = OwnerFacesLeft();
    for (int32 i = 0; i < kBoltCount; ++i) {
        const f32 along = kBoltStep + kBoltStep * f32(i);
        tbVector3 at;
        f32 angle = 0.0f;
        if (m_direction.y > 0.0f) {
            at = tbVector3(0.0f, -along, kKillLineBoltDepth);
            angle = ownerLeft ? -kHalfPi : kHalfPi;
        } else if (m_direction.y < 0.0f) {
            at = tbVector3(0.0f, along, kKillLineBoltDepth);
            angle = ownerLeft ? kHalfPi : -kHalfPi;
        } else {
            // The bolts trail behind the line's head, back toward the owner.
            const f32 x = kBoltStep * f32(i) - 0.8f;
            at = tbVector3(ownerLeft ? x : -x, 0.0f, kKillLineBoltDepth);
        }
        m_bolts[i]->SetOffset(at);
        m_bolts[i]->SetAngle(angle);
    }
    m_laidFacing = ownerLeft ? -1.0f : 1.0f;
}

void ClimbGameKillLine::UpdateLayout() {
    const tbVector3 owner = m_owner ? m_owner->GetPosition() : tbVector3();
    const tbVector3 at = owner + m_baseOffset + m_travelled;
    SetPosition(at);
    f32 reach = 0.0f;
    if (m_direction.x == 0.0f) {
        reach = at.y - (owner.y + m_baseOffset.y);
    } else {
        reach = at.x - (owner.x + m_baseOffset.x);
        if (m_direction.x < 0.0f) reach -= kKillLineLeftReachBias;
    }
    m_reach = std::fabs(reach);
    const int32 shown = int32(std::lround(m_reach / kBoltStep));
    const bool active = m_state.GetState() != kState_Idle;
    for (int32 i = 0; i < kBoltCount; ++i) m_bolts[i]->SetVisible(active && i <= shown);

    const bool ownerLeft = OwnerFacesLeft();
    if ((m_direction.x < 0.0f && !ownerLeft) || (m_direction.x > 0.0f && ownerLeft)) {
        m_baseOffset.x = -m_baseOffset.x;
        m_direction.x = -m_direction.x;
        m_travelled.x = -m_travelled.x;
    }
    if (m_laidFacing != (ownerLeft ? -1.0f : 1.0f)) LayBolts();
}

int32 ClimbGameKillLine::CountBoltsVisible() const {
    int32 shown = 0;
    for (const tbAnimComponent* bolt : m_bolts) shown += bolt->IsVisible() ? 1 : 0;
    return shown;
}

void ClimbGameKillLine::OnEnterState() {
    if (m_state.GetState() == kState_Idle) {
        for (tbAnimComponent* bolt : m_bolts) bolt->SetVisible(false);
    }
}

void ClimbGameKillLine::UpdateState() {
    UpdateLayout();
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kState_Strike:
            if (t <= kTravelTime) {
                m_travelled += m_direction * (kSpeed * dt);
                break;
            }
            m_sparkTimer -= dt;
            if (m_sparkTimer <= 0.0f) {
                ThrowSparks();
                m_sparkTimer = (kKillLineSparkFrames + f32(tbRandom::Next() % kKillLineSparkFrameSpread)) / 60.0f;
            }
            break;
        case kState_Retract:
            if (t <= kTravelTime) {
                m_travelled -= m_direction * (kSpeed * dt);
            } else {
                m_state.SetState(kState_Idle);
            }
            break;
        default: break;
    }
}

void ClimbGameKillLine::ThrowSparks() {
    const int32 count = int32(tbRandom::Next() % kKillLineSparkSpread) + kKillLineFewestSparks;
    const f32 shift = (tbRandom::Next() & 1u) ? kKillLineSparkShift : 0.0f;
    const tbVector3 owner = m_owner ? m_owner->GetPosition() : GetPosition();
    for (int32 i = 0; i < count; ++i) {
        const tbVector3 at = owner + kKillLineSparkBase + tbVector3(shift + kKillLineSparkStep * f32(i), 0.0f, 0.0f);
        DebrisEffect::SpawnWarningSpark(GetEnv(), at);
    }
}
