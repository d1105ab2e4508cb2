#include "menus/SubweaponQuickMenu.h"

#include "anim/tbAnimComponent.h"
#include "framework/DevoveItemTable.h"
#include "framework/MenuAnim.h"
#include "framework/MenuSound.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvHud.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkMenuPlayerHooks.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "menus/AlchemyParts.h"
#include "menus/ItemIcon.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "render/tbShapeDraw.h"

namespace {

constexpr f32 kSubweaponQuickMenuOffsets[SubweaponQuickMenu::kSlots] = {-5.1f, -3.4f, -1.7f, 0.0f, 1.7f, 3.4f, 5.1f};
constexpr int32 kSubweaponQuickMenuFramePalette = 348;
constexpr int32 kKindArcana = 4;
constexpr uint32 kSubweaponQuickMenuCurveOpen = 17;
constexpr uint32 kSubweaponQuickMenuCurveClose = 16;
const tbVector3 kSlotCorner(0.8f, 0.8f, 0.0f);

bool Cropped() { return tbRenderDevice::Exists() && tbRenderDevice::GetInstance()->IsCroppedHeight(); }
const SaveData& SubweaponQuickMenuSlot() { return SaveManager::GetSaveSlot(); }
bool Shuffling() { return SubweaponQuickMenuSlot().uPlayerArmor == uint32(SubweaponQuickMenu::kShuffleArmor); }
bool AnyArcanaOwned() { return SubweaponQuickMenuSlot().rPlayerEquipmentCollected[kKindArcana] != 0; }
int32 RandomArcana() {
    return SubweaponQuickMenu::kFirstArcana + int32(tbRandom::Next() % uint32(SubweaponQuickMenu::kArcanaCount));
}
/// An equipment word from the save as an item to picture: outside the item table, nothing.
int32 SubweaponQuickMenuShown(uint32 word) { return AlchemyParts::ShownItem(word); }

void SubweaponQuickMenuStartTween(tbTween& tween, uint32 curve, f32 seconds) {
    tween.m_begin = 0.0f;
    tween.m_change = 1.0f;
    tween.Start(curve, seconds);
}

void FinishTween(tbTween& tween) {
    tween.m_progress = 1.0f;
    tween.m_value = 1.0f;
}

/// The HUD shows the arcana equipped at once, though play is held.
void RefreshHud() {
    gkEnvHud* hud = g_currentEnv ? g_currentEnv->GetHud(0) : nullptr;
    if (hud) hud->Update(0.0f);
}

tbController* Controller(int32 player) { return tbInput::Exists() ? tbInput::GetControllerForPlayer(player) : nullptr; }

bool SubweaponQuickMenuPressed(const tbController* c, const char* action) {
    return c && c->ActionPressed(action) != 0.0f;
}
bool SubweaponQuickMenuHeld(const tbController* c, const char* action) { return c && c->ActionHeldTime(action) > 0.0f; }

}  // namespace

f32 SubweaponQuickMenu::Random01() { return AlchemyParts::Random01(); }

SubweaponQuickMenu::SubweaponQuickMenu(int32 playerIndex) : m_playerIndex(playerIndex) {
    AddComponent(&m_sound, false);
    m_base = tbVector3(-13.5f, 9.55f, 0.0f);
    if (!Cropped()) m_base.y += 0.35f;
    SubweaponQuickMenuStartTween(m_openTween, kSubweaponQuickMenuCurveOpen, kOpenTime);
    FinishTween(m_scrollTween);

    m_frame = new tbAnimComponent(&passHud);
    if (MenuAnim::Load(m_frame, kFrameBundle)) m_frame->PlaySequence("arcanaFrame", -1, 1.0f);
    MenuAnim::SetPalette(m_frame, kSubweaponQuickMenuFramePalette);
    m_frame->SetPosition(m_base + tbVector3(-0.8f, -0.8f, -9.0f));
    m_frame->SetVisible(true);
    m_frame->Update(0.0f);
    AddComponent(m_frame, true);

    const bool owned = AnyArcanaOwned();
    for (int32 i = 0; i < kSlots; ++i) {
        const tbVector3 at(m_base.x + kSubweaponQuickMenuOffsets[i], m_base.y, i == kCentre ? -1.5f : -1.0f);
        m_slots[i] = at - kSlotCorner;
        m_icons[i] = new ItemIcon(&passHud, at, false, owned ? kFirstArcana + i : kEmptyArcana);
        m_icons[i]->SetVisible(true);
        m_icons[i]->Update(0.0f);
        AddComponent(m_icons[i], true);
    }
    if (Shuffling()) {
        for (int32 i = 0; i < kSlots; ++i) m_shuffleTimers[i] = 0.2f + Random01() * (0.3f + 0.1f * f32(i));
    }
    m_background = new tbShapeDraw(&passHud, 14, 0);
    m_mask = new tbShapeDraw(&passHud, 16, 0);
    m_centre = new tbShapeDraw(&passHud, 4, 0);
    AddComponent(m_background, true);
    AddComponent(m_mask, true);
    AddComponent(m_centre, true);
    RefreshIcons(true);
}

