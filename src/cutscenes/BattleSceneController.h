#pragma once

#include "core/tbTypes.h"
#include "cutscenes/ActorCameraTarget.h"
#include "data/tbStringTable.h"
#include "frontend/StartToSkip.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"

class CinemaEventBattle;
class EntitySplineComponent;
class Player;
class gkEnv;
class tbTextComponent;

/// The actor of the versus story's cinematic levels: it builds the level's one scene (the
/// character intro, or the outro of the current story index), carries the camera along the
/// level's path, spawns the intro's opponents at their markers and leaves the level once its
/// time has run out. It reads nothing back from the scene. While the level plays it shows one
/// page of story text, the story fighter's intro or ending text from the menu text table
/// (StoryTextKey), centred low on the screen in the HUD pass, and hides it once it asks to leave.
/// It plays no music of its own (no tracks are defined for these levels); the skip prompt,
/// offered to every human of the run once the level has settled, leaves the level at once for
/// where its timer would have led.
class BattleSceneController : public tbActor {
public:
    static constexpr int32 kTypeKey = 440;
    static constexpr int32 kStoryCount = 20;
    static constexpr int32 kOpponentCount = 2;
    /// Seconds from the level's start to the change of level, unless "LEAVETIME" says.
    static constexpr f32 kDefaultLeaveTime = 30.0f;
    /// Seconds before the skip prompt listens.
    static constexpr f32 kSkipFrom = 0.5f;

    BattleSceneController(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~BattleSceneController() override;

    void Update(float dt) override;

    /// The versus adventure's current story index (0 to 19), -1 when none: the one place the
    /// scenes and the controller read it.
    static int32 GetStoryIndex();
    /// The scene of a game state and story index with (env, controller), or null.
    static CinemaEventBattle* BuildScene(int32 state, int32 storyIndex, gkEnv* env, BattleSceneController* controller);

    CinemaEventBattle* GetScene() const { return m_scene; }
    EntitySplineComponent* GetPath() const { return m_path; }
    /// Opponent 0 stands at "enemy_1", 1 at "enemy_2"; null when not spawned or gone.
    Player* GetOpponent(int32 index) const;
    f32 GetLeaveTime() const { return m_leaveTime; }
    void SetLeaveTime(f32 seconds) { m_leaveTime = seconds; }
    /// Takes a scene built apart (a test's) as the level's one scene, owned.
    void AdoptScene(CinemaEventBattle* scene);
    bool HasAskedToLeave() const { return m_leaveAsked != 0; }
    StartToSkip& GetSkip() { return m_skip; }
    /// Where the level goes when its time has run out.
    static int32 GetNextState(int32 state);
    /// The story text's key of a scene level ("battle_story_intro_%02d" for the intro state,
    /// "battle_story_ending_%02d" otherwise) for a story fighter 0 to 19; false outside them.
    static bool StoryTextKey(int32 state, int32 fighter, char* out, size_t size);
    /// The page of story text; null when the table had no text for the level's fighter.
    tbTextComponent* GetStoryText() const { return m_storyText; }

private:
    void SpawnOpponents();
    void ShowStoryText(int32 state);
    void Leave();

    EntitySplineComponent* m_path = nullptr;
    CinemaEventBattle* m_scene = nullptr;
    ActorCameraTarget m_cameraTarget;
    tbActorRef m_opponents[kOpponentCount];
    f32 m_time = 0.0f;
    f32 m_leaveTime = kDefaultLeaveTime;
    uint8 m_leaveAsked = 0;
    StartToSkip m_skip;
    tbStringTable m_strings;
    tbTextComponent* m_storyText = nullptr;
};
