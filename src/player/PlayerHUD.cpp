#include "player/PlayerHUD.h"

#include <algorithm>
#include <cmath>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "anim/tbAnimInstanced.h"
#include "core/tbAssert.h"
#include "core/tbReferenceHash.h"
#include "data/tbFileReader.h"
#include "data/tbStringTableFormat.h"
#include "framework/MenuSound.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/SessionRecords.h"
#include "framework/ZovaDefines.h"
#include "framework/gkPauseHooks.h"
#include "framework/gkEnvChallenge.h"
#include "framework/gkTimerSource.h"
#include "framework/gkWorld.h"
#include "math/tbMathUtil.h"
#include "player/HealthHUD.h"
#include "player/HudText.h"
#include "player/MeterHUD.h"
#include "player/Player.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "scene/tbComponent.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"

namespace {

constexpr int32 kIconInstances = 64;
constexpr int32 kPlayerHUDLanguageCount = 12;
constexpr int32 kLanguageNoCaption = 10;
constexpr uint32 kPlayerHUDGold = 0xfffcc038u;
constexpr uint32 kReviveGrey = 0xff646464u;
constexpr f32 kReviveBlinkStep = 0.1f;
constexpr f32 kLivesFlash = 1.0f / 3.0f;
constexpr f32 kRefillFlash = 1.0f;
constexpr f32 kRefillBlink = 0.5f;
/// A second co-op HUD draws its counters one half-screen to the right.
constexpr f32 kSecondShift = 9.9f;
/// The texts' shift up in the 5:3 layout.
constexpr f32 kTallShift = 0.3f;
constexpr int32 kPotionMealFrame = 10;
constexpr int32 kTargetMax = 20;
constexpr f32 kTargetX = 11.0f;

const char* const kCaptions[kPlayerHUDLanguageCount] = {"ENG", "FRA", "ITA", "GER", "SPA", "ENG",
                                                        "ENG", "RUS", "BRP", "ENG", "ENG", "ENG"};
const char* const kFancyCaptions[kPlayerHUDLanguageCount] = {"ENG_Fancy", "FRA_Fancy", "ITA_Fancy", "GER_Fancy",
                                                             "SPA_Fancy", "ENG_Fancy", "ENG_Fancy", "RUS_Fancy",
                                                             "BRP_Fancy", "ENG_Fancy", "CHS_Fancy", "ENG_Fancy"};

struct PlayerHUDBorderRow {
    const char* wide;
    const char* tall;
};
const PlayerHUDBorderRow kPlayerHUDBorders[8] = {
    {"HUD/HUD_border.anb", "HUD/HUD_border5_3.anb"},
    {"HUD/HUD_border.anb", "HUD/HUD_border5_3.anb"},
    {"HUD/HUD_border_devove.anb", "HUD/HUD_border5_3_devove.anb"},
    {"HUD/HUD_border_devedid.anb", "HUD/HUD_border5_3_devedid.anb"},
    {"HUD/HUD_border_devedidNGPlus.anb", "HUD/HUD_border5_3_devedidNGPlus.anb"},
    {"HUD/HUD_border_zova.anb", "HUD/HUD_border5_3_zova.anb"},
    {"HUD/HUD_border_zovaNGPlus.anb", "HUD/HUD_border5_3_zovaNGPlus.anb"},
    {"HUD/HUD_border_coop.anb", "HUD/HUD_border5_3.anb"},
};

bool IsKingMode(int32 mode) { return mode == PlayerHUD::kMode_King || mode == PlayerHUD::kMode_KingPlus; }

uint32 Mapped(uint32 colour) {
    return PaletteManager::Exists() ? PaletteManager::GetInstance()->MapColor(colour) : colour;
}

bool CroppedHeight() { return tbRenderDevice::Exists() && tbRenderDevice::GetInstance()->IsCroppedHeight(); }

tbVector3 PlayerHUDScreenOffset() {
    tbVector3 offset;
    if (tbRenderDevice::Exists()) tbRenderDevice::GetInstance()->GetScreenOffset(&offset);
    return offset;
}

int32 PlatformLanguage() {
    const int32 language = tbPlatform::GetInstance().GetLanguage();
    return (language >= 0 && language < kPlayerHUDLanguageCount) ? language : 0;
}

/// The instanced renderer draws from one texture; a bundle of several draws nothing instead.

}  // namespace

int32 PlayerHUD::ResolveMode(int32 given, const SaveData& slot, bool paletteOverride) {
    if (given != kMode_FirstHero) return given;
    switch (slot.uPlayerType) {
        case kPlayerType_Devove: return kMode_Alchemist;
        case kPlayerType_Devedid:
            if (paletteOverride) return kMode_FirstHero;
            return slot.uGameCompleteCount > 0 ? kMode_ReaperPlus : kMode_Reaper;
        case kPlayerType_Zova: return slot.uGameCompleteCount > 0 ? kMode_KingPlus : kMode_King;
        default: return kMode_FirstHero;
    }
}

