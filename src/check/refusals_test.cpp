#include "check/refusals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/runtime_error.h"
#include "platform/host_platform.h"

namespace check {
namespace {

using platform::Condition;

// The cause of a refusal is the host's answer to the call that met it:
// for 67 whether the folder had no room for an entry, for 70 whether the
// disk is write-protected or another program holds the file.
TEST(RefusalsTest, TheCauseIsTheHostsAnswer) {
  struct Case {
    int number;
    Condition write;
    Condition create;
    std::string words;
  };
  const std::vector<Case> cases = {
      {core::kTooManyFiles, Condition::kFileNotFound, Condition::kDirectoryFull,
       "no file can be made in /data: its file system has no room for "
       "another entry"},
      {core::kTooManyFiles, Condition::kFileNotFound, Condition::kNoFreeHandle,
       "no file can be made there, or too many files are open"},
      {core::kPermissionDenied, Condition::kWriteProtected, Condition::kOk,
       platform::HostWords().write_protected},
      {core::kPermissionDenied, Condition::kSharingViolation, Condition::kOk,
       "another program holds it (it is busy, or locked)"},
      {core::kPermissionDenied, Condition::kFileNotFound,
       Condition::kWriteProtected, platform::HostWords().write_protected},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    RunFacts facts;
    facts.command.count = 2;
    NameOnHost& out = facts.name[2];
    out.given = "OUT.TXT";
    out.full_name = "C:\\DATA\\OUT.TXT";
    out.entry.host_name = "/data/out.txt";
    out.entry.write = c.write;
    out.entry.create = c.create;
    EXPECT_EQ(WhyRefused(facts, 2, c.number), c.words);
  }
}

}  // namespace
}  // namespace check
