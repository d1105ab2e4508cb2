#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"

class tbComponent;

/// What a card match started inside a level asks of that level: its players and king hero,
/// its markers, its card house, its pickups, money and pause. The game installs the level of
/// the running screen at start; without one the runner plays its match with no level around
/// it and pays nothing out.
class CardMatchLevel {
public:
    /// A named level marker: its position and its fourth value (the seat's facing).
    struct Marker {
        tbVector3 position;
        f32 value = 0.0f;
    };

    virtual ~CardMatchLevel() = default;

    /// A gameplay screen exists.
    virtual bool HasLevel() const = 0;
    virtual tbVector3 GetPlayerPosition() const = 0;
    /// The king hero's state and time in it; -1 without a king hero.
    virtual int32 GetKingState() const = 0;
    virtual f32 GetKingTimeInState() const = 0;
    /// Sends the king hero to the target, facing the second point.
    virtual void MoveKingTo(const tbVector3& target, const tbVector3& second) = 0;
    /// The markers of the level whose name has the hash; their count.
    virtual int32 FindMarkers(uint32 nameHash, Marker* out, int32 capacity) const = 0;
    /// All players face the first talking NPC and let go of their held buttons.
    virtual void FacePlayersToTalker() = 0;
    /// Every active player takes one update while the level itself stands still.
    virtual void UpdatePlayers(f32 dt) = 0;
    virtual void SetAllActiveFlag() = 0;

    virtual uint32 GetLightColor() const = 0;
    virtual void SetLightColor(uint32 colour) = 0;
    /// Freezes the level with the runner as the world's only updated component, or thaws it.
    virtual void SetFrozen(bool on, tbComponent* runner) = 0;
    virtual void StopMusic() = 0;
    virtual void PlayLevelMusic() = 0;
    /// Switches the dark mode off; the actors it had darkened are refreshed.
    virtual void EndDarkMode() = 0;

    /// The card house of the level: false when it has no requirement list; otherwise whether
    /// its last requirement (the house champion) is met.
    virtual bool GetChampionBeaten(bool* beaten) const = 0;
    virtual void RefreshCardHouseProgress() = 0;
    virtual const char* GetDefeatedDialogue() const = 0;
    virtual bool AreAllHousesCleared() const = 0;
    /// After the house champion falls: the players stand at "win_return", the camera follows at
    /// once and their input locks once the dialogue has finished.
    virtual void ReturnToChampionMarker(tbComponent* runner) = 0;

    /// A crown coin dropped at the position toward the player.
    virtual void DropCrownCoin(const tbVector3& at, f32 launch) = 0;
    /// The coins have been credited to the slot: the collectables achievements are checked.
    virtual void OnCoinsCredited() = 0;
    virtual void AddMoney(int32 amount) = 0;
    virtual void SpendMoney(int32 amount) = 0;
    virtual void PlaySound(int32 eventId) = 0;
    /// The level ends as a death of the player.
    virtual void DefeatPlayer() = 0;
    virtual void UpdateCardCountPrompt() = 0;
    /// The current level's stage mask.
    virtual uint64 GetStageMask() const = 0;

    /// Null when no level is installed.
    static CardMatchLevel* Get();
    static void Install(CardMatchLevel* level);
};
