// The pond dance of the king (the full dance and the short one of a later purchase): a timeline
// from the music clock to his move, his troupe's jump pattern and the beat's phase; moves and
// patterns change on the beats only.
#include <cmath>

#include "anim/tbAnimComponent.h"
#include "core/tbLogOnce.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkWorld.h"
#include "math/tbRandom.h"
#include "towns/VevavuzuFish.h"
#include "towns/VevavuzuZovaNPC.h"

namespace {

constexpr int32 kPondMoveCount = 13;
constexpr int32 kPondPatternCount = 10;
constexpr int32 kMoveKeep = -1;
/// An empty phase cell: the prologue's 0 stands.
constexpr f32 kPhaseNone = 1.0e9f;
constexpr f32 kPondPi = 3.14159265f;
constexpr f32 kPondEndTime = 51.0f, kShortPondEndTime = 50.5f;
constexpr f32 kIntroBeats = 10.1f;
constexpr int32 kPondSound_Land = 439;

enum PondRowFlag : uint32 {
    /// The limit and the bound are beats of the dance, not seconds.
    kPondRow_InBeats = 0x1,
    /// The row's move stays while the current one is at or above it.
    kPondRow_KeepAbove = 0x2,
    /// The row holds only while the king's hop runs.
    kPondRow_WhileTween = 0x4,
    /// On a beat that is a multiple of 12 the pattern is queued again.
    kPondRow_Repeat12 = 0x8,
};

/// One row of the pond timeline: it holds while the music time is below `below` (`belowShort`
/// in the short dance).
struct PondRow {
    f32 below, belowShort;
    int8 move, moveShort;
    int8 pattern;
    int8 beatReset;
    int8 dir;
    f32 phase;  ///< in beats; kPhaseNone leaves it
    uint32 flags;
};

constexpr PondRow kPondTimeline[] = {
    {11.3f, 11.3f, 5, 5, 0, 0, 0, kPhaseNone, kPondRow_InBeats},
    {13.5f, 13.5f, 1, 1, 1, 0, 1, kPhaseNone, kPondRow_InBeats},
    {6.6f, 6.6f, 0, 0, 1, 1, 1, 0.4f, 0},
    {7.3f, 7.3f, 5, 5, 0, 0, 0, kPhaseNone, 0},
    {10.8f, 10.8f, 2, 2, 0, 0, 0, 0.35f, 0},
    {12.6f, 12.6f, 7, 7, 2, 0, 0, 0.35f, kPondRow_Repeat12},
    {13.6f, 13.6f, 6, 6, 2, 0, 0, 0.35f, kPondRow_Repeat12},
    {14.8f, 14.8f, 8, 8, 2, 0, 0, 0.35f, kPondRow_Repeat12},
    {18.0f, 18.0f, 2, 2, 3, 1, 0, 0.4f, 0},
    {20.5f, 20.5f, 4, 4, 4, 1, 0, 0.34f, 0},
    {22.5f, 22.5f, 9, 9, 4, 0, 0, kPhaseNone, kPondRow_KeepAbove},
    {22.6f, 22.6f, kMoveKeep, kMoveKeep, 0, 0, 0, kPhaseNone, 0},
    {1.0e9f, 1.0e9f, kMoveKeep, kMoveKeep, 0, 0, 0, kPhaseNone, kPondRow_WhileTween},
    {26.4f, 26.4f, 2, 2, 0, 1, 0, -0.3f, 0},
    {29.9f, 29.9f, 2, 2, 5, 1, -1, -0.3f, 0},
    {33.0f, 33.0f, 3, 3, 0, 0, 0, 0.5f, 0},
    {36.0f, 36.0f, 3, 3, 6, 0, 0, -0.1f, 0},
    {37.6f, 37.6f, 1, 1, 6, 0, 0, 0.0f, 0},
    {44.5f, 44.0f, 3, 2, 7, 1, 2, kPhaseNone, 0},
    {47.5f, 47.5f, 2, 2, 8, 0, 0, kPhaseNone, 0},
    {49.5f, 49.5f, 2, 2, 9, 0, 0, kPhaseNone, 0},
    {55.0f, 55.0f, 12, 12, 9, 0, 0, kPhaseNone, kPondRow_KeepAbove},
    {1.0e9f, 1.0e9f, kMoveKeep, kMoveKeep, 0, 0, 0, kPhaseNone, 0},
};

/// Pattern 1 in full: from the pond's left edge (0), right edge (1) or centre (2).
struct PondJumpRow {
    int8 fish;
    int8 from;
    f32 x, vx, vy;
    int8 beats;
    f32 depth;
};
constexpr PondJumpRow kPondPatternOne[] = {
    {0, 0, 1.6f, 10.0f, 40.0f, 2, 8.0f},    {1, 1, -1.6f, -10.0f, 40.0f, 2, 8.0f},
    {2, 0, 6.4f, 10.0f, 40.0f, 4, 4.0f},    {3, 1, -6.4f, -10.0f, 40.0f, 4, 4.0f},
    {4, 2, -1.6f, 10.0f, 40.0f, 7, 5.0f},   {5, 2, 1.6f, -10.0f, 40.0f, 7, 5.0f},
    {6, 2, -2.4f, 10.0f, 45.0f, 8, 4.0f},   {7, 2, 2.4f, -10.0f, 45.0f, 8, 4.0f},
    {8, 2, -3.2f, 10.0f, 50.0f, 9, 2.0f},   {9, 2, 3.2f, -10.0f, 50.0f, 9, 2.0f},
    {10, 2, -4.0f, 10.0f, 55.0f, 10, 1.0f}, {11, 2, 4.0f, -10.0f, 55.0f, 10, 1.0f},
};

bool s_badRowLogged = false;

}  // namespace

