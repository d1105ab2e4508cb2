#include "fighters/GigaMirrorBoss.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "anim/tbAnimComponent.h"
#include "anim/tbTween.h"
#include "combat/AttackData.h"
#include "core/tbAssert.h"
#include "effects/SpriteTextureCopy.h"
#include "fighters/GigaMirrorAttack.h"
#include "fighters/GigaMirrorGround.h"
#include "fighters/btPlayer.h"
#include "fighters/btPlayerHUD.h"
#include "framework/ControllerLight.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "pickups/PickupUtil.h"
#include "player/Player.h"
#include "sound/tbSoundComponent.h"
#include "sound/tbSoundManager.h"
#include "sound/tbSoundScene.h"
#include "versus/BattleManager.h"
#include "versus/BattleSettings.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

GigaMirrorBoss* GigaMirrorBoss::s_instance = nullptr;

namespace {

enum GigaMirrorSound : int32 {
    kGigaSound_Damage = 221,
    kGigaSound_Hit = 191,
    kGigaSound_HitCrunch = 771,
    kGigaSound_Arrive = 435,
    kGigaSound_Hum = 436,
    kGigaSound_Death = 185,
    kGigaSound_DeathBlast = 410,
    kGigaSound_EyePops = 172,
    kGigaSound_MonsterRoar = 220,
    kGigaSound_DeathCrack = 187,
    kGigaSound_DeathShatter = 161,
    kGigaSound_DeathRumble = 218,
};

constexpr uint32 kGigaMirrorFlags = 0xC01C;
constexpr int32 kGigaPalette = 1097;
constexpr f32 kGigaBodyDepth = 7.0f;
constexpr f32 kGigaShudderPhaseWon = 20.0f;
constexpr uint16 kGigaFighterMaskBits = 0x20;
constexpr f32 kGigaScreenWallHeight = 500.0f;
const tbVector3 kGigaSpawnLift(0.0f, 0.4f, 0.0f);
const tbVector3 kGigaThroatOffset(0.0f, 0.0f, 0.2f);
const tbVector3 kGigaMaceOffset(0.0f, 0.0f, 0.15f);
constexpr f32 kGigaEyeDepth = -0.2f;
constexpr int32 kGigaMusicFight = 754;
constexpr int32 kGigaMusicMonster = 22;
constexpr f32 kGigaBeamTimerOne = 17.5f, kGigaBeamTimerTwo = 10.0f, kGigaCloneTimer = 27.5f;
constexpr f32 kGigaCloseHit = 163.84f;
constexpr f32 kGigaRecoilStep = 1.25f;
/// Seconds of the fight's opening: the intro, the arrival and the moment in it the fight starts.
constexpr f32 kGigaIntroTime = 3.8f, kGigaArrivalTime = 2.4f, kGigaArrivalFightAt = 0.5f;
/// Seconds into the monster's round: a retry's music and tremble, then the round's start.
constexpr f32 kGigaRetryMusicAt = 0.5f, kGigaRetryTrembleAt = 1.5f, kGigaSecondPhaseAt = 2.0f;
/// His death: its two blasts, each with a flash, a jolt of his slide and a shake, and its end.
constexpr f32 kGigaDeathFirstBlastAt = 1.2f, kGigaDeathSecondBlastAt = 2.4f, kGigaDeathTime = 2.6f;
constexpr f32 kGigaDeathBlastSlide = 2.5f, kGigaDeathBlastFlash = 0.3f;
constexpr f32 kGigaDeathBlastShake = 8.0f, kGigaDeathBlastShakeTime = 0.3f;
/// The second blast steps the hall's layers past all their palettes, five deep.
constexpr int32 kGigaDeathHallStep = 1001, kGigaDeathHallLimit = 5;
/// Seconds of the eye pops and the absorb after his death.
constexpr f32 kGigaEyePopsTime = 6.4f, kGigaAbsorbTime = 7.0f;
/// Seconds into the glass death: the stage's finish, the silence, the end.
constexpr f32 kGigaGlassFinishAt = 2.0f, kGigaGlassSilenceAt = 2.5f, kGigaGlassDeathTime = 3.0f;
/// The curves of the drift legs and of the slides home.
constexpr uint32 kGigaDriftCurve = 18, kGigaSlideCurve = 2, kGigaDeathSlideCurve = 1;

f32 GigaEase(uint32 curve, f32 fraction) {
    const f32 t = std::clamp(fraction, 0.0f, 1.0f);
    return tbTween::EvaluateCurve(curve, t, 0.0f, 1.0f, 1.0f);
}

struct GigaDriftRow {
    f32 height, swing, seconds;
};
constexpr GigaDriftRow kGigaDriftRows[2] = {{1.6f, 0.4f, 2.0f}, {-1.92f, 0.8f, 2.6f}};

/// The reveal's palette steps: the time in state, the palette it brings and the sounds with it
/// (-1 none).
struct GigaRevealPalette {
    f32 time;
    int32 palette;
    int32 sounds[3];
    /// The machine's hum fades out here.
    bool humFades;
};
constexpr GigaRevealPalette kGigaRevealPalettes[] = {
    {0.4f, 1098, {186, -1, -1}, false}, {0.7f, 1099, {861, -1, -1}, false}, {1.0f, 1100, {186, -1, -1}, false},
    {1.3f, 1101, {861, -1, -1}, false}, {1.6f, 1102, {435, 186, -1}, true}, {1.9f, 1102, {159, 161, 182}, false}};
/// The form flicker's sounds, and the share of its short steps that stay silent.
constexpr int32 kGigaFlickerSounds[2] = {213, 178};
constexpr f32 kGigaFlickerQuietStep = 0.05f;
constexpr uint32 kGigaFlickerQuietOdds = 4;
constexpr int32 kGigaRevealEndSounds[2] = {161, 861}, kGigaRevealEyeSounds[3] = {455, 382, 161};
constexpr int32 kGigaRevealPupilSound = 162;
/// Entering the reveal, on the sound scene.
constexpr int32 kGigaRevealStartSounds[3] = {225, 455, 220};
constexpr f32 kGigaFlickerStart = 1.9f, kGigaFlickerEnd = 6.4f;

}  // namespace

f32 GigaMirrorBoss::HealthFor(int32 joinedPlayers) { return joinedPlayers == 2 ? kHealthTwoPlayers : kHealthOther; }

