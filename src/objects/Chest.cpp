#include "objects/Chest.h"

#include <cstring>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "effects/AnimEffect.h"
#include "effects/DebrisEffect.h"
#include "effects/LightningFlashComponent.h"
#include "framework/DevoveItemTable.h"
#include "framework/DialogueManager.h"
#include "framework/EntityFactory.h"
#include "framework/ItemDefines.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/SubWeaponUtil.h"
#include "framework/gkEnvAutoScroll.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkEnvTalk.h"
#include "framework/gkLevelHooks.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "objects/ChestMerchant.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/Pickup.h"
#include "pickups/RirozudoPickup.h"
#include "player/Player.h"
#include "player/VelocityFadeComponent.h"
#include "render/tbCamera.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbGameCamera.h"

namespace {

constexpr Chest::TradeRow kTrades[] = {
    {93, 35, 2500, 2}, {99, 36, 2500, 128}, {100, 39, 6800, 32}, {96, 38, 6800, 16},
    {94, 37, 6800, 8}, {97, 40, 6800, 64},  {101, 42, 9000, 4},  {98, 41, 9000, 256},
};

struct KingLevelBits {
    int32 state;
    uint32 bits;
};
constexpr KingLevelBits kKingLevelBits[] = {{36, 0x10000}, {55, 0x20000}, {68, 0x40000}, {78, 0x80000}};

constexpr const char* kBundles[Chest::kKindCount] = {
    "objects/chest.anb",     "objects/chest_money.anb", "objects/chest.anb", "objects/chestWoodenFancy.anb",
    "objects/willBoost.anb", "objects/willBoost.anb",
};
constexpr const char* kRedBundle = "objects/chestRed.anb";
constexpr const char* kLiftBundle = "objects/chest_devedid_end.anb";
constexpr int32 kDarknessPalette = 480;
/// The lid that flies off, by kind.
constexpr int32 kLidDebris[Chest::kKindCount] = {9, 10, 9, 11, 12, 13};

struct MysteryCard {
    const char* name;
    const char* altName;
    int32 item;
};
constexpr MysteryCard kMysteryCards[] = {
    {"mystery1", "card_mystery_1", 171}, {"mystery1NoU", "card_mystery_1_NoU", 175},
    {"mystery2", "card_mystery_2", 172}, {"mystery2NoU", "card_mystery_2_NoU", 176},
    {"mystery3", "card_mystery_3", 173}, {"mystery3NoU", "card_mystery_3_NoU", 177},
    {"mystery4", "card_mystery_4", 174}, {"mystery4NoU", "card_mystery_4_NoU", 178},
};

constexpr const char* kNoTradeDialog = "NPC_relicChest_noTrade_01";
constexpr const char* kNoTradeIdleDialog = "NPC_relicChest_noTrade_04";
constexpr const char* kNoTradeBoughtDialog = "NPC_relicChest_noTrade_05";
/// The merchant springs out this far ahead of the chest and this high above it (lower when the
/// chest is held); a chest culled from mode 4 on lets its merchant be culled too.
constexpr f32 kMerchantAhead = 0.2f, kMerchantRise = 1.4f, kMerchantHeldRise = 0.2f;
constexpr int32 kMerchantCulledFrom = 4;
constexpr const char* kIdleDialog = "NPC_relicChest_03";

const tbVector3 kChestAnimOffset(0.0f, -0.8f, 3.0f);
const tbVector3 kChestBodyHalf(1.2f, 0.8f, 1.0f);
constexpr f32 kChestHealth = 1.0f;
constexpr uint32 kChestDefenseMask = 4;
constexpr uint32 kFishMask = kPhysMask_Solid & ~kPhysCategory_Platform;
constexpr f32 kDropGravity = 3.0f;
constexpr f32 kWorldGravity = -32.0f;

constexpr uint32 kChestHitFlag_Spectral = 0x4000000;
constexpr uint32 kChestHitFlag_Repeating = 0x2000000;
constexpr int32 kReaperBlinkKey = 330;
constexpr int32 kOpeningTypes[] = {4, 5, 19, 20, 26, 27, 32, 33, 40};

enum ChestSound : int32 {
    kChestSound_OpenBoost = 151,
    kChestSound_Open = 152,
    kChestSound_Give = 154,
    kChestSound_Push = 325
};
constexpr f32 kPushVolume = 0.8f;

constexpr f32 kPayoutSmallLimit = 350.0f, kPayoutQuickLimit = 500.0f;
constexpr f32 kPayoutSmallTime = 1.0f, kPayoutQuickTime = 1.3f;
constexpr f32 kPayoutSlowGap = 0.1f, kPayoutFastGap = 0.05f, kPayoutEndWait = 0.8f;
const tbVector3 kPayoutLift(0.0f, 0.15f, 0.0f);
constexpr f32 kFakeReactTime = 1.3f, kTalkExclaimTime = 1.0f, kTalkShopTime = 1.4f, kShopTalkTime = 1.2f;
constexpr int32 kExclaimEffect = 12;
constexpr f32 kHandOverMargin = 0.8f;
constexpr f32 kChestLiftRise = 2.0f, kChestLiftStartRise = 1.0f, kChestLiftTime = 2.0f, kChestLiftEnd = 2.1f;
constexpr uint32 kLiftCurve = 4;
constexpr f32 kSplitTime = 0.8f, kSplitBlinkStart = 0.7f, kSplitBlink = 0.05f;
const tbVector3 kBoostOffset(-0.8f, -0.4f, 0.0f);
const tbVector3 kReaperRelicLift(0.0f, 2.6f, 0.0f);

constexpr uint32 kRoseEncounterBit = 0x80000;
constexpr uint32 kDialogueFlag_Relic160 = 0x400000;
constexpr int32 kPriceRandomFlag = 98, kDemoFlag = 233, kNoMoneyFlag = 253;
constexpr int32 kChestRandomPriceBase = 500, kChestRandomPriceSpan = 9500, kChestDemoPrice = 100,
                kChestNoTradePrice = 9999;
constexpr uint32 kChestPersistGoneForVisit = 1;

bool ChestIs(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

bool IsRelicItem(int32 item) {
    return (item >= Chest::kItem_FirstRelic && item <= 47) ||
           (item >= Chest::kItem_FirstDevedidRelic && item <= Chest::kItem_LastDevedidRelic);
}

/// The first item of rows first..last whose key is `text`; 0 for none.
int32 FindItemByKey(const char* text, int32 first, int32 last) {
    for (int32 item = first; item <= last; ++item) {
        if (ChestIs(ItemDefines::Get(item).name, text)) return item;
    }
    return 0;
}

Pickup* MakeItemPickup(tbEnv* env, tbSpawnPoint* point, int32 item, const tbVector3& at) {
    static bool s_told = false;
    tbActor* actor = EntityFactory::CreateItemPickup(env, point, item, at);
    if (!actor) {
        tbLogOnce(s_told, "Chest: no item pickup class is registered; chest items are not handed over\n");
        return nullptr;
    }
    env->AddActor(actor);
    return dynamic_cast<Pickup*>(actor);
}

uint32 HeroType() { return LevelObjectUtil::GetHeroType(); }

}  // namespace

const Chest::TradeRow* Chest::FindTrade(int32 item) {
    for (const TradeRow& row : kTrades) {
        if (row.item == item) return &row;
    }
    return nullptr;
}

uint32 Chest::GetKingLevelBits(int32 gameState) {
    for (const KingLevelBits& row : kKingLevelBits) {
        if (row.state == gameState) return row.bits;
    }
    return 0;
}

const char* Chest::GetBundle(int32 kind, bool red) {
    if (red) return kRedBundle;
    return kBundles[(kind >= 0 && kind < kKindCount) ? kind : 0];
}

int32 Chest::GetPayoutMoney(int32 moneyDrop) { return moneyDrop >= kBigGem ? moneyDrop - kBigGem : moneyDrop; }

Chest::Chest(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& direction, bool red,
             int32 kindOverride)
    : tbActor(env, spawnPoint), m_registryNode(this), m_state(this) {
    SetTypeKey(kTypeKey);
    if (gkEnv* screen = LevelObjectUtil::GetGameplayScreen(env)) {
        screen->GetRegistry(gkEnv::kRegistry_Chests).PushBack(&m_registryNode);
    }
    AddComponent(&m_state, false);
    SetPosition(position);
    if (spawnPoint) ReadContents(spawnPoint, &red);
    if (kindOverride != 0) {
        if (kindOverride > 0 && kindOverride < kKindCount) {
            m_kind = kindOverride;
        } else {
            tbLog("Chest: kind %d is not one of the %d chest kinds; the chest keeps kind %d\n", kindOverride,
                  kKindCount, m_kind);
        }
    }
    if (g_sessionManager.IsFlagSet(kNoMoneyFlag)) {
        m_money = 0;
        if (m_item == 0) {
            if (spawnPoint) spawnPoint->SetPersistMode(kChestPersistGoneForVisit);
            SetFlag(kFlag_DestroyPending);
        }
    }

    m_anim = LevelObjectUtil::AddSprite(this, GetBundle(m_kind, red), kChestAnimOffset);
    if (m_kind == kKind_DarknessBoost && !red && PaletteManager::Exists()) {
        m_anim->GetRenderObject().m_palette = PaletteManager::GetInstance()->GetPalette(kDarknessPalette, false);
    }
    m_anim->PlaySequence("Default", -1, 1.0f, false);
    m_animOffset = m_anim->GetOffset();
    if (tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(env)) {
        const tbVector3 bottom(position.x, position.y - kChestBodyHalf.y, position.z);
        m_body = tbPhysicsUtils::CreateCharacterBody(world, this, tbCharacterBodyDef(bottom, kChestBodyHalf));
    }
    if (m_body) {
        AttachPhysicsComponent(m_body, true);
        m_body->SetCollisionFilter(0, 0);
        m_body->m_acceleration = tbVector3();
    }
    m_combat = new CombatCore(this);
    AddComponent(m_combat, true);
    m_combat->Init(env, m_anim, kChestHealth, kChestDefenseMask, 0);
    m_combat->SetOwnerEntity(this);
    m_combat->SetFollowFacing(false);
    m_flash = new LightningFlashComponent(this);
    m_flash->SetTargets(this, m_anim);
    AddComponent(m_flash, true);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    if (m_body) {
        m_fade = new VelocityFadeComponent(m_body);
        AddComponent(m_fade, true);
    }
    if (direction.x < 0.0f) FlipFacing();
    m_moneyTotal = m_money;
    m_state.SetState(kState_Closed);
    if (spawnPoint) m_state.SetState(PickStartState(spawnPoint));
}

Chest::~Chest() {
    if (m_payoutStarted && !m_given) SetTreasureMark(GetSpawnPoint(), true);
    RemoveComponent(&m_state);
}

void Chest::SetTreasureMark(tbSpawnPoint* point, bool interrupted) {
    if (!point) return;
    if (interrupted) {
        point->SetKeptValue(1, 1.0f);
        point->SetFlag(true);
    }
}

void Chest::SetEmpty(tbSpawnPoint* point) {
    point->SetFlag(false);
    point->SetKeptValue(0, 1.0f);
}

void Chest::ReadContents(tbSpawnPoint* point, bool* red) {
    const uint32 hero = HeroType();
    const bool alchemist = hero == kPlayerType_Devove;
    const bool king = hero == kPlayerType_Zova;
    ReadTreasure(point, red);
    ReadPrice(point);
    if (m_kind != kKind_Treasure || alchemist || king) ReadHeroContents(point, alchemist);
    if (point->HasProperty("FAKE")) {
        m_kind = kKind_Plain;
        m_fake = 1;
    }
    if (m_tradedItem != 0 && m_hasNpc) {
        const int32 relic = SubWeaponUtil::GetSubWeaponIndex(m_tradedItem);
        if (!g_saveSlot.IsSubWeaponCollected(relic)) SetDialog(kNoTradeDialog);
    }
    m_dialogBought = point->GetProperty("dialogBought");
}

void Chest::ReadTreasure(tbSpawnPoint* point, bool* red) {
    if (point->HasProperty("SONG")) {
        m_item = kItem_SongScroll;
        m_kind = kKind_Treasure;
        m_songIndex = point->GetPropertyInt("SONG", 0);
    } else if (point->HasProperty("MEAL")) {
        m_item = kItem_MealTicket;
        m_kind = kKind_Plain;
    }
    if (point->HasProperty("MERIT")) {
        m_item = kItem_MeritCoin;
        m_kind = kKind_Treasure;
    }
    if (point->HasProperty("ROSE")) {
        m_item = kItem_Rose;
        m_kind = kKind_Plain;
        *red = true;
        g_saveSlot.uMapEncounterFlags |= kRoseEncounterBit;
    }
    if (point->HasProperty("MONEYDROP")) {
        const int32 value = point->GetPropertyInt("MONEYDROP", 0);
        m_money = GetPayoutMoney(value);
        // Below the hand-over gem the whole value comes out of the chest and no 200 is added.
        if (value < kBigGem) m_handOverGem = 0;
        m_kind = kKind_Treasure;
    }
    if (point->HasProperty("BIGMONEY")) m_bigMoney = kBigMoneyFlag;
    if (const char* card = point->GetProperty("CARDDROP")) {
        m_kind = kKind_Treasure;
        bool mystery = false;
        for (const MysteryCard& row : kMysteryCards) {
            if (ChestIs(card, row.name) || ChestIs(card, row.altName)) {
                m_item = row.item;
                mystery = true;
                break;
            }
        }
        if (!mystery) {
            static bool s_told = false;
            tbLogOnce(s_told, "Chest: the card data is not loaded; named cards are not found and not given\n");
        }
    }
    if (point->HasProperty("RIROZUDOID")) {
        m_rirozudoId = point->GetPropertyInt("RIROZUDOID", -1);
        if (m_rirozudoId < 0 || m_rirozudoId >= SaveData::kRirozudoBitCount) {
            tbLog("Chest: treasure id %d lies outside its group's 32 bits; the chest is not recorded\n", m_rirozudoId);
            m_rirozudoId = -1;
        }
    }
}

void Chest::ReadPrice(tbSpawnPoint* point) {
    m_price = point->GetPropertyInt("price", 0);
    if (g_sessionManager.IsFlagSet(kPriceRandomFlag)) {
        const int32 word = g_sessionManager.GetLevelState().m_chestWord;
        m_price =
            word != 0 ? word : kChestRandomPriceBase + int32((tbRandom::Next() & 0x7fffffffu) % kChestRandomPriceSpan);
    }
    if (g_sessionManager.IsFlagSet(kDemoFlag)) m_price = kChestDemoPrice;
}

void Chest::ReadHeroContents(tbSpawnPoint* point, bool alchemist) {
    if (const char* loot = point->GetProperty("LOOTDROP")) ReadLootDrop(point, loot);
    if (alchemist) {
        if (const char* swap = point->GetProperty("PL_LOOTSWAP")) {
            if (const int32 offered = FindItemByKey(swap, kItem_FirstDevoveRelic, kItem_LastDevoveRelic)) {
                m_tradedItem = m_item;
                m_item = offered;
            }
        } else if (m_money == 0) {
            m_kind = kKind_Fancy;
        }
    }
    if (const char* dialog = point->GetProperty("dialog")) ReadMerchant(dialog);
    if (alchemist && point->HasProperty("PL_CHEST_NORMAL")) m_kind = kKind_Plain;
    ReadBoost(point);
}

void Chest::ReadMerchant(const char* dialog) {
    m_kind = kKind_Talking;
    m_hasNpc = 1;
    // The merchant stays silent until the lid is open and the chest's talking state
    // switches him on; the first talk then starts when the chest asks for it.
    if (const auto create = gkLevelHooks::Get().createTalk) m_npc = create(this, this);
    if (m_npc) {
        m_npc->SetTalkEnabled(false);
        AddComponent(m_npc, true);
    }
    SetDialog(dialog);
}

void Chest::ReadBoost(tbSpawnPoint* point) {
    const bool will = point->HasProperty("WILL_BOOST");
    const bool darkness = !will && point->HasProperty("DARKNESS_BOOST");
    if (will || darkness) {
        m_item = will ? kItem_WillBoost : kItem_DarknessBoost;
        m_kind = will ? kKind_WillBoost : kKind_DarknessBoost;
        m_boostIndex = point->GetPropertyInt("INDEX", 0) + (will ? 0 : 6);
        if (!IsBoostIndexValid()) {
            tbLog("Chest: boost %d lies outside the 32 boost bits; it is never recorded\n", m_boostIndex);
        } else if ((g_saveSlot.uMealTicketCollected >> m_boostIndex) & 1u) {
            point->SetFlag(false);
        }
    }
}

void Chest::ReadLootDrop(tbSpawnPoint* point, const char* text) {
    const uint32 hero = HeroType();
    const bool reaper = hero == kPlayerType_Devedid;
    const int32 first = reaper ? kItem_FirstDevedidRelic : kItem_FirstRelic;
    const int32 last = reaper ? kItem_LastDevedidRelic : kItem_LastRelic;
    if (const int32 relic = FindItemByKey(text, first, last)) m_item = relic;
    if (ChestIs(text, ItemDefines::Get(kItem_SongScroll).name)) {
        m_item = kItem_SongScroll;
        m_kind = kKind_Treasure;
    }
    if (std::strncmp(text, "decree", 6) == 0) {
        if (const int32 decree = FindItemByKey(text, kItem_FirstDecree + 1, kItem_LastDecree)) {
            m_item = decree;
            m_kind = kKind_Treasure;
        }
    }
    if (hero == kPlayerType_Devove && ChestIs(text, ItemDefines::Get(kItem_DevovePotion).name)) {
        m_item = kItem_DevovePotion;
        m_kind = kKind_Treasure;
        m_money = 0;
    }
    // The reaper's curios float where the chest would stand.
    if (reaper && m_item >= kItem_FirstDevedidRelic && m_item < kItem_LastDevedidRelic) {
        if (point->GetFlag()) {
            point->SetFlag(false);
            if (Pickup* relic = MakeItemPickup(GetEnv(), nullptr, m_item, GetPosition() + kReaperRelicLift)) {
                relic->HoldBobbing();
                relic->SetCullMode(tbActor::kCull_Never);
            }
        }
        SetFlag(kFlag_DestroyPending);
    }
}

bool Chest::IsTreasureRecorded() const {
    if (m_rirozudoId < 0) return false;
    const gkEnv* screen = LevelObjectUtil::GetGameplayScreen(GetEnv());
    const int32 group = screen ? screen->GetRirozudoGroup() : 0;
    if (group < 0 || group >= SaveData::kRirozudoGroup_Count) {
        tbLog("Chest: treasure group %d is not one of the slot's %d; the chest is not recorded\n", group,
              SaveData::kRirozudoGroup_Count);
        return false;
    }
    return g_saveSlot.IsRirozudoFlagSet(group, m_rirozudoId);
}

int32 Chest::PickStartState(tbSpawnPoint* point) {
    const uint32 hero = HeroType();
    if (point->GetFlag() && IsRelicItem(m_item)) {
        const int32 relic = SubWeaponUtil::GetSubWeaponIndex(m_item);
        if ((relic < SubWeaponUtil::kSubWeaponCount && g_saveSlot.IsSubWeaponCollected(relic)) ||
            (m_item == kItem_LastDevedidRelic && (g_saveSlot.uDialogueFlags & kDialogueFlag_Relic160))) {
            point->SetFlag(false);
        }
    }
    bool looted = !point->GetFlag();
    if (!looted) {
        if (IsTreasureRecorded()) {
            looted = true;
        } else if (point->GetKeptValue(0) == 1.0f) {
            // An interrupted hand-over is open again with all its contents.
            point->SetKeptValue(1, 0.0f);
            return IsTalking() ? kState_Talking : kState_Open;
        } else if (hero == kPlayerType_Devove && FindTrade(m_item) && DevoveItemTable::IsOwnedByCurrentSave(m_item)) {
            return kState_Talking;
        } else if (hero == kPlayerType_Zova && IsTalking()) {
            const uint32 bits = GetKingLevelBits(tbGameFlow::GetState());
            if (bits != 0 && (g_saveSlot.uHubFlags & bits) == bits) return kState_Talking;
        }
    }
    if (!looted) return kState_Closed;
    if (!IsTalking()) return kState_Done;
    const int32 relic = m_tradedItem ? SubWeaponUtil::GetSubWeaponIndex(m_tradedItem) : 0;
    SetDialog((m_tradedItem && !g_saveSlot.IsSubWeaponTurnedIn(relic)) ? kNoTradeBoughtDialog : m_dialogBought);
    return kState_Talking;
}

bool Chest::IsPresentable() const {
    switch (m_kind) {
        case kKind_Treasure:
        case kKind_Fancy:
        case kKind_WillBoost:
        case kKind_DarknessBoost: return true;
        case kKind_Plain: return m_item != 0;
        default: return false;
    }
}

bool Chest::IsOpening() const {
    const int32 state = m_state.GetState();
    return state == kState_Opening || state == kState_Open;
}

bool Chest::IsFinished() const {
    const int32 state = m_state.GetState();
    return state >= kState_Done && state <= kState_Talking;
}

void Chest::BeginOpen(Player* player) {
    m_opener.Set(player);
    if (m_fake || IsTalking()) {
        m_state.SetState(kState_Reaction);
    } else if (m_kind == kKind_Treasure) {
        m_state.SetState(kState_Payout);
    } else if (IsBoost()) {
        m_state.SetState(kState_Boost);
    }
}

void Chest::GiveContents(Player* player) {
    m_given = 1;
    LevelObjectUtil::PlaySound(m_sound, kChestSound_Give);
    tbEnv* env = GetEnv();
    if (player && m_item != 0) {
        tbVector3 at = player->GetPosition() + player->GetThrowVelocity(false);
        if (m_item == kItem_WillBoost || m_item == kItem_DarknessBoost) {
            at += tbVector3(player->IsFacingLeft() ? -kBoostOffset.x : kBoostOffset.x, kBoostOffset.y, 0.0f);
        }
        const bool passPoint = m_item == kItem_SongScroll || m_item == kItem_MealTicket || m_item == kItem_MeritCoin;
        if (Pickup* pickup = MakeItemPickup(env, passPoint ? GetSpawnPoint() : nullptr, m_item, at)) {
            if (IsBoost()) {
                if (player->IsFacingLeft() != pickup->IsFacingLeft()) pickup->FlipFacing();
                if (IsBoostIndexValid()) g_saveSlot.uMealTicketCollected |= 1u << m_boostIndex;
                pickup->GiveTo(tbVector3(), player->GetPlayerIndex());
            } else {
                pickup->TryCollectBy(player, true);
            }
        }
    } else if (player && m_kind == kKind_Treasure && m_handOverGem) {
        auto* gem = new RirozudoPickup(env, nullptr, player->GetPosition() + player->GetThrowVelocity(true), 5);
        env->AddActor(gem);
        gem->TryCollectBy(player, true);
    }
    if (m_state.GetState() != kState_Talking && m_kind != kKind_Treasure) m_state.SetState(kState_Done);
}

void Chest::SetOpenFacing() {
    m_state.SetState(kState_Open);
    m_side = IsFacingLeft() ? -1.0f : 1.0f;
}

void Chest::Push(f32 speed, f32 duration) {
    if (m_fade) m_fade->SetY(speed, duration);
    LevelObjectUtil::PlaySound(m_sound, kChestSound_Push, kPushVolume);
}

Player* Chest::GetOpener() const { return static_cast<Player*>(m_opener.Get()); }

void Chest::Drop() {
    SetGravityScale(kDropGravity);
    if (m_body) {
        uint32 category = 0, mask = 0;
        m_body->GetCollisionFilter(category, mask);
        m_body->SetCollisionFilter(category, mask | kFishMask);
    }
    m_state.SetState(kState_Open);
}

void Chest::SetVelocity(const tbVector3& velocity) {
    if (m_body) m_body->SetVelocity(velocity);
}

void Chest::SetGravityScale(f32 scale) {
    m_gravityScale = scale;
    if (m_body) m_body->m_acceleration = tbVector3(0.0f, kWorldGravity * scale, 0.0f);
}

f32 Chest::GetFallSpeed() const { return m_gravityScale * kWorldGravity; }

uint32 Chest::GetHitFlags(const AttackData& attack) {
    const int32 type = attack.GetType();
    if (type == 1) return 33;
    if (type == 28) return 0;
    if (type == 34 || type == 35) return 0x800021;
    if (type == 39) return 1;
    if (attack.GetAttacker() && attack.GetAttacker()->GetTypeKey() == kReaperBlinkKey) return 1;
    if (HeroType() == kPlayerType_Zova && type == 7 && attack.HasFlags(kChestHitFlag_Repeating)) return 1;
    for (int32 opening : kOpeningTypes) {
        if (type == opening) return 33;
    }
    return attack.HasFlags(kChestHitFlag_Spectral) ? 33 : 0;
}

void Chest::PrepareHit(AttackData& attack) { attack.SetDamage(0.0f); }

void Chest::OnDamaged(const AttackData& attack) {
    if (m_state.GetState() != kState_Closed || m_state.IsStatePending()) return;
    m_side = attack.GetKnockbackDir().x;
    m_state.SetState(kState_Opening);
}

void Chest::OnEvent(int32 code) {
    if (code == kNpcEvent_Finished) {
        m_dialogFinished = 1;
        return;
    }
    if (code != kNpcEvent_Idle || !m_dialogFinished) return;
    m_dialogFinished = 0;
    const uint32 hero = HeroType();
    if (hero == kPlayerType_Zova) return;
    if (hero == kPlayerType_Devove) {
        if (m_tradedItem && !g_saveSlot.IsSubWeaponCollected(SubWeaponUtil::GetSubWeaponIndex(m_tradedItem))) {
            SetDialog(kNoTradeIdleDialog);
        }
        return;
    }
    SetDialog(kIdleDialog);
}

void Chest::OnEnterState() {
    tbSpawnPoint* point = GetSpawnPoint();
    switch (m_state.GetState()) {
        case kState_Closed: m_anim->PlaySequence("Default", -1, 1.0f, false); break;
        case kState_Opening: {
            m_anim->PlaySequence("open", 1, 1.0f, true);
            if (m_side == 0.0f) m_side = FacingSign();
            const tbVector3 at = GetPosition();
            if (IsBoost()) {
                DebrisEffect::SpawnChestParticles(GetEnv(), at, m_side);
                LevelObjectUtil::PlaySound(m_sound, kChestSound_OpenBoost);
            } else {
                LevelObjectUtil::PlaySound(m_sound, kChestSound_Open);
            }
            DebrisEffect::SpawnChestLock(GetEnv(), at, m_side, kLidDebris[m_kind]);
            if (point) point->SetKeptValue(0, 1.0f);
            break;
        }
        case kState_Open:
            m_anim->PlaySequence(IsBoost() ? "openWaiting" : "opened", -1, 1.0f, false);
            if (m_extraAnim) m_extraAnim->SetVisible(false);
            break;
        case kState_Payout:
        case kState_Boost:
            m_anim->PlaySequence("opened", -1, 1.0f, false);
            m_payoutTimer = kFirstPayoutDelay;
            m_side = FacingSign();
            if (point) point->SetFlag(false);
            m_payoutWait = 0.0f;
            m_payoutStarted = 1;
            break;
        case kState_Done:
            m_anim->PlaySequence("opened", -1, 1.0f, false);
            if (point) point->SetFlag(false);
            Record();
            break;
        case kState_Shop:
            m_anim->PlaySequence("opened", -1, 1.0f, false);
            OpenShop(false);
            if (HeroType() == kPlayerType_Zova && IsTalking())
                g_saveSlot.uHubFlags |= GetKingLevelBits(tbGameFlow::GetState());
            break;
        case kState_Talking:
            m_anim->PlaySequence("opened", -1, 1.0f, false);
            if (m_npc) m_npc->SetTalkEnabled(true);
            OpenShop(true);
            break;
        case kState_Lift:
            m_anim->SetAnimResource(kLiftBundle);
            m_anim->PlaySequence("chestLifted", -1, 1.0f, true);
            m_liftStart = (point ? point->GetPosition() : GetPosition()) + tbVector3(0.0f, kChestLiftStartRise, 0.0f);
            m_liftTarget = GetPosition() + tbVector3(0.0f, kChestLiftRise, 0.0f);
            m_tween.m_begin = 0.0f;
            m_tween.m_change = 1.0f;
            m_tween.Start(kLiftCurve, kChestLiftTime);
            break;
        case kState_Split:
            LevelObjectUtil::ShakeCamera(GetEnv(), 2.0f, 0.2f);
            m_anim->PlaySequence("chestLiftedCut", 1, 0.0f, true);
            m_anim->SetFrame(0);
            if (!m_extraAnim) {
                m_extraAnim = LevelObjectUtil::AddSprite(this, kLiftBundle, kChestAnimOffset);
            }
            m_extraAnim->SetVisible(true);
            m_extraAnim->PlaySequence("chestLiftedCut", 1, 0.0f, true);
            m_extraAnim->SetFrame(1);
            m_blinkTimer = 0.0f;
            break;
        default: break;
    }
}

void Chest::OnExitState() {
    // The machine has switched already: the state left is the previous one.
    const int32 state = m_state.GetPreviousState();
    if ((state == kState_Payout || state == kState_Boost) && m_opener && !m_given)
        SetTreasureMark(GetSpawnPoint(), true);
}

void Chest::UpdateState() {
    switch (m_state.GetState()) {
        case kState_Opening:
            if (LevelObjectUtil::IsSequenceDone(m_anim, "open")) m_state.SetState(kState_Open);
            break;
        case kState_Open: UpdateHandOver(); break;
        case kState_Payout: UpdatePayout(); break;
        case kState_Boost: m_state.SetState(kState_Done); break;
        case kState_Reaction: UpdateReaction(); break;
        case kState_Shop: UpdateShop(); break;
        case kState_Talking: UpdateDialog(); break;
        case kState_Lift: UpdateLift(); break;
        case kState_Split: UpdateSplit(); break;
        default: break;
    }
}

void Chest::UpdateHandOver() {
    if (m_body && m_gravityScale != 0.0f && !m_body->IsOnGround()) return;
    const gkEnvAutoScroll* scroll = g_autoScroll;
    if (scroll && scroll->IsAnyWallActive()) {
        const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
        if (camera) {
            const tbVector3 centre = camera->GetPosition();
            const f32 halfW = camera->GetViewWidth() * 0.5f - kHandOverMargin;
            const f32 halfH = camera->GetViewHeight() * 0.5f - kHandOverMargin;
            const tbVector3 at = GetPosition();
            if (at.x < centre.x - halfW || at.x > centre.x + halfW || at.y < centre.y - halfH ||
                at.y > centre.y + halfH) {
                return;
            }
        }
    }
    const tbShape box(GetPosition(), kChestBodyHalf.x, kChestBodyHalf.y, kChestBodyHalf.z);
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        gkEnvPlayer* candidate = PlayerUtil::GetPlayerActive(i);
        auto* player = candidate ? dynamic_cast<Player*>(candidate->GetActor()) : nullptr;
        if (!player || !box.ContainsPoint(player->GetPosition())) continue;
        player->SetChestLink(this);
        if (m_walkIn) {
            m_walkedIn = 1;
            if (IsTalking()) player->SetInputEnabled(false);
        }
        return;
    }
}

