#include "cards/CardDataManager.h"

#include <cstring>

#include "anim/tbAnbFormat.h"
#include "anim/tbAnimBundleCache.h"
#include "anim/tbAnimFrameSet.h"
#include "anim/tbAnimFrameSetCache.h"
#include "cards/CardDataResource.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "core/tbHash.h"
#include "core/tbReferenceHash.h"
#include "data/tbAnimList.h"
#include "data/tbFileReader.h"
#include "data/tbPakFile.h"
#include "framework/Game.h"
#include "framework/SaveManager.h"

CardDataManager g_cardData;

namespace {

tbPakFile* AcquireCardPak(const char* name) {
    // A build without the archive still reads a loose data file, and logs why.
    if (!tbFileReader::IsAvailable(name)) {
        tbLog("CardData: no archive %s\n", name);
        return nullptr;
    }
    return tbPakFile::Acquire(name);
}

}  // namespace

CardDataManager::CardDataManager()
    : m_cardData(nullptr), m_backgroundPak(nullptr), m_loaded(false), m_loadedAnimCount(0), m_loadedAnims() {}

CardDataManager::~CardDataManager() {
    // Process exit: only what is still held goes, without touching the save manager.
    if (m_cardData) CardDataResource::GetCache().Release(m_cardData);
    for (LoadedAnim& anim : m_loadedAnims) {
        if (anim.m_AnimRef) tbAnimFrameSetCache::Release(anim.m_AnimRef);
        if (anim.m_bundle) tbAnimBundleCache::Release(anim.m_bundle);
    }
    if (m_backgroundPak) tbPakFile::Release(m_backgroundPak);
}

void CardDataManager::LoadCardData() {
    if (m_loaded) return;
    m_loadedAnimCount = 0;
    std::memset(m_loadedAnims, 0, sizeof(m_loadedAnims));
    const char* pakName = Game::HasCampaignZova() ? kZovaPak : kBattlePak;
    tbPakFile* pak = AcquireCardPak(pakName);
    if (pak) PreloadAnims(*pak, pakName);
    m_cardData = CardDataResource::GetCache().Acquire(CardDataFormat::kPath, nullptr);
    m_loaded = m_cardData != nullptr;
    if (pak) tbPakFile::Release(pak);
}

void CardDataManager::PreloadAnims(const tbPakFile& pak, const char* pakName) {
    tbAnimList list;
    if (!list.Read(pak, pakName)) return;
    for (const tbAnimList::Entry& entry : list.GetEntries()) {
        if (m_loadedAnimCount + 1 >= kPreloadedAnims) {
            tbLog("CardData: %s lists more bundles than the card game keeps; %s and the rest are left out\n", pakName,
                  entry.name);
            return;
        }
        LoadedAnim& slot = m_loadedAnims[m_loadedAnimCount];
        TB_ASSERT(slot.m_AnimRef == NULL, "m_loadedAnims[m_loadedAnimCount].m_AnimRef == NULL");
        slot.m_bundle = tbAnimBundleCache::Get(entry.name);
        if (slot.m_bundle && slot.m_bundle->GetReferenceCount() > 1)
            tbLog("Note: File %s was already loaded\n", entry.name);
        slot.m_AnimRef = tbAnimFrameSetCache::Get(entry.name, tbAnimFrameSet::Options());
        slot.m_reserved = 0;
        ++m_loadedAnimCount;
    }
}

void CardDataManager::Release() {
    if (!m_loaded) return;
    CardDataResource::GetCache().Release(m_cardData);
    m_cardData = nullptr;
    m_loaded = false;
    for (int32 i = 0; i < kPreloadedAnims; ++i) {
        LoadedAnim& anim = m_loadedAnims[i];
        if (anim.m_AnimRef) tbAnimFrameSetCache::Release(anim.m_AnimRef);
        if (anim.m_bundle) tbAnimBundleCache::Release(anim.m_bundle);
        anim = LoadedAnim{};
    }
    m_loadedAnimCount = 0;
    if (m_backgroundPak) tbPakFile::Release(m_backgroundPak);
    m_backgroundPak = nullptr;
    SaveManager::ClearLinkedCardBattles();
}

void CardDataManager::LoadBackgroundPak() {
    if (m_backgroundPak) return;
    m_backgroundPak = AcquireCardPak(kBackgroundPak);
}

void CardDataManager::ReleaseBackgroundPak() {
    if (m_backgroundPak) tbPakFile::Release(m_backgroundPak);
    m_backgroundPak = nullptr;
}

