#include "cutscenes/CinemaEventBattleIntro.h"

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "cutscenes/BattleSceneController.h"
#include "framework/ControllerLight.h"
#include "framework/ObjectUtil.h"
#include "framework/PaletteManager.h"
#include "framework/gkEnv.h"
#include "player/Player.h"
#include "player/PlayerMovement.h"
#include "render/tbRenderDevice.h"
#include "scene/tbSpawnPoint.h"
#include "versus/BattleSettings.h"
#include "world/tbLayerManager.h"
#include "world/tbSpawnManager.h"

namespace {

using PoseRow = CinemaEventBattleIntro::PoseRow;
using TurnWindow = CinemaEventBattleIntro::TurnWindow;

enum IntroState : int32 {
    kIntro_Lying = 0,
    kIntro_RunIn = 1,
    kIntro_Shiver = 2,
    kIntro_Turn = 3,
    kIntro_Flash = 4,
    kIntro_Done = 6,
};

constexpr int32 kIntroOnce = CinemaEventBattle::kOnce;
constexpr int32 kIntroEndless = CinemaEventBattle::kEndless;
constexpr uint32 kIntroRestart = CinemaEventBattle::kRestart;

constexpr PoseRow kIntroPoses[] = {
    {"tauntBrandish", kIntroOnce, 1.0f, "tauntBrandishLoop"},
    {"surprise", kIntroEndless, 1.0f, nullptr},
    {"celebrateOutro", kIntroOnce, 1.0f, "celebrateOutroHold"},
    {"proclamationIntro", kIntroOnce, 1.0f, "proclamationIdle"},
    {"punch", kIntroOnce, 0.0f, nullptr},
    {"charge", kIntroEndless, 1.0f, nullptr},
    {"attackIntro", kIntroOnce, 1.0f, "attackIntroHold"},
    {"wipeSweat", kIntroOnce, 1.0f, "idle"},
    {"shootFwdProjHold", kIntroOnce, 1.0f, nullptr},
    {"stunned", kIntroEndless, 1.0f, nullptr},
    {"surpriseIdle", kIntroEndless, 1.0f, nullptr},
    {"fistClenchStandIntro", kIntroOnce, 1.0f, "fistClenchStand"},
    {"parryAttack", kIntroEndless, 1.0f, nullptr},
    {"idleMap", kIntroEndless, 1.0f, nullptr},
    {"taunt", kIntroEndless, 1.0f, nullptr},
    {"teleportOutIntro", kIntroOnce, 1.0f, nullptr},
    {"writeIntro", kIntroOnce, 1.0f, "writeLoop"},
    {"teleport", kIntroEndless, 1.0f, nullptr},
    {"shocked", kIntroEndless, 0.2f, nullptr},
    {"swordToBow", kIntroOnce, 1.0f, "bowReady"},
};
static_assert(TB_ARRAY_SIZE(kIntroPoses) == CinemaEventBattleIntro::kCharacterCount, "a pose per character");

constexpr PoseRow kIntroTaunt = {"taunt", kIntroEndless, 1.0f, nullptr};
constexpr PoseRow kOpponentPoses[] = {
    {"celebrate", 2, 1.0f, nullptr},
    kIntroTaunt,
    {"angryReactIntro", kIntroOnce, 1.0f, "angryReactIdle"},
    {"timeOutMirror", kIntroOnce, 1.0f, "idle"},
    kIntroTaunt,
    kIntroTaunt,
    kIntroTaunt,
    {"parry", kIntroOnce, 1.0f, "parryAttack"},
    {"shootFwdProjHold", kIntroOnce, 1.0f, nullptr},
    {"digSlash", kIntroOnce, 0.0f, nullptr},
    kIntroTaunt,
    {"energyShotIntro", kIntroOnce, 1.0f, "energyChargeShotLoop"},
    {"parry", 5, 1.0f, "parryAttack"},
    {"idleStandingNoBoom", kIntroEndless, 1.0f, nullptr},
    {"bowIntro", kIntroOnce, 1.0f, nullptr},
    {"combo1", kIntroOnce, 1.0f, "idleCombat"},
    {"snapIntro", kIntroOnce, 1.0f, nullptr},
    kIntroTaunt,
    kIntroTaunt,
    {"swordToBow", kIntroOnce, 1.0f, "bowReady"},
};
static_assert(TB_ARRAY_SIZE(kOpponentPoses) == CinemaEventBattleIntro::kCharacterCount, "a pose per opponent");

constexpr int32 kSixPalettes[] = {1366, 1368, 1370, 1374, 1378, 1382};
constexpr int32 kEightPalettes[] = {1366, 1370, 1374, 1378, 1382, 1386, 1390, 1394};
static_assert(TB_ARRAY_SIZE(kSixPalettes) == CinemaEventBattleIntro::kSixPaletteCount, "six palettes");
static_assert(TB_ARRAY_SIZE(kEightPalettes) == CinemaEventBattleIntro::kEightPaletteCount, "eight palettes");

/// The six-entry step of each character where it is not the character index mod 6.
struct PaletteStepRow {
    int32 character, step;
};
constexpr PaletteStepRow kIntroPaletteSteps[] = {{1, 3}, {4, 3}, {2, 5}, {15, 5}, {3, 4}, {9, 4}, {6, 2}};

/// The turn's press windows by character index mod 4.
constexpr TurnWindow kTurnWindows[] = {
    {3.75f, 0.25f, 6.75f, 0.5f},
    {3.6166666f, 0.45f, 6.6833334f, 0.76666665f},
    {3.95f, 0.25f, 6.6666665f, 0.6333333f},
    {3.75f, 0.41666667f, 6.8333335f, 0.6666667f},
};
constexpr f32 kForwardForOf13 = 0.7f;
constexpr f32 kBackForOf19 = 0.28333333f;
constexpr f32 kForwardForOf19 = 0.41666666f;

/// The white frames of the flash state, both ends included.
struct FlashWindow {
    f32 from, to;
};
constexpr FlashWindow kFlashWindows[] = {{1.45f, 1.5833334f}, {1.85f, 2.0333333f}, {4.15f, 4.25f},
                                         {4.35f, 4.45f},      {6.25f, 6.35f},      {6.45f, 6.55f}};

/// These characters strike their pose facing the other way round.
constexpr int32 kTurnedCharacters[] = {7, 17};

constexpr f32 kFirstPaletteAt = 1.0f / 30.0f;
constexpr f32 kLyingTime = 0.8f;
constexpr f32 kShiverTime = 0.8f;
constexpr f32 kRunInSpeed = 3.75f;
constexpr f32 kRunInDistance = 11.2f;
constexpr f32 kRunLoopGuard = 1.0f / 6.0f;
constexpr f32 kShockedSpeed = 0.2f;
constexpr f32 kReleaseJumpAt = 0.1f;

constexpr int32 kIntroAnimTileKey = 46;
constexpr int32 kIntroMaxTiles = 128;
constexpr uint8 kMaxKeptTiles = 8;
/// Such tiles are never culled.
constexpr uint32 kIntroPersistAlways = 3;
/// Liquid tiles keep their own palette.
constexpr const char* kLiquidSequences[] = {"lavaMidTop", "lavaMid", "deep", "waterEnd"};
constexpr const char* kUnpaletteLayer = "block";
constexpr int32 kIntroLightPriority = 5;
constexpr f32 kIntroLightStart = 1.0f;
constexpr f32 kIntroLightPhase = 4.0f;

constexpr f32 kFirstPulseAt = 88.0f / 60.0f;
constexpr f32 kSecondPulseAt = 2.0f;
constexpr f32 kRampStep = 8.0f / 60.0f;
constexpr f32 kFallStep = 1.0f / 6.0f;
constexpr f32 kRampEnd = 7.0f;
constexpr int32 kRampTop = 7;
constexpr int32 kRampWrap = 1;
constexpr f32 kOpponentFrom = 8.0f;
constexpr f32 kOpponentAt = 9.0f;
constexpr f32 kFlashEnd = 14.0f;

bool IntroIsTurnedCharacter(int32 character) {
    for (int32 c : kTurnedCharacters) {
        if (c == character) return true;
    }
    return false;
}

bool IntroIsHumanSlot(int32 slot) {
    const BattleSettings::Slot* s = BattleSettings::GetSlot(slot);
    return s && s->character >= 0 && s->computerLevel < 1;
}

int32 IntroCharacterOf(const Player* fighter) { return fighter ? fighter->GetStoryCharacter() : -1; }

}  // namespace

