// The contract of the platform seam: what every platform does, one row per
// behaviour, run over each machine in `Machines`. A platform joins with its
// machine (test_support/machine.h) in that list. A row that needs what a
// machine cannot set up is skipped for it, with the reason.
//
// Conditions no machine here can produce are left out: kLockViolation (no
// mandatory locks on Linux; on Windows a region another program locked),
// kDiskFull at a close (no local file system holds bytes it then has no room
// for), and the hardware failures other than kUnknownUnit (not ready, medium
// not recognised, write fault, out of paper, other), which need hardware that
// fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/host_inquiry.h"
#include "platform/platform.h"
#include "test_support/fake_machine.h"
#include "test_support/machine.h"
#if defined(_WIN32)
#include "test_support/win32_machine.h"
#else
#include "test_support/posix_machine.h"
#endif

namespace platform {

// Failures name the condition and the kind of entry. A switch, so that a
// value the enum gains is a warning here until it has its name.
#define NAME_CASE(value) \
  case value:            \
    return #value

const char* NameOf(Condition condition) {
  switch (condition) {
    NAME_CASE(Condition::kOk);
    NAME_CASE(Condition::kFileNotFound);
    NAME_CASE(Condition::kPathNotFound);
    NAME_CASE(Condition::kNoFreeHandle);
    NAME_CASE(Condition::kAccessDenied);
    NAME_CASE(Condition::kSharingViolation);
    NAME_CASE(Condition::kLockViolation);
    NAME_CASE(Condition::kDirectoryFull);
    NAME_CASE(Condition::kDiskFull);
    NAME_CASE(Condition::kUnknownReason);
    NAME_CASE(Condition::kNotReady);
    NAME_CASE(Condition::kWriteProtected);
    NAME_CASE(Condition::kUnknownUnit);
    NAME_CASE(Condition::kMediaUnrecognised);
    NAME_CASE(Condition::kWriteFault);
    NAME_CASE(Condition::kOutOfPaper);
    NAME_CASE(Condition::kHardwareFailure);
  }
  return "a Condition out of range";
}

const char* NameOf(EntryKind kind) {
  switch (kind) {
    NAME_CASE(EntryKind::kMissing);
    NAME_CASE(EntryKind::kFile);
    NAME_CASE(EntryKind::kFolder);
    NAME_CASE(EntryKind::kPipe);
    NAME_CASE(EntryKind::kDevice);
    NAME_CASE(EntryKind::kTerminal);
    NAME_CASE(EntryKind::kNullDevice);
    NAME_CASE(EntryKind::kDescriptor);
  }
  return "an EntryKind out of range";
}

#undef NAME_CASE

void PrintTo(Condition condition, std::ostream* out) {
  *out << NameOf(condition);
}
void PrintTo(EntryKind kind, std::ostream* out) { *out << NameOf(kind); }

namespace {

using test_support::Machine;

// What a look-up says an opening for reading, one for writing and a
// creation would meet.
struct Answers {
  Condition read;
  Condition write;
  Condition create;
  bool operator==(const Answers&) const = default;
};
Answers AnswersOf(const HostEntry& entry) {
  return {entry.read, entry.write, entry.create};
}
void PrintTo(const Answers& a, std::ostream* out) {
  *out << "read " << NameOf(a.read) << ", write " << NameOf(a.write)
       << ", create " << NameOf(a.create);
}

constexpr std::size_t kBlock = 512;
// A name that reaches no unit: "Device unavailable" whatever is asked.
constexpr Answers kNoUnit = {Condition::kUnknownUnit, Condition::kUnknownUnit,
                             Condition::kUnknownUnit};

// Skips the row for this machine, saying why, when it cannot set up what
// the row needs.
#define SKIP_UNLESS_SET_UP(setup) \
  if (const test_support::Unsupported why = (setup); why) GTEST_SKIP() << *why

// Bytes of every value, 00h and 1Ah among them, in no simple period.
std::string Pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) {
    bytes[i] = static_cast<char>((i * 131 + i / 509) & 0xff);
  }
  return bytes;
}

