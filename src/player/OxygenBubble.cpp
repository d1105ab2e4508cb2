#include "player/OxygenBubble.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "core/tbLogOnce.h"
#include "data/tbFileReader.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "render/tbRenderPass.h"
#include "scene/tbTransformFollowerComponent.h"
#include "world/tbEnv.h"

namespace {

constexpr tbVector3 kBubbleHalfSize(0.25f, 0.05f, 1.0f);
constexpr tbVector3 kBubbleSpriteOffset(0.0f, -0.2f, 0.75f);
constexpr uint32 kBubbleMask = 0x83C7;
constexpr uint32 kBubblePhases = 12;
constexpr f32 kBubbleBurstRise = 6.0f, kBubbleBreathRise = 4.5f;
constexpr f32 kBubbleBreathWobble = 1.75f;

bool HasCategory(const tbCollisionContact& contact, uint32 bits) {
    uint32 category = 0, mask = 0;
    contact.otherShape.GetCollisionFilter(category, mask);
    return (category & bits) != 0;
}

}  // namespace

uint32 OxygenBubble::s_spawnCount = 0;

OxygenBubble::OxygenBubble(tbEnv* env, const tbVector3& position, bool burst)
    : tbActor(env, nullptr), m_burst(burst ? 1 : 0) {
    ++s_spawnCount;
    SetPosition(position);
    SetAnim(kBundle, "Default");
    if (tbPhysicsWorldComponent* world =
            env ? static_cast<tbPhysicsWorldComponent*>(env->FindComponent(tbPhysicsWorldComponent::GetStaticTypeId()))
                : nullptr) {
        m_body =
            tbPhysicsUtils::CreateBoxBody(world, this, tbBoxBodyDef(position, kBubbleHalfSize).Filter(0, kBubbleMask));
        if (m_body) {
            // It hears what it touches and passes through: it pops on solids, it never rests on them.
            m_body->SetFlagBit(kFlagSensorReport);
            m_body->SetContactListener(this);
            AttachPhysicsComponent(m_body, true);
        }
    }
    if (m_burst) m_phase = uint8(tbRandom::Next() % kBubblePhases);
}

void OxygenBubble::SetAnim(const char* anbPath, const char* sequence) {
    if (!anbPath || !tbFileReader::IsAvailable(anbPath)) {
        static bool s_told = false;
        tbLogOnce(s_told, "OxygenBubble: no bundle \"%s\" in the data; bubbles rise undrawn\n", anbPath ? anbPath : "");
        return;
    }
    if (!m_anim) {
        m_anim = new tbAnimComponent(&passWorld);
        m_anim->SetFollowTarget(&GetTransform(), tbTransformFollowerComponent::kFollow_Position |
                                                     tbTransformFollowerComponent::kFollow_Scale);
        m_anim->SetOffset(kBubbleSpriteOffset);
        AddComponent(m_anim, true);
    }
    m_anim->SetAnimResource(anbPath);
    m_anim->PlaySequence(sequence, -1, 0.0f, true);
}

void OxygenBubble::SetDepth(f32 z) {
    if (!m_anim) return;
    tbVector3 offset = m_anim->GetOffset();
    offset.z = z;
    m_anim->SetOffset(offset);
}

void OxygenBubble::Update(float dt) {
    if (m_checkFrames > 0 && --m_checkFrames == 0 && m_popOutsideWater) SetFlag(kFlag_DestroyPending);
    const f32 x = m_burst ? std::sin((f32(m_phase) + m_life) * kPi) : std::sin(m_life * kPi * kBubbleBreathWobble);
    const tbVector3 velocity(x, m_burst ? kBubbleBurstRise : kBubbleBreathRise, 0.0f);
    if (m_body)
        m_body->SetLinearVelocity(velocity);
    else
        SetPosition(GetPosition() + velocity * dt);
    m_life -= dt;
    if (m_life <= 0.0f) SetFlag(kFlag_DestroyPending);
    tbActor::Update(dt);
}

void OxygenBubble::OnCollision(const tbCollisionContact& contact) {
    if (HasCategory(contact, kPhysCategory_Level)) SetFlag(kFlag_DestroyPending);
    if (HasCategory(contact, kPhysCategory_Water)) {
        if (m_waterContacts < 0xff) ++m_waterContacts;
        m_checkFrames = -1;
    }
}

void OxygenBubble::OnCollisionEnd(const tbCollisionContact& contact) {
    if (!HasCategory(contact, kPhysCategory_Water) || m_waterContacts == 0) return;
    if (--m_waterContacts == 0) SetFlag(kFlag_DestroyPending);
}
