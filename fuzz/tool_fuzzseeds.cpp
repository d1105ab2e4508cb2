// Writes the seed corpus of every fuzz target from our own writers: tool_fuzzseeds <folder>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "data/tbFileReader.h"
#include "data/tbFileSettings.h"
#include "data/tbWfLZ.h"
#include "framework/HighScoreTable.h"
#include "framework/InputConfig.h"
#include "framework/SaveRecord.h"
#include "render/tbDisplaySettings.h"
#include "tbActRecordingWriter.h"
#include "tbActionMapWriter.h"
#include "tbAnbBundleWriter.h"
#include "tbAnimListWriter.h"
#include "tbAnbWriter.h"
#include "tbCardDataWriter.h"
#include "tbFontBuilder.h"
#include "tbLayerWriter.h"
#include "tbLevelWriter.h"
#include "tbMenuLayoutWriter.h"
#include "tbPakWriter.h"
#include "tbSoundProjectWriter.h"
#include "tbSplineWriter.h"
#include "tbStringTableWriter.h"
#include "tbToolFiles.h"

namespace {

std::string g_root;
bool g_ok = true;

void Folder(const std::string& path) { ::mkdir(path.c_str(), 0755); }

void Seed(const std::string& target, const std::string& name, const std::vector<uint8>& bytes) {
    Folder(g_root + "/seeds/" + target);
    Folder(g_root + "/work/" + target);
    std::string error;
    if (!tbToolFiles::Write(g_root + "/seeds/" + target + "/" + name, bytes, &error)) {
        std::fprintf(stderr, "tool_fuzzseeds: %s\n", error.c_str());
        g_ok = false;
    }
}

std::vector<uint8> Bytes(const std::string& text) { return std::vector<uint8>(text.begin(), text.end()); }

std::vector<uint8> Compress(const std::vector<uint8>& input) {
    std::vector<uint8> work(tbWfLZ::kWorkAreaSize);
    std::vector<uint8> out(tbWfLZ::GetMaxCompressedSize(uint32(input.size())));
    out.resize(tbWfLZ::Compress(input.data(), uint32(input.size()), out.data(), work.data()));
    return out;
}

void Fail(const std::string& what, const std::string& error) {
    std::fprintf(stderr, "tool_fuzzseeds: %s: %s\n", what.c_str(), error.c_str());
    g_ok = false;
}

void MenuSeeds() {
    const char* text = R"(
page main
item name=play id=1 down=2 text=play color=gold x=100 y=50 flags=1 depth=2 anim=menus/cursor.anb animName=idle
item name=quit id=2 up=1 text="quit now" x=100 y=30 flags=6 languageMask=3
item name=box id=3 frame=4 width=5 height=3 x=20 y=40 flags=3 tileData=1 depth=7
item name=debug id=4 frame=-1 skip=1 platform=2 variant=3
page empty
page options
item name=back id=9 left=1 right=2 text=back
)";
    tbMenuLayoutWriter layout;
    std::string error;
    if (!tbMenuLayoutWriter::ParseText(text, &layout, &error)) Fail("menu layout", error);
    Seed("menu", "pages", layout.Build());
    Seed("menu", "none", tbMenuLayoutWriter().Build());
}

void LevelSeeds() {
    tbLevelWriter level;
    level.AddProperty("Music", "forest");
    level.AddProperty("MusicTheme", "calm");
    level.AddProperty("Flag", "TRUE");
    tbLevelWriter::SpawnPoint point;
    point.name = "deep";
    point.x = 100.0f;
    point.y = 50.0f;
    point.type = 7;
    point.flags = 0x1 | 0x8;
    point.properties = {{"TYPE", "big"}, {"COUNT", "3"}};
    const uint16 owner = level.AddSpawnPoint(point);
    tbLevelWriter::SpawnPoint child;
    child.name = "child";
    child.ownerLink = owner;
    child.layer = 2;
    level.AddSpawnPoint(child);
    tbLevelWriter::SpawnPoint marker;
    marker.name = "entry";
    marker.x = 30.0f;
    level.AddMarker(marker);
    level.AddCollisionLayer({"ground", 0x1, 0x2, {{0, 200, 400, 40, 0x6, 0}, {400, 200, 100, 40, 0, 0}}});
    level.AddCollisionLayer({"lift", 0x10, 0x3, {{40, 40, 20, 10, 0, 0}}});
    level.AddCollisionLayer({"onlyTwo", 0x4, 0x2 | 0x20 | 0x8, {{0, 0, 10, 10, 0, 0}}});
    level.AddCollisionLayer({"rooms", 0, 0x4, {{0, 0, 405, 236, 0, 5}, {405, 0, 420, 240, 0, 6}}});
    level.AddVariantLayer("always", 0x2);
    level.AddVariantLayer("second", 0x8);
    level.AddSpline(tbSplineWriter::Build(
        "path", {tbSplineWriter::Line({0, 0, 0}, {10, 0, 0}), tbSplineWriter::Line({10, 0, 0}, {10, 5, 0})}));
    level.AddSpline(tbSplineWriter::Build("short", {tbSplineWriter::Line({0, 0, 0}, {0, 1, 0})}, 0.5f));
    Seed("level", "sample", level.Build());
    Seed("level", "empty", tbLevelWriter().Build());
}

