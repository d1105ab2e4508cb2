// The giant acolyte's rail course: the spawn list and its patterns, the lanes, the speed of
// the scroll, the scroll itself and the world shift of the endless chase.
#include "bosses/GigaRirirBoss.h"

#include <algorithm>

#include "core/tbAssert.h"
#include "framework/PlayerUtil.h"
#include "framework/gkEnv.h"
#include "objects/LevelObjectUtil.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/PickupUtil.h"
#include "player/Player.h"
#include "player/RailListener.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerAutoScroll.h"
#include "world/tbLayerAutoScrollManager.h"

namespace {

using GRC = GigaRirirBoss;
constexpr int32 kGigaRirirCourseBoth = 2;
constexpr f32 kGigaRirirCourseKeep = GRC::kKeepLane;
constexpr f32 kGigaRirirCourseCatchUp = 8.0f;
constexpr f32 kGigaRirirCourseFast = -20.0f, kGigaRirirCourseSlow = -18.0f;
constexpr uint32 kGigaRirirCourseCurve_InOutQuad = 2;

uint32 GigaRirirCourseDraw(uint32 n) { return uint32(tbRandom::Next()) % n; }
f32 GigaRirirCourseRange(f32 low, f32 high) { return low + (high - low) * tbRandom::UnitF(); }

}  // namespace

bool GigaRirirBoss::PushSpawn(int32 kind, int32 lane, f32 delay, f32 gapCount, f32 lanternY, f32 lanternX, f32 offset,
                              f32 band) {
    if (m_spawnCount >= kMaxSpawns) {
        tbLog("GigaRirirBoss: the spawn list is full (%d entries); an entry is dropped\n", kMaxSpawns);
        return false;
    }
    m_spawns[m_spawnCount++] = SpawnEntry{kind, lane, delay, gapCount, lanternY, lanternX, offset, band};
    return true;
}

// Shorthands of the patterns: a settings entry, a gap entry, a lantern entry and a wait.
void GigaRirirBoss::PushSettings(int32 lane, f32 delay, f32 offset, f32 band) {
    PushSpawn(kSpawn_Settings, lane, delay, 0.0f, 0.0f, 0.0f, offset, band);
}

void GigaRirirBoss::PushGaps(int32 lane, f32 delay, f32 count) {
    PushSpawn(kSpawn_Gaps, lane, delay, count, 0.0f, 0.0f, kGigaRirirCourseKeep, 0.0f);
}

void GigaRirirBoss::PushLantern(int32 lane, f32 delay, f32 x, f32 y) {
    PushSpawn(kSpawn_Lantern, lane, delay, 0.0f, y, x, kGigaRirirCourseKeep, 0.0f);
}

void GigaRirirBoss::PushWait(int32 lane, f32 delay) {
    PushSpawn(kSpawn_Settings, lane, delay, 0.0f, 0.0f, 0.0f, kGigaRirirCourseKeep, 0.0f);
}

void GigaRirirBoss::BuildGapsAndLantern() {
    const int32 B = kGigaRirirCourseBoth;
    PushSettings(B, 0.0f, 0.0f, 3.2f);
    PushGaps(B, 2.0f, 2.0f + f32(GigaRirirCourseDraw(3)));
    PushGaps(1, 8.0f + f32(GigaRirirCourseDraw(3)), 2.0f + f32(GigaRirirCourseDraw(3)));
    PushGaps(1, 8.0f + f32(GigaRirirCourseDraw(3)), 8.0f);
    PushLantern(1, 0.0f, 17.6f, 4.8f);
    PushSettings(B, 9.0f + f32(GigaRirirCourseDraw(2)), 0.0f, 3.2f);
}

void GigaRirirBoss::BuildTwinGapsAndLanterns() {
    const int32 B = kGigaRirirCourseBoth;
    PushSettings(B, 0.0f, 0.0f, 3.2f);
    const f32 delay = 8.0f + f32(GigaRirirCourseDraw(3));
    const f32 g0 = 5.0f + f32(GigaRirirCourseDraw(3));
    const f32 g1 = 5.0f + f32(GigaRirirCourseDraw(3));
    PushGaps(0, delay, g0);
    PushGaps(1, 0.0f, g1);
    const f32 x = 1.6f * (0.5f + std::max(g0, g1));
    PushLantern(1, 0.0f, x, 4.8f);
    PushLantern(0, 0.0f, x, 4.0f);
    PushSettings(B, 7.0f, 0.0f, 3.2f);
}

