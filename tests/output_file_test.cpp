// What the output file holds when the disk fills in the middle of a long
// run, and what another program finds in it while the program waits for
// input: in both, exactly what writing one 512-byte block per host call
// leaves there.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "drovalin_runner.h"
#include "platform/posix/disk_writer.h"
#include "test_support/temp_file.h"

namespace e2e {
namespace {

constexpr std::size_t kBlock = 512;
const std::string kHeading = " REPORT\r\n";

// Body lines of 20 to 120 bytes with their CR LF, the same every time.
std::vector<std::string> BodyLines(std::size_t count) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t length = 20 + (i * 37 + 11) % 101;
    std::string line = "L" + std::to_string(100000 + i);
    line.resize(length - 2, static_cast<char>('a' + i % 26));
    lines.push_back(line + "\r\n");
  }
  return lines;
}

std::string Joined(const std::vector<std::string>& lines, std::size_t from,
                   std::size_t to) {
  std::string text;
  for (std::size_t i = from; i < to; ++i) text += lines[i];
  return text;
}

// A body line as the program writes it: less its last three characters.
std::string Trimmed(const std::string& line) {
  return line.substr(0, line.size() - 5) + "\r\n";
}

std::vector<std::string> TrimmedLines(const std::vector<std::string>& lines) {
  std::vector<std::string> trimmed;
  for (const std::string& line : lines) trimmed.push_back(Trimmed(line));
  return trimmed;
}

// Where two byte strings first differ, for a failure that does not print
// megabytes: npos when they are equal.
std::size_t FirstDifference(const std::string& a, const std::string& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return i;
  }
  return a.size() == b.size() ? std::string::npos : n;
}

// The bytes that 512-byte write-outs have handed over once `put` bytes went
// into the buffer: a block goes out when a further byte arrives while it is
// full.
std::size_t WrittenOut(std::size_t put) {
  return put == 0 ? 0 : (put - 1) / kBlock * kBlock;
}

// A tmpfs of `size_bytes` mounted on `path` for as long as the object lives.
class SmallDisk {
 public:
  SmallDisk(const std::string& path, std::size_t size_bytes) : path_(path) {
    ::mkdir(path.c_str(), 0755);
    const std::string options =
        "size=" + std::to_string(size_bytes) + ",mode=0755";
    mounted_ = ::mount("tmpfs", path.c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                       options.c_str()) == 0;
    if (!mounted_) error_ = std::strerror(errno);
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  const std::string& error() const { return error_; }
  std::size_t FreeBytes() const {
    struct statvfs s;
    if (::statvfs(path_.c_str(), &s) != 0) return 0;
    return static_cast<std::size_t>(s.f_bavail) * s.f_frsize;
  }

 private:
  std::string path_;
  bool mounted_ = false;
  std::string error_;
};

// The disk fills before the first reservation, at the end of one, and in
// the middle of the run of blocks after two.
TEST(OutputFileTest, ADiskFillingMidRunEndsTheFileAndTheConsoleAsBlockByBlock) {
  const std::vector<std::size_t> disk_sizes = {300 * 1024, 2048 * 1024,
                                               2348 * 1024};
  const std::vector<std::string> lines = BodyLines(50000);  // about 3.4 MB
  const std::vector<std::string> trimmed = TrimmedLines(lines);
  for (const std::size_t disk_size : disk_sizes) {
    SCOPED_TRACE("disk of " + std::to_string(disk_size) + " bytes");
    TempDir dir;
    dir.Write("in.txt", kHeading + Joined(lines, 0, lines.size()));
    SmallDisk disk(dir.path() + "/disk", disk_size);
    if (!disk.mounted())
      GTEST_SKIP() << "cannot mount a tmpfs here: " << disk.error();
    const std::size_t room = disk.FreeBytes();
    ASSERT_EQ(room % kBlock, 0u);

    const RunResult r = RunDrovalin(dir.path(), {"in.txt", "disk/out.txt"});
    EXPECT_EQ(r.status, 0);

    // The blocks that fit stay; the write-out of the first that does not is
    // made when the byte after it arrives, in the write of line `failing`,
    // which the console shows before the failure ends the run.
    const std::string body = Joined(trimmed, 0, trimmed.size() - 1);
    ASSERT_GT(body.size(), room + kBlock);
    std::size_t failing = 0;
    for (std::size_t put = 0; put + trimmed[failing].size() <= room + kBlock;
         ++failing) {
      put += trimmed[failing].size();
    }
    const std::string file = dir.Read("disk/out.txt");
    const std::string shown = kHeading + Joined(trimmed, 0, failing + 1);
    EXPECT_EQ(file.size(), room);
    EXPECT_EQ(FirstDifference(file, body.substr(0, room)), std::string::npos);
    EXPECT_EQ(r.out.size(), shown.size());
    EXPECT_EQ(FirstDifference(r.out, shown), std::string::npos);
  }
}

// Standard output, read until it holds `size` bytes or nothing more comes
// for a long while.
void ReadOut(int fd, std::string& out, std::size_t size) {
  const auto give_up =
      std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (out.size() < size && std::chrono::steady_clock::now() < give_up) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0) continue;
    char buffer[4096];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) return;
    out.append(buffer, static_cast<std::size_t>(n));
  }
}