const char* PlayerHUD::GetBorderFile(int32 mode, bool croppedHeight) {
    const PlayerHUDBorderRow& row = kPlayerHUDBorders[(mode >= 0 && mode < 8) ? mode : 0];
    return croppedHeight ? row.wide : row.tall;
}

const char* PlayerHUD::GetBorderSequence(bool croppedHeight, bool fancy) {
    if (croppedHeight) return fancy ? "Border_Fancy" : "Border";
    return fancy ? "Border_3DS_Fancy" : "Border_3DS";
}

const char* PlayerHUD::GetCaptionSequence(int32 language, bool fancy) {
    const int32 index = (language >= 0 && language < kPlayerHUDLanguageCount) ? language : 0;
    return fancy ? kFancyCaptions[index] : kCaptions[index];
}

int32 PlayerHUD::NextShownMoney(int32 shown, int32 actual) {
    if (shown > actual) return actual;
    const int32 d = shown - actual;
    if (d < -10000) return shown + 1111;
    if (d < -1000) return shown + 111;
    if (d < -100) return shown + 11;
    if (d < 0) return shown + 1;
    return shown;
}

int32 PlayerHUD::GetPotionFrame(const SaveData& slot, int32 mode) {
    const int32 potions = int32(slot.uPlayerPotion & 0xffu);
    if (potions <= 0) return -1;
    if (potions > 10) return 9;
    if (potions == 5 && slot.uPlayerType != kPlayerType_Zova && (slot.uMealsToServe & 0xffffu) == 0 &&
        mode == kMode_Alchemist)
        return kPotionMealFrame;
    return potions - 1;
}

PlayerHUD::PlayerHUD(gkEnvPlayer* player, int32 kind, bool introDisplay, int32 slot)
    : m_target(player), m_kind(kind), m_introDisplay(introDisplay), m_second(slot > 0), m_slot(slot) {
    m_player.Set(dynamic_cast<Player*>(player));
    Build();
    const gkPauseHooks& hooks = gkPauseHooks::Get();
    if (!m_second && hooks.createPauseMenu) m_pauseMenu = hooks.createPauseMenu(slot, true);
    if (!m_second && hooks.createInventoryMenu) m_inventoryMenu = hooks.createInventoryMenu();
}

PlayerHUD::~PlayerHUD() {
    if (m_moneySoundOn) m_sound.Stop(kMoneySound, true);
    delete m_pauseMenu;
    delete m_inventoryMenu;
    delete m_itemPrompt;
    m_strings.Release();
}

Player* PlayerHUD::GetPlayer() const { return static_cast<Player*>(m_player.Get()); }

const char* PlayerHUD::String(const char* key) const { return HudText::Lookup(m_strings, key); }

tbTextComponent* PlayerHUD::MakeText(const char* text, const tbVector3& at, bool visible) {
    tbTextComponent* t = HudText::Make(this, kFont, text, m_textColor, visible);
    t->SetPosition(at);
    return t;
}

tbAnimComponent* PlayerHUD::MakeAnim(const char* path, const char* sequence, const tbVector3& at, bool visible) {
    return HudText::MakeAnim(this, "PlayerHUD", path, sequence, at, visible);
}

void PlayerHUD::Build() {
    HudText::LoadStrings(m_strings, kStrings, tbPlatform::GetInstance().GetLanguage());
    if (HealthHUD::CanDrawFrom(kBundle, "PlayerHUD")) {
        m_icons = new tbAnimInstanced(kBundle, kIconInstances, 0, false, false);
        m_icons->SetRenderPass(&passHud);
        m_icons->SetPaletteCyclePhase(2.0f);
        m_icons->SetVisible(true);
        AddComponent(m_icons, true);
    }
    m_paletteOverride = g_saveSlot.uPlayerType == kPlayerType_Devedid && PaletteManager::Exists() &&
                        PaletteManager::GetInstance()->IsOverrideActive();
    m_mode = ResolveMode(m_kind, g_saveSlot, m_paletteOverride != 0);
    if (IsKingMode(m_mode)) m_fancy = ZovaDefines::IsAbilityActive(kFancyAbility) ? 1 : 0;
    m_textColor = Mapped(kWhite);
    m_highlightColor = Mapped(kPlayerHUDGold);
    const bool cropped = CroppedHeight();
    if (!m_second) BuildBorder();
    // The first HUD moves by the tall offset in the arena or where the view is not cropped.
    const f32 shift = (!m_second && (m_mode == kMode_Arena || !cropped)) ? kTallShift : 0.0f;
    PlaceElements(shift, cropped);
    if (IsKingMode(m_mode)) {
        m_highlightColor = Mapped(kKingColor);
        m_magicText->SetVisible(true);
        if (m_mode == kMode_KingPlus) m_livesText->SetVisible(true);
    }
    RefreshLanguage();
    JoinRecord record;
    g_sessionManager.CopyJoinRecord(&record, 0);
    m_lastLives = record.m_moneyMultiplier;
}

