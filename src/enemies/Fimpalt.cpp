#include "enemies/Fimpalt.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "core/tbHash.h"
#include "framework/PaletteManager.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "minigames/BattleSpawnerEntry.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "pickups/PickupUtil.h"
#include "player/WaterListener.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"

namespace {

constexpr tbVector3 kFimpaltHalfSize(0.78f, 1.4f, 1.0f);
constexpr tbVector3 kFimpaltSpriteOffset(0.0f, -1.4f, 2.0f);
constexpr uint32 kFimpaltPriority = 5, kFimpaltCategory = 16, kFimpaltMask = 0x82C7;
constexpr f32 kFimpaltGravity = -96.0f;
constexpr f32 kFimpaltTile = 1.6f;
constexpr f32 kFimpaltWallProbe = 0.3f;
constexpr f32 kFimpaltTurnCooldown = 1.1f, kFimpaltWanderTime = 8.0f;

enum FimpaltSound : int32 {
    kFimpaltSound_LargeJump = 198,
    kFimpaltSound_Antic = 258,
    kFimpaltSound_Whip = 92,
};

AttackDef MakeWhipAttack() {
    AttackDef def;
    def.m_damage = 2.0f;
    def.m_force = 25.0f;
    def.m_knockbackDir = tbVector3(1.0f, 0.0f, 0.0f);
    def.m_type = 1;
    def.m_damageTimeout = 0.25f;
    return def;
}

PauseModeRule MakeWatchRule() {
    PauseModeRule rule;
    rule.giveUpTime = 1.8f;
    rule.farDx = 4.8f;
    rule.giveUpInGroundMode = true;
    return rule;
}

// The type names' hashes, made once at start.
const uint32 kFimpaltTypeHashes[] = {tbHash::HashString("normal"), tbHash::HashString("patrolStart"),
                                     tbHash::HashString("patrol"), tbHash::HashString("stationary"),
                                     tbHash::HashString("noHit")};

f32 FimpaltSign(f32 x) { return x < 0.0f ? -1.0f : 1.0f; }

}  // namespace

const AttackDef Fimpalt::kWhipAttack = MakeWhipAttack();
const PauseModeRule Fimpalt::kWatchRule = MakeWatchRule();

int32 Fimpalt::TypeFromName(const char* name) {
    if (!name) return kType_Normal;
    const uint32 hash = tbHash::HashString(name);
    for (int32 i = 0; i < 5; ++i) {
        if (kFimpaltTypeHashes[i] == hash) return i;
    }
    return kType_Normal;
}

bool Fimpalt::InWhipWindow(f32 dx, f32 dy) {
    const f32 ax = std::fabs(dx);
    return ax >= 0.6f && ax <= 11.0f && dy >= -3.0f && dy <= 5.0f;
}

f32 Fimpalt::KnockbackSpeed(bool noPush, bool strong) {
    if (noPush) return 0.0f;
    return strong ? 50.0f : 30.0f;
}

f32 Fimpalt::WalkDirectionFor(f32 dx, f32 facing, f32 current) {
    const f32 ax = std::fabs(dx);
    if (ax > 11.5f) return facing;
    if (ax <= 4.0f) return -facing;
    return current;
}

Fimpalt::Fimpalt(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& facing)
    : EnemyEntity(env, spawnPoint, position), m_knockback(nullptr, 0.0f, 0.0f), m_lightningFlash(this) {
    SetTypeKey(kTypeKey);
    m_spawnAt = position;
    bool engageYGiven = false;
    if (spawnPoint) {
        m_type = TypeFromName(spawnPoint->GetProperty("type"));
        const f32 ex = spawnPoint->GetPropertyFloat("ENGAGE_X", 0.0f);
        if (ex != 0.0f) m_engageX = ex * kFimpaltTile;
        const f32 ey = spawnPoint->GetPropertyFloat("ENGAGE_Y", 0.0f);
        if (ey != 0.0f) {
            m_engageY = ey * kFimpaltTile;
            engageYGiven = true;
        }
        const f32 rx = spawnPoint->GetPropertyFloat("RANGE_X", 0.0f);
        if (rx != 0.0f) m_rangeX = rx * kFimpaltTile;
    }
    const bool patrols = m_type == kType_PatrolStart || m_type == kType_Patrol;
    if (patrols && !engageYGiven) m_engageX = 6.0f;
    m_state.SetState(patrols ? kFimpaltState_Patrol : kFimpaltState_Wander);
    if (facing.x < 0.0f) FaceLeft();

    tbAnimComponent* anim = MakeSprite(kBundle, kFimpaltSpriteOffset);
    anim->PlaySequence("idle", -1, 1.0f, true);
    SetPalette(uint16(kPalette));
    if (PaletteManager::Exists()) {
        if (const tbTexture* texture = PaletteManager::GetInstance()->GetPalette(kPalette, true))
            anim->SetOverridePalette(texture);
    }
    MakeCharacter(position, &kFimpaltHalfSize, 3.0f, kFimpaltPriority, kFimpaltCategory);
    if (m_pBody) {
        m_pBody->SetCollisionFilter(kFimpaltCategory, kFimpaltMask);
        m_pBody->SetFriction(1.0f);
    }
    SetGravity(kFimpaltGravity);
    m_combat.Init(env, anim, 3.0f, 2, 1);
    SetTouchAttack(false);
    m_knockback.SetTargets(env, m_pBody);
    AddComponent(&m_knockback, false);
    if (gkEnv* screen = GetScreen()) {
        m_waterListener = new WaterListener(screen, this, m_pBody, kFimpaltHalfSize * 0.9f,
                                            WaterListener::kOption_Bubbles | WaterListener::kOption_Splashes);
        AddComponent(m_waterListener, true);
    }
    m_lightningFlash.SetTargets(this, anim);
    AddComponent(&m_lightningFlash, false);
    SetEnemyFlags(m_type == kType_Stationary ? 0x102 : 0x103);
    m_walkDir = ApplyFacing(1.0f);
    m_whipCooldown = tbRandom::Range(0.25f, 0.375f);
    InitPhysics();
}

