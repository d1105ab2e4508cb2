#include "fighters/btRirozudoAnchor.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "anim/tbAnimRenderObject.h"
#include "combat/AttackData.h"
#include "effects/AnimEffect.h"
#include "pickups/PickupUtil.h"
#include "fighters/btPlayer.h"
#include "fighters/btThrowStart.h"
#include "framework/gkEnv.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "render/tbRenderPass.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

// Damage, force, knockback, sub-kind, attack type, invulnerability, damage timeout, hit flags.
const AttackDef btRirozudoAnchor::kAttack = {2.0f, 24.0f, {0.5f, 0.5f, 0.0f}, 0, 49, 0.15f, 1.0f, 0};

namespace {

constexpr f32 kBtAnchorHalfPi = 1.5707964f;
constexpr f32 kBtAnchorAnimBack = 2.8f, kBtAnchorAnimDepth = 3.0f, kBtAnchorLinkDepth = 3.1f;
constexpr f32 kBtAnchorStartVertical = 2.8f, kBtAnchorStartAhead = 3.0f, kBtAnchorStartDrop = 1.0f;
constexpr f32 kBtAnchorLinkStep = 1.6f, kBtAnchorLinkFirst = 4.4f, kBtAnchorLinkFirstSide = 3.2f;
constexpr uint32 kBtAnchorBodyMask = 645, kBtAnchorStickContacts = 0x285;
constexpr f32 kBtAnchorBodyHalf = 1.0f;
constexpr uint32 kBtAnchorDefenseMask = 1;
constexpr f32 kBtAnchorQueryAt = 1.0f / 60.0f, kBtAnchorViewTestAt = 1.0f / 30.0f;
constexpr f32 kBtAnchorQueryBackSide = 0.8f, kBtAnchorQueryWiden = 0.4f;
constexpr f32 kBtAnchorQueryBackUp = 3.2f, kBtAnchorQueryTaller = 1.6f;
constexpr f32 kBtAnchorViewLookAhead = 2.0f;
constexpr f32 kBtAnchorShake = 7.0f, kBtAnchorShakeTime = 0.8f;
constexpr f32 kBtAnchorThreatSlow = 0.1f, kBtAnchorThreatDefault = 0.3f;
constexpr int32 kBtAnchorPassTypes[] = {28, 2, 7, 57};
constexpr int32 kBtAnchorStrongType = 4;
constexpr uint32 kBtAnchorStrongAnswer = 65;
constexpr int32 kBtAnchorFighterEntity = 1;
constexpr int32 kBtAnchorSoundOut = 550, kBtAnchorSoundStick = 373, kBtAnchorSoundPull = 781;
constexpr f32 kBtAnchorSoundOutVolume = 0.9f;

}  // namespace

