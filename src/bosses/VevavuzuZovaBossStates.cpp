// The fish king's states: the rise out of the pond, the fight's six attacks, the death drift
// and the outro that ends in carrying the first player off screen.
#include "bosses/VevavuzuZovaBoss.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "anim/tbAnimComponent.h"
#include "bosses/BossRetry.h"
#include "bosses/VevavuzuZovaBossSpit.h"
#include "combat/CombatCore.h"
#include "core/tbList.h"
#include "core/tbLogOnce.h"
#include "effects/AnimEffect.h"
#include "effects/DebrisEffect.h"
#include "framework/DialogueManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkEnvRowboat.h"
#include "framework/gkWorld.h"
#include "math/tbRandom.h"
#include "objects/LevelObjectUtil.h"
#include "objects/Rowboat.h"
#include "player/Player.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "scene/tbSpawnPoint.h"
#include "towns/VevavuzuFish.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbSpawnManager.h"
#include "world/tbLayerManager.h"

namespace {
constexpr uint32 kVZCurveLinear = 40, kVZCurveRise = 1, kVZCurveDash = 17, kVZCurveSink = 16, kVZCurveEase = 2,
                 kVZCurveDrift = 1, kVZCurveLift = 5, kVZCurveWalk = 0;
constexpr int32 kVZMusic = 639;
constexpr uint64 kVZBeatenFlag = 0x400000;
constexpr f32 kVZTile = 1.6f;
constexpr uint32 kVZLevelCategory = 0x1, kVZWallFlags = 0x80001;
constexpr int32 kVZAfterIntro = 18;
constexpr int32 kVZSplashEffect = 34;
constexpr int32 kVZRescuedPlayerState = 148, kVZRiddenPlayerState = 73;
// The carried hero is drawn just in front of the king.
constexpr f32 kVZRiderDepth = 1.0f;
constexpr f32 kVZDefeatWait = 9.0f;
/// His combat masks while he can be hit: his body takes hits and hurts on touch.
constexpr uint32 kVZDefenseMask = 2, kVZAttackMask = 1;
constexpr f32 kVZMeterRate = 0.4f;
/// He waits this far below his home, under the pond.
constexpr f32 kVZHiddenDepth = 16.0f;
// The arena's side walls (their thickness and how far above the room they reach) and the top
// wall's rise above the view.
constexpr f32 kVZWallThickness = 16.0f, kVZWallReach = 2000.0f, kVZTopWallRise = 32.0f;
// His rise from under the pond, and the shorter one (in tiles) when no dance comes first.
constexpr int32 kVZSound_Rise = 436;
constexpr f32 kVZRiseVolume = 0.6f, kVZRiseShake = 2.0f;
constexpr f32 kVZRiseTime = 5.5f, kVZShortRiseDepth = 7.0f, kVZShortRiseTime = 2.5f;
// His first dance: its speed, its rise in tiles and its time, and the step back to where it began.
constexpr f32 kVZFirstDanceSpeed = 6.0f, kVZFirstDanceRise = 2.0f, kVZFirstDanceTime = 1.5f;
constexpr f32 kVZSettleBackTime = 0.15f;
/// The attacks his dance and dash read: the fountain's own volley, and the dash that sets the
/// fish on, which he dashes this many times.
constexpr int32 kVZAttack_Fountain = 4, kVZAttack_FishDash = 5;
constexpr int32 kVZFishDashes = 3;
/// A dash from under the water starts this far out from the room's centre.
constexpr f32 kVZDashStartOut = 32.0f;
/// The sink (in tiles) and its time.
constexpr f32 kVZSinkDepth = 12.0f, kVZSinkTime = 1.0f;
/// He spits this many times or one more, and turns to the next attack unless he faces a hero
/// beyond this reach ahead of him.
constexpr int32 kVZFewestSpits = 3;
constexpr f32 kVZSpitAimReach = 9.0f;
/// The fountain's rise (in tiles), its time and dance speed, the slam's time and the splash's shake.
constexpr f32 kVZFountainRise = 3.0f, kVZFountainRiseTime = 1.5f, kVZFountainDanceSpeed = 6.0f;
constexpr f32 kVZFountainSlamTime = 0.15f, kVZFountainShake = 8.0f, kVZFountainShakeTime = 0.5f;
constexpr int32 kVZSound_Fountain = 432, kVZSound_Dive = 163;
/// The sneak comes up this many times or one more, this far from the walls, from this depth in tiles.
constexpr int32 kVZFewestSneaks = 2;
constexpr f32 kVZSneakWallGap = 6.4f, kVZSneakDepth = 8.0f;
/// The dive down (in tiles) and its time, and the depth and time of the return from a sneak.
constexpr f32 kVZDiveDepth = 6.0f, kVZDiveTime = 1.0f, kVZSneakReturnDepth = 14.0f, kVZSneakReturnTime = 1.0f;

void VevavuzuZovaBossShake(tbEnv* env, f32 magnitude, f32 seconds) {
    LevelObjectUtil::ShakeCamera(env, magnitude, seconds);
}

void VevavuzuZovaShowDialogue(const char* key) {
    if (!DialogueManager::GetInstance().ShowDialogue(key, true, false)) {
        static bool s_told = false;
        tbLogOnce(s_told, "VevavuzuZovaBoss: no dialogue \"%s\"; the king goes on without it\n", key);
    }
}

bool VevavuzuZovaDialogueDone() { return DialogueManager::GetInstance().IsFinished(); }
}  // namespace

using VZB = VevavuzuZovaBoss;

// --- Frame ---------------------------------------------------------------------------------------

void VevavuzuZovaBoss::Update(float dt) {
    BossEntity::Update(dt);
    if (m_pushBoats && !IsDestroyPending()) PushBoatsAside();
}

void VevavuzuZovaBoss::OnEnterState() {
    m_pushMargin = -2.0f;
    m_combat.SetAttack(kBodyAttack);
    m_combat.GetAttackData().SetAttacker(this);
    m_pushBoats = true;
    const int32 state = m_state.GetState();
    const int32 from = m_state.GetPreviousState();
    if (state >= kState_Hidden && state <= kState_FightStart) {
        EnterIntro(state, from);
    } else if (state == kState_Idle || (state >= kState_DashIntro && state <= kState_SneakReturn)) {
        EnterFight(state, from);
    } else if (state == kState_Death || (state >= kState_Defeated && state <= kState_LevelEnd)) {
        EnterOutro(state);
    } else {
        EnemyEntity::OnEnterState();
    }
}

