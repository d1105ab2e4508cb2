#include "frontend/CreditsEnv.h"

#include <cstring>
#include <string>

#include "anim/tbAnimComponent.h"
#include "anim/tbParticleEffectComponent.h"
#include "app/tbGameFlow.h"
#include "app/tbGameFlowTransitionFade.h"
#include "core/tbLogOnce.h"
#include "core/tbReferenceHash.h"
#include "core/tbAssert.h"
#include "data/tbFileReader.h"
#include "data/tbFileSettings.h"
#include "data/tbStringTableFormat.h"
#include "effects/ParticlePresets.h"
#include "framework/gkCreditsHooks.h"
#include "framework/AssetManager.h"
#include "framework/ControllerLight.h"
#include "framework/DevoveItemTable.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/HeroTypeDefs.h"
#include "framework/MenuAnim.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/ZovaDefines.h"
#include "frontend/CreditsStats.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "objects/DoroDoduzuConfettiHorn.h"
#include "render/tbRenderPass.h"
#include "sound/tbSoundHandle.h"
#include "sound/tbSoundManager.h"
#include "system/tbAchievements.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"
#include "versus/BattleStoryRecord.h"
#include "versus/BattleSettings.h"
#include "world/tbGameCamera.h"

const uint32 CreditsEnv::kBlinkColors[CreditsEnv::kBlinkColorCount] = {0xFF8C0094u, 0xFFD400DCu, 0xFFFC78FCu,
                                                                       0xFFFCB8FCu, 0xFFFCF8FCu};