void LayerSeeds() {
    constexpr uint32 kW = 4, kH = 3;
    tbLayerWriter layers(10, kW, kH);
    tbLayerWriter::Image red;
    red.width = red.height = 2;
    red.pixels.assign(4, 0xff0000ffu);
    const uint32 plain = layers.AddImage(red);
    tbLayerWriter::Image palette;
    palette.width = 4;
    palette.height = 1;
    palette.pixels = {0xff000000u, 0xff0000ffu, 0xff00ff00u, 0xffff0000u};
    palette.cycleLength = 2.0f;
    const uint32 pal = layers.AddImage(palette);
    tbLayerWriter::Image indexed = red;
    indexed.compress = true;
    indexed.palettes[0] = int32(pal);
    indexed.palettes[1] = int32(plain);
    const uint32 sky = layers.AddImage(indexed);
    std::vector<f32> uvs;
    for (uint32 n = 0; n < 16; ++n) uvs.insert(uvs.end(), {f32(n) / 16.0f, 0.0f, f32(n + 1) / 16.0f, 1.0f});
    const uint32 uvBase = layers.AddUvs(uvs);

    tbLayerWriter::Layer main;
    main.name = "PF_MAIN";
    main.batches = {{1, plain, 0, 0, uvBase}, {0, sky, 0, 0, uvBase}};
    main.roomsAcross = 2;
    main.roomsDown = 2;
    std::vector<uint16> lower(kW * kH, 0);
    lower[0] = 0x0005;
    lower[1] = 0x1001;
    lower[2] = 0x6003;
    main.rooms = {std::vector<uint16>(kW * kH, 0x8001), {}, lower, {}};
    main.initialPaletteSwap = 1;
    layers.AddLayer(main);

    tbLayerWriter::Layer back;
    back.name = "BG_STATIC";
    back.isStatic = true;
    back.batches = {{2, sky, 4, 0, uvBase}};
    back.staticVertices = {0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 1, 1, 0, 1, 1};
    back.parallaxX = 0.5f;
    layers.AddLayer(back);
    std::string error;
    std::vector<uint8> bytes = layers.Build(&error);
    if (bytes.empty()) Fail("layer file", error);
    Seed("layer", "tiles_and_static", bytes);
    tbLayerWriter empty(8, 1, 1);
    Seed("layer", "empty", empty.Build(&error));
}

void AnimSeeds() {
    using W = tbAnbBundleWriter;
    W bundle;
    const int32 a = bundle.AddFrame(W::SolidPicture(10, 20, 0xff0000ffu), -5.0f, -20.0f);
    const int32 b = bundle.AddFrame(W::SolidPicture(4, 4, 0xff00ff00u), {{0, 0, 0, 0, 2, 2}, {2, 0, 2, 0, 2, 4}}, -2.0f,
                                    2.0f, -4.0f, 0.0f);
    bundle.AddFrameNode(a, W::Node::Point("spot", 1.0f, 2.0f));
    bundle.AddFrameNode(b, W::Node::Rect("box", 0.0f, 0.0f, 3.0f, 4.0f));
    const int32 walk = bundle.AddSequence("walk");
    bundle.AddSequenceFrame(walk, a, 0.1f);
    const int32 entry = bundle.AddSequenceFrame(walk, b, 0.2f);
    bundle.AddEntryNode(walk, entry, W::Node::Bool("on", true));
    bundle.AddSequenceNode(walk, W::Node::PointValue("value", 1.0f, 1.0f, 0.5f));
    const int32 zero = bundle.AddSequence("zero");
    bundle.AddSequenceFrame(zero, a, 0.0f);
    bundle.AddSequenceFrame(zero, b, 0.0f);
    bundle.AddBundleNode(W::Node::Point("spot", 3.0f, 3.0f));
    bundle.SetDefaultPalette(2);
    Seed("anim", "frames_and_nodes", bundle.Build());
    Seed("animframe", "frames_and_nodes", bundle.Build());
    W single;
    single.SetSingleTexture(true);
    single.AddFrame(W::SolidPicture(8, 8, 0xffffffffu), 0.0f, 0.0f);
    single.AddFrame(W::SolidPicture(8, 8, 0xffffffffu), 1.0f, 1.0f);
    const int32 idle = single.AddSequence("idle");
    single.AddSequenceFrame(idle, 1, 0.5f);
    Seed("anim", "single_texture", single.Build());
    Seed("animframe", "single_texture", single.Build());
}