std::string Upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// The entries a folder should hold, as the machine spells them: those it
// set up, and those the program created.
std::vector<std::string> Spelled(Machine& m,
                                 const std::vector<std::string>& set_up,
                                 const std::vector<std::string>& created = {}) {
  std::vector<std::string> names;
  for (const std::string& name : set_up) {
    names.push_back(m.SpellingOfSetUp(name));
  }
  for (const std::string& name : created) {
    names.push_back(m.SpellingOfCreated(name));
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Equal bytes; a failure tells the sizes and where the bytes first differ
// rather than showing them.
::testing::AssertionResult SameBytes(const std::optional<std::string>& got,
                                     const std::string& expected) {
  if (!got) return ::testing::AssertionFailure() << "there is no such file";
  if (*got == expected) return ::testing::AssertionSuccess();
  const auto [at, ignored] =
      std::mismatch(got->begin(), got->end(), expected.begin(), expected.end());
  return ::testing::AssertionFailure()
         << got->size() << " bytes, " << expected.size()
         << " expected; they differ from byte " << (at - got->begin()) << " on";
}

bool SameFile(const FileIdentity& a, const FileIdentity& b) {
  return a.device == b.device && a.inode == b.inode;
}

Handle Opened(Platform& host, const std::string& full_name, Access access) {
  Handle handle = -1;
  EXPECT_EQ(host.Open(full_name, access, &handle), Condition::kOk) << full_name;
  return handle;
}

// Everything a handle still gives, `block` bytes at a time.
std::string ReadToEnd(Platform& host, Handle handle,
                      std::size_t block = kBlock) {
  std::string bytes;
  std::string buffer(block, '\0');
  for (;;) {
    std::size_t got = 0;
    EXPECT_EQ(host.Read(handle, buffer.data(), block, &got), Condition::kOk);
    if (got == 0) return bytes;
    EXPECT_LE(got, block);
    bytes.append(buffer, 0, got);
  }
}

// Writes `bytes` in blocks, each taken whole.
void WriteAll(Platform& host, Handle handle, const std::string& bytes) {
  for (std::size_t at = 0; at < bytes.size(); at += kBlock) {
    const std::size_t size = std::min(kBlock, bytes.size() - at);
    std::size_t written = 0;
    ASSERT_EQ(host.Write(handle, bytes.data() + at, size, &written),
              Condition::kOk);
    ASSERT_EQ(written, size) << "at " << at;
  }
}

std::string FileOf(Platform& host, const std::string& full_name) {
  const Handle handle = Opened(host, full_name, Access::kRead);
  std::string bytes = ReadToEnd(host, handle);
  host.Close(handle);
  return bytes;
}

// The look-up of a name, then the calls it foresees: it answers what Open
// (for reading, then writing) and Create then answer, and changes nothing
// in the working folder. Create comes last: it may empty a file.
HostEntry LookUpThenCall(Machine& m, const std::string& name) {
  HostPlatform& host = m.platform();
  const std::vector<std::string> before = m.Entries("");
  const HostEntry entry = host.LookUp(name);
  EXPECT_EQ(m.Entries(""), before) << "the look-up changed the folder";
  Handle handle = -1;
  const Condition read = host.Open(name, Access::kRead, &handle);
  if (read == Condition::kOk) host.Close(handle);
  EXPECT_EQ(entry.read, read) << "foreseen for reading";
  const Condition write = host.Open(name, Access::kWrite, &handle);
  if (write == Condition::kOk) host.Close(handle);
  EXPECT_EQ(entry.write, write) << "foreseen for writing";
  const Condition create = host.Create(name, &handle);
  if (create == Condition::kOk) host.Close(handle);
  EXPECT_EQ(entry.create, create) << "foreseen for creating";
  return entry;
}

template <typename MachineType>
class PlatformContract : public ::testing::Test {
 protected:
  MachineType machine_;
};

struct MachineName {
  template <typename MachineType>
  static std::string GetName(int) {
    return MachineType::kName;
  }
};

// Every platform the seam has, by its machine; the host's own is built for
// that host alone.
#if defined(_WIN32)
using HostMachine = test_support::Win32Machine;
#else
using HostMachine = test_support::PosixMachine;
#endif
using Machines = ::testing::Types<test_support::FakeMachine, HostMachine>;
TYPED_TEST_SUITE(PlatformContract, Machines, MachineName);

// --- Files: create, write, cut, read, close.

TYPED_TEST(PlatformContract, CreateMakesAnEmptyFileOrEmptiesOne) {
  Machine& m = this->machine_;
  HostPlatform& host = m.platform();
  m.AddFile("old.txt", "old contents");
  for (const std::string relative : {"new.txt", "old.txt"}) {
    SCOPED_TRACE(relative);
    Handle handle = -1;
    ASSERT_EQ(host.Create(m.Full(Upper(relative)), &handle), Condition::kOk);
    EXPECT_EQ(m.Contents(relative), "");
    const DeviceInfo info = host.GetDeviceInfo(handle);
    EXPECT_FALSE(info.character_device || info.console_input ||
                 info.console_output || info.display_terminal);
    WriteAll(host, handle, "fresh");
    EXPECT_EQ(host.Close(handle), Condition::kOk);
    EXPECT_EQ(m.Contents(relative), "fresh");
  }
  EXPECT_EQ(m.Entries(""), Spelled(m, {"old.txt"}, {"new.txt"}));
}

// A handle opened for writing stands at the file's start and cuts nothing;
// a write of zero bytes cuts the file where the handle stands.
TYPED_TEST(PlatformContract, WritesGoWhereTheHandleStandsAndZeroBytesCut) {
  Machine& m = this->machine_;
  HostPlatform& host = m.platform();
  const std::string old = Pattern(4 * kBlock);
  const std::string block = std::string(kBlock + 88, 'b');
  struct Case {
    std::string what;
    std::vector<std::string> writes;  // "" is the zero-byte write
    std::string file;
  };
  const std::vector<Case> cases = {
      {"opening changes nothing", {}, old},
      {"bytes replace those where the handle stands",
       {"AB"},
       "AB" + old.substr(2)},
      {"and go on past the end",
       {old.substr(0, 2000), std::string(100, 'x')},
       old.substr(0, 2000) + std::string(100, 'x')},
      {"a zero-byte write at the start empties the file", {""}, ""},
      {"after bytes it cuts behind them", {"AB", ""}, "AB"},
      {"and writing goes on from there", {"AB", "", "CD"}, "ABCD"},
      {"beyond a block", {block, ""}, block},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m.AddFile("file.txt", old);
    const Handle handle = Opened(host, m.Full("FILE.TXT"), Access::kWrite);
    for (const std::string& bytes : c.writes) {
      std::size_t written = 99;
      EXPECT_EQ(host.Write(handle, bytes.data(), bytes.size(), &written),
                Condition::kOk);
      EXPECT_EQ(written, bytes.size());
    }
    EXPECT_EQ(host.Close(handle), Condition::kOk);
    EXPECT_TRUE(SameBytes(m.Contents("file.txt"), c.file));
  }
}

// Each handle has a position of its own; a block read gives what is left
// up to its size, and at the end nothing, as often as it is asked.
TYPED_TEST(PlatformContract, ReadsGiveTheFileInBlocksThenNothing) {
  Machine& m = this->machine_;
  HostPlatform& host = m.platform();
  const std::string bytes = Pattern(2 * kBlock + 276);
  m.AddFile("in.txt", bytes);
  m.AddFile("empty.txt", "");
  const Handle a = Opened(host, m.Full("IN.TXT"), Access::kRead);
  const Handle b = Opened(host, m.Full("IN.TXT"), Access::kRead);
  EXPECT_NE(a, b);
  std::string buffer(kBlock, '\0');
  std::string got_bytes;
  for (const std::size_t expected :
       {kBlock, kBlock, std::size_t{276}, std::size_t{0}, std::size_t{0}}) {
    std::size_t got = 99;
    EXPECT_EQ(host.Read(a, buffer.data(), kBlock, &got), Condition::kOk);
    EXPECT_EQ(got, expected);
    got_bytes.append(buffer, 0, got);
  }
  EXPECT_TRUE(SameBytes(got_bytes, bytes));
  EXPECT_TRUE(SameBytes(ReadToEnd(host, b, 1000), bytes));
  EXPECT_EQ(FileOf(host, m.Full("EMPTY.TXT")), "");
  EXPECT_EQ(host.Close(a), Condition::kOk);
  EXPECT_EQ(host.Close(b), Condition::kOk);
}

// Past the first 64 KiB, which a host may hold before they reach the file:
// after the close every byte is there.
TYPED_TEST(PlatformContract, WritesInBlocksReachTheFileWhole) {
  Machine& m = this->machine_;
  HostPlatform& host = m.platform();
  const std::string bytes = Pattern(300 * kBlock + 100);
  Handle handle = -1;
  ASSERT_EQ(host.Create(m.Full("OUT.TXT"), &handle), Condition::kOk);
  // Only standard output takes a line with its line end in one call.
  EXPECT_FALSE(host.WriteWithLineEnd(handle, "line", 4));
  WriteAll(host, handle, bytes);
  EXPECT_EQ(host.Close(handle), Condition::kOk);
  EXPECT_TRUE(SameBytes(m.Contents("out.txt"), bytes));
}

TYPED_TEST(PlatformContract, AClosedHandleIsRefusedEverywhere) {
  Machine& m = this->machine_;
  HostPlatform& host = m.platform();
  m.AddFile("in.txt", "abc");
  const Handle handle = Opened(host, m.Full("IN.TXT"), Access::kRead);
  ASSERT_EQ(host.Close(handle), Condition::kOk);
  EXPECT_EQ(host.Close(handle), Condition::kUnknownReason);
  char buffer[8];
  std::size_t done = 99;
  EXPECT_EQ(host.Read(handle, buffer, sizeof buffer, &done),
            Condition::kUnknownReason);
  EXPECT_EQ(done, 0u);
  done = 99;
  EXPECT_EQ(host.Write(handle, "x", 1, &done), Condition::kUnknownReason);
  EXPECT_EQ(done, 0u);
  EXPECT_FALSE(host.ReadsInPlace(handle));
  FileIdentity id;
  EXPECT_EQ(host.IdentifyHandle(handle, &id), Condition::kUnknownReason);
  EXPECT_EQ(host.SetRawMode(handle), Condition::kUnknownReason);
  EXPECT_EQ(host.SetUpSerialPort(handle, SerialSettings{}),
            Condition::kUnknownReason);
  const DeviceInfo info = host.GetDeviceInfo(handle);
  EXPECT_FALSE(info.character_device || info.console_input ||
               info.console_output || info.display_terminal);
  EXPECT_EQ(m.Contents("in.txt"), "abc");
}

TYPED_TEST(PlatformContract, AHandleOnlyReadsOrOnlyWrites) {
  Machine& m = this->machine_;
  HostPlatform& host = m.platform();
  m.AddFile("file.txt", "abc");
  const Handle in = Opened(host, m.Full("FILE.TXT"), Access::kRead);
  const Handle out = Opened(host, m.Full("FILE.TXT"), Access::kWrite);
  std::size_t done = 99;
  EXPECT_NE(host.Write(in, "xyz", 3, &done), Condition::kOk);
  EXPECT_EQ(done, 0u);
  EXPECT_NE(host.Write(in, "", 0, &done), Condition::kOk);  // no cut either
  char buffer[8];
  done = 99;
  EXPECT_NE(host.Read(out, buffer, sizeof buffer, &done), Condition::kOk);
  EXPECT_EQ(done, 0u);
  host.Close(in);
  host.Close(out);
  EXPECT_EQ(m.Contents("file.txt"), "abc");
}

// Where a host reads ahead, the bytes read in place, mixed with Read, are
// the file's in order, and the end and the refusals are Read's.
TYPED_TEST(PlatformContract, ReadingInPlaceGivesWhatReadGives) {
  Machine& m = this->machine_;
  HostPlatform& host = m.platform();
  const std::string bytes = Pattern(300 * kBlock + 3);
  m.AddFile("in.txt", bytes);
  const Handle handle = Opened(host, m.Full("IN.TXT"), Access::kRead);
  if (!host.ReadsInPlace(handle)) {
    host.Close(handle);
    GTEST_SKIP() << "this platform reads nothing in place";
  }
  std::string got_bytes;
  std::string buffer(kBlock, '\0');
  for (bool in_place = false;; in_place = !in_place) {
    std::size_t got = 99;
    if (in_place) {
      const char* data = nullptr;
      ASSERT_EQ(host.ReadInPlace(handle, &data, &got), Condition::kOk);
      got_bytes.append(data, got);
    } else {
      ASSERT_EQ(host.Read(handle, buffer.data(), kBlock, &got), Condition::kOk);
      got_bytes.append(buffer, 0, got);
    }
    if (got == 0) break;
  }
  EXPECT_TRUE(SameBytes(got_bytes, bytes));
  const char* data = nullptr;
  std::size_t got = 99;
  EXPECT_EQ(host.ReadInPlace(handle, &data, &got), Condition::kOk);
  EXPECT_EQ(got, 0u);
  ASSERT_EQ(host.Close(handle), Condition::kOk);
  EXPECT_EQ(host.ReadInPlace(handle, &data, &got), Condition::kUnknownReason);
}

// Bytes placed in a window the host offers, then written from there, reach
// the file as any written bytes do; those placed past the block, as a line
// across the blocks' edge is, stay where they lie through the write. The
// blocks go out by Write and WriteWindow and by WriteAndPlace in turn.
TYPED_TEST(PlatformContract, WritingInPlaceGivesWhatWriteGives) {
  Machine& m = this->machine_;
  HostPlatform& host = m.platform();
  const std::string bytes = Pattern(300 * kBlock);
  const std::string_view all = bytes;
  Handle handle = -1;
  ASSERT_EQ(host.Create(m.Full("OUT.TXT"), &handle), Condition::kOk);
  int windows = 0;
  char* window = host.WriteWindow(handle, 2 * kBlock);
  for (std::size_t at = 0; at < bytes.size(); at += kBlock) {
    const std::string_view past =
        all.substr(at + kBlock, at + kBlock < all.size() ? kBlock / 3 : 0);
    const char* block = bytes.data() + at;
    if (window != nullptr) {
      ++windows;
      std::memcpy(window, block, kBlock + past.size());
      block = window;
    }
    std::size_t written = 0;
    char* next = nullptr;
    if (at / kBlock % 2 == 0) {
      ASSERT_EQ(host.Write(handle, block, kBlock, &written), Condition::kOk);
      next = host.WriteWindow(handle, 2 * kBlock);
    } else {
      ASSERT_EQ(host.WriteAndPlace(handle, block, kBlock, &written, 2 * kBlock,
                                   &next),
                Condition::kOk);
    }
    ASSERT_EQ(written, kBlock);
    if (window != nullptr) {
      EXPECT_EQ(std::string_view(window + kBlock, past.size()), past)
          << "block at " << at;
    }
    window = next;
  }
  EXPECT_EQ(host.Close(handle), Condition::kOk);
  EXPECT_TRUE(SameBytes(m.Contents("out.txt"), bytes));
  if (windows == 0) GTEST_SKIP() << "this platform offered no window";
}

// --- Names.

// '\' and '/' alike, and a component ending in a dot is the name without
// it; a created file gets the host's spelling of a new name, an existing
// one keeps its own.
TYPED_TEST(PlatformContract, NamesMatchEntriesInAnyLetterCase) {
  Machine& m = this->machine_;
  HostPlatform& host = m.platform();
  m.AddFile("Sub Dir/In.Txt", "in");
  m.AddFile("plain", "plain");
  m.AddFile("sub/in", "dotless");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"SUB DIR\\IN.TXT", "in"}, {"SUB DIR/IN.TXT", "in"},
      {"sub dir\\in.txt", "in"}, {"PLAIN", "plain"},
      {"PLAIN.", "plain"},       {"SUB.\\IN.", "dotless"},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(FileOf(host, m.Full(name)), bytes);
  }
  for (const std::string name : {"SUB DIR\\NEW.TXT", "OUT."}) {
    Handle handle = -1;
    ASSERT_EQ(host.Create(m.Full(name), &handle), Condition::kOk) << name;
    host.Close(handle);
  }
  const Handle handle = Opened(host, m.Full("SUB DIR\\IN.TXT"), Access::kWrite);
  WriteAll(host, handle, "IN");
  host.Close(handle);
  EXPECT_EQ(m.Contents("Sub Dir/In.Txt"), "IN");
  EXPECT_EQ(m.Entries("Sub Dir"), Spelled(m, {"In.Txt"}, {"new.txt"}));
  EXPECT_EQ(m.Entries(""), Spelled(m, {"Sub Dir", "plain", "sub"}, {"out"}));
}

