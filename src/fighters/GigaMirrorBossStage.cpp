// The giant mirror's staging: the machine's intro and the fighters' walk-in, the hall layers
// and soft blocks of the reveal, the screen flash of its death, and the outro in which its eyes
// burst and the arena's blocks are pulled into it.
#include "fighters/GigaMirrorBoss.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "anim/tbAnimFrame.h"
#include "anim/tbTween.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "data/tbFileReader.h"
#include "anim/tbParticleEffectComponent.h"
#include "effects/DebrisEffect.h"
#include "effects/ParticlePresets.h"
#include "effects/SpriteTextureCopy.h"
#include "fighters/GigaMirrorGround.h"
#include "fighters/btPlayer.h"
#include "framework/ControllerLight.h"
#include "framework/ObjectUtil.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "objects/BreakBlock.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "render/tbRenderDevice.h"
#include "render/tbTexture.h"
#include "scene/tbSpawnPoint.h"
#include "player/Player.h"
#include "versus/BattleManager.h"
#include "versus/BattleSettings.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"
#include "world/tbLevel.h"

namespace {

constexpr const char* kGigaHallLayers[10] = {"PF_BG", "hangingMirror1", "hangingMirror2", "hall1", "hall2",
                                             "hall3", "hall4",          "hall5",          "hall6", "hall7"};
constexpr int32 kHallStepApart = 4, kHallHide = 4, kHangingHide = 5;
constexpr int32 kGigaSoftBlockMax = 128, kGigaPullInMax = 256;
// The arena's lava pools, which its death retires, and the spawn mode that keeps them away.
constexpr int32 kGigaLavaPoolType = 61, kGigaLavaPoolMax = 256;
constexpr uint32 kGigaSpawnOnce = 1;
constexpr f32 kWalkInShift = -16.0f, kWalkInSecondShift = -32.0f;
constexpr f32 kWalkInFirst = 4.8f, kWalkInSecond = -28.0f;
constexpr int32 kWalkButtonRight = 47;
constexpr f32 kGigaFlashFirst = 0.025f, kGigaFlashSlowing = 1.5f;
constexpr int32 kGigaFlashToggles = 8;
constexpr int32 kGigaFlashSound = 409;
constexpr uint32 kGigaFlashLight = 0xFFFFFFFF;
constexpr int32 kGigaFlashLightPriority = 5;
constexpr f32 kGigaRevealLightSteps = 40.0f;
// The intro's machine breaking loose.
constexpr int32 kGigaIntroSound_Rumble = 195, kGigaIntroSound_Strain = 200, kGigaIntroSound_Break = 185,
                kGigaIntroSound_Hum = 436, kGigaIntroSound_Crash = 182, kGigaIntroSound_PipesBack = 183,
                kGigaIntroSound_PipesTop = 180;
constexpr f32 kGigaPieceBiasStep = 0.05f;
// The eye pops: each pop's sound, the four big bursts' own sounds (-1 none) and the one every
// burst adds, the last blast's and the shower's that ends them.
constexpr int32 kGigaPopSound = 172, kGigaBurstSound = 184;
constexpr int32 kGigaBurstSounds[4][3] = {{184, -1, -1}, {184, -1, -1}, {179, 180, 193}, {184, 192, 188}};
constexpr int32 kGigaLastBurstSounds[3] = {173, 184, 180}, kGigaShowerSounds[2] = {181, 182};
constexpr f32 kGigaPopsEnd = 6.4f;
// Entering the absorb: its sounds, the throat's depth over the body and the camera's endless
// rumble.
constexpr int32 kGigaAbsorbSounds[2] = {839, 218};
constexpr f32 kGigaBodyAbsorbDepth = 7.0f - 0.25f;
constexpr f32 kGigaAbsorbShake = 3.0f;
constexpr f32 kPopFirst = 0.4f, kPopApart = 0.3f;
constexpr f32 kPullApart = 0.025f;
constexpr f32 kGatherMargin = 6.4f, kGatherReach = 8.0f;
constexpr int32 kGatherState = 98;
constexpr f32 kBaseGravity = -64.0f, kBaseGone = 6.8f;
constexpr f32 kStreamReach = 10.0f;
// The outro's holes: steps at least 0.02 s apart, growing faster over the first two seconds,
// each ellipse 1.75 times as tall as it is wide.
constexpr f32 kGigaHoleStep = 0.02f, kGigaHoleSpeedBase = 60.0f, kGigaHoleSpeedSpan = 80.0f, kGigaHoleTall = 1.75f;
const tbVector3 kGigaBodyHoleCenter(119.0f, 146.0f, 0.0f);
const tbVector3 kGigaGlassHoleCenter(37.0f, 60.0f, 0.0f), kGigaGlassHoleRadius(100.0f, 175.0f, 0.0f);
// The glass keeps only the texels well inside its shrinking ellipse.
constexpr f32 kGigaGlassHoleKeep = 0.1f;

bool GigaIsHangingLayer(int32 layer) { return layer == 1 || layer == 2; }

}  // namespace

