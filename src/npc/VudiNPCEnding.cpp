// The host's states 30 to 36: the castle shaking before the fly-by, the talk before the
// credits and the dance after them.
#include "npc/VudiNPC.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/NPCEventListener.h"
#include "framework/PaletteManager.h"
#include "framework/gkWorld.h"
#include "input/tbController.h"
#include "math/tbRandom.h"
#include "npc/NPCEntity.h"
#include "objects/ChestMerchant.h"
#include "objects/LevelObjectUtil.h"
#include "player/Player.h"
#include "world/tbEnv.h"
#include "world/tbCameraShakeRandom.h"
#include "world/tbGameCamera.h"

namespace {

constexpr f32 kVudiFleeDepth = 5.0f;
constexpr int32 kVudiCrowdMax = 30;
constexpr int32 kVudiSilhouettePalette = 352, kVudiCompanionPalette = 351;
constexpr uint32 kVudiOpaqueBlack = 0xFF000000u;
constexpr f32 kVudiEndDepthBias = -3.0f;
constexpr const char* kVudiEndBundle = "levels/tilesets/dream_sequence/animatedTiles/theEnd.anb";
constexpr const char* const kVudiEndButtons[] = {"buttonA", "buttonB", "buttonC", "start", "select"};
/// The leaving's timeline: the lever shows, he pulls it, the castle shakes and the lever is
/// back, the fog rises, he stops walking home and walks off, and the credits begin.
constexpr f32 kVudiLeverShowAt = 2.75f, kVudiLeverPullAt = 3.6f, kVudiLeverShakeAt = 4.0f, kVudiLeverBackAt = 4.2f;
constexpr f32 kVudiLeaveFogAt = 4.5f, kVudiLeaveWalkAt = 5.0f, kVudiLeaveCreditsAt = 7.0f;
/// The pull's crank sounds on this frame; the shake lasts the rest of the scene.
constexpr int32 kVudiLeverCrankFrame = 2;
constexpr f32 kVudiLeverShake = 2.0f, kVudiLeverShakeTime = 5.0f;
enum VudiLeavingSound : int32 {
    kVudiSound_LeverFlip = 203,
    kVudiSound_LeverCrank = 166,
};
/// The fog rises this far over this long, through this many palette steps.
constexpr f32 kVudiLeaveFogTime = 4.0f, kVudiLeaveFogRise = 3.2f, kVudiLeaveFogPalettes = 5.0f;
/// The walking speeds: the minions (the second a little faster), Falkes, Zidev, the host on
/// his way home and away, and his companion beside him.
constexpr f32 kVudiMinionSpeed = 10.0f, kVudiMinionSpeedStep = 2.0f, kVudiFalkesSpeed = 11.0f, kVudiZidevSpeed = 10.0f;
constexpr f32 kVudiHomeSpeed = 10.0f, kVudiAwaySpeed = 8.15f, kVudiCompanionAwaySpeed = 4.6f;
/// Walking away, each stop and each walk lasts this long and the walk plays at this speed; his
/// pace is half, plus half the walk's time left over this span.
constexpr f32 kVudiAwayStopTime = 1.2f, kVudiAwayWalkTime = 0.8f, kVudiCompanionAnimSpeed = 0.75f;
constexpr f32 kVudiAwaySlowSpan = 1.2f;
/// The change to the credits: the in transition's time, and the out transition's time and hold.
constexpr f32 kVudiCreditsInTime = 1.0f, kVudiCreditsOutTime = 3.0f, kVudiCreditsOutHold = 1.5f;

void VudiWalk(NPCEntity* npc, f32 dx) {
    if (npc) npc->SetPosition(npc->GetPosition() + tbVector3(dx, 0.0f, 0.0f));
}

}  // namespace

