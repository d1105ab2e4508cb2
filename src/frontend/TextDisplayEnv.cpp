#include "frontend/TextDisplayEnv.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "core/tbReferenceHash.h"
#include "data/tbFileReader.h"
#include "data/tbStringTableFormat.h"
#include "framework/BodySwap.h"
#include "framework/DialogueManager.h"
#include "framework/ItemDefines.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SubWeaponUtil.h"
#include "frontend/BodySwapEnv.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "input/tbKeyboard.h"
#include "math/tbMathUtil.h"
#include "menus/CardMenuHooks.h"
#include "menus/ItemInfoPrompt.h"
#include "menus/RecipeMenu.h"
#include "menus/RelicUpgradeMenu.h"
#include "menus/ShopMenu.h"
#include "pickups/ItemPickup.h"
#include "render/tbRenderPass.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"

namespace {

constexpr const char* kTextDisplayEnvFont = "fonts/pressStart_8.fnt";
constexpr const char* kTextDisplayEnvSmallFont = "fonts/04b_03_10.fnt";
constexpr int32 kTextDisplayEnvReloadFade = kTransition_Cut;
constexpr const char* kOfferShop = "relicChest";

constexpr int32 kKey_Equals = 34;
constexpr int32 kKey_F = 49;
constexpr int32 kKey_M = 56;
constexpr int32 kKey_N = 57;
constexpr int32 kKey_T = 63;
constexpr int32 kKey_F4 = 100;
constexpr int32 kKey_F8 = 104;
constexpr int32 kKey_F10 = 106;

constexpr const char* kTablePaths[TextDisplayEnv::kSourceCount] = {
    "loctext/dialogue.stb", "dialogue/speakers.stb", "loctext/menus.stb", "loctext/menus.stb", "loctext/menus.stb"};
// String tables find rows by their keys' hashes alone; the name of each row's key is kept in a
// column of its own: the dialogue and menu tables' "ID", the speaker table's "Speaker".
constexpr const char* kKeyColumns[TextDisplayEnv::kSourceCount] = {"ID", "Speaker", "ID", "ID", "ID"};
constexpr int32 kFirstRows[TextDisplayEnv::kSourceCount] = {0, 0, 0, TextDisplayEnv::kFirstItemInfo,
                                                            TextDisplayEnv::kFirstShopOffer};
constexpr const char* kTextDisplayEnvLanguageNames[TextDisplayEnv::kLanguageCount] = {"English",
                                                                                      "French",
                                                                                      "Italian",
                                                                                      "German",
                                                                                      "Spanish",
                                                                                      "Japanese - Kanji",
                                                                                      "Japanese - Kana",
                                                                                      "Russian",
                                                                                      "Brazilian Portuguese",
                                                                                      "Korean",
                                                                                      "Chinese - Simplified",
                                                                                      "Chinese - Traditional"};
// Each {action} names the key the player's controller binds to that action; the letters and
// function keys the screen reads by themselves stand as they are.
constexpr const char* kTextDisplayEnvHelpTexts[TextDisplayEnv::kSourceCount] = {
    "{up}/{down}: line  {buttonL}/{buttonR}, {select}: language\n{buttonC}: next question  N: next line break\nT: next tag  {fly}: next file\nF4: reload  F8: body swap  F10: guess names",
    "{up}/{down}: line  {buttonL}/{buttonR}, {select}: language\nT: next tag  {fly}: next file\nF4: reload  F8: body swap  F10: guess names",
    "{up}/{down}: line  {buttonL}/{buttonR}, {select}: language\nT: next tag  {fly}: next file\nF4: reload  F8: body swap  F10: guess names",
    "{up}/{down}: item  {buttonL}/{buttonR}, {select}: language\nF: decrees  =: curio upgrade  T: next tag\n{fly}: next file  F4: reload  F8: body swap",
    "{up}/{down}: item  {buttonL}/{buttonR}: language\nM: mystery packs  =: curio upgrade\n{fly}: next file  F4: reload  F8: body swap",
};

/// Inclusive ranges of the item ids each item source stops at.
struct ItemRange {
    int16 first;
    int16 last;
};
constexpr ItemRange kInfoItems[] = {{30, 30},   {32, 32},   {35, 45},   {49, 51},   {64, 64},   {68, 69},
                                    {71, 75},   {77, 81},   {83, 87},   {89, 104},  {141, 142}, {147, 147},
                                    {149, 160}, {168, 168}, {171, 174}, {180, 183}, {187, 187}, {222, 222},
                                    {189, 199}, {203, 205}, {217, 217}, {228, 228}};
constexpr ItemRange kOfferItems[] = {{12, 19},   {21, 23},   {25, 30},   {32, 32},   {35, 45},   {49, 59},   {63, 63},
                                     {66, 66},   {68, 68},   {71, 75},   {77, 81},   {83, 87},   {89, 101},  {143, 143},
                                     {149, 159}, {161, 167}, {170, 174}, {180, 183}, {185, 186}, {190, 199}, {203, 205},
                                     {207, 216}, {218, 221}, {223, 226}, {230, 233}};

template <size_t N>
bool InRanges(const ItemRange (&ranges)[N], int32 item) {
    for (const ItemRange& r : ranges) {
        if (item >= r.first && item <= r.last) return true;
    }
    return false;
}

bool IsItemSource(int32 source) {
    return source == TextDisplayEnv::kSource_ItemInfo || source == TextDisplayEnv::kSource_ShopOffer;
}

int32 TextDisplayEnvWrap(int32 value, int32 count) { return count > 0 ? ((value % count) + count) % count : 0; }

bool TextDisplayEnvPressed(const tbController* pad, const char* action) {
    return pad && pad->ActionPressed(action) != 0.0f;
}
bool TextDisplayEnvHeld(const tbController* pad, const char* action) {
    return pad && pad->ActionHeldTime(action) != 0.0f;
}
bool KeyDown(const tbController* pad, int32 key) { return pad && pad->GetKeyDown(key) != 0.0f; }

/// The help text with each {action} replaced by the name of its first bound key (the action's
/// own name when the controller binds no key to it).
std::string TextDisplayEnvHelp(const char* pattern, const tbController* pad) {
    std::string out;
    for (const char* c = pattern; *c; ++c) {
        const char* close = *c == '{' ? std::strchr(c, '}') : nullptr;
        if (!close) {
            out += *c;
            continue;
        }
        const std::string action(c + 1, close);
        const int32 key = pad ? pad->GetBindingCode(action.c_str(), true, 0) : -1;
        char name[32] = "";
        if (key >= 0) tbKeyboard::GetKeyName(name, sizeof(name), key);
        out += name[0] ? name : action.c_str();
        c = close;
    }
    return out;
}

tbTextComponent* MakeText(const char* font, const char* text, f32 box, uint32 align, const tbVector3& at) {
    tbTextComponent* t = new tbTextComponent();
    t->Init(tbTextDef(&passMenu, font).Content(text).Colour(kWhite).Box(true, box, 0.0f).Align(align));
    t->SetPosition(at);
    return t;
}

}  // namespace

