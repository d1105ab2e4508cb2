// The armoured king's scripted states: the throne intro with the armour carried in by iron
// knights, the closing of the arena door, the round table's entry and poses, and the escape on
// two gryphons after his defeat.
#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "bosses/ZovaVuvavaruvBoss.h"
#include "bosses/ZovaVuvavaruvBossSounds.h"
#include "bosses/ZovaVuvavaruvGryphon.h"
#include "core/tbLogOnce.h"
#include "effects/AnimEffect.h"
#include "framework/DialogueManager.h"
#include "framework/PlayerUtil.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbRandom.h"
#include "npc/NPCComponent.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

using V = ZovaVuvavaruvBoss;
using namespace ZovaVuvavaruvBossSounds;

namespace {

constexpr f32 kVuvSceneGravity = -48.0f, kVuvSceneHeavyGravity = -96.0f;
constexpr uint32 kVuvSceneCurveLinear = 40, kVuvSceneCurveWalk = 16;
constexpr f32 kVuvSceneDoorSpeed = 20.0f;
constexpr f32 kVuvPieceHandDepth = 0.4f;
constexpr f32 kVuvPoofDepth = -1.5f;
constexpr int32 kVuvPoofEffect = 3;
constexpr f32 kVuvMountPass = 1.4f, kVuvMountReach = -6.6f;
constexpr int32 kVuvScriptedJumpButton = 6;
constexpr int32 kVuvPlayerRideState = 73;

/// One piece of the summon as it is set out: its sequence and frame, mirrored or not, its x
/// start and end from the king, its depth and the seconds of its walk in.
struct VuvPieceRow {
    const char* sequence;
    int32 frame;
    bool mirrored, knight;
    f32 startX, endX, z, seconds;
};
constexpr VuvPieceRow kVuvPieceRows[V::kPieceCount] = {
    {"piecesCarry", 4, true, false, 0.0f, 0.0f, 0.5f, 1.0f},
    {"piecesCarry", 2, false, false, -20.8f, -4.0f, 5.6f, 1.2f},
    {"piecesCarry", 0, true, false, 20.8f, 4.0f, 5.6f, 1.2f},
    {"ironRuzezeCarry", -1, false, true, -20.8f, -4.0f, 5.8f, 1.2f},
    {"ironRuzezeCarry", -1, true, true, 20.8f, 4.0f, 5.8f, 1.2f},
    {"ironRuzezeCarry", -1, false, true, -20.8f, -4.0f, 5.8f, 0.8f},
    {"ironRuzezeCarry", -1, true, true, 20.8f, 4.0f, 5.8f, 0.8f},
};

void VuvavaruvMirror(tbAnimComponent* anim, bool mirrored) {
    if (!anim) return;
    tbVector3 s = anim->GetScale();
    s.x = mirrored ? -std::fabs(s.x) : std::fabs(s.x);
    anim->SetScale(s);
}

f32 VuvavaruvUnit() { return f32(tbRandom::Next()) / 2147483648.0f; }

}  // namespace

// --- The armour pieces ---------------------------------------------------------------------------

void ZovaVuvavaruvBoss::MakePieces() {
    if (m_armorPieces) return;
    m_armorPieces = new (std::nothrow) ArmorPiece[kPieceCount];
    if (!m_armorPieces) return;
    const tbVector3 at = GetPosition();
    const f32 cameraY = GetCameraPosition().y;
    for (int32 i = 0; i < kPieceCount; ++i) {
        const VuvPieceRow& row = kVuvPieceRows[i];
        ArmorPiece& piece = m_armorPieces[i];
        if (i == 0) {
            piece.start = tbVector3(at.x, cameraY + 19.2f, row.z);
            piece.end = tbVector3(at.x, at.y - 4.8f, row.z);
        } else {
            piece.start = tbVector3(at.x + row.startX, at.y - 4.96f, row.z);
            piece.end = tbVector3(at.x + row.endX, at.y - 4.96f, row.z);
        }
        piece.tween.m_begin = 0.0f;
        piece.tween.m_change = 1.0f;
        piece.tween.Start(kVuvSceneCurveLinear, row.seconds);
        piece.anim = LevelObjectUtil::AddSprite(this, kPiecesBundle, tbVector3());
        if (piece.anim) {
            piece.anim->SetFollowTarget(nullptr, 0);
            piece.anim->SetPosition(piece.start);
            if (row.knight) {
                piece.anim->PlaySequence(row.sequence, -1, 1.0f, true);
            } else {
                piece.anim->PlaySequence(row.sequence, -1, 0.0f, true);
                piece.anim->SetFrame(row.frame);
            }
            VuvavaruvMirror(piece.anim, row.mirrored);
            piece.anim->SetVisible(i == 0);
        }
        if (row.knight) {
            piece.hand = LevelObjectUtil::AddSprite(this, kPiecesBundle, tbVector3());
            if (piece.hand) {
                piece.hand->SetFollowTarget(nullptr, 0);
                piece.hand->SetPosition(piece.start - tbVector3(0.0f, 0.0f, kVuvPieceHandDepth));
                piece.hand->PlaySequence("hand", -1, 1.0f, true);
                VuvavaruvMirror(piece.hand, row.mirrored);
            }
        }
    }
}