TYPED_TEST(PlatformContract,
           LowerCaseWinsThenUpperCaseThenTheFirstInByteOrder) {
  Machine& m = this->machine_;
  HostPlatform& host = m.platform();
  SKIP_UNLESS_SET_UP(m.KeepsLetterCase());
  struct Case {
    std::vector<std::string> entries;
    std::string wins;
  };
  const std::vector<Case> cases = {
      {{"File.Txt"}, "File.Txt"},
      {{"FILE.TXT", "File.txt", "file.txt"}, "file.txt"},
      {{"File.txt", "FILE.TXT"}, "FILE.TXT"},
      {{"File.txt", "FiLe.txt"}, "FiLe.txt"},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].wins);
    const std::string folder = "case" + std::to_string(i);
    for (const std::string& entry : cases[i].entries) {
      m.AddFile(folder + "/" + entry, entry);
    }
    EXPECT_EQ(FileOf(host, m.Full(Upper(folder) + "\\FILE.TXT")),
              cases[i].wins);
  }
  // Folders too.
  m.AddFile("Dir/x.txt", "Dir");
  m.AddFile("dir/x.txt", "dir");
  EXPECT_EQ(FileOf(host, m.Full("DIR\\X.TXT")), "dir");
}

// Open (either access), Identify and the look-up answer alike; Create makes
// only what a folder that is there can hold.
TYPED_TEST(PlatformContract, NamesThatReachNothing) {
  Machine& m = this->machine_;
  HostPlatform& host = m.platform();
  m.AddFile("plain.txt", "p");
  m.AddFolder("sub");
  struct Case {
    std::string name;
    Condition open;
    Condition create;
  };
  const std::vector<Case> cases = {
      {m.Full("MISSING.TXT"), Condition::kFileNotFound, Condition::kOk},
      {m.Full("NODIR\\X.TXT"), Condition::kPathNotFound,
       Condition::kPathNotFound},
      {m.Full("PLAIN.TXT\\X"), Condition::kPathNotFound,
       Condition::kPathNotFound},  // a file is no folder
      {m.Full("PLAIN.TXT\\"), Condition::kPathNotFound,
       Condition::kPathNotFound},
      {m.Full("SUB\\\\X.TXT"), Condition::kPathNotFound,
       Condition::kPathNotFound},  // a folder with no name
      {m.Full("NODIR\\NUL"), Condition::kPathNotFound,
       Condition::kPathNotFound},  // a device only in a folder that is there
      {m.Full("NEW\\"), Condition::kPathNotFound,
       Condition::kPathNotFound},  // no folder is made, and no file
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FileIdentity id;
    EXPECT_EQ(host.Identify(c.name, &id), c.open);
    const HostEntry entry = LookUpThenCall(m, c.name);
    EXPECT_EQ(entry.kind, EntryKind::kMissing);
    EXPECT_EQ(AnswersOf(entry), (Answers{c.open, c.open, c.create}));
  }
  EXPECT_EQ(m.Entries(""), Spelled(m, {"plain.txt", "sub"}, {"missing.txt"}));
  EXPECT_EQ(m.Entries("sub"), Spelled(m, {}));
}