void PlayerHUD::BuildBorder() {
    const bool cropped = CroppedHeight();
    if (m_mode == kMode_Arena) {
        const tbVector3 offset = PlayerHUDScreenOffset();
        m_borderPath = "HUD/passby_arena_HUD.anb";
        m_border = MakeAnim(m_borderPath, "hud", offset + tbVector3(0.0f, 9.65f, 2.1f), true);
        m_borderCaption = MakeAnim(m_borderPath, "ENG", offset + tbVector3(0.0f, 9.65f, 2.09f), true);
        return;
    }
    m_borderPath = GetBorderFile(m_mode, cropped);
    m_border = MakeAnim(m_borderPath, GetBorderSequence(cropped, m_fancy != 0), tbVector3(0.0f, 9.66f, 2.1f), true);
    m_borderCaption = MakeAnim(m_borderPath, GetCaptionSequence(PlatformLanguage(), m_fancy != 0),
                               tbVector3(0.0f, 9.66f, 2.09f), true);
}

void PlayerHUD::PlaceElements(f32 shift, bool cropped) {
    const int32 mode = m_mode;
    const f32 secondShift = (m_second && mode == kMode_Coop) ? kSecondShift : 0.0f;
    tbVector3 arenaMagic, arenaRelic, arenaGems;
    if (mode == kMode_Arena) {
        const tbVector3 offset = PlayerHUDScreenOffset();
        arenaMagic = offset + (m_second ? tbVector3(22.0f, 0.6f, 0.0f) : tbVector3(0.9f, 0.3f, 0.0f));
        arenaRelic = offset + (m_second ? tbVector3(21.96f, 0.56f, 0.0f) : tbVector3(0.86f, 0.26f, 0.0f));
        arenaGems = offset + (m_second ? tbVector3(32.9f, 0.0f, 0.0f) : tbVector3());
    }

    // Magic counter.
    const bool magicHidden =
        mode == kMode_Alchemist || mode == kMode_Reaper || mode == kMode_ReaperPlus || mode == kMode_KingPlus;
    tbVector3 magicAt(mode == kMode_King ? -11.7f : -11.0f, 9.56f + shift, 2.0f);
    magicAt.x += secondShift;
    magicAt += arenaMagic;
    m_magicText = MakeText("100", magicAt, !magicHidden);

    // Relic icon (or the alchemist's item icon in its place).
    f32 relicX = -12.8f;
    if (mode >= kMode_Alchemist && mode <= kMode_ReaperPlus) relicX = -13.5f + (mode == kMode_Alchemist ? 0.0f : 0.8f);
    if (mode == kMode_King) relicX = -13.5f;
    if (mode == kMode_KingPlus) relicX = -9.6f;
    m_relicPosition = tbVector3(relicX + secondShift, (cropped ? 9.55f : 9.6f) + shift, 0.0f) + arenaRelic;
    m_relicVisible = mode != kMode_Alchemist;
    m_itemVisible = mode == kMode_Alchemist;

    // Meters: fixed 5:3 positions. A HUD without a hero (the one that only holds the pause menu)
    // has no value to show in them.
    const bool meters = GetPlayer() != nullptr;
    if (meters && (mode == kMode_Alchemist || mode == kMode_Reaper)) {
        const f32 x = mode == kMode_Alchemist ? -11.6f : -10.8f;
        const tbVector3 frame(x, cropped ? 9.01f : 9.3f, 2.0f);
        m_magicMeter =
            new MeterHUD(&passHud, frame, frame + tbVector3(-0.9f, 0.0f, 0.0f),
                         mode == kMode_Alchemist ? MeterHUD::kKind_AlchemistMagic : MeterHUD::kKind_ReaperMagic, false);
        AddComponent(m_magicMeter, true);
    }
    if (meters && mode == kMode_ReaperPlus) {
        const tbVector3 frame(-10.8f, 9.01f, 2.0f);
        m_healthMeter = new MeterHUD(&passHud, frame, frame, MeterHUD::kKind_ReaperHealth, true);
        AddComponent(m_healthMeter, true);
    }

    BuildHealth(shift);

    // Money and counters.
    if (mode != kMode_Arena && !m_second) {
        m_moneyText = MakeText("0", tbVector3(mode == kMode_KingPlus ? -7.3f : -18.8f, 9.56f + shift, 2.0f), true);
    }
    if (mode >= kMode_Alchemist && mode <= kMode_KingPlus) {
        const tbVector3 at =
            mode == kMode_KingPlus ? tbVector3(-18.4f, 9.56f + shift, 2.0f) : tbVector3(-18.8f, 10.36f + shift, 2.0f);
        m_collectText = MakeText("0", at, true);
    }
    if (mode == kMode_KingPlus) m_livesText = MakeText("x1", tbVector3(-13.1f, 9.56f + shift, 2.0f), false);
    if (mode == kMode_Alchemist) {
        m_potionCount =
            MakeAnim("HUD/healthBagsCount.anb", "Default", tbVector3(-4.6f, cropped ? 9.5f : 9.8f, 0.0f), false);
    }
    if (mode == kMode_Coop) {
        m_reviveText = MakeText(String("coop_revive"), tbVector3(-11.0f + secondShift, 9.5f + shift, 2.0f), false);
    }
    if (mode == kMode_Arena) BuildArena(arenaGems);
}