void VevavuzuZovaNPC::EnterPondDance(bool shortDance) {
    const bool dancedBefore = (g_saveSlot.uDialogueFlags & kDialogue_Danced) != 0;
    if (!shortDance) {
        m_musicOffset = 0.0f;
        m_shake.SetMagnitude(20.0f);
        m_pourAfterDance = 0;
        m_firstDance = dancedBefore ? 0 : 1;
        if (m_afterPurchase) m_pourAfterDance = 1;
        if (g_saveSlot.uPlayerType == kPlayerType_Devove) {
            m_state.SetState(kState_AlchemistDance);
            return;
        }
        if (m_afterPurchase && dancedBefore) {
            m_state.SetState(kState_ShortDance);
            return;
        }
    } else {
        m_musicOffset = 37.0f;
        m_pourAfterDance = 1;
    }
    Play("danceSide", 0, 0.0f);
    SetVisible(true);
    m_beat = m_halfBeat = -1;
    m_beatsFound = 0;
    m_musicStallFrames = 0;
    m_performanceClock = 0.0f;
    StartMusic(!shortDance && g_sessionManager.IsFlagSet(kFlag_DanceAltMusic) ? kMusic_DanceAlt : kMusic_Dance);
    RestFish(VevavuzuFish::kState_Drop, false);
    m_fishPattern = m_zovaMove = 0;
    if (!shortDance) g_saveSlot.uDialogueFlags |= kDialogue_Danced;
}

