#include "pickups/ItemPickup.h"

#include <cstring>
#include <new>

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "data/tbFileReader.h"
#include "framework/CardDataHooks.h"
#include "framework/DevoveItemTable.h"
#include "framework/FairyObjectLists.h"
#include "framework/HeroTypeDefs.h"
#include "framework/ItemDefines.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/ZovaDefines.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvChallenge.h"
#include "framework/gkEnvHud.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsCategories.h"
#include "pickups/PickupUtil.h"
#include "player/CrushDetector.h"
#include "player/Player.h"
#include "scene/tbSpawnPoint.h"
#include "system/tbAchievements.h"
#include "world/tbEnv.h"

int32 ItemPickup::s_skullsSeen = 0;
bool ItemPickup::s_finalSkullShown = false;
bool ItemPickup::s_healthUpgradeTaken = false;
bool ItemPickup::s_itemSwap = true;

namespace {

constexpr int32 kFlag_NoKeyItemA = 202, kFlag_NoKeyItemB = 206;
constexpr int32 kItemPickupFlag_SongMoney = 233, kItemPickupFlag_FixedDrops = 266;
constexpr int32 kPalette_OwnedScroll = 152;
constexpr int32 kSound_CollectedBefore = 286;
constexpr int32 kItemPickupMaxHealthUpgrades = 6;
constexpr int32 kRelicsPerSlot = 37;
constexpr f32 kClockItemSeconds = 5.0f;
/// Idle bobs of Pickup's table: a gentle bob, and hops for the key collectables.
constexpr int32 kItemPickupIdle_Bob = 1, kItemPickupIdle_Hop = 4;
/// A coin, skull or card collected stays gone for this visit of the level only.
constexpr uint32 kItemPickupPersist_Visit = 1;
/// A placed coin or skull keeps whether it was collected in its point's first kept value.
constexpr uint32 kItemPickupKept_Collected = 0;
constexpr f32 kItemPickupCollected = 1.0f;
/// The bit of the map hint key item in the save's key item flags.
constexpr uint32 kItemPickupKeyItem_MapHint = 0x1u;
/// The bits of the two artifacts: either realm's artifact, then the one from the grave.
constexpr uint32 kItemPickupKeyItem_Artifact = 0x2u, kItemPickupKeyItem_GraveArtifact = 0x4u;
/// A card laid out at a point prompts almost at once; one that dropped waits the usual second.
constexpr f32 kItemPickupPlacedCardPrompt = 1.0f / 6.0f, kItemPickupDroppedCardPrompt = 1.0f;
constexpr f32 kItemPickupHalfSize = 0.8f, kItemPickupDecreeHalfHeight = 0.6f;
/// The reclaim card's sprite sits this far above its point.
constexpr f32 kItemPickupReclaimRise = 1.5f;
/// No frame to hold: the sequence plays.
constexpr int32 kItemPickupPlaySequence = -1;
constexpr int32 kItemPickupNoPalette = -1;
/// Song scroll bits in the save.
constexpr int32 kItemPickupSongCount = 64;
/// The curios, first to last, are the reaper's relics from this one on.
constexpr int32 kItemPickupFirstCurioRelic = 13;
/// The second run of curios, glove to hammer, are relics from this one on.
constexpr int32 kItemPickupFirstGloveRelic = 25;
/// The relic an item of the first run stands for: the fire wand is relic 1, the chalices follow
/// the bouncy ball.
constexpr int32 ItemPickupRelicOf(int32 item) { return item - ItemDefines::kItem_FireWand + 1; }
constexpr int32 kItemPickupRelic_FirstChalice = ItemPickupRelicOf(ItemDefines::kItem_Chalice);
constexpr int32 kItemPickupRelic_SecondChalice = ItemPickupRelicOf(ItemDefines::kItem_ChaliceSecond);
/// The caltrops are the last curio's relic.
constexpr int32 kItemPickupRelic_Caltrops =
    ItemDefines::kItem_Caltrops - ItemDefines::kItem_FirstCurio + kItemPickupFirstCurioRelic;
/// The relics a chalice decree counts as: the first chalice's, then the second's.
constexpr int32 kItemPickupRelic_FirstDecree = 35, kItemPickupRelic_SecondDecree = 36;
/// The armour the two Redirav items stand for (1-based, as GrantArmor counts).
constexpr int32 kItemPickupArmor_Redirav = 7;
/// The mystery cards come in runs of one item per card pack.
constexpr int32 kItemPickupCardPacks = 4;

bool InRun(int32 id, int32 first, int32 last) { return id >= first && id <= last; }

const char* const kDishes[] = {"bubbleDragonSteak", "royalFeast",
                               "stewedFrogLegs",    "rawAngler",
                               "fairyFricasee",     "crownRoastOfMole",
                               "dudadiRazSurprise", "peanutButterAndJellyfish",
                               "chilledDireWolf",   "blackenedBlackGryphonTail",
                               "braisedWhelpsTail"};

bool IsCampaign(uint32 type) { return g_saveSlot.uPlayerType == type; }

/// The definitions write "no such path" as empty or as one blank.
bool HasText(const char* text) { return text && text[0] != '\0' && std::strcmp(text, " ") != 0; }

/// Items whose row names no picture, or a bundle the data lacks, show the plain gem picture.
constexpr const char* kNoPicture = "objects/gems.anb";

const char* PictureOf(const char* bundle, int32 item) {
    if (!HasText(bundle)) return kNoPicture;
    if (tbFileReader::IsAvailable(bundle)) return bundle;
    tbLog("ItemPickup: item %d's bundle \"%s\" is not in the data; it shows the plain picture\n", item, bundle);
    return kNoPicture;
}

/// Collectables that stay where they are placed: no magnet pulls them and a spawn point does
/// not drop them.
bool StaysPlaced(int32 item) {
    using namespace ItemDefines;
    return item == kItem_SongScroll || item == kItem_DevoveCoin || item == kItem_CardPickup ||
           item == kItem_CrownCoin || item == kItem_BloodSkull;
}

/// Every player of the level, or the collector alone outside co-op.
template <typename Fn>
void ForEachPlayer(Player* collector, Fn fn) {
    if (!PlayerUtil::IsCoop()) {
        fn(collector);
        return;
    }
    for (int32 i = 0; i < PlayerUtil::GetPlayerCount(); ++i) {
        if (gkEnvPlayer* p = PlayerUtil::GetPlayer(i)) fn(static_cast<Player*>(p));
    }
}

void Found() { g_sessionManager.GetLevelState().m_pickupFlag = true; }
void Save() { g_saveManager.Save(true); }
void ItemPickupUnlock(int32 achievement) {
    if (tbAchievements::Exists()) tbAchievements::GetInstance()->Unlock(achievement, 0.0f, false);
}

bool HasRelic(int32 relic) { return relic >= 0 && relic < 64 && ((g_saveSlot.uSubWeaponCollected >> relic) & 1u); }

/// Every alchemy item but the potion owned in the working slot.
bool OwnsEveryAlchemyItem() {
    constexpr int32 kPotionItem = 62;
    for (int32 i = 0; i < DevoveItemTable::kRowCount; ++i) {
        const int32 item = DevoveItemTable::GetRow(i).item;
        if (item != kPotionItem && !DevoveItemTable::IsOwned(g_saveSlot, item)) return false;
    }
    return true;
}

int32 CountEmptyChalices() {
    int32 empty = 0;
    for (uint32 chalice : g_saveSlot.rChaliceContents) empty += chalice == 0 ? 1 : 0;
    return empty;
}

bool HasRelics(int32 first, int32 last, bool upgraded) {
    for (int32 r = first; r <= last; ++r) {
        if (!HasRelic(r)) return false;
        if (upgraded && r < kRelicsPerSlot && g_saveSlot.rSubWeaponUpgradeLevel[r] == 0) return false;
    }
    return true;
}

/// Relic grant of an item: item ids 35 to 44 are relics 1 to 10.
void GrantRelic(Player* collector, int32 relic, bool magic) {
    ForEachPlayer(collector, [relic, magic](Player* p) {
        p->CollectSubWeapon(relic, true);
        if (magic) p->AddMagic(20);
    });
}

void GrantArmor(Player* collector, int32 armor) {
    g_saveSlot.uPlayerArmor = uint32(armor);
    if (armor >= 1 && armor <= 8) g_saveSlot.uArmorCollected |= 1u << (armor - 1);
    ForEachPlayer(collector, [armor](Player* p) { p->SetArmorOnly(armor); });
}

}  // namespace

