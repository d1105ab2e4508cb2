#pragma once

#include "core/tbTypes.h"
#include "objects/AnimTile.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbAnimComponent;
class tbSoundComponent;

/// A card house's banner for one of its opponents (record INDEX of the house's requirements, 3
/// the champion) with the opponent's portrait: it unfolds its win banner once that opponent is
/// beaten and the banner is in view.
class CardHouseFlag : public AnimTile, public tbStateListener {
public:
    /// The airship banner's key, by which the hub and the houses find banners.
    static constexpr int32 kTypeKey = 386;
    enum State : int32 { kState_Standing = 0, kState_Unfolding = 1, kState_Won = 2 };
    static constexpr const char* kBannerBundle = "levels/tilesets/cardHouse/animatedTiles/banner.anb";
    static constexpr int32 kPortraitPalette = 596, kChampionPortraitPalette = 597;

    /// The factory builds it only from a spawn point.
    CardHouseFlag(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extents,
                  int32 layerIndex);
    ~CardHouseFlag() override;

    /// The opponent of the banner is beaten; an index outside the house's list never is.
    bool IsWon() const;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    int32 GetIndex() const { return m_index; }
    bool IsChampion() const { return m_isChampion; }
    int32 GetState() const { return m_state.GetState(); }
    tbAnimComponent* GetBannerAnim() const { return m_bannerAnim; }
    tbAnimComponent* GetPortraitAnim() const { return m_portraitAnim; }

private:
    void BuildPortrait();
    const char* StandSequence() const;

    tbStateComponent m_state;
    tbSoundComponent* m_sound = nullptr;
    tbAnimComponent* m_bannerAnim = nullptr;
    tbAnimComponent* m_portraitAnim = nullptr;
    int32 m_index = 0;
    bool m_isChampion = false;
    f32 m_unfoldDelay = 0.0f;
};
