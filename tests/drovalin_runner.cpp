/*
 * Splits a RunOptions in two for the child-process runner: a Child says what to execute, Pipes how
 * its standard streams are set up. Runs that are waited for and runs left going take both; the
 * other two launchers pass only a Child built from default options.
 */
#include "drovalin_runner.h"

namespace e2e {

namespace {

test_support::Pipes PipesOf(const RunOptions& options) {
  test_support::Pipes pipes;
  pipes.stdin_bytes = options.stdin_bytes;
  pipes.close_stdout = options.close_stdout;
  pipes.stdout_reader_gone = options.stdout_pipe_closed;
  return pipes;
}

}  // namespace

test_support::Child DrovalinChild(const std::string& dir,
                                  const std::vector<std::string>& args,
                                  const RunOptions& options) {
  test_support::Child child;
#if defined(DROVALIN_EMULATOR)
  // A program built for another processor runs under its emulator.
  child.argv.push_back(DROVALIN_EMULATOR);
#endif
  // Order matters: an emulator, if any, stands first and takes the program as its argument, so
  // in.txt and out.txt give emulator, program, in.txt, out.txt.
  child.argv.push_back(options.binary.empty() ? DROVALIN_BINARY
                                              : options.binary);
  child.argv.insert(child.argv.end(), args.begin(), args.end());
  child.dir = dir;
  child.file_size_limit = options.file_size_limit;
  child.in_child = options.in_child;
  return child;
}

test_support::Child LaunchDrovalin(const std::string& dir,
                                   const std::vector<std::string>& args) {
  return DrovalinChild(dir, args);
}

void ExecDrovalin(const std::vector<std::string>& args) {
  test_support::BecomeChild(DrovalinChild("", args));
}

RunResult RunDrovalin(const std::string& dir,
                      const std::vector<std::string>& args,
                      const RunOptions& options) {
  return test_support::Run(DrovalinChild(dir, args, options), PipesOf(options),
                           options.while_running);
}

StartedRun StartDrovalin(const std::string& dir,
                         const std::vector<std::string>& args,
                         const RunOptions& options) {
  // options.while_running is not used here: the test does its own work between this call and
  // FinishDrovalin.
  return test_support::Start(DrovalinChild(dir, args, options),
                             PipesOf(options));
}

RunResult FinishDrovalin(StartedRun& run, std::string out_so_far) {
  // Bytes the test already took from the pipe cannot be read again, so they are handed over.
  return test_support::Finish(run, std::move(out_so_far));
}

}  // namespace e2e
