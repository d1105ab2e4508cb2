#include <cmath>

#include "app/tbGameFlow.h"
#include "app/tbGameFlowTransitionFade.h"
#include "effects/ParticlePresets.h"
#include "effects/SparkleEffect.h"
#include "framework/ControllerLight.h"
#include "framework/DialogueManager.h"
#include "framework/Game.h"
#include "framework/GameStateTable.h"
#include "framework/LevelLayerBodies.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "heroes/DevoveEssence.h"
#include "heroes/RidizoZedove.h"
#include "math/tbRandom.h"
#include "menus/TitleBanner.h"
#include "minigames/BattleBar.h"
#include "objects/AnimTile.h"
#include "objects/Chest.h"
#include "objects/FireBury.h"
#include "anim/tbParticleEffectComponent.h"
#include "pickups/PickupUtil.h"
#include "player/Player.h"
#include "towns/CampFire.h"
#include "anim/tbAnimComponent.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "render/tbShapeDraw.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"

namespace {

constexpr const char* kCampFireDreamLayers[] = {"PF_DREAM", "PFBG1_DREAM", "PFBG2_DREAM", "BG_DREAM"};
constexpr const char* kCampFireWakeLayers[] = {"PF", "PFBG1", "PFBG2", "PFBG3", "BG"};
constexpr const char* kCampFireDreamFloorLayer = "collision_hard1";

// The sound events of the scene.
constexpr int32 kSoundDreamPan = 163;
constexpr int32 kSoundFlash = 157;
constexpr int32 kSoundRummage = 154;

constexpr int32 kSceneLightPriority = 5;
constexpr uint32 kLightDrop = 0xFF0038FCu;
constexpr uint32 kLightLeave = 0xFF003200u;
constexpr uint32 kLightEssence = 0xFFFCC038u;
// The essence the visitor lifts out of the chest.
constexpr int32 kStolenEssenceValue = 194;

// The root actors a woken dream leaves behind: the dream enemies' remains and pick-ups.
constexpr int32 kCampFireDreamLeftovers[] = {146, 151, 152, 179, 184, 185, 186, 187, 193};
constexpr int32 kCampFireDreamPickups[] = {89, 135, 137};
constexpr int32 kAnimTileType = 46;
constexpr uint32 kMaxFound = 128;

// How long each plain step of the scene lasts, in seconds in its state.
constexpr f32 kCampFireSettleTime = 2.5f, kCampFireLongSettleTime = 3.5f, kCampFireSleepTime = 1.0f;
/// The dream's pan: its sound, the camera's glide from, and its end.
constexpr f32 kCampFireDreamPanSoundAt = 4.0f, kCampFireDreamPanGlideFrom = 1.5f, kCampFireDreamPanTime = 5.5f;
constexpr f32 kCampFireDreamStillTime = 1.5f;
/// The stars rise slowly, then rush up past the view (height a second).
constexpr f32 kCampFireStarsRiseSpeed = 5.0f, kCampFireStarsRiseTime = 3.25f;
constexpr f32 kCampFireStarsRushSpeed = 100.0f, kCampFireStarsRushTime = 2.0f;
/// The catch starts later on the way back from an earned dream (a dream type other than 0).
constexpr f32 kCampFireCatchFrom = 2.5f, kCampFireDreamCatchFrom = 3.1f;
/// Without an earned dream the players wait only a moment before the drop.
constexpr f32 kCampFireControlTime = 0.2f, kCampFireEmptyDreamWait = 0.4f, kCampFireDropTime = 0.2f;
constexpr f32 kCampFireFlashTime = 1.0f, kCampFireLongFadeTime = 5.1f, kCampFireFadeInTime = 1.0f;
constexpr f32 kCampFireVisitorLeaveTime = 1.6f;

constexpr f32 kStarOffsets[CampFire::kStarEffectCount] = {0.0f, 5.0f, -5.0f, 10.0f, -10.0f};

// The wake flash's steps: at each time the rectangle's colour, the level layers' palette swap
// and the fire's palette.
struct CampFireWakeStep {
    f32 at;
    uint32 glow;  ///< the players' and the chest's additive colour
    uint32 rect;
    uint32 layerPalette;
    int32 firePalette;
};
constexpr CampFireWakeStep kCampFireWakeSteps[] = {
    {0.1f, 0xB4B4B4u, 0xC8C8C8C8u, 3, 164},
    {0.2f, 0x646464u, 0x64646464u, 4, 165},
    {0.3f, 0x323232u, 0x32323232u, 5, 166},
};
constexpr uint32 kWakeFlashGlow = 0xFFFFFFu;
constexpr f32 kWakeFlashEnd = 0.4f;
constexpr uint32 kWakeFlashLayerPalette = 2, kWokenLayerPalette = 1;
constexpr int32 kWakeFlashFirePalette = 163, kFireOwnPalette = 162;

uint32 CampFireLightColour(f32 t, f32 r, f32 g, f32 b, f32 gBase = 0.0f) {
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    const auto channel = [](f32 v) { return uint32(std::lround(v < 0.0f ? 0.0f : (v > 255.0f ? 255.0f : v))); };
    return 0xFF000000u | (channel(r * t) << 16) | (channel(g * t + gBase) << 8) | channel(b * t);
}

void CampFireSetLayersVisible(tbEnv* env, const char* const* names, int32 count, bool visible) {
    tbLayerManager* layers = env ? env->GetLayerManager(0) : nullptr;
    if (!layers) return;
    for (int32 i = 0; i < count; ++i) {
        const int32 index = layers->GetLayerIndex(names[i]);
        if (index >= 0) layers->SetLayerVisible(index, visible);
    }
}

// Every level layer that was drawn with that palette swap takes it; the others keep theirs.
void CampFireSetLayerPalette(tbEnv* env, uint32 swap) {
    tbLayerManager* layers = env ? env->GetLayerManager(0) : nullptr;
    if (!layers) return;
    for (uint32 i = 0; i < layers->GetLayerCount(); ++i) {
        if (layers->HasLayerPaletteSwap(int32(i), swap)) layers->SetLayerPaletteSwap(int32(i), swap);
    }
}

void CampFireDestroyTypes(tbEnv* env, const int32* types, uint32 typeCount) {
    if (!env) return;
    tbActor* found[kMaxFound];
    const uint32 n = env->FindActorsByTypes(kMaxFound, found, types, typeCount);
    for (uint32 i = 0; i < n; ++i) found[i]->SetFlag(tbActor::kFlag_DestroyPending);
}

}  // namespace

