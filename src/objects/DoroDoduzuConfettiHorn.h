#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "objects/ConfettiHorn.h"

/// A trumpet that slides into view, plays a fanfare, blows a burst and slides out again. Six
/// of them (three a side) frame the tallies, the credits and the king's coronation; one shared
/// table of delays and orders spaces the first pieces of a whole volley.
class DoroDoduzuConfettiHorn : public ConfettiHorn {
public:
    enum Mode : int32 { kMode_Confetti = 0, kMode_FlyingRats = 1, kMode_Cards = 2 };

    static constexpr int32 kVolley = 6;

    /// One card a horn throws: where it starts, where it lands, and how it pops out.
    /// `decoy` cards pop out and vanish, and draw with `depthBias`.
    struct CardDef {
        tbVector3 position;
        tbVector3 placed;
        bool side = false;
        f32 delay = 0.0f;
        bool decoy = false;
        f32 depthBias = 0.0f;
    };
    /// Makes one of the boss's cards (the boss registers it: its cards are not this area's).
    using CardMaker = tbActor* (*)(tbEnv* env, const CardDef& def);
    static void SetCardMaker(CardMaker maker);
    static constexpr int32 kSoundRat = 144;

    /// The table every horn reads: delays and orders for a volley, and the horns blown so far.
    using BurstTable = VolleyTable;

    DoroDoduzuConfettiHorn(tbEnv* env, const tbVector3& point, bool side, uint32 slot, f32 delay);

    void SetMode(int32 mode) { m_mode = mode; }
    int32 GetMode() const { return m_mode; }
    /// Where the last burst aimed and how many pieces it made (0 for modes without pieces).
    const tbVector3& GetBurstTarget() const { return m_burstTarget; }
    int32 GetBurstCount() const { return m_burstCount; }
    /// Where the first piece of the last burst was made.
    const tbVector3& GetFirstSpawn() const { return m_firstSpawn; }

    static BurstTable& GetBurstTable();
    /// Clears the shared table, so the next horn starts a new volley.
    static void ResetBurstTable();
    static const char* BundleFor(int32 gameState, bool* menuPass);

protected:
    void Burst() override;

private:
    tbVector3 BurstPoint() const;
    tbVector3 SpawnPoint(bool lifted) const;
    /// Piece `j` of a burst: where it is made and where it flies; answers its random draw r.
    f32 NextPiece(int32 j, bool lifted, tbVector3* spawn, tbVector3* target);

    int32 m_mode = kMode_Confetti;
    tbVector3 m_burstTarget;
    tbVector3 m_firstSpawn;
    int32 m_burstCount = 0;
};
