#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"

class GigaRirirBoss;
class GrindRail;
class gkEnv;

/// One lane of the giant acolyte's rail course: it lays rail pieces one after another just
/// beyond the view's right edge, wandering up and down within a band around its height, cuts
/// the gaps it is asked for and hangs slash lanterns over them. The screen owns the pieces;
/// the lane keeps the newest (a piece the screen removes leaves the lane without one).
class RailLane {
public:
    static constexpr int32 kFirstPieces = 40;
    static constexpr f32 kLaneHeight = 8.0f, kBaseLift = 3.2f, kStartBand = 3.2f;
    enum Kind : int32 { kKind_Flat = 0, kKind_Up = 2, kKind_Down = 3, kKind_Gap = 4, kKind_ShortGap = 5 };

    /// Lays the lane's first pieces from 6.8 left of the boss's course bounds; a lane already
    /// active is left as it is.
    void Init(GigaRirirBoss* boss, gkEnv* env, int32 index, RailLane* other);
    /// Lays at most one piece, when the newest is near the view's right edge.
    void Update(GigaRirirBoss* boss);
    /// The start of the next piece.
    tbVector3 NextPoint() const;
    GrindRail* SpawnPiece(int32 kind);
    void SpawnLantern(f32 dx, f32 dy, f32 dz);
    /// The kind the next piece takes for a draw `r` (0..5), given which ways are open.
    static int32 ChooseKind(bool up, bool down, uint32 r);

    bool IsActive() const { return m_active != 0; }
    bool IsHalted() const { return m_halted != 0; }
    bool IsStopped() const { return m_stopped != 0; }
    void Halt() { m_halted = 1; }
    void Stop() { m_stopped = 1; }
    int32 GetIndex() const { return m_index; }
    int32 GetLastKind() const { return m_lastKind; }
    GrindRail* GetLastPiece() const;
    f32 GetBaseY() const { return m_baseY; }
    f32 GetOffset() const { return m_offset; }
    f32 GetBand() const { return m_band; }
    void SetSettings(f32 offset, f32 band) {
        m_offset = offset;
        m_band = band;
    }
    f32 GetPendingGaps() const { return m_pendingGaps; }
    void SetPendingGaps(f32 gaps) { m_pendingGaps = gaps; }
    void SetPendingJump(f32 jump) { m_pendingJump = jump; }
    /// Moves the lane's stored heights with the world.
    void Shift(const tbVector3& offset) { m_baseY += offset.y; }

private:
    bool OtherUsable() const;

    uint8 m_active = 0;
    int32 m_lastKind = kKind_Flat;
    tbActorRef m_lastPiece;
    f32 m_height = 0.0f;
    int32 m_index = 0;
    f32 m_pendingGaps = 0.0f;
    gkEnv* m_env = nullptr;
    GigaRirirBoss* m_boss = nullptr;
    f32 m_baseY = 0.0f;
    f32 m_offset = 0.0f, m_band = kStartBand;
    uint8 m_stopped = 0;
    f32 m_pendingJump = 0.0f;
    uint8 m_halted = 0;
    RailLane* m_other = nullptr;
};
