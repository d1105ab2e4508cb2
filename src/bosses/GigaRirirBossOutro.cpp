// The giant acolyte's defeat and outro: the collapse of the course, the drop, the landing with
// its blinking frame, the words with the hesmalin, the redemption's flames, the small acolyte
// who is left and the restart of the level.
#include <algorithm>
#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "anim/tbTween.h"
#include "bosses/BossAchievements.h"
#include "bosses/GigaRirirBoss.h"
#include "bosses/HesmalinBoss.h"
#include "bosses/RedemptionFlame.h"
#include "framework/DialogueManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveRecord.h"
#include "framework/SessionManager.h"
#include "framework/SessionRecords.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvChallenge.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "player/GrindRail.h"
#include "player/Player.h"
#include "render/tbRenderPass.h"
#include "render/tbShapeDraw.h"
#include "scene/tbActor.h"
#include "sound/tbSoundComponent.h"
#include "sound/tbSoundHandle.h"
#include "sound/tbSoundManager.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

using GR = GigaRirirBoss;

constexpr int32 kGigaRirirOutroMaxPieces = 256;
constexpr int32 kGigaRirirOutroHerLocket = 77, kGigaRirirOutroHerGlow = 78, kGigaRirirOutroHerReturn = 79;
constexpr int32 kGigaRirirOutroPlayerFall = 135, kGigaRirirOutroPlayerLanded = 136, kGigaRirirOutroPlayerAngry = 137,
                kGigaRirirOutroPlayerBlink = 139, kGigaRirirOutroPlayerLocket = 141;
constexpr int32 kGigaRirirOutroMusic = 770;
constexpr int32 kGigaRirirOutroAchievementFall = 37;
constexpr uint16 kGigaRirirOutroRedeemedPalette = 495;
constexpr uint32 kGigaRirirOutroWhite = 0xFFFFFFFFu, kGigaRirirOutroBlack = 0xFF000000u;
constexpr f32 kGigaRirirOutroFrameMargin = 1.6f;
constexpr f32 kGigaRirirOutroFlameLead = 2.96f, kGigaRirirOutroFlameRow = 4.8f;
constexpr f32 kGigaRirirOutroCatchUp = 40.0f;
/// The outro's scenes, by time in their states: the collapse's slow motion ends, the landing
/// waits, the heroes turn angry and the words come, the fall and the farewell last, and the words'
/// scenes wait this long after their dialogue closed.
constexpr f32 kGigaRirirOutroSlowTime = 1.2f, kGigaRirirOutroLandingTime = 2.5f;
constexpr f32 kGigaRirirOutroAngryAt = 1.0f, kGigaRirirOutroReadyTime = 3.0f;
constexpr f32 kGigaRirirOutroSecondWordsQuiet = 0.5f, kGigaRirirOutroGiveUpTime = 0.7f;
constexpr f32 kGigaRirirOutroFallTime = 4.0f, kGigaRirirOutroWakingQuiet = 1.0f;
constexpr f32 kGigaRirirOutroMusicStopAt = 4.9f, kGigaRirirOutroFarewellTime = 5.0f;
// The blinks and shakes of the redemption, by time in the state.
constexpr f32 kGigaRirirOutroBlinkTimes[] = {2.5f, 4.0f, 7.0f, 9.0f};

enum GigaRirirOutroSound : int32 {
    kGigaRirirOutroSound_Thud = 162,
    kGigaRirirOutroSound_Defeat = 185,
    kGigaRirirOutroSound_Land = 193,
    kGigaRirirOutroSound_Crumble = 218,
    kGigaRirirOutroSound_RedeemA = 317,
    kGigaRirirOutroSound_RedeemB = 318,
    kGigaRirirOutroSound_RedeemC = 319,
    kGigaRirirOutroSound_Flames = 326,
    kGigaRirirOutroSound_Collapse = 839,
    kGigaRirirOutroSound_Flash = 844,
    kGigaRirirOutroSound_Locket = 764,
    kGigaRirirOutroSound_Words = 765,
    kGigaRirirOutroSound_GiveUp = 766,
};

void GigaRirirOutroPlay(tbSoundComponent* sound, int32 event, int32 scene) {
    // A sound manager without that scene (a test's, a silent run's) plays nothing.
    if (!sound || scene >= tbSoundManager::GetInstance().GetSceneCount()) return;
    tbSoundHandle handle;
    sound->Play(handle, event, scene);
}

