/*
 * Reads and writes a component's text and font size by field name through its reflected type.
 * Fields are looked up on each call, and a missing one shows up as false or 0.
 */
#include "platform/l10n/Vell_MultiLanguageTools.h"

#include <string>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"

namespace ql {

namespace {

// Callers cast the returned address to the C++ type of the kind they asked for, so a field of
// another kind must give null.
void* fieldOf(Component& c, const char* name, FieldKind kind) {
  const TypeInfo* info = c.typeInfo();
  if (!info) return nullptr;
  const FieldInfo* f = info->findField(name);
  if (!f || !f->type || f->type->kind != kind) return nullptr;
  return f->address(c);
}

}  // namespace

bool Vell_MultiLanguageTools::isTextWidget(const Component& c) {
  const TypeInfo* info = c.typeInfo();
  const FieldInfo* f = info ? info->findField("text") : nullptr;
  return f && f->type && f->type->kind == FieldKind::String;
}

int Vell_MultiLanguageTools::fontSizeOf(Component& widget) {
  auto* size = static_cast<int*>(fieldOf(widget, "fontSize", FieldKind::Int));
  return size ? *size : 0;
}

bool Vell_MultiLanguageTools::SetLanguage(Component* widget, const Vell_Language* entry) {
  if (!widget || !entry) return false;
  auto* text = static_cast<std::string*>(fieldOf(*widget, "text", FieldKind::String));
  if (!text) return false;
  *text = entry->languageText;
  // The size is optional: a widget without an int "fontSize" still takes the text and the call
  // returns true.
  if (entry->fontSize > 0)
    if (auto* size = static_cast<int*>(fieldOf(*widget, "fontSize", FieldKind::Int))) *size = entry->fontSize;
  return true;
}

}  // namespace ql
