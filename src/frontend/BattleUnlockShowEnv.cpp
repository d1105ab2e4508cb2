#include "frontend/BattleUnlockShowEnv.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "framework/AssetManager.h"
#include "framework/ControllerLight.h"
#include "framework/DialogueManager.h"
#include "framework/Game.h"
#include "framework/GameStateTable.h"
#include "framework/MenuAnim.h"
#include "framework/MenuSound.h"
#include "framework/PaletteManager.h"
#include "framework/SessionManager.h"
#include "framework/TiledRectAnim.h"
#include "frontend/FrontendMusic.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "menus/TextColorCycle.h"
#include "frontend/BattleAdventureScreen.h"
#include "math/tbMatrix4.h"
#include "math/tbShape.h"
#include "player/HudText.h"
#include "render/tbCamera.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "render/tbShapeDraw.h"
#include "scene/tbActor.h"
#include "scene/tbTransformFollowerComponent.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"
#include "versus/BattleCharacterTable.h"
#include "versus/BattleSettings.h"
#include "versus/BattleStageTable.h"
#include "versus/BattleUnlocks.h"

namespace {

constexpr const char* kUnlockShowFont = "fonts/pressStart_8.fnt";
constexpr const char* kUnlockShowStrings = "loctext/menus.stb";
constexpr const char* kUnlockShowPak = "battle_tally.pak";
constexpr const char* kUnlockShowRays = "battle/victoryBG.anb";
constexpr const char* kUnlockShowPreviews = "menus/battleLevelSelectPreviews.anb";
constexpr const char* kUnlockShowStageFrame = "menus/battleLevelSelect.anb";
constexpr const char* kUnlockShowFigureSequence = "Default";
constexpr const char* kUnlockShowIconSequence = "characterSelectIcon";
constexpr uint32 kUnlockShowWhite = 0xFFFFFFFFu;
constexpr uint32 kUnlockShowLight = 0xFFFCC038u;
constexpr uint32 kUnlockShowBlink = 0xFF48A0FCu;
constexpr int32 kUnlockShowRayPalettes[BattleUnlockShowEnv::kRayPaletteCount] = {778, 777, 776, 775, 774};
constexpr int32 kUnlockShowLastCategory = BattleUnlocks::kCategory_Other;
constexpr int32 kUnlockShowChannels = 16;
constexpr int32 kUnlockShowFirstIconPalette = 5;
// The quick lines of the stages: the stages that shuffle, those with hazards, and the rest.
constexpr int32 kUnlockShowShuffleStages[] = {36, 38, 42, 47, 48, 52, 53};
constexpr int32 kUnlockShowHazardStages[] = {37, 40, 46, 49, 51, 55};
constexpr const char* kUnlockShowOtherLines[] = {
    "battle_unlock_allchars", "battle_unlock_allstages", "battle_unlock_allcontent", "battle_unlock_20hr",
    "battle_unlock_50hr",     "battle_unlock_100hr",     "battle_unlock_500hr"};
/// The outline round a revealed stage's preview: where the stage frame stands, and its half
/// sizes.
constexpr f32 kUnlockShowStageFrameY = 3.4f;
constexpr f32 kUnlockShowStageFrameDepth = -9.9f;
constexpr f32 kUnlockShowStageFrameHalfWidth = 8.5f;
constexpr f32 kUnlockShowStageFrameHalfHeight = 4.15f;
constexpr f32 kUnlockShowOutlineNearer = 0.05f;
constexpr const char* kUnlockShowSizeIndicators[3] = {"sizeIndicatorSM", "sizeIndicatorMID", "sizeIndicatorLG"};
/// The stage's name stands as a caption under its frame, this far below the frame's edge.
constexpr f32 kUnlockShowCaptionGap = 0.3f;
/// The texts' depth and heights: the title (higher for the scripts whose glyphs run taller),
/// the name and the prompt.
constexpr f32 kUnlockShowTextDepth = -10.0f;
constexpr f32 kUnlockShowTitleY = 8.2f, kUnlockShowTitleCjkY = 8.4f, kUnlockShowNameY = 6.7f,
              kUnlockShowPromptY = -10.1f;
/// The quick line's box width, line spacing and height under a stage, a costume and another unlock.
constexpr f32 kUnlockShowStageLineWidth = 25.6f, kUnlockShowStageLineSpacing = 0.2f, kUnlockShowStageLineY = -6.6f;
constexpr f32 kUnlockShowCostumeLineWidth = 22.4f, kUnlockShowCostumeLineSpacing = 0.3f,
              kUnlockShowCostumeLineY = -5.2f;
constexpr f32 kUnlockShowOtherSpacing = 0.4f, kUnlockShowOtherY = 0.2f;
/// A costume shows two icons side by side: this far apart, and where the pair sits.
constexpr int32 kUnlockShowCostumeIcons = 2;
constexpr f32 kUnlockShowCostumeIconGap = 7.0f, kUnlockShowCostumeIconShift = 1.5f;
constexpr f32 kUnlockShowCostumeIconRow = 6.0f, kUnlockShowCostumeIconDrop = 6.3f;
/// The second ray's palette cycle runs down at this rate. The first fighter's rays build up
/// this long, the next's at once; his figure comes this long after them, the dash sound after
/// that, and he is shown after that.
constexpr f32 kUnlockShowRayPhaseRate = 0.8f, kUnlockShowRevealSoundAt = 0.1f;
constexpr f32 kUnlockShowRayBuild = 0.5f, kUnlockShowRayAtOnce = 0.001f;
constexpr f32 kUnlockShowFigureAfter = 0.5f, kUnlockShowDashAfter = 0.6f, kUnlockShowShownAfter = 0.75f;
/// The shown fighter's controller light blinks for the first half of each period.
constexpr f32 kUnlockShowBlinkPeriod = 0.2f, kUnlockShowBlinkHalf = 0.1f;
/// Leaving a fighter the rays fade over this long through their palettes from this one on,
/// and the next unlock comes after this long.
constexpr f32 kUnlockShowRayFadeTime = 0.33f, kUnlockShowRayFadeSteps = 3.0f, kUnlockShowLeaveTime = 0.4f;
constexpr int32 kUnlockShowRayFadeFirst = 775;
/// The other unlocks' text box: its kind of frame, size in tiles, top left corner and depth, and
/// the time each row takes to open.
constexpr int32 kUnlockShowBoxType = 2, kUnlockShowBoxColumns = 17, kUnlockShowBoxRows = 13;
constexpr f32 kUnlockShowBoxLeft = -13.6f, kUnlockShowBoxTop = 10.4f, kUnlockShowBoxDepth = -9.5f;
constexpr f32 kUnlockShowBoxRowTime = 1.0f / 30.0f;
enum UnlockShowSound : int32 {
    kUnlockShowSound_SlideUp = 386,
    kUnlockShowSound_SlideDown = 385,
    kUnlockShowSound_Stop = 387,
    kUnlockShowSound_Wind = 446,
    kUnlockShowSound_Dash = 243,
    kUnlockShowSound_Slam = 421,
    kUnlockShowSound_Forward = 78,
    kUnlockShowSound_NewItem = 384,
    kUnlockShowSound_Scroll = 291,
    kUnlockShowSound_Food = 284,
    kUnlockShowSound_Weapon = 290,
};

bool UnlockShowIn(int32 entry, const int32* list, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        if (list[i] == entry) return true;
    }
    return false;
}

