#include "bosses/DaveravEruzarBoss.h"

#include <cmath>
#include <cstdio>
#include <new>

#include "anim/tbAnimComponent.h"
#include "bosses/BossRetry.h"
#include "bosses/DevedidScythe.h"
#include "combat/AttackData.h"
#include "core/tbLogOnce.h"
#include "effects/LightningArea.h"
#include "enemies/SkeletonEnemy.h"
#include "framework/BodySwap.h"
#include "framework/DialogueManager.h"
#include "framework/FairyObjectLists.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "heroes/FairyFollower.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/PickupUtil.h"
#include "npc/NPCComponent.h"
#include "player/KnockbackComponent.h"
#include "player/Player.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbSpawnManager.h"

DaveravEruzarBoss* g_devedidBoss = nullptr;

const AttackDef DaveravEruzarBoss::kTouchAttack = {1.0f, 25.0f, tbVector3(1.0f, 0.0f, 0.0f), 0, 1, 0.0f, 0.25f, 0};
const AttackDef DaveravEruzarBoss::kDashAttack = {2.0f, 40.0f, tbVector3(1.0f, 0.0f, 0.0f), 0, 1, 0.0f, 0.25f, 0};

const DaveravEruzarBoss::ThrowRow DaveravEruzarBoss::kThrows[kPatternCount] = {
    {41.0f, 8.25f, 90.0f, 360.0f, 1.25f, 0.0f, 0.0f, true, false, tbVector3(0.0f, -12.8f, 0.0f), 1},
    {41.0f, -8.25f, 90.0f, 270.0f, 1.25f, 0.0f, 0.0f, true, false, tbVector3(0.0f, 13.0f, 0.0f), -1},
    {32.0f, 24.0f, 90.0f, 0.0f, -3.5f, 0.75f, 5.0f, true, true, tbVector3(32.0f, 12.0f, 0.0f), -1},
    {32.0f, -24.0f, 90.0f, 0.0f, -3.5f, 0.75f, 5.0f, true, true, tbVector3(32.0f, -12.8f, 0.0f), 2},
    {19.0f, 18.75f, 170.0f, 0.0f, -1.25f, 0.0f, 0.0f, true, true, tbVector3(30.4f, 0.0f, 0.0f), 5},
    {32.0f, 25.0f, 90.0f, 360.0f, 4.0f, 0.75f, 0.75f, false, false, tbVector3(), 4},
};

namespace {

const BossEntity::DefTable kDaveravDefs = {
    {20.0f, 32.0f, uint16(DaveravEruzarBoss::kPalette), 0},
    {20.0f, 32.0f, uint16(DaveravEruzarBoss::kPalette), 0},
    {20.0f, 32.0f, uint16(DaveravEruzarBoss::kPalette), 1},
    {20.0f, 32.0f, uint16(DaveravEruzarBoss::kPalette), 1},
};

constexpr f32 kDdkDepth = -4.5f, kDdkTableDepth = 7.0f, kDdkGuestDepth = 1.8f;
constexpr uint32 kDdkEnemyFlags = 0xC01C;
constexpr uint32 kDdkDefense = 2, kDdkAttack = 1;
constexpr uint32 kDdkCategory = 16, kDdkRisingMask = 0x82C5, kDdkLandingMask = 0x82C7;
constexpr f32 kDdkFlySpeed = 16.0f, kDdkHurtBoost = 20.0f, kDdkHurtSpan = 0.33333334f;
constexpr f32 kDdkClimbSpeed = 9.0f, kDdkHoverClimb = 3.0f, kDdkEase = 5.0f;
constexpr f32 kDdkLow = 3.2f, kDdkHigh = 4.8f, kDdkEdgeInset = 5.0f;
constexpr f32 kDdkPassAge = 2.0f, kDdkRageAge = 1.5f, kDdkSummonAge = 1.0f, kDdkDashReach = 12.0f;
constexpr f32 kDdkHoverTime = 0.8f, kDdkAltHoverTime = 0.5f;
constexpr f32 kDdkCatchReach = 1.6f, kDdkScytheWait = 10.0f, kDdkVolleySettle = 0.1f;
constexpr f32 kDdkPush = 15.0f, kDdkEdgeTurn = 12.8f;
constexpr f32 kDdkDashLock = 0.5f, kDdkDashTime = 2.0f, kDdkDashNear = 8.0f;
constexpr f32 kDdkSpawnWait = 0.5f, kDdkAltSpawnWait = 0.25f, kDdkAlchemistRaise = 1.6f;
constexpr f32 kDdkDetonateFirst = 0.25f, kDdkDetonateStep = 0.3f;
constexpr f32 kDdkShake = 7.0f, kDdkShakeTime = 1.5f, kDdkFlashTime = 8.0f, kDdkReleaseWait = 1.0f;
constexpr f32 kDdkDeathSlow = 3.0f, kDdkDeathFast = 6.0f, kDdkDeathFar = 12.0f, kDdkDeathLow = 6.4f;
constexpr f32 kDdkDeathGravity = -64.0f, kDdkDefeatGravity = -16.0f, kDdkDefeatTime = 9.0f;
constexpr f32 kDdkTableDeath = 4.0f;
constexpr f32 kDdkIntroWalk = 7.2f, kDdkIntroStrike = 0.6f, kDdkIntroShow = 0.7f, kDdkIntroTalk = 1.0f;
constexpr f32 kDdkMeterAt = 0.5f, kDdkMeterIntroRate = 0.4f, kDdkFightAfter = 2.4f;
constexpr f32 kDdkFlungGravity = -64.0f, kDdkGuestReach = 2.5f;
constexpr tbVector3 kDdkFlung(-1.5f, 35.0f, 0.0f);
constexpr int32 kDdkMusic = 48;
constexpr uint32 kDdkCampaign_Alchemist = 1;

enum DaveravEruzarBossSound : int32 {
    kDdkSound_LandTable = 193,
    kDdkSound_Flung = 245,
    kDdkSound_DashHit = 393,
    kDdkSound_DashMove = 394,
    kDdkSound_Detonate = 395,
    kDdkSound_Die = 396,
    kDdkSound_Summon = 397,
    kDdkSound_DeathLand = 398,
    kDdkSound_TeleportIn = 399,
    kDdkSound_Catch = 400,
    kDdkSound_ScytheSpin = 401,
    kDdkSound_TeleportOut = 402,
    kDdkSound_Intro = 410,
};

f32 DaveravSign(f32 v) { return v < 0.0f ? -1.0f : 1.0f; }

/// Each active hero's companion fairy that is a reaper's fairy.
template <typename Fn>
void ForEachDaveravFairy(Fn fn) {
    const int32 count = PlayerUtil::GetPlayerActiveCount();
    for (int32 i = 0; i < count; ++i) {
        gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
        Player* hero = player ? dynamic_cast<Player*>(player->GetActor()) : nullptr;
        if (auto* fairy = hero ? dynamic_cast<FairyFollower*>(hero->GetFairy()) : nullptr) fn(fairy);
    }
}

}  // namespace

