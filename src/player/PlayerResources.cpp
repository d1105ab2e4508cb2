#include "player/PlayerResources.h"

#include "effects/NumberEffect.h"
#include "scene/tbActor.h"
#include "world/tbEnv.h"

namespace {

/// The money number's place beside the player and how long a gain keeps adding to it.
constexpr f32 kMoneyNumberX = -0.6f;
constexpr f32 kMoneyNumberY = 1.4f;
constexpr f32 kMoneyNumberTime = 0.15f;

}  // namespace

void PlayerResources::ShowMoneyNumber(tbEnv* env, const tbVector3& at, int32 amount, const tbVector3& offset) {
    if (!env) return;
    m_moneyNumberOffset = tbVector3(kMoneyNumberX, kMoneyNumberY, 0.0f) + offset;
    NumberEffect* shown = m_moneyNumberTime > 0.0f ? dynamic_cast<NumberEffect*>(m_moneyNumber.Get()) : nullptr;
    if (shown) {
        shown->AddValue(amount);
        m_moneyNumberPinned = true;
    } else {
        m_moneyNumber.Set(env->AddActor(new NumberEffect(env, at + m_moneyNumberOffset, amount)));
        m_moneyNumberPinned = false;
    }
    m_moneyNumberTime = kMoneyNumberTime;
}

void PlayerResources::UpdateMoneyNumber(f32 dt, const tbVector3& at) {
    if (m_moneyNumberTime <= 0.0f) return;
    m_moneyNumberTime -= dt;
    tbActor* number = m_moneyNumber.Get();
    if (m_moneyNumberTime <= 0.0f || !number) {
        ForgetMoneyNumber();
        return;
    }
    if (m_moneyNumberPinned) number->SetPosition(at + m_moneyNumberOffset);
}

void PlayerResources::ForgetMoneyNumber() {
    m_moneyNumber.Set(nullptr);
    m_moneyNumberTime = 0.0f;
    m_moneyNumberPinned = false;
}

void PlayerResources::ResetMoneyStreak() {
    m_moneyStreakCount = 0;
    m_moneyStreakTimer = 0.0f;
    m_moneyStreakFlag = false;
}
