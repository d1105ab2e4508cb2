#include "framework/MenuAnim.h"

#include "anim/tbAnbFormat.h"
#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "core/tbHash.h"
#include "core/tbLogOnce.h"
#include "core/tbReferenceHash.h"
#include "data/tbFileReader.h"
#include "framework/PaletteManager.h"
#include "math/tbVector3.h"
#include "render/tbRenderDevice.h"

namespace MenuAnim {

bool IsAvailable(const char* path) {
    return path && path[0] && (tbAnbFormat::GetCache().Find(path) || tbFileReader::IsAvailable(path));
}

tbAnimComponent* Make(tbRenderPass* pass, const char* path, const char* sequence, const tbVector3& at) {
    auto* anim = new tbAnimComponent(pass);
    if (Load(anim, path) && sequence && anim->HasSequence(sequence)) anim->PlaySequence(sequence, -1, 1.0f, true);
    anim->SetPosition(at);
    return anim;
}

bool Load(tbAnimComponent* anim, const char* path) {
    // Without a render device nothing can be drawn, and the frames would have no textures.
    if (!anim || !tbRenderDevice::Exists()) return false;
    // No path is a sprite that shows nothing (an empty marker slot), not a bundle gone missing.
    if (!path || !path[0]) return false;
    if (IsAvailable(path)) {
        anim->SetAnimResource(path);
        return true;
    }
    tbLogOnceKey(tbHash::HashString(path), "Menu anim \"%s\" is not in the data; it stays empty\n", path);
    return false;
}

const tbTexture* GetPalette(int32 index) {
    if (index < 0 || !PaletteManager::Exists()) return nullptr;
    return PaletteManager::GetInstance()->GetPalette(index, true);
}

void SetPalette(tbAnimComponent* anim, int32 index) {
    if (!anim) return;
    anim->GetRenderObject().m_palette = GetPalette(index);
}

}  // namespace MenuAnim
