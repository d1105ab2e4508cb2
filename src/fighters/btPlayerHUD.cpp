#include "fighters/btPlayerHUD.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "anim/tbAnimComponent.h"
#include "anim/tbAnimInstanced.h"
#include "core/tbAssert.h"
#include "core/tbReferenceHash.h"
#include "data/tbFileReader.h"
#include "data/tbStringTableFormat.h"
#include "enemies/EnemyEntity.h"
#include "fighters/GigaMirrorBoss.h"
#include "fighters/btPlayer.h"
#include "framework/PaletteManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "player/HealthHUD.h"
#include "player/HudText.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "render/tbTexture.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"
#include "versus/BattleManager.h"
#include "versus/BattleSettings.h"

namespace {

constexpr const char* kFighterPlateStrings = "loctext/menus.stb";
constexpr const char* kFighterPlateFont = "fonts/pressStart_8.fnt";
constexpr int32 kPlateInstances = 60;
constexpr uint32 kPlateAlignGems = 17, kPlateAlignRespawn = 12;
constexpr f32 kPlateStockBlinkCycle = 0.3f, kPlateStockBlinkOn = 0.15f;
constexpr f32 kPlateBackCycleRate = 0.3f;
constexpr int32 kPlateMaxBubbles = 20;
constexpr int32 kPlateBubbleRowBase = 9;
constexpr int32 kPlateDeathStealState = Player::kPlayerState_DeadWait;
constexpr int32 kPlateLeaderDecided = 2;

struct PlateRowEntry {
    int32 width, minJoined, maxJoined;
    btPlayerHUD::Row row;
};
// Y and Z are filled from the height; the rows only give x, step and gap.
constexpr PlateRowEntry kPlateRows[] = {
    {400, 0, 99, {-15.3f, 0.0f, 0.0f, 8.2f, 6.9f}}, {512, 0, 4, {-18.6f, 0.0f, 0.0f, 9.8f, 8.75f}},
    {512, 5, 99, {-21.7f, 0.0f, 0.0f, 7.3f, 7.4f}}, {608, 0, 4, {-22.0f, 0.0f, 0.0f, 11.3f, 11.1f}},
    {608, 5, 7, {-25.5f, 0.0f, 0.0f, 8.6f, 8.6f}},  {608, 8, 99, {-27.0f, 0.0f, 0.0f, 6.7f, 7.3f}},
};

/// The plate's element offsets from the base position.
struct PlateOffsets {
    f32 x, y, z;
};
constexpr PlateOffsets kPlateRespawnAt = {1.2f, -0.15f, 0.0f}, kPlateGemTextAt = {0.0f, -0.75f, 0.0f},
                       kPlatePortraitAt = {-2.72f, 0.1f, 0.0f}, kPlateBackAt = {-2.72f, 0.1f, 1.0f},
                       kPlateCrownAt = {-2.72f, 0.1f, -1.0f}, kPlateNameAt = {-0.5f, 1.3f, 0.0f},
                       kPlateGemIconAt = {-1.0f, -1.5f, 0.0f}, kPlateStockAt = {-0.4f, -0.75f, 0.0f},
                       kPlateBubblesAt = {-0.2f, -0.05f, 0.0f};
constexpr PlateOffsets kPlateTreasureGemIconAt = {0.8f, -1.5f, 0.0f}, kPlateTreasureGemTextAt = {1.8f, -0.75f, 0.0f},
                       kPlateTreasureStockAt = {-0.8f, -0.75f, 0.0f}, kPlateCrowdedPortraitShift = {0.4f, 0.0f, 1.0f};
/// The boss plate's gems sit further left under a stock.
constexpr f32 kPlateBossTreasureShift = -1.8f;

// The session seats the two players of its co-op set-up for every versus match, however many
// fighters the set-up brought: three or four fighters laid out as two put every slot past the
// first in one column, each plate under the next. The fighters the set-up seats count too.
int32 PlateJoinedPlayers() {
    int32 fighters = 0;
    for (int32 slot = 0; slot < BattleManager::kPlayerMax; ++slot) {
        if (BattleSettings::IsSlotPlaying(slot, true)) ++fighters;
    }
    return std::max(g_sessionManager.CountJoinedPlayers(), fighters);
}

}  // namespace

