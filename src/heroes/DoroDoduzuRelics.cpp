#include <algorithm>
#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "effects/DebrisEffect.h"
#include "effects/SpakEffect.h"
#include "framework/PaletteManager.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "heroes/DoroDoduzu.h"
#include "heroes/DoroDoduzuBombRat.h"
#include "heroes/DoroDoduzuFollower.h"
#include "heroes/DoroDoduzuHawfel.h"
#include "heroes/DoroDoduzuJouster.h"
#include "heroes/FairyFollower.h"
#include "heroes/SubweaponConfettiHorn.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "player/PlayerCompanion.h"
#include "render/tbRenderPass.h"
#include "scene/tbTransformFollowerComponent.h"
#include "math/tbShape.h"
#include "world/tbGameCamera.h"

// The king's sub-weapon moves that pose him where he stands: the duel challenge's three lunges,
// the bomb rat's throw, the proclamation's trumpets, the jouster's throw, the heart hammer and
// the two decrees that summon a courtier or a bird. Each ends through the bash landing.

const AttackDef DoroDoduzu::kSubWeaponAttack = {1.0f, 30.0f, {0.5f, 0.5f, 0.0f}, 0, 33, 0.0f, 1.0f, 128u};
const AttackDef DoroDoduzu::kHeartHammerAttack = {1.0f, 35.0f, {1.0f, 1.0f, 0.0f}, 0,
                                                  1,    0.05f, 0.33333334f,        0x10022400u};

namespace {

bool RelicFlag(int32 flag) { return g_sessionManager.IsFlagSet(flag); }

constexpr int32 kRelicFlag_FreeDuel = 10;
constexpr int32 kRelicFlag_FastDuel = 175;
constexpr int32 kRelicFlag_HammerLoops = 182;
constexpr int32 kRelicFlag_KeepDecree = 198;

constexpr f32 kDuelComboTime = 0.4f;
constexpr f32 kDuelLunge = 9.5f;
constexpr int32 kDuelSound_First = 692, kDuelSound_Second = 693, kDuelSound_Third = 694;
constexpr uint32 kDuelHit_Lunge = 0x100000u;
constexpr uint32 kRelicCond_Carry = 0x2000000u;
constexpr uint32 kRelicCond_Armour = 0x800000u;
constexpr uint32 kRelicCond_Ground = 8u;
constexpr uint32 kRelicCond_Rapid = 1024u;
constexpr uint32 kRelicCond_Thrown = 0x90000u;
constexpr uint32 kRelicMask_Throw = 14u;
constexpr uint32 kRelicMask_Duel = 16u;
constexpr f32 kRelicRiseCap = 20.0f;

constexpr int32 kRatSound_Throw = 695, kRatSound_Command = 374;
constexpr f32 kRatCommandTime = 0.23333333f;
constexpr f32 kRatRetryTime = 2.0f / 15.0f;
constexpr f32 kRatBufferTime = 1.0f / 6.0f;
constexpr f32 kRatBehind = 1.4f;
constexpr f32 kRatLaunchX = 8.0f, kRatLaunchY = 35.0f;

constexpr uint32 kProclaimFlags = 0x2C00084u;
constexpr int32 kProclaimSound_Intro = 312, kProclaimSound_Idle = 247;
constexpr f32 kProclaimBrake = 100.0f;
constexpr f32 kProclaimCooldown = 5.0f;
constexpr f32 kProclaimIdleTime = 1.0f;

constexpr int32 kJousterSound = 682;

constexpr const char* kHammerEffectBundle = "playerZova/heartHammerVFX.anb";
constexpr uint32 kHammerCond_Armour = 0x800000u;
constexpr int32 kHammerSound_Swing = 683, kHammerSound_Frame = 126, kHammerSound_Impact = 346;
constexpr f32 kHammerProbe = 0.4f, kHammerProbeMargin = 0.3f;
constexpr uint32 kHammerProbeMask = 0x82C7u;
constexpr f32 kHammerShake = 3.5f, kHammerBigShake = 6.5f, kHammerShakeTime = 0.23333334f;
constexpr f32 kHammerSparkX = 5.3f, kHammerSparkY = -1.3f, kHammerSparkDepth = 0.79999995f;
constexpr int32 kHammerSpark = 1;

constexpr const char* kDecreeScrollBundle = "playerZova/decreeScroll.anb";
constexpr const char* kDecreeIconBundle = "HUD/zovaRelicIcons.anb";
constexpr const char* kDecreeIcons[4] = {"decreeEmpty", "decreeAttack", "decreeHeal", "decreeFly"};
constexpr int32 kDecreePalettes[4] = {145, 142, 134, 141};
constexpr uint32 kDecreeFlags = 0x480080u;
constexpr f32 kDecreeIconTime = 0.11666667f, kDecreeBurstTime = 0.2f, kDecreeSummonTime = 0.4f;
constexpr f32 kDecreeEndTime = 1.2f;
constexpr f32 kDecreeMountReach = 0.9f;
constexpr f32 kDecreeGroundRay = 2.0f;
constexpr uint32 kDecreeGroundMask = 645u;
constexpr int32 kDecreeSound_Read = 286, kDecreeSound_Summon = 285;
constexpr f32 kDecreeInvulnerable = 2.0f;
constexpr f32 kDecreeCourtierBehind = 5.0f;

const tbTexture* RelicPalette(int32 index) {
    return PaletteManager::Exists() ? PaletteManager::GetInstance()->GetPalette(index, true) : nullptr;
}

/// True on the update a clock passes `at`.
bool Crossed(f32 t, f32 dt, f32 at) { return t >= at && t - dt < at; }

}  // namespace

