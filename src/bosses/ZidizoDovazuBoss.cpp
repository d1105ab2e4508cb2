#include "bosses/ZidizoDovazuBoss.h"

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "bosses/ZidizoDovazuTrundleCog.h"
#include "bosses/ZidizoDovazuWrench.h"
#include "combat/AttackData.h"
#include "core/tbAssert.h"
#include "effects/ParticlePresets.h"
#include "framework/BodySwap.h"
#include "framework/DialogueManager.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "anim/tbParticleEffectComponent.h"
#include "bosses/BossRetry.h"
#include "math/tbRandom.h"
#include "npc/NPCComponent.h"
#include "objects/BreakBlock.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "player/KnockbackComponent.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "sound/tbSoundComponent.h"
#include "world/tbLayerManager.h"
#include "world/tbLevel.h"
#include "world/tbSpawnManager.h"

using PumbisKnight = ZidizoDovazuBoss;

// Damage, force, knockback, sub-kind, attack type, invulnerability, damage timeout, hit flags.
const AttackDef PumbisKnight::kTouchAttack = {1.0f, 25.0f, {1.0f, 0.0f, 0.0f}, 0, 1, 0.0f, 0.25f, 0, nullptr, 0.0f};
const AttackDef PumbisKnight::kMachineAttack = {1.0f, 25.0f, {1.0f, 0.0f, 0.0f}, 0, 1, 0.0f, 0.1f, 2, nullptr, 0.0f};
const AttackDef PumbisKnight::kRiderAttack = {2.0f, 25.0f, {1.0f, 0.0f, 0.0f}, 0, 1, 0.0f, 0.25f, 0, nullptr, 0.0f};

namespace {

ZidizoDovazuBoss* s_zidizoDovazuBoss = nullptr;

constexpr BossEntity::DefTable kZidizoDovazuDefs = {
    {PumbisKnight::kHealth, PumbisKnight::kCoopHealth, EnemyEntity::kNoPalette, 0},
    {PumbisKnight::kHealth, PumbisKnight::kCoopHealth, EnemyEntity::kNoPalette, 0},
    {PumbisKnight::kHealth, PumbisKnight::kCoopHealth, EnemyEntity::kNoPalette, 1},
    {PumbisKnight::kHealth, PumbisKnight::kCoopHealth, EnemyEntity::kNoPalette, 1}};

constexpr int32 kZidizoDovazuBundleRecord = 71;
constexpr uint32 kZidizoDovazuEnemyFlags = 0x1C01C;
constexpr uint32 kZidizoDovazuCategory = kPhysCategory_Enemy, kZidizoDovazuMask = 0x82C5;
constexpr f32 kZidizoDovazuDepth = 2.0f;
constexpr f32 kZidizoDovazuShake = 6.9f;
constexpr uint32 kZidizoDovazuKingIntroFlag = 0x100000, kZidizoDovazuKingMachineFlag = 0x200000;
constexpr f32 kZidizoDovazuKingWalkIn = -8.0f;
constexpr f32 kZidizoDovazuNear = 2.4f;
constexpr f32 kZidizoDovazuIdleWait = 0.5f;
constexpr uint32 kZidizoDovazuTripsBeforeFreakOut = 2;
constexpr uint32 kZidizoDovazuIdleEvery = 3;
constexpr f32 kZidizoDovazuCollapseGravity = -160.0f;
constexpr int32 kZidizoDovazuWalkRightButton = 47;
constexpr f32 kZidizoDovazuFallSteerX = 16.0f;
constexpr int32 kZidizoDovazuRevealPalettes[] = {66, 67, 68, 69};

enum ZidizoDovazuSound : int32 {
    kZidizoDovazuSound_MusicMachine = 50,
    kZidizoDovazuSound_MusicFight = 51,
    kZidizoDovazuSound_Throw = 411,
    kZidizoDovazuSound_Jump = 413,
    kZidizoDovazuSound_Trip = 414,
    kZidizoDovazuSound_Faceplant = 415,
    kZidizoDovazuSound_Crazy = 416,
    kZidizoDovazuSound_FloorBreak = 417,
    kZidizoDovazuSound_LargeLand = 193,
    kZidizoDovazuSound_JumpOff = 443,
    kZidizoDovazuSound_BossDie = 837,
    kZidizoDovazuSound_MachineDeath = 840,
    kZidizoDovazuSound_DoorSlide = 195,
    kZidizoDovazuSound_ExplodeMedium = 200,
};

bool ZidizoDovazuIsKing() { return g_saveSlot.uPlayerType == kPlayerType_Zova; }

/// Every active player dead or celebrating is returned to idle and made to fall.
void ZidizoDovazuDropCelebrators() {
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
        if (!player || !player->IsDeadOrCelebrating()) continue;
        player->ReturnToIdle(true);
        player->StartFalling();
    }
}

}  // namespace

// --- Construction ---------------------------------------------------------------------------

