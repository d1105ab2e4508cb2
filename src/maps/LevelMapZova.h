#pragma once

#include <vector>

#include "core/tbList.h"
#include "core/tbTypes.h"
#include "maps/MapScreen.h"
#include "maps/ZovaMapNodes.h"
#include "math/tbVector3.h"

class MapCloudLayer;
class MapEncounterEntity;
class MapEntity;
class MapNode;
class MapPath;
class MapRevealEntry;
class MessagePrompt;
class ZovaMapGraph;
struct ZovaGraphInput;
struct SaveData;
struct ZovaMapNodeRecord;
class tbActor;
class tbAnimComponent;
class tbTextComponent;

/// The king's level map: the map is a menu whose items are the nodes and whose direction
/// links are the paths; moving the selection walks the markers, selecting a node enters its
/// game state. Around that: the reveal of what the last level opened (played in groups of
/// equal keys), the encounters' turn, the move to another world through an exit node (the
/// map reloads itself), the balloon to the airship, the boss intros, the tower's lightning and
/// the panel of the selected node. The node graph and its reveal walk are `ZovaMapGraph`'s;
/// this screen builds the nodes and paths the player sees from it.
class LevelMapZova : public MapScreen {
public:
    enum State : int32 {
        kState_Idle = 0,
        kState_Walk = 1,
        kState_EncounterTurn = 2,
        kState_Save = 3,
        kState_Entered = 4,
        kState_RevealPause = 6,
        kState_Reveal = 7,
        kState_RevealOne = 9,
        kState_Clash = 11,
        kState_EncounterWon = 12,
        kState_EncounterLost = 13,
        kState_Balloon = 14,
    };
    enum Sound : int32 {
        kSound_Enter = kSharedSound_Enter,
        kSound_Alert = kSharedSound_Alert,
        kSound_Steps = kSharedSound_Steps,
        kSound_Refused = kSharedSound_Refused,
        kSound_Balloon = 773,
    };
    static constexpr int32 kCoinIconCount = 10;
    static constexpr int32 kCoverCount = ZovaMapNodes::kWorldCount;
    static constexpr f32 kDepth = 8.0f;
    static constexpr const char* kLayerFile = "levels/maps/levelMapZova.ltb";
    static constexpr const char* kLevelFile = "levels/maps/levelMapZova.lvb";
    static constexpr const char* kPak = "level_map_zova.pak";
    static constexpr const char* kLayout = "menus/levelMapZova.mnb";
    static constexpr const char* kStrings = "loctext/menus.stb";
    static constexpr const char* kAirshipBundle = "menus/airshipMapMarker.anb";

    LevelMapZova();
    ~LevelMapZova() override;

    void Update(float dt) override;

    // tbMenuImplementor.
    bool CanChangeSelection(uint32 currentKey, uint32 newKey) override;
    void OnSelectAction(uint32 key) override;
    void OnTextsRefreshed() override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    bool FadesStepsOut() const override { return true; }

    /// The title key of the stage whose progress bit is exactly the mask; null when none.
    static const char* GetStageNameKey(uint32 maskLow, uint32 maskHigh);
    /// The name key of the map node of a game state's level; null when no node has it.
    static const char* GetLevelNameKey(int32 gameState, int32 skip);
    /// Whether a game state's stage has a boss: its row names a portrait.
    static bool HasStageBoss(int32 gameState);
    /// 0 for the four "%i_object_visible" layers, 2 for any other.
    static int32 GetObjectLayerKind(uint32 layerHash);
    /// The lightning level of a flash with `remaining` seconds left (0 none, 1 dim, 2 bright).
    static int32 GetFlashLevel(f32 remaining);

    /// The coins of a stage the slot has collected, one bit each; none where the slot keeps
    /// no coins for the row.
    static uint32 CollectedCoinBits(const ZovaMapNodeRecord& row, const SaveData& slot);
    void UpdateInfoPanel() override;
    void ShowCoinIcons(const ZovaMapNodeRecord& row);
    bool IsNodeOpen(MapNode* node, bool throughSecretPath) const;
    MapNode* FindNearestNode(const tbVector3& point, f32 radius) const;
    tbVector3 FindSpawnPosition(uint32 nameHash) const;
    /// A free neighbour an encounter may step onto, drawn at random; null when none is free.
    MapNode* PickEncounterStep(MapNode* node, uint32 avoidHash);
    const ZovaMapEncounterRecord* GetEncounterRecord(int32 row) const;
    bool CanUseBalloon() const;
    void EnterGameState(int32 gameState, bool longFade);
    void SetTowerFlash(int32 level);

