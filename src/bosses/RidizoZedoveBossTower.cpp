// The alchemist boss at the top of the hesmalin's tower: her finale hands the fight to him, he
// comes in as a black figure over his stained-glass stage, fights as the shaft sinks, gives up
// the fight if the players never move for long enough, and once beaten hands over to his giant
// form.
#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "bosses/GigaDevoveBoss.h"
#include "bosses/GigaHesmalinGround.h"
#include "bosses/RidizoZedoveBoss.h"
#include "core/tbLogOnce.h"
#include "framework/ControllerLight.h"
#include "framework/DialogueManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "heroes/DevoveEssence.h"
#include "objects/DevoveBlockManager.h"
#include "objects/LevelObjectUtil.h"
#include "render/tbRenderPass.h"
#include "render/tbShapeDraw.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "sound/tbSoundComponent.h"
#include "world/tbGameCamera.h"

namespace {

constexpr uint32 kDevoveTowerGreen = 0xff006400u;
constexpr int32 kDevoveTowerLightPriority = 5;
constexpr int32 kDevoveTowerGroundType = 171;
constexpr int32 kDevoveTowerMostGround = 9;
constexpr f32 kDevoveTowerSecretTime = 35.0f;
constexpr const char* kDevoveTowerSecretKey = "Enc_ShadowDevoveSecret_01";
constexpr f32 kDevoveTowerGiantValue = 3.0f;
constexpr int32 kDevoveTowerSound_Gone = 96;
constexpr f32 kDevoveTowerHandOverTime = 1.0f;
constexpr f32 kDevoveFrameFirstStep = 0.025f, kDevoveFrameMargin = 1.6f, kDevoveFrameDepth = 4.0f;
constexpr int32 kDevoveFrameToggles = 8, kDevoveFrameSound = 409;
/// The knights whose essences ring him, by their boss types, and the slot each circles in.
constexpr int32 kDevoveRingTypes[] = {28, 79, 194, 49, 124, 122, 109, 129, 167};
constexpr int32 kDevoveRingSlots[] = {8, 0, 4, 2, 6, 1, 5, 7, 3};
constexpr f32 kDevoveRingSpeed = 9.0f;
constexpr f32 kDevoveTowerGlideInset = 6.4f, kDevoveTowerGlideTime = 3.0f, kDevoveTowerGlideDelay = 1.0f;
constexpr f32 kDevoveTowerFormTime = 2.0f;
constexpr int32 kDevoveTowerSound_Form = 97, kDevoveTowerSound_Rumble = 838;
constexpr f32 kDevoveTowerRumbleVolume = 0.2f;
constexpr uint32 kDevoveTowerWhite = 0xffffffffu;
constexpr f32 kDevoveTowerWalkSlack = 1.6f, kDevoveTowerHandOverDrop = 3.2f;
/// The reveal's smoke: its grid, its depth behind the glide's end and its timing.
constexpr f32 kDevoveSmokeSpacing = 1.6f, kDevoveSmokeDepth = 9.5f;
constexpr f32 kDevoveSmokeFirst = 0.1f, kDevoveSmokeColumnStep = 0.06f, kDevoveSmokeRowStep = 8.0f * 0.05f;
constexpr f32 kDevoveRevealRumble = 5.0f, kDevoveRevealShake = 13.0f, kDevoveRevealShakeTime = 0.4f;
constexpr f32 kDevoveRevealShakes[] = {3.0f, 3.8f, 4.2f, 5.0f};
constexpr f32 kDevoveRevealTime = 6.25f;

}  // namespace

void RidizoZedoveBoss::StartFinalPhase(bool bossValueAtLeast2) {
    m_requestedState = kState_FinalPhase;
    m_finalFromCheckpoint = bossValueAtLeast2;
    m_skipIntro = bossValueAtLeast2;
    m_startedByHesmalin = true;
    if (m_blockGrid) m_blockGrid->SetVisible(true);
    ShowStage(true);
    // Her ground goes: he brings his own stage.
    if (tbEnv* env = GetEnv()) {
        tbActor* ground[kDevoveTowerMostGround];
        const uint32 count = env->FindActorsByType(kDevoveTowerMostGround, ground, kDevoveTowerGroundType);
        for (uint32 i = 0; i < count; ++i) ground[i]->SetFlag(kFlag_DestroyPending);
    }
    m_state.SetState(kState_FinalPhase);
}

