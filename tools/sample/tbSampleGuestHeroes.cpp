#include "tbSampleGuestHeroes.h"

#include "tbSampleGuestLevels.h"
#include "tbAnbBundleWriter.h"
#include "tbSamplePlayer.h"
#include "tbToolFiles.h"

namespace tbSampleGuestHeroes {

namespace {

using Writer = tbAnbBundleWriter;

constexpr tbSamplePlayer::HeroLook kGuestLooks[] = {
    {0xff30a050u, 0xffd0d040u, 4, 10}, {0xffa05030u, 0xff909090u, 6, 8}, {0xff7040a0u, 0xffe0e0e0u, 4, 12}};

int32 GuestPose(Writer& w, int32 hero, int32 toolRow, int32 reach, uint32 tint) {
    return tbSamplePlayer::AddStandingFrame(w, tbSamplePlayer::HeroPose(kGuestLooks[hero], toolRow, reach, tint));
}

/// A strike box ahead of the body, in pose pixels (tenths of a unit, y up).
Writer::Node StrikeBox() { return Writer::Node::Rect("attack_collision", 12.0f, 16.0f, 10.0f, 10.0f); }

}  // namespace

std::vector<uint8> RiderBundle() {
    Writer w;
    tbSamplePlayer::AddFirstHeroSequences(&w);
    tbSamplePlayer::AddHeroDefenseBox(w);
    const int32 ride = GuestPose(w, 0, 20, 6, 0u), swing = GuestPose(w, 0, 14, 16, 0x101010u);
    const int32 down = GuestPose(w, 0, 28, 2, 0x402020u), empty = GuestPose(w, 0, -1, 0, 0x303030u);
    tbSamplePlayer::AddLoop(w, "attack", {ride, swing, swing, swing, ride}, 0.08f, {StrikeBox()});
    tbSamplePlayer::AddLoop(w, "zareDead", {down}, 0.2f);
    tbSamplePlayer::AddLoop(w, "bikeAlone", {empty}, 1.0f);
    return w.Build();
}

std::vector<uint8> RappellerBundle() {
    Writer w;
    tbSamplePlayer::AddFirstHeroSequences(&w);
    tbSamplePlayer::AddHeroDefenseBox(w);
    // The hands hold the rope 3 units above the feet.
    const Writer::Node hands = Writer::Node::Point("rope", 0.0f, 30.0f);
    const int32 hang = GuestPose(w, 0, 2, 0, 0u), climb = GuestPose(w, 0, 0, 0, 0x101010u);
    const int32 punch = GuestPose(w, 0, 10, 16, 0u), ball = GuestPose(w, 0, 16, 4, 0x002020u);
    const int32 hit = GuestPose(w, 0, 6, 0, 0x400000u);
    tbSamplePlayer::AddLoop(w, "rappel", {hang, climb}, 0.2f, {hands});
    tbSamplePlayer::AddLoop(w, "punch", {hang, punch, punch, hang}, 0.08f, {hands, StrikeBox()});
    tbSamplePlayer::AddLoop(w, "wreckingBall", {ball}, 0.1f, {hands, StrikeBox()});
    tbSamplePlayer::AddLoop(w, "getHit", {hit, hang}, 0.1f, {hands});
    return w.Build();
}

std::vector<uint8> HeroBundle(int hero) {
    if (hero < 0 || hero > 2) hero = 0;
    Writer w;
    tbSamplePlayer::AddFirstHeroSequences(&w);
    tbSamplePlayer::AddHeroDefenseBox(w);
    const Writer::Node hands = Writer::Node::Point("rope", 0.0f, 30.0f);
    const int32 hop = GuestPose(w, hero, 4, 4, 0u), proud = GuestPose(w, hero, 0, 12, 0x101010u);
    const int32 ready = GuestPose(w, hero, 8, 8, 0u), hang = GuestPose(w, hero, 2, 0, 0x000010u);
    tbSamplePlayer::AddLoop(w, "hop", {hop, ready}, 0.15f);
    tbSamplePlayer::AddLoop(w, "poseIntro", {ready, proud}, 0.3f);
    tbSamplePlayer::AddLoop(w, "pose", {proud}, 0.5f);
    tbSamplePlayer::AddLoop(w, "rappel", {hang}, 0.2f, {hands});
    return w.Build();
}

bool Write(const std::string& folder, std::string* error) {
    if (!tbToolFiles::MakeDir(folder + "/enemies", error)) return false;
    if (!tbToolFiles::Write(folder + "/" + kRiderPath, RiderBundle(), error)) return false;
    if (!tbToolFiles::Write(folder + "/" + kRappellerPath, RappellerBundle(), error)) return false;
    // The fighting guest is the guest levels' boss: one bundle serves his rope fight and his duel.
    if (!tbToolFiles::Write(folder + "/" + kVurlBattlePath, tbSampleGuestLevels::BossBundle(), error)) return false;
    for (int hero = 0; hero < 3; ++hero)
        if (!tbToolFiles::Write(folder + "/" + kHeroPaths[hero], HeroBundle(hero), error)) return false;
    return true;
}

}  // namespace tbSampleGuestHeroes
