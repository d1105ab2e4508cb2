#include "menus/ItemInfoPrompt.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "app/tbGameFlowTransitionFade.h"
#include "core/tbLogOnce.h"
#include "core/tbReferenceHash.h"
#include "data/tbFileReader.h"
#include "data/tbStringTableFormat.h"
#include "effects/SparkleEffect.h"
#include "framework/ItemDefines.h"
#include "framework/MenuAnim.h"
#include "framework/MenuSound.h"
#include "framework/PaletteManager.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SubWeaponUtil.h"
#include "framework/TiledRectAnim.h"
#include "framework/gkEnv.h"
#include "framework/gkWorld.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "math/tbMathUtil.h"
#include "menus/CardMenuHooks.h"
#include "menus/ItemIcon.h"
#include "menus/TextRibbon.h"
#include "render/tbRenderPass.h"
#include "sound/tbSoundManager.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"

namespace {

constexpr int32 kItemInfoPromptFrameStyle = 2;
constexpr uint32 kItemInfoPromptAlignCentre = 4;
constexpr uint32 kAlignDescription = 0x14;
constexpr uint32 kItemInfoPromptAlignLeft = 17;
constexpr uint32 kItemInfoPromptAlignRight = 18;
constexpr f32 kItemInfoPromptStep = 1.0f / 60.0f;
constexpr int32 kItemInfoPromptSound_Open = 386;
constexpr int32 kItemInfoPromptSound_Close = 385;
constexpr int32 kSound_CardTurn = 710;
constexpr int32 kItemInfoPromptSound_Flip = 152;
constexpr int32 kSound_LibraryDone = 291;
constexpr int32 kSound_NewCard = 712;
constexpr int32 kSound_Card = 711;
constexpr int32 kSound_Plain = 288;
constexpr int32 kPalette_Frame = 451;
constexpr int32 kPalette_FrameTexture = 450;
constexpr int32 kPalette_CardBack = 447;
constexpr uint32 kLibraryPromptFlag = 0x20000000u;
constexpr const char* kCardBundle = "cards/carder.anb";
constexpr f32 kItemInfoPromptRevealTime = 0.6f;
constexpr f32 kSkipRevealTime = 1.0f / 15.0f;
constexpr f32 kReclaimTime = 0.8f;

bool ItemInfoPromptInRange(int32 v, int32 lo, int32 hi) { return v >= lo && v <= hi; }
bool IsCard(int32 item) { return ItemInfoPromptInRange(item, 170, 183); }
bool IsMystery(int32 item) { return ItemInfoPromptInRange(item, 171, 178); }
bool IsCheatCard(int32 item) { return ItemInfoPromptInRange(item, 179, 182); }
int32 ItemInfoPromptLanguage() { return tbPlatform::GetInstance().GetLanguage(); }
bool IsTextDisplay() { return tbGameFlow::GetState() == ItemInfoPrompt::kTextDisplayState; }

/// An empty key and a key of one blank both mean the item has no such text.
bool HasKey(const char* key) { return key && key[0] && !(key[0] == ' ' && key[1] == '\0'); }

bool ItemInfoPromptIsPressed(const tbController* controller, const char* action) {
    return controller && controller->ActionPressed(action) != 0.0f;
}

/// Card objects come from the card game; a program without it shows a card's texts and back.
bool HasCardObjects() { return CardMenuHooks::Get().createCard != nullptr; }

constexpr int32 kItemInfoPromptFadeOut = kTransition_SidesClose;
constexpr int32 kItemInfoPromptFadeIn = kTransition_SidesOpen;
constexpr f32 kItemInfoPromptFadeTime = 0.5f;
constexpr int32 kItemInfoPromptDeckPause = 9;
constexpr int32 kSound_IntoDeck = 78;

}  // namespace

ItemInfoPrompt::ItemInfoPrompt(const tbVector3& position, int32 itemType, int32 kind, f32 delay, bool decreeFull,
                               int32 cardId)
    : m_itemType(itemType), m_cardId(cardId), m_position(position), m_timer(delay), m_kind(kind),
      m_decreeFull(decreeFull) {
    AddComponent(&m_sound, false);
    if (!IsTextDisplay() && gkWorld::Exists()) m_pWorld = gkWorld::GetInstance();
}

