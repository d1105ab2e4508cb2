#include "frontend/BattleTallyScreen.h"

#include <algorithm>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "framework/AssetManager.h"
#include "framework/ControllerLight.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/MenuAnim.h"
#include "framework/PlayerIndicator.h"
#include "framework/PlayerUtil.h"
#include "framework/TiledRectAnim.h"
#include "scene/tbActor.h"
#include "framework/PaletteManager.h"
#include "framework/SessionManager.h"
#include "framework/SessionRecords.h"
#include "framework/MenuSound.h"
#include "input/tbController.h"
#include "input/tbControllerDevicePC.h"
#include "frontend/FrontendMusic.h"
#include "input/tbInput.h"
#include "math/tbRandom.h"
#include "math/tbVector3.h"
#include "menus/TextColorCycle.h"
#include "objects/DoroDoduzuConfettiHorn.h"
#include "objects/FloatingCrown.h"
#include "player/HudText.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "sound/tbSoundEvent.h"
#include "sound/tbSoundHandle.h"
#include "sound/tbSoundManager.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"
#include "versus/BattleCharacterTable.h"
#include "versus/BattleCostumeTable.h"
#include "versus/BattleItemTable.h"
#include "versus/BattleResults.h"
#include "versus/BattleSettings.h"
#include "versus/BattleTargetManager.h"
#include "versus/BattleUnlocks.h"

namespace {

constexpr const char* kTallyStrings = "loctext/menus.stb";
constexpr const char* kTallyFont = "fonts/pressStart_8.fnt";
constexpr uint32 kTallyWhite = 0xFFFFFFFFu;
constexpr uint32 kTallyResultColor = 0xFF00B8FCu;
constexpr uint32 kTallyMixedTeamsColor = 0xFFFCC038u;
constexpr uint32 kTallyOutlineColor = 0xFF000000u;
constexpr f32 kTallyResultY = 5.0f, kTallyResultSpacing = 0.2f;
constexpr f32 kTallyStoryWeights[BattleTallyScreen::kTallyCategoryCount] = {1.0f, 4000.0f, -5000.0f, 2500.0f};
constexpr const char* kTallyCategoryTitles[BattleTallyScreen::kTallyCategoryCount] = {
    "stageTally_Score", "stageTally_KO", "stageTally_LivesRemaining", "stageTally_GoldCollected"};
constexpr const char* kTallyStoryTitles[BattleTallyScreen::kTallyCategoryCount] = {
    "stageTally_TargetScore", "stageTally_KO", "stageTally_Deaths", "stageTally_GoldCollected"};
constexpr const char* kTallyCategoryFormats[BattleTallyScreen::kTallyCategoryCount] = {
    "%s", "%s", "<b anim=HUD/HUD_battle.anb seq=heartIcon x=0.3 y=0.3></b>%s",
    "<b anim=HUD/HUD_battle.anb seq=gemIcon x=-0.1 y=0.3></b>%s"};
constexpr const char* kTallyStatKeys[BattleTallyScreen::kStatCount] = {
    "battle_tally_stat_ko",    "battle_tally_stat_deaths",  "battle_tally_stat_damage", "battle_tally_stat_gems",
    "battle_tally_stat_food",  "battle_tally_stat_powerup", "battle_tally_stat_time",   "battle_tally_stat_score",
    "battle_tally_target_hit", "battle_tally_stat_chain",   "battle_tally_stat_ACC"};
constexpr const char* kTallyPlacings[4] = {"battle_tally_1", "battle_tally_2", "battle_tally_3", "battle_tally_4"};
constexpr int32 kTallyStoryOrder[BattleTallyScreen::kTallyCategoryCount] = {1, 2, 0, 3};
constexpr f32 kTallyFourColumns[4] = {-12.8f, -4.2f, 4.3f, 12.9f};
constexpr int32 kTallyFoodItems[] = {0, 2};
constexpr int32 kTallyOpenSound = 386, kTallyConfirmSound = 78, kTallyCancelSound = 77;
constexpr int32 kTallyKoSound = 192, kTallyCountSound = 170, kTallyClinkSound = 166, kTallyResultSound = 384;
constexpr int32 kTallyTickSound = 86, kTallyTickEndSound = 87, kTallyRollSound = 118;
constexpr f32 kTallyKoPitch = -0.1f, kTallyKoSoundGap = 0.07f;
constexpr f32 kTallyColumnTop = 6.6f, kTallyColumnBase = -9.0f;
/// Half the pedestal picture's height: its top stands this far over its place.
constexpr f32 kTallyPedestalHalfHeight = 1.0f;
// A statistics panel's frame top, the room above its first row and the drop of a shorter list.
// It stands in front of the columns' fighters and pedestals, which sink behind it. Its player
// tag hangs from over its top edge into it (the tag's place is its top) and its rows begin under
// the tag, a little closer than a line apart so that six fit; its foot stays on the screen.
constexpr f32 kTallyPanelTop = -3.8f, kTallyPanelInset = 2.3f, kTallyPanelShortDrop = 0.3f;
constexpr f32 kTallyPanelTagRise = 1.2f, kTallyPanelRowStep = 0.95f;
constexpr int32 kTallyPanelTiles = 5;
constexpr f32 kTallyPanelZ = -12.5f, kTallyPanelTextZ = -12.8f;
// The columns' names and placings stand in front of their pedestals; the titles and the result
// in front of everything, the curtains and the spotlight's pictures too.
constexpr f32 kTallyNameZ = -11.5f, kTallyFrontZ = -30.0f;
// A column's count stands this far over its fighter's head, in front of the fighter.
// The count and the calls over a fighter stand in front of the flag its column rises to (z -12):
// behind it, a fighter's count read nothing while its head passed the flag.
constexpr f32 kTallyCountGap = 0.8f, kTallyCountZ = -12.2f, kTallyReadyGap = 1.5f;
/// The lowest a column's count stands once its panel shows: this far over the panel's tag.
constexpr f32 kTallyOverPanel = 1.4f;
constexpr int32 kTallyStatCap = 9999, kTallyStatCapWide = 9999999;

constexpr const char* kTallyBundle = "menus/battleTally.anb";
constexpr const char* kTallyBackdropBundle = "battle/victoryBG.anb";
constexpr const char* kTallyPak = "battle_tally.pak";
constexpr const char* kTallyLevel = "levels/battleMode/battle_tallyScreen.lvb";
constexpr const char* kTallyLayers = "levels/battleMode/battle_tallyScreen.ltb";
// The stage is seen from straight in front, as the versus menus are.
const tbVector3 kTallyCameraBase(0.0f, 0.0f, -25.0f);
constexpr f32 kTallyCameraView = 3.6f;
// The title hangs from 11.15, 0.85 below the top of the full 240-row frame. The cropped frame
// (the usual one) shows 225 rows and loses 1.5 units at the top; there the title stands under
// the stage's top strip (its letters crossed the strip's edge at 10.4), and the category title
// stands under it.
constexpr f32 kTallyTitleY = 11.15f, kTallyCroppedTitleY = 10.05f, kTallyTitleBox = 38.0f;
constexpr f32 kTallyCategoryY = 9.15f;
constexpr const char* kTallyPortraitSequence = "Default";
constexpr int32 kTallyBackdropPalettes[BattleTallyScreen::kBackdropPaletteCount] = {775, 776, 777, 778};
constexpr f32 kTallyCurtainOpen = 16.8f, kTallyCurtainSpotlight = 25.0f, kTallyCurtainRow = 6.4f;
constexpr f32 kTallyHornX = 18.0f;
constexpr int32 kTallyPanelFrameStyle = 14;
constexpr f32 kTallyPanelGrowStep = 1.0f / 120.0f;
// Fighters (by slot character) whose tally poses differ from the rest.
constexpr int32 kTallyCharacterBrief1 = 2, kTallyCharacterBrief2 = 3, kTallyCharacterOnce = 6;
constexpr int32 kTallyCharacterFallFar = 3, kTallyCharacterFallNear = 7;
/// How far forward each of the two falls.
constexpr f32 kTallyFallFarShift = 1.2f, kTallyFallNearShift = 0.8f;
/// The result line, and each winner's name in it.
constexpr size_t kTallyResultTextSize = 256, kTallyNameTextSize = 64;
/// The columns sink over this long once the results show.
constexpr f32 kTallyResultsTime = 2.5f;
constexpr int32 kTallyCharacterBobber = 11, kTallyCharacterCrier = 12, kTallyCharacterTurner = 12;
constexpr int32 kTallySpotlightSound = 446, kTallyDrumSound = 385, kTallySlideSound = 243;
constexpr int32 kTallyFlashSound = 421, kTallyBackdropSound = 387, kTallyCheerSound = 291;
// The spotlight's black square, and how fast the cycling backdrop runs through its palette.
constexpr int32 kTallyBlackoutStyle = 2;
// The black square lies behind the backdrops, which lie behind the winners' portraits, and all
// of them in front of the stage: the pass draws the farther first.
constexpr f32 kTallyBlackoutZ = -16.5f;
constexpr f32 kTallyBackdropZ = -17.5f;
// The winners' portraits and their backdrops stand under the victory line's box at the top.
constexpr f32 kTallySpotlightY = 2.0f;
constexpr uint32 kTallyBlackoutTint = 0xFF000000u;
constexpr f32 kTallyBackdropCycle = 0.8f;
constexpr int32 kTallyPauseSound = 154, kTallyFallSound = 461, kTallyReadySound = 162, kTallyCountingSound = 195;

/// The colour name of a team's art: teams 1, 2 and 3 take the first, fourth and third player's
/// look, every other team the second's.
const char* TallyColourName(int32 colourIndex) {
    switch (colourIndex) {
        case 1: return "P1";
        case 2: return "P4";
        case 3: return "P3";
        default: return "P2";
    }
}

int32 TallyClamp(int32 value, int32 low, int32 high) { return value < low ? low : (value > high ? high : value); }

f32 TallyClampF(f32 value) { return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value); }

}  // namespace