void VevavuzuZovaNPC::UpdatePondDance(f32 dt) {
    const f32 p = m_beatPeriod;
    const f32 t = m_musicTime;
    const bool shortDance = m_musicOffset > 0.0f;
    int32 move = m_zovaMove, pattern = 0, reset = 0, dir = 0;
    bool repeat12 = false;
    if (t - m_musicOffset < kIntroBeats * p) {
        move = shortDance ? 2 : 0;
        if (!shortDance) m_beatPhase = 0.35f * p;
    } else {
        for (const PondRow& row : kPondTimeline) {
            f32 below = shortDance ? row.belowShort : row.below;
            if (row.flags & kPondRow_InBeats) below *= p;
            if (row.flags & kPondRow_WhileTween) {
                if (m_tween.IsDone()) continue;
            } else if (t >= below) {
                continue;
            }
            const int32 rowMove = shortDance ? row.moveShort : row.move;
            if (rowMove >= kPondMoveCount || row.pattern < 0 || row.pattern >= kPondPatternCount) {
                tbLogOnce(s_badRowLogged, "VevavuzuZovaNPC: a pond timeline row names move %d, pattern %d; skipped\n",
                          rowMove, row.pattern);
                continue;
            }
            if (rowMove != kMoveKeep && !((row.flags & kPondRow_KeepAbove) && m_zovaMove >= rowMove)) move = rowMove;
            pattern = row.pattern;
            reset = row.beatReset;
            dir = row.dir;
            repeat12 = (row.flags & kPondRow_Repeat12) != 0;
            if (row.phase != kPhaseNone) m_beatPhase = row.phase * p;
            break;
        }
    }

    if (m_beatFlag) {
        if (repeat12 && m_beat % 12 == 0) m_fishPattern = 0;
        if (move != m_zovaMove) {
            m_beat = reset;
            StartPondMove(move);
            m_zovaMove = move;
        }
        if (pattern != m_fishPattern) {
            QueuePondPattern(pattern, dir);
            m_fishPattern = pattern;
        }
    }
    UpdatePondMove(m_zovaMove, dt, {10, 11, 3, 20.0f});

    const int32 f = m_fishPattern;
    if ((m_beatFlag && (f == 1 || f == 2 || f == 3 || f == 5 || f == 7 || f == 8)) ||
        (m_halfBeatFlag && (f == 6 || f == 9))) {
        TickFish(false);
    }

    const f32 end = shortDance ? kShortPondEndTime : kPondEndTime;
    if (m_music.IsEmpty() || (m_beatFlag && t > end)) {
        m_state.SetState(m_pourAfterDance ? kState_Pour : kState_DanceOver);
    }
}

void VevavuzuZovaNPC::StartPondMove(int32 move) {
    switch (move) {
        case 1: Play("danceSide2", -1, 10.0f, false); break;
        case 5: m_anim->SetSpeed(0.0f); break;
        case 6: Play("danceFront2", -1, 0.0f); break;
        case 7: Play("danceFront2", -1, 10.0f, false); break;
        case 8: Play("danceFront", -1, 0.0f); break;
        case 9:
            m_moveFrom = GetPosition();
            m_moveTo = m_moveFrom + tbVector3(0.0f, 3.2f, 0.0f);
            StartTween(kTweenCurve_InOutQuad, 1.5f);
            Play("danceFront", -1, 0.0f);
            break;
        case 12:
            Play("spit", -1, 0.0f);
            FaceRight();
            break;
        default: Play("danceSide", 0, 0.0f); break;
    }
}

void VevavuzuZovaNPC::Alternate(bool second) {
    const char* side = second ? "danceSide2" : "danceSide";
    const char* front = second ? "danceFront2" : "danceFront";
    if (m_anim->IsPlaying(side)) {
        Play(front, 0, 0.0f);
    } else if (m_anim->IsPlaying(front)) {
        Play(side, 0, 0.0f);
        FlipFacing();
    }
}