CinemaEventBattleIntro::CinemaEventBattleIntro(gkEnv* env, BattleSceneController* controller)
    : CinemaEventBattle(env, controller) {
    CreateShapeDrawer();
    m_stateMachine.SetState(kIntro_Lying, false);
}

CinemaEventBattleIntro::~CinemaEventBattleIntro() = default;

const PoseRow* CinemaEventBattleIntro::GetIntroPose(int32 character) {
    return character >= 0 && character < kCharacterCount ? &kIntroPoses[character] : nullptr;
}

const PoseRow* CinemaEventBattleIntro::GetOpponentPose(int32 character) {
    return character >= 0 && character < kCharacterCount ? &kOpponentPoses[character] : nullptr;
}

int32 CinemaEventBattleIntro::GetStartPaletteStep(int32 character) {
    if (character < 0 || character >= kCharacterCount) return 0;
    for (const PaletteStepRow& row : kIntroPaletteSteps) {
        if (row.character == character) return row.step;
    }
    return character % kSixPaletteCount;
}

int32 CinemaEventBattleIntro::GetPaletteIndex(int32 step, bool fromSixTable) {
    const int32 count = fromSixTable ? kSixPaletteCount : kEightPaletteCount;
    if (step < 0 || step >= count) step = 0;
    return fromSixTable ? kSixPalettes[step] : kEightPalettes[step];
}