void Chest::UpdatePayout() {
    tbSpawnPoint* point = GetSpawnPoint();
    if (point && point->GetKeptValue(1) == 1.0f) return;
    const f32 dt = GetDeltaTime();
    const f32 time = m_state.GetTimeInState();
    if (m_payoutWait <= 0.0f) {
        m_payoutTimer -= dt;
        if (m_payoutTimer <= 0.0f) {
            const int32 size = (f32(m_moneyTotal) < kPayoutSmallLimit && time < kPayoutSmallTime) ? 3 : 4;
            RirozudoPickup::PayoutGemDef def;
            def.amountLeft = m_money - m_paid;
            def.side = m_side;
            def.bigMoney = m_bigMoney;
            def.sizeClass = size;
            def.speed = 1.0f;
            const int32 value = RirozudoPickup::SpawnPayoutGem(GetEnv(), GetPosition() + kPayoutLift, def);
            m_paid += value;
            m_side = m_side <= 0.0f ? 1.0f : -1.0f;
            if (m_paid < m_money && value > 0) {
                m_payoutTimer = (f32(m_moneyTotal) <= kPayoutQuickLimit && time <= kPayoutQuickTime) ? kPayoutSlowGap
                                                                                                     : kPayoutFastGap;
            } else {
                m_payoutWait = kPayoutEndWait;
            }
        }
        return;
    }
    m_payoutWait -= dt;
    if (m_payoutWait < 0.0f) {
        m_payoutWait = 0.0f;
        m_state.SetState(kState_Done);
    }
}