btPlayerHUD::Row btPlayerHUD::GetRow(int32 width, int32 height, int32 joined) {
    Row row = {-15.0f, f32(height) * 0.5f * 0.1f - 1.6f, 2.0f, 8.3f, 6.1f};
    for (const PlateRowEntry& entry : kPlateRows) {
        if (entry.width != width || joined < entry.minJoined || joined > entry.maxJoined) continue;
        row.x = entry.row.x;
        row.step = entry.row.step;
        row.gap = entry.row.gap;
        break;
    }
    if (height == 240) row.y -= 1.6f;
    return row;
}

int32 btPlayerHUD::GetColumn(bool fightLayout, bool boss, int32 slot, int32 joined, bool lowerPlaying) {
    if (fightLayout) {
        if (boss) return 2;
        return (joined == 2 && !lowerPlaying) ? 0 : 1;
    }
    if (joined == 2) return lowerPlaying ? 2 : 1;
    return slot;
}

f32 btPlayerHUD::GetColumnX(const Row& row, int32 column, int32 joined, f32 pixelsPerUnit) {
    f32 x = row.x + f32(column) * row.step;
    const int32 leftHalf = joined <= 4 ? 1 : (joined <= 7 ? 2 : 3);
    if (column > leftHalf) {
        x += row.gap;
        if (pixelsPerUnit > 0.0f) x = std::floor(x * pixelsPerUnit + 0.5f) / pixelsPerUnit;
    }
    return x;
}

int32 btPlayerHUD::StepCounter(int32 counted, int32 target) {
    if (counted >= target) return target;
    const int32 shortBy = target - counted;
    if (shortBy > 10000) return counted + 1111;
    if (shortBy > 1000) return counted + 111;
    if (shortBy > 100) return counted + 11;
    return counted + 1;
}

int32 btPlayerHUD::GetRespawnNumber(f32 timeLeft) {
    if (!(timeLeft > 0.0f) || timeLeft > kRespawnShown) return 0;
    return int32(timeLeft) + 1;
}

BattleHudPlate* btPlayerHUD::Create(gkEnvPlayer* player, int32 slot, uint32 nameColor) {
    auto* fighter = player ? dynamic_cast<btPlayer*>(player->GetActor()) : nullptr;
    return fighter ? new btPlayerHUD(fighter, slot, nameColor) : nullptr;
}

btPlayerHUD::btPlayerHUD(btPlayer* player, int32 slot, uint32 nameColor) : m_slot(slot), m_nameColor(nameColor) {
    m_fighter.Set(player);
    Init();
}

btPlayerHUD::btPlayerHUD(EnemyEntity* boss, uint32 nameColor) : m_bossForm(true), m_slot(-1), m_nameColor(nameColor) {
    m_boss.Set(boss);
    Init();
}

btPlayerHUD::~btPlayerHUD() {
    if (m_portrait && m_portrait->GetRenderObject().m_palette == m_defeatedPalette)
        m_portrait->GetRenderObject().m_palette = nullptr;
    PaletteManager::FreeOwnedPalette(m_defeatedPalette);
    m_strings.Release();
}

btPlayer* btPlayerHUD::GetFighter() const { return static_cast<btPlayer*>(m_fighter.Get()); }

EnemyEntity* btPlayerHUD::GetBoss() const { return static_cast<EnemyEntity*>(m_boss.Get()); }

const char* btPlayerHUD::String(const char* key) const { return HudText::Lookup(m_strings, key); }

bool btPlayerHUD::IsTreasure() const { return BattleSettings::GetBattleMode() == BattleSettings::kGameMode_Treasure; }