TurnWindow CinemaEventBattleIntro::GetTurnWindow(int32 character) {
    if (character < 0) character = 0;
    TurnWindow window = kTurnWindows[character % 4];
    if (character == 13) window.forwardFor = kForwardForOf13;
    if (character == 19) {
        window.backFor = kBackForOf19;
        window.forwardFor = kForwardForOf19;
    }
    return window;
}

Player* CinemaEventBattleIntro::FindSecondFighter() {
    return IntroIsHumanSlot(0) && IntroIsHumanSlot(1) ? GetSecondFighter() : nullptr;
}

void CinemaEventBattleIntro::PlayPose(bool start, Player* fighter) {
    if (!fighter) return;
    const PoseRow* pose = GetIntroPose(IntroCharacterOf(fighter));
    if (start) {
        EnterPoseState(fighter);
        if (pose) fighter->PlayAnim(pose->start, pose->loops, pose->speed, 0);
        return;
    }
    if (!pose || !pose->held || !NoLoopsLeft(fighter->GetAnim())) return;
    fighter->PlayAnim(pose->held, kIntroEndless, 1.0f, 0);
}

void CinemaEventBattleIntro::SetStagePalette(int32 index, bool fromSixTable) {
    m_stagePalette = GetPaletteIndex(index, fromSixTable);
    tbTexture* palette =
        PaletteManager::Exists() ? PaletteManager::GetInstance()->GetPalette(m_stagePalette, true) : nullptr;
    if (!palette || !m_env) return;
    if (tbLayerManager* layers = m_env->GetLayerManager(0)) {
        const int32 skip = layers->IsSetup() ? layers->GetLayerIndex(kUnpaletteLayer) : -1;
        for (int32 i = 0; layers->IsSetup() && i < int32(layers->GetLayerCount()); ++i) {
            if (i != skip) layers->SetLayerPalette(i, palette);
        }
    }
    tbActor* tiles[kIntroMaxTiles];
    const uint32 n = m_env->FindActorsByType(kIntroMaxTiles, tiles, kIntroAnimTileKey);
    for (uint32 i = 0; i < n; ++i) {
        tbAnimComponent* anim = tiles[i]->FindComponent<tbAnimComponent>();
        if (!anim) continue;
        bool liquid = false;
        for (const char* name : kLiquidSequences) liquid = liquid || anim->IsPlaying(name);
        if (!liquid) anim->GetRenderObject().m_palette = palette;
    }
    ControllerLight::SetColorAll(ObjectUtil::GetPaletteColor(palette, kIntroLightStart, kIntroLightPhase),
                                 kIntroLightPriority);
}

