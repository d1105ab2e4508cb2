#include "framework/PlayerUtil.h"

#include <cmath>

#include "core/tbAssert.h"
#include "framework/DevoveItemTable.h"
#include "framework/ObjectUtil.h"
#include "framework/PlayerUtilHooks.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/SessionRecords.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvHud.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "input/tbKeyboard.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "physics/tbShapeQuery.h"
#include "scene/tbActor.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace PlayerUtil {
namespace {

constexpr int32 kMaxPlayers = gkEnv::kPlayerMax;

constexpr tbColor kBattleColors[kMaxPlayers] = {0xfffc7800u, 0xff0010acu, 0xff00b800u, 0xff00b8fcu,
                                                0xff48a0fcu, 0xffe4e800u, 0xffd400dcu, 0xff9cf858u};
constexpr tbColor kCoopColors[] = {0xfffcc038u, 0xff00a800u, 0xff00b8fcu, 0xff00b800u};
constexpr int32 kCoopColorCount = int32(sizeof(kCoopColors) / sizeof(kCoopColors[0]));

// Relic bits of uSubWeaponCollected.
constexpr int32 kRelicFishingRod = 9;
constexpr int32 kRelicChaliceA = 11;
constexpr int32 kRelicChaliceB = 12;
constexpr int32 kAlchemyFishingRod = 95;

// Player states these utilities test.
constexpr int32 kState_Idle = 0;
constexpr int32 kState_Dead = 27;
constexpr int32 kState_DeadWait = 28;
constexpr int32 kState_Ladder = 33;
constexpr int32 kState_GemWait = 59;
constexpr int32 kState_ScriptedFall = 89;
/// The king's poses in which he keeps his own facing when the players celebrate.
constexpr int32 kKingKeepFacingStates[] = {90, 93, 94};
constexpr int32 kCharacter_Reaper = 2;
constexpr int32 kCharacter_King = 3;
constexpr uint32 kHeroType_Alchemist = 1;
constexpr uint32 kHeroType_Reaper = 2;
constexpr uint32 kHeroType_King = 3;
/// Bosses after whose defeat the king celebrates in full.
constexpr int32 kKingFancyBossTypes[] = {153, 157};

// Condition flags.
constexpr uint32 kFlag_EntranceContact = 0x800u;
constexpr uint32 kFlag_NoControlArea = 0x200u;
constexpr uint32 kFlag_IdleMarks = 0x451u;
constexpr uint32 kFlag_Status = 0x80000c7fu;

/// The session modifier flag that keeps the players' script and waiting markers as they are.
constexpr int32 kPlayerUtilKeepMarkersFlag = 107;

constexpr f32 kFar = 1000000.0f;
constexpr f32 kLowestStart = -10000.0f;
constexpr f32 kFloatMax = 3.4028235e38f;
constexpr f32 kOffScreenInset = 1.6f;
constexpr f32 kAttackRange = 3.6f;
constexpr f32 kReaperAttackRange = 5.0f;
constexpr f32 kReaperAttackBehind = 1.0f;
constexpr f32 kGemOffsetX = 2.24f;
constexpr f32 kGemOffsetY = 1.6f;
constexpr f32 kGemRangeX = 0.25f;
constexpr f32 kGemRangeY = 0.4f;
constexpr f32 kTrackKeepWeight = 0.25f;
constexpr f32 kTrackFoundWeight = 0.5f;
constexpr f32 kTrackLostWeight = 0.1f;

// Rows and walks.
constexpr int32 kOrderedPlaces = 4;
constexpr f32 kLineStep = 2.4f;
constexpr f32 kCentreStep = 3.2f;
constexpr f32 kCentreArrive = 0.4f;
constexpr f32 kGatherInset = 6.4f;
constexpr f32 kBesideOpener = 2.4f;
constexpr f32 kBesideOpenerTime = 0.4f;

// Spawn spots.
constexpr uint32 kSpotBlockMask = kPhysMask_Solid;
constexpr uint32 kSpotGroundMask = kPhysMask_Solid & ~kPhysCategory_Hazard;
constexpr f32 kSpotRaise = 0.1f;
constexpr f32 kSpotShrink = 0.05f;
constexpr f32 kGroundProbeWidth = 0.2f;
constexpr f32 kGroundProbeHalfHeight = 0.1f;
constexpr f32 kRespawnOffset = 2.24f;
constexpr int32 kMovement_Bike = 1;
constexpr int32 kMovement_Rappel = 2;
/// Ground that moves, breaks or burns: no partner re-enters on it.
constexpr int32 kUnsafeGroundTypes[] = {30, 77, 78, 80, 82, 99, 138, 141, 182};

template <typename T, size_t N>
bool Contains(const T (&values)[N], T value) {
    for (const T& v : values) {
        if (v == value) return true;
    }
    return false;
}

tbVector3 PositionOf(const gkEnvPlayer& player) { return const_cast<gkEnvPlayer&>(player).GetActor()->GetPosition(); }

f32 DistanceSq(const tbVector3& a, const tbVector3& b) {
    const tbVector3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

const tbGameCamera* Camera() { return g_currentEnv ? g_currentEnv->GetGameCamera() : nullptr; }
f32 CameraX() {
    const tbGameCamera* camera = Camera();
    return camera ? camera->GetPosition().x : 0.0f;
}
f32 ViewWidth() {
    const tbGameCamera* camera = Camera();
    return camera ? camera->GetViewWidth() : 0.0f;
}

/// Every active player, the count read again before each one. The list can have gaps (a
/// player joining is stored at its own index), so empty entries are passed over.
template <typename Fn>
void ForEachActive(Fn&& fn) {
    for (int32 i = 0; i < GetPlayerActiveCount(); ++i) {
        if (gkEnvPlayer* player = g_currentEnv->GetActivePlayer(i)) fn(*player);
    }
}

/// The first active player the test accepts.
template <typename Fn>
gkEnvPlayer* FindActive(Fn&& accepts) {
    for (int32 i = 0; i < GetPlayerActiveCount(); ++i) {
        gkEnvPlayer* player = g_currentEnv->GetActivePlayer(i);
        if (player && accepts(*player)) return player;
    }
    return nullptr;
}

template <typename Fn>
bool AnyActive(Fn&& test) {
    return FindActive(test) != nullptr;
}
template <typename Fn>
bool AllActive(Fn&& test) {
    return FindActive([&](const gkEnvPlayer& p) { return !test(p); }) == nullptr;
}

/// Every player of the player array, leaving out empty slots and, unless asked, players
/// leaving the stage.
template <typename Fn>
void ForEachInArray(bool withLeaving, Fn&& fn) {
    for (int32 i = 0; i < GetPlayerCount(); ++i) {
        gkEnvPlayer* player = GetPlayer(i);
        if (player && (withLeaving || !player->IsExitingStage())) fn(*player);
    }
}

/// The player whose position scores lowest; the first one met wins ties.
template <typename Fn>
gkEnvPlayer* BestActive(Fn&& score) {
    gkEnvPlayer* best = nullptr;
    f32 bestScore = 0.0f;
    ForEachActive([&](gkEnvPlayer& player) {
        const f32 s = score(player);
        if (!best || s < bestScore) {
            best = &player;
            bestScore = s;
        }
    });
    return best;
}

bool PassesX(f32 d, f32 range, bool sided) {
    if (!sided) return std::fabs(d) <= range;
    if (range >= 0.0f) return -range <= d && d <= 0.0f;
    return 0.0f <= d && d <= -range;
}

tbActor* ActorOf(gkEnvPlayer* player) { return player ? player->GetActor() : nullptr; }

void SetBodyVelocity(tbPhysicsComponentBox2D* body, const tbVector3& v) { tbPhysicsUtils::SetBodyVelocity(body, v); }

bool ValidJoinIndex(int32 playerIndex) {
    if (playerIndex > 0 && playerIndex < SessionManager::kMaxPlayers) return true;
    tbLog("PlayerUtil: no player %d to keep a relic for\n", playerIndex);
    return false;
}

bool IsChaliceCollected(int32 bit) { return (g_saveSlot.uSubWeaponCollected & (uint64(1) << bit)) != 0; }

void ReleaseAndPress(gkEnvPlayer& player, int32 button) {
    player.ClearScriptedInput();
    player.SetScriptedInput(button, true);
}

f32 RowTarget(f32 centre, int32 slot, int32 count) {
    return centre + f32(slot) * kCentreStep - f32(count - 1) * kCentreStep * 0.5f;
}

/// The centre walk's step for one player: true when it stands on its mark.
bool StepToward(gkEnvPlayer& player, f32 target) {
    const f32 x = PositionOf(player).x;
    if (std::fabs(x - target) <= kCentreArrive) {
        player.ClearScriptedInput();
        return true;
    }
    ReleaseAndPress(player, x < target ? kButtonRight : kButtonLeft);
    return false;
}

bool IsHeldBy(const gkEnvPlayer& player, const tbActor* holder) { return player.GetHolder() == holder; }

}  // namespace

// --- Lookups and counts ---------------------------------------------------------------------------

int32 GetPlayerActiveCount() { return g_currentEnv ? g_currentEnv->GetActiveCount() : 0; }

int32 GetPlayerCount() { return g_sessionManager.GetPlayerCount(); }

gkEnvPlayer* GetPlayerActive(int32 index) {
    TB_ASSERT(index < GetPlayerActiveCount(), "PlayerUtil::GetPlayerActive Access is too high");
    return (g_currentEnv && index < GetPlayerActiveCount()) ? g_currentEnv->GetActivePlayer(index) : nullptr;
}

tbActor* GetPlayerActiveEntity(int32 index) {
    TB_ASSERT(index < GetPlayerActiveCount(), "PlayerUtil::GetPlayerActiveEntity Access is too high");
    return (g_currentEnv && index < GetPlayerActiveCount()) ? ActorOf(g_currentEnv->GetActivePlayer(index)) : nullptr;
}

gkEnvPlayer* GetPlayer(int32 index) {
    TB_ASSERT(index < GetPlayerCount(), "PlayerUtil::GetPlayer Access is too high");
    TB_ASSERT(index > -1, "PlayerUtil::GetPlayer Access is invalid");
    if (!g_currentEnv || index < 0 || index >= GetPlayerCount()) return nullptr;
    return g_currentEnv->GetPlayer(index);
}

tbActor* GetPlayerEntity(int32 index) {
    TB_ASSERT(index < GetPlayerCount(), "PlayerUtil::GetPlayerEntity Access is too high");
    TB_ASSERT(index > -1, "PlayerUtil::GetPlayer Access is invalid");
    if (!g_currentEnv || index < 0 || index >= GetPlayerCount()) return nullptr;
    return ActorOf(g_currentEnv->GetPlayer(index));
}

bool IsValidPlayerIndex(int32 index) { return index < GetPlayerCount(); }

bool IsPlayerInPlay(int32 index) {
    TB_ASSERT(index < GetPlayerCount(), "PlayerUtil::GetPlayer Access is too high");
    TB_ASSERT(index > -1, "PlayerUtil::GetPlayer Access is invalid");
    if (!g_currentEnv) return true;
    const gkEnvPlayer* player = g_currentEnv->GetPlayer(index);
    return player && !player->IsExitingStage();
}

int32 GetPlayerHero(int32 index) {
    if (index < 0 || index >= SessionManager::kMaxPlayers) return 0;
    return g_sessionManager.GetPlayerHero(index);
}

bool IsCoop() { return g_sessionManager.IsCoop(); }

void GetPlayerColor(tbColor* out, int32 index) {
    if (g_currentEnv && g_currentEnv->IsModeBattle()) {
        *out = kBattleColors[(index >= 0 && index < kMaxPlayers) ? index : 0];
    } else {
        *out = kCoopColors[(index >= 0 && index < kCoopColorCount) ? index : kCoopColorCount - 1];
    }
}

// --- Relic, chalice and fishing-rod questions -------------------------------------------------------

void SetPlayerSubWeapon(int32 playerIndex, uint32 value) {
    if (playerIndex == 0) {
        g_saveSlot.uPlayerSubWeaponCurrent = value;
    } else if (ValidJoinIndex(playerIndex)) {
        g_sessionManager.GetJoinRecord(playerIndex).m_relic = int32(value);
    }
}

uint32 GetPlayerSubWeapon(int32 playerIndex) {
    if (playerIndex == 0) return g_saveSlot.uPlayerSubWeaponCurrent;
    if (!ValidJoinIndex(playerIndex)) return 0;
    JoinRecord record;
    g_sessionManager.CopyJoinRecord(&record, playerIndex);
    return uint32(record.m_relic);
}

void SetPlayerSubWeaponSlot(int32 playerIndex, uint32 value) {
    if (playerIndex == 0) {
        g_saveSlot.uPlayerSubWeaponSlotCurrent = value;
    } else if (ValidJoinIndex(playerIndex)) {
        g_sessionManager.GetJoinRecord(playerIndex).m_relicSlot = int32(value);
    }
}

uint32 GetPlayerSubWeaponSlot(int32 playerIndex) {
    if (playerIndex == 0) return g_saveSlot.uPlayerSubWeaponSlotCurrent;
    if (!ValidJoinIndex(playerIndex)) return 0;
    JoinRecord record;
    g_sessionManager.CopyJoinRecord(&record, playerIndex);
    return uint32(record.m_relicSlot);
}

bool HasChalice() { return IsChaliceCollected(kRelicChaliceA) || IsChaliceCollected(kRelicChaliceB); }

bool HasEmptyChalice() { return CountEmptyChalices() > 0; }

int32 CountEmptyChalices() {
    return int32(IsChaliceCollected(kRelicChaliceA) && g_saveSlot.rChaliceContents[0] == 0) +
           int32(IsChaliceCollected(kRelicChaliceB) && g_saveSlot.rChaliceContents[1] == 0);
}

int32 CountEmptyChaliceSlots() {
    return int32(g_saveSlot.rChaliceContents[0] == 0) + int32(g_saveSlot.rChaliceContents[1] == 0);
}

bool HasEmptyChaliceSlot() { return CountEmptyChaliceSlots() > 0; }

bool HasFishingRod() {
    switch (g_saveSlot.uPlayerType) {
        case 0: return (g_saveSlot.uSubWeaponCollected & (uint64(1) << kRelicFishingRod)) != 0;
        case kHeroType_Alchemist: return DevoveItemTable::IsOwnedByCurrentSave(kAlchemyFishingRod);
        default: return false;
    }
}

// --- Queries over the active players --------------------------------------------------------------

gkEnvPlayer* GetRandomActivePlayer() {
    const int32 count = GetPlayerActiveCount();
    if (count <= 0) return nullptr;
    return g_currentEnv->GetActivePlayer(int32(tbRandom::Next() % uint32(count)));
}

gkEnvPlayer* GetNearestActivePlayer(const tbVector3& point) {
    return BestActive([&](const gkEnvPlayer& p) { return DistanceSq(point, PositionOf(p)); });
}

gkEnvPlayer* GetNearestActivePlayerX(f32 x) {
    return BestActive([&](const gkEnvPlayer& p) { return std::fabs(x - PositionOf(p).x); });
}

void GetNearestActivePlayerPositionX(tbVector3* out, f32 x) {
    const gkEnvPlayer* player = GetNearestActivePlayerX(x);
    *out = player ? PositionOf(*player) : tbVector3();
}

void OffsetFromNearestPlayer(tbVector3* out, const tbVector3& point) {
    const gkEnvPlayer* player = GetNearestActivePlayer(point);
    *out = player ? point - PositionOf(*player) : tbVector3();
}

f32 GetDistanceToNearestPlayer(const tbVector3& point) {
    const gkEnvPlayer* player = GetNearestActivePlayer(point);
    return player ? std::sqrt(DistanceSq(point, PositionOf(*player))) : 0.0f;
}

void GetNearestOtherPlayerDistanceSq(tbVector3* out, const gkEnvPlayer* player) {
    f32 best = kFar;
    if (player) {
        const tbVector3 from = PositionOf(*player);
        ForEachActive([&](const gkEnvPlayer& other) {
            if (&other == player) return;
            const f32 d = DistanceSq(from, PositionOf(other));
            if (d < best) best = d;
        });
    }
    *out = tbVector3(best, best, best);
}

void GetHighestActivePlayerY(tbVector3* out) {
    f32 highest = kLowestStart;
    const gkEnvPlayer* player = BestActive([](const gkEnvPlayer& p) { return -PositionOf(p).y; });
    if (player) highest = PositionOf(*player).y;
    *out = tbVector3(highest, highest, highest);
}

void GetLowestActivePlayerPosition(tbVector3* out) {
    const gkEnvPlayer* player = BestActive([](const gkEnvPlayer& p) { return PositionOf(p).y; });
    *out = player ? PositionOf(*player) : tbVector3(kFloatMax, kFloatMax, kFloatMax);
}

void GetRightmostActivePlayerPosition(tbVector3* out) {
    const gkEnvPlayer* player = BestActive([](const gkEnvPlayer& p) { return -PositionOf(p).x; });
    *out = player ? PositionOf(*player) : tbVector3();
}

void GetLeftmostActivePlayerPosition(tbVector3* out) {
    const gkEnvPlayer* player = BestActive([](const gkEnvPlayer& p) { return PositionOf(p).x; });
    *out = player ? PositionOf(*player) : tbVector3();
}

bool IsAnyActivePlayerInShape(const tbShape& shape) {
    return AnyActive([&](const gkEnvPlayer& p) { return shape.ContainsPoint(PositionOf(p)); });
}

gkEnvPlayer* FindActivePlayerAtEntranceInShape(const tbShape& shape) {
    return FindActive([&](const gkEnvPlayer& p) {
        return p.HasAnyConditionFlag(kFlag_EntranceContact) && shape.ContainsPoint(PositionOf(p));
    });
}

gkEnvPlayer* FindControllablePlayerInShape(const tbShape& shape) {
    return FindActive([&](const gkEnvPlayer& p) {
        return !p.IsInDeathState() && p.IsInputEnabled() && !p.HasAnyConditionFlag(kFlag_NoControlArea) &&
               shape.ContainsPoint(PositionOf(p));
    });
}

gkEnvPlayer* FindActivePlayerNearX(const tbVector3& point, f32 range, bool sided) {
    return FindActive([&](const gkEnvPlayer& p) { return PassesX(point.x - PositionOf(p).x, range, sided); });
}

gkEnvPlayer* FindActivePlayerNearY(const tbVector3& point, f32 range) {
    return FindActive([&](const gkEnvPlayer& p) { return std::fabs(point.y - PositionOf(p).y) <= range; });
}

gkEnvPlayer* FindActivePlayerInRange(const tbVector3& point, f32 rangeX, f32 rangeY, bool sided) {
    return FindActive([&](const gkEnvPlayer& p) {
        const tbVector3 at = PositionOf(p);
        return std::fabs(point.y - at.y) <= rangeY && PassesX(point.x - at.x, rangeX, sided);
    });
}

gkEnvPlayer* FindActivePlayerNearXAbove(const tbVector3& point, f32 rangeX, f32 depth, bool sided) {
    return FindActive([&](const gkEnvPlayer& p) {
        const tbVector3 at = PositionOf(p);
        return point.y <= at.y + depth && PassesX(point.x - at.x, rangeX, sided);
    });
}

gkEnvPlayer* FindActivePlayerBelowY(const tbVector3& point) {
    return FindActive([&](const gkEnvPlayer& p) { return PositionOf(p).y < point.y; });
}

gkEnvPlayer* FindActivePlayerRightOfX(const tbVector3& point) {
    return FindActive([&](const gkEnvPlayer& p) { return PositionOf(p).x > point.x; });
}

gkEnvPlayer* FindActivePlayerInState(int32 state) {
    return FindActive([&](const gkEnvPlayer& p) { return p.GetPlayerState() == state; });
}

gkEnvPlayer* FindActivePlayerAttackingFromAbove(const tbVector3& point, bool facingLeft) {
    const bool reaper = g_saveSlot.uPlayerType == kHeroType_Reaper;
    const f32 range = reaper ? kReaperAttackRange : kAttackRange;
    return FindActive([&](gkEnvPlayer& p) {
        const tbVector3 at = PositionOf(p);
        if (!(point.y < at.y) || !(p.IsInDownwardAttack() || p.IsInDashSlash()) ||
            !(std::fabs(at.x - point.x) < range)) {
            return false;
        }
        if (!reaper) return true;
        // The reaper's slash reaches a little behind him when he faces the way the target does.
        const bool facesLeft = p.GetActor()->IsFacingLeft();
        if (facesLeft != facingLeft) return true;
        return facingLeft ? at.x - point.x <= kReaperAttackBehind : at.x - point.x >= -kReaperAttackBehind;
    });
}

bool IsAnyActivePlayerInFacingBox(const tbVector3& point, bool mirror, f32 minX, f32 maxX, f32 minY, f32 maxY) {
    return AnyActive([&](const gkEnvPlayer& p) {
        const tbVector3 at = PositionOf(p);
        const f32 dx = mirror ? -(point.x - at.x) : point.x - at.x;
        const f32 dy = point.y - at.y;
        return minY <= dy && dy <= maxY && minX <= dx && dx <= maxX;
    });
}

gkEnvPlayer* FindPlayerWaitingAtGem(tbActor* gem, const gkEnvPlayer* excluded) {
    if (AnyActive([](const gkEnvPlayer& p) { return p.GetChestLink() != nullptr; })) {
        ForEachActive([](gkEnvPlayer& p) {
            if (p.GetChestLink()) p.SetGemWait(0.0f, nullptr);
        });
        return nullptr;
    }
    if (!gem) return nullptr;
    const tbVector3 spot = gem->GetPosition() + tbVector3(kGemOffsetX, kGemOffsetY, 0.0f);
    gkEnvPlayer* best = nullptr;
    f32 bestTime = -1.0f;
    ForEachActive([&](gkEnvPlayer& p) {
        const tbVector3 at = PositionOf(p);
        const int32 state = p.GetPlayerState();
        const bool waits = std::fabs(spot.x - at.x) <= kGemRangeX && std::fabs(spot.y - at.y) <= kGemRangeY &&
                           p.GetActor()->IsFacingRight() && !p.GetChestLink() &&
                           (state == kState_Idle || state == kState_GemWait);
        if (!waits) {
            p.SetGemWait(0.0f, nullptr);
            return;
        }
        f32 time = p.GetGemWaitTime();
        if (p.GetGemWaitTarget() != gem || &p == excluded) time = 0.0f;
        time += p.GetActor()->GetDeltaTime();
        p.SetGemWait(time, gem);
        if (time > bestTime) {
            bestTime = time;
            best = &p;
        }
    });
    return best;
}

gkEnvPlayer* ChooseTrackedPlayer(int32& index, f32& weight, const tbVector3& point, bool reset) {
    gkEnvPlayer* first = g_currentEnv ? g_currentEnv->GetPlayer(0) : nullptr;
    if (!IsCoop()) {
        index = first ? first->GetPlayerIndex() : -1;
        return first;
    }
    if (index >= 0 && weight > 0.0f && !reset) {
        gkEnvPlayer* kept = GetPlayerEntity(index) ? g_currentEnv->GetPlayer(index) : nullptr;
        if (kept && (weight >= kTrackKeepWeight || kept->IsActiveAndAlive())) {
            index = kept->GetPlayerIndex();
            return kept;
        }
    }
    if (gkEnvPlayer* nearest = GetNearestActivePlayer(point)) {
        index = nearest->GetPlayerIndex();
        weight = kTrackFoundWeight;
        return nearest;
    }
    index = -1;
    weight = kTrackLostWeight;
    return first;
}

bool IsAnyActivePlayerOffScreen() {
    if (!Camera()) return false;
    const f32 camX = CameraX();
    const f32 h = ViewWidth() * 0.5f - kOffScreenInset;
    return AnyActive([&](const gkEnvPlayer& p) {
        const f32 x = PositionOf(p).x;
        return x <= camX - h || x >= camX + h;
    });
}

// --- Whole-group tests ----------------------------------------------------------------------------

bool AnyActiveOnGround() {
    return AnyActive([](const gkEnvPlayer& p) { return p.GetBody() && p.GetBody()->IsOnGround(); });
}

bool AllActiveOnGround() {
    return AllActive([](const gkEnvPlayer& p) { return p.GetBody() && p.GetBody()->IsOnGround(); });
}

bool AreAllActivePlayersIdle() {
    return AllActive([](const gkEnvPlayer& p) { return p.GetPlayerState() == kState_Idle; });
}

bool AreAllActivePlayersDying() {
    return AllActive([](const gkEnvPlayer& p) { return p.IsInDeathState(); });
}

bool AreAllActivePlayersDeadOrCelebrating() {
    return AllActive([](const gkEnvPlayer& p) { return p.IsDeadOrCelebrating(); });
}

bool AllCelebrationsDone(f32 seconds) {
    return AllActive([&](const gkEnvPlayer& p) { return p.IsDeathOrCelebrationDone(seconds); });
}

bool IsAnyActivePlayerInScriptedState() {
    return AnyActive([](const gkEnvPlayer& p) { return p.IsInScriptedState(); });
}

bool NoActivePlayerInScriptedState() { return !IsAnyActivePlayerInScriptedState(); }

bool IsAnyActivePlayerInScriptedFall() {
    return AnyActive([](const gkEnvPlayer& p) { return p.GetPlayerState() == kState_ScriptedFall; });
}

bool IsAnyActivePlayerHoldingInput() {
    return AnyActive([](const gkEnvPlayer& p) {
        const tbController* controller = p.GetController();
        return controller && controller->AnyActionActive();
    });
}

// --- Session set-up and joining -------------------------------------------------------------------

void SetupSinglePlayerSession() {
    if (tbInput::Exists()) tbInput::SetSinglePlayerMode();
    g_sessionManager.SetCoop(false);
    g_sessionManager.SetSinglePlayer();
    // While a read runs on the save thread it is filling the input configuration; its end
    // applies the bindings it read to every channel.
    if (!tbInput::Exists() || g_saveManager.IsLoadPending()) return;
    for (int32 channel = 0; channel < TB_CONTROLLERS_MAX; ++channel) g_saveManager.ApplyInputConfig(channel);
}

void SetupCoopSession() {
    if (tbInput::Exists()) tbInput::SetMultiChannelMode();
    g_sessionManager.SetCoop(true);
    g_sessionManager.SetPlayerHero(1, 0);
    g_sessionManager.ResetJoinRecord(1);
    g_sessionManager.SetPlayerCount(2);
}

void SeatPlayersKeyboardFirst() {
    if (!tbInput::Exists()) return;
    tbController* keyboardRecord = tbInput::GetController(1);
    if (keyboardRecord && tbKeyboard::Exists()) keyboardRecord->SetKeyboard(tbKeyboard::GetInstance());
    tbInput::SetPlayerChannel(0, 1);
    tbInput::SetPlayerChannel(1, 0);
}

void JoinCoopFromPressedController() {
    if (tbInput::Exists()) {
        const bool swapped = SaveManager::GetSaveData().uInputConfirmCancelSwap != 0;
        int32 examined[TB_CONTROLLERS_MAX] = {};
        int32 count = 0;
        for (int32 i = 0; i < TB_CONTROLLERS_MAX; ++i) {
            const int32 found = tbInput::GetMostRecentChannelExcept(count, examined, tbInput::kKeyboardChannel);
            if (found < 0) continue;
            int32 channel = found;
            tbController* controller = tbInput::GetController(channel);
            if (!controller || controller->GetInputType() != tbController::kInputPad) {
                channel = tbInput::kKeyboardChannel;
                controller = tbInput::GetController(channel);
            }
            const bool pressed =
                controller && (controller->ActionPressed(swapped ? "cancelMenu" : "selectMenu") != 0.0f ||
                               controller->ActionPressed(swapped ? "buttonB" : "buttonA") != 0.0f ||
                               controller->ActionPressed("start") != 0.0f ||
                               (swapped && controller->ActionPressed("buttonC") != 0.0f));
            if (pressed) {
                tbInput::SetPlayerChannel(0, channel);
                break;
            }
            // The channel asked about, so the next question finds another one.
            if (count < TB_CONTROLLERS_MAX) examined[count++] = found;
        }
    }
    SetupCoopSession();
}

// --- Text glyphs ----------------------------------------------------------------------------------

void SetTextGlyphsPlayer(tbTextComponent* text, int32 playerIndex) {
    ObjectUtil::SetTextButtonInput(text, playerIndex, true);
}

void SetTextGlyphsForPlayer(tbTextComponent* text, const gkEnvPlayer* player) {
    SetTextGlyphsPlayer(text, player ? player->GetPlayerIndex() : 0);
}

// --- Broadcasts -----------------------------------------------------------------------------------
// One row per operation: the table walks, the operation applies to each player.

void ResetAllActive() {
    ForEachActive([](gkEnvPlayer& p) {
        p.ClearContactFlags();
        p.SetInputEnabled(false);
    });
}
void StopAndIdleAllActive() {
    ForEachActive([](gkEnvPlayer& p) {
        p.StopAndIdle();
        p.SetInputEnabled(false);
    });
}
void SetInputEnabledAllActive(bool enabled) {
    ForEachActive([=](gkEnvPlayer& p) { p.SetInputEnabled(enabled); });
}
void SetEventFlagAllActive(bool flag) {
    ForEachActive([=](gkEnvPlayer& p) { p.SetEventFlag(flag); });
}
void SetAllActiveHoldFlag(bool flag) {
    ForEachActive([=](gkEnvPlayer& p) { p.SetSceneHold(flag); });
}
void SetFallOutRecoveryAllActive(bool on) {
    ForEachActive([=](gkEnvPlayer& p) {
        if (!p.IsInDeathState()) p.SetFallOutRecovery(on);
    });
}
void SetActivePlayersHudFlags(bool hidden, bool frozen) {
    ForEachActive([=](gkEnvPlayer& p) {
        if (gkEnvHud* hud = g_currentEnv->GetHud(p.GetPlayerIndex())) hud->SetDisplayFlags(hidden, frozen);
    });
}
void SetAllActiveCutsceneFlag(bool flag) {
    ForEachActive([=](gkEnvPlayer& p) { p.SetCutsceneFlag(flag); });
}
void SetScriptLockAllActive(bool enabled) {
    ForEachActive([=](gkEnvPlayer& p) {
        if (!p.IsScriptLockable()) return;
        p.SetInputEnabled(enabled);
        if (!enabled) p.OnScriptLock();
    });
}
void SetSoundEnabledAllActive(bool enabled) {
    ForEachActive([=](gkEnvPlayer& p) { p.SetSoundEnabled(enabled); });
}
void SetEnterFlagAllActive(bool flag) {
    ForEachActive([=](gkEnvPlayer& p) { p.SetEnterFlag(flag); });
}
void SetAuxFlagAllActive(bool flag) {
    ForEachActive([=](gkEnvPlayer& p) { p.SetAuxFlag(flag); });
}
void SetItemUseFlagAllActive(bool flag) {
    ForEachActive([=](gkEnvPlayer& p) { p.SetItemUseFlag(flag); });
}
void SetRelicEnabledAllActive(bool enabled) {
    ForEachActive([=](gkEnvPlayer& p) { p.SetRelicBlocked(!enabled); });
}
void SetTintAllActive(tbColor colour) {
    ForEachActive([=](gkEnvPlayer& p) { p.SetTint(colour); });
}
void SetVisibleAllActive(bool visible) {
    ForEachActive([=](gkEnvPlayer& p) { p.SetVisible(visible); });
}
void SetFairyFlagsAllActive(uint8 a, uint8 b) {
    ForEachActive([=](gkEnvPlayer& p) { p.SetFairyFlags(a, b); });
}
void SetFairyHoldAllActive(bool flag) {
    ForEachActive([=](gkEnvPlayer& p) {
        if (p.HasFairy()) p.SetFairyHold(flag);
    });
}
void RefillHealthAllActive() {
    ForEachActive([](gkEnvPlayer& p) { p.SetHealth(uint8(p.GetMaxHealth()), false); });
}
void SetHealthAllActive(f32 health) {
    ForEachActive([=](gkEnvPlayer& p) { p.SetHealth(uint8(int32(health) & 0xff), false); });
}
void RefillMeterAllActive() {
    ForEachActive([](gkEnvPlayer& p) { p.SetMagic(p.GetMaxMagic()); });
}
void EmptyMeterAllActive() {
    ForEachActive([](gkEnvPlayer& p) { p.SetMagic(0); });
}
void StopVelocityAllActive() {
    ForEachActive([](gkEnvPlayer& p) { SetBodyVelocity(p.GetBody(), tbVector3()); });
}
void SetVelocityAllActive(f32 x, f32 y, f32 z) {
    ForEachActive([=](gkEnvPlayer& p) { SetBodyVelocity(p.GetBody(), tbVector3(x, y, z)); });
}
void SetAccelerationAllActive(f32 x, f32 y, f32 z) {
    ForEachActive([=](gkEnvPlayer& p) {
        tbPhysicsComponentBox2D* body = p.GetBody();
        if (body && tbPhysicsCharacterBox2D::IsCharacter(body)) {
            static_cast<tbPhysicsCharacterBox2D*>(body)->m_acceleration = tbVector3(x, y, z);
        }
    });
}
void AddMaskBitsAllActive(uint16 bits) {
    ForEachActive([=](gkEnvPlayer& p) {
        if (p.GetBody()) p.GetBody()->AddMaskBits(bits);
    });
}
void RemoveMaskBitsAllActive(uint16 bits) {
    ForEachActive([=](gkEnvPlayer& p) {
        if (p.GetBody()) p.GetBody()->RemoveMaskBits(bits);
    });
}
void SetFlagsAllActive(uint32 mask) {
    ForEachActive([=](gkEnvPlayer& p) { p.SetConditionFlags(mask); });
}
void ClearFlagsAllActive(uint32 mask) {
    ForEachActive([=](gkEnvPlayer& p) { p.ClearConditionFlags(mask); });
}
void MarkIdlePlayersAllActive() {
    ForEachActive([](gkEnvPlayer& p) {
        if (p.GetPlayerState() == kState_Idle) p.SetConditionFlags(kFlag_IdleMarks);
    });
}
void MoveAllActiveBy(f32 dx, f32 dy, f32 dz) {
    ForEachActive([=](gkEnvPlayer& p) { p.SetPosition(PositionOf(p) + tbVector3(dx, dy, dz), true); });
}
void SetSpriteOffsetAllActive(f32 x, f32 y, f32 z) {
    ForEachActive([=](gkEnvPlayer& p) { p.SetSpriteOffset(tbVector3(x, y, z)); });
}
void SetSpriteOffsetZAllActive(f32 z) {
    ForEachActive([=](gkEnvPlayer& p) {
        tbVector3 offset = p.GetSpriteOffset();
        offset.z = z;
        p.SetSpriteOffset(offset);
    });
}
void SetFairySpriteOffsetZAllActive(f32 z) {
    ForEachActive([=](gkEnvPlayer& p) {
        if (p.HasFairy()) p.SetFairySpriteOffsetZ(z);
    });
}
void SetSpriteDepthAllActive(f32 depth) {
    ForEachActive([=](gkEnvPlayer& p) { p.SetSpriteDepth(depth); });
}
void SetFairySpriteDepthAllActive(f32 depth) {
    ForEachActive([=](gkEnvPlayer& p) {
        if (p.HasFairy()) p.SetFairySpriteDepth(depth);
    });
}
void SetBossFlagAllActive(int32 flag) {
    ForEachActive([=](gkEnvPlayer& p) { p.SetBossFlag(flag != 0); });
}
void StartFallingAllActive() {
    ForEachActive([](gkEnvPlayer& p) { p.StartFalling(); });
}
void SetAllActiveIdle(bool force) {
    ForEachActive([=](gkEnvPlayer& p) { p.ReturnToIdle(force); });
}
void SetIdleUnlessIdleAllActive() {
    ForEachActive([](gkEnvPlayer& p) { p.RequestIdle(); });
}
void RequestStateAllActive(int32 state) {
    ForEachActive([=](gkEnvPlayer& p) { p.RequestPlayerState(state); });
}
void PlayAnimAllActive(const char* name, int32 loops, f32 rate, uint32 flags) {
    ForEachActive([=](gkEnvPlayer& p) { p.PlayAnim(name, loops, rate, flags); });
}
void ClearJumpBufferAllActive() {
    ForEachActive([](gkEnvPlayer& p) { p.ClearJumpBuffer(); });
}
void StopHorizontalAllActive() {
    ForEachActive([](gkEnvPlayer& p) {
        if (tbPhysicsComponentBox2D* body = p.GetBody()) {
            body->ClearMovement();
            tbVector3 velocity = body->GetLinearVelocity();
            if (tbPhysicsCharacterBox2D::IsCharacter(body))
                velocity = static_cast<tbPhysicsCharacterBox2D*>(body)->GetVelocity();
            velocity.x = 0.0f;
            SetBodyVelocity(body, velocity);
        }
        p.SetHorizontalSpeed(0.0f);
    });
}
void UpdateAllActive(f32 dt) {
    ForEachActive([=](gkEnvPlayer& p) { p.GetActor()->Update(dt); });
}
void SetInputOverrideAllActive(bool flag) {
    ForEachActive([=](gkEnvPlayer& p) { p.SetInputOverride(flag); });
}
void ScriptedHitAllActive(bool clearFlags) {
    ForEachActive([=](gkEnvPlayer& p) { p.TakeScriptedHit(clearFlags); });
}
void ClearStatusFlagsAllActive() {
    ForEachActive([](gkEnvPlayer& p) { p.ClearConditionFlags(kFlag_Status); });
}
void SetActiveMarkAllActive(bool flag) {
    ForEachActive([=](gkEnvPlayer& p) { p.SetActiveMark(flag); });
}
void FaceAllActiveToward(const tbActor* actor) {
    if (!actor) return;
    ForEachActive([=](gkEnvPlayer& p) { p.GetActor()->FaceActor(*actor); });
}
void FaceAllActiveTowardX(f32 x) {
    ForEachActive([=](gkEnvPlayer& p) { p.GetActor()->FaceTowardX(x); });
}
void FaceAllActiveRight() {
    ForEachActive([](gkEnvPlayer& p) { p.GetActor()->FaceRight(); });
}
void FaceAllActiveLeft() {
    ForEachActive([](gkEnvPlayer& p) { p.GetActor()->FaceLeft(); });
}
void EndCelebrationAllActive() {
    ForEachActive([](gkEnvPlayer& p) { p.EndCelebrate(); });
}
void StartCampfireRestAllActive() {
    ForEachActive([](gkEnvPlayer& p) { p.StartCampfireRest(); });
}
void ResetMoneyStreakAllActive() {
    ForEachActive([](gkEnvPlayer& p) { p.ResetMoneyStreak(); });
}
void SetForceDownAllActive(bool flag) {
    ForEachActive([=](gkEnvPlayer& p) { p.SetForceDown(flag); });
}
void SetAllActiveScriptedButton(int32 button, bool pressed) {
    ForEachActive([=](gkEnvPlayer& p) { p.SetScriptedInput(button, pressed); });
}
void ReleaseAllButtonsAllActive() {
    ForEachActive([](gkEnvPlayer& p) { p.ClearScriptedInput(); });
}
void SetCelebrateOverrideAllActive(bool flag) {
    ForEachActive([=](gkEnvPlayer& p) { p.SetCelebrateOverride(flag); });
}
void SetHeroModeFlagAllActive(bool flag) {
    ForEachActive([=](gkEnvPlayer& p) { p.SetHeroModeFlag(flag); });
}
void ExtendInvulnerabilityAllActive(f32 seconds) {
    ForEachActive([=](gkEnvPlayer& p) { p.ExtendInvulnerability(seconds); });
}
void RestoreCollisionFilterAllActive() {
    ForEachActive([](gkEnvPlayer& p) { p.RestoreCollisionFilter(); });
}
void SetGhostCollisionFilterAllActive() {
    ForEachActive([](gkEnvPlayer& p) { p.SetGhostCollisionFilter(); });
}
void EnableRailsForReaperAllActive() {
    ForEachActive([](gkEnvPlayer& p) {
        if (p.GetCharacterType() == kCharacter_Reaper) p.SetRailsEnabled(true);
    });
}
void StartCampfireSleepAll(bool withBubble) {
    ForEachInArray(false, [=](gkEnvPlayer& p) { p.StartCampfireSleep(withBubble); });
}
void SetBossFightFlagAll(bool flag) {
    ForEachInArray(false, [=](gkEnvPlayer& p) { p.SetBossFightFlag(flag); });
}
void SetControlMarkAll(bool flag) {
    ForEachInArray(false, [=](gkEnvPlayer& p) { p.SetControlMark(flag); });
}
void SetSceneFlagAll(bool flag) {
    ForEachInArray(false, [=](gkEnvPlayer& p) { p.SetSceneFlag(flag); });
}
void SetNoDeathDropAll(bool flag) {
    ForEachInArray(false, [=](gkEnvPlayer& p) { p.SetNoDeathDrop(flag); });
}
void SetAllPlayersWaitMarker(bool on) {
    ForEachInArray(false, [=](gkEnvPlayer& p) {
        if (!p.IsInDeathState()) p.SetWaitingMarker(on);
    });
}
void SetWaitingMarkerAll(bool on) {
    if (!g_sessionManager.IsFlagSet(kPlayerUtilKeepMarkersFlag)) SetAllPlayersWaitMarker(on);
}
void SetQuickDeathAll(bool flag) {
    ForEachInArray(false, [=](gkEnvPlayer& p) { p.SetQuickDeath(flag); });
}
void SetDisplaceFlagAll(bool flag) {
    ForEachInArray(false, [=](gkEnvPlayer& p) { p.SetDisplaceFlag(flag); });
}
void SetScriptFlagAll(bool flag) {
    ForEachInArray(false, [=](gkEnvPlayer& p) { p.SetScriptFlag(flag); });
}
void AddUpgradesAll(uint32 mask, int32 characterType, bool save) {
    ForEachInArray(true, [=](gkEnvPlayer& p) {
        if (characterType < 0 || p.GetCharacterType() == characterType) p.AddUpgrades(mask, save);
    });
}

void FlingPlayersOf(bool flag, const tbActor* holder) {
    gkEnvPlayer* leader = nullptr;
    ForEachActive([&](gkEnvPlayer& p) {
        if (holder && !IsHeldBy(p, holder)) return;
        p.StartCatapultFling(flag);
        if (!leader) leader = &p;
    });
    if (!leader || !holder) return;
    ForEachActive([&](gkEnvPlayer& p) {
        if (!IsHeldBy(p, holder)) p.StartHiddenPose(leader->GetActor());
    });
}

void HidePlayersNotHeldBy(const tbActor* holder) {
    gkEnvPlayer* leader = FindActive([&](const gkEnvPlayer& p) { return !holder || IsHeldBy(p, holder); });
    ForEachActive([&](gkEnvPlayer& p) {
        if (!IsHeldBy(p, holder)) p.StartHiddenPose(leader ? leader->GetActor() : nullptr);
    });
}

void SendOthersBesideOpener(const gkEnvPlayer* opener, f32 x, bool toRight) {
    if (!opener) return;
    tbVector3 target = PositionOf(*opener);
    target.x = toRight ? x + kBesideOpener : x - kBesideOpener;
    ForEachActive([&](gkEnvPlayer& p) {
        if (&p != opener) p.MoveToPoint(target, kBesideOpenerTime, toRight);
    });
}

// --- Group choreography ---------------------------------------------------------------------------

void AssignPlayerSlots(int32* slots, int32 mode) {
    for (int32 i = 0; i < kSlotCount; ++i) slots[i] = -1;
    const int32 count = GetPlayerActiveCount();
    if (mode != 0) {
        ForEachActive([&](const gkEnvPlayer& p) {
            const int32 index = p.GetPlayerIndex();
            if (index >= 0 && index < kSlotCount) slots[index] = mode == 1 ? index : count - 1 - index;
        });
        return;
    }
    // Insertion by x into four places; an equal x keeps the earlier player first, and a player
    // pushed out of the last place keeps its slot there.
    int32 order[kOrderedPlaces] = {-1, -1, -1, -1};
    ForEachActive([&](const gkEnvPlayer& p) {
        const int32 index = p.GetPlayerIndex();
        if (index < 0 || index >= kSlotCount) return;
        const f32 x = PositionOf(p).x;
        for (int32 place = 0; place < kOrderedPlaces; ++place) {
            if (order[place] < 0) {
                order[place] = index;
                slots[index] = place;
                return;
            }
            const gkEnvPlayer* held = GetPlayer(order[place]);
            if (!held || !(PositionOf(*held).x > x)) continue;
            for (int32 back = kOrderedPlaces - 1; back > place; --back) {
                order[back] = order[back - 1];
                if (order[back] >= 0) slots[order[back]] = back;
            }
            order[place] = index;
            slots[index] = place;
            return;
        }
    });
}

tbVector3 GetPlayerSlotOffset(tbVector3* out, const gkEnvPlayer* player, f32 spacing, int32 mode) {
    int32 slots[kSlotCount];
    AssignPlayerSlots(slots, mode);
    const int32 index = player ? player->GetPlayerIndex() : -1;
    const int32 slot = (index >= 0 && index < kSlotCount) ? slots[index] : -1;
    const f32 d = spacing * kRowUnit;
    const tbVector3 offset(f32(slot) * d - f32(GetPlayerActiveCount() - 1) * d * 0.5f, 0.0f, 0.0f);
    if (out) *out = offset;
    return offset;
}

void SetPositionAllActive(f32 x, f32 y, f32 z, f32 spacing, int32 mode) {
    // Every place is taken from where the players stand before the first one moves: slots by
    // x order taken again after each move would stack players that already reached the row.
    int32 slots[kSlotCount];
    AssignPlayerSlots(slots, mode);
    const f32 d = spacing * kRowUnit;
    const f32 start = -f32(GetPlayerActiveCount() - 1) * d * 0.5f;
    ForEachActive([&](gkEnvPlayer& p) {
        tbVector3 position(x, y, z);
        const int32 index = p.GetPlayerIndex();
        const int32 slot = (index >= 0 && index < kSlotCount) ? slots[index] : -1;
        if (spacing != 0.0f) position.x += f32(slot) * d + start;
        p.SetPosition(position, true);
    });
}

bool WalkPlayerToLine(bool rightward, gkEnvPlayer* player, const int32* slots, f32 distance) {
    if (!player) return true;
    const int32 index = player->GetPlayerIndex();
    const int32 slot = (index >= 0 && index < kSlotCount) ? slots[index] : -1;
    const int32 count = GetPlayerActiveCount();
    const f32 x = PositionOf(*player).x;
    if (rightward) {
        const f32 limit = CameraX() - kRowUnit * distance - kLineStep * f32(count - 1 - slot);
        if (x < limit) {
            player->SetScriptedInput(kButtonRight, true);
            return false;
        }
    } else {
        const f32 limit = CameraX() + kRowUnit * distance + kLineStep * f32(slot);
        if (x > limit) {
            player->SetScriptedInput(kButtonLeft, true);
            return false;
        }
    }
    player->ClearScriptedInput();
    return true;
}

bool WalkActivePlayersToLine(bool rightward, f32 distance) {
    int32 slots[kSlotCount];
    AssignPlayerSlots(slots, 0);
    bool all = true;
    ForEachActive([&](gkEnvPlayer& p) { all = WalkPlayerToLine(rightward, &p, slots, distance) && all; });
    return all;
}

bool WalkActivePlayersPastX(f32 x) {
    int32 slots[kSlotCount];
    AssignPlayerSlots(slots, 0);
    bool all = true;
    ForEachActive([&](gkEnvPlayer& p) {
        if (p.GetPlayerState() == kState_Ladder) {
            p.SetScriptedInput(kButtonUp, true);
            all = false;
            return;
        }
        p.SetScriptedInput(kButtonUp, false);
        const f32 px = PositionOf(p).x;
        if (px < x) {
            all = WalkPlayerToLine(true, &p, slots, kLineDistance) && all;
            return;
        }
        const int32 index = p.GetPlayerIndex();
        const int32 slot = (index >= 0 && index < kSlotCount) ? slots[index] : -1;
        const f32 limit = CameraX() + kRowUnit * kLineDistance + kLineStep * f32(slot);
        if (px > limit) {
            p.SetScriptedInput(kButtonLeft, true);
            all = false;
        } else {
            p.ClearScriptedInput();
        }
    });
    return all;
}

bool WalkActivePlayersToCameraCentre() {
    int32 slots[kSlotCount];
    AssignPlayerSlots(slots, 0);
    const int32 count = GetPlayerActiveCount();
    const f32 camX = CameraX();
    bool all = true;
    ForEachActive([&](gkEnvPlayer& p) {
        const int32 index = p.GetPlayerIndex();
        const int32 slot = (index >= 0 && index < kSlotCount) ? slots[index] : -1;
        all = StepToward(p, RowTarget(camX, slot, count)) && all;
    });
    return all;
}

bool WalkAllActiveToViewEdge(const tbShape& view, bool right, f32 distance) {
    const f32 goal = right ? view.GetMax().x - distance : view.GetMin().x + distance;
    bool all = true;
    for (int32 i = 0; i < GetPlayerActiveCount(); ++i) {
        gkEnvPlayer* player = GetPlayerActive(i);
        tbActor* actor = player ? player->GetActor() : nullptr;
        if (!actor) continue;
        const bool there = right ? actor->GetPosition().x >= goal : actor->GetPosition().x <= goal;
        player->SetScriptedInput(right ? kButtonRight : kButtonLeft, !there);
        all = all && there;
    }
    return all;
}

bool WalkAllActiveToViewEdge(tbEnv* env, bool right, f32 distance) {
    tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    if (!camera) return true;
    tbShape view;
    camera->GetViewBounds(view);
    return WalkAllActiveToViewEdge(view, right, distance);
}

bool WalkActivePlayersTo(f32 x) {
    int32 slots[kSlotCount];
    AssignPlayerSlots(slots, 0);
    const int32 count = GetPlayerActiveCount();
    bool all = true;
    ForEachActive([&](gkEnvPlayer& p) {
        const int32 index = p.GetPlayerIndex();
        const int32 slot = (index >= 0 && index < kSlotCount) ? slots[index] : -1;
        const f32 target = RowTarget(x, slot, count);
        const tbVector3 at = PositionOf(p);
        const f32 start = p.GetFrameStartX();
        // A player fast enough to step over its mark within the frame is put on it.
        if ((target <= at.x && start < target) || (target > at.x && start > target)) {
            p.GetActor()->SetPosition(tbVector3(target, at.y, at.z));
            p.ClearScriptedInput();
            p.GetActor()->Update(0.0f);
            return;
        }
        all = StepToward(p, target) && all;
    });
    return all;
}

bool GatherActivePlayersOnScreen(const tbActor* target) {
    const f32 camX = CameraX();
    const f32 h = ViewWidth() * 0.5f - kGatherInset;
    const bool kingBoss =
        g_saveSlot.uPlayerType == kHeroType_King && target && Contains(kKingFancyBossTypes, target->GetTypeKey());
    const bool fancyMode = g_currentEnv && (g_currentEnv->IsModeChallenge() || g_currentEnv->IsModeStage());
    bool none = true;
    ForEachActive([&](gkEnvPlayer& p) {
        const f32 x = PositionOf(p).x;
        if (!p.IsDeadOrCelebrating() && (x <= camX - h || x >= camX + h)) {
            none = false;
            p.SetInputEnabled(false);
            const bool fromLeft = x <= camX;
            p.SetScriptedInput(fromLeft ? kButtonRight : kButtonLeft, true);
            p.SetScriptedInput(fromLeft ? kButtonLeft : kButtonRight, false);
            if (p.IsInDeathState() && p.IsOnGround()) {
                p.SetCombatHealth(1.0f);
                p.ReturnToIdle(false);
                if (gkWorld::Exists()) gkWorld::GetInstance()->SetPauseHold(true);
            }
            return;
        }
        p.ClearScriptedInput();
        p.SetInputEnabled(false);
        const bool kingKeepsFacing =
            p.GetCharacterType() == kCharacter_King && Contains(kKingKeepFacingStates, p.GetPlayerState());
        if (target && !kingKeepsFacing) p.GetActor()->FaceActor(*target);
        p.StartCelebrate(fancyMode || kingBoss, 0.0f, true);
    });
    return none;
}

bool CelebrateAll(bool fancy) {
    bool all = true;
    auto celebrate = [&](gkEnvPlayer& p) {
        p.StartCelebrate(fancy, 0.0f, true);
        if (!p.IsDeadOrCelebrating()) all = false;
    };
    if (g_currentEnv && g_currentEnv->IsCelebrateAllPlayers()) {
        for (int32 i = 0; i < kMaxPlayers; ++i) {
            gkEnvPlayer* player = g_currentEnv->GetPlayer(i);
            if (!player) continue;
            const int32 state = player->GetPlayerState();
            if (player->IsActive() || state == kState_Dead || state == kState_DeadWait) celebrate(*player);
        }
        return all;
    }
    ForEachActive(celebrate);
    return all;
}

bool IsSafeGround(const tbPhysicsComponentBox2D* body) {
    if (!body) return true;
    const tbActor* owner = dynamic_cast<const tbActor*>(body->GetOwner());
    return !owner || !Contains(kUnsafeGroundTypes, owner->GetTypeKey());
}

bool IsSpawnSpotClear(const tbVector3& position, const tbVector3& halfExtents, tbPhysicsCharacterBox2D** outGround,
                      const gkEnvPlayer* player) {
    const f32 camX = CameraX();
    const f32 h = ViewWidth() * 0.5f - kOffScreenInset;
    if (!(position.x > camX - h && position.x < camX + h)) return false;

    tbPhysicsWorldComponent* world = g_currentEnv ? g_currentEnv->GetPhysicsWorld() : nullptr;
    const tbShape spot(position + tbVector3(0.0f, kSpotRaise, 0.0f), halfExtents.x, halfExtents.y - kSpotShrink,
                       halfExtents.z);
    if (world) {
        tbShapeQuery query;
        world->QueryShapeInto(query, spot, kSpotBlockMask, true, false, 0);
        for (int32 i = 0; i < query.m_count; ++i) {
            const tbPhysicsComponentBox2D* body = query.m_found[i];
            if (!body) continue;
            // A body without a box of its own blocks wherever the query met it.
            if (!body->GetPrimaryShape().IsValid()) return false;
            const tbVector3 half = body->GetHalfExtents();
            if (tbShape(body->GetPosition(), half.x, half.y, half.z).Overlaps2D(spot)) return false;
        }
    }

    const int32 movement = player ? player->GetMovementMode() : 0;
    if (movement == kMovement_Rappel) return true;
    if (movement == kMovement_Bike) {
        const PlayerUtilHooks& hooks = PlayerUtilHooks::Get();
        return hooks.isOnBikeTrack && hooks.isOnBikeTrack(player, position);
    }
    if (!world) return false;
    const tbShape probe(position - tbVector3(0.0f, halfExtents.y + kSpotShrink, 0.0f),
                        kGroundProbeWidth * halfExtents.x, kGroundProbeHalfHeight, halfExtents.z);
    tbShapeQuery ground;
    world->QueryShapeInto(ground, probe, kSpotGroundMask, false, false, 0);
    tbPhysicsComponentBox2D* found = ground.m_count > 0 ? ground.m_found[0] : nullptr;
    if (!found || !IsSafeGround(found)) return false;
    if (outGround && tbPhysicsCharacterBox2D::IsCharacter(found) &&
        static_cast<tbPhysicsCharacterBox2D*>(found)->m_pusher) {
        *outGround = static_cast<tbPhysicsCharacterBox2D*>(found);
    }
    return true;
}

bool FindRespawnSpotNearPartner(tbVector3* out, bool requireHealthy, const tbVector3& halfExtents,
                                tbPhysicsCharacterBox2D** outGround) {
    const gkEnvPlayer* host = FindActive([&](gkEnvPlayer& q) {
        if (!q.CanHostRespawn(requireHealthy)) return false;
        const tbVector3& r = q.GetRespawnPoint();
        const f32 d = q.GetActor()->IsFacingLeft() ? -kRespawnOffset : kRespawnOffset;
        for (const tbVector3& spot : {tbVector3(r.x - d, r.y, r.z), tbVector3(r.x + d, r.y, r.z)}) {
            if (IsSpawnSpotClear(spot, halfExtents, outGround, &q)) {
                *out = spot;
                return true;
            }
        }
        return false;
    });
    return host != nullptr;
}

std::string FormatNumbers(const char* format, int32 number) {
    std::string out;
    for (const char* c = format; *c; ++c) {
        if (c[0] == '%' && (c[1] == 'i' || c[1] == 'd')) {
            out += std::to_string(number);
            ++c;
        } else if (c[0] == '%' && c[1] == '%') {
            out += '%';
            ++c;
        } else {
            out += *c;
        }
    }
    return out;
}

}  // namespace PlayerUtil
