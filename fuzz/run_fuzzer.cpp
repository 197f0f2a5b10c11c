// A whole run over the fake machine, with one fault on demand: a host call
// refused with any condition, a short write, or a disk that fills. Whatever
// the input and the fault, the run ends with status 0, every handle closed
// and the input unchanged; and the output file and the console are the
// fault-free run's, up to their last line (a failed end-of-file test leads
// into the body and may show and write the line the clean run drops). The
// output file is compared only for input where no CR follows a LF (such a
// CR, and a LF after it, belong to the line), the console only for input
// whose line ends are all CR LF and that holds no 00h: other bytes would
// split or join their lines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "driver/program.h"
#include "fuzz_check.h"
#include "platform/fake/fake_platform.h"

namespace {

constexpr char kIn[] = "C:\\WORK\\IN.TXT";
constexpr char kOut[] = "C:\\WORK\\OUT.TXT";

struct Outcome {
  std::string console;
  std::optional<std::string> output;
};

// The fault, from the first four bytes.
struct Fault {
  std::uint8_t kind = 0;  // 0 none, 1 a refused call, 2 a short write, 3 disk
  platform::fake::Op op = platform::fake::Op::kOpen;
  int nth = 1;
  platform::Condition condition = platform::Condition::kOk;
  std::size_t amount = 0;
};

Fault FaultOf(const std::uint8_t* data) {
  Fault f;
  f.kind = data[0] % 4;
  f.op = static_cast<platform::fake::Op>(data[1] % 8);
  f.nth = 1 + data[2] % 16;
  f.condition = static_cast<platform::Condition>(
      1 + data[3] % static_cast<int>(platform::Condition::kHardwareFailure));
  f.amount = static_cast<std::size_t>(data[3]) * 37;
  return f;
}

Outcome Run(const std::string& input, const std::optional<Fault>& fault) {
  platform::fake::FakePlatform fake;
  fake.SetCommandTail("in.txt out.txt");
  fake.AddFile(kIn, input);
  if (fault) {
    switch (fault->kind) {
      case 1:
        fake.FailCall(fault->op, fault->nth, fault->condition);
        break;
      case 2:
        fake.ShortenWrite(fault->nth, 1 + fault->amount % 512);
        break;
      case 3:
        fake.SetDiskFree(fault->amount * 7);
        break;
      default:
        break;
    }
  }
  driver::Program program(fake);
  FUZZ_CHECK(program.Run() == 0);
  FUZZ_CHECK(fake.terminated());
  FUZZ_CHECK(fake.open_handles() == 0);
  FUZZ_CHECK(fake.Contents(kIn) == input);
  Outcome outcome{fake.Stdout(), std::nullopt};
  if (fake.Exists(kOut)) outcome.output = fake.Contents(kOut);
  return outcome;
}

// The text less its last line, ended or not.
std::string AllButLastLine(const std::string& text) {
  if (text.size() < 3) return "";
  const std::size_t end = text.rfind("\r\n", text.size() - 3);
  return end == std::string::npos ? "" : text.substr(0, end + 2);
}

bool PlainLines(const std::string& input) {
  for (std::size_t i = 0; i < input.size(); ++i) {
    const char c = input[i];
    if (c == '\0') return false;
    if (c == '\r' && (i + 1 == input.size() || input[i + 1] != '\n'))
      return false;
    if (c == '\n' && (i == 0 || input[i - 1] != '\r')) return false;
  }
  return true;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 4 || size > 20000) return 0;
  const std::string input(reinterpret_cast<const char*>(data + 4), size - 4);
  const Outcome clean = Run(input, std::nullopt);
  FUZZ_CHECK(clean.output.has_value());
  const Outcome faulty = Run(input, FaultOf(data));
  if (PlainLines(input)) {
    FUZZ_CHECK(StartsWith(clean.console, AllButLastLine(faulty.console)));
  }
  if (faulty.output && input.find("\n\r") == std::string::npos) {
    FUZZ_CHECK(StartsWith(*clean.output, AllButLastLine(*faulty.output)));
  }
  return 0;
}
