#pragma once

#include <vector>

#include "anim/tbTween.h"
#include "core/tbList.h"
#include "core/tbTypes.h"
#include "maps/LevelMapTables.h"
#include "maps/MapNodeGraph.h"
#include "maps/MapScreen.h"
#include "math/tbVector3.h"

class FiglinkDisplay;
class ItemTotalsDisplay;
class MapCloudLayer;
class MapEncounterEntity;
class MapEntity;
class MapNode;
class MapRevealEntry;
class MessagePrompt;
class tbAnimComponent;
class tbTextComponent;

/// The overworld map of the first three campaigns: its nodes are the items of a menu, the
/// paths between them the menu's direction links, and moving the cursor walks the heroes'
/// markers. Around that: the reveal of what the last stage opened (markers' celebration,
/// paths, nodes, the cloud cover, new encounters), the encounters' turn after each visit,
/// meeting an encounter, the information panel of the node under the cursor and entering a
/// node's game state.
class LevelMapEnv : public MapScreen {
public:
    enum State : int32 {
        kState_Idle = 0,
        kState_Walk = 1,
        kState_EncounterTurn = 2,
        kState_Save = 3,
        kState_Entered = 4,
        kState_Unused = 5,
        kState_RevealPause = 6,
        kState_Reveal = 7,
        kState_PanTo = 8,
        kState_RevealAtTarget = 9,
        kState_PanBack = 10,
        kState_Clash = 11,
        kState_EncounterWon = 12,
        kState_EncounterLost = 13,
    };
    enum Sound : int32 {
        kSound_MapMusic = 33,
        kSound_MapMusicAllClear = 34,
        kSound_Toggle = 72,
        kSound_Enter = kSharedSound_Enter,
        kSound_Pan = 163,
        kSound_Alert = kSharedSound_Alert,
        kSound_Steps = kSharedSound_Steps,
        kSound_Refused = kSharedSound_Refused,
    };
    static constexpr f32 kMarkerLead = 0.75f;
    static constexpr f32 kPanShortest = 4.8f;
    static constexpr f32 kPanTime = 1.5f;
    static constexpr uint32 kPanCurve = 18;
    static constexpr f32 kCoverLead = 9.6f;
    static constexpr f32 kHintDelay = 3.0f;
    /// How long the hero stands on the map before a press opens the co-op and figure prompt.
    static constexpr f32 kFiglinkInputDelay = 1.0f;
    static constexpr const char* kLayerFile = "levels/maps/levelMap.ltb";
    static constexpr const char* kDemoLayerFile = "levels/maps/levelMapDemo.ltb";
    static constexpr const char* kLevelFile = "levels/maps/levelMap.lvb";
    static constexpr const char* kDemoLevelFile = "levels/maps/levelMapDemo.lvb";
    static constexpr const char* kPak = "level_map.pak";
    static constexpr const char* kDemoPak = "demo_level_map.pak";
    static constexpr const char* kLayout = "menus/levelMap.mnb";
    static constexpr const char* kStrings = "loctext/menus.stb";

    LevelMapEnv();
    ~LevelMapEnv() override;

    void Update(float dt) override;

    // tbMenuImplementor.
    bool CanChangeSelection(uint32 currentKey, uint32 newKey) override;
    void OnSelectAction(uint32 key) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    bool FadesStepsOut() const override { return false; }

    void UpdateInfoPanel() override;
    /// The title text key of a node type; needs no screen (the credits and the shop ask too).
    static const char* GetNodeTitleKey(int32 type);
    /// The same, named as the stage tables name it: stage n (from 1) is node row n.
    static const char* GetStageNameKey(int32 stage) { return GetNodeTitleKey(stage); }
    void RevealOtherMarkers();
    /// A linked node an encounter may step onto, picked at random; null when none is free.
    MapNode* PickEncounterStep(MapNode* node, uint32 avoidHash);
    void EnterGameState(int32 gameState);
    MapNode* FindNearestNode(const tbVector3& point, f32 radius) const;
    bool HasRuzezeEncounter() const;

