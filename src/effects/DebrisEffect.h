#pragma once

#include "anim/tbTween.h"
#include "core/tbList.h"
#include "core/tbTypes.h"
#include "effects/DebrisAnimTable.h"
#include "effects/DebrisSpreadDef.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"

class tbAnimComponent;
class tbEnv;
class tbRenderPass;
class tbTexture;

/// One throw-away piece of flying matter: a single animation thrown from a point with a
/// speed, falling under its own gravity, optionally waiting, holding, blinking, spinning,
/// shaking or gliding, that removes itself when its life runs out (after an end sequence when
/// it has one). The anim index picks the row of the debris anim table and the rules that go
/// with it. Pieces are heap actors without a pool; the presets below throw them in patterns.
class DebrisEffect : public tbActor {
public:
    static constexpr int32 kAnimCount = DebrisAnimTable::kRowCount;

    /// The rows the presets and the update rules name.
    enum AnimIndex : int32 {
        kAnim_SweatDrop = 22,
        kAnim_BurstA = 23,
        kAnim_BurstB = 24,
        kAnim_Sparkle = 31,
        kAnim_SparklePalette = 32,
        kAnim_Dot = 40,
        kAnim_BikeWreck = 41,
        kAnim_OrbSparkle = 45,
        kAnim_OrbGlide = 46,
        kAnim_Research = 54,
        kAnim_Heart = 55,
        kAnim_GoopPoof = 88,
        kAnim_WarningSpark = 91,
        kAnim_CardParticle = 107,
        kAnim_Halo = 108,
        kAnim_Card = 109,
        kAnim_Frog = 99,
        kAnim_CrownParticles = 113,
        kAnim_CardOrb = 116,
        kAnim_EssenceSparkle = 118,
        kAnim_TinyPoof = 121,
        kAnim_MagnetPulse = 124,
        kAnim_BoostPulse = 125,
        kAnim_GemPulse = 126,
        kAnim_HornPulse = 127,
        kAnim_Shard = 128,
        kAnim_OrbPath = 129,
        kAnim_Dirt = 137,
        kAnim_Stars = 138,
        kAnim_Ripple = 140,
        kAnim_PipePiece = 142,
    };

    using AnimRow = DebrisAnimRow;
    /// The row of an anim index; null outside 0..145.
    static const AnimRow* GetAnimRow(int32 animIndex);

    /// A piece of `animIndex` at `position` flying at `velocity`, loaded with `palette` unless
    /// its row names one. The caller adds it to `env`. An index outside the table is logged and
    /// the piece removes itself at its first update.
    DebrisEffect(tbEnv* env, const tbVector3& position, const tbVector3& velocity, int32 animIndex,
                 const tbTexture* palette);
    ~DebrisEffect() override;

    void Update(float dt) override;

    tbAnimComponent* GetAnim() const { return m_anim; }
    int32 GetAnimIndex() const { return m_animIndex; }
    /// Lets another object keep the piece in one list of its own; unlinked when the piece goes.
    tbListNode& GetTrackerNode() { return m_trackerNode; }

    /// The actor an orb glide (index 46) flies to. It is watched: once it is gone the piece stays
    /// where it is until its life ends.
    void SetGlideTarget(tbActor* target) { m_glideTarget.Set(target); }
    tbActor* GetGlideTarget() const { return m_glideTarget.Get(); }

    // The sprite's fields the presets set, by the names the pieces use for them.
    f32 GetDepthBias() const;
    void SetDepthBias(f32 bias);
    f32 GetZOffset() const;
    void SetZOffset(f32 z);
    /// The palette on the sprite; null clears it.
    void SetPalette(const tbTexture* palette);
    const tbTexture* GetPalette() const;
    void SetColour(uint32 colour);
    uint32 GetColour() const;

