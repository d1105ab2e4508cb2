#include "frontend/BattleRoulettePage.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "framework/MenuAnim.h"
#include "framework/ObjectUtil.h"
#include "framework/SaveRecord.h"
#include "math/tbRandom.h"
#include "text/tbTextComponent.h"
#include "versus/BattleSettings.h"
#include "world/tbEnv.h"

namespace {
constexpr const char* kRouletteMerchantBundle = "NPCs/shadyMerchant.anb";
constexpr const char* kRouletteChestBundle = "objects/chest.anb";
constexpr const char* kRouletteBundle = "menus/battleRoulette.anb";
constexpr const char* kRoulettePlateBundle = "menus/battleProgressionBorders.anb";
constexpr const char* kRouletteFont = "fonts/pressStart_8.fnt";
constexpr int32 kRouletteSound_Spin = 78;
constexpr int32 kRouletteSound_Tick = 82;
constexpr int32 kRouletteSound_Stop = 79;
constexpr int32 kRouletteSound_Land = 241;
constexpr int32 kRouletteSound_FrameIn = 84;
constexpr int32 kRouletteSound_Info = 80;
constexpr uint32 kRouletteTween_Spin = 17;
constexpr uint32 kRouletteTween_Flight = 40;
constexpr f32 kRouletteLeapSpeed = 26.0f;
constexpr f32 kRouletteGravity = 80.0f;
constexpr f32 kRouletteFallMax = -32.0f;
constexpr f32 kRouletteTurnStep = 1.0f / 15.0f;
constexpr f32 kRouletteFlyIn = 0.15f;
constexpr f32 kRouletteChestDrop = 9.8f;
constexpr f32 kRouletteSideOffset = 9.0f;
constexpr f32 kRouletteMerchantX = 0.0f, kRouletteMerchantY = 5.0f;
constexpr f32 kRoulettePlateY = 4.0f, kRoulettePlateStep = 8.0f;
constexpr int32 kRouletteBowHold = 4, kRouletteBowResult = 7;
/// The merchant's feet come to rest at this height.
constexpr f32 kRouletteLandHeight = 1.0f;
/// The first frame flies for 0.2 s, each next one 0.075 s longer; its intro plays near the end.
constexpr f32 kRouletteFlightFirst = 0.2f, kRouletteFlightStagger = 0.075f, kRouletteFrameIntroAt = 0.9f;
/// One spin in four teases; its tween is that much shorter.
constexpr uint32 kRouletteTeaseOdds = 4u;
constexpr f32 kRouletteTeaseShorten = 0.1f;
/// At the spin's end a highlight step lasts nine times as long as at its start.
constexpr f32 kRouletteStepSlowdown = 8.0f;
constexpr uint32 kRouletteWhite = 0xFFFFFFFFu;

tbVector3 RouletteBezier(const tbVector3* p, f32 t) {
    const f32 u = 1.0f - t;
    return p[0] * (u * u * u) + p[1] * (3.0f * u * u * t) + p[2] * (3.0f * u * t * t) + p[3] * (t * t * t);
}

tbTextComponent* RouletteText(tbEnv* env, tbRenderPass* pass) {
    tbTextComponent* text = new tbTextComponent();
    text->Init(tbTextDef(pass, kRouletteFont).Colour(kRouletteWhite).Align(1));
    text->SetVisible(false);
    env->AddComponent(text, true);
    return text;
}

tbAnimComponent* RouletteAnim(tbEnv* env, tbRenderPass* pass, const char* bundle, const char* sequence) {
    tbAnimComponent* anim = MenuAnim::Make(pass, bundle, sequence, tbVector3());
    anim->SetVisible(false);
    env->AddComponent(anim, true);
    return anim;
}
}  // namespace

