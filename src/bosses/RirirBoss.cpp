#include "bosses/RirirBoss.h"

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "bosses/BoltBoss.h"
#include "bosses/RirirBoomerang.h"
#include "combat/AttackData.h"
#include "core/tbAssert.h"
#include "enemies/OrbitProjectile.h"
#include "framework/BodySwap.h"
#include "framework/DialogueManager.h"
#include "framework/FairyObjectLists.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/SessionRecords.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/ItemPickup.h"
#include "pickups/Pickup.h"
#include "pickups/RirozudoPickup.h"
#include "scene/tbSpawnPoint.h"
#include "system/tbAchievements.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbSpawnManager.h"

RirirBoss* RirirBoss::s_instance = nullptr;

const AttackDef RirirBoss::kTouchAttack = RirirBossPlan::kTouchAttack;
const AttackDef RirirBoss::kDiveKickAttack = RirirBossPlan::kDiveKickAttack;

namespace {

constexpr uint32 kRirirCategory = RirirBossPlan::kCategory, kRirirMask = RirirBossPlan::kMask;
constexpr uint32 kRirirEnemyFlags = RirirBossPlan::kEnemyFlags;
constexpr uint32 kRirirDefenseMask = RirirBossPlan::kDefenseMask, kRirirAttackMask = RirirBossPlan::kAttackMask;
constexpr int32 kRirirSound_Jump = RirirBossPlan::kSound_Jump, kRirirSound_Land = RirirBossPlan::kSound_Land;
constexpr int32 kRirirSound_Catch = 370, kRirirSound_Throw = 371;
constexpr int32 kRirirSound_DiveKick = 109, kRirirSound_DiveLand = 199, kRirirSound_Fireball = 455;
constexpr int32 kRirirSound_Lift = 201, kRirirSound_Die = 837;
constexpr int32 kRirirDefeatAchievement = 37;
constexpr f32 kRirirJumpSpeed = RirirBossPlan::kJumpSpeed;
constexpr f32 kRirirCatchReach = 3.0f;
constexpr f32 kRirirFarFromCentre = RirirBossPlan::kFarFromCentre, kRirirThrownFromCentre = 14.4f;
constexpr f32 kRirirDropInTime = RirirBossPlan::kDropInTime;
constexpr uint32 kRirirDropInCurve = RirirBossPlan::kDropInCurve, kRirirDiveCurve = RirirBossPlan::kDiveCurve;
constexpr f32 kRirirDiveWindUp = RirirBossPlan::kDiveWindUpTime;
constexpr f32 kRirirSummonBelow = 0.4f;
constexpr f32 kRirirFireballStep = 0.15f, kRirirFireballsOrbitAt = 2.1f, kRirirFireballSpin = 6.0f;
constexpr f32 kRirirDefeatTalkGate = 7.0f;
const tbVector3 kRirirFireballCentre(0.0f, 0.2f, 0.0f);
const tbVector3 kRirirFirstVisitOffset = RirirBoss::kPlan.firstVisitOffset;
const tbVector3 kRirirHeroesOffset(-7.8f, 0.0f, 0.0f), kRirirCoopHeroesOffset(2.0f, 0.0f, 0.0f);

constexpr BossDef kRirirDefs[BossEntity::kCampaignCount] = {
    {RirirBoss::kHealth, RirirBoss::kCoopHealth, RirirBoss::kPalette, 0},
    {RirirBoss::kHealth, RirirBoss::kCoopHealth, RirirBoss::kPalette, 0},
    {RirirBoss::kHealth, RirirBoss::kCoopHealth, RirirBoss::kPalette, 0},
    {RirirBoss::kHealth, RirirBoss::kCoopHealth, RirirBoss::kPalette, 0},
};

}  // namespace

// --- Rules ---------------------------------------------------------------------------------------

f32 RirirBoss::HitHopX(f32 bossX, f32 centreX, bool hitFromLeft) {
    if (std::fabs(bossX - centreX) >= kRirirThrownFromCentre) return bossX < centreX ? 15.0f : -15.0f;
    return hitFromLeft ? 15.0f : -15.0f;
}

