#include "objects/ObjectClasses.h"

#include <new>

#include "core/tbTypes.h"
#include "framework/EntityCreateArgs.h"
#include "framework/EntityFactory.h"
#include "framework/NoRespawnZone.h"
#include "framework/ScreenWrapArea.h"
#include "framework/gkLevelHooks.h"
#include "objects/AnchorPlatform.h"
#include "objects/AreaDisplacer.h"
#include "objects/AngleBouncer.h"
#include "objects/AnimSequenceTrigger.h"
#include "objects/AnimTile.h"
#include "objects/AutoScroll.h"
#include "objects/BallBumper.h"
#include "objects/BastionBlock.h"
#include "objects/Bimben.h"
#include "objects/BlockObject.h"
#include "objects/Bomb.h"
#include "objects/BonusWarp.h"
#include "objects/BreakBlock.h"
#include "objects/BubbleSpawner.h"
#include "objects/CrushingLayer.h"
#include "objects/BuriedPlatform.h"
#include "objects/Burner.h"
#include "objects/CameraSwitchEntity.h"
#include "objects/Cannonball.h"
#include "objects/CatapultWarp.h"
#include "objects/CheckpointTorch.h"
#include "objects/Chest.h"
#include "objects/ConveyorBelt.h"
#include "objects/CorkPotion.h"
#include "objects/DarknessWell.h"
#include "objects/DevoveBlockManager.h"
#include "objects/DigClod.h"
#include "objects/DigPile.h"
#include "objects/DigPileBig.h"
#include "objects/DrawBridge.h"
#include "objects/DropCauldron.h"
#include "objects/TorpedoLauncher.h"
#include "objects/PropellerBattery.h"
#include "objects/RainbowBridgeBird.h"
#include "objects/Vat.h"
#include "objects/RollingDeath.h"
#include "objects/SkillClaw.h"
#include "objects/ElectricTile.h"
#include "objects/ExplodingBarrel.h"
#include "objects/FallingBlock.h"
#include "objects/FlipDoor.h"
#include "objects/FloorMirror.h"
#include "objects/FloatingPlatform.h"
#include "objects/FlyingSkiff.h"
#include "objects/GhostHuntRoom.h"
#include "objects/GhostOrb.h"
#include "objects/GhostlyGas.h"
#include "objects/GoalMarker.h"
#include "objects/GooBall.h"
#include "objects/HeadStone.h"
#include "objects/HitAnimTile.h"
#include "objects/InfiniteSlashObject.h"
#include "objects/LaunchRock.h"
#include "objects/LavaDrop.h"
#include "objects/LavaGooPool.h"
#include "objects/LayerLauncher.h"
#include "objects/MovingLadder.h"
#include "objects/MovingPlatform.h"
#include "objects/MovingRoom.h"
#include "objects/LayerHideEntity.h"
#include "objects/LayerMotionEntity.h"
#include "objects/HeroSceneTrigger.h"
#include "objects/LayerToggleTrigger.h"
#include "objects/Lilypad.h"
#include "objects/MacePlatformHooks.h"
#include "objects/Rowboat.h"
#include "objects/ThrowerObjectHooks.h"
#include "objects/AnglerObjectHooks.h"
#include "objects/WizardDirtObjectHooks.h"
#include "objects/RatRopeBalloon.h"
#include "objects/TileBlock.h"
#include "objects/TornadoWarp.h"
#include "objects/TorqueLift.h"
#include "objects/Warp.h"
#include "objects/RollerPlatform.h"
#include "objects/RoomFeat.h"
#include "objects/ScienceBarrel.h"
#include "objects/SecretJingle.h"
#include "objects/SecretPFDirt.h"
#include "objects/SpinPad.h"
#include "objects/SnowFall.h"
#include "objects/StatueIronRuzeze.h"
#include "objects/SwitchBlock.h"
#include "objects/SwitchButton.h"
#include "objects/SwitchObject.h"
#include "objects/SwitchToggle.h"
#include "objects/VariableBlockObject.h"
#include "objects/WaterBlock.h"
#include "objects/SoundParamObject.h"
#include "objects/Valve.h"
#include "objects/WeightedPlatform.h"
#include "objects/WindRoom.h"
#include "player/AutoScrollBoundsComponent.h"
#include "player/GrindRail.h"
#include "player/WaterLayer.h"

namespace {

/// (screen, spawn point, position, extents, stored value): the stored value is the spawn
/// point's value word, the index of the layer it lies on.
template <typename T>
tbActor* MakeOnLayer(const EntityCreateArgs& args) {
    return new (std::nothrow)
        T(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2), args.GetVector(3), args.GetInt(4));
}

/// (screen, spawn point, position).
template <typename T>
tbActor* MakeAt(const EntityCreateArgs& args) {
    return new (std::nothrow) T(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2));
}