tbTextComponent* btPlayerHUD::MakeText(const char* text, uint32 colour, uint32 align, bool visible) {
    tbTextComponent* t = HudText::Make(this, kFighterPlateFont, text, colour, visible);
    t->SetAlignFlags(align);
    return t;
}

tbAnimComponent* btPlayerHUD::MakeAnim(const char* path, const char* sequence, bool visible) {
    return HudText::MakeAnim(this, "btPlayerHUD", path, sequence, tbVector3(), visible);
}

void btPlayerHUD::SetAnimPalette(tbAnimComponent* anim, int32 palette) {
    if (anim && PaletteManager::Exists())
        anim->GetRenderObject().m_palette = PaletteManager::GetInstance()->GetPalette(palette, true);
}

void btPlayerHUD::SetNameTag() {
    if (!m_nameText) return;
    const BattleSettings::Slot* slot = BattleSettings::GetSlot(m_slot);
    const char* key =
        m_bossForm ? "battle_hud_boss" : ((slot && slot->computerLevel > 0) ? "battle_hud_cpu" : "battle_hud_player");
    char text[64];
    std::snprintf(text, sizeof(text), String(key), m_slot + 1);
    m_nameText->SetText(text);
}

void btPlayerHUD::Init() {
    HudText::LoadStrings(m_strings, kFighterPlateStrings, tbPlatform::GetInstance().GetLanguage());
    m_hudRenderer = MakeRenderer(kHudBundle);
    m_battleRenderer = MakeRenderer(kBattleBundle);
    PlaceInRow();
    MakeNameAndStock();
    MakeBackAndPortrait();
    m_gemText = MakeText("0", kWhite, kPlateAlignGems, IsTreasure());
    m_respawnText = MakeText("0", kWhite, kPlateAlignRespawn, false);
    MakeHealth();
    UpdateLayout(0.0f, 0.0f, 0.0f);
}

tbAnimInstanced* btPlayerHUD::MakeRenderer(const char* bundle) {
    if (!HealthHUD::CanDrawFrom(bundle, "btPlayerHUD")) return nullptr;
    auto* renderer = new tbAnimInstanced(bundle, kPlateInstances, 0, false, false);
    renderer->SetRenderPass(&passHud);
    renderer->SetVisible(true);
    AddComponent(renderer, true);
    return renderer;
}

void btPlayerHUD::PlaceInRow() {
    int32 width = tbRenderDevice::kBaseWidth, height = tbRenderDevice::kBaseHeight;
    if (tbRenderDevice::Exists()) tbRenderDevice::GetInstance()->GetGameResolution(&width, &height);
    m_joined = PlateJoinedPlayers();
    Row row = GetRow(width, height, m_joined);
    m_y = row.y;
    m_z = row.z;
    const auto* battle = g_currentEnv ? dynamic_cast<const BattleManager*>(g_currentEnv->GetBattleManager()) : nullptr;
    const bool fightLayout =
        BattleSettings::GetBattleMode() == BattleSettings::kGameMode_Targets || (battle && battle->IsFightOn());
    bool lowerPlaying = false;
    for (int32 lower = 0; lower < m_slot; ++lower)
        lowerPlaying = lowerPlaying || BattleSettings::IsSlotPlaying(lower, true);
    // The boss keeps the third column, right of the gap, whatever the layout: it has no slot
    // that another layout could seat it by.
    if (m_bossForm) row.x += kBossShift;
    m_column = GetColumn(fightLayout || m_bossForm, m_bossForm, m_slot, m_joined, lowerPlaying);
    m_x = GetColumnX(row, m_column, m_joined, 10.0f * f32(width) / f32(height > 0 ? height : 1));
}

