#pragma once

#include <cstddef>

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"
#include "sound/tbSoundComponent.h"

class tbEnv;

/// The death of a large enemy or a boss: a timed burst of small explosions scattered over a box
/// around the body with a crackling sound, two early waves of money and healing pickups, and,
/// when its duration runs out, the rest of the money, the enemy's drop (an item, fish, a bomb or
/// nothing) and a last explosion or money puff. Its owner keeps it and decides when to leave.
class ExplodingDeath : public tbComponent {
public:
    /// Drop kinds besides item types 1 and up.
    enum DropKind : int32 { kDrop_Nothing = 0, kDrop_Fish = -2, kDrop_FishUnderwater = -3 };

    /// What a death is made of, each value named at the call: where the body stands and how many
    /// seconds until the last drop, then what it leaves and how its bursts scatter.
    struct Def {
        Def(const tbVector3& at, f32 seconds) : position(at), duration(seconds) {}

        /// Leaves item type `kind` (or a DropKind) and `amount` money.
        Def& Drop(int32 kind, uint32 amount) {
            dropKind = kind;
            money = amount;
            return *this;
        }
        /// The bursts scatter over a box centred `offset` from the body, `halfW` x `halfH` in
        /// half size.
        Def& Box(const tbVector3& offset, f32 halfW, f32 halfH) {
            boxOffset = offset;
            halfWidth = halfW;
            halfHeight = halfH;
            return *this;
        }
        /// `bursts` small explosions (0 to 255), `seconds` apart.
        Def& Bursts(f32 bursts, f32 seconds) {
            count = bursts;
            interval = seconds;
            return *this;
        }

        tbVector3 position;
        f32 duration = 0.0f;
        int32 dropKind = kDrop_Nothing;
        uint32 money = 0;
        tbVector3 boxOffset;
        f32 halfWidth = 0.0f, halfHeight = 0.0f;
        f32 count = 0.0f;
        f32 interval = 0.0f;
    };

    ExplodingDeath(tbEnv* env, const Def& def);
    ~ExplodingDeath() override;

    void Update(float dt) override;

    void EnableLootDrop() { m_lootDrop = true; }
    void EnableGamePlusDrop() { m_gamePlusDrop = true; }

    /// Set by the owner for a death under water.
    bool m_underwater = false;

    uint32 GetMoneyLeft() const { return m_money; }
    int32 GetBurstsLeft() const { return m_burstsLeft; }
    int32 GetDropWavesLeft() const { return m_dropWaves; }
    bool HasDropped() const { return m_dropped; }
    /// How many crackle sounds it has played.
    int32 GetCrackleCount() const { return m_crackles; }

private:
    void RunWave();
    void Burst();
    /// One fish of each kind scattered about the box centre, popped out upward.
    void PopFish(const int32* kinds, size_t count, f32 spread);
    void FinalDrop();
    void ReleaseBubbles();
    void Tail(const tbVector3& centre);
    void DropMoney(const tbVector3& at, uint32 amount, uint32 flags);
    uint32 KingFlags() const;

    f32 m_interval;
    uint8 m_burstsLeft;
    f32 m_burstTimer = 0.0f;
    tbVector3 m_offset;
    f32 m_halfWidth, m_halfHeight;
    int32 m_dropKind;
    uint8 m_dropWaves = 3;
    f32 m_dropTimer = 0.5f;
    /// Amounts are 32-bit: a large purse is never wrapped.
    uint32 m_money;
    f32 m_duration;
    tbEnv* m_pEnv;
    tbVector3 m_position;
    tbSoundComponent m_sound;
    f32 m_soundTimer = 0.0f;
    bool m_lootDrop = false;
    bool m_gamePlusDrop = false;
    bool m_dropped = false;
    int32 m_crackles = 0;
};
