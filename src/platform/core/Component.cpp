/*
 * Gives components short access to the services of the engine that owns their object, and turns
 * enable switches into life-cycle calls. Everything is reached through owner_, so none of it works
 * until the component has been attached to an object. Timers and routines are kept by the engine
 * under this component's identity, which lets it cancel them all when the component goes.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"

namespace ql {

Transform& Component::transform() const { return owner_->transform(); }
Engine& Component::engine() const { return owner_->engine(); }
Log& Component::log() const { return engine().log(); }
PrefsStore& Component::prefs() const { return engine().prefs(); }
Random& Component::random() const { return engine().random(); }
const GameTime& Component::time() const { return engine().time(); }
void Component::logLine(std::string_view line) const { engine().log().write(line); }

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Noted even when no callback follows, because answers kept per scene version, such as the main
  // camera, depend on this flag.
  owner_->engine_->noteSceneChange();
  // On an inactive or not yet awoken component only the flag changes. OnEnable then comes from the
  // engine's activation pass, after Awake.
  if (!owner_->live() || !owner_->activeInHierarchy() || !awoken_) return;
  if (on) {
    engine().callEnable(*this);
  } else {
    engine().callDisable(*this);
  }
}

bool Component::isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy() && !destroyed_; }

const TypeInfo* Component::typeInfo() const { return TypeRegistry::instance().byType(typeid(*this)); }

std::string Component::typeName() const {
  // An unregistered type falls back to the compiler's own name for it, which differs between
  // compilers.
  const TypeInfo* t = typeInfo();
  return t ? t->name : std::string(typeid(*this).name());
}

void Component::Invoke(std::string_view method, float delay) {
  engine().timedCalls().schedule(*this, method, delay, -1.0);
}

void Component::InvokeRepeating(std::string_view method, float first, float period) {
  engine().timedCalls().schedule(*this, method, first, period);
}

void Component::CancelInvoke() { engine().timedCalls().cancelAll(*this); }
void Component::CancelInvoke(std::string_view method) { engine().timedCalls().cancel(*this, method); }
bool Component::IsInvoking(std::string_view method) const {
  return engine().timedCalls().pending(*this, method);
}

RoutineHandle Component::StartCoroutine(Routine routine, std::string_view name) {
  // Like the engine this stands in for: an inactive object cannot start routines.
  if (!owner_->activeInHierarchy() || destroyed_) {
    logLine("Coroutine couldn't be started because the game object '" + owner_->name + "' is inactive!");
    return {};
  }
  return engine().routines().start(*this, std::move(routine), name);
}

void Component::StopCoroutine(std::string_view name) { engine().routines().stopNamed(*this, name); }
void Component::StopCoroutine(RoutineHandle h) { engine().routines().stop(h.id); }
void Component::StopAllCoroutines() { engine().routines().stopAll(*this); }

}  // namespace ql
