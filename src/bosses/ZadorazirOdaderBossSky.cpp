#include <cmath>
#include <new>
#include <utility>

#include "anim/tbAnimComponent.h"
#include "bosses/ZadorazirOdaderBoss.h"
#include "bosses/ZadorazirOdaderCloud.h"
#include "core/tbLogOnce.h"
#include "framework/BodySwap.h"
#include "framework/LevelLayerBodies.h"
#include "framework/PlayerUtil.h"
#include "framework/PlayerUtilHooks.h"
#include "framework/SaveData.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "objects/BreakBlock.h"
#include "objects/FlyingSkiff.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "player/CrushDetector.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"
#include "world/tbLevel.h"

// The sky fight of the reaper's and king's campaigns: the deck breaks, everyone falls through the
// sky among rising skiffs and clouds, and the boss hops from skiff to skiff.

namespace {

constexpr int32 kSkyMostSkiffs = 256, kSkyMostBlocks = 120;
constexpr int32 kSkySound_FloorBreak = 417, kSkySound_Laugh = 365;
constexpr f32 kSkySlowMotion = 0.2f;
constexpr int32 kSkyCloudsAtBreak = 15;
constexpr f32 kSkyStartSpeed = 20.0f, kSkyRunSpeed = 45.0f;
constexpr f32 kSkyGravityScale = 0.4f, kSkyLungeGravityScale = 0.7f;
constexpr f32 kSkySceneryRate = 2.5f, kSkySceneryMost = 32.0f;
constexpr f32 kSkyAnchorStrength = 70.0f;
constexpr f32 kSkyKingHoldTime = 15.0f;
constexpr uint32 kSkyGroundMask = 4;
constexpr int32 kSkyNoSecondBodyFlag = 170;
constexpr const char* kSkyAirBundle = "enemies/zadorazirOdaderEX.anb";
constexpr const char* kSkyGroundBundle = "enemies/zadorazirOdader.anb";
constexpr int32 kSkyGroundRecord = 81, kSkyAirRecord = 82;

int32 ZadorazirSkyPick(int32 n) { return int32(tbRandom::Next() % uint32(n)); }

/// The boss's reading for the skiffs, installed once a sky boss is built.
bool ZadorazirSkyReadScenery(FlyingSkiff::SkyScenery* out) {
    const ZadorazirOdaderBoss* boss = ZadorazirOdaderBoss::s_instance;
    if (!boss) return false;
    out->bossDead = boss->IsDead();
    out->scrolling = boss->IsSkyScrolling();
    return true;
}

/// The rescued hero's point in the sky fight: the skiff the boss names for a hero.
bool ZadorazirSkyRespawnPoint(tbVector3* out) {
    const ZadorazirOdaderBoss* boss = ZadorazirOdaderBoss::s_instance;
    return boss && boss->IsSkyPhase() && boss->FindSkiffForHero(out);
}

}  // namespace

// --- Tables ---------------------------------------------------------------------------------------

void ZadorazirOdaderBoss::SkiffMotion(int32 pair, f32* speed, f32* decel) {
    static constexpr f32 kPairs[4][2] = {{3.75f, -0.9f}, {3.0f, -0.6f}, {3.25f, -0.75f}, {3.0f, -0.9f}};
    const int32 i = pair < 0 ? 0 : (pair > 3 ? 3 : pair);
    if (speed) *speed = kPairs[i][0];
    if (decel) *decel = kPairs[i][1];
}

void ZadorazirOdaderBoss::ShuffleSkiffMotions(int32 order[4]) {
    for (int32 i = 0; i < 4; ++i) order[i] = i;
    for (int32 i = 0; i < 8; ++i) {
        const int32 a = ZadorazirSkyPick(4), b = ZadorazirSkyPick(4);
        std::swap(order[a], order[b]);
    }
}

