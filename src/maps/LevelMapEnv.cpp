#include "maps/LevelMapEnv.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "anim/tbAnimComponent.h"
#include "anim/tbSplineFormat.h"
#include "app/tbGameFlow.h"
#include "core/tbHash.h"
#include "framework/AssetManager.h"
#include "framework/BodySwap.h"
#include "framework/DialogueManager.h"
#include "framework/Game.h"
#include "framework/GameStateTable.h"
#include "framework/HeroTypeDefs.h"
#include "framework/MenuAnim.h"
#include "framework/MenuSound.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/SessionManager.h"
#include "maps/MapCloudLayer.h"
#include "maps/MapEncounterEntity.h"
#include "maps/MapEntity.h"
#include "maps/MapNode.h"
#include "maps/MapPath.h"
#include "maps/MapRevealEntry.h"
#include "menus/FiglinkDisplay.h"
#include "menus/ItemTotalsDisplay.h"
#include "menus/MessagePrompt.h"
#include "player/HealthHUD.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "math/tbRandom.h"
#include "render/tbRenderPass.h"
#include "system/tbAchievements.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuAction.h"
#include "ui/tbMenuItem.h"
#include "ui/tbMenuManager.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"
#include "world/tbLevel.h"
#include "world/tbLevelFormat.h"

namespace {

using namespace LevelMapTables;

constexpr int32 kLevelMapEnvDemoModeFlag = 233;
constexpr uint32 kLevelMapEnvHeroFirst = 0;
constexpr uint32 kLevelMapEnvHeroAlchemist = 1;
constexpr uint32 kLevelMapEnvHeroReaper = 2;
constexpr int32 kMapSpawnType = 46;
constexpr uint32 kLostInEncounterBit = 0x40;
constexpr uint32 kActionAlchemistLost = 2;
constexpr int32 kAlchemyLabPoint = 28;
constexpr uint32 kRevealNothing = 0x800000;
constexpr uint32 kAllStages = 0x1ff;
constexpr uint32 kVillageBit = 0x1000;
constexpr int32 kAchievementAllEncounters = 10;
constexpr uint32 kAllEncounterBits = 0x100 | 0x200 | 0x400 | 0x800;
constexpr int32 kAchievementStates[] = {137, 139, 118, 115, 136};
constexpr int32 kReplayStates[] = {GAMESTATE_RELIC_1, GAMESTATE_RELIC_2, GAMESTATE_RELIC_3};
constexpr int32 kEnterableEventStates[] = {115, 118, 119, 120, 132, 133, 134};
constexpr int32 kBattleSetupState = 144;
constexpr int32 kFortState = 143;
constexpr f32 kSaveHold = 0.5f;
constexpr f32 kPanSoundTo = 0.25f, kPanSoundBack = 1.0f;
constexpr f32 kLevelMapEnvSplineReach = 5.0f;
constexpr f32 kLevelMapEnvSavedReach = 1.5f;
constexpr f32 kCoverTwoLead = 1.6f;
constexpr int32 kHintClosed = 11, kHintTotals = 12;
constexpr f32 kSubtitleRaise = 0.5f;
constexpr f32 kSubtitleWidth = 19.2f;
constexpr f32 kFrenchLabShift = 0.2f;
const tbVector3 kHintPlace(14.4f, -6.4f, 0.0f);
const tbVector3 kLevelMapEnvHealthPlace(-14.0f, -9.0f, 0.0f);
constexpr int32 kDemoMaxHealth = 14;
// Layout items of the HUD row, by id.
constexpr uint32 kLevelMapEnvItem_MoneyIcon = 3, kLevelMapEnvItem_Money = 4, kLevelMapEnvItem_Meal = 5,
                 kLevelMapEnvItem_Scroll = 6;
constexpr f32 kAlchemistMoneyDrop = -0.6f;
constexpr const char* kCoinIcon = "devoveProfileCoin";
const tbVector3 kLevelMapEnvCoinTextPlace(-13.3f, -10.0f, 1.0f);
const tbVector3 kLevelMapEnvCoinIconPlace(-13.7f, -10.3f, 0.0f);
// The ticket icons flash between two palettes, half a second each.
constexpr int32 kFlashFrames = 60, kFlashOnFrames = 30;
constexpr int32 kMealPaletteOn = 157, kMealPaletteOff = 156;
constexpr int32 kScrollPaletteOn = 154, kScrollPaletteOff = 151;
constexpr int32 kMealTicketCount = 6;
constexpr uint32 kWhiteLight = 0xFFFFFFFFu;

bool Demo() { return g_sessionManager.IsFlagSet(kLevelMapEnvDemoModeFlag); }

template <size_t N>
bool OneOf(int32 value, const int32 (&set)[N]) {
    for (int32 v : set) {
        if (v == value) return true;
    }
    return false;
}

bool AllIn(uint32 value, uint32 mask) { return (value & mask) == mask; }

uint32 NodeKeyHash(int32 counter) {
    char name[512];
    std::snprintf(name, sizeof(name), "node_%i", counter);
    return tbHash::HashString(name);
}

tbAnimComponent* AnimOf(tbMenuItem* item) { return item ? item->FindComponent<tbAnimComponent>() : nullptr; }

}  // namespace

