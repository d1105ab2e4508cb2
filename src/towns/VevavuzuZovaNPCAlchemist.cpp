// The king's two other dances on the same clock and beats as the pond dance: the alchemist
// campaign's dance at the pond, with temporary fish thrown for every jump, and the fish
// performance beside three NPCs in any other level, timed by the performance clock.
#include <cmath>
#include <cstring>

#include "anim/tbAnimComponent.h"
#include "core/tbLogOnce.h"
#include "effects/MusicNoteEffect.h"
#include "framework/SaveManager.h"
#include "towns/VevavuzuFish.h"
#include "towns/VevavuzuZovaNPC.h"
#include "world/tbEnv.h"

namespace {

constexpr int32 kAlchemistMoveCount = 17;
constexpr int32 kAlchemistPatternCount = 13;
constexpr int32 kPerformanceMoveCount = 14;
constexpr int32 kPerformancePatternCount = 7;
constexpr int32 kAlchemistKeep = -1;
constexpr f32 kAlchemistPhaseNone = 1.0e9f;
constexpr f32 kAlchemistEndTime = 64.5f;
constexpr int32 kAlchemistSound_Land = 439, kAlchemistSound_Slide = 248;
/// How far the king slides away from or across the pond's centre.
constexpr f32 kSlideAway = 32.0f, kSlideAcross = 5.6f;
constexpr f32 kRiseCues[] = {22.32f, 22.55f, 22.85f, 23.16f};
constexpr f32 kHopStart = 24.5f, kHopDrop = 25.9f, kFinalStart = 62.2f;

enum AlchemistFrom : uint8 { kFromLeft = 0, kFromRight = 1, kFromCentre = 2 };

/// One row of the alchemist timeline: it holds up to `upTo` (below it when `below` is set).
struct AlchemistRow {
    f32 upTo;
    bool below;
    int8 move;
    int8 pattern;
    f32 phase;  ///< in beats
    bool forced;
};
constexpr AlchemistRow kAlchemistTimeline[] = {
    {5.8f, false, 0, 0, -0.15f, false},
    {9.2f, false, 2, 0, -0.15f, false},
    {14.0f, true, 3, 1, -0.15f, false},
    {18.7f, false, 4, 1, -0.15f, false},
    {20.0f, false, 5, 3, 0.0f, false},
    {22.05f, false, 0, 3, 0.0f, true},
    {26.05f, false, 16, 3, 0.0f, true},
    {29.3f, false, 11, 4, -0.33f, false},
    {32.4f, false, 12, 4, -0.33f, false},
    {34.1f, false, 5, 7, -0.29f, false},
    {39.0f, false, 14, 7, -0.29f, false},
    {39.25f, false, 0, 7, 0.0f, false},
    {42.7f, false, 7, 8, 0.2f, false},
    {45.85f, false, 8, 8, 0.2f, false},
    {52.2f, false, 9, 9, 0.2f, false},
    {58.7f, false, 10, 10, 0.2f, false},
    {61.5f, false, 13, 11, 0.2f, false},
    {80.0f, false, 15, 12, 0.2f, false},
    {1.0e9f, false, kAlchemistKeep, kAlchemistKeep, kAlchemistPhaseNone, false},
};

/// Pairs of temporary fish, k from `k0` to `k1`: both move `xk` a step; delays and hangs are in
/// beats.
struct TempPairRow {
    int8 pattern;
    int8 k0, k1;
    uint8 fromA;
    f32 xa;
    uint8 fromB;
    f32 xb, xk;
    f32 vxa, vya, vxb, vyb;
    int8 beats;
    f32 depth, depthChange, hang, delay0, delayK;
    bool dancer;
};
constexpr TempPairRow kAlchemistPairs[] = {
    {1, 1, 4, kFromCentre, -8.8f, kFromRight, 0.0f, 0.0f, 22.0f, 44.0f, -22.0f, 44.0f, 1, 11.0f, -2.0f, 0.0f, 0.0f,
     0.5f, false},
    {1, 1, 4, kFromCentre, -4.0f, kFromRight, 0.0f, 0.0f, 18.0f, 51.0f, -18.0f, 51.0f, 5, 2.0f, 4.0f, 0.0f, 0.0f, 0.5f,
     false},
    {1, 1, 4, kFromRight, 1.6f, kFromRight, 4.8f, 0.0f, -28.0f, 48.0f, -28.0f, 48.0f, 9, 8.0f, -6.0f, 0.0f, 0.0f, 0.5f,
     false},
    {1, 0, 5, kFromLeft, -0.8f, kFromLeft, 1.6f, -0.48f, 25.0f, 52.0f, 25.0f, 52.0f, 12, 8.0f, 3.0f, 0.0f, 0.5f, 0.5f,
     false},
    {1, 1, 4, kFromRight, 2.4f, kFromRight, 0.0f, 0.0f, -26.0f, 52.0f, -26.0f, 52.0f, 17, 4.0f, -3.0f, 0.0f, 0.0f, 0.5f,
     false},
    {1, 0, 5, kFromRight, -28.8f, kFromRight, -30.4f, -3.2f, 12.0f, 50.0f, 12.0f, 50.0f, 20, 8.0f, 3.0f, 0.0f, 0.5f,
     0.5f, false},
    {4, 0, 0, kFromRight, -12.8f, kFromRight, -11.2f, 0.0f, 20.0f, 45.0f, 20.0f, 45.0f, 9, 3.0f, 3.0f, 0.0f, 0.0f, 0.0f,
     false},
    {4, 0, 0, kFromRight, -11.2f, kFromRight, -9.6f, 0.0f, 20.0f, 40.0f, 20.0f, 40.0f, 9, 5.0f, 3.0f, 0.0f, 0.5f, 0.0f,
     false},
    {4, 0, 0, kFromRight, -9.6f, kFromRight, -8.0f, 0.0f, 20.0f, 35.0f, 20.0f, 35.0f, 9, 7.0f, 3.0f, 0.0f, 1.0f, 0.0f,
     false},
    {4, 0, 0, kFromLeft, 12.8f, kFromLeft, 11.2f, 0.0f, -20.0f, 45.0f, -20.0f, 45.0f, 13, 3.0f, 3.0f, 0.0f, 0.0f, 0.0f,
     false},
    {4, 0, 0, kFromLeft, 11.2f, kFromLeft, 9.6f, 0.0f, -20.0f, 40.0f, -20.0f, 40.0f, 13, 4.0f, 3.0f, 0.0f, 0.5f, 0.0f,
     false},
    {4, 0, 0, kFromLeft, 9.6f, kFromLeft, 8.0f, 0.0f, -20.0f, 35.0f, -20.0f, 35.0f, 13, 7.0f, 3.0f, 0.0f, 1.0f, 0.0f,
     false},
    {7, 0, 2, kFromRight, -2.08f, kFromRight, -8.0f, -9.6f, -2.0f, 45.0f, 2.0f, 45.0f, 5, 4.0f, 0.0f, 1.0f, 1.0f, 0.5f,
     true},
    {7, 0, 3, kFromLeft, 2.08f, kFromLeft, 8.0f, 9.6f, 2.0f, 45.0f, -2.0f, 45.0f, 9, 2.0f, 0.0f, 1.0f, 0.5f, 0.5f,
     true},
    {8, 0, 5, kFromCentre, -16.0f, kFromCentre, 16.0f, 0.0f, 24.0f, 46.0f, -24.0f, 46.0f, 1, 8.0f, 0.0f, 0.0f, 0.0f,
     0.5f, false},
    {8, 0, 5, kFromCentre, -16.0f, kFromCentre, 16.0f, 0.0f, 24.0f, 46.0f, -24.0f, 46.0f, 5, 2.0f, 0.0f, 0.0f, 0.0f,
     0.5f, false},
    {9, 0, 5, kFromCentre, -16.0f, kFromCentre, 16.0f, 0.0f, 24.0f, 46.0f, -24.0f, 46.0f, 1, 2.0f, 8.0f, 0.0f, 0.0f,
     0.5f, false},
    {9, 0, 5, kFromCentre, -16.0f, kFromCentre, 16.0f, 0.0f, 24.0f, 46.0f, -24.0f, 46.0f, 5, 10.0f, -8.0f, 0.0f, 0.0f,
     0.5f, false},
};

/// One temporary fish; delays and hangs in beats.
struct TempFishRow {
    int8 pattern;
    uint8 from;
    f32 x, vx, vy;
    int8 beats;
    f32 depth, depthChange, hang, delay;
    bool dancer;
};

/// The row's jump from `x`, its beats `beat` seconds long.
VevavuzuZovaNPC::FishJump TempFishJump(const TempFishRow& row, f32 x, f32 beat) {
    VevavuzuZovaNPC::FishJump jump;
    jump.x = x;
    jump.velocity = tbVector3(row.vx, row.vy, 0.0f);
    jump.beats = row.beats;
    jump.depth = row.depth;
    jump.depthChange = row.depthChange;
    jump.hang = row.hang * beat;
    jump.launchDelay = row.delay * beat;
    jump.dancer = row.dancer;
    return jump;
}
constexpr TempFishRow kAlchemistSingles[] = {
    {4, kFromRight, -6.4f, -22.0f, 31.0f, 10, 8.0f, -3.0f, 1.0f, 0.0f, true},
    {4, kFromLeft, 2.8f, 22.0f, 31.0f, 14, 8.0f, 3.0f, 1.0f, 0.0f, true},
    {10, kFromLeft, 1.6f, 14.0f, 47.0f, 2, 7.0f, -3.0f, 1.0f, 0.0f, true},
    {10, kFromLeft, 1.6f, 16.0f, 42.0f, 2, 7.0f, -3.0f, 1.0f, 0.5f, true},
    {10, kFromLeft, 25.6f, -14.0f, 47.0f, 2, 7.0f, -3.0f, 1.0f, 0.0f, true},
    {10, kFromLeft, 25.6f, -16.0f, 42.0f, 2, 7.0f, -3.0f, 1.0f, 0.5f, true},
    {10, kFromRight, -1.6f, -14.0f, 47.0f, 5, 7.0f, -3.0f, 1.0f, 0.0f, true},
    {10, kFromRight, -1.6f, -16.0f, 42.0f, 5, 7.0f, -3.0f, 1.0f, 0.5f, true},
    {10, kFromRight, -25.6f, 14.0f, 47.0f, 5, 7.0f, -3.0f, 1.0f, 0.0f, true},
    {10, kFromRight, -25.6f, 16.0f, 42.0f, 5, 7.0f, -3.0f, 1.0f, 0.5f, true},
    {10, kFromRight, -33.6f, 14.0f, 47.0f, 9, 7.0f, -3.0f, 1.0f, 0.5f, true},
    {10, kFromRight, -33.6f, 16.0f, 42.0f, 9, 7.0f, -3.0f, 1.0f, 1.0f, true},
    {10, kFromRight, -33.6f, 12.0f, 51.0f, 9, 7.0f, -3.0f, 1.0f, 0.0f, true},
    {10, kFromRight, -9.6f, -14.0f, 47.0f, 9, 7.0f, -3.0f, 1.0f, 0.5f, true},
    {10, kFromRight, -9.6f, -16.0f, 42.0f, 9, 7.0f, -3.0f, 1.0f, 1.0f, true},
    {10, kFromRight, -9.6f, -13.2f, 51.0f, 9, 7.0f, -3.0f, 1.0f, 0.0f, true},
    {10, kFromRight, -24.0f, 14.0f, 47.0f, 13, 7.0f, -3.0f, 1.0f, 0.5f, true},
    {10, kFromRight, -24.0f, 16.0f, 42.0f, 13, 7.0f, -3.0f, 1.0f, 0.0f, true},
    {10, kFromRight, -24.0f, 12.0f, 51.0f, 13, 7.0f, -3.0f, 1.0f, 1.0f, true},
    {10, kFromRight, 0.0f, -14.0f, 47.0f, 13, 7.0f, -3.0f, 1.0f, 0.5f, true},
    {10, kFromRight, 0.0f, -16.0f, 42.0f, 13, 7.0f, -3.0f, 1.0f, 0.0f, true},
    {10, kFromRight, 0.0f, -13.2f, 51.0f, 13, 7.0f, -3.0f, 1.0f, 1.0f, true},
    {12, kFromLeft, 7.2f, 22.0f, 31.0f, 1, 8.0f, 3.0f, 1.0f, 0.0f, true},
};
/// The alchemist's performance throws temporary fish of its own.
constexpr TempFishRow kPerformanceSingles[] = {
    {1, kFromRight, -41.6f, 14.0f, 47.0f, 1, 7.0f, -3.0f, 1.0f, 0.5f, true},
    {1, kFromRight, -41.6f, 16.0f, 42.0f, 1, 7.0f, -3.0f, 1.0f, 1.0f, true},
    {1, kFromRight, -41.6f, 13.2f, 51.0f, 1, 7.0f, -3.0f, 1.0f, 0.0f, true},
    {1, kFromRight, -17.6f, -14.0f, 47.0f, 1, 7.0f, -3.0f, 1.0f, 0.5f, true},
    {1, kFromRight, -17.6f, -16.0f, 42.0f, 1, 7.0f, -3.0f, 1.0f, 1.0f, true},
    {1, kFromRight, -17.6f, -13.2f, 51.0f, 1, 7.0f, -3.0f, 1.0f, 0.0f, true},
    {3, kFromRight, -22.4f, 14.0f, 47.0f, 1, 7.0f, -3.0f, 1.0f, 0.5f, true},
    {3, kFromRight, -22.4f, 16.0f, 42.0f, 1, 7.0f, -3.0f, 1.0f, 0.0f, true},
    {3, kFromRight, -22.4f, 13.2f, 51.0f, 1, 7.0f, -3.0f, 1.0f, 1.0f, true},
    {3, kFromRight, 1.6f, -14.0f, 47.0f, 1, 7.0f, -3.0f, 1.0f, 0.5f, true},
    {3, kFromRight, 1.6f, -16.0f, 42.0f, 1, 7.0f, -3.0f, 1.0f, 0.0f, true},
    {3, kFromRight, 1.6f, -13.2f, 51.0f, 1, 7.0f, -3.0f, 1.0f, 1.0f, true},
};

/// A fountain's arguments; its hang is `hang` seconds plus `hangBeats` beats, its delay step
/// is in beats.
struct FountainRow {
    int8 pattern;
    f32 spacing, vyStep, hang, hangBeats;
    int8 beats;
    f32 shift, vyBase, delayStep, depth;
    bool mirror;
};
/// The row's fountain, its beats `beat` seconds long.
VevavuzuZovaNPC::FishFountain FountainOf(const FountainRow& row, f32 beat) {
    VevavuzuZovaNPC::FishFountain fountain;
    fountain.spacing = row.spacing;
    fountain.vyStep = row.vyStep;
    fountain.hang = row.hang + row.hangBeats * beat;
    fountain.beats = row.beats;
    fountain.shift = row.shift;
    fountain.vyBase = row.vyBase;
    fountain.delayStep = row.delayStep * beat;
    fountain.depth = row.depth;
    fountain.mirror = row.mirror;
    return fountain;
}
constexpr FountainRow kAlchemistFountains[] = {
    {1, 1.5f, 5.0f, 0.75f, 0.0f, 25, 0.0f, 28.0f, 0.5f, 2.0f, false},
    {3, 1.0f, 3.5f, 5.1f, 0.0f, 5, -11.6f, 32.0f, 0.5f, 8.0f, true},
    {3, 1.0f, 3.5f, 5.1f, 0.0f, 5, 11.6f, 32.0f, 0.5f, 8.0f, true},
    {11, 1.5f, 5.0f, 0.0f, 2.0f, 1, -10.56f, 28.0f, 0.25f, 4.0f, true},
};
constexpr FountainRow kPerformanceFountains[] = {
    {2, 1.0f, 3.5f, 0.5f, 0.0f, 1, -11.2f, 34.0f, 0.5f, 8.0f, false},
    {4, 0.7f, 2.6f, 0.5f, 0.0f, 1, 13.6f, 38.0f, 0.5f, 8.0f, false},
    {4, 1.25f, 4.25f, 0.5f, 0.0f, 5, -4.8f, 30.0f, 0.5f, 8.0f, false},
};

/// One window of the performance; its end is T (25 s, 24 s for the alchemist) when `untilEnd`.
struct PerformanceRow {
    f32 upTo;
    bool untilEnd;
    int8 move, pattern, mode;
    const char* vivavo;
};
constexpr PerformanceRow kPerformanceTimeline[] = {
    {2.0f, false, 0, 1, 0, nullptr},    {4.0f, false, 1, 3, 3, nullptr},   {5.0f, false, 0, 2, 2, nullptr},
    {8.0f, false, 1, 4, 3, "music1"},   {12.0f, false, 4, 5, 4, nullptr},  {13.6f, false, 10, 5, 4, "music2"},
    {13.9f, false, 12, 5, 4, "music3"}, {14.5f, false, 12, 6, 4, nullptr}, {0.0f, true, 8, 6, 4, nullptr},
    {1.0e9f, false, 4, 5, 0, nullptr},
};
constexpr f32 kPerformanceEnd = 25.0f, kAlchemistPerformanceEnd = 24.0f;
constexpr f32 kNoteStart = 5.0f, kNoteGap = 0.26666667f, kNoteRest = 1.0666667f;
constexpr int32 kNotePalette = 345;

bool s_badAlchemistRowLogged = false;
bool s_badPerformanceRowLogged = false;

bool ZovaAlchemistCampaign() { return g_saveSlot.uPlayerType == kPlayerType_Devove; }

tbAnimComponent* SceneAnim(tbActor* actor) { return actor ? actor->FindComponent<tbAnimComponent>() : nullptr; }

/// The beat the per-update moves read; 0 to 3 and 0 to 7 are the usual cycles.
int32 Mod(int32 value, int32 n) { return ((value % n) + n) % n; }

}  // namespace

