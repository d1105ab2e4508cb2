#include "framework/MenuScreenPasses.h"

#include "render/tbRenderPass.h"

namespace {
tbRenderPass* const kMenuScreenPlayPasses[] = {&passBackground,  &passHud,     &passWorld, &passWorldBlend,
                                               &passWorldBlend2, &passEffects, &passSaving};
}  // namespace

void MenuScreenPasses::SetPlayHidden(bool hidden) {
    for (tbRenderPass* pass : kMenuScreenPlayPasses) pass->SetEnabled(!hidden);
}
