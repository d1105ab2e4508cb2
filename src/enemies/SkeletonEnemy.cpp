#include "enemies/SkeletonEnemy.h"

#include <cmath>
#include <cstring>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "effects/DebrisEffect.h"
#include "effects/Explosion.h"
#include "enemies/SkeletonHead.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "minigames/BattleSpawnerEntry.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "pickups/PickupUtil.h"
#include "player/WaterListener.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr tbVector3 kSkeletonHalfSize(0.78f, 1.4f, 1.0f);
constexpr tbVector3 kSkeletonSpriteOffset(0.0f, -1.4f, 2.0f);
constexpr uint32 kSkeletonPriority = 3, kSkeletonCategory = 0x40010, kSkeletonMask = 0x82C7;
constexpr uint32 kSkeletonJumpInCategory = 16;
constexpr f32 kSkeletonGravity = -96.0f;
constexpr uint32 kSkeletonFlags = 0x100103, kSkeletonHeadFlags = 0x100102;
constexpr uint32 kSkeletonRemovedFlags = 0x1C;
constexpr uint32 kSkeletonDefence = 2;
constexpr int32 kSkeletonPersistCulled = 11;

// Reach of the sword: |dx| from 0.6 to 3.9 (the rising kind 5.6), dy from -3 to 5.
constexpr f32 kSwingNear = 0.6f, kSwingFar = 3.9f, kSwingFarRise = 5.6f, kSwingBelow = -3.0f, kSwingAbove = 5.0f;
constexpr f32 kWalkSpeed = 7.5f, kHeadlessSpeed = 9.75f, kAirSpeed = 14.0f, kLeaveSpeed = 13.0f;
constexpr f32 kJumpSpeed = 36.0f, kLeaveJump = 27.0f, kJumpInRise = 32.0f, kSwingHop = 14.0f;
constexpr f32 kFallStart = -1.0f, kJumpFallSpeed = -10.0f;
constexpr f32 kDisengageX = 28.8f, kDisengageY = 12.0f;
constexpr f32 kBackOffX = 3.5f, kForwardX = 10.0f, kTurnPeriod = 1.0f;
constexpr f32 kRisePushed = 7.5f;
constexpr f32 kSkeletonProbeDepth = 0.3f, kProbeOffset = 0.1f, kProbeCentre = 0.0001f;
constexpr f32 kShakeX = 0.22f;
constexpr f32 kTile = 1.6f;

enum SkeletonSound : int32 {
    kSkeletonSound_Swing = 130,
    kSkeletonSound_Jump = 304,
    kSkeletonSound_Explode = 128,
    kSkeletonSound_LargeJump = 198,
};

enum SkeletonPalette : int32 {
    kSkeletonPalette_Normal = 48,
    kSkeletonPalette_Headless = 49,
    kSkeletonPalette_Summoned = 50,
    kSkeletonPalette_Rise = 478,
};

/// One "TYPE" name: the type it gives and whether it starts headless.
struct SkeletonTypeRow {
    const char* name;
    int32 type;
    bool headless;
};
constexpr SkeletonTypeRow kSkeletonTypes[] = {
    {"HEAVY", SkeletonEnemy::kType_Heavy, false},
    {"HEAD", SkeletonEnemy::kType_Head, false},
    {"HEADLESS", SkeletonEnemy::kType_Head, true},
    {"RISE", SkeletonEnemy::kType_Rise, false},
};
constexpr f32 kRiseRangeX = 6.4f, kRiseRangeY = 12.8f;

AttackDef MakeSwordAttack() {
    AttackDef def;
    def.m_damage = 2.0f;
    def.m_force = 25.0f;
    def.m_knockbackDir = tbVector3(1.0f, 0.0f, 0.0f);
    def.m_type = 1;
    def.m_damageTimeout = 0.25f;
    return def;
}

const tbTexture* SkeletonPaletteTexture(int32 index) {
    return PaletteManager::Exists() ? PaletteManager::GetInstance()->GetPalette(index, true) : nullptr;
}

f32 SkeletonSign(f32 x) { return x < 0.0f ? -1.0f : 1.0f; }

}  // namespace

