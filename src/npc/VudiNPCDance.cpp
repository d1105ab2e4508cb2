// The host's dance: figures 0 to 9 of her dance machine, kept in time with the world's music.
#include "npc/VudiNPC.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "framework/GameStateTable.h"
#include "framework/PaletteManager.h"
#include "framework/gkWorld.h"
#include "npc/NPCEntity.h"
#include "sound/tbSoundEvent.h"
#include "sound/tbSoundHandle.h"
#include "system/tbAchievements.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

enum VudiFigure : int32 {
    kVudiFigure_Intro = 0,
    kVudiFigure_WalkIn = 1,
    kVudiFigure_Turn = 2,
    kVudiFigure_Loop = 3,
    kVudiFigure_Step1 = 4,
    kVudiFigure_Step2 = 5,
    kVudiFigure_Step3 = 6,
    kVudiFigure_Flip = 7,
    kVudiFigure_Hop = 8,
    kVudiFigure_Face = 9,
};

/// One step of the hub choreography: where it leads, the figure after it, for how many beats,
/// and the loop's speed (0 keeps the default).
struct VudiChoreoRow {
    int32 next;
    int32 figure;
    int32 beats;
    f32 loopSpeed;
};
/// Indexed by the step index 0 to 11 (0 and 11 restart the routine).
constexpr VudiChoreoRow kVudiChoreo[12] = {
    {1, 4, 24, 0.0f}, {2, 9, 48, 0.0f}, {3, 3, 24, 0.0f}, {4, 4, 24, 0.0f},  {5, 6, 36, 0.0f}, {6, 3, 12, 2.0f},
    {7, 7, 12, 2.0f}, {8, 8, 24, 0.0f}, {9, 3, 24, 0.0f}, {10, 8, 12, 0.0f}, {11, 3, 6, 2.0f}, {1, 4, 24, 0.0f},
};

/// One step after the credits: the beats, the sequence, its loops and speed (a multiple of the
/// speed factor; null keeps the sequence), a beat rate (0 keeps it) and the goal time.
struct VudiLateRow {
    int32 beats;
    const char* sequence;
    int32 loops;
    f32 speed;
    f32 beatRate;
    f32 goal;
};
/// Indexed by the step index 12 to 23; steps 0 and 24 are the opening row below.
constexpr VudiLateRow kVudiLate[12] = {
    {6, "danceStep1_fast", 1, 1.0f, 2.5833333f, 20.52f},
    {15, "danceLoop", -1, 0.95f, 2.5f, 26.4f},
    {12, "danceStep2_slow", 1, 0.93f, 2.3333333f, 31.29f},
    {18, "danceLoop", -1, 1.0f, 2.5f, 38.4f},
    {6, "danceStep3_slow", 1, 1.0f, 0.0f, 40.8f},
    {18, "danceLoop", -1, 1.0f, 0.0f, 48.1f},
    {12, nullptr, 0, 1.5f, 0.0f, 52.8f},
    {12, nullptr, 0, 1.65f, 0.0f, 57.55f},
    {6, "danceStep3", 1, 0.9f, 0.0f, 60.0f},
    {6, "danceStep3", 1, 0.9f, 0.0f, 62.4f},
    {6, "danceLoop", -1, 0.7f, 0.0f, 64.8f},
    {10, "danceStep2", 1, 0.8f, 0.0f, 68.8f},
};
constexpr int32 kVudiLateFirst = 12, kVudiLateEnd = 24;
constexpr f32 kVudiLateLater = 60.0f;
constexpr f32 kVudiLateOffsetPull = 58.47267f;
constexpr f32 kVudiPostSpeed = 0.8333333f;
constexpr uint32 kVudiTurnBlack = 0xFF000000u, kVudiTurnWhite = 0xFFFFFFFFu;
constexpr int32 kVudiTurnPalette = 350;

/// The sway of one step index: amplitudes, duration factors and eased flags of third and other
/// beats, and when the sway goes left (by the beat count).
struct VudiSwayRow {
    f32 third, other, thirdTime, otherTime;
    bool thirdEased, otherEased;
};

