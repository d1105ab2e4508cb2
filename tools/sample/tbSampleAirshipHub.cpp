#include "tbSampleAirshipHub.h"

#include <sys/stat.h>

#include "tbAnbBundleWriter.h"
#include "tbSampleAirshipCrew.h"
#include "tbToolFiles.h"
#include "towns/AirshipCrewTable.h"

namespace tbSampleAirshipHub {

namespace {

constexpr uint32 kAirshipTrafficColour = 0xff8090a0u;
constexpr int32 kAirshipTrafficSize = 8;
constexpr f32 kAirshipTrafficFrameSeconds = 0.1f;

std::vector<uint8> BuildTraffic(const std::vector<std::string>& sequences) {
    tbAnbBundleWriter w;
    for (const std::string& name : sequences) {
        const int32 sequence = w.AddSequence(name);
        const tbAnbBundleWriter::Picture p =
            tbAnbBundleWriter::SolidPicture(kAirshipTrafficSize, kAirshipTrafficSize, kAirshipTrafficColour);
        const int32 id = w.AddFrame(p, -kAirshipTrafficSize * 0.5f, -kAirshipTrafficSize * 0.5f);
        w.AddSequenceFrame(sequence, id, kAirshipTrafficFrameSeconds);
    }
    return w.Build();
}

}  // namespace

const std::vector<TrafficBundle>& TrafficBundles() {
    static const std::vector<TrafficBundle> bundles = {
        {"objects/flyingSkiff.anb", {"idle"}},
        {"objects/flyingSkiffRoosterGent.anb", {"idle"}},
        {"objects/flyingSkiffEmpty.anb", {"idle"}},
        {"enemies/zadorazirOdaderBoat.anb", {"idle"}},
        {"enemies/zadorazirOdaderBoatCinema.anb", {"idle"}},
        {"objects/cannonBall.anb", {"cannonballBig"}},
        {"enemies/angleBouncerActor.anb", {"close", "far", "mid"}},
    };
    return bundles;
}

bool WriteCrew(const std::string& folder, std::string* error) {
    const std::vector<uint8> figure = tbSampleAirshipCrew::Build();
    // The crew's own NPC bundles come with their NPCs; the deck figure stands in for the rest.
    for (const char* dir : {"/NPCs", "/enemies"}) {
        if (!tbToolFiles::MakeDirs(folder + dir, error)) return false;
    }
    for (int32 n = 0; n < AirshipCrewTable::kRowCount; ++n) {
        // A bundle another writer made under the same name (the crew's, the falling creature's) stays.
        const std::string path = folder + "/" + AirshipCrewTable::GetRow(n)->bundle;
        struct stat info;
        if (stat(path.c_str(), &info) == 0) continue;
        if (!tbToolFiles::Write(path, figure, error)) return false;
    }
    return true;
}

bool WriteTraffic(const std::string& folder, std::string* error) {
    for (const char* dir : {"/objects", "/enemies"}) {
        if (!tbToolFiles::MakeDirs(folder + dir, error)) return false;
    }
    for (const TrafficBundle& bundle : TrafficBundles()) {
        // A richer bundle another writer made under the same name (the riders' skiffs and
        // cannonball) stays.
        const std::string path = folder + "/" + bundle.path;
        struct stat info;
        if (stat(path.c_str(), &info) == 0) continue;
        if (!tbToolFiles::Write(path, BuildTraffic(bundle.sequences), error)) return false;
    }
    return true;
}

bool Write(const std::string& folder, std::string* error) {
    return WriteCrew(folder, error) && WriteTraffic(folder, error);
}

}  // namespace tbSampleAirshipHub