void ZovaVuvavaruvBoss::UpdatePieces(int32 first, int32 last) {
    if (!m_armorPieces) return;
    const f32 dt = m_state.GetDeltaTime();
    for (int32 i = first; i <= last && i < kPieceCount; ++i) {
        ArmorPiece& piece = m_armorPieces[i];
        piece.tween.Update(dt);
        const f32 v = piece.tween.m_value;
        const tbVector3 p = piece.start + (piece.end - piece.start) * v;
        if (piece.anim) piece.anim->SetPosition(p);
        if (piece.hand) piece.hand->SetPosition(p - tbVector3(0.0f, 0.0f, kVuvPieceHandDepth));
    }
}

void ZovaVuvavaruvBoss::HidePieces(int32 first, int32 last) {
    if (!m_armorPieces) return;
    for (int32 i = first; i <= last && i < kPieceCount; ++i) {
        if (m_armorPieces[i].anim) m_armorPieces[i].anim->SetVisible(false);
        if (m_armorPieces[i].hand) m_armorPieces[i].hand->SetVisible(false);
    }
}

void ZovaVuvavaruvBoss::WalkPieceOut(int32 i, f32 seconds) {
    if (!m_armorPieces) return;
    ArmorPiece& piece = m_armorPieces[i];
    const tbVector3 start = piece.start;
    piece.start = piece.end;
    piece.end = start;
    piece.tween.Start(kVuvSceneCurveWalk, seconds);
    if (piece.hand) piece.hand->SetVisible(false);
    if (piece.anim) {
        piece.anim->PlaySequence("ironRuzezeWalk", -1, 1.0f, false);
        tbVector3 s = piece.anim->GetScale();
        s.x = -s.x;
        piece.anim->SetScale(s);
    }
}

void ZovaVuvavaruvBoss::SpawnPoofs(int32 state) {
    tbEnv* env = GetEnv();
    if (!env || !m_armorPieces) return;
    const tbVector3 centre = m_armorPieces[0].end;
    auto poof = [&](f32 x, f32 y, f32 maxDelay) {
        auto* effect = new (std::nothrow) AnimEffect(env, centre + tbVector3(x, y, 0.0f), kVuvPoofEffect, false);
        if (!effect) return;
        effect->SetDepth(kVuvPoofDepth);
        effect->SetDelay(VuvavaruvUnit() * maxDelay);
        env->AddActor(effect);
    };
    if (state == kState_JumpIntoArmour) {
        for (int32 c = 0; c < 4; ++c) {
            for (int32 r = 0; r < 4; ++r) {
                const f32 u = tbRandom::Range(-0.2f, 0.2f), v = tbRandom::Range(-0.2f, 0.2f);
                poof(1.6f * f32(c) - 2.0f + 1.6f * u, 4.0f - 1.6f * f32(r) + 1.6f * v, 0.3f);
            }
        }
    } else if (state == kState_FirstWave) {
        for (int32 i = 0; i < 2; ++i) {
            for (int32 j = 0; j < 4; ++j)
                poof((0.6f * VuvavaruvUnit() - 0.3f) * 1.6f - 2.24f + 7.2f * f32(i), 4.0f - 1.6f * f32(j), 0.2f);
        }
    } else {
        for (int32 i = 0; i < 3; ++i) {
            for (int32 j = 0; j < 3; ++j)
                poof(1.6f * f32(i) * (0.7f + 0.2f * VuvavaruvUnit()) - 0.16f, 1.6f - 1.44f * f32(j), 0.4f);
        }
    }
}

