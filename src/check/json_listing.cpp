/*
 * Prints each line's account as one JSON object, ended by a newline, and notes as plain text on
 * the other stream. Messages pass through JsonString, which leaves only printable ASCII. Neither
 * stream is closed here.
 */
#include "check/json_listing.h"

#include <cinttypes>

namespace check {

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    // Where char is signed, E9h would be negative and print as more than four digits.
    const auto b = static_cast<unsigned char>(c);
    switch (b) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (b < 0x20 || b >= 0x7F) {
          char hex[8];
          std::snprintf(hex, sizeof hex, "\\u%04X", b);
          out += hex;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

void JsonListing::Line(const InputLine& line) {
  std::fprintf(out_,
               "{\"number\":%" PRIu64 ",\"offset\":%" PRIu64
               ",\"length\":%" PRIu64 ",\"fate\":\"%s\",\"failure\":",
               line.number, line.offset, line.length, FateName(line.fate));
  // The object is still open here; both branches must write failure and message, without a
  // trailing comma.
  if (line.failure == 0) {
    std::fputs("null,\"message\":null", out_);
  } else {
    std::fprintf(out_, "%d,\"message\":%s", line.failure,
                 JsonString(line.message).c_str());
  }
  std::fprintf(out_, ",\"written\":%s}\n", line.written ? "true" : "false");
}

void JsonListing::Note(const std::string& text) {
  std::fprintf(notes_, "%s\n", text.c_str());
}

}  // namespace check