LevelMapEnv::LevelMapEnv() {
    // Base, state machine, cloud layer, counts and copies.
    m_cloudLayer = new MapCloudLayer();
    CountMarkers();
    for (int32 i = 0; i < kEncounterTypeCount; ++i) m_encounterTypes[i] = kMapEncounterTypes[i];
    tbRenderPass::SetScreenClearColor(0xFF000000u);

    // What the map decides from: the progress as it opened and what the last stage set.
    StageResultRecord& record = g_sessionManager.GetStageResult();
    m_progressLow = uint32(g_saveSlot.uProgressFlags);
    m_progressHigh = uint32(g_saveSlot.uProgressFlags >> 32);
    m_clearedLow = uint32(record.m_stageBits[0]);
    m_clearedHigh = uint32(record.m_stageBits[0] >> 32);
    m_previousNode = g_saveSlot.uPreviousMapNode;
    const int32 previousGameState = tbGameFlow::GetPreviousState();

    ApplyMilestones();
    ApplyLoadFixes(previousGameState);
    ChooseFirstState();

    // The alchemist meets the knight where he stands.
    if (g_saveSlot.uPlayerType == kLevelMapEnvHeroAlchemist) {
        for (MapEncounterTypeRow& row : m_encounterTypes) {
            if (row.bit != kLostInEncounterBit) continue;
            row.progressMask = 324;
            row.maskRule = 0;
            row.flags = kEncounterFlag_Stationary;
        }
    }
    TakeReturnEncounter();

    CreateCamera();
    CreateMenu(kLayout, kStrings);
    CreatePanel();
    LoadMap();

    std::vector<LevelPoint> points;
    std::vector<uint32> splineGroups;
    const char* levelFile = Demo() ? kDemoLevelFile : kLevelFile;
    LoadLevel(levelFile, "LevelMapEnv");
    ReadLevelData(levelFile, points, splineGroups);
    SetupSpawnManager(uint32(kMapSpawnType), kPak);

    SetupNodes(points);
    SetupPaths(splineGroups);
    CheckCloudSafety(previousGameState);
    PlaceCameraOnMarkers();
    StageCloud();
    SetupEncounters();

    // A won encounter is found again; anything queued is revealed first.
    FindReturningEncounter();

    CreatePauseMenu();
    m_language = tbPlatform::GetInstance().GetLanguage();
    if (g_saveSlot.uPlayerType == kLevelMapEnvHeroFirst && !Demo())
        m_figlinkDisplay = new FiglinkDisplay(&m_menu->GetStringTable(), FiglinkDisplay::kMode_LevelMap);

    // Where the visit starts.
    g_sessionManager.GetLevelState().m_levelId = tbGameFlow::GetState();
    NoteStartNodes();
}

LevelMapEnv::~LevelMapEnv() {
    StopSounds();
    ReleaseLists();
    delete m_figlinkDisplay;
    m_figlinkDisplay = nullptr;
    delete m_cloudLayer;
    m_cloudLayer = nullptr;
    ReleaseLayers();
    if (AssetManager::Exists()) {
        AssetManager::GetInstance()->UnloadPak(kPak);
        if (Demo()) AssetManager::GetInstance()->UnloadPak(kDemoPak);
    }
    delete m_graph;
    m_graph = nullptr;
    ReleaseCamera();
}

// ---- construction -------------------------------------------------------------------------

void LevelMapEnv::ApplyMilestones() {
    uint32 low = 0, high = 0;
    MapNodeGraph::MilestoneFlags(m_progressLow, m_progressHigh, g_saveSlot.uKeyItemFlags, low, high);
    // The copies keep the old bits: a milestone counts as new for this visit only.
    g_saveSlot.uProgressFlags |= uint64(low) | (uint64(high) << 32);
}

void LevelMapEnv::ApplyLoadFixes(int32 previousGameState) {
    const bool fromFileSelect = previousGameState == GAMESTATE_MENU_FILE_SELECT;
    RestoreNodeAfterEncounterSave(previousGameState);
    if (g_saveSlot.uPlayerType == kLevelMapEnvHeroAlchemist && g_saveSlot.uMapActionState == kActionAlchemistLost) {
        g_saveSlot.uMapEncounterFlags |= kLostInEncounterBit;
        for (int32 i = 0; i < kMaxEncounters; ++i) {
            const uint32 type = g_saveSlot.rEncounterIndex[i];
            if (type >= uint32(kEncounterTypeCount) || !(kMapEncounterTypes[type].bit & kLostInEncounterBit)) continue;
            g_saveSlot.rEncounterIndex[i] = 0;
            g_saveSlot.rEncounterPosX[i] = g_saveSlot.rEncounterPosY[i] = 0.0f;
            break;
        }
    }
    if (fromFileSelect && g_saveSlot.uPlayerType <= kLevelMapEnvHeroAlchemist &&
        m_previousNode == NodeKeyHash(kAlchemyLabPoint) && g_saveSlot.uCurrentMapNode == NameHash("alchemylab")) {
        m_previousNode = NameHash("midBlock");
    }
    g_saveSlot.uMapActionState = 0;
}

void LevelMapEnv::NoteEncounterWon(int32 row) {
    if (row >= 0 && row < kEncounterTypeCount) g_saveSlot.uMapEncounterFlags |= m_encounterTypes[row].bit;
    const int32 last = g_sessionManager.GetLevelState().m_levelId;
    if (AllIn(g_saveSlot.uMapEncounterFlags, kAllEncounterBits) && OneOf(last, kAchievementStates) &&
        tbAchievements::Exists()) {
        tbAchievements::GetInstance()->Unlock(kAchievementAllEncounters, 1.0f, false);
    }
}

