#include "fighters/btScoreHUD.h"

#include <cmath>
#include <cstdio>

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "core/tbReferenceHash.h"
#include "data/tbFileReader.h"
#include "data/tbStringTableFormat.h"
#include "fighters/btPlayerHUD.h"
#include "framework/MenuSound.h"
#include "framework/PaletteManager.h"
#include "framework/gkEnv.h"
#include "player/HudText.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"
#include "versus/BattleManager.h"
#include "versus/BattleSettings.h"
#include "versus/BattleTargetManager.h"

namespace {

constexpr const char* kScoreHudStrings = "loctext/menus.stb";
constexpr const char* kScoreHudFont = "fonts/pressStart_8.fnt";
constexpr uint32 kScoreHudLabelAlign = 9, kScoreHudValueAlign = 18;
constexpr int32 kScoreHudFlashPalette = 75, kScoreHudFallPalette = 9;
constexpr f32 kScoreHudFillSpeed = 200.0f, kScoreHudDrainSpeed = 400.0f, kScoreHudSettleSpeed = 100.0f;
constexpr f32 kScoreHudTopMultiplier = 5.0f;
constexpr uint32 kScoreHudTopColors[] = {0xFFFCC038u, 0xFFBC0000u, 0xFFF85800u, 0xFFF87800u};

struct ScoreHudRow {
    int32 width;
    f32 shift, step, gap;
};
constexpr ScoreHudRow kScoreHudRows[] = {
    {400, -0.3f, 8.2f, 6.9f}, {512, -3.5f, 9.8f, 8.6f}, {608, -7.0f, 11.3f, 11.1f}};

BattleManager* ScoreHudBattle() {
    return g_currentEnv ? dynamic_cast<BattleManager*>(g_currentEnv->GetBattleManager()) : nullptr;
}

bool ScoreHudIsStory() { return BattleSettings::GetMode() == BattleSettings::kKind_Story; }

f32 ScoreHudMoveToward(f32 value, f32 target, f32 step) {
    if (value < target) return value + step > target ? target : value + step;
    return value - step < target ? target : value - step;
}

}  // namespace

int32 btScoreHUD::GetLitSegments(f32 meter) {
    const f32 lit = std::trunc((meter + 9.9f) / 10.0f);
    if (!(lit > 0.0f)) return 0;
    return lit > f32(kSegmentCount) ? kSegmentCount : int32(lit);
}

void btScoreHUD::FormatTime(f32 seconds, char* out, int32 size) {
    const f32 t = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
    const int32 whole = int32(t);
    std::snprintf(out, size_t(size), "%i:%02i:%02i", whole / 60, whole % 60, int32(t * 100.0f) % 100);
}

int32 btScoreHUD::CapScore(int32 score) {
    const int32 goal = BattleSettings::GetOptions().gems;
    return ScoreHudIsStory() && score > goal ? goal : score;
}

tbComponent* btScoreHUD::Create() { return new btScoreHUD(); }

btScoreHUD::btScoreHUD() {
    HudText::LoadStrings(m_strings, kScoreHudStrings, tbPlatform::GetInstance().GetLanguage());
    int32 width = tbRenderDevice::kBaseWidth, height = tbRenderDevice::kBaseHeight;
    if (tbRenderDevice::Exists()) tbRenderDevice::GetInstance()->GetGameResolution(&width, &height);
    m_x = -15.0f;
    m_y = f32(height) * 0.5f * 0.1f - 1.6f;
    m_z = 2.0f;
    f32 step = 8.3f, gap = 6.1f;
    for (const ScoreHudRow& row : kScoreHudRows) {
        if (row.width != width) continue;
        m_x += row.shift;
        step = row.step;
        gap = row.gap;
    }
    if (height == 240) m_y -= 1.6f;
    m_x += 2.0f * step + gap;

    m_scoreLabel = MakeText(" ", kScoreHudLabelAlign);
    m_goalLabel = MakeText(" ", kScoreHudLabelAlign);
    m_timerLabel = MakeText(" ", kScoreHudLabelAlign);
    m_scoreValue = MakeText("0", kScoreHudValueAlign);
    m_highValue = MakeText("0", kScoreHudValueAlign);
    // The saved best stands from the first frame; only a new record counts up from it.
    m_highCounted = m_highDrawn =
        int32(BattleSettings::GetTargetHighScore(BattleTargetManager::GetTargetIndex(), true));
    m_highValue->SetTextF("%d", m_highCounted);
    m_timerValue = MakeText("0", kScoreHudValueAlign);
    m_comboText = MakeText("", kScoreHudValueAlign);
    const bool meter = tbFileReader::IsAvailable(kMeterBundle);
    for (tbAnimComponent*& segment : m_segments) {
        segment = new tbAnimComponent(&passHud);
        if (meter) {
            segment->SetAnimResource(kMeterBundle);
            if (segment->CanPlaySequence("meter")) segment->PlaySequence("meter", 1, 0.0f);
        }
        segment->SetVisible(meter);
        AddComponent(segment, true);
    }
}

