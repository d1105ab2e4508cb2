#include "frontend/BattleMovesMenu.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "framework/CornerCursor.h"
#include "framework/Game.h"
#include "framework/MenuAnim.h"
#include "framework/MenuSound.h"
#include "framework/PaletteManager.h"
#include "framework/TextFormat.h"
#include "framework/TiledRectAnim.h"
#include "frontend/BattleMoveTable.h"
#include "frontend/MoveListPage.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "math/tbShape.h"
#include "menus/MenuLayout.h"
#include "menus/MenuVScrollBar.h"
#include "render/tbRenderPass.h"
#include "render/tbShapeDraw.h"
#include "scene/tbTransformFollowerComponent.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuFrame.h"
#include "ui/tbMenuItem.h"
#include "ui/tbMenuManager.h"
#include "versus/BattleCharacterTable.h"
#include "versus/BattleSettings.h"

namespace {

constexpr const char* kMovesFont = "fonts/pressStart_8.fnt";
constexpr f32 kMovesHalfPi = 1.5707963f;
constexpr uint32 kMovesWhite = 0xFFFFFFFFu;
constexpr uint32 kMovesHeaderBox = 0xFF000000u;

tbTextComponent* MovesMakeText(tbComponentContainer* owner, const char* text, uint32 colour, const tbVector3& at) {
    auto* t = new tbTextComponent();
    t->Init(tbTextDef(&passTop, kMovesFont).Content(text).Colour(colour).Align(4));
    t->SetCameraIndex(0);
    t->SetPosition(at);
    owner->AddComponent(t, true);
    return t;
}

void MovesShow(tbAnimComponent* anim, bool shown) {
    if (anim) anim->SetVisible(shown);
}

}  // namespace

bool BattleMovesMenu::KeyRepeat::Step(bool down, f32 dt) {
    if (!down) {
        held = -1.0f;
        return false;
    }
    if (held < 0.0f) {
        held = 0.0f;
        next = kRepeatFirst;
        return true;
    }
    held += dt;
    if (held < next) return false;
    next += kRepeatNext;
    return true;
}

BattleMovesMenu::BattleMovesMenu(bool framed, int32 player, int32 openState)
    : BattlePauseSubMenu(framed, player, "BattleMovesMenu", kLayout), m_openState(openState),
      m_player(player < 0 ? 0 : player) {
    m_cjk = Game::IsCjkLanguage();
    m_lineHeight = m_cjk ? kCjkLineHeight : kLineHeight;
    MenuLayout::LoadPage(m_menu, "base");
    m_state.SetState(framed ? int32(kState_Opening) : m_openState);
}

BattleMovesMenu::~BattleMovesMenu() { ClearList(); }

const char* BattleMovesMenu::Text(const char* key) const {
    const char* text = m_menu->GetStringTable().IsLoaded() ? m_menu->GetText(key) : nullptr;
    return text ? text : key;
}

int32 BattleMovesMenu::GetPageCount() const { return m_movePage ? m_movePage->GetPageCount() : 1; }

bool BattleMovesMenu::IsSlotArrowShown() const { return m_slotArrows[0] && m_slotArrows[0]->IsVisible(); }
bool BattleMovesMenu::IsUpArrowShown() const { return m_pageArrows[0] && m_pageArrows[0]->IsVisible(); }
bool BattleMovesMenu::IsDownArrowShown() const { return m_pageArrows[1] && m_pageArrows[1]->IsVisible(); }

// ---- the slots -----------------------------------------------------------------------------

int32 BattleMovesMenu::GetSlotFighter(int32 slot) {
    const BattleSettings::Slot* record = BattleSettings::GetSlot(slot);
    if (!record) return BattleSettings::kNoCharacter;
    const int32 active =
        record->activeCharacter != BattleSettings::kNoCharacter ? record->activeCharacter : record->character;
    if (BattleSettings::GetMode() == BattleSettings::kKind_Practice && slot >= 0 && slot < 2) {
        const int32 chosen = BattleSettings::GetPracticeOptions().chosen[slot];
        if (chosen != BattleSettings::kNoCharacter && chosen != active) return chosen;
    }
    return active;
}

int32 BattleMovesMenu::CountMoves(int32 slot) { return BattleMoveTable::CountMoves(GetSlotFighter(slot)); }

