#include "frontend/BodySwapEnv.h"

#include <new>

#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "framework/AssetManager.h"
#include "framework/BodySwap.h"
#include "framework/DialogueManager.h"
#include "framework/Game.h"
#include "framework/GameStateTable.h"
#include "framework/MenuSound.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/TiledRectAnim.h"
#include "frontend/BodySwapOption.h"
#include "frontend/BodySwapRow.h"
#include "frontend/FrontendMusic.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "menus/MenuVScrollBar.h"
#include "menus/MessagePrompt.h"
#include "render/tbRenderPass.h"
#include "render/tbShapeDraw.h"
#include "system/tbPlatform.h"
#include "text/tbRenderObjectFont.h"
#include "text/tbTextComponent.h"

namespace {

constexpr const char* kBodySwapEnvFont = "fonts/pressStart_8.fnt";
constexpr const char* kBodySwapEnvStrings = "loctext/menus.stb";
constexpr uint32 kBodySwapEnvTitleColour = 0xFF0000FFu;
constexpr uint32 kHeadingColour = 0xFFFCC038u;
constexpr uint32 kBodySwapEnvCentred = tbRenderObjectFont::kAlign_Centre | tbRenderObjectFont::kAlign_Middle;
constexpr f32 kBodySwapEnvTextDepth = -2.0f;
constexpr int32 kBodySwapEnvScrollCurve = kTweenCurve_Linear;
constexpr int32 kFooterStyle = 2;
constexpr int32 kFirstPlayer = 0;
constexpr int32 kBodySwapEnvSecondPlayer = 1;
/// The fade kinds of leaving for the title: menu to menu in, the plain fade out.
constexpr int32 kBodySwapEnvLeaveFadeIn = kTransition_SidesOpen;
constexpr int32 kBodySwapEnvLeaveFadeOut = kTransition_SidesClose;
/// Everything of play and of the menus under this screen; the screen draws in the top pass.
constexpr tbRenderPass* kBodySwapEnvHiddenPasses[] = {&passHud,     &passWorld, &passWorldBlend,   &passWorldBlend2,
                                                      &passEffects, &passMenu,  &passScreenOverlay};

static_assert(BodySwapEnv::kEntryCount == BodySwap::kCharacterCount, "a row entry per body-swap character");

bool BodySwapEnvHeld(const tbController& pad, const char* menu, const char* plain) {
    return pad.ActionHeldTime(menu) != 0.0f || pad.ActionHeldTime(plain) != 0.0f || pad.ActionPressed(menu) != 0.0f ||
           pad.ActionPressed(plain) != 0.0f;
}

enum Word : int32 { kWord_Body, kWord_BodyP2, kWord_Text, kWord_Neutral, kWordCount };

void ReadWords(const SaveData& slot, uint64 out[kWordCount]) {
    out[kWord_Body] = slot.uBodyType;
    out[kWord_BodyP2] = slot.uBodyTypeP2;
    out[kWord_Text] = slot.uBodyTextType;
    out[kWord_Neutral] = slot.uBodyTextTypeNeutral;
}

}  // namespace

BodySwapEnv* BodySwapEnv::Create(bool embedded, bool overPlay) {
    return new (std::nothrow) BodySwapEnv(embedded, overPlay);
}

