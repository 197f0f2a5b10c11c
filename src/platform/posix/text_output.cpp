#include "platform/text_output.h"

namespace platform {

// A terminal shows UTF-8 and the colour sequences as they are.
void WriteText(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
}

}  // namespace platform
