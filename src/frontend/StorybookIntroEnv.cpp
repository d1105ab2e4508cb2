#include "frontend/StorybookIntroEnv.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "core/tbHash.h"
#include "core/tbLogOnce.h"
#include "data/tbAnimList.h"
#include "data/tbFileReader.h"
#include "data/tbPakFile.h"
#include "data/tbSceneNode.h"
#include "framework/BodySwap.h"
#include "framework/ControllerLight.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "input/tbInput.h"
#include "math/tbMathUtil.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "render/tbTexture.h"
#include "sound/tbSoundManager.h"
#include "sound/tbSoundScene.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"
#include "versus/BattleSettings.h"

namespace {

using Page = StorybookPage;

constexpr Page kStorybookGorvinPages[] = {
    {"menus/storybook_1.anb", "palettes/storyBook/storyBook1_%i%i.png", 0xFF0079F3u, 1, 0},
    {"menus/storybook_2.anb", "palettes/storyBook/storyBook2_%i%i.png", 0xFF684D00u, 1, 0},
    {"menus/storybook_3.anb", "palettes/storyBook/storyBook3_%i%i.png", 0xFF8715FFu, 1, 0},
    {"menus/storybook_4.anb", "palettes/storyBook/storyBook4_%i%i.png", 0xFF0000FFu, 1, 0},
    {"menus/storybook_5.anb", "palettes/storyBook/storyBook5_%i%i.png", 0xFFFF7531u, 1, 0},
    {"menus/storybook_6.anb", "palettes/storyBook/storyBook6_%i%i.png", 0xFFFF00D4u, 1, 0},
    {"menus/storybook_gorvin_1.anb", "palettes/storyBookGorvin/storyBook_gorvin1_%i%i.png", 0xFF0038C8u, 1, 0},
};
constexpr Page kStorybookDevovePages[] = {
    {"menus/storybook_devove_1.anb", "palettes/storyBookDevove/storyBook_devove1_%i%i.png", 0xFF9A00FFu, 0, 0},
    {"menus/storybook_3.anb", "palettes/storyBook/storyBook3_%i%i.png", 0xFFD9C700u, 1, 0},
    {"menus/storybook_devove_3.anb", "palettes/storyBookDevove/storyBook_devove3_%i%i.png", 0xFFFF00FFu, 0, 0},
    {"menus/storybook_devove_3.anb", "palettes/storyBookDevove/storyBook_devove3_%i%i.png", 0xFF00B800u, 0, 1},
    {"menus/storybook_devove_5.anb", "palettes/storyBookDevove/storyBook_devove5_%i%i.png", 0xFF401425u, 0, 0},
    {"menus/storybook_devove_6.anb", "palettes/storyBookDevove/storyBook_devove6_%i%i.png", 0xFF402CFFu, 0, 0},
    {"menus/storybook_devove_7.anb", "palettes/storyBookDevove/storyBook_devove7_%i%i.png", 0xFF007EFFu, 0, 0},
};
constexpr Page kStorybookDevedidPages[] = {
    {"menus/storybook_devedid_1.anb", "palettes/storyBookDevedid/storyBook_Devedid1_%i%i.png", 0xFFFF00FFu, 1, 0},
    {"menus/storybook_devedid_2.anb", "palettes/storyBookDevedid/storyBook_Devedid2_%i%i.png", 0xFFFFB10Fu, 1, 0},
    {"menus/storybook_devedid_3.anb", "palettes/storyBookDevedid/storyBook_Devedid3_%i%i.png", 0xFF8000FFu, 1, 0},
    {"menus/storybook_devedid_4.anb", "palettes/storyBookDevedid/storyBook_Devedid4_%i%i.png", 0xFF19FFFFu, 1, 0},
    {"menus/storybook_devedid_5.anb", "palettes/storyBookDevedid/storyBook_Devedid5_%i%i.png", 0xFF0000FFu, 1, 0},
    {"menus/storybook_devedid_6.anb", "palettes/storyBookDevedid/storyBook_Devedid6_%i%i.png", 0xFF5AF8D5u, 1, 0},
    {"menus/storybook_devedid_7.anb", "palettes/storyBookDevedid/storyBook_Devedid7_%i%i.png", 0xFF0038C8u, 1, 0},
};
constexpr Page kStorybookZovaPages[] = {
    {"menus/storybook_zova_1.anb", "palettes/storyBookZova/scene1_%i%i.png", 0xFF00FFFFu, 1, 0},
    {"menus/storybook_zova_2.anb", "palettes/storyBookZova/scene2_%i%i.png", 0xFF0019C8u, 1, 0},
    {"menus/storybook_zova_3.anb", "palettes/storyBookZova/scene3_%i%i.png", 0xFF000F78u, 1, 0},
    {"menus/storybook_zova_4.anb", "palettes/storyBookZova/scene4_%i%i.png", 0xFFFF00FFu, 1, 0},
    {"menus/storybook_zova_5.anb", "palettes/storyBookZova/scene5_%i%i.png", 0xFF00FF00u, 1, 0},
    {"menus/storybook_zova_6.anb", "palettes/storyBookZova/scene6_%i%i.png", 0xFF00FFFFu, 1, 0},
    {"menus/storybook_zova_7.anb", "palettes/storyBookZova/scene7_%i%i.png", 0xFF0038C8u, 1, 0},
};
constexpr Page kStorybookBattlePages[] = {
    {"menus/storybook_battle_1.anb", "palettes/storyBookBattle/storyBook_Battle1_%i%i.png", 0xFFFF00FFu, 1, 0},
    {"menus/storybook_battle_2.anb", "palettes/storyBookBattle/storyBook_Battle2_%i%i.png", 0xFF0038C8u, 1, 0},
    {"menus/storybook_battle_3.anb", "palettes/storyBookBattle/storyBook_Battle3_%i%i.png", 0xFFFF007Du, 1, 0},
    {"menus/storybook_battle_4.anb", "palettes/storyBookBattle/storyBook_Battle4_%i%i.png", 0xFF0080FFu, 1, 0},
    {"menus/storybook_battle_5.anb", "palettes/storyBookBattle/storyBook_Battle5_%i%i.png", 0xFFFF0087u, 1, 0},
    {"menus/storybook_battle_6.anb", "palettes/storyBookBattle/storyBook_Battle6_%i%i.png", 0xFFFFFFFFu, 1, 0},
    {"menus/storybook_battle_7.anb", "palettes/storyBookBattle/storyBook_Battle7_%i%i.png", 0xFFFFFFFFu, 1, 0},
};

constexpr StorybookKind kStorybookKinds[StorybookIntroEnv::kKindCount] = {
    {"gorvin", 29, kStorybookGorvinPages, 7},    {"devove", 543, kStorybookDevovePages, 7},
    {"devedid", 761, kStorybookDevedidPages, 7}, {"zova", 666, kStorybookZovaPages, 7},
    {"battle", 761, kStorybookBattlePages, 7},
};

/// The reaper's fifth page cycles these four while it holds.
constexpr const char* kStorybookReaperCycle[StorybookIntroEnv::kReaperCycleCount] = {
    "palettes/storyBookDevedid/storyBook_Devedid5_18.png",
    "palettes/storyBookDevedid/storyBook_Devedid5_19.png",
    "palettes/storyBookDevedid/storyBook_Devedid5_20.png",
    "palettes/storyBookDevedid/storyBook_Devedid5_21.png",
};

/// The layers' starting depth offsets, back to front.
constexpr f32 kStorybookLayerDepths[StorybookIntroEnv::kLayerCount] = {14.0f, 12.0f, 10.0f, 8.0f, 6.0f, 4.0f, 2.0f};

constexpr const char* kStorybookCommonArchive = "story.pak";
constexpr const char* kStorybookArchiveFormat = "story_%s.pak";
constexpr const char* kStorybookFirstBundle = "menus/storybook_1.anb";
constexpr const char* kStorybookSequence = "storybook";
constexpr const char* kStorybookFont = "fonts/pressStart_8.fnt";
constexpr const char* kStorybookMenuTable = "loctext/menus.stb";
constexpr uint32 kStorybookBlack = 0xFF000000u;
constexpr uint32 kStorybookWhite = 0xFFFFFFFFu;
constexpr uint32 kStorybookCaptionAlign = 4;
constexpr uint32 kStorybookCaptionPageAlign = 12;
constexpr f32 kStorybookCaptionZ = -1.0f;
constexpr f32 kStorybookCaptionSpacing = 0.5f;
constexpr f32 kStorybookPixelScale = 0.1f;
constexpr int32 kStorybookTextPalettes[] = {97, 98, 99};
constexpr int32 kStorybookLightPriority = 5;
constexpr int32 kStorybookMusicScene = 2;
constexpr f32 kStorybookLightMin = 0.05f;
constexpr int32 kStorybookGorvin = 0;
constexpr int32 kStorybookGorvinThirdPage = 2;
constexpr int32 kStorybookLanguageNarrow = 9;

bool s_storybookToldPalettes = false;
bool s_storybookToldDefaultPal = false;
bool s_storybookToldCaption = false;
bool s_storybookToldAnims = false;

bool StorybookIsPalettePath(const char* path) {
    const size_t length = std::strlen(path);
    return length > 4 && std::strcmp(path + length - 4, ".png") == 0;
}

uint8 StorybookLightByte(uint32 light, int32 shift, f32 f) { return uint8(int32(f32((light >> shift) & 0xFFu) * f)); }

}  // namespace