btScoreHUD::~btScoreHUD() { m_strings.Release(); }

const char* btScoreHUD::String(const char* key) const { return HudText::Lookup(m_strings, key); }

tbTextComponent* btScoreHUD::MakeText(const char* text, uint32 align) {
    tbTextComponent* t = HudText::Make(this, kScoreHudFont, text, kWhite, true);
    t->SetAlignFlags(align);
    return t;
}

void btScoreHUD::RefreshLanguage() {
    m_strings.Release();
    HudText::LoadStrings(m_strings, kScoreHudStrings, tbPlatform::GetInstance().GetLanguage());
    Update(0.0f);
}

void btScoreHUD::PlaySound(int32 event) {
    m_lastSound = event;
    if (event == kComboUpSound) ++m_upSounds;
    if (event == kComboDownSound) ++m_downSounds;
    MenuSound::Play(m_sound, event, MenuSound::kScene_Game);
}

int32 btScoreHUD::GetSoundCount(int32 event) const {
    return event == kComboUpSound ? m_upSounds : (event == kComboDownSound ? m_downSounds : 0);
}

int32 btScoreHUD::GetSegmentFrame(int32 segment) const {
    return (segment >= 1 && segment <= kSegmentCount) ? m_segmentFrames[segment - 1] : -1;
}

uint32 btScoreHUD::CycleColor(int32 palette, f32 speed, f32 phase) const {
    if (!PaletteManager::Exists()) return kWhite;
    PaletteManager* palettes = PaletteManager::GetInstance();
    const int32 width = PaletteManager::GetUsedWidth(palettes->GetPalette(palette, true));
    if (width <= 0) return kWhite;
    const int32 index = int32(std::fabs(phase * speed)) % width;
    const uint32 colour = palettes->GetColor(palette, index);
    return (colour == 0xFF000000u || (colour >> 24) == 0) ? kWhite : colour;
}

void btScoreHUD::UpdateCombo(f32 dt) {
    const BattleManager* battle = ScoreHudBattle();
    const BattleTargetManager* targets = battle ? battle->GetTargetManager() : nullptr;
    f32 reported = 1.0f, goal = 0.0f;
    if (targets) targets->GetComboState(&reported, &goal);
    f32 speed = kScoreHudSettleSpeed;
    if (reported > m_shownMultiplier) {
        m_filling = true;
        goal = 100.0f;
        m_comboFlash = kComboFlashTime;
        speed = kScoreHudFillSpeed;
    } else if (reported < m_shownMultiplier) {
        m_filling = false;
        if (m_shownMultiplier - reported <= 0.5f) {
            m_meter = 100.0f;
            m_comboFlash = kComboFlashTime;
            m_shownMultiplier = reported;
            PlaySound(kComboDownSound);
        } else {
            speed = kScoreHudDrainSpeed;
            goal = 0.0f;
            m_comboFlash = kComboFlashTime;
        }
    }
    m_meter = ScoreHudMoveToward(m_meter, goal, speed * dt);
    if (m_comboFlash > 0.0f) {
        if (m_filling && reported > m_shownMultiplier && m_meter >= 100.0f) {
            m_shownMultiplier += 1.0f;
            m_meter = 0.0f;
            PlaySound(kComboUpSound);
        } else if (!m_filling && reported < m_shownMultiplier && m_meter <= 0.0f) {
            m_shownMultiplier -= 1.0f;
            m_meter = 0.0f;
            PlaySound(kComboDownSound);
        }
    }
    const int32 lit = GetLitSegments(m_meter);
    for (int32 i = 1; i <= kSegmentCount; ++i) {
        m_segmentFrames[i - 1] = i <= lit ? i : 0;
        tbAnimComponent* segment = m_segments[i - 1];
        segment->SetOffset(tbVector3(m_x - 6.2f + 0.6f * f32(i), m_y - 0.3f, m_z));
        if (segment->GetFrameCount() > m_segmentFrames[i - 1]) segment->SetFrame(m_segmentFrames[i - 1]);
    }
    uint32 colour = kWhite;
    if (m_comboFlash > 0.0f) {
        colour = m_filling ? CycleColor(kScoreHudFlashPalette, 2.0f, 4.0f * m_clock) : kComboFallingColor;
    } else if (reported >= kScoreHudTopMultiplier) {
        colour = kScoreHudTopColors[int32(8.0f * std::fmod(m_clock, 0.5f)) % 4];
    }
    m_comboText->SetColor(colour);
    m_comboFlash = m_comboFlash - dt > 0.0f ? m_comboFlash - dt : 0.0f;
}

