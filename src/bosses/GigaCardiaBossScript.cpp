// The giant card sorceress's attack script and her crystal pool.
#include <cmath>

#include "bosses/GigaCardiaBoss.h"
#include "bosses/GigaCardiaCrystal.h"
#include "bosses/GigaCardiaProj.h"
#include "combat/AttackShape.h"
#include "core/tbAssert.h"
#include "core/tbList.h"
#include "core/tbLogOnce.h"
#include "framework/ControllerLight.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

using GigaCardiaScriptEntry = GigaCardiaBoss::ScriptEntry;

constexpr f32 kGigaCardiaScriptCastTime = 5.0f;
constexpr int32 kGigaCardiaScriptSpawnSound = 214;
constexpr int32 kGigaCardiaScriptLightPriority = 5;
/// Entries started in one frame at most (a script of zero-time entries cannot hang a frame).
constexpr int32 kGigaCardiaScriptMaxStarts = 4 * GigaCardiaBoss::kMaxScript;

// The table's notation: S spawns a crystal of a kind and waits, W waits, P places the first
// free pooled crystal in a mode, L launches the oldest, H hops, PAT changes the hover pattern,
// END rebuilds.
constexpr GigaCardiaScriptEntry GigaCardiaS(int32 kind, f32 t) { return {GigaCardiaBoss::kScriptWait, kind, t, 1, 0}; }
constexpr GigaCardiaScriptEntry GigaCardiaW(f32 t) {
    return {GigaCardiaBoss::kScriptWait, GigaCardiaBoss::kNoCrystal, t, 0, 0};
}
constexpr GigaCardiaScriptEntry GigaCardiaP(int32 mode, f32 t) {
    return {GigaCardiaBoss::kScriptPlace, GigaCardiaBoss::kNoCrystal, t, 0, mode};
}
constexpr GigaCardiaScriptEntry GigaCardiaL(f32 t) {
    return {GigaCardiaBoss::kScriptLaunch, GigaCardiaBoss::kNoCrystal, t, 0, 0};
}
constexpr GigaCardiaScriptEntry GigaCardiaH(f32 t) {
    return {GigaCardiaBoss::kScriptHop, GigaCardiaBoss::kNoCrystal, t, 0, 0};
}
constexpr GigaCardiaScriptEntry GigaCardiaPat(int32 pattern) {
    return {GigaCardiaBoss::kScriptPattern, pattern, 0.01f, 0, 0};
}
constexpr GigaCardiaScriptEntry GigaCardiaEnd(f32 t) {
    return {GigaCardiaBoss::kScriptEnd, GigaCardiaBoss::kNoCrystal, t, 0, 0};
}

#define GIGA_CARDIA_ROW(name, ...) constexpr GigaCardiaScriptEntry name[] = {__VA_ARGS__}
GIGA_CARDIA_ROW(kGigaCardiaPhase1Odd, GigaCardiaS(1, 0.2f), GigaCardiaS(1, 4.0f), GigaCardiaP(0, 5.0f),
                GigaCardiaP(0, 5.0f), GigaCardiaS(1, 0.2f), GigaCardiaS(1, 0.2f), GigaCardiaS(1, 6.0f),
                GigaCardiaP(0, 1.2f), GigaCardiaP(0, 1.2f), GigaCardiaP(0, 1.4f), GigaCardiaEnd(0.1f));
GIGA_CARDIA_ROW(kGigaCardiaPhase1Even, GigaCardiaS(2, 0.2f), GigaCardiaS(2, 0.2f), GigaCardiaS(2, 4.0f),
                GigaCardiaP(3, 1.0f), GigaCardiaP(2, 1.0f), GigaCardiaP(1, 12.0f), GigaCardiaH(1.0f),
                GigaCardiaEnd(0.1f));
GIGA_CARDIA_ROW(kGigaCardiaPhase2Odd, GigaCardiaS(2, 0.1f), GigaCardiaS(0, 1.0f), GigaCardiaP(-4, 2.25f),
                GigaCardiaP(-5, 4.75f), GigaCardiaS(1, 0.1f), GigaCardiaS(0, 0.1f), GigaCardiaS(1, 0.1f),
                GigaCardiaS(0, 3.3f), GigaCardiaP(-3, 1.0f), GigaCardiaP(0, 3.0f), GigaCardiaP(0, 1.0f),
                GigaCardiaP(0, 1.0f), GigaCardiaW(3.6f), GigaCardiaH(0.2f), GigaCardiaEnd(0.1f));
