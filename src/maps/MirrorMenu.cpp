#include "maps/MirrorMenu.h"

#include <cstdio>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "core/tbHash.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "framework/ControllerLight.h"
#include "framework/CornerCursor.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/HeroTypeDefs.h"
#include "framework/MenuAnim.h"
#include "framework/MenuSound.h"
#include "framework/PlayerUtil.h"
#include "framework/RivalUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/StageItemTotals.h"
#include "framework/TiledRectAnim.h"
#include "framework/gkEnv.h"
#include "framework/gkWorld.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "maps/ZovaMapNodes.h"
#include "math/tbMathUtil.h"
#include "menus/MenuLayout.h"
#include "player/PlayerCompanion.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "world/tbSpawnManager.h"
#include "scene/tbTransformComponent.h"
#include "scene/tbTransformFollowerComponent.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuAction.h"
#include "ui/tbMenuFrame.h"
#include "ui/tbMenuInput.h"
#include "ui/tbMenuItem.h"
#include "ui/tbMenuManager.h"
#include "world/tbCameraShakeRandom.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"

namespace {

constexpr const char* kMirrorMenuWindowNames[MirrorMenu::kFrameCount] = {"window1", "window2", "window3"};
constexpr const char* kFirstPortrait = "dialogue/charPortraitBolt.anb";
constexpr const char* kFirstCharacter = "menus/mirrorChar/tmBolt.anb";
constexpr int32 kFirstCharacterPalette = 504;
constexpr const char* kStageBundle = "menus/levelMap.anb";
constexpr const char* kMirrorMenuHudBundle = "HUD/HUD.anb";
constexpr const char* kMirrorMenuCursorBundle = "menus/cursors.anb";
constexpr const char* kMirrorMarker = "magic_mirror";
constexpr const char* kTowerMarker = "fnk_bust_in";
constexpr int32 kMirrorMenuDemoModeFlag = 233;
constexpr int32 kMirrorMenuLightPriority = 5;
constexpr int32 kMirrorMenuInfoFrameType = 0;

constexpr f32 kMirrorMenuOpenWait = 0.3f;
constexpr f32 kDialogueWait = 0.2f;
constexpr f32 kTowerWait = 1.0f;
constexpr f32 kViewLeft = -20.0f;
constexpr f32 kViewRight = 20.0f;
constexpr f32 kViewTop = 12.0f;
constexpr f32 kTowerStopShort = 0.8f;
/// Where the keeper stands in the glass, from the mirror's marker.
const tbVector3 kReflectionOffset(0.0f, 4.0f, 4.5f);
constexpr f32 kTallKeeperLift = 0.6f;

constexpr int32 kSound_Yes = 75;
constexpr int32 kMirrorMenuSound_Move = 72;
constexpr int32 kMirrorMenuSound_Confirm = 78;
constexpr int32 kMirrorMenuSound_Rumble = 124;
constexpr int32 kMirrorMenuSound_Glass = 118;
constexpr int32 kSound_Crack = 123;
constexpr int32 kSound_Pull = 127;
constexpr int32 kSound_Through = 174;
constexpr int32 kMirrorMenuSound_Opening = 385;
constexpr int32 kMirrorMenuSound_Closing = 386;
constexpr int32 kMirrorMenuSound_Opened = 387;

constexpr int32 kPlayerState_Idle = 4;
constexpr int32 kPlayerState_TowerWait = 132;
constexpr int32 kPlayerState_MirrorFacing = 133;
constexpr int32 kPlayerState_MirrorEnter = 134;

/// The walk-in timeline: when its cues fall (seconds since the heroes reached the glass).
constexpr f32 kCue_Rumble = 0.4f;
constexpr f32 kCue_Crack = 0.7f;
constexpr f32 kCue_Pull = 1.4f;
constexpr f32 kCue_Through = 2.0f;
constexpr f32 kEnd_Stage = 3.0f;
constexpr f32 kEnd_Burst = 1.9f;
constexpr f32 kWalkStart = 0.01f;
constexpr f32 kWalkDuration = 1.5f;
constexpr f32 kMirrorMenuShakeStart = 0.5f;

constexpr int32 kLanguageFrench = 1;
constexpr int32 kMirrorMenuLanguageJapaneseKanji = 5;
constexpr int32 kLanguageBrazilian = 8;
constexpr int32 kMirrorMenuLanguageKorean = 9;
constexpr int32 kMirrorMenuLanguageChineseSimplified = 10;
constexpr int32 kMirrorMenuLanguageChineseTraditional = 11;

bool IsEastAsian(int32 language) {
    return language == kMirrorMenuLanguageKorean || language == kMirrorMenuLanguageChineseSimplified ||
           language == kMirrorMenuLanguageChineseTraditional;
}

f32 MirrorMenuScreenOffsetY() {
    tbVector3 offset(0.0f, 0.0f, 0.0f);
    if (tbRenderDevice::Exists()) tbRenderDevice::GetInstance()->GetScreenOffset(&offset);
    return offset.y;
}

tbMenuItem* ItemOf(tbMenuManager* menu, const char* name) { return menu ? menu->FindItemByName(name) : nullptr; }

TiledRectAnim* MirrorMenuFrameOf(tbMenuManager* menu, const char* name) {
    tbMenuItem* item = ItemOf(menu, name);
    return item ? dynamic_cast<TiledRectAnim*>(item->FindComponent<tbMenuFrame>()) : nullptr;
}

tbTextComponent* MirrorMenuTextOf(tbMenuManager* menu, const char* name) {
    tbMenuItem* item = ItemOf(menu, name);
    return item ? item->FindComponent<tbTextComponent>() : nullptr;
}

void MirrorMenuNudge(tbTextComponent* text, f32 dx, f32 dy) {
    if (text) text->SetPosition(text->GetPosition() + tbVector3(dx, dy, 0.0f));
}

gkEnv* Hub() { return gkWorld::Exists() ? gkWorld::GetInstance()->GetEnv() : nullptr; }

tbVector3 HubMarker(const char* name) {
    gkEnv* env = Hub();
    tbSpawnManager* spawns = env ? env->GetSpawnManager() : nullptr;
    if (!spawns || !spawns->FindMarker(name)) {
        tbLog("MirrorMenu: the hub has no \"%s\" marker; the origin stands in\n", name);
        return tbVector3();
    }
    return spawns->GetMarkerPosition(name);
}

tbGameCamera* Camera() { return gkWorld::Exists() ? gkWorld::GetInstance()->GetCamera() : nullptr; }

void ClearShakes() {
    if (tbGameCamera* camera = Camera()) camera->ClearShakes();
}

bool StageComplete(const MirrorStageRecord& row) { return (g_saveSlot.uProgressFlags & row.completionMask) != 0; }

int32 BitNumber(uint64 mask) { return LowestSetBitIndex(mask); }

/// The pieces the game does not have yet are told once per run, not every walk.
bool s_toldAcolyte = false;
bool s_toldRadar = false;

}  // namespace