BodySwapEnv::BodySwapEnv(bool embedded, bool overPlay) : m_bEmbedded(embedded), m_bOverPlay(overPlay) {
    AddComponent(&m_sound, false);
    ReadWords(g_saveSlot, m_rStartWords);
    DialogueManager::GetInstance().LoadTables("loctext/dialogue.stb", "dialogue/speakers.stb");
    for (tbRenderPass* pass : kBodySwapEnvHiddenPasses) pass->SetEnabled(false);
    m_savedLevelWord = g_sessionManager.GetLevelState().m_returnMenu;
    if (m_bOverPlay) g_sessionManager.GetLevelState().m_returnMenu = 1;

    const int32 language = tbPlatform::GetInstance().GetLanguage();
    m_bEnglish = language == kLanguage_English;
    m_bCoop = PlayerUtil::IsCoop();
    m_columnX = m_bEnglish ? -1.0f : 2.4f;
    m_randomCount = 0;

    m_pMask = new tbShapeDraw(&passTop, 16, 0);
    AddComponent(m_pMask, true);
    m_savedClearColor = tbRenderPass::GetScreenClearColor();
    tbRenderPass::SetScreenClearColor(kBlack);

    m_strings.Load(kBodySwapEnvStrings, language);
    MakeText("bodyswap_title", kBodySwapEnvTitleColour, kBodySwapEnvCentred,
             tbVector3(0.0f, 9.2f, kBodySwapEnvTextDepth));
    MakeText("bodyswap_character", kHeadingColour, 0, tbVector3(m_columnX - 8.64f, 7.6f, kBodySwapEnvTextDepth));
    MakeText("bodyswap_body", kHeadingColour, 0,
             tbVector3(m_columnX + (m_bEnglish ? 3.36f : 4.8f), 7.6f, kBodySwapEnvTextDepth));
    if (m_bEnglish)
        m_pTextHeading = MakeText("bodyswap_text", kHeadingColour, 0, tbVector3(11.6f, 7.6f, kBodySwapEnvTextDepth));

    if (!m_bEmbedded) FrontendMusic::Play(kSound_Music);

    for (int32 entry = BodySwapRow::kEntry_All; entry < kEntryCount; ++entry) {
        // The last character shares the first's body and has no row of its own.
        if (entry >= 0 && (!BodySwap::HasPronounForms(entry) || entry == kEntryCount - 1)) continue;
        const int32 rows = (entry == 0 && m_bCoop) ? 2 : 1;
        for (int32 player = 0; player < rows; ++player) {
            TB_ASSERT(m_bodyRowCount < kMaxRowsCount);
            if (m_bodyRowCount >= kMaxRowsCount) break;
            BodySwapRow* row = new BodySwapRow(this, m_strings, entry, player);
            row->SetPosition(tbVector3(m_columnX, 6.0f - kRowSpacing * f32(m_bodyRowCount), 0.0f));
            AddActor(row);
            m_rRows[m_bodyRowCount++] = row;
        }
    }

    m_pFooterFrame = new TiledRectAnim(kFooterStyle, true);
    m_pFooterFrame->SetRenderList(&passTop);
    m_pFooterFrame->SetSize(m_bEnglish ? 22 : 21, 2, true);
    m_pFooterFrame->SetPosition(m_bEnglish ? -17.8f : -16.8f, -8.64f, -1.0f);
    AddComponent(m_pFooterFrame, true);
    m_pConfirmText =
        MakeText("confirm_button_a", kWhite, kBodySwapEnvCentred, tbVector3(7.84f, -9.92f, kBodySwapEnvTextDepth));
    m_pBackText =
        MakeText("back_button_b", kWhite, kBodySwapEnvCentred, tbVector3(-7.84f, -9.92f, kBodySwapEnvTextDepth));

    m_pScrollBar = new MenuVScrollBar(this, &passTop, 9.0f);
    m_pScrollBar->SetPosition(tbVector3(m_bEnglish ? 18.1f : 14.4f, 5.12f, -8.0f));
    AddActor(m_pScrollBar);

    m_row = m_column = 0;
    m_topRow = 0;
    m_scrollStep = 1;
    if (m_bodyRowCount > 0) m_rRows[0]->SelectOption(0, true);
}

BodySwapEnv::~BodySwapEnv() {
    if (!m_bEmbedded) FrontendMusic::StopAll();
    if (m_bOverPlay) g_sessionManager.GetLevelState().m_returnMenu = m_savedLevelWord;
    for (tbRenderPass* pass : kBodySwapEnvHiddenPasses) pass->SetEnabled(true);
    tbRenderPass::SetScreenClearColor(m_savedClearColor);
    m_sound.StopAll(false);
    RemoveComponent(&m_sound);
    m_strings.Release();
}

