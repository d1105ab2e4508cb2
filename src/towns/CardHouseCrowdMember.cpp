#include "towns/CardHouseCrowdMember.h"

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackShape.h"
#include "combat/CombatCore.h"
#include "effects/DebrisEffect.h"
#include "framework/PaletteManager.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "player/ProximityDisplacerListener.h"
#include "render/tbRenderPass.h"
#include "scene/tbTransformFollowerComponent.h"
#include "world/tbEnv.h"

namespace {

constexpr CardHouseCrowdMember::CrowdType kCrowdTypes[CardHouseCrowdMember::kTypeCount] = {
    {"NPCs/roosterGentZova.anb", -1}, {"NPCs/zovaZVK.anb", -1},
    {"NPCs/doroDoduzuMom.anb", -1},   {"NPCs/bardRuzezeZova.anb", -1},
    {"NPCs/airshipHelmsman.anb", -1}, {"NPCs/vevavuzuGuyZova.anb", -1},
    {"NPCs/hawfelActor.anb", -1},     {"NPCs/pelmek.anb", -1},
    {"NPCs/ghostDuelist.anb", -1},    {"NPCs/horsePersonZova.anb", -1},
    {"NPCs/shoresmanZova.anb", -1},   {"NPCs/robot.anb", 581},
    {"NPCs/hedgePupilZova.anb", -1},  {"NPCs/vevavuzuGuyAltZova.anb", -1},
    {"NPCs/cardMaster.anb", -1},      {"NPCs/chokerLady.anb", -1},
    {"NPCs/granny.anb", -1},          {"NPCs/strongMan.anb", -1},
    {"NPCs/youngMan.anb", -1},
};
/// The mother runs in her walk.
constexpr int32 kCrowdMemberWalker = 2;
constexpr f32 kCrowdMemberBaseSpeed = 22.0f, kCrowdMemberSpeedRange = 4.0f;
constexpr f32 kCrowdMemberCullAfter = 2.0f;
const tbVector3 kCrowdMemberDisplacerHalf(1.4f, 2.0f, 1.0f);
constexpr f32 kCrowdMemberDisplacerRise = 2.0f;
constexpr f32 kCrowdMemberAttackHalf = 0.4f;
constexpr uint32 kCrowdMemberHitFlags = 1024;
constexpr f32 kCrowdMemberCardHeight = 2.8f;
constexpr f32 kCrowdMemberCardMin = 0.025f, kCrowdMemberCardMax = 0.05f;
constexpr f32 kCrowdMemberFallbackRate = 1.3f;

}  // namespace

const CardHouseCrowdMember::CrowdType& CardHouseCrowdMember::GetType(int32 type) {
    return kCrowdTypes[(type >= 0 && type < kTypeCount) ? type : 0];
}

CardHouseCrowdMember::CardHouseCrowdMember(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position,
                                           const f32* facing, int32 crowdType)
    : tbActor(env, spawnPoint), m_state(this), m_crowdType((crowdType >= 0 && crowdType < kTypeCount) ? crowdType : 0) {
    SetPosition(position);
    SetCullMode(kCull_Never);
    if (facing && *facing < 0.0f) FaceLeft();
    AddComponent(&m_state, false);
    const CrowdType& type = GetType(m_crowdType);
    m_anim = new tbAnimComponent(&passWorld);
    m_anim->SetAnimResource(type.anim);
    if (type.palette >= 0 && PaletteManager::Exists())
        m_anim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(type.palette, false));
    m_anim->SetFollowTarget(
        &GetTransform(), tbTransformFollowerComponent::kFollow_Position | tbTransformFollowerComponent::kFollow_Scale);
    m_anim->SetOffset(tbVector3(0.0f, 0.0f, 3.0f));
    m_anim->PlaySequence("walk", -1, 1.0f, false);
    AddComponent(m_anim, true);
    m_combat = new CombatCore(this);
    AddComponent(m_combat, true);
    m_combat->Init(env, m_anim, 1.0f, 0, 1);
    m_combat->SetOwnerEntity(this);
    if (AttackShape* attack = m_combat->GetAttackShape())
        attack->SetBox(new tbShape(position, kCrowdMemberAttackHalf, kCrowdMemberAttackHalf, kCrowdMemberAttackHalf),
                       0);
    m_combat->GetAttackData().AddFlags(kCrowdMemberHitFlags);
    m_displacer = new ProximityDisplacerListener();
    m_displacer->m_entity = this;
    m_displacer->m_halfExtents = kCrowdMemberDisplacerHalf;
    AddComponent(m_displacer, true);
    m_state.SetState(0);
}

CardHouseCrowdMember::~CardHouseCrowdMember() { RemoveComponent(&m_state); }

uint32 CardHouseCrowdMember::GetHitFlags(const AttackData& attack) {
    switch (attack.GetType()) {
        case 28:
        case 6: return 0;
        case 4: return 34;
        default: return 6;
    }
}

void CardHouseCrowdMember::OnEnterState() {
    if (!m_isLeader) {
        m_combat->SetAttackMask(1);
        m_anim->PlaySequence("walk", -1, tbRandom::Range(1.25f, 1.6f), false);
    } else {
        m_combat->SetAttackMask(0);
        const f32 rate = m_anim->GetSpeed();
        if (m_anim->HasSequence("runCards")) {
            m_anim->PlaySequence("runCards", -1, rate, false);
        } else if (m_crowdType == kCrowdMemberWalker) {
            m_anim->PlaySequence("walk", -1, kCrowdMemberFallbackRate, false);
        } else if (m_anim->HasSequence("run")) {
            m_anim->PlaySequence("run", -1, rate, false);
        } else if (m_anim->HasSequence("freakOut")) {
            m_anim->PlaySequence("freakOut", -1, kCrowdMemberFallbackRate, false);
        } else if (m_anim->HasSequence("panic")) {
            m_anim->PlaySequence("panic", -1, kCrowdMemberFallbackRate, false);
        } else {
            m_anim->PlaySequence("walk", -1, kCrowdMemberFallbackRate, false);
        }
    }
    m_runSpeed = kCrowdMemberBaseSpeed + tbRandom::Range(0.0f, kCrowdMemberSpeedRange);
}

void CardHouseCrowdMember::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    tbVector3 p = GetPosition();
    p.x += ApplyFacing(m_runSpeed) * dt;
    SetPosition(p);
    if (m_state.GetTimeInState() > kCrowdMemberCullAfter) SetCullMode(kCull_OutsideActive);
    if (AttackShape* attack = m_combat->GetAttackShape()) {
        if (tbShape* box = attack->GetBox(0)) box->SetCenter(p);
    }
    if (!m_isLeader) return;
    m_cardTimer -= dt;
    if (m_cardTimer <= 0.0f) {
        m_cardTimer = tbRandom::Range(kCrowdMemberCardMin, kCrowdMemberCardMax);
        if (GetEnv())
            DebrisEffect::SpawnCrowdCard(GetEnv(), p + tbVector3(0.0f, kCrowdMemberCardHeight, 0.0f),
                                         -ApplyFacing(1.0f));
    }
}
