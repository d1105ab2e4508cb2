#include "effects/ParticlePresets.h"

#include <cmath>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "anim/tbParticleAnimRenderer.h"
#include "anim/tbParticleEffectComponent.h"
#include "anim/tbParticleEmitter.h"
#include "anim/tbParticleProperty.h"
#include "anim/tbParticleSystem.h"
#include "core/tbAssert.h"
#include "data/tbFileReader.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "world/tbEnv.h"

namespace {

enum ChannelFlags : uint32 {
    kChannels_Motion = kParticleProp_Velocity | kParticleProp_Life | kParticleProp_InitLife,
    kChannels_Seeded = kChannels_Motion | kParticleProp_Seed,
    kChannels_Mirrored = kChannels_Seeded | kParticleProp_Flip,
};

constexpr const char* kParticlePresetsSparkleBundle = "effects/pickupSparkleParticle.anb";
constexpr const char* kDreamStarsBundle = "levels/tilesets/dream_sequence/animatedTiles/stars.anb";
constexpr const char* kJewelBundle = "enemies/hesmalinJewelFragments.anb";
constexpr const char* kDarkRirirFlamesBundle = "effects/darkRirirStars.anb";
// The lightning warning mirrors each axis at random: -1 when a draw exceeds one half.
constexpr f32 kWarningMirrorKeep = 0.5f;
// Where the star setters remove their particles, above the screen.
constexpr f32 kStarKillY = 24.0f;

struct ParticlePresetsLook {
    const char* bundle;
    const char* sequence;
    uint32 frameMode;
    f32 fps;
    bool randomStart;
    f32 depth;
    /// The frame (within the sequence) the run starts from.
    uint32 firstFrame = 0;
    /// The colour every particle is drawn in (red in the lowest byte); white leaves it as drawn.
    uint32 tint = 0xFFFFFFFFu;
};

/// One emitter's description. Motion values that a setter gives later are zero vectors (the
/// modules exist so that the setters can write them in place).
struct PresetSpec {
    uint32 max = 0;
    bool burst = false;
    f32 emit = 0.0f;  ///< rate per second, or the burst's count
    f32 emitRange = 0.0f;
    tbVector3 centre;
    tbVector3 extents;
    tbVector3 velocity;
    tbVector3 velocityRange;
    bool hasAcceleration = false;
    tbVector3 acceleration;
    bool hasLifetime = false;
    f32 life = 0.0f;
    f32 lifeRange = 0.0f;
    bool hasKill = false;
    f32 killBound = 0.0f;
    uint32 killMode = tbParticleBoundKill::kMode_AboveY;
    uint32 channels = kChannels_Motion;
    bool local = true;
    bool mirror = false;
    int32 cameraSlot = -1;
    /// Seconds of emission; 0 emits for as long as the effect lives.
    f32 duration = 0.0f;
    ParticlePresetsLook look{};
};

/// Descriptor records that live until CreateEffect has copied them.
class Records {
public:
    template <typename T, typename... Args>
    T* Make(Args&&... args) {
        T* record = new T(std::forward<Args>(args)...);
        m_owned.emplace_back(record);
        return record;
    }
    template <typename T, typename... Args>
    T* Add(Args&&... args) {
        T* property = Make<T>(std::forward<Args>(args)...);
        m_properties.push_back(property);
        return property;
    }
    const tbParticleRecord* Scalar(f32 v) { return Make<tbParticleScalarConstant>(v); }
    const tbParticleRecord* Vector(const tbVector3& v) { return Make<tbParticleVectorConstant>(v); }
    std::vector<tbParticleRecord*>& Properties() { return m_properties; }

private:
    std::vector<std::unique_ptr<tbParticleRecord>> m_owned;
    std::vector<tbParticleRecord*> m_properties;
};

void AddEmission(Records& r, const PresetSpec& s) {
    if (s.burst) {
        r.Add<tbParticleBurst>()->m_values[tbParticleBurst::kCount] = r.Scalar(s.emit);
    } else {
        tbParticleEmissionRate* rate = r.Add<tbParticleEmissionRate>();
        rate->m_values[tbParticleEmissionRate::kRate] = r.Scalar(s.emit);
        rate->m_values[tbParticleEmissionRate::kRateRange] = r.Scalar(s.emitRange);
    }
}

void AddShape(Records& r, const PresetSpec& s) {
    tbParticleEmissionShape* shape = r.Add<tbParticleEmissionShape>();
    shape->m_values[tbParticleEmissionShape::kCentre] = r.Vector(s.centre);
    shape->m_values[tbParticleEmissionShape::kHalfExtents] = r.Vector(s.extents);
}

void AddVelocity(Records& r, const PresetSpec& s) {
    tbParticleVelocityRange* velocity = r.Add<tbParticleVelocityRange>();
    velocity->m_values[tbParticleVelocityRange::kBase] = r.Vector(s.velocity);
    velocity->m_values[tbParticleVelocityRange::kRange] = r.Vector(s.velocityRange);
}

void AddRenderer(Records& r, const PresetSpec& s) {
    tbParticleAnimRenderer* renderer = r.Add<tbParticleAnimRenderer>();
    // A missing bundle is a look lost, not an effect: the particles still move, undrawn.
    if (!tbFileReader::IsAvailable(s.look.bundle) || !renderer->SetAnimResource(s.look.bundle)) {
        static std::set<std::string> s_missing;
        if (s_missing.insert(s.look.bundle).second)
            tbLog("ParticlePresets: no bundle \"%s\": its particles are not drawn\n", s.look.bundle);
    }
    renderer->SetSequence(s.look.sequence);
    renderer->m_frameMode = s.look.frameMode;
    renderer->m_frameRate = s.look.fps;
    renderer->m_randomFlag = s.look.randomStart ? 1u : 0u;
    renderer->m_drawDepth = s.look.depth;
    renderer->m_firstFrame = s.look.firstFrame;
    renderer->m_renderer.m_tint = s.look.tint;
    if (s.cameraSlot >= 0) renderer->m_renderer.m_cameraIndex = (uint8)s.cameraSlot;
}

void AddLifetime(Records& r, const PresetSpec& s) {
    if (!s.hasLifetime) return;
    tbParticleLifetime* lifetime = r.Add<tbParticleLifetime>();
    lifetime->m_values[tbParticleLifetime::kBase] = r.Scalar(s.life);
    lifetime->m_values[tbParticleLifetime::kRange] = r.Scalar(s.lifeRange);
}

tbParticleEffectComponent* Build(tbEnv* env, const PresetSpec& s, const char* name) {
    if (!env || !env->GetParticleSystem()) {
        tbLog("ParticlePresets: %s needs a screen with a particle system\n", name);
        return nullptr;
    }
    Records r;
    AddEmission(r, s);
    AddShape(r, s);
    if (s.mirror) {
        // The warning lists its renderer and mirror before the motion.
        AddRenderer(r, s);
        r.Add<tbParticleRandomFlip>()->m_values[tbParticleRandomFlip::kKeepProbability] = r.Scalar(kWarningMirrorKeep);
        AddVelocity(r, s);
        AddLifetime(r, s);
    } else {
        AddVelocity(r, s);
        if (s.hasAcceleration)
            r.Add<tbParticleAcceleration>()->m_values[tbParticleAcceleration::kAcceleration] = r.Vector(s.acceleration);
        AddRenderer(r, s);
        AddLifetime(r, s);
        if (s.hasKill) r.Add<tbParticleBoundKill>(s.killBound, s.killMode);
    }
    tbParticleEmitter emitter;
    emitter.m_capacity = s.max;
    emitter.m_arrayFlags = s.channels;
    emitter.m_noOffset = s.local ? 1u : 0u;
    emitter.m_duration = s.duration;
    emitter.m_properties = r.Properties().data();
    emitter.m_propertyCount = (uint32)r.Properties().size();
    const tbParticleEmitter* emitters[] = {&emitter};
    return env->GetParticleSystem()->CreateEffect(1, emitters);
}

PresetSpec Rate(uint32 max, f32 rate, f32 range = 0.0f) {
    PresetSpec s;
    s.max = max;
    s.emit = rate;
    s.emitRange = range;
    return s;
}

PresetSpec Burst(uint32 max, f32 count) {
    PresetSpec s;
    s.max = max;
    s.burst = true;
    s.emit = count;
    return s;
}

/// Velocity given later by a setter, removed above y 0 until then.
PresetSpec& DriftLater(PresetSpec& s) {
    s.hasKill = true;
    s.killBound = 0.0f;
    s.killMode = tbParticleBoundKill::kMode_AboveY;
    return s;
}

PresetSpec& Kill(PresetSpec& s, f32 bound, uint32 mode) {
    s.hasKill = true;
    s.killBound = bound;
    s.killMode = mode;
    return s;
}

PresetSpec& Life(PresetSpec& s, f32 base, f32 range = 0.0f) {
    s.hasLifetime = true;
    s.life = base;
    s.lifeRange = range;
    return s;
}

PresetSpec& Accelerate(PresetSpec& s, const tbVector3& a) {
    s.hasAcceleration = true;
    s.acceleration = a;
    return s;
}

PresetSpec SweatSpec(uint32 max, f32 rate, f32 d, f32 depth) {
    PresetSpec s = Rate(max, rate);
    s.extents = tbVector3(0.4f, 0.4f, 0.0f);
    s.velocity = tbVector3(2.5f * d, 2.5f, 0.0f);
    s.velocityRange = tbVector3(3.5f * d, 3.5f, 0.0f);
    Accelerate(s, tbVector3(0.0f, -20.0f, 0.0f));
    Life(s, 0.3f);
    s.look = {"effects/sweat.anb", "sweat", tbParticleAnimRenderer::kFrameMode_RateHeld, 6.0f, false, depth};
    return s;
}

PresetSpec SparkleBurstSpec(uint32 max, f32 count, const tbVector3& extents, f32 speed) {
    PresetSpec s = Burst(max, count);
    s.extents = extents;
    s.velocity = tbVector3(-speed, -speed, 0.0f);
    s.velocityRange = tbVector3(2.0f * speed, 2.0f * speed, 0.0f);
    Accelerate(s, tbVector3());
    s.look = {kParticlePresetsSparkleBundle, "sparkle", tbParticleAnimRenderer::kFrameMode_RateHeld, 6.0f, false, 0.0f};
    return s;
}

PresetSpec JewelBurstSpec(uint32 count, const tbVector3& extents) {
    PresetSpec s = Burst(count, (f32)count);
    s.extents = extents;
    s.velocity = tbVector3(-8.0f, -10.0f, 0.0f);
    s.velocityRange = tbVector3(16.0f, 30.0f, 0.0f);
    Accelerate(s, tbVector3(0.0f, -40.0f, 0.0f));
    s.look = {kJewelBundle, "flash", tbParticleAnimRenderer::kFrameMode_Rate, 100.0f, false, 0.0f};
    return s;
}

PresetSpec WideRow(uint32 max, f32 rate, f32 depth) {
    PresetSpec s = Rate(max, rate);
    s.extents = tbVector3(20.0f, 2.0f, 0.0f);
    s.look.depth = depth;
    return s;
}

PresetSpec BubblesSpec(uint32 max, f32 depth) {
    PresetSpec s = WideRow(max, 0.65f, depth);
    s.velocity = tbVector3(-2.0f, 3.0f, 0.0f);
    s.velocityRange = tbVector3(4.0f, 5.0f, 0.0f);
    Kill(s, 26.4f, tbParticleBoundKill::kMode_AboveY);
    s.channels = kChannels_Seeded;
    s.look = {"effects/creditsBubbles.anb", "Default", tbParticleAnimRenderer::kFrameMode_Fixed, 24.0f, true, depth};
    return s;
}

/// What tells one rising star column from another: how many stars at most, how fast they
/// come (rate and its range), the column's height and each star's life.
struct StarColumnShape {
    uint32 max;
    f32 rate, range, height, life;
};
constexpr StarColumnShape kRespawnStarColumn = {40, 10.0f, 15.0f, 2.0f, 0.1f};
constexpr StarColumnShape kDarkStarColumn = {80, 20.0f, 25.0f, 4.0f, 0.2f};

/// A column `w` wide whose stars are gone above twice `b`, seen by camera `slot`.
PresetSpec StarColumn(const StarColumnShape& shape, f32 w, f32 b, int32 slot) {
    PresetSpec s = Rate(shape.max, shape.rate, shape.range);
    s.extents = tbVector3(w, shape.height, 0.0f);
    Life(s, shape.life, 0.2f);
    Kill(s, 2.0f * b, tbParticleBoundKill::kMode_AboveY);
    s.channels = kChannels_Seeded;
    s.cameraSlot = slot;
    return s;
}

PresetSpec BoxSparkles(uint32 max, f32 rate, f32 w, f32 h, f32 fps) {
    PresetSpec s = Rate(max, rate);
    s.extents = tbVector3(w, h, 0.0f);
    DriftLater(s);
    s.look = {kParticlePresetsSparkleBundle, "sparkle", tbParticleAnimRenderer::kFrameMode_RateHeld, fps, false, -1.5f};
    return s;
}

const tbParticleRecord* FindModule(tbParticleEffectComponent* effect, uint32 id, const char* setter) {
    if (!effect || !effect->GetEffect()) {
        tbLog("ParticlePresets::%s: no effect\n", setter);
        return nullptr;
    }
    const tbParticleRecord* module = effect->FindProperty(0, id);
    if (!module) tbLog("ParticlePresets::%s: the effect has no module %u, skipped\n", setter, id);
    return module;
}

/// Writes a constant value record in place; curves and missing values are left (logged).
void WriteVector(const tbParticleRecord* value, const tbVector3& v, const char* setter) {
    if (!value || value->m_type != kParticleRecord_VectorConstant) {
        tbLog("ParticlePresets::%s: the value is not a constant vector, skipped\n", setter);
        return;
    }
    const_cast<tbParticleVectorConstant*>(static_cast<const tbParticleVectorConstant*>(value))->m_value = v;
}

void WriteScalar(const tbParticleRecord* value, f32 x, const char* setter) {
    if (!value || value->m_type != kParticleRecord_ScalarConstant) {
        tbLog("ParticlePresets::%s: the value is not a constant, skipped\n", setter);
        return;
    }
    const_cast<tbParticleScalarConstant*>(static_cast<const tbParticleScalarConstant*>(value))->m_value = x;
}

bool SetVelocityModule(tbParticleEffectComponent* effect, const tbVector3& base, const tbVector3& range,
                       const char* setter) {
    const tbParticleRecord* module = FindModule(effect, kParticleRecord_VelocityRange, setter);
    if (!module) return false;
    const tbParticleVelocityRange* velocity = static_cast<const tbParticleVelocityRange*>(module);
    WriteVector(velocity->m_values[tbParticleVelocityRange::kBase], base, setter);
    WriteVector(velocity->m_values[tbParticleVelocityRange::kRange], range, setter);
    return true;
}

void SetKill(tbParticleEffectComponent* effect, uint32 mode, f32 bound, const char* setter) {
    const tbParticleRecord* module = FindModule(effect, kParticleRecord_BoundKill, setter);
    if (!module) return;
    tbParticleBoundKill* kill = const_cast<tbParticleBoundKill*>(static_cast<const tbParticleBoundKill*>(module));
    kill->m_threshold = bound;
    kill->m_mode = mode;
}

}  // namespace

