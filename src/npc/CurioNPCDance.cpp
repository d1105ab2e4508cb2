// The curio keeper's revival of his bride and their dance to the music: the dance follows the
// music's play position, a beat is each whole second it crosses, and the routine changes on
// those beats only, so a section bound between two beats takes effect at the next one.
#include "npc/CurioNPC.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "effects/DebrisEffect.h"
#include "framework/ControllerLight.h"
#include "framework/DialogueManager.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkWorld.h"
#include "math/tbMathUtil.h"
#include "math/tbShape.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "player/Player.h"
#include "sound/tbSoundComponent.h"
#include "sound/tbSoundEvent.h"
#include "towns/RedSkeletonDancer.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr int32 kCurioDanceMusic = 756;
constexpr f32 kCurioDanceLongest = 150.0f;
constexpr f32 kCurioDanceMusicEnd = 95.0f;
constexpr f32 kCurioDanceFront = 0.8f, kCurioDanceBack = 1.8f;
constexpr f32 kCurioSwingRate = 6.0f, kCurioSwingLimit = 5.0f;
constexpr int32 kCurioDebrisPerRound = 5;
constexpr f32 kCurioDebrisInterval = 1.0f / 3.0f;
constexpr f32 kCurioDancerInterval = 2.0f;
constexpr int32 kCurioLightPriority = ControllerLight::kPriority_Normal;
constexpr f32 kCurioDanceFallCapNpc = -34.0f, kCurioDanceFallCapBride = -32.0f;
constexpr f32 kCurioDanceBrideGravity = -96.0f;
constexpr f32 kCurioDanceGravity = -81.6f;
constexpr int32 kCurioReviveSound1 = 155, kCurioReviveSound2 = 406, kCurioReviveJumpSound = 391;
constexpr int32 kCurioTransformSound = 157, kCurioRaiseSound = 163;
constexpr int32 kCurioKeeperLandSound = 193, kCurioBrideLandSound = 568;
constexpr uint32 kCurioTweenOutBack = 16, kCurioTweenInOutBack = 17;

/// The music time from which each section runs, in order; the last runs on for good.
const struct {
    f32 from;
    int32 section;
} kCurioDanceSections[] = {
    {0.0f, 1},  {3.8f, 3},   {11.25f, 6},  {19.25f, 4}, {27.25f, 7}, {35.0f, 0},
    {35.5f, 9}, {39.0f, 10}, {52.25f, 11}, {57.0f, 12}, {68.0f, 13}, {80.0f, 0},
};

f32 CurioFacing(const tbActor* actor) { return actor->IsFacingRight() ? 1.0f : -1.0f; }

void CurioTurnRound(tbActor* actor) {
    if (actor->IsFacingRight())
        actor->FaceLeft();
    else
        actor->FaceRight();
}

/// Plays `name` unless it already plays, so that a look held every frame keeps its time.
void CurioKeep(NPCEntity* npc, const char* name, int32 loops = -1) {
    if (!npc->IsPlaying(name)) npc->PlaySequence(name, loops);
}

/// The sequence ran its loops (an endless one never does).
bool CurioRanOut(const NPCEntity* npc) {
    const tbAnimComponent* anim = npc->GetAnim();
    return anim && anim->GetLoopsRemaining() == 0;
}

f32 CurioFraction(f32 v) { return v - std::floor(v); }

}  // namespace

int32 CurioNPC::DanceSectionAt(f32 musicTime) {
    int32 section = kCurioDanceSections[0].section;
    for (const auto& row : kCurioDanceSections) {
        if (musicTime >= row.from) section = row.section;
    }
    return section;
}

bool CurioNPC::IsBeat(f32 previous, f32 now, f32 phase) {
    if (now == previous) return false;
    const f32 a = CurioFraction(now + phase), b = CurioFraction(previous + phase);
    return b > a && a <= 0.5f && b >= 0.5f;
}

uint32 CurioNPC::DanceLightColour(f32 musicTime) {
    const f32 f = f32(int32(musicTime * 60.0f) % 60) / 60.0f;
    const uint32 red = 0x04, green = uint32(f * 20.0f + 4.0f), blue = uint32(f * 100.0f + 10.0f);
    // The light keeps red in its lowest byte.
    return 0xFF000000u | (blue << 16) | (green << 8) | red;
}

tbVector3 CurioNPC::CameraPosition() const {
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    tbVector3 at = GetPosition();
    if (camera) camera->GetPosition(&at);
    return at;
}