GIGA_CARDIA_ROW(kGigaCardiaPhase2Even, GigaCardiaS(1, 0.2f), GigaCardiaS(0, 0.2f), GigaCardiaS(1, 4.0f),
                GigaCardiaP(-1, 3.5f), GigaCardiaP(-2, 0.2f), GigaCardiaP(-3, 0.2f), GigaCardiaS(2, 0.2f),
                GigaCardiaS(1, 5.0f), GigaCardiaP(0, 1.0f), GigaCardiaP(0, 1.0f), GigaCardiaH(0.2f),
                GigaCardiaEnd(0.1f));
GIGA_CARDIA_ROW(kGigaCardiaPhase3Odd, GigaCardiaS(3, 0.2f), GigaCardiaS(3, 0.2f), GigaCardiaS(1, 0.1f),
                GigaCardiaS(1, 0.1f), GigaCardiaS(1, 2.0f), GigaCardiaP(-9, 1.5f), GigaCardiaP(-10, 12.0f),
                GigaCardiaP(-11, 1.0f), GigaCardiaP(0, 1.0f), GigaCardiaP(0, 3.2f), GigaCardiaH(0.2f),
                GigaCardiaEnd(0.1f));
GIGA_CARDIA_ROW(kGigaCardiaPhase3Even, GigaCardiaS(3, 0.2f), GigaCardiaS(3, 0.2f), GigaCardiaS(3, 4.0f),
                GigaCardiaP(-6, 2.7f), GigaCardiaP(-7, 2.7f), GigaCardiaP(-8, 12.0f), GigaCardiaH(0.2f),
                GigaCardiaEnd(0.1f));
GIGA_CARDIA_ROW(kGigaCardiaPhase4Ring, GigaCardiaS(3, 0.01f), GigaCardiaS(1, 0.01f), GigaCardiaS(0, 0.01f),
                GigaCardiaS(2, 0.01f), GigaCardiaS(3, 0.01f), GigaCardiaS(1, 0.01f), GigaCardiaS(2, 0.01f),
                GigaCardiaS(0, 2.0f), GigaCardiaP(-12, 4.0f), GigaCardiaPat(3), GigaCardiaP(-12, 4.0f),
                GigaCardiaP(-12, 4.0f), GigaCardiaP(-12, 4.0f), GigaCardiaP(-12, 4.0f), GigaCardiaP(-12, 4.0f),
                GigaCardiaP(-12, 4.0f), GigaCardiaP(-12, 4.0f), GigaCardiaPat(0), GigaCardiaH(0.2f),
                GigaCardiaEnd(0.1f));
GIGA_CARDIA_ROW(kGigaCardiaPhase4Spiral, GigaCardiaS(1, 0.01f), GigaCardiaS(1, 0.01f), GigaCardiaS(0, 0.01f),
                GigaCardiaS(1, 0.01f), GigaCardiaS(1, 0.01f), GigaCardiaS(1, 2.0f), GigaCardiaP(0, 1.2f),
                GigaCardiaP(0, 1.2f), GigaCardiaP(0, 3.2f), GigaCardiaP(0, 1.2f), GigaCardiaP(0, 1.2f),
                GigaCardiaP(0, 2.4f), GigaCardiaH(0.2f), GigaCardiaEnd(0.1f));
GIGA_CARDIA_ROW(kGigaCardiaPhase5Launch, GigaCardiaS(3, 0.01f), GigaCardiaS(3, 0.01f), GigaCardiaS(1, 0.01f),
                GigaCardiaS(1, 0.01f), GigaCardiaS(2, 0.01f), GigaCardiaS(2, 0.01f), GigaCardiaS(0, 0.01f),
                GigaCardiaS(0, 2.0f), GigaCardiaL(0.5f), GigaCardiaL(0.5f), GigaCardiaL(0.5f), GigaCardiaL(0.5f),
                GigaCardiaL(0.5f), GigaCardiaL(0.5f), GigaCardiaL(0.5f), GigaCardiaL(0.5f), GigaCardiaH(0.2f),
                GigaCardiaEnd(0.1f));
GIGA_CARDIA_ROW(kGigaCardiaPhase5Volley, GigaCardiaS(2, 0.01f), GigaCardiaS(2, 0.01f), GigaCardiaS(1, 0.01f),
                GigaCardiaS(1, 0.01f), GigaCardiaS(0, 0.01f), GigaCardiaS(0, 0.01f), GigaCardiaS(3, 0.01f),
                GigaCardiaS(3, 0.01f), GigaCardiaP(3, 1.0f), GigaCardiaP(2, 1.0f), GigaCardiaP(0, 1.3f),
                GigaCardiaP(0, 5.0f), GigaCardiaP(0, 2.4f), GigaCardiaP(0, 2.0f), GigaCardiaP(0, 1.2f),
                GigaCardiaP(0, 1.0f), GigaCardiaW(5.2f), GigaCardiaH(0.2f), GigaCardiaH(0.2f), GigaCardiaEnd(0.1f));
