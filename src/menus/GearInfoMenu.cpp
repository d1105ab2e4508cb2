#include "menus/GearInfoMenu.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "framework/ItemDefines.h"
#include "framework/MenuSound.h"
#include "framework/TiledRectAnim.h"
#include "framework/ZovaDefines.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "math/tbMathUtil.h"
#include "math/tbShape.h"
#include "menus/IconAnim.h"
#include "menus/ItemIcon.h"
#include "menus/MenuVScrollBar.h"
#include "render/tbRenderPass.h"
#include "render/tbShapeDraw.h"
#include "system/tbPlatform.h"
#include "text/tbRenderObjectFont.h"
#include "text/tbTextComponent.h"

namespace {

constexpr const char* kGearInfoMenuStrings = "loctext/menus.stb";
constexpr const char* kGearInfoMenuFont = "fonts/pressStart_8.fnt";
constexpr uint32 kGearInfoMenuTitleColour = 0xFF0038FCu;
constexpr int32 kGearInfoMenuFirstCrown = 213, kGearInfoMenuLastCrown = 216;
constexpr int32 kGearInfoMenuFrameType = 2;
constexpr uint32 kGearInfoMenuFollow = tbTransformFollowerComponent::kFollow_Position;
/// The backdrop's shapes: room for two quads.
constexpr int32 kGearInfoMenuShapeTriangles = 4;
/// The frame, in tiles, centred a little under the view's middle.
constexpr int32 kGearInfoMenuFrameTilesX = 14, kGearInfoMenuFrameTilesY = 9;
const tbVector3 kGearInfoMenuFrameAt(0.0f, -0.8f, -1.0f);
constexpr f32 kGearInfoMenuScrollBarHeight = 6.0f;
const tbVector3 kGearInfoMenuScrollBarAt(10.8f, 1.2f, -8.0f);
const tbVector3 kGearInfoMenuUpArrowAt(0.4f, 3.9f, -10.0f), kGearInfoMenuDownArrowAt(-0.4f, -7.5f, -9.0f);
/// The first entry's icon; each further entry stands an entry step lower.
const tbVector3 kGearInfoMenuFirstEntryAt(-9.6f, 1.8f, -6.0f);
// An entry's title beside its icon and its description under the title, from the icon, with
// their line widths and letter spacing.
const tbVector3 kGearInfoMenuTitleOffset(10.1f, -0.4f, 0.0f), kGearInfoMenuTextOffset(9.2f, -1.4f, 0.0f);
constexpr f32 kGearInfoMenuTitleWidth = 18.0f, kGearInfoMenuTextWidth = 20.0f, kGearInfoMenuTextSpacing = 0.2f;

}  // namespace

GearInfoMenu::GearInfoMenu(int32 playerIndex) : m_playerIndex(playerIndex) {
    AddComponent(&m_sound, false);
    m_pShapeDraw = new tbShapeDraw(&passMenu, kGearInfoMenuShapeTriangles, 0);
    AddComponent(m_pShapeDraw, true);
    m_strings.Load(kGearInfoMenuStrings, tbPlatform::GetInstance().GetLanguage());
    MakeFrameAndArrows();
    for (int32 a = kGearInfoMenuFirstCrown; a <= kGearInfoMenuLastCrown && m_entryCount < kMaxEntries; ++a) {
        if (ZovaDefines::IsAbilityActive(a)) AddEntry(a);
    }
    m_firstEntry = 0;
    m_transform.SetPosition(tbVector3(0.0f, 0.0f, 0.0f));
    for (int32 k = 0; k < m_entryCount; ++k) {
        m_entryTitles[k]->SetVisible(k == 0);
        m_entryTexts[k]->SetVisible(k == 0);
        m_entryIcons[k]->SetVisible(k == 0);
    }
    if (m_entryCount < 2) {
        m_arrows[0]->SetVisible(false);
        m_arrows[1]->SetVisible(false);
        m_pScrollBar->SetVisible(false);
    } else {
        m_pScrollBar->SetScrollFraction(0.0f);
        m_arrows[0]->SetVisible(false);
        m_arrows[1]->SetVisible(true);
    }
    m_scrollTween.Start(kScrollCurve, kScrollTime);
    m_scrollTween.m_value = 1.0f;
    while (!m_scrollTween.IsDone()) m_scrollTween.Update(kScrollTime);
}