Fimpalt::~Fimpalt() {
    RemoveComponent(&m_lightningFlash);
    RemoveComponent(&m_knockback);
}

bool Fimpalt::IsInWater() const { return m_waterListener && m_waterListener->IsInWater(); }

bool Fimpalt::IsWallAt(f32 direction) const {
    if (m_pBody && m_pBody->IsBlockedHorizontally(direction)) return true;
    tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(GetEnv());
    if (!world || !m_pBody) return false;
    // A level ray across from the body's middle to 0.3 beyond its side.
    const tbVector3 from = GetPosition();
    const f32 reach = m_pBody->GetHalfExtents().x + kFimpaltWallProbe;
    return world->RayCastHit(from, from + tbVector3(FimpaltSign(direction) * reach, 0.0f, 0.0f),
                             m_pBody->GetMaskBits());
}

bool Fimpalt::IsPastRange(f32 direction) const {
    if (m_rangeX == 0.0f) return false;
    const f32 off = GetPosition().x - m_spawnAt.x;
    return off * direction > 0.0f && std::fabs(off) > m_rangeX;
}

bool Fimpalt::IsInEngageBox() {
    if (!GetTarget()) return false;
    const tbVector3 v = GetVectorFromTarget();
    if (m_engageX != 0.0f && std::fabs(v.x) > m_engageX) return false;
    if (m_engageY != 0.0f && std::fabs(v.y) > m_engageY) return false;
    return GetTargetDistance() <= m_engageX;
}

bool Fimpalt::TryWhip(f32 dx, f32 dy) {
    if (m_knockback.IsRunning() || m_whipCooldown > 0.0f) return false;
    if (!InWhipWindow(dx, dy)) return false;
    m_state.SetState(kFimpaltState_Whip);
    m_whipCooldown = tbRandom::Range(0.5f, 0.75f);
    return true;
}

void Fimpalt::TurnAbout() {
    if (IsFacingLeft())
        FaceRight();
    else
        FaceLeft();
}

void Fimpalt::WalkingRule(f32 speed) {
    if (!GetTarget()) return;
    FaceTarget(0.0f);
    const tbVector3 v = GetVectorFromTarget();
    if (IsWallAt(m_walkDir) || IsPastScreenEdge(m_walkDir, 0.0f) || IsPastRange(m_walkDir)) {
        m_walkDir = -m_walkDir;
        m_turnCooldown = kFimpaltTurnCooldown;
    } else {
        m_turnCooldown -= m_state.GetDeltaTime();
        if (m_turnCooldown < 0.0f) {
            m_walkDir = WalkDirectionFor(v.x, ApplyFacing(1.0f), m_walkDir);
            m_turnCooldown = 0.0f;
        }
        if (m_pBody && !m_knockback.IsRunning()) {
            m_pBody->AddMovementX(m_state.IsStatePending() ? 0.0f : speed * m_walkDir);
        }
    }
    TryWhip(v.x, v.y);
}

void Fimpalt::OnWaveStart() {
    m_jumpIn = true;
    m_state.SetState(BattleSpawnerEntry::s_leapIn == 1 ? kFimpaltState_JumpHigh : kFimpaltState_Engage);
}

