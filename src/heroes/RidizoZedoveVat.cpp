#include "heroes/RidizoZedoveVat.h"

#include "anim/tbAnimComponent.h"
#include "effects/Explosion.h"
#include "framework/SessionManager.h"
#include "math/tbShape.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "render/tbRenderPass.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr int32 kFlag_BigVat = 176;
constexpr f32 kBigScale = 2.0f;
constexpr f32 kBigDrop = 4.8f;
constexpr f32 kGap = 0.007f;
constexpr uint32 kRidizoZedoveVatPriority = 2;
constexpr uint32 kRidizoZedoveVatCategory = kPhysCategory_Soft;
constexpr uint32 kRidizoZedoveVatCollisionFlags = 0x180;
constexpr uint32 kLevelBits = kPhysMask_Solid;
constexpr uint32 kLandedCategory = kPhysCategory_Kill;
constexpr f32 kRidizoZedoveVatFallGravity = -32.0f;
constexpr f32 kFallCap = -14.0f;
constexpr f32 kIdleSeconds = 0.25f;
constexpr f32 kRidizoZedoveVatShakeStart = 0.1f, kRidizoZedoveVatShakeEnd = 0.5f, kRidizoZedoveVatShakeStep = 0.1f;
constexpr f32 kDropAwaySeconds = 0.25f;
constexpr f32 kRidizoZedoveVatViewMargin = -1.0f;
constexpr f32 kBreakShake = 4.5f, kBreakShakeSeconds = 0.41666666f;
constexpr int32 kBreakSound = 295;
constexpr f32 kRidizoZedoveVatExplosionDrop = 0.8f;

}  // namespace

RidizoZedoveVat::RidizoZedoveVat(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, int32 playerIndex)
    : tbActor(env, spawnPoint), m_state(this), m_combat(this), m_spawnPosition(position) {
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_OnAreaChange);
    AddComponent(&m_state, false);
    m_state.SetState(kState_Form);

    m_half = tbVector3(kHalfExtent, kHalfExtent, 1.6f);
    tbVector3 spawn = position;
    if (g_sessionManager.IsFlagSet(kFlag_BigVat)) {
        GetTransform().SetScale(tbVector3(kBigScale, kBigScale, kBigScale));
        m_half = m_half * kBigScale;
        spawn.y -= kBigDrop;
    }

    m_anim = new tbAnimComponent(&passWorld);
    m_anim->SetAnimResource(kBundle);
    m_anim->PlaySequence("idle", -1, 1.0f, false);
    m_anim->SetOffset(tbVector3(0.0f, -m_half.y, kSpriteDepth));
    m_anim->SetFollowTarget(&GetTransform(), 5);
    AddComponent(m_anim, true);

    m_combat.Init(env, m_anim, 1.0f, 4, 0);
    m_combat.SetOwnerEntity(this);
    m_combat.SetAttackPlayerIndex(playerIndex);
    AddComponent(&m_combat, false);
    m_lightning.SetTargets(this, m_anim);
    AddComponent(&m_lightning, false);

    const tbVector3 at(spawn.x + kSpawnShiftX, spawn.y, spawn.z);
    SetPosition(at);
    if (tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(env)) {
        m_body = tbPhysicsUtils::CreateCharacterBody(world, this,
                                                     tbCharacterBodyDef(at, m_half).Priority(kRidizoZedoveVatPriority));
    }
    SetPosition(tbVector3(at.x, at.y + m_half.y + kGap, at.z));
    if (m_body) {
        m_body->SetCollisionFilter(kRidizoZedoveVatCategory, 0);
        m_body->SetCollisionFlags(kRidizoZedoveVatCollisionFlags, 0);
        m_body->SetPosition(GetPosition());
        AttachPhysicsComponent(m_body, true);
    }
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
}

RidizoZedoveVat::~RidizoZedoveVat() {
    RemoveComponent(&m_state);
    RemoveComponent(&m_combat);
    RemoveComponent(&m_lightning);
}

void RidizoZedoveVat::Break() {
    // A vat made this frame has its forming still pending.
    const int32 state = m_state.IsStatePending() ? m_state.GetPendingState() : m_state.GetState();
    if (state == kState_Idle || state == kState_Shake || state == kState_Fall || state == kState_Form) {
        m_state.SetState(kState_Break);
    }
}