void RidizoZedoveBoss::EnterTowerFightStart() {
    PlayerUtil::SetAllPlayersWaitMarker(true);
    // A death from here on comes back to his fight, not to hers.
    CheckpointRecord record;
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    const tbVector3 centre = camera ? camera->GetBoundsOverride().GetCenterRef() : GetPosition();
    record.m_position = tbVector3(centre.x, m_floorY + 4.0f, centre.z);
    record.m_levelId = tbGameFlow::GetState();
    record.m_order = -2;
    record.m_valid = true;
    record.m_word = -3;
    g_sessionManager.SetCheckpoint(record);
    ApplyPlayerHealth(true);
    PlayerUtil::RefillMeterAllActive();
    const gkEnv* screen = GetScreen();
    if (g_saveSlot.uGameCompleteCount == 0 && !(screen && screen->IsModeChallenge()) && g_saveSlot.uPlayerPotion < 2)
        g_saveSlot.uPlayerPotion = 2;
    CreateArenaBodies(kArena_Left | kArena_Right, 0.0f, 500.0f, 0.0f);
    CreateArenaBodies(kArena_Floor, -0.5f, 0.0f, 0.0f);
    // Up here a death costs the players nothing they carry.
    PlayerUtil::SetNoDeathDropAll(true);
}

void RidizoZedoveBoss::UpdateSecretWait(f32 dt) {
    if (m_variant != kVariant_Hesmalin || !m_fightActive || !m_waitSecret) return;
    m_secretTime += dt;
    if (PlayerUtil::IsAnyActivePlayerHoldingInput()) {
        PlayerUtil::SetWaitingMarkerAll(false);
        m_waitSecret = false;
        return;
    }
    PlayerUtil::SetWaitingMarkerAll(true);
    if (m_secretTime > kDevoveTowerSecretTime && GetState() == kState_Decide) {
        m_combat.SetHealth(0.0f);
        m_state.SetState(kState_TowerSecret);
    }
}

void RidizoZedoveBoss::EnterTowerState(int32 state) {
    switch (state) {
        case kState_TowerSecret:
            // Left standing long enough, he talks himself out of the fight.
            DialogueManager::GetInstance().ShowDialogue(kDevoveTowerSecretKey, true, false);
            PlayerUtil::SetInputEnabledAllActive(false);
            PlayerUtil::SetWaitingMarkerAll(false);
            m_fightActive = false;
            break;
        case kState_TowerReveal: EnterTowerReveal(); break;
        case kState_TowerHandOver: {
            if (m_sound) m_sound->StopAll(true);
            Sound(kDevoveTowerSound_Gone);
            if (m_pAnim) m_pAnim->SetVisible(false);
            // The giant comes up a little below where his small form stood.
            m_glideTo.y -= kDevoveTowerHandOverDrop;
            SetPosition(m_glideTo);
            if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) camera->ClearShakes();
            LevelObjectUtil::ShakeCamera(GetEnv(), 35.0f, 0.4f);
            LevelObjectUtil::ShakeCamera(GetEnv(), 8.0f, 2.0f);
            GigaDevoveBoss::CreateOn(GetEnv(), GetPosition(), false, m_floorY);
            RemoveEssenceRing();
            ControllerLight::SetColorAll(kDevoveTowerGreen, kDevoveTowerLightPriority);
            break;
        }
        default: break;
    }
}

void RidizoZedoveBoss::UpdateTowerState(int32 state) {
    switch (state) {
        case kState_TowerSecret:
            if (DialogueManager::GetInstance().IsFinished()) {
                m_combat.SetHealth(0.0f);
                m_state.SetState(kState_Defeat);
            }
            break;
        case kState_TowerReveal: UpdateTowerReveal(); break;
        case kState_TowerHandOver:
            DropSpentRevealSmoke();
            if (m_state.GetTimeInState() > kDevoveTowerHandOverTime) {
                ReleaseHealthMeter();
                SetFlag(kFlag_DestroyPending);
            }
            break;
        default: break;
    }
}

