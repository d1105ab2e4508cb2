#include "pickups/BattleDrift.h"

#include <algorithm>
#include <cmath>

#include "framework/PlayerUtil.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvBattle.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "pickups/Pickup.h"
#include "pickups/PickupUtil.h"
#include "player/Player.h"
#include "world/tbGameCamera.h"

namespace {

constexpr f32 kBattleDriftEdgeMargin = -1.0f;

}  // namespace

tbVector3 BattleDrift::GetStageScroll(tbEnv* env) {
    const gkEnv* screen = PickupUtil::GetGameplayScreen(env);
    const gkEnvBattle* battle = screen ? screen->GetBattleManager() : nullptr;
    return battle ? battle->GetStageScrollVelocity() : tbVector3();
}

bool BattleDrift::IsAtTrailingEdge(const tbGameCamera* camera, f32 x, f32 vx, f32 scroll, bool orEqual) {
    if (!camera || scroll == 0.0f) return false;
    if (scroll < 0.0f) {
        const bool notAhead = orEqual ? vx >= scroll : vx > scroll;
        return notAhead && camera->IsRightOfView(x, kBattleDriftEdgeMargin, 1.0f, false);
    }
    const bool notAhead = orEqual ? vx <= scroll : vx < scroll;
    return notAhead && camera->IsLeftOfView(x, kBattleDriftEdgeMargin, 1.0f, false);
}

f32 BattleDrift::TrailingPushSpeed(f32 vx, f32 scroll, f32 lo, f32 hi) {
    const f32 size = std::fmin(std::fmax(std::fabs(vx), 5.0f), 25.0f);
    const f32 toward = scroll < 0.0f ? -1.0f : 1.0f;
    const f32 carried = scroll * tbRandom::Range(2.5f, 3.5f);
    return carried + toward * tbRandom::Range(lo, hi) * size;
}

bool BattleDrift::IsPinned(const tbPhysicsComponentBox2D* body, f32 direction) {
    if (!body || direction == 0.0f) return false;
    return body->IsTouchingWall(direction < 0.0f);
}

f32 BattleDrift::EscapeSign(f32& sign, const tbGameCamera* camera, f32 y, const tbPhysicsComponentBox2D* body) {
    if (sign == 0.0f) sign = (!camera || y >= camera->GetPosition().y) ? -1.0f : 1.0f;
    if (body && body->IsOnGround()) sign = 1.0f;
    if (body && body->IsTouchingCeiling()) sign = -1.0f;
    return sign;
}

f32 BattleDrift::EscapeSpeed(f32 sign) { return sign * tbRandom::Range(5.0f, 25.0f); }

void BattleDrift::ApplyCoopBrake(tbPhysicsComponentBox2D* body, f32 brake, f32 timeInState, f32 dt) {
    if (!body || !PlayerUtil::IsCoop() || (timeInState < 3.0f && brake == 0.0f)) return;
    const f32 rate = brake != 0.0f ? brake : 2.0f;
    const f32 vx = body->GetLinearVelocity().x;
    body->SetVelocityX(vx > 0.0f ? std::fmax(0.0f, vx - rate * dt) : std::fmin(0.0f, vx + rate * dt));
}

Player* BattleDrift::FindCelebratingTaker(Pickup* pickup) {
    if (!pickup) return nullptr;
    // The fighters on the screen, computers among them: a computer slot is no session player.
    const int32 count = PlayerUtil::GetPlayerActiveCount();
    const int32 named = g_sessionManager.GetLevelState().m_moneyBagWord;
    int32 lastActive = -1;
    for (int32 i = 0; i < count; ++i) {
        if (gkEnvPlayer* p = PlayerUtil::GetPlayerActive(i); p && p->IsActive())
            lastActive = std::max(lastActive, p->GetPlayerIndex());
    }
    for (int32 i = 0; i < count; ++i) {
        gkEnvPlayer* p = PlayerUtil::GetPlayerActive(i);
        if (!p || !p->IsActive()) continue;
        auto* player = static_cast<Player*>(p);
        const int32 slot = p->GetPlayerIndex();
        if (!player->IsInCelebrateState() || (slot != named && slot != lastActive)) continue;
        if (pickup->ApplyTo(player)) return player;
    }
    return nullptr;
}
