#include "tbSampleShooters.h"

#include "tbSampleDoderFighter.h"
#include "tbSampleRiririFighter.h"

#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbSampleDebris.h"
#include "tbSampleEnemies.h"
#include "tbSampleParts.h"
#include "tbSamplePoints.h"
#include "tbToolFiles.h"

namespace tbSampleShooters {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;

using tbSampleParts::Sequence;
/// A sequence's nodes: a bool node "sound" on every other frame (the gryphon's wing beats).
constexpr int kSoundNodes = 1;

/// A sprite drawn with its feet at the origin (centred for the projectiles); half sizes in pixels.
struct Bundle {
    const char* path;
    int width, height;
    bool centred;
    float halfX, halfY;
    unsigned colour;
    std::vector<Sequence> sequences;
    const char* point = nullptr;
    float pointX = 0.0f, pointY = 0.0f;
};

std::vector<uint8> Build(const Bundle& b) {
    Writer w;
    int frame = 0;
    const float top = b.centred ? -b.height * 0.5f : -float(b.height);
    const float boxY = b.centred ? 0.0f : b.halfY;
    for (const Sequence& s : b.sequences) {
        const int sequence = w.AddSequence(s.name);
        for (int i = 0; i < s.frames; ++i) {
            Writer::Picture p = Writer::SolidPicture(b.width, b.height, b.colour);
            p.pixels[size_t((frame * 3) % b.width)] = 0xffe0e0e0u;
            ++frame;
            const int f = w.AddFrame(p, -b.width * 0.5f, top);
            if (b.point) w.AddFrameNode(f, Node::Point(b.point, b.pointX, b.pointY));
            if (s.nodes & kSoundNodes) w.AddFrameNode(f, Node::Bool("sound", i % 2 == 0));
            w.AddSequenceFrame(sequence, f, s.seconds);
        }
    }
    w.AddBundleNode(Node::Rect("world_collision", 0.0f, boxY, b.halfX, b.halfY));
    w.AddBundleNode(Node::Rect("attack_collision", 0.0f, boxY, b.halfX, b.halfY));
    w.AddBundleNode(Node::Rect("defense_collision", 0.0f, boxY, b.halfX + 1.0f, b.halfY + 1.0f));
    tbSampleDebris::AddPieces(w, b.path);
    return w.Build();
}

constexpr float kLoop = 0.1f, kOnce = tbSampleEnemies::kOnceFrameSeconds;

constexpr unsigned kWhelpColor = 0xff30b050u, kWhelpIceColor = 0xffe0c090u, kWhelpFireColor = 0xff2040e0u;
constexpr unsigned kFireballColor = 0xff20a0ffu, kGryphonColor = 0xff3080b0u, kGryphonBallColor = 0xff30c0ffu;
constexpr unsigned kWakubColor = 0xff608040u, kGearColor = 0xffa0a0a0u, kMageColor = 0xffa04080u;
constexpr unsigned kDirtColor = 0xff204070u, kBeamColor = 0xffc020a0u;
constexpr unsigned kWizardColor = 0xff803060u, kIceColor = 0xfff0e0a0u, kEarthColor = 0xff305080u;
constexpr unsigned kGoldColor = 0xff30c0f0u, kDarkColor = 0xff602040u, kLanternColor = 0xff40a0c0u;
/// One idle loop of the wizard lasts two thirds of a second: his idle time counts loops.
constexpr float kWizardIdleFrame = 1.0f / 6.0f;

/// What every spell plays: its charge (and a versus fighter's one), its flight and its burst.
std::vector<Sequence> SpellSequences(std::vector<Sequence> extra) {
    std::vector<Sequence> all = {
        {"magicCharge", 2, kLoop}, {"magicChargeBattle", 3, kOnce}, {"magicActive", 2, kLoop}, {"explode", 3, kOnce}};
    for (const Sequence& s : extra) all.push_back(s);
    return all;
}

std::vector<Sequence> WhelpSequences() {
    return {{"fly", 2, kLoop},          {"flyEx", 2, kLoop},
            {"flyShoot", 2, kLoop},     {"flyEXShoot", 2, kLoop},
            {"swoopDown", 2, kLoop},    {"swoopDownShoot", 2, kLoop},
            {"swoopForward", 2, kLoop}, {"swoopForwardShoot", 2, kLoop},
            {"swoopUp", 2, kLoop},      {"swoopUpShoot", 2, kLoop}};
}

using Shape = tbLevelWriter::Shape;

using tbSamplePoints::Box;
using tbSamplePoints::Px;

/// Spawned once the camera's room is theirs, as a level's enemies are: their bounds tests need it.
constexpr uint16 kModeRoom = 4;
constexpr uint16 kTypeGryphon = 38, kTypeMage = 115, kTypeWakub = 120, kTypeWhelp = 147;

}  // namespace