// ---- the alchemist dance ---------------------------------------------------------------------------

void VevavuzuZovaNPC::EnterAlchemistDance() {
    m_musicOffset = 0.0f;
    Play("danceSide", 0, 0.0f);
    m_beat = m_halfBeat = -1;
    m_beatsFound = 0;
    SetVisible(true);
    RestFish(VevavuzuFish::kState_Drop, false);
    m_fishPattern = m_zovaMove = 0;
}

void VevavuzuZovaNPC::UpdateAlchemistDance(f32 dt) {
    const f32 t = m_musicTime;
    const f32 p = m_beatPeriod;
    int32 move = m_zovaMove, pattern = m_fishPattern;
    bool forced = false;
    for (const AlchemistRow& row : kAlchemistTimeline) {
        if (row.below ? t >= row.upTo : t > row.upTo) continue;
        if (row.move >= kAlchemistMoveCount || row.pattern >= kAlchemistPatternCount) {
            tbLogOnce(s_badAlchemistRowLogged,
                      "VevavuzuZovaNPC: an alchemist timeline row names move %d, pattern %d; skipped\n", row.move,
                      row.pattern);
            continue;
        }
        if (row.move != kAlchemistKeep) move = row.move;
        if (row.pattern != kAlchemistKeep) pattern = row.pattern;
        if (row.phase != kAlchemistPhaseNone) m_beatPhase = row.phase * p;
        forced = row.forced;
        break;
    }
    if (move != m_zovaMove && (m_beatFlag || forced)) {
        m_halfBeat = 0;
        m_beat = 0;
        m_zovaMove = move;
        StartAlchemistMove(move);
    }
    if (m_beatFlag && pattern != m_fishPattern) {
        m_fishPattern = pattern;
        SpawnAlchemistPattern(pattern);
    }
    UpdateAlchemistMove(dt);
    if (m_beatFlag && m_fishPattern >= 1 && m_fishPattern <= 12 && m_fishPattern != 6) TickFish(true);

    if (m_music.IsEmpty() || (m_beatFlag && t > kAlchemistEndTime && m_state.GetUpdateCount() > 3)) {
        SetPosition(m_spawnPos);
        Play("danceSide", 0, 0.0f);
        Shake(8.0f, 0.4f);
        PlaySound(kAlchemistSound_Land, 0.75f);
        FaceRight();
        RestoreOffset();
        m_state.SetState(m_firstDance ? kState_Talk : (m_pourAfterDance ? kState_Pour : kState_DanceOver));
    }
}