bool RidizoZedoveBoss::LandOnTowerGround() {
    tbEnv* env = GetEnv();
    if (!env || GetVelocity().y > 0.0f) return false;
    tbActor* pieces[kDevoveTowerMostGround];
    const uint32 count = env->FindActorsByType(kDevoveTowerMostGround, pieces, kDevoveTowerGroundType);
    const tbVector3 at = GetPosition();
    const f32 fall = -GetVelocity().y * m_state.GetDeltaTime();
    for (uint32 i = 0; i < count; ++i) {
        const auto* piece = dynamic_cast<const GigaHesmalinGround*>(pieces[i]);
        if (!piece) continue;
        tbVector3 top;
        piece->GetTopPoint(&top);
        // Falling onto the piece's top this frame: he stands on it.
        if (std::fabs(at.x - top.x) > GigaHesmalinGround::kHalfWidth || at.y > top.y + 0.01f ||
            at.y < top.y - fall - 0.5f)
            continue;
        SetPosition(tbVector3(at.x, top.y, at.z));
        return true;
    }
    return false;
}

void RidizoZedoveBoss::StartRevealSmoke() {
    if (m_revealSmokeDone) return;
    m_revealSmokeDone = true;
    m_revealTime = 0.0f;
    m_glideFrom = m_glideTo = GetPosition();
    const tbVector3 cameraAt = GetCameraPosition();
    tbShape room = m_room;
    room.GetCenterRef() = tbVector3(cameraAt.x, cameraAt.y, room.GetCenterRef().z);
    m_glideTo.x = room.GetCenterRef().x > GetPosition().x ? room.GetMin().x + kDevoveTowerGlideInset
                                                          : room.GetMax().x - kDevoveTowerGlideInset;
    m_glideTo.y = cameraAt.y;
    m_glideTween.m_begin = 0.0f;
    m_glideTween.m_change = 1.0f;
    m_glideTween.Start(kTweenCurve_InOutQuad, kDevoveTowerGlideTime);
    // The veil his giant form comes through, laid out hidden behind where he glides to.
    for (int32 row = 0; row < kSmokeRows; ++row) {
        for (int32 column = 0; column < kSmokeColumns; ++column) {
            const int32 index = RevealSmokeIndex(column, row);
            if (index < 0 || m_revealSmoke[index]) continue;
            tbAnimComponent* smoke = LevelObjectUtil::AddSprite(this, kRevealSmokeBundle, tbVector3());
            smoke->SetFollowTarget(nullptr, 0);
            smoke->SetPosition(m_glideTo + tbVector3(kDevoveSmokeSpacing * f32(column - kSmokeColumns / 2),
                                                     kDevoveSmokeSpacing * f32(row - kSmokeRows / 2),
                                                     -kDevoveSmokeDepth));
            smoke->PlaySequence("idle", -1, 1.0f, false);
            smoke->SetVisible(false);
            m_revealSmoke[index] = smoke;
        }
    }
    LevelObjectUtil::ShakeCamera(GetEnv(), kDevoveRevealRumble, -1.0f);
}

int32 RidizoZedoveBoss::RevealSmokeIndex(int32 column, int32 row) {
    const int32 index = column + kSmokeColumns * row;
    if (column < 0 || column >= kSmokeColumns || row < 0 || index >= kSmokeCount) {
        static bool s_told = false;
        tbLogOnce(s_told, "RidizoZedoveBoss: no reveal smoke at column %d, row %d; it is skipped\n", column, row);
        return -1;
    }
    return index;
}

f32 RidizoZedoveBoss::RevealSmokeTime(int32 column, int32 row, bool facingLeft) {
    const int32 sweep = facingLeft ? column : kSmokeColumns - 1 - column;
    return f32(sweep) * kDevoveSmokeColumnStep + kDevoveSmokeFirst + f32(row) * kDevoveSmokeRowStep;
}