f32 CurioNPC::CameraTop() const {
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera) return GetPosition().y;
    tbShape view;
    camera->GetViewBounds(view);
    return view.GetMax().y;
}

RedSkeletonDancer* CurioNPC::GetDancer(int32 slot) const {
    return slot >= 0 && slot < kDancerSlots ? static_cast<RedSkeletonDancer*>(m_dancers[slot].Get()) : nullptr;
}

// --- The revival ---------------------------------------------------------------------------------

void CurioNPC::EnterRevive() {
    FaceRight();
    PlaySequence("revive", 1);
    if (Player* hero = Hero()) hero->FaceTowardX(GetPosition().x);
    m_reviveSaid = false;
}

void CurioNPC::UpdateRevive(f32 dt) {
    if (m_state.PassedTime(0.7f) || m_state.PassedTime(1.7f)) LevelObjectUtil::PlaySound(m_sound, kCurioReviveSound1);
    if (m_state.PassedTime(3.2f)) LevelObjectUtil::PlaySound(m_sound, kCurioReviveSound2);
    NPCEntity* bride = GetBride();
    const auto moveBride = [&] {
        m_reviveTween.Update(dt);
        tbVector3 at;
        LerpVector(at, m_tweenStart, m_tweenEnd, m_reviveTween.m_value);
        bride->SetPosition(at);
    };
    if (bride && bride->IsPlaying("skullTransform") && CurioRanOut(bride)) {
        m_tweenStart = bride->GetPosition();
        m_tweenEnd = tbVector3(m_tweenStart.x, GetPosition().y, m_tweenStart.z);
        StartReviveTween(kCurioTweenOutBack, 0.6f);
        bride->PlaySequence("jumpFall", -1);
        LevelObjectUtil::PlaySound(m_sound, kCurioReviveJumpSound);
    } else if (bride && bride->IsPlaying("jumpFall")) {
        moveBride();
        if (m_reviveTween.IsDone()) {
            bride->PlaySequence("idle", -1);
            PlaySequence("reviveOutro", 1);
        }
    } else if (bride && IsPlaying("reviveHold")) {
        moveBride();
        if (m_reviveTween.IsDone() && bride->IsPlaying("skullIdle")) {
            bride->PlaySequence("skullTransform", 1);
            LevelObjectUtil::PlaySound(m_sound, kCurioTransformSound);
        }
    }
    if (CurioRanOut(this)) {
        if (IsPlaying("revive")) {
            SpawnBride();
            if (GetBride()) {
                m_tweenStart = GetBride()->GetPosition();
                m_tweenEnd = m_tweenStart + tbVector3(2.88f, 2.4f, 0.0f);
            }
            StartReviveTween(kCurioTweenInOutBack, 2.0f);
            PlaySequence("reviveHold", -1);
            LevelObjectUtil::PlaySound(m_sound, kCurioRaiseSound);
        } else if (IsPlaying("reviveOutro")) {
            PlaySequence("idle", -1);
        }
    }
    const tbAnimComponent* anim = GetAnim();
    if (IsPlaying("idle") && anim && anim->GetSequenceTime() >= 1.25f) {
        DialogueManager& dialogue = DialogueManager::GetInstance();
        if (!m_reviveSaid) {
            dialogue.ShowDialogue("skullReturn_reunite_04", true, false);
            m_reviveSaid = true;
        } else if (dialogue.IsAtEnd()) {
            CurioChallenge() = kChallenge_Dance;
            m_state.SetState(kState_JumpIn);
        }
    }
}

void CurioNPC::StartReviveTween(uint32 curve, f32 seconds) {
    m_reviveTween.m_begin = 0.0f;
    m_reviveTween.m_change = 1.0f;
    m_reviveTween.Start(curve, seconds);
}

// --- The dance's three states --------------------------------------------------------------------