void btPlayerHUD::MakeNameAndStock() {
    m_nameText = MakeText("", m_nameColor, 0, true);
    SetNameTag();
    const int32 colour = m_bossForm ? kBossColorIndex : BattleSettings::GetColorIndex(m_slot);
    m_colorIndex = colour < 0 ? 0 : colour;
    m_slotColor = m_bossForm ? m_nameColor : BattleSettings::GetPlayerColor(m_slot);

    m_stockDrawn = GetStockLeft();
    char stock[64];
    std::snprintf(stock, sizeof(stock), String("battle_hud_stock"), m_stockDrawn);
    m_stockText = MakeText(stock, kWhite, 0, m_stockDrawn > 0);
}

void btPlayerHUD::MakeBackAndPortrait() {
    m_gemIcon = MakeAnim(kBattleBundle, "gemIcon", IsTreasure());
    const char* back =
        m_joined <= 4 ? "characterBack" : (m_joined <= 7 ? "characterBackSmall" : "characterBackSuperSmall");
    if (m_bossForm) back = "characterBackBoss";
    m_backPalette = m_bossForm ? kBossBackPalette : BattleSettings::GetSlotHudPalette(m_slot);
    m_back = MakeAnim(kBattleBundle, back, true);
    SetAnimPalette(m_back, m_backPalette);
    m_crownIcon = MakeAnim(kBattleBundle, "crownIcon", false);
    SetAnimPalette(m_crownIcon, m_backPalette);
    // The portrait's bundle is the fighter's own, which SetPortrait loads (or names as missing).
    m_portrait = HudText::MakeEmptyAnim(this, tbVector3(), false);
    const int32 portraitPalette = m_bossForm ? kBossPortraitPalette : BattleSettings::GetTeamPalette(m_slot);
    // The fighter's bundle opens on its grid portrait.
    SetPortrait(m_bossForm ? kBossPortrait
                           : BattleCharacterTable::GetAnimBundle(BattleManager::ResolveCharacterIndex(m_slot)));
    if (PaletteManager::Exists()) {
        PaletteManager* palettes = PaletteManager::GetInstance();
        m_portraitPalette = palettes->GetPalette(portraitPalette, true);
        m_defeatedPalette = PaletteManager::BuildGreyedPalette(m_portraitPalette);
        m_portrait->GetRenderObject().m_palette = m_portraitPalette;
    }
}

void btPlayerHUD::MakeHealth() {
    btPlayer* fighter = GetFighter();
    m_maxHealth = fighter ? fighter->GetMaxHealth() : 0;
    // The bubble rows "healthP1".."healthP8" follow the colour table's order.
    int32 kind = m_colorIndex + kPlateBubbleRowBase < HealthHUD::kKind_BossGold ? m_colorIndex + kPlateBubbleRowBase
                                                                                : HealthHUD::kKind_BossGold - 1;
    if (m_bossForm) {
        // The boss's bubbles follow nothing: its row stands full.
        kind = HealthHUD::kKind_Boss;
        if (EnemyEntity* boss = GetBoss()) m_maxHealth = int32(boss->GetCombat().GetMaxHealth());
    }
    m_health = new HealthHUD(m_battleRenderer, tbVector3(m_x + kPlateBubblesAt.x, m_y + kPlateBubblesAt.y, m_z),
                             kPlateMaxBubbles, kind, fighter, m_bossForm);
    m_health->SetMaxHealth(m_bossForm ? kPlateMaxBubbles : m_maxHealth);
    AddComponent(m_health, true);
}

void btPlayerHUD::SetPortrait(const char* path) {
    if (!m_portrait || !path || (m_portraitPath && std::strcmp(m_portraitPath, path) == 0)) return;
    if (!tbFileReader::IsAvailable(path)) {
        tbLog("btPlayerHUD: no portrait \"%s\"; the plate shows none\n", path);
        return;
    }
    m_portraitPath = path;
    const tbTexture* palette = m_portrait->GetRenderObject().m_palette;
    m_portrait->SetAnimResource(path);
    m_portrait->GetRenderObject().m_palette = palette;
    const bool playable = m_portrait->CanPlaySequence("Default");
    if (playable) m_portrait->PlaySequence("Default", -1, 1.0f);
    m_portrait->SetVisible(playable);
}