bool CampFire::IsAlchemistCampaign() { return g_saveSlot.uPlayerType == 1; }

CampFire::FigureHooks& CampFire::Figure() {
    static FigureHooks s_hooks;
    return s_hooks;
}

void CampFire::RequestFigureState(int32 state) {
    tbActor* figure = m_figure.Get();
    if (figure && Figure().request) Figure().request(figure, state);
}
RidizoZedove* CampFire::GetVisitor() const { return static_cast<RidizoZedove*>(m_visitor.Get()); }

void CampFire::HideDreamLayers() { CampFireSetLayersVisible(GetEnv(), kCampFireDreamLayers, 4, false); }

void CampFire::ShowDreamLayers() {
    CampFireSetLayersVisible(GetEnv(), kCampFireDreamLayers, 4, true);
    CampFireSetLayersVisible(GetEnv(), kCampFireWakeLayers, 5, false);
    if (FireBury* pit = GetFirePit()) pit->RequestState(FireBury::kState_Hidden);
}

void CampFire::PlaySound(int32 event) { PickupUtil::PlaySound(m_sound, event); }

void CampFire::ReleaseBanner() {
    delete m_banner;
    m_banner = nullptr;
}

void CampFire::DeleteTransition(int32 slot) {
    delete m_transitions[slot];
    m_transitions[slot] = nullptr;
}

void CampFire::DeleteTransitions() {
    DeleteTransition(0);
    DeleteTransition(1);
}

void CampFire::SetCameraTo(const tbVector3& at) {
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera) return;
    camera->SetPosition(at);
    camera->SetDesiredPosition(at);
    camera->SetFollowTargets(false);
    camera->SetIgnoreBounds(true);
}

void CampFire::StartGlide(uint32 curve, f32 seconds, const tbVector3& from, const tbVector3& to) {
    m_glideStart = from;
    m_glideEnd = to;
    m_tween.m_begin = 0.0f;
    m_tween.m_change = 1.0f;
    m_tween.Start(curve, seconds);
    m_tweenSpeed = 1.0f;
    if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) {
        camera->SetFollowTargets(false);
        camera->SetIgnoreBounds(true);
    }
}

void CampFire::UpdateCameraGlide(f32 dt) {
    m_tween.Update(dt);
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera) return;
    const tbVector3 at = m_glideStart + (m_glideEnd - m_glideStart) * m_tween.m_value;
    camera->SetPosition(at);
    camera->SetDesiredPosition(at);
}

void CampFire::UpdateLightRamp() {
    const f32 time = m_state.GetTimeInState();
    uint32 colour = 0;
    switch (GetState()) {
        case kState_DreamPan: colour = CampFireLightColour(1.0f - time / 5.5f, 64, 20, 37); break;
        case kState_LongFade: colour = CampFireLightColour(1.0f - time / 4.5f, 64, 20, 37); break;
        case kState_Return: colour = CampFireLightColour(time / 2.5f, 255, 255, 255); break;
        case kState_WakeFlash: colour = CampFireLightColour(1.0f - time / 0.4f, 255, 205, 255, 50); break;
        case kState_FadeIn: colour = CampFireLightColour(1.0f, 0, 0, 0, std::fmin(255.0f, 50.0f * time)); break;
        default: return;
    }
    ControllerLight::SetDefaultColor(colour, true);
}

