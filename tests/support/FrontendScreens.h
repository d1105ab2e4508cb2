#pragma once

#include "app/tbGameFlow.h"
#include "core/tbList.h"
#include "world/tbEnv.h"
#include "world/tbWorld.h"

/// The screen of the menu world the game flow runs now, as the type the test expects (null when
/// the state has another screen).
template <typename T>
T* CurrentScreen() {
    const tbListNode* node = tbGameFlow::GetWorlds().GetHead();
    if (!node) return nullptr;
    const tbWorld* world = node->Get<tbWorld>();
    const tbListNode* env = world->GetEnvs().GetHead();
    return env ? dynamic_cast<T*>(const_cast<tbEnv*>(env->Get<tbEnv>())) : nullptr;
}

#include "render/tbShapeDraw.h"

/// What a shape drawer's last update drew as lines: their bounds and colour. A drawer that drew
/// nothing (or none at all) reads as empty.
struct DrawnOutline {
    bool drawn = false;
    f32 minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f, z = 0.0f;
    uint32 colour = 0;
};

inline DrawnOutline ReadDrawnOutline(const tbShapeDraw* drawer) {
    DrawnOutline out;
    if (!drawer || drawer->GetDrawnLineVertCount() == 0) return out;
    const tbShapeDraw::Vertex* v = drawer->GetDrawnLineVerts();
    out.drawn = true;
    out.minX = out.maxX = v[0].x;
    out.minY = out.maxY = v[0].y;
    out.z = v[0].z;
    out.colour = v[0].colour;
    for (int32 i = 1; i < drawer->GetDrawnLineVertCount(); ++i) {
        out.minX = v[i].x < out.minX ? v[i].x : out.minX;
        out.maxX = v[i].x > out.maxX ? v[i].x : out.maxX;
        out.minY = v[i].y < out.minY ? v[i].y : out.minY;
        out.maxY = v[i].y > out.maxY ? v[i].y : out.maxY;
    }
    return out;
}