f32 GigaMirrorBoss::RestFor(int32 difficulty) {
    switch (difficulty) {
        case BattleSettings::kStory_Easy: return 7.5f;
        case BattleSettings::kStory_Medium: return 6.0f;
        default: return 5.0f;
    }
}

GigaMirrorBoss::GigaMirrorBoss(tbSpawnPoint* spawnPoint, tbEnv* env, const tbVector3& position)
    : EnemyEntity(env, spawnPoint, position) {
    SetTypeKey(kTypeKey);
    SetBoss(true);
    SetEnemyFlags(kGigaMirrorFlags);
    SetPosition(position + kGigaSpawnLift);
    m_beamTimer = BattleSettings::CountPlayingSlots(false) >= 2 ? kGigaBeamTimerTwo : kGigaBeamTimerOne;
    m_cloneTimer = kGigaCloneTimer;
    m_state.SetState(kState_Intro);

    MakeSprite(kBundle, tbVector3(0.0f, 0.0f, kGigaBodyDepth));
    Play(m_pAnim, "idle", -1);
    for (int32 eye = 0; eye < kEyeCount; ++eye) {
        m_eyeIsLarge[eye] = eye >= kFirstLargeEye;
        m_eyeBlinkTime[eye] = tbRandom::RangeF(0.5f, 4.0f);
        char node[24];
        snprintf(node, sizeof(node), "eye%iPosition", eye + 1);
        m_eyeOffsets[eye] = (m_pAnim ? m_pAnim->GetNodePosition(node) : tbVector3()) +
                            tbVector3(0.0f, 0.0f, kGigaBodyDepth + kGigaEyeDepth);
        m_eyes[eye] = MakePart(m_eyeIsLarge[eye] ? "eyeLargeIdle" : "eyeSmallIdle", m_eyeOffsets[eye], false);
    }
    const tbVector3 throat = kGigaThroatOffset + tbVector3(0.0f, 0.0f, kGigaBodyDepth);
    m_throat = MakePart("monsterIdleThroat", throat, false);
    m_monsterEye = MakePart("monsterIdleEye", throat, false);
    m_pupil = MakePart("monsterIdlePupil", throat - tbVector3(0.0f, 0.0f, 0.05f), false);
    m_maceBlob = MakePart("maceBlobOutro", kGigaMaceOffset + tbVector3(0.0f, 0.0f, kGigaBodyDepth), false);
    m_pipesTop = PickupUtil::AddSprite(this, kPipesBundle, tbVector3(0.0f, 0.0f, kGigaBodyDepth - 0.1f));
    Play(m_pipesTop, "pipesTop", -1);
    m_pipesBack = PickupUtil::AddSprite(this, kPipesBundle, tbVector3(0.0f, 0.0f, kGigaBodyDepth - 0.1f));
    Play(m_pipesBack, "pipesBack", -1);
    m_machine = PickupUtil::AddSprite(this, kPipesBundle, tbVector3(0.0f, -0.3f, kGigaBodyDepth - 0.1f));
    Play(m_machine, "machineIdle", -1);
    m_base = MakePart("base", tbVector3(0.0f, 0.0f, kGigaBodyDepth + 1.0f), true);
    m_glass = PickupUtil::AddSprite(this, kGlassBundle, tbVector3(0.0f, 0.0f, kGigaBodyDepth - 0.1f));
    Play(m_glass, "idle", -1);

    m_combat.Init(env, m_pAnim, HealthFor(g_sessionManager.CountJoinedPlayers()), 0, 1);
    SetTouchAttack(false);
    ApplyDifficulty();

    m_startPosition = GetPosition();
    m_boundsCenter = m_startPosition;
    if (const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr) {
        tbShape bounds;
        camera->GetBoundsAtPoint(bounds, m_startPosition, false);
        m_boundsCenter = bounds.GetCenterRef();
    }
    m_halfRange = m_startPosition.x - m_boundsCenter.x;
    FaceRight();

    const gkEnv* screen = GetScreen();
    if (screen && screen->IsModeChallenge()) m_state.SetState(kState_Arrival);
    if (IsStoryKind()) {
        const auto* battle =
            GetScreen() ? dynamic_cast<const BattleManager*>(GetScreen()->GetBattleManager()) : nullptr;
        if (battle && battle->IsHudVisible()) m_bossHud = new btPlayerHUD(this, kHudColor);
        m_keptPlayerCount = g_sessionManager.GetPlayerCount();
        g_sessionManager.SetPlayerCount(BattleManager::kPlayerMax);
        BuildGround();
    } else {
        m_state.SetState(kState_Inert);
    }
    s_instance = this;
}

GigaMirrorBoss::~GigaMirrorBoss() {
    ClearAttackQueue();
    SpriteTextureCopy::Release(m_pAnim, &m_bodyHoleTexture);
    SpriteTextureCopy::Release(m_glass, &m_glassHoleTexture);
    delete m_bossHud;
    m_bossHud = nullptr;
    if (s_instance == this) s_instance = nullptr;
    if (gkEnv* screen = m_roomsHeld ? GetScreen() : nullptr) screen->SetRoomTransitionsEnabled(true);
    const auto empty = [](int32 slot) {
        if (BattleSettings::Slot* setup = BattleSettings::GetSlot(slot)) {
            setup->character = BattleSettings::kNoCharacter;
            setup->computerLevel = 0;
            setup->temporary = 0;
        }
    };
    if (IsStoryKind()) {
        for (int32 slot = kFirstCloneSlot; slot < BattleManager::kPlayerMax; ++slot) empty(slot);
    }
    if (m_captiveSlot >= 0) empty(m_captiveSlot);
    if (m_keptPlayerCount >= 0) g_sessionManager.SetPlayerCount(m_keptPlayerCount);
}

gkEnvPlayer* GigaMirrorBoss::GetCaptiveFighter() const { return dynamic_cast<gkEnvPlayer*>(m_captiveFighter.Get()); }

static_assert(GigaMirrorBoss::kCaptiveComputerLevel == BattleManager::kCaptiveComputerLevel,
              "the captive keeps the level it was built with");
static_assert(GigaMirrorBoss::kCaptiveAttribute == BattleSettings::kSlotAttribute_Mirror,
              "the captive's slot is the mirror's");

