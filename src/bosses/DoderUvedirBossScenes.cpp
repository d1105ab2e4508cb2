// The rival knight's scenes: his waiting state and intros, the alchemist's companions, the map
// encounter, the tower's thunder, the hub's burst out of the mirror, the plains floor break and
// the endings after his defeat.
#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "bosses/DoderUvedirBoss.h"
#include "bosses/DoderUvedirTurtle.h"
#include "bosses/HesmalinNPC.h"
#include "core/tbAssert.h"
#include "effects/AnimEffect.h"
#include "effects/DebrisEffect.h"
#include "effects/LightningArea.h"
#include "framework/DialogueManager.h"
#include "framework/ObjectUtil.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "math/tbRandom.h"
#include "npc/MirrorNPC.h"
#include "npc/NPCEntity.h"
#include "objects/BreakBlock.h"
#include "physics/tbActorComponent.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "player/Player.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"
#include "world/tbLevel.h"
#include "world/tbSpawnManager.h"

using RivalKnight = DoderUvedirBoss;

namespace {

constexpr int32 kDoderUvedirBossScenesHeroAlchemist = 1;
constexpr int32 kMaxPlayers = 8;
constexpr int32 kMusicFirst = 14, kMusicMain = 15;
constexpr int32 kPlayerReactState = 73;
constexpr int32 kDoderUvedirBossScenesBreakBlockTypeKey = 165, kDoderUvedirBossScenesMaxBreakBlocks = 42;
constexpr f32 kLightningLit = 0.5f;
constexpr f32 kDoorBottom = -6.4f, kDoorSpeed = 20.0f;
constexpr f32 kCameraPan = 24.0f, kFalkesSpeed = 15.0f;
constexpr f32 kJitter = 0.03f;

enum DoderUvedirBossScenesSceneSound : int32 {
    kDoderUvedirBossScenesSound_Die = 103,
    kDoderUvedirBossScenesSound_Laugh = 104,
    kDoderUvedirBossScenesSound_Downthrust = 109,
    kDoderUvedirBossScenesSound_CutsceneFireball = 158,
    kDoderUvedirBossScenesSound_DoorStop = 159,
    kDoderUvedirBossScenesSound_ClodLand = 164,
    kDoderUvedirBossScenesSound_ClodBreak = 165,
    kDoderUvedirBossScenesSound_LargeLand = 193,
    kDoderUvedirBossScenesSound_Runaway = 194,
    kDoderUvedirBossScenesSound_DoorSlide = 195,
    kDoderUvedirBossScenesSound_ExplodeMedium = 200,
    kDoderUvedirBossScenesSound_Jump = 245,
    kDoderUvedirBossScenesSound_Exclamation = 326,
    kDoderUvedirBossScenesSound_WalkStep = 347,
    kDoderUvedirBossScenesSound_Brandish = 361,
    kDoderUvedirBossScenesSound_TurnHead = 377,
    kDoderUvedirBossScenesSound_WindowStop = 387,
    kDoderUvedirBossScenesSound_ThunderClap = 409,
    kDoderUvedirBossScenesSound_ThunderStrike = 410,
    kDoderUvedirBossScenesSound_FloorBreak = 417,
    kDoderUvedirBossScenesSound_ShellWhistle = 773,
    kDoderUvedirBossScenesSound_DoorRumble = 838,
};

/// The acolyte's climb: its sounds by time when it climbs at its own pace.
struct TimedSound {
    f32 time;
    int32 event;
    f32 volume;
};
constexpr TimedSound kClimbSounds[] = {
    {0.9f, kDoderUvedirBossScenesSound_TurnHead, 0.3f},   {1.8f, kDoderUvedirBossScenesSound_TurnHead, 0.3f},
    {2.3f, kDoderUvedirBossScenesSound_TurnHead, 0.3f},   {3.7f, kDoderUvedirBossScenesSound_ClodLand, 0.5f},
    {5.0f, kDoderUvedirBossScenesSound_ClodBreak, 0.3f},  {6.5f, kDoderUvedirBossScenesSound_WindowStop, 0.2f},
    {6.9f, kDoderUvedirBossScenesSound_WindowStop, 0.2f}, {7.3f, kDoderUvedirBossScenesSound_WindowStop, 0.2f},
};

/// The palette swaps of the map encounter's thunder, by time.
constexpr f32 kSwapTimes[] = {1.5f, 1.9f, 2.3f, 2.7f};

bool IsAlchemistCampaign() { return int32(g_saveSlot.uPlayerType) == kDoderUvedirBossScenesHeroAlchemist; }

Player* DoderUvedirBossScenesAsPlayer(gkEnvPlayer* player) {
    return player ? dynamic_cast<Player*>(player->GetActor()) : nullptr;
}

void SetBodyFilter(tbPhysicsComponentBox2D* body, uint32 category, uint32 mask) {
    if (body) body->SetCollisionFilter(category, mask);
}

}  // namespace

bool DoderUvedirBoss::IsSceneState(int32 s) const {
    return (s >= kState_Wait && s <= kState_IntroEnd) || (s >= kState_EndingInjured && s <= kState_TowerLeap) ||
           (s >= kState_PlainsFloorBreak && s <= kState_LaunchToTurtle);
}

// --- Helpers --------------------------------------------------------------------------------------

void DoderUvedirBoss::ShowDialogue(const char* key) { DialogueManager::GetInstance().ShowDialogue(key, true, false); }

bool DoderUvedirBoss::DialogueFinished() const { return DialogueManager::GetInstance().IsFinished(); }

bool DoderUvedirBoss::IsCue(const char* word) const { return DialogueManager::GetInstance().HasEntry(word); }

void DoderUvedirBoss::LogMissingOnce(const char* what) {
    // Once for each missing thing: the names are the scenes' own literals.
    static const char* s_logged[16] = {};
    for (const char*& slot : s_logged) {
        if (slot == what) return;
        if (!slot) {
            slot = what;
            break;
        }
    }
    tbLog("DoderUvedirBoss: the level has no %s; that step of the scene is skipped\n", what);
}

void DoderUvedirBoss::PlaySceneSound(int32 event, f32 volume) { PlaySound(event, volume); }

void DoderUvedirBoss::ShakeCamera(f32 magnitude, f32 seconds) {
    if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) camera->AddShake(magnitude, seconds);
}

void DoderUvedirBoss::StartSpriteJitter() {
    m_shake.m_shakeX = m_shake.m_shakeY = 1;
    m_shake.SetMagnitude(40.0f);
    m_shake.SetDuration(0.2f);
}

void DoderUvedirBoss::JitterSprite(f32 dt) {
    m_shake.Update(dt);
    if (!m_pAnim) return;
    const tbVector3& o = m_shake.GetOffset();
    m_pAnim->SetOffset(m_animRestOffset + tbVector3(o.x * kJitter, o.y * kJitter, 0.0f));
}

void DoderUvedirBoss::SwitchLightningOff() { LightningArea::SetFirstFlickering(false); }

void DoderUvedirBoss::LightningBeat(f32 t) {
    if (!LightningArea::SetFirstFlickering(t < kLightningLit)) LogMissingOnce("lightning area");
}

void DoderUvedirBoss::SpawnHesmalin(const tbVector3& offset) {
    if (m_hesmalin.Get() || !GetEnv()) return;
    auto* hesmalin = new (std::nothrow) HesmalinNPC(GetEnv(), m_arenaCenter + offset, HesmalinNPC::kVariant_Hesmalin);
    if (!hesmalin) return;
    AddChild(hesmalin);
    m_hesmalin.Set(hesmalin);
}

