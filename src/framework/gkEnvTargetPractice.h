#pragma once

/// The manager of the versus target-practice mode as the rest of the game sees it: effects
/// only ask whether it runs (`g_targetPracticeManager` is set while it does).
class gkEnvTargetPractice {
public:
    virtual ~gkEnvTargetPractice() = default;
};

/// Set by the target-practice manager while that mode runs, null otherwise.
extern gkEnvTargetPractice* g_targetPracticeManager;
