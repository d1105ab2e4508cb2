#include "frontend/HighScoreEnv.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "framework/AssetManager.h"
#include "framework/GameStateTable.h"
#include "framework/HighScoreTable.h"
#include "framework/MenuAnim.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "frontend/FrontendMusic.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "math/tbMathUtil.h"
#include "render/tbRenderPass.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"

namespace {

constexpr uint32 kHighScoreEnvGold = 0xFFFCC038u;
constexpr const char* kHighScoreEnvFont = "fonts/pressStart_8.fnt";
constexpr const char* kHighScoreEnvStrings = "loctext/menus.stb";
constexpr uint32 kHighScoreEnvAlignCentre = 4;
constexpr uint32 kHighScoreEnvAlignLeft = 1;
constexpr uint32 kHighScoreEnvHero_Devove = 1;
constexpr uint32 kHighScoreEnvHero_King = 3;
constexpr f32 kLetterWidth = 0.8f;
constexpr uint32 kRankColours[3] = {0xFF78D8F8u, 0xFFBCBCBCu, 0xFF007CACu};
constexpr uint32 kFlashColours[HighScoreEnv::kFlashColourCount] = {0xFF8C0094u, 0xFFD400DCu, 0xFFFC78FCu, 0xFFFCB8FCu,
                                                                   0xFFFCF8FCu};
constexpr const char* kKingKeys[HighScoreTable::kCategoryCount] = {"map_vuvavaruv", "map_event_vevavuzu_zova",
                                                                   "zova_w1_card_1"};
constexpr const char* kHeroKeys[HighScoreTable::kCategoryCount] = {"map_plains", "map_vuvavaruv", "map_village"};
constexpr const char* kSelectButtons[] = {"buttonA", "buttonB", "buttonC"};

tbTextComponent* HighScoreEnvMakeText(const char* text, uint32 colour, uint32 align, const tbVector3& at) {
    tbTextComponent* t = new tbTextComponent();
    t->Init(tbTextDef(&passMenu, kHighScoreEnvFont).Content(text).Colour(colour).Align(align));
    t->SetPosition(at);
    return t;
}

tbAnimComponent* MakeHead(const char* bundle, const char* sequence, const tbVector3& at) {
    // Drawn in the level-object pass, as the map markers are.
    tbAnimComponent* anim = new tbAnimComponent(&passWorld);
    if (MenuAnim::Load(anim, bundle)) anim->PlaySequence(sequence, -1, 0.0f, true);
    anim->SetPosition(at);
    return anim;
}

bool HighScoreEnvPressed(const tbController* c, const char* action) { return c && c->ActionPressed(action) != 0.0f; }

bool SelectPressed(const tbController* c) {
    for (const char* button : kSelectButtons) {
        if (HighScoreEnvPressed(c, button)) return true;
    }
    return false;
}

}  // namespace

HighScoreEnv::HighScoreEnv() : m_state(this) {
    m_strings.Load(kHighScoreEnvStrings, tbPlatform::GetInstance().GetLanguage());
    if (AssetManager::Exists()) AssetManager::GetInstance()->LoadPak(kPak, AssetManager::kPakGroup_Level);
    const bool qualifies = g_sessionManager.QualifiesForHighScore(uint32(g_sessionManager.GetFinalScore()),
                                                                  f32(g_sessionManager.GetFinalPlayTime()),
                                                                  g_sessionManager.GetHighScoreCategory(), false);
    m_state.SetState(qualifies ? kScoreState_Engrave : kScoreState_Table);
    AddComponent(&m_state, false);
    tbRenderPass::SetScreenClearColor(kBlack);
    m_pBackdrop = new tbAnimComponent(&passMenu);
    if (MenuAnim::Load(m_pBackdrop, kBackdrop)) m_pBackdrop->PlaySequence("Default", -1, 1.0f, true);
    AddComponent(m_pBackdrop, true);
    m_pTitleText = HighScoreEnvMakeText(Text("demo_hallofhonor"), kHighScoreEnvGold, kHighScoreEnvAlignCentre,
                                        tbVector3(0.0f, 8.0f, 0.0f));
    AddComponent(m_pTitleText, true);
    if (!FrontendMusic::IsPlaying(kSound_Music)) FrontendMusic::Play(kSound_Music);
}

HighScoreEnv::~HighScoreEnv() {
    if (AssetManager::Exists()) AssetManager::GetInstance()->UnloadPak(kPak);
    FrontendMusic::StopAll();
    tbRenderPass::SetScreenClearColor(kBlack);
    m_strings.Release();
    RemoveComponent(&m_state);
}