bool RirirBoss::IsInDiveWindow(f32 distanceX, bool facingTarget, f32 belowCentre) {
    const f32 d = std::fabs(distanceX);
    return belowCentre <= 3.2f && facingTarget && d >= 2.4f && d <= 4.8f;
}

// --- Construction --------------------------------------------------------------------------------

RirirBoss::RirirBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : BossEntity(env, spawnPoint, position, kRirirDefs) {
    SetTypeKey(kTypeKey);
    s_instance = this;
    FairyObjectLists::s_ririrBoss.Set(this);
    SetCullMode(kCull_Never);
    SetBoss(true);
    m_bDropsEssence = true;
    m_state.SetState(kState_Wait);
    SetPalette(kPalette);
    MakeSprite(BodySwap::GetVariantPathByName(kBundle, 0), tbVector3(0.0f, 0.0f, 2.0f));
    Play("idleCombat", -1, true);
    if (tbPhysicsCharacterBox2D* body = MakeCharacter(position, nullptr, 3.0f, 5, kRirirCategory)) {
        body->SetCollisionFilter(kRirirCategory, kRirirMask);
        body->SetFriction(1.0f);
    }
    m_combat.Init(env, m_pAnim, GetBossHealth(), kRirirDefenseMask, kRirirAttackMask);
    SetAttack(kTouchAttack);
    InitPhysics();
    SetEnemyFlags(kRirirEnemyFlags);
    // Where the body put him: his fight's floor line.
    m_spawnPosition = GetPosition();
    m_deathFlash.SetOwner(this);
    AddComponent(&m_deathFlash, false);
    FaceRight();
    const gkEnv* screen = GetScreen();
    m_introSkipped = (g_saveSlot.uDialogueFlags & kIntroSeenFlag) != 0 || (screen && screen->IsModeChallenge());
    if (!m_introSkipped) {
        // The first visit: he drops in from above while the heroes make room on the left.
        SetPosition(m_spawnPosition + kRirirFirstVisitOffset);
        const int32 count = PlayerUtil::GetPlayerActiveCount();
        const tbVector3 move = count > 1 ? kRirirHeroesOffset + kRirirCoopHeroesOffset : kRirirHeroesOffset;
        for (int32 i = 0; i < count; ++i) {
            gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
            if (tbActor* hero = player ? player->GetActor() : nullptr) hero->SetPosition(hero->GetPosition() + move);
        }
    }
    ApplyDifficulty();
}

RirirBoss::~RirirBoss() {
    if (s_instance == this) s_instance = nullptr;
    RemoveComponent(&m_deathFlash);
}

// --- Helpers -------------------------------------------------------------------------------------

void RirirBoss::Play(const char* name, int32 loops, bool restart) {
    if (m_pAnim) m_pAnim->PlaySequence(name, loops, 1.0f, restart);
}

bool RirirBoss::Playing(const char* name) const { return m_pAnim && m_pAnim->IsPlaying(name); }

void RirirBoss::SetAttack(const AttackDef& def) {
    AttackDef attack = def;
    attack.m_pAttacker = this;
    m_combat.SetAttack(attack);
}

f32 RirirBoss::CameraCentreX() const { return GetCameraPosition().x; }

void RirirBoss::FaceCentreWhenFar() {
    if (std::fabs(GetPosition().x - CameraCentreX()) >= kRirirFarFromCentre) FaceScreenCenter();
}

f32 RirirBoss::HealthFraction() const {
    const f32 max = m_combat.GetMaxHealth();
    return max > 0.0f ? m_combat.GetHealth() / max : 0.0f;
}

// --- Combat --------------------------------------------------------------------------------------

uint32 RirirBoss::GetHitFlags(const AttackData& attack) {
    if (GetState() == kState_FireSummon) return kSummonHitFlags;
    return EnemyEntity::GetHitFlags(attack);
}

