#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class tbEnv;
class tbSpawnPoint;

/// The background manager of a versus stage. Its scenery is not built yet: it keeps the flag
/// byte that stage objects read (a skiff with a rooster shows it at once while it is set).
class BattleBGManager : public tbActor {
public:
    static constexpr int32 kTypeKey = 438;

    BattleBGManager(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);

    void SetBackgroundFlag(bool on) { m_flag = on ? 1 : 0; }
    bool IsBackgroundFlagSet() const { return m_flag != 0; }

private:
    uint8 m_flag = 0;
};