void VevavuzuZovaBoss::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    UpdateBeatClock(dt);
    const int32 state = m_state.GetState();
    const f32 t = m_state.GetTimeInState();
    if (state >= kState_Hidden && state <= kState_FightStart) {
        UpdateIntro(state, t, dt);
    } else if (state == kState_Idle || (state >= kState_DashIntro && state <= kState_SneakReturn)) {
        UpdateFight(state, t, dt);
    } else if (state == kState_Death || (state >= kState_Defeated && state <= kState_LevelEnd)) {
        UpdateOutro(state, t, dt);
    } else {
        EnemyEntity::UpdateState();
        if (state == 9) FaceTarget(0.0f);
    }
}

void VevavuzuZovaBoss::OnExitState() {
    switch (m_state.GetState()) {
        case kState_DashWindUp:
        case kState_SpitAim:
            if (m_pAnim) m_pAnim->SetOffset(m_animRestOffset);
            break;
        case kState_UnderWater: m_combat.SetMasks(kVZDefenseMask, kVZAttackMask); break;
        case kState_Leap: m_combat.SetDefenseMask(2); break;
        case kState_HiddenSwim:
        case kState_Dive:
            m_combat.SetAttackMask(1);
            SetVelocityX(0.0f);
            break;
        default: break;
    }
}

// --- Intro ---------------------------------------------------------------------------------------

void VevavuzuZovaBoss::PondFishState(int32 state) {
    for (int32 i = 0; i < kPondFishCount; ++i) {
        if (VevavuzuFish* fish = GetPondFish(i)) fish->RequestState(state);
    }
}

void VevavuzuZovaBoss::RemovePondFish() {
    for (int32 i = 0; i < kPondFishCount; ++i) {
        if (VevavuzuFish* fish = GetPondFish(i)) fish->SetFlag(kFlag_DestroyPending);
    }
}

void VevavuzuZovaBoss::EnterIntro(int32 state, int32 from) {
    tbEnv* env = GetEnv();
    gkEnv* screen = GetScreen();
    tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    const tbVector3 low = m_homePosition - tbVector3(0.0f, kVZHiddenDepth, 0.0f);
    switch (state) {
        case kState_Hidden:
            SetGravity(0.0f);
            PlaceAt(low);
            break;
        case kState_ArenaLock: EnterArenaLock(env, screen, camera, low); break;
        case kState_Rise:
            if (m_pAnim) m_pAnim->SetVisible(true);
            Play("rise", -1);
            StartLerp(low, m_homePosition, kVZCurveRise, kVZRiseTime);
            m_riseSoundRestarted = false;
            VevavuzuZovaBossShake(env, kVZRiseShake, kVZRiseTime);
            PondFishState(VevavuzuFish::kState_Shiver);
            PlaySound(kVZSound_Rise, kVZRiseVolume);
            break;
        case kState_FirstDance:
            Play("danceSide", -1, kVZFirstDanceSpeed);
            if (m_pAnim) m_pAnim->SetVisible(true);
            m_danceStart = GetPosition();
            StartLerp(GetPosition(), GetPosition() + tbVector3(0.0f, kVZFirstDanceRise * kVZTile, 0.0f), kVZCurveWalk,
                      kVZFirstDanceTime);
            m_lastFrame = -1;
            break;
        case kState_Settle: EnterSettle(env, from); break;
        case kState_FightStart: EnterFightStart(screen, from); break;
        default: break;
    }
}

void VevavuzuZovaBoss::EnterArenaLock(tbEnv* env, gkEnv* screen, tbGameCamera* camera, const tbVector3& low) {
    FaceTarget(0.0f);
    Play("idle", -1);
    PlayerUtil::StopAndIdleAllActive();
    PlayerUtil::SetInputEnabledAllActive(false);
    if (gkWorld::Exists()) gkWorld::GetInstance()->StopMusic();
    SetCullMode(kCull_Never);
    PlaceAt(low);
    if (camera) {
        camera->GetBoundsAtPoint(m_room, m_homePosition, true);
        camera->SetBoundsOverride(m_room);
    }
    m_roomCenter = m_room.GetCenterRef();
    if (tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(env)) AddArenaWalls(world);
    if (screen) screen->AddScreenWallsAt(gkEnv::kWall_Top, 0.0f, kVZTopWallRise, 0.0f, kVZWallFlags);
}

void VevavuzuZovaBoss::AddArenaWalls(tbPhysicsWorldComponent* world) {
    const tbVector3 lo = m_room.GetMin(), hi = m_room.GetMax();
    const tbVector3 boxes[2][2] = {
        {tbVector3(lo.x - kVZWallThickness, lo.y - kVZWallThickness, -1.0f),
         tbVector3(lo.x, hi.y + kVZWallReach, 1.0f)},
        {tbVector3(hi.x, lo.y, -1.0f), tbVector3(hi.x + kVZWallThickness, hi.y + kVZWallReach, 1.0f)}};
    for (int32 i = 0; i < 2; ++i) {
        if (tbPhysicsComponentBox2D* wall = tbPhysicsUtils::CreateBoxBody(
                world, nullptr,
                tbBoxBodyDef((boxes[i][0] + boxes[i][1]) * 0.5f, (boxes[i][1] - boxes[i][0]) * 0.5f)
                    .Filter(kVZLevelCategory, 0xffffffffu)
                    .Static())) {
            wall->SetCollisionFlags(kVZWallFlags, 0);
            AddComponent(wall, true);
        }
    }
}

void VevavuzuZovaBoss::EnterSettle(tbEnv* env, int32 from) {
    FaceTarget(0.0f);
    if (gkWorld::Exists()) gkWorld::GetInstance()->PlayMusic(kVZMusic);
    if (from == kState_FirstDance) {
        StartLerp(GetPosition(), m_danceStart, kVZCurveLinear, kVZSettleBackTime);
        return;
    }
    // Without the dance first he rises the shorter way, from nearer the surface.
    if (m_pAnim) m_pAnim->SetVisible(true);
    Play("rise", -1);
    StartLerp(m_homePosition - tbVector3(0.0f, kVZShortRiseDepth * kVZTile, 0.0f), m_homePosition, kVZCurveRise,
              kVZShortRiseTime);
    PlaceAt(m_lerpStart);
    VevavuzuZovaBossShake(env, kVZRiseShake, kVZShortRiseTime);
    PondFishState(VevavuzuFish::kState_Shiver);
}