void BattleRoulettePage::DrawCandidates(int32 out[BattleRouletteRules::kCandidateCount]) {
    constexpr int32 kRules = BattleRouletteRules::kRuleCount;
    f32 table[kRules];
    int32 uses[kRules];
    int32 mostUses = 0;
    for (int32 k = 0; k < kRules; ++k) {
        table[k] = BattleSettings::GetRouletteRuleWeight(k);
        // The counts are kept across matches; a negative one counts as unused.
        uses[k] = BattleSettings::GetRouletteRuleUses(k) > 0 ? BattleSettings::GetRouletteRuleUses(k) : 0;
        if (uses[k] > mostUses) mostUses = uses[k];
    }
    f32 weights[kRules];
    // Each pass lets in the rules used no more than the pass number; past the largest count
    // every rule is in, so the passes end there.
    for (int32 pass = 0;; ++pass) {
        int32 qualifying = 0;
        for (int32 k = 0; k < kRules; ++k) {
            weights[k] = uses[k] > pass ? 0.0f : table[k];
            if (weights[k] > 0.0f) ++qualifying;
        }
        if (qualifying >= BattleRouletteRules::kCandidateCount || pass > mostUses) break;
    }
    if (g_saveRecord.uBattleHUDEnabled == 0 && g_saveRecord.uBattleMiniHUDEnabled == 0)
        weights[BattleRouletteRules::kRule_Hud] = 0.0f;
    for (int32 pick = 0; pick < BattleRouletteRules::kCandidateCount; ++pick) {
        f32 sum = 0.0f;
        for (f32 w : weights) sum += w;
        int32 chosen = -1;
        if (sum > 0.0f) {
            const f64 u = f64(tbRandom::Next()) / 2147483647.0;
            f64 cumulative = 0.0;
            for (int32 k = 0; k < kRules && chosen < 0; ++k) {
                if (weights[k] <= 0.0f) continue;
                cumulative += f64(weights[k]) / f64(sum);
                if (u <= cumulative) chosen = k;
            }
            // Rounding can leave u above the last interval: the last weighted rule takes it.
            for (int32 k = kRules - 1; k > 0 && chosen < 0; --k) {
                if (weights[k] > 0.0f) chosen = k;
            }
        } else {
            // Nothing weighted is left: the lowest rule not drawn yet that the table weighs.
            for (int32 k = 1; k < kRules && chosen < 0; ++k) {
                bool taken = false;
                for (int32 p = 0; p < pick; ++p) taken = taken || out[p] == k;
                if (!taken && BattleRouletteRules::Get(k).weight > 0.0f) chosen = k;
            }
        }
        out[pick] = chosen;
        weights[chosen] = 0.0f;
    }
    ObjectUtil::ShuffleArray(BattleRouletteRules::kCandidateCount, out);
}

BattleRoulettePage::BattleRoulettePage(tbEnv* env, tbRenderPass* pass, const int32* candidates) {
    for (int32 i = 0; i < BattleRouletteRules::kCandidateCount; ++i) m_candidates[i] = candidates[i];
    m_platform = RouletteAnim(env, pass, kRouletteBundle, "platform");
    m_chest = RouletteAnim(env, pass, kRouletteChestBundle, "opened");
    m_merchant = RouletteAnim(env, pass, kRouletteMerchantBundle, "idle");
    for (int32 i = 0; i < BattleRouletteRules::kCandidateCount; ++i) {
        m_plates[i] = RouletteAnim(env, pass, kRoulettePlateBundle, "descriptionBorder");
        m_frames[i] = RouletteAnim(env, pass, kRouletteBundle, "frame");
        m_names[i] = RouletteText(env, pass);
    }
    m_description = RouletteText(env, pass);
    m_description->SetPosition(tbVector3(0.0f, -9.0f, -3.0f));
    m_prompt = RouletteText(env, pass);
    m_prompt->SetPosition(tbVector3(0.0f, -11.0f, -3.0f));
}

void BattleRoulettePage::SetTexts(const char* const* ruleNames, const char* description, const char* prompt) {
    for (int32 i = 0; i < BattleRouletteRules::kCandidateCount; ++i) m_names[i]->SetText(ruleNames[i]);
    if (description) m_description->SetText(description);
    if (prompt) m_prompt->SetText(prompt);
}

void BattleRoulettePage::SetVisible(bool visible) {
    m_shown = visible;
    for (tbAnimComponent* anim : {m_platform, m_chest, m_merchant}) anim->SetVisible(visible);
    for (int32 i = 0; i < BattleRouletteRules::kCandidateCount; ++i) {
        const bool shown = visible && m_landedFrames[i] && (m_phase < kPhase_Confirm || i == m_highlighted);
        m_frames[i]->SetVisible(visible && (m_landedFrames[i] ? shown : m_flights[i].m_value > 0.0f));
        m_plates[i]->SetVisible(shown);
        m_names[i]->SetVisible(shown);
    }
    m_description->SetVisible(visible && m_phase >= kPhase_Confirm);
    m_prompt->SetVisible(visible && m_phase >= kPhase_Confirm);
}