ZadorazirOdaderBoss::SkyWave ZadorazirOdaderBoss::NextSkyWave(SkyWaves& waves) {
    constexpr int32 n = kSkyColumnCount;
    if (waves.index == 0 || waves.index >= n) {
        for (int32 i = 0; i < n; ++i) waves.order[i] = i;
        for (int32 i = 0; i < 12; ++i) std::swap(waves.order[ZadorazirSkyPick(n)], waves.order[ZadorazirSkyPick(n)]);
        // The new order never opens where the last wave rose.
        while (waves.order[0] == waves.lastColumn || waves.order[0] == waves.pairColumn) {
            std::swap(waves.order[0], waves.order[ZadorazirSkyPick(n)]);
        }
        waves.index = 0;
    }
    SkyWave wave;
    const int32 c = waves.order[waves.index];
    wave.column = c;
    const int32 last = waves.lastColumn;
    const bool crosses = last >= 0 && ((c < 2 && last > 3) || (c > 3 && last < 2));
    if (waves.pairColumn < 0 && crosses) {
        const int32 step = c > 3 ? -1 : 1;
        const int32 first = 2 + ZadorazirSkyPick(2);
        const int32 moves[3] = {first, first == 2 ? 3 : 2, 1};
        const int32 next = waves.index + 1 < n ? waves.order[waves.index + 1] : -1;
        const int32 previous = waves.index > 0 ? waves.order[waves.index - 1] : last;
        for (int32 m : moves) {
            int32 k = c + step * m;
            k = k < 0 ? 0 : (k > n - 1 ? n - 1 : k);
            if (k != next && k != previous && k != c) {
                wave.second = k;
                break;
            }
        }
    }
    waves.pairColumn = wave.second;
    ++waves.count;
    waves.lastColumn = c;
    ++waves.index;
    return wave;
}

int32 ZadorazirOdaderBoss::CloudBurst(bool fast, f32* timer) {
    f32 wait = 0.025f + tbRandom::Float(0.045f);
    if (fast) wait *= 2.5f;
    if (timer) *timer = wait;
    return ZadorazirSkyPick(4);
}

ZadorazirOdaderBoss::ChaseSteer ZadorazirOdaderBoss::SteerChase(const ChaseInput& in, ChaseMemory& memory) {
    ChaseSteer out;
    out.velocity = in.velocity;
    const tbVector3& p = in.position;
    const tbVector3& q = in.point;
    const f32 lo = q.x - 4.8f, hi = q.x + 4.8f;
    bool right = false;
    bool rise = false;
    if (!in.onCeiling || p.y >= q.y) {
        memory.ceilingHold = false;
        if (p.y <= q.y + in.halfHeight) {
            // Below the skiff: swing out away from the hero, then glide back in over it.
            right = !(p.x <= in.heroX);
            if (right ? p.x > q.x + 9.6f : p.x < q.x - 9.6f) {
                right = !right;
                memory.glide = true;
            }
            rise = true;
        } else {
            memory.glide = false;
            out.retarget = in.onWall;
            out.gravity = in.velocity.y > 0.0f ? -80.0f : 0.0f;
            right = q.x > p.x;
            if (p.y > q.y && p.x >= lo && p.x <= hi) {
                out.gravity = -30.0f;
                out.thrust = 5.0f;
                if (std::fabs(p.x - q.x) < 2.4f && std::fabs(in.velocity.x) < 10.0f) {
                    out.thrust = 0.0f;
                    out.velocity.x = 0.0f;
                }
            }
        }
    } else {
        // Under a ceiling below the skiff: slide along it toward the open side.
        if (!memory.ceilingHold) {
            memory.ceilingHold = true;
            memory.glide = false;
            memory.ceilingDirRight = p.x < in.fallCentreX;
        } else if (in.onRightWall) {
            memory.ceilingDirRight = false;
        }
        right = memory.ceilingDirRight;
        rise = true;
    }
    if (rise) out.gravity = 20.0f;
    out.right = right;
    out.accelX = (right ? 25.0f : -25.0f) * out.thrust;
    if (memory.glide) out.velocity.x *= std::pow(0.8f, in.dt * 60.0f);
    out.velocity.x = std::fmax(-15.0f, std::fmin(15.0f, out.velocity.x));
    out.velocity.y = std::fmax(-25.0f, std::fmin(25.0f, out.velocity.y));
    return out;
}

// --- Skiff queries --------------------------------------------------------------------------------

tbActor* ZadorazirOdaderBoss::FindSkiff(int32 which) const {
    tbEnv* env = GetEnv();
    if (!env) return nullptr;
    tbActor* found[kSkyMostSkiffs] = {};
    const uint32 count = env->FindActorsByType(kSkyMostSkiffs, found, FlyingSkiff::kTypeKey);
    const tbGameCamera* camera = env->GetGameCamera();
    tbActor* best = nullptr;
    for (uint32 i = 0; i < count; ++i) {
        tbActor* skiff = found[i];
        if (!skiff || skiff->IsDestroyPending()) continue;
        const tbVector3 p = skiff->GetPosition();
        if (which >= 2) {
            const f32 margin = which == 2 ? -3.2f : -4.8f;
            if (!camera || camera->IsAboveView(p.y, margin, 1.0f, true)) continue;
        }
        if (!best) {
            best = skiff;
            continue;
        }
        const tbVector3 b = best->GetPosition();
        const bool better = which == 0 ? p.x > b.x : (which == 1 ? p.x < b.x : p.y > b.y);
        if (better) best = skiff;
    }
    return best;
}

