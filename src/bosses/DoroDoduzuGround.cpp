#include "bosses/DoroDoduzuGround.h"

#include <new>

#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "world/tbEnv.h"

DoroDoduzuGround::DoroDoduzuGround(tbEnv* env, const tbVector3& position, int32 index)
    : tbActor(env, nullptr), m_index(index) {
    SetTypeKey(kTypeKey);
    SetPosition(position);
    SetCullMode(kCull_Never);
}

int32 DoroDoduzuGround::BuildArena(tbEnv* env, const tbVector3& position, const tbShape& room) {
    if (!env) return 0;
    const f32 width = room.GetHalfExtentsRef().x * 2.0f / f32(kPieceCount);
    const f32 left = room.GetMin().x + width * 0.5f;
    int32 added = 0;
    for (int32 i = 0; i < kPieceCount; ++i) {
        auto* piece =
            new (std::nothrow) DoroDoduzuGround(env, tbVector3(left + width * f32(i), position.y, position.z), i);
        if (!piece) continue;
        env->AddActor(piece);
        ++added;
    }
    return added;
}

void DoroDoduzuGround::Break() {
    static bool s_logged = false;
    tbLogOnce(s_logged, "DoroDoduzuGround: the tower floor's fall is not built; the floor stays\n");
    m_broken = true;
}