int32 GigaMirrorBoss::HallLayerSwap(int32 layer, int32 step, int32 limit) {
    const int32 n = step - kHallStepApart * layer;
    const int32 cap = GigaIsHangingLayer(layer) ? kHangingHide : limit;
    const int32 hide = GigaIsHangingLayer(layer) ? kHangingHide : kHallHide;
    const int32 v = n < 0 ? 0 : std::min(n, cap);
    return v >= hide ? -1 : v;
}

void GigaMirrorBoss::SetHallLayers(int32 step, int32 limit) {
    tbEnv* env = GetEnv();
    tbLayerManager* layers = env ? env->GetLayerManager(0) : nullptr;
    for (int32 i = 0; i < 10; ++i) {
        if (m_hallHidden[i]) continue;
        const int32 swap = HallLayerSwap(i, step, limit);
        if (swap < 0) m_hallHidden[i] = true;
        const int32 index = layers ? layers->GetLayerIndex(kGigaHallLayers[i]) : -1;
        if (index < 0) continue;
        if (swap < 0) {
            layers->SetLayerVisible(index, false);
        } else {
            layers->SetLayerPaletteSwap(index, uint32(swap));
        }
    }
}

void GigaMirrorBoss::SetCollisionLayerOff(const char* name) {
    tbEnv* env = GetEnv();
    tbLevel* level = env ? env->GetLevel() : nullptr;
    const int32 index = level ? level->FindLayerIndex(name) : -1;
    if (index < 0) {
        if (level) tbLog("GigaMirrorBoss: the level has no collision layer \"%s\"; it is left alone\n", name);
        return;
    }
    tbPhysicsComponentBox2D** bodies = level->GetLayerBodies(index);
    const uint32 count = level->GetLayerBodyCount(index);
    for (uint32 i = 0; bodies && i < count; ++i) {
        if (bodies[i]) bodies[i]->SetCollisionFilter(0, 0);
    }
}

void GigaMirrorBoss::ShatterSoftBlocks(bool silent) {
    tbEnv* env = GetEnv();
    if (!env) return;
    tbActor* found[kGigaSoftBlockMax] = {};
    const uint32 count = env->FindActorsByType(kGigaSoftBlockMax, found, BreakBlock::kTypeKey);
    for (uint32 i = 0; i < count; ++i) {
        if (auto* block = dynamic_cast<BreakBlock*>(found[i])) block->Shatter(silent);
    }
    if (tbLayerManager* layers = env->GetLayerManager(0)) {
        const int32 index = layers->GetLayerIndex("PF_SOFT_MG");
        if (index >= 0) layers->SetLayerVisible(index, false);
    }
    SetCollisionLayerOff("collision_soft");
}