tbActor* ZadorazirOdaderBoss::FindRightmostSkiff() const { return FindSkiff(0); }

tbActor* ZadorazirOdaderBoss::FindLeftmostSkiff() const { return FindSkiff(1); }

tbActor* ZadorazirOdaderBoss::FindHighestVisibleSkiff() const { return FindSkiff(2); }

bool ZadorazirOdaderBoss::FindSkiffForHero(tbVector3* out) const {
    if (const tbActor* skiff = FindSkiff(3)) {
        *out = skiff->GetPosition();
        return true;
    }
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera) return false;
    tbVector3 c;
    camera->GetPosition(&c);
    *out = c + tbVector3(0.0f, 6.4f, 0.0f);
    return true;
}

// --- The air pose ---------------------------------------------------------------------------------

void ZadorazirOdaderBoss::SelectAirPose(bool inAir) {
    if (!IsAltCampaign() || !m_pAnim || inAir == m_airPose) return;
    const int32 record = inAir ? kSkyAirRecord : kSkyGroundRecord;
    const char* variant = BodySwap::GetVariantPath(record, 0);
    const char* path = variant ? variant : (inAir ? kSkyAirBundle : kSkyGroundBundle);
    // The swap keeps the palette and the place in the sequence.
    const tbTexture* palette = m_pAnim->GetOverridePalette();
    const uint32 hash = m_pAnim->GetSequenceNameHash();
    const int32 frame = m_pAnim->GetFrame(), loops = m_pAnim->GetLoopsRemaining();
    const f32 elapsed = m_pAnim->GetFrameElapsed(), speed = m_pAnim->GetSpeed();
    m_pAnim->SetAnimResource(path);
    m_pAnim->SetOverridePalette(palette);
    m_pAnim->PlaySequenceByHash(hash, loops, speed, true);
    if (frame >= 0 && frame < m_pAnim->GetFrameCount()) m_pAnim->SetFrame(frame);
    m_pAnim->SetFrameElapsed(elapsed);
    m_pAnim->SetLoopCount(loops);
    m_airPose = inAir;
}

void ZadorazirOdaderBoss::PlayPoseSequence(const char* ground, const char* air) {
    if (!IsAltCampaign() || !m_pAnim) return;
    const bool inAir = !IsOnGround();
    SelectAirPose(inAir);
    const char* name = inAir ? air : ground;
    if (!m_pAnim->IsPlaying(name)) {
        const int32 loops = m_pAnim->GetLoopsRemaining();
        m_pAnim->PlaySequence(name, loops, m_pAnim->GetSpeed(), false);
    }
}

// --- Helpers --------------------------------------------------------------------------------------

f32 ZadorazirOdaderBoss::HalfHeight() const { return m_pBody ? m_pBody->GetHalfExtents().y : 1.0f; }

f32 ZadorazirOdaderBoss::ViewHalfHeight() const {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera) return 0.0f;
    tbShape view;
    camera->GetViewBounds(view);
    return (view.GetMax().y - view.GetMin().y) * 0.5f;
}

bool ZadorazirOdaderBoss::IsSkyState(int32 s) const {
    return s == kState_Chase || s == kState_SkyHover || (s >= kState_DeckBreak && s <= kState_ReturnSettle);
}

tbVector3 ZadorazirOdaderBoss::SkiffLanding(const tbActor* skiff, bool sideways) const {
    const tbVector3 centre = m_fallBox.GetCenterRef();
    tbVector3 top = skiff->GetPosition();
    if (const auto* boat = dynamic_cast<const FlyingSkiff*>(skiff)) top = boat->GetTopPoint();
    f32 dx = 0.0f;
    if (sideways) dx = skiff->GetPosition().x <= centre.x ? -0.3f : 0.3f;
    return tbVector3(top.x + dx, top.y + HalfHeight(), GetPosition().z);
}

void ZadorazirOdaderBoss::AddCloud(const tbVector3& at) {
    tbEnv* env = GetEnv();
    if (!env) return;
    if (auto* cloud = new (std::nothrow) ZadorazirOdaderCloud(env, at)) env->AddActor(cloud);
}

