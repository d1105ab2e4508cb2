#include "cutscenes/SepiaScene.h"

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvBanner.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkLevelHooks.h"
#include "framework/gkWorld.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "pickups/ItemPickup.h"
#include "pickups/PickupUtil.h"
#include "player/Player.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "sound/tbSoundManager.h"
#include "sound/tbSoundScene.h"
#include "towns/VovaNPC.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLevel.h"
#include "world/tbSpawnManager.h"

namespace {

constexpr int32 kReaperCampaign = 2;
constexpr int32 kHeldPoseState = 73;
constexpr int32 kEnterOffscreenState = 37, kEnterJumpInState = 38;
constexpr int32 kDeathMusic = 770, kEpilogueMusic = 13;
constexpr int32 kSepiaGiftSound = 384;
constexpr f32 kVovaDrop = 1.4f - 0.00075f;
constexpr f32 kWalkOnOffset = 6.4f;
constexpr f32 kRestAheadOfCentre = 0.8f, kRestWalkAhead = 1.6f;
constexpr f32 kRestWalkValue = 0.3f;
constexpr f32 kSitZ = -4.0f;
constexpr f32 kGiftEnd = 1.75f;
constexpr f32 kLeaveAfterSit = 1.5f;

bool SepiaCampaign() { return SaveManager::GetSaveSlot().uPlayerType == uint32(kReaperCampaign); }

bool HasCaltrops() {
    const SaveData& slot = SaveManager::GetSaveSlot();
    return (slot.uDialogueFlags & SepiaScene::kDialogue_CaltropsGiven) != 0 ||
           (slot.uSubWeaponCollected & SepiaScene::kCollected_Caltrops) != 0;
}

tbActor* FirstHero() { return PlayerUtil::GetPlayerActiveCount() > 0 ? PlayerUtil::GetPlayerActiveEntity(0) : nullptr; }

gkWorld* SepiaWorld() { return gkWorld::Exists() ? gkWorld::GetInstance() : nullptr; }

bool SepiaAnimRunOut(const tbAnimComponent* anim) { return anim && anim->GetLoopsRemaining() == 0; }

template <typename F>
void ForEachActivePlayer(F f) {
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        if (gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i)) f(*player);
    }
}

}  // namespace

int32 SepiaScene::EpisodeForState(int32 gameState) {
    switch (gameState) {
        case GAMESTATE_SEPIA_DIZADI:
        case GAMESTATE_CHALLENGE_DIZADIDDVK: return kEpisode_Shield;
        case GAMESTATE_SEPIA_DEATH: return kEpisode_Death;
        case GAMESTATE_SEPIA_POST: return kEpisode_Epilogue;
        default: return kEpisode_Intro;
    }
}

int32 SepiaScene::FirstState(int32 episode) {
    constexpr int32 kFirst[] = {kState_IntroWalkIn, kState_ShieldCamp, kState_DeathHold, kState_EpilogueCamp};
    return kFirst[episode >= 0 && episode <= kEpisode_Epilogue ? episode : 0];
}

SepiaScene::SepiaScene(tbEnv* env, tbSpawnPoint* spawnPoint) : tbActor(env, spawnPoint), m_state(this) {
    SetCullMode(kCull_Never);
    AddComponent(&m_state, false);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    m_skip.m_enabled = false;
    AddComponent(&m_skip, false);

    m_episode = EpisodeForState(tbGameFlow::GetState());

    // Vova alone passes the hard blocks of this layer: its bodies join his collision group.
    if (tbLevel* level = env ? env->GetLevel() : nullptr) {
        const int32 layer = level->FindLayerIndex(kVovaLayer);
        if (layer >= 0) {
            tbPhysicsComponentBox2D** bodies = level->GetLayerBodies(layer);
            const uint32 count = level->GetLayerBodyCount(layer);
            for (uint32 i = 0; bodies && i < count; ++i) {
                if (bodies[i]) bodies[i]->SetGroupIndex(1);
            }
        }
    }
    m_fromTally = tbGameFlow::GetPreviousState() == GAMESTATE_MENU_DEATHTALLY ? 1 : 0;
    ItemPickup::s_itemSwap = false;
    gkWorld* world = SepiaWorld();
    if (world) world->SetMenuGateFlag(false);

    SaveData& slot = SaveManager::GetSaveSlot();
    switch (m_episode) {
        case kEpisode_Intro:
            if (world) world->SetMusicAllowed(false);
            slot.uDialogueFlags |= kDialogue_IntroSeen;
            break;
        case kEpisode_Shield: slot.uDialogueFlags |= kDialogue_ShieldSeen; break;
        case kEpisode_Death:
            if (world) world->PlayMusic(kDeathMusic);
            slot.uDialogueFlags |= kDialogue_DeathSeen;
            PlayerUtil::SetActivePlayersHudFlags(true, true);
            m_locket = AddSprite(kLocketBundle, "locketIdle", kLocketZ);
            m_locket->SetVisible(false);
            m_scythe = AddSprite(kScytheBundle, "scytheLargeSpin", kScytheZ);
            m_scythe->SetVisible(false);
            break;
        default:
            if (world) world->PlayMusic(kEpilogueMusic);
            break;
    }
    m_state.SetState(FirstState(m_episode));
}