tbParticleEffectComponent* ParticlePresets::GustSparkles(tbEnv* env, f32 w, f32 h) {
    return Build(env, BoxSparkles(50, 50.0f, w, h, 12.0f), "GustSparkles");
}

tbParticleEffectComponent* ParticlePresets::BlowSparkles(tbEnv* env, f32 w, f32 h) {
    return Build(env, BoxSparkles(40, 40.0f, w, h, 12.0f), "BlowSparkles");
}

tbParticleEffectComponent* ParticlePresets::Leaves(tbEnv* env, f32 w, f32 h, bool local) {
    PresetSpec s = Rate(20, 1.0f);
    s.extents = tbVector3(w, h, 0.0f);
    DriftLater(s);
    s.local = local;
    s.look = {"effects/leaves.anb", "leaves", tbParticleAnimRenderer::kFrameMode_Fixed, 7.0f, true, -1.5f};
    return Build(env, s, "Leaves");
}

tbParticleEffectComponent* ParticlePresets::FloorPieces(tbEnv* env, f32 depth) {
    PresetSpec s = Burst(10, 8.0f);
    s.extents = tbVector3(1.2f, 2.0f, 0.0f);
    s.velocity = tbVector3(-4.0f, -10.0f, 0.0f);
    s.velocityRange = tbVector3(8.0f, 30.0f, 0.0f);
    Accelerate(s, tbVector3(0.0f, -60.0f, 0.0f));
    s.look = {"effects/zadorazirOdaderEffects.anb",
              "floorPiece",
              tbParticleAnimRenderer::kFrameMode_Fixed,
              24.0f,
              false,
              depth};
    return Build(env, s, "FloorPieces");
}