    MapCloudLayer* GetCloudLayer() const { return m_cloudLayer; }
    const MapEncounterTypeRow* GetEncounterType(int32 type) const;
    int32 GetSelectedType() const { return m_selectedType; }
    bool IsInfoEnterable() const { return m_infoEnterable; }
    bool IsShowingTotals() const { return m_showTotals; }
    const tbVector3& GetCoverPoint(int32 i) const { return m_coverPoints[i]; }
    tbTextComponent* GetTitleText() const { return m_titleText; }
    tbTextComponent* GetSubtitleText() const { return m_subtitleText; }
    /// The co-op and figure corner hint of the first hero's map; none in demo mode.
    FiglinkDisplay* GetFiglinkDisplay() const { return m_figlinkDisplay; }
    tbAnimComponent* GetBossPortrait() const { return m_nodePortrait; }
    tbAnimComponent* GetMealIcon() const { return m_mealIcon; }
    tbAnimComponent* GetScrollIcon() const { return m_scrollIcon; }
    /// The alchemist's coin icon beside his coin count; null for the other heroes.
    tbAnimComponent* GetCoinIcon() const { return m_coinIcon; }
    MessagePrompt* GetHintPrompt() const { return m_prompt; }

private:
    struct LevelPoint {
        uint32 nameHash, groupHash;
        f32 x, y;
    };
    void ReadLevelData(const char* path, std::vector<LevelPoint>& points, std::vector<uint32>& splineGroups) const;
    void ApplyMilestones();
    void ApplyLoadFixes(int32 previousGameState);
    void NoteEncounterWon(int32 row) override;
    void CreatePanel();
    void CreatePortraits();
    void CreateCounters();
    void ShowBossPortrait(const char* file);
    void FlashTicketIcons();
    void LoadMap();
    MapEntity* CreateMarker(int32 playerIndex);
    tbVector3 MarkerSpot(const tbVector3& centre, int32 i) const override;
    bool IsInEncounterTurn(const MapEncounterEntity* encounter) const override;
    int32 GetAlertScene() const override;
    void NoteSelectedRecord(const MapNode* node) override;
    void BlankInfoPanel() override;
    void SetupNodes(const std::vector<LevelPoint>& points);
    void SetupPaths(const std::vector<uint32>& splineGroups);
    void SetupEncounters();
    void CheckCloudSafety(int32 previousGameState);
    void StageCloud();
    void SelectImmediately(uint32 key);
    void StartHead();
    /// The queue's head (there is one) plays: the cloud and an entry that needs the camera
    /// pan there first; any other starts where the camera stands.
    void PlayHead();
    void PopHead();
    void UpdatePan(f32 soundAt, int32 doneState);
    void UpdateIdle(float dt);
    void OnLanguageReloaded() override;
    void OnPaused(f32 dt) override;
    void EnterEncounterStage(int32 type) override;
    bool IsCloudEntry(const MapRevealEntry* entry) const;

    MapEncounterTypeRow m_encounterTypes[LevelMapTables::kEncounterTypeCount];
    MapNodeGraph* m_graph = nullptr;
    uint32 m_clearedLow = 0, m_clearedHigh = 0;
    int32 m_selectedType = 0;
    tbVector3 m_coverPoints[LevelMapTables::kCoverPointCount];
    f32 m_nodeDepth = 0.0f;
    MapCloudLayer* m_cloudLayer = nullptr;
    tbVector3 m_cameraFrom, m_cameraTo;
    tbTween m_cameraTween;
    tbTextComponent* m_titleText = nullptr;
    tbTextComponent* m_subtitleText = nullptr;
    tbVector3 m_titlePosition;
    ItemTotalsDisplay* m_itemTotals = nullptr;
    FiglinkDisplay* m_figlinkDisplay = nullptr;
    tbAnimComponent* m_mealIcon = nullptr;  ///< the layout's own anims; not owned
    tbAnimComponent* m_scrollIcon = nullptr;
    tbAnimComponent* m_coinIcon = nullptr;
    bool m_infoEnterable = false;
    bool m_showTotals = false;
    bool m_waitForDefeat = false;  ///< the won encounter's state waits for the beaten encounter to leave
};
