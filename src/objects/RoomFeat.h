#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class tbSpawnPoint;

/// The marker of a hero's secret room: a second after the room is entered (counted only while
/// no screen transition runs and no dialogue has run for half a second) it unlocks the room's
/// achievement; in the alchemist's room it shows the extra background of a finished save; it
/// offers the sepia scene a save-and-leave step. Entity type 226.
class RoomFeat : public tbActor {
public:
    static constexpr int32 kTypeKey = 226;
    static constexpr f32 kDelay = 1.0f;
    static constexpr f32 kDialogueQuietTime = 0.5f;
    static constexpr const char* kGamePlusLayer = "PF_BG_DEVOVE_GAMEPLUS";

    /// The achievement a "feat" value unlocks; -1 for a value no room has.
    static int32 AchievementOf(const char* feat);
    /// The room feat of the screen, while one exists.
    static RoomFeat* GetCurrent() { return s_current; }

    RoomFeat(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~RoomFeat() override;

    void Update(float dt) override;
    /// Saves the game with the current slot and leaves the level with the fades of a clear.
    void SaveAndLeave();

    f32 GetDelay() const { return m_delay; }
    const char* GetFeat() const { return m_feat; }

private:
    static RoomFeat* s_current;

    f32 m_delay = kDelay;
    const char* m_feat = "";
};
