#include "bosses/ZovaHawfelBoss.h"

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "bosses/BossRetry.h"
#include "bosses/HesmalinNPC.h"
#include "bosses/ZovaHawfelBlock.h"
#include "combat/CombatCore.h"
#include "core/tbLogOnce.h"
#include "data/tbFileReader.h"
#include "effects/AnimEffect.h"
#include "effects/AnimTrailComponent.h"
#include "effects/BossDeathFlash.h"
#include "effects/DebrisEffect.h"
#include "effects/LightningArea.h"
#include "framework/DialogueManager.h"
#include "framework/FairyObjectLists.h"
#include "framework/ObjectUtil.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "math/tbRandom.h"
#include "physics/tbActorComponent.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"
#include "world/tbSpawnManager.h"

// The bird king's scenes: the throne intro the dialogue's triggers drive (the rise, the reveal
// with the onlookers' panic and the door slamming, the cloak thrown off), the fight's start, his
// death as the small bird that he is under the costume, the villain's visit in a flash of
// lightning and the ride-off on the bird that ends the level.

namespace {

constexpr int32 kZHSceneMusic = 649, kZHSceneOutroMusic = 13;
constexpr int32 kZHSceneCloakPiece = 101;
constexpr int32 kZHSceneExclamation = 12;
constexpr f32 kZHSceneDoorDrop = -4.8f, kZHSceneDoorSpeed = 20.0f;
constexpr f32 kZHSceneThroneSink = -12.8f;
constexpr f32 kZHSceneRiderAbove = 1.6f;
constexpr int32 kZHSceneButtonJump = 6, kZHSceneButtonLeft = 44;
constexpr int32 kZHScenePlayerFalling = 4;
constexpr int32 kZHScenePalettes[ZovaHawfelBoss::kAudienceCount][2] = {{670, 722}, {475, 723}};
constexpr const char* kZHSceneHideMarkers[ZovaHawfelBoss::kAudienceCount] = {"hide", "hide2"};
constexpr const char* kZHSceneIdle[ZovaHawfelBoss::kAudienceCount] = {"idleBasic", "idle"};
constexpr const char* kZHSceneCheer[ZovaHawfelBoss::kAudienceCount] = {"idleRight", "cheer"};

f32 ZovaHawfelSceneUniform() { return f32(f64(tbRandom::Next()) / 2147483647.0); }

f32 ZovaHawfelSceneSign() { return (tbRandom::Next() % 2u == 0u) ? -1.0f : 1.0f; }

tbAnimComponent* ZovaHawfelSceneAnimOf(tbActor* actor) {
    return actor ? actor->FindComponent<tbAnimComponent>() : nullptr;
}

void ZovaHawfelScenePalette(tbAnimComponent* anim, int32 palette) {
    if (anim && PaletteManager::Exists())
        anim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(palette, true));
}

void ZovaHawfelSceneDepth(tbAnimComponent* anim, f32 localZ, f32 drawDepth) {
    if (!anim) return;
    tbVector3 o = anim->GetOffset();
    o.z = localZ;
    anim->SetOffset(o);
    anim->GetRenderObject().m_depthOffset = drawDepth;
}

void ZovaHawfelSceneLoop(tbAnimComponent* anim, const char* name) {
    if (anim && !anim->IsPlaying(name)) anim->PlaySequence(name, -1, 1.0f, true);
}

DialogueManager* ZovaHawfelSceneDialogue() { return &DialogueManager::GetInstance(); }

bool ZovaHawfelSceneDialogueAtEnd() {
    DialogueManager* d = ZovaHawfelSceneDialogue();
    return !d || d->IsAtEnd();
}

bool ZovaHawfelSceneDialogueFinished() {
    DialogueManager* d = ZovaHawfelSceneDialogue();
    return !d || d->IsFinished();
}

}  // namespace

tbActor* ZovaHawfelBoss::GetAudience(int32 i) const {
    return (i >= 0 && i < kAudienceCount) ? m_audience[i].Get() : nullptr;
}

HesmalinNPC* ZovaHawfelBoss::GetVillain() const { return static_cast<HesmalinNPC*>(m_hesmalin.Get()); }

tbActorComponent* ZovaHawfelBoss::AudienceMover(int32 i) const {
    tbActor* actor = GetAudience(i);
    return actor ? actor->FindComponent<tbActorComponent>() : nullptr;
}

void ZovaHawfelBoss::ShowDialogue(const char* key) {
    if (DialogueManager* d = ZovaHawfelSceneDialogue()) d->ShowDialogue(key, true, false);
}

bool ZovaHawfelBoss::IsTrigger(const char* name) const {
    const DialogueManager* d = ZovaHawfelSceneDialogue();
    return d && d->HasEntry(name);
}

void ZovaHawfelBoss::ShakeCamera(f32 magnitude, f32 seconds) {
    if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) camera->AddShake(magnitude, seconds);
}

void ZovaHawfelBoss::ExclaimAt(const tbVector3& at) {
    tbEnv* env = GetEnv();
    if (!env) return;
    if (auto* alert = new (std::nothrow) AnimEffect(env, at, kZHSceneExclamation, false)) env->AddActor(alert);
}

void ZovaHawfelBoss::SetAnimDepth(f32 localZ, f32 drawDepth) { ZovaHawfelSceneDepth(m_pAnim, localZ, drawDepth); }

