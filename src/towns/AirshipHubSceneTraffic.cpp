#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "framework/GameStateTable.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "render/tbRenderPass.h"
#include "sound/tbSoundEvent.h"
#include "sound/tbSoundHandle.h"
#include "sound/tbSoundManager.h"
#include "towns/AirshipHubScene.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbSpawnManager.h"

namespace {

constexpr f32 kTrafficMargin = 9.6f;
constexpr f32 kSkiffDrawOffset = -2.0f;
constexpr const char* kSkiffBundles[] = {"objects/flyingSkiff.anb", "enemies/zadorazirOdaderBoat.anb",
                                         "objects/flyingSkiffRoosterGent.anb", "objects/flyingSkiffEmpty.anb"};
constexpr const char* kSkiffBoatCinema = "enemies/zadorazirOdaderBoatCinema.anb";
constexpr const char* kCannonballBundle = "objects/cannonBall.anb";
constexpr const char* kHawfelBundle = "enemies/angleBouncerActor.anb";

struct HawfelClass {
    const char* sequence;
    f32 speed;
    f32 depthLow, depthHigh;
    f32 drawOffset;
};
constexpr HawfelClass kHawfelClasses[] = {
    {"close", 9.0f, 14.5f, 18.5f, -6.0f}, {"far", 2.0f, 16.0f, 20.0f, 0.0f}, {"mid", 3.0f, 16.0f, 20.0f, 0.0f}};
constexpr int32 kHawfelClose = 0, kHawfelFar = 1, kHawfelMid = 2;

struct Volley {
    f32 dx, ySpeed;
};
constexpr Volley kShopVolley[] = {{0.0f, 34.0f}, {-9.6f, 40.0f}, {-19.2f, 34.0f}, {-4.8f, 36.0f}, {-14.4f, 36.0f}};
constexpr Volley kLastVolley[] = {{0.0f, 34.0f}, {-4.8f, 40.0f}, {-9.6f, 34.0f}};
constexpr f32 kShopVolleyTime = 19.7f;
constexpr f32 kLastVolleyTime = 26.8f;
constexpr f32 kFlybyTrafficStart = 7.0f;
constexpr f32 kFlybyTrafficEnd = 22.0f;

tbShape ViewBounds(tbEnv* env) {
    tbShape view;
    if (tbGameCamera* camera = env ? env->GetGameCamera() : nullptr) camera->GetViewBounds(view);
    return view;
}

f32 TrafficDraw(f32 low, f32 high) { return tbRandom::RangeF(low, high); }

}  // namespace

int32 AirshipHubScene::CountSlots(const TrafficSlot* slots, int32 count) {
    int32 used = 0;
    for (int32 i = 0; i < count; ++i) used += slots[i].anim ? 1 : 0;
    return used;
}

void AirshipHubScene::FreeSlot(TrafficSlot& slot) {
    if (!slot.anim) return;
    RemoveComponent(slot.anim);
    delete slot.anim;
    slot = TrafficSlot();
}

void AirshipHubScene::ClearTraffic() {
    for (TrafficSlot& slot : m_skiffs) FreeSlot(slot);
    for (TrafficSlot& slot : m_cannonballs) FreeSlot(slot);
    for (TrafficSlot& slot : m_hawfels) FreeSlot(slot);
}

bool AirshipHubScene::MoveSlot(TrafficSlot& slot, bool vertical, f32 dt) {
    const tbShape view = ViewBounds(GetEnv());
    const tbVector3 lo = view.GetMin(), hi = view.GetMax();
    const bool gone = vertical ? ((slot.vy < 0.0f && slot.y <= lo.y - kTrafficMargin) ||
                                  (slot.vy > 0.0f && slot.y >= hi.y + kTrafficMargin))
                               : ((slot.vx < 0.0f && slot.x <= lo.x - kTrafficMargin) ||
                                  (slot.vx > 0.0f && slot.x >= hi.x + kTrafficMargin));
    if (gone) {
        FreeSlot(slot);
        return false;
    }
    slot.x += slot.vx * dt;
    slot.y += slot.vy * dt;
    slot.depth += slot.vdepth * dt;
    return true;
}

