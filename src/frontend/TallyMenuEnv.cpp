#include "frontend/TallyMenuEnv.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "framework/BodySwap.h"
#include "framework/GameStateTable.h"
#include "framework/HeroTypeDefs.h"
#include "framework/MenuAnim.h"
#include "framework/MenuSound.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/SessionManager.h"
#include "frontend/FrontendMusic.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "math/tbMathUtil.h"
#include "objects/DoroDoduzuConfettiHorn.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"

namespace {

constexpr uint32 kTallyMenuEnvTitleColour = 0xFF0038FCu;
constexpr uint32 kCategoryColour = 0xFF00B8FCu;
constexpr uint32 kTieColour = 0xFFFCC038u;
constexpr int32 kTallyMenuEnvDemoModeFlag = 233;
constexpr const char* kTallyMenuEnvFont = "fonts/pressStart_8.fnt";
constexpr uint32 kTallyMenuEnvAlignCentre = 12;
constexpr f32 kRevealTrumpets = 1.25f;
constexpr f32 kTickTime = 0.07f;
constexpr uint32 kCurve_Curtain = 40;
constexpr f32 kCurtainTime = 1.5f;
constexpr f32 kWinnerTweenTime = 4.0f;

// Sound events.
constexpr int32 kSound_Music = 47;
constexpr int32 kSound_CoinLoop = 86;
constexpr int32 kSound_CoinEnd = 87;
constexpr int32 kSound_PlayfieldLoop = 118;
constexpr int32 kSound_ChestItem = 154;
constexpr int32 kSound_CeilingImpact = 162;
constexpr int32 kSound_DrawbridgeCrank = 166;
constexpr int32 kSound_DrawbridgeIn = 170;
constexpr int32 kSound_EnemyDie = 192;
constexpr int32 kTallyMenuEnvSound_DoorSlide = 195;
constexpr int32 kSound_PlayerHurt = 306;
constexpr int32 kSound_PlayerDie = 307;
constexpr int32 kSound_EquipNew = 384;

struct CategoryRow {
    const char* key;
    int32 weight;
    f32 rate;
};
constexpr CategoryRow kCategories[TallyMenuEnv::kTallyCategoryCount] = {
    {"stageTally_EnemiesDefeated", 600, 0.15f},
    {"stageTally_Deaths", -1200, 0.04f},
    {"stageTally_GoldCollected", 3, 13.0f},
};

tbVector3 TallyMenuEnvScreenOffset() {
    tbVector3 offset;
    if (tbRenderDevice::Exists()) tbRenderDevice::GetInstance()->GetScreenOffset(&offset);
    return offset;
}

tbAnimComponent* MakeAnim(const char* bundle, const char* sequence, int32 loops, const tbVector3& at, f32 depth) {
    tbAnimComponent* anim = new tbAnimComponent(&passMenu);
    if (MenuAnim::Load(anim, bundle) && sequence) anim->PlaySequence(sequence, loops, 1.0f, true);
    anim->SetPosition(at);
    anim->GetRenderObject().m_drawDepth = depth;
    return anim;
}

tbTextComponent* TallyMenuEnvMakeText(const char* text, uint32 colour, const tbVector3& at) {
    tbTextComponent* t = new tbTextComponent();
    t->Init(tbTextDef(&passMenu, kTallyMenuEnvFont).Content(text).Colour(colour).Align(kTallyMenuEnvAlignCentre));
    t->SetPosition(at);
    return t;
}

bool IsTallRoofLanguage(int32 language) {
    return language == kLanguage_Korean || language == kLanguage_ChineseSimplified ||
           language == kLanguage_ChineseTraditional;
}

bool TallyMenuEnvPressed(const tbController* c, const char* action) { return c && c->ActionPressed(action) != 0.0f; }

}  // namespace