void RirirBoss::OnDamaged(const AttackData& attack) {
    const f32 x = GetPosition().x, centre = CameraCentreX();
    bool fromLeft;
    if (attack.HasFlags(2)) {
        fromLeft = attack.GetOrigin().x < x;
    } else {
        fromLeft = attack.GetKnockbackDir().x > 0.0f;
    }
    const f32 hopX = HitHopX(x, centre, fromLeft);
    // Thrown toward the centre from far out, he turns away from it first.
    if (std::fabs(x - centre) >= kRirirThrownFromCentre) FaceAwayFromScreenCenter();
    SetVelocity(tbVector3(hopX, 30.0f, 0.0f));
    TurnToward(attack.GetOrigin().x - x);
    m_jumpDelay = DelayAfterHit(m_jumpDelay);
    m_state.SetState(kState_Hit);
    EnemyEntity::OnDamaged(attack);
}

// --- Boomerangs and fireballs --------------------------------------------------------------------

void RirirBoss::RemoveBoomerangs() {
    tbEnv* env = GetEnv();
    if (!env) return;
    tbActor* found[2];
    const uint32 n = env->FindActorsByType(2, found, RirirBoomerang::kTypeKey);
    for (uint32 i = 0; i < n; ++i) {
        if (auto* boomerang = dynamic_cast<RirirBoomerang*>(found[i])) boomerang->Vanish();
    }
}

bool RirirBoss::CatchBoomerangs() {
    tbEnv* env = GetEnv();
    if (!env) return true;
    tbActor* found[2];
    const uint32 n = env->FindActorsByType(2, found, RirirBoomerang::kTypeKey);
    bool all = true;
    for (uint32 i = 0; i < n; ++i) {
        tbActor* boomerang = found[i];
        // One already on its way out of the world is as good as caught.
        if (boomerang->HasFlag(kFlag_DestroyPending)) continue;
        if ((boomerang->GetPosition() - GetPosition()).Length() <= kRirirCatchReach) {
            PlaySound(kRirirSound_Catch);
            boomerang->SetFlag(kFlag_DestroyPending);
        } else {
            all = false;
        }
    }
    return all;
}

bool RirirBoss::TryDiveKick() {
    const tbVector3 camera = GetCameraPosition();
    if (!IsInDiveWindow(GetTargetPosition().x - GetPosition().x, IsFacingTarget(), camera.y - GetPosition().y))
        return false;
    m_state.SetState(kState_DiveKick);
    return true;
}

bool RirirBoss::DispelFireballs() {
    if (!m_orbitActive) return false;
    for (tbActorRef& slot : m_fireballs) {
        if (auto* fireball = static_cast<OrbitProjectile*>(slot.Get())) fireball->LaunchFromCenter();
        slot.Set(nullptr);
    }
    m_orbitActive = false;
    return true;
}

void RirirBoss::ThrowBoomerang(const char* node, const tbVector3& direction, bool steer) {
    tbEnv* env = GetEnv();
    if (!env || !m_pAnim) return;
    const tbVector3 at = GetPosition() + m_pAnim->GetNodePosition(node);
    auto* boomerang = new (std::nothrow) RirirBoomerang(env, this, at, direction, steer);
    if (!boomerang) return;
    env->AddActor(boomerang, true);
    PlaySound(kRirirSound_Throw);
    m_hasBoomerang = false;
}

OrbitProjectile* RirirBoss::GetFireball(int32 i) const {
    return i >= 0 && i < kFireballCount ? static_cast<OrbitProjectile*>(m_fireballs[i].Get()) : nullptr;
}

void RirirBoss::SummonFireball() {
    tbEnv* env = GetEnv();
    if (!env) return;
    for (tbActorRef& slot : m_fireballs) {
        if (slot.Get()) continue;
        auto* fireball = new (std::nothrow)
            OrbitProjectile(env, GetPosition() + kRirirFireballCentre, OrbitProjectile::kKind_FireBall);
        if (!fireball) return;
        PlaySound(kRirirSound_Fireball);
        fireball->SetSpin(ApplyFacing(2.65f - 7.5f * m_state.GetTimeInState()));
        fireball->SetOrbitParam(0.0f);
        const tbVector3 centre = GetPosition() + kRirirFireballCentre;
        fireball->SetOrbitCenter(centre.x, centre.y, centre.z);
        env->AddActor(fireball);
        slot.Set(fireball);
        ++m_fireballCount;
        return;
    }
}

