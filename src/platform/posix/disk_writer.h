// Writing a regular disk file: the program writes 512-byte blocks, the host
// gets them in fewer, larger calls, and no block's answer changes.
//
// A block is accepted and held in memory only when the disk space it will
// take is already reserved for the file (fallocate, keeping the file's size)
// and it ends at or below the file-size limit: its write to the host can
// then not come up short. Every other block goes to the host as it comes,
// after everything held before it: where the host refuses or cannot make a
// reservation, and at the file-size limit. So the block that finds the disk
// full, or passes the limit, comes up short exactly where it would have, and
// every block before it is in the file. Only on file systems where a
// reservation is a promise (ReservationHolds); that decision and the
// reservation itself are the writer's Policy, so that tests can take both
// ways on any file system.
//
// Held bytes go to the host when the buffer is full, at Deliver (before
// anything that may wait for someone, so that nobody finds the file behind
// the program), at Finish (before the handle is closed) and from a fatal
// signal's handler. Finish, a fatal signal and every wait (DeliverAll) also
// give back the space reserved beyond the end of the file, which the writer
// knows from what it wrote (the host is asked only when it cannot know), and
// a give-back that fails is tried again. A held write that the host still
// fails — a broken promise of the file system, a hardware failure — is
// offered once more and answered by the writer's next call: a write, or
// Finish, for which a short one is a full disk (DeliverHeld).
//
// The disk files holder of ProcessSignals: the table of writers, their held
// blocks and reservations are what a fatal signal's handler reaches.
#ifndef DROVALIN_PLATFORM_POSIX_DISK_WRITER_H_
#define DROVALIN_PLATFORM_POSIX_DISK_WRITER_H_

#include <sys/types.h>

#include <atomic>
#include <cstddef>
#include <cstring>
#include <memory>

#include "platform/platform.h"

namespace platform::posix {

class DiskWriter {
 public:
  static constexpr std::size_t kHeldBytes = 64 * 1024;
  // Blocks are held, and space reserved for them, from this position on.
  static constexpr off_t kFirstReserveBytes = 64 * 1024;
  // Space is reserved for what the held buffer can still take, never more:
  // beyond the bytes the host has, at most the buffer's size is reserved,
  // and that is all a run killed outright can leave allocated past the end
  // of its file.
  static constexpr off_t kMaxReserveBytes = kHeldBytes;
  static constexpr std::size_t kMaxWindowBytes = 4096;

  // The host's decisions for a writer.
  struct Policy {
    // Whether space reserved for the file is what its later writes take.
    bool reservations_hold = false;
    // Reserves `size` bytes from `offset`, keeping the file's size: 0, or the
    // errno of the refusal.
    int (*reserve)(int fd, off_t offset, off_t size) = ReserveSpace;
    // Blocks that end at or below this position go through as they come: a
    // short file costs no reservation and no give-back at its close, and
    // every block of it meets the disk as written block by block.
    off_t hold_from = 0;
    // When set, asked instead of reservations_hold, once, at the first block
    // that may be held: a short file does not ask.
    bool (*reservations_hold_of)(int fd) = nullptr;
  };
  // The policy of the file system that holds fd.
  static Policy HostPolicy(int fd);

  // `position`: where the handle stands, when the caller knows it (a file
  // just opened stands at 0); -1 asks the host. `size`: the file's size, when
  // the caller has just asked the host; -1 asks it.
  explicit DiskWriter(int fd) : DiskWriter(fd, HostPolicy(fd)) {}
  DiskWriter(int fd, const Policy& policy, off_t position = -1,
             off_t size = -1);
  ~DiskWriter();  // finishes
  DiskWriter(const DiskWriter&) = delete;
  DiskWriter& operator=(const DiskWriter&) = delete;

  // Writes size_bytes at the file's position; *written < size_bytes with kOk
  // is a full disk. Most blocks of a long file are held where they lie, in
  // space already reserved: that road is here, the others out of line.
  Condition Write(const char* data, std::size_t size_bytes,
                  std::size_t* written) {
    if (HoldsAtOnce(size_bytes)) {
      Hold(data, size_bytes);
      *written = size_bytes;
      return Condition::kOk;
    }
    return WriteOtherwise(data, size_bytes, written);
  }
  // Write for a block placed in the window, when it is held there at once;
  // false, with nothing done, when Write has more to do for it.
  bool HoldInWindow(const char* data, std::size_t size_bytes) {
    const std::size_t held = held_size_.load(std::memory_order_relaxed);
    if (held_ == nullptr || data != held_.get() + held ||
        !HoldsAtOnce(size_bytes)) {
      return false;
    }
    stamp_owed_ = false;
    held_size_.store(held + size_bytes, std::memory_order_release);
    last_held_ = size_bytes;
    Advance(size_bytes);
    return true;
  }
  // The write of zero bytes: cuts the file at its position.
  Condition Cut();
  // Where the next Write of up to size_bytes can be placed so that it is
  // held without a copy: right after the bytes held. nullptr while blocks
  // are written through (the first ones of a file, a file system where
  // reservations promise nothing). Asked again for every block, since the
  // answer changes as the file grows. Bytes placed there are not the file's
  // until they are written.
  char* Window(std::size_t size_bytes) {
    return held_ != nullptr && holding_ && size_bytes <= kMaxWindowBytes &&
                   position_ >= policy_.hold_from
               ? held_.get() + held_size_.load(std::memory_order_relaxed)
               : nullptr;
  }
  // Hands everything held to the host.
  Condition Deliver();
  // Deliver, and give back what is reserved beyond the end of the file.
  Condition Finish();

