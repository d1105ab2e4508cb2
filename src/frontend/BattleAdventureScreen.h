#pragma once

#include <vector>

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "data/tbStringTable.h"
#include "framework/MenuLevel.h"
#include "math/tbVector3.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"

class BattleArcadeBigAnim;
class BattleRoundDisplay;
class DialogueManager;
class TiledRectAnim;
class tbAnimComponent;
class tbShapeDraw;
class tbSplineFormat;
class tbTextComponent;

/// The map of the versus story run: nine stage markers with their opponents, the human players
/// walking from one to the next, the lives left, and the VS introduction of the coming fight with
/// name plates and big fighter figures. A won fight walks the players one marker on, a lost one
/// costs a life; after the players confirm the VS panel the screen changes to the stage's arena.
class BattleAdventureScreen : public tbEnv {
public:
    enum State : int32 {
        kState_Pause = 0,
        kState_Lives = 1,
        kState_Walk = 2,
        kState_Arrive = 3,
        kState_Final = 4,
        kState_Won = 5,
        kState_Lost = 6,
        kState_RivalScene = 7,
        kState_Wait = 8,
        kState_Versus = 9,
        kState_Jump = 10,
        kState_Hold = 11,
        kState_Launch = 12,
    };
    static constexpr int32 kMarkerCount = 9;
    static constexpr int32 kLifeIconMax = 10;
    static constexpr int32 kHumanMax = 2;
    static constexpr int32 kDefaultTheme = 848;
    static constexpr int32 kFreshPalette = 994;

    /// One fighter of the VS line-up.
    struct Participant {
        int32 character = -1;
        /// +1 the players' side, -1 the opponents'.
        int32 side = 1;
        /// The battle slot of a human; -1 for the others.
        int32 slot = -1;
        bool ally = false;
        tbAnimComponent* plate = nullptr;
        tbTextComponent* name = nullptr;
        tbTextComponent* label = nullptr;
        BattleArcadeBigAnim* big = nullptr;
        /// The leading player's lives and the plate they stand on; null for the others.
        tbTextComponent* lives = nullptr;
        tbAnimComponent* continues = nullptr;
        /// Its place in its side's column of plates, from the top.
        int32 row = 0;
        tbTween tween;
        tbVector3 from, to;
        bool moving = false;
    };
    /// A place in a VS formation: distance from the centre, height and depth offset.
    struct FormationPlace {
        f32 distance, height, depth;
    };

    BattleAdventureScreen();
    ~BattleAdventureScreen() override;

    void Update(float dt) override;

    /// The k-th member (from 0) of a side of n.
    static FormationPlace GetFormation(int32 n, int32 k);
    /// The music of the rival scene by the player's fighter.
    static int32 GetTheme(int32 character);
    /// The theme's parameter 0 for fighters whose theme plays in a variant; false for the others.
    static bool GetThemeParameter(int32 character, f32* value);
    /// The map's music: with the versus stage-music option on, a draw from the "AdventureMap"
    /// set; otherwise, or without the set, its own theme.
    static constexpr int32 kMapTheme = 848;
    static int32 PickMapMusic();
    /// The song scroll that names the map's music while the stage-music option is on: it slides
    /// in from the left, holds, and leaves to the left again.
    static constexpr f32 kSongScrollIn = 0.667f, kSongScrollHold = 2.0f, kSongScrollOut = 0.367f;
    static constexpr f32 kSongScrollTravel = 41.6f;
    static tbVector3 GetSongScrollPlace();
    /// The mark over the marker the figures arrive at: an effect of this type, this far above
    /// it, for this long.
    static constexpr int32 kArrivalEffect = 12;
    static constexpr f32 kArrivalEffectLift = 2.5f, kArrivalEffectTime = 1.5f;
    /// The map's level and its tile layers, by the language's script.
    static const char* GetLevelFile(int32 language);
    static const char* GetLayerFile(int32 language);
    /// The camera stands here and, as the fight comes, glides this far up from it.
    static tbVector3 GetCameraBase() { return tbVector3(0.0f, 0.0f, -25.0f); }
    static constexpr f32 kCameraView = 3.6f;
    static constexpr f32 kCameraRise = 10.0f;
    /// The figures hop where they arrive, and shake before they step back from a lost fight.
    static constexpr f32 kHopHeight = 0.8f, kHopTime = 0.3f;
    static constexpr f32 kShakeWidth = 0.15f, kShakeTime = 0.3f;
    /// The camera's shakes: the arrival at a marker, the blow that ends the last fight, and the
    /// launch.
    static constexpr f32 kArrivalShake = 8.0f, kArrivalShakeTime = 0.3f;
    static constexpr f32 kBlowShake = 12.0f, kBlowShakeTime = 0.3f;
    static constexpr f32 kLaunchShake = 12.0f, kLaunchShakeTime = 0.4f;
    /// The white flash as the fight launches.
    static constexpr f32 kLaunchFlashTime = 1.0f / 15.0f;
    /// The map's palette for the coming stage of the story record.
    static int32 GetMapPalette(bool rivalScene);
    /// Where stage marker `i` stands on the map (the map moves with the camera's glide and
    /// shakes; the VS panel, its backdrop, the song scroll and the round plate stay on screen).
    static tbVector3 GetMarkerPlace(int32 i);
    /// The x of the k-th of n human figures at marker position p (0 one spacing left of marker 0).
    static f32 GetFigureX(int32 p, int32 k, int32 n);
    /// The name of the map level's path of the step that ends at marker `marker`. The figures
    /// walk its bends; it need not start or end exactly at the markers, since only its
    /// departure from its own chord is added to the straight step. A map without it is walked
    /// straight.
    static constexpr const char* kStepPathFormat = "markerPath%i";
    /// How far from the straight step a figure stands at `progress` (0 to 1) along `path`.
    static tbVector3 GetPathBend(const tbSplineFormat* path, f32 progress);