// --- Rules -----------------------------------------------------------------------------------------

const DaveravEruzarBoss::ThrowRow& DaveravEruzarBoss::GetThrowRow(int32 pattern) {
    return kThrows[(pattern >= 0 && pattern < kPatternCount) ? pattern : 0];
}

int32 DaveravEruzarBoss::PickVolleyPattern(uint32 throwCount, bool* firstThrow, uint32 roll) {
    if (throwCount % 3 == 0) return 5;
    if (firstThrow && *firstThrow) {
        *firstThrow = false;
        return 3;
    }
    return roll % 10 < 5 ? 0 : 3;
}

int32 DaveravEruzarBoss::NextPattern(int32 pattern, uint32 roll) {
    const int32 next = GetThrowRow(pattern).next;
    if (next >= 0) return next;
    return roll % 10 < 4 ? 3 : 0;
}

f32 DaveravEruzarBoss::HealthFor(bool coop, bool weak) {
    if (weak) return coop ? 28.0f : 14.0f;
    return coop ? 32.0f : 20.0f;
}

uint32 DaveravEruzarBoss::RewriteHitFlags(uint32 flags) { return (flags & 8u) ? ((flags & ~8u) | 4u) : flags; }

// --- Construction ------------------------------------------------------------------------------

DaveravEruzarBoss::DaveravEruzarBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : BossEntity(env, spawnPoint, position, kDaveravDefs), m_lightningFlash(this) {
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_Never);
    SetBoss(true);
    m_firstThrow = true;
    m_state.SetState(kState_WaitRoom);

    tbAnimComponent* anim = MakeSprite(BodySwap::GetVariantPath(kBundleRecord, 0), tbVector3(0.0f, 0.0f, kDdkDepth));
    if (anim) anim->PlaySequence("idle", -1, 1.0f);
    tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env);
    if (world && anim && anim->HasNode("world_collision")) {
        m_pBody = tbPhysicsUtils::CreateCharacterFromAnimShape(world, this,
                                                               tbAnimShapeBodyDef(position, anim, "world_collision"));
    }
    if (auto* body = dynamic_cast<tbPhysicsCharacterBox2D*>(m_pBody)) {
        body->SetFriction(1.0f);
        body->SetCollisionFilter(0, 0);
        body->SetContactListener(this);
        body->SetTargetTransform(&GetTransform());
        AttachPhysicsComponent(body, true);
        body->m_acceleration = tbVector3();
    } else {
        tbLog("DaveravEruzarBoss: its bundle has no \"world_collision\" box; he has no body\n");
    }
    if (SuppressesDrops() && env) {
        f32 floorY = position.y;
        if (tbGameCamera* camera = env->GetGameCamera()) {
            tbShape room;
            camera->GetBoundsAtPoint(room, position, true);
            floorY = room.GetMin().y + 1.6f;
        }
        m_arenaAnim = PickupUtil::AddSprite(this, BodySwap::GetVariantPath(kTableRecord, 0),
                                            tbVector3(0.0f, floorY - position.y, kDdkTableDepth));
        if (m_arenaAnim) m_arenaAnim->PlaySequence("idle", -1, 1.0f);
        m_pAltAnim = m_arenaAnim;
    }

    m_combat.Init(env, anim, HealthFor(PlayerUtil::IsCoop(), g_sessionManager.IsFlagSet(kWeakFlag)), kDdkDefense,
                  kDdkAttack);
    SetTouchAttack(false);
    m_combat.GetAttackData().SetAttacker(this);
    InitPhysics();
    m_knockback = AddBodyKnockback(env);
    SetEnemyFlags(kDdkEnemyFlags);
    m_defeated = false;
    m_spawnPosition = position;
    m_deathFlash.SetOwner(this);
    AddComponent(&m_deathFlash, false);
    FaceLeft();
    g_devedidBoss = this;
    FairyObjectLists::s_reaperBoss.Set(this);

    gkEnv* screen = GetScreen();
    m_skipIntroDialogue = (spawnPoint && spawnPoint->GetKeptValue(0) >= 1.0f) || (screen && screen->IsModeChallenge());

    if (env) {
        auto* scythe = new (std::nothrow) DevedidScythe(env, position, this);
        if (scythe) {
            env->AddActor(scythe);
            m_scythe.Set(scythe);
        }
    }
    m_summonCooldown = kDetonateCooldown;
    m_spawnTimer = 0.0f;
    m_lightningReleaseTimer = 0.0f;
    m_volleyThrows = m_passCount = m_throwCount = 0;
    m_rageDone = false;
    if (anim) m_lightningFlash.SetTargets(this, anim);
    AddComponent(&m_lightningFlash, false);
    m_bgFlash.SetActive(false);
    AddComponent(&m_bgFlash, false);
    ApplyDifficulty();
}

DaveravEruzarBoss::~DaveravEruzarBoss() {
    if (g_devedidBoss == this) g_devedidBoss = nullptr;
    m_deathFlash.Trigger(false);
    RemoveComponent(&m_deathFlash);
    RemoveComponent(&m_lightningFlash);
    RemoveComponent(&m_bgFlash);
}