void CampFire::UpdateTransitions(f32 dt) {
    tbGameFlowTransitionFade* fade = m_transitions[m_slot];
    if (!fade) return;
    const int32 state = GetState();
    if (state == kState_Flash || state == kState_LongFade) {
        if (m_slot != 0) return;
        if (gkWorld::Exists()) gkWorld::GetInstance()->SetPauseAllowed(true);
        if (fade->IsDone()) {
            m_slot = 1;
            EndDream();
        } else {
            fade->Update(dt);
        }
    } else if (state == kState_FadeIn) {
        if (gkWorld::Exists()) gkWorld::GetInstance()->SetPauseAllowed(true);
        if (fade->IsDone()) {
            DeleteTransition(m_slot);
        } else {
            fade->Update(dt);
        }
    }
}

void CampFire::StopStars() {
    for (tbParticleEffectComponent*& star : m_stars) {
        if (!star) continue;
        // The stars drift only as the dream paces them: left behind they would hang still.
        star->SetKillWhenDetached(true);
        RemoveComponent(star);
        delete star;
        star = nullptr;
    }
}

bool CampFire::HasStars() const {
    for (const tbParticleEffectComponent* star : m_stars) {
        if (star) return true;
    }
    return false;
}

void CampFire::SetStarHeight(f32 height) {
    // The stars rise from a fixed emitter; the height only paces how far the rush has run.
    m_starHeight = height;
}

bool CampFire::AllPlayersDown() const {
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        if (PlayerUtil::GetPlayerActive(i)->GetCombatHealth() > 0.0f) return false;
    }
    return true;
}

bool CampFire::AnyPlayerPastExit() const {
    const f32 minX = m_exitShape.GetMin().x, maxX = m_exitShape.GetMax().x;
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        const f32 x = PlayerUtil::GetPlayerActiveEntity(i)->GetPosition().x;
        if (x >= maxX || x <= minX) return true;
    }
    return false;
}

bool CampFire::AnyPlayerAsleep() {
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        const gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
        if (player && player->GetPlayerState() == Player::kPlayerState_CampfireSleep) return true;
    }
    return false;
}

void CampFire::SpawnMealTicketChest() {
    if (m_dreamType == 0 || (g_saveSlot.uMealTicketCollected & kCampFireTicketBits) == kCampFireTicketBits) return;
    tbEnv* env = GetEnv();
    if (!env || m_chest.Get()) return;
    auto* chest =
        new Chest(env, nullptr, m_fireSpot + tbVector3(10.4f, -1.504f, 0.0f), tbVector3(1.0f, 1.0f, 1.0f), false, 0);
    chest->SetContentItem(Chest::kItem_MealTicket);
    chest->SetCullMode(0);
    env->AddActor(chest);
    m_chest.Set(chest);
}

void CampFire::StartCatchPhase() {
    gkEnvPlayer* first = PlayerUtil::GetPlayerActiveCount() > 0 ? PlayerUtil::GetPlayerActive(0) : nullptr;
    if (first && first->IsInputEnabled()) return;
    PlayerUtil::SetInputEnabledAllActive(true);
    ReleaseBanner();
    m_banner = new TitleBanner(m_dreamType != 0 ? "level_intro_saveher" : "level_intro_catchher");
    if (m_dreamType == 0) return;
    StartWaveBattle();
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera || !first) return;
    tbShape bounds;
    camera->GetBoundsAtPoint(bounds, PlayerUtil::GetPlayerActiveEntity(0)->GetPosition(), true);
    // The sky above the room stays open while the figure falls into it.
    const f32 top = camera->GetPosition().y + camera->GetViewHeight() * 0.5f;
    const f32 bottom = bounds.GetMin().y;
    if (top > bounds.GetMax().y) {
        const tbVector3 lo = bounds.GetMin(), hi = bounds.GetMax();
        const tbVector3 half((hi.x - lo.x) * 0.5f, (top - bottom) * 0.5f, (hi.z - lo.z) * 0.5f);
        bounds.SetCenter(tbVector3(lo.x + half.x, bottom + half.y, lo.z + half.z));
        bounds.SetHalfExtents(half);
    }
    camera->SetBoundsOverride(bounds);
    camera->SetIgnoreBounds(false);
}