MirrorMenu::MirrorMenu() : m_state(this) {
    AddComponent(&m_sound, false);
    AddComponent(&m_state, false);
    m_strings.Load(kStrings, tbPlatform::GetInstance().GetLanguage());
    for (int32& item : m_itemOfRow) item = -1;
    for (int32& row : m_rowOfItem) row = -1;
    // Closed from the start, so that an owner may open the menu before its first update.
    m_state.ForceState(kState_Closed, true);
}

MirrorMenu::~MirrorMenu() {
    DestroyItems();
    RemoveReflection();
    if (gkWorld::Exists()) gkWorld::GetInstance()->ForgetPauseComponent(this);
    if (m_shake) ClearShakes();
    m_strings.Release();
    RemoveComponent(&m_state);
    RemoveComponent(&m_sound);
}

void MirrorMenu::Update(float dt) {
    UpdateComponents(dt);
    if (m_reflection && m_reflectionShown) m_reflection->SetVisible(true);
}

void MirrorMenu::Open(int32 mode) {
    m_mode = mode;
    if (m_state.GetState() != kState_Closed || m_state.IsStatePending()) return;
    if (gkWorld::Exists()) gkWorld::GetInstance()->SetPauseState(kPauseState, this);
    m_levelChosen = false;
    m_state.SetState(kState_Opening);
}

bool MirrorMenu::IsDemo() const { return g_sessionManager.IsFlagSet(kMirrorMenuDemoModeFlag); }

const char* MirrorMenu::Text(const char* key) const {
    const char* text = key ? m_strings.GetString(key) : nullptr;
    return text ? text : (key ? key : "");
}

void MirrorMenu::PlaySound(int32 event) {
    m_lastSound = event;
    MenuSound::Play(m_sound, event, MenuSound::kScene_Game);
}

int32 MirrorMenu::IndexOf(uint32 id) const {
    for (int32 k = 0; k < m_count; ++k) {
        if (m_items[k] && m_items[k]->GetId() == id) return k;
    }
    return -1;
}

// ---- the hub's glass -----------------------------------------------------------------------

void MirrorMenu::SetLayerShown(const char* name, bool shown) {
    tbLayerManager* layers = gkWorld::Exists() ? gkWorld::GetInstance()->GetLayerManager(0) : nullptr;
    const int32 index = layers ? layers->GetLayerIndex(name) : -1;
    if (index >= 0) layers->SetLayerVisible(index, shown);
}

