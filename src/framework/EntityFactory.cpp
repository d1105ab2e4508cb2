#include "framework/EntityFactory.h"

#include <cstring>
#include <new>

#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "core/tbHash.h"
#include "framework/EntityCreateArgs.h"
#include "framework/EntityTypeTable.h"
#include "framework/GameStateTable.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/SessionRecords.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvChallenge.h"
#include "framework/gkEnvPlayer.h"
#include "scene/tbActor.h"
#include "scene/tbEntityFactory.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbLayerAutoScroll.h"
#include "world/tbLayerManager.h"

namespace {

/// Hero classes by hero type: the first hero, the alchemist, the reaper, the king.
constexpr const char* kHeroClasses[EntityFactory::kHeroTypeCount] = {"GorvinRuzeze", "RidizoZedove", "DaveravEruzar",
                                                                     "DoroDoduzu"};
constexpr int32 kEntityFactoryKingHeroType = 3;

/// A spawn point with this property hands its type to an endless spawner that spawns it.
const uint32 s_redirectKey = tbHash::HashString("ENDLESS_SPAWNER_MANAGED");

struct EntityFactorySlot {
    EntityFactory::CreateFn fn;
    bool reported;
};
struct HeroSlot {
    EntityFactory::HeroCreateFn fn;
    bool reported;
};

EntityFactorySlot s_rows[kEntityTypeCount];
EntityFactorySlot s_redirect;
EntityFactorySlot s_kingBoss;
HeroSlot s_heroes[EntityFactory::kHeroTypeCount];
EntityFactory::ScreenHooks s_screen;

EntityFactorySlot& SlotOf(const EntityTypeRow& row) {
    if (&row == &g_entityRedirectRow) return s_redirect;
    if (&row == &g_entityKingBossRow) return s_kingBoss;
    return s_rows[row.id - 1];
}

int32 ScreenMode(tbEnv* env) { return (env && s_screen.getMode) ? s_screen.getMode(env) : kScreenMode_Stage; }

bool IsWithoutHero(int32 state) {
    return state == GAMESTATE_ENCOUNTER_BR || state == GAMESTATE_CHALLENGE_BR_VELL ||
           state == GAMESTATE_CHALLENGE_BR_QUORN || state == GAMESTATE_CHALLENGE_BR_TARROW;
}

/// The gameplay screen behind a screen pointer, or null for any other screen.
gkEnv* AsGameplayScreen(tbEnv* env) {
    return (env && g_currentEnv && static_cast<tbEnv*>(g_currentEnv) == env) ? g_currentEnv : nullptr;
}
int32 CurrentScreenMode(tbEnv* env) {
    const gkEnv* screen = AsGameplayScreen(env);
    return screen ? screen->GetMode() : kScreenMode_Stage;
}
void RegisterWithCurrentScreen(tbEnv* env, gkEnvPlayer* player, bool force) {
    if (gkEnv* screen = AsGameplayScreen(env)) screen->RegisterPlayer(player, force);
}
void SetCurrentScreenCoop(tbEnv* env) {
    if (gkEnv* screen = AsGameplayScreen(env)) screen->SetCoop(true);
}
int32 GetCurrentChallengeSecondStart(tbEnv* env) {
    const gkEnv* screen = AsGameplayScreen(env);
    const gkEnvChallenge* challenge = screen ? screen->GetChallengeManager() : nullptr;
    return challenge ? challenge->GetSecondStart() : 0;
}

tbActor* EngineFactory(const tbEntitySpawn& spawn) {
    return EntityFactory::Create(spawn.env, spawn.point, int32(spawn.type), spawn.position, spawn.creation,
                                 spawn.creationFloat, int32(spawn.layerIndex), spawn.reserved);
}

// A layer that cannot be found would stop the game in the scroller's constructor: a level
// that names none, or a wrong one, loses only its scrolling.
tbActor* CreateLayerAutoScroll(const EntityCreateArgs& args) {
    tbSpawnPoint* point = args.GetSpawnPoint();
    tbEnv* env = args.GetEnv();
    if (!point || !env) {
        tbLog("EntityFactory: a layer auto-scroll needs a spawn point and a screen\n");
        return nullptr;
    }
    const tbLayerManager* layers = env->GetLayerManager(point->GetPropertyInt("MANAGER", 0));
    const char* layer = point->GetProperty("LAYER");
    if (!layers || !layer || layers->GetLayerIndex(layer) < 0) {
        tbLog("EntityFactory: layer auto-scroll %08x names no layer of its screen (%s)\n", point->GetNameHash(),
              layer ? layer : "no LAYER");
        return nullptr;
    }
    return new (std::nothrow) tbLayerAutoScroll(env, point);
}

}  // namespace

