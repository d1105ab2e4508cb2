#include "heroes/MidasCoin.h"

#include "core/tbAssert.h"
#include "core/tbLogOnce.h"

namespace {
bool s_midasCoinLogged = false;
}

MidasCoin::MidasCoin(tbEnv* screen, const tbVector3& position, uint32 attackMask, f32 direction)
    : tbActor(screen, nullptr), m_attackMask(attackMask), m_direction(direction) {
    SetTypeKey(kTypeKey);
    SetPosition(position);
    tbLogOnce(s_midasCoinLogged, "MidasCoin: the coin's flight is not built; it vanishes where it is thrown\n");
}

void MidasCoin::Update(float dt) {
    tbActor::Update(dt);
    if (!IsDestroyPending()) Destroy();
}