void ZovaHawfelBoss::SetWallBodiesOpen(bool open) {
    for (int32 i = 0; i < kWallLayers; ++i) {
        const ArenaLayer& record = m_layers[i];
        struct Filter {
            uint32 category, mask;
        } filter{open ? 0u : record.category, open ? 0u : record.mask};
        ForEachWallBody(
            i,
            [](tbPhysicsCharacterBox2D* body, void* context) {
                const Filter& f = *static_cast<Filter*>(context);
                body->SetCollisionFilter(f.category, f.mask);
            },
            &filter);
    }
}

void ZovaHawfelBoss::RestoreArenaWalls() {
    SetWallBodiesOpen(false);
    gkEnv* screen = GetScreen();
    tbLayerManager* layers = screen ? screen->GetLayerManager(0) : nullptr;
    if (layers && m_layers[0].layer >= 0) layers->SetLayerVisible(m_layers[0].layer, true);
}

// --- The onlookers -------------------------------------------------------------------------------

void ZovaHawfelBoss::SpawnAudience(bool again) {
    tbEnv* env = GetEnv();
    if (!env) return;
    const tbVector3 min = m_arenaBounds.GetMin();
    const f32 y = min.y + 1.6f;
    for (int32 i = 0; i < kAudienceCount; ++i) {
        if (!GetAudience(i)) {
            // An onlooker whose bundle the data lacks stays away rather than stopping the scene.
            if (!tbFileReader::IsAvailable(kAudienceBundles[i])) {
                static bool s_told = false;
                tbLogOnce(s_told, "ZovaHawfelBoss: onlooker bundle \"%s\" is not in the data; it stays away\n",
                          kAudienceBundles[i]);
                continue;
            }
            const tbVector3 at(min.x - (i == 0 ? 4.8f : 6.4f), y, min.z);
            tbActorComponent* made = ObjectUtil::SpawnSimpleActor(env, at, kAudienceBundles[i]);
            auto* actor = made ? static_cast<tbActor*>(made->GetOwner()) : nullptr;
            if (!actor) continue;
            actor->SetCullMode(kCull_Never);
            m_audience[i].Set(actor);
        }
        tbActorComponent* mover = AudienceMover(i);
        if (!mover) continue;
        f32 targetX = 0.0f;
        if (i == 0) {
            mover->SetSpeed(10.0f);
            targetX = min.x + 12.0f;
            // The companion fairy watches the nearer onlooker.
            FairyObjectLists::Set(0, GetAudience(i));
        } else {
            mover->SetSpeed(6.0f);
            targetX = min.x + (again ? 8.0f : 4.8f);
        }
        mover->MoveTo(targetX, y, min.z);
        mover->PlayAnim("walk", -1, 1.0f);
        m_audienceVelocity[i] = tbVector3(ZovaHawfelSceneSign() * (ZovaHawfelSceneUniform() * 3.0f + 5.0f), 0.0f, 0.0f);
        m_audienceTimer[i] = 0.0f;
    }
}

void ZovaHawfelBoss::UpdatePanicRun(int32 i, tbActorComponent* mover, f32 dt) {
    tbActor* actor = GetAudience(i);
    tbAnimComponent* anim = ZovaHawfelSceneAnimOf(actor);
    const f32 direction = m_audienceVelocity[i].x < 0.0f ? -1.0f : 1.0f;
    ZovaHawfelSceneLoop(anim, "freakOut");
    ZovaHawfelSceneDepth(anim, 4.0f, 0.0f);
    actor->FaceDirection(direction);
    const tbVector3 before = actor->GetPosition();
    actor->SetPosition(before + m_audienceVelocity[i] * dt);
    m_audienceTimer[i] -= dt;
    const bool far = std::fabs(mover->GetTarget().x - actor->GetPosition().x) > 2.0f;
    if (m_audienceTimer[i] > 0.0f && !far) return;
    m_audienceTimer[i] = ZovaHawfelSceneUniform() * 0.2f + 0.1f;
    if (far) {
        // Too far from its place: back a step, and a longer run the other way.
        actor->SetPosition(before);
        m_audienceTimer[i] = tbRandom::Range(0.4f, 0.6f);
    }
    m_audienceVelocity[i].x = -direction * (ZovaHawfelSceneUniform() * 3.0f + 5.0f);
}