const AttackDef SkeletonEnemy::kSwordAttack = MakeSwordAttack();

int32 SkeletonEnemy::PaletteFor(int32 type, bool engage) {
    if (type == kType_Head) return kSkeletonPalette_Headless;
    if (type == kType_Summoned || !engage) return kSkeletonPalette_Summoned;
    if (type == kType_Rise) return kSkeletonPalette_Rise;
    return kSkeletonPalette_Normal;
}

SkeletonEnemy::SkeletonEnemy(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& facing,
                             bool summoned)
    : EnemyEntity(env, spawnPoint, position), m_knockback(nullptr, 0.0f, 0.0f), m_lightningFlash(this) {
    SetTypeKey(kTypeKey);
    m_spawnAt = position;
    bool jumpIn = false;
    if (summoned) {
        m_type = kType_Summoned;
    } else if (spawnPoint) {
        if (const char* name = spawnPoint->GetProperty("TYPE")) {
            for (const SkeletonTypeRow& row : kSkeletonTypes) {
                if (std::strcmp(name, row.name) == 0) {
                    m_type = row.type;
                    m_headless = row.headless;
                }
            }
        }
        if (m_type == kType_Rise) {
            m_rangeX = kRiseRangeX;
            m_rangeY = kRiseRangeY;
        }
        jumpIn = spawnPoint->HasProperty("JUMP_IN");
        m_edge = spawnPoint->HasProperty("EDGE");
        m_engage = !spawnPoint->HasProperty("NOENGAGE");
        const f32 tiles = spawnPoint->GetPropertyFloat("tileRange", 0.0f);
        if (tiles != 0.0f) m_rangeX = tiles * kTile;
        const f32 tilesY = spawnPoint->GetPropertyFloat("tileRangeY", 0.0f);
        if (tilesY != 0.0f) m_rangeY = tilesY * kTile;
        m_distanceRange = spawnPoint->GetPropertyFloat("distanceRange", m_distanceRange);
        m_onExitRange = spawnPoint->GetPropertyBool("onExitRange");
        if (spawnPoint->GetPersistMode() == kSkeletonPersistCulled) SetCullMode(2);
    }
    if (summoned) {
        m_state.SetState(kSkeletonState_Rise);
    } else if (jumpIn) {
        m_state.SetState(kSkeletonState_Hidden);
    } else if (m_headless) {
        m_state.SetState(kSkeletonState_HeadlessWalk);
    } else {
        m_state.SetState(kSkeletonState_Watch);
    }
    if (facing.x < 0.0f) FaceLeft();

    m_paletteIndex = PaletteFor(m_type, m_engage);
    tbAnimComponent* anim = MakeSprite(m_type == kType_Heavy ? kHeavyBundle : kBundle, kSkeletonSpriteOffset);
    anim->PlaySequence("idle", -1, 1.0f, true);
    SetPalette(uint16(m_paletteIndex));
    if (const tbTexture* palette = SkeletonPaletteTexture(m_paletteIndex)) anim->SetOverridePalette(palette);
    MakeCharacter(position, &kSkeletonHalfSize, 1.0f, kSkeletonPriority, kSkeletonCategory);
    if (m_pBody) {
        m_pBody->SetCollisionFilter(kSkeletonCategory, kSkeletonMask);
        m_pBody->SetFriction(1.0f);
    }
    SetBodyGravity(jumpIn ? 0.0f : kSkeletonGravity);
    const bool weak = !m_engage || m_type == kType_Summoned;
    m_combat.Init(env, anim, weak ? 1.0f : 2.0f, kSkeletonDefence, 1);
    SetTouchAttack(false);
    m_knockback.SetTargets(env, m_pBody);
    AddComponent(&m_knockback, false);
    if (gkEnv* screen = GetScreen()) {
        m_waterListener = new WaterListener(screen, this, m_pBody, kSkeletonHalfSize,
                                            WaterListener::kOption_Bubbles | WaterListener::kOption_Splashes);
        AddComponent(m_waterListener, true);
    }
    m_lightningFlash.SetTargets(this, anim);
    AddComponent(&m_lightningFlash, false);
    uint32 flags = m_type == kType_Head ? kSkeletonHeadFlags : kSkeletonFlags;
    if (jumpIn) flags |= kEnemyFlag_HazardProof;
    SetEnemyFlags(flags);
    DrawCooldown();
    InitPhysics();
}

