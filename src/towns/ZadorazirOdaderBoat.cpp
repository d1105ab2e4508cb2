#include "towns/ZadorazirOdaderBoat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "core/tbHash.h"
#include "core/tbLogOnce.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbRandom.h"
#include "objects/LevelObjectUtil.h"
#include "pickups/PickupUtil.h"
#include "scene/tbPropertyList.h"
#include "scene/tbSpawnMarker.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "towns/ZadorazirOdaderBoatProjectile.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbSpawnManager.h"

ZadorazirOdaderBoat* ZadorazirOdaderBoat::s_instance = nullptr;

namespace {

constexpr const char* kBoatBundle = "enemies/zadorazirOdaderBoat.anb";
constexpr f32 kBoatTile = 1.6f;
constexpr int32 kBoatPalette = 128;
constexpr int32 kBoatPaletteState = 308, kBoatEndingState = 316;
constexpr uint32 kBoatHeroReaper = 2, kBoatHeroKing = 3;
constexpr int32 kBoatSound_Intro = 206, kBoatSound_Shoot = 363;
constexpr int32 kBoatSkiffTypeKey = 276;
constexpr const char* kMuzzleNodes[ZadorazirOdaderBoat::kMuzzles] = {"ball1", "ball2", "ball3", "ball4"};

f32 BoatRandomRange(f32 lo, f32 hi) { return lo + (hi - lo) * f32(tbRandom::Next() % 10001u) / 10000.0f; }

f32 MarkerFloat(const tbSpawnMarker& marker, const char* name, f32 fallback) {
    const tbProperty* p = marker.m_propertyCount ? tbPropertyList::Find(marker.m_properties, marker.m_propertyCount,
                                                                        tbHash::HashString(name))
                                                 : nullptr;
    return (p && p->m_text) ? f32(std::atof(p->m_text)) : fallback;
}

}  // namespace

// --- Volleys --------------------------------------------------------------------------------------

ZadorazirOdaderBoat::ShotPlan ZadorazirOdaderBoat::PlanShot(const VolleyInput& in, int32 index) {
    ShotPlan plan;
    index = std::min(std::max(index, 0), kMuzzles - 1);
    if (in.pattern == 0) {
        const f32 f = in.levelBoat ? 0.5f : 1.0f;
        const f32 g = (in.levelBoat || in.bossAlt) ? 0.75f : 1.0f;
        if (in.markers) {
            plan.landX = in.chaseX - 1.92f;
            plan.dropTime = in.shotDropTime + 0.05f * f32(index);
        } else {
            static constexpr f32 kOffsets[kMuzzles] = {-7.9f, -7.9f, 7.9f, 7.9f};
            static constexpr f32 kDrops[kMuzzles] = {1.5f, 2.5f, 1.5f, 2.5f};
            f32 x = kOffsets[index] * f;
            f32 d = kDrops[index] * g;
            if (in.bossAlt) {
                if (index == 1) {
                    x = -15.8f;
                    d = 1.5f * g;
                } else if (index == 2) {
                    d = 1.3f * g;
                } else if (index == 3) {
                    x = 15.8f;
                    d = 1.3f * g;
                }
            }
            plan.landX = in.homeX + x;
            plan.dropTime = d;
            if (in.levelBoat) {
                // Made an offset from the hero nearest the shot, which the shot adds as it rises.
                plan.landX -= in.homeX + 2.4f;
                plan.followHero = true;
            }
        }
    } else {
        f32 k = 0.0f;
        int32 sub = in.subPattern;
        if (in.barrageLow && sub == 1) {
            k = -2.0f;
            sub = 0;
        }
        f32 offsets[kMuzzles];
        if (in.skyVolley) {
            const f32 o[kMuzzles] = {-8.0f - k, -4.0f - k, 4.0f + k, 8.0f + k};
            std::copy(o, o + kMuzzles, offsets);
        } else if (sub == 0) {
            const f32 o[kMuzzles] = {-12.0f - k, -4.0f - k, 4.0f + k, 12.0f + k};
            std::copy(o, o + kMuzzles, offsets);
        } else {
            const f32 o[kMuzzles] = {-15.0f, -7.0f, 1.0f + k, 9.0f + k};
            std::copy(o, o + kMuzzles, offsets);
        }
        static constexpr f32 kBombDrops[kMuzzles] = {1.5f, 1.8f, 2.2f, 2.6f};
        const f32 x = in.side ? -offsets[index] : offsets[index];
        plan.landX = in.homeX + x;
        plan.dropTime = kBombDrops[index];
    }
    plan.dropTime -= 0.2f;
    return plan;
}