std::vector<Shape> RoomSolids(float left, float floorTop) { return tbSampleParts::RoomSolids(left, floorTop, {}); }

void AddRoomPoints(tbLevelWriter& w, float left, float floorTop) {
    const float low = floorTop + 3.5f, air = floorTop + 9.0f, high = floorTop + 13.0f;
    const struct {
        const char* name;
        uint16 type;
        float x, y, facing;
        std::vector<tbLevelWriter::Property> keys;
    } points[] = {
        {"whelpPatrol", kTypeWhelp, 10.0f, air, 1.0f, {{"BEHAVIOR", "PATROL"}, {"PATROL_X", "6"}, {"PATROL_Y", "2"}}},
        {"whelpIceSwoop", kTypeWhelp, 30.0f, high, -1.0f, {{"TYPE", "ICE"}, {"BEHAVIOR", "SWOOP"}}},
        {"whelpFire",
         kTypeWhelp,
         26.0f,
         air,
         -1.0f,
         {{"TYPE", "FIRE"}, {"BEHAVIOR", "PATROL"}, {"PATROL_X", "4"}, {"FIRE_TIME", "1.5"}}},
        {"whelpFireHorz",
         kTypeWhelp,
         32.0f,
         low,
         -1.0f,
         {{"TYPE", "FIRE"},
          {"BEHAVIOR", "PATROL"},
          {"PATROL_X", "3"},
          {"PATROL_Y", "1"},
          {"FIRE_HORZ", "1"},
          {"FIRE_TIME", "1.5"}}},
        {"whelpFireInRange",
         kTypeWhelp,
         16.0f,
         high,
         1.0f,
         {{"TYPE", "FIRE"}, {"BEHAVIOR", "PATROL"}, {"PATROL_X", "8"}, {"FIRE_INRANGE", "1"}}},
        // Facing left, a straight flyer sets off from its own point across the room.
        {"whelpElectric",
         kTypeWhelp,
         36.0f,
         high,
         -1.0f,
         {{"TYPE", "ELECTRIC"}, {"BEHAVIOR", "STRAIGHT"}, {"SPAWN_TIME", "2"}}},
        {"gryphonDark", kTypeGryphon, 36.0f, floorTop, -1.0f, {{"DARK", "1"}}},
        {"gryphonCredits", kTypeGryphon, 4.0f, floorTop, 1.0f, {{"credits", "1"}}},
        // A positive placed x faces a wakub left.
        {"wakubAlternate", kTypeWakub, 28.0f, floorTop, 1.0f, {{"shot", "alternate"}}},
        {"wakubStationary", kTypeWakub, 12.0f, floorTop, -1.0f, {{"shot", "down"}, {"stationary", "TRUE"}}},
        {"mage", kTypeMage, 20.0f, air, 1.0f, {}},
    };
    for (const auto& p : points) {
        tbLevelWriter::SpawnPoint point = tbSamplePoints::At(p.name, p.type, left + p.x, p.y, p.keys);
        point.mode = kModeRoom;
        point.param0 = p.facing;
        point.param1 = 1.0f;
        point.param2 = 0.0f;
        w.AddSpawnPoint(point);
    }
}