GIGA_CARDIA_ROW(kGigaCardiaPhase5Spiral, GigaCardiaS(1, 0.01f), GigaCardiaS(1, 0.01f), GigaCardiaS(0, 0.01f),
                GigaCardiaS(0, 0.01f), GigaCardiaS(0, 0.01f), GigaCardiaS(1, 2.0f), GigaCardiaP(0, 1.2f),
                GigaCardiaP(0, 1.2f), GigaCardiaP(0, 1.2f), GigaCardiaP(0, 1.2f), GigaCardiaP(0, 2.5f),
                GigaCardiaP(0, 3.0f), GigaCardiaH(0.2f), GigaCardiaEnd(0.1f));
GIGA_CARDIA_ROW(kGigaCardiaPhase5Sweep, GigaCardiaS(1, 0.01f), GigaCardiaS(0, 0.01f), GigaCardiaS(3, 0.01f),
                GigaCardiaS(2, 0.01f), GigaCardiaS(1, 0.01f), GigaCardiaS(0, 1.0f), GigaCardiaP(-12, 3.0f),
                GigaCardiaP(-12, 3.0f), GigaCardiaP(-12, 5.0f), GigaCardiaP(-12, 4.0f), GigaCardiaP(-12, 4.0f),
                GigaCardiaP(-12, 4.0f), GigaCardiaH(0.2f), GigaCardiaEnd(0.1f));
#undef GIGA_CARDIA_ROW

/// One row of the table: its entries and the hover pattern the builder sets itself (-1: none).
struct GigaCardiaScriptRow {
    const GigaCardiaScriptEntry* entries;
    int32 count;
    int32 pattern;
};
template <size_t N>
constexpr GigaCardiaScriptRow GigaCardiaRow(const GigaCardiaScriptEntry (&entries)[N], int32 pattern = -1) {
    return {entries, int32(N), pattern};
}

/// The row of `phase` (1 to 5) at `cycle`.
GigaCardiaScriptRow GigaCardiaScriptRowFor(int32 phase, int32 cycle) {
    const bool odd = cycle % 2 != 0;
    switch (phase) {
        case 1: return odd ? GigaCardiaRow(kGigaCardiaPhase1Odd) : GigaCardiaRow(kGigaCardiaPhase1Even);
        case 2: return odd ? GigaCardiaRow(kGigaCardiaPhase2Odd) : GigaCardiaRow(kGigaCardiaPhase2Even);
        case 3: return odd ? GigaCardiaRow(kGigaCardiaPhase3Odd) : GigaCardiaRow(kGigaCardiaPhase3Even);
        case 4: return cycle % 3 == 1 ? GigaCardiaRow(kGigaCardiaPhase4Spiral) : GigaCardiaRow(kGigaCardiaPhase4Ring);
        default:
            switch (cycle % 5) {
                case 1: return GigaCardiaRow(kGigaCardiaPhase5Volley);
                case 2: return GigaCardiaRow(kGigaCardiaPhase5Spiral);
                case 3: return GigaCardiaRow(kGigaCardiaPhase5Launch, 2);
                case 4: return GigaCardiaRow(kGigaCardiaPhase5Sweep, 4);
                default: return GigaCardiaRow(kGigaCardiaPhase5Launch);
            }
    }
}

}  // namespace

void GigaCardiaBoss::AddScriptEntry(int32 kind, int32 slot, f32 time, uint8 spawn, int32 param) {
    if (m_scriptLength >= kMaxScript) {
        static bool s_told = false;
        tbLogOnce(s_told, "GigaCardiaBoss: her script is full (32 entries); an entry is dropped\n");
        return;
    }
    m_script[m_scriptLength++] = {kind, slot, time, spawn, param};
}

