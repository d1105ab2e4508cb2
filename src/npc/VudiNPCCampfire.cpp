// The host's states 13 to 29: the camp-fire scenes after the boss stages, the health-potion
// gift and the essence machine.
#include "npc/VudiNPC.h"

#include <algorithm>

#include "anim/tbAnimComponent.h"
#include "core/tbLogOnce.h"
#include "effects/SparkleEffect.h"
#include "framework/ControllerLight.h"
#include "framework/DialogueManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "heroes/DevoveEssence.h"
#include "input/tbController.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "objects/LevelObjectUtil.h"
#include "objects/PotionPillar.h"
#include "pickups/ItemPickup.h"
#include "player/Player.h"
#include "sound/tbSoundEvent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr uint32 kVudiCampfireWhite = 0xFFFFFFFFu;
constexpr uint32 kVudiCampfireBlack = 0xFF000000u;
constexpr uint32 kVudiCampfireDark = ControllerLight::MakeColor(10, 2, 4);
constexpr int32 kVudiMaxHealthUpgrade = 3;
constexpr int32 kVudiEssenceHeldState = 19, kVudiEssenceStuck = 21, kVudiEssenceDoneState = 22;
constexpr int32 kVudiEssenceInMachine = 28, kVudiEssenceDrawnIn = 31, kVudiEssenceOutput = 32;
constexpr f32 kVudiEssenceTravel = 1.5f;
const char* const kVudiStuckLines[3] = {"VudiCampfire_3_Stuck1_01", "VudiCampfire_3_Stuck2_01",
                                        "VudiCampfire_3_Stuck3_01"};
constexpr int32 kVudiStuckSounds[3] = {545, 546, 547};
constexpr int32 kVudiLeverTryCount = 3;

uint8 VudiByte(int32 v) { return uint8(v & 0xFF); }

uint32 VudiRgb(int32 r, int32 g, int32 b) { return ControllerLight::MakeColor(VudiByte(r), VudiByte(g), VudiByte(b)); }

/// Every active player's companion is held (or let go) while the lever sticks.
void VudiHoldCompanions(bool hold) {
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        if (gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i)) player->SetFairyHold(hold);
    }
}

}  // namespace

void VudiNPC::StateRisingPillar() {
    tbGameCamera* camera = Camera();
    if (camera) {
        camera->SetFollowTargets(false);
        camera->SetIgnoreBounds(true);
    }
    Player* player = NeedPlayer();
    if (!player || !camera) return;
    if (!GetPillar(0)) {
        StopMusic();
        player->SetInputEnabled(false);
        Owner()->FaceRight();
        if (m_pAnim) {
            m_pAnim->PlaySequence("danceIntro", -1, 0.0f, false);
            m_pAnim->Update(0.0f);
        }
        m_riseTime = 0.0f;
        const tbVector3 at = camera->GetPosition();
        const tbVector3 place(at.x - (camera->GetViewWidth() * 0.5f + 2.4f) + 32.0f,
                              at.y + camera->GetViewHeight() * 0.5f, 0.0f);
        PotionPillar* pillar = MakePillar(place, kTweenCurve_Linear, 2.2f, -24.0f);
        if (!pillar) return;
        pillar->SetFrozen(true);
        pillar->SetSlideBack(true);
        pillar->SetHeroRider(player);
        const tbVector3 p = player->GetPosition();
        player->SetPosition(tbVector3(place.x, p.y, p.z), false);
        player->FaceLeft();
        m_riseTime = std::max(m_riseTime, 2.2f);
        pillar->SetCarrying(true);
        pillar->Update(0.0f);
        player->Update(0.0f);
        m_pillars[0].Set(pillar);
    }
    if (At(1.5f)) {
        m_danceState.SetState(0);
        m_state.SetState(kState_PushDance);
    }
}

