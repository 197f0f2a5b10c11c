// The input as --show hands it out to a reader: each byte that ends or
// shapes a line (CR, LF, 00h, 1Ah) in a read of its own, and the bytes
// between them in reads of at most the size asked. The reader takes exactly
// the bytes of one line with the reads after it, and the number of reads
// made so far marks a place in the file; two readers handed the same file
// this way make the same reads at the same points. A disk file may answer a
// read with fewer bytes than asked, as a pipe does, so the reader's lines
// are the same as with whole blocks.
#ifndef DROVALIN_CHECK_SHOW_INPUT_H_
#define DROVALIN_CHECK_SHOW_INPUT_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace check {

class ChunkedInput {
 public:
  // Reads `handle` of `host` ahead, in large blocks.
  ChunkedInput(platform::Platform& host, platform::Handle handle);

  // As Platform::Read: *got is 0 at the end of the data.
  platform::Condition Read(char* data, std::size_t size_bytes,
                           std::size_t* got);

  // Reads answered so far, the one that found the end included.
  std::uint64_t calls() const { return calls_; }
  // Bytes handed out so far: the offset of the next one.
  std::uint64_t delivered() const { return delivered_; }

 private:
  // At least `wanted` bytes ahead unless the data end first; false when the
  // host refused, with the condition kept.
  bool Ahead(std::size_t wanted);

  platform::Platform& host_;
  platform::Handle handle_;
  std::vector<char> ahead_;
  std::size_t begin_ = 0;  // of the bytes not handed out yet
  std::size_t end_ = 0;
  bool host_done_ = false;
  platform::Condition refused_ = platform::Condition::kOk;
  std::uint64_t calls_ = 0;
  std::uint64_t delivered_ = 0;
};

}  // namespace check

#endif  // DROVALIN_CHECK_SHOW_INPUT_H_