void PlayerHUD::BuildHealth(f32 shift) {
    Player* hero = GetPlayer();
    int32 kind = HealthHUD::kKind_Player;
    tbVector3 at(-4.0f, 9.3f, 0.0f);
    switch (m_mode) {
        case kMode_Reaper:
            kind = 4;
            at.x = -3.4f;
            break;
        case kMode_Alchemist: at.x = -3.4f; break;
        case kMode_King:
            kind = m_fancy ? 6 : 5;
            at.x = -3.4f;
            break;
        case kMode_KingPlus:
            kind = m_fancy ? 8 : 7;
            at = tbVector3(1.0f, 9.26f, 0.0f);
            break;
        case kMode_Coop:
            kind = m_second ? 3 : 2;
            at = m_second ? tbVector3(-1.7f, 9.95f, 0.0f) : tbVector3(-11.6f, 9.95f, 0.0f);
            break;
        default: break;
    }
    if (m_mode != kMode_ReaperPlus) {
        m_lastMaxHealth = hero ? hero->GetMaxHealth() : 0;
        m_healthBubbles =
            new HealthHUD(m_icons, tbVector3(at.x, at.y + shift, at.z), m_lastMaxHealth, kind, hero, false);
        AddComponent(m_healthBubbles, true);
    }
    int32 max = kTargetMax;
    f32 x = kTargetX;
    const int32 state = tbGameFlow::GetState();
    if ((state == 15 && g_sessionManager.IsFlagSet(233)) || state == 27 || state == 105) {
        max = 14;
        x = 13.8f;
    } else if (state == 13) {
        const bool reaper = m_mode == kMode_Reaper || m_mode == kMode_ReaperPlus;
        max = reaper ? 16 : 12;
        x = reaper ? 12.8f : 14.7f;
    }
    m_targetHealth = new HealthHUD(m_icons, tbVector3(x, 9.3f + shift, 0.0f), max,
                                   m_fancy ? HealthHUD::kKind_BossGold : HealthHUD::kKind_Boss, nullptr, false);
    // The row belongs to a fight: with nothing to follow it would be a row of empty slots in a
    // level that has no boss, so it stays hidden until a target is set.
    m_targetHealth->SetBubblesVisible(false);
    AddComponent(m_targetHealth, true);
}

void PlayerHUD::BuildArena(const tbVector3& origin) {
    const int32 gem = m_icons ? m_icons->GetSequenceIndex("gem") : -1;
    for (int32 i = 0; i < kArenaGems; ++i) {
        m_arenaGems[i] = 0;
        if (!m_icons || gem < 0) continue;
        m_arenaGemInstances[i] = m_icons->AddInstance();
        if (m_arenaGemInstances[i] >= 0)
            m_icons->SetInstance(m_arenaGemInstances[i], gem, 0,
                                 tbVector3(origin.x - 18.9f + 1.2f * f32(i), origin.y + 9.6f, 2.0f), 0);
    }
    if (!m_second) m_statText = MakeText("0.00", PlayerHUDScreenOffset() + tbVector3(0.0f, 10.0f, 2.0f), true);
}

void PlayerHUD::SetTarget(gkEnvPlayer* player) {
    m_target = player;
    m_player.Set(dynamic_cast<Player*>(player));
    Player* hero = GetPlayer();
    if (m_healthBubbles) m_healthBubbles->SetFollowed(hero);
}

void PlayerHUD::StartRunTimer(f32 seconds) {
    m_runTimer = seconds;
    m_countdownElapsed = 0.0f;
    m_timerMode = 0.0f;
    if (!m_timerText) m_timerText = MakeText("0", tbVector3(6.1f, 9.56f, 2.0f), true);
    if (!m_clockIcon) m_clockIcon = MakeAnim(kBundle, "profileClock", tbVector3(5.4f, 8.75f, 2.0f), false);
    UpdateTimer(0.0f);
}