const char* HighScoreEnv::Text(const char* key) const {
    const char* text = m_strings.GetString(key);
    return text ? text : key;
}

// ---- tables --------------------------------------------------------------------------------

std::string HighScoreEnv::FormatTime(f64 seconds) {
    int32 minutes = 0, secs = 0;
    if (std::isfinite(seconds) && seconds > 0.0) {
        if (seconds >= 3600.0) {
            minutes = secs = 99;
        } else {
            minutes = int32(std::fmod(seconds / 60.0, 60.0));
            secs = int32(std::fmod(seconds, 60.0));
        }
    }
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), "%02i:%02i", minutes, secs);
    return buffer;
}

std::string HighScoreEnv::FormatRow(const char* initials, uint32 score, f64 seconds) {
    // The stored initials need not end where they should: three letters at most.
    char letters[4] = {};
    if (initials) std::strncpy(letters, initials, 3);
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%s ......  %5u   %s", letters, score, FormatTime(seconds).c_str());
    return buffer;
}

const char* HighScoreEnv::GetCategoryKey(uint32 heroType, int32 category) {
    if (category < 0 || category >= HighScoreTable::kCategoryCount) return nullptr;
    return heroType == kHighScoreEnvHero_King ? kKingKeys[category] : kHeroKeys[category];
}

// ---- update --------------------------------------------------------------------------------

void HighScoreEnv::Update(float dt) {
    const tbController* one = tbInput::GetControllerForPlayer(0);
    if (one && one->ActionHeldTime("up") > 0.0f) m_upHeld += dt;
    if (one && one->ActionHeldTime("down") > 0.0f) m_downHeld += dt;
    tbEnv::Update(dt);
}

void HighScoreEnv::OnEnterState() {
    if (m_state.GetState() == kScoreState_Engrave) {
        m_pTitleText->SetText(Text("demo_engrave"));
        m_pInitialsText =
            HighScoreEnvMakeText(m_rInitials, kWhite, kHighScoreEnvAlignLeft, tbVector3(-1.0f, 0.0f, 0.0f));
        AddComponent(m_pInitialsText, true);
        m_pUnderscoreText = HighScoreEnvMakeText("_", kWhite, kHighScoreEnvAlignLeft, tbVector3(-1.0f, -0.2f, 0.0f));
        AddComponent(m_pUnderscoreText, true);
    } else if (m_state.GetState() == kScoreState_Table) {
        EnterTable();
    }
}

void HighScoreEnv::UpdateState() {
    if (m_state.GetState() == kScoreState_Engrave) {
        UpdateEngrave();
    } else if (m_state.GetState() == kScoreState_Table) {
        UpdateTable();
    }
}

void HighScoreEnv::UpdateEngrave() {
    const tbController* one = tbInput::GetControllerForPlayer(0);
    bool done = false;
    if (HighScoreEnvPressed(one, "left")) {
        m_letterIndex = m_letterIndex == 0 ? 2 : m_letterIndex - 1;
    } else if (HighScoreEnvPressed(one, "right")) {
        m_letterIndex = m_letterIndex == 2 ? 0 : m_letterIndex + 1;
    } else if (SelectPressed(one)) {
        m_upHeld = 0.0f;
        if (++m_letterIndex > 2) {
            m_letterIndex = 2;
            done = true;
        }
    }
    m_pUnderscoreText->SetPosition(tbVector3(f32(m_letterIndex) * kLetterWidth - 1.0f, -0.2f, 0.0f));
    if (!done) {
        char& letter = m_rInitials[m_letterIndex];
        if (HighScoreEnvPressed(one, "up") || m_upHeld > kRepeatTime) {
            m_upHeld = 0.0f;
            letter = letter <= 'A' ? 'Z' : char(letter - 1);
        } else if (HighScoreEnvPressed(one, "down") || m_downHeld > kRepeatTime) {
            m_downHeld = 0.0f;
            letter = letter >= 'Z' ? 'A' : char(letter + 1);
        }
    }
    m_pInitialsText->SetText(m_rInitials);
    const bool returnDown = one && one->GetKeyDown(kKey_Return) != 0.0f;
    if (returnDown || done) {
        g_sessionManager.InsertHighScore(m_rInitials, uint32(g_sessionManager.GetFinalScore()),
                                         f32(g_sessionManager.GetFinalPlayTime()),
                                         g_sessionManager.GetHighScoreCategory(), m_byTime);
        m_state.SetState(kScoreState_Table);
    }
}