int32 ItemPickup::RemapItem(int32 itemId) {
    using namespace ItemDefines;
    // The plain magic refills stand for each campaign's own refill.
    const bool large = itemId == kItem_MagicLarge;
    if (itemId != kItem_MagicSmall && itemId != kItem_MagicLarge) return itemId;
    if (IsCampaign(kPlayerType_Zova)) return large ? kItem_ZovaMagicLarge : kItem_ZovaMagicSmall;
    if (IsCampaign(kPlayerType_Devove)) return large ? kItem_DevoveMagicLarge : kItem_DevoveMagicSmall;
    if (IsCampaign(kPlayerType_Devedid))
        return large ? (s_itemSwap ? kItem_DevedidMagicLarge : itemId) : kItem_DevedidMagicSmall;
    return itemId;
}

void ItemPickup::ResetLevelItems() {
    s_skullsSeen = 0;
    s_finalSkullShown = false;
}

ItemPickup::ItemPickup(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, int32 itemId)
    : Pickup(env, spawnPoint, position), m_itemId(itemId) {
    ReadPlacedItem(spawnPoint);
    if (!IsValidItem(m_itemId)) tbLog("ItemPickup: item %d is not an item; it gives nothing\n", m_itemId);
    // The rod is kept for good once taken: a room entered again does not lay it out (and its
    // prompt) a second time.
    if (m_itemId == kFishingRodItem && PlayerUtil::HasFishingRod()) SetFlag(kFlag_DestroyPending);
    SetupArtifact();
    m_itemId = RemapItem(m_itemId);
    const bool staysPlaced = StaysPlaced(m_itemId);
    if (staysPlaced) {
        m_noAttract = true;
        if (m_itemId != ItemDefines::kItem_SongScroll && spawnPoint)
            spawnPoint->SetPersistMode(kItemPickupPersist_Visit);
    }
    SetupPicture(staysPlaced);
    SetupKind(spawnPoint);
    // The newest alchemist coin still to be found is the one the companions fly to.
    if (m_itemId == ItemDefines::kItem_DevoveCoin && !IsShowingCollected() && !IsDestroyPending()) {
        FairyObjectLists::Set(FairyObjectLists::kSlot_ItemPickup, this);
    }
}