// --- The first effect anim -------------------------------------------------------------------------------

void DoroDoduzu::PlayEffect(const char* bundle, const char* sequence, int32 loops, f32 rate, bool restart) {
    if (!m_effectAnim) {
        m_effectAnim = new (std::nothrow) tbAnimComponent(&passWorld);
        if (!m_effectAnim) return;
        m_effectAnim->SetFollowTarget(&GetTransform(), tbTransformFollowerComponent::kFollow_Position |
                                                           tbTransformFollowerComponent::kFollow_Scale);
        m_effectAnim->SetVisible(false);
        AddComponent(m_effectAnim, true);
    }
    if (bundle) m_effectAnim->SetAnimResource(bundle);
    m_effectAnim->PlaySequence(sequence, loops, rate, restart);
}

void DoroDoduzu::ShowEffect(bool visible) {
    m_effectVisible = visible;
    if (m_effectAnim) m_effectAnim->SetVisible(visible);
}

// --- Dispatch --------------------------------------------------------------------------------------------

void DoroDoduzu::EnterRelicState(int32 s, int32 prev) {
    m_relicStep = s == kState_DuelChallenge ? m_relicStep : 0;
    switch (s) {
        case kState_DuelChallenge: EnterDuel(prev); break;
        case kState_BombRatThrow: EnterRatThrow(); break;
        case kState_Proclamation: EnterProclamation(prev); break;
        case kState_JousterThrow:
            m_combat.SetAttackMask(kRelicMask_Throw);
            BeginSubWeaponMove();
            PlayAnim("throwJouster", 1, 1.0f, 1);
            PlaySound(kJousterSound);
            if (m_body && GetBodyVelocity().y > kRelicRiseCap) SetVelocityY(kRelicRiseCap);
            ResetGlideTimer();
            break;
        case kState_Bubble: EnterBubble(); break;
        case kState_HeartHammer: EnterHeartHammer(); break;
        case kState_FirstDecree:
        case kState_SecondDecree: EnterDecree(s); break;
        case kState_RescueBubble: EnterRescueBubble(); break;
        default: break;
    }
}

