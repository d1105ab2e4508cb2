#include "framework/AssetManager.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "anim/tbAnbFormat.h"
#include "anim/tbAnimBundleCache.h"
#include "anim/tbAnimFrameSet.h"
#include "anim/tbAnimFrameSetCache.h"
#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "core/tbHash.h"
#include "core/tbMemory.h"
#include "data/tbAnimList.h"
#include "data/tbFileReader.h"
#include "data/tbPakFile.h"
#include "data/tbStringTable.h"
#include "data/tbStringTableFormat.h"
#include "framework/BodySwap.h"
#include "framework/CardDataHooks.h"
#include "framework/DialogueManager.h"
#include "framework/GameEdition.h"
#include "framework/GameStateTable.h"
#include "framework/PaletteManager.h"
#include "framework/PreloadTables.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "render/tbRenderDevice.h"
#include "scene/tbSpawnPoint.h"
#include "system/tbPlatform.h"
#include "text/tbFont.h"
#include "world/tbSpawnManager.h"

AssetManager* AssetManager::s_singleton = nullptr;

namespace {

AssetManager::PreloadHooks s_preloadHooks;
/// Entity rows name other rows; this deep is far past any chain of the table.
constexpr int32 kMaxEntityRowDepth = 4;
/// The camp fire's dream waves bring these enemies, by dream type (0: no waves).
constexpr int32 kCampFireType = 133;
constexpr int32 kDreamEnemyRowCount = 4;
constexpr int32 kDreamEnemyTypes[kDreamEnemyRowCount][3] = {{0, 0, 0}, {131, 33, 136}, {96, 0, 0}, {145, 45, 142}};
constexpr int32 kAssetManagerKingHeroType = 3;
constexpr int32 kReaperHeroType = 2;
constexpr int32 kAssetManagerAlchemistHeroType = 1;

constexpr const char* kObjectPaks[AssetManager::kObjectPakCount] = {
    "vuvavaruv_objects.pak",           "village_of_death_objects.pak",
    "derelictFrigate_objects.pak",     "tower_objects.pak",
    "alchemy_lab_objects.pak",         "gearwork_spire_objects.pak",
    "sky_galleon_objects.pak",         "brass_narwhal_objects.pak",
    "cinder_citadel_objects.pak",      "valeOfWandering_objects.pak",
    "village_of_death_objects_v2.pak", "sky_galleon_objects_v2.pak",
    "brass_narwhal_objects_v2.pak",
};

struct LanguageFont {
    int32 language;
    const char* alternative;
    const char* base;
};
constexpr LanguageFont kLanguageFonts[] = {
    {5, "fonts/kanji_12_full.fnt", "fonts/pressStart_8.fnt"}, {10, "fonts/chineses.fnt", "fonts/pressStart_8.fnt"},
    {11, "fonts/chineset.fnt", "fonts/pressStart_8.fnt"},     {9, "fonts/korean.fnt", "fonts/pressStart_8.fnt"},
    {7, "fonts/pixelCyr_7.fnt", "fonts/04b_03_10.fnt"},
};

/// The fonts whose glyphs stand in, in this order, for a font of the data that is missing or
/// damaged: the game's two pixel fonts, each the other's.
constexpr const char* kStandInFonts[] = {"fonts/pressStart_8.fnt", "fonts/04b_03_10.fnt"};

constexpr const char* kGlobalFonts[] = {
    "fonts/pressStart_8.fnt", "fonts/04b_03_10.fnt", "fonts/chineses.fnt",
    "fonts/chineset.fnt",     "fonts/korean.fnt",    "fonts/pixelCyr_7.fnt",
};

constexpr int32 kNoSepiaFlag = 235;
constexpr int32 kAssetManagerLanguageCount = 12;

bool HasBattleMode() { return g_gameEdition == kGameEdition_Collection || g_gameEdition == kGameEdition_Battle; }

bool IsBattleCategory(int32 state) {
    return state >= 0 && state < kGameStateCount && strstr(g_gameStates[state].category, "Battle") != nullptr;
}

bool AssetManagerIsSepiaState(int32 state) { return state >= GAMESTATE_SEPIA_INTRO && state <= GAMESTATE_SEPIA_POST; }

int32 ScreenModeOf(int32 state) {
    return (state >= 0 && state < kGameStateCount) ? g_gameStates[state].screenMode : kScreenMode_Stage;
}

bool EditionHas(int32 edition) { return g_gameEdition == kGameEdition_Collection || g_gameEdition == edition; }

bool Holds(PreloadWhen when) {
    const uint32 hero = g_saveSlot.uPlayerType;
    const int32 state = tbGameFlow::GetState();
    switch (when) {
        case kWhen_Always: return true;
        case kWhen_ReaperOrKing: return hero == uint32(kReaperHeroType) || hero == uint32(kAssetManagerKingHeroType);
        case kWhen_NotReaperOrKing: return !Holds(kWhen_ReaperOrKing);
        case kWhen_AlchemistOrArmoryChallenge:
            return hero == uint32(kAssetManagerAlchemistHeroType) || state == GAMESTATE_CHALLENGE_HATDVK;
        case kWhen_GearworkStates:
            return state == GAMESTATE_GEARWORK_SPIRE || state == GAMESTATE_TOWER_OF_END_1 ||
                   state == GAMESTATE_CHALLENGE_05 || state == GAMESTATE_CHALLENGE_28;
        case kWhen_FlyingRatsFree: return g_sessionManager.GetFlyingRatWord() == 0;
        case kWhen_PasserbyStates: return state == GAMESTATE_ZVK_WORLD3_CARD_1 || state == GAMESTATE_ZVK_WORLD4_CARD_1;
        case kWhen_AirshipStates: return state == GAMESTATE_ZVK_AIRSHIP || state == GAMESTATE_CHALLENGE_WAMSELZVK;
        case kWhen_AlchemistEdition: return EditionHas(kGameEdition_Devove);
        case kWhen_ReaperEdition: return EditionHas(kGameEdition_Devedid);
        case kWhen_KingEdition: return EditionHas(kGameEdition_Zova);
        case kWhen_KingOrReaperEdition: return EditionHas(kGameEdition_Zova) || EditionHas(kGameEdition_Devedid);
    }
    return false;
}

tbStringTable* AcquireTable(const char* path) {
    tbStringTable* table = new tbStringTable();
    table->Load(path, tbPlatform::GetInstance().GetLanguage());
    return table;
}

void ReleaseTable(tbStringTable*& table) {
    delete table;
    table = nullptr;
}

}  // namespace

