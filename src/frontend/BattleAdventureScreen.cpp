#include "frontend/BattleAdventureScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "anim/tbAnimComponent.h"
#include "anim/tbSplineFormat.h"
#include "app/tbGameFlow.h"
#include "framework/AssetManager.h"
#include "framework/ControllerLight.h"
#include "framework/DialogueManager.h"
#include "framework/Game.h"
#include "framework/GameStateTable.h"
#include "core/tbHash.h"
#include "framework/SaveRecord.h"
#include "framework/SongTables.h"
#include "framework/MenuAnim.h"
#include "framework/MenuSound.h"
#include "framework/PaletteManager.h"
#include "effects/AnimEffect.h"
#include "frontend/BattleArcadeBigAnim.h"
#include "frontend/BattleRoundDisplay.h"
#include "frontend/BattleSetupMenuEnv.h"
#include "frontend/FrontendMusic.h"
#include "framework/TiledRectAnim.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "player/HudText.h"
#include "math/tbShape.h"
#include "render/tbRenderPass.h"
#include "scene/tbActor.h"
#include "scene/tbTransformFollowerComponent.h"
#include "render/tbShapeDraw.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"
#include "world/tbLevel.h"
#include "versus/BattleCharacterTable.h"
#include "versus/BattleResults.h"
#include "versus/BattleSettings.h"
#include "versus/BattleStageTable.h"
#include "versus/BattleStoryRecord.h"

namespace {

constexpr const char* kAdventureFont = "fonts/pressStart_8.fnt";
constexpr const char* kAdventureStrings = "loctext/menus.stb";
constexpr const char* kAdventurePak = "battle_adventure.pak";
constexpr const char* kAdventureTargetPak = "battle_target.pak";
constexpr const char* kAdventureMap = "menus/battleProgressionMap.anb";
constexpr const char* kAdventureBorders = "menus/battleProgressionBorders.anb";
constexpr const char* kAdventureVsBackground = "menus/battleVSBG.anb";
constexpr const char* kAdventureBoss = "menus/deathTally.anb";
constexpr const char* kAdventurePlates = "menus/battleLevelSelect.anb";
constexpr const char* kAdventurePreviews = "menus/battleLevelSelectPreviews.anb";
constexpr int32 kAdventureMapVariants = 3;
constexpr const char* kAdventureMapSequences[kAdventureMapVariants] = {"idle", "idle2", "idle3"};
/// The map's place; its border lies just in front of it.
const tbVector3 kAdventureMapAt(-20.0f, 5.8f, -8.0f);
const tbVector3 kAdventureBorderShift(0.0f, 0.0f, -0.05f);
constexpr uint32 kAdventureClearColor = 0xFF000000u;
// The VS backdrop's three layers: the opening each plays once, then the loop it goes on with.
constexpr const char* kAdventureVsOpenings[3] = {"VS", "Default", "Default"};
constexpr const char* kAdventureVsLoops[3] = {"BG", "lightningSmall", "VSIntro"};
constexpr int32 kAdventureVsLayers = 3;
constexpr f32 kAdventureVsDepths[kAdventureVsLayers] = {19.9f, 19.8f, 20.0f};
constexpr f32 kAdventurePi = 3.14159265f;
// The VS panel: frames of this style and width in tiles, its top edge and depth.
constexpr int32 kAdventurePanelStyle = 14;
constexpr int32 kAdventureSound_Back = 77;
constexpr int32 kAdventurePanelTiles = 10;
constexpr f32 kAdventurePanelTop = 6.4f;
constexpr f32 kAdventureDescriptionDrop = 0.3f, kAdventureKeysDrop = 2.6f;
constexpr f32 kAdventurePanelZ = -10.5f;
/// A bundle's pixel in world units, as the screen camera counts them.
constexpr f32 kAdventureBundleUnit = 0.1f;
/// How far over the lives plate's middle its call to fight stands: clear of the plate's top
/// edge (the plate is 1.4 high).
constexpr f32 kAdventureLivesTitleLift = 1.3f;
/// The lives plate's place; its texts stand just in front of it.
const tbVector3 kAdventureLivesAt(0.0f, -2.0f, -10.0f);
constexpr f32 kAdventureLivesTextShift = -0.1f;
/// The room the name plate leaves either side of its line.
constexpr f32 kAdventurePlateMargin = 1.2f;
constexpr const char* kAdventureSizeIndicators[3] = {"sizeIndicatorSM", "sizeIndicatorMID", "sizeIndicatorLG"};
constexpr uint32 kAdventureWhite = 0xFFFFFFFFu;
constexpr const char* kAdventureMusicSet = "AdventureMap";
constexpr const char* kAdventureSongScroll = "objects/songScroll.anb";
constexpr f32 kAdventureSongTextX = 1.6f;
/// In front of everything the map draws (the nearer, the later it is drawn); the half extents
/// cover any game width.
constexpr f32 kAdventureFlashDepth = -15.0f;
/// The launch flash is one quad.
constexpr int32 kAdventureFlashTriangles = 2;
constexpr f32 kAdventureFlashHalfWidth = 40.0f, kAdventureFlashHalfHeight = 25.0f;
/// With this screen-effect bit nothing flashes.
constexpr uint32 kAdventureReducedFlashing = 1u;
constexpr int32 kAdventureFinalPalette = 1138;
constexpr int32 kAdventureNoOpponentPalette = 996;
constexpr int32 kAdventureLatePalette = 997;
constexpr f32 kAdventureMarkerY = 7.5f;
constexpr f32 kAdventureMarkerZ = -10.3f;
constexpr f32 kAdventureClearedZ = -9.0f;
constexpr f32 kAdventureSpacing = 4.0f;
constexpr f32 kAdventurePlateSlide = 15.0f;
// A side's plates stand under its fighters, their whole width clear of the VS panel between the
// sides (16 units wide): at 9 the players' plate ran under the panel's left frame.
constexpr f32 kAdventurePlateHome = 12.5f;
constexpr f32 kAdventureBigAnimX = 12.0f;
constexpr f32 kAdventureLifeSpacing = 1.6f;

// The VS formations of sides up to eight: distance from the centre, height, depth offset.
constexpr BattleAdventureScreen::FormationPlace kAdventureFormations[8][8] = {
    {{13.5f, 0.0f, 0.0f}},
    {{12.5f, -5.5f, 0.0f}, {15.5f, 1.0f, 0.1f}},
    {{12.0f, -6.0f, 0.0f}, {16.5f, -2.0f, 0.1f}, {11.5f, 2.0f, 0.2f}},
    {{12.0f, -7.0f, 0.0f}, {16.5f, -3.5f, 0.1f}, {12.5f, -1.0f, 0.2f}, {16.5f, 2.5f, 0.3f}},
    {{11.5f, -8.0f, 0.0f}, {16.5f, -5.5f, 0.1f}, {12.5f, -3.0f, 0.2f}, {16.5f, 0.0f, 0.3f}, {12.0f, 2.5f, 0.4f}},
    {{11.5f, -8.0f, 0.0f},
     {17.0f, -5.5f, 0.1f},
     {11.5f, -3.0f, 0.2f},
     {16.5f, -1.0f, 0.3f},
     {12.0f, 1.0f, 0.4f},
     {14.5f, 3.0f, 0.5f}},
    {{11.5f, -8.0f, 0.0f},
     {17.0f, -5.5f, 0.1f},
     {11.5f, -3.0f, 0.2f},
     {16.5f, -1.0f, 0.3f},
     {12.0f, 1.0f, 0.4f},
     {17.0f, 3.0f, 0.5f},
     {11.5f, 4.0f, 0.6f}},
    {{11.5f, -8.0f, 0.0f},
     {17.0f, -6.0f, 0.1f},
     {11.5f, -4.0f, 0.2f},
     {16.5f, -2.0f, 0.3f},
     {12.0f, 0.0f, 0.4f},
     {17.0f, 1.5f, 0.5f},
     {11.5f, 3.0f, 0.6f},
     {14.5f, 4.5f, 0.7f}},
};

// The rival scene's music by the player's fighter.
constexpr int32 kAdventureThemes[BattleStoryRecord::kFighterCount] = {17, 537, 759, 750, 55, 49,  18,  31,  26, 40,
                                                                      35, 14,  67,  749, 6,  753, 665, 749, 42, 537};

// Fighter 4's theme plays in the rival scene in the variant its first parameter selects.
constexpr int32 kVariantThemeFighter = 4;
constexpr f32 kVariantThemeParameter = 3.0f;

bool AdventureFighter(int32 c) { return c >= 0 && c < BattleStoryRecord::kFighterCount; }

bool AdventureFreshFrom(int32 previous) {
    return previous == GAMESTATE_BATTLE_SETUP || previous == GAMESTATE_BATTLE_STORY_INTRO ||
           previous == GAMESTATE_BATTLE_STORYCHAR_INTRO || previous == GAMESTATE_DEVINIT;
}

}  // namespace