void CampFire::EndDream() {
    if (m_dreamEnded) return;
    m_dreamEnded = 1;
    gkEnv* screen = dynamic_cast<gkEnv*>(GetEnv());
    for (int32 i = 0; screen && i < screen->GetPlayerCount(); ++i) {
        gkEnvPlayer* player = screen->GetPlayer(i);
        if (!player || player->IsActive() || player->IsExitingStage()) continue;
        if (auto* hero = dynamic_cast<Player*>(player->GetActor())) hero->Activate();
    }
    PlayerUtil::SetInputEnabledAllActive(false);
    PlayerUtil::SetActiveMarkAllActive(true);
    const f32 coop = PlayerUtil::IsCoop() ? 0.35f : 0.0f;
    PlayerUtil::SetPositionAllActive(m_fireSpot.x + coop, m_fireSpot.y, m_fireSpot.z, 1.5f, 2);
    PlayerUtil::StartCampfireSleepAll(true);
    PlayerUtil::StopVelocityAllActive();
    if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr)
        PlayerUtil::FaceAllActiveTowardX(camera->GetPosition().x);
    // The dream's floor goes: nothing stands on it or strikes it once they are awake.
    tbLevel* level = GetEnv() ? GetEnv()->GetLevel() : nullptr;
    const int32 dreamFloor = level ? level->FindLayerIndex(kCampFireDreamFloorLayer) : -1;
    LevelLayerBodies::ForEach(level, &dreamFloor, 1,
                              [](int32, tbPhysicsComponentBox2D* body, uint32) { body->SetCollisionFilter(0, 0); });
    CampFireDestroyTypes(GetEnv(), kCampFireDreamLeftovers, sizeof(kCampFireDreamLeftovers) / sizeof(int32));
    if (BattleBar* battle = GetWaveBattle()) {
        battle->SetCompletionCallback(nullptr, nullptr);
        battle->Abort();
        m_battle.Set(nullptr);
    }
    ReleaseBanner();
    // The stars belong to the dream sky: left rising, they would drift over the woken camp and
    // the banner that tells a sleeper how to wake.
    StopStars();
    CampFireDestroyTypes(GetEnv(), kCampFireDreamPickups, sizeof(kCampFireDreamPickups) / sizeof(int32));
    HideDreamLayers();
    CampFireSetLayersVisible(GetEnv(), kCampFireWakeLayers, 5, true);
    if (tbLayerManager* layers = GetEnv() ? GetEnv()->GetLayerManager(0) : nullptr) {
        for (const char* name : kCampFireWakeLayers) {
            const int32 index = layers->GetLayerIndex(name);
            // The woken look is the layer's second palette; a layer without one keeps its own.
            if (index >= 0 && layers->HasLayerPaletteSwap(index, 1)) layers->SetLayerPaletteSwap(index, 1);
        }
    }
    // The level's animated tiles stand still in the woken camp.
    if (GetEnv()) {
        tbActor* tiles[kMaxFound];
        const uint32 n = GetEnv()->FindActorsByType(kMaxFound, tiles, kAnimTileType);
        for (uint32 i = 0; i < n; ++i) {
            auto* tile = dynamic_cast<AnimTile*>(tiles[i]);
            if (tile && tile->GetAnim()) tile->GetAnim()->SetSpeed(0.0f);
        }
    }
    if (FireBury* pit = GetFirePit()) pit->RequestState(FireBury::kState_Day);
    SpawnMealTicketChest();
}

void CampFire::SetFirePalette(int32 palette) {
    FireBury* pit = GetFirePit();
    tbAnimComponent* anim = pit ? pit->GetAnim() : nullptr;
    if (!anim || !PaletteManager::Exists()) return;
    anim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(palette, true));
}

void CampFire::SetWakeGlow(uint32 colour) {
    // The flash lights the sprites from within: an additive colour, opaque unless it is none.
    const uint32 add = colour ? (0xFF000000u | colour) : 0u;
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        auto* player = dynamic_cast<Player*>(PlayerUtil::GetPlayerActiveEntity(i));
        if (player && player->GetAnim()) player->GetAnim()->GetRenderObject().m_addColour = add;
    }
    auto* chest = static_cast<Chest*>(m_chest.Get());
    if (chest && chest->GetAnim()) chest->GetAnim()->GetRenderObject().m_addColour = add;
}

void CampFire::DrawFlashBand() {
    if (!m_drawer) return;
    tbShape band;
    band.SetMin(tbVector3(-20.0f, 8.672f, 0.0f));
    band.SetMax(tbVector3(20.0f, 12.0f, 0.0f));
    m_drawer->SetPosition(tbVector3());
    m_drawer->AddRect(band, m_rectColor, true);
}

void CampFire::ApplyWakeStep(int32 step) {
    const CampFireWakeStep& s = kCampFireWakeSteps[step];
    SetWakeGlow(s.glow);
    m_rectColor = s.rect;
    CampFireSetLayerPalette(GetEnv(), s.layerPalette);
    SetFirePalette(s.firePalette);
}

void CampFire::Update(float dt) {
    UpdatePreamble(dt);
    tbActor::Update(dt);
}

void CampFire::UpdatePreamble(f32 dt) {
    if (m_banner) {
        const f32 scale = GetEnv() && GetEnv()->GetTimeScale() > 0.0f ? GetEnv()->GetTimeScale() : 1.0f;
        m_banner->Update(dt / scale);
        if (m_banner->IsDone()) ReleaseBanner();
    }
    if (tbGameFlow::GetState() != GAMESTATE_DREAM_SEQUENCE) return;
    const bool start = Game::IsStartPressedForPlayer(0);
    gkWorld* world = gkWorld::Exists() ? gkWorld::GetInstance() : nullptr;
    const int32 state = GetState();
    if (IsAlchemistCampaign()) {
        if (world) world->SetPauseAllowed(true);
        if (!tbGameFlow::HasTransition() && DialogueManager::GetInstance().IsFinished() && start)
            RequestState(kState_Exit);
    } else if (state < kState_Flash) {
        if (world) world->SetPauseAllowed(true);
        // The short rest may be skipped once the settle has recorded where the camera rests.
        if (m_dreamType == 0 && start && !(m_recordedCamera == tbVector3())) RequestState(kState_Flash);
    } else if (state == kState_Flash || state == kState_FadeIn) {
        if (world) {
            world->SetPauseAllowed(true);
            world->SetInventoryForced(false);
        }
    } else if (world) {
        world->SetPauseAllowed(false);
    }
}