DaveravEruzarBoss* DaveravEruzarBoss::GetInstance() { return g_devedidBoss; }

DevedidScythe* DaveravEruzarBoss::GetScythe() const { return static_cast<DevedidScythe*>(m_scythe.Get()); }

// --- Small helpers -----------------------------------------------------------------------------

void DaveravEruzarBoss::Play(const char* sequence, int32 loops, bool restart) {
    if (m_pAnim) m_pAnim->PlaySequence(sequence, loops, 1.0f, restart);
}

bool DaveravEruzarBoss::IsPlaying(const char* sequence) const { return m_pAnim && m_pAnim->IsPlaying(sequence); }

bool DaveravEruzarBoss::HasFinished(const char* sequence) const {
    // A bundle without the sequence has nothing to wait for.
    if (!m_pAnim || !m_pAnim->HasSequence(sequence)) return true;
    return m_pAnim->IsPlaying(sequence) && m_pAnim->HasFinished(sequence);
}

bool DaveravEruzarBoss::FrameShows(const char* node) const {
    return m_pAnim && m_pAnim->HasFrameChanged() && m_pAnim->GetBoolNode(node, false);
}

bool DaveravEruzarBoss::NextFrameShows(const char* node) const {
    if (!m_pAnim) return false;
    const int32 next = m_pAnim->PeekFrameAfter(m_state.GetDeltaTime());
    return next != m_pAnim->GetFrame() && m_pAnim->GetBoolNode(node, false, next);
}

void DaveravEruzarBoss::Sound(int32 event) { PlaySound(event); }

void DaveravEruzarBoss::StopSound(int32 event) {
    if (m_sound) m_sound->Stop(event, true);
}

tbVector3 DaveravEruzarBoss::CameraCentre() const { return GetCameraPosition(); }

f32 DaveravEruzarBoss::HalfViewWidth() const {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera) return 20.0f;
    tbShape view;
    camera->GetViewBounds(view);
    return view.GetHalfExtentsRef().x;
}

uint32 DaveravEruzarBoss::FindSkeletons(uint32 most, tbActor** out) const {
    tbEnv* env = GetEnv();
    return env ? env->FindActorsByType(most, out, kSkeletonTypeKey) : 0;
}

void DaveravEruzarBoss::TurnSkeletonsToBoss() {
    tbActor* found[kSummonSkeletons] = {};
    const uint32 count = FindSkeletons(kSummonSkeletons, found);
    for (uint32 i = 0; i < count; ++i) found[i]->FaceActor(*this);
}

void DaveravEruzarBoss::StandDownSkeletons() {
    tbActor* found[kSummonSkeletons] = {};
    const uint32 count = FindSkeletons(kSummonSkeletons, found);
    for (uint32 i = 0; i < count; ++i) {
        if (auto* skeleton = dynamic_cast<SkeletonEnemy*>(found[i])) skeleton->OrderFreeze();
        found[i]->FaceActor(*this);
    }
}

void DaveravEruzarBoss::RetreatSkeletons() {
    tbActor* found[kSummonSkeletons] = {};
    const uint32 count = FindSkeletons(kSummonSkeletons, found);
    for (uint32 i = 0; i < count; ++i) {
        if (auto* skeleton = dynamic_cast<SkeletonEnemy*>(found[i])) skeleton->OrderLeave();
    }
}

void DaveravEruzarBoss::SetLightningStrike(bool on) {
    if (!LightningArea::HasAreaList()) return;
    for (LightningArea* area = LightningArea::GetFirst(); area; area = LightningArea::GetNext(area))
        area->GetStateComponent().SetState(on ? LightningArea::kState_Strike : LightningArea::kState_Disabled);
}

void DaveravEruzarBoss::SetLightningHold(bool on) {
    if (!LightningArea::HasAreaList()) return;
    for (LightningArea* area = LightningArea::GetFirst(); area; area = LightningArea::GetNext(area))
        area->m_alwaysDark = on ? 1 : 0;
}

void DaveravEruzarBoss::MoveScytheHere() {
    if (DevedidScythe* scythe = GetScythe()) scythe->SetPosition(GetPosition());
}

void DaveravEruzarBoss::ReleaseScythe() {
    DevedidScythe* scythe = GetScythe();
    if (!scythe) return;
    if (scythe->IsParked()) scythe->SetPosition(GetPosition());
    scythe->Release();
}

void DaveravEruzarBoss::StartFlight(f32 facingX) {
    m_flightGoal = MakeFacingVector(facingX, 1.0f);
    m_flightDir = m_flightGoal;
    m_flightDir.y = -0.5f;
}

void DaveravEruzarBoss::TakeRoomCenter() {
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera) {
        m_roomCenter = GetPosition();
        return;
    }
    tbShape bounds;
    camera->GetBoundsAtPoint(bounds, GetPosition(), true);
    m_roomCenter = bounds.GetCenterRef();
    camera->SetBoundsOverride(bounds);
    camera->SetUseBoundsOverride(true);
}

void DaveravEruzarBoss::EaseVertical(f32 dt) {
    const f32 cy = CameraCentre().y;
    const f32 y = GetPosition().y;
    if (m_flightGoal.y < 0.0f && cy + kDdkLow >= y) {
        m_flightGoal.y = 1.0f;
    } else if (m_flightGoal.y > 0.0f && cy + kDdkHigh <= y) {
        m_flightGoal.y = -1.0f;
    }
    ApproachValue(m_flightDir.y, m_flightGoal.y >= m_flightDir.y ? kDdkEase * dt : -kDdkEase * dt, m_flightGoal.y);
}

