// The giant card sorceress before her fight: the summon, her rise, the card match at her table,
// her flight and transformation out of particles, the health bar and the fight set-up; and the
// tools these states share with her defeat (tremble, tweened move, blinking screen flash).
#include <cmath>
#include <cstring>

#include "anim/tbAnimComponent.h"
#include "bosses/GigaCardiaBoss.h"
#include "bosses/GigaCardiaParticle.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "effects/AnimEffect.h"
#include "effects/AnimTrailComponent.h"
#include "framework/ControllerLight.h"
#include "framework/DialogueCardMatch.h"
#include "framework/DialogueHooks.h"
#include "framework/DialogueManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "heroes/DoroDoduzu.h"
#include "math/tbRandom.h"
#include "player/PlayerHUD.h"
#include "render/tbShapeDraw.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

const GigaCardiaBoss::PaletteStep GigaCardiaBoss::kRiseSteps[] = {
    {0.3f, 698, 0.0f, 0.0f}, {0.7f, 697, 0.0f, 0.0f}, {1.1f, 696, 0.0f, 0.0f}, {1.5f, 695, 0.0f, 0.0f},
    {3.0f, 700, 0.0f, 0.0f}, {3.3f, 701, 1.3f, 0.0f}, {3.6f, 702, 1.5f, 2.0f}, {4.5f, 703, 1.7f, 3.0f},
    {4.8f, 704, 2.0f, 4.0f}, {5.1f, 705, 2.5f, 5.0f}, {5.4f, 706, 3.0f, 0.0f},
};
const int32 GigaCardiaBoss::kRiseStepCount = int32(sizeof(kRiseSteps) / sizeof(kRiseSteps[0]));

namespace {

constexpr const char* kGigaCardiaIntroRivalBundle = "NPCs/cardRival.anb";
constexpr const char* kGigaCardiaIntroEsperBundle = "NPCs/cardiaEsper.anb";
constexpr const char* kGigaCardiaIntroBattle = "cardia2";
constexpr uint16 kGigaCardiaIntroSummonPalette = 699, kGigaCardiaIntroFightPalette = 677;
constexpr int32 kGigaCardiaIntroSummonHeroState = 163;
constexpr int32 kGigaCardiaIntroLightPriority = 5;
constexpr uint32 kGigaCardiaIntroWhite = 0xFFFFFFFFu;
constexpr uint32 kGigaCardiaIntroReducedFlashing = 1u;
constexpr uint32 kGigaCardiaIntroCurveInQuad = 0, kGigaCardiaIntroCurveOutQuad = 1, kGigaCardiaIntroCurveOutSine = 17,
                 kGigaCardiaIntroCurveInOutSine = 18;
constexpr f32 kGigaCardiaIntroFlashStart = 0.025f, kGigaCardiaIntroFlashGrowth = 1.5f;
constexpr int32 kGigaCardiaIntroFlashBlinks = 8;
constexpr f32 kGigaCardiaIntroFlashDepth = -10.0f, kGigaCardiaIntroFlashMargin = 1.6f;
constexpr f32 kGigaCardiaIntroBob = 0.5f, kGigaCardiaIntroBobTime = 2.0f;
constexpr f32 kGigaCardiaIntroCellSize = 1.6f;
constexpr int32 kGigaCardiaIntroFightMusic = 650;
constexpr int32 kGigaCardiaIntroDoubleHealthFlag = 80;
constexpr uint32 kGigaCardiaIntroKingCampaign = 3;
constexpr uint16 kGigaCardiaIntroFightMaskBits = 0x20;

bool GigaCardiaIntroDialogueDone() { return DialogueManager::GetInstance().IsFinished(); }

}  // namespace

int32 GigaCardiaBoss::FindCardBattle(const char* name) {
    const DialogueHooks& hooks = DialogueHooks::Get();
    if (!hooks.getCardBattleName || !name) return -1;
    for (int32 i = 0;; ++i) {
        const char* battle = hooks.getCardBattleName(i);
        if (!battle) return -1;
        if (std::strcmp(battle, name) == 0) return i;
    }
}

// --- Shared tools ------------------------------------------------------------------------------