void btPlayerHUD::UpdateLayout(f32 dx, f32 dy, f32 dz) {
    const tbVector3 base(m_x + dx, m_y + dy, m_z + dz);
    const auto at = [&base](const PlateOffsets& o) { return base + tbVector3(o.x, o.y, o.z); };
    const bool treasureStock = IsTreasure() && IsStockMatch();
    if (m_respawnText) m_respawnText->SetPosition(at(kPlateRespawnAt));
    const tbVector3 bossGems(treasureStock && m_bossForm ? kPlateBossTreasureShift : 0.0f, 0.0f, 0.0f);
    if (m_gemText) m_gemText->SetPosition(at(treasureStock ? kPlateTreasureGemTextAt : kPlateGemTextAt) + bossGems);
    if (m_portrait) {
        tbVector3 p = at(kPlatePortraitAt);
        if (m_joined >= 5)
            p += tbVector3(kPlateCrowdedPortraitShift.x, kPlateCrowdedPortraitShift.y, kPlateCrowdedPortraitShift.z);
        m_portrait->SetOffset(p);
    }
    if (m_back) m_back->SetOffset(at(kPlateBackAt));
    if (m_crownIcon) m_crownIcon->SetOffset(at(kPlateCrownAt));
    if (m_nameText) m_nameText->SetPosition(at(kPlateNameAt));
    if (m_gemIcon) m_gemIcon->SetOffset(at(treasureStock ? kPlateTreasureGemIconAt : kPlateGemIconAt) + bossGems);
    if (m_stockText) m_stockText->SetPosition(at(treasureStock ? kPlateTreasureStockAt : kPlateStockAt));
    if (m_health) {
        const tbVector3 bubbles = at(kPlateBubblesAt);
        m_health->Relayout(bubbles.x, bubbles.y, bubbles.z, false, false);
    }
}

bool btPlayerHUD::IsStockMatch() const {
    if (!m_bossForm) return BattleSettings::GetStockCount(m_slot) != 0;
    // The boss has no slot of its own: its plate follows the fighters' match.
    for (int32 slot = 0; slot < BattleSettings::kSlotCount; ++slot) {
        if (BattleSettings::GetStockCount(slot) != 0) return true;
    }
    return false;
}

int32 btPlayerHUD::GetStockLeft() const {
    const btPlayer* fighter = GetFighter();
    if (!fighter) return 0;
    const int32 stock = BattleSettings::GetStockCount(m_slot);
    return stock > 0 ? stock - fighter->GetDeathCount() : 0;
}

int32 btPlayerHUD::GetTeamScore() const {
    const auto* battle = g_currentEnv ? dynamic_cast<const BattleManager*>(g_currentEnv->GetBattleManager()) : nullptr;
    if (!battle) return 0;
    if (m_bossForm) return GetBoss() ? battle->GetScore(m_colorIndex) : 0;
    return GetFighter() ? battle->GetScore(BattleSettings::GetTeamOrSlot(m_slot)) : 0;
}

void btPlayerHUD::UpdateStock(btPlayer* fighter) {
    const int32 left = GetStockLeft();
    int32 count = left;
    m_stockColor = kWhite;
    if (left > 0 && fighter->IsInDeathState()) {
        // The life being lost still counts while the fighter falls; the number blinks meanwhile.
        ++count;
        if (std::fmod(fighter->GetClock(), kPlateStockBlinkCycle) < kPlateStockBlinkOn) m_stockColor = kStockBlinkColor;
    }
    const auto* battle = dynamic_cast<const BattleManager*>(g_currentEnv ? g_currentEnv->GetBattleManager() : nullptr);
    // The slot's own stock in the match decides: a roulette rule or the story may play without
    // one whatever the set-up's option says.
    const bool visible = IsStockMatch() && !(battle && battle->IsSlotInactive(-1));
    m_stockText->SetColor(m_stockColor);
    if (BattleSettings::GetStockCount(m_slot) < 0) {
        m_stockText->SetVisible(visible);
        m_stockText->SetText(String("battle_hud_stock_inf"));
        m_stockText->SetColor(kWhite);
        return;
    }
    // A fighter out of lives shows no count: "x0" beside a fighter that is gone read as a life.
    m_stockText->SetVisible(visible && left > 0);
    if (count == m_stockDrawn) return;
    char text[64];
    std::snprintf(text, sizeof(text), String("battle_hud_stock"), left);
    m_stockText->SetText(text);
    m_stockDrawn = count;
}

