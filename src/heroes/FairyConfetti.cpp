#include "heroes/FairyConfetti.h"

namespace {

const char* const kFairyConfettiSequences[3] = {"confettiBlue", "confettiRed", "confettiGreen"};

ConfettiPiece::Tuning FairyTuning() {
    ConfettiPiece::Tuning t{};
    t.flutterWidth = 8.0f;
    t.flutterDrop = -3.8f;
    t.flutterFirstTime = ConfettiPiece::kFirstSwingTime;
    t.flutterSwingDrop = 3.0f;
    t.flutterSwingTime = 0.5f;
    t.nearSwingDrop = 2.0f;
    t.nearSwingTime = 0.7f;
    t.targetFromCamera = true;
    t.attack.m_damage = 1.0f;
    t.attack.m_force = 10.0f;
    t.attack.m_knockbackDir = tbVector3(1.0f, -0.2f, 0.0f);
    t.attack.m_subKind = 0;
    t.attack.m_type = 2;
    t.attack.m_invulnerableTime = 0.0f;
    t.attack.m_damageTimeout = 1.0f / 3.0f;
    t.attack.m_flags = 0x402;
    t.attackMask = 2;  // strikes enemies
    t.defenseMask = 0;
    return t;
}

}  // namespace

FairyConfetti::FairyConfetti(tbEnv* env, const tbVector3& position, const tbVector3& target, bool side, f32 delay,
                             bool removeAfterLaunch)
    : ConfettiPiece(env, {position, target, side, delay, removeAfterLaunch}, FairyTuning()) {
    SetTypeKey(kTypeKey);
    SetLook(kBundle, kFairyConfettiSequences, nullptr);
    m_state.SetState(kState_Launch);
}

void FairyConfetti::SendToTarget(bool swingRight) {
    m_swingRight = swingRight;
    m_state.SetState(kState_FlyToTarget);
}

bool FairyConfetti::AttacksIn(int32 /*state*/) const { return m_attacks; }