void GigaCardiaBoss::BuildScript() {
    m_scriptLength = 0;
    m_hoverPattern = 0;
    if (m_phase <= 0) {
        // The opening phase: a longer first wait, and a hop from the fourth cycle on.
        if (m_firstCycle) AddScriptEntry(kScriptWait, kNoCrystal, 2.0f, 0, 0);
        AddScriptEntry(kScriptWait, 0, 1.0f, 1, 0);
        if (m_cycle != 1) AddScriptEntry(kScriptWait, 0, 1.0f, 1, 0);
        AddScriptEntry(kScriptWait, kNoCrystal, m_firstCycle ? 4.0f : 2.0f, 0, 0);
        AddScriptEntry(kScriptPlace, kNoCrystal, 3.0f, 0, 0);
        if (!m_firstCycle) AddScriptEntry(kScriptPlace, kNoCrystal, 3.0f, 0, 0);
        if (m_cycle >= 3) AddScriptEntry(kScriptHop, kNoCrystal, 0.1f, 0, 0);
        AddScriptEntry(kScriptEnd, kNoCrystal, 0.0f, 0, 0);
    } else {
        const GigaCardiaScriptRow row = GigaCardiaScriptRowFor(m_phase, m_cycle);
        if (row.pattern >= 0) m_hoverPattern = row.pattern;
        for (int32 i = 0; i < row.count; ++i) {
            const ScriptEntry& e = row.entries[i];
            AddScriptEntry(e.kind, e.slot, e.time, e.spawn, e.param);
        }
    }
    m_firstCycle = false;
    ++m_cycle;
}

void GigaCardiaBoss::RunScript() {
    const f32 dt = m_state.GetDeltaTime();
    for (int32 starts = 0; starts < kGigaCardiaScriptMaxStarts; ++starts) {
        bool started = false;
        if (m_scriptCursor >= 0 && m_scriptCursor < kMaxScript) {
            m_script[m_scriptCursor].time -= dt;
            if (m_script[m_scriptCursor].time <= 0.0f) {
                ++m_scriptCursor;
                started = true;
            }
        }
        if (m_scriptCursor < 0 || m_scriptCursor >= kMaxScript || m_scriptCursor >= m_scriptLength ||
            m_script[m_scriptCursor].kind == kScriptEnd) {
            m_scriptCursor = 0;
            BuildScript();
            started = true;
        }
        if (!started) return;
        const ScriptEntry& entry = m_script[m_scriptCursor];
        switch (entry.kind) {
            case kScriptHop:
                m_escapeHop = false;
                m_state.SetState(kState_HopStart);
                break;
            case kScriptLaunch:
                m_castTimer = kGigaCardiaScriptCastTime;
                if (GigaCardiaCrystal* oldest = GetCrystal(0)) {
                    oldest->GetStateComponent().SetState(GigaCardiaCrystal::kState_Launched);
                    RemoveCrystal(oldest);
                }
                break;
            case kScriptPlace:
                PlaceCrystal(entry.param);
                m_castTimer = kGigaCardiaScriptCastTime;
                break;
            case kScriptPattern: m_hoverPattern = entry.slot; break;
            default: break;
        }
        if (entry.spawn && m_crystalCount < kMaxCrystals) SpawnCrystal(entry.slot);
    }
}

void GigaCardiaBoss::SpawnCrystal(int32 kind) {
    if (kind < 0 || kind >= kCrystalKinds || m_crystalCount >= kMaxCrystals) return;
    tbEnv* env = GetEnv();
    if (!env) return;
    for (int32 i = 0; i < m_crystalCount; ++i) m_crystals[i]->Regroup();
    auto* crystal = new GigaCardiaCrystal(env, GetPosition(), tbVector3(), kind);
    crystal->SetOrbitIndex(m_crystalCount);
    m_crystals[m_crystalCount++] = crystal;
    env->AddActor(crystal);
    PlaySound(kGigaCardiaScriptSpawnSound);
}

void GigaCardiaBoss::RemoveCrystal(GigaCardiaCrystal* crystal) {
    int32 at = -1;
    for (int32 i = 0; i < m_crystalCount; ++i) {
        if (m_crystals[i] == crystal) at = i;
    }
    if (at < 0) return;
    for (int32 i = at; i + 1 < m_crystalCount; ++i) {
        m_crystals[i] = m_crystals[i + 1];
        m_crystals[i]->SetOrbitIndex(i);
        m_crystals[i]->Regroup();
    }
    m_crystals[--m_crystalCount] = nullptr;
}

void GigaCardiaBoss::CancelCrystals() {
    m_cancelGrace = 2;
    for (int32 i = 0; i < m_crystalCount; ++i) m_crystals[i]->Cancel();
    ControllerLight::SetColorAll(ControllerLight::GetDefaultColor(), kGigaCardiaScriptLightPriority);
}