bool UnlockShowCjk(int32 language) { return language == 5 || (language >= 9 && language <= 11); }

tbVector3 UnlockShowCostumeIconPlace(int32 k) {
    return tbVector3(0.5f - f32(k % 2) * kUnlockShowCostumeIconGap - kUnlockShowCostumeIconShift,
                     (0.5f - f32(k / 2)) * kUnlockShowCostumeIconRow - kUnlockShowCostumeIconDrop,
                     kUnlockShowTextDepth);
}

/// The height on the flat camera `flat`, at depth `z` and x 0, of the point `at` seen through
/// the camera `seen`: the frame is drawn on the sprites' pass and the texts on their own, whose
/// cameras need not share their units. False where either cannot tell.
bool UnlockShowHeightOn(const tbCamera* seen, const tbCamera* flat, const tbVector3& at, f32 z, f32* out) {
    if (!seen || !flat) return false;
    tbMatrix4 a, b;
    tbMatrix4::MultiplyNew(&a, seen->GetView(), seen->GetProjection());
    tbMatrix4::MultiplyNew(&b, flat->GetView(), flat->GetProjection());
    const f32* m = a.m;
    const f32 w = m[12] * at.x + m[13] * at.y + m[14] * at.z + m[15];
    if (std::fabs(w) < 1e-6f) return false;
    const f32 ndc = (m[4] * at.x + m[5] * at.y + m[6] * at.z + m[7]) / w;
    const f32* n = b.m;
    const f32 across = n[5] - ndc * n[13];
    if (std::fabs(across) < 1e-6f) return false;
    const f32 y = (ndc * (n[14] * z + n[15]) - n[6] * z - n[7]) / across;
    if (!std::isfinite(y)) return false;
    *out = y;
    return true;
}

}  // namespace

