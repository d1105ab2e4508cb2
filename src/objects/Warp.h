#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class tbComponent;
class tbEnv;
class tbSpawnPoint;

/// The level's exit warp (entity type 2): an invisible tall trigger. A player inside it ends the
/// story, leaves the level (with the stage's bit in the king's relic courses) or, where the level
/// forbids leaving ("ESCAPE"), opens the leave-level prompt; in a challenge it clears the
/// challenge. A warp marked "CLEAR" ends a stage that has no boss to beat: outside the king's
/// campaign it asks the screen for the stage clear, so the map records the stage as cleared. A relic course keeps its exit shut until the merchant's relic is bought: the lock
/// lives with the level's screen and idles every warp on it, so a level that never locks it
/// starts open.
class Warp : public tbActor {
public:
    static constexpr int32 kTypeKey = 2;
    /// The trigger box around the warp.
    static constexpr f32 kHalfX = 1.2f, kHalfY = 10.8f;
    /// After the prompt closes, a player still in the warp waits this long for it again.
    static constexpr f32 kPromptCooldown = 3.0f;
    /// The session flag of the demo, which idles the warps in the king campaign.
    static constexpr int32 kDemoFlag = 233;
    /// The state the session resumes after a story's end.
    static constexpr int32 kStoryResumeState = 451;
    /// The pause menu's mode that offers leaving the level.
    static constexpr int32 kPromptContext = 2;

    Warp(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~Warp() override;

    void Update(float dt) override;

    /// Marks the warp as the story's end (the towns' call), kept with its spawn point.
    void SetEndsStory(bool on);
    bool EndsStory() const { return m_endsStory != 0; }
    bool CanLeave() const { return m_canLeave != 0; }
    bool ClearsStage() const { return m_clearsStage != 0; }
    /// Some enemy of `env` is still alive.
    static bool AnyEnemyStanding(tbEnv* env);
    bool IsUsed() const { return m_used != 0; }
    tbComponent* GetPrompt() const { return m_prompt; }
    f32 GetPromptCooldown() const { return m_promptCooldown; }

    /// The progress bit that leaving a relic course sets: one per course, 0 elsewhere.
    static uint64 StageBitFor(int32 gameState);
    /// The state a left level goes to: the one after the stage, the map instead of three.
    static int32 ExitStateFor(int32 nextState);

    static void SetLocked(tbEnv* env, bool locked);
    static bool IsLocked(const tbEnv* env);

private:
    bool HasPlayerInside() const;
    void Leave();
    void UpdatePrompt(f32 dt);

    uint8 m_endsStory = 0;
    uint8 m_used = 0;
    uint8 m_canLeave = 1;
    uint8 m_clearsStage = 0;
    tbComponent* m_prompt = nullptr;
    f32 m_promptCooldown = 0.0f;
};
