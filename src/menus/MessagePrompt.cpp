#include "menus/MessagePrompt.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "core/tbReferenceHash.h"
#include "data/tbFileReader.h"
#include "data/tbStringTableFormat.h"
#include "framework/Game.h"
#include "framework/MenuSound.h"
#include "framework/ObjectUtil.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/TiledRectAnim.h"
#include "framework/VersusWideLanguage.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "input/tbKeyboard.h"
#include "math/tbMathUtil.h"
#include "menus/ConfirmButton.h"
#include "menus/MessageKindTable.h"
#include "render/tbRenderPass.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"

namespace {

enum MessagePromptLanguage : int32 {
    kMessagePromptEnglish = 0,
    kMessagePromptFrench = 1,
    kMessagePromptItalian = 2,
    kMessagePromptGerman = 3,
    kMessagePromptSpanish = 4,
    kMessagePromptJapaneseKanji = 5,
    kMessagePromptJapaneseKana = 6,
    kMessagePromptRussian = 7,
    kMessagePromptPortuguese = 8,
    kMessagePromptKorean = 9,
    kMessagePromptChineseSimplified = 10,
    kMessagePromptChineseTraditional = 11,
};

constexpr uint32 kMessagePromptTitleColour = 0xFF0038FCu;
constexpr uint32 kCommunityTitleColour = 0xFFFCC038u;
constexpr int32 kMessagePromptFrameType = 2;
constexpr f32 kMessagePromptTile = 1.6f;
constexpr f32 kMessagePromptSpacing = 0.2f;
constexpr f32 kTimedClose = 3.0f;
constexpr f32 kAnyInputLock = 0.9f;
constexpr f32 kConfirmLock = 0.2f;
constexpr int32 kSound_UnlockFrame = 291;
constexpr int32 kMessagePromptSound_Confirm = 77;
constexpr int32 kSound_AllClear = 87;
constexpr int32 kSound_No = 77;
constexpr int32 kKind_SaveDisplay = 3;
constexpr int32 kKind_AllCampaignsClear = 48;
constexpr int32 kKind_PatchDelete = 47;

// Text alignments of the text component.
constexpr uint32 kAlignLeftMiddle = 0x09;
constexpr uint32 kMessagePromptAlignCentre = 0x04;
constexpr uint32 kAlignCentreTop = 0x14;
constexpr uint32 kAlignLeftTop = 0x11;
constexpr uint32 kMessagePromptAlignRight = 0x02;

bool MessagePromptIn(int32 language, std::initializer_list<int32> set) {
    for (int32 l : set) {
        if (l == language) return true;
    }
    return false;
}

bool IsKind(int32 kind, std::initializer_list<int32> set) { return MessagePromptIn(kind, set); }

/// Kinds whose text sits centred under the title.
bool CentresText(int32 kind) { return IsKind(kind, {1, 2, 5, 6, 40, 46, 47}) || (kind >= 14 && kind <= 33); }

int32 MessagePromptLanguage() { return tbPlatform::GetInstance().GetLanguage(); }

}  // namespace

MessagePrompt::MessagePrompt(f32 x, f32 y, f32 z, int32 kind, tbRenderPass* renderPass)
    : m_kind(kind), m_position(x, y, z), m_renderPass(renderPass ? renderPass : &passMenu) {
    AddComponent(&m_sound, false);
    if (kind < 0 || kind >= kMessageKindCount) {
        tbLog("MessagePrompt: there is no message kind %d; the prompt closes at once\n", kind);
        m_kind = 0;
        m_state = kState_Finished;
        return;
    }
    if ((tbStringTableFormat::GetCache().Find(kStrings) || tbFileReader::IsAvailable(kStrings))) {
        m_strings.Load(kStrings, MessagePromptLanguage());
    } else {
        tbLog("MessagePrompt: no \"%s\"; the prompt shows its keys\n", kStrings);
    }
    switch (Row().mode) {
        case kMessageMode_Timed: m_timer = kind == kKind_SaveDisplay ? -1.0f : kTimedClose; break;
        case kMessageMode_AnyInput:
            m_timer = kind == kKind_PatchDelete ? 3.0f : (kind == 35 || kind == 36 ? 0.0f : kAnyInputLock);
            break;
        case kMessageMode_Confirm: m_timer = kConfirmLock; break;
        default: break;
    }
    if (kind == kKind_SaveDisplay) {
        BuildFrame();
        BuildContents();
        m_state = kState_Waiting;
    }
}

