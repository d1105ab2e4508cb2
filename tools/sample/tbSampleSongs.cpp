#include "tbSampleSongs.h"

#include "tbAnbBundleWriter.h"
#include "tbMenuLayoutWriter.h"
#include "tbPakWriter.h"
#include "tbSampleTransfer.h"
#include "tbToolFiles.h"

namespace {

using Writer = tbAnbBundleWriter;
using Item = tbMenuLayoutWriter::Item;
using Page = tbMenuLayoutWriter::Page;

constexpr uint32 kParchment = 0xff80d0f0u;
constexpr uint32 kBard = 0xff3050c0u;
constexpr uint32 kDancer = 0xffc040a0u;
constexpr int32 ktbSampleSongsFrameStyle = 2;
constexpr int32 kRegularSongs = 46;
constexpr int32 kSpecialSongs = 5;
constexpr int32 kAlchemistSongs = 15;

int32 tbSampleSongsAddCentred(Writer& w, const Writer::Picture& p) {
    return w.AddFrame(p, -p.width * 0.5f, -p.height * 0.5f);
}

/// A figure of `height` pixels leaning by `lean` pixels at the top: a pose of a performer.
Writer::Picture Figure(int32 height, int32 lean, uint32 colour) {
    return Writer::ShapePicture(16, height, colour, [height, lean](int32 x, int32 y) {
        const int32 shift = lean * (height - y) / height;
        return x - shift >= 5 && x - shift <= 10;
    });
}

/// A performer: "idle" and each performing sequence of two poses, with the "note_point" its
/// music notes float from above its head.
std::vector<uint8> Performer(const std::vector<std::string>& sequences, uint32 colour) {
    Writer w;
    w.AddBundleNode(Writer::Node::Point("note_point", 4.0f, -26.0f));
    const int32 still = tbSampleSongsAddCentred(w, Figure(28, 0, colour));
    w.AddSequenceFrame(w.AddSequence("idle"), still, 1.0f);
    int32 lean = 1;
    for (const std::string& name : sequences) {
        const int32 seq = w.AddSequence(name);
        w.AddSequenceFrame(seq, tbSampleSongsAddCentred(w, Figure(28, lean, colour)), 0.25f);
        w.AddSequenceFrame(seq, tbSampleSongsAddCentred(w, Figure(26, -lean, colour)), 0.25f);
        ++lean;
    }
    return w.Build();
}

/// The dancer: "idle" and every sequence of her routine in two poses. The travelling steps
/// mark their poses with the bool node "motion" (she moves only on those frames).
std::vector<uint8> tbSampleSongsDancer() {
    struct Step {
        const char* name;
        bool motion;
    };
    static const Step kSteps[] = {
        {"dance1", false},
        {"dance2", true},
        {"danceTransition", true},
        {"spin", true},
        {"danceTransitionHold", false},
        {"danceTransitionHoldEnd", false},
        {"dance1Step", false},
        {"dance1StepEnd", false},
        {"end", false},
    };
    Writer w;
    const int32 still = tbSampleSongsAddCentred(w, Figure(28, 0, kDancer));
    w.AddSequenceFrame(w.AddSequence("idle"), still, 1.0f);
    int32 lean = 1;
    for (const Step& step : kSteps) {
        const int32 seq = w.AddSequence(step.name);
        for (int32 pose = 0; pose < 2; ++pose) {
            const int32 frame =
                tbSampleSongsAddCentred(w, Figure(pose == 0 ? 28 : 26, pose == 0 ? lean : -lean, kDancer));
            if (step.motion) w.AddFrameNode(frame, Writer::Node::Bool("motion", true));
            w.AddSequenceFrame(seq, frame, 0.25f);
        }
        lean = lean % 4 + 1;
    }
    return w.Build();
}

std::vector<uint8> SongScroll() {
    Writer w;
    const int32 frame = tbSampleSongsAddCentred(w, Writer::ShapePicture(12, 16, kParchment, [](int32 x, int32 y) {
                                                    return y < 2 || y > 13 || (x > 1 && x < 10);
                                                }));
    w.AddSequenceFrame(w.AddSequence("idle"), frame, 1.0f);
    return w.Build();
}

/// Layout x and y are tenths of a world unit; the menu reads z in world units, smaller in front.
Item tbSampleSongsAt(const std::string& name, f32 x, f32 y, f32 z) {
    Item item;
    item.name = name;
    item.x = x * 10.0f;
    item.y = y * 10.0f;
    item.z = z;
    return item;
}

Item tbSampleSongsWindow(const std::string& name, f32 x, f32 y, int32 width, int32 height) {
    Item item = tbSampleSongsAt(name, x, y, 10.0f);
    item.frameStyle = ktbSampleSongsFrameStyle;
    item.width = f32(width);
    item.height = f32(height);
    item.frameTileData = 1;
    return item;
}

Item tbSampleSongsText(const std::string& name, f32 x, f32 y, const std::string& key) {
    Item item = tbSampleSongsAt(name, x, y, 2.0f);
    item.text = key;
    return item;
}

std::vector<Page> SoundTestPages() {
    return {Page{
        "base",
        {tbSampleSongsWindow("window1", -20.0f, 12.0f, 25, 5), tbSampleSongsWindow("window2", -20.0f, 2.0f, 25, 12)}}};
}

bool tbSampleSongsWriteLayout(const std::string& path, const std::vector<Page>& pages, std::string* error) {
    tbMenuLayoutWriter writer;
    for (const Page& page : pages) {
        if (!writer.AddPage(page, error)) return false;
    }
    return tbToolFiles::Write(path, writer.Build(), error);
}

}  // namespace

