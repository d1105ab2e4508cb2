#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "objects/DigObject.h"

/// A large mound only a downward thrust opens. One thrust starts it: it then digs itself out in
/// eight stages, shaking the screen harder each stage, spraying dirt and fountaining gems left
/// and right, until its treasure is paid to the last gem and it goes with a big shake. It keeps
/// nothing in its spawn point: a mound that comes back is whole again.
class DigPileBig : public DigObject {
public:
    static constexpr int32 kTypeKey = 445;
    static constexpr f32 kHealth = 8.0f;
    static constexpr f32 kDepth = 3.0f;
    static constexpr uint32 kDefaultMoney = 250;
    static constexpr f32 kTimeOutWait = 4.0f;
    static constexpr f32 kFirstTimeOut = 3.0f;
    static constexpr int32 kStepsPerStage = 5;
    static constexpr f32 kStepTime = 1.0f / 12.0f;
    static constexpr f32 kFirstGem = 8.0f / 60.0f;
    static constexpr f32 kGemTime = 1.0f / 15.0f;
    static constexpr f32 kFirstBubble = 2.0f / 60.0f;
    /// The final burst pays out at most this many gems, whatever is left.
    static constexpr int32 kMaxFinalGems = 1001;
    static constexpr int32 kFinalBubbles = 9;
    static constexpr f32 kFinalShake = 14.0f, kFinalShakeTime = 0.8f;
    static constexpr f32 kStageShakeBase = 3.0f, kStageShakeGrowth = 1.5f, kStageShakeTime = 0.2f;
    static constexpr f32 kGemCollectDelay = 1.0f;
    /// The flag of gems a mound throws.
    static constexpr int32 kGemPickupFlag = 0x80;
    static constexpr bool kBubbleBurst = true;
    static constexpr const char* kBundle = "objects/dirtPileBig.anb";
    static constexpr int32 kStatPilesDug = 0;
    enum SessionFlag : int32 { kFlag_WaterPiles = 154, kFlag_NoTreasure = 253 };

    DigPileBig(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~DigPileBig() override;

    void Update(float dt) override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    /// The thrust only starts the dig: no hit takes health.
    void PrepareHit(AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;

    /// One gem of a random kind that still fits the total, thrown to the next side.
    void DropGem();
    void ReleaseBubbles(int32 count);

    /// "MONEYDROP" as the mound pays it: a negative amount pays nothing.
    static uint32 ReadMoney(const tbSpawnPoint* point);
    /// The gem kind of a roll of 0 to 99 before it is stepped down to fit.
    static int32 KindForRoll(uint32 roll);

    bool IsDigging() const { return m_digging != 0; }
    uint32 GetMoneyTotal() const { return m_moneyTotal; }
    f32 GetGemSide() const { return m_gemSide; }

private:
    void UpdateIdle(f32 dt);
    void UpdateDigging(f32 dt);
    void FinishDig();

    uint32 m_moneyTotal = kDefaultMoney;
    uint8 m_digging = 0;
    int32 m_stepCount = kStepsPerStage;
    f32 m_stepTimer = 0.0f;
    f32 m_gemSide = -1.0f;
    f32 m_gemTimer = kFirstGem;
    f32 m_bubbleTimer = kFirstBubble;
};
