// How Linux arguments and names stand for what a DOS user typed: the files
// before and after a run, and what it showed, standard output redirected.
// Every name is one whole argument. (The cases that hold on Windows too are
// in portable_cases.cpp.)
// Every case where the mapping could have reached a file the user did not
// name leaves that file as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <string>
#include <vector>

#include "drovalin_runner.h"

namespace e2e {
namespace {

using Files = std::map<std::string, std::string>;

const std::string kPrecious = "someone else's file\r\n";
const std::string kUsage =
    "You forgot to specify the files to use\r\n"
    "The format is DROVALIN infile outfile\r\n";

// Components a name can hold any number of without growing its full name.
std::string Dots(int n) {
  std::string dots;
  for (int i = 0; i < n; ++i) dots += "./";
  return dots;
}

TEST(HostMappingTest, ArgumentsAndNames) {
  // With "in.txt " the first makes 126 bytes; the second 130, and cut at 126
  // it would be "output".
  const std::string at_limit = Dots(56) + "out.txt";
  const std::string past_limit = "sub/../" + Dots(53) + "output.txt";
  const std::vector<test_support::EndToEndCase> cases = {
      // Every name is one whole argument: the tail ends before an argument
      // that holds a blank beside other characters, so no word of it is a
      // name, whatever files those words name.
      {"an input name holding a space",
       {{"my", kReport}, {"report.txt", kPrecious}},
       {"my report.txt", "out.txt"},
       kUsage,
       {{"my", kReport}, {"report.txt", kPrecious}}},
      {"an output name holding a space",
       {{"in.txt", kReport},
        {"my", kPrecious},
        {"out.txt", kPrecious},
        {"my out.txt", kPrecious}},
       {"in.txt", "my out.txt"},
       kOutputRefused,
       {{"in.txt", kReport},
        {"my", kPrecious},
        {"out.txt", kPrecious},
        {"my out.txt", kPrecious}}},
      {"one argument holding both names",
       {{"in.txt", kReport}},
       {"in.txt out.txt"},
       kUsage,
       {{"in.txt", kReport}}},
      {"both names in one argument led by a blank",
       {{"in.txt", kReport}, {"out.txt", kPrecious}},
       {" in.txt out.txt"},
       kUsage,
       {{"in.txt", kReport}, {"out.txt", kPrecious}}},
      {"the middle word of three",
       {{"a", kPrecious}, {"b.txt", kPrecious}, {"in.txt", kReport}},
       {"a b.txt c", "in.txt"},
       kUsage,
       {{"a", kPrecious}, {"b.txt", kPrecious}, {"in.txt", kReport}}},
      {"a tab in an argument",
       {{"in.txt", kReport}, {"out.txt", kPrecious}},
       {"in.txt\tout.txt"},
       kUsage,
       {{"in.txt", kReport}, {"out.txt", kPrecious}}},
      {"arguments after the one left out are left out too",
       {{"in.txt", kReport}, {"out.txt", kPrecious}},
       {"in.txt", "x y", "out.txt"},
       kOutputRefused,
       {{"in.txt", kReport}, {"out.txt", kPrecious}}},
      // A CR ended the DOS tail: the argument that holds one is left out.
      {"a carriage return in an argument",
       {{"in.txt", kReport}, {"out", kPrecious}},
       {"in.txt", "out\r.txt"},
       kOutputRefused,
       {{"in.txt", kReport}, {"out", kPrecious}}},
      // A tail longer than DOS could hold ends before the name cut short.
      {"a name that fits the tail exactly",
       {{"in.txt", kReport}},
       {"in.txt", at_limit},
       kShown,
       {{"in.txt", kReport}, {"out.txt", kBody}}},
      {"a name past the limit is dropped whole",
       {{"in.txt", kReport}, {"output", kPrecious}},
       {"in.txt", past_limit},
       kOutputRefused,
       {{"in.txt", kReport}, {"output", kPrecious}}},
      {"words after the dropped one are dropped too",
       {{"in.txt", kReport}},
       {"in.txt", Dots(60), "out.txt"},
       kOutputRefused,
       {{"in.txt", kReport}}},
      // A last dot with no extension after it is no part of the name (more
      // in portable_cases.cpp): an entry spelled with it on the host is
      // another file.
      {"a host entry spelled with the dot is another file",
       {{"in.", kReport}},
       {"in.", "out.txt"},
       kInputRefused,
       {{"in.", kReport}, {"out.txt", kInputRefused}}},
  };
  test_support::ExpectEndToEnd(cases, LaunchDrovalin);
}

}  // namespace
}  // namespace e2e