void DoderUvedirBoss::HesmalinState(int32 state) {
    if (auto* hesmalin = static_cast<HesmalinNPC*>(m_hesmalin.Get())) hesmalin->RequestState(state);
}

void DoderUvedirBoss::DestroyHesmalin() {
    if (tbActor* hesmalin = m_hesmalin.Get()) hesmalin->Destroy();
    m_hesmalin.Set(nullptr);
}

void DoderUvedirBoss::EndCompanion() {
    if (tbActor* companion = m_companion.Get()) companion->Destroy();
    m_companion.Set(nullptr);
    m_companionWalks = false;
}

bool DoderUvedirBoss::WalkPlayersToScreenEdge(bool right, f32 distance) {
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera) return true;
    tbShape view;
    camera->GetViewBounds(view);
    const f32 goal = right ? view.GetMax().x - distance : view.GetMin().x + distance;
    bool all = true;
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
        tbActor* actor = player ? player->GetActor() : nullptr;
        if (!actor) continue;
        const bool there = right ? actor->GetPosition().x >= goal : actor->GetPosition().x <= goal;
        player->SetScriptedInput(right ? PlayerUtil::kButtonRight : PlayerUtil::kButtonLeft, !there);
        all = all && there;
    }
    return all;
}

bool DoderUvedirBoss::WalkPlayersLeftTo(f32 x) {
    bool all = true;
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
        tbActor* actor = player ? player->GetActor() : nullptr;
        if (!actor) continue;
        const bool there = actor->GetPosition().x <= x;
        player->SetScriptedInput(PlayerUtil::kButtonLeft, !there);
        all = all && there;
    }
    return all;
}

void DoderUvedirBoss::SceneLayerOffset(const char* layer, const tbVector3& offset) {
    tbLayerManager* layers = GetEnv() ? GetEnv()->GetLayerManager(0) : nullptr;
    const int32 index = layers ? layers->GetLayerIndex(layer) : -1;
    if (index < 0) {
        LogMissingOnce(layer);
        return;
    }
    layers->SetLayerOffset(index, offset.x, offset.y, offset.z);
}

void DoderUvedirBoss::SetLayerPaletteSwap(const char* layer, uint32 swap) {
    tbLayerManager* layers = GetEnv() ? GetEnv()->GetLayerManager(0) : nullptr;
    if (!layers) return;
    if (!layer) {
        for (uint32 i = 0; i < layers->GetLayerCount(); ++i) layers->SetLayerPaletteSwap(int32(i), swap);
        return;
    }
    const int32 index = layers->GetLayerIndex(layer);
    if (index >= 0) layers->SetLayerPaletteSwap(index, swap);
}

void DoderUvedirBoss::UpdateDoorSlide(f32 dt) {
    if (m_doorSlid) return;
    m_doorOffset.y -= kDoorSpeed * dt;
    if (m_doorOffset.y <= kDoorBottom) {
        m_doorOffset.y = kDoorBottom;
        m_doorSlid = true;
        if (m_sound) m_sound->StopAll(false);
        PlaySceneSound(kDoderUvedirBossScenesSound_ExplodeMedium);
        ShakeCamera(5.0f, 0.25f);
    }
    SceneLayerOffset("PF_DOOR", m_doorOffset);
}

void DoderUvedirBoss::UpdateStainedGlass(f32 dt) {
    m_stainedGlassTimer -= dt;
    if (m_stainedGlassTimer <= 0.0f) {
        m_stainedGlassLit = !m_stainedGlassLit;
        m_stainedGlassSwap = 0;
        m_stainedGlassFlickerTimer = 0.0f;
        if (m_stainedGlassLit) {
            m_stainedGlassTimer = tbRandom::Range(0.3f, 0.5f);
            gkWorld* world = gkWorld::Exists() ? gkWorld::GetInstance() : nullptr;
            PlaySoundPitched(kDoderUvedirBossScenesSound_ThunderClap, world && world->HasMusic() ? 0.6f : 0.1f, -0.1f);
        } else {
            m_stainedGlassTimer = tbRandom::Range(0.5f, 6.0f);
        }
    }
    if (m_stainedGlassLit) {
        m_stainedGlassFlickerTimer -= dt;
        if (m_stainedGlassFlickerTimer <= 0.0f) {
            m_stainedGlassFlickerTimer = 0.05f;
            m_stainedGlassSwap = m_stainedGlassSwap == 1 ? 0 : 1;
        }
    }
    tbLayerManager* layers = GetEnv() ? GetEnv()->GetLayerManager(0) : nullptr;
    if (layers && m_stainedGlassLayer >= 0 && m_stainedGlassLayer < int32(layers->GetLayerCount())) {
        layers->SetLayerPaletteSwap(m_stainedGlassLayer, uint32(m_stainedGlassLit ? m_stainedGlassSwap : 0));
    }
}

void DoderUvedirBoss::UpdatePlayerReactions() {
    const int32 n = PlayerUtil::GetPlayerActiveCount();
    switch (m_playerReaction) {
        case 1:
            PlayerUtil::RequestStateAllActive(kPlayerReactState);
            PlayerUtil::PlayAnimAllActive("angryReactIntro", 1, 1.0f, 0);
            m_playerReaction = 2;
            return;
        case 2: {
            bool done = true;
            for (int32 i = 0; i < n; ++i) {
                Player* player = DoderUvedirBossScenesAsPlayer(PlayerUtil::GetPlayerActive(i));
                if (player && player->GetAnim() && player->GetAnim()->IsPlaying("angryReactIntro") &&
                    player->GetAnim()->GetLoopsRemaining() != 0) {
                    done = false;
                }
            }
            if (done && !m_sceneOnce) {
                m_sceneOnce = true;
                PlaySceneSound(kDoderUvedirBossScenesSound_Brandish);
                PlayerUtil::PlayAnimAllActive("angryReactIdle", -1, 1.0f, 0);
            }
            return;
        }
        case 3:
            PlayerUtil::PlayAnimAllActive("angryReactOutro", 1, 1.0f, 0);
            m_playerReaction = 4;
            return;
        case 4: {
            bool done = true;
            for (int32 i = 0; i < n; ++i) {
                Player* player = DoderUvedirBossScenesAsPlayer(PlayerUtil::GetPlayerActive(i));
                if (player && player->GetAnim() && player->GetAnim()->IsPlaying("angryReactOutro") &&
                    player->GetAnim()->GetLoopsRemaining() != 0) {
                    done = false;
                }
            }
            if (done) {
                PlayerUtil::SetAllActiveIdle(true);
                m_playerReaction = 5;
            }
            return;
        }
        default: return;
    }
}

bool DoderUvedirBoss::WalkPlayersOff(f32 hideX, bool fade, bool leftOfTurtle, f32 dt) {
    const DoderUvedirTurtle* turtle = GetTurtle();
    bool all = true;
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
        Player* actor = DoderUvedirBossScenesAsPlayer(player);
        if (!player || !actor) continue;
        const int32 index = player->GetPlayerIndex();
        const f32 x = actor->GetPosition().x;
        if (!leftOfTurtle || !turtle || x < turtle->GetPosition().x)
            player->SetScriptedInput(PlayerUtil::kButtonRight, true);
        if (fade && index >= 0 && index < kMaxPlayers && x >= m_arenaCenter.x) {
            player->SetSpriteDepth(6.5f);
            m_playerFadeTime[index] += dt;
        }
        tbAnimComponent* anim = actor->GetAnim();
        if (x >= hideX) {
            if (anim) anim->SetVisible(false);
            player->SetFairyFlags(1, 0);
        }
        if (anim && anim->IsVisible()) all = false;
    }
    return all;
}