// --- Read-only files and folders.

// No write bit means read-only, also for the superuser, under a link too.
TYPED_TEST(PlatformContract, AReadOnlyFileIsNeverWritten) {
  Machine& m = this->machine_;
  HostPlatform& host = m.platform();
  m.AddFile("ro.txt", "keep");
  m.MakeReadOnly("ro.txt");
  std::vector<std::string> names = {"RO.TXT"};
  if (!m.AddLink("ro-link.txt", "ro.txt")) names.push_back("RO-LINK.TXT");
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const HostEntry entry = LookUpThenCall(m, m.Full(name));
    EXPECT_EQ(entry.write, Condition::kAccessDenied);
    EXPECT_EQ(entry.create, Condition::kAccessDenied);
    EXPECT_TRUE(entry.read_only);
    EXPECT_EQ(FileOf(host, m.Full(name)), "keep");
  }
  EXPECT_EQ(m.Contents("ro.txt"), "keep");
}

TYPED_TEST(PlatformContract, AFolderIsNoFile) {
  Machine& m = this->machine_;
  HostPlatform& host = m.platform();
  m.AddFolder("sub");
  m.AddFile("file.txt", "f");
  for (const std::string& name :
       std::vector<std::string>{m.Full("SUB"), m.Full("SUB\\"), "C:\\"}) {
    SCOPED_TRACE(name);
    const HostEntry entry = LookUpThenCall(m, name);
    EXPECT_EQ(entry.kind, EntryKind::kFolder);
    EXPECT_EQ(AnswersOf(entry),
              (Answers{Condition::kAccessDenied, Condition::kAccessDenied,
                       Condition::kAccessDenied}));
  }
  // A folder is a host file of its own, which no file is the same as.
  FileIdentity folder;
  FileIdentity file;
  ASSERT_EQ(host.Identify(m.Full("SUB"), &folder), Condition::kOk);
  ASSERT_EQ(host.Identify(m.Full("FILE.TXT"), &file), Condition::kOk);
  EXPECT_FALSE(folder.character_device);
  EXPECT_FALSE(SameFile(folder, file));
  EXPECT_EQ(m.Entries("sub"), Spelled(m, {}));
}

