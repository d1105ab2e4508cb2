#include "maps/LevelMapZova.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "anim/tbAnimComponent.h"
#include "anim/tbSplineFormat.h"
#include "app/tbGameFlow.h"
#include "core/tbBytes.h"
#include "core/tbHash.h"
#include "framework/AssetManager.h"
#include "framework/BodySwap.h"
#include "framework/ControllerLight.h"
#include "framework/CardDataHooks.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/HeroTypeDefs.h"
#include "framework/MenuAnim.h"
#include "framework/MenuSound.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/StageItemTotals.h"
#include "framework/ZovaDefines.h"
#include "framework/gkEnv.h"
#include "framework/gkLevelHooks.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "maps/LevelMapTables.h"
#include "maps/MapCloudLayer.h"
#include "maps/MapEncounterEntity.h"
#include "maps/MapEntity.h"
#include "maps/MapNode.h"
#include "maps/MapPath.h"
#include "maps/MapRevealEntry.h"
#include "maps/ZovaMapGraph.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "menus/MessagePrompt.h"
#include "menus/PauseMenu.h"
#include "render/tbRenderPass.h"
#include "scene/tbSpawnPoint.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuAction.h"
#include "ui/tbMenuInput.h"
#include "ui/tbMenuItem.h"
#include "ui/tbMenuManager.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"
#include "world/tbLevel.h"
#include "world/tbLevelFormat.h"
#include "world/tbSpawnManager.h"

namespace {

constexpr uint32 kLevelMapZovaHeroKing = 3;
constexpr int32 kAnimTriggerType = ZovaMapGraph::kAnimTriggerType;
constexpr int32 kMaxTriggers = 512;
constexpr int32 kPlainPortraitFlag = 258;
constexpr uint32 kCardWonFlag = 0x2, kNoCelebrationFlag = 0x4;
constexpr uint32 kDialogue_AirshipOpen = 1u << 27;
constexpr uint32 kEncounter_HatCrater = 0x1000u;
constexpr uint32 kLevelMapZovaMealTicket_Rose = 0x1000u;
constexpr uint64 kProgress_PlainsCrossOpen = 0x10u;
constexpr int32 kRowCount = ZovaMapNodes::kNodeCount;
constexpr int32 kPlainsRow = 3;
constexpr int32 kHatShopState = 113;
constexpr int32 kHomeState = GAMESTATE_ZVK_HOUSE;
constexpr int32 kAirshipState = GAMESTATE_ZVK_AIRSHIP;
constexpr int32 kKingHouseState = GAMESTATE_ZVK_HOUSE;
/// The campaign flag that opens the king's house on the map.
constexpr uint64 kHouseCampaignFlag = 0x1;
constexpr int32 kHawfelBossState = 66;
constexpr int32 kBalloonPromptKind = 13;
constexpr int32 kAirshipPaletteBase = 672, kAirshipPaletteBest = 673;
constexpr int32 kAbilityAirship = 219, kAbilityAirshipBest = 220;
constexpr int32 kTowerPaletteCalm = 707, kTowerPaletteDim = 708, kTowerPaletteBright = 709;
constexpr uint32 kLightCalm = 0xffc42840u, kLightDim = 0xff00188cu, kLightBright = 0xffffffffu;
constexpr uint32 kHawfelLights[4] = {0xff969696u, 0xffff9696u, 0xff960000u, 0xffff3232u};
constexpr int32 kWorldMusic[4] = {642, 661, 643, 660};
constexpr int32 kTowerWorld = 3;
// Fade kinds: into a level from the map, the long one of the balloon, and the reload through
// an exit toward the right or the left.
constexpr int32 kFade_StageOut = kTransition_BoxOpen, kFade_StageIn = kTransition_BoxClose;
constexpr int32 kFade_LongOut = kTransition_WipeTopOpen, kFade_LongIn = kTransition_WipeBottomClose;
constexpr int32 kFade_ExitRightOut = kTransition_WipeRightOpen, kFade_ExitRightIn = kTransition_WipeLeftClose;
constexpr int32 kFade_ExitLeftOut = kTransition_WipeLeftOpen, kFade_ExitLeftIn = kTransition_WipeRightClose;
constexpr uint32 kScreenEffect_Calm = 0x1u;
constexpr uint32 kActorFlag_DestroyPending = 0x1u;
constexpr const char* kBalloonAction = "select";
// Languages whose panel texts sit higher: Japanese, Korean and the two Chinese.
constexpr int32 kLang_Japanese = 5, kLang_Korean = 9, kLang_ChineseSimple = 10, kLang_ChineseTraditional = 11;
constexpr f32 kCoinIconSpacing = 1.6f;
constexpr f32 kFlashLength = 1.0f / 3.0f;
constexpr f32 kFlashPeriod = 3.0f;
constexpr f32 kFlashSwitch = 1.0f / 6.0f;
constexpr f32 kPromptDelay = 2.0f;
constexpr f32 kBalloonLeaveAt = 0.9f, kBalloonHopTime = 1.0f, kBalloonFlight = 0.8f;
constexpr f32 kAirshipFlight = 1.25f, kAirshipDelay = 0.25f;
constexpr uint32 kAirshipCurve = 17;
constexpr f32 kAirshipAnimOffset = -0.4f, kAirshipAwayOffset = 4.0f, kMarkerAnimOffset = -0.2f;
constexpr f32 kAirshipDepth = 6.0f;
constexpr f32 kBossWidth = 25.6f, kBossRaise = 0.4f;
const tbVector3 kMarkerOffset(0.75f, 0.0f, 0.0f);
const tbVector3 kPromptPlace(14.4f, -6.4f, 1.1f);
const tbVector3 kLevelMapZovaHealthPlace(-14.0f, -8.6f, 0.0f);
const tbVector3 kLevelMapZovaCoinTextPlace(-13.3f, -10.8f, 1.0f);
const tbVector3 kLevelMapZovaCoinIconPlace(-13.7f, -11.1f, 0.0f);
const tbVector3 kMultiplierIconPlace(-9.7f, -11.2f, 0.9f);
const tbVector3 kMultiplierTextPlace(-9.0f, -10.8f, 1.0f);
const tbVector3 kAirshipLead(0.8f, 1.2f, 0.0f);
const tbVector3 kAirshipFromMarker(0.2f, 2.0f, 0.0f);
const tbVector3 kAirshipBoard(0.2f, 1.4f, 0.0f);
const tbVector3 kJunctionCell(0.8f, 0.8f, 0.0f);
constexpr const char* kWorldBossExits[] = {"1_end", "1_exit_2", "2_end", "2_exit_2", "3_end", "3_exit_2"};
constexpr const char* kLevelMapZovaTowerLayers[] = {"towerTerrain", "towerTerrain2", "towerSky", "towerMountains"};
constexpr const char* kLightningLayers[2] = {"towerLightning1", "towerLightning2"};

/// The area text of a stage row, by its balloon state (81 to 102).
struct AreaKey {
    int32 state;
    const char* key;
};
constexpr AreaKey kStageAreas[] = {
    {81, "mmap_plains"},
    {82, "mmap_plains"},
    {83, "mmap_plains"},
    {84, "mmap_plains"},
    {85, "mmap_vuvavaruv"},
    {100, "mmap_vuvavaruv"},
    {86, "mmap_village"},
    {87, "mmap_lab"},
    {88, "mmap_whale"},
    {89, "mmap_lost"},
    {90, "mmap_event_vevavuzu_zova"},
    {101, "mmap_event_vevavuzu_zova"},
    {91, "mmap_ship"},
    {92, "mmap_clockwork"},
    {93, "mmap_flying"},
    {94, "mmap_hawfel"},
    {102, "mmap_hawfel"},
    {95, "ddvk_map_tower_hub"},
};
/// The area text of the other rows, by their game state.
constexpr AreaKey kEventAreas[] = {
    {38, "zova_cardChest"}, {57, "zova_cardChest"}, {72, "zova_cardChest"},
    {39, "zova_goldChest"}, {40, "zova_goldChest"}, {56, "zova_goldChest"},
    {70, "zova_goldChest"}, {71, "zova_goldChest"}, {111, "zova_goldChest"},
};

const char* FindArea(const AreaKey* table, size_t count, int32 state) {
    for (size_t i = 0; i < count; ++i) {
        if (table[i].state == state) return table[i].key;
    }
    return nullptr;
}

uint32 Hash(const char* name) { return tbHash::HashString(name); }

bool IsBlank(const char* text) { return !text || !text[0] || std::strcmp(text, " ") == 0; }

uint32 WorldLayerHash(const char* format, int32 world) {
    char name[32];
    std::snprintf(name, sizeof(name), format, world);
    return Hash(name);
}

}  // namespace

