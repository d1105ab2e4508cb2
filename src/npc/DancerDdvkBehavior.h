#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "npc/NPCBehavior.h"
#include "sound/tbSoundComponent.h"

class gkEnvPlayer;
class gkWorld;

/// The reaper campaign's dancer ("dancerDDVK"). A talk with her that ends on the trigger "Dance"
/// starts a routine of thirteen steps to her own music while the players stand still: slides,
/// spins, a leap up to the ledge above her home, poses at which the music holds and the hero
/// turns away, and a landing back home, with the controller lights pulsing to the music. At the
/// end she speaks, leaps off the screen and the reaper hero learns a new move (shown once); the
/// slot remembers the dance and she never appears again.
class DancerDdvkBehavior : public NPCBehavior {
public:
    static constexpr int32 kMusic = 68;
    static constexpr uint32 kDanced = 0x20000;
    /// Progress that lets the other players be walked beside her while she talks.
    static constexpr uint64 kPlacePartners = 0x80;
    /// The move the dance teaches, its item prompt and the hero type that learns it.
    static constexpr uint32 kUpgrade = 0x1;
    static constexpr int32 kUpgradeItem = 147;
    static constexpr int32 kReaperHeroType = 2;
    static constexpr f32 kLedgeHeight = 2.2f;
    static constexpr f32 kStereoRate = 7.0f;
    static constexpr int32 kLightPriority = 5;
    /// The steps of the routine, the steps after her last words, and her exit.
    static constexpr uint8 kLastDanceStep = 12;
    static constexpr uint8 kStep_Farewell = 24;
    static constexpr uint8 kStep_Leap = 25;
    static constexpr uint8 kStep_Gone = 26;
    static constexpr f32 kRewardTime = 1.4f;

    enum Phase : uint8 { kPhase_Waiting = 0, kPhase_Dancing = 1 };

    explicit DancerDdvkBehavior(const Context& context);

    void Update(float dt) override;
    /// What the trigger "Dance" does: the routine starts from its first step at the next update.
    void StartDance();
    /// Her last words; the routine goes on with her farewell.
    void FinishDance();

    /// The controller light colour at a play position of the music, in seconds.
    static uint32 PulseColour(f32 seconds);

    uint8 GetPhase() const { return m_phase; }
    uint8 GetStep() const { return m_step; }
    f32 GetStepTime() const { return m_stepTime; }
    bool ArePlayersPlaced() const { return m_playersPlaced; }
    const tbVector3& GetHome() const { return m_home; }

private:
    void NextStep();
    void RunStep(f32 dt);
    void StepOpening(f32 dt, NPCEntity* npc, NPCComponent* component, gkWorld* world, bool enter);
    void StepSlide(NPCEntity* npc, gkWorld* world, bool enter);
    void StepHoldPose(f32 dt, NPCEntity* npc, bool enter);
    void StepSpinSlide(NPCEntity* npc, gkWorld* world, bool enter);
    void StepSlashSlide(NPCEntity* npc, bool enter);
    void StepBow(NPCEntity* npc, bool enter);
    void StepFarewell();
    void StepLeapAway(f32 dt, NPCEntity* npc);
    void Pose(f32 dt);
    void SlideAndSpin(f32 slideUntil, f32 slideSpeed, f32 spinSpeed, int32 spins, const char* heroPose);
    void Leap(f32 dt, f32 gravity, f32 lowest, f32 xSpeed, f32 landing);
    void LeapHome(f32 dt);
    void Reward();
    void PlacePartners();
    void PulseLights();
    void HeroPose(const char* name, f32 rate);
    gkEnvPlayer* Hero() const;
    bool LoopsOut() const;
    bool InMotion() const;
    void Move(f32 x, f32 y);
    void SetDrawDepth(f32 z);
    void PlayersHeld(bool held);

    bool m_playersPlaced = false;
    f32 m_vy = 0.0f;
    uint8 m_phase = kPhase_Waiting;
    uint8 m_step = 0;
    bool m_stepEntered = true;
    f32 m_stepTime = 0.0f;
    tbVector3 m_home;
    f32 m_targetDepth = 0.0f;
    f32 m_baseDepth = 0.0f;
    tbSoundComponent m_sound;
    bool m_once = false;
    bool m_depthRead = false;
};
