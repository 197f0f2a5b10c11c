#include "wine_launcher.h"

#include <cstdlib>
#include <fstream>
#include <memory>

#include "test_support/scratch_folder.h"

namespace wine {

namespace {

// Linux's root is wine's drive Z:.
std::string WindowsPath(const std::string& path) {
  std::string windows = "Z:" + path;
  for (char& c : windows) {
    if (c == '/') c = '\\';
  }
  return windows;
}

}  // namespace

// On a busy machine wine's cmd now and then fails to create the program's
// process: it says so and ends with 9009, which the host sees as 49. Now
// and then, too, a new wine process loses its connection to the wine
// server before it runs anything, and says "wine client error".
bool NeverStarted(int status, const std::string& shown) {
  if (status == 0) return false;
  return (status == 9009 % 256 &&
          shown.find("Can't recognize") != std::string::npos) ||
         shown.find("wine client error") != std::string::npos;
}

std::string ProgramOf(const char* variable) {
  const char* path = std::getenv(variable);
  return path != nullptr ? path : "";
}

std::string TailOf(const std::vector<std::string>& args) {
  std::string tail;
  for (const std::string& arg : args) tail += " " + arg;
  return tail;
}

test_support::Launcher Launch(const std::string& exe) {
  // The batch file lives beside no case; each launch writes it afresh.
  auto folder = std::make_shared<test_support::ScratchFolder>("drovalin-wine");
  return [folder, exe](const std::string& dir,
                       const std::vector<std::string>& args) {
    const std::string batch = folder->path() + "/run.bat";
    std::ofstream(batch, std::ios::binary)
        << "@\"" << WindowsPath(exe) << "\"" << TailOf(args) << "\r\n";
    test_support::Child child;
    child.argv = {ProgramOf("WINE"), "cmd", "/c", WindowsPath(batch)};
    child.dir = dir;
    child.never_started = NeverStarted;
    return child;
  };
}

}  // namespace wine