void DaveravEruzarBoss::SpawnSkeleton() {
    gkEnv* screen = GetScreen();
    tbEnv* env = GetEnv();
    if (!env) return;
    char name[24];
    std::snprintf(name, sizeof(name), "skeleton_%i", int(m_skeletonCount));
    tbSpawnManager* spawns = screen ? screen->GetSpawnManager() : nullptr;
    const uint8 index = m_skeletonCount;
    m_skeletonCount += 1;
    m_spawnTimer = IsAltCampaign() ? kDdkAltSpawnWait : kDdkSpawnWait;
    // Without its marker a skeleton is not raised at all: the zero point may lie in a wall.
    if (!spawns || !spawns->FindMarker(name)) {
        static bool s_told = false;
        tbLogOnce(s_told, "DaveravEruzarBoss: the level has no marker \"%s\"; that skeleton is not raised\n", name);
        return;
    }
    tbVector3 at = spawns->GetMarkerPosition(name);
    if (GetCampaign() == kDdkCampaign_Alchemist) {
        if (SuppressesDrops() && index < 2) at.y -= kDdkAlchemistRaise;
        if (!SuppressesDrops() && index == 2) at.y += kDdkAlchemistRaise;
    }
    const tbVector3 facing(tbRandom::Next() % 2 == 0 ? 1.0f : -1.0f, 0.0f, 0.0f);
    auto* skeleton = new (std::nothrow) SkeletonEnemy(env, nullptr, at, facing, true);
    if (!skeleton) return;
    skeleton->SetTypeKey(kSkeletonTypeKey);
    env->AddActor(skeleton);
}

// --- Combat ------------------------------------------------------------------------------------

uint32 DaveravEruzarBoss::GetHitFlags(const AttackData& attack) {
    if (m_defeated) return 0;
    return RewriteHitFlags(BossEntity::GetHitFlags(attack));
}

void DaveravEruzarBoss::OnDamaged(const AttackData& attack) {
    f32 push = kDdkPush;
    if (attack.HasFlags(2, 0)) {
        if (attack.GetOrigin().x > GetPosition().x) push = -kDdkPush;
    } else if (attack.GetKnockbackDir().x < 0.0f) {
        push = -kDdkPush;
    }
    const int32 state = GetState();
    if (state == kState_Hover) m_state.SetState(kState_Fly);
    if (state == kState_Hover || state == kState_Fly) {
        if (std::fabs(GetPosition().x - m_roomCenter.x) >= kDdkEdgeTurn) {
            m_flightDir.x = DaveravSign(m_roomCenter.x - GetPosition().x);
        } else if (DaveravSign(m_flightDir.x) != DaveravSign(push)) {
            m_flightDir.x = -m_flightDir.x;
        }
    }
    BossEntity::OnDamaged(attack);
}

void DaveravEruzarBoss::OnAttackLanded(CombatCore* target, uint32 flags) { EnemyEntity::OnAttackLanded(target, flags); }

// --- States --------------------------------------------------------------------------------------

bool DaveravEruzarBoss::EnterOpeningState(int32 state, gkEnv* screen) {
    switch (state) {
        case kState_WaitRoom: SetGravity(0.0f); break;
        case kState_Intro: EnterIntro(); break;
        case kState_Music:
            SetVelocityY(0.0f);
            Play("idle", -1);
            if (gkWorld::Exists()) gkWorld::GetInstance()->PlayMusic(kDdkMusic);
            break;
        case kState_FightStart: EnterFightStart(screen); break;
        case kState_Engage:
            Play("idle", -1);
            m_combat.SetAttack(kTouchAttack);
            m_combat.GetAttackData().SetAttacker(this);
            break;
        default: return false;
    }
    return true;
}

bool DaveravEruzarBoss::EnterCombatState(int32 state) {
    switch (state) {
        case kState_Fly:
            if (m_flightDir.x == 0.0f) m_flightDir = tbVector3(1.0f, 1.0f, 1.0f);
            if (m_flightDir.y == 0.0f) m_flightDir.y = -1.0f;
            m_flightGoal = m_flightDir;
            m_flightGoal.y = DaveravSign(m_flightDir.y);
            break;
        case kState_Hover:
            Play("idle", -1);
            SetVelocityX(0.0f);
            break;
        case kState_VolleyStart: SetVelocityX(0.0f); break;
        case kState_Throw:
            SetVelocity(tbVector3());
            Play("throw", 1, true);
            MoveScytheHere();
            FaceScreenCenter();
            m_volleyThrows += 1;
            break;
        case kState_WaitScythe: Play("idleNoScythe", -1); break;
        case kState_Teleport:
            Play("teleportOut", 1, true);
            Sound(kDdkSound_TeleportOut);
            ForEachDaveravFairy([this](FairyFollower* fairy) { fairy->OnBossTeleport(this); });
            break;
        case kState_Catch:
            SetVelocity(tbVector3());
            Play("attackRecovery", 1, true);
            if (DevedidScythe* scythe = GetScythe()) scythe->Catch();
            StopSound(kDdkSound_ScytheSpin);
            Sound(kDdkSound_Catch);
            break;
        case kState_Dash: EnterDash(); break;
        case kState_Summon: EnterSummon(); break;
        case kState_Detonate:
            SetVelocity(tbVector3());
            Play("fistClench", 1, true);
            m_summonCooldown = kDetonateCooldown;
            SetLightningHold(true);
            break;
        case kState_Rage:
            m_rageDone = true;
            SetVelocity(tbVector3());
            Play("fistClench", 1, true);
            break;
        default: return false;
    }
    return true;
}