void DoroDoduzu::UpdateRelicState(int32 s, f32 dt) {
    const f32 t = m_state.GetTimeInState();
    switch (s) {
        case kState_DuelChallenge: UpdateDuel(dt, t); break;
        case kState_BombRatThrow: UpdateRatThrow(dt, t); break;
        case kState_Proclamation: UpdateProclamation(dt, t); break;
        case kState_JousterThrow: UpdateJousterThrow(dt); break;
        case kState_Bubble: UpdateBubble(dt, t); break;
        case kState_HeartHammer: UpdateHeartHammer(dt); break;
        case kState_FirstDecree:
        case kState_SecondDecree: UpdateDecree(s, dt, t); break;
        case kState_RescueBubble: UpdateRescueBubble(dt); break;
        default: break;
    }
    UpdateAppearance();
}

void DoroDoduzu::ExitRelicState(int32 left, int32 next) {
    ShowEffect(false);
    switch (left) {
        case kState_DuelChallenge: ApplyGravity(); break;
        case kState_Bubble: ExitBubble(next); break;
        case kState_FirstDecree:
        case kState_SecondDecree:
            if (m_secondEffect) m_secondEffect->SetVisible(false);
            ApplyGravity();
            break;
        default: break;
    }
}

// --- Duel challenge (116) --------------------------------------------------------------------------------

void DoroDoduzu::EnterDuel(int32 prev) {
    if ((IsFacingRight() && IsHoldingLeft()) || (!IsFacingRight() && IsHoldingRight())) FlipFacing();
    ApplyGravity();
    ResetAttackMask();
    SetupCombatCore(kSubWeaponAttack, false);
    m_combat.GetAttackData().SetAttacker(this);
    const int32 step = NextDuelStep(prev == kState_DuelChallenge && m_comboTimer > 0.0f, m_relicStep);
    m_relicStep = step;
    const bool fast = RelicFlag(kRelicFlag_FastDuel);
    const f32 rate = fast ? 2.0f : 1.0f;
    m_comboTimer = fast ? kDuelComboTime * 0.5f : kDuelComboTime;
    BeginSubWeaponMove();
    m_flags.ClearFlags(kRelicCond_Carry | kRelicCond_Ground);
    m_flags.SetFlags(kRelicCond_Armour);
    static constexpr const char* kSteps[3] = {"duelChallenge1", "duelChallenge2", "duelChallenge3"};
    const char* sequence = kSteps[step - 1];
    PlayAnim(sequence, 1, rate, 1);
    PlayEffect(kEffectBundle, sequence, 1, rate, true);
    ShowEffect(step != 2);
    if (step <= 2) m_combat.GetAttackData().AddFlags(kDuelHit_Lunge);
    if (step == 2) PlaySound(kDuelSound_Second);
    if (step == 3) PlaySound(kDuelSound_Third);
    if (!m_freeRelic) {
        if (step == 1) {
            SpendMagicForRelic(28);
        } else if (!RelicFlag(kRelicFlag_FreeDuel)) {
            SpendMagic(1);
        }
    }
    m_combat.AddAttackMask(kRelicMask_Duel);
    m_attackBuffer = 0;
    m_attackHeldTime = 0.0f;
}

void DoroDoduzu::UpdateDuel(f32 dt, f32 t) {
    const f32 rate = RelicFlag(kRelicFlag_FastDuel) ? 2.0f : 1.0f;
    if (m_effectAnim && m_effectVisible && m_effectAnim->GetLoopsRemaining() == 0) ShowEffect(false);
    if (m_anim) {
        if (m_relicStep == 1 && Crossed(t, dt, 1.0f / 12.0f)) PlaySound(kDuelSound_First);
        if (m_relicStep == 2 && Crossed(t, dt, 1.0f / 15.0f)) {
            PlayEffect(nullptr, "duelChallenge2", 1, rate, true);
            ShowEffect(true);
        }
        if (m_anim->HasNode("effect") && !m_momentumKept) m_speedX = kDuelLunge * Facing();
        const int32 next = m_anim->PeekFrameAfter(dt);
        if (m_anim->GetBoolNode("rapidCancel", false, next) && m_relicStep != 3) m_flags.SetFlags(kRelicCond_Rapid);
        if (m_anim->GetBoolNode("bufferAttack", false, next)) {
            RearmAttackBuffer();
            RearmJumpBuffer();
            RearmRelicBuffer();
        }
        if (m_anim->GetBoolNode("cancel", false, next)) {
            uint32 grant = kRelicCond_Ground;
            if (IsOnSpecialGround()) grant |= 1u;
            if (m_relicStep != 3) grant |= 16u;
            m_flags.SetFlags(grant);
        } else {
            m_flags.ClearFlags(kRelicCond_Ground);
        }
    }
    bool done = !m_anim || m_anim->GetLoopsRemaining() == 0;
    if (m_relicStep == 3 && t < kDuelComboTime / rate) done = false;
    LandFromBash(dt, done, false);
    m_flags.ClearFlags(kRelicCond_Carry);
}

