// Runs the built brawler program as a player or a script starts it and collects what it printed.
#pragma once
#include <string>

namespace testing_support {

struct ProgramRun {
  int exitCode = -1;   // -1 when it did not exit normally
  std::string output;  // standard output and standard error, interleaved
};

// `program` with `args` (shell words), from the build folder unless a path is given.
ProgramRun RunProgram(const std::string& args, const std::string& program = "");

}  // namespace testing_support
