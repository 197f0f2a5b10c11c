#include "platform/posix/disk_writer.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <new>

#include "platform/posix/block_io.h"
#include "platform/posix/errno_condition.h"
#include "platform/posix/host_call.h"
#include "platform/posix/process_signals.h"

namespace platform::posix {

namespace {

// The writers a fatal signal's handler must reach. A writer that finds no
// free place holds nothing and writes every block through. The hooks are
// registered when the first writer may hold a block: until then every byte
// written is the host's.
constexpr int kMaxWriters = 32;
static_assert(std::atomic<DiskWriter*>::is_always_lock_free);
std::atomic<DiskWriter*> g_writers[kMaxWriters] = {};

bool Enter(DiskWriter* writer) {
  for (std::atomic<DiskWriter*>& slot : g_writers) {
    if (slot.load() == nullptr) {
      slot = writer;
      return true;
    }
  }
  return false;
}

void Leave(DiskWriter* writer) {
  for (std::atomic<DiskWriter*>& slot : g_writers) {
    if (slot.load() == writer) slot = nullptr;
  }
}

// The host's file-size limit for this process, read afresh each time since
// it can be changed while the program runs.
off_t FileSizeLimit() {
  rlimit limit;
  if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 ||
      limit.rlim_cur == RLIM_INFINITY ||
      limit.rlim_cur > static_cast<rlim_t>(std::numeric_limits<off_t>::max())) {
    return std::numeric_limits<off_t>::max();
  }
  return static_cast<off_t>(limit.rlim_cur);
}

// A call that gives space back is made a second time when it fails: space
// left reserved stays taken after the program has ended.
constexpr int kGiveBackTries = 2;

template <typename Call>
bool Tries(int fd, Call&& call) {
  for (int i = 0; i < kGiveBackTries; ++i) {
    if (HostCall({.fd = fd}, call) == 0) return true;
  }
  return false;
}

// Space allocated beyond `end`, the end of the file, is released: the
// truncation to the file's own size drops it on most file systems, the hole
// punched over the claimed range on the others. An end the writer does not
// know (negative) is asked of the host. Only async-signal-safe calls.
void ReleaseBeyondEnd(int fd, off_t end, off_t claimed_end) {
  if (end < 0) {
    struct stat st;
    if (!Tries(fd, [&] { return ::fstat(fd, &st); })) return;
    end = st.st_size;
  }
  Tries(fd, [&] { return ::ftruncate(fd, end); });
  if (claimed_end > end) {
    Tries(fd, [&] {
      return ::fallocate(fd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, end,
                         claimed_end - end);
    });
  }
}

}  // namespace

bool DiskWriter::ReservationHolds(int fd) {
  struct statfs fs;
  if (HostCall({.fd = fd}, [&] { return ::fstatfs(fd, &fs); }) != 0)
    return false;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case EXT4_SUPER_MAGIC:  // ext2 and ext3 too
    case XFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
      return true;
    default:
      return false;
  }
}

int DiskWriter::ReserveSpace(int fd, off_t offset, off_t size) {
  if (HostCall({.fd = fd}, [&] {
        return ::fallocate(fd, FALLOC_FL_KEEP_SIZE, offset, size);
      }) != 0) {
    return errno;
  }
  return 0;
}

DiskWriter::Policy DiskWriter::HostPolicy(int /*fd*/) {
  return Policy{.hold_from = kFirstReserveBytes,
                .reservations_hold_of = ReservationHolds};
}

DiskWriter::DiskWriter(int fd, const Policy& policy, off_t position, off_t size)
    : fd_(fd), policy_(policy), reserving_(policy.reservations_hold) {
  position_ = position >= 0 ? position : HostCall({.fd = fd}, [&] {
    return ::lseek(fd, 0, SEEK_CUR);
  });
  reserved_end_ = position_;
  struct stat st;
  if (size < 0 && position_ >= 0 &&
      HostCall({.fd = fd}, [&] { return ::fstat(fd, &st); }) == 0) {
    size = st.st_size;
  }
  if (size >= 0 && position_ >= 0) end_ = std::max<off_t>(size, position_);
  holding_ = position_ >= 0 && Enter(this);
}