void VudiNPC::MakeMinions(const tbVector3& base, f32 spacing, f32 firstDelay, f32 stepDelay, bool faceLeft) {
    for (int32 i = 0; i < 2; ++i) {
        NPCEntity* minion = MakeSideNpc(kMinionBundle, base + tbVector3(spacing * f32(i), 0.0f, 0.0f), true);
        if (!minion) continue;
        minion->PlaySequence("walk", -1);
        minion->SetCullMode(0);
        if (faceLeft)
            minion->FaceLeft();
        else
            minion->FaceRight();
        m_minions[i].Set(minion);
        m_minionDelay[i] = firstDelay + stepDelay * f32(i);
    }
}

void VudiNPC::MakeCompanion(const tbVector3& at) {
    tbEnv* env = m_context.env;
    if (!env) return;
    Player* player = GetPlayer();
    tbAnimComponent* heroAnim = player ? player->GetAnim() : nullptr;
    const char* bundle = heroAnim && heroAnim->GetPath() ? heroAnim->GetPath() : "playerDevove/devove.anb";
    auto* companion = new tbActor(env, nullptr);
    companion->SetCullMode(0);
    companion->SetPosition(at);
    m_companionAnim = LevelObjectUtil::AddSprite(companion, bundle, tbVector3(0.0f, 0.0f, 0.9f));
    env->AddActor(companion);
    m_companion.Set(companion);
}

void VudiNPC::CollectFleeingNpcs() {
    tbEnv* env = m_context.env;
    tbGameCamera* camera = Camera();
    if (!env) return;
    tbActor* found[kVudiCrowdMax] = {};
    const uint32 count = env->FindActorsByType(kVudiCrowdMax, found, NPCEntity::kTypeKey);
    for (uint32 i = 0; i < count && m_fleeCount < kFleeMax; ++i) {
        auto* npc = dynamic_cast<NPCEntity*>(found[i]);
        if (!npc || npc == Owner()) continue;
        const bool runOff = npc->IsNamed("runOff");
        if (!runOff && !npc->IsNamed("run")) continue;
        bool known = false;
        for (int32 j = 0; j < m_fleeCount; ++j) known = known || m_fleeNpc[j].Get() == npc;
        if (known) continue;
        const int32 row = m_fleeCount++;
        m_fleeNpc[row].Set(npc);
        m_fleeStart[row] = npc->GetPosition() - tbVector3(0.0f, 0.0f, kVudiFleeDepth);
        const f32 wait = runOff ? tbRandom::Range(0.1f, 0.9f) : 0.5f + 1.5f * tbRandom::Range(0.0f, 1.0f);
        const f32 speed = runOff ? tbRandom::Range(8.0f, 10.0f) : 12.0f + 3.0f * tbRandom::Range(0.0f, 1.0f);
        m_fleeWait[row] = tbVector3(wait, wait, wait);
        m_fleeVelocity[row] = tbVector3(speed, 0.0f, 0.0f);
        npc->PlaySequence("walk", -1, 1.5f);
        m_fleeFacingLeft[row] = npc->IsFacingLeft() ? 1 : 0;
        m_fleePhase[row] = 0;
        const f32 cameraX = camera ? camera->GetPosition().x : npc->GetPosition().x;
        const tbVector3 at = npc->GetPosition();
        npc->SetPosition(tbVector3(cameraX + 20.0f - tbRandom::Range(-3.0f, 3.0f), at.y, at.z - kVudiFleeDepth));
    }
}

void VudiNPC::UpdateFleeingNpcs(f32 dt) {
    for (int32 i = 0; i < m_fleeCount; ++i) {
        auto* npc = static_cast<NPCEntity*>(m_fleeNpc[i].Get());
        if (!npc) continue;
        if (m_fleePhase[i] == 0) {
            tbVector3& wait = m_fleeWait[i];
            wait = wait - tbVector3(dt, dt, dt);
            if (wait.x > 0.0f || wait.y > 0.0f || wait.z > 0.0f) continue;
            VudiWalk(npc, -m_fleeVelocity[i].x * dt);
            npc->FaceDirection(-m_fleeVelocity[i].x);
            if (npc->GetPosition().x <= m_fleeStart[i].x) {
                m_fleePhase[i] = 1;
                npc->PlaySequence("idle", -1);
            }
        } else {
            npc->SetPosition(m_fleeStart[i]);
            if (m_fleeFacingLeft[i])
                npc->FaceLeft();
            else
                npc->FaceRight();
        }
    }
}

