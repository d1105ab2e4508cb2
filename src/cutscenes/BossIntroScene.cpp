#include "cutscenes/BossIntroScene.h"

#include "anim/tbAnimComponent.h"
#include "core/tbHash.h"
#include "core/tbAssert.h"
#include "cutscenes/StorybookSceneController.h"
#include "effects/AnimEffect.h"
#include "framework/PlayerUtil.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "heroes/FairyFollower.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "player/Player.h"
#include "scene/tbActor.h"
#include "sound/tbSoundHandle.h"
#include "sound/tbSoundManager.h"
#include "sound/tbSoundScene.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"
#include "world/tbLevel.h"

namespace {

constexpr int32 kJumpOffCall = 670;
constexpr int32 kGrumbles[] = {548, 770};

}  // namespace

BossIntroScene::BossIntroScene(gkEnv* env, StorybookSceneController* owner)
    : StoryBookSceneEvent(env, owner), m_airship(env, owner) {
    m_doorShake.m_shakeX = 1;
    m_doorShake.m_shakeY = 1;
    m_doorShake.SetDuration(-1.0f);
}

BossIntroScene::~BossIntroScene() = default;

void BossIntroScene::Update(float dt) {
    m_airship.Update(dt);
    StoryBookSceneEvent::Update(dt);
}

bool BossIntroScene::IsAirshipHovering() const {
    const tbStateComponent& sm = m_airship.GetStateMachine();
    return sm.GetState() == AirshipFlyby::kState_Hover && !sm.IsStatePending();
}

tbGameCamera* BossIntroScene::Camera() const { return m_env ? m_env->GetGameCamera() : nullptr; }

f32 BossIntroScene::CameraX() const {
    const tbGameCamera* camera = Camera();
    return camera ? camera->GetPosition().x : 0.0f;
}

bool BossIntroScene::IsCameraShaking() const {
    const tbGameCamera* camera = Camera();
    return camera && camera->GetShakeCount() > 0;
}

void BossIntroScene::ShakeCamera(f32 magnitude, f32 seconds) const {
    if (tbGameCamera* camera = Camera()) camera->AddShake(magnitude, seconds);
}

bool BossIntroScene::WalkTo(f32 dx) const { return PlayerUtil::WalkActivePlayersTo(CameraX() + dx); }

bool BossIntroScene::CountHit() {
    if (m_hitLatched || !IsCameraShaking()) return false;
    ++m_hits;
    m_hitLatched = true;
    return true;
}

void BossIntroScene::ReleaseHitLatch() {
    if (!IsCameraShaking()) m_hitLatched = false;
}

bool BossIntroScene::ArePlayersReadyToBash() {
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        const gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
        if (!player) continue;
        const int32 state = player->GetPlayerState();
        if (!player->IsOnGround() || (state != kPlayerStand && state != kPlayerWalk)) return false;
    }
    return true;
}

void BossIntroScene::HoldAndPressAttack() {
    PlayerUtil::SetAllActiveScriptedButton(kButtonAttackHold, true);
    PlayerUtil::SetAllActiveScriptedButton(kButtonAttackPress, true);
}

void BossIntroScene::BashNow() {
    PlayerUtil::ReleaseAllButtonsAllActive();
    HoldAndPressAttack();
    PlayerUtil::UpdateAllActive(0.0f);
    PlayerUtil::ReleaseAllButtonsAllActive();
    PlayerUtil::ReleaseAllButtonsAllActive();
}

void BossIntroScene::JumpOffShip() {
    PlayerUtil::RequestStateAllActive(kPlayerJump);
    PlaySceneSound(kJumpOffCall, kVoicesScene);
}

void BossIntroScene::HoldPose(const char* anim) {
    PlayerUtil::RequestStateAllActive(kPlayerHeldPose);
    PlayerUtil::PlayAnimAllActive(anim, -1, 1.0f, 0);
}

void BossIntroScene::StartGrumbles() {
    for (int32 event : kGrumbles) PlaySceneSound(event, kVoicesScene);
}

void BossIntroScene::StopGrumbles() {
    for (int32 event : kGrumbles) StopSceneSound(event, kVoicesScene);
}

gkEnvPlayer* BossIntroScene::FirstPlayer() {
    return PlayerUtil::GetPlayerActiveCount() > 0 ? PlayerUtil::GetPlayerActive(0) : nullptr;
}

FairyFollower* BossIntroScene::FairyOf(gkEnvPlayer* player) {
    auto* hero = player ? dynamic_cast<Player*>(player->GetActor()) : nullptr;
    return hero ? dynamic_cast<FairyFollower*>(hero->GetFairy()) : nullptr;
}