void RirirBoss::UpdateCatching(const char* sequence) {
    // Only a dive jump catches in the air: after a throw the boomerangs are still at his hand.
    if (m_jumpKind == kJump_Dive && !m_hasBoomerang && CatchBoomerangs()) {
        m_hasBoomerang = true;
        if (sequence) Play(sequence, 1);
    }
}

// --- States --------------------------------------------------------------------------------------

void RirirBoss::OnEnterState() {
    const int32 state = GetState();
    gkEnv* screen = GetScreen();
    switch (state) {
        case kState_Wait:
            if (m_introSkipped) {
                FaceTarget(0.0f);
                Play("idleStandingNoBoom", -1);
            } else {
                Play("idleMap", -1);
            }
            break;
        case kState_DropIn: EnterDropIn(); break;
        case kState_IntroTalk:
            Play("idleStandingNoBoom", -1);
            if (gkWorld::Exists()) gkWorld::GetInstance()->StopMusic();
            SetCullMode(kCull_Never);
            SetGravity(kGravity);
            PlayerUtil::SetInputEnabledAllActive(false);
            m_sceneFlag = false;
            break;
        case kState_Ready:
            Play("idleStandingToCombat", 1, true);
            SetGravity(kGravity);
            if (gkWorld::Exists()) gkWorld::GetInstance()->PlayMusic(kMusic);
            break;
        case kState_FightStart: EnterFightStart(screen); break;
        case kState_Idle:
            Play(WithBoomerang("idleCombat", "idleCombatNoBoom"), -1);
            SetGravity(kGravity);
            SetVelocityX(0.0f);
            SetAttack(kTouchAttack);
            SetPosition(tbVector3(GetPosition().x, m_spawnPosition.y, m_spawnPosition.z));
            break;
        case kState_Jump: EnterJump(); break;
        case kState_Fall: Play(WithBoomerang("jumpFall", "jumpFallNoBoom"), 1, true); break;
        case kState_Hit: Play("getHit", 1, true); break;
        case kState_Throw:
            Play("throw", 1, true);
            m_throwFrame = -1;
            SetGravity(0.0f);
            SetVelocityY(0.0f);
            break;
        case kState_DiveKick: EnterDiveKick(); break;
        case kState_FireSummon:
            Play("fireSummonIntro", 1, true);
            m_fireballTime = 0.0f;
            m_fireballCount = 0;
            break;
        case kState_Death: EnterDeath(screen); break;
        case kState_Defeated: EnterDefeated(); break;
        case kState_Leave: EnterLeave(screen); break;
        default: EnemyEntity::OnEnterState(); break;
    }
}

void RirirBoss::EnterDropIn() {
    Play("jumpFallNoBoom", -1);
    RirirBossPlan::StartTween(m_moveTween, kRirirDropInCurve, kRirirDropInTime);
    m_lerpStart = GetPosition();
    m_lerpEnd = m_spawnPosition;
    SetGravity(0.0f);
    SetVelocity(tbVector3());
    PlayerUtil::SetInputEnabledAllActive(false);
}

void RirirBoss::EnterFightStart(gkEnv* screen) {
    g_sessionManager.SetBossFightFlags(false, false);
    PlayerUtil::SetInputEnabledAllActive(true);
    SetHealthMeterRate(1.0f);
    if (screen) screen->SetBossReward(GetMoneyValue(), !kPlan.rewardOnReplay);
    g_saveSlot.uDialogueFlags |= kIntroSeenFlag;
    FaceTarget(0.0f);
    SetPosition(m_spawnPosition);
    SetGravity(kGravity);
    if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) {
        tbShape room;
        camera->GetBoundsAtPoint(room, GetPosition(), true);
        camera->SetBoundsOverride(room);
        camera->SetUseBoundsOverride(true);
        m_arenaCentre = room.GetCenterRef();
    } else {
        m_arenaCentre = m_spawnPosition;
    }
    if (screen) screen->AddScreenWallsAt(kPlan.wallSides, 0.0f, 0.0f, 0.0f, 0);
    m_hasBoomerang = true;
    m_fireSummoned = false;
    m_orbitActive = false;
    m_jumpDelay = kJumpDelay;
    m_state.SetState(kState_Idle);
}

