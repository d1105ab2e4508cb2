#include "objects/DrawBridge.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvBattle.h"
#include "objects/LevelObjectUtil.h"
#include "objects/Valve.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "player/ProximityDisplacerListener.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"

namespace {

constexpr f32 kBaseShiftX = 0.8f;
constexpr uint32 kLowDepthCategory = kPhysCategory_Platform | kPhysCategory_MovingLayer;
constexpr f32 kAdvanceEpsilon = 0.00001f;
constexpr f32 kWinchRate = 180.0f;
constexpr f32 kWinchMin = 0.5f;
const char* const kValveKeys[3] = {"VALVEXT", "VALVEXT2", "VALVEXT3"};

}  // namespace

f32 DrawBridge::TimedExtension(const Timing& t, f32 time) {
    if (time < t.grow) return time / t.grow;
    time -= t.grow;
    if (time < t.on) return 1.0f;
    time -= t.on;
    if (time < t.shrink) return 1.0f - time / t.shrink;
    return 0.0f;
}

f32 DrawBridge::StartPhase(const Timing& timing, f32 offset) {
    const f32 period = timing.Period();
    if (offset == 0.0f || period <= 0.0f) return 0.0f;
    f32 phase = std::fmod(offset, period);
    if (phase < 0.0f) phase += period;
    return phase;
}

f32 DrawBridge::ValveDrive(const f32* values, int32 count) {
    f32 drive = 0.0f;
    for (int32 i = 0; i < count; ++i) drive += values[i];
    return std::min(drive, 1.0f);
}

f32 DrawBridge::WinchSpeed(f32 advance, bool valveBridge, bool reverse, bool still) {
    if (still) return 0.0f;
    const f32 b = (valveBridge ? 2.0f : 1.0f) * (reverse ? -1.0f : 1.0f);
    if (advance > kAdvanceEpsilon) return std::max(kWinchMin, kWinchRate * advance) * b;
    return -b;
}

DrawBridge::DrawBridge(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale)
    : tbActor(env, spawnPoint) {
    TB_ASSERT(spawnPoint, "pSpawnPoint");
    SetTypeKey(kTypeKey);
    SetCullModeFromSpawn();
    m_spawnPosition = position;
    m_base = position + tbVector3(kBaseShiftX, 0.0f, 0.0f);
    const uint32 hero = LevelObjectUtil::GetHeroType();
    m_bodyCategory = (hero == 2 || hero == 3) ? kLowDepthCategory : kPhysCategory_Platform;
    ReadKeys(spawnPoint);
    if (scale.x < 0.0f) {
        FaceLeft();
        if (m_direction.y == 0.0f) m_direction.x = -m_direction.x;
    }
    SetPosition(m_base);

    const f32 phase = StartPhase(m_timing, m_timeOffset);
    m_cycleTime = phase;
    if (phase < m_timing.grow + m_timing.on) {
        m_retracting = 0;
        m_phaseTime = phase;
    } else {
        m_retracting = 1;
        m_phaseTime = m_timing.shrink - (phase - m_timing.grow - m_timing.on);
    }
    m_extension = std::clamp(HasValves() ? 0.0f : TimedExtension(m_timing, phase), 0.0f, 1.0f);

    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(env);
    for (uint32 i = 0; i < m_tileCount; ++i) {
        const f32 depth = m_bodyCategory == kLowDepthCategory ? 0.5f + f32(i) * 0.01f : 4.0f + f32(i) * 0.1f;
        Tile& tile = m_tiles[i];
        tile.anim = LevelObjectUtil::AddSprite(this, kBundle, tbVector3(0.0f, 0.0f, depth));
        tile.anim->PlaySequence(i == 0 ? "head" : "bridge", -1, 1.0f, false);
        if (world && m_singleBody == kBody_PerTile) {
            tbVector3 half;
            tile.body = tbPhysicsUtils::CreateCharacterFromAnimShape(
                world, this, tbAnimShapeBodyDef(m_base, tile.anim, "world_collision").HalfExtentsOut(&half));
            if (tile.body) {
                tile.body->m_acceleration = tbVector3();
                tile.body->SetCollisionFilter(m_bodyCategory, 0);
                AddComponent(tile.body, true);
            }
        }
    }
    if (world && m_singleBody != kBody_PerTile && m_singleBody != kBody_None) {
        const f32 across = kTileLength * f32(m_singleBody) * 0.5f;
        const f32 along = f32(m_tileCount) * kTileLength * 0.5f;
        m_singleHalf = m_direction.y == 0.0f ? tbVector3(along, across, 0.5f) : tbVector3(across, along, 0.5f);
        m_pSingle = tbPhysicsUtils::CreateCharacterBody(world, this, tbCharacterBodyDef(m_base, m_singleHalf));
        if (m_pSingle) {
            m_pSingle->m_acceleration = tbVector3();
            m_pSingle->SetCollisionFilter(m_bodyCategory, 0);
            AddComponent(m_pSingle, true);
            if (m_displacer) {
                m_displacer->SetPhysics(m_pSingle);
                m_displacer->SetExtentsFromBody();
                if (!LevelObjectUtil::IsBattleScreen(env)) m_displacer->SetMode(1);
                AddComponent(m_displacer, true);
            }
        }
    }
    if (m_displacer && !m_pSingle) {
        delete m_displacer;
        m_displacer = nullptr;
    }
    Update(0.0f);
}