namespace {

constexpr uint32 kHeadingColor = 0xFF8C0094u;
constexpr uint32 kCreditsEnvAlignCentre = 20;
constexpr uint32 kHero_Gorvin = 0;
constexpr uint32 kCreditsEnvHero_Devove = 1;
constexpr uint32 kCreditsEnvHero_Devedid = 2;
constexpr uint32 kCreditsEnvHero_Zova = 3;
constexpr int32 kCreditsEnvLightPriority = 5;
constexpr int32 kCreditsEnvSoundScene_Music = 2;
constexpr int32 kDepth_Text = 6;
constexpr int32 kDepth_Heading = 3;
constexpr f32 kCreditsEnvAnimDepth = 2.0f;
constexpr f32 kColumnLeftX = -9.6f;
constexpr f32 kColumnRightX = 8.0f;
constexpr f32 kChineseNudge = 0.8f;
constexpr const char* kNudgedName = "Jiang Wen";
constexpr const char* kDevMenuFile = "devmenu.bin";
constexpr const char* kDevMenuDisplay = "c_display";
constexpr int32 kDevMenuDisplay_Battle = 1;
constexpr int32 kCreditsEnvFadeInKind = kTransition_SidesOpen;
constexpr f32 kFadeInTime = 2.0f;
constexpr int32 kCreditsEnvFadeOutKind = kTransition_SidesClose;
constexpr f32 kCreditsEnvFadeOutTime = 4.0f;
constexpr f32 kFadeOutDelay = 1.5f;

constexpr const char* kColumnNames[CreditsEnv::kColumnCount] = {"Format",  "AnimRes", "AnimSeq", "Platform",
                                                                "Version", "Column",  "Localize"};
constexpr const char* kSkippedPlatforms[] = {"Varkon", "nin", "sony", "mic"};
constexpr uint32 kTitleColors[] = {0xFFFCC038u, 0xFF00B800u, 0xFF78F8DCu, 0xFF00B8FCu};

// Achievements granted on entry, in the order the game asks for them; each row names the hero
// it is for (any when kAnyHero) and the test of the working slot that earns it.
constexpr uint32 kAnyHero = 0xFFFFFFFFu;
struct AchievementRow {
    uint32 hero;
    bool (*earned)(const SaveData& slot);
    int32 indices[4];
};
constexpr int32 kCreditsEnvNone = -1;
constexpr uint64 kCreditsEnvCheckpointStages = 0x7FEu;
constexpr uint64 kCreditsEnvCheckpointStagesDevedid = 0x3FEu;
constexpr f64 kHurryTime = 5400.0;
constexpr uint32 kKillingMoney = 60000;
constexpr int32 kStat_Tonics = 7;
constexpr int32 kStat_Killing = 10;
constexpr int32 kBeelineStages = 44;
constexpr uint32 kBeelineLimit = 25;
constexpr uint32 kBeelineCap = 999;

bool NoDevoveItems(const SaveData& slot) {
    for (int32 i = 0; i < DevoveItemTable::kRowCount; ++i) {
        const DevoveItemTable::Row& row = DevoveItemTable::GetRow(i);
        if (int8(row.tier) < 0) continue;
        if (DevoveItemTable::IsOwnedByCurrentSave(row.item)) return false;
    }
    return slot.uArmorCollected <= 1;
}

uint32 BeelineSum(const SaveData& slot) {
    uint32 sum = 0;
    for (int32 i = 0; i < kBeelineStages && sum <= kBeelineCap; ++i) sum += slot.rStageCompletedCount[i];
    return sum;
}

const AchievementRow kAchievements[] = {
    {kAnyHero, [](const SaveData& s) { return s.fPlayTime <= kHurryTime; }, {31, 53, 71, 94}},
    {kAnyHero,
     [](const SaveData& s) { return s.uSubWeaponCollected == 0; },
     {30, kCreditsEnvNone, kCreditsEnvNone, kCreditsEnvNone}},
    {kAnyHero, [](const SaveData& s) { return s.uGameCompleteCount > 0; }, {8, 48, 68, 88}},
    {kAnyHero,
     [](const SaveData& s) {
         return (s.uCheckPointBreakAll & kCreditsEnvCheckpointStages) == kCreditsEnvCheckpointStages;
     },
     {17, 54, kCreditsEnvNone, kCreditsEnvNone}},
    {kAnyHero,
     [](const SaveData& s) {
         return (s.uCheckPointBreakAll & kCreditsEnvCheckpointStagesDevedid) == kCreditsEnvCheckpointStagesDevedid;
     },
     {72, kCreditsEnvNone, kCreditsEnvNone, kCreditsEnvNone}},
    {kAnyHero,
     [](const SaveData& s) { return s.uMoneySpent == 0 && s.uGameCompleteCount == 0; },
     {15, kCreditsEnvNone, kCreditsEnvNone, kCreditsEnvNone}},
    {kAnyHero,
     [](const SaveData& s) {
         return s.uMoneySpent == 0 && s.uGameCompleteCount == 0 && s.uCoinCollectables >= s.CountStageCollectables();
     },
     {51, kCreditsEnvNone, kCreditsEnvNone, kCreditsEnvNone}},
    {kAnyHero,
     [](const SaveData& s) { return s.uDeathPitCount == 0; },
     {16, kCreditsEnvNone, kCreditsEnvNone, kCreditsEnvNone}},
    {kAnyHero,
     [](const SaveData& s) { return s.uDeathScreenCount == 0 && s.uDeathCount == 0; },
     {14, kCreditsEnvNone, kCreditsEnvNone, kCreditsEnvNone}},
    {kCreditsEnvHero_Devove, &NoDevoveItems, {52, kCreditsEnvNone, kCreditsEnvNone, kCreditsEnvNone}},
    {kCreditsEnvHero_Devove,
     [](const SaveData& s) { return s.rStats[kStat_Tonics] == 0; },
     {63, kCreditsEnvNone, kCreditsEnvNone, kCreditsEnvNone}},
    {kCreditsEnvHero_Devedid,
     [](const SaveData& s) { return s.uPlayerHealthUpgrade == 0 && s.uPlayerMagicUpgrade == 0; },
     {69, kCreditsEnvNone, kCreditsEnvNone, kCreditsEnvNone}},
    {kCreditsEnvHero_Devedid,
     [](const SaveData& s) {
         return s.uPlayerMoney >= kKillingMoney && s.rStats[kStat_Killing] <= 1 && s.uMapActionState == 0 &&
                s.uGameCompleteCount == 0;
     },
     {76, kCreditsEnvNone, kCreditsEnvNone, kCreditsEnvNone}},
    {kCreditsEnvHero_Zova,
     [](const SaveData& s) {
         return s.uPlayerHealthUpgrade == 0 && s.uPlayerMagicUpgrade == 0 && s.CountHeirlooms() == 0;
     },
     {93, kCreditsEnvNone, kCreditsEnvNone, kCreditsEnvNone}},
    {kCreditsEnvHero_Zova,
     [](const SaveData&) {
         ZovaDefines::CheckMapAchievement();
         return false;
     },
     {kCreditsEnvNone, kCreditsEnvNone, kCreditsEnvNone, kCreditsEnvNone}},
    {kCreditsEnvHero_Zova,
     [](const SaveData& s) { return s.uGameCompleteCount == 0 && BeelineSum(s) < kBeelineLimit; },
     {92, kCreditsEnvNone, kCreditsEnvNone, kCreditsEnvNone}},
    {kAnyHero, [](const SaveData&) { return true; }, {0, 45, 65, 85}},
};

// The five backdrop effects of the first two campaigns, by their x.
constexpr f32 kCreditsEnvParticleX[CreditsEnv::kParticleCount] = {0.0f, 5.0f, -5.0f, 10.0f, -10.0f};

f32 CreditsEnvUnit() { return tbRandom::UnitF(); }
int32 RandomMod(int32 n) { return int32(tbRandom::Next() % uint32(n)); }

bool CreditsEnvIsChinese(int32 language) {
    return language == kLanguage_ChineseSimplified || language == kLanguage_ChineseTraditional;
}

bool s_toldFairy = false;
bool s_toldStars = false;

bool DevMenuShowsBattle() {
    tbFileSettings settings;
    if (settings.Read(kDevMenuFile, tbFileReader::kMode_ReadSave) != tbFileSettings::kRead_Ok) return false;
    return settings.GetInt(kDevMenuDisplay, 0) == kDevMenuDisplay_Battle;
}

bool IsEmpty(const char* text) { return !text || !text[0]; }

// Version tags: "dvk" must not match inside "ddvk".
struct VersionTags {
    bool gk, dvk, ddvk, zvk, cm;
};
VersionTags ReadTags(const char* cell) {
    VersionTags t{};
    t.gk = std::strstr(cell, "gk") != nullptr;
    t.dvk = std::strncmp(cell, "dvk", 3) == 0 || std::strstr(cell, ",dvk") != nullptr;
    t.ddvk = std::strstr(cell, "ddvk") != nullptr;
    t.zvk = std::strstr(cell, "zvk") != nullptr;
    t.cm = std::strstr(cell, "cm") != nullptr;
    return t;
}

bool VersionDraws(const char* cell, bool battle, uint32 hero) {
    if (IsEmpty(cell)) return true;
    const VersionTags t = ReadTags(cell);
    if (!t.gk && !t.dvk && !t.ddvk && !t.zvk && !t.cm) return true;
    if (battle) return t.cm;
    return (t.gk && hero == kHero_Gorvin) || (t.dvk && hero == kCreditsEnvHero_Devove) ||
           (t.ddvk && hero == kCreditsEnvHero_Devedid) || (t.zvk && hero == kCreditsEnvHero_Zova);
}

/// Without a sound device (or its scene) the screen stays silent.
void CreditsEnvPlaySound(tbSoundComponent& sound, tbSoundHandle& handle, int32 event, int32 scene) {
    const tbSoundManager& manager = tbSoundManager::GetInstance();
    if (!manager.IsInitialised() || scene >= manager.GetSceneCount()) return;
    sound.Play(handle, event, scene);
}

}  // namespace