void GigaMirrorBoss::TakeCaptive() {
    gkEnv* screen = GetScreen();
    auto* battle = screen ? dynamic_cast<BattleManager*>(screen->GetBattleManager()) : nullptr;
    if (!battle) return;
    // The manager forgets a captive that leaves the screen; the boss must not hold on to it.
    gkEnvPlayer* held = GetCaptiveFighter();
    if (held && battle->GetCaptiveFighter() != held) m_captiveFighter.Set(nullptr);
    if (m_captiveFighter.Get()) return;
    gkEnvPlayer* captive = battle->GetCaptiveFighter();
    BattleSettings::Slot* setup = captive ? BattleSettings::GetSlot(captive->GetPlayerIndex()) : nullptr;
    if (!setup) return;
    m_captiveFighter.Set(captive->GetActor());
    m_captiveSlot = captive->GetPlayerIndex();
    setup->temporary = kCaptiveAttribute;
    setup->computerLevel = kCaptiveComputerLevel;
    g_sessionManager.SetPlayerJoined(m_captiveSlot, true);
    if (auto* fighter = dynamic_cast<btPlayer*>(captive)) fighter->CacheTeamOrSlot();
}

bool GigaMirrorBoss::IsStoryKind() const { return BattleSettings::GetMode() == BattleSettings::kKind_Story; }

bool GigaMirrorBoss::IsDefeatedState() {
    if (!s_instance || BattleSettings::GetBattleMode() != BattleSettings::kGameMode_Treasure) return false;
    return s_instance->m_state.GetState() == kState_Reveal || s_instance->m_state.GetPreviousState() == kState_Reveal;
}

bool GigaMirrorBoss::BlocksSpawns() {
    if (BattleSettings::GetBattleMode() != BattleSettings::kGameMode_Treasure) return true;
    if (!s_instance) return false;
    const int32 state = s_instance->m_state.GetState();
    return state == kState_PhaseWon || state == kState_SecondPhase || s_instance->m_monsterForm;
}

void GigaMirrorBoss::RequestPhase(int32 state, bool retry) {
    if (state != kState_PhaseWon && state != kState_Reveal && state != kState_SecondPhase) {
        tbLog("GigaMirrorBoss: state %d is not one the battle manager hands on; ignored\n", state);
        return;
    }
    if (state == kState_SecondPhase) m_retry = retry;
    m_state.SetState(state, true);
}

bool GigaMirrorBoss::IsEasy() const {
    return BattleSettings::GetOptions().storyDifficulty == BattleSettings::kStory_Easy;
}

bool GigaMirrorBoss::IsMedium() const {
    return BattleSettings::GetOptions().storyDifficulty == BattleSettings::kStory_Medium;
}

bool GigaMirrorBoss::HasTwoHumans() const { return BattleSettings::CountPlayingSlots(false) >= 2; }

// --- Parts --------------------------------------------------------------------------------------

tbAnimComponent* GigaMirrorBoss::MakePart(const char* sequence, const tbVector3& offset, bool visible) {
    tbAnimComponent* anim = PickupUtil::AddSprite(this, kBundle, offset);
    if (!anim) return nullptr;
    anim->PlaySequence(sequence, -1, 1.0f, true);
    anim->SetVisible(visible);
    return anim;
}

void GigaMirrorBoss::Play(tbAnimComponent* anim, const char* sequence, int32 loops, bool restart) {
    if (anim) anim->PlaySequence(sequence, loops, 1.0f, restart);
}

bool GigaMirrorBoss::Playing(const tbAnimComponent* anim, const char* sequence) {
    return anim && anim->IsPlaying(sequence);
}

bool GigaMirrorBoss::Ended(const tbAnimComponent* anim) { return !anim || anim->GetLoopsRemaining() == 0; }

void GigaMirrorBoss::PlayPupil(const char* sequence) { Play(m_pupil, sequence, -1); }

void GigaMirrorBoss::PlayEye(int32 eye, const char* sequence) {
    if (eye >= 0 && eye < kEyeCount) Play(m_eyes[eye], sequence, -1);
}

bool GigaMirrorBoss::IsEyePlaying(int32 eye, const char* sequence) const {
    return eye >= 0 && eye < kEyeCount && Playing(m_eyes[eye], sequence);
}

tbVector3 GigaMirrorBoss::GetEyePosition(int32 index) const {
    if (index < 0 || index >= kEyeCount) return GetPosition();
    return GetPosition() + tbVector3(m_eyeOffsets[index].x, m_eyeOffsets[index].y, 0.0f);
}

tbVector3 GigaMirrorBoss::GetPupilPoint() const {
    const tbVector3 node = m_pAnim ? m_pAnim->GetNodePosition("eye8Position") : tbVector3();
    return GetPosition() + node + m_lookDir;
}

void GigaMirrorBoss::SetBodyPalette(int32 palette) {
    m_bodyPalette = palette;
    if (m_pAnim && PaletteManager::Exists())
        m_pAnim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(palette, true));
}

void GigaMirrorBoss::Shake(f32 magnitude, f32 seconds) {
    tbEnv* env = GetEnv();
    if (tbGameCamera* camera = env ? env->GetGameCamera() : nullptr) camera->AddShake(magnitude, seconds);
}

void GigaMirrorBoss::SetForm(bool mirror) {
    m_mirrorForm = mirror;
    if (mirror) {
        Play(m_pAnim, "idle", -1);
        for (int32 eye = 0; eye < kEyeCount; ++eye) {
            Play(m_eyes[eye], m_eyeIsLarge[eye] ? "eyeLargeIdle" : "eyeSmallIdle", -1);
            if (m_eyes[eye]) m_eyes[eye]->SetVisible(true);
            m_eyePresent[eye] = true;
        }
        if (m_pupil) m_pupil->SetVisible(false);
        if (m_monsterEye) m_monsterEye->SetVisible(false);
        if (m_throat) m_throat->SetVisible(false);
        return;
    }
    m_lookDir = tbVector3();
    if (m_pupil) m_pupil->SetVisible(true);
    Play(m_monsterEye, "monsterIdleEye", -1);
    if (m_monsterEye) m_monsterEye->SetVisible(true);
    if (m_throat) m_throat->SetVisible(true);
    Play(m_pAnim, "monsterCoverIdle", -1);
    m_combat.SetDefenseMask(kMonsterDefense);
    for (int32 eye = 0; eye < kEyeCount; ++eye) {
        const bool present = eye < kEyeCount - 1;
        if (m_eyes[eye]) m_eyes[eye]->SetVisible(present);
        m_eyePresent[eye] = present;
    }
}

// --- Hits ---------------------------------------------------------------------------------------

