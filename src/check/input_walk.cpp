#include "check/input_walk.h"

#include "core/runtime_error.h"
#include "core/string_variable.h"
#include "textio/console/console.h"
#include "textio/files/text_files.h"

namespace check {

namespace {

constexpr int kFile = 1;

}  // namespace

int WalkLines(platform::Platform& platform, const std::string& name,
              core::RunObserver& observer) {
  // Reading writes nothing to the console, which is never started.
  textio::Console console(platform);
  textio::TextFiles files(platform, console);
  files.SetObserver(&observer);
  try {
    files.Open(name, kFile, textio::FileMode::kInput);
  } catch (const core::RuntimeError& e) {
    return e.number;
  }
  core::StringVariable line;
  for (;;) {
    try {
      if (files.EndOfFile(kFile) != 0) break;
      files.SelectForReading(kFile);
      files.ReadLine(line);
    } catch (const core::RuntimeError& e) {
      const std::string message = core::MessageText(e.number);
      observer.OnTrapped({e.number, message, core::Where{}});
      // Only a line too long for a string leaves the rest to read.
      if (e.number != core::kOutOfStringSpace) break;
    }
  }
  try {
    files.Close(kFile);
  } catch (const core::RuntimeError&) {
    // Closing a file read releases it whatever the host says.
  }
  return 0;
}

}  // namespace check