void VudiNPC::StatePushDance() {
    RunDance();
    PotionPillar* pillar = GetPillar(0);
    tbController* pad = Pad();
    if (pad && pad->AnyActionActive()) {
        m_pushTimer = 1.0f;
        if (m_loopSound.IsEmpty()) StartLoopSound(0.5f);
    }
    if (!pillar) return;
    if (m_pushTimer > 0.0f) {
        if (!m_loopSound.IsEmpty()) {
            m_loopSound->SetVolume(0.5f);
            m_loopSound->SetPitch(0.0f);
        }
        pillar->SetFrozen(false);
        m_pushTimer -= m_lastDt;
    } else {
        pillar->SetFrozen(true);
        m_pushTimer = 0.0f;
        if (pillar->GetRiseValue() <= 0.0f) {
            StopLoopSound();
        } else if (!m_loopSound.IsEmpty()) {
            m_loopSound->SetVolume(0.25f);
            m_loopSound->SetPitch(-0.05f);
        }
    }
    if (pillar->GetRiseValue() >= 1.0f) {
        StopLoopSound();
        m_state.SetState(kState_Surprise);
    }
}

void VudiNPC::StateSurprise() {
    Player* player = GetPlayer();
    const bool surprised = m_pAnim && m_pAnim->IsPlaying("surprised");
    if (surprised) {
        SetLight((m_state.GetUpdateCount() % 20) < 10 ? ControllerLight::GetDefaultColor() : kVudiCampfireWhite);
    } else if (Pad()) {
        ControllerLight::SetColor(Pad(), ControllerLight::GetDefaultColor(), 5);
    }
    if (FirstFrame()) {
        if (m_pAnim) m_pAnim->PlaySequence("surprised", -1, 1.0f, false);
        Owner()->FaceRight();
        Shake(2.0f, 1.0f);
        if (!m_exclamation)
            m_exclamation = LevelObjectUtil::AddSprite(Owner(), "objects/fishingRod.anb", tbVector3(0.0f, 6.4f, 0.9f));
        m_exclamation->PlaySequence("exclamation", -1, 1.0f, false);
        m_exclamation->SetVisible(true);
        StopMusic();
        if (gkWorld::Exists()) gkWorld::GetInstance()->SetMenuGateFlag(true);
        PlaySound(326);
        PlaySound(147);
    }
    if (At(0.5f) && m_exclamation && player) {
        m_exclamation->SetOffset(tbVector3(0.0f, 3.2f, 0.9f));
        m_exclamation->SetFollowTarget(&player->GetTransform(), tbTransformFollowerComponent::kFollow_Position |
                                                                    tbTransformFollowerComponent::kFollow_Scale);
        PlaySound(326);
    }
    if (!At(1.0f)) return;
    EndPillarTransition();
    StopLoopSound();
    if (player) {
        const tbVector3 p = player->GetPosition();
        player->SetPosition(tbVector3(p.x, kSurpriseHeight, p.z), false);
    }
    if (m_exclamation) m_exclamation->SetVisible(false);
    StartDialogue(m_sceneKey);
    if (m_pAnim) m_pAnim->PlaySequence("embarassed", -1, 1.0f, false);
    m_state.SetState(kState_RunBack);
    Owner()->FaceRight();
    if (Pad()) ControllerLight::SetColor(Pad(), ControllerLight::GetDefaultColor(), 5);
}

void VudiNPC::StateRunBack() {
    NPCEntity* owner = Owner();
    if (FirstFrame()) {
        m_reached = 0;
        m_runBackDevove = 0;
        m_runBackVudi = 0;
        owner->FaceLeft();
        m_context.component->m_approachEnabled = false;
    }
    const bool finished = DialogueFinished();
    const auto hubMusic = [this]() {
        if (!WorldHasMusic()) {
            PlayMusic(kMusic_Hub);
            if (gkWorld::Exists()) gkWorld::GetInstance()->ReapplyMusicParameter();
        }
    };
    if (TriggerIs("runBackVudi") || m_runBackVudi || finished) {
        m_runBackVudi = 1;
        if (owner->GetPosition().x > m_homePos.x) {
            if (m_pAnim && !m_pAnim->IsPlaying("walk")) m_pAnim->PlaySequence("walk", -1, 1.0f, false);
            owner->SetPosition(owner->GetPosition() + tbVector3(-10.0f * m_lastDt, 0.0f, 0.0f));
            if (owner->GetPosition().x < m_homePos.x) owner->SetPosition(m_homePos);
        } else if (owner->IsFacingLeft()) {
            owner->FaceRight();
            if (m_pAnim) m_pAnim->PlaySequence("idle", -1, 1.0f, false);
        }
    }
    if (TriggerIs("idle") || finished) {
        if (m_pAnim && !m_pAnim->IsPlaying("walk")) m_pAnim->PlaySequence("idle", -1, 1.0f, false);
        hubMusic();
    }
    if (TriggerIs("embarassed") && m_pAnim) m_pAnim->PlaySequence("idleAngry", -1, 1.0f, false);
    Player* player = GetPlayer();
    if ((TriggerIs("runBackDevove") || m_runBackDevove || finished) && player) {
        m_runBackDevove = 1;
        m_runBackVudi = 1;
        if (!m_reached) WalkPlayerToSpot(player, m_homePos.x + 4.8f, m_homePos.x + 8.0f);
    }
    if (m_reached && finished && owner->IsFacingRight()) {
        hubMusic();
        if (m_pAnim) m_pAnim->PlaySequence("idle", -1, 1.0f, false);
        m_context.component->m_approachEnabled = true;
        SetPlayerInput(false);
        StartDialogue(m_pendingKey);
        m_pendingKey = nullptr;
        m_state.SetState(kState_Talk);
    }
}