// The writing end of the input FIFO, once the program has opened it.
int OpenFifoForWriting(const std::string& path) {
  const auto give_up =
      std::chrono::steady_clock::now() + std::chrono::seconds(20);
  int fd = -1;
  while (fd < 0 && std::chrono::steady_clock::now() < give_up) {
    fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd < 0) ::usleep(1000);
  }
  return fd;
}

void Feed(int fd, const std::string& bytes) {
  ASSERT_EQ(::write(fd, bytes.data(), bytes.size()),
            static_cast<ssize_t>(bytes.size()));
}

// Reading from a FIFO, the program waits whenever the input runs dry. By
// then the console shows every line handled, and the output file holds the
// blocks written out so far, and until the first write-out its old contents.
TEST(OutputFileTest, WhileTheProgramWaitsForInputTheFileHoldsEveryWriteOut) {
  const std::vector<std::string> lines = BodyLines(200);
  const std::vector<std::string> trimmed = TrimmedLines(lines);
  const std::string old_contents = "OLD CONTENTS\r\n";
  TempDir dir;
  ASSERT_EQ(::mkfifo((dir.path() + "/in.txt").c_str(), 0644), 0);
  dir.Write("out.txt", old_contents);
  StartedRun run = StartDrovalin(dir.path(), {"in.txt", "out.txt"});
  const int fifo = OpenFifoForWriting(dir.path() + "/in.txt");
  ASSERT_GE(fifo, 0);

  std::string out;
  std::size_t fed = 0;
  for (const std::size_t upto :
       {std::size_t{4}, std::size_t{40}, std::size_t{41}}) {
    SCOPED_TRACE("input up to body line " + std::to_string(upto));
    Feed(fifo, (fed == 0 ? kHeading : "") + Joined(lines, fed, upto));
    fed = upto;
    // The last line fed is read; the pass waits at its end-of-file test.
    const std::string shown = kHeading + Joined(trimmed, 0, upto - 1);
    ReadOut(run.out_fd, out, shown.size());
    EXPECT_EQ(out, shown);
    const std::size_t written_out = WrittenOut(shown.size() - kHeading.size());
    EXPECT_EQ(dir.Read("out.txt"),
              written_out == 0 ? old_contents
                               : shown.substr(kHeading.size(), written_out));
  }
  Feed(fifo, Joined(lines, fed, lines.size()));
  ::close(fifo);
  const RunResult r = FinishDrovalin(run, out);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kHeading + Joined(trimmed, 0, trimmed.size() - 1));
  EXPECT_EQ(dir.Read("out.txt"), Joined(trimmed, 0, trimmed.size() - 1));
}