void VevavuzuZovaBoss::EnterFightStart(gkEnv* screen, int32 from) {
    g_sessionManager.SetBossFightFlags(true, true);
    if (screen && screen->IsModeChallenge()) {
        if (gkWorld::Exists()) {
            gkWorld::GetInstance()->ClosePause();
            gkWorld::GetInstance()->SetPauseBlocked(true);
        }
    }
    PlayerUtil::SetInputEnabledAllActive(true);
    SetHealthMeterRate(kVZMeterRate);
    if (screen) screen->SetBossReward(GetMoneyValue(), true);
    BossRetry::MarkFightStarted(GetSpawnPoint());
    FaceTarget(0.0f);
    if (m_pAnim) m_pAnim->LockFrames();
    PlaceAt(m_homePosition);
    if (from != kState_Settle) RemovePondFish();
    m_state.SetState(kState_Idle);
    m_combat.SetMasks(kVZDefenseMask, kVZAttackMask);
}

void VevavuzuZovaBoss::UpdateHidden(tbEnv* env, gkEnv* screen) {
    // He wakes once the level's activation area reaches his place (on his first update
    // the view has not yet gone to the hero's start); a screen without a level's
    // spawning asks the view.
    const tbSpawnManager* spawns = screen ? screen->GetSpawnManager() : nullptr;
    const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    bool reached;
    if (spawns) {
        reached = spawns->GetSpawnBox().ContainsPoint(m_homePosition);
    } else {
        reached = !camera || camera->IsPointOnScreen(m_homePosition.x, m_homePosition.y, m_homePosition.z, 0.0f, true);
    }
    if (reached && m_state.GetUpdateCount() > 1) m_state.SetState(kState_ArenaLock);
}

void VevavuzuZovaBoss::UpdateArenaLock(f32 t, bool challenge) {
    if (!m_introDialogueShown && t >= (m_quickIntro ? 0.5f : 1.0f)) {
        m_introDialogueShown = true;
        if (!m_quickIntro) VevavuzuZovaShowDialogue(kIntroKey);
    }
    if (!m_introDialogueShown) return;
    const int32 next = m_quickIntro ? kState_Settle : kVZAfterIntro;
    if (challenge) {
        PlayerUtil::ReleaseAllButtonsAllActive();
        PlayerUtil::SetInputEnabledAllActive(false);
        DropFirstBoatApples();
        if (PlayerUtil::AllActiveOnGround()) {
            PlayerUtil::FaceAllActiveRight();
            m_state.SetState(next);
        }
    } else if (VevavuzuZovaDialogueDone()) {
        PlayerUtil::ReleaseAllButtonsAllActive();
        DropFirstBoatApples();
        if (PlayerUtil::AllActiveOnGround()) {
            PlayerUtil::SetInputEnabledAllActive(false);
            if (!AnyBoatCarriesPlayer()) PlayerUtil::StopAndIdleAllActive();
            m_state.SetState(next);
        }
    }
}

void VevavuzuZovaBoss::UpdateRise(f32 t, f32 dt) {
    if (PlayerUtil::AllActiveOnGround() && m_state.PassedTime(0.5f)) PlayerUtil::FaceAllActiveRight();
    Lerp(dt);
    if (m_state.PassedTime(4.0f)) {
        if (!m_quickIntro) VevavuzuZovaShowDialogue(kIntroKey2);
        PlayerUtil::FaceAllActiveRight();
    }
    if (t >= 5.5f && !m_riseSoundRestarted) {
        m_riseSoundRestarted = true;
        StopSounds();
        PlaySound(435, 0.6f);
        Play("idle", -1);
    }
    if (t > 4.0f && VevavuzuZovaDialogueDone()) {
        if (!m_riseSoundRestarted) {
            m_riseSoundRestarted = true;
            StopSounds();
            PlaySound(435, 0.6f);
            Play("idle", -1);
        }
        m_state.SetState(kState_FirstDance);
    }
}

void VevavuzuZovaBoss::UpdateFirstDance(f32 t, f32 dt) {
    if (m_pAnim && m_pAnim->GetFrame() != m_lastFrame) {
        if (m_lastFrame >= 0) PlayDanceStepSound();
        m_lastFrame = m_pAnim->GetFrame();
    }
    if (m_state.PassedTime(1.4f) && m_pAnim) m_pAnim->SetSpeed(8.0f);
    Lerp(dt);
    if (m_moveTween.IsDone() && m_pAnim) m_pAnim->SetSpeed(10.0f);
    if (t > 2.0f) m_state.SetState(kState_Settle);
}

void VevavuzuZovaBoss::UpdateSettle(tbEnv* env, f32 t, f32 dt) {
    const bool fromDance = m_state.GetPreviousState() == kState_FirstDance;
    if (PlayerUtil::AllActiveOnGround() && m_state.PassedTime(0.5f)) PlayerUtil::FaceAllActiveRight();
    const bool wasDone = m_moveTween.IsDone();
    Lerp(dt);
    if (fromDance) {
        if (!wasDone && m_moveTween.IsDone()) {
            VevavuzuZovaBossShake(env, 8.0f, 0.5f);
            PlaySound(439, 0.55f);
            Play("descend", -1);
            PondFishState(VevavuzuFish::kState_Drop);
        }
    } else {
        if (m_state.PassedTime(1.5f)) Play("descend", -1);
        if (m_state.PassedTime(2.5f)) {
            StopSounds();
            PlaySound(435, 0.6f);
            PondFishState(VevavuzuFish::kState_Drop);
        }
    }
    RevealHealthMeter(fromDance ? 0.5f : 1.0f, 0.4f);
    if (t > (fromDance ? 1.3f : 2.5f)) m_state.SetState(kState_FightStart);
}

void VevavuzuZovaBoss::UpdateIntro(int32 state, f32 t, f32 dt) {
    tbEnv* env = GetEnv();
    gkEnv* screen = GetScreen();
    const bool challenge = screen && screen->IsModeChallenge();
    switch (state) {
        case kState_Hidden: UpdateHidden(env, screen); break;
        case kState_ArenaLock: UpdateArenaLock(t, challenge); break;
        case kState_Rise: UpdateRise(t, dt); break;
        case kState_FirstDance: UpdateFirstDance(t, dt); break;
        case kState_Settle: UpdateSettle(env, t, dt); break;
        default: break;
    }
}

bool VevavuzuZovaBoss::AnyBoatCarriesPlayer() const {
    gkEnv* screen = GetScreen();
    if (!screen) return false;
    tbListIterator it(screen->GetRegistry(gkEnv::kRegistry_Rowboats));
    while (gkEnvRowboat* entry = it.NextItem<gkEnvRowboat>()) {
        auto* boat = dynamic_cast<Rowboat*>(entry->GetRowboatActor());
        if (boat && boat->IsPlayerAboard()) return true;
    }
    return false;
}

void VevavuzuZovaBoss::DropFirstBoatApples() {
    if (m_boatsReleased) return;
    m_boatsReleased = true;
    if (auto* boat = dynamic_cast<Rowboat*>(FirstRowboat())) {
        if (boat->HasApples()) boat->SpillApples();
    }
}