void VudiNPC::StateStuckEssence() {
    Player* player = NeedPlayer();
    if (!player) return;
    player->SetInputEnabled(false);
    if (FirstFrame()) {
        TurnPlayerToOwner(player);
        StartDialogue(m_sceneKey);
    }
    if (!m_essenceSpawned && m_scene != kScene_FirstMeeting && m_scene != kScene_FromCatapult &&
        (DialogueFinished() || TriggerIs("dropEssence"))) {
        MakeHeldEssence(player, true);
        m_essenceSpawned = 1;
        player->PlayAnim("presentItem", -1, 1.0f, 0);
        ShowLever(true);
        m_pLeverAnim->PlaySequence("leverFlip", 1, 1.0f, true);
    }
    auto* essence = static_cast<DevoveEssence*>(m_pEssence.Get());
    if (!essence) return;
    tbAnimComponent* playerAnim = player->GetAnim();
    if (playerAnim && playerAnim->IsPlaying("presentItem") && playerAnim->GetSequenceTime() > 1.0f)
        player->PlayAnim("idle", -1, 1.0f, 0);
    if (essence->GetState() != kVudiEssenceStuck || !m_pAnim) return;
    if (m_pAnim->IsPlaying("pullLeverStuck")) {
        const f32 seq = m_pAnim->GetSequenceTime();
        if (seq > 0.7f && !m_leverStuckSound) {
            m_leverStuckSound = 1;
            PlaySound(168);
        }
        if (seq > 1.5f) m_state.SetState(kState_StuckLever);
    } else {
        m_pLeverAnim->PlaySequence("leverPulledStuck", 1, 1.0f, true);
        ShowLever(false);
        m_pAnim->PlaySequence("pullLeverStuck", 1, 1.0f, true);
        PlaySound(170);
        PlaySound(167);
    }
}

void VudiNPC::StateStuckLever() {
    Player* player = NeedPlayer();
    if (!player) return;
    player->SetInputEnabled(false);
    VudiHoldCompanions(true);
    if (FirstFrame()) {
        m_timer = 0.0f;
        if (m_leverTries < kVudiLeverTryCount) StartDialogue(kVudiStuckLines[m_leverTries]);
        PlayMusic(kMusic_Stuck);
    }
    if (m_leverFlashTimer > 0.0f) {
        const f32 f = 2.0f * m_leverFlashTimer;
        const int32 rg = 250 - int32(230.0f * f), b = 250 - int32(25.0f * f);
        SetLight(VudiRgb(rg, rg, b));
        m_leverFlashTimer -= m_lastDt;
    } else {
        const int32 h = int32(100.0f * f32(m_state.GetUpdateCount() % 12) / 12.0f);
        SetLight(VudiRgb(116 - h, 116 - h, 116 - h));
    }
    if (DialogueFinished()) {
        if (m_timer <= 0.2f) {
            m_timer += m_lastDt;
        } else {
            tbController* pad = Pad();
            if (pad && pad->ActionHeldTimeOrPressed("left") > 0.0f) {
                m_leverFlashTimer = 0.5f;
                if (m_leverSounds == m_leverTries && m_leverSounds < kVudiLeverTryCount &&
                    HasSoundScene(gkWorld::kMusicScene)) {
                    tbSoundHandle sound;
                    m_context.component->GetSound().Play(sound, kVudiStuckSounds[m_leverSounds], gkWorld::kMusicScene);
                    sound.Release();
                    ++m_leverSounds;
                }
                player->SetScriptedInput(44, true);
                m_timer += m_lastDt;
            } else {
                player->ClearScriptedInput();
            }
        }
    }
    if (m_timer <= 0.5f) return;
    player->ClearScriptedInput();
    ++m_leverTries;
    m_state.SetState(m_leverTries >= kVudiLeverTryCount ? kState_Darkness : kState_StuckLever, true);
}