void VevavuzuZovaNPC::UpdatePondMove(int32 move, f32 dt, const PondMoveLinks& links) {
    const auto asMoveZero = [this]() {
        if (m_beatFlag && m_beat % 3 != 0) FrameFlip();
    };
    const auto shakeSprite = [this](f32 dt) {
        m_shake.SetMagnitude(20.0f);
        m_shake.Update(dt);
        m_anim->SetOffset(m_animOffset + m_shake.GetOffset() * 0.04f);
    };
    switch (move) {
        case 0: asMoveZero(); break;
        case 2:
            if (m_beatFlag && m_beat % 3 == 1 && m_beat > 2) {
                Alternate(false);
                m_anim->SetFrame(1);
            }
            asMoveZero();
            break;
        case 3:
            if (m_beatFlag) {
                if (m_beat % 3 == 0 && m_beat > 2) {
                    Alternate(false);
                    m_anim->SetFrame(0);
                }
                PlayStepSound();
            }
            asMoveZero();
            break;
        case 4:
            if (m_beatFlag) {
                // A first pair pose still showing alternates as its second pair counterpart.
                if (m_anim->IsPlaying("danceSide") || m_anim->IsPlaying("danceSide2")) {
                    Play("danceFront2", 0, 0.0f);
                } else if (m_anim->IsPlaying("danceFront") || m_anim->IsPlaying("danceFront2")) {
                    Play("danceSide2", 0, 0.0f);
                    FlipFacing();
                }
                PlayStepSound();
                m_anim->SetFrame(0);
            }
            break;
        case 6:
        case 7:
            if (m_beatFlag) {
                FrameFlip();
                PlayStepSound();
            }
            break;
        case 9:
            shakeSprite(dt);
            MoveByTween(dt);
            if (m_tween.IsDone()) m_zovaMove = links.afterHop;
            break;
        case 10:
            shakeSprite(dt);
            if (m_beatFlag && m_musicTime > links.dropAfter) {
                RestoreOffset();
                const tbVector3 top = m_moveFrom;
                m_moveFrom = GetPosition();
                m_moveTo = top;
                StartTween(kTweenCurve_Linear, 0.18f);
                m_zovaMove = links.afterHang;
            }
            break;
        case 11:
            MoveByTween(dt);
            if (m_tween.IsDone()) {
                m_beat = 0;
                RestFish(VevavuzuFish::kState_Drop, false);
                m_zovaMove = links.afterDrop;
                Shake(8.0f, 0.5f);
                PlaySound(kPondSound_Land, 0.55f);
            }
            break;
        case 12: GrowShake(m_anim, 0.04f); break;
        default: break;
    }
}

void VevavuzuZovaNPC::QueuePondPattern(int32 pattern, int32 dir) {
    const f32 c = m_pond.GetCenterRef().x;
    const bool shortDance = m_musicOffset > 0.0f;
    switch (pattern) {
        case 1:
            for (const PondJumpRow& row : kPondPatternOne) {
                Jump(row.fish, PondJump(PondX(row.from, row.x), row.vx, row.vy, dir + row.beats, row.depth));
            }
            break;
        case 2:
        case 8: QueuePairsAndRises(pattern, dir, c, shortDance); break;
        case 3: QueueCrossings(dir, c); break;
        case 4:
            for (int32 i = 0; i < kPlacedFish; ++i) {
                if (!m_fish[i]) continue;
                m_fish[i]->SetTimer(tbRandom::RangeF(2.0f, 3.0f));
                m_fish[i]->RequestState(VevavuzuFish::kState_Float);
            }
            break;
        case 5: QueueFiles(dir, c); break;
        case 6: QueueFan(dir, c); break;
        case 7: QueueCascade(dir, c, shortDance); break;
        case 9:
            for (int32 wave = 0; wave < 2; ++wave) {
                for (int32 k = 0; k < 5; ++k) {
                    const int32 beats = dir + 1 + 5 * wave + k;
                    Jump(16 + 12 * wave + k,
                         PondJump(c - 1.6f - 2.4f * f32(k), 0.0f, 50.0f, beats, 1.2f * f32(k)).WithHang(0.2f));
                    Jump(22 + 12 * wave + k,
                         PondJump(c + 1.6f + 2.4f * f32(k), 0.0f, 50.0f, beats, 1.2f * f32(k)).WithHang(0.2f));
                }
            }
            break;
        default: break;
    }
}

