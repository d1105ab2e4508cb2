#include "enemies/AnglerFishZone.h"

#include <cmath>
#include <new>

#include "framework/gkEnv.h"
#include "math/tbVector3.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"

namespace {
/// Culled with the area it stands in.
}  // namespace

AnglerFishZone::AnglerFishZone(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extent)
    : tbActor(env, spawnPoint), m_state(this), m_listNode(this) {
    SetTypeKey(kTypeKey);
    SetPosition(position);
    AddComponent(&m_state, false);
    m_box =
        tbShape(position, std::fabs(extent.x) * kPixelToUnit * 0.5f, std::fabs(extent.y) * kPixelToUnit * 0.5f, 0.0f);
    m_sound = new (std::nothrow) tbSoundComponent();
    if (m_sound) AddComponent(m_sound, true);
    SetCullMode(kCull_OnAreaChange);
    m_destroy = spawnPoint && spawnPoint->HasProperty("DESTROY");
    if (env && g_currentEnv && static_cast<tbEnv*>(g_currentEnv) == env) {
        g_currentEnv->GetRegistry(gkEnv::kRegistry_AnglerFish).PushBack(&m_listNode);
    }
}

AnglerFishZone::~AnglerFishZone() = default;