  // Whether space reserved for the file is what its later writes take, as on
  // ext2/3/4, XFS and tmpfs. On other file systems (copy-on-write ones, over
  // a network) a reservation promises nothing, and every block is written
  // through as it comes.
  static bool ReservationHolds(int fd);
  // fallocate, keeping the size.
  static int ReserveSpace(int fd, off_t offset, off_t size);

  // Deliver and give back, for every writer there is: before the program
  // may wait, and at its end.
  static void DeliverAll();
  // The same from a fatal signal's handler: only async-signal-safe calls.
  static void DeliverAllFromSignal();

 private:
  bool Fits(std::size_t size_bytes) const {
    return position_ + static_cast<off_t>(size_bytes) <= reserved_end_;
  }
  // A block Write holds with nothing else to do: no failure to answer, and
  // room for it in the reservation and the buffer.
  bool HoldsAtOnce(std::size_t size_bytes) const {
    return !came_short_ && refused_ == Condition::kOk && size_bytes != 0 &&
           holding_ && position_ >= policy_.hold_from &&
           policy_.reservations_hold_of == nullptr && Fits(size_bytes) &&
           held_size_.load(std::memory_order_relaxed) + size_bytes <=
               kHeldBytes;
  }
  // The held buffer, and the writer known to a fatal signal's handler: at
  // the first block that may be held. False when there is no memory for it.
  bool StartHolding();
  bool Reserve(std::size_t size_bytes);
  Condition WriteOtherwise(const char* data, std::size_t size_bytes,
                           std::size_t* written);
  Condition WriteThrough(const char* data, std::size_t size_bytes,
                         std::size_t* written);
  void GiveBack();
  // Bytes are copied before the size that covers them is raised, so that a
  // signal's handler never writes what is not there yet. Bytes placed in
  // the window are there already; a window that a delivery has left behind
  // the end of what is held moves down to it.
  void Hold(const char* data, std::size_t size_bytes) {
    stamp_owed_ = false;
    const std::size_t held = held_size_.load(std::memory_order_relaxed);
    char* to = held_.get() + held;
    if (data != to) std::memmove(to, data, size_bytes);
    held_size_.store(held + size_bytes, std::memory_order_release);
    last_held_ = size_bytes;
    Advance(size_bytes);
  }
  // Deliver; at the finish the last held write counts as the next call.
  Condition DeliverHeld(bool last_is_next);
  // Once a block: the end moves after the bytes held do (a release store, a
  // plain one where the processor orders stores, unlike the default's
  // locked one), so that a signal's handler never finds an end past them.
  void Advance(std::size_t size_bytes) {
    position_ += static_cast<off_t>(size_bytes);
    const off_t end = end_.load(std::memory_order_relaxed);
    if (end >= 0 && position_ > end)
      end_.store(position_, std::memory_order_release);
  }
  // The file's end, when every byte the writer took is in the file and it
  // knows where that ends; -1 otherwise.
  off_t KnownEnd() const {
    return held_size_ == 0 && !delivering_ ? end_.load() : -1;
  }
  // A failed delivery, answered by the next call; false when there is none.
  bool Failed(Condition* answer, std::size_t* written);

  static_assert(std::atomic<off_t>::is_always_lock_free);
  static_assert(std::atomic<std::size_t>::is_always_lock_free);
  static_assert(std::atomic<bool>::is_always_lock_free);

  int fd_;
  Policy policy_;
  bool holding_ = false;  // blocks may be held: the writer knows its position,
                          // and has its place in the signal handler's table
  bool reserving_;        // reservations hold here, and none was refused
  off_t position_ = 0;    // where the next byte goes
  off_t reserved_end_ = 0;  // held blocks end at or below this
  // Read by a fatal signal's handler: fd_, held_ (set before held_size_ is
  // first raised), and these four.
  std::atomic<off_t> claimed_end_{0};  // every reservation asked for ends below
  // Where the file ends, as far as the writer knows: its size at the start
  // or its cut, and every byte written since; -1 when it cannot know.
  std::atomic<off_t> end_{-1};
  std::unique_ptr<char[]> held_;  // made at the first block held
  std::atomic<std::size_t> held_size_{0};
  std::atomic<bool> delivering_{false};
  std::size_t last_held_ = 0;  // the size of the last write held
  // Where a cut left the file, -1 before one: the blocks written through
  // after it have their write-back started at the first held block.
  off_t cut_at_ = -1;
  bool came_short_ = false;  // a held write came up short
  bool stamp_owed_ = false;  // a cut that changed nothing, and no write yet
  Condition refused_ = Condition::kOk;  // a held write was refused
};

}  // namespace platform::posix

#endif  // DROVALIN_PLATFORM_POSIX_DISK_WRITER_H_
