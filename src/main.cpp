// drovalin infile outfile: shows the report's heading on the console and
// writes its body, each line less its last three characters, to outfile.
#include <cstdio>

#include "driver/program.h"
#include "platform/host_platform.h"

int main(int argc, char** argv) {
  if (const char* text = platform::AnswerToOption(argc, argv)) {
    std::fputs(text, stdout);
    return 0;
  }
  const auto host = platform::MakeRunPlatform(argc, argv);
  driver::Program program(*host);
  return program.Run();
}