bool VudiSwayLeft(int32 step, int32 n) {
    const int32 m24 = n % 24, m12 = n % 12;
    switch (step) {
        case 2:
        case 5:
        case 8:
        case 4: return m24 < 12;
        case 3:
        case 6:
        case 9: return m12 >= 7;
        case 7: return m12 < 6;
        case 10:
        case 11: return true;
        case 12:
        case 14:
        case 19:
        case 20: return m24 < 6 || m24 >= 18;
        case 16: return m24 < 6 || (m24 >= 12 && m24 <= 15);
        case 18: return (m24 >= 6 && m24 <= 11) || m24 >= 16;
        default: return false;
    }
}

VudiSwayRow VudiSwayFor(int32 step, int32 n) {
    switch (step) {
        case 2:
        case 5:
        case 8: {
            const f32 a = (n % 24) >= 12 ? 8.0f : 6.0f;
            return {a, a, 0.8f, 0.5f, false, false};
        }
        case 3: return {8.0f, 4.0f, 1.0f, 0.5f, true, false};
        case 4: return {12.0f, 8.0f, 1.0f, 0.25f, true, true};
        case 6:
        case 9: return {2.0f, 1.0f, 1.0f, 0.5f, true, false};
        case 7: return {10.0f, 10.0f, 1.0f, 1.0f, true, true};
        case 10: return {5.0f, 5.0f, 1.0f, 1.0f, true, true};
        case 12:
        case 14: return {2.5f, 1.25f, 0.8f, 0.5f, false, false};
        case 13:
        case 15:
        case 17:
        case 21:
        case 22:
        case 23:
        case 24: return {0.0f, 0.0f, 0.8f, 0.5f, false, false};
        case 16:
        case 18: return {8.0f, 6.0f, 0.8f, 0.5f, false, false};
        case 19: return {1.0f, 1.0f, 1.0f, 1.0f, true, true};
        case 20: return {4.0f, 4.0f, 4.0f, 4.0f, true, true};
        default: return {6.0f, 6.0f, 0.8f, 0.5f, false, false};
    }
}

/// A beat of `length` lies between p and c when the phase wrapped and passed the middle.
bool VudiCrossed(f32 p, f32 c, f32 length, f32 middle) {
    const f32 pm = std::fmod(p, length), cm = std::fmod(c, length);
    return pm > cm && cm <= middle && middle <= pm;
}

bool VudiIsPostCredits() { return tbGameFlow::GetState() == GAMESTATE_CINEMA_ENDING_CAMPFIRE_POST; }

}  // namespace

void VudiNPC::RunDance() {
    tbSoundHandle music;
    if (gkWorld::Exists()) {
        gkWorld::GetInstance()->GetMusicEventRef(music);
        gkWorld::GetInstance()->SetMenuGateFlag(false);
    }
    m_beatCrossed = 0;
    const bool post = VudiIsPostCredits();
    const f32 beat = 1.0f / m_beatRate;

    m_prevMusicTime = m_musicTime;
    const bool hasClock = m_musicOverride >= 0.0f || !music.IsEmpty();
    if (hasClock && m_stillCount < kStillLimit) {
        const f32 position = m_musicOverride >= 0.0f ? m_musicOverride : music->GetPlayPosition();
        m_musicTime = position + m_musicOffset;
        if (m_musicTime == m_prevMusicTime && m_musicTime <= 10.0f) ++m_stillCount;
    } else {
        m_musicTime = m_state.GetTimeInState() + m_musicOffset;
    }
    music.Release();

    if (m_musicTime != m_prevMusicTime) {
        const f32 p = m_prevMusicTime + m_phaseOffset, c = m_musicTime + m_phaseOffset;
        if (VudiCrossed(p, c, beat, beat * 0.5f)) {
            ++m_beatCount;
            m_beatClock = 0.0f;
            m_beatCrossed = 1;
        }
        if (VudiCrossed(p, c, beat * 0.5f, beat * 0.25f)) ++m_halfBeatCount;
    }

    const int32 figure = m_danceState.GetState();
    if (post) {
        if (figure >= kVudiFigure_Loop && m_stepIndex != 0 && m_musicTime >= m_goalTime && m_nextFigure >= 0)
            m_danceState.SetState(m_nextFigure, true);
    } else if (m_nextFigure >= 0 && m_beatCrossed) {
        const int32 before = m_beatsLeft--;
        if (before <= 1) m_danceState.SetState(m_nextFigure, true);
    }
    m_danceState.Update(m_lastDt);

    if (!post && !m_achievementGiven && m_musicTime >= kDanceAchievementTime) {
        m_achievementGiven = 1;
        if (tbAchievements::Exists()) tbAchievements::GetInstance()->Unlock(kDanceAchievement, 0.0f, false);
    }
    RunFigure();
    m_beatClock += m_lastDt;
}

