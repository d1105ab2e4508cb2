#include "bosses/RirirBoomerang.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "framework/BodySwap.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "pickups/PickupUtil.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

const AttackDef RirirBoomerang::kRirirBoomerangAttack = {1.0f,    10.0f, {1.0f, 0.0f, 0.0f}, 0, 2, 0.0f, 0.5f, 0x1000,
                                                         nullptr, 0.0f};

namespace {

constexpr tbVector3 kRirirBoomerangHalf(1.2f, 1.2f, 1.0f);
constexpr tbVector3 kRirirBoomerangSpriteOffset(0.0f, 0.0f, 0.7f);
constexpr uint32 kRirirBoomerangMask = 5;
constexpr uint32 kRirirBoomerangAttackMask = 13;
constexpr uint32 kRirirBoomerangPriority = 5;

f32 RirirBoomerangSign(f32 v) { return v >= 0.0f ? 1.0f : -1.0f; }

}  // namespace

RirirBoomerang::RirirBoomerang(tbEnv* env, RirirBoss* owner, const tbVector3& position, const tbVector3& direction,
                               bool steer)
    : EnemyShot(env, nullptr), m_state(this), m_direction(direction), m_owner(owner), m_steer(steer) {
    SetTypeKey(kTypeKey);
    SetPosition(position);
    m_pAnim = PickupUtil::AddSprite(this, BodySwap::GetVariantPathByName(kBundle, 0), kRirirBoomerangSpriteOffset);
    if (m_pAnim) m_pAnim->PlaySequence("boomerangSpin", -1, 1.0f, true);
    // The box hangs its height below the thrower's hand; the character is placed by its bottom.
    const tbVector3 bottom = position - tbVector3(0.0f, 2.0f * kRirirBoomerangHalf.y, 0.0f);
    m_body = AddFlyingBody(env, bottom, kRirirBoomerangHalf, kRirirBoomerangMask, kRirirBoomerangPriority);
    SetUpCombat(env, 0, kRirirBoomerangAttackMask, &kRirirBoomerangAttack);
    AddComponent(&m_state, false);
    if (direction.x < 0.0f) {
        FaceLeft();
    } else {
        FaceRight();
    }
    m_state.SetState(kState_Flight);
}

RirirBoomerang::~RirirBoomerang() { RemoveComponent(&m_state); }

bool RirirBoomerang::Ricochet(tbVector3& d, uint8& bounces, bool steer, const Contacts& c) {
    bool turned = false;
    if (d.x > 0.0f ? c.wallRight : (d.x < 0.0f && c.wallLeft)) {
        d.x = -d.x;
        turned = true;
        if (bounces == 0) {
            d.y = 1.0f - d.y;
        } else if (steer) {
            d.y = RirirBoomerangSign(d.y) * ((std::fabs(d.x) >= 1.0f && std::fabs(d.y) > 0.5f) ? 0.5f : 1.0f);
        }
        ++bounces;
    }
    const bool out = (d.y > 0.0f && c.aboveView) || (d.y < 0.0f && c.belowView);
    const bool blocked = d.y > 0.0f ? c.ceiling : (d.y < 0.0f && c.ground);
    if (blocked || out) {
        d.y = -d.y;
        if (bounces == 0) {
            d.y *= 0.5f;
            d.x = RirirBoomerangSign(d.x);
        } else if (!steer && bounces > 2) {
            d.x = RirirBoomerangSign(d.x) * ((std::fabs(d.y) >= 1.0f && std::fabs(d.x) > 0.5f) ? 0.5f : 1.0f);
        }
        ++bounces;
    }
    return turned;
}

RirirBoomerang::Contacts RirirBoomerang::ReadContacts() const {
    Contacts c;
    if (m_body) {
        c.wallLeft = m_body->IsTouchingWallLeft();
        c.wallRight = m_body->IsTouchingWallRight();
        c.ceiling = m_body->IsTouchingCeiling();
        c.ground = m_body->IsOnGround();
    }
    if (const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) {
        c.aboveView = camera->IsAboveView(GetPosition().y, kViewMargin, 1.0f, false);
        c.belowView = camera->IsBelowView(GetPosition().y, kViewMargin, 1.0f, false);
    }
    return c;
}

void RirirBoomerang::OnEnterState() {
    // The machine's first enter run comes from no state at all: only the named states act, so
    // that run leaves the body its walls and the edge its bite.
    switch (GetState()) {
        case kState_Flight:
            if (m_pAnim) m_pAnim->PlaySequence("boomerangSpin", -1, 1.0f);
            break;
        case kState_Vanish:
            if (m_body) m_body->SetCollisionFilter(0, 0);
            m_combat.SetAttackEnabled(false);
            SetCullMode(kCull_OutsideActive);
            break;
        default: break;
    }
}

void RirirBoomerang::UpdateState() {
    if (GetState() != kState_Flight) return;
    if (Ricochet(m_direction, m_bounces, m_steer, ReadContacts())) {
        if (IsFacingLeft()) {
            FaceRight();
        } else {
            FaceLeft();
        }
    }
    if (m_body) m_body->SetVelocity(tbVector3(m_direction.x * kSpeed, m_direction.y * kSpeed, 0.0f));
}
