// The whip boss's fight: the arena intro, the run-jump-whip loop, the swing, the power-up and
// the king's campaign's two ball forms.
#include <cmath>

#include "anim/tbAnimComponent.h"
#include "bosses/RadarBoss.h"
#include "bosses/RadarWhip.h"
#include "effects/DebrisEffect.h"
#include "effects/SpakEffect.h"
#include "framework/ControllerLight.h"
#include "framework/DialogueManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkWorld.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "render/tbShapeDraw.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"

namespace {

constexpr f32 kRadarFightGravity = -96.0f;
constexpr int32 kRadarFightMusic = 21;
constexpr int32 kRadarFightSoundWhip = 92, kRadarFightSoundCrack = 312, kRadarFightSoundJump = 245;
constexpr int32 kRadarFightSoundDrop = 109, kRadarFightSoundLand = 246;
constexpr uint32 kRadarFightWallFlags = 0x80001;
// The session flags of enlarged enemies.
constexpr int32 kRadarFightFlagDoubleSize = 191, kRadarFightFlagQuadSize = 192;

constexpr int32 kRadarFightSoundPowered = 410, kRadarFightSoundPowerEnd = 409;
constexpr uint32 kRadarFightFlashColours[] = {0xFF00B800u, 0xFF005800u, 0xFF000000u};
constexpr uint32 kRadarFightReducedFlashing = 0x1;
constexpr int32 kRadarFightLightPriority = 5;
const char* const kRadarFightSwapLayers[] = {"BG", "MG4", "MG3", "MG2", "MG1", "PF_BG", "PF", "PF_BG_hook"};
const char* const kRadarFightWallSwapLayers[] = {"PF_Wall1", "PF_Wall2", "PF_Wall3", "PF_Wall4"};

constexpr uint32 kRadarFightBallCurve = 17;
constexpr f32 kRadarFightBallTime = 6.0f;
constexpr int32 kRadarFightSoundBall = 310, kRadarFightSoundBallOut = 247;
/// Below this many broken walls a ball's rebound shakes rubble from the ceiling.
constexpr int32 kRadarFightRubbleBreaks = 5;

}  // namespace

f32 RadarBoss::FlashStepFor(bool reduced) { return reduced ? 0.2f : 0.1f; }

f32 RadarBoss::BallBounceSpeed(uint32 bounces) { return bounces < 2 ? 32.0f : bounces < 4 ? 24.0f : 22.0f; }

uint32 RadarBoss::GetFlashColor() const { return kRadarFightFlashColours[m_flashColorIndex % 3]; }

void RadarBoss::DrawPowerUpOutline() {
    gkEnv* screen = GetScreen();
    tbGameCamera* camera = screen ? screen->GetGameCamera() : nullptr;
    if (!m_shapeDraw || !m_shapeDraw->IsInitialised() || !camera) return;
    tbShape view;
    camera->GetViewBounds(view);
    const tbVector3 grow(1.0f, 1.0f, 0.0f);
    m_shapeDraw->SetPosition(tbVector3(0.0f, 0.0f, GetPosition().z + 4.0f));
    tbVector3 low = view.GetMin() - grow, high = view.GetMax() + grow;
    low.z = high.z = 0.0f;
    m_shapeDraw->AddRect(tbShapeFromCorners(low, high), GetFlashColor(), false);
}

void RadarBoss::SetPaletteSwapLayers(bool on) {
    gkEnv* screen = GetScreen();
    tbLayerManager* layers = screen ? screen->GetLayerManager(0) : nullptr;
    if (!layers) return;
    auto swap = [&](const char* name) {
        const int32 index = layers->GetLayerIndex(name);
        if (index >= 0) layers->SetLayerPaletteSwap(index, on ? 1u : 0u);
    };
    for (const char* name : kRadarFightSwapLayers) swap(name);
    if (m_zovaVariant) {
        for (const char* name : kRadarFightWallSwapLayers) swap(name);
    }
}