void ZadorazirOdaderBoss::AddWaveSkiff(f32 x, f32 y) {
    tbEnv* env = GetEnv();
    if (!env) return;
    const bool right = x < m_fallBox.GetCenterRef().x;
    auto* skiff = new (std::nothrow)
        FlyingSkiff(env, nullptr, tbVector3(x, y, 0.0f), tbVector3(right ? 1.0f : -1.0f, 1.0f, 1.0f));
    if (!skiff) return;
    skiff->SetCullMode(kCull_Never);
    skiff->SetBossControlled(true, false);
    skiff->SetSkyRise(true, true);
    const f32 drift = tbRandom::Range(-0.15f, 0.15f);
    const f32 fall = -1.6f - tbRandom::Float(0.1f);
    skiff->FlyOff(tbVector3(drift, fall, 0.0f), tbVector3());
    if (IsKing() && !m_roosterGiven) {
        m_roosterGiven = true;
        skiff->AddRooster();
    }
    env->AddActor(skiff);
}

// --- The deck break -------------------------------------------------------------------------------

void ZadorazirOdaderBoss::FlyOffDeck() {
    Play("flyingIdle", -1);
    const tbVector3 target = m_cornerRight + tbVector3(19.2f, 19.7f, 0.0f);
    StartMove(target, 2, 1.0f, 1, 1.4f);
    FaceX(target.x);
    PlayerUtil::ExtendInvulnerabilityAllActive(1.25f);
    if (auto* boat = static_cast<ZadorazirOdaderBoat*>(m_boat.Get())) {
        boat->SetKeepAfterLeaving(true);
        boat->Leave();
        boat->CommandFire(false, 0.0f);
    }
}

void ZadorazirOdaderBoss::HideDeckLayer(tbGameCamera* camera, tbLayerManager* layers) {
    if (IsKing()) {
        if (camera) camera->ClearShakes();
    } else {
        const int32 mg3 = layers ? layers->GetLayerIndex("MG3") : -1;
        static bool s_toldMg3 = false;
        if (mg3 >= 0) {
            layers->SetLayerVisible(mg3, false);
        } else {
            tbLogOnce(s_toldMg3, "ZadorazirOdaderBoss: the level has no \"MG3\" layer to hide at the deck break\n");
        }
    }
}

bool ZadorazirOdaderBoss::DropPlayersIntoSky(tbGameCamera* camera) {
    tbVector3 cameraAt;
    if (camera) camera->GetPosition(&cameraAt);
    bool anyFell = false;
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
        if (!player || !player->IsActive() || player->IsInDeathState()) continue;
        player->StartFalling();
        player->SetFallAnchor(tbVector3(GetPosition().x, cameraAt.y, GetPosition().z), kSkyAnchorStrength);
        anyFell = true;
    }
    return anyFell;
}

void ZadorazirOdaderBoss::ShatterDeckBlocks(tbEnv* env) {
    tbActor* blocks[kSkyMostBlocks] = {};
    const uint32 count = env->FindActorsByType(kSkyMostBlocks, blocks, BreakBlock::kTypeKey);
    for (uint32 i = 0; i < count; ++i) {
        auto* block = static_cast<BreakBlock*>(blocks[i]);
        if (tbSpawnPoint* point = block->GetSpawnPoint()) point->SetPersistMode(1);
        block->SetCullMode(kCull_OutsideActiveNoFlush);
        block->Hit(tbRandom::Range(-30.0f, 30.0f), tbRandom::Range(20.0f, 60.0f), 0.0f);
    }
}

void ZadorazirOdaderBoss::OpenHardLayers(tbLevel* level) {
    const char* hard[2] = {"collision_hard_boss", "death_pit"};
    static bool s_toldHard[2] = {false, false};
    for (int32 k = 0; k < (IsKing() ? 2 : 1); ++k) {
        const int32 index = level ? level->FindLayerIndex(hard[k]) : -1;
        if (index < 0) {
            tbLogOnce(s_toldHard[k], "ZadorazirOdaderBoss: the level has no \"%s\" layer to open at the deck break\n",
                      hard[k]);
            continue;
        }
        LevelLayerBodies::ForEach(level, &index, 1,
                                  [](int32, tbPhysicsComponentBox2D* body, uint32) { body->SetCollisionFilter(0, 0); });
    }
}

