#pragma once

#include "core/tbTypes.h"
#include "objects/AnimTile.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

/// The small flag on a card house's table that rises once the table's match is won: a record of
/// the house's requirements, the house's final puzzle (index 4), or with `byBattle` a card battle
/// by its index.
class CardHouseTableFlag : public AnimTile, public tbStateListener {
public:
    /// The airship banner's key, as the house's banners have.
    static constexpr int32 kTypeKey = 386;
    static constexpr int32 kFinalPuzzleIndex = 4;
    enum State : int32 { kState_Hidden = 0, kState_Rising = 1, kState_Raised = 2 };
    static constexpr const char* kFlagBundle = "levels/tilesets/cardHouse/animatedTiles/tableWinFlag.anb";

    struct Def {
        tbVector3 extents;
        int32 layerIndex = 0;
        /// Below 0: the level's flag, whose index is its spawn point's "INDEX"; 0 or more: a
        /// flag code puts on a table, which builds its own anim.
        int32 index = 0;
        bool byBattle = false;
    };
    /// Null (logged) for a level's flag without a spawn point.
    static CardHouseTableFlag* Create(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const Def& def);
    ~CardHouseTableFlag() override;

    bool IsWon() const;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    int32 GetIndex() const { return m_index; }
    bool IsByBattle() const { return m_byBattle; }
    int32 GetState() const { return m_state.GetState(); }

private:
    CardHouseTableFlag(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const Def& def);

    tbStateComponent m_state;
    int32 m_index = 0;
    bool m_byBattle = false;
    f32 m_riseDelay = 0.0f;
};
