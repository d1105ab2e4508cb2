#include "bosses/RirozudoRuzezeBoss.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "bosses/RirozudoRuzezeAnchor.h"
#include "bosses/RirozudoRuzezeBrokenAnchor.h"
#include "bosses/RirozudoRuzezeChest.h"
#include "bosses/RirozudoRuzezeFloatProjectile.h"
#include "combat/AttackData.h"
#include "core/tbAssert.h"
#include "data/tbFileReader.h"
#include "effects/DebrisEffect.h"
#include "framework/BodySwap.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "objects/LayerMoveComponent.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/PickupUtil.h"
#include "player/KnockbackComponent.h"
#include "player/OxygenBubble.h"
#include "player/OxygenBubbleComponent.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

const RirozudoRuzezeBoss::CycleRow RirozudoRuzezeBoss::kCycle[8] = {
    {kRzk_CoinBarrage, kJumpMode_Plain, true}, {kRzk_JumpSlam, kJumpMode_Plain, false},
    {kRzk_Jump, kJumpMode_Anchor, true},       {kRzk_DiamondVolley, kJumpMode_Plain, true},
    {kRzk_Jump, kJumpMode_Anchor, true},       {kRzk_JumpSlam, kJumpMode_Plain, true},
    {kRzk_GroundSlam, kJumpMode_Plain, false}, {-1, kJumpMode_Plain, false},
};

namespace {

const BossEntity::DefTable kRirozudoDefs = {
    {20.0f, 40.0f, EnemyEntity::kNoPalette, 0},
    {20.0f, 40.0f, EnemyEntity::kNoPalette, 0},
    {20.0f, 40.0f, EnemyEntity::kNoPalette, 1},
    {20.0f, 40.0f, EnemyEntity::kNoPalette, 1},
};

constexpr tbVector3 kRzkSpriteOffset(0.0f, 0.0f, 2.0f);
constexpr f32 kRzkTableDepth = 7.0f;
constexpr uint32 kRzkCategory = 16, kRzkMask = 0x82C5;
constexpr uint32 kRzkEnemyFlags = 0xC01C;
constexpr tbVector3 kRzkBubbleOffset(0.5f, 2.0f, 0.0f);
constexpr uint32 kRzkKingIntroSeenFlag = 0x40000;
constexpr uint64 kRzkKingDefeatFlag = uint64(0x10000) << 32;
constexpr f32 kRzkFallHoldFactor = 1.5f;
constexpr f32 kRzkKnockSpeed = 15.0f, kRzkKnockDecel = 100.0f, kRzkKnockTime = 1.0f / 6.0f;
constexpr uint32 kRzkOriginFlag = 0x2;
constexpr int32 kRzkNoKnockType = 4;
constexpr f32 kRzkRunReach = 12.8f, kRzkRunDelay = 0.5f, kRzkRunCentre = 9.0f, kRzkCycleDelay = 1.2f;
constexpr f32 kRzkEdgeMargin = 5.0f;
constexpr f32 kRzkUpDistanceY = 4.0f, kRzkUpDistanceX = 7.0f, kRzkVolleyCentre = 8.0f;
constexpr f32 kRzkDeathSpeedX = 10.0f, kRzkDeathSpeedY = 22.0f;
constexpr f32 kRzkBrokenX = 9.0f, kRzkBrokenY = 24.0f;
constexpr f32 kRzkBubbleStep = 0.1f, kRzkBubbleSpread = 2.0f;
constexpr f32 kRzkAftermathTime = 9.0f;
enum RirozudoRuzezeBossSound : int32 { kRzkSound_ExplodeMedium = 200, kRzkSound_Die = 837 };

}  // namespace

