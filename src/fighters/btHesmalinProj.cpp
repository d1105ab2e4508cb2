#include "fighters/btHesmalinProj.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "effects/AnimEffect.h"
#include "effects/LightningFlashComponent.h"
#include "effects/SpakEffect.h"
#include "framework/PaletteManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "player/Player.h"
#include "render/tbRenderObject.h"
#include "render/tbRenderPass.h"
#include "scene/tbTransformFollowerComponent.h"
#include "versus/BattleSettings.h"
#include "world/tbGameCamera.h"

// Damage, force, knockback, sub-kind, attack type, invulnerability, damage timeout, hit flags.
const AttackDef btHesmalinProj::kAttack = {1.0f, 8.0f, {1.0f, 2.75f, 0.0f}, 0, 2, 0.25f, 0.5f, 0x20002000ull};

namespace {

constexpr uint32 kBtHesmalinProjWorldMask = 0x82C7;
constexpr uint32 kBtHesmalinProjStandOn = 0x8042;
constexpr f32 kBtHesmalinProjDepth = -0.75f;
constexpr uint32 kBtHesmalinProjUntinted = 0xFFFFFFFFu;
constexpr f32 kBtHesmalinProjPi = 3.14159265f;
/// Beyond this horizontal speed the straight look lies on its side.
constexpr f32 kBtHesmalinProjSideways = 5.0f;
/// Attacks that pass through the ball, and the high hit-flag bit that lets any attack pass.
constexpr int32 kBtHesmalinProjIgnoredTypes[] = {1, 4, 36, 57};
constexpr uint32 kBtHesmalinProjIgnoredHighFlag = 0x20;
constexpr int32 kBtHesmalinProjReflectType = 5;
/// The target kind a fresh ball flies through.
constexpr int32 kBtHesmalinProjPassType = 425;
const tbVector3 kBtHesmalinProjHalf(0.3f, 0.3f, 1.0f);

}  // namespace

btHesmalinProj::btHesmalinProj(tbEnv* env, const tbVector3& position, const tbVector3& velocity,
                               const tbVector3& acceleration, const tbVector3& fallback, int32 palette)
    : tbActor(env, nullptr), m_state(this), m_core(this) {
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_Never);
    AddComponent(&m_state, false);
    AddComponent(&m_sound, false);
    m_anim = new tbAnimComponent(&passWorld);
    AnimEffect::LoadBundle(m_anim, kBundle);
    if (m_anim->HasSequence("energyBallAngle")) m_anim->PlaySequence("energyBallAngle", -1, 1.0f, true);
    m_anim->SetFollowTarget(&GetTransform(), tbTransformFollowerComponent::kFollow_Position);
    m_anim->SetOffset(tbVector3(0.0f, 0.0f, kBtHesmalinProjDepth));
    if (PaletteManager::Exists())
        m_anim->GetRenderObject().m_palette = PaletteManager::GetInstance()->GetPalette(palette, true);

    auto* screen = dynamic_cast<gkEnv*>(env);
    tbPhysicsWorldComponent* world = screen ? screen->GetPhysicsWorld() : nullptr;
    tbVector3 half = kBtHesmalinProjHalf;
    if (world) {
        // The ball flies straight: no gravity pulls on it.
        m_body = tbPhysicsUtils::CreateCharacterFromAnimShape(
            world, this, tbAnimShapeBodyDef(position, m_anim, "world_collision").HalfExtentsOut(&half));
        if (!m_body) m_body = tbPhysicsUtils::CreateCharacterBody(world, this, tbCharacterBodyDef(position, half));
        if (m_body) {
            m_body->SetCollisionFilter(0, kBodyMask);
            m_body->SetVelocity(velocity);
            m_body->m_acceleration = acceleration;
            AttachPhysicsComponent(m_body, true);
        }
    }
    AddComponent(m_anim, true);
    m_core.Init(env, m_anim, 1.0f, 0, 0);
    m_core.SetAttackMask(0);
    m_core.SetDefenseMask(0);
    m_core.SetOwnerEntity(this);
    AddComponent(&m_core, false);
    SetPosition(position);
    // The knock-back points the way the ball flies, whichever way it faces.
    m_core.SetFollowFacing(false);
    m_lightning = new LightningFlashComponent(this);
    AddComponent(m_lightning, true);

    int32 start = kState_Flying;
    const auto blocked = [&](const tbVector3& at) {
        return world && world->QueryShape(tbShape(at, half.x, half.y, half.z), kBtHesmalinProjWorldMask, 0, false,
                                          kBtHesmalinProjStandOn);
    };
    // Shot from inside a wall, it starts from its shooter; with that blocked too it bursts.
    if (blocked(position)) {
        if (blocked(fallback)) {
            start = kState_Burst;
        } else {
            SetPosition(fallback);
            if (m_body) m_body->SetPosition(fallback);
        }
    }
    m_state.SetState(start);
}

btHesmalinProj::~btHesmalinProj() {
    RemoveComponent(&m_core);
    RemoveComponent(&m_sound);
    RemoveComponent(&m_state);
}

void btHesmalinProj::GetVelocity(tbVector3* out) const { *out = m_body ? m_body->GetVelocity() : tbVector3(); }

f32 btHesmalinProj::GetRotation(bool angled, const tbVector3& v) {
    if (angled) {
        if (v.x > 0.0f) return v.y < 0.0f ? 0.0f : kBtHesmalinProjPi * 0.5f;
        return v.y > 0.0f ? -kBtHesmalinProjPi : -kBtHesmalinProjPi * 0.5f;
    }
    if (std::fabs(v.x) > kBtHesmalinProjSideways)
        return v.x > 0.0f ? kBtHesmalinProjPi * 0.5f : -kBtHesmalinProjPi * 0.5f;
    return v.y < 0.0f ? 0.0f : kBtHesmalinProjPi;
}

