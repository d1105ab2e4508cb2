#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "cutscenes/ActorCameraTarget.h"
#include "data/tbStringTable.h"
#include "frontend/StartToSkip.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class CinemaEvent;
class EntitySplineComponent;
class tbShapeDraw;
class tbTextComponent;

/// The actor of an ending level: it moves along its spawn point's path while the game camera
/// follows it, builds the hero's scene for the level (an owned component), shows the place's
/// title and the description under it, keeps the hero's ending theme playing and offers the
/// skip prompt; once its path has ended and its stop time has run out it goes on to the next
/// level of the hero's ending. A scene may stop the path, start the stop countdown itself or
/// keep the path's end from starting it. In the hub levels the same spawn point builds nothing:
/// the controller removes itself at once.
class CameraController : public tbActor {
public:
    static constexpr int32 kTypeKey = 166;
    /// Seconds between the path's end and the change of level, unless "STOPTIME" says.
    static constexpr f32 kDefaultStopTime = 4.0f;
    /// The skip prompt wakes after this long, so that the press that ended the last level
    /// does not skip this one.
    static constexpr f32 kSkipFrom = 0.5f;
    /// How far the title rises while the description fades in.
    static constexpr f32 kTitleRise = 0.6f;
    /// The description's fade-in rate, per second, once the title is half way up.
    static constexpr f32 kDescFadeRate = 0.5f;
    /// The box behind the texts is one outlined rectangle.
    static constexpr int32 kBoxLines = 4;

    /// A change of game state: the state, the fade kinds and times, and the hold at the cover.
    struct Change {
        int32 state;
        int32 fadeOut, fadeIn;
        f32 fadeOutTime, fadeInTime, hold;
        /// Asked with the game flow's stepwise change.
        bool stepwise;
        /// The world's start-pause byte is cleared first, so that the level plays on under the
        /// fade.
        bool releaseHold;
        /// Not a plain change: the sepia flashback's own two coloured fades.
        bool sepia;
    };

    CameraController(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~CameraController() override;

    void Update(float dt) override;

    // What the scenes use.
    /// While set, the stop time counts down; at its end the level changes.
    void SetStopFlag(bool on) { m_pathFinished = on ? 1 : 0; }
    bool IsStopFlagSet() const { return m_pathFinished != 0; }
    /// While set, the end of the path sets the stop flag.
    void SetAutoStop(bool on) { m_acceptPathEnd = on ? 1 : 0; }
    bool IsAutoStop() const { return m_acceptPathEnd != 0; }
    /// The controller stays where it is from now on.
    void StopPath();
    bool IsPathStopped() const;
    EntitySplineComponent* GetPath() const { return m_path; }

    /// Leaves the reaper's locket vignette for the sepia flashback, through two pale fades and
    /// its chime.
    static void GoToSepiaPost();

    CinemaEvent* GetScene() const { return m_scene; }
    f32 GetStopTime() const { return m_stopTime; }
    f32 GetStartTime() const { return m_startTime; }
    f32 GetTextDelay() const { return m_textDelay; }
    /// The description's opacity before clamping: 0 while its delay runs, above 1 once shown.
    f32 GetDescAlpha() const { return m_descAlpha; }
    bool ShowsTexts() const { return m_showTexts != 0; }
    bool HasDescription() const { return m_hasDesc != 0; }
    /// How far the title stands above its rest position.
    f32 GetTitleRise() const { return m_titleRise; }
    tbTextComponent* GetTitle() const { return m_title; }
    tbTextComponent* GetDescription() const { return m_desc; }
    tbShapeDraw* GetBox() const { return m_box; }
    StartToSkip& GetSkip() { return m_skip; }
    bool IsRemoved() const { return m_removed != 0; }

    /// Where the ending of `hero` goes on from `state` once a level's stop time has run out.
    static Change NextChange(int32 state, uint32 hero);
    /// Where a skip in `state` goes.
    static Change SkipChange(int32 state);
    /// The ending theme of a hero (in sound scene 2), and whether `state` keeps it playing.
    static int32 ThemeOf(uint32 hero);
    static bool PlaysTheme(int32 state);
    /// Whether leaving for `next` keeps the theme playing on into the next vignette.
    static bool KeepsTheme(int32 next);

private:
    /// The path's mover ended a run: an arrival at its far end starts the stop countdown
    /// while the auto-stop flag is set.
    static void OnPathEnd(bool reachedEnd, void* controller);
    void MakeTexts();
    void ShowTexts(uint32 hero, int32 state);
    void UpdateTexts(f32 dt);
    void StartTheme(uint32 hero, int32 state);
    /// The alchemist's vignettes that need their own view: texts drawn on top, or the camera
    /// held in the controller's room.
    void SetUpAlchemistView(int32 state);
    bool RequestChange(const Change& change);

    StartToSkip m_skip;
    tbTween m_titleTween;
    tbStringTable m_menuText;
    ActorCameraTarget m_cameraTarget;
    EntitySplineComponent* m_path = nullptr;
    CinemaEvent* m_scene = nullptr;
    tbShapeDraw* m_box = nullptr;
    tbTextComponent* m_title = nullptr;
    tbTextComponent* m_desc = nullptr;
    tbVector3 m_titleBase;
    f32 m_titleRise = 0.0f;
    f32 m_descAlpha = 1.0f;
    f32 m_textDelay = 0.0f;
    f32 m_stopTime = kDefaultStopTime;
    f32 m_startTime = 0.0f;
    int32 m_state = 0;
    uint32 m_hero = 0;
    uint8 m_pathFinished = 0;
    uint8 m_acceptPathEnd = 1;
    uint8 m_showTexts = 0;
    uint8 m_hasDesc = 0;
    uint8 m_removed = 0;
    uint8 m_changeAsked = 0;
};