BattleUnlockShowEnv::BattleUnlockShowEnv() {
    DialogueManager::GetInstance().LoadTables("loctext/dialogue.stb", "dialogue/speakers.stb");
    if (AssetManager::Exists()) AssetManager::GetInstance()->LoadPak(kUnlockShowPak, AssetManager::kPakGroup_Level);
    HudText::LoadStrings(m_strings, kUnlockShowStrings, tbPlatform::GetInstance().GetLanguage());
    tbRenderPass::SetScreenClearColor(0xFF000000u);
    // Straight from the versus title the set-up starts afresh.
    if (tbGameFlow::GetPreviousState() == GAMESTATE_BATTLE_TITLE) {
        g_sessionManager.Reset();
        BattleSettings::ResetOptions();
        BattleSettings::ResetControllers();
    }
    AddComponent(&m_sound, false);
    {
        tbVector3 centre;
        if (tbRenderDevice::Exists()) tbRenderDevice::GetInstance()->GetScreenOffset(&centre);
        const int32 language = tbPlatform::GetInstance().GetLanguage();
        m_stage.Load(this, BattleAdventureScreen::GetLevelFile(language), BattleAdventureScreen::GetLayerFile(language),
                     tbVector3(centre.x, centre.y, BattleAdventureScreen::GetCameraBase().z),
                     BattleAdventureScreen::kCameraView);
    }

    // The first entry waiting, by category; with none, the fallback stage is shown (and only
    // marked revealed once it is really unlocked, so that a later unlock of it is presented).
    m_next = TakeNext(BattleUnlocks::kCategory_Character);
    if (m_next < 0) {
        m_next = kFallbackEntry;
        if (BattleUnlocks::IsEntryUnlocked(kFallbackEntry)) BattleUnlocks::MarkSeen(kFallbackEntry);
    }
    m_category = CategoryOf(m_next);

    tbVector3 screen;
    if (tbRenderDevice::Exists()) tbRenderDevice::GetInstance()->GetScreenOffset(&screen);
    for (int32 i = 0; i < 2; ++i) {
        m_rays[i] = MakeSprite(kUnlockShowRays, i == 0 ? "victoryBG1" : "victoryBG2",
                               tbVector3(0.0f, 0.0f, i == 0 ? -15.5f : -15.75f), false);
        m_rays[i]->SetScale(tbVector3(0.25f, 0.25f, 1.0f));
    }
    m_frame = new TiledRectAnim(2);
    m_frame->SetRenderList(&passMenu);
    m_frame->SetSize(25, 3, true);
    m_frame->SetPosition(-20.0f, -11.25f + 4.8f, -18.0f);
    m_frame->SetVisible(false);
    AddComponent(m_frame, true);

    const int32 language = tbPlatform::GetInstance().GetLanguage();
    m_description = MakeText(36.8f, 0.2f);
    m_description->SetPosition(tbVector3(0.0f, -11.25f + 2.4f, -19.0f));
    m_title = MakeText(25.6f, 0.2f);
    m_name = MakeText(25.6f, 0.2f);
    m_prompt = MakeText(25.6f, 0.2f);
    m_quick = MakeText(22.4f, 0.2f);
    m_quick->SetText(String("battle_new_unlock_quick"));
    m_titleCycle = new TextColorCycle(m_title);
    m_titleCycle->m_bLoop = true;
    m_titleCycle->m_stepTime = 0.2f;
    AddComponent(m_titleCycle, true);
    (void)language;

    for (int32 k = 0; k < kIconCount; ++k) m_icons[k] = MakeSprite("", kUnlockShowIconSequence, tbVector3(), false);
    m_stagePreview = MakeSprite(kUnlockShowPreviews, "colosseum3Platforms", tbVector3(0.0f, 3.4f, -10.0f), false);
    m_stageFrame = MakeSprite(kUnlockShowStageFrame, "levelSelect", tbVector3(0.0f, 3.4f, -9.9f), false);
    m_figure = MakeSprite("", kUnlockShowFigureSequence, tbVector3(0.0f, 0.0f, -18.0f), false);
    if (tbRenderDevice::Exists()) {
        m_shapes = new tbShapeDraw(&passMenu, 0, 4);
        // The menu pass draws far to near by each object's own depth, not its vertices': the
        // drawer stands just in front of the stage frame, or the backdrop hides the outline.
        m_shapes->SetPosition(tbVector3(0.0f, 0.0f, kUnlockShowStageFrameDepth - kUnlockShowOutlineNearer));
        AddComponent(m_shapes, true);
    }

    if (tbInput::Exists()) ControllerLight::SetColorAll(kUnlockShowLight, ControllerLight::kPriority_Normal);
    SetState(m_category == BattleUnlocks::kCategory_Character ? kState_CharacterReveal : kState_OtherReveal);
}

