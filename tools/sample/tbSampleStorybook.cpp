#include "tbSampleStorybook.h"

#include <lodepng.h>

#include <cstdio>
#include <cstring>
#include <set>

#include "frontend/StorybookIntroEnv.h"
#include "tbAnbBundleWriter.h"
#include "tbPakWriter.h"

namespace {

using Writer = tbAnbBundleWriter;
using StorybookNode = tbAnbBundleWriter::Node;

/// Every page names palette numbers 0 to 9: the fade-in climbs to its "palCount", the fade-out
/// goes on past it to the last.
constexpr int32 kStorybookLastNumber = 9;
constexpr int32 kStorybookSteps = 4;
constexpr int32 kStorybookPaletteWidth = 16;
constexpr int32 kStorybookPictureWidth = 280;
constexpr int32 kStorybookPictureHeight = 140;
/// The picture stands this far above the centre, the caption below it.
constexpr float kStorybookPictureRaise = 20.0f;
constexpr const char* kStorybookShared = "palettes/storyBook/";
constexpr const char* kStorybookBackdrop = "menus/storybook_backdrop.anb";
constexpr const char* kStorybookBackdropPalette = "palettes/storyBook/storyBook1_05.png";
constexpr const char* kStorybookReaperCycleFormat = "palettes/storyBookDevedid/storyBook_Devedid5_%i.png";

/// One page's timings, as the page properties give them.
struct StorybookTimes {
    const char* intro;
    const char* textFade;
    const char* idle;
    const char* outro;
};
// Short pages for the first three heroes and the versus story; the king's pages take their time.
constexpr StorybookTimes kStorybookQuick = {"0.2", "0.2", "0.3", "0.2"};
constexpr StorybookTimes kStorybookKing = {"0.8", "0.5", "1.2", "0.6"};

std::vector<uint8> StorybookPaletteRow(int32 number, int32 top) {
    // Brightness climbs to the page's top step and falls away after it.
    const f32 level =
        number <= top ? f32(number) / f32(top) : 1.0f - f32(number - top) / f32(kStorybookLastNumber - top + 1);
    std::vector<uint32> row(kStorybookPaletteWidth, 0xFF000000u);
    for (int32 i = 1; i < kStorybookPaletteWidth; ++i) {
        const uint32 r = uint32(f32(60 + i * 12) * level) & 0xFF, g = uint32(f32(200 - i * 9) * level) & 0xFF,
                     b = uint32(f32(90 + i * 10) * level) & 0xFF;
        row[size_t(i)] = 0xFF000000u | (b << 16) | (g << 8) | r;
    }
    std::vector<unsigned char> rgba(row.size() * 4);
    std::memcpy(rgba.data(), row.data(), rgba.size());
    std::vector<unsigned char> png;
    lodepng::encode(png, rgba, unsigned(row.size()), 1);
    return std::vector<uint8>(png.begin(), png.end());
}

std::string StorybookPaletteName(const char* format, int32 number) {
    char name[160];
    StorybookIntroEnv::FormatPaletteName(name, sizeof(name), format, number);
    return name;
}

/// How many layers a page's bundle has: most three, the king's second page all seven, the
/// first hero's fourth two.
int32 StorybookFrameCount(const std::string& bundle) {
    if (bundle == "menus/storybook_zova_2.anb") return 7;
    if (bundle == "menus/storybook_4.anb") return 2;
    return 3;
}

/// The pages (kind, index) that show a bundle, in table order.
std::vector<std::pair<int32, int32>> StorybookUsers(const std::string& bundle) {
    std::vector<std::pair<int32, int32>> users;
    for (int32 kind = 0; kind < StorybookIntroEnv::kKindCount; ++kind) {
        const StorybookKind& story = StorybookIntroEnv::GetKind(kind);
        for (int32 page = 0; page < story.pageCount; ++page) {
            if (bundle == story.pages[page].bundle) users.push_back({kind, page});
        }
    }
    return users;
}

/// The page properties of one page on its caption frame. A bundle shown by pages of several
/// stories carries its caption under each story's suffix.
void StorybookAddPageNodes(Writer& w, int32 frame, int32 kind, int32 page, bool shared) {
    const StorybookKind& story = StorybookIntroEnv::GetKind(kind);
    const std::string suffix = std::string("_") + story.suffix;
    w.AddFrameNode(frame, StorybookNode::String(shared ? "text_string" + suffix : "text_string",
                                                tbSampleStorybook::CaptionKey(kind, page)));
    if (shared && kind != 0) return;
    const StorybookTimes& times = kind == StorybookIntroEnv::kKind_King ? kStorybookKing : kStorybookQuick;
    w.AddFrameNode(frame, StorybookNode::String("time_intro", times.intro));
    w.AddFrameNode(frame, StorybookNode::String("text_fade", times.textFade));
    w.AddFrameNode(frame, StorybookNode::String("time_idle", times.idle));
    w.AddFrameNode(frame, StorybookNode::String("time_outro", times.outro));
    w.AddFrameNode(frame, StorybookNode::Rect("text_box", 0.0f, -85.0f, 150.0f, 16.0f));
    if (kind != StorybookIntroEnv::kKind_King) return;
    // The king's pages show the page properties one by one.
    if (page == 0) {
        w.AddFrameNode(frame, StorybookNode::String("intro_pal_pause_0", "0.1"));
        w.AddFrameNode(frame, StorybookNode::String("intro_pal_pause_2", "0.4"));
    } else if (page == 1) {
        w.AddFrameNode(frame, StorybookNode::String("time_idle_zova", "1.6"));
    } else if (page == 2) {
        w.AddFrameNode(frame, StorybookNode::String("palFade", "7"));
        w.AddFrameNode(frame, StorybookNode::String("palNotVisible", "6"));
    } else if (page == 4) {
        w.AddFrameNode(frame, StorybookNode::String("outro_visible", "1"));
    }
}

std::vector<uint8> StorybookPageBundle(const std::string& bundle) {
    Writer w;
    const int32 frames = StorybookFrameCount(bundle);
    const std::vector<std::pair<int32, int32>> users = StorybookUsers(bundle);
    const bool shared = users.size() > 1 && users[0].first != users[1].first;
    const int32 sequence = w.AddSequence("storybook");
    for (int32 i = 0; i < frames; ++i) {
        // Layer i is a band lower than the one behind it, drawn in palette column i + 1 (a
        // palette-indexed pixel's red picks the column: 16 steps of red a column of 16).
        const uint32 index = uint32(i + 1) * 16u + 8u;
        const int32 top = kStorybookPictureHeight * i / (frames + 1);
        const Writer::Picture picture = Writer::ShapePicture(
            kStorybookPictureWidth, kStorybookPictureHeight, 0xFF000000u | index,
            [top, i](int32 x, int32 y) { return y >= top && (i == 0 || (x / 20 + y / 20 + i) % 3 != 0); });
        const int32 frame = w.AddFrame(picture, -kStorybookPictureWidth * 0.5f,
                                       -kStorybookPictureHeight * 0.5f - kStorybookPictureRaise);
        w.AddSequenceFrame(sequence, frame, 1.0f);
        w.AddFrameNode(frame, StorybookNode::String("s", std::to_string(i)));
        w.AddFrameNode(frame, StorybookNode::String("d", std::to_string(14 - 2 * i)));
    }
    const int32 first = users.empty() ? 1 : StorybookIntroEnv::GetKind(users[0].first).pages[users[0].second].first;
    for (int32 i = 0; i < frames; ++i)
        w.AddFrameNode(i, StorybookNode::String("palCount", std::to_string(first + kStorybookSteps)));
    // The page shows in its first step's palette until its steps take over.
    if (!users.empty()) {
        const StorybookPage& page = StorybookIntroEnv::GetKind(users[0].first).pages[users[0].second];
        w.AddBundleNode(StorybookNode::String("defaultPal", StorybookPaletteName(page.paletteFormat, page.first)));
    }
    for (const auto& user : users) {
        const StorybookPage& page = StorybookIntroEnv::GetKind(user.first).pages[user.second];
        const int32 frame = page.captionLayer < frames ? page.captionLayer : 0;
        StorybookAddPageNodes(w, frame, user.first, user.second, shared);
    }
    return w.Build();
}

std::vector<uint8> StorybookBackdropBundle() {
    Writer w;
    const int32 frame = w.AddFrame(Writer::SolidPicture(32, 32, 0xFF000000u | (2u * 16u + 8u)), -16.0f, -16.0f);
    w.AddSequenceFrame(w.AddSequence("storybook"), frame, 1.0f);
    w.AddBundleNode(StorybookNode::String("defaultPal", kStorybookBackdropPalette));
    return w.Build();
}

bool StorybookSharedPage(const StorybookPage& page) {
    return std::strncmp(page.paletteFormat, kStorybookShared, std::strlen(kStorybookShared)) == 0;
}

/// Adds the bundles and palettes of the pages that `take` picks, listing the palettes.
bool StorybookAddPages(tbPakWriter& pak, std::vector<tbAnimListWriter::Entry>* listed, int32 kind, bool shared,
                       std::set<std::string>* done, std::string* error) {
    const StorybookKind& story = StorybookIntroEnv::GetKind(kind);
    for (int32 p = 0; p < story.pageCount; ++p) {
        const StorybookPage& page = story.pages[p];
        if (StorybookSharedPage(page) != shared) continue;
        if (done->insert(page.bundle).second &&
            !pak.AddFile(page.bundle, StorybookPageBundle(page.bundle), true, error)) {
            return false;
        }
        for (int32 number = 0; number <= kStorybookLastNumber; ++number) {
            const std::string name = StorybookPaletteName(page.paletteFormat, number);
            if (!done->insert(name).second) continue;
            if (!pak.AddFile(name, StorybookPaletteRow(number, page.first + kStorybookSteps), true, error))
                return false;
            listed->push_back({name, 0});
        }
    }
    return true;
}

struct StorybookArchive {
    const char* name;
    int32 kind;
};
constexpr StorybookArchive kStorybookArchives[] = {
    {"story_gorvin.pak", 0}, {"story_devove.pak", 1}, {"story_devedid.pak", 2},
    {"story_zova.pak", 3},   {"story_battle.pak", 4},
};

}  // namespace

