#include "framework/ScreenTouch.h"

#include "input/tbController.h"
#include "input/tbInput.h"
#include "math/tbShape.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace ScreenTouch {

bool IsDownIn(const tbEnv* env, const tbVector3& centre, f32 half, tbVector3* where) {
    tbController* controller = tbInput::Exists() ? tbInput::GetController(0) : nullptr;
    const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    if (!controller || !camera) return false;
    int32 down = -1;
    for (int32 slot = 0; slot < tbController::kTouchMax && down < 0; ++slot) {
        if (controller->GetTouchDown(1, slot) > 0.0f) down = slot;
    }
    if (down < 0) return false;
    tbTouchView view;
    view.width = camera->GetViewWidth();
    view.height = camera->GetViewHeight();
    view.position = camera->GetPosition();
    const tbShape box(centre, half, half, 10.0f);
    if (!controller->IsTouchInShape(box, &view, 1, false, -1)) return false;
    if (where) controller->GetTouchPosition(where, &view, 1, down);
    return true;
}

}  // namespace ScreenTouch