ItemInfoPrompt::~ItemInfoPrompt() {
    for (tbGameFlowTransitionFade*& fade : m_fades) delete fade;
    if (m_pWorld && gkWorld::Exists()) m_pWorld->ReleasePause(this);
    m_strings.Release();
    RemoveComponent(&m_sound);
}

bool ItemInfoPrompt::IsReaperContext() { return IsTextDisplay() || g_saveSlot.uPlayerType == kPlayerType_Devedid; }

uint32 ItemInfoPrompt::GetRelicUpgradeLevel(int32 itemType) {
    const int32 slot = SubWeaponUtil::GetSubWeaponIndex(itemType);
    return slot == 0 ? 0u : GetSaveCounter(g_saveSlot, slot);
}

const char* ItemInfoPrompt::String(const char* key) const {
    const char* text = m_strings.IsLoaded() && key ? m_strings.GetString(key) : nullptr;
    return text ? text : (key ? key : " ");
}

tbTextComponent* ItemInfoPrompt::MakeText(const char* text, uint32 colour, const TextBox& box, const tbVector3& at,
                                          bool mapped) {
    if (mapped && PaletteManager::Exists() && PaletteManager::GetInstance()->IsOverrideActive()) {
        colour = PaletteManager::GetInstance()->MapColor(colour);
    }
    tbTextComponent* component = new tbTextComponent();
    component->Init(tbTextDef(&passMenu, kFont)
                        .Content(text ? text : " ")
                        .Colour(colour)
                        .Box(true, box.width, 0.0f)
                        .Align(box.align)
                        .VisibleLines(box.lines));
    component->SetSpacing(0.2f);
    component->SetPosition(at);
    component->SetVisible(true);
    AddComponent(component, true);
    return component;
}

void ItemInfoPrompt::Open() {
    if (m_opened) return;
    m_opened = true;
    if (m_kind != kKind_Bare) {
        const int32 language = ItemInfoPromptLanguage();
        const int32 item = m_itemType;
        const bool cjk = language >= 9 && language <= 11;
        int32 w = cjk ? 13 : 11;
        int32 h = cjk ? 7 : 6;
        f32 a = 0.0f;
        const uint32 level = GetRelicUpgradeLevel(item);
        if (item == 104 || item == 187) {
            w = 15, h = 7;
            if (ItemInfoPromptInRange(language, 2, 9)) m_textWidth = 19;
            if (language == 9) a = -0.4f;
            if (language == 10 || language == 11) m_textWidth = 19, h = 8, a = -2.0f;
        } else if (item == 228) {
            if (language == 1 || language == 3) w = 15;
            if (language == 1) h = 7, m_textWidth = 19;
        } else if (item == 189) {
            w = 15, h = 7, m_textWidth = 20;
        } else if (item == 69 || item == 192 || item == 194 || item == 196 || item == 197) {
            w = 13, h = 6;
        } else if (item == 30) {
            w = 13, h = 6, m_textWidth = 19;
        } else if (item == 64 || item == 147 || item == 191 || item == 195 || item == 198 ||
                   ItemInfoPromptInRange(item, 203, 205) || item == 217 || item == 222) {
            w = 13, h = 7, m_textWidth = 19;
            if (item == 222 && language == 1) w = 15, m_textWidth = 21;
            if (ItemInfoPromptInRange(item, 203, 205) && language != 0 && language != 6) {
                h = 8;
                a = (language == 2 || language == 3) ? -1.8f : -1.4f;
            }
        } else if (item == 141 || item == 142) {
            w = 11, h = 5;
            if (language == 1 || language == 2 || language == 3 || language == 4 || language >= 8) w = 13;
        } else if (IsCard(item)) {
            w = 17, h = 9, a = -1.6f;
        } else if (language == 0) {
            if (IsReaperContext() && (item == 157 || item == 159) && level != 0) w = 13, h = 7;
        } else {
            if (language == 4 || language == 7) w = 15;
            if (language == 1 || language == 2 || language == 3 || language == 8) w = 13;
            if (IsReaperContext() && level != 0) {
                h = 7, m_textWidth = 19;
                if (language == 9) w = 15, m_textWidth = 20;
                if (language == 11) {
                    w = 15, m_textWidth = 20;
                    if (item == 154 || item == 159) h = 8, a = -1.6f;
                }
                if (language == 10) {
                    w = 15, m_textWidth = 20;
                    if (item == 154 || item == 157 || item == 159) m_textWidth = 24;
                    if (item == 159 && !SaveData::UsesRelicInputForCampaign()) h = 8, a = -1.6f;
                }
            }
        }
        m_frameWidth = w;
        m_frameHeight = h;
        m_adjustY = a;
        m_pFrame = new TiledRectAnim(kItemInfoPromptFrameStyle);
        m_pFrame->m_useTileOffsets = true;
        m_pFrame->SetRenderList(&passMenu);
        m_pFrame->SetSize(w, h, true);
        const tbVector3 centre = m_pFrame->GetCenterOffset();
        m_pFrame->SetPosition(-f32(w / 2) * TiledRectAnim::kTileSize - 0.8f, centre.y + 0.8f + a, 0.9f);
        m_pFrame->SetVisible(true);
        if (IsTextDisplay()) {
            m_pFrame->m_rowsShown = h;
        } else {
            m_pFrame->StartGrowRows();
        }
        if (PaletteManager::Exists() && PaletteManager::GetInstance()->IsOverrideActive()) {
            m_pFrame->SetPalette(PaletteManager::GetInstance()->GetPalette(kPalette_Frame, false));
            (void)kPalette_FrameTexture;
        }
        AddComponent(m_pFrame, true);
    }
    MenuSound::Play(m_sound, kItemInfoPromptSound_Open, MenuSound::kScene_Game);
    if (m_pWorld) {
        m_pWorld->SetPauseState(kPauseState, this);
        // As the pause menu does: the hold is what keeps play still.
        m_pWorld->SetPauseHold(true);
    }
}