void GigaCardiaBoss::ShowSequence(const char* path, const char* sequence, int32 loops) {
    if (!m_pAnim) return;
    const char* current = m_pAnim->GetPath();
    if (path && (!current || std::strcmp(current, path) != 0) && !AnimEffect::LoadBundle(m_pAnim, path)) return;
    m_pAnim->PlaySequence(sequence, loops, 1.0f, true);
}

void GigaCardiaBoss::ShowPalette(uint16 palette) {
    SetPalette(palette);
    if (m_pAnim) m_pAnim->SetOverridePalette(Palette(palette));
}

void GigaCardiaBoss::Tremble(f32 dt, bool xOnly) {
    tbEnv* env = GetEnv();
    const f32 timeScale = env && dynamic_cast<gkEnv*>(env) ? static_cast<gkEnv*>(env)->GetSpeedFactor() : 1.0f;
    f32 magnitude = 3.0f + 1.5f * timeScale * m_shakeClock;
    magnitude = std::fmax(1.0f, std::fmin(12.0f, magnitude));
    m_shake.m_shakeX = 1;
    m_shake.m_shakeY = xOnly ? 0 : 1;
    m_shake.SetMagnitude(magnitude);
    m_shake.SetDuration(-1.0f);
    m_shake.Update(dt);
    m_shakeClock += dt;
    if (!m_pAnim) return;
    const tbVector3& shake = m_shake.GetOffset();
    tbVector3 offset = m_baseOffset;
    offset.x += 0.25f * shake.x;
    if (!xOnly) offset.y += 0.25f * shake.y;
    m_pAnim->SetOffset(offset);
}

void GigaCardiaBoss::RestoreBaseOffset() {
    if (m_pAnim) m_pAnim->SetOffset(m_baseOffset);
}

void GigaCardiaBoss::ResetFlash() {
    m_flashInterval = m_flashTimer = kGigaCardiaIntroFlashStart;
    m_flashOn = true;
    m_flashCount = 0;
}

void GigaCardiaBoss::DrawScreenFlash(bool on) {
    // The drawer sends what it was given this frame and starts the next one empty.
    if (!m_screenFlash || !on || m_screenFlash->GetTriangleVertCount() > 0) return;
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera) return;
    tbShape view;
    camera->GetViewBounds(view);
    const tbVector3 half = view.GetHalfExtentsRef();
    tbVector3 centre = view.GetCenterRef();
    centre.z = kGigaCardiaIntroFlashDepth;
    m_screenFlash->AddRect(
        tbShape(centre, half.x + kGigaCardiaIntroFlashMargin, half.y + kGigaCardiaIntroFlashMargin, 0.0f),
        kGigaCardiaIntroWhite, true);
}

void GigaCardiaBoss::UpdateFlashBlink(f32 dt) {
    const bool calm = (g_saveRecord.uScreenEffectType & kGigaCardiaIntroReducedFlashing) != 0;
    if (m_flashOn && !calm) {
        DrawScreenFlash(true);
        ControllerLight::SetColorAll(kGigaCardiaIntroWhite, kGigaCardiaIntroLightPriority);
    } else {
        DrawScreenFlash(false);
        if (!m_flashOn) ControllerLight::SetColorAll(ControllerLight::GetDefaultColor(), kGigaCardiaIntroLightPriority);
    }
    m_flashTimer -= dt;
    if (m_flashTimer > 0.0f) return;
    if (m_flashCount == 0) PlaySound(409);
    ++m_flashCount;
    if (m_flashCount % 2 == 0) m_flashInterval *= kGigaCardiaIntroFlashGrowth;
    m_flashTimer = m_flashInterval;
    if (m_flashCount < kGigaCardiaIntroFlashBlinks) m_flashOn = !m_flashOn;
}

void GigaCardiaBoss::Bob() {
    if (!m_hoverY.IsDone()) return;
    m_hoverStart.y = GetPosition().y;
    m_hoverTarget.y = m_hoverOrigin.y + (m_bobUp ? kGigaCardiaIntroBob : -kGigaCardiaIntroBob);
    m_bobUp = !m_bobUp;
    StartTween(m_hoverY, kGigaCardiaIntroCurveInOutSine, kGigaCardiaIntroBobTime);
}

