/*
 * Presses through the quest screen as a player would: a card's claim button opens the shared
 * confirm panel, and that card's own yes button there pays or refuses. Results are read from the
 * wallet's balances, from which objects are shown and from the rank slider. The claim table sets a
 * card's price and rewards by hand before stepping a frame, while the other tests take the cards
 * as the screen defines them. The last test checks the wiring between cards, manager and yes
 * buttons that these presses rely on.
 */
#include <gtest/gtest.h>

#include <climits>

#include "RewardScreens.h"
#include "game/rewards/Quest1.h"
#include "game/rewards/Quest2.h"
#include "game/rewards/Quest3.h"
#include "game/rewards/QuestManager.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace ql::test {
namespace {

// The claim button sits under the card, but the yes button sits under the confirm panel, so the
// two paths must name the same card number.
constexpr const char* kCard = "MainQuests/Card1";
constexpr const char* kYes = "Confirm/YesMain1";

// One claim: the balances before it, the card's price and rewards, and the balances expected after
// it.
struct ClaimCase {
  const char* name;
  int gold, coins;
  int price, cashReward, goldReward;
  bool claimed;
  int goldAfter, coinsAfter;
};

TEST(QuestScreen, AClaimPaysThePriceAndTheRewardOnlyWhenTheGoldCoversIt) {
  // The price must be covered by the gold already held: with 10 gold, a price of 10 and a reward
  // of 25, the result is 10 - 10 + 25 = 25. One gold short changes nothing at all, and a reward
  // that would pass INT_MAX stops there.
  const ClaimCase cases[] = {
      {"gold equals the price", 40, 100, 40, 500, 0, true, 0, 600},
      {"one gold short", 39, 100, 40, 500, 0, false, 39, 100},
      {"price 10, reward 25, on 10", 10, 0, 10, 0, 25, true, 25, 0},
      {"free quest on an empty wallet", 0, 0, 0, 7, 3, true, 3, 7},
      {"gold saturates", INT_MAX - 5, 0, 0, 0, 100, true, INT_MAX, 0},
      {"coins saturate", 50, INT_MAX - 1, 10, 1000, 0, true, 40, INT_MAX},
  };
  for (const ClaimCase& c : cases) {
    SCOPED_TRACE(c.name);
    // RewardScene takes coins first and gold second, the reverse of the order in ClaimCase.
    RewardScene s(c.coins, c.gold);
    GameObject* screen = s.open("QuestScreen");
    ASSERT_TRUE(screen);
    auto* card = RewardScene::comp<Quest1>(*screen, kCard);
    ASSERT_TRUE(card);
    card->Questprice = c.price;
    card->QuestCashReward = c.cashReward;
    card->QuestGoldReward = c.goldReward;
    s.e.step();
    auto* rank = RewardScene::comp<Slider>(*screen, "Rank");
    ASSERT_TRUE(rank);
    const float rankBefore = rank->value();

    ASSERT_TRUE(RewardScene::press(*screen, std::string(kCard) + "/ClaimButton"));
    ASSERT_TRUE(RewardScene::shown(*screen, "Confirm"));
    // A successful press only means that the button answered; whether the claim was paid shows in
    // the checks below.
    ASSERT_TRUE(RewardScene::press(*screen, kYes));

    EXPECT_EQ(s.gold(), c.goldAfter);
    EXPECT_EQ(s.coins(), c.coinsAfter);
    EXPECT_EQ(RewardScene::shown(*screen, kCard), !c.claimed);
    EXPECT_EQ(RewardScene::shown(*screen, "Confirm"), !c.claimed);  // a refused claim stays open, silently
    // A claim moves the rank by one step whatever its price or reward, and a refused one leaves it
    // alone.
    EXPECT_FLOAT_EQ(rank->value(), rankBefore + (c.claimed ? 1.0f : 0.0f));
  }
}

TEST(QuestScreen, FinishingACardCopiesItsTextsAndShowsOnlyItsOwnYesButton) {
  RewardScene s;
  GameObject* screen = s.openAndStart("QuestScreen");
  ASSERT_TRUE(screen);
  EXPECT_EQ(RewardScene::comp<Text>(*screen, "MainQuests/Card2/Price/Value")->text, "25");
  EXPECT_EQ(RewardScene::comp<Text>(*screen, "MainQuests/Card2/Cash/Value")->text,
            "12,000");  // grouped as the wallet is
  EXPECT_EQ(RewardScene::comp<Text>(*screen, "MainQuests/Card2/Gold/Value")->text, "40");

  ASSERT_TRUE(RewardScene::press(*screen, "MainQuests/Card2/ClaimButton"));
  // Compared with the card's own text rather than a literal, so the wording can change without
  // breaking the test.
  EXPECT_EQ(RewardScene::comp<Text>(*screen, "Confirm/Answer")->text,
            RewardScene::comp<Text>(*screen, "MainQuests/Card2/Answer")->text);
  EXPECT_EQ(RewardScene::comp<Text>(*screen, "Confirm/Price/Value")->text, "25");
  EXPECT_TRUE(RewardScene::shown(*screen, "Confirm/YesMain2"));
  EXPECT_FALSE(RewardScene::shown(*screen, "Confirm/YesMain1"));

  // No closes the panel and leaves the wallet and the card alone.
  ASSERT_TRUE(RewardScene::press(*screen, "Confirm/NoButton"));
  EXPECT_FALSE(RewardScene::shown(*screen, "Confirm"));
  EXPECT_TRUE(RewardScene::shown(*screen, "MainQuests/Card2"));
  EXPECT_EQ(s.gold(), 0);
}

TEST(QuestScreen, OnlyTheOpenCardsYesCanBePressed) {
  // 100 gold, so no claim in this test is refused for want of money and a wrong card would really
  // be paid.
  RewardScene s(0, 100);
  GameObject* screen = s.openAndStart("QuestScreen");
  ASSERT_TRUE(screen);
  auto* rank = RewardScene::comp<Slider>(*screen, "Rank");
  // Card 3 opened and declined, then card 1 opened: the yes under the finger is card 1's.
  ASSERT_TRUE(RewardScene::press(*screen, "MainQuests/Card3/ClaimButton"));
  ASSERT_TRUE(RewardScene::press(*screen, "Confirm/NoButton"));
  ASSERT_TRUE(RewardScene::press(*screen, "MainQuests/Card1/ClaimButton"));
  // Opening card 3 showed its yes button. Left visible, it could claim card 3 while the panel
  // describes card 1.
  EXPECT_FALSE(RewardScene::shown(*screen, "Confirm/YesMain3")) << "a stale yes is hidden again";
  ASSERT_TRUE(RewardScene::press(*screen, "Confirm/YesMain1"));
  EXPECT_FALSE(RewardScene::shown(*screen, "MainQuests/Card1"));
  EXPECT_TRUE(RewardScene::shown(*screen, "MainQuests/Card3"));
  // Card 1 costs 10 gold and returns 25, which leaves 115; a payment for card 3 on top would show
  // here.
  EXPECT_EQ(s.gold(), 100 - 10 + 25);

  // With card 3 claimed, cards 1 and 2 still answer their own yes (and none is left shown).
  ASSERT_TRUE(RewardScene::press(*screen, "MainQuests/Card3/ClaimButton"));
  ASSERT_TRUE(RewardScene::press(*screen, "Confirm/YesMain3"));
  EXPECT_FALSE(RewardScene::shown(*screen, "MainQuests/Card3"));
  ASSERT_TRUE(RewardScene::press(*screen, "MainQuests/Card2/ClaimButton"));
  EXPECT_FALSE(RewardScene::shown(*screen, "Confirm/YesMain1"));
  EXPECT_FALSE(RewardScene::shown(*screen, "Confirm/YesMain3"));
  ASSERT_TRUE(RewardScene::press(*screen, "Confirm/YesMain2"));
  EXPECT_FALSE(RewardScene::shown(*screen, "MainQuests/Card2"));
  // One step for each of the three claims, so none was lost or counted twice.
  EXPECT_FLOAT_EQ(rank->value(), 3.0f);
}

TEST(QuestScreen, OpensOnTheMainTabAndTheTabsSwapPagesAndHighlights) {
  RewardScene s;
  GameObject* screen = s.openAndStart("QuestScreen");
  ASSERT_TRUE(screen);
  // Checks both pages and both highlights each time, so a tab that opens its page without closing
  // the other one fails.
  auto expectTab = [&](bool mainTab) {
    EXPECT_EQ(RewardScene::shown(*screen, "MainQuests"), mainTab);
    EXPECT_EQ(RewardScene::shown(*screen, "MainTab/Highlight"), mainTab);
    EXPECT_EQ(RewardScene::shown(*screen, "DailyQuests"), !mainTab);
    EXPECT_EQ(RewardScene::shown(*screen, "DailyTab/Highlight"), !mainTab);
  };
  expectTab(true);
  ASSERT_TRUE(RewardScene::press(*screen, "DailyTab"));
  expectTab(false);
  ASSERT_TRUE(RewardScene::press(*screen, "MainTab"));
  expectTab(true);
}

TEST(QuestScreen, OnlyTheFirstCardClassMarksItsConfirmInTheLog) {
  struct Case {
    const char* card;
    const char* yes;
    int firstLines;
  };
  const Case cases[] = {{"MainQuests/Card1", "Confirm/YesMain1", 1},
                        {"MainQuests/Card2", "Confirm/YesMain2", 0},
                        {"MainQuests/Card3", "Confirm/YesMain3", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card);
    // The scene is rebuilt for each card, so the log count starts from nothing and the lines
    // belong to this card alone.
    RewardScene s;  // no gold: the confirm is refused, the log line comes anyway
    GameObject* screen = s.openAndStart("QuestScreen");
    ASSERT_TRUE(screen);
    ASSERT_TRUE(RewardScene::press(*screen, std::string(c.card) + "/ClaimButton"));
    ASSERT_TRUE(RewardScene::press(*screen, c.yes));
    EXPECT_EQ(s.e.log().count("First"), c.firstLines);
  }
}

TEST(QuestScreen, ARebuiltScreenBringsBackEveryCardAndTheRankBarsStart) {
  RewardScene s(0, 1000);
  GameObject* screen = s.openAndStart("QuestScreen");
  ASSERT_TRUE(screen);
  const char* cards[] = {"MainQuests/Card1", "MainQuests/Card2"};
  const char* yes[] = {"Confirm/YesMain1", "Confirm/YesMain2"};
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(RewardScene::press(*screen, std::string(cards[i]) + "/ClaimButton"));
    ASSERT_TRUE(RewardScene::press(*screen, yes[i]));
  }
  EXPECT_FLOAT_EQ(RewardScene::comp<Slider>(*screen, "Rank")->value(), 2.0f);
  const int goldAfterClaims = s.gold();
  // Card 1 takes 10 and gives 25, card 2 takes 25 and gives 40, so 1000 becomes 1030.
  EXPECT_EQ(goldAfterClaims, 1000 - 10 + 25 - 25 + 40);

