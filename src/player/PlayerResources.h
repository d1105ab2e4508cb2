#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"

class tbActor;
class tbEnv;

/// A player's money and bonus health, with the floating number that shows a money gain over
/// the player. It keeps the values and their limits; the player decides when they change and
/// writes them through to the save and the session.
class PlayerResources {
public:
    static constexpr int32 kMoneyCap = 99999;

    int32 GetMoney() const { return m_money; }
    /// The money becomes `value`, held to 0 ... the cap.
    void SetMoney(int64 value) { m_money = value > m_moneyCap ? m_moneyCap : (value < 0 ? 0 : int32(value)); }
    void AddMoney(int32 amount) { SetMoney(int64(m_money) + amount); }
    /// Spending never goes below 0.
    void SpendMoney(int32 amount) { m_money = amount > m_money ? 0 : m_money - amount; }
    /// Takes a stored value (the save's, a partner's) as it stands: the limits hold for the
    /// changes, not for what was kept.
    void TakeMoney(int32 value) { m_money = value; }
    int32 GetMoneyCap() const { return m_moneyCap; }

    /// Bonus health points above the base largest health (shown in the HUD's bonus colour).
    int32 GetHealthBonus() const { return m_healthBonus; }
    void SetHealthBonus(int32 bonus) { m_healthBonus = bonus; }

    /// A money gain's number at `at` + `offset`: a new one, or the one still shown gains `amount`
    /// and stays beside the player.
    void ShowMoneyNumber(tbEnv* env, const tbVector3& at, int32 amount, const tbVector3& offset);
    /// While its moment lasts a pinned number follows the player at `at`.
    void UpdateMoneyNumber(f32 dt, const tbVector3& at);
    /// The money gain shown now (null once its moment has passed).
    tbActor* GetMoneyNumber() const { return m_moneyNumberTime > 0.0f ? m_moneyNumber.Get() : nullptr; }
    void ForgetMoneyNumber();

    void ResetMoneyStreak();

private:
    int32 m_money = 0;
    int32 m_moneyCap = kMoneyCap;
    int32 m_healthBonus = 0;
    tbActorRef m_moneyNumber;
    f32 m_moneyNumberTime = 0.0f;
    bool m_moneyNumberPinned = false;
    tbVector3 m_moneyNumberOffset;
    int32 m_moneyStreakCount = 0;
    f32 m_moneyStreakTimer = 0.0f;
    bool m_moneyStreakFlag = false;
};