void ItemInfoPrompt::BuildTexts() {
    if (m_built) return;
    m_built = true;
    LoadStrings();
    if (m_kind == kKind_Bare) return;
    if (IsCard(m_itemType)) {
        BuildCardContents();
        return;
    }
    tbVector3 icon;
    f32 d = BuildTitle(&icon);
    const int32 item = m_itemType;
    const bool alchemist = g_saveSlot.uPlayerType == kPlayerType_Devove;
    const bool hinted = ItemInfoPromptInRange(item, 35, 47) || ItemInfoPromptInRange(item, 93, 101) ||
                        ItemInfoPromptInRange(item, 149, 160) || ItemInfoPromptInRange(item, 190, 199);
    if (hinted) {
        if (alchemist && ItemInfoPromptInRange(item, 35, 47)) {
            d += 0.8f;
        } else {
            const char* key = SaveData::UsesRelicInputForCampaign() ? "iteminfo_use_alt" : "iteminfo_use";
            const tbVector3& p = m_position;
            m_pHint = MakeText(String(key), kWhite, {30.0f, kItemInfoPromptAlignCentre, 0},
                               tbVector3(p.x - 0.01f, p.y + d + 3.0f, p.z), true);
            m_pHint->Update(0.0f);
        }
    }
    const bool curioLevel2 = BuildDescription(d);
    m_pIcon = new ItemIcon(&passMenu, icon, false, item);
    AddComponent(m_pIcon, true);
    if (curioLevel2) m_pIcon->ShowUpgradeLevel();
}

void ItemInfoPrompt::LoadStrings() {
    if (tbStringTableFormat::GetCache().Find(kStrings) || tbFileReader::IsAvailable(kStrings)) {
        m_strings.Load(kStrings, ItemInfoPromptLanguage());
    } else {
        static bool s_told = false;
        tbLogOnce(s_told, "ItemInfoPrompt: no \"loctext/menus.stb\" in the data; the prompt shows its keys\n");
    }
}