btRirozudoAnchor::btRirozudoAnchor(tbEnv* env, tbActor* owner, const Def& def)
    : tbActor(env, nullptr), m_state(this), m_core(this), m_owner(owner), m_originOffset(def.originOffset),
      m_overrideOrigin(def.overrideOrigin), m_direction(def.direction), m_flash(this) {
    SetCullMode(kCull_Never);
    const bool facingLeft = owner && owner->IsFacingLeft();
    auto* screen = dynamic_cast<gkEnv*>(env);
    m_anim = new tbAnimComponent(&passWorld);
    AnimEffect::LoadBundle(m_anim, screen && screen->IsModeBattle() ? kBattleBundle : kBundle);
    m_anim->SetFollowTarget(&GetTransform(), 5);
    m_anim->SetOffset(
        tbVector3(-kBtAnchorAnimBack * def.direction.x, -kBtAnchorAnimBack * def.direction.y, kBtAnchorAnimDepth));
    // A vertical throw turns the anchor a quarter, the way the gun points.
    f32 angle = 0.0f;
    if (IsVertical()) angle = ((def.direction.y > 0.0f) != facingLeft) ? kBtAnchorHalfPi : -kBtAnchorHalfPi;
    m_anim->SetAngle(angle);
    m_anim->SetOverridePalette(def.palette);
    if (m_anim->HasSequence("anchor")) m_anim->PlaySequence("anchor", -1, 1.0f, true);
    AddComponent(m_anim, true);

    tbVector3 start = OwnerPosition() + m_originOffset;
    if (HasOverrideOrigin()) {
        m_originOffset = tbVector3(0.0f, kOverrideRaise, 0.0f);
        start = m_overrideOrigin + m_originOffset;
    }
    if (IsVertical())
        start += m_direction * kBtAnchorStartVertical;
    else
        start += tbVector3(m_direction.x * kBtAnchorStartAhead, -kBtAnchorStartDrop, 0.0f);
    tbPhysicsWorldComponent* world = screen ? screen->GetPhysicsWorld() : nullptr;
    if (!IsVertical()) start = StartShortOfWall(world, start);
    SetPosition(start);
    if (world) {
        const tbVector3 half(kBtAnchorBodyHalf, kBtAnchorBodyHalf, kBtAnchorBodyHalf);
        m_body = tbPhysicsUtils::CreateCharacterBody(
            world, this, tbCharacterBodyDef(start - tbVector3(0.0f, half.y, 0.0f), half).Priority(5));
        if (m_body) {
            m_body->SetCollisionFilter(0, kBtAnchorBodyMask);
            m_body->m_acceleration = tbVector3();
            AttachPhysicsComponent(m_body, true);
        }
    }
    m_core.Init(env, m_anim, 1.0f, kBtAnchorDefenseMask, 0);
    m_core.SetAttack(kAttack);
    m_core.SetOwnerEntity(this);
    AddComponent(&m_core, false);
    AddComponent(&m_sound, false);
    m_flash.SetTargets(this, m_anim);
    AddComponent(&m_flash, false);

    for (int32 i = 0; i < def.linkCount; ++i) {
        auto* link = new tbAnimComponent(&passWorld);
        AnimEffect::LoadBundle(link, kBattleBundle);
        link->SetFollowTarget(&GetTransform(), 5);
        const f32 back = IsVertical() ? kBtAnchorLinkStep * f32(i) + kBtAnchorLinkFirst
                                      : kBtAnchorLinkStep * f32(i) + kBtAnchorLinkFirstSide;
        // The follower mirrors x by the facing; a vertical chain runs straight down the throw.
        link->SetOffset(IsVertical() ? tbVector3(0.0f, -m_direction.y * back, kBtAnchorLinkDepth)
                                     : tbVector3(-back, 0.0f, kBtAnchorLinkDepth));
        link->SetAngle(angle);
        link->SetOverridePalette(def.palette);
        if (link->HasSequence("chain")) link->PlaySequence("chain", -1, 1.0f, true);
        link->SetVisible(false);
        AddComponent(link, true);
        m_links.push_back(link);
    }
    if (facingLeft) FaceLeft();
    AddComponent(&m_state, false);
    m_state.SetState(kState_Out);
}

btRirozudoAnchor::~btRirozudoAnchor() {
    RemoveComponent(&m_state);
    RemoveComponent(&m_flash);
    RemoveComponent(&m_sound);
    RemoveComponent(&m_core);
}

tbVector3 btRirozudoAnchor::OwnerPosition() const {
    // Read through the owner only while it lives; a dead owner leaves the anchor where it is.
    if (HasOverrideOrigin()) return m_overrideOrigin;
    if (const tbActor* owner = m_owner.Get()) return owner->GetPosition();
    return GetPosition() - m_originOffset;
}

tbVector3 btRirozudoAnchor::StartShortOfWall(tbPhysicsWorldComponent* world, const tbVector3& start) const {
    // Its stick probe reaches back less than the lead ahead of the gun, so an anchor begun past a
    // wall's face never met it. Across the screen's wrap the origin is the wrap's own.
    const tbActor* owner = m_owner.Get();
    if (!owner || HasOverrideOrigin()) return start;
    // Along the gun's height: the start hangs lower, in the floor for a throw from the ground.
    return btThrowStart::ShortOfWall(world, owner->GetPosition().x, GetChainOrigin().y, start, kBtAnchorBodyHalf,
                                     kBtAnchorBodyMask);
}

bool btRirozudoAnchor::HasOverrideOrigin() const {
    return m_overrideOrigin.x != 0.0f || m_overrideOrigin.y != 0.0f || m_overrideOrigin.z != 0.0f;
}

tbVector3 btRirozudoAnchor::GetChainOrigin() const { return OwnerPosition() + m_originOffset; }