int32 TextDisplayEnv::s_source = kSource_Dialogue;
int32 TextDisplayEnv::s_rows[kSourceCount] = {};
int32 TextDisplayEnv::s_nameGuess = 1;
bool TextDisplayEnv::s_set = false;

void TextDisplayEnv::ResetKept() {
    s_set = false;
    s_source = kSource_Dialogue;
    for (int32& row : s_rows) row = 0;
    s_nameGuess = 1;
}

bool TextDisplayEnv::IsListedItem(int32 source, int32 item) {
    if (source == kSource_ItemInfo) return InRanges(kInfoItems, item);
    if (source == kSource_ShopOffer) return InRanges(kOfferItems, item);
    return false;
}

TextDisplayEnv::TextDisplayEnv() {
    tbRenderPass::SetScreenClearColor(kBlack);
    AddComponent(MakeText(kTextDisplayEnvFont, "-", 32.0f, 12, tbVector3(0.0f, 0.0f, 0.0f)), true);
    m_pInfo = MakeText(kTextDisplayEnvSmallFont, "", 18.0f, 81, tbVector3(-19.0f, 4.0f, -6.0f));
    AddComponent(m_pInfo, true);
    m_pMain = MakeText(kTextDisplayEnvFont, "", kBoxWidth, 81, tbVector3(1.0f, 4.0f, -2.0f));
    m_pMain->SetSpacing(0.2f);
    AddComponent(m_pMain, true);
    if (!s_set) {
        ResetKept();
        for (int32 i = 0; i < kSourceCount; ++i) s_rows[i] = kFirstRows[i];
        s_set = true;
    }
    const int32 language = tbPlatform::GetInstance().GetLanguage();
    for (int32 i = 0; i < kSourceCount; ++i) {
        // A table the data lacks stays unloaded: its rows show "-empty-" and step nothing.
        if (!tbStringTableFormat::GetCache().Find(kTablePaths[i]) && !tbFileReader::IsAvailable(kTablePaths[i])) {
            tbLog("TextDisplayEnv: no table \"%s\"\n", kTablePaths[i]);
            continue;
        }
        m_tables[i].Load(kTablePaths[i], language);
        m_tables[i].SetShowMissing(true);
        if (const tbStringTableFormat* format = m_tables[i].GetFormat()) {
            m_keyColumns[i] = format->FindColumn(kKeyColumns[i]);
            if (m_keyColumns[i] < 0)
                tbLog("TextDisplayEnv: \"%s\" has no \"%s\" column; its rows show no keys\n", kTablePaths[i],
                      kKeyColumns[i]);
        }
    }
    DialogueManager::GetInstance().LoadTables(DialogueManager::kDialogueTablePath, DialogueManager::kSpeakerTablePath);
    Show();
}

