#pragma once

#include "cards/CardDataFormat.h"
#include "core/tbTypes.h"

class CardDataResource;
class tbAnbFormat;
class tbAnimFrameSet;
class tbPakFile;

/// The card game's static data: the loaded card data file, the archive that carries it and the
/// bundles it keeps resident while loaded. One instance for the whole run, g_cardData.
class CardDataManager {
public:
    static constexpr int32 kPreloadedAnims = 256;
    static constexpr const char* kZovaPak = "card_game.pak";
    static constexpr const char* kBattlePak = "card_game_battle.pak";
    static constexpr const char* kBackgroundPak = "card_game_bg.pak";

    struct LoadedAnim {
        tbAnbFormat* m_bundle;
        tbAnimFrameSet* m_AnimRef;
        uint32 m_reserved;
    };

    CardDataManager();
    ~CardDataManager();
    CardDataManager(const CardDataManager&) = delete;
    CardDataManager& operator=(const CardDataManager&) = delete;

    /// Loads the edition's archive, its bundles and the data file once; a missing or damaged
    /// file is logged and leaves the card game unloaded.
    void LoadCardData();
    void Release();
    bool IsLoaded() const { return m_loaded; }
    void LoadBackgroundPak();
    /// A match that ends lets the background archive go.
    void ReleaseBackgroundPak();
    bool HasBackgroundPak() const { return m_backgroundPak != nullptr; }
    /// Drops the palette-bound frame copies of the preloaded bundles (palettes were reloaded).
    void DropAnimOverrides();
    int32 GetLoadedAnimCount() const { return m_loadedAnimCount; }

    const char* GetString(uint32 offset) const;
    const CardRecord& GetCard(int32 index) const;
    /// 0 while nothing is loaded, so range checks of callers fail safely.
    int32 GetCardCount() const;
    /// The first card with the name, else 0.
    int32 FindCardIndex(const char* name) const;
    const CardDeckRecord& GetDeck(int32 index) const;
    int32 GetDeckCount() const;
    int32 FindDeckIndex(const char* name) const;
    const CardOrderRecord& GetCardOrder(int32 index) const;
    int32 GetCardOrderCount() const;
    const CardBoardRecord& GetBoard(int32 index) const;
    int32 GetBoardCount() const;
    const CardAIRecord& GetAI(int32 index) const;
    int32 GetAICount() const;
    const CardMovesList& GetMovesList(int32 index) const;
    int32 GetMovesListCount() const;
    const CardMovesListItem& GetMovesListItem(int32 index) const;
    int32 GetMovesListItemCount() const;
    const CardBattleRecord& GetBattle(int32 index) const;
    int32 GetBattleCount() const;
    int32 FindBattleIndex(const char* name) const;

    /// Range-checked look-ups for callers that hold ids from outside (items, dialogue, saves).
    const CardRecord* FindCard(int32 index) const;
    const CardBattleRecord* FindBattle(int32 index) const;

private:
    const uint8* TableBase(int32 table) const;
    uint32 TableCount(int32 table) const;
    /// Record `index` of a table; an empty record (told once) for an index the data lacks.
    const uint8* Record(int32 table, int32 index, const char* kind) const;
    int32 FindByNameHash(int32 table, const char* name) const;
    void PreloadAnims(const tbPakFile& pak, const char* pakName);

    CardDataResource* m_cardData;
    tbPakFile* m_backgroundPak;
    bool m_loaded;
    int32 m_loadedAnimCount;
    LoadedAnim m_loadedAnims[kPreloadedAnims];
};

extern CardDataManager g_cardData;
