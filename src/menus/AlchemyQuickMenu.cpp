#include "menus/AlchemyQuickMenu.h"

#include <cstdio>

#include "anim/tbAnimComponent.h"
#include "framework/DevoveItemTable.h"
#include "framework/MenuAnim.h"
#include "framework/MenuSound.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "math/tbMathUtil.h"
#include "math/tbShape.h"
#include "menus/AlchemyParts.h"
#include "menus/AlchemyTonic.h"
#include "menus/ItemIcon.h"
#include "render/tbRenderPass.h"
#include "render/tbShapeDraw.h"
#include "text/tbTextComponent.h"

namespace {

using namespace AlchemyParts;

constexpr uint32 kAlchemyQuickMenuCurveOpen = 17;
constexpr uint32 kAlchemyQuickMenuCurveClose = 16;
constexpr int32 kFirstIcons[AlchemyQuickMenu::kSlots] = {AlchemyTonic::kTonicItem, 70, 82, 76, 88};
const tbVector3 kAlchemyQuickMenuOffsets[AlchemyQuickMenu::kSlots] = {{0.0f, 0.0f, 0.0f},
                                                                      {-AlchemyQuickMenu::kReach, 0.0f, 0.0f},
                                                                      {0.0f, AlchemyQuickMenu::kReach, 0.0f},
                                                                      {AlchemyQuickMenu::kReach, 0.0f, 0.0f},
                                                                      {0.0f, -AlchemyQuickMenu::kReach, 0.0f}};
const tbVector3 kAlchemyQuickMenuCorner(0.8f, 0.8f, 0.0f);

SaveData& AlchemyQuickMenuSlot() { return SaveManager::GetSaveSlot(); }
bool Scrambling() { return IsScrambled(); }
int32 AlchemyQuickMenuShown(uint32 word) { return ShownItem(word); }

}  // namespace

const int32 AlchemyQuickMenu::kKinds[kSlots] = {kTonic, kCasing, kPowder, kFuse, kBurst};
const char* const AlchemyQuickMenu::kInputs[kSlots] = {"buttonA", "left", "up", "right", "down"};

f32 AlchemyQuickMenu::Random01() { return AlchemyParts::Random01(); }

AlchemyQuickMenu::AlchemyQuickMenu(int32 playerIndex, const tbVector3& center)
    : m_center(center), m_playerIndex(playerIndex) {
    AddComponent(&m_sound, false);
    for (int32 i = 0; i < kSlots; ++i) {
        const tbVector3 at = m_center + kAlchemyQuickMenuOffsets[i];
        m_frameHomes[i] = tbVector3(at.x - 0.8f, at.y - 0.8f, -1.0f);
        tbAnimComponent* frame = new tbAnimComponent(&passHud);
        if (MenuAnim::Load(frame, kFrameBundle)) frame->PlaySequence("frame", -1, 1.0f);
        MenuAnim::SetPalette(frame, kFramePalette);
        frame->SetPosition(m_frameHomes[i]);
        frame->SetVisible(true);
        m_frames[i] = frame;
        AddComponent(frame, true);

        tbVector3 iconAt(at.x, at.y, -1.0f);
        if (i == kTonicSlot) iconAt += tbVector3(-0.2f, 0.1f, 0.1f);
        m_icons[i] = new ItemIcon(&passHud, iconAt, false, kFirstIcons[i]);
        m_icons[i]->SetVisible(false);
        AddComponent(m_icons[i], true);
    }
    m_countText = new tbTextComponent();
    m_countText->Init(tbTextDef(&passHud, "fonts/04b_03_10.fnt").Content("0").Colour(kWhite).Align(2).FontOption(128));
    m_countText->SetPosition(m_center + tbVector3(0.7f, 0.0f, -1.0f));
    m_countText->SetVisible(false);
    AddComponent(m_countText, true);

    if (Scrambling()) {
        for (int32 i = 0; i < kSlots; ++i) m_scrambleTimers[i] = 0.25f + Random01() * (0.25f + 0.1f * f32(i));
    }
    // Five outlined boxes take twenty lines.
    m_shapeDraw = new tbShapeDraw(&passMenu, 0, 4 * kSlots);
    m_openShapeDraw = new tbShapeDraw(&passMenu, 0, 4);
    AddComponent(m_shapeDraw, true);
    AddComponent(m_openShapeDraw, true);
    m_tween.m_begin = 0.0f;
    m_tween.m_change = 1.0f;
    m_tween.Start(kAlchemyQuickMenuCurveOpen, kOpenTime);
    Refresh(true);
}

AlchemyQuickMenu::~AlchemyQuickMenu() { RemoveComponent(&m_sound); }

void AlchemyQuickMenu::Close() {
    if (m_closing) return;
    m_closing = true;
    m_tween.m_begin = 0.0f;
    m_tween.m_change = 1.0f;
    m_tween.Start(kAlchemyQuickMenuCurveClose, kCloseTime);
    for (ItemIcon* icon : m_icons) icon->SetVisible(false);
    m_countText->SetVisible(false);
}

void AlchemyQuickMenu::Refresh(bool force) {
    const SaveData& slot = AlchemyQuickMenuSlot();
    m_icons[kTonicSlot]->SetItem(AlchemyTonic::kTonicItem, false);
    if (!Scrambling() || force) {
        for (int32 i = 1; i < kSlots; ++i)
            m_icons[i]->SetItem(AlchemyQuickMenuShown(slot.rPlayerEquipment[kKinds[i]]), false);
    }
    const bool moving = !m_tween.IsDone() || m_closing;
    for (int32 i = 1; i < kSlots; ++i) m_icons[i]->SetVisible(!moving);
    char text[16];
    std::snprintf(text, sizeof text, "x%u", slot.uPlayerPotion > 99u ? 99u : slot.uPlayerPotion);
    m_countText->SetText(text);
    m_countText->SetColor(slot.uPlayerPotion >= slot.GetMaxPotions() ? kFullColour : kWhite);
    m_icons[kTonicSlot]->SetVisible(!moving && slot.uPlayerPotion > 0);
}