void PlayerHUD::SetChallengeManager(gkEnvChallenge* manager) {
    m_challenge = manager;
    if (!manager || !manager->HasTimeLimit()) return;
    if (!m_timerText) m_timerText = MakeText("0", tbVector3(6.2f, 9.8f, 2.0f), true);
    if (!m_clockIcon) m_clockIcon = MakeAnim("HUD/timeClockHUD.anb", "Default", tbVector3(4.8f, 8.75f, 2.0f), false);
    UpdateTimer(0.0f);
}

void PlayerHUD::AttachTimerSource(const gkTimerSource* source) {
    if (m_timerSourceAttached) {
        tbLog("PlayerHUD: a second timer source is ignored; the clock keeps its first\n");
        return;
    }
    m_timerSourceAttached = true;
    m_timerSource = source;
    if (!source || !source->IsTimerRunning()) return;
    if (!m_timerText) m_timerText = MakeText("0", tbVector3(6.2f, 9.8f, 2.0f), true);
    if (!m_clockIcon) m_clockIcon = MakeAnim("HUD/timeClockHUD.anb", "Default", tbVector3(4.8f, 8.75f, 2.0f), false);
}

namespace {

constexpr int32 kCounterBlinks = 4;
constexpr f32 kCounterBlinkTime = 0.7f;

}  // namespace

void PlayerHUD::UpdateMiniGameCounter(f32 dt) {
    const MiniGameCounter& counter = g_sessionManager.GetMiniGameCounter();
    if (counter.m_active && counter.m_shown) {
        if (!m_counterText) {
            m_counterText = MakeText("0", tbVector3(6.2f, 9.6f, 2.0f), false);
            m_counterBlinks = kCounterBlinks;
        }
        m_counterShown = 1;
        m_counterText->SetTextF("%u", counter.m_count > uint32(kCounterCap) ? uint32(kCounterCap) : counter.m_count);
    } else if (m_counterShown) {
        m_counterShown = 0;
        m_counterBlinks = kCounterBlinks;
    }
    if (!m_counterText) return;
    // It blinks its way in and out: four toggles 0.7 s apart, then it settles as wanted.
    if (m_counterBlinks == 0 && m_counterText->IsVisible() == (m_counterShown != 0)) return;
    m_counterBlinkTime -= dt;
    if (m_counterBlinkTime > 0.0f) return;
    if (m_counterBlinks > 0) {
        m_counterText->SetVisible(!m_counterText->IsVisible());
        m_counterBlinkTime = kCounterBlinkTime;
        --m_counterBlinks;
    } else {
        m_counterText->SetVisible(m_counterShown != 0);
    }
}

void PlayerHUD::CheckLanguage() {
    if (tbPlatform::GetInstance().GetLanguage() != m_language) RefreshLanguage();
}

void PlayerHUD::RefreshLanguage() {
    m_language = PlatformLanguage();
    if (m_mode == kMode_Coop && m_reviveText) {
        m_strings.Release();
        HudText::LoadStrings(m_strings, kStrings, m_language);
        m_reviveText->SetText(String("coop_revive"));
    }
    for (tbTextComponent* text :
         {m_magicText, m_moneyText, m_collectText, m_livesText, m_timerText, m_reviveText, m_statText, m_counterText}) {
        if (text) text->Relayout();
    }
    if (m_borderCaption && m_mode != kMode_Arena) {
        const char* caption = GetCaptionSequence(m_language, m_fancy != 0);
        if (m_borderCaption->CanPlaySequence(caption)) m_borderCaption->PlaySequence(caption, -1, 1.0f);
        m_borderCaption->SetVisible(m_language != kLanguageNoCaption || m_fancy);
    }
}

void PlayerHUD::SnapMoney() {
    if (Player* hero = GetPlayer()) m_shownMoney = hero->GetMoney();
}

void PlayerHUD::SetHealthTarget(tbActor* target) {
    if (!m_targetHealth) return;
    m_targetHealth->SetFollowed(target);
    m_targetHealth->SetBubblesVisible(target != nullptr);
}

void PlayerHUD::SnapHealth() {
    if (m_healthBubbles) m_healthBubbles->SnapToFollowed();
}

void PlayerHUD::SetHealthBonus(int32 count) {
    if (m_healthBubbles) m_healthBubbles->SetBonusCount(count, true);
}

bool PlayerHUD::IsHealthSettled() const { return !m_healthBubbles || m_healthBubbles->IsSettled(); }

void PlayerHUD::PlayHealthRefillEffect() {
    if (!m_healthBubbles) return;
    m_healthBubbles->SnapToFollowed();
    m_healthBubbles->Update(0.0f);
    m_flashTime = kRefillFlash;
    m_healthBubbles->PopLastBubble(kRefillBlink);
}