ZidizoDovazuBoss::ZidizoDovazuBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : BossEntity(env, spawnPoint, position, kZidizoDovazuDefs), m_lowerCore(this), m_upperCore(this),
      m_lightning(this) {
    s_zidizoDovazuBoss = this;
    SetTypeKey(kTypeKey);
    SetBoss(true);
    m_bDropsEssence = true;
    // The reaper's and king's fight: he rides his gear, then his machine chases the players.
    m_rideVariant = IsAltCampaignBoss();
    m_chaseVariant = m_rideVariant;

    const char* variant = BodySwap::GetVariantPath(kZidizoDovazuBundleRecord, 0);
    MakeSprite(variant ? variant : kBundle, tbVector3(0.0f, 0.0f, kZidizoDovazuDepth));
    Play("idle");
    if (tbPhysicsCharacterBox2D* body = MakeCharacter(position, nullptr, 3.0f, 0, kZidizoDovazuCategory)) {
        body->SetCollisionFilter(kZidizoDovazuCategory, kZidizoDovazuMask);
        body->SetFriction(1.0f);
    }
    SetGravity(kGravity);
    m_combat.Init(env, m_pAnim, kHealth, 2, 1);
    m_combat.SetMasks(0, 0);
    SetTouchAttack(false);
    InitPhysics();
    MakeMachine();
    m_knockback = AddBodyKnockback(env);
    ParticlePresets::AddSweatPair(env, this, m_sweat);
    m_lightning.SetTargets(this, m_pAnim);
    AddComponent(&m_lightning, false);
    m_deathFlash.SetOwner(this);
    AddComponent(&m_deathFlash, false);
    for (tbCameraShakeRandom& rumble : m_rumble) {
        rumble.m_shakeX = rumble.m_shakeY = 1;
        rumble.SetMagnitude(30.0f);
        rumble.SetDuration(-1.0f);
    }

    m_state.SetState(kState_Tinkering);
    SetStateAfterDialogue(kState_Ready);
    SetEnemyFlags(kZidizoDovazuEnemyFlags);
    FaceLeft();
    // The king's wreck takes its first flash colour as a change.
    m_wreckFlash = ZidizoDovazuIsKing() ? 0x1000000u : 0u;
    // He arrives where he was placed in every campaign: the world origin lies outside most
    // arenas, and a knight placed there falls out of the level.
    m_spawnTimePosition = GetPosition();

    if (ZidizoDovazuIsKing() && spawnPoint) {
        if (g_saveSlot.uProgressFlags & kZidizoDovazuKingIntroFlag) spawnPoint->SetKeptValue(0, 1.0f);
        if (g_saveSlot.uProgressFlags & kZidizoDovazuKingMachineFlag) spawnPoint->SetKeptValue(1, 1.0f);
        g_saveSlot.uProgressFlags |= kZidizoDovazuKingIntroFlag;
    }
    gkEnv* screen = GetScreen();
    const f32 introSeen = spawnPoint ? std::fmax(spawnPoint->GetKeptValue(0), spawnPoint->GetCreationFloat()) : 0.0f;
    m_skipIntro = introSeen >= 1.0f || (screen && screen->IsModeChallenge());
    if (ZidizoDovazuIsKing() && !m_skipIntro) PlayerUtil::MoveAllActiveBy(kZidizoDovazuKingWalkIn, 0.0f, 0.0f);
    m_bounds = CameraBoundsHere();
    m_arenaCenter = m_bounds.GetCenterRef();
    ApplyDifficulty();
}

ZidizoDovazuBoss::~ZidizoDovazuBoss() {
    ReleaseWreckPalette();
    RemoveComponent(&m_deathFlash);
    RemoveComponent(&m_lightning);
    RemoveComponent(&m_upperCore);
    RemoveComponent(&m_lowerCore);
    if (s_zidizoDovazuBoss == this) s_zidizoDovazuBoss = nullptr;
}

ZidizoDovazuBoss* ZidizoDovazuBoss::Get() { return s_zidizoDovazuBoss; }

// --- Tables ---------------------------------------------------------------------------------

f32 ZidizoDovazuBoss::FootDamage(int32 type, f32 damage) {
    if (type == 3 || type == 4 || type == 5) return damage;
    if (type == 11) damage = 20.0f;
    damage *= 2.0f;
    if (type == 17) damage *= 2.0f;
    return damage;
}

// --- Helpers --------------------------------------------------------------------------------

void ZidizoDovazuBoss::Play(const char* name, int32 loops, f32 speed, bool restart) {
    if (m_pAnim) m_pAnim->PlaySequence(name, loops, speed, restart);
}

void ZidizoDovazuBoss::SetAttackDef(const AttackDef& def) {
    AttackDef attack = def;
    attack.m_pAttacker = this;
    m_combat.SetAttack(attack);
}

void ZidizoDovazuBoss::SetSpritePalette(tbAnimComponent* anim, int32 palette) {
    if (!anim) return;
    if (palette < 0) {
        anim->SetOverridePalette(nullptr);
    } else if (PaletteManager::Exists()) {
        anim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(palette, true));
    }
}

void ZidizoDovazuBoss::SetSpriteOffset(tbAnimComponent* anim, const tbVector3& offset) {
    if (anim) anim->SetOffset(offset);
}

void ZidizoDovazuBoss::StandFacingArenaCentre(const tbVector3& at) {
    SetPosition(at);
    if (m_pBody) m_pBody->SetPosition(at);
    FaceArenaCentre();
}

void ZidizoDovazuBoss::FaceArenaCentre() {
    if (GetPosition().x > m_arenaCenter.x) {
        FaceLeft();
    } else {
        FaceRight();
    }
}

void ZidizoDovazuBoss::TurnRound() {
    const tbVector3 v = GetVelocity();
    if (IsFacingLeft()) {
        FaceRight();
    } else {
        FaceLeft();
    }
    SetVelocityX(-v.x);
}

void ZidizoDovazuBoss::SetSweat(bool on) {
    for (tbParticleEffectComponent* sweat : m_sweat)
        if (sweat) sweat->SetEmitting(on);
}

void ZidizoDovazuBoss::PlayMusic(int32 event) {
    if (gkWorld* world = gkWorld::Exists() ? gkWorld::GetInstance() : nullptr) world->PlayMusic(event);
}

void ZidizoDovazuBoss::StopMusic() {
    if (gkWorld* world = gkWorld::Exists() ? gkWorld::GetInstance() : nullptr) world->StopMusic();
}

void ZidizoDovazuBoss::ThrowWrench(const tbVector3& at, const tbVector3& velocity, int32 mode) {
    Sound(kZidizoDovazuSound_Throw);
    tbEnv* env = GetEnv();
    if (!env) return;
    auto* wrench = new (std::nothrow) ZidizoDovazuWrench(env, at, velocity, mode);
    if (!wrench) return;
    env->AddActor(wrench);
    if (mode == ZidizoDovazuWrench::kMode_Straight) m_wrench.Set(wrench);
}

