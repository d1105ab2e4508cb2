#include "heroes/SubweaponConfettiHorn.h"

#include <new>

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "framework/SessionManager.h"
#include "heroes/SubweaponConfetti.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr int32 kSubweaponHornPieces = 3;
constexpr f32 kSubweaponHornBurstSpacing = 4.0f;
constexpr f32 kSubweaponHornAim = 1.6f;

ConfettiHorn::VolleyTable g_partyTable = {};

}  // namespace

ConfettiHorn::VolleyTable& SubweaponConfettiHorn::GetPartyTable() { return g_partyTable; }

void SubweaponConfettiHorn::ResetPartyTable() { g_partyTable = {}; }

int32 SubweaponConfettiHorn::VolleySize(uint32 index, bool party, int32 piecesOut, int32 randomDraw) {
    // Horn 2 blows two pieces to the others' three.
    if (!party) return index == 2 ? kSubweaponHornPieces - 1 : kSubweaponHornPieces;
    if (piecesOut >= kPieceCap) return 0;
    return 8 + (randomDraw % 5 + 5) % 5;
}

SubweaponConfettiHorn::SubweaponConfettiHorn(tbEnv* env, const tbVector3& camera, const Place& rest, int32 playerIndex,
                                             int32 attackId)
    : ConfettiHorn(env, rest, {kBundle, nullptr}), m_playerIndex(playerIndex), m_attackId(attackId),
      m_lastCamera(camera) {
    m_anim->GetRenderObject().m_flags |= kRenderFlag;
}

tbVector3 SubweaponConfettiHorn::CameraPosition() const {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    return camera ? camera->GetPosition() : m_lastCamera;
}

void SubweaponConfettiHorn::BeforeStep() {
    // The horn keeps its place on the screen: both ends of its slide move with the camera.
    const tbVector3 camera = CameraPosition();
    const tbVector3 moved = camera - m_lastCamera;
    m_start += moved;
    m_end += moved;
    m_lastCamera = camera;
}

void SubweaponConfettiHorn::Burst() {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    const tbVector3 c = CameraPosition();
    f32 top = c.y;
    if (camera) {
        tbShape view;
        camera->GetViewBounds(view);
        top = c.y + view.GetHalfExtentsRef().y;
    }
    const f32 step = kSubweaponHornBurstSpacing * f32(m_slot + 1);
    const tbVector3 burst(c.x + (m_side ? -step : step), top, GetPosition().z);

    const bool party = g_sessionManager.IsFlagSet(kPartyFlag);
    int32 out = 0;
    int32 draw = 0;
    if (party) {
        tbActor* found[kPieceCap] = {};
        out = GetEnv() ? int32(GetEnv()->FindActorsByType(kPieceCap, found, SubweaponConfetti::kTypeKey)) : 0;
        draw = int32(tbRandom::Next() % 5u);
        g_partyTable.Take(kTableSize, kTableStep, kTableSize);
    }
    const int32 count = VolleySize(m_slot, party, out, draw);
    m_volleyCount = 0;
    const bool lifted = IsRepeatedBlow();
    const f32 facing = IsFacingRight() ? 1.0f : -1.0f;
    for (int32 i = 0; i < count; ++i) {
        f32 delay = f32(i) * kPieceSpacing;
        if (i < 2) delay = g_partyTable.delay[g_partyTable.order[2 * (int32(m_slot) - 1) + i]];
        tbVector3 spawn = NodePoint(lifted);
        tbVector3 target = burst - c;
        bool swing = IsFacingRight();
        int32 id = m_attackId;
        if (party) {
            spawn += tbVector3(tbRandom::Range(-1.0f, 1.0f), tbRandom::Range(-1.0f, 1.0f), 0.0f);
            const f32 dx = tbRandom::Range(-2.0f, 2.0f);
            target += tbVector3(dx, tbRandom::Range(0.0f, 1.0f), 0.0f);
            swing = dx > 0.0f;
            id = -1;
        } else if (m_slot == 3) {
            target.x -= 2.0f * kSubweaponHornAim * facing;
        } else if (m_slot == 2) {
            target.x += 4.0f * kSubweaponHornAim * facing;
            target.y += 3.2f;
            swing = !swing;
        } else {
            target.x -= kSubweaponHornAim * facing;
        }
        auto* piece =
            new (std::nothrow) SubweaponConfetti(GetEnv(), {spawn, target, m_side, delay}, swing, m_playerIndex, id);
        if (!piece) {
            tbLog("SubweaponConfettiHorn: out of memory for a confetti piece\n");
            return;
        }
        GetEnv()->AddActor(piece);
        ++m_volleyCount;
    }
}