bool WriteBundles(const std::string& folder, std::string* error) {
    const std::vector<Sequence> dirt = {{"dangerDirt", 2, kLoop}};
    const Bundle bundles[] = {
        {kWhelpPath, 16, 12, false, 6.0f, 5.0f, kWhelpColor, WhelpSequences(), "fire_pos", kFirePosX, kFirePosY},
        {kWhelpIcePath, 16, 12, false, 6.0f, 5.0f, kWhelpIceColor, WhelpSequences(), "fire_pos", kFirePosX, kFirePosY},
        {kWhelpFirePath, 16, 12, false, 6.0f, 5.0f, kWhelpFireColor, WhelpSequences(), "fire_pos", kFirePosX,
         kFirePosY},
        {kWhelpFireballPath,
         6,
         6,
         true,
         2.5f,
         2.5f,
         kFireballColor,
         {{"idle", 2, kLoop}, {"horizontal", 2, kLoop}, {"burst", 3, kOnce}}},
        {kGryphonPath,
         24,
         24,
         false,
         8.0f,
         8.0f,
         kGryphonColor,
         {{"idle", 4, 0.15f},
          {"mouthOpen", 2, kLoop},
          {"swipe", 6, 0.1f},
          {"flap", 4, 0.1f, kSoundNodes},
          {"flapEnd", 3, kOnce}},
         "fireball_point",
         kFireballPointX,
         kFireballPointY},
        {kGryphonBallPath, 8, 8, true, 3.0f, 3.0f, kGryphonBallColor, {{"idle", 2, kLoop}}},
        {kWakubPath,
         14,
         24,
         false,
         7.0f,
         12.0f,
         kWakubColor,
         {{"shootDownRun", 4, kLoop},
          {"shootUpRun", 4, kLoop},
          {"shootDownRunShoot", 4, kLoop},
          {"shootUpRunShoot", 4, kLoop},
          {"jump", 2, kLoop},
          {"boomerGear", 2, 0.05f}},
         "gun_point",
         kGunPointX,
         kGunPointY},
        {kHeroGearPath, 8, 8, true, 3.0f, 3.0f, kGearColor, {{"boomerGear", 2, 0.05f}}},
        {kMagePath, 16, 28, true, 8.0f, 14.0f, kMageColor, {{"idle", 2, 0.2f}, {"swim", 2, kLoop}}},
        // Centred on his body, as the wizard's box is.
        {kWizardPath,
         16,
         24,
         true,
         8.0f,
         12.0f,
         kWizardColor,
         {{"idle", 4, kWizardIdleFrame}, {"readyCast", 2, kLoop}, {"cast", 3, kLoop}},
         "fireball_point",
         kWizardHandX,
         kWizardHandY},
        {kFireBallPath, 5, 5, true, 2.5f, 2.5f, kFireballColor, SpellSequences({})},
        {kBattleFireBallPath, 5, 5, true, 2.5f, 2.5f, kFireballColor, SpellSequences({})},
        {kIceBallPath, 5, 5, true, 2.5f, 2.5f, kIceColor, SpellSequences({{"snowflake", 2, kLoop}})},
        {kEarthBallPath, 5, 5, true, 2.5f, 2.5f, kEarthColor, SpellSequences({})},
        {kGearBallPath, 14, 14, true, 7.0f, 7.0f, kGearColor, SpellSequences({{"spin", 2, kOnce}})},
        {kBattleGearBallPath, 14, 14, true, 7.0f, 7.0f, kGearColor, SpellSequences({{"spin", 2, kOnce}})},
        {kGoldBallPath, 5, 5, true, 2.5f, 2.5f, kGoldColor, SpellSequences({})},
        {kDarkBallPath, 5, 5, true, 2.5f, 2.5f, kDarkColor, SpellSequences({})},
        {kGildTilePath,
         16,
         16,
         true,
         8.0f,
         8.0f,
         kGoldColor,
         {{"idle1", 2, 0.3f},
          {"idle2", 2, 0.3f},
          {"gilding1", 3, kOnce},
          {"gilding2", 3, kOnce},
          {"gildedIdle1", 2, 0.3f},
          {"gildedIdle2", 2, 0.3f}}},
        // The lantern's glass is also a debris piece ("bar").
        {kDarkLanternPath, 6, 8, true, 3.0f, 4.0f, kLanternColor, SpellSequences({{"bar", 2, kLoop}})},
        {kRivalPath, 8, 8, true, 4.0f, 4.0f, kDirtColor, dirt},
        {kRivalSwapPath, 8, 8, true, 4.0f, 4.0f, kDirtColor, dirt},
        {kRiririPath,
         24,
         24,
         true,
         12.0f,
         12.0f,
         kBeamColor,
         {{"boomerangParticles", 2, kLoop}, {"wallProjectile", 2, kLoop}}},
    };
    for (const char* dir : {"/enemies", "/objects", "/battle", "/playerCustom"}) {
        if (!tbToolFiles::MakeDirs(folder + dir, error)) return false;
    }
    for (const Bundle& b : bundles) {
        if (!tbToolFiles::Write(folder + "/" + b.path, Build(b), error)) return false;
    }
    // The beam the dark knight's boomerang fires is drawn in his fighter bundle, and the battle
    // rival's clod and the spark his dark wave leaves on contact in his.
    return tbToolFiles::Write(folder + "/" + kRiririBattlePath, tbSampleRiririFighter::FighterBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kRivalBattlePath, tbSampleDoderFighter::FighterBundle(), error);
}

}  // namespace tbSampleShooters