int32 BattleMovesMenu::NextPlayingSlot(int32 slot, int32 step) {
    const bool computers = BattleSettings::GetMode() != BattleSettings::kKind_Story;
    const int32 direction = step < 0 ? -1 : 1;
    int32 at = ((slot % kSlotCount) + kSlotCount) % kSlotCount;
    if (step == 0 && BattleSettings::IsSlotPlaying(at, computers)) return at;
    // Eight steps visit every slot once: with none playing the walk ends instead of looping.
    for (int32 n = 0; n < kSlotCount; ++n) {
        at = (at + direction + kSlotCount) % kSlotCount;
        if (BattleSettings::IsSlotPlaying(at, computers)) return at;
    }
    return -1;
}

// ---- states --------------------------------------------------------------------------------

void BattleMovesMenu::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Opening:
        case kState_Closing: {
            m_menu->SetEnabled(false);
            FindFrame(1);
            if (m_frame) m_state.GetState() == kState_Opening ? m_frame->StartGrowRows() : m_frame->StartShrinkRows();
            break;
        }
        case kState_List: BuildList(); break;
        default: break;
    }
}

void BattleMovesMenu::BuildList() {
    MenuLayout::LoadPage(m_menu, "moves");
    m_menu->SetEnabled(false);
    const bool computers = BattleSettings::GetMode() != BattleSettings::kKind_Story;
    m_playingCount = 0;
    for (int32 s = 0; s < kSlotCount; ++s) m_playingCount += BattleSettings::IsSlotPlaying(s, computers) ? 1 : 0;
    int32 order = 0;
    int32 first = -1, last = -1;
    for (int32 s = 0; s < kSlotCount; ++s) {
        Header& h = m_headers[s];
        h.playing = BattleSettings::IsSlotPlaying(s, computers);
        if (!h.playing) continue;
        if (first < 0) first = s;
        last = s;
        h.at = tbVector3(HeaderX(order++, m_playingCount), kHeaderY, kHeaderZ);
        const char* portrait =
            BattleCharacterTable::GetEntryCell(GetSlotFighter(s), BattleCharacterTable::kPortraitColumn);
        h.portrait = MenuAnim::Make(&passTop, portrait ? portrait : "", "Default", h.at + tbVector3(0.0f, 0.0f, 0.1f));
        AddComponent(h.portrait, true);
        BattleSettings::SetPlayerCharacterData(s, nullptr, &h.palette, nullptr, true);
        h.own = MenuAnim::GetPalette(h.palette);
        h.dimmed = PaletteManager::BuildGreyedPalette(h.own);
        ShowPortrait(s, false);
        h.border = MenuAnim::Make(&passTop, kBorderBundle, "characterBorder", h.at - tbVector3(0.0f, 0.0f, 1.0f));
        AddComponent(h.border, true);
        const BattleSettings::Slot* record = BattleSettings::GetSlot(s);
        char label[32];
        TextFormat::Format(label, sizeof label,
                           Text(record && record->computerLevel >= 1 ? "menu_ai_short" : "menu_player_short"), {s + 1});
        h.label = MovesMakeText(this, label, BattleSettings::GetPlayerColor(s),
                                tbVector3(h.at.x + 0.05f, h.at.y - 2.455f, h.at.z - 1.0f));
        h.box = new tbShapeDraw(&passTop, 2, 0);
    }
    if (m_playingCount > 1) {
        const tbVector3 left = m_headers[first].at + tbVector3(-2.6f, -0.3f, -1.0f);
        const tbVector3 right = m_headers[last].at + tbVector3(2.2f, -0.3f, -1.0f);
        m_slotArrows[0] = MenuAnim::Make(&passTop, kArrowBundle, "arrow_left", left);
        m_slotArrows[1] = MenuAnim::Make(&passTop, kArrowBundle, "arrow_right", right);
        for (tbAnimComponent* arrow : m_slotArrows) AddComponent(arrow, true);
    }
    m_scrollBar = new MenuVScrollBar(nullptr, &passTop, kScrollBarLength);
    m_scrollBar->SetPosition(tbVector3(-17.4f, 3.2f, -35.0f));
    MovesShow(m_scrollBar->GetSlider(), false);
    const int32 language = tbPlatform::GetInstance().GetLanguage();
    const f32 upY = (language == 9 || language == 10 || language == 11) ? 5.1f : 5.2f;
    m_pageArrows[0] = MenuAnim::Make(&passTop, kArrowBundle, "arrow_right", tbVector3(0.0f, upY, -22.0f));
    m_pageArrows[0]->SetAngle(kMovesHalfPi);
    m_pageArrows[1] = MenuAnim::Make(&passTop, kArrowBundle, "arrow_right", tbVector3(-0.8f, -6.2f, -22.0f));
    m_pageArrows[1]->SetAngle(-kMovesHalfPi);
    for (tbAnimComponent* arrow : m_pageArrows) AddComponent(arrow, true);
    m_name = MovesMakeText(this, " ", kMovesWhite, tbVector3(0.0f, 6.2f, -1.0f));
    m_cursor = new CornerCursor(CornerCursor::kStyle_Default);
    m_cursor->SetRenderPass(&passTop);
    m_cursor->SetOffset(0.0f, 0.0f, -6.0f);
    m_cursor->SetHalfSize(tbVector3(1.6f, 1.7f, 1.0f));
    AddComponent(m_cursor, true);
    m_selected = m_player;
    SelectPlayer(m_player);
}