void Fimpalt::OnEnterState() {
    tbAnimComponent* anim = m_pAnim;
    const int32 state = m_state.GetState();
    switch (state) {
        case kFimpaltState_Wander: anim->PlaySequence("walk", -1, 1.0f, true); break;
        case kFimpaltState_Engage:
            anim->PlaySequence("walk", -1, 1.3f, true);
            if (m_state.GetPreviousState() != kFimpaltState_Whip) {
                m_wanderToggle = true;
                m_wanderTimer = kFimpaltWanderTime;
            }
            m_walkDir = ApplyFacing(1.0f);
            m_turnCooldown = 0.0f;
            m_wasInside = !m_jumpIn;
            break;
        case kFimpaltState_BackOff: anim->PlaySequence("walk", -1, -1.0f, true); break;
        case kFimpaltState_Watch: anim->PlaySequence("walk", -1, 1.0f); break;
        case kFimpaltState_Patrol:
            anim->PlaySequence("walk", -1, 1.0f);
            m_walkDir = ApplyFacing(1.0f);
            break;
        case kFimpaltState_JumpHigh:
        case kFimpaltState_Jump: {
            anim->PlaySequence("jumpRise", -1, 1.0f, true);
            const f32 up = (state == kFimpaltState_JumpHigh || m_jumpIn) ? 36.0f : 28.0f;
            SetVelocity(tbVector3(0.0f, up, 0.0f));
            PlaySound(kFimpaltSound_LargeJump);
            m_walkDir = ApplyFacing(1.0f);
            m_ceiling = false;
            break;
        }
        case kFimpaltState_Fall: anim->PlaySequence("jumpFall", -1, 1.0f); break;
        case kFimpaltState_Whip:
            anim->PlaySequence("whip_antic", 1, 1.0f, true);
            m_combat.SetAttack(kWhipAttack);
            m_hurt = false;
            PlaySoundPitched(kFimpaltSound_Antic, 0.8f, 0.14f);
            break;
        case kState_Death:
            anim->SetSpeed(0.0f);
            m_knockback.Start(0.0f, 0.0f, 0.0f);
            if (IsInWater()) m_waterListener->SpawnBubbles(6);
            EnemyEntity::OnEnterState();
            break;
        default: EnemyEntity::OnEnterState(); break;
    }
}

void Fimpalt::UpdateEngage(f32 dt, const tbVector3& v) {
    if (m_whipCooldown > 0.0f) m_whipCooldown -= dt;
    m_wanderTimer -= dt;
    if (m_wanderTimer <= 0.0f) {
        m_wanderTimer = kFimpaltWanderTime;
        m_wanderToggle = !m_wanderToggle;
        m_jitterTimer = tbRandom::Range(0.4f, 0.6f);
    }
    const bool inside = IsInEngageBox();
    if (inside) m_wasInside = true;
    if (!inside && m_wasInside) {
        m_state.SetState(kFimpaltState_Wander);
        return;
    }
    if (m_wanderToggle && std::fabs(v.x) < 10.0f) {
        m_jitterTimer -= dt;
        if (m_jitterTimer <= 0.0f) {
            m_jitterTimer = tbRandom::Range(0.4f, 0.6f);
            m_walkDir = -m_walkDir;
            m_turnCooldown = kFimpaltTurnCooldown;
        }
    }
    if (m_calmTimer < 0.5f && v.y < 0.0f && std::fabs(v.x) < 8.0f) m_walkDir = -ApplyFacing(1.0f);
    WalkingRule(8.0f);
}

void Fimpalt::UpdateWatch(f32 t, const tbVector3& v, bool hasTarget) {
    const bool bothWalls = IsWallAt(1.0f) && IsWallAt(-1.0f);
    const PauseModeRule::Verdict verdict =
        kWatchRule.Decide(m_watchMode, t, std::fabs(v.x), std::fabs(v.y), IsFacingTarget(), !bothWalls);
    if (verdict == PauseModeRule::kVerdict_GiveUp) {
        m_state.SetState(kFimpaltState_Patrol);
    } else if (verdict == PauseModeRule::kVerdict_Resume && hasTarget) {
        m_state.SetState(kFimpaltState_Engage);
    }
}

void Fimpalt::UpdatePatrol(f32 t, const tbVector3& v, bool hasTarget) {
    const f32 ahead = m_walkDir;
    const bool blockedAhead = IsWallAt(ahead) || IsPastScreenEdge(ahead, 0.0f);
    if (!blockedAhead) {
        if (m_pBody) m_pBody->AddMovementX(3.0f * m_walkDir);
        if (t >= 0.7f && hasTarget && std::fabs(v.x) <= m_engageX) m_state.SetState(kFimpaltState_Engage);
    } else if (!IsWallAt(-ahead)) {
        TurnAbout();
        m_walkDir = -m_walkDir;
    } else {
        m_watchMode = PauseModeRule::kMode_Ground;
        m_state.SetState(kFimpaltState_Watch, true);
    }
}