    // Fields the presets and other throwers set after construction.
    f32 m_minDepthBias = -5.0f;
    /// Units per second; z moves the sprite's depth bias. Indexes 46 and 129 keep the glide's
    /// start point here.
    tbVector3 m_velocity;
    f32 m_life = 3.0f;
    /// Index 129 keeps the glide end's x here.
    f32 m_fallSpeedLimit = -32.0f;
    f32 m_blinkTimer = 0.0f;
    f32 m_blinkPeriod = 0.05f;
    f32 m_spinTimer = 0.0f;
    /// Change of the vertical speed per 1/60 s.
    f32 m_gravity = -2.0f;
    f32 m_holdTime = 0.0f;
    /// 0 is no floor. Index 129 keeps the glide end's y here.
    f32 m_floorHeight = 0.0f;
    tbTween m_glideTween;
    f32 m_shakeTime = 0.0f;
    f32 m_appearDelay = 0.0f;
    const char* m_endSequence = nullptr;
    int32 m_ownerPlayer = -1;

    // Presets: each throws its pattern of pieces and adds them to `env`.
    static void SpawnBurst(tbEnv* env, const tbVector3& position, f32 zoffAdd = 0.0f, f32 depthAdd = 0.0f,
                           const tbTexture* palette = nullptr, bool fast = false, bool noTimeScale = false);
    static void SpawnSparkleLine(tbEnv* env, const tbVector3& position, f32 direction, f32 zoffAdd, f32 depthAdd,
                                 const tbTexture* palette, bool noTimeScale);
    static void SpawnDigBurst(tbEnv* env, const tbVector3& position, const tbTexture* palette = nullptr,
                              f32 zoffAdd = 0.0f, f32 depthAdd = 0.0f, bool blink = false);
    /// The dig burst in palette `paletteNumber` of the palette manager; a negative number is none.
    static void SpawnDigBurst(tbEnv* env, const tbVector3& position, int32 paletteNumber);
    /// A heavy landing's four pieces, thrown to both sides.
    static void SpawnLandingBurst(tbEnv* env, const tbVector3& position);
    static void SpawnSparkle(tbEnv* env, const tbVector3& position, const tbTexture* palette, f32 zoffAdd = 0.0f,
                             f32 depthAdd = 0.0f);
    static void SpawnSparkleDrop(tbEnv* env, const tbVector3& position, const tbTexture* palette, f32 zoffAdd = 0.0f,
                                 f32 depthAdd = 0.0f);
    static void SpawnSparkleRise(tbEnv* env, const tbVector3& position, const tbTexture* palette, f32 zoffAdd = 0.0f,
                                 f32 depthAdd = 0.0f);
    static void SpawnSparkleFlash(tbEnv* env, const tbVector3& position, const tbTexture* palette, f32 life);
    static void SpawnRandomPiece(tbEnv* env, const tbVector3& position, f32 direction, f32 zoffAdd = 0.0f,
                                 f32 depthAdd = 0.0f, f32 life = 1.0f / 3.0f, bool stencil = false,
                                 tbRenderPass* pass = nullptr);
    /// Thirteen sparkles of one colour flying out from a point on a circle, at `speed`.
    static void SpawnColouredRing(tbEnv* env, const tbVector3& position, uint32 colour, f32 speed, bool noTimeScale);
    static void SpawnColouredSparkle(tbEnv* env, const tbVector3& position, f32 direction, uint32 colour);
    static void SpawnSparkleDrift(tbEnv* env, const tbVector3& position, f32 direction, f32 zoffAdd, f32 depthAdd,
                                  int32 paletteNumber, bool noTimeScale);
    /// One sparkle piece thrown along the angle's direction (sin, cos) from `distance` + 1 off
    /// the point, at 3.5 to 6.5 a second, on the plane at depth 4, tinted `colour`.
    static void SpawnDirectedPiece(tbEnv* env, const tbVector3& position, f32 distance, f32 angle, uint32 colour,
                                   f32 zoffAdd, f32 depthAdd);
    static void SpawnCardOrb(tbEnv* env, const tbVector3& position, const tbVector3& scale, f32 angle, f32 depthAdd);
    static void SpawnSparkleGrid(tbEnv* env, const tbVector3& position, f32 depthBase);
    static void SpawnHighBurst(tbEnv* env, const tbVector3& position);
    static void SpawnSmallBurst(tbEnv* env, const tbVector3& position, bool noTimeScale = false);
    static void SpawnPotionBurst(tbEnv* env, const tbVector3& position, bool noTimeScale = false);
    static void SpawnShardBurst(tbEnv* env, const tbVector3& position, f32 delay);
    static void SpawnSweatDrop(tbEnv* env, const tbVector3& position, f32 direction, bool noTimeScale = false);
    /// One or two puffs of dust kicked up and back, against `direction` (+1 or -1).
    static void SpawnKickUp(tbEnv* env, const tbVector3& position, f32 direction);
    static void SpawnSweatSplash(tbEnv* env, const tbVector3& position, f32 direction);
    static void SpawnSweatPair(tbEnv* env, const tbVector3& position, f32 zoffAdd, f32 depthBase);
    static void SpawnAnvilStars(tbEnv* env, const tbVector3& position);
    /// Six clods thrown up in a fan across the point, in front (a palette index below 0 is none).
    static void SpawnDirtBurst(tbEnv* env, const tbVector3& position, int32 paletteIndex, bool hidden);
    /// `count` clods thrown from the point toward `directionX` (an even fan when it is 0), rising
    /// at 2a plus a random share of b - a; `life` above 0 replaces the row's own.
    /// Four puffs in a column at the point, drifting along `direction`, their depth moved by
    /// `depthOffset`; a palette picks the tinted puff.
    static void SpawnWindPuffs(tbEnv* env, const tbVector3& point, f32 direction, f32 depthOffset,
                               const tbTexture* palette, bool hidden);
    static void SpawnDirtSpread(tbEnv* env, const tbVector3& position, f32 directionX, int32 count, f32 a, f32 b,
                                f32 life, int32 paletteIndex, bool hidden);
    /// One heart rising; the piece is returned (it is already on the screen).
    static DebrisEffect* SpawnRisingPiece(tbEnv* env, const tbVector3& position, f32 depth);
    /// One halo spark that rises at 3 units a second without falling (the halo row's own life).
    static DebrisEffect* SpawnHaloSpark(tbEnv* env, const tbVector3& point);
    /// Goop puffs about the point, one after another, where ichor has struck.
    static void SpawnPuffBurst(tbEnv* env, const tbVector3& position);
    /// One piece of debris animation `kind` tossed up and out toward `direction` (-1 or +1),
    /// drawn in front of what it leaves; the piece is returned (it is already on the screen).
    static DebrisEffect* SpawnTossedPiece(tbEnv* env, const tbVector3& position, f32 direction, int32 kind);
    /// Goop puffs thrown up and out from about the point.
    static void SpawnPuffSpray(tbEnv* env, const tbVector3& position);
    static void SpawnDotBurst(tbEnv* env, const tbVector3& position);
    static void SpawnOrbSparkle(tbEnv* env, const tbVector3& position, const tbTexture* palette, tbRenderPass* pass);
    static void SpawnEssenceSparkle(tbEnv* env, const tbVector3& position, const tbTexture* palette, bool outward);
    static void SpawnEssenceCluster(tbEnv* env, const tbVector3& position, const tbTexture* palette);
    static void SpawnCardPoof(tbEnv* env, const tbVector3& position, f32 distance);
    static void SpawnHudBurst(tbEnv* env, const tbVector3& position);
    static void SpawnOverlayBurst(tbEnv* env, const tbVector3& position);
    static void SpawnHudSparkles(tbEnv* env, const tbVector3& position);
    static void SpawnResearchBurst(tbEnv* env, const tbVector3& position, tbRenderPass* pass);
    static void SpawnResearchRing(tbEnv* env, const tbVector3& position, tbRenderPass* pass);
    static void SpawnResearchFlash(tbEnv* env, const tbVector3& position);
    static void SpawnPaletteSparkles(tbEnv* env, const tbVector3& position, tbRenderPass* pass);
    static void SpawnWarningSpark(tbEnv* env, const tbVector3& position);
    static void SpawnCardWarningSpark(tbEnv* env, const tbVector3& position);
    static void SpawnCardTrail(tbEnv* env, const tbVector3& position, f32 direction);
    static void SpawnCrowdCard(tbEnv* env, const tbVector3& position, f32 direction);
    static void SpawnHaloParticle(tbEnv* env, const tbVector3& position);
    static void SpawnThrownCard(tbEnv* env, const tbVector3& position);

