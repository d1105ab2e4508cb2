#include "objects/SkillClaw.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "core/tbAssert.h"
#include "framework/PlayerUtil.h"
#include "framework/gkEnvPlayer.h"
#include "objects/LevelObjectUtil.h"
#include "objects/PlatformUtil.h"
#include "objects/SkillClawProjectile.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "player/EntitySplineComponent.h"
#include "player/EntitySplineParams.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"

namespace {

const tbVector3 kClawArtOffset(0.0f, 0.0f, 3.1f);
constexpr uint32 kClawDefenseMask = 2;
constexpr int32 kClawPathMode = 2;
constexpr f32 kClawSideDrop = 0.4f;

}  // namespace

int32 SkillClaw::DirectionOf(f32 rotation) {
    if (rotation == 0.0f) return kDir_Down;
    if (rotation > 1.4f && rotation < 1.6f) return kDir_Right;
    if (rotation > -1.6f && rotation < -1.4f) return kDir_Left;
    return kDir_Up;
}

bool SkillClaw::Triggers(int32 direction, const tbVector3& claw, const tbVector3& player) {
    const f32 dx = player.x - claw.x, dy = player.y - claw.y;
    switch (direction) {
        case kDir_Down: return std::fabs(dx) <= kReach && dy < 0.0f;
        case kDir_Right: return std::fabs(dy) <= kReach && dx > 0.0f;
        case kDir_Left: return std::fabs(dy) <= kReach && dx < 0.0f;
        default: return std::fabs(dx) <= kReach && dy > 0.0f;
    }
}

SkillClaw::SkillClaw(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, f32 rotation)
    : tbActor(env, spawnPoint), m_state(this) {
    TB_ASSERT(spawnPoint, "pSpawnPoint");
    SetTypeKey(kTypeKey);
    m_direction = DirectionOf(rotation);
    AddComponent(&m_state, false);
    m_anim = LevelObjectUtil::AddSprite(this, kBundle, kClawArtOffset);
    m_anim->PlaySequence("top", -1, 1.0f, false);
    m_anim->SetAngle(rotation);
    m_body = PlatformUtil::AttachAnimBody(this, m_anim, position, PlatformUtil::kCategory_Moving, 0, "SkillClaw");
    SetPosition(position);
    SetCullMode(kCull_OnAreaChange);
    if (spawnPoint && spawnPoint->GetProperty("PATH")) {
        EntitySplineParams params;
        params.m_loopMode = kClawPathMode;
        m_path = new (std::nothrow) EntitySplineComponent(this, params);
        if (m_path) AddComponent(m_path, true);
    }
    m_combat = new CombatCore(this);
    AddComponent(m_combat, true);
    m_combat->Init(env, m_anim, 1.0f, kClawDefenseMask, 0);
    m_combat->SetOwnerEntity(this);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    m_state.ForceState(kState_Watching);
}

SkillClaw::~SkillClaw() { RemoveComponent(&m_state); }

void SkillClaw::PrepareHit(AttackData& attack) { attack.SetDamage(0.0f); }

void SkillClaw::HoldPath(bool hold) {
    if (m_path) m_path->SetFrozen(hold);
}

void SkillClaw::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Watching:
            m_anim->PlaySequence("top", -1, 1.0f, false);
            HoldPath(false);
            break;
        case kState_Warning:
            HoldPath(true);
            m_blinkTimer = 0.0f;
            m_blinkOn = 1;
            break;
        case kState_Firing: {
            HoldPath(true);
            m_cooldown = kCooldown;
            m_anim->PlaySequence("topWarning", -1, 1.0f, false);
            tbEnv* env = GetEnv();
            tbVector3 at = GetPosition();
            if (m_direction == kDir_Right || m_direction == kDir_Left) at.y -= kClawSideDrop;
            if (env) {
                env->AddActor(new SkillClawProjectile(env, at, m_direction));
                ++m_shots;
            }
            break;
        }
        default: break;
    }
}

void SkillClaw::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    switch (m_state.GetState()) {
        case kState_Watching: {
            if (m_cooldown > 0.0f) {
                m_cooldown -= dt;
                break;
            }
            m_cooldown = 0.0f;
            gkEnvPlayer* player = PlayerUtil::GetNearestActivePlayer(GetPosition());
            tbActor* actor = player ? player->GetActor() : nullptr;
            if (actor && Triggers(m_direction, GetPosition(), actor->GetPosition())) m_state.SetState(kState_Warning);
            break;
        }
        case kState_Warning:
            m_blinkTimer -= dt;
            if (m_blinkTimer <= 0.0f) {
                m_blinkOn = m_blinkOn ? 0 : 1;
                m_anim->PlaySequence(m_blinkOn ? "top" : "topWarning", -1, 1.0f, false);
                m_blinkTimer = kBlinkTime;
            }
            if (m_state.GetTimeInState() >= kWarnTime) m_state.SetState(kState_Firing);
            break;
        case kState_Firing:
            if (m_state.GetTimeInState() >= m_cooldown) m_state.SetState(kState_Watching);
            break;
        default: break;
    }
}