TextDisplayEnv::~TextDisplayEnv() {
    DeletePreviews();
    delete m_pBodySwap;
    DialogueManager::GetInstance().Stop();
    tbRenderPass::SetScreenClearColor(kBlack);
    for (tbStringTable& table : m_tables) {
        if (table.IsLoaded()) table.Release();
    }
}

// ---- rows ----------------------------------------------------------------------------------

int32 TextDisplayEnv::GetRowCount(int32 source) const {
    if (IsItemSource(source)) return kItemIdCount;
    if (source < 0 || source >= kSourceCount) return 0;
    return int32(m_tables[source].GetRowCount());
}

const char* TextDisplayEnv::RowText(int32 source, int32 row) const {
    if (row < 0 || row >= GetRowCount(source)) return nullptr;
    return m_tables[source].GetStringByRow(row);
}

const char* TextDisplayEnv::RowName(int32 source, int32 row) const {
    if (row < 0 || row >= GetRowCount(source) || m_keyColumns[source] < 0) return nullptr;
    const char* key = m_tables[source].GetFormat()->GetString(row, m_keyColumns[source]);
    return key && key[0] && !tbStringTableFormat::IsErrorString(key) ? key : nullptr;
}

const char* TextDisplayEnv::MenuText(const char* key) const {
    const char* text = key ? m_tables[kSource_Menus].GetString(key) : nullptr;
    return text ? text : "-";
}

void TextDisplayEnv::Step(int32 delta) {
    const int32 count = GetRowCount(s_source);
    // A missing or empty table has nothing to step to.
    if (count <= 0) return;
    int32 row = TextDisplayEnvWrap(s_rows[s_source] + delta, count);
    if (IsItemSource(s_source)) {
        const int32 step = delta < 0 ? -1 : 1;
        for (int32 tries = 0; tries < count && !IsListedItem(s_source, row); ++tries)
            row = TextDisplayEnvWrap(row + step, count);
    }
    s_rows[s_source] = row;
    Show();
}

