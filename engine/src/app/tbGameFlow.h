#pragma once

#include "app/tbTransitionKind.h"
#include "core/tbTypes.h"

class tbGameFlowTransition;
class tbList;
class tbWorld;

/// The game-state machine: owns the worlds of the current state and changes state behind an
/// out transition (covering) and an in transition (uncovering).
class tbGameFlow {
public:
    static constexpr int32 kGameStateNone = 453;

    /// Builds and adds (AddWorld) the worlds of the new state.
    typedef int32 (*WorldFactory)(int32 previousState, int32 newState);

    /// Negative times pick the kind's default duration. Returns 0 when a change is already
    /// pending (the request is dropped), 1 otherwise.
    static int32 ChangeState(int32 state, int32 inKind, int32 outKind, float inTime = -1.0f, float outTime = -1.0f,
                             float outHold = 0.0f);
    /// Takes ownership of both transitions (either may be null); drops them when busy.
    static void ChangeStateWithTransitions(int32 state, tbGameFlowTransition* in, tbGameFlowTransition* out);

    /// Runs a pending change a step at a time behind its transitions, then the worlds of the current state.
    static void Update(float dt);

    /// The current game state; kGameStateNone before the first change.
    static int32 GetState();
    /// The state a pending change goes to; kGameStateNone when none is pending.
    static int32 GetNextState();
    /// The state before the last change.
    static int32 GetPreviousState();
    /// Whether a change has been asked for and not yet made.
    static bool IsChangingState();
    /// Whether the covering transition has finished its pattern and holds the screen covered.
    static bool IsFadeHolding();
    /// Whether a covering or an uncovering transition is still running.
    static bool HasTransition();
    /// The transition that covers the screen before the change, and the one that uncovers it
    /// after; null when there is none.
    static const tbGameFlowTransition* GetCoveringTransition();
    static const tbGameFlowTransition* GetUncoveringTransition();
    /// Seconds into the running transition; 0 without one.
    static float GetTransitionElapsed();
    /// How far a change has gone: 0 none, 2 the old worlds go, 4 the new state's worlds are built.
    static int32 GetChangeStep();

    /// The game's hook that builds each new state's worlds.
    static void SetWorldFactory(WorldFactory factory);
    /// Lets the change go on while the covering transition holds, its hold shortened by the time the new worlds took to build.
    static void SetStepwiseChange(bool stepwise);

    /// Adds a world to the current state; the game flow owns it from then on.
    static void AddWorld(tbWorld* world);
    /// Deletes every world of the current state.
    static void DestroyWorlds();
    /// The current state's worlds (tbWorld), in the order added.
    static const tbList& GetWorlds();
    /// Deletes the worlds and both transitions.
    static void Shutdown();
    /// Shutdown, and back to no state and no factory (tests, and a fresh run).
    static void Reset();
};