SubweaponQuickMenu::~SubweaponQuickMenu() { RemoveComponent(&m_sound); }

int32 SubweaponQuickMenu::NextArcana(int32 from, int32 step) const {
    return step > 0 ? DevoveItemTable::GetNextOwned(kKindArcana, from)
                    : DevoveItemTable::GetPreviousOwned(kKindArcana, from);
}

void SubweaponQuickMenu::RefreshIcons(bool randomise) {
    const bool shuffling = Shuffling();
    const bool owned = AnyArcanaOwned();
    const int32 current = SubweaponQuickMenuShown(SubweaponQuickMenuSlot().rPlayerEquipment[kKindArcana]);
    m_icons[kCentre]->SetItem(!shuffling && !owned ? kEmptyArcana : current, false);
    int32 carried = current;
    for (int32 i = kCentre + 1; i < kSlots; ++i) {
        if (shuffling) {
            if (randomise) m_icons[i]->SetItem(RandomArcana(), false);
            continue;
        }
        carried = owned ? NextArcana(carried, 1) : kEmptyArcana;
        m_icons[i]->SetItem(owned ? carried : kEmptyArcana, false);
    }
    carried = current;
    for (int32 i = kCentre - 1; i >= 0; --i) {
        if (shuffling) {
            if (randomise) m_icons[i]->SetItem(RandomArcana(), false);
            continue;
        }
        carried = owned ? NextArcana(carried, -1) : kEmptyArcana;
        m_icons[i]->SetItem(owned ? carried : kEmptyArcana, false);
    }
}

void SubweaponQuickMenu::Close() {
    if (m_closing) return;
    m_closing = true;
    SubweaponQuickMenuStartTween(m_openTween, kSubweaponQuickMenuCurveClose, kCloseTime);
    m_closeTimer = 0.0f;
    if (IsScrolling()) {
        FinishTween(m_scrollTween);
        SnapPictures();
    }
    RefreshHud();
    RefreshIcons(false);
}

// The close timer starts at 0 and runs only once the close animation has ended, so the menu
// reports closed one update after that.
bool SubweaponQuickMenu::IsClosed() const { return m_closing && m_openTween.IsDone() && m_closeTimer < 0.0f; }

void SubweaponQuickMenu::SnapPictures() {
    for (int32 i = 0; i < kSlots; ++i) m_icons[i]->SetPosition(m_slots[i] + kSlotCorner);
    m_icons[0]->SetVisible(true);
    m_icons[kSlots - 1]->SetVisible(false);
}

void SubweaponQuickMenu::PlacePictures(f32 openness) {
    for (int32 i = 0; i < kSlots; ++i) {
        const tbVector3 home = m_slots[i] + kSlotCorner;
        m_icons[i]->SetPosition(tbVector3(m_base.x + openness * kSubweaponQuickMenuOffsets[i], m_base.y, home.z));
    }
}

void SubweaponQuickMenu::KeepHudMoving(float) {
    // The HUD has no health row that animates on its own yet: it counts as settled.
}

void SubweaponQuickMenu::Step(int32 direction) {
    SubweaponQuickMenuStartTween(m_scrollTween, kTweenCurve_Linear, kScrollTime);
    m_direction = direction;
    gkEnvPlayer* player = PlayerUtil::GetPlayerCount() > 0 ? PlayerUtil::GetPlayer(0) : nullptr;
    const gkMenuPlayerHooks& hooks = gkMenuPlayerHooks::Get();
    if (player && hooks.setSubWeapon) {
        int32 next =
            AnyArcanaOwned()
                ? NextArcana(SubweaponQuickMenuShown(SubweaponQuickMenuSlot().rPlayerEquipment[kKindArcana]), direction)
                : 0;
        if (next == kEmptyArcana) next = 0;
        hooks.setSubWeapon(player, next, false, false, true);
        RefreshHud();
    }
    MenuSound::Play(m_sound, kSound_Move, MenuSound::kScene_Game);
    m_icons[0]->SetVisible(direction < 0);
    m_icons[kSlots - 1]->SetVisible(direction > 0);
}