DrawBridge::~DrawBridge() = default;

void DrawBridge::ReadKeys(tbSpawnPoint* point) {
    if (!point) return;
    if (point->HasProperty("LEFT")) m_direction = tbVector3(-1.0f, 0.0f, 0.0f), m_reverse = 1;
    if (point->HasProperty("UP")) m_direction = tbVector3(0.0f, 1.0f, 0.0f);
    if (point->HasProperty("DOWN")) m_direction = tbVector3(0.0f, -1.0f, 0.0f), m_reverse = 1;
    if (const char* one = point->GetProperty("ONE")) {
        m_singleBody = std::strcmp(one, "two") == 0     ? kBody_Two
                       : std::strcmp(one, "three") == 0 ? kBody_Three
                       : std::strcmp(one, "none") == 0  ? kBody_None
                                                        : kBody_One;
    }
    const int32 tiles = point->GetPropertyInt("TILES", 5);
    if (tiles < 1 || tiles > kMaxTiles) {
        tbLog("DrawBridge: TILES %d is outside 1..%d; clamped\n", tiles, kMaxTiles);
    }
    m_tileCount = uint32(std::clamp(tiles, 1, kMaxTiles));
    for (int32 i = 0; i < 3; ++i) {
        const char* name = point->GetProperty(kValveKeys[i]);
        m_valveNames[i] = (name && *name) ? name : nullptr;
    }
    if (HasValves()) m_timing = {0.6f, 0.0f, 1.0f, 0.0f};
    m_valveHold = point->GetPropertyFloat("VALVEONTIME", 0.0f);
    m_timing.on = point->GetPropertyFloat("TIMEON", m_timing.on);
    m_timing.off = point->GetPropertyFloat("TIMEOFF", m_timing.off);
    m_timing.grow = point->GetPropertyFloat("TIMEGROW", m_timing.grow);
    m_timing.shrink = point->GetPropertyFloat("TIMESHRINK", m_timing.shrink);
    m_timing.on = std::max(m_timing.on, 0.0f);
    m_timing.off = std::max(m_timing.off, 0.0f);
    m_timing.grow = std::max(m_timing.grow, 0.0f);
    m_timing.shrink = std::max(m_timing.shrink, 0.0f);
    m_timeOffset = point->GetPropertyFloat("TIMEOFFSET", 0.0f);
    if (point->HasProperty("ROOMTIME")) {
        if (gkEnv* screen = LevelObjectUtil::GetGameplayScreen(GetEnv())) m_timeOffset += screen->GetTime();
    }
    m_inverted = point->HasProperty("EXTENDED") ? 1 : 0;
    if (point->HasProperty("TILESEXT")) {
        m_maxExtension =
            std::clamp(point->GetPropertyFloat("TILESEXT", f32(m_tileCount)) / f32(m_tileCount), 0.0f, 1.0f);
    }
    if (point->HasProperty("DISP")) m_displacer = new ProximityDisplacerListener();
}

bool DrawBridge::HazardsOff() const {
    gkEnvBattle* battle = LevelObjectUtil::GetBattleManager(GetEnv());
    return battle && battle->IsNoHazards();
}

f32 DrawBridge::AdvanceTimed(f32 step) {
    const f32 period = m_timing.Period();
    if (period <= 0.0f) {
        m_extension = 1.0f;
        return step;
    }
    m_cycleTime = std::fmod(m_cycleTime + step, period);
    m_extension = TimedExtension(m_timing, m_cycleTime);
    m_retracting = m_cycleTime >= m_timing.grow + m_timing.on ? 1 : 0;
    m_phaseTime = m_retracting ? m_extension * m_timing.shrink : m_cycleTime;
    return step;
}