BattleTallyScreen::BattleTallyScreen() {
    tbRenderPass::SetScreenClearColor(0xFF000000u);
    DialogueManager::GetInstance().LoadTables("loctext/dialogue.stb", "dialogue/speakers.stb");
    if (AssetManager::Exists()) AssetManager::GetInstance()->LoadPak(kTallyPak, AssetManager::kPakGroup_Level);
    HudText::LoadStrings(m_strings, kTallyStrings, tbPlatform::GetInstance().GetLanguage());
    AddComponent(&m_sound, false);
    m_resultsTween.Start(kTweenCurve_Linear, kTallyResultsTime);
    Build();
    if (!FrontendMusic::IsPlaying(kMusicEvent)) FrontendMusic::Play(kMusicEvent);
}

BattleTallyScreen::CelebrationFactory BattleTallyScreen::s_celebrationFactory = nullptr;

BattleTallyScreen::~BattleTallyScreen() {
    // The moles follow the fighter's sprite: they go before the screen deletes it.
    for (tbComponent*& celebration : m_celebration) {
        delete celebration;
        celebration = nullptr;
    }
    DialogueManager::GetInstance().Stop();
    DialogueManager::GetInstance().SetRenderPass(nullptr);
    FrontendMusic::StopAll();
    m_stage.Unload();
    if (AssetManager::Exists()) AssetManager::GetInstance()->UnloadPak(kTallyPak);
    m_strings.Release();
    tbRenderPass::SetScreenClearColor(0xFF000000u);
}

void BattleTallyScreen::Anchor(tbAnimComponent* sprite) {
    // The screen places its pictures by their offsets from its root: a sprite that followed
    // nothing stood at the middle whatever its offset, the fighters hidden behind the curtains
    // piled up there.
    if (sprite && GetRootActor())
        sprite->SetFollowTarget(&GetRootActor()->GetTransform(), tbTransformFollowerComponent::kFollow_Position);
}

tbAnimComponent* BattleTallyScreen::MakeSprite(const char* bundle, const char* sequence, f32 x, f32 y, f32 z,
                                               bool visible) {
    tbAnimComponent* sprite = new tbAnimComponent(&passMenu);
    if (MenuAnim::Load(sprite, bundle) && sprite->CanPlaySequence(sequence))
        sprite->PlaySequence(sequence, -1, 1.0f, true);
    Anchor(sprite);
    sprite->SetOffset(tbVector3(x, y, z));
    sprite->SetVisible(visible);
    AddComponent(sprite, true);
    return sprite;
}

tbAnimComponent* BattleTallyScreen::GetCurtain(int32 set, int32 i) const {
    return (set >= 0 && set < 2 && i >= 0 && i < kCurtainCount) ? m_curtain[set][i] : nullptr;
}

bool BattleTallyScreen::IsWideLayout() const {
    return IsTargetsMode() || BattleSettings::GetMode() == BattleSettings::kKind_Targets || IsStoryKind();
}

void BattleTallyScreen::BuildStaging() {
    for (int32 set = 0; set < 2; ++set) {
        for (int32 i = 0; i < kCurtainCount; ++i) {
            m_curtain[set][i] = MakeSprite(kTallyBundle, "curtain", 0.0f, 0.0f, -15.0f, set == 0);
            if (i % 2 == 1) m_curtain[set][i]->SetScale(tbVector3(-1.0f, 1.0f, 1.0f));
        }
    }
    PlaceCurtains(0, 0.0f);
    PlaceCurtains(1, kTallyCurtainSpotlight);
    const tbVector3& base = m_stage.GetCameraBase();
    m_roof = MakeSprite(kTallyBundle, "roof", base.x, base.y + 20.0f, -15.0f, true);
    m_backdrop[0] = MakeSprite(kTallyBackdropBundle, "victoryBG1", 0.0f, kTallySpotlightY, kTallyBackdropZ, false);
    m_backdrop[1] = MakeSprite(kTallyBackdropBundle, "victoryBG2", 0.0f, kTallySpotlightY, kTallyBackdropZ, false);
    // Nothing but the black fill: the square has no frame of its own.
    m_blackout = new TiledRectAnim(kTallyBlackoutStyle);
    m_blackout->m_cornerPiece = nullptr;
    m_blackout->m_barPiece = nullptr;
    m_blackout->SetRenderList(&passMenu);
    m_blackout->SetSize(kBlackoutTiles, kBlackoutTiles, true);
    m_blackout->SetCenteredPosition(0.0f, 0.0f, kTallyBlackoutZ);
    // The square is black whatever the style's fill: drawn in its own colours it stood over the
    // spotlight as a box of the frame style, with no victory line to be read on it.
    m_blackout->GetRenderObject().m_tint = kTallyBlackoutTint;
    m_blackout->SetVisible(false);
    AddComponent(m_blackout, true);
}

void BattleTallyScreen::PlaceCurtains(int32 set, f32 x) {
    for (int32 i = 0; i < kCurtainCount; ++i) {
        tbAnimComponent* curtain = m_curtain[set][i];
        if (!curtain) continue;
        const int32 row = i / 2;
        const f32 side = i % 2 == 0 ? -1.0f : 1.0f;
        // The spotlight's set hangs its lowest pair lower than the rest.
        const f32 y = set == 0 ? -9.2f + f32(row) * kTallyCurtainRow
                               : (row == 0 ? -12.4f : -6.0f + f32(row - 1) * kTallyCurtainRow);
        curtain->SetOffset(tbVector3(side * x, y, -15.0f));
    }
}

void BattleTallyScreen::BuildPortrait(int32 slot) {
    const char* art = BattleSettings::GetSlotArtBundle(slot);
    m_portrait[slot] = MakeSprite(art ? art : "", kTallyPortraitSequence, 0.0f, kTallySpotlightY, -18.0f, false);
    if (PaletteManager::Exists())
        m_portrait[slot]->GetRenderObject().m_palette =
            PaletteManager::GetInstance()->GetPalette(BattleSettings::GetTeamPalette(slot), true);
}

tbVector3 BattleTallyScreen::GetPortraitPlace(int32 i) const {
    const int32 n = m_winnerCount > 4 ? 4 : m_winnerCount;
    if (i < 0 || i >= n) return tbVector3(0.0f, kTallySpotlightY, -18.0f);
    const f32 spacing = n == 2 ? 16.0f : (n == 3 ? 12.0f : 8.0f);
    tbVector3 place((f32(i) - f32(n - 1) * 0.5f) * spacing, kTallySpotlightY, f32(i) * 0.01f - 18.0f);
    if (n == 2 && i == 0) place.y -= 0.5f;
    if (n == 3 && i == 1) place.z -= 0.04f;
    return place;
}

int32 BattleTallyScreen::GetPortraitFacing(int32 i) const { return (m_winnerCount == 2 && i == 0) ? -1 : 1; }

void BattleTallyScreen::UpdateSpotlight(f32 before, f32 t) {
    m_curtainTween.Update(t - before);
    if (t < 0.4f) {
        PlaceCurtains(1, kTallyCurtainSpotlight * (1.0f - m_curtainTween.m_value));
    } else if (before < 0.4f) {
        m_curtainTween.Start(kTweenCurve_InQuad, 0.5f);
        MenuSound::Play(m_sound, kTallyDrumSound, MenuSound::kScene_Game);
    }
    if (t >= 0.6f) PlaceCurtains(1, kTallyCurtainSpotlight * m_curtainTween.m_value);
    if (before < 0.5f && t >= 0.5f && m_blackout) m_blackout->SetVisible(true);
    CycleBackdrop(t - before);
    if (before < 0.85f && t >= 0.85f) {
        MenuSound::Play(m_sound, kTallySlideSound, MenuSound::kScene_Game);
        for (int32 i = 0; i < m_winnerCount && i < 4; ++i) {
            m_portraitTween[i].m_begin = 0.0f;
            m_portraitTween[i].m_change = 1.0f;
            m_portraitTween[i].Start(kTweenCurve_OutElastic, 0.5f);
        }
    }
    if (before < 1.05f && t >= 1.05f) {
        MenuSound::Play(m_sound, kTallyFlashSound, MenuSound::kScene_Game);
        MenuSound::Play(m_sound, kTallyBackdropSound, MenuSound::kScene_Game);
        for (tbAnimComponent* backdrop : m_backdrop) {
            if (backdrop) backdrop->SetVisible(true);
        }
    }
    if (before < 1.1f && t >= 1.1f) {
        MenuSound::Play(m_sound, kTallyFlashSound, MenuSound::kScene_Game);
        MenuSound::Play(m_sound, kTallyCheerSound, MenuSound::kScene_Game);
    }
    // Each portrait slides from beyond its place, against its facing, onto it.
    for (int32 i = 0; i < m_winnerCount && i < 4; ++i) {
        tbAnimComponent* portrait = m_portrait[m_winners[i]];
        if (!portrait) continue;
        if (t >= 0.85f) m_portraitTween[i].Update(t - before);
        const f32 away = (30.0f + 10.0f * f32(i)) * (t >= 0.85f ? 1.0f - m_portraitTween[i].m_value : 1.0f);
        tbVector3 at = GetPortraitPlace(i);
        at.x -= f32(GetPortraitFacing(i)) * away;
        portrait->SetOffset(at);
    }
}

void BattleTallyScreen::CycleBackdrop(f32 dt) {
    m_backdropPhase -= kTallyBackdropCycle * dt;
    if (m_backdrop[0]) m_backdrop[0]->GetRenderObject().m_paletteCyclePhase = m_backdropPhase;
}

void BattleTallyScreen::UpdateSlideOut(f32 before, f32 t) {
    CycleBackdrop(t - before);
    const int32 n = m_winnerCount > 4 ? 4 : m_winnerCount;
    const f32 d = f32(n - 1) * 0.1f + 0.4f;
    // The last winner leaves first, the others a tenth of a second apart.
    for (int32 i = 0; i < n; ++i) {
        tbAnimComponent* portrait = m_portrait[m_winners[i]];
        const f32 start = f32(n - 1 - i) * 0.1f;
        if (!portrait || t < start) continue;
        m_portraitTween[i].Update(before < start ? t - start : t - before);
        tbVector3 at = GetPortraitPlace(i);
        at.x += f32(GetPortraitFacing(i)) * m_portraitTween[i].m_value;
        portrait->SetOffset(at);
    }
    const f32 f = d > 0.07f ? TallyClampF(t / (d - 0.07f)) : 1.0f;
    m_backdropEntry = TallyClamp(int32(3.0f * f), 0, kBackdropPaletteCount - 1);
    TB_ASSERT(m_backdropEntry < kBackdropPaletteCount, "index < TB_ARRAY_SIZE( palettes )");
    if (!PaletteManager::Exists()) return;
    for (tbAnimComponent* backdrop : m_backdrop) {
        if (backdrop)
            backdrop->GetRenderObject().m_palette =
                PaletteManager::GetInstance()->GetPalette(kTallyBackdropPalettes[m_backdropEntry], true);
    }
}