// --- States --------------------------------------------------------------------------------------

bool ZovaVuvavaruvBoss::IsSceneState(int32 state) {
    return state == kState_TableStart || state == kState_TableFling || state == kState_TableGuest ||
           (state >= kState_Throne && state <= kState_TableFall) || state == kState_TableFlung ||
           state == kState_TableFallToPose || (state >= kState_OutroTalk && state <= kState_End);
}

void ZovaVuvavaruvBoss::EnterScene(int32 state) {
    gkEnv* screen = GetScreen();
    switch (state) {
        case kState_Throne:
        case kState_Summon:
        case kState_JumpIntoArmour:
        case kState_FirstWave:
        case kState_SecondWave:
        case kState_ArmourStand:
        case kState_Drop: EnterIntroScene(state); break;
        case kState_TableStart:
        case kState_TableJumpIn:
        case kState_TableFall:
        case kState_TableFling:
        case kState_TableFlung:
        case kState_TableFallToPose:
        case kState_TableGuest: EnterTableScene(state); break;
        case kState_OutroTalk:
            if (!DialogueManager::GetInstance().ShowDialogue(kOutroKey, true, false)) {
                static bool s_told = false;
                tbLogOnce(s_told, "ZovaVuvavaruvBoss: no dialogue \"%s\"; the king escapes without it\n", kOutroKey);
            }
            Play("idleHappy", -1);
            PlayerUtil::EndCelebrationAllActive();
            PlayerUtil::SetInputEnabledAllActive(false);
            break;
        case kState_Escape:
            m_zovaMounted = false;
            m_playerMounted = false;
            m_escortsMade[0] = m_escortsMade[1] = false;
            FaceLeft();
            break;
        case kState_LevelEnd:
        case kState_End:
            if (screen) screen->CompleteLevel(true, false, false);
            break;
        default: break;
    }
}

// The intro: on his throne he summons his armour, jumps into it as its knights come in two waves,
// and stands.
void ZovaVuvavaruvBoss::EnterIntroScene(int32 state) {
    switch (state) {
        case kState_Throne:
            FaceTarget(0.0f);
            if (m_skipIntro) {
                if (m_pAnim) {
                    m_pAnim->SetAnimResource(kArmourBundle);
                    m_savedAnimOffset = m_pAnim->GetOffset();
                }
                Play("idle", -1);
            } else {
                Play("sitting", -1);
                PlaceAt(GetPosition() + tbVector3(0.0f, 0.4f, 0.0f));
                SetGravity(0.0f);
            }
            PlayerUtil::ResetAllActive();
            StopMusic();
            m_introDialogueShown = false;
            break;
        case kState_Summon:
            FaceLeft();
            Play("armorSummon", 1);
            PlaySound(kSound_Summon);
            MakePieces();
            break;
        case kState_JumpIntoArmour:
            Play("jumpDownCrown", 1);
            SetVelocity(tbVector3(5.5f, 22.0f, 0.0f));
            PlaySound(kSound_Jump);
            SetGravity(kVuvSceneGravity);
            break;
        case kState_FirstWave:
            if (m_armorPieces) {
                for (int32 i = 1; i <= 2; ++i) {
                    if (m_armorPieces[i].anim) m_armorPieces[i].anim->SetFrame(i - 1);
                }
            }
            StopMusic();
            Music(kMusic_Vuvavaruv);
            break;
        case kState_SecondWave:
            m_moveTween.m_begin = 0.0f;
            m_moveTween.m_change = 1.0f;
            m_moveTween.Start(kVuvSceneCurveLinear, 0.4f);
            PlaySound(kSound_KnightsAway);
            if (m_armorPieces) {
                for (int32 i = 1; i <= 2; ++i) {
                    ArmorPiece& piece = m_armorPieces[i];
                    if (piece.anim) {
                        piece.anim->SetFrame(i + 1);
                        piece.anim->SetVisible(true);
                        piece.anim->SetPosition(piece.start);
                    }
                    piece.tween.Start(kVuvSceneCurveLinear, 0.8f);
                }
            }
            break;
        case kState_ArmourStand:
            FaceTarget(0.0f);
            if (m_pAnim) m_pAnim->SetAnimResource(kArmourBundle);
            if (m_state.GetPreviousState() == kState_SecondWave) {
                Play("armorIntroStand", 1);
            } else {
                Play("idle", -1);
                StopMusic();
                Music(kMusic_Vuvavaruv);
                HidePieces(0, kPieceCount - 1);
            }
            SetVelocityX(0.0f);
            if (!InRoundTable()) PlaySound(kSound_DoorSlide);
            break;
        case kState_Drop:
            Play("jumpFall", -1);
            SetGravity(kVuvSceneGravity);
            break;
        default: break;
    }
}