TallyMenuEnv::TallyMenuEnv() : m_state(this) {
    m_state.SetState(kTallyState_Intro);
    AddComponent(&m_state, false);
    AddComponent(&m_sounds, false);
    tbRenderPass::SetScreenClearColor(kBlack);
    const int32 language = tbPlatform::GetInstance().GetLanguage();
    m_strings.Load(kStrings, language);
    const tbVector3 offset = TallyMenuEnvScreenOffset();
    const bool tall = IsTallRoofLanguage(language);
    const f32 raise = tall ? 0.1f : 0.0f;

    m_roof = MakeAnim(kBundle, tall ? "roofTall" : "roof", -1, offset + tbVector3(0.0f, 0.0f, 2.0f), 20.0f);
    AddComponent(m_roof, true);
    m_stage = MakeAnim(kBundle, "stage", -1, tbVector3(), 10.0f);
    AddComponent(m_stage, true);
    for (int32 k = 0; k < 4; ++k) {
        m_curtains[k] = MakeAnim(kBundle, "curtain", -1, tbVector3(0.0f, -8.8f, -20.0f), -20.0f);
        if (k != 1) m_curtains[k]->SetScale(tbVector3(-1.0f, 1.0f, 1.0f));
        AddComponent(m_curtains[k], true);
    }

    m_titleText = TallyMenuEnvMakeText(Text("stageTally_Results"), kTallyMenuEnvTitleColour,
                                       offset + tbVector3(0.0f, 11.1f + raise, 5.0f));
    AddComponent(m_titleText, true);
    m_categoryText = TallyMenuEnvMakeText("", kCategoryColour, offset + tbVector3(0.0f, 4.6f + raise, 0.0f));
    m_categoryText->SetBox(true, 9.6f, 0.0f, nullptr);
    m_categoryText->SetSpacing(0.2f);
    m_categoryText->SetVisible(false);
    AddComponent(m_categoryText, true);

    if (!FrontendMusic::IsPlaying(kSound_Music)) FrontendMusic::Play(kSound_Music);

    m_playerCount = kPlayerCount;
    for (int32 i = 0; i < kPlayerCount; ++i) {
        const f32 x = 12.8f * f32(i) - 6.4f;
        int32 values[kTallyCategoryCount];
        for (int32 c = 0; c < kTallyCategoryCount; ++c) values[c] = GetCategoryValue(i, c);
        int32 s = 0;
        for (int32 c = 0; c < kTallyCategoryCount; ++c) {
            s = std::max(0, s + values[c] * GetWeight(c));
            m_maxScore = std::max(m_maxScore, s);
        }
        m_scoreTexts[i] = TallyMenuEnvMakeText("", kBlack, offset + tbVector3(x, 6.7f, 0.0f));
        m_scoreTexts[i]->SetVisible(false);
        AddComponent(m_scoreTexts[i], true);

        const uint32 hero = uint32(g_sessionManager.GetPlayerHero(i));
        m_heroes[i] = MakeAnim(BodySwap::GetVariantPath(0, i), "idle", -1, tbVector3(x, -8.6f, 0.0f), 1.0f);
        MenuAnim::SetPalette(m_heroes[i], HeroTypeDefs::GetPaletteIndex(hero, g_saveSlot.uPlayerArmor, i, true, -1));
        if (i == 0) m_heroes[i]->SetScale(tbVector3(-1.0f, 1.0f, 1.0f));
        AddComponent(m_heroes[i], true);

        m_labels[i] = TallyMenuEnvMakeText(PlayerUtil::FormatNumbers(Text("menu_player_short"), i + 1).c_str(), kBlack,
                                           tbVector3(x, -9.5f, -4.0f));
        AddComponent(m_labels[i], true);
        m_pedestals[i] = MakeAnim(kBundle, i == 0 ? "P1Pedestal" : "P2Pedestal", -1, tbVector3(x, -9.0f, 0.0f), 5.0f);
        AddComponent(m_pedestals[i], true);
        m_scores[i] = 0;
        SetPedestalHeight(i, 0.0f, true);
    }
    m_maxScore = std::min(std::max(m_maxScore, kMinMaxScore), kMaxScore);
}