SkeletonEnemy::~SkeletonEnemy() {
    RemoveComponent(&m_lightningFlash);
    RemoveComponent(&m_knockback);
}

void SkeletonEnemy::DrawCooldown() {
    const f32 r = tbRandom::UnitF();
    m_attackCooldown = m_type == kType_Rise ? 0.3f + r * 0.2f : 1.0f / 3.0f + r * (1.0f / 3.0f);
}

void SkeletonEnemy::SetBodyGravity(f32 g) { SetGravity(g); }

bool SkeletonEnemy::IsInWater() const { return m_waterListener && m_waterListener->IsInWater(); }

bool SkeletonEnemy::IsDropAt(f32 direction, f32 offset) const {
    return TestCollisionAt(kSkeletonProbeDepth, direction < 0.0f ? -offset : offset);
}

bool SkeletonEnemy::IsDying() const { return m_state.GetState() == kState_Death || m_combat.IsDead(); }

// --- orders and outside calls ------------------------------------------------------------

void SkeletonEnemy::OrderCrumble(f32 seconds) {
    // A corpse stays a corpse: a crumble would bring it back into a second burst.
    if (IsDying() || m_state.GetState() == kSkeletonState_Explode) return;
    m_crumbleTime = seconds;
    m_state.SetState(kSkeletonState_Crumble);
}

void SkeletonEnemy::OrderLeave() {
    if (IsDying() || m_state.GetState() == kSkeletonState_Explode) return;
    m_state.SetState(kSkeletonState_Leave);
}

void SkeletonEnemy::OrderFreeze() {
    if (IsDying() || m_state.GetState() == kSkeletonState_Explode) return;
    m_state.SetState(kSkeletonState_Frozen);
}

void SkeletonEnemy::OnWaveStart() {
    m_spawnerMade = true;
    m_state.SetState(BattleSpawnerEntry::s_leapIn == 1 ? kSkeletonState_Jump : kSkeletonState_Walk);
}

void SkeletonEnemy::Jolt(f32 strength, f32 seconds) {
    EnemyEntity::Jolt(strength, seconds);
    if (m_headless) m_state.SetState(kSkeletonState_HeadlessFall);
}

// --- hits --------------------------------------------------------------------------------

void SkeletonEnemy::OnDamaged(const AttackData& attack) {
    const tbVector3 origin = attack.GetOrigin();
    const f32 away =
        origin != tbVector3() ? (origin.x > GetPosition().x ? -1.0f : 1.0f) : SkeletonSign(attack.GetKnockbackDir().x);
    if (m_type == kType_Head) {
        SetVelocity(tbVector3(14.0f * away, 18.0f, 0.0f));
        m_state.SetState(kSkeletonState_HeadOff);
    } else if (!attack.HasFlags(0x400000) && !attack.HasFlags(0x100000)) {
        m_knockback.Start(30.0f * away, 1.0f / 6.0f, 200.0f * away);
    }
    EnemyEntity::OnDamaged(attack);
}

void SkeletonEnemy::OnKilled(const AttackData& attack) {
    if (attack.GetType() == 34) m_killedByType34 = true;
    EnemyEntity::OnKilled(attack);
}

bool SkeletonEnemy::CanSwing() {
    if (m_knockback.IsRunning() || m_attackCooldown > 0.0f || !GetTarget()) return false;
    const tbVector3 v = GetVectorFromTarget();
    const f32 ax = std::fabs(v.x);
    const f32 far = m_type == kType_Rise ? kSwingFarRise : kSwingFar;
    if (ax < kSwingNear || ax > far || v.y < kSwingBelow || v.y > kSwingAbove) return false;
    return m_type != kType_Summoned || IsFacingTarget();
}

bool SkeletonEnemy::TrySwing() {
    if (!CanSwing()) return false;
    m_state.SetState(kSkeletonState_Swing);
    return true;
}