const char* LevelMapZova::GetStageNameKey(uint32 maskLow, uint32 maskHigh) {
    return ZovaMapNodes::GetStageKeyByMask(maskLow, maskHigh);
}

const char* LevelMapZova::GetLevelNameKey(int32 gameState, int32 skip) {
    return ZovaMapNodes::GetStageKeyByGameState(gameState, skip);
}

bool LevelMapZova::HasStageBoss(int32 gameState) { return ZovaMapNodes::HasPortrait(gameState); }

int32 LevelMapZova::GetObjectLayerKind(uint32 layerHash) { return ZovaMapGraph::GetObjectLayerKind(layerHash); }

int32 LevelMapZova::GetFlashLevel(f32 remaining) {
    constexpr f32 kTwelfth = 1.0f / 12.0f, kSixth = 1.0f / 6.0f, kBrightFrom = 1.0f / 3.0f - 1.0f / 12.0f;
    if (remaining <= 0.0f) return 0;
    if (remaining > kBrightFrom || (remaining >= kTwelfth && remaining <= kSixth)) return 1;
    return 2;
}

// ---- construction -------------------------------------------------------------------------

LevelMapZova::LevelMapZova() {
    tbRenderPass::SetScreenClearColor(0xFF000000u);
    m_flashCountdown = kFlashPeriod;
    // The airship works its scene out again after a visit to the map.
    if (gkLevelHooks::Get().resetAirshipHubEvent) gkLevelHooks::Get().resetAirshipHubEvent();
    // The card houses' nodes ask the card data whether their champions are beaten.
    if (CardDataHooks::Get().loadCardData) CardDataHooks::Get().loadCardData();

    // What the save says of where the king stands.
    LogLoadState();

    // Counts and copies.
    CountMarkers();
    for (int32 i = 0; i < ZovaMapNodes::kEncounterCount; ++i) m_encounterRecords[i] = ZovaMapNodes::kEncounters[i];

    // The map's archive.
    if (AssetManager::Exists()) AssetManager::GetInstance()->LoadPak(kPak, AssetManager::kPakGroup_Level);

    ReadOpeningSlot();
    RestoreNodeAfterEncounterSave(m_previousGameState);
    g_saveSlot.uMapActionState = 0;

    // Fast travel: from the airship, or the map itself with a travel world waiting.
    const int32 travelWorld = g_sessionManager.GetJoinRecord(0).m_word7;
    m_arrivedByTravel = (m_previousGameState == kAirshipState || m_previousGameState == GAMESTATE_MENU_LEVELMAP) &&
                        travelWorld >= 0 && travelWorld < ZovaMapNodes::kWorldCount;
    m_arrivalFlag = m_arrivedByTravel;

    ChooseFirstState();

    // The map's copy of the encounter rows; the record has been read.
    ZovaMapGraph::AdjustEncounterRecords(m_encounterRecords, g_saveSlot.fPlayTime);
    TakeReturnEncounter();

    // Camera, menu, panel and HUD.
    CreateCamera();
    CreateMenu(kLayout, kStrings);
    CreatePanel();
    CreateHud();
    OnTextsRefreshed();

    std::vector<uint32> splineLayers;
    LoadLevelLayers(&splineLayers);

    // The graph and what it opens.
    SetupNodes(m_points);
    SetupPaths(splineLayers);
    UpdateProgress();
    SetupCloudCovers();

    if (m_arrivedByTravel && m_stateMachine.GetPendingState() == kState_EncounterWon)
        m_stateMachine.SetState(kState_EncounterTurn);

    // The camera on the king's room.
    PlaceCameraOnMarkers();

    QueueCelebration();

    SetupAirship();
    SetupEncounters();
    FindReturningEncounter();

    ZovaDefines::CheckMapAchievement();
    CreatePauseMenu();
    m_pauseMenu->Update(0.0f);
    m_language = tbPlatform::GetInstance().GetLanguage();
    g_sessionManager.GetLevelState().m_levelId = tbGameFlow::GetState();
    g_sessionManager.GetLevelState().m_npcDelay = 0.0f;

    NoteStartNodes();
    HideOtherWorldLayers();
}

void LevelMapZova::ReadOpeningSlot() {
    // The slot as the map opened and what the last level set.
    const StageResultRecord& record = g_sessionManager.GetStageResult();
    m_progressLow = uint32(g_saveSlot.uProgressFlags);
    m_progressHigh = uint32(g_saveSlot.uProgressFlags >> 32);
    m_encounterFlags = g_saveSlot.uMapEncounterFlags;
    m_secretLow = uint32(g_saveSlot.uProgressSecretFlags);
    m_secretHigh = uint32(g_saveSlot.uProgressSecretFlags >> 32);
    m_freshProgress = record.m_stageBits[0];
    m_freshSecret = record.m_stageBits[1];
    m_freshEncounter = record.m_stageBits[2];
    m_cardWon = (record.m_flags & kCardWonFlag) != 0;
    m_celebrationBarred = (record.m_flags & kNoCelebrationFlag) != 0;
    m_previousNode = g_saveSlot.uPreviousMapNode;
    m_previousGameState = tbGameFlow::GetPreviousState();
}

void LevelMapZova::LoadLevelLayers(std::vector<uint32>* splineLayers) {
    // Layers, markers, the level and its animation triggers.
    LoadMap();
    LoadLevel(kLevelFile, "LevelMapZova");
    ReadLevelData(m_points, *splineLayers);
    SetupSpawnManager(uint32(kAnimTriggerType), kPak);
    for (int32 i = 0; i < 2; ++i) {
        m_lightning[i] = m_layerManager->IsSetup() ? m_layerManager->GetLayerIndex(kLightningLayers[i]) : -1;
        if (m_lightning[i] >= 0) m_layerManager->SetLayerVisible(m_lightning[i], false);
    }
}

void LevelMapZova::QueueCelebration() {
    // The marker celebrates what the last level did.
    const bool fresh = m_freshProgress != 0 || m_freshSecret != 0 || m_freshEncounter != 0;
    if ((fresh || m_cardWon) && !m_celebrationBarred && !m_arrivedByTravel && m_markers[0]) {
        m_markers[0]->GetRevealEntry().SetKey(-1.0f);
        m_revealQueue.PushBack(&m_markers[0]->GetRevealEntry().GetNode());
    }
}

LevelMapZova::~LevelMapZova() {
    StopSounds();
    ReleaseLists();
    for (MapCloudLayer*& cover : m_covers) {
        delete cover;
        cover = nullptr;
    }
    ReleaseLayers();
    BodySwap::LoadFromSave();
    if (AssetManager::Exists()) AssetManager::GetInstance()->UnloadPak(kPak);
    delete m_graph;
    m_graph = nullptr;
    ReleaseCamera();
}

void LevelMapZova::NoteEncounterWon(int32 row) {
    if (row >= 0 && row < ZovaMapNodes::kEncounterCount) {
        g_saveSlot.uMapEncounterFlags |= m_encounterRecords[row].encounterBit;
    } else {
        tbLog("LevelMapZova: the won encounter names row %d, which is no encounter\n", row);
    }
}

