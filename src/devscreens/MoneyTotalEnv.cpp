#include "devscreens/MoneyTotalEnv.h"

#include <cstdio>
#include <cstring>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "data/tbFileReader.h"
#include "framework/AssetManager.h"
#include "framework/GameStateTable.h"
#include "framework/HeroTypeDefs.h"
#include "framework/RivalUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "render/tbRenderPass.h"
#include "scene/tbSpawnPoint.h"
#include "scene/tbSpawnRecord.h"
#include "text/tbRenderObjectFont.h"
#include "text/tbTextComponent.h"
#include "world/tbGameCamera.h"
#include "world/tbLevel.h"

namespace {

constexpr const char* kMoneyTotalEnvFont = "fonts/pressStart_8.fnt";
constexpr uint32 kHeaderColour = 0xff404040u;
constexpr uint32 kTotalColour = 0xff808080u;
constexpr uint32 kRowColours[] = {0xffffffffu, 0xfffcc038u, 0xff2800acu, 0xff8c0094u,
                                  0xff0038fcu, 0xfffc7800u, 0xff9cf858u, 0xff48a0fcu};
constexpr int32 kSplashState = GAMESTATE_MENU_SPLASH;
constexpr int32 kMoneyTotalEnvLeaveFadeOut = kTransition_BoxOpen;
constexpr int32 kMoneyTotalEnvLeaveFadeIn = kTransition_BoxClose;
constexpr const char* kLeaveActions[] = {"buttonA", "start", "buttonB", "buttonC", "pause"};

// Entity types the columns count.
constexpr uint32 kType_Checkpoint = 25;
constexpr uint32 kMoneyTotalEnvType_Chest = 20;
constexpr uint32 kMoneyTotalEnvType_SongScroll = 72;
constexpr uint32 kMoneyTotalEnvType_FishingPoint = 104;
constexpr uint32 kMoneyTotalEnvType_DevoveCoin = 196;
constexpr uint32 kType_Skull = 242;
constexpr uint32 kType_ZovaCoin = 269;
constexpr uint32 kType_BonusWarp = 323;
constexpr uint32 kType_WarpBack = 366;
constexpr uint32 kMeritChests[] = {20, 256, 331};
constexpr uint32 kTreasureTypes[] = {11, 12, 20, 137, 269, 331, 373};

struct ColumnDef {
    const char* header;
    int32 type;
};
constexpr ColumnDef kColumnDefs[MoneyTotalEnv::kColumnCount] = {
    {"", 0},        {"MONEY", 137}, {"SONGS", 72}, {"COINS", 196}, {"SKULLS", 242},
    {"WARPS", 366}, {"COINS", 269}, {"CHKPT", 25}, {"SCREN", -1},
};

constexpr int32 kColumnsCampaign1[] = {MoneyTotalEnv::kColumn_Money, MoneyTotalEnv::kColumn_Songs, 0};
constexpr int32 kColumnsCampaign2[] = {MoneyTotalEnv::kColumn_Money, MoneyTotalEnv::kColumn_Coins,
                                       MoneyTotalEnv::kColumn_Songs, 0};
constexpr int32 kColumnsCampaign3[] = {MoneyTotalEnv::kColumn_Money, MoneyTotalEnv::kColumn_Skulls, 0};
constexpr int32 kColumnsCampaign4[] = {MoneyTotalEnv::kColumn_OrderedCoins, MoneyTotalEnv::kColumn_Warps,
                                       MoneyTotalEnv::kColumn_Checkpoints, MoneyTotalEnv::kColumn_Screens, 0};

bool InList(uint32 type, const uint32* list, size_t count) {
    for (size_t i = 0; i < count; ++i)
        if (list[i] == type) return true;
    return false;
}

bool Between(int32 v, int32 first, int32 last) { return v >= first && v <= last; }

bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

/// The king's world of a state, 1 to 4, from its category; 0 for none.
int32 KingWorld(const char* category) {
    const char* world = std::strstr(category, "World-");
    return world && world[6] >= '1' && world[6] <= '4' ? world[6] - '0' : 0;
}

std::string LevelPath(int32 state, int32 campaign) {
    const GameStateDef& row = g_gameStates[state];
    std::string path = row.levelPath;
    if (campaign == 2 && (state == 115 || state == 118 || Between(state, 132, 134))) path += "_devove";
    if (campaign == 3 && std::strcmp(row.category, "Events") != 0 && std::strcmp(row.category, "Events/Devedid") != 0) {
        const size_t core = path.find("core");
        if (core != std::string::npos) path.replace(core, 4, "core_v2");
        path += "_v2";
    }
    return path + ".lvb";
}

/// A loaded level whose spawn entries and rooms the totals read; nothing of it is placed.
struct LevelReader {
    tbEnv env;
    tbGameCamera camera;
    tbPhysicsWorldComponent physics{tbVector3(0.0f, 0.0f, 0.0f)};
    tbLevel level{&env};
    bool ok;