CreditsEnv::CreditsEnv() {
    for (int32& column : m_rColumns) column = -1;
    tbRenderPass::SetScreenClearColor(kBlack);

    SetUpCamera();
    AddComponent(&m_skip, false);
    m_skip.m_enabled = false;

    m_language = tbPlatform::GetInstance().GetLanguage();
    const int32 previous = tbGameFlow::GetPreviousState();
    if (previous == GAMESTATE_BATTLE_GIGA_MIRROR || DevMenuShowsBattle()) {
        m_bBattle = true;
        m_bRewardsGiven = false;
        g_saveSlot.uPlayerType = kHero_Gorvin;
    }
    m_heroType = g_saveSlot.uPlayerType;

    LoadPaks();
    DialogueManager::GetInstance().LoadTables("loctext/dialogue.stb", "dialogue/speakers.stb");
    if (tbStringTableFormat::GetCache().Find("loctext/menus.stb") || tbFileReader::IsAvailable("loctext/menus.stb"))
        m_strings.Load("loctext/menus.stb", m_language);

    m_roll.SetPosition(tbVector3(0.0f, 0.0f, 0.0f));
    AddComponent(&m_roll, false);
    if (!m_bBattle) {
        tbSoundHandle music;
        CreditsEnvPlaySound(m_sound, music, kSound_Music, kCreditsEnvSoundScene_Music);
    }
    AddComponent(&m_sound, false);

    m_titleColor = GetTitleColor(m_heroType);

    if (m_heroType == kCreditsEnvHero_Zova && g_saveSlot.uFavoriteFairy != 0) {
        const gkCreditsHooks& hooks = gkCreditsHooks::Get();
        if (hooks.createFairy) {
            m_fairy.Set(hooks.createFairy(this, int32(g_saveSlot.uFavoriteFairy)));
        } else {
            tbLogOnce(s_toldFairy, "CreditsEnv: no fairy maker is installed; the favourite fairy does not fly\n");
        }
    }

    LoadCreditsTable();
    BuildRoll();
    tbVector3 at = m_roll.GetPosition();
    at.x = 0.0f;
    m_roll.SetPosition(at);
    m_blinkIndex = 0;
    m_blinkStep = 1;
    m_phase = kPhase_Wait;

    if (!m_bBattle) GrantAchievements();
    BuildBackdrop();
    ControllerLight::SetColorAll(HeroTypeDefs::GetHeroDef(m_heroType).m_lightColor, kCreditsEnvLightPriority);
}

void CreditsEnv::SetUpCamera() {
    m_pCamera = new tbGameCamera();
    m_pCamera->Reset();
    m_pCamera->SetUseBoundsOverride(false);
    m_pCamera->SetZoomLimits(1.0f, 1.0f);
    m_pCamera->SetVerticalDeadZone(3.6f);
    m_pCamera->SetPosition(tbVector3(0.0f, 0.0f, 0.0f));
    m_pCamera->SetFollowTargets(false);
    SetGameCamera(m_pCamera);
    for (tbRenderPass* pass : {&passWorld, &passWorldBlend, &passWorldBlend2, &passBackground, &passScreenOverlay}) {
        pass->SetCamera(m_pCamera, 0);
    }
}

void CreditsEnv::LoadPaks() {
    AssetManager* assets = AssetManager::Exists() ? AssetManager::GetInstance() : nullptr;
    if (!assets) return;
    if (m_bBattle) {
        assets->LoadPak("credits_roll_battle.pak", AssetManager::kPakGroup_Level);
        assets->LoadPak("battle_adventure.pak", AssetManager::kPakGroup_Level);
    } else if (m_heroType == kCreditsEnvHero_Devedid) {
        assets->LoadPak("credits_roll_ddvk.pak", AssetManager::kPakGroup_Level);
    } else if (m_heroType == kCreditsEnvHero_Zova) {
        assets->LoadPak("credits_roll_zvk.pak", AssetManager::kPakGroup_Level);
        if (g_saveSlot.uFavoriteFairy != 0) {
            assets->LoadPak("fairyGlade.pak", AssetManager::kPakGroup_Level);
            m_bFairyLoaded = true;
        }
    }
}

