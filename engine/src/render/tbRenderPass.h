#pragma once

#include "core/tbList.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"

class tbCamera;
class tbRenderObject;

/// Where and how a group of render objects is drawn: target, viewport, depth, blend,
/// stencil and cull state, what is cleared first, how the objects are sorted and which
/// cameras they may use. The passes are fixed global records; fourteen of them form the
/// frame's pass list and are drawn in order every frame.
class tbRenderPass {
public:
    static constexpr int32 kCamera_Count = 4;

    using SortFn = bool (*)(const tbRenderObject* a, const tbRenderObject* b);
    /// The offset at which an object is drawn a second time; a z of 0 means no second draw.
    using RepeatFn = tbVector3 (*)(const tbRenderObject* object);

    tbRenderPass();
    ~tbRenderPass();
    tbRenderPass(const tbRenderPass&) = delete;
    tbRenderPass& operator=(const tbRenderPass&) = delete;

    /// Appends the object to the sorted list; asserts and does nothing when it is in a pass already.
    void AddRenderObject(tbRenderObject* object);
    /// Drawn after the sorted list, unsorted and never repeated.
    void AddOverlayObject(tbRenderObject* object);
    /// Takes the object out of whichever list holds it (sorted or overlay); safe when in none.
    void RemoveRenderObject(tbRenderObject* object);

    /// Slot 0 to kCamera_Count - 1 (asserts outside); a pass without a camera in slot 0 is skipped.
    void SetCamera(tbCamera* camera, int32 slot);
    tbCamera* GetCamera(int32 slot) const;
    /// A disabled pass draws nothing but still clears its target.
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool IsEnabled() const { return m_enabled; }
    /// The render target the pass draws into (a tbRenderTarget index).
    uint32 GetTargetIndex() const { return m_target; }
    /// Draws every object with bounds a second time at the offset fn gives (the screen wrap); null stops it.
    void SetRepeatCallback(RepeatFn fn) { m_repeat = fn; }
    /// The order the sorted list is drawn in (SortAscending, SortDescending or null for as added).
    SortFn GetSortFunction() const { return m_sort; }
    /// The view being drawn; 0, as the frame has one view.
    int32 GetViewIndex() const { return m_viewIndex; }
    /// The sorted list and the overlays (tbRenderObject).
    const tbList& GetObjects() const { return m_objects; }
    const tbList& GetOverlayObjects() const { return m_overlayObjects; }
    /// Whether the pass is one of the frame's listed passes.
    bool IsInPassList() const { return m_listNode.IsLinked(); }

    /// A stays ahead of b when b is at least as deep: smaller depths first, ties keep order.
    static bool SortAscending(const tbRenderObject* a, const tbRenderObject* b);
    /// A stays ahead of b when b is at most as deep: larger depths first, ties keep order.
    static bool SortDescending(const tbRenderObject* a, const tbRenderObject* b);

    /// Builds the pass table and the frame's pass list; the device's Init calls it.
    static void SetupPasses();
    /// Unlinks the pass list and the screen overlays (the device's shutdown).
    static void ShutdownPasses();
    /// Updates the game camera by dt (seconds) and draws the listed passes in order; stops early when
    /// the device turns rendering off.
    static void RenderAllPasses(f32 dt);
    /// Binds the pass's target and state, clears, sorts, then draws the objects and the overlays.
    static void RenderPass(tbRenderPass* pass);
    /// Binds the game camera into the world passes and the screen camera into the HUD.
    static void ResetCameras();
    /// The colour (a tbColor) the background pass clears the main target to each frame.
    static void SetScreenClearColor(uint32 colour);
    /// On: the finished picture is shown at 1:1, centred (the screen scaling's mode 2); off: fitted.
    static void SetPostProcessScaleMode(bool on);
    static uint32 GetScreenClearColor();
    /// The pass being drawn, or null outside the pass walk.
    static tbRenderPass* GetCurrent();
    /// The first listed pass, then each one's successor: the frame's drawing order.
    static tbRenderPass* GetFirstListed();
    tbRenderPass* GetNextListed() const;

    /// The camera the world passes follow; the level installs its own, null restores the
    /// built-in one.
    static void SetGameCamera(tbCamera* camera);
    static tbCamera* GetGameCamera();
    /// Sets the screen camera up again from the device's game resolution.
    static void SetupScreenCamera();

    /// Fills the device's set-up, render, target-resize and shutdown hooks with the passes'.
    static void InstallDeviceHooks();

private:
    friend struct tbRenderPassTable;

    /// Binds the pass's target and sets its viewport, cameras, depth, blend, cull and stencil.
    static void ApplyState(tbRenderPass* pass);
    /// The sorted list (with its repeats), then the overlays.
    static void DrawObjects(tbRenderPass* pass);

    tbListNode m_listNode;
    tbList m_objects;
    int32 m_viewIndex = 0;
    bool m_depthWrite = false;
    bool m_depthTest = true;
    bool m_blend = true;
    uint32 m_blendFactors[4];
    bool m_stencilTest = false;
    bool m_stencilIncrement = false;
    uint32 m_cullMode = 0;
    f32 m_viewport[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    uint32 m_target = 0;
    uint32 m_clearColour = 0xff000000u;
    f32 m_clearDepth = 1.0f;
    bool m_clearColourFlag = false;
    bool m_clearDepthFlag = false;
    SortFn m_sort = nullptr;
    tbCamera* m_cameras[kCamera_Count];
    bool m_enabled = true;
    RepeatFn m_repeat = nullptr;
    tbList m_overlayObjects;
};

extern tbRenderPass passBackBuffer;
extern tbRenderPass passBackground;
extern tbRenderPass passHud;
extern tbRenderPass passWorld;
extern tbRenderPass passWorldBlend;
extern tbRenderPass passWorldBlend2;
extern tbRenderPass passEffects;
extern tbRenderPass passMenu;
extern tbRenderPass passSaving;
extern tbRenderPass passScreenOverlay;

/// The passes that draw the level's world, opaque and blended.
inline bool IsWorldPass(const tbRenderPass* pass) { return pass == &passWorld || pass == &passWorldBlend; }
extern tbRenderPass passTop;
extern tbRenderPass passUnsorted;
extern tbRenderPass passTransition;
extern tbRenderPass passSystem;
extern tbRenderPass passScreen;
extern tbRenderPass passSpare1;
extern tbRenderPass passSpare2;
extern tbRenderPass passSpare3;
extern tbRenderPass passSpare4;

extern tbCamera screenCamera;
extern tbCamera screenCamera2;