void CurioNPC::EnterDanceIntro() {
    if (gkWorld::Exists()) gkWorld::GetInstance()->StopMusic();
    const f32 top = CameraTop();
    if (Player* hero = Hero()) {
        const tbVector3 at(hero->GetPosition().x + 1.6f, top + 4.8f, hero->GetPosition().z);
        hero->SetVisible(true);
        PutHero(hero, at);
        hero->Update(0.0f);
        hero->RestoreCollisionFilter();
        hero->ResetGravity();
        hero->SetInputEnabled(false);
        hero->FaceRight();
    }
    const f32 formerX = GetPosition().x;
    FaceLeft();
    SetPosition(tbVector3(formerX - 6.4f, top + 1.6f, GetPosition().z));
    m_velocity = tbVector3(0.0f, -21.0f, 0.0f);
    if (GetAnim()) GetAnim()->SetVisible(true);
    PlaySequence("jumpFall", -1);
    if (GetAnim()) GetAnim()->Update(0.0f);
    if (!GetBride()) SpawnBride();
    if (GetBride()) {
        GetBride()->FaceLeft();
        GetBride()->SetPosition(tbVector3(formerX, top + 8.0f, GetPosition().z));
        m_brideGravity = kCurioDanceBrideGravity;
        m_brideVelocity = tbVector3(0.0f, -12.0f, 0.0f);
        if (GetBride()->GetAnim()) GetBride()->GetAnim()->SetVisible(true);
        GetBride()->PlaySequence("jumpFall", -1);
        if (GetBride()->GetAnim()) GetBride()->GetAnim()->Update(0.0f);
    }
    m_debrisTimer = 0.0f;
    m_debrisRounds = 0;
    m_dancerCount = 0;
    m_dancerTimer = 0.5f;
    GetNPCComponent().m_busy = false;
    GetNPCComponent().m_talking = false;
}

void CurioNPC::FallToFloor(NPCEntity* who, tbVector3& velocity, f32 gravity, f32 cap, int32 landSound, f32 dt) {
    if (!who || who->IsPlaying("idle")) return;
    velocity.y = std::max(velocity.y + gravity * dt, cap);
    tbVector3 at = who->GetPosition() + velocity * dt;
    // The floor of the dance is the one the level stands this keeper on.
    if (at.y <= m_spawnPosition.y) {
        at.y = m_spawnPosition.y;
        velocity = tbVector3();
        LevelObjectUtil::PlaySound(m_sound, landSound);
        who->PlaySequence("idle", -1);
    }
    who->SetPosition(at);
}

void CurioNPC::UpdateDanceIntro(f32 dt) {
    const bool reunited = (SaveManager::GetSaveSlot().uDialogueFlags & kDialogue_Reunited) != 0;
    const f32 limit = reunited ? 2.0f : 0.9667f;
    const f32 t = m_state.GetTimeInState();
    if (m_state.PassedTime(1.0f / 30.0f)) {
        if (Player* hero = Hero()) {
            hero->PlayAnim("spin", -1, 1.0f, 0);
            if (tbPhysicsComponentBox2D* body = hero->GetBody()) body->SetVelocityY(-27.0f);
        }
    }
    FallToFloor(this, m_velocity, kCurioDanceGravity, kCurioDanceFallCapNpc, kCurioKeeperLandSound, dt);
    FallToFloor(GetBride(), m_brideVelocity, m_brideGravity, kCurioDanceFallCapBride, kCurioBrideLandSound, dt);
    DialogueManager& dialogue = DialogueManager::GetInstance();
    if (m_state.PassedTime(limit)) {
        if (reunited) {
            m_state.SetState(kState_Dance);
            return;
        }
        dialogue.ShowDialogue("skullChallenge_danceIntro_01", true, false);
    }
    if (t > limit && dialogue.IsAtEnd()) m_state.SetState(kState_Dance);
}

void CurioNPC::EnterDance() {
    gkWorld* world = gkWorld::Exists() ? gkWorld::GetInstance() : nullptr;
    m_music.Release();
    if (world) {
        world->SetMenuGateFlag(false);
        world->PlayMusic(kCurioDanceMusic);
        world->GetMusicEventRef(m_music);
    }
    m_musicTime = m_prevMusicTime = m_musicOffset = m_beatPhase = 0.0f;
    m_beatCount = 0;
    m_danceSection = -1;
    m_beat = false;
    PlaySequence("idle", -1);
    if (GetBride()) GetBride()->PlaySequence("idle", -1);
    m_velocity = m_brideVelocity = tbVector3();
}

void CurioNPC::UpdateDanceState(f32 dt) {
    UpdateDance(dt);
    if (m_state.GetState() == kState_Dance && m_state.GetTimeInState() > kCurioDanceLongest) {
        StopDanceMusic();
        m_state.SetState(kState_DanceOutro);
    }
    SetPosition(GetPosition() + tbVector3(m_velocity.x * dt, 0.0f, 0.0f));
    if (GetBride()) GetBride()->SetPosition(GetBride()->GetPosition() + tbVector3(m_brideVelocity.x * dt, 0.0f, 0.0f));
}