BattleUnlockShowEnv::~BattleUnlockShowEnv() {
    m_stage.Unload();
    if (AssetManager::Exists()) AssetManager::GetInstance()->UnloadPak(kUnlockShowPak);
    FrontendMusic::StopAll();
    m_strings.Release();
    tbRenderPass::SetScreenClearColor(0xFF000000u);
}

const char* BattleUnlockShowEnv::String(const char* key) const { return HudText::Lookup(m_strings, key); }

tbTextComponent* BattleUnlockShowEnv::MakeText(f32 width, f32 spacing) {
    tbTextComponent* text = HudText::Make(this, kUnlockShowFont, "", kUnlockShowWhite, false);
    // Over every sprite, the text box they are shown in among them.
    text->SetRenderPass(&passTop);
    text->SetBox(true, width, 0.0f, nullptr);
    text->SetAlignFlags(4);
    text->SetSpacing(spacing);
    return text;
}

tbAnimComponent* BattleUnlockShowEnv::MakeSprite(const char* bundle, const char* sequence, const tbVector3& at,
                                                 bool visible) {
    tbAnimComponent* sprite = new tbAnimComponent(&passMenu);
    if (bundle && *bundle && MenuAnim::Load(sprite, bundle) && sprite->CanPlaySequence(sequence))
        sprite->PlaySequence(sequence, -1, 1.0f, true);
    // Every sprite stands at its offset from the screen's root, which stays at the origin.
    sprite->SetFollowTarget(&GetRootActor()->GetTransform(), tbTransformFollowerComponent::kFollow_Position);
    sprite->SetOffset(at);
    sprite->SetVisible(visible);
    AddComponent(sprite, true);
    return sprite;
}

int32 BattleUnlockShowEnv::CategoryOf(int32 entry) const {
    const BattleUnlocks::Entry* e = BattleUnlocks::GetEntry(entry);
    return e ? e->category : BattleUnlocks::kCategory_Other;
}

int32 BattleUnlockShowEnv::TakeNext(int32 fromCategory) {
    for (int32 category = fromCategory < 1 ? 1 : fromCategory; category <= kUnlockShowLastCategory; ++category) {
        const int32 entry = BattleUnlocks::FindUnrevealed(0, category);
        if (entry < 0) continue;
        BattleUnlocks::MarkSeen(entry);
        return entry;
    }
    return -1;
}

int32 BattleUnlockShowEnv::GetRayPalette(f32 t, f32 duration) {
    const f32 f = duration > 0.0f ? t / duration : 1.0f;
    int32 step = int32(f * f32(kRayPaletteCount - 1));
    if (step < 0) step = 0;
    if (step > kRayPaletteCount - 1) step = kRayPaletteCount - 1;
    return kUnlockShowRayPalettes[step];
}

tbVector3 BattleUnlockShowEnv::GetPaletteIconPlace(int32 k) {
    return tbVector3(0.5f - f32(k % 2) * 10.0f, (0.5f - f32(k / 2)) * 7.0f - 5.0f, -10.0f);
}

const char* BattleUnlockShowEnv::GetStageLineKey(int32 entry) {
    if (UnlockShowIn(entry, kUnlockShowShuffleStages, sizeof(kUnlockShowShuffleStages) / sizeof(int32)))
        return "battle_shuffle_ad";
    if (UnlockShowIn(entry, kUnlockShowHazardStages, sizeof(kUnlockShowHazardStages) / sizeof(int32)))
        return "battle_hazards_ad";
    return "battle_wiltop_ad";
}

f32 BattleUnlockShowEnv::GetSecondRayCyclePhase() const {
    return m_rays[1] ? m_rays[1]->GetRenderObject().m_paletteCyclePhase : 0.0f;
}

void BattleUnlockShowEnv::SetRayPalette(int32 palette) {
    m_rayPalette = palette;
    if (!PaletteManager::Exists()) return;
    for (tbAnimComponent* ray : m_rays) {
        if (ray) ray->GetRenderObject().m_palette = PaletteManager::GetInstance()->GetPalette(palette, true);
    }
}

bool BattleUnlockShowEnv::AdvancePressed() const {
    if (!tbInput::Exists()) return false;
    const bool swapped = Game::IsConfirmCancelSwapped();
    for (int32 channel = 0; channel < kUnlockShowChannels; ++channel) {
        const tbController* c = tbInput::GetController(channel);
        if (!c) continue;
        if (c->ActionPressed(swapped ? "buttonB" : "buttonA") != 0.0f || c->ActionPressed("start") != 0.0f ||
            (swapped && c->ActionPressed("buttonC") != 0.0f))
            return true;
    }
    return false;
}

