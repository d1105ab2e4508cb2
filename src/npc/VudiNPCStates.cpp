// The host's states 0 to 12: the pillar transition, the shop, the walks to the talk spot, the
// talk, the lever show with the ride down into the brewhall, the arrival and the researches.
#include "npc/VudiNPC.h"

#include "anim/tbAnimComponent.h"
#include "effects/DebrisEffect.h"
#include "framework/ControllerLight.h"
#include "framework/DialogueManager.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkWorld.h"
#include "input/tbController.h"
#include "math/tbRandom.h"
#include "menus/ShopMenu.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "objects/PotionPillar.h"
#include "pickups/ItemPickup.h"
#include "player/Player.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundEvent.h"
#include "towns/OrbitCoin.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr uint32 kVudiResearchLight = 0xFF004000u;
constexpr uint32 kVudiWhite = 0xFFFFFFFFu;
constexpr uint32 kVudiCyan = ControllerLight::MakeColor(0, 255, 255);
constexpr uint32 kVudiBrewhallLight = ControllerLight::MakeColor(195, 0, 60);
constexpr int32 kVudiResearchItem = 69;
constexpr f32 kVudiCoinInterval = 0.05f;
/// The research's timeline, in seconds into the state: the coins are presented, the hands go
/// down, the speaker laughs, the coins are released, the effect shows and closes, the research
/// is done. A skip counts from the second mark and ends it after its own wait.
constexpr f32 kVudiResearchStart = 0.2f, kVudiResearchPutAwayAt = 1.0f, kVudiResearchLaughAt = 2.0f;
constexpr f32 kVudiResearchReleaseAt = 2.25f, kVudiResearchEffectAt = 3.0f, kVudiResearchEndAt = 6.0f;
constexpr f32 kVudiResearchDoneAt = 9.5f, kVudiResearchSkipFrom = 1.0f, kVudiResearchSkipWait = 0.8f;
/// The shake as the research's effect ends.
constexpr f32 kVudiResearchEndShake = 4.0f, kVudiResearchEndShakeTime = 0.3333f;
constexpr uint32 kVudiResearchMostCoins = 100;
constexpr int32 kVudiResearchCoinsPerLevel = 4;
/// The research levels before the final one.
constexpr uint32 kVudiResearchLevels = 3;
/// The light's green pulse while the coins fly (from its base up by its rise over a cycle of
/// frames), and the pale glow after the effect, over a shorter cycle.
constexpr f32 kVudiResearchGreenBase = 64.0f, kVudiResearchGreenRise = 120.0f, kVudiResearchGlowPale = 32.0f;
constexpr int32 kVudiResearchPulseFrames = 28, kVudiResearchGlowFrames = 9;
constexpr f32 kVudiFinalCoinInterval = 0.06666667f;
const tbVector3 kVudiCoinLift(0.0f, -0.2f, 0.0f);
const tbVector3 kVudiItemBelowCamera(0.2f, 1.3f, 0.0f);
const tbVector3 kVudiResearchDebris(1.6f, 4.8f, 0.0f);
constexpr f32 kVudiSpeakerDepth = 1.8f, kVudiLeverSpriteDepth = 1.7f, kVudiCastDepth = -4.5f;
constexpr int32 kVudiTalkEndFrames = 2;

