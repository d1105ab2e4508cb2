#include "heroes/SubweaponConfetti.h"

#include "combat/AttackData.h"
#include "combat/CombatCore.h"

namespace {

const char* const kSubweaponConfettiSequences[3] = {"blue", "red", "green"};

constexpr uint32 kSubweaponConfettiAttackMask = 6;

ConfettiPiece::Tuning SubweaponTuning(bool sharedId) {
    ConfettiPiece::Tuning t{};
    t.flutterWidth = 8.0f;
    // A volley's pieces fall faster and in quicker swings than a lone one.
    t.flutterDrop = sharedId ? -4.2f : -3.8f;
    t.flutterFirstTime = sharedId ? 0.5f : 0.7f;
    t.flutterSwingDrop = sharedId ? 4.2f : 3.0f;
    t.flutterSwingTime = 0.5f;
    t.nearSwingDrop = 2.0f;
    t.nearSwingTime = 0.7f;
    t.targetFromCamera = true;
    t.attack = SubweaponConfetti::kAttack;
    t.attackMask = kSubweaponConfettiAttackMask;
    t.defenseMask = 0;
    return t;
}

AttackDef MakeSubweaponConfettiAttack() {
    AttackDef a;
    a.m_damage = 1.0f;
    a.m_force = 10.0f;
    a.m_knockbackDir = tbVector3(1.0f, -0.2f, 0.0f);
    a.m_subKind = 0;
    a.m_type = 2;
    a.m_invulnerableTime = 0.0f;
    a.m_damageTimeout = SubweaponConfetti::kStrikeTimeout;
    a.m_flags = 0x20000402u;
    return a;
}

}  // namespace

const AttackDef SubweaponConfetti::kAttack = MakeSubweaponConfettiAttack();

SubweaponConfetti::SubweaponConfetti(tbEnv* env, const Flight& flight, bool swingRight, int32 playerIndex,
                                     int32 attackId)
    : ConfettiPiece(env, flight, SubweaponTuning(attackId != -1)), m_playerIndex(playerIndex), m_attackId(attackId) {
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_OnAreaChange);
    m_swingRight = swingRight;
    SetLook(kBundle, kSubweaponConfettiSequences, nullptr);
    m_state.SetState(kState_Launch);
}

void SubweaponConfetti::Gather(bool swingRight) {
    m_swingRight = swingRight;
    m_state.SetState(kState_FlyToTarget);
}

bool SubweaponConfetti::AttacksIn(int32 state) const {
    return m_attacks && (state == kState_Flutter || state == kState_FlyToTarget);
}

void SubweaponConfetti::OnStrikeArmed(CombatCore& core) {
    core.SetAttackPlayerIndex(m_playerIndex);
    // A gathered piece strikes on its own; a volley's pieces share their horn's id.
    if (m_attackId != -1 && m_state.GetState() == kState_Flutter) core.GetAttackData().SetId(m_attackId);
}
