#include "render/tbRenderPass.h"

#include <GLES2/gl2.h>

#include "core/tbAssert.h"
#include "render/tbBackdropBase.h"
#include "render/tbCamera.h"
#include "render/tbCaptureRenderPass.h"
#include "render/tbKeptPass.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderObject.h"
#include "render/tbRenderObjectPostScale.h"
#include "render/tbRenderTarget.h"

// Cameras first: the passes' constructors take the screen camera's address.
tbCamera screenCamera;
tbCamera screenCamera2;

tbRenderPass passBackBuffer;
tbRenderPass passBackground;
tbRenderPass passHud;
tbRenderPass passWorld;
tbRenderPass passWorldBlend;
tbRenderPass passWorldBlend2;
tbRenderPass passEffects;
tbRenderPass passMenu;
tbRenderPass passSaving;
tbRenderPass passScreenOverlay;
tbRenderPass passTop;
tbRenderPass passUnsorted;
tbRenderPass passTransition;
tbRenderPass passSystem;
tbRenderPass passScreen;
tbRenderPass passSpare1;
tbRenderPass passSpare2;
tbRenderPass passSpare3;
tbRenderPass passSpare4;

namespace {

tbList s_passList;
tbRenderPass* s_currentPass = nullptr;
tbCamera s_builtInGameCamera;
tbCamera* s_gameCamera = &s_builtInGameCamera;
/// The pass tbKeptPass is drawing.
tbRenderPass* s_keptPass = nullptr;

constexpr uint32 kBackBuffer = tbRenderTarget::kTarget_BackBuffer;
constexpr uint32 kMain = tbRenderTarget::kTarget_Main;

}  // namespace

/// One row per configured pass, in build order; `listPosition` 0 keeps a pass off the list.
struct tbRenderPassTable {
    enum SortKind { kSort_None, kSort_Ascending, kSort_Descending };
    struct Row {
        tbRenderPass* pass;
        int32 listPosition;
        uint32 target;
        bool depthWrite, depthTest, blend, stencilTest, stencilIncrement;
        SortKind sort;
        bool clears;
    };
    static const Row kRows[15];
};

const tbRenderPassTable::Row tbRenderPassTable::kRows[15] = {
    {&passBackBuffer, 0, kBackBuffer, true, false, true, false, false, kSort_None, false},
    {&passBackground, 1, kMain, true, false, true, false, false, kSort_None, true},
    {&passHud, 2, kMain, false, false, false, true, true, kSort_Ascending, false},
    {&passWorld, 3, kMain, true, true, false, false, false, kSort_Ascending, false},
    {&passWorldBlend, 4, kMain, false, true, true, false, false, kSort_Descending, false},
    {&passWorldBlend2, 5, kMain, false, true, true, false, false, kSort_Descending, false},
    {&passEffects, 6, kMain, false, false, true, false, false, kSort_Descending, false},
    {&passMenu, 7, kMain, false, false, true, false, false, kSort_Descending, false},
    {&passSaving, 8, kMain, false, false, true, false, false, kSort_Descending, false},
    {&passScreenOverlay, 9, kMain, false, false, true, false, false, kSort_Descending, false},
    {&passTop, 10, kMain, false, false, true, false, false, kSort_Descending, false},
    {&passUnsorted, 13, kMain, false, false, true, false, false, kSort_None, false},
    {&passTransition, 11, kMain, false, false, true, false, false, kSort_Descending, false},
    {&passSystem, 12, kMain, false, false, true, false, false, kSort_Descending, false},
    {&passScreen, 14, kBackBuffer, false, false, false, false, false, kSort_None, false},
};

tbRenderPass::tbRenderPass() : m_listNode(this) {
    m_blendFactors[0] = GL_SRC_ALPHA;
    m_blendFactors[1] = GL_ONE_MINUS_SRC_ALPHA;
    m_blendFactors[2] = GL_ONE;
    m_blendFactors[3] = GL_ZERO;
    m_cameras[0] = &screenCamera;
    for (int32 i = 1; i < kCamera_Count; ++i) m_cameras[i] = nullptr;
}

tbRenderPass::~tbRenderPass() {
    // Exit-time teardown: the objects belong to their owners, which may already be gone.
    m_objects.Clear();
    m_overlayObjects.Clear();
    if (m_listNode.IsLinked()) m_listNode.Unlink();
}

