#include "framework/ObjectUtil.h"

#include <cmath>
#include <cstdio>

#include "anim/tbAnbFormat.h"
#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "core/tbHash.h"
#include "core/tbList.h"
#include "core/tbReferenceCounted.h"
#include "framework/ButtonGlyphTag.h"
#include "framework/InputButtonAnim.h"
#include "framework/PaletteManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnvCombatCore.h"
#include "math/tbRandom.h"
#include "math/tbVector3.h"
#include "physics/tbActorComponent.h"
#include "render/tbRenderPass.h"
#include "render/tbTexture.h"
#include "scene/tbActor.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"
#include "text/tbTextTag.h"
#include "text/tbTextTagColor.h"
#include "world/tbEnv.h"

namespace {
constexpr uint32 kActorHiddenFlagBit = 2;
constexpr uint32 kRenderHiddenFlag = 0x10;
/// An actor out of the screen wrap.
constexpr uint32 kActorNoWrapFlagBit = 2;
}  // namespace

namespace ObjectUtil {
namespace {

enum : uint32 { kAnimTitle = 0, kAnimTitleChinese = 1, kAnimTitleBattle = 2 };

TitleAnim MakeAnim(const char* path) { return {path, tbReferenceCounted::HashPath(path)}; }

/// A Chinese logo: its animation and its name there.
struct ChineseLogo {
    uint32 anim;
    const char* name;
};

TitleLogo MakeLogo(const char* name, const char* japanese, uint32 main, const ChineseLogo& simplified,
                   const ChineseLogo& traditional) {
    return {main,
            tbHash::HashString(name),
            tbHash::HashString(japanese),
            1,
            simplified.anim,
            tbHash::HashString(simplified.name),
            traditional.anim,
            tbHash::HashString(traditional.name)};
}

// Languages whose fonts are tried, in order, when the current one cannot draw a text.
constexpr int32 kFallbackLanguages[] = {0, 7, 5, 6, 9, 10, 11};

bool IsChinese(int32 language) {
    return language == kLanguage_ChineseSimplified || language == kLanguage_ChineseTraditional;
}

bool ShowsBundle(const tbAnimComponent* anim, uint32 animRow) {
    const tbAnbFormat* bundle = anim->GetBundle();
    return bundle && animRow < (uint32)kTitleAnimCount && bundle->GetHash() == g_titleAnims[animRow].pathHash;
}
bool Shows(const tbAnimComponent* anim, uint32 animRow, uint32 nameHash) {
    return ShowsBundle(anim, animRow) && anim->GetSequenceNameHash() == nameHash;
}

// Replaces the sequence but keeps the playing position.
void Swap(tbAnimComponent* anim, uint32 nameHash) { anim->SetSequenceByHash(nameHash); }

// Loads another bundle and shows the named sequence at the position the old one had.
void LoadAndSwap(tbAnimComponent* anim, uint32 animRow, uint32 nameHash) {
    const int32 frame = anim->GetFrame();
    const f32 elapsed = anim->GetFrameElapsed();
    anim->SetAnimResource(g_titleAnims[animRow].path);
    anim->SetSequenceByHash(nameHash);
    if (frame >= 0 && frame < anim->GetFrameCount()) anim->SetFrame(frame);
    anim->SetFrameElapsed(elapsed);
    anim->Update(0.0f);
}

// The first matching rule of a row; false when no rule of the row applies.
bool RelocalizeRow(tbAnimComponent* anim, const TitleLogo& row, bool japanese, int32 language) {
    const bool enabled = row.enabled == 1;
    if (japanese) {
        if (Shows(anim, row.mainAnim, row.nameHash)) {
            Swap(anim, row.japaneseNameHash);
            return true;
        }
        if (enabled && (Shows(anim, row.simplifiedAnim, row.simplifiedNameHash) ||
                        Shows(anim, row.traditionalAnim, row.traditionalNameHash))) {
            LoadAndSwap(anim, row.mainAnim, row.japaneseNameHash);
            return true;
        }
        return false;
    }
    if (IsChinese(language)) {
        const bool simplified = language == kLanguage_ChineseSimplified;
        const uint32 wantAnim = simplified ? row.simplifiedAnim : row.traditionalAnim;
        const uint32 wantName = simplified ? row.simplifiedNameHash : row.traditionalNameHash;
        const uint32 otherAnim = simplified ? row.traditionalAnim : row.simplifiedAnim;
        const uint32 otherName = simplified ? row.traditionalNameHash : row.simplifiedNameHash;
        if (enabled && (Shows(anim, row.mainAnim, row.nameHash) || Shows(anim, row.mainAnim, row.japaneseNameHash))) {
            LoadAndSwap(anim, wantAnim, wantName);
            return true;
        }
        if (enabled && Shows(anim, otherAnim, otherName)) {
            Swap(anim, wantName);
            return true;
        }
        if (!enabled && Shows(anim, row.mainAnim, row.japaneseNameHash)) {
            Swap(anim, row.nameHash);
            return true;
        }
        return false;
    }
    if (Shows(anim, row.mainAnim, row.japaneseNameHash)) {
        Swap(anim, row.nameHash);
        return true;
    }
    if (enabled && (Shows(anim, row.simplifiedAnim, row.simplifiedNameHash) ||
                    Shows(anim, row.traditionalAnim, row.traditionalNameHash))) {
        LoadAndSwap(anim, row.mainAnim, row.nameHash);
        return true;
    }
    return false;
}

template <typename Fn>
void ForEachTag(tbTextComponent* text, uint32 type, Fn&& fn) {
    if (!text) return;
    tbList* tags = text->GetFormatTags();
    if (!tags) return;
    tags->ForEach<tbTextTag>([&](tbTextTag* tag) {
        if (tag->m_type == type) fn(tag);
    });
}
template <typename Fn>
void ForEachButton(tbTextComponent* text, Fn&& fn) {
    ForEachTag(text, tbTextTag::kType_Game, [&](tbTextTag* tag) { fn(static_cast<ButtonGlyphTag*>(tag)); });
}

void Layout(tbTextComponent* text, const char* string) {
    text->SetText(string);
    text->Relayout();
    text->Update(0.0f);
}

}  // namespace

const TitleAnim g_titleAnims[kTitleAnimCount] = {
    MakeAnim("menus/titleScreen.anb"),
    MakeAnim("menus/titleScreenCHN.anb"),
    MakeAnim("menus/titleScreenBattle.anb"),
};

const TitleLogo g_titleLogos[kTitleLogoCount] = {
    MakeLogo("title", "titleJPN", kAnimTitle, {kAnimTitleChinese, "title_simple"},
             {kAnimTitleChinese, "title_traditional"}),
    MakeLogo("title_devove", "title_devoveJPN", kAnimTitle, {kAnimTitleChinese, "Ashvale_simple"},
             {kAnimTitleChinese, "Ashvale_traditional"}),
    MakeLogo("title_devedid", "title_devedidJPN", kAnimTitle, {kAnimTitleChinese, "Duskmere_simple"},
             {kAnimTitleChinese, "Duskmere_traditional"}),
    MakeLogo("title_zova", "title_zovaJPN", kAnimTitle, {kAnimTitleChinese, "Crownhollow_simple"},
             {kAnimTitleChinese, "Crownhollow_traditional"}),
    MakeLogo("title_battle", "title_battleJPN", kAnimTitleBattle, {kAnimTitleBattle, "title_battleCHS"},
             {kAnimTitleBattle, "title_battleCHT"}),
    MakeLogo("title_gorvin", "title_gorvinJPN", kAnimTitle, {kAnimTitleChinese, "Emberfall_simple"},
             {kAnimTitleChinese, "Emberfall_traditional"}),
    MakeLogo("title_Hoardstone", "title_HoardstoneJPN", kAnimTitle, {kAnimTitleChinese, "Hoardstone_simple"},
             {kAnimTitleChinese, "Hoardstone_traditional"}),
};

void ShuffleArray(int32 count, int32* values) {
    if (count <= 0 || !values) return;
    const uint32 n = (uint32)count;
    for (int32 round = 0; round < 2 * count; ++round) {
        const uint32 i = tbRandom::Next() % n;
        const uint32 j = tbRandom::Next() % n;
        if (i != j) {
            const int32 t = values[i];
            values[i] = values[j];
            values[j] = t;
        }
    }
}

void SetTextColorTags(tbTextComponent* text, uint32 colour, bool overrideOn) {
    ForEachTag(text, tbTextTag::kType_Color,
               [&](tbTextTag* tag) { static_cast<tbTextTagColor*>(tag)->SetOverride(colour, overrideOn); });
}

void SetTextButtonColor(tbTextComponent* text, uint32 colour) {
    ForEachButton(text, [&](ButtonGlyphTag* button) { button->SetTintOverride(colour); });
}

void SetTextButtonsWhite(tbTextComponent* text) {
    ForEachButton(text, [](ButtonGlyphTag* button) { button->SetIgnoreTint(true); });
}

void RefreshTextButtons(tbTextComponent* text) {
    ForEachButton(text, [](ButtonGlyphTag* button) { button->GetGlyph()->RefreshBinding(); });
}

void SetTextButtonInput(tbTextComponent* text, int32 inputIndex, bool refreshNow) {
    ForEachButton(text, [&](ButtonGlyphTag* button) { button->GetGlyph()->SetPlayer(inputIndex, refreshNow); });
}

void BindTextButtonsToPlayer(tbTextComponent* text, int32 player) {
    ForEachButton(text, [&](ButtonGlyphTag* button) {
        if (button->GetGlyph()->GetPlayer() != player) button->GetGlyph()->SetPlayer(player, true);
    });
}

int32 GetPaletteCycleIndex(const tbTexture* palette, f32 start, f32 phase) {
    TB_ASSERT(palette, "pPalette");
    if (!palette) return 0;
    const f32 width = (f32)palette->GetWidth();
    const int32 used = PaletteManager::GetUsedWidth(palette);
    const int32 first = (int32)start;
    const f32 count = (f32)used - start;
    const f32 cycle = count / width;
    const f32 q = std::floor(phase * 256.0f) / 256.0f;
    int32 offset;
    if (phase >= 0.0f) {
        const f32 r = q - std::floor(q / cycle) * cycle;
        offset = (int32)((r / cycle) * count);
    } else {
        const f32 a = std::fabs(q);
        const f32 r = a - std::floor(a / cycle) * cycle;
        const int32 k = (int32)((r / cycle) * count);
        offset = (int32)((count - 1.0f) - (f32)k);
    }
    const int32 index = offset + first;
    TB_ASSERT(index >= 0 && index < used, "index < pPalette->GetPaletteWidth()");
    return index;
}

uint32 GetPaletteColor(const tbTexture* palette, f32 start, f32 phase) {
    const int32 index = GetPaletteCycleIndex(palette, start, phase);
    return palette ? PaletteManager::GetTextureColor(palette, index) : 0;
}

void PlayAnimLocalized(tbAnimComponent* anim, const char* name, int32 loops, f32 speed, bool restart) {
    if (!anim || !name) return;
    const int32 language = tbPlatform::GetInstance().GetLanguage();
    const bool chinese = IsChinese(language);
    const uint32 nameHash = tbHash::HashString(name);
    for (const TitleLogo& row : g_titleLogos) {
        if (row.enabled != 1 || row.nameHash != nameHash) continue;
        bool playChinese = false;
        if (ShowsBundle(anim, row.mainAnim)) {
            if (!chinese) continue;
            anim->SetAnimResource(g_titleAnims[row.simplifiedAnim].path);
            playChinese = true;
        } else if (ShowsBundle(anim, row.simplifiedAnim)) {
            if (!chinese) {
                anim->SetAnimResource(g_titleAnims[row.mainAnim].path);
                continue;
            }
            playChinese = true;
        }
        if (playChinese) {
            const uint32 hash =
                language == kLanguage_ChineseSimplified ? row.simplifiedNameHash : row.traditionalNameHash;
            anim->PlaySequenceByHash(hash, loops, speed, restart);
            return;
        }
    }
    if (g_sessionManager.IsJapanese()) {
        char japanese[128];
        const int written = std::snprintf(japanese, sizeof(japanese), "%sJPN", name);
        if (written > 0 && (size_t)written < sizeof(japanese) && anim->HasSequence(japanese)) {
            anim->PlaySequence(japanese, loops, speed, restart);
            return;
        }
    }
    anim->PlaySequence(name, loops, speed, restart);
}

void RelocalizeTitleAnim(tbAnimComponent* anim) {
    if (!anim || !anim->GetBundle()) return;
    const bool japanese = g_sessionManager.IsJapanese();
    const int32 language = tbPlatform::GetInstance().GetLanguage();
    for (const TitleLogo& row : g_titleLogos) {
        if (RelocalizeRow(anim, row, japanese, language)) return;
    }
}

int32 SetTextWithFontFallback(tbTextComponent* text, const char* string) {
    tbPlatform& platform = tbPlatform::GetInstance();
    const int32 language = platform.GetLanguage();
    if (!text) return language;
    text->SetFollowLanguage(true);
    text->SetText(string);
    text->SetGlyphFallback(false);
    text->Relayout();
    text->Update(0.0f);
    if (!text->HasMissingGlyph()) return language;

    for (int32 candidate : kFallbackLanguages) {
        if (candidate == language) continue;
        text->SetFollowLanguage(true);
        platform.SetLanguage(candidate);
        Layout(text, string);
        platform.SetLanguage(language);
        if (!text->HasMissingGlyph()) {
            text->SetFollowLanguage(false);
            return candidate;
        }
    }
    text->SetGlyphFallback(true);
    Layout(text, string);
    return language;
}

tbActorComponent* SpawnSimpleActor(tbEnv* screen, const tbVector3& position, const char* animPath) {
    tbActor* actor = new tbActor(screen, nullptr);
    actor->SetCullMode(tbActor::kCull_Never);
    actor->SetPosition(position);
    if (screen) screen->AddActor(actor);

    tbAnimComponent* anim = new tbAnimComponent(&passWorld);
    anim->SetAnimResource(animPath);
    anim->SetOffset(tbVector3(0.0f, 0.0f, 0.9f));
    anim->SetFollowTarget(&actor->GetTransform(),
                          tbTransformFollowerComponent::kFollow_Position | tbTransformFollowerComponent::kFollow_Scale);

    tbActorComponent* actorComponent = new tbActorComponent(actor, anim, nullptr);
    actor->AddComponent(actorComponent, true);
    actor->AddComponent(anim, true);
    return actorComponent;
}

}  // namespace ObjectUtil