const StorybookKind& StorybookIntroEnv::GetKind(int32 kind) {
    return kStorybookKinds[(kind >= 0 && kind < kKindCount) ? kind : 0];
}

int32 StorybookIntroEnv::GetEndState(int32 state, uint32 heroType) {
    if (state == GAMESTATE_BATTLE_STORY_INTRO) return GAMESTATE_BATTLE_STORYCHAR_INTRO;
    return heroType == uint32(kKind_King) ? GAMESTATE_ZVK_WORLD1_PLAINS_1 : GAMESTATE_PLAINS;
}

int32 StorybookIntroEnv::ComputeStep(f32 t, int32 kind, int32 palCount, int32 first, const f32* pauses,
                                     int32 palStart) {
    t = ClampF(t, 0.0f, 1.0f);
    const int32 n = palCount - first;
    const int32 steps = n + 1;
    int32 s = 0;
    if (kind < kKind_King) {
        s = int32(t * f32(steps - 1));
    } else {
        f32 sum = 0.0f;
        for (int32 i = 0; i < steps && i < kPauseCount; ++i) {
            sum += pauses[i];
            if (t < sum) break;
            s = std::min(s + 1, n);
        }
        if (t >= 1.0f) s = n;
    }
    if (s < 0) s = 0;
    return s + palStart;
}