// A level may name the item its point holds, by the item table's name.
void ItemPickup::ReadPlacedItem(tbSpawnPoint* spawnPoint) {
    const char* named = spawnPoint ? spawnPoint->GetProperty("ITEM") : nullptr;
    if (!named) return;
    const int32 found = ItemDefines::FindByName(named);
    if (found > 0)
        m_itemId = found;
    else
        tbLog("ItemPickup: no item is named \"%s\"; the point keeps item %d\n", named, m_itemId);
}

// Both artifact items lay out the same artifact, which is not there once the map hint is held
// or the level's flags say the artifact is gone.
void ItemPickup::SetupArtifact() {
    using namespace ItemDefines;
    if (m_itemId != kItem_ArtifactChaos && m_itemId != kItem_ArtifactZare) return;
    m_itemId = kItem_ArtifactZare;
    m_idleStyle = kItemPickupIdle_Hop;
    if ((g_saveSlot.uKeyItemFlags & kItemPickupKeyItem_MapHint) || g_sessionManager.IsFlagSet(kFlag_NoKeyItemA) ||
        g_sessionManager.IsFlagSet(kFlag_NoKeyItemB)) {
        SetFlag(kFlag_DestroyPending);
    }
}

// The item's row chooses the picture; the reaper's food, the health meal (a random dish) and
// the card show pictures of their own.
void ItemPickup::SetupPicture(bool staysPlaced) {
    using namespace ItemDefines;
    tbVector3 half(kItemPickupHalfSize, kItemPickupHalfSize, 1.0f);
    if (m_itemId >= kItem_DecreeEmpty && m_itemId <= kItem_LastDecreeContent) half.y = kItemPickupDecreeHalfHeight;

    const ItemDefinition& def = ItemDefines::Get(IsValidItem(m_itemId) ? m_itemId : kItem_None);
    const char* path = PictureOf(def.iconAnim, m_itemId);
    const char* sequence = HasText(def.sequence) ? def.sequence : "idle";
    int32 frame = def.frame;
    const bool reaperFood = IsCampaign(kPlayerType_Devedid) && m_itemId >= kItem_Apple && m_itemId <= kItem_Chicken;
    static const char* const kReaperFood[] = {"objects/appleDevedid.anb", "objects/carrotDevedid.anb",
                                              "objects/chickenDevedid.anb"};
    if (reaperFood) path = PictureOf(kReaperFood[m_itemId - kItem_Apple], m_itemId);
    if (m_itemId == kItem_HealthUpgrade) {
        path = PictureOf("objects/food.anb", m_itemId);
        sequence = kDishes[tbRandom::Next() % (sizeof(kDishes) / sizeof(kDishes[0]))];
        frame = kItemPickupPlaySequence;
    }
    if (m_itemId == kItem_CardPickup) {
        path = PictureOf("objects/card.anb", m_itemId);
        sequence = "Default";
        frame = kItemPickupPlaySequence;
    }
    Setup(path, sequence, half, frame, true, !staysPlaced);
    if (def.animPalette != kItemPickupNoPalette && m_anim && PaletteManager::Exists()) {
        m_anim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(def.animPalette, true));
    }
    m_collectSound = def.collectSound;
    m_sparkleCount = uint8(def.vanishParticle > 0 ? def.vanishParticle : 1);
}

void ItemPickup::SetupKind(tbSpawnPoint* spawnPoint) {
    using namespace ItemDefines;
    switch (m_itemId) {
        case kItem_SongScroll: SetupSongScroll(spawnPoint); break;
        case kItem_CardPickup: SetupCard(spawnPoint); break;
        case kItem_CardReclaimAll:
            m_timed = false;
            if (m_anim) m_anim->SetOffset(m_anim->GetOffset() + tbVector3(0.0f, kItemPickupReclaimRise, 0.0f));
            break;
        case kItem_BloodSkull: SetupSkull(spawnPoint); break;
        case kItem_CrownCoin:
        case kItem_DevoveCoin: SetupCollectableCoin(spawnPoint); break;
        case kItem_DevoveHealthPotion:
        case kItem_DevoveHealthPotionPickup: m_timed = true; break;
        case kItem_HealthUpgrade: m_timed = false; break;
        default:
            if (m_itemId >= kItem_FirstCurio && m_itemId <= kItem_SkeletonSummon) SetupCurio(spawnPoint);
            break;
    }
}

// A scroll of a song already collected shows in the owned palette.
void ItemPickup::SetupSongScroll(tbSpawnPoint* spawnPoint) {
    if (m_crushDetector) m_crushDetector->m_enabled = false;
    if (!spawnPoint) {
        SetTypeKey(kTypeKey_SongScroll);
    } else {
        SetTypeKey(int32(spawnPoint->GetType()));
        m_songIndex = spawnPoint->GetPropertyInt("SONG", 0);
    }
    if (m_songIndex >= 0 && m_songIndex < kItemPickupSongCount &&
        ((g_saveSlot.uSongScrollsCollected >> m_songIndex) & 1u) && m_anim && PaletteManager::Exists()) {
        m_anim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(kPalette_OwnedScroll, true));
    }
    m_idleStyle = kItemPickupIdle_Hop;
    SetFilter(0, kPhysCategory_Carrier | kPhysCategory_Player);
}