f32 ZidizoDovazuBoss::HalfBodyHeight() const { return m_pBody ? m_pBody->GetHalfExtents().y : 0.0f; }

tbShape ZidizoDovazuBoss::CameraBoundsHere() const {
    tbShape room;
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (camera) {
        camera->GetBoundsAtPoint(room, GetPosition(), true);
    } else {
        room = tbShape(GetPosition(), 20.0f, 12.0f, 10.0f);
    }
    return room;
}

void ZidizoDovazuBoss::OffsetStoredPositions(const tbVector3& offset) {
    BossEntity::OffsetStoredPositions(offset);
    m_spawnTimePosition += offset;
    m_machineDrop += offset;
    m_lastReference += offset;
    m_deathFlashTransform += offset;
    // The arena and the chase's points (the machine's own transform is moved with the sprites
    // that follow it).
    ShiftChasePoints(offset);
    m_rigStart += offset;
    m_rigTarget += offset;
    m_restLeft += offset;
    m_restRight += offset;
    if (m_nextBlockX != 0.0f) m_nextBlockX += offset.x;
}

// --- Per frame ------------------------------------------------------------------------------

void ZidizoDovazuBoss::Update(float dt) {
    m_throwPose = std::fmax(0.0f, m_throwPose);
    if (m_muzzle && m_muzzle->IsVisible() && m_muzzle->GetLoopsRemaining() == 0) m_muzzle->SetVisible(false);
    m_beltMove = m_beltVelocity * dt;
    const bool idleComing =
        m_state.GetState() == kState_Idle || (m_state.IsStatePending() && m_state.GetPendingState() == kState_Idle);
    if (m_wrench.Get() && idleComing) m_wrench.Set(nullptr);
    if (m_speedUpTimer > 0.0f) m_speedUpTimer = std::fmax(0.0f, m_speedUpTimer - dt);
    m_stageWindow = std::fmax(0.0f, m_stageWindow - dt);
    m_rigHurry = std::fmax(0.0f, m_rigHurry - dt);
    SlideChasePlatter(dt);
    if (m_machineDestroyed) UpdateDeathVisuals(dt);
    BossEntity::Update(dt);
    if (!m_machineDestroyed && m_machinePhase) FollowMachineBoxes(dt);
}

// --- Damage ---------------------------------------------------------------------------------

uint32 ZidizoDovazuBoss::GetHitFlags(const AttackData& attack) {
    if (m_secondLife) return 0;
    uint32 flags = BossEntity::GetHitFlags(attack);
    if (flags & 8u) flags = (flags & ~8u) | 4u;
    // A chase machine falling back fast in an odd stage carries him past the blow.
    if (m_chaseVariant && m_machinePhase && std::fabs(m_machineSpeed) > 5.0f && (m_stage & 1)) flags |= 0x100000u;
    return flags;
}

void ZidizoDovazuBoss::PrepareHit(AttackData& attack) {
    if (!m_machinePhase && !IsAltCampaignBoss()) attack.SetDamage(FootDamage(attack.GetType(), attack.GetDamage()));
    BossEntity::PrepareHit(attack);
    // The assembling machine's armour takes every hit for nothing.
    if (m_armour) attack.SetDamage(0.0f);
}

void ZidizoDovazuBoss::OnDamaged(const AttackData& attack) {
    m_hitMark = true;
    const int32 s = m_state.GetState();
    if (s == kState_Run || s == kState_GearDrive) m_speedUpTimer = 1.0f;
    if (m_stageWindow > 0.0f && attack.GetType() == 27) m_rigHurry = 0.3f;
    BossEntity::OnDamaged(attack);
    if (m_combat.IsDead()) return;
    CheckRideThresholds();
    if (m_chaseVariant && m_machinePhase && !m_armour && s == kState_Chase) {
        const int32 stage = ChaseStageFor(m_combat.GetHealthFraction());
        if (stage != m_stage) StartChaseStage(stage);
    }
}

void ZidizoDovazuBoss::OnKilled(const AttackData& attack) {
    // Under the armour a lethal blow is only a hit.
    if (m_armour) {
        OnDamaged(attack);
        return;
    }
    BossEntity::OnKilled(attack);
}

bool ZidizoDovazuBoss::ApplySizeCheat() {
    const int32 s = m_state.GetState();
    if (m_machinePhase || s == kState_Reveal || s == kState_LightUp || (s >= kState_ChaseStart && s <= kState_Aboard) ||
        (s == kState_Down && IsInArena()))
        return false;
    return BossEntity::ApplySizeCheat();
}

// --- States ---------------------------------------------------------------------------------

void ZidizoDovazuBoss::OnEnterState() {
    const int32 s = m_state.GetState();
    if (m_machinePhase && s >= kState_FightStart && s <= kState_Return) {
        EnterMachineState(s);
        return;
    }
    if (s >= kState_DropIn && s <= kState_Aboard) {
        EnterMachineState(s);
        return;
    }
    if (IsChaseState(s)) {
        EnterChaseState(s);
        return;
    }
    if (IsRideState(s)) {
        EnterRideState(s);
        return;
    }
    EnterFootState(s);
}

void ZidizoDovazuBoss::UpdateState() {
    const int32 s = m_state.GetState();
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    if ((m_machinePhase && s >= kState_FightStart && s <= kState_Return) ||
        (s >= kState_DropIn && s <= kState_Aboard)) {
        UpdateMachineState(s, dt, t);
    } else if (IsChaseState(s)) {
        UpdateChaseState(s, dt, t);
    } else if (IsRideState(s)) {
        UpdateRideState(s, dt, t);
    } else {
        UpdateFootState(s, dt, t);
    }
    m_hitMark = false;
}