void BattleMovesMenu::ClearList() {
    m_movePage.reset();
    for (Header& h : m_headers) {
        for (tbAnimComponent** anim : {&h.portrait, &h.border}) {
            if (!*anim) continue;
            RemoveComponent(*anim);
            delete *anim;
            *anim = nullptr;
        }
        if (h.label) {
            RemoveComponent(h.label);
            delete h.label;
            h.label = nullptr;
        }
        delete h.box;
        h.box = nullptr;
        PaletteManager::FreeOwnedPalette(h.dimmed);
        h.dimmed = nullptr;
        h.own = nullptr;
        h.playing = false;
    }
    for (tbAnimComponent** anim : {&m_slotArrows[0], &m_slotArrows[1], &m_pageArrows[0], &m_pageArrows[1]}) {
        if (!*anim) continue;
        RemoveComponent(*anim);
        delete *anim;
        *anim = nullptr;
    }
    delete m_scrollBar;
    m_scrollBar = nullptr;
    if (m_name) {
        RemoveComponent(m_name);
        delete m_name;
        m_name = nullptr;
    }
    if (m_cursor) {
        RemoveComponent(m_cursor);
        delete m_cursor;
        m_cursor = nullptr;
    }
}

void BattleMovesMenu::SelectPlayer(int32 target) {
    const int32 current = m_selected;
    const int32 next = NextPlayingSlot(current < 0 ? 0 : current, target - (current < 0 ? 0 : current));
    if (current >= 0 && current < kSlotCount) ShowPortrait(current, false);
    m_selected = next;
    if (next >= 0) ShowPortrait(next, true);
    m_moveCount = next >= 0 ? CountMoves(next) : 0;
    m_page = 0;
    BuildPages();
    if (m_scrollBar) {
        m_scrollBar->SetScrollFraction(0.0f);
        MovesShow(m_scrollBar->GetSlider(), m_movePage->IsMultiPage());
    }
    MovesShow(m_pageArrows[0], false);
    MovesShow(m_pageArrows[1], GetPageCount() > 1);
    if (next >= 0 && m_cursor && m_headers[next].border) {
        // The border carries no target box of its own: the cursor keeps its size round it.
        m_cursor->SetFollowTarget(m_headers[next].border, tbTransformFollowerComponent::kFollow_Position);
        m_cursor->SetOffset(0.0f, 0.0f, -6.0f);
    }
    if (next != current && current >= 0) PlaySound(kSound_Move);
    if (m_name) {
        const char* name = next >= 0 ? BattleSettings::GetCharacterName(GetSlotFighter(next)) : nullptr;
        m_name->SetText(name && *name ? name : " ");
        m_name->SetColor(next >= 0 ? BattleSettings::GetPlayerColor(next) : kMovesWhite);
    }
}

void BattleMovesMenu::ShowPortrait(int32 slot, bool selected) {
    Header& h = m_headers[slot];
    // The selected slot's border takes its player's colour; the others stay white.
    if (h.border) h.border->GetRenderObject().m_tint = selected ? BattleSettings::GetPlayerColor(slot) : kMovesWhite;
    if (!h.portrait) return;
    // Without a greyed copy (no palette to grey) the slot keeps its own colours.
    h.portrait->GetRenderObject().m_palette = !selected && h.dimmed ? h.dimmed : h.own;
}