// --- Tables ------------------------------------------------------------------------------------

BattleAdventureScreen::FormationPlace BattleAdventureScreen::GetFormation(int32 n, int32 k) {
    if (n < 1 || k < 0 || k >= n) return {0.0f, 0.0f, 0.0f};
    if (n <= 8) return kAdventureFormations[n - 1][k];
    const int32 c = k % 3;
    const f32 d = 12.0f + f32((k + 2 * (k / 3)) % 3) * 0.3f * 7.4f - 1.11f;
    f32 y = f32(c) * 4.5f - 2.25f - 3.7f;
    if (c == 2) y -= 1.0f;
    return {d, y, f32(c) + 0.001f * f32(k) - 1.0f};
}

int32 BattleAdventureScreen::GetTheme(int32 character) {
    return AdventureFighter(character) ? kAdventureThemes[character] : kDefaultTheme;
}

bool BattleAdventureScreen::GetThemeParameter(int32 character, f32* value) {
    if (character != kVariantThemeFighter) return false;
    if (value) *value = kVariantThemeParameter;
    return true;
}

int32 BattleAdventureScreen::GetMapPalette(bool rivalScene) {
    const int32 index = BattleStoryRecord::s_stageIndex;
    const BattleStoryRecord::Stage* stage = BattleStoryRecord::GetStage(BattleStoryRecord::GetCurrentStageClamped());
    if (rivalScene && stage && stage->sceneFlag && AdventureFighter(BattleStoryRecord::s_rival))
        return BattleSettings::GetCharacterPalette(BattleStoryRecord::s_rival);
    if (index >= BattleStoryRecord::kPastLastStage) return kAdventureFinalPalette;
    if (!stage || stage->opponent < 0) return kAdventureNoOpponentPalette;
    if (index > 7) return kAdventureLatePalette;
    const int32 palette = BattleSettings::GetCharacterPalette(stage->opponent);
    return palette >= 0 ? palette : kAdventureNoOpponentPalette;
}

tbVector3 BattleAdventureScreen::GetMarkerPlace(int32 i) {
    return tbVector3((f32(i) + 1.0f - 4.5f) * kAdventureSpacing, kAdventureMarkerY, kAdventureMarkerZ);
}

f32 BattleAdventureScreen::GetFigureX(int32 p, int32 k, int32 n) {
    return (f32(p) - 4.5f) * kAdventureSpacing - (f32(k) - f32(n - 1) * 0.5f);
}

// --- Construction ------------------------------------------------------------------------------

BattleAdventureScreen::BattleAdventureScreen() {
    tbRenderPass::SetScreenClearColor(kAdventureClearColor);
    DialogueManager& dialogue = DialogueManager::GetInstance();
    LoadMapAssets(dialogue);
    TakeHumansFromSettings();
    const int32 previous = tbGameFlow::GetPreviousState();
    m_fresh = AdventureFreshFrom(previous);
    if (m_fresh) {
        StartRunIfNeeded(previous);
    } else {
        RecordLastMatch();
    }
    CollectHumanSlots();
    BuildMap();
    BuildMarkers();
    BuildFigures(m_fresh ? 0 : std::min(BattleStoryRecord::s_stageIndex + 1, kMarkerCount));
    BuildLivesPlate();
    BuildPanel();
    BuildLineUp();
    m_round = new BattleRoundDisplay(&m_strings);
    AddComponent(m_round, true);
    BuildSongScroll();
    m_launchFlash = new tbShapeDraw(&passMenu, kAdventureFlashTriangles, 0);
    m_launchFlash->SetPosition(tbVector3(0.0f, 0.0f, kAdventureFlashDepth));
    AddComponent(m_launchFlash, true);
    ShowStage();
    ApplyMapPalette(m_fresh ? kFreshPalette : GetMapPalette(false));
    const char* intro = BattleStoryRecord::GetDialogueKey();
    // A key the tables lack starts nothing.
    if (m_fresh && intro && *intro) dialogue.ShowDialogue(intro, false, false);
    if (tbInput::Exists()) tbInput::SetSinglePlayerMode();
    SetState(kState_Pause);
}

// The dialogue tables, the map's paks, strings and level, and its music.
void BattleAdventureScreen::LoadMapAssets(DialogueManager& dialogue) {
    dialogue.LoadTables("loctext/dialogue.stb", "dialogue/speakers.stb");
    dialogue.Stop();
    // Every piece of the map is on the menu pass, which draws after the dialogue's own: the
    // introduction and the rival scene are read on the top pass (the screen camera's too).
    dialogue.SetRenderPass(&passTop);
    if (AssetManager::Exists()) {
        AssetManager::GetInstance()->LoadPak(kAdventurePak, AssetManager::kPakGroup_Level);
        AssetManager::GetInstance()->LoadPak(kAdventureTargetPak, AssetManager::kPakGroup_Level);
    }
    const int32 language = tbPlatform::GetInstance().GetLanguage();
    HudText::LoadStrings(m_strings, kAdventureStrings, language);
    m_stage.Load(this, GetLevelFile(language), GetLayerFile(language), GetCameraBase(), kCameraView);
    m_stage.ShowPiecesThroughCamera();
    AddComponent(&m_sound, false);
    m_music = PickMapMusic();
    FrontendMusic::Play(m_music);
}

// The run's humans are the battle settings' slots: their fighters and which of them the
// computer plays.
void BattleAdventureScreen::TakeHumansFromSettings() {
    BattleSettings::SetMode(BattleSettings::kKind_Story);
    for (int32 i = 0; i < kHumanMax; ++i) {
        const BattleSettings::Slot* slot = BattleSettings::GetSlot(i);
        BattleStoryRecord::s_humans[i].character = slot ? slot->character : -1;
        BattleStoryRecord::s_humans[i].computer = slot && slot->computerLevel > 0;
    }
}

// From the character intro the run was already set up, unless nothing set it up.
void BattleAdventureScreen::StartRunIfNeeded(int32 previous) {
    if (previous == GAMESTATE_BATTLE_STORYCHAR_INTRO && BattleStoryRecord::IsRunning()) return;
    const int32 lead = BattleSettings::GetFirstHumanSlot();
    const BattleSettings::Slot* slot = BattleSettings::GetSlot(lead);
    BattleStoryRecord::StartRun(slot && slot->character >= 0 ? slot->character : 0,
                                BattleSettings::GetOptions().storyDifficulty);
}

// Back from a match: its wins, deaths, knock-outs and longest run go into the run's record, and
// the stage it leads to is prepared.
void BattleAdventureScreen::RecordLastMatch() {
    bool won[kHumanMax];
    uint32 deaths = 0, kos = 0;
    f32 seconds = 0.0f;
    for (int32 i = 0; i < kHumanMax; ++i) {
        won[i] = BattleSettings::HasSlotWon(i);
        if (const BattleResults::Record* r = BattleResults::Get(i, true)) {
            deaths += uint32(std::max(r->deaths, 0));
            kos += uint32(std::max(r->kos, 0));
            seconds = std::max(seconds, r->runTime);
        }
    }
    BattleStoryRecord::RecordResult(won, deaths, kos, seconds);
    BattleSettings::ClearMatchStats();
    BattleStoryRecord::s_stageIndex = std::clamp(BattleStoryRecord::s_stageIndex, 0, kMarkerCount - 1);
    BattleStoryRecord::Stage* stage = BattleStoryRecord::GetStage(BattleStoryRecord::s_stageIndex);
    if (stage && !stage->prepared) BattleStoryRecord::PrepareStage(BattleStoryRecord::s_stageIndex);
}

// The slots people play, the first of them the lead; a won last match shows once back.
void BattleAdventureScreen::CollectHumanSlots() {
    for (int32 i = 0; i < kHumanMax; ++i) {
        const BattleStoryRecord::Human& human = BattleStoryRecord::s_humans[i];
        if (human.character < 0 || human.computer) continue;
        if (m_leadSlot < 0) m_leadSlot = i;
        m_humanSlots[m_humanCount++] = i;
        if (human.wonLast && !m_fresh) m_won = true;
    }
    if (m_humanCount == 0) tbLog("BattleAdventureScreen: no player's slot is set; the map can only be left\n");
}

