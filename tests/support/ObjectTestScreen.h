#pragma once

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbPropertyList.h"
#include "scene/tbSpawnPoint.h"
#include "tbInputTestScope.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"

class gkEnv;
class tbActor;

/// A gameplay screen for level-object tests: a gkEnv of the given mode with a game camera and
/// a layer manager loaded from tile layers made by our writer, run frame by frame in the
/// gameplay world's order, with the game's parts installed (its combat registry among them) and
/// the input system the screen's lighting talks to. Needs a render
/// device (tbGLTestContext) and its folder as the working directory for as long as it lives.
class ObjectTestScreen {
public:
    struct LayerSpec {
        const char* name;
        f32 parallax;
        f32 depth;
        /// Tiles drawn from a palette-indexed image, so that the layer has a palette image and
        /// a swap palette.
        bool indexed;
    };
    /// The colour of the indexed layers' palette swap 1.
    static constexpr uint32 kSwapColour = 0xff00ff00u;
    /// "PF_MAIN" (fixed), "BG_HILLS" (half parallax, depth 30), "PF_SECRET", "BG_PAL" (indexed,
    /// with palette swap 1).
    static std::vector<LayerSpec> DefaultLayers();
    using Properties = std::vector<std::pair<std::string, std::string>>;

    explicit ObjectTestScreen(int32 mode = 0, const std::vector<LayerSpec>& layers = DefaultLayers());
    ~ObjectTestScreen();
    ObjectTestScreen(const ObjectTestScreen&) = delete;
    ObjectTestScreen& operator=(const ObjectTestScreen&) = delete;

    gkEnv& Env() { return *m_env; }
    tbLayerManager& Layers() { return m_layers; }
    tbGameCamera& Camera() { return m_camera; }
    /// The input system the screen runs on; a test that presses keys steps it before a frame.
    tbInputTestScope& Input() { return m_input; }
    int32 Layer(const char* name) const { return m_layers.GetLayerIndex(name); }

    /// Puts the camera's view centre there; the layers follow at the next frame.
    void MoveCamera(f32 x, f32 y);
    /// One frame as the gameplay world runs it: the screen (its actors), the layers, then the
    /// post-transform objects.
    void Frame(f32 dt = 1.0f / 60.0f);

    /// A spawn point of this screen whose properties live as long as the screen.
    tbSpawnPoint* MakePoint(const Properties& properties, const tbVector3& position = tbVector3(), uint32 mode = 0,
                            uint32 layer = 0, const tbVector3& extents = tbVector3());
    /// An object of class T built as a level builds it, from a spawn point of `properties` at
    /// `at` (the constructor's further arguments follow), and added to the screen.
    template <class T, class... Args>
    T* Spawn(const Properties& properties, const tbVector3& at, Args&&... args) {
        auto* object = new T(&Env(), MakePoint(properties, at), at, std::forward<Args>(args)...);
        AddToScreen(object);
        return object;
    }
    void AddToScreen(tbActor* actor);
    /// A fixed box of level collision centred at (x, y) with those half sizes, on the screen.
    tbActor* AddWall(f32 x, f32 y, f32 halfWidth, f32 halfHeight);

    /// A decor bundle at `path`: "idle" (frames 0-3, 0.1 s each), "idleJPN" (4-5, 0.2 s),
    /// "gear" (6-9, 0.1 s, each with the "gear" node), "banner" (10, with "scaleHack"),
    /// "hit" (11-13, 0.05 s), "closed" (14) and "open" (15), with a "defense_collision"
    /// rectangle 0.8 either way around the centre; with `trigger` the bundle also holds the
    /// "trigger" rectangle of kTriggerHalf around kTriggerCentre (units).
    static void WriteDecor(const std::string& path, bool trigger = true);
    static constexpr int32 kGearFirstFrame = 6;
    static constexpr int32 kHitFirstFrame = 11;
    static constexpr f32 kTriggerHalfX = 2.4f, kTriggerHalfY = 0.8f;
    static constexpr f32 kTriggerCentreX = 0.0f, kTriggerCentreY = 0.8f;

private:
    tbInputTestScope m_input;
    tbGameCamera m_camera;
    tbLayerManager m_layers;
    std::unique_ptr<gkEnv> m_env;
    std::deque<std::string> m_texts;
    std::deque<std::vector<tbProperty>> m_propertyLists;
    std::vector<std::unique_ptr<tbSpawnPoint>> m_points;
};