void MirrorMenu::SetGlassDepth(f32 depth) {
    tbLayerManager* layers = gkWorld::Exists() ? gkWorld::GetInstance()->GetLayerManager(0) : nullptr;
    for (const GlassLayer& glass : kGlassLayers) {
        const int32 index = layers ? layers->GetLayerIndex(glass.name) : -1;
        if (index >= 0) layers->SetLayerDepth(index, depth * glass.factor);
    }
    if (depth > 1.0f) {
        m_flashClock += depth * 6.0f * m_state.GetDeltaTime();
        ControllerLight::SetColorAll(ZovaMenuLayouts::GetGlassFlashColour(m_flashClock), kMirrorMenuLightPriority);
    } else {
        m_flashClock = 0.0f;
    }
}

void MirrorMenu::RemoveReflection() {
    m_reflectionShown = false;
    if (!m_reflection) return;
    RemoveComponent(m_reflection);
    delete m_reflection;
    m_reflection = nullptr;
}

// ---- frames and items ----------------------------------------------------------------------

void MirrorMenu::CreateFrame() {
    if (!m_menu) {
        m_menu = new tbMenuManager(this);
        m_menu->SetVariant(g_saveSlot.uPlayerType + 1);
        m_menu->SetApplyScreenOffset(true);
        MenuLayout::Open(m_menu, "MirrorMenu", kLayout, kStrings);
        MenuLayout::LoadPage(m_menu, "base");
        AddComponent(m_menu, true);
    }
    for (int32 i = 0; i < kFrameCount; ++i) {
        m_frames[i] = MirrorMenuFrameOf(m_menu, kMirrorMenuWindowNames[i]);
        if (!m_frames[i]) continue;
        m_frames[i]->StartGrowColumns();
        if (i > 0) m_frames[i]->SetVisible(false);
    }
}

void MirrorMenu::ForgetFrames() {
    for (TiledRectAnim*& frame : m_frames) frame = nullptr;
    if (!m_menu) return;
    RemoveComponent(m_menu);
    delete m_menu;
    m_menu = nullptr;
}

void MirrorMenu::BuildItems() {
    if (!m_menu || m_infoFrame) return;
    MenuLayout::LoadPage(m_menu, "info");
    const f32 y = MirrorMenuScreenOffsetY();
    const int32 language = tbPlatform::GetInstance().GetLanguage();
    const uint32 hero = g_saveSlot.uPlayerType;
    const bool demo = IsDemo();
    m_closingBarred = demo;

    MakeInfoFrame(y);
    PlaceReflection();
    SetUpInfoTexts(language);
    MakeInfoIcons(y, hero);
    PlaceInfoButtons(language);
    BuildStageItems(y, language, demo);
    SelectFirstStage(demo);
    RefreshIcons();
}

void MirrorMenu::MakeInfoFrame(f32 y) {
    m_infoFrame = new TiledRectAnim(kMirrorMenuInfoFrameType);
    m_infoFrame->SetRenderList(&passScreenOverlay);
    m_infoFrame->SetSize(21, 2, true);
    m_infoFrame->SetPosition(-16.8f, y + 7.2f, 1.0f);
    m_infoFrame->SetRowVisible(1, true);
    AddComponent(m_infoFrame, true);

    m_cursor = new CornerCursor(CornerCursor::kStyle_Default);
    m_cursor->SetFollowTarget(m_menu->GetRoot(), tbTransformFollowerComponent::kFollow_Position);
    m_cursor->tbTransformFollowerComponent::SetOffset(tbVector3(0.0f, -0.6f, 0.0f));
    AddComponent(m_cursor, true);
    m_menu->SetListener(m_cursor);

    m_portrait =
        MenuAnim::Make(&passMenu, kFirstPortrait, "Default", tbVector3(kViewLeft + 2.4f, y + kViewTop - 2.4f, -2.0f));
    AddComponent(m_portrait, true);
}

void MirrorMenu::PlaceReflection() {
    // The keeper stands in the hub itself, inside the glass.
    m_reflectionPos = HubMarker(kMirrorMarker) + kReflectionOffset;
    if (!m_reflection) {
        m_reflection = MenuAnim::Make(&passWorld, kFirstCharacter, "idle", m_reflectionPos);
        MenuAnim::SetPalette(m_reflection, kFirstCharacterPalette);
        // The frame is chosen on an update: without one it has no size to be lowered by.
        m_reflection->Update(0.0f);
        m_reflection->SetPosition(m_reflectionPos -
                                  tbVector3(0.0f, m_reflection->GetFrameSize().y * 0.5f * kPixelsToUnits, 0.0f));
        AddComponent(m_reflection, true);
    }
    SetLayerShown(kReflectionLayer, false);
}