f32 ItemInfoPrompt::BuildTitle(tbVector3* iconAt) {
    const int32 language = ItemInfoPromptLanguage();
    const int32 item = m_itemType;
    const ItemDefinition& row = ItemDefines::Get(item);
    const tbVector3& p = m_position;
    f32 tx = 0.0f;
    f32 ty = 4.5f;
    if (language == 5) ty = 4.7f;
    if (language >= 9 && language <= 11) ty = 4.9f;
    if (item == 69) tx = 1.2f;
    tbVector3 icon(0.0f, p.y + 4.1f, p.z - 1.0f);
    if ((m_decreeFull && language == 0) || language == 1) {
        ty += 0.4f;
        icon.y += 0.2f;
    }
    m_pTitle = MakeText(String(row.nameKey), kTitleColor, {17.0f, kItemInfoPromptAlignCentre, 2},
                        p + tbVector3(tx, ty, 0.0f), true);
    m_pTitle->Update(kItemInfoPromptStep);
    icon.x = -0.5f * m_pTitle->GetTextWidth() - 1.0f;
    f32 d = m_pTitle->GetLineCount() > 1 ? -0.8f : 0.0f;
    f32 titleDrop = 0.0f;
    if (item == 18 || item == 19) {
        icon.x -= 0.2f;
    } else if (item == 30 || item == 32 || item == 102 || item == 103 || item == 104 || item == 147 || item == 167 ||
               item == 168 || item == 187 || item == 189 || item == 217) {
        icon.x -= 0.4f;
    } else if (item == 69) {
        icon.x += 0.8f;
    } else if (item == 141 || item == 142) {
        titleDrop += 2.0f;
        d -= 1.2f;
        icon.x -= 0.8f;
        icon.y -= 1.2f;
        if (ItemInfoPromptInRange(language, 1, 4) || language == 7 || language == 8) d += 0.4f;
    } else if (item == 228) {
        icon.x -= 0.2f;
        d += 1.0f;
    }
    if (item == 104) {
        icon.y -= 0.4f, titleDrop += 0.4f, d += 0.8f;
    } else if (item == 187 || item == 189) {
        icon.y -= 0.8f, titleDrop += 0.4f, d += 0.8f;
    } else if (item == 64 || item == 147 || item == 217 || item == 222) {
        titleDrop += 0.4f, d += 0.8f;
    } else if (item == 96) {
        icon.y += 0.2f;
    }
    if (titleDrop != 0.0f) m_pTitle->SetPosition(m_pTitle->GetPosition() - tbVector3(0.0f, titleDrop, 0.0f));
    *iconAt = icon;
    return d;
}

bool ItemInfoPrompt::BuildDescription(f32 d) {
    const int32 language = ItemInfoPromptLanguage();
    const int32 item = m_itemType;
    const ItemDefinition& row = ItemDefines::Get(item);
    const tbVector3& p = m_position;
    const bool alchemist = g_saveSlot.uPlayerType == kPlayerType_Devove;
    const char* key = HasKey(row.promptKey) ? row.promptKey : row.descriptionKey;
    const char* levelKey = key;
    if (item == 159 && !SaveData::UsesRelicInputForCampaign()) key = "relic_ddvk_skeleton_desc_lvl1_alt";
    std::string text = String(key);
    if (m_decreeFull) {
        text = text + "\n\n" + String("decree_out_of_room");
        d += (language == 0 || language == 1) ? 2.3f : 2.0f;
    }
    if (alchemist && (ItemInfoPromptInRange(item, 35, 44) || item == 47)) text = String("relic_dvk_trash_desc");
    f32 descriptionWidth = f32(m_textWidth);
    const bool curioLevel2 =
        IsReaperContext() && ItemInfoPromptInRange(item, 149, 159) && GetRelicUpgradeLevel(item) != 0;
    if (curioLevel2 && HasKey(levelKey)) {
        char key2[128];
        std::snprintf(key2, sizeof(key2), "%s", levelKey);
        const size_t length = std::strlen(key2);
        key2[length - 1] = '2';
        const bool asian = language == 5 || language == 6 || language >= 9;
        text = text + (asian ? "\n<f cn=en>" : " <f cn=en>") + String(key2) + "</f>";
        if (asian) descriptionWidth -= 1.0f;
    }
    m_pDescription = MakeText(text.c_str(), kWhite, {descriptionWidth, kAlignDescription, 0},
                              tbVector3(p.x, p.y + d + 1.0f, p.z), true);
    if (item == 64) m_pDescription->SetSpacing(0.3f);
    return curioLevel2;
}

