// The essence orb as the puppet of the scenes that show essences after they were won: the
// orbits round the alchemist, the workshop's essence machine and bottle shelf, the bottled
// flame, the serum bottle, the camp fire, the card game's flag and the final boss's energy ball.

#include <cmath>
#include <initializer_list>
#include <new>

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "effects/SparkleEffect.h"
#include "framework/ControllerLight.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "heroes/DevoveEssence.h"
#include "heroes/FairyFollower.h"
#include "heroes/ScenePlaces.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "objects/LevelObjectUtil.h"
#include "pickups/PickupUtil.h"
#include "player/Player.h"
#include "render/tbRenderPass.h"
#include "render/tbShapeDraw.h"
#include "sound/tbSoundEvent.h"
#include "sound/tbSoundManager.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"
#include "world/tbSpawnManager.h"

namespace {

constexpr int32 kDevoveEssenceScenesLightPriority = 5;
constexpr f32 kSceneZ = 13.0f;

constexpr const char* kAbsorptionBundle = "levels/tilesets/only_village/animatedTiles/bossEssenceAbsorption.anb";
constexpr const char* kExpelBundle = "levels/tilesets/only_village/animatedTiles/bossEssenceExpel.anb";
constexpr const char* kDevoveEssenceScenesTrailBundle = "effects/underWaterTrails.anb";
constexpr const char* kFlameBundle = "objects/bottledFlame.anb";
constexpr const char* kEnergyBallBundle = "enemies/hesmalinEnergyBallLantern.anb";

constexpr const char* kLayer_BottleBack = "bottleBack";
constexpr const char* kLayer_Brewhall1 = "vudiBrewhall1";
constexpr const char* kLayer_Brewhall2 = "vudiBrewhall2";
constexpr const char* kDevoveEssenceScenesPaletteLayers[] = {"potionCover", "potionBottle", kLayer_BottleBack};

constexpr int32 kLoopSoundEvent = 569;
constexpr int32 kType_DoroDoduzu = 28;

/// A timed sound of a machine stage.
struct StageSound {
    f32 at;
    int32 event;
};
constexpr StageSound kStage2aSounds[] = {{0.2f, 282}, {0.8f, 437}, {1.7f, 447}, {2.1f, 447}};
constexpr StageSound kStage2bSounds[] = {{0.2f, 433}, {1.1f, 433}, {2.0f, 455}, {2.5f, 455}};
constexpr StageSound kStage3Sounds[] = {{0.2f, 281}, {1.0f, 282}, {2.2f, 438}, {3.0f, 134}};

/// The layers' palette swaps of the potion flash and of the glow that follows, by time.
struct SwapStep {
    f32 at;
    uint32 swap;
};
constexpr SwapStep kFlashSwaps[] = {{0.2f, 1}, {0.4f, 2}, {0.6f, 3}, {0.8f, 4}, {1.0f, 5}};
constexpr SwapStep kGlowSwaps[] = {{1.0f, 4}, {1.3f, 3}, {1.6f, 2}, {1.9f, 1}, {2.2f, 0}};

/// Alternates the companion's spin between the orbs that enter the machine.
int32 s_companionTurns = 0;

void DevoveEssenceScenesStartTween(tbTween& tween, uint32 curve, f32 seconds) {
    tween.m_begin = 0.0f;
    tween.m_change = 1.0f;
    tween.Start(curve, seconds);
}

bool DevoveEssenceScenesCrossed(f32 t, f32 dt, f32 at) { return t >= at && t - dt < at; }

f32 DevoveEssenceScenesLength(const tbVector3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

}  // namespace

// --- Workshop places --------------------------------------------------------------------------

tbVector3 DevoveEssence::GetMarker(const char* name) const {
    static bool s_logged = false;
    return ScenePlaces::Marker(GetEnv(), "DevoveEssence", name, &s_logged);
}

int32 DevoveEssence::FindLayer(const char* name) const {
    // Level data without the workshop's layers: the scene runs with no layer offset or depth.
    static bool s_logged = false;
    return ScenePlaces::Layer(GetEnv(), "DevoveEssence", name, &s_logged);
}

tbVector3 DevoveEssence::GetLayerOffset(int32 index) const {
    const tbLayerManager* layers = GetEnv() ? GetEnv()->GetLayerManager(0) : nullptr;
    return (layers && index >= 0) ? layers->GetLayerPosition(index) : tbVector3();
}

f32 DevoveEssence::GetLayerDepth(int32 index) const {
    const tbLayerManager* layers = GetEnv() ? GetEnv()->GetLayerManager(0) : nullptr;
    return (layers && index >= 0) ? layers->GetLayerBatchValue(index) : 0.0f;
}

tbVector3 DevoveEssence::GetMachinePosition() const {
    return GetMarker("essence_machine") + tbVector3(-26.8f + 1.0f, 18.0f + 5.0f, 0.0f);
}

tbVector3 DevoveEssence::GetBottlePosition(int32 type, int32 layer) const {
    tbVector3 p = GetMarker("essence_machine_idle") + tbVector3(-26.8f - 1.5f, 18.0f + 4.0f, 0.0f);
    if (layer >= 0) p = p + GetLayerOffset(layer);
    if (type == kType_VersusStory) return p + tbVector3(2.5f, -2.0f, 0.0f);
    const int32 slot = GetBossSlot(type);
    return p + tbVector3(f32(slot % 4) * 2.5f, f32(slot / 4) * -3.0f, 0.0f);
}

bool DevoveEssence::IsBottleOnScreen() const {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera) return false;
    const tbVector3 p = GetBottlePosition(m_sourceType, FindLayer(kLayer_BottleBack));
    return camera->IsPointOnScreen(p.x, p.y, p.z, 0.0f, false);
}