uint32 GigaMirrorBoss::GetHitFlags(const AttackData& attack) {
    if (m_defeated || !m_fightActive) return 0;
    if (attack.GetPlayerIndex() >= kFirstCloneSlot || attack.GetType() == kRefusedAttackType) return 0;
    // The captive fights on the boss's side and its shots strike in the captive's name: neither
    // may wear the boss down while the fighters stand idle.
    if (m_captiveSlot >= 0 && attack.GetPlayerIndex() == m_captiveSlot) return 0;
    // The mirror form has no defence at all: nothing reaches it.
    if (m_combat.GetDefenseMask() == 0) return 0;
    return EnemyEntity::GetHitFlags(attack) | 8u;
}

void GigaMirrorBoss::OnDamaged(const AttackData& attack) {
    m_lookDir = tbVector3();
    if (m_combat.GetHealthFraction() <= 0.9f && m_rebuildTimer <= 0.0f) {
        m_driftPattern = 2;
        m_rebuildTimer = 0.01f;
    }
    const int32 slot = attack.GetPlayerIndex();
    const gkEnv* screen = GetScreen();
    gkEnvPlayer* attacker = screen ? screen->GetPlayer(slot) : nullptr;
    if (attacker && attacker->GetActor()) {
        const tbVector3 d = attacker->GetActor()->GetPosition() - GetPupilPoint();
        if (d.x * d.x + d.y * d.y < kGigaCloseHit) {
            if (m_hitRecoilTime > 0.0f) m_hitRecoilFlip = !m_hitRecoilFlip;
            ++m_recentHitCount;
            m_recentHitTime = 0.0f;
            m_hitRecoilTime = 1.0f;
        }
    }
    if (slot >= 0 && slot < 8) {
        m_repeatHitCount = m_lastHitters[slot] >= 0 ? m_repeatHitCount + 1 : 0;
        m_lastHitters[slot] = slot;
    } else {
        m_repeatHitCount = 0;
    }
    PlaySound(kGigaSound_Damage, tbRandom::RangeF(0.7f, 0.85f));
    PlaySound(kGigaSound_Hit);
    PlaySoundPitched(kGigaSound_HitCrunch, tbRandom::RangeF(0.7f, 0.85f), tbRandom::RangeF(-0.025f, 0.025f));
    EnemyEntity::OnDamaged(attack);
}

void GigaMirrorBoss::OnKilled(const AttackData& attack) { EnemyEntity::OnKilled(attack); }

// --- Targets ------------------------------------------------------------------------------------

gkEnvPlayer* GigaMirrorBoss::LeadingPlayer() const {
    const gkEnv* screen = GetScreen();
    if (!screen) return nullptr;
    const int32 lead = BattleSettings::GetFirstHumanSlot();
    for (int32 i = 0; i < screen->GetPlayerCount(); ++i) {
        gkEnvPlayer* player = screen->GetPlayer(i);
        if (player && player->GetPlayerIndex() == lead) return player;
    }
    return screen->GetPlayer(0);
}

gkEnvPlayer* GigaMirrorBoss::GetTarget(bool fresh) {
    if (!HasTwoHumans()) return LeadingPlayer();
    const gkEnv* screen = GetScreen();
    gkEnvPlayer* kept = (screen && m_iTargetIndex >= 0) ? screen->GetPlayer(m_iTargetIndex) : nullptr;
    if (kept && m_fTargetLockTime > 0.0f && !fresh) {
        if (m_fTargetLockTime >= 0.25f || kept->IsActiveAndAlive()) return kept;
    }
    gkEnvPlayer* best = nullptr;
    f32 bestDistance = 0.0f;
    for (int32 i = 0; screen && i < screen->GetPlayerCount(); ++i) {
        gkEnvPlayer* player = screen->GetPlayer(i);
        if (!player || !player->GetActor() || !player->IsActiveAndAlive() || player->IsComputerControlled()) continue;
        const tbVector3 d = player->GetActor()->GetPosition() - GetPosition();
        const f32 distance = d.x * d.x + d.y * d.y;
        if (!best || distance < bestDistance) {
            best = player;
            bestDistance = distance;
            m_iTargetIndex = i;
        }
    }
    if (best) {
        m_fTargetLockTime = 0.5f;
        return best;
    }
    m_iTargetIndex = -1;
    m_fTargetLockTime = 0.1f;
    return LeadingPlayer();
}

gkEnvPlayer* GigaMirrorBoss::RandomHumanTarget(bool nullWhenNone) {
    const gkEnv* screen = GetScreen();
    gkEnvPlayer* found[BattleManager::kPlayerMax] = {};
    int32 count = 0;
    for (int32 i = 0; screen && i < screen->GetPlayerCount() && count < BattleManager::kPlayerMax; ++i) {
        gkEnvPlayer* player = screen->GetPlayer(i);
        if (!player || !player->IsActive() || player->IsComputerControlled() || player->IsInDeathState() ||
            player->IsExitingStage() || player->GetPlayerState() == 31)
            continue;
        found[count++] = player;
    }
    if (count > 0) return found[tbRandom::Next() % uint32(count)];
    return nullWhenNone ? nullptr : LeadingPlayer();
}

// --- States -------------------------------------------------------------------------------------

void GigaMirrorBoss::ClearTimers() {
    m_cloneTimer = 0.0f;
    m_beamTimer = 0.0f;
    m_attackRestTime = 0.0f;
    m_attackHoldTime = 0.0f;
    m_stepWait = 0.0f;
    m_stepTime = 0.0f;
    m_stepCount = 0;
    m_stepIndex = 0;
}

void GigaMirrorBoss::StartSlide(const tbVector3& to, f32 seconds) {
    m_slideFrom = GetPosition();
    m_slideTo = to;
    m_slideTime = 0.0f;
    m_slideLength = seconds;
}

void GigaMirrorBoss::UpdateSlide(f32 dt) {
    if (m_slideLength <= 0.0f) return;
    m_slideTime = std::min(m_slideTime + dt, m_slideLength);
    const f32 k = GigaEase(uint32(m_slideCurve), m_slideTime / m_slideLength);
    SetPosition(m_slideFrom + (m_slideTo - m_slideFrom) * k);
}