// --- Entry ----------------------------------------------------------------------------------------

void DoderUvedirBoss::EnterScene(int32 s, int32 previous) {
    gkWorld* world = gkWorld::Exists() ? gkWorld::GetInstance() : nullptr;
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    m_sceneOnce = false;
    switch (s) {
        case kState_Wait: SetGravity(0.0f); return;
        case kState_Intro: EnterIntro(previous, world); break;
        case kState_IntroLaugh: EnterIntroLaugh(); break;
        case kState_IntroEnd:
            if (world) {
                world->StopMusic();
                world->PlayMusic((m_bossType == 2 || m_bossType == 4) ? kMusicMain : kMusicFirst);
            }
            if (!IsAltCampaign()) SetGravity(kGravity);
            return;

        // The alchemist's falkes scene.
        case kState_FalkesWalkIn: EnterFalkesWalkIn(world, camera); break;
        case kState_FalkesTalk:
            ShowDialogue(kVariants[m_bossType].introKey);
            PlayerUtil::FaceAllActiveRight();
            return;
        case kState_FalkesLeave:
            ShowDialogue("FNK_Plains_BossIntro2_01");
            m_cameraBack = false;
            return;

        // The map encounter.
        case kState_MapHesmalin:
        case kState_MapEncounter:
        case kState_MapCompanionTalk:
        case kState_MapThunder:
        case kState_MapCompanion:
        case kState_MapCompanionWalk: EnterMapEncounter(s); break;

        // The tower intro.
        case kState_TowerThunder:
        case kState_HubThunder:
        case kState_TowerTalk:
        case kState_Scene45:
        case kState_TowerStruck:
        case kState_TowerRise:
        case kState_TowerJumpIn: EnterTowerIntro(s); break;

        // The endings.
        case kState_EndingInjured: EnterEndingInjured(); break;
        case kState_EndingTower:
            Play("injuredIdle", -1);
            FaceTarget(0.0f);
            m_dialogueStarted = false;
            PlayerUtil::EndCelebrationAllActive();
            PlayerUtil::SetInputEnabledAllActive(false);
            PlayerUtil::FaceAllActiveToward(this);
            return;
        case kState_FinalDoor: EnterFinalDoor(); break;
        case kState_TowerLeap: EnterTowerLeap(camera); break;
        case kState_HubBurstIn:
        case kState_HubBurst:
        case kState_HubEnter:
        case kState_HubHesmalin:
        case kState_HubHesmalinLeaves:
        case kState_HubTruth:
        case kState_HubLeave:
        case kState_HubAcolyte:
        case kState_HubAcolyteTalk: EnterHubScene(s, world); break;

        // The plains floor break.
        case kState_PlainsFloorBreak:
            Play("jumpRise", 1);
            PlaySceneSound(kDoderUvedirBossScenesSound_Jump);
            m_moveTweens[2].m_begin = 0.0f;
            m_moveTweens[2].m_change = 1.0f;
            m_moveTweens[2].Start(5, 0.2f);
            if (!m_skipIntro && !HasTurtle()) CreateTurtle(1);
            return;
        case kState_CallTurtle:
            if (!HasTurtle()) CreateTurtle(2);
            PlaySceneSound(kDoderUvedirBossScenesSound_ShellWhistle);
            return;
        case kState_LaunchToTurtle: EnterLaunch(kGravity, 28.0f); return;
        default: return;
    }
}

// The map encounter: the hesmalin appears and leaves in thunder, and the companion walks in.
void DoderUvedirBoss::EnterMapEncounter(int32 s) {
    switch (s) {
        case kState_MapHesmalin:
            SwitchLightningOff();
            SpawnHesmalin(tbVector3(-3.2f, 1.6f, 0.0f));
            return;
        case kState_MapEncounter:
        case kState_MapCompanionTalk: ShowDialogue("FNK_Map_EncIntro_01"); return;
        case kState_MapThunder:
            ShakeCamera(5.0f, 0.4f);
            HesmalinState(HesmalinNPC::kState_Burst);
            PlaySceneSound(kDoderUvedirBossScenesSound_ThunderStrike);
            return;
        case kState_MapCompanion: EnterMapCompanion(); break;
        case kState_MapCompanionWalk: m_companionWalkTime = 0.0f; return;
        default: break;
    }
}

// The tower intro: thunder, words, the hesmalin's shot that strikes him, and his jump into the
// fight. The hub's thunder strikes as the tower's does.
void DoderUvedirBoss::EnterTowerIntro(int32 s) {
    switch (s) {
        case kState_TowerThunder:
        case kState_HubThunder:
            ShakeCamera(8.0f, 1.5f);
            PlaySceneSound(kDoderUvedirBossScenesSound_ThunderStrike);
            return;
        case kState_TowerTalk:
            SwitchLightningOff();
            ShowDialogue("FNK_Tower_BossIntro2_01");
            return;
        case kState_Scene45:
            HesmalinState(HesmalinNPC::kState_ShotIntro);
            m_hitInScene = false;
            m_combat.SetDefenseMask(5);
            return;
        case kState_TowerStruck:
            m_flashStepTimer = 0.01f;
            m_flashPhaseTimer = 0.5f;
            StartSpriteJitter();
            m_combat.SetDefenseMask(2);
            ShakeCamera(5.0f, 0.4f);
            HesmalinState(HesmalinNPC::kState_Burst);
            PlaySceneSound(kDoderUvedirBossScenesSound_ThunderStrike);
            return;
        case kState_TowerRise: ShowDialogue("FNK_Tower_BossIntro3_01"); return;
        case kState_TowerJumpIn:
            m_towerLanded = false;
            m_state.SetState(kState_Jump);
            return;
        default: break;
    }
}

// The hub scene: he bursts out of the mirror, talks with the heroes and the hesmalin, and runs off
// before the acolyte's words.
void DoderUvedirBoss::EnterHubScene(int32 s, gkWorld* world) {
    switch (s) {
        case kState_HubBurstIn:
            PlayerUtil::ResetAllActive();
            PlayerUtil::SetInputEnabledAllActive(false);
            m_runSpeed = 0.0f;
            if (m_pAnim) m_pAnim->SetVisible(false);
            if (world) world->StopMusic();
            return;
        case kState_HubBurst: EnterHubBurst(); break;
        case kState_HubEnter: ShowDialogue("FNK_Hub_Enter_01"); return;
        case kState_HubHesmalin: ShowDialogue("FNK_Hub_Hesmalin_01"); return;
        case kState_HubHesmalinLeaves:
            ShakeCamera(5.0f, 0.4f);
            HesmalinState(HesmalinNPC::kState_Burst);
            PlaySceneSound(kDoderUvedirBossScenesSound_ThunderStrike);
            return;
        case kState_HubTruth:
            ShowDialogue("FNK_Hub_Truth_01");
            m_playerReaction = 0;
            PlayerUtil::RequestStateAllActive(kPlayerReactState);
            return;
        case kState_HubLeave:
            if (HasTurtle()) GetTurtle()->GetStateComponent().SetState(DoderUvedirTurtle::kTurtle_ExitScuttle);
            FaceRight();
            PlaySceneSound(kDoderUvedirBossScenesSound_Runaway);
            m_acolyteFast = false;
            return;
        case kState_HubAcolyte: EnterHubAcolyte(); break;
        case kState_HubAcolyteTalk: ShowDialogue("FNK_Hub_Acolyte_01"); return;
        default: break;
    }
}