tbParticleEffectComponent* ParticlePresets::SweatBurst(tbEnv* env, f32 side, f32 depth) {
    PresetSpec s = Burst(4, 4.0f);
    s.centre = tbVector3(side, 0.0f, 0.0f);
    s.extents = tbVector3(1.0f, 1.0f, 0.0f);
    s.velocity = tbVector3(10.0f * side, 2.5f, 0.0f);
    s.velocityRange = tbVector3(10.0f, 10.0f, 0.0f);
    Accelerate(s, tbVector3(0.0f, -20.0f, 0.0f));
    Life(s, 1.0f);
    s.look = {"effects/sweatParticle.anb", "sweat", tbParticleAnimRenderer::kFrameMode_RateHeld, 6.0f, false, depth};
    return Build(env, s, "SweatBurst");
}

tbParticleEffectComponent* ParticlePresets::CoinFlip(tbEnv* env, f32 floorY) {
    PresetSpec s = Burst(48, 48.0f);
    s.extents = tbVector3(1.6f, 0.2f, 3.0f);
    s.velocity = tbVector3(-5.0f, 4.0f, 0.0f);
    s.velocityRange = tbVector3(10.0f, 10.0f, 0.0f);
    Accelerate(s, tbVector3(0.0f, -12.0f, 0.0f));
    Life(s, 4.0f);
    Kill(s, floorY, tbParticleBoundKill::kMode_BelowY);
    s.look = {"effects/coinFlip.anb", "coinFlip", tbParticleAnimRenderer::kFrameMode_Rate, 20.0f, true, 0.0f};
    return Build(env, s, "CoinFlip");
}

