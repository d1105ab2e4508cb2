#include "bosses/ZadorazirOdaderFloor.h"

#include "anim/tbAnimComponent.h"
#include "bosses/ZadorazirOdaderBoss.h"
#include "combat/AttackData.h"
#include "objects/LevelObjectUtil.h"
#include "pickups/PickupUtil.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"

namespace {

constexpr const char* kFloorBundle = "enemies/zadorazirOdaderBoat.anb";
constexpr uint32 kFloorShotFlag = 0x10;
constexpr int32 kFloorSound_Break = 364;

}  // namespace

ZadorazirOdaderFloor::ZadorazirOdaderFloor(tbEnv* env, const tbVector3& position)
    : tbActor(env, nullptr), m_state(this), m_combat(this) {
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_Never);
    SetPosition(position);
    m_anim = LevelObjectUtil::AddSprite(this, kFloorBundle, tbVector3(0.0f, 0.0f, position.z));
    if (m_anim) {
        m_anim->PlaySequence("floor", -1);
        GetTransform().SetScale(tbVector3(1.0005f, 1.0f, 1.0f));
    }
    if (tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(env)) {
        if (m_anim) {
            m_body = tbPhysicsUtils::CreateCharacterFromAnimShape(
                world, this, tbAnimShapeBodyDef(position, m_anim, "world_collision"));
        }
        if (m_body) {
            AttachPhysicsComponent(m_body, true);
            m_body->SetCollisionFilter(1, 0);
        }
    }
    AddComponent(&m_combat, false);
    m_combat.Init(env, m_anim, 1.0f, 4, 0);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    AddComponent(&m_state, false);
    m_state.SetState(kState_Whole);
}

ZadorazirOdaderFloor::~ZadorazirOdaderFloor() {
    RemoveComponent(&m_state);
    RemoveComponent(&m_combat);
}

bool ZadorazirOdaderFloor::IsSolid() const { return m_state.GetState() == kState_Whole && m_body; }

uint32 ZadorazirOdaderFloor::GetHitFlags(const AttackData& attack) { return attack.HasFlags(kFloorShotFlag) ? 1u : 0u; }

void ZadorazirOdaderFloor::PrepareHit(AttackData& attack) { attack.SetForce(0.0f); }

void ZadorazirOdaderFloor::OnDamaged(const AttackData& attack) {
    (void)attack;
    if (m_state.GetState() != kState_Broken) m_state.SetState(kState_Broken);
}

void ZadorazirOdaderFloor::OnEnterState() {
    if (m_state.GetState() != kState_Broken) return;
    PickupUtil::PlaySound(m_sound, kFloorSound_Break);
    if (m_anim) m_anim->PlaySequence("floorbroke", -1);
    if (m_body) m_body->SetCollisionFilter(0, 0);
    const ZadorazirOdaderBoss* boss = ZadorazirOdaderBoss::s_instance;
    const bool alt = boss && boss->IsAltCampaign();
    if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr)
        camera->AddShake(alt ? 10.0f : 7.0f, 0.4f);
}

void ZadorazirOdaderFloor::UpdateState() {
    tbLayerManager* layers = GetEnv() ? GetEnv()->GetLayerManager(0) : nullptr;
    const bool shown = !layers || layers->GetLayerCount() == 0 || layers->IsLayerVisible(0);
    const ZadorazirOdaderBoss* boss = ZadorazirOdaderBoss::s_instance;
    const bool broken = boss && boss->IsAltCampaign() && boss->IsDeckBroken();
    if (m_anim) m_anim->SetVisible(shown && !(broken && m_state.GetState() == kState_Broken));
    if (m_state.GetState() == kState_Whole && broken) m_state.SetState(kState_Broken);
}