void MirrorMenu::SetUpInfoTexts(int32 language) {
    m_titleText = MirrorMenuTextOf(m_menu, "stage_name");
    if (m_titleText) {
        if (IsEastAsian(language)) {
            m_titleText->SetSpacing(-0.45f);
        } else if (language != kMirrorMenuLanguageJapaneseKanji) {
            m_titleText->SetSpacing(0.2f);
        }
        m_titleText->SetAlignFlags(84);
        MirrorMenuNudge(m_titleText, 0.0f, language == kMirrorMenuLanguageJapaneseKanji ? -0.7f : -0.8f);
    }
    for (tbTextComponent** text : {&m_countText, &m_goldText}) {
        *text = MirrorMenuTextOf(m_menu, text == &m_countText ? "collect_count" : "gold_count");
        if (!*text) continue;
        (*text)->SetBox(true, 16.0f, 0.0f, nullptr);
        (*text)->SetSpacing(0.2f);
        (*text)->SetAlignFlags(81);
        MirrorMenuNudge(*text, 0.0f, -0.8f);
    }
}

void MirrorMenu::MakeInfoIcons(f32 y, uint32 hero) {
    m_heroIcon = MenuAnim::Make(&passMenu, HeroTypeDefs::GetHudAnim(hero), HeroTypeDefs::GetMoneyIcon(hero),
                                tbVector3(kViewRight - 4.96f, y + kViewTop - 3.48f, 2.0f));
    AddComponent(m_heroIcon, true);
    const tbVector3 goldAt = m_goldText ? m_goldText->GetPosition() - tbVector3(0.8f, -0.4f, 0.0f)
                                        : tbVector3(kViewRight - 4.96f, y + kViewTop - 4.6f, 2.0f);
    m_goldIcon = MenuAnim::Make(&passMenu, kMirrorMenuHudBundle, "profileMoney", goldAt);
    AddComponent(m_goldIcon, true);
    m_arrows[0] = MenuAnim::Make(&passMenu, kMirrorMenuCursorBundle, "arrow_left", tbVector3(-11.2f, y + 6.6f, 2.0f));
    m_arrows[1] = MenuAnim::Make(&passMenu, kMirrorMenuCursorBundle, "arrow_right", tbVector3(1.2f, y + 6.6f, 2.0f));
    AddComponent(m_arrows[0], true);
    AddComponent(m_arrows[1], true);
}

// Some languages need the button words moved apart; with closing barred the exit word is hidden and
// play takes its place.
void MirrorMenu::PlaceInfoButtons(int32 language) {
    if (language == kLanguageBrazilian) {
        MirrorMenuNudge(MirrorMenuTextOf(m_menu, "info_exit"), -1.6f, 0.0f);
        MirrorMenuNudge(MirrorMenuTextOf(m_menu, "info_play"), -4.8f, 0.0f);
    }
    if (language == kLanguageFrench) MirrorMenuNudge(MirrorMenuTextOf(m_menu, "info_info"), 1.6f, 0.0f);
    if (m_closingBarred) {
        tbTextComponent* exitText = MirrorMenuTextOf(m_menu, "info_exit");
        tbTextComponent* playText = MirrorMenuTextOf(m_menu, "info_play");
        if (exitText) exitText->SetVisible(false);
        if (exitText && playText) playText->SetPosition(exitText->GetPosition());
        MirrorMenuNudge(MirrorMenuTextOf(m_menu, "info_info"), -3.2f, 0.0f);
    }
}

// The stages, in table order.
void MirrorMenu::BuildStageItems(f32 y, int32 language, bool demo) {
    int32 rows[kRows];
    m_count = ZovaMenuLayouts::ListMirrorRows(g_saveSlot.uProgressFlags, demo, rows);
    for (int32& item : m_itemOfRow) item = -1;
    uint32 ids[kRows] = {};
    for (int32 k = 0; k < m_count; ++k) {
        char name[tbMenuItem::kNameLength];
        std::snprintf(name, sizeof(name), "item_%i%i", k, 0);
        ids[k] = tbHash::HashString(name);
    }
    const f32 top = y + ZovaMenuLayouts::kMirrorTop;
    const f32 iconDrop = language == kMirrorMenuLanguageJapaneseKanji ? 1.0f : 0.8f;
    for (int32 k = 0; k < m_count; ++k) {
        const int32 row = rows[k];
        const f32 x = ZovaMenuLayouts::GetMirrorItemX(m_count, k);
        tbMenuItem* item = new tbMenuItem();
        char name[tbMenuItem::kNameLength];
        std::snprintf(name, sizeof(name), "item_%i%i", k, 0);
        item->SetName(name);
        item->SetId(item->GetNameHash());
        tbTransformComponent* transform = new tbTransformComponent();
        transform->SetPosition(tbVector3(x, top, 2.0f));
        item->AddComponent(transform, true);
        m_icons[k] = MenuAnim::Make(&passMenu, kStageBundle, ZovaMapNodes::kMirrorStages[row].stageAnim,
                                    tbVector3(x, top - iconDrop, 2.0f));
        // The icon is the menu's, not the item's: the cursor then brackets the item's place
        // instead of asking the icon for a target box it does not carry.
        AddComponent(m_icons[k], true);
        tbMenuAction* action = new tbMenuAction(m_menu, item->GetId());
        action->SetTarget(kMenuInput_Left, ids[ZovaMenuLayouts::GetNeighbour(m_count, k, kMenuInput_Left)]);
        action->SetTarget(kMenuInput_Right, ids[ZovaMenuLayouts::GetNeighbour(m_count, k, kMenuInput_Right)]);
        item->AddComponent(action, true);
        m_menu->AddItem(item);
        m_items[k] = item;
        m_rowOfItem[k] = row;
        m_itemOfRow[row] = k;
    }
}