void ZadorazirOdaderBoss::FillSkyBelowDeck() {
    const tbVector3 lo = m_fallBox.GetMin(), hi = m_fallBox.GetMax();
    for (int32 i = 0; i < kSkyCloudsAtBreak; ++i) {
        const f32 x = tbRandom::Range(lo.x, hi.x);
        const f32 y = hi.y - 6.4f - (1.6f + tbRandom::Float(1.6f)) - 3.2f * f32(i);
        AddCloud(tbVector3(x, y, 0.0f));
    }
    m_deckBroken = true;
    const f32 drops[2] = {8.0f, 12.8f};
    for (int32 i = 0; i < 2; ++i) {
        if (!m_lowBodies[i] || (i == 1 && g_sessionManager.IsFlagSet(kSkyNoSecondBodyFlag))) continue;
        tbVector3 at = m_lowBodies[i]->GetPosition();
        at.y = lo.y - drops[i];
        m_lowBodies[i]->SetPosition(at);
    }
}

void ZadorazirOdaderBoss::LaunchBreakSkiffs(tbEnv* env) {
    const tbVector3 lo = m_fallBox.GetMin(), hi = m_fallBox.GetMax();
    const f32 y0 = lo.y + ViewHalfHeight() - 12.0f;
    for (int32 i = 0; i < 4; ++i) {
        const f32 x = (lo.x + 4.96f) + f32(i) / 3.0f * ((hi.x - 4.96f) - (lo.x + 4.96f));
        const f32 y = y0 - (i == 0 ? 4.8f : (i == 2 ? 1.6f : 0.0f));
        const bool right = x < m_fallBox.GetCenterRef().x;
        auto* skiff = new (std::nothrow)
            FlyingSkiff(env, nullptr, tbVector3(x, y, 0.0f), tbVector3(right ? 1.0f : -1.0f, 1.0f, 1.0f));
        if (!skiff) continue;
        skiff->SetCullMode(kCull_Never);
        skiff->SetBossControlled(true, false);
        skiff->SetSkyRise(true, false);
        skiff->FlyOff(tbVector3(), tbVector3());
        env->AddActor(skiff);
    }
}

void ZadorazirOdaderBoss::EnterDeckBreak() {
    FlyingSkiff::SetSkySceneryReader(&ZadorazirSkyReadScenery);
    PlayerUtilHooks::Get().findBossRespawnPoint = &ZadorazirSkyRespawnPoint;
    tbEnv* env = GetEnv();
    gkEnv* screen = GetScreen();
    tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    FlyOffDeck();
    HideDeckLayer(camera, screen ? screen->GetLayerManager(0) : nullptr);
    const bool anyFell = DropPlayersIntoSky(camera);
    m_skySpeed = kSkyStartSpeed;
    m_skyPhase = true;
    m_gravityScale = kSkyGravityScale;
    if (anyFell && camera) {
        // The camera may follow the fall down into the sky.
        m_arenaBox.SetFromCorners(m_fallBox.GetMin(), m_arenaBox.GetMax());
        camera->SetBoundsOverride(m_arenaBox);
    }
    PlaySound(kSkySound_FloorBreak);
    if (env) env->SetSlowMotion(kSkySlowMotion);
    m_slowMotionOver = false;
    if (camera) camera->AddShake(20.0f, 1.0f);
    if (env) ShatterDeckBlocks(env);
    OpenHardLayers(env ? env->GetLevel() : nullptr);
    FillSkyBelowDeck();
    if (env) LaunchBreakSkiffs(env);
    m_rightSkiff.Set(FindRightmostSkiff());
    m_leftSkiff.Set(FindLeftmostSkiff());
}

void ZadorazirOdaderBoss::EnterSkyStart() {
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    // A fall that reached the sky's floor within the slow motion still ends it.
    if (!m_slowMotionOver && GetEnv()) {
        m_slowMotionOver = true;
        GetEnv()->SetSlowMotion(1.0f);
        m_cloudsOn = m_cloudsFast = true;
    }
    const tbVector3 lo = m_fallBox.GetMin(), hi = m_fallBox.GetMax();
    m_fallBox.SetFromCorners(lo, tbVector3(hi.x, m_fallBox.GetCenterRef().y, hi.z));
    if (camera) camera->SetBoundsOverride(m_fallBox);
    int32 order[4];
    ShuffleSkiffMotions(order);
    if (tbEnv* env = GetEnv()) {
        tbActor* found[kSkyMostSkiffs] = {};
        const uint32 count = env->FindActorsByType(kSkyMostSkiffs, found, FlyingSkiff::kTypeKey);
        for (uint32 i = 0; i < count; ++i) {
            auto* skiff = static_cast<FlyingSkiff*>(found[i]);
            f32 speed = 0.0f, decel = 0.0f;
            SkiffMotion(order[i % 4], &speed, &decel);
            skiff->SetSkyRise(true, true);
            skiff->SetBossControlled(true, false);
            skiff->FlyOff(tbVector3(0.0f, speed, 0.0f), tbVector3(0.0f, decel, 0.0f));
        }
    }
    m_cloudsOn = true;
    m_cloudsFast = false;
    m_wavesOn = true;
    m_skySpeed = kSkyRunSpeed;
    m_skyScrolling = true;
}

