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

    static void Update(float dt);

    static int32 GetState();
    static int32 GetNextState();
    static int32 GetPreviousState();
    static bool IsChangingState();
    static bool IsFadeHolding();
    static bool HasTransition();
    /// The transition that covers the screen before the change, and the one that uncovers it
    /// after; null when there is none.
    static const tbGameFlowTransition* GetCoveringTransition();
    static const tbGameFlowTransition* GetUncoveringTransition();
    static float GetTransitionElapsed();
    static int32 GetChangeStep();

    static void SetWorldFactory(WorldFactory factory);
    static void SetStepwiseChange(bool stepwise);

    static void AddWorld(tbWorld* world);
    static void DestroyWorlds();
    static const tbList& GetWorlds();
    /// Deletes the worlds and both transitions.
    static void Shutdown();
    /// Shutdown, and back to no state and no factory (tests, and a fresh run).
    static void Reset();
};
