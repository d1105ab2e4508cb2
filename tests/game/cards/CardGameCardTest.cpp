#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "CardDataScope.h"
#include "cards/CardDataManager.h"
#include "cards/CardGameCard.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/ZovaDefines.h"
#include "math/tbMathUtil.h"
#include "tbCardDataWriter.h"
#include "tbLogCapture.h"
#include "tbSampleCards.h"

namespace CardGameCardTests {

namespace {

constexpr f32 kStep = 1.0f / 60.0f;

// Sample card ids.
constexpr int32 kSquire = 1, kGuard = 5, kBomber = 7, kMason = 8, kHourglass = 9, kCarter = 10, kAcrobat = 11,
                kTumbler = 12, kSmith = 13, kWindmill = 15;

using CardPtr = std::unique_ptr<CardGameCard>;

CardPtr Make(int32 id, int32 owner = 0) {
    CardGameCard* card = CardGameCard::Create(id, false);
    if (card && owner != 0) {
        card->GetBlock().owner = owner;
        card->GetBlock().firstOwner = owner;
    }
    return CardPtr(card);
}

/// The card only asks whether it belongs to a match; no manager object is needed for that.
CardGameManager* MatchMarker() {
    static int32 s_marker;
    return reinterpret_cast<CardGameManager*>(&s_marker);
}

CardPtr MakeForMatch(int32 id, int32 owner, int32 firstOwner) {
    return CardPtr(CardGameCard::CreateForMatch(MatchMarker(), 0, {id, 0, owner, firstOwner, true}, false));
}

/// Frames run until the card leaves `state`, as seconds.
f32 TimeIn(CardGameCard& card, int32 state) {
    int32 frames = 0;
    while (card.GetState() != state && frames < 600) {
        card.Update(kStep);
        ++frames;
    }
    frames = 0;
    while (card.GetState() == state && frames < 600) {
        card.Update(kStep);
        ++frames;
    }
    return f32(frames) * kStep;
}

std::vector<uint8> OddCards() {
    tbCardDataWriter w;
    w.AddCard({});
    tbCardDataWriter::Card crowded;
    crowded.name = "crowded";
    crowded.arrows[kCardArrow_Normal][0] = 1;
    crowded.arrows[kCardArrow_Conveyor][0] = 1;
    crowded.abilities[kCardAbility_SwitchH] = 1;
    crowded.abilities[kCardAbility_Slammer] = 1;
    crowded.abilities[kCardAbility_Fan] = 1;
    w.AddCard(crowded);
    tbCardDataWriter::Card vswitch;
    vswitch.name = "vswitch";
    vswitch.arrows[kCardArrow_Normal][0] = 2;
    vswitch.abilities[kCardAbility_SwitchV] = 1;
    w.AddCard(vswitch);
    tbCardDataWriter::Card up;
    up.name = "up";
    up.arrows[kCardArrow_Normal][0] = 2;
    w.AddCard(up);
    return w.Build();
}

}  // namespace

TEST(CardGameCard, PushAndResistPerArrowKind) {
    CardDataScope scope;
    // Direction 0 pushes up with the up side; a push moving down (2) meets the up side.
    const struct {
        int32 id;
        int32 push, pushDirection;
        int32 resistStrength;
        bool resists;
        bool blocking;
    } cases[] = {
        {kSquire, 1, 0, 1, true, false},     {kSquire, 1, 0, 2, false, false}, {kGuard, 2, 0, 2, true, false},
        {kBomber, 1, 0, 1, true, false},     {kMason, 0, 0, 99, true, true},   {kHourglass, 3, 0, 3, true, false},
        {kHourglass, 3, 0, 4, false, false}, {kCarter, 2, 1, 1, false, false},
    };
    for (const auto& c : cases) {
        CardPtr card = Make(c.id);
        EXPECT_EQ(card->PushStrength(c.pushDirection), c.push) << c.id;
        EXPECT_EQ(card->ResistsPush(2, c.resistStrength), c.resists) << c.id << " vs " << c.resistStrength;
        EXPECT_EQ(card->HasBlockingFacing(2), c.blocking) << c.id;
    }
    // A spent countdown neither pushes nor resists.
    CardPtr hourglass = Make(kHourglass);
    hourglass->GetBlock().m_countdown[0] = 0;
    EXPECT_EQ(hourglass->PushStrength(0), 0);
    EXPECT_FALSE(hourglass->ResistsPush(2, 1));
    EXPECT_STREQ(hourglass->ActiveArrowName(0), "arrowTripleActive");
    EXPECT_STREQ(Make(kCarter)->ActiveArrowName(1), "doubleArrowActive");
    EXPECT_STREQ(Make(kBomber)->ActiveArrowName(0), "arrowSpecialActive");
}

TEST(CardGameCard, MirrorsSwitchesAndAbilities) {
    CardDataScope scope;
    CardPtr squire = Make(kSquire);
    squire->GetBlock().flags = CardGameCard::kFlag_MirrorV;
    EXPECT_EQ(squire->PushStrength(0), 0);
    EXPECT_EQ(squire->PushStrength(2), 1);

    CardPtr acrobat = Make(kAcrobat);  // horizontal switch
    EXPECT_FALSE(acrobat->HasActiveSwitch());
    acrobat->TriggerSwitches();
    EXPECT_EQ(acrobat->GetBlock().flags, 0u);
    acrobat->MarkPlaced();
    ASSERT_TRUE(acrobat->HasActiveSwitch());
    acrobat->TriggerSwitches();
    EXPECT_EQ(acrobat->GetBlock().flags & CardGameCard::kFlag_MirrorH, CardGameCard::kFlag_MirrorH);

    CardPtr tumbler = Make(kTumbler);  // vertical switch, left arrow only: mirroring up/down keeps it
    tumbler->MarkPlaced();
    tumbler->TriggerSwitches();
    EXPECT_EQ(tumbler->GetBlock().flags & CardGameCard::kFlag_MirrorV, CardGameCard::kFlag_MirrorV);
    EXPECT_EQ(tumbler->PushStrength(1), 1);

    CardPtr smith = Make(kSmith);  // slammer
    EXPECT_TRUE(smith->SlammerHits(0));
    EXPECT_FALSE(smith->SlammerHits(2));
    smith->MarkPlaced();
    EXPECT_FALSE(smith->SlammerHits(0));

    CardPtr windmill = Make(kWindmill);
    EXPECT_TRUE(windmill->HasUnusedFan());
    windmill->MarkPlaced();
    EXPECT_FALSE(windmill->HasUnusedFan());

    CardPtr bomber = Make(kBomber);
    EXPECT_FALSE(bomber->HasArmedBomb(0));
    bomber->MarkPlaced();
    EXPECT_TRUE(bomber->HasArmedBomb(0));

    CardPtr carter = Make(kCarter);
    carter->MarkPlaced();
    EXPECT_TRUE(carter->CanConvey(1, 0));
    EXPECT_FALSE(carter->CanConvey(1, 1));
    carter->GetBlock().m_onGraveyard = true;
    EXPECT_FALSE(carter->CanConvey(1, 0));
    EXPECT_TRUE(Make(14)->IsGraveWalker());
    EXPECT_TRUE(Make(CardGameCard::kId_Rock)->IsRock());
}

TEST(CardGameCard, CountdownsTickOnTheOpponentsTurns) {
    CardDataScope scope;
    CardPtr hourglass = Make(kHourglass);
    hourglass->MarkPlaced();
    hourglass->OnTurnPassed(0, true);  // its own side's turn
    EXPECT_EQ(hourglass->GetBlock().m_countdown[0], 3);
    for (int32 turn = 0; turn < 4; ++turn) hourglass->OnTurnPassed(1, true);
    EXPECT_EQ(hourglass->GetBlock().m_countdown[0], 0);
    EXPECT_EQ(hourglass->PushStrength(0), 0);
}

TEST(CardGameCard, AICellWordFollowsTheSwitchMirror) {
    CardDataScope scope(OddCards());
    CardPtr vswitch = Make(2), up = Make(3);
    EXPECT_EQ(vswitch->AICellWord(), (1u << 16) | (1u << 19) | 2u);
    vswitch->GetBlock().flags = CardGameCard::kFlag_MirrorV;
    up->GetBlock().flags = CardGameCard::kFlag_MirrorV;
    EXPECT_EQ(vswitch->AICellWord(), (1u << 16) | (1u << 19) | (2u << 8));
    EXPECT_EQ(up->AICellWord(), (1u << 16) | 2u);
}

TEST(CardGameCard, CrowdedCardsLogOnceAndKeepTheirFirstArrow) {
    tbLogCapture log;
    CardDataScope scope(OddCards());
    CardPtr crowded = Make(1);
    ASSERT_NE(crowded, nullptr);
    EXPECT_NE(log.Text().find("Card 1: crowded has too many arrows"), std::string::npos) << log.Text();
    EXPECT_EQ(log.Text().find("too many arrows"), log.Text().rfind("too many arrows"));
    EXPECT_NE(log.Text().find("Card 1: crowded has too many abilities"), std::string::npos);
    EXPECT_EQ(crowded->PushStrength(0), 3);  // both arrows still count in the rules
    EXPECT_NE(crowded->GetBadge(0), nullptr);
    EXPECT_NE(crowded->GetBadge(1), nullptr);
    EXPECT_NE(crowded->GetBadgePlate(), nullptr);
}

TEST(CardGameCard, ArrowRotationAndIconPlacePerMirror) {
    const struct {
        int32 side;
        uint32 flags;
        f32 rotation;
        f32 iconX, iconY;
    } cases[] = {
        {0, 0, 0.0f, 0.0f, 0.0f},
        {1, 0, kHalfPi, -1.7f, -1.7f},
        {1, CardGameCard::kFlag_MirrorH, 3.0f * kHalfPi, 1.7f, -1.7f},
        {2, 0, kPi, 0.0f, -3.5f},
        {0, CardGameCard::kFlag_MirrorV, kPi, 0.0f, -3.5f},
        {3, CardGameCard::kFlag_MirrorV, 3.0f * kHalfPi, 1.7f, -1.7f},
        {3, CardGameCard::kFlag_MirrorH, 5.0f * kHalfPi, -1.7f, -1.7f},
    };
    for (const auto& c : cases) {
        const f32 r = CardGameCard::ArrowRotation(c.side, c.flags);
        EXPECT_NEAR(r, c.rotation, 1e-4f) << c.side << " " << c.flags;
        const tbVector3 icon = CardGameCard::IconOffset(r, false);
        EXPECT_NEAR(icon.x, c.iconX, 1e-4f) << c.side << " " << c.flags;
        EXPECT_NEAR(icon.y, c.iconY, 1e-4f) << c.side << " " << c.flags;
    }
    EXPECT_NEAR(CardGameCard::IconOffset(kPi, true).y, -3.9f, 1e-4f);
}

TEST(CardGameCard, PalettesByOwnerFancyAndColourOption) {
    const SaveData slot = g_saveSlot;
    const uint32 effects = g_saveRecord.uScreenEffectType;
    g_saveSlot.uPlayerType = kPlayerType_Zova;
    const uint32 mask = ZovaDefines::GetAbilityMask(ZovaDefines::kAbility_FancyCards);
    g_saveSlot.uPlayerUpgrades = mask;
    g_saveSlot.uPlayerUpgradesActive = mask;
    const struct {
        int32 owner;
        bool fancy, colours;
        int32 palette;
    } cases[] = {{0, false, false, 447}, {1, true, false, 448}, {0, true, false, 661},
                 {0, true, true, 717},   {1, false, true, 716}, {0, false, true, 715}};
    for (const auto& c : cases) {
        g_saveRecord.uScreenEffectType = c.colours ? 0x4u : 0u;
        EXPECT_EQ(CardGameCard::PaletteFor(c.owner, c.fancy), c.palette) << c.owner << c.fancy << c.colours;
    }
    g_saveRecord.uScreenEffectType = effects;
    g_saveSlot = slot;
    EXPECT_EQ(CardGameCard::PaletteFor(0, true), 447);
}

TEST(CardGameCard, PseudoAndRandomIds) {
    tbLogCapture log;
    CardDataScope scope;
    EXPECT_EQ(CardGameCard::Create(CardGameCard::kId_None, false), nullptr);
    EXPECT_EQ(CardGameCard::Create(-15, false), nullptr);
    for (int32 i = 0; i < 20; ++i) {
        CardPtr random = Make(CardGameCard::kId_Random);
        EXPECT_GT(random->GetCardId(), 0);
    }
    CardPtr outside = Make(99);
    ASSERT_NE(outside, nullptr);
    EXPECT_EQ(outside->GetRecord().type, CardGameCard::kId_Unknown);
    EXPECT_TRUE(log.Contains("card 99 is not in the card data"));
    EXPECT_EQ(Make(CardGameCard::kId_CheatGems)->GetRecord().type, CardGameCard::kId_CheatGems);
    EXPECT_STREQ(Make(CardGameCard::kId_CheatGems)->GetRecord().GetPortraitBundle(), "cards/cardCheater.anb");
    CardPtr side1 = Make(kSquire, 1);
    side1->ApplyOwnerScale();
    EXPECT_FALSE(CardGameCard::PseudoRecord(-12));
}

TEST(CardGameCard, DealTimesWithAndWithoutFastFlip) {
    CardDataScope scope;
    for (bool fast : {false, true}) {
        CardPtr card = MakeForMatch(kSquire, 0, 0);
        card->m_fastFlip = fast;
        const f32 deal = TimeIn(*card, CardGameCard::kState_Deal);
        EXPECT_NEAR(deal, fast ? 0.48f : 0.8f, 1.5f * kStep) << fast;
        EXPECT_EQ(card->GetState(), CardGameCard::kState_AboutToFlip);
        EXPECT_NEAR(TimeIn(*card, CardGameCard::kState_AboutToFlip), fast ? 0.18f : 0.3f, 1.5f * kStep) << fast;
        EXPECT_EQ(card->GetState(), CardGameCard::kState_Flipping);
        TimeIn(*card, CardGameCard::kState_Flipping);
        EXPECT_EQ(card->GetState(), CardGameCard::kState_Resting);
        EXPECT_NEAR(card->GetPosition().x, -14.9f, 1e-4f);
    }
    CardPtr locked = MakeForMatch(kSquire, 0, 0);
    locked->GetBlock().m_locked = true;
    TimeIn(*locked, CardGameCard::kState_Deal);
    EXPECT_EQ(locked->GetState(), CardGameCard::kState_Resting);
}

TEST(CardGameCard, HitRockBreaksAndHitCardGoesHome) {
    CardDataScope scope;
    CardPtr rock = MakeForMatch(CardGameCard::kId_Rock, -1, -1);
    rock->GetStateComponent().ForceState(CardGameCard::kState_Resting);
    rock->StartHit();
    std::vector<int32> states;
    for (int32 frame = 0; frame < 120; ++frame) {
        rock->Update(kStep);
        if (states.empty() || states.back() != rock->GetState()) states.push_back(rock->GetState());
    }
    EXPECT_EQ(states, (std::vector<int32>{CardGameCard::kState_Hit, CardGameCard::kState_Gone}));
    EXPECT_TRUE(rock->m_wasHit);

    CardPtr turned = MakeForMatch(kGuard, 1, 0);
    turned->GetStateComponent().ForceState(CardGameCard::kState_Resting);
    turned->StartHit();
    TimeIn(*turned, CardGameCard::kState_Hit);
    EXPECT_EQ(turned->GetState(), CardGameCard::kState_Discard);
    EXPECT_EQ(turned->GetBlock().owner, 0);
    EXPECT_FALSE(turned->GetBlock().m_turned);
}

TEST(CardGameCard, RewardFlightStopsAfterItsTimeAndSlotMovesLand) {
    CardDataScope scope;
    CardPtr card = Make(kGuard);
    card->Update(kStep);
    card->SetPosition(0.0f, 0.0f, 1.0f);
    card->SetMoveTarget(tbVector3(10.0f, 5.0f, 1.0f));
    card->GetStateComponent().SetState(CardGameCard::kState_RewardFly);
    for (int32 frame = 0; frame < 60; ++frame) card->Update(kStep);
    EXPECT_EQ(card->GetState(), CardGameCard::kState_RewardFly);
    EXPECT_GT(card->GetPosition().x, 9.0f);
    EXPECT_LT(card->GetPosition().x, 10.0f);  // the last step before 0.4 s falls short of P3

    CardPtr moved = Make(kGuard);
    moved->Update(kStep);
    moved->MoveToSlot(tbVector3(0.0f, 0.0f, 2.0f), tbVector3(6.0f, 30.0f, 2.0f));
    const f32 flight = TimeIn(*moved, CardGameCard::kState_MoveToSlot);
    EXPECT_NEAR(flight, 0.6f, 1.5f * kStep);
    EXPECT_EQ(moved->GetState(), CardGameCard::kState_Landing);
}

}  // namespace CardGameCardTests