RirozudoRuzezeBoss::RirozudoRuzezeBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : BossEntity(env, spawnPoint, position, kRirozudoDefs), m_lightning(this) {
    SetTypeKey(kTypeKey);
    // His two boss bytes: the kill counts as a boss's, and he carries an essence.
    SetBoss(true);
    m_bDropsEssence = true;
    m_scripted = spawnPoint && spawnPoint->HasProperty("SCRIPTED");
    SetCullMode(kCull_Never);
    SetStateAfterDialogue(kRzk_IntroReveal);
    m_state.SetState(m_scripted ? kRzk_ScriptHidden : kRzk_IntroWait);
    m_iVariant = 52;

    tbAnimComponent* anim = MakeSprite(KnightBundle(), kRzkSpriteOffset);
    if (anim) anim->PlaySequence("idle", -1, 1.0f);
    if (SuppressesDrops() && env) {
        f32 floorY = position.y;
        if (tbGameCamera* camera = env->GetGameCamera()) {
            tbShape room;
            camera->GetBoundsAtPoint(room, position, true);
            floorY = room.GetMin().y + 1.6f;
        }
        m_pAltAnim = PickupUtil::AddSprite(this, BodySwap::GetVariantPath(kTableRecord, 0),
                                           tbVector3(0.0f, floorY - position.y, kRzkTableDepth));
    }
    tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env);
    if (world && anim && anim->HasNode("world_collision")) {
        m_pBody = tbPhysicsUtils::CreateCharacterFromAnimShape(
            world, this, tbAnimShapeBodyDef(position, anim, "world_collision").Gravity(3.0f));
    }
    if (m_pBody) {
        if (auto* body = dynamic_cast<tbPhysicsCharacterBox2D*>(m_pBody)) {
            body->SetFriction(1.0f);
            body->SetCollisionFilter(kRzkCategory, kRzkMask);
            body->SetContactListener(this);
            body->SetTargetTransform(&GetTransform());
            AttachPhysicsComponent(body, true);
            body->m_acceleration.y = kGravity;
        }
    } else {
        tbLog("RirozudoRuzezeBoss: its bundle has no \"world_collision\" box; it has no body\n");
    }
    m_combat.Init(env, anim, GetBossHealth(), 0, 0);
    SetTouchAttack(false);
    m_combat.GetAttackData().SetAttacker(this);
    InitPhysics();
    m_knockback = AddBodyKnockback(env);
    SetEnemyFlags(kRzkEnemyFlags);
    const bool variant = IsAltCampaign();
    m_counterA = m_counterB = variant ? 1 : 2;
    m_bubbles = new (std::nothrow) OxygenBubbleComponent(this);
    if (m_bubbles) {
        m_bubbles->SetOffset(kRzkBubbleOffset);
        m_bubbles->SetEnabled(!SuppressesDrops());
        AddComponent(m_bubbles, true);
    }
    if (variant && !m_scripted && env) {
        m_water = new (std::nothrow) LayerMoveComponent(env, "PF_WATER_RZK", "water_RZK");
        if (m_water) AddComponent(m_water, true);
    }
    gkEnv* screen = GetScreen();
    const uint32 campaign = GetCampaign();
    m_introSkip = (spawnPoint && spawnPoint->GetKeptValue(0) >= 1.0f) || (screen && screen->IsModeChallenge()) ||
                  (campaign == kCampaign_King && (g_saveSlot.uProgressFlags & kRzkKingIntroSeenFlag));
    if (campaign == kCampaign_King && variant) {
        m_waterMode = 1;
        if (m_water) {
            if (m_bubbles) m_bubbles->SetEnabled(false);
            m_water->SetTarget(kWaterSpeed, tbVector3(0.0f, kDrainedY, 0.0f));
            m_water->SetOffset(tbVector3(0.0f, kDrainedY, 0.0f));
        }
    }
    m_deathFlash.SetOwner(this);
    AddComponent(&m_deathFlash, false);
    if (anim) m_lightning.SetTargets(this, anim);
    AddComponent(&m_lightning, false);
    ApplyDifficulty();
}

RirozudoRuzezeBoss::~RirozudoRuzezeBoss() {
    if (tbActor* chest = m_chest.Get()) chest->SetFlag(kFlag_DestroyPending);
    if (tbActor* anchor = m_anchor.Get()) anchor->SetFlag(kFlag_DestroyPending);
    m_deathFlash.Trigger(false);
    RemoveComponent(&m_deathFlash);
    RemoveComponent(&m_lightning);
}