void RadarBoss::UpdatePowerUp() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    if (Playing("powerUpIntroCharge")) {
        if (AnimEnded()) {
            tbVector3 offset = m_pAnim->GetOffset();
            offset.x = 0.0f;
            m_pAnim->SetOffset(offset);
            Play("powerUpTransition", 1);
        } else if (t >= 11.0f / 60.0f && m_pAnim) {
            // He shivers.
            tbVector3 offset = m_pAnim->GetOffset();
            offset.x = offset.x > 0.0f ? -0.25f : 0.25f;
            m_pAnim->SetOffset(offset);
        }
        return;
    }
    if (Playing("powerUpTransition")) {
        if (AnimEnded()) {
            Play("powerUpIdle", 12);
            Shake(7.0f, 0.8f);
            m_boltTimer = 0.0001f;
            PlaySound(kRadarFightSoundPowered);
            m_bgFlash.SetEnabled(true);
            SetPaletteSwapLayers(true);
        }
        return;
    }
    for (int32 j = 0; j < 6; ++j) {
        if (m_state.PassedTime(0.8f + f32(j) / 6.0f)) SpawnGroundBolts(true);
    }
    if (t <= 0.8f) {
        m_flashColorTime = 0.001f;
        m_flashColorIndex = 2;
    } else {
        m_flashColorTime -= dt;
        if (m_flashColorTime <= 0.0f) {
            m_flashColorIndex = uint8((m_flashColorIndex + 1) % 3);
            m_flashColorTime = FlashStepFor((g_saveRecord.uScreenEffectType & kRadarFightReducedFlashing) != 0);
            ControllerLight::SetColorAll(kRadarFightFlashColours[m_flashColorIndex], kRadarFightLightPriority);
        }
    }
    if (Playing("powerUpIdle")) DrawPowerUpOutline();
    if (AnimEnded()) {
        PlaySound(kRadarFightSoundPowerEnd);
        FaceTarget(0.0f);
        m_state.SetState(kState_Run);
    }
}

f32 RadarBoss::RandomStep() { return f32(tbRandom::Next() % 4) * 20.0f / 60.0f; }

f32 RadarBoss::RiseHoldFor(int32 reason, bool king) {
    if (reason == kJump_Swing) return 2.0f / 15.0f;
    return king ? 0.05f : 1.0f / 30.0f;
}

bool RadarBoss::TakesDropAttack(f32 vy, f32 dx) { return vy <= -2.0f && dx <= 16.0f; }

bool RadarBoss::DialogueDone() const { return DialogueManager::GetInstance().IsFinished(); }

void RadarBoss::ShowDialogue(const char* key) { DialogueManager::GetInstance().ShowDialogue(key, true, false); }

f32 RadarBoss::BodyVX() const { return GetVelocity().x; }

f32 RadarBoss::BodyVY() const { return GetVelocity().y; }

bool RadarBoss::OnGround() const { return m_pBody && m_pBody->IsOnGround(); }

void RadarBoss::MoveX(f32 speed) {
    if (m_pBody) m_pBody->AddMovementX(speed);
}

void RadarBoss::PlaceAt(const tbVector3& at) {
    SetPosition(at);
    if (m_pBody) m_pBody->SetPosition(at);
}

void RadarBoss::PlaceAtHome(bool keepX) {
    PlaceAt(tbVector3(keepX ? GetPosition().x : m_homePosition.x, m_homePosition.y, m_homePosition.z));
}