void VudiNPC::DarkFlashes(bool darkOnOddToFive) {
    m_flashInterval -= m_lastDt;
    if (m_flashInterval <= 0.0f) {
        m_flashInterval = 0.05f;
        ++m_flashCount;
    }
    const bool light = darkOnOddToFive ? !(m_flashCount == 1 || m_flashCount == 3 || m_flashCount == 5)
                                       : (m_flashCount == 1 || m_flashCount == 3);
    if (light) {
        DefaultLight();
    } else {
        DrawScreenBorder(kVudiCampfireBlack);
        SetLight(kVudiCampfireDark);
    }
}

void VudiNPC::StateDarkness() {
    if (FirstFrame()) {
        StopSceneSounds(gkWorld::kMusicScene);
        PlaySound(250);
        m_flashInterval = 0.05f;
        m_flashCount = 0;
    }
    DarkFlashes(false);
    if (Time() < 1.2f) m_timer = 0.0f;
    if (At(1.2f)) StartDialogue("VudiCampfire_3_Dark1_01");
    if (Time() <= 1.2f || !DialogueFinished()) return;
    const f32 before = m_timer;
    m_timer += m_lastDt;
    if (before < 0.6f && m_timer >= 0.6f) StartDialogue("VudiCampfire_3_Dark1_02");
    if (m_timer > 2.0f) m_state.SetState(kState_ZidevComes);
}

void VudiNPC::StateZidevComes() {
    NPCEntity* owner = Owner();
    if (FirstFrame()) {
        PlaySound(386);
        m_flashInterval = 0.05f;
        m_flashCount = 0;
        if (!GetZidev()) {
            NPCEntity* zidev = MakeSideNpc(kZidevBundle, owner->GetPosition() - tbVector3(8.0f, 0.0f, 0.0f), true);
            if (zidev) {
                zidev->PlaySequence("walk", -1);
                zidev->SetCullMode(0);
            }
            m_pZidev.Set(zidev);
        }
        StopMusic();
    }
    if (NPCEntity* zidev = GetZidev()) {
        zidev->FaceRight();
        if (zidev->GetPosition().x <= owner->GetPosition().x - 3.2f) {
            zidev->PlaySequence("walk", -1, 1.5f, false);
            zidev->SetPosition(zidev->GetPosition() + tbVector3(10.0f * m_lastDt, 0.0f, 0.0f));
        } else {
            zidev->PlaySequence("idle", -1);
        }
    }
    DarkFlashes(true);
    if (Time() > 0.5f) m_state.SetState(kState_ZidevLine);
}

