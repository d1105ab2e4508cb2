#include "tbSampleRainbowBird.h"

#include <string>
#include <vector>

#include "tbSampleParts.h"
#include "tbToolFiles.h"

namespace tbSampleRainbowBird {

std::vector<tbLevelWriter::Shape> RoomSolids(float left, float floorTop) {
    return tbSampleParts::RoomSolids(left, floorTop, {});
}

void AddRoomPoints(tbLevelWriter& w, float left, float floorTop) {
    tbSampleParts::AddPlaced(
        w, left,
        {{"rainbowBird", kTypeBird, kBirdX, floorTop + kBirdHeight, -1.0f, 1.0f, {}},
         {"birdLanternLeft", kTypeLantern, kLanternLeftX, floorTop + kLanternHeight, 1.0f, 1.0f, {}},
         {"birdLanternRight", kTypeLantern, kLanternRightX, floorTop + kLanternHeight, 1.0f, 1.0f, {}}},
        0.0f);
}

bool WriteBundles(const std::string& folder, std::string* error) {
    using tbSampleParts::Sequence;
    constexpr float kLoop = 0.1f, kOnce = 0.08f;
    const tbSampleParts::BodyBundle bird = {kBirdPath,
                                            kW,
                                            kH,
                                            16.0f,
                                            12.0f,
                                            0xffe04080u,
                                            {{"idle", 4, kLoop},
                                             {"flap", 4, kOnce},
                                             {"fireballShoot", 4, kOnce},
                                             {"stunnedIntro", 4, kOnce},
                                             {"stunned", 2, kLoop}},
                                            true};
    const tbSampleParts::BodyBundle balls = {
        kBallsPath,
        12,
        12,
        5.0f,
        5.0f,
        0xfff0c020u,
        {{"cluster", 2, kLoop}, {"ball", 2, kLoop}, {"ballAngle", 2, kLoop}, {"ballBurst", 4, 0.05f}},
        true};
    const std::string birdFile = folder + "/" + kBirdPath, ballsFile = folder + "/" + kBallsPath;
    return tbToolFiles::MakeDirsFor(birdFile, error) &&
           tbToolFiles::Write(birdFile, tbSampleParts::BuildBody(bird), error) &&
           tbToolFiles::Write(ballsFile, tbSampleParts::BuildBody(balls), error);
}

}  // namespace tbSampleRainbowBird
