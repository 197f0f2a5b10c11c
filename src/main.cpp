// drovalin infile outfile: shows the report's heading on the console and
// writes its body, each line less its last three characters, to outfile.
#include "driver/program.h"
#include "platform/posix/posix_platform.h"

int main(int argc, char** argv) {
  platform::posix::PosixPlatform host(argc, argv);
  driver::Program program(host);
  return program.Run();
}