void SubweaponQuickMenu::Update(float dt) {
    // The close animation has ended: one more update, then IsClosed.
    if (m_openTween.IsDone() && m_closing) {
        m_closeTimer -= dt;
        m_icons[2]->SetVisible(true);
    }
    // Opening or closing.
    if (!m_openTween.IsDone()) {
        m_openTween.Update(dt);
        m_icons[0]->SetVisible(false);
        m_icons[kSlots - 1]->SetVisible(false);
        const f32 t = m_closing ? 1.0f - m_openTween.m_value : m_openTween.m_value;
        PlacePictures(t);
        if (m_openTween.IsDone() && !m_closing) RefreshIcons(false);
    }
    KeepHudMoving(dt);
    const tbController* controller = Controller(m_playerIndex);
    const bool left = SubweaponQuickMenuPressed(controller, "left"),
               right = SubweaponQuickMenuPressed(controller, "right");
    if (Shuffling()) {
        // Every step is refused and the pictures keep changing at random times.
        if (!m_closing && (left || right)) MenuSound::Play(m_sound, kSound_Refused, MenuSound::kScene_Game);
        for (int32 i = 0; i < kSlots; ++i) {
            m_shuffleTimers[i] -= dt;
            if (m_shuffleTimers[i] > 0.0f) continue;
            m_shuffleTimers[i] = 0.1f + Random01() * (0.1f + 0.1f * f32(i));
            m_icons[i]->SetItem(RandomArcana(), false);
        }
    } else {
        // SubweaponQuickMenuHeld times; both held stops the repeat.
        if (!m_closing) {
            m_leftHeld = SubweaponQuickMenuHeld(controller, "left") ? m_leftHeld + dt : 0.0f;
            m_rightHeld = SubweaponQuickMenuHeld(controller, "right") ? m_rightHeld + dt : 0.0f;
            if (m_leftHeld > 0.0f && m_rightHeld > 0.0f) m_leftHeld = m_rightHeld = 0.0f;
        }
        // A press past the first part of the opening ends it at once.
        if (!m_openTween.IsDone() && !m_closing && m_openTween.m_value >= kSkipOpeningAt && (left || right)) {
            FinishTween(m_openTween);
            PlacePictures(1.0f);
            RefreshIcons(false);
        }
        // Stepping.
        if (m_openTween.IsDone() && !m_closing && !IsScrolling()) {
            int32 direction = 0;
            if (left) {
                direction = -1;
                m_leftHeld = m_rightHeld = 0.0f;
            } else if (right) {
                direction = 1;
                m_leftHeld = m_rightHeld = 0.0f;
            } else if (m_leftHeld > kRepeatDelay) {
                direction = -1;
                m_leftHeld = kRepeatInterval;
            } else if (m_rightHeld > kRepeatDelay) {
                direction = 1;
                m_rightHeld = kRepeatInterval;
            }
            if (direction != 0) Step(direction);
        }
        if (IsScrolling()) {
            m_scrollTween.Update(dt);
            const f32 shift = -f32(m_direction) * kScrollShift * m_scrollTween.m_value;
            for (int32 i = 0; i < kSlots; ++i)
                m_icons[i]->SetPosition(m_slots[i] + kSlotCorner + tbVector3(shift, 0, 0));
            if (!IsScrolling()) {
                SnapPictures();
                RefreshIcons(false);
            }
        }
    }
    Draw();
    UpdateComponents(dt);
}

void SubweaponQuickMenu::Draw() {
    const bool cropped = Cropped();
    const f32 a = cropped ? 0.7f : 0.8f, b = cropped ? 0.9f : 1.2f;
    tbShape box;
    box.SetFromCorners(tbVector3(m_base.x - 6.4f, m_base.y - a, m_base.z),
                       tbVector3(m_base.x + 7.1f, m_base.y + b, m_base.z));
    m_background->AddRect(box, kBlack, true);
    m_mask->SetPosition(m_base + tbVector3(0.0f, 0.0f, -3.0f));
    box.SetFromCorners(tbVector3(-5.8f, -0.7f, 0.0f), tbVector3(-4.2f, 0.9f, 0.0f));
    m_mask->AddRect(box, kBlack, true);
    box.SetFromCorners(tbVector3(4.3f, -0.7f, 0.0f), tbVector3(5.9f, 0.9f, 0.0f));
    m_mask->AddRect(box, kBlack, true);
    if (!m_openTween.IsDone() || m_closing) {
        m_centre->SetPosition(m_frame->GetPosition() + tbVector3(0.85f, 0.9f, 9.0f));
        box.SetCenter(tbVector3());
        box.SetHalfExtents(tbVector3(0.75f, 0.8f, 0.1f));
        m_centre->AddRect(box, kBlack, true);
    }
}