TallyMenuEnv::~TallyMenuEnv() {
    FrontendMusic::StopAll();
    tbRenderPass::SetScreenClearColor(kBlack);
    m_strings.Release();
    RemoveComponent(&m_state);
    RemoveComponent(&m_sounds);
}

const char* TallyMenuEnv::Text(const char* key) const {
    const char* text = m_strings.GetString(key);
    return text ? text : key;
}

void TallyMenuEnv::Play(int32 event) {
    m_soundLog.push_back(event);
    MenuSound::Play(m_sounds, event, MenuSound::kScene_Game);
}

// ---- tables --------------------------------------------------------------------------------

int32 TallyMenuEnv::GetCategoryValue(int32 player, int32 category) {
    PlayerStageRecord record{};
    g_sessionManager.CopyPlayerRecord(&record, player);
    switch (category) {
        case kTallyCategory_Enemies: return record.m_enemiesDefeated;
        case kTallyCategory_Deaths: return record.m_deaths;
        case kTallyCategory_Gold: return record.m_money;
        default: return 0;
    }
}

int32 TallyMenuEnv::GetWeight(int32 category) {
    return (category >= 0 && category < kTallyCategoryCount) ? kCategories[category].weight : 0;
}

f32 TallyMenuEnv::GetCountRate(int32 category) {
    return (category >= 0 && category < kTallyCategoryCount) ? kCategories[category].rate : 0.0f;
}

int32 TallyMenuEnv::SumScore(const int32 values[kTallyCategoryCount]) {
    int32 s = 0;
    for (int32 c = 0; c < kTallyCategoryCount; ++c) s = std::max(0, s + values[c] * GetWeight(c));
    return s;
}

f32 TallyMenuEnv::GetCountValue(f32 t, int32 category, int32 largest) {
    const f32 counting = t - kCountDelay;
    return std::max(counting * 60.0f * GetCountRate(category), counting / kCountBound * f32(largest));
}

// ---- placement -----------------------------------------------------------------------------

void TallyMenuEnv::SetPedestalHeight(int32 player, f32 fraction, bool store) {
    if (player < 0 || player >= kPlayerCount) return;
    if (store) m_pedestalFractions[player] = fraction;
    const f32 top = 8.2f * fraction - 8.6f;
    const tbVector3& o = m_loserOffsets[player];
    tbAnimComponent* hero = m_heroes[player];
    if (!hero) return;
    tbVector3 h = hero->GetPosition();
    h.y = o.y + top - 0.2f;
    hero->SetPosition(h);
    if (m_pedestals[player]) m_pedestals[player]->SetPosition(tbVector3(h.x - o.x, top - 2.0f, h.z - o.z));
    if (m_labels[player]) m_labels[player]->SetPosition(tbVector3(h.x - o.x + 0.1f, top - 2.2f, h.z - o.z));
}

void TallyMenuEnv::SetCurtains(f32 d) {
    for (int32 k = 0; k < 4; ++k) {
        if (m_curtains[k]) m_curtains[k]->SetPosition(tbVector3(k == 1 ? -d : d, -8.8f, -20.0f));
    }
}

void TallyMenuEnv::SpawnTrumpets() {
    if (m_trumpetsSpawned) return;
    m_trumpetsSpawned = true;
    for (int32 side = 0; side < 2; ++side) {
        for (int32 k = 0; k < 3; ++k) {
            TrumpetSpawn t;
            t.position = tbVector3(side == 0 ? -17.0f : 17.0f, 2.0f + 1.1f * f32(k), 0.1f * f32(k));
            t.facesLeft = side == 1;
            t.order = 3 - k;
            t.delay = 0.1f * f32(3 - k);
            t.depth = -1.0f - 2.0f * f32(2 - k);
            m_trumpets.push_back(t);
            AddActor(new DoroDoduzuConfettiHorn(this, t.position, side == 0, uint32(k + 1), t.delay));
        }
    }
}

// ---- update --------------------------------------------------------------------------------