void SkeletonEnemy::CountDown() {
    m_attackCooldown -= m_state.GetDeltaTime();
    if (m_attackCooldown < 0.0f) m_attackCooldown = 0.0f;
}

void SkeletonEnemy::FallCheck() {
    if (m_state.IsStatePending()) return;
    if (GetVelocity().y <= kFallStart) m_state.SetState(kSkeletonState_Fall);
}

void SkeletonEnemy::DropHead() {
    if (m_headless || m_type == kType_Summoned) return;
    m_headless = true;
    tbEnv* env = GetEnv();
    if (!env || env->CountActorsByType(SkeletonHead::kTypeKey) >= int32(kMaxHeads)) return;
    tbVector3 at = GetPosition();
    if (m_pAnim && m_pAnim->HasNode("head_point")) at += m_pAnim->GetOffset() + m_pAnim->GetNodePosition("head_point");
    if (tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env)) {
        const tbShape box(at + tbVector3(ApplyFacing(0.8f), 0.25f, 0.0f), 0.25f, 0.25f, 1.0f);
        if (world->QueryShape(box, kPhysMask_Solid, 0, false, 0)) at.x = GetPosition().x + ApplyFacing(0.1f);
    }
    const int32 headType = m_type == kType_Heavy ? SkeletonHead::kHead_Heavy : SkeletonHead::kHead_Normal;
    SkeletonHead::Def def;
    def.faceLeft = IsFacingLeft();
    def.palette = m_paletteIndex;
    def.type = headType;
    def.flip = m_killedByType34;
    auto* head = new SkeletonHead(env, nullptr, at, def);
    head->GetCombat().CopyDamageTimeouts(m_combat);
    env->AddActor(head);
}

// --- states ------------------------------------------------------------------------------

void SkeletonEnemy::EnterWalk() {
    m_pAnim->PlaySequence("walk", -1, 1.0f);
    if (m_state.GetPreviousState() == kSkeletonState_Watch) m_walkDir = ApplyFacing(1.0f);
    if (m_state.GetPreviousState() == kSkeletonState_Swing) m_walkDir = -m_walkDir;
}

void SkeletonEnemy::EnterPause() {
    m_pAnim->PlaySequence("idle", -1, 1.0f);
    m_idlePause = m_type == kType_Rise ? 0.25f : 1.0f;
    // The draw is made and left unused, so the random sequence stays where it has been.
    (void)tbRandom::Next();
}

void SkeletonEnemy::EnterSwing() {
    SetVelocityX(0.0f);
    m_pAnim->PlaySequence("attack", 1, 1.0f, true);
    m_combat.SetAttack(kSwordAttack);
    DrawCooldown();
}

void SkeletonEnemy::EnterJump() {
    m_pAnim->PlaySequence("jumpRise", -1, 1.0f, true);
    SetVelocity(tbVector3(0.0f, kJumpSpeed, 0.0f));
    PlaySound(kSkeletonSound_Jump);
    m_walkDir = ApplyFacing(1.0f);
}

void SkeletonEnemy::EnterFrozen() {
    m_combat.SetAttackEnabled(false);
    m_combat.SetDefenseMask(0);
    SetVelocity(tbVector3());
    m_pAnim->PlaySequence("idle", -1, 1.0f);
}

void SkeletonEnemy::EnterLeave() {
    m_combat.SetAttackEnabled(false);
    m_combat.SetDefenseMask(0);
    if (m_pBody) m_pBody->SetMaskBits(0);
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    const f32 bottom = camera ? camera->GetBoundsOverride().GetMin().y : GetPosition().y;
    if (GetPosition().y > bottom + 3.2f) {
        m_pAnim->PlaySequence("jumpRise", -1, 1.0f);
        SetVelocityY(kLeaveJump);
        tbVector3 offset = m_pAnim->GetOffset();
        offset.z = -0.5f;
        m_pAnim->SetOffset(offset);
    } else {
        m_pAnim->PlaySequence("walk", -1, 1.0f);
        SetBodyGravity(0.0f);
    }
    FaceAwayFromScreenCenter();
}

