#pragma once

#include "core/tbTypes.h"

class tbActor;
class tbEnv;
class tbParticleEffectComponent;
struct tbVector3;

/// The game's code-built particle effects. Each preset describes one emitter, has the
/// screen's particle system make the effect and hands back its component, not emitting yet;
/// the caller attaches it, switches emission on and deletes it when done. Null (logged) when
/// there is no screen. The setters change an effect a preset made.
class ParticlePresets {
public:
    static tbParticleEffectComponent* GustSparkles(tbEnv* env, f32 halfWidth, f32 halfHeight);
    static tbParticleEffectComponent* BlowSparkles(tbEnv* env, f32 halfWidth, f32 halfHeight);
    static tbParticleEffectComponent* Leaves(tbEnv* env, f32 halfWidth, f32 halfHeight, bool local);
    static tbParticleEffectComponent* FloorPieces(tbEnv* env, f32 depth);
    /// Side is the x offset of the burst (and the sign of its throw).
    static tbParticleEffectComponent* SweatBurst(tbEnv* env, f32 side, f32 depth);
    static tbParticleEffectComponent* CoinFlip(tbEnv* env, f32 floorY);
    /// A puff of dust thrown up where something heavy lands; a grain that sinks below `floorY`
    /// (in the effect's own frame: 0 is where it stands) is gone.
    static tbParticleEffectComponent* DustBurst(tbEnv* env, f32 floorY);
    /// Direction -1 or +1: one effect per side of the head.
    static tbParticleEffectComponent* Sweat(tbEnv* env, f32 direction, f32 depth);
    /// One sweat effect on each side of the head, not emitting, attached to (and deleted by)
    /// `owner`; a side the screen cannot make stays null.
    static void AddSweatPair(tbEnv* env, tbActor* owner, tbParticleEffectComponent* (&sweat)[2]);
    static tbParticleEffectComponent* SweatTrickle(tbEnv* env, f32 direction, f32 depth);
    static tbParticleEffectComponent* SweatDrip(tbEnv* env, f32 direction);
    /// A stream of tears thrown out to `side` (-1 or +1) and falling.
    static tbParticleEffectComponent* CreateTears(tbEnv* env, f32 side);
    static tbParticleEffectComponent* PickupSparkles(tbEnv* env, uint32 count);
    static tbParticleEffectComponent* DreamStars(tbEnv* env, f32 depth);
    /// The flames of the dark acolyte's fire form: rising from a strip `width` wide, their
    /// speed given later with SetEmitVector.
    static tbParticleEffectComponent* DarkRirirFlames(tbEnv* env, f32 width);
    static tbParticleEffectComponent* CreditsBubbles(tbEnv* env, f32 depth);
    static tbParticleEffectComponent* CreditsBubblesMore(tbEnv* env, f32 depth);
    static tbParticleEffectComponent* TowerDebris(tbEnv* env, f32 depth);
    static tbParticleEffectComponent* JewelFragments(tbEnv* env);
    static tbParticleEffectComponent* JewelFragmentBurst(tbEnv* env);
    static tbParticleEffectComponent* JewelFragmentBurstSmall(tbEnv* env);
    static tbParticleEffectComponent* JewelFragmentBurstMedium(tbEnv* env);
    static tbParticleEffectComponent* SparkleBurst(tbEnv* env);
    static tbParticleEffectComponent* SparkleBurstFast(tbEnv* env);
    static tbParticleEffectComponent* SparkleBurstLong(tbEnv* env, bool shortBurst);
    static tbParticleEffectComponent* SparkleBurstSlow(tbEnv* env);
    static tbParticleEffectComponent* SparkleStream(tbEnv* env, f32 halfWidth, f32 halfHeight);
    /// The streaks a fan's wind carries along its stream, born over the fan's face.
    static tbParticleEffectComponent* WindStream(tbEnv* env, f32 halfWidth, f32 halfHeight);
    /// Sparkles over a box of these half sizes; the caller sets where they start.
    static tbParticleEffectComponent* SparkleBox(tbEnv* env, f32 halfWidth, f32 halfHeight);
    static tbParticleEffectComponent* Hearts(tbEnv* env);
    /// The shimmer about a hero who has received ichor; it ends by itself.
    static tbParticleEffectComponent* IchorReceived(tbEnv* env);
    /// The camera slot draws the particles; -1 keeps the renderer's default.
    static tbParticleEffectComponent* RespawnStars(tbEnv* env, f32 halfWidth, f32 bound, f32 depth, int32 cameraSlot);
    static tbParticleEffectComponent* DarkStars(tbEnv* env, f32 halfWidth, f32 bound, f32 depth, int32 cameraSlot);
    static tbParticleEffectComponent* Snowflakes(tbEnv* env, f32 depth);
    static tbParticleEffectComponent* LightningWarning(tbEnv* env, f32 depth);
    static tbParticleEffectComponent* CreditStars(tbEnv* env, f32 depth);
    /// The credit stars in one colour (red in the lowest byte), born over a band `halfWidth`
    /// to each side; their drift is given later.
    static tbParticleEffectComponent* StarStream(tbEnv* env, f32 halfWidth, uint32 colour);
    /// The credit stars, every one of them showing `frame` of the sequence (below 0: the first).
    static tbParticleEffectComponent* CreateStarField(tbEnv* env, int32 frame);
    /// The backdrops of the card bosses' powers: a wide band of drifting pieces whose size
    /// parameter (0 to 10) makes the far layers denser, slower and deeper.
    static tbParticleEffectComponent* BossMeteorBackdrop(tbEnv* env, f32 size);
    static tbParticleEffectComponent* BossTransmuteBackdrop(tbEnv* env, f32 size);
    static tbParticleEffectComponent* BossScratchBackdrop(tbEnv* env, f32 size);
    static tbParticleEffectComponent* BossLightningBackdrop(tbEnv* env, f32 size);

    /// Velocity base and range = v; the kill bound (when the effect has one) = the arguments.
    static void SetDrift(tbParticleEffectComponent* effect, const tbVector3& v, uint32 killMode, f32 killBound);
    /// As SetDrift, and the rate = |v| / 4, held to 1..10 per second.
    static void SetVelocity(tbParticleEffectComponent* effect, const tbVector3& v, uint32 killMode, f32 killBound);
    /// Velocity base v / 2, range v; kill above y 24.
    static void SetStarDrift(tbParticleEffectComponent* effect, const tbVector3& v);
    /// Velocity base v / 4, range v; kill above y 24.
    static void SetEmitVector(tbParticleEffectComponent* effect, const tbVector3& v);
    static void SetSpawnExtents(tbParticleEffectComponent* effect, f32 x, f32 y, f32 z);

    /// Bubbles clustered over a box of kSoapBubbleHalf about their transform, for as long as
    /// the effect lives; the caller sets a larger box with SetSpawnExtents.
    static tbParticleEffectComponent* SoapBubbles(tbEnv* env);
    static constexpr f32 kSoapBubbleHalf = 0.5f;
    static constexpr uint32 kSoapBubbleMax = 12;

    /// The effects that callers ask for by number, each one of the presets above.
    static constexpr int32 kPreset_Bubble = 10;
    /// The preset of the number, as its preset would make it (not emitting); null (logged) for
    /// a number that names no effect or without a screen.
    static tbParticleEffectComponent* Create(tbEnv* env, int32 preset);
};
