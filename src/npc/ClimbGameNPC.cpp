#include "npc/ClimbGameNPC.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "anim/tbAnimComponent.h"
#include "anim/tbSplineComponent.h"
#include "core/tbAssert.h"
#include "data/tbFileReader.h"
#include "framework/DialogueManager.h"
#include "framework/EntityFactory.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/SessionRecords.h"
#include "framework/TransitionScreenComponent.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvHud.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "math/tbRandom.h"
#include "npc/ClimbGameHUD.h"
#include "npc/ClimbGameKillLine.h"
#include "npc/NPCComponent.h"
#include "objects/DoroDoduzuConfetti.h"
#include "objects/LevelObjectUtil.h"
#include "objects/MovingPlatform.h"
#include "objects/TileBlock.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "player/EntitySplineComponent.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "player/Player.h"
#include "render/tbRenderPass.h"
#include "scene/tbPropertyList.h"
#include "scene/tbSpawnMarker.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "system/tbAchievements.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"
#include "world/tbSpawnManager.h"

namespace {

constexpr f32 kClimbNpcSpawnShiftX = 0.4f;
const tbVector3 kClimbNpcAnimOffset(0.0f, 1.6f, 1.8f);
constexpr f32 kClimbNpcRopeBase = 6.4f;
constexpr f32 kClimbNpcRopeZ = 1.9f;
constexpr f32 kClimbNpcRopeHide = 3.2f;
constexpr f32 kClimbNpcDoorLow = -6.4f;
constexpr f32 kClimbNpcDoorSpeed = 15.0f;
constexpr int32 kClimbNpcPlatformType = 29;
constexpr f32 kClimbNpcPlatformSpacing = 4.8f;
const tbVector3 kClimbNpcPlatformStart(-8.8f, 13.6f, 0.8f);
constexpr f32 kClimbNpcPlatformFall = 10.0f;
constexpr f32 kClimbNpcPlatformBelowStart = 0.8f;
constexpr f32 kClimbNpcPlatformRise = 7.0f;
constexpr f32 kClimbNpcCameraRise = 11.0f;
constexpr f32 kClimbNpcPlatformTop = 7.2f;
const tbVector3 kClimbNpcLineOffset(-0.8f, 1.6f, 0.0f);
const tbVector3 kClimbNpcHudShift(0.0f, 2.4f, 0.0f);
constexpr f32 kClimbNpcClimbDepth = -4.5f;
constexpr f32 kClimbNpcBoundsRaise = 160.0f;
constexpr f32 kClimbNpcClimbDeadZone = 0.8f;
constexpr f32 kClimbNpcNormalDeadZone = 3.6f;
constexpr f32 kClimbNpcProgressUnit = 4.8f;
constexpr f32 kClimbNpcProgressScale = 0.5f * 1.25f;
constexpr int32 kClimbNpcProgressMax = 100;
constexpr f32 kClimbNpcChaseGap = 1.6f;
constexpr f32 kClimbNpcChaseDelay = 2.0f;
constexpr f32 kClimbNpcLookAbove = 5.6f;
constexpr f32 kClimbNpcCatchGap = 1.6f;
constexpr f32 kClimbNpcFallGap = 1.6f;
constexpr f32 kClimbNpcPastFinish = 19.3f;
constexpr int32 kClimbNpcCaughtState = 77;
constexpr int32 kClimbNpcFallenState = 78;
constexpr f32 kClimbNpcCullBelow = 4.8f;
constexpr f32 kClimbNpcCullMargin = 0.6f;
constexpr f32 kClimbNpcSuccessFar = 6.4f;
constexpr f32 kClimbNpcSuccessRise = 8.0f;
constexpr f32 kClimbNpcSuccessCentreGap = 2.4f;
constexpr f32 kClimbNpcPartyBall = 8.0f;
constexpr f32 kClimbNpcSuccessTime = 10.5f;
constexpr int32 kClimbNpcConfetti = 8;
constexpr f32 kClimbNpcFadeStart = 1.0f;
constexpr f32 kClimbNpcResetRaise = 19.2f;
constexpr f32 kClimbNpcResetSink = 14.0f;
constexpr f32 kClimbNpcResetSound = 1.0f / 15.0f;
constexpr f32 kClimbNpcResetPlace = 1.2f;
constexpr f32 kClimbNpcResetShow = 1.2166667f;
constexpr f32 kClimbNpcResetTime = 1.5f;
const tbVector3 kClimbNpcResetHeroes(-6.4f, 11.2f, 0.0f);
constexpr f32 kClimbNpcHeroSpread = 1.5f;
constexpr f32 kClimbNpcCloseTime = 2.0f;
constexpr f32 kClimbNpcCentreRight = 1.6f;
constexpr int32 kClimbNpcButtonLeft = 44, kClimbNpcButtonRight = 47;
constexpr int32 kClimbNpcAchievement = 75;
constexpr int32 kClimbNpcClimbMusic = 748, kClimbNpcLevelMusic = 750;
constexpr int32 kClimbNpcDoorSound = 163, kClimbNpcLightningSound = 330, kClimbNpcCaughtSound = 307;
constexpr int32 kClimbNpcBurstSounds[2] = {242, 454};
constexpr int32 kClimbNpcResetSoundEvent = 169;
constexpr int32 kClimbNpcStoppedSounds[3] = {132, 132, 449};
constexpr f32 kClimbNpcTemplateLeft = 0.53333336f;
constexpr f32 kClimbNpcTemplateRight = 1.6f;
constexpr f32 kClimbNpcTemplateTop = 0.8f;
constexpr f32 kClimbNpcMirrorShift = 3.2f;
constexpr f32 kClimbNpcNarrowMirrorShift = 1.6f;
constexpr f32 kClimbNpcPathShift = 0.8f;
constexpr int32 kClimbNpcDigPileType = 13;

const char* const kClimbNpcEmoLayers[] = {"EMO1", "EMO2", "EMO3", "EMO4", "EMO5", "EMO6"};

bool ClimbNpcIsMovingType(const tbSpawnPoint& point) {
    switch (point.GetType()) {
        case 39:
        case 164:
        case 182:
        case 272:
        case 314: return true;
        case 147:
        case 246: return point.HasProperty("PATH");
        default: return false;
    }
}

bool ClimbNpcIsNarrowMirrorType(int32 type) { return type == 3 || type == 66 || type == 262; }

Player* ClimbNpcHero(gkEnv* screen, int32 entry) {
    gkEnvPlayer* player = screen ? screen->GetActivePlayer(entry) : nullptr;
    return player ? dynamic_cast<Player*>(player) : nullptr;
}

/// Every player HUD of the screen once (the later slots share the last HUD).
template <typename Fn>
void ClimbNpcEachHud(gkEnv* screen, Fn fn) {
    gkEnvHud* seen[gkEnv::kPlayerMax] = {};
    for (int32 slot = 0; screen && slot < gkEnv::kPlayerMax; ++slot) {
        gkEnvHud* hud = screen->GetHud(slot);
        if (!hud || std::find(seen, seen + slot, hud) != seen + slot) continue;
        seen[slot] = hud;
        fn(*hud);
    }
}

/// Every active hero stands (true with none), or with `any` at least one does.
bool ClimbNpcHeroesOnGround(gkEnv* screen, bool any) {
    const int32 count = screen ? screen->GetActiveCount() : 0;
    for (int32 i = 0; i < count; ++i) {
        const gkEnvPlayer* hero = screen->GetActivePlayer(i);
        if (!hero) continue;
        if (hero->IsOnGround() == any) return any;
    }
    return !any;
}

/// Every hero's celebration has run; a hero that could not start one does not hold the game.
bool ClimbNpcCelebrationsDone(gkEnv* screen) {
    const int32 count = screen ? screen->GetActiveCount() : 0;
    for (int32 i = 0; i < count; ++i) {
        const gkEnvPlayer* hero = screen->GetActivePlayer(i);
        if (hero && hero->IsDeadOrCelebrating() && !hero->IsDeathOrCelebrationDone(0.0f)) return false;
    }
    return true;
}

}  // namespace