// The map in the run's variant, its border, and the VS backdrop's layers far behind it all.
void BattleAdventureScreen::BuildMap() {
    const int32 variant = std::clamp(BattleStoryRecord::s_mapVariant, 0, kAdventureMapVariants - 1);
    m_map = MakeSprite(kAdventureMap, kAdventureMapSequences[variant], kAdventureMapAt, true);
    m_border = MakeSprite(kAdventureBorders, "mapBorder", kAdventureMapAt + kAdventureBorderShift, true);
    MenuAnim::SetPalette(m_border, BattleSetupMenuEnv::GetKindPalette(BattleSettings::kKind_Story));
    for (int32 i = 0; i < kAdventureVsLayers; ++i) {
        // Far behind the map, the plates and the fighters.
        m_vsBackground[i] =
            MakeSprite(kAdventureVsBackground, "Default", tbVector3(0.0f, 0.0f, kAdventureVsDepths[i]), false);
        KeepOnScreen(m_vsBackground[i], nullptr);
    }
}

// The lives plate: its call to fight over the count and the life icons.
void BattleAdventureScreen::BuildLivesPlate() {
    m_livesPlate = MakeSprite(kAdventurePlates, "namePlate", kAdventureLivesAt, true);
    m_livesTitle = MakeText(kAdventureLivesAt + tbVector3(0.0f, kAdventureLivesTitleLift, kAdventureLivesTextShift));
    m_livesTitle->SetText(String("battle_roulette_go"));
    m_livesCount = MakeText(kAdventureLivesAt + tbVector3(0.0f, 0.0f, kAdventureLivesTextShift));
    for (tbAnimComponent*& icon : m_lifeIcons) icon = MakeSprite(kAdventureBoss, "boss", tbVector3(), false);
    m_livesFrom = m_livesTo = kAdventureLivesAt;
    UpdateLives();
}

const char* BattleAdventureScreen::GetLevelFile(int32 language) {
    // The Chinese scripts have map art of their own.
    if (language == kLanguage_ChineseSimplified) return "levels/battleMode/battle_characterSelect_CHS.lvb";
    if (language == kLanguage_ChineseTraditional) return "levels/battleMode/battle_characterSelect_CHT.lvb";
    return "levels/battleMode/battle_characterSelect.lvb";
}

const char* BattleAdventureScreen::GetLayerFile(int32 language) {
    if (language == kLanguage_ChineseSimplified) return "levels/battleMode/battle_characterSelect_CHS.ltb";
    if (language == kLanguage_ChineseTraditional) return "levels/battleMode/battle_characterSelect_CHT.ltb";
    return "levels/battleMode/battle_characterSelect.ltb";
}

int32 BattleAdventureScreen::PickMapMusic() {
    if (g_saveRecord.uBattleStageMusic != 1) return kMapTheme;
    const int32 pick = SongTables::PickStageMusic(tbHash::HashString(kAdventureMusicSet));
    return pick >= 0 ? pick : kMapTheme;
}

tbVector3 BattleAdventureScreen::GetSongScrollPlace() { return tbVector3(-15.0f, -9.0f, -9.8f); }

void BattleAdventureScreen::BuildSongScroll() {
    char key[64];
    if (g_saveRecord.uBattleStageMusic != 1 || !SongTables::FindSongNameKey(m_music, key, sizeof(key))) return;
    const tbVector3 place = GetSongScrollPlace();
    m_songScroll = MakeSprite(kAdventureSongScroll, "idle", place - tbVector3(kSongScrollTravel, 0.0f, 0.0f), true);
    m_songText = MakeText(place + tbVector3(kAdventureSongTextX, 0.0f, 0.1f));
    m_songText->SetAlignFlags(9);
    m_songText->SetText(String(key));
    m_songTween.Start(kTweenCurve_OutSine, kSongScrollIn);
    m_songPhase = 0;
    m_songTime = 0.0f;
    UpdateSongScroll(0.0f);
}

void BattleAdventureScreen::SendSongScrollOff() {
    if (m_songPhase >= 2) return;
    m_songPhase = 2;
    m_songTime = 0.0f;
    m_songTween.Start(kTweenCurve_Linear, kSongScrollOut);
}

void BattleAdventureScreen::UpdateSongScroll(f32 dt) {
    if (!m_songScroll || m_songPhase >= 3) return;
    m_songTime += dt;
    m_songTween.Update(dt);
    f32 shift = 0.0f;
    switch (m_songPhase) {
        case 0:
            shift = -kSongScrollTravel * (1.0f - m_songTween.m_value);
            if (m_songTime >= kSongScrollIn) {
                m_songPhase = 1;
                m_songTime = 0.0f;
            }
            break;
        case 1:
            if (m_songTime >= kSongScrollHold) SendSongScrollOff();
            break;
        default:
            shift = -kSongScrollTravel * m_songTween.m_value;
            if (m_songTime >= kSongScrollOut) {
                m_songPhase = 3;
                m_songScroll->SetVisible(false);
                m_songText->SetVisible(false);
            }
            break;
    }
    const tbVector3 at = GetSongScrollPlace() + tbVector3(shift, 0.0f, 0.0f) + m_stage.GetCameraShift();
    m_songScroll->SetOffset(at);
    m_songText->SetPosition(at + tbVector3(kAdventureSongTextX, 0.0f, 0.1f));
}

BattleAdventureScreen::~BattleAdventureScreen() {
    DialogueManager::GetInstance().SetRenderPass(nullptr);
    m_stage.Unload();
    if (AssetManager::Exists()) {
        AssetManager::GetInstance()->UnloadPak(kAdventureTargetPak);
        AssetManager::GetInstance()->UnloadPak(kAdventurePak);
    }
    m_strings.Release();
}

const char* BattleAdventureScreen::String(const char* key) const { return HudText::Lookup(m_strings, key); }

tbAnimComponent* BattleAdventureScreen::MakeSprite(const char* bundle, const char* sequence, const tbVector3& at,
                                                   bool visible) {
    tbAnimComponent* sprite = MenuAnim::Make(&passMenu, bundle, sequence, tbVector3());
    // Every sprite stands at its offset from the screen's root, which stays at the origin.
    sprite->SetFollowTarget(&GetRootActor()->GetTransform(), tbTransformFollowerComponent::kFollow_Position);
    sprite->SetOffset(at);
    sprite->SetVisible(visible);
    AddComponent(sprite, true);
    return sprite;
}

tbTextComponent* BattleAdventureScreen::MakeText(const tbVector3& at) {
    tbTextComponent* text = HudText::Make(this, kAdventureFont, "", kAdventureWhite, true);
    // With the screen's sprites, so that a text lies over the plate it names.
    text->SetRenderPass(&passMenu);
    text->SetAlignFlags(12);
    text->SetSpacing(0.3f);
    text->SetPosition(at);
    return text;
}

void BattleAdventureScreen::BuildMarkers() {
    for (int32 i = 0; i < kMarkerCount; ++i) {
        const BattleStoryRecord::Stage* stage = BattleStoryRecord::GetStage(i);
        const int32 shown = stage && stage->opponent >= 0 ? stage->opponent : BattleStoryRecord::s_boss;
        tbVector3 at = GetMarkerPlace(i);
        const bool cleared = i < BattleStoryRecord::s_stageIndex && i < BattleStoryRecord::kBossStage;
        const char* bundle = nullptr;
        const char* sequence = "idle";
        if (cleared) {
            bundle = kAdventureMap;
            at.z = kAdventureClearedZ;
        } else if (i == BattleStoryRecord::kBossStage) {
            bundle = kAdventureBoss;
            sequence = "boss";
            at.x -= 1.4f;
            at.z += 1.0f;
        } else if (AdventureFighter(shown)) {
            bundle = BattleCharacterTable::GetEntryCell(shown, BattleCharacterTable::kPortraitColumn);
        }
        m_markers[i] = MakeSprite(bundle, sequence, at, bundle != nullptr);
        if (!cleared && AdventureFighter(shown))
            MenuAnim::SetPalette(m_markers[i], BattleSettings::GetCharacterPalette(shown));
    }
}

