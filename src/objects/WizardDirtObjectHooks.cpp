#include "objects/WizardDirtObjectHooks.h"

#include <new>

#include "enemies/WizardDirtHooks.h"
#include "math/tbVector3.h"
#include "objects/BlockObject.h"
#include "world/tbEnv.h"

namespace {

tbActor* MakeWizardDirtBlock(tbEnv* env, const tbVector3& position) {
    BlockObject::Def def;
    def.kind = BlockObject::kKind_WizardDirt;
    def.variant = BlockObject::kVariant_Big;
    auto* block = new (std::nothrow) BlockObject(env, nullptr, position, def);
    if (block) env->AddActor(block);
    return block;
}

BlockObject* WizardDirtBlock(tbActor* actor) { return dynamic_cast<BlockObject*>(actor); }

void MoveWizardDirtBlock(tbActor* actor, const tbVector3& position) {
    if (BlockObject* block = WizardDirtBlock(actor)) {
        const tbVector3 d = position - block->GetPosition();
        block->MoveBy(d.x, d.y, d.z);
    }
}

void ReleaseWizardDirtBlock(tbActor* actor) {
    if (BlockObject* block = WizardDirtBlock(actor)) block->FinishFormFalling();
}

void BreakWizardDirtBlock(tbActor* actor) {
    if (BlockObject* block = WizardDirtBlock(actor)) block->RequestBreak(false);
}

}  // namespace

void WizardDirtObjectHooks::Install() {
    WizardDirtHooks& hooks = WizardDirtHooks::Get();
    hooks.makeBlock = &MakeWizardDirtBlock;
    hooks.moveBlock = &MoveWizardDirtBlock;
    hooks.releaseBlock = &ReleaseWizardDirtBlock;
    hooks.breakBlock = &BreakWizardDirtBlock;
}