void RadarBoss::EnterFightState(int32 state) {
    gkEnv* screen = GetScreen();
    switch (state) {
        case kState_Wait: {
            SetGravity(0.0f);
            const tbVector3 above = m_homePosition + tbVector3(0.0f, 7.0f, 0.0f);
            PlaceAt(above);
            if (m_quickIntro) {
                Play("idle", -1);
                FaceTarget(0.0f);
            }
            break;
        }
        case kState_ArenaLock: EnterArenaLock(); break;
        case kState_Ready:
            if (m_zovaVariant) FaceTarget(0.0f);
            Play("whipIdle", -1);
            SetGravity(kRadarFightGravity);
            if (gkWorld::Exists()) gkWorld::GetInstance()->PlayMusic(kRadarFightMusic);
            break;
        case kState_FightStart: EnterFightStart(screen); break;
        case kState_WhipIdle:
            Play("whipIdle", -1);
            SetGravity(kRadarFightGravity);
            SetAttack(kBodyAttack);
            PlaceAtHome(true);
            m_actionTime = RandomStep() + 0.6f;
            break;
        case kState_Run:
            Play("whipRun", -1);
            SetAttack(kBodyAttack);
            m_actionTime = RandomStep() + 0.8f;
            if (m_fleeing == 1) {
                FaceTarget(0.0f);
                FlipFacing();
            }
            break;
        case kState_WhipAttack:
            Play("whipAttack", 1);
            PlaySound(kRadarFightSoundWhip);
            m_retreatCount = 0;
            break;
        case kState_Jump: EnterJump(); break;
        case kState_Fall: Play("jumpFall", 1); break;
        case kState_WhipThrow:
            Play("whipAir", 1);
            m_swingAnchor = ChooseSwingPoint();
            if (m_pBody) m_pBody->SetCollisionFilter(0, 0);
            PlaySound(kRadarFightSoundWhip);
            FaceTowardX(m_swingAnchor.x);
            m_retreatCount = 0;
            break;
        case kState_Swing: EnterSwing(); break;
        case kState_LetGo: {
            const tbVector3 at = GetPosition() + AnimNode("snapTo");
            PlaceAt(at);
            Play("jumpRise", 1);
            m_riseHoldTime = 0.0f;
            SetVelocityY(34.0f);
            SetVelocityX(0.0f);
            break;
        }
        case kState_DropAttack:
            Play("dropAttack", -1);
            PlaySound(kRadarFightSoundDrop);
            break;
        case kState_PowerUp:
            Play("powerUpIntroCharge", 6);
            m_flashColorTime = 0.0f;
            m_flashColorIndex = 0;
            m_retreatCount = 0;
            break;
        default: EnterBallState(state); break;
    }
}

void RadarBoss::EnterArenaLock() {
    m_dialogueStarted = false;
    if (!m_quickIntro) {
        FaceAwayFromScreenCenter();
        if (m_zovaVariant) {
            Play("whipAttack", 2);
        } else {
            Play("powerUpIntroCharge", -1);
        }
    }
    PlayerUtil::SetInputEnabledAllActive(false);
    if (gkWorld::Exists()) gkWorld::GetInstance()->StopMusic();
    PlaceAtHome(false);
    SetCullMode(kCull_Never);
    SetGravity(kRadarFightGravity);
}

// The fight starts: the camera and walls lock the room, the room floor reaching deep below.
void RadarBoss::EnterFightStart(gkEnv* screen) {
    g_sessionManager.SetBossFightFlags(false, false);
    PlayerUtil::SetInputEnabledAllActive(true);
    SetHealthMeterRate(1.0f);
    if (screen) screen->SetBossReward(GetMoneyValue(), true);
    g_saveSlot.uDialogueFlags |= 0x4000u;
    FaceTarget(0.0f);
    PlaceAtHome(false);
    SetGravity(kRadarFightGravity);
    m_state.SetState(kState_Run);
    if (tbGameCamera* camera = screen ? screen->GetGameCamera() : nullptr) {
        tbShape room;
        camera->GetBoundsAtPoint(room, GetPosition(), true);
        camera->SetBoundsOverride(room);
        camera->SetUseBoundsOverride(true);
        m_roomCenter = room.GetCenterRef();
    }
    if (screen) {
        screen->AddScreenWallsAt(gkEnv::kWall_Left, 0.0f, 500.0f, 0.0f, kRadarFightWallFlags);
        screen->AddScreenWallsAt(gkEnv::kWall_Right, 0.0f, 500.0f, 0.0f, kRadarFightWallFlags);
        gkEnvRooms::WallsDef walls;
        walls.sides = gkEnv::kWall_Bottom;
        walls.extraHeight = m_zovaVariant ? 3.2f : 1.6f;
        walls.bottomExtension = 500.0f;
        screen->AddScreenWalls(walls);
    }
    m_fleeing = 0;
    m_jumpReason = kJump_Back;
}

