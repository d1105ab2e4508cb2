#include "player/OxygenBubble.h"

#include "core/tbAssert.h"
#include "core/tbLogOnce.h"

uint32 OxygenBubble::s_spawnCount = 0;

OxygenBubble::OxygenBubble(tbEnv* env, const tbVector3& position, int32 variant)
    : tbActor(env, nullptr), m_variant(variant) {
    static bool s_told = false;
    tbLogOnce(s_told, "OxygenBubble: bubbles are kept but not drawn yet\n");
    ++s_spawnCount;
    SetCullMode(kCull_Never);
    SetPosition(position);
}

void OxygenBubble::Update(float dt) {
    tbActor::Update(dt);
    SetFlag(kFlag_DestroyPending);
}