void BattleAdventureScreen::BuildFigures(int32 p) {
    for (int32 k = 0; k < m_humanCount; ++k) {
        const int32 slot = m_humanSlots[k];
        const int32 character = BattleStoryRecord::s_humans[slot].character;
        const char* bundle = BattleCharacterTable::GetEntryCell(character, BattleCharacterTable::kPortraitColumn);
        m_figures[k] =
            MakeSprite(bundle, "idle",
                       tbVector3(GetFigureX(p, k, m_humanCount), kAdventureMarkerY, k == 0 ? -10.2f : -10.1f), true);
        MenuAnim::SetPalette(m_figures[k], BattleSettings::GetTeamPalette(slot));
    }
}

// --- The VS line-up ----------------------------------------------------------------------------

void BattleAdventureScreen::ClearLineUp() {
    for (Participant& p : m_participants) {
        for (tbComponent* c : {static_cast<tbComponent*>(p.plate), static_cast<tbComponent*>(p.name),
                               static_cast<tbComponent*>(p.label), static_cast<tbComponent*>(p.big),
                               static_cast<tbComponent*>(p.lives), static_cast<tbComponent*>(p.continues)}) {
            if (!c) continue;
            RemoveComponent(c);
            delete c;
        }
    }
    m_participants.clear();
}

void BattleAdventureScreen::AddParticipant(int32 character, int32 side, int32 slot, bool ally) {
    Participant p;
    p.character = character;
    p.side = side;
    p.slot = slot;
    p.ally = ally;
    for (const Participant& other : m_participants) p.row += other.side == side ? 1 : 0;
    const char* name = AdventureFighter(character) ? BattleSettings::GetCharacterName(character) : nullptr;
    // Names too long for the plate in some languages: a shorter form, or a break at the hyphen.
    const int32 language = tbPlatform::GetInstance().GetLanguage();
    if (character == 11 && (language == 1 || language == 2)) name = String("hesmalin_prompt_trunc");
    if (character == 15 && language == 3) name = String("nalket_prompt_trunc");
    char broken[96] = "";
    if (character == 3 && language == 7 && name) {
        const char* hyphen = std::strchr(name, '-');
        if (hyphen) {
            std::snprintf(broken, sizeof(broken), "%.*s\n%s", int(hyphen - name + 1), name, hyphen + 1);
            name = broken;
        }
    }
    const bool named = slot >= 0 || name != nullptr;
    const tbVector3 at(-f32(side) * kAdventurePlateSlide, -8.0f, -9.5f);
    p.plate = MakeSprite(kAdventurePlates, named ? "namePlate" : "namePlateBlank", at, true);
    p.name = MakeText(at);
    p.name->SetText(name ? name : "");
    p.label = MakeText(at + tbVector3(0.0f, 1.2f, 0.0f));
    if (slot >= 0) {
        char text[32];
        std::snprintf(text, sizeof(text), String("menu_player_short"), slot + 1);
        p.label->SetText(text);
        p.label->SetColor(BattleSettings::GetPlayerColor2(slot));
    }
    p.from = p.to = at;
    if (AdventureFighter(character)) {
        p.big =
            new BattleArcadeBigAnim(-f32(side) * kAdventureBigAnimX, 0.0f, 5.0f, side, int32(m_participants.size()));
        p.big->SetAnimation(BattleCharacterTable::GetEntryCell(character, BattleCharacterTable::kPortraitColumn), side);
        MenuAnim::SetPalette(p.big->GetAnim(), BattleSettings::GetCharacterPalette(character));
        AddComponent(p.big, true);
    }
    m_participants.push_back(p);
}

void BattleAdventureScreen::BuildLineUp() {
    ClearLineUp();
    m_participants.reserve(size_t(m_humanCount) + 1 + BattleStoryRecord::kExtraMax);
    for (int32 k = 0; k < m_humanCount; ++k)
        AddParticipant(BattleStoryRecord::s_humans[m_humanSlots[k]].character, 1, m_humanSlots[k], false);
    const BattleStoryRecord::Stage* stage = BattleStoryRecord::GetStage(BattleStoryRecord::GetCurrentStageClamped());
    if (!stage) return;
    // With neither a main opponent nor a boss the plate stays blank and no figure is drawn.
    AddParticipant(stage->opponent >= 0 ? stage->opponent : BattleStoryRecord::s_boss, -1, -1, false);
    for (int32 e = 0; e < stage->extraCount; ++e) {
        if (!stage->extras[e].ally) AddParticipant(stage->extras[e].character, -1, -1, false);
    }
    for (int32 e = 0; e < stage->extraCount; ++e) {
        if (stage->extras[e].ally) AddParticipant(stage->extras[e].character, 1, -1, true);
    }
    for (Participant& p : m_participants) {
        if (p.slot < 0 || p.slot != m_leadSlot) continue;
        p.continues = MakeSprite(kAdventurePlates, "namePlateContinues", p.plate->GetOffset(), true);
        MenuAnim::SetPalette(p.continues, m_mapPalette);
        p.lives = MakeText(p.plate->GetOffset());
        char text[32];
        std::snprintf(text, sizeof(text), String("battle_story_lives"), BattleStoryRecord::s_lives);
        p.lives->SetText(text);
    }
    UpdatePlates(0.0f);
    WriteTeamPage();
}

void BattleAdventureScreen::WriteTeamPage() {
    // The team page says who fights on each side of the coming fight: the players with their
    // allies, and the opponents.
    std::string sides[2];
    for (const Participant& p : m_participants) {
        const char* name = AdventureFighter(p.character) ? BattleSettings::GetCharacterName(p.character) : nullptr;
        if (!name || !*name) continue;
        std::string& side = sides[p.side > 0 ? 0 : 1];
        if (!side.empty()) side += ", ";
        side += name;
    }
    const char* const keys[2] = {"battle_story_team_players", "battle_story_team_opponents"};
    for (int32 i = 0; i < 2; ++i) {
        if (!m_teamTexts[i]) continue;
        char text[256];
        std::snprintf(text, sizeof(text), String(keys[i]), sides[i].c_str());
        m_teamTexts[i]->SetText(text);
    }
}

BattleAdventureScreen::Participant* BattleAdventureScreen::FirstOpponent() {
    for (Participant& p : m_participants) {
        if (p.side < 0) return &p;
    }
    return nullptr;
}

void BattleAdventureScreen::PlaceFormations() {
    int32 sideCount[2] = {0, 0};
    for (const Participant& p : m_participants) ++sideCount[p.side > 0 ? 0 : 1];
    int32 sideIndex[2] = {0, 0};
    for (Participant& p : m_participants) {
        const int32 s = p.side > 0 ? 0 : 1;
        const int32 n = sideCount[s];
        const int32 k = sideIndex[s]++;
        if (!p.big) continue;
        const FormationPlace place = GetFormation(n, k);
        p.big->SetHome(tbVector3(-f32(p.side) * place.distance, place.height, 5.0f + place.depth));
        p.big->SetFollower(n >= 2 && k >= 1);
    }
}

void BattleAdventureScreen::SlidePlates(bool in, int32 side, bool firstOpponentOnly) {
    int32 row[2] = {0, 0};
    Participant* first = FirstOpponent();
    for (Participant& p : m_participants) {
        const int32 s = p.side > 0 ? 0 : 1;
        const int32 r = row[s]++;
        if (side != 0 && p.side != side) continue;
        if (firstOpponentOnly && &p != first) continue;
        p.from = p.plate->GetOffset();
        const f32 home = -f32(p.side) * kAdventurePlateHome;
        p.to = tbVector3(in ? home : -f32(p.side) * kAdventurePlateSlide * 2.0f, -8.0f - f32(r) * 2.4f, -9.5f);
        p.tween.Start(kTweenCurve_InOutExpo, 0.5f);
        p.moving = true;
    }
}

void BattleAdventureScreen::UpdatePlates(f32 dt) {
    for (Participant& p : m_participants) {
        if (p.moving) {
            p.tween.Update(dt);
            p.plate->SetOffset(p.from + (p.to - p.from) * p.tween.m_value);
            if (p.tween.IsDone()) p.moving = false;
        }
        // The top plate of a column carries its pieces above it, the others below, so that none
        // lies over the next plate down; all of them stand nearer the view than the plate (a
        // smaller depth), since behind it the name and the lives were hidden and it stood blank.
        const tbVector3 at = p.plate->GetOffset();
        const f32 away = p.row == 0 ? 1.0f : -1.0f;
        p.name->SetPosition(at + tbVector3(0.0f, 0.0f, -0.1f));
        p.label->SetPosition(at + tbVector3(0.0f, 1.2f * away, -0.1f));
        if (p.continues) p.continues->SetOffset(at + tbVector3(0.0f, 2.4f * away, -0.05f));
        if (p.lives) p.lives->SetPosition(at + tbVector3(0.0f, 2.4f * away, -0.1f));
    }
}