void StorybookIntroEnv::SharePauses(f32* pauses, const bool* given, int32 n) {
    const int32 steps = std::min(n + 1, kPauseCount);
    f32 sum = 0.0f;
    int32 givenCount = 0;
    for (int32 i = 0; i < steps; ++i) {
        if (!given[i]) continue;
        sum += pauses[i];
        ++givenCount;
    }
    // With every step given, or no step past the first, nothing is left to share.
    const int32 sharers = n - givenCount;
    const f32 share = sharers > 0 ? (1.0f - sum) / f32(sharers) : 0.0f;
    for (int32 i = 0; i < steps; ++i) {
        if (!given[i]) pauses[i] = share;
    }
    for (int32 i = steps; i < kPauseCount; ++i) pauses[i] = 0.0f;
}

uint32 StorybookIntroEnv::GetLightColour(int32 kind, int32 page, f32 f) {
    const StorybookKind& story = GetKind(kind);
    if (page < 0 || page >= story.pageCount) page = 0;
    const uint32 light = story.pages[page].light;
    const bool ramp = kind == kKind_Reaper && page == kReaperRampPage;
    if (ramp) f *= 2.0f;
    if (ramp && f > 1.0f) {
        // From the page's sea green toward pure blue.
        const f32 g = ClampF(f - 1.0f, kStorybookLightMin, 1.0f);
        const uint32 blue = uint32(int32(42.0f * g) - 43) & 0xFFu;
        const uint32 green = uint32(int32(-248.0f * g) - 8) & 0xFFu;
        const uint32 red = uint32(int32(-90.0f * g) + 90) & 0xFFu;
        return ControllerLight::MakeColor(red, green, blue, 0u);
    }
    f = ClampF(f, kStorybookLightMin, 1.0f);
    // The pages' colours are written red first (bits 16-23); the light takes red lowest.
    return ControllerLight::MakeColor(StorybookLightByte(light, 16, f), StorybookLightByte(light, 8, f),
                                      StorybookLightByte(light, 0, f));
}