bool AssetManager::AppearanceKey::operator==(const AppearanceKey& other) const {
    return campaignKind == other.campaignKind && bodyKind == other.bodyKind && body == other.body &&
           reserved[0] == other.reserved[0] && reserved[1] == other.reserved[1] && flag == other.flag;
}

AssetManager* AssetManager::Create() {
    TB_ASSERT(s_singleton == NULL, "");
    s_singleton = new AssetManager();
    return s_singleton;
}

void AssetManager::Destroy() {
    TB_ASSERT(s_singleton, "");
    delete s_singleton;
    s_singleton = nullptr;
}

AssetManager* AssetManager::GetInstance() {
    TB_ASSERT(s_singleton, "");
    return s_singleton;
}

AssetManager::AssetManager() {
    m_texts[0].path = "loctext/menus.stb";
    m_texts[1].path = "loctext/dialogue.stb";
}

AssetManager::~AssetManager() {
    DialogueManager::GetInstance().Unload();
    for (LocalizedText& text : m_texts) {
        tbStringTableFormat::Release(text.table);
        tbFileReader::FreeBuffer(text.mainBuffer);
        tbFileReader::FreeBuffer(text.languageBufferA);
        tbFileReader::FreeBuffer(text.languageBufferB);
        text = LocalizedText{};
    }
    for (int32 i = 0; i < kPreloadedAnims; ++i) {
        AnimEntry& entry = m_loadedAnims[i];
        if (entry.drawResource) tbAnimFrameSetCache::Release(entry.drawResource);
        if (entry.m_AnimRef) tbAnimBundleCache::Release(entry.m_AnimRef);
        entry = AnimEntry{};
    }
    m_loadedAnimCount = 0;
    if (PaletteManager::Exists()) delete PaletteManager::GetInstance();
    for (tbStringTable*& table : m_held) ReleaseTable(table);
    ReleaseObjectPaks();
    while (m_loadedPakCount > 0) RemovePakAt(m_loadedPakCount - 1);
    ReleaseHeldLevelArchive();
}

// ---- archives ----------------------------------------------------------------------------------