tbStateComponent* GigaRirirOutroHer() { return s_hesmalinBoss ? &s_hesmalinBoss->GetStateComponent() : nullptr; }

}  // namespace

// --- Shared routines -----------------------------------------------------------------------------

void GigaRirirBoss::ShuffleFlameOrder(int32 (&order)[kFlameCount]) {
    for (int32 k = 0; k < kFlameCount; ++k) order[k] = k;
    for (int32 i = 0; i < 16; ++i) {
        const uint32 a = tbRandom::Next() % uint32(kFlameCount);
        const uint32 b = tbRandom::Next() % uint32(kFlameCount);
        if (a != b) std::swap(order[a], order[b]);
    }
}

RedemptionFlame* GigaRirirBoss::GetFlame(int32 k) const {
    return (k >= 0 && k < kFlameCount) ? static_cast<RedemptionFlame*>(m_flames[k].Get()) : nullptr;
}

void GigaRirirBoss::ShakeCamera(f32 magnitude, f32 seconds) {
    if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) camera->AddShake(magnitude, seconds);
}

void GigaRirirBoss::DeathShake(f32 dt) {
    const gkEnv* screen = GetScreen();
    m_jitter.SetMagnitude(DeathShakeMagnitude(screen ? screen->GetSpeedFactor() : 1.0f, m_deathShakeClock));
    m_deathShakeClock += dt;
    m_jitter.SetDuration(1.0f);
    m_jitter.Update(dt);
    if (!m_pAnim) return;
    const tbVector3 o = m_jitter.GetOffset();
    m_pAnim->SetOffset(m_bodyBaseOffset + tbVector3(o.x * 0.25f, o.y * 0.25f, 0.0f));
}

void GigaRirirBoss::DefeatFlicker(f32 dt) {
    m_flickerTimer -= dt;
    if (m_flickerTimer <= 0.0f) {
        m_flickerTimer = 0.5f + 4.5f * tbRandom::UnitF();
        StartHurtFlash(0.1f + 0.3f * tbRandom::UnitF(), -1);
    }
    if (!m_pAnim) return;
    if (GetHurtFlashTime() > 0.0f) {
        m_jitter.SetMagnitude(10.0f);
        m_jitter.SetDuration(1.0f);
        m_jitter.Update(dt);
        const tbVector3 o = m_jitter.GetOffset();
        m_pAnim->SetOffset(m_bodyBaseOffset + tbVector3(o.x * 0.25f, o.y * 0.25f, 0.0f));
    } else {
        m_pAnim->SetOffset(m_bodyBaseOffset);
    }
}

void GigaRirirBoss::StopPlayersSideways() {
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
        if (!player) continue;
        if (tbPhysicsComponentBox2D* body = player->GetBody()) {
            // A hero's character body moves by its own velocity, not its Box2D one.
            tbVector3 v = tbPhysicsUtils::GetBodyVelocity(body);
            v.x = 0.0f;
            tbPhysicsUtils::SetBodyVelocity(body, v);
            body->ClearMovement();
        }
        player->SetHorizontalSpeed(0.0f);
    }
}

void GigaRirirBoss::PullPlayers(f32 dt) {
    m_pullTween.Update(dt);
    const f32 x = m_pullStart.x + ((CameraPosition().x + 6.4f) - m_pullStart.x) * m_pullTween.m_value;
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
        tbActor* actor = player ? player->GetActor() : nullptr;
        if (!actor) continue;
        const tbVector3 p = actor->GetPosition();
        actor->SetPosition(tbVector3(x, p.y, p.z));
        if (tbPhysicsComponentBox2D* body = player->GetBody()) body->SetPosition(tbVector3(x, p.y, p.z));
        actor->FaceLeft();
    }
    StopPlayersSideways();
    // The course stops under the first feet to land; with nobody left on it, at once.
    const bool landed = PlayerUtil::GetPlayerActiveCount() == 0 || PlayerUtil::AnyActiveOnGround();
    if (m_courseStopped || !landed) return;
    m_courseSpeed = m_startSpeed = m_targetSpeed = 0.0f;
    m_courseStopped = 1;
    Scroll(0.0f, 0.0f);
    ShakeCamera(8.0f, 0.2f);
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
        tbActor* actor = player ? player->GetActor() : nullptr;
        if (!actor) continue;
        if (player->IsOnGround()) player->RequestPlayerState(kGigaRirirOutroPlayerLanded);
        actor->FaceTowardX(m_moveTarget.x);
    }
    StopPlayersSideways();
}

