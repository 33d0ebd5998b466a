// SDL and OpenAL are loaded when a window or a sound device opens: a headless run never maps
// them, a windowed one does, and a window whose library cannot be loaded says why and plays on
// headless.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "ProgramRun.h"

namespace ql {
namespace {

// The libraries the dynamic loader maps for a run (LD_DEBUG=files names each as it loads it).
std::string loaderLog(const std::string& env, const std::string& args) {
  return e2e::qline(args, true, "LD_DEBUG=files " + env).out;
}

bool maps(const std::string& log, const std::string& library) {
  return log.find("file=" + library) != std::string::npos;
}

TEST(BackendLoading, OnlyAWindowOrASoundDeviceLoadsItsLibrary) {
  const std::string data = e2e::freshDir("e2e-backends", "data");
  struct Case {
    const char* name;
    std::string env;
    std::string args;
    bool window;
  } cases[] = {
      {"a headless run", "", "--headless --scene MM --frames 1 --data-dir " + data, false},
      {"a windowed run", "SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null",
       "--scene MM --frames 1 --data-dir " + data, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string log = loaderLog(c.env, c.args);
    ASSERT_NE(log.find("RESULT level=0"), std::string::npos) << log;
    EXPECT_EQ(maps(log, "libSDL2-2.0.so.0"), c.window);
    EXPECT_EQ(maps(log, "libopenal.so.1"), c.window);
  }
}

TEST(BackendLoading, AWindowWithoutSdlSaysWhyAndPlaysHeadless) {
  // An empty file in SDL's place: the loader finds it first and refuses it.
  const std::string fake = e2e::freshDir("e2e-backends", "no-sdl");
  std::ofstream(fake + "/libSDL2-2.0.so.0").flush();
  const e2e::Exit r = e2e::qline("--scene MM --frames 1 --data-dir " + e2e::freshDir("e2e-backends", "data2"),
                                 true, "LD_LIBRARY_PATH=" + fake + " SDL_VIDEODRIVER=offscreen");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("qline: no video device: cannot load libSDL2-2.0.so.0"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("playing headless"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("RESULT level=0 outcome=timeout"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace ql