void TallyMenuEnv::Update(float dt) {
    if (m_tickTimer > 0.0f) m_tickTimer -= dt;
    m_frameDt = dt;
    tbEnv::Update(dt);
}

bool TallyMenuEnv::ReadSkip() {
    const char* confirm = g_saveRecord.uInputConfirmCancelSwap ? "buttonB" : "buttonA";
    bool skip = false;
    for (int32 i = 0; i < kPlayerCount; ++i) {
        const tbController* c = tbInput::GetControllerForPlayer(i);
        if (!c) continue;
        if (tbAnimComponent* hero = m_heroes[i]) {
            const bool down = c->ActionHeldTime("down") > 0.0f;
            if (down && hero->IsPlaying("idle")) hero->PlaySequence("idleDown", -1, 1.0f, true);
            if (!down && hero->IsPlaying("idleDown")) hero->PlaySequence("idle", -1, 1.0f, true);
        }
        if (TallyMenuEnvPressed(c, confirm) || TallyMenuEnvPressed(c, "start")) skip = true;
    }
    return skip;
}

void TallyMenuEnv::OnEnterState() {
    switch (m_state.GetState()) {
        case kTallyState_Intro:
            m_curtainTween.m_begin = 0.0f;
            m_curtainTween.m_change = 1.0f;
            m_curtainTween.Start(kCurve_Curtain, kCurtainTime);
            SetCurtains(0.0f);
            break;
        case kTallyState_Count: {
            if (m_currentCategory >= kTallyCategoryCount) {
                TB_ASSERT(false, "m_currentCategory < kTallyCategoryCount");
                m_state.SetState(kTallyState_Winner);
                break;
            }
            SetCurtains(kCurtainOpen);
            std::fill(std::begin(m_countStarted), std::end(m_countStarted), uint8(0));
            std::fill(std::begin(m_countDone), std::end(m_countDone), uint8(0));
            m_countValue = 0.0f;
            m_deathSoundsPlayed = m_enemySoundPlayed = m_countFinished = false;
            m_categoryText->SetText(Text(kCategories[m_currentCategory].key));
            m_categoryText->SetVisible(true);
            for (int32 i = 0; i < kPlayerCount; ++i) {
                m_shown[i] = 0;
                m_scoreTexts[i]->SetVisible(false);
                if (!m_heroes[i]->IsPlaying("idle") && !m_heroes[i]->IsPlaying("idleDown")) {
                    m_heroes[i]->PlaySequence("idle", -1, 1.0f, true);
                }
            }
            break;
        }
        case kTallyState_Reveal:
            m_curtainTween.m_begin = 0.0f;
            m_curtainTween.m_change = 1.0f;
            m_curtainTween.Start(kCurve_Curtain, kCurtainTime);
            m_revealPlayed = false;
            break;
        case kTallyState_Winner: EnterWinner(); break;
        default: break;
    }
}

void TallyMenuEnv::UpdateState() {
    const bool skipPressed = ReadSkip();
    const f32 t = m_state.GetTimeInState();
    const bool skip = skipPressed && t >= kSkipFrom;
    switch (m_state.GetState()) {
        case kTallyState_Intro:
            if (t > kSkipFrom) {
                m_curtainTween.Update(m_frameDt);
                SetCurtains(kCurtainOpen * m_curtainTween.m_value);
            }
            if (t >= kStepTime || skip) m_state.SetState(kTallyState_Count);
            break;
        case kTallyState_Count: UpdateCount(skip); break;
        case kTallyState_Reveal: UpdateReveal(skip); break;
        case kTallyState_Winner: UpdateWinner(skipPressed && t >= kWinnerSkipFrom); break;
        default: break;
    }
}

