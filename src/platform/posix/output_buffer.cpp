#include "platform/posix/output_buffer.h"

#include <unistd.h>

#include <atomic>
#include <cstring>

#include "platform/posix/host_call.h"
#include "platform/posix/process_signals.h"

namespace platform::posix {

namespace {

constexpr int kStdOut = 1;
constexpr std::size_t kCapacity = 64 * 1024;

// Fixed storage, so that a fatal signal's handler sees consistent contents:
// bytes are copied before the size that covers them is raised.
static_assert(std::atomic<std::size_t>::is_always_lock_free);
static_assert(std::atomic<bool>::is_always_lock_free);
char g_data[kCapacity];
std::atomic<std::size_t> g_size{0};
std::atomic<bool> g_flushing{false};
// Whether standard output is a terminal, as the host told at start
// (SetTerminal), so that a signal's handler need not ask.
std::atomic<bool> g_terminal{false};

void Register() {
  ProcessSignals::Register(
      Holder::kConsole, {.deliver = OutputBuffer::Flush,
                         .deliver_from_signal = OutputBuffer::FlushFromSignal});
}

// A stop asked for while the write waits for its reader happens here, since
// that reader may have stopped too (a pager) and would never read on. Not on
// a terminal, where the rest of an escape sequence must follow its beginning
// with nothing of the shell's in between.
void WriteAll(const char* data, std::size_t size) {
  const CallOn on{
      .fd = kStdOut, .ready = Ready::kOut, .may_stop = !g_terminal.load()};
  while (size > 0) {
    const ssize_t n =
        HostCall(on, [&] { return ::write(kStdOut, data, size); });
    if (n <= 0) return;  // dropped
    data += n;
    size -= static_cast<std::size_t>(n);
    if (size > 0 && on.may_stop) ProcessSignals::SafePoint();
  }
}

}  // namespace

void OutputBuffer::SetTerminal(bool terminal) { g_terminal = terminal; }

void OutputBuffer::Append(const char* data, std::size_t size) {
  if (!ProcessSignals::Registered(Holder::kConsole)) Register();
  if (g_size.load(std::memory_order_relaxed) + size > kCapacity) {
    // Before the end, a write that may wait for its reader.
    ProcessSignals::BeforeWaiting();
    Flush();
  }
  if (size >= kCapacity) {
    g_flushing = true;
    WriteAll(data, size);
    g_flushing = false;
    return;
  }
  const std::size_t held = g_size.load(std::memory_order_relaxed);
  std::memcpy(g_data + held, data, size);
  g_size.store(held + size, std::memory_order_release);
}

void OutputBuffer::AppendLine(const char* data, std::size_t size) {
  const std::size_t held = g_size.load(std::memory_order_relaxed);
  if (!ProcessSignals::Registered(Holder::kConsole) ||
      held + size + 2 > kCapacity) {
    Append(data, size);
    Append("\r\n", 2);
    return;
  }
  char* to = g_data + held;
  std::memcpy(to, data, size);
  to[size] = '\r';
  to[size + 1] = '\n';
  g_size.store(held + size + 2, std::memory_order_release);
}

// A flush under way is not started again by a stop inside it.
void OutputBuffer::Flush() {
  const std::size_t size = g_size.load(std::memory_order_relaxed);
  if (size == 0 || g_flushing) return;
  g_flushing = true;
  WriteAll(g_data, size);
  g_size = 0;
  g_flushing = false;
}

void OutputBuffer::FlushFromSignal() {
  const std::size_t size = g_size.load(std::memory_order_acquire);
  if (g_flushing || size == 0) return;
  WriteAll(g_data, size);
  g_size = 0;
}

}  // namespace platform::posix