void DoderUvedirBoss::EnterIntro(int32 previous, gkWorld* world) {
    FaceTarget(0.0f);
    Play("idle", -1);
    PlayerUtil::ResetAllActive();
    PlayerUtil::SetInputEnabledAllActive(false);
    SetPosition(m_homePosition);
    m_runSpeed = 0.0f;
    SetGravity(kGravity);
    if (previous == kState_MapThunder) {
        SwitchLightningOff();
    } else if (world) {
        world->StopMusic();
    }
    if (m_bossType == 1) PlayerUtil::SetVisibleAllActive(true);
    if (m_bossType == 2 && IsAlchemistCampaign()) {
        StartPaletteFlash(0.5f);
        StartSpriteJitter();
    }
    if (m_bossType == 4) PlaySceneSound(kDoderUvedirBossScenesSound_DoorSlide);
    return;
}

void DoderUvedirBoss::EnterIntroLaugh() {
    PlaySceneSound(kDoderUvedirBossScenesSound_Laugh);
    m_flashPhaseTimer = 0.0f;
    PlayerUtil::ReleaseAllButtonsAllActive();
    if (m_bossType == 2) {
        Play("laughCrazy", -1);
        StartPaletteFlash(0.0f);
    } else if (m_bossType == 4) {
        Play("idleCrossed", -1);
        SetAnimDepth(2.9f);
    } else {
        Play("laugh", -1);
    }
    return;
}

void DoderUvedirBoss::EnterFalkesWalkIn(gkWorld* world, tbGameCamera* camera) {
    FaceLeft();
    Play("idle", -1);
    PlayerUtil::SetInputEnabledAllActive(false);
    m_runSpeed = 0.0f;
    SetGravity(kGravity);
    if (camera) camera->GetPosition(&m_hubCamera);
    if (world) world->StopMusic();
    PlayerUtil::ResetAllActive();
    return;
}

void DoderUvedirBoss::EnterMapCompanion() {
    if (GetEnv() && !m_companion.Get()) {
        auto* companion = new (std::nothrow) NPCEntity(GetEnv(), nullptr, GetPosition() + tbVector3(-6.4f, -1.6f, 0.0f),
                                                       tbVector3(1.0f, 1.0f, 1.0f), 0, "NPCs/devoveVudi.anb");
        if (companion) {
            companion->SetCullMode(tbActor::kCull_Never);
            companion->SetTypeKey(NPCEntity::kSceneFigureTypeKey);
            companion->PlaySequence("idle", -1);
            GetEnv()->AddActor(companion);
            m_companion.Set(companion);
        }
    }
    return;
}

void DoderUvedirBoss::EnterEndingInjured() {
    Play("injuredIdle", -1);
    FaceTarget(0.0f);
    m_dialogueStarted = false;
    if (m_bossType != 4) {
        PlayerUtil::EndCelebrationAllActive();
        PlayerUtil::SetInputEnabledAllActive(false);
        if (m_bossType == 3 && HasTurtle()) TurtleCommand(2);
    }
    return;
}

void DoderUvedirBoss::EnterFinalDoor() {
    ShakeCamera(2.0f, 2.5f);
    m_moveTweens[2].m_begin = 0.0f;
    m_moveTweens[2].m_change = 1.0f;
    m_moveTweens[2].Start(0, 2.5f);
    m_doorStopped = false;
    for (int32 i = 0; i < kMaxPlayers; ++i) {
        m_playerPlaced[i] = false;
        m_playerFadeTime[i] = 0.0f;
    }
    PlaySceneSound(kDoderUvedirBossScenesSound_DoorRumble);
    return;
}

void DoderUvedirBoss::EnterTowerLeap(tbGameCamera* camera) {
    Play("jumpRise", 1);
    m_dialogueStarted = false;
    SetVelocityY(36.0f);
    PlaySceneSound(kDoderUvedirBossScenesSound_Jump);
    m_runSpeed = 0.0f;
    if (camera) {
        tbShape bounds = camera->GetBoundsOverride();
        bounds.SetMax(bounds.GetMax() + tbVector3(0.0f, 320.0f, 0.0f));
        camera->SetBoundsOverride(bounds);
    }
    return;
}

void DoderUvedirBoss::EnterHubBurst() {
    ShakeCamera(8.0f, 0.5f);
    tbSpawnManager* spawns = GetScreen() ? GetScreen()->GetSpawnManager() : nullptr;
    if (!spawns || !spawns->FindMarker("fnk_bust_in")) LogMissingOnce("\"fnk_bust_in\" marker");
    const tbVector3 marker = spawns ? spawns->GetMarkerPosition("fnk_bust_in") : GetPosition();
    const tbVector3 burst = marker + tbVector3(1.6f, 1.6f, 0.0f);
    DebrisEffect::SpawnGlassBurst(GetEnv(), burst);
    for (int32 row = 0; row < 3; ++row) {
        for (int32 column = 0; column < 3; ++column) {
            const tbVector3 at = burst + tbVector3(2.4f * f32(column - 1) + tbRandom::Range(-0.5f, 0.5f),
                                                   1.6f * f32(row - 1) + tbRandom::Range(-0.5f, 0.5f), 0.0f);
            auto* effect = new (std::nothrow) AnimEffect(GetEnv(), at, 25, false);
            if (effect) GetEnv()->AddActor(effect);
        }
    }
    if (auto* mirror = static_cast<MirrorNPC*>(GetEnv()->FindActorByType(MirrorNPC::kTypeKey))) {
        mirror->Break();
    } else {
        LogMissingOnce("mirror figure");
    }
    if (!HasTurtle()) CreateTurtle(2);
    if (DoderUvedirTurtle* turtle = GetTurtle()) {
        turtle->SetRidden(true);
        turtle->SetPosition(marker);
        turtle->GetStateComponent().SetState(DoderUvedirTurtle::kTurtle_HopRise);
    }
    if (m_pAnim) m_pAnim->SetVisible(true);
    Play("jumpRise", -1);
    SetAnimDepth(7.0f);
    SetVelocity(tbVector3());
    SnapToMount();
    PlaySceneSound(kDoderUvedirBossScenesSound_Exclamation);
    m_playersInPlace = false;
    return;
}

void DoderUvedirBoss::EnterHubAcolyte() {
    FaceLeft();
    tbSpawnManager* spawns = GetScreen() ? GetScreen()->GetSpawnManager() : nullptr;
    const tbVector3 marker = spawns ? spawns->GetMarkerPosition("fnk_bust_in") : GetPosition();
    tbActorComponent* mover =
        ObjectUtil::SpawnSimpleActor(GetEnv(), marker + tbVector3(0.8f, 0.0f, 0.0f), "NPCs/darkAcolyte.anb");
    m_acolyteWalking = false;
    if (mover) {
        tbActor* owner = static_cast<tbActor*>(mover->GetOwner());
        m_acolyte.Set(owner);
        MirrorNPC::SharedAcolyte().Set(owner);
        if (owner) owner->FaceLeft();
        mover->PlayAnim(m_acolyteFast ? "climbFast" : "climb", 1, 1.0f);
    }
    PlaySceneSound(kDoderUvedirBossScenesSound_TurnHead, 0.3f);
    return;
}