void MirrorMenu::SelectFirstStage(bool demo) {
    const int32 first =
        ZovaMenuLayouts::GetMirrorFirstRow(g_saveSlot.uPreviousMapNode, demo, m_lastStage, g_saveSlot.uProgressFlags);
    if (first >= 0 && m_itemOfRow[first] >= 0) {
        const uint32 id = m_items[m_itemOfRow[first]]->GetId();
        m_firstSelection = true;
        m_selectedId = 0;
        m_menu->SetSelection(id, true, false);
        // Selecting what was already selected tells nobody; show the stage anyway.
        if (m_selectedId != id) ShowStage(first);
        m_selectedId = id;
        m_firstSelection = false;
    }
}

void MirrorMenu::RefreshIcons() {
    const char* complete = HeroTypeDefs::GetHeroDef(g_saveSlot.uPlayerType).m_levelCompleteNode;
    for (int32 k = 0; k < m_count; ++k) {
        tbAnimComponent* icon = m_icons[k];
        if (!icon) continue;
        const MirrorStageRecord& row = ZovaMapNodes::kMirrorStages[m_rowOfItem[k]];
        const char* anim = StageComplete(row) && complete ? complete : row.stageAnim;
        if (icon->HasSequence(anim)) icon->PlaySequence(anim, -1, 1.0f, true);
    }
    // Pages of ten: never more than one page with the eleven stages the table holds.
    if (m_arrows[0]) m_arrows[0]->SetVisible(false);
    if (m_arrows[1]) m_arrows[1]->SetVisible(m_count > kRows);
}

void MirrorMenu::RemoveItems() {
    if (m_menu) {
        for (tbMenuItem*& item : m_items) {
            if (!item) continue;
            m_menu->RemoveItem(item);
            delete item;
            item = nullptr;
        }
        m_menu->SetListener(nullptr);
    }
    for (tbAnimComponent*& icon : m_icons) {
        if (!icon) continue;
        RemoveComponent(icon);
        delete icon;
        icon = nullptr;
    }
    m_titleText = m_countText = m_goldText = nullptr;
    for (tbAnimComponent** anim : {&m_portrait, &m_heroIcon, &m_goldIcon, &m_arrows[0], &m_arrows[1]}) {
        if (!*anim) continue;
        RemoveComponent(*anim);
        delete *anim;
        *anim = nullptr;
    }
    if (m_infoFrame) {
        RemoveComponent(m_infoFrame);
        delete m_infoFrame;
        m_infoFrame = nullptr;
    }
    if (m_cursor) {
        RemoveComponent(m_cursor);
        delete m_cursor;
        m_cursor = nullptr;
    }
    if (m_count > 0) m_lastStage = m_stage;
    m_selectedId = 0;
}

void MirrorMenu::DestroyItems() {
    RemoveItems();
    ForgetFrames();
}

// ---- the selected stage --------------------------------------------------------------------