// --- The view frame ------------------------------------------------------------------------------

void GigaRirirBoss::RestartBlink() {
    m_blinkInterval = m_blinkTimer = kBlinkStart;
    m_blinkCount = 0;
    m_frameVisible = 1;
}

void GigaRirirBoss::UpdateViewFrame(f32 dt) {
    const bool minimal = (g_saveRecord.uScreenEffectType & 1u) != 0;
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (m_frameVisible && m_frameDrawer && camera && !minimal) {
        const bool dark = m_state.GetState() == kState_Landing && m_state.GetTimeInState() > 1.5f;
        const tbVector3 c = camera->GetPosition();
        m_frameDrawer->SetPosition(tbVector3(0.0f, 0.0f, -10.0f));
        // The frame reaches past the view on every side: while it shows, the view is its colour.
        m_frameDrawer->AddRect(tbShape(tbVector3(c.x, c.y, 0.0f), ViewHalfWidth() + kGigaRirirOutroFrameMargin,
                                       ViewHalfHeight() + kGigaRirirOutroFrameMargin, 0.0f),
                               dark ? kGigaRirirOutroBlack : kGigaRirirOutroWhite, true);
        ++m_frameDrawCount;
    }
    if (m_blinkTimer <= 0.0f) {
        ++m_blinkCount;
        if (m_blinkCount % 2 == 0) m_blinkInterval *= 1.5f;
        m_blinkTimer = m_blinkInterval;
        if (m_blinkCount < kBlinkFlips) m_frameVisible = m_frameVisible ? 0 : 1;
    } else {
        m_blinkTimer -= dt;
    }
}

// --- Dialogue ------------------------------------------------------------------------------------

void GigaRirirBoss::ShowDialogue(const char* key) {
    m_dialogueOpen = DialogueManager::GetInstance().ShowDialogue(key, true, false) ? 1 : 0;
    if (!m_dialogueOpen) tbLog("GigaRirirBoss: no dialogue \"%s\"; the outro goes on without words\n", key);
}

bool GigaRirirBoss::DialogueFinished() const { return !m_dialogueOpen || DialogueManager::GetInstance().IsFinished(); }

// --- The scripted drop ---------------------------------------------------------------------------

void GigaRirirBoss::FollowMoveTween(f32 dt) {
    m_moveTween.Update(dt);
    SetPosition(m_moveStart + (m_moveTarget - m_moveStart) * m_moveTween.m_value);
    if (m_pBody && IsOnGround()) {
        const tbVector3 v = GetVelocity();
        if (v.y <= 0.0f && v.x != 0.0f) SetVelocity(tbVector3());
    }
}

// --- The flames ----------------------------------------------------------------------------------

void GigaRirirBoss::MakeFlames() {
    tbEnv* env = GetEnv();
    gkEnvPlayer* first = PlayerUtil::GetPlayerActiveCount() > 0 ? PlayerUtil::GetPlayerActive(0) : nullptr;
    tbActor* hero = first ? first->GetActor() : nullptr;
    if (!env) return;
    const tbVector3 lead(kGigaRirirOutroFlameLead, kGigaRirirOutroFlameLead, 0.0f);
    const tbVector3 origin = hero ? hero->GetPosition() + lead + first->GetSpriteOffset() : CameraPosition();
    int32 order[kFlameCount];
    ShuffleFlameOrder(order);
    const f32 rowY = m_savedCamera.y - ViewHalfHeight() + kGigaRirirOutroFlameRow;
    for (int32 k = 0; k < kFlameCount; ++k) {
        const f32 angle = f32(order[k]) / f32(kFlameCount) * 2.0f * 3.14159265f;
        const tbVector3 orbit =
            origin + tbVector3(std::cos(angle), std::sin(angle), 0.0f) * RedemptionFlame::kOrbitRadius;
        const tbVector3 end(m_savedCamera.x + kGigaRirirOutroFlameRow + 2.0f * f32(k), rowY, 0.0f);
        RedemptionFlame::Def def;
        def.start = origin;
        def.orbitPoint = orbit;
        def.end = end;
        def.wait = 0.2f * f32(k);
        def.orbitTime = 2.6f + 0.05f * f32(k);
        def.angle = angle;
        auto* flame = new (std::nothrow) RedemptionFlame(env, nullptr, def);
        if (!flame) continue;
        env->AddActor(flame);
        m_flames[k].Set(flame);
    }
}