bool RidizoZedoveVat::IsBelowView() const {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera) return false;
    tbShape view;
    camera->GetViewBounds(view);
    const f32 bottom = view.GetCenterRef().y - view.GetHalfExtentsRef().y - kRidizoZedoveVatViewMargin;
    return GetPosition().y - m_half.y - 0.1f < bottom;
}

void RidizoZedoveVat::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Form: m_anim->PlaySequence("form", 1, 1.0f, true); break;
        case kState_Idle: m_anim->PlaySequence("idle", -1, 1.0f, false); break;
        case kState_Shake:
            if (m_body) {
                m_body->m_acceleration = tbVector3();
                m_body->SetVelocity(tbVector3());
            }
            m_shakeOrigin = m_anim->GetOffset();
            break;
        case kState_Fall:
            if (m_body) m_body->m_acceleration = tbVector3(0.0f, kRidizoZedoveVatFallGravity, 0.0f);
            break;
        case kState_DropAway:
            if (m_body) {
                m_body->m_acceleration = tbVector3(0.0f, kRidizoZedoveVatFallGravity, 0.0f);
                uint32 category = 0, mask = 0;
                m_body->GetCollisionFilter(category, mask);
                m_body->SetCollisionFilter(category, mask & ~kLevelBits);
            }
            break;
        case kState_Break: {
            LevelObjectUtil::ShakeCamera(GetEnv(), kBreakShake, kBreakShakeSeconds);
            LevelObjectUtil::PlaySound(m_sound, kBreakSound);
            const tbVector3 at = GetPosition() - tbVector3(0.0f, kRidizoZedoveVatExplosionDrop, 0.0f);
            if (Explosion* e =
                    Explosion::AddToScreen(GetEnv(), at, kExplosionType, 0.0f, m_combat.GetAttackPlayerIndex())) {
                Explosion::Request& r = e->GetRequest();
                r.damage = 1.0f;
                r.depthOffset = m_anim->GetOffset().z - m_spriteDepth;
                if (g_sessionManager.IsFlagSet(kFlag_BigVat)) r.scale = kBigScale;
            }
            SetFlag(kFlag_DestroyPending);
            break;
        }
        default: break;
    }
}

void RidizoZedoveVat::UpdateState() {
    if (m_body) m_body->SetPosition(GetPosition());
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kState_Form:
            if (LevelObjectUtil::IsSequenceDone(m_anim, "form")) m_state.SetState(kState_Idle);
            break;
        case kState_Idle:
            if (t >= kIdleSeconds) m_state.SetState(kState_Shake);
            break;
        case kState_Shake:
            if (t >= kRidizoZedoveVatShakeEnd) {
                m_anim->SetOffset(m_shakeOrigin);
                m_state.SetState(kState_Fall);
            } else if (t >= kRidizoZedoveVatShakeStart) {
                const f32 dx =
                    (m_state.GetUpdateCount() % 10) < 5 ? kRidizoZedoveVatShakeStep : -kRidizoZedoveVatShakeStep;
                m_anim->SetOffset(tbVector3(m_shakeOrigin.x + dx, m_shakeOrigin.y, m_shakeOrigin.z));
            }
            break;
        case kState_Fall:
            if (m_body) {
                tbVector3 v = m_body->GetVelocity();
                if (v.y < kFallCap) m_body->SetVelocity(tbVector3(v.x, kFallCap, v.z));
            }
            if ((m_body && (m_body->GetContactFlags() & kLandedCategory)) || IsBelowView()) {
                m_state.SetState(kState_Break);
            }
            break;
        case kState_DropAway:
            if (m_body) {
                tbVector3 v = m_body->GetVelocity();
                if (v.y < kFallCap) m_body->SetVelocity(tbVector3(v.x, kFallCap, v.z));
            }
            if (t >= kDropAwaySeconds) SetFlag(kFlag_DestroyPending);
            break;
        case kState_Break: SetFlag(kFlag_DestroyPending); break;
        default: break;
    }
}
