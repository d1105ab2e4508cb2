#include "tbSampleLifts.h"

#include <string>
#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbLevelWriter.h"
#include "tbSamplePoints.h"
#include "tbToolFiles.h"

namespace tbSampleLifts {
namespace {

using Writer = tbAnbBundleWriter;

constexpr uint32 kCapColor = 0xff3070c0u;
constexpr uint32 kShaftTopColor = 0xff285890u;
constexpr uint32 kPillarCapColor = 0xff9060c0u;
constexpr uint32 kPillarShaftColor = 0xff704890u;
/// Every other frame of the shaft carries a darker band, so the scrolling shows.
constexpr uint32 kBandColor = 0xff102030u;
constexpr const char* kCeilingCollision = "lift_ceiling";

/// A piece is one tile tall, centred across the shaft and drawn upwards from its origin.
std::vector<uint8> LiftBundle(int32 widthPixels, uint32 cap, uint32 shaftTop, uint32 shaft) {
    Writer w;
    const int32 capFrame = w.AddFrame(Writer::SolidPicture(widthPixels, 16, cap), -0.5f * widthPixels, -16.0f);
    const int32 topFrame = w.AddFrame(Writer::SolidPicture(widthPixels, 16, shaftTop), -0.5f * widthPixels, -16.0f);
    const int32 capSeq = w.AddSequence("cap");
    w.AddSequenceFrame(capSeq, capFrame, 1.0f);
    const int32 topSeq = w.AddSequence("shaftTop");
    w.AddSequenceFrame(topSeq, topFrame, 1.0f);
    const int32 shaftSeq = w.AddSequence("shaft");
    for (int32 i = 0; i < kShaftFrames; ++i) {
        Writer::Picture picture = Writer::SolidPicture(widthPixels, 16, shaft);
        for (int32 x = 0; x < widthPixels; ++x) {
            for (int32 y = i * 4; y < i * 4 + 2; ++y) picture.pixels[size_t(y * widthPixels + x)] = kBandColor;
        }
        w.AddSequenceFrame(shaftSeq, w.AddFrame(picture, -0.5f * widthPixels, -16.0f), 0.1f);
    }
    return w.Build();
}

}  // namespace

bool WriteBundles(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDir(folder + "/objects", error) && tbToolFiles::MakeDir(folder + "/battle", error) &&
           tbToolFiles::Write(folder + "/" + kTorqueLiftPath, LiftBundle(48, kCapColor, kShaftTopColor, kCapColor),
                              error) &&
           tbToolFiles::Write(folder + "/" + kPillarPath,
                              LiftBundle(80, kPillarCapColor, kPillarShaftColor, kPillarShaftColor), error);
}

void AddGymRoom(tbLevelWriter& level, float left, float floorY) {
    constexpr uint16 kTypeTorqueLift = 278;
    // Six-tile shafts reaching into the floor, their caps three tiles above it.
    auto lift = [&](const char* name, float x, std::vector<tbLevelWriter::Property> keys) {
        keys.push_back({"SIZE", "6"});
        level.AddSpawnPoint(tbSamplePoints::At(name, kTypeTorqueLift, left + x, floorY + kCapAboveFloor - 3.2f, keys));
    };
    // A see-saw: standing on one pan sinks it and lifts the other.
    lift(kSeeSawLeft, kSeeSawLeftX, {{"LIFT", kSeeSawRight}});
    lift(kSeeSawRight, kSeeSawRightX, {{"LIFT", kSeeSawLeft}});
    // A matching pair sinks together under one player.
    lift(kMatchLeft, 18.0f, {{"LIFT", kMatchRight}, {"PAIR", "MATCH"}});
    lift(kMatchRight, 24.0f, {{"LIFT", kMatchLeft}, {"PAIR", "MATCH"}, {"OFFOPT", ""}});
    // A lift under a low ceiling that stops rather than squeeze the player riding it.
    lift(kNoCrush, 31.0f, {{"LIFT", kNoCrushPartner}, {"NO_CRUSH", ""}, {"MAX_TILE", "3"}});
    lift(kNoCrushPartner, 37.0f, {{"LIFT", kNoCrush}});
    // A pair of tornadoes the king travels between, one vanishing a second after each trip.
    constexpr uint16 kTypeTornado = 385;
    level.AddSpawnPoint(tbSamplePoints::At("tornado_3", kTypeTornado, left + 14.5f, floorY, {{"ID", "3"}}));
    level.AddSpawnPoint(tbSamplePoints::At("tornado_3_partner", kTypeTornado, left + 27.5f, floorY,
                                           {{"ID", "3"}, {"VANISH_TIME", "1.0"}}));
    level.AddSpawnPoint(tbSamplePoints::At("tornado_9", kTypeTornado, left + 39.0f, floorY, {{"ID", "9"}}));
    // An exit the level forbids taking: a hero on top of the ceiling is asked whether to leave.
    constexpr uint16 kTypeWarp = 2;
    level.AddSpawnPoint(tbSamplePoints::At(kEscapeWarp, kTypeWarp, left + kEscapeWarpX, floorY + kEscapeWarpAboveFloor,
                                           {{"ESCAPE", "TRUE"}}));
    level.AddCollisionLayer({kCeilingCollision,
                             0x1,
                             0x2,
                             {tbSamplePoints::Box(left + 28.0f, left + 34.0f, floorY + kCeilingAboveFloor + 0.8f,
                                                  floorY + kCeilingAboveFloor)}});
}

}  // namespace tbSampleLifts