void DevoveEssence::PlayStageSound(int32 event) {
    if (IsBottleOnScreen()) PlaySound(event);
}

void DevoveEssence::UpdateLoopSound() {
    const bool wanted = IsBottleOnScreen();
    if (wanted == m_loopOn) return;
    SetLoopSound(wanted);
}

void DevoveEssence::SetLoopSound(bool on) {
    m_loopOn = on;
    if (on) {
        tbSoundManager& sound = tbSoundManager::GetInstance();
        if (m_loopSound.IsEmpty() && sound.IsInitialised() && sound.GetSceneCount() > LevelObjectUtil::kSoundScene) {
            m_sound.Play(m_loopSound, kLoopSoundEvent, LevelObjectUtil::kSoundScene);
        }
        return;
    }
    if (!m_loopSound.IsEmpty()) m_loopSound->Stop(true);
    m_loopSound.Release();
}

// --- Sprites of the scenes --------------------------------------------------------------------

tbAnimComponent* DevoveEssence::MachineAnim(const char* bundle) {
    if (!m_machineAnim) {
        m_machineAnim = new tbAnimComponent(&passWorld);
        AddComponent(m_machineAnim, true);
    }
    m_machineAnim->SetAnimResource(bundle);
    m_machineAnim->SetVisible(true);
    return m_machineAnim;
}

void DevoveEssence::StartMachineStage(const char* sequence, const char* marker, const tbVector3& offset,
                                      const char* layer) {
    tbAnimComponent* anim = MachineAnim(m_state.GetState() == kState_Expel ? kExpelBundle : kAbsorptionBundle);
    m_machineOffset = GetMarker(marker) + offset;
    m_machineLayer = FindLayer(layer);
    anim->PlaySequence(sequence, 1, m_speed, true);
    if (m_appliedPalette >= 0 && m_anim) anim->GetRenderObject().m_palette = m_anim->GetRenderObject().m_palette;
    PlaceMachineAnim();
}

void DevoveEssence::PlaceMachineAnim() {
    if (!m_machineAnim) return;
    m_machineAnim->SetPosition(m_machineOffset + GetLayerOffset(m_machineLayer));
    m_machineAnim->GetRenderObject().m_drawDepth = GetLayerDepth(m_machineLayer);
}

bool DevoveEssence::MachineStageEnded() const {
    return !m_machineAnim || m_machineAnim->GetFrameCount() <= 0 || m_machineAnim->GetLoopsRemaining() == 0;
}

bool DevoveEssence::TrailEnded() const {
    return !m_trail || m_trail->GetFrameCount() <= 0 || m_trail->GetLoopsRemaining() == 0;
}

void DevoveEssence::SetSpriteDepth(f32 depth) {
    if (m_anim) m_anim->GetRenderObject().m_drawDepth = depth;
}

void DevoveEssence::SetSpriteOffsetZ(f32 z) {
    if (!m_anim) return;
    const tbVector3 o = m_anim->GetOffset();
    m_anim->SetOffset(tbVector3(o.x, o.y, z));
}

void DevoveEssence::ShowSprite(const char* bundle, const char* sequence) {
    if (!m_anim) return;
    if (bundle) m_anim->SetAnimResource(bundle);
    m_anim->PlaySequence(sequence, -1, 1.0f, bundle != nullptr);
    m_anim->SetVisible(true);
}

void DevoveEssence::Shake(f32 strength, f32 seconds) {
    if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) camera->AddShake(strength, seconds);
}

void DevoveEssence::AddSparkleAt(const tbVector3& at, tbActor* onto) {
    if (!GetEnv() || !onto) return;
    onto->AddComponent(SparkleEffect::MakeGlitter(GetEnv(), at), true);
}

void DevoveEssence::SetPaletteLayers(uint32 swap) {
    tbLayerManager* layers = GetEnv() ? GetEnv()->GetLayerManager(0) : nullptr;
    for (const char* name : kDevoveEssenceScenesPaletteLayers) {
        const int32 index = FindLayer(name);
        if (layers && index >= 0 && layers->HasLayerPaletteSwap(index, swap)) layers->SetLayerPaletteSwap(index, swap);
    }
    m_layerSwap = swap;
}

void DevoveEssence::FlashLights() {
    if (m_flashOn) {
        DrawScreenFrame(kWhite);
        ControllerLight::SetColorAll(kWhite, kDevoveEssenceScenesLightPriority);
    } else if (GetBossPaletteId(m_sourceType) >= 0) {
        ControllerLight::SetColorAll(GetBossColour(m_sourceType), kDevoveEssenceScenesLightPriority);
    }
}

// --- The companion's escort -------------------------------------------------------------------

