#include "MenuTestScope.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include "app/tbGameFlow.h"
#include "core/tbHash.h"
#include "framework/AssetManager.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/TextTagTables.h"
#include "input/tbControllerDevicePC.h"
#include "platform/tbSoundEventSystem.h"
#include "render/tbRenderPass.h"
#include "render/tbRenderTarget.h"
#include "sound/tbSoundEvent.h"
#include "sound/tbSoundManager.h"
#include "sound/tbSoundScene.h"
#include "system/tbPlatform.h"
#include "tbGLTestContext.h"
#include "tbInputTestScope.h"
#include "tbMenuLayoutWriter.h"
#include "tbSampleDataCopy.h"
#include "tbTempFolder.h"
#include "text/tbFont.h"
#include "text/tbTextFormatter.h"

namespace {

const char kProject[] = "menus.fev";
const tbSoundGroupDesc kGroups[] = {{"effect", -1}};
tbSoundEventDesc s_descs[MenuTestScope::kSoundEvents];
tbSoundEventEntry s_entries[MenuTestScope::kSoundEvents];
tbSoundGroupEntry s_groups[1];
std::vector<MenuTestScope::Sound> s_sounds;

int32 Record(tbSoundEvent* event) {
    tbSoundManager& sound = tbSoundManager::GetInstance();
    int32 scene = -1;
    for (int32 i = 0; i < sound.GetSceneCount(); ++i) {
        if (sound.GetScene(i) == event->GetScene()) scene = i;
    }
    s_sounds.push_back({event->GetEventId(), scene});
    return 0;
}

void StartSound() {
    for (int32 i = 0; i < MenuTestScope::kSoundEvents; ++i) {
        s_descs[i] = {"event", 0, 0.5f, 0.0f, 0.0f, 0, 4, 0, 0.0f, 1};
        s_entries[i] = {"event", tbHash::HashString("event")};
    }
    static const tbSoundProjectDesc project = {kGroups, 1, s_descs, MenuTestScope::kSoundEvents};
    tbSoundEventSystem::RegisterProject(kProject, &project);
    s_groups[0] = {"EFFECT", tbHash::HashString("EFFECT"), 0, 2, nullptr};
    tbSoundInitData init = {};
    init.project = kProject;
    init.sceneCount = 3;
    init.events = s_entries;
    init.eventCount = MenuTestScope::kSoundEvents;
    init.groups = s_groups;
    init.groupCount = 1;
    init.eventChannels = 32;
    init.playCallback = &Record;
    tbSoundManager::GetInstance().Init(&init);
    s_sounds.clear();
}

void ResetOptions() {
    tbPlatform::GetInstance().SetLanguage(0);
    SaveManager::GetSaveData().uInputConfirmCancelSwap = 0;
    SaveManager::GetSaveData().uRelicQuickSelect = 0;
}

}  // namespace

MenuTestScope::MenuTestScope() {
    m_gl = std::make_unique<tbGLTestContext>();
    if (!m_gl->Device()) {
        m_error = "no render device";
        return;
    }
    if (!tbSampleDataCopy::Fill(m_gl->Folder().Path(), &m_error)) return;
    // The test's window never has the focus: pads must still be heard.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    m_input = std::make_unique<tbInputTestScope>();
    if (!m_input->Ok()) {
        m_error = "no input system";
        return;
    }
    tbGameFlow::Reset();
    ResetOptions();
    AssetManager::Create();
    AssetManager::GetInstance()->LoadLocalizedText();
    AssetManager::GetInstance()->LoadGlobalAssets();
    tbTextFormatter::SetTagRegistry(g_textTags, kTextTagCount);
    StartSound();
    m_ok = true;
}