void SetActorVisibleRecursive(tbActor* actor, bool visible) {
    if (!actor) return;
    if (visible) {
        actor->ClearFlag(kActorHiddenFlagBit);
    } else {
        actor->SetFlag(kActorHiddenFlagBit);
    }
    tbComponent* found[ObjectUtil::kMaxComponentsPerType];
    uint32 count = actor->FindComponents(ObjectUtil::kMaxComponentsPerType, found, tbAnimComponent::GetStaticTypeId());
    for (uint32 i = 0; i < count; ++i) {
        tbAnimComponent* anim = static_cast<tbAnimComponent*>(found[i]);
        uint32& flags = anim->GetRenderObject().m_flags;
        flags = visible ? (flags & ~kRenderHiddenFlag) : (flags | kRenderHiddenFlag);
        anim->SetVisible(visible);
    }
    count = actor->FindComponents(ObjectUtil::kMaxComponentsPerType, found, tbTextComponent::GetStaticTypeId());
    for (uint32 i = 0; i < count; ++i) static_cast<tbTextComponent*>(found[i])->SetVisible(visible);
    count = actor->FindComponents(ObjectUtil::kMaxComponentsPerType, found, gkEnvCombatCore::GetStaticTypeId());
    for (uint32 i = 0; i < count; ++i) static_cast<gkEnvCombatCore*>(found[i])->SetVisible(visible);
    actor->GetChildren().ForEach<tbActor>([visible](tbActor* child) { SetActorVisibleRecursive(child, visible); });
}