void DrawBridge::AdvanceValves(f32 dt, f32 drive, f32 boost) {
    if (drive >= kStoppedDrive) {
        m_valveHoldLeft = m_valveHold;
        m_retracting = 0;
        const f32 step = dt * drive * boost;
        m_extension = m_timing.grow > 0.0f ? std::min(1.0f, m_extension + step / m_timing.grow) : 1.0f;
        return;
    }
    if (m_valveHoldLeft > 0.0f) {
        m_valveHoldLeft -= dt;
        return;
    }
    m_retracting = 1;
    m_extension = m_timing.shrink > 0.0f ? std::max(0.0f, m_extension - dt / m_timing.shrink) : 0.0f;
}

void DrawBridge::Update(float dt) {
    f32 values[kMaxValves] = {};
    int32 found = 0;
    bool fresh = false;
    for (int32 i = 0; i < kMaxValves; ++i) {
        if (!m_valveNames[i]) continue;
        if (!m_valves[i]) {
            m_valves[i] = Valve::FindByName(GetEnv(), m_valveNames[i]);
            if (m_valves[i] && m_valves[i]->GetActivity() == Valve::kActivity_Turning) {
                m_valves[i]->SetActivity(Valve::kActivity_Bound);
            }
        }
        if (m_valves[i]) {
            values[found++] = m_valves[i]->GetValue();
            fresh = fresh || m_valves[i]->IsFreshTurn();
        }
    }
    if (dt != 0.0f) {
        const f32 before = m_extension;
        bool still = false;
        f32 advance = 0.0f;
        if (HasValves()) {
            const f32 drive = ValveDrive(values, found);
            if (fresh) m_valveBoostTimer = kBoostTime;
            const f32 boost = 1.0f + 2.0f * (m_valveBoostTimer / kBoostTime);
            m_valveBoostTimer = std::max(0.0f, m_valveBoostTimer - dt);
            AdvanceValves(dt, drive, boost);
            advance = std::fabs(m_extension - before);
            still = drive < kStoppedDrive && m_valveHoldLeft > 0.0f;
        } else {
            advance = AdvanceTimed(dt);
        }
        f32 shown = m_inverted ? 1.0f - m_extension : m_extension;
        shown = std::min(shown, m_maxExtension);
        if (HazardsOff()) shown = 0.0f;
        if (shown >= m_maxExtension && !m_reachedEnd) {
            m_reachedEnd = 1;
            LevelObjectUtil::PlaySound(m_sound, kSoundOut);
        } else if (shown < m_maxExtension) {
            m_reachedEnd = 0;
        }
        if (shown <= 0.0f && !m_reachedStart) {
            m_reachedStart = 1;
            LevelObjectUtil::PlaySound(m_sound, kSoundIn);
        } else if (shown > 0.0f) {
            m_reachedStart = 0;
        }
        still = still || shown <= 0.0f || HazardsOff();
        m_shown = shown;
        m_winchSpeed = WinchSpeed(advance, HasValves(), m_reverse != 0, still);
        if (m_tiles[0].anim) m_tiles[0].anim->SetSpeed(m_winchSpeed);
    } else {
        f32 shown = std::min(m_inverted ? 1.0f - m_extension : m_extension, m_maxExtension);
        m_shown = HazardsOff() ? 0.0f : shown;
    }
    PlaceTiles(dt);
    tbActor::Update(dt);
}

void DrawBridge::PlaceTiles(f32 dt) {
    const tbVector3 origin = GetPosition();
    for (uint32 i = 0; i < m_tileCount; ++i) {
        Tile& tile = m_tiles[i];
        tile.offset = m_direction * (f32(i) * kTileLength * m_shown);
        tbVector3 drawn = tile.offset;
        drawn.z = tile.anim->GetOffset().z;
        tile.anim->SetOffset(drawn);
        if (tile.body) {
            const tbVector3 target = origin + tile.offset;
            if (dt > 0.0f) {
                tile.body->SetVelocity((target - tile.body->GetPosition()) * (1.0f / dt));
            } else {
                tile.body->SetPosition(target);
            }
        }
    }
    if (m_pSingle) {
        const f32 reach = f32(m_tileCount - 1) * kTileLength * m_shown;
        const tbVector3 centre = origin + m_direction * (reach * 0.5f);
        tbVector3 bottom = centre;
        bottom.y -= m_singleHalf.y * 0.5f;
        if (m_singleBody == kBody_Two) bottom.y -= kTileLength * 0.5f;
        if (dt > 0.0f) {
            m_pSingle->SetVelocity((bottom - m_pSingle->GetPosition()) * (1.0f / dt));
        } else {
            m_pSingle->SetPosition(bottom);
        }
    }
}
