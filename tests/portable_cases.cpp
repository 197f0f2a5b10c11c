#include "portable_cases.h"

#include "drovalin_runner.h"

namespace e2e {

namespace {

using test_support::EndToEndCase;
using test_support::Listing;

const std::string kPrecious = "someone else's file\r\n";
const std::string kUsage =
    "You forgot to specify the files to use\r\n"
    "The format is DROVALIN infile outfile\r\n";

// Each case of the table of refused names starts from the report in in.txt
// and an empty folder sub/, which it leaves as they were.
EndToEndCase InCommonFolder(const std::string& name,
                            const std::vector<std::string>& args,
                            const std::string& out, Listing created = {}) {
  const Listing common = {{"in.txt", kReport}, {"sub/", ""}};
  created.insert(common.begin(), common.end());
  return {name, common, args, out, created};
}

}  // namespace

std::vector<EndToEndCase> PortableCases(NewNames spelling) {
  // A file the program creates, `path` below the folder, spelled as the
  // host spells a new name in its last component.
  auto made = [spelling](std::string path) {
    for (std::size_t i = path.rfind('/') + 1; i < path.size(); ++i) {
      char& c = path[i];
      if (spelling == NewNames::kUpperCase && c >= 'a' && c <= 'z') {
        c = static_cast<char>(c - 'a' + 'A');
      } else if (spelling == NewNames::kLowerCase && c >= 'A' && c <= 'Z') {
        c = static_cast<char>(c - 'A' + 'a');
      }
    }
    return path;
  };
  return {
      // The main road, and how many names there are.
      {"no names", {{"in.txt", kReport}}, {}, kUsage, {{"in.txt", kReport}}},
      {"blank names", {}, {" ", "\t"}, kUsage, {}},
      {"main road",
       {{"in.txt", kReport}},
       {"in.txt", "out.txt"},
       kShown,
       {{"in.txt", kReport}, {made("out.txt"), kBody}}},
      // `--` first ends the options: -v is read, not emptied.
      {"-- first",
       {{"-v", kReport}},
       {"--", "-v", "out.txt"},
       kShown,
       {{"-v", kReport}, {made("out.txt"), kBody}}},
      {"one name",
       {{"in.txt", "HEADER1\r\nL2\r\n"}},
       {"in.txt"},
       "HEAD\r\n",
       {{"in.txt", "HEADER1\r\nL2\r\n"}}},
      {"three names",
       {{"in.txt", kReport}},
       {"in.txt", "out.txt", "third"},
       kShown,
       {{"in.txt", kReport}, {made("out.txt"), kBody}}},
      {"arguments of blanks only between the names",
       {{"in.txt", kReport}},
       {" ", "in.txt", "\t", "out.txt"},
       kShown,
       {{"in.txt", kReport}, {made("out.txt"), kBody}}},
      // Names and letter case.
      {"names in any case; a new file in the host's spelling",
       {{"In.Txt", kReport}},
       {"IN.TXT", "Out.Txt"},
       kShown,
       {{"In.Txt", kReport}, {made("out.txt"), kBody}}},
      {"an existing output in another case is replaced",
       {{"in.txt", kReport}, {"OUT.TXT", std::string(3000, 'o')}},
       {"in.txt", "out.txt"},
       kShown,
       {{"in.txt", kReport}, {"OUT.TXT", kBody}}},
      {"folders and dots",
       {{"sub/in.txt", kReport}, {"out/", ""}},
       {"./sub/../sub/in.txt", "out\\x.txt"},
       kShown,
       {{"sub/", ""},
        {"sub/in.txt", kReport},
        {"out/", ""},
        {made("out/x.txt"), kBody}}},
      // A last dot with no extension after it is no part of the name.
      {"IN. is IN, OUT. creates a new file",
       {{"in", kReport}},
       {"in.", "OUT."},
       kShown,
       {{"in", kReport}, {made("out"), kBody}}},
      {"OUT. replaces OUT",
       {{"in.txt", kReport}, {"OUT", kPrecious}},
       {"in.txt", "out."},
       kShown,
       {{"in.txt", kReport}, {"OUT", kBody}}},
      {"a folder with the dot",
       {{"sub/in.txt", kReport}},
       {"sub./in.txt", "sub./out."},
       kShown,
       {{"sub/", ""}, {"sub/in.txt", kReport}, {made("sub/out"), kBody}}},
      // What cannot be opened.
      {"missing input",
       {},
       {"in.txt", "out.txt"},
       kInputRefused,
       {{made("out.txt"), kInputRefused}}},
      {"same file twice",
       {{"in.txt", kReport}},
       {"in.txt", "IN.TXT"},
       kOutputRefused,
       {{"in.txt", kReport}}},
      {"IN. and IN are the same file",
       {{"in", kReport}},
       {"in", "IN."},
       kOutputRefused,
       {{"in", kReport}}},
      {"missing folder for the output",
       {{"in.txt", kReport}},
       {"in.txt", "nodir/out.txt"},
       kOutputRefused,
       {{"in.txt", kReport}}},
      {"a folder as the output",
       {{"in.txt", kReport}, {"dir/", ""}},
       {"in.txt", "dir"},
       kOutputRefused,
       {{"in.txt", kReport}, {"dir/", ""}}},
      {"a folder as the input",
       {{"dir/", ""}},
       {"dir", "out.txt"},
       kInputRefused,
       {{"dir/", ""}, {made("out.txt"), kInputRefused}}},
      // A quote is a character of the name, which the DOS rules refuse.
      {"a quoted name is the name with its quotes",
       {{"in.txt", kReport}, {"out.txt", kPrecious}},
       {"in.txt", "\"out.txt\""},
       kOutputRefused,
       {{"in.txt", kReport}, {"out.txt", kPrecious}}},
      // Names the DOS rules refuse or fit, and DOS's devices.
      InCommonFolder("output name with a plus", {"in.txt", "a+b.txt"},
                     kOutputRefused),
      InCommonFolder("output name too long to fit",
                     {"in.txt", "longfilename.txt"}, kOutputRefused),
      InCommonFolder("wildcard in the output name", {"in.txt", "out*.txt"},
                     kOutputRefused),
      InCommonFolder("dots only", {"in.txt", "..."}, kOutputRefused),
      InCommonFolder("refused input still creates the output",
                     {"in+.txt", "out.txt"}, kInputRefused,
                     {{made("out.txt"), kInputRefused}}),
      InCommonFolder("a fitted name", {"in.txt", "abcdefghijkl"}, kShown,
                     {{made("abcdefgh.ijk"), kBody}}),
      InCommonFolder("NUL", {"in.txt", "nul"}, kShown),
      InCommonFolder("NUL with an extension in a folder",
                     {"in.txt", "SUB\\NUL.TXT"}, kShown),
      InCommonFolder("NUL in a missing folder", {"in.txt", "nodir\\nul"},
                     kOutputRefused),
      InCommonFolder("NUL as input", {"nul", "out.txt"}, "",
                     {{made("out.txt"), ""}}),
      InCommonFolder("PIPE:", {"in.txt", "pipe:"}, kOutputRefused),
      // Drive D: is not there on either machine the tests run on.
      InCommonFolder("a drive that is not there", {"in.txt", "d:\\out.txt"},
                     kOutputRefused),
      InCommonFolder("a drive with no current directory",
                     {"d:in.txt", "out.txt"}, kInputRefused,
                     {{made("out.txt"), kInputRefused}}),
  };
}

}  // namespace e2e