void LevelMapEnv::CreatePanel() {
    // A layout item that is missing leaves its part of the panel out.
    m_titleText = CreateTitleText("levelName", &m_titlePosition);
    m_subtitleText = CreateBoxText("bossName", kSubtitleRaise, kSubtitleWidth, nullptr);
    m_itemTotals = new ItemTotalsDisplay();
    m_itemTotals->SetVisible(false);
    AddComponent(m_itemTotals, true);
    CreatePrompt(kHintPlace, kHintClosed);
    DialogueManager::GetInstance().LoadTables(DialogueManager::kDialogueTablePath, DialogueManager::kSpeakerTablePath);
    CreatePortraits();
    // The health row: the hero's largest health (the demo's is fixed), drawn full.
    CreateHealthRow(kLevelMapEnvHealthPlace, Demo() ? kDemoMaxHealth : int32(HeroTypeDefs::GetStartMaxHealth()));
    // The alchemist's tonics add bubbles of their own after the plain ones.
    if (g_saveSlot.uPlayerType == kLevelMapEnvHeroAlchemist)
        m_healthRow->SetBonusCount(int32(g_saveSlot.uPlayerHealthSpecial) * 2, false);
    CreateCounters();
}

void LevelMapEnv::CreatePortraits() {
    const int32 hero = PlayerUtil::GetPlayerHero(0);
    const uint32 heroType = (hero >= 0 && hero < HeroTypeDefs::kHeroTypeCount) ? uint32(hero) : g_saveSlot.uPlayerType;
    CreateHeroPortrait(DialogueManager::GetInstance().GetHeroPortrait(false, false, -1));
    if (HeroTypeDefs::HasArmorPalette(heroType, g_saveSlot.uPlayerArmor))
        MenuAnim::SetPalette(m_heroPortrait,
                             HeroTypeDefs::GetPaletteIndex(heroType, g_saveSlot.uPlayerArmor, 0, false, -1));
    CreateNodePortrait();
}

void LevelMapEnv::ShowBossPortrait(const char* file) {
    // The boss shows even when its bundle has no portrait sequence to play.
    if (!LoadNodePortrait(file)) return;
    if (m_nodePortrait->HasSequence(DialogueManager::kPortraitSequence))
        m_nodePortrait->PlaySequence(DialogueManager::kPortraitSequence, -1, 1.0f, true);
    m_nodePortrait->SetVisible(true);
}

void LevelMapEnv::CreateCounters() {
    const bool alchemist = g_saveSlot.uPlayerType == kLevelMapEnvHeroAlchemist;
    CreateMoneyText();
    if (alchemist && m_menu->FindItemById(kLevelMapEnvItem_Money))
        m_menu->MoveItemVisual(kLevelMapEnvItem_Money, tbVector3(0.0f, kAlchemistMoneyDrop, 0.0f));
    if (alchemist && m_menu->FindItemById(kLevelMapEnvItem_MoneyIcon))
        m_menu->MoveItemVisual(kLevelMapEnvItem_MoneyIcon, tbVector3(0.0f, kAlchemistMoneyDrop, 0.0f));
    // The ticket icons show only while something waits to be turned in.
    if (tbMenuItem* meal = m_menu->FindItemById(kLevelMapEnvItem_Meal)) {
        m_mealIcon = AnimOf(meal);
        const bool pending =
            g_saveSlot.uPlayerType == kLevelMapEnvHeroFirst && g_saveSlot.FirstPendingMealTicket() < kMealTicketCount;
        if (!pending) meal->SetVisible(false, true, false);
    }
    if (tbMenuItem* scroll = m_menu->FindItemById(kLevelMapEnvItem_Scroll)) {
        m_scrollIcon = AnimOf(scroll);
        if (g_saveSlot.CountSongScrollsToTurnIn() == 0) scroll->SetVisible(false, true, false);
    }
    if (!alchemist) return;
    m_coinText = AddCounterText(kLevelMapEnvCoinTextPlace);
    m_coinText->SetTextF("%u", g_saveSlot.uCoinCollectables);
    m_coinIcon = AddPanelIcon(kCoinIcon, kLevelMapEnvCoinIconPlace);
}

void LevelMapEnv::FlashTicketIcons() {
    const bool on = (int32(std::floor(m_clock * 60.0f)) % kFlashFrames) < kFlashOnFrames;
    if (m_mealIcon) MenuAnim::SetPalette(m_mealIcon, on ? kMealPaletteOn : kMealPaletteOff);
    if (m_scrollIcon) MenuAnim::SetPalette(m_scrollIcon, on ? kScrollPaletteOn : kScrollPaletteOff);
}

void LevelMapEnv::LoadMap() {
    if (AssetManager::Exists()) {
        AssetManager::GetInstance()->LoadPak(kPak, AssetManager::kPakGroup_Level);
        if (Demo()) AssetManager::GetInstance()->LoadPak(kDemoPak, AssetManager::kPakGroup_Level);
    }
    LoadLayers(Demo() ? kDemoLayerFile : kLayerFile, "LevelMapEnv");
    const int32 paths = m_layerManager->IsSetup() ? m_layerManager->GetLayerIndex("PATHS") : -1;
    m_nodeDepth = paths >= 0 ? m_layerManager->GetLayerBatchValue(paths) : 0.0f;
    for (int32 i = 0; i < m_playerCount; ++i) m_markers[i] = CreateMarker(i);
    const int32 special = m_layerManager->IsSetup() ? m_layerManager->GetLayerIndex("PATHS_SP") : -1;
    if (special >= 0) m_layerManager->SetLayerVisible(special, false);
    m_cloudLayer->Init(m_layerManager->IsSetup() ? m_layerManager : nullptr, "cloudcover");
}