void VevavuzuZovaNPC::StartAlchemistMove(int32 move) {
    const tbVector3 centre(m_pond.GetCenterRef().x, m_spawnPos.y, m_spawnPos.z);
    switch (move) {
        case 7:
        case 10:
        case 13: Play("danceWiggle", 0, 0.0f); break;
        case 8: Play("danceFront2", 0, 0.0f); break;
        case 11:
            m_moveFrom = m_spawnPos;
            m_moveTo = centre;
            SetPosition(m_moveTo);
            Play("danceSide", 0, 0.0f);
            SetDepthFraction(0.0f);
            Shake(8.0f, 0.4f);
            PlaySound(kAlchemistSound_Land, 0.75f);
            break;
        case 14: break;
        case 15:
            Play("spit", 0, 0.0f);
            FaceRight();
            PlayStepSound();
            m_moveFrom = m_spawnPos;
            m_moveTo = m_spawnPos + tbVector3(0.0f, 3.2f, 0.0f);
            StartTween(kTweenCurve_InOutQuad, 2.0f);
            break;
        case 16:
            Play("danceSide", 0, 0.0f);
            Play("danceFront2", 0, 0.0f);
            m_moveFrom = tbVector3(centre.x, m_spawnPos.y - 8.0f, m_spawnPos.z);
            m_moveTo = centre;
            StartTween(kTweenCurve_Linear, 5.0f * m_beatPeriod);
            m_risePhase = 0;
            break;
        default: Play("danceSide", 0, 0.0f); break;
    }
}