void CardDataManager::DropAnimOverrides() {
    if (!m_loaded) return;
    for (LoadedAnim& anim : m_loadedAnims) {
        if (anim.m_AnimRef) anim.m_AnimRef->ClearTextureOverride();
    }
}

const uint8* CardDataManager::TableBase(int32 table) const {
    TB_ASSERT(m_cardData, "m_cardData");
    return m_cardData->GetBlock() + m_cardData->m_pHeader->m_tables[table].m_offset;
}

uint32 CardDataManager::TableCount(int32 table) const {
    return m_cardData ? m_cardData->m_pHeader->m_tables[table].m_count : 0;
}

namespace {
// What stands in for a record the card data lacks: room for the largest record, all zeros.
alignas(8) const uint8 kCardDataEmptyRecord[264] = {};
}  // namespace

const uint8* CardDataManager::Record(int32 table, int32 index, const char* kind) const {
    // Indices come from the data itself (a battle names its board, decks and profile) or from
    // levels: one that the loaded file lacks, or any with no file loaded, reads an empty record.
    if (index < 0 || uint32(index) >= TableCount(table)) {
        tbLogOnceKey(uint32(table) * 7919u ^ uint32(index),
                     "CardData: no %s %d in the card data (%u of them); an empty one stands in\n", kind, index,
                     TableCount(table));
        return kCardDataEmptyRecord;
    }
    return TableBase(table) + uint64(index) * CardDataFormat::kRecordSizes[table];
}

int32 CardDataManager::FindByNameHash(int32 table, const char* name) const {
    if (!m_cardData || !name) return -1;
    const uint32 hash = tbHash::hashlittle(name, std::strlen(name), kNameHashSeed);
    const uint8* base = TableBase(table);
    const uint32 size = CardDataFormat::kRecordSizes[table];
    for (uint32 i = 0; i < TableCount(table); ++i) {
        uint32 recordHash;
        std::memcpy(&recordHash, base + i * size + 4, sizeof(recordHash));
        if (recordHash == hash) return int32(i);
    }
    return -1;
}

const char* CardDataManager::GetString(uint32 index) const {
    // The file was checked to end its string table with a terminator.
    if (index >= TableCount(kCardTable_Strings)) return "";
    return reinterpret_cast<const char*>(TableBase(kCardTable_Strings)) + index;
}

#define CARD_TABLE_GETTER(Type, Getter, Counter, table, kind)                                     \
    const Type& CardDataManager::Getter(int32 index) const {                                      \
        static_assert(sizeof(Type) <= sizeof(kCardDataEmptyRecord), "the empty record holds it"); \
        return *reinterpret_cast<const Type*>(Record(table, index, kind));                        \
    }                                                                                             \
    int32 CardDataManager::Counter() const { return int32(TableCount(table)); }

CARD_TABLE_GETTER(CardRecord, GetCard, GetCardCount, kCardTable_Cards, "card")
CARD_TABLE_GETTER(CardDeckRecord, GetDeck, GetDeckCount, kCardTable_Decks, "deck")
CARD_TABLE_GETTER(CardOrderRecord, GetCardOrder, GetCardOrderCount, kCardTable_Orders, "card order")
CARD_TABLE_GETTER(CardBoardRecord, GetBoard, GetBoardCount, kCardTable_Boards, "board")
CARD_TABLE_GETTER(CardAIRecord, GetAI, GetAICount, kCardTable_AI, "opponent profile")
CARD_TABLE_GETTER(CardMovesList, GetMovesList, GetMovesListCount, kCardTable_MoveLists, "move list")
CARD_TABLE_GETTER(CardBattleRecord, GetBattle, GetBattleCount, kCardTable_Battles, "battle")
CARD_TABLE_GETTER(CardMovesListItem, GetMovesListItem, GetMovesListItemCount, kCardTable_MoveItems, "move")

#undef CARD_TABLE_GETTER

int32 CardDataManager::FindCardIndex(const char* name) const {
    const int32 index = FindByNameHash(kCardTable_Cards, name);
    return index < 0 ? 0 : index;
}

int32 CardDataManager::FindDeckIndex(const char* name) const { return FindByNameHash(kCardTable_Decks, name); }

int32 CardDataManager::FindBattleIndex(const char* name) const { return FindByNameHash(kCardTable_Battles, name); }

const CardRecord* CardDataManager::FindCard(int32 index) const {
    return index >= 0 && index < GetCardCount() ? &GetCard(index) : nullptr;
}

const CardBattleRecord* CardDataManager::FindBattle(int32 index) const {
    return index >= 0 && index < GetBattleCount() ? &GetBattle(index) : nullptr;
}