tbParticleEffectComponent* ParticlePresets::DustBurst(tbEnv* env, f32 floorY) {
    PresetSpec s = Burst(12, 12.0f);
    s.extents = tbVector3(1.6f, 0.2f, 0.0f);
    s.velocity = tbVector3(-6.0f, 1.0f, 0.0f);
    s.velocityRange = tbVector3(12.0f, 5.0f, 0.0f);
    Accelerate(s, tbVector3(0.0f, -6.0f, 0.0f));
    Life(s, 0.6f, 0.4f);
    Kill(s, floorY, tbParticleBoundKill::kMode_BelowY);
    s.look = {"effects/sandPoofAnchor.anb", "idle", tbParticleAnimRenderer::kFrameMode_Rate, 20.0f, false, 0.0f};
    return Build(env, s, "DustBurst");
}

tbParticleEffectComponent* ParticlePresets::Sweat(tbEnv* env, f32 d, f32 depth) {
    return Build(env, SweatSpec(10, 3.0f, d, depth), "Sweat");
}

void ParticlePresets::AddSweatPair(tbEnv* env, tbActor* owner, tbParticleEffectComponent* (&sweat)[2]) {
    for (int32 i = 0; i < 2; ++i) {
        const f32 side = i == 0 ? 1.0f : -1.0f;
        sweat[i] = Sweat(env, side, 0.0f);
        if (!sweat[i]) continue;
        sweat[i]->SetEmitting(false);
        sweat[i]->SetEffectOffset(tbVector3(0.5f * side, 1.0f, 0.0f));
        owner->AddComponent(sweat[i], true);
    }
}