void StorybookIntroEnv::FormatPaletteName(char* out, size_t size, const char* format, int32 number) {
    if (number < 0) number = 0;
    std::snprintf(out, size, format, (number / 10) % 10, number % 10);
}

StorybookIntroEnv::StorybookIntroEnv(int32 state) : m_state(this), m_gameState(state) {
    m_skip.m_enabled = false;
    m_skip.m_anyButtonShows = true;
    m_language = tbPlatform::GetInstance().GetLanguage();
    DialogueManager::GetInstance().LoadTables(DialogueManager::kDialogueTablePath, DialogueManager::kSpeakerTablePath);
    m_kind = int32(g_saveSlot.uPlayerType);
    // A hero type outside the four campaigns reads the first hero's story.
    if (m_kind < 0 || m_kind > kKind_King) m_kind = kStorybookGorvin;
    m_controller = tbInput::Exists() ? tbInput::GetControllerForPlayer(0) : nullptr;
    if (state == GAMESTATE_BATTLE_STORY_INTRO) {
        m_kind = kKind_Battle;
        const int32 lead = BattleSettings::SelectStoryPlayers();
        if (tbInput::Exists()) m_controller = tbInput::GetControllerForPlayer(lead);
        m_skip.m_allPlayers = true;
        // The fighters' tale runs on by itself under its captions: the prompt names the key
        // that skips it from the start, not only after a first press.
        m_skip.m_alwaysShown = true;
        BattleSettings::ResetControllers();
        PlayerUtil::SetupSinglePlayerSession();
    }
    m_pages = GetKind(m_kind).pages;
    m_pageCount = GetKind(m_kind).pageCount;

    LoadArchive(kStorybookCommonArchive, false);
    m_commonAnimCount = m_animCount;
    char name[64];
    std::snprintf(name, sizeof(name), kStorybookArchiveFormat, GetKind(m_kind).suffix);
    LoadArchive(name, true);

    AddComponent(&m_state, false);
    m_state.SetState(kState_Start);
    tbRenderPass::SetScreenClearColor(kStorybookBlack);
    m_menuText.Load(kStorybookMenuTable, m_language);

    for (int32 i = 0; i < kLayerCount; ++i) {
        tbAnimComponent* layer = new tbAnimComponent(&passMenu);
        if (tbRenderDevice::Exists() && tbFileReader::IsAvailable(kStorybookFirstBundle)) {
            layer->SetAnimResource(kStorybookFirstBundle);
            if (layer->HasSequence(kStorybookSequence)) layer->PlaySequence(kStorybookSequence, 1, 0.0f, true);
        }
        layer->SetPosition(tbVector3(0.0f, 0.0f, 0.0f));
        layer->GetRenderObject().m_depthOffset = kStorybookLayerDepths[i];
        layer->SetVisible(false);
        m_layers[i] = layer;
        AddComponent(layer, true);
    }

    m_text = new tbTextComponent();
    m_text->Init(
        tbTextDef(&passMenu, kStorybookFont).Content("test").Colour(kStorybookWhite).Align(kStorybookCaptionAlign));
    m_text->SetPosition(tbVector3(0.0f, 0.0f, kStorybookCaptionZ));
    m_text->SetVisible(false);
    m_text->SetAlpha(0.0f);
    m_text->SetSpacing(kStorybookCaptionSpacing);
    if (PaletteManager::Exists()) {
        tbTexture* palettes[3];
        for (int32 i = 0; i < 3; ++i)
            palettes[i] = PaletteManager::GetInstance()->GetPalette(kStorybookTextPalettes[i], true);
        m_text->GetRenderObject().SetFadePalettes(palettes, 3);
    }
    AddComponent(m_text, true);
    AddComponent(&m_skip, false);
    m_lastStep = 0;
    m_page = -1;
}