void CurioNPC::StopDanceMusic() {
    m_music.Release();
    if (gkWorld::Exists()) gkWorld::GetInstance()->StopMusic();
}

void CurioNPC::EnterDanceOutro() {
    if (gkWorld::Exists()) gkWorld::GetInstance()->SetMenuGateFlag(true);
    PlaySequence("idle", -1, 2.0f);
    if (GetBride()) GetBride()->PlaySequence("idle", -1);
    m_talkDelay = 0.0f;
    m_velocity = m_brideVelocity = tbVector3();
}

void CurioNPC::UpdateDanceOutro() {
    ControllerLight::RestoreDefaultColor();
    DialogueManager& dialogue = DialogueManager::GetInstance();
    if (m_state.PassedTime(2.0f)) {
        FaceLeft();
        if (GetBride()) GetBride()->FaceLeft();
        SaveData& slot = SaveManager::GetSaveSlot();
        if (slot.uDialogueFlags & kDialogue_Reunited) {
            dialogue.ShowDialogue("skullChallenge_danceRepeatOutro_01", true, false);
            CurioChallenge() = kBackFromDance;
        } else {
            slot.uDialogueFlags |= kDialogue_Reunited;
            dialogue.ShowDialogue("skullChallenge_danceOutro_01", true, false);
            CurioChallenge() = kBackFromFirstDance;
        }
    }
    if (m_state.GetTimeInState() > 2.0f && dialogue.IsAtEnd()) m_state.SetState(kState_Warp);
}

// --- The dance routine ---------------------------------------------------------------------------

void CurioNPC::UpdateDance(f32 dt) {
    // The music clock: the followed event's play position, or the clock a test sets.
    const bool following = m_musicClock >= 0.0f || !m_music.IsEmpty();
    if (following) {
        m_prevMusicTime = m_musicTime;
        m_musicTime = (m_musicClock >= 0.0f ? m_musicClock : m_music->GetPlayPosition()) + m_musicOffset;
    }
    const f32 t = m_musicTime;
    // A beat: the clock crossed a whole second.
    m_beat = IsBeat(m_prevMusicTime, m_musicTime, m_beatPhase);
    if (m_beat) ++m_beatCount;
    m_beatPhase = 0.0f;
    const int32 section = DanceSectionAt(t);
    NPCEntity* bride = GetBride();

    // The dancers leave as the music winds down.
    if (t >= 65.0f && m_beat) {
        for (int32 k = 0; k < 3; ++k)
            if (RedSkeletonDancer* dancer = GetDancer(k)) dancer->Leave();
        if (section == 12 && bride) {
            bride->PlaySequence("idle", -1, 1.0f, false);
            bride->FaceLeft();
        }
    }
    if (t >= 67.5f) {
        for (int32 k = 3; k < kDancerSlots; ++k)
            if (RedSkeletonDancer* dancer = GetDancer(k)) dancer->Leave();
        if (section == 12) {
            PlaySequence("idle", -1, 1.0f, false);
            FaceRight();
        }
    }

    // A new section starts on a beat only.
    if (m_beat && section != m_danceSection) {
        EnterDanceSection(section);
        LeaveDanceSection(m_danceSection);
        m_danceSection = section;
    }

    // The current section's moves.
    UpdateDanceSection(dt);

    // The light pulses with the music.
    ControllerLight::SetColorAll(DanceLightColour(m_musicTime), kCurioLightPriority);

    // The end: the music stopped, or its last beat.
    if (!following || (m_beat && m_musicTime > kCurioDanceMusicEnd)) {
        StopDanceMusic();
        m_state.SetState(kState_DanceOutro);
    }
}