void LevelMapEnv::ReadLevelData(const char* path, std::vector<LevelPoint>& points,
                                std::vector<uint32>& splineGroups) const {
    // The map reads the words the engine's level leaves alone: each named point's group
    // (the milestone it belongs to) and each spline's group.
    ReadLevelPoints(
        path, true,
        [&points](const tbLevelFormat&, const uint8* record, bool) {
            LevelPoint p;
            ReadPointPlace(record, &p.nameHash, &p.groupHash, &p.x, &p.y);
            points.push_back(p);
        },
        splineGroups);
}

void LevelMapEnv::SetupNodes(const std::vector<LevelPoint>& points) {
    MapGraphInput in;
    in.progressLow = m_progressLow;
    in.progressHigh = m_progressHigh;
    in.clearedLow = m_clearedLow;
    in.clearedHigh = m_clearedHigh;
    in.returnEncounter = m_returnEncounter;
    in.liveProgressLow = uint32(g_saveSlot.uProgressFlags);
    in.keyItemFlags = g_saveSlot.uKeyItemFlags;
    in.mapEncounterFlags = g_saveSlot.uMapEncounterFlags;
    in.playerType = g_saveSlot.uPlayerType;
    in.demo = Demo();
    in.playTime = g_saveSlot.fPlayTime;
    in.bonusStat = g_saveSlot.rStats[1];
    in.lastGameState = g_sessionManager.GetLevelState().m_levelId;
    in.currentNode = g_saveSlot.uCurrentMapNode;
    m_graph = new MapNodeGraph(in);
    for (int32 i = 0; i < kEncounterTypeCount; ++i) m_encounterTypes[i] = m_graph->GetEncounterType(i);

    std::vector<MapGraphPoint> graphPoints;
    for (const LevelPoint& p : points) graphPoints.push_back({p.nameHash, p.groupHash, p.x, p.y});
    m_graph->SetupNodes(graphPoints.data(), int32(graphPoints.size()));
    for (int32 c = 0; c < kCoverPointCount; ++c) m_coverPoints[c] = m_graph->GetCoverPoint(c);

    for (const MapGraphNode& g : m_graph->GetNodes()) {
        const MapNodeTypeRow& row = kMapNodeTypes[g.type];
        MapNode::Def def = NodeDef(g.position, g.state, g.key, g.type);
        def.animFile = row.animFile;
        def.animName = row.anim;
        def.frame = row.frame;
        def.newlyRevealed = g.newlyRevealed;
        MapNode* node = AddNode(def, m_nodeDepth);
        node->SetDisabled(g.disabled);
        node->SetEncounterBlocked(g.encounterBlocked);
        if (g.queued) m_revealQueue.PushBack(&node->GetRevealEntry().GetNode());
    }
    if (m_graph->GetInitialNode()) {
        g_saveSlot.uCurrentMapNode = m_graph->GetInitialNode();
        SelectImmediately(m_graph->GetInitialNode());
    }
}

void LevelMapEnv::SetupPaths(const std::vector<uint32>& splineGroups) {
    const tbLevel* level = GetLevel();
    const uint32 count = level->GetSplineCount();
    if (count != splineGroups.size() && !splineGroups.empty())
        tbLog("LevelMapEnv: %u of the map's splines are damaged; their groups are matched in order\n",
              unsigned(splineGroups.size() - count));
    for (uint32 i = 0; i < count; ++i) {
        const tbSplineFormat* spline = level->GetSplines()[i];
        const uint32 group = i < splineGroups.size() ? splineGroups[i] : 0;
        const int32 milestone = m_graph->GetMilestoneState(group);
        if (milestone == MapNodeGraph::kMilestone_Hidden) continue;
        const tbVector3 start = spline->GetPointAtValue(0.0f);
        const tbVector3 end = spline->GetPointAtValue(1.0f);
        MapNode* from = FindNearestNode(tbVector3(start.x, start.y, MapNode::kNodeZ), kLevelMapEnvSplineReach);
        MapNode* to = FindNearestNode(tbVector3(end.x, end.y, MapNode::kNodeZ), kLevelMapEnvSplineReach);
        if (!from || !to || from == to) continue;
        const tbVector3 a = from->GetPosition();
        const tbVector3 b = to->GetPosition();
        const bool revealed = milestone == MapNodeGraph::kMilestone_New || from->IsHidden() || to->IsHidden();
        const uint32 tower = NameHash("tower4"), arena = NameHash("brakkle_arena");
        const uint32 fromName = m_graph->FindNode(from->GetKey()) ? m_graph->FindNode(from->GetKey())->nameHash : 0;
        const uint32 toName = m_graph->FindNode(to->GetKey()) ? m_graph->FindNode(to->GetKey())->nameHash : 0;
        int32 kind = -1;
        if (fromName == tower || toName == tower) kind = MapPath::kKind_Hesmalin;
        if (fromName == arena || toName == arena) kind = MapPath::kKind_Dirt;
        if (kind >= 0) {
            MapPath* path = new MapPath(a, b, revealed ? MapPath::kReveal_Dots : MapPath::kReveal_Shown, kind, false);
            AddComponent(path, true);
            m_paths.push_back(path);
            if (kind == MapPath::kKind_Dirt) path->GetRevealEntry().m_needsCameraPan = 1;
            if (revealed) m_revealQueue.PushBack(&path->GetRevealEntry().GetNode());
        }
        uint32 fromDir = 0, toDir = 0;
        MapNodeGraph::LinkDirections(a, b, fromDir, toDir);
        if (from->GetAction()) from->GetAction()->SetTarget(fromDir, to->GetKey());
        if (to->GetAction()) to->GetAction()->SetTarget(toDir, from->GetKey());
        if (MapGraphNode* gf = m_graph->FindNode(from->GetKey())) gf->links[fromDir] = to->GetKey();
        if (MapGraphNode* gt = m_graph->FindNode(to->GetKey())) gt->links[toDir] = from->GetKey();
    }
}