bool BattleAdventureScreen::PlatesEntered() const {
    for (const Participant& p : m_participants) {
        if (p.moving) return false;
    }
    return true;
}

// --- Lives, palette, stage ---------------------------------------------------------------------

int32 BattleAdventureScreen::GetLifeIconsShown() const {
    int32 shown = 0;
    for (const tbAnimComponent* icon : m_lifeIcons) shown += icon && icon->IsVisible() ? 1 : 0;
    return shown;
}

void BattleAdventureScreen::UpdateLives() {
    char text[32];
    std::snprintf(text, sizeof(text), String("battle_story_attempts"), BattleStoryRecord::s_lives);
    m_livesCount->SetText(text);
    const int32 shown = std::clamp(BattleStoryRecord::s_lives, 0, kLifeIconMax);
    const tbVector3 plate = m_livesPlate->GetOffset();
    // The count on the plate and the call to fight over it go where the plate slides, in front
    // of it: left behind, the call stood alone over the next box up.
    m_livesCount->SetPosition(plate + tbVector3(0.0f, 0.0f, -0.1f));
    m_livesTitle->SetPosition(plate + tbVector3(0.0f, kAdventureLivesTitleLift, -0.1f));
    const f32 below = Game::IsCjkLanguage() ? 0.9f : 0.6f;
    for (int32 i = 0; i < kLifeIconMax; ++i) {
        const f32 x = (f32(i) - f32(shown - 1) * 0.5f) * kAdventureLifeSpacing;
        m_lifeIcons[i]->SetOffset(plate + tbVector3(x, -below - 1.0f, 0.1f));
        m_lifeIcons[i]->SetVisible(i < shown);
    }
}

void BattleAdventureScreen::ApplyMapPalette(int32 palette) {
    m_mapPalette = palette;
    for (tbAnimComponent* anim : {m_map, m_border, m_vsBackground[0], m_vsBackground[1], m_vsBackground[2]})
        MenuAnim::SetPalette(anim, palette);
    for (Participant& p : m_participants) {
        MenuAnim::SetPalette(p.plate, palette);
        MenuAnim::SetPalette(p.continues, palette);
    }
    if (PaletteManager::Exists()) m_stage.SetLayersPalette(PaletteManager::GetInstance()->GetPalette(palette, true));
    if (tbInput::Exists() && PaletteManager::Exists())
        ControllerLight::SetColorAll(PaletteManager::GetInstance()->GetColor(palette, 1),
                                     ControllerLight::kPriority_Normal);
}

void BattleAdventureScreen::ShowStage() {
    const BattleStoryRecord::Stage* stage = BattleStoryRecord::GetStage(BattleStoryRecord::GetCurrentStageClamped());
    const BattleStage& arena = BattleStageTable::GetStage(stage ? stage->arena : 0);
    char line[128];
    std::snprintf(line, sizeof(line), String("map_stage_display"), arena.nameKey ? String(arena.nameKey) : "");
    // One line on the name plate: two lines are taller than the plate and stood on its edges.
    for (char* c = line; *c; ++c) {
        if (*c == '\n') *c = ' ';
    }
    m_stageName->SetText(line);
    char description[96] = "";
    if (stage && stage->nameKey) std::snprintf(description, sizeof(description), "%s_desc", stage->nameKey);
    m_stageDescription->SetText(description[0] ? String(description) : "");
    if (arena.previewAnim && m_preview->CanPlaySequence(arena.previewAnim))
        m_preview->PlaySequence(arena.previewAnim, -1, 1.0f, true);
    const int32 size = std::clamp(arena.sizeClass, 0, 2);
    if (m_sizeIndicator->CanPlaySequence(kAdventureSizeIndicators[size]))
        m_sizeIndicator->PlaySequence(kAdventureSizeIndicators[size], -1, 1.0f, true);
    if (m_panelShown) ShowPanel(true, m_panelPage);
}

void BattleAdventureScreen::FitNamePlate() {
    // The plate widens to hold the stage's line, but never past the inside of its frame.
    m_stageName->Update(0.0f);
    const f32 plate = m_namePlate->GetFrameSize().x * kAdventureBundleUnit;
    if (plate <= 0.0f) return;
    const f32 inside = f32(kAdventurePanelTiles - 2) * TiledRectAnim::kTileSize;
    const f32 wanted = std::min(m_stageName->GetTextWidth() + kAdventurePlateMargin, inside);
    const f32 scale = std::max(1.0f, wanted / plate);
    m_namePlate->SetScale(tbVector3(scale, 1.0f, 1.0f));
    m_namePlateBorder->SetScale(tbVector3(scale, 1.0f, 1.0f));
}

int32 BattleAdventureScreen::GetArenaState() const {
    const BattleStoryRecord::Stage* stage = BattleStoryRecord::GetStage(BattleStoryRecord::GetCurrentStageClamped());
    return BattleStageTable::GetStage(stage ? stage->arena : 0).state;
}

void BattleAdventureScreen::KeepOnScreen(tbAnimComponent* anim, tbTextComponent* text, TiledRectAnim* frame) {
    tbVector3 home;
    if (anim) home = anim->GetOffset();
    if (text) home = text->GetPosition();
    if (frame) home = frame->GetPosition() - frame->GetCenterOffset();
    m_screenPieces.push_back({anim, text, frame, home});
}

void BattleAdventureScreen::PlaceScreenPieces() {
    const tbVector3 shift = m_stage.GetCameraShift();
    for (const ScreenPiece& piece : m_screenPieces) {
        const tbVector3 at = piece.home + shift;
        if (piece.anim) piece.anim->SetOffset(at);
        if (piece.text) piece.text->SetPosition(at);
        if (piece.frame) piece.frame->SetCenteredPosition(at.x, at.y, at.z);
    }
}

void BattleAdventureScreen::BuildPanel() {
    // Between the two sides, below the markers: the stage page's name bar, preview box and
    // description line, and the team page's frame in the same place. In front of the lives
    // plate, which it covers while it shows.
    const bool cjk = Game::IsCjkLanguage();
    const int32 heights[3] = {2, 5, 1};
    const f32 centres[3] = {kAdventurePanelTop - 1.6f, kAdventurePanelTop - 3.2f - 4.0f,
                            kAdventurePanelTop - 11.2f - 0.8f};
    for (int32 i = 0; i < 3; ++i) {
        m_panelFrames[i] = new TiledRectAnim(kAdventurePanelStyle);
        m_panelFrames[i]->SetRenderList(&passMenu);
        m_panelFrames[i]->SetSize(kAdventurePanelTiles, heights[i], 1);
        m_panelFrames[i]->SetCenteredPosition(0.0f, centres[i], kAdventurePanelZ);
        m_panelFrames[i]->SetVisible(false);
        AddComponent(m_panelFrames[i], true);
        KeepOnScreen(nullptr, nullptr, m_panelFrames[i]);
    }
    const f32 front = kAdventurePanelZ - 0.2f;
    m_namePlate =
        MakeSprite(kAdventurePlates, "namePlate", tbVector3(0.0f, centres[0], kAdventurePanelZ - 0.1f), false);
    m_namePlateBorder =
        MakeSprite(kAdventureBorders, "namePlateBorder", tbVector3(0.0f, centres[0], kAdventurePanelZ - 0.05f), false);
    m_stageName = MakeText(tbVector3(0.0f, centres[0], front));
    m_preview = MakeSprite(kAdventurePreviews, "colosseum3Platforms", tbVector3(0.0f, centres[1], front), false);
    m_stageFrame = MakeSprite(kAdventurePlates, "levelSelect", tbVector3(0.0f, centres[1], front - 0.1f), false);
    // The stage's size badge stands beside the preview's foot, just outside the panel's frame:
    // inside it, the largest badge has no room between the preview and the frame and covered
    // the preview's corner.
    const f32 badgeX = f32(kAdventurePanelTiles) * TiledRectAnim::kTileSize * 0.5f + 1.4f;
    m_sizeIndicator = MakeSprite(kAdventurePlates, kAdventureSizeIndicators[0],
                                 tbVector3(badgeX, centres[1] - 2.3f, front - 0.2f), false);
    // Its letters stand a little under the line's middle: the frame's thin row holds them
    // between its top and bottom edges (at the middle they crossed the top one).
    m_stageDescription = MakeText(tbVector3(0.0f, centres[2] - kAdventureDescriptionDrop, front));
    m_stageName->SetVisible(false);
    m_stageDescription->SetVisible(false);
    // Below the panel's last frame, its key caps clear of the frame's foot: the panel waits for
    // a key, and neither page says which.
    m_panelKeys = MakeText(tbVector3(0.0f, centres[2] - kAdventureKeysDrop, front));
    m_panelKeys->SetText(String("battle_story_panel_keys"));
    m_panelKeys->SetVisible(false);

    const f32 middle = centres[1];
    m_teamFrame = MakeSprite("menus/battleRoulette.anb", cjk ? "frameTall" : "frame",
                             tbVector3(0.0f, middle, kAdventurePanelZ), false);
    m_teamBorder = MakeSprite(kAdventureBorders, cjk ? "frameTallBorder" : "frameBorder",
                              tbVector3(0.0f, middle, kAdventurePanelZ - 0.05f), false);
    // The players' side, the opponents' side (written with the line-up) and the page's title.
    const char* const keys[3] = {"battle_story_team_players", "battle_story_team_opponents", "battle_team"};
    const f32 rows[3] = {middle + 0.8f, middle - 1.6f, middle + 3.2f};
    const int32 language = tbPlatform::GetInstance().GetLanguage();
    const f32 width = (language >= 9 && language <= 11) ? 15.6f : 15.0f;
    for (int32 i = 0; i < 3; ++i) {
        m_teamTexts[i] = MakeText(tbVector3(0.0f, rows[i], front));
        m_teamTexts[i]->SetBox(true, width, 0.0f, nullptr);
        m_teamTexts[i]->SetText(String(keys[i]));
        m_teamTexts[i]->SetVisible(false);
    }
    for (tbAnimComponent* anim :
         {m_namePlate, m_namePlateBorder, m_preview, m_stageFrame, m_sizeIndicator, m_teamFrame, m_teamBorder})
        KeepOnScreen(anim, nullptr);
    for (tbTextComponent* text :
         {m_stageName, m_stageDescription, m_teamTexts[0], m_teamTexts[1], m_teamTexts[2], m_panelKeys})
        KeepOnScreen(nullptr, text);
}