void BattleTallyScreen::ExitState(int32 state) {
    if (state != kState_SlideOut) return;
    for (tbAnimComponent* portrait : m_portrait) {
        if (portrait) portrait->SetVisible(false);
    }
    for (tbAnimComponent* backdrop : m_backdrop) {
        if (backdrop) backdrop->SetVisible(false);
    }
}

void BattleTallyScreen::FireConfetti() {
    if (m_hornCount > 0) return;
    // Three a side, facing inward, each a tenth of a second after the one above it.
    for (int32 i = 0; i < kHornCount / 2; ++i) {
        const f32 y = 2.0f + 1.1f * f32(i), z = 0.1f * f32(i), delay = f32(3 - i) * 0.1f;
        AddActor(new DoroDoduzuConfettiHorn(this, tbVector3(-kTallyHornX, y, z), true, uint32(i + 1), delay));
        AddActor(new DoroDoduzuConfettiHorn(this, tbVector3(kTallyHornX, y, z), false, uint32(i + 1), delay));
        m_hornCount += 2;
    }
}

const char* BattleTallyScreen::String(const char* key) const { return HudText::Lookup(m_strings, key); }

tbTextComponent* BattleTallyScreen::MakeText(const char* text, f32 x, f32 y, f32 z, uint32 colour, bool visible) {
    tbTextComponent* t = HudText::Make(this, kTallyFont, text, colour, visible);
    // With the screen's pictures, which the pass orders by their depth: in the HUD pass, drawn
    // first, the pedestals and the panels' frames covered the names and labels on them.
    t->SetRenderPass(&passMenu);
    t->SetPosition(tbVector3(x, y, z));
    return t;
}

bool BattleTallyScreen::IsStoryKind() const { return BattleSettings::GetMode() == BattleSettings::kKind_Story; }

bool BattleTallyScreen::IsTargetsMode() const {
    return BattleSettings::GetBattleMode() == BattleSettings::kGameMode_Targets;
}

f32 BattleTallyScreen::GetColumnX(int32 k, int32 n) {
    switch (n) {
        case 2: return (f32(k) - 0.5f) * 12.8f;
        case 3: return (f32(k) - 1.0f) * 9.6f;
        case 4: return (k >= 0 && k < 4) ? kTallyFourColumns[k] : 0.0f;
        default: return 0.0f;
    }
}

void BattleTallyScreen::FormatStatTime(f32 seconds, char* out, int32 size) {
    const f32 t = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
    const int32 h = int32(t / 3600.0f);
    const int32 m = int32(std::fmod(std::trunc(t / 60.0f), 60.0f));
    const int32 s = int32(std::fmod(std::trunc(t), 60.0f));
    if (h == 0) {
        std::snprintf(out, size_t(size), "%i:%02i:%02i", m, s, int32(std::fmod(std::trunc(t * 100.0f), 100.0f)));
    } else {
        std::snprintf(out, size_t(size), "%i:%02i:%02i", h, m, s);
    }
}

void BattleTallyScreen::GetBestColors(uint32 colour, uint32 out[3]) {
    for (int32 k = 0; k < 3; ++k) {
        uint32 entry = 0xFF000000u;
        for (int32 shift = 0; shift <= 16; shift += 8) {
            const int32 c = int32((colour >> shift) & 0xFFu);
            entry |= uint32(c + (255 - c) * k / 3) << shift;
        }
        out[k] = entry;
    }
}

void BattleTallyScreen::Build() {
    m_stage.Load(this, kTallyLevel, kTallyLayers, kTallyCameraBase, kTallyCameraView);
    BuildStaging();
    BuildColumns();
    BuildTitle();
    // The Chinese, Japanese and Korean scripts stand taller: their result sits a little higher,
    // higher still over the target score's two words.
    const int32 language = tbPlatform::GetInstance().GetLanguage();
    const bool tallScript = language >= 9 && language <= 11;
    f32 resultY = kTallyResultY;
    if (language == 5 || tallScript)
        resultY += (tallScript ? 0.5f : 0.2f) + (IsTargetsMode() ? (tallScript ? 0.2f : 0.1f) : 0.0f);
    m_resultText = MakeText("", 0.0f, resultY, kTallyFrontZ, kTallyResultColor, false);
    m_resultText->SetBox(true, 32.0f, 0.0f, nullptr);
    m_resultText->SetAlignFlags(4);
    m_resultText->SetSpacing(kTallyResultSpacing);
    m_resultText->GetRenderObject().SetOutlineColor(kTallyOutlineColor);
    m_categoryText = MakeText("", 0.0f, kTallyCategoryY, kTallyFrontZ, kTallyWhite, false);
    m_categoryText->SetBox(true, kTallyTitleBox, 0.0f, nullptr);
    m_categoryText->SetAlignFlags(4);
    for (int32 slot = 0; slot < kSlotCount; ++slot) {
        if (IsPresent(slot)) BuildStatRows(slot);
    }
    // The winners of the match count a win; with auto-balance on they also rise a level and
    // everybody else drops one.
    const bool balance = BattleSettings::GetOptions().autoBalance;
    for (int32 slot = 0; slot < kSlotCount; ++slot) {
        BattleSettings::Slot* setup = BattleSettings::GetSlot(slot);
        if (!IsPresent(slot) || !setup) continue;
        if (BattleResults::IsWinner(slot)) ++setup->winCount;
        if (!balance) continue;
        setup->autoBalanceLevel += BattleResults::IsWinner(slot) ? 1 : -1;
        if (setup->autoBalanceLevel < 0) setup->autoBalanceLevel = 0;
    }
    m_currentCategory = IsTargetsMode() ? kCategory_Score : kCategory_KOs;
    ComputeValues();
    // Each human's pad lights in its player's colour.
    for (int32 slot = 0; slot < BattleSettings::kJoinSlotCount && tbInput::Exists(); ++slot) {
        const BattleSettings::Slot* setup = BattleSettings::GetSlot(slot);
        if (!IsPresent(slot) || !setup || setup->computerLevel > 0) continue;
        const int32 channel = tbInput::GetPlayerChannel(slot);
        if (channel >= 0)
            ControllerLight::SetColor(tbInput::GetController(channel), BattleSettings::GetPlayerColor(slot),
                                      ControllerLight::kPriority_Normal);
    }
    if (g_sessionManager.IsFlagSet(kDemoFlag)) g_sessionManager.CountDemoTally();
}

void BattleTallyScreen::UpdateLostPads(f32 dt) {
    const tbControllerDevicePC* device = tbInput::Exists() ? tbInput::GetDevice() : nullptr;
    for (int32 slot = 0; slot < kSlotCount; ++slot) {
        const BattleSettings::Slot* setup = BattleSettings::GetSlot(slot);
        const int32 channel = (device && slot < BattleSettings::kJoinSlotCount) ? tbInput::GetPlayerChannel(slot) : -1;
        const bool lost = IsPresent(slot) && setup && setup->computerLevel == 0 && channel >= 0 &&
                          channel < tbInput::kKeyboardChannel && !device->IsPresent(channel);
        m_padLostTime[slot] = lost ? m_padLostTime[slot] + dt : 0.0f;
    }
}

void BattleTallyScreen::BuildColumns() {
    const bool story = IsStoryKind();
    m_columnCount = 0;
    for (int32 slot = 0; slot < kSlotCount; ++slot) {
        if (!BattleSettings::IsSlotPlaying(slot, !story)) continue;
        BattleSettings::ResolveRandomCharacter(slot, true);
        m_column[slot] = m_columnCount++;
    }
    if (m_columnCount == 0) {
        // Nobody to stand up (a story run left with computers alone): the players get their
        // pads back in order, as the co-op session has them, before the screen asks them.
        PlayerUtil::SetupCoopSession();
        int32 channel = 0;
        for (int32 slot = 0; slot < kSlotCount && tbInput::Exists(); ++slot) {
            const BattleSettings::Slot* setup = BattleSettings::GetSlot(slot);
            if (setup && setup->character != BattleSettings::kNoCharacter) tbInput::SetPlayerChannel(slot, channel++);
        }
    }
    for (int32 slot = 0; slot < kSlotCount; ++slot) {
        if (!IsPresent(slot)) continue;
        const f32 x = GetColumnX(m_column[slot], m_columnCount);
        m_columnX[slot] = x;
        const BattleSettings::Slot* setup = BattleSettings::GetSlot(slot);
        char name[64];
        std::snprintf(name, sizeof(name), String(setup->computerLevel > 0 ? "menu_ai_short" : "menu_player_short"),
                      slot + 1);
        m_nameText[slot] = MakeText(name, x + 0.1f, 0.0f, kTallyNameZ, BattleSettings::GetPlayerColor(slot), true);
        m_placingText[slot] = MakeText("", x, 8.35f, kTallyNameZ, kTallyWhite, false);
        m_readyText[slot] =
            MakeText(String("battle_tally_ready"), x, -2.0f, -5.0f, BattleSettings::GetPlayerColor(slot), false);
        // Until a player is ready his column names the key that readies him: the results
        // otherwise wait a minute on a screen that asks nothing.
        // Centred on the column, just over its panel and in front of the pedestals.
        m_pressText[slot] =
            MakeText(String("battle_press_start"), x, -2.6f, -12.0f, BattleSettings::GetPlayerColor(slot), false);
        m_pressText[slot]->SetAlignFlags(4);
        m_readyText[slot]->SetAlignFlags(4);
        m_valueText[slot] = MakeText("", x, 0.0f, -5.0f, kTallyWhite, false);
        m_fighter[slot] = new tbAnimComponent(&passMenu);
        Anchor(m_fighter[slot]);
        if (MenuAnim::Load(m_fighter[slot], BattleCharacterTable::GetAnimBundle(setup->character + 1)) &&
            PaletteManager::Exists())
            m_fighter[slot]->GetRenderObject().m_palette =
                PaletteManager::GetInstance()->GetPalette(BattleSettings::GetTeamPalette(slot), true);
        AddComponent(m_fighter[slot], true);
        // The crown costume fits the king alone, so wearing it names him. Added after his sprite,
        // the crown follows the frame the sprite has just taken.
        if (BattleSettings::IsSlotWearing(slot, BattleCostumeTable::kCostume_KingCrown)) {
            m_crown[slot] = new FloatingCrown(m_fighter[slot], nullptr, FloatingCrown::kKind_Baron);
            m_crown[slot]->SetShown(true);
            AddComponent(m_crown[slot], true);
        }
        if (setup->character == kMoleCharacter && s_celebrationFactory) {
            m_celebration[slot] = s_celebrationFactory(m_fighter[slot]);
            if (m_celebration[slot]) AddComponent(m_celebration[slot], true);
        }
        char art[32];
        std::snprintf(art, sizeof(art), "%sFlag%s", TallyColourName(BattleSettings::GetColorIndex(slot)),
                      IsTargetsMode() || story ? "Wide" : "");
        m_flag[slot] = MakeSprite(kTallyBundle, art, x, kTallyColumnBase + 7.2f, -12.0f, true);
        std::snprintf(art, sizeof(art), "%sPedestal", TallyColourName(BattleSettings::GetColorIndex(slot)));
        m_pedestal[slot] = MakeSprite(kTallyBundle, art, x, kTallyColumnBase - 2.0f, -11.0f, true);
        BuildPortrait(slot);
        SetPose(slot, "idle", -1);
        SetColumnHeight(slot, 0.0f);
    }
}