MessagePrompt::~MessagePrompt() {
    RemoveComponent(&m_sound);
    m_strings.Release();
}

gkMessagePrompt* MessagePrompt::Create(f32 x, f32 y, f32 z, int32 kind, tbRenderPass* pass) {
    return new (std::nothrow) MessagePrompt(x, y, z, kind, pass);
}

void MessagePrompt::Install() { gkMessagePrompt::SetFactory(&MessagePrompt::Create); }

const MessageKind& MessagePrompt::Row() const { return g_messageKinds[m_kind]; }

int32 MessagePrompt::GetMode() const { return Row().mode; }

const char* MessagePrompt::String(const char* key) const {
    if (!key) return "";
    const char* text = m_strings.IsLoaded() ? m_strings.GetString(key) : nullptr;
    return text ? text : key;
}

tbController* MessagePrompt::Controller() const {
    return tbInput::GetControllerForPlayer(m_playerIndex < 0 ? 0 : m_playerIndex);
}

void MessagePrompt::Update(float dt) {
    switch (m_state) {
        case kState_Opening:
            if (!m_frame) {
                if (m_waitForTransition) {
                    if (!tbGameFlow::IsChangingState()) BuildFrame();
                    break;
                }
                m_openDelay -= dt;
                if (m_openDelay <= 0.0f) BuildFrame();
            } else if (!m_frame->IsAnimating()) {
                BuildContents();
                m_state = kState_Waiting;
            }
            break;
        case kState_Waiting: UpdateWaiting(dt); break;
        case kState_SaveRetry: UpdateSaveRetry(dt); break;
        case kState_LoadRetry: UpdateLoadRetry(dt); break;
        case kState_Closing:
            if (!m_frame || !m_frame->IsAnimating()) m_state = kState_Finished;
            break;
        default: break;
    }
    UpdateComponents(dt);
}

// ---- building ---------------------------------------------------------------------------

void MessagePrompt::BuildFrame() {
    const MessageKind& row = Row();
    const int32 language = MessagePromptLanguage();
    int32 w = row.width, h = row.height;
    bool leftColumn = false;
    if (IsKind(m_kind, {28, 32, 33}) && language == kMessagePromptFrench) w += 2;
    if (IsKind(m_kind, {37, 38}) && VersusWideLanguage::IsSet()) w += 2;
    if (IsKind(m_kind, {39, 48}) && language == kMessagePromptItalian) w += 2;
    if (m_kind == kKind_PatchDelete &&
        MessagePromptIn(language, {kMessagePromptFrench, kMessagePromptItalian, kMessagePromptChineseTraditional})) {
        w += 2;
        h += 2;
    }
    if (m_kind == 13 && MessagePromptIn(language, {kMessagePromptItalian, kMessagePromptGerman, kMessagePromptSpanish,
                                                   kMessagePromptRussian, kMessagePromptPortuguese})) {
        w += 1;
        leftColumn = true;
    }
    m_frameWidth = w;
    m_frameHeight = h;

    m_frame = new TiledRectAnim(kMessagePromptFrameType);
    m_frame->m_useTileOffsets = true;
    m_frame->SetRenderList(m_renderPass);
    m_frame->SetSize(w, h, true);
    f32 x = m_position.x - f32(w / 2) * kMessagePromptTile;
    if (w % 2 != 0) x -= 0.8f;
    // The extra column goes on the left: the right edge stays where it was.
    if (leftColumn && w % 2 == 0) x -= 0.8f;
    const tbVector3 centre = m_frame->GetCenterOffset();
    const f32 z = row.z + (m_frameZRelative ? m_position.z : 0.0f);
    m_frame->SetPosition(x, centre.y + m_position.y - 0.8f, z);
    if (m_kind >= 11 && m_kind <= 13) m_frame->SetRowVisible(1, false);
    m_frame->SetVisible(true);
    if (m_fastOpen) m_frame->m_stepInterval = 1.0f / 60.0f;
    if (row.grows) {
        m_frame->StartGrowRows();
    } else {
        m_frame->m_rowsShown = h;
    }
    if (!m_visible) m_frame->SetVisible(false);
    AddComponent(m_frame, true);
    if (m_kind >= 14 && m_kind <= 33) MenuSound::Play(m_sound, kSound_UnlockFrame, MenuSound::kScene_Game);
}