// --- Bomb rat throw (117) --------------------------------------------------------------------------------

void DoroDoduzu::EnterRatThrow() {
    m_combat.SetAttackMask(kRelicMask_Throw);
    BeginSubWeaponMove();
    m_flags.ClearFlags(kRelicCond_Ground);
    if (auto* rat = dynamic_cast<DoroDoduzuBombRat*>(m_bombRat.Get())) {
        PlayAnim("proclamationIdle", 1, 1.0f, 1);
        PlaySound(kRatSound_Command);
        m_relicStep = 1;
        m_ratCommand = rat->TryTurn();
    } else {
        PlayAnim("throw", 1, 1.0f, 0);
        PlaySound(kRatSound_Throw);
        m_relicStep = 0;
        m_ratCommand = false;
    }
    if (m_body && GetBodyVelocity().y > kRelicRiseCap) SetVelocityY(kRelicRiseCap);
    m_bashSpeed = 0.0f;
}

void DoroDoduzu::UpdateRatThrow(f32 dt, f32 t) {
    const bool commanding = m_anim && m_anim->IsPlaying("proclamationIdle");
    bool done = !m_anim || m_anim->GetLoopsRemaining() == 0;
    if (commanding) {
        if (t < kRatCommandTime) done = false;
        if (t < kRatRetryTime && !m_ratCommand) {
            if (auto* rat = dynamic_cast<DoroDoduzuBombRat*>(m_bombRat.Get())) m_ratCommand = rat->TryTurn();
        }
    }
    LandFromBash(dt, done, true);
    if (t >= kRatBufferTime) RearmAttackBuffer();
    if (m_relicStep != 0 || !m_anim || !m_screen) return;
    if (!m_anim->HasNode("throw")) return;
    const tbVector3 hand = m_anim->GetNodePosition("throw") + m_anim->GetOffset();
    const tbVector3 at = GetPosition() + hand - tbVector3(kRatBehind * Facing(), 0.0f, 0.0f);
    DoroDoduzuBombRat::Def def;
    def.fallback = GetPosition();
    def.position = at;
    def.facing = Facing();
    def.flags = m_combat.GetAttackMask();
    def.playerIndex = m_playerIndex;
    def.battle = LevelObjectUtil::IsBattleScreen(m_screen);
    auto* rat = new (std::nothrow) DoroDoduzuBombRat(m_screen, def);
    if (!rat) return;
    rat->SetLaunchVelocity(tbVector3(kRatLaunchX * Facing(), kRatLaunchY, 0.0f));
    SpendMagicForRelic(27);
    rat->Update(0.0f);
    m_screen->AddActor(rat);
    m_bombRat.Set(rat);
    ApplyGravity();
    m_relicStep = 1;
    if (!m_momentumKept) m_flags.SetFlags(kRelicCond_Thrown);
    if (IsOnGroundNow()) m_flags.SetFlags(kRelicCond_Ground);
}

// --- Proclamation (118) ----------------------------------------------------------------------------------

void DoroDoduzu::EnterProclamation(int32 prev) {
    m_flags.SetFlagWord(kProclaimFlags);
    PlayAnim("proclamationIntro", 1, 1.0f, 0);
    PlaySound(kProclaimSound_Intro);
    m_momentumKept = false;
    SetupCombatCore(kSubWeaponAttack, false);
    ApplyGravity();
    if (HasBashMomentum()) {
        m_speedX = m_bashSpeed;
        ResetBashMomentum();
        m_momentumKept = true;
    }
    if (prev == kState_BashSkid) m_momentumKept = true;
}