void GearInfoMenu::MakeFrameAndArrows() {
    m_pFrame = new TiledRectAnim(kGearInfoMenuFrameType);
    m_pFrame->SetRenderList(&passMenu);
    m_pFrame->SetSize(kGearInfoMenuFrameTilesX, kGearInfoMenuFrameTilesY, true);
    m_pFrame->SetCenteredPosition(kGearInfoMenuFrameAt.x, kGearInfoMenuFrameAt.y, kGearInfoMenuFrameAt.z);
    m_pFrame->SetVisible(true);
    AddComponent(m_pFrame, true);

    m_pScrollBar = new MenuVScrollBar(nullptr, &passMenu, kGearInfoMenuScrollBarHeight);
    m_pScrollBar->SetPosition(kGearInfoMenuScrollBarAt);

    // The up arrow over the list, the down arrow under it.
    const tbVector3 arrowAt[2] = {kGearInfoMenuUpArrowAt, kGearInfoMenuDownArrowAt};
    for (int32 i = 0; i < 2; ++i) {
        m_arrows[i] = new tbAnimComponent(&passMenu);
        m_arrows[i]->SetAnimResource("menus/cursors.anb");
        m_arrows[i]->PlaySequence("arrow_right", -1, 0.0f);
        m_arrows[i]->SetPosition(arrowAt[i]);
        m_arrows[i]->SetAngle(i == 0 ? kPi * 0.5f : -kPi * 0.5f);
        m_arrows[i]->SetVisible(true);
        AddComponent(m_arrows[i], true);
    }
}

const char* GearInfoMenu::EntryText(int32 ability, bool title) const {
    const ItemDefinition& row = ItemDefines::Get(ability);
    const char* key = title ? row.nameKey : row.descriptionKey;
    const char* found = m_strings.IsLoaded() && key ? m_strings.GetString(key) : nullptr;
    return found ? found : (key ? key : " ");
}

void GearInfoMenu::AddEntry(int32 ability) {
    const int32 k = m_entryCount;
    const tbVector3 p = kGearInfoMenuFirstEntryAt - tbVector3(0.0f, kEntryStep * f32(k), 0.0f);
    m_entryOffsets[k] = p;
    auto* title = new tbTextComponent();
    title->Init(tbTextDef(&passMenu, kGearInfoMenuFont)
                    .Content(EntryText(ability, true))
                    .Colour(kGearInfoMenuTitleColour)
                    .Box(true, kGearInfoMenuTitleWidth, 0.0f)
                    .Align(tbRenderObjectFont::kAlign_Left | tbRenderObjectFont::kAlign_Middle));
    title->SetSpacing(kGearInfoMenuTextSpacing);
    title->SetFollowTarget(&m_transform, kGearInfoMenuFollow);
    title->SetOffset(p + kGearInfoMenuTitleOffset);
    AddComponent(title, true);
    auto* desc = new tbTextComponent();
    desc->Init(tbTextDef(&passMenu, kGearInfoMenuFont)
                   .Content(EntryText(ability, false))
                   .Colour(kWhite)
                   .Box(true, kGearInfoMenuTextWidth, 0.0f)
                   .Align(tbRenderObjectFont::kAlign_Left));
    desc->SetSpacing(kGearInfoMenuTextSpacing);
    desc->SetFollowTarget(&m_transform, kGearInfoMenuFollow);
    desc->SetOffset(p + kGearInfoMenuTextOffset);
    AddComponent(desc, true);
    auto* icon = new ItemIcon(&passMenu, p, false, ability);
    if (IconAnim* picture = icon->GetPicture()) {
        picture->SetFollowTarget(&m_transform, kGearInfoMenuFollow);
        picture->SetOffset(p);
    }
    AddComponent(icon, true);
    m_entryTitles[k] = title;
    m_entryTexts[k] = desc;
    m_entryIcons[k] = icon;
    ++m_entryCount;
}

GearInfoMenu::~GearInfoMenu() {
    delete m_pScrollBar;
    RemoveComponent(&m_sound);
    m_strings.Release();
}

