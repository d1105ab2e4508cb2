#include "objects/BubbleSpawner.h"

#include <cmath>

#include "framework/EntityFactory.h"
#include "math/tbRandom.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"

namespace {

constexpr f32 kBubbleSpawnerPixelsToHalfUnits = 0.1f * 0.5f;
constexpr f32 kAreaHalfDepth = 1.0f;
constexpr uint32 kPersistKeep = 2, kPersistKeepToo = 3;

}  // namespace

BubbleSpawner::BubbleSpawner(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& size)
    : EnemyEntity(env, spawnPoint, position) {
    SetTypeKey(kTypeKey);
    SetPosition(position);
    m_area = tbShape(position, size.x * kBubbleSpawnerPixelsToHalfUnits, size.y * kBubbleSpawnerPixelsToHalfUnits,
                     kAreaHalfDepth);
    if (spawnPoint) {
        const f32 interval = spawnPoint->GetPropertyFloat("INTERVAL", kDefaultInterval);
        // No interval, or one that would release a wave every frame, is the default.
        m_interval = (interval > 0.0f && std::isfinite(interval)) ? interval : kDefaultInterval;
        const f32 width = spawnPoint->GetPropertyFloat("RANGETILEWIDTH", 1.0f) * kTileWidth;
        m_tileWidth = (width > kTileWidth && std::isfinite(width)) ? width : kTileWidth;
        const uint32 mode = spawnPoint->GetPersistMode();
        if (mode != kPersistKeep && mode != kPersistKeepToo) spawnPoint->SetPersistMode(kPersistKeep);
    }
    m_timer = m_interval < kFirstWaveAtMost ? m_interval : kFirstWaveAtMost;
    SetCullMode(kCull_OnAreaChange);
}

BubbleSpawner::~BubbleSpawner() = default;

int32 BubbleSpawner::CountSlots(f32 width, f32 tileWidth) {
    const int32 count = tileWidth > 0.0f ? int32(width / tileWidth) : 1;
    return count < 1 ? 1 : count;
}

f32 BubbleSpawner::SlotX(int32 i, int32 count, f32 left, f32 right, f32 tileWidth, f32 unit) {
    if (count == 1) return (left + kEdgeMargin) + unit * ((right - kEdgeMargin) - (left + kEdgeMargin));
    return left + f32(i) * tileWidth + unit * tileWidth;
}

int32 BubbleSpawner::ReleaseWave() {
    tbEnv* env = GetEnv();
    if (!env) return 0;
    const tbVector3 low = m_area.GetMin(), high = m_area.GetMax();
    const int32 count = CountSlots(high.x - low.x, m_tileWidth);
    int32 added = 0;
    for (int32 i = 0; i < count; ++i) {
        const tbVector3 at(SlotX(i, count, low.x, high.x, m_tileWidth, tbRandom::UnitF()), low.y - kBelowArea, 0.0f);
        tbActor* bubble =
            EntityFactory::Create(env, GetSpawnPoint(), kBubbleType, at, tbVector3(1.0f, 1.0f, 1.0f), 0.0f, 0, 0);
        if (!bubble) continue;
        env->AddActor(bubble);
        ++added;
    }
    return added;
}

void BubbleSpawner::Update(float dt) {
    m_timer -= dt;
    if (m_timer <= 0.0f) {
        ReleaseWave();
        m_timer = m_interval;
    }
}