void LevelMapEnv::CheckCloudSafety(int32 previousGameState) {
    if (previousGameState != GAMESTATE_MENU_FILE_SELECT || !m_markers[0]) return;
    const f32 x = m_markers[0]->GetPosition().x;
    const uint32 low = uint32(g_saveSlot.uProgressFlags);
    bool behind = false;
    if (!AllIn(low, 0x83)) {
        behind = m_coverPoints[1].x < x;
    } else if (!AllIn(low, 0xbb)) {
        behind = m_coverPoints[2].x + kCoverTwoLead < x;
    } else if (!AllIn(low, 0x1ff)) {
        behind = m_coverPoints[3].x < x;
    }
    const uint32 village = NameHash("village");
    if (behind) {
        SelectImmediately(village);
        m_previousNode = village;
        return;
    }
    MapNode* selected = GetSelectedNode();
    if (!selected || !selected->IsLocked() || selected->IsPassable()) return;
    for (uint32 d = kMenuInput_Up; d <= kMenuInput_Right; ++d) {
        const uint32 target = selected->GetAction() ? selected->GetAction()->GetTarget(d) : 0;
        MapNode* next = target ? FindNode(target) : nullptr;
        if (target && target == m_previousNode && next && !next->IsLocked()) return;
    }
    SelectImmediately(village);
    m_previousNode = village;
}

void LevelMapEnv::SelectImmediately(uint32 key) {
    if (FindNode(key)) m_menu->SetSelection(key, true, false);
}

void LevelMapEnv::StageCloud() {
    if ((m_clearedLow || m_clearedHigh) && !(m_clearedLow == kRevealNothing && m_clearedHigh == 0) && m_markers[0])
        m_revealQueue.PushBack(&m_markers[0]->GetRevealEntry().GetNode());
    m_cloudLayer->SetX(m_coverPoints[0].x);
    int32 target = 0, previous = 0;
    MapNodeGraph::CoverTargets(m_progressLow, m_clearedLow, Demo(), target, previous);
    if (Demo()) return;
    if (target != previous) {
        m_cameraTo = m_coverPoints[target];
        m_cameraTo.x -= kCoverLead;
        m_cloudLayer->SetMove(m_coverPoints[previous].x, m_coverPoints[target].x);
        m_revealQueue.PushBack(&m_cloudLayer->GetRevealEntry().GetNode());
    } else {
        m_cloudLayer->SetX(m_coverPoints[target].x);
    }
}

void LevelMapEnv::SetupEncounters() {
    MapSavedEncounter saved[kMaxEncounters];
    if (!ReadSavedEncounters(saved)) return;
    m_graph->SetupEncounters(saved, kMaxEncounters, false);
    for (const MapGraphEncounter& e : m_graph->GetEncounters()) {
        const MapEncounterTypeRow& row = m_encounterTypes[e.type];
        auto* encounter =
            new MapEncounterEntity(this, row.animFile, row.anim, e.type, (row.flags & kEncounterFlag_Stationary) != 0);
        AddEncounter(encounter, e.position.x, e.position.y, m_nodeDepth, e.isNew);
        if (MapNode* node =
                FindNearestNode(tbVector3(e.position.x, e.position.y, MapNode::kNodeZ), kLevelMapEnvSavedReach))
            node->SetEncounterBlocked(true);
    }
}

// ---- lookups ------------------------------------------------------------------------------

MapEntity* LevelMapEnv::CreateMarker(int32 playerIndex) {
    int32 palette = -1;
    MapEntity* marker = NewHeroMarker(playerIndex, &palette);
    marker->SetDepth(m_nodeDepth);
    AddMarker(marker, palette, kWhiteLight);
    return marker;
}

tbVector3 LevelMapEnv::MarkerSpot(const tbVector3& centre, int32 i) const {
    return MapNodeGraph::MarkerPlace(tbVector3(centre.x - kMarkerLead, centre.y, centre.z), i, m_playerCount);
}

// Every encounter takes its turn on these maps.
bool LevelMapEnv::IsInEncounterTurn(const MapEncounterEntity*) const { return true; }

int32 LevelMapEnv::GetAlertScene() const { return MenuSound::kScene_Interface; }

void LevelMapEnv::NoteSelectedRecord(const MapNode* node) { m_selectedType = node->GetTypeIndex(); }

void LevelMapEnv::BlankInfoPanel() {
    if (m_selectedType < kNodeTypeCount) {
        if (m_titleText) m_titleText->SetText(" ");
        if (m_subtitleText) m_subtitleText->SetText(" ");
        if (m_prompt) m_prompt->SetVisible(false);
        if (m_nodePortrait) m_nodePortrait->SetVisible(false);
        if (m_itemTotals) m_itemTotals->SetVisible(false);
    }
}

