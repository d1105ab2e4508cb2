#include "cards/CardNotice.h"

#include <cstdio>

#include "cards/CardDataManager.h"
#include "data/tbStringTable.h"
#include "framework/SessionManager.h"
#include "framework/TiledRectAnim.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "text/tbTextComponent.h"

namespace {

f32 CardNoticeScreenOffsetY() {
    tbVector3 offset;
    if (tbRenderDevice::Exists()) tbRenderDevice::GetInstance()->GetScreenOffset(&offset);
    return offset.y;
}

}  // namespace

CardNotice::CardNotice() {
    m_remaining = kDisplayTime;
    m_startDelay = 0.0f;
    m_frame = new TiledRectAnim(kFrameTileStyle, 0);
    m_frame->SetRenderList(&passMenu);
    m_frame->SetSize(kFrameColumns, kFrameRows, 1);
    m_frame->SetPosition(-20.0f, CardNoticeScreenOffsetY() + 12.0f, -9.5f);
    m_frame->SetHidden(true);
    m_frame->m_stepInterval = kFrameStepTime;
    m_frame->StartGrowColumns();
}

CardNotice::~CardNotice() {
    delete m_text;
    delete m_frame;
}

void CardNotice::FormatText(int32 cardIndex, bool gained, char* out, int32 size) {
    const tbStringTable& strings = g_sessionManager.GetMenuStrings();
    const char* format = strings.IsLoaded() ? strings.GetString(gained ? "card_get_got" : "card_get_lost") : nullptr;
    const CardRecord* card = g_cardData.IsLoaded() ? g_cardData.FindCard(cardIndex) : nullptr;
    const char* name =
        card && card->nameTextKey && strings.IsLoaded() ? strings.GetStringByHash(card->nameTextKey) : nullptr;
    char number[16];
    if (!name || !name[0]) {
        std::snprintf(number, sizeof(number), "#%d", cardIndex);
        name = number;
    }
    std::snprintf(out, size_t(size), format && format[0] ? format : "%s", name);
}

bool CardNotice::ShowCardNotice(int32 cardIndex, bool gained) {
    if (!tbAchievements::Exists()) return false;
    char text[kTextLength];
    FormatText(cardIndex, gained, text, kTextLength);
    CardNotice* notice = new CardNotice();
    notice->SetText(text);
    tbAchievements::GetInstance()->QueueNotification(notice);
    return true;
}

void CardNotice::SetText(const char* text) {
    if (m_text) {
        m_text->SetText(text);
        return;
    }
    m_text = new tbTextComponent();
    m_text->Init(tbTextDef(&passMenu, kFontPath).Content(text).Box(true, 40.0f, 3.2f).Align(kTextAlign));
    m_text->SetPosition(tbVector3(0.0f, CardNoticeScreenOffsetY() + 11.0f - 0.6f, -10.0f));
    m_text->SetVisible(false);
}

const char* CardNotice::GetText() const { return m_text ? m_text->GetText() : ""; }

bool CardNotice::IsTextVisible() const { return m_text && m_text->IsVisible(); }

bool CardNotice::IsFrameOpen() const { return m_frame->m_columnsShown >= kFrameColumns; }

void CardNotice::Update(float dt, bool first) {
    m_started = true;
    // A notice that follows another in the same frame opens at once.
    if (!first) {
        m_frame->m_columnsShown = kFrameColumns;
        m_frame->ApplyReveal();
    }
    if (!m_frame->IsAnimating() && m_text) m_text->SetVisible(true);
    m_frame->Update(dt);
    if (m_text) m_text->Update(dt);
    if (m_remaining > 0.0f) m_remaining -= dt;
}
