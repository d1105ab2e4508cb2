// What frames the rirozudo boss's fight: the intros, the hiding layer's slide and the fight
// start, the boss-rush seat and the scripted encounter driven by the stage's scene.
#include <cmath>

#include "anim/tbAnimComponent.h"
#include "bosses/BossRetry.h"
#include "bosses/RirozudoRuzezeAnchor.h"
#include "bosses/RirozudoRuzezeBoss.h"
#include "bosses/RirozudoRuzezeFloatProjectile.h"
#include "core/tbLogOnce.h"
#include "effects/SpakEffect.h"
#include "enemies/AnglerFish.h"
#include "enemies/Projectile.h"
#include "framework/DialogueManager.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "npc/NPCComponent.h"
#include "objects/LayerMoveComponent.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "player/OxygenBubbleComponent.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"

namespace {

bool s_rzkNoHiddenLayer = false;

constexpr f32 kRzkIntroSettle = 0.7f, kRzkIntroReach = 3.2f, kRzkTalkDelay = 0.8f;
constexpr f32 kRzkRevealMeter = 0.5f, kRzkRevealTime = 2.4f;
constexpr f32 kRzkDoorShake = 5.0f, kRzkDoorShakeTime = 0.25f;
constexpr f32 kRzkHangAt = 0.06f, kRzkHangFrameBefore = 0.4f, kRzkHangDrop = 1.0f;
constexpr f32 kRzkGrabTalk = 2.75f, kRzkThrowEnd = 1.6f;
constexpr f32 kRzkFlungX = -16.2f, kRzkFlungY = 35.0f;
constexpr f32 kRzkSeatDepth = 1.8f;
constexpr f32 kRzkScriptRise = 28.8f;
constexpr f32 kRzkHopTime = 0.4f, kRzkHopUp = 6.4f, kRzkHopX = -16.0f, kRzkHopY = 17.6f, kRzkHopFall = -36.0f;
constexpr int32 kRzkFishSafeState = 36, kRzkFishForcedState = 35;
constexpr int32 kRzkPlayerGrabbed = 150, kRzkPlayerFree = 4, kRzkPlayerHeld = 9, kRzkPlayerThrown = 151;
constexpr uint32 kRzkKingIntroFlag = 0x40000;
constexpr f32 kRzkPropGravityScale = 2.5f;
/// How near a hero must come to talk with him at the table.
constexpr f32 kRzkGuestTalkDistance = 2.5f;
constexpr int32 kRzkPropCullMode = 2;
constexpr int32 kRzkAnchorPropPalette = 129;
enum RirozudoRuzezeBossSceneSound : int32 {
    kRzkSceneSound_LargeLand = 193,
    kRzkSceneSound_DoorSlide = 195,
    kRzkSceneSound_ExplodeMedium = 200,
    kRzkSceneSound_Dash = 243,
    kRzkSceneSound_Jump = 245,
    kRzkSceneSound_Catch = 370
};
constexpr int32 kRzkMusic = 57;

}  // namespace

void RirozudoRuzezeBoss::SetHiddenLayerOffset() {
    tbEnv* env = GetEnv();
    tbLayerManager* layers = env ? env->GetLayerManager(0) : nullptr;
    const int32 index = layers ? layers->GetLayerIndex("PF_HIDDEN") : -1;
    if (index < 0) {
        tbLogOnce(s_rzkNoHiddenLayer, "RirozudoRuzezeBoss: the level has no layer \"PF_HIDDEN\"; nothing slides\n");
        return;
    }
    layers->SetLayerOffset(index, m_slide.x, m_slide.y, m_slide.z);
}

void RirozudoRuzezeBoss::UpdateSlideLayer() {
    if (m_slideDone) return;
    SetHiddenLayerOffset();
    m_slide.y -= kSlideSpeed * m_state.GetDeltaTime();
    if (m_slide.y <= kSlideStop) {
        m_slide.y = kSlideStop;
        m_slideDone = true;
        if (m_sound) m_sound->Stop(kRzkSceneSound_DoorSlide, true);
        PlaySound(kRzkSceneSound_ExplodeMedium);
        if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) {
            camera->AddShake(kRzkDoorShake, kRzkDoorShakeTime);
        }
        SetHiddenLayerOffset();
    }
}