void Chest::Record() {
    tbSpawnPoint* point = GetSpawnPoint();
    if (!m_payoutStarted || m_given) {
        if (m_rirozudoId >= 0) {
            const gkEnv* screen = LevelObjectUtil::GetGameplayScreen(GetEnv());
            const int32 group = screen ? screen->GetRirozudoGroup() : 0;
            if (group >= 0 && group < SaveData::kRirozudoGroup_Count) {
                g_saveSlot.SetRirozudoFlag(group, m_rirozudoId);
            } else {
                tbLog("Chest: treasure group %d is not one of the slot's %d; the chest is not recorded\n", group,
                      SaveData::kRirozudoGroup_Count);
            }
        }
    } else {
        // A payout that handed nothing over leaves the contents for the next visit.
        SetTreasureMark(point, true);
        m_state.SetState(kState_Open);
        m_payoutStarted = 0;
    }
    if (point) point->SetKeptValue(1, 0.0f);
}

void Chest::UpdateReaction() {
    const f32 time = m_state.GetTimeInState();
    const f32 before = time - GetDeltaTime();
    const tbVector3 exclaim = GetPosition() + tbVector3(IsFacingLeft() ? 2.4f : -2.4f, 2.4f, 0.0f);
    if (m_fake) {
        if (time >= kFakeReactTime && !m_removeWhenDone) {
            m_removeWhenDone = 1;
            if (Player* opener = GetOpener()) {
                opener->RequestPlayerState(Player::kPlayerState_ThrownBack);
                opener->SetChestLink(nullptr);
            }
            GetEnv()->AddActor(new AnimEffect(GetEnv(), exclaim, kExclaimEffect, false));
        }
    } else if (IsTalking()) {
        if (before < kTalkExclaimTime && time >= kTalkExclaimTime) {
            GetEnv()->AddActor(new AnimEffect(GetEnv(), exclaim, kExclaimEffect, false));
        }
        if (time >= kTalkShopTime) {
            if (Player* opener = GetOpener()) opener->SetInputEnabled(false);
            m_state.SetState(kState_Shop);
        }
    }
    if (m_removeWhenDone) {
        if (tbSpawnPoint* point = GetSpawnPoint()) point->SetPersistMode(kChestPersistGoneForVisit);
    }
}