// --- The fight -----------------------------------------------------------------------------------

void VevavuzuZovaBoss::SideChoice() {
    tbEnv* env = GetEnv();
    const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    const tbVector3 p = GetPosition();
    if (camera && camera->IsPointOnScreen(p.x, p.y, p.z, 0.0f, true)) return;
    if (p.x > m_roomCenter.x) {
        FaceLeft();
    } else {
        FaceRight();
    }
}

void VevavuzuZovaBoss::SpitAtTarget() {
    tbEnv* env = GetEnv();
    if (!env) return;
    tbVector3 mouth = GetPosition();
    if (m_pAnim) {
        if (m_pAnim->HasNode("spit")) mouth = GetPosition() + m_pAnim->GetNodePosition("spit");
        mouth += m_pAnim->GetOffset();
    }
    const tbVector3 target = GetTargetPosition() + tbVector3(0.0f, 0.5f, 0.0f);
    VevavuzuZovaBossSpit::Def def;
    def.origin = mouth;
    def.target = target;
    def.heightBonus = 2.0f;
    if (auto* spit = new (std::nothrow) VevavuzuZovaBossSpit(env, def)) env->AddActor(spit);
}

void VevavuzuZovaBoss::EnterFight(int32 state, int32 from) {
    tbEnv* env = GetEnv();
    const f32 cx = m_roomCenter.x;
    switch (state) {
        case kState_Idle:
            Play("idle", -1);
            m_combat.SetAttack(kBodyAttack);
            m_combat.SetDefenseMask(2);
            break;
        case kState_DashIntro: EnterDashIntro(from, cx); break;
        case kState_DashWindUp: EnterDashWindUp(cx); break;
        case kState_Dash: EnterDash(from, cx); break;
        case kState_DashEnd: Play("danceSide", 0, 0.0f, true); break;
        case kState_DashReturn: EnterDashReturn(cx); break;
        case kState_Dance: EnterDance(); break;
        case kState_Submerge: m_state.SetState(kState_Sink); break;
        case kState_Sink:
        case kState_UnderWater: EnterSink(state); break;
        case kState_Resurface: EnterResurface(cx); break;
        case kState_SpitAim: EnterSpitAim(); break;
        case kState_Spit: EnterSpit(env); break;
        case kState_SpitEnd: Play("danceSide", -1); break;
        case kState_FountainRise:
        case kState_FountainSlam:
        case kState_Fountain: EnterFountain(state, env); break;
        case kState_Sneak: EnterSneak(); break;
        case kState_HiddenSwim: EnterHiddenSwim(); break;
        case kState_Dive: EnterDive(); break;
        case kState_Leap: EnterLeap(); break;
        case kState_SneakReturn: {
            Play("rise", 1);
            const tbVector3 low(m_homePosition.x, m_homePosition.y - kVZSneakReturnDepth * kVZTile, 0.0f);
            StartLerp(low, low, kVZCurveDash, kVZSneakReturnTime);
            break;
        }
        default: break;
    }
}

// The dash attack that also sets the fish on comes three times; one from under the water starts
// far out on the hero's side.
void VevavuzuZovaBoss::EnterDashIntro(const int32 from, const f32 cx) {
    Play("dashIntro", 1);
    m_dashesLeft = m_attackParam == kVZAttack_FishDash ? kVZFishDashes : 1;
    m_volleyCount = m_volleyWait = 0;
    if (from == kState_UnderWater) {
        PlaceAt(tbVector3(TargetRightOfCentre() ? cx + kVZDashStartOut : cx - kVZDashStartOut, m_homePosition.y,
                          m_homePosition.z));
    }
}

// The sink and the stay under water both go down; only under water is he out of the fight.
void VevavuzuZovaBoss::EnterSink(const int32 state) {
    Play("descend", 1);
    StartLerp(GetPosition(), GetPosition() - tbVector3(0.0f, kVZSinkDepth * kVZTile, 0.0f), kVZCurveSink, kVZSinkTime);
    if (state == kState_UnderWater) {
        m_combat.SetMasks(0, 0);
        m_pushBoats = false;
    }
}

void VevavuzuZovaBoss::EnterSpitAim() {
    Play("idle", -1);
    m_spitsLeft = kVZFewestSpits + int32(tbRandom::Next() & 1u);
    if (!IsFacingX(GetTargetPosition().x - F(kVZSpitAimReach))) {
        // Facing away: this turn goes to the next attack.
        if (StartNextAttack() == 0) m_state.SetState(kState_Idle, true);
    }
}

// The fountain: a rise that dances its own volley, the slam back down and the splash it makes.
void VevavuzuZovaBoss::EnterFountain(const int32 state, tbEnv* env) {
    switch (state) {
        case kState_FountainRise:
            StartLerp(GetPosition(), GetPosition() + tbVector3(0.0f, kVZFountainRise * kVZTile, 0.0f), kVZCurveEase,
                      kVZFountainRiseTime);
            Play("danceFront", -1, kVZFountainDanceSpeed, true);
            m_volleyCount = m_volleyWait = 0;
            m_attackParam = kVZAttack_Fountain;
            m_lastFrame = -1;
            break;
        case kState_FountainSlam: {
            Play("slam", -1, 0.0f, true);
            const tbVector3 p = GetPosition();
            StartLerp(p, tbVector3(p.x, m_homePosition.y, p.z), kVZCurveLinear, kVZFountainSlamTime);
            break;
        }
        default:
            VevavuzuZovaBossShake(env, kVZFountainShake, kVZFountainShakeTime);
            PlaySound(kVZSound_Fountain);
            break;
    }
}

// The sneak comes up a few times from a random place under the pond, kept off the room's walls.
void VevavuzuZovaBoss::EnterSneak() {
    m_sneaksLeft = kVZFewestSneaks + int32(tbRandom::Next() & 1u);
    m_pushBoats = false;
    const f32 x = tbRandom::Range(m_room.GetMin().x + kVZSneakWallGap, m_room.GetMax().x - kVZSneakWallGap);
    PlaceAt(tbVector3(x, m_homePosition.y - kVZSneakDepth * kVZTile, m_homePosition.z));
    m_state.SetState(kState_HiddenSwim);
}

void VevavuzuZovaBoss::EnterDive() {
    StartLerp(GetPosition(), GetPosition() - tbVector3(0.0f, kVZDiveDepth * kVZTile, 0.0f), kVZCurveEase, kVZDiveTime);
    m_pushBoats = false;
    m_combat.SetAttackMask(0);
    SetVelocityX(0.0f);
    PlaySound(kVZSound_Dive);
}