FairyFollower* DevoveEssence::FindAlchemistCompanion() const {
    gkEnv* screen = PickupUtil::GetGameplayScreen(GetEnv());
    if (!screen) return nullptr;
    for (int32 entry = 0; entry < 4; ++entry) {
        gkEnvPlayer* player = screen->GetActivePlayer(entry);
        tbActor* actor = player ? player->GetActor() : nullptr;
        if (!actor) continue;
        tbListIterator it(screen->GetRegistry(gkEnv::kRegistry_Fairies));
        while (PlayerCompanion* companion = it.NextItem<PlayerCompanion>()) {
            auto* fairy = dynamic_cast<FairyFollower*>(companion->GetCompanionActor());
            if (fairy && fairy->GetKind() == FairyFollower::kKind_Devove &&
                static_cast<tbActor*>(fairy->GetOwner()) == actor) {
                return fairy;
            }
        }
    }
    return nullptr;
}

FairyFollower* DevoveEssence::GetCompanion() const { return static_cast<FairyFollower*>(m_companion.Get()); }

// --- Orbits -----------------------------------------------------------------------------------

void DevoveEssence::StartOrbit(f32 radius, f32 maxSpeed) {
    m_orbitClock = 0.0f;
    m_orbitRadius = radius;
    m_orbitRamp = 0.01f;
    m_orbitSpeed = 1.0f;
    m_orbitAccel = 0.5f;
    m_orbitMaxSpeed = maxSpeed;
}

void DevoveEssence::StepOrbit(f32 dt) {
    const f32 ramp = Clamp01(std::fmin(m_orbitClock / m_orbitRamp, 1.0f));
    m_orbitSpeed = std::fmin(m_orbitSpeed + m_orbitAccel * dt, m_orbitMaxSpeed);
    const f32 rate = ramp * m_orbitSpeed * 0.5f + m_orbitSpeed;
    f32 r = ramp * m_orbitRadius;
    if (m_expandLeft > 0.0f) {
        r *= 2.0f - m_expandLeft / m_expandTime;
        m_expandLeft -= dt;
    } else if (m_closeLeft > 0.0f) {
        r *= 2.0f * m_closeLeft / m_closeTime;
        m_closeLeft -= dt;
    }
    const DevoveEssence* leader = GetLeader();
    m_angle = (leader && leader != this) ? leader->m_angle : rate * m_orbitClock;
    const f32 theta = m_angle + (f32(m_slot) / m_slotCount) * 2.0f * kPi;
    m_end = m_anchor + tbVector3(r * std::sin(theta), r * std::cos(theta), 0.0f);
    m_orbitClock += dt;
    PathMove(dt);
}

void DevoveEssence::StepClosingOrbit(f32 dt) {
    m_orbitSpeed = std::fmin(m_orbitSpeed + m_orbitAccel * dt, m_orbitMaxSpeed);
    const f32 rate = 1.5f * m_orbitSpeed;
    f32 r = m_orbitRadius * 0.2f;
    if (m_expandLeft > 0.4f) {
        r = (1.0f - m_expandLeft / m_expandTime) * 16.0f * m_orbitRadius;
        m_expandLeft -= dt;
    } else if (m_closeLeft > 0.0f) {
        r = std::fmax(m_orbitRadius * 0.2f, m_orbitRadius * (m_closeLeft / m_closeTime) * 5.5f);
        m_closeLeft -= dt;
    }
    const DevoveEssence* leader = GetLeader();
    m_angle = (leader && leader != this) ? leader->m_angle : rate * m_orbitClock * 3.0f;
    const f32 theta = m_angle + (f32(m_slot) / 9.0f) * 2.0f * kPi;
    SetPosition(m_anchor + tbVector3(r * std::sin(theta), r * std::cos(theta), 0.0f));
    m_orbitClock += dt;
}

// --- Entry and per frame ----------------------------------------------------------------------

void DevoveEssence::EnterSceneState(int32 state) {
    switch (state) {
        case kState_OrbitRise:
        case kState_WideRise:
        case kState_Orbit:
        case kState_WideOrbit:
        case kState_ClosingOrbit: EnterSceneOrbit(state); break;
        case kState_Scatter: EnterSceneScatter(); break;
        case kState_MachineEntry: EnterMachineEntry(); break;
        case kState_MachineRise:
            ShowSprite(nullptr, "essenceOrb");
            m_start = GetPosition();
            m_end = m_start + tbVector3(0.0f, 0.8f, 0.0f);
            StartPath(kTweenCurve_InOutCubic, 0.6f);
            break;
        case kState_MachineWait: StartHover(); break;
        case kState_Stage1: EnterSceneStage1(); break;
        case kState_Stage2a:
            if (m_speed < 0.9f) m_stagePause = 0.5f;
            StartMachineStage("stage2", "stage_2a", tbVector3(0.8f, 0.0f, -0.6f), kLayer_Brewhall1);
            break;
        case kState_Stage2b:
            StartMachineStage("stage2B", "stage_2b", tbVector3(0.0f, 0.0f, -0.6f), kLayer_Brewhall2);
            break;
        case kState_Stage3:
            ApplyBottlePalette(m_sourceType);
            if (m_speed < 0.9f) m_stagePause = 2.0f;
            StartMachineStage("stage3", "stage_3", tbVector3(0.8f, 0.0f, -0.6f), kLayer_Brewhall1);
            break;
        case kState_StagePause:
            if (m_machineAnim) m_machineAnim->SetVisible(false);
            break;
        case kState_IntoBottle: EnterIntoBottle(); break;
        case kState_InBottle: EnterSceneInBottle(); break;
        case kState_PotionFlash: EnterScenePotionFlash(); break;
        case kState_PotionGlow:
            ResetFlashRhythm();
            m_flashOn = true;
            if (GetEnv()) GetEnv()->SetSlowMotion(1.0f);
            for (int32 i = 0; i < kRayCount; ++i) {
                if (m_rays[i]) m_rays[i]->PlaySequence((i & 1) ? "projectileAngleDissipate" : "projectileDissipate", 1);
            }
            PlaySound(203);
            break;
        case kState_BackIntoMachine: EnterSceneBackIntoMachine(); break;
        case kState_Expel:
            if (m_anim) m_anim->SetVisible(false);
            StartMachineStage("expell", "stage_1", tbVector3(0.8f, 0.0f, -0.6f), kLayer_Brewhall1);
            break;
        case kState_BottledFlame: EnterSceneBottledFlame(); break;
        case kState_FlameToHero: EnterSceneFlameToHero(); break;
        case kState_FlameShown:
        case kState_BottleHover:
        case kState_SerumHover:
        case kState_OverHero:
        case kState_HoverOverHero:
        case kState_Absorbed: EnterSceneOverHero(state); break;
        case kState_CampFire:
        case kState_CardBurst:
        case kState_CardFlashes:
        case kState_CardFlight: EnterSceneCards(state); break;
        case kState_EnergyBall:
        case kState_Launched:
        case kState_Impact: EnterSceneEnergyBall(state); break;
        default: break;
    }
}