void ItemInfoPrompt::BuildCardContents() {
    const int32 language = ItemInfoPromptLanguage();
    const int32 item = m_itemType;
    const tbVector3& p = m_position;
    int32 palette = kPalette_CardBack;
    if (IsMystery(item)) palette = 650 + (item - 171) % 4;
    m_hasReveal = !(item == 183 || IsCheatCard(item));
    if (HasCardObjects() && item != 183 && !IsCheatCard(item)) {
        m_pCard = CardMenuHooks::Get().createCard(m_cardId, &passMenu, tbVector3(0.0f, 0.8f, -10.0f), !m_hasReveal);
        if (m_pCard) AddComponent(m_pCard, true);
    }
    if (m_hasReveal) {
        m_pCardBack = new tbAnimComponent(&passMenu);
        if (MenuAnim::Load(m_pCardBack, kCardBundle)) m_pCardBack->PlaySequence("cardBack", -1, 1.0f);
        MenuAnim::SetPalette(m_pCardBack, palette);
        m_pCardBack->SetPosition(tbVector3(0.0f, 0.8f, -10.0f));
        m_pCardBack->SetVisible(false);
        AddComponent(m_pCardBack, true);
    }
    const char* title = " ";
    f32 titleWidth = 17.0f;
    f32 ty = 0.0f;
    if (item == 183) {
        title = String("deck_cardsReclaimedTitle");
        if (language == 5 || language >= 9) titleWidth = 24.0f, ty = 0.3f;
    } else if (IsCheatCard(item)) {
        title = String(ItemDefines::Get(item).nameKey);
    }
    m_pTitle = MakeText(title, kTitleColor, {titleWidth, kItemInfoPromptAlignCentre, 2},
                        tbVector3(p.x, p.y + ty + 5.0f, p.z), true);
    m_pTitle->SetVisible(!m_hasReveal);
    m_pTitle->Update(kItemInfoPromptStep);
    if (!IsCheatCard(item)) {
        tbTextComponent* reminder = MakeText(String(item == 183 ? "deck_addMultiReminder" : "deck_addToReminder"),
                                             kWhite, {language == 0 ? 17.0f : 20.0f, kItemInfoPromptAlignCentre, 2},
                                             tbVector3(p.x, p.y - 4.0f, p.z), true);
        reminder->SetVisible(!m_hasReveal);
        reminder->Update(kItemInfoPromptStep);
        const bool wide = ItemInfoPromptInRange(language, 1, 4) || language == 7 || language == 8;
        const f32 dx = wide ? 4.2f : 2.0f;
        const f32 dy = (language == 10 || language == 11) ? 0.4f : 0.0f;
        tbTextComponent* edit =
            MakeText(String("card_menu_edit"), kWhite, {f32(m_textWidth), kItemInfoPromptAlignLeft, 0},
                     tbVector3(p.x - dx, p.y + dy - 7.2f, p.z), false);
        tbTextComponent* confirm =
            MakeText(String("card_menu_confirm"), kWhite, {f32(m_textWidth), kItemInfoPromptAlignRight, 0},
                     tbVector3(p.x + dx, p.y + dy - 7.2f, p.z), false);
        edit->SetVisible(!m_hasReveal);
        confirm->SetVisible(!m_hasReveal);
        if (IsMystery(item)) {
            m_pRibbon = new TextRibbon(&passMenu, tbVector3(0.0f, -2.8f, 0.0f), String(ItemDefines::Get(item).nameKey),
                                       0, palette);
            AddComponent(m_pRibbon, true);
        }
    }
    if (ItemInfoPromptInRange(item, 180, 182)) {
        tbTextComponent* description =
            MakeText(String(ItemDefines::Get(item).descriptionKey), kWhite, {20.0f, kItemInfoPromptAlignCentre, 3},
                     tbVector3(p.x, p.y - 2.6f, p.z), true);
        description->Update(kItemInfoPromptStep);
    }
}

