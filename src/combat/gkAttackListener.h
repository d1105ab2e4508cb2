#pragma once

#include "core/tbTypes.h"

class AttackData;
class tbAnimComponent;
class tbEnv;
struct tbVector3;

/// Turns the hits a combat core applies into spark effects on its screen. Every core owns one.
class gkAttackListener {
public:
    /// Spark rows of the spark table the hit effects use.
    enum SparkRow : int32 {
        kSpark_Burst = 0,
        kSpark_Bounce = 1,
        kSpark_Special = 3,
        kSpark_Rising = 5,
        kSpark_RisingSmall = 6,
        kSpark_Reflected = 7,
        kSpark_NoDamage = 9,
        kSpark_Damage = 10,
        kSpark_Heavy = 12,
        kSpark_Scatter = 13,
        kSpark_SlashA = 18,
        kSpark_SlashB = 19,
    };

    /// One hit spark: where, which way, which spark row and after how long.
    struct HitSpark {
        tbVector3 position;
        f32 facing = 1.0f;
        int32 row = 0;
        f32 delay = 0.0f;
        bool mirrored = false;
        bool upsideDown = false;
        bool lethal = false;
    };
    /// Makes one hit spark on a screen. The effects module installs it; without one no spark
    /// is drawn.
    using SparkMaker = void (*)(tbEnv* screen, const HitSpark& spark);
    static void SetSparkMaker(SparkMaker maker);

    gkAttackListener(tbEnv* screen, tbAnimComponent* anim);
    virtual ~gkAttackListener() = default;

    /// After every applied hit, with its flags and the applied copy of the attack.
    virtual void OnHit(uint32 flags, const AttackData& attack);

    void SetScreen(tbEnv* screen) { m_pScreen = screen; }
    void SetAnimation(tbAnimComponent* anim) { m_pAnim = anim; }
    void SetSparksOnDamage(bool on) { m_bSparksOnDamage = on; }
    bool HasSparksOnDamage() const { return m_bSparksOnDamage; }
    void SetSparkMode(int32 mode) { m_sparkMode = mode; }
    int32 GetSparkMode() const { return m_sparkMode; }

private:
    void Spark(const HitSpark& spark);

    tbEnv* m_pScreen;
    tbAnimComponent* m_pAnim;
    bool m_bSparksOnDamage = false;
    int32 m_sparkMode = 0;
};

/// True when the mask holds team bits, the attack came from a shape whose core exists and that
/// core's defence team bits equal the mask's: attacks of one's own versus team.
bool AttackTypeMatches(uint32 mask, const AttackData& attack);