int32 CinemaEventBattleIntro::BackButton() const { return m_runDirection > 0.0f ? kButton_Right : kButton_Left; }

int32 CinemaEventBattleIntro::ForwardButton() const { return m_runDirection > 0.0f ? kButton_Left : kButton_Right; }

void CinemaEventBattleIntro::Window(Player* fighter, int32 button, f32 from, f32 to) const {
    if (At(from)) Press(fighter, button, true);
    if (At(to)) Press(fighter, button, false);
}

void CinemaEventBattleIntro::StartJump(Player* fighter) {
    if (!fighter) return;
    ClearAirJumps(fighter);
    EndShiver(fighter->GetAnim());
    RequestFighterState(fighter, kFighterIdleState);
    Press(fighter, kButton_Jump, true);
}

void CinemaEventBattleIntro::OnEnterState() {
    Player* fighter = GetFighter();
    Player* second = FindSecondFighter();
    const int32 character = IntroCharacterOf(fighter);
    switch (State()) {
        case kIntro_Lying: {
            if (fighter && character == kRunningCharacter) {
                fighter->PlayAnim("runLoop", kIntroEndless, 1.0f, kIntroRestart);
                Request(kIntro_RunIn);
            } else if (fighter) {
                fighter->PlayAnim("death", kIntroOnce, 0.0f, kIntroRestart);
            }
            if (second) second->PlayAnim("death", kIntroOnce, 0.0f, kIntroRestart);
            if (tbSpawnManager* spawns = m_env ? m_env->GetSpawnManager() : nullptr) {
                tbSpawnPoint* points[kMaxKeptTiles];
                const uint8 n = spawns->FindSpawnPointsOfType(points, kMaxKeptTiles, kIntroAnimTileKey);
                for (uint8 i = 0; i < n; ++i) points[i]->SetPersistMode(kIntroPersistAlways);
            }
            break;
        }
        case kIntro_RunIn: {
            if (!fighter) break;
            const bool right = fighter->IsFacingRight();
            if (right) m_runDirection = -1.0f;
            SetRunSpeed(fighter, kRunInSpeed);
            RequestFighterState(fighter, kFighterIdleState);
            fighter->SetPosition(fighter->GetPosition() + tbVector3(right ? -kRunInDistance : kRunInDistance, 0, 0));
            Press(fighter, ForwardButton(), true);
            break;
        }
        case kIntro_Shiver: m_shiverTimer = 0.0f; break;
        case kIntro_Turn: {
            m_shiverTimer = 0.0f;
            if (!fighter) break;
            StartJump(fighter);
            m_runDirection = fighter->IsFacingRight() ? -1.0f : 1.0f;
            if (IntroIsTurnedCharacter(character)) m_runDirection = -m_runDirection;
            break;
        }
        case kIntro_Flash:
            m_paletteStep = 0;
            m_paletteTimer = 0.0f;
            break;
        default: break;
    }
}

void CinemaEventBattleIntro::UpdateRunIn(Player* fighter, Player* second, const int32 character, const f32 t) {
    const tbRenderDevice* device = tbRenderDevice::Exists() ? tbRenderDevice::GetInstance() : nullptr;
    tbAnimComponent* anim = AnimOf(fighter);
    if (device && device->IsVariableVsync() && t <= kRunLoopGuard && anim && !anim->IsPlaying("runLoop"))
        fighter->PlayAnim("runLoop", kIntroEndless, 1.0f, 0);
    if (At(2.75f)) {
        Press(fighter, kButton_Right, false);
        Press(fighter, kButton_Left, false);
    }
    if (At(kReleaseJumpAt)) Press(fighter, kButton_Jump, false);
    Window(fighter, BackButton(), 7.5f, 7.75f);
    Window(fighter, ForwardButton(), 10.5f, 11.0f);
    if (second) {
        if (t >= 10.0f && t < 10.8f) {
            Shiver(second->GetAnim(), &m_shiverTimer, Dt());
        } else {
            if (At(10.8f)) StartJump(second);
            if (At(10.9f)) Press(second, kButton_Jump, false);
        }
    }
    if (At(12.5f)) {
        EnterPoseState(fighter);
        if (fighter && character == kRunningCharacter) fighter->PlayAnim("shocked", kIntroEndless, kShockedSpeed, 0);
    }
    if (second) {
        if (At(12.7f))
            PlayPose(true, second);
        else if (t > 12.7f)
            PlayPose(false, second);
    }
    After(15.0f, kIntro_Flash);
}