void FontSeeds() {
    tbFontBuilder::Options options;
    options.name = "fuzz";
    options.ranges = {{32, 90}, {0x3042, 0x3044}};
    options.pageSize = 64;  // more than one page
    options.kernings = {{65, 86, -1}, {65, 87, -2}, {86, 65, -1}};
    tbFontBuilder::Result font;
    std::string error;
    if (!tbFontBuilder::Build(options, &font, &error)) Fail("font", error);
    Seed("font", "two_pages", Bytes(font.descriptor));
    tbFontBuilder::Options small;
    small.name = "fuzz";
    small.ranges = {{63, 66}};
    if (!tbFontBuilder::Build(small, &font, &error)) Fail("font", error);
    Seed("font", "small", Bytes(font.descriptor));
}

void ActionMapSeeds() {
    std::vector<uint8> map;
    std::string error;
    if (!tbActionMapWriter::Write(tbActionMapWriter::DefaultActions(), &map, &error)) Fail("action map", error);
    Seed("actionmap", "default", map);
    std::vector<tbActionMapWriter::Action> chords;
    if (!tbActionMapWriter::ParseText("jump = pad:0 | key:44\nrun = pad:1+pad:2 | key:3+key:4+key:5\n", &chords,
                                      &error) ||
        !tbActionMapWriter::Write(chords, &map, &error))
        Fail("action map", error);
    Seed("actionmap", "chords", map);
}

void SoundSeeds() {
    std::string project, error;
    if (!tbSoundProjectWriter::Write(
            {"MUSIC", "EFFECT", "EFFECT_UI"},
            {{"MUSIC_FOREST", 10.0f, true}, {"EFFECT_UI_SELECT", 0.5f, false}, {"EFFECT_JUMP", 0.25f, false}}, &project,
            &error))
        Fail("sound project", error);
    Seed("sound", "written", Bytes(project));
    Seed("sound", "options",
         Bytes("tbsound 1\n# every option\ngroup music/levels\n"
               "event music/levels forest length=10 loop=2,8,-1 parameters=2 fade=1\n"
               "event effect select length=0.5 instances=2\n"
               "event effect back length=0.25 steal\n"
               "event effect roar length=1 loop=0.25,0.5,3\n"
               "event effect silent\n"));
}

void RecordingSeeds() {
    using R = tbControllerActRecorder;
    Seed("recording", "acts",
         tbActRecordingWriter::Build(1234, {{0.0f, 20, R::kStart},
                                            {0.0f, 3, R::kHeldAtStart},
                                            {0.0f, 255 + 44, R::kHeldAtStart},
                                            {0.05f, 1, R::kPressed},
                                            {0.1f, 1, R::kReleased},
                                            {0.1f, 255 + 44, R::kReleased},
                                            {0.2f, 255 + 50, R::kPressed},
                                            {0.25f, 255 + 50, R::kEnded},
                                            {0.3f, 3, R::kEnded},
                                            {0.4f, 9, R::kGameEvent},
                                            {1.0f, 20, R::kStart},
                                            {1.5f, 2, R::kPressed}}));
    Seed("recording", "empty", tbActRecordingWriter::Build(7, {}));
}

// The text of a settings object as its file would hold it.
std::vector<uint8> SettingsText(tbFileSettings& settings) {
    uint32 length = 0;
    char* text = settings.BuildText(&length);
    std::vector<uint8> bytes(text, text + length);
    tbFileReader::FreeBuffer(text);
    return bytes;
}

