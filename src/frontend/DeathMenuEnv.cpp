#include "frontend/DeathMenuEnv.h"

#include <cmath>
#include <cstring>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "framework/AssetManager.h"
#include "framework/BodySwap.h"
#include "framework/ControllerLight.h"
#include "framework/GameStateTable.h"
#include "framework/HeroTypeDefs.h"
#include "framework/MenuAnim.h"
#include "framework/MenuWorld.h"
#include "framework/ObjectUtil.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "frontend/DeathMoneyDisplay.h"
#include "frontend/FrontendMusic.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "maps/LevelMapZova.h"
#include "math/tbMathUtil.h"
#include "objects/Checkpoint.h"
#include "render/tbRenderPass.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"

namespace {

constexpr const char* kDeathMenuEnvFont = "fonts/pressStart_8.fnt";
constexpr const char* kDeathMenuEnvStrings = "loctext/menus.stb";
constexpr uint32 kDeathMenuEnvAlignCentre = 4;
constexpr uint32 kAlignMiddle = 12;
constexpr uint32 kDeathMenuEnvHero_Reaper = 2;
constexpr uint32 kDeathMenuEnvHero_King = 3;
constexpr int32 kSound_ChallengeMusic = 47;
constexpr int32 kDeathMenuEnvLightPriority = 5;
constexpr int32 kLightPaletteColour = 4;
constexpr f32 kPathStep = 1.6f;
constexpr f32 kPathZ = 4.0f;
constexpr f32 kPathDepth = 3.0f;
constexpr int32 kRespawn_PastLast = -2;
constexpr int32 kRespawn_Arrived = -3;
constexpr uint32 kCurve_Move = 1;

int32 DeathMenuEnvLanguage() { return tbPlatform::GetInstance().GetLanguage(); }

bool DeathMenuEnvPaletteOverride() {
    return PaletteManager::Exists() && PaletteManager::GetInstance()->IsOverrideActive();
}

tbTextComponent* MakeText(tbRenderPass* pass, const char* text, uint32 align, const tbVector3& at) {
    tbTextComponent* t = new tbTextComponent();
    t->Init(tbTextDef(pass, kDeathMenuEnvFont).Content(text).Colour(kWhite).Align(align));
    t->SetPosition(at);
    return t;
}

tbAnimComponent* MakeAnim(const char* bundle, const char* sequence, const tbVector3& at, f32 depth) {
    tbAnimComponent* anim = new tbAnimComponent(&passHud);
    if (MenuAnim::Load(anim, bundle) && sequence) anim->PlaySequence(sequence, -1, 1.0f, true);
    anim->SetPosition(at);
    anim->GetRenderObject().m_drawDepth = depth;
    return anim;
}

}  // namespace

DeathMenuEnv::DeathMenuEnv() {
    AddComponent(&m_sound, false);
    ++g_saveSlot.uDeathScreenCount;
    ++g_saveSlot.rStats[2];
    tbRenderPass::SetScreenClearColor(kBlack);
    m_strings.Load(kDeathMenuEnvStrings, DeathMenuEnvLanguage());
    m_king = g_saveSlot.uPlayerType == kDeathMenuEnvHero_King;
    if (m_king && AssetManager::Exists()) AssetManager::GetInstance()->LoadPak(kKingPak, AssetManager::kPakGroup_Level);

    BuildName();
    BuildIcons();
    BuildMoney();

    // The checkpoint path and where the icons go.
    CheckpointRecord respawn{};
    g_sessionManager.CopyCheckpoint(&respawn);
    const int32 count = g_sessionManager.GetCheckpointCount();
    const IconPath path = BuildPath(count, respawn.m_valid ? respawn.m_order : 0, m_king, &m_path);
    for (const PathPiece& piece : m_path)
        AddComponent(MakeAnim(piece.bundle.c_str(), piece.sequence.c_str(), piece.position, kPathDepth), true);

    BuildMoneyBags();

    m_moveStart = path.start;
    m_moveEnd = path.target;
    const bool pastLastArrived = respawn.m_valid && respawn.m_order == kRespawn_Arrived;
    m_bArrived = path.start == path.target || pastLastArrived || m_bWaitForStart;
    if (m_bArrived) {
        LayoutPlayerIcons(path.target.x, path.target.y, path.target.z);
    } else {
        m_moveEnd.x = m_moveEnd.x == 0.0f ? -0.15f : SnapIconX(m_moveEnd.x);
        m_moveStart.y -= 0.1f;
        m_moveEnd.y -= 0.1f;
        m_moveStart.z = m_moveEnd.z = -0.4f;
        LayoutPlayerIcons(m_moveStart.x, m_moveStart.y, m_moveStart.z);
        m_moveTween.m_begin = 0.0f;
        m_moveTween.m_change = 1.0f;
        m_moveTween.Start(kCurve_Move, kMoveTime);
    }
}

