#include "npc/NPCBehaviorFactory.h"

#include <cstdlib>
#include <cstring>

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "framework/SaveManager.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "npc/CardPourBehavior.h"
#include "npc/EntranceCardDialogBehavior.h"
#include "npc/FairyGladeBehavior.h"
#include "npc/GrandmaMirrorBehavior.h"
#include "npc/GrandmaWitchBehavior.h"
#include "npc/HouseMomBehavior.h"
#include "npc/KineskBehavior.h"
#include "npc/RelicGuyBehavior.h"
#include "npc/ShipBardBehavior.h"
#include "npc/ShipFancyBehavior.h"
#include "npc/ShipGhostBehavior.h"
#include "npc/ShipMomBehavior.h"
#include "npc/ShipPainterBehavior.h"
#include "npc/ShipRoosterBehavior.h"
#include "npc/ShipSelmikBehavior.h"
#include "npc/ShipVevavuzuGuyBehavior.h"
#include "npc/ShipVevavuzuZovaBehavior.h"
#include "npc/ShipVuvavaruvBehavior.h"
#include "npc/ShipWheelBehavior.h"
#include "npc/FishJumpBehavior.h"
#include "npc/PiggyBackBehavior.h"
#include "npc/ArmorerMinionBehavior.h"
#include "npc/BattleRecruitBehavior.h"
#include "npc/BoltCreditsBehavior.h"
#include "npc/BoltCreditsReaperBehavior.h"
#include "npc/BoltCreditsZovaBehavior.h"
#include "npc/CardGiverBehavior.h"
#include "npc/CardGrannyBehavior.h"
#include "npc/CardTableBossBehavior.h"
#include "npc/FinalAdventureBehavior.h"
#include "npc/RollLoverBehavior.h"
#include "npc/VevavuzuCreditsZVKBehavior.h"
#include "npc/RadarCreditsBehavior.h"
#include "npc/RirirCreditsBehavior.h"
#include "npc/DancerBehavior.h"
#include "npc/DancerDdvkBehavior.h"
#include "npc/HoverBehavior.h"
#include "npc/ZidevScrollBehavior.h"
#include "npc/PlayInstrumentBattleBehavior.h"
#include "npc/PlayInstrumentBehavior.h"
#include "npc/LeerWhistleBehavior.h"
#include "npc/GoatArmorerBehavior.h"
#include "npc/FishBombShopBehavior.h"
#include "npc/ArmorSmithBehavior.h"
#include "npc/BallGameBehavior.h"
#include "npc/WeaponSmithBehavior.h"
#include "npc/FalkesShopBehavior.h"
#include "npc/RelicShopBehavior.h"
#include "npc/MagicShopBehavior.h"
#include "npc/MealTicketShopBehavior.h"
#include "npc/ShopCookBehavior.h"
#include "npc/VudiNPC.h"
#include "npc/HontatBehavior.h"
#include "npc/LumbenBehavior.h"
#include "npc/ZareGiftBehavior.h"
#include "npc/GearFanBehavior.h"
#include "npc/DigPileWatcherBehavior.h"
#include "npc/FancyPayOffBehavior.h"
#include "npc/RecruitRewardBehavior.h"
#include "npc/HearAllBehavior.h"
#include "npc/VevavuzuExplorerBehavior.h"
#include "npc/PlainsHelperBehavior.h"
#include "npc/BantinBehavior.h"
#include "npc/ZarePoseBehavior.h"
#include "npc/GrubbelBehavior.h"
#include "npc/ScholarCatapultBehavior.h"
#include "npc/HedgePupilBehavior.h"
#include "npc/ArenaGuardBehavior.h"
#include "npc/EntranceGuardBehavior.h"
#include "npc/MuseumGuardDevove.h"
#include "npc/MuseumGuardBehavior.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "scene/tbSpawnPoint.h"
#include "npc/CardHouseBossBehavior.h"
#include "npc/CardHouseFollowerBehavior.h"
#include "npc/CardRivalBehavior.h"
#include "npc/CardWinnerBehavior.h"
#include "npc/FireBlobBehavior.h"
#include "npc/HampufBehavior.h"
#include "npc/JuiceRoundBehavior.h"
#include "npc/RopeRuzezeBehavior.h"
#include "npc/RunningKidBehavior.h"
#include "npc/TilmalBehavior.h"
#include "npc/TilmalShopBehavior.h"
#include "npc/HawfelBehavior.h"
#include "npc/RirirCarryBehavior.h"
#include "npc/DarkBarkeepBehavior.h"
#include "npc/EdgeFarmerBehavior.h"
#include "npc/PatronBehavior.h"
#include "npc/TipJarBehavior.h"
#include "npc/TowerBossBehavior.h"
#include "npc/TowerMinionBehavior.h"
#include "npc/FireRuzezeBehavior.h"
#include "npc/KissOfDeathBehavior.h"
#include "npc/SuperSkeletonBehavior.h"
#include "npc/TospelBehavior.h"
#include "npc/WarpVivavoBehavior.h"
#include "npc/WarpWupenkBehavior.h"