tbTextComponent* BodySwapEnv::MakeText(const char* key, uint32 colour, uint32 align, const tbVector3& at) {
    const char* text = m_strings.IsLoaded() ? m_strings.GetString(key) : nullptr;
    tbTextComponent* t = new tbTextComponent();
    t->Init(tbTextDef(&passTop, kBodySwapEnvFont).Content(text ? text : key).Colour(colour).Align(align));
    t->SetPosition(at);
    t->SetDepth(kBodySwapEnvTextDepth);
    AddComponent(t, true);
    return t;
}

BodySwapRow* BodySwapEnv::GetRow(int32 index) const {
    return index >= 0 && index < m_bodyRowCount ? m_rRows[index] : nullptr;
}

void BodySwapEnv::PlaySound(int32 event) { MenuSound::Play(m_sound, event, MenuSound::kScene_Game); }

void BodySwapEnv::Close() {
    m_bClosed = true;
    if (!m_bEmbedded) {
        tbGameFlow::ChangeState(GAMESTATE_MENU_TITLE, kBodySwapEnvLeaveFadeIn, kBodySwapEnvLeaveFadeOut);
    } else {
        PlaySound(kSound_Close);
    }
}

// ---- settings ------------------------------------------------------------------------------

void BodySwapEnv::SetEntryBody(int32 entry, int32 body, int32 player, bool pronounsFollow) {
    BodySwap::SetBodyType(entry, body, player);
    if (pronounsFollow) BodySwap::SetTextForm(entry, body);
}

void BodySwapEnv::Apply(int32 rowIndex, int32 option) {
    BodySwapRow* row = GetRow(rowIndex);
    if (!row) return;
    const BodySwapOption* chosen = row->GetOption(row->GetOptionCount() == 1 ? 0 : option);
    if (!chosen) return;
    const int32 type = chosen->GetType();
    const int32 player = row->GetPlayer();
    const int32 entry = row->GetEntry();
    const bool body = type == BodySwapOption::kType_MaleBody || type == BodySwapOption::kType_FemaleBody;
    const int32 bodyValue = type == BodySwapOption::kType_MaleBody ? BodySwap::kForm_First : BodySwap::kForm_Second;
    // Pronoun options map onto the text forms: male the first, female the second, neutral.
    const int32 pronounValue = type == BodySwapOption::kType_MalePronouns     ? BodySwap::kForm_First
                               : type == BodySwapOption::kType_FemalePronouns ? BodySwap::kForm_Second
                                                                              : BodySwap::kForm_Neutral;
    if (entry >= 0) {
        if (body) {
            SetEntryBody(entry, bodyValue, player, player == kFirstPlayer);
        } else {
            BodySwap::SetTextForm(entry, pronounValue);
        }
        return;
    }
    switch (type) {
        case BodySwapOption::kType_Random: {
            const bool follow = !((m_randomCount % 2) == 1 && m_bEnglish);
            for (int32 e = 0; e < kEntryCount; ++e) {
                const int32 drawn = (tbRandom::Next() % 2u) == 0 ? BodySwap::kForm_First : BodySwap::kForm_Second;
                BodySwap::SetBodyType(e, drawn, kFirstPlayer);
                if (e == 0 && m_bCoop) {
                    const int32 second = (tbRandom::Next() % 2u) == 0 ? BodySwap::kForm_First : BodySwap::kForm_Second;
                    BodySwap::SetBodyType(e, second, kBodySwapEnvSecondPlayer);
                }
                BodySwap::SetTextForm(e, follow ? drawn : int32(tbRandom::Next() % 3u));
            }
            ++m_randomCount;
            break;
        }
        case BodySwapOption::kType_Default:
        case BodySwapOption::kType_Opposite: {
            const bool opposite = type == BodySwapOption::kType_Opposite;
            for (int32 e = 0; e < kEntryCount; ++e) {
                const int32 form = opposite ? 1 - BodySwap::GetDefaultForm(e) : BodySwap::GetDefaultForm(e);
                SetEntryBody(e, form, kFirstPlayer, true);
                if (e == 0 && m_bCoop) BodySwap::SetBodyType(e, form, kBodySwapEnvSecondPlayer);
            }
            break;
        }
        default:
            // The "all" row: a body for every character, or (in English) a pronoun form.
            for (int32 e = 0; e < kEntryCount; ++e) {
                if (body) {
                    BodySwap::SetBodyType(e, bodyValue, player);
                    if (e == 0 && m_bCoop) BodySwap::SetBodyType(e, bodyValue, kBodySwapEnvSecondPlayer);
                } else if (m_bEnglish) {
                    BodySwap::SetTextForm(e, pronounValue);
                }
            }
            break;
    }
}

