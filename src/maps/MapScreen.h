#pragma once

#include <functional>
#include <vector>

#include "core/tbList.h"
#include "core/tbTypes.h"
#include "maps/MapNode.h"
#include "math/tbVector3.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"
#include "ui/tbMenuImplementor.h"
#include "world/tbEnv.h"

class HealthHUD;
class MapEncounterEntity;
class MapEntity;
class MapPath;
class MapRevealEntry;
struct MapSavedEncounter;
class MessagePrompt;
class PauseMenu;
class tbAnimComponent;
class tbAnimInstanced;
class tbGameCamera;
class tbLayerManager;
class tbLevelFormat;
class tbMenuManager;
class tbRenderPass;
class tbSoundScene;
class tbSpawnManager;
class tbTextComponent;

/// What every level map screen is built of: a menu whose items are the nodes and whose
/// direction links are the paths, the heroes' markers that walk them, the encounters that
/// wander them and the queue of what a reveal still has to show, and around them the panel's
/// parts (the node's title, the portraits, the health row, the counters, the corner prompt),
/// the pause menu and the music it pauses. The campaigns' maps differ in their graph, their
/// reveal, what their panel says and where a confirmed node leads; they share the rest here
/// and answer the hooks below where they differ.
class MapScreen : public tbEnv, public tbMenuImplementor, public tbStateListener {
public:
    /// The states every map has, by the numbers both maps use.
    enum SharedState : int32 {
        kShared_Idle = 0,
        kShared_Walk = 1,
        kShared_EncounterTurn = 2,
        kShared_Save = 3,
        kShared_Entered = 4,
        kShared_RevealPause = 6,
        kShared_Reveal = 7,
        kShared_Clash = 11,
        kShared_EncounterWon = 12,
        kShared_EncounterLost = 13,
    };
    /// The sound events both maps play for their encounters.
    enum SharedSound : int32 {
        kSharedSound_Enter = 75,
        kSharedSound_Alert = 198,
        kSharedSound_Steps = 259,
        kSharedSound_Refused = 316,
    };
    static constexpr int32 kMaxMarkers = 8;
    static constexpr int32 kMaxEncounters = 12;
    static constexpr f32 kMarkerSpacing = 1.5f;
    static constexpr f32 kContactReach = 0.6f;
    /// Seconds into the encounters' turn: their alert, then their steps.
    static constexpr f32 kEncounterAlertAt = 0.4f, kEncounterStepsAt = 0.8f;
    static constexpr f32 kEncounterLostTime = 1.0f;
    /// Seconds before a queued reveal starts, and from the clash to the encounter's stage.
    static constexpr f32 kRevealPause = 0.1f, kClashTime = 1.0f;
    /// The save slot's map action while the markers are inside an encounter's stage.
    static constexpr uint32 kMapAction_InEncounter = 1;
    /// The sound scene of the map's music, which the pause menu pauses.
    static constexpr int32 kMusicScene = 2;
    /// The pause menu's context on a map.
    static constexpr int32 kPauseContextMap = 1;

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
    HealthHUD* GetHealthRow() const { return m_healthRow; }
    tbAnimComponent* GetHeroPortrait() const { return m_heroPortrait; }
    tbTextComponent* GetMoneyText() const { return m_moneyText; }
    /// The coin count beside the health row; null where the screen shows none.
    tbTextComponent* GetCoinText() const { return m_coinText; }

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

