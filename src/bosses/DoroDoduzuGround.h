#pragma once

#include "core/tbTypes.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class tbEnv;

/// One of the five ground pieces of the tower arena, which the rival knight breaks when he
/// falls through the floor. The pieces' own fall is not built: a piece keeps its place, its
/// index and the room it was made for, and a break only logs (the floor stays).
class DoroDoduzuGround final : public tbActor {
public:
    static constexpr int32 kTypeKey = 255;
    static constexpr int32 kPieceCount = 5;

    DoroDoduzuGround(tbEnv* env, const tbVector3& position, int32 index);

    /// Builds the arena's five pieces side by side from `position` across `room` and adds them
    /// to the screen; answers how many were added.
    static int32 BuildArena(tbEnv* env, const tbVector3& position, const tbShape& room);

    void Break();
    int32 GetIndex() const { return m_index; }
    bool IsBroken() const { return m_broken; }

private:
    int32 m_index;
    bool m_broken = false;
};