namespace {

enum NPCBehaviorRowKind : int32 {
    kNPCBehaviorRow_Components,
    kNPCBehaviorRow_Godmother,
    kNPCBehaviorRow_WalkLeftAnim,
    kNPCBehaviorRow_WalkLeft,
    kNPCBehaviorRow_WalkLeftDevove,
    kNPCBehaviorRow_WalkRight,
    kNPCBehaviorRow_MapHint,
    /// A hawfel: a body of its own first, then its components.
    kNPCBehaviorRow_Hawfel,
    /// The airship's hawfel, only once the slot's progress reaches the airship.
    kNPCBehaviorRow_AirshipHawfel,
};

struct NPCBehaviorRow {
    const char* name;
    NPCBehaviorRowKind kind;
    /// The components in the order they are added; null where the row adds none.
    NPCBehaviorFactory::BuildFn first;
    NPCBehaviorFactory::BuildFn second;
    /// How many components the row makes once its behaviours exist.
    int32 components;
};

constexpr f32 kNPCBehaviorWalkLeftSpeed = 1.5f;
constexpr f32 kNPCBehaviorWalkLeftDevoveSpeed = 2.0f;
constexpr f32 kNPCBehaviorWalkRightSpeed = 0.2f;
constexpr uint32 kNPCBehaviorMapHintItem = 0x1;
constexpr uint64 kNPCBehaviorAirshipReached = uint64(1) << 35;
constexpr uint32 kNPCBehaviorHawfelCategory = 0x400;

constexpr NPCBehaviorRow Change(const char* name, NPCBehaviorRowKind kind) { return {name, kind, nullptr, nullptr, 0}; }
constexpr NPCBehaviorRow Built(const char* name, NPCBehaviorFactory::BuildFn build) {
    return {name, kNPCBehaviorRow_Components, build, nullptr, 1};
}

/// A behaviour built as one component of class T from the NPC's context.
template <class T>
tbComponent* NPCBehaviorFactoryMake(const NPCBehavior::Context& context) {
    return new T(context);
}
/// The dancer, in a town or in the credits.
template <bool credits>
tbComponent* NPCBehaviorFactoryMakeDancer(const NPCBehavior::Context& context) {
    return new DancerBehavior(context, credits);
}
/// The hontat with his first or second set of jokes.
template <uint8 lineSet>
tbComponent* NPCBehaviorFactoryMakeHontat(const NPCBehavior::Context& context) {
    return new HontatBehavior(context, lineSet);
}
/// The zare beside the hontat; only the versus stage's one reacts to the jokes.
template <bool battle>
tbComponent* NPCBehaviorFactoryMakeLumben(const NPCBehavior::Context& context) {
    return new LumbenBehavior(context, battle);
}
/// The robed credits figure: the king's own in his campaign, the reaper's in his, the plain one
/// in the first and alchemist campaigns.
tbComponent* NPCBehaviorFactoryMakeBoltCredits(const NPCBehavior::Context& context) {
    if (g_saveSlot.uPlayerType == uint32(kPlayerType_Zova)) return new BoltCreditsZovaBehavior(context);
    if (g_saveSlot.uPlayerType == uint32(kPlayerType_Devedid)) return new BoltCreditsReaperBehavior(context);
    return new BoltCreditsBehavior(context);
}
/// The rope knight who comes before a card-house figure's own behaviour: 0 above the last
/// house's champion, 1 above the winners' room.
template <int32 variant>
tbComponent* NPCBehaviorFactoryMakeRopeKnight(const NPCBehavior::Context& context) {
    return new RopeRuzezeBehavior(context, variant);
}
/// A donation jar of the tower: the relic jar or the armour jar.
template <bool relic>
tbComponent* NPCBehaviorFactoryMakeTipJar(const NPCBehavior::Context& context) {
    return new TipJarBehavior(context, relic);
}
/// A behaviour of the airship's crew (and the mother at home): one component of class T.
template <class T>
constexpr NPCBehaviorRow Crew(const char* name) {
    return {name, kNPCBehaviorRow_Components, &NPCBehaviorFactoryMake<T>, nullptr, 1};
}

// The comparison order: the first row whose name matches exactly wins.
constexpr NPCBehaviorRow kNPCBehaviorRows[] = {
    Change("godmother", kNPCBehaviorRow_Godmother),
    Change("walkLeftAnim", kNPCBehaviorRow_WalkLeftAnim),
    Change("walkLeft", kNPCBehaviorRow_WalkLeft),
    Change("walkLeftDevove", kNPCBehaviorRow_WalkLeftDevove),
    Change("walkRight", kNPCBehaviorRow_WalkRight),
    Change("MapHint", kNPCBehaviorRow_MapHint),
    Built("killDigPile", &NPCBehaviorFactoryMake<DigPileWatcherBehavior>),
    Built("edgeFarmer", &NPCBehaviorFactoryMake<EdgeFarmerBehavior>),
    Built("ballGame", &NPCBehaviorFactoryMake<BallGameBehavior>),
    Built("museumGuard", &NPCBehaviorFactoryMake<MuseumGuardBehavior>),
    Built("museumGuardDevove", &NPCBehaviorFactoryMake<MuseumGuardDevove>),
    Built("hearAll", &NPCBehaviorFactoryMake<HearAllBehavior>),
    Built("recruitReward", &NPCBehaviorFactoryMake<RecruitRewardBehavior>),
    Built("fancyPayOff", &NPCBehaviorFactoryMake<FancyPayOffBehavior>),
    Built("piggyBack", &NPCBehaviorFactoryMake<PiggyBackBehavior>),
    Built("leerWhistle", &NPCBehaviorFactoryMake<LeerWhistleBehavior>),
    Built("playInstrument", &NPCBehaviorFactoryMake<PlayInstrumentBehavior>),
    Built("playInstrumentBattle", &NPCBehaviorFactoryMake<PlayInstrumentBattleBehavior>),
    Built("bantin", &NPCBehaviorFactoryMake<BantinBehavior>),
    Built("shopCook", &NPCBehaviorFactoryMake<ShopCookBehavior>),
    Built("grubbel", &NPCBehaviorFactoryMake<GrubbelBehavior>),
    Built("passbyGuard", &NPCBehaviorFactoryMake<ArenaGuardBehavior>),
    Built("vevavuzuExplorer", &NPCBehaviorFactoryMake<VevavuzuExplorerBehavior>),
    Built("shopMealTicket", &NPCBehaviorFactoryMake<MealTicketShopBehavior>),
    Built("magicShop", &NPCBehaviorFactoryMake<MagicShopBehavior>),
    Built("lumben", &NPCBehaviorFactoryMakeLumben<false>),
    Built("rereruRazaer", &NPCBehaviorFactoryMakeLumben<true>),
    Built("entranceDialog", &NPCBehaviorFactoryMake<EntranceGuardBehavior>),
    Built("relicShop", &NPCBehaviorFactoryMake<RelicShopBehavior>),
    Built("falkesShop", &NPCBehaviorFactoryMake<FalkesShopBehavior>),
    Crew<HouseMomBehavior>("houseMom"),
    Crew<ShipMomBehavior>("shipMom"),
    Crew<ShipSelmikBehavior>("shipSelmik"),
    Crew<FinalAdventureBehavior>("finalAdventure"),
    Crew<ShipBardBehavior>("shipBard"),
    Crew<ShipRoosterBehavior>("shipRooster"),
    Crew<ShipWheelBehavior>("shipWheel"),
    Crew<ShipVuvavaruvBehavior>("shipVuvavaruv"),
    Crew<ShipFancyBehavior>("shipFancy"),
    Crew<GrandmaWitchBehavior>("grandmaWitch"),
    Crew<ShipGhostBehavior>("shipGhost"),
    Built("tilmalShop", &NPCBehaviorFactoryMake<TilmalShopBehavior>),
    Crew<TilmalBehavior>("tilmalZova"),
    Built("weaponSmith", &NPCBehaviorFactoryMake<WeaponSmithBehavior>),
    Built("armorSmith", &NPCBehaviorFactoryMake<ArmorSmithBehavior>),
    Built("hontat", &NPCBehaviorFactoryMakeHontat<0>),
    Built("hontat2", &NPCBehaviorFactoryMakeHontat<1>),
    Built("grandmaMirror", &NPCBehaviorFactoryMake<GrandmaMirrorBehavior>),
    Crew<CardHouseFollowerBehavior>("cardHouseFollower"),
    Crew<RollLoverBehavior>("rollLover"),
    Crew<EntranceCardDialogBehavior>("entranceCardDialog"),
    Built("hover", &NPCBehaviorFactoryMake<HoverBehavior>),
    Built("radarCredits", &NPCBehaviorFactoryMake<RadarCreditsBehavior>),
    Built("boltCredits", &NPCBehaviorFactoryMakeBoltCredits),
    Built("ririrCredits", &NPCBehaviorFactoryMake<RirirCreditsBehavior>),
    Built("fishJump", &NPCBehaviorFactoryMake<FishJumpBehavior>),
    Built("dancer", &NPCBehaviorFactoryMakeDancer<false>),
    Built("patron", &NPCBehaviorFactoryMake<PatronBehavior>),
    {"dancerDDVK", kNPCBehaviorRow_Components, &NPCBehaviorFactoryMake<DancerDdvkBehavior>,
     &NPCBehaviorFactoryMake<TowerMinionBehavior>, 2},
    Built("dancerCredits", &NPCBehaviorFactoryMakeDancer<true>),
    Built("TrundleCogEnthusiast", &NPCBehaviorFactoryMake<GearFanBehavior>),
    Built("vudi", &NPCBehaviorFactoryMake<VudiNPC>),
    Built("HedgeScientist", &NPCBehaviorFactoryMake<HedgePupilBehavior>),
    Built("armorerMinion", &NPCBehaviorFactoryMake<ArmorerMinionBehavior>),
    Built("fishBombShop", &NPCBehaviorFactoryMake<FishBombShopBehavior>),
    Built("ScholarCatapult", &NPCBehaviorFactoryMake<ScholarCatapultBehavior>),
    Built("goatarmorer", &NPCBehaviorFactoryMake<GoatArmorerBehavior>),
    Built("ZidevScroll", &NPCBehaviorFactoryMake<ZidevScrollBehavior>),
    Built("PlainsHelper", &NPCBehaviorFactoryMake<PlainsHelperBehavior>),
    Built("towerMinion", &NPCBehaviorFactoryMake<TowerMinionBehavior>),
    Built("towerBoss", &NPCBehaviorFactoryMake<TowerBossBehavior>),
    Crew<CardTableBossBehavior>("cardTableBoss"),
    Crew<RelicGuyBehavior>("relicGuy"),
    Crew<CardRivalBehavior>("cardRival"),
    Crew<FairyGladeBehavior>("fairyGlade"),
    Crew<CardGiverBehavior>("cardGiver"),
    Crew<CardGrannyBehavior>("cardGranny"),
    Crew<KineskBehavior>("kinesk"),
    Built("relicUpgrade", &NPCBehaviorFactoryMakeTipJar<true>),
    Built("armorerForm", &NPCBehaviorFactoryMakeTipJar<false>),
    Built("imDevedid", &NPCBehaviorFactoryMake<SuperSkeletonBehavior>),
    Built("kissofdeath", &NPCBehaviorFactoryMake<KissOfDeathBehavior>),
    {"barHawfel", kNPCBehaviorRow_Hawfel, &NPCBehaviorFactoryMake<HawfelBehavior>,
     &NPCBehaviorFactoryMake<TowerMinionBehavior>, 2},
    {"airshipHawfel", kNPCBehaviorRow_AirshipHawfel, &NPCBehaviorFactoryMake<HawfelBehavior>, nullptr, 1},
    Built("ririrCarry", &NPCBehaviorFactoryMake<RirirCarryBehavior>),
    Crew<ShipVevavuzuZovaBehavior>("shipVevavuzuZova"),
    Crew<RunningKidBehavior>("runningKidZova"),
    Crew<ShipPainterBehavior>("shipPainter"),
    Crew<ShipVevavuzuGuyBehavior>("shipVevavuzuGuy"),
    Built("darkBarkeep", &NPCBehaviorFactoryMake<DarkBarkeepBehavior>),
    Built("lightOnFire", &NPCBehaviorFactoryMake<FireRuzezeBehavior>),
    Crew<VevavuzuCreditsZVKBehavior>("vevavuzuCreditsZVK"),
    Crew<CardPourBehavior>("cardPour"),
    Crew<CardHouseBossBehavior>("cardZova"),
    Crew<CardWinnerBehavior>("cardZovaWin"),
    Crew<FireBlobBehavior>("cardFireBlob"),
    Crew<JuiceRoundBehavior>("juiceRound"),
    Crew<TospelBehavior>("cardTospel"),
    Crew<HampufBehavior>("cardHampuf"),
    Crew<WarpWupenkBehavior>("warpWupenk"),
    Crew<WarpVivavoBehavior>("warpVivavo"),
    Crew<BattleRecruitBehavior>("battleRecruit"),
    {"cardZavodo", kNPCBehaviorRow_Components, &NPCBehaviorFactoryMakeRopeKnight<0>,
     &NPCBehaviorFactoryMake<CardHouseBossBehavior>, 2},
    {"cardZavodoWin", kNPCBehaviorRow_Components, &NPCBehaviorFactoryMakeRopeKnight<1>,
     &NPCBehaviorFactoryMake<CardWinnerBehavior>, 2},
    Built("ZareGauntlets", &NPCBehaviorFactoryMake<ZareGiftBehavior>),
    Built("ZarePose", &NPCBehaviorFactoryMake<ZarePoseBehavior>),
};
constexpr int32 kNPCBehaviorRowCount = int32(sizeof(kNPCBehaviorRows) / sizeof(kNPCBehaviorRows[0]));

void NPCBehaviorFactoryAdd(const NPCBehavior::Context& context, NPCBehaviorFactory::BuildFn build) {
    if (!build) return;
    if (tbComponent* component = build(context)) context.npc->AddComponent(component, true);
}

void NPCBehaviorFactoryBuildComponents(int32 index, const NPCBehavior::Context& context) {
    const NPCBehaviorRow& row = kNPCBehaviorRows[index];
    NPCBehaviorFactoryAdd(context, row.first);
    NPCBehaviorFactoryAdd(context, row.second);
}

void NPCBehaviorFactoryHawfelBody(NPCEntity* npc) {
    if (!npc->AttachShapeBody(kNPCBehaviorHawfelCategory, NPCEntity::kBodyMask))
        tbLog("NPCBehaviorFactory: the hawfel has no \"world_collision\" box; it stands without a body\n");
}

f32 NPCBehaviorFactoryWalkSpeed(const tbSpawnPoint* point) {
    const char* text = point ? point->GetProperty("walkSpeed") : nullptr;
    const f32 speed = text ? f32(std::atof(text)) : 0.0f;
    return speed == 0.0f ? 1.0f : speed;
}

}  // namespace