void ItemInfoPrompt::SpawnSparkles(int32 count) {
    // The text display screen has no world and so no effects to draw them in.
    if (!m_pWorld || !m_pCardBack || count <= 0) return;
    const tbVector3 at = m_pCardBack->GetPosition();
    SparkleEffect* sparkles =
        new SparkleEffect(m_pWorld->GetEnv(), at, uint8(count > 255 ? 255 : count), tbVector3(2.2f, 2.2f, 0.0f), -4.0f);
    sparkles->m_renderPass = &passMenu;
    AddComponent(sparkles, true);
}

void ItemInfoPrompt::SetTextsVisible(bool visible) {
    tbComponent* found[5];
    const uint32 n = FindComponents(5, found, tbTextComponent::GetStaticTypeId());
    for (uint32 i = 0; i < n; ++i) static_cast<tbTextComponent*>(found[i])->SetVisible(visible);
}

void ItemInfoPrompt::SetContentsVisible(bool visible) {
    SetTextsVisible(visible);
    tbComponent* found[5];
    const uint32 n = FindComponents(5, found, ItemIcon::GetStaticTypeId());
    for (uint32 i = 0; i < n; ++i) static_cast<ItemIcon*>(found[i])->SetVisible(visible);
    if (m_pRibbon) m_pRibbon->SetVisible(visible);
}

void ItemInfoPrompt::UpdateWaiting(f32 dt) {
    // A delay of 0 or less opens at once instead of never.
    if (!m_opened && (!m_pWorld || !m_pWorld->IsPaused())) {
        if (m_timer > 0.0f) m_timer -= dt;
        if (m_timer <= 0.0f) Open();
    }
    const tbController* controller = tbInput::Exists() ? tbInput::GetControllerForPlayer(0) : nullptr;
    if (ItemInfoPromptIsPressed(controller, "start")) m_skip = true;
    if (m_kind == kKind_Bare) {
        if (m_ready) m_state = kState_Shown;
        return;
    }
    if (!m_pFrame || m_pFrame->IsAnimating()) return;
    BuildTexts();
    if (m_hasReveal) {
        if (m_pCardBack) m_pCardBack->SetVisible(true);
        if (m_pRibbon) {
            if (m_pCardBack) m_pCardBack->PlaySequence("cardTurn", 1, 1.0f);
            MenuSound::Play(m_sound, kSound_CardTurn, MenuSound::kScene_Interface);
            MenuSound::Play(m_sound, kItemInfoPromptSound_Open, MenuSound::kScene_Game);
            SpawnSparkles(4);
        } else {
            if (m_pCardBack) m_pCardBack->PlaySequence("cardFlip", 1, 1.0f);
            MenuSound::Play(m_sound, kItemInfoPromptSound_Flip, MenuSound::kScene_Game);
        }
        m_timer = 0.0f;
        m_state = kState_Reveal;
    } else if (m_itemType == 183) {
        m_timer = kReclaimTime;
        m_state = kState_Reclaimed;
    } else {
        if (m_itemType == 189) MenuSound::Play(m_sound, kSound_LibraryDone, MenuSound::kScene_Game);
        m_state = kState_Shown;
    }
}

void ItemInfoPrompt::Reveal() {
    m_revealed = true;
    if (m_pCardBack) m_pCardBack->SetVisible(false);
    if (m_pCard && CardMenuHooks::Get().showCard) CardMenuHooks::Get().showCard(m_pCard, true);
    if (m_pTitle) m_pTitle->SetVisible(true);
    if (tbSoundManager::GetInstance().IsInitialised()) m_sound.Stop(kSound_CardTurn, false);
    m_timer = m_skip ? kSkipRevealTime : kItemInfoPromptRevealTime;
    const bool first = m_cardId >= 0 && m_cardId < SaveData::kCardCount && g_saveSlot.rCardsCollected[m_cardId] == 1;
    MenuSound::Play(m_sound, first ? kSound_NewCard : kSound_Card, MenuSound::kScene_Game);
    MenuSound::Play(m_sound, first ? kSound_NewCard : kSound_Card, MenuSound::kScene_Game);
    MenuSound::Play(m_sound, kSound_Plain, MenuSound::kScene_Game);
}