void VevavuzuZovaBoss::EnterDashWindUp(f32 cx) {
    // The attack's volley count lives from the dash intro on, so that three dashes
    // launch their volley once.
    m_volleyWait = 0;
    SideChoice();
    const tbVector3 p = GetPosition();
    StartLerp(p, tbVector3(IsFacingLeft() ? cx + 24.8f : cx - 24.8f, p.y, p.z), kVZCurveDash, 1.0f);
    Play("danceSide", 0, 0.0f, true);
    m_wobble.SetMagnitude(10.0f);
    m_pushBoats = false;
}

void VevavuzuZovaBoss::EnterDash(int32 from, f32 cx) {
    m_volleyWait = 0;
    SideChoice();
    const tbVector3 p = GetPosition();
    StartLerp(p, tbVector3(IsFacingLeft() ? cx - 32.0f : cx + 32.0f, p.y, p.z), kVZCurveDash,
              from == kState_DashWindUp ? 1.5f : 1.2f);
    if (m_attackParam == 5 && from != kState_DashIntro) Play("danceSide2", -1, 10.0f, true);
    PlaySound(217);
    --m_dashesLeft;
    m_pushBoats = false;
}

void VevavuzuZovaBoss::EnterDashReturn(f32 cx) {
    Play("danceSide", 0, 0.0f, true);
    tbVector3 start = GetPosition(), end = m_homePosition;
    FaceLeft();
    if (TargetRightOfCentre()) {
        if (start.x > cx) start.x = m_room.GetMin().x - (start.x - m_room.GetMax().x) - 3.2f;
        end.x = cx - m_edgeInset;
        FaceRight();
    } else if (start.x < cx) {
        start.x = m_room.GetMax().x + (m_room.GetMin().x - start.x) + 3.2f;
    }
    StartLerp(start, end, kVZCurveDash, 1.2f);
}

void VevavuzuZovaBoss::EnterDance() {
    Play("danceSide", 0, 0.0f, true);
    m_volleyCount = m_volleyWait = m_hitsTaken = m_beatCount = m_halfBeatCount = 0;
    m_lerpStart = m_lerpEnd = GetPosition();
    m_danceStarted = false;
    m_cutShort = false;
    if (m_attackParam == 7) ++m_healDanceCount;
    FreeSlots();
}

void VevavuzuZovaBoss::EnterResurface(f32 cx) {
    Play("rise", 1);
    tbVector3 end = m_homePosition;
    FaceLeft();
    if (TargetRightOfCentre()) {
        end.x = cx - m_edgeInset;
        FaceRight();
    }
    StartLerp(end - tbVector3(0.0f, 7.0f * kVZTile, 0.0f), end, kVZCurveDash, 0.8f);
}

void VevavuzuZovaBoss::EnterSpit(tbEnv* env) {
    Play("spit", -1, 1.0f, true);
    if (m_pAnim) m_pAnim->SetOffset(m_animRestOffset);
    VevavuzuZovaBossShake(env, 8.0f, 0.25f);
    --m_spitsLeft;
    PlaySound(434);
    SpitAtTarget();
    PlaceAt(GetPosition() - tbVector3(F(1.4f), 0.0f, 0.0f));
}

void VevavuzuZovaBoss::EnterHiddenSwim() {
    Play("leaf", -1);
    const tbVector3 p = GetPosition();
    StartLerp(tbVector3(p.x, m_homePosition.y - 12.8f, p.z), tbVector3(p.x, m_homePosition.y - 2.0f, p.z), kVZCurveRise,
              0.5f);
    FaceTarget(0.0f);
    m_turnedAtEdge = false;
    PlaceAt(tbVector3(p.x, m_lerpStart.y, m_lerpStart.z));
    m_combat.SetAttackMask(0);
    m_pushBoats = false;
}

void VevavuzuZovaBoss::EnterLeap() {
    const tbVector3 p = GetPosition();
    const tbVector3 from(p.x, m_homePosition.y - 7.0f * kVZTile, p.z);
    StartLerp(from, from + tbVector3(0.0f, 8.0f * kVZTile, 0.0f), kVZCurveRise, 1.6f);
    m_liftTween.Start(kVZCurveLift, 0.6f);
    Play("sneakAttackRise", -1);
    m_combat.SetDefenseMask(0);
    --m_sneaksLeft;
    m_fallDelay = 0.0f;
    m_pushMargin = -6.0f;
    m_fallStarted = false;
    m_pushBoats = true;
    PlaySound(435);
    PlaySound(438);
}

void VevavuzuZovaBoss::DanceSideSteps(int32 b) {
    if (!m_onBeat) return;
    if (!m_danceStarted) {
        m_danceStarted = true;
        m_beatCount = m_halfBeatCount = 0;
        m_danceDir = GetTargetPosition().x >= GetPosition().x ? 1.0f : -1.0f;
    }
    if (b >= 3 && b % 3 == 0) Play("danceSide", 0, 0.0f, true);
    if (b > 1 && b % 4 == 0) {
        FlipFacing();
        m_danceDir = GetTargetPosition().x >= GetPosition().x ? 1.0f : -1.0f;
    }
    PlayDanceStepSound();
    if (b % 3 != 0 && m_pAnim) m_pAnim->SetFrame(m_pAnim->GetFrame() == 0 ? 1 : 0);
    {
        const int32 m = b % 8;
        f32 step = 0.0f;
        if (b == 0 || m == 1 || m == 2 || m == 4 || m == 5 || m == 6) step = m_danceDir * kVZTile;
        if (m == 3 || m == 7) step = -m_danceDir * kVZTile;
        PlaceAt(GetPosition() + tbVector3(step, 0.0f, 0.0f));
    }
}

void VevavuzuZovaBoss::DanceFrontAndDash(int32 b) {
    if (!m_danceStarted) {
        m_danceStarted = true;
        m_beatCount = m_halfBeatCount = 0;
        m_volleyWait = 2;
        Play("danceFront2", 0, 0.0f, false);
    }
    const int32 h = m_halfBeatCount % 8;
    if ((m_onBeat && (b & 2)) || (m_onHalfBeat && (h == 3 || h == 5 || h == 6))) {
        if (Playing("danceFront2")) Play("danceFront", 0, 0.0f, false);
        if (m_pAnim) m_pAnim->SetFrame(m_pAnim->GetFrame() == 0 ? 1 : 0);
        PlayDanceStepSound();
    }
    if (m_onBeat && b >= 4 && b % 4 == (b >= 9 ? 0 : 3)) {
        PlaySound(248, 0.4f);
        Play("danceSide", 0, 0.0f, true);
        const tbVector3 p = GetPosition();
        const bool right = m_roomCenter.x > p.x;
        if (right) {
            FaceRight();
        } else {
            FaceLeft();
        }
        if (b % 32 == 8) Play("danceSide2", 0, 0.0f, true);
        StartLerp(p, tbVector3(m_roomCenter.x + (right ? 7.2f : -7.2f), p.y, p.z), kVZCurveDash, 0.84f);
    }
    Lerp(m_state.GetDeltaTime());
}