bool ZovaHawfelBoss::UpdateAudience(int32 mode) {
    bool arrived = true;
    const f32 dt = m_state.GetDeltaTime();
    const BossDeathFlash* flash = BossDeathFlash::GetCurrent();
    const bool flashing = flash && flash->IsActive();
    for (int32 i = 0; i < kAudienceCount; ++i) {
        tbActor* actor = GetAudience(i);
        tbActorComponent* mover = AudienceMover(i);
        tbAnimComponent* anim = ZovaHawfelSceneAnimOf(actor);
        if (!actor || !mover || !anim) continue;
        anim->SetVisible(!flashing);
        if (mover->IsStopped()) {
            ZovaHawfelSceneDepth(anim, 4.0f, 0.0f);
            ZovaHawfelScenePalette(anim, kZHScenePalettes[i][0]);
            switch (mode) {
                case kAudience_Idle:
                    ZovaHawfelSceneLoop(anim, kZHSceneIdle[i]);
                    actor->FaceRight();
                    break;
                case kAudience_FreakOut: ZovaHawfelSceneLoop(anim, "freakOut"); break;
                case kAudience_Cheer: ZovaHawfelSceneLoop(anim, kZHSceneCheer[i]); break;
                case kAudience_Panic: UpdatePanicRun(i, mover, dt); break;
                default: break;
            }
        } else {
            arrived = false;
        }
        if (mode != kAudience_Hide) continue;
        ZovaHawfelScenePalette(anim, kZHScenePalettes[i][1]);
        ZovaHawfelSceneDepth(anim, 9.5f, 5.0f);
        if (anim->IsPlaying("walk")) {
            if (mover->IsStopped()) {
                actor->FaceLeft();
                anim->PlaySequence("peek", -1, 1.0f, true);
            }
        } else if (!anim->IsPlaying("peek")) {
            actor->FaceRight();
            mover->PlayAnim("walk", -1, 1.0f);
            mover->SetSpeed(12.0f);
            tbSpawnManager* spawns = GetScreen() ? GetScreen()->GetSpawnManager() : nullptr;
            if (spawns && spawns->FindMarker(kZHSceneHideMarkers[i])) {
                const tbVector3 to = spawns->GetMarkerPosition(kZHSceneHideMarkers[i]);
                mover->MoveTo(to.x, to.y, to.z);
            } else {
                static bool s_told = false;
                tbLogOnce(s_told,
                          "ZovaHawfelBoss: the level has no \"%s\" marker; the onlookers hide where they stand\n",
                          kZHSceneHideMarkers[i]);
                const tbVector3 at = actor->GetPosition();
                mover->MoveTo(at.x, at.y, at.z);
            }
        }
    }
    return arrived;
}

bool ZovaHawfelBoss::WalkPlayersToArenaCentre() {
    const bool there = PlayerUtil::WalkActivePlayersTo(m_arenaCentre.x);
    if (there) PlayerUtil::FaceAllActiveLeft();
    return there;
}

// --- Moving --------------------------------------------------------------------------------------

void ZovaHawfelBoss::StartTweenMove(f32 timeX, int32 curveX, f32 timeY, int32 curveY, const tbVector3& to) {
    m_tweenX.Start(curveX, timeX);
    m_tweenY.Start(curveY, timeY);
    m_flyFrom = GetPosition();
    m_flyTo = to;
}

void ZovaHawfelBoss::StepTweenMove(f32 dt) {
    m_tweenX.Update(dt);
    m_tweenY.Update(dt);
    const tbVector3 p(m_flyFrom.x + (m_flyTo.x - m_flyFrom.x) * m_tweenX.m_value,
                      m_flyFrom.y + (m_flyTo.y - m_flyFrom.y) * m_tweenY.m_value, GetPosition().z);
    SetPosition(p);
    if (m_pBody) m_pBody->SetPosition(p);
}

void ZovaHawfelBoss::DropDoor(f32 dt) {
    if (!(m_doorOffset.y > kZHSceneDoorDrop)) return;
    m_doorOffset.y -= kZHSceneDoorSpeed * dt;
    if (m_doorOffset.y > kZHSceneDoorDrop) return;
    if (m_sound) m_sound->Stop(195, true);
    PlaySound(200);
    ShakeCamera(5.0f, 0.25f);
    m_doorOffset.y = kZHSceneDoorDrop;
}

void ZovaHawfelBoss::BounceInHoverBox() {
    tbPhysicsCharacterBox2D* body = Body();
    if (!body) return;
    tbVector3 v = body->GetVelocity();
    const tbVector3& p = GetPosition();
    if (p.y >= m_bandCentreY + m_bandAbove) v.y = -std::fabs(v.y);
    if (p.y <= m_bandCentreY - m_bandBelow) v.y = std::fabs(v.y);
    if (p.x >= m_bandCentreX + m_bandAbove + 0.1f) v.x = -std::fabs(v.x);
    if (p.x <= m_bandCentreX - m_bandBelow - 0.1f) v.x = std::fabs(v.x);
    body->SetVelocity(v);
}

void ZovaHawfelBoss::ClearShots() {
    tbEnv* env = GetEnv();
    if (!env || !env->GetRootActor()) return;
    env->GetRootActor()->GetChildren().ForEach<tbActor>([](tbActor* a) {
        const int32 type = a->GetTypeKey();
        if (type == 58 || type == 379 || type == 380 || type == 381) a->SetFlag(kFlag_DestroyPending);
    });
}

// --- The outro's lightning, flight and ride ------------------------------------------------------

void ZovaHawfelBoss::UpdateOutroLightning(f32 t) {
    LightningArea* area = LightningArea::HasAreaList() ? LightningArea::GetFirst() : nullptr;
    if (area && !m_lightningDone) {
        area->SetFlash(false);
        area->m_longFlash = 0;
        area->m_flicker = 0;
        m_lightningDone = true;
    }
    if (t < 0.5f) {
        if (area) area->m_flicker = 1;
    } else if (area) {
        area->SetFlash(false);
        area->m_longFlash = 0;
        area->m_flicker = 0;
    }
}

void ZovaHawfelBoss::StartFlyDown() {
    m_flyingDown = true;
    PlaySound(817);
    m_flyTween.Start(2, 1.0f);
    if (m_trail) {
        m_trail->PlayAnim("hawfelIdle");
        m_trail->SetEnabled(true);
    }
    m_flyFrom = GetPosition();
    m_flyTo = GetTargetPosition() + tbVector3(-4.0f, 1.0f, 0.0f);
    TurnToward(m_flyTo.x - m_flyFrom.x);
    SetBodyVelocity(tbVector3());
}