namespace tbSampleSongs {

std::vector<tbMenuLayoutWriter::Page> SongSheetPages() {
    std::vector<Page> pages;
    for (const char* name : {"song", "song_devove"}) {
        pages.push_back(Page{name,
                             {tbSampleSongsText("song_exit", -4.0f, -8.0f, "menu_song_exit"),
                              tbSampleSongsText("song_info", 2.0f, -8.0f, "menu_song_info"),
                              tbSampleSongsText("song_play", 8.0f, -8.0f, "menu_song_play")}});
    }
    return pages;
}

std::vector<std::pair<std::string, std::string>> MenuStrings() {
    std::vector<std::pair<std::string, std::string>> rows = {
        {"title_soundTest", "SOUND TEST - %s"},
        {"soundTest_battle", "VERSUS"},
        {"soundTest_all", "ALL"},
        {"soundTest_songno", "Song No.%i"},
        {"soundTest_NowPlaying", "Now playing: %s"},
        {"soundTest_Next", "Next song"},
        {"soundTest_Restart", "Restart"},
        {"soundTest_Pause", "Pause"},
        {"soundTest_Resume", "Resume"},
        {"soundTest_Mode", "Mode: %s"},
        {"soundTest_LoopSingle", "Loop one"},
        {"soundTest_PlaySingle", "Play one"},
        {"soundTest_PlayAllInOrder", "Play all"},
        {"soundTest_PlayAllShuffle", "Play all shuffled"},
        {"soundTest_RepeatAll", "Repeat all"},
        {"soundTest_RepeatAllShuffled", "Repeat all shuffled"},
        {"menu_song_play", "Play"},
        {"menu_song_choose", "Choose a tab"},
        {"menu_song_select", "Select"},
        {"menu_song_exit", "Exit"},
        {"menu_song_info", "Listen"},
    };
    const auto add = [&rows](const char* prefix, int32 count) {
        for (int32 i = 1; i <= count; ++i) {
            const std::string n = std::to_string(i);
            rows.push_back({std::string(prefix) + n + "_name", std::string("Song ") + prefix + n});
            rows.push_back({std::string(prefix) + n + "_desc", std::string("About song ") + n});
        }
    };
    add("songscroll_", kRegularSongs);
    add("songscroll_brakkle_", kSpecialSongs);
    add("songscroll_pl_", kAlchemistSongs);
    for (const auto& row : tbSampleTransfer::MenuStrings()) rows.push_back(row);
    return rows;
}

std::vector<uint8> BuildBard() { return Performer({"music1", "music2", "music3", "music4", "celebrate"}, kBard); }

std::vector<uint8> BuildDancer() { return tbSampleSongsDancer(); }

bool Write(const std::string& folder, std::string* error) {
    tbPakWriter pak;
    return tbToolFiles::MakeDirsFor(folder + "/NPCs/dancer.anb", error) &&
           tbToolFiles::MakeDirsFor(folder + "/objects/songScroll.anb", error) &&
           tbToolFiles::Write(folder + "/" + kBardPath, BuildBard(), error) &&
           tbToolFiles::Write(folder + "/" + kDancerPath, BuildDancer(), error) &&
           tbToolFiles::Write(folder + "/objects/songScroll.anb", SongScroll(), error) &&
           tbSampleSongsWriteLayout(folder + "/menus/soundTest.mnb", SoundTestPages(), error) &&
           pak.AddFile("sample/sound_test.txt", "Sample data archive sound_test.pak\n", false, error) &&
           pak.AddAnimList({}, error) && pak.WriteFile(folder + "/sound_test.pak", error) &&
           tbSampleTransfer::Write(folder, error);
}

}  // namespace tbSampleSongs
