#include "heroes/DoroDoduzuCapeProj.h"

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "effects/AnimTrailComponent.h"
#include "render/tbRenderPass.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"

const AttackDef DoroDoduzuCapeProj::kCapeFlameAttack = {1.0f, 10.0f, {1.0f, 0.0f, 0.0f}, 0,
                                                        2,    0.0f,  0.6666667f,         0x2000402u};
const AttackDef DoroDoduzuCapeProj::kCapeFlameStrongAttack = {1.0f, 20.0f, {1.0f, 1.0f, 0.0f}, 0,
                                                              2,    0.0f,  0.16666667f,        0x2000402u};
const AttackDef DoroDoduzuCapeProj::kCapeFinalAttack = {6.0f, 40.0f, {1.0f, 0.0f, 0.0f}, 0,
                                                        43,   0.0f,  0.6666667f,         0x2000402u};

namespace {

constexpr f32 kCapeProjDepth = -0.6f;
/// Level 6 passes behind its own path while its orbit point lies above the centre line.
constexpr f32 kCapeProjBehindDepth = -0.61f;
constexpr f32 kCapeProjQuarterTurn = 1.5707964f;
constexpr uint32 kCapeProjAttackMask = 6u;
constexpr uint32 kCapeProjFollow = 5u;
constexpr int32 kCapeProjFinalLevel = 6;

}  // namespace

const AttackDef& DoroDoduzuCapeProj::AttackForLevel(int32 level) {
    if (level >= 2 && level <= 5) return kCapeFlameStrongAttack;
    if (level == kCapeProjFinalLevel) return kCapeFinalAttack;
    return kCapeFlameAttack;
}

const AttackDef* DoroDoduzuCapeProj::TrailAttackForLevel(int32 level) {
    switch (level) {
        case 0:
        case 5: return &kCapeFlameAttack;
        case 3: return &kCapeFlameStrongAttack;
        default: return nullptr;
    }
}

const char* DoroDoduzuCapeProj::AnimForLevel(int32 level) {
    switch (level) {
        case 0:
        case 1:
        case 5: return "projectileL1";
        case kCapeProjFinalLevel: return "projectileFinal";
        default: return nullptr;
    }
}

const char* DoroDoduzuCapeProj::TrailForLevel(int32 level) {
    switch (level) {
        case 0:
        case 1:
        case 3:
        case 5: return "projectileL1Small";
        case 4: return "projectileL1";
        default: return nullptr;
    }
}

tbActor* DoroDoduzuCapeProj::MakeFromCast(tbEnv* env, const LanternFlame::CastShot& shot) {
    if (!env) return nullptr;
    auto* proj = new (std::nothrow) DoroDoduzuCapeProj(env, shot.at, shot.level, 0u, shot.attackId);
    if (!proj) return nullptr;
    proj->m_combat.SetAttackPlayerIndex(shot.playerIndex);
    for (CombatCore* core : proj->m_trailCores) {
        if (core) core->SetAttackPlayerIndex(shot.playerIndex);
    }
    proj->SetOrbitAngle(shot.phase);
    if (shot.spin != 0.0f) proj->SetOrbitSpeed(shot.spin);
    // The cast's frame picks among the sequence's frames; a shorter sequence wraps it.
    if (proj->m_anim && proj->m_anim->GetFrameCount() > 0) {
        proj->m_anim->SetFrame(shot.frame % proj->m_anim->GetFrameCount());
    }
    proj->Launch(shot.speed, 0.0f, 0.0f);
    env->AddActor(proj);
    return proj;
}

DoroDoduzuCapeProj::DoroDoduzuCapeProj(tbEnv* env, const tbVector3& position, int32 level, uint32 creator,
                                       int32 attackId)
    : tbActor(env, nullptr), m_level(level < 0 ? 0 : (level > kCapeProjFinalLevel ? kCapeProjFinalLevel : level)),
      m_creator(creator), m_attackId(attackId), m_combat(this) {
    SetTypeKey(kTypeKey);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    m_anim = new tbAnimComponent(&passWorld);
    m_anim->SetAnimResource(kBundle);
    m_anim->SetFollowTarget(&GetTransform(), kCapeProjFollow);
    m_anim->SetOffset(tbVector3(0.0f, 0.0f, kCapeProjDepth));
    AddComponent(m_anim, true);
    SetLevelAnim(m_level);
    m_combat.Init(env, m_anim, 1.0f, 0u, kCapeProjAttackMask);
    m_combat.SetOwnerEntity(this);
    AttackDef attack = kCapeFlameAttack;
    attack.m_pAttacker = this;
    m_combat.SetAttack(attack);
    m_combat.SetFollowFacing(false);
    AddComponent(&m_combat, false);
    SetupAttack(m_level);
    SetPosition(position);
    SetCullMode(kCull_OnAreaChange);
    m_centre = position;
    m_orbitRadius = OrbitRadiusForLevel(m_level);
}

