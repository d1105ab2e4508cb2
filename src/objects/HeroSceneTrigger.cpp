#include "objects/HeroSceneTrigger.h"

#include <cmath>

#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "scene/tbActor.h"
#include "world/tbEnv.h"

namespace {

/// Extents are given in tenths of a unit and as the full size.
constexpr f32 kHeroSceneTriggerExtentToHalf = 0.1f * 0.5f;

}  // namespace

HeroSceneTrigger::HeroSceneTrigger(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position,
                                   const tbVector3& extents, int32 storedValue)
    : tbActor(env, spawnPoint) {
    (void)storedValue;
    SetTypeKey(kTypeKey);
    // It watches the heroes wherever the camera is.
    SetCullMode(kCull_Never);
    SetPosition(position);
    m_box = tbShape(position, std::fabs(extents.x) * kHeroSceneTriggerExtentToHalf,
                    std::fabs(extents.y) * kHeroSceneTriggerExtentToHalf, 0.0f);
}

HeroSceneTrigger::~HeroSceneTrigger() {
    if (m_occupied) SetSceneByte(false);
}

void HeroSceneTrigger::SetSceneByte(bool on) {
    if (auto* screen = dynamic_cast<gkEnv*>(GetEnv())) screen->SetHeroSceneFlag(on);
}

void HeroSceneTrigger::Update(float dt) {
    bool occupied = false;
    if (const auto* screen = dynamic_cast<const gkEnv*>(GetEnv())) {
        for (int32 i = 0; i < screen->GetActiveCount() && !occupied; ++i) {
            gkEnvPlayer* hero = screen->GetActivePlayer(i);
            const tbActor* actor = hero ? hero->GetActor() : nullptr;
            if (!actor) continue;
            const tbVector3 at = actor->GetPosition();
            const tbVector3 lo = m_box.GetMin(), hi = m_box.GetMax();
            occupied = at.x >= lo.x && at.x <= hi.x && at.y >= lo.y && at.y <= hi.y;
        }
    }
    // Set every frame while held, so that another trigger's box left in the same frame does
    // not clear it under a hero standing in this one.
    if (occupied) SetSceneByte(true);
    if (m_occupied && !occupied) SetSceneByte(false);
    m_occupied = occupied;
    tbActor::Update(dt);
}