void VudiNPC::DanceStep() {
    NPCEntity* owner = Owner();
    if (m_stepIndex >= kVudiLateFirst) return;
    const VudiChoreoRow& row = kVudiChoreo[m_stepIndex];
    if (m_stepIndex == 0 || m_stepIndex == 11) owner->SetPosition(m_homePos);
    if (row.loopSpeed > 0.0f && m_pAnim) m_pAnim->PlaySequence("danceLoop", -1, row.loopSpeed, true);
    m_stepIndex = row.next;
    m_nextFigure = row.figure;
    m_beatsLeft = row.beats;
}

void VudiNPC::DanceStepAfterCredits() {
    NPCEntity* owner = Owner();
    const f32 f = kVudiPostSpeed;
    const tbGameCamera* camera = Camera();
    const bool later = m_musicTime > kVudiLateLater;
    m_nextFigure = kVudiFigure_Loop;
    if (m_stepIndex == 0 || m_stepIndex == kVudiLateEnd) {
        m_stepIndex = kVudiLateFirst;
        m_beatsLeft = 20;
        if (m_pAnim) m_pAnim->PlaySequence("danceLoop", -1, 0.9f * f, true);
        if (camera)
            owner->SetPosition(tbVector3(camera->GetPosition().x, owner->GetPosition().y, owner->GetPosition().z));
        m_goalTime = later ? 76.7f : 18.39f;
        return;
    }
    if (m_stepIndex < kVudiLateFirst || m_stepIndex >= kVudiLateEnd) return;
    const int32 step = m_stepIndex;
    const VudiLateRow& row = kVudiLate[step - kVudiLateFirst];
    m_stepIndex = step + 1;
    m_beatsLeft = row.beats;
    if (m_pAnim) {
        if (row.sequence)
            m_pAnim->PlaySequence(row.sequence, row.loops, row.speed * f, true);
        else
            m_pAnim->SetSpeed(row.speed);
    }
    if (row.beatRate > 0.0f) m_beatRate = row.beatRate;
    m_goalTime = row.goal;
    if (step == kVudiLateFirst) {
        owner->FlipFacing();
        m_goalTime = later ? 79.0f : 20.52f;
    }
    if (step == 13 && later) m_musicOffset -= kVudiLateOffsetPull;
    if (step == 21) owner->FlipFacing();
}

void VudiNPC::Sway() {
    const int32 n = m_beatCount;
    const bool third = n % 3 == 2;
    const VudiSwayRow row = VudiSwayFor(m_stepIndex, n);
    const f32 beat = 1.0f / m_beatRate;
    const bool eased = third ? row.thirdEased : row.otherEased;
    m_danceTween.m_begin = 0.0f;
    m_danceTween.m_change = 1.0f;
    m_danceTween.Start(eased ? kTweenCurve_Linear : kTweenCurve_OutQuad,
                       (third ? row.thirdTime : row.otherTime) * beat);
    m_danceTween.Update(m_beatClock);
    const f32 amplitude = third ? row.third : row.other;
    const f32 side = VudiSwayLeft(m_stepIndex, n) ? -1.0f : 1.0f;
    NPCEntity* owner = Owner();
    owner->SetPosition(owner->GetPosition() +
                       tbVector3(side * (1.0f - m_danceTween.m_value) * amplitude * m_lastDt, 0.0f, 0.0f));
}