void BattleTallyScreen::BuildTitle() {
    const int32 kind = BattleSettings::GetMode();
    const int32 mode = BattleSettings::GetBattleMode();
    const char* kindTitle = kind == BattleSettings::kKind_Versus  ? "title_battle_start"
                            : kind == BattleSettings::kKind_Story ? "title_battle_arcade"
                                                                  : nullptr;
    const char* modeTitle = nullptr;
    if (kind != BattleSettings::kKind_Story) {
        switch (mode) {
            case BattleSettings::kGameMode_Treasure: modeTitle = "battle_goal_gems"; break;
            case BattleSettings::kGameMode_Survival: modeTitle = "battle_mode_survival"; break;
            case 3: modeTitle = "title_battle_practice"; break;
            case BattleSettings::kGameMode_Targets: modeTitle = "battle_mode_targets"; break;
            default: break;
        }
    }
    char text[128] = "";
    if (kindTitle && modeTitle) {
        std::snprintf(text, sizeof(text), String("battle_stageTally_Results"), String(kindTitle), String(modeTitle));
    } else if (kindTitle || modeTitle) {
        std::snprintf(text, sizeof(text), String("battle_stageTally_Results_Single"),
                      String(kindTitle ? kindTitle : modeTitle));
    }
    const bool cropped = tbRenderDevice::Exists() && tbRenderDevice::GetInstance()->IsCroppedHeight();
    const tbVector3& base = m_stage.GetCameraBase();
    m_titleText = MakeText(text, base.x, base.y + (cropped ? kTallyCroppedTitleY : kTallyTitleY), kTallyFrontZ,
                           kTallyWhite, true);
    // Centred on the stage in a box of nearly the screen's width, so a long title wraps rather
    // than running off its right edge.
    m_titleText->SetBox(true, kTallyTitleBox, 0.0f, nullptr);
    m_titleText->SetAlignFlags(4);
}

f32 BattleTallyScreen::GetWeight(int32 category) const {
    if (category < 0 || category >= kTallyCategoryCount) return 0.0f;
    return IsStoryKind() ? kTallyStoryWeights[category] : 1.0f;
}

int32 BattleTallyScreen::GetWeighted(int32 slot, int32 category) const {
    return (IsSlot(slot) && category >= 0 && category < kTallyCategoryCount) ? m_weighted[slot][category] : 0;
}

int32 BattleTallyScreen::GetPlayerCategoryValue(int32 slot, int32 category) const {
    const bool story = IsStoryKind();
    const BattleResults::Record* own = BattleResults::Get(slot, false);
    const BattleResults::Record* kept = BattleResults::Get(slot, story);
    if (!own || !kept) return 0;
    switch (category) {
        case kCategory_Score: return own->gems;
        case kCategory_KOs: return kept->kos;
        case kCategory_Lives: return story ? kept->deaths : BattleSettings::GetStockCount(slot) - kept->deaths;
        case kCategory_Gold: return kept->gems;
        default: return 0;
    }
}

int32 BattleTallyScreen::GetCategoryValue(int32 slot, int32 category) const {
    if (IsTargetsMode() || IsStoryKind()) return GetPlayerCategoryValue(slot, category);
    const int32 team = BattleSettings::GetColorIndex(slot);
    int32 sum = 0;
    for (int32 other = 0; other < kSlotCount; ++other) {
        if (IsPresent(other) && BattleSettings::GetColorIndex(other) == team)
            sum += GetPlayerCategoryValue(other, category);
    }
    return sum;
}

void BattleTallyScreen::ComputeValues() {
    const bool story = IsStoryKind();
    const bool treasure = BattleSettings::GetBattleMode() == BattleSettings::kGameMode_Treasure;
    for (int32 slot = 0; slot < kSlotCount; ++slot) {
        if (!IsPresent(slot)) continue;
        // With a stock the lives left decide who is out of the treasure match: the match's own
        // count, which a roulette rule may have dealt whatever the set-up's option says.
        const BattleResults::Record* record = BattleResults::Get(slot);
        m_out[slot] = treasure && record && record->livesLimited && GetCategoryValue(slot, kCategory_Lives) <= 0;
        m_anyOut = m_anyOut || m_out[slot];
    }
    for (int32& largest : m_largest) largest = 0;
    m_largestTotal = 0;
    for (int32 slot = 0; slot < kSlotCount; ++slot) {
        if (!IsPresent(slot)) continue;
        int32 total = 0;
        for (int32 category = 0; category < kTallyCategoryCount; ++category) {
            const bool skipped = !story && category == (treasure ? kCategory_Lives : kCategory_Gold);
            const int32 value = skipped ? 0 : int32(f32(GetCategoryValue(slot, category)) * GetWeight(category));
            m_weighted[slot][category] = value;
            if (value > m_largest[category]) m_largest[category] = value;
            total += value;
        }
        m_total[slot] = total < 0 ? 0 : total;
        if (m_total[slot] > m_largestTotal) m_largestTotal = m_total[slot];
    }
    if (m_largestTotal > kTotalCap) m_largestTotal = kTotalCap;
    // The counting adds each category's value on top of the running totals.
    for (int32& total : m_total) total = 0;
}

void BattleTallyScreen::SetColumnHeight(int32 slot, f32 height) {
    if (!IsSlot(slot)) return;
    m_height[slot] = TallyClampF(height);
    const f32 top = m_height[slot] * kTallyColumnTop + kTallyColumnBase;
    if (m_nameText[slot]) m_nameText[slot]->SetPosition(tbVector3(m_columnX[slot] + 0.1f, top - 2.2f, -5.0f));
    PlaceOverHead(slot);
    if (m_fighter[slot])
        m_fighter[slot]->SetOffset(tbVector3(m_columnX[slot] + m_defeatShift[slot], top - 0.2f + m_bob[slot], -10.0f));
    if (m_pedestal[slot]) {
        const f32 y = top - 2.0f;
        m_pedestal[slot]->SetOffset(tbVector3(m_columnX[slot], y, -11.0f));
        // A pedestal sunk behind its shown statistics panel is covered but for a sliver under
        // the panel's foot at the screen's edge: it goes with the column it carried.
        const TiledRectAnim* panel = m_panelFrame[slot];
        const bool covered = panel && panel->IsVisible() && y + kTallyPedestalHalfHeight <= panel->GetPosition().y;
        m_pedestal[slot]->SetVisible(!covered);
    }
}

void BattleTallyScreen::PlaceOverHead(int32 slot) {
    // Over the fighter's head as its pose stands now (a celebration's frames are taller): the
    // count, and over it the call to confirm and the ready mark, which at a fixed height stood
    // over the fighter's feet and its pedestal.
    const f32 top = m_height[slot] * kTallyColumnTop + kTallyColumnBase;
    f32 y = top - 0.2f + m_bob[slot] + FighterHeight(slot) + kTallyCountGap;
    // A column that sinks behind its shown statistics panel leaves its count and its call to
    // confirm over the panel's top, not across its edge.
    if (m_panelFrame[slot] && m_panelFrame[slot]->IsVisible() && m_indicator[slot])
        y = std::max(y, m_indicator[slot]->GetPosition().y + kTallyOverPanel);
    if (m_valueText[slot]) m_valueText[slot]->SetPosition(tbVector3(m_columnX[slot], y, kTallyCountZ));
    for (tbTextComponent* text : {m_readyText[slot], m_pressText[slot]}) {
        if (text) text->SetPosition(tbVector3(m_columnX[slot], y + kTallyReadyGap, kTallyCountZ));
    }
}

f32 BattleTallyScreen::FighterHeight(int32 slot) const {
    // The fighter's picture from its feet up, 3.2 before its frame is known.
    constexpr f32 kUnknownHeight = 3.2f;
    const tbAnimComponent* sprite = m_fighter[slot];
    if (!sprite) return kUnknownHeight;
    const tbVector3 size = sprite->GetFrameSize() * 0.1f;
    if (size.y <= 0.0f) return kUnknownHeight;
    return sprite->GetFrameCenter().y * 0.1f + size.y * 0.5f;
}

void BattleTallyScreen::SetPose(int32 slot, const char* pose, int32 loops) {
    if (!IsSlot(slot)) return;
    m_pose[slot] = pose;
    tbAnimComponent* sprite = m_fighter[slot];
    if (sprite && sprite->CanPlaySequence(pose)) sprite->PlaySequence(pose, loops, 1.0f, true);
}