tbParticleEffectComponent* ParticlePresets::SweatTrickle(tbEnv* env, f32 d, f32 depth) {
    return Build(env, SweatSpec(10, 1.0f, d, depth), "SweatTrickle");
}

tbParticleEffectComponent* ParticlePresets::SweatDrip(tbEnv* env, f32 d) {
    return Build(env, SweatSpec(8, 2.0f, d, 0.0f), "SweatDrip");
}

tbParticleEffectComponent* ParticlePresets::CreateTears(tbEnv* env, f32 side) {
    // Crying drops: faster and more of them than sweat, thrown out further before they fall.
    PresetSpec s = SweatSpec(16, 8.0f, side, 0.0f);
    s.extents = tbVector3(0.1f, 0.1f, 0.0f);
    s.velocity = tbVector3(3.0f * side, 4.0f, 0.0f);
    s.velocityRange = tbVector3(2.0f * side, 2.0f, 0.0f);
    Life(s, 0.5f);
    return Build(env, s, "Tears");
}

tbParticleEffectComponent* ParticlePresets::PickupSparkles(tbEnv* env, uint32 count) {
    PresetSpec s = Burst(count, (f32)count);
    s.extents = tbVector3(1.4f, 0.0f, 0.0f);
    s.velocity = tbVector3(0.0f, 6.0f, 0.0f);
    s.velocityRange = tbVector3(0.0f, 2.0f, 0.0f);
    Accelerate(s, tbVector3());
    Life(s, 0.3f);
    s.look = {kParticlePresetsSparkleBundle, "sparkle", tbParticleAnimRenderer::kFrameMode_RateHeld, 6.0f, false, 0.0f};
    return Build(env, s, "PickupSparkles");
}

tbParticleEffectComponent* ParticlePresets::DreamStars(tbEnv* env, f32 depth) {
    PresetSpec s = WideRow(15, 8.0f, depth);
    DriftLater(s);
    s.look = {kDreamStarsBundle, "sparkle", tbParticleAnimRenderer::kFrameMode_Fixed, 24.0f, true, depth};
    return Build(env, s, "DreamStars");
}

tbParticleEffectComponent* ParticlePresets::DarkRirirFlames(tbEnv* env, f32 width) {
    PresetSpec s = Rate(24, 20.0f, 4.0f);
    s.extents = tbVector3(width * 0.5f, 0.0f, 0.0f);
    DriftLater(s);
    Life(s, 0.5f, 0.2f);
    s.look = {kDarkRirirFlamesBundle, "flame", tbParticleAnimRenderer::kFrameMode_RateHeld, 12.0f, true, 0.0f};
    return Build(env, s, "DarkRirirFlames");
}

tbParticleEffectComponent* ParticlePresets::CreditsBubbles(tbEnv* env, f32 depth) {
    return Build(env, BubblesSpec(8, depth), "CreditsBubbles");
}

tbParticleEffectComponent* ParticlePresets::CreditsBubblesMore(tbEnv* env, f32 depth) {
    return Build(env, BubblesSpec(10, depth), "CreditsBubblesMore");
}

tbParticleEffectComponent* ParticlePresets::TowerDebris(tbEnv* env, f32 depth) {
    PresetSpec s = Rate(10, 0.5f, 1.0f);
    s.extents = tbVector3(24.0f, 2.0f, 0.0f);
    s.velocity = tbVector3(-4.0f, -5.0f, 0.0f);
    s.velocityRange = tbVector3(4.0f, 5.0f, 0.0f);
    Accelerate(s, tbVector3(0.0f, -60.0f, 0.0f));
    Kill(s, -33.6f, tbParticleBoundKill::kMode_BelowY);
    s.look = {
        "effects/gigaHesmalinDebris.anb", "towerDebris", tbParticleAnimRenderer::kFrameMode_Fixed, 24.0f, false, depth};
    return Build(env, s, "TowerDebris");
}

tbParticleEffectComponent* ParticlePresets::JewelFragments(tbEnv* env) {
    PresetSpec s = Rate(40, 10.0f);
    s.extents = tbVector3(0.1f, 0.1f, 0.0f);
    s.velocity = tbVector3(-5.0f, 6.5f, 0.0f);
    s.velocityRange = tbVector3(10.0f, 6.5f, 0.0f);
    Accelerate(s, tbVector3(0.0f, -20.0f, 0.0f));
    Life(s, 1.5f);
    s.look = {kJewelBundle, "flash", tbParticleAnimRenderer::kFrameMode_Rate, 100.0f, false, 0.0f};
    return Build(env, s, "JewelFragments");
}

tbParticleEffectComponent* ParticlePresets::JewelFragmentBurst(tbEnv* env) {
    return Build(env, JewelBurstSpec(80, tbVector3(2.4f, 8.0f, 0.0f)), "JewelFragmentBurst");
}