void RirirBoss::EnterJump() {
    Play(WithBoomerang("jumpRise", "jumpRiseNoBoom"), 1, true);
    PlaySound(kRirirSound_Jump);
    if (m_jumpKind == kJump_Throw) {
        m_jumpTime = RirirBossPlan::kShortJumpHold;
    } else {
        FaceCentreWhenFar();
        m_jumpTime = RirirBossPlan::kLongJumpHold;
    }
    SetVelocity(tbVector3(0.0f, kRirirJumpSpeed, 0.0f));
}

void RirirBoss::EnterDiveKick() {
    Play(WithBoomerang("diveKick", "diveKickNoBoom"), 1, true);
    SetGravity(0.0f);
    SetVelocity(tbVector3());
    SetAttack(kDiveKickAttack);
    PlaySound(kRirirSound_DiveKick);
    RirirBossPlan::StartTween(m_moveTween, kRirirDiveCurve, kRirirDiveWindUp);
    m_lerpStart = GetPosition();
    m_lerpEnd = GetPosition() + tbVector3(ApplyFacing(-1.6f), 3.2f, 0.0f);
}

void RirirBoss::EnterDeath(gkEnv* screen) {
    SpawnEssence();
    DispelFireballs();
    RemoveBoomerangs();
    m_sceneFlag = false;
    Play("death", -1);
    m_combat.SetDead(true);
    m_combat.SetAttackMask(0);
    if (screen) screen->SetDeathHandlingSuppressed(true);
    m_deathFlash.Trigger(true);
    PlaySound(kRirirSound_Die);
    const bool leftOfCentre = GetPosition().x < CameraCentreX();
    if (leftOfCentre) {
        FaceLeft();
    } else {
        FaceRight();
    }
    SetVelocity(tbVector3(leftOfCentre ? kPlan.deathKnock.x : -kPlan.deathKnock.x, kPlan.deathKnock.y, 0.0f));
    SetGravity(kGravity);
}

void RirirBoss::EnterDefeated() {
    m_deathFlash.Trigger(false);
    m_sceneFlag = false;
    m_talkStarted = false;
    if (tbAchievements::Exists()) {
        PlayerStageRecord record{};
        g_sessionManager.CopyPlayerRecord(&record, 0);
        if (record.m_unknown2) tbAchievements::GetInstance()->Unlock(kRirirDefeatAchievement, 0.0f, false);
    }
}

void RirirBoss::EnterLeave(gkEnv* screen) {
    Play("deathJumpBack", -1);
    SetVelocity(tbVector3(ApplyFacing(-4.8f), 17.0f, 0.0f));
    SetGravity(-48.0f);
    if (tbPhysicsCharacterBox2D* body = GetCharacter()) body->SetCollisionFilter(0, 0);
    if (m_pAnim) m_pAnim->SetOffset(tbVector3(m_pAnim->GetOffset().x, m_pAnim->GetOffset().y, -4.5f));
    SetCullMode(kCull_OnAreaChange);
    PlaySound(kRirirSound_Jump);
    DropRewards();
    PlayerUtil::SetInputEnabledAllActive(true);
    if (screen) screen->SetDeathHandlingSuppressed(false);
}