MapNode* LevelMapEnv::FindNearestNode(const tbVector3& point, f32 radius) const {
    MapNode* best = nullptr;
    f32 bestDistance = 0.0f;
    for (MapNode* n : m_nodes) {
        const tbVector3 d = n->GetPosition() - point;
        const f32 distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        if (!best || distance < bestDistance) {
            best = n;
            bestDistance = distance;
        }
    }
    return (best && bestDistance < radius) ? best : nullptr;
}

const MapEncounterTypeRow* LevelMapEnv::GetEncounterType(int32 type) const {
    return (type >= 0 && type < kEncounterTypeCount) ? &m_encounterTypes[type] : nullptr;
}

bool LevelMapEnv::HasRuzezeEncounter() const {
    bool found = false;
    const_cast<tbList&>(m_encounters).ForEach<MapEncounterEntity>([&](MapEncounterEntity* e) {
        const MapEncounterTypeRow* row = GetEncounterType(e->GetTypeIndex());
        if (row && (row->bit == 64 || row->bit == 128)) found = true;
    });
    return found;
}

MapNode* LevelMapEnv::PickEncounterStep(MapNode* node, uint32 avoidHash) {
    if (!node || !node->GetAction()) return nullptr;
    MapNode* candidates[4];
    uint32 count = 0;
    for (uint32 d = kMenuInput_Up; d <= kMenuInput_Right; ++d) {
        MapNode* next = FindNode(node->GetAction()->GetTarget(d));
        if (!next || next->IsLocked() || next->IsEncounterBlocked()) continue;
        const MapGraphNode* g = m_graph ? m_graph->FindNode(next->GetKey()) : nullptr;
        if (avoidHash != 0 && g && g->nameHash == avoidHash) continue;
        candidates[count++] = next;
    }
    if (!count) return nullptr;
    return candidates[tbRandom::Next() % count];
}

// ---- markers ------------------------------------------------------------------------------

void LevelMapEnv::RevealOtherMarkers() {
    for (int32 i = 1; i < m_playerCount; ++i) {
        if (m_markers[i]) m_markers[i]->StartReveal();
    }
}

// ---- menu callbacks -----------------------------------------------------------------------

bool LevelMapEnv::CanChangeSelection(uint32 currentKey, uint32 newKey) {
    MapEntity* lead = m_markers[0];
    if (lead && lead->IsMoving()) return false;
    MapNode* current = FindNode(currentKey);
    MapNode* next = FindNode(newKey);
    if (!current || !next) return true;
    if (Demo() || current->IsPassable() || newKey == m_previousNode) return true;
    if (lead && !m_menu->IsHeld()) {
        BumpMarkers(MapNodeGraph::BumpDirection(current->GetPosition(), next->GetPosition()));
    }
    return false;
}

void LevelMapEnv::OnSelectAction(uint32 key) {
    if (m_markers[0] && m_markers[0]->IsMoving()) return;
    MapNode* node = FindNode(key);
    if (!node || !node->GetAction()) return;
    const int32 type = node->GetTypeIndex();
    if (type <= 0 || type >= kNodeTypeCount) return;
    const MapNodeTypeRow& row = kMapNodeTypes[type];
    if (row.gameState == GAMESTATE_MENU_LEVELMAP || tbGameFlow::IsChangingState()) return;
    if (Demo() && node->GetState() == MapNode::kState_Plain) return;
    // A visited event refuses another visit, but the alchemist may replay the relics.
    const bool visited = (m_progressLow & row.progressBit) && row.kind != kNodeKind_Stage;
    const bool replay = g_saveSlot.uPlayerType == kLevelMapEnvHeroAlchemist && OneOf(row.gameState, kReplayStates);
    if (!ConfirmNode(!visited || replay, MenuSound::kScene_Interface)) return;
    int32 state = row.gameState;
    if (state == kBattleSetupState && (g_saveSlot.uMapEncounterFlags & kVillageBit)) state = kFortState;
    EnterGameState(state);
    m_stateMachine.SetState(kState_Entered);
}

void LevelMapEnv::EnterGameState(int32 gameState) {
    if (!Demo()) g_saveManager.Save(true);
    tbGameFlow::ChangeState(gameState, kTransition_BoxOpen, kTransition_BoxClose);
}

// ---- panel --------------------------------------------------------------------------------

const char* LevelMapEnv::GetNodeTitleKey(int32 type) {
    return LevelMapTables::GetNodeTitleKey(type, g_saveSlot.uPlayerType);
}

