#pragma once

#include "core/tbTypes.h"

class tbAnbFormat;
class tbAnimFrameSet;
class tbEnv;
class tbPakFile;
class tbSpawnManager;
struct PreloadRow;
class tbStringTable;
class tbStringTableFormat;

/// Which archives are mounted and which animation bundles stay resident, by group, so that
/// what a level or mode needed is released together when it ends.
class AssetManager {
public:
    static constexpr int32 kMaxPaks = 16;
    static constexpr int32 kPreloadedAnims = 1024;
    static constexpr int32 kObjectPakCount = 13;
    static constexpr int32 kMaxModifiedPathLength = 64;
    static constexpr int32 kPlayerPakEntries = 19;

    enum PakGroup : int32 { kPakGroup_Boot = 0, kPakGroup_Level = 1 };
    enum AnimGroup : int32 { kAnimGroup_Boot = 1, kAnimGroup_Level = 2, kAnimGroup_Ending = 3, kAnimGroup_Battle = 4 };

    struct PakEntry {
        uint32 hash;
        uint32 inUse;
        int32 group;
        tbPakFile* pak;
    };
    struct AnimEntry {
        tbAnbFormat* m_AnimRef;
        tbAnimFrameSet* drawResource;
        int32 group;
    };
    /// One line of an archive's animation list.
    struct AnimListEntry {
        const char* name;
        int32 paletteMode;
    };
    /// A player's appearance as far as resident animations depend on it.
    struct AppearanceKey {
        int32 campaignKind;
        int32 bodyKind;
        int32 body;
        int16 reserved[2];
        uint8 flag;
        bool operator==(const AppearanceKey& other) const;
    };

    static AssetManager* Create();
    static void Destroy();
    static AssetManager* GetInstance();
    static bool Exists() { return s_singleton != nullptr; }

    void LoadGlobalAssets();
    void LoadLocalizedText();
    void RegisterLanguageFonts();

    void LoadPak(const char* name, int32 group);
    void UnloadPak(const char* name);
    void UnloadPaksByGroup(int32 group);
    const PakEntry* FindPak(uint32 hash) const;
    int32 GetLoadedPakCount() const { return m_loadedPakCount; }
    void LoadObjectPak(int32 index);

    /// Keeps one bundle resident. A missing bundle, one that would outlive the archive it lies
    /// in, and any bundle once the table is full are logged and left out.
    void LoadAnim(int32 group, const char* name, int32 palette, int32 mode);
    void PreloadAnimList(const AnimListEntry* list, int32 count, int32 group, tbEnv* env);
    void UnloadAnims(int32 group);
    int32 GetLoadedAnimCount() const { return m_loadedAnimCount; }
    const AnimEntry& GetAnimEntry(int32 index) const { return m_loadedAnims[index]; }
    /// How many resident entries of the group hold the bundle.
    int32 CountResident(const char* name, int32 group) const;
    void SetVariantFilter(bool on) { m_variantFilter = on; }
    void SetPlayerFilter(int32 player) { m_playerFilter = player; }

    void LoadBattleAssets(int32 newState);
    bool AreBattleAssetsResident() const { return m_battleAssetsResident; }
    void ReleaseLevelAssets(int32 nextState);
    bool UpdatePlayerAppearance(bool store);
    void CommitPlayerAppearance();
    void ApplySepiaOverride(int32 state);

    /// What the level preload learns from the game's areas; unset entries know nothing.
    struct PreloadHooks {
        /// The encounter state (102, 104 or 105) whose boss the tower hub shows; any other
        /// value for none.
        int32 (*getTowerEncounter)() = nullptr;
        bool (*isAirshipInvasion)() = nullptr;
        /// The backdrop level (a game state) the airship hub shows.
        int32 (*getAirshipBackdrop)() = nullptr;
        /// The stage mask of a node of the reaper campaign's map node table, the node the
        /// slot's uPreviousMapNode names; 0 for a node the table does not hold.
        uint64 (*getReaperNodeStageMask)(uint32 node) = nullptr;
        /// The dream (0 to 3) the camp fire will play: its waves' enemies are preloaded.
        int32 (*getDreamType)() = nullptr;
    };
    static void SetPreloadHooks(const PreloadHooks& hooks);
    static const PreloadHooks& GetPreloadHooks();