tbParticleEffectComponent* ParticlePresets::JewelFragmentBurstSmall(tbEnv* env) {
    return Build(env, JewelBurstSpec(10, tbVector3(0.8f, 0.8f, 0.0f)), "JewelFragmentBurstSmall");
}

tbParticleEffectComponent* ParticlePresets::JewelFragmentBurstMedium(tbEnv* env) {
    return Build(env, JewelBurstSpec(40, tbVector3(2.4f, 2.4f, 0.0f)), "JewelFragmentBurstMedium");
}

tbParticleEffectComponent* ParticlePresets::SparkleBurst(tbEnv* env) {
    PresetSpec s = SparkleBurstSpec(20, 20.0f, tbVector3(1.0f, 1.0f, 0.0f), 5.0f);
    Life(s, 0.7f, 0.5f);
    return Build(env, s, "SparkleBurst");
}

tbParticleEffectComponent* ParticlePresets::SparkleBurstFast(tbEnv* env) {
    PresetSpec s = SparkleBurstSpec(10, 20.0f, tbVector3(1.0f, 1.0f, 0.0f), 10.0f);
    Life(s, 0.7f, 0.5f);
    return Build(env, s, "SparkleBurstFast");
}

tbParticleEffectComponent* ParticlePresets::SparkleBurstLong(tbEnv* env, bool shortBurst) {
    PresetSpec s = SparkleBurstSpec(shortBurst ? 32 : 40, 40.0f, tbVector3(2.0f, 2.0f, 0.0f), 5.0f);
    if (shortBurst)
        Life(s, 1.0f, 0.4f);
    else
        Life(s, 2.5f, 1.0f);
    return Build(env, s, "SparkleBurstLong");
}

tbParticleEffectComponent* ParticlePresets::SparkleBurstSlow(tbEnv* env) {
    PresetSpec s = SparkleBurstSpec(20, 40.0f, tbVector3(1.15f, 1.5f, 0.0f), 4.0f);
    Life(s, 0.5f, 1.0f);
    return Build(env, s, "SparkleBurstSlow");
}

tbParticleEffectComponent* ParticlePresets::SparkleStream(tbEnv* env, f32 w, f32 h) {
    return Build(env, BoxSparkles(10, 5.0f, w, h, 7.0f), "SparkleStream");
}

tbParticleEffectComponent* ParticlePresets::WindStream(tbEnv* env, f32 w, f32 h) {
    return Build(env, BoxSparkles(30, 20.0f, w, h, 10.0f), "WindStream");
}

tbParticleEffectComponent* ParticlePresets::SparkleBox(tbEnv* env, f32 w, f32 h) {
    return Build(env, BoxSparkles(30, 20.0f, w, h, 10.0f), "SparkleBox");
}

tbParticleEffectComponent* ParticlePresets::IchorReceived(tbEnv* env) {
    // A short rising shimmer about the hero that stops by itself, so its owner can wait for it.
    PresetSpec s = Rate(24, 30.0f, 10.0f);
    s.extents = tbVector3(1.0f, 1.4f, 0.0f);
    s.velocity = tbVector3(-1.0f, 2.0f, 0.0f);
    s.velocityRange = tbVector3(2.0f, 3.0f, 0.0f);
    Accelerate(s, tbVector3());
    Life(s, 0.5f, 0.3f);
    s.duration = 0.6f;
    s.look = {kParticlePresetsSparkleBundle, "sparkle", tbParticleAnimRenderer::kFrameMode_RateHeld, 6.0f, false, 0.0f};
    return Build(env, s, "IchorReceived");
}

tbParticleEffectComponent* ParticlePresets::Hearts(tbEnv* env) {
    PresetSpec s = Rate(8, 1.0f, 1.0f);
    s.extents = tbVector3(0.8f, 0.8f, 0.0f);
    s.velocity = tbVector3(-5.0f, 1.5f, 0.0f);
    s.velocityRange = tbVector3(10.0f, 3.5f, 0.0f);
    Accelerate(s, tbVector3(0.0f, -2.0f, 0.0f));
    Life(s, 0.3f, 0.3f);
    s.local = false;
    s.look = {
        "enemies/zadorazirOdaderHearts.anb", "heart", tbParticleAnimRenderer::kFrameMode_RateHeld, 6.0f, false, 0.0f};
    return Build(env, s, "Hearts");
}

tbParticleEffectComponent* ParticlePresets::RespawnStars(tbEnv* env, f32 w, f32 b, f32 depth, int32 cameraSlot) {
    PresetSpec s = StarColumn(kRespawnStarColumn, w, b, cameraSlot);
    s.look = {"battle/respawnStars.anb", "credits", tbParticleAnimRenderer::kFrameMode_Fixed, 24.0f, true, depth};
    return Build(env, s, "RespawnStars");
}

tbParticleEffectComponent* ParticlePresets::DarkStars(tbEnv* env, f32 w, f32 b, f32 depth, int32 cameraSlot) {
    PresetSpec s = StarColumn(kDarkStarColumn, w, b, cameraSlot);
    s.look = {"effects/darkRirirStars.anb", "credits", tbParticleAnimRenderer::kFrameMode_Fixed, 24.0f, true, depth};
    return Build(env, s, "DarkStars");
}