void ImageSeeds() {
    // A palette row as the palette manager reads one: colours, the green terminator, spare.
    std::vector<uint32> row = {0x00000000u, 0xff2020c0u, 0xff40a0f0u, 0xfff0f0f0u, 0xff00ff00u, 0xff123456u};
    Seed("png", "palette", tbFontBuilder::EncodePng(int32(row.size()), 1, row));
    Seed("png", "two_rows", tbFontBuilder::EncodePng(3, 2, {0xff0000ffu, 0, 0xff00ff00u, 0xffff0000u, 1, 2}));
    tbFontBuilder::Options options;
    options.name = "page";
    options.ranges = {{32, 90}};
    options.pageSize = 64;
    tbFontBuilder::Result font;
    std::string error;
    if (!tbFontBuilder::Build(options, &font, &error)) Fail("font page", error);
    if (!font.pages.empty()) Seed("png", "font_page", font.pages[0]);
}

void AnimListSeeds() {
    Seed("animlist", "three",
         tbAnimListWriter::Build({{"anim/hero.anb", 0}, {"anim/blob.anb", 2}, {"hud/icon.anb", -1}}));
    Seed("animlist", "empty", tbAnimListWriter::Build({}));
}

void ShaderSeeds() {
    const std::string vertex =
        "uniform highp vec4 g_scale;\nattribute vec4 aPos;\nattribute vec2 bTex0;\n"
        "varying mediump vec2 pshTexCoord;\nvoid main()\n{\n"
        "    gl_Position = vec4(aPos.xy * g_scale.xy, aPos.z, 1.0);\n"
        "    pshTexCoord = bTex0;\n}\n";
    const std::string fragment =
        "precision mediump float;\nuniform sampler2D g_textureSampler0;\n"
        "uniform mediump vec4 g_gamma;\nvarying mediump vec2 pshTexCoord;\nvoid main()\n{\n"
        "    mediump vec4 c = texture2D(g_textureSampler0, pshTexCoord);\n"
        "    gl_FragColor = vec4(pow(c.rgb, vec3(g_gamma.x)), c.a);\n}\n";
    // First byte: the files given (1 vertex, 2 fragment, 4 the gamma program's); then the
    // vertex file's length in 16 bits.
    const std::string length = {char(vertex.size() & 0xFF), char(vertex.size() >> 8)};
    Seed("shader", "both", Bytes(std::string(1, char(3)) + length + vertex + fragment));
    Seed("shader", "gamma_fragment", Bytes(std::string(1, char(6)) + std::string(2, '\0') + fragment));
    Seed("shader", "broken_vertex",
         Bytes(std::string(1, char(1)) + std::string(2, '\0') + "void main() { gl_Position = ; }"));
}

void ControllerMappingSeeds() {
    Seed("cmap", "two_pads",
         Bytes("# pads this machine knows\n"
               "030000005e0400008e02000014010000,Practice Pad,a:b0,b:b1,x:b2,y:b3,back:b6,start:b7,"
               "leftshoulder:b4,rightshoulder:b5,leftx:a0,lefty:a1,rightx:a3,righty:a4,dpup:h0.1,dpdown:h0.4,"
               "dpleft:h0.8,dpright:h0.2,lefttrigger:a2,righttrigger:a5,platform:Linux,\r\n"
               "05000000c82d00000161000000010000,Second Pad,a:b1,b:b0,x:b4,y:b3,start:b11,leftx:a0,lefty:a1,"
               "platform:Linux,\n"
               "not a mapping\n"));
    Seed("cmap", "empty", Bytes(""));
}