void VevavuzuZovaNPC::QueuePairsAndRises(int32 pattern, int32 dir, f32 c, bool shortDance) {
    struct Pair {
        f32 x0, x1, vx;
        int32 beats;
    };
    static constexpr Pair kPairs[] = {
        {6.4f, -6.4f, -10.0f, 1}, {10.4f, -2.4f, 10.0f, 4}, {3.2f, -9.6f, -10.0f, 1}, {6.4f, -6.4f, 10.0f, 4}};
    static constexpr f32 kFixedDepths[] = {0.0f, 10.0f, 4.0f, 8.0f};
    const int32 later = pattern == 8 && shortDance ? 1 : 0;
    for (int32 j = 0; j < 4; ++j) {
        const Pair& pair = kPairs[j];
        const f32 d0 = pattern == 8 ? kFixedDepths[j] : RandomJumpDepth();
        const f32 d1 = pattern == 8 ? kFixedDepths[j] : RandomJumpDepth();
        Jump(2 * j, PondJump(c + pair.x0, pair.vx, 34.0f, dir + pair.beats + later, d0));
        Jump(2 * j + 1, PondJump(c + pair.x1, pair.vx, 34.0f, dir + pair.beats + later, d1));
    }
    static constexpr f32 kUpX[] = {11.2f, 8.0f, 4.8f, 1.6f};
    static constexpr f32 kUpVy[] = {40.0f, 40.0f, 45.0f, 50.0f};
    static constexpr f32 kUpDepth[] = {11.0f, 7.0f, 4.0f, 0.0f};
    static constexpr f32 kUpDepthFixed[] = {0.0f, 8.0f, 4.0f, 0.0f};
    for (int32 j = 0; j < 4; ++j) {
        const f32 depth = pattern == 8 ? kUpDepthFixed[j] : kUpDepth[j];
        Jump(8 + 2 * j, PondJump(c - kUpX[j], 0.0f, kUpVy[j], dir + 7 + j, depth).WithHang(0.2f));
        Jump(9 + 2 * j, PondJump(c + kUpX[j], 0.0f, kUpVy[j], dir + 7 + j, depth).WithHang(0.2f));
    }
}

void VevavuzuZovaNPC::QueueCrossings(int32 dir, f32 c) {
    struct One {
        int32 fish;
        f32 x, vx, vy;
        int32 beats;
    };
    static constexpr One kJumps[] = {
        {0, 12.8f, -18.0f, 45.0f, 1}, {1, -12.8f, 18.0f, 45.0f, 1}, {2, 1.6f, 10.0f, 50.0f, 4},
        {3, -1.6f, -10.0f, 50.0f, 4}, {4, 0.8f, 5.0f, 50.0f, 4},    {5, -0.8f, -5.0f, 50.0f, 4},
        {6, 8.0f, -18.0f, 45.0f, 7},  {7, -8.0f, 18.0f, 45.0f, 7},  {8, 1.6f, 6.0f, 45.0f, 10},
        {9, -1.6f, -6.0f, 45.0f, 10},
    };
    for (const One& j : kJumps) Jump(j.fish, PondJump(c + j.x, j.vx, j.vy, dir + j.beats, RandomJumpDepth()));
}

void VevavuzuZovaNPC::QueueFiles(int32 dir, f32 c) {
    for (int32 k = 0; k < 3; ++k) {
        Jump(k, PondJump(c - 12.8f, 10.0f, 34.0f, dir + 1 + k, 2.0f));
        Jump(3 + k, PondJump(c - 1.6f, -10.0f, 34.0f, dir + 4 + k, 8.0f));
        Jump(6 + k, PondJump(c + 12.8f, -10.0f, 34.0f, dir + 1 + k, 8.0f));
        Jump(9 + k, PondJump(c + 1.6f, 10.0f, 34.0f, dir + 4 + k, 2.0f));
    }
    struct File {
        int32 first, last;
        f32 x, vx, depth;
    };
    static constexpr File kFiles[] = {{12, 28, -17.6f, 22.0f, 12.0f},
                                      {16, 29, -15.2f, 22.0f, 12.0f},
                                      {20, 30, 17.6f, -22.0f, 6.0f},
                                      {24, 31, 15.2f, -22.0f, 6.0f}};
    for (const File& file : kFiles) {
        for (int32 k = 0; k < 5; ++k) {
            Jump(k < 4 ? file.first + k : file.last, PondJump(c + file.x, file.vx, 45.5f, dir + 7 + k, file.depth));
        }
    }
    for (int32 k = 0; k < 3; ++k) {
        Jump(33 + k, PondJump(c + 8.0f, -12.0f, 35.0f, dir + 10 + k, 8.5f));
        Jump(36 + k, PondJump(c - 8.0f, 12.0f, 35.0f, dir + 10 + k, 1.5f));
    }
}