void RirozudoRuzezeBoss::EnterFightStart() {
    g_sessionManager.SetBossFightFlags(true, true);
    BossRetry::MarkFightStarted(GetSpawnPoint());
    PlayerUtil::SetScriptLockAllActive(true);
    if (GetCampaign() == kCampaign_King) {
        m_jumpMode = kJumpMode_Far;
        m_state.SetState(kRzk_Jump);
    } else {
        m_state.SetState(kRzk_AnchorForward);
    }
    SetHealthMeterRate(1.0f);
    gkEnv* screen = GetScreen();
    if (screen) screen->SetBossReward(GetMoneyValue(), false);
    m_combat.SetMasks(2, 1);
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    tbShape room;
    if (camera) {
        camera->GetBoundsAtPoint(room, GetPosition(), true);
    } else {
        room.GetCenterRef() = GetPosition();
    }
    if (!SuppressesDrops()) {
        if (camera) camera->SetBoundsOverride(room);
        if (screen) screen->AddScreenWallsAt(4, 1.0f, 0.0f, 0.0f, 0);
    } else if (m_waterMode == 0 && m_bubbles) {
        m_bubbles->SetEnabled(true);
    }
    m_arenaCentre = room.GetCenterRef();
    if (GetCampaign() == kCampaign_King) g_saveSlot.uProgressFlags |= kRzkKingIntroFlag;
    if (m_pAnim) m_pAnim->LockFrames();
    m_chestCooldown = 0.0f;
    m_slide.y = kSlideStop;
    m_volleyPhase = int32(tbRandom::Next() % 3);
    if (!SuppressesDrops()) SetHiddenLayerOffset();
}

void RirozudoRuzezeBoss::ThrowProp(const char* bundle, const char* sequence, const tbVector3& velocity, int32 palette) {
    tbEnv* env = GetEnv();
    if (!env) return;
    ProjectileParams params;
    params.anbPath = bundle;
    params.animName = sequence;
    params.size = tbVector3(0.4f, 0.4f, 0.0f);
    params.attack = m_combat.GetAttackData().GetDef();
    if (palette >= 0 && PaletteManager::Exists()) {
        params.paletteObject = PaletteManager::GetInstance()->GetPalette(palette, true);
    }
    auto* prop =
        new Projectile(env, GetPosition() + NodeOffset("held_point"), MakeFacingVector(velocity.x, velocity.y), params);
    if (tbPhysicsComponentBox2D* body = prop->GetPhysics()) {
        body->EnableGravity(true);
        body->SetGravityScale(kRzkPropGravityScale);
    }
    prop->SetCullMode(kRzkPropCullMode);
    env->AddActor(prop);
}

bool RirozudoRuzezeBoss::EnterScene(int32 state) {
    const bool king = GetCampaign() == kCampaign_King;
    switch (state) {
        case kRzk_IntroWait:
        case kRzk_IntroHang:
        case kRzk_IntroGrab:
        case kRzk_IntroThrow:
        case kRzk_IntroTalk:
        case kRzk_IntroReveal: EnterIntroScene(state, king); return true;
        case kRzk_FightStart: EnterFightStart(); return true;
        case kRzk_Flung:
            FaceLeft();
            Play("flung");
            PlaySound(kRzkSceneSound_Jump);
            SetVelocity(tbVector3(kRzkFlungX, kRzkFlungY, 0.0f));
            SetGravity(kGravity);
            return true;
        case kRzk_FlungFall: SetGravity(kGravity); return true;
        case kRzk_Seated: {
            Play("idleStanding");
            if (m_pAnim) m_pAnim->SetOffset(tbVector3(m_pAnim->GetOffset().x, m_pAnim->GetOffset().y, kRzkSeatDepth));
            SetVelocityX(0.0f);
            AddGuestTalk(m_pAnim, "RoundTableNPC_RZK", kRzkGuestTalkDistance);
            return true;
        }
        case kRzk_ScriptHidden:
        case kRzk_ScriptDrop:
        case kRzk_ScriptIdle:
        case kRzk_ScriptVolley:
        case kRzk_ScriptDodge:
        case kRzk_ScriptBackOff:
        case kRzk_ScriptThrow:
        case kRzk_ScriptHop: EnterScriptedScene(state); return true;
        default: return false;
    }
}

