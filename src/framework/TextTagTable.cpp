// The inline tags the game's texts use, by the name they are written with.
#include "framework/ButtonGlyphTag.h"
#include "framework/TextTagTables.h"
#include "text/tbTextTagAlternate.h"
#include "text/tbTextTagBreak.h"
#include "text/tbTextTagColor.h"
#include "text/tbTextTagShake.h"
#include "text/tbTextTagWave.h"

namespace {
tbTextTagFactoryOf<tbTextTagColor> s_colorFactory;
tbTextTagFactoryOf<tbTextTagShake> s_shakeFactory;
tbTextTagFactoryOf<tbTextTagWave> s_waveFactory;
tbTextTagFactoryOf<tbTextTagAlternate> s_bounceFactory;
ButtonGlyphTag::Factory s_buttonFactory;
tbTextTagFactoryOf<tbTextTagBreak> s_breakFactory;
}  // namespace

const tbTextTagRegistryEntry g_textTags[kTextTagCount] = {
    {&s_colorFactory, "f"},  {&s_shakeFactory, "s"},  {&s_waveFactory, "w"},
    {&s_bounceFactory, "a"}, {&s_buttonFactory, "b"}, {&s_breakFactory, "sbr"},
};