MenuTestScope::~MenuTestScope() {
    tbControllerDevicePC::SetGameViewRect(0.0f, 0.0f, 0.0f, 0.0f);
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "0");
    tbSoundManager::GetInstance().Shutdown();
    tbTextFormatter::SetTagRegistry(nullptr, 0);
    if (AssetManager::Exists()) AssetManager::Destroy();
    tbFont::FreeAll();
    tbFont::ClearAlternatives();
    tbGameFlow::Reset();
    ResetOptions();
    m_input.reset();
    m_gl.reset();
}

const std::string& MenuTestScope::Folder() const { return m_gl->Folder().Path(); }

bool MenuTestScope::WriteLayout(const std::string& path, const std::string& text) {
    tbMenuLayoutWriter writer;
    if (!tbMenuLayoutWriter::ParseText(text, &writer, &m_error)) return false;
    m_gl->Folder().WriteFile(path, writer.Build());
    return true;
}

void MenuTestScope::Frame() { m_input->Frame(kStep); }

void MenuTestScope::Key(int32 sdlScancode, bool down) { m_input->Key(sdlScancode, down); }

void MenuTestScope::TouchAt(f32 x, f32 y) {
    // The mouse stays at the window's corner; the game view is moved so that the corner
    // falls on the point.
    constexpr f32 kSize = 1000.0f;
    const f32 tx = x / 20.0f, ty = y / 12.0f;
    tbControllerDevicePC::SetGameViewRect(-(tx + 1.0f) * 0.5f * kSize, -(1.0f - ty) * 0.5f * kSize, kSize, kSize);
}

void MenuTestScope::Touch(bool down) { m_input->MouseButton(SDL_BUTTON_LEFT, down); }

std::vector<MenuTestScope::Sound> MenuTestScope::TakeSounds() {
    std::vector<Sound> out;
    out.swap(s_sounds);
    return out;
}

void MenuTestScope::Draw(std::initializer_list<tbRenderPass*> passes) {
    tbRenderTarget::Bind(0);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (tbRenderPass* pass : passes) tbRenderPass::RenderPass(pass);
    tbRenderTarget::GetTargetSize(0, &m_width, &m_height);
    m_pixels = tbGLTestContext::ReadPixels(0, 0, int32(m_width), int32(m_height));
}

uint32 MenuTestScope::At(f32 x, f32 y) const {
    if (m_pixels.empty()) return 0;
    const f32 perUnit = f32(m_width) / 40.0f;
    int32 px = int32((x + 20.0f) * perUnit);
    int32 py = int32((y + 12.0f) * perUnit);
    if (px < 0 || py < 0 || px >= int32(m_width) || py >= int32(m_height)) return 0;
    return m_pixels[size_t(py) * m_width + size_t(px)] & 0xFFFFFFu;
}

int32 MenuTestScope::CountColour(f32 left, f32 bottom, f32 right, f32 top, uint32 colour) const {
    int32 n = 0;
    const f32 step = 40.0f / f32(m_width ? m_width : 1);
    for (f32 y = bottom; y < top; y += step) {
        for (f32 x = left; x < right; x += step) {
            if (At(x, y) == (colour & 0xFFFFFFu)) ++n;
        }
    }
    return n;
}

int32 MenuTestScope::CountLit(f32 left, f32 bottom, f32 right, f32 top) const {
    const f32 step = 40.0f / f32(m_width ? m_width : 1);
    int32 n = 0;
    for (f32 y = bottom; y < top; y += step) {
        for (f32 x = left; x < right; x += step) {
            if (At(x, y) != 0) ++n;
        }
    }
    return n;
}

int32 MenuTestScope::CountGrey(f32 left, f32 bottom, f32 right, f32 top) const {
    const f32 step = 40.0f / f32(m_width ? m_width : 1);
    int32 n = 0;
    for (f32 y = bottom; y < top; y += step) {
        for (f32 x = left; x < right; x += step) {
            const uint32 c = At(x, y);
            const uint32 r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
            if (r == g && g == b && r > 0 && r < 255) ++n;
        }
    }
    return n;
}