bool DiskWriter::StartHolding() {
  if (held_) return true;
  if (!ProcessSignals::Registered(Holder::kDiskFiles)) {
    ProcessSignals::Register(
        Holder::kDiskFiles,
        {.deliver = DiskWriter::DeliverAll,
         .deliver_from_signal = DiskWriter::DeliverAllFromSignal});
  }
  // Room for a window after a full buffer. Its bytes are always written
  // before they are read.
  held_.reset(new (std::nothrow) char[kHeldBytes + kMaxWindowBytes]);
  if (held_ == nullptr) return false;
  // A file cut and written again is flushed whole when it is closed (ext4's
  // and XFS's guard for a file replaced by rewriting it) if any of its
  // blocks still waits for its place on the disk, as those written through
  // since the cut do; the held ones have their space reserved. Their
  // write-back starts now, so that the close finds none waiting and does
  // not write out every block of the file. Only a hint: no byte changes.
  if (cut_at_ >= 0 && position_ > cut_at_) {
    HostCall({.fd = fd_}, [&] {
      return ::sync_file_range(fd_, cut_at_, position_ - cut_at_,
                               SYNC_FILE_RANGE_WRITE);
    });
  }
  return true;
}

DiskWriter::~DiskWriter() {
  Finish();
  Leave(this);
}

Condition DiskWriter::WriteOtherwise(const char* data, std::size_t size_bytes,
                                     std::size_t* written) {
  *written = 0;
  Condition answer = Condition::kOk;
  if (Failed(&answer, written)) return answer;
  if (size_bytes == 0) return Cut();
  if (holding_ && size_bytes <= kHeldBytes && position_ >= policy_.hold_from) {
    if (policy_.reservations_hold_of != nullptr) {
      reserving_ = policy_.reservations_hold_of(fd_);
      policy_.reservations_hold_of = nullptr;
    }
    const bool fits = Fits(size_bytes);
    if (fits || (reserving_ && StartHolding())) {
      // A block that does not fit beside what is held waits for it to go
      // to the host, and only then is more reserved: so the space reserved
      // past what the host has is never more than the buffer.
      if (held_size_ + size_bytes > kHeldBytes) {
        Deliver();
        if (Failed(&answer, written)) return answer;
      }
      if (fits || Reserve(size_bytes)) {
        Hold(data, size_bytes);
        *written = size_bytes;
        return Condition::kOk;
      }
    }
  }
  return WriteThrough(data, size_bytes, written);
}

// Reserves the space of the blocks the held buffer can still take, from the
// position on, never past the file-size limit: when the block does not fit
// in the buffer, the buffer is delivered before the run is reserved, and the
// run is the whole buffer's. So the space reserved past what the host has is
// never more than the buffer. A block that would pass the limit is not held:
// the host cuts it short at the limit, as it would have.
bool DiskWriter::Reserve(std::size_t size_bytes) {
  if (!reserving_) return false;
  const off_t limit = FileSizeLimit();
  const off_t size = static_cast<off_t>(size_bytes);
  if (position_ > limit - size) return false;
  const std::size_t held = held_size_.load(std::memory_order_relaxed);
  const std::size_t stays = held + size_bytes > kHeldBytes ? 0 : held;
  const off_t room = static_cast<off_t>(kHeldBytes - stays);
  const off_t run = std::max(size, std::min(room, limit - position_));
  const off_t claimed_before = claimed_end_;
  claimed_end_ = std::max(claimed_before, position_ + run);
  const int refusal = policy_.reserve(fd_, position_, run);
  if (refusal == 0) {
    reserved_end_ = position_ + run;
    return true;
  }
  // Refused: from here on every block goes through as it comes. What a
  // refusal for room kept of the range is given back before the next block
  // is written, so that it finds the disk as it would have; a refusal for
  // want of room may leave part of the range allocated.
  reserving_ = false;
  if (!IsFullDisk(refusal)) claimed_end_ = claimed_before;
  return false;
}

Condition DiskWriter::WriteThrough(const char* data, std::size_t size_bytes,
                                   std::size_t* written) {
  Condition answer = Deliver();
  if (Failed(&answer, written)) return answer;
  GiveBack();
  stamp_owed_ = false;
  answer = WriteBlock(fd_, data, size_bytes, written);
  Advance(*written);
  return answer;
}

Condition DiskWriter::Cut() {
  Condition answer = Deliver();
  std::size_t none = 0;
  if (Failed(&answer, &none)) return answer;
  // Once everything held is delivered, the host stands where the writer
  // does. A file that ends there already, with nothing reserved beyond,
  // keeps every byte it has: the cut is only its time stamp, which the
  // bytes that follow set too, or else Finish.
  if (holding_ && claimed_end_ == 0) {
    struct stat st;
    if (HostCall({.fd = fd_}, [&] { return ::fstat(fd_, &st); }) == 0 &&
        st.st_size == position_) {
      stamp_owed_ = true;
      end_ = position_;
      return Condition::kOk;
    }
  }
  answer = holding_ ? CutAt(fd_, position_) : CutAtPosition(fd_);
  // The cut drops whatever lay beyond the position, reserved space included.
  if (answer == Condition::kOk) {
    reserved_end_ = position_;
    claimed_end_ = 0;
    if (end_ >= 0) end_ = position_;
    if (holding_) cut_at_ = position_;
  }
  return answer;
}