void RirirBoss::DropRewards() {
    tbEnv* env = GetEnv();
    if (!env) return;
    const tbVector3 p = GetPosition();
    RirozudoPickup::DropMoney(env, GemDropDef(p + tbVector3(0.0f, 0.8f, 0.0f), kRewardMoney).Side(ApplyFacing(1.0f)));
    const tbSpawnPoint* point = GetSpawnPoint();
    const int32 song = point ? point->GetPropertyInt("SONG", 0) : 0;
    if (song >= 0 && song < 32 && ((g_saveSlot.uSongScrollsCollected >> song) & 1u)) return;
    tbVector3 at = p + tbVector3(0.0f, 3.2f, 0.0f);
    if (std::fabs(at.x - m_arenaCentre.x) >= 15.2f) at.x = m_arenaCentre.x;
    auto* sheet = new (std::nothrow) ItemPickup(env, nullptr, at, kSongItem);
    if (!sheet) return;
    sheet->SetTypeKey(Pickup::kTypeKey);
    sheet->SetSongIndex(song);
    sheet->GetStateComponent().SetState(Pickup::kState_Unearthed);
    env->AddActor(sheet);
}

void RirirBoss::UpdateState() {
    if (HasFlag(kFlag_DestroyPending)) return;
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    if (m_orbitActive) {
        const tbVector3 centre = GetPosition() + kRirirFireballCentre;
        for (int32 i = 0; i < kFireballCount; ++i) {
            if (OrbitProjectile* fireball = GetFireball(i)) fireball->SetOrbitCenter(centre.x, centre.y, centre.z);
        }
    }
    const int32 state = GetState();
    switch (state) {
        case kState_Wait: {
            const gkEnv* screen = GetScreen();
            const tbSpawnManager* spawns = screen ? screen->GetSpawnManager() : nullptr;
            if (spawns && spawns->GetSpawnBox().ContainsPoint(m_spawnPosition)) {
                m_state.SetState(m_introSkipped ? kState_IntroTalk : kState_DropIn);
            }
            break;
        }
        case kState_DropIn:
            if (const int32 sound = RirirBossPlan::DropInSound(m_state)) PlaySound(sound);
            if (RirirBossPlan::UpdateDropIn(this, m_state, m_moveTween, m_lerpStart, m_lerpEnd)) {
                m_state.SetState(kState_IntroTalk);
            }
            break;
        case kState_IntroTalk: UpdateIntroTalk(t); break;
        case kState_Ready:
            if (Playing("idleStandingToCombat") && AnimEnded()) Play("idleCombat", -1);
            RevealHealthMeter(RirirBossPlan::kMeterAt, RirirBossPlan::kMeterRate);
            if (t > RirirBossPlan::kReadyTime) m_state.SetState(kState_FightStart);
            break;
        case kState_Idle: UpdateIdle(dt); break;
        case kState_Jump: UpdateJump(t); break;
        case kState_Fall: UpdateFall(); break;
        case kState_Hit:
            UpdateCatching(nullptr);
            if (IsOnGround() && GetVelocity().y <= 0.0f && t > dt) {
                FaceTarget(0.0f);
                m_state.SetState(kState_Idle);
            } else if (t > 0.4667f) {
                m_state.SetState(kState_Fall);
            }
            break;
        case kState_Throw: UpdateThrow(); break;
        case kState_DiveKick: UpdateDiveKick(dt); break;
        case kState_FireSummon: UpdateFireSummon(dt); break;
        case kState_Death:
            if (IsOnGround() && GetVelocity().y <= 0.0f && std::fabs(GetVelocity().x) > 0.0f) {
                PlaySound(kRirirSound_Land);
                SetVelocity(tbVector3());
                Play("deathLand", 1);
                TriggerEssence();
            }
            if (IsDeathFinished(-1)) m_state.SetState(kState_Defeated);
            break;
        case kState_Defeated: UpdateDefeated(); break;
        case kState_Leave: UpdateLeave(); break;
        default: EnemyEntity::UpdateState(); break;
    }
}

