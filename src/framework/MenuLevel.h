#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"

class tbCamera;
class tbEnv;
class tbGameCamera;
class tbLayerManager;
class tbSpawnManager;
class tbTexture;

/// The scenery a menu screen stands in front of: a game camera that follows nothing, the
/// screen's level with its spawn manager, and the layer manager of the level's tile layers.
/// The camera can glide to a place and shake; the layers follow it each frame. A file that is
/// missing or damaged leaves its part empty (logged) and the screen runs on without it.
class MenuLevel {
public:
    MenuLevel() = default;
    ~MenuLevel();
    MenuLevel(const MenuLevel&) = delete;
    MenuLevel& operator=(const MenuLevel&) = delete;

    /// A camera for a menu screen that follows nothing and keeps no room bounds, standing at
    /// `position` with the vertical view `view`, installed on the world passes. The caller
    /// owns it and sets it on its screen.
    static tbGameCamera* MakeCamera(const tbVector3& position, f32 view);

    /// Builds the camera on `env`, loads the level `levelPath` with its spawn manager (a
    /// component of `env`) and the layers `layerPath` seen through the camera.
    void Load(tbEnv* env, const char* levelPath, const char* layerPath, const tbVector3& cameraPosition, f32 view);
    /// Takes the camera off the screen and the passes and frees it and the layers; the spawn
    /// manager and the level go with the screen.
    void Unload();

    /// The screen's own pieces, on the HUD and menu passes, are seen through the camera too, so
    /// that they glide and shake with the level; `Unload` gives the passes their screen camera
    /// back.
    void ShowPiecesThroughCamera();

    /// The glide, then the camera (with its shakes), then the layers around it.
    void Update(f32 dt);

    /// The camera moves from where it stands to `target` along the curve over `seconds`.
    void GlideTo(const tbVector3& target, uint32 curve, f32 seconds);
    bool IsGliding() const { return m_gliding; }
    void Shake(f32 magnitude, f32 seconds);

    /// Where the camera was placed; the screen's pieces stand relative to it.
    const tbVector3& GetCameraBase() const { return m_base; }
    /// Where the camera stands now, without its shake.
    tbVector3 GetCameraPosition() const;
    /// How far the camera has moved from its base, without its shake: a piece that keeps its
    /// place on the screen adds it.
    tbVector3 GetCameraShift() const { return GetCameraPosition() - m_base; }
    tbGameCamera* GetCamera() const { return m_camera; }
    tbSpawnManager* GetSpawnManager() const { return m_spawnManager; }
    /// Null when the layer file did not load.
    tbLayerManager* GetLayers() const;
    bool IsLevelLoaded() const { return m_levelLoaded; }

    /// Every layer takes the palette (null: back to its own).
    void SetLayersPalette(const tbTexture* palette);
    /// Shows or hides layer `index`; an index the file lacks changes nothing.
    void SetLayerVisible(int32 index, bool visible);
    /// Shows or hides every layer.
    void SetLayersVisible(bool visible);

private:
    tbEnv* m_env = nullptr;
    tbGameCamera* m_camera = nullptr;
    tbSpawnManager* m_spawnManager = nullptr;
    tbLayerManager* m_layers = nullptr;
    bool m_levelLoaded = false;
    tbVector3 m_base;
    tbTween m_glide;
    tbVector3 m_glideFrom, m_glideTo;
    bool m_gliding = false;
    /// The menu pass's camera before the pieces were shown through ours; null while they are not.
    tbCamera* m_menuPassCamera = nullptr;
};
