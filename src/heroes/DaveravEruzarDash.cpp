#include <cmath>
#include <new>
#include <utility>
#include <vector>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "combat/CombatEnv.h"
#include "combat/CombatShape.h"
#include "combat/DefenseShape.h"
#include "core/tbAssert.h"
#include "core/tbList.h"
#include "effects/AnimEffect.h"
#include "effects/AnimTrailComponent.h"
#include "framework/PaletteManager.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "heroes/DashHookTarget.h"
#include "heroes/DaveravEruzar.h"
#include "math/tbShape.h"
#include "math/tbShapeOrientedBox.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "physics/tbRayCastResult.h"
#include "player/PlayerRules.h"
#include "system/tbAchievements.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

// Attack definitions: damage, force, knockback, sub-kind, type, invulnerability, timeout, flags.
const AttackDef DaveravEruzar::kDashSlashAttack = {1.0f, 20.0f, {1.0f, 1.0f, 0.0f}, 3, 27, 0.13333334f, 1.0f, 0u};
const AttackDef DaveravEruzar::kChargedDashSlashAttack = {2.0f, 40.0f, {1.0f, 1.0f, 0.0f}, 3, 27, 0.0f, 1.0f, 0x400u};
const AttackDef DaveravEruzar::kBlinkDashAttack = {2.0f,        20.0f, {1.0f, 1.0f, 0.0f}, 0, 27,
                                                   0.13333334f, 1.0f,  0x40000400u};
const AttackDef DaveravEruzar::kTargetProbeAttack = {1.0f, 20.0f, {1.0f, 1.0f, 0.0f}, 0, 28, 0.13333334f, 1.0f, 0u};
const AttackDef DaveravEruzar::kBlinkProbeAttack = {2.0f, 20.0f, {1.0f, 1.0f, 0.0f}, 0, 29, 0.13333334f, 1.0f, 0x400u};