// --- Looking up.

// LookUp answers what Open and Create then do, and says what is there,
// without changing anything, for every kind of entry a machine can hold: a
// file, a read-only one, one under a link, a folder, a name not there in a
// folder that is, a name in a folder that is not, NUL, a FIFO, a descriptor
// the program holds.
TYPED_TEST(PlatformContract, LookUpAnswersAsTheCallsThatFollowIt) {
  Machine& m = this->machine_;
  HostPlatform& host = m.platform();
  m.AddFile("in.txt", "abc");
  m.AddFile("ro.txt", "keep");
  m.MakeReadOnly("ro.txt");
  m.AddFolder("sub");
  struct Case {
    std::string name;
    EntryKind kind;
  };
  std::vector<Case> cases = {
      {m.Full("IN.TXT"), EntryKind::kFile},
      {m.Full("RO.TXT"), EntryKind::kFile},
      {m.Full("SUB"), EntryKind::kFolder},
      {m.Full("NEW.TXT"), EntryKind::kMissing},
      {m.Full("NODIR\\NEW.TXT"), EntryKind::kMissing},
      {m.Full("IN.TXT\\NEW.TXT"), EntryKind::kMissing},
      {m.Full("NUL"), EntryKind::kNullDevice},
  };
  // What only some machines hold, each looked up as it is set up: a later
  // Create would empty the file a link or descriptor stands for.
  if (!m.AddLink("link.txt", "in.txt")) {
    cases.push_back({m.Full("LINK.TXT"), EntryKind::kFile});
  }
  if (!m.AddPipe("fifo")) cases.push_back({m.Full("FIFO"), EntryKind::kPipe});
  std::vector<std::string> descriptor;
  if (!m.HeldDescriptor("held", &descriptor)) {
    cases.push_back({descriptor.front(), EntryKind::kDescriptor});
  }
  // Before the creations below empty it.
  const HostEntry in = host.LookUp(m.Full("IN.TXT"));
  EXPECT_FALSE(in.read_only);
  EXPECT_EQ(in.size_bytes, 3u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FileIdentity identity;
    const Condition identified = host.Identify(c.name, &identity);
    const HostEntry entry = LookUpThenCall(m, c.name);
    EXPECT_EQ(entry.kind, c.kind);
    if (c.kind != EntryKind::kMissing) {
      ASSERT_EQ(identified, Condition::kOk);
      EXPECT_TRUE(SameFile(entry.identity, identity));
    }
  }
  EXPECT_TRUE(host.LookUp(m.Full("RO.TXT")).read_only);
  EXPECT_EQ(host.LookUp(m.Full("NODIR\\NEW.TXT")).missing_folder,
            Upper(m.Full("NODIR")));
  // A file is no folder.
  EXPECT_EQ(host.LookUp(m.Full("IN.TXT\\NEW.TXT")).missing_folder,
            Upper(m.Full("IN.TXT")));
  if (!descriptor.empty()) {
    const HostEntry held = host.LookUp(descriptor.front());
    EXPECT_EQ(held.held, EntryKind::kFile);
    EXPECT_EQ(held.create, Condition::kPathNotFound);  // nothing made there
  }
}

// --- Same file.

// Identify of a name and IdentifyHandle of a handle open on it agree, for
// every spelling of the name, and differ for another file.
TYPED_TEST(PlatformContract, AnotherSpellingIsTheSameFile) {
  Machine& m = this->machine_;
  HostPlatform& host = m.platform();
  m.AddFile("in.txt", "in");
  m.AddFile("other.txt", "other");
  const Handle in = Opened(host, m.Full("IN.TXT"), Access::kRead);
  FileIdentity open;
  ASSERT_EQ(host.IdentifyHandle(in, &open), Condition::kOk);
  EXPECT_FALSE(open.character_device);
  std::string slashed = m.Full("IN.TXT");
  std::replace(slashed.begin(), slashed.end(), '\\', '/');
  for (const std::string& name :
       {m.Full("IN.TXT"), m.Full("in.txt"), m.Full("IN.TXT."), slashed}) {
    SCOPED_TRACE(name);
    FileIdentity id;
    ASSERT_EQ(host.Identify(name, &id), Condition::kOk);
    EXPECT_TRUE(SameFile(id, open));
    EXPECT_FALSE(id.character_device);
  }
  FileIdentity other;
  ASSERT_EQ(host.Identify(m.Full("OTHER.TXT"), &other), Condition::kOk);
  EXPECT_FALSE(SameFile(other, open));
  // Handles for writing, and of a created file, are identified alike.
  const Handle out = Opened(host, m.Full("OTHER.TXT"), Access::kWrite);
  Handle created = -1;
  ASSERT_EQ(host.Create(m.Full("NEW.TXT"), &created), Condition::kOk);
  for (const auto& [handle, name] :
       {std::pair{out, "OTHER.TXT"}, std::pair{created, "NEW.TXT"}}) {
    SCOPED_TRACE(name);
    FileIdentity of_handle;
    FileIdentity of_name;
    ASSERT_EQ(host.IdentifyHandle(handle, &of_handle), Condition::kOk);
    ASSERT_EQ(host.Identify(m.Full(name), &of_name), Condition::kOk);
    EXPECT_TRUE(SameFile(of_handle, of_name));
    EXPECT_FALSE(SameFile(of_handle, open));
  }
  host.Close(in);
  host.Close(out);
  host.Close(created);
}