void GigaCardiaBoss::StartHover(const tbVector3& to, f32 seconds) {
    m_hoverStart = GetPosition();
    m_hoverTarget = to;
    StartTween(m_hoverX, kGigaCardiaIntroCurveOutSine, seconds);
    StartTween(m_hoverY, kGigaCardiaIntroCurveInOutSine, seconds);
}

void GigaCardiaBoss::RemoveTrail() {
    if (!m_trail) return;
    RemoveComponent(m_trail);
    delete m_trail;
    m_trail = nullptr;
}

void GigaCardiaBoss::StopSounds() {
    if (m_sound) m_sound->StopAll(false);
}

void GigaCardiaBoss::ClearCameraShakes() {
    if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) camera->ClearShakes();
}

int32 GigaCardiaBoss::CountFilledCells() const {
    int32 filled = 0;
    for (uint8 cell : m_grid) filled += cell ? 1 : 0;
    return filled;
}

tbVector3 GigaCardiaBoss::CellTarget(int32 cell) const {
    const int32 column = cell % kGridColumns, row = cell / kGridColumns;
    return m_home +
           tbVector3(f32(column) * kGigaCardiaIntroCellSize - 6.4f, f32(row) * kGigaCardiaIntroCellSize - 9.6f, 0.0f);
}

void GigaCardiaBoss::EmitParticle(bool toCell) {
    tbEnv* env = GetEnv();
    if (!env || !m_pAnim) return;
    const tbVector3 origin = GetPosition() + m_pAnim->GetOffset();
    tbVector3 direction, target;
    const char* hand = "hand_right";
    if (toCell) {
        int32 empty[kGridColumns * kGridRows];
        int32 count = 0;
        for (int32 i = 0; i < kGridColumns * kGridRows; ++i) {
            if (!m_grid[i]) empty[count++] = i;
        }
        if (count == 0) return;
        const int32 cell = empty[tbRandom::Next() % uint32(count)];
        m_grid[cell] = 1;
        m_particleTimer = 1.0f / 60.0f + tbRandom::RangeF(0.0f, 0.025f);
        target = CellTarget(cell);
        hand = target.x > GetPosition().x ? "hand_left" : "hand_right";
    } else {
        tbRandom::UnitCircle(direction);
        hand = direction.x > 0.0f ? "hand_left" : "hand_right";
    }
    const tbVector3 from = origin + (m_pAnim->HasNode(hand) ? m_pAnim->GetNodePosition(hand) : tbVector3());
    auto* particle =
        new GigaCardiaParticle(env, nullptr, tbVector3(from.x, from.y, GetPosition().z), direction, target);
    env->AddActor(particle);
    ShakeCamera(2.5f + tbRandom::RangeF(0.0f, 1.0f), 1.0f / 12.0f);
}

// --- States 16 to 24 -------------------------------------------------------------------------