// --- Construction ---------------------------------------------------------------------------------

ZadorazirOdaderBoat::ZadorazirOdaderBoat(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position,
                                         bool paletteFlag)
    : tbActor(env, spawnPoint), m_state(this), m_paletteFlag(paletteFlag) {
    SetTypeKey(kTypeKey);
    s_instance = this;
    m_levelBoat = spawnPoint != nullptr;
    const bool king = g_saveSlot.uPlayerType == kBoatHeroKing;
    if (!m_levelBoat && king) m_offsetZ = 11.0f;
    if (spawnPoint) {
        ReadMarkers(spawnPoint);
        if (m_markerCount > 0) {
            m_timeMin = 2.5f;
            m_timeMax = 2.6f;
        }
        m_maxSpeed = spawnPoint->GetPropertyFloat("MAX_SPEED", m_maxSpeed);
        m_offsetY = spawnPoint->GetPropertyFloat("TRANSLATION_OFFSET_Y", m_offsetY);
        m_offsetZ = spawnPoint->GetPropertyFloat("TRANSLATION_OFFSET_Z", m_offsetZ);
        const f32 shots = std::round(spawnPoint->GetPropertyFloat("SHOT_COUNT", f32(kMuzzles)));
        m_shotCount = std::min(std::max(int32(shots), 1), kMuzzles);
        if (f32(m_shotCount) != shots) {
            tbLog("ZadorazirOdaderBoat: \"SHOT_COUNT\" %g is not 1 to %d; it fires %d\n", shots, kMuzzles, m_shotCount);
        }
        m_shotVelY = spawnPoint->GetPropertyFloat("SHOT_VEL_Y", m_shotVelY);
        m_shotDropTime = spawnPoint->GetPropertyFloat("SHOT_DROP_TIME", m_shotDropTime);
        m_velX = spawnPoint->GetPropertyFloat("VEL_X", m_velX);
        m_followMarkers = spawnPoint->HasProperty("FOLLOW_FIRE_MARKERS");
        m_timeMin = spawnPoint->GetPropertyFloat("TIME_MIN", m_timeMin);
        m_timeMax = spawnPoint->GetPropertyFloat("TIME_MAX", m_timeMax);
        SetCullMode(kCull_OnAreaChange);
    } else {
        SetCullMode(kCull_Never);
    }
    m_anim = LevelObjectUtil::AddSprite(this, kBoatBundle, tbVector3(0.0f, m_offsetY, m_offsetZ));
    if (m_anim) {
        m_anim->GetRenderObject().m_depthOffset = (!m_levelBoat && king) ? 20.0f : 15.0f;
        if ((m_paletteFlag || tbGameFlow::GetState() == kBoatPaletteState) && PaletteManager::Exists()) {
            m_anim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(kBoatPalette, true));
        }
    }
    m_sound = new (std::nothrow) tbSoundComponent();
    if (m_sound) AddComponent(m_sound, true);
    m_home = position;
    m_position = position;
    m_bobTween.m_begin = 0.0f;
    m_bobTween.m_change = 1.0f;
    m_bobTween.Start(18, 1.4f);
    AddComponent(&m_state, false);
    int32 first = (m_levelBoat && m_markerCount > 0) ? kState_Patrol : kState_Hidden;
    if (m_levelBoat && m_markerCount == 0) first = kState_Patrol;
    if (tbGameFlow::GetState() == kBoatEndingState) {
        m_paletteFlag = false;
        m_wait = spawnPoint ? spawnPoint->GetPropertyFloat("WAIT", 0.0f) : 0.0f;
        m_holdHidden = true;
        SetCullMode(kCull_Never);
        const bool reaper = g_saveSlot.uPlayerType == kBoatHeroReaper;
        if (m_anim) {
            m_anim->SetOffset(tbVector3(0.0f, m_offsetY, reaper ? 19.0f : 22.0f));
            m_anim->GetRenderObject().m_depthOffset = reaper ? 19.0f : 21.0f;
        }
        first = kState_Ending;
    }
    SetPosition(position);
    m_state.SetState(first);
}

