#pragma once

#include <string>
#include <vector>

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "data/tbStringTable.h"
#include "math/tbVector3.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"

class DeathMoneyDisplay;
class tbAnimComponent;
class tbTextComponent;

/// The death tally: the file's name and money, the path of the level's checkpoints with the
/// players' icons sliding to the one where play resumes, and the bags each player's death left
/// behind. After 3.25 s it returns to the level (or the level map) by itself; a timed challenge
/// that has run out ends here instead and waits for start.
class DeathMenuEnv : public tbEnv {
public:
    static constexpr int32 kMaxPlayers = 8;
    static constexpr f32 kLeaveTime = 3.25f;
    static constexpr f32 kMoveFrom = 0.25f;
    static constexpr f32 kMoveTime = 0.7f;
    static constexpr f32 kRecoverDelay = 1.2f;
    static constexpr f32 kChallengeTime = 180.0f;
    static constexpr int32 kMoneyCap = 99999;
    static constexpr int32 kTimedRunFlag = 266;
    static constexpr int32 kDemoFlag = 233;
    static constexpr int32 kGameMode_LevelMap = 3;
    static constexpr const char* kPathBundle = "menus/deathTally.anb";
    static constexpr const char* kKingBundle = "menus/deathTallyZova.anb";
    static constexpr const char* kKingPak = "deathTallyZova.pak";

    /// One piece of the checkpoint path as laid out.
    struct PathPiece {
        std::string bundle;
        std::string sequence;
        tbVector3 position;
    };
    /// Where the icons start and where they go, from the session's checkpoints and respawn.
    struct IconPath {
        tbVector3 start;
        tbVector3 target;
    };

    DeathMenuEnv();
    ~DeathMenuEnv() override;

    void Update(float dt) override;
    /// Icon i of n players at x + 1.5 i - 0.75 (n - 1).
    void LayoutPlayerIcons(f32 x, f32 y, f32 z);

    /// The path pieces and the icons' start and target for `count` checkpoints of the session's
    /// table and the respawn order `respawn` (-2 and -3 mean past the last checkpoint).
    static IconPath BuildPath(int32 count, int32 respawn, bool king, std::vector<PathPiece>* pieces);
    /// An icon row's x on the 1/15 grid the path is drawn on.
    static f32 SnapIconX(f32 x);

    f32 GetScreenTime() const { return m_screenTime; }
    const tbVector3& GetIconPos() const { return m_iconPos; }
    const tbVector3& GetMoveStart() const { return m_moveStart; }
    const tbVector3& GetMoveEnd() const { return m_moveEnd; }
    bool HasArrived() const { return m_bArrived; }
    bool IsWaitingForStart() const { return m_bWaitForStart; }
    tbAnimComponent* GetPlayerIcon(int32 i) const { return m_rPlayerIcons[i]; }
    tbTextComponent* GetNameText() const { return m_pNameText; }
    tbTextComponent* GetMoneyText() const { return m_pMoneyText; }
    tbTextComponent* GetMessageText() const { return m_pMessageText; }
    DeathMoneyDisplay* GetMoneyDisplay(int32 i) const { return m_rMoneyDisplays[i]; }
    const std::vector<PathPiece>& GetPath() const { return m_path; }

private:
    void BuildName();
    void BuildIcons();
    void BuildMoney();
    void BuildMoneyBags();
    const char* Text(const char* key) const;

    tbVector3 m_iconPos;
    f32 m_screenTime = 0.0f;
    tbTextComponent* m_pNameText = nullptr;
    tbAnimComponent* m_pMoneyIcon = nullptr;
    tbTextComponent* m_pMoneyText = nullptr;
    tbAnimComponent* m_rPlayerIcons[kMaxPlayers] = {};
    int32 m_iconCount = 0;
    tbSoundComponent m_sound;
    f32 m_recoverDelay = 0.0f;
    uint32 m_lostCount = 0;
    tbTextComponent* m_pMessageText = nullptr;
    bool m_bArrived = false;
    tbTween m_moveTween;
    tbVector3 m_moveStart;
    tbVector3 m_moveEnd;
    bool m_bWaitForStart = false;
    bool m_king = false;
    tbStringTable m_strings;
    DeathMoneyDisplay* m_rMoneyDisplays[kMaxPlayers] = {};
    std::vector<PathPiece> m_path;
};