void ZidizoDovazuBoss::OnExitState() {
    const int32 s = m_state.GetPreviousState();
    if (s == kState_Run || s == kState_FreakOut) {
        m_speedUpTimer = 0.0f;
        SetSweat(false);
        if (m_pAnim) m_pAnim->SetSpeed(1.0f);
    }
    BossEntity::OnExitState();
}

void ZidizoDovazuBoss::EnterFootState(int32 s) {
    gkEnv* screen = GetScreen();
    switch (s) {
        case kState_Tinkering:
            Play("tinkering");
            m_surprise.Start(1, 0.5f);
            SetGravity(0.0f);
            break;
        case kState_Arrive: EnterArrive(); break;
        case kState_Surprise:
            Play("surpriseJumpBack", 1);
            SetGravity(kGravity);
            SetVelocity(tbVector3(-10.0f * FacingSign(), 10.0f, 0.0f));
            Sound(kZidizoDovazuSound_Jump);
            break;
        case kState_Surprised:
            Play("surpriseIdle");
            SetVelocity(tbVector3());
            break;
        case kState_Ready: EnterReady(); break;
        case kState_FightStart: EnterFightStart(); break;
        case kState_Idle: EnterIdle(); break;
        case kState_Run: EnterRun(); break;
        case kState_Jump: EnterJump(); break;
        case kState_Trip:
            Play("trip", 1);
            SetVelocity(tbVector3(4.0f * FacingSign(), 0.5f, 0.0f));
            m_tripCount += 1;
            Sound(kZidizoDovazuSound_Trip);
            break;
        case kState_TripLand:
            Play("tripLand", 1);
            SetVelocityX(0.0f);
            Sound(kZidizoDovazuSound_Faceplant);
            break;
        case kState_GetUp: Play("tripGetUp", 1); break;
        case kState_FreakOut:
            Play("run");
            SetVelocityX(kRunSpeed * FacingSign());
            m_turnTimer = 0.0f;
            m_volleyTimer = 0.01f;
            Sound(kZidizoDovazuSound_Crazy);
            break;
        case kState_Death: EnterDefeat(); break;
        case kState_Down: EnterDown(); break;
        case kState_Collapse: EnterCollapse(); break;
        case kState_Reveal: EnterReveal(); break;
        case kState_LightUp: EnterLightUp(); break;
        case kState_RoundStart: m_state.SetState(kState_HopIn); break;
        case kState_HopIn: EnterHopIn(); break;
        case kState_HopFall:
            Play("run", -1, 0.0f);
            if (m_pAnim) m_pAnim->SetFrame(0);
            break;
        case kState_End:
            if (!m_restartRequested && screen) {
                m_restartRequested = true;
                screen->RestartLevel(false);
            }
            break;
        case kState_RoundFall: m_state.SetState(kState_Flung); break;
        case kState_Flung: EnterFlung(); break;
        case kState_FlungFall: break;
        case kState_Guest: {
            Play("idleStanding");
            if (m_pAnim) m_pAnim->SetOffset(tbVector3(m_pAnim->GetOffset().x, m_pAnim->GetOffset().y, 1.8f));
            SetVelocityX(0.0f);
            AddGuestTalk(m_pAnim, "RoundTableNPC_PBK");
            break;
        }
        default: BossEntity::OnEnterState(); break;
    }
}

void ZidizoDovazuBoss::EnterArrive() {
    FaceTarget(0.0f);
    Play("tinkering");
    PlayerUtil::ResetAllActive();
    StopMusic();
    SetPosition(m_spawnTimePosition);
    if (m_pBody) m_pBody->SetPosition(m_spawnTimePosition);
    SetCullMode(kCull_Never);
    SetGravity(0.0f);
}

void ZidizoDovazuBoss::EnterIdle() {
    Play("idle");
    SetVelocityX(0.0f);
    {
        AttackDef touch = kTouchAttack;
        if (IsAltCampaignBoss()) touch.m_damage = 2.0f;
        SetAttackDef(touch);
    }
    m_idleCount += 1;
}

void ZidizoDovazuBoss::EnterRun() {
    Play("run");
    SetVelocityX(kRunSpeed * FacingSign());
    m_runTime = tbRandom::RangeF(3.0f, 5.0f);
    m_wrenchCooldown = m_volleyTimer = m_turnTimer = 0.0f;
    if (tbRandom::Next() % 2u == 0) m_turnTimer = tbRandom::RangeF(2.0f, 3.0f);
    m_throwPose = 0.0f;
}

void ZidizoDovazuBoss::EnterJump() {
    FaceTarget(0.0f);
    if (m_wrench.Get()) {
        Play("run", -1, 0.0f);
    } else {
        Play("runWrench", -1, 0.0f);
    }
    if (m_pAnim) m_pAnim->SetFrame(0);
    SetVelocity(tbVector3(tbRandom::RangeF(8.0f, 12.0f) * FacingSign(), 28.5f, 0.0f));
    Sound(kZidizoDovazuSound_Jump);
}

void ZidizoDovazuBoss::EnterDown() {
    if (m_machineDestroyed) {
        RemoveMachineParts();
        // Beaten for good at the round table: he stays there in front of its scenery.
        if (IsInArena()) SetArenaDeathValues();
    }
    m_deathFlash.Trigger(false);
    m_landed = false;
    m_celebrated = false;
    m_downWait = 5.0f;
}

void ZidizoDovazuBoss::EnterReveal() {
    const f32 h = HalfBodyHeight();
    for (tbAnimComponent* anim : {m_pAnim, m_lower, m_upper, m_muzzle})
        SetSpriteOffset(anim, tbVector3(0.0f, -h, kZidizoDovazuDepth));
    SetVelocity(tbVector3());
    const tbShape room = CameraBoundsHere();
    StandFacingArenaCentre(tbVector3(room.GetMax().x - 12.8f, GetPosition().y, GetPosition().z));
    Play("head");
    if (m_pAnim) m_pAnim->SetVisible(true);
    SetSpritePalette(m_pAnim, kRevealPalette);
}

