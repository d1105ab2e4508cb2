#include "tbSoundProjectWriter.h"

#include <cctype>
#include <cstdio>

#include "core/tbHash.h"

namespace tbSoundProjectWriter {
namespace {

std::string Lower(const std::string& text) {
    std::string out = text;
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

/// The longest group (other than `self`) whose name followed by "_" starts `name`; -1 if none.
int32 FindParent(const std::vector<std::string>& groups, const std::string& name, int32 self) {
    int32 best = -1;
    for (size_t i = 0; i < groups.size(); ++i) {
        const std::string& group = groups[i];
        if (int32(i) == self || group.size() + 1 >= name.size()) continue;
        if (name.compare(0, group.size(), group) != 0 || name[group.size()] != '_') continue;
        if (best < 0 || group.size() > groups[best].size()) best = int32(i);
    }
    return best;
}

std::string PathOf(const std::vector<std::string>& groups, int32 index) {
    const int32 parent = FindParent(groups, groups[index], index);
    if (parent < 0) return Lower(groups[index]);
    return PathOf(groups, parent) + "/" + Lower(groups[index].substr(groups[parent].size() + 1));
}

}  // namespace

bool Write(const std::vector<std::string>& groups, const std::vector<Event>& events, std::string* text,
           std::string* error) {
    std::string out;
    for (size_t i = 0; i < groups.size(); ++i) out += "group " + PathOf(groups, int32(i)) + "\n";
    for (const Event& event : events) {
        const int32 group = FindParent(groups, event.name, -1);
        if (group < 0) {
            *error = "sound event " + event.name + " belongs to no group";
            return false;
        }
        char options[96];
        if (event.loops) {
            std::snprintf(options, sizeof(options), " length=%g loop=0,%g,-1 fade=0.5", event.length, event.length);
        } else {
            std::snprintf(options, sizeof(options), " length=%g", event.length);
        }
        out += "event " + PathOf(groups, group) + " " + Lower(event.name.substr(groups[group].size() + 1)) + options +
               (event.restarts ? " steal" : "") + "\n";
    }
    // The header's check lets the game refuse a copy damaged anywhere after it.
    char header[48];
    std::snprintf(header, sizeof(header), "tbsound 1 check=%08x\n",
                  unsigned(tbHash::hashlittle(out.data(), out.size(), kNameHashSeed)));
    *text = header + out;
    return true;
}

}  // namespace tbSoundProjectWriter
