// The arena of every stage of the stage select, one small function a stage: its pieces (in units,
// the room's middle at 0, its floor near the bottom), its travelling platforms, springs, switch and
// hazards, the four places fighters start at, where items drop, its colours and its backdrop. A
// stage's size class (its room) comes from the stage table. Every piece lies on the 0.8 grid the
// tiles are drawn on, so what is drawn is what is stood on.
#include <iterator>

#include "framework/GameStateTable.h"
#include "tbSampleBattleArenas.h"
#include "tbSampleLevel.h"

namespace tbSampleBattleArenas {
namespace {

Piece Solid(f32 left, f32 right, f32 top, f32 bottom) { return {kPiece_Solid, left, right, top, bottom}; }
/// A one-way platform, 0.8 thick.
Piece Ledge(f32 left, f32 right, f32 top) { return {kPiece_OneWay, left, right, top, top - 0.8f}; }
Piece Hurts(f32 left, f32 right, f32 top, f32 bottom) { return {kPiece_Hazard, left, right, top, bottom}; }
Piece Kill(f32 left, f32 right, f32 top, f32 bottom) { return {kPiece_Kill, left, right, top, bottom}; }

// Room edges by size class, for the walls and floors that reach them.
constexpr f32 kSmallX = 20.0f, kSmallY = 12.0f;
constexpr f32 kMediumX = 25.6f, kMediumY = 14.4f;
constexpr f32 kLargeX = 30.4f, kLargeY = 16.8f;

/// Walls and ceilings reach this far over the room's top, so that their tops are no place to
/// stand in the arena (a fighter knocked that high comes down inside).
constexpr f32 kAboveRoom = 12.0f;

/// The two walls of a walled room, `thickness` in from its sides, from `floor` up past its top.
void AddWalls(ArenaDef* a, f32 halfWidth, f32 halfHeight, f32 floor, f32 thickness = 1.6f) {
    a->pieces.push_back(Solid(-halfWidth, -halfWidth + thickness, halfHeight + kAboveRoom, floor));
    a->pieces.push_back(Solid(halfWidth - thickness, halfWidth, halfHeight + kAboveRoom, floor));
}

// 0xRRGGBB colours: ground, edge, one-way, hazard, kill, backdrop top to bottom, two accents.
constexpr Colours kSandstone = {
    0xb08850, 0xe0c080, 0xc09860, 0xe04020, 0x301808, {0x6890c8, 0x88a8d8, 0xa8c0e0, 0xd0c8b0}, 0xc8b090, 0xe8e0d0};
constexpr Colours kColosseumStone = {
    0x807060, 0xb0a088, 0x987858, 0xd03020, 0x200808, {0x483828, 0x584838, 0x685848, 0x786858}, 0x908070, 0x302418};
constexpr Colours kMarble = {0xa0a0b0, 0xe0e0f0, 0xc0b8a0, 0xd02828, 0x181020, {0x4870b0, 0x6890c8, 0x90b0d8, 0xc0d0e0},
                             0xf0f0f0, 0xd8d0c0};
constexpr Colours kMeadow = {0x6a4828, 0x58b040, 0x8a6838, 0xe03020, 0x102008, {0x58a0e8, 0x78b8f0, 0x98ccf4, 0xb8e0f8},
                             0xffffff, 0x4a8838};
constexpr Colours kCampfire = {
    0x4a3a2a, 0x6a8a40, 0x6a4a2a, 0xf08020, 0x100808, {0x080818, 0x101028, 0x181838, 0x202040}, 0xf0f0c0, 0x102018};
constexpr Colours kTown = {0x786048, 0xa08868, 0x885838, 0xd03828, 0x181010, {0x70a0d0, 0x90b8e0, 0xb0d0e8, 0xd0e0f0},
                           0xf0f0f0, 0x806858};
constexpr Colours kCards = {0x402020, 0x803838, 0xe8e0d0, 0xd02020, 0x100808, {0x301010, 0x401818, 0x502020, 0x602828},
                            0xc0a040, 0x802020};
constexpr Colours kStorm = {0x484058, 0x686080, 0x8070c0, 0x80e0ff, 0x080810, {0x100820, 0x201040, 0x301858, 0x402070},
                            0xc0c0ff, 0x8080c0};
constexpr Colours kAirshipTour = {
    0x705030, 0x906840, 0xa08050, 0xe04028, 0x080810, {0x88b0e0, 0xa0c0e8, 0xb8d0f0, 0xd0e0f8}, 0xf8f8ff, 0x507090};
constexpr Colours kSpringDeck = {
    0x686058, 0x908878, 0x50a0a0, 0xe03030, 0x100810, {0xe09050, 0xe8a868, 0xf0c080, 0xf8d8a0}, 0xfff0d0, 0x905838};
constexpr Colours kOssuary = {
    0x484848, 0x6a7a5a, 0xd8d0c0, 0x70e040, 0x081008, {0x081008, 0x101c14, 0x18281c, 0x203424}, 0xe8f0d0, 0x304838};
constexpr Colours kPond = {0x5a4428, 0x48a040, 0xc8b070, 0xe03020, 0x2060a0, {0x1c3048, 0x243c58, 0x2c4868, 0x345478},
                           0x142030, 0x50a060};
constexpr Colours kUnderground = {
    0x383848, 0x505868, 0x607080, 0xe03030, 0x1848a0, {0x080810, 0x101018, 0x181828, 0x202030}, 0x303040, 0x4080c0};
constexpr Colours kArmory = {0x585c68, 0x8890a0, 0x9a7850, 0xf06020, 0x100808, {0x282830, 0x343440, 0x404050, 0x4c4c60},
                             0x707888, 0xc06030};
constexpr Colours kBrewhall = {
    0x6a4020, 0x9a6030, 0xb07840, 0xf07020, 0x100800, {0x301808, 0x402010, 0x502818, 0x603020}, 0x804820, 0xf0c060};
constexpr Colours kLab = {0x405048, 0x608070, 0x70a088, 0x90f040, 0x103010, {0x102018, 0x182820, 0x203028, 0x283830},
                          0x406050, 0xa0f0a0};
constexpr Colours kCitadel = {
    0x402828, 0x804030, 0x705040, 0xff8020, 0xf05010, {0x180808, 0x281008, 0x401808, 0x602010}, 0x301010, 0xf08030};
constexpr Colours kLavaCave = {
    0x302020, 0x603828, 0x584030, 0xff8020, 0xf06010, {0x100404, 0x180808, 0x200c08, 0x30100c}, 0x402018, 0xf04010};
constexpr Colours kBrass = {0x987028, 0xd0a040, 0xb08830, 0xf0f0f0, 0x184880, {0x5080c0, 0x6090c8, 0x78a8d0, 0x90c0d8},
                            0x2060a0, 0xe0f0ff};
constexpr Colours kFrigate = {
    0x4a3828, 0x6a5038, 0x806040, 0xe03030, 0x102848, {0x101828, 0x182438, 0x203048, 0x283c58}, 0x203858, 0xd0d8e8};
constexpr Colours kGlacier = {
    0x607890, 0xe0f0ff, 0xa0d0f0, 0xe03030, 0x0c1830, {0x90b8e0, 0xa8c8e8, 0xc0d8f0, 0xd8e8f8}, 0xffffff, 0x80a0c0};
constexpr Colours kClockwork = {
    0x705830, 0xc09840, 0xa08048, 0xe04020, 0x100808, {0x302818, 0x3c3220, 0x483c28, 0x544630}, 0x887040, 0x605030};
constexpr Colours kPistons = {
    0x484850, 0x787888, 0x686870, 0xe04020, 0x200808, {0x181818, 0x202024, 0x28282c, 0x303034}, 0x505058, 0xa08040};
constexpr Colours kAerie = {0x785838, 0xa88860, 0x987850, 0xe03030, 0x100808, {0xe07050, 0xe89068, 0xf0b080, 0xf8d0a0},
                            0xfff0e0, 0x806050};
constexpr Colours kGalleon = {
    0x806040, 0xb08858, 0xa07848, 0xe03030, 0x100808, {0x4890e0, 0x68a8e8, 0x88c0f0, 0xa8d8f8}, 0xffffff, 0xe0e0e0};
constexpr Colours kSkiffs = {0x705038, 0x987048, 0x906848, 0xe03030, 0x100808, {0x503878, 0x805080, 0xc07070, 0xf0a070},
                             0xffe0c0, 0x603060};
constexpr Colours kTowerHub = {
    0x584868, 0x8878a0, 0x7868a0, 0xe03030, 0x100810, {0x201830, 0x282040, 0x302850, 0x383060}, 0x504070, 0xe0d080};
constexpr Colours kTowerShaft = {
    0x504858, 0x787080, 0x908060, 0xe03030, 0x100810, {0x181420, 0x201c2c, 0x282438, 0x302c44}, 0x403850, 0x8090d0};
constexpr Colours kMirrorRoom = {
    0x505070, 0xa0a8d0, 0xc0c8f0, 0xe03030, 0x100820, {0x181838, 0x202048, 0x282858, 0x303068}, 0x404878, 0xc0c8f0};

ArenaDef ColosseumFlat() {
    ArenaDef a;
    a.sides = kSides_Open;
    a.backdrop = kBackdrop_Hall;
    a.colours = kSandstone;
    a.pieces = {Solid(-19.2f, 19.2f, -9.6f, -14.4f), Solid(-15.2f, -12.0f, -8.0f, -9.6f),
                Solid(12.0f, 15.2f, -8.0f, -9.6f),   Ledge(-4.8f, 4.8f, -3.2f),
                Ledge(-24.0f, -20.8f, -12.0f),       Ledge(20.8f, 24.0f, -12.0f)};
    a.respawners[0] = {-8.0f, -9.6f};
    a.respawners[1] = {8.0f, -9.6f};
    a.respawners[2] = {-13.6f, -8.0f};
    a.respawners[3] = {13.6f, -8.0f};
    a.items = {{-4.0f, -9.6f}, {4.0f, -9.6f}, {0.0f, -3.2f}, {-17.6f, -9.6f}, {17.6f, -9.6f}};
    return a;
}

ArenaDef Colosseum() {
    ArenaDef a;
    a.backdrop = kBackdrop_Hall;
    a.colours = kColosseumStone;
    a.pieces = {Solid(-kSmallX, kSmallX, -8.0f, -kSmallY),
                Ledge(-13.6f, -7.2f, -3.2f),
                Ledge(7.2f, 13.6f, -3.2f),
                Ledge(-3.2f, 3.2f, 1.6f),
                Solid(-18.4f, -15.2f, 1.6f, 0.8f),
                Solid(15.2f, 18.4f, 1.6f, 0.8f)};
    AddWalls(&a, kSmallX, kSmallY, -8.0f);
    a.respawners[0] = {-12.0f, -8.0f};
    a.respawners[1] = {12.0f, -8.0f};
    a.respawners[2] = {-10.4f, -3.2f};
    a.respawners[3] = {10.4f, -3.2f};
    a.items = {{-4.0f, -8.0f}, {4.0f, -8.0f}, {0.0f, 1.6f}, {-16.0f, -8.0f}, {16.0f, -8.0f}};
    return a;
}

ArenaDef Colosseum3Plats() {
    ArenaDef a;
    a.sides = kSides_Open;
    a.backdrop = kBackdrop_Sky;
    a.colours = kMarble;
    a.pieces = {Solid(-20.8f, 20.8f, -10.4f, -kMediumY), Ledge(-16.0f, -7.2f, -5.6f), Ledge(7.2f, 16.0f, -5.6f),
                Ledge(-4.8f, 4.8f, -0.8f)};
    a.respawners[0] = {-8.0f, -10.4f};
    a.respawners[1] = {8.0f, -10.4f};
    a.respawners[2] = {-11.2f, -5.6f};
    a.respawners[3] = {11.2f, -5.6f};
    a.items = {{0.0f, -10.4f}, {-14.4f, -10.4f}, {14.4f, -10.4f}, {0.0f, -0.8f}};
    return a;
}

ArenaDef Plains() {
    ArenaDef a;
    a.sides = kSides_Open;
    a.backdrop = kBackdrop_Sky;
    a.colours = kMeadow;
    a.pieces = {Solid(-17.6f, 17.6f, -8.0f, -kSmallY), Solid(-6.4f, 6.4f, -6.4f, -8.0f),
                Solid(-3.2f, 3.2f, -4.8f, -6.4f), Ledge(-14.4f, -8.8f, -2.4f), Ledge(8.8f, 14.4f, -0.8f)};
    a.respawners[0] = {-12.0f, -8.0f};
    a.respawners[1] = {12.0f, -8.0f};
    a.respawners[2] = {-4.8f, -6.4f};
    a.respawners[3] = {4.8f, -6.4f};
    a.items = {{0.0f, -4.8f}, {-11.2f, -2.4f}, {11.6f, -0.8f}, {-15.2f, -8.0f}, {15.2f, -8.0f}};
    return a;
}

ArenaDef ColosseumFlatSmall() {
    ArenaDef a;
    a.sides = kSides_Open;
    a.backdrop = kBackdrop_Night;
    a.colours = kCampfire;
    a.pieces = {Solid(-16.0f, 16.0f, -8.0f, -kSmallY), Hurts(-0.8f, 0.8f, -7.2f, -8.0f),
                Solid(12.8f, 16.0f, -5.6f, -8.0f), Ledge(-12.8f, -6.4f, -3.2f), Ledge(5.6f, 11.2f, -2.4f)};
    a.respawners[0] = {-10.4f, -8.0f};
    a.respawners[1] = {8.0f, -8.0f};
    a.respawners[2] = {-9.6f, -3.2f};
    a.respawners[3] = {8.4f, -2.4f};
    a.items = {{-4.8f, -8.0f}, {4.8f, -8.0f}, {14.4f, -5.6f}, {-14.4f, -8.0f}};
    return a;
}

ArenaDef Village() {
    ArenaDef a;
    a.backdrop = kBackdrop_Town;
    a.colours = kTown;
    a.pieces = {Solid(-kMediumX, kMediumX, -10.4f, -kMediumY),
                Solid(-24.0f, -18.4f, -4.8f, -10.4f),
                Solid(18.4f, 24.0f, -4.8f, -10.4f),
                Solid(-1.6f, 1.6f, -8.8f, -10.4f),
                Ledge(-14.4f, -8.0f, -5.6f),
                Ledge(8.0f, 14.4f, -5.6f),
                Solid(-5.6f, 5.6f, -0.8f, -1.6f),
                Ledge(-24.0f, -19.2f, 0.8f),
                Ledge(19.2f, 24.0f, 0.8f)};
    AddWalls(&a, kMediumX, kMediumY, -10.4f);
    // The hazard guard fights from the market roof, walking between its ends.
    a.hazards = {{kHazard_Guard, 0.0f, -0.8f}};
    a.respawners[0] = {-12.0f, -10.4f};
    a.respawners[1] = {12.0f, -10.4f};
    a.respawners[2] = {-21.2f, -4.8f};
    a.respawners[3] = {21.2f, -4.8f};
    a.items = {{-6.4f, -10.4f}, {6.4f, -10.4f}, {-11.2f, -5.6f}, {11.2f, -5.6f}, {-20.0f, 0.8f}};
    return a;
}

ArenaDef CardHouse() {
    ArenaDef a;
    a.backdrop = kBackdrop_Hall;
    a.colours = kCards;
    a.pieces = {Solid(-kMediumX, kMediumX, -10.4f, -kMediumY),
                Ledge(-17.6f, -9.6f, -5.6f),
                Ledge(-4.0f, 4.0f, -5.6f),
                Ledge(9.6f, 17.6f, -5.6f),
                Ledge(-10.4f, -3.2f, -0.8f),
                Ledge(3.2f, 10.4f, -0.8f),
                Ledge(-3.2f, 3.2f, 4.0f)};
    AddWalls(&a, kMediumX, kMediumY, -10.4f);
    a.respawners[0] = {-8.0f, -10.4f};
    a.respawners[1] = {8.0f, -10.4f};
    a.respawners[2] = {-13.6f, -5.6f};
    a.respawners[3] = {13.6f, -5.6f};
    a.items = {{0.0f, -5.6f}, {-6.4f, -0.8f}, {6.4f, -0.8f}, {0.0f, 4.0f}, {-20.0f, -10.4f}, {20.0f, -10.4f}};
    return a;
}

ArenaDef Bolt() {
    ArenaDef a;
    a.sides = kSides_Open;
    a.backdrop = kBackdrop_Night;
    a.colours = kStorm;
    a.pieces = {Solid(-14.4f, 14.4f, -10.4f, -kMediumY),
                Solid(-12.8f, -10.4f, -5.6f, -10.4f),
                Solid(10.4f, 12.8f, -5.6f, -10.4f),
                Ledge(-20.8f, -16.0f, -7.2f),
                Ledge(16.0f, 20.8f, -7.2f),
                Ledge(-4.0f, 4.0f, -3.2f),
                Hurts(-6.4f, -4.8f, -9.6f, -10.4f),
                Hurts(4.8f, 6.4f, -9.6f, -10.4f)};
    a.respawners[0] = {-8.4f, -10.4f};
    a.respawners[1] = {8.4f, -10.4f};
    a.respawners[2] = {-18.4f, -7.2f};
    a.respawners[3] = {18.4f, -7.2f};
    a.items = {{0.0f, -10.4f}, {0.0f, -3.2f}, {-11.6f, -5.6f}, {11.6f, -5.6f}};
    return a;
}

ArenaDef VuvavaruvTour() {
    ArenaDef a;
    a.backdrop = kBackdrop_Sky;
    a.colours = kAirshipTour;
    a.pieces = {Solid(-kSmallX, -6.4f, -8.0f, -kSmallY), Solid(6.4f, kSmallX, -8.0f, -kSmallY),
                Kill(-6.4f, 6.4f, -11.2f, -kSmallY), Solid(-18.4f, -14.4f, -1.6f, -2.4f), Ledge(-11.2f, -5.6f, -3.2f)};
    AddWalls(&a, kSmallX, kSmallY, -8.0f);
    // A ferry over the pit and a lift by the right wall.
    a.movers = {{-3.2f, -8.0f, 3.2f, -8.0f, 2.4f, 3.0f}, {13.6f, -4.0f, 13.6f, 1.6f, 2.4f, 3.0f}};
    a.respawners[0] = {-12.0f, -8.0f};
    a.respawners[1] = {10.4f, -8.0f};
    a.respawners[2] = {-16.4f, -1.6f};
    a.respawners[3] = {-8.4f, -3.2f};
    a.items = {{-10.4f, -8.0f}, {8.8f, -8.0f}, {16.8f, -8.0f}, {-16.8f, -8.0f}};
    return a;
}

ArenaDef VuvavaruvSprings() {
    ArenaDef a;
    a.backdrop = kBackdrop_Sky;
    a.colours = kSpringDeck;
    a.pieces = {Solid(-kLargeX, kLargeX, -12.8f, -kLargeY),
                Ledge(-24.0f, -16.0f, -7.2f),
                Ledge(-4.8f, 4.8f, -7.2f),
                Ledge(16.0f, 24.0f, -7.2f),
                Ledge(-14.4f, -7.2f, -2.4f),
                Ledge(7.2f, 14.4f, -2.4f),
                Ledge(-27.2f, -19.2f, 2.4f),
                Ledge(-4.0f, 4.0f, 2.4f),
                Ledge(19.2f, 27.2f, 2.4f)};
    AddWalls(&a, kLargeX, kLargeY, -12.8f);
    // Springs by the walls throw whoever lands on them up to the high decks.
    a.springs = {{-24.0f, -12.8f, 9.5f}, {24.0f, -12.8f, 9.5f}, {0.0f, -12.8f, 9.5f}};
    a.respawners[0] = {-12.0f, -12.8f};
    a.respawners[1] = {12.0f, -12.8f};
    a.respawners[2] = {-20.0f, -7.2f};
    a.respawners[3] = {20.0f, -7.2f};
    a.items = {{-6.4f, -12.8f}, {0.0f, -7.2f},  {-10.8f, -2.4f}, {10.8f, -2.4f},
               {0.0f, 2.4f},    {-23.2f, 2.4f}, {23.2f, 2.4f}};
    return a;
}

ArenaDef VillageOfDeath() {
    ArenaDef a;
    a.backdrop = kBackdrop_Night;
    a.colours = kOssuary;
    a.pieces = {Solid(-kLargeX, -14.4f, -12.8f, -kLargeY),
                Solid(-8.0f, 8.0f, -12.8f, -kLargeY),
                Solid(14.4f, kLargeX, -12.8f, -kLargeY),
                Kill(-14.4f, -8.0f, -16.0f, -kLargeY),
                Kill(8.0f, 14.4f, -16.0f, -kLargeY),
                Solid(-4.0f, 4.0f, -8.0f, -12.8f),
                Solid(-24.0f, -22.4f, -11.2f, -12.8f),
                Solid(22.4f, 24.0f, -11.2f, -12.8f),
                Ledge(-16.8f, -9.6f, -5.6f),
                Ledge(9.6f, 16.8f, -5.6f),
                Ledge(-3.2f, 3.2f, -2.4f),
                Ledge(-28.8f, -22.4f, -4.0f),
                Ledge(22.4f, 28.8f, -4.0f)};
    AddWalls(&a, kLargeX, kLargeY, -12.8f);
    a.respawners[0] = {-19.2f, -12.8f};
    a.respawners[1] = {19.2f, -12.8f};
    a.respawners[2] = {0.0f, -8.0f};
    a.respawners[3] = {-25.6f, -4.0f};
    a.items = {{-26.4f, -12.8f}, {26.4f, -12.8f}, {-13.2f, -5.6f}, {13.2f, -5.6f}, {0.0f, -2.4f}, {25.6f, -4.0f}};
    return a;
}

ArenaDef VevavuzuPond() {
    ArenaDef a;
    a.backdrop = kBackdrop_Forest;
    a.colours = kPond;
    a.pieces = {Solid(-kMediumX, -11.2f, -10.4f, -kMediumY),
                Solid(11.2f, kMediumX, -10.4f, -kMediumY),
                Kill(-11.2f, 11.2f, -12.8f, -kMediumY),
                Ledge(-8.8f, -4.8f, -10.4f),
                Ledge(4.8f, 8.8f, -10.4f),
                Ledge(-22.4f, -16.0f, -4.8f),
                Ledge(16.0f, 22.4f, -4.8f),
                Ledge(-4.0f, 4.0f, -5.6f)};
    AddWalls(&a, kMediumX, kMediumY, -10.4f);
    // A lily pad drifting over the middle of the pond.
    a.movers = {{-2.4f, -9.6f, 2.4f, -9.6f, 1.6f, 3.5f}};
    // The pond king sits in the pond and takes his turns at the fighters.
    a.hazards = {{kHazard_PondKing, 0.0f, -12.8f}};
    a.respawners[0] = {-17.6f, -10.4f};
    a.respawners[1] = {17.6f, -10.4f};
    a.respawners[2] = {-19.2f, -4.8f};
    a.respawners[3] = {19.2f, -4.8f};
    a.items = {{-14.4f, -10.4f}, {14.4f, -10.4f}, {-6.8f, -10.4f}, {6.8f, -10.4f}, {0.0f, -5.6f}};
    return a;
}

ArenaDef VevavuzuUnderground() {
    ArenaDef a;
    a.backdrop = kBackdrop_Cave;
    a.colours = kUnderground;
    a.pieces = {Solid(-kLargeX, kLargeX, kLargeY + kAboveRoom, 14.4f),
                Solid(-16.0f, -12.8f, 14.4f, 10.4f),
                Solid(12.8f, 16.0f, 14.4f, 10.4f),
                Solid(-28.8f, -16.0f, -9.6f, -kLargeY),
                Solid(-16.0f, -6.4f, -12.8f, -kLargeY),
                Kill(-6.4f, 6.4f, -15.2f, -kLargeY),
                Solid(6.4f, 16.0f, -12.8f, -kLargeY),
                Solid(16.0f, 28.8f, -9.6f, -kLargeY),
                Solid(-22.4f, -17.6f, -3.2f, -4.8f),
                Solid(17.6f, 22.4f, -3.2f, -4.8f),
                Ledge(-3.2f, 3.2f, -8.8f),
                Ledge(-12.8f, -7.2f, 0.8f),
                Ledge(7.2f, 12.8f, 0.8f),
                Solid(-2.4f, 2.4f, 4.8f, 3.2f)};
    AddWalls(&a, kLargeX, 14.4f, -kLargeY);
    a.respawners[0] = {-22.4f, -9.6f};
    a.respawners[1] = {22.4f, -9.6f};
    a.respawners[2] = {-11.2f, -12.8f};
    a.respawners[3] = {11.2f, -12.8f};
    a.items = {{0.0f, -8.8f}, {-20.0f, -3.2f}, {20.0f, -3.2f}, {0.0f, 4.8f}, {-10.0f, 0.8f}, {10.0f, 0.8f}};
    return a;
}

ArenaDef Armory() {
    ArenaDef a;
    a.backdrop = kBackdrop_Hall;
    a.colours = kArmory;
    a.pieces = {Solid(-kLargeX, kLargeX, -12.8f, -kLargeY),
                Solid(-20.8f, -17.6f, -9.6f, -12.8f),
                Solid(17.6f, 20.8f, -9.6f, -12.8f),
                Ledge(-28.8f, -22.4f, -7.2f),
                Ledge(22.4f, 28.8f, -7.2f),
                Ledge(-28.8f, -22.4f, -1.6f),
                Ledge(22.4f, 28.8f, -1.6f),
                Ledge(-16.0f, -9.6f, -6.4f),
                Ledge(9.6f, 16.0f, -6.4f),
                Ledge(-6.4f, 6.4f, -4.0f),
                Hurts(-2.4f, 2.4f, -12.0f, -12.8f)};
    AddWalls(&a, kLargeX, kLargeY, -12.8f);
    a.respawners[0] = {-12.0f, -12.8f};
    a.respawners[1] = {12.0f, -12.8f};
    a.respawners[2] = {-25.6f, -7.2f};
    a.respawners[3] = {25.6f, -7.2f};
    a.items = {{-6.4f, -12.8f}, {6.4f, -12.8f},  {0.0f, -4.0f}, {-25.6f, -1.6f},
               {25.6f, -1.6f},  {-12.8f, -6.4f}, {12.8f, -6.4f}};
    return a;
}

ArenaDef Brewhall() {
    ArenaDef a;
    a.backdrop = kBackdrop_Hall;
    a.colours = kBrewhall;
    a.pieces = {Solid(-kSmallX, kSmallX, -8.0f, -kSmallY),
                Solid(8.0f, 16.0f, -5.6f, -8.0f),
                Solid(-18.4f, -16.0f, -5.6f, -8.0f),
                Ledge(-14.4f, -8.8f, -5.6f),
                Ledge(-16.0f, -9.6f, -0.8f),
                Ledge(9.6f, 16.0f, -0.8f),
                Ledge(-4.8f, 4.8f, 2.4f)};
    AddWalls(&a, kSmallX, kSmallY, -8.0f);
    // The cauldrons hung from the rafters drop on whoever walks under them.
    a.hazards = {{kHazard_DropCauldron, -4.0f, 8.0f}, {kHazard_DropCauldron, 4.0f, 8.0f}};
    a.respawners[0] = {-4.0f, -8.0f};
    a.respawners[1] = {4.0f, -8.0f};
    a.respawners[2] = {12.0f, -5.6f};
    a.respawners[3] = {-11.6f, -5.6f};
    a.items = {{0.0f, -8.0f}, {-12.8f, -0.8f}, {12.8f, -0.8f}, {0.0f, 2.4f}, {-17.2f, -5.6f}};
    return a;
}

ArenaDef AlchemyLab() {
    ArenaDef a;
    a.backdrop = kBackdrop_Works;
    a.colours = kLab;
    a.pieces = {Solid(-kLargeX, kLargeX, -12.8f, -kLargeY),
                Solid(-20.8f, -14.4f, -8.8f, -12.8f),
                Solid(14.4f, 20.8f, -8.8f, -12.8f),
                Hurts(-20.0f, -15.2f, -8.0f, -8.8f),
                Hurts(15.2f, 20.0f, -8.0f, -8.8f),
                Ledge(-8.0f, 8.0f, -8.0f),
                Ledge(-28.8f, -22.4f, -6.4f),
                Ledge(22.4f, 28.8f, -6.4f),
                Ledge(-16.0f, -8.0f, -3.2f),
                Ledge(8.0f, 16.0f, -3.2f),
                Ledge(-4.0f, 4.0f, 1.6f)};
    AddWalls(&a, kLargeX, kLargeY, -12.8f);
    a.respawners[0] = {-25.6f, -12.8f};
    a.respawners[1] = {25.6f, -12.8f};
    a.respawners[2] = {-4.0f, -12.8f};
    a.respawners[3] = {4.0f, -12.8f};
    a.items = {{0.0f, -8.0f}, {-12.0f, -3.2f}, {12.0f, -3.2f}, {0.0f, 1.6f}, {-25.6f, -6.4f}, {25.6f, -6.4f}};
    return a;
}

/// The citadel's lava lies under the middle of its room, three bodies wide; the castle's own
/// rules flag them left, middle and right by their places.
ArenaDef CinderCitadel() {
    ArenaDef a;
    a.centreX = tbSampleLevel::kLavaX[1];
    const auto lava = [&a](int32 i) {
        const f32 x = tbSampleLevel::kLavaX[i] - a.centreX;
        return Kill(x - 0.8f, x + 0.8f, -15.2f, -kLargeY);
    };
    a.sides = kSides_Open;
    a.backdrop = kBackdrop_Castle;
    a.colours = kCitadel;
    a.killLayer = "death_lava";
    a.pieces = {Solid(-24.0f, -2.4f, -12.8f, -kLargeY),
                Solid(2.4f, 24.0f, -12.8f, -kLargeY),
                lava(0),
                lava(1),
                lava(2),
                Solid(-20.8f, -16.0f, -7.2f, -12.8f),
                Solid(16.0f, 20.8f, -7.2f, -12.8f),
                Ledge(-5.6f, 5.6f, -7.2f),
                Ledge(-11.2f, -6.4f, -2.4f),
                Ledge(6.4f, 11.2f, -2.4f),
                Ledge(-3.2f, 3.2f, 2.4f),
                Hurts(-12.0f, -9.6f, -12.0f, -12.8f),
                Hurts(9.6f, 12.0f, -12.0f, -12.8f),
                Ledge(-28.0f, -25.6f, -14.4f),
                Ledge(25.6f, 28.0f, -14.4f)};
    a.respawners[0] = {-13.6f, -12.8f};
    a.respawners[1] = {13.6f, -12.8f};
    a.respawners[2] = {-18.4f, -7.2f};
    a.respawners[3] = {18.4f, -7.2f};
    a.items = {{-6.4f, -12.8f}, {6.4f, -12.8f}, {0.0f, -7.2f}, {0.0f, 2.4f}, {-8.8f, -2.4f}, {8.8f, -2.4f}};
    return a;
}

ArenaDef CinderCitadelCaves() {
    ArenaDef a;
    a.backdrop = kBackdrop_Cave;
    a.colours = kLavaCave;
    a.pieces = {Solid(-kLargeX, kLargeX, kLargeY + kAboveRoom, 14.4f),
                Solid(-28.8f, -17.6f, -11.2f, -kLargeY),
                Kill(-17.6f, -11.2f, -15.2f, -kLargeY),
                Solid(-11.2f, 11.2f, -12.8f, -kLargeY),
                Kill(11.2f, 17.6f, -15.2f, -kLargeY),
                Solid(17.6f, 28.8f, -11.2f, -kLargeY),
                Solid(-3.2f, 3.2f, -9.6f, -12.8f),
                Solid(-24.0f, -19.2f, -4.8f, -6.4f),
                Solid(19.2f, 24.0f, -4.8f, -6.4f),
                Ledge(-12.8f, -6.4f, -1.6f),
                Ledge(6.4f, 12.8f, -1.6f),
                Ledge(-3.2f, 3.2f, 3.2f)};
    AddWalls(&a, kLargeX, 14.4f, -kLargeY);
    // A raft of rock drifts from one lava pool to the other.
    a.movers = {{-14.4f, -8.0f, 14.4f, -8.0f, 2.4f, 6.0f}};
    a.respawners[0] = {-23.2f, -11.2f};
    a.respawners[1] = {23.2f, -11.2f};
    a.respawners[2] = {-7.2f, -12.8f};
    a.respawners[3] = {7.2f, -12.8f};
    a.items = {{0.0f, -9.6f}, {-21.6f, -4.8f}, {21.6f, -4.8f}, {0.0f, 3.2f}, {-9.6f, -1.6f}, {9.6f, -1.6f}};
    return a;
}

ArenaDef BrassNarwhal() {
    ArenaDef a;
    a.sides = kSides_Open;
    a.backdrop = kBackdrop_Sea;
    a.colours = kBrass;
    a.pieces = {Kill(-kLargeX, kLargeX, -15.2f, -kLargeY),
                Solid(-22.4f, 22.4f, -11.2f, -15.2f),
                Solid(-4.0f, 4.0f, -5.6f, -11.2f),
                Ledge(-1.6f, 1.6f, 0.0f),
                Ledge(-28.8f, -20.8f, -6.4f),
                Ledge(20.8f, 28.8f, -6.4f),
                Ledge(-16.0f, -9.6f, -4.0f),
                Ledge(9.6f, 16.0f, -4.0f),
                Hurts(-13.6f, -12.0f, -10.4f, -11.2f),
                Hurts(12.0f, 13.6f, -10.4f, -11.2f)};
    a.respawners[0] = {-17.6f, -11.2f};
    a.respawners[1] = {17.6f, -11.2f};
    a.respawners[2] = {0.0f, -5.6f};
    a.respawners[3] = {-24.8f, -6.4f};
    a.items = {{-8.0f, -11.2f}, {8.0f, -11.2f}, {-12.8f, -4.0f}, {12.8f, -4.0f}, {0.0f, 0.0f}, {24.8f, -6.4f}};
    return a;
}

ArenaDef DerelictFrigate() {
    ArenaDef a;
    a.sides = kSides_Open;
    a.backdrop = kBackdrop_Sea;
    a.colours = kFrigate;
    a.pieces = {Kill(-kMediumX, kMediumX, -13.6f, -kMediumY),
                Solid(-20.8f, 20.8f, -9.6f, -13.6f),
                Solid(-20.8f, -14.4f, -5.6f, -9.6f),
                Solid(14.4f, 20.8f, -5.6f, -9.6f),
                Ledge(-10.4f, -5.6f, -4.8f),
                Ledge(5.6f, 10.4f, -4.8f),
                Ledge(-3.2f, 3.2f, -0.8f)};
    // The deck's switch floats a raft of logs out on one side or the other.
    a.switches = {{0.0f, -9.6f, {Solid(-25.6f, -20.8f, -9.6f, -11.2f)}, {Solid(20.8f, 25.6f, -9.6f, -11.2f)}}};
    a.respawners[0] = {-8.0f, -9.6f};
    a.respawners[1] = {8.0f, -9.6f};
    a.respawners[2] = {-17.6f, -5.6f};
    a.respawners[3] = {17.6f, -5.6f};
    a.items = {{-4.0f, -9.6f}, {4.0f, -9.6f}, {0.0f, -0.8f}, {-8.0f, -4.8f}, {8.0f, -4.8f}};
    return a;
}

ArenaDef PlainsTransform() {
    ArenaDef a;
    a.sides = kSides_Open;
    a.backdrop = kBackdrop_Sky;
    a.colours = kGlacier;
    a.pieces = {Solid(-17.6f, 17.6f, -10.4f, -kMediumY), Ledge(-4.0f, 4.0f, -4.0f), Ledge(-24.0f, -19.2f, -8.8f),
                Ledge(19.2f, 24.0f, -8.8f)};
    // Two glaciers rise and sink against each other: the arena's shape changes all the while.
    a.movers = {{-11.2f, -6.4f, -11.2f, -0.8f, 3.2f, 5.0f}, {11.2f, -0.8f, 11.2f, -6.4f, 3.2f, 5.0f}};
    a.respawners[0] = {-6.4f, -10.4f};
    a.respawners[1] = {6.4f, -10.4f};
    a.respawners[2] = {-14.4f, -10.4f};
    a.respawners[3] = {14.4f, -10.4f};
    a.items = {{0.0f, -10.4f}, {0.0f, -4.0f}, {-21.6f, -8.8f}, {21.6f, -8.8f}};
    return a;
}

ArenaDef GearworkSpire() {
    ArenaDef a;
    a.backdrop = kBackdrop_Works;
    a.colours = kClockwork;
    a.pieces = {Solid(-kMediumX, kMediumX, -10.4f, -kMediumY), Ledge(-20.8f, -14.4f, -5.6f), Ledge(14.4f, 20.8f, -5.6f),
                Ledge(-22.4f, -17.6f, -0.8f), Ledge(17.6f, 22.4f, -0.8f)};
    AddWalls(&a, kMediumX, kMediumY, -10.4f);
    // Two cog teeth pass each other, one low and one high.
    a.movers = {{-8.0f, -5.6f, 8.0f, -5.6f, 2.4f, 4.0f}, {8.0f, -0.8f, -8.0f, -0.8f, 2.4f, 4.0f}};
    a.hazards = {{kHazard_RollingWheel, 4.0f, -10.4f}};
    a.respawners[0] = {-12.0f, -10.4f};
    a.respawners[1] = {12.0f, -10.4f};
    a.respawners[2] = {-17.6f, -5.6f};
    a.respawners[3] = {17.6f, -5.6f};
    a.items = {{0.0f, -10.4f}, {-20.0f, -0.8f}, {20.0f, -0.8f}, {-20.0f, -10.4f}, {20.0f, -10.4f}};
    return a;
}

ArenaDef GearworkPistons() {
    ArenaDef a;
    a.backdrop = kBackdrop_Works;
    a.colours = kPistons;
    a.pieces = {Solid(-28.8f, -19.2f, -12.8f, -kLargeY),
                Solid(-12.8f, -3.2f, -12.8f, -kLargeY),
                Solid(3.2f, 12.8f, -12.8f, -kLargeY),
                Solid(19.2f, 28.8f, -12.8f, -kLargeY),
                Kill(-19.2f, -12.8f, -16.0f, -kLargeY),
                Kill(-3.2f, 3.2f, -16.0f, -kLargeY),
                Kill(12.8f, 19.2f, -16.0f, -kLargeY),
                Ledge(-24.0f, -17.6f, -8.0f),
                Ledge(17.6f, 24.0f, -8.0f),
                Ledge(-14.4f, -11.2f, -4.8f),
                Ledge(11.2f, 14.4f, -4.8f),
                Ledge(-8.0f, 8.0f, -1.6f)};
    AddWalls(&a, kLargeX, kLargeY, -kLargeY);
    // The pistons rise out of their shafts and sink back, out of step with each other.
    a.movers = {{-16.0f, -14.4f, -16.0f, -6.4f, 2.4f, 2.5f},
                {0.0f, -6.4f, 0.0f, -14.4f, 2.4f, 2.5f},
                {16.0f, -14.4f, 16.0f, -6.4f, 2.4f, 2.5f}};
    a.respawners[0] = {-24.0f, -12.8f};
    a.respawners[1] = {24.0f, -12.8f};
    a.respawners[2] = {-8.0f, -12.8f};
    a.respawners[3] = {8.0f, -12.8f};
    a.items = {{-24.0f, -12.8f}, {24.0f, -12.8f}, {0.0f, -1.6f}, {-20.8f, -8.0f}, {20.8f, -8.0f}};
    return a;
}

ArenaDef Hawfel() {
    ArenaDef a;
    a.sides = kSides_Wrapped;
    a.backdrop = kBackdrop_Sky;
    a.colours = kAerie;
    a.pieces = {Solid(-kMediumX, -8.0f, -10.4f, -12.0f),
                Solid(8.0f, kMediumX, -10.4f, -12.0f),
                Ledge(-4.8f, 4.8f, -7.2f),
                Ledge(-19.2f, -12.8f, -4.8f),
                Ledge(12.8f, 19.2f, -4.8f),
                Ledge(-3.2f, 3.2f, -1.6f),
                Ledge(-kMediumX, -22.4f, 0.8f),
                Ledge(22.4f, kMediumX, 0.8f)};
    a.respawners[0] = {-16.0f, -10.4f};
    a.respawners[1] = {16.0f, -10.4f};
    a.respawners[2] = {-16.0f, -4.8f};
    a.respawners[3] = {16.0f, -4.8f};
    a.items = {{-20.0f, -10.4f}, {20.0f, -10.4f}, {0.0f, -7.2f}, {0.0f, -1.6f}};
    return a;
}

ArenaDef SkyGalleon() {
    ArenaDef a;
    a.sides = kSides_Open;
    a.backdrop = kBackdrop_Sky;
    a.colours = kGalleon;
    a.pieces = {Solid(-17.6f, 17.6f, -9.6f, -12.8f),
                Solid(-17.6f, -11.2f, -6.4f, -9.6f),
                Solid(11.2f, 17.6f, -6.4f, -9.6f),
                Ledge(-9.6f, -3.2f, -4.0f),
                Ledge(3.2f, 9.6f, -4.0f),
                Ledge(-2.4f, 2.4f, 0.8f),
                Ledge(-24.0f, -20.0f, -8.0f),
                Ledge(20.0f, 24.0f, -8.0f)};
    a.respawners[0] = {-6.4f, -9.6f};
    a.respawners[1] = {6.4f, -9.6f};
    a.respawners[2] = {-14.4f, -6.4f};
    a.respawners[3] = {14.4f, -6.4f};
    a.items = {{0.0f, -9.6f}, {0.0f, 0.8f}, {-6.4f, -4.0f}, {6.4f, -4.0f}, {-22.0f, -8.0f}, {22.0f, -8.0f}};
    return a;
}

ArenaDef SkyGalleonSkiffs() {
    ArenaDef a;
    a.sides = kSides_Open;
    a.backdrop = kBackdrop_Sky;
    a.colours = kSkiffs;
    a.pieces = {Solid(-8.0f, 8.0f, -8.8f, -10.4f), Ledge(-4.8f, 4.8f, -4.8f), Ledge(-14.4f, -11.2f, -10.4f),
                Ledge(11.2f, 14.4f, -10.4f)};
    // Skiffs bob on either side and a third crosses high over the raft.
    a.movers = {{-18.4f, -9.6f, -18.4f, -3.2f, 2.4f, 3.0f},
                {18.4f, -3.2f, 18.4f, -9.6f, 2.4f, 3.0f},
                {-12.0f, -0.8f, 12.0f, -0.8f, 2.4f, 6.0f}};
    a.respawners[0] = {-6.4f, -8.8f};
    a.respawners[1] = {6.4f, -8.8f};
    a.respawners[2] = {-2.4f, -4.8f};
    a.respawners[3] = {2.4f, -4.8f};
    a.items = {{0.0f, -8.8f}, {0.0f, -4.8f}, {-12.8f, -10.4f}, {12.8f, -10.4f}};
    return a;
}

ArenaDef TowerHub() {
    ArenaDef a;
    a.backdrop = kBackdrop_Tower;
    a.colours = kTowerHub;
    a.pieces = {Solid(-kMediumX, kMediumX, -10.4f, -kMediumY),
                Solid(-24.0f, -12.0f, -5.6f, -6.4f),
                Solid(12.0f, 24.0f, -5.6f, -6.4f),
                Solid(-10.4f, -8.8f, -8.8f, -10.4f),
                Solid(8.8f, 10.4f, -8.8f, -10.4f),
                Ledge(-8.0f, 8.0f, -0.8f),
                Ledge(-3.2f, 3.2f, 4.0f)};
    AddWalls(&a, kMediumX, kMediumY, -10.4f);
    a.respawners[0] = {-4.0f, -10.4f};
    a.respawners[1] = {4.0f, -10.4f};
    a.respawners[2] = {-18.4f, -5.6f};
    a.respawners[3] = {18.4f, -5.6f};
    a.items = {{-18.4f, -10.4f}, {18.4f, -10.4f}, {0.0f, -0.8f}, {0.0f, 4.0f}, {-16.0f, -5.6f}, {16.0f, -5.6f}};
    return a;
}

ArenaDef Tower3() {
    ArenaDef a;
    a.backdrop = kBackdrop_Tower;
    a.colours = kTowerShaft;
    a.pieces = {Solid(-22.4f, -4.8f, -10.4f, -12.0f),
                Solid(4.8f, 22.4f, -10.4f, -12.0f),
                Ledge(-17.6f, -9.6f, -5.6f),
                Ledge(9.6f, 17.6f, -5.6f),
                Ledge(-4.8f, 4.8f, -1.6f),
                Ledge(-17.6f, -11.2f, 2.4f),
                Ledge(11.2f, 17.6f, 2.4f),
                Solid(-22.4f, -19.2f, 6.4f, 5.6f),
                Solid(19.2f, 22.4f, 6.4f, 5.6f)};
    AddWalls(&a, kMediumX, kMediumY, -kMediumY, 3.2f);
    // The shaft's middle is open: whoever falls through it comes back in at the top.
    a.wrapGap = {-4.8f, 4.8f};
    a.respawners[0] = {-13.6f, -10.4f};
    a.respawners[1] = {13.6f, -10.4f};
    a.respawners[2] = {-13.6f, -5.6f};
    a.respawners[3] = {13.6f, -5.6f};
    a.items = {{-8.0f, -10.4f}, {8.0f, -10.4f}, {0.0f, -1.6f}, {-14.4f, 2.4f}, {14.4f, 2.4f}};
    return a;
}

ArenaDef GigaMirrorRoom() {
    ArenaDef a;
    a.sides = kSides_Wrapped;
    a.backdrop = kBackdrop_Mirror;
    a.colours = kMirrorRoom;
    a.pieces = {Solid(-kMediumX, kMediumX, -10.4f, -kMediumY),
                Ledge(-4.0f, 4.0f, -5.6f),
                Ledge(-14.4f, -7.2f, -1.6f),
                Ledge(7.2f, 14.4f, -1.6f),
                Ledge(-4.0f, 4.0f, 2.4f),
                Ledge(-kMediumX, -20.8f, -5.6f),
                Ledge(20.8f, kMediumX, -5.6f),
                Ledge(-20.8f, -17.6f, 2.4f),
                Ledge(17.6f, 20.8f, 2.4f)};
    a.respawners[0] = {-12.0f, -10.4f};
    a.respawners[1] = {12.0f, -10.4f};
    a.respawners[2] = {-4.8f, -10.4f};
    a.respawners[3] = {4.8f, -10.4f};
    a.items = {{0.0f, -5.6f}, {0.0f, 2.4f}, {-10.8f, -1.6f}, {10.8f, -1.6f}, {-23.2f, -5.6f}};
    return a;
}

struct ArenaRow {
    int32 state;
    ArenaDef (*make)();
};
constexpr ArenaRow kArenaRows[] = {
    {GAMESTATE_BATTLE_COLOSSEUM_FLAT, &ColosseumFlat},
    {GAMESTATE_BATTLE_COLOSSEUM, &Colosseum},
    {GAMESTATE_BATTLE_COLOSSEUM_3PLATS, &Colosseum3Plats},
    {GAMESTATE_BATTLE_PLAINS, &Plains},
    {GAMESTATE_BATTLE_COLOSSEUM_FLAT_SMALL, &ColosseumFlatSmall},
    {GAMESTATE_BATTLE_VILLAGE, &Village},
    {GAMESTATE_BATTLE_CARD_HOUSE, &CardHouse},
    {GAMESTATE_BATTLE_BOLT, &Bolt},
    {GAMESTATE_BATTLE_VUVAVARUV2, &VuvavaruvTour},
    {GAMESTATE_BATTLE_VUVAVARUV, &VuvavaruvSprings},
    {GAMESTATE_BATTLE_VILLAGE_OF_DEATH, &VillageOfDeath},
    {GAMESTATE_BATTLE_VEVAVUZU_POND, &VevavuzuPond},
    {GAMESTATE_BATTLE_VEVAVUZU_UNDERGROUND, &VevavuzuUnderground},
    {GAMESTATE_BATTLE_ARMORY, &Armory},
    {GAMESTATE_BATTLE_BREWHALL, &Brewhall},
    {GAMESTATE_BATTLE_ALCHEMY_LAB, &AlchemyLab},
    {GAMESTATE_BATTLE_CINDER_CITADEL, &CinderCitadel},
    {GAMESTATE_BATTLE_CINDER_CITADEL_CAVES, &CinderCitadelCaves},
    {GAMESTATE_BATTLE_BRASS_NARWHAL, &BrassNarwhal},
    {GAMESTATE_BATTLE_DERELICT_FRIGATE, &DerelictFrigate},
    {GAMESTATE_BATTLE_PLAINS_TRANSFORM, &PlainsTransform},
    {GAMESTATE_BATTLE_GEARWORK_SPIRE, &GearworkSpire},
    {GAMESTATE_BATTLE_GEARWORK_SPIRE2, &GearworkPistons},
    {GAMESTATE_BATTLE_HAWFEL, &Hawfel},
    {GAMESTATE_BATTLE_SKY_GALLEON, &SkyGalleon},
    {GAMESTATE_BATTLE_SKY_GALLEON_SKIFFS, &SkyGalleonSkiffs},
    {GAMESTATE_BATTLE_TOWERHUB, &TowerHub},
    {GAMESTATE_BATTLE_TOWER3, &Tower3},
    {GAMESTATE_BATTLE_GIGA_MIRROR_ROOM, &GigaMirrorRoom},
};

}  // namespace

const std::vector<ArenaDef>& Arenas() {
    static const std::vector<ArenaDef> arenas = [] {
        std::vector<ArenaDef> all;
        for (const ArenaRow& row : kArenaRows) {
            all.push_back(row.make());
            all.back().state = row.state;
        }
        return all;
    }();
    return arenas;
}

const ArenaDef* Find(int32 state) {
    for (const ArenaDef& a : Arenas()) {
        if (a.state == state) return &a;
    }
    return nullptr;
}

}  // namespace tbSampleBattleArenas