void CreditsEnv::LoadCreditsTable() {
    if (tbStringTableFormat::GetCache().Find(kCreditsTable) || tbFileReader::IsAvailable(kCreditsTable))
        m_creditsTable.Load(kCreditsTable, m_language);
    m_pCredits = m_creditsTable.IsLoaded() ? m_creditsTable.GetFormat() : nullptr;
    m_phaseTime = 0.0f;
    m_blinkTimer = 0.0f;
    m_row = 1;
    m_rowCount = m_pCredits ? int32(m_pCredits->GetRowCount()) : 0;
    if (!m_pCredits) tbLog("CreditsEnv: \"%s\" is missing; the roll is empty\n", kCreditsTable);
    if (m_pCredits) {
        for (int32 i = 0; i < kColumnCount; ++i) {
            m_rColumns[i] = m_pCredits->FindColumn(kColumnNames[i]);
            // A table without a column still rolls: its cells read as empty.
            if (m_rColumns[i] == tbStringTableFormat::kInvalidIndex) {
                m_rColumns[i] = -1;
                tbLog("CreditsEnv: \"%s\" has no column \"%s\"; its cells read as empty\n", kCreditsTable,
                      kColumnNames[i]);
            }
        }
        const tbPlatform& platform = tbPlatform::GetInstance();
        m_englishColumn = m_pCredits->FindColumn(platform.GetLanguageName(kLanguage_English));
        m_languageColumn = m_pCredits->FindColumn(platform.GetLanguageName(m_language));
        if (m_englishColumn == tbStringTableFormat::kInvalidIndex) m_englishColumn = -1;
        if (m_languageColumn == tbStringTableFormat::kInvalidIndex) m_languageColumn = m_englishColumn;
    }
}

CreditsEnv::~CreditsEnv() {
    if (m_bBattle) {
        if (!m_bRewardsGiven) GiveBattleRewards();
        if (tbAchievements::Exists() && tbAchievements::GetInstance()->GetQueuedCount() > 0) {
            tbAchievements::GetInstance()->UpdateNotifications(0.0f);
        }
    }
    SetGameCamera(nullptr);
    delete m_pCamera;
    m_pCamera = nullptr;
    tbRenderPass::ResetCameras();
    m_sound.Stop(kSound_Music, true);
    tbRenderPass::SetScreenClearColor(kBlack);
    if (AssetManager::Exists()) {
        AssetManager* assets = AssetManager::GetInstance();
        if (m_bBattle) {
            assets->UnloadPak("battle_adventure.pak");
            assets->UnloadPak("credits_roll_battle.pak");
        } else if (m_heroType == kCreditsEnvHero_Devedid) {
            assets->UnloadPak("credits_roll_ddvk.pak");
        } else if (m_heroType == kCreditsEnvHero_Zova) {
            assets->UnloadPak("credits_roll_zvk.pak");
            if (m_bFairyLoaded) assets->UnloadPak("fairyGlade.pak");
        }
    }
    m_pCredits = nullptr;
    m_creditsTable.Release();
    m_strings.Release();
    RemoveComponent(&m_skip);
    RemoveComponent(&m_roll);
    RemoveComponent(&m_sound);
}

uint32 CreditsEnv::GetTitleColor(uint32 heroType) {
    return heroType < TB_ARRAY_SIZE(kTitleColors) ? kTitleColors[heroType] : kTitleColors[0];
}

int32 CreditsEnv::GetNextState(bool battle, uint32 heroType) {
    if (battle) return GAMESTATE_BATTLE_STORY_OUTRO;
    return heroType == kCreditsEnvHero_Devedid ? GAMESTATE_CINEMA_ENDING_LOCKET : GAMESTATE_CINEMA_ENDING_CAMPFIRE_POST;
}

bool CreditsEnv::CheckFastForward(const tbController* controller, f32* step) {
    if (!controller) return false;
    for (const char* action : {"buttonA", "buttonB", "buttonC"}) {
        if (controller->ActionHeldTime(action) != 0.0f) {
            *step *= kFastForward;
            return true;
        }
    }
    return false;
}

const char* CreditsEnv::Cell(int32 row, int32 column) const {
    if (!m_pCredits || column < 0) return nullptr;
    if (!m_pCredits->HasCell(row, column)) return nullptr;
    return m_pCredits->GetString(row, column);
}

tbTextComponent* CreditsEnv::AddRollText(const char* text, uint32 colour, uint32 alignFlags, const tbVector3& offset,
                                         f32 depth, f32 boxWidth) {
    tbTextComponent* t = new tbTextComponent();
    t->Init(tbTextDef(&passWorld, kFont)
                .Content(text ? text : "")
                .Colour(colour)
                .Box(boxWidth > 0.0f, boxWidth, 0.0f)
                .Align(alignFlags));
    t->SetFollowTarget(&m_roll, tbTransformFollowerComponent::kFollow_Position);
    t->SetOffset(offset);
    t->SetPosition(m_roll.GetPosition() + offset);
    t->SetDepth(depth);
    t->SetVisible(false);
    AddComponent(t, true);
    return t;
}

tbAnimComponent* CreditsEnv::AddRollAnim(const char* path, const char* sequence, const tbVector3& offset, f32 depth) {
    tbAnimComponent* anim = new tbAnimComponent(&passWorld);
    if (!MenuAnim::Load(anim, path)) {
        delete anim;
        return nullptr;
    }
    anim->PlaySequence(sequence, -1, 1.0f, true);
    anim->SetFollowTarget(&m_roll, tbTransformFollowerComponent::kFollow_Position);
    anim->SetOffset(offset);
    anim->SetPosition(m_roll.GetPosition() + offset);
    anim->GetRenderObject().m_drawDepth = depth;
    anim->SetVisible(true);
    AddComponent(anim, true);
    return anim;
}

