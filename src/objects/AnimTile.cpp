#include "objects/AnimTile.h"

#include <cmath>
#include <cstdlib>

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "framework/ObjectUtil.h"
#include "framework/PaletteManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "render/tbRenderPass.h"
#include "scene/tbSpawnPoint.h"
#include "scene/tbTransformFollowerComponent.h"
#include "world/tbEnv.h"
#include "world/tbLayerManager.h"

namespace {

constexpr uint32 kAnimTileFollowAll =
    tbTransformFollowerComponent::kFollow_Position | tbTransformFollowerComponent::kFollow_Angle |
    tbTransformFollowerComponent::kFollow_Scale | tbTransformFollowerComponent::kFollow_AngleAlt;

/// The set-up layer manager of a screen, or null.
tbLayerManager* AnimTileLayersOf(tbEnv* env) {
    tbLayerManager* layers = env ? env->GetLayerManager(0) : nullptr;
    return (layers && layers->IsSetup()) ? layers : nullptr;
}

}  // namespace

AnimTile::AnimTile(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extents,
                   int32 layerIndex)
    : tbActor(env, spawnPoint), gkPostTransformObject(this), m_layerIndex(layerIndex) {
    (void)extents;
    SetCullModeFromSpawn();
    // A layer index is level data: one the layers do not have would stop the game in the layer
    // manager's checks, so it stands for the first layer.
    if (const tbLayerManager* layers = AnimTileLayersOf(env)) {
        const uint32 count = layers->GetLayerCount();
        if (count > 0 && (layerIndex < 0 || uint32(layerIndex) >= count)) {
            tbLog("AnimTile %08x: layer %d is not one of the level's %u layers; layer 0 is used\n",
                  spawnPoint ? spawnPoint->GetNameHash() : 0u, layerIndex, count);
            m_layerIndex = 0;
        }
    }
    m_layerOffset = position;
    m_layerOffset.x -= kSpawnShiftX;
    tbLayerManager* layers = GetTileLayers();
    if (m_layerIndex != 0 && layers) {
        tbVector3 place = layers->GetLayerPosition(m_layerIndex) + m_layerOffset;
        place.z -= kFirstDepthNudge;
        SetPosition(place);
    } else {
        SetPosition(m_layerOffset);
    }
    if (spawnPoint && spawnPoint->HasProperty("animResource")) LoadAnim();
    if (g_currentEnv && env) {
        g_currentEnv->AddPostTransformObject(this);
        if (g_currentEnv->IsModeBattle()) SetActorScreenWrapRecursive(this, false);
    }
}

AnimTile::~AnimTile() {
    if (gkEnv* env = GetRegisteredEnv()) env->RemovePostTransformObject(this);
}

void AnimTile::LoadAnim() {
    tbSpawnPoint* point = GetSpawnPoint();
    const char* resource = point->GetProperty("animResource");
    const char* paletteName = point->GetProperty("paletteResource");
    const char* secondName = point->GetProperty("palette");
    const char* sequence = point->GetProperty("animSequence");
    const char* rate = point->GetProperty("animPlayrate");
    PaletteManager* palettes = PaletteManager::Exists() ? PaletteManager::GetInstance() : nullptr;
    const bool worldPalettes = point->HasProperty("palWorld") && palettes;
    if (worldPalettes) palettes->SuspendOverride(true);

    m_useEnvTime = point->HasProperty("envTime");
    const tbTexture* framePalette = nullptr;
    if (paletteName) {
        if (palettes) framePalette = palettes->GetPaletteByName(paletteName);
    } else if (point->HasProperty("paletteLayer")) {
        m_paletteFromLayer = true;
        if (tbLayerManager* layers = GetTileLayers()) framePalette = layers->GetLayerPalette(m_layerIndex);
    }
    const tbTexture* secondPalette = (secondName && palettes) ? palettes->GetPaletteByName(secondName) : nullptr;
    m_useTint = point->HasProperty("useTint");
    m_useJapaneseSequence = point->HasProperty("animSequenceJPN");
    if (rate) m_playRate = f32(std::atof(rate));
    if (framePalette) {
        m_hasPalette = true;
        m_paletteShiftDisabled = point->HasProperty("paletteShiftDisable");
    }

    m_pAnim = new tbAnimComponent(&passWorld);
    m_pAnim->SetAnimResource(resource, framePalette, false, m_paletteFromLayer);
    if (secondPalette) m_pAnim->GetRenderObject().m_palette = secondPalette;
    m_pAnim->SetFollowTarget(&GetTransform(), kAnimTileFollowAll);
    m_pAnim->GetRenderObject().m_stencilMasked = 1;
    AddComponent(m_pAnim, true);
    if (sequence) m_pAnim->PlaySequence(sequence, -1, m_playRate, false);
    m_isGear = CurrentFrameHasNode("gear");
    if (CurrentFrameHasNode("scaleHack")) {
        const tbVector3& scale = GetTransform().GetScale();
        GetTransform().SetScale(tbVector3(scale.x * kScaleHack, scale.y * kScaleHack, scale.z));
    }
    if (worldPalettes) palettes->SuspendOverride(false);
}