void PlayerHUD::StartMoneyCountSound() {
    m_moneySoundOn = 1;
    if (!m_sound.IsPlaying(kMoneySound)) MenuSound::Play(m_sound, kMoneySound, MenuSound::kScene_Game);
}

void PlayerHUD::StopMoneyCountSound() {
    m_moneySoundOn = 0;
    m_sound.Stop(kMoneySound, true);
}

void PlayerHUD::UpdateTimer(f32 spin) {
    if (!m_timerText) return;
    f32 t = 0.0f;
    if (m_challenge && m_challenge->HasTimeLimit()) {
        t = m_challenge->GetTimeRemaining();
    } else if (m_timerSource) {
        t = m_timerSource->GetTimerElapsed();
    } else if (m_timerMode == 0.0f) {
        t = m_runTimer - m_countdownElapsed;
    } else if (m_timerMode > 0.0f) {
        t = m_timerMode - f32(g_saveSlot.fPlayTime);
    } else {
        t = f32(g_saveSlot.fPlayTime);
    }
    if (!(t > 0.0f)) t = 0.0f;
    const int32 whole = int32(t);
    m_timerText->SetTextF("%01i:%02i", whole / 60, whole % 60);
    m_timerText->Update(spin);
}

void PlayerHUD::UpdateRelicIcon(bool refresh) {
    (void)refresh;
    Player* hero = GetPlayer();
    if (m_mode == kMode_Alchemist) {
        m_itemShown = int32(g_saveSlot.rPlayerEquipment[4]);
        m_itemVisible = true;
        return;
    }
    if (!hero) return;
    const int32 relic = hero->GetSubWeapon(false);
    if (m_mode != kMode_King && m_mode != kMode_Reaper && m_mode != kMode_ReaperPlus && relic == kNoRelic) {
        // The empty entry of the relic table stands where no relic is.
        m_relicVisible = false;
        m_itemVisible = true;
        m_itemShown = 0;
        return;
    }
    m_relicVisible = true;
    if (m_mode != kMode_Alchemist) m_itemVisible = false;
    m_relicShown = relic;
}

void PlayerHUD::UpdatePotionCount(bool refresh) {
    (void)refresh;
    if (!m_potionCount) return;
    const int32 frame = GetPotionFrame(g_saveSlot, m_mode);
    m_potionCount->SetVisible(frame >= 0);
    if (frame >= 0 && frame < m_potionCount->GetFrameCount()) m_potionCount->SetFrame(frame);
}

void PlayerHUD::SetTextColorAll(uint32 colour) {
    for (tbTextComponent* text :
         {m_magicText, m_moneyText, m_collectText, m_livesText, m_timerText, m_reviveText, m_statText}) {
        if (text) text->SetColor(colour);
    }
}

tbVector3 PlayerHUD::GetMagicMeterPosition(int32 value) const {
    return m_magicMeter ? m_magicMeter->GetEndPosition(value) : tbVector3();
}

void PlayerHUD::SetMagicMeterFlash(f32 seconds) {
    if (m_magicMeter) m_magicMeter->SetFlashTime(seconds);
}

void PlayerHUD::UpdateMagic() {
    Player* hero = GetPlayer();
    switch (m_mode) {
        case kMode_Alchemist:
            m_magicText->SetVisible(false);
            // The alchemist's own magic test is not in the player base: her meter shows its plain state.
            if (m_magicMeter) {
                m_magicMeter->SetValue(hero->GetMagic(), hero->GetMaxMagic());
                m_magicMeter->SetState(MeterHUD::kState_Normal);
            }
            return;
        case kMode_Reaper:
            m_magicText->SetVisible(false);
            if (m_magicMeter) {
                m_magicMeter->SetValue(hero->GetMagic(), hero->GetMaxMagic());
                m_magicMeter->SetState(hero->IsMagicTooLow() ? MeterHUD::kState_Danger : MeterHUD::kState_Normal);
            }
            return;
        case kMode_ReaperPlus:
        case kMode_KingPlus: m_magicText->SetVisible(false); return;
        default: break;
    }
    const int32 magic = hero->GetMagic() > kMagicCap ? kMagicCap : hero->GetMagic();
    m_magicText->SetTextF("%i", magic);
    if (m_colorCoded) m_magicText->SetColor(hero->GetMagic() >= hero->GetMaxMagic() ? m_highlightColor : m_textColor);
}