void CreditsEnv::ClearRoll() {
    int32 texts = 0;
    int32 anims = 0;
    const tbListNode* node = GetComponentList().GetHead();
    while (node) {
        tbComponent* c = const_cast<tbComponent*>(node->Get<tbComponent>());
        node = node->GetNext();
        const bool text = c->IsType(tbTextComponent::GetStaticTypeId()) && texts < kClearedRollItems;
        const bool anim = !text && c->GetTypeId() == tbAnimComponent::GetStaticTypeId() && anims < kClearedRollItems;
        if (!text && !anim) continue;
        if (text) ++texts;
        if (anim) ++anims;
        if (c == m_pFirstAnim) m_pFirstAnim = nullptr;
        RemoveComponent(c);
        delete c;
    }
    m_pEndText = nullptr;
}

void CreditsEnv::RollPen::Flush() {
    if (c1 != 0 || c2 != 0) cursor.y -= kLine * f32(c1 > c2 ? c1 : c2);
    c1 = c2 = 0;
    y1 = y2 = 0.0f;
}

// Two columns side by side move the roll on by the longer of them once both have as many lines.
void CreditsEnv::RollPen::EndRow() {
    int32 advance = 1;
    if (c1 != 0 && c1 == c2) {
        newLine = true;
        advance = c1;
        c1 = c2 = 0;
        y1 = y2 = 0.0f;
    }
    if (newLine) cursor.y -= kLine * f32(advance);
}

bool CreditsEnv::IsRollRowShown(int32 row) const {
    const char* platform = Cell(row, m_rColumns[kColumn_Platform]);
    for (const char* tag : kSkippedPlatforms) {
        if (platform && std::strcmp(platform, tag) == 0) return false;
    }
    return VersionDraws(Cell(row, m_rColumns[kColumn_Version]), m_bBattle, m_heroType);
}

// Breaks and the statistics block; false where the row is done with (the versus statistics).
bool CreditsEnv::ApplyRollFormat(const std::string& format, RollPen& pen) {
    if (format == "pbreak") {
        pen.cursor.y -= 12.8f;
        pen.Flush();
    } else if (format == "lbreak") {
        pen.newLine = true;
        pen.Flush();
    } else if (format == "l2break") {
        pen.cursor.y -= 8.0f;
        pen.Flush();
    } else if (format == "stats") {
        m_statsY = pen.cursor.y + 8.0f;
        m_bHasStats = true;
        pen.cursor.y -= 3.2f;
        if (m_bBattle) {
            CreditsStats::BuildBattleStats(*this, &pen.cursor);
            return false;
        }
        CreditsStats::BuildCampaignStats(*this, &pen.cursor);
    }
    return true;
}

void CreditsEnv::AddRollRowText(int32 row, const char* text, const std::string& format, RollPen& pen) {
    uint32 colour = kWhite;
    f32 depth = kDepth_Text;
    if (format == "title" || format == "h1") {
        colour = m_titleColor;
        depth = kDepth_Heading;
    } else if (format == "c" || format == "th") {
        colour = kHeadingColor;
        depth = kDepth_Heading;
    }
    tbVector3 offset(0.0f, 0.0f, 0.0f);
    pen.newLine = true;
    const char* column = Cell(row, m_rColumns[kColumn_Column]);
    int32 inColumn = 0;
    // A row in a column goes under the last one there, at the column's own height.
    const auto intoColumn = [&](int32 which, f32 x, int32* count, f32* y) {
        offset.x = x;
        ++*count;
        offset.y = *y;
        *y -= kLine;
        pen.newLine = false;
        inColumn = which;
    };
    if (column && std::strcmp(column, "1") == 0) {
        intoColumn(1, kColumnLeftX, &pen.c1, &pen.y1);
    } else if (column && std::strcmp(column, "2") == 0) {
        intoColumn(2, kColumnRightX, &pen.c2, &pen.y2);
    } else if (IsEmpty(column)) {
        pen.Flush();
    }
    if (CreditsEnvIsChinese(m_language) && std::strstr(text, kNudgedName)) offset.x += kChineseNudge;
    tbTextComponent* t = AddRollText(text, colour, kCreditsEnvAlignCentre, pen.cursor + offset, depth);
    if (format == "th") m_pEndText = t;
    t->Update(0.0f);
    if (t->GetLineCount() > 1) {
        if (inColumn == 1)
            pen.c1 += 2;
        else if (inColumn == 2)
            pen.c2 += 2;
        else
            pen.cursor.y -= 3.2f;
    }
}

void CreditsEnv::AddRollRowAnim(const char* animRes, const char* animSeq, RollPen& pen) {
    f32 correction = 0.0f;
    const bool tall = m_language == kLanguage_Korean || CreditsEnvIsChinese(m_language);
    if (tall)
        correction = -0.6f;
    else if (std::strcmp(animRes, "HUD/ddvkArmor.anb") == 0)
        correction = -0.2f;
    else if (m_language == kLanguage_JapaneseKanji)
        correction = -0.3f;
    tbAnimComponent* anim =
        AddRollAnim(animRes, animSeq, pen.cursor + tbVector3(0.0f, correction, 0.0f), kCreditsEnvAnimDepth);
    if (!m_pFirstAnim) m_pFirstAnim = anim;
    pen.newLine = true;
}