void CampFire::OnEnterState() {
    tbEnv* env = GetEnv();
    gkEnv* screen = dynamic_cast<gkEnv*>(env);
    gkWorld* world = gkWorld::Exists() ? gkWorld::GetInstance() : nullptr;
    tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    tbActor* figure = GetFigure();
    RidizoZedove* visitor = GetVisitor();
    const f32 coop = PlayerUtil::IsCoop() ? 0.35f : 0.0f;
    switch (GetState()) {
        case kState_Settle: EnterSettle(env, coop); break;
        case kState_Doze: {
            const tbVector3 from = camera ? camera->GetPosition() : tbVector3();
            StartGlide(2, 3.0f, from, from - tbVector3(0.0f, 0.8f, 0.0f));
            break;
        }
        case kState_Sleep: PlayerUtil::StartCampfireSleepAll(false); break;
        case kState_DreamPan: StartGlide(24, 4.0f, camera ? camera->GetPosition() : tbVector3(), m_marker1); break;
        case kState_DreamStill:
            SetCameraTo(m_marker1);
            if (tbActor* chest = m_chest.Get()) chest->SetFlag(kFlag_DestroyPending);
            m_chest.Set(nullptr);
            break;
        case kState_FigureFallsIn:
            if (figure) RequestFigureState(kFigure_Drop);
            break;
        case kState_StarsRise: EnterStarsRise(env); break;
        case kState_Return: {
            CampFireSetLayersVisible(env, kCampFireWakeLayers, 1, false);
            CampFireSetLayersVisible(env, kCampFireWakeLayers + 4, 1, false);
            const tbVector3 from = m_glideEnd, to = m_glideStart;
            StartGlide(25, 4.0f, from, to);
            PlayerUtil::SetAllActiveIdle(true);
            break;
        }
        case kState_Control:
            PlayerUtil::SetInputEnabledAllActive(true);
            CampFireSetLayersVisible(env, kCampFireWakeLayers, 1, false);
            CampFireSetLayersVisible(env, kCampFireWakeLayers + 4, 1, false);
            if (world) world->SetInventoryForced(true);
            break;
        case kState_Wait: break;
        case kState_Drop: EnterDrop(screen, camera, figure); break;
        case kState_SlowCatch:
            if (env) env->SetSlowMotion(kSlowMotionScale);
            if (figure) RequestFigureState(kFigure_Slow);
            break;
        case kState_Flash: EnterFlash(world); break;
        case kState_LongFade: EnterLongFade(); break;
        case kState_WakeFlash: EnterWakeFlash(env, world); break;
        case kState_FadeIn:
            if (env) env->SetSlowMotion(1.0f);
            DeleteTransition(0);
            m_slot = 1;
            if (m_transitions[1]) m_transitions[1]->Update(m_state.GetDeltaTime());
            if (world) world->PlayMusic(kWakeMusicTrack);
            SetCameraTo(m_recordedCamera);
            EndDream();
            break;
        case kState_Leave: EnterLeave(screen, world, camera); break;
        case kState_Exit: {
            const int32 next =
                IsAlchemistCampaign() ? int32(GAMESTATE_VILLAGE) : g_sessionManager.GetNextStateAfterStage(false);
            tbGameFlow::ChangeState(next, kTransition_BoxOpen, kTransition_BoxClose, -1.0f, -1.0f, 0.0f);
            break;
        }
        case kState_Idle:
            if (world) world->PlayMusic(kIdleMusicTrack);
            break;
        case kState_VisitorWalksIn: break;
        case kState_FirstTalk:
            if (visitor) visitor->ClearScriptedInput();
            DialogueManager::GetInstance().ShowDialogue("CampfireSteal_01", true, false);
            break;
        case kState_Rummage:
            if (visitor) {
                visitor->ScriptHold();
                visitor->PlayAnim("chestRummage", -1, 1.0f, 1);
            }
            break;
        case kState_SecondTalk: DialogueManager::GetInstance().ShowDialogue("CampfireSteal_02", true, false); break;
        case kState_VisitorLeaves: EnterVisitorLeaves(env, visitor); break;
        default: break;
    }
}

void CampFire::EnterSettle(tbEnv* env, const f32 coop) {
    PlayerUtil::SetPositionAllActive(m_fireSpot.x + coop, m_fireSpot.y, m_fireSpot.z, 1.5f, 0);
    if (env) {
        tbActor* tiles[kMaxFound];
        const uint32 n = env->FindActorsByType(kMaxFound, tiles, kAnimTileType);
        for (uint32 i = 0; i < n; ++i) tiles[i]->SetCullMode(0);
    }
    SpawnMealTicketChest();
}