void SkeletonEnemy::EnterCrumble() {
    SetVelocity(tbVector3());
    StartHurtFlash(3.0f, -1);
    m_combat.SetDefenseMask(0);
    m_pAnim->PlaySequence("idle", -1, 4.0f);
}

void SkeletonEnemy::EnterExplode() {
    PlaySound(kSkeletonSound_Explode);
    if (tbEnv* env = GetEnv()) env->AddActor(new Explosion(env, ExplosionDef(GetPosition(), 3)));
    AddEnemyFlags(kSkeletonRemovedFlags);
    SetFlag(kFlag_DestroyPending);
}

void SkeletonEnemy::EnterJumpIn() {
    FaceTarget(0.0f);
    if (m_pBody) m_pBody->SetMaskBits(0);
    m_pAnim->PlaySequence("jumpRise", -1, 1.0f);
    m_pAnim->SetVisible(true);
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    const f32 bottom = camera ? camera->GetBoundsOverride().GetMin().y : GetPosition().y;
    const tbVector3 at(GetPosition().x - ApplyFacing(1.7f), bottom - 1.6f, GetPosition().z);
    SetPosition(at);
    if (m_pBody) m_pBody->SetPosition(at);
    tbVector3 offset = m_pAnim->GetOffset();
    offset.z = -0.5f;
    m_pAnim->SetOffset(offset);
    SetBodyGravity(0.0f);
    m_jumpInRisen = false;
    m_combat.SetAttackEnabled(true);
    PlaySound(kSkeletonSound_LargeJump);
}

void SkeletonEnemy::OnEnterState() {
    const int32 state = m_state.GetState();
    tbAnimComponent* anim = m_pAnim;
    switch (state) {
        case kSkeletonState_Watch: anim->PlaySequence("idle", -1, 1.0f); break;
        case kSkeletonState_Walk: EnterWalk(); break;
        case kSkeletonState_Pause: EnterPause(); break;
        case kSkeletonState_Swing: EnterSwing(); break;
        case kSkeletonState_Jump: EnterJump(); break;
        case kSkeletonState_Fall: anim->PlaySequence("jumpFall", -1, 1.0f); break;
        case kSkeletonState_Rise:
            if (GetEnv()) DebrisEffect::SpawnGraveBones(GetEnv(), GetPosition() - tbVector3(0.0f, 0.9f, 0.0f), 0.0f);
            anim->PlaySequence("riseFromGround", 1, 1.0f, true);
            break;
        case kSkeletonState_Frozen: EnterFrozen(); break;
        case kSkeletonState_Leave: EnterLeave(); break;
        case kSkeletonState_Patrol: anim->PlaySequence("walk", -1, 1.0f); break;
        case kSkeletonState_Crumble: EnterCrumble(); break;
        case kSkeletonState_Explode: EnterExplode(); break;
        case kSkeletonState_HeadlessLand:
            anim->PlaySequence("headlessIdle", -1, 1.0f);
            SetVelocity(tbVector3());
            break;
        case kSkeletonState_HeadOff:
            DropHead();
            anim->PlaySequence("headlessJumpFall", -1, 1.0f);
            break;
        case kSkeletonState_HeadlessWalk: anim->PlaySequence("headlessWalk", -1, 1.0f); break;
        case kSkeletonState_HeadlessBump:
            SetVelocity(tbVector3());
            anim->PlaySequence("headlessWallCollide", 1, 1.0f, true);
            break;
        case kSkeletonState_HeadlessFall: anim->PlaySequence("headlessJumpFall", -1, 1.0f); break;
        case kSkeletonState_Hidden:
        case kSkeletonState_WaitExit:
            m_combat.SetDefenseMask(0);
            anim->SetVisible(false);
            m_combat.SetAttackEnabled(false);
            break;
        case kSkeletonState_JumpIn: EnterJumpIn(); break;
        case kState_Death:
            DropHead();
            m_knockback.Start(0.0f, 0.0f, 0.0f);
            EnemyEntity::OnEnterState();
            break;
        default: EnemyEntity::OnEnterState(); break;
    }
}