// A jump to a swing point leaps high; any other jump, low, turns to the target unless it dodges a
// shot.
void RadarBoss::EnterJump() {
    Play("jumpRise", 1);
    PlaySound(kRadarFightSoundJump);
    SetVelocityX(0.0f);
    m_riseHoldTime = RiseHoldFor(m_jumpReason, m_zovaVariant);
    if (m_jumpReason == kJump_Swing) {
        SetVelocityY(38.0f);
    } else {
        if (m_jumpReason != kJump_Projectile) FaceTarget(0.0f);
        SetVelocityY(22.0f);
    }
}

void RadarBoss::EnterBallState(int32 state) {
    switch (state) {
        case kState_AirBall: {
            Play("ballMode", -1, -2.0f);
            if (m_pAnim) m_pAnim->SetFrame(2);
            SetGravity(0.0f);
            m_bounceCount = 0;
            const tbVector3 at = GetPosition() + MakeFacingVector(1.8f, 1.2f);
            PlaceAt(at);
            m_ballTween.m_begin = 0.0f;
            m_ballTween.m_change = 1.0f;
            m_ballTween.Start(kRadarFightBallCurve, 5.0f);
            m_moveVector = tbVector3(ApplyFacing(25.0f), 25.0f, 0.0f);
            m_ballHit = false;
            SetVelocity(m_moveVector);
            break;
        }
        case kState_BounceBall: {
            f32 d = ApplyFacing(1.0f);
            const bool enlarged = g_sessionManager.IsFlagSet(kRadarFightFlagDoubleSize) ||
                                  g_sessionManager.IsFlagSet(kRadarFightFlagQuadSize);
            if (enlarged && !IsFacingScreenCenter() && std::fabs(GetPosition().x - m_roomCenter.x) > 17.6f) {
                FaceScreenCenter();
                d = -d;
            }
            if (tbEnv* env = GetEnv()) {
                const tbVector3 offset = m_pAnim ? m_pAnim->GetOffset() : tbVector3();
                const f32 mirror = IsFacingRight() ? 1.0f : -1.0f;
                if (auto* spark = new (std::nothrow) SpakEffect(env, GetPosition() + offset, mirror, 1, 0.0f)) {
                    env->AddActor(spark);
                }
            }
            Play("ballMode", -1);
            SetGravity(-48.0f);
            SetVelocity(tbVector3(13.0f * d, 37.0f, 0.0f));
            const tbVector3 at = GetPosition() + tbVector3(0.4f * d, 0.4f, 0.0f);
            PlaceAt(at);
            m_bounceCount = 0;
            m_ballHit = false;
            PlaySound(kRadarFightSoundBall);
            break;
        }
        case kState_BallOutro:
            FaceTarget(1.6f);
            Play("ballOutro", 1);
            SetGravity(kRadarFightGravity);
            SetVelocityY(0.0f);
            m_ballTween.m_begin = 0.0f;
            m_ballTween.m_change = 1.0f;
            m_ballTween.Start(kRadarFightBallCurve, 1.0f / 12.0f);
            break;
        case kState_AirBallOutro:
            Play("ballOutroAir", 1);
            SetGravity(-9.6f);
            SetVelocity(tbVector3(0.0f, 6.0f, 0.0f));
            m_bounceCount = 0;
            FaceScreenCenter();
            PlaySound(kRadarFightSoundBallOut);
            break;
        default: break;
    }
}