bool btRirozudoAnchor::IsPastOrigin(const tbVector3& p, f32 m) const {
    const tbVector3 o = GetChainOrigin();
    if (m_direction.x < 0.0f) return o.x < p.x + m;
    if (m_direction.x > 0.0f) return o.x > p.x - m;
    if (m_direction.y < 0.0f) return p.y + m > o.y;
    if (m_direction.y > 0.0f) return p.y - m < o.y;
    return false;
}

void btRirozudoAnchor::Update(float dt) {
    m_frameTime = dt;
    UpdateChain();
    tbActor::Update(dt);
}

void btRirozudoAnchor::UpdateChain() {
    if (m_owner.Get() || HasOverrideOrigin()) {
        tbVector3 at = GetPosition();
        const tbVector3 origin = GetChainOrigin();
        if (IsVertical())
            at.x = origin.x;
        else
            at.y = origin.y;
        SetPosition(at);
    }
    const bool shown = m_state.GetState() != kState_Done;
    const tbAnimRenderObject& look = m_anim->GetRenderObject();
    for (tbAnimComponent* link : m_links) {
        // The link's place this frame: the anchor's plus its offset along the throw.
        const tbVector3 offset = link->GetOffset();
        const tbVector3 at = GetPosition() + tbVector3(ApplyFacing(offset.x), offset.y, 0.0f);
        link->SetVisible(shown && !IsPastOrigin(at, kLinkMargin));
        link->GetRenderObject().m_addColour = look.m_addColour;
        link->GetRenderObject().m_palette = look.m_palette;
    }
}

void btRirozudoAnchor::OffsetStoredPositions(const tbVector3& offset) {
    // The links follow the anchor's transform; only a fixed chain origin is stored apart.
    if (HasOverrideOrigin()) m_overrideOrigin += offset;
}

void btRirozudoAnchor::Retract(f32 speed) {
    if (speed > 0.0f) m_reelSpeed = speed;
    m_state.SetState(kState_Reeling, true);
}

void btRirozudoAnchor::SetAttackActive(bool on) {
    m_attackActive = on;
    if (on) m_core.GetAttackData().RenewId();
}

bool btRirozudoAnchor::IsReeling() const {
    return m_state.GetState() == kState_Pulling || m_state.GetPreviousState() == kState_Pulling;
}

bool btRirozudoAnchor::IsFinished(bool strict) const {
    const int32 state = m_state.GetState();
    if (state == kState_Done) return true;
    if (!strict) return false;
    if (m_state.IsStatePending() && m_state.GetPendingState() == kState_Done) return true;
    return state == kState_Reeling && IsPastOrigin(GetPosition(), kOriginMargin);
}

tbVector3 btRirozudoAnchor::GetThreatVelocity() const {
    const tbVector3 out = m_direction * m_outSpeed;
    switch (m_state.GetState()) {
        case kState_Out: return out;
        case kState_Reeling:
            return std::fabs(m_direction.x) > 0.1f ? tbVector3(-out.x, out.y, out.z) : tbVector3(out.x, -out.y, out.z);
        default: return m_direction;
    }
}

f32 btRirozudoAnchor::GetThreatTime() const {
    switch (m_state.GetState()) {
        case kState_Out: return kStickTime - m_state.GetTimeInState() + 1.0f / 60.0f;
        case kState_Reeling: {
            const tbVector3 v = GetThreatVelocity();
            const tbVector3 owner = OwnerPosition();
            if (std::fabs(v.x) > kBtAnchorThreatSlow) return std::fabs((GetPosition().x - owner.x) / v.x);
            if (v.y == 0.0f) return kBtAnchorThreatDefault;
            return std::fabs((GetPosition().y - owner.y) / v.y);
        }
        default: return kBtAnchorThreatDefault;
    }
}

uint32 btRirozudoAnchor::GetHitFlags(const AttackData& attack) {
    for (int32 type : kBtAnchorPassTypes) {
        if (attack.GetType() == type) return 0;
    }
    return attack.GetType() == kBtAnchorStrongType ? kBtAnchorStrongAnswer : 1u;
}

void btRirozudoAnchor::OnAttackLanded(CombatCore* target, uint32 flags) {
    (void)flags;
    const tbActor* entity = target ? target->GetOwnerEntity() : nullptr;
    if (!entity || entity->GetTypeKey() != kBtAnchorFighterEntity) return;
    m_core.StartHitStop(m_anim, m_core.GetAttackData().GetInvulnerableTime(), CombatCore::kHitStop_KeepAnimation);
    m_frozen = true;
}