void SkeletonEnemy::OnExitState() {
    // The state component has already switched: the state being left is the previous one.
    switch (m_state.GetPreviousState()) {
        case kSkeletonState_Swing: SetTouchAttack(false); break;
        case kSkeletonState_HeadlessBump:
            if (IsFacingLeft())
                FaceRight();
            else
                FaceLeft();
            break;
        default: break;
    }
    EnemyEntity::OnExitState();
}

void SkeletonEnemy::UpdateWatch() {
    if (m_engage) {
        if (!GetTarget()) return;
        FaceTarget(0.0f);
        const tbVector3 v = GetVectorFromTarget();
        const bool inX = m_rangeX == 0.0f || (std::fabs(v.x) <= m_rangeX && (!m_edge || !IsDropAt(-v.x, kProbeOffset)));
        const bool inY = m_rangeY == 0.0f || std::fabs(v.y) <= m_rangeY;
        if (inX && inY && GetTargetDistance() <= m_distanceRange) m_state.SetState(kSkeletonState_Walk);
    } else {
        CountDown();
        TrySwing();
    }
}

void SkeletonEnemy::UpdateWalk() {
    const f32 dt = m_state.GetDeltaTime();
    CountDown();
    if (!GetTarget()) {
        m_state.SetState(kSkeletonState_Watch);
        return;
    }
    const tbVector3 v = GetVectorFromTarget();
    const bool within = std::fabs(v.x) <= kDisengageX && std::fabs(v.y) <= kDisengageY;
    if (within) m_spawnerMet = true;
    if (!within && (!m_spawnerMade || m_spawnerMet)) {
        m_state.SetState(kSkeletonState_Watch);
        return;
    }
    m_turnTimer += dt;
    FaceTarget(0.0f);
    const f32 forward = ApplyFacing(1.0f);
    const f32 ax = std::fabs(v.x);
    if (ax <= kBackOffX) {
        m_walkDir = -forward;
    } else if (ax >= kForwardX) {
        m_walkDir = forward;
        m_turnTimer = 0.0f;
    } else if (m_turnTimer >= kTurnPeriod) {
        m_walkDir = -m_walkDir;
        m_turnTimer = 0.0f;
    }
    bool pushedRise = false;
    if (m_type == kType_Rise && m_knockback.IsRunning() && std::fabs(m_knockback.GetSpeed()) >= kRisePushed) {
        m_walkDir = -SkeletonSign(m_knockback.GetSpeed());
        pushedRise = true;
    }
    bool stand = (m_knockback.IsRunning() && !pushedRise) || (m_edge && IsDropAt(m_walkDir, kProbeOffset)) ||
                 (m_walkDir != forward && IsDropAt(m_walkDir, kProbeOffset));
    if (TrySwing()) return;
    if (stand) {
        if (!m_pAnim->IsPlaying("idle")) m_pAnim->PlaySequence("idle", -1, 1.0f);
        if (!m_knockback.IsRunning()) SetVelocityX(0.0f);
        return;
    }
    const f32 rate = m_walkDir != forward ? forward : 1.0f;
    if (!m_pAnim->IsPlaying("walk")) m_pAnim->PlaySequence("walk", -1, rate);
    m_pAnim->SetSpeed(rate);
    SetVelocityX(kWalkSpeed * m_walkDir);
}

void SkeletonEnemy::UpdateSwing() {
    const f32 t = 0.4f;
    const bool ground = IsOnGround();
    if (m_state.PassedTime(t)) {
        PlaySound(kSkeletonSound_Swing);
        if (m_type == kType_Rise) {
            if (ground)
                SetVelocityY(kSwingHop);
            else
                SetVelocityX(ApplyFacing(kAirSpeed));
        }
    }
    const bool ended = m_pAnim->HasFinished("attack") && (m_type != kType_Rise || ground);
    if (!ended) return;
    const tbVector3 v = GetVectorFromTarget();
    if (std::fabs(v.x) <= 4.0f) m_walkDir = -ApplyFacing(1.0f);
    if (m_type == kType_Summoned) {
        m_state.SetState(kSkeletonState_Patrol);
    } else if (m_engage) {
        m_state.SetState((tbRandom::Next() & 1) ? kSkeletonState_Pause : kSkeletonState_Walk);
    } else {
        m_state.SetState(kSkeletonState_Watch);
    }
}