  s.e.destroy(*screen);
  // The step lets the destroyed screen go before another of the same name is opened.
  s.e.step();
  GameObject* again = s.openAndStart("QuestScreen");
  ASSERT_TRUE(again);
  for (const char* c : cards) EXPECT_TRUE(RewardScene::shown(*again, c)) << c;
  // Claims are not remembered: the cards can be claimed again and the rank starts over, while the
  // gold already paid out stays.
  EXPECT_FLOAT_EQ(RewardScene::comp<Slider>(*again, "Rank")->value(), 0.0f);
  EXPECT_EQ(s.gold(), goldAfterClaims);  // only the balances last
}

TEST(QuestScreen, EveryCardOfTheScreenHasAClassATabAndItsOwnYesButton) {
  RewardScene s;
  GameObject* screen = s.openAndStart("QuestScreen");
  ASSERT_TRUE(screen);
  ASSERT_TRUE(RewardScene::press(*screen, "DailyTab"));  // daily cards start when first shown
  s.e.step();
  auto cards = screen->getComponentsInChildren<QuestCard>(true);
  // A lower bound, so cards can be added to the screen without touching this test; each new one
  // still has to pass the checks below.
  EXPECT_GE(cards.size(), 4u);
  std::set<GameObject*> yesButtons;
  for (QuestCard* c : cards) {
    SCOPED_TRACE(c->gameObject().path());
    EXPECT_EQ(c->_QuestManager.get(), screen->getComponent<QuestManager>());
    ASSERT_TRUE(c->yes_btn);
    // insert reports false for a button already in the set, which catches two cards that point at
    // the same one.
    EXPECT_TRUE(yesButtons.insert(c->yes_btn.get()).second) << "a yes button shared by two cards";
    auto* yes = c->yes_btn->getComponent<Button>();
    ASSERT_TRUE(yes);
    // Exactly one handler, so that one press makes one claim.
    ASSERT_EQ(yes->onClick.size(), 1u);
    EXPECT_EQ(yes->onClick[0].target.get(), &c->gameObject());
    // The handler is bound by its name as text, so renaming the method means changing the screen's
    // data and this check too.
    EXPECT_EQ(yes->onClick[0].method, "yes_fn");
  }
}

}  // namespace
}  // namespace ql::test
