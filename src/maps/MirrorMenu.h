#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "data/tbStringTable.h"
#include "maps/ZovaMenuLayouts.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"
#include "ui/tbMenuImplementor.h"

class CornerCursor;
class TiledRectAnim;
class tbAnimComponent;
class tbCameraShakeRandom;
class tbMenuItem;
class tbMenuManager;
class tbTextComponent;

/// The magic mirror of the tower hub: over the paused hub it lists the first campaign's stages
/// (the tower's two once their keys are held), shows the selected stage's keeper inside the
/// glass, a portrait, the stage's texts, its collectables and its gold, and asks in a dialogue.
/// On "yes" the heroes walk into the mirror while its glass recedes and the camera shakes, and
/// the stage starts; the tower's rows walk them past the mirror instead, and at two points of
/// the story the walk ends in a boss bursting out of the glass.
class MirrorMenu : public tbMenuImplementor, public tbComponent, public tbComponentContainer, public tbStateListener {
public:
    enum State : int32 {
        kState_Closed = 0,
        kState_Choosing = 1,
        kState_Opening = 3,
        kState_Closing = 4,
        kState_StageInfo = 5,
        kState_Confirm = 6,
        kState_Leaving = 7,
        kState_WalkingIn = 8,
        kState_Entering = 9,
        kState_TowerWalk = 10,
        kState_TowerWait = 11,
    };
    static constexpr int32 kPauseState = 7;
    static constexpr int32 kFrameCount = 3;
    /// The bosses that burst from the glass live in an area the maps cannot name; the game
    /// installs their makers. Each makes its boss at its bust-in marker (the tower's boss at the
    /// position, his marker for the zero vector) and takes the scene over.
    struct BurstHooks {
        void (*acolyte)() = nullptr;
        void (*burstRadar)(const tbVector3& position) = nullptr;
    };
    static BurstHooks& Bursts();
    static constexpr int32 kRows = ZovaMenuLayouts::kMirrorRows;
    static constexpr int32 kDarkMode = 1;
    static constexpr f32 kDepthFrom = 1.25f;
    static constexpr f32 kDepthTo = 3.0f;
    static constexpr const char* kLayout = "menus/mirror.mnb";
    static constexpr const char* kStrings = "loctext/menus.stb";
    /// The hub layers the glass's depth moves, and the factor each takes of it.
    struct GlassLayer {
        const char* name;
        f32 factor;
    };
    static constexpr GlassLayer kGlassLayers[] = {{"mirrorGlass1", 0.15f},
                                                  {"mirrorDepth1", 0.25f},
                                                  {"mirrorDepth2", 0.25f},
                                                  {"mirrorDepth3", 0.25f},
                                                  {"mirrorDepth4", 0.25f}};
    static constexpr const char* kReflectionLayer = "mirrorGlass2";

    MirrorMenu();
    ~MirrorMenu() override;

    void Update(float dt) override;

    /// Opens over the gameplay world with the opener's mode (1 the dark mirror); only while closed.
    void Open(int32 mode);
    bool IsClosed() const { return m_state.GetState() == kState_Closed && !m_state.IsStatePending(); }
    /// The menu walks the heroes itself (into the mirror or to the tower): its opener keeps its
    /// own walk to the talk spot off meanwhile.
    bool IsBusy() const {
        const int32 s = m_state.GetState();
        return s == kState_Leaving || s == kState_WalkingIn || s == kState_Entering || s == kState_TowerWalk ||
               s == kState_TowerWait;
    }
    /// A level was chosen: its load follows.
    bool HasChosenLevel() const { return m_levelChosen; }
    /// Moves the glass and depth layers to `depth` (1 at rest) and flashes the controllers
    /// while the glass lies deeper than at rest.
    void SetGlassDepth(f32 depth);