void ZovaHawfelBoss::UpdateFlyDown(f32 dt) {
    if (!m_flyingDown) {
        BounceInRoom();
        return;
    }
    if (m_flyTween.IsDone()) {
        BounceInHoverBox();
        return;
    }
    m_flyTween.Update(dt);
    tbVector3 p = m_flyFrom + (m_flyTo - m_flyFrom) * m_flyTween.m_value;
    if (m_flyTween.IsDone()) {
        p = m_flyTo;
        if (m_trail) m_trail->SetEnabled(false);
        FaceRight();
        m_bandCentreX = p.x;
        m_bandCentreY = p.y;
        m_bandBelow = m_bandAbove = 0.5f;
        SetPosition(p);
        if (m_pBody) m_pBody->SetPosition(p);
        SetBodyVelocity(tbVector3(4.0f, -4.0f, 0.0f));
        return;
    }
    SetPosition(p);
    if (m_pBody) m_pBody->SetPosition(p);
    SetBodyVelocity(tbVector3());
}

void ZovaHawfelBoss::UpdateRider() {
    gkEnvPlayer* p = PlayerUtil::GetPlayerActiveCount() > 0 ? PlayerUtil::GetPlayerActive(0) : nullptr;
    tbActor* rider = p ? p->GetActor() : nullptr;
    if (!rider) return;
    const tbVector3& bird = GetPosition();
    if (bird.y + kZHSceneRiderAbove >= rider->GetPosition().y && p->GetPlayerState() == kZHScenePlayerFalling &&
        m_riderPassed) {
        m_riderLanded = true;
    }
    // A hero who never comes down on the bird would keep walking and jumping for ever.
    if (m_state.GetTimeInState() > kRiderWait) m_riderLanded = true;
    if (m_riderLanded) {
        PlayerUtil::ReleaseAllButtonsAllActive();
        m_state.SetState(kState_FlyAway);
        return;
    }
    if (bird.x >= rider->GetPosition().x || m_riderPassed) {
        m_riderPassed = true;
        p->SetScriptedInput(kZHSceneButtonLeft, false);
    } else {
        p->SetScriptedInput(kZHSceneButtonLeft, true);
    }
    p->SetScriptedInput(kZHSceneButtonJump, true);
}

void ZovaHawfelBoss::SeatRider(const tbVector3& offset) {
    gkEnvPlayer* p = PlayerUtil::GetPlayerActiveCount() > 0 ? PlayerUtil::GetPlayerActive(0) : nullptr;
    tbActor* rider = p ? p->GetActor() : nullptr;
    if (!rider) return;
    p->RequestPlayerState(kRiderPlayerState);
    p->SetScriptedInput(kZHSceneButtonJump, false);
    p->SetScriptedInput(kZHSceneButtonLeft, false);
    const tbVector3 at = GetPosition() + tbVector3(offset.x, kZHSceneRiderAbove + offset.y, offset.z);
    rider->SetPosition(at);
    if (tbPhysicsComponentBox2D* body = p->GetBody()) {
        body->SetPosition(at);
        body->SetCollisionFilter(0, 0);
    }
    p->PlayAnim("hawfelSit", -1, 1.0f, 0);
    rider->FaceRight();
    tbVector3 sprite = p->GetSpriteOffset();
    sprite.z = -2.5f;
    p->SetSpriteOffset(sprite);
}

void ZovaHawfelBoss::UpdateTakeOff(f32 dt) {
    tbVector3 offset;
    m_animShake.Update(dt);
    const bool shaking = m_animShake.GetTimeLeft() > 0.0f;
    if (shaking) {
        const tbVector3& o = m_animShake.GetOffset();
        offset = tbVector3(o.x, o.y, 0.0f) * 0.04f;
    }
    if (m_state.PassedTime(0.4f)) PlaySound(206);
    if (m_pAnim) m_pAnim->SetOffset(m_baseAnimOffset + offset);
    if (!shaking) {
        if (m_pBody) m_pBody->SetCollisionFilter(0, 0);
        m_flyTween.Step();
        m_tweenY.Step();
        SetBodyVelocity(tbVector3(8.0f + 6.0f * m_flyTween.m_value, 8.0f + 6.0f * m_tweenY.m_value, 0.0f));
        const f32 back = -ApplyFacing(1.0f);
        DebrisEffect::SpawnRandomPiece(GetEnv(), GetPosition() + tbVector3(-2.8f * ApplyFacing(1.0f), 0.0f, 0.0f), back,
                                       -3.0f, 0.0f, 1.0f / 3.0f);
        DebrisEffect::SpawnRandomPiece(GetEnv(), GetPosition() + tbVector3(0.0f, -0.8f, 0.0f), back, -3.0f, 0.0f,
                                       1.0f / 3.0f);
    }
    UpdateAudience(kAudience_Cheer);
    if (m_riderLanded) {
        SetAnimDepth(-1.5f, m_pAnim ? m_pAnim->GetRenderObject().m_depthOffset : 0.0f);
        SeatRider(offset);
    }
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera || camera->IsRightOfView(GetPosition().x, 0.0f, 1.0f, false)) m_state.SetState(kState_LevelEnd);
}