StorybookIntroEnv::~StorybookIntroEnv() {
    if (m_stopMusicOnExit) {
        tbSoundManager& sound = tbSoundManager::GetInstance();
        if (sound.IsInitialised() && sound.GetSceneCount() > kStorybookMusicScene)
            sound.GetScene(kStorybookMusicScene)->StopAll(true);
    }
    tbRenderPass::SetScreenClearColor(kStorybookBlack);
    for (tbPakFile*& pak : m_paks) {
        if (pak) tbPakFile::Release(pak);
        pak = nullptr;
    }
    for (int32 i = 0; i < m_paletteCount; ++i) {
        if (m_palettes[i] && tbRenderDevice::Exists()) tbRenderDevice::GetInstance()->QueueFree(m_palettes[i]);
        m_palettes[i] = nullptr;
    }
}

void StorybookIntroEnv::LoadArchive(const char* name, bool campaign) {
    if (!tbFileReader::Exists(name)) {
        tbLog("StorybookIntroEnv: no archive %s; its pages stay empty\n", name);
        return;
    }
    tbPakFile* pak = tbPakFile::Acquire(name);
    if (!pak) return;
    // The archive's list names every file it holds: palette images and anim bundles.
    tbAnimList list;
    if (list.Read(*pak, name)) {
        for (const tbAnimList::Entry& entry : list.GetEntries()) {
            if (StorybookIsPalettePath(entry.name)) AddPalette(entry.name);
        }
        for (const tbAnimList::Entry& entry : list.GetEntries()) {
            if (StorybookIsPalettePath(entry.name)) continue;
            AddBackgroundAnim(entry.name);
            // The alchemist's first page is drawn from copies, one for each of its palettes.
            if (!campaign || m_kind != kKind_Alchemist || std::strcmp(entry.name, m_pages[0].bundle) != 0) continue;
            tbAnimComponent* source = m_animCount > 0 ? m_anims[m_animCount - 1] : nullptr;
            if (source && source->HasSequence(kStorybookSequence))
                source->PlaySequence(kStorybookSequence, -1, 0.0f, true);
            const char* count = source ? source->GetStringNode("palCount") : nullptr;
            const int32 copies = count ? std::atoi(count) : 0;
            for (int32 k = 1; k <= copies && m_animCount < kMaxAnims; ++k) {
                auto* copy = new tbAnimComponent(&passMenu);
                copy->SetAnimResource(entry.name);
                char palette[128];
                FormatPaletteName(palette, sizeof(palette), m_pages[0].paletteFormat, m_pages[0].first + k);
                copy->GetRenderObject().m_palette = FindPalette(palette);
                if (copy->HasSequence(kStorybookSequence)) copy->PlaySequence(kStorybookSequence, -1, 0.0f, true);
                copy->SetFrame(0);
                copy->SetVisible(false);
                m_anims[m_animCount++] = copy;
                AddComponent(copy, true);
            }
        }
    }
    // Held while the screen runs: the layers load the page bundles from it page by page.
    m_paks[campaign ? 1 : 0] = pak;
}

void StorybookIntroEnv::AddPalette(const char* path) {
    if (m_paletteCount >= kPaletteCount - 1) {
        tbLogOnce(s_storybookToldPalettes, "StorybookIntroEnv: more than %d palettes; %s and the rest are not loaded\n",
                  kPaletteCount - 1, path);
        return;
    }
    if (!tbRenderDevice::Exists()) return;
    auto* texture = new tbTexture();
    if (!texture->LoadPng(path, nullptr)) {
        tbLog("StorybookIntroEnv: palette %s could not be loaded\n", path);
        delete texture;
        return;
    }
    m_palettes[m_paletteCount] = texture;
    m_paletteHashes[m_paletteCount] = tbHash::hashlittle(path, std::strlen(path), kNameHashSeed);
    ++m_paletteCount;
}