tbTextComponent* MessagePrompt::MakeText(const char* text, bool box, f32 boxWidth, uint32 align, const tbVector3& at,
                                         uint32 colour) {
    tbTextComponent* t = new tbTextComponent();
    t->Init(
        tbTextDef(m_renderPass, kFont).Content(text ? text : "").Colour(colour).Box(box, boxWidth, 0.0f).Align(align));
    t->SetSpacing(kMessagePromptSpacing);
    t->SetPosition(at);
    t->SetVisible(true);
    AddComponent(t, true);
    return t;
}

void MessagePrompt::SetBodyString(tbTextComponent* text, int32 kind, bool withError) {
    const char* body = String(g_messageKinds[kind].textKey);
    if (!withError || (kind != 43 && kind != 44)) {
        text->SetText(body);
        return;
    }
    // Only the first line of the last error, cut to what the frame holds.
    char line[kErrorLineLength + 4];
    const char* error = tbFileReader::GetLastStorageError();
    size_t n = 0;
    for (; error && error[n] && error[n] != '\n' && n < size_t(kErrorLineLength); ++n) line[n] = error[n];
    line[n] = 0;
    if (error && error[n] && error[n] != '\n') std::memcpy(line + n, "...", 4);
    char buffer[tbTextComponent::kFormatBufferSize];
    std::snprintf(buffer, sizeof(buffer), "%s\n\n%s", body, line);
    text->SetText(buffer);
}

void MessagePrompt::BuildContents() {
    const MessageKind& row = Row();
    const int32 language = MessagePromptLanguage();
    const tbVector3& p = m_position;
    const f32 zt = row.z - 1.0f;
    if (m_kind >= 11 && m_kind <= 13) {
        const bool airship = m_kind == 13;
        const bool shifted =
            airship && MessagePromptIn(language, {kMessagePromptItalian, kMessagePromptGerman, kMessagePromptSpanish,
                                                  kMessagePromptRussian, kMessagePromptPortuguese});
        const f32 depth = airship ? p.z - 8.0f : p.z + zt;
        f32 textX = p.x + 4.0f;
        if (shifted) textX -= language == kMessagePromptItalian ? 1.8f : 1.6f;
        m_bodyText =
            MakeText(String(row.textKey), true, 16.0f, kAlignLeftMiddle, tbVector3(textX, p.y - 0.2f, depth), kWhite);
        f32 glyphX = p.x + 2.2f;
        if (language == kMessagePromptJapaneseKana || shifted) glyphX = p.x + 2.4f;
        m_glyphText = MakeText(airship ? "<b menuaction=select></b>" : "<b menuaction=buttonB></b>", false, 0.0f,
                               kAlignLeftMiddle, tbVector3(glyphX, p.y - 0.1f, depth), kWhite);
    } else if (!row.titleKey) {
        f32 yo = -0.4f;
        f32 box = m_kind == 36 ? 20.0f : 16.0f;
        if (m_kind == 41 || m_kind == 42) {
            box = f32(row.width) + 10.0f;
            if (MessagePromptIn(language, {kMessagePromptJapaneseKanji, kMessagePromptKorean,
                                           kMessagePromptChineseSimplified, kMessagePromptChineseTraditional})) {
                yo = 1.5f;
            } else if (language == kMessagePromptFrench) {
                yo = 2.1f;
            } else {
                yo = 1.2f;
            }
        }
        m_bodyText =
            MakeText(String(row.textKey), true, box, kAlignCentreTop, tbVector3(p.x, p.y + yo, p.z + zt), kWhite);
        if (m_kind == 41) {
            f32 ya = -2.8f;
            if (MessagePromptIn(language, {kMessagePromptChineseSimplified, kMessagePromptChineseTraditional}))
                ya = -2.2f;
            if (MessagePromptIn(language, {kMessagePromptJapaneseKanji, kMessagePromptKorean})) ya = -2.5f;
            m_extraText = MakeText(String("confirm_button_a"), true, box - 4.0f, kMessagePromptAlignRight,
                                   tbVector3(p.x, p.y + ya, p.z + zt), kWhite);
        }
    } else {
        BuildTitledContents(row, language);
    }
    BuildChoices(row, language);
    if (!m_visible) HideTexts();
}

