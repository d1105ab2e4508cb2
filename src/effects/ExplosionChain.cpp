#include "effects/ExplosionChain.h"

#include "core/tbAssert.h"

std::vector<ExplosionChain::Request> ExplosionChain::s_recent;

ExplosionChain::ExplosionChain(tbEnv* env, const tbVector3& position, int32 playerIndex, f32 facing)
    : tbActor(env, nullptr) {
    SetTypeKey(kTypeKey);
    SetCullMode(2);
    SetPosition(position);
    tbLog("ExplosionChain: a chain at (%.2f, %.2f) for player %d facing %+.0f; its blasts are not built yet\n",
          position.x, position.y, playerIndex, facing);
    if (s_recent.size() >= kRecentCount) s_recent.erase(s_recent.begin());
    s_recent.push_back({position, playerIndex, facing});
}

void ExplosionChain::Update(float dt) {
    tbActor::Update(dt);
    SetFlag(kFlag_DestroyPending);
}

bool ExplosionChain::ContainsPoint(const tbVector3& point) const {
    (void)point;
    return false;
}

void ExplosionChain::Retrigger() {}