// The intro: he waits, or hangs in the king's campaign, grabs the hero, throws them, talks and
// shows himself.
void RirozudoRuzezeBoss::EnterIntroScene(int32 state, bool king) {
    switch (state) {
        case kRzk_IntroWait:
            m_dialogueShown = false;
            if (!king || m_introSkip) {
                FaceTarget(0.0f);
                Play("idle");
                PlayerUtil::ResetAllActive();
                if (gkWorld::Exists()) gkWorld::GetInstance()->StopMusic();
            } else {
                Play("shootDownHold");
            }
            return;
        case kRzk_IntroHang:
            Play("shootDownHold");
            if (gkWorld::Exists()) gkWorld::GetInstance()->StopMusic();
            m_dialogueShown = false;
            m_hangHeld = false;
            if (m_pAnim) m_pAnim->SetOffset(tbVector3(m_pAnim->GetOffset().x, m_pAnim->GetOffset().y, -5.0f));
            return;
        case kRzk_IntroGrab: {
            PlaySound(kRzkSceneSound_Catch);
            SetDivingAnims(true);
            Play("grab", 1);
            if (m_pAnim) m_pAnim->SetOffset(tbVector3(m_pAnim->GetOffset().x, m_pAnim->GetOffset().y, 2.0f));
            if (m_bubbles) m_bubbles->SetOffset(tbVector3(2.0f, 2.0f, 0.0f));
            PlayerUtil::SetScriptLockAllActive(false);
            gkEnvPlayer* player = GetScreen() ? GetScreen()->GetPlayer(0) : nullptr;
            if (tbActor* hero = player ? player->GetActor() : nullptr) {
                TurnToward(hero->GetPosition().x);
                player->RequestPlayerState(kRzkPlayerGrabbed);
                // One still update takes the grabbed pose at once, before the hero is placed in
                // the hand.
                hero->Update(0.0f);
                hero->SetPosition(GetPosition() + MakeFacingVector(3.8f, 0.3f));
            }
            return;
        }
        case kRzk_IntroThrow: {
            PlaySound(kRzkSceneSound_Catch);
            Play("grabThrow", 1, true);
            FaceLeft();
            m_shotCounter = 0;
            gkEnvPlayer* player = GetScreen() ? GetScreen()->GetPlayer(0) : nullptr;
            if (player) {
                player->RequestPlayerState(kRzkPlayerHeld);
                // Held in his hand, the hero is drawn just in front of him.
                tbVector3 offset = player->GetSpriteOffset();
                offset.z = (m_pAnim ? m_pAnim->GetOffset().z : 0.0f) - 1.0f;
                player->SetSpriteOffset(offset);
            }
            return;
        }
        case kRzk_IntroTalk: return;
        case kRzk_IntroReveal:
            FaceTarget(0.0f);
            Play("idle");
            if (gkWorld::Exists()) gkWorld::GetInstance()->PlayMusic(kRzkMusic);
            m_slideDone = SuppressesDrops() || king;
            if (!m_slideDone) PlaySound(kRzkSceneSound_DoorSlide);
            if (king && IsAltCampaign()) LowerWater();
            return;
        default: break;
    }
}