void TextDisplayEnv::SwitchSource(int32 delta) {
    s_source = TextDisplayEnvWrap(s_source + delta, kSourceCount);
    Show();
}

void TextDisplayEnv::SearchForward(bool (*test)(const TextDisplayEnv&, int32 row)) {
    const int32 count = GetRowCount(s_source);
    if (count <= 0) return;
    // One full cycle at most: a table without a match stays where it is.
    for (int32 i = 1; i <= count; ++i) {
        const int32 row = TextDisplayEnvWrap(s_rows[s_source] + i, count);
        if (test(*this, row)) {
            s_rows[s_source] = row;
            Show();
            return;
        }
    }
}

bool TextDisplayEnv::RowHasTag(const TextDisplayEnv& env, int32 row) {
    const char* text = env.RowText(s_source, row);
    return text && (std::strchr(text, '<') || std::strchr(text, '>'));
}

bool TextDisplayEnv::LineAsks(const TextDisplayEnv& env, int32 row) {
    const char* name = env.RowName(kSource_Dialogue, row);
    return name && DialogueManager::GetInstance().HasBranch(name);
}

bool TextDisplayEnv::LineBreaks(const TextDisplayEnv& env, int32 row) {
    const char* name = env.RowName(kSource_Dialogue, row);
    return name && DialogueManager::GetInstance().HasLineBreak(name);
}

bool TextDisplayEnv::LineHasTags(const TextDisplayEnv& env, int32 row) {
    const char* name = env.RowName(kSource_Dialogue, row);
    return name && DialogueManager::GetInstance().HasTags(name);
}

// ---- showing -------------------------------------------------------------------------------

void TextDisplayEnv::DeletePreviews() {
    if (m_pPrompt) {
        RemoveComponent(m_pPrompt);
        delete m_pPrompt;
        m_pPrompt = nullptr;
    }
    if (m_pMenu) {
        RemoveComponent(m_pMenu);
        delete m_pMenu;
        m_pMenu = nullptr;
    }
}

void TextDisplayEnv::Show() {
    const int32 source = s_source;
    const int32 row = s_rows[source];
    const int32 language = tbPlatform::GetInstance().GetLanguage();
    const char* languageName =
        language >= 0 && language < kLanguageCount ? kTextDisplayEnvLanguageNames[language] : "-";
    char info[1024];
    const tbController* pad = tbInput::Exists() ? tbInput::GetControllerForPlayer(0) : nullptr;
    const std::string help = TextDisplayEnvHelp(kTextDisplayEnvHelpTexts[source], pad);
    m_boxWidth = kBoxWidth;
    if (!IsItemSource(source)) {
        const char* text = RowText(source, row);
        const char* name = RowName(source, row);
        if (!text || !text[0]) text = kEmpty;
        const bool storybook = source == kSource_Menus && name &&
                               (std::strstr(name, "battle_storybook") || std::strstr(name, "storybook_"));
        if (storybook) {
            m_boxWidth = kStorybookBoxWidth;
            text = BodySwap::ApplyPronouns(text);
        }
        m_pMain->SetBox(true, m_boxWidth, 0.0f, nullptr);
        m_pMain->SetText(text ? text : kEmpty);
        char missing[96] = "-";
        if (m_tables[source].IsLoaded())
            std::snprintf(missing, sizeof(missing), "(no key: the table has no \"%s\" column)", kKeyColumns[source]);
        std::snprintf(info, sizeof(info), "Language: %s\nFile: %s\nLine: %i\n%s\nGuess name: %i\n\n%s", languageName,
                      kTablePaths[source], row, name ? name : missing, s_nameGuess, help.c_str());
    } else {
        const ItemDefinition& item = ItemDefines::Get(row);
        m_pMain->SetBox(true, m_boxWidth, 0.0f, nullptr);
        m_pMain->SetText(source == kSource_ItemInfo ? "---" : "");
        std::snprintf(info, sizeof(info), "Language: %s\nFile: %s\nItem: %i\n%s\n%s\n%s\n\n%s", languageName,
                      kTablePaths[source], row, MenuText(item.nameKey), MenuText(item.descriptionKey),
                      MenuText(item.promptKey), help.c_str());
    }
    m_pInfo->SetText(info);

    DeletePreviews();
    // The line of the dialogue source is a preview as well: it goes with the source.
    if (source != kSource_Dialogue) DialogueManager::GetInstance().Stop();
    if (source == kSource_Dialogue) {
        if (const char* name = RowName(source, row)) PlayLine(name);
    } else if (source == kSource_ItemInfo) {
        ShowItemPreview(row);
    } else if (source == kSource_ShopOffer) {
        ShowOfferPreview(row);
    }
}