void Chest::UpdateShop() {
    if (m_state.GetTimeInState() < kShopTalkTime) return;
    if (Player* opener = GetOpener()) opener->SetInputEnabled(true);
    g_sessionManager.GetLevelState().m_chestWord = m_price;
    gkEnvPlayer* first = PlayerUtil::GetPlayer(0);
    if (first && first->IsActive()) {
        m_playerAccepted = 1;
        if (m_npc) m_npc->SetTalkRequested(true);
    }
    m_state.SetState(kState_Talking);
}

void Chest::UpdateDialog() {
    if (m_npc && m_merchant && HeroType() != kPlayerType_Zova && m_npc->HasShopPurchase() &&
        DialogueManager::GetInstance().IsFinished()) {
        GetMerchant()->SendAway();
        m_merchant.Set(nullptr);
        SetDialog(m_dialogBought ? m_dialogBought : kNoTradeBoughtDialog);
    }
    if (!m_npc || !m_npc->IsTalking()) {
        m_walkedIn = 0;
        m_playerAccepted = 0;
        return;
    }
    // A second player who has not walked up with the first waits hidden while the merchant talks.
    if (PlayerUtil::GetPlayerCount() > 1 && !m_walkedIn && !m_playerAccepted) {
        gkEnvPlayer* second = PlayerUtil::GetPlayer(1);
        if (second && second->IsActive()) {
            m_walkedIn = 1;
            second->StartHiddenPose(nullptr);
        }
    }
}