    // Construction, in the order both screens build themselves.
    /// The markers' count: the players', at least one and at most kMaxMarkers.
    void CountMarkers();
    /// A save made on the way into an encounter, loaded from the file select, puts the markers
    /// back on the node they came from.
    void RestoreNodeAfterEncounterSave(int32 previousGameState);
    /// The first state, by what the last stage's record says of an encounter: lost when one
    /// started and never ended, won when it was beaten (NoteEncounterWon has its row), else the
    /// encounters' turn.
    int32 ChooseFirstState();
    /// What a map records of the encounter row beaten in the last stage.
    virtual void NoteEncounterWon(int32 row) = 0;
    /// The map's layers from `file`, drawn through the map's camera; a file that does not load is
    /// logged under `screen`'s name and leaves the layers empty.
    void LoadLayers(const char* file, const char* screen);
    /// The map's level from `file`, logged under `screen`'s name when it does not load.
    void LoadLevel(const char* file, const char* screen);
    /// The level's spawn points, every one but those of type `shownType` kept out of the world,
    /// the assets they name preloaded from `pak`.
    void SetupSpawnManager(uint32 shownType, const char* pak);
    /// The camera stands on the markers' group, its view locked to the room there, and what the
    /// room holds spawns.
    void PlaceCameraOnMarkers();
    void CreatePauseMenu();
    /// The panel shows the selected node and the save notes where the visit starts: the node the
    /// markers left and the one they stand on.
    void NoteStartNodes();
    /// Adds a marker made by NewHeroMarker and lights the controllers in its palette (`fallback`
    /// without one).
    void AddMarker(MapEntity* marker, int32 palette, uint32 fallback);
    /// The encounter the last stage was fought against is kept for FindReturningEncounter and
    /// the session's map records are cleared: the map has read them.
    void TakeReturnEncounter();
    /// The named points of level `path` go to `readPoint` with their record and whether they
    /// come from the marker table (only those when `markersOnly`); each spline's group word is
    /// appended to `splineGroups`. A level that does not load reads nothing.
    void ReadLevelPoints(const char* path, bool markersOnly,
                         const std::function<void(const tbLevelFormat&, const uint8* record, bool marker)>& readPoint,
                         std::vector<uint32>& splineGroups) const;
    /// The node a graph placed: at `position` in `state`, with menu id `key` and table row
    /// `typeIndex`; the caller adds its look.
    static MapNode::Def NodeDef(const tbVector3& position, int32 state, uint32 key, int32 typeIndex);
    /// Makes the node of `def` at drawing depth `depth`, an item of the menu and of m_nodes.
    MapNode* AddNode(const MapNode::Def& def, f32 depth);
    /// The encounters the save slot keeps, into `saved`; false when the session turned the
    /// map's encounters off.
    bool ReadSavedEncounters(MapSavedEncounter (&saved)[kMaxEncounters]) const;
    /// Puts an encounter at (x, y) at drawing depth `depth` and lists it; a new one hides and
    /// waits in the reveal queue.
    void AddEncounter(MapEncounterEntity* encounter, f32 x, f32 y, f32 depth, bool isNew);

    // The panel.
    /// The corner prompt (a hint, the balloon's key) of message `kind` at `place`, hidden.
    void CreatePrompt(const tbVector3& place, int32 kind);
    /// The text of layout item `item` aligned as the panel's title, its place written to `place`
    /// (when not null); null when the layout lacks the item or its text.
    tbTextComponent* CreateTitleText(const char* item, tbVector3* place);
    /// The boxed text of layout item `item` under the title, raised by `raise` and wrapped at
    /// `width` world units, its place after the raise written to
    /// `place` (when not null).
    tbTextComponent* CreateBoxText(const char* item, f32 raise, f32 width, tbVector3* place);
    /// The hero's portrait on the panel's left from `file` (an empty one when blank), shown.
    void CreateHeroPortrait(const char* file);
    /// The selected node's portrait on the panel's right, hidden until a node names one.
    void CreateNodePortrait();
    /// Loads `file` into the node portrait unless it holds it already; false when the file is
    /// blank or does not load, with the portrait hidden.
    bool LoadNodePortrait(const char* file);
    /// The HUD's health row at `place`, `maxHealth` bubbles drawn full.
    void CreateHealthRow(const tbVector3& place, int32 maxHealth);
    /// The layout's money counter, showing the slot's money.
    void CreateMoneyText();
    /// A counter text in the HUD's font at `place`, shown; the caller writes its text.
    tbTextComponent* AddCounterText(const tbVector3& place);
    /// The HUD bundle's `sequence` as an icon at `place`, shown.
    tbAnimComponent* AddPanelIcon(const char* sequence, const tbVector3& place);