bool AnimTile::CurrentFrameHasNode(const char* name) const {
    if (!m_pAnim) return false;
    if (m_pAnim->GetSequenceNameHash() != 0 && m_pAnim->GetFrameCount() == 0) return false;
    return m_pAnim->HasNode(name);
}

tbLayerManager* AnimTile::GetTileLayers() const {
    tbLayerManager* layers = AnimTileLayersOf(GetEnv());
    return (layers && m_layerIndex >= 0 && uint32(m_layerIndex) < layers->GetLayerCount()) ? layers : nullptr;
}

gkEnv* AnimTile::GetGameplayScreen() const {
    return (g_currentEnv && GetEnv() == static_cast<tbEnv*>(g_currentEnv)) ? g_currentEnv : nullptr;
}

void AnimTile::PlaceOnLayer(f32 depthNudge) {
    tbLayerManager* layers = GetTileLayers();
    tbVector3 place = (layers ? layers->GetLayerPosition(m_layerIndex) : tbVector3()) + m_layerOffset;
    place.z -= depthNudge;
    SetPosition(place);
}

void AnimTile::RefreshVisibility() {
    const tbLayerManager* layers = GetTileLayers();
    const bool layerVisible = !layers || layers->IsLayerVisible(m_layerIndex);
    m_pAnim->SetVisible(layerVisible && m_visibleEnabled);
}

void AnimTile::CopyLayerColours() {
    const tbLayerManager* layers = GetTileLayers();
    if (!layers) return;
    m_pAnim->GetRenderObject().m_tint = layers->GetLayerTint(m_layerIndex);
    m_pAnim->GetRenderObject().m_addColour = layers->GetLayerAddColor(m_layerIndex);
}

void AnimTile::Update(float dt) {
    if (!m_pAnim) {
        tbActor::Update(dt);
        return;
    }
    if (m_hasPalette && m_playRate != 1.0f) {
        m_paletteShift += dt * m_playRate;
        if (!m_paletteShiftDisabled) m_pAnim->GetRenderObject().m_paletteCyclePhase = m_paletteShift;
    }
    ApplySharedFrame();
    if (m_paletteFromLayer) {
        if (const tbLayerManager* layers = GetTileLayers())
            m_pAnim->GetRenderObject().m_palette = layers->GetLayerPalette(m_layerIndex);
    }
    if (m_useTint) CopyLayerColours();
    if (GetEnv()) {
        if (m_useJapaneseSequence) {
            const bool japanese = g_sessionManager.IsJapanese();
            if (japanese != m_wasJapanese) {
                const tbSpawnPoint* point = GetSpawnPoint();
                const char* name = point ? point->GetProperty(japanese ? "animSequenceJPN" : "animSequence") : nullptr;
                if (name) m_pAnim->PlaySequence(name, -1, 1.0f, false);
                m_wasJapanese = japanese;
            }
        }
        RefreshVisibility();
        PlaceOnLayer(kDepthNudge);
    }
    tbActor::Update(dt);
}

void AnimTile::ApplySharedFrame() {
    const gkEnv* screen = GetGameplayScreen();
    const int32 frames = m_pAnim->GetFrameCount();
    if (!screen || frames <= 0) return;
    if (m_isGear) {
        // Every gear of the screen turns on the same clock: tile phase B, a step each 7/60 s.
        m_pAnim->SetFrame(screen->GetTileFrameB() % frames);
        m_pAnim->SetFrameTimeLeft(0.0f);
    }
    if (m_useEnvTime) {
        // Whole laps of frame 0's length in the clock, taken in doubles so that a tiny
        // length cannot overflow the count.
        const f64 duration = m_pAnim->GetFrameDuration(0);
        const f64 laps = duration > 0.0 ? std::floor(f64(screen->GetTime()) / duration) : 0.0;
        const f64 frame = std::isfinite(laps) ? std::fmod(laps, f64(frames)) : 0.0;
        m_pAnim->SetFrame(frame > 0.0 ? int32(frame) : 0);
        m_pAnim->SetFrameTimeLeft(0.0f);
    }
}

void AnimTile::PostTransformUpdate(f32 dt) {
    (void)dt;
    if (!m_pAnim) return;
    PlaceOnLayer(kDepthNudge);
    if (GetEnv()) RefreshVisibility();
    // The actor update has already stepped past a frame that was set to end at once; the
    // drawn frame is the shared one again.
    ApplySharedFrame();
    m_pAnim->Update(0.0f);
    if (m_useTint) CopyLayerColours();
}