void btRirozudoAnchor::SetBodyVelocity(const tbVector3& v) {
    if (m_body) m_body->SetVelocity(v);
}

void btRirozudoAnchor::StopCollision() {
    if (m_body) m_body->SetCollisionFilter(0, 0);
    SetBodyVelocity(tbVector3());
}

void btRirozudoAnchor::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Out: PickupUtil::PlaySound(&m_sound, kBtAnchorSoundOut, kBtAnchorSoundOutVolume); break;
        case kState_Stuck: {
            StopCollision();
            PickupUtil::PlaySound(&m_sound, kBtAnchorSoundStick);
            tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
            if (m_shakeOnStick && camera) camera->AddShake(kBtAnchorShake, kBtAnchorShakeTime);
            break;
        }
        case kState_Pulling: PickupUtil::PlaySound(&m_sound, kBtAnchorSoundPull); [[fallthrough]];
        case kState_Reeling:
            StopCollision();
            m_keptAnimOffset = m_anim->GetOffset();
            break;
        case kState_Done:
            m_anim->SetVisible(false);
            SetBodyVelocity(tbVector3());
            for (tbAnimComponent* link : m_links) link->SetVisible(false);
            break;
        default: break;
    }
}

void btRirozudoAnchor::UpdateOut() {
    const f32 t = m_state.GetTimeInState();
    if (m_frozen && m_core.IsInvulnerable()) return;
    m_frozen = false;
    SetBodyVelocity(m_direction * m_outSpeed);
    if (m_attackActive) {
        const f32 up = m_direction.y != 0.0f ? 1.5f * m_direction.y : 1.1f;
        m_core.GetAttackData().SetKnockbackDir(tbVector3(0.35f * m_direction.x, up, 0.0f));
    }
    auto* screen = dynamic_cast<gkEnv*>(GetEnv());
    tbPhysicsWorldComponent* world = screen ? screen->GetPhysicsWorld() : nullptr;
    if (world && m_body && t >= kBtAnchorQueryAt) {
        // The box a little behind the anchor, reaching a little further across the throw.
        const tbVector3 half = m_body->GetHalfExtents();
        tbShape probe = IsVertical()
                            ? tbShape(GetPosition() - m_direction * kBtAnchorQueryBackUp + tbVector3(0.0f, 0.0f, 0.0f),
                                      half.x, half.y + kBtAnchorQueryTaller, half.z)
                            : tbShape(GetPosition() - m_direction * kBtAnchorQueryBackSide,
                                      half.x + kBtAnchorQueryWiden, half.y, half.z);
        if (world->QueryShape(probe, kBtAnchorBodyMask, 0, false, 0)) {
            m_state.SetState(kState_Stuck, true);
            return;
        }
    }
    const bool blocked = m_body && (m_body->GetContactFlags() & kBtAnchorStickContacts) != 0 &&
                         (m_body->IsBlockedHorizontally(m_direction.x) || m_body->IsBlockedVertically(m_direction.y));
    bool aboveView = false;
    if (t >= kBtAnchorViewTestAt) {
        const auto* fighter = dynamic_cast<const btPlayer*>(m_owner.Get());
        const f32 top = fighter ? fighter->GetViewTopLimit() : 1e9f;
        aboveView = GetPosition().y + kBtAnchorViewLookAhead * m_direction.y + kBtAnchorViewLookAhead > top;
    }
    if (blocked || t >= kStickTime || aboveView) m_state.SetState(kState_Stuck, true);
}

void btRirozudoAnchor::UpdateState() {
    switch (m_state.GetState()) {
        case kState_Out: UpdateOut(); return;
        case kState_Reeling:
            if (!(m_frozen && m_core.IsInvulnerable())) {
                m_anim->SetOffset(m_keptAnimOffset);
                m_frozen = false;
                SetBodyVelocity(m_direction * -m_reelSpeed);
                if (m_attackActive) {
                    const f32 up = m_direction.y != 0.0f ? -1.5f * m_direction.y : 1.0f;
                    m_core.GetAttackData().SetKnockbackDir(tbVector3(-0.25f * m_direction.x, up, 0.0f));
                }
            }
            [[fallthrough]];
        case kState_Pulling:
            if (IsPastOrigin(GetPosition(), kOriginMargin)) m_state.SetState(kState_Done, true);
            return;
        default: return;
    }
}