// The scripted scenes: hidden, he drops in to idle, fire a volley, dodge, back off, throw and hop.
void RirozudoRuzezeBoss::EnterScriptedScene(int32 state) {
    switch (state) {
        case kRzk_ScriptHidden:
            if (m_pAnim) m_pAnim->SetVisible(false);
            if (m_bubbles) m_bubbles->SetEnabled(false);
            return;
        case kRzk_ScriptDrop:
            SetPosition(GetPosition() + tbVector3(0.0f, kRzkScriptRise, 0.0f));
            SetVelocity(tbVector3());
            SetGravity(0.0f);
            Play("shootDownAnchor", 1);
            if (m_pAnim) m_pAnim->SetVisible(true);
            if (m_bubbles) m_bubbles->SetEnabled(true);
            return;
        case kRzk_ScriptIdle: return;
        case kRzk_ScriptVolley:
            SetDivingAnims(false);
            Play("shootFwd", 1);
            m_shotCooldown = 0.0f;
            m_shotCounter = 0;
            return;
        case kRzk_ScriptDodge:
            SetDivingAnims(true);
            Play("dodgeRollIntro");
            m_tweenA.m_begin = 0.0f;
            m_tweenA.m_change = 1.0f;
            m_tweenA.Start(kTweenCurve_InSine, 0.36666667f);
            return;
        case kRzk_ScriptBackOff:
            SetDivingAnims(false);
            FaceLeft();
            Play("moveBack");
            PlaySound(kRzkSceneSound_Dash);
            m_tweenA.m_begin = 0.0f;
            m_tweenA.m_change = 1.0f;
            m_tweenA.Start(kTweenCurve_OutCubic, 0.9f);
            m_bubbleTimer = 0.0f;
            return;
        case kRzk_ScriptThrow:
            SetDivingAnims(true);
            m_combat.SetDefenseMask(0);
            Play("grabThrow", 1, true);
            m_shotCounter = 0;
            return;
        case kRzk_ScriptHop:
            m_moveStart = GetPosition();
            m_moveTarget =
                GetPosition() + (m_state.GetPreviousState() == kRzk_ScriptHop ? tbVector3(0.0f, kRzkHopUp, 0.0f)
                                                                              : tbVector3(kRzkHopX, kRzkHopY, 0.0f));
            m_tweenA.m_begin = 0.0f;
            m_tweenA.m_change = 1.0f;
            m_tweenA.Start(kTweenCurve_OutCubic, kRzkHopTime);
            Play("jumpRise");
            return;
        default: break;
    }
}

void RirozudoRuzezeBoss::UpdateIntroWait() {
    const bool king = GetCampaign() == kCampaign_King;
    const f32 t = m_state.GetTimeInState();
    if (king && !m_introSkip) {
        if (IsOnScreen(0.0f)) m_state.SetState(kRzk_IntroHang);
        return;
    }
    if (!king) {
        tbEnv* env = GetEnv();
        if (env) PlayerUtil::WalkAllActiveToViewEdge(env, GetPosition().x > CameraX(), 7.2f);
        tbVector3 highest;
        PlayerUtil::GetHighestActivePlayerY(&highest);
        const bool level =
            PlayerUtil::GetPlayerActiveCount() == 0 || std::fabs(GetPosition().y - highest.y) <= kRzkIntroReach;
        if (PlayerUtil::AllActiveOnGround() && t >= kRzkIntroSettle && level) m_state.SetState(kRzk_IntroTalk);
        return;
    }
    if (m_pAnim) m_pAnim->SetVisible(true);
    if (PlayerUtil::AllActiveOnGround() && t >= kRzkIntroSettle) m_state.SetState(kRzk_IntroTalk);
}