/// The final research's sounds: the coins appear, fly around and vanish, the effect closes,
/// the made item flashes in and the hero holds it up.
enum VudiFinalSound : int32 {
    kVudiSound_CoinsAppear = 572,
    kVudiSound_CoinsFly = 573,
    kVudiSound_CoinsVanish = 574,
    kVudiSound_ResearchClose = 172,
    kVudiSound_Flash = 570,
    kVudiSound_ItemGet = 154,
};
/// The final research's timeline, in seconds into the state: the coins start, the effect
/// shows and the room shakes, two white flashes around the effect's end and the made item,
/// the hero walks it to the middle, shows it and the shop comes back.
constexpr f32 kVudiFinalStart = 0.2f;
constexpr f32 kVudiFinalEffectAt = 4.6f, kVudiFinalShakeAt = 4.75f;
constexpr f32 kVudiFinalFlashFrom = 9.0f, kVudiFinalEffectEndAt = 9.25f, kVudiFinalVanishAt = 9.3f;
constexpr f32 kVudiFinalItemAt = 9.4f, kVudiFinalDebrisUntil = 9.5f, kVudiFinalFlashUntil = 9.65f;
constexpr f32 kVudiFinalWalkFrom = 12.0f, kVudiFinalSpeakerRestAt = 13.0f, kVudiFinalWalkUntil = 15.0f;
constexpr f32 kVudiFinalPresentAt = 15.5f, kVudiFinalBackAt = 17.25f;
/// Until the item is made the light pulses green, from this base up by this much over a
/// cycle of this many frames.
constexpr f32 kVudiPulseGreenBase = 32.0f, kVudiPulseGreenRise = 200.0f;
constexpr int32 kVudiPulseFrames = 20;
/// The shakes: as the effect shows, and as it ends.
constexpr f32 kVudiFinalShake = 5.0f, kVudiFinalShakeTime = 0.8f;
constexpr f32 kVudiFinalEndShake = 8.0f, kVudiFinalEndShakeTime = 0.7f;
/// The made item sinks at this speed to rest this far above the hero's hands; he walks right
/// until he is this far left of the camera's middle.
constexpr f32 kVudiFinalItemRest = 0.2f, kVudiFinalItemFall = 1.5f, kVudiFinalWalkStop = 1.2f;

/// An opaque colour of the light bytes.
uint32 VudiArgb(int32 r, int32 g, int32 b) { return ControllerLight::MakeColor(uint32(r), uint32(g), uint32(b)); }

void VudiSetDepth(tbAnimComponent* anim, f32 z) {
    if (anim) anim->SetOffset(tbVector3(anim->GetOffset().x, anim->GetOffset().y, z));
}

}  // namespace

void VudiNPC::StateTransitionIn() {
    tbGameCamera* camera = Camera();
    if (camera) {
        camera->SetFollowTargets(false);
        camera->SetIgnoreBounds(true);
    }
    if (IsZidevMode()) SpawnZidev();
    if (!GetPillar(0) && FirstFrame()) {
        if (m_scene == kScene_ThirdCampfire) StopMusic();
        StartLoopSound(-1.0f);
        PlaySound(147);
        PlaySound(169);
        SetPlayerInput(false);
        Owner()->SetCullMode(0);
        StartTransitionPillars(false);
    }
    if (At(2.0f)) {
        PlaySound(144);
        StopLoopSound();
    }
    if (Time() <= 2.6f || !AllPillarsArrived()) return;
    DestroyPillars(-1);
    if (camera) {
        camera->SetFollowTargets(true);
        camera->SetIgnoreBounds(false);
    }
    if (Player* player = GetPlayer()) {
        if (m_afterTransition == kState_Shop) player->SetInputEnabled(true);
        player->PlayAnim("idle", -1, 1.0f, 0);
        player->RestoreCollisionFilter();
        player->ResetGravity();
        ClearFlagsComponentBit(player);
    }
    Owner()->SetCullMode(4);
    m_state.SetState(m_afterTransition);
}