int32 BattleTallyScreen::GetSlotCharacter(int32 slot) const {
    const BattleSettings::Slot* setup = BattleSettings::GetSlot(slot);
    return setup ? setup->character : BattleSettings::kNoCharacter;
}

void BattleTallyScreen::UpdatePoses() {
    for (int32 slot = 0; slot < kSlotCount; ++slot) {
        tbAnimComponent* sprite = m_fighter[slot];
        if (!IsPresent(slot) || !sprite) continue;
        PlaceOverHead(slot);
        // A celebration runs its intro, its loop, then its outro and holds.
        const int32 id = GetSlotCharacter(slot);
        if (std::strcmp(m_pose[slot], "celebrateIntro") == 0 && sprite->HasFinished("celebrateIntro")) {
            SetPose(slot, "celebrate", (id == kTallyCharacterBrief1 || id == kTallyCharacterBrief2) ? 3 : -1);
        } else if (std::strcmp(m_pose[slot], "celebrate") == 0 && sprite->HasFinished("celebrate") &&
                   sprite->CanPlaySequence("celebrateOutro")) {
            SetPose(slot, "celebrateOutro", 1);
        } else if (std::strcmp(m_pose[slot], "celebrateOutro") == 0 && sprite->HasFinished("celebrateOutro") &&
                   sprite->CanPlaySequence("celebrateOutroHold")) {
            SetPose(slot, "celebrateOutroHold", -1);
        }
        // One celebrating fighter turns about after its first two frames; another bobs.
        const bool celebrating = std::strncmp(m_pose[slot], "celebrate", 9) == 0;
        if (celebrating && id == kTallyCharacterTurner)
            sprite->SetScale(tbVector3(sprite->GetFrame() < 2 ? 1.0f : -1.0f, 1.0f, 1.0f));
        if (celebrating && id == kTallyCharacterBobber) {
            m_bob[slot] = 0.5f * std::sin(2.0f * m_clock);
            SetColumnHeight(slot, m_height[slot]);
        }
        // A fighter still standing crouches while its player holds down.
        const bool down = SlotPressed(slot, "down");
        if (down && std::strcmp(m_pose[slot], "idle") == 0) SetPose(slot, "idleDown", -1);
        if (!down && std::strcmp(m_pose[slot], "idleDown") == 0) SetPose(slot, "idle", -1);
    }
}

bool BattleTallyScreen::SlotPressed(int32 slot, const char* action) const {
    const BattleSettings::Slot* setup = BattleSettings::GetSlot(slot);
    if (!setup || setup->computerLevel > 0 || slot >= BattleSettings::kJoinSlotCount) return false;
    const int32 channel = tbInput::GetPlayerChannel(slot);
    const tbController* controller = channel >= 0 ? tbInput::GetController(channel) : nullptr;
    return controller && controller->ActionPressed(action) != 0.0f;
}

bool BattleTallyScreen::HumanPressed(const char* action) const {
    for (int32 slot = 0; slot < kSlotCount; ++slot) {
        if (IsPresent(slot) && SlotPressed(slot, action)) return true;
    }
    return false;
}

void BattleTallyScreen::SetState(int32 state) { m_requested = state; }

void BattleTallyScreen::EnterState(int32 state) {
    if (m_state >= 0) ExitState(m_state);
    m_state = state;
    m_stateTime = 0.0f;
    switch (state) {
        case kState_Opening: m_curtainTween.Start(kTweenCurve_Linear, 1.5f); break;
        case kState_Pause: m_curtainTween.Start(kTweenCurve_Linear, 1.5f); break;
        case kState_Counting:
            PlaceCurtains(0, kTallyCurtainOpen);
            for (bool& finished : m_finished) finished = false;
            for (bool& played : m_countingSoundPlayed) played = false;
            for (bool& played : m_doneSoundPlayed) played = false;
            m_allCounted = false;
            ShowCategory();
            for (int32 slot = 0; slot < kSlotCount; ++slot) {
                if (IsPresent(slot) && !m_out[slot] && std::strcmp(m_pose[slot], "idleDown") != 0 &&
                    std::strcmp(m_pose[slot], "idle") != 0)
                    SetPose(slot, "idle", -1);
            }
            break;
        case kState_Spotlight: EnterSpotlight(); break;
        case kState_SlideOut:
            for (int32 i = 0; i < m_winnerCount; ++i) {
                SetColumnHeight(m_winners[i], 1.0f);
                // Each portrait leaves toward its facing, the last one farthest.
                const int32 n = m_winnerCount > 4 ? 4 : m_winnerCount;
                if (i >= n) continue;
                m_portraitTween[i].m_begin = 0.0f;
                m_portraitTween[i].m_change = 30.0f + 10.0f * f32(n - 1 - i);
                m_portraitTween[i].Start(kTweenCurve_OutQuad, 0.4f);
            }
            break;
        case kState_Results: EnterResults(); break;
        default: break;
    }
}

void BattleTallyScreen::ShowCategory() {
    TB_ASSERT(m_currentCategory < kTallyCategoryCount, "m_currentCategory < kTallyCategoryCount");
    if (m_currentCategory >= kTallyCategoryCount) {
        SetState(kState_Spotlight);
        return;
    }
    const char* const* titles = IsStoryKind() ? kTallyStoryTitles : kTallyCategoryTitles;
    m_categoryText->SetText(String(titles[m_currentCategory]));
    m_categoryText->SetVisible(true);
}

void BattleTallyScreen::UpdateCounting(bool pressed) {
    const int32 category = m_currentCategory;
    if (category < 0 || category >= kTallyCategoryCount) return;
    const bool story = IsStoryKind();
    const int32 largest = m_largest[category];
    // The count runs at least 2.4 a second and never longer than 3 s, for the story's negative
    // deaths as for the rest: its pace follows the largest size of a value.
    int32 widest = 0;
    for (int32 slot = 0; slot < kSlotCount; ++slot) {
        const int32 value = IsPresent(slot) ? m_weighted[slot][category] : 0;
        if ((value < 0 ? -value : value) > widest) widest = value < 0 ? -value : value;
    }
    const f32 t = m_stateTime - 0.4f;
    f32 count = t <= 0.0f ? 0.0f : std::fmax(t * 2.4f, t / 3.0f * f32(widest));
    if (pressed) count = f32(kTotalCap) * 100.0f;
    bool changed = false, all = true;
    for (int32 slot = 0; slot < kSlotCount; ++slot) {
        if (!IsPresent(slot)) continue;
        const int32 value = m_weighted[slot][category];
        const int32 step = value >= 0 ? int32(std::fmin(count, f32(value))) : -int32(std::fmin(count, f32(-value)));
        int32 number = story ? step + m_total[slot] : step;
        number = TallyClamp(number, 0, kTotalCap);
        if (number != m_shown[slot] || m_stateTime <= 0.0f) changed = changed || number != m_shown[slot];
        m_shown[slot] = number;
        m_finished[slot] = step == value;
        all = all && m_finished[slot];
        char digits[16], text[128];
        std::snprintf(digits, sizeof(digits), "%i", number);
        std::snprintf(text, sizeof(text), kTallyCategoryFormats[category], digits);
        m_valueText[slot]->SetText(text);
        m_valueText[slot]->SetVisible(true);
        f32 h;
        if (story) {
            h = m_largestTotal > 0 ? f32(number) / f32(m_largestTotal) : 0.0f;
        } else {
            const f32 f = largest > 0 ? TallyClampF(f32(step) / f32(largest)) : 0.0f;
            h = category == kCategory_Score ? f : (category == kCategory_KOs ? 0.4f * f : 0.4f + 0.6f * f);
        }
        SetColumnHeight(slot, h);
    }
    if (changed) PlayCountSound(category);
    if (t > 0.0f || pressed) {
        for (int32 slot = 0; slot < kSlotCount; ++slot) {
            if (!IsPresent(slot)) continue;
            bool& played = m_finished[slot] ? m_doneSoundPlayed[slot] : m_countingSoundPlayed[slot];
            if (played) continue;
            played = true;
            MenuSound::Play(m_sound, m_finished[slot] ? kTallyReadySound : kTallyCountingSound, MenuSound::kScene_Game);
        }
    }
    if (all && !m_allCounted) {
        m_allCounted = true;
        if (m_sound.IsPlaying(kTallyTickSound)) {
            m_sound.Stop(kTallyTickSound, false);
            MenuSound::Play(m_sound, kTallyTickEndSound, MenuSound::kScene_Game);
        }
        m_sound.Stop(kTallyRollSound, false);
    }
    if (all && (m_stateTime >= 1.0f || pressed)) {
        for (int32 slot = 0; slot < kSlotCount; ++slot) {
            if (!IsPresent(slot)) continue;
            m_total[slot] += m_weighted[slot][category];
            if (m_total[slot] < 0) m_total[slot] = 0;
        }
        SetState(kState_Pause);
    }
}

void BattleTallyScreen::PlayCountSound(int32 category) {
    const bool story = IsStoryKind();
    if (category == kCategory_KOs) {
        // The knock-out tick runs a little low and no faster than its own length.
        if (m_lastKoSound >= 0.0f && m_stateTime - m_lastKoSound < kTallyKoSoundGap) return;
        m_lastKoSound = m_stateTime;
        tbSoundHandle handle;
        if (tbSoundManager::GetInstance().IsInitialised()) m_sound.Play(handle, kTallyKoSound, MenuSound::kScene_Game);
        if (!handle.IsEmpty()) handle->SetPitch(kTallyKoPitch);
        handle.Release();
        return;
    }
    // Scores tick on one long sound; lives and gold clink, except the story's gold, which ticks.
    if (category == kCategory_Score || (category == kCategory_Gold && story)) {
        if (!m_sound.IsPlaying(kTallyTickSound)) MenuSound::Play(m_sound, kTallyTickSound, MenuSound::kScene_Game);
        return;
    }
    MenuSound::Play(m_sound, kTallyCountSound, MenuSound::kScene_Game);
    MenuSound::Play(m_sound, kTallyClinkSound, MenuSound::kScene_Game);
}

