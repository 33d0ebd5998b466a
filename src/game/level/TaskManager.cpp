#include "game/level/TaskManager.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/l10n/LanguageService.h"
#include "platform/ui/Text.h"

namespace ql {

Ref<TaskManager> TaskManager::instance;

namespace {
// Length of the UTF-8 sequence that starts with `lead`, so a translated text is typed a whole
// letter at a time; a stray continuation byte counts as one.
size_t sequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}
}  // namespace

void TaskManager::Awake() {
  if (!instance) instance = Ref<TaskManager>(this);
}

void TaskManager::OnEnable() {
  TypeTask(taskKey.empty() ? task : LanguageService::of(engine()).text(taskKey));
}

void TaskManager::TypeTask(std::string text) { StartCoroutine(typewriter(std::move(text)), "typewriter"); }

Routine TaskManager::typewriter(std::string text) {
  for (;;) {
    co_await waitSeconds(NextChrecterTime);
    Text* out = taskDescription.get();
    if (!out) co_return;
    if (charIndex >= 0 && static_cast<size_t>(charIndex) < text.size()) {
      size_t at = static_cast<size_t>(charIndex);
      size_t n = std::min(sequenceLength(static_cast<unsigned char>(text[at])), text.size() - at);
      out->text += text.substr(at, n);
      if (out->text.size() != text.size()) {
        charIndex += static_cast<int>(n);
        continue;
      }
    } else if (out->text.size() != text.size()) {
      // The description did not start empty (or the text is empty): there is nothing left to type,
      // so the button still comes instead of the typing running forever.
      logLine("Mission text \"" + gameObject().name + "\": typed text does not match its task");
    }
    break;
  }
  co_await waitSeconds(kButtonDelay);
  cutscene_end();
}

void TaskManager::cutscene_end() {
  if (GameObject* n = next.get()) n->setActive(true);
}

QL_REFLECT(TaskManager) {
  t.field("taskDescription", &TaskManager::taskDescription);
  t.field("task", &TaskManager::task);
  t.field("taskKey", &TaskManager::taskKey);
  t.field("next", &TaskManager::next);
  t.field("charIndex", &TaskManager::charIndex);
  t.field("NextChrecterTime", &TaskManager::NextChrecterTime);
  t.method("TypeTask", &TaskManager::TypeTask);
  t.method("cutscene_end", &TaskManager::cutscene_end);
}

}  // namespace ql