void BattleUnlockShowEnv::StartFigure(bool entering) {
    m_figureMode = entering ? 0 : 2;
    if (entering) {
        const BattleUnlocks::Entry* e = BattleUnlocks::GetEntry(m_current);
        const char* art =
            e ? BattleCharacterTable::GetEntryCell(e->value, BattleCharacterTable::kPortraitColumn) : nullptr;
        if (art && MenuAnim::Load(m_figure, art) && m_figure->CanPlaySequence(kUnlockShowFigureSequence))
            m_figure->PlaySequence(kUnlockShowFigureSequence, -1, 1.0f, true);
        m_figureFrom = tbVector3(-30.0f, 5.0f, -18.0f);
        m_figureTo = tbVector3(0.0f, 5.0f, -18.0f);
        m_figureTween.Start(kTweenCurve_OutElastic, 0.5f);
        m_figure->SetVisible(true);
    } else {
        m_figureFrom = m_figure->GetOffset();
        m_figureTo = m_figureFrom + tbVector3(30.0f, 0.0f, 0.0f);
        m_figureTween.Start(kTweenCurve_OutQuad, 0.4f);
    }
    m_figure->SetOffset(m_figureFrom);
}

void BattleUnlockShowEnv::UpdateFigure(f32 dt) {
    if (m_figureMode < 0 || m_figureMode == 1) return;
    m_figureTween.Update(dt);
    m_figure->SetOffset(m_figureFrom + (m_figureTo - m_figureFrom) * m_figureTween.m_value);
    if (!m_figureTween.IsDone()) return;
    if (m_figureMode == 2) m_figure->SetVisible(false);
    m_figureMode = m_figureMode == 0 ? 1 : -1;
}

void BattleUnlockShowEnv::HideOtherPieces() {
    for (tbAnimComponent* icon : m_icons) icon->SetVisible(false);
    m_stagePreview->SetVisible(false);
    m_stageFrame->SetVisible(false);
    m_title->SetVisible(false);
    m_name->SetVisible(false);
    m_prompt->SetVisible(false);
    m_quick->SetVisible(false);
}

void BattleUnlockShowEnv::ShowOther() {
    const int32 language = tbPlatform::GetInstance().GetLanguage();
    m_title->SetPosition(
        tbVector3(0.0f, UnlockShowCjk(language) ? kUnlockShowTitleCjkY : kUnlockShowTitleY, kUnlockShowTextDepth));
    m_name->SetPosition(tbVector3(0.0f, kUnlockShowNameY, kUnlockShowTextDepth));
    m_name->SetVisible(false);
    m_current = m_next;
    m_next = TakeNext(m_category);
    m_prompt->SetPosition(tbVector3(0.0f, kUnlockShowPromptY, kUnlockShowTextDepth));
    m_prompt->SetText(String(m_next < 0 ? "battle_new_unlock_done" : "battle_new_unlock_next"));
    m_prompt->SetVisible(true);
    const BattleUnlocks::Entry* e = BattleUnlocks::GetEntry(m_current);
    const int32 category = CategoryOf(m_current);
    switch (category) {
        case BattleUnlocks::kCategory_Stage: ShowStageUnlock(e, language); break;
        case BattleUnlocks::kCategory_Palette:
        case BattleUnlocks::kCategory_Costume: ShowLookUnlock(e, category == BattleUnlocks::kCategory_Palette); break;
        default: {
            m_title->SetText(String("battle_unlock_message_title"));
            const int32 other = m_current - BattleUnlocks::kFirstOtherEntry;
            const bool known = other >= 0 && other < int32(std::size(kUnlockShowOtherLines));
            m_quick->SetSpacing(kUnlockShowOtherSpacing);
            m_quick->SetPosition(tbVector3(0.0f, kUnlockShowOtherY, kUnlockShowTextDepth));
            m_quick->SetText(known ? String(kUnlockShowOtherLines[other]) : "");
            m_quick->SetVisible(true);
            MenuSound::Play(m_sound, kUnlockShowSound_Scroll, MenuSound::kScene_Game);
            break;
        }
    }
    m_title->SetVisible(true);
}