void TextDisplayEnv::PlayLine(const char* key) {
    DialogueManager& dialogue = DialogueManager::GetInstance();
    if (s_nameGuess) {
        // Guessing plays the current hero's variant of the line: the manager puts the hero's
        // prefix (or the default one) before the key, so the row's own prefix comes off first.
        for (int32 i = 0; i < DialogueManager::kPrefixCount; ++i) {
            const char* prefix = DialogueManager::GetPrefixText(i);
            const size_t length = std::strlen(prefix);
            if (std::strncmp(key, prefix, length) == 0 && key[length]) {
                if (dialogue.ShowDialogue(key + length, true, false)) return;
                break;
            }
        }
    }
    // A key of no hero's variant, or one the guess finds no row for, plays as it stands.
    dialogue.ShowDialogue(key, false, false);
}

void TextDisplayEnv::ShowItemPreview(int32 item) {
    int32 argument = -1;
    if (item >= 171 && item <= 174) argument = ItemPickup::DrawPackCard(item - 170, true);
    if (item >= 203 && item <= 205) argument = m_curioUpgrade ? 1 : 0;
    m_pPrompt = new ItemInfoPrompt(tbVector3(0.0f, 0.0f, 0.0f), item, 0, 1.0f / 60.0f, m_packs, argument);
    AddComponent(m_pPrompt, true);
}

void TextDisplayEnv::ShowOfferPreview(int32 item) {
    const CardMenuHooks& cards = CardMenuHooks::Get();
    if (item >= 170 && item <= 183 && cards.createCardShop) {
        ShopMenu* shop = cards.createCardShop(true);
        shop->SetOffer(item, kOfferPrice, 0);
        shop->Open();
        m_pMenu = shop;
    } else if (item >= 70 && item <= 92) {
        RecipeMenu* recipe = new RecipeMenu();
        recipe->SetOffer(item, kOfferPrice, 0);
        recipe->Open();
        m_pMenu = recipe;
    } else if (item >= 149 && item <= 160 && m_curioUpgrade) {
        RelicUpgradeMenu* upgrade = new RelicUpgradeMenu();
        upgrade->SetForcedItem(item, kOfferPrice);
        upgrade->Open();
        m_pMenu = upgrade;
    } else {
        ShopMenu* shop = new ShopMenu(kOfferShop);
        shop->SetOffer(item, kOfferPrice, 0);
        shop->Open();
        m_pMenu = shop;
    }
    AddComponent(m_pMenu, true);
}

void TextDisplayEnv::ToggleCurioUpgrade(int32 item) {
    if (item < 149 || item > 159) return;
    const int32 slot = SubWeaponUtil::GetSubWeaponIndex(item);
    if (slot < 0 ||
        slot >= int32(sizeof(g_saveSlot.rSubWeaponUpgradeLevel) / sizeof(g_saveSlot.rSubWeaponUpgradeLevel[0])))
        return;
    uint32& level = g_saveSlot.rSubWeaponUpgradeLevel[slot];
    if (level > 0) {
        --level;
    } else {
        ++level;
    }
    Show();
}