void GigaCardiaBoss::EnterIntro(int32 state) {
    switch (state) {
        case kState_Summon:
            ShowSequence(kGigaCardiaIntroRivalBundle, "summonLoop", -1);
            if (m_pAnim) {
                m_pAnim->SetVisible(true);
                m_pAnim->SetOffset(m_baseOffset);
            }
            ShowPalette(kGigaCardiaIntroSummonPalette);
            m_ringsShown = false;
            SetPosition(m_home + tbVector3(-6.4f, -9.6f, 0.0f));
            PlayerUtil::EmptyMeterAllActive();
            PlayerUtil::RequestStateAllActive(kGigaCardiaIntroSummonHeroState);
            break;
        case kState_Rise:
            m_moveStart = GetPosition();
            m_moveTarget = tbVector3(m_home.x, m_home.y - 4.0f, m_home.z);
            m_hoverStart = m_moveStart;
            m_hoverTarget = m_moveTarget;
            StartTween(m_move, kGigaCardiaIntroCurveOutQuad, 3.0f);
            StartTween(m_hoverY, kGigaCardiaIntroCurveInQuad, 3.0f);
            m_shakeClock = 0.0f;
            break;
        case kState_Landing:
            ShowSequence(nullptr, "idleAir", -1);
            PlaySound(106);
            PlaySound(817);
            if (m_trail) m_trail->SetEnabled(true);
            m_moveStart = m_hoverStart = GetPosition();
            m_moveTarget = m_hoverTarget = tbVector3(m_home.x - 6.4f, m_home.y - 10.2f, m_home.z);
            StartTween(m_move, kGigaCardiaIntroCurveInQuad, 0.8f);
            StartTween(m_hoverY, kGigaCardiaIntroCurveOutQuad, 0.8f);
            break;
        case kState_SummonOutro: ShowSequence(kGigaCardiaIntroRivalBundle, "summonOutro", 1); break;
        case kState_CardMatch:
            DialogueManager::GetInstance().ShowDialogue("airshipCards_giga_03", false, false);
            m_walkStarted = m_matchOver = false;
            break;
        case kState_Flight: m_triggerCount = 0; break;
        case kState_Transform:
            RemoveTrail();
            PlaySound(106);
            PlaySound(181);
            ShowSequence(kGigaCardiaIntroEsperBundle, "transformGiga", -1);
            StartHover(m_home, 2.0f);
            ResetFlash();
            m_particleTimer = 0.0f;
            for (uint8& cell : m_grid) cell = 0;
            break;
        case kState_HealthBar:
            RemoveTrail();
            ShowSequence(kBundle, "idle", -1);
            ShowPalette(kGigaCardiaIntroFightPalette);
            if (m_pAnim) m_pAnim->SetVisible(true);
            m_ringsShown = true;
            StopSounds();
            PlaySound(435);
            if (g_sessionManager.IsFlagSet(kGigaCardiaIntroDoubleHealthFlag)) {
                PlayerUtil::SetHealthAllActive(g_saveSlot.uPlayerType == kGigaCardiaIntroKingCampaign ? 2.0f : 1.0f);
            } else {
                PlayerUtil::RefillHealthAllActive();
            }
            if (gkWorld* world = gkWorld::Exists() ? gkWorld::GetInstance() : nullptr) {
                world->StopMusic();
                world->PlayMusic(kGigaCardiaIntroFightMusic);
            }
            break;
        case kState_FightSetUp: EnterFightSetUp(); break;
        default: break;
    }
}

void GigaCardiaBoss::EnterFightSetUp() {
    ShowPalette(kGigaCardiaIntroFightPalette);
    if (m_pAnim) m_pAnim->SetVisible(true);
    RemoveTrail();
    g_sessionManager.SetBossFightFlags(false, false);
    PlayerUtil::SetInputEnabledAllActive(true);
    PlayerUtil::AddMaskBitsAllActive(kGigaCardiaIntroFightMaskBits);
    PlayerUtil::EmptyMeterAllActive();
    gkEnv* screen = GetScreen();
    if (PlayerHUD* hud = screen ? dynamic_cast<PlayerHUD*>(screen->GetHud(0)) : nullptr) hud->SetHealthTargetRate(1.0f);
    g_sessionManager.GetLevelState().m_bossReward = 0;
    // A boss made again from this point (a restart) starts at the health bar.
    if (tbSpawnPoint* point = GetSpawnPoint()) point->SetKeptValue(0, 1.0f);
    if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) {
        tbShape view;
        camera->GetViewBounds(view);
        const tbVector3 half = view.GetHalfExtentsRef();
        tbShape bounds(camera->GetPosition(), half.x, half.y, 1.0f);
        camera->SetBoundsOverride(bounds);
        camera->SetUseBoundsOverride(true);
        m_fightCentre = camera->GetPosition();
    }
    if (screen) screen->AddScreenWallsAt(4 | 8, 0.0f, 500.0f, 0.0f, 0);
    m_combat.SetMasks(2, 1);
    m_state.SetState(kState_Fight);
}