void ItemPickup::SetupCard(tbSpawnPoint* spawnPoint) {
    SetTypeKey(kTypeKey_Card);
    m_timed = false;
    const CardDataHooks& cards = CardDataHooks::Get();
    const char* named = spawnPoint ? spawnPoint->GetProperty("card") : nullptr;
    const int32 found = named && cards.findCard ? cards.findCard(named) : 0;
    // Without card data (or a name it has) the card item holds card 1.
    m_cardIndex = found > 0 ? found : 1;
    const char* appearOn = spawnPoint ? spawnPoint->GetProperty("appearOn") : nullptr;
    const bool cardiaGone =
        appearOn && std::strcmp(appearOn, "cardiaWin") == 0 && !(cards.isBattleWon && cards.isBattleWon("cardia2"));
    if (cardiaGone || (found > 0 && g_saveSlot.HasCard(uint32(found)))) SetFlag(kFlag_DestroyPending);
}

// A skull not yet collected counts toward the level's skulls; the last one of the campaign
// shows the final skull's picture.
void ItemPickup::SetupSkull(tbSpawnPoint* spawnPoint) {
    SetTypeKey(kTypeKey_Skull);
    m_timed = false;
    if (spawnPoint && spawnPoint->GetCreationVector().x < 0.0f) FlipFacing();
    if (spawnPoint && spawnPoint->GetKeptValue(kItemPickupKept_Collected) == kItemPickupCollected) {
        if (spawnPoint->HasProperty("COLLECT_HIDE")) SetFlag(kFlag_DestroyPending);
        return;
    }
    if (!s_finalSkullShown && int32(g_saveSlot.CountStageCollectables()) == kSkullTotal - s_skullsSeen) {
        m_isFinalSkull = 1;
        s_finalSkullShown = true;
        if (m_anim) {
            m_anim->SetAnimResource(PictureOf("objects/bloodSkullFinal.anb", m_itemId));
            m_anim->PlaySequence("idle", -1, 1.0f, true);
        }
    }
    ++s_skullsSeen;
    m_countsSkull = 1;
}

// A coin already collected is hidden or shows its collected look.
void ItemPickup::SetupCollectableCoin(tbSpawnPoint* spawnPoint) {
    m_timed = false;
    if (!spawnPoint || spawnPoint->GetKeptValue(kItemPickupKept_Collected) != kItemPickupCollected) return;
    if (spawnPoint->HasProperty("COLLECT_HIDE")) {
        SetFlag(kFlag_DestroyPending);
    } else if (m_anim) {
        m_anim->PlaySequence("idleCollected", -1, 1.0f, true);
    }
}

// A curio is a relic of the reaper's: a placed one he holds is not laid out again.
void ItemPickup::SetupCurio(tbSpawnPoint* spawnPoint) {
    const int32 relic = m_itemId - ItemDefines::kItem_FirstCurio + kItemPickupFirstCurioRelic;
    if (spawnPoint && HasRelic(relic)) SetFlag(kFlag_DestroyPending);
    m_timed = false;
    m_idleStyle = kItemPickupIdle_Bob;
}

ItemPickup::~ItemPickup() {
    if (m_isFinalSkull) s_finalSkullShown = false;
    if (m_countsSkull && s_skullsSeen > 0) --s_skullsSeen;
}

void ItemPickup::LoadSprite() {
    if (!m_anim || !IsValidItem(m_itemId)) return;
    const ItemDefinition& def = ItemDefines::Get(m_itemId);
    m_anim->SetAnimResource(PictureOf(def.iconAnim, m_itemId));
    m_anim->PlaySequence(HasText(def.sequence) ? def.sequence : "idle", -1, 1.0f, true);
    if (def.frame >= 0) {
        m_anim->SetSpeed(0.0f);
        m_anim->SetFrame(def.frame);
    }
    if (PaletteManager::Exists()) {
        m_anim->SetOverridePalette(
            def.animPalette != -1 ? PaletteManager::GetInstance()->GetPalette(def.animPalette, true) : nullptr);
    }
}

void ItemPickup::SetItem(int32 itemId) {
    m_itemId = itemId;
    LoadSprite();
}

bool ItemPickup::IsShowingCollected() const { return m_anim && m_anim->IsPlaying("idleCollected"); }

void ItemPickup::ShowCollectPrompt(f32 seconds) {
    gkEnv* screen = PickupUtil::GetGameplayScreen(GetEnv());
    if (gkEnvHud* hud = screen ? screen->GetHud(0) : nullptr) hud->ShowItemInfoPrompt(m_itemId, seconds);
}

void ItemPickup::OnDestroy() {
    tbSpawnPoint* point = GetSpawnPoint();
    if (!point) return;
    if (m_itemId == 31) point->SetFlag(true);
    if ((m_pickupFlags & kPickup_KeepLinks) && GetState() == kState_WaitCarrierDeath) {
        point->MarkRemoved();
        ClearSpawnPoint();
    }
}

void ItemPickup::OnReturned(tbActor*) {
    tbSpawnPoint* point = GetSpawnPoint();
    if (m_itemId != 137 || !point || point->GetKeptValue(0) != 1.0f) return;
    point->SetKeptValue(0, 0.0f);
    if (g_saveSlot.uCoinCollectables > 0) --g_saveSlot.uCoinCollectables;
}

