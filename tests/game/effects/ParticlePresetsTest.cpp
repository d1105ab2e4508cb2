// The particle presets: each preset's emitter (module order, pool, channels, look) and the
// particles it births on its first update; the setters, and what they skip.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "anim/tbParticleAnimRenderer.h"
#include "anim/tbParticleEffect.h"
#include "anim/tbParticleEffectComponent.h"
#include "anim/tbParticleEmitter.h"
#include "anim/tbParticleProperty.h"
#include "anim/tbParticleSystem.h"
#include "effects/ParticlePresets.h"
#include "math/tbRandom.h"
#include "tbLogCapture.h"
#include "world/tbEnv.h"
#include "tbTestFrame.h"

namespace ParticlePresetsTests {

namespace {

using Effect = std::unique_ptr<tbParticleEffectComponent>;
using Maker = std::function<tbParticleEffectComponent*(tbEnv*)>;

enum : uint32 {
    kShape = 5,
    kRate = 6,
    kBurst = 7,
    kVelocity = 8,
    kMirror = 9,
    kAccel = 10,
    kLife = 11,
    kKill = 12,
    kAnim = 14
};

tbParticleEmitter* EmitterOf(const Effect& e) { return e->GetEffect()->m_emitters[0]; }

std::vector<uint32> ModuleTypes(const Effect& e) {
    std::vector<uint32> types;
    const tbParticleEmitter* emitter = EmitterOf(e);
    for (uint32 i = 0; i < emitter->m_propertyCount; ++i) types.push_back(emitter->m_properties[i]->m_type);
    return types;
}

f32 Scalar(const tbParticleRecord* value) { return tbParticleEvaluateScalar(value, 0.0f); }
tbVector3 Vector(const tbParticleRecord* value) { return tbParticleEvaluateVector(value, 0.0f); }

const tbParticleAnimRenderer* RendererOf(const Effect& e) {
    return static_cast<const tbParticleAnimRenderer*>(e->FindProperty(0, kAnim));
}
f32 EmissionOf(const Effect& e) {
    if (const tbParticleRecord* rate = e->FindProperty(0, kRate))
        return Scalar(static_cast<const tbParticleEmissionRate*>(rate)->m_values[tbParticleEmissionRate::kRate]);
    return Scalar(static_cast<const tbParticleBurst*>(e->FindProperty(0, kBurst))->m_values[tbParticleBurst::kCount]);
}
tbVector3 VelocityBase(const Effect& e) {
    return Vector(static_cast<const tbParticleVelocityRange*>(e->FindProperty(0, kVelocity))
                      ->m_values[tbParticleVelocityRange::kBase]);
}
tbVector3 VelocityRange(const Effect& e) {
    return Vector(static_cast<const tbParticleVelocityRange*>(e->FindProperty(0, kVelocity))
                      ->m_values[tbParticleVelocityRange::kRange]);
}
const tbParticleBoundKill* KillOf(const Effect& e) {
    return static_cast<const tbParticleBoundKill*>(e->FindProperty(0, kKill));
}

void ExpectVec(const tbVector3& v, f32 x, f32 y, f32 z, const char* what) {
    EXPECT_FLOAT_EQ(v.x, x) << what;
    EXPECT_FLOAT_EQ(v.y, y) << what;
    EXPECT_FLOAT_EQ(v.z, z) << what;
}

const std::vector<uint32> kPlain = {kRate, kShape, kVelocity, kAnim, kKill};
const std::vector<uint32> kBurstMotion = {kBurst, kShape, kVelocity, kAccel, kAnim};
const std::vector<uint32> kBurstLife = {kBurst, kShape, kVelocity, kAccel, kAnim, kLife};
const std::vector<uint32> kRateLife = {kRate, kShape, kVelocity, kAccel, kAnim, kLife};

TEST(ParticlePresetsTest, EveryPresetDescribesItsEmitterAndBirthsOnTheFirstUpdate) {
    // Half heights of 0 keep the "set later" presets' particles on their kill line y = 0. An
    // update births (dt x rate + carried + 0.5) particles: at 1/60 s only rates of 30 and more
    // birth on the first one (the dark stars draw 20 + 25 r, past 30 with this seed).
    const struct {
        const char* name;
        Maker make;
        std::vector<uint32> modules;
        uint32 max, channels;
        bool local;
        f32 emission;
        uint32 frameMode;
        f32 fps;
        bool random;
        f32 depth;
        uint32 firstBirths;
    } cases[] = {
        {"GustSparkles", [](tbEnv* e) { return ParticlePresets::GustSparkles(e, 2, 0); }, kPlain, 50, 56, true, 50, 3,
         12, false, -1.5f, 1},
        {"BlowSparkles", [](tbEnv* e) { return ParticlePresets::BlowSparkles(e, 2, 0); }, kPlain, 40, 56, true, 40, 3,
         12, false, -1.5f, 1},
        {"Leaves", [](tbEnv* e) { return ParticlePresets::Leaves(e, 2, 0, false); }, kPlain, 20, 56, false, 1, 0, 7,
         true, -1.5f, 0},
        {"FloorPieces", [](tbEnv* e) { return ParticlePresets::FloorPieces(e, 3); }, kBurstMotion, 10, 56, true, 8, 0,
         24, false, 3, 8},
        {"SweatBurst", [](tbEnv* e) { return ParticlePresets::SweatBurst(e, -1, 2); }, kBurstLife, 4, 56, true, 4, 3, 6,
         false, 2, 4},
        {"CoinFlip",
         [](tbEnv* e) { return ParticlePresets::CoinFlip(e, -10); },
         {kBurst, kShape, kVelocity, kAccel, kAnim, kLife, kKill},
         48,
         56,
         true,
         48,
         2,
         20,
         true,
         0,
         48},
        {"Sweat", [](tbEnv* e) { return ParticlePresets::Sweat(e, 1, -0.5f); }, kRateLife, 10, 56, true, 3, 3, 6, false,
         -0.5f, 0},
        {"SweatTrickle", [](tbEnv* e) { return ParticlePresets::SweatTrickle(e, -1, 0.5f); }, kRateLife, 10, 56, true,
         1, 3, 6, false, 0.5f, 0},
        {"SweatDrip", [](tbEnv* e) { return ParticlePresets::SweatDrip(e, 1); }, kRateLife, 8, 56, true, 2, 3, 6, false,
         0, 0},
        {"PickupSparkles", [](tbEnv* e) { return ParticlePresets::PickupSparkles(e, 6); }, kBurstLife, 6, 56, true, 6,
         3, 6, false, 0, 6},
        {"DreamStars", [](tbEnv* e) { return ParticlePresets::DreamStars(e, 4); }, kPlain, 15, 56, true, 8, 0, 24, true,
         4, 0},
        {"CreditsBubbles", [](tbEnv* e) { return ParticlePresets::CreditsBubbles(e, 1); }, kPlain, 8, 312, true, 0.65f,
         0, 24, true, 1, 0},
        {"CreditsBubblesMore", [](tbEnv* e) { return ParticlePresets::CreditsBubblesMore(e, 1); }, kPlain, 10, 312,
         true, 0.65f, 0, 24, true, 1, 0},
        {"TowerDebris",
         [](tbEnv* e) { return ParticlePresets::TowerDebris(e, 5); },
         {kRate, kShape, kVelocity, kAccel, kAnim, kKill},
         10,
         56,
         true,
         0.5f,
         0,
         24,
         false,
         5,
         0},
        {"JewelFragments", [](tbEnv* e) { return ParticlePresets::JewelFragments(e); }, kRateLife, 40, 56, true, 10, 2,
         100, false, 0, 0},
        {"JewelFragmentBurst", [](tbEnv* e) { return ParticlePresets::JewelFragmentBurst(e); }, kBurstMotion, 80, 56,
         true, 80, 2, 100, false, 0, 80},
        {"JewelFragmentBurstSmall", [](tbEnv* e) { return ParticlePresets::JewelFragmentBurstSmall(e); }, kBurstMotion,
         10, 56, true, 10, 2, 100, false, 0, 10},
        {"JewelFragmentBurstMedium", [](tbEnv* e) { return ParticlePresets::JewelFragmentBurstMedium(e); },
         kBurstMotion, 40, 56, true, 40, 2, 100, false, 0, 40},
        {"SparkleBurst", [](tbEnv* e) { return ParticlePresets::SparkleBurst(e); }, kBurstLife, 20, 56, true, 20, 3, 6,
         false, 0, 20},
        {"SparkleBurstFast", [](tbEnv* e) { return ParticlePresets::SparkleBurstFast(e); }, kBurstLife, 10, 56, true,
         20, 3, 6, false, 0, 10},
        {"SparkleBurstLong short", [](tbEnv* e) { return ParticlePresets::SparkleBurstLong(e, true); }, kBurstLife, 32,
         56, true, 40, 3, 6, false, 0, 32},
        {"SparkleBurstLong", [](tbEnv* e) { return ParticlePresets::SparkleBurstLong(e, false); }, kBurstLife, 40, 56,
         true, 40, 3, 6, false, 0, 40},
        {"SparkleBurstSlow", [](tbEnv* e) { return ParticlePresets::SparkleBurstSlow(e); }, kBurstLife, 20, 56, true,
         40, 3, 6, false, 0, 20},
        {"SparkleStream", [](tbEnv* e) { return ParticlePresets::SparkleStream(e, 1, 0); }, kPlain, 10, 56, true, 5, 3,
         7, false, -1.5f, 0},
        {"Hearts", [](tbEnv* e) { return ParticlePresets::Hearts(e); }, kRateLife, 8, 56, false, 1, 3, 6, false, 0, 0},
        {"RespawnStars",
         [](tbEnv* e) { return ParticlePresets::RespawnStars(e, 1, 3, 2, 1); },
         {kRate, kShape, kVelocity, kAnim, kLife, kKill},
         40,
         312,
         true,
         10,
         0,
         24,
         true,
         2,
         0},
        {"DarkStars",
         [](tbEnv* e) { return ParticlePresets::DarkStars(e, 1, 3, 2, -1); },
         {kRate, kShape, kVelocity, kAnim, kLife, kKill},
         80,
         312,
         true,
         20,
         0,
         24,
         true,
         2,
         1},
        {"Snowflakes", [](tbEnv* e) { return ParticlePresets::Snowflakes(e, 6); }, kPlain, 10, 312, true, 0.65f, 2, 20,
         true, 6, 0},
        {"LightningWarning",
         [](tbEnv* e) { return ParticlePresets::LightningWarning(e, 7); },
         {kRate, kShape, kAnim, kMirror, kVelocity, kLife},
         30,
         440,
         true,
         5,
         3,
         15,
         false,
         7,
         0},
        {"CreditStars", [](tbEnv* e) { return ParticlePresets::CreditStars(e, 8); }, kPlain, 8, 56, true, 5, 0, 24,
         true, 8, 0},
        {"CreateStarField", [](tbEnv* e) { return ParticlePresets::CreateStarField(e, 4); }, kPlain, 8, 56, true, 5, 0,
         24, false, 0, 0},
        {"StarStream", [](tbEnv* e) { return ParticlePresets::StarStream(e, 4.8f, 0xFF9CF858u); }, kPlain, 8, 56, true,
         5, 0, 24, true, 0, 0},
        {"DustBurst",
         [](tbEnv* e) { return ParticlePresets::DustBurst(e, -0.5f); },
         {kBurst, kShape, kVelocity, kAccel, kAnim, kLife, kKill},
         12,
         56,
         true,
         12,
         2,
         20,
         false,
         0,
         12},
        {"Tears", [](tbEnv* e) { return ParticlePresets::CreateTears(e, -1); }, kRateLife, 16, 56, true, 8, 3, 6, false,
         0, 0},
    };
    for (const auto& c : cases) {
        tbRandom::Seed(11);
        tbEnv env;
        Effect effect(c.make(&env));
        ASSERT_NE(effect, nullptr) << c.name;
        EXPECT_EQ(ModuleTypes(effect), c.modules) << c.name;
        const tbParticleEmitter* emitter = EmitterOf(effect);
        EXPECT_EQ(emitter->m_capacity, c.max) << c.name;
        EXPECT_EQ(emitter->m_arrayFlags, c.channels) << c.name;
        EXPECT_EQ(emitter->m_noOffset != 0, c.local) << c.name;
        EXPECT_EQ(emitter->m_duration, 0.0f) << c.name;
        EXPECT_FLOAT_EQ(EmissionOf(effect), c.emission) << c.name;
        const tbParticleAnimRenderer* renderer = RendererOf(effect);
        EXPECT_EQ(renderer->m_frameMode, c.frameMode) << c.name;
        EXPECT_FLOAT_EQ(renderer->m_frameRate, c.fps) << c.name;
        EXPECT_EQ(renderer->m_randomFlag != 0, c.random) << c.name;
        EXPECT_FLOAT_EQ(renderer->m_drawDepth, c.depth) << c.name;

        EXPECT_FALSE(effect->IsEmitting()) << c.name << ": a new effect waits to be switched on";
        env.GetParticleSystem()->Update(kFrame);
        EXPECT_EQ(emitter->GetLiveCount(), 0u) << c.name;
        effect->SetEmitting(true);
        env.GetParticleSystem()->Update(kFrame);
        EXPECT_EQ(emitter->GetLiveCount(), c.firstBirths) << c.name;
    }
}

TEST(ParticlePresetsTest, MotionValuesByPreset) {
    tbEnv env;
    Effect sweat(ParticlePresets::Sweat(&env, -1, 0));
    ExpectVec(VelocityBase(sweat), -2.5f, 2.5f, 0, "sweat base");
    ExpectVec(VelocityRange(sweat), -3.5f, 3.5f, 0, "sweat range");
    Effect burst(ParticlePresets::SweatBurst(&env, -1, 0));
    ExpectVec(Vector(static_cast<const tbParticleEmissionShape*>(burst->FindProperty(0, kShape))
                         ->m_values[tbParticleEmissionShape::kCentre]),
              -1, 0, 0, "sweat burst centre");
    ExpectVec(VelocityBase(burst), -10, 2.5f, 0, "sweat burst base");
    Effect respawn(ParticlePresets::RespawnStars(&env, 1, 3, 0, 1));
    EXPECT_FLOAT_EQ(KillOf(respawn)->m_threshold, 6.0f);
    EXPECT_EQ(KillOf(respawn)->m_mode, tbParticleBoundKill::kMode_AboveY);
    EXPECT_EQ(RendererOf(respawn)->m_renderer.m_cameraIndex, 1u);
    Effect coins(ParticlePresets::CoinFlip(&env, -4));
    EXPECT_FLOAT_EQ(KillOf(coins)->m_threshold, -4.0f);
    EXPECT_EQ(KillOf(coins)->m_mode, tbParticleBoundKill::kMode_BelowY);
    Effect warning(ParticlePresets::LightningWarning(&env, 0));
    EXPECT_FLOAT_EQ(Scalar(static_cast<const tbParticleRandomFlip*>(warning->FindProperty(0, kMirror))->m_values[0]),
                    0.5f);
    Effect tower(ParticlePresets::TowerDebris(&env, 0));
    EXPECT_FLOAT_EQ(Scalar(static_cast<const tbParticleEmissionRate*>(tower->FindProperty(0, kRate))->m_values[1]),
                    1.0f);
    EXPECT_FLOAT_EQ(KillOf(tower)->m_threshold, -33.6f);
    // A star field shows its one frame of the stars' sequence; a frame below 0 is the first.
    for (const auto& c : {std::make_pair(8, 8u), std::make_pair(0, 0u), std::make_pair(-3, 0u)}) {
        Effect field(ParticlePresets::CreateStarField(&env, c.first));
        EXPECT_EQ(RendererOf(field)->m_firstFrame, c.second) << c.first;
    }
    // A star stream draws its stars in its one colour over its band; the other presets leave theirs as drawn.
    Effect stream(ParticlePresets::StarStream(&env, 4.8f, 0xFF9CF858u));
    EXPECT_EQ(RendererOf(stream)->m_renderer.m_tint, 0xFF9CF858u);
    EXPECT_EQ(RendererOf(coins)->m_renderer.m_tint, 0xFFFFFFFFu);
    ExpectVec(Vector(static_cast<const tbParticleEmissionShape*>(stream->FindProperty(0, kShape))
                         ->m_values[tbParticleEmissionShape::kHalfExtents]),
              4.8f, 2.0f, 0, "star stream band");
}

TEST(ParticlePresetsTest, BurstsBirthOnceRatesKeepBirthingAndUnboundedParticlesStay) {
    tbRandom::Seed(5);
    tbEnv env;
    Effect burst(ParticlePresets::JewelFragmentBurst(&env));
    Effect rate(ParticlePresets::JewelFragments(&env));
    burst->SetEmitting(true);
    rate->SetEmitting(true);
    uint32 rateMax = 0;
    for (int i = 0; i < 600; ++i) {
        env.GetParticleSystem()->Update(kFrame);
        EXPECT_EQ(EmitterOf(burst)->GetLiveCount(), 80u) << "frame " << i;  // no lifetime, no bound
        if (EmitterOf(rate)->GetLiveCount() > rateMax) rateMax = EmitterOf(rate)->GetLiveCount();
    }
    // Ten a second come out as twenty at 1/60 s (the emitter rounds each update's share up
    // from one half); living 1.5 s, about thirty are alive, and it still births after 10 s.
    EXPECT_GE(rateMax, 20u);
    EXPECT_LE(rateMax, 40u);
    EXPECT_GT(EmitterOf(rate)->GetLiveCount(), 0u);
}

TEST(ParticlePresetsTest, SetVelocityRateFollowsTheSpeed) {
    const struct {
        tbVector3 v;
        f32 rate;
    } cases[] = {{{0, 0, 0}, 1},   {{2, 0, 0}, 1},   {{0, 20, 0}, 5},
                 {{12, 16, 0}, 5}, {{0, 40, 0}, 10}, {{-80, 0, 0}, 10}};
    for (const auto& c : cases) {
        tbEnv env;
        Effect effect(ParticlePresets::GustSparkles(&env, 1, 1));
        ParticlePresets::SetVelocity(effect.get(), c.v, tbParticleBoundKill::kMode_RightOfX, 12);
        EXPECT_FLOAT_EQ(EmissionOf(effect), c.rate) << c.v.x << "," << c.v.y;
        ExpectVec(VelocityBase(effect), c.v.x, c.v.y, c.v.z, "base");
        ExpectVec(VelocityRange(effect), c.v.x, c.v.y, c.v.z, "range");
        EXPECT_EQ(KillOf(effect)->m_mode, tbParticleBoundKill::kMode_RightOfX);
        EXPECT_FLOAT_EQ(KillOf(effect)->m_threshold, 12.0f);
    }
}

TEST(ParticlePresetsTest, StarSettersReplaceTheKillBoundAndSkipWhatIsMissing) {
    tbEnv env;
    Effect stars(ParticlePresets::DarkStars(&env, 1, 3, 0, -1));
    ParticlePresets::SetStarDrift(stars.get(), tbVector3(0, 8, 0));
    ExpectVec(VelocityBase(stars), 0, 4, 0, "star drift base");
    ExpectVec(VelocityRange(stars), 0, 8, 0, "star drift range");
    EXPECT_FLOAT_EQ(KillOf(stars)->m_threshold, 24.0f);
    EXPECT_EQ(KillOf(stars)->m_mode, tbParticleBoundKill::kMode_AboveY);
    ParticlePresets::SetEmitVector(stars.get(), tbVector3(4, 8, 0));
    ExpectVec(VelocityBase(stars), 1, 2, 0, "emit vector base");

    // Floor pieces have no kill bound and the jewel burst no rate: the setters that need
    // them leave the effect as it was; SetDrift still sets the velocity.
    Effect pieces(ParticlePresets::FloorPieces(&env, 0));
    tbLogCapture log;
    ParticlePresets::SetStarDrift(pieces.get(), tbVector3(0, 8, 0));
    EXPECT_TRUE(log.Contains("SetStarDrift: the effect has no module 12")) << log.Text();
    ParticlePresets::SetEmitVector(pieces.get(), tbVector3(0, 8, 0));
    ExpectVec(VelocityBase(pieces), -4, -10, 0, "untouched");
    ParticlePresets::SetDrift(pieces.get(), tbVector3(1, 2, 0), tbParticleBoundKill::kMode_BelowY, -5);
    ExpectVec(VelocityBase(pieces), 1, 2, 0, "drift");
    EXPECT_EQ(KillOf(pieces), nullptr);
    Effect jewels(ParticlePresets::JewelFragmentBurst(&env));
    ParticlePresets::SetVelocity(jewels.get(), tbVector3(0, 20, 0), 0, 5);
    ExpectVec(VelocityBase(jewels), 0, 20, 0, "velocity without a rate");
    EXPECT_FLOAT_EQ(EmissionOf(jewels), 80.0f);

    ParticlePresets::SetSpawnExtents(stars.get(), 3, 4, 5);
    ExpectVec(Vector(static_cast<const tbParticleEmissionShape*>(stars->FindProperty(0, kShape))
                         ->m_values[tbParticleEmissionShape::kHalfExtents]),
              3, 4, 5, "extents");
    ParticlePresets::SetDrift(nullptr, tbVector3(), 0, 0);
    ParticlePresets::SetSpawnExtents(nullptr, 1, 1, 1);
    EXPECT_EQ(ParticlePresets::Sweat(nullptr, 1, 0), nullptr);
}

TEST(ParticlePresetsTest, LocalKillBoundsAreInTheEffectsOwnCoordinates) {
    // At y 100 a local emitter's particles sit near 0 and live; a world one's are past 0.
    tbEnv env;
    Effect local(ParticlePresets::GustSparkles(&env, 1, 0));
    Effect world(ParticlePresets::Leaves(&env, 1, 0, false));
    local->SetPosition(tbVector3(0, 100, 0));
    world->SetPosition(tbVector3(0, 100, 0));
    ParticlePresets::SetVelocity(world.get(), tbVector3(), 0, 0);  // rate 1: drive births faster
    local->SetEmitting(true);
    world->SetEmitting(true);
    for (int i = 0; i < 120; ++i) env.GetParticleSystem()->Update(kFrame);
    EXPECT_GT(EmitterOf(local)->GetLiveCount(), 0u);
    EXPECT_EQ(EmitterOf(world)->GetLiveCount(), 0u);
}

TEST(ParticlePresetsTest, NumberedEffectsAreTheirPresetsAndOtherNumbersNone) {
    tbEnv env;
    Effect bubble(ParticlePresets::Create(&env, ParticlePresets::kPreset_Bubble));
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(ModuleTypes(bubble), (std::vector<uint32>{kRate, kShape, kVelocity, kAnim, kLife}));
    EXPECT_EQ(EmitterOf(bubble)->m_capacity, ParticlePresets::kSoapBubbleMax);
    EXPECT_FALSE(bubble->IsEmitting()) << "the caller starts it";
    bubble->SetEmitting(true);
    for (int i = 0; i < 30; ++i) env.GetParticleSystem()->Update(kFrame);
    EXPECT_GT(EmitterOf(bubble)->GetLiveCount(), 0u);

    for (int32 number : {-1, 0, 9, 11, 64}) {
        tbLogCapture log;
        EXPECT_EQ(ParticlePresets::Create(&env, number), nullptr) << number;
        EXPECT_TRUE(log.Contains("no effect has the number")) << number;
    }
    EXPECT_EQ(ParticlePresets::Create(nullptr, ParticlePresets::kPreset_Bubble), nullptr);
}

}  // namespace

}  // namespace ParticlePresetsTests