RirozudoRuzezeBoss* RirozudoRuzezeBoss::Find(tbEnv* env) {
    return env ? dynamic_cast<RirozudoRuzezeBoss*>(env->FindActorByType(kTypeKey)) : nullptr;
}

RirozudoRuzezeAnchor* RirozudoRuzezeBoss::GetAnchor() const {
    return static_cast<RirozudoRuzezeAnchor*>(m_anchor.Get());
}

RirozudoRuzezeChest* RirozudoRuzezeBoss::GetChest() const { return static_cast<RirozudoRuzezeChest*>(m_chest.Get()); }

void RirozudoRuzezeBoss::RequestState(int32 state) {
    m_requestedState = state;
    ++m_requestCount;
    m_state.SetState(state, true);
}

const char* RirozudoRuzezeBoss::KnightBundle() const { return BodySwap::GetVariantPath(kBundleRecord, 0); }

void RirozudoRuzezeBoss::SetDivingAnims(bool on) {
    if (on == m_diving) return;
    m_diving = on;
    const char* bundle = on ? kEXBundle : KnightBundle();
    // A look missing from the data keeps the one shown.
    if (!m_pAnim || !tbFileReader::IsAvailable(bundle)) return;
    m_pAnim->SetAnimResource(bundle, m_pAnim->GetOverridePalette());
}

void RirozudoRuzezeBoss::Play(const char* sequence, int32 loops, bool restart) {
    if (m_pAnim) m_pAnim->PlaySequence(sequence, loops, 1.0f, restart);
}

bool RirozudoRuzezeBoss::IsPlaying(const char* sequence) const { return m_pAnim && m_pAnim->IsPlaying(sequence); }

bool RirozudoRuzezeBoss::HasFinished(const char* sequence) const {
    // A look without the sequence has nothing to wait for.
    if (!m_pAnim || !m_pAnim->HasSequence(sequence)) return true;
    return m_pAnim->HasFinished(sequence);
}

f32 RirozudoRuzezeBoss::CameraX() const { return GetCameraPosition().x; }

f32 RirozudoRuzezeBoss::HalfViewWidth() const {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera) return 20.0f;
    tbShape view;
    camera->GetViewBounds(view);
    return view.GetHalfExtentsRef().x;
}

void RirozudoRuzezeBoss::TurnToward(f32 x) {
    if (x < GetPosition().x) {
        FaceLeft();
    } else if (x > GetPosition().x) {
        FaceRight();
    }
}

tbVector3 RirozudoRuzezeBoss::NodeOffset(const char* node) const {
    if (!m_pAnim || !m_pAnim->HasNode(node)) return tbVector3(0.0f, 1.6f, 0.0f);
    tbVector3 at = m_pAnim->GetNodePosition(node);
    at.x = ApplyFacing(std::fabs(at.x)) * (at.x < 0.0f ? -1.0f : 1.0f);
    return at;
}

tbVector3 RirozudoRuzezeBoss::FeetPosition() const {
    const f32 half = m_pBody ? m_pBody->GetHalfExtents().y : 0.0f;
    return GetPosition() - tbVector3(0.0f, half, 0.0f);
}

void RirozudoRuzezeBoss::SetDamage(f32 damage) { m_combat.GetAttackData().SetDamage(damage); }

void RirozudoRuzezeBoss::DropAnchor() {
    if (tbActor* anchor = m_anchor.Get()) anchor->SetFlag(kFlag_DestroyPending);
    m_anchor.Set(nullptr);
}

tbActor* RirozudoRuzezeBoss::FindPlayerZero() const {
    gkEnv* screen = GetScreen();
    gkEnvPlayer* player = screen ? screen->GetPlayer(0) : nullptr;
    return player ? player->GetActor() : nullptr;
}