void ItemInfoPrompt::UpdateReveal(f32 dt) {
    const tbController* controller = tbInput::Exists() ? tbInput::GetControllerForPlayer(0) : nullptr;
    if (ItemInfoPromptIsPressed(controller, "start")) m_skip = true;
    if (m_pRibbon && m_skip) m_pRibbon->m_timeScale = 2.5f;
    if (!m_revealed) {
        tbAnimComponent* back = m_pCardBack;
        const bool flipping = back && back->IsPlaying("cardFlip");
        if (flipping && back->GetLoopsRemaining() > 0) return;
        if (back && !flipping && back->GetLoopsRemaining() > 0 && !m_skip) return;
        if (m_skip && back && (back->IsPlaying("cardTurn") || back->IsPlaying("cardBack"))) {
            back->PlaySequence("cardFlip", 1, 2.5f);
            MenuSound::Play(m_sound, kItemInfoPromptSound_Flip, MenuSound::kScene_Game);
            return;
        }
        if (back && back->IsPlaying("cardTurn") && back->HasFinished("cardTurn")) {
            back->PlaySequence("cardBack", 6, 1.0f);
            return;
        }
        if (back && back->IsPlaying("cardBack") && back->HasFinished("cardBack")) {
            back->PlaySequence("cardFlip", 1, 1.0f);
            MenuSound::Play(m_sound, kItemInfoPromptSound_Flip, MenuSound::kScene_Game);
            return;
        }
        // Without the bundle the back plays nothing: the reveal goes on at once.
        if ((!back || !back->GetBundle() || back->HasFinished("cardFlip")) && m_timer == 0.0f) Reveal();
        return;
    }
    if (m_timer > 0.0f) {
        if (m_pTitle) {
            const bool first =
                m_cardId >= 0 && m_cardId < SaveData::kCardCount && g_saveSlot.rCardsCollected[m_cardId] == 1;
            if (first) m_blinkTime += dt;
            m_pTitle->SetColor(first && int32(m_blinkTime * 60.0f) % 12 >= 6 ? kWhite : kTitleColor);
        }
        m_timer -= dt;
        if (m_timer <= 0.0f) {
            SetTextsVisible(true);
            m_state = kState_Shown;
        }
    }
}

void ItemInfoPrompt::StartFades() {
    for (tbGameFlowTransitionFade*& fade : m_fades) delete fade;
    m_fades[0] = new (std::nothrow) tbGameFlowTransitionFade(kItemInfoPromptFadeOut, kItemInfoPromptFadeTime, 0.0f);
    m_fades[1] = new (std::nothrow) tbGameFlowTransitionFade(kItemInfoPromptFadeIn, kItemInfoPromptFadeTime, 0.0f);
    m_fadeIndex = 0;
}