void GigaMirrorBoss::OnEnterState() {
    const int32 state = m_state.GetState();
    gkEnv* screen = GetScreen();
    switch (state) {
        case kState_Inert:
            Play(m_pAnim, "inert", -1);
            if (m_pAnim) m_pAnim->SetVisible(true);
            return;
        case kState_Intro:
            Play(m_pAnim, "inert", -1);
            for (tbAnimComponent* part : {m_pAnim, m_pipesTop, m_pipesBack, m_machine}) {
                if (part) part->SetVisible(true);
            }
            return;
        case kState_Arrival: EnterArrival(screen); break;
        case kState_FightStart: EnterFightStart(screen); break;
        case kState_MirrorFight:
            Play(m_pAnim, "idle", -1);
            SetTouchAttack(false);
            m_driftDirty = true;
            return;
        case kState_PhaseWon: EnterPhaseWon(); break;
        case kState_Reveal: EnterReveal(); break;
        case kState_SecondPhase: EnterSecondPhase(); break;
        case kState_MonsterFight: EnterMonsterFight(); break;
        case kState_Death: EnterDeath(screen); break;
        case kState_EyePops:
            PlaySound(kGigaSound_EyePops);
            m_popCount = 0;
            RequestBlocks(GigaMirrorGround::kState_Settle, true);
            KillMirrorClones();
            return;
        case kState_Absorb:
            m_glassPhase = kGlass_Breaking;
            m_glassTime = 0.0f;
            EnterAbsorb();
            return;
        case kState_GlassDeath:
            m_glassPhase = kGlass_Broken;
            m_glassTime = 0.0f;
            EnterGlassDeath();
            // The stage ends under a fade: a pause held for the change of state would freeze it.
            if (gkWorld::Exists()) gkWorld::GetInstance()->ReleaseTransitionHold();
            KillMirrorClones();
            return;
        case kState_Over: KillMirrorClones(); return;
        default: EnemyEntity::OnEnterState(); return;
    }
}

void GigaMirrorBoss::EnterArrival(gkEnv* screen) {
    SetBodyPalette(kGigaPalette);
    if (m_pAnim) m_pAnim->SetVisible(true);
    SetForm(true);
    // The intro's noise gives way to the fight's.
    if (m_sound) m_sound->StopAll(false);
    tbSoundManager& sounds = tbSoundManager::GetInstance();
    if (sounds.IsInitialised() && sounds.GetSceneCount() > 0) sounds.GetScene(0)->StopAll(false);
    PlaySound(kGigaSound_Arrive);
    if (gkWorld::Exists()) gkWorld::GetInstance()->PlayMusic(kGigaMusicFight);
    for (int32 i = 0; screen && i < screen->GetPlayerCount(); ++i) {
        if (gkEnvPlayer* player = screen->GetPlayer(i)) player->SetHealth(uint8(player->GetMaxHealth()), true);
    }
    return;
}

void GigaMirrorBoss::EnterFightStart(gkEnv* screen) {
    SetBodyPalette(kGigaPalette);
    for (int32 i = 0; screen && i < screen->GetPlayerCount(); ++i) {
        gkEnvPlayer* player = screen->GetPlayer(i);
        if (!player) continue;
        player->SetHealth(uint8(player->GetMaxHealth()), true);
        player->SetMagic(0);
    }
    m_fightActive = true;
    if (tbGameCamera* camera = screen ? screen->GetGameCamera() : nullptr) {
        tbShape view;
        camera->GetViewBounds(view);
        const tbShape box(camera->GetPosition(), view.GetSize().x * 0.5f, view.GetSize().y * 0.5f, 1.0f);
        camera->SetBoundsOverride(box);
        m_boundsCenter = box.GetCenterRef();
        // The locked view is no room of the level: the room check would take it for a room
        // the fighters left and slide back into the level's own, whose area flush removes
        // the boss and which drops the lock. The fight keeps the screen's rooms still.
        if (screen) {
            screen->SetRoomTransitionsEnabled(false);
            m_roomsHeld = true;
        }
    }
    // The fighters meet the arena's own walls and the sides of the screen close.
    PlayerUtil::AddMaskBitsAllActive(kGigaFighterMaskBits);
    if (screen) {
        screen->SetBossReward(0, false);
        screen->AddScreenWallsAt(gkEnv::kWall_Left | gkEnv::kWall_Right, 0.0f, kGigaScreenWallHeight, 0.0f, 0);
    }
    m_combat.SetMasks(0, 0);
    SetCollisionLayerOff("collision_hard_2");
    m_state.SetState(kState_MirrorFight);
    return;
}

void GigaMirrorBoss::EnterPhaseWon() {
    m_slideCurve = kGigaSlideCurve;
    StartSlide(m_startPosition, 3.0f);
    for (int32 eye = 0; eye < kEyeCount; ++eye) {
        if (m_eyes[eye]) m_eyes[eye]->SetVisible(true);
        Play(m_eyes[eye], m_eyeIsLarge[eye] ? "eyeLargeIdle" : "eyeSmallIdle", -1);
    }
    m_fightActive = false;
    ClearTimers();
    BattleManager::SetMirrorPhaseWon(true);
    ClearAttackQueue();
    m_glassPhase = kGlass_Idle;
    KillMirrorClones();
    ReleaseBeams();
    return;
}

void GigaMirrorBoss::EnterReveal() {
    m_rebuildTimer = 0.0f;
    m_fightActive = false;
    Shake(4.0f, 6.0f);
    ClearTimers();
    m_revealStepLength = 1.0f;
    m_revealStepTimer = 0.025f;
    m_revealStep = 0;
    m_revealTween = 0.0f;
    m_revealTweenRunning = false;
    m_revealPupilShown = false;
    m_revealPaletteStep = 0;
    m_revealPaletteTimer = 0.0f;
    RequestBlocks(GigaMirrorGround::kState_Tremble, false);
    m_glassPhase = kGlass_Idle;
    ShatterSoftBlocks(false);
    m_hallStep = 0;
    m_hallStepTimer = 1.6f;
    for (int32 sound : kGigaRevealStartSounds) PlaySound(sound);
    PlaySound(kGigaSound_Hum);
    return;
}

void GigaMirrorBoss::EnterSecondPhase() {
    m_monsterForm = true;
    SetForm(false);
    if (m_sound) m_sound->Stop(kGigaSound_Hum, false);
    PlaySound(kGigaSound_Arrive);
    PlaySound(kGigaSound_MonsterRoar);
    // A retry keeps the fight quiet a moment before the monster's music comes back.
    if (gkWorld::Exists()) {
        gkWorld::GetInstance()->StopMusic();
        if (!m_retry) gkWorld::GetInstance()->PlayMusic(kGigaMusicMonster);
    }
    Shake(10.0f, 2.0f);
    PlayPupil("monsterIdlePupil");
    if (m_bossHud) m_bossHud->SetPortrait(kMonsterPortrait);
    m_stepKind = -1;
    m_stepWait = 2.0f;
    m_stepTime = 0.0f;
    m_stepCount = 0;
    m_stepIndex = 0;
    if (!m_retry) RequestBlocks(GigaMirrorGround::kState_Tremble, false);
    SetCollisionLayerOff("collision_hard_2");
    for (tbAnimComponent* part : {m_pipesTop, m_pipesBack, m_machine}) {
        if (part) part->SetVisible(false);
    }
    SetHallLayers(10000, 3);
    ShatterSoftBlocks(true);
    ShowStageLight();
    return;
}

