#include "tbSampleAirshipDecor.h"

#include <sys/stat.h>

#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbSampleArena.h"
#include "tbSamplePoints.h"
#include "tbToolFiles.h"
#include "towns/AirshipCardFlag.h"
#include "towns/AirshipFlag.h"
#include "towns/CardHouseCrowdMember.h"
#include "towns/CardHouseFlag.h"
#include "towns/CardHouseTableFlag.h"

namespace tbSampleAirshipDecor {
namespace {

using Property = tbLevelWriter::Property;

constexpr uint32 kDecorColour = 0xffd0a060u, kDecorMarkColour = 0xff402010u;
constexpr int32 kDecorSize = 12;
constexpr f32 kDecorFrameSeconds = 0.12f;

constexpr uint16 kTypeChain = 370, kTypeFlag = 386, kTypeHouseFlag = 388, kTypeSpinner = 389, kTypeDirt = 396,
                 kTypeBroken = 398, kTypeTableFlag = 407, kTypeWindow = 408, kTypeKitchen = 411, kTypeTable = 416,
                 kTypeCardBoss = 417, kTypeTrophy = 418, kTypeBow = 421, kTypeCrowd = 430, kTypeCardFlag = 463;

/// Every sequence the deck's and the card house's objects play.
const std::vector<std::string>& DecorSequences() {
    static const std::vector<std::string> names = {
        "idle", "walk", "run", "runCards", "panic", "freakOut",
        // Hull pieces, the window and the spinner.
        "wallBroken", "wallFixed", "wallHole", "windowBroken", "windowFixed", "windowWhole", "window2Broken",
        "window2Fixed", "window2Whole", "spin", "spinSlow",
        // The kitchen and armory tile.
        "kitchen", "kitchenActive", "kitchenInactive", "kitchenEmpty", "kitchenTable", "kitchenTableEmpty", "fire",
        "fireEmpty", "pot", "potEmpty", "armoryActive", "armoryInactive",
        // Banners and flags.
        "idleClosed", "idleOpen", "unfold", "rise", "idleNoFlag", "banner", "bannerBoss", "bannerTorn", "winBanner",
        "winBannerUnfold", "flagStandDuelistDi", "flagStandHedgePupil", "flagStandKiwab", "flagStandPastap",
        "flagStandSkip",
        // The rest of the decor.
        "dogsIdle", "dogAloneIdle", "vudiIdle", "vudiDogIdle", "room1", "room2", "room3", "room4", "brokenFancy1",
        "brokenFancy2", "chainTop", "chainBottom", "frame1", "frame2", "frame3", "frame4", "frame5", "frame6",
        "frame7"};
    return names;
}

std::vector<uint8> BuildDecor() {
    tbAnbBundleWriter w;
    int32 frame = 0;
    for (const std::string& name : DecorSequences()) {
        const int32 sequence = w.AddSequence(name);
        for (int32 i = 0; i < 2; ++i) {
            tbAnbBundleWriter::Picture p = tbAnbBundleWriter::SolidPicture(kDecorSize, kDecorSize, kDecorColour);
            p.pixels[size_t((frame * 5) % (kDecorSize * kDecorSize))] = kDecorMarkColour;
            ++frame;
            const int32 id = w.AddFrame(p, -kDecorSize * 0.5f, -f32(kDecorSize));
            w.AddSequenceFrame(sequence, id, kDecorFrameSeconds);
        }
    }
    return w.Build();
}

/// A bundle another writer made under the same name stays.
bool WriteIfMissing(const std::string& path, const std::vector<uint8>& bundle, std::string* error) {
    struct stat info;
    if (stat(path.c_str(), &info) == 0) return true;
    return tbToolFiles::Write(path, bundle, error);
}

bool WriteBundles(const std::string& folder, std::string* error) {
    const std::vector<uint8> bundle = BuildDecor();
    for (const char* dir :
         {"/NPCs", "/objects", "/levels/tilesets/shipHub/animatedTiles", "/levels/tilesets/cardHouse/animatedTiles"}) {
        if (!tbToolFiles::MakeDirs(folder + dir, error)) return false;
    }
    for (const char* path : {kDecorBundle, AirshipFlag::kWinBannerBundle, AirshipCardFlag::kStandBundle,
                             CardHouseFlag::kBannerBundle, CardHouseTableFlag::kFlagBundle}) {
        if (!tbToolFiles::Write(folder + "/" + path, bundle, error)) return false;
    }
    for (int32 i = 0; i < CardHouseCrowdMember::kTypeCount; ++i) {
        if (!WriteIfMissing(folder + "/" + CardHouseCrowdMember::GetType(i).anim, bundle, error)) return false;
    }
    return true;
}

tbLevelWriter::SpawnPoint Decor(const char* name, uint16 type, f32 x, f32 y, const char* sequence,
                                std::vector<Property> keys = {}) {
    keys.push_back({"animResource", kDecorBundle});
    keys.push_back({"animSequence", sequence});
    return tbSampleArena::Permanent(tbSamplePoints::At(name, type, x, y, keys));
}

tbLevelWriter::SpawnPoint Marker(const char* name, f32 x, f32 y) {
    return tbSampleArena::Permanent(tbSamplePoints::At(name, 0, x, y, {}, 0.0f));
}

}  // namespace

void AddToAirship(tbLevelWriter& level, float floorTop) {
    // Where the flight's hull gives way, and where the rescue happens.
    for (int32 i = 0; i < 4; ++i) {
        const std::string name = "hole_break" + std::to_string(i + 1);
        level.AddMarker(Marker(name.c_str(), -12.0f + 8.0f * f32(i), floorTop));
    }
    level.AddMarker(Marker("hole_noshake", 4.0f, floorTop));
    level.AddMarker(Marker("boat_idle", 0.0f, floorTop + 8.0f));
    level.AddMarker(Marker("player_flyin", 12.0f, floorTop + 6.4f));
    level.AddSpawnPoint(Decor("hullWall", kTypeBroken, -12.0f, floorTop + 1.6f, "wallHole"));
    level.AddSpawnPoint(Decor("hullWindow", kTypeBroken, -4.0f, floorTop + 4.0f, "windowWhole"));
    level.AddSpawnPoint(Decor("spinner", kTypeSpinner, 8.0f, floorTop + 8.0f, "idle"));
    level.AddSpawnPoint(Decor("kitchen", kTypeKitchen, -14.0f, floorTop + 2.4f, "kitchen"));
    level.AddSpawnPoint(Decor("armory", kTypeKitchen, -10.4f, floorTop + 2.4f, "armoryInactive"));
    for (int32 i = 0; i < AirshipFlag::kBannerCount; ++i) {
        const std::string index = std::to_string(i);
        level.AddSpawnPoint(Decor(("warBanner" + index).c_str(), kTypeFlag, 13.0f + 2.4f * f32(i), floorTop + 7.2f,
                                  "idleClosed", {{"INDEX", index}}));
    }
    level.AddSpawnPoint(Decor("bow", kTypeBow, 18.4f, floorTop + 3.2f, "idle"));
    level.AddSpawnPoint(Decor("cardBoss", kTypeCardBoss, -1.6f, floorTop + 0.8f, "dogsIdle"));
    level.AddSpawnPoint(Decor("cardFlag", kTypeCardFlag, -6.4f, floorTop + 0.8f, "idle"));
    level.AddSpawnPoint(Decor("cardTrophy", kTypeTrophy, 5.6f, floorTop + 5.6f, "idle", {{"index", "0"}}));
    level.AddSpawnPoint(Decor("chain", kTypeChain, 2.2f, floorTop + 9.6f, "chainTop"));
    level.AddSpawnPoint(Decor("hatDirt", kTypeDirt, -6.0f, floorTop + 5.6f, "idle"));
    level.AddSpawnPoint(Decor("hatWindow", kTypeWindow, -5.0f, floorTop + 6.4f, "windowWhole"));
    level.AddSpawnPoint(Decor("warTable", kTypeTable, 15.4f, floorTop + 0.8f, "room1"));
}

void AddToCardHouse(tbLevelWriter& level, float left, float floorTop) {
    // The opponents' banners along the back wall, the champion's last.
    for (int32 i = 0; i < 4; ++i) {
        const std::string index = std::to_string(i);
        level.AddSpawnPoint(Decor(("banner" + index).c_str(), kTypeHouseFlag, -9.6f + 6.4f * f32(i), floorTop + 7.2f,
                                  "idle", {{"INDEX", index}}));
    }
    level.AddSpawnPoint(Decor("tableFlag0", kTypeTableFlag, -4.8f, floorTop + 2.4f, "idle", {{"INDEX", "0"}}));
    level.AddSpawnPoint(Decor("tableFlagPuzzle", kTypeTableFlag, 4.8f, floorTop + 2.4f, "idle", {{"INDEX", "4"}}));
    level.AddMarker(Marker("crowd_l", left + 2.4f, floorTop));
    level.AddMarker(Marker("crowd_r", -left - 2.4f, floorTop));
    level.AddSpawnPoint(tbSampleArena::Permanent(tbSamplePoints::At("crowd", kTypeCrowd, 0.0f, floorTop, {})));
}

bool Write(const std::string& folder, std::string* error) { return WriteBundles(folder, error); }

}  // namespace tbSampleAirshipDecor