void VudiNPC::StateShop() {
    NPCComponent* component = m_context.component;
    Player* player = GetPlayer();
    if (FirstFrame()) {
        m_talkEndFrames = 0;
        BuildRoomCeiling();
        if (IsZidevMode()) {
            SpawnZidev();
            SetShopDialogue();
            if (m_pAnim) m_pAnim->SetVisible(false);
        }
        g_saveSlot.uDialogueFlags |= m_dialogueFlagBit;
    }
    if (m_zidevWalk) {
        if (NPCEntity* zidev = GetZidev()) {
            zidev->SetPosition(zidev->GetPosition() + tbVector3(15.0f * m_lastDt, 0.0f, 0.0f));
            if (zidev->GetPosition().x >= Owner()->GetPosition().x) {
                zidev->PlaySequence("idle", -1);
                component->SetTalkEnabled(true);
                zidev->SetPosition(Owner()->GetPosition());
                zidev->FaceRight();
                m_zidevWalk = 0;
            }
        } else {
            m_zidevWalk = 0;
            component->SetTalkEnabled(true);
        }
    }
    const bool busy = component->IsShopOrTalkActive();
    if (busy && player && player->IsInputEnabled()) {
        m_talkEndFrames = 0;
        player->SetInputEnabled(false);
    }
    ShopMenu* shop = component->GetShop();
    const bool shopOpen = shop && component->m_shopOpen;
    if (shopOpen) m_saveRequested = 0;
    if (DialogueManager::GetInstance().IsRunning() || busy) {
        m_talkEndFrames = 0;
        return;
    }
    const int32 previous = m_state.GetPreviousState();
    if (shopOpen || previous == kState_Research || previous == kState_FinalResearch) SetShopDialogue();
    if (TriggerIs("researchCoin") || TriggerIs("researchCoinZidev")) {
        ClearTrigger();
        m_coinTimer = 0.0f;
        m_coinCount = 0;
        m_skip = 0;
        m_skipTimer = 0.0f;
        if (player) {
            player->SetInputEnabled(false);
            player->ClearContactFlags();
        }
        m_state.SetState(g_saveSlot.uAlchemyRecipeLevel < 3 ? kState_Research : kState_FinalResearch);
        return;
    }
    if (++m_talkEndFrames < kVudiTalkEndFrames) return;
    if (player) player->SetInputEnabled(true);
    if (m_saveRequested) {
        m_saveRequested = 0;
        g_saveManager.Save(true);
        if (tbSpawnPoint* point = Owner()->GetSpawnPoint()) {
            if (point->GetKeptValue(1) == 0.0f) point->SetKeptValue(1, 1.0f);
        }
    }
}

void VudiNPC::StateWalkToSpot() {
    Player* player = NeedPlayer();
    if (!player) return;
    if (player->IsOnGround()) {
        if (tbEnv* env = m_context.env) {
            if (tbActor* rect = env->FindActorByType(143)) rect->Destroy();
        }
        DestroySceneFigures(10);
    }
    player->SetInputEnabled(false);
    if (m_reached) return;
    const tbVector3 at = player->GetPosition();
    const tbVector3 home = Owner()->GetPosition();
    if (at.y < home.y + 4.8f) {
        if (tbAnimComponent* anim = player->GetAnim()) VudiSetDepth(anim, 1.0f);
        if (at.x < home.x + 7.2f) {
            player->SetScriptedInput(47, true);
        } else if (at.x < home.x + 8.4f) {
            TurnPlayerToOwner(player);
            StartDialogue(m_sceneKey);
            m_state.SetState(kState_Talk);
        } else {
            player->SetScriptedInput(44, true);
        }
    } else {
        player->SetScriptedInput(47, true);
    }
}

void VudiNPC::StateWalkToShopSpot() {
    Player* player = NeedPlayer();
    if (!player) return;
    player->SetInputEnabled(false);
    if (m_reached) return;
    const f32 x = player->GetPosition().x, home = Owner()->GetPosition().x;
    if (x < home + 4.0f) {
        player->SetScriptedInput(47, true);
    } else if (x >= home + 9.6f) {
        player->SetScriptedInput(44, true);
    } else {
        TurnPlayerToOwner(player);
        StartDialogue(m_sceneKey);
        m_state.SetState(IsZidevMode() ? kState_FifthCampfire : kState_Talk);
    }
}

void VudiNPC::StateTalk() {
    OfferEssence();
    SetPlayerInput(false);
    if (!DialogueFinished()) return;
    DestroySceneFigures(30);
    SetSpawnValue(1.0f);
    g_saveSlot.uDialogueFlags |= m_dialogueFlagBit;
    if (m_pendingKey) {
        StartDialogue(m_pendingKey);
        m_pendingKey = nullptr;
    } else if (m_scene == kScene_FirstMeeting || m_scene == kScene_FromCatapult) {
        if (m_pAnim && !(m_scene == kScene_FromCatapult && IsZidevMode()))
            m_pAnim->PlaySequence("getUp", 1, 1.0f, true);
        ShowLever(true);
        m_pTableAnim->SetVisible(true);
        m_state.SetState(kState_GetUp);
    } else if ((m_scene == kScene_SecondCampfire || m_scene == kScene_ThirdCampfire) &&
               g_saveSlot.uGameCompleteCount == 0) {
        StartDialogue("VudiShop_HealthUpgrade");
        m_state.SetState(kState_GiftWait);
    } else {
        OfferShopDialogue();
        m_state.SetState(kState_Shop);
    }
    SetPlayerInput(false);
}