bool VevavuzuZovaNPC::Flip(bool& flipped) {
    if (flipped) return false;
    FrameFlip();
    PlayStepSound();
    flipped = true;
    return true;
}

bool VevavuzuZovaNPC::RuleFlip(bool& flipped, int32 beatMax, int32 halfBeatAt) {
    if (m_beatFlag && Mod(m_beat, 4) <= beatMax) return Flip(flipped);
    if (m_halfBeatFlag && Mod(m_halfBeat, 8) == halfBeatAt) return Flip(flipped);
    return false;
}

void VevavuzuZovaNPC::Slide(f32 x, f32 seconds) {
    PlaySound(kAlchemistSound_Slide, 0.4f);
    m_moveFrom = GetPosition();
    m_moveTo = tbVector3(x, m_moveFrom.y, m_moveFrom.z);
    StartTween(kTweenCurve_OutSine, seconds);
}

void VevavuzuZovaNPC::Bob(bool flip, bool& flipped) {
    if (!m_beatFlag) return;
    static constexpr f32 kBobDepths[] = {0.5f, 0.25f, 0.75f, 0.5f};
    Translate(tbVector3(Mod(m_beat, 8) <= 2 ? -1.6f : 1.6f, 0.0f, 0.0f));
    if (flip) Flip(flipped);
    SetDepthFraction(kBobDepths[Mod(m_beat, 4)]);
    if (m_beat != 0 && Mod(m_beat, 4) == 0) FlipFacing();
}