void SaveFolderSeeds() {
    tbDisplaySettings display;
    display.width = 1280;
    display.height = 720;
    display.posX = 40;
    tbFileSettings render;
    display.SaveTo(render);
    Seed("display", "written", SettingsText(render));
    Seed("display", "damaged",
         Bytes("TBFS=1\nversion=1\nwidth=-4\nfullscreen=9\nvsync=3\ngamma=XFFFFFFFF\nborder=x\n"));

    Seed("devmenu", "pinned",
         Bytes("TBFS=1\nuAutoBootGameState=Levels|Plains#Intro\nuGameType=2\n"
               "rGameInfo=X3F800000 X40000000 XFFFFFFFF 1.5\nm_multiplayer=1\n"));
    Seed("devmenu", "nothing_pinned", Bytes("TBFS=1\nuAutoBootGameState=\n"));

    HighScoreTable scores;
    scores.Insert("ABC", 120, 900.0f, 1, 2, false);
    Seed("session", "defaults_and_one",
         std::vector<uint8>(scores.GetData(), scores.GetData() + HighScoreTable::kSizeBytes));
    std::vector<uint8> cut(scores.GetData(), scores.GetData() + 700);
    cut[13] = 0xFF;  // initials that no result could have
    Seed("session", "cut_and_damaged", cut);
    std::vector<uint8> marked(HighScoreTable::kFileBytes);
    scores.BuildFile(marked.data());
    Seed("session", "marked", marked);

    // A few keys of each kind under their seal (what a file lacks keeps its default), as the
    // save writer seals its texts; then the same cut short.
    tbFileSettings save;
    save.SetUInt("uSaveID", kSaveID);
    save.SetUInt("uSaveVersion", kSaveVersion);
    save.SetInt("sLanguage", 3);
    save.SetFloat("fVolumeSfx", 0.25f);
    save.SetDouble("fTotalPlayTime", 1234.5);
    save.SetU64("uChallengeUnlocked", 6);
    save.SetString("rBattleInputName", "ABC-DEF-");
    const int32 keys[] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    save.SetIntArray("rBattleInputType", keys, 9);
    save.SetUInt("uPlayerMoney_1", 40);
    save.SetUInt("uPlayerType_1", 1);
    save.SetString("m_rPlayerName_1", "Hero  ");
    const f32 times[] = {1.5f, 2.0f, 0.0f};
    save.SetFloatArray("rStageTimes_1", times, 3);
    SealSaveText(save);
    const std::vector<uint8> sealed = SettingsText(save);
    Seed("savedata", "sealed", sealed);
    Seed("savedata", "cut", std::vector<uint8>(sealed.begin(), sealed.begin() + sealed.size() / 2));
    Seed("savedata", "unsealed",
         Bytes("TBFS=1\nuSaveID=11247750\nuSaveVersion=5\nuRelicInputType=1\nsLanguage=40\n"
               "fVolumeMusic=X3FC00000\nuPlayerType_2=77\nfPlayTime_1=XBFF0000000000000\n"
               "rBattleInputType=-16843010 3\nrStageTimes_1=X7FC00000 1.5 x\n"));

    InputConfig input;
    input.Reset();
    input.bValid = 1;
    for (int32 j = 0; j < InputConfig::kActionCount; ++j) {
        input.uInputGamepad[j] = uint32(j);
        input.uInputGamepadAlt[j] = InputConfig::kNoPadInput;
        input.uInputKeyboard[j] = uint32(20 + j);
        input.uInputKeyboardAlt[j] = InputConfig::kNoKey;
    }
    tbFileSettings controls;
    input.Write(controls);
    Seed("inputconfig", "written", SettingsText(controls));
    Seed("inputconfig", "version_two",
         Bytes("TBFS=1\nuInputID=1942306\nuVersion=2\nbValidKeyboard=1\n"
               "uInputKeyboard=1 2 3 140 5\nuInputGamepadAlt=26 40\n"));
}

}  // namespace