void DoroDoduzu::UpdateProclamation(f32 dt, f32 t) {
    (void)t;
    ApplyFriction(kProclaimBrake * dt);
    if (!m_anim) {
        RequestState(kPlayerState_Idle);
        return;
    }
    if (m_anim->IsPlaying("proclamationIntro") && m_anim->GetLoopsRemaining() == 0) {
        PlayAnim("proclamationIdle", 1, 1.0f, 1);
        PlaySound(kProclaimSound_Idle);
        SpendMagicForRelic(34);
        m_proclaimCooldown = kProclaimCooldown;
        SummonTrumpets();
    } else if (m_anim->IsPlaying("proclamationIdle") && m_anim->GetSequenceTime() > kProclaimIdleTime) {
        PlayAnim("proclamationOutro", 1, 1.0f, 1);
    } else if (m_anim->IsPlaying("proclamationOutro") && m_anim->GetLoopsRemaining() == 0) {
        RequestState(kPlayerState_Idle);
    }
}

void DoroDoduzu::SummonTrumpets() {
    if (!m_screen) return;
    const tbGameCamera* camera = m_screen->GetGameCamera();
    const tbVector3 centre = camera ? camera->GetPosition() : GetPosition();
    f32 halfWidth = 0.0f;
    if (camera) {
        tbShape view;
        camera->GetViewBounds(view);
        halfWidth = view.GetHalfExtentsRef().x;
    }
    const int32 attackId = AttackData::NextId();
    int32 made = 0;
    for (int32 side = 0; side < 2; ++side) {
        const bool left = side == 0;
        const f32 x = left ? centre.x - halfWidth + 1.0f : centre.x + halfWidth - 1.0f;
        for (int32 i = 0; i < 3; ++i) {
            const tbVector3 rest(x, centre.y + 2.0f + 1.1f * f32(i), centre.z + 0.1f * f32(i));
            auto* horn = new (std::nothrow) SubweaponConfettiHorn(
                m_screen, centre, {rest, left, uint32(3 - i), 0.1f * f32(3 - i)}, m_playerIndex, attackId);
            if (!horn) continue;
            if (tbAnimComponent* anim = horn->GetAnim()) {
                tbVector3 offset = anim->GetOffset();
                offset.z = -(2.0f * f32(2 - i)) - 1.0f;
                anim->SetOffset(offset);
            }
            m_screen->AddActor(horn);
            m_trumpets[made++].Set(horn);
        }
    }
}

// --- Jouster throw (123) ---------------------------------------------------------------------------------

void DoroDoduzu::UpdateJousterThrow(f32 dt) {
    if (m_relicStep == 0 && m_anim && m_screen && m_anim->HasNode("throwJouster")) {
        const tbVector3 spawn = m_anim->GetNodePosition("throwJouster") + m_anim->GetOffset() + GetPosition();
        auto* lance = new (std::nothrow) DoroDoduzuJouster(m_screen, spawn, GetPosition(), Facing(), m_playerIndex);
        if (lance) {
            SpendMagicForRelic(25);
            lance->Update(0.0f);
            m_screen->AddActor(lance);
            m_jousters.Add(lance);
            ApplyGravity();
            m_relicStep = 1;
            if (!m_momentumKept) m_flags.SetFlags(kRelicCond_Thrown);
        }
    }
    LandFromBash(dt, !m_anim || m_anim->GetLoopsRemaining() == 0, true);
}

// --- Heart hammer (125) ----------------------------------------------------------------------------------

void DoroDoduzu::EnterHeartHammer() {
    BeginSubWeaponMove();
    m_flags.ClearFlags(kRelicCond_Ground);
    m_flags.SetFlags(kHammerCond_Armour);
    m_pushing = false;
    const bool loops = RelicFlag(kRelicFlag_HammerLoops);
    PlayAnim("heartHammer", loops ? 3 : 1, loops ? 3.0f : 1.0f, 1);
    PlayEffect(kHammerEffectBundle, "heartHammer", loops ? 3 : 1, loops ? 3.0f : 1.0f, true);
    ShowEffect(true);
    SetupCombatCore(kHeartHammerAttack, false);
    m_combat.GetAttackData().SetAttacker(this);
    ResetAttackMask();
    PlaySound(kHammerSound_Swing);
    SpendMagicForRelic(26);
    m_relicBuffer = 0;
    m_lastHammerFrame = -1;
}

