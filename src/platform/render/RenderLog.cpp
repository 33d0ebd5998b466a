/*
 * Passes drawing messages to one process-wide sink, or to standard error while none is set.
 */
#include "platform/render/RenderLog.h"

#include <cstdio>
#include <utility>

namespace ql {

namespace {
// A local static is ready on first use, even during start-up of other globals.
RenderLogSink& sinkSlot() {
  static RenderLogSink sink;
  return sink;
}
}  // namespace

RenderLogSink setRenderLogSink(RenderLogSink sink) { return std::exchange(sinkSlot(), std::move(sink)); }

void renderLog(std::string_view line) {
  if (const RenderLogSink& sink = sinkSlot()) {
    sink(line);
    return;
  }
  std::fprintf(stderr, "render: %.*s\n", static_cast<int>(line.size()), line.data());
}

}  // namespace ql