void MirrorMenu::ShowStage(int32 row) {
    if (row < 0 || row >= kRows) return;
    m_stage = row;
    const MirrorStageRecord& stage = ZovaMapNodes::kMirrorStages[row];
    const bool complete = StageComplete(stage);
    const int32 language = tbPlatform::GetInstance().GetLanguage();
    if (ZovaMenuLayouts::IsTowerRow(row) || !stage.characterFile) {
        ControllerLight::RestoreDefaultColor();
        if (m_reflection) m_reflection->SetVisible(false);
        m_reflectionShown = false;
        SetLayerShown(kReflectionLayer, true);
    } else if (m_reflection) {
        MenuAnim::Load(m_reflection, stage.characterFile);
        MenuAnim::SetPalette(m_reflection, stage.characterPalette);
        if (m_reflection->HasSequence("idle")) m_reflection->PlaySequence("idle", -1, 1.0f, true);
        m_reflection->Update(0.0f);
        tbVector3 at = m_reflectionPos - tbVector3(0.0f, m_reflection->GetFrameSize().y * 0.5f * kPixelsToUnits, 0.0f);
        if (stage.gameState == GAMESTATE_DERELICT_FRIGATE) at.y += kTallKeeperLift;
        m_reflection->SetPosition(at);
        uint32 light = 0;
        if (gkEnv::GetLevelLightColor(stage.gameState, &light))
            ControllerLight::SetColorAll(light, kMirrorMenuLightPriority);
        SetLayerShown(kReflectionLayer, false);
        m_reflectionShown = true;
        m_reflection->SetVisible(true);
    }
    if (m_portrait) {
        if (stage.portraitFile) {
            MenuAnim::Load(m_portrait, stage.portraitFile);
            if (m_portrait->HasSequence("Default")) m_portrait->PlaySequence("Default", -1, 1.0f, true);
        }
        m_portrait->SetVisible(stage.portraitFile != nullptr);
    }
    if (m_titleText) {
        const char* name = complete ? Text("map_clear") : Text(stage.nameKey);
        std::snprintf(m_title, sizeof(m_title), IsEastAsian(language) ? "%s - %s" : "%s\n%s", Text(stage.areaKey),
                      name);
        m_titleText->SetColor(kWhite);
        m_titleText->SetText(m_title);
        m_titleText->Relayout();
    }
    const int32 total = GetStageSkullTotal(stage.gameState);
    if (m_countText) {
        if (total != 0) {
            std::snprintf(m_countLine, sizeof(m_countLine), "%i/%i",
                          int32(g_saveSlot.CountStageCollectablesIn(BitNumber(stage.completionMask))), total);
            m_countText->SetText(m_countLine);
        }
        m_countText->SetVisible(total != 0);
    }
    if (m_heroIcon) m_heroIcon->SetVisible(total != 0);
    const int32 gold = (!complete && stage.rewardType != 0) ? RivalUtil::GetMoneyValue(stage.rewardType, nullptr) : 0;
    if (m_goldText) {
        if (gold > 0) {
            std::snprintf(m_gold, sizeof(m_gold), "%i", gold);
            m_goldText->SetText(m_gold);
        }
        m_goldText->SetVisible(gold > 0);
    }
    if (m_goldIcon) m_goldIcon->SetVisible(gold > 0);
    const int32 k = m_itemOfRow[row];
    if (m_cursor && k >= 0 && m_icons[k]) {
        // A stage anim played this frame has no current frame, and so no size, before its first update.
        if (m_icons[k]->GetFrameSize().x == 0.0f) m_icons[k]->Update(0.0f);
        const tbVector3 frame = m_icons[k]->GetFrameSize() * kPixelsToUnits;
        // The menu manager moves its cursor after this answer, onto an item that carries no
        // box of its own: the cursor then takes its default size, so that is the icon's too.
        m_cursor->m_defaultHalfSize = tbVector3(frame.x * 0.45f, frame.y * 0.45f, 1.0f);
        m_cursor->SetHalfSize(m_cursor->m_defaultHalfSize);
        m_cursor->tbTransformFollowerComponent::SetOffset(tbVector3(0.8f, 1.05f, -4.0f));
    }
}

// ---- the menu manager's answers ------------------------------------------------------------

bool MirrorMenu::CanChangeSelection(uint32, uint32) { return m_state.GetState() == kState_Choosing; }

void MirrorMenu::OnSelectionChanged(uint32 id) {
    const int32 k = IndexOf(id);
    if (k < 0) return;
    if (!m_firstSelection) PlaySound(kMirrorMenuSound_Move);
    m_firstSelection = false;
    m_selectedId = id;
    ShowStage(m_rowOfItem[k]);
}

void MirrorMenu::OnSelectAction(uint32) {
    if (m_state.GetState() == kState_Choosing) m_state.SetState(kState_Confirm);
}

void MirrorMenu::OnCancelAction(uint32 id) { OnSelectAction(id); }

void MirrorMenu::OnSecondaryAction(uint32) {
    if (m_state.GetState() == kState_Choosing && !m_closingBarred) m_state.SetState(kState_Closing);
}

// ---- states --------------------------------------------------------------------------------

void MirrorMenu::StartDialogue(const char* key) {
    char dark[128];
    if (m_mode == kDarkMode) {
        std::snprintf(dark, sizeof(dark), "%sDark", key);
        key = dark;
    }
    DialogueManager& dialogue = DialogueManager::GetInstance();
    dialogue.ClearCurrentEntry();
    if (!dialogue.ShowDialogue(key, true, false)) tbLog("MirrorMenu: the dialogue \"%s\" did not start\n", key);
}