void BattleTallyScreen::NextCategory() {
    const int32 current = m_currentCategory;
    if (IsStoryKind()) {
        int32 at = 0;
        while (at < kTallyCategoryCount && kTallyStoryOrder[at] != current) ++at;
        if (at + 1 >= kTallyCategoryCount) {
            SetState(kState_Results);
            return;
        }
        m_currentCategory = kTallyStoryOrder[at + 1];
        SetState(kState_Counting);
        return;
    }
    if (IsTargetsMode()) {
        SetState(kState_Results);
        return;
    }
    const bool survival = BattleSettings::GetBattleMode() == BattleSettings::kGameMode_Survival;
    int32 next = -1;
    if (survival) {
        next = current == kCategory_KOs ? kCategory_Lives : -1;
    } else if (current == kCategory_KOs) {
        next = m_anyOut ? kCategory_Lives : kCategory_Gold;
    } else if (current == kCategory_Lives) {
        next = kCategory_Gold;
    }
    if (next < 0) {
        SetState(kState_Spotlight);
        return;
    }
    if (next == kCategory_Gold && m_anyOut) {
        for (int32 slot = 0; slot < kSlotCount; ++slot) {
            if (IsPresent(slot) && m_out[slot]) SetPose(slot, "death", 1);
            m_fallFrom[slot] = m_height[slot];
        }
        MenuSound::Play(m_sound, kTallyFallSound, MenuSound::kScene_Game);
        m_falling = true;
        m_fallTween.Start(kTweenCurve_Linear, 1.0f);
    }
    m_currentCategory = next;
    SetState(kState_Counting);
}

void BattleTallyScreen::EnterSpotlight() {
    m_winnerCount = 0;
    for (int32 slot = 0; slot < kSlotCount && m_winnerCount < 4; ++slot) {
        if (IsPresent(slot) && BattleResults::IsWinner(slot)) m_winners[m_winnerCount++] = slot;
    }
    bool mixed = false;
    for (int32 i = 1; i < m_winnerCount; ++i) {
        mixed = mixed || BattleSettings::GetColorIndex(m_winners[i]) != BattleSettings::GetColorIndex(m_winners[0]);
    }
    if (m_winnerCount == 0 || IsTargetsMode() || IsStoryKind() || mixed) {
        SetState(kState_Results);
        return;
    }
    MenuSound::Play(m_sound, kTallySpotlightSound, MenuSound::kScene_Game);
    MenuSound::Play(m_sound, kTallyOpenSound, MenuSound::kScene_Game);
    m_speaker = m_winners[tbRandom::Next() % uint32(m_winnerCount)];
    m_victoryLine = nullptr;
    m_curtainTween.Start(kTweenCurve_OutExpo, 0.4f);
    for (int32 i = 0; i < kCurtainCount; ++i) m_curtain[1][i]->SetVisible(true);
    PlaceCurtains(1, kTallyCurtainSpotlight);
    for (int32 i = 0; i < m_winnerCount; ++i) {
        tbAnimComponent* portrait = m_portrait[m_winners[i]];
        if (!portrait) continue;
        portrait->SetScale(tbVector3(f32(GetPortraitFacing(i)), 1.0f, 1.0f));
        tbVector3 at = GetPortraitPlace(i);
        at.x -= f32(GetPortraitFacing(i)) * (30.0f + 10.0f * f32(i));
        portrait->SetOffset(at);
        portrait->SetVisible(true);
    }
}

void BattleTallyScreen::UpdateSpeakerLight(f32 t) {
    m_speakerBlinking = false;
    bool humanWinner = false;
    for (int32 i = 0; i < m_winnerCount; ++i) {
        const BattleSettings::Slot* setup = BattleSettings::GetSlot(m_winners[i]);
        humanWinner = humanWinner || (setup && setup->computerLevel == 0);
    }
    if (!humanWinner || !IsPresent(m_speaker) || m_speaker >= BattleSettings::kJoinSlotCount || !tbInput::Exists())
        return;
    const int32 channel = tbInput::GetPlayerChannel(m_speaker);
    tbController* controller = channel >= 0 ? tbInput::GetController(channel) : nullptr;
    if (!controller || GetLostPadTime(m_speaker) >= kLostPadTime) return;
    const uint32 colour = std::fmod(t, 0.2f) <= 0.1f ? BattleSettings::GetPlayerColor(m_speaker) : kTallyWhite;
    ControllerLight::SetColor(controller, colour, ControllerLight::kPriority_Normal);
    m_speakerBlinking = true;
}

void BattleTallyScreen::EnterResults() {
    FireConfetti();
    MenuSound::Play(m_sound, kTallyResultSound, MenuSound::kScene_Game);
    if (m_blackout) m_blackout->SetVisible(false);
    const bool story = IsStoryKind();
    if (story) PickStoryWinners();
    CollectWinners(story);
    ShowPlacings();

    char text[kTallyResultTextSize];
    uint32 colour = kTallyResultColor;
    if (IsTargetsMode()) {
        ComposeTargetsResult(text, sizeof(text));
    } else if (m_winnerCount == 0) {
        std::snprintf(text, sizeof(text), "%s", String("battle_draw"));
    } else {
        colour = ComposeWinnersResult(text, sizeof(text));
    }
    m_resultText->SetText(text);
    m_resultText->SetColor(colour);
    m_resultText->SetVisible(true);
    m_categoryText->SetVisible(false);
    m_resultsTween.Start(kTweenCurve_Linear, kTallyResultsTime);
    for (int32 slot = 0; slot < kSlotCount; ++slot) m_sinkFrom[slot] = m_height[slot];
    PoseResults();
}

void BattleTallyScreen::PickStoryWinners() {
    int32 best = 0;
    for (int32 slot = 0; slot < kSlotCount; ++slot) {
        if (IsPresent(slot) && m_total[slot] > best) best = m_total[slot];
    }
    for (int32 slot = 0; slot < kSlotCount; ++slot) {
        if (IsPresent(slot)) BattleResults::SetWinner(slot, m_total[slot] == best);
    }
}

void BattleTallyScreen::CollectWinners(bool story) {
    m_winnerCount = 0;
    for (int32 slot = 0; slot < kSlotCount; ++slot) {
        if (!IsPresent(slot) || !BattleResults::IsWinner(slot)) continue;
        m_winners[m_winnerCount++] = slot;
        SetColumnHeight(slot, 1.0f);
    }
    m_singleWinner = m_winnerCount == 1 ? m_winners[0] : -1;
    for (int32 slot = 0; slot < kSlotCount && story; ++slot) {
        BattleSettings::Slot* setup = BattleSettings::GetSlot(slot);
        if (IsPresent(slot) && setup)
            setup->lastStoryPlacing = (BattleResults::IsWinner(slot) || m_winnerCount == 0) ? 0 : 1;
    }
}

void BattleTallyScreen::ShowPlacings() {
    for (int32 slot = 0; slot < kSlotCount; ++slot) {
        const BattleSettings::Slot* setup = BattleSettings::GetSlot(slot);
        if (!IsPresent(slot) || !setup || setup->lastPlacement < 0) continue;
        const int32 placing = TallyClamp(setup->lastPlacement, 0, int32(TB_ARRAY_SIZE(kTallyPlacings)) - 1);
        m_placingText[slot]->SetText(String(kTallyPlacings[placing]));
        m_placingText[slot]->SetVisible(true);
    }
}

void BattleTallyScreen::ComposeTargetsResult(char* text, size_t size) {
    int32 sum = 0;
    for (int32 slot = 0; slot < kSlotCount; ++slot)
        sum += IsPresent(slot) ? GetPlayerCategoryValue(slot, kCategory_Score) : 0;
    const int32 index = BattleTargetManager::GetTargetIndex();
    const bool record = sum > int32(BattleSettings::GetTargetHighScore(index, true));
    std::snprintf(text, size, "%s %i", String(record ? "stageTally_NewHighScore" : "stageTally_HighScore"), sum);
    if (record) BattleSettings::SetTargetHighScore(index, true, uint32(sum));
    if (sum > int32(BattleSettings::GetTargetHighScore(index, false))) {
        BattleSettings::SetTargetHighScore(index, false, uint32(sum));
        BattleSettings::SaveIfAllowed();
    } else if (record) {
        BattleSettings::SaveIfAllowed();
    }
}

uint32 BattleTallyScreen::ComposeWinnersResult(char* text, size_t size) {
    uint32 colour = kTallyResultColor;
    bool mixed = false;
    for (int32 i = 1; i < m_winnerCount; ++i)
        mixed = mixed || BattleSettings::GetColorIndex(m_winners[i]) != BattleSettings::GetColorIndex(m_winners[0]);
    std::snprintf(text, size, "%s%s", String(mixed ? "battle_draw_m" : "stageTally_Winner"),
                  m_winnerCount == 1 ? " " : "\n");
    for (int32 i = 0; i < m_winnerCount; ++i) {
        const int32 slot = m_winners[i];
        const bool computer = BattleSettings::GetSlot(slot)->computerLevel > 0;
        char name[kTallyNameTextSize];
        std::snprintf(name, sizeof(name), String(computer ? "menu_ai_short" : "menu_player_short"), slot + 1);
        std::strncat(text, name, size - std::strlen(text) - 2);
        if (i + 1 < m_winnerCount) std::strncat(text, " ", size - std::strlen(text) - 1);
        colour = BattleSettings::GetPlayerColor(slot);
    }
    if (mixed) colour = kTallyMixedTeamsColor;
    return colour;
}

void BattleTallyScreen::PoseResults() {
    for (int32 slot = 0; slot < kSlotCount; ++slot) {
        if (!IsPresent(slot)) continue;
        const int32 id = GetSlotCharacter(slot);
        const bool crier = id == kTallyCharacterCrier;
        if (BattleResults::IsWinner(slot)) {
            const bool intro = m_fighter[slot] && m_fighter[slot]->CanPlaySequence("celebrateIntro");
            SetPose(slot, intro ? "celebrateIntro" : "celebrate", (intro || id == kTallyCharacterOnce) ? 1 : -1);
        } else if (!m_out[slot]) {
            // Two fighters fall forward from where they stand.
            if (id == kTallyCharacterFallFar || id == kTallyCharacterFallNear) {
                m_defeatShift[slot] = id == kTallyCharacterFallFar ? kTallyFallFarShift : kTallyFallNearShift;
                SetColumnHeight(slot, m_height[slot]);
            }
            SetPose(slot, crier ? "cry" : "death", crier ? -1 : 1);
        }
    }
}