void RirozudoRuzezeBoss::SpawnTrailBubble(f32 direction) {
    tbEnv* env = GetEnv();
    if (!env || m_waterMode != 0) return;
    const tbVector3 at(GetPosition().x - direction * tbRandom::UnitF(), GetPosition().y + tbRandom::RangeF(-1.0f, 1.0f),
                       GetPosition().z);
    env->AddActor(new OxygenBubble(env, at, true));
}

void RirozudoRuzezeBoss::RemoveFloatProjectiles() {
    tbEnv* env = GetEnv();
    if (!env) return;
    tbActor* found[kMaxFloatProjectiles] = {};
    const uint32 count = env->FindActorsByType(kMaxFloatProjectiles, found, RirozudoRuzezeFloatProjectile::kTypeKey);
    for (uint32 i = 0; i < count; ++i) found[i]->SetFlag(kFlag_DestroyPending);
}

void RirozudoRuzezeBoss::LowerWater() {
    m_waterMode = 1;
    if (!m_water) return;
    if (m_bubbles) m_bubbles->SetEnabled(false);
    m_water->SetTarget(kWaterSpeed, tbVector3(0.0f, kDrainedY, 0.0f));
}

void RirozudoRuzezeBoss::SetWaterLowered(bool lowered, bool snap) {
    if (!IsAltCampaign()) return;
    m_waterMode = lowered ? 1 : 0;
    if (!m_water) return;
    const tbVector3 target(0.0f, lowered ? kDrainedY : 0.0f, 0.0f);
    if (m_bubbles) m_bubbles->SetEnabled(!lowered);
    m_water->SetTarget(kWaterSpeed, target);
    if (snap) m_water->SetOffset(target);
}

void RirozudoRuzezeBoss::NextCyclePattern() {
    m_jumpMode = kJumpMode_Plain;
    const CycleRow& row = kCycle[m_cycle & 7];
    if (row.state == kRzk_GroundSlam && m_chestCooldown <= 0.0f && m_combat.GetHealthFraction() <= kLowHealth) {
        m_counterA = 0;
        m_counterB = 1;
    }
    if (row.state >= 0) {
        m_jumpMode = row.jumpMode;
        m_state.SetState(row.state);
    }
    m_cycle = (m_cycle + 1) & 7;
}

// --- Rules ----------------------------------------------------------------------------------

f32 RirozudoRuzezeBoss::IdleWait(bool stepping, bool variant, bool longWait, uint32 campaign) {
    const bool alchemist = campaign == kCampaign_Alchemist;
    if (stepping) {
        if (longWait) return variant ? 0.2f : (alchemist ? 1.25f : 1.5f);
        return variant ? 0.13333334f : 0.2f;
    }
    if (longWait) return variant ? 1.2f : (alchemist ? 1.5f : 2.0f);
    return variant ? 0.33333334f : 0.53333336f;
}

f32 RirozudoRuzezeBoss::ForwardAnchorWait(uint32 campaign) {
    if (campaign == kCampaign_Alchemist) return 1.1f;
    if (campaign == kCampaign_Reaper) return 0.13333334f;
    return 1.33334f;
}