NPCEntity* VudiNPC::StartCastleShakes(tbGameCamera* camera, NPCEntity* zidev) {
    if (camera) m_endlessShake = camera->AddShake(0.8f, -1.0f);
    m_shakeTween.m_begin = 0.0f;
    m_shakeTween.m_change = 1.0f;
    m_shakeTween.Start(kTweenCurve_Linear, 7.0f);
    SpawnFalkes();
    NPCEntity* falkes = GetFalkes();
    if (zidev) zidev->SetCullMode(0);
    if (falkes) {
        falkes->PlaySequence("walk", -1);
        VudiWalk(falkes, -8.0f);
        falkes->SetCullMode(0);
    }
    MakeMinions(Owner()->GetPosition() + tbVector3(28.8f, 0.0f, 0.0f), 3.6f, 0.2f, 0.8f, true);
    return falkes;
}

void VudiNPC::WalkCastleShakesCast(NPCEntity* zidev, NPCEntity* falkes, const f32 dt) {
    for (int32 i = 0; i < 2; ++i) {
        NPCEntity* minion = GetMinion(i);
        if (!minion) continue;
        m_minionDelay[i] -= dt;
        if (m_minionDelay[i] <= 0.0f)
            minion->PlaySequence("idle", -1);
        else
            VudiWalk(minion, -(9.0f + 4.0f * f32(i)) * dt);
    }
    if (falkes && zidev) {
        if (falkes->GetPosition().x < zidev->GetPosition().x + 6.4f)
            VudiWalk(falkes, 12.0f * dt);
        else
            falkes->PlaySequence("conversationIdle", -1);
    }
}

void VudiNPC::PanUpToCastle(tbGameCamera* camera, const f32 t, const f32 dt) {
    if (At(1.0f) && camera) {
        for (int32 i = 0; i < 2; ++i) {
            m_panTween[i].m_begin = 0.0f;
            m_panTween[i].m_change = 1.0f;
            m_panTween[i].Start(kTweenCurve_InOutQuad, i == 0 ? 4.0f : 7.25f);
        }
        m_panStart = camera->GetPosition();
        m_panEnd = m_panStart + tbVector3(-60.0f, 62.4f, 0.0f);
        camera->ClearTargets();
        Owner()->SetCullMode(0);
        SetLayerPaletteWhere(4, false, true);
    }
    if (t > 1.0f && camera) {
        m_panTween[1].Update(dt);
        if (m_panTween[1].m_value > 0.95f) m_panTween[0].Update(dt);
        const tbVector3 d = m_panEnd - m_panStart;
        const tbVector3 at(m_panStart.x + d.x * m_panTween[0].m_value, m_panStart.y + d.y * m_panTween[1].m_value,
                           m_panStart.z + d.z * m_panTween[0].m_value);
        camera->SetPosition(at);
        camera->SetDesiredPosition(at);
    }
}