void VudiNPC::StateZidevLine() {
    Player* player = NeedPlayer();
    if (!player) return;
    NPCEntity* owner = Owner();
    // He speaks here; only once he has walked off is he gone for good.
    if (FirstFrame() && !GetZidev()) {
        NPCEntity* zidev = MakeSideNpc(kZidevBundle, owner->GetPosition() - tbVector3(3.2f, 0.0f, 0.0f), true);
        if (zidev) zidev->SetCullMode(0);
        m_pZidev.Set(zidev);
    }
    if (FirstFrame()) {
        StartDialogue("VudiCampfire_3_05");
        if (!m_exclamation) m_exclamation = LevelObjectUtil::AddSprite(Owner(), "objects/fishingRod.anb", tbVector3());
        m_exclamation->SetOffset(tbVector3(0.0f, 3.52f, 0.9f));
        m_exclamation->PlaySequence("exclamation", -1, 1.0f, false);
        m_exclamation->SetVisible(false);
        m_exclamation->SetFollowTarget(&player->GetTransform(), tbTransformFollowerComponent::kFollow_Position |
                                                                    tbTransformFollowerComponent::kFollow_Scale);
        m_reached = 0;
        if (NPCEntity* zidev = GetZidev()) zidev->PlaySequence("idle", -1);
    }
    const bool finished = DialogueFinished();
    const bool jump = finished || TriggerIs("zidevJump");
    if (finished || TriggerIs("zidevLeave")) m_zidevLeaves = 1;
    player->SetInputEnabled(false);
    if (m_zidevLeaves && !WorldHasMusic()) {
        PlayMusic(kMusic_Hub);
        if (gkWorld::Exists()) gkWorld::GetInstance()->ReapplyMusicParameter();
    }
    if (m_pAnim && !m_pAnim->IsPlaying("pullLeverStuck")) {
        const f32 seq = m_pAnim->GetSequenceTime();
        if (seq > 1.2f) {
            player->FaceLeft();
            m_exclamation->SetVisible(false);
        }
        if (seq > 3.2f) owner->FaceRight();
    }
    if (!m_reached && jump) {
        if (m_pAnim && m_pAnim->IsPlaying("pullLeverStuck")) {
            m_pAnim->PlaySequence("idle", -1, 1.0f, false);
            ShowLever(true);
            owner->FaceLeft();
        }
        if (std::fabs(player->GetPosition().x - owner->GetPosition().x) < 4.2f) {
            m_exclamation->SetVisible(true);
            player->SetScriptedInput(47, true);
        } else {
            player->ClearScriptedInput();
            m_reached = 1;
        }
    }
    if (!finished || !m_reached) return;
    owner->FaceRight();
    player->FaceLeft();
    m_exclamation->SetVisible(false);
    StartDialogue(m_pendingKey);
    m_pendingKey = nullptr;
    player->SetInputEnabled(false);
    m_essenceSpawned = 0;
    m_state.SetState(kState_Talk);
    VudiHoldCompanions(false);
}

void VudiNPC::StateFourthCampfire() {
    if (m_pAnim) m_pAnim->SetVisible(false);
    tbGameCamera* camera = Camera();
    if (FirstFrame()) {
        StopMusic();
        SpawnZidev();
        if (camera) {
            camera->SetFollowTargets(false);
            camera->SetIgnoreBounds(true);
        }
        if (!GetPillar(0)) {
            PlaySound(169);
            PlaySound(147);
            SetPlayerInput(false);
            StartLoopSound(-1.0f);
            Owner()->SetCullMode(0);
            StartTransitionPillars(true);
        }
    }
    if (At(2.1f)) {
        PlaySound(144);
        StopLoopSound();
    }
    if (Time() <= 2.6f) return;
    // Zidev's pillar is held where it stands, so the arrival counts the other five.
    if (!m_fourthTalk && AllPillarsArrived(kZidevPillar)) {
        DestroyPillars(1);
        if (camera) {
            camera->SetFollowTargets(true);
            camera->SetIgnoreBounds(false);
        }
        if (Player* player = GetPlayer()) {
            player->PlayAnim("idle", -1, 1.0f, 0);
            player->RestoreCollisionFilter();
            player->ResetGravity();
            ClearFlagsComponentBit(player);
        }
        Owner()->SetCullMode(4);
        StartDialogue("VudiCampfire_4_01");
        m_fourthTalk = 1;
    } else if (m_fourthTalk && DialogueFinished()) {
        StartDialogue("VudiCampfire_4_02");
        m_state.SetState(kState_ZidevRidesAway);
    }
}