SepiaScene::~SepiaScene() {
    ClearSparks();
    RemoveBanner();
    ItemPickup::s_itemSwap = true;
    if (m_episode == kEpisode_Epilogue) {
        tbSoundManager& sounds = tbSoundManager::GetInstance();
        if (sounds.IsInitialised() && sounds.GetSceneCount() > gkWorld::kMusicScene) {
            if (tbSoundScene* scene = sounds.GetScene(gkWorld::kMusicScene)) scene->StopAll(true);
        }
    }
    RemoveComponent(&m_skip);
    RemoveComponent(&m_state);
}

// --- Shared steps ------------------------------------------------------------------------------------

gkEnv* SepiaScene::Screen() const { return PickupUtil::GetGameplayScreen(GetEnv()); }

tbShape SepiaScene::CameraBounds() const {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    return camera ? camera->GetBoundsOverride() : tbShape();
}

tbShape SepiaScene::LeftStrip(f32 width) const {
    const tbShape bounds = CameraBounds();
    const tbVector3 min = bounds.GetMin(), max = bounds.GetMax();
    return tbShapeFromCorners(min, tbVector3(min.x + width, max.y, max.z));
}

tbVector3 SepiaScene::CameraPosition() const {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    tbVector3 position;
    if (camera) camera->GetPosition(&position);
    return position;
}

void SepiaScene::Dialogue(const char* key) { DialogueManager::GetInstance().ShowDialogue(key, true, false); }

bool SepiaScene::DialogueDone() const { return DialogueManager::GetInstance().IsFinished(); }

void SepiaScene::PlaySound(int32 event, f32 volume) { PickupUtil::PlaySound(m_sound, event, volume); }

void SepiaScene::Shake(f32 magnitude, f32 seconds) {
    if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) camera->AddShake(magnitude, seconds);
}

VovaNPC* SepiaScene::FindVova() {
    tbActor* found = GetEnv() ? GetEnv()->FindActorByType(VovaNPC::kTypeKey) : nullptr;
    m_vova = static_cast<VovaNPC*>(found);
    if (!m_vova) {
        tbLogOnce(m_vovaMissingTold, "SepiaScene: the level has no Vova; the episode plays without him\n");
    }
    return m_vova;
}

void SepiaScene::PlaceVovaBesideHero() {
    if (!m_vova) return;
    const tbVector3 at(m_home.x - kBesideHero, m_home.y + m_vova->GetFootOffset() - kVovaDrop, m_home.z);
    m_vova->SetPosition(at);
    if (m_vova->GetBody()) m_vova->GetBody()->SetPosition(at);
}

void SepiaScene::VovaPlay(const char* name, int32 loops) {
    if (m_vova && m_vova->GetAnim()) m_vova->GetAnim()->PlaySequence(name, loops, 1.0f, true);
}

bool SepiaScene::VovaRunOut() const { return m_vova && SepiaAnimRunOut(m_vova->GetAnim()); }

void SepiaScene::StartBanner() {
    RemoveBanner();
    const gkLevelHooks& hooks = gkLevelHooks::Get();
    m_banner = hooks.createTitleBanner ? hooks.createTitleBanner(nullptr) : nullptr;
    if (m_banner) AddComponent(m_banner, false);
    m_bannerRunning = true;
}

void SepiaScene::RemoveBanner() {
    if (!m_banner) return;
    RemoveComponent(m_banner);
    delete m_banner;
    m_banner = nullptr;
}

void SepiaScene::StartLevelMusic() {
    if (gkWorld* world = SepiaWorld()) world->PlayLevelMusic();
}