void BattleUnlockShowEnv::ShowStageUnlock(const BattleUnlocks::Entry* e, int32 language) {
    m_title->SetText(String("battle_new_unlock_stage"));
    const BattleStage* stage = e ? BattleStageTable::Find(e->value) : nullptr;
    char line[128];
    std::snprintf(line, sizeof(line), String("map_stage_display"),
                  stage && stage->nameKey ? String(stage->nameKey) : "");
    // Korean and Chinese names run on one line.
    if (language >= kLanguage_Korean && language <= kLanguage_ChineseTraditional) {
        for (char* c = line; *c; ++c) {
            if (*c == '\n') *c = ' ';
        }
    }
    m_name->SetText(line);
    PlaceStageCaption();
    m_name->SetVisible(true);
    if (stage && stage->previewAnim && m_stagePreview->CanPlaySequence(stage->previewAnim))
        m_stagePreview->PlaySequence(stage->previewAnim, -1, 1.0f, true);
    m_stagePreview->SetVisible(true);
    // A size class the table does not know shows as small.
    const int32 size = stage ? stage->sizeClass : 0;
    const char* indicator =
        kUnlockShowSizeIndicators[size < 0 || size >= int32(std::size(kUnlockShowSizeIndicators)) ? 0 : size];
    if (m_stageFrame->CanPlaySequence(indicator)) m_stageFrame->PlaySequence(indicator, -1, 1.0f, true);
    m_stageFrame->SetVisible(true);
    MenuSound::Play(m_sound, kUnlockShowSound_NewItem, MenuSound::kScene_Game);
    m_quick->SetBox(true, kUnlockShowStageLineWidth, 0.0f, nullptr);
    m_quick->SetSpacing(kUnlockShowStageLineSpacing);
    m_quick->SetPosition(tbVector3(0.0f, kUnlockShowStageLineY, kUnlockShowTextDepth));
    m_quick->SetText(String(GetStageLineKey(m_current)));
    m_quick->SetVisible(true);
}

void BattleUnlockShowEnv::ShowLookUnlock(const BattleUnlocks::Entry* e, bool palette) {
    char name[64] = "";
    if (e) BattleUnlocks::GetEntryName(m_current, name, int32(sizeof(name)));
    m_title->SetText(String(palette ? "battle_new_unlock_pal" : "battle_new_unlock_costume"));
    m_name->SetText(String(name));
    m_name->SetVisible(true);
    const int32 owner = e ? e->value : 0;
    const char* icon = BattleCharacterTable::GetEntryCell(owner, BattleCharacterTable::kIconColumn);
    const int32 icons = palette ? kIconCount : kUnlockShowCostumeIcons;
    for (int32 k = 0; k < icons; ++k) ShowLookIcon(k, owner, icon, palette);
    if (palette) {
        MenuSound::Play(m_sound, kUnlockShowSound_Scroll, MenuSound::kScene_Game);
        return;
    }
    m_quick->SetBox(true, kUnlockShowCostumeLineWidth, 0.0f, nullptr);
    m_quick->SetSpacing(kUnlockShowCostumeLineSpacing);
    m_quick->SetPosition(tbVector3(0.0f, kUnlockShowCostumeLineY, kUnlockShowTextDepth));
    m_quick->SetText(String("battle_new_unlock_quick"));
    m_quick->SetVisible(true);
    MenuSound::Play(m_sound, kUnlockShowSound_Food, MenuSound::kScene_Game);
    MenuSound::Play(m_sound, kUnlockShowSound_Weapon, MenuSound::kScene_Game);
}

void BattleUnlockShowEnv::ShowLookIcon(int32 k, int32 owner, const char* icon, bool palette) {
    if (icon && MenuAnim::Load(m_icons[k], icon) && m_icons[k]->CanPlaySequence(kUnlockShowIconSequence))
        m_icons[k]->PlaySequence(kUnlockShowIconSequence, -1, 1.0f, true);
    m_icons[k]->SetOffset(palette ? GetPaletteIconPlace(k) : UnlockShowCostumeIconPlace(k));
    // The palette unlock shows the owner's new palettes; the costume unlock the old look and
    // the new one.
    const int32 base = BattleSettings::GetCharacterPalette(owner);
    if (PaletteManager::Exists() && base >= 0) {
        const int32 index = palette ? base + kUnlockShowFirstIconPalette + k : base + (k == 0 ? 1 : 0);
        const tbTexture* texture = PaletteManager::GetInstance()->GetPalette(index, true);
        m_icons[k]->GetRenderObject().m_palette =
            texture ? texture : PaletteManager::GetInstance()->GetPalette(base, true);
    }
    m_icons[k]->SetVisible(true);
}