    explicit LevelReader(const char* path) {
        env.SetGameCamera(&camera);
        ok = level.Load(path, &physics) || level.GetSpawnRecords().GetSize() > 0;
        if (!ok) tbLog("Level totals: could not read %s\n", path);
    }
    ~LevelReader() {
        level.Clear();
        env.SetGameCamera(nullptr);
    }
};

bool ForCampaign(const tbSpawnRecord& record, int32 campaign) {
    return campaign < 1 || campaign > 4 || record.IsInVariant(uint8(campaign));
}

void MakePoint(tbSpawnPoint* point, tbEnv* env, const tbSpawnRecord& record) {
    point->Init(env, tbSpawnPointDef(record.m_type)
                         .At(tbVector3(record.m_x, record.m_y, 0.0f))
                         .Creation(tbVector3(record.m_param0, record.m_param1, 0.0f), record.m_param2)
                         .Layer(record.m_layerIndex)
                         .Persist(record.m_spawnMode)
                         .Properties(record.m_properties, record.m_propertyCount)
                         .Name(record.m_nameHash));
}

/// A level's files live in its state's archive, which only its own world mounts: the totals
/// mount it for the time they read the level.
struct LevelArchive {
    std::string name;
    explicit LevelArchive(int32 state) {
        const char* shortName = g_gameStates[state].shortName;
        if (!shortName[0] || !AssetManager::Exists()) return;
        const std::string pak = std::string(shortName) + ".pak";
        // A campaign without the archive reads the level from the folder, if at all.
        if (!tbFileReader::Exists(pak.c_str())) return;
        name = pak;
        AssetManager::GetInstance()->LoadPak(name.c_str(), AssetManager::kPakGroup_Level);
    }
    ~LevelArchive() {
        if (!name.empty() && AssetManager::Exists()) AssetManager::GetInstance()->UnloadPak(name.c_str());
    }
};

}  // namespace

const int32* MoneyTotalEnv::GetColumns(int32 campaign) {
    switch (campaign) {
        case 2: return kColumnsCampaign2;
        case 3: return kColumnsCampaign3;
        case 4: return kColumnsCampaign4;
        default: return kColumnsCampaign1;
    }
}

std::vector<MoneyTotalEnv::LevelRow> MoneyTotalEnv::CollectLevels(int32 mode, int32 campaign) {
    std::vector<LevelRow> rows;
    const bool king = campaign == 4;
    for (int32 state = 0; state < kGameStateCount; ++state) {
        const GameStateDef& row = g_gameStates[state];
        if (!row.levelPath[0]) continue;
        bool take = false;
        if (mode == kMode_TreasureIds) {
            if (!king && Between(state, 25, 113)) continue;
            if (king && (Between(state, 13, 24) || Between(state, 115, 146))) continue;
            const bool bonus = std::strstr(row.category, "Bonus") != nullptr;
            take = std::strcmp(row.category, "Levels") == 0 || bonus || StartsWith(row.category, "ZovaWorld") ||
                   state == 115 || Between(state, 117, 120) || state == 124;
            if (campaign == 3 && (state == 115 || Between(state, 118, 120) || state == 124 || bonus)) take = false;
            if (campaign != 3 && state == 117) take = false;
        } else {
            take = std::strcmp(row.category, "Levels") == 0 || std::strcmp(row.category, "Events/Bonus") == 0 ||
                   (king && StartsWith(row.category, "ZovaWorld/World-") && std::strstr(row.category, "/Stage"));
        }
        if (take) rows.push_back({state, LevelPath(state, campaign)});
    }
    return rows;
}