void ZidizoDovazuBoss::EnterLightUp() {
    SetSpritePalette(m_pAnim, -1);
    for (tbAnimComponent* anim : {m_lower, m_upper}) {
        if (!anim) continue;
        anim->SetVisible(true);
        SetSpritePalette(anim, kRevealPalette);
    }
}

void ZidizoDovazuBoss::EnterHopIn() {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    const f32 cx = camera ? camera->GetPosition().x : GetPosition().x;
    if (cx < GetPosition().x) {
        FaceLeft();
    } else {
        FaceRight();
    }
    Play("surpriseJumpBack", 1);
    SetGravity(kGravity);
    tbVector3 v(10.0f, 20.0f, 0.0f);
    const tbVector3 probe = GetPosition() + tbVector3(4.8f, 0.0f, 0.0f);
    if (PlayerUtil::FindActivePlayerNearX(probe, kZidizoDovazuNear, false)) {
        v.x = -5.0f;
        if (IsFacingLeft()) {
            FaceRight();
        } else {
            FaceLeft();
        }
    }
    SetVelocity(v);
}

void ZidizoDovazuBoss::EnterFlung() {
    FaceLeft();
    Play("flung", 1);
    if (m_pAnim) m_pAnim->SetFrame(0);
    Sound(kZidizoDovazuSound_Jump);
    SetGravity(kGravity);
    SetVelocity(tbVector3(13.85f, 30.0f, 0.0f));
}

void ZidizoDovazuBoss::UpdateTinkering() {
    tbSpawnManager* spawns = GetScreen() ? GetScreen()->GetSpawnManager() : nullptr;
    // Without a spawn manager (a screen made by hand) the area holds every point.
    if (!spawns || spawns->GetSpawnBox().ContainsPoint(m_spawnTimePosition)) m_state.SetState(kState_Arrive);
}

void ZidizoDovazuBoss::UpdateArrive(f32 t) {
    PlayerUtil::WalkAllActiveToViewEdge(GetEnv(), false, 7.2f);
    if (ZidizoDovazuIsKing()) StopMusic();
    if (t >= 1.0f && !m_dialogueStarted) {
        PlayerUtil::ReleaseAllButtonsAllActive();
        const tbSpawnPoint* point = GetSpawnPoint();
        // Only the chase keeps the machine-reached value; the first campaigns never read it.
        if (m_chaseVariant && point && point->GetKeptValue(1) >= 1.0f) {
            m_state.SetState(kState_ChaseStart);
        } else {
            m_state.SetState(m_skipIntro ? kState_Ready : kState_Surprise);
        }
    }
}

void ZidizoDovazuBoss::UpdateSurprise(DialogueManager& dialogue, int32 s, f32 dt, f32 t) {
    m_surprise.Update(dt);
    if (s == kState_Surprise) {
        if (IsOnGround() && t > 0.05f) m_state.SetState(kState_Surprised);
        return;
    }
    if (!m_dialogueStarted) {
        m_dialogueStarted = true;
        if (m_skipIntro) {
            m_state.SetState(kState_Ready);
            return;
        }
        dialogue.ShowDialogue(kIntroKey, true, false);
    }
    if (dialogue.IsRunning()) Play("idle", -1, 1.0f, false);
    if (t > 0.1f && dialogue.IsFinished()) m_state.SetState(kState_Ready);
}

void ZidizoDovazuBoss::UpdateReveal(f32 t) {
    UpdateFallingPlayers(true);
    const f32 step = IsInArena() ? 0.25f : 0.4f;
    for (int32 i = 0; i < 4; ++i)
        if (m_state.PassedTime(step * f32(i + 1))) SetSpritePalette(m_pAnim, kZidizoDovazuRevealPalettes[i]);
    if (m_state.PassedTime(step * 5.0f)) SetSpritePalette(m_pAnim, -1);
    if (t >= step * 7.0f) m_state.SetState(kState_LightUp);
}

void ZidizoDovazuBoss::UpdateLightUp(f32 t) {
    ZidizoDovazuDropCelebrators();
    const f32 step = IsInArena() ? 0.25f : 0.5f;
    for (int32 i = 0; i < 4; ++i) {
        if (!m_state.PassedTime(step * f32(i + 1))) continue;
        SetSpritePalette(m_lower, kZidizoDovazuRevealPalettes[i]);
        SetSpritePalette(m_upper, kZidizoDovazuRevealPalettes[i]);
    }
    if (t >= step * 6.0f) m_state.SetState(kState_Ready);
}