// --- The states ----------------------------------------------------------------------------------

void ZovaHawfelBoss::EnterScene(int32 state) {
    tbEnv* env = GetEnv();
    gkEnv* screen = GetScreen();
    tbLayerManager* layers = screen ? screen->GetLayerManager(0) : nullptr;
    gkWorld* world = gkWorld::Exists() ? gkWorld::GetInstance() : nullptr;
    switch (state) {
        case kState_Dormant: EnterDormant(layers); break;
        case kState_IntroTalk: EnterIntroTalk(world); break;
        case kState_Rise:
            PlaySound(264);
            Play("cloakedRise", 1);
            SetAnimDepth(4.0f, 3.0f);
            break;
        case kState_Reveal:
            Play("cloakedIdleReveal", 1);
            PlaySound(262);
            ShakeCamera(7.0f, 0.5f);
            StartTweenMove(3.0f, 2, 2.6f, 0, m_spawnPos + tbVector3(0.0f, 3.2f, 0.0f));
            SetAnimDepth(-0.5f, 0.0f);
            break;
        case kState_CloakThrow: EnterCloakThrow(); break;
        case kState_FightStart: EnterFightStart(env, screen, layers); break;
        case kState_Death: EnterDeath(screen); break;
        case kState_Defeated:
            m_deathFlash.Trigger(false);
            if (CelebratesDefeat()) PlayerUtil::CelebrateAll(!SuppressesDrops());
            if (SuppressesDrops()) SetArenaDeathValues();
            break;
        case kState_OutroTalk:
            ShowDialogue("HawfelBoss_Outro_01");
            PlayerUtil::EndCelebrationAllActive();
            PlayerUtil::SetInputEnabledAllActive(false);
            SpawnAudience(true);
            break;
        case kState_OutroPause:
            PlayerUtil::EndCelebrationAllActive();
            PlayerUtil::SetInputEnabledAllActive(false);
            break;
        case kState_Lightning:
            m_lightningDone = false;
            ShakeCamera(8.0f, 1.5f);
            PlaySound(410);
            if (world) world->StopMusic();
            m_hesmalin.Set(nullptr);
            break;
        case kState_VillainTalk: ShowDialogue("HawfelBoss_Outro3_01"); break;
        case kState_VillainTalk2: ShowDialogue("HawfelBoss_Outro3_04"); break;
        case kState_VillainLeaves:
            ShakeCamera(5.0f, 0.4f);
            if (HesmalinNPC* villain = GetVillain()) villain->RequestState(HesmalinNPC::kState_Burst);
            PlaySound(410);
            break;
        case kState_BirdTalk:
            ShowDialogue("HawfelBoss_Outro4_01");
            PlayerUtil::FaceAllActiveLeft();
            if (tbGameCamera* camera = env ? env->GetGameCamera() : nullptr) camera->ClearShakes();
            break;
        case kState_FlyDown: m_flyingDown = false; break;
        case kState_WaitForRider: m_riderLanded = m_riderPassed = false; break;
        case kState_FlyAway:
            m_animShake.SetMagnitude(40.0f);
            m_animShake.SetDuration(0.6f);
            m_flyTween.Start(0, 0.5f);
            m_tweenY.Start(0, 1.0f);
            SetBodyVelocity(tbVector3());
            PlaySound(163);
            break;
        case kState_LevelEnd:
            if (screen) screen->CompleteLevel(true, false, false);
            break;
        default: break;
    }
}

void ZovaHawfelBoss::EnterDormant(tbLayerManager* layers) {
    SetBodyVelocity(tbVector3());
    SetGravity(0.0f);
    SetPosition(m_seatPos);
    if (m_pBody) m_pBody->SetPosition(m_seatPos);
    Play("cloakedSit", -1);
    SetAnimDepth(4.0f, 3.0f);
    // The hero walks in through the open door; the walls close behind him.
    SetWallBodiesOpen(true);
    if (layers) {
        if (m_layers[0].layer >= 0) layers->SetLayerVisible(m_layers[0].layer, false);
        const int32 enter = layers->GetLayerIndex("PF_DOOR_ENTER");
        if (enter >= 0) layers->SetLayerDepth(enter, -0.1f);
    }
}

void ZovaHawfelBoss::EnterIntroTalk(gkWorld* world) {
    FaceTarget(0.0f);
    Play("cloakedSit", -1);
    PlayerUtil::ResetAllActive();
    if (world) world->StopMusic();
    SetPosition(m_seatPos);
    if (m_pBody) m_pBody->SetPosition(m_seatPos);
    SetCullMode(kCull_Never);
    StartTweenMove(1.2f, 2, 1.2f, 2, m_seatPos + tbVector3(0.0f, 0.8f, 0.0f));
    m_flyFrom = m_seatPos;
    SetBodyVelocity(tbVector3());
    SetGravity(0.0f);
    SetAnimDepth(4.0f, 3.0f);
    SpawnAudience(false);
}

void ZovaHawfelBoss::EnterCloakThrow() {
    FaceTarget(0.0f);
    Play("cloakedThrowIntro", 1);
    StartTweenMove(1.3f, 2, 1.3f, 1, m_spawnPos);
    SetBodyVelocity(tbVector3());
    SetGravity(-64.0f);
    m_combat.SetAttackMask(1);
    m_combat.SetDefenseMask(2);
    SetAnimDepth(-0.5f, 0.0f);
    // The throne sinks out of the way as the fight begins.
    m_throneTo.y = kZHSceneThroneSink;
    m_wallTween.Start(0, 1.3f);
    if (!SuppressesDrops()) PlaySound(195);
}

