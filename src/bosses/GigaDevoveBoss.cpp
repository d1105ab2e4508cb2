#include "bosses/GigaDevoveBoss.h"

#include <new>

#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "world/tbEnv.h"

GigaDevoveBoss::GigaDevoveBoss(tbEnv* env, const tbVector3& position, bool fromCheckpoint, f32 value)
    : tbActor(env, nullptr), m_fromCheckpoint(fromCheckpoint), m_value(value) {
    static bool s_told = false;
    tbLogOnce(s_told, "GigaDevoveBoss: the giant alchemist's fight is not built; he only stands where he was made\n");
    SetCullMode(kCull_Never);
    SetPosition(position);
}

GigaDevoveBoss* GigaDevoveBoss::Spawn(tbEnv* env, const tbVector3& position, bool fromCheckpoint, f32 value) {
    if (!env) return nullptr;
    auto* giant = new (std::nothrow) GigaDevoveBoss(env, position, fromCheckpoint, value);
    if (giant) env->AddActor(giant);
    return giant;
}