void GearInfoMenu::PlaceEntries(f32 value) {
    m_transform.SetPosition(tbVector3(0.0f, kEntryStep * (f32(m_firstEntry) + value * f32(m_scrollDir)), 0.0f));
    const f32 base = m_transform.GetPosition().y;
    for (int32 k = 0; k < m_entryCount; ++k) {
        const f32 iconY = base + m_entryOffsets[k].y;
        const bool inside = iconY >= kWindowBottom && iconY <= kWindowTop;
        m_entryIcons[k]->SetVisible(inside);
        m_entryTitles[k]->SetVisible(inside);
        f32 descY = base + m_entryTexts[k]->GetOffset().y;
        if (m_scrollDir < 0 && descY < 0.0f) descY -= 0.3f * f32(m_entryTexts[k]->GetLineCount());
        m_entryTexts[k]->SetVisible(descY >= kWindowBottom && descY <= kWindowTop);
    }
    if (m_entryCount > 1)
        m_pScrollBar->SetScrollFraction((f32(m_scrollDir) * value + f32(m_firstEntry)) / f32(m_entryCount - 1));
}

void GearInfoMenu::Update(float dt) {
    if (!m_bCloseRequested) {
        const tbController* c = tbInput::Exists() ? tbInput::GetControllerForPlayer(m_playerIndex) : nullptr;
        const bool upHeld = c && c->ActionHeldTime("up") > 0.0f;
        const bool downHeld = c && c->ActionHeldTime("down") > 0.0f;
        m_upHoldTime = upHeld ? m_upHoldTime + dt : 0.0f;
        m_downHoldTime = downHeld ? m_downHoldTime + dt : 0.0f;
        if (m_upHoldTime > 0.0f && m_downHoldTime > 0.0f) m_upHoldTime = m_downHoldTime = 0.0f;
        if (m_scrollTween.IsDone() && m_entryCount >= 2) {
            m_scrollDir = 0;
            if (c && c->ActionPressed("up") != 0.0f) {
                m_upHoldTime = m_downHoldTime = 0.0f;
                m_scrollDir = -1;
            } else if (c && c->ActionPressed("down") != 0.0f) {
                m_upHoldTime = m_downHoldTime = 0.0f;
                m_scrollDir = 1;
            } else if (m_upHoldTime > kRepeatDelay) {
                m_scrollDir = -1;
                m_upHoldTime = kRepeatInterval;
            } else if (m_downHoldTime > kRepeatDelay) {
                m_downHoldTime = kRepeatInterval;
                m_scrollDir = 1;
            }
            if ((m_scrollDir > 0 && m_firstEntry >= m_entryCount - 1) || (m_scrollDir < 0 && m_firstEntry <= 0))
                m_scrollDir = 0;
            if (m_scrollDir != 0) {
                m_scrollTween.Start(kScrollCurve, kScrollTime);
                MenuSound::Play(m_sound, kSound_Scroll, MenuSound::kScene_Game);
            }
        }
        if (m_scrollDir != 0) {
            m_scrollTween.Update(dt);
            PlaceEntries(m_scrollTween.IsDone() ? 1.0f : m_scrollTween.m_value);
            if (m_scrollTween.IsDone()) {
                m_firstEntry += m_scrollDir;
                m_scrollDir = 0;
                m_arrows[0]->SetVisible(m_firstEntry > 0);
                m_arrows[1]->SetVisible(m_firstEntry < m_entryCount - 1);
                m_transform.SetPosition(tbVector3(0.0f, kEntryStep * f32(m_firstEntry), 0.0f));
            }
        }
    }
    m_pShapeDraw->SetPosition(tbVector3(0.0f, 0.0f, -7.0f));
    tbShape top, bottom;
    top.SetFromCorners(tbVector3(-10.6f, 2.8f, 0.0f), tbVector3(10.0f, 4.8f, 0.0f));
    bottom.SetFromCorners(tbVector3(-10.6f, -8.2f, 0.0f), tbVector3(10.0f, -6.0f, 0.0f));
    m_pShapeDraw->AddRect(top, kBlack, true);
    m_pShapeDraw->AddRect(bottom, kBlack, true);
    UpdateComponents(dt);
    m_pScrollBar->Update(dt);
}
