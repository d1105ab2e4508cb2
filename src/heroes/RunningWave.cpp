#include "heroes/RunningWave.h"

#include "core/tbAssert.h"
#include "core/tbLogOnce.h"

RunningWave::RunningWave(tbEnv* env, const tbVector3& position, int32 playerIndex)
    : tbActor(env, nullptr), m_playerIndex(playerIndex) {
    static bool s_told = false;
    tbLogOnce(s_told, "RunningWave: running waves are kept but not drawn and strike nothing yet\n");
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_Never);
    SetPosition(position);
}

void RunningWave::Update(float dt) {
    if (m_ending) SetFlag(kFlag_DestroyPending);
    tbActor::Update(dt);
}

void RunningWave::Release() { m_ending = true; }
