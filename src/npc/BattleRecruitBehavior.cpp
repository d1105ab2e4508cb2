#include "npc/BattleRecruitBehavior.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "core/tbHash.h"
#include "core/tbLogOnce.h"
#include "framework/ZovaDefines.h"
#include "math/tbRandom.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "scene/tbSpawnPoint.h"
#include "towns/AirshipWheel.h"
#include "versus/BattleBGManager.h"
#include "world/tbEnv.h"

namespace {

constexpr int32 kBattleRecruitStillRows[] = {16, 2, 3};
constexpr int32 kBattleRecruitFarRow = 12;
constexpr f32 kBattleRecruitFarRange = 5.0f;
constexpr f32 kBattleRecruitDepth = 5.3f;
constexpr f32 kBattleRecruitTurnMin = 0.05f;
constexpr f32 kBattleRecruitSteerSpeed = 2.0f;
constexpr f32 kBattleRecruitLookDownSeconds = 3.0f, kBattleRecruitSteerSeconds = 6.0f;
bool s_battleRecruitNoVariantTold = false;

}  // namespace

bool BattleRecruitBehavior::StaysFor(int32 row, int32 variant) {
    if (row < 0) return variant / 2 <= 2;
    return ZovaDefines::GetCrewRow(row).threshold < variant;
}

BattleRecruitBehavior::BattleRecruitBehavior(const Context& context) : ShipCrewBehavior(context) {
    if (!m_npc) return;
    if (m_npcComponent) m_npcComponent->m_interactEnabled = false;
    const char* bundle = m_anim ? m_anim->GetPath() : nullptr;
    if (bundle && tbHash::HashString(bundle) == tbHash::HashString(kGhostVicarBundle)) {
        m_recruit = kRow_GhostVicar;
    } else if (bundle) {
        m_recruit = ZovaDefines::FindCrewByAnim(tbHash::HashString(bundle));
    }
    for (int32 still : kBattleRecruitStillRows) {
        if (m_recruit == still) m_wanderRange = 0.0f;
    }
    if (m_recruit == kBattleRecruitFarRow) m_wanderRange = kBattleRecruitFarRange;
    const BattleBGManager* stage = BattleBGManager::GetInstance();
    const int32 variant = stage ? stage->GetStageVariant() : -1;
    if (variant < 0) {
        tbLogOnce(s_battleRecruitNoVariantTold,
                  "BattleRecruitBehavior: outside a versus stage the crew member stands still\n");
        return;
    }
    m_active = true;
    if (!StaysFor(m_recruit, variant)) {
        if (tbSpawnPoint* point = m_npc->GetSpawnPoint()) point->SetPersistMode(kPersist_Visit);
        RemoveNPC(false);
        return;
    }
    if (m_anim) {
        tbVector3 offset = m_anim->GetOffset();
        offset.z = kBattleRecruitDepth;
        m_anim->SetOffset(offset);
    }
    if (m_recruit == kRow_Helmsman) {
        m_wheel = FindWheel();
        m_state.SetState(kState_Steer);
    } else {
        m_state.SetState(m_recruit == kRow_GhostVicar ? kState_Idle : kState_Panic);
    }
}

BattleRecruitBehavior::~BattleRecruitBehavior() = default;

AirshipWheel* BattleRecruitBehavior::FindWheel() const {
    return m_env ? dynamic_cast<AirshipWheel*>(m_env->FindActorByType(kWheelTypeKey)) : nullptr;
}

void BattleRecruitBehavior::Update(float dt) {
    if (!m_active) return;
    if (m_recruit == kRow_Helmsman && !m_wheel) m_wheel = FindWheel();
    m_state.Update(dt);
    m_sound.Update(dt);
}

void BattleRecruitBehavior::OnEnterState() {
    if (!m_npc || !m_anim) return;
    tbAnimComponent* wheel = m_wheel ? m_wheel->GetAnim() : nullptr;
    switch (m_state.GetState()) {
        case kState_Idle:
            if (m_recruit == kRow_Helmsman) {
                m_anim->PlaySequence("shocked", -1, 1.0f, true);
                if (wheel) wheel->SetSpeed(0.0f);
            } else {
                m_anim->PlaySequence("idle", -1, 1.0f, true);
            }
            break;
        case kState_Panic:
            m_turnTimer = 0.0f;
            m_home = m_npc->GetPosition();
            m_anim->PlaySequence(m_anim->HasSequence("panic") ? "panic" : "freakOut", -1, 1.0f, true);
            break;
        case kState_Steer:
            if (!wheel) {
                m_state.SetState(kState_FindWheel);
                break;
            }
            m_anim->PlaySequence("steering", -1, kBattleRecruitSteerSpeed, true);
            wheel->PlaySequence("steering", -1, kBattleRecruitSteerSpeed, true);
            wheel->RewindFrameTime(1.0f / 60.0f);
            break;
        default: break;
    }
}

void BattleRecruitBehavior::UpdateState() {
    if (!m_npc) return;
    const f32 dt = m_state.GetDeltaTime();
    switch (m_state.GetState()) {
        case kState_Panic: {
            if (m_wanderRange == 0.0f) break;
            tbVector3 at = m_npc->GetPosition();
            at.x += m_npc->ApplyFacing(m_walkSpeed * dt);
            m_npc->SetPosition(at);
            m_turnTimer -= dt;
            if (std::fabs(at.x - m_home.x) > m_wanderRange * NPCEntity::kWanderRangeScale || m_turnTimer <= 0.0f) {
                m_npc->FlipFacing();
                m_turnTimer = tbRandom::Range(kBattleRecruitTurnMin, m_turnTimeMax);
            }
            break;
        }
        case kState_Steer:
            if (m_state.PassedTime(kBattleRecruitLookDownSeconds) && m_anim)
                m_anim->PlaySequence("steeringLookDown", -1, 1.0f, true);
            if (m_state.GetTimeInState() > kBattleRecruitSteerSeconds) m_state.SetState(kState_Idle);
            break;
        case kState_FindWheel:
            if (m_wheel) m_state.SetState(kState_Steer);
            break;
        default: break;
    }
}