void AssetManager::LoadPak(const char* name, int32 group) {
    const uint32 hash = tbHash::HashString(name);
    if (FindPak(hash)) return;
    PakEntry& entry = m_paks[m_loadedPakCount];
    entry.hash = hash;
    entry.inUse = 1;
    entry.group = group;
    entry.pak = tbPakFile::Acquire(name);
    ++m_loadedPakCount;
    TB_ASSERT(m_loadedPakCount < kMaxPaks, "archive table full loading %s", name);
}

void AssetManager::RemovePakAt(int32 index) {
    if (m_paks[index].pak) tbPakFile::Release(m_paks[index].pak);
    --m_loadedPakCount;
    m_paks[index] = m_paks[m_loadedPakCount];
    m_paks[m_loadedPakCount] = PakEntry{};
}

void AssetManager::UnloadPak(const char* name) {
    const uint32 hash = tbHash::HashString(name);
    for (int32 i = 0; i < m_loadedPakCount; ++i) {
        if (m_paks[i].hash == hash) {
            RemovePakAt(i);
            return;
        }
    }
}

void AssetManager::UnloadPaksByGroup(int32 group) {
    for (int32 i = 0; i < m_loadedPakCount;) {
        if (m_paks[i].group == group) {
            RemovePakAt(i);  // the moved entry is examined next
        } else {
            ++i;
        }
    }
}

const AssetManager::PakEntry* AssetManager::FindPak(uint32 hash) const {
    for (int32 i = 0; i < m_loadedPakCount; ++i) {
        if (m_paks[i].hash == hash) return &m_paks[i];
    }
    return nullptr;
}

void AssetManager::LoadObjectPak(int32 index) {
    TB_ASSERT(index >= 0 && index < kObjectPakCount, "object archive %i", index);
    if (!m_objectPaks[index]) m_objectPaks[index] = AcquireArchive(kObjectPaks[index]);
}

tbPakFile* AssetManager::AcquireArchive(const char* name) {
    // The archive cache stops the game on a missing file; a preload can do without it.
    if (!tbFileReader::Exists(name)) {
        tbLog("AssetManager: no archive %s; what it holds is not preloaded\n", name);
        return nullptr;
    }
    return tbPakFile::Acquire(name);
}

void AssetManager::ReleaseObjectPaks() {
    for (tbPakFile*& pak : m_objectPaks) {
        if (pak) tbPakFile::Release(pak);
        pak = nullptr;
    }
}

// ---- animations --------------------------------------------------------------------------------

void AssetManager::LoadAnim(int32 group, const char* name, int32 palette, int32 mode) {
    if ((mode == -2 || mode == -3) && m_variantFilter) {
        bool wanted = false;
        for (int32 player = 0; player < 2 && !wanted; ++player) {
            if (m_playerFilter != -1 && m_playerFilter != player) continue;
            const char* variant = BodySwap::GetVariantPathAnyForm(name, player);
            wanted = variant && strcmp(variant, name) == 0;
        }
        if (!wanted) return;
    }
    if (m_animTableFull) return;
    if (m_loadedAnimCount + 1 >= kPreloadedAnims) {
        tbLog("AssetManager: the resident animation table is full at %s; the rest of this preload is left out\n", name);
        m_animTableFull = true;
        return;
    }
    if (!CanKeepResident(name)) return;
    AnimEntry& entry = m_loadedAnims[m_loadedAnimCount];
    TB_ASSERT(entry.m_AnimRef == NULL, "slot %i", m_loadedAnimCount);
    tbAnimFrameSet::Options options;
    if (palette >= 0 && PaletteManager::Exists())
        options.palette = PaletteManager::GetInstance()->GetPalette(palette, true);
    entry.m_AnimRef = tbAnimBundleCache::Get(name);
    entry.drawResource = tbAnimFrameSetCache::Get(name, options);
    entry.group = group;
    ++m_loadedAnimCount;
}

bool AssetManager::CanKeepResident(const char* name) const {
    // A bundle read in place from an archive points into the archive's block, which goes with
    // the archive's last reference; only copy entries and the boot archives' bundles outlive it.
    if (!tbFileReader::IsAvailable(name)) {
        tbLog("AssetManager: no bundle %s; it is not preloaded\n", name);
        return false;
    }
    tbPakFile::Entry entry;
    if (!tbPakFile::FindEntry(name, &entry) || (entry.flags & tbPakFile::kEntryFlag_Copy) != 0) return true;
    for (int32 i = 0; i < m_loadedPakCount; ++i) {
        const PakEntry& pak = m_paks[i];
        if (pak.group == kPakGroup_Boot && pak.pak && pak.pak->FindOwnEntry(name, nullptr)) return true;
    }
    tbLog("AssetManager: %s lies in place in an archive that is let go; it is not kept resident\n", name);
    return false;
}