void VudiNPC::StateGetUp() {
    SetPlayerInput(false);
    const bool zidev = IsZidevMode();
    const f32 wait = zidev ? 0.8f : 1.5f;
    const bool ended =
        zidev ? At(0.01f) : (m_pAnim && m_pAnim->IsPlaying("getUp") && m_pAnim->GetLoopsRemaining() == 0);
    if (ended && !m_pLeverAnim->IsPlaying("leverFlip")) {
        PlaySound(203);
        m_pLeverAnim->PlaySequence("leverFlip", 1, 1.0f, true);
        if (!zidev && m_pAnim) m_pAnim->PlaySequence("idleWindy", -1, 1.0f, false);
        StopMusic();
    }
    if (Time() < wait) return;
    if (tbAnimComponent* speaker = Speaker()) speaker->PlaySequence("pullLever", 1, 1.0f, true);
    m_pLeverAnim->PlaySequence("leverPulled", 1, 1.0f, true);
    ShowLever(false);
    m_prevSpeakerFrame = -1;
    m_state.SetState(kState_LeverPulled);
}

void VudiNPC::StateLeverPulled() {
    SetPlayerInput(false);
    tbAnimComponent* speaker = Speaker();
    if (!speaker) {
        m_state.SetState(kState_ReleaseProps);
        return;
    }
    const int32 frame = speaker->GetFrame();
    if (frame != m_prevSpeakerFrame && frame == (IsZidevMode() ? 4 : 2)) PlaySound(166);
    m_prevSpeakerFrame = frame;
    if (speaker->GetLoopsRemaining() != 0) return;
    speaker->PlaySequence(IsZidevMode() ? "idle" : "laugh", -1, 1.0f, false);
    ShowLever(true);
    m_state.SetState(kState_ReleaseProps);
}

void VudiNPC::StateReleaseProps() {
    SetPlayerInput(false);
    if (!At(0.5f)) return;
    // The lever and the table stay where they stand while the host rides down.
    const tbVector3 at = Owner()->GetPosition();
    for (tbAnimComponent* prop : {m_pLeverAnim, m_pTableAnim}) {
        const f32 z = prop->GetOffset().z;
        prop->SetFollowTarget(nullptr, 0);
        prop->SetPosition(tbVector3(at.x, at.y, z));
        prop->SetOffset(tbVector3());
    }
    m_state.SetState(kState_RideDown);
}

void VudiNPC::StateRideDown() {
    tbGameCamera* camera = Camera();
    Player* player = NeedPlayer();
    if (!camera || !player) return;
    if (!GetPillar(0)) {
        if (tbAnimComponent* anim = player->GetAnim()) VudiSetDepth(anim, 1.0f);
        PlaySound(147);
        PlaySound(169);
        StartLoopSound(-1.0f);
        m_riseTime = 0.0f;
        Owner()->SetCullMode(0);
        static const f32 kRise[kPillarCount] = {11.0f, 9.0f, 7.0f, 13.0f, 9.0f, 11.0f};
        const tbVector3 at = camera->GetPosition();
        for (int32 i = 0; i < kPillarCount; ++i) {
            const f32 seconds = tbRandom::Range(1.5f, 2.5f);
            const tbVector3 place(at.x - (camera->GetViewWidth() * 0.5f - 0.8f) + 8.0f * f32(i),
                                  at.y - (camera->GetViewHeight() * 0.5f + 4.8f), 0.0f);
            PotionPillar* pillar = MakePillar(place, kTweenCurve_Linear, seconds, 1.6f * kRise[i]);
            if (!pillar) continue;
            m_pillars[i].Set(pillar);
            Shake(8.0f, 1.0f);
            Shake(2.0f, 2.0f);
            if (i == 2) pillar->SetHeroRider(player);
            if (i == 1) {
                NPCEntity* zidev = GetZidev();
                if (IsZidevMode() && zidev)
                    pillar->SetNpcRider(zidev, zidev->GetAnim());
                else
                    pillar->SetNpcRider(Owner(), m_pAnim);
            }
            if (i == 1 || i == 2) m_riseTime = m_riseTime > seconds ? m_riseTime : seconds;
        }
        return;
    }
    if (Time() < m_riseTime) return;
    for (tbAnimComponent* prop : {m_pLeverAnim, m_pTableAnim})
        prop->SetPosition(prop->GetPosition() + tbVector3(0.0f, 0.0f, -1.0f));
    Shake(7.0f, 0.5f);
    Shake(2.0f, 3.0f);
    PlaySound(90);
    PlaySound(169);
    static const f32 kSink[kPillarCount] = {33.95f, 31.95f, 29.95f, 35.95f, 31.95f, 33.95f};
    for (int32 i = 0; i < kPillarCount; ++i) {
        if (PotionPillar* pillar = GetPillar(i))
            pillar->StartRise(kTweenCurve_InOutQuad, tbRandom::Range(5.0f, 5.25f), -1.6f * kSink[i]);
    }
    m_panTween[0].m_begin = 0.0f;
    m_panTween[0].m_change = 1.0f;
    m_panTween[0].Start(kTweenCurve_InOutQuad, 4.5f);
    m_panStart = camera->GetPosition();
    m_panEnd = m_panStart - tbVector3(0.0f, 41.6f, 0.0f);
    m_state.SetState(kState_Descent);
}

