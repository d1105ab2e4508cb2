#pragma once

#include <string>

class tbLevelWriter;

/// The king's rat rope bundles of the sample data, drawn from simple shapes: the rope
/// ("dongle", "dongleSpin", "rope", "cluster", "ropeTopFrayed", with the "rope_pos" and
/// "hangOnHands" nodes) and its winged twin, the fairy's rope pose, the hat shop's rope and two
/// passengers that hang, are held by the bird, jump, stand, walk and are hit.
namespace tbSampleRatRope {

constexpr const char* kRopePath = "objects/ratRope.anb";
constexpr const char* kWingedRopePath = "objects/ratRopeWings.anb";
/// The king's rope archive: the two ropes.
constexpr const char* kRopePak = "zovaPlayerRope.pak";
constexpr const char* kFairyPath = "NPCs/zovaFairyA.anb";
constexpr const char* kHatRopePath = "objects/hambeskRope.anb";
constexpr const char* kPassengerPath = "NPCs/ropePassengerA.anb";
constexpr const char* kBirdPassengerPath = "NPCs/ropePassengerB.anb";
/// Pixels, y up: the handle's hold and the top of the rope above it.
constexpr float kHandleHandsY = -8.0f, kRopePosY = 8.0f;
/// Pixels from the feet, y up: a hanger's hands above its head.
constexpr float kHangerHandsY = 30.0f, kHangerFeetY = 0.0f;

constexpr unsigned short kTypeRope = 323;
/// The rope room of the level gym, from its left edge in units: a plain rope, a fake one, a
/// winch and a balloon rope, with the markers the ropes read ("jump_to_pos", "exit_door").
constexpr float kPlainX = 6.0f, kFakeX = 14.0f, kWinchX = 22.0f, kBalloonX = 34.0f, kDoorX = 2.0f;
/// How far above the floor the ropes stand; a rope raises its handle another 1.6 above that,
/// within a standing hero's reach.
constexpr float kHandleHeight = 0.8f;
void AddGymRoom(tbLevelWriter& level, float left, float floorY);

/// Every bundle above except the fairy's, which the confetti writer owns in the sample data.
bool Write(const std::string& folder, std::string* error);
/// The fairy's bundle with its rope pose, for fixtures.
bool WriteFairy(const std::string& folder, std::string* error);

}  // namespace tbSampleRatRope