void VudiNPC::SinkCastle(const f32 t, const f32 dt) {
    if (At(12.0f)) {
        PlaySound(839, 0.3f);
        m_castleTween.m_begin = 0.0f;
        m_castleTween.m_change = 1.0f;
        m_castleTween.Start(kTweenCurve_InSine, 6.0f);
    }
    if (t > 12.0f) {
        if (t < 12.5f) m_shakeTween.Start(kTweenCurve_Linear, 4.0f);
        m_castleTween.Update(dt);
        const f32 sign = m_castleOffset.x > 0.0f ? 1.0f : -1.0f;
        m_castleOffset.x = sign * (tbRandom::Range(0.0f, 1.0f) < 0.5f ? 0.3f : 0.6f);
        m_castleOffset.y = -19.2f * m_castleTween.m_value;
        SetLayerOffsetByName("CASTLE", m_castleOffset);
        if (m_endlessShake) m_endlessShake->SetMagnitude(4.0f * (1.0f - m_shakeTween.m_value));
    }
    if (t > 13.0f) {
        m_paletteTimer -= dt;
        if (m_paletteTimer <= 0.0f && m_paletteSteps < 5) {
            m_paletteTimer = 1.0f;
            SetLayerPaletteWhere(uint32(4 - m_paletteSteps), false, true);
            ++m_paletteSteps;
        }
    }
}

void VudiNPC::StateCastleShakes() {
    tbGameCamera* camera = Camera();
    tbEnv* env = m_context.env;
    NPCEntity* zidev = GetZidev();
    NPCEntity* falkes = GetFalkes();
    const f32 t = Time(), dt = m_lastDt;
    if (FirstFrame()) falkes = StartCastleShakes(camera, zidev);
    WalkCastleShakesCast(zidev, falkes, dt);
    PanUpToCastle(camera, t, dt);
    if (At(3.0f)) CollectFleeingNpcs();
    UpdateFleeingNpcs(dt);
    if (m_endlessShake) {
        m_shakeTween.Update(dt);
        m_endlessShake->SetMagnitude(3.5f * m_shakeTween.m_value + 0.5f);
    }
    if (At(10.5f) && env) {
        const tbVector3 at = GetMarker("wiltop") - tbVector3(0.6f, 0.0f, 0.0f);
        auto* merchant = new ChestMerchant(env, nullptr, at, false, true);
        merchant->FaceRight();
        merchant->SetCullMode(0);
        env->AddActor(merchant);
        m_chestMerchant.Set(merchant);
    }
    SinkCastle(t, dt);
    if (At(13.0f) && env) {
        tbActor* found[kVudiCrowdMax] = {};
        const uint32 count = env->FindActorsByType(kVudiCrowdMax, found, NPCEntity::kTypeKey);
        for (uint32 i = 0; i < count; ++i) {
            if (auto* listener = dynamic_cast<NPCEventListener*>(found[i]))
                listener->OnEvent(NPCEntity::kEvent_Celebrate);
        }
    }
    if (At(18.0f)) {
        if (auto* merchant = static_cast<ChestMerchant*>(m_chestMerchant.Get())) merchant->Bow();
    }
    if (t > 19.0f) {
        tbGameFlow::SetStepwiseChange(true);
        tbGameFlow::ChangeState(GAMESTATE_CINEMA_ENDING_FLYBY_PR, kTransition_WipeLeftOpen, kTransition_WipeRightClose,
                                -1.0f, -1.0f, 0.3f);
    }
}

void VudiNPC::StatePreCreditsArrival() {
    const f32 t = Time(), dt = m_lastDt;
    NPCEntity* owner = Owner();
    NPCEntity* falkes = GetFalkes();
    NPCEntity* zidev = GetZidev();
    if (FirstFrame() || !m_companion.Get()) {
        MakeCompanion(owner->GetPosition() + tbVector3(3.2f, 0.0f, 0.0f));
        if (m_companionAnim) {
            m_companionAnim->PlaySequence("runLoop", -1, 1.0f, false);
            m_companionAnim->SetVisible(true);
        }
        if (tbActor* companion = m_companion.Get()) companion->FaceLeft();
    }
    tbActor* companion = m_companion.Get();
    if (t > 1.65f && t < 3.3f) {
        if (companion) companion->SetPosition(companion->GetPosition() - tbVector3(10.0f * dt, 0.0f, 0.0f));
        VudiWalk(owner, -11.0f * dt);
    }
    if (At(3.3f)) {
        if (m_pAnim) m_pAnim->PlaySequence("idle", -1, 1.0f, false);
        if (m_companionAnim) m_companionAnim->PlaySequence("idle", -1, 1.0f, false);
        if (falkes) falkes->FaceRight();
    }
    if (At(2.5f)) StartDialogue("PreCredits_01-01");
    if (t > 2.5f && (DialogueFinished() || TriggerIs("walkLeft")) && falkes) {
        falkes->FaceLeft();
        const f32 stop = zidev ? zidev->GetPosition().x + 3.2f : owner->GetPosition().x;
        if (falkes->GetPosition().x > stop) {
            falkes->PlaySequence("walk", -1);
            VudiWalk(falkes, -11.0f * dt);
        } else {
            falkes->PlaySequence("conversationIdle", -1);
            m_falkesWalkDone = 1;
        }
    }
    if (!falkes) m_falkesWalkDone = 1;
    if (DialogueFinished() && t > 3.3f && m_falkesWalkDone) {
        StartDialogue("PreCredits_02-01");
        m_state.SetState(kState_PreCreditsBow);
    }
}