void BattleAdventureScreen::ShowPanel(bool shown, int32 page) {
    m_panelShown = shown;
    m_panelPage = page;
    const bool stage = shown && page == 0, team = shown && page == 1;
    // The team page stands in the middle frame as well: its lines are wider than the page's own
    // small frame, and without the frame behind them the map's lives plate, which the panel
    // covers, showed through across the opponents' line.
    for (int32 i = 0; i < 3; ++i) m_panelFrames[i]->SetVisible(stage || (team && i == 1));
    for (tbAnimComponent* anim : {m_namePlate, m_namePlateBorder, m_preview, m_stageFrame}) anim->SetVisible(stage);
    m_stageName->SetVisible(stage);
    // The plate's frame is known once its sequence has run, after the screen was built.
    if (stage) FitNamePlate();
    m_stageDescription->SetVisible(stage);
    const BattleStoryRecord::Stage* record = BattleStoryRecord::GetStage(BattleStoryRecord::GetCurrentStageClamped());
    const BattleStage& arena = BattleStageTable::GetStage(record ? record->arena : 0);
    // The random stage has no size to show.
    m_sizeIndicator->SetVisible(stage && arena.state != GAMESTATE_BLANK);
    m_teamFrame->SetVisible(team);
    m_teamBorder->SetVisible(team);
    for (tbTextComponent* text : m_teamTexts) text->SetVisible(team);
    m_panelKeys->SetVisible(shown);
}

// --- Figures -----------------------------------------------------------------------------------

tbVector3 BattleAdventureScreen::GetPathBend(const tbSplineFormat* path, f32 progress) {
    if (!path) return tbVector3();
    const f32 v = std::clamp(progress, 0.0f, 1.0f);
    const tbVector3 start = path->GetPointAtValue(0.0f);
    const tbVector3 chord = path->GetPointAtValue(1.0f) - start;
    return path->GetPointAtValue(v) - (start + chord * v);
}

void BattleAdventureScreen::StartWalk(f32 step, uint32 curve, f32 seconds, int32 marker, bool back) {
    for (int32 k = 0; k < m_humanCount; ++k) {
        m_walkFrom[k] = m_figures[k]->GetOffset().x;
        m_walkTo[k] = m_walkFrom[k] + step;
    }
    char name[32];
    std::snprintf(name, sizeof(name), kStepPathFormat, int(std::clamp(marker, 0, kMarkerCount - 1)));
    m_walkPath = GetLevel() ? GetLevel()->FindSpline(name) : nullptr;
    m_walkBack = back;
    m_walkTween.Start(curve, seconds);
    m_walking = true;
}

void BattleAdventureScreen::UpdateWalk(f32 dt) {
    if (!m_walking) return;
    m_walkTween.Update(dt);
    const f32 v = m_walkTween.m_value;
    const tbVector3 bend = GetPathBend(m_walkPath, m_walkBack ? 1.0f - v : v);
    for (int32 k = 0; k < m_humanCount; ++k) {
        tbVector3 at = m_figures[k]->GetOffset();
        at.x = m_walkFrom[k] + (m_walkTo[k] - m_walkFrom[k]) * v + bend.x;
        at.y = kAdventureMarkerY + bend.y;
        m_figures[k]->SetOffset(at);
    }
    if (m_walkTween.IsDone()) m_walking = false;
}

void BattleAdventureScreen::UpdateHopAndShake(f32 dt) {
    if (m_hopTime >= 0.0f) {
        m_hopTime += dt;
        const f32 f = std::min(m_hopTime / kHopTime, 1.0f);
        for (int32 k = 0; k < m_humanCount; ++k) {
            tbVector3 at = m_figures[k]->GetOffset();
            at.y = kAdventureMarkerY + kHopHeight * std::sin(kAdventurePi * f);
            m_figures[k]->SetOffset(at);
        }
        if (f >= 1.0f) m_hopTime = -1.0f;
    }
    if (m_shakeTime >= 0.0f) {
        m_shakeTime += dt;
        const bool done = m_shakeTime >= kShakeTime;
        // A quick side to side, back on its place as it ends.
        const f32 dx = done ? 0.0f : kShakeWidth * std::sin(m_shakeTime * 2.0f * kAdventurePi * 15.0f);
        for (int32 k = 0; k < m_humanCount && !m_walking; ++k) {
            tbVector3 at = m_figures[k]->GetOffset();
            at.x = m_shakeFrom[k] + dx;
            m_figures[k]->SetOffset(at);
        }
        if (done) m_shakeTime = -1.0f;
    }
}

void BattleAdventureScreen::UpdateVsBackground() {
    for (int32 i = 0; i < 3; ++i) {
        tbAnimComponent* layer = m_vsBackground[i];
        if (!layer->IsVisible() || !layer->HasFinished(kAdventureVsOpenings[i])) continue;
        if (layer->CanPlaySequence(kAdventureVsLoops[i])) layer->PlaySequence(kAdventureVsLoops[i], -1, 1.0f, true);
    }
}

// --- Input -------------------------------------------------------------------------------------

bool BattleAdventureScreen::ConfirmPressed() const {
    if (!tbInput::Exists()) return false;
    for (int32 k = 0; k < m_humanCount; ++k) {
        const tbController* c = tbInput::GetControllerForPlayer(m_humanSlots[k]);
        if (c && Game::IsConfirmPressed(c, true, false, false)) return true;
    }
    return false;
}

bool BattleAdventureScreen::CancelPressed() const {
    if (!tbInput::Exists()) return false;
    // With no one's slot set the first player's cancel still leaves: a map no one can leave
    // would hold the game there.
    const int32 count = m_humanCount > 0 ? m_humanCount : 1;
    for (int32 k = 0; k < count; ++k) {
        const tbController* c = tbInput::GetControllerForPlayer(m_humanCount > 0 ? m_humanSlots[k] : 0);
        if (c && Game::IsCancelPressed(c, false, false)) return true;
    }
    return false;
}

bool BattleAdventureScreen::SelectPressed() const {
    if (!tbInput::Exists()) return false;
    for (int32 k = 0; k < m_humanCount; ++k) {
        const tbController* c = tbInput::GetControllerForPlayer(m_humanSlots[k]);
        if (c && c->ActionPressed("select") != 0.0f) return true;
    }
    return false;
}

