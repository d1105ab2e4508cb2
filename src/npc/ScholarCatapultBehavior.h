#pragma once

#include "app/tbTransitionKind.h"
#include "core/tbTypes.h"
#include "npc/NPCBehavior.h"
#include "scene/tbActorRef.h"

class tbGameFlowTransitionFade;

/// The scholar beside the broken catapult ("ScholarCatapult"). Once his talk has paid for the
/// repair (the dialogue's trigger sets the built bit), he takes the players' control, the screen
/// is covered, the catapult is repaired behind the cover, the screen opens again and he says so;
/// from then on the catapult is ready to fire. After a failed trick he says the matching line,
/// and the visit remembers that it was heard.
class ScholarCatapultBehavior : public NPCBehavior {
public:
    static constexpr uint32 kDialogue_Built = 0x800000u;
    static constexpr uint32 kDialogue_TrickFailed = 0x1000000u;
    static constexpr uint32 kDialogue_TrickFailedTwice = 0x2000000u;
    static constexpr f32 kBuildDelay = 0.5f;
    static constexpr int32 kCoverFade = kTransition_SidesClose, kUncoverFade = kTransition_SidesOpen;
    static constexpr f32 kFadeTime = 1.0f, kCoverHold = 1.0f;
    static constexpr int32 kSound_Built = 195;
    static constexpr int32 kCatapultTypeKey = 178;
    static constexpr const char* kBuiltKey = "CatapultTrickBuilt";

    explicit ScholarCatapultBehavior(const Context& context);
    ~ScholarCatapultBehavior() override;

    void Update(float dt) override;

    bool IsWatching() const { return m_watchBuilt != 0; }
    f32 GetBuildDelay() const { return m_buildDelay; }
    /// The fade running now (0 the cover, 1 the uncover), -1 with none.
    int32 GetRunningFade() const;
    bool IsWaitingForBuiltTalk() const { return m_waitBuiltTalk != 0; }
    bool IsWaitingForFailTalk() const { return m_waitFailTalk != 0; }
    tbActor* GetCatapult() const { return m_catapult.Get(); }

private:
    void StartFades();
    void UpdateFades(f32 dt);
    void RepairCatapult();

    tbActorRef m_catapult;
    uint8 m_waitFailTalk = 0;
    uint8 m_waitBuiltTalk = 0;
    int32 m_fadeIndex = 0;
    tbGameFlowTransitionFade* m_fades[2] = {nullptr, nullptr};
    f32 m_buildDelay = 0.0f;
    uint8 m_watchBuilt = 0;
    uint8 m_catapultSought = 0;
};