namespace tbSampleStorybook {

std::string CaptionKey(int32 kind, int32 page) {
    return std::string("storybook_") + StorybookIntroEnv::GetKind(kind).suffix + "_" + std::to_string(page + 1);
}

std::vector<std::pair<std::string, std::string>> MenuStrings() {
    static const char* const kTales[StorybookIntroEnv::kKindCount] = {"the young hero", "the alchemist", "the reaper",
                                                                      "the king", "the champions"};
    std::vector<std::pair<std::string, std::string>> rows;
    for (int32 kind = 0; kind < StorybookIntroEnv::kKindCount; ++kind) {
        for (int32 page = 0; page < StorybookIntroEnv::kPageCount; ++page) {
            rows.push_back({CaptionKey(kind, page),
                            std::string("Page ") + std::to_string(page + 1) + " of the tale of " + kTales[kind] + "."});
        }
    }
    return rows;
}

bool WriteCommon(const std::string& folder, std::string* error) {
    tbPakWriter pak;
    std::vector<tbAnimListWriter::Entry> listed;
    std::set<std::string> done;
    for (int32 kind = 0; kind < StorybookIntroEnv::kKindCount; ++kind) {
        if (!StorybookAddPages(pak, &listed, kind, true, &done, error)) return false;
    }
    if (!pak.AddFile(kStorybookBackdrop, StorybookBackdropBundle(), true, error)) return false;
    listed.push_back({kStorybookBackdrop, 1});
    return pak.AddAnimList(listed, error) && pak.WriteFile(folder + "/story.pak", error);
}

bool IsStoryArchive(const std::string& name) {
    for (const StorybookArchive& archive : kStorybookArchives) {
        if (name == archive.name) return true;
    }
    return false;
}

bool WriteStory(const std::string& folder, const std::string& name, std::string* error) {
    for (const StorybookArchive& archive : kStorybookArchives) {
        if (name != archive.name) continue;
        tbPakWriter pak;
        std::vector<tbAnimListWriter::Entry> listed;
        std::set<std::string> done;
        if (!pak.AddFile("sample/" + name.substr(0, name.size() - 4) + ".txt", "Sample data archive " + name + "\n",
                         false, error) ||
            !StorybookAddPages(pak, &listed, archive.kind, false, &done, error)) {
            return false;
        }
        if (archive.kind == StorybookIntroEnv::kKind_Reaper) {
            // The reaper's fifth page cycles four palettes past its steps while it holds.
            for (int32 number = 18; number <= 21; ++number) {
                char path[96];
                std::snprintf(path, sizeof(path), kStorybookReaperCycleFormat, number);
                if (!pak.AddFile(path, StorybookPaletteRow(number - 14, kStorybookSteps + 1), true, error))
                    return false;
                listed.push_back({path, 0});
            }
        }
        // The alchemist's first page is also kept as one copy per palette step.
        if (archive.kind == StorybookIntroEnv::kKind_Alchemist)
            listed.push_back({StorybookIntroEnv::GetKind(archive.kind).pages[0].bundle, 1});
        return pak.AddAnimList(listed, error) && pak.WriteFile(folder + "/" + name, error);
    }
    *error = "no story archive " + name;
    return false;
}

}  // namespace tbSampleStorybook