void DoderUvedirBoss::ExitScene(int32 s) {
    // A scene that walked the players hands them back without held buttons, however it ends.
    if (s == kState_Intro || s == kState_FalkesWalkIn || s == kState_HubBurstIn || s == kState_HubBurst) {
        PlayerUtil::ReleaseAllButtonsAllActive();
    }
    if (s == kState_TowerStruck || s == kState_TowerRise) {
        if (m_pAnim) m_pAnim->SetOffset(m_animRestOffset);
    }
    if (s == kState_IntroLaugh) StopPaletteFlash();
    if (s == kState_Intro && m_bossType == 2 && IsAlchemistCampaign()) StopPaletteFlash();
}

// --- Per frame ------------------------------------------------------------------------------------

void DoderUvedirBoss::UpdateScene(int32 s, f32 dt, f32 t) {
    // The alchemist's companion walks off to the right once told to.
    if (m_companionWalks) {
        if (auto* companion = static_cast<NPCEntity*>(m_companion.Get())) {
            companion->FaceRight();
            companion->PlaySequence("walk", -1, 1.25f, false);
            companion->SetPosition(companion->GetPosition() + tbVector3(12.5f * dt, 0.0f, 0.0f));
        }
        m_companionWalkTime += dt;
    }
    switch (s) {
        case kState_Wait: UpdateWait(); return;
        case kState_Intro: UpdateIntro(dt, t); return;
        case kState_IntroLaugh:
            if (HasTurtle() && m_state.PassedTime(0.6f)) TurtleCommand(m_bossType == 4 ? 15 : 14);
            if (t >= 1.6f) m_state.SetState(kState_IntroEnd);
            return;
        case kState_IntroEnd:
            if (m_state.PassedTime(0.5f)) m_combat.SetHealthAndMax(m_combat.GetMaxHealth());
            RevealHealthMeter(0.5f, 0.4f);
            if (t >= (m_bossType == 0 ? 1.55f : 2.4f)) m_state.SetState(kState_FightStart);
            return;

        case kState_FalkesWalkIn: UpdateFalkesWalkIn(dt, t); return;
        case kState_FalkesTalk: UpdateFalkesTalk(dt); return;
        case kState_FalkesLeave: UpdateFalkesLeave(dt); return;

        case kState_MapHesmalin:
            if (t >= 0.25f) m_state.SetState(kState_MapEncounter);
            return;
        case kState_MapEncounter:
            if (DialogueFinished()) m_state.SetState(kState_MapThunder);
            return;
        case kState_MapThunder: UpdateMapThunder(t); return;
        case kState_MapCompanion:
            if (t >= 0.25f) m_state.SetState(kState_MapCompanionTalk);
            return;
        case kState_MapCompanionTalk:
            if (DialogueFinished()) m_state.SetState(kState_Intro);
            return;
        case kState_MapCompanionWalk: UpdateMapCompanionWalk(t); return;
        case kState_MapCompanionLast:
            if (m_state.PassedTime(0.3f)) ShowDialogue("FNK_Map_BossIntro_09");
            if (t > 0.3f && DialogueFinished()) m_state.SetState(kState_IntroLaugh);
            return;

        case kState_TowerThunder:
        case kState_TowerTalk:
        case kState_Scene45:
        case kState_TowerStruck:
        case kState_TowerRise: UpdateTower(s, dt, t); return;

        case kState_EndingInjured:
        case kState_EndingTower:
        case kState_FinalDoor:
        case kState_LevelEnd:
        case kState_WalkOff:
        case kState_TowerLeap: UpdateEnding(s, dt, t); return;

        case kState_PlainsFloorBreak: UpdateFloorBreak(t); return;
        case kState_CallTurtle:
            // The turtle runs in from the right; he launches himself onto it once it stands.
            if (DoderUvedirTurtle* turtle = GetTurtle()) {
                if (turtle->HasArrived() || t > 3.0f) m_state.SetState(kState_LaunchToTurtle);
            } else if (t > 0.5f) {
                m_state.SetState(kState_FightStart);
            }
            return;
        case kState_LaunchToTurtle: {
            // His launch onto the turtle is the mount's; a launch that finds no turtle to land on
            // gives up after 3 s and laughs where he stands.
            UpdateMounted(s, dt, t);
            if (t > 3.0f && m_state.GetPendingState() != kState_IntroLaugh) m_state.SetState(kState_IntroLaugh);
            return;
        }
        default:
            if (s >= kState_HubBurstIn && s <= kState_HubRestore) UpdateHub(s, dt, t);
            return;
    }
}

void DoderUvedirBoss::UpdateFalkesWalkIn(f32 dt, f32 t) {
    WalkPlayersToScreenEdge(true, 7.2f);
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (camera) {
        camera->SetFollowTargets(false);
        camera->SetIgnoreBounds(true);
    }
    if (t > 0.2f) {
        PlayerUtil::ReleaseAllButtonsAllActive();
        if (camera) camera->SetPosition(camera->GetPosition() + tbVector3(kCameraPan * dt, 0.0f, 0.0f));
    }
    if (t >= 1.15f) m_state.SetState(kState_FalkesTalk);
}

void DoderUvedirBoss::UpdateFalkesTalk(f32 dt) {
    const DialogueManager& dialogue = DialogueManager::GetInstance();
    const bool cue = dialogue.GetCurrentEntry() != nullptr && dialogue.GetRevealCount() > 40.0f;
    if (cue || DialogueFinished()) {
        if (auto* falkes = static_cast<NPCEntity*>(m_falkes.Get())) {
            falkes->PlaySequence("walk", -1, 1.0f, false);
            falkes->SetPosition(falkes->GetPosition() + tbVector3(kFalkesSpeed * dt, 0.0f, 0.0f));
        }
    }
    if (DialogueFinished()) m_state.SetState(kState_FalkesLeave);
}

void DoderUvedirBoss::UpdateFalkesLeave(f32 dt) {
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (camera && !m_cameraBack) {
        camera->SetPosition(camera->GetPosition() - tbVector3(kCameraPan * dt, 0.0f, 0.0f));
        if (camera->GetPosition().x < m_hubCamera.x) {
            camera->SetPosition(m_hubCamera);
            m_cameraBack = true;
        }
    } else if (!camera) {
        m_cameraBack = true;
    }
    if (auto* falkes = static_cast<NPCEntity*>(m_falkes.Get())) {
        falkes->SetPosition(falkes->GetPosition() + tbVector3(kFalkesSpeed * dt, 0.0f, 0.0f));
    }
    FaceTarget(0.0f);
    bool home = false;
    if (GetPosition().x > m_homePosition.x) {
        Play("run", -1, 1.0f, false);
        m_runSpeed = std::fmax(-kMaxRunSpeed, std::fmin(kMaxRunSpeed, m_runSpeed + Facing() * kRunAccel * dt));
        MoveByRunSpeed();
    } else {
        Play("idle", -1, 1.0f, false);
        m_runSpeed = 0.0f;
        home = true;
    }
    if (DialogueFinished() && m_cameraBack && home) m_state.SetState(kState_IntroLaugh);
}

void DoderUvedirBoss::UpdateMapThunder(f32 t) {
    LightningBeat(t);
    if (m_state.PassedTime(0.8f)) {
        ShakeCamera(10.0f, 0.4f);
        DestroyHesmalin();
    }
    for (int32 i = 0; i < 4; ++i) {
        if (m_state.PassedTime(kSwapTimes[i])) SetLayerPaletteSwap(nullptr, uint32(3 - i));
    }
    if (t >= 3.0f) m_state.SetState(kState_Intro);
}

