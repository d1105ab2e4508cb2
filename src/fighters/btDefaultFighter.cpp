#include "fighters/btDefaultFighter.h"

#include "anim/tbAnimComponent.h"
#include "combat/AttackDef.h"
#include "core/tbAssert.h"
#include "fighters/BattleAIAttackEntry.h"
#include "fighters/BattleAIAttackParameters.h"
#include "fighters/BattleAIScoreCurve.h"

namespace {

/// The plain attack: damage 1, force 25, knocked up and away, a second's damage time-out.
AttackDef MakeDefaultFighterAttack() {
    AttackDef def;
    def.m_damage = 1.0f;
    def.m_force = 25.0f;
    def.m_knockbackDir = tbVector3(0.2f, 0.8f, 0.0f);
    def.m_subKind = 3;
    def.m_type = 5;
    def.m_invulnerableTime = 0.0f;
    def.m_damageTimeout = 1.0f;
    return def;
}

const AttackDef kDefaultFighterAttack = MakeDefaultFighterAttack();

/// The attack box of the default bundle's "attack": 0.3 to 2.1 ahead of the body's middle, 0.6
/// high about it.
constexpr f32 kDefaultAttackReach = 2.1f, kDefaultAttackHalfHeight = 0.6f;

}  // namespace

const BattleAIAttackEntry btDefaultFighter::s_attackParameters[kAttackRowCount] = {
    BattleAIAttackEntry::Row(0, "Attack", {kState_Attack})
        .Class(0)
        .Flags(0x5)
        .Time(1.0f / 12.0f)
        .Records(BattleAIAttackParameters::Melee(kDefaultAttackReach, kDefaultAttackHalfHeight, 0.0f),
                 BattleAIAttackParameters::Melee(kDefaultAttackReach, kDefaultAttackHalfHeight, 0.0f),
                 BattleAIAttackParameters::Melee(kDefaultAttackReach, kDefaultAttackHalfHeight, 0.0f))
        .Curve(BattleAIScoreCurve::Kind1(1.0f, 2.0f)),
};

btDefaultFighter::btDefaultFighter(tbEnv* env, const FighterDef& def) : btPlayer(env, def) {
    m_combat.SetAttackMask(0);
    m_combat.SetDefenseMask(0);
    SetAttacks(kAttackRowCount, s_attackParameters);
}

bool btDefaultFighter::RequestAction(int32 kind) {
    if (kind == kAction_Attack) {
        if (!IsOnGround()) return false;
        RequestState(kState_Attack, true);
        return true;
    }
    return btPlayer::RequestAction(kind);
}

void btDefaultFighter::OnEnterState() {
    // Its attack is its only own state. The states a story scene asks of a character's own
    // fighter above it go to the base, which gives them no behaviour, so the scene's later
    // request is what moves the fighter on.
    if (m_state.GetState() != kState_Attack) {
        btPlayer::OnEnterState();
        return;
    }
    if ((IsHoldingLeft() && IsFacingRight()) || (IsHoldingRight() && IsFacingLeft())) FlipFacing();
    m_speedX = 0.0f;
    m_flags.SetFlagWord(kAttackPermissions);
    // The constructor's empty attack mask strikes nobody: the attack takes the fighters' mask,
    // and its hits count for this player.
    ResetAttackMask();
    SetupCombatCore(kDefaultFighterAttack, false);
    if (m_anim) m_anim->PlaySequence("attack", 1, 1.0f, true);
}

void btDefaultFighter::UpdateState() {
    if (IsDestroyPending()) return;
    if (m_state.GetState() == kState_Attack) {
        // Over once "attack" has played (after the default bundle's attack time for a bundle
        // without one), or when the ground goes from under it.
        if (!IsOnGround()) {
            RequestState(kStateAir);
        } else if (m_anim && m_anim->IsPlaying("attack") ? AnimEnded()
                                                         : m_state.GetTimeInState() >= kAttackTimeWithoutAnim) {
            RequestState(kStateIdle);
        }
        return;
    }
    btPlayer::UpdateState();
}

void btDefaultFighter::OnExitState() { btPlayer::OnExitState(); }

void btDefaultFighter::OnAttackLanded(CombatCore* target, uint32 flags) {
    btPlayer::OnAttackLanded(target, flags);
    if (m_flags.HasAnyFlag(kSoftRecoilFlag) && m_knockback.GetSpeed() != 0.0f)
        m_knockback.SetSpeed(m_knockback.GetSpeed() * kSoftRecoil);
}