void SepiaScene::ArmPlayersOnFirstEntry() {
    if (!SepiaCampaign()) return;
    const gkEnv* screen = Screen();
    const bool challenge = screen && screen->IsModeChallenge();
    const int32 weapon = HasCaltrops() ? kCaltropsSubWeapon : 0;
    ForEachActivePlayer([&](gkEnvPlayer& player) {
        player.SetArmor(1);
        if (!challenge) player.SetSubWeapon(weapon, false, false, false);
        if (Player* hero = dynamic_cast<Player*>(player.GetActor())) hero->SetSubWeaponSwitchLock(true);
    });
}

void SepiaScene::EndPlayerEntries() {
    // The scene walks and seats the heroes itself: a level entry still waiting for a button
    // would hold them where they stand.
    ForEachActivePlayer([](gkEnvPlayer& player) {
        const int32 state = player.GetPlayerState();
        if (state != kEnterOffscreenState && state != kEnterJumpInState) return;
        player.SetVisible(true);
        player.RequestPlayerState(0);
    });
    // The scene shows the level's intro line itself, on its own cue: the screen's waits for
    // an entry that never ends.
    if (gkEnv* screen = Screen()) {
        screen->SetIntroFlag(false);
        if (screen->GetIntroBanner()) screen->DestroyBanner();
    }
}

void SepiaScene::FaceAllToVova() {
    if (!m_vova) return;
    ForEachActivePlayer([&](gkEnvPlayer& player) {
        if (tbActor* actor = player.GetActor()) actor->FaceActor(*m_vova);
    });
}

void SepiaScene::IdleAfterSitting() {
    ForEachActivePlayer([](gkEnvPlayer& player) {
        const tbAnimComponent* anim = player.GetAnim();
        if (anim && anim->IsPlaying("sittingIntro") && SepiaAnimRunOut(anim)) player.PlayAnim("idle", -1, 1.0f, 0);
    });
}

void SepiaScene::Leave() {
    if (m_left) return;
    m_left = true;
    g_saveManager.Save(true);
    if (gkEnv* screen = Screen()) screen->LeaveWithSepiaFade();
}

// --- The frame ----------------------------------------------------------------------------------------

void SepiaScene::Update(float dt) {
    tbActor::Update(dt);
    if (!tbGameFlow::HasTransition() && m_skip.m_skipRequested && m_episode == kEpisode_Death) {
        m_skip.m_skipRequested = false;
        m_skip.m_enabled = false;
        Leave();
    }
}

void SepiaScene::OnEnterState() {
    const tbShape bounds = CameraBounds();
    m_centre = bounds.GetCenterRef();
    if (m_state.GetPreviousState() < 0) {
        EndPlayerEntries();
        ArmPlayersOnFirstEntry();
    }
    const int32 state = m_state.GetState();
    switch (m_episode) {
        case kEpisode_Intro: EnterIntro(state); break;
        case kEpisode_Shield: EnterShield(state); break;
        case kEpisode_Death: EnterDeath(state); break;
        default: EnterEpilogue(state); break;
    }
}

void SepiaScene::UpdateState() {
    const int32 state = m_state.GetState();
    if (state == FirstState(m_episode)) EndPlayerEntries();
    const f32 dt = m_state.GetDeltaTime();
    switch (m_episode) {
        case kEpisode_Intro: UpdateIntro(state); break;
        case kEpisode_Shield: UpdateShield(state); break;
        case kEpisode_Death: UpdateDeath(state, dt); break;
        default: UpdateEpilogue(state, dt); break;
    }
}

// --- The intro ----------------------------------------------------------------------------------------