const int32 ClimbGameNPC::s_difficultyGoals[kCourseSteps] = {0, 0, 0, 1, 1, 2, 0, 0, 1, 2, 1, 2, 1, 2, 2, 3};

ClimbGameNPC::ClimbGameNPC(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : NPCEntity(env, spawnPoint, position + tbVector3(kClimbNpcSpawnShiftX, 0.0f, 0.0f)), m_state(this) {
    m_spawnPosition = GetPosition();
    AddComponent(&m_state, false);
    if (IsDestroyPending()) return;
    SetCullMode(kCull_OnAreaChange);
    SetTypeKey(kTypeKey);
    if (tbAnimComponent* anim = GetAnim()) {
        const tbVector3 offset = anim->GetOffset();
        anim->SetOffset(tbVector3(offset.x, kClimbNpcAnimOffset.y, kClimbNpcAnimOffset.z));
    }
    if (tbLayerManager* layers = env ? env->GetLayerManager(0) : nullptr) {
        m_doorLayer = layers->GetLayerIndex("PF_GAME_DOOR");
        m_playfieldLayer = layers->GetLayerIndex("PF");
    }
    const bool haveBundle = tbFileReader::IsAvailable(kBundle);
    for (int32 i = 0; i < kRopeCount; ++i) {
        auto* rope = new tbAnimComponent(&passWorld);
        if (haveBundle) {
            rope->SetAnimResource(kBundle);
            rope->PlaySequence("rope", -1, 1.0f);
        }
        rope->SetPosition(tbVector3(m_spawnPosition.x, kClimbNpcRopeBase + kGrid * f32(i), kClimbNpcRopeZ));
        rope->SetVisible(false);
        AddComponent(rope, true);
        m_ropes[i] = rope;
    }
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    m_state.SetState(kState_Idle);
    ReadMarkers();
    if (g_saveSlot.uPlayCoinCount == 0) SetDialogue("minigame_intro_01");
    m_hud = new ClimbGameHUD(env);
    AddComponent(m_hud, true);
    m_transition = new TransitionScreenComponent();
    AddComponent(m_transition, true);
}

ClimbGameNPC::~ClimbGameNPC() {
    RemovePlatforms();
    RemoveKillLine();
    RemoveComponent(&m_state);
}

// --- Pure rules -----------------------------------------------------------------------------

f32 ClimbGameNPC::TruncateToStep(f32 value, f32 step) { return std::trunc(value / step) * step; }

int32 ClimbGameNPC::HeroProgress(f32 climbed) {
    const int32 p = int32(std::trunc(climbed / kClimbNpcProgressUnit * kClimbNpcProgressScale));
    return p > kClimbNpcProgressMax ? kClimbNpcProgressMax : p;
}

int32 ClimbGameNPC::HostProgress(f32 height) {
    return int32(std::trunc(height / kClimbNpcProgressUnit * kClimbNpcProgressScale));
}

f32 ClimbGameNPC::HostSpeed(bool onScreen, int32 heroProgress) {
    const bool firstHalf = heroProgress < kClimbNpcProgressMax / 2;
    if (onScreen) return firstHalf ? 2.5f : 3.5f;
    return firstHalf ? 5.1f : 6.3f;
}

tbShape ClimbGameNPC::TemplateBox(const tbVector3& bottom, const tbVector3& top) {
    tbShape box;
    box.SetFromCorners(tbVector3(TruncateToStep(bottom.x - kClimbNpcTemplateLeft, kGrid),
                                 TruncateToStep(bottom.y - kGrid, kGrid), TruncateToStep(bottom.z, kGrid)),
                       tbVector3(TruncateToStep(top.x + kClimbNpcTemplateRight, kGrid),
                                 TruncateToStep(top.y + kClimbNpcTemplateTop, kGrid), TruncateToStep(top.z, kGrid)));
    return box;
}

f32 ClimbGameNPC::MirroredX(int32 type, f32 boundsRight, f32 offsetX) {
    return boundsRight - offsetX +
           (ClimbNpcIsNarrowMirrorType(type) ? kClimbNpcNarrowMirrorShift : kClimbNpcMirrorShift);
}

bool ClimbGameNPC::DrawCourse(const int32 lists[kLevelCount][kSectionMax], const int32 counts[kLevelCount],
                              int32 course[kCourseSteps]) {
    int32 source[kLevelCount];
    bool any = false;
    for (int32 level = 0; level < kLevelCount; ++level) {
        source[level] = -1;
        for (int32 d = 0; d < kLevelCount && source[level] < 0; ++d) {
            // The nearer level wins, the easier one on a tie.
            if (level - d >= 0 && counts[level - d] > 0)
                source[level] = level - d;
            else if (level + d < kLevelCount && counts[level + d] > 0)
                source[level] = level + d;
        }
        if (source[level] < 0) continue;
        any = true;
        if (source[level] != level)
            tbLog("ClimbGameNPC: difficulty level %d has no section; it borrows level %d's\n", level, source[level]);
    }
    if (!any) return false;
    for (int32 step = 0; step < kCourseSteps; ++step) {
        const int32 goal = s_difficultyGoals[step];
        TB_ASSERT(goal < kLevelCount, "uDifficultyLevelGoal < kDifficultyLevelMax");
        const int32 level = source[goal];
        int32 choice = 0;
        for (int32 draw = 0; draw < kMostDraws; ++draw) {
            choice = lists[level][tbRandom::Next() % uint32(counts[level])];
            bool repeat = false;
            for (int32 back = 1; back <= kRepeatWindow && step - back >= 0; ++back)
                repeat |= course[step - back] == choice;
            if (!repeat) break;
        }
        course[step] = choice;
    }
    return true;
}

// --- Level data -----------------------------------------------------------------------------

gkEnv* ClimbGameNPC::Screen() const { return dynamic_cast<gkEnv*>(GetEnv()); }

tbGameCamera* ClimbGameNPC::Camera() const { return GetEnv() ? GetEnv()->GetGameCamera() : nullptr; }

tbShape ClimbGameNPC::ViewBounds() const {
    tbShape view;
    if (const tbGameCamera* camera = Camera()) camera->GetViewBounds(view);
    return view;
}

tbVector3 ClimbGameNPC::Marker(const char* name) const {
    gkEnv* screen = Screen();
    tbSpawnManager* spawns = screen ? screen->GetSpawnManager() : nullptr;
    return spawns ? spawns->GetMarkerPosition(name) : tbVector3();
}

void ClimbGameNPC::ReadMarkers() {
    m_loopBottom = Marker("climb_loop_bottom");
    m_loopBottom.y = TruncateToStep(m_loopBottom.y, kGrid);
    m_loopTop = Marker("climb_loop_top");
    m_loopTop.y = TruncateToStep(m_loopTop.y, kGrid);
}

void ClimbGameNPC::SetDialogue(const char* key) { GetNPCComponent().SetDialogueKey(key); }

bool ClimbGameNPC::BuildCourse() {
    gkEnv* screen = Screen();
    tbSpawnManager* spawns = screen ? screen->GetSpawnManager() : nullptr;
    int32 lists[kLevelCount][kSectionMax] = {};
    int32 counts[kLevelCount] = {};
    m_sectionCount = 0;
    for (Section& section : m_sections) section = Section{};
    for (int32 i = 0; i <= kLastTemplate && spawns; ++i) {
        char name[2][32];
        std::snprintf(name[0], sizeof name[0], "climb_%i_%i", i, 0);
        std::snprintf(name[1], sizeof name[1], "climb_%i_%i", i, 1);
        const tbSpawnMarker* corner0 = spawns->FindMarker(name[0]);
        const tbSpawnMarker* corner1 = spawns->FindMarker(name[1]);
        if (!corner0 || !corner1) continue;
        Section& record = m_sections[m_sectionCount];
        record.bottom = corner0->m_position;
        record.top = corner1->m_position;
        record.words[0] = record.words[1] = 7;
        const tbPropertyList props(corner0->m_properties, corner0->m_propertyCount);
        if (props.Has("DISABLE")) continue;
        record.enabled = true;
        record.mirror = props.Has("MIRROR");
        // The goal carries no level and so joins no list.
        record.level = props.Has("LEVEL") ? props.GetInt("LEVEL") : kLevelCount;
        if (record.level >= 0 && record.level < kLevelCount)
            lists[record.level][counts[record.level]++] = m_sectionCount;
        ++m_sectionCount;
    }
    if (!DrawCourse(lists, counts, m_course)) {
        tbLog("ClimbGameNPC: the level offers no enabled climbing section; no climb can be built\n");
        for (int32& step : m_course) step = 0;
        return false;
    }
    return true;
}

// --- Stamping the course --------------------------------------------------------------------

void ClimbGameNPC::SetupSection(int32 index) {
    if (index < 0 || index >= kSectionMax || !m_sections[index].enabled) {
        tbLog("SetupSection: Attempting to build invalid section %i\n", index);
        return;
    }
    const Section& record = m_sections[index];
    const tbShape view = ViewBounds();
    const f32 base = TruncateToStep(view.GetMax().y - kClimbNpcTemplateTop, kGrid);
    const tbShape box = TemplateBox(record.bottom, record.top);
    const bool mirror = record.mirror && !m_lastMirror;

    gkEnv* screen = Screen();
    tbSpawnManager* spawns = screen ? screen->GetSpawnManager() : nullptr;
    if (spawns) {
        // Stamping adds no points, so the list can be walked while actors are made.
        for (tbListNode* node = spawns->GetSpawnPoints().GetHead(); node; node = node->GetNext()) {
            tbSpawnPoint* point = node->Get<tbSpawnPoint>();
            const tbVector3 at = point->GetPosition();
            if (at.x < box.GetMin().x || at.x > box.GetMax().x || at.y < box.GetMin().y || at.y > box.GetMax().y)
                continue;
            StampSpawnPoint(point, box, base, mirror);
        }
    }
    m_nextBase = base;
    m_currentSection = index;
    m_lastMirror = mirror;
    m_sectionHeight = kSectionHeight;
    m_lastLevel = record.level;
}

void ClimbGameNPC::StampSpawnPoint(tbSpawnPoint* point, const tbShape& box, f32 base, bool mirror) {
    const tbGameCamera* camera = Camera();
    const tbShape bounds = camera ? camera->GetBoundsOverride() : tbShape();
    const int32 type = int32(point->GetType());
    const tbVector3 original = point->GetPosition();
    const tbVector3 offset = original - box.GetMin();
    const f32 x = mirror ? MirroredX(type, bounds.GetMax().x, offset.x) : bounds.GetMin().x + offset.x;
    const tbVector3 stamped(x, base + offset.y, original.z);
    const tbVector3 displacement = stamped - original;
    const bool moving = ClimbNpcIsMovingType(*point);

    // What the point was before: it goes back to it once its copy stands in the shaft.
    const tbVector3 creation = point->GetCreationVector();
    const tbSpawnState record = point->GetStateRecord();
    tbActor* before = point->GetSpawnedActor();

    if (!moving) point->SetPosition(stamped);
    // A dig pile keeps its damage and what it paid on its point: every copy starts whole.
    if (type == kClimbNpcDigPileType) {
        point->SetKeptValue(0, 0.0f);
        point->SetKeptValue(1, 0.0f);
    }
    tbActor* actor = point->Spawn(GetEnv() ? GetEnv()->GetRootActor() : nullptr, false);
    point->SetPosition(original);
    point->SetCreationVector(tbVector3(creation.x, creation.y, 0.0f));
    point->GetStateRecord() = record;
    point->SetSpawnedActor(before);
    if (!actor) {
        static bool s_told[512] = {};
        if (type >= 0 && type < 512 && !s_told[type]) {
            s_told[type] = true;
            tbLog("ClimbGameNPC: a stamped point of type %d yields no actor; such points are skipped\n", type);
        }
        return;
    }
    if (moving) actor->SetPosition(actor->GetPosition() + displacement);
    if (mirror && !ClimbNpcIsNarrowMirrorType(type)) {
        tbVector3 scale = actor->GetTransform().GetScale();
        scale.x = -scale.x;
        actor->GetTransform().SetScale(scale);
    }
    // The host culls what it stamps (below the view, and at the reset): the screen's own cull
    // of the active area would take a section's upper half before the heroes reach it.
    actor->SetCullMode(kCull_Never);
    m_stamped.push_back(std::make_unique<tbActorRef>(actor));
    if (type == kClimbNpcPlatformType || (moving && (type == 39 || type == 147 || type == 246))) {
        // A path is laid in template coordinates: it moves with its copy.
        EntitySplineComponent* path = actor->FindComponent<EntitySplineComponent>();
        if (!path) {
            if (auto* platform = dynamic_cast<MovingPlatform*>(actor)) path = platform->GetPath();
        }
        if (tbSplineComponent* mover = path ? path->GetMover() : nullptr)
            mover->SetOffset(tbVector3(displacement.x + kClimbNpcPathShift, displacement.y - kClimbNpcPathShift, 0.0f));
    }
}

void ClimbGameNPC::BeginCourse() {
    ClimbProgress& progress = g_sessionManager.GetClimbProgress();
    progress.m_running = 1;
    progress.m_progress = 0;
    m_climbed = 0.0f;
    m_hostHeight = kStartHostHeight;
    m_highestTop = 0.0f;
    m_nextBase = m_loopBottom.y;
    m_sectionHeight = kFirstSectionHeight;
    m_sectionsBuilt = 0;
    m_finalPlaced = false;
    m_wrapped = false;
    m_nextSection = m_course[0];
    if (tbGameCamera* camera = Camera()) {
        m_savedUseBounds = camera->IsUsingBoundsOverride();
        camera->GetBoundsAtPoint(m_savedBounds, camera->GetPosition(), false);
        tbShape raised = m_savedBounds;
        const tbVector3 max = raised.GetMax();
        raised.SetMax(tbVector3(max.x, max.y + kClimbNpcBoundsRaise, max.z));
        camera->SetBoundsOverride(raised);
        camera->SetUseBoundsOverride(true);
        camera->SetVerticalDeadZone(kClimbNpcClimbDeadZone);
    }
}

void ClimbGameNPC::UpdateClimb() {
    tbGameCamera* camera = Camera();
    if (!camera) return;
    const tbShape view = ViewBounds();
    const f32 top = view.GetMax().y;
    tbShape bounds = camera->GetBoundsOverride();
    if (m_wrapped) {
        tbVector3 max = bounds.GetMax();
        bounds.SetMax(tbVector3(max.x, max.y + kClimbNpcBoundsRaise, max.z));
        m_highestTop = top;
        m_wrapped = false;
        if (m_sectionsBuilt > 8) {
            if (m_topBackground)
                SetTopBackgroundVisible(false);
            else
                SetBottomBackgroundVisible(false);
        }
    }
    // The camera cannot sink below what it has shown.
    bounds.SetMin(tbVector3(bounds.GetMin().x, view.GetMin().y, 0.0f));
    camera->SetBoundsOverride(bounds);
    if (top > m_highestTop) {
        m_climbed += top - m_highestTop;
        m_highestTop = top;
    }
    if (std::fabs(m_nextBase - top) >= m_sectionHeight && !m_finalPlaced) {
        ++m_sectionsBuilt;
        if (m_sectionsBuilt > kCourseSteps) {
            m_nextSection = kGoalRecord;
            m_finalPlaced = true;
            m_finishHeight = top + m_sectionHeight * 0.5f;
        }
        SetupSection(m_nextSection);
        m_nextSection = m_sectionsBuilt < kCourseSteps ? m_course[m_sectionsBuilt] : kGoalRecord;
    }
    CullFallen();
    if (m_loopTop.y != 0.0f && top >= m_loopTop.y) {
        const f32 shift = m_loopBottom.y - view.GetMin().y;
        if (gkEnv* screen = Screen()) screen->SetViewOffset(0.0f, shift, 0.0f, false);
        m_wrapped = true;
        m_nextBase += shift;
        m_finishHeight += shift;
    }
}

void ClimbGameNPC::CullFallen() {
    const tbShape view = ViewBounds();
    tbShape area = m_savedBounds;
    area.SetHalfExtents(area.GetHalfExtentsRef() + tbVector3(kClimbNpcCullMargin, kClimbNpcCullMargin, 0.0f));
    const f32 line = view.GetMin().y - kClimbNpcCullBelow;
    for (auto it = m_stamped.begin(); it != m_stamped.end();) {
        tbActor* actor = (*it)->Get();
        if (!actor || actor->IsDestroyPending()) {
            it = m_stamped.erase(it);
            continue;
        }
        tbVector3 at = actor->GetPosition();
        // A tile block stands on its centre: it goes once its top has fallen past the line.
        if (auto* block = dynamic_cast<TileBlock*>(actor)) at.y += block->GetHalfExtents().y;
        if (at.y <= line && at.x >= area.GetMin().x && at.x <= area.GetMax().x) {
            actor->Destroy();
            it = m_stamped.erase(it);
            continue;
        }
        ++it;
    }
}

void ClimbGameNPC::ClearCourse() {
    RemovePlatforms();
    // Only what the course stamped goes: the level's own objects stay.
    for (auto& ref : m_stamped) {
        tbActor* actor = ref->Get();
        if (actor && !actor->IsDestroyPending()) actor->Destroy();
    }
    m_stamped.clear();
}

void ClimbGameNPC::RemovePlatforms() {
    for (tbActorRef& ref : m_platforms) {
        if (tbActor* platform = ref.Get()) {
            if (!platform->IsDestroyPending()) platform->Destroy();
        }
        ref.Set(nullptr);
    }
}

ClimbGameKillLine* ClimbGameNPC::GetKillLine() const { return static_cast<ClimbGameKillLine*>(m_killLine.Get()); }

void ClimbGameNPC::RemoveKillLine() {
    if (tbActor* line = m_killLine.Get()) {
        if (!line->IsDestroyPending()) line->Destroy();
    }
    m_killLine.Set(nullptr);
}

// --- Look and layers ------------------------------------------------------------------------

void ClimbGameNPC::SetDepth(f32 depth) {
    if (tbAnimComponent* anim = GetAnim()) {
        const tbVector3 offset = anim->GetOffset();
        anim->SetOffset(tbVector3(offset.x, offset.y, depth));
    }
}

void ClimbGameNPC::SetLayerVisible(int32 index, bool on) {
    tbLayerManager* layers = GetEnv() ? GetEnv()->GetLayerManager(0) : nullptr;
    if (layers && index >= 0) layers->SetLayerVisible(index, on);
}

void ClimbGameNPC::SetTopBackgroundVisible(bool on) {
    if (m_topBackground == on) return;
    m_topBackground = on;
    tbLayerManager* layers = GetEnv() ? GetEnv()->GetLayerManager(0) : nullptr;
    if (layers) SetLayerVisible(layers->GetLayerIndex("game_bg_0_top"), on);
}

void ClimbGameNPC::SetBottomBackgroundVisible(bool on) {
    if (m_bottomBackground == on) return;
    m_bottomBackground = on;
    tbLayerManager* layers = GetEnv() ? GetEnv()->GetLayerManager(0) : nullptr;
    if (layers) SetLayerVisible(layers->GetLayerIndex("game_bg_0_bottom"), on);
}

void ClimbGameNPC::SetEmoLayersVisible(bool on) {
    tbLayerManager* layers = GetEnv() ? GetEnv()->GetLayerManager(0) : nullptr;
    if (!layers) return;
    for (const char* name : kClimbNpcEmoLayers) SetLayerVisible(layers->GetLayerIndex(name), on);
}

void ClimbGameNPC::SetDoorOffset(f32 y) {
    m_doorOffset.y = y;
    tbLayerManager* layers = GetEnv() ? GetEnv()->GetLayerManager(0) : nullptr;
    if (layers && m_doorLayer >= 0) layers->SetLayerOffset(m_doorLayer, m_doorOffset.x, m_doorOffset.y, m_doorOffset.z);
}

void ClimbGameNPC::UpdateRopes() {
    const f32 bottom = ViewBounds().GetMin().y;
    const f32 y = GetPosition().y;
    for (int32 i = 0; i < kRopeCount; ++i) {
        tbVector3 at = m_ropes[i]->GetPosition();
        at.y = bottom + kGrid * f32(i);
        m_ropes[i]->SetPosition(at);
        m_ropes[i]->SetVisible(m_climbActive && y < at.y - kClimbNpcRopeHide);
    }
}

void ClimbGameNPC::CentreHero() {
    gkEnv* screen = Screen();
    gkEnvPlayer* first = screen ? screen->GetPlayer(0) : nullptr;
    Player* hero = first ? dynamic_cast<Player*>(first) : nullptr;
    if (!hero) return;
    const f32 centre = ViewBounds().GetCenterRef().x;
    const f32 x = hero->GetPosition().x;
    hero->ClearScriptedInput();
    if (x < centre)
        hero->SetScriptedInput(kClimbNpcButtonRight, true);
    else if (x > centre + kClimbNpcCentreRight)
        hero->SetScriptedInput(kClimbNpcButtonLeft, true);
}

// --- Platforms ------------------------------------------------------------------------------

void ClimbGameNPC::SpawnPlatforms() {
    const tbGameCamera* camera = Camera();
    const tbVector3 at = camera ? camera->GetPosition() : GetPosition();
    for (int32 i = 0; i < kPlatformCount; ++i) {
        const tbVector3 place = at + kClimbNpcPlatformStart + tbVector3(kClimbNpcPlatformSpacing * f32(i), 0.0f, 0.0f);
        tbActor* platform =
            EntityFactory::Create(GetEnv(), nullptr, kClimbNpcPlatformType, place, tbVector3(), 0.0f, 0, 1);
        if (!platform) {
            tbLog("ClimbGameNPC: no climbing platform could be made; the climb goes on without it\n");
            continue;
        }
        platform->SetCullMode(kCull_Never);
        // On the screen, so that it is updated with the level and really goes when removed.
        GetEnv()->AddActor(platform);
        if (auto* moving = dynamic_cast<MovingPlatform*>(platform)) {
            if (tbAnimComponent* anim = moving->GetAnim()) {
                if (anim->HasSequence("tower")) anim->PlaySequence("tower", -1, 1.0f);
            }
        }
        m_platforms[i].Set(platform);
    }
}

void ClimbGameNPC::MovePlatformsToward(f32 y, f32 speed, f32 dt) {
    for (tbActorRef& ref : m_platforms) {
        auto* platform = ref.Get();
        if (!platform) continue;
        const tbVector3 at = platform->GetPosition();
        const f32 step = speed * dt;
        const f32 next = std::fabs(y - at.y) <= step ? y : at.y + (y > at.y ? step : -step);
        auto* moving = dynamic_cast<MovingPlatform*>(platform);
        tbPhysicsCharacterBox2D* body = moving ? moving->GetBody() : nullptr;
        // A body is moved by its speed so that the heroes on it ride along.
        if (body && dt > 0.0f)
            body->SetVelocity(tbVector3(0.0f, (next - at.y) / dt, 0.0f));
        else
            platform->SetPosition(tbVector3(at.x, next, at.z));
    }
}

// --- The game -------------------------------------------------------------------------------

void ClimbGameNPC::Update(float dt) {
    if (IsDestroyPending() || !m_hud) {
        NPCEntity::Update(dt);
        return;
    }
    NPCComponent& talk = GetNPCComponent();
    // The trigger can still stand in the frame the talk ends.
    if (talk.IsTalking() || m_talked) {
        DialogueManager& dialogue = DialogueManager::GetInstance();
        const char* entry = dialogue.GetCurrentEntry();
        if (entry && std::strcmp(entry, kTrigger) == 0 && dialogue.IsFinished()) {
            dialogue.ClearCurrentEntry();
            m_state.SetState(kState_Door);
        }
    }
    UpdateRopes();
    NPCEntity::Update(dt);
}

void ClimbGameNPC::OnEnterState() { EnterState(m_state.GetState()); }

void ClimbGameNPC::EnterState(int32 state) {
    gkEnv* screen = Screen();
    tbGameCamera* camera = Camera();
    switch (state) {
        case kState_Idle:
            m_climbActive = false;
            m_talked = false;
            break;
        case kState_Door: EnterDoor(screen); break;
        case kState_Lightning: {
            RemoveKillLine();
            auto* line = new (std::nothrow) ClimbGameKillLine(GetEnv(), &GetTransform(), kClimbNpcLineOffset,
                                                              tbVector3(IsFacingLeft() ? -1.0f : 1.0f, 0.0f, 0.0f));
            if (line) {
                AddChild(line);
                m_killLine.Set(line);
            }
            SetDepth(kClimbNpcClimbDepth);
            PlayerUtil::ResetAllActive();
            LevelObjectUtil::PlaySound(m_sound, kClimbNpcLightningSound);
            m_climbActive = true;
            break;
        }
        case kState_Rise: {
            if (gkWorld::Exists()) gkWorld::GetInstance()->PlayMusic(kClimbNpcClimbMusic);
            BeginCourse();
            if (camera) camera->SetFollowTargets(false);
            if (screen) screen->SetRoomTransitionsEnabled(false);
            PlayerUtil::SetInputEnabledAllActive(false);
            PlayerUtil::RefillHealthAllActive();
            PlayerUtil::RefillMeterAllActive();
            SetDepth(kClimbNpcClimbDepth);
            SetEmoLayersVisible(false);
            break;
        }
        case kState_Climb: EnterClimb(screen, camera); break;
        case kState_Success: {
            if (tbAchievements::Exists()) tbAchievements::GetInstance()->Unlock(kClimbNpcAchievement, 0.0f, false);
            if (gkWorld::Exists()) gkWorld::GetInstance()->StopMusic();
            RemoveKillLine();
            m_success = true;
            m_burstThrown = false;
            const f32 low = ViewBounds().GetMin().y - kClimbNpcSuccessFar;
            if (GetPosition().y < low) SetPosition(tbVector3(GetPosition().x, low, GetPosition().z));
            break;
        }
        case kState_Fade: m_transitionStarted = false; break;
        case kState_Reset: EnterReset(screen, camera); break;
        case kState_Result: {
            if (m_success) PayReward();
            const char* key = m_success ? "minigame_success_01" : "minigame_over_01";
            SetDialogue(key);
            GetNPCComponent().TalkNow(key);
            if (gkWorld::Exists()) gkWorld::GetInstance()->SetMenuGateFlag(true);
            break;
        }
        case kState_Close: EnterClose(screen, camera); break;
        default: break;
    }
}

// The play is counted and the course built; its first platforms come up by the door.
void ClimbGameNPC::EnterDoor(gkEnv* screen) {
    m_lastMirror = (tbRandom::Next() & 1u) != 0;
    if (!BuildCourse()) {
        // Without a single section there is no course to climb: the host declines.
        SetDialogue("minigame_01");
        m_state.SetState(kState_Idle);
        return;
    }
    ++g_saveSlot.uPlayCoinCount;
    SetCullMode(kCull_Never);
    if (screen) screen->SetBossReward(0, false);
    SetDialogue("minigame_yes_01");
    m_sectionsBuilt = 0;
    m_climbed = 0.0f;
    m_climbTime = 0.0f;
    m_finalPlaced = false;
    m_success = false;
    m_musicStopped = false;
    m_nextSection = m_course[0];
    if (screen) screen->AddScreenWallsAt(gkEnv::kWall_Right, 0.0f, 0.0f, 0.0f, 0);
    SpawnPlatforms();
    LevelObjectUtil::PlaySound(m_sound, kClimbNpcDoorSound);
}

void ClimbGameNPC::EnterClimb(gkEnv* screen, tbGameCamera* camera) {
    m_highestTop = ViewBounds().GetMax().y;
    if (camera) camera->SetFollowTargets(true);
    // The player HUD stands still and makes room for the climbing meter.
    ClimbNpcEachHud(screen, [](gkEnvHud& hud) {
        hud.SetFrozen(true);
        hud.SetShift(kClimbNpcHudShift);
    });
    gkEnvPlayer* first = screen ? screen->GetPlayer(0) : nullptr;
    if (Player* hero = first ? dynamic_cast<Player*>(first) : nullptr) hero->ClearScriptedInput();
    PlayerUtil::SetInputEnabledAllActive(true);
    if (m_hud) m_hud->SetVisible(true);
}

// Behind the fade the course is taken down and the room, the heroes and the HUD set back.
void ClimbGameNPC::EnterReset(gkEnv* screen, tbGameCamera* camera) {
    ClearCourse();
    if (gkWorld::Exists()) gkWorld::GetInstance()->PlayMusic(kClimbNpcLevelMusic);
    RemoveKillLine();
    RemovePlatforms();
    SetPosition(m_spawnPosition + tbVector3(0.0f, kClimbNpcResetRaise, 0.0f));
    PlayerUtil::SetVisibleAllActive(false);
    if (camera) {
        camera->SetBoundsOverride(m_savedBounds);
        camera->SetUseBoundsOverride(m_savedUseBounds);
    }
    PlayerUtil::RefillHealthAllActive();
    PlayerUtil::RefillMeterAllActive();
    PlayerUtil::SetInputEnabledAllActive(true);
    SetDepth(NPCEntity::kDefaultDepth);
    SetTopBackgroundVisible(true);
    SetBottomBackgroundVisible(true);
    SetEmoLayersVisible(true);
    ClimbNpcEachHud(screen, [](gkEnvHud& hud) { hud.SetShift(tbVector3()); });
    for (int32 event : kClimbNpcStoppedSounds) m_sound->Stop(event, false);
    if (m_hud) m_hud->SetVisible(false);
}

// The game ends: the camera and the HUD are given back and the save is written.
void ClimbGameNPC::EnterClose(gkEnv* screen, tbGameCamera* camera) {
    SetCullMode(kCull_OnAreaChange);
    if (screen) screen->SetRoomTransitionsEnabled(true);
    ClimbProgress& progress = g_sessionManager.GetClimbProgress();
    progress.m_running = 0;
    m_climbActive = false;
    if (camera) {
        camera->SetBoundsOverride(m_savedBounds);
        camera->SetUseBoundsOverride(m_savedUseBounds);
        camera->SetVerticalDeadZone(kClimbNpcNormalDeadZone);
    }
    ClimbNpcEachHud(screen, [](gkEnvHud& hud) { hud.SetFrozen(false); });
    SetDialogue("minigame_01");
    if (SaveManager::Exists()) SaveManager::GetInstance()->Save(true);
    RemoveKillLine();
}

void ClimbGameNPC::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    gkEnv* screen = Screen();
    tbGameCamera* camera = Camera();
    switch (m_state.GetState()) {
        case kState_Idle: {
            const bool talking = GetNPCComponent().IsTalking();
            if (talking)
                m_talked = true;
            else if (m_talked)
                SetDialogue("minigame_01");
            break;
        }
        case kState_Door: {
            const f32 door = m_doorOffset.y - kClimbNpcDoorSpeed * dt;
            SetDoorOffset(door < kClimbNpcDoorLow ? kClimbNpcDoorLow : door);
            const f32 rest = Marker("climb_start").y - kClimbNpcPlatformBelowStart;
            MovePlatformsToward(rest, kClimbNpcPlatformFall, dt);
            bool landed = m_doorOffset.y <= kClimbNpcDoorLow;
            for (tbActorRef& ref : m_platforms) {
                if (ref.Get() && std::fabs(ref.Get()->GetPosition().y - rest) > 0.001f) landed = false;
            }
            // The platforms settle in place; the heroes climb on and the game moves on.
            if (landed && ClimbNpcHeroesOnGround(screen, false)) {
                if (!m_musicStopped && gkWorld::Exists()) gkWorld::GetInstance()->StopMusic();
                m_musicStopped = true;
                m_state.SetState(kState_Lightning);
            }
            break;
        }
        case kState_Lightning:
            CentreHero();
            if (t >= 1.0f) m_state.SetState(kState_Rise);
            break;
        case kState_Rise: {
            CentreHero();
            const f32 goal = m_loopBottom.y + kClimbNpcPlatformTop;
            MovePlatformsToward(goal, kClimbNpcPlatformRise, dt);
            if (camera) camera->SetPosition(camera->GetPosition() + tbVector3(0.0f, kClimbNpcCameraRise * dt, 0.0f));
            UpdateClimb();
            bool snapped = true;
            for (tbActorRef& ref : m_platforms) {
                if (ref.Get() && std::fabs(ref.Get()->GetPosition().y - goal) > 0.001f) snapped = false;
            }
            if (snapped) m_state.SetState(kState_Climb);
            break;
        }
        case kState_Climb: UpdateClimbState(dt); break;
        case kState_Success: UpdateSuccess(dt); break;
        case kState_Fade:
            // No pause or inventory over the fade and the reset: the heroes are moved under it.
            if (gkWorld::Exists()) gkWorld::GetInstance()->SetMenuGateFlag(false);
            if (camera) {
                tbShape bounds = camera->GetBoundsOverride();
                bounds.SetMin(tbVector3(bounds.GetMin().x, ViewBounds().GetMin().y, bounds.GetMin().z));
                camera->SetBoundsOverride(bounds);
            }
            if (m_state.PassedTime(kClimbNpcFadeStart) && m_transition) {
                m_transition->Start(false);
                m_transitionStarted = true;
            }
            if (t >= kClimbNpcFadeStart && (!m_transitionStarted || !m_transition || m_transition->IsFinished()))
                m_state.SetState(kState_Reset);
            break;
        case kState_Reset: UpdateReset(dt); break;
        case kState_Result:
            if (t > dt && !GetNPCComponent().IsTalking()) m_state.SetState(kState_Close);
            break;
        case kState_Close: {
            const f32 door = m_doorOffset.y + kClimbNpcDoorSpeed * dt;
            SetDoorOffset(door > 0.0f ? 0.0f : door);
            if (m_state.PassedTime(kClimbNpcCloseTime) && screen) screen->RemoveScreenWalls(gkEnv::kWall_Right);
            if (t >= kClimbNpcCloseTime) m_state.SetState(kState_Idle);
            break;
        }
        default: break;
    }
}