void GigaCardiaBoss::UpdateIntro(int32 state) {
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    DialogueManager& dialogue = DialogueManager::GetInstance();
    switch (state) {
        case kState_Summon:
            if (m_state.PassedTime(0.1f)) {
                PlaySound(794);
                PlaySound(108);
            }
            if (m_state.PassedTime(2.4f)) dialogue.ShowDialogue("airshipCards_giga_01", false, false);
            if (t > 2.4f && GigaCardiaIntroDialogueDone() && !m_state.PassedTime(2.4f)) m_state.SetState(kState_Rise);
            break;
        case kState_Rise:
            UpdateRise(t);
            if (t > 7.0f && GigaCardiaIntroDialogueDone() && Playing("idleAir") && !m_state.PassedTime(7.0f)) {
                ClearCameraShakes();
                RestoreBaseOffset();
                m_state.SetState(kState_Landing);
            }
            break;
        case kState_Landing: {
            m_move.Update(dt);
            m_hoverY.Update(dt);
            tbVector3 p = MovePoint();
            p.y = HoverY();
            SetPosition(p);
            if (m_move.IsDone() && Playing("idleAir")) ShowSequence(nullptr, "idleAirLand", 1);
            if (Playing("idleAirLand") && AnimEnded()) {
                ShowSequence(nullptr, "idle", -1);
                if (m_trail) m_trail->SetEnabled(false);
            }
            if (m_state.PassedTime(2.0f)) {
                ShowSequence(nullptr, "sitDown", 1);
                if (m_trail) m_trail->SetEnabled(false);
            }
            if (m_state.PassedTime(2.4f) && m_table && m_pAnim) {
                m_table->SetScale(m_pAnim->GetScale());
                m_table->SetOffset(m_pAnim->GetOffset() + tbVector3(0.0f, 0.0f, 0.1f));
                m_table->SetVisible(true);
                m_table->PlaySequence("tableIntro", 1, 1.0f, true);
                PlaySound(362);
            }
            if (m_table && m_table->IsVisible() && m_table->GetLoopsRemaining() == 0) {
                m_table->PlaySequence("tableIdle", -1, 1.0f, true);
            }
            if (m_state.PassedTime(2.6f)) m_state.SetState(kState_CardMatch);
            break;
        }
        case kState_SummonOutro:
            if (AnimEnded()) m_state.SetState(kState_CardMatch);
            break;
        case kState_CardMatch: UpdateCardMatch(dt); break;
        case kState_Flight:
            UpdateFlight();
            if (m_state.PassedTime(1.0f)) dialogue.ShowDialogue("airshipCards_gigaFight_01", false, false);
            if (t > 1.0f && GigaCardiaIntroDialogueDone() && !m_state.PassedTime(1.0f))
                m_state.SetState(kState_Transform);
            break;
        case kState_Transform: UpdateTransform(t); break;
        case kState_HealthBar:
            if (m_state.PassedTime(0.5f)) {
                gkEnv* screen = GetScreen();
                if (PlayerHUD* hud = screen ? dynamic_cast<PlayerHUD*>(screen->GetHud(0)) : nullptr) {
                    hud->SetHealthTarget(this);
                    hud->SetHealthTargetRate(0.4f);
                }
            }
            if (t > 2.4f) m_state.SetState(kState_FightSetUp);
            break;
        default: break;
    }
}