void MirrorMenu::OnEnterState() {
    const MirrorStageRecord& stage = ZovaMapNodes::kMirrorStages[m_stage];
    switch (m_state.GetState()) {
        case kState_Opening:
            m_firstSelection = true;
            PlaySound(kMirrorMenuSound_Opening);
            CreateFrame();
            if (gkWorld::Exists()) gkWorld::GetInstance()->SetShopOpen(true);
            break;
        case kState_Choosing:
            if (m_state.GetPreviousState() == kState_Opening) BuildItems();
            break;
        case kState_Closing:
            if (m_reflection) {
                SetLayerShown(kReflectionLayer, true);
                RemoveReflection();
                ControllerLight::RestoreDefaultColor();
            }
            PlaySound(kMirrorMenuSound_Closing);
            RemoveItems();
            for (TiledRectAnim* frame : m_frames) {
                if (frame) frame->StartShrinkRows();
            }
            break;
        case kState_StageInfo:
            DestroyItems();
            StartDialogue(stage.infoKey);
            break;
        case kState_Confirm: {
            DestroyItems();
            PlaySound(kMirrorMenuSound_Confirm);
            const char* key = "mirror_select";
            if (stage.gameState == GAMESTATE_TOWER_OF_END_1) {
                key = "mirror_selectentrance";
            } else if (stage.the) {
                key = "mirror_selectthe";
            }
            StartDialogue(key);
            break;
        }
        case kState_Leaving:
            m_levelChosen = true;
            if (gkWorld::Exists()) gkWorld::GetInstance()->StopMusic();
            if (!IsDemo()) g_saveManager.Save(true);
            m_state.SetState(ZovaMenuLayouts::IsTowerRow(m_stage) ? kState_TowerWalk : kState_WalkingIn);
            break;
        case kState_WalkingIn:
            if (m_reflection) m_reflection->SetVisible(false);
            m_reflectionShown = false;
            ControllerLight::RestoreDefaultColor();
            m_depthTween.m_begin = 0.0f;
            m_depthTween.m_change = 1.0f;
            m_depthTween.Start(kTweenCurve_Linear, kWalkDuration);
            m_walkTime = 0.0f;
            PlayerUtil::SetInputEnabledAllActive(false);
            g_saveSlot.uPreviousMapNode = uint32(m_stage);
            ClearShakes();
            m_shake = nullptr;
            m_walkTargetX = HubMarker(kMirrorMarker).x;
            m_arrival = ZovaMenuLayouts::GetMirrorArrival(g_saveSlot.uProgressFlags, StageComplete(stage),
                                                          g_saveSlot.uDialogueFlags);
            break;
        case kState_Entering:
            g_sessionManager.ClearMapRecords();
            g_sessionManager.ClearCheckpoint();
            g_sessionManager.RefCheckpoint().m_levelId = GAMESTATE_BLANK;
            g_sessionManager.GetLevelState().m_returnMenu = 0;
            tbGameFlow::ChangeState(stage.gameState, kTransition_BoxOpen, kTransition_BoxClose);
            break;
        case kState_TowerWalk:
            PlayerUtil::SetInputEnabledAllActive(false);
            m_walkTargetX = HubMarker(kTowerMarker).x - kTowerStopShort;
            break;
        case kState_TowerWait:
            PlayerUtil::FaceAllActiveRight();
            PlayerUtil::RequestStateAllActive(kPlayerState_TowerWait);
            break;
        default: break;
    }
}

void MirrorMenu::UpdateState() {
    switch (m_state.GetState()) {
        case kState_Opening:
            if (m_frames[0] && m_state.GetTimeInState() < kMirrorMenuOpenWait) break;
            BuildItems();
            for (int32 i = 1; i < kFrameCount; ++i) {
                if (m_frames[i]) m_frames[i]->SetVisible(true);
            }
            PlaySound(kMirrorMenuSound_Opened);
            m_state.SetState(kState_Choosing);
            break;
        case kState_Choosing: {
            const tbController* one = tbInput::Exists() ? tbInput::GetControllerForPlayer(0) : nullptr;
            if (one && one->ActionPressed("select") != 0.0f) m_state.SetState(kState_StageInfo);
            break;
        }
        case kState_Closing:
            if (m_frames[0] && m_frames[0]->IsAnimating()) break;
            if (gkWorld::Exists()) gkWorld::GetInstance()->ClosePause();
            m_state.SetState(kState_Closed);
            break;
        case kState_StageInfo:
            if (m_state.GetTimeInState() >= kDialogueWait && DialogueManager::GetInstance().IsFinished()) {
                m_state.SetState(kState_Opening);
            }
            break;
        case kState_Confirm: {
            DialogueManager& dialogue = DialogueManager::GetInstance();
            if (m_state.GetTimeInState() < kDialogueWait || !dialogue.IsFinished()) break;
            if (dialogue.HasEntry("TriggerYes")) {
                PlaySound(kSound_Yes);
                g_sessionManager.GetStageResult().m_kind = StageResultRecord::kNone;
                m_state.SetState(kState_Leaving);
            } else {
                m_state.SetState(kState_Opening);
            }
            break;
        }
        case kState_WalkingIn: UpdateWalkIn(); break;
        case kState_TowerWalk:
            if (PlayerUtil::WalkActivePlayersTo(m_walkTargetX)) m_state.SetState(kState_TowerWait);
            break;
        case kState_TowerWait:
            if (m_state.GetTimeInState() >= kTowerWait) m_state.SetState(kState_Entering);
            break;
        default: break;
    }
}