void DoroDoduzu::UpdateHeartHammer(f32 dt) {
    if (IsOnGroundNow() && m_speedX != 0.0f && m_body && m_body->GetPhysicsWorld()) {
        const tbVector3 from = GetPosition() + m_collisionOffset;
        const f32 ahead = (m_body->GetHalfExtents().x + kHammerProbe + kHammerProbeMargin) * Facing();
        if (m_body->GetPhysicsWorld()->RayCastHit(from, from + tbVector3(ahead, 0.0f, 0.0f), kHammerProbeMask))
            m_speedX = 0.0f;
    }
    LandFromBash(dt, !m_anim || m_anim->GetLoopsRemaining() == 0, false);
    m_flags.ClearFlags(kRelicCond_Ground);
    if (!m_anim) return;
    const int32 frame = m_anim->GetFrame();
    if (frame == 2 && m_lastHammerFrame != 2) PlaySound(kHammerSound_Frame);
    m_lastHammerFrame = frame;
    if (m_anim->GetBoolNode("bufferAttack", false, m_anim->PeekFrameAfter(dt))) {
        RearmAttackBuffer();
        RearmJumpBuffer();
        RearmRelicBuffer();
    }
    if (IsOnGroundNow() && m_anim->GetBoolNode("jump", false) && GetJumpBuffer() > 0) {
        m_flags.SetFlags(0x30000u);
        ClearJumpBuffer();
        RequestState(kPlayerState_Jump, true);
        return;
    }
    const bool impact = m_anim->GetBoolNode("impact", false);
    if (m_relicStep == 0 && impact) {
        m_relicStep = 1;
    } else if (m_relicStep == 1) {
        m_relicStep = 2;
        const bool big = RelicFlag(kRelicFlag_HammerLoops);
        LevelObjectUtil::ShakeCamera(m_screen, big ? kHammerBigShake : kHammerShake, kHammerShakeTime);
        PlaySound(kHammerSound_Impact);
        if (m_screen) {
            const tbVector3 at = GetPosition() + tbVector3(kHammerSparkX * Facing(), kHammerSparkY, 0.0f);
            if (auto* spark = new (std::nothrow) SpakEffect(m_screen, at, Facing(), kHammerSpark, 0.0f)) {
                spark->SetMirrored(!IsFacingRight());
                spark->SetPosition(tbVector3(at.x, at.y, kHammerSparkDepth));
                m_screen->AddActor(spark);
            }
        }
    } else if (m_relicStep == 2 && !impact && RelicFlag(kRelicFlag_HammerLoops)) {
        m_relicStep = 0;
    }
}

// --- Decrees (126, 127) ----------------------------------------------------------------------------------

void DoroDoduzu::EnterDecree(int32 s) {
    PlayAnim("decree", 1, 1.0f, 1);
    PlayEffect(kDecreeScrollBundle, "decree", 1, 1.0f, true);
    m_flags.SetFlagWord(kDecreeFlags);
    ShowEffect(true);
    m_speedX = 0.0f;
    tbPhysicsUtils::SetBodyVelocity(m_body, tbVector3());
    SetBodyGravity(0.0f);
    // A jolt still fading out would lift him on through the reading.
    GetVelocityFade().Reset();
    m_invulnTime = std::max(m_invulnTime, kDecreeInvulnerable);
    const uint32 index = s == kState_FirstDecree ? 0u : 1u;
    const uint32 kind = g_saveSlot.rChaliceContents[index];
    m_decreeKind = kind <= 3u ? int32(kind) : 0;
    m_decreePalette = kDecreePalettes[m_decreeKind];
    if (m_decreeKind != 0) PlaySound(kDecreeSound_Read);
    if (!RelicFlag(kRelicFlag_KeepDecree)) g_saveSlot.rChaliceContents[index] = 0;
    if (m_screen)
        DebrisEffect::SpawnFallingPiece(m_screen, GetPosition() + tbVector3(0.0f, 2.8f, 0.0f),
                                        RelicPalette(kDecreePalettes[0]));
}

