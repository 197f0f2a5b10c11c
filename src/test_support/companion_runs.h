// For the end-to-end tests of drovalin-check: a scratch folder, and a run of
// either built program in it with standard output and standard error kept
// apart, through the project's one child-process runner. The tests that
// include it are built with the programs' paths (DROVALIN_BINARY,
// DROVALIN_CHECK_BINARY).
#ifndef DROVALIN_TEST_SUPPORT_COMPANION_RUNS_H_
#define DROVALIN_TEST_SUPPORT_COMPANION_RUNS_H_

#include <map>
#include <string>
#include <vector>

#include "test_support/child_process.h"
#include "test_support/scratch_folder.h"

namespace test_support {

// A fresh folder, removed with everything in it when the object goes.
class Folder : public ScratchFolder {
 public:
  Folder() : ScratchFolder("drovalin-check") {}
};

using Ran = Ended;

// Runs `binary` with `args` in `folder`, in a session of its own (no
// controlling terminal), standard input empty, standard output and standard
// error to pipes; killed if it has not ended after a while. A
// `file_size_limit` of 0 or more is set as ulimit -f would, in bytes.
Ran RunIn(const std::string& folder, const std::string& binary,
          const std::vector<std::string>& args, long file_size_limit = -1);

// Runs `binary` as RunIn does, but on a new pseudo-terminal that is its
// controlling terminal and its standard input, output and error, with
// TERM=xterm. `out` is what the terminal received; `terminal_changed`
// tells whether its mode differs after the run from before it.
struct RanOnTerminal {
  Ran ran;
  bool terminal_changed = false;
};
RanOnTerminal RunOnTerminal(const std::string& folder,
                            const std::string& binary,
                            const std::vector<std::string>& args);

#ifdef DROVALIN_CHECK_BINARY
inline std::string DrovalinBinary() { return DROVALIN_BINARY; }
inline std::string CheckBinary() { return DROVALIN_CHECK_BINARY; }
#endif

// How the account and the trace name a file in `folder`: {DOS} in `text`
// becomes the folder's full DOS name, {HOST} its host path.
std::string Expand(std::string text, const Folder& folder);

// The lines of `text` that begin with `prefix`, less the prefix.
std::vector<std::string> LinesAfter(const std::string& text,
                                    const std::string& prefix);

}  // namespace test_support

#endif  // DROVALIN_TEST_SUPPORT_COMPANION_RUNS_H_