void PlayerHUD::UpdateLives(f32 dt) {
    JoinRecord record;
    g_sessionManager.CopyJoinRecord(&record, 0);
    const int32 w = record.m_moneyMultiplier;
    m_livesText->SetTextF("X%i", LivesFor(w));
    if (w != m_lastLives) {
        m_livesFlashTime = kLivesFlash;
        m_livesFlashDir = w < m_lastLives ? -1.0f : 1.0f;
        m_lastLives = w;
    }
    if (!m_colorCoded) return;
    if (m_livesFlashTime > 0.0f) {
        m_livesFlashTime -= dt;
        const int32 f = int32(std::lround(m_livesFlashTime * 60.0f)) % 10;
        if (m_livesFlashDir > 0.0f) {
            m_livesText->SetColor(f < 5 ? m_highlightColor : ((w & 1) ? 0xff0080acu : m_textColor));
        } else {
            m_livesText->SetColor(f < 5 ? 0xff606060u : 0xffc0c0c8u);
        }
        return;
    }
    m_livesText->SetColor(w >= 8 ? m_highlightColor : ((w & 1) ? kKingColor : m_textColor));
}

void PlayerHUD::UpdateMoney() {
    Player* hero = GetPlayer();
    if (!m_moneyText) return;
    const int32 actual = hero->GetMoney();
    m_shownMoney = m_snapMoney ? actual : NextShownMoney(m_shownMoney, actual);
    const int32 shown = m_shownMoney > kMoneyCap ? kMoneyCap : (m_shownMoney < 0 ? 0 : m_shownMoney);
    if (m_mode == kMode_KingPlus) {
        m_moneyText->SetTextF("%05u", uint32(shown));
        if (m_colorCoded) m_moneyText->SetColor(shown >= kMoneyCap ? kKingColor : m_textColor);
    } else {
        m_moneyText->SetTextF("%u", uint32(shown));
    }
    if (m_moneySoundOn && m_shownMoney == actual && m_sound.IsPlaying(kMoneySound)) {
        m_moneySoundOn = 0;
        m_sound.Stop(kMoneySound, true);
        MenuSound::Play(m_sound, kMoneyDoneSound, MenuSound::kScene_Game);
    }
}

void PlayerHUD::UpdateReviveBlink(Player* hero, f32 dt) {
    tbColor colour = kWhite;
    PlayerUtil::GetPlayerColor(&colour, hero->GetPlayerIndex());
    m_reviveBlinkTime -= dt;
    if (m_reviveBlinkTime <= 0.0f) {
        m_reviveBlinkTime += kReviveBlinkStep;
        if (m_reviveBlinkTime < 0.0f) m_reviveBlinkTime = kReviveBlinkStep;
        m_reviveBlinkOn ^= 1;
    }
    m_reviveText->SetColor(m_reviveBlinkOn ? kReviveGrey : colour);
}

void PlayerHUD::UpdateModeRow(Player* hero) {
    if (m_mode == kMode_Coop) {
        const bool downed = hero->IsGhost();
        m_magicText->SetVisible(!downed);
        if (m_healthBubbles) m_healthBubbles->SetBubblesVisible(!downed);
        if (m_reviveText) m_reviveText->SetVisible(downed);
        return;
    }
    if (m_mode >= kMode_Alchemist && m_mode <= kMode_KingPlus && m_collectText) {
        const uint32 coins =
            g_saveSlot.uCoinCollectables > uint32(kCounterCap) ? uint32(kCounterCap) : g_saveSlot.uCoinCollectables;
        m_collectText->SetTextF("%u", coins);
    }
    if (m_mode == kMode_Alchemist) UpdatePotionCount(false);
    if (m_mode == kMode_ReaperPlus) {
        if (m_healthMeter) {
            const int32 health = int32(std::lround(hero->GetCombatHealth()));
            m_healthMeter->SetValue(health, hero->GetMaxHealth());
            m_healthMeter->SetState(MeterHUD::kState_Normal);
        }
        return;
    }
    if (hero->GetMaxHealth() != m_lastMaxHealth && m_healthBubbles) {
        m_lastMaxHealth = hero->GetMaxHealth();
        m_healthBubbles->SetMaxHealth(m_lastMaxHealth);
    }
}

void PlayerHUD::Update(f32 dt) {
    m_flashTime = m_flashTime - dt > 0.0f ? m_flashTime - dt : 0.0f;
    if (m_timerText && m_timerMode == 0.0f) m_countdownElapsed += dt;
    UpdateMiniGameCounter(dt);
    // (A hero that went leaves the HUD through its reference.) A frozen HUD reads nobody.
    Player* hero = m_frozen ? nullptr : GetPlayer();
    if (hero) {
        // The read-outs of the hero's own bars.
        UpdateMagic();
        if (m_mode == kMode_KingPlus && m_livesText) UpdateLives(dt);
        UpdateRelicIcon(false);
        if (m_mode == kMode_Arena) {
            if (m_statText && m_statText->IsVisible()) m_statText->SetTextF("%.2f", 0.0);
            // The arena keeps no statistic or gem count (no rule says what they would count):
            // the statistic reads 0 and the gems stay unlit.
        } else {
            // Money and the mode's own row.
            UpdateMoney();
            UpdateModeRow(hero);
            if (m_mode == kMode_Coop && m_reviveText && m_reviveText->IsVisible()) UpdateReviveBlink(hero, dt);
        }
    }
    if (m_timerText) UpdateTimer(0.0f);
    m_snapMoney = 0;
    UpdateComponents(dt);
    // After the read-outs' own updates, which switch some of them on again every frame.
    if (m_hidden) HideReadOuts(*this);
    UpdateMenu(m_pauseMenu, dt);
    UpdateMenu(m_inventoryMenu, dt);
    UpdateItemPrompt(dt);
}