void GigaMirrorBoss::RetireLavaPools() {
    tbEnv* env = GetEnv();
    if (!env) return;
    tbActor* found[kGigaLavaPoolMax] = {};
    const uint32 count = env->FindActorsByType(kGigaLavaPoolMax, found, kGigaLavaPoolType);
    for (uint32 i = 0; i < count; ++i) {
        // Gone for good: the pool's point spawns it no more while the level stays loaded.
        if (tbSpawnPoint* point = found[i]->GetSpawnPoint()) point->SetPersistMode(kGigaSpawnOnce);
        found[i]->SetFlag(tbActor::kFlag_DestroyPending);
    }
    if (tbLayerManager* layers = env->GetLayerManager(0)) {
        const int32 index = layers->GetLayerIndex("PF_LAVA");
        if (index >= 0) layers->SetLayerVisible(index, false);
    }
}

// --- Screen flash -------------------------------------------------------------------------------

void GigaMirrorBoss::StartScreenFlash() {
    m_flashTimer = kGigaFlashFirst;
    m_flashInterval = kGigaFlashFirst;
    m_flashCount = 0;
    m_flashOn = true;
}

uint32 GigaMirrorBoss::RevealLightColor(int32 step) {
    const f32 t = std::clamp(f32(step) / kGigaRevealLightSteps, 0.0f, 1.0f);
    const f32 v = tbTween::EvaluateCurve(kTweenCurve_OutElastic, t, 0.0f, 1.0f, 1.0f);
    return 0xFF000000u | uint32(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

void GigaMirrorBoss::ShowStageLight() {
    ControllerLight::SetColorAll(ControllerLight::GetDefaultColor(), kGigaFlashLightPriority);
}

bool GigaMirrorBoss::IsFlashDrawn() const {
    return m_flashOn && (SaveManager::GetSaveData().uScreenEffectType & 1u) == 0;
}

void GigaMirrorBoss::UpdateScreenFlash(f32 dt) {
    if (IsFlashDrawn()) {
        ControllerLight::SetColorAll(kGigaFlashLight, kGigaFlashLightPriority);
    } else if (!m_flashOn) {
        ShowStageLight();
    }
    if (m_flashTimer > 0.0f) {
        m_flashTimer -= dt;
        return;
    }
    if (m_flashCount == 0) PlaySound(kGigaFlashSound);
    ++m_flashCount;
    if (m_flashCount % 2 == 0) m_flashInterval *= kGigaFlashSlowing;
    m_flashTimer = m_flashInterval;
    if (m_flashCount < kGigaFlashToggles) m_flashOn = !m_flashOn;
}

// --- Intro and walk-in --------------------------------------------------------------------------

f32 GigaMirrorBoss::WalkInTarget(f32 startX, int32 playerIndex, bool twoOrMore) {
    if (!twoOrMore) return startX;
    if (playerIndex == 0) return startX + kWalkInFirst;
    if (playerIndex == 1) return startX + kWalkInSecond;
    return startX;
}

void GigaMirrorBoss::ThrowMachinePieces(const char* sequence, int32 frames, f32 firstBias, f32 direction, f32 scaleX) {
    tbEnv* env = GetEnv();
    if (!env) return;
    const tbVector3 from = GetPosition() + (m_pAnim ? m_pAnim->GetOffset() : tbVector3());
    for (int32 k = 0; k < frames; ++k) {
        DebrisEffect::SpawnPipePiece(env, from.x, from.y, from.z, sequence, k, firstBias - kGigaPieceBiasStep * f32(k),
                                     direction, scaleX);
    }
}

void GigaMirrorBoss::UpdateIntro(f32 t) {
    if (m_state.PassedTime(0.5f)) {
        Shake(4.0f, 7.0f);
        PlaySound(kGigaIntroSound_Rumble);
    }
    if (m_state.PassedTime(1.5f)) {
        PlaySound(kGigaIntroSound_Strain);
        PlaySound(kGigaIntroSound_Rumble);
    }
    if (!m_mirrorForm) {
        for (tbAnimComponent* part : {m_machine, m_pipesTop, m_pipesBack}) {
            if (part) part->SetVisible(false);
        }
        return;
    }
    gkEnv* screen = GetScreen();
    if (!screen || BattleManager::IsMirrorPhaseWon()) {
        // The walk-in is only the first attempt's.
    } else {
        const bool two = BattleSettings::CountPlayingSlots(false) >= 2;
        if (m_state.PassedTime(0.001f)) {
            for (int32 i = 0; i < screen->GetPlayerCount(); ++i) {
                gkEnvPlayer* player = screen->GetPlayer(i);
                if (!player || !player->GetActor() || !player->IsActive()) continue;
                player->RequestPlayerState(0);
                tbVector3 at = player->GetActor()->GetPosition() + tbVector3(kWalkInShift, 0.0f, 0.0f);
                if (two && player->GetPlayerIndex() == 1) at.x += kWalkInSecondShift;
                m_walkStart[std::clamp(player->GetPlayerIndex(), 0, 7)] = player->GetActor()->GetPosition();
                player->GetActor()->SetPosition(at);
            }
        }
        for (int32 i = 0; i < screen->GetPlayerCount(); ++i) {
            gkEnvPlayer* entry = screen->GetPlayer(i);
            auto* player = entry ? dynamic_cast<Player*>(entry->GetActor()) : nullptr;
            if (!player || entry->IsComputerControlled()) continue;
            const int32 index = entry->GetPlayerIndex();
            if (!BattleSettings::IsSlotPlaying(index, true)) continue;
            player->SetInputEnabled(false);
            player->ClearScriptedInput();
            const f32 target = WalkInTarget(m_walkStart[std::clamp(index, 0, 7)].x, index, two);
            if (target > player->GetPosition().x) player->SetScriptedInput(kWalkButtonRight, true);
        }
    }
    if (m_state.PassedTime(2.0f)) {
        PlaySound(kGigaIntroSound_Break);
        PlaySound(kGigaIntroSound_Hum);
        PlaySound(kGigaIntroSound_Crash);
        Shake(16.0f, 0.2f);
        if (m_machine) m_machine->SetVisible(false);
        // The k-th of the seven pieces lies (7 - k) steps in front.
        ThrowMachinePieces("machinePieces", 7, 7.0f * kGigaPieceBiasStep, 0.0f, 1.0f);
    }
    if (m_state.PassedTime(2.8f)) {
        PlaySound(kGigaIntroSound_PipesBack);
        PlaySound(kGigaIntroSound_Crash);
        Shake(30.0f, 0.5f);
        if (m_pipesBack) m_pipesBack->SetVisible(false);
        ThrowMachinePieces("pipesBackLeft", 2, 2.0f * kGigaPieceBiasStep, -1.0f, 1.0f);
        ThrowMachinePieces("pipesBackRight", 4, 4.0f * kGigaPieceBiasStep, 1.0f, 1.0f);
    }
    if (t >= 3.8f) {
        PlaySound(kGigaIntroSound_PipesTop);
        PlaySound(kGigaIntroSound_Crash);
        Shake(40.0f, 0.3f);
        if (m_pipesTop) m_pipesTop->SetVisible(false);
        // The right side is the left one mirrored.
        for (const f32 side : {1.0f, -1.0f}) {
            for (const char* sequence : {"pipesTop_Left1", "pipesTop_Left2", "pipesTop_LeftTop"})
                ThrowMachinePieces(sequence, 3, 3.0f * kGigaPieceBiasStep, side, -side);
        }
    }
}

void GigaMirrorBoss::UpdateFallingBase(f32 dt) {
    if (!m_baseFalling || !m_base) return;
    const tbVector3 half = tbVector3(0.0f, kBaseGravity, 0.0f) * (dt * 0.5f);
    m_baseVelocity = m_baseVelocity + half;
    m_base->SetOffset(m_base->GetOffset() + m_baseVelocity * dt);
    m_baseVelocity = m_baseVelocity + half;
    const tbEnv* env = GetEnv();
    const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    if (camera) {
        const f32 bottom = camera->GetPosition().y - camera->GetViewHeight() * 0.5f;
        if (GetPosition().y + m_base->GetOffset().y < bottom - kBaseGone) m_base->SetVisible(false);
    }
}

// --- Outro --------------------------------------------------------------------------------------

void GigaMirrorBoss::UpdateEyePops(f32 t) {
    int32 k = 0;
    for (int32 eye = 0; eye < kEyeCount; ++eye) {
        if (!m_eyePresent[eye]) continue;
        if (k == m_popCount && t >= kPopFirst + kPopApart * f32(m_popCount)) {
            if (m_eyes[eye]) m_eyes[eye]->SetVisible(false);
            m_eyeBursts[eye] = AddBurst(false, m_eyeOffsets[eye] - tbVector3(0.0f, 0.0f, 0.2f));
            Shake(9.0f, 0.15f);
            StartHurtFlash(0.05f);
            PlaySound(kGigaPopSound);
            ++m_popCount;
            break;
        }
        ++k;
    }
    if (m_state.PassedTime(1.3f)) Play(m_monsterEye, "monsterEyeDeathOutro", 1, true);
    for (int32 burst = 0; burst < 4; ++burst) {
        if (m_state.PassedTime(1.3f + f32(burst))) {
            const tbVector3 body = m_pAnim ? m_pAnim->GetOffset() : tbVector3();
            AddBurst(true, GetPupilPoint() - GetPosition() + body - tbVector3(0.0f, 0.0f, 4.0f));
            for (int32 sound : kGigaBurstSounds[burst]) {
                if (sound >= 0) PlaySound(sound);
            }
            PlaySound(kGigaBurstSound);
            StartHurtFlash(0.1f);
            Shake(15.0f, 0.25f);
        }
    }
    if (m_state.PassedTime(5.3f)) {
        Shake(42.0f, 1.0f);
        for (int32 sound : kGigaLastBurstSounds) PlaySound(sound);
        StartHurtFlash(0.3f);
    }
    if (m_state.PassedTime(kGigaPopsEnd)) {
        const tbVector3 at = GetPupilPoint() - tbVector3(0.0f, 0.0f, 4.0f);
        if (tbEnv* env = GetEnv()) DebrisEffect::SpawnEyeParticles(env, at.x, at.y, at.z);
        if (m_pupil) m_pupil->SetVisible(false);
        if (m_monsterEye) m_monsterEye->SetVisible(false);
        for (int32 sound : kGigaShowerSounds) PlaySound(sound);
    }
}

tbParticleEffectComponent* GigaMirrorBoss::AddBurst(bool large, const tbVector3& offset) {
    tbEnv* env = GetEnv();
    if (!env) return nullptr;
    tbParticleEffectComponent* burst =
        large ? ParticlePresets::JewelFragmentBurst(env) : ParticlePresets::JewelFragmentBurstSmall(env);
    if (!burst) return nullptr;
    burst->SetOffset(offset);
    burst->SetFollowTarget(&GetTransform(), tbTransformFollowerComponent::kFollow_Position);
    burst->SetEmitting(true);
    AddComponent(burst, true);
    return burst;
}

void GigaMirrorBoss::GatherHumansOnScreen() {
    gkEnv* screen = GetScreen();
    const tbGameCamera* camera = screen ? screen->GetGameCamera() : nullptr;
    if (!screen || !camera) return;
    const tbVector3 c = camera->GetPosition();
    const f32 hx = camera->GetViewWidth() * 0.5f + kGatherReach, hy = camera->GetViewHeight() * 0.5f + kGatherReach;
    for (int32 i = 0; i < screen->GetPlayerCount(); ++i) {
        gkEnvPlayer* player = screen->GetPlayer(i);
        if (!player || !player->GetActor() || player->IsExitingStage() || player->IsComputerControlled()) continue;
        tbActor* actor = player->GetActor();
        const tbVector3 at = actor->GetPosition();
        if (!camera->IsPointOnScreen(at.x, at.y, at.z, kGatherMargin, false)) {
            actor->SetPosition(
                tbVector3(std::clamp(at.x, c.x - hx, c.x + hx), std::clamp(at.y, c.y - hy, c.y + hy), at.z));
        }
        player->RequestPlayerState(kGatherState);
    }
}

void GigaMirrorBoss::EnterAbsorb() {
    m_shakeClock = 0.0f;
    for (int32 sound : kGigaAbsorbSounds) PlaySound(sound);
    // The body turns to its dying frames (the hole is cut in those) and the throat draws the
    // arena in.
    static bool s_toldBodyDeath = false, s_toldAbsorb = false;
    SwapFrames(m_pAnim, &m_bodyHoleTexture, kBodyDeathBundle, "Default", &s_toldBodyDeath);
    if (m_throat) {
        const tbVector3 at = m_throat->GetOffset();
        m_throat->SetOffset(tbVector3(at.x, at.y, kGigaBodyAbsorbDepth));
    }
    SwapFrames(m_throat, nullptr, kAbsorbBundle, "absorbEffect", &s_toldAbsorb);
    Shake(kGigaAbsorbShake, -1.0f);
    if (m_pupil) m_pupil->SetVisible(false);
    if (m_monsterEye) m_monsterEye->SetVisible(false);
    tbEnv* env = GetEnv();
    if (env) {
        tbActor* found[kGigaPullInMax] = {};
        const uint32 count = env->FindActorsByType(kGigaPullInMax, found, GigaMirrorGround::kTypeKey);
        int32 order[kGigaPullInMax];
        for (uint32 i = 0; i < count; ++i) order[i] = int32(i);
        ObjectUtil::ShuffleArray(int32(count), order);
        for (uint32 j = 0; j < count; ++j) {
            if (auto* block = dynamic_cast<GigaMirrorGround*>(found[order[j]]))
                block->Request(GigaMirrorGround::kState_Absorbed, f32(j) * kPullApart);
        }
    }
    m_blockSpawnTimer = 0.0f;
    GatherHumansOnScreen();
    KillMirrorClones();
}

void GigaMirrorBoss::UpdateAbsorb(f32 dt, f32 t) {
    if (t < 0.3f) GatherHumansOnScreen();
    UpdateBodyHole(dt);
    m_blockSpawnTimer -= dt;
    tbEnv* env = GetEnv();
    const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    if (m_blockSpawnTimer <= 0.0f && env && camera) {
        m_blockSpawnTimer = tbRandom::RangeF(0.05f, 0.1f);
        tbVector3 u;
        tbRandom::UnitCircle(u);
        const tbVector3 at = m_boundsCenter + tbVector3(u.x * (camera->GetViewWidth() * 0.5f + kStreamReach),
                                                        u.y * (camera->GetViewHeight() * 0.5f + kStreamReach), 0.0f);
        if (auto* block = new (std::nothrow) GigaMirrorGround(env, at, 0, false)) {
            env->AddActor(block);
            block->Request(GigaMirrorGround::kState_Absorbed);
        }
    }
}

// --- The outro's holes ---------------------------------------------------------------------------

bool GigaMirrorBoss::HoleStepDue(f32 dt) {
    if (m_holeTimer > 0.0f) {
        m_holeTimer -= dt;
        return false;
    }
    m_holeTimer = kGigaHoleStep;
    return true;
}

f32 GigaMirrorBoss::HoleSpeed() const {
    return std::clamp(m_holeElapsed * 0.5f * kGigaHoleSpeedSpan, 0.0f, kGigaHoleSpeedSpan) + kGigaHoleSpeedBase;
}

void GigaMirrorBoss::UpdateBodyHole(f32 dt) {
    if (!m_holeStarted) {
        m_holeStarted = true;
        m_holeCenter = kGigaBodyHoleCenter;
        m_holeRadius = tbVector3(1.0f, kGigaHoleTall, 0.0f);
        m_holeElapsed = 0.0f;
    }
    if (HoleStepDue(dt)) {
        const f32 speed = HoleSpeed();
        m_holeRadius.x += speed * dt;
        m_holeRadius.y += kGigaHoleTall * speed * dt;
        ClearHole(m_pAnim, &m_bodyHoleTexture, &m_bodyHoleSource, false, 1.0f);
    }
    m_holeElapsed += dt;
}

void GigaMirrorBoss::SwapFrames(tbAnimComponent* anim, tbTexture** holeTexture, const char* bundle,
                                const char* sequence, bool* told) {
    if (!anim) return;
    if (tbFileReader::IsAvailable(bundle)) {
        if (holeTexture) SpriteTextureCopy::Release(anim, holeTexture);
        anim->SetAnimResource(bundle);
    } else {
        tbLogOnce(*told, "GigaMirrorBoss: no \"%s\"; the sprite keeps its own frames\n", bundle);
    }
    Play(anim, sequence, -1, true);
    anim->Update(0.0f);
}

void GigaMirrorBoss::EnterGlassDeath() {
    // A glass whose breaking bundle is missing keeps its own frames for the dissolve.
    static bool s_toldGlassDeath = false;
    SwapFrames(m_glass, &m_glassHoleTexture, kGlassDeathBundle, "mirror", &s_toldGlassDeath);
    m_holeStarted = true;
    m_holeCenter = kGigaGlassHoleCenter;
    m_holeRadius = kGigaGlassHoleRadius;
    m_holeElapsed = 0.0f;
    m_holeTimer = 0.0f;
}

void GigaMirrorBoss::UpdateGlassHole(f32 dt) {
    if (HoleStepDue(dt)) {
        const f32 speed = HoleSpeed();
        m_holeRadius.x = std::max(0.0f, m_holeRadius.x - speed * dt);
        m_holeRadius.y = std::max(0.0f, m_holeRadius.y - kGigaHoleTall * speed * dt);
        ClearHole(m_glass, &m_glassHoleTexture, &m_glassHoleSource, true, kGigaGlassHoleKeep);
    }
    m_holeElapsed += dt;
}

void GigaMirrorBoss::ClearHole(tbAnimComponent* anim, tbTexture** slot, const tbTexture** source, bool outside,
                               f32 scale) {
    // The frame's texture is shared with every sprite of the bundle: the hole goes into a copy,
    // cut afresh from the whole ellipse, which only ever takes more.
    tbTexture* texture = SpriteTextureCopy::Get(anim, slot, source, "GigaMirrorBoss");
    if (!texture || !texture->GetWritableData()) return;
    ClearEllipse({texture->GetWritableData(), texture->GetWidth(), texture->GetHeight(), texture->GetPitch(),
                  tbTexture::GetBytesPerPixel(texture->GetFormat())},
                 m_holeCenter, m_holeRadius, outside, scale);
    texture->UploadAll();
    texture->RenewId();
}

int32 GigaMirrorBoss::ClearEllipse(const HoleImage& image, const tbVector3& centre, const tbVector3& radius,
                                   bool outside, f32 scale) {
    uint8* const pixels = image.pixels;
    const int32 width = image.width, height = image.height, pitch = image.pitch, texelBytes = image.texelBytes;
    const f32 cx = centre.x, cy = centre.y, rx = radius.x, ry = radius.y;
    if (!pixels || width <= 0 || height <= 0 || texelBytes <= 0) return 0;
    int32 cleared = 0;
    for (int32 y = 0; y < height; ++y) {
        uint8* row = pixels + size_t(y) * size_t(pitch);
        for (int32 x = 0; x < width; ++x) {
            bool clear;
            if (rx <= 0.0f || ry <= 0.0f) {
                clear = outside;
            } else {
                const f32 dx = (f32(x) - cx) / rx, dy = (f32(y) - cy) / ry;
                const f32 d = dx * dx + dy * dy;
                clear = outside ? d > scale : d <= scale;
            }
            if (!clear) continue;
            uint8* texel = row + size_t(x) * size_t(texelBytes);
            bool set = false;
            for (int32 b = 0; b < texelBytes; ++b) set = set || texel[b] != 0;
            if (!set) continue;
            std::fill(texel, texel + texelBytes, uint8(0));
            ++cleared;
        }
    }
    return cleared;
}
