#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "player/WindSource.h"

class CombatCore;
class tbActor;
class tbAnimComponent;
class tbEnv;
class tbParticleEffectComponent;

/// What the wind-blowing flyers share: the blow area by direction (one table of rows per kind
/// of blower), the reach, the directions a trigger tries, the wind with its sparkles, and the
/// scripted moves that step the owner by tween increments.
class WindBlower {
public:
    enum BlowDir : uint8 {
        kBlowDir_Up = 0,
        kBlowDir_Right = 1,
        kBlowDir_Down = 2,
        kBlowDir_Left = 3,
        kBlowDir_Any = 4,
        kBlowDir_XDir = 5,
    };
    /// One edge of a blow area: p + w·width + h·height + d·distance + c along its axis.
    struct Edge {
        f32 w, h, d, c;
    };
    /// The area of one blow direction, relative to the blower's position.
    struct AreaRow {
        Edge minX, maxX, minY, maxY;
    };
    /// Up, right, down, left.
    using AreaTable = AreaRow[4];

    static constexpr f32 kStrength = 190.0f;
    static constexpr f32 kTargetHalf = 1.6f;
    static constexpr f32 kSparkleVelocityFactor = 0.6f;
    static constexpr f32 kSparkleDepth = -1.1f;

    WindBlower(const AreaTable& table, const tbVector3& blowSize, f32 distance);
    WindBlower(const WindBlower&) = delete;
    WindBlower& operator=(const WindBlower&) = delete;

    /// Reads the direction keys (UP, DOWN, LEFT, RIGHT, ANY, XDIR in that order: the last wins).
    static uint8 ReadDirectionKeys(const class tbSpawnPoint* point, uint8 blowDir);
    static tbVector3 DirectionVector(uint8 dir);
    static uint8 Opposite(uint8 dir);

    /// Turns the blow size a quarter turn about z when the direction is left or right.
    void OrientBlowSize();
    tbShape GetBlowArea(const tbVector3& p) const;
    /// Signed reach along the blow axis; the suck form with suck on gives the full size.
    f32 GetBlowReach(const tbVector3& p, bool suckForm) const;
    /// Tries the directions the trigger direction allows against a box round `target`; the
    /// first overlap stays in the blow direction and answers true, else the last tried stays.
    bool TryDirections(const tbVector3& p, const tbVector3& target);

    /// Starts the wind over the blow area with the sparkles (made at the first blow, owned by
    /// `owner`).
    void StartBlow(tbActor* owner, tbEnv* env);
    /// The blow's look on `anim`: the up or the horizontal sequence, upside down for a downward
    /// blow, the owner facing along a sideways blow (or away from it, when `facesAway`); then
    /// the wind starts.
    void ShowBlow(tbActor* owner, tbAnimComponent* anim, bool facesAway, tbEnv* env);
    /// The lurk look: `owner` back at `home`, hidden on its swoop sequence, harmless and
    /// untouchable, facing the way it was made.
    static void ShowLurk(tbActor* owner, tbAnimComponent* anim, CombatCore& combat, const tbVector3& home,
                         bool facingRight);
    void StopBlow();
    void RefreshArea(const tbVector3& p) { m_wind.SetArea(GetBlowArea(p)); }

    // Scripted moves: the owner travels `vector` in x and y over the two tweens.
    void StartMove(uint32 curveX, f32 secondsX, uint32 curveY, f32 secondsY, const tbVector3& vector);
    /// Advances both tweens by dt and translates the owner by the increases (both axes on the y
    /// tween when `bothOnY`).
    void StepMove(tbActor* owner, f32 dt, bool bothOnY);

    WindSource& Wind() { return m_wind; }
    const WindSource& Wind() const { return m_wind; }
    tbParticleEffectComponent* Effect() const { return m_effect; }
    tbTween& TweenX() { return m_tweenX; }
    tbTween& TweenY() { return m_tweenY; }
    tbVector3& MoveVector() { return m_moveVector; }

    uint8 m_blowDir = kBlowDir_XDir;
    uint8 m_triggerDir = kBlowDir_XDir;
    tbVector3 m_blowSize;
    f32 m_blowDistance;
    bool m_suck = false;

private:
    bool Test(uint8 dir, const tbVector3& p, const tbShape& box);

    const AreaTable& m_table;
    WindSource m_wind;
    tbParticleEffectComponent* m_effect = nullptr;
    tbTween m_tweenX;
    tbTween m_tweenY;
    tbVector3 m_prevTweenValues;
    tbVector3 m_moveVector;
};