ZadorazirOdaderBoat::~ZadorazirOdaderBoat() {
    RemoveComponent(&m_state);
    if (s_instance == this) s_instance = nullptr;
}

void ZadorazirOdaderBoat::ReadMarkers(tbSpawnPoint* spawnPoint) {
    gkEnv* spawnScreen = LevelObjectUtil::GetGameplayScreen(GetEnv());
    tbSpawnManager* spawns = spawnScreen ? spawnScreen->GetSpawnManager() : nullptr;
    for (int32 i = 1;; ++i) {
        char key[24];
        std::snprintf(key, sizeof key, "MARKER_%i", i);
        const char* name = spawnPoint->GetProperty(key);
        if (!name) break;
        if (m_markerCount >= kMaxMarkers) {
            tbLog("ZadorazirOdaderBoat: more than %d fire markers; \"%s\" and those after it are skipped\n",
                  kMaxMarkers, key);
            break;
        }
        const tbSpawnMarker* marker = spawns ? spawns->FindMarker(name) : nullptr;
        if (!marker) {
            tbLog("ZadorazirOdaderBoat: fire marker \"%s\" is not in the level; skipped\n", name);
            continue;
        }
        const f32 rx = MarkerFloat(*marker, "RANGE_X", 6.5f) * kBoatTile;
        const f32 ry = MarkerFloat(*marker, "RANGE_Y", 26.0f) * kBoatTile;
        Marker& m = m_markers[m_markerCount++];
        const tbVector3 p = marker->m_position;
        m.rect.SetFromCorners(tbVector3(p.x - rx, p.y - 2.0f * ry, -1.0f), tbVector3(p.x + rx, p.y, 1.0f));
        m.offsetX = MarkerFloat(*marker, "OFFSET_X", 0.0f) * kBoatTile;
        m.shipY = MarkerFloat(*marker, "SHIP_Y", 0.0f) * kBoatTile;
    }
}

// --- Commands -------------------------------------------------------------------------------------

void ZadorazirOdaderBoat::Summon(bool force) {
    if (!m_active || force) m_state.SetState(kState_FlyIn, true);
    if (!m_firstSummon && g_saveSlot.uPlayerType == kBoatHeroKing && !m_levelBoat) {
        m_offsetZ = 4.0f;
        if (m_anim) {
            m_anim->SetOffset(tbVector3(0.0f, m_offsetY, 4.0f));
            m_anim->GetRenderObject().m_depthOffset = 15.0f;
        }
    }
    m_firstSummon = false;
}

void ZadorazirOdaderBoat::CommandFire(bool on, f32 delay) {
    if (!m_fireOn) {
        m_state.SetState(kState_Hover, true);
        m_fireDelay = delay;
        m_volleys = 0;
        m_subPattern = 0;
    }
    m_fireOn = on;
}

void ZadorazirOdaderBoat::Leave() { m_state.SetState(kState_Leave); }

void ZadorazirOdaderBoat::SetFollowPattern() {
    if (m_pattern != 1) {
        m_volleys = 0;
        m_shotIndex = 0;
    }
    m_pattern = 1;
}

// --- Motion ---------------------------------------------------------------------------------------

f32 ZadorazirOdaderBoat::StepBob(tbTween& tween, bool& flip, f32 dt) {
    tween.Update(dt);
    if (tween.IsDone()) {
        tween.Start(18, 1.4f);
        flip = !flip;
    }
    const f32 offset = tween.m_value * 0.8f - 0.4f;
    return flip ? -offset : offset;
}

void ZadorazirOdaderBoat::Bob(f32 dt) { m_bobOffset = StepBob(m_bobTween, m_bobFlip, dt); }

void ZadorazirOdaderBoat::PlaceAtHome() { SetPosition(m_home + tbVector3(0.0f, m_bobOffset, 0.0f)); }

