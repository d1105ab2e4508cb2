#include "objects/BreakBlock.h"

#include <cstring>

#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "effects/AnimEffect.h"
#include "framework/GameStateTable.h"
#include "framework/HubLayerTable.h"
#include "framework/SaveData.h"
#include "framework/ZovaDefines.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "render/tbRenderPass.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"

namespace {

constexpr int32 kBreakBlockEffect_MoneyPoofSmall = 3;
constexpr f32 kBreakBlockPoofDepth = -1.5f;
constexpr uint32 kBreakBlockCategory_Solid = kPhysCategory_Level;
constexpr uint32 kCategory_NoClimb = kPhysCategory_NoClimb;

}  // namespace

BreakBlock::BreakBlock(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : tbActor(env, spawnPoint), m_state(this) {
    AddComponent(&m_state, false);
    m_state.SetState(kState_Resting);
    SetCullModeFromSpawn();
    const tbVector3 tile(position.x, position.y + 0.8f, position.z);
    SetPosition(tile);
    m_home = tile;

    const char* physics = spawnPoint ? spawnPoint->GetProperty("PHYSICS") : nullptr;
    const bool hasPhysics = spawnPoint && spawnPoint->HasProperty("PHYSICS");
    const bool tall = spawnPoint && spawnPoint->HasProperty("COLLISION_Y");
    if (hasPhysics) CreateBody(physics, tall);

    const char* layerName = ChooseLayerName(spawnPoint ? spawnPoint->GetProperty("LAYER") : nullptr);
    if (!m_tile.SetLayer(env, layerName, "BreakBlock")) {
        SetFlag(kFlag_DestroyPending);
        return;
    }
    m_useLayerTexture = (spawnPoint && spawnPoint->HasProperty("paletteLayer")) ? 1 : 0;

    m_tile.Restore(spawnPoint, tile, true, true);
    if (!m_tile.Lift(spawnPoint, tile, true)) {
        SetFlag(kFlag_DestroyPending);
        return;
    }
    m_tile.BuildQuad(kQuadHalf);
    if (m_useLayerTexture) m_tile.RefreshPalette();
    m_tile.Show(&passWorld);
    SetPosition(m_home);
    SetTypeKey(kTypeKey);
    m_drawn = 1;
}

BreakBlock::~BreakBlock() { RemoveComponent(&m_state); }

const char* BreakBlock::ChooseLayerName(const char* name) {
    if (!name) name = LiftedTile::kDefaultLayer;
    const int32 state = tbGameFlow::GetState();
    if (LevelObjectUtil::GetHeroType() != kPlayerType_Zova ||
        (state != GAMESTATE_ZVK_AIRSHIP && state != GAMESTATE_CINEMA_ENDING_FLYBY_START)) {
        return name;
    }
    const int32 style = ZovaDefines::IsAbilityActive(ZovaDefines::kAbility_FancierHub) ? 2
                        : ZovaDefines::IsAbilityActive(ZovaDefines::kAbility_FancyHub) ? 1
                                                                                       : 0;
    const int32 group = HubLayerTable::FindPlainGroup(name);
    const char* styled = group >= 0 ? HubLayerTable::GetLayerName(group, style) : name;
    if (tbLayerManager* layers = GetEnv() ? GetEnv()->GetLayerManager(0) : nullptr) {
        const int32 index = layers->IsSetup() ? layers->GetLayerIndex(styled) : -1;
        if (index >= 0) m_layerBatchValue = layers->GetLayerBatchValue(index);
    }
    return styled;
}

void BreakBlock::CreateBody(const char* physics, bool tall) {
    tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(GetEnv());
    if (!world) {
        tbLog("BreakBlock: \"PHYSICS\" on a screen without physics; the block stands without a body\n");
        return;
    }
    const tbVector3 half(kBodyHalf, tall ? kTallBodyHalfY : kBodyHalf, kBodyHalf);
    if (tall) {
        m_drawOffset = tbVector3(0.0f, kTallBodyDrop, 0.0f);
        m_home.y -= kTallBodyDrop;
    }
    tbPhysicsComponentBox2D* body = tbPhysicsUtils::CreateBoxBody(
        world, this, tbBoxBodyDef(GetPosition(), half).Filter(kBreakBlockCategory_Solid, 0));
    if (!body) return;
    // Its mass is reset to one unit: nothing pushes it about.
    body->SetUnitMass();
    body->SetGravityScale(0.0f);
    body->SetCollisionFilter(kBreakBlockCategory_Solid, 0);
    if (physics && std::strcmp(physics, "noclimb") == 0) body->AddCategoryBits(kCategory_NoClimb);
    body->SetStatic();
    AttachPhysicsComponent(body, true);
    m_pBody = body;
    SetPosition(m_home);
    body->Update(0.0f);
}

void BreakBlock::Hit(f32 vx, f32 vy, f32 vz) {
    m_velocity = tbVector3(vx, vy, vz);
    m_acceleration = tbVector3(0.0f, kGravity, 0.0f);
    m_state.SetState(kState_Flying);
}

void BreakBlock::Shatter(bool silent) {
    tbEnv* env = GetEnv();
    if (!silent && env) {
        AnimEffect* poof = new AnimEffect(env, GetPosition(), kBreakBlockEffect_MoneyPoofSmall, 0);
        poof->SetDepth(kBreakBlockPoofDepth);
        env->AddActor(poof);
    }
    m_state.SetState(kState_Removed);
}

void BreakBlock::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Flying:
            if (m_pBody) m_pBody->SetCollisionFilter(0, 0);
            break;
        case kState_Removed: SetFlag(kFlag_DestroyPending); break;
        default: break;
    }
}

void BreakBlock::UpdateState() {
    tbLayerManager* layers = m_tile.GetLayers();
    const int32 layer = m_tile.GetLayerIndex();
    const tbVector3 layerPosition = layers ? layers->GetLayerPosition(layer) : tbVector3();
    m_tile.SetDrawPosition(GetPosition() + layerPosition + m_drawOffset);
    if (m_drawn && layers) {
        if (layers->IsLayerVisible(layer)) {
            m_tile.Show(&passWorld);
        } else {
            m_tile.Hide();
        }
        m_tile.GetMesh().m_tint = layers->GetLayerTint(layer);
    }
    // The layer's palette follows its swaps.
    if (m_useLayerTexture) m_tile.RefreshPalette();

    if (m_state.GetState() != kState_Flying) return;
    const f32 dt = GetDeltaTime();
    const tbVector3 half = m_acceleration * (dt * 0.5f);
    m_velocity += half;
    SetPosition(GetPosition() + m_velocity * dt);
    m_velocity += half;
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    const tbVector3 at = GetPosition();
    if (camera && !camera->IsPointOnScreen(at.x, at.y, at.z, kScreenMargin, false)) m_state.SetState(kState_Removed);
}