// A symbolic or hard link to a file, and a link standing for a folder on
// the way, reach the same file.
TYPED_TEST(PlatformContract, ALinkIsTheSameFile) {
  Machine& m = this->machine_;
  HostPlatform& host = m.platform();
  m.AddFile("in.txt", "in");
  m.AddFile("sub/deep.txt", "deep");
  SKIP_UNLESS_SET_UP(m.AddLink("soft.txt", "in.txt"));
  SKIP_UNLESS_SET_UP(m.AddHardLink("hard.txt", "in.txt"));
  SKIP_UNLESS_SET_UP(m.AddLink("linked", "sub"));
  const std::vector<std::pair<std::string, std::string>> pairs = {
      {"SOFT.TXT", "IN.TXT"},
      {"HARD.TXT", "IN.TXT"},
      {"LINKED\\DEEP.TXT", "SUB\\DEEP.TXT"},
  };
  for (const auto& [link, target] : pairs) {
    SCOPED_TRACE(link);
    const Handle handle = Opened(host, m.Full(target), Access::kRead);
    FileIdentity open;
    FileIdentity id;
    ASSERT_EQ(host.IdentifyHandle(handle, &open), Condition::kOk);
    ASSERT_EQ(host.Identify(m.Full(link), &id), Condition::kOk);
    EXPECT_TRUE(SameFile(id, open));
    host.Close(handle);
    EXPECT_EQ(FileOf(host, m.Full(link)), FileOf(host, m.Full(target)));
  }
}

// --- Devices.

// NUL, with any extension, in any folder that is there: it is a character
// device that is not the console, gives nothing and takes everything, and
// nothing of its name is ever created. Names that merely begin like a device
// name are files.
TYPED_TEST(PlatformContract, NulIsTheNullDeviceInEveryFolder) {
  Machine& m = this->machine_;
  HostPlatform& host = m.platform();
  m.AddFolder("sub");
  FileIdentity first;
  ASSERT_EQ(host.Identify(m.Full("NUL"), &first), Condition::kOk);
  EXPECT_TRUE(first.character_device);
  for (const std::string& name :
       std::vector<std::string>{m.Full("NUL"), m.Full("NUL.TXT"),
                                m.Full("SUB\\NUL.DAT"), "C:\\NUL"}) {
    SCOPED_TRACE(name);
    FileIdentity id;
    ASSERT_EQ(host.Identify(name, &id), Condition::kOk);
    EXPECT_TRUE(SameFile(id, first));
    const Handle in = Opened(host, name, Access::kRead);
    const DeviceInfo info = host.GetDeviceInfo(in);
    EXPECT_TRUE(info.character_device);
    EXPECT_FALSE(info.console_input || info.console_output ||
                 info.display_terminal);
    EXPECT_EQ(host.SetRawMode(in), Condition::kOk);
    EXPECT_EQ(ReadToEnd(host, in), "");
    EXPECT_EQ(host.Close(in), Condition::kOk);
    Handle out = -1;
    ASSERT_EQ(host.Create(name, &out), Condition::kOk);
    EXPECT_TRUE(host.GetDeviceInfo(out).character_device);
    for (const std::string bytes : {"abc", ""}) {
      std::size_t written = 99;
      EXPECT_EQ(host.Write(out, bytes.data(), bytes.size(), &written),
                Condition::kOk);
      EXPECT_EQ(written, bytes.size());
    }
    EXPECT_EQ(host.Close(out), Condition::kOk);
    out = Opened(host, name, Access::kWrite);
    WriteAll(host, out, "abc");
    EXPECT_EQ(host.Close(out), Condition::kOk);
  }
  EXPECT_EQ(m.Entries(""), Spelled(m, {"sub"}));
  EXPECT_EQ(m.Entries("sub"), Spelled(m, {}));
  for (const std::string name : {"NULL", "NUL1.TXT", "COM5", "LPT4", "CONX"}) {
    SCOPED_TRACE(name);
    Handle handle = -1;
    EXPECT_EQ(host.Open(m.Full(name), Access::kRead, &handle),
              Condition::kFileNotFound);
    ASSERT_EQ(host.Create(m.Full(name), &handle), Condition::kOk);
    EXPECT_FALSE(host.GetDeviceInfo(handle).character_device);
    host.Close(handle);
    EXPECT_EQ(m.Contents(Lower(name)), "");
  }
}

// Every reserved name whose device the machine lacks: whatever the
// extension and the folder, it cannot be opened or created, and is never
// taken for a disk file.
TYPED_TEST(PlatformContract, ADeviceThatIsNotThereIsAnUnknownUnit) {
  Machine& m = this->machine_;
  HostPlatform& host = m.platform();
  m.AddFolder("sub");
  std::vector<std::string> absent;
  for (const std::string name : {"CON", "AUX", "COM1", "COM2", "COM3", "COM4",
                                 "PRN", "LPT1", "LPT2", "LPT3"}) {
    if (!m.HasDevice(name)) absent.push_back(name);
  }
  if (absent.empty()) GTEST_SKIP() << "every device is there";
  for (const std::string& device : absent) {
    for (const std::string& name :
         {m.Full(device), m.Full(device + ".TXT"), m.Full("SUB\\" + device)}) {
      SCOPED_TRACE(name);
      const HostEntry entry = LookUpThenCall(m, name);
      EXPECT_EQ(AnswersOf(entry), kNoUnit);
      EXPECT_EQ(entry.kind,
                device == "CON" ? EntryKind::kTerminal : EntryKind::kDevice);
      // The node of a terminal may be there without the terminal.
      FileIdentity id;
      const Condition c = host.Identify(name, &id);
      EXPECT_TRUE(c == Condition::kUnknownUnit ||
                  (c == Condition::kOk && id.character_device));
    }
  }
  const std::vector<std::pair<DeviceUnit, std::string>> units = {
      {DeviceUnit::kTerminal, "CON"},  {DeviceUnit::kSerial1, "COM1"},
      {DeviceUnit::kSerial2, "COM2"},  {DeviceUnit::kPrinter1, "LPT1"},
      {DeviceUnit::kPrinter2, "LPT2"}, {DeviceUnit::kPrinter3, "LPT3"},
  };
  for (const auto& [unit, name] : units) {
    if (m.HasDevice(name)) continue;
    SCOPED_TRACE(name);
    const HostEntry entry = host.LookUpDevice(unit);
    EXPECT_EQ(entry.read, Condition::kUnknownUnit);
    EXPECT_EQ(entry.write, Condition::kUnknownUnit);
    Handle handle = -1;
    EXPECT_EQ(host.OpenDevice(unit, Access::kWrite, &handle),
              Condition::kUnknownUnit);
    EXPECT_EQ(host.OpenDevice(unit, Access::kRead, &handle),
              Condition::kUnknownUnit);
  }
  EXPECT_EQ(m.Entries(""), Spelled(m, {"sub"}));
  EXPECT_EQ(m.Entries("sub"), Spelled(m, {}));
}

