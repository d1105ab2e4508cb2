#pragma once

#include <functional>
#include <vector>

#include "cards/CardMatchLevel.h"
#include "sound/tbSoundComponent.h"

class tbAnimComponent;

/// The running gameplay screen as the in-level card match sees it: its players and king
/// hero, its markers and NPCs, the card houses of the town, the crown coins and the money.
class CardLevelLink final : public CardMatchLevel {
public:
    bool HasLevel() const override;
    tbVector3 GetPlayerPosition() const override;
    int32 GetKingState() const override;
    f32 GetKingTimeInState() const override;
    void MoveKingTo(const tbVector3& target, const tbVector3& second) override;
    int32 FindMarkers(uint32 nameHash, Marker* out, int32 capacity) const override;
    void FacePlayersToTalker() override;
    void UpdatePlayers(f32 dt) override;
    void SetAllActiveFlag() override;
    uint32 GetLightColor() const override;
    void SetLightColor(uint32 colour) override;
    void SetFrozen(bool on, tbComponent* runner) override;
    void StopMusic() override;
    void PlayLevelMusic() override;
    void EndDarkMode() override {}
    bool GetChampionBeaten(bool* beaten) const override;
    void RefreshCardHouseProgress() override;
    const char* GetDefeatedDialogue() const override;
    bool AreAllHousesCleared() const override;
    void ReturnToChampionMarker(tbComponent* runner) override;
    void DropCrownCoin(const tbVector3& at, f32 launch) override;
    void OnCoinsCredited() override;
    void AddMoney(int32 amount) override;
    void SpendMoney(int32 amount) override;
    void PlaySound(int32 eventId) override;
    void DefeatPlayer() override;
    void UpdateCardCountPrompt() override;
    uint64 GetStageMask() const override;

private:
    /// The match's board is drawn where the level stands: the level's layers and figures are
    /// hidden under it while it runs, and those it hid are shown again after.
    void HideLevel(bool hide);
    /// Every sprite of the level's people: its NPCs and heroes.
    static void ForEachLevelAnim(const std::function<void(tbAnimComponent*)>& visit);

    tbSoundComponent m_sound;
    std::vector<std::pair<int32, int32>> m_hiddenLayers;
    std::vector<tbAnimComponent*> m_hiddenAnims;
};