void CurioNPC::EnterDanceSection(int32 section) {
    NPCEntity* bride = GetBride();
    const auto pose = [&](NPCEntity* who, const char* name, f32 depth) {
        if (!who) return;
        who->PlaySequence(name, -1);
        who->SetStereoDepth(depth);
    };
    switch (section) {
        case 1:
            PlaySequence("bow", 1);
            FaceRight();
            if (bride) bride->PlaySequence("walk", 3);
            break;
        case 3:
            pose(this, "dance1", kCurioDanceFront);
            m_beatCount = 0;
            StartReviveTween(kCurioTweenInOutBack, 1.5f);
            break;
        case 4:
            pose(this, "dance4", kCurioDanceFront);
            m_beatCount = 0;
            CurioTurnRound(this);
            break;
        case 5:
            pose(this, "dance2", kCurioDanceFront);
            m_beatCount = 0;
            break;
        case 6:
            pose(bride, "dance1", kCurioDanceFront);
            m_beatCount = 0;
            break;
        case 7:
            pose(bride, "dance2b", kCurioDanceFront);
            m_beatCount = 0;
            if (bride) CurioTurnRound(bride);
            break;
        case 8:
            pose(bride, "dance3", kCurioDanceFront);
            m_beatCount = 0;
            break;
        case 9:
            PlaySequence("raisePose", 1);
            if (bride) bride->PlaySequence("raisePose", 1);
            break;
        case 10:
        case 12:
            pose(this, "dance3", kCurioDanceBack);
            m_beatCount = 0;
            pose(bride, "dance3", kCurioDanceFront);
            m_swingSpeed = section == 12 ? 2.0f : 0.0f;
            m_swingDirection = 1.0f;
            break;
        case 11:
            PlaySequence("idle", -1);
            if (bride) bride->PlaySequence("idle", -1);
            m_beatCount = 0;
            for (int32 k = 0; k < kDancerSlots; ++k)
                if (RedSkeletonDancer* dancer = GetDancer(k)) dancer->Rise();
            break;
        case 13: m_beatCount = 0; break;
        default: break;
    }
}

void CurioNPC::LeaveDanceSection(int32 section) {
    NPCEntity* bride = GetBride();
    switch (section) {
        case 3:
        case 5:
            PlaySequence("idle", -1);
            SetStereoDepth(kCurioDanceBack);
            m_velocity.x = 0.0f;
            if (bride) FaceTowardX(bride->GetPosition().x);
            break;
        case 4:
            PlaySequence("idle", -1);
            SetStereoDepth(kCurioDanceBack);
            m_velocity.x = 0.0f;
            break;
        case 6:
        case 8:
            if (!bride) break;
            bride->PlaySequence("idle", -1);
            bride->SetStereoDepth(kCurioDanceBack);
            m_brideVelocity.x = 0.0f;
            bride->FaceTowardX(GetPosition().x);
            break;
        case 7:
            if (bride) bride->PlaySequence("idle", -1);
            m_brideVelocity.x = 0.0f;
            break;
        case 10:
        case 11:
        case 12:
            m_velocity.x = 0.0f;
            m_brideVelocity.x = 0.0f;
            break;
        default: break;
    }
}

void CurioNPC::SettleRanOut() {
    if (CurioRanOut(this)) CurioKeep(this, "idle");
    if (GetBride() && CurioRanOut(GetBride())) CurioKeep(GetBride(), "idle");
}

void CurioNPC::UpdateSwing(f32 dt) {
    NPCEntity* bride = GetBride();
    UpdateDanceSpawns(dt);
    if (m_beat && m_beatCount % 6 == 0) CurioTurnRound(this);
    f32 rate = kCurioSwingRate;
    if (m_danceSection == 12 && bride && bride->IsPlaying("idle")) {
        rate = 0.0f;
        m_swingSpeed = 0.0f;
    }
    if (m_swingDirection > 0.0f) {
        m_swingSpeed += rate * dt;
        if (m_beat && m_swingSpeed >= kCurioSwingLimit) m_swingDirection = -m_swingDirection;
    } else if (m_swingDirection < 0.0f) {
        m_swingSpeed -= rate * dt;
        if (m_beat && m_swingSpeed <= -kCurioSwingLimit) m_swingDirection = -m_swingDirection;
    }
    m_swingSpeed = std::min(std::max(m_swingSpeed, -kCurioSwingLimit), kCurioSwingLimit);
    const auto step = [&](NPCEntity* who) {
        if (m_beatCount > 12)
            CurioKeep(who, "dance3");
        else if (m_beatCount > 6)
            CurioKeep(who, "dance1");
        else if (m_beatCount > 2)
            CurioKeep(who, "dance2");
    };
    if (!IsPlaying("idle")) {
        step(this);
        m_velocity.x = m_swingSpeed;
        const bool ahead = m_swingSpeed > 0.0f;
        SetStereoDepth(ahead ? kCurioDanceFront : kCurioDanceBack);
        if (bride) bride->SetStereoDepth(ahead ? kCurioDanceBack : kCurioDanceFront);
    } else {
        m_velocity.x = 0.0f;
    }
    if (bride && !bride->IsPlaying("idle")) {
        step(bride);
        m_brideVelocity.x = -m_swingSpeed;
    } else {
        m_brideVelocity.x = 0.0f;
    }
}