void ZidizoDovazuBoss::UpdateFootState(int32 s, f32 dt, f32 t) {
    DialogueManager& dialogue = DialogueManager::GetInstance();
    switch (s) {
        case kState_Tinkering: UpdateTinkering(); break;
        case kState_Arrive: UpdateArrive(t); break;
        case kState_Surprise:
        case kState_Surprised: UpdateSurprise(dialogue, s, dt, t); break;
        case kState_Ready:
            if (m_chaseVariant) SlideDoor(dt);
            if (t >= 1.9f) m_state.SetState(kState_FightStart);
            break;
        case kState_Idle:
            FaceTarget(0.0f);
            if (t >= kZidizoDovazuIdleWait)
                m_state.SetState(m_tripCount < kZidizoDovazuTripsBeforeFreakOut ? kState_Run : kState_FreakOut);
            break;
        case kState_Run: UpdateRun(dt, t); break;
        case kState_Jump:
            if (IsOnGround() && t > 0.05f && GetVelocity().y <= 0.0f) m_state.SetState(kState_Run);
            break;
        case kState_Trip:
            if (t >= 0.4f) m_state.SetState(kState_TripLand);
            break;
        case kState_TripLand:
            if (t >= 0.75f) m_state.SetState(kState_GetUp);
            break;
        case kState_GetUp:
            if (t >= 0.2f) m_state.SetState(kState_Idle);
            break;
        case kState_FreakOut: UpdateFreakOut(dt, t); break;
        case kState_Death: UpdateDefeat(dt); break;
        case kState_Down: UpdateDown(t); break;
        case kState_Collapse: UpdateCollapse(dt, t); break;
        case kState_Reveal: UpdateReveal(t); break;
        case kState_LightUp: UpdateLightUp(t); break;
        case kState_HopIn:
            if (GetVelocity().y <= 0.0f && t > 0.0f) m_state.SetState(kState_HopFall);
            break;
        case kState_HopFall:
            if (IsOnGround()) {
                Sound(kZidizoDovazuSound_JumpOff);
                m_state.SetState(kState_Ready);
            }
            break;
        case kState_Flung:
            if (GetVelocity().y <= 0.0f && t > 0.0f) m_state.SetState(kState_FlungFall);
            break;
        case kState_FlungFall:
            if (IsOnGround()) {
                Sound(kZidizoDovazuSound_LargeLand);
                m_state.SetState(kState_Guest);
            }
            break;
        case kState_Guest: FaceTarget(0.0f); break;
        case kState_End: break;
        default: BossEntity::UpdateState(); break;
    }
}

// --- Ready and the fight start --------------------------------------------------------------

void ZidizoDovazuBoss::EnterReady() {
    SetSpritePalette(m_pAnim, -1);
    SetSpritePalette(m_lower, kMachinePalette);
    SetSpritePalette(m_upper, kMachinePalette);
    SetVelocityX(0.0f);
    SetGravity(kGravity);
    if (!m_secondLife) {
        Play("idle");
        if (!m_meterBound) {
            BindHealthMeter();
            m_meterBound = true;
        }
        return;
    }
    m_machinePhase = true;
    m_secondLife = false;
    m_combat.SetMasks(2, 1);
    const f32 health = PlayerUtil::IsCoop() ? kCoopHealth : kHealth;
    m_combat.SetHealthAndMax(health);
    m_combat.SetDead(false);
    ApplyDifficulty();
}

void ZidizoDovazuBoss::EnterFightStart() {
    m_fightRunning = true;
    PlayerUtil::SetInputEnabledAllActive(true);
    gkEnv* screen = GetScreen();
    if (screen) screen->SetBossReward(GetMoneyValue(), true);
    if (tbSpawnPoint* point = GetSpawnPoint()) point->SetKeptValue(0, 1.0f);
    m_combat.SetMasks(2, 1);
    SetHealthMeterRate(1.0f);
    if (m_machinePhase) {
        EnterMachineFightStart();
        return;
    }
    g_sessionManager.SetBossFightFlags(true, true);
    BossRetry::MarkFightStarted(GetSpawnPoint(), GetSpawnPoint() ? GetSpawnPoint()->GetKeptValue(0) : 1.0f);
    if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) {
        m_bounds = CameraBoundsHere();
        camera->SetBoundsOverride(m_bounds);
        camera->SetUseBoundsOverride(true);
        m_arenaCenter = m_bounds.GetCenterRef();
    }
    if (m_pAnim) m_pAnim->LockFrames();
    PlayMusic(kZidizoDovazuSound_MusicFight);
    if (m_rideVariant) {
        // The room is shut on both sides for the ride; the door stands where it slid to.
        if (gkEnv* walls = GetScreen()) {
            walls->AddScreenWallsAt(gkEnv::kWall_Left, 0.0f, 500.0f, 0.0f, 1);
            walls->AddScreenWallsAt(gkEnv::kWall_Right, 0.0f, 500.0f, 0.0f, 1);
        }
        SetDoorOffset(kDoorDrop);
    }
    m_state.SetState(m_rideVariant ? kState_GearToss : kState_Idle);
}

// --- Running and throwing -------------------------------------------------------------------

void ZidizoDovazuBoss::UpdateRun(f32 dt, f32 t) {
    if (m_tripTimer > 0.0f) {
        m_tripTimer -= dt;
        if (m_tripTimer <= 0.0f) {
            m_tripTimer = tbRandom::RangeF(12.0f, 15.0f);
            m_state.SetState(kState_Trip);
            return;
        }
    }
    if (m_turnTimer > 0.0f) {
        m_turnTimer -= dt;
        if (m_turnTimer <= 0.0f) {
            if (IsAnyPlayerNear(kZidizoDovazuNear)) {
                TurnRound();
                m_turnTimer = 0.0f;
            } else {
                m_turnTimer = 0.001f;
            }
        }
    }
    if (m_volleyTimer <= 0.0f) ThrowStraightWrench(dt);
    if (m_throwPose > 0.0f) {
        m_throwPose -= dt;
        Play("runThrow", -1, 1.0f, false);
    } else {
        Play(m_wrench.Get() ? "run" : "runWrench", -1, 1.0f, false);
    }
    const bool fast = m_speedUpTimer > 0.0f;
    SetSweat(fast);
    if (m_pAnim) m_pAnim->SetSpeed(fast ? 1.25f : 1.0f);
    SetVelocityX((fast ? kFastRunSpeed : kRunSpeed) * FacingSign());
    if (IsTouchingWallAhead()) TurnRound();
    if (t > m_runTime) m_state.SetState(m_idleCount % kZidizoDovazuIdleEvery == 0 ? kState_Idle : kState_Jump);
}

