/*
 * Runs a command line through the shell, reads its merged output to the end and then collects the
 * exit status.
 */
#include "support/program_run.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace testing_support {

ProgramRun RunProgram(const std::string& args, const std::string& program) {
  const std::string exe = program.empty() ? std::string(BRAWLER_TEST_BIN_DIR) + "/brawler" : program;
  const std::string cmd = exe + " " + args + " 2>&1";
  ProgramRun r;
  FILE* p = popen(cmd.c_str(), "r");
  // Without a pipe the caller gets the defaults: -1 and no output.
  if (!p) return r;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
  const int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

}  // namespace testing_support