void GigaRirirBoss::MakeSparkFlame() {
    tbEnv* env = GetEnv();
    if (!env) return;
    gkEnvPlayer* first = PlayerUtil::GetPlayerActiveCount() > 0 ? PlayerUtil::GetPlayerActive(0) : nullptr;
    tbActor* hero = first ? first->GetActor() : nullptr;
    const tbVector3 lead(kGigaRirirOutroFlameLead, kGigaRirirOutroFlameLead, 0.0f);
    const tbVector3 origin = hero ? hero->GetPosition() + lead + first->GetSpriteOffset() : CameraPosition();
    const tbVector3 cam = CameraPosition();
    const tbVector3 end(cam.x + kGigaRirirOutroFlameRow + tbRandom::Range(2.0f, 16.0f),
                        cam.y - ViewHalfHeight() + 5.2f + tbRandom::Range(0.0f, 1.5f), 0.0f);
    RedemptionFlame::Def def;
    def.start = origin;
    def.orbitPoint = origin;
    def.end = end;
    auto* spark = new (std::nothrow) RedemptionFlame(env, nullptr, def);
    if (!spark) return;
    env->AddActor(spark);
    spark->RequestState(RedemptionFlame::kState_Spark);
}

// --- The held figure -----------------------------------------------------------------------------

void GigaRirirBoss::UpdateHeld() {
    if (!m_held) return;
    gkEnvPlayer* first = PlayerUtil::GetPlayerActiveCount() > 0 ? PlayerUtil::GetPlayerActive(0) : nullptr;
    tbActor* hero = first ? first->GetActor() : nullptr;
    if (!hero) return;
    FaceRight();
    SetPosition(hero->GetPosition());
    GetTransform().SetScale(hero->GetTransform().GetScale());
    if (!m_passedOut) return;
    const tbVector3 o = first->GetSpriteOffset();
    m_passedOut->SetOffset(tbVector3(o.x, o.y, -8.0f));
    if (!m_passedOut->IsPlaying("passedOutHeld") && !m_passedOut->IsPlaying("passedOutLifted"))
        m_passedOut->PlaySequence("passedOutLifted", 1, 1.0f, true);
    if (m_passedOut->GetLoopsRemaining() == 0) m_passedOut->PlaySequence("passedOutHeld", -1, 1.0f, true);
}

// --- States --------------------------------------------------------------------------------------

void GigaRirirBoss::EnterOutro(int32 state) {
    gkEnv* screen = GetScreen();
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    const bool challenge = screen && screen->IsModeChallenge();
    switch (state) {
        case kState_Death: EnterOutroDeath(screen); break;
        case kState_Collapse: EnterCollapse(screen, camera, challenge); break;
        case kState_Landing: EnterLanding(screen, challenge); break;
        case kState_Ready:
            if (camera) {
                camera->SetFollowTargets(false);
                m_savedCamera = camera->GetPosition();
            } else {
                m_savedCamera = CameraPosition();
            }
            if (gkWorld::Exists()) gkWorld::GetInstance()->PlayMusic(kGigaRirirOutroMusic);
            break;
        case kState_OutroWords: ShowDialogue("Enc_GigaOutro_01"); break;
        case kState_SecondWords: {
            ShowDialogue("Enc_GigaOutro2_01");
            PlayerUtil::PlayAnimAllActive("stunned", -1, 1.0f, 0);
            GigaRirirOutroPlay(m_sound, kGigaRirirOutroSound_Words, 2);
            break;
        }
        case kState_GiveUp: {
            ShowDialogue("Enc_GigaGiveUp_01");
            PlayerUtil::RequestStateAllActive(kGigaRirirOutroPlayerBlink);
            GigaRirirOutroPlay(m_sound, kGigaRirirOutroSound_GiveUp, 2);
            break;
        }
        case kState_Redemption: EnterRedemption(camera); break;
        case kState_Fall: {
            const tbVector3 p = GetPosition();
            m_moveStart = p;
            m_moveTarget = tbVector3(p.x, CameraPosition().y - ViewHalfHeight() + 4.16f, 0.0f);
            StartUnitTween(m_moveTween, kTweenCurve_InCubic, 0.8f);
            break;
        }
        case kState_Waking:
            ShowDialogue("Enc_GigaOver_01");
            if (gkWorld::Exists()) gkWorld::GetInstance()->PlayMusic(kGigaRirirOutroMusic);
            break;
        case kState_Restart:
            if (screen) screen->RestartLevel(false);
            if (gkWorld::Exists()) gkWorld::GetInstance()->SetMusicAllowed(false);
            break;
        default: break;
    }
}