void BattleAdventureScreen::ApplyBattleData() {
    // The coming fight's opponents and allies, in line-up order, for the battle to bring on.
    BattleSettings::OpponentGroup* group = BattleSettings::GetCurrentOpponentGroup();
    *group = BattleSettings::OpponentGroup();
    // A stage without a main opponent shows the boss in its place; the boss stage brings its
    // fighter on as the mirror's captive, never as an opponent in the arena.
    const BattleStoryRecord::Stage* stage = BattleStoryRecord::GetStage(BattleStoryRecord::GetCurrentStageClamped());
    bool standIn = stage && stage->opponent < 0;
    for (const Participant& p : m_participants) {
        if (p.slot >= 0 || !AdventureFighter(p.character) || group->count >= BattleSettings::kLineUpGroupMax) continue;
        if (standIn && !p.ally) {
            standIn = false;
            continue;
        }
        BattleSettings::OpponentEntry& entry = group->entries[group->count++];
        entry.character = p.character;
        entry.ally = p.ally;
    }
}

// --- States ------------------------------------------------------------------------------------

void BattleAdventureScreen::EnterState(int32 state) {
    m_state = state;
    m_stateTime = 0.0f;
    switch (state) {
        case kState_Pause:
            if (!m_fresh) {
                SlidePlates(false, 0, false);
                for (Participant& p : m_participants) {
                    if (p.big) p.big->Return(true);
                }
            }
            break;
        case kState_Lives: EnterLives(); break;
        case kState_Walk:
            for (Participant& p : m_participants) {
                if (p.side > 0 && p.big) p.big->Drift();
            }
            MenuSound::Play(m_sound, 259, MenuSound::kScene_Game);
            MenuSound::Play(m_sound, 822, MenuSound::kScene_Game);
            StartWalk(kAdventureSpacing, kTweenCurve_InQuad, 1.0f, BattleStoryRecord::s_stageIndex, false);
            break;
        case kState_Arrive: EnterArrive(); break;
        case kState_Final:
            SendSongScrollOff();
            SlidePlates(false, 0, false);
            // The last arena is entered from here, not through the launch: its line-up is
            // handed over now, or the battle would bring on the stage before's opponent.
            ApplyBattleData();
            break;
        case kState_Won:
            if (Participant* first = FirstOpponent()) {
                if (first->big) first->big->SetState(BattleArcadeBigAnim::kState_KnockedOff);
            }
            for (Participant& p : m_participants) {
                if (p.side > 0 && p.big) p.big->SetState(BattleArcadeBigAnim::kState_StepBack);
            }
            MenuSound::Play(m_sound, 258, MenuSound::kScene_Game);
            break;
        case kState_Lost: EnterLost(); break;
        case kState_RivalScene: m_dialogueStarted = false; break;
        case kState_Versus: EnterVersus(); break;
        case kState_Jump: EnterJump(); break;
        case kState_Launch: EnterLaunch(); break;
        default: break;
    }
}

void BattleAdventureScreen::EnterLives() {
    MenuSound::Play(m_sound, 386, MenuSound::kScene_Game);
    MenuSound::Play(m_sound, 163, MenuSound::kScene_Game);
    SlidePlates(true, 1, false);
    for (Participant& p : m_participants) {
        if (p.side > 0 && p.big) p.big->Enter(true);
    }
    m_livesFrom = m_livesPlate->GetOffset();
    m_livesTo = tbVector3(0.0f, -2.0f, -10.0f);
    m_livesTween.Start(kTweenCurve_InQuad, 0.9f);
}

void BattleAdventureScreen::EnterArrive() {
    m_hopTime = 0.0f;
    MenuSound::Play(m_sound, 326, MenuSound::kScene_Game);
    MenuSound::Play(m_sound, 243, MenuSound::kScene_Game);
    MenuSound::Play(m_sound, 258, MenuSound::kScene_Game);
    const BattleStoryRecord::Stage* stage = BattleStoryRecord::GetStage(BattleStoryRecord::GetCurrentStageClamped());
    m_rivalScene = m_won && BattleStoryRecord::s_stageIndex == BattleStoryRecord::kRivalStage && stage &&
                   ((stage->opponent >= 0 && stage->opponent == BattleStoryRecord::s_rival) || stage->sceneFlag);
    ApplyMapPalette(GetMapPalette(m_rivalScene));
    {
        const tbVector3 at =
            GetMarkerPlace(BattleStoryRecord::GetCurrentStageClamped()) + tbVector3(0.0f, kArrivalEffectLift, 0.0f);
        auto* mark = new AnimEffect(this, at, kArrivalEffect, false);
        mark->SetLifetime(kArrivalEffectTime);
        mark->AddLightningFlash();
        AddActor(mark);
    }
    if (Participant* first = FirstOpponent()) {
        if (first->big) first->big->Enter(false);
        // On a stage flagged for the scene the first ally steps out of the opponent's
        // place and turns to the players' side.
        Participant* ally = nullptr;
        for (Participant& p : m_participants) {
            if (p.ally && !ally) ally = &p;
        }
        if (m_rivalScene && stage && stage->sceneFlag && ally && ally->big && first->big)
            ally->big->EnterFrom(*first->big);
    }
    SlidePlates(true, -1, true);
}

void BattleAdventureScreen::EnterLost() {
    if (Participant* first = FirstOpponent()) {
        if (first->big) first->big->SetState(BattleArcadeBigAnim::kState_StepBack);
    }
    for (Participant& p : m_participants) {
        if (p.side > 0 && p.big) p.big->SetState(BattleArcadeBigAnim::kState_KnockedOff);
    }
    MenuSound::Play(m_sound, 258, MenuSound::kScene_Game);
    m_livesFrom = m_livesPlate->GetOffset() - tbVector3(0.0f, 15.0f, 0.0f);
    m_livesTo = tbVector3(0.0f, -2.0f, -10.0f);
    m_livesTween.Start(kTweenCurve_OutQuad, 0.4f);
    m_shakeTime = 0.0f;
    for (int32 k = 0; k < m_humanCount; ++k) m_shakeFrom[k] = m_figures[k]->GetOffset().x;
}

void BattleAdventureScreen::EnterVersus() {
    PlaceFormations();
    bool firstOpponent = true;
    for (Participant& p : m_participants) {
        if (!p.big) continue;
        if (p.side > 0 || firstOpponent) {
            p.big->Return(false);
        } else {
            p.big->Enter(false);
        }
        if (p.side < 0) firstOpponent = false;
    }
    SlidePlates(true, 0, false);
    ShowPanel(true, 0);
    for (int32 i = 0; i < 3; ++i) {
        m_vsBackground[i]->SetVisible(true);
        if (m_vsBackground[i]->CanPlaySequence(kAdventureVsOpenings[i]))
            m_vsBackground[i]->PlaySequence(kAdventureVsOpenings[i], 1, 1.0f, true);
    }
}

void BattleAdventureScreen::EnterJump() {
    // The keys are taken: the fighters are on their way.
    m_panelKeys->SetVisible(false);
    for (Participant& p : m_participants) {
        if (p.big) p.big->Jump(p.big->IsFollower() ? p.big->GetHome().y : 0.0f);
    }
    SlidePlates(false, 0, false);
    m_round->Hide();
    SendSongScrollOff();
    FrontendMusic::StopAll();
    MenuSound::Play(m_sound, 75, MenuSound::kScene_Game);
    MenuSound::Play(m_sound, 850, MenuSound::kScene_Game);
    m_stage.GlideTo(GetCameraBase() + tbVector3(0.0f, kCameraRise, 0.0f), kTweenCurve_InOutQuad, 0.5f);
}

void BattleAdventureScreen::EnterLaunch() {
    // The backdrop's front layer is the overlay that opens onto the arena.
    if (m_vsBackground[0]->CanPlaySequence("BGIntro")) m_vsBackground[0]->PlaySequence("BGIntro", 1, 1.0f, true);
    MenuSound::Play(m_sound, 380, MenuSound::kScene_Game);
    MenuSound::Play(m_sound, 151, MenuSound::kScene_Game);
    m_stage.Shake(kLaunchShake, kLaunchShakeTime);
    m_map->SetVisible(false);
    m_stage.SetLayerVisible(0, false);
    ApplyBattleData();
    if (tbInput::Exists()) ControllerLight::SetColorAll(kAdventureWhite, ControllerLight::kPriority_Normal);
}