void VudiNPC::StateZidevRidesAway() {
    PotionPillar* pillar = GetPillar(1);
    if (FirstFrame()) {
        if (pillar) pillar->SetFrozen(false);
        PlaySound(147);
        PlaySound(169);
        StartLoopSound(-1.0f);
    }
    if (At(1.3f)) {
        PlaySound(365);
        DialogueManager::GetInstance().CloseNow();
        StartDialogue("VudiCampfire_4_03");
    }
    if (At(2.0f)) PlaySound(144);
    // A pillar that finished its ride before 2.5 s goes too: the scene waits for it to be gone.
    if (Time() > 2.5f && pillar) {
        pillar->ClearRiders();
        pillar->Destroy();
        m_pillars[1].Set(nullptr);
        pillar = nullptr;
        StopLoopSound();
    }
    if (Time() <= 2.75f || pillar || !DialogueFinished()) return;
    PlayMusic(kMusic_Hub);
    if (m_pendingKey) {
        m_context.component->m_locked = false;
        StartDialogue(m_pendingKey);
        m_pendingKey = nullptr;
        m_hadKey = 0;
        SetPlayerInput(false);
    }
    m_state.SetState(kState_FifthCampfire);
}

void VudiNPC::StateFifthCampfire() {
    RunDance();
    if (m_pendingKey) {
        if (m_scene != kScene_SixthCampfire) m_context.component->m_locked = false;
        StartDialogue(m_pendingKey);
        m_pendingKey = nullptr;
        SetPlayerInput(false);
    }
    if (!DialogueFinished()) return;
    if (m_scene == kScene_SixthCampfire) {
        if (g_saveSlot.uGameCompleteCount != 0) {
            m_state.SetState(kState_SixthTalk);
        } else {
            StartDialogue("ZidevShop_HealthUpgrade");
            m_scene = kScene_Shop;
            m_state.SetState(kState_GiftWait);
        }
    } else if (m_scene == kScene_Encounter) {
        SetPlayerInput(true);
        m_state.SetState(kState_Shop);
    } else {
        OfferShopDialogue();
        m_state.SetState(kState_Shop);
    }
}

void VudiNPC::StateGiftWait() {
    if (FirstFrame()) m_giftTimer = 0.0f;
    Player* player = NeedPlayer();
    if (!player) return;
    player->SetInputEnabled(false);
    tbAnimComponent* anim = player->GetAnim();
    if (DialogueFinished() && player->GetPlayerState() == Player::kPlayerState_Idle &&
        !(anim && anim->IsPlaying("presentItem"))) {
        m_giftTimer += m_lastDt;
        if (m_giftTimer > 0.25f) m_state.SetState(kState_HealthPotion);
    }
}

void VudiNPC::StateHealthPotion() {
    Player* player = NeedPlayer();
    if (!player) return;
    player->SetInputEnabled(false);
    tbEnv* env = m_context.env;
    if (FirstFrame()) {
        player->PlayAnim("presentItem", -1, 1.0f, 0);
        PlaySound(154);
        m_drinkTimer = 0.0f;
        if (!m_bottleAnim)
            m_bottleAnim =
                LevelObjectUtil::AddSprite(Owner(), "objects/droppedDevoveBottle.anb", tbVector3(-0.7f, 2.7f, 0.75f));
        m_bottleAnim->SetFollowTarget(&player->GetTransform(), tbTransformFollowerComponent::kFollow_Position |
                                                                   tbTransformFollowerComponent::kFollow_Scale);
        m_bottleAnim->PlaySequence("dropped", -1, 1.0f, false);
        m_bottleAnim->SetVisible(true);
    }
    const tbVector3 at = player->GetPosition();
    if (At(1.5f)) {
        m_bottleAnim->SetVisible(false);
        player->AddComponent(SparkleEffect::MakeGlitter(env, at), true);
        player->PlayAnim("drinkLoopHealth", -1, 1.0f, 0);
        PlaySound(355);
    }
    tbController* pad = Pad();
    const bool skip = Time() > 1.5f && pad && pad->ActionPressed("start") > 0.0f;
    if (Time() < 3.5f && !skip && m_drinkTimer == 0.0f) return;
    player->PlayAnim("idle", -1, 1.0f, 0);
    if (!DialogueFinished()) return;
    if (m_drinkTimer == 0.0f) {
        if (g_saveSlot.uPlayerHealthUpgrade < uint32(kVudiMaxHealthUpgrade)) ++g_saveSlot.uPlayerHealthUpgrade;
        player->AddHealthUpgrade(2);
        player->Heal(2);
        PlaySound(284);
        player->AddComponent(SparkleEffect::MakeGlitter(env, at), true);
        ItemPickup::CheckFullUpgrades(false);
    }
    m_drinkTimer += m_lastDt;
    if (m_drinkTimer <= 0.5f) return;
    if (IsZidevMode()) {
        m_state.SetState(kState_SixthTalk);
    } else {
        OfferShopDialogue();
        m_state.SetState(kState_Shop);
    }
}