RirozudoRuzezeBoss::IdleChoice RirozudoRuzezeBoss::ChooseIdle(const IdleInput& in) {
    IdleChoice out = {kRzk_Idle, in.counterA, in.counterB, in.volleyPhase, false};
    const int32 refill = in.variant ? 1 : 2;
    if (in.counterB == 0) {
        out.counterB = 2;
        out.counterA = refill;
        out.state = kRzk_GroundSlam;
        return out;
    }
    if (in.chestCooldown <= 0.0f && in.health <= kLowHealth) {
        if (in.previousState != kRzk_Retreat) {
            out.state = kRzk_Retreat;
            return out;
        }
        out.counterA = refill;
        out.counterB = 2;
        out.state = kRzk_ChestToss;
        return out;
    }
    out.counterB = in.counterB - 1;
    const bool up =
        in.variant ? out.counterB == 0
                   : (std::fabs(in.fromTarget.y) >= kRzkUpDistanceY && std::fabs(in.fromTarget.x) <= kRzkUpDistanceX);
    if (up) {
        out.pullByte = false;
        out.counterA = in.variant ? 0 : 1;
        out.state = kRzk_AnchorUp;
        return out;
    }
    const int32 r = in.volleyPhase % 3;
    if (r == 2 && in.cameraDistance < kRzkVolleyCentre) {
        out.state = kRzk_Step;
        return out;
    }
    out.volleyPhase = in.volleyPhase + 1;
    switch (r) {
        case 0:
            out.pullByte = false;
            out.counterA = 1;
            out.state = kRzk_AnchorForward;
            break;
        case 1:
            out.pullByte = false;
            out.counterA = in.variant ? 0 : 1;
            out.state = kRzk_AnchorUp;
            break;
        default:
            out.counterA = 1;
            out.state = kRzk_DiamondVolley;
            break;
    }
    return out;
}

bool RirozudoRuzezeBoss::DecideForwardPull(bool inAir, bool hit, const tbVector3& fromTarget, uint32 campaign,
                                           bool variant, bool coin) {
    if (variant || inAir) return true;
    if (hit || std::fabs(fromTarget.x) > 8.0f || campaign != kCampaign_Hero) return coin;
    return std::fabs(fromTarget.y) >= 4.0f;
}

f32 RirozudoRuzezeBoss::CloseInTargetX(f32 targetX, f32 cameraX, f32 halfWidth) {
    const f32 lo = cameraX - (halfWidth - 2.9f), hi = cameraX + (halfWidth - 2.9f);
    return targetX < lo ? lo : (targetX > hi ? hi : targetX);
}

f32 RirozudoRuzezeBoss::RetreatTargetX(bool facingLeft, f32 cameraX, f32 halfWidth) {
    // Facing the centre, the side behind it.
    return cameraX + (facingLeft ? 1.0f : -1.0f) * (halfWidth - 4.0f);
}

tbVector3 RirozudoRuzezeBoss::JumpSlamCoinOffset(int32 i, f32 side, f32 facing) {
    return tbVector3(0.8f * facing + side * 1.6f * f32(2 - i), 0.4f + 0.4f * f32(i), 0.0f);
}

tbVector3 RirozudoRuzezeBoss::JumpSlamCoinVelocity(int32 i, f32 side) {
    return tbVector3(side * (15.0f - 7.0f * f32(i)), 26.0f + 10.0f * f32(i), 0.0f);
}

f32 RirozudoRuzezeBoss::VolleyFloatTime(int32 i, bool risingVolley, f32 r) {
    if (risingVolley) return f32(i) + 0.16666667f;
    return f32(i) * 0.2f + 0.05f + r;
}

// --- Hits -----------------------------------------------------------------------------------

uint32 RirozudoRuzezeBoss::GetHitFlags(const AttackData& attack) {
    if (m_combat.IsDead()) return 0;
    return BossEntity::GetHitFlags(attack);
}

void RirozudoRuzezeBoss::OnDamaged(const AttackData& attack) {
    m_hitSinceShot = true;
    RirozudoRuzezeAnchor* anchor = GetAnchor();
    const bool held = anchor && (anchor->GetState() == RirozudoRuzezeAnchor::kState_Stuck || anchor->IsPulling());
    if (!held && attack.GetType() != kRzkNoKnockType && m_knockback) {
        bool left;
        if (attack.HasFlags(kRzkOriginFlag)) {
            left = attack.GetOrigin().x > GetPosition().x;
        } else {
            left = attack.GetKnockbackDir().x < 0.0f;
        }
        const f32 speed = left ? -kRzkKnockSpeed : kRzkKnockSpeed;
        m_knockback->Start(speed, kRzkKnockTime, left ? -kRzkKnockDecel : kRzkKnockDecel);
        const f32 x = GetPosition().x;
        if ((x <= m_arenaCentre.x - kArenaHalfWidth && speed < 0.0f) ||
            (x >= m_arenaCentre.x + kArenaHalfWidth && speed > 0.0f)) {
            m_knockback->Start(0.0f, 0.0f, 0.0f);
        }
    }
    BossEntity::OnDamaged(attack);
}