void CampFire::EnterStarsRise(tbEnv* env) {
    for (int32 i = 0; i < kStarEffectCount; ++i) {
        if (m_stars[i] || !env) continue;
        m_stars[i] = ParticlePresets::DreamStars(env, 0.0f);
        if (!m_stars[i]) continue;
        m_stars[i]->SetEmitting(true);
        m_stars[i]->SetPosition(m_marker1 + tbVector3(kStarOffsets[i], -12.0f, 0.0f));
        AddComponent(m_stars[i], true);
    }
    SetStarHeight(70.0f);
    ShowDreamLayers();
}

void CampFire::EnterDrop(gkEnv* screen, tbGameCamera* camera, tbActor* figure) {
    if (figure) {
        RequestFigureState(kFigure_Fall);
        tbVector3 at = (camera ? camera->GetPosition() : tbVector3()) + tbVector3(0.0f, 15.0f, 0.0f);
        if (m_dreamType == 0) {
            const f32 shift = tbRandom::Range(3.2f, 9.6f);
            at.x += (tbRandom::Next() & 1u) ? -shift : shift;
        }
        figure->SetPosition(at);
    }
    if (screen) screen->SetDeathHandlingSuppressed(true);
    ControllerLight::SetDefaultColor(kLightDrop, true);
}

void CampFire::EnterFlash(gkWorld* world) {
    if (world) {
        world->SetPauseAllowed(true);
        world->SetInventoryForced(false);
    }
    PlayerUtil::SetActiveMarkAllActive(false);
    m_slot = 0;
    DeleteTransitions();
    m_transitions[0] = new tbGameFlowTransitionFade(kTransition_FadeClose, 0.02f, 0.0f);
    m_transitions[0]->SetHold(0.2f);
    m_transitions[0]->SetColor(kWhite);
    m_transitions[0]->Build();
    PlaySound(kSoundFlash);
    ControllerLight::SetDefaultColor(kWhite, true);
}

void CampFire::EnterLongFade() {
    m_slot = 0;
    DeleteTransitions();
    m_transitions[0] = new tbGameFlowTransitionFade(kTransition_BoxClose, 4.5f, 1.5f);
    m_transitions[1] = new tbGameFlowTransitionFade(kTransition_BoxOpen, 1.5f, 0.0f);
    m_transitions[0]->Build();
    m_transitions[1]->Build();
}

void CampFire::EnterWakeFlash(tbEnv* env, gkWorld* world) {
    if (world) world->SetMenuGateFlag(false);
    if (env) env->SetSlowMotion(1.0f);
    DeleteTransition(0);
    m_slot = 1;
    if (world) world->PlayMusic(kWakeMusicTrack);
    SetCameraTo(m_recordedCamera);
    EndDream();
    PlayerUtil::SetInputEnabledAllActive(false);
    PlayerUtil::FaceAllActiveRight();
    PlayerUtil::RefillHealthAllActive();
    PlayerUtil::RefillMeterAllActive();
    CampFireSetLayerPalette(env, kWakeFlashLayerPalette);
    SetWakeGlow(kWakeFlashGlow);
    m_rectColor = kWhite;
    DrawFlashBand();
    m_wakeStep = 0;
    SetFirePalette(kWakeFlashFirePalette);
    if (FireBury* pit = GetFirePit()) {
        if (tbAnimComponent* anim = pit->GetAnim()) anim->Update(0.1f);
    }
}

void CampFire::EnterLeave(gkEnv* screen, gkWorld* world, tbGameCamera* camera) {
    PlayerUtil::SetInputEnabledAllActive(true);
    if (world) world->SetMenuGateFlag(true);
    if (screen) screen->SetDeathHandlingSuppressed(false);
    if (camera && PlayerUtil::GetPlayerActiveCount() > 0) {
        camera->GetBoundsAtPoint(m_exitShape, PlayerUtil::GetPlayerActiveEntity(0)->GetPosition(), true);
        camera->SetBoundsOverride(m_exitShape);
    }
    ControllerLight::SetDefaultColor(kLightLeave, true);
}

void CampFire::EnterVisitorLeaves(tbEnv* env, RidizoZedove* visitor) {
    if (visitor && env) {
        const tbVector3 at = visitor->GetPosition();
        visitor->AddComponent(SparkleEffect::MakeGlitter(env, at), true);
    }
    if (tbActor* essence = m_essence.Get()) essence->SetFlag(kFlag_DestroyPending);
    m_essence.Set(nullptr);
    ControllerLight::RestoreDefaultColor();
    if (visitor) visitor->ReturnToIdle(true);
}

void CampFire::UpdateState() {
    const int32 state = GetState();
    if (state <= kState_StarsRush) {
        UpdateDreamState(state);
    } else if (state <= kState_SlowCatch) {
        UpdateCatchState(state);
    } else if (state <= kState_Leave) {
        UpdateWakeState(state);
    } else {
        UpdateVisitorState(state);
    }
}