void tbRenderPass::AddRenderObject(tbRenderObject* object) {
    if (object->m_listNode.GetList() != NULL) {
        TB_ASSERT_TEXT("renderObject->m_listNode.m_list == NULL");
        return;
    }
    m_objects.PushBack(&object->m_listNode);
}

void tbRenderPass::AddOverlayObject(tbRenderObject* object) {
    if (object->m_listNode.GetList() != NULL) {
        TB_ASSERT_TEXT("renderObject->m_listNode.m_list == NULL");
        return;
    }
    m_overlayObjects.PushBack(&object->m_listNode);
}

void tbRenderPass::RemoveRenderObject(tbRenderObject* object) {
    if (object->m_listNode.IsLinked()) object->m_listNode.Unlink();
}

void tbRenderPass::SetCamera(tbCamera* camera, int32 slot) {
    if (slot < 0 || slot >= kCamera_Count) {
        TB_ASSERT_TEXT("nCameraIdx < kCamera_Count");
        return;
    }
    m_cameras[slot] = camera;
}

tbCamera* tbRenderPass::GetCamera(int32 slot) const {
    if (slot < 0 || slot >= kCamera_Count) {
        TB_ASSERT_TEXT("nCameraIdx < kCamera_Count");
        return nullptr;
    }
    return m_cameras[slot];
}

bool tbRenderPass::SortAscending(const tbRenderObject* a, const tbRenderObject* b) {
    return b->GetSortDepth() >= a->GetSortDepth();
}

bool tbRenderPass::SortDescending(const tbRenderObject* a, const tbRenderObject* b) {
    return b->GetSortDepth() <= a->GetSortDepth();
}

tbRenderPass* tbRenderPass::GetCurrent() { return s_currentPass; }

tbRenderPass* tbRenderPass::GetFirstListed() {
    tbListNode* head = s_passList.GetHead();
    return head ? head->Get<tbRenderPass>() : nullptr;
}

tbRenderPass* tbRenderPass::GetNextListed() const {
    if (m_listNode.GetList() != &s_passList) return nullptr;
    tbListNode* next = m_listNode.GetNext();
    return next ? next->Get<tbRenderPass>() : nullptr;
}

void tbRenderPass::SetGameCamera(tbCamera* camera) { s_gameCamera = camera ? camera : &s_builtInGameCamera; }

tbCamera* tbRenderPass::GetGameCamera() { return s_gameCamera; }

void tbRenderPass::SetupScreenCamera() {
    int32 width = tbRenderDevice::kBaseWidth, height = tbRenderDevice::kBaseHeight;
    if (tbRenderDevice::Exists()) tbRenderDevice::GetInstance()->GetGameResolution(&width, &height);
    screenCamera.SetupScreenCamera(width * 0.1f, height * 0.1f);
    // Until a level installs its camera the world is seen like the screen.
    s_builtInGameCamera.SetupScreenCamera(width * 0.1f, height * 0.1f);
}

void tbRenderPass::ResetCameras() {
    tbRenderPass* const worldPasses[] = {&passWorld, &passWorldBlend, &passWorldBlend2, &passBackground,
                                         &passScreenOverlay};
    for (int32 slot = 0; slot < kCamera_Count; ++slot) {
        for (tbRenderPass* pass : worldPasses) pass->SetCamera(s_gameCamera, slot);
        passHud.SetCamera(&screenCamera, slot);
    }
}

void tbRenderPass::SetScreenClearColor(uint32 colour) {
    passBackground.m_clearColour = colour;
    passBackground.m_clearColourFlag = true;
}

void tbRenderPass::SetPostProcessScaleMode(bool on) { postScaleObject.SetPixelPerfect(on); }

uint32 tbRenderPass::GetScreenClearColor() { return passBackground.m_clearColour; }