void ZovaHawfelBoss::EnterFightStart(tbEnv* env, gkEnv* screen, tbLayerManager* layers) {
    g_sessionManager.SetBossFightFlags(true, true);
    BossRetry::MarkFightStarted(GetSpawnPoint(), 1.0f);
    PlayerUtil::SetInputEnabledAllActive(true);
    SetHealthMeterRate(0.4f);
    if (screen) screen->SetBossReward(GetMoneyValue(), true);
    m_audienceActive = true;
    FaceTarget(0.0f);
    SetPosition(m_spawnPos);
    if (m_pBody) m_pBody->SetPosition(m_spawnPos);
    m_throneFrom.y = m_throneTo.y = kZHSceneThroneSink;
    if (layers) {
        const int32 ceiling = layers->GetLayerIndex("PF_CEIL");
        if (ceiling >= 0) layers->SetLayerVisible(ceiling, true);
    }
    m_doorOffset.y = kZHSceneDoorDrop;
    Play("idle", -1);
    SetAnimDepth(2.0f, 0.0f);
    SetBodyVelocity(tbVector3());
    if (m_pAnim) m_pAnim->LockFrames();
    SetGravity(0.0f);
    if (tbGameCamera* camera = env ? env->GetGameCamera() : nullptr) {
        camera->GetBoundsAtPoint(m_arenaBounds, GetPosition(), true);
        camera->SetBoundsOverride(m_arenaBounds);
        camera->SetUseBoundsOverride(true);
        m_arenaCentre = m_arenaBounds.GetCenterRef();
    }
    m_attackCounter = 0;
    if (screen) {
        screen->AddScreenWallsAt(gkEnv::kWall_Left, 0.0f, 500.0f, 0.0f, 0);
        screen->AddScreenWallsAt(gkEnv::kWall_Right, 0.0f, 500.0f, 0.0f, 0);
    }
    m_bandCentreY = m_arenaCentre.y - 4.0f;
    m_bandBelow = 2.56f;
    m_bandAbove = 4.56f;
    m_state.SetState(kState_Idle);
}

void ZovaHawfelBoss::EnterDeath(gkEnv* screen) {
    SpawnEssence();
    if (m_sound) m_sound->StopAll(true);
    Play("getHit", -1);
    m_combat.SetDead(true);
    m_audienceActive = false;
    g_sessionManager.AddRopeBalloon("NPCs/hawfelActor.anb", nullptr, 0, 0, 0);
    m_doorOffset = tbVector3();
    // The walls open again.
    m_wallFrom = m_wallTo;
    m_wallTo = tbVector3();
    m_wallTween.Start(40, 1.0f);
    for (int32 i = 0; i < 2; ++i) {
        if (ZovaHawfelBlock* block = GetBlock(i)) block->GetStateComponent().SetState(ZovaHawfelBlock::kState_Gone);
    }
    m_dead = true;
    m_combat.SetAttackMask(0);
    if (screen) screen->SetDeathHandlingSuppressed(true);
    m_deathFlash.Trigger(true);
    PlaySound(837);
    StartHurtFlash(10.0f);
    m_animShake.SetMagnitude(40.0f);
    m_animShake.SetDuration(0.2f);
    SetBodyVelocity(tbVector3());
    ClearShots();
}

void ZovaHawfelBoss::UpdateScene(int32 state, f32 t, f32 dt) {
    gkEnv* screen = GetScreen();
    tbEnv* env = GetEnv();
    switch (state) {
        case kState_Dormant: UpdateDormant(env); break;
        case kState_IntroTalk: UpdateIntroTalk(t, env); break;
        case kState_Rise: UpdateRise(dt); break;
        case kState_Reveal: UpdateReveal(dt); break;
        case kState_CloakThrow: UpdateCloakThrow(t, dt, env); break;
        case kState_Death: UpdateDeath(t, dt, env); break;
        case kState_Defeated: UpdateDefeated(screen); break;
        case kState_OutroTalk:
            if (WalkPlayersToArenaCentre()) PlayerUtil::FaceAllActiveToward(this);
            BounceInRoom();
            UpdateAudience(kAudience_Idle);
            if (ZovaHawfelSceneDialogueFinished()) m_state.SetState(kState_OutroPause);
            break;
        case kState_OutroPause:
            WalkPlayersToArenaCentre();
            BounceInRoom();
            UpdateAudience(kAudience_Idle);
            if (ZovaHawfelSceneDialogueFinished()) m_state.SetState(kState_Lightning);
            break;
        case kState_Lightning: UpdateLightning(t, env); break;
        case kState_VillainTalk:
        case kState_Transform:
        case kState_VillainTalk2:
        case kState_VillainLeaves: UpdateVillainTalk(state, t); break;
        case kState_BirdTalk:
            BounceInRoom();
            UpdateAudience(kAudience_Idle);
            if (ZovaHawfelSceneDialogueFinished()) m_state.SetState(kState_FlyDown);
            break;
        case kState_FlyDown: {
            UpdateFlyDown(dt);
            UpdateAudience(kAudience_Idle);
            if (m_state.PassedTime(0.5f)) ShowDialogue("HawfelBoss_Outro5_01");
            const bool talked = t > 0.5f && ZovaHawfelSceneDialogueFinished();
            if (!m_flyingDown && (IsTrigger("flyDown") || talked)) StartFlyDown();
            if (talked && m_flyingDown && m_flyTween.IsDone()) m_state.SetState(kState_WaitForRider);
            break;
        }
        case kState_WaitForRider:
            UpdateAudience(kAudience_Idle);
            BounceInHoverBox();
            UpdateRider();
            break;
        case kState_FlyAway: UpdateTakeOff(dt); break;
        default: break;
    }
}