    int32 GetState() const { return m_state.GetState(); }
    int32 GetCount() const { return m_count; }
    int32 GetMode() const { return m_mode; }
    int32 GetStage() const { return m_stage; }
    int32 GetLastStage() const { return m_lastStage; }
    int32 GetArrival() const { return m_arrival; }
    f32 GetWalkTime() const { return m_walkTime; }
    f32 GetFlashClock() const { return m_flashClock; }
    bool IsClosingBarred() const { return m_closingBarred; }
    bool IsReflectionShown() const { return m_reflectionShown; }
    /// The listed row of item `k`, -1 past the list.
    int32 GetRowOfItem(int32 k) const { return k >= 0 && k < m_count ? m_rowOfItem[k] : -1; }
    int32 GetItemOfRow(int32 row) const { return row >= 0 && row < kRows ? m_itemOfRow[row] : -1; }
    tbMenuManager* GetMenuManager() const { return m_menu; }
    tbAnimComponent* GetReflection() const { return m_reflection; }
    CornerCursor* GetCursor() const { return m_cursor; }
    tbAnimComponent* GetIcon(int32 k) const { return k >= 0 && k < m_count ? m_icons[k] : nullptr; }
    tbAnimComponent* GetPortrait() const { return m_portrait; }
    tbTextComponent* GetTitleText() const { return m_titleText; }
    tbTextComponent* GetCountText() const { return m_countText; }
    tbTextComponent* GetGoldText() const { return m_goldText; }
    int32 GetLastSound() const { return m_lastSound; }

    bool CanChangeSelection(uint32 currentId, uint32 newId) override;
    void OnSelectAction(uint32 id) override;
    void OnCancelAction(uint32 id) override;
    void OnSecondaryAction(uint32 id) override;
    void OnSelectionChanged(uint32 id) override;

    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

private:
    void CreateFrame();
    void ForgetFrames();
    void BuildItems();
    void MakeInfoFrame(f32 y);
    void PlaceReflection();
    void SetUpInfoTexts(int32 language);
    void MakeInfoIcons(f32 y, uint32 hero);
    void PlaceInfoButtons(int32 language);
    void BuildStageItems(f32 y, int32 language, bool demo);
    void SelectFirstStage(bool demo);
    void RemoveItems();
    void DestroyItems();
    void RefreshIcons();
    void ShowStage(int32 row);
    void RemoveReflection();
    void SetLayerShown(const char* name, bool shown);
    void StartDialogue(const char* key);
    void UpdateWalkIn();
    void EndInBurst();
    int32 IndexOf(uint32 id) const;
    bool IsDemo() const;
    void PlaySound(int32 event);
    const char* Text(const char* key) const;

    tbSoundComponent m_sound;
    tbStateComponent m_state;
    tbStringTable m_strings;
    tbMenuManager* m_menu = nullptr;
    TiledRectAnim* m_frames[kFrameCount] = {};
    TiledRectAnim* m_infoFrame = nullptr;
    CornerCursor* m_cursor = nullptr;
    tbTextComponent* m_titleText = nullptr;
    tbTextComponent* m_countText = nullptr;
    tbTextComponent* m_goldText = nullptr;
    int32 m_count = 0;
    int32 m_mode = 0;
    int32 m_lastStage = -1;
    int32 m_stage = 0;
    bool m_closingBarred = false;
    bool m_levelChosen = false;
    int32 m_itemOfRow[kRows] = {};
    int32 m_rowOfItem[kRows] = {};
    tbMenuItem* m_items[kRows] = {};
    tbAnimComponent* m_icons[kRows] = {};
    tbAnimComponent* m_portrait = nullptr;
    tbAnimComponent* m_reflection = nullptr;
    tbVector3 m_reflectionPos;
    bool m_reflectionShown = false;
    tbAnimComponent* m_heroIcon = nullptr;
    tbAnimComponent* m_goldIcon = nullptr;
    tbAnimComponent* m_arrows[2] = {};
    uint32 m_selectedId = 0;
    bool m_firstSelection = true;
    f32 m_walkTime = 0.0f;
    tbTween m_depthTween;
    f32 m_depthFrom = kDepthFrom;
    f32 m_depthTo = kDepthTo;
    int32 m_arrival = ZovaMenuLayouts::kArrival_Stage;
    f32 m_flashClock = 0.0f;
    tbCameraShakeRandom* m_shake = nullptr;
    /// The x the heroes walk to: the glass, or short of the tower's marker.
    f32 m_walkTargetX = 0.0f;
    int32 m_lastSound = -1;
    char m_title[256] = {};
    char m_countLine[32] = {};
    char m_gold[32] = {};
};