int32 AssetManager::CountResident(const char* name, int32 group) const {
    const uint32 hash = tbHash::HashString(name);
    int32 count = 0;
    for (int32 i = 0; i < kPreloadedAnims; ++i) {
        const AnimEntry& entry = m_loadedAnims[i];
        if (entry.group == group && entry.m_AnimRef && entry.m_AnimRef->GetHash() == hash) ++count;
    }
    return count;
}

void AssetManager::PreloadAnimList(const AnimListEntry* list, int32 count, int32 group, tbEnv* env) {
    (void)env;  // the layer palettes come with the gameplay screen
    for (int32 i = 0; i < count; ++i) {
        const int32 mode = list[i].paletteMode;
        if (mode == 0 || mode == -1) continue;
        LoadAnim(group, list[i].name, -1, mode);
        if (env && (mode == 5 || mode == 4)) LoadAnim(group, list[i].name, -1, mode);
    }
}

void AssetManager::UnloadAnims(int32 group) {
    for (int32 i = 0; i < kPreloadedAnims && m_loadedAnims[i].group != 0; ++i) {
        AnimEntry& entry = m_loadedAnims[i];
        if (entry.group != group) continue;
        if (entry.drawResource) tbAnimFrameSetCache::Release(entry.drawResource);
        if (entry.m_AnimRef) tbAnimBundleCache::Release(entry.m_AnimRef);
        entry = AnimEntry{};
        --m_loadedAnimCount;
        m_animTableFull = false;
    }
}

void AssetManager::ResetDrawResources() {
    for (int32 i = 0; i < m_loadedAnimCount; ++i) {
        if (m_loadedAnims[i].drawResource) m_loadedAnims[i].drawResource->ClearTextureOverride();
    }
    const CardDataHooks& cards = CardDataHooks::Get();
    if (cards.dropAnimOverrides) cards.dropAnimOverrides();
}

void AssetManager::LoadArchiveAnimList(const char* pakName, int32 group) {
    // The archive stays mounted while its bundles are taken.
    tbPakFile* pak = AcquireArchive(pakName);
    if (!pak) return;
    PreloadArchiveList(*pak, pakName, group, nullptr);
    tbPakFile::Release(pak);
}

void AssetManager::PreloadArchiveList(const tbPakFile& pak, const char* pakName, int32 group, tbEnv* env) {
    tbAnimList list;
    if (!list.Read(pak, pakName) || list.GetCount() == 0) return;
    std::vector<AnimListEntry> entries;
    entries.reserve(list.GetCount());
    for (const tbAnimList::Entry& entry : list.GetEntries()) entries.push_back({entry.name, entry.paletteMode});
    PreloadAnimList(entries.data(), int32(entries.size()), group, env);
}

// ---- boot --------------------------------------------------------------------------------------

void AssetManager::RegisterLanguageFonts() {
    for (const char* font : kStandInFonts) tbFont::AddStandIn(font);
    const tbPlatform& platform = tbPlatform::GetInstance();
    for (const LanguageFont& font : kLanguageFonts) {
        if (platform.IsLanguageAvailable(font.language))
            tbFont::AddAlternative(font.base, font.alternative, font.language);
    }
}

void AssetManager::LoadGlobalAssets() {
    LoadPak("global.pak", kPakGroup_Boot);
    // Palettes and fonts are GPU textures: a run without a render device has neither.
    const bool hasDevice = tbRenderDevice::Exists();
    if (hasDevice && !PaletteManager::Exists()) new PaletteManager();
    for (int32 player = 0; player < 2; ++player) {
        m_applied[player] = AppearanceKey{};
        m_applied[player].campaignKind = -1;
        m_pending[player] = AppearanceKey{};
    }
    // A second load replaces the tables of the first instead of leaking them.
    for (tbStringTable*& table : m_held) ReleaseTable(table);
    m_held[0] = AcquireTable("dialogue/speakers.stb");
    m_held[1] = AcquireTable("dialogue/passerby.stb");
    RegisterLanguageFonts();
    m_paletteMode = 0;
    LoadArchiveAnimList("global_vram.pak", kAnimGroup_Boot);
    if (hasDevice) {
        for (const char* font : kGlobalFonts) tbFont::Get(font);
    }
    LoadArchiveAnimList("global_free.pak", kAnimGroup_Boot);
    // Every hero variant of the boot set stays resident, whoever plays.
    m_variantFilter = false;
    for (int32 entry = 0; entry < kPlayerPakEntries; ++entry) LoadPlayerPaks(m_playerPaksDone, entry, kAnimGroup_Boot);
    m_variantFilter = true;
    if (HasBattleMode()) {
        LoadPak("battle_global.pak", kPakGroup_Boot);
        m_held[2] = AcquireTable("battle/characterEntry.stb");
        m_held[3] = AcquireTable("battle/characterAttributes.stb");
    }
    m_bootWatermark = m_loadedAnimCount;
    m_residentState = -1;
}