/// (screen, spawn point, position, extents): the extents are the spawn point's size or scale.
template <typename T>
tbActor* ObjectClassesMakeSized(const EntityCreateArgs& args) {
    return new (std::nothrow) T(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2), args.GetVector(3));
}

/// (screen, spawn point, position, type id).
template <typename T>
tbActor* MakeTyped(const EntityCreateArgs& args) {
    return new (std::nothrow) T(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2), args.GetInt(3));
}

/// (screen, spawn point, position, lit, player index, kind).
tbActor* MakeBomb(const EntityCreateArgs& args) {
    return new (std::nothrow) Bomb(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2), args.GetInt(3) != 0,
                                   args.GetInt(4), args.GetInt(5));
}

/// (screen, spawn point, position, extents, rotation).
tbActor* MakeBonusWarp(const EntityCreateArgs& args) {
    return new (std::nothrow)
        BonusWarp(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2), args.GetVector(3), args.GetFloat(4));
}

/// (screen, spawn point, position, extents, rotation in radians): the extents give the heading.
template <typename T>
tbActor* MakeHeadedTurned(const EntityCreateArgs& args) {
    return new (std::nothrow)
        T(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2), args.GetVector(3), args.GetFloat(4));
}

/// (screen, spawn point, position, extents: not read, rotation in radians).
template <typename T>
tbActor* MakeTurnedPastExtents(const EntityCreateArgs& args) {
    return new (std::nothrow) T(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2), args.GetFloat(4));
}

/// (screen, spawn point, position, kind, variant, dynamic mode, instanced renderer): level
/// blocks are never dynamic and draw themselves.
tbActor* MakeBlock(const EntityCreateArgs& args) {
    BlockObject::Def def;
    def.kind = args.GetInt(3);
    def.variant = args.GetInt(4);
    def.dynamicMode = uint32(args.GetInt(5));
    return new (std::nothrow) BlockObject(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2), def);
}

/// (screen, spawn point, position, extents, value, kind).
tbActor* MakeGrindRail(const EntityCreateArgs& args) {
    GrindRail::Def def;
    def.extents = args.GetVector(3);
    def.value = args.GetInt(4);
    def.kind = args.GetInt(5);
    return new (std::nothrow) GrindRail(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2), def);
}

/// (screen, spawn point, position, size, extents, rotation): the extents' x gives the facing.
tbActor* MakeCannonball(const EntityCreateArgs& args) {
    return new (std::nothrow) Cannonball(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2), args.GetInt(3),
                                         args.GetVector(4).x, args.GetFloat(5));
}

/// (screen, spawn point, position, extents, summoned).
tbActor* MakeAngleBouncer(const EntityCreateArgs& args) {
    return new (std::nothrow)
        AngleBouncer(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2), args.GetVector(3), args.GetInt(4) != 0);
}

/// The rail steers by any valve's turn value; the valve class checks the actor is one.
f32 ValveTurn(const tbActor* actor) {
    return (actor && actor->GetTypeKey() == Valve::kTypeKey) ? static_cast<const Valve*>(actor)->GetTurnValue() : 0.0f;
}

/// (screen, spawn point, position, direction, red look, kind override).
tbActor* MakeChest(const EntityCreateArgs& args) {
    return new (std::nothrow) Chest(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2), args.GetVector(3),
                                    args.GetInt(4) != 0, args.GetInt(5));
}

/// (screen, spawn point, position, rotation in radians).
tbActor* MakeCork(const EntityCreateArgs& args) {
    return new (std::nothrow) CorkPotion(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2), args.GetFloat(3));
}

/// (screen, spawn point, position, rotation in radians).
template <typename T>
tbActor* MakeTurned(const EntityCreateArgs& args) {
    return new (std::nothrow) T(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2), args.GetFloat(3));
}

/// (screen, position, variant): the row names no spawn point, but a level's drop keeps the
/// point it came from, which must hear when the drop is gone.
tbActor* MakeLavaDrop(const EntityCreateArgs& args) {
    return new (std::nothrow) LavaDrop(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(1), args.GetInt(2));
}

/// (screen, spawn point, position, extents, rotation, fairy flag): the extents' x is the facing.
tbActor* MakeRatRope(const EntityCreateArgs& args) {
    return new (std::nothrow) RatRopeBalloon(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2),
                                             args.GetVector(3).x, args.GetInt(5) != 0);
}

/// (screen, spawn point, position, extents, rotation, variant).
tbActor* MakeMovingPlatform(const EntityCreateArgs& args) {
    return new (std::nothrow) MovingPlatform(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2), args.GetVector(3),
                                             args.GetFloat(4), args.GetInt(5));
}