void DoderUvedirBoss::UpdateMapCompanionWalk(f32 t) {
    if (m_state.PassedTime(0.4f)) ShowDialogue("FNK_Map_BossIntro_08");
    if (t > 0.4f) {
        if (m_companion.Get() && !m_companionWalks && DialogueFinished()) {
            m_companionWalkTime = 0.0f;
            m_companionWalks = true;
        }
        if (DialogueFinished() && m_companionWalkTime > 1.25f) m_state.SetState(kState_MapCompanionLast);
    }
}

void DoderUvedirBoss::UpdateWait() {
    tbSpawnManager* spawns = GetScreen() ? GetScreen()->GetSpawnManager() : nullptr;
    // Without a spawn manager (a screen made by hand) the area holds every point.
    if (spawns && !spawns->GetSpawnBox().ContainsPoint(m_homePosition)) return;
    if (m_bossType == 0 && IsAlchemistCampaign() && !m_skipIntro && !m_falkes.Get() && GetEnv()) {
        const tbVector3 at = m_homePosition + tbVector3(12.8f, 0.0f, 0.0f);
        SetPosition(at);
        auto* falkes = new (std::nothrow) NPCEntity(GetEnv(), nullptr, at + tbVector3(-4.8f, -1.6f, 0.0f),
                                                    tbVector3(1.0f, 1.0f, 1.0f), 0, "NPCs/falkes.anb");
        if (falkes) {
            falkes->SetCullMode(tbActor::kCull_Never);
            falkes->SetTypeKey(NPCEntity::kSceneFigureTypeKey);
            falkes->PlaySequence("conversationIdle", -1);
            GetEnv()->AddActor(falkes);
            m_falkes.Set(falkes);
        }
        m_state.SetState(kState_FalkesWalkIn);
        return;
    }
    if (m_introLock && !m_skipIntro) {
        m_state.SetState(IsAlchemistCampaign() ? kState_MapCompanion : kState_MapHesmalin);
        return;
    }
    m_state.SetState(kState_Intro);
}

void DoderUvedirBoss::UpdateIntro(f32 dt, f32 t) {
    const int32 previous = m_state.GetPreviousState();
    const bool alchemistTower = m_bossType == 2 && IsAlchemistCampaign();
    if (alchemistTower) JitterSprite(dt);
    if (m_bossType == 4) UpdateDoorSlide(dt);
    f32 wait = 1.0f;
    if (previous == 42) {
        wait = 0.1f;
    } else if (m_bossType == 3 && m_skipIntro) {
        wait = 0.9f;
    }
    if (t >= wait && !m_dialogueStarted) {
        if (m_skipIntro) {
            m_state.SetState(m_bossType == 3   ? kState_PlainsFloorBreak
                             : m_bossType == 4 ? kState_LaunchToTurtle
                                               : kState_IntroLaugh);
            return;
        }
        ShowDialogue(kVariants[m_bossType].introKey);
        m_dialogueStarted = true;
        if (tbActor* companion = m_companion.Get()) companion->FaceLeft();
        if (IsAltCampaign()) PlayerUtil::FaceAllActiveToward(this);
    }
    if (!(m_bossType == 1 && !m_introLock)) WalkPlayersToScreenEdge(true, 7.2f);
    if (m_dialogueStarted && DialogueFinished() && t > (m_introLock ? 1.0f : 0.7f)) {
        PlayerUtil::ReleaseAllButtonsAllActive();
        if (previous == kState_MapCompanionTalk) {
            m_state.SetState(kState_MapCompanionWalk);
        } else if (!m_introLock && m_bossType == 3) {
            m_state.SetState(kState_PlainsFloorBreak);
        } else if (!m_introLock && m_bossType == 4) {
            m_state.SetState(kState_LaunchToTurtle);
        } else if (!m_introLock && alchemistTower) {
            if (m_pAnim) m_pAnim->SetOffset(m_animRestOffset);
            m_state.SetState(kState_IntroLaugh);
        } else if (!m_introLock && m_bossType == 2) {
            m_state.SetState(kState_TowerThunder);
        } else {
            m_state.SetState(kState_IntroLaugh);
        }
    }
}

void DoderUvedirBoss::UpdateTower(int32 s, f32 dt, f32 t) {
    switch (s) {
        case kState_TowerThunder:
            LightningBeat(t);
            if (t > 0.2f && !m_hesmalin.Get() && !m_sceneOnce) {
                m_sceneOnce = true;
                ShakeCamera(40.0f, 0.4f);
                SpawnHesmalin(tbVector3(0.0f, 3.76f, 0.0f));
            }
            if (t >= 1.75f) m_state.SetState(kState_TowerTalk);
            return;
        case kState_TowerTalk:
            if (DialogueFinished()) m_state.SetState(kState_Scene45);
            return;
        case kState_Scene45: {
            if (m_hitInScene) {
                m_hitInScene = false;
                Play("death", -1);
                PlaySceneSound(kDoderUvedirBossScenesSound_CutsceneFireball);
                PlaySceneSound(kDoderUvedirBossScenesSound_Die);
                StartPaletteFlash(0.0f);
                SetVelocity(tbVector3(IsFacingLeft() ? 10.0f : -10.0f, 30.0f, 0.0f));
                SetGravity(kGravity);
            }
            const tbVector3 v = GetVelocity();
            if (Playing("death") && IsOnGround() && v.y <= 0.0f && v.x != 0.0f) {
                SetVelocity(tbVector3());
                PlaySceneSound(kDoderUvedirBossScenesSound_LargeLand);
                Play("deathLand", 1);
            }
            if (t >= 4.0f) m_state.SetState(kState_TowerStruck);
            return;
        }
        case kState_TowerStruck:
            if (t > 0.8f && m_hesmalin.Get()) {
                ShakeCamera(10.0f, 0.8f);
                DestroyHesmalin();
            }
            LightningBeat(t);
            JitterSprite(dt);
            if (t >= 2.5f) m_state.SetState(kState_TowerRise);
            return;
        case kState_TowerRise:
            JitterSprite(dt);
            if (DialogueManager::GetInstance().GetCurrentEntry()) {
                m_state.SetState(kState_TowerJumpIn);
            } else if (DialogueFinished()) {
                if (m_pAnim) m_pAnim->SetOffset(m_animRestOffset);
                m_state.SetState(kState_TowerJumpIn);
            }
            return;
        default: return;
    }
}

void DoderUvedirBoss::UpdateFinalDoor(f32 dt, f32 t) {
    tbVector3 door;
    if (!m_moveTweens[2].IsDone()) {
        m_moveTweens[2].Update(dt);
        if (m_moveTweens[2].IsDone() && !m_doorStopped) {
            m_doorStopped = true;
            if (m_sound) m_sound->StopAll(true);
            PlaySceneSound(kDoderUvedirBossScenesSound_DoorStop);
            ShakeCamera(13.0f, 0.5f);
        }
    }
    door = tbVector3(0.0f, -16.0f * m_moveTweens[2].m_value, 0.0f);
    SceneLayerOffset("finalDoor", door);
    PlayerUtil::FaceAllActiveRight();
    const bool opened = m_moveTweens[2].IsDone() && t > 3.0f;
    if (!opened) {
        for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
            gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
            Player* actor = DoderUvedirBossScenesAsPlayer(player);
            if (!player || !actor) continue;
            const int32 index = player->GetPlayerIndex();
            if (index < 0 || index >= kMaxPlayers) continue;
            if (m_playerPlaced[index]) {
                player->ClearScriptedInput();
                continue;
            }
            const f32 dx = actor->GetPosition().x - m_arenaCenter.x;
            bool place = false;
            if (dx == 6.4f) {
                place = true;
            } else if (dx > 12.8f) {
                if (actor->IsScriptedButtonHeld(PlayerUtil::kButtonRight)) {
                    place = true;
                } else {
                    player->SetScriptedInput(PlayerUtil::kButtonLeft, true);
                }
            } else if (actor->IsScriptedButtonHeld(PlayerUtil::kButtonLeft)) {
                place = true;
            }
            if (place) {
                player->ClearScriptedInput();
                m_playerPlaced[index] = true;
            }
        }
        return;
    }
    if (gkEnv* screen = GetScreen()) screen->RemoveScreenWalls(gkEnv::kWall_Right);
    tbLevel* level = GetEnv() ? GetEnv()->GetLevel() : nullptr;
    const int32 layer = level ? level->FindLayerIndex("collision_hard1") : -1;
    if (layer >= 0) {
        tbPhysicsComponentBox2D** bodies = level->GetLayerBodies(layer);
        for (uint32 i = 0; bodies && i < level->GetLayerBodyCount(layer); ++i) SetBodyFilter(bodies[i], 0, 0);
    } else {
        LogMissingOnce("\"collision_hard1\" layer");
    }
    if (WalkPlayersOff(m_arenaCenter.x + 19.52f, true, false, dt)) m_state.SetState(kState_LevelEnd);
}