tbVector3 GigaCardiaBoss::PlacementTarget(int32 kind, int32 mode, const PlacementScene& scene, f32* extraDelay) {
    using tbRandom::RangeF;
    const f32 bossX = scene.bossX, side = scene.side, homeY = scene.homeY;
    const f32 playerX = scene.playerX, centreX = scene.centreX;
    const f32 hy = homeY + RangeF(-1.5f, 1.5f);
    auto F = [side](f32 d) { return side * d; };
    if (extraDelay) *extraDelay = 0.0f;
    tbVector3 target;
    switch (kind) {
        case 0:
        case 1:
            target.x = bossX + F(15.0f) + RangeF(-5.0f, 8.0f);
            target.y = hy + 4.0f + RangeF(-1.0f, 5.0f);
            if (mode == -2) {
                target.x = bossX + F(10.0f) + RangeF(-2.0f, 2.0f);
                if (extraDelay) *extraDelay = 0.6f;
            } else if (mode == -12) {
                target.x = bossX + F(12.0f) + RangeF(-2.0f, 2.0f);
            } else if (mode == -3 && kind == 1) {
                target.x = bossX + F(22.0f) + RangeF(-2.0f, 2.0f);
            }
            break;
        case 2:
            target.x = bossX + F(15.0f) + RangeF(-7.0f, 7.0f);
            target.y = hy + 2.0f + RangeF(-2.0f, 2.0f);
            if (mode == 2) {
                target.x = playerX + RangeF(-2.0f, 2.0f);
                target.y = homeY - 9.6f + RangeF(0.0f, 4.0f);
            } else if (mode == 3) {
                target.x = 2.0f * centreX - playerX + RangeF(-2.0f, 2.0f);
                target.y = homeY - 1.6f + RangeF(-4.0f, 4.0f);
            } else if (mode == -4) {
                target.y = hy - 7.2f;
            } else if (mode == -12) {
                target.x = bossX + F(12.0f) + RangeF(-2.0f, 2.0f);
            }
            break;
        default:
            target.x = bossX + F(15.0f);
            target.y = hy + 1.8f;
            switch (mode) {
                case -12: target = tbVector3(bossX + F(18.0f), homeY + 6.0f, 0.0f); break;
                case -10: target = tbVector3(bossX + F(13.0f), homeY + 6.0f, 0.0f); break;
                case -9: target = tbVector3(bossX + F(27.0f), homeY - 2.2f, 0.0f); break;
                case -8: target.y = homeY + 2.2f; break;
                case -7: target.y = homeY + 5.4f; break;
                case -6: target.y = homeY + 8.6f; break;
                default: break;
            }
            break;
    }
    return target;
}

void GigaCardiaBoss::PlaceCrystal(int32 mode) {
    GigaCardiaCrystal* crystal = nullptr;
    for (int32 i = 0; i < m_crystalCount && !crystal; ++i) {
        if (m_crystals[i]->GetPlacementDelay() <= 0.0f) crystal = m_crystals[i];
    }
    if (!crystal) return;
    tbVector3 centre = GetPosition();
    if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) camera->GetViewCentre(&centre);
    f32 extraDelay = 0.0f;
    const PlacementScene scene = {GetPosition().x, IsFacingLeft() ? -1.0f : 1.0f, m_home.y, AimPoint(GetEnv()).x,
                                  centre.x};
    const tbVector3 target = PlacementTarget(crystal->GetKind(), mode, scene, &extraDelay);
    crystal->SetTarget(target.x, target.y, target.z, mode);
    crystal->AddPlacementDelay(extraDelay);
}

void GigaCardiaBoss::DelayFlameCrystals(f32 seconds, GigaCardiaCrystal* crystal) {
    if (!crystal || crystal->GetKind() != 3) return;
    gkEnv* screen = GetScreen();
    if (!screen) return;
    for (tbListNode* node = screen->GetRegistry(gkEnv::kRegistry_CardBossProjectiles).GetHead(); node;
         node = node->GetNext()) {
        auto* proj = node->Get<GigaCardiaProj>();
        if (proj->GetKind() == GigaCardiaProj::kKind_FlameLantern) proj->AddToTimer(seconds);
    }
    for (tbListNode* node = screen->GetRegistry(gkEnv::kRegistry_CardBossCrystals).GetHead(); node;
         node = node->GetNext()) {
        auto* other = node->Get<GigaCardiaCrystal>();
        if (other != crystal && other->GetKind() == 3) other->AddFlameDelay(seconds);
    }
}

bool GigaCardiaBoss::IsInsideBody(const tbVector3& p) {
    if (!s_instance) return false;
    const AttackShape* shape = s_instance->m_combat.GetAttackShape();
    const tbShape* box = shape ? shape->GetBox(0) : nullptr;
    return box && box->Contains(tbVector3(p.x, p.y, 0.0f));
}
