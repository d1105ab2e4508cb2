#include "framework/PlayerIndicator.h"

#include <string>

#include "data/tbStringTable.h"
#include "framework/PlayerUtil.h"
#include "framework/TiledRectAnim.h"
#include "math/tbMathUtil.h"
#include "render/tbRenderPass.h"
#include "text/tbTextComponent.h"

namespace {

constexpr int32 kBoxHeight = 2;

const char* Lookup(const tbStringTable* strings, const char* key) {
    const char* text = (strings && strings->IsLoaded()) ? strings->GetString(key) : nullptr;
    return text ? text : key;
}

}  // namespace

PlayerIndicator::PlayerIndicator(const tbVector3& position, const tbStringTable* strings, int32 kind,
                                 tbRenderPass* pass)
    : m_strings(strings), m_position(position), m_width(kind == kKind_PlayerSmall ? 2 : 6), m_kind(kind) {
    tbRenderPass* onto = pass ? pass : &passMenu;
    m_box = new TiledRectAnim(kBoxKind);
    m_box->SetRenderList(onto);
    m_box->SetSize(m_width, kBoxHeight, true);
    m_box->SetVisible(false);
    AddComponent(m_box, true);
    m_text = new tbTextComponent();
    m_text->Init(tbTextDef(onto, kFont).Content(" ").Colour(kWhite).Align(kTextAlign));
    m_text->SetVisible(false);
    AddComponent(m_text, true);
    SetPosition(position);
}

PlayerIndicator::~PlayerIndicator() = default;

void PlayerIndicator::Update(float dt) { UpdateComponents(dt); }

void PlayerIndicator::SetPosition(const tbVector3& position) {
    m_position = position;
    m_box->SetPosition(position.x - 0.8f * f32(m_width), position.y, position.z);
    const f32 drop = m_kind == kKind_PlayerSmall ? 0.7f : 0.9f;
    m_text->SetPosition(tbVector3(position.x + 0.1f, position.y - drop, position.z));
}

void PlayerIndicator::Show(bool visible, int32 playerIndex) {
    m_visible = visible;
    m_playerIndex = playerIndex;
    m_box->SetVisible(visible);
    m_text->SetVisible(visible);
    if (visible) RefreshText();
}

void PlayerIndicator::SetColorOverride(uint32 colour) {
    m_colorOverride = true;
    m_overrideColor = colour;
    if (m_visible) RefreshText();
}

void PlayerIndicator::RefreshText() {
    ++m_refreshCount;
    const int32 number = m_playerIndex + 1;
    if (IsPlayerKind(m_kind)) {
        const char* key = m_computer ? "menu_ai_short" : "menu_player_short";
        m_text->SetText(PlayerUtil::FormatNumbers(Lookup(m_strings, key), number).c_str());
        tbColor colour = kWhite;
        if (m_colorOverride) {
            colour = m_overrideColor;
        } else {
            PlayerUtil::GetPlayerColor(&colour, m_playerIndex);
        }
        m_text->SetColor(colour);
    } else {
        m_text->SetText(PlayerUtil::FormatNumbers(Lookup(m_strings, "figlink_pause_player"), number).c_str());
    }
}