DoroDoduzuCapeProj::~DoroDoduzuCapeProj() { RemoveComponent(&m_combat); }

void DoroDoduzuCapeProj::SetLevelAnim(int32 level) {
    if (!m_anim) return;
    if (const char* sequence = AnimForLevel(level)) {
        m_anim->PlaySequence(sequence, -1, 1.0f, true);
        m_anim->SetVisible(true);
    } else {
        m_anim->SetVisible(false);
    }
}

void DoroDoduzuCapeProj::SetupAttack(int32 level) {
    const int32 playerIndex = m_combat.GetAttackPlayerIndex();
    AttackDef attack = AttackForLevel(level);
    attack.m_pAttacker = this;
    m_combat.SetAttack(attack);
    m_combat.SetAttackPlayerIndex(playerIndex);
    m_combat.GetAttackData().SetId(m_attackId);
    const char* trail = TrailForLevel(level);
    if (!trail || m_trail || !m_anim) return;
    m_trail = new (std::nothrow) AnimTrailComponent(m_anim, kBundle, trail);
    if (!m_trail) return;
    AddComponent(m_trail, true);
    m_trail->SetEnabled(true);
    const AttackDef* trailAttack = TrailAttackForLevel(level);
    if (!trailAttack) return;
    // The trail copies strike too, with the shot's own attack id so a target is struck once.
    for (int32 i = 0; i < kTrailCores; ++i) {
        tbAnimComponent* copy = m_trail->GetCopy(i);
        if (!copy) continue;
        auto* core = new (std::nothrow) CombatCore(this);
        if (!core) continue;
        core->Init(GetEnv(), copy, 1.0f, 0u, kCapeProjAttackMask);
        core->SetOwnerEntity(this);
        AttackDef def = *trailAttack;
        def.m_pAttacker = this;
        core->SetAttack(def);
        core->SetAttackPlayerIndex(playerIndex);
        core->GetAttackData().SetId(m_attackId);
        core->SetFollowFacing(false);
        AddComponent(core, true);
        m_trailCores[i] = core;
    }
}

void DoroDoduzuCapeProj::Launch(f32 vx, f32 vy, f32 vz) {
    const bool left = vx < 0.0f;
    FaceDirection(left ? -1.0f : 1.0f);
    const auto mirror = [left](CombatCore& core) {
        tbVector3 dir = core.GetAttackData().GetKnockbackDir();
        if (left && dir.x > 0.0f) dir.x = -dir.x;
        core.GetAttackData().SetKnockbackDir(dir);
    };
    mirror(m_combat);
    for (CombatCore* core : m_trailCores) {
        if (core) mirror(*core);
    }
    if (vx == 0.0f && vy != 0.0f && m_anim) m_anim->SetAngle(vy > 0.0f ? kCapeProjQuarterTurn : -kCapeProjQuarterTurn);
    m_velocity = tbVector3(vx, vy, vz);
}

void DoroDoduzuCapeProj::Update(float dt) {
    tbActor::Update(dt);
    const f32 step = GetDeltaTime();
    m_age += step;
    if (m_age >= kLifetime && !IsDestroyPending()) SetFlag(kFlag_DestroyPending);
    // Velocity-Verlet, so a shot given an acceleration later still moves true.
    m_velocity += m_acceleration * (step * 0.5f);
    m_centre += m_velocity * step;
    m_velocity += m_acceleration * (step * 0.5f);
    m_orbitAngle += m_orbitSpeed * step;
    const tbVector3 offset(-std::sin(m_orbitAngle) * m_orbitRadius, std::cos(m_orbitAngle) * m_orbitRadius, 0.0f);
    if (m_level == kCapeProjFinalLevel && m_anim) {
        const f32 depth = m_centre.y + offset.y <= GetPosition().y ? kCapeProjDepth : kCapeProjBehindDepth;
        m_anim->SetOffset(tbVector3(0.0f, 0.0f, depth));
    }
    SetPosition(m_centre + offset);
}
