#include "frontend/ControllerSync.h"

#include <algorithm>

#include "framework/Game.h"
#include "framework/PlayerUtil.h"
#include "framework/SessionManager.h"
#include "framework/TextFormat.h"
#include "framework/gkEnv.h"
#include "input/tbController.h"
#include "input/tbControllerDevicePC.h"
#include "input/tbInput.h"
#include "input/tbKeyboard.h"
#include "math/tbMathUtil.h"
#include "menus/ButtonHoldBox.h"
#include "render/tbRenderPass.h"
#include "scene/tbComponentContainer.h"
#include "text/tbRenderObjectFont.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuManager.h"
#include "versus/BattleSettings.h"

namespace {

constexpr f32 kSyncTextWidth = 21.5f;
constexpr f32 kSyncTextSpacing = 0.2f;
constexpr f32 kSyncFirstStep = 1.0f / 60.0f;
const tbVector3 kSyncHoldBoxAt(-5.6f, -3.25f, 0.0f);

}  // namespace

ControllerSync::ControllerSync() { CaptureChannels(); }

ControllerSync::~ControllerSync() { Close(); }

void ControllerSync::CaptureChannels() {
    for (int32 p = 0; p < kChannelMax; ++p) m_channels[p] = tbInput::Exists() ? tbInput::GetPlayerChannel(p) : -1;
}

bool ControllerSync::IsBattle() { return g_currentEnv && g_currentEnv->IsModeBattle(); }

bool ControllerSync::IsHumanPlayer(int32 index) {
    if (IsBattle()) return BattleSettings::IsSlotPlaying(index, false);
    return index >= 0 && index < g_sessionManager.GetPlayerCount();
}

int32 ControllerSync::GetPlayerLimit() {
    return IsBattle() ? BattleSettings::kSlotCount : std::min(g_sessionManager.GetPlayerCount(), kChannelMax);
}

bool ControllerSync::IsConnected(const tbController* controller) {
    if (!controller) return false;
    const int32 channel = int32(controller->GetChannel());
    if (channel == tbInput::kKeyboardChannel) return true;
    const tbControllerDevicePC* device = tbInput::Exists() ? tbInput::GetDevice() : nullptr;
    return device && channel >= 0 && channel < TB_CONTROLLERS_MAX && device->IsPresent(channel);
}

const char* ControllerSync::Text(const char* key) const {
    const char* text = (m_menu && m_menu->GetStringTable().IsLoaded()) ? m_menu->GetText(key) : nullptr;
    return text ? text : key;
}

void ControllerSync::SetFormatted(tbTextComponent* text, const char* key, int32 n) {
    char out[256];
    TextFormat::Format(out, sizeof out, Text(key), {n, n});
    text->SetText(out);
}

void ControllerSync::Open(tbMenuManager* menu, tbComponentContainer* owner) {
    Close();
    m_menu = menu;
    m_owner = owner;
    m_holdBox = new ButtonHoldBox(&passTop);
    m_holdBox->SetPosition(kSyncHoldBoxAt);
    m_holdBox->SetShown(false);
    m_forced = -1;
    auto make = [&](const char* text, uint32 colour, const tbVector3& at, bool visible) {
        auto* t = new tbTextComponent();
        t->Init(tbTextDef(&passTop, kFont)
                    .Content(text)
                    .Colour(colour)
                    .Box(true, kSyncTextWidth, 0.0f)
                    .Align(tbRenderObjectFont::kAlign_Centre | tbRenderObjectFont::kAlign_Middle));
        t->SetSpacing(kSyncTextSpacing);
        t->SetPosition(at);
        t->SetVisible(visible);
        owner->AddComponent(t, true);
        return t;
    };
    m_needed = make(" ", kNeededColour, tbVector3(0.0f, 4.5f, 4.0f), true);
    m_needed->Update(kSyncFirstStep);
    m_join = make(" ", kWhite, tbVector3(0.0f, 3.3f, 0.0f), true);
    m_confirm = make(Text("confirm_button_a"), kWhite, tbVector3(0.25f, -2.5f, 0.0f), true);
    m_back = make(Text("back_button_b"), kWhite, tbVector3(0.25f, -4.0f, 0.0f), true);
    m_leave = make(Text("back_button_b"), kWhite, tbVector3(0.25f, -7.0f, 0.0f), false);
    m_current = 0;
    m_assigned = 0;
    m_askedCount = 0;
    if (tbInput::Exists()) tbInput::ClearAllInput();
    m_holdTimer = 0.0f;
}

