/*
 * Builds a moving scene behind the menu: chosen parts of a map file as scenery, walkers pacing
 * between pairs of points, and a camera flying a closed loop. show() creates it once under one
 * root object; afterwards LateUpdate advances the clock and place() sets the poses. Those poses
 * are computed from the clock, not accumulated, so a backdrop that was hidden reappears where its
 * clock says it should be. A failed build is remembered and not tried again.
 */
#include "game/menus/MenuBackdrop.h"

#include <cmath>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/anim/Animator.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace ql {

namespace {

// A smooth closed curve through the stops (Catmull-Rom), `t` in stops from the first.
Vec3 loopCurve(const std::vector<Vec3>& p, float t) {
  const int n = static_cast<int>(p.size());
  if (n == 0) return {};
  if (n == 1) return p[0];
  // Wraps t into one lap, also below zero: with 4 stops, t = -0.5 becomes -0.5 + 4 = 3.5. The min
  // below covers rounding that lands exactly on n.
  const float wrapped = t - std::floor(t / static_cast<float>(n)) * static_cast<float>(n);
  const int i = std::min(n - 1, static_cast<int>(wrapped));
  const float u = wrapped - static_cast<float>(i);
  // % keeps the sign in C++, so n is added: with 4 stops, at(-1) is stop 3.
  auto at = [&](int k) { return p[static_cast<size_t>(((k % n) + n) % n)]; };
  const Vec3 p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
  const float u2 = u * u, u3 = u2 * u;
  return (p1 * 2.0f + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 +
          (p1 * 3.0f - p0 - p2 * 3.0f + p3) * u3) *
         0.5f;
}

std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The scenery needs no physics: the menu has nobody to collide.
void dropPhysics(GameObject& o) {
  for (const auto& c : o.components())
    if (ComponentClass::cast<Collider>(c.get()) || ComponentClass::cast<Rigidbody>(c.get()))
      c->setEnabled(false);
  for (Transform* child : o.transform().children()) dropPhysics(child->gameObject());
}

}  // namespace

Vec3 MenuBackdrop::cameraAt(float seconds) const {
  if (flight.empty()) return {0, 3, 0};
  // With 60 seconds and 6 stops, each stretch takes 10, so second 25 is t = 2.5, between stops 2
  // and 3. The 0.1 floor prevents a division by zero.
  const float perStop = std::max(0.1f, loopSeconds) / static_cast<float>(flight.size());
  return loopCurve(flight, seconds / perStop);
}

Vec3 MenuBackdrop::aimAt(float seconds) const {
  if (lookAt.empty()) return cameraAt(seconds) + Vec3{0, 0, 1};
  // Its own stop count is used, so lookAt may have more or fewer stops than flight and still close
  // its loop at the same moment.
  const float perStop = std::max(0.1f, loopSeconds) / static_cast<float>(lookAt.size());
  return loopCurve(lookAt, seconds / perStop);
}

Vec3 MenuBackdrop::walkerAt(size_t i, float seconds, bool* outbound) const {
  // Walker i uses points 2i and 2i + 1; an odd last point is ignored. This return leaves outbound
  // unwritten, so the caller must set it first.
  if (2 * i + 1 >= walks.size()) return {};
  const Vec3 a = walks[2 * i], b = walks[2 * i + 1];
  const float length = (b - a).length();
  if (length < 1e-3f || walkSpeed <= 0) {
    if (outbound) *outbound = true;
    return a;
  }
  // There and back again; each walker starts a little further along than the one before.
  const float lap = 2 * length;
  // Length 10, speed 1, walker 1, second 12: d = 12 + 3.7 = 15.7 of a lap of 20, so it is on the
  // way back, 4.3 from a.
  float d = std::fmod(seconds * walkSpeed + static_cast<float>(i) * length * 0.37f, lap);
  if (d < 0) d += lap;
  const bool out = d < length;
  if (outbound) *outbound = out;
  const float along = out ? d : lap - d;
  return a + (b - a) * (along / length);
}