void ItemPickup::CheckFullUpgrades(bool armorReward) {
    const uint32 hero = g_saveSlot.uPlayerType;
    const uint32 health = g_saveSlot.uPlayerHealthUpgrade, magic = g_saveSlot.uPlayerMagicUpgrade;
    const bool gear = HeroTypeDefs::HasAllArmor(hero, g_saveSlot.uArmorCollected & 0xffu) &&
                      HeroTypeDefs::HasAllUpgrades(hero, g_saveSlot.uPlayerUpgrades);
    switch (hero) {
        case kPlayerType_Gorvin:
            if (health >= 6 && magic >= 7 && gear && HasRelics(1, 12, false)) ItemPickupUnlock(3);
            break;
        case kPlayerType_Devove:
            if (health >= 3 && magic >= 2 && gear && OwnsEveryAlchemyItem()) ItemPickupUnlock(47);
            break;
        case kPlayerType_Devedid:
            if (health >= 6 && magic >= 3 && gear && HasRelics(13, 23, true)) ItemPickupUnlock(67);
            if (health >= 6 && magic >= 3 && !(g_saveSlot.uDialogueFlags & 0x800000u)) ItemPickupUnlock(74);
            break;
        case kPlayerType_Zova:
            if (health >= 6 && magic >= 7 && gear && HasRelics(25, 33, false)) ItemPickupUnlock(87);
            break;
        default: break;
    }
    if (armorReward && HeroTypeDefs::HasAllUpgrades(kPlayerType_Gorvin, g_saveSlot.uPlayerUpgrades))
        ItemPickupUnlock(19);
}

int32 ItemPickup::PickRandomCard(int32 cardClass, bool preferNew) {
    const CardDataHooks& cards = CardDataHooks::Get();
    const int32 card = cards.pickRandomCard ? cards.pickRandomCard(cardClass, preferNew) : 0;
    // With no card to draw (or no card data) the draw falls back to card 1.
    return card > 0 ? card : 1;
}

int32 ItemPickup::DrawPackCard(int32 pack, bool preferNew) {
    if (!CardDataHooks::Get().pickRandomCard) {
        static bool s_told = false;
        tbLogOnce(s_told, "ItemPickup: no card data is loaded; every pack draws card 1\n");
    }
    return PickRandomCard(pack, preferNew);
}

void ItemPickup::CollectCoin(Player* collector) {
    Found();
    if (IsShowingCollected()) {
        m_sparkleCount = 1;
        m_collectSound = kSound_CollectedBefore;
        return;
    }
    if (g_sessionManager.IsFlagSet(kItemPickupFlag_FixedDrops)) collector->AddMoney(25);
    m_collectStyle = m_itemId == 137 ? (m_isFinalSkull ? kCollect_CarriedFinal : kCollect_Carried)
                                     : (m_itemId == 184 ? kCollect_RiseDebris : kCollect_RiseBurst);
    tbSpawnPoint* point = GetSpawnPoint();
    if (!point) {
        ++g_saveSlot.uCoinCollectables;
        return;
    }
    if (m_itemId == 184 && point->HasProperty("RIROZUDOID")) {
        const int32 id = point->GetPropertyInt("RIROZUDOID", -1);
        const gkEnv* screen = PickupUtil::GetGameplayScreen(GetEnv());
        const int32 group = screen ? screen->GetRirozudoGroup() : -1;
        constexpr int32 kGroups = int32(sizeof(g_saveSlot.rRirozudoFlags) / sizeof(g_saveSlot.rRirozudoFlags[0]));
        if (id >= 0 && id < 32 && group >= 0 && group < kGroups) g_saveSlot.rRirozudoFlags[group] |= 1u << id;
    }
    if (point->GetKeptValue(0) == 1.0f) return;
    point->SetKeptValue(0, 1.0f);
    ++g_saveSlot.uCoinCollectables;
    CheckStageCollectables();
}

void ItemPickup::CheckStageCollectables() {
    const uint32 stage = g_saveSlot.CountStageCollectables();
    if (IsCampaign(kPlayerType_Devove) && stage >= 420) ItemPickupUnlock(46);
    if (IsCampaign(kPlayerType_Zova) && stage >= 135) ItemPickupUnlock(86);
}

bool ItemPickup::ApplyTo(Player* collector) {
    if (!collector) return false;
    m_promptDelay = -1.0f;
    if (!IsValidItem(m_itemId)) {
        tbLog("ItemPickup: item %d is not an item; no reward\n", m_itemId);
        return true;
    }
    if (!GrantReward(collector)) {
        m_state.SetState(kState_KnockedLoose);
        return false;
    }
    const int32 id = m_itemId;
    if (InRun(id, ItemDefines::kItem_FirstAlchemyGear, ItemDefines::kItem_LastAlchemyGear)) {
        DevoveItemTable::SetOwned(g_saveSlot, id);
        Prompt();
        Found();
        CheckFullUpgrades(false);
    }
    if (IsCampaign(kPlayerType_Devove) && (InRun(id, ItemDefines::kItem_FireWand, ItemDefines::kItem_SpecialPickup) ||
                                           id == ItemDefines::kItem_DevoveChalicePandemonium)) {
        Found();
    }
    if (m_promptDelay >= 0.0f) ShowCollectPrompt(m_promptDelay);
    return true;
}