void RadarBoss::BallRebound() {
    Shake(6.0f, 1.0f / 6.0f);
    if (m_wallBreaks < kRadarFightRubbleBreaks) DebrisEffect::SpawnWallRain(GetEnv(), true);
}

bool RadarBoss::UpdateBallState(int32 state) {
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    switch (state) {
        case kState_AirBall: {
            // It ricochets between the view's top, the floor and the walls.
            gkEnv* screen = GetScreen();
            tbGameCamera* camera = screen ? screen->GetGameCamera() : nullptr;
            const tbVector3 p = GetPosition();
            bool rebound = false;
            if (m_moveVector.y >= 0.0f) {
                if (camera && camera->IsAboveView(p.y + 5.12f, 0.0f, 1.0f, false)) {
                    m_moveVector.y = -m_moveVector.y;
                    rebound = true;
                }
            } else if (m_pBody && m_pBody->IsBlockedVertically(m_moveVector.y)) {
                m_moveVector.y = -m_moveVector.y;
                rebound = true;
            }
            if (m_pBody && m_pBody->IsBlockedHorizontally(m_moveVector.x)) {
                m_moveVector.x = -m_moveVector.x;
                rebound = true;
            }
            if (rebound) BallRebound();
            m_ballTween.Update(dt);
            SetVelocity(m_moveVector);
            if (t > kRadarFightBallTime && p.y - (m_roomCenter.y + 3.2f) <= 1.6f) m_state.SetState(kState_AirBallOutro);
            return true;
        }
        case kState_BounceBall: {
            f32 vx = BodyVX();
            if (m_pBody && m_pBody->IsBlockedHorizontally(vx)) {
                if (m_ballHit) {
                    m_ballHit = false;
                    BallRebound();
                }
                vx = -vx;
                SetVelocityX(vx);
            }
            if (OnGround()) {
                m_ballHit = false;
                if (BodyVY() <= 0.0f) {
                    if (t > kRadarFightBallTime) m_state.SetState(kState_BallOutro);
                    SetVelocityY(BallBounceSpeed(m_bounceCount));
                    ++m_bounceCount;
                }
            }
            return true;
        }
        case kState_BallOutro: {
            m_ballTween.Update(dt);
            const f32 s = BodyVX() >= 0.0f ? 1.0f : -1.0f;
            SetVelocityX((1.0f - m_ballTween.m_value) * 12.0f * s);
            if (AnimEnded()) {
                SetVelocityX(0.0f);
                m_state.SetState(kState_Run);
            }
            return true;
        }
        case kState_AirBallOutro:
            if (BodyVY() > 2.0f && m_bounceCount == 0) {
                m_bounceCount = 1;
                DebrisBurst();
            }
            if (BodyVY() <= 0.0f) {
                SetGravity(kRadarFightGravity);
                m_state.SetState(kState_DropAttack);
            }
            return true;
        default: return false;
    }
}

void RadarBoss::JumpMove(f32 speed) {
    if (m_jumpReason == kJump_Back) {
        MoveX(ApplyFacing(-speed));
    } else if (m_jumpReason != kJump_Swing) {
        MoveX(ApplyFacing(speed));
    }
}