void AlchemyQuickMenu::ChangePart(int32 slotIndex) {
    SaveData& slot = AlchemyQuickMenuSlot();
    const int32 kind = kKinds[slotIndex];
    const int32 next = DevoveItemTable::GetNextOwned(kind, AlchemyQuickMenuShown(slot.rPlayerEquipment[kind]));
    // Nothing of the kind is owned: the part stays as it is.
    if (next != 0) {
        slot.rPlayerEquipment[kind] = uint32(next);
        if (!DevoveItemTable::IsSeen(next)) {
            m_flashNew[slotIndex] = true;
            DevoveItemTable::MarkSeen(next);
        }
    }
    MenuSound::Play(m_sound, kSound_Change, MenuSound::kScene_Game);
}

void AlchemyQuickMenu::DrinkTonic() {
    m_inputCooldown = kFlashTime;
    m_flashTimers[kTonicSlot] = kFlashTime;
    gkEnvPlayer* player = m_playerIndex >= 0 && m_playerIndex < PlayerUtil::GetPlayerCount()
                              ? PlayerUtil::GetPlayer(m_playerIndex)
                              : nullptr;
    const bool raises = AlchemyQuickMenuSlot().uPlayerPotion > 0 && AlchemyTonic::IsAllowed(player) &&
                        AlchemyTonic::GetMaxHealth() < AlchemyTonic::kMaxHealthLimit;
    if (raises) m_skipUpdate = true;
    AlchemyTonic::Drink(player, m_sound, MenuSound::kScene_Game);
}

void AlchemyQuickMenu::Scramble(float dt) {
    for (int32 i = 1; i < kSlots; ++i) {
        m_scrambleTimers[i] -= dt;
        if (m_scrambleTimers[i] > 0.0f) continue;
        m_scrambleTimers[i] = 0.1f + Random01() * (0.1f + 0.1f * f32(i));
        m_icons[i]->SetItem(RandomOfKind(kKinds[i]), false);
    }
}

void AlchemyQuickMenu::Update(float dt) {
    if (m_skipUpdate) {
        m_skipUpdate = false;
        return;
    }
    if (!m_tween.IsDone()) m_tween.Update(dt);
    const tbController* controller = tbInput::Exists() ? tbInput::GetControllerForPlayer(m_playerIndex) : nullptr;
    auto pressed = [&](const char* action) { return controller && controller->ActionPressed(action) != 0.0f; };
    const bool anyDirection = pressed("left") || pressed("right") || pressed("up") || pressed("down");
    if (!m_tween.IsDone() && !m_closing && m_tween.m_value >= kSkipOpeningAt && anyDirection) {
        m_tween.m_progress = 1.0f;
        m_tween.m_value = 1.0f;
    }
    const f32 openness = m_closing ? 1.0f - m_tween.m_value : m_tween.IsDone() ? 1.0f : m_tween.m_value;
    const tbVector3 origin = m_center - kAlchemyQuickMenuCorner;
    for (int32 i = 0; i < kSlots; ++i) {
        tbShape box;
        box.SetCenter(m_center + kAlchemyQuickMenuOffsets[i] * openness);
        box.SetHalfExtents(tbVector3(0.9f, 0.9f, 20.0f));
        m_shapeDraw->AddRect(box, kBlack, false);
        m_frames[i]->SetPosition(origin + (m_frameHomes[i] - origin) * openness);
        if (m_flashTimers[i] > 0.0f) {
            MenuAnim::SetPalette(m_frames[i], m_flashNew[i] ? kFlashNewPalette : kFlashPalette);
            m_flashTimers[i] -= dt;
        } else {
            MenuAnim::SetPalette(m_frames[i], kFramePalette);
            m_flashNew[i] = false;
        }
    }
    // The HUD has no health row that animates on its own yet: it counts as settled.
    if (m_inputCooldown > 0.0f) m_inputCooldown -= dt;
    if (m_tween.IsDone()) {
        if (!m_closing) {
            for (tbAnimComponent* frame : m_frames) frame->SetVisible(true);
            m_countText->SetVisible(true);
        }
        if (Scrambling()) {
            if (!m_closing && anyDirection) MenuSound::Play(m_sound, kSound_Refused, MenuSound::kScene_Game);
            Scramble(dt);
        } else {
            int32 chosen = -1;
            for (int32 i = 1; i < kSlots; ++i) {
                if (!pressed(kInputs[i])) continue;
                m_flashTimers[i] = kFlashTime;
                chosen = i;
            }
            if (chosen > 0 && !m_closing) ChangePart(chosen);
        }
    }
    // The pad button itself, whatever the confirm and cancel swap.
    if (pressed(kInputs[kTonicSlot]) && m_inputCooldown <= 0.0f && !m_closing) DrinkTonic();
    Refresh(false);
    UpdateComponents(dt);
    if (!m_tween.IsDone()) {
        tbShape box;
        box.SetCenter(m_center - tbVector3(0.0f, 0.0f, 3.0f));
        box.SetHalfExtents(tbVector3(0.8f, 0.8f, 0.2f));
        m_openShapeDraw->AddRect(box, kBlack, false);
    }
}