void MessagePrompt::BuildTitledContents(const MessageKind& row, int32 language) {
    const tbVector3& p = m_position;
    const f32 zt = row.z - 1.0f;
    const f32 w = f32(row.width), h = f32(row.height);
    const bool frenchWide = IsKind(m_kind, {28, 32, 33}) && language == kMessagePromptFrench;
    tbVector3 at(p.x, p.y + h * 0.8f - 2.4f, p.z + zt);
    uint32 align = kMessagePromptAlignCentre;
    if (m_kind == 40 && language == kMessagePromptPortuguese) at.x += 0.2f;
    if (m_kind == 37) at += tbVector3(0.0f, 0.5f, -60.0f);
    if (m_kind == 38) {
        const bool cjk = MessagePromptIn(language, {kMessagePromptJapaneseKanji, kMessagePromptKorean,
                                                    kMessagePromptChineseSimplified, kMessagePromptChineseTraditional});
        at += tbVector3(0.0f, cjk ? 0.5f : 0.1f, -60.0f);
    }
    if (m_kind == 39) {
        at.y += 0.6f;
        align |= 0x08;
    }
    if (m_kind == 8 && language == kMessagePromptSpanish) at.y -= 0.8f;
    f32 textY = p.y + h * 0.8f - 4.2f;
    f32 textBox = w > 13.0f ? w * 1.5f : 18.0f;
    if (m_kind == 6) textBox = 32.0f;
    if (m_kind == kKind_PatchDelete) {
        f32 up = 0.8f;
        if (MessagePromptIn(language,
                            {kMessagePromptFrench, kMessagePromptItalian, kMessagePromptChineseTraditional})) {
            up += 0.8f;
            textBox = 28.0f;
        }
        at.y += up;
        textY += up;
    }
    const uint32 colour = (m_kind == 5 || m_kind == 6) ? kCommunityTitleColour : kMessagePromptTitleColour;
    m_titleText = MakeText(String(row.titleKey), true, w + 10.0f + (frenchWide ? 1.6f : 0.0f), align, at, colour);
    m_titleText->Update(0.0f);
    if (m_titleText->GetLineCount() > 1) textY -= 0.8f;
    if (m_kind == 8 && language == kMessagePromptSpanish) textY -= 0.8f;
    m_bodyText = MakeText("", true, textBox, CentresText(m_kind) ? kMessagePromptAlignCentre : kAlignLeftTop,
                          tbVector3(p.x, textY, p.z + zt), kWhite);
    SetBodyString(m_bodyText, m_kind, true);
    if (m_playerIndex >= 0) PlayerUtil::SetTextGlyphsPlayer(m_bodyText, m_playerIndex);
}

void MessagePrompt::BuildChoices(const MessageKind& row, int32 language) {
    const tbVector3& p = m_position;
    if (row.mode == kMessageMode_Ok) {
        m_okButton = new ConfirmButton(m_renderPass, p.x + 11.2f, p.y - 9.6f, p.z, &m_strings, "confirm_ok");
        AddComponent(m_okButton, true);
    } else if (row.mode == kMessageMode_YesNo) {
        m_okButton = new ConfirmButton(m_renderPass, p.x + 11.2f, p.y - 9.6f, p.z, &m_strings, "yes");
        m_okButton->m_pressSound = -1;
        AddComponent(m_okButton, true);
        m_noButton = new ConfirmButton(m_renderPass, p.x - 9.6f, p.y - 9.6f, p.z, &m_strings, "no");
        m_noButton->m_pressSound = kSound_No;
        AddComponent(m_noButton, true);
    } else if (row.mode == kMessageMode_Choice) {
        const f32 b = p.y + 4.8f - f32(row.height) * 0.8f;
        tbVector3 yes(p.x + 0.25f, b - 2.5f, p.z - 4.0f), no(p.x + 0.25f, b - 4.0f, p.z - 4.0f);
        if ((m_kind == 43 || m_kind == 44) && language == kMessagePromptChineseTraditional) {
            no = tbVector3(p.x - 6.25f, b - 4.6f, p.z - 4.0f);
            yes = tbVector3(p.x + 6.25f, b - 4.6f, p.z - 4.0f);
        }
        m_choiceYesText = MakeText(String("confirm_yes"), true, 21.5f, kAlignCentreTop, yes, kWhite);
        m_choiceNoText = MakeText(String("confirm_no"), true, 21.5f, kAlignCentreTop, no, kWhite);
        if (m_playerIndex >= 0) {
            PlayerUtil::SetTextGlyphsPlayer(m_choiceYesText, m_playerIndex);
            PlayerUtil::SetTextGlyphsPlayer(m_choiceNoText, m_playerIndex);
        }
    }
}

