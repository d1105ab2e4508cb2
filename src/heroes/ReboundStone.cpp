#include "heroes/ReboundStone.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "framework/PaletteManager.h"
#include "framework/SessionManager.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "pickups/PickupUtil.h"
#include "render/tbRenderPass.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

const tbVector3 kReboundStoneHalf(0.6f, 0.6f, 0.0f);
constexpr uint32 kPlacementMask = kPhysMask_Firm | kPhysCategory_Kill;
constexpr uint32 kReboundStoneBodyMask = kPhysMask_Walls | kPhysCategory_Kill;
const tbVector3 kReboundStoneSpriteOffset(0.0f, -0.6f, 0.8f);
constexpr f32 kReboundStoneSpriteDepth = 0.81f;
constexpr f32 kReboundStoneTrailStep = 1.0f / 60.0f;
constexpr f32 kTrailDepthStep = 0.01f;
constexpr int32 kAfterimageFirst = 3, kAfterimageSpacing = 5;
/// The view's top edge is tested this much higher, so a stone may rise a little past it.
constexpr f32 kViewTopAllowance = 1.6f;
constexpr uint32 kReboundStoneAttackMask = 14u, kReboundStoneDefence = 4u;
constexpr uint32 kFragileAttackMask = 1u;
constexpr uint64 kHit_Piercing = 0x20000000u;
constexpr uint32 kContact_Burst = 0x20u;
constexpr int32 kSession_DoubleSpeed = 182;
constexpr int32 kReboundStoneSound_Fly = 784, kReboundStoneSound_Burst = 785;
constexpr uint32 kReboundStoneHit_Protected = 0x2u, kReboundStoneHit_PassOn = 0x400u;
constexpr int32 kAttack_Scythe = 26, kAttack_DashScythe = 27;

const AttackDef kStoneAttack = {1.0f, 10.0f, {1.0f, 0.0f, 0.0f}, 0, 2, 0.0f, 0.5f, 0};

/// What the stone flies through without a reaction: pickups, decor and other harmless things.
constexpr int32 kReboundStoneIgnoredTypes[] = {3,  4,  50,  51,  66,  67,  68,  69,  70,  71,  73, 74,
                                               77, 78, 229, 262, 263, 313, 332, 333, 342, 343, 405};

bool IsIgnored(int32 type) {
    for (int32 t : kReboundStoneIgnoredTypes) {
        if (t == type) return true;
    }
    return false;
}

}  // namespace