void SepiaScene::EnterIntro(int32 state) {
    gkWorld* world = SepiaWorld();
    switch (state) {
        case kState_IntroWalkIn: {
            const tbActor* hero = FirstHero();
            m_home = hero ? hero->GetPosition() : GetPosition();
            FindVova();
            if (LeftStrip(kIntroStrip).ContainsPoint(m_home) && !m_fromTally) {
                PlayerUtil::MoveAllActiveBy(-kIntroStrip, 0.0f, 0.0f);
                PlayerUtil::SetInputEnabledAllActive(false);
                if (m_vova) {
                    const tbVector3 own = m_vova->GetPosition();
                    m_vova->RunTo(own.x, own.y, own.z);
                    const tbVector3 left = own - tbVector3(kIntroStrip, 0.0f, 0.0f);
                    m_vova->SetPosition(left);
                    if (m_vova->GetBody()) m_vova->GetBody()->SetPosition(left);
                }
            } else {
                PlaceVovaBesideHero();
                m_state.SetState(kState_IntroBanner);
                m_vovaPlaced = 1;
                if (m_vova) m_vova->SetScripted(false);
            }
            break;
        }
        case kState_IntroBanner: {
            if (world) {
                world->StopMusic();
                world->SetMusicAllowed(true);
            }
            if (!m_vovaPlaced && !m_fromTally) {
                StartBanner();
            } else {
                StartLevelMusic();
            }
            const gkEnv* screen = Screen();
            const tbSpawnManager* spawns = screen ? screen->GetSpawnManager() : nullptr;
            m_endMarker = spawns ? spawns->GetMarkerPosition(kEndMarker) : tbVector3();
            break;
        }
        case kState_IntroRest:
            PlayerUtil::SetInputEnabledAllActive(false);
            m_adjusted = 0;
            m_restTimer = 0.0f;
            m_restShown = false;
            if (m_vova) {
                m_vova->SetWalkValue(kRestWalkValue);
                m_vova->RunTo(m_centre.x + kRestAheadOfCentre + kRestWalkAhead, m_vova->GetPosition().y, 0.0f);
                m_vova->SetLayerDepthMode(false);
                m_vova->SetDepthBias(0.0f);
            }
            break;
        case kState_IntroSit:
            VovaPlay("sitIntro", 1);
            FaceAllToVova();
            if (m_vova) {
                m_vova->FaceLeft();
                m_vova->SetLayerDepthMode(false);
                m_vova->SetDepthBias(0.0f);
                m_vova->SetAnimZ(kSitZ);
            }
            break;
        case kState_IntroLeave:
            VovaPlay("sitting", -1);
            if (gkEnv* screen = Screen()) screen->OnLevelExit();
            break;
        default: break;
    }
}

void SepiaScene::UpdateIntro(int32 state) {
    const f32 t = m_state.GetTimeInState();
    const f32 dt = m_state.GetDeltaTime();
    switch (state) {
        case kState_IntroWalkIn:
            if (m_state.PassedTime(1.8f)) Dialogue("Vova_Intro_01");
            if (m_state.PassedTime(3.0f) && m_vova) m_vova->FaceLeft();
            if (t > 3.0f) {
                const bool arrived = PlayerUtil::WalkActivePlayersTo(m_home.x);
                if (arrived && DialogueDone()) {
                    if (m_vova) m_vova->FaceRight();
                    PlayerUtil::ReleaseAllButtonsAllActive();
                    PlayerUtil::FaceAllActiveRight();
                    m_state.SetState(kState_IntroBanner);
                }
            }
            break;
        case kState_IntroBanner: {
            if (!m_vovaPlaced && m_bannerRunning) {
                if (m_state.PassedTime(kBannerRelease) && m_banner) m_banner->Release();
                // A banner that could not be made counts as run.
                if (!m_banner || m_banner->IsDone()) {
                    m_bannerRunning = false;
                    RemoveBanner();
                    StartLevelMusic();
                    PlayerUtil::SetInputEnabledAllActive(true);
                    if (m_vova) {
                        const tbVector3 to =
                            m_vova->GetPosition() + tbVector3(kWalkOnOffset, kWalkOnOffset, kWalkOnOffset);
                        m_vova->RunTo(to.x, to.y, to.z);
                    }
                }
            }
            if (!m_bannerRunning && m_vova && m_vova->IsScripted() && PlayerUtil::IsAnyActivePlayerHoldingInput() &&
                PlayerUtil::FindActivePlayerRightOfX(m_vova->GetPosition())) {
                m_vova->SetScripted(false);
            }
            if (CameraBounds().ContainsPoint(m_endMarker)) m_state.SetState(kState_IntroRest);
            break;
        }
        case kState_IntroRest: UpdateRest(dt); break;
        case kState_IntroSit:
            if (m_state.PassedTime(0.25f)) {
                ForEachActivePlayer([](gkEnvPlayer& player) {
                    player.RequestPlayerState(kHeldPoseState);
                    player.PlayAnim("sittingIntro", 1, 1.0f, 0);
                });
            }
            if (VovaRunOut()) VovaPlay("sitting", -1);
            ForEachActivePlayer([](gkEnvPlayer& player) {
                if (SepiaAnimRunOut(player.GetAnim())) player.PlayAnim("sitting", -1, 1.0f, 0);
            });
            if (m_state.PassedTime(2.0f)) {
                Dialogue("Vova_Intro_Camp_01");
                VovaPlay("sittingLookBack", -1);
            }
            if (t > 2.0f && DialogueDone()) m_state.SetState(kState_IntroLeave);
            break;
        case kState_IntroLeave:
            if (m_state.PassedTime(kLeaveAfterSit)) {
                if (gkWorld* world = SepiaWorld()) world->ReleaseTransitionHold();
                Leave();
            }
            break;
        default: break;
    }
}