void DevoveEssence::EnterSceneOrbit(int32 state) {
    const int32 previous = m_state.GetPreviousState();
    switch (state) {
        case kState_OrbitRise:
        case kState_WideRise:
            m_start = GetPosition();
            m_end = m_start + tbVector3(0.0f, 0.64f, 0.0f);
            StartPath(kTweenCurve_InOutQuad, 0.15f);
            ApplyBossPalette(m_sourceType);
            if (state == kState_OrbitRise && m_sourceType == kType_DoroDoduzu) PlaySound(213);
            PlaySound(399);
            break;
        case kState_Orbit:
        case kState_WideOrbit:
            m_start = GetPosition();
            StartOrbit(state == kState_Orbit ? 3.5f : 5.5f, 4.0f);
            ApplyBossPalette(m_sourceType);
            StartPath(kTweenCurve_InQuad, (state == kState_Orbit || previous == kState_WideRise) ? 1.0f : 0.0f);
            break;
        case kState_ClosingOrbit:
            ShowSprite(kBundle, "essenceOrb");
            ApplyBossPalette(m_sourceType);
            StartOrbit(5.0f, 5.0f);
            m_expandTime = m_expandLeft = 1.5f;
            m_closeTime = m_closeLeft = 0.4f;
            break;
        default: break;
    }
}

void DevoveEssence::EnterSceneOverHero(int32 state) {
    switch (state) {
        case kState_FlameShown:
            StartHover();
            m_anchor.z = 8.0f;
            PlaySound(186);
            PlaySound(180);
            break;
        case kState_BottleHover:
            SetCullMode(kCull_Never);
            ShowSprite(kFlameBundle, "Default");
            StartHover();
            m_anchor.z = 8.0f;
            break;
        case kState_SerumHover:
            m_sparkTimer = 0.0f;
            StartHover();
            m_anchor.z = 11.0f;
            SetSpriteOffsetZ(-1.0f);
            break;
        case kState_OverHero:
            m_start = GetPosition();
            m_end = m_start;
            if (Player* hero = Hero()) m_end = hero->GetPosition() + tbVector3(-0.8f, 3.52f, 0.0f);
            DevoveEssenceScenesStartTween(m_tweenB, kTweenCurve_InOutQuad, 3.3f);
            DevoveEssenceScenesStartTween(m_tweenC, kTweenCurve_InQuad, 3.3f);
            break;
        case kState_HoverOverHero:
            StartHover();
            m_anchor.z = 11.0f;
            break;
        case kState_Absorbed:
            if (m_anim) m_anim->SetVisible(false);
            if (Player* hero = Hero()) AddSparkleAt(hero->GetPosition(), hero);
            SetFlag(kFlag_DestroyPending);
            break;
        default: break;
    }
}

void DevoveEssence::EnterSceneCards(int32 state) {
    switch (state) {
        case kState_CampFire:
            StartHover();
            ApplyBossPalette(m_sourceType);
            SetSpriteOffsetZ(-3.0f);
            break;
        case kState_CardBurst:
            ShowSprite(nullptr, "essenceOrb");
            PlaySound(843);
            PlaySound(201);
            MakeScreenFrame();
            CreateRays(-11.0f, false);
            break;
        case kState_CardFlashes:
            ResetFlashRhythm();
            m_flashOn = false;
            ApplyBossPalette(m_sourceType);
            for (int32 i = 0; i < kRayCount; ++i) {
                if (m_rays[i]) m_rays[i]->PlaySequence((i & 1) ? "projectileAngleDissipate" : "projectileDissipate", 1);
            }
            PlaySound(203);
            break;
        case kState_CardFlight:
            SetSpriteOffsetZ(-8.0f);
            m_start = GetPosition();
            m_end = tbVector3(m_cardTarget.x, m_cardTarget.y, -8.0f);
            DevoveEssenceScenesStartTween(m_tweenB, kTweenCurve_InOutQuad, 0.8f);
            DevoveEssenceScenesStartTween(m_tweenC, kTweenCurve_InQuad, 0.8f);
            break;
        default: break;
    }
}