void StorybookIntroEnv::AddBackgroundAnim(const char* path) {
    if (m_animCount >= kMaxAnims) {
        tbLogOnce(s_storybookToldAnims, "StorybookIntroEnv: more than %d bundles; %s and the rest are not made\n",
                  kMaxAnims, path);
        return;
    }
    if (!tbRenderDevice::Exists()) return;
    auto* anim = new tbAnimComponent(&passMenu);
    anim->SetAnimResource(path);
    const char* pal = anim->GetStringNode("defaultPal");
    if (pal) {
        tbLog(" Load with pal %s\n", pal);
        anim->GetRenderObject().m_palette = FindPalette(pal);
    } else {
        tbLogOnce(s_storybookToldDefaultPal,
                  "StorybookIntroEnv: %s has no \"defaultPal\"; it draws without a palette\n", path);
    }
    anim->SetVisible(false);
    anim->Update(0.0f);
    m_anims[m_animCount++] = anim;
    AddComponent(anim, true);
}

const tbTexture* StorybookIntroEnv::FindPalette(const char* name) const {
    const uint32 hash = tbHash::hashlittle(name, std::strlen(name), kNameHashSeed);
    for (int32 i = 0; i < m_paletteCount; ++i) {
        if (m_paletteHashes[i] == hash) return m_palettes[i];
    }
    tbLog(" UH OH, CAN't FIND %s\n", name);
    return nullptr;
}

tbAnimComponent* StorybookIntroEnv::CaptionLayer() const {
    if (m_page < 0 || m_page >= m_pageCount) return nullptr;
    const int32 layer = m_pages[m_page].captionLayer;
    return (layer >= 0 && layer < m_layerCount) ? m_layers[layer] : nullptr;
}

const StorybookPage& StorybookIntroEnv::CurrentPage() const {
    return m_pages[(m_page >= 0 && m_page < m_pageCount) ? m_page : 0];
}

const char* StorybookIntroEnv::GetPageProperty(const char* name) const {
    const tbAnimComponent* layer = CaptionLayer();
    if (!layer) return nullptr;
    const int32 frame = m_pages[m_page].captionLayer;
    char suffixed[96];
    std::snprintf(suffixed, sizeof(suffixed), "%s_%s", name, GetKind(m_kind).suffix);
    if (const char* value = layer->GetStringNode(suffixed, frame)) return value;
    return layer->GetStringNode(name, frame);
}

f32 StorybookIntroEnv::ReadFloat(const char* name, f32 fallback) const {
    const char* value = GetPageProperty(name);
    return value ? f32(std::atof(value)) : fallback;
}

void StorybookIntroEnv::SetLayersPalette(const tbTexture* palette) {
    m_palette = palette;
    for (int32 i = 0; i < m_layerCount; ++i) m_layers[i]->GetRenderObject().m_palette = palette;
}

void StorybookIntroEnv::SetPaletteProgress(f32 t, bool force) {
    const int32 first = CurrentPage().first;
    int32 s = ComputeStep(t, m_kind, m_palCount, first, m_pauses, m_palStart);
    if (!force && s == m_lastStep) return;
    m_lastStep = s;
    if (s == m_palNotVisible && m_hideAtZero) s = 1;
    char name[128];
    FormatPaletteName(name, sizeof(name), CurrentPage().paletteFormat, s + first);
    const tbTexture* palette = FindPalette(name);
    const bool visible = !(m_lastStep == 0 && m_hideAtZero);
    SetLayersPalette(palette);
    for (int32 i = 0; i < m_layerCount; ++i) m_layers[i]->SetVisible(visible);
}

void StorybookIntroEnv::CycleReaperPalette() {
    if (m_kind != kKind_Reaper || m_page != kReaperCyclePage) return;
    m_cycleTimer -= m_state.GetDeltaTime();
    if (m_cycleTimer > 0.0f) return;
    m_cycleTimer = kCycleTime;
    m_cycleIndex = (m_cycleIndex + 1) % kReaperCycleCount;
    SetLayersPalette(FindPalette(kStorybookReaperCycle[m_cycleIndex]));
}

void StorybookIntroEnv::ApplyLight(f32 f) {
    ControllerLight::SetColorAll(GetLightColour(m_kind, m_page, f), kStorybookLightPriority);
}

void StorybookIntroEnv::PlayTheme() {
    tbSoundManager& sound = tbSoundManager::GetInstance();
    if (!sound.IsInitialised() || sound.GetSceneCount() <= kStorybookMusicScene) return;
    const int32 theme = m_kind == kKind_Battle ? kBattleTheme : GetKind(m_kind).theme;
    if (sound.IsEventPlaying(theme, kStorybookMusicScene)) return;
    sound.Play(theme, sound.GetScene(kStorybookMusicScene));
}