void ClimbGameNPC::UpdateClimbState(f32 dt) {
    tbVector3 lowest, highest;
    PlayerUtil::GetLowestActivePlayerPosition(&lowest);
    PlayerUtil::GetHighestActivePlayerY(&highest);
    m_climbTime += dt;

    const int32 hero = HeroProgress(m_climbed);
    g_sessionManager.GetClimbProgress().m_progress = uint32(hero);
    const int32 host = HostProgress(m_hostHeight);
    if (m_hud) m_hud->SetProgress(f32(hero) / 100.0f, f32(host) / 100.0f);

    const tbVector3 at = GetPosition();
    if (at.y < lowest.y - kClimbNpcChaseGap && m_state.GetTimeInState() > kClimbNpcChaseDelay) {
        const tbGameCamera* camera = Camera();
        const bool onScreen = camera && camera->IsPointOnScreen(at.x, at.y + kClimbNpcLookAbove, at.z, 0.0f, true);
        const f32 rise = HostSpeed(onScreen, hero) * dt;
        SetPosition(at + tbVector3(0.0f, rise, 0.0f));
        m_hostHeight += rise;
    }
    UpdateClimb();

    const f32 viewBottom = ViewBounds().GetMin().y;
    if (lowest.y <= GetPosition().y + kClimbNpcCatchGap) {
        tbLog("ClimbGameNPC: the lightning caught a hero at %.2f\n", lowest.y);
        LevelObjectUtil::PlaySound(m_sound, kClimbNpcCaughtSound);
        LoseClimb(kClimbNpcCaughtState);
        return;
    }
    if (lowest.y <= viewBottom - kClimbNpcFallGap) {
        tbLog("ClimbGameNPC: a hero fell out of the view at %.2f (its bottom %.2f)\n", lowest.y, viewBottom);
        LoseClimb(kClimbNpcFallenState);
        return;
    }
    if (PlayerUtil::AreAllActivePlayersDying()) {
        tbLog("ClimbGameNPC: every hero is down; the climb ends\n");
        PlayerUtil::StopVelocityAllActive();
        PlayerUtil::SetInputEnabledAllActive(false);
        m_state.SetState(kState_Fade);
        return;
    }
    if (m_finalPlaced) {
        if (highest.y >= m_finishHeight && ClimbNpcHeroesOnGround(Screen(), true)) {
            m_state.SetState(kState_Success);
            return;
        }
        if (highest.y > m_finishHeight + kClimbNpcPastFinish && !m_wrapped) {
            if (tbGameCamera* camera = Camera()) camera->SetFollowTargets(false);
        }
    }
}

