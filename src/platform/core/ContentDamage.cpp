/*
 * Logs the line before looking for the service, which keeps only its first report.
 */
#include "platform/core/ContentDamage.h"

#include "platform/core/Engine.h"

namespace ql {

void reportContentDamage(Engine& engine, std::string_view line) {
  engine.log().write(line);
  if (ContentDamage* d = engine.service<ContentDamage>()) d->report(line);
}

}  // namespace ql