// At the round table he jumps in over any hero in his way, or is flung and falls to a pose, or
// stands as a guest to talk to.
void ZovaVuvavaruvBoss::EnterTableScene(int32 state) {
    switch (state) {
        case kState_TableStart: m_state.SetState(kState_TableJumpIn); break;
        case kState_TableJumpIn: {
            TurnToward(GetCameraPosition().x - GetPosition().x);
            Play("jumpRise", -1);
            SetVelocityX(ApplyFacing(14.0f));
            PlaySound(kSound_Jump);
            SetVelocityY(25.0f);
            // A hero standing where the king would land makes him jump over them.
            const tbVector3 home = GetPosition();
            SetPosition(home + tbVector3(5.6f, 0.0f, 0.0f));
            const bool blocked = IsAnyPlayerNear(2.4f, false);
            SetPosition(home);
            if (blocked) {
                SetVelocityY(30.0f);
                SetVelocityX(ApplyFacing(21.0f));
            }
            SetGravity(kVuvSceneHeavyGravity);
            break;
        }
        case kState_TableFall:
            Play("jumpFall", -1);
            SetGravity(kVuvSceneHeavyGravity);
            break;
        case kState_TableFling: m_state.SetState(kState_TableFlung); break;
        case kState_TableFlung:
            FaceLeft();
            if (m_arenaAnim) m_arenaAnim->PlaySequence("flung", -1, 1.0f, false);
            PlaySound(kSound_Jump);
            SetVelocity(tbVector3(-8.7f, 38.0f, 0.0f));
            SetGravity(kVuvSceneHeavyGravity);
            break;
        case kState_TableFallToPose: SetGravity(kVuvSceneHeavyGravity); break;
        case kState_TableGuest: {
            if (m_arenaAnim) {
                m_arenaAnim->PlaySequence("idleStanding", -1, 1.0f, false);
                SetAnimDepth(m_arenaAnim, 1.8f);
            }
            SetVelocityX(0.0f);
            if (NPCComponent* talk = AddGuestTalk(m_arenaAnim ? m_arenaAnim : m_pAnim, kGuestKey))
                talk->m_promptHeight = m_arenaAnim ? m_arenaAnim->GetOffset().y : 0.0f;
            break;
        }
        default: break;
    }
}

