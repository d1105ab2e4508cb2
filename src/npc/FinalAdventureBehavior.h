#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "npc/ShipCrewBehavior.h"

/// The king's final leap ("finalAdventure"). On its trigger the NPC seizes the king, leaps high
/// with him, spins and falls out of view under the camera; when the king carries his companion
/// the level ends with a white fade into the fairy glade, else he gets control back. The figure
/// is there only once the slot's encounter bit 12 is set.
class FinalAdventureBehavior : public ShipCrewBehavior {
    TB_COMPONENT_TYPE(FinalAdventureBehavior)

public:
    enum State : int32 { kState_Waiting = 0, kState_Leap = 1 };
    static constexpr uint32 kEncounter_Present = 1u << 12;
    static constexpr int32 kPlayerState_Held = 73;
    /// Without the companion control returns at this time; with it the players drop to one
    /// heart a little later and the level ends.
    static constexpr f32 kControlSeconds = 4.2f;
    static constexpr f32 kHealthSeconds = 4.95f;
    static constexpr f32 kExitSeconds = 6.2f;
    static constexpr f32 kCameraDrop = 32.0f;
    /// The session's level-exit mode of a scripted exit.
    static constexpr int32 kLevelExitMode_Scene = 3;

    explicit FinalAdventureBehavior(const Context& context);
    ~FinalAdventureBehavior() override;

    void Update(float dt) override;
    void OnEnterState() override;
    void UpdateState() override;

    bool IsFalling() const { return m_falling; }
    bool AreTweensRunning() const { return m_tweensRunning; }

private:
    /// Everyone plays the sequence: the NPC and every active player.
    void PlayAll(const char* name, int32 loops);
    void MovePlayersHere(const tbVector3& at);
    void UpdateLeap(f32 dt);

    tbTween m_cameraTween;
    tbVector3 m_cameraFrom, m_cameraTo;
    tbTween m_tweenX, m_tweenY;
    tbVector3 m_from, m_to;
    f32 m_fallDelay = 0.3f;
    bool m_falling = false;
    bool m_tweensRunning = false;
};