void VevavuzuZovaNPC::UpdateAlchemistMove(f32 dt) {
    const f32 c = m_pond.GetCenterRef().x;
    const f32 p = m_beatPeriod;
    const tbVector3 pos = GetPosition();
    const int32 b = m_beat, h = m_halfBeat;
    const bool beat = m_beatFlag, half = m_halfBeatFlag;
    const bool toFrameZero = m_anim->GetFrame() == 0 && m_lastFrame != 0;
    bool flipped = false;
    const int32 move = m_zovaMove;
    if ((move == 4 || move == 5 || move == 14) && !m_tween.IsDone()) MoveByTween(dt);
    switch (move) {
        case 1: RuleFlip(flipped, 1, 3); break;
        case 2: UpdateAlchemist2(b, beat, flipped); break;
        case 3: UpdateAlchemist3(b, beat, flipped); break;
        case 4: UpdateAlchemist4(c, p, pos, b, beat, flipped); break;
        case 5:
            if (beat && Mod(b, 4) == 0) {
                const f32 side = pos.x < c ? -1.0f : 1.0f;
                FaceDirection(side);
                Slide(c + side * kSlideAway, 3.0f * p);
            }
            break;
        case 6:
            if (beat) Flip(flipped);
            break;
        case 7: UpdateAlchemist7(b, h, beat, half, flipped); break;
        case 8: UpdateAlchemist8(b, beat, toFrameZero, flipped); break;
        case 9: UpdateAlchemist9(b, beat, half, toFrameZero, flipped); break;
        case 10: Bob(true, flipped); break;
        case 11:
            if (beat && b != 0 && Mod(b, 4) == 0) FlipFacing();
            if (beat && Mod(b, 4) > 1) Flip(flipped);
            if (half && Mod(h, 8) == 3) Flip(flipped);
            break;
        case 12: UpdateAlchemist12(b, beat, flipped); break;
        case 13: UpdateAlchemist13(h, half); break;
        case 14: UpdateAlchemist14(c, p, pos, b, beat); break;
        case 15: UpdateAlchemist15(dt, toFrameZero); break;
        case 16: UpdateAlchemist16(dt, flipped); break;
        default: break;
    }
}

void VevavuzuZovaNPC::UpdateAlchemist2(const int32 b, const bool beat, bool flipped) {
    RuleFlip(flipped, 1, 3);
    if (beat && Mod(b, 8) == 4) {
        Play("danceSide2", 0, 0.0f);
        m_anim->SetFrame(1);
    } else if (beat && Mod(b, 4) == 1 && m_anim->IsPlaying("danceSide2")) {
        Play("danceSide", 0, 0.0f);
    }
}

void VevavuzuZovaNPC::UpdateAlchemist3(const int32 b, const bool beat, bool flipped) {
    if (beat && Mod(b, 4) == 0) {
        if (Mod(b, 32) == 8) {
            Play("danceFront2", 0, 0.0f);
        } else if (m_anim->IsPlaying("danceFront") || m_anim->IsPlaying("danceFront2")) {
            Play("danceSide", 0, 0.0f);
            FlipFacing();
        } else {
            Play("danceFront", 0, 0.0f);
        }
    }
    RuleFlip(flipped, 1, 3);
}

void VevavuzuZovaNPC::UpdateAlchemist4(const f32 c, const f32 p, const tbVector3& pos, const int32 b, const bool beat,
                                       bool flipped) {
    RuleFlip(flipped, 1, 3);
    if (beat && Mod(b, 4) == 0) {
        if (pos.x < c) {
            FaceLeft();
            Slide(c + kSlideAcross, 2.1f * p);
        } else {
            FaceRight();
            Slide(c - kSlideAcross, 2.1f * p);
        }
        if (Mod(b, 32) == 8) Play("danceSide2", 0, 0.0f);
    }
}

void VevavuzuZovaNPC::UpdateAlchemist7(const int32 b, const int32 h, const bool beat, const bool half, bool flipped) {
    if (beat && Mod(b, 8) == 4) FlipFacing();
    if (RuleFlip(flipped, 2, 5)) {
        switch (Mod(b, 4)) {
            case 0: SetDepthFraction(0.75f); break;
            case 1: SetDepthFraction(0.2f); break;
            case 2: SetDepthFraction(half && Mod(h, 8) == 5 ? 0.2f : 0.75f); break;
            default: break;
        }
    }
}