void DoroDoduzu::UpdateDecree(int32 s, f32 dt, f32 t) {
    (void)s;
    if (Crossed(t, dt, kDecreeIconTime) && m_secondEffect) {
        m_secondEffect->SetAnimResource(kDecreeIconBundle);
        m_secondEffect->PlaySequence(kDecreeIcons[m_decreeKind], -1, 0.0f, true);
        const tbVector3 paper = m_anim ? m_anim->GetNodePosition("paper") + m_anim->GetOffset() : tbVector3();
        m_secondEffect->SetOffset(paper + tbVector3(-0.1f * Facing(), 0.0f, -0.01f));
        m_secondEffect->SetVisible(true);
    }
    if (Crossed(t, dt, kDecreeBurstTime) && m_screen) {
        DebrisEffect::SpawnDigBurst(m_screen, GetPosition(), kDecreePalettes[0]);
        DebrisEffect::SpawnSixPieces(m_screen, GetPosition(), RelicPalette(m_decreePalette), 2.0f, 3.0f, 0.5f);
    }
    if (Crossed(t, dt, kDecreeSummonTime)) {
        PlaySound(kDecreeSound_Summon);
        if (auto* courtier = dynamic_cast<DoroDoduzuFollower*>(m_liftedFollower.Get())) courtier->Dismiss();
        if (auto* bird = dynamic_cast<DoroDoduzuHawfel*>(m_birdMount.Get())) bird->Dismiss();
        m_birdMount.Set(nullptr);
        if (m_decreeKind == 3 && m_screen) {
            const tbVector3 at = GetPosition() + (m_anim ? m_anim->GetOffset() : tbVector3());
            if (auto* bird = new (std::nothrow) DoroDoduzuHawfel(m_screen, this, at, !IsFacingRight())) {
                m_screen->AddActor(bird);
                m_birdMount.Set(bird);
            }
        }
    }
    if (!Crossed(t, dt, kDecreeEndTime)) return;
    const tbActor* bird = m_birdMount.Get();
    if (m_decreeKind == 3 && bird) {
        const tbVector3 d = bird->GetPosition() - GetPosition();
        if (std::sqrt(d.x * d.x + d.y * d.y) <= kDecreeMountReach) {
            RequestState(kState_BirdRide);
            return;
        }
    }
    tbPhysicsWorldComponent* world = m_body ? m_body->GetPhysicsWorld() : nullptr;
    const tbVector3 from = GetPosition();
    if (world && world->RayCastHit(from, from - tbVector3(0.0f, kDecreeGroundRay, 0.0f), kDecreeGroundMask)) {
        RequestState(kPlayerState_Idle);
    } else {
        StartFalling();
    }
    SummonCourtier();
}

void DoroDoduzu::SummonCourtier() {
    if ((m_decreeKind != 1 && m_decreeKind != 2) || !m_screen) return;
    const tbVector3 paper = m_anim ? m_anim->GetNodePosition("paper") + m_anim->GetOffset() : tbVector3();
    const tbVector3 at = GetPosition() + paper + tbVector3(-kDecreeCourtierBehind * Facing(), 0.0f, 0.0f);
    const bool heal = m_decreeKind == 2;
    auto* courtier = new (std::nothrow)
        DoroDoduzuFollower(m_screen, this, at, heal ? DoroDoduzuFollower::kKind_Heal : DoroDoduzuFollower::kKind_Attack,
                           heal, !IsFacingRight());
    if (!courtier) return;
    m_liftedFollower.Set(courtier);
    m_companionParked = false;
    if (PlayerCompanion* companion = GetFairy()) {
        if (auto* fairy = dynamic_cast<FairyFollower*>(companion->GetCompanionActor()))
            fairy->ReactToFollower(courtier);
    }
    m_screen->AddActor(courtier);
}