uint32 BattleMovesMenu::GetBorderTint(int32 slot) const {
    const Header& h = m_headers[slot];
    return h.border ? h.border->GetRenderObject().m_tint : 0u;
}

const tbTexture* BattleMovesMenu::GetPortraitPalette(int32 slot) const {
    const Header& h = m_headers[slot];
    return h.portrait ? h.portrait->GetRenderObject().m_palette : nullptr;
}

void BattleMovesMenu::BuildPages() {
    const int32 fighter = m_selected >= 0 ? GetSlotFighter(m_selected) : BattleSettings::kNoCharacter;
    MoveListPage::Def def;
    def.fighter = fighter;
    def.count = m_moveCount;
    def.lineHeight = m_lineHeight;
    def.player = m_selected < 0 ? m_player : m_selected;
    def.strings = &m_menu->GetStringTable();
    def.cjk = m_cjk;
    m_movePage.reset(new MoveListPage(def));
    MovesShow(m_pageArrows[1], m_movePage->IsMultiPage());
}

void BattleMovesMenu::SetPage(int32 page) {
    const int32 pages = GetPageCount();
    if (page < 0 || page >= pages || page == m_page) return;
    m_page = page;
    if (m_movePage) m_movePage->ShowPage(page);
    PlaySound(kSound_Move);
    if (m_scrollBar) m_scrollBar->SetScrollFraction(f32(page) / f32(pages - 1));
    MovesShow(m_pageArrows[0], page > 0);
    MovesShow(m_pageArrows[1], page + 1 < pages);
}

void BattleMovesMenu::DrawHeaderBoxes() {
    for (int32 s = 0; s < kSlotCount; ++s) {
        Header& h = m_headers[s];
        if (!h.box) continue;
        // The selected slot's box under its header takes the player's colour.
        const uint32 colour = s == m_selected ? BattleSettings::GetPlayerColor(s) : kMovesHeaderBox;
        h.box->AddRect(tbShape(tbVector3(h.at.x, h.at.y - 2.4f, h.at.z - 0.9f), 2.2f, 0.5f, 0.0f), colour, true);
        h.box->Update(0.0f);
    }
}

void BattleMovesMenu::UpdateState() {
    if (m_movePage) m_movePage->Update(m_dt);
    DrawHeaderBoxes();
    if (UpdateFrameStates(m_openState)) return;
    switch (m_state.GetState()) {
        case kState_List: {
            if (m_scrollBar) m_scrollBar->Update(m_dt);
            const tbController* c = tbInput::Exists() ? tbInput::GetControllerForPlayer(m_player) : nullptr;
            auto held = [&](const char* a, const char* b) {
                return c && (c->ActionHeldTimeOrPressed(a) != 0.0f || c->ActionHeldTimeOrPressed(b) != 0.0f);
            };
            auto pressed = [&](const char* a, const char* b) {
                return c && (c->ActionPressed(a) != 0.0f || c->ActionPressed(b) != 0.0f);
            };
            const bool left = m_repeat[0].Step(held("leftMenu", "left"), m_dt);
            const bool right = m_repeat[1].Step(held("rightMenu", "right"), m_dt);
            const bool up = m_repeat[2].Step(pressed("upMenu", "up"), m_dt);
            const bool down = m_repeat[3].Step(pressed("downMenu", "down"), m_dt);
            if (m_playingCount > 1 && m_selected >= 0) {
                if (left) SelectPlayer(m_selected - 1);
                if (right) SelectPlayer(m_selected + 1);
            }
            if (up) SetPage(m_page - 1);
            if (down) SetPage(m_page + 1);
            // The menu's own input is off: this list reads its cancel itself.
            if (Game::IsCancelPressed(c, true, false)) OnSecondaryAction(0);
            break;
        }
        default: break;
    }
}

void BattleMovesMenu::OnExitState() {
    if (m_state.GetPreviousState() != kState_List) return;
    ClearList();
    m_menu->RemovePage("moves");
}

void BattleMovesMenu::OnSecondaryAction(uint32) {
    if (m_state.GetState() != kState_List) return;
    PlaySound(kSound_Back);
    Close();
}