void DoderUvedirBoss::UpdateEnding(int32 s, f32 dt, f32 t) {
    switch (s) {
        case kState_EndingInjured:
            if (m_state.GetUpdateCount() <= 1) PlayerUtil::FaceAllActiveToward(this);
            if (t > 0.2f && !m_dialogueStarted) {
                m_dialogueStarted = true;
                ShowDialogue(m_bossType == 3 ? "FNK_Plains_BossIntro2_01" : "FNK_Tower_BossOutro_01");
            }
            if (m_dialogueStarted && DialogueFinished()) {
                m_state.SetState(m_bossType == 3 ? kState_WalkOff : kState_TowerLeap);
            }
            return;
        case kState_EndingTower:
            if (t > 1.0f && !m_dialogueStarted) {
                m_dialogueStarted = true;
                ShowDialogue("FNK_Tower_BossOutro_01");
            }
            if (m_dialogueStarted && DialogueFinished()) m_state.SetState(kState_FinalDoor);
            return;
        case kState_FinalDoor: UpdateFinalDoor(dt, t); return;
        case kState_LevelEnd:
            if (t >= 1.5f) RequestRestart();
            return;
        case kState_WalkOff:
            if (gkEnv* screen = GetScreen()) screen->RemoveScreenWalls(gkEnv::kWall_Right);
            if (WalkPlayersOff(m_arenaCenter.x + 24.0f, false, true, dt)) m_state.SetState(kState_LevelEnd);
            return;
        case kState_TowerLeap: {
            const f32 progress = std::fmin(1.0f, t / 1.25f);
            if (m_pBody) m_pBody->AddMovementX(Facing() * (6.0f - 6.0f * progress));
            if (GetVelocity().y <= 4.0f) {
                SetAnimDepth(-4.5f);
                SetBodyFilter(m_pBody, 0, 0);
            }
            if (m_state.PassedTime(2.7f)) {
                m_dialogueStarted = true;
                ShowDialogue("FNK_Tower_BossOutro_02");
            }
            if (t > 2.7f && m_dialogueStarted && DialogueManager::GetInstance().IsAtEnd()) RequestRestart();
            return;
        }
        default: return;
    }
}

void DoderUvedirBoss::UpdateFloorBreak(f32 t) {
    if (m_state.PassedTime(0.2166667f)) {
        Play("downThrustAntic", 1);
        PlaySceneSound(kDoderUvedirBossScenesSound_Downthrust);
    }
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    const f32 top = camera ? camera->GetBoundsOverride().GetMax().y : GetPosition().y + 100.0f;
    // He comes down once the rise of his jump is spent.
    if (!m_sceneOnce && t > 0.2166667f && GetVelocity().y <= 0.0f && GetPosition().y < top + 6.4f) {
        m_sceneOnce = true;
        PlaySceneSound(kDoderUvedirBossScenesSound_FloorBreak);
        tbActor* blocks[kDoderUvedirBossScenesMaxBreakBlocks] = {};
        const uint32 n = GetEnv() ? GetEnv()->FindActorsByType(kDoderUvedirBossScenesMaxBreakBlocks, blocks,
                                                               kDoderUvedirBossScenesBreakBlockTypeKey)
                                  : 0;
        for (uint32 i = 0; i < n; ++i) {
            if (auto* block = dynamic_cast<BreakBlock*>(blocks[i])) {
                block->Hit(tbRandom::Range(-20.0f, 20.0f), tbRandom::Range(10.0f, 40.0f), 0.0f);
            }
        }
        ShakeCamera(10.0f, 0.6f);
        tbLevel* level = GetEnv() ? GetEnv()->GetLevel() : nullptr;
        const int32 layer = level ? level->FindLayerIndex("collision_hard_break_DEVEDID") : -1;
        if (layer >= 0) {
            // The floor's bodies stop colliding for good: the level keeps them, nothing meets them.
            tbPhysicsComponentBox2D** bodies = level->GetLayerBodies(layer);
            for (uint32 i = 0; bodies && i < level->GetLayerBodyCount(layer); ++i) SetBodyFilter(bodies[i], 0, 0);
        } else {
            LogMissingOnce("\"collision_hard_break_DEVEDID\" layer");
        }
        if (!m_skipIntro) {
            ShowDialogue("FNK_Plains_BossIntro_04");
            m_dialogueStarted = true;
        }
    }
    if (m_sceneOnce && IsOnGround() && Playing("downThrustAntic")) Play("idle", -1);
    if (m_sceneOnce && (m_skipIntro || DialogueFinished()) && t > 0.5f) m_state.SetState(kState_CallTurtle);
}

void DoderUvedirBoss::UpdateHub(int32 s, f32 dt, f32 t) {
    (void)dt;
    switch (s) {
        case kState_HubBurstIn:
            WalkPlayersToScreenEdge(true, 7.2f);
            if (m_state.PassedTime(1.0f)) ShowDialogue("FNK_Hub_Intro_01");
            if (t > 1.0f && DialogueFinished() && DialogueManager::GetInstance().GetTimeSinceFinished() > 0.5f) {
                m_state.SetState(kState_HubBurst);
            }
            return;
        case kState_HubBurst: UpdateHubBurst(t); return;
        case kState_HubEnter:
            if (DialogueFinished()) m_state.SetState(kState_HubThunder);
            return;
        case kState_HubThunder:
            LightningBeat(t);
            if (t > 0.2f && !m_hesmalin.Get() && !m_sceneOnce) {
                m_sceneOnce = true;
                ShakeCamera(40.0f, 0.4f);
                SpawnHesmalin(tbVector3(-3.2f, 3.76f, 0.0f));
            }
            if (t >= 1.75f) m_state.SetState(kState_HubHesmalin);
            return;
        case kState_HubHesmalin: UpdateHubHesmalin(); return;
        case kState_HubHesmalinLeaves:
            LightningBeat(t);
            if (m_state.PassedTime(0.8f)) {
                ShakeCamera(10.0f, 0.4f);
                DestroyHesmalin();
            }
            if (t >= 1.25f) m_state.SetState(kState_HubTruth);
            return;
        case kState_HubTruth:
            if (IsCue("angry") && m_playerReaction == 0) m_playerReaction = 1;
            UpdatePlayerReactions();
            if (DialogueFinished()) {
                m_playerReaction = 3;
                m_state.SetState(kState_HubLeave);
            }
            return;
        case kState_HubLeave: UpdateHubLeave(t); return;
        case kState_HubAcolyte: UpdateHubAcolyte(); return;
        case kState_HubAcolyteTalk: UpdateHubAcolyteTalk(); return;
        case kState_HubRestore:
            if (auto* mirror = static_cast<MirrorNPC*>(GetEnv()->FindActorByType(MirrorNPC::kTypeKey)))
                mirror->Restore();
            return;
        default: return;
    }
}

