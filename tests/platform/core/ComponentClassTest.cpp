// The casts behind getComponent and the scene searches answer as dynamic_cast would, for the
// class itself, its bases, interfaces it implements, and classes it is not.
#include <gtest/gtest.h>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"

namespace ql::test {
namespace {

struct Shouts {
  virtual ~Shouts() = default;
  virtual const char* shout() const = 0;
};
struct Walker : Component {
  int legs = 2;
};
struct Runner : Walker {};
// The interface comes first, so its part sits at the start of the object and the component part
// after it: the cast must move the pointer, not just relabel it.
struct LoudRunner : Shouts, Runner {
  const char* shout() const override { return "here"; }
};
struct Swimmer : Component, Shouts {
  const char* shout() const override { return "splash"; }
};

template <class T>
bool sameAsDynamicCast(Component* c) {
  return ComponentClass::cast<T>(c) == dynamic_cast<T*>(c);
}

TEST(ComponentClass, CastsAnswerAsDynamicCastDoes) {
  Engine e;
  GameObject& g = e.createObject("zoo");
  Component* parts[] = {g.addComponent<Walker>(), g.addComponent<Runner>(), g.addComponent<LoudRunner>(),
                        g.addComponent<Swimmer>()};
  for (int round = 0; round < 2; ++round)  // the first round fills the tables, the second reads them
    for (Component* c : parts) {
      EXPECT_TRUE(sameAsDynamicCast<Walker>(c)) << round;
      EXPECT_TRUE(sameAsDynamicCast<Runner>(c)) << round;
      EXPECT_TRUE(sameAsDynamicCast<LoudRunner>(c)) << round;
      EXPECT_TRUE(sameAsDynamicCast<Swimmer>(c)) << round;
      EXPECT_TRUE(sameAsDynamicCast<Shouts>(c)) << round;
    }
  EXPECT_STREQ(ComponentClass::cast<Shouts>(parts[2])->shout(), "here");
  EXPECT_STREQ(ComponentClass::cast<Shouts>(parts[3])->shout(), "splash");
  EXPECT_EQ(ComponentClass::cast<Shouts>(parts[0]), nullptr);
  EXPECT_EQ(ComponentClass::cast<Walker>(static_cast<Component*>(nullptr)), nullptr);
}

TEST(ComponentClass, GetComponentFindsTheFirstOfAKindAmongOthers) {
  Engine e;
  GameObject& g = e.createObject("zoo");
  auto* swimmer = g.addComponent<Swimmer>();
  auto* loud = g.addComponent<LoudRunner>();
  auto* runner = g.addComponent<Runner>();
  EXPECT_EQ(g.getComponent<Walker>(), loud);  // a LoudRunner is a Walker, and comes first
  EXPECT_EQ(g.getComponent<Runner>(), loud);
  EXPECT_EQ(g.getComponent<Swimmer>(), swimmer);
  EXPECT_EQ(g.getComponents<Walker>(), (std::vector<Walker*>{loud, runner}));
  EXPECT_EQ(g.getComponents<Shouts>().size(), 2u);
  loud->legs = 3;
  EXPECT_EQ(g.getComponent<Walker>()->legs, 3);  // the moved pointer lands on the real fields
}

TEST(ComponentClass, EachClassKeepsOneNumber) {
  Engine e;
  GameObject& g = e.createObject("zoo");
  const Component* a = g.addComponent<Runner>();
  const Component* b = g.addComponent<Runner>();
  const Component* c = g.addComponent<Walker>();
  EXPECT_EQ(a->classId(), b->classId());
  EXPECT_NE(a->classId(), c->classId());
  EXPECT_NE(a->classId(), 0u);
}

}  // namespace
}  // namespace ql::test