void LevelMapZova::LogLoadState() const {
    tbLog("------------\n");
    tbLog("Map Load State\n");
    tbLog("g_saveSlot->uMapActionState:%i\n", int32(g_saveSlot.uMapActionState));
    tbLog("uPreviousMapNode:%i\n", int32(g_saveSlot.uPreviousMapNode));
    tbLog("uCurrentMapNode:%i\n", int32(g_saveSlot.uCurrentMapNode));
}

void LevelMapZova::CreatePanel() {
    // A layout item that is missing leaves its part of the panel out.
    const ZovaMapNodeRecord& row = ZovaMapNodes::kNodes[m_nodeRecord];
    m_areaText = CreateTitleText("levelName", &m_areaPlace);
    if (m_areaText) {
        const char* stage = m_menu->GetText("map_stage");
        const char* title = m_menu->GetText(row.titleKey);
        m_areaText->SetTextF("%s: %s", stage ? stage : "", title ? title : "");
    }
    m_titleText = CreateBoxText("bossName", kBossRaise, kBossWidth, &m_titlePlace);
    if (m_titleText) m_titleText->SetText(" ");
    for (int32 i = 0; i < kCoinIconCount; ++i) {
        m_coinIcons[i] = AddPanelIcon("mapCoinIcon", tbVector3());
        m_coinIcons[i]->SetVisible(false);
    }
    m_panelPlaced = true;
    CreatePrompt(kPromptPlace, kBalloonPromptKind);
    DialogueManager::GetInstance().LoadTables(DialogueManager::kDialogueTablePath, DialogueManager::kSpeakerTablePath);

    // The portraits: the hero's on the left, the selected node's on the right.
    const bool plain = g_sessionManager.IsFlagSet(kPlainPortraitFlag);
    CreateHeroPortrait(DialogueManager::GetInstance().GetHeroPortrait(!plain, false, -1));
    if (!plain && HeroTypeDefs::HasArmorPalette(kLevelMapZovaHeroKing, g_saveSlot.uPlayerArmor))
        MenuAnim::SetPalette(m_heroPortrait, HeroTypeDefs::GetPaletteIndex(kLevelMapZovaHeroKing,
                                                                           g_saveSlot.uPlayerArmor, 0, false, -1));
    CreateNodePortrait();
}

void LevelMapZova::CreateHud() {
    CreateHealthRow(kLevelMapZovaHealthPlace, int32(HeroTypeDefs::GetStartMaxHealth()));
    CreateMoneyText();
    m_coinText = AddCounterText(kLevelMapZovaCoinTextPlace);
    m_coinText->SetTextF("%u", g_saveSlot.uCoinCollectables);
    AddPanelIcon("zovaCoinIcon", kLevelMapZovaCoinIconPlace);
    if (g_saveSlot.uGameCompleteCount != 0) {
        AddPanelIcon("profileMultiplier", kMultiplierIconPlace);
        AddCounterText(kMultiplierTextPlace)->SetTextF("X%i", g_sessionManager.GetMoneyMultiplier());
    }
}

void LevelMapZova::LoadMap() {
    LoadLayers(kLayerFile, "LevelMapZova");
    for (int32 i = 0; i < m_playerCount; ++i) m_markers[i] = CreateMarker(i);
}

void LevelMapZova::ReadLevelData(std::vector<LevelPoint>& points, std::vector<uint32>& splineLayers) const {
    // The map reads the word the engine's level leaves alone: the layer each point and each
    // spline was placed on, by its name hash.
    const uint32 pathThrough = Hash("PATH_THROUGH");
    const auto readPoint = [&points, pathThrough](const tbLevelFormat& file, const uint8* e, bool marker) {
        LevelPoint p;
        ReadPointPlace(e, &p.nameHash, &p.layerHash, &p.x, &p.y);
        p.type = int32(tbBytes::ReadU16(e + 0x1C));
        p.passThrough = false;
        p.marker = marker;
        const uint32 count = tbBytes::ReadU32(e + 0x24);
        const uint32 firstProperty = tbBytes::ReadU32(e + 0x28);
        for (uint32 k = 0; k < count; ++k) {
            const uint8* prop =
                file.GetEntry(tbLevelFormat::kPropertyTable, tbLevelFormat::kPropertySize, firstProperty + k);
            if (prop && tbBytes::ReadU32(prop) == pathThrough) p.passThrough = true;
        }
        points.push_back(p);
    };
    ReadLevelPoints(kLevelFile, false, readPoint, splineLayers);
}

void LevelMapZova::SetupNodes(const std::vector<LevelPoint>& points) {
    m_graph = new ZovaMapGraph(GraphInput());
    const uint32 current = g_saveSlot.uCurrentMapNode;
    const int32 travelWorld = g_sessionManager.GetJoinRecord(0).m_word7;
    const bool fromHome = g_sessionManager.GetLevelState().m_levelId == kHomeState;
    MapNode* start = nullptr;
    MapNode* arrival = nullptr;
    for (const LevelPoint& p : points) {
        // Named points (cover, airship) only mark places; the nodes are the spawn points.
        if (p.marker) continue;
        MapNode* node = AddGraphNode(p);
        if (!node) continue;
        const ZovaGraphNode& g = m_graph->GetNode(m_graph->GetNodeCount() - 1);
        if (g.nameHash == current) start = node;
        if (!start && g.row == kPlainsRow) start = node;
        if (m_arrivalFlag && travelWorld >= 0 && travelWorld < ZovaMapNodes::kWorldCount &&
            p.nameHash == Hash(ZovaMapNodes::kArrivalNodes[travelWorld]))
            arrival = node;
        if (fromHome && g.nameHash == Hash("zovaHome")) {
            start = node;
            g_saveSlot.uCurrentMapNode = g.nameHash;
        }
    }
    if (!start) return;
    m_world = WorldHolding(*start);
    if (m_arrivalFlag && arrival) {
        if (m_world == travelWorld) {
            // Already in the chosen world: the king stays where he stands, as after any visit.
            m_arrivalFlag = false;
            m_arrivedByTravel = false;
        } else {
            start = arrival;
            g_saveSlot.uCurrentMapNode = arrival->GetKey();
            m_world = travelWorld;
        }
        g_sessionManager.GetJoinRecord(0).m_word7 = -1;
    }
    m_menu->SetSelection(start->GetKey(), true, false);
}

ZovaGraphInput LevelMapZova::GraphInput() const {
    ZovaGraphInput in;
    in.progress = g_saveSlot.uProgressFlags;
    in.secret = g_saveSlot.uProgressSecretFlags;
    in.encounterFlags = g_saveSlot.uMapEncounterFlags;
    in.dialogueFlags = g_saveSlot.uDialogueFlags;
    in.mealTicketCollected = g_saveSlot.uMealTicketCollected;
    in.freshProgress = m_freshProgress;
    in.freshSecret = m_freshSecret;
    in.freshEncounter = m_freshEncounter;
    in.campaignFlag = g_saveSlot.HasCampaignFlags(kHouseCampaignFlag);
    in.isCardHouseComplete = gkLevelHooks::Get().isCardHouseComplete;
    return in;
}