void VudiNPC::RunFigure() {
    NPCEntity* owner = Owner();
    const bool first = m_danceState.GetUpdateCount() < 2;
    const bool post = VudiIsPostCredits();
    const f32 f = post ? kVudiPostSpeed : 1.0f;
    const f32 dt = m_lastDt;
    switch (m_danceState.GetState()) {
        case kVudiFigure_Intro: RunIntroFigure(owner, first, post); break;
        case kVudiFigure_WalkIn: RunWalkIn(owner, dt); break;
        case kVudiFigure_Turn: RunTurnFigure(owner, first); break;
        case kVudiFigure_Loop:
            m_repeatCount = 0;
            if (first) {
                owner->FaceRight();
                if (m_stepIndex != 18 && m_stepIndex != 19 && m_pAnim) m_pAnim->PlaySequence("danceLoop", -1, f, true);
                m_beatCount = 0;
                m_halfBeatCount = 0;
                if (post)
                    DanceStepAfterCredits();
                else
                    DanceStep();
            }
            Sway();
            break;
        case kVudiFigure_Step1:
        case kVudiFigure_Step2:
        case kVudiFigure_Step3:
            if (first) {
                static const char* const kSteps[3] = {"danceStep1", "danceStep2", "danceStep3"};
                owner->FaceRight();
                if (m_pAnim) m_pAnim->PlaySequence(kSteps[m_danceState.GetState() - kVudiFigure_Step1], -1, 1.0f, true);
                m_nextFigure = kVudiFigure_Loop;
                m_beatsLeft = 6;
            }
            break;
        case kVudiFigure_Flip:
            if (first) {
                owner->FlipFacing();
                if (m_pAnim) m_pAnim->PlaySequence("danceStep1", -1, 1.0f, true);
                const int32 before = m_repeatCount++;
                m_nextFigure = before == 3 ? kVudiFigure_Loop : kVudiFigure_Flip;
                m_beatsLeft = 6;
            }
            break;
        case kVudiFigure_Hop:
            if (first) {
                if (m_danceState.GetPreviousState() == kVudiFigure_Hop) owner->FlipFacing();
                if (m_pAnim) m_pAnim->PlaySequence("danceStep3", 1, 1.0f, true);
                const int32 before = m_repeatCount++;
                m_nextFigure = before == 1 ? kVudiFigure_Loop : kVudiFigure_Hop;
                m_beatsLeft = 6;
            }
            break;
        case kVudiFigure_Face: RunFaceFigure(owner, first, dt); break;
        default: break;
    }
}

// The intro pose holds until the music reaches its cue; after the credits she walks in instead.
void VudiNPC::RunIntroFigure(NPCEntity* owner, bool first, bool post) {
    if (first) {
        if (post) {
            m_danceState.SetState(kVudiFigure_WalkIn);
        } else if (m_pAnim) {
            m_pAnim->PlaySequence("danceIntro", 1, 0.0f, true);
        }
        owner->FaceRight();
    }
    if (!tbGameFlow::HasTransition() && m_pAnim) {
        if (m_pAnim->GetSpeed() <= 0.0f) {
            if (gkWorld::Exists() && !gkWorld::GetInstance()->HasMusic()) PlayMusic(kMusic_Dance);
            if (IsMusicTimeInWindow(0.75f)) m_pAnim->SetSpeed(1.0f);
        }
    }
    if (m_pAnim && m_pAnim->IsPlaying("danceIntro") && m_pAnim->GetSpeed() > 0.0f && m_pAnim->GetLoopsRemaining() == 0)
        m_danceState.SetState(kVudiFigure_Loop);
}