void HighScoreEnv::EnterTable() {
    if (m_pUnderscoreText) m_pUnderscoreText->SetVisible(false);
    if (m_pInitialsText) m_pInitialsText->SetVisible(false);
    m_pTitleText->SetText(Text("demo_hallofhonor"));
    const uint32 hero = g_saveSlot.uPlayerType;
    const char* marker = hero == kHighScoreEnvHero_King     ? "menus/zvkMapMarker.anb"
                         : hero == kHighScoreEnvHero_Devove ? "menus/dvkMapMarker.anb"
                                                            : "menus/gkMapMarker.anb";
    AddComponent(MakeHead(marker, "idle", tbVector3(-8.9f, 3.6f, 0.1f)), true);
    AddComponent(MakeHead("HUD/HUD.anb", "profileMoney", tbVector3(3.2f, 3.6f, 0.1f)), true);
    AddComponent(MakeHead("HUD/HUD.anb", "profileClock", tbVector3(8.0f, 3.4f, 0.1f)), true);

    const uint32 score = uint32(g_sessionManager.GetFinalScore());
    const f64 time = g_sessionManager.GetFinalPlayTime();
    // The table keeps the time as the 32-bit float that was inserted; the run's row is found
    // by that value.
    const f32 storedTime = f32(time);
    const int32 category = g_sessionManager.GetHighScoreCategory();
    const HighScoreTable* table = g_sessionManager.GetHighScores();
    if (const char* key = GetCategoryKey(hero, category)) {
        m_pLabelText =
            HighScoreEnvMakeText(Text(key), kHighScoreEnvGold, kHighScoreEnvAlignCentre, tbVector3(0.0f, 6.4f, 0.0f));
        AddComponent(m_pLabelText, true);
        const int32 column = g_sessionManager.GetHighScoreHero();
        for (int32 k = 0; k < kRowCount && table; ++k) {
            const HighScoreTable::Entry e = table->GetEntry(category, k, column);
            tbTextComponent* row =
                HighScoreEnvMakeText(FormatRow(e.initials, e.score, e.time).c_str(), k < 3 ? kRankColours[k] : kWhite,
                                     kHighScoreEnvAlignCentre, tbVector3(0.0f, 3.2f - f32(k), 0.0f));
            AddComponent(row, true);
            m_rRowTexts[k] = row;
            if (e.score == score && e.time == storedTime && std::strncmp(e.initials, m_rInitials, 3) == 0)
                m_pNewRow = row;
        }
    }
    if (!m_pNewRow && tbGameFlow::GetPreviousState() != GAMESTATE_MENU_TITLE) {
        char buffer[128];
        std::snprintf(buffer, sizeof(buffer), "%s %5u   %s", Text("demo_yourscore"), score, FormatTime(time).c_str());
        m_pYourScoreText =
            HighScoreEnvMakeText(buffer, kHighScoreEnvGold, kHighScoreEnvAlignCentre, tbVector3(0.0f, -8.0f, 0.0f));
        AddComponent(m_pYourScoreText, true);
    }
    g_sessionManager.SetFinalScore(0, 0.0);
}

void HighScoreEnv::UpdateTable() {
    if (m_pNewRow) {
        m_flashTimer -= m_state.GetDeltaTime();
        if (m_flashTimer <= 0.0f) {
            m_flashIndex += m_flashStep;
            m_flashTimer = kFlashTime;
            if (m_flashIndex < 0) {
                m_flashIndex = 0;
                m_flashStep = 1;
            } else if (m_flashIndex >= kFlashColourCount) {
                m_flashIndex = kFlashColourCount - 1;
                m_flashStep = -1;
            }
            m_pNewRow->SetColor(kFlashColours[m_flashIndex]);
        }
    }
    const f32 t = m_state.GetTimeInState();
    if (t <= kLeaveFrom || tbGameFlow::IsChangingState()) return;
    if (SelectPressed(tbInput::GetControllerForPlayer(0)) || t > kLeaveAfter) {
        const int32 next =
            tbGameFlow::GetPreviousState() == GAMESTATE_MENU_TITLE ? GAMESTATE_MENU_SPLASH : GAMESTATE_MENU_DEMOEND;
        tbGameFlow::ChangeState(next, kTransition_SidesOpen, kTransition_SidesClose);
    }
}