MapNode* LevelMapZova::AddGraphNode(const LevelPoint& p) {
    ZovaGraphPoint point;
    point.nameHash = p.nameHash;
    point.layerHash = p.layerHash;
    point.entityType = p.type;
    point.passThrough = p.passThrough;
    point.x = p.x;
    point.y = p.y;
    if (!m_graph->AddNode(point)) return nullptr;
    const int32 index = m_graph->GetNodeCount() - 1;
    const ZovaGraphNode& g = m_graph->GetNode(index);
    const ZovaMapNodeRecord& row = ZovaMapNodes::kNodes[g.row];
    MapNode::Def def = NodeDef(g.position, g.state, g.nameHash, g.row);
    def.animFile = row.animFile;
    def.animName = row.nodeAnim;
    def.frame = row.animFrame;
    def.newlyRevealed = !g.visible;
    def.kingMap = true;
    MapNode* node = AddNode(def, kDepth);
    if (g.animOverride) node->PlayAnim(g.animOverride);
    // Nobody walks onto or appears on the nodes the worlds join at.
    static const char* const kOccupied[] = {"_____", "2_start", "1_end", "3_start",
                                            "2_end", "4_start", "3_end", "devedid_spawn"};
    for (const char* name : kOccupied) {
        if (g.nameHash == Hash(name)) {
            node->SetEncounterBlocked(true);
            m_graph->GetNode(index).occupied = true;
        }
    }
    return node;
}

int32 LevelMapZova::WorldHolding(const MapNode& start) const {
    // The world is the first start room that holds the starting node.
    for (int32 w = 0; w < ZovaMapNodes::kWorldCount; ++w) {
        const MapNode* anchor = FindNode(Hash(ZovaMapNodes::kArrivalNodes[w]));
        if (!anchor) continue;
        // Rooms are flat: the test ignores the nodes' drawing depth.
        const tbVector3 at = anchor->GetPosition();
        const tbGameCamera::Room* room = m_camera->FindRoomAtPoint(tbVector3(at.x, at.y, 0.0f));
        if (!room) continue;
        const tbVector3 p = start.GetPosition();
        const tbShape& box = room->m_box;
        if (std::fabs(p.x - box.GetCenterRef().x) <= box.GetHalfExtentsRef().x &&
            std::fabs(p.y - box.GetCenterRef().y) <= box.GetHalfExtentsRef().y) {
            return w;
        }
    }
    return 0;
}

void LevelMapZova::SetupPaths(const std::vector<uint32>& splineLayers) {
    const tbLevel* level = GetLevel();
    const uint32 count = level->GetSplineCount();
    for (uint32 i = 0; i < count; ++i) {
        const tbSplineFormat* spline = level->GetSplines()[i];
        const uint32 layer = i < splineLayers.size() ? splineLayers[i] : 0;
        const tbVector3 a = spline->GetPointAtValue(0.0f);
        const tbVector3 b = spline->GetPointAtValue(1.0f);
        const int32 index = m_graph->AddPath(a, b, layer, spline->GetName());
        if (index < 0) continue;
        while (int32(m_paths.size()) < index) m_paths.push_back(nullptr);
        m_paths.push_back(nullptr);
    }
    // The menu's direction links follow the graph's.
    for (int32 n = 0; n < m_graph->GetNodeCount(); ++n) {
        const ZovaGraphNode& g = m_graph->GetNode(n);
        tbMenuAction* action = m_nodes[n]->GetAction();
        if (!action) continue;
        for (int32 d = kMenuInput_Up; d <= kMenuInput_Right; ++d) {
            if (g.targets[d] >= 0) action->SetTarget(uint32(d), m_graph->GetNode(g.targets[d]).nameHash);
        }
    }
}

void LevelMapZova::UpdateProgress() {
    m_graph->UpdateProgress(m_world, m_arrivedByTravel);

    // The paths are built as the walk left them: shown, hidden, secret or drawing.
    for (int32 i = 0; i < m_graph->GetPathCount(); ++i) {
        const ZovaGraphPath& g = m_graph->GetPath(i);
        MapNode* from = m_nodes[g.startNode];
        MapNode* to = m_nodes[g.endNode];
        const tbVector3 a = from->GetPosition(), b = to->GetPosition();
        MapPath* path = new MapPath(a, b, g.mode, MapPath::kKind_Tiles, true);
        path->SetNodes(from, to);
        path->SetTrim(g.trim);
        path->SetReverse(g.drawFromEnd);
        if (g.world >= 0) path->SetTileLayer(WorldLayerHash("%i_path", g.world), m_layerManager);
        path->GetRevealEntry().m_keyed = g.keyed ? 1 : 0;
        path->GetRevealEntry().m_playsWithEqualKeys = g.playsWithEqualKeys ? 1 : 0;
        if (g.keyed) path->GetRevealEntry().SetKey(g.key);
        AddComponent(path, true);
        m_paths[i] = path;
    }
    // Nodes the walk brought into view show; the ones it queued wait for their reveal.
    for (int32 n = 0; n < m_graph->GetNodeCount(); ++n) {
        const ZovaGraphNode& g = m_graph->GetNode(n);
        MapRevealEntry& entry = m_nodes[n]->GetRevealEntry();
        entry.m_keyed = g.keyed ? 1 : 0;
        entry.m_playsWithEqualKeys = g.playsWithEqualKeys ? 1 : 0;
        if (g.queued) {
            entry.SetKey(g.key);
        } else if (g.visible && m_nodes[n]->GetAnim()) {
            m_nodes[n]->GetAnim()->SetVisible(true);
        }
    }
    for (const ZovaRevealItem& item : m_graph->GetRevealQueue()) {
        MapRevealEntry& entry = item.kind == ZovaRevealItem::kKind_Node ? m_nodes[item.index]->GetRevealEntry()
                                                                        : m_paths[item.index]->GetRevealEntry();
        if (!entry.IsQueued()) m_revealQueue.PushBack(&entry.GetNode());
    }

    // Junction tiles under the nodes of this world, then every path's tiles.
    if (m_layerManager->IsSetup()) {
        const int32 layer = m_layerManager->FindLayerByHash(WorldLayerHash("%i_path", m_world));
        for (int32 n = 0; layer >= 0 && n < m_graph->GetNodeCount(); ++n) {
            const tbVector3 cell = m_nodes[n]->GetPosition() + kJunctionCell;
            uint16 tile = 0;
            m_layerManager->GetTileAtPoint(layer, cell.x, cell.y, cell.z, &tile, nullptr);
            const int32 now = ZovaMapNodes::GetJunctionTile(tile, m_world, m_graph->GetOpenSet(n));
            if (now != int32(tile)) m_layerManager->SetTile(layer, cell.x, cell.y, 0.0f, uint16(now), true);
        }
    }
    for (MapPath* path : m_paths) {
        if (path) path->PlaceTiles();
    }

    // The highest world reached, and a world boss beaten just now.
    m_newWorldOpened =
        ZovaMapGraph::RaiseMapReached(g_saveSlot.uMapReached, m_world, m_previousGameState == tbGameFlow::GetState());
    m_worldBossBeaten = ZovaMapGraph::IsWorldBossFreshlyBeaten(g_saveSlot.uProgressFlags, g_saveSlot.uMapReached,
                                                               g_saveSlot.uCurrentMapNode);
    if (m_worldBossBeaten) m_menu->SetEnabled(false);
}

void LevelMapZova::SetupCloudCovers() {
    // The areas' cloud layers and their two cover points come from the shared map tables.
    static_assert(kCoverCount == LevelMapTables::kAreaCount, "one cloud cover per map area");
    const LevelMapTables::HashedTables& hashed = LevelMapTables::GetHashed();
    for (int32 w = 0; w < kCoverCount; ++w) {
        m_covers[w] = new MapCloudLayer();
        m_covers[w]->Init(m_layerManager->IsSetup() ? m_layerManager : nullptr,
                          LevelMapTables::kMapAreaLayers[w].cloudLayer);
        const tbVector3 base = FindSpawnPosition(hashed.cloudCovers[w][0]);
        m_covers[w]->SetBaseOffset(base.x, base.y, base.z);
    }
    MapCloudLayer* cover = m_covers[m_world];
    const f32 levelZero = FindSpawnPosition(hashed.cloudCovers[m_world][0]).x;
    const f32 levelOne = FindSpawnPosition(hashed.cloudCovers[m_world][1]).x;
    if (m_newWorldOpened) {
        cover->SetX(levelZero);
        cover->SetTarget(levelOne, false);
        cover->GetRevealEntry().SetKey(-0.5f);
        m_revealQueue.PushBack(&cover->GetRevealEntry().GetNode());
    } else {
        cover->SetX(levelOne);
    }
    if (m_world != 0) m_covers[0]->SetVisible(false);
}