void VudiNPC::StateSixthTalk() {
    // No earlier state of the sixth camp fire hands the boss's essence over, and the machine
    // below waits for it: it is offered here, as the other camp fires offer theirs in the talk.
    if (m_campfireBossId != 0) OfferEssence();
    auto* essence = static_cast<DevoveEssence*>(m_pEssence.Get());
    if (!m_sixthTalk) {
        if (Time() <= 1.0f) return;
        if (m_essenceOffered && essence && essence->GetState() != kVudiEssenceDoneState) return;
        if (!essence || essence->GetState() == kVudiEssenceDoneState || DialogueFinished()) {
            StartDialogue("VudiCampfire_6_01");
            m_sixthTalk = 1;
            g_saveSlot.uDialogueFlags |= m_dialogueFlagBit;
        }
        return;
    }
    if (essence || !DialogueFinished() || Time() <= 2.0f) return;
    auto* last = static_cast<DevoveEssence*>(m_pLastEssence.Get());
    if (last && last->GetState() == kVudiEssenceInMachine) {
        m_state.SetState(kState_EssenceMachine);
    } else if (last) {
        last->SetSpeed(kVudiEssenceTravel);
    }
}

void VudiNPC::StateEssenceMachine() {
    tbEnv* env = m_context.env;
    if (FirstFrame()) SpawnZidev();
    NPCEntity* zidev = GetZidev();
    if (!zidev && !m_zidevMissingTold) {
        m_zidevMissingTold = 1;
        tbLog("VudiNPC: the essence machine has no Zidev to pull its lever; his gestures are skipped\n");
    }
    if (FirstFrame()) {
        m_pLeverAnim->PlaySequence("leverPulled", 1, 1.0f, true);
        ShowLever(false);
        if (zidev) zidev->PlaySequence("pullLever", 1);
        m_prevZidevFrame = -1;
        if (env) {
            tbActor* found[50] = {};
            const uint32 count = env->FindActorsByType(50, found, DevoveEssence::kTypeKey);
            for (uint32 i = 0; i < count; ++i) static_cast<DevoveEssence*>(found[i])->RequestState(kVudiEssenceDrawnIn);
        }
    }
    if (zidev && zidev->IsPlaying("pullLever")) {
        const int32 frame = zidev->GetAnim() ? zidev->GetAnim()->GetFrame() : -1;
        if (frame != m_prevZidevFrame && frame == 4) {
            Shake(15.0f, 0.4f);
            PlaySound(166);
        }
        m_prevZidevFrame = frame;
    }
    if (At(4.4f) && env) {
        Shake(10.0f, 0.4f);
        auto* output = new DevoveEssence(env, nullptr, GetMarker("essence_machine_idle"), nullptr, m_campfireBossId);
        output->RequestState(kVudiEssenceOutput);
        env->AddActor(output);
    }
    if (zidev && zidev->IsPlaying("pullLever") && zidev->IsSequenceDone("pullLever")) {
        zidev->PlaySequence("idle", -1);
        ShowLever(true);
        SetPlayerInput(false);
    }
    Player* player = GetPlayer();
    if (At(6.4f) && player) {
        player->PlayAnim("presentItem", -1, 1.0f, 0);
        player->FaceRight();
    }
    if (Time() <= 11.0f) return;
    if (env && env->FindActorByType(DevoveEssence::kTypeKey)) return;
    PlaySound(154);
    if (player) {
        player->PlayAnim("idle", -1, 1.0f, 0);
        const tbVector3 at = player->GetPosition();
        Owner()->AddComponent(SparkleEffect::MakeGlitter(env, at), true);
        player->SetInputEnabled(true);
    }
    m_state.SetState(kState_Shop);
    DefaultLight();
}