// --- States ---------------------------------------------------------------------------------------

void ZadorazirOdaderBoss::EnterSky(int32 s) {
    const tbVector3 centre = m_fallBox.GetCenterRef();
    switch (s) {
        case kState_DeckBreak: EnterDeckBreak(); return;
        case kState_SkyStart: EnterSkyStart(); return;
        case kState_SkyLand: {
            Play("flyingIdle", -1);
            tbVector3 start(centre.x, centre.y + 12.8f, GetPosition().z);
            m_chaseTarget.Set(m_rightSkiff.Get());
            gkEnvPlayer* nearest = PlayerUtil::GetNearestActivePlayer(GetPosition());
            const tbActor* hero = nearest ? nearest->GetActor() : nullptr;
            if (hero && hero->GetPosition().x > centre.x) {
                start.x -= 20.8f;
                m_chaseTarget.Set(m_leftSkiff.Get());
            } else {
                start.x += 20.8f;
            }
            if (!m_chaseTarget.Get()) m_chaseTarget.Set(FindHighestVisibleSkiff());
            SetPosition(start);
            if (m_pBody) m_pBody->SetPosition(start);
            const tbActor* skiff = m_chaseTarget.Get();
            StartMove(skiff ? SkiffLanding(skiff, true) : centre, 2, 1.4f, 1, 1.6f);
            return;
        }
        case kState_SkySettle:
        case kState_ReturnSettle:
            ApplyGravity();
            SetVelocity(tbVector3(0.0f, -5.0f, 0.0f));
            return;
        case kState_SkyTaunt:
            Play("attackLaugh", -1, 1.0f, true);
            PlaySound(kSkySound_Laugh);
            FaceX(centre.x);
            ApplyGravity();
            return;
        case kState_SkyHover:
            // As the deck's hover, keeping the sky's lighter gravity.
            EnterHover();
            return;
        case kState_Chase:
            Play("flyingIdle", -1);
            m_chaseTarget.Set(FindHighestVisibleSkiff());
            m_chase = ChaseMemory();
            return;
        case kState_FellOut:
            Play("flyingIdle", -1);
            m_fan.SetActive(false);
            SetParticles(m_fanParticles, false);
            // Out of the arena he meets nothing, the kill planes under the sky included, until
            // he comes back.
            if (m_pBody) m_pBody->SetCollisionFilter(0, 0);
            if (m_pCrushDetector) m_pCrushDetector->m_enabled = false;
            AddEnemyFlags(kEnemyFlag_HazardProof);
            StartMove(GetPosition() - tbVector3(0.0f, 35.2f, 0.0f), 2, 2.4f, 1, 2.8f);
            return;
        case kState_Gone:
            if (m_pAnim) m_pAnim->SetVisible(false);
            return;
        case kState_Return: {
            tbActor* skiff = FindHighestVisibleSkiff();
            m_chaseTarget.Set(skiff);
            const f32 x = (skiff ? skiff->GetPosition().x : centre.x) + tbRandom::Range(-6.4f, 6.4f);
            const tbVector3 start(x, m_fallBox.GetMax().y + 4.8f, GetPosition().z);
            if (m_pBody) m_pBody->SetCollisionFilter(kCategory, kMask);
            if (m_pCrushDetector) m_pCrushDetector->m_enabled = true;
            SetEnemyFlags(GetEnemyFlags() & ~uint32(kEnemyFlag_HazardProof));
            SetPosition(start);
            if (m_pBody) m_pBody->SetPosition(start);
            const tbVector3 target = skiff ? SkiffLanding(skiff, false) : centre;
            FaceX(target.x);
            StartMove(target, 2, 1.4f, 1, 1.8f);
            return;
        }
        default: return;
    }
}