bool DaveravEruzarBoss::EnterEndState(int32 state, gkEnv* screen, tbPhysicsCharacterBox2D* body) {
    switch (state) {
        case kState_Death: EnterDeath(); break;
        case kState_AltDefeated:
            ReleaseScythe();
            Sound(kDdkSound_Die);
            StopSound(kDdkSound_ScytheSpin);
            StandDownSkeletons();
            m_combat.SetMasks(0, 0);
            break;
        case kState_Defeated:
            SetGravity(kDdkDefeatGravity);
            m_deathFlash.Trigger(false);
            if (SuppressesDrops()) {
                SetArenaDeathValues();
                RetreatSkeletons();
            }
            break;
        case kState_LevelEnd:
            if (screen) screen->RequestStageClear();
            break;
        case kState_TableFling: m_state.SetState(kState_Flung); break;
        case kState_TableHang:
            BossEntity::OnEnterState();
            // He hangs from the table by his seated figure, the flying one put away.
            if (m_arenaAnim) m_arenaAnim->SetVisible(true);
            break;
        case kState_Flung: EnterFlung(body); break;
        case kState_FlungFall: SetGravity(kDdkFlungGravity); break;
        case kState_TableGuest: EnterTableGuest(); break;
        case kState_TableRise:
            if (m_pAnim) m_pAnim->SetVisible(true);
            if (m_arenaAnim) m_arenaAnim->SetVisible(false);
            m_combat.SetMasks(kDdkDefense, kDdkAttack);
            Play("summonIntro", 1, true);
            break;
        case kState_Parked:
            if (m_pAnim) m_pAnim->SetVisible(false);
            m_combat.SetMasks(0, 0);
            break;
        case kState_JoinFight: EnterJoinFight(); break;
        default: return false;
    }
    return true;
}

void DaveravEruzarBoss::OnEnterState() {
    const int32 state = GetState();
    gkEnv* screen = GetScreen();
    tbPhysicsCharacterBox2D* body = GetCharacter();
    if (EnterOpeningState(state, screen) || EnterCombatState(state) || EnterEndState(state, screen, body)) return;
    BossEntity::OnEnterState();
}

void DaveravEruzarBoss::EnterIntro() {
    if (m_pAnim) m_pAnim->SetVisible(false);
    FaceTarget(0.0f);
    Play("idle", -1);
    PlayerUtil::ResetAllActive();
    if (gkWorld::Exists()) gkWorld::GetInstance()->StopMusic();
    SetCullMode(kCull_Never);
    if (LightningArea::HasAreaList()) {
        if (LightningArea* first = LightningArea::GetFirst()) {
            first->m_darkTime = 0.5f;
            first->m_litTime = 0.5f;
            first->m_flashMin = first->m_flashMax = 1.0f;
        }
    }
}

void DaveravEruzarBoss::EnterFightStart(gkEnv* screen) {
    g_sessionManager.SetBossFightFlags(true, false);
    PlayerUtil::SetInputEnabledAllActive(true);
    SetHealthMeterRate(1.0f);
    if (screen) screen->SetBossReward(GetMoneyValue(), true);
    BossRetry::MarkFightStarted(GetSpawnPoint());
    FaceTarget(0.0f);
    if (m_pAnim) m_pAnim->LockFrames();
    m_combat.SetMasks(kDdkDefense, kDdkAttack);
    StartFlight(1.0f);
    TakeRoomCenter();
    if (screen && !SuppressesDrops()) screen->AddScreenWallsAt(4, 500.0f, 0.0f, 0.0f, 0);
    m_state.SetState(kState_Engage);
}

void DaveravEruzarBoss::EnterDash() {
    SetVelocity(tbVector3());
    Play("attackIntro", 1, true);
    m_dashSpeedTween.m_begin = m_dashDiveTween.m_begin = 0.0f;
    m_dashSpeedTween.m_change = m_dashDiveTween.m_change = 1.0f;
    m_dashSpeedTween.Start(kTweenCurve_InCubic, 0.75f);
    m_dashDiveTween.Start(kTweenCurve_OutSine, 1.25f);
}

void DaveravEruzarBoss::EnterSummon() {
    SetVelocity(tbVector3());
    Play("summonIntro", 1, true);
    m_spawnTimer = kDdkSpawnWait;
    m_skeletonCount = 0;
    m_summonCooldown = kSummonCooldown;
    ForEachDaveravFairy([this](FairyFollower* fairy) { fairy->AttachIfFocused(this); });
}

void DaveravEruzarBoss::EnterFlung(tbPhysicsCharacterBox2D* body) {
    FaceLeft();
    if (m_pAnim && m_arenaAnim) m_pAnim->SetVisible(false);
    if (m_arenaAnim) {
        m_arenaAnim->SetVisible(true);
        m_arenaAnim->PlaySequence("flung", -1, 1.0f, true);
    }
    Sound(kDdkSound_Flung);
    if (body) body->SetCollisionFilter(kDdkCategory, kDdkLandingMask);
    SetVelocity(kDdkFlung);
    SetGravity(kDdkFlungGravity);
}

void DaveravEruzarBoss::EnterTableGuest() {
    if (m_arenaAnim) {
        m_arenaAnim->PlaySequence("idleStanding", -1, 1.0f);
        tbVector3 o = m_arenaAnim->GetOffset();
        o.z = kDdkGuestDepth;
        m_arenaAnim->SetOffset(o);
    }
    SetVelocityX(0.0f);
    tbAnimComponent* talkAnim = m_arenaAnim ? m_arenaAnim : m_pAnim;
    if (NPCComponent* talk = AddGuestTalk(talkAnim, kGuestKey, kDdkGuestReach)) {
        talk->m_promptHeight = m_arenaAnim ? m_arenaAnim->GetOffset().y : 0.0f;
        talk->SetTalkRequested(true);
    }
}

void DaveravEruzarBoss::EnterJoinFight() {
    if (m_pAnim) {
        m_pAnim->SetVisible(true);
        m_pAnim->LockFrames();
    }
    m_combat.SetMasks(kDdkDefense, kDdkAttack);
    TakeRoomCenter();
    BindHealthMeter(kDdkMeterIntroRate);
    StartFlight(1.0f);
    m_state.SetState(kState_Engage);
}

void DaveravEruzarBoss::OnExitState() {
    // The component has already switched: the state being left is the previous one.
    if (m_state.GetPreviousState() == kState_Detonate) {
        m_lightningReleaseTimer = kDdkReleaseWait;
        m_bgFlash.SetActive(false);
        return;
    }
    BossEntity::OnExitState();
}

