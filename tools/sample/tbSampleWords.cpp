#include "tbSampleWords.h"

#include <cctype>
#include <vector>

namespace tbSampleWords {
namespace {

/// The campaign tags that end the keys of per-campaign rows, longest first.
constexpr struct {
    const char* tag;
    const char* hero;
} kCampaignTags[] = {
    {"DDVK", "the reaper"}, {"DVK", "the alchemist"}, {"ZVK", "the king"}, {"GK", "the first hero"}, {"PK", "a pair"},
};

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

std::string Name(const std::string& key, int skip) {
    std::vector<std::string> words(1);
    for (char c : key) {
        if (c == '_') {
            words.emplace_back();
        } else {
            words.back() += c;
        }
    }
    std::string out;
    std::string hero;
    for (size_t i = size_t(skip < 0 ? 0 : skip); i < words.size(); ++i) {
        std::string word = words[i];
        for (const auto& campaign : kCampaignTags) {
            if (!EndsWith(word, campaign.tag)) continue;
            word.resize(word.size() - std::string(campaign.tag).size());
            hero = campaign.hero;
            break;
        }
        if (word.empty()) continue;
        word[0] = char(std::toupper(static_cast<unsigned char>(word[0])));
        if (!out.empty()) out += ' ';
        out += word;
    }
    if (!hero.empty()) out += " (" + hero + ")";
    return out.empty() ? key : out;
}

std::string Spaced(const std::string& id) {
    std::string out;
    for (size_t i = 0; i < id.size(); ++i) {
        const char c = id[i];
        const bool upper = std::isupper(static_cast<unsigned char>(c)) != 0;
        const bool afterLower = i > 0 && std::islower(static_cast<unsigned char>(id[i - 1])) != 0;
        if (upper && afterLower) out += ' ';
        out += i == 0 ? char(std::toupper(static_cast<unsigned char>(c))) : c;
    }
    return out;
}

}  // namespace tbSampleWords