// ---- answering --------------------------------------------------------------------------

void MessagePrompt::StartClosing() {
    m_timer = 0.0f;
    if (m_frame) {
        m_frame->StartShrinkRows();
    }
    HideTexts();
    m_state = kState_Closing;
}

void MessagePrompt::Close() {
    if (IsClosing()) return;
    StartClosing();
}

void MessagePrompt::UpdateWaiting(float dt) {
    const MessageKind& row = Row();
    if (m_kind == kKind_SaveDisplay && !m_strings.IsCurrentLanguage(MessagePromptLanguage())) ReloadLanguage();
    tbController* controller = Controller();
    switch (row.mode) {
        case kMessageMode_Timed:
            if (m_timer > 0.0f) {
                m_timer -= dt;
                if (m_timer <= 0.0f) StartClosing();
            }
            break;
        case kMessageMode_Ok:
            if (!m_okButton || m_okButton->IsPressed()) {
                m_answer = true;
                StartClosing();
            }
            break;
        case kMessageMode_YesNo: {
            const bool yes = m_okButton && m_okButton->IsPressed();
            const bool no = m_noButton && m_noButton->IsPressed();
            if (yes || no) {
                m_answer = yes;
                StartClosing();
                if (m_okButton) m_okButton->SetVisible(false);
                if (m_noButton) m_noButton->SetVisible(false);
            }
            break;
        }
        case kMessageMode_AnyInput: {
            if (m_timer > 0.0f) {
                m_timer -= dt;
                break;
            }
            // The player's controller answers for its keys too, so that a replayed recording's
            // key press closes the prompt as the live one did.
            const bool key = (tbKeyboard::Exists() && tbKeyboard::GetInstance()->AnyKeyPressed()) ||
                             (controller && controller->AnyKeyPressed());
            const bool button = controller && controller->AnyButtonPressed(false, true);
            if (key || button) {
                if (m_kind == kKind_AllCampaignsClear)
                    MenuSound::Play(m_sound, kSound_AllClear, MenuSound::kScene_Game);
                StartClosing();
            }
            break;
        }
        case kMessageMode_Confirm:
            if (m_timer > 0.0f) {
                m_timer -= dt;
                break;
            }
            if (Game::IsConfirmPressed(controller, true, true, false)) {
                MenuSound::Play(m_sound, kMessagePromptSound_Confirm, MenuSound::kScene_Game);
                StartClosing();
            }
            break;
        case kMessageMode_Choice: {
            // The choice's keys are shown as the menu actions' (Return, Escape): those answer
            // as the buttons do, or a keyboard player could never leave the prompt.
            const bool confirm = Game::IsConfirmPressed(controller, false, true, false);
            const bool cancel = Game::IsCancelPressed(controller, true, false);
            if (confirm) {
                if (m_kind == 43 || m_kind == 44) {
                    StartSaveRetry();
                } else if (m_kind == 45) {
                    StartLoadRetry();
                } else {
                    m_answer = true;
                    StartClosing();
                }
            } else if (cancel) {
                if (m_kind == 45) g_saveManager.ClearLoadResult();
                StartClosing();
            }
            break;
        }
        default: break;
    }
}

void MessagePrompt::SetChoicesVisible(bool visible) {
    for (tbTextComponent* t : {m_choiceYesText, m_choiceNoText}) {
        if (!t) continue;
        t->SetVisible(visible && m_visible);
        t->Update(0.0f);
    }
}

void MessagePrompt::StartSaveRetry() {
    if (m_bodyText) {
        m_bodyText->SetAlignFlags(kMessagePromptAlignCentre);
        m_bodyText->SetText(String("message_saveerror_retrying"));
    }
    // The slot is not committed again: what was being saved is written as it stands.
    g_saveManager.Save(false);
    g_saveManager.Update(0.0f);
    SetChoicesVisible(false);
    m_retryTimer = 0.0f;
    m_writeResult = -1;
    m_state = kState_SaveRetry;
}