void LevelMapZova::SetupAirship() {
    m_airshipMarker = new MapEntity(this, kAirshipBundle, "airshipMarker", -1, -1);
    m_airshipMarker->SetDepth(kAirshipDepth);
    tbAnimComponent* anim = m_airshipMarker->GetAnim();
    if (anim) anim->SetOffset(tbVector3(0.0f, kAirshipAnimOffset, 0.0f));
    if (ZovaDefines::IsAbilityActive(kAbilityAirshipBest)) {
        MenuAnim::SetPalette(anim, kAirshipPaletteBest);
    } else if (ZovaDefines::IsAbilityActive(kAbilityAirship)) {
        MenuAnim::SetPalette(anim, kAirshipPaletteBase);
    }
    AddActor(m_airshipMarker);
    tbVector3 dock;
    bool docked = false;
    const tbShape& bounds = m_camera->GetBoundsOverride();
    for (int32 i = 0; i < ZovaMapNodes::kWorldCount; ++i) {
        const uint32 hash = WorldLayerHash("airship_%i", i);
        bool found = false;
        for (const LevelPoint& p : m_points) found = found || p.nameHash == hash;
        if (!found) continue;
        const tbVector3 point = FindSpawnPosition(hash);
        if (std::fabs(point.x - bounds.GetCenterRef().x) > bounds.GetHalfExtentsRef().x ||
            std::fabs(point.y - bounds.GetCenterRef().y) > bounds.GetHalfExtentsRef().y)
            continue;
        dock = point + kAirshipLead;
        docked = true;
    }
    if (docked) m_airshipMarker->SetPosition(dock);
    if (m_previousGameState == kAirshipState && m_markers[0]) {
        m_airshipMarker->SetPosition(m_markers[0]->GetPosition() + kAirshipFromMarker);
        if (m_worldBossBeaten) {
            if (anim) anim->SetOffset(tbVector3(0.0f, kAirshipAwayOffset, 0.0f));
        } else if (docked) {
            m_airshipMarker->MoveTo(dock.x, dock.y, dock.z, kAirshipFlight, kAirshipCurve, kAirshipDelay);
        }
    }
    if (!(g_saveSlot.uDialogueFlags & kDialogue_AirshipOpen) && m_world < 1 && anim) anim->SetVisible(false);
}

void LevelMapZova::SetupEncounters() {
    MapSavedEncounter saved[kMaxEncounters];
    if (!ReadSavedEncounters(saved)) return;
    // The graph sees which nodes are occupied now, and which reveal entries are queued.
    for (int32 n = 0; n < m_graph->GetNodeCount(); ++n) m_graph->GetNode(n).occupied = m_nodes[n]->IsEncounterBlocked();
    m_graph->SetupEncounters(m_encounterRecords, saved, kMaxEncounters, m_world, g_saveSlot.fPlayTime, false);
    for (const ZovaPlacedEncounter& e : m_graph->GetEncounters()) {
        const ZovaMapEncounterRecord& row = m_encounterRecords[e.row];
        auto* encounter = new MapEncounterEntity(this, row.animFile, e.anim ? e.anim : row.anim, e.row, e.stationary);
        const tbVector3 at = m_nodes[e.node]->GetPosition() + kMarkerOffset;
        AddEncounter(encounter, at.x, at.y, kDepth, e.isNew);
        m_nodes[e.node]->SetEncounterBlocked(true);
    }
}

void LevelMapZova::HideOtherWorldLayers() {
    if (!m_layerManager->IsSetup()) return;
    for (int32 w = 0; w < ZovaMapNodes::kWorldCount; ++w) {
        if (w == m_world) continue;
        char prefix[8];
        std::snprintf(prefix, sizeof(prefix), "%i_", w);
        for (uint32 l = 0; l < m_layerManager->GetLayerCount(); ++l) {
            const tbLayerManager::LayerHeader* header = m_layerManager->GetLayerHeader(int32(l));
            if (!header || std::strncmp(header->m_name, prefix, 2) != 0) continue;
            m_layerManager->SetLayerVisible(int32(l), false);
            m_layerManager->SetLayerFlag(int32(l), 0);
        }
    }
}

// ---- lookups ------------------------------------------------------------------------------

int32 LevelMapZova::IndexOf(const MapNode* node) const {
    for (int32 i = 0; i < int32(m_nodes.size()); ++i) {
        if (m_nodes[i] == node) return i;
    }
    return -1;
}

MapEntity* LevelMapZova::CreateMarker(int32 playerIndex) {
    int32 palette = -1;
    MapEntity* marker = NewHeroMarker(playerIndex, &palette);
    marker->SetDepth(kDepth);
    if (marker->GetAnim()) marker->GetAnim()->SetOffset(tbVector3(0.0f, kMarkerAnimOffset, 0.0f));
    AddMarker(marker, palette, kLightBright);
    return marker;
}

tbVector3 LevelMapZova::MarkerSpot(const tbVector3& centre, int32 i) const {
    const f32 at = centre.x + kMarkerSpacing * f32(i) - kMarkerSpacing * f32(m_playerCount - 1) * 0.5f;
    return tbVector3(at, centre.y, centre.z);
}

// Only the encounters in the king's view show their alert and steps.
bool LevelMapZova::IsInEncounterTurn(const MapEncounterEntity* encounter) const {
    return m_camera->IsPointInBoundsOverride(encounter->GetPosition());
}

int32 LevelMapZova::GetAlertScene() const { return MenuSound::kScene_Game; }

void LevelMapZova::NoteSelection(const MapNode* node, uint32 key) {
    m_selectedNode = key;
    m_selectedLink = node->GetExitLink();
}

void LevelMapZova::NoteSelectedRecord(const MapNode* node) {
    m_nodeRecord = node->GetAction() ? int32(node->GetAction()->m_data) : node->GetTypeIndex();
}

void LevelMapZova::BlankInfoPanel() {
    if (m_nodeRecord >= 0 && m_nodeRecord < kRowCount) {
        if (m_areaText) m_areaText->SetText(" ");
        if (m_titleText) m_titleText->SetText(" ");
        if (m_prompt) m_prompt->SetVisible(false);
        if (m_nodePortrait) m_nodePortrait->SetVisible(false);
        for (tbAnimComponent* icon : m_coinIcons) {
            if (icon) icon->SetVisible(false);
        }
    }
}

MapNode* LevelMapZova::FindNearestNode(const tbVector3& point, f32 radius) const {
    const int32 i = m_graph ? m_graph->FindNearestNode(point, radius) : -1;
    return i >= 0 ? m_nodes[i] : nullptr;
}

tbVector3 LevelMapZova::FindSpawnPosition(uint32 nameHash) const {
    for (const LevelPoint& p : m_points) {
        if (p.nameHash == nameHash) return tbVector3(p.x, p.y, 0.0f);
    }
    return tbVector3();
}

bool LevelMapZova::IsNodeOpen(MapNode* node, bool throughSecretPath) const {
    const int32 i = IndexOf(node);
    return i >= 0 && m_graph->IsNodeOpen(i, throughSecretPath);
}

const ZovaMapEncounterRecord* LevelMapZova::GetEncounterRecord(int32 row) const {
    return (row >= 0 && row < ZovaMapNodes::kEncounterCount) ? &m_encounterRecords[row] : nullptr;
}