void ClimbGameNPC::LoseClimb(int32 heroState) {
    if (gkWorld::Exists()) gkWorld::GetInstance()->StopMusic();
    PlayerUtil::StopVelocityAllActive();
    PlayerUtil::RequestStateAllActive(heroState);
    PlayerUtil::SetInputEnabledAllActive(false);
    m_state.SetState(kState_Fade);
}

void ClimbGameNPC::UpdateSuccess(f32 dt) {
    const tbShape view = ViewBounds();
    const tbVector3 at = GetPosition();
    if (at.y <= view.GetCenterRef().y - kClimbNpcSuccessCentreGap)
        SetPosition(at + tbVector3(0.0f, kClimbNpcSuccessRise * dt, 0.0f));
    tbAnimComponent* anim = GetAnim();
    if (anim && anim->HasNode("lantern_burst_sound") && !m_burstThrown) {
        for (int32 event : kClimbNpcBurstSounds) LevelObjectUtil::PlaySound(m_sound, event);
    }
    if (anim && anim->HasNode("lantern_burst") && !m_burstThrown) {
        m_burstThrown = true;
        const tbVector3 lantern = GetPosition() + anim->GetNodePosition("lantern_pos");
        for (int32 i = 0; i < kClimbNpcConfetti; ++i) {
            const tbVector3 target =
                lantern + tbVector3(tbRandom::RangeF(-2.0f, 2.0f), tbRandom::RangeF(0.5f, 2.5f), 0.0f);
            if (auto* piece =
                    new (std::nothrow) DoroDoduzuConfetti(GetEnv(), lantern, target, (i & 1) != 0, 0.0f, false))
                GetEnv()->AddActor(piece);
        }
    }
    if (m_state.PassedTime(kClimbNpcPartyBall))
        PlaySequence("partyBall", 1);
    else if (!IsPlaying("partyBall") || IsSequenceDone("partyBall")) {
        if (!IsPlaying("idle")) PlaySequence("idle", -1);
    }
    if (m_state.IsFirstFrameInState()) {
        for (int32 i = 0; i < Screen()->GetActiveCount(); ++i) {
            if (Player* hero = ClimbNpcHero(Screen(), i)) hero->StartCelebrate(false, 0.0f, false);
        }
    }
    if (m_state.GetTimeInState() >= kClimbNpcSuccessTime && ClimbNpcCelebrationsDone(Screen()))
        m_state.SetState(kState_Fade);
}