// AUX is COM1 and PRN is LPT1; the four serial ports are four devices.
TYPED_TEST(PlatformContract, AuxIsCom1AndPrnIsLpt1) {
  Machine& m = this->machine_;
  HostPlatform& host = m.platform();
  for (const std::string name : {"COM1", "COM2", "COM3", "COM4", "LPT1"}) {
    if (!m.HasDevice(name)) (void)m.AddDevice(name);
  }
  auto identity = [&](const std::string& name) {
    FileIdentity id;
    EXPECT_EQ(host.Identify(m.Full(name), &id), Condition::kOk) << name;
    EXPECT_TRUE(id.character_device) << name;
    return id;
  };
  int pairs = 0;
  for (const auto& [alias, name] :
       {std::pair{"AUX", "COM1"}, std::pair{"PRN", "LPT1"}}) {
    if (!m.HasDevice(name)) continue;
    ++pairs;
    EXPECT_TRUE(SameFile(identity(alias), identity(name))) << alias;
  }
  std::vector<FileIdentity> ports;
  for (const std::string name : {"COM1", "COM2", "COM3", "COM4"}) {
    if (!m.HasDevice(name)) continue;
    const FileIdentity id = identity(name);
    for (const FileIdentity& other : ports) {
      EXPECT_FALSE(SameFile(id, other)) << name;
    }
    ports.push_back(id);
  }
  if (pairs == 0) GTEST_SKIP() << "neither COM1 nor LPT1 is there";
}

// The device names and the units of the device table reach one device.
TYPED_TEST(PlatformContract, DeviceNamesReachTheUnitsOfTheDeviceTable) {
  Machine& m = this->machine_;
  HostPlatform& host = m.platform();
  const std::vector<std::pair<DeviceUnit, std::string>> units = {
      {DeviceUnit::kTerminal, "CON"},  {DeviceUnit::kSerial1, "COM1"},
      {DeviceUnit::kSerial2, "COM2"},  {DeviceUnit::kPrinter1, "LPT1"},
      {DeviceUnit::kPrinter2, "LPT2"}, {DeviceUnit::kPrinter3, "LPT3"},
  };
  for (const auto& [unit, name] : units) {
    SCOPED_TRACE(name);
    SKIP_UNLESS_SET_UP(m.AddDevice(name));
    FileIdentity of_name;
    ASSERT_EQ(host.Identify(m.Full(name), &of_name), Condition::kOk);
    Handle handle = -1;
    ASSERT_EQ(host.OpenDevice(unit, Access::kWrite, &handle), Condition::kOk);
    FileIdentity of_unit;
    ASSERT_EQ(host.IdentifyHandle(handle, &of_unit), Condition::kOk);
    EXPECT_TRUE(SameFile(of_name, of_unit));
    EXPECT_TRUE(of_unit.character_device);
    EXPECT_TRUE(host.GetDeviceInfo(handle).character_device);
    EXPECT_EQ(host.Close(handle), Condition::kOk);
  }
}

// --- Disks and folders that refuse.

// A write that finds the disk full takes what fits and answers kOk; every
// later one takes nothing; the bytes taken are the file's. Blocks of 500
// bytes, so that the last one fits only in part; the larger disk fills past
// the first 64 KiB, which a host may hold.
TYPED_TEST(PlatformContract, AFullDiskShowsAsAShortWrite) {
  Machine& m = this->machine_;
  HostPlatform& host = m.platform();
  constexpr std::size_t kPiece = 500;
  for (const std::size_t disk_bytes : {16 * 1024, 256 * 1024}) {
    SCOPED_TRACE(disk_bytes);
    const std::string folder = "disk" + std::to_string(disk_bytes);
    std::size_t room = 0;
    SKIP_UNLESS_SET_UP(m.AddFillingFolder(folder, disk_bytes, &room));
    ASSERT_GT(room, 0u);
    ASSERT_NE(room % kPiece, 0u);
    const std::string bytes = Pattern(room + 2 * kPiece);
    Handle handle = -1;
    ASSERT_EQ(host.Create(m.Full(Upper(folder) + "\\OUT.TXT"), &handle),
              Condition::kOk);
    std::size_t total = 0;
    for (std::size_t written = kPiece; written == kPiece; total += written) {
      ASSERT_LT(total, bytes.size());
      ASSERT_EQ(host.Write(handle, bytes.data() + total, kPiece, &written),
                Condition::kOk);
    }
    EXPECT_EQ(total, room);
    std::size_t written = 99;
    EXPECT_EQ(host.Write(handle, bytes.data(), kPiece, &written),
              Condition::kOk);
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(host.Close(handle), Condition::kOk);
    EXPECT_TRUE(
        SameBytes(m.Contents(folder + "/out.txt"), bytes.substr(0, total)));
  }
}

TYPED_TEST(PlatformContract, AFolderWithNoRoomForAnEntryIsADirectoryFull) {
  Machine& m = this->machine_;
  SKIP_UNLESS_SET_UP(m.AddFullFolder("full"));
  EXPECT_EQ(LookUpThenCall(m, m.Full("FULL\\NEW.TXT")).create,
            Condition::kDirectoryFull);
  EXPECT_EQ(m.Entries("full"), Spelled(m, {}));
}

TYPED_TEST(PlatformContract, AWriteProtectedDiskIsReadOnly) {
  Machine& m = this->machine_;
  HostPlatform& host = m.platform();
  SKIP_UNLESS_SET_UP(m.AddWriteProtectedFolder("ro", "in.txt", "keep"));
  const HostEntry in = LookUpThenCall(m, m.Full("RO\\IN.TXT"));
  EXPECT_EQ(AnswersOf(in), (Answers{Condition::kOk, Condition::kWriteProtected,
                                    Condition::kWriteProtected}));
  EXPECT_EQ(LookUpThenCall(m, m.Full("RO\\NEW.TXT")).create,
            Condition::kWriteProtected);
  EXPECT_EQ(FileOf(host, m.Full("RO\\IN.TXT")), "keep");
  EXPECT_EQ(m.Entries("ro"), Spelled(m, {"in.txt"}));
}