bool MenuBackdrop::loadScenery(GameObject& root) {
  const std::string path = engine().scenePath(map);
  const std::string text = path.empty() ? std::string() : readText(path);
  // With exceptions turned off, bad text yields a discarded value, which the check below catches
  // along with an unreadable file.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (text.empty() || doc.is_discarded() || !doc.contains("objects") || !doc["objects"].is_array()) {
    logLine("MenuBackdrop: cannot read the map \"" + map + "\" (" + path + "); the menu shows no scenery");
    return false;
  }
  nlohmann::json children = nlohmann::json::array();
  // Only top-level objects are matched by name; a part nested inside another is not found here.
  for (const nlohmann::json& o : doc["objects"])
    if (o.is_object() && o.contains("name") && o["name"].is_string() &&
        std::find(parts.begin(), parts.end(), o["name"].get<std::string>()) != parts.end())
      children.push_back(o);
  nlohmann::json scenery = {{"object", {{"name", "Scenery"}, {"children", children}}}};

  // Built as a template of its own (checked whole, as any content is), then copied in.
  SceneLoader loader(engine(), path);
  std::vector<std::unique_ptr<GameObject>> staged;
  std::string error;
  GameObject* built = loader.buildTemplate(scenery.dump(), staged, &error);
  if (!built) {
    logLine("MenuBackdrop: " + error + "; the menu shows no scenery");
    return false;
  }
  dropPhysics(*built);
  return engine().instantiate(*built, &root) != nullptr;
}

void MenuBackdrop::addWalkers(GameObject& root) {
  for (size_t i = 0; 2 * i + 1 < walks.size(); ++i) {
    GameObject* w = engine().instantiateTemplate(walker, &root);
    // Stopping, rather than skipping, keeps walkers_[i] matched to point pair i, which place()
    // relies on.
    if (!w) return;  // the engine said why
    dropPhysics(*w);
    if (Animator* a = w->getComponent<Animator>()) {
      a->SetBool("IsWalking", true);
      // Staggered start times keep the walkers from stepping in unison.
      a->Play("Walk", static_cast<float>(i) * 0.31f);
    }
    walkers_.emplace_back(w);
  }
}

bool MenuBackdrop::show() {
  if (shown_ || failed_) return shown_;
  GameObject& root = engine().createObject("Backdrop", &gameObject());
  if (!loadScenery(root)) {
    failed_ = true;
    engine().destroy(root);
    return false;
  }
  addWalkers(root);
  GameObject& cam = engine().createObject("BackdropCamera", &root);
  cam.tag = "MainCamera";
  Camera* c = cam.addComponent<Camera>();
  c->fieldOfView = fieldOfView;
  c->farClipPlane = 150;
  camera_ = &cam;
  root_ = &root;
  shown_ = true;
  // Sets the poses at once, so nothing is left at its creation position until the next LateUpdate.
  place(clock_);
  return true;
}

void MenuBackdrop::place(float seconds) {
  if (GameObject* cam = camera_.get()) {
    const Vec3 at = cameraAt(seconds);
    Vec3 dir = aimAt(seconds) - at;
    // A camera sitting on its aim point has no direction to normalize, so it looks along +z.
    if (dir.sqrLength() < 1e-6f) dir = {0, 0, 1};
    cam->transform().setPosition(at);
    cam->transform().setRotation(Quat::lookRotation(dir.normalized()));
  }
  for (size_t i = 0; i < walkers_.size(); ++i) {
    GameObject* w = walkers_[i].get();
    if (!w) continue;
    bool outbound = true;
    const Vec3 p = walkerAt(i, seconds, &outbound);
    Vec3 heading = walks[2 * i + 1] - walks[2 * i];
    if (!outbound) heading = heading * -1.0f;
    // Flattened so that a walker on a slope stays upright.
    heading.y = 0;
    w->transform().setPosition(p);
    if (heading.sqrLength() > 1e-6f) w->transform().setRotation(Quat::lookRotation(heading.normalized()));
  }
}

void MenuBackdrop::LateUpdate() {
  // Game time: under a full-screen advert the street stands still with the rest of the game.
  clock_ += engine().time().deltaTime;
  GameObject* root = root_.get();
  if (!shown_ || !root) return;
  const GameObject* panel = seenWith.get();
  const bool seen = !panel || panel->activeInHierarchy();
  // Camera and walkers are children of root, so this one switch hides or shows them with the
  // scenery.
  if (root->activeSelf() != seen) root->setActive(seen);
  if (seen) place(clock_);
}

QL_REFLECT(MenuBackdrop) {
  t.field("map", &MenuBackdrop::map);
  t.field("parts", &MenuBackdrop::parts);
  t.field("walker", &MenuBackdrop::walker);
  t.field("walks", &MenuBackdrop::walks);
  t.field("walkSpeed", &MenuBackdrop::walkSpeed);
  t.field("flight", &MenuBackdrop::flight);
  t.field("lookAt", &MenuBackdrop::lookAt);
  t.field("loopSeconds", &MenuBackdrop::loopSeconds);
  t.field("fieldOfView", &MenuBackdrop::fieldOfView);
  t.field("quality", &MenuBackdrop::quality);
  t.field("pixelBudget", &MenuBackdrop::pixelBudget);
  t.field("seenWith", &MenuBackdrop::seenWith);
}

}  // namespace ql
