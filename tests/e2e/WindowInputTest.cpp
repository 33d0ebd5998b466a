// SDL events as the window delivers them (built by hand, pushed onto SDL's queue and pumped by
// the window) reach the player through the loop's routing and the input layer: keys walk, the
// mouse looks and fires, a finger on the on-screen fire button fires, a controller stick walks.
#include <SDL.h>

#include "OffscreenGame.h"
#include "platform/core/Camera.h"
#include "platform/input/TouchInput.h"
#include "platform/kit/InputFrame.h"
#include "platform/kit/PlayerVitals.h"
#include "platform/kit/WeaponSet.h"
#include "platform/kit/WeaponUnit.h"

namespace ql {
namespace {

// A 40 m floor of boxes with the player on it, a gun in hand.
constexpr char kRange[] = R"({"objects": [
  {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
  {"name": "Wall", "position": [0, 1, 19], "components": [{"type": "BoxCollider", "size": [40, 3, 1]}]}]})";

class WindowInputTest : public test::OffscreenGame {
 protected:
  void SetUp() override {
    OffscreenGame::SetUp();
    if (IsSkipped()) return;
    std::string err;
    ASSERT_TRUE(engine->loadSceneFromText("Range", kRange, &err)) << err;
    player = engine->instantiateTemplate("Player");
    ASSERT_NE(player, nullptr);
    player->transform().setPosition({0, 1.1f, 0});
    auto* ws = player->getComponent<PlayerVitals>()->weaponObj->getComponent<WeaponSet>();
    ASSERT_NE(ws, nullptr);
    gun = ws->weaponAt(2);
    ASSERT_NE(gun, nullptr);
    gun->haveWeapon = true;
    frames(40);  // settled on the floor, the gun drawn and ready
  }

  void push(SDL_Event e) {
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    loop->window().pumpEvents();
  }
  void key(SDL_Scancode s, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = s;
    push(e);
  }
  void mouseMotion(int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 640 + dx;
    e.motion.y = 360 + dy;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    push(e);
  }
  void mouseButton(bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = 640;
    e.button.y = 360;
    push(e);
  }
  void finger(Uint32 type, Vec2 windowPixels) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 9;
    e.tfinger.x = windowPixels.x / kWidth;
    e.tfinger.y = windowPixels.y / kHeight;
    push(e);
  }
  void stick(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    push(e);
  }
  Vec3 position() const { return player->transform().position(); }
  // Where the camera looks, flattened: yaw from the body, pitch from the camera rig.
  Vec3 look() const { return Camera::main(*engine)->transform().forward(); }

  GameObject* player = nullptr;
  WeaponUnit* gun = nullptr;
};

TEST_F(WindowInputTest, TheMovementKeysWalkThePlayerTheirWay) {
  struct Case {
    SDL_Scancode key;
    const char* name;
    Vec3 way;  // the player starts facing +z with +x to the right
  };
  const Case cases[] = {{SDL_SCANCODE_W, "W", {0, 0, 1}},
                        {SDL_SCANCODE_S, "S", {0, 0, -1}},
                        {SDL_SCANCODE_A, "A", {-1, 0, 0}},
                        {SDL_SCANCODE_D, "D", {1, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Vec3 from = position();
    key(c.key, true);
    steps(60);
    key(c.key, false);
    steps(30);
    const Vec3 moved = position() - from;
    EXPECT_GT(dot(moved, c.way), 1.0f) << "a second of walking";
    EXPECT_LT(std::fabs(dot(moved, Vec3{c.way.z, 0, -c.way.x})), 0.2f) << "and straight";
    EXPECT_NEAR(moved.y, 0, 0.1f) << "on the floor";
  }
}

TEST_F(WindowInputTest, MouseMotionTurnsAndPitchesTheView) {
  const Vec3 before = look();
  mouseMotion(120, 0);
  frames(2);
  const Vec3 right = look();
  EXPECT_GT(right.x, before.x + 0.05f) << "motion to the right turns right";
  mouseMotion(0, -80);
  frames(2);
  EXPECT_GT(look().y, right.y + 0.05f) << "motion up looks up";
}

TEST_F(WindowInputTest, TheLeftMouseButtonFires) {
  const int shots = gun->shotsFired, bullets = gun->bulletsLeft;
  mouseButton(true);
  frames(20);
  mouseButton(false);
  frames(1);
  EXPECT_GT(gun->shotsFired, shots);
  EXPECT_LT(gun->bulletsLeft, bullets);
  // Released, the gun stops.
  const int after = gun->shotsFired;
  frames(20);
  EXPECT_EQ(gun->shotsFired, after);
}

TEST_F(WindowInputTest, AFingerOnTheOnScreenFireButtonFires) {
  TouchInput& touch = InputFrame::of(*engine).touch();
  touch.setTouchControlsMode(TouchControlsMode::On);
  frames(1);
  const TouchButtonWidget* fire = nullptr;
  for (const TouchButtonWidget& b : touch.touchControls().buttons())
    if (b.button == InputButton::Fire) fire = &b;
  ASSERT_NE(fire, nullptr);
  const Vec2 at = fire->screen.center();
  const int shots = gun->shotsFired;
  finger(SDL_FINGERDOWN, at);
  frames(20);
  EXPECT_GT(gun->shotsFired, shots);
  finger(SDL_FINGERUP, at);
  frames(2);
  const int after = gun->shotsFired;
  frames(20);
  EXPECT_EQ(gun->shotsFired, after) << "lifted, it stops";
}

TEST_F(WindowInputTest, AControllerStickWalksThePlayer) {
  const Vec3 from = position();
  stick(SDL_CONTROLLER_AXIS_LEFTY, -32767);  // pushed away: forward
  steps(60);
  stick(SDL_CONTROLLER_AXIS_LEFTY, 0);
  steps(30);
  EXPECT_GT(position().z - from.z, 1.0f);
  const Vec3 stopped = position();
  steps(30);
  EXPECT_NEAR((position() - stopped).length(), 0, 0.05f) << "centred, it stops";
}

}  // namespace
}  // namespace ql
