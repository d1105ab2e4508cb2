#pragma once

#include "core/tbTypes.h"
#include "framework/NPCEventListener.h"
#include "math/tbVector3.h"
#include "npc/NPCBehavior.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"

/// What the airship's crew shares: the NPC, its talk component, sprite and screen kept by name,
/// a state machine the behaviour listens to, a sound component, the talk-end edge, removal, the
/// panic run the crew performs while the ship is attacked, and the save bits the crew owns.
/// Codes of the talk component reach a crew member only once it registered itself as the
/// component's listener, which its `Update` does every frame.
class tbActor;

class ShipCrewBehavior : public NPCBehavior, public tbStateListener, public NPCEventListener {
public:
    /// How one crew member runs about in panic.
    struct PanicRun {
        /// Units per second along its facing; 0 turns on the spot.
        f32 speed;
        /// It turns round once this far from where the run started.
        f32 turnDistance;
        /// A turn draws the next turn's time from this range.
        f32 timerMin;
        f32 timerMax;
        /// The line that replaces its dialogue while it panics; null keeps the dialogue.
        const char* line;
    };
    enum PanicKind : int32 {
        kPanic_Mom,
        kPanic_Vuvavaruv,
        kPanic_SelmikAttack,
        kPanic_SelmikEndless,
        kPanic_BardAttack,
        kPanic_BardScrolls,
        kPanic_VevavuzuGuy,
        kPanic_Fancy,
        kPanic_Rooster,
        kPanic_Count,
    };
    static const PanicRun& GetPanicRun(PanicKind kind);

    // Save-slot bits the crew owns (OR-ed in, never cleared by the crew).
    static constexpr uint32 kHub_MomAboard = 1u << 1;
    static constexpr uint32 kHub_MomTalked = 1u << 2;
    static constexpr uint32 kHub_SmithTalked = 1u << 3;
    static constexpr uint32 kHub_TravelInfo = 1u << 4;
    static constexpr uint32 kHub_GhostGone = 1u << 5;
    static constexpr uint32 kHub_FancyTalked = 1u << 14;
    static constexpr uint32 kHub_RoosterTalked = 1u << 15;
    /// Milestone k (1-7) is bit 22 + k.
    static constexpr int32 kHub_FirstMilestoneBit = 23;
    static constexpr uint32 kTower_NewStock = 1u << 5;
    static constexpr uint32 kTower_GhostIntro = 1u << 13;
    static constexpr uint32 kTower_HelmIntro = 1u << 15;
    static constexpr uint32 kTower_FancyShip1 = 1u << 16;
    static constexpr uint32 kTower_FancyShip2 = 1u << 17;
    static constexpr uint32 kDialogue_BardMedals = 1u << 0;
    static constexpr uint32 kDialogue_MomIntro = 1u << 5;
    /// The slot's progress bit of the first boss beaten: the smith and the new stock come aboard.
    static constexpr uint64 kProgress_FirstBoss = uint64(1) << 7;

    /// The ending fly-by over village, tower and airship, where the crew plays set pieces.
    static constexpr int32 kGameState_EndingFlyBy = 308;
    /// A spawn point kept away for the rest of the visit.
    static constexpr uint32 kPersist_KeepAway = 13;
    /// A spawn point that stays away for this visit of the level only.
    static constexpr uint32 kPersist_Visit = 1;

    explicit ShipCrewBehavior(const Context& context);
    ~ShipCrewBehavior() override;

    void OnEvent(int32 code) override { (void)code; }

    tbStateComponent& GetStateMachine() { return m_state; }
    /// Puts the crew behaviour of an NPC actor in a state; an actor without one is left alone.
    static void SetStateOf(tbActor* npc, int32 state);
    int32 GetState() const { return m_state.GetState(); }
    f32 GetPanicTimer() const { return m_panicTimer; }
    const tbVector3& GetHome() const { return m_home; }
    /// The mother's cooking: the last cooking sequence drawn (-1 none) and the rounds after it.
    int32 GetLastCookAnim() const { return m_lastCookAnim; }
    int32 GetCookRounds() const { return m_cookRounds; }

protected:
    /// The component's codes come here from now on.
    void RegisterListener();
    /// The talk-end edge: true on the one frame after a talk ended.
    bool TalkEnded();
    /// Raises the NPC's destroy flag; with `keepAway` its spawn point stays away this visit.
    void RemoveNPC(bool keepAway);
    /// The key the next talk opens, looked up with the hero's prefix first.
    void SetKey(const char* key);
    /// The component's current trigger text, null without a dialogue trigger.
    static const char* CurrentTrigger();
    static bool IsTrigger(const char* name);
    /// Shows a dialogue at once with the hero's variant and refreshes the manager.
    void StartLine(const char* key);

    /// Enters the run: the panic line (when the run has one and `withLine`), "panic" at speed 2,
    /// facing on talk, timer 0 and home here.
    void StartPanic(PanicKind kind, bool withLine);
    /// One frame of the run: moves, counts the timer down and turns at the distance or when the
    /// timer ran out. True when it turned.
    bool StepPanic(PanicKind kind, f32 dt);
    /// Player 0, null without players.
    static tbActor* FirstPlayer();
    /// The hub chose an attack scene. A flag left over without a running hub counts for nothing:
    /// the crew then serves as on a settled ship.
    static bool IsUnderAttack();
    /// The end test of the run: the attack is cleared, or it is not and the player talks to it.
    bool PanicOver() const;
    /// Plays a sound event, fire and forget.
    void PlaySound(int32 event);

    // The mother's cooking, on the airship and at home alike.
    static constexpr int32 kSound_Cooking = 208;
    static constexpr int32 kSound_DishReady = 210;
    /// The magic meal; every other purchase is presented as the health meal.
    static constexpr int32 kItem_MagicMeal = 186;
    /// Starts the first of the three cooking rounds.
    void StartCooking(bool home);
    /// Draws a cooking sequence other than the last one and plays it with its loop count.
    void PlayNextCookAnim(bool home);
    /// One frame of cooking: the next round, then the dish, then the hand-over and `serveState`.
    void UpdateCooking(bool home, int32 serveState);

    NPCEntity* m_npc;
    NPCComponent* m_npcComponent;
    tbAnimComponent* m_anim;
    tbEnv* m_env;
    tbStateComponent m_state;
    tbSoundComponent m_sound;
    bool m_wasTalking = false;
    tbVector3 m_home;
    f32 m_panicTimer = 0.0f;
    const char* m_savedDialogKey = nullptr;
    int32 m_lastCookAnim = -1;
    int32 m_cookRounds = 0;
};
