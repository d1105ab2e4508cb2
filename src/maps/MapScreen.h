#pragma once

#include <vector>

#include "core/tbList.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"
#include "ui/tbMenuImplementor.h"
#include "world/tbEnv.h"

class MapEncounterEntity;
class MapEntity;
class MapNode;
class MapPath;
class PauseMenu;
class tbGameCamera;
class tbLayerManager;
class tbLevelFormat;
class tbMenuManager;
class tbRenderPass;
class tbSpawnManager;

/// What every level map screen is built of: a menu whose items are the nodes and whose
/// direction links are the paths, the heroes' markers that walk them, the encounters that
/// wander them and the queue of what a reveal still has to show. The campaigns' maps differ in
/// their reveal, their panel and where a confirmed node leads; they share the rest here.
class MapScreen : public tbEnv, public tbMenuImplementor, public tbStateListener {
public:
    /// The states every map has, by the numbers both maps use.
    enum SharedState : int32 {
        kShared_Idle = 0,
        kShared_Walk = 1,
        kShared_EncounterTurn = 2,
        kShared_Save = 3,
        kShared_RevealPause = 6,
        kShared_Clash = 11,
        kShared_EncounterWon = 12,
        kShared_EncounterLost = 13,
    };
    /// The sound events both maps play for their encounters.
    enum SharedSound : int32 {
        kSharedSound_Alert = 198,
        kSharedSound_Steps = 259,
    };
    static constexpr int32 kMaxMarkers = 8;
    static constexpr int32 kMaxEncounters = 12;
    static constexpr f32 kMarkerSpacing = 1.5f;
    static constexpr f32 kContactReach = 0.6f;
    /// Seconds into the encounters' turn: their alert, then their steps.
    static constexpr f32 kEncounterAlertAt = 0.4f, kEncounterStepsAt = 0.8f;
    static constexpr f32 kEncounterLostTime = 1.0f;

    MapScreen();
    ~MapScreen() override = default;

    // tbStateListener: the pause menu is offered only while the markers stand.
    void OnExitState() override;

    // tbMenuImplementor.
    bool AcceptsSelectionInput() override;
    /// A node chosen while the markers stand (or before the first state): the markers walk to it
    /// (or are placed there), the save notes it and the one left behind, and the panel blanks
    /// until the walk ends.
    void OnSelectionChanged(uint32 key) override;
    void OnUnboundDirection(int32 direction) override;

    /// Where the markers stand as a group (the point encounters meet): the middle of their row.
    void GetMarkerGroupPosition(tbVector3& out) const;
    /// Puts the markers at their places around a node at (x, y, z) at once, or walks them there.
    void PlaceMarkers(f32 x, f32 y, f32 z);
    void WalkMarkersTo(f32 x, f32 y, f32 z);
    /// An encounter within reach of the markers' group starts the clash (the last one found).
    void CheckEncounterContact();
    /// Writes the encounters on the map into the save slot's records, the rest cleared.
    void SaveEncounters();
    MapNode* FindNode(uint32 key) const;
    MapNode* GetSelectedNode() const;
    int32 GetSelectedNodeState() const { return m_selectedState; }
    /// The node the markers stood on before the last move.
    uint32 GetPreviousNode() const { return m_previousNode; }
    /// The panel of the selected node.
    virtual void UpdateInfoPanel() = 0;