void DaveravEruzarBoss::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    if (m_lightningReleaseTimer > 0.0f) {
        m_lightningReleaseTimer -= dt;
        if (m_lightningReleaseTimer <= 0.0f) {
            SetLightningHold(false);
            m_lightningReleaseTimer = 0.0f;
        }
    }
    const int32 state = GetState();
    switch (state) {
        case kState_WaitRoom: UpdateWaitRoom(); break;
        case kState_Intro: UpdateIntro(); break;
        case kState_Music:
            if (m_state.PassedTime(kDdkMeterAt)) BindHealthMeter(kDdkMeterIntroRate);
            if (t > kDdkFightAfter) m_state.SetState(kState_FightStart);
            break;
        case kState_Engage:
            FaceTarget(0.0f);
            m_state.SetState(kState_Fly);
            break;
        case kState_Fly: UpdateFly(dt); break;
        case kState_Hover:
            EaseVertical(dt);
            SetVelocityY(m_flightDir.y * kDdkHoverClimb);
            if (t > (IsAltCampaign() ? kDdkAltHoverTime : kDdkHoverTime)) m_state.SetState(kState_Fly);
            break;
        case kState_VolleyStart:
        case kState_Throw:
        case kState_WaitScythe:
        case kState_Catch:
        case kState_Teleport: UpdateVolley(state); break;
        case kState_Dash: UpdateDash(dt); break;
        case kState_Summon: UpdateSummon(dt); break;
        case kState_Detonate: UpdateDetonate(); break;
        case kState_Rage:
            if (NextFrameShows("detonate")) {
                Sound(kDdkSound_Summon);
                SetLightningStrike(true);
            }
            if (HasFinished("fistClench")) m_state.SetState(kState_Fly);
            break;
        case kState_Death: UpdateDeath(true); break;
        case kState_Defeated:
            UpdateDeath(false);
            if (CelebrateDefeat(kDdkDefeatTime))
                m_state.SetState(SuppressesDrops() ? int32(kState_TableHang) : int32(kState_LevelEnd));
            break;
        case kState_AltDefeated:
            if (m_state.GetUpdateCount() > 1) SetLightningStrike(false);
            break;
        case kState_LevelEnd:
        case kState_Parked: break;
        case kState_Flung:
            if (GetVelocity().y <= 0.0f) m_state.SetState(kState_FlungFall);
            break;
        case kState_FlungFall:
            if (IsOnGround()) {
                Sound(kDdkSound_LandTable);
                m_state.SetState(kState_TableGuest);
            }
            break;
        case kState_TableGuest: FaceTarget(0.0f); break;
        case kState_TableRise: UpdateTableRise(); break;
        default: BossEntity::UpdateState(); break;
    }
}

// He waits until the room in view holds his spawn point.
void DaveravEruzarBoss::UpdateWaitRoom() {
    gkEnv* screen = GetScreen();
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    tbShape room;
    if (screen && screen->GetCurrentRoom().GetHalfExtentsRef().x > 0.0f) {
        room = screen->GetCurrentRoom();
    } else if (camera) {
        camera->GetBoundsAtPoint(room, camera->GetPosition(), true);
    }
    if (!camera || room.ContainsPoint(m_spawnPosition)) m_state.SetState(kState_Intro);
}

// While the summons is open skeletons rise one by one, up to their number.
void DaveravEruzarBoss::UpdateSummon(f32 dt) {
    if (IsPlaying("summonOpen")) {
        m_spawnTimer -= dt;
        if (m_spawnTimer <= 0.0f && m_skeletonCount < kSummonSkeletons) SpawnSkeleton();
    }
    if (IsPlaying("summonIntro") && HasFinished("summonIntro")) {
        Sound(kDdkSound_Summon);
        Play("summonOpen", IsAltCampaign() ? 3 : 6, true);
    } else if (IsPlaying("summonOpen") && HasFinished("summonOpen")) {
        Play("summonClosed", 2, true);
    } else if (IsPlaying("summonClosed") && HasFinished("summonClosed")) {
        Play("summonOutro", 1, true);
    } else if (IsPlaying("summonOutro") && HasFinished("summonOutro")) {
        m_state.SetState(kState_Fly);
    }
}

// His clenched fist crumbles his skeletons one after another, calls his fairies back and flashes
// the background.
void DaveravEruzarBoss::UpdateDetonate() {
    if (NextFrameShows("detonate")) {
        Sound(kDdkSound_Detonate);
        tbActor* found[kMaxDetonated] = {};
        const uint32 count = FindSkeletons(kMaxDetonated, found);
        for (uint32 i = 0; i < count; ++i) {
            if (auto* skeleton = dynamic_cast<SkeletonEnemy*>(found[i]))
                skeleton->OrderCrumble(kDdkDetonateFirst + kDdkDetonateStep * f32(i));
        }
        ForEachDaveravFairy([this](FairyFollower* fairy) { fairy->AttachToBoss(false, this); });
        if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr)
            camera->AddShake(kDdkShake, kDdkShakeTime);
        m_bgFlash.Start(kDdkFlashTime);
    }
    if (HasFinished("fistClench")) m_state.SetState(kState_Fly);
}

// From the round table he climbs to his height by the view's centre through a short summons, then
// the fight's music starts.
void DaveravEruzarBoss::UpdateTableRise() {
    const f32 goal = CameraCentre().y + kDdkLow;
    SetVelocityY(GetPosition().y < goal ? kDdkClimbSpeed : 0.0f);
    if (IsPlaying("summonIntro") && HasFinished("summonIntro")) {
        Play("summonOpen", 3, true);
    } else if (IsPlaying("summonOpen") && HasFinished("summonOpen")) {
        Play("summonOutro", 1, true);
    } else if (IsPlaying("summonOutro") && HasFinished("summonOutro")) {
        SetVelocityY(0.0f);
        m_state.SetState(kState_Music);
    }
}