tbParticleEffectComponent* ParticlePresets::Snowflakes(tbEnv* env, f32 depth) {
    PresetSpec s = WideRow(10, 0.65f, depth);
    s.velocity = tbVector3(-2.0f, -8.0f, 0.0f);
    s.velocityRange = tbVector3(4.0f, 5.0f, 0.0f);
    Kill(s, -26.4f, tbParticleBoundKill::kMode_BelowY);
    s.channels = kChannels_Seeded;
    s.look = {"objects/snowflake.anb", "snowflake", tbParticleAnimRenderer::kFrameMode_Rate, 20.0f, true, depth};
    return Build(env, s, "Snowflakes");
}

tbParticleEffectComponent* ParticlePresets::LightningWarning(tbEnv* env, f32 depth) {
    PresetSpec s = Rate(30, 5.0f);
    s.extents = tbVector3(20.0f, 12.0f, 0.0f);
    s.velocity = tbVector3(-4.0f, -4.0f, 0.0f);
    s.velocityRange = tbVector3(8.0f, 8.0f, 0.0f);
    Life(s, 0.2f);
    s.channels = kChannels_Mirrored;
    s.mirror = true;
    s.look = {
        "cards/lightningBall.anb", "lightningWarn", tbParticleAnimRenderer::kFrameMode_RateHeld, 15.0f, false, depth};
    return Build(env, s, "LightningWarning");
}

tbParticleEffectComponent* ParticlePresets::CreditStars(tbEnv* env, f32 depth) {
    PresetSpec s = WideRow(8, 5.0f, depth);
    DriftLater(s);
    s.look = {kDreamStarsBundle, "credits", tbParticleAnimRenderer::kFrameMode_Fixed, 24.0f, true, depth};
    return Build(env, s, "CreditStars");
}

tbParticleEffectComponent* ParticlePresets::StarStream(tbEnv* env, f32 halfWidth, uint32 colour) {
    PresetSpec s = Rate(8, 5.0f);
    s.extents = tbVector3(halfWidth, 2.0f, 0.0f);
    DriftLater(s);
    s.look = {kDreamStarsBundle, "credits", tbParticleAnimRenderer::kFrameMode_Fixed, 24.0f, true, 0.0f};
    s.look.tint = colour;
    return Build(env, s, "StarStream");
}

tbParticleEffectComponent* ParticlePresets::CreateStarField(tbEnv* env, int32 frame) {
    PresetSpec s = WideRow(8, 5.0f, 0.0f);
    DriftLater(s);
    // Every star of one field shows the same frame: a boss layers fields of different frames.
    s.look = {kDreamStarsBundle,
              "credits",
              tbParticleAnimRenderer::kFrameMode_Fixed,
              24.0f,
              false,
              0.0f,
              frame > 0 ? uint32(frame) : 0u};
    return Build(env, s, "CreateStarField");
}

namespace {

/// The band every boss backdrop shares: pieces over the whole width of the board screen,
/// their number growing and their speed falling with the size parameter.
PresetSpec BossBackdrop(f32 size, f32 rate, const ParticlePresetsLook& look) {
    PresetSpec s = Rate(uint32(40.0f + 6.0f * size), rate + 0.5f * size);
    s.extents = tbVector3(24.0f, 2.0f, 0.0f);
    s.look = look;
    s.look.depth = 20.0f + size;
    return s;
}

}  // namespace

tbParticleEffectComponent* ParticlePresets::BossMeteorBackdrop(tbEnv* env, f32 size) {
    // Embers rising from below the board; the caller gives their emission vector.
    PresetSpec s = BossBackdrop(
        size, 6.0f, {"effects/floatyFlame.anb", "Default", tbParticleAnimRenderer::kFrameMode_Rate, 12.0f, true, 0.0f});
    DriftLater(s);
    return Build(env, s, "BossMeteorBackdrop");
}

tbParticleEffectComponent* ParticlePresets::BossTransmuteBackdrop(tbEnv* env, f32 size) {
    // Essence sparkles floating up slowly, drifting sideways.
    PresetSpec s = BossBackdrop(
        size, 5.0f,
        {"objects/bossEssence.anb", "orbSparkle", tbParticleAnimRenderer::kFrameMode_RateHeld, 8.0f, true, 0.0f});
    s.velocity = tbVector3(-1.5f, 4.0f - 0.2f * size, 0.0f);
    s.velocityRange = tbVector3(3.0f, 3.0f, 0.0f);
    Kill(s, kStarKillY, tbParticleBoundKill::kMode_AboveY);
    return Build(env, s, "BossTransmuteBackdrop");
}