// ---- input ---------------------------------------------------------------------------------

bool BodySwapEnv::RepeatInput(int32 index, bool on) {
    f32& timer = m_rRepeatTime[index];
    if (!on) {
        timer = 0.0f;
        m_rFirstRepeat[index] = true;
        return false;
    }
    const bool counts = timer <= 0.0f;
    timer += m_frameTime;
    const f32 delay = m_rFirstRepeat[index] ? kFirstRepeat : kNextRepeat;
    if (timer > delay) {
        timer = 0.0f;
        m_rFirstRepeat[index] = false;
    }
    return counts;
}

void BodySwapEnv::ReadInput() {
    m_bBack = false;
    for (bool& input : m_rInput) input = false;
    if (tbGameFlow::HasTransition() || GetEnvTime() <= kInputDelay || !tbInput::Exists()) return;
    const tbController* pad = tbInput::GetControllerForPlayer(0);
    if (!pad) return;
    m_bBack = Game::IsCancelPressed(pad, true, false);
    const bool confirm = Game::IsConfirmPressed(pad, false, true, false);
    m_rInput[kInput_Left] = RepeatInput(kInput_Left, BodySwapEnvHeld(*pad, "leftMenu", "left"));
    m_rInput[kInput_Right] = RepeatInput(kInput_Right, BodySwapEnvHeld(*pad, "rightMenu", "right"));
    m_rInput[kInput_Up] = RepeatInput(kInput_Up, BodySwapEnvHeld(*pad, "upMenu", "up"));
    m_rInput[kInput_Down] = RepeatInput(kInput_Down, BodySwapEnvHeld(*pad, "downMenu", "down"));
    m_rInput[kInput_Confirm] = RepeatInput(kInput_Confirm, confirm);
    if (!m_scrollTween.IsDone()) {
        for (bool& input : m_rInput) input = false;
    }
}

void BodySwapEnv::Back() {
    // Without an active slot (a file being made, the screen of its own) there is no stored slot
    // to compare with: the words the screen started from stand in for it.
    uint64 stored[kWordCount];
    if (g_saveManager.HasActiveSlot()) {
        ReadWords(g_saveManager.GetSlot(g_saveManager.GetActiveSlotIndex()), stored);
    } else {
        for (int32 i = 0; i < kWordCount; ++i) stored[i] = m_rStartWords[i];
    }
    uint64 working[kWordCount];
    ReadWords(g_saveSlot, working);
    const bool bodies = working[kWord_Body] != stored[kWord_Body] || working[kWord_BodyP2] != stored[kWord_BodyP2];
    if (bodies || working[kWord_Text] != stored[kWord_Text] || working[kWord_Neutral] != stored[kWord_Neutral]) {
        m_bChanged = true;
    }
    if (bodies) {
        if (AssetManager* assets = AssetManager::GetInstance()) assets->SetBodySwapChangeRequest(true);
    }
    if (m_bOverPlay && m_bChanged) {
        m_pWarning = new MessagePrompt(0.0f, 0.0f, -9.5f, kWarningKind, &passTop);
        AddComponent(m_pWarning, true);
    } else {
        Close();
    }
}