// An output file that is standard output itself (a pipe): the reader gets
// the console lines and the file's write-outs in the order the program made
// them, each block after the lines shown before it.
TEST(OutputFileTest,
     AnOutputThatIsStandardOutputGetsBlocksInOrderWithTheConsole) {
  const std::vector<std::string> lines = BodyLines(40);
  const std::vector<std::string> trimmed = TrimmedLines(lines);
  std::string expected = kHeading;
  std::string block;
  for (std::size_t i = 0; i + 1 < trimmed.size(); ++i) {
    expected += trimmed[i];
    for (const char b : trimmed[i]) {
      if (block.size() == kBlock) {
        expected += block;
        block.clear();
      }
      block += b;
    }
  }
  expected += block;  // at closing
  TempDir dir;
  dir.Write("in.txt", kHeading + Joined(lines, 0, lines.size()));
  const RunResult r = RunDrovalin(dir.path(), {"in.txt", "/dev/stdout"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(FirstDifference(r.out, expected), std::string::npos);
}

// The disk space the file takes, reserved space beyond its end included.
// Killed outright in the middle of a long run, the program can give back
// nothing: the file keeps what was written out, and beyond its end at most
// the space reserved for the held buffer stays allocated. The run is caught
// where it waits to write console lines nobody reads, with its space
// reserved; on the temporary folder's file system and on a tmpfs.
TEST(OutputFileTest, AKillLeavesAtMostTheHeldBufferReservedBeyondTheEnd) {
  const std::vector<std::string> lines = BodyLines(120000);  // about 8 MB
  const std::string body = Joined(TrimmedLines(lines), 0, lines.size() - 1);
  constexpr std::size_t kConsoleRead = 3 * 1024 * 1024;
  constexpr std::size_t kFileSystemBlock = 4096;
  for (const bool on_tmpfs : {false, true}) {
    SCOPED_TRACE(on_tmpfs ? "tmpfs" : "temporary folder");
    TempDir dir;
    dir.Write("in.txt", kHeading + Joined(lines, 0, lines.size()));
    SmallDisk disk(dir.path() + "/disk", 64 * 1024 * 1024);
    if (on_tmpfs && !disk.mounted())
      GTEST_SKIP() << "cannot mount a tmpfs here: " << disk.error();
    const std::string out = on_tmpfs ? "disk/out.txt" : "out.txt";
    StartedRun run = StartDrovalin(dir.path(), {"in.txt", out});
    std::string shown;
    ReadOut(run.out_fd, shown, kConsoleRead);
    ASSERT_GE(shown.size(), kConsoleRead);
    // Reading no more, the program soon waits for its console.
    const std::string path = dir.path() + "/" + out;
    struct stat st {};
    for (off_t last = -1; ::stat(path.c_str(), &st) == 0 && st.st_size != last;
         ::usleep(300 * 1000)) {
      last = st.st_size;
    }
    ::kill(run.pid, SIGKILL);
    const RunResult r = FinishDrovalin(run, shown);
    EXPECT_EQ(r.signal, SIGKILL);
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    const auto size = static_cast<std::size_t>(st.st_size);
    EXPECT_GT(size, kConsoleRead - 64 * 1024);
    EXPECT_EQ(size % kBlock, 0u);
    EXPECT_EQ(FirstDifference(dir.Read(out), body.substr(0, size)),
              std::string::npos);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (platform::posix::DiskWriter::ReservationHolds(fd)) {
      EXPECT_GT(test_support::AllocatedBytes(path),
                size);  // a reservation was under way
    }
    ::close(fd);
    EXPECT_LE(test_support::AllocatedBytes(path),
              size + 64 * 1024 + kFileSystemBlock);
  }
}

}  // namespace
}  // namespace e2e