void BattleUnlockShowEnv::PlaceStageCaption() {
    // Under the frame, never across the preview inside it.
    const tbVector3 edge(0.0f, kUnlockShowStageFrameY - kUnlockShowStageFrameHalfHeight, kUnlockShowStageFrameDepth);
    const f32 z = m_name->GetPosition().z;
    // Where the cameras cannot tell, they are taken to share their units.
    f32 top = edge.y;
    UnlockShowHeightOn(passMenu.GetCamera(0), passTop.GetCamera(0), edge, z, &top);
    top -= kUnlockShowCaptionGap;
    m_name->LayOutNow();
    // The position is not the first line's top: how far that lies from it the layout says.
    const f32 lineTop = m_name->GetRenderObject().GetRenderCharCount() > 0 ? m_name->GetCharPosition(0).y : 0.0f;
    m_name->SetPosition(tbVector3(0.0f, top - lineTop, z));
}

void BattleUnlockShowEnv::EnterState(int32 state) {
    m_previousState = m_state;
    m_state = state;
    m_stateTime = 0.0f;
    switch (state) {
        case kState_CharacterReveal:
            m_stage.SetLayersVisible(false);
            m_rayCounter = 0.0f;
            m_current = m_next;
            m_category = CategoryOf(m_current);
            m_next = TakeNext(m_category);
            // A second fighter in a row needs no build-up.
            m_rayDuration = m_previousState == kState_CharacterLeaves ? 0.001f : 0.5f;
            SetRayPalette(kUnlockShowRayPalettes[0]);
            break;
        case kState_CharacterShown: {
            SetRayPalette(774);
            for (tbAnimComponent* ray : m_rays) ray->SetVisible(true);
            m_frame->SetVisible(true);
            const BattleUnlocks::Entry* e = BattleUnlocks::GetEntry(m_current);
            char key[64];
            std::snprintf(key, sizeof(key), "battle_unlock_desc_%i_reveal", e ? e->descriptionNumber : 0);
            m_description->SetText(String(key));
            m_description->SetVisible(true);
            MenuSound::Play(m_sound, 244, MenuSound::kScene_Game);
            break;
        }
        case kState_CharacterLeaves: StartFigure(false); break;
        case kState_OtherReveal:
            if (tbInput::Exists()) ControllerLight::SetColorAll(kUnlockShowLight, ControllerLight::kPriority_Normal);
            m_stage.SetLayersVisible(true);
            for (tbAnimComponent* ray : m_rays) ray->SetVisible(false);
            m_frameOpened = false;
            break;
        case kState_OtherShown: ShowOther(); break;
        case kState_Next:
            if (m_next < 0 && m_textBox) m_textBox->StartShrinkRows();
            break;
        case kState_Leave: {
            ++m_leaveCount;
            if (!BattleSettings::GetOptions().noSave) BattleSettings::SaveIfAllowed();
            int32 next = BattleSettings::GetUnlockShowReturnState();
            // A return state outside the table goes back to the set-up.
            if (next < 0 || next >= kGameStateCount) next = GAMESTATE_BATTLE_SETUP;
            if (m_previousState == kState_CharacterLeaves)
                tbGameFlow::ChangeState(next, kTransition_SidesOpen, kTransition_Cut);
            else
                tbGameFlow::ChangeState(next, kTransition_SidesOpen, kTransition_SidesClose);
            break;
        }
        default: break;
    }
}

void BattleUnlockShowEnv::UpdateState(f32 before, f32 t, f32 dt) {
    // The second ray's palette cycle runs down while a fighter is on show, so its colours roll.
    if (m_state <= kState_CharacterLeaves && m_rays[1])
        m_rays[1]->GetRenderObject().m_paletteCyclePhase -= kUnlockShowRayPhaseRate * dt;
    switch (m_state) {
        case kState_CharacterReveal: UpdateCharacterReveal(before, t, dt); break;
        case kState_CharacterShown:
            if (tbInput::Exists()) {
                const bool blink = std::fmod(t, kUnlockShowBlinkPeriod) < kUnlockShowBlinkHalf;
                ControllerLight::SetColorAll(blink ? kUnlockShowBlink : kUnlockShowWhite,
                                             ControllerLight::kPriority_Normal);
            }
            if (t >= kAdvanceDelay && AdvancePressed()) {
                m_frame->SetVisible(false);
                m_description->SetVisible(false);
                MenuSound::Play(m_sound, kUnlockShowSound_SlideDown, MenuSound::kScene_Game);
                SetState(kState_CharacterLeaves);
            }
            break;
        case kState_CharacterLeaves:
            if (m_next >= 0 && CategoryOf(m_next) != BattleUnlocks::kCategory_Character) {
                // Toward another kind of unlock the stage shows again and the rays fade away.
                m_stage.SetLayersVisible(true);
                const f32 f = t >= kUnlockShowRayFadeTime ? 1.0f : t / kUnlockShowRayFadeTime;
                SetRayPalette(kUnlockShowRayFadeFirst + int32(f * kUnlockShowRayFadeSteps));
            }
            if (t >= kUnlockShowLeaveTime)
                SetState(m_next < 0 ? kState_Leave
                                    : (CategoryOf(m_next) == BattleUnlocks::kCategory_Character ? kState_CharacterReveal
                                                                                                : kState_OtherReveal));
            break;
        case kState_OtherReveal:
            if (!m_frameOpened && t >= kAdvanceDelay) OpenTextBox();
            if (m_frameOpened && (!m_textBox || !m_textBox->IsAnimating())) SetState(kState_OtherShown);
            break;
        case kState_OtherShown:
            if (m_shapes && CategoryOf(m_current) == BattleUnlocks::kCategory_Stage && !AdvancePressed()) {
                m_shapes->AddRect(tbShape(tbVector3(0.0f, kUnlockShowStageFrameY, 0.0f), kUnlockShowStageFrameHalfWidth,
                                          kUnlockShowStageFrameHalfHeight, 0.0f),
                                  kUnlockShowWhite, false);
            }
            if (t >= kAdvanceDelay && AdvancePressed()) {
                HideOtherPieces();
                MenuSound::Play(m_sound, kUnlockShowSound_Forward, MenuSound::kScene_Game);
                SetState(kState_Next);
            }
            break;
        case kState_Next:
            if (m_next < 0) {
                SetState(kState_Leave);
            } else {
                m_category = CategoryOf(m_next);
                SetState(m_category == BattleUnlocks::kCategory_Character ? kState_CharacterReveal
                                                                          : kState_OtherReveal);
            }
            break;
        default: break;
    }
}

