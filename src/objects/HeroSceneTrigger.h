#pragma once

#include "core/tbTypes.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class tbEnv;
class tbSpawnPoint;

/// An invisible box of the level where a hero's part in a scene is played: while an active
/// hero stands in it the screen's hero-scene byte is set, and it is cleared as the last one
/// leaves. Scenes that wait on the hero (a boss disturbed in its bath) go on when it is set.
class HeroSceneTrigger final : public tbActor {
public:
    static constexpr int32 kTypeKey = 466;

    HeroSceneTrigger(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extents,
                     int32 storedValue);
    ~HeroSceneTrigger() override;

    void Update(float dt) override;

    const tbShape& GetBox() const { return m_box; }
    bool IsOccupied() const { return m_occupied; }

private:
    void SetSceneByte(bool on);

    tbShape m_box;
    bool m_occupied = false;
};