// What another program holds so that it can be read but not written: on
// Windows a file it opened sharing only reading, on Linux a program that
// runs (Linux knows no other sharing).
TYPED_TEST(PlatformContract, AFileAnotherProgramHoldsIsASharingViolation) {
  Machine& m = this->machine_;
  std::string name;
  SKIP_UNLESS_SET_UP(m.FileInUse(&name));
  const HostEntry entry = LookUpThenCall(m, name);
  EXPECT_EQ(AnswersOf(entry),
            (Answers{Condition::kOk, Condition::kSharingViolation,
                     Condition::kSharingViolation}));
}

// No opening of any kind gets a handle, and a creation refused for it
// leaves nothing behind.
TYPED_TEST(PlatformContract, NoFreeHandleIsRefusedAsSuch) {
  Machine& m = this->machine_;
  HostPlatform& host = m.platform();
  m.AddFile("in.txt", "in");
  SKIP_UNLESS_SET_UP(m.WithoutFreeHandles([&] {
    Handle handle = -1;
    EXPECT_EQ(host.Open(m.Full("IN.TXT"), Access::kRead, &handle),
              Condition::kNoFreeHandle);
    EXPECT_EQ(host.Open(m.Full("IN.TXT"), Access::kWrite, &handle),
              Condition::kNoFreeHandle);
    EXPECT_EQ(host.Open(m.Full("NUL"), Access::kWrite, &handle),
              Condition::kNoFreeHandle);
    EXPECT_EQ(host.Create(m.Full("NEW.TXT"), &handle),
              Condition::kNoFreeHandle);
  }));
  EXPECT_EQ(m.Entries(""), Spelled(m, {"in.txt"}));
}

// --- Drives, the current directory, the command tail.

TYPED_TEST(PlatformContract, TheCurrentDriveHasTheCurrentDirectory) {
  Machine& m = this->machine_;
  HostPlatform& host = m.platform();
  const char drive = host.CurrentDrive();
  EXPECT_TRUE(drive >= 'A' && drive <= 'Z') << drive;
  std::string directory;
  ASSERT_EQ(host.CurrentDirectory(drive, &directory), Condition::kOk);
  EXPECT_EQ(directory, Upper(directory));
  EXPECT_EQ(directory.find('/'), std::string::npos);
  if (!directory.empty()) {  // the root is ""
    EXPECT_NE(directory.front(), '\\');
    EXPECT_NE(directory.back(), '\\');
  }
  m.AddFile("here.txt", "here");
  EXPECT_EQ(FileOf(host, std::string{drive, ':', '\\'} + directory +
                             (directory.empty() ? "" : "\\") + "HERE.TXT"),
            "here");
  // A machine started with no argument has an empty command tail, which
  // leaves nothing out.
  EXPECT_EQ(host.CommandTail(), "\r");
  EXPECT_EQ(host.CommandTailLoss().why, TailCut::kNone);
}

// A drive letter that names no drive has no current directory, and a name
// on it, relative or full, reaches no unit ("Device unavailable").
void ExpectNoDrive(Machine& m, char drive) {
  SCOPED_TRACE(drive);
  HostPlatform& host = m.platform();
  std::string none = "unchanged";
  EXPECT_EQ(host.CurrentDirectory(drive, &none), Condition::kUnknownUnit);
  EXPECT_EQ(none, "unchanged");
  const std::string name{drive, ':', '\\', 'X'};
  FileIdentity id;
  EXPECT_EQ(host.Identify(name, &id), Condition::kUnknownUnit);
  const HostEntry entry = LookUpThenCall(m, name);
  EXPECT_EQ(entry.kind, EntryKind::kMissing);
  EXPECT_EQ(AnswersOf(entry), kNoUnit);
}

TYPED_TEST(PlatformContract, ADriveThatIsNotThereIsAnUnknownUnit) {
  Machine& m = this->machine_;
  char drive = 0;
  SKIP_UNLESS_SET_UP(m.MissingDrive(&drive));
  ExpectNoDrive(m, drive);
}

TYPED_TEST(PlatformContract, DriveCIsTheOnlyDrive) {
  Machine& m = this->machine_;
  SKIP_UNLESS_SET_UP(m.OneDriveOnly());
  EXPECT_EQ(m.platform().CurrentDrive(), 'C');
  for (char drive = 'A'; drive <= 'Z'; ++drive) {
    if (drive != 'C') ExpectNoDrive(m, drive);
  }
}

// --- Names of the descriptors the program holds.

// A descriptor the program does not hold is a name that does not exist,
// where nothing is ever created: 53 as the input, 76 as the output.
void ExpectNotOpen(Machine& m, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    FileIdentity id;
    EXPECT_EQ(m.platform().Identify(name, &id), Condition::kFileNotFound);
    const HostEntry entry = LookUpThenCall(m, name);
    EXPECT_EQ(entry.kind, EntryKind::kMissing);
    EXPECT_EQ(AnswersOf(entry),
              (Answers{Condition::kFileNotFound, Condition::kFileNotFound,
                       Condition::kPathNotFound}));
  }
}

TYPED_TEST(PlatformContract, ADescriptorThatIsNotOpenIsNoFile) {
  Machine& m = this->machine_;
  std::vector<std::string> names;
  SKIP_UNLESS_SET_UP(m.DescriptorNotOpen(&names));
  ExpectNotOpen(m, names);
}

// The host fills a standard handle that was closed at start, so that no
// file takes its number, but its names stay those of a descriptor that is
// not open: no output is thrown away unseen.
TYPED_TEST(PlatformContract, AStandardHandleClosedAtStartIsNotOpen) {
  Machine& m = this->machine_;
  m.AddFile("in.txt", "in");
  test_support::Unsupported why;
  int closed = 0;
  for (const Handle handle : {kStdIn, kStdOut, kStdErr}) {
    SCOPED_TRACE(handle);
    std::vector<std::string> names;
    if (test_support::Unsupported not_here =
            m.RestartWithClosed(handle, &names)) {
      why = std::move(not_here);
      continue;
    }
    ++closed;
    ExpectNotOpen(m, names);
    Handle opened = -1;
    ASSERT_EQ(m.platform().Open(m.Full("IN.TXT"), Access::kRead, &opened),
              Condition::kOk);
    EXPECT_NE(opened, handle);
    m.platform().Close(opened);
  }
  if (closed == 0) GTEST_SKIP() << *why;
  if (why) std::printf("not closed here: %s\n", why->c_str());
}

}  // namespace
}  // namespace platform