    // World debris: dirt, bones, locks, lids, drops, snow, glass, armour, pieces and wrecks.
    // A palette number of -1 is none; "no time scale" pieces ignore the screen's time scale.
    static void SpawnShortSpread(tbEnv* env, const tbVector3& position, f32 direction, uint8 count, f32 minY, f32 maxY);
    /// Dirt pieces as `def` says: thrown to one side or fanned both ways.
    static void SpawnSpread(tbEnv* env, const DebrisSpreadDef& def);
    static void SpawnDigPileSpray(tbEnv* env, const tbVector3& position, f32 direction, uint8 count);
    static void SpawnMoleDirtSpray(tbEnv* env, const tbVector3& position, int32 paletteNumber, bool noTimeScale);
    static void SpawnMoleDirtSpread(tbEnv* env, const tbVector3& position, f32 direction, uint8 count, f32 minY,
                                    f32 maxY, f32 life, int32 paletteNumber, bool noTimeScale);
    /// A ring of sparks bursting out of a point (a bottle's pop).
    static void SpawnRingBurst(tbEnv* env, const tbVector3& position);
    /// Puffs that drift apart where something dissolves.
    static void SpawnDissipate(tbEnv* env, const tbVector3& position);
    /// Dirt thrown off a spinning wheel to one side (direction +1 or -1).
    static void SpawnDirtSpray(tbEnv* env, const tbVector3& position, f32 direction, int32 paletteNumber);
    static void SpawnGraveBones(tbEnv* env, const tbVector3& position, f32 direction);
    static void SpawnDigClodHalves(tbEnv* env, const tbVector3& position, f32 direction);
    static void SpawnPlatterPieces(tbEnv* env, const tbVector3& position, bool second, bool big);
    static void SpawnChestLock(tbEnv* env, const tbVector3& position, f32 direction, int32 animIndex);
    static void SpawnOilSplash(tbEnv* env, const tbVector3& position);
    static void SpawnCauldronSplash(tbEnv* env, const tbVector3& position);
    static void SpawnScatter(tbEnv* env, const tbVector3& position, f32 zoff = 0.0f);
    /// Four chunks burst from a wall, their speeds scaled by `factor`.
    static void SpawnRubble(tbEnv* env, const tbVector3& position, f32 factor);
    /// Glass shards spread about the point: six over 6.4 by 9.6 units, or eight over 6.4.
    static void SpawnSixScatter(tbEnv* env, const tbVector3& position);
    static void SpawnEightScatter(tbEnv* env, const tbVector3& position);
    static void SpawnMagmaSideSplash(tbEnv* env, const tbVector3& position, f32 direction, f32 zoff = 0.0f);
    static void SpawnMagmaLowSplash(tbEnv* env, const tbVector3& position, f32 zoff = 0.0f);
    static void SpawnMagmaShower(tbEnv* env, const tbVector3& position);
    static void SpawnMagmaHop(tbEnv* env, const tbVector3& position);
    static void SpawnBarrelCovers(tbEnv* env, f32 x, f32 y, f32 z);
    static void SpawnBarrelCover(tbEnv* env, f32 x, f32 y, f32 z);
    static void SpawnSnowBurst(tbEnv* env, const tbVector3& position);
    static void SpawnSnowCrumble(tbEnv* env, const tbVector3& position);
    static void SpawnSidePiece(tbEnv* env, const tbVector3& position, int32 animIndex, f32 direction, bool noTimeScale,
                               const tbTexture* palette);
    static void SpawnSkullPieces(tbEnv* env, const tbVector3& position, uint32 colour, bool alternate,
                                 const tbTexture* palette);
    static void SpawnSkiffParts(tbEnv* env, const tbVector3& position);
    static void SpawnBikeWreck(tbEnv* env, const tbVector3& position, const tbVector3& speed);
    static void SpawnEnemyBikeWreck(tbEnv* env, const tbVector3& position, const tbVector3& speed);
    static void SpawnBikePost(tbEnv* env, const tbVector3& position, const tbVector3& speed);
    /// One smoke puff.
    static void SpawnBarrelSmoke(tbEnv* env, const tbVector3& position);
    static void SpawnFramePieces(tbEnv* env, const tbVector3& position, bool light);
    static void SpawnStillPiece(tbEnv* env, const tbVector3& position, const tbVector3& speed, int32 animIndex);
    static void SpawnSlimeSpray(tbEnv* env, const tbVector3& position, bool left);
    static void SpawnSlimeSplash(tbEnv* env, const tbVector3& position, const tbVector3& surface);
    static void SpawnSlimePair(tbEnv* env, const tbVector3& position);
    static void SpawnGooDissipate(tbEnv* env, const tbVector3& position);
    /// The piece is returned (already on the screen) so that a thrower can lift and mirror it.
    static DebrisEffect* SpawnFallingRat(tbEnv* env, const tbVector3& position, f32 direction, bool flash, f32 speedX);
    static void SpawnHealingSkull(tbEnv* env, const tbVector3& position, f32 direction, f32 facing,
                                  const tbTexture* palette, bool held);
    static void SpawnLanternDrips(tbEnv* env, const tbVector3& position);
    static void SpawnChestDrips(tbEnv* env, const tbVector3& position);
    static void SpawnLanternSweat(tbEnv* env, const tbVector3& position);
    static void SpawnGlassShower(tbEnv* env, const tbVector3& position, f32 direction);
    static void SpawnGlassSpray(tbEnv* env, const tbVector3& position);
    static void SpawnGlassBurst(tbEnv* env, const tbVector3& position);
    static void SpawnArmorPieces(tbEnv* env, const tbVector3& position, f32 direction);
    static void SpawnHoleDebris(tbEnv* env, const tbVector3& position);
    static void SpawnDoorPieces(tbEnv* env, const tbVector3& position);
    static void SpawnPillarPieces(tbEnv* env, const tbVector3& position, const tbVector3& scale);
    static void SpawnCeilingDebris(tbEnv* env, const tbVector3& position);
    static void SpawnChestParticles(tbEnv* env, const tbVector3& position, f32 direction);
    static void SpawnTipJarBurst(tbEnv* env, f32 x, f32 y, f32 z);
    static void SpawnTipJarCap(tbEnv* env, f32 x, f32 y, f32 z);
    static void SpawnGoopPoofs(tbEnv* env, f32 x, f32 y, f32 z);
    static void SpawnGoopSpray(tbEnv* env, f32 x, f32 y, f32 z);
    static void SpawnWindowShards(tbEnv* env, const tbVector3& position, const tbVector3& extent, f32 direction);
    static void SpawnBoxParticles(tbEnv* env, const tbVector3& position, const tbVector3& extent, f32 direction);
    static void SpawnAirshipPieces(tbEnv* env, const tbVector3& position, const tbVector3& extent, f32 direction);
    static void SpawnGraveDust(tbEnv* env, const tbVector3& position, f32 direction);
    static void SpawnKnifeBottom(tbEnv* env, const tbVector3& position);
    static void SpawnGooDrip(tbEnv* env, const tbVector3& position);
    static void SpawnFlashingPiece(tbEnv* env, const tbVector3& position, int32 animIndex, bool front);
    static void SpawnGooBlob(tbEnv* env, const tbVector3& position, const tbTexture* palette);
    static void SpawnGooDrips(tbEnv* env, const tbVector3& position, const tbTexture* palette);
    static void SpawnGooDripsB(tbEnv* env, const tbVector3& position, const tbTexture* palette);
    static void SpawnMudSplash(tbEnv* env, const tbVector3& position, f32 direction);
    static void SpawnLanternBreak(tbEnv* env, const tbVector3& position);
    static void SpawnStoneBurst(tbEnv* env, const tbVector3& position);
    static void SpawnSplashDrops(tbEnv* env, const tbVector3& position);
    /// Four splash pieces kicked up at the feet, thrown back against `direction`.
    static void SpawnSplashPieces(tbEnv* env, const tbVector3& position, f32 direction);
    /// One still speck of the palette sparkle tinted by `palette`, gone after `life` seconds.
    static void SpawnTintedSpeck(tbEnv* env, const tbVector3& position, const tbTexture* palette, f32 life);
    /// One palette sparkle tinted by `palette` sinking at 3 units a second.
    static DebrisEffect* SpawnFallingPiece(tbEnv* env, const tbVector3& position, const tbTexture* palette);
    /// Three pieces poured out along `direction` (-1 or +1), one behind the other.
    static void SpawnPour(tbEnv* env, const tbVector3& position, f32 direction);
    static void SpawnDoorShower(tbEnv* env, const tbVector3& position, const tbVector3& extent, int32 count);
    static void SpawnPickupPieces(tbEnv* env, const tbVector3& position, int32 count, int32 animIndex);
    static void SpawnMirrorPieces(tbEnv* env, const tbVector3& position, int32 count);
    static void SpawnHeadPieces(tbEnv* env, const tbVector3& position);
    static void SpawnCrownPieces(tbEnv* env, const tbVector3& position);
    static void SpawnGemParticles(tbEnv* env, const tbVector3& position, const tbVector3& speed);
    static void SpawnMeteorChunks(tbEnv* env, const tbVector3& position);
    static void SpawnRockPieces(tbEnv* env, const tbVector3& position);
    static void SpawnWallPieces(tbEnv* env, const tbVector3& position);
    /// Rains wall pieces from the top of the screen's game camera view; without one, nothing.
    static void SpawnWallRain(tbEnv* env, bool few);
    static void SpawnFairySkull(tbEnv* env, const tbVector3& position);
    static void SpawnPropellerPack(tbEnv* env, const tbVector3& position, const tbVector3& second);
    static void SpawnThrownBook(tbEnv* env, const tbVector3& position, f32 direction, int32 paletteNumber,
                                bool noTimeScale);
    static void SpawnThrownLocket(tbEnv* env, const tbVector3& position, f32 direction, bool noTimeScale);
    static void SpawnEyeParticles(tbEnv* env, f32 x, f32 y, f32 z);
    /// A bottle tossed up and to the right in a short arc.
    static void SpawnBottle(tbEnv* env, f32 x, f32 y, f32 z);
    static void SpawnWoodChips(tbEnv* env, const tbVector3& position);