void MessagePrompt::UpdateSaveRetry(float dt) {
    // Read in this order: a write that ends between the two reads leaves pending at 1, so
    // the result is only taken from a read made after the last write was done.
    const int32 pending = g_saveManager.GetPendingWrites();
    const int32 result = g_saveManager.GetLastWriteError();
    g_saveManager.Update(dt);
    m_retryTimer += dt;
    if (m_writeResult < 0 && pending == 0 && !g_saveManager.IsSavingIconShown()) m_writeResult = result;
    if (m_writeResult < 0 || m_retryTimer <= kRetryTime) return;
    if (m_writeResult <= 0) {
        StartClosing();
        return;
    }
    ShowRetryFailure(m_writeResult, false);
}

void MessagePrompt::StartLoadRetry() {
    if (m_bodyText) {
        m_bodyText->SetAlignFlags(kMessagePromptAlignCentre);
        m_bodyText->SetText(String("message_loaderror_retrying"));
    }
    g_saveManager.Load(true);
    SetChoicesVisible(false);
    g_saveManager.ClearLoadResult();
    m_retryTimer = 0.0f;
    m_readResult = 0;
    m_state = kState_LoadRetry;
}

void MessagePrompt::UpdateLoadRetry(float dt) {
    const bool pending = g_saveManager.IsLoadPending();
    const int32 result = g_saveManager.GetLoadResult();
    if (result != 0) m_readResult = result;
    g_saveManager.Update(dt);
    m_retryTimer += dt;
    if (pending || m_retryTimer < kRetryTime) return;
    if (m_readResult <= 0) {
        StartClosing();
        return;
    }
    ShowRetryFailure(m_readResult, true);
}

void MessagePrompt::ShowRetryFailure(int32 code, bool read) {
    m_kind = gkMessagePrompt::StorageKindForCode(code, read);
    if (m_bodyText) {
        m_bodyText->SetAlignFlags(kAlignLeftTop);
        // The question comes back without the last-error line.
        SetBodyString(m_bodyText, m_kind, false);
    }
    SetChoicesVisible(true);
    m_state = kState_Waiting;
}

// ---- owners' calls ----------------------------------------------------------------------

void MessagePrompt::SetVisible(bool visible) {
    if (visible == m_visible) return;
    m_visible = visible;
    if (m_frame) {
        m_frame->SetVisible(visible);
        if (visible && m_kind >= 11 && m_kind <= 13) m_frame->SetRowVisible(1, false);
    }
    for (tbTextComponent* t : {m_titleText, m_bodyText, m_glyphText, m_extraText, m_choiceYesText, m_choiceNoText}) {
        if (!t) continue;
        t->SetVisible(visible);
        t->Update(0.0f);
    }
    for (ConfirmButton* b : {m_okButton, m_noButton}) {
        if (b && !b->IsPressed()) b->SetVisible(visible);
    }
}

void MessagePrompt::SetKind(int32 kind) {
    if (kind == m_kind || kind < 0 || kind >= kMessageKindCount) return;
    m_kind = kind;
    if (m_bodyText) SetBodyString(m_bodyText, kind, false);
}

void MessagePrompt::ReloadLanguage() {
    m_strings.RefreshLanguage(MessagePromptLanguage());
    if (IsKind(m_kind, {3, 7, 11, 13})) {
        if (m_bodyText) m_bodyText->SetText(String(Row().textKey));
        return;
    }
    tbLog("MessagePrompt::ReloadLanguage not supported for this prompt.\n");
}

void MessagePrompt::RefreshButtonGlyphs() {
    if (m_glyphText) {
        m_glyphText->SetText(m_kind == 13 ? "<b menuaction=select></b>" : "<b menuaction=buttonB></b>");
    }
    for (tbTextComponent* t : {m_bodyText, m_glyphText, m_titleText}) {
        if (t) ObjectUtil::RefreshTextButtons(t);
    }
}

void MessagePrompt::HideTexts() {
    int32 hidden = 0;
    for (tbTextComponent* t : {m_titleText, m_bodyText, m_glyphText, m_extraText, m_choiceYesText, m_choiceNoText}) {
        if (!t || hidden >= kTextCount) continue;
        t->SetVisible(false);
        ++hidden;
    }
}