void DaveravEruzarBoss::UpdateIntro() {
    const f32 t = m_state.GetTimeInState();
    PlayerUtil::WalkAllActiveToViewEdge(GetEnv(), true, kDdkIntroWalk);
    if (m_state.PassedTime(kDdkIntroStrike)) {
        Sound(kDdkSound_Intro);
        SetLightningStrike(true);
    }
    if (m_state.PassedTime(kDdkIntroShow)) {
        if (m_pAnim) m_pAnim->SetVisible(true);
        Play("summonOpen", 3, true);
    }
    if (IsPlaying("summonOpen") && HasFinished("summonOpen")) {
        Play("summonClosed", 5, true);
    } else if (IsPlaying("summonClosed") && HasFinished("summonClosed")) {
        SetLightningStrike(false);
        Play("summonOutro", 1, true);
    } else if (IsPlaying("summonOutro") && HasFinished("summonOutro")) {
        Play("idle", -1);
    }
    if (t <= kDdkIntroTalk || !IsPlaying("idle") || (m_pAnim && !m_pAnim->IsVisible())) return;
    DialogueManager& dialogue = DialogueManager::GetInstance();
    if (!m_introStarted) {
        m_introStarted = true;
        if (m_skipIntroDialogue) {
            m_state.SetState(kState_Music);
            return;
        }
        if (!dialogue.ShowDialogue(kIntroKey, true, false)) {
            static bool s_told = false;
            tbLogOnce(s_told, "DaveravEruzarBoss: no dialogue \"%s\"; the fight starts without it\n", kIntroKey);
        }
        return;
    }
    if (dialogue.IsFinished()) {
        PlayerUtil::ReleaseAllButtonsAllActive();
        m_state.SetState(kState_Music);
    }
}

void DaveravEruzarBoss::UpdateFly(f32 dt) {
    const f32 t = m_state.GetTimeInState();
    FaceTarget(0.0f);
    const bool forward = DaveravSign(m_flightDir.x) == (IsFacingLeft() ? -1.0f : 1.0f);
    Play(forward ? "flyForward" : "flyBackward", -1);
    m_summonCooldown -= dt;
    const f32 hurt = GetHurtFlashTime();
    const f32 speed = hurt > 0.0f ? kDdkFlySpeed + (hurt / kDdkHurtSpan) * kDdkHurtBoost : kDdkFlySpeed;
    SetVelocity(tbVector3(m_flightDir.x * speed, m_flightDir.y * kDdkClimbSpeed, 0.0f));
    EaseVertical(dt);

    const tbVector3 camera = CameraCentre();
    const tbVector3 at = GetPosition();
    const f32 half = HalfViewWidth() - kDdkEdgeInset;
    bool pass = false;
    if (m_flightDir.x > 0.0f && at.x >= camera.x + half) {
        m_flightDir.x = -1.0f;
        pass = t >= kDdkPassAge;
    } else if (m_flightDir.x < 0.0f && at.x <= camera.x - half) {
        m_flightDir.x = 1.0f;
        pass = t >= kDdkPassAge;
    }
    if (camera.y + kDdkHigh <= at.y) {
        if (m_combat.GetHealthFraction() <= kRageFraction && !m_rageDone && t > kDdkRageAge && hurt <= 0.0f) {
            m_state.SetState(kState_Rage);
            return;
        }
        if (t > kDdkSummonAge && m_summonCooldown <= 0.0f && hurt <= 0.0f) {
            tbActor* found[1] = {};
            m_state.SetState(FindSkeletons(1, found) > 0 ? kState_Detonate : kState_Summon);
            return;
        }
    }
    if (camera.y <= at.y && m_passCount >= 2) {
        if (std::fabs(GetVectorFromTarget().x) >= kDdkDashReach) {
            m_passCount = 0;
            m_state.SetState(kState_Dash);
        }
    } else if (pass) {
        m_passCount += 1;
        m_throwCount += 1;
        m_volleyThrows = 0;
        m_state.SetState(kState_VolleyStart);
    }
}

void DaveravEruzarBoss::UpdateVolley(int32 state) {
    const f32 t = m_state.GetTimeInState();
    DevedidScythe* scythe = GetScythe();
    const f32 scytheDistance = scythe ? (scythe->GetPosition() - GetPosition()).Length() : 0.0f;
    switch (state) {
        case kState_VolleyStart: {
            const f32 goal = CameraCentre().y + kDdkHigh;
            const f32 dy = goal - GetPosition().y;
            if (std::fabs(dy) > kDdkVolleySettle) {
                SetVelocityY(dy > 0.0f ? kDdkClimbSpeed : -kDdkClimbSpeed);
                break;
            }
            SetVelocityY(0.0f);
            m_throwPattern = uint8(PickVolleyPattern(m_throwCount, &m_firstThrow, tbRandom::Next()));
            m_state.SetState(kState_Throw);
            break;
        }
        case kState_Throw: {
            if (FrameShows("throw_frame")) {
                Sound(kDdkSound_ScytheSpin);
                SetVelocityY(0.0f);
                const ThrowRow& row = GetThrowRow(m_throwPattern);
                if (scythe) {
                    scythe->SetPosition(GetPosition());
                    scythe->Throw(MakeFacingVector(row.x, row.y), row.startDegrees, row.endDegrees, row.turnRate);
                    if (row.pause > 0.0f) scythe->SetPause(row.pause, row.pauseRun);
                }
            }
            if (HasFinished("throw")) {
                const ThrowRow& row = GetThrowRow(m_throwPattern);
                if (!row.teleports) {
                    m_state.SetState(kState_WaitScythe);
                    break;
                }
                const tbVector3 offset =
                    row.facingTeleport ? MakeFacingVector(row.teleport.x, row.teleport.y) : row.teleport;
                m_teleportTarget = GetPosition() + offset;
                m_state.SetState(kState_Teleport);
            }
            break;
        }
        case kState_WaitScythe:
            if (!scythe || scytheDistance <= kDdkCatchReach || t > kDdkScytheWait) m_state.SetState(kState_Catch);
            break;
        case kState_Teleport:
            if (IsPlaying("teleportIn")) {
                SetPosition(m_teleportTarget);
                SetVelocity(tbVector3());
                FaceScreenCenter();
                if (!scythe || scytheDistance <= kDdkCatchReach) {
                    m_state.SetState(kState_Catch);
                } else if (HasFinished("teleportIn")) {
                    m_state.SetState(kState_WaitScythe);
                }
            } else if (HasFinished("teleportOut")) {
                Sound(kDdkSound_TeleportIn);
                Play("teleportIn", 1, true);
                if (scythe) SetPosition(scythe->GetPosition());
            }
            break;
        case kState_Catch:
            if (!HasFinished("attackRecovery")) break;
            if (m_volleyThrows == 1) {
                m_throwPattern = uint8(NextPattern(m_throwPattern, tbRandom::Next()));
                m_state.SetState(kState_Throw);
            } else {
                m_volleyThrows = 0;
                m_flightDir = tbVector3(IsFacingLeft() ? -1.0f : 1.0f, -1.0f, m_flightDir.z);
                m_flightGoal = m_flightDir;
                m_state.SetState(kState_Hover);
            }
            break;
        default: break;
    }
}