bool ItemPickup::GrantReward(Player* collector) {
    using namespace ItemDefines;
    const int32 id = m_itemId;
    const bool battle = IsBattle();
    const bool food = id == kItem_Apple || id == kItem_Carrot || id == kItem_Chicken || id == kItem_BattleChickenFlying;
    if (food && battle) collector->OnBattleFoodEaten();
    switch (id) {
        case kItem_Apple:
        case kItem_Carrot:
        case kItem_Chicken:
        case kItem_BattleChickenFlying:
        case kItem_MagicSmall:
        case kItem_MagicLarge:
        case kItem_DevoveMagicSmall:
        case kItem_DevoveMagicLarge:
        case kItem_ZovaMagicSmall:
        case kItem_ZovaMagicLarge:
        case kItem_DevedidMagicSmall:
        case kItem_DevedidMagicLarge: return GrantRestorer(collector, id, battle);
        case kItem_HealthUpgrade:
        case kItem_ZovaHealthUpgrade:
        case kItem_UpgradeWill: return GrantHealthUpgrade(collector, id);
        case kItem_MagicUpgrade:
        case kItem_ZovaMagicUpgrade:
        case kItem_UpgradeDarkness:
        case kItem_DevoveMagicUpgrade: return GrantMagicUpgrade(collector, id);
        case kItem_ArmorZare:
        case kItem_GorvinBlue:
        case kItem_ChargeUpgrade:
        case kItem_BigDigUpgrade:
        case kItem_SparkUpgrade:
        case kItem_PowerUpRisk: return GrantUpgradeItem(collector, id);
        case kItem_SongScroll: return GrantSongScroll(collector);
        case kItem_MealTicket: return GrantMealTicket();
        case kItem_ZovaRose:
            if (GetSpawnPoint() || m_fromChest) g_saveSlot.uMealTicketCollected |= 0x1000u;
            Found();
            Prompt();
            return true;
        case kItem_TimeClock:
            // Five seconds back on the challenge's clock; outside a challenge it gives nothing.
            if (g_currentEnv && g_currentEnv->IsModeChallenge()) {
                if (gkEnvChallenge* challenge = g_currentEnv->GetChallengeManager())
                    challenge->AddTime(kClockItemSeconds);
            }
            return true;
        case kItem_Chalice:
        case kItem_ChaliceSecond:
        case kItem_DevoveChalicePandemonium:
        case kItem_Caltrops:
        case kItem_Decree:
        case kItem_DecreeSecond: return GrantRelicItem(collector, id);
        case kItem_IchorHealthMagic:
        case kItem_IchorInvincible:
        case kItem_IchorCelerity: return GrantIchorHealthMagic(id);
        case kItem_DevoveCoin:
        case kItem_BloodSkull:
        case kItem_CrownCoin: CollectCoin(collector); return true;
        case kItem_DevoveHealthPotion:
        case kItem_DevoveHealthPotionPickup: {
            const uint32 bag = (IsCampaign(kPlayerType_Zova) || g_saveSlot.uMealsToServe != 0) ? 10u : 5u;
            if (g_saveSlot.uPlayerPotion >= bag) return false;
            ++g_saveSlot.uPlayerPotion;
            Found();
            return true;
        }
        case kItem_DevoveHealthPotionMax: return GrantDevoveHealthPotionMax();
        case kItem_PotionBagBig:
            ++g_saveSlot.uMealsToServe;
            Found();
            CheckFullUpgrades(false);
            return true;
        case kItem_ArtifactChaos:
        case kItem_ArtifactZare:
        case kItem_ArtifactGraveGorvin:
        case kItem_CardPickup:
        case kItem_CardReclaimAll:
        case kItem_CardDeck: return GrantKeyItem(collector, id);
        default: break;
    }
    return GrantNumberedReward(collector, id);
}

// Food heals and the magic items fill the meter; the king's magic pays money once the game has been
// completed.
bool ItemPickup::GrantRestorer(Player* collector, int32 id, bool battle) {
    using namespace ItemDefines;
    switch (id) {
        case kItem_Apple: collector->Heal(battle ? 4 : 6); return true;
        case kItem_Carrot: collector->Heal(4); return true;
        case kItem_Chicken:
        case kItem_BattleChickenFlying: collector->Heal(20); return true;
        case kItem_MagicSmall: collector->AddMagic(5); return true;
        case kItem_MagicLarge: collector->AddMagic(30); return true;
        case kItem_DevoveMagicSmall: collector->AddMagic(10); return true;
        case kItem_DevoveMagicLarge: collector->AddMagic(50); return true;
        case kItem_ZovaMagicSmall:
        case kItem_ZovaMagicLarge:
            if (g_saveSlot.uGameCompleteCount == 0) {
                collector->AddMagic(id == kItem_ZovaMagicSmall ? 10 : 30);
            } else {
                collector->AddMoney(id == kItem_ZovaMagicSmall ? 40 : 100);
            }
            return true;
        case kItem_DevedidMagicSmall: collector->AddMagic(12); return true;
        case kItem_DevedidMagicLarge: collector->AddMagic(60); return true;
        default: return false;
    }
}