void GigaRirirBoss::EnterOutroDeath(gkEnv* screen) {
    SpawnEssence();
    PlayBody("death", -1);
    BossAchievements::UnlockIfFirstRecordFlagged(BossAchievements::kAchievement_BossRecordFlag);
    PlayerUtil::SetNoDeathDropAll(true);
    if (gkWorld::Exists()) gkWorld::GetInstance()->SetCountPlayTime(false);
    if (screen) screen->OnLevelExit();
    StartHurtFlash(10000.0f, -1);
    PlaySound(kGigaRirirOutroSound_Defeat);
    m_deathShakeClock = 0.0f;
    m_combat.SetDead(true);
    m_dead = 1;
    m_combat.SetAttackEnabled(false);
    m_combat.SetMasks(0, 0);
    m_moveStart = GetPosition();
    m_moveTarget = m_home + tbVector3(0.0f, -4.0f, 0.0f);
    StartUnitTween(m_moveTween, kTweenCurve_OutQuad, 3.0f);
    if (screen) screen->SetDeathHandlingSuppressed(true);
    m_deathFlash.Trigger(true);
    PlaySound(kGigaRirirOutroSound_Flash);
}

void GigaRirirBoss::EnterCollapse(gkEnv* screen, tbGameCamera* camera, bool challenge) {
    m_deathFlash.Trigger(false);
    if (!challenge) {
        PlaySound(kGigaRirirOutroSound_Collapse);
        PlaySound(kGigaRirirOutroSound_Crumble);
    }
    m_lanes[0].Halt();
    m_lanes[1].Halt();
    FlingRailPieces();
    ShakeCamera(10.0f, 0.85f);
    if (screen) screen->SetSpeedFactor(0.15f);
    if (tbPhysicsComponentBox2D* floor = m_walls[kWall_Floor]) {
        floor->SetPosition(floor->GetPosition() - tbVector3(0.0f, 83.2f, 0.0f));
        floor->SetCollisionFilter(0x10004u, 0);
        floor->Update(0.0f);
    }
    DropPlayersAfterCourse();
    m_startSpeed = -32.0f;
    m_fixedSpeed = 1;
    m_targetSpeed = 0.0f;
    StartUnitTween(m_speedTween, kTweenCurve_OutQuad, 5.0f);
    m_moveStart = GetPosition();
    m_moveTarget = m_home + tbVector3(0.0f, -95.2f, 0.0f);
    StartUnitTween(m_moveTween, kTweenCurve_Linear, 4.0f);
    StretchCourseDown(camera);
    {
        PlayerStageRecord record{};
        g_sessionManager.CopyPlayerRecord(&record, 0);
        if (record.m_unknown1) BossAchievements::Unlock(kGigaRirirOutroAchievementFall);
    }
}

void GigaRirirBoss::FlingRailPieces() {
    if (tbEnv* env = GetEnv()) {
        tbActor* found[kGigaRirirOutroMaxPieces] = {};
        const uint32 n = env->FindActorsByType(kGigaRirirOutroMaxPieces, found, GrindRail::kTypeKey);
        for (uint32 i = 0; i < n; ++i) {
            auto* piece = dynamic_cast<GrindRail*>(found[i]);
            if (!piece) continue;
            const f32 u = tbRandom::UnitF(), v = tbRandom::UnitF();
            piece->SetFlying(tbVector3(-5.0f + 10.0f * u, 5.0f + 10.0f * v, 0.0f), tbVector3(0.0f, -32.0f, 0.0f));
        }
    }
}