void GigaCardiaBoss::UpdateRise(f32 t) {
    const f32 dt = m_state.GetDeltaTime();
    for (const PaletteStep& step : kRiseSteps) {
        if (!m_state.PassedTime(step.time)) continue;
        ShowPalette(step.palette);
        if (step.speed > 0.0f && m_pAnim) m_pAnim->SetSpeed(step.speed);
        if (step.shake > 0.0f) ShakeCamera(step.shake, -1.0f);
    }
    if (m_state.PassedTime(0.3f)) PlaySound(97);
    if (m_state.PassedTime(0.7f) || m_state.PassedTime(1.5f)) PlaySound(217);
    if (m_state.PassedTime(3.0f)) {
        PlaySound(171);
        PlaySound(778);
    }
    if (m_state.PassedTime(3.3f)) PlaySound(779);
    if (m_state.PassedTime(4.5f)) {
        PlaySound(402);
        PlaySound(397);
    }
    if (m_state.PassedTime(5.4f)) PlaySound(133);
    const bool sorceress =
        m_pAnim && m_pAnim->GetPath() && std::strcmp(m_pAnim->GetPath(), kGigaCardiaIntroEsperBundle) == 0;
    if (t >= 3.0f && !sorceress) {
        Tremble(dt, false);
    } else {
        RestoreBaseOffset();
    }
    if (m_state.PassedTime(6.3f)) {
        m_ringsShown = false;
        ShowSequence(kGigaCardiaIntroEsperBundle, "transform", 1);
        if (m_pAnim) m_pAnim->SetSpeed(1.0f);
        ClearCameraShakes();
        ShakeCamera(12.0f, 0.4f);
        m_hoverOrigin = GetPosition();
        PlaySound(182);
    }
    if (Playing("transform") && AnimEnded()) {
        ShowSequence(nullptr, "idleAir", -1);
        m_hoverStart = GetPosition();
        m_hoverTarget = GetPosition();
        StartTween(m_hoverY, kGigaCardiaIntroCurveInOutSine, 0.1f);
        m_moveStart = m_moveTarget = GetPosition();
    }
    if (Playing("idleAir")) {
        Bob();
        m_hoverY.Update(dt);
        SetPosition(tbVector3(m_hoverOrigin.x, HoverY(), GetPosition().z));
    } else {
        m_move.Update(dt);
        m_hoverY.Update(dt);
        tbVector3 p = MovePoint();
        p.y = HoverY();
        SetPosition(p);
    }
    if (m_state.PassedTime(7.0f)) DialogueManager::GetInstance().ShowDialogue("airshipCards_giga_02", false, false);
}

void GigaCardiaBoss::UpdateCardMatch(f32 dt) {
    DialogueManager& dialogue = DialogueManager::GetInstance();
    if (!m_matchOver) {
        if (m_table && m_table->GetLoopsRemaining() == 0) m_table->PlaySequence("tableIdle", -1, 1.0f, true);
        if (AnimEnded()) ShowSequence(nullptr, "sitIdle", -1);
        if (dialogue.IsFinished() && !m_walkStarted) {
            m_walkStarted = true;
            const tbVector3 p = GetPosition();
            gkEnvPlayer* first = PlayerUtil::IsValidPlayerIndex(0) ? PlayerUtil::GetPlayer(0) : nullptr;
            if (auto* king = first ? dynamic_cast<DoroDoduzu*>(first->GetActor()) : nullptr) {
                king->MoveToPoint(p.x + ApplyFacing(6.0f), p.y + 0.7f, p.z, p.x, p.y + 0.7f, p.z);
            } else if (first) {
                // Another hero is only placed at the table.
                first->GetActor()->SetPosition(tbVector3(p.x + ApplyFacing(6.0f), p.y + 0.7f, p.z));
            }
        }
        // Without dialogue tables no line runs, and none is waited for.
        const bool waited = !dialogue.IsLoaded() || dialogue.GetTimeSinceFinished() > 1.5f;
        if (m_walkStarted && !m_cardMatch && dialogue.IsFinished() && waited) {
            const int32 battle = FindCardBattle(kGigaCardiaIntroBattle);
            const DialogueHooks& hooks = DialogueHooks::Get();
            m_cardMatch =
                battle >= 0 && hooks.createCardMatch ? hooks.createCardMatch(battle, kGigaCardiaIntroBattle) : nullptr;
            if (!m_cardMatch) {
                // Without the battle there is no match to play: it counts as played.
                static bool s_told = false;
                tbLogOnce(s_told, "GigaCardiaBoss: no card battle \"cardia2\"; the card match is skipped\n");
                m_matchOver = true;
            } else {
                m_cardMatch->Update(0.0f);
                m_cardMatch->Start();
            }
        }
        if (m_cardMatch) {
            gkWorld* world = gkWorld::Exists() ? gkWorld::GetInstance() : nullptr;
            if (world && world->GetPauseState() != 3) world->SetPauseBlocked(false);
            m_cardMatch->Update(dt);
            if (m_cardMatch->IsDone()) {
                delete m_cardMatch;
                m_cardMatch = nullptr;
                m_matchOver = true;
            }
        }
    }
    if (!m_matchOver) return;
    if (!Playing("idle") && !Playing("standUp")) {
        ShowSequence(nullptr, "standUp", 1);
        if (m_table) {
            m_table->SetVisible(true);
            m_table->PlaySequence("tableOutro", 1, 1.0f, true);
        }
        gkEnvPlayer* first = PlayerUtil::IsValidPlayerIndex(0) ? PlayerUtil::GetPlayer(0) : nullptr;
        if (auto* king = first ? dynamic_cast<DoroDoduzu*>(first->GetActor()) : nullptr) king->RequestStandUp();
    }
    if (Playing("standUp") && AnimEnded()) {
        ShowSequence(nullptr, "idle", -1);
        if (m_table) m_table->SetVisible(false);
        m_state.SetState(kState_Flight);
    }
}