void GigaMirrorBoss::EnterMonsterFight() {
    Play(m_pAnim, "monsterCoverIdle", -1);
    SetTouchAttack(false);
    m_combat.SetDefenseMask(kMonsterDefense);
    m_stepCount = 0;
    m_stepIndex = 0;
    m_driftPattern = std::max(m_driftPattern, 1);
    m_driftDirty = true;
    m_fightActive = true;
    return;
}

void GigaMirrorBoss::EnterDeath(gkEnv* screen) {
    SpawnEssence();
    for (int32 slot = 0; slot < 2; ++slot) {
        if (BattleSettings::IsSlotPlaying(slot, false)) BattleSettings::GetSlot(slot)->won = true;
    }
    for (int32 eye = 0; eye < kEyeCount; ++eye) {
        if (m_eyes[eye]) m_eyes[eye]->SetVisible(eye < kEyeCount - 1);
    }
    ClearTimers();
    m_rebuildTimer = 0.0f;
    if (m_maceBlob) m_maceBlob->SetVisible(false);
    StartHurtFlash(10000.0f);
    // Nothing hurts the fighters any more (a clone is still killed outright).
    for (int32 i = 0; screen && i < screen->GetPlayerCount(); ++i) {
        gkEnvPlayer* player = screen->GetPlayer(i);
        if (!player) continue;
        player->SetNoDeathDrop(true);
        if (auto* body = dynamic_cast<Player*>(player->GetActor())) body->SetHitImmune(true);
    }
    if (gkWorld::Exists()) {
        gkWorld::GetInstance()->StopMusic();
        gkWorld::GetInstance()->SetCountPlayTime(false);
    }
    PlaySound(kGigaSound_Death);
    m_shakeClock = 0.0f;
    m_combat.SetDead(true);
    m_defeated = true;
    m_fightActive = false;
    m_combat.ClearAttackMask();
    m_slideCurve = kGigaDeathSlideCurve;
    StartSlide(m_startPosition + tbVector3(0.0f, 2.0f, 0.0f), 3.0f);
    m_lookDir = tbVector3();
    ClearAttackQueue();
    Play(m_pAnim, "monsterDeathIntro", 1, true);
    Play(m_monsterEye, "monsterEyeDeathIntro", 1, true);
    PlaySound(kGigaSound_DeathCrack);
    PlaySound(kGigaSound_DeathShatter);
    PlaySound(kGigaSound_DeathRumble);
    Shake(13.0f, 0.4f);
    RequestBlocks(GigaMirrorGround::kState_Settle, true);
    m_glassPhase = kGlass_Hidden;
    ReleaseBeams();
    KillMirrorClones();
    StartScreenFlash();
    return;
}

void GigaMirrorBoss::UpdateState() {
    TakeCaptive();
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    const int32 state = m_state.GetState();
    gkEnv* screen = GetScreen();
    auto* battle = screen ? dynamic_cast<BattleManager*>(screen->GetBattleManager()) : nullptr;
    if (m_bossHud) m_bossHud->Update(dt);
    switch (state) {
        case kState_Inert: return;
        case kState_Intro:
            UpdateIntro(t);
            if (t >= kGigaIntroTime) m_state.SetState(kState_Arrival);
            break;
        case kState_Arrival:
            if (m_state.PassedTime(kGigaArrivalFightAt) && battle) battle->StartFight();
            if (t >= kGigaArrivalTime) m_state.SetState(kState_FightStart);
            break;
        case kState_MirrorFight:
        case kState_MonsterFight: UpdateDrift(dt); break;
        case kState_PhaseWon: UpdateSlide(dt); break;
        case kState_Reveal: UpdateReveal(t); break;
        case kState_SecondPhase: UpdateSecondPhase(battle); break;
        case kState_Death: UpdateDeath(dt, t); break;
        case kState_EyePops:
            m_shakeClock += dt;
            UpdateEyePops(t);
            UpdateScreenFlash(dt);
            if (t >= kGigaEyePopsTime) m_state.SetState(kState_Absorb);
            break;
        case kState_Absorb:
            m_shakeClock += dt;
            UpdateAbsorb(dt, t);
            UpdateScreenFlash(dt);
            if (t >= kGigaAbsorbTime) m_state.SetState(kState_GlassDeath);
            break;
        case kState_GlassDeath: UpdateGlassDeath(battle, dt, t); break;
        case kState_Over: break;
        default: EnemyEntity::UpdateState(); return;
    }
    UpdateBody(dt);
}

// The monster's round: on a retry its music and the blocks' tremble come again first, then the
// survival round starts on a floor built afresh.
void GigaMirrorBoss::UpdateSecondPhase(BattleManager* battle) {
    if (m_retry && m_state.PassedTime(kGigaRetryMusicAt) && gkWorld::Exists())
        gkWorld::GetInstance()->PlayMusic(kGigaMusicMonster);
    if (m_retry && m_state.PassedTime(kGigaRetryTrembleAt)) RequestBlocks(GigaMirrorGround::kState_Tremble, false);
    if (!m_state.PassedTime(kGigaSecondPhaseAt)) return;
    if (battle) battle->StartSurvivalRound();
    m_attackOrderCount = 0;
    m_attackOrderNext = 0;
    m_rebuildTimer = 0.0f;
    RebuildFloor();
    m_fightActive = true;
    m_state.SetState(kState_MonsterFight);
}

