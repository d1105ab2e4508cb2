#pragma once

#include "core/tbTypes.h"

class tbActor;
class tbActorComponent;
class tbAnimComponent;
class tbEnv;
class tbTextComponent;
class tbTexture;
struct tbVector3;

/// Helpers that objects of every kind call. Nothing here keeps state between calls; the two
/// title tables are fixed data built once at start-up.
namespace ObjectUtil {

/// One title animation bundle.
struct TitleAnim {
    const char* path;
    uint32 pathHash;
};

/// One edition's logo: the sequence name in each language and the bundle it lives in.
/// Anim fields are rows of the title anim table.
struct TitleLogo {
    uint32 mainAnim;
    uint32 nameHash;
    uint32 japaneseNameHash;
    uint8 enabled;
    uint32 simplifiedAnim;
    uint32 simplifiedNameHash;
    uint32 traditionalAnim;
    uint32 traditionalNameHash;
};

constexpr int32 kTitleAnimCount = 3;
constexpr int32 kTitleLogoCount = 7;
extern const TitleAnim g_titleAnims[kTitleAnimCount];
extern const TitleLogo g_titleLogos[kTitleLogoCount];

/// Most components of one type that one actor walk touches.
constexpr uint32 kMaxComponentsPerType = 128;

void ShuffleArray(int32 count, int32* values);

void SetTextColorTags(tbTextComponent* text, uint32 colour, bool overrideOn);
void SetTextButtonColor(tbTextComponent* text, uint32 colour);
void SetTextButtonsWhite(tbTextComponent* text);
void RefreshTextButtons(tbTextComponent* text);
/// inputIndex -1 means the default input.
void SetTextButtonInput(tbTextComponent* text, int32 inputIndex, bool refreshNow);
/// The text's button glyphs follow the player's controller; only glyphs that followed another
/// one are rebuilt, so that a screen may call it every frame for texts it sets anew.
void BindTextButtonsToPlayer(tbTextComponent* text, int32 player);

/// Colour cycling through a palette from colour start to its last used colour; one unit of
/// phase runs through as many colours as the palette is wide.
uint32 GetPaletteColor(const tbTexture* palette, f32 start, f32 phase);
/// The index GetPaletteColor reads.
int32 GetPaletteCycleIndex(const tbTexture* palette, f32 start, f32 phase);

/// Plays a sequence in the variant of the current language (title logos and "JPN" variants).
void PlayAnimLocalized(tbAnimComponent* anim, const char* name, int32 loops, f32 speed, bool restart);
/// Switches an anim showing a title logo to the current language's logo.
void RelocalizeTitleAnim(tbAnimComponent* anim);

/// Sets the string and returns the language whose font draws it (the current one if none can).
int32 SetTextWithFontFallback(tbTextComponent* text, const char* string);

tbActorComponent* SpawnSimpleActor(tbEnv* screen, const tbVector3& position, const char* animPath);

}  // namespace ObjectUtil

/// Shows or hides an actor and every descendant, with their sprites, texts and hit boxes.
void SetActorVisibleRecursive(tbActor* actor, bool visible);
/// Takes an actor and every descendant out of the screen wrap of wrapping arenas (false) or
/// back into it (true): a sprite or text out of it is drawn once, not also at the far edge.
void SetActorScreenWrapRecursive(tbActor* actor, bool wraps);
