#pragma once
// One line per problem from the drawing side (missing font, bad image, shader faults). Goes to
// standard error until the application installs a sink that forwards to the engine's log.
#include <functional>
#include <string>
#include <string_view>

namespace ql {

using RenderLogSink = std::function<void(std::string_view line)>;

// Replaces the sink; an empty function restores standard error. Returns the previous sink.
RenderLogSink setRenderLogSink(RenderLogSink sink);
void renderLog(std::string_view line);

}  // namespace ql