namespace {

constexpr f32 kDashSlope = 0.75f;
constexpr f32 kDashProbeDrop = 1.6f;
constexpr f32 kDashPathLength = 5.4f;  // 0.75 x 7.2
constexpr f32 kDashFastRise = 10.0f;
constexpr uint32 kDashTargetDefenseBits = 0x6u;
constexpr uint32 kDashRayMask = 0x11a07u;
constexpr uint32 kDashBlinkQueryMask = 0x19885u;
constexpr f32 kDashGroundProbeDrop = 2.2f;
constexpr f32 kDashGroundProbeHalfHeight = 1.6f;
constexpr f32 kDashNearFloorY = 4.0f;
constexpr f32 kDashNearFloorTop = 3.45f;
constexpr f32 kDashSightMargin = 2.0f;
constexpr f32 kDashSightHeight = 1.7f;
constexpr f32 kDashWallGap = 0.8f;
constexpr f32 kDashWallWindow = 0.1f;
constexpr f32 kDashMarkerDepth = -2.0f;
constexpr f32 kDashMarkerMinHalf = 0.6f;
constexpr f32 kDashMarkerSpread = 0.8f;
constexpr f32 kDashMarkerAngle = 1.134464f;
constexpr int32 kDashMarkerHideFlag = 247;
constexpr int32 kDashSound_Target = 226;
constexpr int32 kDashSound_Launch = 327;
constexpr int32 kDashSound_Hit = 324;
constexpr int32 kDashSound_Deflect = 325;
constexpr int32 kDashSound_Blocked = 370;
constexpr int32 kDashSound_Spin = 808;
constexpr int32 kDashSound_Hook = 198;
constexpr int32 kDashSound_Land = 305;
constexpr int32 kDashStat_Chained = 11;
constexpr int32 kDashStat_Dashes = 12;
constexpr int32 kDashBlinkTrailPalette = 526;
constexpr uint32 kDashTweenCurve = 17;
constexpr f32 kDashTweenTime = 0.25f;
constexpr f32 kDashHitPause = 1.0f / 12.0f;
constexpr f32 kDashStartHold = 0.05f;
constexpr f32 kDashCarry = 12.5f;
constexpr f32 kDashShake = 0.08f;
constexpr uint32 kDashWord_Flight = 0xc00000u;
constexpr uint32 kDashWord_Spin = 0xc10080u;
constexpr uint32 kDashWord_Landing = 0x2c00098u;
constexpr uint32 kDashCond_StartClear = 0x38000u;
constexpr uint32 kDashCond_Late = 0x80000000u;
constexpr uint32 kDashCond_Cancel = 0x40u;
constexpr uint32 kDashCond_Marker = 0x100000u;
constexpr uint32 kDashCond_SpinEnd = 0x80000040u;
constexpr uint32 kDashCond_SpinFree = 0x410u;
constexpr uint32 kDashHit_Pause = 0x2u;
constexpr uint32 kDashHit_Guarded = 0x200u;
constexpr uint32 kDashHit_Blocked = 0x40000u;
constexpr uint32 kDashHit_Deflect = 0x80000u;
constexpr uint32 kDashHit_Strong = 0x100000u;
constexpr f32 kDashHookPullTime = 0.11666667f;
constexpr f32 kDashHookSpinAfter = 0.13333334f;
constexpr int32 kDashHookSideRight = 1;
constexpr int32 kDashHookSideLeft = 2;
constexpr int32 kDashDeathTouchState = 104;
/// Owners whose blink landing is beside their box centre rather than their feet.
constexpr int32 kDashBlinkCentredA = 107;
constexpr int32 kDashBlinkCentredB = 235;
constexpr int32 kDashGrindFlag = 244;
constexpr int32 kDashSepiaGrindFlag = 2;

bool DashFlag(int32 flag) { return g_sessionManager.IsFlagSet(flag); }

bool DashIsZero(const tbVector3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

f32 DashDistance(const tbVector3& a, const tbVector3& b) {
    const tbVector3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

/// Whether a floor lies just below his feet; asked of the world once per search (`cached` starts
/// at -1).
bool IsFloorUnderFeet(tbPhysicsWorldComponent* world, const tbVector3& position, f32 halfWidth, int32& cached) {
    if (cached < 0) {
        const tbShape feet(position - tbVector3(0.0f, kDashGroundProbeDrop, 0.0f), halfWidth * 0.5f,
                           kDashGroundProbeHalfHeight, 0.5f);
        cached = (world && world->QueryShape(feet, kDashRayMask, 0, false, 0)) ? 1 : 0;
    }
    return cached == 1;
}

}  // namespace

// --- Rules -------------------------------------------------------------------------------------------------

bool DaveravEruzar::PrefersDashTarget(bool haveBest, bool bestUp, f32 bestDistance, bool up, f32 distance) {
    if (!haveBest) return true;
    const bool nearer = distance < bestDistance;
    if (up) return nearer || !bestUp;
    return nearer && !bestUp;
}

bool DaveravEruzar::IsDownDashTarget(f32 boxTop, f32 heroY, f32 riseSpeed) {
    return riseSpeed < kDashFastRise && boxTop <= heroY - kDashDownDrop;
}

// --- Target search -----------------------------------------------------------------------------------------

bool DaveravEruzar::DashSlashSearchSkipped() const {
    const int32 s = m_state.GetState();
    if ((s == kState_DashSlash || s == kState_ChargedDashSlash) && !m_state.IsStatePending()) return true;
    return s == kState_BlinkSlash && !(m_anim && m_anim->IsPlaying("blinkSlashIntro"));
}

bool DaveravEruzar::IsMarkerShowing() const {
    return m_markers[0] && (m_markers[0]->IsVisible() || (m_markers[1] && m_markers[1]->IsVisible()));
}

void DaveravEruzar::HideTargetMarker(bool up) {
    if (IsMarkerShowing()) PlayTargetMarkerOutro(up);
    for (tbAnimComponent* marker : m_markers) {
        if (marker) marker->SetVisible(false);
    }
    m_markerShown = false;
}

/// What one frame's search knows: where he stands and aims, the box searched, and the paths' clipped
/// ends and the floor below him, each asked of the world at most once.
struct DaveravEruzar::DashSearch {
    tbVector3 position;
    tbVector3 probeCentre;
    f32 aim = 0.0f;
    tbShape area;
    tbPhysicsWorldComponent* world = nullptr;
    const tbGameCamera* camera = nullptr;
    tbVector3 half;
    tbVector3 starts[3];
    bool pathCast[2] = {false, false};
    tbVector3 pathEnd[2];
    int32 groundBelow = -1;
    f32 rise = 0.0f;
    tbVector3 animOffset;
    bool haveBest = false;
};

void DaveravEruzar::UpdateDashSlashTarget(f32 dt) {
    const int32 s = m_state.GetState();
    if (s == kState_WallClimb) {
        m_sinceWallClimb = 0.0f;
    } else if (m_sinceWallClimb < 1.0f) {
        m_sinceWallClimb += dt;
    }
    if (DashSlashSearchSkipped()) return;
    const SavedDashTarget saved{m_dashTarget, m_targetPoint, m_targetTop, m_targetAim, m_targetCore, m_targetUp};
    m_dashTarget = false;
    m_targetGraceUsed = false;
    m_targetPoint = tbVector3();
    m_targetTop = 0.0f;
    m_targetCore = nullptr;
    m_targetDistance = 0.0f;

    f32 aim = Facing();
    if (IsHoldingBack()) aim = -aim;
    m_targetAim = aim;

    DashSearch search;
    search.aim = aim;
    search.position = GetPosition();
    search.probeCentre = search.position + tbVector3(0.0f, -kDashProbeDrop, 0.0f);
    const tbVector3& centre = search.probeCentre;
    search.area.SetFromCorners(
        tbVector3(aim > 0.0f ? centre.x : centre.x - kDashReach, centre.y - kDashSearchHalfHeight, -100.0f),
        tbVector3(aim > 0.0f ? centre.x + kDashReach : centre.x, centre.y + kDashSearchHalfHeight, 100.0f));

    CombatEnv* registry = m_combat.GetCombatEnv();
    search.world = m_body ? m_body->GetPhysicsWorld() : nullptr;
    search.camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (registry) SearchDashTargets(search, *registry);
    ShowDashTarget(saved);
    KeepLostDashTarget(saved, dt);
}

void DaveravEruzar::SearchDashTargets(DashSearch& search, CombatEnv& registry) {
    const tbVector3& position = search.position;
    AttackData probe(kTargetProbeAttack);
    probe.SetAttacker(this);
    probe.SetPlayerIndex(m_playerIndex);
    probe.SetOrigin(m_anim ? m_anim->GetPosition() : position);
    search.half = m_body ? m_body->GetHalfExtents() : tbVector3(0.5f, 1.0f, 0.5f);
    const f32 rayHalf = std::fmax(search.half.y - 0.05f, 0.0f);
    search.starts[0] = position + tbVector3(0.0f, rayHalf, 0.0f);
    search.starts[1] = position;
    search.starts[2] = position - tbVector3(0.0f, rayHalf, 0.0f);
    search.rise = m_body ? GetBodyVelocity().y : 0.0f;
    search.animOffset = m_anim ? m_anim->GetOffset() : tbVector3();
    tbList* lists[2] = {&registry.GetManualDefenseList(), &registry.GetDefenseList()};
    for (tbList* list : lists) {
        tbListIterator it(*list);
        while (DefenseShape* shape = it.NextItem<DefenseShape>()) {
            CombatCore* core = shape->GetOwner();
            if ((shape->GetMask() & kDashTargetDefenseBits) == 0 || !core || core == &m_combat) continue;
            for (int32 slot = 0; slot < CombatShape::kCombatShapeCount; ++slot) {
                ConsiderDashTarget(search, probe, *shape, core, slot);
            }
        }
    }
}

const tbVector3& DaveravEruzar::DashPathEnd(DashSearch& search, bool up) const {
    const int32 i = up ? 0 : 1;
    if (!search.pathCast[i]) {
        search.pathCast[i] = true;
        const tbVector3 delta(kDashReach * search.aim, up ? kDashPathLength : -kDashPathLength, 0.0f);
        f32 nearest = 1.0f;
        for (const tbVector3& from : search.starts) {
            if (!search.world) break;
            const tbRayCastResult hit = search.world->RayCast(from, from + delta, kDashRayMask);
            if (hit.m_hit && hit.m_fraction < nearest) nearest = hit.m_fraction;
        }
        search.pathEnd[i] = search.position + delta * nearest;
    }
    return search.pathEnd[i];
}

void DaveravEruzar::ConsiderDashTarget(DashSearch& search, AttackData& probe, DefenseShape& shape, CombatCore* core,
                                       int32 slot) {
    const tbVector3& position = search.position;
    const tbShape* raw = shape.GetBox(slot);
    if (!raw || DashIsZero(raw->GetCenterRef())) return;
    tbShape box;
    if (!tbShape::GetAxisAlignedBounds(*raw, &box)) {
        WarnNotAxisAligned(&shape);
        return;
    }
    if (!box.Overlaps2D(search.area)) return;
    probe.SetTargetCore(core);
    if (core->TestHit(probe, uint8(slot)) == 0) return;
    const tbVector3 lo = box.GetMin(), hi = box.GetMax();
    bool up = !IsDownDashTarget(hi.y, position.y, search.rise);
    // Near a floor below him a low target is reached on the down path.
    if (up && search.rise < kDashFastRise &&
        IsFloorUnderFeet(search.world, position, search.half.x, search.groundBelow)) {
        const f32 upY = DashPathEnd(search, true).y;
        if (upY < kDashNearFloorY && hi.y < upY + kDashNearFloorTop && hi.y <= position.y) up = false;
    }
    const f32 distance = DashDistance(search.probeCentre, box.GetCenterRef());
    if (!PrefersDashTarget(search.haveBest, m_targetUp, m_targetDistance, up, distance)) return;
    if (!IsOnDashPath(search, box, up)) return;
    if (IsOutOfDashView(search.camera, lo, hi, up)) return;
    if (m_sinceWallClimb < kDashWallWindow && std::fabs(box.GetCenterRef().x - position.x) < kDashWallGap) return;
    const tbVector3& end = DashPathEnd(search, up);
    if (search.aim > 0.0f ? lo.x - kDashSightMargin > end.x : hi.x + kDashSightMargin < end.x) return;
    if (up ? lo.y > end.y + kDashSightHeight : hi.y < end.y - kDashSightHeight) return;
    search.haveBest = true;
    m_targetDistance = distance;
    m_targetPoint = box.GetCenterRef();
    m_targetTop = hi.y;
    m_targetHalfExtents = box.GetHalfExtentsRef();
    m_targetGrace = kDashGraceTime;
    m_dashTarget = true;
    m_targetUp = up;
    m_targetSightPosition = position;
    m_targetCore = core;
}

// The probe stepped along the diagonal must reach the box.
bool DaveravEruzar::IsOnDashPath(const DashSearch& search, const tbShape& box, bool up) const {
    const f32 aim = search.aim;
    const f32 slope = up ? kDashSlope : -kDashSlope;
    const tbVector3 pathStart = search.position + search.animOffset +
                                (up ? tbVector3(1.5f * aim, 1.7f, 0.0f) : tbVector3(1.4f * aim, 0.8f, 0.0f));
    bool onPath = false;
    for (int32 k = 0; k < 4 && !onPath; ++k) {
        const tbVector3 at = pathStart + tbVector3(aim, slope, 0.0f) * (f32(k) * 1.6f);
        onPath = tbShape(tbVector3(at.x, at.y, box.GetCenterRef().z), 2.0f, 1.7f, 1.0f).Overlaps2D(box);
    }
    return onPath;
}

bool DaveravEruzar::IsOutOfDashView(const tbGameCamera* camera, const tbVector3& lo, const tbVector3& hi, bool up) {
    if (!camera) return false;
    if (!up && camera->IsBelowView(hi.y - 1.6f, 0.0f, 1.0f, false)) return true;
    if (camera->IsAboveView(lo.y + 1.6f, 0.0f, 1.0f, false)) return true;
    return camera->IsLeftOfView(hi.x, 0.0f, 1.0f, false) || camera->IsRightOfView(lo.x, 0.0f, 1.0f, false);
}

void DaveravEruzar::ShowDashTarget(const SavedDashTarget& saved) {
    if (!m_dashTarget) m_targetUp = saved.up;
    const bool changed = !m_markerShown || m_targetCore != saved.core || m_targetUp != saved.up;
    const bool show = m_dashTarget && m_targetDistance != 0.0f && !IsOnGroundNow() &&
                      (m_airSlashDash || m_flags.HasAnyFlag(kPlayerCond_Attack)) && m_hasControl &&
                      (m_blockedActions & 0x1u) == 0 && !m_flags.HasAnyFlag(kDashCond_Marker) && !IsHoldingFlame();
    if (show) {
        m_targetCore->NotifyDashTargeted(this, 1);
        if (changed) {
            PlaySound(kDashSound_Target);
            if (IsMarkerShowing() && (!m_markerShown || m_targetCore != saved.core)) PlayTargetMarkerOutro(saved.up);
        }
        PlaceTargetMarker(changed, m_targetUp, m_targetPoint, m_targetAim, m_targetHalfExtents);
        m_markerShown = true;
    } else if (m_markerShown || IsMarkerShowing()) {
        HideTargetMarker(saved.up);
    }
}

// The lost target stays for a moment so a late press still dashes toward it.
void DaveravEruzar::KeepLostDashTarget(const SavedDashTarget& saved, f32 dt) {
    if (!m_dashTarget && m_targetGrace > 0.0f) {
        m_targetGraceUsed = true;
        m_dashTarget = saved.has;
        m_targetGrace -= dt;
        m_targetPoint = saved.point;
        m_targetTop = saved.top;
        m_targetAim = saved.aim;
        m_targetCore = nullptr;
    }
}

// Told once per shape: the search runs every frame.
void DaveravEruzar::WarnNotAxisAligned(const void* shape) {
    for (const void* warned : m_warnedShapes)
        if (warned == shape) return;
    m_warnedShapes.push_back(shape);
    tbLog("Warning! Can't Dash slash Target because non-AABB Collision\n");
}

// --- The marker pair ---------------------------------------------------------------------------------------

void DaveravEruzar::PlaceTargetMarker(bool changed, bool up, const tbVector3& point, f32 aim,
                                      const tbVector3& halfExtents) {
    if (!m_markers[0] || !m_markers[1]) return;
    const f32 sign = aim >= 0.0f ? 1.0f : -1.0f;
    const bool shown = !DashFlag(kDashMarkerHideFlag);
    for (tbAnimComponent* marker : m_markers) {
        marker->SetFollowTarget(nullptr, 0);
        if (m_anim) marker->GetRenderObject().m_palette = m_anim->GetRenderObject().m_palette;
        marker->SetScale(tbVector3(-sign, 1.0f, 1.0f));
    }
    if (halfExtents.x >= kSingleMarkerHalfWidth) {
        tbAnimComponent* marker = m_markers[0];
        if (changed) {
            marker->PlaySequence(up ? "upIntro" : "downIntro", 1, 1.0f, true);
        } else if (!marker->IsPlaying(up ? "upIntro" : "downIntro") ||
                   marker->HasFinished(up ? "upIntro" : "downIntro")) {
            marker->PlaySequence(up ? "up" : "down", -1, 1.0f, false);
        }
        marker->SetPosition(tbVector3(point.x, point.y, kDashMarkerDepth));
        marker->SetVisible(shown);
        m_markers[1]->SetVisible(false);
        return;
    }
    const char* introA = up ? "upEndIntro" : "downTipIntro";
    const char* introB = up ? "upTipIntro" : "downEndIntro";
    if (changed) {
        m_markers[0]->PlaySequence(introA, 1, 1.0f, true);
        m_markers[1]->PlaySequence(introB, 1, 1.0f, true);
    } else if (!m_markers[0]->IsPlaying(introA) || m_markers[0]->HasFinished(introA)) {
        m_markers[0]->PlaySequence(up ? "upEnd" : "downTip", -1, 1.0f, false);
        m_markers[1]->PlaySequence(up ? "upTip" : "downEnd", -1, 1.0f, false);
    }
    const f32 w = std::fmin(std::fmax(halfExtents.x, kDashMarkerMinHalf), kSingleMarkerHalfWidth) + kDashMarkerSpread;
    const f32 a = kDashMarkerAngle * sign * (up ? 1.0f : -1.0f);
    const tbVector3 spread(w * std::sin(a), w * std::cos(a), 0.0f);
    m_markers[0]->SetPosition(tbVector3(point.x + spread.x, point.y + spread.y, kDashMarkerDepth));
    m_markers[1]->SetPosition(tbVector3(point.x - spread.x, point.y - spread.y, kDashMarkerDepth));
    m_markers[0]->SetVisible(shown);
    m_markers[1]->SetVisible(shown);
}

void DaveravEruzar::PlayTargetMarkerOutro(bool up) {
    tbEnv* env = GetEnv();
    if (!env || !m_markers[0] || !m_markers[1]) return;
    const bool split = m_markers[1]->IsVisible();
    for (int32 i = 0; i < 2; ++i) {
        tbAnimComponent* marker = m_markers[i];
        if (!marker->IsVisible() || !marker->GetPath()) continue;
        const char* outro = i == 1  ? (up ? "upTipOutro" : "downEndOutro")
                            : split ? (up ? "upEndOutro" : "downTipOutro")
                                    : (up ? "upOutro" : "downOutro");
        auto* effect = new (std::nothrow) AnimEffect(env, marker->GetPosition(), marker->GetPath(), outro, 0, false);
        if (!effect) continue;
        if (tbAnimComponent* anim = effect->GetAnim()) {
            anim->GetRenderObject().m_palette = marker->GetRenderObject().m_palette;
            anim->SetScale(marker->GetScale());
        }
        env->AddActor(effect);
    }
}

// --- Launch ------------------------------------------------------------------------------------------------

void DaveravEruzar::StartDashSlash(bool charged) {
    if (m_body) {
        SetVelocity(tbVector3());
        m_body->ClearMovement();
    }
    m_flags.ClearFlags(kDashCond_StartClear);
    RequestState(charged ? kState_ChargedDashSlash : kState_DashSlash);
}

// --- The blink slash's landing -----------------------------------------------------------------------------

bool DaveravEruzar::FindBlinkSlashDestination(tbVector3* out) {
    CombatEnv* registry = m_combat.GetCombatEnv();
    tbEnv* env = GetEnv();
    const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    tbPhysicsWorldComponent* world = m_body ? m_body->GetPhysicsWorld() : nullptr;
    if (!registry || !camera || !world || !out) return false;
    AttackData probe(kBlinkProbeAttack);
    probe.SetAttacker(this);
    probe.SetPlayerIndex(m_playerIndex);
    probe.SetOrigin(GetPosition());
    const tbVector3 position = GetPosition();
    const tbVector3 half = m_body->GetHalfExtents();
    struct Candidate {
        f32 distance;
        tbShape box;
        CombatCore* core;
    };
    std::vector<Candidate> candidates;
    tbList* lists[2] = {&registry->GetManualDefenseList(), &registry->GetDefenseList()};
    for (tbList* list : lists) {
        tbListIterator it(*list);
        while (DefenseShape* shape = it.NextItem<DefenseShape>()) {
            CombatCore* core = shape->GetOwner();
            if ((shape->GetMask() & kDashTargetDefenseBits) == 0 || !core || core == &m_combat) continue;
            for (int32 slot = 0; slot < CombatShape::kCombatShapeCount; ++slot) {
                const tbShape* raw = shape->GetBox(slot);
                tbShape box;
                if (!raw || DashIsZero(raw->GetCenterRef()) || !tbShape::GetAxisAlignedBounds(*raw, &box)) continue;
                const tbVector3& c = box.GetCenterRef();
                if (!camera->IsPointOnScreen(c.x, c.y, c.z, 0.0f, false)) continue;
                probe.SetTargetCore(core);
                if (core->TestHit(probe, uint8(slot)) == 0) continue;
                candidates.push_back({DashDistance(position, c), box, core});
            }
        }
    }
    // Nearest first.
    for (size_t i = 1; i < candidates.size(); ++i) {
        for (size_t j = i; j > 0 && candidates[j].distance < candidates[j - 1].distance; --j)
            std::swap(candidates[j], candidates[j - 1]);
    }
    for (const Candidate& candidate : candidates) {
        tbActor* owner = candidate.core->GetOwnerEntity();
        if (!owner) continue;
        auto* ownerBody = owner->FindComponent<tbPhysicsComponentBox2D>();
        tbVector3 anchor = candidate.box.GetCenterRef();
        const int32 type = owner->GetTypeKey();
        if (type != kDashBlinkCentredA && type != kDashBlinkCentredB) {
            anchor.y =
                ownerBody ? ownerBody->GetPosition().y - ownerBody->GetHalfExtents().y : candidate.box.GetMin().y;
        }
        const f32 side = position.x - anchor.x >= 0.0f ? 1.0f : -1.0f;
        const f32 sideOffset = 2.08f * side;
        const tbVector3 base(anchor.x + sideOffset, anchor.y + half.y + 0.15f, position.z);
        const f32 far = candidate.box.GetHalfExtentsRef().x + 0.1f + half.x;
        const tbVector3 tries[5] = {
            base,
            base + tbVector3(0.64f * side, 0.0f, 0.0f),
            base - tbVector3(0.64f * side, 0.0f, 0.0f),
            tbVector3(anchor.x - side * far, base.y, base.z),
            base - tbVector3(sideOffset * 0.5f, half.y * 2.0f, 0.0f),
        };
        for (const tbVector3& at : tries) {
            if (!camera->IsPointOnScreen(at.x, at.y, at.z, 0.0f, false)) continue;
            const tbShape room(at, half.x - 0.01f, half.y - 0.01f, 0.5f);
            if (world->QueryShape(room, kDashBlinkQueryMask, 0, false, 0)) continue;
            if (DashDistance(at, position) == 0.0f) return false;
            const bool changed = !m_markerShown || m_targetCore != candidate.core || !m_targetUp;
            if (changed) {
                PlaySound(kDashSound_Target);
                if (IsMarkerShowing()) PlayTargetMarkerOutro(m_targetUp);
            }
            m_targetHalfExtents = candidate.box.GetHalfExtentsRef();
            m_blinkDestination = at;
            m_blinkOffset = at - candidate.box.GetCenterRef();
            m_targetCore = candidate.core;
            m_targetUp = true;
            PlaceTargetMarker(changed, true, at - m_blinkOffset, side > 0.0f ? -1.0f : 1.0f, m_targetHalfExtents);
            m_markerShown = true;
            *out = at;
            return true;
        }
    }
    return false;
}

// --- States 95 to 99 ---------------------------------------------------------------------------------------

void DaveravEruzar::EnterDashState(int32 s, int32 prev) {
    const f32 f = m_speedFactor;
    switch (s) {
        case kState_DashSlash:
        case kState_ChargedDashSlash: EnterDashSlash(s, prev, f); break;
        case kState_DashSpin: EnterDashSpin(prev, f); break;
        case kState_DashLanding:
            m_flags.SetFlagWord(kDashWord_Landing);
            PlayAnim("dashSlashLand", 1, 1.0f, 1);
            m_speedX = m_move.maxRunSpeed * Facing();
            PlaySound(kDashSound_Land);
            ClearAirMomentum();
            m_targetGrace = 0.0f;
            ApplyGravity();
            OnTouchGround();
            break;
        case kState_HookPull:
            PlayAnim("spin", -1, 0.0f, 1);
            if (m_body) {
                SetVelocity(tbVector3());
                SetBodyGravity(0.0f);
            }
            m_hookStart = GetPosition();
            break;
        default: break;
    }
}

void DaveravEruzar::EnterDashSlash(int32 s, int32 prev, f32 f) {
    const bool afterBlink = prev == kState_BlinkSlash;
    if (s == kState_ChargedDashSlash && m_blinkTrail) {
        if (PaletteManager::Exists())
            m_blinkTrail->SetPalette(PaletteManager::GetInstance()->GetPalette(kDashBlinkTrailPalette, true));
        m_blinkTrail->SetEnabled(true);
    }
    m_hitPause = 0.0f;
    m_spinAfterPause = false;
    m_flipAfterPause = false;
    m_strongHit = false;
    m_attackBuffer = 0;
    m_attackState = true;
    ResetAttackMask();
    m_flags.SetFlagWord(kDashWord_Flight);
    if (IsHoldingFlame()) ThrowLanternFlame();
    if (!afterBlink) CountDash();
    if (m_targetAim >= 0.0f) {
        FaceRight();
    } else {
        FaceLeft();
    }
    if (!afterBlink) m_dashDirection = tbVector3(m_targetAim, m_targetUp ? kDashSlope : -kDashSlope, 0.0f);
    AttackDef attack =
        afterBlink ? kBlinkDashAttack : (s == kState_ChargedDashSlash ? kChargedDashSlashAttack : kDashSlashAttack);
    attack.m_knockbackDir = m_dashDirection;
    SetupCombatCore(attack, false);
    m_combat.GetAttackData().SetAttacker(this);
    m_combat.AddAttackMask(0x10u);
    if (afterBlink) {
        PlayAnim(m_armor == kArmour_Fancy ? "dashSlashUpFancy" : "dashSlashUp", 1, f, 1);
        m_combat.GetAttackData().AddFlags(0x400u);
    } else {
        PlayAnim("dashSlashStart", 1, f, 1);
        if (m_anim) m_anim->Update(0.0f);
    }
    m_dashTween.m_curve = kDashTweenCurve;
    m_dashTween.m_begin = 0.0f;
    m_dashTween.m_change = 1.0f;
    m_dashTween.Start(kDashTweenCurve, kDashTweenTime);
    if (m_body) {
        SetVelocity(tbVector3());
        SetBodyGravity(0.0f);
    }
    PlaySound(kDashSound_Launch);
    ChargeSustainedCurio();
    const bool railLaunch = m_launchKind == 1 || m_launchKind == 2;
    if (!m_heavyThrow && !(railLaunch && prev != kState_AirSlash && prev != kState_ChargedSlash)) {
        ClearAirMomentum();
    }
}

void DaveravEruzar::CountDash() {
    ++g_saveSlot.rStats[kDashStat_Dashes];
    // The first dash after a landing starts a chain; each further one is counted.
    const bool chained = m_chainedCount != 0;
    ++m_chainedCount;
    if (chained && ++g_saveSlot.rStats[kDashStat_Chained] == kChainAchievementCount && tbAchievements::Exists()) {
        tbAchievements::GetInstance()->Unlock(kChainAchievement, 0.0f, false);
    }
    if (m_targetGraceUsed && m_body) {
        // A press in the grace window dashes from where the target was last seen.
        const f32 dt = m_state.GetDeltaTime();
        if (dt == 0.0f) {
            SetPosition(m_targetSightPosition, false);
            m_body->SetPosition(m_targetSightPosition);
        } else {
            m_body->SetMovement((m_targetSightPosition - GetPosition()) * (1.0f / dt));
        }
    }
}

// The spin after a dash springs him up; a hooked spin carries him on at running speed.
void DaveravEruzar::EnterDashSpin(int32 prev, f32 f) {
    m_flags.SetFlagWord(kDashWord_Spin);
    PlayAnim("spin", -1, 2.0f * f, 1);
    m_speedX = 0.0f;
    m_spinDirection = -Facing();
    PlaySound(kDashSound_Spin);
    f32 duration = IsInWater() ? 0.46666667f : (prev == kState_ChargedDashSlash ? 0.4f : 0.3f);
    if (m_strongHit) duration *= 1.45f;
    m_spinDuration = duration;
    m_dashTween.m_begin = 0.0f;
    m_dashTween.m_change = 1.0f;
    m_dashTween.Start(kDashTweenCurve, duration);
    ApplyGravity();
    if (m_body) SetVelocity(tbVector3(GetBodyVelocity().x, 18.0f, 0.0f));
    m_spinTime = 0.0f;
    m_spinCeiling = false;
    if (m_hooked) {
        PlaySound(kDashSound_Hook);
        SetAirMomentum(m_move.maxRunSpeed * Facing(), 3);
        m_spinDirection = Facing();
        m_flags.ClearFlags(kPlayerCond_AirControl);
        m_flags.SetFlags(kPlayerCond_NoTurn);
        m_dashTween.Start(kDashTweenCurve, 0.43333334f);
    } else if ((m_launchKind == 1 || m_launchKind == 2) && !m_heavyThrow) {
        ClearAirMomentum();
    }
}

void DaveravEruzar::EndDashFlight(bool ceiling) {
    const int32 dir = m_dashDirection.x > 0.0f ? 1 : -1;
    const bool atEdge = IsBeyondViewEdge(dir, 0.0f);
    if (ceiling) {
        if (!atEdge) SetAirMomentum(m_dashDirection.x * kDashCarry, 0);
        if (m_body && m_dashDirection.y > 0.5f) SetVelocity(tbVector3(GetBodyVelocity().x, 8.0f, 0.0f));
    } else {
        UpdateTrailPalette();
        if (!atEdge) {
            if (m_heavyThrow) {
                SetAirMomentum(m_dashDirection.x * std::fmax(0.7f * std::fabs(m_carriedSpeed), kDashCarry), 1);
            } else {
                SetAirMomentum(m_dashDirection.x * kDashCarry, 0);
            }
        } else {
            ClearAirMomentum();
        }
        if (m_body) SetVelocity(tbVector3(GetBodyVelocity().x, m_dashDirection.y > 0.5f ? 10.0f : -4.0f, 0.0f));
    }
    RequestState(kPlayerState_Fall);
    m_dashTarget = false;
}

void DaveravEruzar::UpdateDashFlight(int32 s, f32 dt) {
    const f32 t = m_state.GetTimeInState();
    const f32 f = m_speedFactor;
    const bool afterBlink = m_state.GetPreviousState() == kState_BlinkSlash;
    if (t >= 0.2f) m_flags.SetFlags(kDashCond_Late);
    if (t >= 0.3f) {
        RearmAttackBuffer();
        RearmRelicBuffer();
    }
    const f32 t0 = afterBlink ? 0.0f : kDashStartHold;
    if (t < t0 && m_body) SetVelocity(tbVector3());
    if (m_hitPause > 0.0f) {
        m_hitPause -= dt;
        if (m_body) SetVelocity(tbVector3());
        if (m_hitPause <= 0.0f) {
            m_hitPause = 0.0f;
            AlignSpriteToBody();
            if (m_spinAfterPause) RequestState(kState_DashSpin);
            if (m_flipAfterPause) {
                m_flipAfterPause = false;
                FlipFacing();
                m_dashDirection.x = Facing();
            }
        } else if (m_spinAfterPause && m_anim) {
            static constexpr f32 kShake[3] = {kDashShake, 0.0f, -kDashShake};
            const tbVector3 offset = m_anim->GetOffset();
            m_anim->SetOffset(tbVector3(kShake[m_state.GetUpdateCount() % 3], -m_collisionOffset.y, offset.z));
        }
        return;
    }
    if (m_anim && m_anim->IsPlaying("dashSlashStart")) {
        const bool fancy = m_armor == kArmour_Fancy;
        PlayAnim(m_targetUp ? (fancy ? "dashSlashUpFancy" : "dashSlashUp")
                            : (fancy ? "dashSlashDownFancy" : "dashSlashDown"),
                 1, f, 1);
        if (fancy && m_blinkTrail) m_blinkTrail->SetEnabled(false);
    }
    const f32 tween = m_dashTween.m_value;
    f32 v = (1.0f - tween) * 24.0f + 12.0f;
    if (m_heavyThrow) v += (1.0f - tween) * std::fabs(m_carriedSpeed) * 0.35f;
    v *= f;
    if (f > 1.0f) m_attackBuffer = 0;
    const bool started = !(m_anim && m_anim->IsPlaying("dashSlashStart"));
    if (IsOnGroundNow() && started && m_dashDirection.y < 0.0f) {
        RequestState(kState_DashLanding);
        return;
    }
    if (m_body && m_body->IsTouchingCeiling() && (!afterBlink || t >= 0.2f)) {
        if (m_body) SetVelocity(tbVector3(GetBodyVelocity().x, 0.0f, 0.0f));
        EndDashFlight(true);
        return;
    }
    if (m_body) {
        const int32 dir = m_dashDirection.x > 0.0f ? 1 : -1;
        if (!IsBeyondViewEdge(dir, 0.0f)) m_body->AddMovementX(m_dashDirection.x * v);
        m_body->AddMovementY(m_dashDirection.y * v);
    }
    if (t >= (t0 + 0.06666667f) / f) {
        if (m_dashTween.m_value >= 0.25f) m_flags.SetFlags(kDashCond_Cancel);
        m_dashTween.Update(dt);
        if (m_dashTween.m_value >= 0.8f && IsMarkerShowing()) HideTargetMarker(m_targetUp);
        if (m_dashTween.IsDone()) EndDashFlight(false);
    }
    (void)s;
}

void DaveravEruzar::UpdateDashSpin(f32 dt) {
    const f32 f = m_speedFactor;
    const f32 t = m_state.GetTimeInState();
    const bool water = IsInWater();
    const f32 end = m_hooked ? 0.7f : (water ? 0.73333335f : 0.56666666f);
    const f32 riseTime = m_hooked ? 0.7f : 0.33333334f;
    const f32 vy = m_body ? GetBodyVelocity().y : 0.0f;
    if (!m_hooked && vy <= 4.0f && m_anim) m_anim->SetSpeed(1.0f);
    if (m_armor == kArmour_Fancy && m_blinkTrail) {
        if (m_state.PassedTime(1.0f / 30.0f)) m_blinkTrail->SetVisible(true);
        if (m_state.PassedTime(0.05f)) m_blinkTrail->SetVisible(false);
    }
    m_spinTime += dt;
    if (m_hooked) {
        UpdateAirMomentum(dt);
    } else if (m_dashTween.IsDone() || m_spinTime >= 0.13333334f) {
        m_flags.SetFlags(kPlayerCond_AirControl);
    }
    if (t >= 0.25f / f) {
        RearmAttackBuffer();
        RearmRelicBuffer();
    }
    const f32 push = m_strongHit ? 40.0f : 20.0f;
    if (m_body && m_spinPushSpeed != 0.0f && t < 0.5f) m_body->AddMovementX(m_spinPushSpeed);
    const bool ceiling = m_body && m_body->IsTouchingCeiling();
    if (m_spinTime <= riseTime) {
        m_dashTween.Update(dt);
        const f32 tween = m_dashTween.m_value;
        if (m_hooked) {
            if (ceiling) m_spinCeiling = true;
            if (m_body)
                SetVelocity(tbVector3(GetBodyVelocity().x, m_spinCeiling ? 0.8f : (1.0f - tween) * 56.0f + 0.8f, 0.0f));
            if (m_dashTween.IsDone()) m_flags.SetFlags(kDashCond_Cancel);
        } else {
            if (ceiling) m_spinCeiling = true;
            f32 rise;
            if (water) {
                rise = m_spinCeiling ? 0.8f : (1.0f - tween) * 32.0f + 0.8f;
            } else {
                rise = m_spinCeiling ? 0.8f : ((1.0f - tween) * 40.0f + 0.8f) / f;
            }
            if (m_body) {
                SetVelocity(tbVector3(GetBodyVelocity().x, rise, 0.0f));
                m_body->AddMovementX((1.0f - tween) * push * m_spinDirection);
            }
        }
        if (m_dashTween.IsDone() || (m_hooked && t >= 0.25f)) m_flags.SetFlags(kDashCond_SpinEnd);
    } else if (vy <= 4.0f) {
        m_flags.SetFlags(kDashCond_SpinEnd);
        UpdateTrailPalette();
    }
    const f32 free = f > 1.0f ? 0.5f / (2.0f * f) : 0.5f / f;
    if (t >= free) m_flags.SetFlags(kDashCond_SpinFree);
    if (IsOnGroundNow() && t > 0.05f) {
        OnLand();
        if (!m_state.IsStatePending()) RequestState(kPlayerState_Idle);
        return;
    }
    if (t >= end) {
        m_flags.SetFlags(kDashCond_SpinFree | kDashCond_SpinEnd);
        m_climbJump = false;
        RequestState(kPlayerState_Fall);
    }
}

void DaveravEruzar::UpdateDashState(int32 s, f32 dt) {
    switch (s) {
        case kState_DashSlash:
        case kState_ChargedDashSlash: UpdateDashFlight(s, dt); break;
        case kState_DashSpin: UpdateDashSpin(dt); break;
        case kState_DashLanding: {
            ApplyFriction(m_move.maxRunSpeed / 20.0f * 60.0f * dt);
            if (m_armor == kArmour_Fancy && m_blinkTrail) {
                if (m_state.PassedTime(1.0f / 30.0f)) m_blinkTrail->SetEnabled(true);
                if (m_state.PassedTime(1.0f / 15.0f)) m_blinkTrail->SetEnabled(false);
            }
            if (!AnimEnded()) break;
            const int32 game = tbGameFlow::GetState();
            const bool sepia = ((game >= 126 && game <= 129) || game == 245) && DashFlag(kDashSepiaGrindFlag);
            if ((m_armor == kArmour_Grind || sepia) && (IsHoldingDown() || DashFlag(kDashGrindFlag))) {
                RequestState(kState_GroundGrind);
            } else if (IsHoldingBack()) {
                RequestState(kPlayerState_Skid);
            } else {
                m_flags.SetFlags(kPlayerCond_RunStart);
                RequestState(kPlayerState_Idle);
            }
            break;
        }
        case kState_HookPull: {
            const f32 t = m_state.GetTimeInState();
            const f32 p = std::fmin(t / kDashHookPullTime, 1.0f);
            const tbVector3 at = m_hookStart + (m_hookTarget - m_hookStart) * p;
            SetPosition(at, false);
            if (m_body) m_body->SetPosition(at);
            if (t >= kDashHookSpinAfter) RequestState(kState_DashSpin);
            break;
        }
        default: break;
    }
}

void DaveravEruzar::ExitDashState(int32 left, int32 next) {
    switch (left) {
        case kState_DashSlash:
        case kState_ChargedDashSlash:
            if (next != kState_DashSpin) {
                UpdateTrailPalette();
                SetVisible(true);
                if (m_anim) m_anim->SetSpeed(1.0f);
            }
            AlignSpriteToBody();
            ApplyGravity();
            break;
        case kState_DashSpin:
            m_spinPushSpeed = 0.0f;
            UpdateTrailPalette();
            if (m_blinkTrail) m_blinkTrail->SetEnabled(false);
            SetVisible(true);
            m_hooked = false;
            if (m_anim) m_anim->SetSpeed(1.0f);
            break;
        case kState_DashLanding:
            if (m_armor == kArmour_Fancy && m_blinkTrail) {
                m_blinkTrail->SetEnabled(false);
                m_blinkTrail->SetVisible(true);
            }
            break;
        case kState_HookPull: ApplyGravity(); break;
        default: break;
    }
}

// --- Landed hits -------------------------------------------------------------------------------------------

void DaveravEruzar::OnAttackLanded(CombatCore* target, uint32 flags) {
    Player::OnAttackLanded(target, flags);
    const int32 s = m_state.GetState();
    const bool afterBlink = m_state.GetPreviousState() == kState_BlinkSlash;
    tbActor* owner = target ? target->GetOwnerEntity() : nullptr;
    if ((s == kState_DashSlash && !afterBlink) || s == kState_ChargedDashSlash) {
        HideTargetMarker(m_targetUp);
        m_airCurio = false;
        auto* hook = dynamic_cast<DashHookTarget*>(owner);
        if (hook && owner->GetTypeKey() == kHookType) {
            const int32 side = hook->GetHookSide();
            if (side == kDashHookSideRight) FaceRight();
            if (side == kDashHookSideLeft) FaceLeft();
            m_hookTarget = owner->GetPosition();
            RequestState(kState_HookPull);
            m_hooked = true;
            StopSound(kDashSound_Launch, true);
            return;
        }
        const auto timeout = [this, target](f32 seconds) {
            if (target) m_combat.AddDamageTimeout(target->GetAttackData().GetTimeoutEntry(), seconds);
        };
        if ((flags & kDashHit_Blocked) != 0) {
            PlaySound(kDashSound_Blocked);
            timeout(0.7f);
            m_knockback.SetSpeed(0.0f);
        } else if ((flags & kDashHit_Deflect) != 0) {
            FlipFacing();
            PlaySound(kDashSound_Deflect);
            m_dashDirection = tbVector3(Facing(), 1.0f, 0.0f);
            if (m_anim && !m_anim->IsPlaying("dashSlashUp") && !m_anim->IsPlaying("dashSlashUpFancy"))
                PlayAnim(m_armor == kArmour_Fancy ? "dashSlashUpFancy" : "dashSlashUp", 1, m_speedFactor, 1);
        } else if ((flags & kDashHit_Pause) != 0 || (flags & kDashHit_Guarded) == 0) {
            if (m_hitPause <= 0.0f) m_hitPause = kDashHitPause;
            m_spinAfterPause = true;
            m_knockback.SetSpeed(0.0f);
            if ((flags & kDashHit_Pause) != 0) {
                timeout(0.13333334f);
            } else {
                m_strongHit = (flags & kDashHit_Strong) != 0;
            }
            StopSound(kDashSound_Launch, true);
            PlaySound(kDashSound_Hit);
        } else {
            PlaySound(kDashSound_Blocked);
            timeout(0.5f);
            m_knockback.SetSpeed(0.0f);
        }
        return;
    }
    if (s == kDashDeathTouchState) return;  // The death touch's landing mark comes with that curio.
    if (m_knockback.GetSpeed() != 0.0f) m_knockback.SetSpeed(m_knockback.GetSpeed() * ((flags & 0x2u) ? 0.85f : 0.55f));
}