void RirirBoss::UpdateIntroTalk(f32 t) {
    if (m_state.PassedTime(0.9f)) {
        Play("idleMap", -1);
        if (m_introSkipped) {
            m_state.SetState(kState_Ready);
            return;
        }
        m_sceneFlag = true;
        DialogueManager::GetInstance().ShowDialogue(kIntroDialogue, true, false);
    }
    if (m_sceneFlag && Playing("idleMap") && DialogueManager::GetInstance().IsRunning()) {
        FaceTarget(0.0f);
        Play("idleStandingToCombat", 1);
    }
    if (Playing("idleStandingToCombat") && AnimEnded()) Play("idleStandingNoBoom", -1);
    if (m_sceneFlag && t > 0.9f && DialogueManager::GetInstance().IsFinished()) m_state.SetState(kState_Ready);
}

void RirirBoss::UpdateIdle(f32 dt) {
    if (!m_hasBoomerang && CatchBoomerangs()) {
        m_hasBoomerang = true;
        Play("idleCombat", -1);
    }
    if (!m_fireSummoned && HealthFraction() < kRirirSummonBelow) {
        m_jumpDelay = kJumpDelay;
        m_fireSummoned = true;
        m_state.SetState(kState_FireSummon);
        return;
    }
    m_jumpDelay -= dt;
    if (m_jumpDelay <= 0.0f) {
        m_jumpDelay = kJumpDelay;
        m_jumpKind = m_hasBoomerang ? kJump_Throw : kJump_Dive;
        m_state.SetState(kState_Jump);
    }
}

void RirirBoss::UpdateJump(f32 t) {
    UpdateCatching("jumpRise");
    const f32 vy = GetVelocity().y;
    if (m_jumpKind == kJump_Throw && m_hasBoomerang) {
        if (m_pBody) m_pBody->AddMovementX(ApplyFacing(6.0f));
        if (vy <= -2.0f) {
            m_state.SetState(kState_Throw);
            return;
        }
    } else if (m_jumpKind == kJump_Dive) {
        if (m_pBody) m_pBody->AddMovementX(ApplyFacing(16.0f));
        if (TryDiveKick()) return;
        if (vy <= -2.0f) {
            m_state.SetState(kState_Fall);
            return;
        }
    }
    if (t <= m_jumpTime) {
        SetVelocityY(kRirirJumpSpeed);
    } else if (vy <= 0.0f && IsOnGround()) {
        m_state.SetState(kState_Idle);
    }
}

void RirirBoss::UpdateFall() {
    UpdateCatching("jumpFall");
    const int32 from = m_state.GetPreviousState();
    if (from != kState_Hit) {
        if (m_jumpKind == kJump_Dive) {
            if (m_pBody) m_pBody->AddMovementX(ApplyFacing(16.0f));
            if (TryDiveKick()) return;
        } else if (from == kState_Jump) {
            if (m_pBody) m_pBody->AddMovementX(ApplyFacing(kRunSpeed));
        }
    }
    if (IsOnGround() && GetVelocity().y <= 0.0f) {
        FaceCentreWhenFar();
        PlaySound(kRirirSound_Land);
        m_state.SetState(kState_Idle);
    }
}

void RirirBoss::UpdateThrow() {
    if (AnimEnded()) {
        m_state.SetState(kState_Fall);
        return;
    }
    if (m_pAnim && m_pAnim->GetFrame() != m_throwFrame) {
        m_throwFrame = m_pAnim->GetFrame();
        if (m_pAnim->HasNode("throw2")) {
            ThrowBoomerang("throw2", tbVector3(ApplyFacing(1.5f), -0.1f, 0.0f), false);
        } else if (m_pAnim->HasNode("throw1")) {
            ThrowBoomerang("throw1", tbVector3(ApplyFacing(1.0f), -0.9f, 0.0f), true);
        }
    }
}

void RirirBoss::UpdateDiveKick(f32 dt) {
    if (!m_moveTween.IsDone()) {
        m_moveTween.Update(dt);
        SetPosition(RirirBossPlan::Lerp(m_lerpStart, m_lerpEnd, m_moveTween.m_value));
        SetVelocity(tbVector3());
    } else {
        SetVelocity(tbVector3(ApplyFacing(kPlan.diveSpeed.x), kPlan.diveSpeed.y, 0.0f));
    }
    if (!m_hasBoomerang && CatchBoomerangs()) {
        m_hasBoomerang = true;
        Play("diveKick", 1);
    }
    if (m_moveTween.IsDone() && IsOnGround()) {
        PlaySound(kRirirSound_DiveLand);
        LevelObjectUtil::ShakeCamera(GetEnv(), 4.0f, 0.2667f);
        m_state.SetState(kState_Idle);
    }
}