void Chest::SetDialog(const char* key) {
    m_dialog = key;
    if (m_npc) m_npc->SetDialogueKey(key);
}

void Chest::OpenShop(bool held) {
    if (m_shopOpened || !IsTalking()) return;
    m_shopOpened = 1;
    const f32 rise = held ? kMerchantHeldRise : kMerchantRise;
    const tbVector3 at = GetPosition() + tbVector3(-kMerchantAhead * FacingSign(), rise, 0.0f);
    auto* merchant = new ChestMerchant(GetEnv(), GetSpawnPoint(), at, false, false);
    if (IsFacingLeft())
        merchant->FaceRight();
    else
        merchant->FaceLeft();
    if (GetCullMode() < kMerchantCulledFrom) merchant->SetCullMode(0);
    GetEnv()->AddActor(merchant);
    m_merchant.Set(merchant);
    int32 price = m_price;
    int32 traded = 0;
    if (HeroType() == kPlayerType_Devove) {
        const TradeRow* row = FindTrade(m_item);
        price = row ? row->price : kChestNoTradePrice;
        if (DevoveItemTable::IsOwnedByCurrentSave(m_item))
            SetDialog(m_dialogBought ? m_dialogBought : kNoTradeBoughtDialog);
        if (m_tradedItem && g_saveSlot.IsSubWeaponCollected(SubWeaponUtil::GetSubWeaponIndex(m_tradedItem))) {
            price = 0;
            traded = m_tradedItem;
        }
    }
    m_offerItem = m_item;
    m_offerPrice = price;
    m_offerTrade = traded;
    if (m_npc) m_npc->SetShopOffer(m_offerItem, m_offerPrice, m_offerTrade);
}