bool RadarBoss::UpdateFightState(int32 state) {
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    switch (state) {
        case kState_Wait: {
            gkEnv* screen = GetScreen();
            tbGameCamera* camera = screen ? screen->GetGameCamera() : nullptr;
            if (!camera || camera->IsPointOnScreen(m_homePosition.x, m_homePosition.y, m_homePosition.z, 0.0f, true)) {
                m_state.SetState(kState_ArenaLock);
            }
            return true;
        }
        case kState_ArenaLock: UpdateArenaLock(t); return true;
        case kState_Ready:
            RevealHealthMeter(0.5f, 0.4f);
            if (t > 2.4f) m_state.SetState(kState_FightStart);
            return true;
        case kState_FightStart: return true;
        case kState_WhipIdle: UpdateWhipIdle(dt, t); return true;
        case kState_Run: UpdateRun(dt, t); return true;
        case kState_WhipAttack: UpdateWhipAttack(dt); return true;
        case kState_Jump: UpdateJump(t); return true;
        case kState_Fall: UpdateFall(); return true;
        case kState_WhipThrow:
            if (AnimEnded()) m_state.SetState(kState_Swing);
            return true;
        case kState_Swing: UpdateSwing(); return true;
        case kState_LetGo: UpdateLetGo(); return true;
        case kState_DropAttack: UpdateDropAttack(); return true;
        case kState_PowerUp: UpdatePowerUp(); return true;
        default: return UpdateBallState(state);
    }
}

void RadarBoss::UpdateArenaLock(f32 t) {
    f32 wait = 1.0f;
    if (m_zovaVariant) {
        wait = 2.7f;
        if (Playing("whipAttack") && AnimEnded()) {
            if (IsFacingRight()) {
                Play("whipAttack", 1, 1.0f, true);
                FaceTarget(0.0f);
            } else {
                Play("idle", -1);
            }
        }
    }
    if (t < 0.7f) {
        if (gkEnv* screen = GetScreen()) PlayerUtil::WalkAllActiveToViewEdge(screen, true, 7.2f);
    } else {
        PlayerUtil::ReleaseAllButtonsAllActive();
    }
    if (t > wait && !m_dialogueStarted) {
        m_dialogueStarted = true;
        if (m_quickIntro) {
            PlayerUtil::ReleaseAllButtonsAllActive();
            m_state.SetState(kState_Ready);
            return;
        }
        ShowDialogue("Radar_BossIntro_01");
    }
    if (m_dialogueStarted && !DialogueDone() && Playing("powerUpIntroCharge")) {
        FaceTarget(0.0f);
        Play("idle", -1);
    }
    if (m_dialogueStarted && DialogueDone()) {
        PlayerUtil::ReleaseAllButtonsAllActive();
        m_state.SetState(kState_Ready);
    }
}

void RadarBoss::UpdateWhipIdle(f32 dt, f32 t) {
    m_actionTime -= dt;
    const f32 dx = std::fabs(GetVectorFromTarget().x);
    if (t >= 32.0f / 60.0f && dx <= 12.8f) {
        m_fleeing ^= 1;
        FaceTarget(0.0f);
        m_state.SetState(kState_WhipAttack);
    } else if (m_actionTime <= 0.0f) {
        if (m_state.GetPreviousState() == kState_Fall && m_jumpReason == kJump_Back) ++m_retreatCount;
        m_fleeing ^= 1;
        m_state.SetState(kState_Run);
    }
    CheckPhase();
}

void RadarBoss::UpdateRun(f32 dt, f32 t) {
    if (m_pBody && m_pBody->IsTouchingWall(!IsFacingRight())) FlipFacing();
    JumpOverProjectiles();
    m_actionTime -= dt;
    if (m_fleeing == 1) CheckSwingPoint();
    // A room without swing markers gives the fleeing run nothing to reach: he jumps
    // from it as from a chase, so that the fight goes on.
    const tbVector3 anchor = ChooseSwingPoint();
    const bool noAnchor = anchor.x == 0.0f && anchor.y == 0.0f && anchor.z == 0.0f;
    if ((m_fleeing == 0 || noAnchor) && !m_state.IsStatePending()) {
        const f32 dx = std::fabs(GetVectorFromTarget().x);
        const bool jump = t < 0.8f ? m_actionTime <= 0.0f : (dx <= 9.6f || m_actionTime <= 0.0f);
        if (jump) {
            if (dx > 9.2f && !(m_zovaVariant && m_retreatCount == 0)) {
                m_jumpReason = kJump_Forward;
                m_retreatCount = 0;
            } else {
                m_jumpReason = kJump_Back;
            }
            m_state.SetState(kState_Jump);
        }
    }
    MoveX(ApplyFacing(7.0f));
    CheckPhase();
}