void tbRenderPass::SetupPasses() {
    // A second device in the same run (tests, a re-created device) starts from a clean list.
    ShutdownPasses();

    tbRenderPass* listed[15] = {};
    for (const tbRenderPassTable::Row& row : tbRenderPassTable::kRows) {
        tbRenderPass* pass = row.pass;
        pass->m_target = row.target;
        pass->m_depthWrite = row.depthWrite;
        pass->m_depthTest = row.depthTest;
        pass->m_blend = row.blend;
        pass->m_stencilTest = row.stencilTest;
        pass->m_stencilIncrement = row.stencilIncrement;
        pass->m_sort = row.sort == tbRenderPassTable::kSort_Ascending    ? SortAscending
                       : row.sort == tbRenderPassTable::kSort_Descending ? SortDescending
                                                                         : nullptr;
        pass->m_clearColourFlag = row.clears;
        pass->m_clearDepthFlag = row.clears;
        if (row.listPosition > 0) listed[row.listPosition] = pass;
    }
    for (int32 position = 1; position < 15; ++position) {
        tbRenderPass* pass = listed[position];
        if (pass->m_listNode.GetList() != NULL) {
            TB_ASSERT_TEXT("pass->m_listNode.m_list == NULL");
            continue;
        }
        s_passList.PushBack(&pass->m_listNode);
    }

    // A new context's back buffers hold nothing yet: the scaling clears its bars afresh.
    tbRenderObjectPostScale::ResetFrameState();
    passScreen.AddOverlayObject(&postScaleObject);
    captureObject = new tbCaptureRenderPass();
    passScreen.AddOverlayObject(captureObject);

    SetupScreenCamera();
    s_gameCamera->Prepare();
    s_gameCamera->Update(0.1f);
    ResetCameras();
    SetScreenClearColor(0xff000000u);
    tbRenderTarget::ResizeMainTarget();
}

void tbRenderPass::ShutdownPasses() {
    while (tbListNode* node = s_passList.GetHead()) s_passList.Remove(node);
    if (postScaleObject.IsLinked()) passScreen.RemoveRenderObject(&postScaleObject);
    delete captureObject;
    captureObject = nullptr;
    s_currentPass = nullptr;
}

void tbRenderPass::RenderAllPasses(f32 dt) {
    s_gameCamera->Update(dt);
    tbRenderDevice* device = tbRenderDevice::GetInstance();
    if (device->IsModeChanged()) SetupScreenCamera();
    tbListIterator it(s_passList);
    while (tbRenderPass* pass = it.NextItem<tbRenderPass>()) {
        pass->m_viewIndex = 0;
        RenderPass(pass);
        tbBackdropBase::AfterPass(pass);
        if (!device->IsRenderingOn()) break;
    }
    tbKeptPass::EndFrame();
    s_currentPass = nullptr;
}

namespace {

void SortObjects(tbList& list, tbRenderPass::SortFn sort) {
    tbListNode* node = list.GetHead() ? list.GetHead()->GetNext() : nullptr;
    while (node) {
        tbListNode* next = node->GetNext();
        const tbRenderObject* object = node->Get<tbRenderObject>();
        tbListNode* ahead = node->GetPrev();
        while (ahead && !sort(ahead->Get<tbRenderObject>(), object)) ahead = ahead->GetPrev();
        if (ahead != node->GetPrev()) {
            list.Remove(node);
            if (ahead) {
                list.InsertBefore(node, ahead->GetNext());
            } else {
                list.PushFront(node);
            }
        }
        node = next;
    }
}

}  // namespace

void tbRenderPass::ApplyState(tbRenderPass* pass) {
    tbRenderDevice* device = tbRenderDevice::GetInstance();
    device->SetCurrentTarget(pass->m_target);
    if (pass->m_target == tbRenderTarget::kTarget_BackBuffer) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glStencilMask(0xff);
    } else if (pass->m_target != tbRenderTarget::kTarget_None) {
        tbRenderTarget::Bind(pass->m_target);
    }
    device->SetViewport(pass->m_viewport[0], pass->m_viewport[1], pass->m_viewport[2], pass->m_viewport[3]);

    for (tbCamera* camera : pass->m_cameras) {
        if (camera) camera->Prepare();
    }

    if (pass->m_depthTest) {
        glEnable(GL_DEPTH_TEST);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthFunc(GL_LEQUAL);
    glDepthMask(pass->m_depthWrite ? GL_TRUE : GL_FALSE);
    if (pass->m_blend) {
        glEnable(GL_BLEND);
    } else {
        glDisable(GL_BLEND);
    }
    glBlendFuncSeparate(pass->m_blendFactors[0], pass->m_blendFactors[1], pass->m_blendFactors[2],
                        pass->m_blendFactors[3]);

    if (pass->m_cullMode == 0) {
        if (device->m_cullEnabled) {
            glDisable(GL_CULL_FACE);
            device->m_cullEnabled = false;
        }
    } else {
        if (!device->m_cullEnabled) {
            glEnable(GL_CULL_FACE);
            device->m_cullEnabled = true;
        }
        glCullFace(pass->m_cullMode);
    }

    if (pass->m_stencilTest) {
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_EQUAL, 0, 0xff);
    } else {
        glStencilFunc(GL_ALWAYS, 0, 0);
        glDisable(GL_STENCIL_TEST);
    }
    glStencilOp(GL_KEEP, GL_KEEP, pass->m_stencilIncrement ? GL_INCR : GL_KEEP);
}