int32 NPCBehaviorFactory::FindRow(const char* name) {
    if (!name) return -1;
    for (int32 i = 0; i < kNPCBehaviorRowCount; ++i) {
        if (std::strcmp(kNPCBehaviorRows[i].name, name) == 0) return i;
    }
    return -1;
}

int32 NPCBehaviorFactory::GetComponentCount(int32 row) {
    return (row >= 0 && row < kNPCBehaviorRowCount) ? kNPCBehaviorRows[row].components : 0;
}

bool NPCBehaviorFactory::ChangesEntity(int32 row) {
    if (row < 0 || row >= kNPCBehaviorRowCount) return false;
    const NPCBehaviorRowKind kind = kNPCBehaviorRows[row].kind;
    return kind != kNPCBehaviorRow_Components && kind != kNPCBehaviorRow_Hawfel &&
           kind != kNPCBehaviorRow_AirshipHawfel;
}

NPCBehaviorFactory::Result NPCBehaviorFactory::Apply(const NPCBehavior::Context& context) {
    return ApplyName(context.spawnPoint ? context.spawnPoint->GetProperty("behavior") : nullptr, context);
}

NPCBehaviorFactory::Result NPCBehaviorFactory::ApplyName(const char* name, const NPCBehavior::Context& context) {
    NPCEntity* npc = context.npc;
    const int32 index = FindRow(name);
    if (index < 0 || !npc) return kResult_Continue;
    const tbSpawnPoint* point = context.spawnPoint;
    switch (kNPCBehaviorRows[index].kind) {
        case kNPCBehaviorRow_Godmother: npc->Destroy(); return kResult_Stop;
        case kNPCBehaviorRow_WalkLeftAnim:
            npc->SetIdleWalkAnims("idle", point ? point->GetProperty("animSequence") : nullptr);
            npc->StartWalk(tbVector3(-1.0f, 0.0f, 0.0f), NPCBehaviorFactoryWalkSpeed(point));
            break;
        case kNPCBehaviorRow_WalkLeft: npc->StartWalk(tbVector3(-1.0f, 0.0f, 0.0f), kNPCBehaviorWalkLeftSpeed); break;
        case kNPCBehaviorRow_WalkLeftDevove:
            npc->SetIdleWalkAnims("idle", "walkBag");
            npc->StartWalk(tbVector3(-1.0f, 0.0f, 0.0f), kNPCBehaviorWalkLeftDevoveSpeed);
            break;
        case kNPCBehaviorRow_WalkRight: npc->StartWalk(tbVector3(1.0f, 0.0f, 0.0f), kNPCBehaviorWalkRightSpeed); break;
        case kNPCBehaviorRow_MapHint:
            if (g_saveSlot.uKeyItemFlags & kNPCBehaviorMapHintItem) {
                npc->GetNPCComponent().SetDialogueKey("MapHint_02");
                npc->GetNPCComponent().m_dialogHeroVariant = true;
            }
            break;
        case kNPCBehaviorRow_AirshipHawfel:
            if ((g_saveSlot.uProgressFlags & kNPCBehaviorAirshipReached) == 0) {
                npc->Destroy();
                break;
            }
            NPCBehaviorFactoryHawfelBody(npc);
            NPCBehaviorFactoryBuildComponents(index, context);
            break;
        case kNPCBehaviorRow_Hawfel:
            NPCBehaviorFactoryHawfelBody(npc);
            NPCBehaviorFactoryBuildComponents(index, context);
            break;
        case kNPCBehaviorRow_Components: NPCBehaviorFactoryBuildComponents(index, context); break;
    }
    return kResult_Continue;
}