void DevoveEssence::EnterSceneEnergyBall(int32 state) {
    switch (state) {
        case kState_EnergyBall:
            if (m_anim) {
                m_anim->SetAnimResource(kEnergyBallBundle);
                m_anim->PlaySequence("form", 1, 1.0f, true);
                m_anim->SetOffset(tbVector3(0.0f, 0.0f, -5.0f));
                m_anim->SetVisible(true);
            }
            break;
        case kState_Launched:
            if (m_anim && m_velocity.y < 0.0f) m_anim->PlaySequence("energyBallAngle", 1, 1.0f, true);
            FaceTowardX(GetPosition().x + (m_velocity.x < 0.0f ? -1.0f : 1.0f));
            break;
        case kState_Impact:
            Shake(8.0f, 0.333f);
            m_velocity = tbVector3();
            if (m_anim) m_anim->PlaySequence("contact", 1, 1.0f, true);
            break;
        default: break;
    }
}

void DevoveEssence::EnterSceneScatter() {
    m_start = GetPosition();
    tbVector3 dir;
    if (m_scatter) {
        const f32 a = tbRandom::Range(0.0f, 2.0f * kPi);
        dir = tbVector3(std::cos(a), std::sin(a), 0.0f);
    } else {
        const tbVector3 d = m_anchor - m_start;
        const f32 length = DevoveEssenceScenesLength(d);
        dir = length > 0.0f ? d * (1.0f / length) : tbVector3(0.0f, 1.0f, 0.0f);
    }
    m_end = m_start + dir * 30.0f;
    if (m_anim) m_anim->SetVisible(true);
    StartPath(kTweenCurve_InOutQuad, tbRandom::Range(0.4f, 0.6f));
}

void DevoveEssence::EnterSceneStage1() {
    m_stagePause = m_speed < 0.9f ? 2.4f : 0.5f;
    Shake(2.0f, 0.2f);
    m_start.z = kAbsorbZ;
    m_end.z = kAbsorbZ;
    SetPosition(m_end);
    ApplyBossPalette(m_sourceType);
    StartMachineStage("stage1", "stage_1", tbVector3(0.8f, 0.0f, -0.6f), kLayer_Brewhall1);
    if (FairyFollower* fairy = GetCompanion()) {
        fairy->GetStateMachine().SetState((s_companionTurns++ % 2 == 0) ? FairyFollower::kFairyState_SitFall
                                                                        : FairyFollower::kFairyState_SpinCycle1);
    }
    SetLoopSound(IsBottleOnScreen());
    PlayStageSound(373);
    PlayStageSound(249);
}

void DevoveEssence::EnterSceneInBottle() {
    const int32 layer = FindLayer(kLayer_BottleBack);
    m_followLayer = layer + 1;
    SetSpriteDepth(GetLayerDepth(layer));
    ApplyBottlePalette(m_sourceType);
    SetCullMode(kCull_Never);
    StartHover();
    StartPath(kTweenCurve_InOutQuad, 2.0f);
    m_anchor.z = kSceneZ;
    CarryBob();
}

void DevoveEssence::EnterScenePotionFlash() {
    ShowSprite(nullptr, "essenceOrb");
    PlaySound(843);
    PlaySound(201);
    if (m_anim) m_anim->SetVisible(false);
    MakeScreenFrame();
    if (GetEnv()) GetEnv()->SetSlowMotion(0.5f);
    Shake(8.0f, 0.3f);
    CreateRays(-0.1f, true);
    for (tbAnimComponent* ray : m_rays) {
        if (ray) ray->SetSpeed(2.0f);
    }
    ResetFlashRhythm();
    m_flashOn = true;
}

void DevoveEssence::EnterSceneBackIntoMachine() {
    ShowSprite(nullptr, "essenceOrb");
    m_start = GetPosition();
    m_start.z = kSceneZ;
    m_end = GetMachinePosition();
    m_end.z = kSceneZ;
    SetPosition(m_start);
    DevoveEssenceScenesStartTween(m_tweenB, kTweenCurve_OutCubic, 1.25f);
    DevoveEssenceScenesStartTween(m_tweenC, kTweenCurve_InQuad, 1.25f);
}

void DevoveEssence::EnterSceneBottledFlame() {
    Shake(5.0f, 0.25f);
    PlaySound(373);
    PlaySound(249);
    PlaySound(173);
    ShowSprite(kFlameBundle, "Default");
    SetSpriteDepth(GetLayerDepth(FindLayer(kLayer_Brewhall1)));
    m_start = GetMarker("essence_enter") + tbVector3(0.8f, 1.5f, 0.0f);
    m_start.z = 8.0f;
    m_end = m_start - tbVector3(0.0f, 2.0f, 0.0f);
    SetPosition(m_start);
    if (Player* hero = Hero()) {
        if (m_start.x != hero->GetPosition().x && (m_start.x > hero->GetPosition().x) != hero->IsFacingRight()) {
            hero->FlipFacing();
        }
    }
    DevoveEssenceScenesStartTween(m_tweenB, kTweenCurve_OutQuad, 2.0f);
    DevoveEssenceScenesStartTween(m_tweenC, kTweenCurve_OutQuad, 2.0f);
}

