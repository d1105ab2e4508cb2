#include "objects/RoomFeat.h"

#include <cstring>

#include "app/tbGameFlow.h"
#include "framework/DialogueManager.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "objects/LevelObjectUtil.h"
#include "scene/tbSpawnPoint.h"
#include "system/tbAchievements.h"
#include "world/tbLayerManager.h"

RoomFeat* RoomFeat::s_current = nullptr;

namespace {

constexpr int32 kRoomFeatCullMode = 2;

struct RoomFeatRow {
    const char* feat;
    int32 achievement;
};
constexpr RoomFeatRow kRoomFeats[] = {{"dvk_room", 64}, {"ddvk_room", 80}, {"zvk_room", 98}};

}  // namespace

int32 RoomFeat::AchievementOf(const char* feat) {
    if (!feat) return -1;
    for (const RoomFeatRow& row : kRoomFeats) {
        if (std::strcmp(row.feat, feat) == 0) return row.achievement;
    }
    return -1;
}

RoomFeat::RoomFeat(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position) : tbActor(env, spawnPoint) {
    s_current = this;
    SetTypeKey(kTypeKey);
    SetCullMode(kRoomFeatCullMode);
    SetPosition(position);
    if (const char* feat = spawnPoint ? spawnPoint->GetProperty("feat") : nullptr) m_feat = feat;
    if (std::strcmp(m_feat, "dvk_room") != 0 || !env) return;
    // A finished save shows the room's extra background; a level without it has nothing to show.
    if (tbLayerManager* layers = env->GetLayerManager(0)) {
        const int32 layer = layers->GetLayerIndex(kGamePlusLayer);
        if (layer >= 0) layers->SetLayerVisible(layer, g_saveSlot.uGameCompleteCount != 0);
    }
}

RoomFeat::~RoomFeat() {
    if (s_current == this) s_current = nullptr;
}

void RoomFeat::Update(float dt) {
    if (m_delay > 0.0f) {
        const bool transition = tbGameFlow::HasTransition() || tbGameFlow::IsChangingState();
        const f32 quiet = DialogueManager::GetInstance().GetTimeSinceFinished();
        if (!transition && quiet > kDialogueQuietTime) {
            m_delay -= dt;
            if (m_delay <= 0.0f) {
                const int32 achievement = AchievementOf(m_feat);
                if (achievement >= 0 && tbAchievements::Exists()) {
                    tbAchievements::GetInstance()->Unlock(achievement, 0.0f, false);
                }
            }
        }
    }
    tbActor::Update(dt);
}

void RoomFeat::SaveAndLeave() {
    g_saveManager.Save(true);
    if (gkEnv* screen = LevelObjectUtil::GetGameplayScreen(GetEnv())) screen->ExitWithWhiteWipe();
}