void ZidizoDovazuBoss::UpdateFreakOut(f32 dt, f32 t) {
    SetSweat(true);
    if (m_turnTimer > 0.0f) {
        m_turnTimer -= dt;
        if (m_turnTimer <= 0.0f) {
            TurnRound();
            m_turnTimer = tbRandom::RangeF(0.1f, 0.2f);
        }
    }
    if (IsTouchingWallAhead()) {
        TurnRound();
        m_turnTimer = 0.3f;
    }
    SetVelocityX(kRunSpeed * FacingSign());
    LobWrenches(dt);
    if (t >= 2.0f) m_state.SetState(kState_Run);
}

void ZidizoDovazuBoss::ThrowStraightWrench(f32 dt) {
    // The returning wrench: once back and its cooldown over, thrown straight ahead again.
    const bool wrenchOut = m_wrench.Get() != nullptr;
    if (m_wrenchCooldown > 0.0f) {
        if (!wrenchOut) m_wrenchCooldown = std::fmax(0.0f, m_wrenchCooldown - dt);
    } else if (!wrenchOut) {
        ThrowWrench(GetPosition() + tbVector3(0.0f, 0.2f, 0.0f), tbVector3(kThrowSpeed * FacingSign(), 0.0f, 0.0f),
                    ZidizoDovazuWrench::kMode_Straight);
        m_wrenchCooldown = 1.0f;
        m_throwPose = 0.1f;
    }
}

void ZidizoDovazuBoss::LobWrenches(f32 dt) {
    m_volleyTimer -= dt;
    if (m_volleyTimer > 0.0f) return;
    const f32 side = (tbRandom::Next() & 1u) ? 0.6f : -0.6f;
    const tbVector3 v(tbRandom::RangeF(-15.0f, 15.0f), tbRandom::RangeF(30.0f, 40.0f), 0.0f);
    ThrowWrench(GetPosition() + tbVector3(side, 0.0f, 0.0f), v, ZidizoDovazuWrench::kMode_Lob);
    m_volleyTimer = tbRandom::RangeF(0.2f, 0.3f);
}

// --- Defeat ---------------------------------------------------------------------------------

void ZidizoDovazuBoss::EnterDefeat() {
    SpawnEssence();
    m_fightRunning = false;
    m_combat.SetMasks(0, 0);
    SetSweat(false);
    Play("death", 1);
    if (m_machinePhase && m_chaseVariant) {
        EnterChaseDestroyed();
    } else if (m_machinePhase) {
        EnterMachineDestroyed();
    }
    if (m_riding || m_gear.Get()) {
        // Thrown off his gear, which stands idle; he falls back onto the floor.
        if (auto* gear = static_cast<ZidizoDovazuTrundleCog*>(m_gear.Get()))
            gear->GetStateComponent().SetState(ZidizoDovazuTrundleCog::kState_Idle);
        m_riding = false;
        m_hopOffset = m_hopVelocity = m_hopGravity = tbVector3();
        if (m_pBody) m_pBody->SetCollisionFilter(kZidizoDovazuCategory, kZidizoDovazuMask);
    }
    if (auto* wrench = dynamic_cast<ZidizoDovazuWrench*>(m_wrench.Get()))
        wrench->GetStateComponent().SetState(ZidizoDovazuWrench::kState_Gone);
    m_wrench.Set(nullptr);
    m_secondLife = true;
    m_combat.SetAttackEnabled(false);
    if (gkEnv* screen = GetScreen()) screen->SetDeathHandlingSuppressed(true);
    m_deathFlash.Trigger(true);
    FaceLeft();
    SetGravity(kGravity);
    f32 vx = 12.0f;
    if (m_machineDestroyed) {
        Sound(kZidizoDovazuSound_MachineDeath);
        if (!IsInArena()) PlayerUtil::SetSceneFlagAll(true);
        if (GetPosition().x > m_arenaCenter.x) vx = -vx;
        if (IsInArena()) {
            if (m_pBody) m_pBody->SetCollisionFilter(0, 0);
            m_lowerCore.SetMasks(0, 0);
            m_upperCore.SetMasks(0, 0);
        }
    } else {
        PlayerUtil::SetSceneFlagAll(false);
        Sound(kZidizoDovazuSound_BossDie);
    }
    SetVelocity(tbVector3(vx, 27.0f, 0.0f));
    m_landed = false;
}

void ZidizoDovazuBoss::UpdateDefeat(f32 dt) {
    (void)dt;
    const tbVector3 v = GetVelocity();
    if (!m_landed && IsOnGround() && v.y <= 0.0f && m_state.GetTimeInState() > 0.05f) {
        m_landed = true;
        SetVelocityX(0.0f);
        if (m_machineDestroyed || IsInArena()) {
            Play("tripLand", 1);
            Sound(kZidizoDovazuSound_Faceplant);
            TriggerEssence();
        }
    }
    if (m_machineDestroyed && !IsInArena()) PlayerUtil::SetSceneFlagAll(true);
    const int32 kind = (!m_machinePhase && !IsInArena()) ? 0 : -1;
    if (IsDeathFinished(kind)) m_state.SetState(kState_Down);
}

void ZidizoDovazuBoss::UpdateDown(f32 t) {
    gkEnv* screen = GetScreen();
    const bool challenge = screen && screen->IsModeChallenge();
    const bool onFootMain = !m_machinePhase && !IsChaseVariant();
    if (IsOnGround()) {
        if (onFootMain && !IsInArena()) {
            m_state.SetState(kState_Collapse);
            return;
        }
        if (!m_landed) {
            m_landed = true;
            Play("tripLand", 1);
            Sound(kZidizoDovazuSound_Faceplant);
        }
        SetVelocityX(0.0f);
        if (!m_machinePhase) m_downWait = 2.0f;
    }
    if (m_machineDestroyed && !IsInArena()) PlayerUtil::SetSceneFlagAll(true);
    // The table's round ends on a celebration: the knight's first defeat there is none.
    const bool celebrate = CelebratesDefeat() && (m_machinePhase || !IsInArena());
    if ((!challenge || m_machinePhase) && celebrate) {
        // The celebration is started until every player has taken it up, never again after.
        if (!m_celebrated) m_celebrated = PlayerUtil::CelebrateAll(m_machinePhase && !IsInArena());
        if (m_machinePhase) m_downWait = IsInArena() ? 5.0f : 8.0f;
    }
    if (!(IsInArena() || IsChaseVariant() || m_machinePhase)) return;
    if (t < m_downWait) return;
    const bool settled =
        m_machinePhase ? PlayerUtil::AllCelebrationsDone(0.0f) : PlayerUtil::AreAllActivePlayersDeadOrCelebrating();
    if (!(settled || !celebrate || (IsChaseVariant() && challenge))) return;
    if (m_machineDestroyed && IsInArena()) {
        m_state.SetState(kState_Leave);
    } else if (!IsInArena()) {
        m_state.SetState(m_machinePhase ? kState_End : kState_ChaseStart);
    } else {
        m_state.SetState(kState_DropIn);
    }
}