void VevavuzuZovaBoss::DanceStepsAndSpit(int32 b) {
    if (!m_danceStarted) {
        FlipFacing();
        m_danceStepDir = IsFacingLeft() ? -1.0f : 1.0f;
        m_beatCount = m_halfBeatCount = 0;
        m_volleyStarted = false;
        m_danceStarted = true;
    }
    if (!m_onBeat) return;
    if (b > 1 && b % 4 == 0) FlipFacing();
    const int32 m = b % 8;
    const f32 step = m <= 2 ? -kVZTile * m_danceStepDir : kVZTile * m_danceStepDir;
    PlaceAt(GetPosition() + tbVector3(step, 0.0f, 0.0f));
    if (m == 2 || m == 6) {
        Play("spit", -1, 0.0f, true);
    } else if (m == 3 || m == 7) {
        Play("danceFront", -1, 0.0f, true);
    } else if (Playing("danceFront")) {
        Play("danceSide", 0, 0.0f, true);
    } else if (m_pAnim) {
        m_pAnim->SetFrame(m_pAnim->GetFrame() == 0 ? 1 : 0);
    }
    PlayDanceStepSound();
}

void VevavuzuZovaBoss::DanceInPlace(int32 b) {
    if (!m_onBeat) return;
    if (b >= 3 && b % 3 == 0) {
        if (m_attackParam != 3) {
            if (Playing("danceSide")) {
                Play("danceFront", 0, 0.0f, true);
            } else {
                Play("danceSide", 0, 0.0f, true);
                FlipFacing();
            }
        }
        if (m_pAnim) m_pAnim->SetFrame(0);
    } else if (m_pAnim) {
        m_pAnim->SetFrame(m_pAnim->GetFrame() == 0 ? 1 : 0);
    }
    PlayDanceStepSound();
}

void VevavuzuZovaBoss::UpdateDance(f32 t) {
    const DanceTiming timing = DanceTimingFor(m_attackParam);
    if (timing.cutHits > 0 && m_hitsTaken >= timing.cutHits) m_cutShort = true;
    const f32 active = m_cutShort ? 0.0f : timing.active;
    const f32 duration = m_cutShort ? 0.0f : timing.duration;
    const int32 b = m_beatCount;
    if (t <= active) {
        switch (m_attackParam) {
            case 1: DanceSideSteps(b); break;
            case 2: DanceFrontAndDash(b); break;
            case 7: DanceStepsAndSpit(b); break;
            default: DanceInPlace(b); break;
        }
    } else if (!Playing("danceSide")) {
        Play("danceSide", 0, 0.0f, true);
    }
    UpdateVolley(m_onBeat, m_onHalfBeat, kBeat);
    if (t >= duration) m_state.SetState(m_cutShort ? kState_Submerge : kState_DanceEnd);
}

void VevavuzuZovaBoss::UpdateFight(int32 state, f32 t, f32 dt) {
    const int32 from = m_state.GetPreviousState();
    switch (state) {
        case kState_Idle:
            if (t > 0.01f && !m_state.IsStatePending()) StartNextAttack();
            break;
        case kState_DashIntro:
            // A bundle without the sequence must not hold the dash back.
            if (!Playing("dashIntro") || m_pAnim->GetLoopsRemaining() == 0) m_state.SetState(kState_Dash);
            break;
        case kState_DashWindUp: UpdateDashWindUp(t, dt); break;
        case kState_Dash:
            if (from != kState_DashIntro) UpdateVolley(m_onBeat, m_onHalfBeat, kBeat);
            Lerp(dt);
            if (m_moveTween.IsDone()) m_state.SetState(kState_DashEnd);
            break;
        case kState_DashEnd:
            if (m_dashesLeft > 0) {
                if (t > 0.1f) m_state.SetState(kState_DashWindUp);
            } else if (t > 0.6f && !m_state.IsStatePending()) {
                if (StartNextAttack() == 0) m_state.SetState(kState_DashReturn);
            }
            break;
        case kState_DashReturn:
        case kState_Resurface:
            Lerp(dt);
            if (m_moveTween.IsDone()) m_state.SetState(state == kState_DashReturn ? kState_Idle : m_stateAfterRise);
            break;
        case kState_DanceWait:
            if (t > 0.5f) m_state.SetState(kState_Dance);
            break;
        case kState_Dance: UpdateDance(t); break;
        case kState_DanceEnd:
            if (t > 0.1f) m_state.SetState(kState_Idle);
            break;
        case kState_Sink:
            Lerp(dt);
            if (m_moveTween.IsDone()) m_state.SetState(kState_UnderWater);
            break;
        case kState_UnderWater: UpdateUnderWater(t); break;
        case kState_SpitAim:
            Tremble(0.06f, dt);
            if (t > 1.2f) m_state.SetState(kState_Spit);
            break;
        case kState_Spit:
            if (m_spitsLeft > 0 && m_state.PassedTime(0.3f)) {
                m_state.SetState(kState_Spit, true);
            } else if (t > 0.5f) {
                m_state.SetState(kState_SpitEnd);
            }
            break;
        case kState_SpitEnd:
            if (t > 0.25f) m_state.SetState(kState_Idle);
            break;
        case kState_FountainRise: UpdateFountainRise(t, dt); break;
        case kState_FountainSlam:
            Lerp(dt);
            UpdateVolley(m_onBeat, m_onHalfBeat, kBeat);
            if (m_moveTween.IsDone()) m_state.SetState(kState_Fountain);
            break;
        case kState_Fountain:
            UpdateVolley(m_onBeat, m_onHalfBeat, kBeat);
            if (t > 2.0f) m_state.SetState(kState_Idle);
            break;
        case kState_HiddenSwim: UpdateHiddenSwim(t, dt); break;
        case kState_Dive:
            Lerp(dt);
            if (m_moveTween.IsDone()) m_state.SetState(kState_Leap);
            break;
        case kState_Leap: UpdateLeap(dt); break;
        case kState_SneakReturn: UpdateSneakReturn(t, dt); break;
        default: break;
    }
}

void VevavuzuZovaBoss::UpdateDashWindUp(f32 t, f32 dt) {
    if (t > 0.5f) {
        Tremble(0.3f, dt);
        if (!Playing("danceSide2")) Play("danceSide2", 0, 0.0f, true);
    }
    Lerp(dt);
    if (m_moveTween.IsDone()) m_state.SetState(kState_Dash);
}