void VudiNPC::StatePreCreditsBow() {
    NPCEntity* falkes = GetFalkes();
    if (FirstFrame() && falkes) falkes->PlaySequence("bow", 1);
    if (!DialogueFinished() || Time() <= 1.4f) return;
    m_timer = 0.0f;
    if (falkes) falkes->PlaySequence("conversationIdle", -1);
    StartDialogue("PreCredits_03-01");
    m_state.SetState(kState_PreCreditsTalk);
}

void VudiNPC::StatePreCreditsTalk() {
    if (!DialogueFinished()) return;
    const f32 before = m_timer;
    m_timer += m_lastDt;
    if (before < 0.4f && m_timer >= 0.4f) {
        StartDialogue("PreCredits_04-01");
    } else if (m_timer >= 0.8f) {
        StartDialogue("PreCredits_05-01");
        m_state.SetState(kState_MinionsCome);
    }
}

void VudiNPC::StateMinionsCome() {
    NPCEntity* zidev = GetZidev();
    if (FirstFrame()) {
        const tbVector3 base = (zidev ? zidev->GetPosition() : Owner()->GetPosition()) - tbVector3(6.4f, 0.0f, 0.0f);
        MakeMinions(base, -3.2f, 1.5f, 0.25f, false);
    }
    for (int32 i = 0; i < 2; ++i) {
        NPCEntity* minion = GetMinion(i);
        if (!minion) continue;
        m_minionDelay[i] -= m_lastDt;
        if (m_minionDelay[i] <= 0.0f) {
            minion->PlaySequence("idle", -1);
            if (i == 0) minion->FaceLeft();
        } else {
            VudiWalk(minion, (10.0f + 2.0f * f32(i)) * m_lastDt);
        }
    }
    if (DialogueFinished() && Time() > 1.5f) {
        m_state.SetState(kState_EverybodyLeaves);
        m_walkTimer = 0.0f;
    }
}

void VudiNPC::StateEverybodyLeaves() {
    const f32 t = Time(), dt = m_lastDt;
    WalkCastAway(dt);
    if (t < kVudiLeaveWalkAt && m_pAnim) WalkHostHome(dt);
    PullLastLever();
    if (At(kVudiLeaveFogAt)) {
        m_stateTween.m_begin = 0.0f;
        m_stateTween.m_change = 1.0f;
        m_stateTween.Start(kTweenCurve_Linear, kVudiLeaveFogTime);
    }
    if (t > kVudiLeaveFogAt) {
        m_stateTween.Update(dt);
        SetLayerOffsetByName("fog", tbVector3(0.0f, kVudiLeaveFogRise * m_stateTween.m_value, 0.0f));
        SetLayerPaletteWhere(uint32(kVudiLeaveFogPalettes * m_stateTween.m_value), true, false);
    }
    if (At(kVudiLeaveWalkAt)) {
        // The lever stays where he stood as he walks off.
        const tbVector3 at = Owner()->GetPosition();
        const f32 z = m_pLeverAnim->GetOffset().z;
        m_pLeverAnim->SetFollowTarget(nullptr, 0);
        m_pLeverAnim->SetPosition(tbVector3(at.x, at.y, z));
        m_pLeverAnim->SetOffset(tbVector3());
    }
    if (t > kVudiLeaveWalkAt) WalkHostAway(dt);
    if (t > kVudiLeaveCreditsAt) {
        if (gkWorld::Exists()) gkWorld::GetInstance()->SetPauseHold(false);
        tbGameFlow::ChangeState(GAMESTATE_MENU_CREDITS, kTransition_BarsOpen, kTransition_SidesClose,
                                kVudiCreditsInTime, kVudiCreditsOutTime, kVudiCreditsOutHold);
    }
}

