#include "objects/RollingDeath.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "core/tbAssert.h"
#include "effects/SpakEffect.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnvBattle.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "player/EntitySplineComponent.h"
#include "player/EntitySplineParams.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr const char* kRollingSnowBundle = "enemies/vezadIzivavSnowball.anb";
constexpr const char* kRollingBattleBundle = "enemies/rollingDeathPumbisBattle.anb";
constexpr const char* kRollingBundle = "enemies/rollingDeathPumbis.anb";
const tbVector3 kRollingArtOffset(0.0f, 0.0f, 3.0f);
const tbVector3 kRollingFallbackHalf(1.2f, 1.2f, 1.0f);
constexpr uint32 kRollingMask = 0x82C7;
constexpr uint32 kRollingDefenseFlags = 4;
constexpr uint32 kRollingAttackMask = 1;
constexpr uint32 kRollingPersistGone = 1;
constexpr f32 kRollingTile = 1.6f;
constexpr f32 kRollingPathDrop = 0.8f;
constexpr f32 kRollingOnScreenMargin = 1.5f;
constexpr f32 kRollingRateScale = 0.14f;
constexpr int32 kRollingPathMode = 2;
constexpr int32 kRollingSparkKind = 0;
constexpr AttackDef kRollingAttack = {1.0f, 30.0f, {0.5f, 0.5f, 0.0f}, 0, 6, 1.0f, 0.4f, 0, nullptr, 0.0f};

f32 RollingKey(const tbSpawnPoint* point, const char* key, f32 fallback) {
    if (!point || !point->GetProperty(key)) return fallback;
    const f32 v = point->GetPropertyFloat(key, fallback);
    return std::isfinite(v) ? v : fallback;
}

}  // namespace

f32 RollingDeath::ArtRate(f32 vx, f32 dt) {
    if (!(dt > 0.0f)) return kMinArtRate;
    f32 r = (1.0f / dt) * (std::fabs(vx) / kRollingRateScale) * (1.0f / 60.0f);
    r = std::fmin(std::fmax(r, kMinArtRate), kMaxArtRate);
    return vx < 0.0f ? -r : r;
}

RollingDeath::RollingDeath(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position) : tbActor(env, spawnPoint) {
    TB_ASSERT(spawnPoint, "pSpawnPoint");
    SetTypeKey(kTypeKey);
    const bool battle = LevelObjectUtil::IsBattleScreen(env);
    if (battle) {
        const gkEnvBattle* manager = LevelObjectUtil::GetBattleManager(env);
        if (manager && manager->IsNoHazards()) {
            if (spawnPoint) spawnPoint->SetPersistMode(kRollingPersistGone);
            SetFlag(kFlag_DestroyPending);
        }
    }
    const uint32 state = tbGameFlow::GetState();
    m_isSnowball = state == GAMESTATE_DERELICT_FRIGATE ? 1 : 0;
    // Stored negated: a ball rolls left unless told otherwise.
    m_vel = tbVector3(-RollingKey(spawnPoint, "VEL_X", kDefaultSpeed), -RollingKey(spawnPoint, "VEL_Y", 0.0f), 0.0f);
    if (spawnPoint && spawnPoint->HasProperty("FLIP")) m_vel.x = -m_vel.x;
    if (spawnPoint && spawnPoint->HasProperty("NOCONVEYER")) m_conveyor = 0;
    if (spawnPoint && spawnPoint->HasProperty("NOPLAYERBOUNCE")) m_playerBounce = 0;
    const tbVector3 artShift(RollingKey(spawnPoint, "ANIM_OFFSET_X", 0.0f) * kRollingTile,
                             RollingKey(spawnPoint, "ANIM_OFFSET_Y", 0.0f) * kRollingTile, 0.0f);

    const char* bundle = m_isSnowball                                    ? kRollingSnowBundle
                         : (battle && state != GAMESTATE_GEARWORK_SPIRE) ? kRollingBattleBundle
                                                                         : kRollingBundle;
    m_anim = LevelObjectUtil::AddSprite(this, bundle, kRollingArtOffset + artShift);
    m_anim->PlaySequence("roll", -1, m_vel.x < 0.0f ? -1.0f : 1.0f, false);

    m_body =
        LevelObjectUtil::AttachCharacterFromAnim(this, m_anim, "world_collision", position, kRollingFallbackHalf, 0);
    if (m_body) m_body->SetCollisionFilter(0, kRollingMask);
    SetPosition(position);
    if (spawnPoint && spawnPoint->GetProperty("PATH")) {
        EntitySplineParams params;
        params.m_loopMode = kRollingPathMode;
        m_path = new (std::nothrow) EntitySplineComponent(this, params);
        if (m_path) AddComponent(m_path, true);
    }

    m_combat = new CombatCore(this);
    AddComponent(m_combat, true);
    m_combat->Init(env, m_anim, 1.0f, 0, 0);
    m_combat->SetAttack(kRollingAttack);
    m_combat->SetAttackMask(kRollingAttackMask);
    m_combat->SetOwnerEntity(this);
    m_combat->GetAttackData().SetAttacker(this);
    if (m_playerBounce || m_isSnowball) m_combat->SetDefenseMask(kRollingDefenseFlags);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);

    if (!m_path) {
        m_onPath = 0;
        if (m_body) {
            m_body->SetVelocity(m_vel);
            m_body->m_acceleration = tbVector3(0.0f, kGravity, 0.0f);
        }
    } else {
        m_onPath = 1;
        m_anim->SetOffset(m_anim->GetOffset() - tbVector3(0.0f, kRollingPathDrop, 0.0f));
        if (m_body) {
            m_body->SetCollisionFilter(0, 0);
            m_body->m_acceleration = tbVector3();
        }
    }
    m_lastPos = GetPosition();
}