int32 AirshipHubScene::SpawnSkiff(int32 kind, f32 x, f32 y, f32 depth, f32 xSpeed) {
    if (kind < 0 || kind > 3) return -1;
    for (int32 i = 0; i < kMaxSkiifs; ++i) {
        TrafficSlot& slot = m_skiffs[i];
        if (slot.anim) continue;
        const bool cinema = kind == 1 && tbGameFlow::GetState() == GAMESTATE_CINEMA_ENDING_FLYBY_START;
        tbAnimComponent* anim = new tbAnimComponent(&passWorld);
        anim->SetAnimResource(cinema ? kSkiffBoatCinema : kSkiffBundles[kind]);
        anim->PlaySequence("idle", -1, 1.0f, false);
        if (xSpeed < 0.0f) anim->SetScale(tbVector3(-1.0f, 1.0f, 1.0f));
        anim->SetPosition(tbVector3(x, y, depth + kSkiffDrawOffset));
        AddComponent(anim, true);
        slot.anim = anim;
        slot.x = x;
        slot.y = y;
        slot.depth = depth;
        slot.vx = xSpeed;
        slot.vy = slot.vdepth = 0.0f;
        return i;
    }
    // A full pool skips the spawn: the rates keep far fewer alive.
    return -1;
}

void AirshipHubScene::UpdateSkiffs() {
    const f32 dt = m_state.GetDeltaTime();
    for (TrafficSlot& slot : m_skiffs) {
        if (!slot.anim || !MoveSlot(slot, false, dt)) continue;
        slot.anim->SetPosition(tbVector3(slot.x, slot.y, slot.depth + kSkiffDrawOffset));
    }
}

void AirshipHubScene::SpawnCannonball(int32, f32 x, f32 y, f32 depth, f32 ySpeed) {
    for (TrafficSlot& slot : m_cannonballs) {
        if (slot.anim) continue;
        tbAnimComponent* anim = new tbAnimComponent(&passWorld);
        anim->SetAnimResource(kCannonballBundle);
        anim->PlaySequence("cannonballBig", -1, 1.0f, false);
        anim->SetPosition(tbVector3(x, y, depth));
        AddComponent(anim, true);
        slot.anim = anim;
        slot.x = x;
        slot.y = y;
        slot.depth = depth;
        slot.vx = slot.vdepth = 0.0f;
        slot.vy = ySpeed;
        return;
    }
}

void AirshipHubScene::UpdateCannonballs() {
    const f32 dt = m_state.GetDeltaTime();
    for (TrafficSlot& slot : m_cannonballs) {
        if (!slot.anim || !MoveSlot(slot, true, dt)) continue;
        slot.anim->SetPosition(tbVector3(slot.x, slot.y, slot.depth));
    }
}

void AirshipHubScene::SpawnHawfel(int32 distanceClass, f32 x, f32 y, f32, f32 speedFactor) {
    if (distanceClass < 0 || distanceClass > 2) return;
    const HawfelClass& kind = kHawfelClasses[distanceClass];
    for (TrafficSlot& slot : m_hawfels) {
        if (slot.anim) continue;
        const f32 depth = TrafficDraw(kind.depthLow, kind.depthHigh);
        const f32 speed = kind.speed * speedFactor;
        tbAnimComponent* anim = new tbAnimComponent(&passWorld);
        anim->SetAnimResource(kHawfelBundle);
        anim->PlaySequence(kind.sequence, -1, 1.0f, false);
        anim->SetPosition(tbVector3(x, y, depth + kind.drawOffset));
        AddComponent(anim, true);
        slot.anim = anim;
        slot.x = x;
        slot.y = y;
        slot.depth = depth;
        slot.vx = slot.vy = speed;
        slot.vdepth = 0.0f;
        return;
    }
}