void BossIntroScene::ExclaimOverPlayers() const {
    if (!m_env) return;
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
        tbActor* actor = player ? player->GetActor() : nullptr;
        if (!actor) continue;
        auto* alert = new AnimEffect(m_env, actor->GetPosition(), kExclamationType, actor->IsFacingLeft());
        alert->SetAnimOffset(0.0f, kExclamationHeight);
        const tbAnimComponent* own = player->GetAnim();
        if (own && alert->GetAnim()) alert->GetAnim()->SetRenderPass(own->GetRenderPass());
        m_env->AddActor(alert);
    }
}

bool BossIntroScene::FirstMiss(const char* name) {
    const uint32 hash = tbHash::HashString(name);
    for (int32 i = 0; i < m_toldCount; ++i) {
        if (m_told[i] == hash) return false;
    }
    if (m_toldCount < kToldMax) m_told[m_toldCount++] = hash;
    return true;
}

tbLayerManager* BossIntroScene::Layers() const {
    tbLayerManager* layers = m_env ? m_env->GetLayerManager(0) : nullptr;
    return layers && layers->IsSetup() ? layers : nullptr;
}

int32 BossIntroScene::FindLayer(const char* name) {
    const tbLayerManager* layers = Layers();
    const int32 index = layers ? layers->GetLayerIndex(name) : -1;
    if (index < 0 && FirstMiss(name)) tbLog("BossIntroScene: the level has no layer \"%s\"; it is left out\n", name);
    return index;
}

void BossIntroScene::SetLayerVisible(int32 layer, bool visible) const {
    if (tbLayerManager* layers = Layers(); layers && layer >= 0) layers->SetLayerVisible(layer, visible);
}

void BossIntroScene::SetLayerOffset(int32 layer, const tbVector3& offset) const {
    if (tbLayerManager* layers = Layers(); layers && layer >= 0)
        layers->SetLayerOffset(layer, offset.x, offset.y, offset.z);
}

void BossIntroScene::SetLayerDepth(int32 layer, f32 depth) const {
    if (tbLayerManager* layers = Layers(); layers && layer >= 0) layers->SetLayerDepth(layer, depth);
}

void BossIntroScene::SetCollisionLayerCategory(const char* name, uint32 category) {
    tbLevel* level = m_env ? m_env->GetLevel() : nullptr;
    const int32 index = level ? level->FindLayerIndex(name) : -1;
    if (index < 0) {
        // The per-shape accessors assert on a missing layer: it never reaches them.
        if (FirstMiss(name)) tbLog("BossIntroScene: the level has no collision layer \"%s\"; it is left alone\n", name);
        return;
    }
    tbPhysicsComponentBox2D** bodies = level->GetLayerBodies(index);
    const uint32 count = level->GetLayerBodyCount(index);
    for (uint32 i = 0; bodies && i < count; ++i) {
        if (bodies[i]) bodies[i]->SetCollisionFilter(category, 0);
    }
}

void BossIntroScene::SetCollisionLayer(const char* name, bool on) {
    tbLevel* level = m_env ? m_env->GetLevel() : nullptr;
    const int32 index = level ? level->FindLayerIndex(name) : -1;
    SetCollisionLayerCategory(name, (on && index >= 0) ? level->GetLayerCategory(index) : 0);
}

tbVector3 BossIntroScene::StepDoorShake(f32 magnitude) {
    m_doorShake.SetMagnitude(magnitude);
    m_doorShake.Update(m_dt);
    const tbVector3& o = m_doorShake.GetOffset();
    // A random shake has no z offset: the layers jitter sideways only.
    return tbVector3(kDoorShakeScale * o.x, 0.0f, kDoorShakeScale * o.z);
}

void BossIntroScene::PlaySceneSound(int32 event, int32 scene) {
    tbSoundManager& sound = tbSoundManager::GetInstance();
    if (!sound.IsInitialised() || sound.GetSceneCount() <= scene) return;
    tbSoundScene* target = sound.GetScene(scene);
    if (!target) return;
    tbSoundHandle handle;
    target->Play(handle, event);
    handle.Release();
}

void BossIntroScene::StopSceneSound(int32 event, int32 scene) {
    tbSoundManager& sound = tbSoundManager::GetInstance();
    if (!sound.IsInitialised() || sound.GetSceneCount() <= scene) return;
    if (tbSoundScene* target = sound.GetScene(scene)) target->Stop(event, true);
}

void BossIntroScene::Finish() {
    if (m_finished) return;
    m_finished = true;
    if (gkWorld::Exists()) gkWorld::GetInstance()->ReleaseTransitionHold();
    if (m_controller) m_controller->EndScene(false);
}
