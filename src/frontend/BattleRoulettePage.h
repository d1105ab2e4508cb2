#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "versus/BattleRouletteRules.h"

class tbAnimComponent;
class tbEnv;
class tbRenderPass;
class tbTextComponent;

/// The rule roulette of the setup screen's stage step: a merchant leaps in on his chest, four
/// framed rules fly to their plates, the leader spins (or the roulette spins by itself), the lit
/// frame slows down and stops on the match's rule, which the leader then confirms (or time, or
/// the loss of the leader's controller, confirms).
class BattleRoulettePage {
public:
    enum Phase : int32 {
        kPhase_Waiting = 0,
        kPhase_Spinning = 1,
        kPhase_Result = 2,
        kPhase_Confirm = 3,
        kPhase_Info = 4
    };
    enum Result : int32 { kResult_None = 0, kResult_Confirm = 1, kResult_OpenOptions = 2, kResult_RuleChosen = 3 };
    /// What the leader did this frame.
    struct Input {
        bool confirm = false;
        bool select = false;
        /// The leader's controller has been away for 0.5 s or more.
        bool leaderLost = false;
        bool optionsAllowed = false;
    };
    static constexpr f32 kAutoSpin = 8.0f;
    static constexpr f32 kAutoConfirm = 15.0f;
    static constexpr f32 kResultHold = 0.8f;
    static constexpr f32 kStep = 0.05f;
    static constexpr f32 kTeaseStep = 0.18f;
    static constexpr f32 kLostController = 0.5f;
    static constexpr f32 kSpinMin = 2.0f, kSpinMax = 2.2f;
    static constexpr f32 kTeaseMin = 0.5f, kTeaseMax = 0.8f;
    static constexpr f32 kConfirmAfter = 0.1f;

    /// The four rules of a visit: passes over the use counts until four rules qualify, rule 24
    /// only with one of its two save words set, a weighted draw without replacement, shuffled.
    static void DrawCandidates(int32 out[BattleRouletteRules::kCandidateCount]);

    /// Builds the art, hidden, into `env`.
    BattleRoulettePage(tbEnv* env, tbRenderPass* pass, const int32* candidates);
    ~BattleRoulettePage() = default;
    BattleRoulettePage(const BattleRoulettePage&) = delete;
    BattleRoulettePage& operator=(const BattleRoulettePage&) = delete;

    void Enter();
    void SetVisible(bool visible);
    /// One frame of the page; `timeInState` is the screen's time in the stage step. The sound
    /// events it wants are handed to `play`.
    Result Update(f32 dt, f32 timeInState, const Input& in, void (*play)(void*, int32), void* context);
    /// Sets the texts of the rule plates and the description from the screen's string table.
    /// The rule names, the chosen rule's description and the line of keys that goes on.
    void SetTexts(const char* const* ruleNames, const char* description, const char* prompt = nullptr);

    int32 GetPhase() const { return m_phase; }
    int32 GetCandidate(int32 i) const {
        return (i >= 0 && i < BattleRouletteRules::kCandidateCount) ? m_candidates[i] : 0;
    }
    int32 GetChosenRule() const { return m_candidates[m_highlighted]; }
    f32 GetSpinTime() const { return m_spinTime; }
    f32 GetConfirmTimer() const { return m_confirmTimer; }
    f32 GetMerchantHeight() const { return m_merchantHeight; }
    bool HasSpun() const { return m_phase > kPhase_Waiting; }
    bool IsPastSpin() const { return m_phase >= kPhase_Result; }

private:
    /// One frame's time, the leader's input and where its sounds go.
    struct Tick {
        f32 dt;
        f32 timeInState;
        const Input& in;
        void (*play)(void*, int32);
        void* context;
        void Play(int32 sound) const { play(context, sound); }
    };
    // Update's steps: the merchant and the frames, then the phase's own.
    void UpdateMerchantLeap(f32 dt);
    void UpdateFrames(const Tick& tick);
    bool UpdateWaiting(const Tick& tick);
    void UpdateSpinning(const Tick& tick);
    Result UpdateResult(f32 dt);
    bool UpdateConfirm(const Tick& tick);
    void Highlight(int32 frame);
    void HoldMerchantFrame(int32 frame);
    void LayOut(f32 timeInState);

    tbAnimComponent* m_merchant = nullptr;
    tbAnimComponent* m_chest = nullptr;
    tbAnimComponent* m_platform = nullptr;
    tbAnimComponent* m_frames[BattleRouletteRules::kCandidateCount] = {};
    tbAnimComponent* m_plates[BattleRouletteRules::kCandidateCount] = {};
    tbTextComponent* m_names[BattleRouletteRules::kCandidateCount] = {};
    tbTextComponent* m_description = nullptr;
    tbTextComponent* m_prompt = nullptr;
    tbVector3 m_paths[BattleRouletteRules::kCandidateCount][4];
    tbTween m_flights[BattleRouletteRules::kCandidateCount];
    bool m_landedFrames[BattleRouletteRules::kCandidateCount] = {};
    int32 m_candidates[BattleRouletteRules::kCandidateCount] = {};
    int32 m_phase = kPhase_Waiting;
    int32 m_highlighted = 0;
    f32 m_spinTime = 0.0f;
    f32 m_teaseTime = 0.0f;
    f32 m_stepTimer = 0.0f;
    f32 m_phaseTimer = 0.0f;
    f32 m_confirmTimer = 0.0f;
    f32 m_waitTimer = 0.0f;
    f32 m_merchantHeight = 0.0f;
    f32 m_merchantSpeed = 0.0f;
    f32 m_turnTimer = 0.0f;
    int32 m_turns = 0;
    bool m_landed = false;
    bool m_bowed = false;
    bool m_shown = false;
    tbTween m_spin;
};
