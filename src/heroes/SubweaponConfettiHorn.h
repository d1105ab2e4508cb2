#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "objects/ConfettiHorn.h"

/// One of the six herald trumpets of the king's proclamation: it slides in at the edge of the
/// screen, keeps its place on the screen while the camera moves, blows a volley of confetti
/// (SubweaponConfetti) that falls across the view, and slides out. Horn 2 blows two pieces,
/// horns 1 and 3 three; with session flag 177 each blows 8 to 12 until 250 pieces are out.
class SubweaponConfettiHorn : public ConfettiHorn {
public:
    static constexpr const char* kBundle = "playerZova/trumpet.anb";
    static constexpr uint32 kRenderFlag = 0x10;
    static constexpr int32 kPartyFlag = 177;
    static constexpr int32 kPieceCap = 250;
    static constexpr int32 kTableSize = 20;
    static constexpr f32 kTableStep = 1.2f;
    static constexpr f32 kPieceSpacing = 42.0f / 60.0f;

    /// `camera` is the camera's position the rest point was taken from.
    SubweaponConfettiHorn(tbEnv* env, const tbVector3& camera, const Place& rest, int32 playerIndex, int32 attackId);

    /// How many pieces the last volley made.
    int32 GetVolleyCount() const { return m_volleyCount; }
    int32 GetAttackId() const { return m_attackId; }
    /// The party table of delays and orders that flag 177's volleys share.
    static VolleyTable& GetPartyTable();
    static void ResetPartyTable();
    /// The pieces a horn's volley makes: by its index, under flag 177, with this many pieces out.
    static int32 VolleySize(uint32 index, bool party, int32 piecesOut, int32 randomDraw);

protected:
    void Burst() override;
    void BeforeStep() override;

private:
    tbVector3 CameraPosition() const;

    int32 m_playerIndex;
    int32 m_attackId;
    tbVector3 m_lastCamera;
    int32 m_volleyCount = 0;
};