void TallyMenuEnv::UpdateCount(bool skip) {
    const f32 t = m_state.GetTimeInState();
    if (t < kCountDelay && !skip) return;
    const int32 c = m_currentCategory;
    int32 values[kPlayerCount];
    int32 largest = 0;
    for (int32 i = 0; i < kPlayerCount; ++i) {
        values[i] = GetCategoryValue(i, c);
        largest = std::max(largest, values[i]);
    }
    m_countValue = GetCountValue(t, c, largest);
    bool changed = false;
    for (int32 i = 0; i < kPlayerCount; ++i) {
        int32 shown;
        if (f32(values[i]) <= m_countValue || skip) {
            m_countDone[i] = 1;
            shown = values[i];
        } else {
            shown = int32(m_countValue);
        }
        m_scoreTexts[i]->SetTextF("%i", shown);
        m_scoreTexts[i]->SetVisible(true);
        const int32 display = m_scores[i] + shown * GetWeight(c);
        if (display != m_displayScores[i] || shown != m_shown[i]) changed = true;
        const bool moved = display != m_displayScores[i];
        m_displayScores[i] = display;
        m_shown[i] = shown;
        const f32 clamped = f32(std::min(std::max(display, 0), kMaxScore));
        SetPedestalHeight(i, std::min(std::max(clamped / f32(m_maxScore), 0.0f), 1.0f), true);
        if (moved) {
            if (c == kTallyCategory_Deaths && !m_deathSoundsPlayed) {
                m_deathSoundsPlayed = true;
                Play(kSound_DrawbridgeIn);
                Play(kSound_DrawbridgeCrank);
            } else if (c == kTallyCategory_Gold) {
                if (!m_sounds.IsPlaying(kSound_CoinLoop)) Play(kSound_CoinLoop);
            } else if (c == kTallyCategory_Enemies && !m_enemySoundPlayed && m_tickTimer <= 0.0f) {
                m_enemySoundPlayed = true;
                Play(kSound_EnemyDie);
                m_tickTimer = kTickTime;
            }
        }
        if (!m_countStarted[i]) {
            m_countStarted[i] = 1;
            Play(m_countDone[i] ? kSound_CeilingImpact : kTallyMenuEnvSound_DoorSlide);
        }
    }
    bool allDone = true;
    for (int32 i = 0; i < kPlayerCount; ++i) allDone = allDone && m_countDone[i];
    if (!changed && allDone && !m_countFinished) {
        m_countFinished = true;
        StopCountSounds();
    }
    if (allDone && (t >= 1.0f || skip)) {
        for (int32 i = 0; i < kPlayerCount; ++i) m_scores[i] = std::max(0, m_scores[i] + values[i] * GetWeight(c));
        if (!m_countFinished) {
            m_countFinished = true;
            StopCountSounds();
        }
        m_state.SetState(kTallyState_Reveal);
    }
}

void TallyMenuEnv::StopCountSounds() {
    if (m_sounds.IsPlaying(kSound_CoinLoop)) m_sounds.Stop(kSound_CoinLoop, true);
    Play(kSound_CoinEnd);
    if (m_sounds.IsPlaying(kSound_PlayfieldLoop)) m_sounds.Stop(kSound_PlayfieldLoop, false);
}

void TallyMenuEnv::UpdateReveal(bool skip) {
    const f32 t = m_state.GetTimeInState();
    const int32 c = m_currentCategory;
    if (c == kTallyCategory_Gold && t > 1.0f) {
        m_curtainTween.Update(m_frameDt);
        SetCurtains(kCurtainOpen + 3.2f * m_curtainTween.m_value);
        if (t >= kRevealTrumpets) SpawnTrumpets();
    }
    if (t >= kSkipFrom && !m_revealPlayed) {
        m_revealPlayed = true;
        const int32 v0 = GetCategoryValue(0, c), v1 = GetCategoryValue(1, c);
        const int32 best = std::max(v0, v1);
        if (c != kTallyCategory_Deaths) Play(kSound_ChestItem);
        for (int32 i = 0; i < kPlayerCount; ++i) {
            const int32 v = i == 0 ? v0 : v1;
            if (c == kTallyCategory_Deaths) {
                if (v == best && best >= 1) {
                    m_heroes[i]->PlaySequence("getHit", -1, 1.0f, true);
                    Play(kSound_PlayerHurt);
                    Play(kSound_PlayerDie);
                } else if (v == 0) {
                    Play(kSound_ChestItem);
                    m_heroes[i]->PlaySequence("presentItem", 1, 1.0f, true);
                }
            } else if (v == best) {
                m_heroes[i]->PlaySequence("presentItem", 1, 1.0f, true);
            }
        }
    }
    if (t >= kStepTime || skip) {
        ++m_currentCategory;
        m_state.SetState(m_currentCategory < kTallyCategoryCount ? kTallyState_Count : kTallyState_Winner);
    }
}