    // Pieces with behaviour of their own: orbits, glides, chains, skulls, versus pulses, attached
    // pulses and chains, ripples, the frog and the pipe piece.
    static void SpawnMagmaImplode(tbEnv* env, const tbVector3& position);
    static void SpawnSparkleImplode(tbEnv* env, const tbVector3& position, const tbTexture* palette, f32 radius);
    static void SpawnColouredImplode(tbEnv* env, const tbVector3& position, uint32 colour, f32 radius,
                                     bool noTimeScale);
    static void SpawnSixPieces(tbEnv* env, const tbVector3& position, const tbTexture* palette, f32 radius,
                               f32 angularSpeed, f32 life);
    /// Ten pieces on a ring that closes in on its centre over their life.
    static void SpawnOrbitRing(tbEnv* env, const tbVector3& position, int32 animIndex, const tbTexture* palette,
                               f32 radius, f32 angularSpeed, f32 life);
    static DebrisEffect* SpawnHomingSparkle(tbEnv* env, const tbVector3& position, f32 extentX, f32 extentY,
                                            tbActor* target, const tbTexture* palette);
    static DebrisEffect* SpawnGlideSparkle(tbEnv* env, const tbVector3& position, f32 extentX, f32 extentY, f32 endX,
                                           f32 endY, const tbTexture* palette);
    /// The links of a chain broken between two points; anim 0 picks the chain of the screen's mode.
    static void SpawnChainLinks(tbEnv* env, const tbVector3& a, const tbVector3& b, f32 zoff, f32 life,
                                int32 animIndex);
    static DebrisEffect* SpawnSpinningSkull(tbEnv* env, const tbVector3& position, f32 speedX, f32 speedY, f32 facing,
                                            f32 zOffset, f32 thresholdX);
    static DebrisEffect* SpawnFallingSkull(tbEnv* env, const tbVector3& position);
    /// Joins the game screen's list of boost pulses until it goes.
    static DebrisEffect* SpawnBoostPulse(tbEnv* env, const tbVector3& position, bool noTimeScale, int32 playerIndex);
    static DebrisEffect* SpawnGemPulse(tbEnv* env, const tbVector3& position, const tbTexture* palette,
                                       int32 playerIndex, int32 value);
    static void SpawnSparkleRing(tbEnv* env, const tbVector3& position);
    static void SpawnHornPulses(tbEnv* env, const tbVector3& position);
    /// Six sound pulses spreading to both sides of a musician's beat.
    static void SpawnSoundPulses(tbEnv* env, const tbVector3& position);
    /// Four pulses that travel outward from `follow` as it moves; they leave when it goes.
    static void SpawnMagnetPulses(tbEnv* env, const tbVector3& position, tbActor* follow, f32 offsetX,
                                  bool noTimeScale);
    static void SpawnRisingParticles(tbEnv* env, const tbVector3& position);
    static void SpawnRipples(tbEnv* env, f32 x, f32 y, f32 z);
    static void SpawnRippleTrio(tbEnv* env, f32 x, f32 y, f32 z, bool high);
    /// A hopping frog, lit by lightning, reflected in `floorMirror` when one is given.
    static DebrisEffect* SpawnFrog(tbEnv* env, const tbVector3& position, f32 direction, tbActor* floorMirror);
    /// A chain piece held at (x, y) relative to `follow`; it leaves when `follow` goes.
    static DebrisEffect* SpawnTractorChain(tbEnv* env, tbActor* follow, f32 x, f32 y, bool forward);
    static DebrisEffect* SpawnPipePiece(tbEnv* env, f32 x, f32 y, f32 z, const char* sequence, int32 frame, f32 zoffAdd,
                                        f32 direction, f32 scaleX);

