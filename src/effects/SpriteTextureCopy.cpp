#include "effects/SpriteTextureCopy.h"

#include <new>

#include "anim/tbAnimComponent.h"
#include "anim/tbAnimFrame.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "render/tbRenderDevice.h"
#include "render/tbTexture.h"

tbTexture* SpriteTextureCopy::Get(tbAnimComponent* anim, tbTexture** slot, const tbTexture** source,
                                  const char* owner) {
    const tbAnimFrame* frame = anim ? anim->GetCurrentFrame() : nullptr;
    const tbTexture* shown = frame ? frame->GetTexture() : nullptr;
    if (*slot && shown == *source) return *slot;
    if (!shown || !shown->GetData() || !tbRenderDevice::Exists()) {
        static bool s_told = false;
        tbLogOnce(s_told, "%s: a sprite keeps no pixels to change; it is drawn as it is\n", owner);
        return *slot;
    }
    auto* copy = new (std::nothrow) tbTexture();
    if (!copy) return *slot;
    copy->CreateFromPixels(shown->GetData(), shown->GetWidth(), shown->GetHeight(), shown->GetFormat(), nullptr,
                           shown->GetPitch());
    copy->SetPaletteLength(shown->GetPaletteLength());
    Release(anim, slot);
    anim->SetTextureOverride(copy);
    *slot = copy;
    *source = shown;
    return copy;
}

void SpriteTextureCopy::Release(tbAnimComponent* anim, tbTexture** slot) {
    if (!*slot) return;
    if (anim && anim->GetTextureOverride() == *slot) anim->SetTextureOverride(nullptr);
    if (tbRenderDevice::Exists()) {
        tbRenderDevice::GetInstance()->QueueFree(*slot);
    } else {
        delete *slot;
    }
    *slot = nullptr;
}