void TallyMenuEnv::EnterWinner() {
    SpawnTrumpets();
    Play(kSound_EquipNew);
    m_winner = PickWinner(m_scores[0], m_scores[1]);
    const bool tie = m_scores[0] == m_scores[1];
    const std::string winner = Text("stageTally_Winner");
    const std::string label = Text("menu_player_short");
    if (tie) {
        // The label's own number placeholder is filled once per player.
        const std::string text = winner + "\n" + PlayerUtil::FormatNumbers(label.c_str(), 1) + " " +
                                 PlayerUtil::FormatNumbers(label.c_str(), 2);
        m_categoryText->SetText(text.c_str());
        m_categoryText->SetColor(kTieColour);
    } else {
        const std::string text = winner + " " + PlayerUtil::FormatNumbers(label.c_str(), m_winner + 1);
        m_categoryText->SetText(text.c_str());
        tbColor colour = kTieColour;
        PlayerUtil::GetPlayerColor(&colour, m_winner);
        m_categoryText->SetColor(colour);
    }
    m_categoryText->SetVisible(true);
    m_winnerTween.m_begin = 0.0f;
    m_winnerTween.m_change = 1.0f;
    m_winnerTween.Start(kCurve_Curtain, kWinnerTweenTime);
    for (int32 i = 0; i < kPlayerCount; ++i) m_scoreTexts[i]->SetVisible(false);
    for (int32 i = 0; i < kPlayerCount; ++i) {
        if (tie || i == m_winner) {
            m_heroes[i]->PlaySequence("celebrate", -1, 1.0f, true);
            continue;
        }
        m_loserOffsets[i] = i == 0 ? tbVector3(0.8f, -0.15f, 0.0f) : tbVector3(-0.8f, -0.15f, 0.0f);
        m_heroes[i]->SetPosition(m_heroes[i]->GetPosition() + m_loserOffsets[i]);
        m_heroes[i]->PlaySequence("death", 1, 1.0f, true);
    }
    m_winnerSoundA = m_winnerSoundB = false;
}

void TallyMenuEnv::UpdateWinner(bool skip) {
    const f32 t = m_state.GetTimeInState();
    m_curtainTween.Update(m_frameDt);
    SetCurtains(kCurtainOpen + 3.2f * m_curtainTween.m_value);
    if (t >= 1.0f && !m_winnerSoundA) {
        m_winnerSoundA = true;
        Play(kSound_CeilingImpact);
    }
    if (t >= 1.25f && !m_winnerSoundB) {
        m_winnerSoundB = true;
        Play(kTallyMenuEnvSound_DoorSlide);
    }
    if (t > 1.0f && m_scores[0] != m_scores[1]) {
        m_winnerTween.Update(m_frameDt);
        const int32 loser = 1 - m_winner;
        SetPedestalHeight(loser, m_pedestalFractions[loser] - 2.0f * m_winnerTween.m_value, false);
    }
    if ((t > kWinnerLeave || skip) && !tbGameFlow::IsChangingState()) {
        const bool demo = g_sessionManager.IsFlagSet(kTallyMenuEnvDemoModeFlag);
        tbGameFlow::ChangeState(demo ? GAMESTATE_MENU_DEMOEND : GAMESTATE_MENU_LEVELMAP, kTransition_SidesOpen,
                                kTransition_SidesClose);
    }
}