void RidizoZedoveBoss::UpdateRevealSmoke(f32 t) {
    for (int32 row = 0; row < kSmokeRows; ++row) {
        for (int32 column = 0; column < kSmokeColumns; ++column) {
            const int32 index = RevealSmokeIndex(column, row);
            tbAnimComponent* smoke = index >= 0 ? m_revealSmoke[index] : nullptr;
            if (!smoke) continue;
            if (!smoke->IsVisible()) {
                if (t < RevealSmokeTime(column, row, IsFacingLeft())) continue;
                smoke->PlaySequence("intro", 1, 1.0f, true);
                smoke->SetVisible(true);
            } else if (smoke->IsPlaying("intro") && LevelObjectUtil::IsSequenceDone(smoke, "intro")) {
                smoke->PlaySequence("idle", -1, 1.0f, false);
            }
        }
    }
}

void RidizoZedoveBoss::DropSpentRevealSmoke() {
    for (tbAnimComponent*& smoke : m_revealSmoke) {
        if (!smoke || (smoke->IsVisible() && !LevelObjectUtil::IsSequenceDone(smoke, "outro"))) continue;
        RemoveComponent(smoke);
        delete smoke;
        smoke = nullptr;
    }
}

void RidizoZedoveBoss::EnterTowerReveal() { PlaySound(kDevoveTowerSound_Rumble, kDevoveTowerRumbleVolume); }

void RidizoZedoveBoss::UpdateTowerReveal() {
    const f32 dt = m_state.GetDeltaTime(), t = m_state.GetTimeInState();
    // The frame now flickers white; the lights follow it even where the frame is not drawn.
    StepFrameBlinks(dt);
    ControllerLight::SetColorAll(m_frameOn ? kDevoveTowerWhite : kDevoveTowerGreen, kDevoveTowerLightPriority);
    if (m_frameOn) DrawScreenFrame(kDevoveTowerWhite);
    HoldGroundedPlayersIdle(false);
    StunJitter();
    UpdateTowerGlide(dt);
    if (m_state.PassedTime(3.0f) || m_state.PassedTime(6.0f)) StartFrameBlinks();
    for (f32 at : kDevoveRevealShakes) {
        if (m_state.PassedTime(at)) LevelObjectUtil::ShakeCamera(GetEnv(), kDevoveRevealShake, kDevoveRevealShakeTime);
    }
    if (t < kDevoveRevealTime) {
        UpdateRevealSmoke(t);
        return;
    }
    for (tbAnimComponent* smoke : m_revealSmoke) {
        if (smoke) smoke->PlaySequence("outro", 1, 1.0f, true);
    }
    ControllerLight::SetColorAll(kDevoveTowerGreen, kDevoveTowerLightPriority);
    m_state.SetState(kState_TowerHandOver);
}

bool RidizoZedoveBoss::WalkFirstHeroToCentre() {
    gkEnvPlayer* first = PlayerUtil::GetPlayerActiveCount() > 0 ? PlayerUtil::GetPlayerActive(0) : nullptr;
    tbActor* hero = first ? first->GetActor() : nullptr;
    if (!hero) return false;
    const f32 dx = GetCameraPosition().x - hero->GetPosition().x;
    if (std::fabs(dx) <= kDevoveTowerWalkSlack) {
        first->ClearScriptedInput();
        hero->FaceTowardX(GetPosition().x);
        return false;
    }
    first->SetScriptedInput(PlayerUtil::kButtonRight, dx > 0.0f);
    first->SetScriptedInput(PlayerUtil::kButtonLeft, dx < 0.0f);
    return true;
}

void RidizoZedoveBoss::HoldGroundedPlayersIdle(bool firstWalking) {
    for (int32 i = firstWalking ? 1 : 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
        if (player && player->IsOnGround()) player->RequestIdle();
    }
}