void VevavuzuZovaNPC::QueueFan(int32 dir, f32 c) {
    for (int32 k = 0; k < 6; ++k) {
        const f32 a = kPondPi / 8.0f - 0.1f * f32(k);
        Jump(k, PondJump(c + 12.8f, 45.0f * std::sin(a), 45.0f * std::cos(a), dir + 1 + k, 1.2f * f32(k)));
        Jump(6 + k, PondJump(c - 12.8f, 45.0f * std::sin(-a), 45.0f * std::cos(-a), dir + 1 + k, 1.2f * f32(k)));
        const f32 b = -0.2073f;
        const f32 vx = 45.0f * std::sin(b) - 8.0f, vy = 45.0f * std::cos(b) - 10.0f;
        for (int32 wave = 0; wave < 2; ++wave) {
            const int32 beats = dir + 7 + 6 * wave + k;
            Jump(12 + 12 * wave + k, PondJump(c + 12.8f, vx, vy, beats, 4.0f + 1.2f * f32(k)));
            Jump(18 + 12 * wave + k, PondJump(c - 12.8f, -vx, vy, beats, 4.0f + 1.2f * f32(k)));
        }
        Jump(36 + k, PondJump(c, 10.0f, 50.0f, dir + 13 + k, 1.2f * f32(k)));
        Jump(42 + k, PondJump(c, -10.0f, 50.0f, dir + 13 + k, 1.2f * f32(k)));
        Jump(48 + k, PondJump(c + 2.4f * f32(k), 1.0f + 0.5f * f32(k), 50.0f, dir + 19, 2.0f * f32(k))
                         .WithLaunchDelay(0.05f * f32(k)));
        Jump(54 + k, PondJump(c - 2.4f * f32(k), -1.0f - 0.5f * f32(k), 50.0f, dir + 19, 2.0f * f32(k))
                         .WithLaunchDelay(0.05f * f32(k)));
    }
}

void VevavuzuZovaNPC::QueueCascade(int32 dir, f32 c, bool shortDance) {
    static constexpr f32 kX[] = {16.0f, 14.4f, 0.0f, 1.6f, 0.0f, -1.6f, -16.0f, -14.4f};
    static constexpr f32 kVx[] = {-10.0f, 16.0f, -10.0f, 16.0f};
    static constexpr f32 kVy[] = {38.0f, 33.0f, 38.0f, 33.0f};
    static constexpr f32 kDepthLeft[] = {10.0f, 3.0f, 3.0f, 10.0f};
    static constexpr f32 kDepthRight[] = {5.0f, 10.0f, 10.0f, 5.0f};
    for (int32 i = 0; i < 8; ++i) {
        const int32 pair = i / 2;
        Jump(i, PondJump(c + kX[i] - 4.8f, kVx[pair], kVy[pair], dir + 1, kDepthLeft[pair]));
        Jump(8 + i, PondJump(c + kX[i] + 4.8f, kVx[pair], kVy[pair], dir + 4, kDepthRight[pair]));
    }
    for (int32 k = 0; k < 6; ++k) {
        const f32 vy = 36.0f + 3.0f * f32(k);
        Jump(16 + k, PondJump(c + 9.6f - 3.2f * f32(k), -10.0f, vy, dir + 7 + k, 1.25f * f32(k)));
        Jump(28 + k, PondJump(c - 9.6f + 3.2f * f32(k), 10.0f, vy, dir + 7 + k, 1.25f * f32(k)));
    }
    if (!shortDance) {
        for (int32 k = 0; k < 6; ++k) {
            const f32 vy = 36.0f + 3.0f * f32(k);
            Jump(34 + k, PondJump(c - 1.6f * f32(k), 5.0f, vy, dir + 12 + k, 10.0f - f32(k)));
            Jump(40 + k, PondJump(c + 1.6f * f32(k), -5.0f, vy, dir + 12 + k, 10.0f - f32(k)));
        }
        Jump(47, PondJump(c - 17.6f, 0.0f, 40.0f, dir + 16, 4.0f, 0.0f).WithHang(0.2f));
        Jump(48, PondJump(c + 17.6f, 0.0f, 40.0f, dir + 16, 4.0f, 0.0f).WithHang(0.2f));
        Jump(49, PondJump(c - 14.4f, 0.0f, 50.0f, dir + 17, 6.0f, 3.0f).WithHang(0.2f));
        Jump(50, PondJump(c + 14.4f, 0.0f, 50.0f, dir + 17, 6.0f, 3.0f).WithHang(0.2f));
    }
}