void VudiNPC::WalkCastAway(f32 dt) {
    for (int32 i = 0; i < 2; ++i) {
        if (NPCEntity* minion = GetMinion(i)) {
            minion->PlaySequence("walk", -1);
            VudiWalk(minion, (kVudiMinionSpeed + kVudiMinionSpeedStep * f32(i)) * dt);
            minion->FaceRight();
        }
    }
    if (NPCEntity* falkes = GetFalkes()) {
        falkes->FaceRight();
        falkes->PlaySequence("walk", -1);
        VudiWalk(falkes, kVudiFalkesSpeed * dt);
    }
    if (NPCEntity* zidev = GetZidev()) {
        zidev->PlaySequence("walk", -1);
        VudiWalk(zidev, kVudiZidevSpeed * dt);
    }
}

void VudiNPC::WalkHostHome(f32 dt) {
    NPCEntity* owner = Owner();
    if (owner->GetPosition().x > m_homePos.x) {
        m_pAnim->PlaySequence("walk", -1, 1.0f, false);
        VudiWalk(owner, -kVudiHomeSpeed * dt);
    } else if (m_pAnim->IsPlaying("walk")) {
        m_pAnim->PlaySequence("idle", -1, 1.0f, false);
        owner->FaceRight();
    }
}

void VudiNPC::PullLastLever() {
    if (At(kVudiLeverShowAt)) {
        ShowLever(true);
        m_pLeverAnim->PlaySequence("leverFlip", 1, 1.0f, true);
        PlaySound(kVudiSound_LeverFlip);
    }
    if (At(kVudiLeverPullAt) && m_pAnim) {
        m_pAnim->PlaySequence("pullLever", 1, 1.0f, true);
        m_pLeverAnim->PlaySequence("leverPulled", 1, 1.0f, true);
        ShowLever(false);
        m_prevSpeakerFrame = -1;
    }
    if (m_pAnim && m_pAnim->IsPlaying("pullLever")) {
        const int32 frame = m_pAnim->GetFrame();
        if (frame != m_prevSpeakerFrame && frame == kVudiLeverCrankFrame) PlaySound(kVudiSound_LeverCrank);
        m_prevSpeakerFrame = frame;
    }
    if (At(kVudiLeverShakeAt)) Shake(kVudiLeverShake, kVudiLeverShakeTime);
    if (At(kVudiLeverBackAt)) {
        if (m_pAnim) m_pAnim->PlaySequence("idle", -1, 1.0f, false);
        ShowLever(true);
    }
}