void DevoveEssence::EnterSceneFlameToHero() {
    ShowSprite(kFlameBundle, "Default");
    m_start = GetPosition();
    m_start.z = 0.0f;
    SetSpriteOffsetZ(-1.0f);
    m_end = m_start;
    if (Player* hero = Hero()) {
        const f32 toward = GetPosition().x >= hero->GetPosition().x ? 1.0f : -1.0f;
        m_end = hero->GetPosition() + tbVector3(0.8f * toward, 2.88f, 0.0f);
    }
    m_flameDepth = m_anim ? m_anim->GetRenderObject().m_drawDepth : 0.0f;
    DevoveEssenceScenesStartTween(m_tweenB, kTweenCurve_InOutQuad, 2.5f);
    DevoveEssenceScenesStartTween(m_tweenC, kTweenCurve_InQuad, 2.5f);
    PlaySound(431);
    PlaySound(172);
}

bool DevoveEssence::UpdateMachineScene(int32 state, f32 dt, f32 t) {
    switch (state) {
        case kState_OrbitRise:
        case kState_WideRise:
            PathMove(dt);
            if (m_tweenA.IsDone()) {
                if (state == kState_OrbitRise) {
                    m_state.SetState(kState_Orbit);
                } else {
                    m_state.SetState(m_orbitFinale ? kState_ClosingOrbit : kState_WideOrbit);
                }
            }
            break;
        case kState_Orbit:
        case kState_WideOrbit: StepOrbit(dt); break;
        case kState_ClosingOrbit: StepClosingOrbit(dt); break;
        case kState_Scatter:
            PathMove(dt);
            if (m_tweenA.IsDone() && m_anim) m_anim->SetVisible(false);
            break;
        case kState_MachineEntry: UpdateMachineEntry(dt); break;
        case kState_MachineRise:
            EmitSparks(dt);
            if (t > 0.2f) PathMove(dt);
            if (t >= 0.6f) m_state.SetState(kState_Stage1);
            break;
        case kState_MachineWait:
            EmitSparks(dt);
            Hover(dt);
            break;
        case kState_Stage1: UpdateFirstStage(dt, t); break;
        case kState_Stage2a:
        case kState_Stage2b:
        case kState_Stage3: UpdateLaterStage(state, dt, t); break;
        case kState_StagePause:
            UpdateLoopSound();
            if (t >= (m_speed > 1.0f ? m_stagePause * 0.5f : m_stagePause)) m_state.SetState(m_nextStage);
            break;
        case kState_IntoBottle: UpdateIntoBottle(dt, t); break;
        case kState_InBottle:
            Hover(dt);
            if (m_sourceType == kType_VersusStory && t > 0.1f) m_state.SetState(kState_PotionFlash);
            break;
        case kState_PotionFlash: UpdatePotionFlash(dt, t); break;
        case kState_PotionGlow: UpdatePotionGlow(dt, t); break;
        case kState_BackIntoMachine: UpdateBackIntoMachine(dt, t); break;
        case kState_Expel: UpdateExpel(dt, t); break;
        default: return false;
    }
    return true;
}

bool DevoveEssence::UpdateFlameScene(int32 state, f32 dt, f32 t) {
    switch (state) {
        case kState_BottledFlame:
            if (m_machineAnim && MachineStageEnded()) m_machineAnim->SetVisible(false);
            if (t > 0.5f) CycleFlameColour();
            SplitPathMove(dt);
            if (m_tweenB.IsDone() && m_tweenC.IsDone()) m_state.SetState(kState_FlameToHero);
            break;
        case kState_FlameToHero:
            CycleFlameColour();
            SplitPathMove(dt);
            SetSpriteDepth(m_flameDepth * (1.0f - m_tweenB.m_value));
            if (m_tweenB.IsDone() && m_tweenC.IsDone()) m_state.SetState(kState_FlameShown);
            break;
        case kState_FlameShown:
            CycleFlameColour();
            Hover(dt);
            if (t >= 1.0f) SetFlag(kFlag_DestroyPending);
            break;
        case kState_BottleHover:
            CycleFlameColour();
            Hover(dt);
            break;
        case kState_SerumHover:
            EmitSparks(dt);
            Hover(dt);
            if (t >= 1.0f) m_state.SetState(kState_OverHero);
            break;
        case kState_OverHero:
            EmitSparks(dt);
            SplitPathMove(dt);
            if (m_tweenB.IsDone() && m_tweenC.IsDone()) m_state.SetState(kState_HoverOverHero);
            break;
        case kState_HoverOverHero:
        case kState_CampFire:
            EmitSparks(dt);
            Hover(dt);
            break;
        default: return false;
    }
    return true;
}

bool DevoveEssence::UpdateCardScene(int32 state, f32 dt, f32 t) {
    switch (state) {
        case kState_CardBurst:
            EmitSparks(dt);
            DrawScreenFrame(kWhite);
            ControllerLight::SetColorAll(kWhite, kDevoveEssenceScenesLightPriority);
            MoveRays(dt);
            if (t >= 0.8f) m_state.SetState(kState_CardFlashes);
            break;
        case kState_CardFlashes: UpdateCardFlashes(dt, t); break;
        case kState_CardFlight: UpdateCardFlight(dt); break;
        case kState_EnergyBall:
            if (m_anim && m_anim->IsPlaying("form") && m_anim->GetLoopsRemaining() == 0) {
                m_anim->PlaySequence("energyBall", -1, 1.0f, true);
            }
            break;
        case kState_Launched:
            if (GetPosition().y <= m_anchor.y) m_state.SetState(kState_Impact);
            break;
        case kState_Impact:
            if (m_anim && m_anim->IsPlaying("contact") && m_anim->GetLoopsRemaining() == 0) m_anim->SetVisible(false);
            break;
        default: return false;
    }
    return true;
}