    const ZovaMapGraph* GetGraph() const { return m_graph; }
    /// The path of graph path `i`; null when the graph made none there.
    MapPath* GetPath(int32 i) const { return (i >= 0 && i < int32(m_paths.size())) ? m_paths[i] : nullptr; }
    MapEntity* GetAirshipMarker() const { return m_airshipMarker; }
    MapCloudLayer* GetCloudCover(int32 world) const {
        return (world >= 0 && world < kCoverCount) ? m_covers[world] : nullptr;
    }
    int32 GetWorld() const { return m_world; }
    bool IsArrivedByTravel() const { return m_arrivedByTravel; }
    bool IsNewWorldOpened() const { return m_newWorldOpened; }
    bool IsWorldBossBeaten() const { return m_worldBossBeaten; }
    int32 GetNodeRecord() const { return m_nodeRecord; }
    int32 GetSelectedLink() const { return m_selectedLink; }
    tbTextComponent* GetTitleText() const { return m_titleText; }
    tbTextComponent* GetAreaText() const { return m_areaText; }
    MessagePrompt* GetBalloonPrompt() const { return m_prompt; }
    tbAnimComponent* GetCoinIcon(int32 i) const { return (i >= 0 && i < kCoinIconCount) ? m_coinIcons[i] : nullptr; }
    f32 GetRevealKey() const { return m_revealKey; }
    f32 GetFlashTime() const { return m_flashTime; }
    int32 GetTowerFlashLevel() const { return m_towerFlashLevel; }

private:
    struct LevelPoint {
        uint32 nameHash, layerHash;
        int32 type;
        bool passThrough;
        bool marker;  ///< a named point of the marker table rather than a spawn point
        f32 x, y;
    };
    void ReadLevelData(std::vector<LevelPoint>& points, std::vector<uint32>& splineLayers) const;
    void LogLoadState() const;
    void CreatePanel();
    void CreateHud();
    void LoadMap();
    /// The slot's progress as the map opened and what the last level set.
    void ReadOpeningSlot();
    /// The map's layers and level, its points and spline layers, with the lightning hidden.
    void LoadLevelLayers(std::vector<uint32>* splineLayers);
    void QueueCelebration();
    MapEntity* CreateMarker(int32 playerIndex);
    tbVector3 MarkerSpot(const tbVector3& centre, int32 i) const override;
    bool IsInEncounterTurn(const MapEncounterEntity* encounter) const override;
    int32 GetAlertScene() const override;
    void NoteSelection(const MapNode* node, uint32 key) override;
    void NoteEncounterWon(int32 row) override;
    void OnLanguageReloaded() override;
    void EnterEncounterStage(int32 type) override;
    void NoteSelectedRecord(const MapNode* node) override;
    void BlankInfoPanel() override;
    void SetupNodes(const std::vector<LevelPoint>& points);
    /// The slot's progress and this visit's news, as the map's graph reads them.
    ZovaGraphInput GraphInput() const;
    /// The point's node in the graph and on the map; null when the graph leaves it out.
    MapNode* AddGraphNode(const LevelPoint& p);
    int32 WorldHolding(const MapNode& start) const;
    void SetupPaths(const std::vector<uint32>& splineLayers);
    void UpdateProgress();
    void SetupCloudCovers();
    void SetupAirship();
    void SetupEncounters();
    void HideOtherWorldLayers();
    int32 IndexOf(const MapNode* node) const;
    void StartEntry(MapRevealEntry* entry);
    void StartEqualKeys(f32 key, bool removeStarted);
    void UpdateGroupedReveal();
    /// The queue's head (there is one) plays: one that needs the camera plays alone, any
    /// other starts at once.
    void PlayHead();
    void UpdateIdle(float dt);
    void UpdateTowerLightning(float dt);
    void HandleOffscreenTriggers();
    void UpdateBossLight();
    template <typename F>
    void ForEachTrigger(F&& fn) const;

    ZovaMapGraph* m_graph = nullptr;
    std::vector<LevelPoint> m_points;  ///< every spawn point and marker of the level, in order
    MapEntity* m_airshipMarker = nullptr;
    ZovaMapEncounterRecord m_encounterRecords[ZovaMapNodes::kEncounterCount];
    uint32 m_encounterFlags = 0;
    uint32 m_secretLow = 0, m_secretHigh = 0;
    uint64 m_freshProgress = 0, m_freshSecret = 0, m_freshEncounter = 0;
    bool m_cardWon = false;
    bool m_celebrationBarred = false;
    int32 m_previousGameState = 0;
    int32 m_world = 0;
    bool m_arrivalFlag = false;
    bool m_arrivedByTravel = false;
    bool m_newWorldOpened = false;
    bool m_worldBossBeaten = false;
    MapCloudLayer* m_covers[kCoverCount] = {};
    f32 m_revealKey = 0.0f;
    int32 m_nodeRecord = 0;
    uint32 m_selectedNode = 0;
    int32 m_selectedLink = 0;
    tbTextComponent* m_titleText = nullptr;  ///< "bossName": the node's own title
    tbTextComponent* m_areaText = nullptr;   ///< "levelName": the area, or the title alone
    bool m_panelPlaced = false;
    tbVector3 m_areaPlace, m_titlePlace;  ///< the panel texts' places before any language raises them
    tbAnimComponent* m_coinIcons[kCoinIconCount] = {};
    f32 m_flashCountdown = 3.0f;
    f32 m_flashTime = 0.0f;
    bool m_flashSecond = false;
    int32 m_lightning[2] = {-1, -1};
    tbActor* m_towerActor = nullptr;
    int32 m_towerFlashLevel = 0;
    bool m_triggersHandled = false;
};