void GigaRirirBoss::BuildOffsetLanes(bool withGaps) {
    PushSettings(1, 0.0f, 0.8f, 3.2f);
    PushSettings(0, 0.0f, 0.8f, 2.4f);
    if (!withGaps) return;
    PushGaps(0, 8.0f + f32(GigaRirirCourseDraw(3)), 2.0f + f32(GigaRirirCourseDraw(2)));
    PushGaps(1, 1.0f, 3.0f + f32(GigaRirirCourseDraw(2)));
}

void GigaRirirBoss::BuildLanternRow() {
    const int32 B = kGigaRirirCourseBoth;
    PushSettings(B, 0.0f, 0.0f, 0.0f);
    for (int32 i = 0; i < 4; ++i) PushLantern(B, 4.0f, 0.0f, 3.2f);
    PushSettings(B, 15.0f, 0.0f, 0.0f);
}

void GigaRirirBoss::BuildAlternatingGaps() {
    const int32 B = kGigaRirirCourseBoth;
    PushSettings(B, 0.0f, 0.0f, 1.6f);
    PushSettings(B, 3.0f, 0.0f, 1.6f);
    PushGaps(B, 0.0f, 3.0f);
    PushSettings(B, 3.0f, 0.0f, 1.6f);
    const int32 m = int32(GigaRirirCourseDraw(2));
    const int32 n = 1 - m;
    f32 previous = 0.0f;
    for (int32 i = 0; i < 3; ++i) {
        const f32 g = 2.0f + f32(GigaRirirCourseDraw(2));
        PushGaps(m, previous + 3.0f, g);
        previous = g;
        PushGaps(n, 5.0f, 2.0f);
    }
    PushSettings(B, 0.0f, 0.0f, 3.2f);
    PushGaps(B, 5.0f + f32(GigaRirirCourseDraw(2)), GigaRirirCourseRange(2.6f, 3.0f));
    PushSettings(B, 3.0f, 0.0f, 1.6f);
}

void GigaRirirBoss::BuildLanternClimbAndJump() {
    const f32 K = kGigaRirirCourseKeep;
    PushSettings(0, 0.0f, 1.6f, 0.0f);
    PushSettings(1, 0.0f, -1.6f, 0.0f);
    PushWait(1, 5.0f);
    PushGaps(kGigaRirirCourseBoth, 0.0f, 18.0f);
    PushLantern(1, 4.0f, 0.0f, 0.8f);
    PushLantern(1, 0.0f, 0.0f, 5.6f);
    PushLantern(1, 6.0f, 0.0f, 3.2f);
    PushLantern(1, 0.0f, 0.0f, 8.0f);
    PushLantern(1, 4.0f, 3.2f, 1.6f);
    PushLantern(1, 0.0f, 9.6f, 4.0f);
    PushSettings(1, 0.0f, -3.2f, K);
    PushSpawn(kSpawn_Jump, 1, 0.0f, 0.0f, 0.0f, 0.0f, K, 0.0f);
    PushSpawn(kSpawn_Stop, 0, 0.0f, 0.0f, 0.0f, 0.0f, K, 0.0f);
    PushWait(1, 15.0f);
}

void GigaRirirBoss::BuildUpperLaneGaps() {
    PushSettings(1, 6.0f, -1.6f, 2.4f);
    PushGaps(1, 0.0f, 3.0f);
    PushWait(1, 4.0f);
    PushGaps(1, 4.0f, GigaRirirCourseRange(2.6f, 3.0f));
    PushWait(1, 5.0f);
    if (GigaRirirCourseDraw(2) == 0) {
        const f32 g = 6.0f + f32(GigaRirirCourseDraw(2));
        PushGaps(1, 3.0f, g);
        PushLantern(1, 0.0f, g * 1.6f, 4.0f);
    } else {
        PushGaps(1, 3.0f, 12.0f);
        PushLantern(1, 0.0f, 12.8f, 4.0f);
        PushLantern(1, 0.0f, 28.8f, 4.0f);
        PushLantern(1, 0.0f, 33.6f, 1.6f);
    }
    PushWait(1, 13.0f);
}