void LevelMapEnv::UpdateInfoPanel() {
    const int32 t = (m_selectedType >= 0 && m_selectedType < kNodeTypeCount) ? m_selectedType : 0;
    const MapNodeTypeRow& row = kMapNodeTypes[t];
    if (m_prompt) {
        m_prompt->SetKind(kHintClosed);
        m_prompt->SetVisible(false);
    }
    m_infoEnterable = false;
    m_showTotals = false;
    if (m_selectedState == MapNode::kState_Plain) {
        if (m_titleText) m_titleText->SetText(" ");
        if (m_subtitleText) {
            m_subtitleText->SetText(" ");
            m_subtitleText->SetVisible(true);
        }
        if (m_itemTotals) m_itemTotals->SetVisible(false);
        ShowBossPortrait(row.portraitFile);
    } else {
        const int32 s = m_selectedState;
        m_infoEnterable =
            s == 1 || s == 2 || s == 3 || s == 7 || (s == 6 && OneOf(row.gameState, kEnterableEventStates));
        if (m_titleText) {
            m_titleText->SetText(m_menu->GetText(GetNodeTitleKey(t)));
            tbVector3 place = m_titlePosition;
            if (g_saveSlot.uPlayerType == kLevelMapEnvHeroAlchemist && row.gameState == GAMESTATE_ARMORER &&
                tbPlatform::GetInstance().GetLanguage() == 1)
                place.x += kFrenchLabShift;
            if (tbMenuItem* title = m_menu->FindItemByName("levelName"))
                m_menu->SetItemVisualPosition(title->GetId(), place);
        }
        if (m_subtitleText) {
            m_subtitleText->SetVisible(true);
            const bool clear = s == 2 || s == 3;
            const char* text =
                clear ? m_menu->GetText("map_clear") : BodySwap::ApplyPronouns(m_menu->GetText(row.bossKey));
            if (g_saveSlot.uPlayerType == kLevelMapEnvHeroAlchemist) {
                if (row.gameState == GAMESTATE_ALCHEMY_LAB && s == 1) text = "";
                MapNode* selected = GetSelectedNode();
                const MapGraphNode* g = selected && m_graph ? m_graph->FindNode(selected->GetKey()) : nullptr;
                if (selected && selected->IsLocked() && g && g->nameHash == NameHash("Lalchemylab"))
                    text = m_menu->GetText("dvk_map_ridizozedove_lockbeat");
            }
            m_subtitleText->SetText(text ? text : "");
        }
        if (m_itemTotals) m_itemTotals->SetStage(row.gameState);
        ShowBossPortrait(s == MapNode::kState_StageCleared ? nullptr : row.portraitFile);
        if (g_saveSlot.uPlayerType == kLevelMapEnvHeroAlchemist && row.gameState == GAMESTATE_ALCHEMY_LAB && s == 1)
            ShowBossPortrait(nullptr);
    }
    if (Demo()) m_infoEnterable = false;
    (void)kLevelMapEnvHeroReaper;
}

// ---- states -------------------------------------------------------------------------------

bool LevelMapEnv::IsCloudEntry(const MapRevealEntry* entry) const {
    return entry && entry == &m_cloudLayer->GetRevealEntry();
}

void LevelMapEnv::StartHead() {
    MapRevealEntry* head = RevealHead();
    if (!head || !head->GetItem()) return;
    head->m_started = 1;
    head->GetItem()->StartReveal();
}

void LevelMapEnv::PlayHead() {
    MapRevealEntry* head = RevealHead();
    if (IsCloudEntry(head)) {
        m_stateMachine.SetState(kState_PanTo);
    } else if (head->m_needsCameraPan) {
        head->GetPosition(m_cameraTo);
        m_stateMachine.SetState(kState_PanTo);
    } else {
        StartHead();
    }
}

void LevelMapEnv::PopHead() {
    if (MapRevealEntry* head = RevealHead()) m_revealQueue.Remove(&head->GetNode());
}

void LevelMapEnv::OnEnterState() {
    const int32 left = m_stateMachine.GetPreviousState();
    switch (m_stateMachine.GetState()) {
        case kState_Idle:
            EnterIdle();
            m_pauseSeen = false;
            if (left == kState_Save) {
                const bool allClear = AllIn(uint32(g_saveSlot.uProgressFlags), kAllStages);
                Play(allClear ? kSound_MapMusicAllClear : kSound_MapMusic, kMusicScene);
            }
            break;
        case kState_EncounterTurn: m_stepsSounded = false; break;
        case kState_Save:
            if (!Demo()) g_saveManager.Save(true);
            break;
        case kState_Reveal:
            if (RevealHead()) PlayHead();
            break;
        case kState_PanTo:
            m_cameraFrom = m_camera->GetPosition();
            m_cameraTween.m_begin = 0.0f;
            m_cameraTween.m_change = 1.0f;
            m_cameraTween.Start(kPanCurve, kPanTime);
            break;
        case kState_RevealAtTarget: StartHead(); break;
        case kState_PanBack: {
            const tbVector3 from = m_cameraFrom;
            m_cameraFrom = m_cameraTo;
            m_cameraTo = from;
            m_cameraTween.m_begin = 0.0f;
            m_cameraTween.m_change = 1.0f;
            m_cameraTween.Start(kPanCurve, kPanTime);
            break;
        }
        case kState_Clash: EnterClash(); break;
        case kState_EncounterWon:
            m_waitForDefeat = m_touchedEncounter != nullptr;
            EnterEncounterWon();
            break;
        case kState_EncounterLost: ShakeMarkers(); break;
        default: break;
    }
}

void LevelMapEnv::UpdatePan(f32 soundAt, int32 doneState) {
    if (!RevealHead() && m_stateMachine.GetState() == kState_PanTo) {
        m_stateMachine.SetState(kState_EncounterTurn);
        return;
    }
    if (std::fabs(m_cameraFrom.x - m_cameraTo.x) <= kPanShortest) {
        m_stateMachine.SetState(doneState);
        return;
    }
    if (m_stateMachine.PassedTime(soundAt)) Play(kSound_Pan, MenuSound::kScene_Game);
    if (m_stateMachine.GetTimeInState() <= soundAt) return;
    m_cameraTween.Update(m_stateMachine.GetDeltaTime());
    tbVector3 p = m_camera->GetPosition();
    p.x = m_cameraFrom.x + (m_cameraTo.x - m_cameraFrom.x) * m_cameraTween.m_value;
    m_camera->SetPosition(p);
    m_camera->SetDesiredPosition(p);
    if (m_cameraTween.IsDone()) m_stateMachine.SetState(doneState);
}