Condition DiskWriter::Deliver() { return DeliverHeld(false); }

// A delivery under way is not started again by a stop inside it.
//
// Held blocks the host fails to take (a hardware failure, a file system
// that breaks its promise) are offered once more from where it stopped.
// When it takes them then, every held block is in the file and the failure
// is answered by the writer's next call, as if it had met that call's block:
// what writing block by block leaves, the console included. At the finish
// that call is the last held write, which is not offered again, and any
// part of it the host took is cut off. When the host fails again, the file
// ends where it stopped taking.
Condition DiskWriter::DeliverHeld(bool last_is_next) {
  const std::size_t size = held_size_;
  if (size == 0 || delivering_) return Condition::kOk;
  delivering_ = true;
  const std::size_t before_last = last_is_next ? size - last_held_ : size;
  const off_t start = position_ - static_cast<off_t>(size);
  std::size_t written = 0;
  const Condition c = WriteBlock(fd_, held_.get(), size, &written);
  const bool failed = c != Condition::kOk || written < size;
  if (failed && written < before_last) {
    std::size_t more = 0;
    WriteBlock(fd_, held_.get() + written, before_last - written, &more);
    written += more;
  }
  held_size_ = 0;
  last_held_ = 0;
  delivering_ = false;
  if (!failed) return Condition::kOk;
  refused_ = c;
  came_short_ = c == Condition::kOk;
  const off_t kept = start + static_cast<off_t>(before_last);
  if (written > before_last &&
      Tries(fd_, [&] { return ::ftruncate(fd_, kept); })) {
    written = before_last;  // the finish: the file is closed next
  }
  if (written == before_last) {
    position_ = kept;
    if (end_ >= 0) end_ = kept;
  } else {
    // The file's position is no longer known, and nothing more is held.
    holding_ = false;
    end_ = -1;
  }
  return c;
}

Condition DiskWriter::Finish() {
  DeliverHeld(true);
  GiveBack();
  // A cut that changed no byte, and no byte after it: the file is marked
  // written, as the cut would have.
  if (stamp_owed_) {
    stamp_owed_ = false;
    const timespec now[2] = {{0, UTIME_OMIT}, {0, UTIME_NOW}};
    HostCall({.fd = fd_}, [&] { return ::futimens(fd_, now); });
  }
  std::size_t none = 0;
  Condition answer = Condition::kOk;
  if (Failed(&answer, &none) && answer == Condition::kOk) {
    answer = Condition::kDiskFull;  // a held write came up short
  }
  return answer;
}

void DiskWriter::GiveBack() {
  if (claimed_end_ == 0) return;
  ReleaseBeyondEnd(fd_, KnownEnd(), claimed_end_);
  claimed_end_ = 0;
  reserved_end_ = position_;
}

bool DiskWriter::Failed(Condition* answer, std::size_t* written) {
  if (came_short_) {
    came_short_ = false;
    *written = 0;
    *answer = Condition::kOk;  // a short write
    return true;
  }
  if (refused_ != Condition::kOk) {
    *answer = refused_;
    refused_ = Condition::kOk;
    return true;
  }
  return false;
}

// The program may now wait for a long time, stopped or for input: the disk
// space reserved for blocks still to come is given back meanwhile, and
// reserved again by the next block.
void DiskWriter::DeliverAll() {
  for (std::atomic<DiskWriter*>& slot : g_writers) {
    DiskWriter* const writer = slot.load();
    if (writer == nullptr || writer->delivering_) continue;
    writer->Deliver();
    writer->GiveBack();
  }
}

void DiskWriter::DeliverAllFromSignal() {
  for (std::atomic<DiskWriter*>& slot : g_writers) {
    DiskWriter* const writer = slot.load();
    if (writer == nullptr) continue;
    const std::size_t held = writer->held_size_.load(std::memory_order_acquire);
    if (!writer->delivering_ && held > 0) {
      std::size_t written = 0;
      WriteBlock(writer->fd_, writer->held_.get(), held, &written);
      if (written < held) writer->end_ = -1;
      writer->held_size_ = 0;
    }
    if (const off_t claimed = writer->claimed_end_; claimed != 0)
      ReleaseBeyondEnd(writer->fd_, writer->KnownEnd(), claimed);
  }
}

}  // namespace platform::posix