void SepiaScene::UpdateRest(f32 dt) {
    const f32 restX = m_centre.x + kRestAheadOfCentre;
    if (m_vova) m_vova->SetDepthBias(0.0f);
    if (!m_adjusted && dt != 0.0f) {
        m_adjusted = 1;
        if (gkWorld* world = SepiaWorld()) world->StopMusic();
        if (m_vova) {
            const tbShape bounds = CameraBounds();
            tbVector3 p = m_vova->GetPosition();
            if (p.x < bounds.GetMin().x - 8.0f) {
                p = tbVector3(bounds.GetMin().x - 8.0f, bounds.GetMin().y + 3.2f + m_vova->GetFootOffset() + 0.00075f,
                              0.0f);
                m_vova->RequestState(VovaNPC::kState_Idle);
            }
            if (p.x < bounds.GetMax().x - 19.2f) p = tbVector3(bounds.GetMax().x - 19.2f, p.y, 0.0f);
            if (p.x != m_vova->GetPosition().x || p.y != m_vova->GetPosition().y) {
                m_vova->SetPosition(p);
                if (m_vova->GetBody()) m_vova->GetBody()->SetPosition(p);
            }
        }
    }
    // The rest line comes once, in the update in which the heroes have stood a whole second.
    if (PlayerUtil::AllActiveOnGround()) m_restTimer += dt;
    if (!m_restShown && m_restTimer > kRestTime) {
        m_restShown = true;
        Dialogue("Vova_Intro_Rest_01");
        FaceAllToVova();
    }
    f32 d = 0.0f;
    if (m_vova) {
        const tbVector3 p = m_vova->GetPosition();
        d = std::fabs(p.x - restX);
        if (p.x < restX) m_vova->SetHorizontalSpeed(0.0f);
        if (d >= kRestReach && m_vova->IsOnGround()) m_vova->RunTo(restX, p.y, 0.0f);
    }
    const bool arrived = PlayerUtil::WalkActivePlayersTo(m_endMarker.x);
    if (arrived && d < kRestReach && PlayerUtil::AllActiveOnGround() && DialogueDone() && m_restTimer > kRestTime) {
        m_state.SetState(kState_IntroSit);
    }
}

// --- The shield episode -------------------------------------------------------------------------------

void SepiaScene::EnterShield(int32 state) {
    gkWorld* world = SepiaWorld();
    switch (state) {
        case kState_ShieldCamp: {
            const tbActor* hero = FirstHero();
            m_home = hero ? hero->GetPosition() : GetPosition();
            FindVova();
            if (!m_vova || !LeftStrip(kShieldStrip).ContainsPoint(m_vova->GetPosition()) || m_fromTally) {
                PlaceVovaBesideHero();
                m_state.SetState(kState_ShieldBanner);
                m_vovaPlaced = 1;
                if (m_vova) {
                    m_vova->SetScripted(false);
                    m_vova->SetLayerDepthMode(true);
                }
                break;
            }
            m_vova->SetScripted(true);
            m_vova->Update(0.0f);
            VovaPlay("sitting", -1);
            const tbVector3 left = m_vova->GetPosition() - tbVector3(1.6f, 0.0f, 0.0f);
            m_vova->SetPosition(left);
            if (m_vova->GetBody()) m_vova->GetBody()->SetPosition(left);
            m_vova->FaceLeft();
            m_vova->SetLayerDepthMode(false);
            ForEachActivePlayer([](gkEnvPlayer& player) {
                player.RequestPlayerState(kHeldPoseState);
                player.PlayAnim("sitting", -1, 1.0f, 0);
            });
            break;
        }
        case kState_ShieldGift: {
            gkEnvPlayer* first = PlayerUtil::GetPlayerActiveCount() > 0 ? PlayerUtil::GetPlayerActive(0) : nullptr;
            tbActor* actor = first ? first->GetActor() : nullptr;
            if (!actor) break;
            actor->FaceLeft();
            const Player* hero = dynamic_cast<const Player*>(actor);
            const tbVector3 throwBy = hero ? hero->GetThrowVelocity(false) : tbVector3();
            auto* gift =
                new (std::nothrow) ItemPickup(GetEnv(), nullptr, actor->GetPosition() + throwBy, kCaltropsItem);
            if (gift) {
                GetEnv()->AddActor(gift);
                gift->TryCollectBy(first, true);
            }
            first->PresentItem(kCaltropsItem);
            first->SetInputEnabled(false);
            PlaySound(kSepiaGiftSound);
            break;
        }
        case kState_ShieldBanner: {
            if (world) {
                world->StopMusic();
                world->SetMusicAllowed(true);
            }
            m_stopPending = 1;
            if (!m_vovaPlaced && !m_fromTally) {
                StartBanner();
                PlayerUtil::SetInputEnabledAllActive(false);
            } else {
                const gkEnv* screen = Screen();
                if (!(screen && screen->IsModeChallenge())) StartLevelMusic();
            }
            break;
        }
        default: break;
    }
}