    // Each frame.
    /// While the pause menu is open it alone runs, with the prompt hidden and the music paused;
    /// false when it is closed.
    bool UpdatePauseMenu(f32 dt);
    /// The music the pause menu paused plays on.
    void ResumeMusic();
    /// What else a map does each frame its pause menu is open, before the menu's own update.
    virtual void OnPaused(f32 dt) { (void)dt; }
    /// After the pause menu closed, the prompt shows the buttons the player may have rebound.
    void RefreshPromptAfterPause();
    /// A language chosen in the pause menu: the dialogue tables and the menu's texts load again,
    /// OnLanguageReloaded redoes the map's own texts, and the panel shows the node again.
    void ReloadLanguageIfChanged();
    virtual void OnLanguageReloaded() = 0;
    /// The stage result and checkpoint are cleared and the prompt hides, as a node is entered.
    void LeaveForNode();
    /// A confirmed node: the refusal sounds when it is not `allowed`; else the entering sound
    /// plays in `enterScene` and the map is left for the node (LeaveForNode). True when it
    /// was allowed.
    bool ConfirmNode(bool allowed, int32 enterScene);

    // States both maps share.
    /// On entering idle the pause menu may open again and the prompt waits afresh.
    void EnterIdle();
    /// Once the markers stand, the panel shows their node, an encounter there clashes, or they idle.
    void UpdateWalk();
    void UpdateRevealPause();
    /// The clash's pause, then the encounter's stage (EnterEncounterStage); idle when no
    /// encounter was touched.
    void UpdateClash();
    /// Enters the stage of the encounter of type `type`.
    virtual void EnterEncounterStage(int32 type) = 0;
    /// The head of the reveal queue, or null.
    MapRevealEntry* RevealHead() const;
    /// Every marker bumps toward `direction` (a refused move).
    void BumpMarkers(const tbVector3& direction);

    // Teardown, in the order both screens release their parts.
    /// The encounters' steps and the map's music stop (faded where FadesStepsOut says), the
    /// music's scene plays on unpaused, and any dialogue ends.
    void StopSounds();
    /// The queue and the encounter list go first: their entries belong to actors and
    /// components that the base deletes after the screens' own destructors.
    void ReleaseLists();
    void ReleaseLayers();
    /// The camera leaves the passes and is deleted; the screen clears to black again and the
    /// state machine and sound leave the screen.
    void ReleaseCamera();
    /// The scene of the map's music, or null while sound is off or the scene is missing.
    static tbSoundScene* MusicScene();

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
    int32 m_returnEncounter = 0;  ///< the type of the encounter the last clash was with
    PauseMenu* m_pauseMenu = nullptr;
    const char* m_strings = nullptr;  ///< the menu's string table
    /// The save slot's progress as the map opened.
    uint32 m_progressLow = 0, m_progressHigh = 0;
    MessagePrompt* m_prompt = nullptr;
    f32 m_promptTimer = 0.0f;  ///< seconds the markers stood idle, for the prompt
    bool m_pauseSeen = false;  ///< the pause menu was open since the prompt last showed
    bool m_musicPaused = false;
    int32 m_language = 0;  ///< the language the texts were loaded in
    f32 m_clock = 0.0f;    ///< seconds the map ran unpaused
    tbAnimInstanced* m_hudIcons = nullptr;
    HealthHUD* m_healthRow = nullptr;
    tbAnimComponent* m_heroPortrait = nullptr;
    tbAnimComponent* m_nodePortrait = nullptr;
    const char* m_nodePortraitFile = nullptr;  ///< the bundle the node portrait holds
    tbTextComponent* m_moneyText = nullptr;
    tbTextComponent* m_coinText = nullptr;
};