void ZadorazirOdaderBoss::UpdateSkyState(int32 s, f32 dt) {
    const f32 t = m_state.GetTimeInState();
    const tbVector3 centre = m_fallBox.GetCenterRef();
    tbEnv* env = GetEnv();
    tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    switch (s) {
        case kState_DeckBreak: {
            m_altTimerB = 0.0f;
            StepMove(dt);
            if (!m_slowMotionOver && env && t > env->GetTimeScale()) {
                m_slowMotionOver = true;
                env->SetSlowMotion(1.0f);
                m_cloudsOn = m_cloudsFast = true;
            }
            for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
                gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
                if (player && player->IsActive() && player->IsOnGround()) player->EnterSkyFallMode();
            }
            // The king's heroes are held still once the fall has gone on too long.
            const bool kingHold = IsKing() && t > kSkyKingHoldTime;
            for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount() && kingHold; ++i) {
                gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
                if (!player || !player->IsActive()) continue;
                player->ClearContactFlags();
                player->SetInputEnabled(false);
            }
            tbVector3 c;
            if (camera) camera->GetPosition(&c);
            if (camera && c.y <= m_fallBox.GetMin().y + ViewHalfHeight() + 0.01f) {
                for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount() && kingHold; ++i) {
                    gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
                    if (player) player->SetInputEnabled(true);
                }
                m_state.SetState(kState_SkyStart);
            }
            return;
        }
        case kState_SkyStart: m_state.SetState(kState_SkyLand); return;
        case kState_SkyLand:
        case kState_Return: {
            tbActor* skiff = m_chaseTarget.Get();
            if (!skiff || skiff->IsDestroyPending()) {
                skiff = FindHighestVisibleSkiff();
                m_chaseTarget.Set(skiff);
            }
            if (skiff) m_moveTarget = SkiffLanding(skiff, s == kState_SkyLand);
            FaceX(s == kState_SkyLand ? centre.x : m_moveTarget.x);
            const bool done = StepMove(dt);
            if (s == kState_SkyLand && done) m_state.SetState(kState_SkySettle);
            if (s == kState_Return && m_moveTweenX.IsDone()) m_state.SetState(kState_ReturnSettle);
            return;
        }
        case kState_SkySettle:
            if (IsOnGround()) m_state.SetState(kState_SkyTaunt);
            return;
        case kState_ReturnSettle:
            if (IsOnGround()) m_state.SetState(kState_Hover);
            return;
        case kState_SkyTaunt:
            FaceX(centre.x);
            if ((t > 0.25f && (m_hitCount > 0 || !IsOnGround())) || t > m_laughTime) m_state.SetState(kState_Hover);
            return;
        case kState_SkyHover: UpdateSkyChoice(); return;
        case kState_Chase: UpdateChase(dt); return;
        case kState_FellOut:
            StepMove(dt);
            if (!IsOnScreen(4.8f)) m_state.SetState(kState_Gone);
            return;
        case kState_Gone:
            if (t > 1.0f) m_state.SetState(kState_Return);
            return;
        default: return;
    }
}

void ZadorazirOdaderBoss::UpdateSkyChoice() {
    m_guardReady = true;
    FaceTarget(0.0f);
    const f32 wait = m_hitCount > 0 ? 0.1f : 0.5f;
    if (!IsOnGround()) {
        Play("flyingIdle", -1);
        if (TestCollisionDown(-3.2f)) {
            // Nothing within reach below: off after a skiff.
            if (m_state.GetTimeInState() >= 0.2f) {
                m_state.SetState(kState_Chase);
                return;
            }
        } else {
            SetVelocityY(-10.0f);
        }
    } else {
        Play("idle", -1);
    }
    if (m_state.GetTimeInState() < wait) return;
    m_state.SetState(m_attackKind == kAttack_Fan ? kState_FanSpinUp : kState_LungeBrandish);
    AdvanceAttackChoice(m_attackKind, m_attackCounter);
}

void ZadorazirOdaderBoss::UpdateChase(f32 dt) {
    tbActor* skiff = m_chaseTarget.Get();
    if (!skiff || skiff->IsDestroyPending()) {
        m_chase.glide = false;
        skiff = FindHighestVisibleSkiff();
        m_chaseTarget.Set(skiff);
    } else {
        m_chasePoint = skiff->GetPosition();
    }
    if (IsOnGround()) {
        m_state.SetState(kState_Hover);
        return;
    }
    ChaseInput in;
    in.position = GetPosition();
    in.velocity = GetVelocity();
    in.point = m_chasePoint;
    in.halfHeight = HalfHeight();
    gkEnvPlayer* nearest = PlayerUtil::GetNearestActivePlayer(GetPosition());
    in.heroX = (nearest && nearest->GetActor()) ? nearest->GetActor()->GetPosition().x : in.position.x;
    in.fallCentreX = m_fallBox.GetCenterRef().x;
    in.dt = dt;
    in.onCeiling = m_pBody && m_pBody->IsTouchingCeiling();
    in.onWall = m_pBody && m_pBody->IsTouchingAnyWall();
    in.onRightWall = m_pBody && m_pBody->IsTouchingWallRight();
    const ChaseSteer steer = SteerChase(in, m_chase);
    if (steer.retarget) m_chaseTarget.Set(FindHighestVisibleSkiff());
    SetGravity(steer.gravity);
    if (tbPhysicsCharacterBox2D* body = GetCharacter()) body->m_acceleration.x = steer.accelX;
    SetVelocity(steer.velocity);
    if (std::fabs(steer.velocity.x) > 3.0f) {
        if (steer.velocity.x > 0.0f) {
            FaceRight();
        } else {
            FaceLeft();
        }
    }
}