void GigaRirirBoss::DropPlayersAfterCourse() {
    gkEnvPlayer* first = PlayerUtil::GetPlayerActiveCount() > 0 ? PlayerUtil::GetPlayerActive(0) : nullptr;
    tbActor* hero = first ? first->GetActor() : nullptr;
    m_pullStart = hero ? hero->GetPosition() : CameraPosition();
    // The camera follows the falling players again, easing down after them.
    if (auto* rider = dynamic_cast<Player*>(hero)) {
        rider->SetCameraPoint(tbVector3(m_pullStart.x, CameraPosition().y, m_pullStart.z), false, true,
                              kGigaRirirOutroCatchUp);
    }
    PlayerUtil::SetInputEnabledAllActive(false);
    StartUnitTween(m_pullTween, kTweenCurve_OutQuad, 4.0f);
    PlayerUtil::RequestStateAllActive(kGigaRirirOutroPlayerFall);
}

void GigaRirirBoss::StretchCourseDown(tbGameCamera* camera) {
    const tbVector3 lo = m_courseBounds.GetMin(), hi = m_courseBounds.GetMax();
    const f32 bottom = lo.y - 94.4f, top = hi.y - 3.2f;
    tbShape bounds(tbVector3(m_courseBounds.GetCenterRef().x, (bottom + top) * 0.5f, m_courseBounds.GetCenterRef().z),
                   m_courseBounds.GetHalfExtentsRef().x, (top - bottom) * 0.5f, m_courseBounds.GetHalfExtentsRef().z);
    m_courseBounds = bounds;
    if (camera) {
        camera->SetBoundsOverride(m_courseBounds);
        camera->SetUseBoundsOverride(true);
        camera->SetIgnoreBounds(false);
        camera->SetFollowTargets(true);
    }
}

void GigaRirirBoss::EnterLanding(gkEnv* screen, bool challenge) {
    ShakeCamera(8.0f, 0.2f);
    PlayBody("deathLand", -1);
    StartHurtFlash(0.0f, -1);
    RestartBlink();
    if (m_sound) m_sound->StopAll(false);
    PlaySound(kGigaRirirOutroSound_Thud);
    if (!m_frameDrawer) {
        m_frameDrawer = new (std::nothrow) tbShapeDraw(&passWorld, 2, 0);
        if (m_frameDrawer) AddComponent(m_frameDrawer, true);
    }
    // A challenge ends here, cleared; the players celebrate from now on.
    if (challenge && screen->GetChallengeManager()) screen->GetChallengeManager()->ShowClear(true);
}

void GigaRirirBoss::EnterRedemption(tbGameCamera* camera) {
    PlayerUtil::RequestStateAllActive(kGigaRirirOutroPlayerLocket);
    if (tbStateComponent* her = GigaRirirOutroHer()) her->SetState(kGigaRirirOutroHerReturn);
    m_moveStart = GetPosition() + tbVector3(0.0f, -2.4f, 0.0f);
    m_moveTarget = GetPosition() + tbVector3(0.0f, -0.8f, 0.0f);
    StartUnitTween(m_moveTween, kTweenCurve_InOutQuad, 1.0f);
    m_endlessShake = camera ? camera->AddShake(3.0f, -1.0f) : nullptr;
    ShakeCamera(10.0f, 0.4f);
    m_sparkTimer = 0.0f;
    PlaySound(kGigaRirirOutroSound_RedeemA);
    PlaySound(kGigaRirirOutroSound_RedeemB);
    PlaySound(kGigaRirirOutroSound_RedeemC);
}