void BattleTallyScreen::UpdateReady(f32 dt) {
    const f32 t = m_stateTime;
    bool humanWaiting = false;
    bool pressedNow = false;
    for (int32 slot = 0; slot < kSlotCount; ++slot) {
        const BattleSettings::Slot* setup = BattleSettings::GetSlot(slot);
        if (!IsPresent(slot) || setup->computerLevel > 0) continue;
        const bool pressed = SlotPressed(slot, "buttonA") || SlotPressed(slot, "start");
        // A player whose pad is gone cannot press: he is made ready once the results have run a while.
        const bool padLost = t >= kLostPadReadyTime && GetLostPadTime(slot) >= kLostPadTime;
        if (t >= 2.0f && !m_ready[slot] && (pressed || padLost)) {
            m_ready[slot] = true;
            m_readyTime[slot] = 0.0f;
            m_humanPressed = pressedNow = true;
            MenuSound::Play(m_sound, kTallyConfirmSound, MenuSound::kScene_Game);
        } else if (m_ready[slot] && !m_locked && SlotPressed(slot, "buttonB")) {
            m_ready[slot] = false;
            MenuSound::Play(m_sound, kTallyCancelSound, MenuSound::kScene_Game);
        }
        humanWaiting = humanWaiting || !m_ready[slot];
    }
    (void)pressedNow;
    for (int32 slot = 0; slot < kSlotCount; ++slot) {
        const BattleSettings::Slot* setup = BattleSettings::GetSlot(slot);
        if (!IsPresent(slot) || setup->computerLevel == 0 || t < 2.0f) continue;
        if (!humanWaiting && !m_ready[slot]) {
            m_ready[slot] = true;
            m_readyTime[slot] = 0.0f;
        } else if (humanWaiting && !m_locked) {
            m_ready[slot] = false;
        }
    }
    if (t >= kReadyLock || (m_humanPressed && t >= kReadyLockAfterPress)) {
        m_locked = true;
        for (int32 slot = 0; slot < kSlotCount; ++slot) m_ready[slot] = m_ready[slot] || IsPresent(slot);
    }
    bool everyone = true;
    for (int32 slot = 0; slot < kSlotCount; ++slot) {
        if (!IsPresent(slot)) continue;
        if (m_ready[slot]) m_readyTime[slot] += dt;
        everyone = everyone && m_ready[slot] && (m_locked || m_readyTime[slot] >= 1.0f);
        m_readyText[slot]->SetVisible(m_ready[slot]);
        m_pressText[slot]->SetVisible(t >= 2.0f && !m_ready[slot] && !m_locked &&
                                      BattleSettings::GetSlot(slot)->computerLevel == 0);
        const bool blinkWhite = m_readyTime[slot] < 0.6f && std::fmod(m_readyTime[slot], 0.2f) > 0.1f;
        m_readyText[slot]->SetColor(blinkWhite ? kTallyWhite : BattleSettings::GetPlayerColor(slot));
        for (int32 index = 0; index < kStatCount; ++index) {
            if (m_statLabel[slot][index] && t >= 2.0f) m_statLabel[slot][index]->SetVisible(!m_ready[slot] || m_locked);
            if (m_statValue[slot][index] && t >= 2.0f) m_statValue[slot][index]->SetVisible(!m_ready[slot] || m_locked);
        }
    }
    if (t > 2.5f && everyone && !tbGameFlow::IsChangingState()) Leave();
}

void BattleTallyScreen::UpdateState(f32 dt) {
    const f32 before = m_stateTime;
    m_stateTime += dt;
    const f32 t = m_stateTime;
    const bool press = HumanPressed("buttonA") || HumanPressed("start");
    switch (m_state) {
        case kState_Opening:
            // The curtains part after a quarter of a second.
            if (t > 0.25f) {
                m_curtainTween.Update(before < 0.25f ? t - 0.25f : dt);
                PlaceCurtains(0, kTallyCurtainOpen * m_curtainTween.m_value);
            }
            if (t >= 2.0f || (t > 0.25f && press)) SetState(kState_Counting);
            break;
        case kState_Counting: UpdateCounting(press && t > 0.4f); break;
        case kState_Pause:
            m_curtainTween.Update(dt);
            if (before < 0.25f && t >= 0.25f) MenuSound::Play(m_sound, kTallyPauseSound, MenuSound::kScene_Game);
            if (t >= 2.0f || (t > 0.25f && press)) NextCategory();
            break;
        case kState_Spotlight: {
            UpdateSpotlight(before, t);
            UpdateSpeakerLight(t);
            DialogueManager& dialogue = DialogueManager::GetInstance();
            if (before < kSpotlightLineTime && t >= kSpotlightLineTime) {
                // The line's text may name how many lines the speaker has given before.
                if (const BattleSettings::Slot* speaker = BattleSettings::GetSlot(m_speaker))
                    g_sessionManager.GetPlayerRecord(0).m_battleWord = speaker->quoteCounter;
                m_victoryLine = BattleSettings::PickVictoryLine(m_speaker);
                if (m_victoryLine) {
                    // While the speaker's pad blinks the winners read the line on, else anybody;
                    // the speaker's slot speaks it.
                    static constexpr int32 kAllSlots[kSlotCount] = {0, 1, 2, 3, 4, 5, 6, 7};
                    dialogue.Stop();
                    if (m_speakerBlinking)
                        dialogue.SetInputDevices(m_winnerCount, m_winners);
                    else
                        dialogue.SetInputDevices(kSlotCount, kAllSlots);
                    dialogue.SetVersusSlot(m_speaker);
                    // Over the spotlight: the screen's own pictures are drawn after the
                    // dialogue's usual pass and covered the line.
                    dialogue.SetRenderPass(&passTop);
                    if (!dialogue.ShowDialogue(m_victoryLine, false, false)) m_victoryLine = nullptr;
                }
            }
            const bool read = !m_victoryLine || !dialogue.IsRunning();
            if (t > kSpotlightMaxTime && !read) dialogue.Stop();
            if ((t > kSpotlightLineTime && read) || t > kSpotlightMaxTime) SetState(kState_SlideOut);
            break;
        }
        case kState_SlideOut: {
            UpdateSlideOut(before, t);
            const int32 n = m_winnerCount > 4 ? 4 : m_winnerCount;
            if (t >= f32(n - 1) * 0.1f + 0.4f) SetState(kState_Results);
            break;
        }
        case kState_Results:
            if (before < 2.0f && t >= 2.0f) ShowStatPanels();
            if (before < 1.0f && t >= 1.0f) MenuSound::Play(m_sound, kTallyReadySound, MenuSound::kScene_Game);
            if (before < 1.25f && t >= 1.25f) MenuSound::Play(m_sound, kTallyCountingSound, MenuSound::kScene_Game);
            m_resultsTween.Update(dt);
            m_curtainTween.Update(dt);
            if (t > 1.0f) {
                for (int32 slot = 0; slot < kSlotCount; ++slot) {
                    if (IsPresent(slot) && !BattleResults::IsWinner(slot) && !m_out[slot])
                        SetColumnHeight(slot, m_sinkFrom[slot] - 2.0f * m_resultsTween.m_value);
                }
            }
            PlaceCurtains(0, kTallyCurtainOpen + 0.8f * m_curtainTween.m_value);
            UpdateReady(dt);
            break;
        default: break;
    }
    // Fighters out of lives fall with their columns from the gold count on.
    if (m_falling) {
        m_fallTween.Update(dt);
        for (int32 slot = 0; slot < kSlotCount; ++slot) {
            if (IsPresent(slot) && m_out[slot]) SetColumnHeight(slot, m_fallFrom[slot] - 2.0f * m_fallTween.m_value);
        }
    }
    for (int32 slot = 0; slot < kSlotCount; ++slot) {
        if (m_placingText[slot]) m_placingText[slot]->SetColor(kTallyWhite);
    }
    UpdatePoses();
}

void BattleTallyScreen::Update(float dt) {
    m_stage.Update(dt);
    m_clock += dt;
    UpdateLostPads(dt);
    if (m_requested != m_state) EnterState(m_requested);
    UpdateState(dt);
    tbEnv::Update(dt);
    DialogueManager::GetInstance().Update(dt);
}

void BattleTallyScreen::Leave() {
    ++m_leaveCount;
    if (g_sessionManager.IsFlagSet(kDemoFlag) && g_sessionManager.GetDemoTallyCount() >= kDemoTallies &&
        !g_sessionManager.IsDemoContinue()) {
        tbGameFlow::ChangeState(GAMESTATE_MENU_DEMOEND, kTransition_SidesOpen, kTransition_SidesClose);
        return;
    }
    int32 next = tbGameFlow::GetPreviousState() == GAMESTATE_BATTLE_STORY_OUTRO ? GAMESTATE_BATTLE_TITLE
                                                                                : GAMESTATE_BATTLE_SETUP;
    const int32 kind = BattleSettings::GetMode();
    const bool revealKind = kind == BattleSettings::kKind_Versus || kind == BattleSettings::kKind_Targets ||
                            tbGameFlow::GetPreviousState() == GAMESTATE_BATTLE_STORY_OUTRO;
    if (revealKind && BattleUnlocks::HasUnseenUnlock()) {
        BattleSettings::SetUnlockShowReturnState(next);
        next = GAMESTATE_BATTLE_UNLOCKS_SHOW;
    }
    tbGameFlow::ChangeState(next, kTransition_SidesOpen, kTransition_SidesClose);
}

// --- Statistics panels -------------------------------------------------------------------------

int32 BattleTallyScreen::GetStat(int32 slot, int32 index) const {
    const bool story = IsStoryKind();
    const BattleResults::Record* own = BattleResults::Get(slot, false);
    const BattleResults::Record* kept = BattleResults::Get(slot, story);
    if (!own || !kept) return 0;
    switch (index) {
        case kStat_KOs: return kept->kos;
        case kStat_Deaths: return kept->deaths;
        case kStat_Damage: return kept->damage / 2;
        case kStat_Gems: return kept->gems;
        case kStat_Food: return kept->food;
        case kStat_Powerups: return kept->powerups;
        case kStat_Time: return story ? 0 : int32(own->runTime);
        case kStat_Score: return story ? 0 : own->gems;
        case kStat_TargetsHit: return story ? 0 : own->targetsHit;
        case kStat_Chain: return story ? 0 : own->chain;
        case kStat_Accuracy: return story ? 0 : own->accuracy;
        default: return 0;
    }
}