// From the settling hero through the dream's pan to the stars that carry the figure away.
void CampFire::UpdateDreamState(int32 state) {
    const f32 dt = m_state.GetDeltaTime();
    const f32 time = m_state.GetTimeInState();
    const auto after = [&](f32 t) { return time > t; };
    tbEnv* env = GetEnv();
    tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    tbActor* figure = GetFigure();
    const bool alchemist = IsAlchemistCampaign();
    switch (state) {
        case kState_Settle:
            if (m_state.GetUpdateCount() > 1 && camera) m_recordedCamera = camera->GetPosition();
            if (after(m_longIntro ? kCampFireLongSettleTime : kCampFireSettleTime)) RequestState(kState_Doze);
            break;
        case kState_Doze: UpdateDoze(dt, time, alchemist); break;
        case kState_Sleep:
            UpdateCameraGlide(dt * m_tweenSpeed);
            if (after(kCampFireSleepTime)) RequestState(alchemist ? kState_VisitorWalksIn : kState_DreamPan);
            break;
        case kState_DreamPan:
            if (m_state.PassedTime(kCampFireDreamPanSoundAt)) PlaySound(kSoundDreamPan);
            if (after(kCampFireDreamPanGlideFrom)) UpdateCameraGlide(dt * m_tweenSpeed);
            UpdateLightRamp();
            if (after(kCampFireDreamPanTime)) RequestState(kState_DreamStill);
            break;
        case kState_DreamStill:
            if (after(kCampFireDreamStillTime)) RequestState(kState_FigureFallsIn);
            break;
        case kState_FigureFallsIn: UpdateFigureFallsIn(figure); break;
        case kState_StarsRise:
            SetStarHeight(m_starHeight + kCampFireStarsRiseSpeed * dt);
            if (after(kCampFireStarsRiseTime)) {
                if (figure) RequestFigureState(kFigure_Lift);
                RequestState(kState_StarsRush);
            }
            break;
        case kState_StarsRush:
            SetStarHeight(m_starHeight + kCampFireStarsRushSpeed * dt);
            if (after(kCampFireStarsRushTime)) {
                if (figure) RequestFigureState(kFigure_Lift);
                RequestState(kState_Return);
            }
            break;
        default: break;
    }
}

// The camera's return, the players' wait in the dream and the catch of the falling figure.
void CampFire::UpdateCatchState(int32 state) {
    const f32 dt = m_state.GetDeltaTime();
    const f32 time = m_state.GetTimeInState();
    const auto after = [&](f32 t) { return time > t; };
    switch (state) {
        case kState_Return:
            UpdateCameraGlide(dt);
            UpdateLightRamp();
            if (after(m_dreamType != 0 ? kCampFireDreamCatchFrom : kCampFireCatchFrom)) StartCatchPhase();
            if (m_tween.IsDone()) RequestState(kState_Control);
            break;
        case kState_Control:
            if (after(kCampFireControlTime)) RequestState(kState_Wait);
            break;
        case kState_Wait:
            if (after(kDreamWaitTime) || AllPlayersDown() || (m_dreamType == 0 && after(kCampFireEmptyDreamWait)))
                RequestState(kState_Drop);
            break;
        case kState_Drop:
            if (after(kCampFireDropTime)) RequestState(kState_SlowCatch);
            break;
        case kState_SlowCatch: UpdateSlowCatch(GetFigure()); break;
        default: break;
    }
}

// The flash or long fade out of the dream, the waking and the walk to the exit.
void CampFire::UpdateWakeState(int32 state) {
    const f32 dt = m_state.GetDeltaTime();
    const f32 time = m_state.GetTimeInState();
    const auto after = [&](f32 t) { return time > t; };
    switch (state) {
        case kState_Flash:
            UpdateTransitions(dt);
            if (after(kCampFireFlashTime)) {
                if (GetFigure()) RequestFigureState(kFigure_Hidden);
                RequestState(kState_WakeFlash);
            }
            break;
        case kState_LongFade:
            UpdateTransitions(dt);
            if (m_slot == 0) UpdateLightRamp();
            if (after(kCampFireLongFadeTime)) RequestState(kState_FadeIn);
            break;
        case kState_WakeFlash: UpdateWakeFlash(time, GetEnv()); break;
        case kState_FadeIn:
            PlayerUtil::SetInputEnabledAllActive(false);
            PlayerUtil::FaceAllActiveRight();
            UpdateTransitions(dt);
            UpdateLightRamp();
            if (!m_transitions[1] && after(kCampFireFadeInTime)) RequestState(kState_Leave);
            break;
        case kState_Leave:
            // A blinking banner runs out: it comes again for as long as a hero sleeps.
            if (!m_banner && AnyPlayerAsleep()) m_banner = new TitleBanner(kWakeUpBanner);
            if (AnyPlayerPastExit()) RequestState(kState_Exit);
            break;
        default: break;
    }
}