    int32 GetState() const { return m_state; }
    const MenuLevel& GetStage() const { return m_stage; }
    bool IsFreshStart() const { return m_fresh; }
    bool HasWon() const { return m_won; }
    bool IsRivalScene() const { return m_rivalScene; }
    int32 GetHumanCount() const { return m_humanCount; }
    int32 GetPanelPage() const { return m_panelPage; }
    int32 GetMapPaletteShown() const { return m_mapPalette; }
    int32 GetLifeIconsShown() const;
    int32 GetParticipantCount() const { return int32(m_participants.size()); }
    const Participant& GetParticipant(int32 i) const { return m_participants[size_t(i)]; }
    tbAnimComponent* GetFigure(int32 k) const { return (k >= 0 && k < kHumanMax) ? m_figures[k] : nullptr; }
    tbAnimComponent* GetMarker(int32 i) const { return (i >= 0 && i < kMarkerCount) ? m_markers[i] : nullptr; }
    tbTextComponent* GetLivesText() const { return m_livesCount; }
    /// The VS panel's stage line, the stage's description and the team page's title.
    tbTextComponent* GetStageName() const { return m_stageName; }
    tbTextComponent* GetStageDescription() const { return m_stageDescription; }
    /// Under the VS panel, the keys that fight and turn the panel's page.
    tbTextComponent* GetPanelKeys() const { return m_panelKeys; }
    tbTextComponent* GetTeamTitle() const { return m_teamTexts[2]; }
    /// The team page's sides: 0 the players', 1 the opponents'.
    tbTextComponent* GetTeamTexts(int32 side) const { return side >= 0 && side < 2 ? m_teamTexts[side] : nullptr; }
    /// The stage page's name plate and its three frames (name, preview, description).
    tbAnimComponent* GetNamePlate() const { return m_namePlate; }
    /// The stage page's preview and the stage's size badge beside it.
    tbAnimComponent* GetPreview() const { return m_preview; }
    tbAnimComponent* GetSizeIndicator() const { return m_sizeIndicator; }
    TiledRectAnim* GetPanelFrame(int32 i) const { return (i >= 0 && i < 3) ? m_panelFrames[i] : nullptr; }
    bool IsPanelShown() const { return m_panelShown; }
    BattleRoundDisplay* GetRoundDisplay() const { return m_round; }
    int32 GetMusic() const { return m_music; }
    /// Null when no scroll was shown.
    tbAnimComponent* GetSongScroll() const { return m_songScroll; }
    tbTextComponent* GetSongText() const { return m_songText; }
    /// The frames the launch's white flash was drawn.
    int32 GetLaunchFlashFrames() const { return m_launchFlashFrames; }
    /// The game state the screen changes to for the coming fight.
    int32 GetArenaState() const;

private:
    void FitNamePlate();
    const char* String(const char* key) const;
    tbAnimComponent* MakeSprite(const char* bundle, const char* sequence, const tbVector3& at, bool visible);
    tbTextComponent* MakeText(const tbVector3& at);
    void SetState(int32 state) { m_requested = state; }
    void EnterState(int32 state);
    void EnterLives();
    void EnterArrive();
    void EnterLost();
    void EnterVersus();
    void EnterJump();
    void EnterLaunch();
    void UpdateState(f32 before, f32 t);
    /// Whether the state's clock passed `at` this frame, going from `before` to `t`.
    static bool Crossed(f32 before, f32 t, f32 at);
    void UpdateArrive(f32 before, f32 t);
    void UpdateFinal(f32 before, f32 t);
    void UpdateWon(f32 before, f32 t);
    void UpdateLost(f32 before, f32 t);
    void UpdateRivalScene(f32 t);
    void UpdateVersus(f32 t);
    void UpdateLaunch(f32 before, f32 t);
    void BuildSongScroll();
    void UpdateSongScroll(f32 dt);
    /// Sends the song scroll off now, unless it already goes.
    void SendSongScrollOff();
    // The construction's steps, in order (the markers, figures, panel and line-up follow the map).
    void LoadMapAssets(DialogueManager& dialogue);
    void TakeHumansFromSettings();
    void StartRunIfNeeded(int32 previous);
    void RecordLastMatch();
    void CollectHumanSlots();
    void BuildMap();
    void BuildLivesPlate();
    void BuildMarkers();
    void BuildFigures(int32 p);
    void BuildLineUp();
    void ClearLineUp();
    void AddParticipant(int32 character, int32 side, int32 slot, bool ally);
    void PlaceFormations();
    void SlidePlates(bool in, int32 side, bool firstOpponentOnly);
    void UpdatePlates(f32 dt);
    void UpdateLives();
    void ApplyMapPalette(int32 palette);
    void ShowStage();
    /// The figures step `step` along x; with a path for the step that ends at `marker` in the
    /// map's level they follow its bends (backwards when `back`).
    void StartWalk(f32 step, uint32 curve, f32 seconds, int32 marker, bool back);
    void UpdateWalk(f32 dt);
    /// The hop at a new marker and the shake after a lost fight, on top of the walk.
    void UpdateHopAndShake(f32 dt);
    /// The VS backdrop's layers go on with their loops once their openings end.
    void UpdateVsBackground();
    bool ConfirmPressed() const;
    /// A playing human pressed the cancel action.
    bool CancelPressed() const;
    /// The team page's two sides, from the line-up.
    void WriteTeamPage();
    bool SelectPressed() const;
    Participant* FirstOpponent();
    bool PlatesEntered() const;
    void ApplyBattleData();
    /// The pieces that keep their place on the screen while the map glides and shakes under
    /// the camera: the VS backdrop and the VS panel.
    void KeepOnScreen(tbAnimComponent* anim, tbTextComponent* text, TiledRectAnim* frame = nullptr);
    /// The VS panel's two pages: the stage (its name, description, preview and size) and the
    /// team rules. Hidden until the VS introduction.
    void BuildPanel();
    void ShowPanel(bool shown, int32 page);
    void PlaceScreenPieces();