void ZadorazirOdaderBoat::Steer(f32 dt, f32 limit) {
    tbVector3 desired = (m_chasePoint - GetPosition()) * (0.025f * 60.0f);
    desired.z = 0.0f;
    const f32 length = desired.Length();
    if (length > limit && length > 0.0f) desired = desired * (limit / length);
    m_velocity = m_velocity - (m_velocity - desired) * std::min(1.0f, 0.1f * 60.0f * dt);
    m_velocity.z = 0.0f;
    m_home = m_home + m_velocity * dt;
    PlaceAtHome();
}

void ZadorazirOdaderBoat::StartMove(const tbVector3& to, f32 seconds) {
    m_moveStart = GetPosition();
    m_moveEnd = to;
    m_moveTween.m_begin = 0.0f;
    m_moveTween.m_change = 1.0f;
    m_moveTween.Start(2, seconds);
}

bool ZadorazirOdaderBoat::StepMove(f32 dt) {
    m_moveTween.Update(dt);
    const tbVector3 p = m_moveStart + (m_moveEnd - m_moveStart) * m_moveTween.m_value;
    SetPosition(p + tbVector3(0.0f, m_bobOffset, 0.0f));
    return m_moveTween.IsDone();
}

// --- States ---------------------------------------------------------------------------------------

void ZadorazirOdaderBoat::Update(float dt) {
    if (IsDestroyPending()) return;
    tbActor::Update(dt);
    m_position = GetPosition();
}

void ZadorazirOdaderBoat::OnEnterState() {
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    switch (m_state.GetState()) {
        case kState_Hidden: {
            if (m_anim) {
                m_anim->PlaySequence("idle", -1);
                m_anim->SetVisible(false);
            }
            const f32 half = camera ? camera->GetViewWidth() * 0.5f : 20.0f;
            SetPosition(tbVector3(m_home.x - (half + 10.0f), m_home.y, GetPosition().z));
            return;
        }
        case kState_FlyIn:
            if (m_anim) {
                m_anim->PlaySequence("idle", -1);
                m_anim->SetVisible(true);
            }
            StartMove(m_home, m_slowFlyIn ? 4.0f : 3.0f);
            PickupUtil::PlaySound(m_sound, kBoatSound_Intro);
            return;
        case kState_Hover:
            if (m_anim) {
                m_anim->PlaySequence("idle", -1);
                m_anim->SetVisible(true);
            }
            m_active = true;
            return;
        case kState_Leave: {
            if (m_anim) m_anim->PlaySequence("idle", -1);
            tbVector3 to = GetPosition() + tbVector3(26.0f, 0.0f, 0.0f);
            if (camera) {
                tbVector3 c;
                camera->GetPosition(&c);
                to.x = std::max(to.x, c.x + 26.0f);
            }
            StartMove(to, std::fabs(to.x - GetPosition().x) > 26.0f ? 4.0f : 3.0f);
            m_active = false;
            return;
        }
        case kState_Volley:
        case kState_PatrolVolley:
        case kState_SkyVolley:
            if (m_anim) m_anim->PlaySequence("attack", 1, 1.0f, true);
            m_shotIndex = 0;
            m_lastFrame = -1;
            return;
        case kState_Patrol:
            if (m_anim) m_anim->PlaySequence("idle", -1);
            m_velocity = tbVector3();
            m_waitTime = BoatRandomRange(m_timeMin, m_timeMax);
            m_ready = false;
            return;
        case kState_SkyHover:
            if (m_anim) m_anim->PlaySequence("idle", -1);
            m_velocity = tbVector3();
            m_waitTime = BoatRandomRange(2.8f, 3.0f);
            return;
        case kState_Ending:
            if (m_anim) m_anim->SetVisible(false);
            return;
        default: return;
    }
}

