#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class tbEnv;
class tbPhysicsComponentBox2D;

/// One of the nine ground pieces the giant hesmalin's fight is fought on. The giant fight is
/// not built: the pieces stand still as solid ground, usable while they keep state 1, and only
/// a scene or a test changes their state.
class GigaHesmalinGround final : public tbActor {
public:
    static constexpr int32 kTypeKey = 171;
    static constexpr int32 kCount = 9;
    static constexpr f32 kSpacing = 4.8f;
    static constexpr f32 kHalfWidth = 2.4f, kHalfHeight = 0.8f;
    enum State : int32 { kState_Waiting = 0, kState_Usable = 1, kState_Falling = 2 };

    GigaHesmalinGround(tbEnv* env, const tbVector3& position, int32 index, f32 value);

    /// The row under the game camera's view (piece i at view left + 4.8 i, view bottom + 4.8),
    /// added to the world's gameplay screen. Returns the number made.
    static int32 Spawn(bool fromCheckpoint, bool withBodies);
    /// The same row on `env` from its camera's view.
    static int32 SpawnOn(tbEnv* env, bool withBodies);

    bool IsUsable() const { return m_pieceState == kState_Usable; }
    void GetTopPoint(tbVector3* out) const;
    int32 GetIndex() const { return m_index; }
    f32 GetValue() const { return m_value; }
    int32 GetPieceState() const { return m_pieceState; }
    void SetPieceState(int32 state) { m_pieceState = state; }

private:
    int32 m_index = 0;
    f32 m_value = 0.0f;
    int32 m_pieceState = kState_Usable;
    tbPhysicsComponentBox2D* m_pBody = nullptr;
};