void BodySwapEnv::MoveRow(int32 direction) {
    const int32 last = m_bodyRowCount - 1;
    if ((direction < 0 && m_row <= 0) || (direction > 0 && m_row >= last)) {
        PlaySound(kSound_Refuse);
        return;
    }
    if (BodySwapRow* row = GetRow(m_row)) row->SelectOption(row->GetSelectedOption(), false);
    m_row += direction;
    int32 skipped = 0;
    // A second player's row has no pronoun columns: those columns pass over it.
    while (m_column >= 2 && m_row > 0 && m_row < last && m_rRows[m_row]->GetPlayer() == kBodySwapEnvSecondPlayer) {
        m_row += direction;
        ++skipped;
    }
    m_rRows[m_row]->SelectOption(m_column, true);
    PlaySound(kSound_Move);
    const bool above = direction < 0 && m_row < m_topRow;
    const bool below = direction > 0 && m_row >= m_topRow + kVisibleRows;
    if (!above && !below) return;
    m_scrollStep = direction * (1 + skipped);
    m_topRow += m_scrollStep;
    m_scrollTween.m_begin = 0.0f;
    m_scrollTween.m_change = 1.0f;
    m_scrollTween.m_value = m_scrollTween.m_previousValue = 0.0f;
    m_scrollTween.Start(kBodySwapEnvScrollCurve, kScrollTime);
    const int32 span = m_bodyRowCount - kVisibleRows > 1 ? m_bodyRowCount - kVisibleRows : 1;
    m_pScrollBar->SetScrollFraction(f32(m_topRow) / f32(span));
}

void BodySwapEnv::MoveColumn(int32 direction) {
    BodySwapRow* row = GetRow(m_row);
    if (!row || row->GetOptionCount() <= 1) return;
    row->SelectOption(row->GetSelectedOption(), false);
    const int32 count = row->GetOptionCount();
    m_column = (m_column + direction + count) % count;
    row->SelectOption(m_column, true);
    PlaySound(kSound_Move);
}

// ---- update --------------------------------------------------------------------------------

void BodySwapEnv::Update(float dt) {
    m_frameTime = dt;
    m_pMask->SetPosition(tbVector3(0.0f, 0.0f, 2.0f));
    m_pMask->AddRect(tbShape(tbVector3(0.0f, 11.52f, 0.0f), 1000.0f, 4.8f, 1.0f), kBlack, true);
    m_pMask->AddRect(tbShape(tbVector3(0.0f, -12.0f, 0.0f), 1000.0f, 4.8f, 1.0f), kBlack, true);
    for (bool& input : m_rInput) input = false;

    if (!m_scrollTween.IsDone()) {
        m_scrollTween.Update(dt);
        const f32 moved = (m_scrollTween.m_value - m_scrollTween.m_previousValue) * m_rowSpacing * f32(m_scrollStep);
        for (int32 i = 0; i < m_bodyRowCount; ++i) m_rRows[i]->Translate(tbVector3(0.0f, moved, 0.0f));
    }

    if (m_pWarning) {
        if (m_pWarning->IsClosing() || m_pWarning->IsFinished()) {
            RemoveComponent(m_pWarning);
            delete m_pWarning;
            m_pWarning = nullptr;
            Close();
        }
    } else if (!m_bClosed) {
        ReadInput();
        if (m_bBack) {
            Back();
        } else if (m_rInput[kInput_Confirm]) {
            if (BodySwapRow* row = GetRow(m_row)) Apply(m_row, row->GetSelectedOption());
            PlaySound(m_row <= 2 ? kSound_ChooseTop : kSound_Choose);
        } else if (m_rInput[kInput_Up]) {
            MoveRow(-1);
        } else if (m_rInput[kInput_Down]) {
            MoveRow(1);
        } else if (m_rInput[kInput_Left]) {
            MoveColumn(-1);
        } else if (m_rInput[kInput_Right]) {
            MoveColumn(1);
        }
    }
    tbEnv::Update(dt);
}