void BattleRoulettePage::Enter() {
    m_phase = kPhase_Waiting;
    m_highlighted = 0;
    m_spinTime = 0.0f;
    m_teaseTime = 0.0f;
    m_phaseTimer = 0.0f;
    m_confirmTimer = 0.0f;
    m_waitTimer = 0.0f;
    m_stepTimer = tbRandom::Range(0.0f, kStep);
    m_merchantHeight = 1.0f;
    m_merchantSpeed = kRouletteLeapSpeed;
    m_turnTimer = 0.0f;
    m_turns = 0;
    m_landed = false;
    m_bowed = false;
    m_merchant->PlaySequence("jump", -1, 1.0f, true);
    const tbVector3 from(kRouletteMerchantX, kRouletteMerchantY + 1.0f - kRouletteChestDrop, -2.0f);
    const f32 side = tbRandom::Range(-kRouletteSideOffset, kRouletteSideOffset);
    for (int32 i = 0; i < BattleRouletteRules::kCandidateCount; ++i) {
        const tbVector3 to(kRoulettePlateStep * (f32(i) - 1.5f), kRoulettePlateY, -2.0f);
        tbVector3* path = m_paths[i];
        path[0] = from;
        path[3] = to;
        path[1] = from + (to - from) * (1.0f / 3.0f) + tbVector3(side, 0.0f, 0.0f);
        path[2] = from + (to - from) * (2.0f / 3.0f) + tbVector3(side, 0.0f, 0.0f);
        m_flights[i] = tbTween();
        m_landedFrames[i] = false;
        m_frames[i]->PlaySequence("frame", -1, 1.0f, true);
        m_frames[i]->SetPosition(from);
        m_plates[i]->SetPosition(to + tbVector3(0.0f, 0.0f, 0.3f));
        m_names[i]->SetPosition(to + tbVector3(0.0f, -2.2f, -0.5f));
    }
    SetVisible(true);
}

void BattleRoulettePage::HoldMerchantFrame(int32 frame) {
    // The bundle is data: a bow shorter than the held frame holds its last one.
    const int32 count = m_merchant->GetFrameCount();
    if (count > 0) m_merchant->SetFrame(frame < count ? frame : count - 1);
}

void BattleRoulettePage::Highlight(int32 frame) {
    m_highlighted = frame;
    for (int32 i = 0; i < BattleRouletteRules::kCandidateCount; ++i)
        m_frames[i]->PlaySequence(i == frame ? "frameLit" : "frame", -1, 1.0f, true);
}

void BattleRoulettePage::LayOut(f32 timeInState) {
    const tbVector3 base(kRouletteMerchantX, kRouletteMerchantY + m_merchantHeight, -2.0f);
    m_merchant->SetPosition(base);
    m_merchant->SetAngle(f32(m_turns % 4) * 1.5707964f);
    m_chest->SetPosition(base + tbVector3(0.0f, -kRouletteChestDrop, -0.1f));
    m_platform->SetPosition(base + tbVector3(0.0f, -kRouletteChestDrop, -0.2f));
    for (int32 i = 0; i < BattleRouletteRules::kCandidateCount; ++i) {
        if (timeInState >= kRouletteFlyIn && !m_landedFrames[i])
            m_frames[i]->SetPosition(RouletteBezier(m_paths[i], m_flights[i].m_value));
    }
}

BattleRoulettePage::Result BattleRoulettePage::Update(f32 dt, f32 timeInState, const Input& in,
                                                      void (*play)(void*, int32), void* context) {
    const Tick tick{dt, timeInState, in, play, context};
    UpdateMerchantLeap(dt);
    UpdateFrames(tick);
    Result result = kResult_None;
    switch (m_phase) {
        case kPhase_Waiting:
            if (UpdateWaiting(tick)) return kResult_OpenOptions;
            break;
        case kPhase_Spinning: UpdateSpinning(tick); break;
        case kPhase_Result: result = UpdateResult(dt); break;
        case kPhase_Confirm:
        case kPhase_Info:
            if (UpdateConfirm(tick)) return kResult_Confirm;
            break;
        default: break;
    }
    LayOut(timeInState);
    SetVisible(m_shown);
    return result;
}

// The merchant's leap: up at 26, gravity 80 down to a fall of at most 32, turning a quarter
// every 1/15 s until he lands.
void BattleRoulettePage::UpdateMerchantLeap(f32 dt) {
    if (m_landed) return;
    m_merchantHeight += m_merchantSpeed * dt;
    m_merchantSpeed -= kRouletteGravity * dt;
    if (m_merchantSpeed < kRouletteFallMax) m_merchantSpeed = kRouletteFallMax;
    m_turnTimer += dt;
    while (m_turnTimer >= kRouletteTurnStep) {
        m_turnTimer -= kRouletteTurnStep;
        ++m_turns;
    }
    if (m_merchantSpeed < 0.0f && m_merchantHeight <= kRouletteLandHeight) {
        m_merchantHeight = kRouletteLandHeight;
        m_landed = true;
        m_turns = 0;
        m_merchant->PlaySequence("idle", -1, 1.0f, true);
    }
}