void ClimbGameNPC::UpdateReset(f32 dt) {
    const tbVector3 at = GetPosition();
    const f32 sunk = at.y - kClimbNpcResetSink * dt;
    SetPosition(tbVector3(at.x, sunk < m_spawnPosition.y ? m_spawnPosition.y : sunk, at.z));
    if (m_state.PassedTime(kClimbNpcResetSound)) LevelObjectUtil::PlaySound(m_sound, kClimbNpcResetSoundEvent);
    if (m_state.PassedTime(kClimbNpcResetPlace)) {
        const tbVector3 start = Marker("climb_start") + kClimbNpcResetHeroes;
        gkEnv* screen = Screen();
        const int32 count = screen ? screen->GetActiveCount() : 0;
        for (int32 i = 0; i < count; ++i) {
            gkEnvPlayer* hero = screen->GetActivePlayer(i);
            tbActor* actor = hero ? hero->GetActor() : nullptr;
            if (!actor) continue;
            const tbVector3 to =
                start + tbVector3(kClimbNpcHeroSpread * kGrid * (f32(i) - 0.5f * f32(count - 1)), 0.0f, 0.0f);
            // The body leads the hero: it goes first, or the hero would be pulled back to it.
            if (tbPhysicsComponentBox2D* body = hero->GetBody())
                body->SetPosition(body->GetPosition() + (to - actor->GetPosition()));
            hero->SetPosition(to, true);
        }
        PlayerUtil::StopAndIdleAllActive();
        PlayerUtil::StopVelocityAllActive();
        PlayerUtil::FaceAllActiveToward(this);
    }
    if (m_state.PassedTime(kClimbNpcResetShow)) PlayerUtil::SetVisibleAllActive(true);
    if (m_state.GetTimeInState() >= kClimbNpcResetTime && ClimbNpcHeroesOnGround(Screen(), false) &&
        (!m_transition || m_transition->IsFinished()))
        m_state.SetState(kState_Result);
}

int32 ClimbGameNPC::RewardFor(bool firstWin) { return firstWin ? kFirstWinGold : kLaterWinGold; }

void ClimbGameNPC::PayReward() {
    const bool first = (g_saveSlot.uInfoFlags & kFirstWinFlag) == 0;
    g_saveSlot.uInfoFlags |= kFirstWinFlag;
    gkEnv* screen = Screen();
    gkEnvPlayer* hero = screen ? screen->GetPlayer(0) : nullptr;
    if (Player* player = hero ? dynamic_cast<Player*>(hero) : nullptr) player->AddMoney(RewardFor(first), true);
    m_lastReward = RewardFor(first);
}