    int32 GetState() const { return m_stateMachine.GetState(); }
    bool IsStatePending() const { return m_stateMachine.IsStatePending(); }
    float GetStateTime() const { return m_stateMachine.GetTimeInState(); }
    int32 GetPendingState() const { return m_stateMachine.GetPendingState(); }
    tbMenuManager* GetMenu() const { return m_menu; }
    const std::vector<MapNode*>& GetNodes() const { return m_nodes; }
    const std::vector<MapPath*>& GetPaths() const { return m_paths; }
    int32 GetMarkerCount() const { return m_playerCount; }
    MapEntity* GetMarker(int32 i) const { return (i >= 0 && i < m_playerCount) ? m_markers[i] : nullptr; }
    const tbList& GetRevealQueue() const { return m_revealQueue; }
    const tbList& GetEncounters() const { return m_encounters; }
    MapEncounterEntity* GetTouchedEncounter() const { return m_touchedEncounter; }
    tbLayerManager* GetLayers() const { return m_layerManager; }
    tbGameCamera* GetCamera() const { return m_camera; }
    PauseMenu* GetPauseMenu() const { return m_pauseMenu; }
    const std::vector<int32>& GetSoundLog() const { return m_soundLog; }

protected:
    /// The menu of the nodes from `layout`, its texts from `strings`, in the hero's variant.
    void CreateMenu(const char* layout, const char* strings);
    /// The pass of the map's own panel and HUD (its layout's texts, the portraits, the
    /// counters): the stage HUD's, drawn before the menu passes, so that the pause menu and
    /// what it opens cover them the way they cover a stage's HUD.
    static tbRenderPass* PanelPass();
    /// Plays a menu sound event and notes it in the sound log.
    void Play(int32 event, int32 scene);
    /// The map's camera, drawn through by the world passes.
    void CreateCamera();
    /// A marker of the player's hero in its palette (written to `palette`), not yet added.
    MapEntity* NewHeroMarker(int32 playerIndex, int32* palette);
    /// The controllers take the palette's light entry, or `fallback` without a palette.
    static void LightControllers(int32 palette, uint32 fallback, int32 entry);
    /// Marker `i`'s place when the group stands at `centre`.
    virtual tbVector3 MarkerSpot(const tbVector3& centre, int32 i) const = 0;
    /// The encounters' turn: the alert, the steps, then the save once every encounter stands.
    void UpdateEncounterTurn();
    /// Whether an encounter shows its alert and steps in the turn.
    virtual bool IsInEncounterTurn(const MapEncounterEntity* encounter) const = 0;
    /// The sound scene of the encounters' alert.
    virtual int32 GetAlertScene() const = 0;
    /// The clash: the battle icon over the markers, both sides in their clash pose, and the
    /// stage result's record of the encounter.
    void EnterClash();
    /// A beaten encounter's reveal entry joins the queue, and the encounter leaves the map's list.
    void EnterEncounterWon();
    /// The reveal queue plays on, sorted, or the encounters take their turn when it is empty.
    void RevealOrEncounterTurn();
    /// After a lost encounter the markers walk back to the node they came from (`animate` shows
    /// the walk) and the encounters take their turn once they stand.
    void UpdateEncounterLost(bool animate);
    /// What a map notes of a newly selected node before its markers move, and once they do.
    virtual void NoteSelection(const MapNode* node, uint32 key) {
        (void)node;
        (void)key;
    }
    virtual void NoteSelectedRecord(const MapNode* node) = 0;
    /// Blanks the panel of the selected node while the markers walk.
    virtual void BlankInfoPanel() = 0;
    /// Back from a won encounter, the encounter that was fought is found again; otherwise
    /// anything queued is revealed first.
    void FindReturningEncounter();
    /// The map's level file from the cache, or null (released again) when it is not there.
    static tbLevelFormat* AcquireLevel(const char* path);
    /// A spawn or marker record's name hash, the group word the engine leaves alone, and its
    /// place in world units.
    static void ReadPointPlace(const uint8* record, uint32* nameHash, uint32* group, f32* x, f32* y);
    /// Each spline's group word but the last spline's.
    static void ReadSplineGroups(const tbLevelFormat& file, std::vector<uint32>& groups);
    /// The markers shake at a lost encounter.
    void ShakeMarkers();
    /// Whether the encounters' steps fade out as their turn ends, rather than stopping at once.
    virtual bool FadesStepsOut() const = 0;
    /// The camera stands on the markers' group.
    void CentreCameraOnMarkers();

    tbStateComponent m_stateMachine;
    tbSoundComponent m_sound;
    tbGameCamera* m_camera = nullptr;
    tbLayerManager* m_layerManager = nullptr;
    tbMenuManager* m_menu = nullptr;
    tbSpawnManager* m_spawnManager = nullptr;
    std::vector<MapNode*> m_nodes;
    std::vector<MapPath*> m_paths;
    int32 m_playerCount = 0;
    MapEntity* m_markers[kMaxMarkers] = {};
    tbList m_revealQueue;
    tbList m_encounters;
    MapEncounterEntity* m_touchedEncounter = nullptr;
    std::vector<int32> m_soundLog;
    bool m_stepsSounded = false;
    uint32 m_previousNode = 0;
    int32 m_revealCountAtStart = 0;
    int32 m_selectedState = 0;
    int32 m_returnEncounter = 0;
    PauseMenu* m_pauseMenu = nullptr;  ///< the type of the encounter the last clash was with
};