void CurioNPC::UpdateDanceSection(f32 dt) {
    NPCEntity* bride = GetBride();
    const f32 facing = CurioFacing(this);
    switch (m_danceSection) {
        case 1:
        case 2: SettleRanOut(); break;
        case 3:
            if (IsPlaying("idle")) break;
            if (m_beatCount > 3) {
                m_reviveTween.Update(dt);
                m_velocity.x = -1.0f * facing;
            } else {
                m_velocity.x = 1.0f * facing;
            }
            break;
        case 4:
            if (IsPlaying("idle")) break;
            if (CurioRanOut(this) && IsPlaying("dance5")) PlaySequence("dance4", -1);
            if (m_beatCount == 1 && IsPlaying("dance4")) PlaySequence("dance5", 3);
            if (m_beatCount == 4 && IsPlaying("dance4")) PlaySequence("dance5", 2);
            m_velocity.x = (m_beatCount > 2 ? -0.5f : 0.75f) * facing;
            break;
        case 6:
            if (!bride || bride->IsPlaying("idle")) break;
            if (m_beatCount > 3) {
                FaceRight();
                bride->SetStereoDepth(1.9f);
                m_brideVelocity.x = 2.5f;
            } else {
                m_brideVelocity.x = -2.5f;
            }
            break;
        case 7:
            if (!bride || bride->IsPlaying("idle")) break;
            if (m_beatCount > 2) {
                if (bride->IsPlaying("dance2b")) bride->PlaySequence("dance2", -1);
                m_brideVelocity.x = 0.75f * facing;
            } else {
                m_brideVelocity.x = -1.5f * facing;
            }
            break;
        case 9: UpdateDanceSpawns(dt); break;
        case 10:
        case 12: UpdateSwing(dt); break;
        case 11:
            if (m_beatCount == 2 && m_beat) {
                PlaySequence("bow", 1);
                CurioTurnRound(this);
                if (bride) {
                    bride->PlaySequence("danceBow", 1);
                    CurioTurnRound(bride);
                }
            } else if (m_beatCount == 13) {
                CurioKeep(this, "idle");
                FaceLeft();
                m_velocity.x = 0.0f;
                if (bride) {
                    CurioKeep(bride, "idle");
                    bride->FaceRight();
                }
                m_brideVelocity.x = 0.0f;
            } else {
                SettleRanOut();
            }
            break;
        case 13:
            if (m_beatCount == 2 && m_beat) {
                if (bride) {
                    FaceTowardX(bride->GetPosition().x);
                    bride->FaceTowardX(GetPosition().x);
                }
            } else if (m_beatCount == 3 && m_beat) {
                PlaySequence("danceBow", 1);
                if (bride) bride->PlaySequence("danceBow", 1);
            }
            SettleRanOut();
            break;
        default: break;
    }
}

void CurioNPC::UpdateDanceSpawns(f32 dt) {
    const tbVector3 c = CameraPosition();
    tbEnv* env = GetEnv();
    m_debrisTimer -= dt;
    if (m_debrisTimer <= 0.0f && m_debrisRounds < kMostDebrisRounds) {
        for (int32 i = 0; i < kCurioDebrisPerRound; ++i) {
            tbVector3 at(c.x - 16.0f + 6.4f * f32(i), c.y + 12.4f, c.z);
            if (m_debrisRounds % 2 == 0) at += tbVector3(2.4f, 4.8f, 0.0f);
            if (env) DebrisEffect::SpawnFallingPiece(env, at, nullptr);
        }
        ++m_debrisRounds;
        m_debrisTimer = kCurioDebrisInterval;
    }
    if (m_dancerCount >= kDancerSlots) return;
    m_dancerTimer -= dt;
    if (m_dancerTimer > 0.0f) return;
    const int32 k = m_dancerCount;
    if (!m_dancers[k].Get() && env) {
        const tbVector3 at(c.x - 6.4f + 2.0f * f32(k) + (k >= 3 ? 2.8f : 0.0f), c.y + 14.4f, c.z);
        auto* dancer = new (std::nothrow) RedSkeletonDancer(env, at, tbVector3(0.0f, -10.0f, 0.0f), 8.0f);
        if (dancer) {
            if (k % 2 == 0) CurioTurnRound(dancer);
            env->AddActor(dancer);
            m_dancers[k].Set(dancer);
        }
    }
    ++m_dancerCount;
    m_dancerTimer = kCurioDancerInterval;
}