void GigaRirirBoss::UpdateOutro(int32 state, f32 t, f32 dt) {
    gkEnv* screen = GetScreen();
    const bool challenge = screen && screen->IsModeChallenge();
    DialogueManager& dialogue = DialogueManager::GetInstance();
    // Without words of its own a scene waits as if its dialogue had closed on entry.
    const f32 quiet = m_dialogueOpen ? dialogue.GetTimeSinceFinished() : t;
    switch (state) {
        case kState_Death:
            FollowMoveTween(dt);
            DeathShake(dt);
            if (IsDeathFinished(-1)) m_state.SetState(kState_Collapse);
            break;
        case kState_Collapse: UpdateOutroCollapse(screen, t, dt); break;
        case kState_Landing: UpdateOutroLanding(challenge, t, dt); break;
        case kState_Ready: UpdateOutroReady(t, dt); break;
        case kState_OutroWords:
            DefeatFlicker(dt);
            if (dialogue.HasEntry("locketGlow") || DialogueFinished()) {
                if (tbStateComponent* her = GigaRirirOutroHer()) her->SetState(kGigaRirirOutroHerLocket);
                m_state.SetState(kState_LocketWait);
                GigaRirirOutroPlay(m_sound, kGigaRirirOutroSound_Locket, 2);
            }
            break;
        case kState_LocketWait: UpdateLocketWait(t, dt); break;
        case kState_SecondWords:
            DefeatFlicker(dt);
            if (DialogueFinished() && quiet > kGigaRirirOutroSecondWordsQuiet) m_state.SetState(kState_GiveUp);
            break;
        case kState_GiveUp:
            DefeatFlicker(dt);
            if (DialogueFinished() && t > kGigaRirirOutroGiveUpTime) m_state.SetState(kState_Redemption);
            break;
        case kState_Redemption:
            UpdateRedemption(t, dt);
            UpdateViewFrame(dt);
            break;
        case kState_Fall: UpdateOutroFall(t, dt); break;
        case kState_Waking: UpdateWaking(dialogue, quiet); break;
        case kState_Farewell:
            if (m_state.PassedTime(kGigaRirirOutroMusicStopAt) && gkWorld::Exists())
                gkWorld::GetInstance()->StopMusic();
            if (t > kGigaRirirOutroFarewellTime) m_state.SetState(kState_Restart);
            break;
        default: break;
    }
}

void GigaRirirBoss::UpdateOutroCollapse(gkEnv* screen, f32 t, f32 dt) {
    DeathShake(dt);
    DefeatFlicker(dt);
    FollowMoveTween(dt);
    FollowSecondCameraDown();
    PullPlayers(dt);
    if (screen && t > kGigaRirirOutroSlowTime * screen->GetSpeedFactor()) screen->SetSpeedFactor(1.0f);
    if (m_moveTween.IsDone()) m_state.SetState(kState_Landing);
}

void GigaRirirBoss::UpdateOutroLanding(bool challenge, f32 t, f32 dt) {
    PullPlayers(dt);
    DefeatFlicker(dt);
    FollowSecondCameraDown();
    UpdateViewFrame(dt);
    if (challenge) {
        PlayerUtil::CelebrateAll(true);
    } else if (t > kGigaRirirOutroLandingTime && m_courseStopped) {
        m_state.SetState(kState_Ready);
    }
}

void GigaRirirBoss::UpdateOutroReady(f32 t, f32 dt) {
    DeathShake(dt);
    DefeatFlicker(dt);
    if (m_state.PassedTime(kGigaRirirOutroAngryAt)) PlayerUtil::RequestStateAllActive(kGigaRirirOutroPlayerAngry);
    if (t > kGigaRirirOutroAngryAt && s_hesmalinBoss) {
        for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
            if (tbActor* hero = PlayerUtil::GetPlayerActiveEntity(i)) hero->FaceActor(*s_hesmalinBoss);
        }
    }
    if (t > kGigaRirirOutroReadyTime) m_state.SetState(kState_OutroWords);
}

void GigaRirirBoss::UpdateLocketWait(f32 t, f32 dt) {
    DefeatFlicker(dt);
    const tbStateComponent* her = GigaRirirOutroHer();
    // Without her there is no locket to wait for.
    const bool glowed = her ? (her->GetState() == kGigaRirirOutroHerGlow && !her->IsStatePending() &&
                               her->GetTimeInState() > kLocketGlowWait)
                            : t > kLocketGlowWait;
    if (glowed) m_state.SetState(kState_SecondWords);
}

void GigaRirirBoss::UpdateOutroFall(f32 t, f32 dt) {
    if (!m_moveTween.IsDone()) {
        m_moveTween.Update(dt);
        SetPosition(m_moveStart + (m_moveTarget - m_moveStart) * m_moveTween.m_value);
        if (m_moveTween.IsDone()) PlaySound(kGigaRirirOutroSound_Land);
    }
    if (m_moveTween.IsDone() && m_passedOut && !m_passedOut->IsPlaying("passedOut"))
        m_passedOut->PlaySequence("passedOut", -1, 1.0f, true);
    if (t > kGigaRirirOutroFallTime) m_state.SetState(kState_Waking);
}