void GigaCardiaBoss::UpdateFlight() {
    const f32 dt = m_state.GetDeltaTime();
    const char* trigger = DialogueManager::GetInstance().GetCurrentEntry();
    const tbVector3 lift(4.0f, 3.2f, 0.0f);
    if (trigger && std::strcmp(trigger, "fly") == 0 && m_triggerCount == 0) {
        ShowSequence(kGigaCardiaIntroEsperBundle, "idleAir", -1);
        m_hoverOrigin = GetPosition() + lift;
        StartHover(m_hoverOrigin, 1.0f);
        m_triggerCount = 1;
        PlaySound(817);
    } else if (trigger && std::strcmp(trigger, "anger") == 0 && m_triggerCount == 1) {
        ShowSequence(kGigaCardiaIntroEsperBundle, "transformGiga", -1);
        m_hoverOrigin = GetPosition() + lift;
        StartHover(m_hoverOrigin, 0.8f);
        m_triggerCount = 2;
        PlaySound(106);
        PlaySound(817);
    }
    if (Playing("idleAir") || Playing("transformGiga")) {
        const f32 share = Playing("transformGiga") ? 0.5f : 1.0f;
        m_hoverX.Update(dt * share);
        if (m_hoverY.IsDone()) Bob();
        m_hoverY.Update(dt * share);
        SetPosition(tbVector3(m_hoverStart.x + (m_hoverTarget.x - m_hoverStart.x) * m_hoverX.m_value, HoverY(),
                              GetPosition().z));
    }
}

void GigaCardiaBoss::UpdateTransform(f32 t) {
    const f32 dt = m_state.GetDeltaTime();
    m_hoverX.Update(dt);
    m_hoverY.Update(dt);
    SetPosition(
        tbVector3(m_hoverStart.x + (m_hoverTarget.x - m_hoverStart.x) * m_hoverX.m_value, HoverY(), GetPosition().z));
    UpdateFlashBlink(dt);
    if (m_state.PassedTime(3.0f)) {
        ResetFlash();
        PlaySound(96);
        PlaySound(161);
        PlaySound(218);
    }
    if (m_state.PassedTime(6.0f)) ResetFlash();
    if (m_state.PassedTime(3.8f) || m_state.PassedTime(4.2f) || m_state.PassedTime(5.0f)) ShakeCamera(13.0f, 0.4f);
    m_particleTimer -= dt;
    if (m_particleTimer <= 0.0f) {
        m_particleTimer = 1.0f / 15.0f + tbRandom::RangeF(0.0f, 1.0f / 15.0f);
        EmitParticle(false);
        if (t > 2.0f) EmitParticle(true);
    }
    if (m_state.PassedTime(6.5f)) {
        m_ringsShown = true;
        ShowSequence(kBundle, "idle", -1);
        RestoreBaseOffset();
        SetPosition(m_home);
        ShakeCamera(24.0f, 0.6f);
        ResetFlash();
        PlaySound(220);
        PlaySound(97);
        PlaySound(95);
    }
    if (m_state.PassedTime(9.0f)) {
        StopSounds();
        PlaySound(435);
        DrawScreenFlash(false);
        m_state.SetState(kState_HealthBar);
    }
}