void btHesmalinProj::ApplyLook() {
    tbVector3 v;
    GetVelocity(&v);
    AttackData& attack = m_core.GetAttackData();
    attack.SetKnockbackDirX(kAttack.m_knockbackDir.x * (v.x >= 0.0f ? 1.0f : -1.0f));
    if (m_angled && (std::fabs(v.x) < kStraightenSpeed || std::fabs(v.y) < kStraightenSpeed)) {
        if (m_anim->HasSequence("energyBall")) m_anim->PlaySequence("energyBall", -1, 1.0f, true);
        m_angled = false;
    }
    const f32 turn = GetRotation(m_angled, v);
    tbRenderObject& look = m_anim->GetRenderObject();
    look.m_flags &= ~uint32(tbRenderObject::kFlag_DepthFlag);
    // The quarter turns hand the draw depth on with the picture.
    const bool quarter = std::fabs(std::fabs(turn) - kBtHesmalinProjPi * 0.5f) < 1e-4f;
    if (quarter && look.m_drawDepth != 0.0f) look.m_flags |= tbRenderObject::kFlag_DepthFlag;
    m_anim->SetAngle(turn);
}

uint32 btHesmalinProj::GetHitFlags(const AttackData& attack) {
    if (m_state.GetState() == kState_Burst) return 0;
    for (int32 type : kBtHesmalinProjIgnoredTypes) {
        if (attack.GetType() == type) return 0;
    }
    return attack.HasFlags(0, kBtHesmalinProjIgnoredHighFlag) ? 0 : 1;
}

void btHesmalinProj::OnKilled(const AttackData& hit) {
    if (hit.GetType() != kBtHesmalinProjReflectType) {
        RequestState(kState_Burst);
        return;
    }
    AttackData& own = m_core.GetAttackData();
    own.AddFlags(uint32(kReflectedFlag));
    if (GetEnv()) GetEnv()->AddActor(new SpakEffect(GetEnv(), GetPosition(), 1.0f, 0, 0.0f));
    if (m_body) {
        tbVector3 v = m_body->GetVelocity();
        const f32 kx = hit.GetKnockbackDir().x;
        if ((v.x > 0.0f && kx < 0.0f) || (v.x < 0.0f && kx > 0.0f)) v.x = -v.x;
        v.y = -v.y;
        m_body->SetVelocity(v * kReflectSpeedUp);
    }
    RequestState(kState_Reflected);
    m_age = 0.0f;
    const gkEnv* screen = dynamic_cast<const gkEnv*>(GetEnv());
    if (screen && screen->IsModeBattle() && hit.IsFromPlayer()) {
        // It now fights for the striker's side.
        if (const Player* fighter = dynamic_cast<const Player*>(screen->GetPlayer(hit.GetPlayerIndex()))) {
            m_core.RemoveAttackMask(fighter->GetTeamMask() | 1u);
            m_core.AddAttackMask(fighter->GetAttackMask());
        }
        own.SetPlayerIndex(hit.GetPlayerIndex());
    }
}

void btHesmalinProj::OnAttackLanded(CombatCore* target, uint32 flags) {
    const tbActor* owner = target ? target->GetOwnerEntity() : nullptr;
    if ((flags & uint32(kReflectedFlag)) == 0 && owner && owner->GetTypeKey() == kBtHesmalinProjPassType) return;
    RequestState(kState_Burst);
}

void btHesmalinProj::OnBattleOver() { AnimEffect::PuffAway(*this); }

void btHesmalinProj::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Flying:
            m_core.SetAttack(kAttack);
            m_core.GetAttackData().SetAttacker(this);
            break;
        case kState_Burst:
            if (m_anim->HasSequence("contact")) m_anim->PlaySequence("contact", 1, 1.0f, true);
            if (m_body) {
                m_body->SetVelocity(tbVector3());
                m_body->m_acceleration = tbVector3();
            }
            m_core.GetAttackData().RemoveFlags(uint32(kFreshFlag));
            break;
        case kState_Reflected: m_core.GetAttackData().RemoveFlags(uint32(kFreshFlag)); break;
        default: break;
    }
}

void btHesmalinProj::UpdateState() {
    const int32 state = m_state.GetState();
    tbAnimRenderObject& look = m_anim->GetRenderObject();
    look.m_tint = kBtHesmalinProjUntinted;
    const int32 owner = m_core.GetAttackPlayerIndex();
    if (state != kState_Burst && owner >= 0 && BattleSettings::IsPlayerActive(owner))
        look.m_tint = BattleSettings::GetPlayerColor2(owner);
    if (state != kState_Burst) ApplyLook();

    m_age += m_state.GetDeltaTime();
    if (state != kState_Burst && ((m_body && m_body->HasContact()) || m_age >= kLifeTime)) RequestState(kState_Burst);

    switch (state) {
        case kState_Flying:
            if (m_state.PassedTime(kFreshTime)) m_core.GetAttackData().RemoveFlags(uint32(kFreshFlag));
            break;
        case kState_Reflected: {
            const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
            const tbVector3 at = GetPosition();
            if (camera && !camera->IsPointOnScreen(at.x, at.y, at.z, kOffViewMargin, false)) RequestState(kState_Burst);
            break;
        }
        case kState_Burst:
            if (m_state.PassedTime(kHarmlessAfter)) {
                m_core.SetAttackMask(0);
                m_core.SetDefenseMask(0);
            }
            if (!m_anim->HasSequence("contact") || m_anim->HasFinished("contact")) SetFlag(kFlag_DestroyPending);
            break;
        default: break;
    }
}