void AssetManager::LoadText(LocalizedText& text) {
    const char* path = text.path;
    char master[kMaxModifiedPathLength];
    tbFileReader sizes;
    if (tbFileReader::IsAvailable(path)) {
        text.segmented = false;
        text.mainSize = sizes.GetFileSizeByPath(path);
    } else {
        const size_t origLength = strlen(path);
        if (!((origLength + 4) < (size_t)kMaxModifiedPathLength)) {
            TB_ASSERT_TEXT("( origLength + 4 ) < kMaxModifiedPathLength", "%s", path);
            return;
        }
        memcpy(master, path, origLength + 1);
        master[origLength - 1] = 'm';
        // Without its texts the game still runs: their keys read as missing.
        if (!tbFileReader::IsAvailable(master)) {
            tbLog("Failed to find monolithic %s or master segment %s localized text files\n", path, master);
            return;
        }
        text.mainSize = sizes.GetFileSizeByPath(master);
        uint32 largestSize = 0;
        for (int32 language = 0; language < kAssetManagerLanguageCount; ++language) {
            char segment[kMaxModifiedPathLength];
            tbStringTableFormat::GetLocalizedSegmentName(segment, path, sizeof(segment), language);
            if (!tbFileReader::IsAvailable(segment)) continue;
            const uint32 size = sizes.GetFileSizeByPath(segment);
            if (size > largestSize) largestSize = size;
        }
        if (!(largestSize > 0)) {
            tbLog("Failed to find any localized files for master segment file derived from %s\n", path);
            return;
        }
        text.segmented = true;
        text.largestLanguageSize = largestSize;
        text.languageBufferA = tbFileReader::AllocBuffer(largestSize);
        text.languageBufferB = tbFileReader::AllocBuffer(largestSize);
    }
    text.mainBuffer = tbFileReader::AllocBuffer(text.mainSize);
    tbStringTableFormat::BufferDesc desc = {};
    desc.masterBuffer = text.mainBuffer;
    desc.masterBufferSize = text.mainSize;
    if (text.segmented) {
        desc.localizedBuffer = text.languageBufferA;
        desc.englishBuffer = text.languageBufferB;
        desc.localizedBufferSize = text.largestLanguageSize;
    }
    text.table = tbStringTableFormat::Acquire(text.path, &desc, tbMemory::GetResourceHeap(),
                                              tbPlatform::GetInstance().GetLanguage());
}

void AssetManager::LoadLocalizedText() {
    LoadPak("loctext_global.pak", kPakGroup_Boot);
    const tbPlatform& platform = tbPlatform::GetInstance();
    char name[64];
    for (int32 language = 0; language < kAssetManagerLanguageCount; ++language) {
        if (!platform.IsLanguageAvailable(language)) continue;
        snprintf(name, sizeof(name), "loctext%s.pak", tbStringTableFormat::GetLanguageSuffix(language));
        LoadPak(name, kPakGroup_Boot);
    }
    for (LocalizedText& text : m_texts) LoadText(text);
    UnloadPak("loctext_global.pak");
    for (int32 language = 0; language < kAssetManagerLanguageCount; ++language) {
        if (!platform.IsLanguageAvailable(language)) continue;
        snprintf(name, sizeof(name), "loctext%s.pak", tbStringTableFormat::GetLanguageSuffix(language));
        UnloadPak(name);
    }
}

// ---- state changes -----------------------------------------------------------------------------