void StorybookIntroEnv::ReadPageTimings() {
    m_timeIntro = ReadFloat("time_intro", kDefaultTimeIntro);
    m_textIntro = ReadFloat("text_intro", m_timeIntro);
    m_textFade = ReadFloat("text_fade", kDefaultTextFade);
    m_timeIdle = ReadFloat("time_idle", kDefaultTimeIdle);
    m_timeOutro = ReadFloat("time_outro", kDefaultTimeOutro);
}

void StorybookIntroEnv::PlaceCaption() {
    const tbAnimComponent* layer = CaptionLayer();
    tbAnimComponent::RectNodeFields box;
    if (layer &&
        tbAnimComponent::ReadRectNode(layer->GetNodeProperty("text_box", m_pages[m_page].captionLayer), &box)) {
        m_text->SetBox(true, box.extentX * 2.0f * kStorybookPixelScale, box.extentY * 2.0f * kStorybookPixelScale,
                       nullptr);
        f32 languageOffset = 0.0f;
        if (m_language == 10 || m_language == 11) {
            languageOffset = -0.4f;
        } else if (m_language == kStorybookLanguageNarrow && m_kind == kStorybookGorvin &&
                   m_page == kStorybookGorvinThirdPage) {
            languageOffset = -0.2f;
        }
        m_text->SetPosition(
            tbVector3(box.x * kStorybookPixelScale, box.y * kStorybookPixelScale + languageOffset, kStorybookCaptionZ));
    }
    m_text->SetAlignFlags(kStorybookCaptionPageAlign);
}

void StorybookIntroEnv::EnterPage() {
    ++m_page;
    m_text->SetVisible(false);
    const StorybookPage& page = CurrentPage();
    m_layerCount = 0;
    m_palCount = 0;
    for (int32 i = 0; i < kLayerCount; ++i) {
        tbAnimComponent* layer = m_layers[i];
        bool used = false;
        if (tbRenderDevice::Exists() && tbFileReader::IsAvailable(page.bundle)) {
            layer->SetAnimResource(page.bundle);
            if (layer->HasSequence(kStorybookSequence)) {
                layer->PlaySequence(kStorybookSequence, 1, 0.0f, true);
                used = i < layer->GetFrameCount();
            }
        }
        if (!used) {
            layer->SetVisible(false);
            continue;
        }
        layer->SetFrame(i);
        layer->SetVisible(true);
        if (const char* s = layer->GetStringNode("s", i)) layer->GetRenderObject().m_drawDepth = f32(std::atof(s));
        if (const char* d = layer->GetStringNode("d", i)) layer->GetRenderObject().m_depthOffset = f32(std::atof(d));
        if (const char* count = layer->GetStringNode("palCount", i)) m_palCount = std::atoi(count);
        m_layerCount = i + 1;
    }
    if (m_palCount < page.first) m_palCount = page.first;
    if (const char* enter = GetPageProperty("palCountEnter")) m_palCount = std::atoi(enter);
    m_hideAtZero = GetPageProperty("intro_visible") == nullptr;
    const char* start = GetPageProperty("palStart");
    m_palStart = start ? std::atoi(start) : 0;
    m_palNotVisible = 0;
    m_cycleTimer = kCycleTime;
    m_cycleIndex = 0;

    const int32 n = m_palCount - page.first;
    bool given[kPauseCount] = {};
    for (int32 i = 0; i < kPauseCount; ++i) m_pauses[i] = 0.0f;
    for (int32 i = 0; i <= n && i < kPauseCount; ++i) {
        char key[32];
        std::snprintf(key, sizeof(key), "intro_pal_pause_%i", i);
        if (const char* value = GetPageProperty(key)) {
            m_pauses[i] = f32(std::atof(value));
            given[i] = true;
        }
    }
    SharePauses(m_pauses, given, n);
    SetPaletteProgress(0.0f, true);
    ReadPageTimings();
    PlaceCaption();

    const char* key = GetPageProperty("text_string");
    const char* text = "";
    if (key) {
        const char* found = m_menuText.IsLoaded() ? m_menuText.GetString(key) : nullptr;
        text = BodySwap::ApplyPronouns(found ? found : key);
    } else {
        tbLogOnce(s_storybookToldCaption,
                  "StorybookIntroEnv: page %d of \"%s\" has no \"text_string\"; its caption stays empty\n", m_page + 1,
                  GetKind(m_kind).suffix);
    }
    m_text->SetText(text);
    m_text->SetAlpha(0.0f);
    m_text->SetVisible(true);
}

