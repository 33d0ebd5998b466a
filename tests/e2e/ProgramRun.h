#pragma once
// The program as a player runs it from a shell, for the end-to-end tests: its output and exit
// status, and a fresh folder for its saved progress or files.
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace ql::e2e {

struct Exit {
  int code = -1;
  std::string out;
};

// `stderrToo` folds standard error into `out`; otherwise it is dropped. `env` (NAME=value ...)
// is set for the run.
inline Exit qline(const std::string& args, bool stderrToo = false, const std::string& env = "") {
  const std::string cmd = (env.empty() ? std::string() : "env " + env + " ") +
                          std::string(QL_BINARY_DIR "/qline ") + args +
                          (stderrToo ? " 2>&1" : " 2>/dev/null");
  Exit r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

inline std::string freshDir(const std::string& group, const std::string& name) {
  const std::string d = std::string(QL_BINARY_DIR) + "/" + group + "/" + name;
  std::filesystem::remove_all(d);
  std::filesystem::create_directories(d);
  return d;
}

}  // namespace ql::e2e
