#pragma once

#include <memory>
#include <vector>

#include "core/tbTypes.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "npc/NPCEntity.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class ClimbGameHUD;
class ClimbGameKillLine;
class Player;
class TransitionScreenComponent;
class gkEnv;
class tbAnimComponent;
class tbGameCamera;
class tbSoundComponent;

/// The host of the tower climb. Talked to, he offers the game; once accepted he opens the door,
/// lowers five platforms for the heroes, lifts them into an endless shaft and chases them up it
/// with a line of lightning in tow, while he stamps course sections from templates kept in the
/// level above the view: sixteen chosen by difficulty, then the goal. The goal pays out; the
/// lightning, a fall off the bottom of the view or every hero's death ends the game.
class ClimbGameNPC final : public NPCEntity, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 292;
    enum State : int32 {
        kState_Idle = 0,
        kState_Door = 1,
        kState_Lightning = 2,
        kState_Rise = 3,
        kState_Climb = 4,
        kState_Success = 5,
        kState_Fade = 6,
        kState_Reset = 7,
        kState_Result = 8,
        kState_Close = 9,
    };
    static constexpr int32 kSectionMax = 30;
    /// Section numbers examined for templates: 0 to this.
    static constexpr int32 kLastTemplate = 20;
    static constexpr int32 kCourseSteps = 16;
    static constexpr int32 kLevelCount = 4;
    /// The record the goal template takes.
    static constexpr int32 kGoalRecord = 18;
    /// A draw equal to one of this many previous steps is drawn again.
    static constexpr int32 kRepeatWindow = 7;
    static constexpr int32 kMostDraws = 100;
    static constexpr int32 kPlatformCount = 5;
    static constexpr int32 kRopeCount = 14;
    static constexpr f32 kGrid = 1.6f;
    static constexpr f32 kFirstSectionHeight = 12.8f;
    static constexpr f32 kSectionHeight = 46.4f;
    static constexpr f32 kStartHostHeight = 16.8f;
    static constexpr int32 kFirstWinGold = 1700;
    static constexpr int32 kLaterWinGold = 200;
    /// The slot's info-flag bit of the first win.
    static constexpr uint32 kFirstWinFlag = 8;
    static constexpr const char* kTrigger = "TriggerClimbGame";
    static constexpr const char* kBundle = "NPCs/miniGameRuzeze.anb";

    /// The difficulty of each course step.
    static const int32 s_difficultyGoals[kCourseSteps];

    struct Section {
        bool enabled;
        tbVector3 bottom;
        tbVector3 top;
        bool mirror;
        int32 words[2];
        int32 level;
    };

    ClimbGameNPC(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~ClimbGameNPC() override;
    ClimbGameNPC(const ClimbGameNPC&) = delete;
    ClimbGameNPC& operator=(const ClimbGameNPC&) = delete;

    void Update(float dt) override;
    void OnEvent(int32 code) override { (void)code; }
    void OnEnterState() override;
    void UpdateState() override;

    /// Reads the section templates and draws the course; false (logged) when the level offers
    /// no enabled section at all, and the course is then left empty.
    bool BuildCourse();
    /// Draws the sixteen steps from the per-level lists. A level without a section borrows the
    /// nearest level that has one (logged); false when every list is empty.
    static bool DrawCourse(const int32 lists[kLevelCount][kSectionMax], const int32 counts[kLevelCount],
                           int32 course[kCourseSteps]);
    /// Stamps the section template `index` above the view.
    void SetupSection(int32 index);
    /// Starts the climb's counters and opens the camera's bounds upward for the shaft.
    void BeginCourse();
    /// Pays the win: more gold the first time, which the slot remembers.
    void PayReward();
    /// The climb's bookkeeping of states 3 and 4: climbed distance, stamping, culling, the wrap.
    void UpdateClimb();
    void CullFallen();
    void ClearCourse();
    void RemovePlatforms();
    void CentreHero();
    void SetDepth(f32 depth);
    void SetTopBackgroundVisible(bool on);
    void SetBottomBackgroundVisible(bool on);
    void SetEmoLayersVisible(bool on);

    /// The hero's progress (0 to 100) after climbing `climbed` units.
    static int32 HeroProgress(f32 climbed);
    /// The host's progress for his height; not capped.
    static int32 HostProgress(f32 height);
    /// How fast the host rises: slower while he is on screen and in the first half.
    static f32 HostSpeed(bool onScreen, int32 heroProgress);
    /// The gold a win pays: more the first time.
    static int32 RewardFor(bool firstWin);
    /// Truncated toward zero to a multiple of `step`.
    static f32 TruncateToStep(f32 value, f32 step);
    /// A template's stamp box from its two corners, every coordinate on the grid.
    static tbShape TemplateBox(const tbVector3& bottom, const tbVector3& top);
    /// The x a mirrored stamp gives an entity of `type` at `offsetX` into the box.
    static f32 MirroredX(int32 type, f32 boundsRight, f32 offsetX);

    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    ClimbGameHUD* GetHUD() const { return m_hud; }
    ClimbGameKillLine* GetKillLine() const;
    tbActor* GetPlatform(int32 i) const { return i >= 0 && i < kPlatformCount ? m_platforms[i].Get() : nullptr; }
    const Section& GetSection(int32 i) const { return m_sections[i]; }
    int32 GetSectionCount() const { return m_sectionCount; }
    const int32* GetCourse() const { return m_course; }
    int32 GetSectionsBuilt() const { return m_sectionsBuilt; }
    int32 CountStamped() const { return int32(m_stamped.size()); }
    /// What the course stamped, null for one already gone.
    tbActor* GetStamped(int32 i) const { return i >= 0 && i < CountStamped() ? m_stamped[size_t(i)]->Get() : nullptr; }
    int32 GetCurrentSection() const { return m_currentSection; }
    bool IsLastSectionMirrored() const { return m_lastMirror; }
    bool IsFinalPlaced() const { return m_finalPlaced; }
    bool IsSuccess() const { return m_success; }
    /// The gold the last win paid (0 before any).
    int32 GetLastReward() const { return m_lastReward; }
    bool IsClimbActive() const { return m_climbActive; }
    f32 GetClimbed() const { return m_climbed; }
    f32 GetHostHeight() const { return m_hostHeight; }
    f32 GetFinishHeight() const { return m_finishHeight; }
    f32 GetNextBase() const { return m_nextBase; }
    f32 GetSectionHeight() const { return m_sectionHeight; }
    const tbVector3& GetDoorOffset() const { return m_doorOffset; }
    const tbVector3& GetLoopBottom() const { return m_loopBottom; }
    const tbVector3& GetLoopTop() const { return m_loopTop; }

private:
    gkEnv* Screen() const;
    tbGameCamera* Camera() const;
    tbShape ViewBounds() const;
    tbVector3 Marker(const char* name) const;
    void ReadMarkers();
    void SetDialogue(const char* key);
    void SetLayerVisible(int32 index, bool on);
    void SetDoorOffset(f32 y);
    void SpawnPlatforms();
    void MovePlatformsToward(f32 y, f32 speed, f32 dt);
    void RemoveKillLine();
    void StampSpawnPoint(tbSpawnPoint* point, const tbShape& box, f32 base, bool mirror);
    void EnterState(int32 state);
    void EnterDoor(gkEnv* screen);
    void EnterClimb(gkEnv* screen, tbGameCamera* camera);
    void EnterReset(gkEnv* screen, tbGameCamera* camera);
    void EnterClose(gkEnv* screen, tbGameCamera* camera);
    void UpdateClimbState(f32 dt);
    /// Ends the climb as lost: the heroes stop, go to `heroState` and lose control.
    void LoseClimb(int32 heroState);
    void UpdateSuccess(f32 dt);
    void UpdateReset(f32 dt);
    void UpdateRopes();

    tbStateComponent m_state;
    tbSoundComponent* m_sound = nullptr;
    int32 m_doorLayer = -1;
    tbVector3 m_doorOffset;
    int32 m_playfieldLayer = -1;
    tbVector3 m_loopBottom;
    tbVector3 m_loopTop;
    Section m_sections[kSectionMax] = {};
    int32 m_sectionCount = 0;
    int32 m_course[kCourseSteps] = {};
    tbAnimComponent* m_ropes[kRopeCount] = {};
    bool m_topBackground = true;
    bool m_bottomBackground = true;
    ClimbGameHUD* m_hud = nullptr;
    TransitionScreenComponent* m_transition = nullptr;
    tbShape m_savedBounds;
    bool m_savedUseBounds = false;
    f32 m_highestTop = 0.0f;
    f32 m_climbed = 0.0f;
    f32 m_hostHeight = kStartHostHeight;
    bool m_wrapped = false;
    f32 m_nextBase = 0.0f;
    f32 m_sectionHeight = kFirstSectionHeight;
    int32 m_currentSection = -1;
    bool m_lastMirror = false;
    int32 m_nextSection = 0;
    int32 m_sectionsBuilt = 0;
    int32 m_lastLevel = 0;
    f32 m_climbTime = 0.0f;
    tbActorRef m_platforms[kPlatformCount];
    tbActorRef m_killLine;
    /// Everything the course stamped, so that the reset removes only that.
    std::vector<std::unique_ptr<tbActorRef>> m_stamped;
    bool m_finalPlaced = false;
    bool m_success = false;
    f32 m_finishHeight = 0.0f;
    bool m_talked = false;
    bool m_climbActive = false;
    tbVector3 m_spawnPosition;
    bool m_musicStopped = false;
    bool m_transitionStarted = false;
    bool m_burstThrown = false;
    int32 m_lastReward = 0;
};