// He slides down as everything he made is cleared away, with two blasts, the second of which
// darkens the hall.
void GigaMirrorBoss::UpdateDeath(f32 dt, f32 t) {
    if (Playing(m_pAnim, "monsterDeathIntro") && Ended(m_pAnim)) Play(m_pAnim, "monsterDeathIdle", -1);
    if (Playing(m_monsterEye, "monsterEyeDeathIntro") && Ended(m_monsterEye))
        Play(m_monsterEye, "monsterEyeDeathIdle", -1);
    UpdateSlide(dt);
    RequestBlocks(GigaMirrorGround::kState_Settle, true);
    ReleaseBeams();
    KillMirrorClones();
    RetireLavaPools();
    m_shakeClock += dt;
    UpdateScreenFlash(dt);
    if (m_state.PassedTime(kGigaDeathSecondBlastAt)) SetHallLayers(kGigaDeathHallStep, kGigaDeathHallLimit);
    if (m_state.PassedTime(kGigaDeathFirstBlastAt) || m_state.PassedTime(kGigaDeathSecondBlastAt)) {
        StartScreenFlash();
        UpdateSlide(kGigaDeathBlastSlide);
        StartHurtFlash(kGigaDeathBlastFlash);
        PlaySound(kGigaSound_DeathBlast);
        Shake(kGigaDeathBlastShake, kGigaDeathBlastShakeTime);
    }
    if (t >= kGigaDeathTime) m_state.SetState(kState_EyePops);
}

// Through the hole in the glass: the story stage ends, then every sound and shake stops and the
// throat is hidden before the fight is over.
void GigaMirrorBoss::UpdateGlassDeath(BattleManager* battle, f32 dt, f32 t) {
    UpdateGlassHole(dt);
    if (m_state.PassedTime(kGigaGlassFinishAt) && battle) battle->FinishStoryStage();
    if (m_state.PassedTime(kGigaGlassSilenceAt)) {
        if (m_throat) m_throat->SetVisible(false);
        if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) camera->ClearShakes();
        if (m_sound) m_sound->StopAll(true);
        tbSoundManager& sounds = tbSoundManager::GetInstance();
        if (sounds.IsInitialised() && sounds.GetSceneCount() > 0) sounds.GetScene(0)->StopAll(true);
    }
    if (t >= kGigaGlassDeathTime) {
        m_glassPhase = kGlass_Hidden;
        m_state.SetState(kState_Over);
    }
}

void GigaMirrorBoss::UpdateReveal(f32 t) {
    m_hallStepTimer -= m_state.GetDeltaTime();
    if (m_hallStepTimer <= 0.0f) {
        SetHallLayers(++m_hallStep, 3);
        ControllerLight::SetColorAll(RevealLightColor(m_hallStep), ControllerLight::kPriority_Normal);
        m_hallStepTimer = t < kGigaFlickerEnd ? 1.0f / 15.0f : 1.0f / 60.0f;
    }
    for (const GigaRevealPalette& step : kGigaRevealPalettes) {
        if (!m_state.PassedTime(step.time)) continue;
        SetBodyPalette(step.palette);
        if (step.humFades && m_sound) m_sound->Stop(kGigaSound_Hum, true);
        for (int32 sound : step.sounds) {
            if (sound >= 0) PlaySound(sound);
        }
    }
    const f32 dt = m_state.GetDeltaTime();
    if (t >= kGigaFlickerStart && t < kGigaFlickerEnd) {
        m_revealStepTimer -= dt;
        if (m_revealStepTimer <= 0.0f) {
            ++m_revealStep;
            SetForm(!m_mirrorForm);
            if (m_pupil) m_pupil->SetVisible(false);
            if (m_revealStep % 2) {
                m_revealStepTimer = 0.025f;
            } else {
                m_revealStepLength = std::max(m_revealStepLength * 0.5f, 0.025f);
                m_revealStepTimer = m_revealStepLength;
                // The fast steps speak only now and then.
                const bool quiet =
                    m_revealStepLength <= kGigaFlickerQuietStep && tbRandom::Next() % kGigaFlickerQuietOdds != 0;
                if (!quiet) {
                    for (int32 sound : kGigaFlickerSounds) PlaySound(sound);
                }
            }
        }
    }
    if (m_state.PassedTime(kGigaFlickerEnd)) {
        for (int32 sound : kGigaRevealEndSounds) PlaySound(sound);
        m_hallStep = 0;
        SetForm(false);
        if (m_pupil) m_pupil->SetVisible(false);
        Play(m_monsterEye, "monsterEyeIntro", -1);
        Shake(13.0f, 0.3f);
    }
    if (m_state.PassedTime(6.9f)) {
        Play(m_monsterEye, "monsterEyeIntro", 1, true);
        for (int32 sound : kGigaRevealEyeSounds) PlaySound(sound);
        m_revealTweenRunning = true;
    }
    if (m_state.PassedTime(7.2f)) m_hallStep = 0;
    if (m_revealTweenRunning && m_revealTween < 1.0f) {
        m_revealTween = std::min(m_revealTween + dt, 1.0f);
        if (!m_revealPupilShown && Ended(m_monsterEye)) {
            m_revealPupilShown = true;
            Play(m_pupil, "monsterPupilIntro", 1, true);
            if (m_pupil) m_pupil->SetVisible(true);
        }
    }
    if (m_revealPupilShown && Playing(m_pupil, "monsterPupilIntro") && Ended(m_pupil)) {
        Play(m_pupil, "monsterIdlePupil", -1);
        PlaySound(kGigaRevealPupilSound);
        if (m_bossHud) m_bossHud->SetPortrait(kMonsterPortrait);
        m_hallStep = 0;
    }
    if (m_revealTween >= 1.0f) {
        // The palette steps back to the body's own, a quarter second a step.
        m_revealPaletteTimer -= dt;
        if (m_revealPaletteTimer <= 0.0f && m_revealPaletteStep < 6) {
            static constexpr int32 kBack[6] = {1102, 1101, 1100, 1099, 1098, kGigaPalette};
            SetBodyPalette(kBack[m_revealPaletteStep++]);
            m_revealPaletteTimer = 0.25f;
            if (m_revealPaletteStep == 6) Shake(13.0f, 0.3f);
        }
    }
}

// --- Drift --------------------------------------------------------------------------------------

void GigaMirrorBoss::NewDriftX() {
    m_driftFrom.x = GetPosition().x - m_driftOffset.x;
    if (m_driftPattern < 2) {
        m_driftTo.x =
            m_driftFrom.x < m_boundsCenter.x ? m_boundsCenter.x - m_halfRange : m_boundsCenter.x + m_halfRange;
        m_driftLengthX = 8.0f;
    } else {
        const f32 reach = tbRandom::RangeF(9.0f, 14.0f);
        m_driftTo.x = m_driftFrom.x >= m_boundsCenter.x ? m_boundsCenter.x - reach : m_boundsCenter.x + reach;
        m_driftLengthX = tbRandom::RangeF(2.0f, 3.0f);
    }
    m_driftTimeX = 0.0f;
}

