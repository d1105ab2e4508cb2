#include "objects/WaterBlock.h"

#include <cstdlib>

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "effects/AnimEffect.h"
#include "framework/SwitchManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvBattle.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "player/DepenetrationListener.h"
#include "render/tbRenderPass.h"
#include "scene/tbSpawnPoint.h"
#include "scene/tbTransformFollowerComponent.h"
#include "world/tbEnv.h"

namespace {

constexpr f32 kWaterBlockHalfTile = 0.8f;
constexpr f32 kWaterBlockDensity = 1.0f;
constexpr f32 kWaterBlockDepth = 0.8f;

f32 WaterBlockSize(const tbSpawnPoint* point, const char* key, bool* bodiless) {
    const char* text = point ? point->GetProperty(key) : nullptr;
    if (!text) return 1.0f;
    const f32 size = static_cast<f32>(atof(text));
    if (size > 0.0f) return size;
    *bodiless = true;
    return 1.0f;
}

}  // namespace

WaterBlock::WaterBlock(tbEnv* env, tbSpawnPoint* point, const tbVector3& position) : tbActor(env, point) {
    SetTypeKey(kTypeKey);
    m_depenetration = new DepenetrationListener();
    SetPosition(position);
    gkEnv* screen = LevelObjectUtil::GetGameplayScreen(env);
    if (screen && screen->IsModeBattle()) {
        gkEnvBattle* battle = LevelObjectUtil::GetBattleManager(env);
        if (battle && battle->IsNoHazards()) return;
    }
    SwitchManager* manager = screen ? screen->GetSwitchManager() : nullptr;
    TB_ASSERT(manager, "m_pManager");

    m_pAnim = new tbAnimComponent(&passWorld);
    m_pAnim->SetAnimResource(kBundle);
    m_pAnim->PlaySequence("idle", -1, 1.0f, false);
    m_pAnim->SetFollowTarget(
        &GetTransform(), tbTransformFollowerComponent::kFollow_Position | tbTransformFollowerComponent::kFollow_Scale);
    m_pAnim->SetVisible(true);

    bool bodiless = false;
    m_sizeX = WaterBlockSize(point, "SIZE_X", &bodiless);
    m_sizeY = WaterBlockSize(point, "SIZE_Y", &bodiless);
    const tbVector3 half(m_sizeX * kWaterBlockHalfTile, m_sizeY * kWaterBlockHalfTile, kWaterBlockDepth);
    const tbVector3 centreShift((m_sizeX - 1.0f) * 0.5f * kTile, (m_sizeY - 1.0f) * 0.5f * kTile, 0.0f);
    const tbVector3 centre = position + tbVector3(0.0f, kWaterBlockHalfTile, 0.0f) + centreShift;
    if (!bodiless) {
        if (tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(env)) {
            m_body = tbPhysicsUtils::CreateBoxBody(
                world, this, tbBoxBodyDef(centre, half).Gravity(kWaterBlockDensity).Filter(kCategory, 0).Static());
        }
        if (m_body) AttachPhysicsComponent(m_body, true);
    }
    // The sprite stays on the spawn tile, 0.8 below the first tile's centre.
    m_pAnim->SetOffset(tbVector3(-centreShift.x, -kWaterBlockHalfTile - centreShift.y, kAnimDepth));
    AddComponent(m_pAnim, true);
    SetPosition(centre);

    if (point) {
        m_inverted = point->HasProperty("ON");
        m_vertical = point->HasProperty("VERT");
        const char* id = point->GetProperty("ID");
        m_switchId = id ? atoi(id) : 0;
    }
    m_depenetration->m_vertical = m_vertical ? 1 : 0;
    if (!manager || !manager->IsValidChannel(m_switchId)) {
        tbLog("WaterBlock: \"ID\" %d is outside 0..%d; the block stays as it is\n", m_switchId,
              SwitchManager::kChannelCount - 1);
    } else {
        m_pManager = manager;
    }
    m_solid = WantsSolid();
    ApplySolid();
    if (m_body) {
        m_depenetration->SetPhysics(m_body);
        AddComponent(m_depenetration, false);
    }
}

WaterBlock::~WaterBlock() {
    if (m_body) RemoveComponent(m_depenetration);
    delete m_depenetration;
}

bool WaterBlock::IsShown() const { return m_pAnim && m_pAnim->IsVisible(); }

bool WaterBlock::WantsSolid() const {
    const bool on = m_pManager && m_pManager->IsOn(m_switchId);
    return on != m_inverted;
}

void WaterBlock::ApplySolid() {
    m_pAnim->SetVisible(m_solid);
    // A bodiless block still shows and switches its sprite.
    if (m_body) m_body->SetCollisionFilter(m_solid ? kCategory : 0, 0);
}

void WaterBlock::Update(float dt) {
    if (m_body && m_depenetration->IsEnabled()) m_depenetration->SetEnabled(false);
    tbActor::Update(dt);
    if (!m_pManager || !m_pManager->HasChanged(m_switchId)) return;
    const bool solid = WantsSolid();
    if (solid == m_solid) return;
    m_solid = solid;
    ApplySolid();
    if (!solid) return;
    if (tbEnv* env = GetEnv()) {
        const tbVector3 offset = m_pAnim->GetOffset();
        env->AddActor(new AnimEffect(env, GetPosition() + tbVector3(offset.x - kWaterBlockHalfTile, offset.y, 0.0f),
                                     kSplashBundle, "splash", 0, false));
    }
    if (m_body) m_depenetration->SetEnabled(true);
}
