#pragma once

#include "core/tbTypes.h"
#include "effects/LightningFlashComponent.h"
#include "enemies/EnemyEntity.h"
#include "math/tbVector3.h"

/// A frog that hops toward the hero and after every second hop blows a bubble round itself and
/// floats off in it. In the bubble it takes no damage: a blow bursts the bubble and sends it off
/// in a low, harmless hop. Floating above a hero it drops out onto them. Keys place it as a
/// hopper or already in a rising, drifting or bobbing bubble.
class BubbleFrog final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 350;
    static constexpr const char* kBundle = "enemies/frogBubble.anb";
    static constexpr uint16 kPaletteIndex = 554;
    enum Mode : int32 { kFrogMode_Hop, kFrogMode_Bubble, kFrogMode_Rise, kFrogMode_Float, kFrogMode_Still };
    enum : int32 {
        kState_FrogIdle = 1,
        kState_FrogHop = EnemyEntity::kState_FirstOwn,
        kState_FrogLeap,
        kState_FrogHopBack,
        kState_FrogKnockback,
        kState_FrogBlow,
        kState_FrogBubble,
        kState_FrogLaunched = kState_FrogBubble + 2,
    };

    BubbleFrog(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale);
    ~BubbleFrog() override;

    uint32 GetHitFlags(const AttackData& attack) override;
    void PrepareHit(AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    /// Thrown in a bubble (the bubble dragon): half a second of flight, then it floats.
    void Launch(f32 vx, f32 vy, f32 vz);
    void Launch(const tbVector3& v) { Launch(v.x, v.y, v.z); }
    bool IsInBubble() const;
    /// Once the think time is over: sit once more, leap at a near hero or hop; true when it
    /// requested a state.
    bool ChooseMove();

    // What tests read and set.
    int32 GetMode() const { return m_mode; }
    int32 GetHopCount() const { return m_hopCount; }
    f32 GetThinkTimer() const { return m_thinkTimer; }
    void SetThinkTimer(f32 seconds) { m_thinkTimer = seconds; }
    f32 GetFlickerTime() const { return m_flickerTime; }
    bool RisesThrough() const { return m_riseThrough; }
    bool IsPopShowing() const;

private:
    void ReadMode(const tbSpawnPoint& point);
    void StartHop(int32 state);
    void UpdateHop();
    void UpdateBubble();
    void SetDepths(f32 main, f32 pop);

    int32 m_mode = kFrogMode_Hop;
    f32 m_thinkTimer = 0.0f;
    bool m_extraIdle = false;
    int32 m_hopCount = 0;
    tbAnimComponent* m_popAnim = nullptr;
    LightningFlashComponent m_lightning;
    f32 m_flickerTime = 0.0f;
    f32 m_blinkTime = 0.0f;
    f32 m_turnTime = 0.0f;
    bool m_dropAttack = false;
    f32 m_riseSpeed = 0.0f;
    bool m_smallHop = false;
    bool m_riseThrough = false;
};