// --- States ---------------------------------------------------------------------------------

void RirozudoRuzezeBoss::OnEnterState() {
    const int32 state = m_state.GetState();
    if (state == kRzk_BaseRoundStart) {
        m_state.SetState(kRzk_HookUp);
        return;
    }
    if (state == kRzk_BaseFall) {
        m_state.SetState(kRzk_Flung);
        return;
    }
    if (EnterCore(state) || EnterAnchor(state) || EnterScene(state) || EnterAttack(state)) return;
    BossEntity::OnEnterState();
}

void RirozudoRuzezeBoss::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    ++m_updateCount;
    if (tbPhysicsCharacterBox2D* body = GetCharacter()) {
        tbVector3 v = body->GetVelocity();
        if (m_waterMode == 0 && v.y < kFallCap && !IsFallHeldOff()) {
            v.y = kFallCap;
            body->SetVelocity(v);
        }
    }
    if (m_chestCooldown > 0.0f) m_chestCooldown -= dt;
    const int32 state = m_state.GetState();
    if (UpdateCore(state, dt) || UpdateAnchor(state, dt) || UpdateScene(state, dt) || UpdateAttack(state, dt)) return;
    BossEntity::UpdateState();
}

bool RirozudoRuzezeBoss::IsFallHeldOff() const {
    // Once his essence is out the water no longer slows him: he lands and the essence is set off.
    const gkEnv* screen = GetScreen();
    const f32 factor = screen ? screen->GetDeathTimeFactor() : 1.0f;
    return GetEssence() && m_state.GetTimeInState() > kRzkFallHoldFactor * factor;
}

void RirozudoRuzezeBoss::OnExitState() {
    const int32 left = m_state.GetPreviousState();
    const int32 next = m_state.GetState();
    switch (left) {
        case kRzk_HookUp:
        case kRzk_HookDown:
        case kRzk_AnchorForward:
        case kRzk_AnchorUp:
        case kRzk_AnchorDown:
        case kRzk_SlamFall:
        case kRzk_AirAnchor:
        case kRzk_ScriptDrop: {
            const bool toAnchor = next == kRzk_AnchorForward || next == kRzk_AnchorUp || next == kRzk_HookUp ||
                                  next == kRzk_HookDown || next == kRzk_AnchorDown;
            if (!toAnchor) SetGravity(kGravity);
            if (next != kRzk_Death && next != kRzk_SlamFall) DropAnchor();
            break;
        }
        case kRzk_GroundSlam:
            if (m_pAnim) {
                tbVector3 offset = m_pAnim->GetOffset();
                offset.x = 0.0f;
                m_pAnim->SetOffset(offset);
            }
            break;
        case kRzk_ChestToss:
        case kRzk_DiamondRain:
        case kRzk_ChestWait:
            if (next != kRzk_ChestToss && next != kRzk_DiamondRain && next != kRzk_ChestWait && next != kRzk_Death) {
                m_chest.Set(nullptr);
            }
            break;
        case kRzk_JumpSlam: SetGravity(kGravity); break;
        default: break;
    }
    BossEntity::OnExitState();
}

bool RirozudoRuzezeBoss::EnterCore(int32 state) {
    switch (state) {
        case kRzk_Idle:
            Play("idle");
            SetGravity(kGravity);
            SetTouchAttack(false);
            m_combat.GetAttackData().SetAttacker(this);
            return true;
        case kRzk_Death: EnterDeath(); return true;
        case kRzk_DeathLand:
            PlaySound(kRzkSound_ExplodeMedium);
            Play("deathLand", 1);
            SetVelocity(tbVector3());
            TriggerEssence();
            return true;
        case kRzk_Aftermath:
            if (tbEnv* env = GetEnv()) {
                if (tbActor* chest = env->FindActorByType(RirozudoRuzezeChest::kTypeKey)) {
                    chest->SetFlag(kFlag_DestroyPending);
                }
            }
            m_chest.Set(nullptr);
            m_deathFlash.Trigger(false);
            if (SuppressesDrops()) SetArenaDeathValues();
            return true;
        case kRzk_Restart:
            if (gkEnv* screen = GetScreen()) screen->RestartLevel(false);
            return true;
        default: return false;
    }
}

