#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "npc/ShipCrewBehavior.h"

class AirshipWheel;
class MapTravelMenu;

/// The helmsman at the airship's wheel ("shipWheel"). He steers, opens the travel menu when the
/// king asks for it, tells the story so far and announces each story milestone once, strikes a
/// pose while the king idles, watches and jumps at the boat that attacks the ship, and plays the
/// states the cutscenes ask of him. The cutscenes find him by his type id.
class ShipWheelBehavior : public ShipCrewBehavior {
    TB_COMPONENT_TYPE(ShipWheelBehavior)

public:
    enum State : int32 {
        kState_Steer = 0,
        kState_AttackAlert = 1,
        kState_Watch = 2,
        kState_Run = 3,
        kState_Jump = 4,
        kState_FlyBy = 5,
        kState_CutsceneWave = 6,
        kState_CutsceneRun = 7,
        kState_CutsceneFall = 8,
        kState_BossIntro = 9,
    };
    /// The seven story milestones, announced in order.
    static constexpr int32 kMilestones = 7;
    static constexpr int32 kFirstStoryCondition = 8;
    static constexpr int32 kLastStoryCondition = 14;
    static constexpr int32 kFancyShip1 = 219;
    static constexpr int32 kFancyShip2 = 220;

    explicit ShipWheelBehavior(const Context& context);
    ~ShipWheelBehavior() override;

    void Update(float dt) override;
    void OnEnterState() override;
    void UpdateState() override;
    void OnEvent(int32 code) override;

    // The cutscenes' entry points.
    void Wave() { m_state.SetState(kState_CutsceneWave); }
    void RunOnDeck() { m_state.SetState(kState_CutsceneRun); }
    void Fall() { m_state.SetState(kState_CutsceneFall); }

    /// 0 nothing met yet, 1 every met milestone announced, 2 one is waiting to be announced,
    /// 3 all seven announced; `met` is the number of story conditions met.
    static int32 StoryProgress(int32 met, uint32 hubFlags);
    /// The milestone (1-7) the next story end announces, 0 when none is due.
    static int32 MilestoneDue(int32 met, uint32 hubFlags);
    /// The story conditions met in the current slot.
    static int32 CountStoryConditionsMet();
    /// Sets the lowest due milestone's bit; false when none was due.
    static bool AnnounceMilestone();

    enum Pose : int32 { kPose_None, kPose_Wave, kPose_Thinking };
    struct LineInputs {
        uint32 towerFlags;
        uint32 hubFlags;
        bool fancyShip1Active;
        bool fancyShip2Active;
        /// No boss waits on the current map node and the second map was reached.
        bool free;
        int32 story;
    };
    struct Line {
        const char* key;
        Pose pose;
        /// The line tells the story up to date: the visit remembers it was heard.
        bool storyHeard;
    };
    static Line ChooseLineFor(const LineInputs& inputs);
    /// Whether the king may travel freely from the slot's current node.
    static bool IsFreeToTravel(uint64 progressFlags, uint32 mapReached, uint32 currentNode);
    /// Chooses his line for the current slot and starts its pose unless he was talked to.
    void ChooseLine();

    AirshipWheel* GetWheel() const { return m_wheel; }
    MapTravelMenu* GetTravelMenu() const { return m_travelMenu; }

private:
    void UpdateSteer(f32 dt);
    void BackToSteering();
    void WheelPlays(const char* sequence, f32 speed = 1.0f);
    void SetWheelSpeed(f32 speed);
    void RemoveWheel();
    void Step(f32 dt, bool fallAnim);
    /// Turns round at the view's edges and runs on; false without a camera.
    void RunInView(f32 dt, f32 speed, f32 leftMargin, f32 rightMargin);
    void CloseTravelMenu();

    MapTravelMenu* m_travelMenu = nullptr;
    tbVector3 m_jumpStart;
    tbVector3 m_velocity;
    tbVector3 m_accel;
    AirshipWheel* m_wheel = nullptr;
    bool m_bossIntroSynced = false;
    bool m_greetPose = false;
    f32 m_lookTime = 0.0f;
    int32 m_poseIndex = 0;
    bool m_talkedTo = false;
    bool m_dialogueSeen = false;
};