void DevoveEssence::UpdateSceneState(int32 state, f32 dt, f32 t) {
    if (UpdateMachineScene(state, dt, t) || UpdateFlameScene(state, dt, t)) return;
    UpdateCardScene(state, dt, t);
}

void DevoveEssence::UpdateFirstStage(f32 dt, f32 t) {
    UpdateLoopSound();
    PathMove(dt);
    if (DevoveEssenceScenesCrossed(t, dt, 0.2f)) {
        Shake(9.0f, 0.3f);
        if (m_anim) m_anim->SetVisible(false);
        PlayStageSound(247);
        PlayStageSound(321);
    }
    if (DevoveEssenceScenesCrossed(t, dt, 1.9f)) {
        for (int32 event : {157, 124, 297, 321}) PlayStageSound(event);
    }
    PlaceMachineAnim();
    if (MachineStageEnded()) EndStage(m_speed <= 1.0f ? kState_Stage2a : kState_IntoBottle);
}

void DevoveEssence::UpdateLaterStage(int32 state, f32 dt, f32 t) {
    UpdateLoopSound();
    const StageSound* sounds =
        state == kState_Stage2a ? kStage2aSounds : (state == kState_Stage2b ? kStage2bSounds : kStage3Sounds);
    for (int32 i = 0; i < 4; ++i) {
        if (DevoveEssenceScenesCrossed(t, dt, sounds[i].at)) PlayStageSound(sounds[i].event);
    }
    PlaceMachineAnim();
    if (!MachineStageEnded()) return;
    if (state == kState_Stage2a) EndStage(m_speed <= 1.0f ? kState_Stage2b : kState_Stage3);
    if (state == kState_Stage2b) EndStage(kState_Stage3);
    if (state == kState_Stage3) EndStage(kState_IntoBottle);
}

void DevoveEssence::UpdatePotionFlash(f32 dt, f32 t) {
    EmitSparks(dt);
    FlashLights();
    if (m_flashCount < 6) {
        StepFlashRhythm(dt);
    }
    MoveRays(dt);
    for (const SwapStep& step : kFlashSwaps) {
        if (DevoveEssenceScenesCrossed(t, dt, step.at)) SetPaletteLayers(step.swap);
    }
    if (t >= 1.0f) m_state.SetState(kState_PotionGlow);
}

void DevoveEssence::UpdatePotionGlow(f32 dt, f32 t) {
    EmitSparks(dt);
    if (t <= 0.5f) FlashLights();
    for (const SwapStep& step : kGlowSwaps) {
        if (DevoveEssenceScenesCrossed(t, dt, step.at)) SetPaletteLayers(step.swap);
    }
    if (m_flashCount < 8) StepFlashRhythm(dt);
    if (DevoveEssenceScenesCrossed(t, dt, 0.25f)) PlaySound(247);
    MoveRays(dt * 0.25f);
    if (DevoveEssenceScenesCrossed(t, dt, 0.5f)) {
        for (tbAnimComponent* ray : m_rays) {
            if (ray) ray->SetVisible(false);
        }
    }
}

void DevoveEssence::UpdateBackIntoMachine(f32 dt, f32 t) {
    const f32 wait = 1.0f + f32(m_slot) * 0.25f;
    if (DevoveEssenceScenesCrossed(t, dt, wait)) {
        Shake(5.0f, 0.3f);
        PlaySound(321);
    }
    if (t <= wait) return;
    SplitPathMove(dt);
    if (m_tweenB.IsDone() && m_tweenC.IsDone() && !IsDestroyPending()) {
        PlaySound(438);
        Shake(5.0f, 0.3f);
        SetFlag(kFlag_DestroyPending);
    }
}

void DevoveEssence::UpdateExpel(f32 dt, f32 t) {
    PlaceMachineAnim();
    if (DevoveEssenceScenesCrossed(t, dt, 0.2f)) {
        for (int32 event : {124, 297, 321}) PlaySound(event);
    }
    if (DevoveEssenceScenesCrossed(t, dt, 1.75f)) {
        for (int32 event : {157, 247, 321}) PlaySound(event);
        Shake(9.0f, 0.3f);
    }
    if (t >= 2.0f) m_state.SetState(kState_BottledFlame);
}

void DevoveEssence::UpdateCardFlashes(f32 dt, f32 t) {
    EmitSparks(dt);
    FlashLights();
    if (m_flashCount < 8) StepFlashRhythm(dt);
    if (DevoveEssenceScenesCrossed(t, dt, 0.25f)) PlaySound(247);
    if (t >= 0.5f) {
        if (m_anim) m_anim->SetVisible(false);
        m_state.SetState(kState_CardFlight);
    }
}

void DevoveEssence::UpdateCardFlight(f32 dt) {
    EmitSparks(dt);
    SplitPathMove(dt);
    if (m_tweenB.IsDone() && m_tweenC.IsDone()) {
        AddSparkleAt(m_end, this);
        m_state.SetState(kState_CardDone);
    }
}

// --- The machine ------------------------------------------------------------------------------