// The rule frames fly in one after another once the merchant is in, and each lands lit when
// the highlight already rests on it.
void BattleRoulettePage::UpdateFrames(const Tick& tick) {
    if (tick.timeInState >= kRouletteFlyIn && tick.timeInState - tick.dt < kRouletteFlyIn) {
        tick.Play(kRouletteSound_Land);
        for (int32 i = 0; i < BattleRouletteRules::kCandidateCount; ++i)
            m_flights[i].Start(kRouletteTween_Flight, kRouletteFlightFirst + kRouletteFlightStagger * f32(i));
    }
    for (int32 i = 0; i < BattleRouletteRules::kCandidateCount; ++i) {
        if (tick.timeInState < kRouletteFlyIn || m_landedFrames[i]) continue;
        m_flights[i].Update(tick.dt);
        if (m_flights[i].m_value > kRouletteFrameIntroAt && !m_frames[i]->IsPlaying("frameIntro"))
            m_frames[i]->PlaySequence("frameIntro", 1, 1.0f, true);
        if (m_flights[i].IsDone() && m_frames[i]->GetLoopsRemaining() == 0) {
            m_landedFrames[i] = true;
            m_frames[i]->SetPosition(m_paths[i][3]);
            m_frames[i]->PlaySequence(i == m_highlighted && m_phase > kPhase_Waiting ? "frameLit" : "frame", -1, 1.0f,
                                      true);
            tick.Play(kRouletteSound_FrameIn);
        }
    }
}

// The leader's confirm (or the wait running out) spins the wheel; one spin in four teases, its
// tween a little shorter and its end held back. Answers true when the leader opens the options
// instead, which leaves the page as it stands this frame.
bool BattleRoulettePage::UpdateWaiting(const Tick& tick) {
    m_waitTimer += tick.dt;
    if (tick.in.select && tick.in.optionsAllowed) return true;
    if (!((tick.in.confirm && tick.timeInState > kConfirmAfter) || m_waitTimer >= kAutoSpin)) return false;
    tick.Play(kRouletteSound_Spin);
    m_phase = kPhase_Spinning;
    m_spinTime = tbRandom::Range(kSpinMin, kSpinMax);
    m_spin.Start(kRouletteTween_Spin, m_spinTime);
    if (tbRandom::Next() % kRouletteTeaseOdds == 0u) {
        m_spin.Start(kRouletteTween_Spin, m_spinTime - kRouletteTeaseShorten);
        m_teaseTime = tbRandom::Range(kTeaseMin, kTeaseMax);
        m_spinTime += m_teaseTime;
    }
    m_stepTimer = 0.0f;
    return false;
}

// The highlight steps round, slower as the spin's tween runs out (and at the tease's pace in
// its held-back end), until the spin's time is up.
void BattleRoulettePage::UpdateSpinning(const Tick& tick) {
    if (!m_bowed) {
        m_bowed = true;
        m_merchant->PlaySequence("bow", 1, 1.0f, true);
    }
    if (m_merchant->IsPlaying("bow") && m_merchant->GetLoopsRemaining() == 0) HoldMerchantFrame(kRouletteBowHold);
    m_spin.Update(tick.dt);
    m_spinTime -= tick.dt;
    m_stepTimer -= tick.dt;
    if (m_stepTimer <= 0.0f) {
        Highlight((m_highlighted + 1) % BattleRouletteRules::kCandidateCount);
        tick.Play(kRouletteSound_Tick);
        if (m_teaseTime > 0.0f && m_spinTime <= m_teaseTime)
            m_stepTimer = kTeaseStep;
        else
            m_stepTimer = (m_spin.m_value * kRouletteStepSlowdown + 1.0f) * kStep;
    }
    if (m_spinTime <= 0.0f) {
        tick.Play(kRouletteSound_Stop);
        m_phase = kPhase_Result;
        m_phaseTimer = 0.0f;
    }
}

BattleRoulettePage::Result BattleRoulettePage::UpdateResult(f32 dt) {
    if (!m_merchant->IsPlaying("bow")) m_merchant->PlaySequence("bow", 1, 1.0f, true);
    HoldMerchantFrame(kRouletteBowResult);
    m_phaseTimer += dt;
    if (m_phaseTimer < kResultHold) return kResult_None;
    m_phase = kPhase_Confirm;
    m_confirmTimer = 0.0f;
    BattleSettings::SetRouletteRule(GetChosenRule());
    return kResult_RuleChosen;
}

// Answers true once the rule is confirmed (the leader gone counts as a confirm); select flips
// between the confirm prompt and the rule's information.
bool BattleRoulettePage::UpdateConfirm(const Tick& tick) {
    m_confirmTimer += tick.dt;
    if (tick.in.leaderLost) {
        m_confirmTimer = kAutoConfirm;
        return true;
    }
    if (tick.in.confirm || m_confirmTimer >= kAutoConfirm) return true;
    if (tick.in.select) {
        tick.Play(kRouletteSound_Info);
        m_phase = m_phase == kPhase_Confirm ? kPhase_Info : kPhase_Confirm;
    }
    return false;
}