bool ItemPickup::GrantUpgradeItem(Player* collector, int32 id) {
    using namespace ItemDefines;
    switch (id) {
        case kItem_ArmorZare:
            GrantArmor(collector, 8);
            Found();
            if (g_sessionManager.GetLevelState().m_byte0) Prompt();
            g_sessionManager.GetLevelState().m_byte0 = 0;
            return true;
        case kItem_GorvinBlue:
            collector->SetWeapon(0);
            Found();
            CheckFullUpgrades(false);
            return true;
        case kItem_ChargeUpgrade:
        case kItem_BigDigUpgrade:
        case kItem_SparkUpgrade:
            collector->AddUpgradeFlags(1u << (id - 21), true);
            Prompt();
            Found();
            CheckFullUpgrades(false);
            return true;
        case kItem_PowerUpRisk: collector->AddUpgradeFlags(4u, false); return true;
        default: return false;
    }
}

bool ItemPickup::GrantRelicItem(Player* collector, int32 id) {
    using namespace ItemDefines;
    switch (id) {
        case kItem_Chalice:
        case kItem_ChaliceSecond:
            GrantRelic(collector,
                       HasRelic(kItemPickupRelic_FirstChalice) ? kItemPickupRelic_SecondChalice
                                                               : kItemPickupRelic_FirstChalice,
                       false);
            Prompt();
            CheckFullUpgrades(false);
            return true;
        case kItem_DevoveChalicePandemonium:
            GrantRelic(collector, kItemPickupRelic_SecondChalice, false);
            Prompt();
            CheckFullUpgrades(false);
            return true;
        case kItem_Caltrops: GrantRelic(collector, kItemPickupRelic_Caltrops, true); return true;
        case kItem_Decree:
        case kItem_DecreeSecond:
            GrantRelic(
                collector,
                HasRelic(kItemPickupRelic_FirstDecree) ? kItemPickupRelic_SecondDecree : kItemPickupRelic_FirstDecree,
                false);
            Prompt();
            CheckFullUpgrades(false);
            return true;
        default: return false;
    }
}

bool ItemPickup::GrantKeyItem(Player* collector, int32 id) {
    using namespace ItemDefines;
    switch (id) {
        case kItem_ArtifactChaos:
        case kItem_ArtifactZare:
            g_saveSlot.uKeyItemFlags |= kItemPickupKeyItem_Artifact;
            Prompt();
            return true;
        case kItem_ArtifactGraveGorvin:
            g_saveSlot.uKeyItemFlags |= kItemPickupKeyItem_GraveArtifact;
            Prompt();
            return true;
        case kItem_CardPickup:
            collector->AdjustCardCount(m_cardIndex, true, false);
            Prompt(GetSpawnPoint() ? kItemPickupPlacedCardPrompt : kItemPickupDroppedCardPrompt);
            return true;
        case kItem_CardReclaimAll:
            Prompt(GetSpawnPoint() ? kItemPickupPlacedCardPrompt : kItemPickupDroppedCardPrompt);
            return true;
        case kItem_CardDeck:
            Prompt();
            Found();
            return true;
        default: return false;
    }
}

// Armour, relics, chalice decrees, abilities, cards and battle items come in numbered runs whose
// place in the run picks the piece.
bool ItemPickup::GrantNumberedReward(Player* collector, const int32 id) {
    using namespace ItemDefines;
    if (InRun(id, kItem_ArmorNormal, kItem_ArmorRetrieval)) {
        GrantArmor(collector, id - kItem_ArmorNormal + 1);
        Found();
        CheckFullUpgrades(true);
    } else if (InRun(id, kItem_ArmorDevoveNormal, kItem_ArmorDevovePandemonium)) {
        GrantArmor(collector, id - kItem_ArmorDevoveNormal + 1);
        Found();
        CheckFullUpgrades(true);
    } else if (InRun(id, kItem_ArmorDevedidNormal, kItem_ArmorDevedidGarish)) {
        GrantArmor(collector, id - kItem_ArmorDevedidNormal + 1);
        Found();
        CheckFullUpgrades(true);
        Save();
    } else if (id == kItem_ArmorDevedidRedirav || id == kItem_ArmorDevedidRediravInitial) {
        if (id == kItem_ArmorDevedidRedirav) GrantArmor(collector, kItemPickupArmor_Redirav);
        g_saveSlot.uArmorCollected |= 1u << (kItemPickupArmor_Redirav - 1);
        Found();
        CheckFullUpgrades(true);
    } else if (InRun(id, kItem_ArmorZovaNormal, kItem_ArmorZovaFancy)) {
        GrantArmor(collector, id - kItem_ArmorZovaNormal + 1);
        Found();
        CheckFullUpgrades(true);
        Save();
    } else if (InRun(id, kItem_FireWand, kItem_BouncyBall)) {
        GrantRelic(collector, id - kItem_FireWand + 1, true);
        Prompt();
        CheckFullUpgrades(false);
    } else if (InRun(id, kItem_FirstCurio, kItem_SkeletonSummon) || InRun(id, kItem_DuelingGlove, kItem_HeartHammer)) {
        GrantCurio(collector, id);
    } else if (InRun(id, kItem_DecreeEmpty, kItem_LastDecreeContent)) {
        return GrantDecreeContent(collector, id);
    } else if (InRun(id, kItem_HealingTears, kItem_RollDamage) || InRun(id, kItem_FancyHud, kItem_FamilyPortrait)) {
        collector->AddUpgradeFlags(ZovaDefines::GetAbilityMask(id), true);
        Found();
        CheckFullUpgrades(false);
        Save();
        if (id == kItem_CardFinder) Prompt(1.0f);
    } else if (InRun(id, kItem_FirstMysteryCard, kItem_LastMysteryCard)) {
        const int32 card =
            PickRandomCard((id - kItem_FirstMysteryCard) % kItemPickupCardPacks + 1, id <= kItem_LastNewMysteryCard);
        collector->AdjustCardCount(card, true, false);
        Prompt();
    } else if (InRun(id, kItem_FirstCardCheat, kItem_LastCardCheat)) {
        Prompt();
        Found();
        Save();
    } else if (InRun(id, kItem_BattleIchorInvincible, kItem_BattleOrb)) {
        // The fighter queues it: it applies a moment later where this pickup was.
        collector->ApplyBattleItem(this, id, false, tbVector3());
    }
    return true;
}