void SetActorScreenWrapRecursive(tbActor* actor, bool wraps) {
    if (!actor) return;
    if (wraps) {
        actor->ClearFlag(kActorNoWrapFlagBit);
    } else {
        actor->SetFlag(kActorNoWrapFlagBit);
    }
    const uint32 once = tbRenderObject::kFlag_NoRepeat;
    auto mark = [wraps](uint32& flags) { flags = wraps ? (flags & ~once) : (flags | once); };
    tbComponent* found[ObjectUtil::kMaxComponentsPerType];
    uint32 count = actor->FindComponents(ObjectUtil::kMaxComponentsPerType, found, tbAnimComponent::GetStaticTypeId());
    for (uint32 i = 0; i < count; ++i) mark(static_cast<tbAnimComponent*>(found[i])->GetRenderObject().m_flags);
    count = actor->FindComponents(ObjectUtil::kMaxComponentsPerType, found, tbTextComponent::GetStaticTypeId());
    for (uint32 i = 0; i < count; ++i) mark(static_cast<tbTextComponent*>(found[i])->GetRenderObject().m_flags);
    count = actor->FindComponents(ObjectUtil::kMaxComponentsPerType, found, gkEnvCombatCore::GetStaticTypeId());
    for (uint32 i = 0; i < count; ++i) static_cast<gkEnvCombatCore*>(found[i])->SetScreenWrap(wraps);
    actor->GetChildren().ForEach<tbActor>([wraps](tbActor* child) { SetActorScreenWrapRecursive(child, wraps); });
}