void RirozudoRuzezeBoss::EnterDeath() {
    SpawnEssence();
    if (RirozudoRuzezeChest* chest = GetChest()) chest->ReleaseOnBossDeath();
    m_chest.Set(nullptr);
    RemoveFloatProjectiles();
    if (m_bubbles && m_bubbles->IsEnabled()) {
        m_bubbles->SpawnBubbles(8);
        m_bubbles->SetEnabled(false);
    }
    if (GetCampaign() == kCampaign_King) g_saveSlot.uProgressFlags |= kRzkKingDefeatFlag;
    Play("death");
    const f32 cx = CameraX();
    if (GetPosition().x <= cx) {
        SetVelocityX(kRzkDeathSpeedX);
        FaceLeft();
    } else {
        SetVelocityX(-kRzkDeathSpeedX);
        FaceRight();
    }
    if (m_pAnim) m_pAnim->SetScale(GetTransform().GetScale());
    SetVelocityY(kRzkDeathSpeedY);

    // The broken anchor flies toward the screen centre from the hand or the anchor's head.
    RirozudoRuzezeAnchor* anchor = GetAnchor();
    tbVector3 start = (!anchor || anchor->IsDone()) ? GetPosition() + MakeFacingVector(1.2f, 0.4f)
                                                    : anchor->GetPosition() - tbVector3(0.0f, 2.2f, 0.0f);
    tbVector3 velocity = MakeFacingVector(kRzkBrokenX, kRzkBrokenY);
    if ((velocity.x > 0.0f) != (cx > start.x)) velocity.x = -velocity.x;
    f32 angle = GetPosition().x > start.x ? -kPi : 0.0f;
    if (start.y > GetPosition().y + 4.0f) {
        angle = kHalfPi;
        velocity = tbVector3();
        start.x = GetPosition().x + ApplyFacing(0.8f);
    } else if (start.y < GetPosition().y - 1.6f) {
        angle = -kHalfPi;
        start.x += ApplyFacing(0.1f);
    }
    if (tbEnv* env = GetEnv()) {
        // The chain breaks between his gun and the anchor's head: its links fly off along it.
        tbVector3 gun = NodeOffset("gun_point");
        gun.x = (start.x >= GetPosition().x ? 1.0f : -1.0f) * std::fabs(gun.x);
        DebrisEffect::SpawnChainLinks(env, GetPosition() + gun, start, 0.0f, -1.0f, 0);
    }
    DropAnchor();
    if (tbEnv* env = GetEnv()) {
        RirozudoRuzezeBrokenAnchor::Def def;
        def.velocity = velocity;
        def.angle = angle;
        def.arena = SuppressesDrops();
        def.bundle = KnightBundle();
        auto* broken = new RirozudoRuzezeBrokenAnchor(env, nullptr, start, def);
        if (!IsFacingLeft()) broken->FaceLeft();
        env->AddActor(broken);
        if (SuppressesDrops()) {
            if (broken->GetBody()) broken->GetBody()->SetCollisionFilter(0, 0);
            if (m_pBody) m_pBody->SetCollisionFilter(0, 0);
        }
    }
    m_bubbleTimer = 0.0f;
    if (gkEnv* screen = GetScreen()) screen->SetDeathHandlingSuppressed(true);
    m_combat.SetDead(true);
    m_combat.ClearAttackMask();
    m_deathFlash.Trigger(true);
    PlaySound(kRzkSound_Die);
}