void DevoveEssence::EnterMachineEntry() {
    ShowSprite(nullptr, "essenceOrb");
    m_start = GetPosition();
    m_end = GetMarker("essence_enter") + tbVector3(0.8f, 0.5f, 0.0f);
    StartPath(kTweenCurve_InQuad, 2.5f);
    SetCullMode(kCull_Never);
    ApplyBossPalette(m_sourceType);
    m_companion.Set(FindAlchemistCompanion());
    if (FairyFollower* fairy = GetCompanion()) fairy->StartEssenceEscort(m_end - tbVector3(0.0f, 3.0f, 0.0f));
    PlayStageSound(362);
}

void DevoveEssence::UpdateMachineEntry(f32 dt) {
    EmitSparks(dt);
    PathMove(dt);
    SetSpriteDepth(m_tweenA.m_value * 5.0f);
    if (FairyFollower* fairy = GetCompanion()) fairy->StepEssenceEscort(m_tweenA.m_value * 5.0f);
    if (m_tweenA.IsDone()) m_state.SetState(m_waitInMachine ? kState_MachineWait : kState_MachineRise);
}

void DevoveEssence::EndStage(int32 next) {
    m_nextStage = next;
    m_state.SetState(kState_StagePause);
}

void DevoveEssence::EnterIntoBottle() {
    const int32 layer = FindLayer(kLayer_BottleBack);
    m_followLayer = layer + 1;
    if (!m_trail) {
        m_trail = new tbAnimComponent(&passWorld);
        m_trail->SetAnimResource(kDevoveEssenceScenesTrailBundle);
        m_trail->SetFollowTarget(&GetTransform(), 5);
        AddComponent(m_trail, true);
    }
    m_trail->PlaySequence("trails", -1, 1.0f, true);
    m_trail->SetOffset(tbVector3(0.0f, 0.0f, -0.8f));
    m_trail->GetRenderObject().m_drawDepth = GetLayerDepth(layer);
    m_trail->SetVisible(true);
    ApplyBottlePalette(m_sourceType);
    ShowSprite(nullptr, "essenceOrb");
    SetSpriteDepth(GetLayerDepth(layer));
    m_start = GetMachinePosition();
    m_start.z = kSceneZ;
    m_end = GetBottlePosition(m_sourceType, -1);
    m_end.z = kSceneZ;
    f32 d = 2.0f;
    if (m_speed < 0.9f) {
        d = 3.0f;
    } else if (m_speed > 1.0f) {
        d = 2.0f - Clamp01(m_speed - 1.0f);
    }
    m_bottleFlight = d;
    DevoveEssenceScenesStartTween(m_tweenB, kTweenCurve_InOutQuad, d);
    DevoveEssenceScenesStartTween(m_tweenC, kTweenCurve_OutCubic, d);
}

void DevoveEssence::UpdateIntoBottle(f32 dt, f32 t) {
    if (DevoveEssenceScenesCrossed(t, dt, 0.2f)) {
        PlaySound(282);
        PlaySound(437);
    }
    if (DevoveEssenceScenesCrossed(t, dt, 1.4f)) {
        PlaySound(438);
        if (m_trail) {
            // It dissipates where it is: the orb flies on without it.
            const tbVector3 at = m_trail->GetPosition();
            m_trail->SetFollowTarget(nullptr, 0);
            m_trail->SetPosition(at);
            m_trail->PlaySequence("dissipate", 1, 1.0f, true);
        }
        SetLoopSound(false);
    }
    if (t < 1.4f) {
        UpdateLoopSound();
    } else if (m_trail && m_trail->IsVisible() && TrailEnded()) {
        m_trail->SetVisible(false);
    }
    // The orb rises first; it travels across only once the rise is nearly done.
    m_tweenC.Update(dt);
    if (m_tweenC.m_value > 0.9f) m_tweenB.Update(dt);
    const tbVector3 d = m_end - m_start;
    SetPosition(tbVector3(m_start.x + d.x * m_tweenB.m_value, m_start.y + d.y * m_tweenC.m_value,
                          m_start.z + d.z * m_tweenB.m_value));
    if (m_sourceType == kType_VersusStory) {
        if (t >= 2.0f) Shake(2.5f, 0.5f);
        if (t >= 2.5f) m_state.SetState(kState_PotionFlash);
        return;
    }
    if (t >= 1.4f && TrailEnded() && m_tweenB.IsDone()) m_state.SetState(kState_InBottle);
}

void DevoveEssence::CarryBob() {
    if (m_bobCarry == 0.0f) return;
    f32 carry = m_bobCarry;
    if (carry > 2.0f) {
        carry -= 2.0f;
        m_start = m_end;
        m_end = tbVector3(m_end.x, m_hoverSign * kHoverRiseAmount, m_end.z);
        m_hoverSign = -m_hoverSign;
    }
    m_tweenA.m_progress = Clamp01(carry / 2.0f);
    m_tweenA.m_value = m_tweenA.Evaluate(m_tweenA.m_progress);
    m_bobCarry = 0.0f;
}

void DevoveEssence::MakeScreenFrame() {
    if (!m_screenFrame) {
        m_screenFrame = new tbShapeDraw(&passWorld, 0, 8);
        AddComponent(m_screenFrame, true);
    }
}

void DevoveEssence::CycleFlameColour() {
    m_rainbowIndex = (m_rainbowIndex + 1) % kShelfTypeCount;
    const int32 type = GetShelfType(m_rainbowIndex);
    ApplyBossPalette(type);
    ControllerLight::SetColorAll(GetBossColour(type), kDevoveEssenceScenesLightPriority);
}