void SkeletonEnemy::UpdateJumpIn() {
    const tbVector3 v = GetVelocity();
    if (!m_jumpInRisen) {
        const f32 top = GetSpawnPoint() ? m_spawnAt.y - 2.4f : -1e30f;
        if (GetPosition().y <= top) {
            SetVelocityY(kJumpInRise);
            return;
        }
        m_jumpInRisen = true;
        SetBodyGravity(kSkeletonGravity);
    }
    if (v.y <= 18.0f && (m_uEnemyFlags & kEnemyFlag_HazardProof)) {
        m_combat.SetDefenseMask(kSkeletonDefence);
        tbVector3 offset = m_pAnim->GetOffset();
        offset.z = kSkeletonSpriteOffset.z;
        m_pAnim->SetOffset(offset);
        if (m_pBody) m_pBody->SetCollisionFilter(kSkeletonJumpInCategory, kSkeletonMask);
        m_uEnemyFlags &= ~uint32(kEnemyFlag_HazardProof);
    }
    if (v.y <= -5.0f && !m_pAnim->IsPlaying("jumpFall")) m_pAnim->PlaySequence("jumpFall", -1, 1.0f);
    if (!m_knockback.IsRunning() && m_combat.GetHealth() >= m_combat.GetMaxHealth()) SetVelocityX(ApplyFacing(4.0f));
    if (v.y <= -18.0f) {
        m_state.SetState(kSkeletonState_Fall);
    } else if (IsOnGround() && v.y <= 0.0f) {
        m_state.SetState(m_type == kType_Summoned ? kSkeletonState_Patrol : kSkeletonState_Walk);
    }
}

void SkeletonEnemy::UpdateJump(f32 t) {
    SetVelocityX(kAirSpeed * m_walkDir);
    if (IsRelaunching(IsInWater(), t)) SetVelocityY(kJumpSpeed);
    if (GetVelocity().y <= kJumpFallSpeed) {
        m_state.SetState(kSkeletonState_Fall);
    } else if (IsOnGround() && t > 0.15f) {
        m_state.SetState(kSkeletonState_Walk);
    }
}

void SkeletonEnemy::UpdateFall() {
    if (m_spawnerMade) SetVelocityX(kAirSpeed * m_walkDir);
    if (ApplyAirborneRules(IsInWater())) {
        m_state.SetState(kState_Death);
    } else if (IsOnGround()) {
        if (m_state.GetPreviousState() == kSkeletonState_Jump) m_spawnerMade = false;
        m_state.SetState(m_type == kType_Summoned ? kSkeletonState_Patrol : kSkeletonState_Walk);
    }
}

void SkeletonEnemy::UpdatePatrol() {
    CountDown();
    if (TrySwing()) return;
    SetVelocityX(ApplyFacing(kWalkSpeed));
    if (IsDropAt(ApplyFacing(1.0f), kProbeCentre) || IsTouchingWallAhead()) {
        if (IsFacingLeft())
            FaceRight();
        else
            FaceLeft();
    }
}

void SkeletonEnemy::UpdateHeadless(int32 state, f32 t) {
    switch (state) {
        case kSkeletonState_HeadlessLand:
            if (t >= 0.2f) m_state.SetState(kSkeletonState_HeadlessWalk);
            break;
        case kSkeletonState_HeadOff:
            if (IsLeavingCameraBounds(GetVelocity().x)) SetVelocityX(0.0f);
            if (IsOnGround() && t > 0.1f) {
                FaceTarget(0.0f);
                m_state.SetState(kSkeletonState_HeadlessLand);
            }
            break;
        case kSkeletonState_HeadlessWalk:
            SetVelocityX(ApplyFacing(kHeadlessSpeed));
            if (IsTouchingWallAhead() || (m_edge && IsDropAt(ApplyFacing(1.0f), kProbeOffset)) ||
                IsLeavingCameraBounds(ApplyFacing(1.0f))) {
                m_state.SetState(kSkeletonState_HeadlessBump);
            }
            break;
        case kSkeletonState_HeadlessBump:
            if (m_pAnim->HasFinished("headlessWallCollide")) m_state.SetState(kSkeletonState_HeadlessWalk);
            break;
        case kSkeletonState_HeadlessFall:
            if (IsOnGround() && t > 0.1f) {
                FaceTarget(0.0f);
                m_state.SetState(kSkeletonState_HeadlessLand);
            }
            break;
        default: break;
    }
}

