#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class tbEnv;

/// Pieces thrown out of a point: bursts, smoke puffs, spreads of one kind. The debris pieces
/// and their presets are not built yet: each spawn makes one actor that keeps the pattern and
/// its values, draws nothing and leaves after its first update.
class DebrisEffect : public tbActor {
public:
    enum Pattern : int32 {
        kPattern_Burst,
        kPattern_SmallBurst,
        kPattern_BarrelSmoke,
        kPattern_Spread,
        kPattern_FallingSpark,
        kPattern_Piece,
        kPattern_DigBurst,
        kPattern_GraveBurst,
        kPattern_MoleWaterSpray,
        kPattern_ClodPieces,
        kPatternCount,
    };

    DebrisEffect(tbEnv* env, const tbVector3& position, int32 pattern);

    void Update(float dt) override;

    int32 GetPattern() const { return m_pattern; }
    int32 GetKind() const { return m_kind; }
    int32 GetCount() const { return m_count; }
    f32 GetSpeedMin() const { return m_speedMin; }
    f32 GetSpeedMax() const { return m_speedMax; }
    f32 GetDepth() const { return m_depth; }
    f32 GetDirectionX() const { return m_directionX; }
    f32 GetSpeedY() const { return m_speedY; }
    int32 GetPalette() const { return m_palette; }
    bool IsInWater() const { return m_inWater; }
    f32 GetWeight() const { return m_weight; }
    f32 GetAnimRate() const { return m_animRate; }
    f32 GetFrameTime() const { return m_frameTime; }
    f32 GetLife() const { return m_life; }

    /// The plain burst of pieces at a point.
    static DebrisEffect* SpawnBurst(tbEnv* env, const tbVector3& point);
    /// Four small pieces (bottles, balls).
    static DebrisEffect* SpawnSmallBurst(tbEnv* env, const tbVector3& point);
    /// One smoke puff.
    static DebrisEffect* SpawnBarrelSmoke(tbEnv* env, const tbVector3& point);
    /// `count` pieces of one kind spread evenly between two speeds.
    static DebrisEffect* SpawnSpread(tbEnv* env, const tbVector3& point, int32 kind, int32 count, f32 speedMin,
                                     f32 speedMax, f32 depth);

    /// `count` pieces spread evenly between two speeds, thrown toward `directionX` (dug dirt).
    static DebrisEffect* SpawnSpread(tbEnv* env, const tbVector3& point, f32 directionX, int32 count, f32 speedMin,
                                     f32 speedMax, f32 depth);
    /// Four debris pieces just above a point in a palette (dug dirt, glass shards).
    static DebrisEffect* SpawnDigBurst(tbEnv* env, const tbVector3& point, int32 palette);
    /// Six grave pieces thrown toward `directionX`.
    static DebrisEffect* SpawnGraveBurst(tbEnv* env, const tbVector3& point, f32 directionX);
    /// `count` water pieces in an arc toward `directionX`, between two speeds.
    static DebrisEffect* SpawnMoleWaterSpray(tbEnv* env, const tbVector3& point, f32 directionX, int32 count,
                                             f32 speedMin, f32 speedMax);
    /// Two clod pieces thrown toward `facingSign`, slowed in water.
    static DebrisEffect* SpawnClodPieces(tbEnv* env, const tbVector3& point, f32 facingSign, bool inWater);

    /// One spark thrown sideways (`directionX` -1 or +1) that falls at `speedY`.
    static DebrisEffect* SpawnFallingSpark(tbEnv* env, const tbVector3& point, f32 directionX, f32 speedY);
    /// One piece of debris animation `kind` with its own weight (gravity factor), animation rate
    /// (negative plays it backwards), frame time and life in seconds.
    static DebrisEffect* SpawnPiece(tbEnv* env, const tbVector3& point, int32 kind, f32 weight, f32 animRate,
                                    f32 frameTime, f32 life);

    /// How many effects of a pattern were ever spawned: the effect leaves no trace a caller
    /// could count.
    static uint32 GetSpawnCount(int32 pattern);

private:
    static DebrisEffect* Add(tbEnv* env, const tbVector3& point, int32 pattern);

    int32 m_pattern;
    int32 m_kind = 0;
    int32 m_count = 0;
    f32 m_speedMin = 0.0f;
    f32 m_speedMax = 0.0f;
    f32 m_depth = 0.0f;
    f32 m_directionX = 0.0f;
    f32 m_speedY = 0.0f;
    f32 m_weight = 1.0f;
    f32 m_animRate = 1.0f;
    f32 m_frameTime = 0.0f;
    f32 m_life = 0.0f;
    int32 m_palette = 0;
    bool m_inWater = false;

    static uint32 s_spawnCounts[kPatternCount];
};
