#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "npc/NPCBehavior.h"

/// The host of the ball game ("ballGame"): once the hero accepts, he snaps his fingers 48 times,
/// each snap throwing a toy ball into the field from the upper right of the camera's bounds, in
/// one of eight lanes and three heights. When every ball has left play he judges the score the
/// level's objects counted, pays a tip for a win, sets the win flags, and gives his song scroll
/// once the best result is reached.
class BallGameBehavior : public NPCBehavior {
public:
    static constexpr int32 kThrowCount = 48;
    static constexpr int32 kLaneCount = 8;
    static constexpr uint32 kWonOnce = 0x2;
    static constexpr uint32 kWonBest = 0x4;
    static constexpr uint32 kWinScore = 75;
    static constexpr uint32 kBestScore = 150;
    static constexpr int32 kMaxTip = 600;
    static constexpr int32 kMusic = 37;
    static constexpr int32 kAchievement = 40;
    static constexpr int32 kWallSides = 8;
    static constexpr int32 kBestStat = 6;
    static constexpr int32 kPlayedStat = 10;
    static constexpr int32 kSongScrollItem = 31;
    static constexpr int32 kSongScrollTypeKey = 135;
    static constexpr const char* kHiddenLayer = "PF_GAME_HIDDEN";
    /// The hidden layer slides this far down while a game runs, at this speed.
    static constexpr f32 kHiddenDrop = -4.8f;
    static constexpr f32 kHiddenSpeed = 15.0f;
    /// The second player is kept out of a strip this wide at the view's right edge.
    static constexpr f32 kRightStrip = 6.4f;
    static constexpr int32 kWalkLeftInput = 44;

    struct Throw {
        uint8 lane;
        uint8 height;
        f32 delay;
    };

    explicit BallGameBehavior(const Context& context);
    ~BallGameBehavior() override;

    void Update(float dt) override;

    /// One ball left play.
    void OnBallFinished() { OnBallGone(); }

    /// The 48 throws of one game, drawn from the engine's random numbers.
    static void BuildThrows(Throw* throws);
    /// Where a throw leaves from, given the maximum corner of the camera's bounds.
    static tbVector3 ThrowPosition(const Throw& t, f32 maxX, f32 maxY);
    static bool IsSpecialThrow(int32 index) { return index > 5 && index % 6 == 0; }
    /// The tip a winning score pays.
    static int32 TipFor(uint32 score);

    void StartGame();
    void FinishGame();
    bool IsSecondPlayerAtRightEdge();

    bool IsRunning() const { return m_running != 0; }
    bool AreResultsPending() const { return m_resultsPending != 0; }
    int32 GetThrowIndex() const { return m_throwIndex; }
    f32 GetThrowTimer() const { return m_throwTimer; }
    uint32 GetTarget() const { return m_target; }
    uint32 GetRewardFlags() const { return m_rewardFlags; }
    const Throw& GetThrow(int32 index) const { return m_throws[index]; }
    f32 GetHiddenLayerY() const { return m_hiddenLayerOffset.y; }
    bool IsSongGiven() const { return m_songGiven != 0; }

private:
    void ApplyHiddenOffset();
    void HoldSecondPlayer();
    void ThrowNext();
    void CloseResults();

    uint8 m_holdSecondPlayer = 0;
    uint8 m_resultsPending = 0;
    int32 m_throwIndex = 0;
    f32 m_throwTimer = 0.0f;
    uint8 m_running = 0;
    int32 m_hiddenLayer = -1;
    tbVector3 m_hiddenLayerOffset;
    uint32 m_rewardFlags = 0;
    uint8 m_songGiven = 0;
    uint32 m_target = 0;
    Throw m_throws[kThrowCount] = {};
    bool m_missingLayerTold = false;
};