void EntityFactory::Install() {
    RegisterClass("tbLayerAutoScroll", &CreateLayerAutoScroll);
    ScreenHooks hooks;
    hooks.getMode = &CurrentScreenMode;
    hooks.registerPlayer = &RegisterWithCurrentScreen;
    hooks.setCoop = &SetCurrentScreenCoop;
    hooks.getChallengeSecondStart = &GetCurrentChallengeSecondStart;
    SetScreenHooks(hooks);
    tbEntityFactory::SetCreateFunction(&EngineFactory);
}

void EntityFactory::SetScreenHooks(const ScreenHooks& hooks) { s_screen = hooks; }

bool EntityFactory::RegisterClass(const char* className, CreateFn fn) {
    bool known = false;
    for (int32 i = 0; i < kEntityTypeCount; ++i) {
        const char* name = g_entityTypes[i].className;
        if (!name || i + 1 == kEntityType_Player || std::strcmp(name, className) != 0) continue;
        s_rows[i] = EntityFactorySlot{fn, false};
        known = true;
    }
    for (const EntityTypeRow* row : {&g_entityRedirectRow, &g_entityKingBossRow}) {
        if (std::strcmp(row->className, className) != 0) continue;
        SlotOf(*row) = EntityFactorySlot{fn, false};
        known = true;
    }
    if (!known) tbLog("EntityFactory: no entity type builds %s\n", className);
    return known;
}

bool EntityFactory::RegisterHero(const char* className, HeroCreateFn fn) {
    for (int32 hero = 0; hero < kHeroTypeCount; ++hero) {
        if (std::strcmp(kHeroClasses[hero], className) != 0) continue;
        s_heroes[hero] = HeroSlot{fn, false};
        return true;
    }
    tbLog("EntityFactory: %s is not a hero\n", className);
    return false;
}

bool EntityFactory::IsClassRegistered(const char* className) {
    for (int32 hero = 0; hero < kHeroTypeCount; ++hero) {
        if (std::strcmp(kHeroClasses[hero], className) == 0) return s_heroes[hero].fn != nullptr;
    }
    for (const EntityTypeRow* row : {&g_entityRedirectRow, &g_entityKingBossRow}) {
        if (std::strcmp(row->className, className) == 0) return SlotOf(*row).fn != nullptr;
    }
    for (int32 i = 1; i < kEntityTypeCount; ++i) {
        const char* name = g_entityTypes[i].className;
        if (name && std::strcmp(name, className) == 0) return s_rows[i].fn != nullptr;
    }
    return false;
}

void EntityFactory::ClearRegistry() {
    for (EntityFactorySlot& slot : s_rows) slot = EntityFactorySlot{};
    s_redirect = EntityFactorySlot{};
    s_kingBoss = EntityFactorySlot{};
    for (HeroSlot& slot : s_heroes) slot = HeroSlot{};
}

const EntityTypeRow* EntityFactory::GetRow(int32 typeId) {
    return (typeId >= 1 && typeId <= kEntityTypeCount) ? &g_entityTypes[typeId - 1] : nullptr;
}

tbActor* EntityFactory::Build(const EntityTypeRow& row, const EntityRequest& request) {
    EntityFactorySlot& slot = SlotOf(row);
    if (!slot.fn) {
        if (!slot.reported) {
            tbLog("EntityFactory: type %d builds %s, which is not registered yet\n", request.typeId, row.className);
            slot.reported = true;
        }
        return nullptr;
    }
    return slot.fn(EntityCreateArgs(request, row));
}

tbActor* EntityFactory::CreateItemPickup(tbEnv* env, tbSpawnPoint* point, int32 itemId, const tbVector3& position) {
    // The song scroll's row: it builds the item class with its item id last, which a gift or
    // a catch replaces with its own.
    constexpr int32 kItemRow = 72;
    EntityTypeRow row = *GetRow(kItemRow);
    int32 last = 0;
    while (last + 1 < kMaxEntityArgs && row.args[last + 1].kind != kEntityArg_None) ++last;
    row.args[last] = EntityArg{kEntityArg_Int, itemId, 0.0f};
    EntityRequest request;
    request.env = env;
    request.point = point;
    request.typeId = kItemRow;
    request.position = position;
    return Build(row, request);
}