void SepiaScene::AfterCampTalk() {
    DialogueManager& dialogue = DialogueManager::GetInstance();
    if (dialogue.HasEntry("caltrops")) {
        dialogue.ClearCurrentEntry();
        m_state.SetState(kState_ShieldGift);
    } else if (HasCaltrops()) {
        m_state.SetState(kState_ShieldBanner);
    } else {
        Dialogue("Vova_MissedCaltrops_01");
        if (m_vova) m_vova->FaceRight();
        PlayerUtil::PlayAnimAllActive("sittingIntro", 1, 1.0f, 0);
    }
}

void SepiaScene::UpdateShield(int32 state) {
    const f32 t = m_state.GetTimeInState();
    switch (state) {
        case kState_ShieldCamp:
            if (m_state.PassedTime(2.0f)) Dialogue("Vova_Dizadi_Camp_01");
            if (m_vova) m_vova->SetDepthBias(0.0f);
            if (m_vova && !m_vova->IsFacingLeft()) IdleAfterSitting();
            // Each finished talk asks again: the missed-caltrops line repeats until the
            // player takes them.
            if (t > 2.0f && DialogueDone()) AfterCampTalk();
            break;
        case kState_ShieldGift:
            if (m_vova) m_vova->SetDepthBias(0.0f);
            if (m_vova && !m_vova->IsFacingLeft()) IdleAfterSitting();
            if (t >= kGiftEnd) m_state.SetState(kState_ShieldBanner);
            break;
        case kState_ShieldBanner:
            if (!m_vovaPlaced) {
                if (m_state.PassedTime(kBannerRelease)) {
                    if (m_banner) m_banner->Release();
                    ForEachActivePlayer([](gkEnvPlayer& player) {
                        const tbAnimComponent* anim = player.GetAnim();
                        if (player.GetPlayerState() == kHeldPoseState && !(anim && anim->IsPlaying("idle")))
                            player.PlayAnim("sittingIntro", 1, 1.0f, 0);
                    });
                }
                if (m_bannerRunning) {
                    const tbAnimComponent* anim = m_vova ? m_vova->GetAnim() : nullptr;
                    if (anim && anim->IsPlaying("sitIntro") && SepiaAnimRunOut(anim)) VovaPlay("idle", -1);
                    IdleAfterSitting();
                    if (!m_banner || m_banner->IsDone()) {
                        m_bannerRunning = false;
                        RemoveBanner();
                        StartLevelMusic();
                        PlayerUtil::SetInputEnabledAllActive(true);
                        PlayerUtil::SetAllActiveIdle(true);
                        if (m_vova) {
                            m_vova->SetLayerDepthMode(true);
                            const tbVector3 to =
                                m_vova->GetPosition() + tbVector3(kWalkOnOffset, kWalkOnOffset, kWalkOnOffset);
                            m_vova->RunTo(to.x, to.y, to.z);
                        }
                    }
                }
            }
            if (!m_bannerRunning && m_stopPending && m_vova && m_vova->IsScripted() &&
                PlayerUtil::IsAnyActivePlayerHoldingInput()) {
                m_vova->SetScripted(false);
                m_stopPending = 0;
            }
            break;
        default: break;
    }
}
