/*
 * Runs a button's handlers by method name. click passes each binding to invokeBinding, which
 * searches the target's components through their type info and stops at the first match.
 */
#include "platform/ui/Button.h"

#include "platform/core/Log.h"

namespace ql {

bool invokeBinding(const CallBinding& b, Log* log) {
  GameObject* target = b.target.get();
  if (!target) {
    // A binding whose target was never set is skipped silently; one that was set and has since
    // gone is logged.
    if (log && b.target.wasSet()) log->write("Click: the target of '" + b.method + "' is gone");
    return false;
  }
  for (size_t i = 0; i < target->components().size(); ++i) {
    Component* c = target->components()[i].get();
    const TypeInfo* t = c->typeInfo();
    if (const MethodInfo* m = t ? t->findMethod(b.method) : nullptr) {
      m->call(*c, b.arg);
      return true;
    }
  }
  if (log) log->write("Click: \"" + target->name + "\" has no handler '" + b.method + "'");
  return false;
}

bool Button::click() {
  if (!interactable || !isActiveAndEnabled()) return false;
  // Copy: a handler may change this button's bindings or destroy it.
  std::vector<CallBinding> calls = onClick;
  // Fetched before the loop, since a handler may destroy this button and log() is called on it.
  Log* lg = &log();
  for (auto& b : calls) invokeBinding(b, lg);
  return true;
}

QL_REFLECT(Button) {
  t.field("interactable", &Button::interactable);
  t.field("onClick", &Button::onClick);
  t.field("defaultFocus", &Button::defaultFocus);
  t.field("back", &Button::back);
}

}  // namespace ql