void VevavuzuZovaNPC::UpdateAlchemist8(const int32 b, const bool beat, const bool toFrameZero, bool flipped) {
    SetDepthFraction(0.0f);
    if (beat && Mod(b, 8) == 4) {
        Play("danceWiggle", -1, 10.0f);
        FaceRight();
    }
    if (beat && Mod(b, 16) == 6) FaceLeft();
    if (m_anim->IsPlaying("danceWiggle")) {
        if (toFrameZero) PlayStepSound();
    } else {
        FaceRight();
        RuleFlip(flipped, 2, 5);
    }
}

void VevavuzuZovaNPC::UpdateAlchemist9(const int32 b, const bool beat, const bool half, const bool toFrameZero,
                                       bool flipped) {
    if (beat) {
        if (Mod(b, 32) == 0) FaceRight();
        if (Mod(b, 32) == 4) FlipFacing();
        if (Mod(b, 22) == 8) {
            Play("danceWiggle", 0, 0.0f);
            FaceLeft();
        }
    }
    if (m_anim->IsPlaying("danceWiggle")) {
        if (toFrameZero) {
            PlayStepSound();
        } else if ((half && b > 11) || beat) {
            FlipFacing();
            PlayStepSound();
            const f32 quarter = m_maxJumpDepth + (m_minJumpDepth - m_maxJumpDepth) * 0.25f;
            SetDepthFraction(std::fabs(GetKingDepth() - quarter) < 0.01f ? 0.5f : 0.25f);
        }
    } else {
        RuleFlip(flipped, 2, 5);
        SetDepthFraction(0.5f);
    }
}

void VevavuzuZovaNPC::UpdateAlchemist12(const int32 b, const bool beat, bool flipped) {
    Bob(false, flipped);
    if (beat) {
        const int32 k = Mod(b, 8);
        if (k == 2 || k == 6) {
            Play("spit", -1, 0.0f);
            PlayStepSound();
        } else if (k == 3 || k == 7) {
            Play("danceFront", -1, 0.0f);
            PlayStepSound();
        } else if (!m_anim->IsPlaying("danceFront")) {
            Flip(flipped);
        } else {
            Play("danceSide", 0, 0.0f);
            PlayStepSound();
        }
    }
}

void VevavuzuZovaNPC::UpdateAlchemist13(const int32 h, const bool half) {
    SetDepthFraction(0.0f);
    SetPosition(m_spawnPos);
    if (half) {
        const int32 k = Mod(h, 8);
        if (k < 4) {
            FlipFacing();
            PlayStepSound();
        }
        if (k == 0) Play("danceWiggle", 0, 0.0f);
        if (k == 3) {
            if (Mod(h, 16) == 11) {
                Play("danceWiggle", -1, 8.0f);
            } else {
                Play("danceWiggle", 1, 8.0f);
            }
        }
    }
}

void VevavuzuZovaNPC::UpdateAlchemist14(const f32 c, const f32 p, const tbVector3& pos, const int32 b,
                                        const bool beat) {
    if (beat && Mod(b, 4) == 0 && b < 10) {
        if (Mod(b, 32) == 8) {
            Play("danceSide", 0, 0.0f);
            Slide(c, 4.0f * p);
        } else {
            Play("danceSide2", 0, 0.0f);
            Slide(pos.x < c ? c + kSlideAway : c - kSlideAway, 4.0f * p);
        }
        SetDepthFraction(0.5f);
    }
}

void VevavuzuZovaNPC::UpdateAlchemist15(f32 dt, const bool toFrameZero) {
    if (MusicCrossed(kFinalStart)) {
        Play("danceSide", -1, 8.0f);
        FaceRight();
    }
    if (MusicCrossed(kAlchemistEndTime)) {
        m_moveFrom = GetPosition();
        m_moveTo = tbVector3(m_moveFrom.x, m_spawnPos.y, m_moveFrom.z);
        RestoreOffset();
        StartTween(kTweenCurve_Linear, 0.13f);
    }
    if (m_musicTime >= kFinalStart && !m_tween.IsDone()) MoveByTween(dt);
    if (toFrameZero) PlayStepSound();
}

void VevavuzuZovaNPC::UpdateAlchemist16(f32 dt, bool flipped) {
    bool cue = false;
    for (f32 at : kRiseCues) cue = cue || MusicCrossed(at);
    if (cue) StartAlchemistMove(16);
    if (MusicCrossed(kHopStart)) {
        m_moveFrom = GetPosition();
        m_moveTo = m_moveFrom + tbVector3(0.0f, 3.2f, 0.0f);
        StartTween(kTweenCurve_InOutQuad, 1.4f);
        m_shake.SetMagnitude(20.0f);
        m_risePhase = 2;
    }
    if (MusicCrossed(kHopDrop)) {
        const tbVector3 ground = m_moveFrom;
        m_moveFrom = GetPosition();
        m_moveTo = ground;
        RestoreOffset();
        StartTween(kTweenCurve_Linear, 0.12f);
        m_risePhase = 3;
    }
    if (m_risePhase == 0) {
        MoveByTween(dt);
        Shake(2.0f, 0.1f);
        Flip(flipped);
        SetDepthFraction(m_tween.m_value);
        if (m_tween.IsDone()) {
            SetDepthFraction(1.0f);
            Play("danceFront2", -1, 8.0f);
            m_risePhase = 1;
        }
    } else if (m_risePhase == 2) {
        MoveByTween(dt);
        m_shake.Update(dt);
        m_anim->SetOffset(m_animOffset + m_shake.GetOffset() * 0.04f);
    } else if (m_risePhase == 3) {
        MoveByTween(dt);
    }
}