void ItemInfoPrompt::UpdateDeckEditor(f32 dt, bool into) {
    const CardMenuHooks& cards = CardMenuHooks::Get();
    tbGameFlowTransitionFade* fade = m_fades[m_fadeIndex];
    if (fade) fade->Update(dt);
    if (!fade || fade->IsDone()) {
        delete fade;
        m_fades[m_fadeIndex] = nullptr;
        SetContentsVisible(!into);
        if (m_pFrame) m_pFrame->SetVisible(!into);
        if (!into && m_pRibbon) m_pRibbon->SetVisible(false);
        if (m_fadeIndex == 0) {
            m_fadeIndex = 1;
            if (m_fades[1]) m_fades[1]->Update(dt);
            if (into && !m_pDeckEditor) {
                m_pDeckEditor = cards.createDeckEditor ? cards.createDeckEditor(m_cardId) : nullptr;
                if (m_pDeckEditor) AddComponent(m_pDeckEditor, true);
            } else if (!into && m_pDeckEditor) {
                RemoveComponent(m_pDeckEditor);
                delete m_pDeckEditor;
                m_pDeckEditor = nullptr;
            }
        } else if (into) {
            if (m_pDeckEditor && cards.setDeckEditorCancel) cards.setDeckEditorCancel(m_pDeckEditor, true);
        } else {
            if (m_pWorld && gkWorld::Exists()) {
                m_pWorld->ResumeMusic();
                m_pWorld->ResumeGameSounds();
                m_pWorld->SetPauseState(kPauseState, this);
            }
            m_state = kState_Shown;
            return;
        }
    }
    if (into && m_fadeIndex == 1 &&
        (!m_pDeckEditor || !cards.isDeckEditorDone || cards.isDeckEditorDone(m_pDeckEditor))) {
        if (m_pDeckEditor && cards.setDeckEditorCancel) cards.setDeckEditorCancel(m_pDeckEditor, false);
        StartFades();
        m_state = kState_BackFromDeck;
    }
}

void ItemInfoPrompt::Close() {
    if (m_pFrame) m_pFrame->StartShrinkRows();
    MenuSound::Play(m_sound, kItemInfoPromptSound_Close, MenuSound::kScene_Game);
    SetContentsVisible(false);
    m_state = kState_Closing;
    if (m_itemType == 189) {
        g_saveSlot.uDialogueFlags |= kLibraryPromptFlag;
        if (SaveManager::Exists()) SaveManager::GetInstance()->Save(true);
    }
}

void ItemInfoPrompt::Update(float dt) {
    m_sound.Update(dt);
    const tbController* controller = tbInput::Exists() ? tbInput::GetControllerForPlayer(0) : nullptr;
    switch (m_state) {
        case kState_Waiting: UpdateWaiting(dt); break;
        case kState_Reveal: UpdateReveal(dt); break;
        case kState_Reclaimed: {
            const f32 before = m_timer;
            m_timer = before - dt;
            if (before > 0.1f && m_timer < 0.1f)
                MenuSound::Play(m_sound, kItemInfoPromptSound_Flip, MenuSound::kScene_Game);
            if (m_timer <= 0.0f) {
                SetTextsVisible(true);
                m_state = kState_Shown;
            }
            break;
        }
        case kState_Shown:
            if (!controller) break;
            if (ItemInfoPromptIsPressed(controller, "start") || ItemInfoPromptIsPressed(controller, "buttonA") ||
                ItemInfoPromptIsPressed(controller, "buttonB") || ItemInfoPromptIsPressed(controller, "buttonC")) {
                Close();
            } else if (m_pCard && CardMenuHooks::Get().createDeckEditor &&
                       ItemInfoPromptIsPressed(controller, "select") &&
                       g_saveSlot.uPlayerType == uint32(kPlayerType_Zova)) {
                if (m_pWorld && gkWorld::Exists()) {
                    m_pWorld->SetPauseState(kItemInfoPromptDeckPause, this);
                    m_pWorld->PauseMusic();
                    m_pWorld->PauseGameSounds();
                }
                MenuSound::Play(m_sound, kSound_IntoDeck, MenuSound::kScene_Interface);
                StartFades();
                m_state = kState_IntoDeck;
            }
            break;
        case kState_IntoDeck: UpdateDeckEditor(dt, true); break;
        case kState_BackFromDeck: UpdateDeckEditor(dt, false); break;
        case kState_Closing:
            if (m_pFrame && m_pFrame->IsAnimating()) break;
            if (m_pWorld && gkWorld::Exists()) {
                if (m_pWorld->GetPauseState() == kPauseState) {
                    m_pWorld->ClosePause();
                    m_pWorld->SetPauseHold(false);
                }
                m_pWorld->ReleasePause(this);
                gkEnv* env = m_pWorld->GetEnv();
                if (ItemInfoPromptInRange(m_itemType, 170, 178) && env && !env->IsCardPromptSuppressed())
                    env->UpdateCardCountPrompt();
            }
            m_state = kState_Finished;
            break;
        default: break;
    }
    UpdateComponents(dt);
}