void VudiNPC::WalkHostAway(f32 dt) {
    // He and his companion walk off in starts and stops, slowing as each walk runs out.
    m_walkTimer -= dt;
    tbActor* companion = m_companion.Get();
    NPCEntity* owner = Owner();
    if (m_pAnim && !m_pAnim->IsPlaying("idle")) {
        const f32 v = 0.5f + 0.5f * m_walkTimer / kVudiAwaySlowSpan;
        if (companion)
            companion->SetPosition(companion->GetPosition() - tbVector3(kVudiCompanionAwaySpeed * v * dt, 0.0f, 0.0f));
        VudiWalk(owner, kVudiAwaySpeed * v * dt);
        m_pAnim->SetSpeed(v);
        if (m_companionAnim) m_companionAnim->SetSpeed(kVudiCompanionAnimSpeed * v);
    }
    if (m_walkTimer > 0.0f || !m_pAnim) return;
    if (m_walking) {
        if (m_companionAnim) m_companionAnim->PlaySequence("idle", -1, 1.0f, false);
        m_pAnim->PlaySequence("idle", -1, 1.0f, false);
        m_walkTimer = kVudiAwayStopTime;
    } else {
        if (m_companionAnim) m_companionAnim->PlaySequence("runLoop", -1, kVudiCompanionAnimSpeed, false);
        m_pAnim->PlaySequence("walk", -1, kVudiCompanionAnimSpeed, false);
        m_walkTimer = kVudiAwayWalkTime;
    }
    m_walking = m_walking ? 0 : 1;
}

void VudiNPC::StateAfterCredits() {
    tbGameCamera* camera = Camera();
    NPCEntity* owner = Owner();
    if (FirstFrame()) {
        m_danceState.SetState(0);
        const tbVector3 at = camera ? camera->GetPosition() : owner->GetPosition();
        if (!m_endAnim) m_endAnim = LevelObjectUtil::AddSprite(owner, kVudiEndBundle, tbVector3());
        m_endAnim->SetFollowTarget(nullptr, 0);
        m_endAnim->SetPosition(tbVector3(at.x, at.y + 1.6f, 0.0f));
        m_endAnim->SetOffset(tbVector3(0.0f, 0.0f, kVudiEndDepthBias));
        m_endAnim->PlaySequence("theEnd", 1, 0.0f, true);
        m_endAnim->SetVisible(false);
        const tbVector3 home = owner->GetPosition();
        owner->SetPosition(tbVector3(at.x - 0.5f - 2.4f, home.y, home.z));
        if (m_pAnim) {
            m_pAnim->GetRenderObject().m_tint = kVudiOpaqueBlack;
            m_pAnim->PlaySequence("idleWindy", -1, 0.75f, false);
            if (PaletteManager* palettes = PaletteManager::Exists() ? PaletteManager::GetInstance() : nullptr)
                m_pAnim->SetOverridePalette(palettes->GetPalette(kVudiSilhouettePalette, true));
        }
        m_walkTimer = 10000.0f;
        MakeCompanion(owner->GetPosition() + tbVector3(4.8f, 0.0f, 0.0f));
        if (m_companionAnim) {
            m_companionAnim->PlaySequence("idle", -1, 1.0f, false);
            m_companionAnim->GetRenderObject().m_tint = kVudiOpaqueBlack;
            if (PaletteManager* palettes = PaletteManager::Exists() ? PaletteManager::GetInstance() : nullptr)
                m_companionAnim->SetOverridePalette(palettes->GetPalette(kVudiCompanionPalette, true));
        }
        if (tbActor* companion = m_companion.Get()) companion->FaceLeft();
    }
    if (At(1.0f)) PlayMusic(kMusic_AfterCredits);
    RunDance();
    if (At(17.0f) && m_endAnim) {
        m_endAnim->PlaySequence("theEnd", 1, 0.5f, true);
        m_endAnim->SetVisible(true);
    }
    if (Time() <= 18.0f) return;
    tbController* pad = Pad();
    if (!pad) return;
    bool pressed = false;
    for (const char* button : kVudiEndButtons) pressed = pressed || pad->ActionPressed(button) > 0.0f;
    if (!pressed) return;
    if (!tbGameFlow::IsChangingState() && gkWorld::Exists()) gkWorld::GetInstance()->SetPauseHold(false);
    tbGameFlow::ChangeState(GAMESTATE_MENU_SPLASH, kTransition_Cut, kTransition_WipeTopClose, -1.0f, 2.0f, 1.0f);
}