void GigaRirirBoss::BuildPattern(int32 index) {
    const int32 B = kGigaRirirCourseBoth;
    switch (index) {
        case 0:
            PushSettings(B, 0.0f, 0.0f, 0.0f);
            PushSettings(B, 15.0f, 0.0f, 0.0f);
            break;
        case 1: BuildGapsAndLantern(); break;
        case 2: BuildTwinGapsAndLanterns(); break;
        case 3: BuildOffsetLanes(true); break;
        case 4: BuildOffsetLanes(false); break;
        case 5: BuildLanternRow(); break;
        case 6: BuildAlternatingGaps(); break;
        case 7: BuildLanternClimbAndJump(); break;
        case 8: BuildUpperLaneGaps(); break;
        default: break;
    }
}

void GigaRirirBoss::PreparePattern(int32 index) {
    if (index < 0) {
        const int32 span = std::max(m_patternMax - m_patternMin + 1, 1);
        index = m_patternMin + int32(GigaRirirCourseDraw(uint32(span)));
    }
    m_patternIndex = index;
    m_spawnCursor = m_spawnCount = 0;
    BuildPattern(index);
}

void GigaRirirBoss::RunSpawns() {
    if (m_spawnCursor >= m_spawnCount) PreparePattern(-1);
    while (m_spawnCursor < m_spawnCount) {
        SpawnEntry& e = m_spawns[m_spawnCursor];
        if (e.delay > 0.0f) {
            if (m_pieceLaid) e.delay -= 1.0f;
            if (e.delay > 0.0f) return;
        }
        ++m_spawnCursor;
        const bool both = e.lane == kGigaRirirCourseBoth;
        for (int32 i = 0; i < 2; ++i) {
            if (!both && e.lane != i) continue;
            RailLane& lane = m_lanes[i];
            if (e.offset > kKeepLane) lane.SetSettings(e.offset, e.band);
            switch (e.kind) {
                case kSpawn_Gaps: lane.SetPendingGaps(e.gapCount); break;
                case kSpawn_Lantern: lane.SpawnLantern(e.lanternX, e.lanternY, 0.0f); break;
                case kSpawn_Jump: lane.SetPendingJump(lane.GetOffset()); break;
                case kSpawn_Stop: lane.Stop(); break;
                default: break;
            }
        }
    }
}

void GigaRirirBoss::UpdateCourse(f32 dt) {
    if (m_courseStopped) return;
    // A beaten giant lays nothing more; what lies runs out under the players.
    if (!m_dead) RunSpawns();
    m_pieceLaid = 0;
    m_lanes[0].Update(this);
    m_lanes[1].Update(this);
    const f32 speed = m_startSpeed + (m_targetSpeed - m_startSpeed) * m_speedTween.m_value;
    Scroll(speed, dt);
    if (m_speedRetarget && m_speedTween.m_progress == 1.0f) {
        m_speedRetarget = 0;
        StartUnitTween(m_speedTween, kGigaRirirCourseCurve_InOutQuad, 1.0f);
        m_startSpeed = m_courseSpeed;
    }
    if (m_state.GetState() != kState_LongIntro && !m_fixedSpeed) {
        const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
        gkEnvPlayer* nearest = PlayerUtil::GetNearestActivePlayer(GetPosition());
        const tbActor* actor = nearest ? nearest->GetActor() : nullptr;
        const f32 left = camera ? camera->GetBoundsOverride().GetMin().x : m_courseBounds.GetMin().x;
        m_targetSpeed = (actor && actor->GetPosition().x > left + kGigaRirirCourseCatchUp) ? kGigaRirirCourseFast
                                                                                           : kGigaRirirCourseSlow;
    }
    m_speedTween.Update(dt);
}

