/*
 * Exercises object lifetime, template copying, world poses and upward messages on a real Engine,
 * with Probe components as the part that can be observed. Each test builds its own engine, so
 * nothing carries over between them. destroy only asks for removal, which takes effect during the
 * next step, so the tests step the engine before they look for the result.
 */
#include <gtest/gtest.h>

#include "Probe.h"

namespace ql::test {

TEST(Refs, ReadEmptyOnceTheTargetIsDestroyed) {
  Engine e;
  auto& a = e.createObject("a");
  auto& b = e.createObject("b", &a);
  Ref<GameObject> ra(&a), rb(&b);
  Ref<Probe> rp(b.addComponent<Probe>());
  e.destroy(a);
  EXPECT_TRUE(ra && rb && rp);  // until the end of the frame
  e.step();
  EXPECT_FALSE(ra);
  EXPECT_FALSE(rb);  // children go with their parent
  EXPECT_FALSE(rp);
  EXPECT_EQ(rp.get(), nullptr);
  // wasSet still answers true after the target has gone, although get() already returns null.
  EXPECT_TRUE(rp.wasSet());
}

TEST(Refs, DestroyingAComponentLeavesItsObject) {
  Engine e;
  auto& a = e.createObject("a");
  Ref<Probe> p(a.addComponent<Probe>());
  e.destroy(*p);
  e.step();
  EXPECT_FALSE(p);
  // The count reaches 0 because an object's transform is not listed among its components.
  EXPECT_EQ(a.components().size(), 0u);
}

TEST(Templates, CopyRemapsInnerReferencesAndKeepsOuterOnes) {
  Engine e;
  auto& outside = e.createObject("outside");
  auto& root = e.createObject("root");
  auto& head = e.createObject("head", &root);
  auto* rp = root.addComponent<Probe>();
  auto* hp = head.addComponent<Probe>();
  rp->label = "root";
  rp->other = Ref<GameObject>(&head);  // inside: remapped
  rp->peer = Ref<Probe>(hp);           // inside: remapped
  // One list holds both kinds, so the choice to remap is made for each element: outside stays as
  // it is, root becomes the copy.
  rp->list = {Ref<GameObject>(&outside), Ref<GameObject>(&root)};
  hp->other = Ref<GameObject>(&outside);  // outside: kept
  root.transform().localPosition = {1, 2, 3};

  GameObject* copy = e.instantiate(root);
  ASSERT_NE(copy, nullptr);
  auto* cp = copy->getComponent<Probe>();
  ASSERT_NE(cp, nullptr);
  EXPECT_EQ(cp->label, "root");
  // The check on child(0) turns a copy without children into a failed assertion below instead of a
  // crash.
  GameObject* chead = copy->transform().child(0) ? &copy->transform().child(0)->gameObject() : nullptr;
  ASSERT_NE(chead, nullptr);
  EXPECT_NE(chead, &head);
  EXPECT_EQ(cp->other.get(), chead);
  EXPECT_EQ(cp->peer.get(), chead->getComponent<Probe>());
  EXPECT_EQ(cp->list[0].get(), &outside);
  EXPECT_EQ(cp->list[1].get(), copy);
  EXPECT_EQ(chead->getComponent<Probe>()->other.get(), &outside);
  EXPECT_EQ(copy->transform().position(), (Vec3{1, 2, 3}));
}

TEST(Templates, CopyIsAwakeAtOnceAndStartsNextFrame) {
  Journal j;  // outlives the engine, whose shutdown still writes to it
  Engine e;
  auto& root = e.createObject("root");
  root.setActive(false);  // a prepared template object that never runs
  root.addComponent<Probe>()->journal = &j;
  GameObject* copy = e.instantiate(root);
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(j.lines.empty());               // copied inactive, like its original
  copy->getComponent<Probe>()->journal = &j;  // run-time state is not copied, only fields
  // Awake and OnEnable run inside setActive, so the journal must be in place before this call or
  // neither line would be recorded.
  copy->setActive(true);
  EXPECT_EQ(j.lines, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
  e.step();
  EXPECT_EQ(j.count("p.Start"), 1);
}

TEST(Transforms, WorldPoseThroughTheHierarchy) {
  Engine e;
  auto& a = e.createObject("a");
  auto& b = e.createObject("b", &a);
  a.transform().localPosition = {10, 0, 0};
  a.transform().localRotation = Quat::euler(0, 90, 0);
  b.transform().localPosition = {0, 0, 1};
  // The quarter turn about y carries b's local +z offset onto world +x, so (10, 0, 0) + (1, 0, 0)
  // gives x = 11 and z = 0.
  Vec3 p = b.transform().position();
  EXPECT_NEAR(p.x, 11, 1e-5);
  EXPECT_NEAR(p.z, 0, 1e-5);
  // setPosition takes a world position and works back through a's offset and turn; the local
  // position here becomes (0, 0, -10).
  b.transform().setPosition({0, 0, 0});
  EXPECT_NEAR(b.transform().position().x, 0, 1e-5);
  b.transform().setParent(nullptr, true);
  EXPECT_NEAR(b.transform().position().x, 0, 1e-5);
  Vec3 eu = a.transform().eulerAngles();
  EXPECT_NEAR(eu.y, 90, 1e-3);
}

TEST(Messages, SendMessageUpwardsReachesEveryAncestor) {
  Engine e;
  auto& a = e.createObject("a");
  auto& b = e.createObject("b", &a);
  auto* pa = a.addComponent<Probe>();
  auto* pb = b.addComponent<Probe>();
  EXPECT_TRUE(b.sendMessageUpwards("hit"));
  EXPECT_EQ(pa->hits, 1);
  EXPECT_EQ(pb->hits, 1);
  EXPECT_FALSE(b.sendMessageUpwards("nosuch"));
}

}  // namespace ql::test
