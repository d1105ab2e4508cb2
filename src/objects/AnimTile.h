#pragma once

#include "core/tbTypes.h"
#include "framework/gkPostTransformObject.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class gkEnv;
class tbAnimComponent;
class tbLayerManager;

/// A decor entity that shows one looping animation on a tile layer of the level: a torch, a
/// waterfall, a turning gear, a banner. It sits at its layer's position plus its own offset, again
/// after the camera and the layers have moved, so it follows the layer's parallax and scrolling
/// exactly, and it shows only with its layer. It is the base of every decor class that shows
/// one anim on a layer.
///
/// A subclass may play its own sequences on m_pAnim, move the tile through m_layerOffset,
/// change m_layerIndex, switch m_useTint and keep the tile hidden through m_visibleEnabled (the
/// per-frame visibility refresh would undo a direct SetVisible); an Update override ends with
/// AnimTile::Update.
class AnimTile : public tbActor, public gkPostTransformObject {
public:
    /// The spawn position is this far right of the tile's place on its layer.
    static constexpr f32 kSpawnShiftX = 0.8f;
    /// The tile draws just in front of its layer: a little at construction, more once placed.
    static constexpr f32 kFirstDepthNudge = 0.001f;
    static constexpr f32 kDepthNudge = 0.02f;
    /// Anims whose frame carries the "scaleHack" node are drawn this much larger, so that the
    /// edges of neighbouring tiles meet without a seam.
    static constexpr f32 kScaleHack = 1.005f;

    /// The entity factory's common form; `layerIndex` is the spawn point's value word, the
    /// tile layer it lies on. The extents are not used.
    AnimTile(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extents,
             int32 layerIndex);
    ~AnimTile() override;

    void Update(float dt) override;
    void PostTransformUpdate(f32 dt) override;

    tbAnimComponent* GetAnim() const { return m_pAnim; }
    int32 GetLayerIndex() const { return m_layerIndex; }
    const tbVector3& GetLayerOffset() const { return m_layerOffset; }
    f32 GetPaletteShift() const { return m_paletteShift; }
    f32 GetPlayRate() const { return m_playRate; }
    bool IsGear() const { return m_isGear; }
    bool UsesEnvTime() const { return m_useEnvTime; }
    /// For scripts: a tile not shown stays hidden whatever its layer does.
    void SetShown(bool shown) { m_visibleEnabled = shown; }
    bool IsShown() const { return m_visibleEnabled; }
    /// For scripts: the tile takes its palette from its layer each frame (a layer's palette swap
    /// then recolours it too).
    void SetPaletteFromLayer(bool on) { m_paletteFromLayer = on; }
    bool TakesPaletteFromLayer() const { return m_paletteFromLayer; }

protected:
    /// The layers of the tile's screen while its layer index names one of them, else null.
    tbLayerManager* GetTileLayers() const;
    /// The gameplay screen when it is the tile's own screen.
    gkEnv* GetGameplayScreen() const;

    tbAnimComponent* m_pAnim = nullptr;
    f32 m_paletteShift = 0.0f;
    f32 m_playRate = 1.0f;
    int32 m_layerIndex;
    tbVector3 m_layerOffset;
    bool m_paletteFromLayer = false;
    bool m_useJapaneseSequence = false;
    bool m_paletteShiftDisabled = false;
    bool m_wasJapanese = false;
    bool m_hasPalette = false;
    bool m_useTint = false;
    bool m_isGear = false;
    bool m_visibleEnabled = true;
    bool m_useEnvTime = false;

private:
    void LoadAnim();
    void PlaceOnLayer(f32 depthNudge);
    void RefreshVisibility();
    void CopyLayerColours();
    /// The gear frame or the clock's frame, for the anims that show one.
    void ApplySharedFrame();
    /// Frame queries are safe only on a sequence that has frames.
    bool CurrentFrameHasNode(const char* name) const;
};