bool RirozudoRuzezeBoss::UpdateScene(int32 state, f32 dt) {
    const f32 t = m_state.GetTimeInState();
    switch (state) {
        case kRzk_IntroWait: UpdateIntroWait(); return true;
        case kRzk_IntroHang: UpdateIntroHang(t); return true;
        case kRzk_IntroGrab: UpdateIntroGrab(t); return true;
        case kRzk_IntroThrow: UpdateIntroThrow(t); return true;
        case kRzk_IntroTalk: UpdateIntroTalk(t); return true;
        case kRzk_IntroReveal:
            UpdateSlideLayer();
            RevealHealthMeter(kRzkRevealMeter, 0.4f);
            if (t > kRzkRevealTime) m_state.SetState(kRzk_FightStart);
            return true;
        case kRzk_FightStart: return true;
        case kRzk_Flung:
            if (GetVelocity().y <= 0.0f) m_state.SetState(kRzk_FlungFall);
            return true;
        case kRzk_FlungFall:
            if (IsOnGround()) {
                PlaySound(kRzkSceneSound_LargeLand);
                m_state.SetState(kRzk_Seated);
            }
            return true;
        case kRzk_Seated: FaceTarget(0.0f); return true;
        case kRzk_ScriptHidden:
        case kRzk_ScriptIdle: return true;
        case kRzk_ScriptDrop: UpdateDownAnchor(true); return true;
        case kRzk_ScriptVolley: UpdateScriptVolley(t, dt); return true;
        case kRzk_ScriptDodge:
            if (m_state.PassedTime(0.13333334f)) Play("dodgeRoll", 1);
            m_tweenA.Update(dt);
            SetVelocityX(32.0f - 20.0f * m_tweenA.m_value);
            if (m_pAnim && m_pAnim->GetFrame() == 3) FaceLeft();
            if (IsPlaying("dodgeRoll") && HasFinished("dodgeRoll")) m_state.SetState(kRzk_ScriptBackOff);
            return true;
        case kRzk_ScriptBackOff:
            m_tweenA.Update(dt);
            SetVelocityX(-ApplyFacing(1.0f) * ((1.0f - m_tweenA.m_value) * 54.0f + 3.0f));
            if (m_tweenA.IsDone() && IsOnGround()) {
                SetVelocityX(0.0f);
                m_state.SetState(kRzk_ScriptIdle, true);
            }
            return true;
        case kRzk_ScriptThrow: UpdateScriptThrow(); return true;
        case kRzk_ScriptHop: UpdateScriptHop(dt); return true;
        default: return false;
    }
}

void RirozudoRuzezeBoss::UpdateIntroHang(f32 t) {
    if (m_state.PassedTime(kRzkHangAt)) {
        if (m_pBody) m_pBody->SetCollisionFilter(0, 0);
        SetVelocityY(0.0f);
        SetGravity(0.0f);
    }
    if (GetEnv() && GetEnv()->FindActorByType(kAnchorPlatformTypeKey)) return;
    if (t < kRzkHangFrameBefore && !m_hangHeld) {
        if (m_pAnim) m_pAnim->PlaySequence("shootFwd", 1, 0.0f, true);
        m_hangHeld = true;
    }
    if (t > kRzkHangDrop && m_hangHeld) {
        SetGravity(kGravity);
        if (m_pBody) m_pBody->SetCollisionFilter(16, 0x82C5);
        m_state.SetState(kRzk_IntroGrab);
    }
}

void RirozudoRuzezeBoss::UpdateIntroGrab(f32 t) {
    DialogueManager& dialogue = DialogueManager::GetInstance();
    if (m_state.PassedTime(kRzkGrabTalk) && !m_introSkip) {
        dialogue.ShowDialogue("RzK_BossIntro_01", true, false);
        m_dialogueShown = true;
    }
    if (t > kRzkGrabTalk && (m_introSkip || dialogue.IsAtEnd())) {
        if (gkEnvPlayer* player = GetScreen() ? GetScreen()->GetPlayer(0) : nullptr) {
            player->RequestPlayerState(kRzkPlayerFree);
        }
        FaceLeft();
        m_dialogueShown = false;
        if (m_bubbles) m_bubbles->SetOffset(tbVector3(0.5f, 2.0f, 0.0f));
        m_state.SetState(kRzk_IntroThrow);
    }
}

void RirozudoRuzezeBoss::UpdateIntroThrow(f32 t) {
    gkEnvPlayer* player = GetScreen() ? GetScreen()->GetPlayer(0) : nullptr;
    tbActor* hero = player ? player->GetActor() : nullptr;
    if (hero && m_shotCounter == 0) {
        hero->SetPosition(GetPosition() + NodeOffset("held_point") - tbVector3(0.0f, 2.0f, 0.0f));
    }
    if (m_pAnim && m_shotCounter == 0 && m_pAnim->GetBoolNode("throw", false)) {
        m_shotCounter = 1;
        if (player) player->RequestPlayerState(kRzkPlayerThrown);
        if (hero) hero->SetPosition(GetPosition() + MakeFacingVector(3.8f, 0.8f));
    }
    if (IsPlaying("grabThrow") && HasFinished("grabThrow")) {
        SetDivingAnims(false);
        Play("idle");
    }
    if (t > kRzkThrowEnd) {
        m_dialogueShown = false;
        if (m_bubbles) m_bubbles->SetOffset(tbVector3(0.5f, 2.0f, 0.0f));
        m_state.SetState(kRzk_IntroTalk);
    }
}