void ControllerSync::Close() {
    delete m_holdBox;
    m_holdBox = nullptr;
    for (tbTextComponent** text : {&m_join, &m_confirm, &m_back, &m_leave, &m_needed}) {
        if (!*text) continue;
        if (m_owner) m_owner->RemoveComponent(*text);
        delete *text;
        *text = nullptr;
    }
}

void ControllerSync::Ask(int32 index, bool showBack) {
    m_current = index;
    m_holdTimer = 0.0f;
    if (!IsOpen()) return;
    const int32 n = index + 1;
    m_confirm->SetVisible(false);
    m_leave->SetVisible(false);
    if (IsBattle()) {
        SetFormatted(m_needed, "battle_p_needed", n);
        SetFormatted(m_join, "battle_p_join", n);
    } else {
        if (n > 1) {
            SetFormatted(m_leave, "pause_leavegame_req", n);
            m_leave->SetVisible(true);
        }
        SetFormatted(m_needed, "game_p_needed", n);
        SetFormatted(m_join, "game_p_join", n);
    }
    m_back->SetVisible(showBack);
    m_holdBox->SetAmount(0.0f);
    m_holdBox->SetShown(true);
}

ControllerSync::Reading ControllerSync::ReadInput(bool listen, const tbController* listener) const {
    Reading r;
    if (!tbInput::Exists()) return r;
    r.channel = tbInput::GetMostRecentChannelExcept(m_assigned, m_channels, tbInput::kKeyboardChannel);
    if (r.channel >= 0 && r.channel < TB_CONTROLLERS_MAX) {
        const tbController* controller = tbInput::GetController(r.channel);
        if (r.channel == tbInput::kKeyboardChannel) {
            const tbKeyboard* keyboard = controller ? controller->GetKeyboard() : nullptr;
            r.value = keyboard ? keyboard->GetMaxKeyValue() : 0.0f;
        } else if (controller) {
            r.value = controller->GetMaxButtonValue();
        }
    }
    if (listen && listener) {
        r.cancel = Game::IsCancelPressed(listener, true, false);
        r.select = listener->ActionPressed("select") != 0.0f;
    }
    return r;
}

ControllerSync::Event ControllerSync::Poll(f32 dt, bool listen, const tbController* listener) {
    m_holdTimer += dt;
    // The button that opened the sync must not count as the first player's choice.
    if (m_holdTimer < kDebounce) {
        if (tbInput::Exists()) tbInput::ClearAllInput();
        return kEvent_None;
    }
    Reading r = m_reader ? m_reader(listen, listener) : ReadInput(listen, listener);
    if (listen && r.cancel) return kEvent_Cancel;
    if (listen && r.select && !IsBattle()) return kEvent_Select;
    if (m_forced >= 0) r.channel = m_forced;
    if (r.channel >= 0 && m_holdBox) {
        tbColor colour = kWhite;
        PlayerUtil::GetPlayerColor(&colour, m_current);
        m_holdBox->SetFillColour(colour);
        m_holdBox->SetAmount(std::min(1.0f, std::max(0.0f, r.value)));
    }
    if (r.channel < 0 || (r.value < 1.0f && m_forced < 0)) return kEvent_None;
    m_forced = -1;
    Assign(r.channel);
    return kEvent_Assigned;
}

void ControllerSync::Assign(int32 channel) {
    m_holdTimer = 0.0f;
    if (tbInput::Exists()) {
        tbInput::SetPlayerChannel(m_current, channel);
        tbInput::ClearAllInput();
    }
    if (m_holdBox) m_holdBox->SetAmount(1.0f);
    if (m_assigned < kChannelMax) m_channels[m_assigned] = channel;
    m_assigned = std::min(m_assigned + 1, kChannelMax);
    if (m_askedCount < kChannelMax) m_asked[m_askedCount++] = m_current;
    ++m_current;
}

void ControllerSync::StepBack() {
    m_current = m_askedCount > 0 ? m_asked[--m_askedCount] : std::max(0, m_current - 1);
    m_assigned = std::max(0, m_assigned - 1);
}

void ControllerSync::ShowFull() {
    if (!m_holdBox) return;
    m_holdBox->SetAmount(1.0f);
    m_holdBox->SetShown(true);
}