bool MoneyTotalEnv::ReadLevel(const char* path, int32 campaign, LevelTotals* out) {
    *out = LevelTotals();
    LevelReader reader(path);
    if (!reader.ok) return false;
    out->read = true;
    tbLog("==== %s\n", path);
    int32 warpBacks = 0, bonusWarps = 0;
    std::vector<int32> orders;
    const auto& records = reader.level.GetSpawnRecords();
    for (uint32 i = 0; i < reader.level.GetSpawnPointCount() && i < records.GetSize(); ++i) {
        const tbSpawnRecord& record = **records.Get(i);
        if (!ForCampaign(record, campaign)) continue;
        tbSpawnPoint point;
        MakePoint(&point, &reader.env, record);
        const uint32 type = record.m_type;
        if (type != kType_Checkpoint) {
            const int32 value = RivalUtil::GetMoneyValue(int32(type), &point);
            if (value != 0) {
                tbLog(" %5i - #%i\n", value, int32(type));
                out->value[kColumn_Money] += value;
            }
        }
        if ((type == kMoneyTotalEnvType_Chest || type == kMoneyTotalEnvType_SongScroll ||
             type == kMoneyTotalEnvType_FishingPoint) &&
            point.HasProperty("SONG")) {
            out->songs.push_back(uint32(point.GetPropertyInt("SONG", 0)));
            ++out->value[kColumn_Songs];
        }
        if (type == kMoneyTotalEnvType_DevoveCoin) ++out->value[kColumn_Coins];
        if (type == kMoneyTotalEnvType_FishingPoint) {
            const char* fish = point.GetProperty("FISH");
            if (fish && std::strcmp(fish, "devoveCoin") == 0) ++out->value[kColumn_Coins];
        }
        if (type == kType_Skull) ++out->value[kColumn_Skulls];
        if (type == kType_WarpBack) ++warpBacks;
        if (type == kType_BonusWarp) ++bonusWarps;
        if (type == kType_ZovaCoin) {
            ++out->value[kColumn_OrderedCoins];
            orders.push_back(point.GetPropertyInt("ORDER", 0));
        } else if (InList(type, kMeritChests, TB_ARRAY_SIZE(kMeritChests)) && point.HasProperty("MERIT")) {
            orders.push_back(point.GetPropertyInt("MERIT", 0));
        }
        if (type == kType_Checkpoint) ++out->value[kColumn_Checkpoints];
    }
    tbLog("Total: %i\n", out->value[kColumn_Money]);
    tbLog("===\n");
    out->value[kColumn_Warps] = warpBacks + bonusWarps;
    out->warps = std::string(warpBacks > 0 ? "B" : "-") + (bonusWarps >= 2 ? "S" : "-");
    bool numbered = false;
    for (size_t i = 0; i < orders.size(); ++i) {
        if (orders[i] == 0 && numbered) out->orderRepeats = true;
        if (orders[i] != 0) numbered = true;
        for (size_t j = 0; j < i; ++j)
            if (orders[j] == orders[i] && orders[i] != 0) out->orderRepeats = true;
    }
    for (uint32 r = 0; r < reader.camera.GetRoomCount(); ++r) {
        const tbGameCamera::Room* room = reader.camera.GetRoom(r);
        const tbVector3 half = room->m_box.GetHalfExtentsRef();
        int32 screens = int32(half.x * 2.0f / 40.0f);
        if (screens < 1) screens = 1;
        const int32 high = int32(half.y * 2.0f / 24.0f);
        if (high >= 2) screens += high - 1;
        out->value[kColumn_Screens] += screens;
    }
    return true;
}