void AssetManager::LoadBattleAssets(int32 newState) {
    if (!HasBattleMode() || newState == GAMESTATE_DEVINIT) return;
    bool battle = IsBattleCategory(newState);
    if (newState == GAMESTATE_MENU_CREDITS && tbGameFlow::GetPreviousState() == GAMESTATE_BATTLE_GIGA_MIRROR)
        battle = true;
    if (battle == m_battleAssetsResident) return;
    m_battleAssetsResident = battle;
    if (battle) {
        UnloadAnims(kAnimGroup_Battle);
        LoadArchiveAnimList("battle_global_free.pak", kAnimGroup_Battle);
        LoadArchiveAnimList("card_game_battle.pak", kAnimGroup_Battle);
    } else {
        m_forceReload = true;
        CommitPlayerAppearance();
    }
}

void AssetManager::ReleaseLevelAssets(int32 nextState) {
    const bool changed = UpdatePlayerAppearance(true);
    if (!m_forceReload && !changed && !m_bodySwapChange && !m_reaperNpcChange &&
        (nextState == GAMESTATE_MENU_DEATHTALLY || nextState == m_residentState)) {
        return;
    }
    PaletteManager* palettes = PaletteManager::Exists() ? PaletteManager::GetInstance() : nullptr;
    const int32 current = tbGameFlow::GetState();
    if ((palettes && palettes->IsOverrideActive()) || current == GAMESTATE_TOWER_HUB ||
        current == GAMESTATE_CHALLENGE_DIZADIDDVK || g_saveSlot.uPlayerType == 3) {
        if (palettes) palettes->ClearOverride();
        ResetDrawResources();
        DialogueManager::GetInstance().ReleaseBoxTiles();
    }
    if (HasBattleMode() && current != GAMESTATE_DEVINIT && IsBattleCategory(current)) {
        if (palettes) palettes->ClearOverride();
        ResetDrawResources();
    }
    UnloadAnims(kAnimGroup_Level);
    if (m_endingResident && nextState >= 0 && nextState < kGameStateCount &&
        ((g_gameStates[nextState].screenMode == kScreenMode_Cinematic &&
          nextState != GAMESTATE_CINEMA_ENDING_CAMPFIRE_POST && nextState != GAMESTATE_CINEMA_ENDING_LOCKET) ||
         nextState == GAMESTATE_SEPIA_POST)) {
        UnloadAnims(kAnimGroup_Ending);
        m_endingResident = false;
    }
    UnloadPaksByGroup(kPakGroup_Level);
    ReleaseHeldLevelArchive();
    m_residentState = -1;
}

bool AssetManager::UpdatePlayerAppearance(bool store) {
    const uint32 hero = g_saveSlot.uPlayerType;
    const int32 state = tbGameFlow::GetState();
    bool changed = false;
    for (int32 player = 0; player < 2; ++player) {
        AppearanceKey& key = m_pending[player];
        key = AppearanceKey{};
        key.campaignKind = hero == 3 ? 3 : (hero == 2 ? 2 : (hero == 1 ? 1 : 0));
        key.bodyKind = hero == 3 ? 5 : (hero == 2 ? 6 : (hero == 1 ? 3 : 0));
        key.body = 0;
        key.flag = (state >= GAMESTATE_CHALLENGE_FIGLINK_1 && state <= GAMESTATE_CHALLENGE_FIGLINK_COOP_5) ? 1 : 0;
        if (!(key == m_applied[player])) changed = true;
    }
    if (store) m_forceReload = changed;
    return changed;
}

void AssetManager::CommitPlayerAppearance() {
    m_applied[0] = m_pending[0];
    m_applied[1] = m_pending[1];
    m_playerFilter = -1;
    m_forceReload = false;
}

void AssetManager::ApplySepiaOverride(int32 state) {
    bool sepia = AssetManagerIsSepiaState(state) || state == GAMESTATE_CHALLENGE_DIZADIDDVK;
    if (state == GAMESTATE_MENU_DEATHTALLY && AssetManagerIsSepiaState(tbGameFlow::GetPreviousState())) sepia = true;
    if (!sepia || g_sessionManager.IsFlagSet(kNoSepiaFlag) || !PaletteManager::Exists()) return;
    PaletteManager::GetInstance()->SetOverride(kPalette_GlobalSepia);
}

// ---- level preload lists -----------------------------------------------------------------------

void AssetManager::SetPreloadHooks(const PreloadHooks& hooks) { s_preloadHooks = hooks; }

const AssetManager::PreloadHooks& AssetManager::GetPreloadHooks() { return s_preloadHooks; }