    /// The sprite rides on `actor`'s transform (position plus the sprite's offset); the piece
    /// leaves once the actor is gone.
    void FollowActor(tbActor* actor);

    /// The presets whose calls are counted, for the objects that throw them on a timer.
    enum Pattern : int32 {
        kPattern_BarrelSmoke,
        kPattern_Spread,
        kPattern_FallingSpark,
        kPattern_Piece,
        kPattern_Pour,
        kPatternCount,
    };

    /// A sparkle thrown from the point, drifting toward `directionX`, at `speedY`; counted.
    static void SpawnFallingSpark(tbEnv* env, const tbVector3& point, f32 directionX, f32 speedY);
    /// How a resting piece of SpawnPiece moves and lasts; the defaults are a plain piece's.
    struct PieceDef {
        /// Scales the piece's default gravity.
        f32 weight = 1.0f;
        /// The animation's speed; negative plays it backwards.
        f32 animRate = 1.0f;
        /// Seconds the piece holds still before it falls.
        f32 frameTime = 0.0f;
        f32 life = 3.0f;
    };
    /// One piece of debris animation `kind` at rest at the point, moving and lasting as `def`
    /// says. The piece is returned.
    static DebrisEffect* SpawnPiece(tbEnv* env, const tbVector3& point, int32 kind, const PieceDef& def);
    /// How many times a counted preset was asked for.
    static uint32 GetSpawnCount(int32 pattern);

private:
    void ApplyConstructionRule(const DebrisAnimRule* rule, const tbTexture* givenPalette);
    void UpdateLife();
    void Move(tbVector3* position, float dt, float lastStep);
    bool FollowsOwnTransform() const;

    int32 m_animIndex = -1;
    tbAnimComponent* m_anim = nullptr;
    tbActorRef m_glideTarget;
    tbActorRef m_followed;
    bool m_followsActor = false;
    tbListNode m_trackerNode;

    static uint32 s_spawnCounts[kPatternCount];
};