void GigaRirirBoss::Scroll(f32 speed, f32 dt) {
    m_courseSpeed = speed;
    // The background layers that scroll by themselves travel with the course.
    if (tbLayerAutoScrollManager::Exists()) {
        const tbLayerAutoScrollManager* scrollers = tbLayerAutoScrollManager::GetInstance();
        for (tbActor* actor = scrollers->GetFirst(); actor;) {
            auto* scroller = static_cast<tbLayerAutoScroll*>(actor);
            scroller->SetScrollEnabled(true, false);
            scroller->SetSpeed(tbVector3(speed, 0.0f, 0.0f));
            actor = scrollers->GetNext(&scroller->GetScrollNode());
        }
    }
    const f32 b = -speed * dt;
    const tbVector3 step(b, 0.0f, 0.0f);
    // The course carries the view: the screen must not pull it back over the players.
    if (gkEnv* screen = LevelObjectUtil::GetGameplayScreen(GetEnv())) screen->SetCameraHold(true);
    m_moveStart += step;
    m_moveTarget += step;
    m_home += step;
    m_anchor += step;
    SetPosition(GetPosition() + step);
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (camera && b != 0.0f) {
        camera->SetPosition(camera->GetPosition() + step);
        m_courseBounds = camera->GetBoundsOverride();
        m_courseBounds.SetCenter(m_courseBounds.GetCenterRef() + step);
        camera->SetBoundsOverride(m_courseBounds);
    }
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        auto* rider = dynamic_cast<Player*>(PlayerUtil::GetPlayerActiveEntity(i));
        if (!rider) continue;
        // Riders keep to the course's pieces with a wider, flatter touch.
        rider->GetRailListener().SetHalfExtents(1.5f, 0.4f, 0.0f);
        tbPhysicsComponentBox2D* body = rider->GetBody();
        if (body && body->IsTouchingWallLeft()) {
            // A player caught by the view's left edge is carried along a little faster than it.
            rider->SetPosition(rider->GetPosition() + tbVector3(b * 1.1f, 0.0f, 0.0f), false);
        }
    }
    for (tbPhysicsComponentBox2D* wall : m_walls) {
        if (!wall) continue;
        if (dt != 0.0f) {
            wall->AddMovement(tbVector3(-speed, 0.0f, 0.0f));
        } else {
            wall->SetPosition(wall->GetPosition() + step);
        }
    }
    if (m_scrollDistance > kWorldShiftAfter) {
        if (gkEnv* screen = GetScreen()) screen->SetViewOffset(-kWorldShift, 0.0f, 0.0f, false);
        m_scrollDistance = 0.0f;
    } else {
        m_scrollDistance += b;
    }
}

void GigaRirirBoss::BuildWalls(uint32 sides, f32 shift, f32 margin, f32 extraThickness, const tbShape* about) {
    tbEnv* env = GetEnv();
    tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env);
    const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    if (!world || !camera) return;
    const f32 a = 1.6f * shift, w = extraThickness + 1.6f;
    const tbShape& box = about ? *about : camera->GetBoundsOverride();
    const tbVector3 lo = box.GetMin(), hi = box.GetMax();
    const struct {
        uint32 side;
        int32 wall;
        f32 left, right, bottom, top;
        uint32 category;
    } walls[] = {
        {4u, kWall_Left, lo.x + a - w + 0.8f, lo.x + a + 0.8f, lo.y - margin, hi.y + margin, 0x10001u},
        {8u, kWall_Right, hi.x + a, hi.x + a + w, lo.y - margin, hi.y + margin, 0x10004u},
        {1u, kWall_Floor, lo.x + a - 1000.0f, hi.x + a + 1000.0f, lo.y - w - margin - 6.4f, lo.y + margin - 6.4f,
         0x20u},
    };
    for (const auto& spec : walls) {
        if (!(sides & spec.side) || m_walls[spec.wall]) continue;
        const tbVector3 half((spec.right - spec.left) * 0.5f, (spec.top - spec.bottom) * 0.5f, 1.0f);
        // Made standing on its bottom edge, so that its box lies between the edges given.
        const tbVector3 feet((spec.left + spec.right) * 0.5f, spec.bottom, GetPosition().z);
        tbPhysicsCharacterBox2D* body =
            tbPhysicsUtils::CreateCharacterBody(world, nullptr, tbCharacterBodyDef(feet, half).PlaceBody());
        if (!body) continue;
        body->SetCollisionFilter(spec.category, 0);
        // The side walls sweep what they meet along with them: a player standing still against
        // the view's edge (hurt, or knocked back) is pushed on instead of being left behind it.
        if (spec.wall != kWall_Floor) body->m_pusher = 1;
        AddComponent(body, true);
        m_walls[spec.wall] = body;
    }
}