void ZadorazirOdaderBoat::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kState_FlyIn:
            Bob(dt);
            if (StepMove(dt)) {
                const bool sky = m_owner && m_owner->BoatOwnerInSkyPhase();
                if (sky) m_shotCounter = 0;
                m_state.SetState(sky ? kState_SkyHover : kState_Hover);
            }
            return;
        case kState_Hover:
            Bob(dt);
            PlaceAtHome();
            // A bomb command holds fire after its fifth volley until the next command.
            if (t > m_fireDelay && m_fireOn && !(m_pattern == 1 && m_volleys >= 6)) {
                ++m_volleys;
                m_fireDelay = 2.0f;
                if (!(m_pattern == 1 && m_volleys >= 6)) m_state.SetState(kState_Volley);
            }
            return;
        case kState_Leave:
            Bob(dt);
            if (StepMove(dt) && !m_keepAfterLeaving) SetFlag(kFlag_DestroyPending);
            return;
        case kState_Volley:
            Bob(dt);
            PlaceAtHome();
            UpdateVolley();
            return;
        case kState_PatrolVolley:
        case kState_SkyVolley:
            Bob(dt);
            Steer(dt, m_state.GetState() == kState_SkyVolley ? 5.0f : 12.0f);
            UpdateVolley();
            return;
        case kState_Patrol:
            Bob(dt);
            UpdatePatrol();
            Steer(dt, 12.0f);
            if (t > m_waitTime && m_ready) {
                m_pattern = 0;
                m_state.SetState(m_followMarkers ? kState_PatrolVolley : kState_Approach);
            }
            return;
        case kState_Approach:
            Bob(dt);
            Steer(dt, 12.0f);
            if (std::fabs(GetPosition().x - m_chasePoint.x) <= 1.6f) m_state.SetState(kState_PatrolVolley);
            return;
        case kState_SkyHover: UpdateSkyHover(); return;
        case kState_Ending:
            if (m_holdHidden) return;
            if (m_wait > 0.0f) {
                m_wait -= dt;
                return;
            }
            if (m_anim) m_anim->SetVisible(true);
            SetPosition(GetPosition() + tbVector3(m_velX * dt, 0.0f, 0.0f));
            return;
        default: return;
    }
}

void ZadorazirOdaderBoat::UpdatePatrol() {
    gkEnvPlayer* tracked = PlayerUtil::ChooseTrackedPlayer(m_trackedPlayer, m_trackWeight, GetPosition(), false);
    tbVector3 target = (tracked && tracked->GetActor()) ? tracked->GetActor()->GetPosition() : tbVector3();
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (m_followMarkers && camera) {
        tbVector3 c;
        camera->GetPosition(&c);
        target = tbVector3(c.x + 3.2f, c.y + 5.6f + m_currentShipY, 0.0f);
    }
    m_chasePoint = target;
    if (m_markerCount == 0) {
        m_ready = true;
        return;
    }
    if (!m_followMarkers) {
        for (int32 i = 0; i < m_markerCount; ++i) {
            if (!m_markers[i].rect.ContainsPoint(target)) continue;
            m_chasePoint.x = m_markers[i].rect.GetCenterRef().x + m_markers[i].offsetX;
            m_ready = true;
            break;
        }
        return;
    }
    if (m_state.GetTimeInState() < 1.5f) return;
    const tbVector3 probe(GetPosition().x - 9.6f, GetPosition().y, 0.0f);
    for (int32 i = 0; i < m_markerCount; ++i) {
        const Marker& m = m_markers[i];
        if (m.rect.GetCenterRef().x < probe.x || !m.rect.ContainsPoint(probe)) continue;
        m_chasePoint.x = m.rect.GetCenterRef().x + m.offsetX;
        m_currentShipY = m.shipY;
        m_ready = true;
        break;
    }
}