void BattleAdventureScreen::UpdateState(f32 before, f32 t) {
    switch (m_state) {
        case kState_Pause:
            if (t >= (m_fresh ? 0.5f : 0.0f)) SetState(m_fresh ? kState_Lives : (m_won ? kState_Won : kState_Lost));
            break;
        case kState_Lives:
            if (t >= 0.9f) SetState(kState_Walk);
            break;
        case kState_Walk:
            if (Crossed(before, t, 0.8f)) m_sound.Stop(259, false);
            if (!m_walking)
                SetState(BattleStoryRecord::s_stageIndex < BattleStoryRecord::kBossStage ? kState_Arrive
                                                                                         : kState_Final);
            break;
        case kState_Arrive: UpdateArrive(before, t); break;
        case kState_Final: UpdateFinal(before, t); break;
        case kState_Won: UpdateWon(before, t); break;
        case kState_Lost: UpdateLost(before, t); break;
        case kState_RivalScene: UpdateRivalScene(t); break;
        case kState_Wait:
            if (t >= 1.0f) SetState(kState_Versus);
            break;
        case kState_Versus: UpdateVersus(t); break;
        case kState_Jump:
            if (t >= 0.5f) SetState(kState_Hold);
            break;
        case kState_Hold:
            if (t >= 0.5f) SetState(kState_Launch);
            break;
        case kState_Launch: UpdateLaunch(before, t); break;
        default: break;
    }
}

bool BattleAdventureScreen::Crossed(f32 before, f32 t, f32 at) { return before < at && t >= at; }

void BattleAdventureScreen::UpdateArrive(f32 before, f32 t) {
    if (Crossed(before, t, 0.2f)) {
        if (!m_rivalScene) {
            m_round->Show(BattleStoryRecord::s_stageIndex, 0);
        } else {
            FrontendMusic::StopAll();
            const int32 character = BattleStoryRecord::s_character;
            f32 variant = 0.0f;
            if (GetThemeParameter(character, &variant)) {
                FrontendMusic::Play(GetTheme(character), 0, variant);
            } else {
                FrontendMusic::Play(GetTheme(character));
            }
        }
        for (Participant& p : m_participants) {
            if (p.side > 0 && p.big) p.big->Return(false);
        }
        MenuSound::Play(m_sound, 134, MenuSound::kScene_Game);
        MenuSound::Play(m_sound, 193, MenuSound::kScene_Game);
        m_stage.Shake(kArrivalShake, kArrivalShakeTime);
    }
    if (t >= 0.7f) SetState(m_rivalScene ? kState_RivalScene : kState_Versus);
}

void BattleAdventureScreen::UpdateFinal(f32 before, f32 t) {
    if (Crossed(before, t, 0.4f)) {
        for (Participant& p : m_participants) {
            if (p.side > 0 && p.big) p.big->Enter(false);
        }
        m_stage.GlideTo(GetCameraBase() + tbVector3(0.0f, kCameraRise, 0.0f), kTweenCurve_InOutQuad, 0.4f);
    }
    if (t >= 0.8f) tbGameFlow::ChangeState(GetArenaState(), kTransition_WipeRightOpen, kTransition_WipeLeftClose);
}

void BattleAdventureScreen::UpdateWon(f32 before, f32 t) {
    if (Crossed(before, t, 1.0f)) SlidePlates(false, -1, true);
    if (Crossed(before, t, 1.1f)) {
        MenuSound::Play(m_sound, 256, MenuSound::kScene_Game);
        MenuSound::Play(m_sound, 192, MenuSound::kScene_Game);
        m_stage.Shake(kBlowShake, kBlowShakeTime);
    }
    if (t >= 2.4f) {
        BattleStoryRecord::AdvanceStage();
        if (BattleStoryRecord::s_stageIndex < kMarkerCount)
            BattleStoryRecord::PrepareStage(BattleStoryRecord::s_stageIndex);
        m_won = true;
        BuildLineUp();
        ShowStage();
        SetState(kState_Walk);
    }
}

void BattleAdventureScreen::UpdateLost(f32 before, f32 t) {
    if (Crossed(before, t, kShakeTime))
        StartWalk(-kAdventureSpacing, kTweenCurve_OutQuad, 0.25f, BattleStoryRecord::s_stageIndex, true);
    if (Crossed(before, t, 1.0f)) SlidePlates(false, 1, false);
    if (Crossed(before, t, 1.1f)) {
        MenuSound::Play(m_sound, 307, MenuSound::kScene_Game);
        MenuSound::Play(m_sound, 256, MenuSound::kScene_Game);
        m_stage.Shake(kBlowShake, kBlowShakeTime);
        if (BattleStoryRecord::s_stageIndex < BattleStoryRecord::kPastLastStage) SlidePlates(false, -1, true);
    }
    if (Crossed(before, t, 2.2f)) {
        BattleStoryRecord::LoseLife();
        UpdateLives();
        BuildLineUp();
        MenuSound::Play(m_sound, 313, MenuSound::kScene_Game);
    }
    if (t >= 2.8f) SetState(kState_Lives);
}

void BattleAdventureScreen::UpdateRivalScene(f32 t) {
    DialogueManager& dialogue = DialogueManager::GetInstance();
    if (!m_dialogueStarted && t >= 0.5f) {
        m_dialogueStarted = true;
        const char* key = BattleStoryRecord::GetDialogueKey();
        if (key && *key) dialogue.ShowDialogue(key, false, false);
        if (BattleStoryRecord::Stage* stage = BattleStoryRecord::GetStage(BattleStoryRecord::s_stageIndex))
            stage->dialogueShown = true;
    }
    if (m_dialogueStarted && !dialogue.IsRunning()) {
        m_round->Show(BattleStoryRecord::s_stageIndex, 0);
        SetState(kState_Versus);
    }
}

void BattleAdventureScreen::UpdateVersus(f32 t) {
    if (SelectPressed()) {
        MenuSound::Play(m_sound, 80, MenuSound::kScene_Game);
        ShowPanel(true, 1 - m_panelPage);
    }
    if (t >= 0.26f && PlatesEntered() && ConfirmPressed()) {
        SetState(kState_Jump);
    } else if (t >= 0.26f && CancelPressed() && !tbGameFlow::IsChangingState()) {
        // The way out of the run: back to the set-up, whose next start begins a new one.
        MenuSound::Play(m_sound, kAdventureSound_Back, MenuSound::kScene_Game);
        m_panelKeys->SetVisible(false);
        tbGameFlow::ChangeState(GAMESTATE_BATTLE_SETUP, kTransition_BoxOpen, kTransition_BoxClose);
    }
}

void BattleAdventureScreen::UpdateLaunch(f32 before, f32 t) {
    if (before < kLaunchFlashTime && (g_saveRecord.uScreenEffectType & kAdventureReducedFlashing) == 0) {
        m_launchFlash->SetPosition(m_stage.GetCameraShift() + tbVector3(0.0f, 0.0f, kAdventureFlashDepth));
        m_launchFlash->AddRect(tbShape(tbVector3(), kAdventureFlashHalfWidth, kAdventureFlashHalfHeight, 0.0f),
                               kAdventureWhite, true);
        ++m_launchFlashFrames;
    }
    if (tbInput::Exists() && t < 1.0f) {
        for (int32 k = 0; k < m_humanCount; ++k) {
            tbController* c = tbInput::GetControllerForPlayer(m_humanSlots[k]);
            if (c)
                ControllerLight::SetColor(
                    c, t < 1.0f / 15.0f ? kAdventureWhite : BattleSettings::GetPlayerColor(m_humanSlots[k]),
                    ControllerLight::kPriority_Normal);
        }
    }
    if (t >= 1.7f) tbGameFlow::ChangeState(GetArenaState(), kTransition_BoxOpen, kTransition_Cut, -1.0f, 0.6f);
}

void BattleAdventureScreen::Update(float dt) {
    m_stage.Update(dt);
    PlaceScreenPieces();
    if (m_requested != m_state) EnterState(m_requested);
    const f32 before = m_stateTime;
    m_stateTime += dt;
    UpdateState(before, m_stateTime);
    UpdateWalk(dt);
    UpdateHopAndShake(dt);
    UpdateVsBackground();
    UpdateSongScroll(dt);
    if (m_livesTween.m_duration > 0.0f && !m_livesTween.IsDone()) {
        m_livesTween.Update(dt);
        m_livesPlate->SetOffset(m_livesFrom + (m_livesTo - m_livesFrom) * m_livesTween.m_value);
        UpdateLives();
    }
    UpdatePlates(dt);
    // No gameplay world runs the dialogue here: the screen does.
    DialogueManager::GetInstance().Update(dt);
    tbEnv::Update(dt);
}