ReboundStone::ReboundStone(tbEnv* env, const tbVector3& position, const tbVector3& fallback, const tbVector3& direction,
                           int32 upgraded, f32 baseSpeedX)
    : tbActor(env, nullptr), m_state(this), m_combat(this), m_upgraded(upgraded), m_baseSpeedX(baseSpeedX) {
    AddComponent(&m_state, false);
    m_state.SetState(kState_Flying);

    tbVector3 at = position;
    tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env);
    if (world && world->QueryShape(tbShape(position, kReboundStoneHalf.x, kReboundStoneHalf.y, kReboundStoneHalf.z),
                                   kPlacementMask, 0, false, 0)) {
        at.x = fallback.x;
    }
    if (world) {
        m_body = tbPhysicsUtils::CreateBoxBody(world, this,
                                               tbBoxBodyDef(at, kReboundStoneHalf).Filter(0, kReboundStoneBodyMask));
        if (m_body) {
            m_body->EnableGravity(false);
            AttachPhysicsComponent(m_body, true);
        }
    }

    m_anim = new tbAnimComponent(&passWorld);
    m_anim->SetAnimResource(kBundle);
    m_anim->PlaySequence("idle", -1, 1.0f, true);
    m_anim->SetOffset(kReboundStoneSpriteOffset);
    m_anim->SetFollowTarget(&GetTransform(), 5);
    m_anim->SetVisible(false);
    if (m_upgraded && PaletteManager::Exists()) {
        m_anim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(kPalette_Upgraded, true));
    }
    AddComponent(m_anim, true);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);

    m_combat.Init(env, m_anim, 1.0f, kReboundStoneDefence, kReboundStoneAttackMask);
    m_combat.SetOwnerEntity(this);
    AttackDef attack = kStoneAttack;
    attack.m_pAttacker = this;
    if (m_upgraded) attack.m_flags |= kHit_Piercing;
    m_combat.SetAttack(attack);
    AddComponent(&m_combat, false);

    SetPosition(at);
    SetCullMode(kCull_OutsideActive);
    if (direction.x < 0.0f) FaceLeft();
    m_dirX = direction.x;
    m_dirY = -1.0f;
    m_combat.GetAttackData().SetKnockbackDirX(m_dirX);
    m_combat.SetFollowFacing(false);
    m_lightning.SetTargets(this, m_anim);
    AddComponent(&m_lightning, false);

    // The sprite has not followed the actor yet: its place is the actor's plus its offset.
    const tbVector3 sprite = at + kReboundStoneSpriteOffset;
    for (tbVector3& p : m_vPosTrail) p = sprite;
    for (int32 k = 0; k < kAfterimageCount; ++k) {
        auto* image = new tbAnimComponent(&passWorld);
        image->SetAnimResource(kBundle);
        image->PlaySequence("burst", -1, 0.0f, true);
        image->SetFrame(k);
        image->SetPosition(sprite);
        image->SetOverridePalette(m_anim->GetOverridePalette());
        if (k == 1) image->SetVisible(false);
        m_afterimages[k] = image;
        AddComponent(image, true);
    }
    tbVector3 offset = m_anim->GetOffset();
    offset.z = kReboundStoneSpriteDepth;
    m_anim->SetOffset(offset);
}

ReboundStone::~ReboundStone() {
    RemoveComponent(&m_lightning);
    RemoveComponent(&m_combat);
    RemoveComponent(&m_state);
}

void ReboundStone::MakeFragile() {
    m_combat.SetAttackMask(kFragileAttackMask);
    m_combat.SetDefenseMask(kReboundStoneDefence);
    m_fragile = true;
}

void ReboundStone::StepTrail() {
    const tbVector3 here = m_anim->GetPosition();
    const f32 depth = m_anim->GetOffset().z + kTrailDepthStep;
    for (int32 i = kTrailLength - 1; i >= 2; --i) m_vPosTrail[i] = m_vPosTrail[i - 1];
    m_vPosTrail[1] = here;
    for (tbVector3& p : m_vPosTrail) p.z = depth;
    const bool bursting = m_state.GetState() == kState_Burst;
    for (int32 k = 0; k < kAfterimageCount; ++k) {
        tbAnimComponent* image = m_afterimages[k];
        image->SetPosition(m_vPosTrail[kAfterimageFirst + kAfterimageSpacing * k]);
        image->SetVisible(bursting ? false : !image->IsVisible());
        image->GetRenderObject().m_tint = m_anim->GetRenderObject().m_tint;
    }
}

void ReboundStone::StepPalette(f32 dt) {
    m_paletteTimer -= dt;
    if (m_paletteTimer >= 0.0f) return;
    m_paletteIndex = uint8((m_paletteIndex + 1) % kPaletteCount);
    m_paletteTimer = kPaletteStep;
    if (PaletteManager::Exists()) {
        const int32 first = m_upgraded ? kPalette_Upgraded : kPalette_Normal;
        m_anim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(first + m_paletteIndex, true));
    }
}

void ReboundStone::Update(float dt) {
    if (m_hitCooldown > 0.0f) m_hitCooldown -= dt;
    m_trailTimer -= dt;
    if (m_trailTimer <= 0.0f) {
        m_trailTimer = kReboundStoneTrailStep;
        StepTrail();
    }
    m_flightTime += dt;
    StepPalette(dt);
    tbActor::Update(dt);
}

