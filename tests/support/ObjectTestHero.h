#pragma once

#include <string>

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "player/Player.h"

class ObjectTestScreen;
class tbAnimComponent;

/// A hero for level-object tests: the player base with a chosen character type, ground
/// contact set by the test, and a record of what warps, doors and camera marks asked of it.
/// EnterFlipDoor keeps the exit point and enters the door state at once, as a hero does.
class ObjectTestHero : public Player {
public:
    /// Added to the screen's actors and to its players.
    static ObjectTestHero* Add(ObjectTestScreen& screen, const tbVector3& at, int32 playerIndex = 0,
                               int32 characterType = 0);

    ObjectTestHero(tbEnv* env, const tbVector3& at, int32 playerIndex, int32 characterType);

    /// The hero's sprite shows the bundle (riders hang by it, doors take its palette).
    tbAnimComponent* AddSprite(const std::string& bundle);
    /// Puts the player in a state now, without waiting for its next update.
    void EnterState(int32 state);

    bool IsOnGround() const override { return m_onGround; }
    void SetOnGround(bool on) { m_onGround = on; }

    bool GrabBonusWarp(tbActor* warp) override;
    void EnterFlipDoor(tbActor* door, const tbVector3& exitPoint) override;
    void GetFlipDoorTarget(tbVector3* out) const override { *out = m_doorTarget; }
    void SetFlipDoorTarget(const tbVector3& target) { m_doorTarget = target; }
    void StartKnockback() override { ++m_knockbacks; }
    bool IsPerforming() const override { return m_performing; }
    void SetPerforming(bool on) { m_performing = on; }
    void SetCameraAnchor(const tbVector3& point, bool on, f32 timer) override;
    void SetCameraAnchorTimer(f32 seconds) override { m_anchorTimer = seconds; }
    void PlayCampaignSound() override { ++m_campaignSounds; }
    void SetDisplacerEnabled(bool enabled) override { m_displacerEnabled = enabled; }

    int32 GetGrabCount() const { return m_grabs; }
    tbActor* GetGrabbedWarp() const { return m_grabbed; }
    int32 GetDoorCount() const { return m_doors; }
    tbActor* GetDoor() const { return m_door; }
    int32 GetKnockbackCount() const { return m_knockbacks; }
    const tbVector3& GetAnchorPoint() const { return m_anchorPoint; }
    bool IsAnchorOn() const { return m_anchorOn; }
    f32 GetAnchorTimer() const { return m_anchorTimer; }
    int32 GetCampaignSoundCount() const { return m_campaignSounds; }
    bool IsDisplacerEnabled() const { return m_displacerEnabled; }

private:
    bool m_onGround = true;
    bool m_performing = false;
    int32 m_grabs = 0;
    tbActor* m_grabbed = nullptr;
    int32 m_doors = 0;
    tbActor* m_door = nullptr;
    tbVector3 m_doorTarget;
    int32 m_knockbacks = 0;
    tbVector3 m_anchorPoint;
    bool m_anchorOn = false;
    f32 m_anchorTimer = -1.0f;
    int32 m_campaignSounds = 0;
    bool m_displacerEnabled = true;
};