void ZadorazirOdaderBoat::UpdateSkyHover() {
    const f32 dt = m_state.GetDeltaTime();
    Bob(dt);
    gkEnvPlayer* tracked = PlayerUtil::ChooseTrackedPlayer(m_trackedPlayer, m_trackWeight, GetPosition(), false);
    const tbActor* hero = tracked ? tracked->GetActor() : nullptr;
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    tbVector3 c;
    if (camera) camera->GetPosition(&c);
    // Over the sky column nearest the tracked hero, a little past its middle.
    tbVector3 wanted = m_chasePoint;
    if (hero) {
        f32 best = 1.0e9f;
        for (int32 i = 0; i < kSkyColumns; ++i) {
            const f32 x = m_owner ? m_owner->BoatOwnerSkyColumnX(i) : hero->GetPosition().x;
            if (std::fabs(x - hero->GetPosition().x) < best) {
                best = std::fabs(x - hero->GetPosition().x);
                wanted.x = x + 0.8f;
            }
        }
    }
    wanted.y = c.y + 3.2f;
    const f32 t = m_state.GetTimeInState();
    if (t < 4.0f || !hero) {
        m_chasePoint = wanted;
        m_chaseHeld = false;
    } else {
        // Held once it is over the hero and no skiff rides between them.
        bool skiffBetween = false;
        tbActor* skiffs[64] = {};
        const uint32 n = GetEnv() ? GetEnv()->FindActorsByType(64, skiffs, kBoatSkiffTypeKey) : 0;
        for (uint32 i = 0; i < n; ++i) {
            const tbVector3 s = skiffs[i]->GetPosition();
            if (std::fabs(s.x - m_chasePoint.x) <= 1.6f && s.y > hero->GetPosition().y) skiffBetween = true;
        }
        const tbVector3 p = GetPosition();
        m_chaseHeld =
            std::fabs(p.x - m_chasePoint.x) <= 3.2f && std::fabs(p.x - hero->GetPosition().x) <= 4.8f && !skiffBetween;
        if (!m_chaseHeld) m_chasePoint = wanted;
    }
    Steer(dt, 5.0f);
    if (t > m_waitTime && m_chaseHeld) {
        ++m_shotCounter;
        m_pattern = 1;
        m_state.SetState(kState_SkyVolley);
    }
}

void ZadorazirOdaderBoat::UpdateVolley() {
    if (!m_anim) return;
    const int32 frame = m_anim->GetFrame();
    if (frame != m_lastFrame && m_shotIndex < m_shotCount) FireShot();
    m_lastFrame = frame;
    if (m_anim->GetLoopsRemaining() != 0) return;
    if (m_pattern == 1) m_subPattern ^= 1;
    switch (m_state.GetState()) {
        case kState_SkyVolley: m_state.SetState(kState_SkyHover); break;
        case kState_PatrolVolley: m_state.SetState(kState_Patrol); break;
        default: m_state.SetState(kState_Hover); break;
    }
}

void ZadorazirOdaderBoat::FireShot() {
    tbEnv* env = GetEnv();
    if (!env) return;
    const tbVector3 anim = GetPosition() + m_anim->GetOffset();
    tbVector3 muzzle = anim;
    if (m_anim->HasNode(kMuzzleNodes[m_shotIndex])) muzzle = anim + m_anim->GetNodePosition(kMuzzleNodes[m_shotIndex]);
    muzzle.z = GetPosition().z + m_anim->GetOffset().z - 0.2f;
    VolleyInput in;
    in.pattern = m_pattern;
    in.subPattern = m_subPattern;
    in.skyVolley = m_state.GetState() == kState_SkyVolley;
    in.levelBoat = m_levelBoat;
    in.markers = m_markerCount > 0;
    in.bossAlt = m_owner && m_owner->BoatOwnerAltCampaign();
    in.side = m_side;
    in.barrageLow = m_owner && m_owner->BoatOwnerUsedTwoPassSummon() && m_owner->BoatOwnerHealthFraction() <= 0.4f;
    in.homeX = m_home.x;
    in.chaseX = m_chasePoint.x;
    in.shotDropTime = m_shotDropTime;
    const ShotPlan plan = PlanShot(in, m_shotIndex);
    ZadorazirOdaderBoatProjectile::Params p;
    p.start = muzzle;
    p.kind =
        m_pattern == 0 ? ZadorazirOdaderBoatProjectile::kKind_Cannonball : ZadorazirOdaderBoatProjectile::kKind_Bomb;
    p.riseVelocity = tbVector3(0.0f, 20.0f, 0.0f);
    p.fallVelocity = tbVector3(0.0f, m_shotVelY, 0.0f);
    // The shots come down in the play plane, whatever depth the boat is drawn at.
    p.landing = tbVector3(plan.landX, m_home.y + 10.0f, 0.0f);
    p.dropTime = plan.dropTime;
    if (plan.followHero) p.reference = m_home;
    auto* shot = new (std::nothrow) ZadorazirOdaderBoatProjectile(env, p);
    if (shot) {
        shot->SetBig(!m_levelBoat);
        env->AddActor(shot);
    }
    ++m_shotIndex;
    PickupUtil::PlaySound(m_sound, kBoatSound_Shoot);
}