void VevavuzuZovaBoss::UpdateUnderWater(f32 t) {
    if (t > 0.5f && !m_state.IsStatePending()) {
        m_stateAfterRise = kState_Idle;
        const int32 next = StartNextAttack();
        if (next != kState_Sneak) {
            if (next != 0) m_stateAfterRise = next;
            m_state.SetState(kState_Resurface, true);
        }
    }
}

void VevavuzuZovaBoss::UpdateFountainRise(f32 t, f32 dt) {
    m_wobble.SetMagnitude(20.0f);
    m_wobble.Update(dt);
    if (m_pAnim) {
        m_pAnim->SetOffset(m_animRestOffset + m_wobble.GetOffset() * 0.04f);
        if (m_pAnim->GetFrame() != m_lastFrame) {
            if (m_lastFrame >= 0) PlayDanceStepSound();
            m_lastFrame = m_pAnim->GetFrame();
        }
        if (m_state.PassedTime(0.8f)) m_pAnim->SetSpeed(8.0f);
    }
    Lerp(dt);
    if (m_moveTween.IsDone() && t > 1.3f) m_state.SetState(kState_FountainSlam);
}

void VevavuzuZovaBoss::UpdateHiddenSwim(f32 t, f32 dt) {
    m_moveTween.Update(dt);
    const tbVector3 p = GetPosition();
    const f32 y = m_lerpStart.y + (m_lerpEnd.y - m_lerpStart.y) * m_moveTween.m_value;
    PlaceAt(tbVector3(p.x, y, p.z));
    if (std::fabs(GetTargetPosition().x - p.x) > 8.0f * kVZTile) FaceTarget(0.0f);
    if (!m_turnedAtEdge && IsPastScreenEdge(IsFacingLeft() ? -1.0f : 1.0f, -10.0f)) {
        m_turnedAtEdge = true;
        FlipFacing();
    }
    SetVelocityX(F(m_turnedAtEdge ? 18.0f : 8.0f + 14.0f * std::min(t / 1.5f, 1.0f)));
    const bool under = IsFacingX(GetTargetPosition().x) && std::fabs(GetTargetPosition().x - p.x) < kVZTile;
    if ((under && t > 0.8f) || t > 4.0f) m_state.SetState(kState_Dive);
}

void VevavuzuZovaBoss::UpdateLeap(f32 dt) {
    if (m_state.PassedTime(0.2f)) m_combat.SetDefenseMask(2);
    m_moveTween.Update(dt);
    if (m_liftTween.IsDone() && !m_fallStarted) {
        m_fallDelay = 0.1f;
        m_fallStarted = true;
        m_liftTween.Start(kVZCurveSink, 1.0f);
        std::swap(m_lerpStart.y, m_lerpEnd.y);
        m_lerpEnd.y -= kVZTile;
    }
    if (m_fallDelay > 0.0f) {
        m_fallDelay -= dt;
        if (m_fallDelay <= 0.0f) Play("sneakAttackFall", -1);
    } else {
        m_liftTween.Update(dt);
    }
    if (m_state.PassedTime(1.1f)) {
        PlaySound(439);
        tbEnv* env = GetEnv();
        for (int32 i = 0; i < 7 && env; ++i) {
            const f32 delay = f32(std::abs(i - 3)) * 3.0f / 60.0f;
            const tbVector3 at(m_lerpEnd.x - 7.68f + 3.0f * f32(i), m_waterSurfaceY - kVZTile, GetPosition().z);
            if (auto* splash = new (std::nothrow) AnimEffect(env, at, kVZSplashEffect, false)) {
                splash->SetDelay(delay);
                splash->AddLightningFlash();
                env->AddActor(splash);
            }
            // The debris splash takes no delay of its own; it bursts with the first wave.
            DebrisEffect::SpawnSplashPieces(env, at + tbVector3(0.0f, 2.0f, 0.0f), 0.0f);
        }
    }
    const f32 x = m_lerpStart.x + (m_lerpEnd.x - m_lerpStart.x) * m_moveTween.m_value;
    const f32 y = m_lerpStart.y + (m_lerpEnd.y - m_lerpStart.y) * m_liftTween.m_value;
    PlaceAt(tbVector3(x, y, GetPosition().z));
    if (m_moveTween.IsDone()) m_state.SetState(m_sneaksLeft > 0 ? kState_HiddenSwim : kState_SneakReturn);
}

void VevavuzuZovaBoss::UpdateSneakReturn(f32 t, f32 dt) {
    if (m_state.PassedTime(0.3f)) {
        tbVector3 end = m_homePosition;
        FaceLeft();
        if (TargetRightOfCentre()) {
            end.x = m_roomCenter.x - m_edgeInset;
            FaceRight();
        }
        StartLerp(end - tbVector3(0.0f, 8.0f * kVZTile, 0.0f), end, kVZCurveDash, 1.0f);
        m_pushBoats = true;
    }
    Lerp(dt);
    if (t > 0.3f && m_moveTween.IsDone()) m_state.SetState(kState_Idle);
}

// --- Death and outro -----------------------------------------------------------------------------

namespace {
/// The active players below the pond's bottom line: those who fell into the water.
template <typename Fn>
void VevavuzuZovaForEachActive(gkEnv* screen, Fn fn) {
    if (!screen) return;
    for (int32 i = 0; i < screen->GetActiveCount(); ++i) {
        if (gkEnvPlayer* player = screen->GetActivePlayer(i)) fn(player);
    }
}

tbVector3 VevavuzuZovaPlayerPosition(gkEnvPlayer* player) {
    tbActor* actor = player ? player->GetActor() : nullptr;
    return actor ? actor->GetPosition() : tbVector3();
}
}  // namespace

bool VevavuzuZovaBoss::AnyPlayerDrowned() const {
    bool drowned = false;
    const f32 bottom = m_room.GetMin().y;
    VevavuzuZovaForEachActive(GetScreen(), [&](gkEnvPlayer* p) {
        if (VevavuzuZovaPlayerPosition(p).y <= bottom) drowned = true;
    });
    return drowned;
}