void BattleUnlockShowEnv::UpdateCharacterReveal(f32 before, f32 t, f32 dt) {
    const auto passed = [&](f32 at) { return before < at && t >= at; };
    if (passed(kUnlockShowRevealSoundAt)) MenuSound::Play(m_sound, kUnlockShowSound_SlideUp, MenuSound::kScene_Game);
    // The first fighter's rays build up for a while; the next fighter's come at once.
    const bool following = m_previousState == kState_CharacterLeaves;
    if (t < kUnlockShowRayBuild && !following) m_rayCounter += dt;
    if (t >= kUnlockShowRayBuild || following) {
        for (tbAnimComponent* ray : m_rays) ray->SetVisible(true);
    }
    const f32 d = following ? kUnlockShowRayAtOnce : m_rayCounter + kUnlockShowRayBuild;
    m_rayDuration = d;
    SetRayPalette(GetRayPalette(t, d));
    if (passed(d + kUnlockShowFigureAfter) || (before == 0.0f && t >= d + kUnlockShowFigureAfter)) {
        StartFigure(true);
        MenuSound::Play(m_sound, kUnlockShowSound_Wind, MenuSound::kScene_Game);
        MenuSound::Play(m_sound, kUnlockShowSound_SlideUp, MenuSound::kScene_Game);
    }
    if (passed(d + kUnlockShowDashAfter)) MenuSound::Play(m_sound, kUnlockShowSound_Dash, MenuSound::kScene_Game);
    if (t >= d + kUnlockShowShownAfter) {
        MenuSound::Play(m_sound, kUnlockShowSound_Slam, MenuSound::kScene_Game);
        MenuSound::Play(m_sound, kUnlockShowSound_Stop, MenuSound::kScene_Game);
        SetState(kState_CharacterShown);
    }
}

void BattleUnlockShowEnv::OpenTextBox() {
    m_frameOpened = true;
    if (!m_textBox) {
        m_textBox = new TiledRectAnim(kUnlockShowBoxType);
        m_textBox->SetRenderList(&passMenu);
        m_textBox->SetSize(kUnlockShowBoxColumns, kUnlockShowBoxRows, true);
        // Behind the preview, the frame and the icons it holds (the nearer is drawn
        // later).
        m_textBox->SetPosition(kUnlockShowBoxLeft, kUnlockShowBoxTop, kUnlockShowBoxDepth);
        AddComponent(m_textBox, true);
    }
    m_textBox->m_stepInterval = kUnlockShowBoxRowTime;
    m_textBox->m_rowsShown = 0;
    m_textBox->SetVisible(true);
    m_textBox->StartGrowRows();
    MenuSound::Play(m_sound, kUnlockShowSound_SlideUp, MenuSound::kScene_Game);
}

void BattleUnlockShowEnv::Update(float dt) {
    m_stage.Update(dt);
    if (m_requested != m_state && m_state != kState_Leave) EnterState(m_requested);
    const f32 before = m_stateTime;
    m_stateTime += dt;
    UpdateState(before, m_stateTime, dt);
    UpdateFigure(dt);
    tbEnv::Update(dt);
}