void PlayerHUD::SetDisplayFlags(bool hidden, bool frozen) {
    m_frozen = frozen;
    if (hidden == m_hidden) return;
    m_hidden = hidden;
    if (hidden) {
        HideReadOuts(*this);
        return;
    }
    for (tbComponent* c : m_hiddenParts) SetReadOutVisible(c, true);
    m_hiddenParts.clear();
}

bool PlayerHUD::SetReadOutVisible(tbComponent* c, bool visible) {
    if (auto* text = dynamic_cast<tbTextComponent*>(c)) {
        const bool was = text->IsVisible();
        text->SetVisible(visible);
        return was;
    }
    if (auto* anim = dynamic_cast<tbAnimComponent*>(c)) {
        const bool was = anim->IsVisible();
        anim->SetVisible(visible);
        return was;
    }
    if (auto* icons = dynamic_cast<tbAnimInstanced*>(c)) {
        const bool was = icons->IsVisible();
        icons->SetVisible(visible);
        return was;
    }
    return false;
}

void PlayerHUD::HideReadOuts(const tbComponentContainer& container) {
    for (tbListNode* n = container.GetComponentList().GetHead(); n; n = n->GetNext()) {
        tbComponent* c = n->Get<tbComponent>();
        if (c == m_pauseMenu || c == m_inventoryMenu || c == m_itemPrompt) continue;
        if (auto* inner = dynamic_cast<tbComponentContainer*>(c)) HideReadOuts(*inner);
        if (SetReadOutVisible(c, false) &&
            std::find(m_hiddenParts.begin(), m_hiddenParts.end(), c) == m_hiddenParts.end()) {
            m_hiddenParts.push_back(c);
        }
    }
}

void PlayerHUD::SetShift(const tbVector3& shift) {
    const tbVector3 delta = shift - m_shift;
    m_shift = shift;
    for (tbListNode* n = m_components.GetHead(); n; n = n->GetNext()) {
        tbComponent* c = n->Get<tbComponent>();
        if (auto* text = dynamic_cast<tbTextComponent*>(c)) {
            text->SetPosition(text->GetPosition() + delta);
        } else if (auto* anim = dynamic_cast<tbAnimComponent*>(c)) {
            anim->SetOffset(anim->GetOffset() + delta);
        } else if (auto* icons = dynamic_cast<tbAnimInstanced*>(c)) {
            // The health bubbles and the icons are instances of this one renderer.
            const tbVector3 at = icons->GetPosition() + delta;
            icons->SetPosition(at.x, at.y, at.z);
        } else if (auto* meter = dynamic_cast<MeterHUD*>(c)) {
            meter->Shift(delta);
        }
    }
    m_relicPosition += delta;
}

bool PlayerHUD::IsRunByWorld(const tbComponent* menu) {
    const gkWorld* world = gkWorld::Exists() ? gkWorld::GetInstance() : nullptr;
    return world && world->WasHeld() && world->GetPauseComponent() == menu;
}

void PlayerHUD::UpdateMenu(tbComponent* menu, f32 dt) {
    // A menu that holds play is updated by the world in play's place, and the world updates
    // this HUD too while its pause menu is open: a second update in the same frame would read
    // every press of that frame twice.
    if (menu && !IsRunByWorld(menu)) menu->Update(dt);
}

void PlayerHUD::ShowItemInfoPrompt(int32 itemType, f32 delay) {
    if (m_itemPrompt) {
        tbLog("PlayerHUD: the prompt of item %d waits for none; one is open\n", itemType);
        return;
    }
    const gkPauseHooks& hooks = gkPauseHooks::Get();
    if (hooks.createItemInfoPrompt) m_itemPrompt = hooks.createItemInfoPrompt(itemType, delay);
}

void PlayerHUD::UpdateItemPrompt(f32 dt) {
    if (!m_itemPrompt) return;
    UpdateMenu(m_itemPrompt, dt);
    const gkPauseHooks& hooks = gkPauseHooks::Get();
    if (hooks.isItemInfoPromptFinished && hooks.isItemInfoPromptFinished(m_itemPrompt)) {
        delete m_itemPrompt;
        m_itemPrompt = nullptr;
    }
}