MapNode* LevelMapZova::PickEncounterStep(MapNode* node, uint32 avoidHash) {
    const int32 index = IndexOf(node);
    if (index < 0) return nullptr;
    const uint32 cross = Hash("plains_cross"), bolt = Hash("bolt_spawn");
    const ZovaGraphNode& g = m_graph->GetNode(index);
    bool avoiding = avoidHash != 0;
    if (!(g_saveSlot.uProgressFlags & kProgress_PlainsCrossOpen) && m_world == 0 &&
        (g.nameHash == cross || g.nameHash == bolt)) {
        avoiding = true;
        if (!avoidHash) avoidHash = g.nameHash == cross ? bolt : cross;
    }
    MapNode* candidates[4];
    uint32 count = 0;
    for (int32 d = kMenuInput_Up; d <= kMenuInput_Right; ++d) {
        const int32 target = g.targets[d];
        const int32 p = g.paths[ZovaMapGraph::GetPathSlot(d)];
        if (target < 0 || p < 0) continue;
        const ZovaGraphPath& path = m_graph->GetPath(p);
        if (path.secret || !(path.mode == 0 || path.linkHash == 0)) continue;
        MapNode* next = m_nodes[target];
        const uint32 name = m_graph->GetNode(target).nameHash;
        if (next->IsLocked() || next->IsEncounterBlocked()) continue;
        if (avoidHash && name == avoidHash) continue;
        if (avoiding && (name == cross || name == bolt)) continue;
        candidates[count++] = next;
    }
    if (!count) return nullptr;
    return candidates[tbRandom::Next() % count];
}

// ---- markers ------------------------------------------------------------------------------

bool LevelMapZova::CanUseBalloon() const {
    return (g_saveSlot.uDialogueFlags & kDialogue_AirshipOpen) != 0 || m_world > 0;
}

void LevelMapZova::EnterGameState(int32 gameState, bool longFade) {
    g_saveManager.Save(true);
    if (longFade) {
        tbGameFlow::ChangeState(gameState, kFade_LongOut, kFade_LongIn);
    } else {
        tbGameFlow::ChangeState(gameState, kFade_StageOut, kFade_StageIn);
    }
}

// ---- menu callbacks -----------------------------------------------------------------------

bool LevelMapZova::CanChangeSelection(uint32 currentKey, uint32 newKey) {
    MapEntity* lead = m_markers[0];
    if (tbGameFlow::IsChangingState() || (lead && lead->IsMoving())) return false;
    MapNode* current = FindNode(currentKey);
    MapNode* next = FindNode(newKey);
    if (!current || !next) return true;
    const int32 index = IndexOf(current);
    const ZovaGraphNode& g = m_graph->GetNode(index);
    for (int32 d = kMenuInput_Up; d <= kMenuInput_Right; ++d) {
        if (g.targets[d] < 0 || m_nodes[g.targets[d]] != next) continue;
        const int32 p = g.paths[ZovaMapGraph::GetPathSlot(d)];
        if (p >= 0 && (m_graph->GetPath(p).mode == 0 || m_graph->GetPath(p).mode == 2)) return true;
    }
    if (lead && !m_menu->IsHeld()) {
        tbVector3 d = next->GetPosition() - current->GetPosition();
        if (d.x != 0.0f && d.y != 0.0f) d.y = 0.0f;
        const f32 length = std::sqrt(d.x * d.x + d.y * d.y);
        if (length > 0.0f) d = d * (1.0f / length);
        d.z = 0.0f;
        BumpMarkers(d);
    }
    return false;
}

void LevelMapZova::OnSelectAction(uint32 key) {
    if (m_markers[0] && m_markers[0]->IsMoving()) return;
    MapNode* node = FindNode(key);
    if (!node) return;
    const int32 rowIndex = node->GetAction() ? int32(node->GetAction()->m_data) : node->GetTypeIndex();
    if (rowIndex <= 0 || rowIndex >= kRowCount) return;
    const ZovaMapNodeRecord& row = ZovaMapNodes::kNodes[rowIndex];
    if (row.gameState == GAMESTATE_MENU_LEVELMAP || tbGameFlow::IsChangingState()) return;
    const uint64 progress = uint64(m_progressLow) | (uint64(m_progressHigh) << 32);
    const bool done =
        row.stageFlag == 1 ? (row.progressMask & progress) != 0 : (row.progressMask & m_encounterFlags) != 0;
    // A done node is entered again only where its kind allows it; a screen event stays silent.
    bool allowed = !done;
    if (done) {
        switch (row.kind) {
            case ZovaMapNodes::kKind_Stage:
            case ZovaMapNodes::kKind_CardHouse:
            case ZovaMapNodes::kKind_Home:
            case ZovaMapNodes::kKind_FancyShop: allowed = true; break;
            case ZovaMapNodes::kKind_Rose:
                allowed = !(g_saveSlot.uMealTicketCollected & kLevelMapZovaMealTicket_Rose);
                break;
            case ZovaMapNodes::kKind_ScreenEvent: return;
            default: break;
        }
    }
    if (!ConfirmNode(allowed, MenuSound::kScene_Game)) return;
    int32 state = row.gameState;
    if (state == kAirshipState) state = ZovaMapNodes::GetBalloonState(true, -1);
    if (!done) state = ZovaMapNodes::GetBossIntroState(state);
    EnterGameState(state, false);
    m_stateMachine.SetState(kState_Entered);
}

void LevelMapZova::OnTextsRefreshed() {
    const int32 language = tbPlatform::GetInstance().GetLanguage();
    const bool wide =
        language == kLang_Korean || language == kLang_ChineseSimple || language == kLang_ChineseTraditional;
    f32 titleRaise = 0.0f, bossRaise = 0.0f;
    if (language == kLang_Japanese || wide) titleRaise = 0.15f;
    if (language == kLang_Japanese || language == kLang_ChineseSimple || language == kLang_ChineseTraditional)
        bossRaise = 0.35f;
    if (language == kLang_Korean) bossRaise = 0.15f;
    if (m_menu && m_panelPlaced) {
        if (tbMenuItem* area = m_menu->FindItemByName("levelName"))
            m_menu->SetItemVisualPosition(area->GetId(), m_areaPlace + tbVector3(0.0f, titleRaise, 0.0f));
        if (tbMenuItem* boss = m_menu->FindItemByName("bossName"))
            m_menu->SetItemVisualPosition(boss->GetId(), m_titlePlace + tbVector3(0.0f, bossRaise, 0.0f));
    }
    const f32 x0 = wide ? -1.6f : -0.8f;
    const f32 y = wide ? -11.8f : -11.4f;
    for (int32 i = 0; i < kCoinIconCount; ++i) {
        if (m_coinIcons[i]) m_coinIcons[i]->SetPosition(tbVector3(x0 + kCoinIconSpacing * f32(i), y, 1.0f));
    }
}

// ---- panel --------------------------------------------------------------------------------

void LevelMapZova::ShowCoinIcons(const ZovaMapNodeRecord& row) {
    for (tbAnimComponent* icon : m_coinIcons) {
        if (icon) icon->SetVisible(false);
    }
    const int32 count = GetStageZovaCoinTotal(row.gameState);
    if (count < 1 || count > kCoinIconCount) return;
    const uint32 taken = CollectedCoinBits(row, g_saveSlot);
    // The last `count` icons show the stage's coins, the collected ones filled.
    for (int32 k = 0; k < count; ++k) {
        tbAnimComponent* icon = m_coinIcons[kCoinIconCount - count + k];
        if (!icon) continue;
        icon->PlaySequence((taken >> k) & 1u ? "mapCoinIcon" : "mapCoinIconEmpty", -1, 1.0f, true);
        icon->SetVisible(true);
    }
}