tbParticleEffectComponent* ParticlePresets::BossScratchBackdrop(tbEnv* env, f32 size) {
    // Dust of the night sky falling from above the board.
    PresetSpec s = BossBackdrop(
        size, 4.0f, {kDreamStarsBundle, "credits", tbParticleAnimRenderer::kFrameMode_Fixed, 24.0f, true, 0.0f});
    s.velocity = tbVector3(-1.0f, -(3.0f - 0.2f * size), 0.0f);
    s.velocityRange = tbVector3(2.0f, 1.5f, 0.0f);
    Kill(s, -kStarKillY - 6.0f, tbParticleBoundKill::kMode_BelowY);
    return Build(env, s, "BossScratchBackdrop");
}

tbParticleEffectComponent* ParticlePresets::BossLightningBackdrop(tbEnv* env, f32 size) {
    // Short-lived sparks all over the board's height, flickering in place.
    PresetSpec s = BossBackdrop(size, 8.0f,
                                {"objects/lightningBall.anb", "lightningWarn",
                                 tbParticleAnimRenderer::kFrameMode_RateHeld, 15.0f, false, 0.0f});
    s.extents = tbVector3(24.0f, 14.0f, 0.0f);
    s.velocity = tbVector3(-2.0f, -2.0f, 0.0f);
    s.velocityRange = tbVector3(4.0f, 4.0f, 0.0f);
    Life(s, 0.3f, 0.2f);
    return Build(env, s, "BossLightningBackdrop");
}

void ParticlePresets::SetDrift(tbParticleEffectComponent* effect, const tbVector3& v, uint32 killMode, f32 killBound) {
    if (!SetVelocityModule(effect, v, v, "SetDrift")) return;
    SetKill(effect, killMode, killBound, "SetDrift");
}

void ParticlePresets::SetVelocity(tbParticleEffectComponent* effect, const tbVector3& v, uint32 killMode,
                                  f32 killBound) {
    if (!SetVelocityModule(effect, v, v, "SetVelocity")) return;
    SetKill(effect, killMode, killBound, "SetVelocity");
    const tbParticleRecord* module = FindModule(effect, kParticleRecord_EmissionRate, "SetVelocity");
    if (!module) return;
    f32 rate = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z) / 4.0f;
    rate = rate < 1.0f ? 1.0f : (rate > 10.0f ? 10.0f : rate);
    WriteScalar(static_cast<const tbParticleEmissionRate*>(module)->m_values[tbParticleEmissionRate::kRate], rate,
                "SetVelocity");
}

void ParticlePresets::SetStarDrift(tbParticleEffectComponent* effect, const tbVector3& v) {
    if (!FindModule(effect, kParticleRecord_BoundKill, "SetStarDrift")) return;
    if (!SetVelocityModule(effect, v * 0.5f, v, "SetStarDrift")) return;
    SetKill(effect, tbParticleBoundKill::kMode_AboveY, kStarKillY, "SetStarDrift");
}

void ParticlePresets::SetEmitVector(tbParticleEffectComponent* effect, const tbVector3& v) {
    if (!FindModule(effect, kParticleRecord_BoundKill, "SetEmitVector")) return;
    if (!SetVelocityModule(effect, v * 0.25f, v, "SetEmitVector")) return;
    SetKill(effect, tbParticleBoundKill::kMode_AboveY, kStarKillY, "SetEmitVector");
}

void ParticlePresets::SetSpawnExtents(tbParticleEffectComponent* effect, f32 x, f32 y, f32 z) {
    const tbParticleRecord* module = FindModule(effect, kParticleRecord_EmissionShape, "SetSpawnExtents");
    if (!module) return;
    WriteVector(static_cast<const tbParticleEmissionShape*>(module)->m_values[tbParticleEmissionShape::kHalfExtents],
                tbVector3(x, y, z), "SetSpawnExtents");
}

tbParticleEffectComponent* ParticlePresets::SoapBubbles(tbEnv* env) {
    // A close cluster of bubbles that drift up a little and burst, standing in for one bubble
    // round whatever it follows.
    PresetSpec s = Rate(kSoapBubbleMax, 12.0f, 4.0f);
    s.extents = tbVector3(kSoapBubbleHalf, kSoapBubbleHalf, 0.0f);
    s.velocity = tbVector3(-0.4f, 0.2f, 0.0f);
    s.velocityRange = tbVector3(0.8f, 0.6f, 0.0f);
    Life(s, 0.6f, 0.3f);
    s.channels = kChannels_Seeded;
    s.look = {"effects/creditsBubbles.anb", "Default", tbParticleAnimRenderer::kFrameMode_Fixed, 24.0f, true, -0.5f};
    return Build(env, s, "SoapBubbles");
}

namespace {

/// The effects asked for by number; a number without a row has no effect.
struct NumberedPreset {
    int32 number;
    tbParticleEffectComponent* (*make)(tbEnv* env);
};
constexpr NumberedPreset kNumberedPresets[] = {
    {ParticlePresets::kPreset_Bubble, &ParticlePresets::SoapBubbles},
};

}  // namespace

tbParticleEffectComponent* ParticlePresets::Create(tbEnv* env, int32 preset) {
    for (const NumberedPreset& row : kNumberedPresets)
        if (row.number == preset) return row.make(env);
    tbLog("ParticlePresets: no effect has the number %d\n", preset);
    return nullptr;
}