void AirshipHubScene::UpdateHawfels(bool burst) {
    const f32 dt = m_state.GetDeltaTime();
    const tbVector3 p = Marker("jump_to_pos");
    bool burstNow = false;
    if (burst && !m_burstActive) {
        m_burstTimer = 10.0f;
        tbSoundManager& manager = tbSoundManager::GetInstance();
        if (manager.IsInitialised() && manager.GetSceneCount() > 0) {
            for (const int32 event : {435, 817, 99}) {
                tbSoundHandle handle;
                m_sound.Play(handle, event, 0);
                if (event == 99 && !handle.IsEmpty()) handle->SetVolume(0.7f);
                handle.Release();
            }
        }
        m_burstActive = 1;
        burstNow = true;
    }
    m_hawfelTimer -= dt;
    if (m_hawfelTimer <= 0.0f) {
        const f32 dy = 12.0f * tbRandom::UnitF() - 2.0f;
        const f32 dx = 4.8f * tbRandom::UnitF() - 4.8f;
        f32 x = p.x - 1.6f + dx, y = p.y - 3.2f + dy;
        if (m_burstTimer > 0.0f && m_burstTimer <= 10.0f && (tbRandom::Next() & 1u) == 0) {
            y = p.y - 3.2f;
            x += TrafficDraw(0.0f, 35.2f);
        }
        const int32 kind = tbRandom::UnitF() < 0.3f ? kHawfelFar : kHawfelMid;
        SpawnHawfel(kind, x, y, p.z, 0.9f + 0.1f * tbRandom::UnitF());
        m_hawfelTimer = 0.2f + 0.6f * tbRandom::UnitF();
    }
    if (burstNow) {
        for (int32 wave = 0; wave < 2; ++wave) {
            for (int32 i = 0; i < 12; ++i) {
                f32 x = p.x - 1.6f + 6.4f * tbRandom::UnitF() - 4.8f;
                f32 y = p.y - 3.2f + 12.0f * tbRandom::UnitF() - 2.0f;
                if (wave == 1) {
                    const f32 shift = 4.0f + 8.0f * tbRandom::UnitF();
                    x -= shift;
                    y -= shift;
                }
                SpawnHawfel(kHawfelClose, x, y, p.z, 0.9f + 0.1f * tbRandom::UnitF());
            }
        }
    }
    for (TrafficSlot& slot : m_hawfels) {
        if (!slot.anim || !MoveSlot(slot, true, dt)) continue;
        // The flock fades as it climbs away, the near birds fastest.
        const f32 fade = slot.vx <= 2.0f ? 0.5f : (slot.vx < 9.0f ? 0.65f : 0.8f);
        slot.anim->SetFlashValue(slot.anim->GetFlashValue() - fade * dt);
        const f32 offset = slot.vx >= 9.0f * 0.9f ? kHawfelClasses[kHawfelClose].drawOffset : 0.0f;
        slot.anim->SetPosition(tbVector3(slot.x, slot.y, slot.depth + offset));
    }
}

void AirshipHubScene::UpdateTraffic() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    const bool flyby = m_isEndingFlyby != 0;
    tbEnv* env = GetEnv();
    if (flyby) {
        // The volleys in front of the ship at fixed moments of the flyby.
        tbVector3 centre;
        if (tbGameCamera* camera = env ? env->GetGameCamera() : nullptr) camera->GetViewCentre(&centre);
        const f32 y = ViewBounds(env).GetMin().y - 3.2f;
        if (m_state.PassedTime(kShopVolleyTime) && (g_saveSlot.uMapEncounterFlags & kEncounter_HatShop) &&
            t > kFlybyTrafficStart && t < kFlybyTrafficEnd) {
            for (const Volley& v : kShopVolley) SpawnCannonball(0, centre.x + v.dx, y, -15.0f, v.ySpeed);
        }
        if (m_state.PassedTime(kLastVolleyTime)) {
            for (const Volley& v : kLastVolley) SpawnCannonball(0, centre.x + v.dx, y, -15.0f, v.ySpeed);
        }
    }
    const bool runs = flyby ? (t > kFlybyTrafficStart && t < kFlybyTrafficEnd) : (s_airborne && s_skyTraffic);
    if (!runs) return;
    const tbShape view = ViewBounds(env);
    const tbVector3 lo = view.GetMin(), hi = view.GetMax();
    tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    if (!flyby) {
        m_shakeTimer -= dt;
        if (m_shakeTimer <= 0.0f) {
            m_shakeTimer = TrafficDraw(0.75f, 4.0f);
            if (camera) camera->AddShake(10.0f, 0.4f);
        }
    }
    m_skiffTimer -= dt;
    if (m_skiffTimer <= 0.0f) {
        m_skiffTimer = 1.0f + tbRandom::UnitF();
        const f32 speed = 14.0f + 10.0f * tbRandom::UnitF();
        const f32 x = hi.x + 8.0f + 6.0f * tbRandom::UnitF();
        const f32 y = lo.y + tbRandom::UnitF() * (hi.y - lo.y);
        SpawnSkiff(0, x, y, 15.0f, -speed);
    }
    if (!flyby) {
        m_boatTimer -= dt;
        if (m_boatTimer <= 0.0f) {
            m_boatTimer = TrafficDraw(8.0f, 10.0f);
            const f32 speed = -TrafficDraw(4.0f, 6.0f);
            const f32 y = TrafficDraw(lo.y + 6.4f, hi.y - 6.4f);
            const f32 x = hi.x + TrafficDraw(8.0f, 14.0f);
            SpawnSkiff(1, x, y, 22.0f, speed);
        }
    }
    if (m_state.GetState() != kState_Boss) {
        m_cannonTimer -= dt;
        if (m_cannonTimer <= 0.0f) {
            m_cannonTimer = TrafficDraw(2.0f, 4.0f);
            const f32 ySpeed = TrafficDraw(10.0f, 20.0f);
            SpawnCannonball(0, TrafficDraw(lo.x, hi.x), lo.y - 3.2f, 15.0f, ySpeed);
        }
    }
}