DeathMenuEnv::~DeathMenuEnv() {
    if (m_king && AssetManager::Exists()) AssetManager::GetInstance()->UnloadPak(kKingPak);
    if (m_bWaitForStart) {
        FrontendMusic::StopAll();
    } else {
        g_menuMusicRestart = 0;
    }
    tbRenderPass::SetScreenClearColor(kBlack);
    m_strings.Release();
    RemoveComponent(&m_sound);
}

const char* DeathMenuEnv::Text(const char* key) const {
    const char* text = m_strings.GetString(key);
    return text ? text : key;
}

void DeathMenuEnv::BuildName() {
    const int32 language = DeathMenuEnvLanguage();
    f32 y = 7.2f;
    if (language == kLanguage_JapaneseKanji) y = 7.4f;
    if (language == kLanguage_Korean || language == kLanguage_ChineseSimplified ||
        language == kLanguage_ChineseTraditional)
        y = 7.5f;
    const uint32 hero = g_saveSlot.uPlayerType;
    // The hero's own display name, not a key of the texts.
    const char* name = HeroTypeDefs::GetName(hero);
    char own[sizeof(g_saveSlot.m_rPlayerName) + 1] = {};
    std::memcpy(own, g_saveSlot.m_rPlayerName, sizeof(g_saveSlot.m_rPlayerName));
    if (own[0]) name = own;
    if (hero == kDeathMenuEnvHero_Reaper && DeathMenuEnvPaletteOverride()) name = Text("defaultName_redirav");
    m_pNameText = MakeText(&passHud, name, kDeathMenuEnvAlignCentre, tbVector3(0.0f, y + 2.4f, 0.0f));
    m_pNameText->SetDepth(-3.0f);
    AddComponent(m_pNameText, true);
}

void DeathMenuEnv::BuildIcons() {
    const uint32 hero = g_saveSlot.uPlayerType;
    const int32 players = PlayerUtil::GetPlayerCount();
    m_iconCount = 0;
    for (int32 i = 0; i < kMaxPlayers && i < players; ++i) {
        const char* marker = BodySwap::GetVariantPathByName(HeroTypeDefs::GetMapMarkerAnim(hero), i);
        tbAnimComponent* icon = MakeAnim(marker, "idle", tbVector3(), -4.0f);
        const uint32 armor = DeathMenuEnvPaletteOverride() ? 0u : g_saveSlot.uPlayerArmor;
        const int32 palette = HeroTypeDefs::GetPaletteIndex(hero, armor, i, true, -1);
        MenuAnim::SetPalette(icon, palette);
        AddComponent(icon, true);
        m_rPlayerIcons[i] = icon;
        m_iconCount = i + 1;
        if (PaletteManager::Exists()) {
            PaletteManager* palettes = PaletteManager::GetInstance();
            const tbTexture* texture = palettes->GetPalette(palette, true);
            if (texture)
                ControllerLight::SetColorAll(ObjectUtil::GetPaletteColor(texture, f32(kLightPaletteColour), 0.0f),
                                             kDeathMenuEnvLightPriority);
        }
    }
    LayoutPlayerIcons(-5.2f, 1.2f, 0.0f);
}