uint32 LevelMapZova::CollectedCoinBits(const ZovaMapNodeRecord& row, const SaveData& slot) {
    // The king's house keeps its one coin in the first treasure word.
    if (row.gameState == kKingHouseState) return (slot.rRirozudoFlags[0] >> 3) & 1u;
    const uint64 mask = row.progressMask;
    const bool readable =
        slot.uPlayerType == uint32(kPlayerType_Zova) || ((mask >> 32) == 0 && (mask & 0xFFFFFFFFull) <= 0x1000000ull);
    const int32 index = LowestSetBitIndex(mask);
    if (!readable || index < 0 || index >= int32(SaveData::kStageCount)) return 0;
    return slot.rStageCollectables[index];
}

void LevelMapZova::UpdateInfoPanel() {
    const int32 r = (m_nodeRecord >= 0 && m_nodeRecord < kRowCount) ? m_nodeRecord : 0;
    const ZovaMapNodeRecord& row = ZovaMapNodes::kNodes[r];
    if (m_prompt) m_prompt->SetVisible(false);
    const bool plain = m_selectedState == MapNode::kState_Plain && row.gameState != kAirshipState;
    if (plain) {
        if (m_areaText) m_areaText->SetText(" ");
        if (m_titleText) m_titleText->SetText(" ");
        for (tbAnimComponent* icon : m_coinIcons) {
            if (icon) icon->SetVisible(false);
        }
    } else {
        const char* titleKey = row.titleKey;
        if (row.gameState == kHatShopState && (g_saveSlot.uMapEncounterFlags & kEncounter_HatCrater))
            titleKey = "zova_w3_hat_crater";
        const char* title = m_menu->GetText(titleKey);
        const char* area = row.kind == ZovaMapNodes::kKind_Stage
                               ? FindArea(kStageAreas, TB_ARRAY_SIZE(kStageAreas), row.balloonState)
                               : FindArea(kEventAreas, TB_ARRAY_SIZE(kEventAreas), row.gameState);
        if (area) {
            const char* areaText = m_menu->GetText(area);
            if (m_areaText) m_areaText->SetText(areaText ? areaText : "");
            if (m_titleText) m_titleText->SetText(title ? title : "");
        } else if (m_areaText) {
            m_areaText->SetText(title ? title : "");
        }
        ShowCoinIcons(row);
    }
    // The portrait of the node, unless it is done or names none.
    // A portrait without its sequence stays hidden.
    if (m_nodePortrait) {
        const char* file = row.portraitFile;
        if (g_sessionManager.IsFlagSet(kPlainPortraitFlag) && !IsBlank(file)) file = "cards/charPortraitZova.anb";
        if (m_selectedState != MapNode::kState_StageCleared && LoadNodePortrait(file) &&
            m_nodePortrait->HasSequence(DialogueManager::kPortraitSequence)) {
            m_nodePortrait->PlaySequence(DialogueManager::kPortraitSequence, -1, 1.0f, true);
            m_nodePortrait->SetVisible(true);
        } else {
            m_nodePortrait->SetVisible(false);
        }
    }
    uint32 colour = 0;
    if (gkEnv::GetLevelLightColor(row.gameState, &colour) || gkEnv::GetLevelLightColor(row.balloonState, &colour))
        ControllerLight::SetColorAll(colour, ControllerLight::kPriority_Normal);
}

// ---- states -------------------------------------------------------------------------------

void LevelMapZova::StartEntry(MapRevealEntry* entry) {
    if (!entry || entry->m_started) return;
    entry->m_started = 1;
    if (entry->GetItem()) entry->GetItem()->StartReveal();
}

void LevelMapZova::StartEqualKeys(f32 key, bool removeStarted) {
    tbListNode* node = m_revealQueue.GetHead();
    MapRevealEntry* head = RevealHead();
    while (node) {
        tbListNode* next = node->GetNext();
        MapRevealEntry* entry = node->Get<MapRevealEntry>();
        if (entry != head && entry->m_playsWithEqualKeys && entry->GetKey() == key && !entry->m_started) {
            StartEntry(entry);
            if (removeStarted) m_revealQueue.Remove(node);
        }
        node = next;
    }
}

void LevelMapZova::UpdateGroupedReveal() {
    MapRevealEntry* head = RevealHead();
    if (!head) {
        m_stateMachine.SetState(kState_EncounterTurn);
        return;
    }
    if (head->GetItem() && head->GetItem()->IsRevealing()) {
        StartEqualKeys(head->GetKey(), false);
        return;
    }
    const f32 key = head->GetKey();
    const bool group = head->m_playsWithEqualKeys != 0;
    m_revealQueue.Remove(&head->GetNode());
    if (group) StartEqualKeys(key, true);
    if (RevealHead()) PlayHead();
}

void LevelMapZova::PlayHead() {
    MapRevealEntry* head = RevealHead();
    m_revealKey = head->GetKey();
    if (head->m_needsCameraPan) {
        m_stateMachine.SetState(kState_RevealOne);
    } else {
        StartEntry(head);
    }
}

void LevelMapZova::OnEnterState() {
    const int32 left = m_stateMachine.GetPreviousState();
    switch (m_stateMachine.GetState()) {
        case kState_Idle:
            EnterIdle();
            if (left == kState_Save && !m_worldBossBeaten) Play(kWorldMusic[m_world], kMusicScene);
            break;
        case kState_EncounterTurn: m_stepsSounded = false; break;
        case kState_Save: g_saveManager.Save(true); break;
        case kState_Reveal:
            if (RevealHead()) PlayHead();
            break;
        case kState_RevealOne: StartEntry(RevealHead()); break;
        case kState_Clash: EnterClash(); break;
        case kState_EncounterWon: EnterEncounterWon(); break;
        case kState_EncounterLost: ShakeMarkers(); break;
        case kState_Balloon:
            Play(kSound_Balloon, MenuSound::kScene_Interface);
            if (m_markers[0]) m_markers[0]->SetStateHop();
            if (m_prompt) m_prompt->SetVisible(false);
            if (m_airshipMarker && m_markers[0]) {
                const tbVector3 to = m_markers[0]->GetPosition() + kAirshipBoard;
                m_airshipMarker->MoveTo(to.x, to.y, to.z, kBalloonFlight, kAirshipCurve, 0.0f);
            }
            break;
        default: break;
    }
}

void LevelMapZova::UpdateIdle(float dt) {
    // A freshly beaten world boss: the king walks on toward the next world by himself.
    if (m_worldBossBeaten) {
        MapNode* selected = GetSelectedNode();
        tbMenuAction* action = selected ? selected->GetAction() : nullptr;
        for (uint32 d = 0; action && d <= uint32(kMenuInput_Right); ++d) {
            const uint32 target = action->GetTarget(d);
            if (!target) continue;
            bool exit = false;
            for (const char* name : kWorldBossExits) exit = exit || target == Hash(name);
            if (exit && CanChangeSelection(selected->GetKey(), target)) {
                m_menu->SetSelection(target, false, false);
                break;
            }
        }
    }
    ReloadLanguageIfChanged();
    RefreshPromptAfterPause();
    tbAnimComponent* airship = m_airshipMarker ? m_airshipMarker->GetAnim() : nullptr;
    if (airship && airship->IsVisible()) {
        m_promptTimer += dt;
        if (m_promptTimer >= kPromptDelay && m_prompt && !m_prompt->IsVisible()) m_prompt->SetVisible(true);
    }
    if (m_worldBossBeaten || !CanUseBalloon() || !tbInput::Exists()) return;
    tbController* controller = tbInput::GetControllerForPlayer(0);
    const int32 action = controller ? controller->FindAction(kBalloonAction) : -1;
    if (action >= 0 && controller->ActionPressedByIndex(action) != 0.0f) m_stateMachine.SetState(kState_Balloon);
}