void StorybookIntroEnv::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Start:
            for (tbAnimComponent* layer : m_layers) layer->SetVisible(false);
            break;
        case kState_PageIn: EnterPage(); break;
        case kState_Hold:
            m_text->SetAlpha(1.0f);
            SetPaletteProgress(1.0f, true);
            break;
        case kState_PageOut: {
            m_palStart = m_lastStep;
            if (const char* fade = GetPageProperty("palFade")) m_palCount = std::atoi(fade) - m_palStart;
            const char* hidden = GetPageProperty("palNotVisible");
            m_palNotVisible = hidden ? std::atoi(hidden) : 0;
            m_hideAtZero = GetPageProperty("outro_visible") == nullptr;
            const int32 steps = m_palCount - CurrentPage().first;
            // With no step to fade through, every share stays 0 and the fade ends at its start.
            const f32 share = steps > 0 ? 1.0f / f32(steps) : 0.0f;
            for (f32& pause : m_pauses) pause = share;
            break;
        }
        case kState_End:
            m_skip.m_enabled = false;
            m_text->SetVisible(false);
            if (tbGameFlow::ChangeState(GetEndState(m_gameState, uint32(m_kind)), kFadeIn, kFadeOut, -1.0f, -1.0f,
                                        kEndHold)) {
                m_ended = true;
            }
            break;
        default: break;
    }
}

void StorybookIntroEnv::UpdateState() {
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kState_Start: m_state.SetState(kState_PageIn); break;
        case kState_PageIn: {
            if (m_page < kMusicPages && t > kMusicFrom) PlayTheme();
            // A fade-in time of 0 or less counts as done at once.
            const f32 p = m_timeIntro > 0.0f ? t / m_timeIntro : 2.0f;
            SetPaletteProgress(p);
            if (p > 1.0f) CycleReaperPalette();
            const f32 end = std::max(m_timeIntro + m_textFade, m_textIntro);
            if (t > m_textIntro) {
                const f32 opacity = m_textFade > 0.0f ? (t - m_textIntro) / m_textFade : 1.0f;
                m_text->SetAlpha(ClampF(opacity, 0.0f, 1.0f));
            }
            ApplyLight(end > 0.0f ? t / end : 1.0f);
            if (t > end && p > 1.0f) m_state.SetState(kState_Hold);
            break;
        }
        case kState_Hold:
            CycleReaperPalette();
            if (t > m_timeIdle) m_state.SetState(kState_PageOut);
            break;
        case kState_PageOut: {
            const f32 u = m_timeOutro > 0.0f ? t / m_timeOutro : 2.0f;
            SetPaletteProgress(m_palStart != 0 ? u : 1.0f - u);
            m_text->SetAlpha(ClampF(1.0f - u, 0.0f, 1.0f));
            ApplyLight(1.0f - u);
            if (u > 1.0f || (m_timeOutro <= 0.0f))
                m_state.SetState(m_page + 1 >= m_pageCount ? kState_End : kState_PageIn);
            break;
        }
        case kState_End:
            // A change refused while another runs is asked for again.
            if (!m_ended && tbGameFlow::ChangeState(GetEndState(m_gameState, uint32(m_kind)), kFadeIn, kFadeOut, -1.0f,
                                                    -1.0f, kEndHold)) {
                m_ended = true;
            }
            break;
        default: break;
    }
    // Skip, after every state's frame.
    if (m_clock <= kSkipFrom || m_state.GetState() == kState_End) {
        m_skip.m_enabled = false;
    } else {
        m_skip.m_enabled = true;
        if (m_skip.m_skipRequested) {
            m_skip.m_skipRequested = false;
            m_state.SetState(kState_End);
        }
    }
}

void StorybookIntroEnv::Update(float dt) {
    tbEnv::Update(dt);
    m_clock += dt;
}