    tbStringTable m_strings;
    tbSoundComponent m_sound;
    MenuLevel m_stage;
    int32 m_state = -1;
    int32 m_requested = kState_Pause;
    f32 m_stateTime = 0.0f;
    bool m_fresh = true;
    bool m_won = false;
    bool m_rivalScene = false;
    int32 m_humanCount = 0;
    int32 m_leadSlot = -1;
    int32 m_humanSlots[kHumanMax] = {-1, -1};
    int32 m_panelPage = 0;
    int32 m_mapPalette = kFreshPalette;
    tbAnimComponent* m_markers[kMarkerCount] = {};
    tbAnimComponent* m_figures[kHumanMax] = {};
    tbAnimComponent* m_map = nullptr;
    tbAnimComponent* m_border = nullptr;
    tbAnimComponent* m_vsBackground[3] = {};
    tbAnimComponent* m_livesPlate = nullptr;
    tbTextComponent* m_livesTitle = nullptr;
    tbTextComponent* m_livesCount = nullptr;
    tbAnimComponent* m_lifeIcons[kLifeIconMax] = {};
    tbTextComponent* m_stageName = nullptr;
    tbAnimComponent* m_preview = nullptr;
    tbAnimComponent* m_sizeIndicator = nullptr;
    BattleRoundDisplay* m_round = nullptr;
    std::vector<Participant> m_participants;
    tbTween m_walkTween;
    int32 m_music = kMapTheme;
    tbShapeDraw* m_launchFlash = nullptr;
    int32 m_launchFlashFrames = 0;
    tbAnimComponent* m_songScroll = nullptr;
    tbTextComponent* m_songText = nullptr;
    tbTween m_songTween;
    /// 0 sliding in, 1 holding, 2 leaving, 3 gone.
    int32 m_songPhase = 3;
    f32 m_songTime = 0.0f;
    bool m_walking = false;
    f32 m_walkFrom[kHumanMax] = {};
    f32 m_walkTo[kHumanMax] = {};
    const tbSplineFormat* m_walkPath = nullptr;
    bool m_walkBack = false;
    /// Time into the hop or the shake; negative while neither runs.
    f32 m_hopTime = -1.0f;
    f32 m_shakeTime = -1.0f;
    f32 m_shakeFrom[kHumanMax] = {};
    tbTween m_livesTween;
    tbVector3 m_livesFrom, m_livesTo;
    bool m_dialogueStarted = false;
    struct ScreenPiece {
        tbAnimComponent* anim;
        tbTextComponent* text;
        TiledRectAnim* frame;
        tbVector3 home;
    };
    bool m_panelShown = false;
    tbTextComponent* m_stageDescription = nullptr;
    tbTextComponent* m_panelKeys = nullptr;
    tbAnimComponent* m_stageFrame = nullptr;
    tbAnimComponent* m_namePlate = nullptr;
    tbAnimComponent* m_namePlateBorder = nullptr;
    TiledRectAnim* m_panelFrames[3] = {};
    tbTextComponent* m_teamTexts[3] = {};
    tbAnimComponent* m_teamFrame = nullptr;
    tbAnimComponent* m_teamBorder = nullptr;
    std::vector<ScreenPiece> m_screenPieces;
};