void GigaRirirBoss::UpdateWaking(const DialogueManager& dialogue, f32 quiet) {
    // The passed-out figure looks up and sits back down as the words say.
    if (m_passedOut) {
        if (dialogue.HasEntry("situp")) {
            m_passedOut->PlaySequence("passedOutLookUp", -1, 1.0f, false);
        } else if (dialogue.HasEntry("sitdown")) {
            m_passedOut->PlaySequence("passedOut", -1, 1.0f, false);
        }
    }
    if (DialogueFinished() && quiet > kGigaRirirOutroWakingQuiet) m_state.SetState(kState_Farewell);
}

void GigaRirirBoss::UpdateRedemption(f32 t, f32 dt) {
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (m_state.PassedTime(2.0f)) {
        PlaySound(kGigaRirirOutroSound_Flames);
        MakeFlames();
    }
    if (t < 15.0f) {
        if (m_endlessShake) m_endlessShake->SetMagnitude(3.0f + 3.0f * t / 15.0f);
        if (m_state.PassedTime(7.5f)) SetPalette(kGigaRirirOutroRedeemedPalette);
        if (t > 7.5f && m_pAnim) m_pAnim->SetEffectValue(0.75f * t);
        for (f32 at : kGigaRirirOutroBlinkTimes) {
            if (!m_state.PassedTime(at)) continue;
            RestartBlink();
            ShakeCamera(10.0f, 0.4f);
        }
        if (m_state.PassedTime(10.0f)) {
            m_figureFlicker = 0.3f;
            if (m_redemption) m_redemption->SetVisible(true);
        }
        if (m_redemption) {
            const f32 k = std::clamp((t - 12.0f) / 1.5f, 0.0f, 1.0f);
            m_redemption->SetOffset(m_bodyBaseOffset + tbVector3(3.2f * (1.0f - k), -3.2f, -8.0f));
            if (m_figureFlicker > 0.0f) {
                m_figureFlicker -= dt;
                if (m_figureFlicker <= 0.0f) {
                    m_figureFlicker = tbRandom::Range(0.05f, 0.1f);
                    m_redemption->SetVisible(!m_redemption->IsVisible());
                }
            }
        }
        if (t > 7.5f && t < 14.6f) {
            m_sparkTimer -= dt;
            if (m_sparkTimer <= 0.0f) {
                MakeSparkFlame();
                m_sparkTimer = tbRandom::Range(0.016f, 0.05f);
            }
        }
    }
    if (m_state.PassedTime(15.0f)) {
        FaceLeft();
        if (m_pAnim) m_pAnim->SetVisible(false);
        if (m_redemption) {
            m_redemption->SetVisible(true);
            m_redemption->SetOffset(m_bodyBaseOffset + tbVector3(0.0f, 0.0f, -8.0f));
        }
        if (m_passedOut) m_passedOut->SetVisible(true);
        m_figureFlicker = 0.4f;
        m_moveTween.Update(dt);
        SetPosition(m_moveStart + (m_moveTarget - m_moveStart) * m_moveTween.m_value);
        if (camera) {
            camera->ClearShakes();
            camera->AddShake(16.0f, 0.8f);
        }
        m_endlessShake = nullptr;
        for (int32 k = 0; k < kFlameCount; ++k) {
            if (RedemptionFlame* flame = GetFlame(k)) flame->RequestState(RedemptionFlame::kState_Burst);
        }
    } else if (t > 15.0f) {
        if (m_state.PassedTime(16.5f)) {
            m_figureFlicker = 0.0f;
            if (m_redemption) {
                m_redemption->SetVisible(true);
                m_redemption->PlaySequence("ririrOutro", 1, 1.0f, true);
            }
        }
        if (m_redemption) {
            if (m_figureFlicker > 0.0f) {
                m_figureFlicker -= dt;
                if (m_figureFlicker <= 0.0f) {
                    m_figureFlicker = 0.016f + 0.024f * tbRandom::UnitF();
                    m_redemption->SetVisible(!m_redemption->IsVisible());
                }
            }
            if (m_redemption->IsPlaying("ririrOutro") && m_redemption->GetLoopsRemaining() == 0)
                m_redemption->SetVisible(false);
        }
        if (t > 15.4f) {
            m_moveTween.Update(dt);
            SetPosition(m_moveStart + (m_moveTarget - m_moveStart) * m_moveTween.m_value);
        }
    }
    if (m_state.PassedTime(17.5f)) m_state.SetState(kState_Fall);
}