void RadarBoss::UpdateWhipAttack(f32 dt) {
    const int32 next = m_pAnim ? m_pAnim->PeekFrameAfter(dt) : -1;
    const bool active = m_pAnim && next >= 0 && m_pAnim->HasNode("active", next);
    const AttackDef& want = active ? kWhipAttack : kBodyAttack;
    if (m_combat.GetAttackData().GetDef().m_damageTimeout != want.m_damageTimeout) SetAttack(want);
    if (m_state.PassedTime(1.0f / 12.0f)) PlaySound(kRadarFightSoundCrack);
    if (AnimEnded()) m_state.SetState(kState_Run);
    CheckPhase();
}

void RadarBoss::UpdateJump(f32 t) {
    const f32 speed = 7.0f * (m_zovaVariant ? 1.2f : 1.0f);
    JumpMove(speed);
    const f32 vy = BodyVY();
    if (t <= m_riseHoldTime) {
        SetVelocityY(36.0f);
    } else if (vy <= 4.0f && m_jumpReason == kJump_Swing) {
        m_state.SetState(kState_WhipThrow);
    } else if (vy <= -8.0f) {
        m_state.SetState(kState_Fall);
    }
    if (vy <= 0.0f && OnGround() && t > m_riseHoldTime) m_state.SetState(kState_Run);
}

void RadarBoss::UpdateFall() {
    JumpMove(7.0f);
    if (OnGround()) {
        FaceTarget(0.0f);
        m_fleeing ^= 1;
        if (std::fabs(GetVectorFromTarget().x) <= 17.6f) {
            m_state.SetState(kState_WhipAttack);
        } else if (m_jumpReason == kJump_Back) {
            m_state.SetState(kState_WhipIdle);
        } else {
            m_state.SetState(kState_Run);
        }
    }
}

void RadarBoss::UpdateLetGo() {
    const f32 vy = BodyVY();
    if (m_swingsInRow >= 3) {
        if (vy <= -7.0f) {
            m_swingsInRow = 0;
            m_state.SetState(kState_WhipThrow);
        }
    } else if (TakesDropAttack(vy, GetVectorFromTarget().x)) {
        if (g_sessionManager.IsFlagSet(kRadarFightFlagDoubleSize) ||
            g_sessionManager.IsFlagSet(kRadarFightFlagQuadSize)) {
            tbVector3 at = GetPosition();
            if (at.x > m_roomCenter.x + 20.8f) at.x = m_roomCenter.x + 20.8f;
            if (at.x < m_roomCenter.x - 20.8f) at.x = m_roomCenter.x - 20.8f;
            PlaceAt(at);
        }
        m_state.SetState(kState_DropAttack);
    } else if (vy <= -12.0f) {
        m_state.SetState(kState_Fall);
    }
}

void RadarBoss::UpdateDropAttack() {
    SetVelocityY(-42.0f);
    if (Playing("dropLand")) {
        CheckPhase();
        if (AnimEnded() && !m_state.IsStatePending()) {
            m_fleeing ^= 1;
            FaceTarget(0.0f);
            m_state.SetState(kState_Run);
        }
    } else if (Playing("ballIntroGround")) {
        if (AnimEnded()) {
            m_fleeing ^= 1;
            m_state.SetState(kState_BounceBall);
        }
    } else if (OnGround()) {
        const bool ball = m_zovaVariant && m_state.GetPreviousState() != kState_AirBallOutro && m_swingCount % 3 == 1;
        Play(ball ? "ballIntroGround" : "dropLand", 1);
        Shake(7.0f, 0.8f);
        PlaySound(kRadarFightSoundLand);
        QuakePlayers();
        SpawnGroundBolts(false);
        BreakNextWall();
    }
}
