#include "framework/MenuLevel.h"

#include "core/tbAssert.h"
#include "render/tbRenderPass.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"
#include "world/tbLevel.h"
#include "world/tbSpawnManager.h"

MenuLevel::~MenuLevel() { Unload(); }

tbGameCamera* MenuLevel::MakeCamera(const tbVector3& position, f32 view) {
    tbGameCamera* camera = new tbGameCamera();
    camera->Reset();
    camera->SetUseBoundsOverride(false);
    camera->SetZoomLimits(1.0f, 1.0f);
    camera->SetVerticalDeadZone(view);
    camera->SetPosition(position);
    camera->SetFollowTargets(false);
    for (tbRenderPass* pass : {&passWorld, &passWorldBlend, &passWorldBlend2, &passBackground, &passScreenOverlay})
        pass->SetCamera(camera, 0);
    return camera;
}

void MenuLevel::Load(tbEnv* env, const char* levelPath, const char* layerPath, const tbVector3& cameraPosition,
                     f32 view) {
    Unload();
    m_env = env;
    m_base = cameraPosition;
    m_camera = MakeCamera(cameraPosition, view);
    env->SetGameCamera(m_camera);

    m_levelLoaded = env->GetLevel()->Load(levelPath, nullptr);
    if (!m_levelLoaded) tbLog("MenuLevel: the level \"%s\" did not load; the screen has no level\n", levelPath);
    m_spawnManager = new tbSpawnManager(env);
    m_spawnManager->Setup(*env->GetLevel());
    env->AddComponent(m_spawnManager, true);
    m_spawnManager->SetEnabled(true);

    m_layers = new tbLayerManager();
    if (!m_layers->Load(layerPath)) tbLog("MenuLevel: the layers \"%s\" did not load\n", layerPath);
    m_layers->SetCamera(m_camera);
    env->SetLayerManager(m_layers);
}

void MenuLevel::Unload() {
    if (!m_env) return;
    m_env->SetLayerManager(nullptr);
    delete m_layers;
    m_layers = nullptr;
    // The HUD pass gets its screen camera back with the world passes' reset.
    if (m_menuPassCamera) passMenu.SetCamera(m_menuPassCamera, 0);
    m_menuPassCamera = nullptr;
    tbRenderPass::ResetCameras();
    m_env->SetGameCamera(nullptr);
    delete m_camera;
    m_camera = nullptr;
    // The spawn manager is the screen's component and goes with it.
    m_spawnManager = nullptr;
    m_env = nullptr;
    m_gliding = false;
}

void MenuLevel::ShowPiecesThroughCamera() {
    if (!m_camera) return;
    if (!m_menuPassCamera) m_menuPassCamera = passMenu.GetCamera(0);
    passMenu.SetCamera(m_camera, 0);
    passHud.SetCamera(m_camera, 0);
}

tbVector3 MenuLevel::GetCameraPosition() const {
    tbVector3 at = m_base;
    if (m_camera) m_camera->GetPosition(&at);
    return at;
}

tbLayerManager* MenuLevel::GetLayers() const { return m_layers && m_layers->IsSetup() ? m_layers : nullptr; }

void MenuLevel::GlideTo(const tbVector3& target, uint32 curve, f32 seconds) {
    if (!m_camera) return;
    m_glideFrom = GetCameraPosition();
    m_glideTo = target;
    m_glide.Start(curve, seconds);
    m_gliding = true;
}

void MenuLevel::Shake(f32 magnitude, f32 seconds) {
    if (m_camera) m_camera->AddShake(magnitude, seconds);
}

void MenuLevel::Update(f32 dt) {
    if (!m_camera) return;
    if (m_gliding) {
        m_glide.Update(dt);
        // The camera holds its place with the last frame's shake added and takes the shake off
        // as it updates; a place set without it would keep that shake for good.
        m_camera->SetPosition(m_glideFrom + (m_glideTo - m_glideFrom) * m_glide.m_value + m_camera->GetShakeOffset());
        if (m_glide.IsDone()) m_gliding = false;
    }
    m_camera->Update(dt);
    if (m_layers && m_layers->IsSetup()) m_layers->Update(dt);
}

void MenuLevel::SetLayersPalette(const tbTexture* palette) {
    tbLayerManager* layers = GetLayers();
    for (uint32 i = 0; layers && i < layers->GetLayerCount(); ++i) {
        layers->SetLayerPalette(int32(i), palette ? palette : layers->GetLayerDefaultPalette(int32(i)));
    }
}

void MenuLevel::SetLayerVisible(int32 index, bool visible) {
    tbLayerManager* layers = GetLayers();
    if (layers && index >= 0 && uint32(index) < layers->GetLayerCount()) layers->SetLayerVisible(index, visible);
}

void MenuLevel::SetLayersVisible(bool visible) {
    tbLayerManager* layers = GetLayers();
    for (uint32 i = 0; layers && i < layers->GetLayerCount(); ++i) layers->SetLayerVisible(int32(i), visible);
}