void CreditsEnv::BuildRoll() {
    ClearRoll();
    RollPen pen;
    for (; m_row < m_rowCount; ++m_row) {
        const int32 row = m_row;
        if (!IsRollRowShown(row)) continue;
        const char* localize = Cell(row, m_rColumns[kColumn_Localize]);
        const int32 textColumn = (localize && std::strcmp(localize, "y") == 0) ? m_languageColumn : m_englishColumn;
        const char* formatCell = Cell(row, m_rColumns[kColumn_Format]);
        const std::string format = formatCell ? formatCell : "n";
        if (!ApplyRollFormat(format, pen)) continue;
        const char* text = Cell(row, textColumn);
        if (!IsEmpty(text)) AddRollRowText(row, text, format, pen);
        const char* animRes = Cell(row, m_rColumns[kColumn_AnimRes]);
        const char* animSeq = Cell(row, m_rColumns[kColumn_AnimSeq]);
        if (!IsEmpty(animRes) && !IsEmpty(animSeq)) AddRollRowAnim(animRes, animSeq, pen);
        pen.EndRow();
    }
}

void CreditsEnv::GrantAchievements() {
    if (!tbAchievements::Exists()) return;
    tbAchievements* achievements = tbAchievements::GetInstance();
    for (const AchievementRow& row : kAchievements) {
        if (row.hero != kAnyHero && row.hero != m_heroType) continue;
        if (!row.earned(g_saveSlot)) continue;
        for (int32 index : row.indices) {
            if (index != kCreditsEnvNone) achievements->Unlock(index, 0.0f, false);
        }
    }
}

void CreditsEnv::PlaceStar(int32 i) {
    const int32 col = i % 12;
    const int32 row = i / 12;
    if (!m_rProps[i]) return;
    m_rProps[i]->SetPosition(tbVector3(f32(col) * 4.0f + (CreditsEnvUnit() * 6.0f - 3.0f) - 22.4f,
                                       f32(row) * 4.0f + (CreditsEnvUnit() * 6.0f - 3.0f) - 28.8f, 40.0f));
}

void CreditsEnv::BuildBackdrop() {
    auto worldAnim = [this](const char* path, const char* sequence, int32 loops, const tbVector3& at, f32 depth) {
        tbAnimComponent* anim = new tbAnimComponent(&passWorld);
        if (MenuAnim::Load(anim, path)) anim->PlaySequence(sequence, loops, 1.0f, true);
        anim->SetPosition(at);
        anim->GetRenderObject().m_drawDepth = depth;
        anim->SetVisible(true);
        AddComponent(anim, true);
        return anim;
    };
    if (m_bBattle) {
        m_pGlassBreak = worldAnim("battle/creditsGlassBreak.anb", "Default", 1, tbVector3(0.0f, 0.0f, -12.0f), 0.0f);
        m_glassFrame = m_pGlassBreak->GetFrame();
        static const char* const kShards[] = {"glassShard1", "glassShard2", "glassShard3", "glassShard4"};
        for (int32 i = 0; i < kShardCount; ++i) {
            const int32 col = i % 9;
            const int32 row = i / 9;
            const f32 x = f32(col) * 6.0f + (CreditsEnvUnit() * 6.0f - 3.0f) - 22.4f;
            const f32 y = f32(row) * 6.0f + (CreditsEnvUnit() * 6.0f - 3.0f) - 28.8f;
            tbAnimComponent* shard =
                worldAnim("effects/battleCreditsGlass.anb", kShards[RandomMod(4)], -1, tbVector3(x, y, 40.0f), 0.0f);
            const f32 sx = (tbRandom::Next() & 1) ? 1.0f : -1.0f;
            const f32 sy = (tbRandom::Next() & 1) ? 1.0f : -1.0f;
            shard->SetScale(tbVector3(sx, sy, 1.0f));
            m_rPropTimers[i] = 0.0f;
            m_rPropClasses[i] = RandomMod(100);
            m_rPropSpeeds[i] = CreditsEnvUnit() * 9.0f + 1.0f;
            shard->GetRenderObject().m_drawDepth = CreditsEnvUnit() * 8.0f + 10.0f;
            m_rProps[i] = shard;
        }
        return;
    }
    if (m_heroType == kCreditsEnvHero_Devedid) {
        m_pLocket = worldAnim("menus/creditsLocket.anb", "locketSit", -1, tbVector3(12.8f, -10.4f, 10.0f), 7.0f);
        m_pLocket->SetScale(tbVector3(-1.0f, 1.0f, 1.0f));
        m_pTower = worldAnim("menus/creditsTower.anb", "Default", -1, tbVector3(14.4f, -13.6f, 12.0f), 10.0f);
        for (int32 i = 0; i < kStarCount; ++i) {
            tbAnimComponent* star = worldAnim("levels/tilesets/dream_sequence/animatedTiles/stars.anb", "credits", -1,
                                              tbVector3(0.0f, 0.0f, 40.0f), 0.0f);
            star->SetSpeed(0.0f);
            const int32 frames = star->GetFrameCount();
            if (frames > 0) star->SetFrame(RandomMod(12) % frames);
            m_rProps[i] = star;
            PlaceStar(i);
            m_rPropTimers[i] = 0.0f;
            m_rPropClasses[i] = RandomMod(100);
            star->GetRenderObject().m_drawDepth = CreditsEnvUnit() * 8.0f + 10.0f;
        }
        return;
    }
    if (m_heroType == kHero_Gorvin || m_heroType == kCreditsEnvHero_Devove) {
        for (int32 k = 0; k < kParticleCount; ++k) {
            const f32 x = kCreditsEnvParticleX[k];
            tbParticleEffectComponent* effect = nullptr;
            tbVector3 offset;
            if (m_heroType == kCreditsEnvHero_Devove) {
                effect = ParticlePresets::CreditsBubbles(this, x);
                offset = tbVector3(0.0f, -14.4f, x * 0.5f);
            } else {
                effect = ParticlePresets::CreditStars(this, x);
                if (effect) ParticlePresets::SetEmitVector(effect, tbVector3(0.0f, 40.0f, 0.0f));
                offset = tbVector3(0.0f, -12.0f, x * 0.5f);
            }
            if (!effect) {
                tbLogOnce(s_toldStars, "CreditsEnv: a backdrop effect preset is missing; the backdrop stays dark\n");
                continue;
            }
            effect->SetPosition(offset);
            effect->SetEmitting(true);
            AddComponent(effect, true);
            m_rParticles[k] = effect;
        }
    }
}