void VevavuzuZovaNPC::SpawnAlchemistPattern(int32 pattern) {
    const f32 p = m_beatPeriod;
    for (const TempPairRow& row : kAlchemistPairs) {
        if (row.pattern != pattern) continue;
        for (int32 k = row.k0; k <= row.k1; ++k) {
            const f32 delay = (row.delay0 + row.delayK * f32(k)) * p;
            const f32 shift = row.xk * f32(k);
            FishJump jump;
            jump.beats = row.beats;
            jump.depth = row.depth;
            jump.depthChange = row.depthChange;
            jump.hang = row.hang * p;
            jump.launchDelay = delay;
            jump.dancer = row.dancer;
            jump.x = PondX(row.fromA, row.xa + shift);
            jump.velocity = tbVector3(row.vxa, row.vya, 0.0f);
            SpawnFishJump(jump);
            jump.x = PondX(row.fromB, row.xb + shift);
            jump.velocity = tbVector3(row.vxb, row.vyb, 0.0f);
            SpawnFishJump(jump);
        }
    }
    for (const TempFishRow& row : kAlchemistSingles) {
        if (row.pattern != pattern) continue;
        SpawnFishJump(TempFishJump(row, PondX(row.from, row.x), p));
    }
    for (const FountainRow& row : kAlchemistFountains) {
        if (row.pattern != pattern) continue;
        SpawnFishFountain(FountainOf(row, p));
    }
    if (pattern == 8 || pattern == 9) {
        // A fan of sixteen pairs crossing from the two sides.
        const f32 c = m_pond.GetCenterRef().x;
        for (int32 i = 0; i < 16; ++i) {
            const f32 u = pattern == 8 ? (i < 8 ? 0.025f * f32(i) : 0.025f * f32(8 - i))
                                       : (i < 8 ? 0.025f * f32(i) : 0.025f * f32(16 - i));
            const f32 base = pattern == 8 ? 0.401f : 0.101f;
            const f32 a = u - base;
            const f32 delay = f32(i + 1) * p * 0.25f;
            FishJump jump;
            jump.beats = 9;
            jump.depth = 1.2f * f32(i);
            jump.depthChange = -4.0f;
            jump.launchDelay = delay;
            jump.x = c + 16.0f;
            jump.velocity = tbVector3(52.0f * std::sin(a), 52.0f * std::cos(a), 0.0f);
            SpawnFishJump(jump);
            jump.x = c - 16.0f;
            jump.velocity = tbVector3(52.0f * std::sin(-a), 52.0f * std::cos(-a), 0.0f);
            SpawnFishJump(jump);
        }
    }
}

// ---- the fish performance ----------------------------------------------------------------------------

void VevavuzuZovaNPC::EnterPerformance() {
    Play("danceSide", 0, 0.0f);
    SetVisible(true);
    m_musicOffset = 0.1f;
    m_beat = m_halfBeat = -1;
    m_beatsFound = 0;
    m_zovaMove = m_fishPattern = 0;
}

void VevavuzuZovaNPC::SetSceneMode(tbActor* actor, int32 mode) {
    tbAnimComponent* anim = SceneAnim(actor);
    if (!anim) return;
    switch (mode) {
        case 0: anim->PlaySequence("idleLeft", -1, 1.0f, false); break;
        case 1: anim->PlaySequence("idleRight", -1, 1.0f, false); break;
        case 2:
        case 3: {
            const char* turn = mode == 2 ? "turnLeft" : "turnRight";
            const char* idle = mode == 2 ? "idleLeft" : "idleRight";
            if (anim->IsPlaying(idle)) break;
            if (!anim->IsPlaying(turn)) {
                anim->PlaySequence(turn, 1, 1.0f, true);
            } else if (anim->GetLoopsRemaining() == 0) {
                anim->PlaySequence(idle, -1, 1.0f, true);
            }
            break;
        }
        default: anim->PlaySequence("idle", -1, 1.25f, false); break;
    }
}