void ZovaVuvavaruvBoss::UpdateScene(int32 state) {
    const f32 t = m_state.GetTimeInState();
    const f32 dt = m_state.GetDeltaTime();
    DialogueManager& dialogue = DialogueManager::GetInstance();
    switch (state) {
        case kState_Throne: UpdateThrone(t, dt, dialogue); break;
        case kState_Summon: UpdateSummon(t); break;
        case kState_JumpIntoArmour: UpdateJumpIntoArmour(state); break;
        case kState_FirstWave: UpdateFirstWave(state, t); break;
        case kState_SecondWave: UpdateSecondWave(state, dt); break;
        case kState_ArmourStand: UpdateArmourStand(t, dt); break;
        case kState_Drop:
            if (IsOnGround()) m_state.SetState(kState_FightStart);
            break;
        case kState_TableJumpIn:
            if (GetVelocity().y <= 0.0f) m_state.SetState(kState_TableFall);
            break;
        case kState_TableFall:
            if (IsOnGround()) {
                PlaySound(kSound_Land);
                m_state.SetState(kState_ArmourStand);
            }
            break;
        case kState_TableFlung:
            // Flung from the table the king falls to his standing pose; the rush goes on.
            if (GetVelocity().y <= 0.0f) m_state.SetState(kState_TableFallToPose);
            break;
        case kState_TableFallToPose:
            if (IsOnGround()) {
                PlaySound(kSound_LargeLand);
                m_state.SetState(kState_TableGuest);
            }
            break;
        case kState_TableGuest: FaceTarget(0.0f); break;
        case kState_OutroTalk:
            ArrangePlayersForOutro();
            FaceTarget(0.0f);
            if (dialogue.IsFinished()) m_state.SetState(kState_Escape);
            break;
        case kState_Escape: UpdateEscape(); break;
        default: break;
    }
}

void ZovaVuvavaruvBoss::UpdateThrone(f32 t, f32 dt, DialogueManager& dialogue) {
    if (dt != 0.0f && m_pAnim) m_pAnim->SetVisible(true);
    PlayerUtil::WalkAllActiveToViewEdge(GetEnv(), true, 7.2f);
    if (dialogue.HasJumped()) {
        PlayerUtil::ReleaseAllButtonsAllActive();
        m_state.SetState(kState_Summon);
        return;
    }
    if (t > 1.0f && !m_introDialogueShown && !m_skipIntro) {
        m_introDialogueShown = true;
        if (!dialogue.ShowDialogue(kIntroKey, true, false)) {
            static bool s_told = false;
            tbLogOnce(s_told, "ZovaVuvavaruvBoss: no dialogue \"%s\"; the king summons his armour\n", kIntroKey);
        }
    }
    if (t > 1.3f && dialogue.IsFinished()) {
        PlayerUtil::ReleaseAllButtonsAllActive();
        m_state.SetState(m_skipIntro ? kState_ArmourStand : kState_Summon);
    }
}

void ZovaVuvavaruvBoss::UpdateSummon(f32 t) {
    if (t > 0.4f && m_armorPieces) {
        const bool wasDone = m_armorPieces[0].tween.IsDone();
        UpdatePieces(0, 0);
        if (!wasDone && m_armorPieces[0].tween.IsDone()) {
            Shake(7.0f, 0.4f);
            PlaySound(kSound_Impact);
        }
    }
    if (Playing("armorSummon") && AnimEnded()) {
        Play("jumpDownCrown", -1);
        FaceRight();
        const tbVector3 from = GetPosition();
        SetVelocity(tbPhysicsUtils::ComputeLaunchVelocity(from, from - tbVector3(6.4f, 6.4f, 6.4f), kVuvSceneGravity,
                                                          14.0f, false));
        SetGravity(kVuvSceneGravity);
        PlaySound(kSound_Jump);
    } else if (t > 0.4f && GetVelocity().y <= 0.0f && IsOnGround() && !Playing("stand") && !Playing("armorSummon")) {
        SetVelocity(tbVector3());
        Play("stand", -1);
    }
    if (t > 2.0f) {
        SetVelocity(tbVector3());
        m_state.SetState(kState_JumpIntoArmour);
    }
}

void ZovaVuvavaruvBoss::UpdateJumpIntoArmour(int32 state) {
    if (m_state.PassedTime(0.8f)) {
        PlaySound(kSound_Poof);
        PlaySound(kSound_ArmourOn);
        SpawnPoofs(state);
    }
    if (GetVelocity().y <= 0.0f && IsOnGround()) {
        if (m_pAnim) m_pAnim->SetAnimResource(kArmourBundle);
        Play("armorIntroIdle1", -1);
        HidePieces(0, 0);
        SetVelocity(tbVector3());
        FaceLeft();
        m_state.SetState(kState_FirstWave);
    }
}