bool MoneyTotalEnv::CountTreasureIds(const char* path, const char* name, int32 campaign, uint8* counts) {
    LevelReader reader(path);
    if (!reader.ok) return false;
    std::string line;
    const auto& records = reader.level.GetSpawnRecords();
    for (uint32 i = 0; i < reader.level.GetSpawnPointCount() && i < records.GetSize(); ++i) {
        const tbSpawnRecord& record = **records.Get(i);
        if (!ForCampaign(record, campaign) || !InList(record.m_type, kTreasureTypes, TB_ARRAY_SIZE(kTreasureTypes)))
            continue;
        tbSpawnPoint point;
        MakePoint(&point, &reader.env, record);
        if (!point.HasProperty("RIROZUDOID")) continue;
        const int32 id = point.GetPropertyInt("RIROZUDOID", -1);
        char number[16];
        std::snprintf(number, sizeof(number), " %i", id);
        line += number;
        if (id < 0 || id >= kTreasureIdCount) continue;
        if (counts[id] > 0) tbLog("RIROZUDOID Collision(%i) - Found again in %s\n", id, name);
        if (counts[id] < 255) ++counts[id];
    }
    tbLog("%s RIROZUDOIDs : %s\n", name, line.c_str());
    return true;
}

std::string MoneyTotalEnv::FormatCell(int32 column, const LevelTotals& totals) {
    if (!totals.read) return "";
    char text[32];
    if (column == kColumn_Warps) return totals.warps;
    if (column == kColumn_OrderedCoins && totals.orderRepeats) {
        std::snprintf(text, sizeof(text), "%u!!!", uint32(totals.value[column]));
        return text;
    }
    std::snprintf(text, sizeof(text), "%i", totals.value[column]);
    return text;
}

MoneyTotalEnv::MoneyTotalEnv(int32 mode)
    : m_mode(mode), m_campaign(HeroTypeDefs::GetHeroDef(g_saveSlot.uPlayerType).m_levelVariant) {
    tbRenderPass::SetScreenClearColor(0xFF000000u);
    switch (mode) {
        case kMode_TreasureIds: BuildTreasureIds(); break;
        case kMode_Cards: BuildCards(); break;
        default: BuildMoney(); break;
    }
}

MoneyTotalEnv::~MoneyTotalEnv() = default;

tbTextComponent* MoneyTotalEnv::AddText(const char* text, f32 x, f32 y, uint32 colour, bool rightAligned) {
    tbTextComponent* label = new tbTextComponent();
    label->Init(tbTextDef(&passHud, kMoneyTotalEnvFont)
                    .Content(text)
                    .Colour(colour)
                    .Align(rightAligned ? tbRenderObjectFont::kAlign_Right : tbRenderObjectFont::kAlign_Left));
    label->SetPosition(tbVector3(x, y, 0.0f));
    AddComponent(label, true);
    m_texts.push_back(label);
    return label;
}

const tbTextComponent* MoneyTotalEnv::FindText(const char* text) const {
    for (const tbTextComponent* label : m_texts)
        if (label->GetText() && std::strcmp(label->GetText(), text) == 0) return label;
    return nullptr;
}

