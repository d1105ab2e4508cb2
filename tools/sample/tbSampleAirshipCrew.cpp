#include "tbSampleAirshipCrew.h"

#include "tbAnbBundleWriter.h"
#include "tbToolFiles.h"

namespace tbSampleAirshipCrew {

namespace {

constexpr uint32 kAirshipCrewColour = 0xffb07040u, kAirshipCrewMarkColour = 0xfff0f0d0u;
constexpr int32 kAirshipCrewFrames = 2;

}  // namespace

const std::vector<std::string>& SequenceNames() {
    static const std::vector<std::string> names = {
        "idle", "walk", "talk", "celebrate", "panic", "run", "wave", "thinking", "sweat",
        // The cook.
        "shipCooking1", "shipCooking2", "shipCooking3", "shipCooking4", "kitchenCooking1", "kitchenCooking2",
        "kitchenCooking3", "kitchenCooking4", "kitchenCooking5", "presentFood", "presentFoodMagic", "presentFoodHealth",
        // The smith and the engineer.
        "hammer", "armorSummonNoCrown", "grabHammer", "upgrade", "ironRuzezeCarry", "ironRuzezeWalk", "armorHeld",
        // The helmsman and the rooster.
        "steering", "steeringIntense", "steeringLookDown", "steeringShakeHead", "lookOut", "salute", "shocked",
        "jumpRise", "jumpFall", "fall", "warRoom1", "warRoom2", "warRoom3", "surprisedBowIntro", "surprisedBow",
        // The bard.
        "chair", "warRoom1Chair", "music1", "music2", "music3", "music4", "runSongScroll", "trip", "tripLand", "kneel",
        "reach",
        // The ghost.
        "phaseIdle", "phaseIn", "phaseOut", "lowerArms", "raiseArms", "raiseArmsIdle",
        // The painter, the hat seller and the stat keeper.
        "paintState1", "paintState2", "paintState3", "walkDefault", "broomBlowing", "broomIdle", "broomFire",
        // The vevavuzu guests and the vevavuzu king of the credits.
        "winchTurn", "stuffedUp", "sniff", "drilled", "relieved", "lookDown", "splash", "idleSide", "blink", "rise",
        // The card teacher and the pouring figure.
        "slide", "brushOff", "pour",
        // The winged hog on the ledge.
        "bashed", "teeter", "fly", "land", "idleHappy", "fallNoWings",
        // The cutscene figures of the bush and the dig pile, and the bush itself.
        "bushShake", "bushPopupIntro", "digPileRumbleSFKidle", "digPileObserving", "digPileIdle", "buttWiggle",
        "idleBack",
        // The king's leap out of the level and his credits figure.
        "izunaIntro", "izunaRise", "izunaJumpIdle", "izunaFall", "izunaSpin", "idleRobed", "idleRobedToCombat",
        "idleCombat", "introStrike", "combo1", "combo2", "combo3", "windChangeIntro", "windChangeIdle",
        // The card table's figures and the recruit on the battle stage.
        "timeOut", "react", "excited", "watching", "freakOut", "magic", "sit",
        // The hub's scenes: the crew's surprise, the rope's passengers and the war-room poses ("idle "
        // with its blank is the name the war room's second arrival plays).
        "surprised", "surprisedJump", "surprisedHold", "surprisedIdle", "surprisedCatch", "surprisedCaught",
        "surprisedHeld", "hangOnThrow", "jump", "jumpDown", "jumpDownLand", "ruzeze", "clap", "idleBasic",
        "telescopeLook", "hey", "cross", "cardHouse1", "idleThoughtful", "scratchChin", "idleLaughing",
        "idleEmbarassed", "idleWise", "cheer", "idle "};
    return names;
}

std::vector<uint8> Build() {
    using Writer = tbAnbBundleWriter;
    Writer w;
    int32 frame = 0;
    for (const std::string& name : SequenceNames()) {
        const int32 sequence = w.AddSequence(name);
        for (int32 i = 0; i < kAirshipCrewFrames; ++i) {
            Writer::Picture p = Writer::SolidPicture(kWidth, kHeight, kAirshipCrewColour);
            p.pixels[size_t((frame * 3) % kWidth)] = kAirshipCrewMarkColour;
            ++frame;
            const int32 id = w.AddFrame(p, -kWidth * 0.5f, -f32(kHeight));
            if (name == "upgrade") w.AddFrameNode(id, Writer::Node::Bool(i == 0 ? "playSfx1" : "playSfx2", true));
            if (name == "grabHammer" && i == kAirshipCrewFrames - 1)
                w.AddFrameNode(id, Writer::Node::Bool("present", true));
            if (name == "brushOff") {
                w.AddFrameNode(id, Writer::Node::Point("offPos1", -4.0f, 2.0f));
                w.AddFrameNode(id, Writer::Node::Point("offPos2", 4.0f, 2.0f));
            }
            if (name == "pour" && i == 1) w.AddFrameNode(id, Writer::Node::Bool("pour", true));
            if (name == "idleRobedToCombat" && i == 1) w.AddFrameNode(id, Writer::Node::Bool("robe_off", true));
            if (name.compare(0, 5, "combo") == 0 && i == 0) w.AddFrameNode(id, Writer::Node::Bool("motion", true));
            w.AddSequenceFrame(sequence, id, kFrameSeconds);
        }
    }
    const f32 halfX = kWidth * 0.5f, halfY = kHeight * 0.5f;
    w.AddBundleNode(Writer::Node::Rect("world_collision", 0.0f, halfY, halfX, halfY));
    return w.Build();
}

bool Write(const std::string& folder, std::string* error) {
    const std::vector<uint8> bundle = Build();
    for (const char* dir : {"/NPCs", "/enemies", "/objects", "/levels/tilesets/shipHub/animatedTiles"}) {
        if (!tbToolFiles::MakeDirs(folder + dir, error)) return false;
    }
    for (const char* path :
         {kPath, kHammerPath, kCarrierPath, kHeldArmourPath, kChairPath, kSongScrollPath, kAlertPath, kSkiffPath}) {
        if (!tbToolFiles::Write(folder + "/" + path, bundle, error)) return false;
    }
    return true;
}

}  // namespace tbSampleAirshipCrew