void RirirBoss::UpdateFireSummon(f32 dt) {
    if (!Playing("fireSummonIntro")) {
        m_fireballTime -= dt;
        if (m_fireballTime <= 0.0f) {
            m_fireballTime = kRirirFireballStep;
            if (m_fireballCount < kFireballCount) SummonFireball();
        }
    }
    if (m_state.PassedTime(kRirirFireballsOrbitAt)) {
        Play("fireSummonOutro", 1, true);
        m_orbitActive = true;
        for (int32 i = 0; i < kFireballCount; ++i) {
            if (OrbitProjectile* fireball = GetFireball(i)) fireball->SetOrbitParam(kRirirFireballSpin);
        }
    }
    if (AnimEnded()) {
        if (Playing("fireSummonIntro")) {
            PlaySound(kRirirSound_Lift);
            Play("fireSummonLift", 1, true);
        } else if (Playing("fireSummonLift")) {
            Play("fireSummonLoop", -1, true);
        } else if (Playing("fireSummonOutro")) {
            m_state.SetState(kState_Idle);
        }
    }
}

void RirirBoss::UpdateDefeated() {
    const f32 t = m_state.GetTimeInState();
    if (IsOnGround() && GetVelocity().y <= 0.0f) {
        if (!Playing("deathJumpBack")) SetVelocity(tbVector3());
        if (Playing("death")) {
            Play("deathLand", 1);
            PlaySound(kRirirSound_Land);
        } else if (Playing("deathJumpBack")) {
            FaceTarget(0.0f);
            Play("idleStandingNoBoom", -1);
        }
    }
    if (Playing("deathLand") && AnimEnded()) {
        Play("deathJumpBack", 1);
        SetVelocity(tbVector3(ApplyFacing(-9.75f), 23.0f, 0.0f));
    }
    const gkEnv* screen = GetScreen();
    const bool challenge = screen && screen->IsModeChallenge();
    if (t < kRirirDefeatTalkGate || !m_playersGathered || challenge) {
        m_playersGathered = PlayerUtil::GatherActivePlayersOnScreen(this);
        // A challenge's beaten boss stays: the challenge's own end takes over.
        if (t < kRirirDefeatTalkGate || challenge || !m_playersGathered) return;
    }
    if (!m_talkStarted) {
        if (!CelebrateDefeat(1.0f)) return;
        PlayerUtil::EndCelebrationAllActive();
        PlayerUtil::SetInputEnabledAllActive(false);
        m_sceneFlag = true;
        m_talkStarted = true;
        DialogueManager::GetInstance().ShowDialogue(kDefeatDialogue, true, false);
        return;
    }
    if (DialogueManager::GetInstance().IsRunning()) {
        FaceTarget(0.0f);
        Play("idleEmbarrassed", -1);
    }
    if (DialogueManager::GetInstance().IsFinished()) m_state.SetState(kState_Leave);
}

void RirirBoss::UpdateLeave() {
    if (m_state.PassedTime(2.5f)) {
        if (m_pAnim) m_pAnim->SetVisible(false);
        SetVelocity(tbVector3());
        SetGravity(0.0f);
    }
    if (m_levelEnded || !BoltBoss::IsAnyPlayerAtViewEdge(GetEnv())) return;
    m_levelEnded = true;
    if (gkEnv* screen = GetScreen()) screen->RequestStageClear();
}

void RirirBoss::OnExitState() {
    const int32 left = m_state.GetPreviousState();
    if (left == kState_Throw || left == kState_DiveKick) SetGravity(kGravity);
    EnemyEntity::OnExitState();
}