// --- Every frame of the sky -----------------------------------------------------------------------

void ZadorazirOdaderBoss::StartSkyWave() {
    const SkyWave wave = NextSkyWave(m_waves);
    const f32 top = m_fallBox.GetMax().y + 4.8f;
    const f32 x = GetSkyColumnX(wave.column) + tbRandom::Range(-0.25f, 0.25f);
    AddWaveSkiff(x, top);
    if (wave.second >= 0) {
        const f32 away = std::abs(wave.second - wave.column) <= 1 ? 6.4f : 0.0f;
        AddWaveSkiff(GetSkyColumnX(wave.second) + tbRandom::Range(-0.25f, 0.25f), top + away);
    }
}

void ZadorazirOdaderBoss::UpdateSky(f32 dt) {
    gkEnv* screen = GetScreen();
    if (!IsKing() && m_sceneryOffset < kSkySceneryMost) {
        tbLayerManager* layers = screen ? screen->GetLayerManager(0) : nullptr;
        const int32 mg4 = layers ? layers->GetLayerIndex("MG4") : -1;
        static bool s_toldMg4 = false;
        if (mg4 >= 0) {
            m_sceneryOffset = std::fmin(kSkySceneryMost, m_sceneryOffset + kSkySceneryRate * dt);
            const tbVector3 o = layers->GetLayerOffset(mg4);
            layers->SetLayerOffset(mg4, o.x, m_sceneryOffset, o.z);
        } else {
            tbLogOnce(s_toldMg4, "ZadorazirOdaderBoss: the level has no \"MG4\" layer to scroll in the sky\n");
            m_sceneryOffset = kSkySceneryMost;
        }
    }
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
        if (player && player->IsActive() && player->IsOnGround()) player->EnterSkyFallMode();
    }
    const tbVector3 centre = m_fallBox.GetCenterRef();
    if (!m_halfHealthDone && !m_dead && HealthFraction() < 0.5f) {
        m_halfHealthDone = true;
        BoatFire(true, 0.0f);
        BoatSummon(true);
        if (auto* boat = static_cast<ZadorazirOdaderBoat*>(m_boat.Get())) {
            boat->SetHome(centre + tbVector3(0.0f, 3.2f, 0.0f));
        }
        const tbVector3 at(centre.x - 28.8f, centre.y + 3.2f, GetPosition().z);
        SetPosition(at);
        if (m_pBody) m_pBody->SetPosition(at);
    }
    if (m_cloudTimer > 0.0f || !m_cloudsOn) {
        m_cloudTimer -= dt;
    } else {
        const int32 count = CloudBurst(m_cloudsFast, &m_cloudTimer);
        const tbVector3 lo = m_fallBox.GetMin(), hi = m_fallBox.GetMax();
        for (int32 k = 0; k < count; ++k) {
            AddCloud(tbVector3(tbRandom::Range(lo.x, hi.x), lo.y - f32(k) * (1.6f + tbRandom::Float(1.6f)), 0.0f));
        }
    }
    if (m_waveTimer > 0.0f || !m_wavesOn || m_dead) {
        m_waveTimer -= dt;
    } else {
        m_waveTimer = 4.1f + tbRandom::Float(0.1f);
        StartSkyWave();
    }
}

void ZadorazirOdaderBoss::SlowSkiffsAtDeath() {
    tbEnv* env = GetEnv();
    if (!env) return;
    tbActor* found[kSkyMostSkiffs] = {};
    const uint32 count = env->FindActorsByType(kSkyMostSkiffs, found, FlyingSkiff::kTypeKey);
    for (uint32 i = 0; i < count; ++i) static_cast<FlyingSkiff*>(found[i])->ScaleFlightSpeed(0.25f);
}
