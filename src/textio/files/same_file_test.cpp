// Opening for writing a file that is already open, under any of its names.
#include <gtest/gtest.h>

#include "test_support/text_files_fixture.h"

namespace textio {
namespace {

using platform::fake::Op;
using test_support::ErrorOf;

constexpr char kIn[] = "C:\\WORK\\IN.TXT";

class SameFileTest : public test_support::TextFilesTest {};

// A link to an open file, under any spelling, is refused before the output
// is even opened.
TEST_F(SameFileTest, AnotherNameOfAnOpenFileIsRefused) {
  fake_.AddDirectory("C:\\WORK\\SUB");
  fake_.AddFile(kIn, "keep\r\n");
  fake_.AddLink("C:\\WORK\\LINK.TXT", kIn);
  fake_.AddLink("C:\\WORK\\SUB\\LINK", "C:\\WORK\\LINK.TXT");
  OpenInput("IN.TXT");
  const std::size_t opens = fake_.CallsOf(Op::kOpen).size();
  for (const std::string name :
       {"LINK.TXT", "link.txt", "SUB\\..\\LINK.TXT", "SUB/LINK"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ErrorOf([&] { OpenOutput(name); }), core::kFileAlreadyOpen);
    EXPECT_FALSE(files_.IsOpen(2));
  }
  EXPECT_EQ(fake_.CallsOf(Op::kOpen).size(), opens);
  EXPECT_TRUE(fake_.CallsOf(Op::kWrite).empty());
  EXPECT_EQ(fake_.Contents(kIn), "keep\r\n");
}

TEST_F(SameFileTest, AFileOpenForWritingIsCheckedToo) {
  OpenOutput("OUT.TXT", 2);
  fake_.AddLink("C:\\WORK\\OTHER.TXT", "C:\\WORK\\OUT.TXT");
  EXPECT_EQ(ErrorOf([&] { OpenOutput("OTHER.TXT", 3); }),
            core::kFileAlreadyOpen);
  // Once closed, the link is an ordinary name of the file.
  files_.Close(2);
  OpenOutput("OTHER.TXT", 3);
  WriteLine("via the link", 3);
  files_.Close(3);
  EXPECT_EQ(fake_.Contents("C:\\WORK\\OUT.TXT"), "via the link\r\n");
}

// Devices are no files to protect: the null device can be read under one
// name and written under another.
TEST_F(SameFileTest, CharacterDevicesAreNotCompared) {
  fake_.AddDirectory("C:\\DEV");
  fake_.AddCharacterDevice("C:\\DEV\\NULL", "");
  fake_.AddLink("C:\\WORK\\NUL", "C:\\DEV\\NULL");
  OpenInput("\\DEV\\NULL");
  EXPECT_EQ(ErrorOf([&] { OpenOutput("NUL"); }), 0);
}

}  // namespace
}  // namespace textio