void ZovaHawfelBoss::UpdateDormant(tbEnv* env) {
    const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    tbShape zone;
    if (camera) camera->GetBoundsAtPoint(zone, camera->GetPosition(), false);
    if (!camera || zone.ContainsPoint(m_spawnPos)) {
        m_state.SetState(kState_IntroTalk);
        RestoreArenaWalls();
    }
}

void ZovaHawfelBoss::UpdateIntroTalk(f32 t, tbEnv* env) {
    const bool arrived = UpdateAudience(kAudience_Idle);
    PlayerUtil::WalkAllActiveToViewEdge(env, true, 7.2f);
    if (t > 1.0f && arrived && !m_introStarted) {
        m_introStarted = true;
        if (m_skipIntro) {
            m_state.SetState(kState_CloakThrow);
            return;
        }
        ShowDialogue("HawfelBoss_Intro_01");
        return;
    }
    if (!m_introStarted) return;
    if (ZovaHawfelSceneDialogueAtEnd()) {
        PlayerUtil::ReleaseAllButtonsAllActive();
        m_state.SetState(kState_CloakThrow);
    } else if (IsTrigger("TriggerRise")) {
        m_state.SetState(kState_Rise);
    }
}

void ZovaHawfelBoss::UpdateRise(f32 dt) {
    UpdateAudience(kAudience_Idle);
    StepTweenMove(dt);
    if (AnimEnded() && m_pAnim && m_pAnim->IsPlaying("cloakedRise")) Play("cloakedIdleHidden", -1);
    if (ZovaHawfelSceneDialogueAtEnd()) {
        PlayerUtil::ReleaseAllButtonsAllActive();
        m_state.SetState(kState_CloakThrow);
    } else if (IsTrigger("TriggerReveal")) {
        m_state.SetState(kState_Reveal);
    }
}

void ZovaHawfelBoss::UpdateReveal(f32 dt) {
    if (AnimEnded() && m_pAnim && m_pAnim->IsPlaying("cloakedIdleReveal")) Play("cloakedIdle", -1);
    const DialogueManager* dialogue = ZovaHawfelSceneDialogue();
    if (IsTrigger("TriggerTravel")) {
        StepTweenMove(dt);
        if (dialogue && dialogue->GetLineTime() > 1.0f) {
            if (!m_audiencePanicked) {
                for (int32 i = 0; i < kAudienceCount; ++i) {
                    tbAnimComponent* anim = ZovaHawfelSceneAnimOf(GetAudience(i));
                    if (anim && !anim->IsPlaying("freakOut"))
                        ExclaimAt(GetAudience(i)->GetPosition() + tbVector3(0.0f, 4.4f, 0.0f));
                }
            }
            UpdateAudience(kAudience_Panic);
            m_audiencePanicked = true;
            DropDoor(dt);
        } else {
            UpdateAudience(m_audiencePanicked ? kAudience_Panic : kAudience_Idle);
        }
    } else {
        UpdateAudience(m_audiencePanicked ? kAudience_Panic : kAudience_Idle);
    }
    if (ZovaHawfelSceneDialogueAtEnd()) {
        PlayerUtil::ReleaseAllButtonsAllActive();
        m_state.SetState(kState_CloakThrow);
    }
}

void ZovaHawfelBoss::UpdateCloakThrow(f32 t, f32 dt, tbEnv* env) {
    StepTweenMove(dt);
    UpdateAudience(kAudience_Panic);
    if (m_state.PassedTime(0.1f) && gkWorld::Exists()) gkWorld::GetInstance()->PlayMusic(kZHSceneMusic);
    DropDoor(dt);
    if (AnimEnded() && m_pAnim && !m_pAnim->IsPlaying("idle")) {
        if (m_pAnim->IsPlaying("cloakedIdleReveal")) {
            Play("cloakedIdle", -1);
        } else if (!m_pAnim->IsPlaying("cloakedThrow")) {
            Play("cloakedThrow", -1);
            const f32 f = ApplyFacing(1.0f);
            DebrisEffect::SpawnSidePiece(env, GetPosition() + tbVector3(-1.2f * f, -0.2f, 3.0f), kZHSceneCloakPiece, -f,
                                         false, nullptr);
        }
    }
    if (m_state.PassedTime(0.5f)) BindHealthMeter(0.4f);
    if (m_state.PassedTime(1.0f)) Play("idle", -1);
    if (t > 1.5f) m_state.SetState(kState_FightStart);
}