void DeathMenuEnv::BuildMoney() {
    const HeroTypeDef& def = HeroTypeDefs::GetHeroDef(g_saveSlot.uPlayerType);
    m_pMoneyIcon = MakeAnim(def.m_hudAnim, def.m_moneyIcon, tbVector3(), 0.0f);
    AddComponent(m_pMoneyIcon, true);
    const int32 money = g_saveSlot.uPlayerMoney > uint32(kMoneyCap) ? kMoneyCap : int32(g_saveSlot.uPlayerMoney);
    m_pMoneyText = MakeText(&passHud, "", kDeathMenuEnvAlignCentre, tbVector3(0.0f, 8.4f, 0.0f));
    m_pMoneyText->SetTextF(" %i", money);
    AddComponent(m_pMoneyText, true);
    m_pMoneyText->Update(0.0f);
    const tbVector3 at = m_pMoneyText->GetPosition();
    m_pMoneyIcon->SetPosition(at + tbVector3(0.4f - m_pMoneyText->GetTextWidth() * 0.5f, -0.8f, 0.0f));
    m_pMoneyText->SetPosition(at +
                              tbVector3(0.0f, DeathMenuEnvLanguage() == kLanguage_JapaneseKanji ? 0.2f : 0.0f, 0.0f));
}

void DeathMenuEnv::BuildMoneyBags() {
    m_recoverDelay = 0.0f;
    int32 count = 0;
    const LostMoneyRecord* records = g_sessionManager.GetLostMoney(&count);
    const bool coop = PlayerUtil::IsCoop();
    if (g_sessionManager.IsFlagSet(kTimedRunFlag) && g_saveSlot.fPlayTime >= kChallengeTime) {
        m_bWaitForStart = true;
        m_pMessageText =
            MakeText(&passScreenOverlay, Text("challenge_complete"), kAlignMiddle, tbVector3(0.0f, -1.0f, 0.0f));
        AddComponent(m_pMessageText, true);
        if (!FrontendMusic::IsPlaying(kSound_ChallengeMusic)) FrontendMusic::Play(kSound_ChallengeMusic);
        return;
    }
    if (count <= 0) return;
    const int32 language = DeathMenuEnvLanguage();
    f32 y = -1.0f;
    if (language == kLanguage_Korean) y = -0.8f;
    if (language == kLanguage_ChineseSimplified || language == kLanguage_ChineseTraditional) y = -0.6f;
    m_pMessageText = MakeText(&passHud, Text("death_recover"), coop ? kDeathMenuEnvAlignCentre : 0u,
                              tbVector3(coop ? 0.0f : -2.4f, y, 0.0f));
    m_pMessageText->SetVisible(false);
    AddComponent(m_pMessageText, true);
    m_recoverDelay = kRecoverDelay;
    m_lostCount = uint32(count);
    for (int32 r = 0; r < count; ++r) {
        const LostMoneyRecord& record = records[r];
        const int32 i = record.m_playerIndex;
        if (i < 0 || i >= kMaxPlayers) continue;
        if (!m_rMoneyDisplays[i]) {
            tbVector3 origin(0.0f, -3.8f, 0.0f);
            if (coop) origin = i == 0 ? tbVector3(-5.2f, -5.0f, 0.0f) : tbVector3(10.4f, -5.0f, 0.0f);
            m_rMoneyDisplays[i] = new DeathMoneyDisplay(origin, m_recoverDelay, &m_sound);
            AddComponent(m_rMoneyDisplays[i], true);
        }
        m_rMoneyDisplays[i]->AddBag(record);
    }
}