    /// One entry of the hero archives, once: `done` holds a flag per entry.
    void LoadPlayerPaks(bool* done, int32 index, int32 group);
    /// Before a level or map screen starts: the resident bundles of its archive, its entity
    /// types and its state. Re-entering the state the assets belong to, with nothing changed,
    /// only unmounts the level archive.
    void PreloadLevelAssets(tbEnv* env, const int32* levelTypes, int32 typeCount, const char* levelPakName);
    /// The same with the types of a loaded level's spawn points, each once.
    void PreloadLevelAssets(tbEnv* env, const tbSpawnManager& spawns, const char* levelPakName);
    void PreloadEntityAssets(int32 type, int32 group);
    void PreloadStateAssets(int32 state);
    /// The tower hub's eating boss for a roll of the current screen; null when no boss is beaten.
    const char* ChooseEatingBoss(uint32 roll) const;
    /// The same choice as its row of the eating bosses (0 to 7); -1 when no boss is beaten.
    int32 ChooseTowerBoss(uint32 roll) const;
    /// The boss chosen for the tower screen being entered (-1 none). Raised, the keep flag makes
    /// the next tower screen keep that choice instead of drawing again (a reload after a death).
    int32 GetTowerBossIndex() const { return m_towerBossIndex; }
    void SetTowerBossIndex(int32 index) { m_towerBossIndex = index; }
    void SetKeepTowerBoss(bool on) { m_keepTowerBoss = on; }
    bool IsKeepingTowerBoss() const { return m_keepTowerBoss; }
    bool AreEndingAssetsResident() const { return m_endingResident; }

    tbStringTableFormat* GetMenusText() const { return m_texts[0].table; }
    tbStringTableFormat* GetDialogueText() const { return m_texts[1].table; }
    bool IsTextSegmented(int32 index) const { return m_texts[index].segmented; }

    void SetBodySwapChangeRequest(bool on) { m_bodySwapChange = on; }
    void SetReaperNpcChangeRequest(bool on) { m_reaperNpcChange = on; }
    void SetEndingAssetsResident(bool on) { m_endingResident = on; }
    int32 GetResidentState() const { return m_residentState; }
    void SetResidentState(int32 state) { m_residentState = state; }

private:
    struct LocalizedText {
        void* mainBuffer;
        void* languageBufferA;
        void* languageBufferB;
        uint32 mainSize;
        uint32 largestLanguageSize;
        const char* path;
        tbStringTableFormat* table;
        bool segmented;
    };

    AssetManager();
    ~AssetManager();
    void RemovePakAt(int32 index);
    void ResetDrawResources();
    void LoadArchiveAnimList(const char* pakName, int32 group);
    /// The list of an archive held by the caller.
    void PreloadArchiveList(const tbPakFile& pak, const char* pakName, int32 group, tbEnv* env);
    /// Null (logged) for an archive the data folder does not have.
    tbPakFile* AcquireArchive(const char* name);
    bool CanKeepResident(const char* name) const;
    void RunPreloadRow(const PreloadRow& row, int32 group, int32 depth);
    void PreloadEntityAssets(int32 type, int32 group, int32 depth);
    void ReleaseObjectPaks();
    void LoadText(LocalizedText& text);
    /// Unmounts the level archive but keeps it in memory while the level runs.
    void UnmountLevelArchive(const char* name);
    void ReleaseHeldLevelArchive();

    static constexpr int32 kHeldStringTables = 12;
    tbStringTable* m_held[kHeldStringTables] = {};
    PakEntry m_paks[kMaxPaks] = {};
    int32 m_loadedPakCount = 0;
    AnimEntry m_loadedAnims[kPreloadedAnims] = {};
    int32 m_loadedAnimCount = 0;
    tbPakFile* m_objectPaks[kObjectPakCount] = {};
    LocalizedText m_texts[2] = {};
    int32 m_bootWatermark = 0;
    int32 m_residentState = -1;
    uint8 m_paletteMode = 0;
    bool m_endingResident = false;
    bool m_forceReload = false;
    bool m_bodySwapChange = false;
    bool m_reaperNpcChange = false;
    int32 m_towerBossIndex = -1;
    bool m_keepTowerBoss = false;
    bool m_battleAssetsResident = false;
    AppearanceKey m_applied[2] = {};
    AppearanceKey m_pending[2] = {};
    int32 m_playerFilter = -1;
    bool m_variantFilter = true;
    /// Set once the table is full: the rest of the preload is left out.
    bool m_animTableFull = false;
    bool m_playerPaksDone[kPlayerPakEntries] = {};
    /// The level reads its level and layer files in place from their archive, so the archive
    /// outlives its mount until the level's assets are released.
    tbPakFile* m_heldLevelArchive = nullptr;

    static AssetManager* s_singleton;
};