void TextDisplayEnv::SwitchLanguage(int32 delta) {
    tbPlatform& platform = tbPlatform::GetInstance();
    const int32 language = TextDisplayEnvWrap(platform.GetLanguage() + delta, kLanguageCount);
    platform.SetLanguage(language);
    for (tbStringTable& table : m_tables) {
        if (table.IsLoaded()) table.RefreshLanguage(language);
    }
    DialogueManager::GetInstance().ReloadLanguage(true);
    Show();
}

void TextDisplayEnv::Reload() {
    tbGameFlow::ChangeState(tbGameFlow::GetState(), kTextDisplayEnvReloadFade, kTextDisplayEnvReloadFade);
}

// ---- per frame -----------------------------------------------------------------------------

void TextDisplayEnv::Update(float dt) {
    tbController* pad = tbInput::Exists() ? tbInput::GetControllerForPlayer(0) : nullptr;
    if (m_pBodySwap) {
        m_pBodySwap->Update(dt);
        if (m_pBodySwap->IsClosed()) {
            delete m_pBodySwap;
            m_pBodySwap = nullptr;
            BodySwap::LoadFromSave();
            Reload();
        }
        tbEnv::Update(dt);
        return;
    }
    if (KeyDown(pad, kKey_F8)) {
        m_pBodySwap = BodySwapEnv::Create(true, false);
        DeletePreviews();
    }
    if (s_source == kSource_ItemInfo && KeyDown(pad, kKey_F)) {
        m_packs = !m_packs;
        Show();
    }
    if (s_source == kSource_ItemInfo && KeyDown(pad, kKey_Equals)) ToggleCurioUpgrade(s_rows[s_source]);
    if (s_source == kSource_ShopOffer && KeyDown(pad, kKey_M)) {
        m_packs = !m_packs;
        Show();
    }
    if (s_source == kSource_ShopOffer && KeyDown(pad, kKey_Equals)) {
        m_curioUpgrade = !m_curioUpgrade;
        if (s_rows[s_source] >= 149 && s_rows[s_source] <= 159) Show();
    }

    DialogueManager::GetInstance().Update(dt);
    if (m_pPrompt && m_pPrompt->IsFinished()) {
        RemoveComponent(m_pPrompt);
        delete m_pPrompt;
        m_pPrompt = nullptr;
    }

    if (TextDisplayEnvPressed(pad, "reloadEnv") || KeyDown(pad, kKey_F4)) Reload();
    if (KeyDown(pad, kKey_F10)) {
        s_nameGuess = s_nameGuess ? 0 : 1;
        Reload();
    }

    struct Direction {
        const char* action;
        int32 delta;
    };
    constexpr Direction kDirections[] = {{"up", -1}, {"down", 1}};
    for (const Direction& d : kDirections) {
        if (TextDisplayEnvPressed(pad, d.action)) {
            m_repeatTime = kFirstRepeat;
            Step(d.delta);
        } else if (TextDisplayEnvHeld(pad, d.action)) {
            m_repeatTime -= dt;
            if (m_repeatTime <= 0.0f) {
                m_repeatTime = kNextRepeat;
                Step(d.delta);
            }
        }
    }

    if (TextDisplayEnvPressed(pad, "fly")) SwitchSource(1);
    if (s_source == kSource_Dialogue) {
        if (TextDisplayEnvPressed(pad, "buttonC")) SearchForward(&LineAsks);
        if (KeyDown(pad, kKey_N)) SearchForward(&LineBreaks);
        if (KeyDown(pad, kKey_T)) SearchForward(&LineHasTags);
    } else if (KeyDown(pad, kKey_T)) {
        SearchForward(&RowHasTag);
    }
    if ((s_source != kSource_ShopOffer && TextDisplayEnvPressed(pad, "select")) ||
        TextDisplayEnvPressed(pad, "buttonR"))
        SwitchLanguage(1);
    if (TextDisplayEnvPressed(pad, "buttonL")) SwitchLanguage(-1);

    tbEnv::Update(dt);
    m_clock += dt;
}