// The alchemist's campaign: the visitor walks in, talks, rummages the chest and leaves.
void CampFire::UpdateVisitorState(int32 state) {
    RidizoZedove* visitor = GetVisitor();
    switch (state) {
        case kState_VisitorWalksIn: UpdateVisitorWalksIn(visitor); break;
        case kState_FirstTalk:
            if (DialogueManager::GetInstance().IsFinished()) RequestState(kState_Rummage);
            break;
        case kState_Rummage: UpdateRummage(m_state.GetTimeInState(), GetEnv(), visitor); break;
        case kState_SecondTalk:
            if (DialogueManager::GetInstance().IsFinished()) RequestState(kState_VisitorLeaves);
            break;
        case kState_VisitorLeaves:
            if (visitor) visitor->SetScriptedInput(PlayerUtil::kButtonLeft, true);
            if (m_state.GetTimeInState() > kCampFireVisitorLeaveTime) RequestState(kState_Exit);
            break;
        default: break;
    }
}

void CampFire::UpdateDoze(f32 dt, f32 time, bool alchemist) {
    if (m_longIntro) {
        UpdateCameraGlide(dt * m_tweenSpeed);
        if (time > 2.0f) RequestState(kState_Sleep);
    } else {
        if (m_state.PassedTime(1.0f)) PlayerUtil::StartCampfireSleepAll(false);
        if (alchemist && time > 4.5f)
            RequestState(kState_VisitorWalksIn);
        else if (!alchemist && time > 5.5f)
            RequestState(kState_LongFade);
    }
}

void CampFire::UpdateFigureFallsIn(tbActor* figure) {
    if (!figure || figure->GetPosition().y < m_marker1.y) {
        if (figure) {
            figure->SetPosition(figure->GetPosition());
            RequestFigureState(kFigure_Stop);
        }
        RequestState(kState_StarsRise);
    }
}

void CampFire::UpdateSlowCatch(tbActor* figure) {
    if (!figure) {
        RequestState(kState_Flash);
        return;
    }
    if (Figure().isOnGround && Figure().isOnGround(figure)) {
        RequestFigureState(kFigure_Landed);
        RequestState(kState_Flash);
        return;
    }
    const tbVector3 f = figure->GetPosition();
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        const tbVector3 d = PlayerUtil::GetPlayerActiveEntity(i)->GetPosition() - f;
        if (d.x * d.x + d.y * d.y + d.z * d.z < kCatchDistance * kCatchDistance) {
            RequestFigureState(kFigure_Caught);
            RequestState(kState_Flash);
            return;
        }
    }
}

void CampFire::UpdateWakeFlash(f32 time, tbEnv* env) {
    const int32 steps = int32(sizeof(kCampFireWakeSteps) / sizeof(kCampFireWakeSteps[0]));
    while (m_wakeStep < steps && time >= kCampFireWakeSteps[m_wakeStep].at) ApplyWakeStep(m_wakeStep++);
    PlayerUtil::SetInputEnabledAllActive(false);
    PlayerUtil::FaceAllActiveRight();
    DrawFlashBand();
    UpdateLightRamp();
    if (time >= kWakeFlashEnd) {
        m_rectColor = 0;
        SetWakeGlow(0);
        CampFireSetLayerPalette(env, kWokenLayerPalette);
        SetFirePalette(kFireOwnPalette);
        RequestState(kState_Leave);
    }
}

void CampFire::UpdateVisitorWalksIn(RidizoZedove* visitor) {
    if (!visitor) {
        RequestState(kState_Exit);
        return;
    }
    visitor->SetScriptedInput(PlayerUtil::kButtonRight, true);
    if (visitor->GetPosition().x > m_fireSpot.x + 1.6f) {
        visitor->FaceTowardX(m_fireSpot.x);
        RequestState(kState_FirstTalk);
    }
}

void CampFire::UpdateRummage(f32 time, tbEnv* env, RidizoZedove* visitor) {
    tbAnimComponent* anim = visitor ? visitor->GetAnim() : nullptr;
    if (!anim) {
        RequestState(kState_SecondTalk);
        return;
    }
    // A look without the rummage still lifts the essence out, so the scene goes on.
    const bool rummaging = anim->IsPlaying("chestRummage") || !anim->HasSequence("chestRummage");
    if (rummaging && m_state.PassedTime(1.0f) && env) {
        PlaySound(kSoundRummage);
        const f32 facing = visitor->IsFacingLeft() ? -1.0f : 1.0f;
        tbVector3 spot = visitor->GetPosition() + tbVector3(0.8f * facing, 3.52f, 0.0f);
        spot.z = 0.0f;
        auto* essence = new DevoveEssence(env, spot, this, kStolenEssenceValue);
        essence->RequestState(DevoveEssence::kState_CampFire);
        env->AddActor(essence);
        m_essence.Set(essence);
        ControllerLight::SetColorAll(kLightEssence, kSceneLightPriority);
        visitor->PlayAnim("presentItem", 1, 1.0f, 1);
    }
    const bool presenting = anim->IsPlaying("presentItem") || !anim->HasSequence("presentItem");
    if (presenting && time > 2.0f) RequestState(kState_SecondTalk);
}