void CinemaEventBattleIntro::UpdateTurn(Player* fighter, Player* second, const int32 character, const f32 t) {
    if (At(kReleaseJumpAt)) Press(fighter, kButton_Jump, false);
    const TurnWindow w = GetTurnWindow(character);
    Window(fighter, BackButton(), w.backFrom, w.backFrom + w.backFor);
    Window(fighter, ForwardButton(), w.forwardFrom, w.forwardFrom + w.forwardFor);
    if (second) {
        if (t >= 7.5f && t < 8.3f) {
            Shiver(second->GetAnim(), &m_shiverTimer, Dt());
        } else {
            if (At(8.3f)) StartJump(second);
            if (At(8.4f)) Press(second, kButton_Jump, false);
        }
    }
    if (At(11.0f))
        PlayPose(true, fighter);
    else if (t > 11.0f)
        PlayPose(false, fighter);
    if (second) {
        if (At(11.2f))
            PlayPose(true, second);
        else if (t > 11.2f)
            PlayPose(false, second);
    }
    After(13.1f, kIntro_Flash);
}

void CinemaEventBattleIntro::UpdateFlash(const f32 t) {
    bool white = false;
    for (const FlashWindow& w : kFlashWindows) white = white || (t >= w.from && t <= w.to);
    WhiteFrame(white);
    if (At(kFirstPulseAt)) {
        m_paletteStep = 3;
        Shake(2.5f, 0.5f);
        SetStagePalette(m_paletteStep, false);
    } else if (At(kSecondPulseAt)) {
        m_paletteStep = 4;
        Shake(5.0f, 1.4f);
        SetStagePalette(m_paletteStep, false);
        m_paletteTimer = kFallStep;
    }
    if (t >= kSecondPulseAt) {
        m_paletteTimer -= Dt();
        if (m_paletteTimer <= 0.0f) {
            if (t < kRampEnd) {
                m_paletteStep = m_paletteStep >= kRampTop ? kRampWrap : m_paletteStep + 1;
                m_paletteTimer = kRampStep;
            } else {
                m_paletteTimer = kFallStep;
                if (m_paletteStep != 0) --m_paletteStep;
            }
            SetStagePalette(m_paletteStep, false);
        }
    }
    if (t >= kOpponentFrom) UpdateOpponent();
    if (t >= kFlashEnd) Request(kIntro_Done);
}

void CinemaEventBattleIntro::UpdateState() {
    Player* fighter = GetFighter();
    Player* second = FindSecondFighter();
    const int32 character = IntroCharacterOf(fighter);
    const f32 t = T();
    switch (State()) {
        case kIntro_Lying:
            if (At(kFirstPaletteAt)) SetStagePalette(GetStartPaletteStep(character), true);
            After(kLyingTime, kIntro_Shiver);
            break;
        case kIntro_RunIn: UpdateRunIn(fighter, second, character, t); break;
        case kIntro_Shiver:
            Shiver(AnimOf(fighter), &m_shiverTimer, Dt());
            After(kShiverTime, kIntro_Turn);
            break;
        case kIntro_Turn: UpdateTurn(fighter, second, character, t); break;
        case kIntro_Flash: UpdateFlash(t); break;
        default: break;
    }
}

void CinemaEventBattleIntro::UpdateOpponent() {
    Player* opponent = m_controller ? m_controller->GetOpponent(0) : nullptr;
    if (!opponent) return;
    const PoseRow* pose = GetOpponentPose(opponent->GetStoryCharacter());
    if (At(kOpponentAt)) {
        EnterPoseState(opponent);
        if (pose) opponent->PlayAnim(pose->start, pose->loops, pose->speed, 0);
    } else if (T() > kOpponentAt && pose && pose->held && NoLoopsLeft(opponent->GetAnim())) {
        opponent->PlayAnim(pose->held, kIntroEndless, 1.0f, 0);
    }
}