/// (screen, spawn point, position, extents, rotation: kept by the ladder, not read).
tbActor* MakeMovingLadder(const EntityCreateArgs& args) {
    return new (std::nothrow)
        MovingLadder(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2), args.GetVector(3), args.GetFloat(4));
}

/// The player tells a grabbed ladder through the hook; only the ladder class takes its key.
void GrabMovingLadder(tbActor* actor) {
    if (actor && actor->GetTypeKey() == MovingLadder::kTypeKey) static_cast<MovingLadder*>(actor)->OnPlayerGrab();
}

struct ObjectClassRow {
    const char* className;
    EntityFactory::CreateFn create;
};

constexpr ObjectClassRow kObjectClasses[] = {
    {"BlockObject", &MakeBlock},                                            // 3, 4, 50, 51, 66-78, 229, 254, 262, ...
    {"LaunchRock", &MakeAt<LaunchRock>},                                    // 5
    {"DigPile", &MakeAt<DigPile>},                                          // 13, 56
    {"DigClod", &ObjectClassesMakeSized<DigClod>},                          // 112
    {"Chest", &MakeChest},                                                  // 20, 331
    {"SwitchObject", &MakeAt<SwitchObject>},                                // 26
    {"SwitchBlock", &MakeAt<SwitchBlock>},                                  // 36
    {"SwitchButton", &MakeTurned<SwitchButton>},                            // 231
    {"SwitchToggle", &ObjectClassesMakeSized<SwitchToggle>},                // 232
    {"WaterBlock", &MakeAt<WaterBlock>},                                    // 230
    {"VariableBlockObject", &ObjectClassesMakeSized<VariableBlockObject>},  // 362
    {"CheckpointTorch", &MakeAt<CheckpointTorch>},                          // 25
    {"Bimben", &MakeAt<Bimben>},                                            // 30
    {"AnimTile", &MakeOnLayer<AnimTile>},                                   // 46
    {"AnimSequenceTrigger", &MakeOnLayer<AnimSequenceTrigger>},             // 47
    {"Cannonball", &MakeCannonball},                                        // 43, 44
    {"Bomb", &MakeBomb},                                                    // 52
    {"AngleBouncer", &MakeAngleBouncer},                                    // 58
    {"BuriedPlatform", &MakeAt<BuriedPlatform>},                            // 80
    {"AutoScroll", &MakeAt<AutoScroll>},                                    // 105
    {"AnchorPlatform", &MakeAt<AnchorPlatform>},                            // 82
    {"FlipDoor", &MakeAt<FlipDoor>},                                        // 92
    {"ConveyorBelt", &ObjectClassesMakeSized<ConveyorBelt>},                // 113
    {"DrawBridge", &ObjectClassesMakeSized<DrawBridge>},                    // 118
    {"GoalMarker", &MakeAt<GoalMarker>},                                    // 103
    {"HeadStone", &ObjectClassesMakeSized<HeadStone>},                      // 134
    {"SecretPFDirt", &MakeTyped<SecretPFDirt>},                             // 162, 219
    {"SecretPFDirtMarker", &MakeAt<SecretJingle>},                          // 468: the secret jingle
    {"LayerLauncher", &MakeAt<LayerLauncher>},                              // 163
    {"BastionBlock", &MakeAt<BastionBlock>},                                // 164
    {"BreakBlock", &MakeAt<BreakBlock>},                                    // 165
    {"GhostHuntRoom", &MakeAt<GhostHuntRoom>},                              // 174
    {"GhostOrb", &ObjectClassesMakeSized<GhostOrb>},                        // 175
    {"CatapultWarp", &ObjectClassesMakeSized<CatapultWarp>},                // 178
    {"WindRoom", &MakeAt<WindRoom>},                                        // 181
    {"WaterLayer", &MakeAt<WaterLayer>},                                    // 267
    {"FallingBlock", &MakeAt<FallingBlock>},                                // 182
    {"BallBumper", &ObjectClassesMakeSized<BallBumper>},                    // 190
    {"CameraSwitchEntity", &MakeAt<CameraSwitchEntity>},                    // 200
    {"LayerMotionEntity", &MakeAt<LayerMotionEntity>},                      // 214
    {"ExplodingBarrel", &MakeAt<ExplodingBarrel>},                          // 217
    {"FloatingPlatform", &MakeAt<FloatingPlatform>},                        // 265
    {"SpinPad", &MakeAt<SpinPad>},                                          // 268
    {"ScienceBarrel", &MakeAt<ScienceBarrel>},                              // 221
    {"StatueIronRuzeze", &ObjectClassesMakeSized<StatueIronRuzeze>},        // 125
    {"GrindRail", &MakeGrindRail},                                          // 272
    {"FlyingSkiff", &ObjectClassesMakeSized<FlyingSkiff>},                  // 276
    {"LayerToggleTrigger", &MakeOnLayer<LayerToggleTrigger>},               // 257
    {"InfiniteSlashObject", &ObjectClassesMakeSized<InfiniteSlashObject>},  // 246
    {"GhostlyGas", &ObjectClassesMakeSized<GhostlyGas>},                    // 305
    {"DarknessWell", &ObjectClassesMakeSized<DarknessWell>},                // 308
    {"Lilypad", &MakeAt<Lilypad>},                                          // 339
    {"Rowboat", &ObjectClassesMakeSized<Rowboat>},                          // 341
    {"CorkPotion", &MakeCork},                                              // 347
    {"BonusWarp", &MakeBonusWarp},                                          // 366
    {"HitAnimTile", &MakeOnLayer<HitAnimTile>},                             // 410
    {"FloorMirror", &MakeOnLayer<FloorMirror>},                             // 419
    {"AreaDisplacer", &ObjectClassesMakeSized<AreaDisplacer>},              // 424
    {"DigPileBig", &MakeAt<DigPileBig>},                                    // 445
    {"LayerHideEntity", &MakeOnLayer<LayerHideEntity>},                     // 467
    {"ElectricTile", &MakeTurned<ElectricTile>},                            // 383
    {"Burner", &MakeTurned<Burner>},                                        // 99
    {"BubbleSpawner", &ObjectClassesMakeSized<BubbleSpawner>},              // 22
    {"DropCauldron", &MakeAt<DropCauldron>},                                // 27
    {"TorpedoLauncher", &MakeHeadedTurned<TorpedoLauncher>},                // 111
    {"PropellerBattery", &MakeTurnedPastExtents<PropellerBattery>},         // 40
    {"Vat", &MakeAt<Vat>},                                                  // 101
    {"RollingDeath", &MakeAt<RollingDeath>},                                // 88
    {"SkillClaw", &MakeTurned<SkillClaw>},                                  // 85
    {"LavaGooPool", &MakeAt<LavaGooPool>},                                  // 61
    {"LavaDrop", &MakeLavaDrop},                                            // 65, 264
    {"GooBall", &MakeAt<GooBall>},                                          // 63
    {"CrushingLayer", &MakeAt<CrushingLayer>},                              // 114
    {"RatRopeBalloon", &MakeRatRope},                                       // 323
    {"TornadoWarp", &MakeAt<TornadoWarp>},                                  // 385
    {"TorqueLift", &MakeTurned<TorqueLift>},                                // 278
    {"Warp", &MakeAt<Warp>},                                                // 2
    {"ScreenWrapArea", &ObjectClassesMakeSized<ScreenWrapArea>},            // 298
    {"SoundParamObject", &MakeAt<SoundParamObject>},                        // 188
    {"RoomFeat", &MakeAt<RoomFeat>},                                        // 226
    {"NoRespawnZone", &ObjectClassesMakeSized<NoRespawnZone>},              // 317
    {"MovingPlatform", &MakeMovingPlatform},                                // 29, 297
    {"MovingLadder", &MakeMovingLadder},                                    // 324
    {"MovingRoom", &ObjectClassesMakeSized<MovingRoom>},                    // 117
    {"WeightedPlatform", &ObjectClassesMakeSized<WeightedPlatform>},        // 127
    {"Valve", &MakeAt<Valve>},                                              // 100
    {"TileBlock", &ObjectClassesMakeSized<TileBlock>},                      // 314
    {"SnowFall", &ObjectClassesMakeSized<SnowFall>},                        // 140
    {"RollerPlatform", &ObjectClassesMakeSized<RollerPlatform>},            // 138
    // The row is named for the bridge, but what a level places is the bird statue that barfs it.
    {"RainbowBridge", &MakeAt<RainbowBridgeBird>},         // 141
    {"HeroSceneTrigger", &MakeOnLayer<HeroSceneTrigger>},  // 466
};

}  // namespace

void ObjectClasses::Register() {
    for (const ObjectClassRow& row : kObjectClasses) EntityFactory::RegisterClass(row.className, row.create);
    gkLevelHooks::Get().resetLayerTriggers = &LayerToggleTrigger::ResetShared;
    gkLevelHooks::Get().hitBlockGrid = &DevoveBlockManager::HitBlocksOfScreen;
    gkLevelHooks::Get().getValveTurn = &ValveTurn;
    gkLevelHooks::Get().grabMovingLadder = &GrabMovingLadder;
    gkLevelHooks::Get().applyScrollBounds = &AutoScrollBoundsComponent::UpdateAll;
    MacePlatformHooks::Install();
    ThrowerObjectHooks::Install();
    AnglerObjectHooks::Install();
    WizardDirtObjectHooks::Install();
}