void VevavuzuZovaNPC::UpdatePerformance(f32 dt) {
    m_performanceClock += dt;
    m_beatPhase = 0.0f;
    const f32 t = m_musicTime;
    const bool alchemist = ZovaAlchemistCampaign();

    if (m_vivavo && t > kNoteStart) {
        m_noteTimer -= dt;
        if (m_noteTimer <= 0.0f) {
            tbAnimComponent* anim = SceneAnim(m_vivavo);
            const tbVector3 node = anim ? anim->GetNodePosition("note_point", -1) : tbVector3();
            tbVector3 direction(m_vivavo->IsFacingLeft() ? 1.0f : -1.0f, 1.0f, 0.0f);
            if (anim && anim->IsPlaying("music2")) direction.x = -direction.x;
            GetEnv()->AddActor(
                new MusicNoteEffect(GetEnv(), m_vivavo->GetPosition() + node, direction, false, kNotePalette));
            ++m_noteCount;
            m_noteTimer = m_noteCount % 4 == 0 ? kNoteRest : kNoteGap;
        }
    }

    const f32 end = alchemist ? kAlchemistPerformanceEnd : kPerformanceEnd;
    int32 move = m_zovaMove, pattern = m_fishPattern, mode = 0;
    for (const PerformanceRow& row : kPerformanceTimeline) {
        if (t > (row.untilEnd ? end : row.upTo)) continue;
        if (row.move >= kPerformanceMoveCount || row.pattern >= kPerformancePatternCount) {
            tbLogOnce(s_badPerformanceRowLogged,
                      "VevavuzuZovaNPC: a performance row names move %d, pattern %d; skipped\n", row.move, row.pattern);
            continue;
        }
        move = row.move;
        pattern = row.pattern;
        mode = row.mode;
        if (row.vivavo) {
            if (tbAnimComponent* anim = SceneAnim(m_vivavo)) anim->PlaySequence(row.vivavo, -1, 1.0f, false);
        }
        break;
    }
    if (move == 12 && m_zovaMove != 12) {
        // The drop from the hop, if the beats have not brought it yet.
        RestoreOffset();
        const tbVector3 top = m_moveFrom;
        m_moveFrom = GetPosition();
        m_moveTo = top;
        StartTween(kTweenCurve_Linear, 0.18f);
        m_zovaMove = 12;
    }
    SetSceneMode(m_sceneActorA, mode);
    SetSceneMode(m_vevavuzuL, mode);

    if (m_beatFlag && move != m_zovaMove) {
        m_beat = 0;
        m_zovaMove = move;
        StartPerformanceMove(move);
    }
    static constexpr int32 kAsPondMove[kPerformanceMoveCount] = {0, 0, -1, 2, 3, 4, -1, 6, 7, -1, 9, 10, 11, 12};
    const int32 pondMove = kAsPondMove[m_zovaMove];
    if (pondMove >= 0) UpdatePondMove(pondMove, dt, {11, 12, 4, 13.0f});

    if (m_beatFlag && pattern != m_fishPattern) {
        m_fishPattern = pattern;
        QueuePerformancePattern(pattern);
    }
    if (m_halfBeatFlag && m_fishPattern >= 1 && m_fishPattern <= 6) TickFish(true);
}

void VevavuzuZovaNPC::StartPerformanceMove(int32 move) {
    switch (move) {
        case 0:
            FaceRight();
            Play("danceSide", 0, 0.0f);
            break;
        case 1:
            FaceLeft();
            Play("danceSide", 0, 0.0f);
            break;
        case 2: Play("danceSide2", -1, 10.0f, false); break;
        case 6: m_anim->SetSpeed(0.0f); break;
        case 7: Play("danceFront2", -1, 0.0f); break;
        case 8: Play(ZovaAlchemistCampaign() ? "danceWiggle" : "danceFront2", -1, 10.0f, false); break;
        case 9: Play("danceFront", -1, 1.0f, false); break;
        case 10:
            m_moveFrom = GetPosition();
            m_moveTo = m_moveFrom + tbVector3(0.0f, 3.2f, 0.0f);
            StartTween(kTweenCurve_InOutQuad, 1.5f);
            Play("danceFront", -1, 0.0f);
            break;
        case 13:
            Play("spit", -1, 1.0f);
            FaceRight();
            break;
        default: Play("danceSide", 0, 0.0f); break;
    }
}

void VevavuzuZovaNPC::QueuePerformancePattern(int32 pattern) {
    const f32 c = m_pond.GetCenterRef().x;
    const f32 p = m_beatPeriod;
    if (pattern == 5) {
        QueuePondPattern(6, 0);
        return;
    }
    if (pattern == 6) {
        for (int32 k = 0; k < 12; ++k) {
            const f32 depth = 1.2f * f32(k);
            Jump(k, PondJump(c - 24.0f + 0.8f * f32(k), 30.0f, 48.0f, k, depth));
            Jump(12 + k, PondJump(c - 20.8f + 0.8f * f32(k), 30.0f, 48.0f, k, depth));
            Jump(24 + k, PondJump(c + 24.0f - 0.8f * f32(k), -30.0f, 48.0f, k, depth));
            Jump(36 + k, PondJump(c + 20.8f - 0.8f * f32(k), -30.0f, 48.0f, k, depth));
        }
        return;
    }
    if (ZovaAlchemistCampaign()) {
        for (const TempFishRow& row : kPerformanceSingles) {
            if (row.pattern != pattern) continue;
            SpawnFishJump(TempFishJump(row, PondX(row.from, row.x), p));
        }
        for (const FountainRow& row : kPerformanceFountains) {
            if (row.pattern != pattern) continue;
            SpawnFishFountain(FountainOf(row, p));
        }
        return;
    }
    switch (pattern) {
        case 1:
        case 3: {
            // Fish 2 sits this one out on the left.
            static constexpr int32 kLeftFish[] = {0, 1, 3, 4, 5, 6};
            for (int32 k = 0; k < 6; ++k) {
                const f32 x = 17.6f - 1.6f * f32(k);
                if (pattern == 1) {
                    Jump(kLeftFish[k], PondJump(c - x, 5.0f, 44.0f, k + 1, 2.0f));
                } else {
                    Jump(7 + k, PondJump(c + x, -5.0f, 44.0f, k + 1, 2.0f));
                }
            }
            break;
        }
        case 2:
        case 4:
            for (int32 k = 0; k < 8; ++k) {
                const f32 side = pattern == 2 ? 1.0f : -1.0f;
                const int32 first = pattern == 2 ? 0 : 16;
                Jump(first + k, PondJump(c - side * (20.8f - 0.8f * f32(k)), side * 15.0f, 50.0f, k, 1.2f * f32(k)));
                Jump(first + 8 + k,
                     PondJump(c - side * (11.2f - 0.8f * f32(k)), side * 15.0f, 50.0f, k, 1.2f * f32(k)));
            }
            break;
        default: break;
    }
}