// The card data as the sample data writes it, small: every named table holds a row, and the
// empty file holds only its string table's first byte.
void CardDataSeeds() {
    tbCardDataWriter writer;
    tbCardDataWriter::Card card;
    card.name = "seedCard";
    card.portraitBundle = "cards/portrait.anb";
    card.arrows[kCardArrow_Normal][0] = 1;
    writer.AddCard(card);
    tbCardDataWriter::Deck deck;
    deck.name = "seedDeck";
    for (int32 i = 0; i < kCardDeckSize; ++i) deck.cards[i] = 1;
    writer.AddDeck(deck);
    writer.AddBoard(tbCardDataWriter::MakeFieldBoard("seedBoard", 4, 4));
    writer.AddAI(CardAIRecord());
    writer.AddMovesList({CardAIMove()});
    tbCardDataWriter::Battle battle;
    battle.name = "seedBattle";
    battle.speaker = "seedSpeaker";
    battle.nameText = "seedName";
    writer.AddBattle(battle);
    Seed("carddata", "one_of_each", writer.Build());
    Seed("carddata", "empty", tbCardDataWriter().Build());
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    g_root = argv[1];
    Folder(g_root);
    Folder(g_root + "/seeds");
    Folder(g_root + "/work");

    const std::vector<uint8> anb = tbAnbWriter::Build({"idle", "walk"}, {Bytes("frame zero"), Bytes("frame one")});
    tbPakWriter pak;
    pak.AddFile("a.txt", std::string("alpha"), false, nullptr);
    pak.AddFile("anim/hero.anb", anb, true, nullptr);
    Seed("pak", "two_entries", pak.Build());
    Seed("pak", "empty", tbPakWriter().Build());

    Seed("blob", "bundle", anb);
    Seed("blob", "no_frames", tbAnbWriter::Build({"only"}, {}));

    const std::string text = "TBFS=1\nvolume=X3F800000\ncount=12\nlist=1 2 3\nflag=true\n  odd line\nname = a b\n";
    Seed("settings", "plain", Bytes(std::string("\x02") + text));
    std::vector<uint8> packed = Compress(Bytes(text));
    packed[0] |= 1;  // 'W' is odd: the target reads it as compressed
    Seed("settings", "compressed", packed);

    std::string mixed;
    for (int i = 0; i < 64; ++i) mixed += "abcabcabc" + std::to_string(i * 7919);
    Seed("wflz", "text", Compress(Bytes(mixed)));
    Seed("wflz", "run", Compress(std::vector<uint8>(300, 'a')));
    Seed("wflz", "tiny", Compress(Bytes("abc")));
    tbStringTableWriter table({"English", "French"});
    table.AddRow("KEY", {"Hello", "Bonjour"}, nullptr, {1, 2});
    table.AddRow("EMPTY", {"Only English"}, nullptr);
    std::vector<uint8> master = table.BuildTable();
    master.insert(master.begin(), 0);  // even first byte: a master
    Seed("stringtable", "master", master);
    std::vector<uint8> segment = table.BuildSegment();
    segment.insert(segment.begin(), 1);
    Seed("stringtable", "segment", segment);
    // Loaded without a descriptor: a monolithic table, and a "loctext" master with its two
    // segments, given by the lengths of the first two (16 bits each) after the first byte.
    std::vector<uint8> own = table.BuildTable();
    own.insert(own.begin(), 2);
    Seed("stringtable", "own_buffers", own);
    tbStringTableWriter keys({"Key"});
    keys.AddRow("KEY", {"KEY"}, nullptr);
    keys.AddRow("EMPTY", {"EMPTY"}, nullptr);
    tbStringTableWriter english({"Text"}), french({"Text"});
    english.AddRow("KEY", {"Hello"}, nullptr);
    english.AddRow("EMPTY", {"Only English"}, nullptr);
    french.AddRow("KEY", {"Bonjour"}, nullptr);
    french.AddRow("EMPTY", {""}, nullptr);
    const std::vector<uint8> parts[3] = {keys.BuildTable(), english.BuildSegment(), french.BuildSegment()};
    std::vector<uint8> cut = {6, uint8(parts[0].size()), uint8(parts[0].size() >> 8), uint8(parts[1].size()),
                              uint8(parts[1].size() >> 8)};
    for (const std::vector<uint8>& part : parts) cut.insert(cut.end(), part.begin(), part.end());
    Seed("stringtable", "loctext_segments", cut);

    Seed("text", "every_tag",
         Bytes("<f c=FF0000 cn=re>red <s offsetx=1 offsety=2>shaking</s></f> <w>waving</w> "
               "<a>bouncing</a> soft<sbr>break\nsecond line"));
    Seed("text", "unclosed", Bytes("<f c=00FF00>open <w>and <s>deeper"));
    tbStringTableWriter entries({"Speaker", "Portrait", "Anim", "FairyAnim", "IconAnim", "Enable", "ID"});
    entries.AddRow("gorvin", {"gorvin", "menus/portrait.anb", "battle/btGorvin.anb", "", "menus/icon.anb", "1", "1"},
                   nullptr);
    entries.AddRow("random", {"", "", "", "", "", "0", "21"}, nullptr);
    tbStringTableWriter attributes({"health", "hitType", "walkSpeed", "jumpVel"});
    attributes.AddRow("none", {"0", "0", "0", "0"}, nullptr);
    attributes.AddRow("gorvin", {"8", "1", "10.5", "22"}, nullptr);
    const std::vector<uint8> entryTable = entries.BuildTable(), attributeTable = attributes.BuildTable();
    std::vector<uint8> battle = {uint8(entryTable.size()), uint8(entryTable.size() >> 8)};
    battle.insert(battle.end(), entryTable.begin(), entryTable.end());
    battle.insert(battle.end(), attributeTable.begin(), attributeTable.end());
    Seed("battletable", "two_entries", battle);

    MenuSeeds();
    LevelSeeds();
    LayerSeeds();
    AnimSeeds();
    FontSeeds();
    ActionMapSeeds();
    SoundSeeds();
    RecordingSeeds();
    ImageSeeds();
    AnimListSeeds();
    ShaderSeeds();
    ControllerMappingSeeds();
    SaveFolderSeeds();
    CardDataSeeds();
    return g_ok ? 0 : 1;
}