void VudiNPC::StateDescent() {
    tbGameCamera* camera = Camera();
    if (camera) {
        camera->SetFollowTargets(false);
        camera->SetIgnoreBounds(true);
        m_panTween[0].Update(m_lastDt);
        const tbVector3 at = m_panStart + (m_panEnd - m_panStart) * m_panTween[0].m_value;
        camera->SetPosition(at);
        camera->SetDesiredPosition(at);
        camera->SetBoundsOverride(m_roomShape);
    }
    if (At(5.0f)) {
        PlaySound(144);
        StopLoopSound();
    }
    if (At(3.0f)) SetLight(kVudiBrewhallLight);
    if (Time() < 5.4f || !AllPillarsArrived()) return;
    g_sessionManager.GetPlayerRecord(0).m_conditions[4] = !IsZidevMode();
    if (!WorldHasMusic()) PlayMusic(kMusic_Hub);
    NPCEntity* zidev = GetZidev();
    if (m_scene == kScene_FromCatapult && zidev) {
        SetShopDialogue();
        Owner()->SetPosition(zidev->GetPosition());
    } else {
        m_context.component->m_locked = false;
        StartDialogue("VudiCampfire_11_01");
    }
    EndPillarTransition();
}

void VudiNPC::StateArrival() {
    Player* player = GetPlayer();
    if (player) ClearFlagsComponentBit(player);
    if (FirstFrame()) m_talkEndFrames = 0;
    if (!DialogueFinished() || m_context.component->IsTalking()) return;
    if (TriggerIs("talkShop")) {
        g_sessionManager.SetArrivalMode(0);
        ClearTrigger();
        OfferShopDialogue();
    } else if (m_talkEndFrames >= 1) {
        g_sessionManager.SetArrivalMode(0);
        if (player) player->SetInputEnabled(true);
        m_state.SetState(kState_Shop);
    }
    ++m_talkEndFrames;
}

void VudiNPC::EndResearchEffect(f32 shake, f32 shakeTime, bool coins) {
    if (!m_pEffectAnim->IsVisible() || !m_pEffectAnim->IsPlaying("researchEffectEnd") ||
        m_pEffectAnim->GetLoopsRemaining() != 0)
        return;
    m_pEffectAnim->SetVisible(false);
    tbEnv* env = m_context.env;
    if (coins && env) {
        tbActor* found[100] = {};
        const uint32 count = env->FindActorsByType(100, found, OrbitCoin::kTypeKey);
        for (uint32 i = 0; i < count; ++i) {
            DebrisEffect::SpawnBurst(env, found[i]->GetPosition());
            found[i]->Destroy();
        }
    }
    Shake(shake, shakeTime);
    if (env) DebrisEffect::SpawnBurst(env, Owner()->GetPosition() + kVudiResearchDebris);
    PlaySound(574);
}