void btPlayerHUD::UpdateDownTexts(btPlayer* fighter) {
    const auto* battle = dynamic_cast<const BattleManager*>(g_currentEnv ? g_currentEnv->GetBattleManager() : nullptr);
    if (fighter->GetPlayerState() == kPlateDeathStealState && battle && battle->FindStealTarget(m_slot, true) >= 0) {
        m_respawnText->SetText(String("battle_respawn_steal"));
        m_respawnText->SetColor(kWhite);
        m_respawnText->SetVisible(true);
        m_health->SetBubblesVisible(false);
        return;
    }
    const int32 number = fighter->IsDead() ? GetRespawnNumber(fighter->GetRespawnTimeLeft()) : 0;
    m_respawnText->SetColor(m_slotColor);
    if (number > 0) {
        char text[64];
        std::snprintf(text, sizeof(text), String("battle_respawn"), number);
        m_respawnText->SetText(text);
        m_respawnText->SetVisible(true);
        m_health->SetBubblesVisible(false);
        return;
    }
    m_respawnText->SetVisible(false);
    m_health->SetBubblesVisible(true);
}

void btPlayerHUD::UpdateBack(btPlayer* fighter, f32 dt) {
    const auto* battle = dynamic_cast<const BattleManager*>(g_currentEnv ? g_currentEnv->GetBattleManager() : nullptr);
    const bool first = battle && battle->GetPlace(m_slot) == 0;
    const bool highlight = battle && (battle->IsFinalCountdown() || (IsTreasure() && battle->IsLeaderDisplayOn()));
    m_backCycling = (battle && battle->IsLeader(m_slot) && fighter->IsInLead()) || (first && highlight);
    // Against the giant mirror nobody leads once it is beaten or the rule is no longer treasure.
    if (GigaMirrorBoss::GetInstance() && (GigaMirrorBoss::IsDefeatedState() || !IsTreasure())) m_backCycling = false;
    if (m_backCycling) {
        m_backPalette = BattleSettings::GetWrapPalette(m_slot);
        m_backPhase -= kPlateBackCycleRate * dt;
    } else {
        m_backPalette = BattleSettings::GetSlotHudPalette(m_slot);
        m_backPhase = 0.0f;
    }
    SetAnimPalette(m_back, m_backPalette);
    if (m_back) m_back->GetRenderObject().m_paletteCyclePhase = m_backPhase;
}

void btPlayerHUD::HideAll() {
    for (tbTextComponent* text : {m_nameText, m_stockText, m_gemText, m_respawnText}) {
        if (text) text->SetVisible(false);
    }
    for (tbAnimComponent* anim : {m_gemIcon, m_portrait, m_back, m_crownIcon}) {
        if (anim) anim->SetVisible(false);
    }
    for (tbAnimInstanced* renderer : {m_hudRenderer, m_battleRenderer}) {
        if (renderer) renderer->SetVisible(false);
    }
    if (m_health) m_health->SetBubblesVisible(false);
}