void VevavuzuZovaBoss::EnterOutro(int32 state) {
    tbEnv* env = GetEnv();
    gkEnv* screen = GetScreen();
    if (state >= kState_Defeated && state <= kState_CarryOff) m_pushBoats = false;
    switch (state) {
        case kState_Death: {
            SpawnEssence();
            StopSounds();
            Play("death", -1, 1.0f, false);
            m_combat.SetDead(true);
            m_dying = true;
            m_combat.SetAttackMask(0);
            m_deathFlash.Trigger(true);
            PlaySound(746);
            g_sessionManager.AddRopeBalloon(kGuyBundle, nullptr, 0, 0, 0);
            FreeSlots();
            tbVector3 end = m_homePosition;
            tbActor* boat = FirstRowboat();
            const f32 markX = boat ? boat->GetPosition().x : GetTargetPosition().x;
            if (markX > m_roomCenter.x) end.x = m_roomCenter.x - m_edgeInset;
            StartLerp(GetPosition(), end, kVZCurveDrift, 3.5f);
            m_liftTween.Start(kVZCurveLift, 0.6f);
            m_pushBoats = false;
            if (m_pAnim) m_pAnim->SetOffset(m_animRestOffset + tbVector3(0.0f, 0.0f, 1.1f));
            break;
        }
        case kState_Defeated:
            Play("rise", -1);
            m_deathFlash.Trigger(false);
            if (CelebratesDefeat()) PlayerUtil::CelebrateAll(!SuppressesDrops());
            if (SuppressesDrops()) SetArenaDeathValues();
            break;
        case kState_Rescue: {
            Play("idle", -1);
            FaceScreenCenter();
            VevavuzuZovaShowDialogue(kRescueKey);
            tbActor* boat = FirstRowboat();
            const tbVector3 point =
                (boat ? boat->GetPosition() : GetTargetPosition()) + tbVector3(0.0f, 3.0f * kVZTile, 0.0f);
            const f32 bottom = m_room.GetMin().y;
            VevavuzuZovaForEachActive(screen, [&](gkEnvPlayer* p) {
                if (VevavuzuZovaPlayerPosition(p).y > bottom) return;
                if (auto* player = dynamic_cast<Player*>(p->GetActor())) player->SetRespawnPoint(point);
                p->RequestPlayerState(kVZRescuedPlayerState);
            });
            PlaySound(139);
            break;
        }
        case kState_OutroTalk:
            Play("idle", -1);
            PlayerUtil::StopAndIdleAllActive();
            PlayerUtil::FaceAllActiveToward(this);
            FaceScreenCenter();
            VevavuzuZovaShowDialogue(kOutroKey);
            break;
        case kState_Approach: m_moveTween.Start(kVZCurveWalk, 0.5f); break;
        case kState_CarryOff:
            SpawnGuests();
            FaceRight();
            SetVelocityX(0.0f);
            if (screen) {
                if (gkEnvPlayer* p0 = screen->GetPlayer(0)) p0->SetScriptedInput(6, false);
            }
            m_playerCaught = false;
            m_moveTween.Start(kVZCurveWalk, 0.5f);
            PlaySound(163);
            break;
        case kState_LevelEnd:
            if (screen) screen->CompleteLevel(true, false, false);
            break;
        default: break;
    }
    (void)env;
}

void VevavuzuZovaBoss::UpdateOutro(int32 state, f32 t, f32 dt) {
    gkEnv* screen = GetScreen();
    tbEnv* env = GetEnv();
    switch (state) {
        case kState_Death:
            LerpWithLift(dt);
            Tremble(0.1f, dt);
            if (m_state.PassedTime(1.0f)) {
                SetVelocity(tbVector3());
                TriggerEssence();
                if (tbLayerManager* layers = screen ? screen->GetLayerManager(0) : nullptr) {
                    const int32 water = layers->GetLayerIndex("waterFG");
                    if (water >= 0) layers->SetLayerVisible(water, true);
                }
            }
            if (t > 1.0f && IsDeathFinished(0)) {
                if (m_pAnim) m_pAnim->SetOffset(m_animRestOffset);
                m_state.SetState(kState_Defeated);
            }
            break;
        case kState_Defeated: {
            LerpWithLift(dt);
            if (!CelebrateDefeat(kVZDefeatWait)) break;
            PlayerUtil::SetInputEnabledAllActive(false);
            const bool challenge = screen && screen->IsModeChallenge();
            if (challenge || g_saveSlot.HasProgressFlags(kVZBeatenFlag)) {
                m_state.SetState(kState_LevelEnd);
            } else {
                m_state.SetState(AnyPlayerDrowned() ? kState_Rescue : kState_OutroTalk);
            }
            break;
        }
        case kState_Rescue: {
            if (PlayerUtil::AllActiveOnGround() && VevavuzuZovaDialogueDone()) m_state.SetState(kState_OutroTalk);
            break;
        }
        case kState_OutroTalk: {
            const char* entry = DialogueManager::GetInstance().GetCurrentEntry();
            if (entry && std::strcmp(entry, "acolyteAppear") == 0) SpawnGuests();
            if (VevavuzuZovaDialogueDone()) m_state.SetState(kState_Approach);
            break;
        }
        case kState_Approach: {
            m_moveTween.Update(dt);
            const f32 tx = GetTargetPosition().x;
            const f32 goal = IsFacingRight() ? tx + F(4.5f * kVZTile) : tx - F(2.0f * kVZTile);
            TurnToward(goal - GetPosition().x);
            SetVelocityX(F(16.0f * m_moveTween.m_value));
            if (std::fabs(goal - GetPosition().x) < kVZTile) m_state.SetState(kState_CarryOff);
            break;
        }
        case kState_CarryOff: {
            gkEnvPlayer* first = screen ? screen->GetActivePlayer(0) : nullptr;
            tbActor* rider = first ? first->GetActor() : nullptr;
            if (m_state.PassedTime(0.05f) && first && first->GetBody()) first->GetBody()->SetCollisionFilter(0, 0);
            if (rider && !m_playerCaught && rider->GetPosition().y <= GetPosition().y - 0.16f &&
                first->GetPlayerState() == 4) {
                m_playerCaught = true;
            }
            if (m_playerCaught && first) {
                m_moveTween.Update(dt);
                SetVelocityX(F(20.0f * m_moveTween.m_value));
                first->RequestPlayerState(kVZRiddenPlayerState);
                first->SetScriptedInput(6, false);
                rider->SetPosition(tbVector3(GetPosition().x - F(3.0f * kVZTile), GetPosition().y - 0.16f, 0.0f));
                first->PlayAnim("timeOut", -1, 1.0f, 0);
                rider->FaceRight();
                tbVector3 offset = first->GetSpriteOffset();
                offset.z = kVZRiderDepth;
                first->SetSpriteOffset(offset);
                if (first->GetBody()) first->GetBody()->SetCollisionFilter(0, 0);
            } else if (first) {
                first->SetScriptedInput(6, true);
            }
            const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
            if (!camera || camera->IsRightOfView(GetPosition().x, 11.2f, 1.0f, true)) m_state.SetState(kState_LevelEnd);
            break;
        }
        default: break;
    }
}