void ZovaVuvavaruvBoss::UpdateFirstWave(int32 state, f32 t) {
    UpdatePieces(1, 4);
    const bool secondPass = m_armorPieces && m_armorPieces[1].anim && !m_armorPieces[1].anim->IsVisible();
    bool done = true;
    if (m_armorPieces) {
        if (secondPass) {
            done = m_armorPieces[4].tween.m_value > 0.3f;
        } else {
            for (int32 i = 1; i <= 4; ++i) done = done && m_armorPieces[i].tween.IsDone();
        }
    }
    if (t > 2.4f) done = true;
    if (m_state.PassedTime(1.1f)) {
        PlaySound(kSound_Poof);
        PlaySound(kSound_ArmourOn);
        SpawnPoofs(state);
    }
    if (!done) return;
    PlaySound(kSound_WaveDone);
    if (!secondPass) {
        Play("armorIntroIdle2", -1);
        if (m_pAnim) m_savedAnimOffset = m_pAnim->GetOffset();
        HidePieces(0, 2);
        WalkPieceOut(3, 0.9f);
        WalkPieceOut(4, 0.9f);
    } else {
        m_state.SetState(kState_SecondWave);
    }
}

void ZovaVuvavaruvBoss::UpdateSecondWave(int32 state, f32 dt) {
    UpdatePieces(1, 6);
    const bool secondPass = m_armorPieces && m_armorPieces[1].anim && !m_armorPieces[1].anim->IsVisible();
    bool done = true;
    for (int32 i = 1; m_armorPieces && i <= 6; ++i) {
        if (!m_armorPieces[i].tween.IsDone()) done = false;
        if (secondPass && m_armorPieces[i].tween.m_value > 0.3f) done = true;
    }
    if (secondPass) m_moveTween.Update(dt);
    if (m_state.PassedTime(0.8f)) {
        PlaySound(kSound_Poof);
        PlaySound(kSound_ArmourOn);
        SpawnPoofs(state);
    }
    if (!done) return;
    if (!secondPass) {
        PlaySound(kSound_WaveDone);
        Play("armorIntroReady", -1);
        HidePieces(0, 2);
        WalkPieceOut(5, 1.2f);
        WalkPieceOut(6, 1.2f);
    } else if (m_moveTween.IsDone()) {
        m_state.SetState(kState_ArmourStand);
    }
}

void ZovaVuvavaruvBoss::UpdateArmourStand(f32 t, f32 dt) {
    if (m_state.GetPreviousState() == kState_SecondWave && m_armorPieces) {
        UpdatePieces(1, 6);
        bool all = true;
        for (int32 i = 1; i <= 6; ++i) all = all && m_armorPieces[i].tween.IsDone();
        if (all) HidePieces(0, kPieceCount - 1);
    }
    if (m_state.PassedTime(0.5f)) BindHealthMeter(0.4f);
    if (Playing("armorIntroStand") && m_pAnim->HasFrameChanged() && m_pAnim->GetFrame() == 5) {
        PlaySound(kSound_Impact);
    }
    if (AnimEnded()) Play("idle", -1);
    if (!InRoundTable()) {
        if (m_doorOffset.y > kDoorDrop) {
            m_doorOffset.y -= kVuvSceneDoorSpeed * dt;
            if (m_doorOffset.y <= kDoorDrop) {
                m_doorOffset.y = kDoorDrop;
                if (m_sound) m_sound->Stop(kSound_DoorSlide, true);
                PlaySound(kSound_DoorShut);
                Shake(5.0f, 0.25f);
            }
        }
        ApplyDoorOffset();
    }
    if (t > 2.4f) m_state.SetState(kState_FightStart);
}

// --- The escape ----------------------------------------------------------------------------------

void ZovaVuvavaruvBoss::ArrangePlayersForOutro() {
    gkEnvPlayer* first = PlayerUtil::GetPlayer(0);
    tbActor* actor = first ? first->GetActor() : nullptr;
    const f32 bossX = GetPosition().x;
    if (actor && std::fabs(actor->GetPosition().x - bossX) < 6.4f) {
        const f32 side = m_roomShape.GetCenterRef().x > bossX ? 1.0f : -1.0f;
        if (PlayerUtil::WalkActivePlayersTo(actor->GetPosition().x + 6.4f * side))
            PlayerUtil::FaceAllActiveTowardX(bossX);
        return;
    }
    PlayerUtil::FaceAllActiveTowardX(bossX);
    PlayerUtil::ReleaseAllButtonsAllActive();
}

