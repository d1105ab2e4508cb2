#pragma once

#include "core/tbTypes.h"
#include "scene/tbActor.h"

class gkEnvPlayer;

/// An invisible marker of the camera's framing. The plain marker switches the game camera
/// between its normal and its alternative room set as the first player passes below or back
/// above its height (going back up waits for the ground), and a drop below it on its left
/// stages the encounter with the first hero's double. The "STAYHIGH" marker switches nothing:
/// it holds the first player's camera high while the player is below it, until the slot's
/// story has moved past the encounter.
class CameraSwitchEntity : public tbActor {
public:
    /// The story bit after which the high hold is gone for good, and the entry marker that
    /// brings it back (an arrival by catapult).
    static constexpr uint32 kDialogueEncounterOver = 0x80000;
    static constexpr int32 kEntryKeepsEncounter = 5;
    static constexpr uint32 kReturnedFlag = 0x100;
    static constexpr f32 kAnchorHoldTime = 30.0f;
    static constexpr f32 kBossOffsetX = 3.2f, kBossOffsetY = 2.4f;

    /// Builds the double at the marker's position (the bosses install it); null leaves the
    /// encounter unstaged.
    using DoubleMaker = tbActor* (*)(tbEnv* env, const tbVector3& markerPosition);
    static void SetDoubleMaker(DoubleMaker maker) { s_doubleMaker = maker; }

    CameraSwitchEntity(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);

    void Update(float dt) override;

    bool IsActive() const { return m_active != 0; }
    /// An inactive marker switches the camera no more (a scene that holds the camera itself
    /// turns it off).
    void SetActive(bool on) { m_active = on ? 1 : 0; }
    bool IsStayHigh() const { return m_stayHigh != 0; }
    /// The marker is above the first player: the camera is on its alternative side.
    bool IsCameraHigh() const { return m_cameraHigh != 0; }
    /// How many encounters with the double the marker has staged.
    int32 GetEncounterCount() const { return m_encounterCount; }

private:
    gkEnvPlayer* GetFirstPlayer() const;
    void ToggleCamera();
    void StartEncounter();

    uint8 m_active = 1;
    uint8 m_stayHigh = 0;
    uint8 m_cameraHigh = 0;
    int32 m_encounterCount = 0;
    static DoubleMaker s_doubleMaker;
};