void CreditsEnv::SpawnHorns() {
    if (m_bHornsSpawned) return;
    m_bHornsSpawned = true;
    for (int32 i = 0; i < kHornCount; ++i) {
        const int32 k = i < 3 ? i : i - 3;
        const bool left = i < 3;
        m_rHornPlaces[i] = tbVector3(left ? -17.0f : 17.0f, 2.0f + 1.1f * f32(k), 0.1f * f32(k));
        AddActor(new DoroDoduzuConfettiHorn(this, m_rHornPlaces[i], left, uint32(k + 1), 0.1f * f32(3 - k)));
    }
}

void CreditsEnv::UpdateStars(f32 dt) {
    for (int32 i = 0; i < kStarCount; ++i) {
        tbAnimComponent* star = m_rProps[i];
        if (!star) continue;
        const int32 cls = m_rPropClasses[i];
        star->SetVisible(!(cls >= 51 && cls <= 54));
        m_rPropTimers[i] -= dt;
        if (m_rPropTimers[i] >= 0.0f) continue;
        if (cls >= 41 && cls <= 49) PlaceStar(i);
        star->SetSpeed(0.0f);
        m_rPropClasses[i] = RandomMod(100);
        m_rPropTimers[i] = CreditsEnvUnit() * 8.0f + 2.0f;
        const int32 fresh = m_rPropClasses[i];
        if (fresh >= 71 && fresh <= 79) {
            star->GetRenderObject().m_drawDepth = CreditsEnvUnit() * 8.0f + 10.0f;
            PlaceStar(i);
        }
        if (fresh >= 31 && fresh <= 49) {
            m_rPropTimers[i] = CreditsEnvUnit() * 2.0f + 1.0f;
            star->SetSpeed(CreditsEnvUnit() * 0.2f + 0.1f);
        }
    }
}

void CreditsEnv::UpdateShards(f32 dt) {
    for (int32 i = 0; i < kShardCount; ++i) {
        tbAnimComponent* shard = m_rProps[i];
        if (!shard) continue;
        shard->SetVisible(true);
        m_rPropTimers[i] -= dt;
        if (m_rPropTimers[i] < 0.0f) {
            shard->SetSpeed(CreditsEnvUnit() * 0.4f + 0.8f);
            m_rPropClasses[i] = RandomMod(100);
            m_rPropTimers[i] = CreditsEnvUnit() * 8.0f + 2.0f;
            if (m_rPropClasses[i] >= 31 && m_rPropClasses[i] <= 49) m_rPropTimers[i] = CreditsEnvUnit() * 2.0f + 1.0f;
        }
        tbVector3 at = shard->GetPosition();
        at.y += m_rPropSpeeds[i] * dt;
        if (at.y > 12.0f) {
            m_rPropSpeeds[i] = CreditsEnvUnit() * 7.0f + 1.0f;
            at.x = (CreditsEnvUnit() * 6.0f - 3.0f) + f32(i % 9) * 6.0f - 22.4f;
            at.y = -12.0f;
        }
        shard->SetPosition(at);
    }
}

void CreditsEnv::UpdateGlass() {
    if (!m_pGlassBreak) return;
    if (m_pGlassBreak->IsVisible()) {
        if (m_pGlassBreak->GetLoopsRemaining() == 0) {
            GiveBattleRewards();
            tbSoundHandle handle;
            CreditsEnvPlaySound(m_sound, handle, 184, 0);
            CreditsEnvPlaySound(m_sound, handle, 182, 0);
            if (m_pCamera) m_pCamera->AddShake(8.0f, 0.4f);
            CreditsEnvPlaySound(m_sound, handle, kSound_Music, kCreditsEnvSoundScene_Music);
            m_pGlassBreak->SetVisible(false);
        } else {
            const int32 frame = m_pGlassBreak->GetFrame();
            if (frame != m_glassFrame && frame != 0) {
                tbSoundHandle handle;
                if (m_pCamera) m_pCamera->AddShake(3.0f, 0.15f);
                switch (m_glassHits) {
                    case 7: CreditsEnvPlaySound(m_sound, handle, 181, 0); break;
                    case 4:
                        if (m_pCamera) m_pCamera->AddShake(8.0f, 0.15f);
                        break;
                    case 2:
                        if (m_pCamera) m_pCamera->AddShake(5.0f, 0.25f);
                        CreditsEnvPlaySound(m_sound, handle, 346, 0);
                        CreditsEnvPlaySound(m_sound, handle, 180, 0);
                        CreditsEnvPlaySound(m_sound, handle, 173, 0);
                        break;
                    default: CreditsEnvPlaySound(m_sound, handle, 172, 0); break;
                }
                ++m_glassHits;
            }
            m_glassFrame = frame;
        }
    }
}