void VudiNPC::StateResearch() {
    Player* player = NeedPlayer();
    if (!player) return;
    const bool zidev = IsZidevMode();
    tbAnimComponent* speaker = Speaker();
    const f32 t = Time();
    player->SetInputEnabled(false);
    player->FaceLeft();
    tbController* pad = Pad();
    if (t >= kVudiResearchStart && pad && pad->ActionPressed("start") > 0.0f) m_skip = 1;
    if (m_skip && t > kVudiResearchSkipFrom) {
        // A skip before the effect's end ends the gestures at once.
        if (m_skipTimer == 0.0f && t < kVudiResearchEndAt) EndResearchGestures(player, speaker, zidev);
        m_skipTimer += m_lastDt;
    } else {
        PlayResearchCues(player, speaker, zidev);
        PulseResearchLight(t);
        ThrowResearchCoins(player, t);
    }
    EndResearchEffect(kVudiResearchEndShake, kVudiResearchEndShakeTime, true);
    if (!(t >= kVudiResearchDoneAt || (m_skip && m_skipTimer > kVudiResearchSkipWait))) return;
    FinishResearch(speaker, zidev);
}

void VudiNPC::EndResearchGestures(Player* player, tbAnimComponent* speaker, const bool zidev) {
    player->PlayAnim("idle", -1, 1.0f, 0);
    RestoreLever();
    if (speaker) speaker->PlaySequence(zidev ? "swoon" : "laughHandClosed", -1, 1.0f, false);
    m_pEffectAnim->PlaySequence("researchEffectEnd", 1, 1.0f, true);
    PlaySound(kVudiSound_ResearchClose);
}

// The research's timeline: the hero presents the coins and puts his hands down, the speaker
// laughs, the coins fly off, the effect shows and at last closes.
void VudiNPC::PlayResearchCues(Player* player, tbAnimComponent* speaker, const bool zidev) {
    if (At(kVudiResearchStart)) {
        PlaySound(kVudiSound_CoinsAppear);
        player->PlayAnim("presentItem", -1, 1.0f, 0);
        SetLight(kVudiResearchLight);
    }
    if (At(kVudiResearchPutAwayAt)) {
        player->PlayAnim("idle", -1, 1.0f, 0);
        RestoreLever();
    }
    if (At(kVudiResearchLaughAt)) {
        PlaySound(kVudiSound_CoinsFly);
        if (speaker) speaker->PlaySequence(zidev ? "excited" : "laughArmRaised", -1, 1.0f, false);
        RestoreLever();
    }
    if (At(kVudiResearchReleaseAt) && m_context.env) {
        tbActor* found[kVudiResearchMostCoins] = {};
        const uint32 count = m_context.env->FindActorsByType(kVudiResearchMostCoins, found, OrbitCoin::kTypeKey);
        for (uint32 i = 0; i < count; ++i) static_cast<OrbitCoin*>(found[i])->Release();
    }
    if (At(kVudiResearchEffectAt)) {
        m_pEffectAnim->PlaySequence("researchEffectIdle", -1, 1.0f, true);
        m_pEffectAnim->Update(0.0f);
        m_pEffectAnim->SetVisible(true);
    }
    if (At(kVudiResearchEndAt)) {
        if (speaker) speaker->PlaySequence(zidev ? "swoon" : "laughHandClosed", -1, 1.0f, false);
        m_pEffectAnim->PlaySequence("researchEffectEnd", 1, 1.0f, true);
        PlaySound(kVudiSound_ResearchClose);
    }
}

// The light pulses green while the coins fly, and glows pale after the effect's end.
void VudiNPC::PulseResearchLight(const f32 t) {
    const int32 n = m_state.GetUpdateCount();
    if (t > kVudiResearchEndAt) {
        const f32 k = f32(n % kVudiResearchGlowFrames) / f32(kVudiResearchGlowFrames);
        SetLight(VudiArgb(int32(kVudiResearchGlowPale * k), int32(kVudiResearchGreenRise * k + kVudiResearchGreenBase),
                          int32(kVudiResearchGlowPale * k)));
    } else if (t > kVudiResearchLaughAt) {
        SetLight(
            VudiArgb(0,
                     int32(kVudiResearchGreenRise * f32(n % kVudiResearchPulseFrames) / f32(kVudiResearchPulseFrames) +
                           kVudiResearchGreenBase),
                     0));
    }
}