// After the credits she walks in, stopping in the wind now and then, until the music calls the turn.
void VudiNPC::RunWalkIn(NPCEntity* owner, f32 dt) {
    if (m_state.GetTimeInState() > 1.0f && m_walkTimer > 100.0f) m_walkTimer = 0.0f;
    if (IsMusicTimeInWindow(1.6f) || IsMusicTimeInWindow(2.0f)) m_danceState.SetState(kVudiFigure_Turn);
    m_walkTimer -= dt;
    if (m_pAnim && !m_pAnim->IsPlaying("idleWindy")) {
        const f32 k = 0.5f + 0.5f * m_walkTimer / 1.2f, l = 2.3f * k;
        if (tbActor* companion = m_companion.Get())
            companion->SetPosition(companion->GetPosition() - tbVector3(l * dt, 0.0f, 0.0f));
        owner->SetPosition(owner->GetPosition() + tbVector3(l * dt, 0.0f, 0.0f));
        m_pAnim->SetSpeed(k);
        if (m_companionAnim) m_companionAnim->SetSpeed(0.75f * k);
    }
    if (m_walkTimer <= 0.0f && m_pAnim) {
        if (!m_pAnim->IsPlaying("idleWindy")) {
            if (m_companionAnim) m_companionAnim->PlaySequence("idle", -1, 1.0f, false);
            m_pAnim->PlaySequence("idleWindy", -1, 0.75f, false);
            m_walkTimer = 0.8f;
        } else {
            if (m_companionAnim) m_companionAnim->PlaySequence("runLoop", -1, 1.0f, false);
            m_pAnim->PlaySequence("walk", -1, 0.75f, false);
            m_walkTimer = 0.4f;
        }
    }
}

// Centred in the view and darkened, she turns a frame on each of the music's cues, lights up and
// dances.
void VudiNPC::RunTurnFigure(NPCEntity* owner, bool first) {
    static const f32 kFrameTimes[5] = {1.05f, 2.3f, 3.6f, 4.1f, 4.6f};
    if (first) {
        if (const tbGameCamera* camera = Camera())
            owner->SetPosition(tbVector3(camera->GetPosition().x, owner->GetPosition().y, owner->GetPosition().z));
        if (m_pAnim) {
            m_pAnim->PlaySequence("danceIntro", 1, 0.0f, true);
            m_pAnim->GetRenderObject().m_tint = kVudiTurnBlack;
            if (PaletteManager* palettes = PaletteManager::Exists() ? PaletteManager::GetInstance() : nullptr)
                m_pAnim->SetOverridePalette(palettes->GetPalette(kVudiTurnPalette, true));
            m_pAnim->Update(0.0f);
        }
        if (m_companionAnim) m_companionAnim->SetVisible(false);
    }
    for (int32 i = 0; i < 5; ++i) {
        if (IsMusicTimeInWindow(kFrameTimes[i]) && m_pAnim) m_pAnim->SetFrame(i);
    }
    if (IsMusicTimeInWindow(3.6f) && m_pAnim) m_pAnim->GetRenderObject().m_tint = kVudiTurnWhite;
    if (IsMusicTimeInWindow(6.5f) && m_pAnim) m_pAnim->SetSpeed(1.0f);
    if (IsMusicTimeInWindow(10.4f)) m_danceState.SetState(kVudiFigure_Loop);
}

// Facing the view she sways to one side and the other on the beats.
void VudiNPC::RunFaceFigure(NPCEntity* owner, bool first, f32 dt) {
    if (first) {
        owner->FaceRight();
        if (m_pAnim) m_pAnim->PlaySequence("danceStepFace", -1, 1.0f, true);
        m_nextFigure = kVudiFigure_Step3;
        m_beatsLeft = 6;
        m_beatCount = 0;
        m_halfBeatCount = 0;
    }
    const f32 beat = 1.0f / m_beatRate;
    m_danceTween.m_begin = 0.0f;
    m_danceTween.m_change = 1.0f;
    m_danceTween.Start(kTweenCurve_OutQuad, beat * 0.5f);
    m_danceTween.Update(m_beatClock);
    const f32 side = (m_beatCount & 1) ? -1.0f : 1.0f;
    owner->SetPosition(owner->GetPosition() + tbVector3(side * 5.0f * (1.0f - m_danceTween.m_value) * dt, 0.0f, 0.0f));
}