BattleTallyScreen::TallyStatLayout BattleTallyScreen::GetStatLayout(int32 language) {
    // Taller scripts need more room: their rows start higher, stand farther apart and drop
    // their values further under the label line.
    TallyStatLayout layout;
    switch (language) {
        case 5: layout = {1.2f, 1.2f, 0.2f, 0.0f}; break;
        case 9: layout = {1.6f, 1.3f, 0.3f, 0.0f}; break;
        case 10: layout = {1.9f, 1.3f, 0.4f, 0.0f}; break;
        case 11: layout = {1.9f, 1.3f, 0.5f, 0.0f}; break;
        default: break;
    }
    if (language != 0) layout.labelShift = 0.2f;
    return layout;
}

void BattleTallyScreen::BuildStatRows(int32 slot) {
    const bool targets = IsTargetsMode();
    const BattleSettings::Options& options = BattleSettings::GetOptions();
    const bool items = options.itemFrequency != 0 && options.itemsOn;
    bool food = false;
    for (int32 item : kTallyFoodItems) {
        const BattleItem* entry = BattleItemTable::Get(item);
        food = food || (entry && BattleSettings::IsItemEnabled(entry->itemId));
    }
    bool shown[kStatCount] = {};
    if (targets) {
        for (int32 index = kStat_Time; index <= kStat_Accuracy; ++index) shown[index] = true;
    } else {
        shown[kStat_KOs] = shown[kStat_Deaths] = shown[kStat_Damage] = true;
        shown[kStat_Gems] = BattleSettings::GetBattleMode() == BattleSettings::kGameMode_Treasure;
        shown[kStat_Food] = items && food;
        shown[kStat_Powerups] = items && IsAnyBattlePowerupEnabled();
    }
    const bool wide = targets || BattleSettings::GetMode() == BattleSettings::kKind_Targets || IsStoryKind();
    const f32 w = wide ? 1.6f : 0.0f;
    const bool leftOut = !targets && !(shown[kStat_Gems] && shown[kStat_Food] && shown[kStat_Powerups]);
    const TallyStatLayout layout = GetStatLayout(tbPlatform::GetInstance().GetLanguage());
    // The rows stand inside their panel's frame, under its top edge; a panel with a row left
    // out centres the others a little lower.
    const f32 y0 = layout.lift + kTallyPanelTop - kTallyPanelInset - (leftOut ? kTallyPanelShortDrop : 0.0f);
    const f32 x = m_columnX[slot];
    int32 row = 0;
    for (int32 index = 0; index < kStatCount; ++index) {
        if (!shown[index]) continue;
        const f32 y = y0 - f32(row++) * std::min(layout.rowStep, kTallyPanelRowStep);
        m_statLabel[slot][index] =
            MakeText("", x - 3.5f - w - layout.labelShift, y, kTallyPanelTextZ, kTallyWhite, false);
        m_statLabel[slot][index]->SetAlignFlags(1);
        m_statValue[slot][index] =
            MakeText("", x + 3.6f + w, y - 0.4f - layout.valueDrop, kTallyPanelTextZ, kTallyWhite, false);
        m_statValue[slot][index]->SetAlignFlags(10);
    }
    for (int32 index = 0; index < kStatCount; ++index) {
        if (shown[index]) SetStatRow(slot, index);
    }
    BuildPanel(slot);
}

void BattleTallyScreen::BuildPanel(int32 slot) {
    const f32 w = IsWideLayout() ? 1.6f : 0.0f;
    const int32 language = tbPlatform::GetInstance().GetLanguage();
    const f32 lift = (language >= 9 && language <= 11) ? 1.6f : (language == 5 ? 1.2f : 0.0f);
    const bool cjk = language == 5 || (language >= 9 && language <= 11);
    const f32 x = m_columnX[slot];
    TiledRectAnim* frame = new TiledRectAnim(kTallyPanelFrameStyle);
    frame->SetRenderList(&passMenu);
    frame->SetSize(w > 0.0f ? 7 : 5, cjk ? kTallyPanelTiles + 1 : kTallyPanelTiles, true);
    frame->SetPosition(x - 4.0f - w, lift + kTallyPanelTop, kTallyPanelZ);
    frame->m_stepInterval = kTallyPanelGrowStep;
    frame->StartGrowRows();
    frame->SetVisible(false);
    AddComponent(frame, true);
    m_panelFrame[slot] = frame;
    m_indicator[slot] = new PlayerIndicator(tbVector3(x, lift + kTallyPanelTop + kTallyPanelTagRise, kTallyPanelTextZ),
                                            &m_strings, 1, &passMenu);
    const BattleSettings::Slot* setup = BattleSettings::GetSlot(slot);
    m_indicator[slot]->SetComputer(setup && setup->computerLevel > 0);
    // The panel's tag wears the slot's colour, as the column's name and the winner's line do.
    m_indicator[slot]->SetColorOverride(BattleSettings::GetPlayerColor(slot));
    AddComponent(m_indicator[slot], true);
}

void BattleTallyScreen::SetStatRow(int32 slot, int32 index) {
    if (!IsSlot(slot) || index < 0 || index >= kStatCount || !m_statLabel[slot][index]) return;
    m_statLabel[slot][index]->SetText(String(kTallyStatKeys[index]));
    char text[32];
    const BattleResults::Record* own = BattleResults::Get(slot, false);
    if (index == kStat_Time) {
        FormatStatTime(own ? own->runTime : 0.0f, text, int32(sizeof(text)));
    } else {
        const bool wide =
            IsTargetsMode() || BattleSettings::GetMode() == BattleSettings::kKind_Targets || IsStoryKind();
        const int32 cap = wide ? kTallyStatCapWide : kTallyStatCap;
        const int32 value = GetStat(slot, index) > cap ? cap : GetStat(slot, index);
        std::snprintf(text, sizeof(text), index == kStat_Accuracy ? "%i%%" : "%i", value);
    }
    m_statValue[slot][index]->SetText(text);

    // A value is best when no other present fighter beats it; a best count must be above 0,
    // while the fewest deaths may be none.
    const int32 mine = index == kStat_Time && own ? int32(own->runTime * 100.0f) : GetStat(slot, index);
    bool best = index == kStat_Deaths || mine > 0;
    int32 present = 0;
    for (int32 other = 0; other < kSlotCount; ++other) {
        if (!IsPresent(other)) continue;
        ++present;
        if (other == slot) continue;
        const BattleResults::Record* theirs = BattleResults::Get(other, false);
        const int32 value = index == kStat_Time && theirs ? int32(theirs->runTime * 100.0f) : GetStat(other, index);
        best = best && (index == kStat_Deaths ? mine <= value : mine >= value);
    }
    m_statBest[slot][index] = best && present >= 2;
    const uint32 colour = m_statBest[slot][index] ? BattleSettings::GetPlayerColor(slot) : kTallyWhite;
    m_statLabel[slot][index]->SetColor(colour);
    m_statValue[slot][index]->SetColor(colour);
    if (m_statBest[slot][index]) PulseBest(slot, index);
}

void BattleTallyScreen::PulseBest(int32 slot, int32 index) {
    if (m_statPulse[slot][index][0]) return;
    // One list of the player colour lightened in thirds, owned by the value's pulse.
    uint32* colours = new uint32[3];
    GetBestColors(BattleSettings::GetPlayerColor(slot), colours);
    for (int32 k = 0; k < 2; ++k) {
        tbTextComponent* text = k == 0 ? m_statLabel[slot][index] : m_statValue[slot][index];
        TextColorCycle* pulse = new TextColorCycle(nullptr);
        pulse->m_pText = text;
        pulse->m_pColors = colours;
        pulse->m_colorCount = 3;
        pulse->m_bOwnsColors = k == 1;
        pulse->m_bLoop = false;
        pulse->m_stepTime = 0.2f;
        pulse->m_holdFirst = 0.2f;
        pulse->m_holdLast = 0.2f;
        pulse->m_holdScale = 1.0f;
        pulse->m_index = 2;
        pulse->m_timer = 0.4f;
        AddComponent(pulse, true);
        m_statPulse[slot][index][k] = pulse;
    }
}

TextColorCycle* BattleTallyScreen::GetStatPulse(int32 slot, int32 index, bool value) const {
    return (IsSlot(slot) && index >= 0 && index < kStatCount) ? m_statPulse[slot][index][value ? 1 : 0] : nullptr;
}

void BattleTallyScreen::ShowStatPanels() {
    MenuSound::Play(m_sound, kTallyOpenSound, MenuSound::kScene_Game);
    for (int32 slot = 0; slot < kSlotCount; ++slot) {
        if (!IsPresent(slot)) continue;
        for (int32 index = 0; index < kStatCount; ++index) {
            if (m_statLabel[slot][index]) m_statLabel[slot][index]->SetVisible(true);
            if (m_statValue[slot][index]) m_statValue[slot][index]->SetVisible(true);
        }
        if (m_panelFrame[slot]) m_panelFrame[slot]->SetVisible(true);
        // The panel's tag names the slot from now on; the column's own tag would stand inside it.
        if (m_nameText[slot]) m_nameText[slot]->SetVisible(false);
        if (m_indicator[slot]) m_indicator[slot]->Show(true, slot);
    }
}

bool BattleTallyScreen::IsStatShown(int32 slot, int32 index) const { return GetStatLabel(slot, index) != nullptr; }

bool BattleTallyScreen::IsStatBest(int32 slot, int32 index) const {
    return IsSlot(slot) && index >= 0 && index < kStatCount && m_statBest[slot][index];
}

tbTextComponent* BattleTallyScreen::GetStatValue(int32 slot, int32 index) const {
    return (IsSlot(slot) && index >= 0 && index < kStatCount) ? m_statValue[slot][index] : nullptr;
}

tbTextComponent* BattleTallyScreen::GetStatLabel(int32 slot, int32 index) const {
    return (IsSlot(slot) && index >= 0 && index < kStatCount) ? m_statLabel[slot][index] : nullptr;
}