void ZovaHawfelBoss::UpdateDeath(f32 t, f32 dt, tbEnv* env) {
    if (m_state.PassedTime(0.5f)) {
        // The costume comes off: the small bird flies free.
        Play("hawfelIdle", -1);
        if (m_pAnim) {
            m_pAnim->GetRenderObject().m_paletteCyclePhase = 0.0f;
            ZovaHawfelScenePalette(m_pAnim, kPalette);
            m_pAnim->GetRenderObject().m_paletteCycleStart = 1.0f;
            m_pAnim->SetOffset(m_baseAnimOffset);
        }
        StartHurtFlash(0.0f);
        const f32 f = ApplyFacing(1.0f);
        DebrisEffect::SpawnSidePiece(env, GetPosition() + tbVector3(-1.2f * f, -0.2f, 3.0f), kZHSceneCloakPiece, -f,
                                     false, nullptr);
        PlaySound(122);
        SetBodyVelocity(tbVector3(9.0f * f, 9.0f, 0.0f));
        if (tbPhysicsCharacterBox2D* body = Body()) {
            body->m_acceleration = tbVector3();
            body->SetBoxSize(tbVector3(0.8f, 0.8f, 0.8f));
        }
        if (m_pAnim) {
            const tbVector3 head = GetPosition() + m_pAnim->GetOffset() + m_pAnim->GetNodePosition("hawfel_head");
            SetPosition(head);
            if (m_pBody) m_pBody->SetPosition(head);
            tbVector3 o = m_pAnim->GetOffset();
            o.y += 2.8f;
            o.z = 1.1f;
            m_pAnim->SetOffset(o);
            m_baseAnimOffset = o;
        }
    }
    if (t < 0.5f) {
        m_animShake.Update(dt);
        if (m_pAnim) m_pAnim->SetOffset(m_baseAnimOffset + m_animShake.GetOffset() * 0.04f);
    } else {
        BounceInRoom();
    }
    UpdateAudience(kAudience_Hide);
    if (IsDeathFinished(-1)) {
        TriggerEssence();
        m_state.SetState(kState_Defeated);
    }
}

void ZovaHawfelBoss::UpdateDefeated(gkEnv* screen) {
    BounceInRoom();
    UpdateAudience(kAudience_Hide);
    if (!CelebrateDefeat(9.0f)) return;
    if ((screen && screen->IsModeChallenge()) || g_saveSlot.HasProgressFlags(kBeatenFlag)) {
        m_state.SetState(kState_LevelEnd);
    } else {
        m_state.SetState(kState_OutroTalk);
    }
}

void ZovaHawfelBoss::UpdateLightning(f32 t, tbEnv* env) {
    const bool arrived = WalkPlayersToArenaCentre();
    BounceInRoom();
    UpdateAudience(kAudience_Idle);
    UpdateOutroLightning(t);
    if (!GetVillain() && t > 0.2f && env) {
        ShakeCamera(40.0f, 0.4f);
        const tbVector3 at(m_arenaCentre.x + 7.2f, m_arenaBounds.GetMin().y + 1.6f, 0.0f);
        if (auto* villain = new (std::nothrow) HesmalinNPC(env, at, HesmalinNPC::kVariant_Cloaked)) {
            villain->RequestState(HesmalinNPC::kState_Appear);
            villain->FaceLeftward();
            AddChild(villain);
            m_hesmalin.Set(villain);
        }
    }
    if (m_state.PassedTime(0.2f)) {
        for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
            tbActor* hero = PlayerUtil::GetPlayerActiveEntity(i);
            if (!hero) continue;
            PlaySound(326);
            ExclaimAt(hero->GetPosition() + tbVector3(0.0f, 3.0f, 0.0f));
        }
        for (int32 i = 0; i < kAudienceCount; ++i) {
            if (tbActor* onlooker = GetAudience(i)) ExclaimAt(onlooker->GetPosition() + tbVector3(0.0f, 3.4f, 0.0f));
        }
    }
    if (arrived) PlayerUtil::FaceAllActiveRight();
    if (t > 1.75f) m_state.SetState(kState_VillainTalk);
}

void ZovaHawfelBoss::UpdateVillainTalk(int32 state, f32 t) {
    if (WalkPlayersToArenaCentre()) PlayerUtil::FaceAllActiveRight();
    BounceInRoom();
    UpdateAudience(kAudience_Idle);
    const bool finished = ZovaHawfelSceneDialogueFinished();
    if (state == kState_VillainTalk) {
        if (finished || IsTrigger("transform")) m_state.SetState(kState_Transform);
    } else if (state == kState_Transform) {
        if (m_state.PassedTime(0.5f)) {
            if (HesmalinNPC* villain = GetVillain()) villain->RequestState(HesmalinNPC::kState_TransformIntro);
        }
        if (finished && t > 3.5f) m_state.SetState(kState_VillainTalk2);
    } else if (state == kState_VillainTalk2) {
        if (finished) m_state.SetState(kState_VillainLeaves);
    } else {
        UpdateOutroLightning(t < 0.5f ? 0.0f : t);
        if (m_state.PassedTime(0.8f)) {
            ShakeCamera(10.0f, 0.4f);
            if (HesmalinNPC* villain = GetVillain()) villain->SetFlag(kFlag_DestroyPending);
            m_hesmalin.Set(nullptr);
        }
        if (t > 1.5f) {
            if (gkWorld::Exists()) gkWorld::GetInstance()->PlayMusic(kZHSceneOutroMusic);
            m_state.SetState(kState_BirdTalk);
        }
    }
}