void GigaMirrorBoss::NewDriftY() {
    const f32 base = m_startPosition.y;
    m_driftFrom.y = GetPosition().y - m_driftOffset.y;
    f32 height = 0.0f, swing = 0.0f;
    if (m_driftPattern < 2) {
        const GigaDriftRow& row = kGigaDriftRows[m_driftPattern];
        height = row.height;
        swing = row.swing;
        m_driftLengthY = row.seconds;
    } else {
        height = -2.24f;
        swing = tbRandom::RangeF(0.0f, 3.2f);
        m_driftLengthY = tbRandom::RangeF(1.0f, 3.0f);
    }
    m_driftTo.y = base + height + (m_driftUp ? swing : -swing);
    m_driftUp = !m_driftUp;
    m_driftTimeY = 0.0f;
}

void GigaMirrorBoss::UpdateDrift(f32 dt) {
    if (m_driftDirty || m_driftPattern != m_lastDriftPattern) {
        m_driftUp = false;
        NewDriftX();
        NewDriftY();
        m_driftDirty = false;
    }
    m_lastDriftPattern = m_driftPattern;
    if (m_driftTimeX >= m_driftLengthX) NewDriftX();
    if (m_driftTimeY >= m_driftLengthY) NewDriftY();
    if (m_monsterForm) {
        if (!m_attackQueue.IsEmpty()) {
            m_liftRise = std::min(m_liftRise + dt, 1.0f);
            m_driftOffset.y = GigaEase(kGigaSlideCurve, m_liftRise) * 3.52f;
            m_liftFall = 0.0f;
        } else {
            m_liftRise = 0.0f;
            m_liftFall = std::min(m_liftFall + dt, 1.0f);
            m_driftOffset.y = (1.0f - GigaEase(kGigaSlideCurve, m_liftFall)) * 3.52f;
        }
    }
    const f32 kx = m_driftLengthX > 0.0f ? GigaEase(kGigaDriftCurve, m_driftTimeX / m_driftLengthX) : 1.0f;
    const f32 ky = m_driftLengthY > 0.0f ? GigaEase(kGigaDriftCurve, m_driftTimeY / m_driftLengthY) : 1.0f;
    const tbVector3 at(m_driftFrom.x + (m_driftTo.x - m_driftFrom.x) * kx + m_driftOffset.x,
                       m_driftFrom.y + (m_driftTo.y - m_driftFrom.y) * ky + m_driftOffset.y,
                       m_startPosition.z + m_driftOffset.z);
    SetPosition(at);
    f32 step = dt;
    if (m_hitRecoilTime > 0.0f) {
        step *= kGigaRecoilStep;
        m_hitRecoilTime -= dt;
        if (m_hitRecoilTime <= 0.0f) m_hitRecoilFlip = false;
    }
    if (m_recentHitCount > 1) step *= kGigaRecoilStep;
    if (m_recentHitCount > 2) step *= kGigaRecoilStep;
    m_driftTimeX += step;
    m_driftTimeY += dt;
}

// --- The body's frame ---------------------------------------------------------------------------

void GigaMirrorBoss::UpdateSpawnHold(f32 dt) {
    gkEnv* screen = GetScreen();
    auto* battle = screen ? dynamic_cast<BattleManager*>(screen->GetBattleManager()) : nullptr;
    if (!battle || !IsStoryKind()) return;
    if (!m_fightActive) {
        battle->SetSpawnAllowed(false);
        return;
    }
    if (m_defeated || m_spawnHoldTime <= 0.0f) return;
    m_spawnHoldTime -= dt;
    battle->SetSpawnAllowed(m_spawnHoldTime <= 0.0f);
}

f32 GigaMirrorBoss::ShudderMagnitude(int32 state, f32 scaledClock) {
    switch (state) {
        case kState_PhaseWon: return kGigaShudderPhaseWon;
        case kState_Death:
        case kState_EyePops: return std::clamp(3.0f + 9.0f * scaledClock / 6.0f, 1.0f, 12.0f);
        case kState_Absorb: return std::clamp(12.0f + 12.0f * scaledClock / 6.0f, 1.0f, 24.0f);
        default: return 0.0f;
    }
}

void GigaMirrorBoss::UpdateShudder(f32 dt) {
    const tbEnv* env = GetEnv();
    const f32 scale = env ? env->GetTimeScale() : 1.0f;
    const f32 magnitude = ShudderMagnitude(m_state.GetState(), scale * m_shakeClock);
    if (magnitude <= 0.0f) {
        m_bodyShift = tbVector3();
    } else {
        m_shake.m_shakeX = m_shake.m_shakeY = 1;
        m_shake.SetMagnitude(magnitude);
        m_shake.SetDuration(-1.0f);
        m_shake.Update(dt);
        // Only a quarter of the shake moves the body: it shudders, it does not jump.
        m_bodyShift = tbVector3(m_shake.GetOffset().x * 0.25f, m_shake.GetOffset().y * 0.25f, 0.0f);
    }
    if (m_pAnim) m_pAnim->SetOffset(tbVector3(m_bodyShift.x, m_bodyShift.y, m_pAnim->GetOffset().z));
}

void GigaMirrorBoss::UpdateBody(f32 dt) {
    UpdateFallingBase(dt);
    UpdateShudder(dt);
    if (m_recentHitTime < 100.0f) m_recentHitTime = std::min(m_recentHitTime + dt, 100.0f);
    if (m_recentHitTime >= 0.8f) m_recentHitCount = 0;
    UpdateSpawnHold(dt);
    UpdateEyes(dt);
    UpdatePupil(dt);
    UpdateMaceBlob();
    UpdateFloor(dt);
    UpdateGlass(dt);
    if (m_fightActive && !m_defeated && IsStoryKind()) {
        UpdateCloneTimer(dt);
        UpdateBeamTimer(dt);
        UpdateAttackQueue(dt);
        if (m_monsterForm) {
            UpdateSequencer(dt);
        } else {
            UpdateMirrorSchedule(dt);
        }
    }
    // A fighter who stands on the ground again has landed since its last hit.
    const gkEnv* screen = GetScreen();
    for (int32 slot = 0; slot < 8; ++slot) {
        if (m_lastHitters[slot] < 0) continue;
        gkEnvPlayer* player = screen ? screen->GetPlayer(slot) : nullptr;
        if (!player || !player->IsActive() || player->IsOnGround()) m_lastHitters[slot] = -1;
    }
}