void MoneyTotalEnv::BuildMoney() {
    tbAnimComponent* marker = new tbAnimComponent(&passHud);
    marker->SetAnimResource(HeroTypeDefs::GetMapMarkerAnim(g_saveSlot.uPlayerType));
    marker->PlaySequence("idle", -1, 1.0f, false);
    marker->SetPosition(tbVector3(-6.2f, -12.0f, 0.0f));
    AddComponent(marker, true);

    const int32* columns = GetColumns(m_campaign);
    for (int32 p = 0; columns[p] && p < kMaxColumnsShown; ++p)
        AddText(kColumnDefs[columns[p]].header, f32(p) * 5.0f - 4.0f, 10.5f, kHeaderColour);

    const bool king = m_campaign == 4;
    constexpr int32 kShownWorld = 1;
    int64 gameTotal[kColumnCount] = {}, worldTotal[kColumnCount] = {};
    const std::vector<LevelRow> levels = CollectLevels(kMode_Money, m_campaign);
    for (size_t i = 0; i < levels.size(); ++i) {
        const LevelRow& level = levels[i];
        const f32 y = 9.3f - f32(i) * 0.9f;
        const uint32 colour = kRowColours[i % TB_ARRAY_SIZE(kRowColours)];
        char name[19];
        std::snprintf(name, sizeof(name), "%s", g_gameStates[level.state].displayName);
        AddText(name, -19.0f, y, colour);
        LevelTotals totals;
        const LevelArchive archive(level.state);
        if (!ReadLevel(level.path.c_str(), m_campaign, &totals)) continue;
        const bool inWorld = king && KingWorld(g_gameStates[level.state].category) == kShownWorld;
        for (int32 p = 0; columns[p] && p < kMaxColumnsShown; ++p) {
            AddText(FormatCell(columns[p], totals).c_str(), f32(p) * 5.0f - 4.0f + 3.8f, y, colour, true);
            gameTotal[columns[p]] += totals.value[columns[p]];
            if (inWorld) worldTotal[columns[p]] += totals.value[columns[p]];
        }
    }
    AddText("Game Total", -19.0f, -11.0f, kTotalColour);
    if (king) {
        char title[32];
        std::snprintf(title, sizeof(title), "World %i Total", kShownWorld);
        AddText(title, -19.0f, -10.0f, kTotalColour);
        for (int32 side = 0; side < 2; ++side) {
            tbAnimComponent* arrow = new tbAnimComponent(&passHud);
            arrow->SetAnimResource("menus/cursors.anb");
            arrow->PlaySequence(side == 0 ? "arrow_left" : "arrow_right", -1, 1.0f, false);
            arrow->SetPosition(tbVector3(side == 0 ? -20.0f : -8.0f, -9.2f, 0.0f));
            AddComponent(arrow, true);
        }
    }
    for (int32 p = 0; columns[p] && p < kMaxColumnsShown; ++p) {
        char text[32];
        std::snprintf(text, sizeof(text), "%lld", (long long)gameTotal[columns[p]]);
        AddText(text, f32(p) * 5.0f - 4.0f + 3.8f, -11.0f, kTotalColour, true);
        if (king) {
            std::snprintf(text, sizeof(text), "%lld", (long long)worldTotal[columns[p]]);
            AddText(text, f32(p) * 5.0f - 4.0f + 3.8f, -10.0f, kTotalColour, true);
        }
    }
}

void MoneyTotalEnv::BuildTreasureIds() {
    for (const LevelRow& level : CollectLevels(kMode_TreasureIds, m_campaign)) {
        const LevelArchive archive(level.state);
        CountTreasureIds(level.path.c_str(), g_gameStates[level.state].displayName, m_campaign, m_treasureCounts);
    }
    AddText("Zuvazudu Indexes\nID(Count)", -18.0f, 9.3f, 0xffffffffu);
    for (int32 id = 0; id < kTreasureIdCount; ++id) {
        const uint8 count = m_treasureCounts[id];
        const uint32 colour = count == 0 ? 0xff404040u : count == 1 ? 0xffffffffu : 0xff0038fcu;
        char cell[16];
        std::snprintf(cell, sizeof(cell), "%i(%i)", id, int32(count));
        AddText(cell, f32(id / 20) * 12.8f - 18.0f, 5.6f - f32(id % 20) * 0.8f, colour);
    }
}

void MoneyTotalEnv::BuildCards() {
    char header[512];
    std::snprintf(header, sizeof(header),
                  "                   <f cn=dvk>%s</f>  <f cn=sfk>%s</f>  <f cn=kbk>%s</f>  <f cn=en>%s</f>  "
                  "<f cn=ddvk>%s</f>  <f cn=blue>%s</f>   <f cn=gk>%s</f>",
                  "W1", "W2", "W3", "W4", "AS", "MC", "Total");
    AddText(header, -20.0f, 10.0f, 0xffffffffu);
    // Without the card game's data there are no cards to list.
}

void MoneyTotalEnv::Update(float dt) {
    m_elapsed += dt;
    tbEnv::Update(dt);
    if (m_elapsed <= kLeaveDelay || tbGameFlow::IsChangingState()) return;
    tbController* pad = tbInput::Exists() ? tbInput::GetControllerForPlayer(0) : nullptr;
    if (!pad) return;
    for (const char* action : kLeaveActions) {
        if (pad->ActionPressed(action) != 0.0f) {
            tbGameFlow::ChangeState(kSplashState, kMoneyTotalEnvLeaveFadeIn, kMoneyTotalEnvLeaveFadeOut);
            return;
        }
    }
}
