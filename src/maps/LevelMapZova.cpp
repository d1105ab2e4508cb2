#include "maps/LevelMapZova.h"

#include "core/tbAssert.h"

bool LevelMapZova::HasStageBoss(int32 gameState) {
    static bool s_logged = false;
    if (!s_logged) {
        s_logged = true;
        tbLog("LevelMapZova: the king's stage table is not built; state %d counts as a stage without a boss\n", gameState);
    }
    return false;
}
