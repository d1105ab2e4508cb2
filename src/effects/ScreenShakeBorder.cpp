#include "effects/ScreenShakeBorder.h"

#include <cstring>

#include "effects/BossDeathFlash.h"
#include "framework/SaveRecord.h"
#include "framework/gkEnv.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "render/tbRenderPass.h"
#include "render/tbShapeDraw.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr int32 kScreenShakeBorderTriangles = 2;
constexpr int32 kPlacedKind = 4;
/// With this screen-effect bit the camera does not shake, so no border is needed.
constexpr uint32 kNoShake = 2u;

/// Half extents are a share of the view (`share` non-zero) or a fixed size.
struct ScreenShakeBorderBorderRow {
    f32 x, y, z;
    f32 halfX, shareOfWidth;
    f32 halfY, shareOfHeight;
};
constexpr f32 kZ = -4.0f;
constexpr ScreenShakeBorderBorderRow kScreenShakeBorderBorders[ScreenShakeBorder::kKindCount] = {
    {0.0f, 9.4f, kZ, 0.0f, 0.6f, 0.8f, 0.0f},     // 0 top
    {0.0f, -13.0f, kZ, 0.0f, 0.6f, 1.1f, 0.0f},   // 1 bottom
    {-20.75f, 0.0f, kZ, 0.8f, 0.0f, 0.0f, 0.6f},  // 2 left
    {0.0f, 9.4f, kZ, 0.0f, 0.6f, 0.8f, 0.0f},     // 3 as the top
    {1.6f, 8.7f, kZ, 0.0f, 0.5f, 0.7f, 0.0f},     // 4 placed under a ceiling
    {20.75f, -8.8f, kZ, 0.8f, 0.0f, 3.2f, 0.0f},  // 5 a low right post
    {20.7f, 0.0f, kZ, 0.8f, 0.0f, 0.0f, 0.6f},    // 6 right
};

struct BorderName {
    const char* name;
    int32 kind;
};
constexpr BorderName kBorderNames[] = {{"TOP", 0}, {"BOTTOM", 1}, {"LEFT", 2}, {"RIGHT", 6}};

}  // namespace

ScreenShakeBorder::ScreenShakeBorder(tbEnv* env, tbSpawnPoint* spawnRecord, const tbVector3& position)
    : tbActor(env, spawnRecord), gkPostTransformObject(this) {
    if (spawnRecord) {
        m_border = spawnRecord->GetPropertyInt("TYPE", 0);
        if (const char* border = spawnRecord->GetProperty("BORDER")) {
            for (const BorderName& row : kBorderNames) {
                if (std::strcmp(border, row.name) == 0) m_border = row.kind;
            }
        }
    }
    m_pDrawer = new tbShapeDraw(&passWorld, kScreenShakeBorderTriangles, 0);
    m_pDrawer->SetUseStencil(true);
    AddComponent(m_pDrawer, true);
    if (GetKind() == kPlacedKind) {
        SetPosition(position);
        SetCullMode(kCull_OutsideView);
    } else {
        SetCullMode(kCull_OnAreaChange);
    }
    if (g_currentEnv) g_currentEnv->AddPostTransformObject(this);
}

ScreenShakeBorder::~ScreenShakeBorder() {
    if (gkEnv* env = GetRegisteredEnv()) env->RemovePostTransformObject(this);
}

int32 ScreenShakeBorder::GetKind() const { return (m_border >= 0 && m_border < kKindCount) ? m_border : 0; }

void ScreenShakeBorder::PostTransformUpdate(f32 dt) {
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    const bool show = m_pDrawer && camera && camera->GetShakeCount() > 0 &&
                      (g_saveRecord.uScreenEffectType & kNoShake) == 0 &&
                      !(g_bossDeathFlashActive && g_activeBossDeathFlash);
    if (show) {
        const ScreenShakeBorderBorderRow& row = kScreenShakeBorderBorders[GetKind()];
        m_pDrawer->SetPosition(tbVector3(row.x, row.y, row.z));
        const f32 hx = row.shareOfWidth != 0.0f ? row.shareOfWidth * camera->GetViewWidth() : row.halfX;
        const f32 hy = row.shareOfHeight != 0.0f ? row.shareOfHeight * camera->GetViewHeight() : row.halfY;
        m_pDrawer->AddRect(tbShape(camera->GetShakeOffset(), hx, hy, 1.0f), kColor, true);
    }
    tbActor::Update(dt);
}