void CreditsEnv::CullTexts() {
    const f32 rollY = m_roll.GetPosition().y;
    for (const tbListNode* node = GetComponentList().GetHead(); node; node = node->GetNext()) {
        tbComponent* c = const_cast<tbComponent*>(node->Get<tbComponent>());
        if (!c->IsType(tbTextComponent::GetStaticTypeId())) continue;
        tbTextComponent* text = static_cast<tbTextComponent*>(c);
        const f32 y = rollY + text->GetOffset().y;
        text->SetVisible(y > -kCullLimit && y < kCullLimit);
    }
}

void CreditsEnv::Update(float dt) {
    f32 s = dt;
    bool fast = false;
    if (!m_bBattle) {
        fast = CheckFastForward(tbInput::GetControllerForPlayer(0), &s);
    } else {
        for (int32 slot = 0; slot < BattleSettings::kVersusSlotCount && !fast; ++slot) {
            if (!BattleSettings::IsSlotPlaying(slot, false)) continue;
            fast = CheckFastForward(tbInput::GetControllerForPlayer(slot), &s);
        }
    }
    const f32 wait = m_bBattle ? kBattleWaitTime : kWaitTime;

    if (m_pGlassBreak) {
        UpdateGlass();
        // No fast-forward while the glass still stands.
        if (m_pGlassBreak->IsVisible()) {
            s = dt;
            fast = false;
        }
        UpdateShards(dt);
    }
    if (m_heroType == kCreditsEnvHero_Devedid && !m_bBattle) UpdateStars(dt);
    if (m_pCamera) m_pCamera->Update(dt);

    CullTexts();

    if (m_pFirstAnim && m_heroType == kCreditsEnvHero_Zova) {
        if (m_totalTime < kShineAt && kShineAt <= m_totalTime + dt) {
            m_pFirstAnim->PlaySequence("shine", 1, 1.0f, true);
        } else if (m_pFirstAnim->GetLoopsRemaining() == 0 && m_pFirstAnim->HasFinished("shine")) {
            m_pFirstAnim->PlaySequence("idle", -1, 1.0f, true);
        }
    }

    tbEnv::Update(dt);
    m_totalTime += s;

    if (m_phase == kPhase_Wait) {
        m_phaseTime += s;
        if (m_heroType == kCreditsEnvHero_Zova && m_phaseTime > kHornsAfter) SpawnHorns();
        if (m_phaseTime > wait) m_phase = kPhase_Scroll;
    } else if (m_phase == kPhase_Scroll) {
        tbVector3 at = m_roll.GetPosition();
        const bool slow = m_bHasStats && m_statsY + at.y >= 0.0f && !fast;
        at.y += s * (slow ? kStatsSpeed : kScrollSpeed);
        m_roll.SetPosition(at);
        if (m_pEndText && at.y + m_pEndText->GetOffset().y >= kEndTextRest) {
            m_phase = kPhase_End;
            m_phaseTime = 0.0f;
        }
    } else {
        m_phaseTime += s;
        m_blinkTimer -= s;
        if (m_blinkTimer <= 0.0f) {
            m_blinkIndex += m_blinkStep;
            m_blinkTimer = 0.1f;
            if (m_blinkIndex < 0) {
                m_blinkIndex = 0;
                m_blinkStep = 1;
                m_blinkTimer = 0.5f;
            } else if (m_blinkIndex >= kBlinkColorCount) {
                m_blinkIndex = kBlinkColorCount - 1;
                m_blinkStep = -1;
                m_blinkTimer = 1.0f / 6.0f;
            }
        }
        if (m_pEndText) m_pEndText->SetColor(kBlinkColors[m_blinkIndex]);
        if (m_phaseTime >= kEndHold) Finish();
    }

    if (tbActor* fairy = m_fairy.Get()) {
        if (gkCreditsHooks::Get().followScroll)
            gkCreditsHooks::Get().followScroll(fairy, m_fairyAnchor, m_roll.GetPosition());
    }

    m_skip.m_enabled = m_totalTime > kSkipFrom;
    if (m_skip.m_skipRequested && m_totalTime > kSkipFrom) Finish();
}

void CreditsEnv::Finish() {
    if (tbGameFlow::IsChangingState()) return;
    m_skip.m_enabled = false;
    auto* in = new tbGameFlowTransitionFade(kCreditsEnvFadeInKind, kFadeInTime, 0.0f);
    auto* out = new tbGameFlowTransitionFade(kCreditsEnvFadeOutKind, kCreditsEnvFadeOutTime, kFadeOutDelay);
    tbGameFlow::ChangeStateWithTransitions(GetNextState(m_bBattle, m_heroType), in, out);
}

void CreditsEnv::GiveBattleRewards() {
    if (m_bRewardsGiven) return;
    m_bRewardsGiven = true;
    CreditsStats::GiveArcadeRewards(g_saveRecord, BattleStoryRecord::s_character, BattleStoryRecord::s_difficulty,
                                    BattleStoryRecord::GetTotalSeconds(), BattleStoryRecord::s_attemptLost);
    g_saveManager.Save(true);
}