void ZidizoDovazuBoss::EnterCollapse() {
    Sound(kZidizoDovazuSound_FloorBreak);
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (camera) camera->AddShake(12.0f, 0.5f);
    if (gkEnv* screen = GetScreen()) screen->SetDeathHandlingSuppressed(false);
    SetVelocityY(-20.0f);
    PlayerUtil::SetSceneFlagAll(false);
    PlayerUtil::StartFallingAllActive();
    PlayerUtil::ExtendInvulnerabilityAllActive(2.0f);
    if (camera) {
        tbShape view;
        camera->GetViewBounds(view);
        m_fallLine = camera->GetPosition().y - view.GetHalfExtentsRef().y;
        camera->SetUseBoundsOverride(false);
    } else {
        m_fallLine = GetPosition().y;
    }
    SetGravity(kZidizoDovazuCollapseGravity);
    m_fallClock = 0.0f;
    if (tbEnv* env = GetEnv()) {
        tbActor* blocks[kMaxBrokenBlocks] = {};
        const uint32 n = env->FindActorsByType(kMaxBrokenBlocks, blocks, kBreakBlockType);
        for (uint32 i = 0; i < n; ++i) {
            if (auto* block = dynamic_cast<BreakBlock*>(blocks[i]))
                block->Hit(tbRandom::RangeF(-20.0f, 20.0f), tbRandom::RangeF(20.0f, 40.0f), 0.0f);
        }
    }
    ClearLevelLayer("collision_hard1");
}

void ZidizoDovazuBoss::SetDoorOffset(f32 y) {
    m_doorOffset = y;
    gkEnv* screen = GetScreen();
    tbLayerManager* layers = screen ? screen->GetLayerManager(0) : nullptr;
    const int32 door = layers && layers->IsSetup() ? layers->GetLayerIndex("PF_DOOR") : -1;
    if (door >= 0) layers->SetLayerOffset(door, 0.0f, y, 0.0f);
}

void ZidizoDovazuBoss::SlideDoor(f32 dt) {
    if (m_doorOffset <= kDoorDrop) return;
    if (m_doorOffset >= 0.0f) Sound(kZidizoDovazuSound_DoorSlide);
    const f32 y = std::fmax(kDoorDrop, m_doorOffset - kDoorSpeed * dt);
    SetDoorOffset(y);
    if (y > kDoorDrop) return;
    // Shut: the slide's sound stops with a thud.
    if (m_sound) m_sound->Stop(kZidizoDovazuSound_DoorSlide, true);
    Sound(kZidizoDovazuSound_ExplodeMedium);
    if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) camera->AddShake(5.0f, 0.25f);
}

void ZidizoDovazuBoss::ClearLevelLayer(const char* name) {
    tbLevel* level = GetEnv() ? GetEnv()->GetLevel() : nullptr;
    const int32 layer = level ? level->FindLayerIndex(name) : -1;
    if (layer < 0) {
        // Bad level data: the layer has nothing to give way, the rest of the scene goes on.
        tbLog("ZidizoDovazuBoss: the level has no collision layer \"%s\"; it stays\n", name);
        return;
    }
    tbPhysicsComponentBox2D** bodies = level->GetLayerBodies(layer);
    const uint32 count = level->GetLayerBodyCount(layer);
    for (uint32 i = 0; bodies && i < count; ++i)
        if (bodies[i]) bodies[i]->SetCollisionFilter(0, 0);
}

void ZidizoDovazuBoss::UpdateFallingPlayers(bool steer) {
    ZidizoDovazuDropCelebrators();
    if (!steer) return;
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
        tbActor* actor = player ? player->GetActor() : nullptr;
        if (!actor) continue;
        const tbVector3 at = actor->GetPosition();
        const bool lost = at.y < m_fallLine && at.x < m_arenaCenter.x - kZidizoDovazuFallSteerX;
        player->SetInputEnabled(!lost);
        if (lost) {
            player->SetScriptedInput(kZidizoDovazuWalkRightButton, true);
        } else {
            player->ClearScriptedInput();
        }
    }
}

void ZidizoDovazuBoss::UpdateCollapse(f32 dt, f32 t) {
    UpdateFallingPlayers(true);
    if (m_state.PassedTime(0.6f) && m_pAnim) m_pAnim->SetVisible(false);
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    const f32 cameraY = camera ? camera->GetPosition().y : GetPosition().y;
    if (cameraY - 6.4f < m_bounds.GetCenterRef().y || !camera) {
        const f32 before = m_fallClock;
        m_fallClock += dt;
        if (before < 1.1f && m_fallClock >= 1.1f) {
            StartHurtFlash(0.5f);
            PlayMusic(kZidizoDovazuSound_MusicMachine);
        }
        if (before < 2.8f && m_fallClock >= 2.8f) {
            SetGravity(kGravity);
            m_state.SetState(kState_Reveal);
        }
    } else {
        m_fallClock = 0.0f;
    }
    (void)t;
}