// Each recipe level's research takes a few more coins than the last.
void VudiNPC::ThrowResearchCoins(Player* player, const f32 t) {
    const int32 total = kVudiResearchCoinsPerLevel * int32(g_saveSlot.uAlchemyRecipeLevel) + kVudiResearchCoinsPerLevel;
    if (t >= kVudiResearchStart && m_coinCount < total) {
        m_coinTimer -= m_lastDt;
        if (m_coinTimer <= 0.0f && m_context.env) {
            m_coinTimer = kVudiCoinInterval;
            const tbVector3 at = player->GetPosition() + player->GetThrowVelocity(true) + kVudiCoinLift;
            m_context.env->AddActor(new OrbitCoin(m_context.env, at, Owner(), m_coinCount, total));
            ++m_coinCount;
        }
    }
}

// The research raises the recipe level and prices the next; the last one's hint follows it.
void VudiNPC::FinishResearch(tbAnimComponent* speaker, const bool zidev) {
    DefaultLight();
    if (speaker) {
        speaker->PlaySequence("idle", -1, 1.0f, false);
        VudiSetDepth(speaker, kVudiSpeakerDepth);
    }
    VudiSetDepth(m_pLeverAnim, kVudiLeverSpriteDepth);
    ++g_saveSlot.uAlchemyRecipeLevel;
    SetResearchPrice();
    m_saveRequested = 1;
    const bool last = g_saveSlot.uAlchemyRecipeLevel >= kVudiResearchLevels;
    m_context.component->SetDialogueKey(last
                                            ? (zidev ? "ZidevPandemonium_Hint_01" : "VudiPandemonium_Hint_01")
                                            : (zidev ? "ZidevShop_Coins_Upgrade_Shop" : "VudiShop_Coins_Upgrade_Shop"));
    m_context.component->SetTalkRequested(true);
    m_state.SetState(kState_Shop);
}

void VudiNPC::StateFinalResearch() {
    Player* player = NeedPlayer();
    if (!player) return;
    tbGameCamera* camera = Camera();
    const f32 t = Time();
    player->SetInputEnabled(false);
    if (At(kVudiFinalStart)) BeginFinalResearch(player);
    if (t > kVudiFinalItemAt) {
        SetLight(kVudiCyan);
    } else if (t > kVudiFinalStart) {
        const int32 n = m_state.GetUpdateCount();
        const f32 rise = kVudiPulseGreenRise * f32(n % kVudiPulseFrames) / f32(kVudiPulseFrames);
        SetLight(VudiArgb(0, int32(rise + kVudiPulseGreenBase), 0));
    }
    const tbVector3 itemAt = camera ? camera->GetPosition() - kVudiItemBelowCamera : Owner()->GetPosition();
    PlayFinalResearchCues(player, itemAt);
    FlashFinalResearch(t, itemAt);
    if (t >= kVudiFinalStart && m_coinCount < kFinalResearchCoins) ThrowFinalResearchCoin(player);
    EndResearchEffect(kVudiFinalEndShake, kVudiFinalEndShakeTime, false);
    if (t > kVudiFinalWalkFrom && t < kVudiFinalWalkUntil) PresentFinalResearchItem(player, camera);
    FinishFinalResearch(player);
}

void VudiNPC::BeginFinalResearch(Player* player) {
    PlaySound(kVudiSound_CoinsAppear);
    player->PlayAnim("presentItem", -1, 1.0f, 0);
    player->FaceRight();
    PlaySound(kVudiSound_CoinsFly);
    if (tbAnimComponent* speaker = Speaker()) {
        speaker->PlaySequence(IsZidevMode() ? "excited" : "laughArmRaised", -1, 1.0f, false);
        VudiSetDepth(speaker, kVudiCastDepth);
    }
}

