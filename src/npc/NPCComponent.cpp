#include "npc/NPCComponent.h"

#include "core/tbAssert.h"
#include "menus/ShopMenu.h"

NPCComponent::NPCComponent() = default;

NPCComponent::~NPCComponent() { delete m_shop; }

void NPCComponent::Init(tbActor* owner, NPCEventListener* listener, tbAnimComponent* anim) {
    m_owner = owner;
    m_listener = listener;
    m_anim = anim;
    m_talkTarget = owner;
}

void NPCComponent::Update(float dt) { m_sound.Update(dt); }

void NPCComponent::SelectDialog(int32 index) { m_dialogIndex = uint8(index); }

void NPCComponent::OnDialogueEvent(int32 code) { (void)code; }

void NPCComponent::StartDialogue(const char* key, bool heroVariant) {
    (void)key;
    (void)heroVariant;
}

void NPCComponent::TalkNow(const char* key) { (void)key; }

void NPCComponent::SetDialogueKey(const char* key) {
    m_dialogKey = key;
    m_dialogHeroVariant = true;
}

bool NPCComponent::ApproachPlayer(f32 targetX, f32 dt, bool act) {
    (void)targetX;
    (void)dt;
    (void)act;
    return true;
}

void NPCComponent::GetPlayerPosition(tbVector3& out) const { out = tbVector3(0.0f, 0.0f, 0.0f); }

bool NPCComponent::IsInTalkZone(const tbVector3& position) const {
    (void)position;
    return false;
}

bool NPCComponent::IsShopOrTalkActive() const { return m_shopOpen; }

void NPCComponent::OnTriggerBegin(const char* text) { (void)text; }

void NPCComponent::OnTriggerEnd(const char* text) { (void)text; }

void NPCComponent::PayCoinReward() {}