void DaveravEruzarBoss::UpdateDash(f32 dt) {
    SetTargetLockTime(kDdkDashLock);
    if (IsPlaying("attackIntro")) {
        if (HasFinished("attackIntro")) {
            Sound(kDdkSound_DashMove);
            Play("attackMove", -1, true);
            FaceTarget(0.0f);
        }
        return;
    }
    if (IsPlaying("attackMove")) {
        const tbVector3 toTarget = GetTargetPosition() - GetPosition();
        const f32 length = toTarget.Length();
        const tbVector3 dir = length > 0.0f ? toTarget * (1.0f / length) : tbVector3();
        const bool ahead = DaveravSign(dir.x) == (IsFacingLeft() ? -1.0f : 1.0f);
        const f32 vx = ahead ? ApplyFacing(m_dashSpeedTween.m_value * 64.0f - 15.0f) : 0.0f;
        const f32 vy =
            (m_dashDiveTween.m_value < 1.0f && dir.y < 0.0f) ? dir.y * (m_dashDiveTween.m_value * 20.0f + 30.0f) : 0.0f;
        SetVelocity(tbVector3(vx, vy, 0.0f));
        m_dashSpeedTween.Update(dt);
        m_dashDiveTween.Update(dt);
        if ((m_pAnim && m_pAnim->GetSequenceTime() > kDdkDashTime) || std::fabs(toTarget.x) < kDdkDashNear) {
            m_combat.SetAttack(kDashAttack);
            m_combat.GetAttackData().SetAttacker(this);
            Play("attack", 1, true);
            Sound(kDdkSound_DashHit);
        }
        return;
    }
    if (IsPlaying("attack")) {
        SetVelocity(tbVector3());
        if (HasFinished("attack")) {
            m_combat.SetAttack(kTouchAttack);
            m_combat.GetAttackData().SetAttacker(this);
            Play("attackRecovery", 1, true);
        }
        return;
    }
    if (HasFinished("attackRecovery")) {
        StartFlight(-1.0f);
        m_state.SetState(kState_Fly);
    }
}

// --- Death ---------------------------------------------------------------------------------------

void DaveravEruzarBoss::EnterDeath() {
    if (IsAltCampaign()) {
        m_state.SetState(kState_AltDefeated);
        return;
    }
    SpawnEssence();
    const tbVector3 camera = CameraCentre();
    const tbVector3 at = GetPosition();
    const bool leftOfCentre = at.x <= camera.x;
    tbPhysicsCharacterBox2D* body = GetCharacter();
    if (!SuppressesDrops()) {
        const f32 k = std::fabs(at.x - camera.x) >= kDdkDeathFar ? kDdkDeathFast : kDdkDeathSlow;
        const bool high = at.y >= camera.y - kDdkDeathLow;
        if (body) body->SetCollisionFilter(high ? kDdkCategory : 0, high ? kDdkRisingMask : 0);
        SetVelocity(tbVector3(leftOfCentre ? k : -k, high ? 3.0f : 8.0f, 0.0f));
    } else {
        if (body) body->SetCollisionFilter(0, 0);
        SetVelocity(tbVector3(leftOfCentre ? kDdkTableDeath : -kDdkTableDeath, kDdkTableDeath, 0.0f));
    }
    if (leftOfCentre) {
        FaceLeft();
    } else {
        FaceRight();
    }
    Play("death", 1, true);
    m_combat.SetDead(true);
    m_defeated = true;
    m_combat.SetAttackMask(0);
    ReleaseScythe();
    if (gkEnv* screen = GetScreen()) screen->SetDeathHandlingSuppressed(true);
    m_deathFlash.Trigger(true);
    Sound(kDdkSound_Die);
    StopSound(kDdkSound_ScytheSpin);
    StandDownSkeletons();
    m_essenceTriggered = false;
}

void DaveravEruzarBoss::UpdateDeath(bool dying) {
    const f32 t = m_state.GetTimeInState();
    gkEnv* screen = GetScreen();
    const f32 factor = screen ? screen->GetDeathTimeFactor() : 1.0f;
    if (dying && GetEssence() && t > 1.5f * factor) SetGravity(kDdkDeathGravity);
    if (dying && m_state.GetUpdateCount() > 1) SetLightningStrike(false);
    tbPhysicsCharacterBox2D* body = GetCharacter();
    const tbVector3 camera = CameraCentre();
    if (!SuppressesDrops() && body && GetPosition().y >= camera.y - kDdkDeathLow && GetVelocity().y < 0.0f)
        body->SetCollisionFilter(kDdkCategory, kDdkLandingMask);
    if (IsOnGround()) {
        if (!m_essenceTriggered) {
            m_essenceTriggered = true;
            TriggerEssence();
            Play("deathLand", 1, true);
            Sound(kDdkSound_DeathLand);
        }
        if (IsPlaying("deathLand") && HasFinished("deathLand")) RetreatSkeletons();
        SetVelocity(tbVector3());
    } else if (!SuppressesDrops()) {
        TurnSkeletonsToBoss();
    }
    if (dying && IsDeathFinished(-1)) m_state.SetState(kState_Defeated);
}
