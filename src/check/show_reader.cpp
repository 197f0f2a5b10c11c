#include "check/show_reader.h"

#include <algorithm>
#include <string_view>

#include "check/show_input.h"
#include "core/runtime_error.h"
#include "core/strings.h"
#include "platform/forwarding_platform.h"
#include "textio/console/console_stream.h"
#include "textio/files/file_record.h"
#include "textio/files/line_reader.h"

namespace check {

namespace {

constexpr std::size_t kKeptBytes = 4096;
constexpr int kConsoleWidth = 80;

// The bytes handed to the reader lately, by their offset in the file, and a
// count of every 00h among all bytes handed out.
class Recent {
 public:
  void Add(const char* data, std::size_t n) {
    bytes_.append(data, n);
    zeros_ += static_cast<std::uint64_t>(std::count(data, data + n, '\0'));
    end_ += n;
    if (bytes_.size() > 2 * kKeptBytes) {
      bytes_.erase(0, bytes_.size() - kKeptBytes);
    }
  }
  std::uint64_t end() const { return end_; }
  // The kept bytes of [from, to).
  std::string_view Between(std::uint64_t from, std::uint64_t to) const {
    const std::uint64_t begin = end_ - bytes_.size();
    from = std::clamp(from, begin, end_);
    to = std::clamp(to, from, end_);
    return std::string_view(bytes_).substr(from - begin, to - from);
  }
  // 00h bytes handed out before `offset`, one of the kept bytes or the end.
  std::uint64_t ZerosBefore(std::uint64_t offset) const {
    const std::string_view after = Between(offset, end_);
    return zeros_ - static_cast<std::uint64_t>(
                        std::count(after.begin(), after.end(), '\0'));
  }

 private:
  std::string bytes_;
  std::uint64_t end_ = 0;
  std::uint64_t zeros_ = 0;
};

}  // namespace

// The reader's host: the input's reads come from the chunked input, and a
// console line written through it is counted.
class ShadowReader::Impl : public platform::ForwardingPlatform {
 public:
  Impl(platform::Platform& host, platform::Handle handle)
      : ForwardingPlatform(host), input_(host, handle), reader_(*this) {
    Fresh();
    Begin();
  }

  platform::Condition Read(platform::Handle, char* data, std::size_t size_bytes,
                           std::size_t* got) override {
    const platform::Condition c = input_.Read(data, size_bytes, got);
    recent_.Add(data, *got);
    if (head_.size() < kHeadBytes) {
      head_.append(data, std::min(*got, kHeadBytes - head_.size()));
    }
    return c;
  }
  platform::Condition Write(platform::Handle, const char*,
                            std::size_t size_bytes,
                            std::size_t* written) override {
    console_bytes_ += size_bytes;
    *written = size_bytes;
    return platform::Condition::kOk;
  }
  bool WriteWithLineEnd(platform::Handle, const char*, std::size_t) override {
    return false;
  }

  bool Next(ReadStatement* statement);

 private:
  // The offset of the next byte the reader would take.
  std::uint64_t Position() const {
    return input_.delivered() - (record_.count - record_.next);
  }
  // An empty record of a disk file, as opening the input makes it.
  void Fresh() {
    record_ = textio::FileRecord{};
    record_.buffer.resize(textio::kBlockSize);
    record_.in = record_.buffer.data();
  }
  // A statement begins where the reader stands.
  void Begin() {
    start_ = Position();
    head_ = std::string(recent_.Between(start_, start_ + kHeadBytes));
    zeros_at_start_ = recent_.ZerosBefore(start_);
  }
  bool AtEndMark() const {
    return record_.end_of_data && record_.next < record_.count &&
           record_.in[record_.next] == textio::kEndOfData;
  }
  // The end-of-file test: true for -1.
  bool EndOfFile() {
    if (record_.end_of_data) return true;
    if (reader_.Take(record_) < 0) return true;
    textio::LineReader::PutBack(record_);
    return false;
  }
  // The read statement's steps on the line reader: its number when it
  // fails. `gathered` tells whether the whole line was taken.
  int ReadLine(std::string& line, bool* gathered);
  void Finish(ReadStatement* statement, bool gathered);

