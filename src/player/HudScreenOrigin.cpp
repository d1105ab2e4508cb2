#include "player/HudScreenOrigin.h"

#include "scene/tbTransformComponent.h"
#include "scene/tbTransformFollowerComponent.h"

const tbTransformComponent& HudScreenOrigin::Get() {
    static const tbTransformComponent s_origin;
    return s_origin;
}

void HudScreenOrigin::Place(tbTransformFollowerComponent* part, const tbVector3& at) {
    part->SetOffset(at);
    part->SetFollowTarget(&Get(), tbTransformFollowerComponent::kFollow_Position);
}