void RirozudoRuzezeBoss::UpdateIntroTalk(f32 t) {
    DialogueManager& dialogue = DialogueManager::GetInstance();
    if (t > kRzkTalkDelay && !m_dialogueShown && !m_introSkip) {
        const bool afterThrow = m_state.GetPreviousState() == kRzk_IntroThrow;
        if (afterThrow) Play("idle");
        dialogue.ShowDialogue(afterThrow ? "RzK_BossIntro_03" : "RzK_BossIntro_01", true, false);
        m_dialogueShown = true;
    }
    if (m_introSkip || (m_dialogueShown && dialogue.IsAtEnd())) m_state.SetState(kRzk_IntroReveal);
}

void RirozudoRuzezeBoss::UpdateScriptVolley(f32 t, f32 dt) {
    m_shotCooldown -= dt;
    if (m_pAnim && m_pAnim->GetBoolNode("shoot", false) && m_shotCooldown <= 0.0f && GetEnv()) {
        m_shotCooldown = 0.1f;
        auto* diamond =
            new RirozudoRuzezeFloatProjectile(GetEnv(), GetPosition() + NodeOffset("gun_point"), ApplyFacing(1.0f),
                                              0.2f + f32(m_shotCounter) * 0.083333336f, false, false);
        diamond->GetCombat().SetAttackMask(2);
        GetEnv()->AddActor(diamond);
        ++m_shotCounter;
    }
    if (m_state.PassedTime(0.16666667f)) Play("shootFwdLoop", 3);
    if (IsPlaying("shootFwdLoop") && HasFinished("shootFwdLoop")) Play("shootFwdLoopDone", 1);
    if (t > 1.5f) m_state.SetState(kRzk_ScriptIdle);
}

void RirozudoRuzezeBoss::UpdateScriptThrow() {
    if (m_pAnim && m_pAnim->HasFrameChanged() && m_pAnim->GetBoolNode("throw", false)) {
        ++m_shotCounter;
        ThrowProp("player/anchor.anb", "idle", tbVector3(8.0f, 38.0f, 0.0f), kRzkAnchorPropPalette);
    }
    if (HasFinished("grabThrow")) {
        if (m_shotCounter == 1 && m_pAnim) {
            m_pAnim->PlaySequence("grabThrow", 1, 1.0f, true);
            m_pAnim->SetFrame(1);
        } else {
            m_state.SetState(kRzk_ScriptIdle);
        }
    }
}

void RirozudoRuzezeBoss::UpdateScriptHop(f32 dt) {
    if (!m_tweenA.IsDone()) {
        m_tweenA.Update(dt);
        UpdateLineMove(dt, m_tweenA);
        if (m_tweenA.IsDone()) {
            SetVelocityY(kRzkHopFall);
            Play("groundSlamImpact", 1);
            tbActor* fish = GetEnv() ? GetEnv()->FindActorByType(kAnglerFishTypeKey) : nullptr;
            auto* angler = dynamic_cast<AnglerFish*>(fish);
            if (angler && angler->GetPosition().y + kRzkHopUp >= GetPosition().y &&
                angler->GetStateComponent().GetState() != kRzkFishSafeState) {
                GetEnv()->AddActor(new SpakEffect(GetEnv(), GetPosition() + MakeFacingVector(1.2f, -0.6f),
                                                  ApplyFacing(1.0f), 1, 0.0f));
                m_state.SetState(kRzk_ScriptHop, true);
                angler->GetStateComponent().SetState(kRzkFishForcedState);
            }
        }
    } else if (IsOnGround()) {
        m_state.SetState(kRzk_ScriptIdle);
    }
}

void RirozudoRuzezeBoss::UpdateLineMove(f32 dt, const tbTween& tween) {
    const tbVector3 at = m_moveStart + (m_moveTarget - m_moveStart) * tween.m_value;
    if (dt > 0.0f) {
        const tbVector3 step = at - GetPosition();
        SetVelocity(tbVector3(step.x / dt, step.y / dt, 0.0f));
    } else {
        SetPosition(at);
    }
}
