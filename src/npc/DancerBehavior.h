#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "npc/NPCBehavior.h"

/// The dancer ("dancer", and "dancerCredits" in the credits): a routine of 17 steps of slides,
/// spins, a jump onto the raised spot above her home, hops along it and a jump back down. In a
/// town it starts when a talk with her ends on the trigger "Dance": the players are held, her
/// music plays, the townsfolk react, and at the end she gives her song scroll once and the save
/// remembers the dance. In the credits it starts at once, stays on the ground and gives nothing.
class DancerBehavior : public NPCBehavior {
public:
    static constexpr int32 kStepCount = 17;
    static constexpr int32 kMusic = 68;
    static constexpr int32 kNPCTypeKey = 90;
    static constexpr uint32 kTownDanced = 0x80;
    static constexpr uint32 kDanced = 0x20000;
    static constexpr f32 kRaisedSpot = 3.2f;
    static constexpr f32 kStereoRate = 7.0f;
    static constexpr f32 kCreditsDepth = 1.6f;
    static constexpr int32 kSongScrollItem = 31;
    static constexpr int32 kSongScrollTypeKey = 135;

    enum Mode : uint8 { kMode_Waiting = 0, kMode_Dancing = 1, kMode_Done = 2 };

    DancerBehavior(const Context& context, bool credits);

    void Update(float dt) override;

    /// What the trigger "Dance" does: the routine starts from its first step at the next update.
    void StartDance();

    uint8 GetMode() const { return m_mode; }
    uint8 GetStep() const { return m_step; }
    f32 GetStepTime() const { return m_stepTime; }
    f32 GetTargetStereoDepth() const { return m_targetStereoDepth; }
    f32 GetBaseStereoDepth() const { return m_baseStereoDepth; }
    const tbVector3& GetHome() const { return m_home; }
    bool WasSongGiven() const { return m_songGiven != 0; }
    bool IsCredits() const { return m_credits != 0; }

private:
    /// The townsfolk's reaction: 0 back to idle, 1 cheering her on, 2 a short cheer.
    void CrowdReact(int32 kind, bool zovaOnly);
    void FinishDance();
    void SendPartners();
    void NextStep();
    void RunStep(f32 dt);
    void StartDance(NPCEntity* npc, bool enter);
    void StepBow(f32 dt, NPCEntity* npc, bool enter);
    void StepSlideLeft(NPCEntity* npc, bool enter);
    void StepSpinRight(NPCEntity* npc, bool enter);
    void StepKnockPlayers(NPCEntity* npc, bool enter);
    void StepLeapUp(f32 dt, NPCEntity* npc, bool enter);
    void StepLeapAcross(f32 dt, NPCEntity* npc, bool enter);
    void StepLeapDown(f32 dt, NPCEntity* npc, bool enter);
    /// The jumps of steps 4, 6..9 and 15 share their landing: the hold turns into its end.
    void Jump(f32 dt, f32 gravity, f32 lowest, f32 landing, bool atHome);
    void Hop(f32 dt);
    bool LoopsOut() const;
    bool InMotion() const;
    void Move(f32 x, f32 y);
    void SetDrawDepth(f32 z);
    void PlayersInput(bool on);

    uint8 m_partnersSent = 0;
    f32 m_totalTime = 0.0f;
    f32 m_verticalSpeed = 0.0f;
    f32 m_horizontalSpeed = 0.0f;
    uint8 m_mode = kMode_Waiting;
    uint8 m_step = 0;
    uint8 m_enterStep = 1;
    uint8 m_songGiven = 0;
    f32 m_stepTime = 0.0f;
    tbVector3 m_home;
    f32 m_targetStereoDepth = 0.0f;
    f32 m_baseStereoDepth = 0.0f;
    uint8 m_credits = 0;
    uint8 m_depthRead = 0;
};