DeathMenuEnv::IconPath DeathMenuEnv::BuildPath(int32 count, int32 respawn, bool king, std::vector<PathPiece>* pieces) {
    // The session keeps a table of ten checkpoints; a count past it would read beyond it.
    const int32 n =
        count < 0 ? 0 : (count > SessionManager::kCheckpointTableSize ? SessionManager::kCheckpointTableSize : count);
    const f32 x0 = -kPathStep * f32(n + 1) * 0.5f;
    auto add = [pieces](const char* bundle, const char* sequence, f32 x, f32 y) {
        if (pieces) pieces->push_back({bundle, sequence ? sequence : "", tbVector3(x, y, kPathZ)});
    };
    IconPath path;
    if (n > 0) {
        add(kPathBundle, "path_left", x0 - 0.8f, 0.6f);
        path.start = tbVector3(x0 + 0.01f, 1.4f, 0.0f);
        add(kPathBundle, "path_straight", x0 + 0.8f, 0.6f);
    } else {
        add(kPathBundle, "path_single", x0 + 0.8f, 1.4f);
        path.start = tbVector3(x0 + 1.6f, 2.2f, 0.0f);
    }
    path.target = path.start;
    const bool demo = g_sessionManager.IsFlagSet(kDemoFlag);
    for (int32 k = 0; k < n; ++k) {
        const CheckpointTableEntry& entry = g_sessionManager.GetCheckpointTableEntry(k);
        const bool destroyed = entry.m_state[0], unbreakable = entry.m_state[1], ignited = entry.m_state[2];
        const f32 x = x0 + kPathStep * f32(k + 1);
        add(kPathBundle, "path_center", x, 0.6f);
        add(kPathBundle, "path_straight", x + 0.8f, 0.6f);
        add(Checkpoint::GetAnimPath(), "base", x, 0.6f);
        add(Checkpoint::GetAnimPath(), Checkpoint::GetSequenceName(entry.m_value, unbreakable, destroyed, ignited), x,
            0.6f);
        if (unbreakable || demo) {
            add(kPathBundle, "unbreakable", x, 0.6f);
        } else if (destroyed) {
            add(kPathBundle, "destroyed", x - 0.8f, 3.4f);
        }
        if (respawn == entry.m_order && respawn > 0) path.target = tbVector3(x + 1.6f, 1.4f, 0.0f);
    }
    const f32 goal = x0 + kPathStep * f32(n + 1);
    add(kPathBundle, "path_right", goal - 0.8f, 0.6f);
    if (king) {
        if (LevelMapZova::HasStageBoss(tbGameFlow::GetPreviousState())) {
            add(kPathBundle, "boss", goal, 0.6f);
        } else {
            add(kKingBundle, "ratRope", goal - 0.1f, 0.9f);
        }
    } else {
        add(kPathBundle, "boss", goal, 0.6f);
    }
    if (respawn == kRespawn_PastLast || respawn == kRespawn_Arrived) path.target = tbVector3(goal + 0.6f, 1.4f, 0.0f);
    return path;
}

f32 DeathMenuEnv::SnapIconX(f32 x) { return std::trunc(x * 15.0f) / 15.0f - 0.01f; }

void DeathMenuEnv::LayoutPlayerIcons(f32 x, f32 y, f32 z) {
    m_iconPos = tbVector3(x, y, z);
    const int32 n = m_iconCount;
    for (int32 i = 0; i < n; ++i) {
        if (m_rPlayerIcons[i]) m_rPlayerIcons[i]->SetPosition(tbVector3(x + 1.5f * f32(i) - 0.75f * f32(n - 1), y, z));
    }
}

void DeathMenuEnv::Update(float dt) {
    if (!m_bArrived && m_screenTime >= kMoveFrom) {
        m_moveTween.Update(dt);
        const f32 v = m_moveTween.m_value;
        const f32 x = SnapIconX(m_moveStart.x + (m_moveEnd.x - m_moveStart.x) * v);
        LayoutPlayerIcons(x, m_iconPos.y, m_iconPos.z);
    }
    if (m_recoverDelay > 0.0f) {
        m_recoverDelay -= dt;
        if (m_recoverDelay <= 0.0f && m_pMessageText) m_pMessageText->SetVisible(true);
    }
    tbEnv::Update(dt);
    m_screenTime += dt;
    if (m_screenTime < kLeaveTime || tbGameFlow::IsChangingState()) return;
    if (m_bWaitForStart) {
        const tbController* one = tbInput::GetControllerForPlayer(0);
        if (one && one->ActionPressed("start") != 0.0f)
            tbGameFlow::ChangeState(GAMESTATE_MENU_TITLE, kTransition_WipeLeftOpen, kTransition_Cut);
        return;
    }
    if (g_sessionManager.GetGameMode() == kGameMode_LevelMap) {
        tbGameFlow::ChangeState(GAMESTATE_MENU_LEVELMAP, kTransition_WipeLeftOpen, kTransition_Cut);
    } else if (tbGameFlow::GetPreviousState() != tbGameFlow::GetState()) {
        tbGameFlow::ChangeState(tbGameFlow::GetPreviousState(), kTransition_WipeLeftOpen, kTransition_Cut);
    }
}