void ReboundStone::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Flying:
            m_anim->SetVisible(true);
            m_combat.SetAttackEnabled(true);
            PickupUtil::PlaySound(m_sound, kReboundStoneSound_Fly);
            break;
        case kState_Burst:
            if (m_body) m_body->SetLinearVelocity(tbVector3());
            m_dirX = m_dirY = m_dirZ = 0.0f;
            m_anim->PlaySequence("burst", 1, 1.0f, true);
            PickupUtil::PlaySound(m_sound, kReboundStoneSound_Burst);
            break;
        default: break;
    }
}

void ReboundStone::UpdateFlight() {
    const bool fast = g_sessionManager.IsFlagSet(kSession_DoubleSpeed);
    const f32 speedX = fast ? kFastSpeedX : kSpeedX, speedY = fast ? kFastSpeedY : kSpeedY;
    const tbVector3 p = GetPosition();
    const tbVector3 half = m_body ? m_body->GetHalfExtents() : kReboundStoneHalf;
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    tbShape view;
    if (camera) camera->GetViewBounds(view);
    const tbVector3 c = view.GetCenterRef(), h = view.GetHalfExtentsRef();
    // Only a turn toward the way it is heading counts, so a stone outside the view comes back.
    if (m_dirY > 0.0f) {
        const bool out = camera && p.y + half.y > c.y + h.y + kViewTopAllowance;
        if (out || (m_body && m_body->IsTouchingCeiling())) m_dirY = -m_dirY;
    } else if (m_dirY < 0.0f) {
        const bool out = camera && p.y - half.y < c.y - h.y;
        if (out || (m_body && m_body->IsOnGround())) m_dirY = -m_dirY;
    }
    if (m_dirX > 0.0f) {
        const bool out = camera && p.x + half.x > c.x + h.x;
        if (out || (m_body && m_body->IsTouchingWallRight())) m_dirX = -m_dirX;
    } else if (m_dirX < 0.0f) {
        const bool out = camera && p.x - half.x < c.x - h.x;
        if (out || (m_body && m_body->IsTouchingWallLeft())) m_dirX = -m_dirX;
    }
    if (m_body) m_body->SetLinearVelocity(tbVector3(m_baseSpeedX + speedX * m_dirX, speedY * m_dirY, 0.0f));
    m_combat.GetAttackData().SetKnockbackDirX(m_dirX);
    if (m_state.GetTimeInState() > m_lifetime || (m_body && (m_body->GetContactFlags() & kContact_Burst))) {
        m_state.SetState(kState_Burst);
    }
}

void ReboundStone::UpdateState() {
    switch (m_state.GetState()) {
        case kState_Flying: UpdateFlight(); break;
        case kState_Burst:
            if (m_anim->HasFinished("burst")) SetFlag(kFlag_DestroyPending);
            break;
        default: break;
    }
}

uint32 ReboundStone::GetHitFlags(const AttackData& attack) {
    const int32 type = attack.GetType();
    return !m_fragile && attack.IsFromPlayer() && (type == kAttack_Scythe || type == kAttack_DashScythe) ? 1u : 0u;
}

void ReboundStone::OnKilled(const AttackData& attack) {
    if (m_fragile) {
        m_state.SetState(kState_Burst);
        return;
    }
    m_dirX = attack.GetKnockbackDir().x;
    m_dirY = -1.0f;
}

void ReboundStone::OnAttackLanded(CombatCore* target, uint32 flags) {
    const tbActor* struck = target ? target->GetOwnerEntity() : nullptr;
    if (struck && IsIgnored(struck->GetTypeKey())) return;
    if (flags & kReboundStoneHit_Protected) {
        m_dirY = -m_dirY;
    } else if (!m_upgraded && !(flags & kReboundStoneHit_PassOn)) {
        m_state.SetState(kState_Burst);
    }
    if (m_hitCooldown <= 0.0f) m_hitCooldown = kHitCooldown;
}
