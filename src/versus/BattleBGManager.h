#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class tbEnv;
class tbSpawnPoint;

/// The background manager of a versus stage: it draws the stage's variants (the hull and the
/// crew), keeps the flag byte that stage objects read (a skiff with a rooster shows it at once
/// while it is set) and steps the layers' palettes. It moves no scenery of its own: a stage's
/// background is its level's layers.
class BattleBGManager : public tbActor {
public:
    static constexpr int32 kTypeKey = 438;

    /// Picks its hull variant (0 to 2) and its stage variant (0 to 8) at random; the king's
    /// hull abilities follow the first.
    BattleBGManager(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~BattleBGManager() override;

    /// Every level layer of the screen takes palette swap `step` (0 to 5) and the controller
    /// lights `light`.
    static void SetPaletteStep(tbEnv* env, int32 step, uint32 light);

    void SetBackgroundFlag(bool on) { m_flag = on ? 1 : 0; }
    bool IsBackgroundFlagSet() const { return m_flag != 0; }
    /// The running stage's manager; null outside a versus stage.
    static BattleBGManager* GetInstance() { return s_instance; }
    /// The stage's random variant (0 to 8, drawn when the stage is built): it decides which crew
    /// members stand in the stage and which airship banners open.
    static constexpr int32 kStageVariants = 9;
    int32 GetStageVariant() const { return m_stageVariant; }
    void SetStageVariant(int32 variant) { m_stageVariant = variant; }

private:
    uint8 m_flag = 0;
    int32 m_stageVariant = -1;
    static BattleBGManager* s_instance;
};
