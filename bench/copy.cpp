// The plainest copy of a file, for what a run of a small report costs at
// least: the output is cut as it is opened, then each read of 64 KiB is
// written at once. Linked statically, as little as a program can start with.
//
//   drovalin_copy infile outfile
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr unsigned kBlockBytes = 64 * 1024;
char g_block[kBlockBytes];

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const int in = ::open(argv[1], O_RDONLY);
  const int out = ::open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (in < 0 || out < 0) return 1;
  for (;;) {
    const ssize_t got = ::read(in, g_block, kBlockBytes);
    if (got <= 0) return got < 0 ? 1 : 0;
    for (ssize_t put = 0; put < got;) {
      const ssize_t n = ::write(out, g_block + put, got - put);
      if (n <= 0) return 1;
      put += n;
    }
  }
}