// Hidden until a player comes near; one that waits for the player to leave again jumps in then.
void SkeletonEnemy::UpdateHidden(int32 state) {
    if (state == kSkeletonState_Hidden) {
        if (gkEnvPlayer* player =
                PlayerUtil::FindActivePlayerInRange(GetPosition(), m_rangeX, m_rangeY + 1.6f, false)) {
            SetTarget(player);
            m_state.SetState(m_onExitRange ? kSkeletonState_WaitExit : kSkeletonState_JumpIn);
        }
    } else if (!PlayerUtil::FindActivePlayerInRange(GetPosition(), m_rangeX, m_rangeY + 0.8f, false)) {
        m_state.SetState(kSkeletonState_JumpIn);
    }
}

void SkeletonEnemy::UpdateState() {
    const int32 state = m_state.GetState();
    const f32 t = m_state.GetTimeInState();
    switch (state) {
        case kSkeletonState_Watch:
        case kSkeletonState_Walk:
        case kSkeletonState_Pause:
        case kSkeletonState_Swing:
        case kSkeletonState_Frozen:
        case kSkeletonState_Patrol:
        case kSkeletonState_HeadlessLand:
        case kSkeletonState_HeadOff:
        case kSkeletonState_HeadlessWalk:
        case kSkeletonState_HeadlessBump: ApplyCarrierJolt(); break;
        default: break;
    }
    switch (state) {
        case kSkeletonState_Watch: UpdateWatch(); break;
        case kSkeletonState_Walk: UpdateWalk(); break;
        case kSkeletonState_Pause:
            CountDown();
            if (t >= m_idlePause) m_state.SetState(kSkeletonState_Walk);
            break;
        case kSkeletonState_Swing: UpdateSwing(); break;
        case kSkeletonState_Jump: UpdateJump(t); break;
        case kSkeletonState_Fall: UpdateFall(); break;
        case kSkeletonState_Rise:
            if (m_pAnim->HasFinished("riseFromGround")) {
                m_state.SetState(m_type == kType_Summoned ? kSkeletonState_Patrol : kSkeletonState_Watch);
            }
            break;
        case kSkeletonState_Frozen: break;
        case kSkeletonState_Leave:
            if (GetVelocity().y <= -1.0f && !m_pAnim->IsPlaying("jumpFall")) m_pAnim->PlaySequence("jumpFall", 1, 1.0f);
            SetVelocityX(ApplyFacing(kLeaveSpeed));
            break;
        case kSkeletonState_Patrol: UpdatePatrol(); break;
        case kSkeletonState_Crumble:
            if (m_pAnim) {
                tbVector3 offset = m_pAnim->GetOffset();
                offset.x = tbRandom::Range(-kShakeX, kShakeX);
                m_pAnim->SetOffset(offset);
            }
            if (t >= m_crumbleTime) m_state.SetState(kSkeletonState_Explode);
            break;
        case kSkeletonState_Explode: break;
        case kSkeletonState_HeadlessLand:
        case kSkeletonState_HeadOff:
        case kSkeletonState_HeadlessWalk:
        case kSkeletonState_HeadlessBump:
        case kSkeletonState_HeadlessFall: UpdateHeadless(state, t); break;
        case kSkeletonState_Hidden:
        case kSkeletonState_WaitExit: UpdateHidden(state); break;
        case kSkeletonState_JumpIn: UpdateJumpIn(); break;
        default: EnemyEntity::UpdateState(); return;
    }
    const bool fallChecked = state == kSkeletonState_Watch || state == kSkeletonState_Walk ||
                             state == kSkeletonState_Pause || state == kSkeletonState_Patrol ||
                             (state == kSkeletonState_Swing && m_type != kType_Rise);
    if (fallChecked) FallCheck();
}