ChestMerchant* Chest::GetMerchant() const { return static_cast<ChestMerchant*>(m_merchant.Get()); }

void Chest::UpdateLift() {
    m_tween.Update(GetDeltaTime());
    const f32 t = m_tween.m_value;
    SetPosition(m_liftStart + (m_liftTarget - m_liftStart) * t);
    if (m_state.GetTimeInState() >= kChestLiftEnd) m_state.SetState(kState_Split);
}

void Chest::UpdateSplit() {
    const f32 dt = GetDeltaTime();
    const f32 time = m_state.GetTimeInState();
    f32 f = time < kSplitTime ? time / kSplitTime : 1.0f - (time - kSplitTime) / kSplitTime;
    f = f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
    SetPosition(GetPosition() + tbVector3(-f * dt, f * dt, 0.0f));
    if (m_extraAnim) m_extraAnim->SetOffset(m_extraAnim->GetOffset() + tbVector3(2.0f * f * dt, -2.0f * f * dt, 0.0f));
    if (time < kSplitBlinkStart) return;
    m_blinkTimer += dt;
    if (m_blinkTimer >= kSplitBlink) {
        m_blinkTimer = 0.0f;
        m_anim->ToggleVisible();
        if (m_extraAnim) m_extraAnim->ToggleVisible();
    }
}