void LevelMapZova::UpdateState() {
    const f32 t = m_stateMachine.GetTimeInState();
    switch (m_stateMachine.GetState()) {
        case kState_Idle: UpdateIdle(m_stateMachine.GetDeltaTime()); break;
        case kState_Walk:
            if (m_selectedLink != 0) {
                // Through an exit node the map reloads itself in the next world.
                if (!tbGameFlow::IsChangingState()) {
                    const char* target = LevelMapTables::kMapExitLinks[m_selectedLink].destinationNode;
                    g_saveSlot.uCurrentMapNode = Hash(target);
                    const bool right = m_markers[0] && m_markers[0]->GetWalkTarget().x > m_markers[0]->GetPosition().x;
                    if (right) {
                        tbGameFlow::ChangeState(tbGameFlow::GetState(), kFade_ExitRightOut, kFade_ExitRightIn);
                    } else {
                        tbGameFlow::ChangeState(tbGameFlow::GetState(), kFade_ExitLeftOut, kFade_ExitLeftIn);
                    }
                }
                if (!(m_markers[0] && m_markers[0]->IsMoving())) {
                    for (int32 i = 0; i < m_playerCount; ++i) {
                        if (m_markers[i] && m_markers[i]->GetAnim()) m_markers[i]->GetAnim()->SetVisible(false);
                    }
                }
                break;
            }
            UpdateWalk();
            break;
        case kState_EncounterTurn: UpdateEncounterTurn(); break;
        case kState_Save: m_stateMachine.SetState(kState_Idle); break;
        case kState_RevealPause: UpdateRevealPause(); break;
        case kState_Reveal:
            if (m_stateMachine.IsStatePending()) break;
            UpdateGroupedReveal();
            break;
        case kState_RevealOne: {
            MapRevealEntry* head = RevealHead();
            if (!head) {
                m_stateMachine.SetState(kState_Reveal);
                break;
            }
            if (head->GetItem() && head->GetItem()->IsRevealing()) break;
            m_revealQueue.Remove(&head->GetNode());
            StartEntry(RevealHead());
            break;
        }
        case kState_Clash: UpdateClash(); break;
        case kState_EncounterWon: {
            const int32 size = m_revealQueue.GetSize();
            if (m_revealCountAtStart != 0 && size >= m_revealCountAtStart) break;
            RevealOrEncounterTurn();
            break;
        }
        case kState_EncounterLost: UpdateEncounterLost(true); break;
        case kState_Balloon:
            if (m_stateMachine.PassedTime(kBalloonHopTime) && m_markers[0]) m_markers[0]->SetStateIdle();
            if (t >= kBalloonLeaveAt && !tbGameFlow::IsChangingState()) {
                EnterGameState(ZovaMapNodes::GetBalloonState(false, m_world), true);
            }
            break;
        default: break;
    }
    UpdateTowerLightning(m_stateMachine.GetDeltaTime());
    HandleOffscreenTriggers();
    UpdateBossLight();
}

// ---- tower lightning, triggers and lights -------------------------------------------------

template <typename F>
void LevelMapZova::ForEachTrigger(F&& fn) const {
    if (!m_spawnManager) return;
    int32 looked = 0;
    const_cast<tbList&>(m_spawnManager->GetSpawnPoints()).ForEach<tbSpawnPoint>([&](tbSpawnPoint* point) {
        if (looked >= kMaxTriggers || point->GetType() != uint32(kAnimTriggerType)) return;
        ++looked;
        if (tbActor* actor = point->GetSpawnedActor()) fn(actor);
    });
}

void LevelMapZova::UpdateTowerLightning(float dt) {
    if (m_world != kTowerWorld) return;
    if (m_flashTime > 0.0f) {
        m_flashTime -= dt;
        SetTowerFlash(GetFlashLevel(m_flashTime));
        const int32 lead = m_flashSecond ? 0 : 1;
        const int32 other = 1 - lead;
        if (m_layerManager->IsSetup()) {
            if (m_lightning[lead] >= 0) m_layerManager->SetLayerVisible(m_lightning[lead], m_flashTime > kFlashSwitch);
            if (m_lightning[other] >= 0)
                m_layerManager->SetLayerVisible(m_lightning[other], m_flashTime > 0.0f && m_flashTime <= kFlashSwitch);
        }
        return;
    }
    m_flashCountdown -= dt;
    if (m_flashCountdown > 0.0f) return;
    m_flashTime = kFlashLength;
    m_flashCountdown = kFlashPeriod;
    m_flashSecond = !m_flashSecond;
}

void LevelMapZova::SetTowerFlash(int32 level) {
    if (SaveManager::GetSaveData().uScreenEffectType & kScreenEffect_Calm) level = 0;
    m_towerFlashLevel = level;
    if (!m_layerManager->IsSetup()) return;
    for (const char* name : kLevelMapZovaTowerLayers) {
        const int32 layer = m_layerManager->GetLayerIndex(name);
        if (layer >= 0) m_layerManager->SetLayerPaletteSwap(layer, uint32(level));
    }
    if (m_world == kTowerWorld && !m_towerActor) {
        ForEachTrigger([&](tbActor* actor) {
            const tbVector3 p = actor->GetPosition();
            if (!m_towerActor && m_camera->IsPointOnScreen(p.x, p.y, p.z, 0.0f, false)) m_towerActor = actor;
        });
    }
    tbAnimComponent* towerAnim = m_towerActor ? m_towerActor->FindComponent<tbAnimComponent>() : nullptr;
    if (level == 0) {
        for (int32 layer : m_lightning) {
            if (layer >= 0) m_layerManager->SetLayerVisible(layer, false);
        }
        if (towerAnim) MenuAnim::SetPalette(towerAnim, kTowerPaletteCalm);
        ControllerLight::SetColorAll(kLightCalm, ControllerLight::kPriority_Normal);
        return;
    }
    for (int32 layer : m_lightning) {
        if (layer >= 0) m_layerManager->SetLayerPaletteSwap(layer, level == 1 ? 1u : 0u);
    }
    if (towerAnim) MenuAnim::SetPalette(towerAnim, level == 1 ? kTowerPaletteDim : kTowerPaletteBright);
    ControllerLight::SetColorAll(level == 1 ? kLightDim : kLightBright, ControllerLight::kPriority_Normal);
}

void LevelMapZova::HandleOffscreenTriggers() {
    if (m_triggersHandled) return;
    bool found = false;
    ForEachTrigger([&](tbActor* actor) {
        const tbVector3 p = actor->GetPosition();
        if (m_camera->IsPointOnScreen(p.x, p.y, p.z, 1.0f, false)) return;
        actor->SetFlags(actor->GetFlags() | kActorFlag_DestroyPending);
        found = true;
    });
    if (found) m_triggersHandled = true;
}

void LevelMapZova::UpdateBossLight() {
    const int32 r = (m_nodeRecord >= 0 && m_nodeRecord < kRowCount) ? m_nodeRecord : 0;
    if (ZovaMapNodes::kNodes[r].gameState != kHawfelBossState) return;
    const int32 i = int32(std::fmod(m_clock, 0.7f) * 8.0f) & 3;
    ControllerLight::SetColorAll(kHawfelLights[i], ControllerLight::kPriority_Normal);
}

void LevelMapZova::EnterEncounterStage(int32 type) {
    if (const ZovaMapEncounterRecord* row = GetEncounterRecord(type)) EnterGameState(row->gameState, false);
}

void LevelMapZova::OnLanguageReloaded() { OnTextsRefreshed(); }

void LevelMapZova::Update(float dt) {
    if (UpdatePauseMenu(dt)) return;
    ResumeMusic();
    m_clock += dt;
    if (m_covers[m_world]) m_covers[m_world]->Update(dt);
    if (m_layerManager) m_layerManager->Update(dt);
    for (MapNode* node : m_nodes) node->Update(dt);
    tbEnv::Update(dt);
    // A reveal played one at a time keeps the camera where it stands.
    if (m_stateMachine.GetState() != kState_RevealOne) CentreCameraOnMarkers();
    m_camera->Update(dt);
}