RollingDeath::~RollingDeath() = default;

void RollingDeath::GetVelocity(tbVector3& out) const {
    if (!m_onPath) {
        out = m_vel;
        return;
    }
    const f32 dt = GetDeltaTime();
    out = dt > 0.0f ? (GetPosition() - m_lastPos) * (1.0f / dt) : tbVector3();
}

uint32 RollingDeath::GetHitFlags(const AttackData& attack) {
    const int32 type = attack.GetType();
    if (m_playerBounce && (type == 4 || type == 40 || type == 11)) return m_isSnowball ? 33u : 65u;
    if (m_isSnowball && type == 5) return 1u;
    if (type == 19 || type == 27) return 2u;
    if (type == 26) return 6u;
    return 0u;
}

void RollingDeath::OnKilled(const AttackData& attack) {
    if (!m_isSnowball || attack.GetType() != 5) return;
    tbEnv* env = GetEnv();
    const f32 push = attack.GetKnockbackDir().x;
    if (env) env->AddActor(new SpakEffect(env, GetPosition(), push < 0.0f ? -1.0f : 1.0f, kRollingSparkKind, 0.0f));
    m_vel.x = push < 0.0f ? -std::fabs(m_vel.x) : std::fabs(m_vel.x);
}

void RollingDeath::Update(float dt) {
    m_lastPos = GetPosition();
    tbActor::Update(dt);
    if (!m_onPath && m_body) {
        m_soundTimer += dt;
        const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
        if (camera && camera->IsBelowView(GetPosition().y, kBelowViewMargin, 1.0f, false)) {
            SetFlag(kFlag_DestroyPending);
        }
        const bool onGround = m_body->IsOnGround();
        if (onGround && !m_wasOnGround) {
            if (m_soundTimer > kLandSoundGap && LevelObjectUtil::IsOnScreen(this, kRollingOnScreenMargin)) {
                ++m_landSounds;
                LevelObjectUtil::PlaySound(m_sound, kSound_Land);
                m_soundTimer = 0.0f;
            }
            tbVector3 v = m_body->GetVelocity();
            v.y = -m_prevVel.y * (m_isSnowball ? kSnowBounce : kBounce);
            m_body->SetVelocity(v);
        }
        // Only the wall it rolls into turns it: a wall still touched after the turn must not
        // turn it back into that wall.
        if ((m_vel.x < 0.0f && m_body->IsTouchingWallLeft()) || (m_vel.x > 0.0f && m_body->IsTouchingWallRight())) {
            m_vel.x = -m_vel.x;
            if (LevelObjectUtil::IsOnScreen(this, 0.0f)) {
                ++m_wallSounds;
                LevelObjectUtil::PlaySound(m_sound, kSound_Wall);
            }
        }
        tbVector3 v = m_body->GetVelocity();
        v.x = m_vel.x;
        m_body->SetVelocity(v);
        m_artRate = ArtRate(v.x, dt);
        m_anim->SetSpeed(m_artRate);
        m_wasOnGround = onGround ? 1 : 0;
    }
    if (m_body) m_prevVel = m_body->GetVelocity();
}