void btPlayerHUD::UpdateShake(btPlayer* fighter, f32 dt) {
    if (m_shakeTimer <= 0.0f) {
        UpdateLayout(0.0f, 0.0f, 0.0f);
        return;
    }
    if (fighter && fighter->GetCombat().GetHealth() == 2.0f) {
        m_bubbleFlash = m_shakeTimer * 0.25f;
        m_bubblePalette = kBubbleLowPalette;
    }
    m_shakeTimer -= dt;
    const f32 r1 = tbRandom::Unit(), r2 = tbRandom::Unit();
    if (m_shakeTimer <= 0.0f) {
        m_shakeTimer = 0.0f;
        m_bubbleFlash = 0.0f;
        m_bubblePalette = kBubblePalette;
        UpdateLayout(0.0f, 0.0f, 0.0f);
    } else {
        UpdateLayout(r2 * 0.6f - 0.3f, r1 * 0.3f, 0.0f);
    }
}

void btPlayerHUD::UpdatePortraitPalette(const CombatCore& core) {
    m_portraitDefeated = core.GetHealthFraction() <= 0.0f;
    if (m_portrait)
        m_portrait->GetRenderObject().m_palette =
            m_portraitDefeated && m_defeatedPalette ? m_defeatedPalette : m_portraitPalette;
}

void btPlayerHUD::Update(float dt) {
    btPlayer* fighter = GetFighter();
    EnemyEntity* boss = GetBoss();
    tbActor* owner = m_bossForm ? static_cast<tbActor*>(boss) : static_cast<tbActor*>(fighter);
    // A plate whose fighter (or boss) went reads and draws nothing more.
    if (!owner || owner->IsDestroyPending()) {
        m_fighter.Set(nullptr);
        m_boss.Set(nullptr);
        HideAll();
        return;
    }
    SetNameTag();
    UpdateShake(fighter, dt);
    if (m_battleRenderer && PaletteManager::Exists())
        m_battleRenderer->GetRenderObject().m_palette =
            PaletteManager::GetInstance()->GetPalette(m_bubblePalette, true);

    m_gemIcon->SetVisible(IsTreasure());
    m_gemText->SetVisible(IsTreasure());
    const int32 target = GetTeamScore();
    if (m_gemDrawn != target) {
        m_gemCounted = StepCounter(m_gemCounted, target);
        const int32 shown = m_gemCounted > kGemCap ? kGemCap : m_gemCounted;
        m_gemText->SetTextF("%i", shown);
        m_gemDrawn = m_gemCounted;
    }
    if (m_bossForm) {
        m_stockText->SetVisible(false);
        m_crownIcon->SetVisible(false);
        UpdatePortraitPalette(boss->GetCombat());
    } else {
        UpdateStock(fighter);
        const auto* battle =
            dynamic_cast<const BattleManager*>(g_currentEnv ? g_currentEnv->GetBattleManager() : nullptr);
        m_crownIcon->SetVisible(battle && battle->IsLeader(m_slot) && fighter->IsInLead());
        UpdatePortraitPalette(fighter->GetCombat());
        if (fighter->GetMaxHealth() != m_maxHealth) {
            m_maxHealth = fighter->GetMaxHealth();
            m_health->SetMaxHealth(m_maxHealth);
        }
        UpdateDownTexts(fighter);
    }

    if (m_gemFlashTimer > 0.0f) {
        m_gemIconPalette = m_gemFlashGain ? kGemGainPalette : kGemLossPalette;
        SetAnimPalette(m_gemIcon, m_gemIconPalette);
        m_gemIcon->GetRenderObject().m_paletteCyclePhase = m_gemFlashGain ? m_gemFlashTimer : 0.0f;
        m_gemText->SetColor(kWhite);
        m_gemFlashTimer -= dt;
        if (m_gemFlashTimer <= 0.0f) {
            m_gemFlashTimer = 0.0f;
            m_gemIconPalette = kBubblePalette;
            SetAnimPalette(m_gemIcon, m_gemIconPalette);
            m_gemIcon->GetRenderObject().m_paletteCyclePhase = 0.0f;
        }
    }
    if (g_currentEnv && m_back) m_back->SetVisible(!g_currentEnv->IsHudMasked(1));
    if (fighter) UpdateBack(fighter, dt);
    UpdateComponents(dt);
}