void AssetManager::RunPreloadRow(const PreloadRow& row, int32 group, int32 depth) {
    // Archives named by a row stay mounted until its last item, so later bundles can come
    // from them.
    tbPakFile* held[kMaxPreloadItems] = {};
    int32 heldCount = 0;
    for (const PreloadItem& item : row.items) {
        if (item.kind == kPreload_End) break;
        if (!Holds(item.when)) continue;
        switch (item.kind) {
            case kPreload_ObjectPak: LoadObjectPak(item.index); break;
            case kPreload_AnimList:
            case kPreload_Archive:
                if (tbPakFile* pak = AcquireArchive(item.name)) {
                    if (item.kind == kPreload_AnimList) PreloadArchiveList(*pak, item.name, group, nullptr);
                    held[heldCount++] = pak;
                }
                break;
            case kPreload_Bundle: LoadAnim(group, item.name, -1, 0); break;
            case kPreload_Entity: PreloadEntityAssets(item.index, group, depth + 1); break;
            case kPreload_End: break;
        }
    }
    for (int32 i = heldCount - 1; i >= 0; --i) tbPakFile::Release(held[i]);
}

void AssetManager::LoadPlayerPaks(bool* done, int32 index, int32 group) {
    if (index < 0 || index >= kPlayerPakEntries || done[index]) return;
    done[index] = true;
    RunPreloadRow(g_playerPakRows[index], group, 0);
}

void AssetManager::PreloadEntityAssets(int32 type, int32 group) { PreloadEntityAssets(type, group, 0); }

void AssetManager::PreloadEntityAssets(int32 type, int32 group, int32 depth) {
    if (depth > kMaxEntityRowDepth) return;
    const PreloadRow* row = FindPreloadRow(g_entityPreloadRows, kEntityPreloadRowCount, type);
    if (row) RunPreloadRow(*row, group, depth);
    if (type == kCampFireType && s_preloadHooks.getDreamType) {
        const int32 dream = s_preloadHooks.getDreamType();
        if (dream > 0 && dream < kDreamEnemyRowCount) {
            for (int32 enemy : kDreamEnemyTypes[dream]) {
                if (enemy > 0) PreloadEntityAssets(enemy, group, depth + 1);
            }
        }
    }
}

const char* AssetManager::ChooseEatingBoss(uint32 roll) const {
    const int32 boss = ChooseTowerBoss(roll);
    return boss < 0 ? nullptr : g_eatingBosses[boss].bundle;
}

int32 AssetManager::ChooseTowerBoss(uint32 roll) const {
    int32 candidates[kEatingBossCount];
    int32 count = 0;
    for (int32 i = 0; i < kEatingBossCount; ++i) {
        if ((g_saveSlot.uProgressFlags & g_eatingBosses[i].progressBit) != 0) candidates[count++] = i;
    }
    if (count == 0) return -1;
    int32 choice = candidates[roll % uint32(count)];
    // The boss of the stage just left eats in the hub. After a sepia scene the stage is the
    // one of the reaper's map node the slot left from.
    const int32 previous = tbGameFlow::GetPreviousState();
    const bool afterSepia = previous >= GAMESTATE_SEPIA_INTRO && previous <= GAMESTATE_SEPIA_DEATH;
    uint64 mask = g_sessionManager.GetStageResult().m_stageBits[0];
    if (afterSepia) {
        const auto nodeMask = s_preloadHooks.getReaperNodeStageMask;
        mask = nodeMask ? nodeMask(g_saveSlot.uPreviousMapNode) : 0;
    }
    if (mask != 0 && !m_reaperNpcChange) {
        for (int32 i = 0; i < count; ++i) {
            if (g_eatingBosses[candidates[i]].progressBit == mask) choice = candidates[i];
        }
    }
    return choice;
}

