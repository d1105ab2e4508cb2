#include "CombatFighter.h"

#include <cstdio>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackShape.h"
#include "combat/CombatCore.h"
#include "combat/DefenseShape.h"
#include "math/tbShape.h"
#include "world/tbEnv.h"

namespace {

std::string WithFlags(const char* what, uint32 flags) {
    char text[64];
    std::snprintf(text, sizeof(text), "%s(%#x)", what, flags);
    return text;
}

}  // namespace

CombatFighter::CombatFighter(tbEnv* env, std::string name, std::vector<std::string>* log, f32 health,
                             uint32 defenseMask, uint32 attackMask, tbAnimComponent* anim)
    : tbActor(env, nullptr), m_name(std::move(name)), m_log(log), m_anim(anim), m_core(new CombatCore(this)) {
    SetCullMode(0);
    if (anim) AddComponent(anim, true);
    AddComponent(m_core, true);
    m_core->Init(env, anim, health, defenseMask, attackMask);
    m_core->SetOwnerEntity(this);
}

void CombatFighter::SetAttackBox(const tbVector3& centre, f32 hx, f32 hy, int32 slot) {
    m_core->GetAttackShape()->SetBox(new tbShape(centre, hx, hy, 1.0f), slot);
}

void CombatFighter::SetDefenseBox(const tbVector3& centre, f32 hx, f32 hy, int32 slot) {
    m_core->GetDefenseShape()->SetBox(new tbShape(centre, hx, hy, 1.0f), slot);
}

void CombatFighter::Log(const std::string& what) {
    if (m_log) m_log->push_back(m_name + ":" + what);
}

uint32 CombatFighter::GetHitFlags(const AttackData& attack) {
    Log("GetHitFlags");
    return answer ? answer(attack) : hitFlags;
}

f32 CombatFighter::GetDamageTimeout(uint32 flags, const AttackData&) {
    Log(WithFlags("GetDamageTimeout", flags));
    return extraTimeout;
}

void CombatFighter::PrepareHit(AttackData& attack) {
    Log("PrepareHit");
    if (onPrepare) onPrepare(attack);
}

void CombatFighter::OnDamaged(const AttackData& attack) {
    Log("OnDamaged");
    ++damagedCount;
    lastDamageDealt = attack.GetDamageDealt();
    if (onDamaged) onDamaged(attack);
}

void CombatFighter::OnInvulnerabilityHit(const AttackData&) { Log("OnInvulnerabilityHit"); }

void CombatFighter::OnSpecialHit(const AttackData&) { Log("OnSpecialHit"); }

void CombatFighter::OnKilled(const AttackData& attack) {
    Log("OnKilled");
    ++killedCount;
    lastDamageDealt = attack.GetDamageDealt();
    if (onKilled) onKilled(attack);
}

void CombatFighter::OnAttackLanded(CombatCore* target, uint32 flags) {
    Log(WithFlags("OnAttackLanded", flags));
    ++landedCount;
    lastLandedTarget = target;
    if (onLanded) onLanded(target, flags);
}

void CombatFighter::OnAttackRegistered(CombatCore*, uint32 flags) { Log(WithFlags("OnAttackRegistered", flags)); }

bool CombatFighter::CanBeHit(const AttackData&) { return canBeHit; }

void CombatFighter::OnInvulnerableStart() { Log("OnInvulnerableStart"); }

void CombatFighter::OnInvulnerableEnd() { Log("OnInvulnerableEnd"); }
