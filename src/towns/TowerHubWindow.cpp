#include "towns/TowerHubWindow.h"

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "effects/DebrisEffect.h"
#include "framework/GameStateTable.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "objects/LevelObjectUtil.h"
#include "render/tbRenderPass.h"
#include "scene/tbTransformFollowerComponent.h"
#include "sound/tbSoundComponent.h"
#include "towns/TowerHubScene.h"
#include "world/tbEnv.h"
#include "world/tbLayerManager.h"
#include "world/tbSpawnManager.h"

namespace {

constexpr const char* kWindowMirrorMarker = "magic_mirror";
/// The mirror stands on the window's side when it is at most this far right of it.
constexpr f32 kWindowMirrorReach = 20.0f;
constexpr f32 kWindowMirroredShift = 3.2f;
constexpr f32 kWindowShatterDepth = -2.0f;
constexpr f32 kWindowShatterZ = -20.0f;
constexpr f32 kWindowDebrisHeight = 6.4f;
constexpr f32 kWindowDebrisReach = 0.5f * 1.6f;
constexpr int32 kWindowGlassSound = 184;
constexpr int32 kWindowBreakSound = 364;

}  // namespace

TowerHubWindow::TowerHubWindow(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position,
                               const tbVector3& extents, int32 layerIndex)
    : AnimTile(env, spawnPoint, position, extents, layerIndex), m_state(this) {
    SetTypeKey(kTypeKey);
    m_useTint = true;
    AddComponent(&m_state, false);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    m_shatterAnim = new tbAnimComponent(&passWorld);
    m_shatterAnim->SetAnimResource(kShatterBundle);
    m_shatterAnim->SetFollowTarget(
        &GetTransform(), tbTransformFollowerComponent::kFollow_Position | tbTransformFollowerComponent::kFollow_Scale);
    m_shatterAnim->GetRenderObject().m_drawDepth = kWindowShatterDepth;
    m_shatterAnim->SetVisible(false);
    AddComponent(m_shatterAnim, true);

    gkEnv* screen = dynamic_cast<gkEnv*>(env);
    tbSpawnManager* spawns = screen ? screen->GetSpawnManager() : nullptr;
    if (spawns && spawns->FindMarker(kWindowMirrorMarker) &&
        spawns->GetMarkerPosition(kWindowMirrorMarker).x <= position.x + kWindowMirrorReach) {
        m_mirrorSide = 1;
        tbVector3 scale = GetTransform().GetScale();
        scale.x = -scale.x;
        GetTransform().SetScale(scale);
        m_layerOffset.x += kWindowMirroredShift;
    }
    const uint32 dialogue = SaveManager::GetSaveSlot().uDialogueFlags;
    m_state.SetState(kState_Unbroken);
    if (m_mirrorSide == 1 ? ((dialogue & TowerHubScene::kDialogue_RivalSeen) ||
                             tbGameFlow::GetState() == GAMESTATE_CHALLENGE_DARKRIRIRDDVK)
                          : (dialogue & kDialogue_FarBroken) != 0)
        m_state.SetState(kState_Broken);
    m_state.Update(0.0f);
    AnimTile::Update(0.0f);
}

TowerHubWindow::~TowerHubWindow() { RemoveComponent(&m_state); }

void TowerHubWindow::Shatter(int32 side) {
    if (side != m_mirrorSide) return;
    m_state.SetState(kState_Shattering);
    m_state.Update(0.0f);
}

void TowerHubWindow::OnEnterState() {
    m_shattering = false;
    switch (m_state.GetState()) {
        case kState_Unbroken:
            if (m_pAnim) m_pAnim->PlaySequence("unbroken", -1, 1.0f, false);
            m_shatterAnim->SetVisible(false);
            break;
        case kState_Broken:
            if (m_pAnim) m_pAnim->PlaySequence("broken", -1, 1.0f, false);
            m_shatterAnim->SetVisible(false);
            break;
        case kState_Shattering: {
            if (m_pAnim) m_pAnim->PlaySequence("broken", -1, 1.0f, false);
            tbVector3 offset = m_shatterAnim->GetOffset();
            offset.z = kWindowShatterZ;
            m_shatterAnim->SetOffset(offset);
            m_shattering = true;
            // The shatter keeps its own speed however slowly the screen runs.
            const f32 scale = GetEnv() ? GetEnv()->GetTimeScale() : 1.0f;
            m_shatterAnim->PlaySequence("shatter", 1, scale > 0.0f ? 1.0f / scale : 1.0f, true);
            const f32 d = m_mirrorSide == 1 ? -1.0f : 1.0f;
            const tbVector3 at = GetPosition();
            if (GetEnv())
                DebrisEffect::SpawnGlassShower(
                    GetEnv(), tbVector3(at.x + d * kWindowDebrisReach, at.y + kWindowDebrisHeight, 0.0f), d);
            LevelObjectUtil::PlaySound(m_sound, kWindowGlassSound);
            LevelObjectUtil::PlaySound(m_sound, kWindowBreakSound);
            break;
        }
        default: break;
    }
}

void TowerHubWindow::UpdateState() {
    if (m_state.GetState() != kState_Shattering || !m_shattering) return;
    const tbLayerManager* layers = GetTileLayers();
    m_shatterAnim->SetVisible(!layers || layers->IsLayerVisible(m_layerIndex));
    if (m_shatterAnim->HasFinished("shatter") || !m_shatterAnim->IsPlaying("shatter")) m_state.SetState(kState_Broken);
}