void AssetManager::PreloadStateAssets(int32 state) {
    const PreloadRow* row = FindPreloadRow(g_statePreloadRows, kStatePreloadRowCount, state);
    if (row) RunPreloadRow(*row, kAnimGroup_Level, 0);
    if (state == GAMESTATE_ZVK_AIRSHIP || state == GAMESTATE_CHALLENGE_WAMSELZVK) {
        if (s_preloadHooks.isAirshipInvasion && s_preloadHooks.isAirshipInvasion()) {
            PreloadEntityAssets(49, kAnimGroup_Level);
            LoadArchiveAnimList("zvk_airship_invasion.pak", kAnimGroup_Level);
        }
        const int32 backdrop = s_preloadHooks.getAirshipBackdrop ? s_preloadHooks.getAirshipBackdrop() : -1;
        const char* archive = g_airshipBackdropDefault;
        for (const AirshipBackdrop& entry : g_airshipBackdrops) {
            if (entry.state == backdrop) archive = entry.archive;
        }
        LoadArchiveAnimList(archive, kAnimGroup_Level);
    }
    if (state == GAMESTATE_ZVK_DADTALK_HAWFEL || state == GAMESTATE_TOWER_HUB) {
        const int32 encounter = s_preloadHooks.getTowerEncounter ? s_preloadHooks.getTowerEncounter() : -1;
        const PreloadRow* boss = FindPreloadRow(g_towerEncounterRows, 2, encounter);
        if (boss) RunPreloadRow(*boss, kAnimGroup_Level, 0);
        // A reload after a death in the tower keeps the boss it had.
        if (!m_keepTowerBoss || m_towerBossIndex < 0)
            m_towerBossIndex = ChooseTowerBoss(g_currentEnv ? g_currentEnv->GetVisitRandom() : 0u);
        m_keepTowerBoss = false;
        const char* eating = m_towerBossIndex >= 0 ? g_eatingBosses[m_towerBossIndex].bundle : nullptr;
        if (eating) {
            tbPakFile* pak = AcquireArchive(g_eatingBossArchive);
            LoadAnim(kAnimGroup_Level, eating, -1, 0);
            if (pak) tbPakFile::Release(pak);
        }
    } else if (!m_keepTowerBoss) {
        m_towerBossIndex = -1;
    }
}

void AssetManager::PreloadLevelAssets(tbEnv* env, const int32* levelTypes, int32 typeCount, const char* levelPakName) {
    const int32 state = tbGameFlow::GetState();
    const bool changed = m_forceReload || UpdatePlayerAppearance(false) || m_bodySwapChange || m_reaperNpcChange;
    if (!changed && (state == GAMESTATE_MENU_DEATHTALLY || state == m_residentState)) {
        if (levelPakName) UnmountLevelArchive(levelPakName);
    } else {
        const int32 mode = ScreenModeOf(state);
        if (mode == kScreenMode_Cinematic && state != GAMESTATE_CINEMA_ENDING_CAMPFIRE_POST &&
            state != GAMESTATE_CINEMA_ENDING_LOCKET && state != GAMESTATE_SEPIA_POST) {
            if (!m_endingResident) {
                const uint32 hero = g_saveSlot.uPlayerType;
                RunPreloadRow(g_endingPreloadRows[hero < uint32(kEndingPreloadRowCount) ? hero : 0u], kAnimGroup_Ending,
                              0);
            }
            m_endingResident = true;
        } else {
            m_endingResident = false;
        }
        if (mode == kScreenMode_Challenge) LoadArchiveAnimList("challenge_global.pak", kAnimGroup_Level);
        if (levelPakName) {
            const PakEntry* level = FindPak(tbHash::HashString(levelPakName));
            if (level && level->pak) PreloadArchiveList(*level->pak, levelPakName, kAnimGroup_Level, env);
            UnmountLevelArchive(levelPakName);
        }
        m_paletteMode = 0;
        for (int32 i = 0; i < typeCount; ++i) PreloadEntityAssets(levelTypes[i], kAnimGroup_Level);
        PreloadStateAssets(state);
        ReleaseObjectPaks();
    }
    m_residentState = state;
    m_bodySwapChange = false;
    m_reaperNpcChange = false;
}

void AssetManager::UnmountLevelArchive(const char* name) {
    const PakEntry* mounted = FindPak(tbHash::HashString(name));
    if (mounted && mounted->pak) {
        tbPakFile* held = tbPakFile::Acquire(name);
        ReleaseHeldLevelArchive();
        m_heldLevelArchive = held;
    }
    UnloadPak(name);
}

void AssetManager::ReleaseHeldLevelArchive() {
    if (m_heldLevelArchive) tbPakFile::Release(m_heldLevelArchive);
    m_heldLevelArchive = nullptr;
}

void AssetManager::PreloadLevelAssets(tbEnv* env, const tbSpawnManager& spawns, const char* levelPakName) {
    std::vector<int32> types;
    for (const tbListNode* node = spawns.GetSpawnPoints().GetHead(); node; node = node->GetNext()) {
        const int32 type = int32(node->Get<tbSpawnPoint>()->GetType());
        bool seen = false;
        for (int32 known : types) seen = seen || known == type;
        if (!seen) types.push_back(type);
    }
    PreloadLevelAssets(env, types.data(), int32(types.size()), levelPakName);
}