tbActor* EntityFactory::Create(tbEnv* env, tbSpawnPoint* point, int32 typeId, tbVector3 position, tbVector3 extents,
                               f32 rotation, int32 storedValue, int32 noRedirect) {
    EntityRequest request;
    request.env = env;
    request.point = point;
    request.typeId = typeId;
    request.position = position;
    request.extents = extents;
    request.rotation = rotation;
    request.storedValue = storedValue;

    // Before the table, so a managed spawn point of any type (the player's too) gets its
    // spawner; the spawner asks again with the redirect switched off.
    if (point && noRedirect != 1 && point->HasPropertyHash(s_redirectKey)) {
        tbActor* spawner = Build(g_entityRedirectRow, request);
        if (spawner) spawner->SetTypeKey(kRedirectTypeKey);
        return spawner;
    }
    const EntityTypeRow* row = GetRow(typeId);
    if (!row || !row->className) return nullptr;
    if (typeId == kEntityType_Player) return CreatePlayers(request);
    if (typeId == kEntityType_DaveravEruzarBoss && g_saveSlot.uPlayerType == uint32(kEntityFactoryKingHeroType)) {
        return Build(g_entityKingBossRow, request);
    }
    return Build(*row, request);
}

tbActor* EntityFactory::CreatePlayers(const EntityRequest& original) {
    EntityRequest request = original;
    tbEnv* env = request.env;
    const int32 mode = ScreenMode(env);
    const int32 state = tbGameFlow::GetState();
    if (mode == kScreenMode_Battle || IsWithoutHero(state)) return nullptr;

    const bool coopSession = g_sessionManager.IsCoop();
    const bool coop = coopSession && mode != kScreenMode_Battleground;
    if (coop && env && s_screen.setCoop) s_screen.setCoop(env);
    const int32 heroType = state == GAMESTATE_DREAM_SEQUENCE ? 0 : int32(g_saveSlot.uPlayerType);
    if (coopSession && (state == GAMESTATE_ENCOUNTER_02 || state == GAMESTATE_BONUS_2)) {
        request.position.x += kCoopStartShift;
    }

    gkEnvPlayer* first = CreateHero(heroType, 0, request);
    tbActor* firstActor = first ? first->GetActor() : nullptr;
    if (!coop) return firstActor;
    if (mode == kScreenMode_Challenge) {
        const int32 secondStart = (env && s_screen.getChallengeSecondStart) ? s_screen.getChallengeSecondStart(env) : 0;
        if (secondStart <= 0) return firstActor;
        PlayerStageRecord record;
        g_sessionManager.CopyPlayerRecord(&record, 1);
        request.position = record.m_challengePosition;
        if (request.point) request.point->SetPosition(request.position);
    } else {
        request.position.x -= kSecondHeroOffset;
    }
    gkEnvPlayer* second = CreateHero(g_sessionManager.GetPlayerHero(1), 1, request);
    tbActor* secondActor = second ? second->GetActor() : nullptr;
    if (secondActor) {
        if (env) env->AddActor(secondActor, false);
        secondActor->SetTypeKey(kSecondHeroTypeKey);
        if (env && s_screen.registerPlayer) s_screen.registerPlayer(env, second, true);
    }
    return firstActor;
}

gkEnvPlayer* EntityFactory::CreateHero(int32 heroType, int32 playerIndex, const EntityRequest& request) {
    const int32 hero = (heroType >= 1 && heroType < kHeroTypeCount) ? heroType : 0;
    HeroSlot& slot = s_heroes[hero];
    if (!slot.fn) {
        if (!slot.reported) {
            tbLog("EntityFactory: hero %s is not registered yet\n", kHeroClasses[hero]);
            slot.reported = true;
        }
        return nullptr;
    }
    return slot.fn(request.env, request.point, request.position, request.extents, playerIndex);
}

gkEnvPlayer* EntityFactory::CreatePlayer(int32 heroType, int32 playerIndex, tbEnv* env, tbSpawnPoint* point,
                                         int32 typeId, const tbVector3& position, const tbVector3& extents,
                                         f32 rotation, int32 storedValue) {
    EntityRequest request;
    request.env = env;
    request.point = point;
    request.typeId = typeId;
    request.position = position;
    request.extents = extents;
    request.rotation = rotation;
    request.storedValue = storedValue;
    return CreateHero(heroType, playerIndex, request);
}