// The curios are relics; one owned already is taken again without a prompt.
void ItemPickup::GrantCurio(Player* collector, const int32 id) {
    using namespace ItemDefines;
    const int32 relic = id <= kItem_SkeletonSummon ? id - kItem_FirstCurio + kItemPickupFirstCurioRelic
                                                   : id - kItem_DuelingGlove + kItemPickupFirstGloveRelic;
    const bool owned = HasRelic(relic);
    GrantRelic(collector, relic, true);
    if (!owned) {
        Prompt();
        Found();
    }
    if (id == kItem_RoyalTrumpets || id == kItem_DaggerLance || id == kItem_HeartHammer) Save();
}

// A decree's content fills the first empty chalice; with none empty the pickup waits (or only
// shows its prompt).
bool ItemPickup::GrantDecreeContent(Player* collector, const int32 id) {
    const int32 empty = CountEmptyChalices();
    if (empty == 0) {
        if (m_returnAfterHold) return false;
        Prompt(1.0f);
        return true;
    }
    GrantRelic(collector,
               g_saveSlot.rChaliceContents[0] == 0 ? kItemPickupRelic_FirstDecree : kItemPickupRelic_SecondDecree,
               false);
    for (uint32& chalice : g_saveSlot.rChaliceContents) {
        if (chalice == 0) {
            // The decree items hold contents 0 (empty) to 3 (fly) in their order.
            chalice = uint32(id - ItemDefines::kItem_DecreeEmpty);
            break;
        }
    }
    if (m_fromChest && !m_returnAfterHold) Prompt();
    Found();
    return true;
}

// A placed or chest ticket takes the next of the last three bits, one dropped by a foe the next of
// the first three.
bool ItemPickup::GrantMealTicket() {
    const int32 first = (GetSpawnPoint() || m_fromChest) ? 3 : 0;
    for (int32 bit = first; bit < first + 3; ++bit) {
        if (!(g_saveSlot.uMealTicketCollected & (1u << bit))) {
            g_saveSlot.uMealTicketCollected |= 1u << bit;
            break;
        }
    }
    Found();
    Prompt();
    return true;
}

bool ItemPickup::GrantHealthUpgrade(Player* collector, const int32 id) {
    using namespace ItemDefines;
    ForEachPlayer(collector, [](Player* p) {
        if (!p->CanGainHealth()) return;
        p->AddHealthUpgrade(2);
        p->Heal(2);
    });
    if (g_saveSlot.uPlayerHealthUpgrade < uint32(kItemPickupMaxHealthUpgrades)) ++g_saveSlot.uPlayerHealthUpgrade;
    s_healthUpgradeTaken = true;
    Found();
    CheckFullUpgrades(false);
    if (id == kItem_ZovaHealthUpgrade) Save();
    if (id == kItem_UpgradeWill) Prompt(0.1f);
    return true;
}

bool ItemPickup::GrantMagicUpgrade(Player* collector, const int32 id) {
    using namespace ItemDefines;
    ForEachPlayer(collector, [](Player* p) {
        p->AddMaxMagic(10);
        p->AddMagic(10);
    });
    if (id != kItem_ZovaMagicUpgrade || g_saveSlot.uPlayerMagicUpgrade < 7) ++g_saveSlot.uPlayerMagicUpgrade;
    Found();
    CheckFullUpgrades(false);
    if (id == kItem_ZovaMagicUpgrade) Save();
    return true;
}

bool ItemPickup::GrantSongScroll(Player* collector) {
    if (!g_sessionManager.IsFlagSet(kItemPickupFlag_SongMoney)) {
        if (m_songIndex > 0 && m_songIndex < 64) g_saveSlot.uSongScrollsCollected |= uint64(1) << m_songIndex;
        Found();
    }
    if (g_sessionManager.IsFlagSet(kItemPickupFlag_SongMoney) ||
        g_sessionManager.IsFlagSet(kItemPickupFlag_FixedDrops)) {
        collector->AddMoney(500);
    }
    return true;
}

bool ItemPickup::GrantIchorHealthMagic(const int32 id) {
    for (uint32& chalice : g_saveSlot.rChaliceContents) {
        if (chalice == 0) {
            chalice = uint32(id - 48);
            break;
        }
    }
    return true;
}

bool ItemPickup::GrantDevoveHealthPotionMax() {
    const uint32 bag = (IsCampaign(kPlayerType_Zova) || g_saveSlot.uMealsToServe != 0) ? 10u : 5u;
    if (!(g_saveSlot.uInfoFlags & 0x1u)) {
        g_saveSlot.uInfoFlags |= 0x1u;
        m_itemId = 64;
        Prompt();
        m_itemId = 63;
    }
    g_saveSlot.uPlayerPotion = bag;
    Found();
    return true;
}