void MirrorMenu::UpdateWalkIn() {
    const f32 dt = m_state.GetDeltaTime();
    if (m_walkTime == 0.0f) {
        if (!PlayerUtil::WalkActivePlayersTo(m_walkTargetX)) return;
        PlayerUtil::RequestStateAllActive(kPlayerState_MirrorFacing);
        m_walkTime = kWalkStart;
        if (tbGameCamera* camera = Camera()) m_shake = camera->AddShake(kMirrorMenuShakeStart, -1.0f);
        return;
    }
    const f32 before = m_walkTime;
    m_walkTime += dt;
    const auto passed = [before, this](f32 cue) { return before < cue && m_walkTime >= cue; };
    m_depthTween.Update(dt);
    SetGlassDepth(m_depthFrom + (m_depthTo - m_depthFrom) * m_depthTween.m_value);
    if (passed(kCue_Rumble)) {
        PlaySound(kMirrorMenuSound_Rumble);
        PlaySound(kMirrorMenuSound_Glass);
    }
    if (passed(kCue_Crack)) PlaySound(kSound_Crack);
    if (passed(kCue_Pull)) PlaySound(kSound_Pull);
    if (passed(kCue_Through)) {
        m_sound.StopAll(true);
        PlaySound(kSound_Through);
        PlayerUtil::RequestStateAllActive(kPlayerState_MirrorEnter);
        if (m_arrival == ZovaMenuLayouts::kArrival_Stage) PlayerCompanion::FollowIntoMirror(Hub());
    }
    if (m_shake) {
        const f32 t = m_walkTime / 3.0f;
        m_shake->SetMagnitude((t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t)) * 3.0f + kMirrorMenuShakeStart);
    }
    const f32 end = m_arrival == ZovaMenuLayouts::kArrival_Stage ? kEnd_Stage : kEnd_Burst;
    if (m_walkTime <= end) return;
    ClearShakes();
    m_shake = nullptr;
    if (m_arrival == ZovaMenuLayouts::kArrival_Stage) {
        m_state.SetState(kState_Entering);
        return;
    }
    EndInBurst();
}

MirrorMenu::BurstHooks& MirrorMenu::Bursts() {
    static BurstHooks s_hooks;
    return s_hooks;
}

void MirrorMenu::EndInBurst() {
    m_sound.StopAll(false);
    PlayerUtil::RequestStateAllActive(kPlayerState_Idle);
    const bool acolyte = m_arrival == ZovaMenuLayouts::kArrival_Acolyte;
    // The boss that bursts in takes the heroes over; without one they get their control back.
    bool taken = false;
    if (acolyte && Bursts().acolyte) {
        Bursts().acolyte();
        taken = true;
    } else if (acolyte) {
        tbLogOnce(s_toldAcolyte, "MirrorMenu: no dark acolyte can burst from the glass here; the mirror closes\n");
    } else if (Bursts().burstRadar) {
        Bursts().burstRadar(tbVector3());
        taken = true;
    } else {
        tbLogOnce(s_toldRadar, "MirrorMenu: no maker of the tower's boss is installed; the mirror closes\n");
    }
    SetGlassDepth(1.0f);
    if (!taken) PlayerUtil::SetInputEnabledAllActive(true);
    ControllerLight::RestoreDefaultColor();
    SetLayerShown(kReflectionLayer, true);
    if (acolyte) RemoveReflection();
    if (gkWorld::Exists()) {
        gkWorld::GetInstance()->SetShopOpen(false);
        gkWorld::GetInstance()->ClosePause();
    }
    m_state.SetState(kState_Closed);
}

void MirrorMenu::OnExitState() {
    if (m_state.GetPreviousState() != kState_Closing) return;
    DestroyItems();
    if (gkWorld::Exists()) gkWorld::GetInstance()->SetShopOpen(false);
}