void DoderUvedirBoss::UpdateHubBurst(f32 t) {
    DoderUvedirTurtle* turtle = GetTurtle();
    if (t > 0.1f && !m_playersInPlace) {
        tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
        tbVector3 view;
        if (camera) camera->GetPosition(&view);
        if (WalkPlayersLeftTo(view.x - 8.0f)) {
            m_playersInPlace = true;
            PlayerUtil::ReleaseAllButtonsAllActive();
            PlayerUtil::FaceAllActiveRight();
        }
    }
    if (turtle && turtle->GetState() == DoderUvedirTurtle::kTurtle_HopFall) {
        Play("jumpFall", -1, 1.0f, false);
        SetAnimDepth(2.0f);
    } else if (turtle && turtle->GetState() == DoderUvedirTurtle::kTurtle_HopLand && !Playing("laugh")) {
        Play("idle", -1, 1.0f, false);
        SetAnimDepth(2.0f);
    }
    if (m_state.PassedTime(1.5f)) {
        Play("laugh", -1);
        PlaySceneSound(kDoderUvedirBossScenesSound_Laugh);
        TurtleCommand(14);
    }
    if (t >= 3.0f && m_playersInPlace) {
        Play("idle", -1);
        if (turtle && turtle->GetAnim()) turtle->GetAnim()->PlaySequence("idle", -1, 1.0f, true);
        m_state.SetState(kState_HubEnter);
    }
}

void DoderUvedirBoss::UpdateHubHesmalin() {
    DoderUvedirTurtle* turtle = GetTurtle();
    tbAnimComponent* shell = turtle ? turtle->GetAnim() : nullptr;
    if (IsCue("shock") && shell) shell->PlaySequence("wallHit", -1, 1.0f, false);
    if (IsCue("normal") && shell) shell->PlaySequence("look", -1, 1.0f, false);
    if (IsCue("surprise")) {
        if (!m_sceneOnce) {
            m_sceneOnce = true;
            PlayerUtil::RequestStateAllActive(kPlayerReactState);
            PlayerUtil::PlayAnimAllActive("surpriseR", -1, 1.0f, 0);
        }
        if (shell) shell->PlaySequence("idle", -1, 1.0f, false);
    }
    if (IsCue("idle") && m_sceneOnce) {
        m_sceneOnce = false;
        PlayerUtil::SetAllActiveIdle(true);
        PlayerUtil::PlayAnimAllActive("idle", -1, 1.0f, 0);
    }
    if (IsCue("cross")) Play("idleCrossed", -1, 1.0f, false);
    if (DialogueFinished()) {
        PlayerUtil::SetAllActiveIdle(true);
        PlayerUtil::PlayAnimAllActive("idle", -1, 1.0f, 0);
        if (shell) shell->PlaySequence("idle", -1, 1.0f, true);
        Play("idle", -1);
        m_state.SetState(kState_HubHesmalinLeaves);
    }
}

void DoderUvedirBoss::UpdateHubLeave(f32 t) {
    UpdatePlayerReactions();
    DoderUvedirTurtle* turtle = GetTurtle();
    if (turtle && turtle->GetState() == DoderUvedirTurtle::kTurtle_ExitHop && turtle->GetAnim() &&
        turtle->GetAnim()->IsPlaying("hop") && !Playing("jumpRise")) {
        Play("jumpRise", -1);
        SetAnimDepth(2.0f);
    }
    if (t > 1.4f) {
        SetAnimDepth(9.9f);
        if (turtle && turtle->GetAnim()) {
            tbVector3 o = turtle->GetAnim()->GetOffset();
            o.z = 10.0f;
            turtle->GetAnim()->SetOffset(o);
        }
    }
    if (m_state.PassedTime(2.0f)) {
        if (m_pAnim) m_pAnim->SetVisible(false);
        if (turtle && turtle->GetAnim()) turtle->GetAnim()->SetVisible(false);
    }
    if (t > 0.1f) {
        tbController* controller = tbInput::GetControllerForPlayer(0);
        if (controller && controller->ActionPressed("start") != 0.0f) m_acolyteFast = true;
    }
    if (t >= (m_acolyteFast ? 2.0f : 3.25f)) m_state.SetState(kState_HubAcolyte);
}

void DoderUvedirBoss::UpdateHubAcolyte() {
    tbActor* acolyte = m_acolyte.Get();
    tbActorComponent* mover = acolyte ? acolyte->FindComponent<tbActorComponent>() : nullptr;
    tbAnimComponent* anim = acolyte ? acolyte->FindComponent<tbAnimComponent>() : nullptr;
    if (!m_acolyteWalking) {
        tbController* controller = tbInput::GetControllerForPlayer(0);
        if (controller && controller->ActionPressed("start") != 0.0f) m_acolyteFast = true;
    }
    if (!m_acolyteFast) {
        for (const TimedSound& row : kClimbSounds) {
            if (m_state.PassedTime(row.time)) PlaySceneSound(row.event, row.volume);
        }
    } else if (anim && anim->IsPlaying("climb") && anim->GetFrame() < 8) {
        anim->PlaySequence("climbFast", 1, 1.0f, true);
    }
    if (!acolyte || !mover) {
        // Nothing to walk: the scene goes on to its last line.
        m_state.SetState(kState_HubAcolyteTalk);
        return;
    }
    const bool climbed = anim && !m_acolyteWalking &&
                         (anim->GetLoopsRemaining() == 0 ||
                          (m_acolyteFast && !anim->IsPlaying("climbFast") && !anim->IsPlaying("climb")));
    if (climbed) {
        PlaySceneSound(kDoderUvedirBossScenesSound_WalkStep);
        mover->PlayAnim("walk", -1, 2.0f);
        tbActor* mirror = GetEnv()->FindActorByType(MirrorNPC::kTypeKey);
        const tbVector3 goal = mirror ? mirror->GetPosition() : acolyte->GetPosition();
        if (!mirror) LogMissingOnce("mirror figure");
        mover->MoveTo(goal.x, goal.y, goal.z);
        m_acolyteFast = false;
        m_acolyteWalking = true;
    }
    if (m_acolyteWalking && mover->IsStopped()) {
        mover->PlayAnim("idle", -1, 1.0f);
        m_state.SetState(kState_HubAcolyteTalk);
    }
}

void DoderUvedirBoss::UpdateHubAcolyteTalk() {
    if (DialogueFinished() && !m_sceneOnce) {
        m_sceneOnce = true;
        if (gkWorld* world = gkWorld::Exists() ? gkWorld::GetInstance() : nullptr) world->PlayLevelMusic();
        if (tbActor* acolyte = m_acolyte.Get()) acolyte->SetFlag(kFlag_DestroyPending);
        if (auto* mirror = static_cast<MirrorNPC*>(GetEnv()->FindActorByType(MirrorNPC::kTypeKey))) {
            mirror->Restore();
        } else {
            PlayerUtil::SetInputEnabledAllActive(true);
        }
        SetFlag(kFlag_DestroyPending);
    }
}