  ChunkedInput input_;
  textio::LineReader reader_;
  textio::FileRecord record_;
  Recent recent_;
  std::string head_;
  std::string line_;
  std::uint64_t start_ = 0;
  std::uint64_t zeros_at_start_ = 0;
  std::uint64_t console_bytes_ = 0;
  bool tested_ = false;  // the first end-of-file test has been made
  bool at_end_ = false;  // the last end-of-file test gave -1
  bool after_end_ = false;
  bool failed_ = false;  // the last read statement failed
  bool done_ = false;
};

int ShadowReader::Impl::ReadLine(std::string& line, bool* gathered) {
  *gathered = false;
  line.clear();
  try {
    if (reader_.Take(record_) < 0) return core::kInputPastEndOfFile;
    textio::LineReader::PutBack(record_);
    reader_.GatherLine(record_, line);
  } catch (const core::RuntimeError& e) {
    return e.number;
  }
  *gathered = true;
  if (line.size() > static_cast<std::size_t>(core::kMaxStringLength)) {
    return core::kOutOfStringSpace;
  }
  return 0;
}

void ShadowReader::Impl::Finish(ReadStatement* s, bool gathered) {
  const std::uint64_t end = Position();
  s->offset = start_;
  s->length = end - start_;
  s->head = head_.substr(0, std::min<std::uint64_t>(s->length, kHeadBytes));
  if (s->length > kHeadBytes) {
    s->tail = std::string(
        recent_.Between(end - std::min<std::uint64_t>(end, kTailBytes), end));
  }
  if (gathered) {
    s->line_bytes = line_.size();
    const std::uint64_t zeros = recent_.ZerosBefore(end) - zeros_at_start_;
    const std::uint64_t rest = s->length - std::min(s->length, zeros);
    s->end_bytes = static_cast<std::size_t>(std::min<std::uint64_t>(
        2, rest - std::min<std::uint64_t>(rest, s->line_bytes)));
  } else {
    s->line_bytes = line_.size();
  }
}

bool ShadowReader::Impl::Next(ReadStatement* s) {
  if (done_) return false;
  *s = ReadStatement{};
  try {
    if (!tested_) {
      at_end_ = EndOfFile();
      tested_ = true;
    }
    // Past a 1Ah the bytes are listed as the reader would read them if the
    // data went on; the 1Ah begins the next line listed.
    bool marks = false;
    while (at_end_) {
      if (!AtEndMark()) {
        done_ = true;
        if (!marks) return false;
        s->after_end = true;
        line_.clear();
        Finish(s, false);
        return true;
      }
      marks = true;
      after_end_ = true;
      Fresh();
      at_end_ = EndOfFile();
    }
  } catch (const core::RuntimeError&) {
    done_ = true;  // the host refused: nothing more can be read
    return false;
  }
  s->continued = failed_;
  s->after_end = after_end_;
  bool gathered = false;
  s->failure = ReadLine(line_, &gathered);
  s->calls = input_.calls();
  Finish(s, gathered);
  if (s->failure == 0) {
    console_bytes_ = 0;
    textio::ConsoleStream(*this, kConsoleWidth).PutLine(line_);
    s->console_bytes = console_bytes_;
  } else if (!gathered && s->failure != core::kOutOfStringSpace) {
    done_ = true;  // a refused read: the host would refuse again
    return true;
  }
  failed_ = s->failure != 0 && !gathered;
  try {
    at_end_ = EndOfFile();
  } catch (const core::RuntimeError&) {
    done_ = true;
  }
  s->calls_after_test = input_.calls();
  Begin();
  return true;
}

ShadowReader::ShadowReader(platform::Platform& host, platform::Handle handle)
    : impl_(std::make_unique<Impl>(host, handle)) {}

ShadowReader::~ShadowReader() = default;

bool ShadowReader::Next(ReadStatement* statement) {
  return impl_->Next(statement);
}

}  // namespace check