void tbRenderPass::DrawObjects(tbRenderPass* pass) {
    tbListIterator it(pass->m_objects);
    while (tbRenderObject* object = it.NextItem<tbRenderObject>()) {
        object->Draw();
        if (pass->m_repeat && !(object->m_flags & tbRenderObject::kFlag_NoRepeat) && object->HasBounds()) {
            const tbVector3 offset = pass->m_repeat(object);
            if (offset.z != 0.0f) {
                const f32 x = object->m_transform.m[3], y = object->m_transform.m[7];
                object->m_transform.m[3] = x + offset.x;
                object->m_transform.m[7] = y + offset.y;
                object->Draw();
                object->m_transform.m[3] = x;
                object->m_transform.m[7] = y;
            }
        }
    }
    tbListIterator overlays(pass->m_overlayObjects);
    while (tbRenderObject* object = overlays.NextItem<tbRenderObject>()) object->Draw();
}

void tbRenderPass::RenderPass(tbRenderPass* pass) {
    // The HUD draws first after the frame's start, and mostly stands still: on a software
    // rasteriser it may stay as the last frame left it.
    const bool kept = pass == &passHud && tbKeptPass::IsActive();
    // A hidden pass draws nothing but still clears its target: the menus that hide the world's
    // passes would otherwise leave every earlier frame under what they move.
    const bool clears = pass->m_clearColourFlag || pass->m_clearDepthFlag;
    if ((!pass->m_enabled && !clears) || !pass->m_cameras[0]) {
        if (kept) tbKeptPass::Skip();
        return;
    }
    tbRenderDevice* device = tbRenderDevice::GetInstance();
    ApplyState(pass);

    if (clears) {
        // The frame's first clear may start from the world's farthest layers painted on the
        // CPU instead of the clear colour.
        const bool fromBase = pass == &passBackground && pass->m_clearColourFlag && pass->m_clearDepthFlag &&
                              pass->m_target == tbRenderTarget::kTarget_Main &&
                              tbBackdropBase::ClearMainTarget(&passWorld, pass->m_clearColour, pass->m_clearDepth, 0);
        if (!fromBase) {
            device->Clear(pass->m_clearColourFlag, pass->m_clearColour, pass->m_clearDepthFlag, pass->m_clearDepth, 0);
        }
    }
    if (!pass->m_enabled) {
        if (kept) tbKeptPass::Skip();
        return;
    }

    if (pass->m_sort) SortObjects(pass->m_objects, pass->m_sort);

    s_currentPass = pass;
    if (kept) {
        s_keptPass = pass;
        tbKeptPass::Render([] { ApplyState(s_keptPass); }, [] { DrawObjects(s_keptPass); });
        return;
    }
    DrawObjects(pass);
}

namespace {

void OnMainTargetResized() { tbRenderPass::SetupScreenCamera(); }

}  // namespace

void tbRenderPass::InstallDeviceHooks() {
    tbRenderDevice::Hooks hooks = tbRenderDevice::GetHooks();
    hooks.setupPasses = SetupPasses;
    hooks.renderAllPasses = RenderAllPasses;
    hooks.mainTargetResized = OnMainTargetResized;
    hooks.shutdown = ShutdownPasses;
    tbRenderDevice::SetHooks(hooks);
}