void ZovaVuvavaruvBoss::UpdateEscape() {
    const f32 t = m_state.GetTimeInState();
    if (t < 1.0f) ArrangePlayersForOutro();
    if (m_state.PassedTime(1.0f)) {
        PlayerUtil::ReleaseAllButtonsAllActive();
        PlayerUtil::FaceAllActiveLeft();
    }
    if (m_state.PassedTime(0.5f)) {
        Play("armorSummonNoCrown", 1);
        PlaySound(kSound_Summon);
    }
    if (m_state.PassedTime(2.0f)) Play("idleHappy", 1);
    if (t >= kEscapeTime) m_state.SetState(kState_End);

    tbEnv* env = GetEnv();
    tbActor* found[2] = {nullptr, nullptr};
    const uint32 count = env ? env->FindActorsByType(2, found, ZovaVuvavaruvGryphon::kTypeKey) : 0;
    for (uint32 i = 0; i < count; ++i) {
        auto* gryphon = static_cast<ZovaVuvavaruvGryphon*>(found[i]);
        tbAnimComponent* ride = gryphon->GetAnim();
        const tbVector3 seat = gryphon->GetPosition() - (ride ? ride->GetOffset() : tbVector3());
        if (gryphon->GetEscortIndex() == 0) {
            const f32 dx = gryphon->GetPosition().x - GetPosition().x;
            if (m_zovaMounted) {
                PlaceAt(seat + tbVector3(-0.4f, 1.5f, 0.0f));
                Play("gryphonSit", -1, 0.0f);
                if (m_pAnim) {
                    SetAnimDepth(m_pAnim, -0.65f);
                    if (ride) {
                        m_pAnim->SetFrame(ride->GetFrame());
                        m_pAnim->ClearSequenceTime();
                        m_pAnim->SetFrameElapsed(ride->GetFrameElapsed());
                    }
                }
                FaceRight();
            } else if (dx > kVuvMountPass) {
                m_zovaMounted = true;
                gryphon->StartFlee();
                PlaySound(kSound_Mount, 0.6f);
            } else if (dx > kVuvMountReach) {
                Play("jump", -1);
                SetVelocityY(23.0f);
                FaceRight();
            }
            continue;
        }
        gkEnvPlayer* player = PlayerUtil::GetPlayerActive(0);
        tbActor* actor = player ? player->GetActor() : nullptr;
        if (!actor) continue;
        const f32 dx = gryphon->GetPosition().x - actor->GetPosition().x;
        if (m_playerMounted) {
            player->RequestPlayerState(kVuvPlayerRideState);
            player->SetPosition(seat - tbVector3(0.0f, 0.2f, 0.0f), false);
            player->PlayAnim("gryphonSit", -1, 0.0f, 0);
            actor->FaceRight();
            if (tbAnimComponent* anim = player->GetAnim()) {
                if (ride) anim->SetFrame(ride->GetFrame());
                anim->SetFrameElapsed(0.0f);
                SetAnimDepth(anim, -0.55f);
            }
            if (tbPhysicsComponentBox2D* body = player->GetBody()) body->SetCollisionFilter(0, 0);
        } else if (dx > kVuvMountPass) {
            m_playerMounted = true;
            gryphon->StartFlee();
            player->SetScriptedInput(kVuvScriptedJumpButton, false);
            PlaySound(kSound_Mount, 0.6f);
        } else if (dx > kVuvMountReach) {
            player->SetScriptedInput(kVuvScriptedJumpButton, true);
            actor->FaceRight();
        }
    }

    for (uint32 index = 0; index < 2; ++index) {
        if (m_escortsMade[index] || !env || t < (index == 0 ? 2.6f : 3.2f)) continue;
        m_escortsMade[index] = true;
        auto* escort = new (std::nothrow) ZovaVuvavaruvGryphon(env, nullptr, GetCameraPosition(), 1.0f);
        if (!escort) continue;
        escort->FaceRight();
        escort->StartEscort(index);
        env->AddActor(escort);
    }
}