void Fimpalt::UpdateJump(int32 state, f32 t) {
    if (state == kFimpaltState_JumpHigh && m_pBody) m_pBody->AddMovementX(14.0f * m_walkDir);
    if (m_pBody && m_pBody->IsTouchingCeiling()) m_ceiling = true;
    if (IsRelaunching(IsInWater(), t)) SetVelocity(tbVector3(0.0f, 36.0f, 0.0f));
    if (ApplyAirborneRules(IsInWater())) {
        m_state.SetState(kState_Death);
    } else if (GetVelocity().y <= -10.0f) {
        m_state.SetState(kFimpaltState_Fall);
    } else if (IsOnGround() && t >= 0.15f) {
        m_state.SetState(kFimpaltState_Engage);
    }
}

void Fimpalt::UpdateFall() {
    if (m_jumpIn && m_pBody) m_pBody->AddMovementX(14.0f * m_walkDir);
    if (ApplyAirborneRules(IsInWater())) {
        m_state.SetState(kState_Death);
    } else if (IsOnGround()) {
        m_state.SetState(kFimpaltState_Engage);
    }
    if (m_state.IsStatePending() && m_state.GetPreviousState() == kFimpaltState_JumpHigh) m_jumpIn = false;
}

void Fimpalt::UpdateWhip(tbAnimComponent* anim) {
    if (anim->HasFinished("whip_antic")) {
        anim->PlaySequence("whip", 1, 1.0f, true);
        PlaySoundPitched(kFimpaltSound_Whip, 0.7f, 0.02f);
    } else if (anim->HasFinished("whip")) {
        SetTouchAttack(false);
        m_state.SetState(kFimpaltState_Engage);
    }
}

void Fimpalt::UpdateState() {
    const int32 state = m_state.GetState();
    const f32 t = m_state.GetTimeInState();
    const f32 dt = m_state.GetDeltaTime();
    tbAnimComponent* anim = m_pAnim;
    m_calmTimer = m_calmTimer + dt > kCalmCap ? kCalmCap : m_calmTimer + dt;
    const bool hasTarget = GetTarget() != nullptr;
    const tbVector3 v = hasTarget ? GetVectorFromTarget() : tbVector3(1000.0f, 0.0f, 0.0f);
    switch (state) {
        case kFimpaltState_Wander:
            WalkingRule(3.0f);
            if (!m_state.IsStatePending() && IsInEngageBox()) m_state.SetState(kFimpaltState_Engage);
            break;
        case kFimpaltState_Engage: UpdateEngage(dt, v); break;
        case kFimpaltState_BackOff: {
            const f32 back = -ApplyFacing(1.0f);
            if (m_pBody) m_pBody->AddMovementX(1.2f * back);
            if (IsWallAt(back) || t >= 1.75f) m_state.SetState(kFimpaltState_Watch);
            break;
        }
        case kFimpaltState_Watch: UpdateWatch(t, v, hasTarget); break;
        case kFimpaltState_Patrol: UpdatePatrol(t, v, hasTarget); break;
        case kFimpaltState_JumpHigh:
        case kFimpaltState_Jump: UpdateJump(state, t); break;
        case kFimpaltState_Fall: UpdateFall(); break;
        case kFimpaltState_Whip: UpdateWhip(anim); break;
        default: EnemyEntity::UpdateState(); break;
    }
    if ((state == kFimpaltState_Wander || state == kFimpaltState_Engage || state == kFimpaltState_Watch) &&
        !m_state.IsStatePending() && GetVelocity().y <= -1.0f) {
        m_state.SetState(kFimpaltState_Fall);
    }
}

uint32 Fimpalt::GetHitFlags(const AttackData& attack) {
    const int32 type = attack.GetType();
    if (type == 4 || (type == 40 && attack.GetOrigin().y > GetPosition().y + 0.4f)) {
        m_whipCooldown = tbRandom::Range(0.7f, 0.95f);
        return 34;
    }
    return EnemyEntity::GetHitFlags(attack);
}

void Fimpalt::OnDamaged(const AttackData& attack) {
    m_hurt = true;
    m_whipCooldown = tbRandom::Range(0.5f, 0.75f);
    if (attack.GetType() == 34 || attack.GetType() == 35) m_calmTimer = 0.0f;
    if (IsInWater()) m_waterListener->SpawnBubbles(3);
    const f32 speed = KnockbackSpeed(attack.HasFlags(0x100000), attack.HasFlags(0x20000));
    const f32 side = attack.HasFlags(0x2) ? (attack.GetOrigin().x > GetPosition().x ? -1.0f : 1.0f)
                                          : FimpaltSign(attack.GetKnockbackDir().x);
    m_knockback.Start(side * speed, 0.16666667f, side * 300.0f);
    if (m_state.GetState() == kFimpaltState_Patrol) m_state.SetState(kFimpaltState_Engage);
    TargetAttacker(attack);
    EnemyEntity::OnDamaged(attack);
}