void LevelMapEnv::UpdateIdle(float dt) {
    if (!m_infoEnterable) return;
    bool cancel = false;
    for (uint32 p = 0; p < uint32(m_playerCount) && tbInput::Exists(); ++p) {
        tbController* controller = tbInput::GetControllerForPlayer(int32(p));
        if (!controller) continue;
        const int32 action = controller->FindAction(Game::GetCancelButtonName());
        if (action >= 0 && controller->ActionPressedByIndex(action) != 0.0f) cancel = true;
    }
    if (cancel) {
        m_promptTimer = kHintDelay;
        Play(kSound_Toggle, MenuSound::kScene_Interface);
        m_showTotals = !m_showTotals;
        if (m_itemTotals) m_itemTotals->SetVisible(m_showTotals);
        if (m_prompt) m_prompt->SetKind(m_showTotals ? kHintTotals : kHintClosed);
        if (m_subtitleText) m_subtitleText->SetVisible(!m_showTotals);
    }
    if (m_promptTimer >= kHintDelay) {
        if (m_prompt && !m_prompt->IsVisible()) m_prompt->SetVisible(true);
    } else {
        m_promptTimer += dt;
    }
    RefreshPromptAfterPause();
    ReloadLanguageIfChanged();
}

void LevelMapEnv::OnLanguageReloaded() {
    if (m_moneyText) m_moneyText->SetTextF("%u", g_saveSlot.uPlayerMoney);
}

void LevelMapEnv::UpdateState() {
    const f32 t = m_stateMachine.GetTimeInState();
    switch (m_stateMachine.GetState()) {
        case kState_Idle: UpdateIdle(m_stateMachine.GetDeltaTime()); break;
        case kState_Walk: UpdateWalk(); break;
        case kState_EncounterTurn: UpdateEncounterTurn(); break;
        case kState_Save:
            if (m_stateMachine.GetPreviousState() != kState_EncounterTurn || t >= kSaveHold)
                m_stateMachine.SetState(kState_Idle);
            break;
        case kState_RevealPause: UpdateRevealPause(); break;
        case kState_Reveal: {
            MapRevealEntry* head = RevealHead();
            if (!head) {
                m_stateMachine.SetState(kState_EncounterTurn);
                break;
            }
            if (m_stateMachine.IsStatePending()) break;
            if (!head->m_started) {
                StartHead();
                break;
            }
            if (head->GetItem() && head->GetItem()->IsRevealing()) break;
            PopHead();
            if (RevealHead()) {
                PlayHead();
            } else {
                m_stateMachine.SetState(kState_EncounterTurn);
            }
            break;
        }
        case kState_PanTo: UpdatePan(kPanSoundTo, kState_RevealAtTarget); break;
        case kState_RevealAtTarget: {
            MapRevealEntry* head = RevealHead();
            if (head && head->GetItem() && head->GetItem()->IsRevealing()) break;
            PopHead();
            if (RevealHead() && !IsCloudEntry(RevealHead()) && !RevealHead()->m_needsCameraPan) {
                StartHead();
            } else {
                m_stateMachine.SetState(kState_PanBack);
            }
            break;
        }
        case kState_PanBack: UpdatePan(kPanSoundBack, kState_Reveal); break;
        case kState_Clash: UpdateClash(); break;
        case kState_EncounterWon: {
            // The defeated encounter takes its entry out of the queue as it goes. With no
            // encounter found nothing ever leaves, so the queue plays on at once.
            const int32 size = m_revealQueue.GetSize();
            if (m_waitForDefeat && size != 0 && size >= m_revealCountAtStart) break;
            RevealOrEncounterTurn();
            break;
        }
        case kState_EncounterLost: UpdateEncounterLost(false); break;
        default: break;
    }
}

void LevelMapEnv::EnterEncounterStage(int32 type) {
    if (const MapEncounterTypeRow* row = GetEncounterType(type)) EnterGameState(row->gameState);
}

void LevelMapEnv::OnPaused(f32 dt) {
    if (!m_figlinkDisplay) return;
    m_figlinkDisplay->SetActive(false);
    m_figlinkDisplay->Update(dt);
}

void LevelMapEnv::Update(float dt) {
    if (UpdatePauseMenu(dt)) return;
    // While the co-op and figure prompt is open it alone answers the pads.
    if (m_figlinkDisplay && m_figlinkDisplay->GetPrompt()) {
        m_figlinkDisplay->Update(dt);
        return;
    }
    ResumeMusic();
    m_cloudLayer->Update(dt);
    if (m_layerManager) m_layerManager->Update(dt);
    m_clock += dt;
    FlashTicketIcons();
    for (MapNode* node : m_nodes) node->Update(dt);
    tbEnv::Update(dt);
    const int32 s = m_stateMachine.GetState();
    if (m_figlinkDisplay) {
        // Shown while the hero stands on the map; a press is heard once he has stood a second,
        // so the press that brought him here does not open the prompt.
        const bool idle = s == kState_Idle && !m_stateMachine.IsStatePending();
        m_figlinkDisplay->SetActive(idle && Game::HasCampaignGorvin());
        m_figlinkDisplay->SetInputEnabled(idle && m_stateMachine.GetTimeInState() > kFiglinkInputDelay);
        m_figlinkDisplay->Update(dt);
    }
    if (s != kState_PanTo && s != kState_RevealAtTarget && s != kState_PanBack) CentreCameraOnMarkers();
    m_camera->Update(dt);
}