void VudiNPC::PlayFinalResearchCues(Player* player, const tbVector3& itemAt) {
    tbEnv* env = m_context.env;
    if (At(kVudiFinalShakeAt)) {
        player->PlayAnim("idle", -1, 1.0f, 0);
        Shake(kVudiFinalShake, kVudiFinalShakeTime);
        PlaySound(kVudiSound_CoinsFly);
    } else if (At(kVudiFinalEffectAt)) {
        m_pEffectAnim->PlaySequence("researchEffectIdle", -1, 1.0f, true);
        m_pEffectAnim->SetVisible(true);
    } else if (At(kVudiFinalEffectEndAt)) {
        if (tbAnimComponent* speaker = Speaker())
            speaker->PlaySequence(IsZidevMode() ? "swoon" : "laughHandClosed", -1, 1.0f, false);
        m_pEffectAnim->PlaySequence("researchEffectEnd", 1, 1.0f, true);
        PlaySound(kVudiSound_ResearchClose);
    } else if (At(kVudiFinalVanishAt)) {
        PlaySound(kVudiSound_CoinsVanish);
    } else if (At(kVudiFinalItemAt) && env) {
        PlaySound(kVudiSound_Flash);
        auto* item = new ItemPickup(env, nullptr, itemAt, kVudiResearchItem);
        item->SetTimed(false);
        item->Hold();
        env->AddActor(item);
        m_itemPickup.Set(item);
    }
}

void VudiNPC::FlashFinalResearch(f32 t, const tbVector3& itemAt) {
    const bool first = t > kVudiFinalFlashFrom && t < kVudiFinalEffectEndAt;
    const bool second = t > kVudiFinalItemAt && t < kVudiFinalFlashUntil;
    if (first || second) {
        DrawScreenBorder(kVudiWhite);
        SetLight(kVudiWhite);
    }
    tbEnv* env = m_context.env;
    if (t >= kVudiFinalEffectEndAt && t <= kVudiFinalDebrisUntil && env) {
        DebrisEffect::SpawnBurst(env, itemAt);
        DebrisEffect::SpawnBurst(env, itemAt, 0.0f, 0.0f, nullptr, true);
    }
}

void VudiNPC::ThrowFinalResearchCoin(Player* player) {
    m_coinTimer -= m_lastDt;
    tbEnv* env = m_context.env;
    if (m_coinTimer > 0.0f || !env) return;
    m_coinTimer = kVudiFinalCoinInterval;
    const tbVector3 at = player->GetPosition() + player->GetThrowVelocity(true) + kVudiCoinLift;
    auto* coin = new OrbitCoin(env, at, Owner(), m_coinCount, kFinalResearchCoins);
    env->AddActor(coin);
    coin->Burst();
    ++m_coinCount;
}

void VudiNPC::PresentFinalResearchItem(Player* player, const tbGameCamera* camera) {
    if (auto* item = static_cast<ItemPickup*>(m_itemPickup.Get())) {
        const f32 floor = player->GetPosition().y + player->GetThrowVelocity(false).y + kVudiFinalItemRest;
        if (item->GetPosition().y > floor)
            item->SetPosition(item->GetPosition() - tbVector3(0.0f, kVudiFinalItemFall * m_lastDt, 0.0f));
    }
    if (camera && player->GetPosition().x < camera->GetPosition().x - kVudiFinalWalkStop) {
        player->SetScriptedInput(Player::kScripted_RightHeld, true);
    } else {
        player->SetScriptedInput(Player::kScripted_RightHeld, false);
        player->PlayAnim("presentItem", -1, 1.0f, 0);
    }
}

void VudiNPC::FinishFinalResearch(Player* player) {
    tbAnimComponent* speaker = Speaker();
    if (At(kVudiFinalSpeakerRestAt) && speaker) {
        speaker->PlaySequence("idle", -1, 1.0f, false);
        VudiSetDepth(speaker, kVudiSpeakerDepth);
    }
    if (At(kVudiFinalPresentAt)) {
        g_saveSlot.uDialogueFlags |= kDialogue_FinalResearch;
        player->PresentItem(0);
        PlaySound(kVudiSound_ItemGet);
        if (auto* item = static_cast<ItemPickup*>(m_itemPickup.Get())) item->TryCollectBy(player);
        m_itemPickup.Set(nullptr);
    } else if (At(kVudiFinalBackAt)) {
        DefaultLight();
        m_context.component->SetDialogueKey(IsZidevMode() ? "ZidevPandemonium_Returned_02"
                                                          : "VudiPandemonium_Returned_02");
        m_context.component->SetTalkRequested(true);
        m_state.SetState(kState_Shop);
        m_saveRequested = 1;
    }
}