bool RidizoZedoveBoss::UpdateTowerGlide(f32 dt) {
    const f32 before = m_revealTime;
    m_revealTime += dt;
    if (before < kDevoveTowerFormTime && m_revealTime >= kDevoveTowerFormTime) Sound(kDevoveTowerSound_Form);
    if (m_revealTime < kDevoveTowerGlideDelay) return false;
    const gkEnv* screen = GetScreen();
    if (!(screen && screen->IsModeChallenge())) SpawnEssenceRing();
    SetVelocity(tbVector3());
    m_glideTween.Update(dt);
    const f32 t = m_glideTween.m_value;
    SetPosition(m_glideFrom + (m_glideTo - m_glideFrom) * t);
    TurnToward(GetCameraPosition().x - GetPosition().x);
    for (tbActorRef& ref : m_essences) {
        if (auto* essence = dynamic_cast<DevoveEssence*>(ref.Get())) essence->SetAnchor(GetPosition());
    }
    return m_glideTween.IsDone();
}

void RidizoZedoveBoss::SpawnEssenceRing() {
    tbEnv* env = GetEnv();
    if (m_essenceRingDone || !env) return;
    m_essenceRingDone = true;
    DevoveEssence* leader = nullptr;
    for (int32 i = 0; i < kEssenceRingCount; ++i) {
        auto* essence = new (std::nothrow) DevoveEssence(env, nullptr, GetPosition(), nullptr, kDevoveRingTypes[i]);
        if (!essence) continue;
        if (!leader) leader = essence;
        essence->GetStateComponent().ForceState(DevoveEssence::kState_OrbitRise);
        essence->SetLeader(leader);
        essence->SetSpeed(kDevoveRingSpeed);
        essence->SetSlot(kDevoveRingSlots[i]);
        essence->SetAnchor(GetPosition());
        env->AddActor(essence);
        m_essences[i].Set(essence);
    }
}

void RidizoZedoveBoss::RemoveEssenceRing() {
    for (tbActorRef& ref : m_essences) {
        if (tbActor* essence = ref.Get()) essence->SetFlag(kFlag_DestroyPending);
        ref.Set(nullptr);
    }
}

void RidizoZedoveBoss::StartFrameBlinks() {
    if (!m_frameDraw) {
        m_frameDraw = new (std::nothrow) tbShapeDraw(&passWorld, 0, 8);
        if (m_frameDraw) AddComponent(m_frameDraw, true);
    }
    m_frameInterval = m_frameTimer = kDevoveFrameFirstStep;
    m_frameOn = true;
    m_frameBlinks = 0;
}

void RidizoZedoveBoss::StepFrameBlinks(f32 dt) {
    m_frameTimer -= dt;
    if (m_frameTimer > 0.0f) return;
    if (m_frameBlinks == 0) Sound(kDevoveFrameSound);
    ++m_frameBlinks;
    if (m_frameBlinks % 2 == 0) m_frameInterval *= 1.5f;
    m_frameTimer = m_frameInterval;
    if (m_frameBlinks < kDevoveFrameToggles) m_frameOn = !m_frameOn;
}

void RidizoZedoveBoss::DrawScreenFrame(uint32 colour) {
    // The option for fewer screen effects keeps the frame away; its rhythm and sound stay.
    if ((g_saveRecord.uScreenEffectType & 1u) != 0) return;
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!m_frameDraw || !camera) return;
    tbShape view;
    camera->GetViewBounds(view);
    const tbVector3 centre = (view.GetMax() + view.GetMin()) * 0.5f;
    const tbVector3 half = view.GetMax() - centre;
    tbShape frame;
    frame.SetCenter(tbVector3(centre.x, centre.y, GetPosition().z + kDevoveFrameDepth));
    frame.SetHalfExtents(tbVector3(half.x + kDevoveFrameMargin, half.y + kDevoveFrameMargin, 0.0f));
    m_frameDraw->AddRect(frame, colour, false);
}

void RidizoZedoveBoss::EnterTowerDefeat() {
    GigaHesmalinGround::CreateRow(false, true);
    if (!m_frameDraw) StartFrameBlinks();
    // A retry after a death comes back to the giant.
    if (m_spawnPointOfScene) m_spawnPointOfScene->SetKeptValue(0, kDevoveTowerGiantValue);
    PlayerUtil::SetInputEnabledAllActive(false);
}
