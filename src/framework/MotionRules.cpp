#include "framework/MotionRules.h"

#include <cmath>

#include "math/tbVector3.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "scene/tbActor.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

/// A negative margin moves the tested edge inward: "at the edge" starts 1.0 inside the view.
constexpr f32 kMotionRulesEdgeMargin = -1.0f;

}  // namespace

bool IsAtScreenEdge(const tbActor* actor, f32 dx) {
    if (!actor || dx == 0.0f) return false;
    const tbEnv* env = actor->GetEnv();
    const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    if (!camera) return false;
    const f32 x = actor->GetPosition().x;
    return dx > 0.0f ? camera->IsRightOfView(x, kMotionRulesEdgeMargin, 1.0f, false)
                     : camera->IsLeftOfView(x, kMotionRulesEdgeMargin, 1.0f, false);
}

f32 FrictionTowardZero(f32 velocityX, f32 amount) {
    const f32 step = std::fabs(amount);
    if (velocityX > 0.0f) return velocityX > step ? velocityX - step : 0.0f;
    if (velocityX < 0.0f) return velocityX < -step ? velocityX + step : 0.0f;
    return 0.0f;
}

void ApplyFrictionX(tbPhysicsCharacterBox2D* character, f32 amount) {
    if (!character) return;
    tbVector3 v = character->GetVelocity();
    v.x = FrictionTowardZero(v.x, amount);
    character->SetVelocity(v);
}