bool RirozudoRuzezeBoss::UpdateCore(int32 state, f32 dt) {
    const f32 t = m_state.GetTimeInState();
    switch (state) {
        case kRzk_Idle: UpdateIdle(); return true;
        case kRzk_Death:
            if (m_waterMode == 0) {
                m_bubbleTimer -= dt;
                if (m_bubbleTimer <= 0.0f && GetEnv()) {
                    m_bubbleTimer = kRzkBubbleStep;
                    const tbVector3 at =
                        GetPosition() + tbVector3(tbRandom::RangeF(-kRzkBubbleSpread, kRzkBubbleSpread),
                                                  tbRandom::RangeF(-kRzkBubbleSpread, kRzkBubbleSpread), 0.0f);
                    GetEnv()->AddActor(new OxygenBubble(GetEnv(), at, false));
                }
            }
            if (SuppressesDrops()) {
                if (IsDeathFinished(-1)) m_state.SetState(kRzk_Aftermath);
            } else if (IsOnGround() && t > 0.1f) {
                m_state.SetState(kRzk_DeathLand);
            }
            return true;
        case kRzk_DeathLand:
            SetVelocity(tbVector3());
            if (IsDeathFinished(-1)) m_state.SetState(kRzk_Aftermath);
            return true;
        case kRzk_Aftermath:
            if (CelebrateDefeat(kRzkAftermathTime)) {
                m_state.SetState(SuppressesDrops() ? int32(kRzk_BaseHanging) : int32(kRzk_Restart));
            }
            return true;
        case kRzk_Restart: return true;
        default: return false;
    }
}

void RirozudoRuzezeBoss::UpdateIdle() {
    const f32 t = m_state.GetTimeInState();
    const bool variant = IsAltCampaign();
    gkEnvPlayer* target = GetTarget();
    if (variant && m_waterMode == 1) {
        if (target && IsTargetInRangeX(kRzkRunReach, false) && t > kRzkRunDelay) {
            if (std::fabs(GetPosition().x - CameraX()) >= kRzkRunCentre) {
                TurnToward(CameraX());
            } else {
                FaceTarget(0.0f);
                Turn();
            }
            m_state.SetState(kRzk_Run);
        } else if (m_state.PassedTime(kRzkCycleDelay)) {
            NextCyclePattern();
        }
        return;
    }
    if (m_counterA > 0) {
        if (t > IdleWait(true, variant, m_longWait, GetCampaign())) {
            --m_counterA;
            m_longWait = false;
            m_state.SetState(kRzk_Step);
        }
        return;
    }
    const f32 cx = CameraX(), w = HalfViewWidth();
    bool turned = false;
    if (GetPosition().x <= cx - (w - kRzkEdgeMargin)) {
        FaceRight();
        turned = true;
    } else if (GetPosition().x >= cx + (w - kRzkEdgeMargin)) {
        FaceLeft();
        turned = true;
    }
    if (t <= IdleWait(false, variant, m_longWait, GetCampaign())) return;
    if (!turned) FaceTarget(0.0f);
    m_longWait = false;
    IdleInput in;
    in.counterA = m_counterA;
    in.counterB = m_counterB;
    in.volleyPhase = m_volleyPhase;
    in.chestCooldown = m_chestCooldown;
    in.health = m_combat.GetHealthFraction();
    in.previousState = m_state.GetPreviousState();
    in.fromTarget = target ? GetVectorFromTarget() : tbVector3();
    in.cameraDistance = std::fabs(GetPosition().x - cx);
    in.variant = variant;
    const IdleChoice choice = ChooseIdle(in);
    if (choice.state == kRzk_DiamondVolley || choice.state == kRzk_AnchorForward) {
        if (in.volleyPhase % 3 == 2) TurnToward(cx);
    }
    m_counterA = choice.counterA;
    m_counterB = choice.counterB;
    m_volleyPhase = choice.volleyPhase;
    if (choice.state == kRzk_AnchorForward || choice.state == kRzk_AnchorUp) m_pull = choice.pullByte;
    m_state.SetState(choice.state);
}
