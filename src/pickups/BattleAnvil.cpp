#include "pickups/BattleAnvil.h"

#include "math/tbShape.h"
#include "player/Player.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

uint32 BattleAnvil::s_made = 0;

BattleAnvil::BattleAnvil(tbEnv* env, tbActor* owner, const tbVector3& position)
    : BattleItemObject(env, owner, position, kEndState) {
    ++s_made;
}

void BattleAnvil::UpdateItem(f32 dt) {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    tbShape view;
    if (camera) camera->GetViewBounds(view);
    const f32 top = view.GetCenterRef().y + view.GetSize().y * 0.5f;
    const f32 bottom = view.GetCenterRef().y - view.GetSize().y * 0.5f;
    if (!m_aimed) {
        // It comes down over the nearest opponent, from just above the view.
        m_aimed = true;
        tbVector3 at = GetPosition();
        if (const Player* target = FindNearestOpponent(at)) at.x = target->GetPosition().x;
        if (camera) at.y = top + kDropHeight;
        SetPosition(at);
    }
    tbVector3 at = GetPosition();
    at.y -= kFallSpeed * dt;
    SetPosition(at);
    StrikeOpponents(at, kRadius, kDamage, kForce, kLift);
    if (GetAge() >= kLifetime || (camera && at.y < bottom - kDropHeight)) Finish();
}
