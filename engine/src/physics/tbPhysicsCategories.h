#pragma once

#include "core/tbTypes.h"

/// The collision category bits of fixtures. A fixture touches another only when each one's mask
/// holds a bit of the other's category; level layers carry their bits from the level file.

/// The level's solid ground, walls and ceilings.
constexpr uint32 kPhysCategory_Level = 0x1;
/// Soft platforms: stood on, passed from below.
constexpr uint32 kPhysCategory_Soft = 0x2;
/// Platforms and solid objects that characters stand on.
constexpr uint32 kPhysCategory_Platform = 0x4;
/// The players' bodies.
constexpr uint32 kPhysCategory_Player = 0x8;
/// The enemies' bodies.
constexpr uint32 kPhysCategory_Enemy = 0x10;
/// Pits and the other fixtures that kill what falls into them.
constexpr uint32 kPhysCategory_Kill = 0x20;
/// Ladders, also passed from below.
constexpr uint32 kPhysCategory_Ladder = 0x40;
/// Spikes and the other hazards with dangerous sides.
constexpr uint32 kPhysCategory_Hazard = 0x80;
constexpr uint32 kPhysCategory_Water = 0x100;
/// Goo, bounce pads and the goo platforms.
constexpr uint32 kPhysCategory_Goo = 0x200;
/// The objects that ride goo platforms which players pass through.
constexpr uint32 kPhysCategory_GooRider = 0x400;
/// Icy ground and one-way walls, the ground the king companion snaps to.
constexpr uint32 kPhysCategory_Ice = 0x800;
/// The tile layer that carries moving platforms; a moving box of it crushes.
constexpr uint32 kPhysCategory_MovingLayer = 0x1000;
/// Carriers and the solid world they move with.
constexpr uint32 kPhysCategory_Carrier = 0x2000;
/// Soft ceilings and stacks: nothing is crushed under them.
constexpr uint32 kPhysCategory_SoftCeiling = 0x4000;
/// Blocks and the solid bodies of objects.
constexpr uint32 kPhysCategory_Block = 0x8000;
/// Walls that cannot be climbed.
constexpr uint32 kPhysCategory_NoClimb = 0x10000;
/// Springs that jolt what touches them.
constexpr uint32 kPhysCategory_Spring = 0x20000;
/// Bodies other than players that press switches and pads.
constexpr uint32 kPhysCategory_Presser = 0x40000;
/// Hot blocks.
constexpr uint32 kPhysCategory_Hot = 0x80000;
constexpr uint32 kPhysCategory_Mud = 0x100000;

// The masks that many bodies share.

/// The usual solid mask: level, soft platforms, platforms, ladders, hazards, goo and blocks.
constexpr uint32 kPhysMask_Solid = kPhysCategory_Level | kPhysCategory_Soft | kPhysCategory_Platform |
                                   kPhysCategory_Ladder | kPhysCategory_Hazard | kPhysCategory_Goo |
                                   kPhysCategory_Block;
/// The solid mask of bodies that fall through soft platforms.
constexpr uint32 kPhysMask_SolidNoSoft = kPhysMask_Solid & ~kPhysCategory_Soft;
/// The solid mask of bodies that do not stand on goo.
constexpr uint32 kPhysMask_SolidNoGoo = kPhysMask_Solid & ~kPhysCategory_Goo;
/// The solid mask without what is passed from below (soft platforms and ladders).
constexpr uint32 kPhysMask_Firm = kPhysMask_Solid & ~(kPhysCategory_Soft | kPhysCategory_Ladder);
/// The solid mask without ladders: what walls are probed against.
constexpr uint32 kPhysMask_Walls = kPhysMask_Solid & ~kPhysCategory_Ladder;
/// The players' bodies: the solid mask with pits and icy ground.
constexpr uint32 kPhysMask_Player = kPhysMask_Solid | kPhysCategory_Kill | kPhysCategory_Ice;

/// The collision categories the physics layer itself treats apart: platforms passed from below
/// and the tile layer that carries moving platforms.
constexpr uint32 kOneWayCategories = kPhysCategory_Soft | kPhysCategory_Ladder;
constexpr uint32 kPlatformLayerCategory = kPhysCategory_MovingLayer;

/// The bit of a physics component's flags that asks for sensor contacts to be reported.
constexpr int32 kFlagSensorReport = 0;

// Level files and stored filters hold these values.
static_assert(kPhysMask_Solid == 0x82C7 && kPhysMask_SolidNoSoft == 0x82C5);
static_assert(kPhysMask_SolidNoGoo == 0x80C7 && kPhysMask_Firm == 0x8285);
static_assert(kPhysMask_Walls == 0x8287 && kPhysMask_Player == 0x8AE7);
