#include "player/HudText.h"

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "core/tbReferenceHash.h"
#include "data/tbFileReader.h"
#include "data/tbStringTable.h"
#include "data/tbStringTableFormat.h"
#include "player/HudScreenOrigin.h"
#include "render/tbRenderPass.h"
#include "scene/tbComponentContainer.h"
#include "text/tbTextComponent.h"

void HudText::LoadStrings(tbStringTable& strings, const char* path, int32 language) {
    if (tbStringTableFormat::GetCache().Find(path) || tbFileReader::IsAvailable(path)) strings.Load(path, language);
}

const char* HudText::Lookup(const tbStringTable& strings, const char* key) {
    const char* text = strings.IsLoaded() ? strings.GetString(key) : nullptr;
    return text ? text : key;
}

tbTextComponent* HudText::Make(tbComponentContainer* owner, const char* font, const char* text, uint32 colour,
                               bool visible) {
    auto* t = new tbTextComponent();
    t->Init(tbTextDef(&passHud, font).Content(text).Colour(colour));
    t->SetCameraIndex(0);
    t->SetVisible(visible);
    owner->AddComponent(t, true);
    return t;
}

tbAnimComponent* HudText::MakeEmptyAnim(tbComponentContainer* owner, const tbVector3& at, bool visible) {
    auto* anim = new tbAnimComponent(&passHud);
    // Its place is an offset from the screen's origin, which the HUD's shift moves.
    HudScreenOrigin::Place(anim, at);
    anim->SetVisible(visible);
    owner->AddComponent(anim, true);
    return anim;
}

tbAnimComponent* HudText::MakeAnim(tbComponentContainer* owner, const char* who, const char* path, const char* sequence,
                                   const tbVector3& at, bool visible) {
    const bool available = path && path[0] && tbFileReader::IsAvailable(path);
    if (!available) tbLog("%s: no \"%s\"; its part stays empty\n", who, path ? path : "");
    tbAnimComponent* anim = MakeEmptyAnim(owner, at, visible);
    if (!available) return anim;
    anim->SetAnimResource(path);
    if (anim->CanPlaySequence(sequence)) {
        anim->PlaySequence(sequence, -1, 1.0f);
    } else {
        tbLog("%s: \"%s\" has no sequence \"%s\"; that part stays hidden\n", who, path, sequence);
        anim->SetVisible(false);
    }
    return anim;
}