void btScoreHUD::UpdateScores(f32 dt) {
    const BattleManager* battle = ScoreHudBattle();
    const int32 a = battle ? battle->GetScore(0) : 0, b = battle ? battle->GetScore(1) : 0;
    const int32 score = CapScore(a > b ? a : b);
    if (score != m_scoreTarget) {
        m_bumpRising = score >= m_scoreTarget;
        m_bumpTimer = kBumpTime;
        m_scoreTarget = score;
    }
    if (m_scoreDrawn != score) {
        m_scoreCounted = btPlayerHUD::StepCounter(m_scoreCounted, score);
        m_scoreValue->SetTextF("%d", m_scoreCounted);
        m_scoreDrawn = m_scoreCounted;
    }
    const int32 saved = int32(BattleSettings::GetTargetHighScore(BattleTargetManager::GetTargetIndex(), true));
    int32 high = score > saved ? score : saved;
    if (ScoreHudIsStory()) {
        high = BattleSettings::GetOptions().gems;
        m_highCounted = high;
    }
    if (m_highDrawn != high) {
        m_highCounted = btPlayerHUD::StepCounter(m_highCounted, high);
        m_highValue->SetTextF("%d", m_highCounted);
        m_highDrawn = m_highCounted;
    }
    if (score > saved && !ScoreHudIsStory()) {
        m_recordClock += dt;
        const uint32 colour = CycleColor(kScoreHudFlashPalette, 2.0f, 0.5f * m_recordClock);
        m_highValue->SetColor(colour);
        m_goalLabel->SetColor(colour);
    } else {
        m_recordClock = 0.0f;
        m_highValue->SetColor(kWhite);
        m_goalLabel->SetColor(kWhite);
    }
    if (m_bumpTimer > 0.0f) {
        const uint32 colour = m_bumpRising ? CycleColor(kScoreHudFlashPalette, 1.0f, m_bumpTimer * 1.5f)
                                           : CycleColor(kScoreHudFallPalette, 1.0f, m_bumpTimer * 0.25f);
        m_scoreValue->SetColor(colour);
        m_scoreLabel->SetColor(colour);
        m_bumpTimer = m_bumpTimer - dt > 0.0f ? m_bumpTimer - dt : 0.0f;
    } else {
        m_scoreValue->SetColor(kWhite);
        m_scoreLabel->SetColor(kWhite);
    }
}

void btScoreHUD::Update(float dt) {
    const int32 language = tbPlatform::GetInstance().GetLanguage();
    const f32 lo = (language == 9 || language == 10 || language == 11) ? -0.3f : 0.0f;
    m_clock += dt;
    UpdateComponents(dt);

    m_scoreLabel->SetText(String("battle_score"));
    m_scoreLabel->SetPosition(tbVector3(m_x + 0.8f, m_y - 0.8f + 2.0f * lo - 0.4f, m_z));
    m_goalLabel->SetText(String(ScoreHudIsStory() ? "battle_goalscore" : "battle_highscore"));
    m_goalLabel->SetPosition(tbVector3(m_x + 0.8f, m_y + lo - 0.2f, m_z));
    m_scoreValue->SetPosition(tbVector3(m_x + 15.6f, m_y + 2.0f * lo - 0.8f, m_z));
    m_highValue->SetPosition(tbVector3(m_x + 15.6f, m_y + lo + 0.2f, m_z));
    m_timerLabel->SetText(String("battle_timer"));
    m_timerLabel->SetPosition(tbVector3(m_x + 0.8f, m_y + 0.8f, m_z));
    const BattleManager* battle = ScoreHudBattle();
    char time[32];
    FormatTime(battle ? battle->GetMatchTime() : 0.0f, time, int32(sizeof(time)));
    m_timerValue->SetText(time);
    m_timerValue->SetPosition(tbVector3(m_x + 15.6f, m_y + 1.2f, m_z));
    char combo[64];
    std::snprintf(combo, sizeof(combo), String("battle_combo"), double(m_shownMultiplier));
    m_comboText->SetText(combo);
    m_comboText->SetPosition(tbVector3(m_x - 1.5f, m_y - 0.8f, m_z));

    UpdateCombo(dt);
    UpdateScores(dt);
}
