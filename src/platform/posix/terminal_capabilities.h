// Whether a terminal can show the screen, from its terminfo entry.
//
// The screen draws with cursor addressing inside a scrolling region; a
// terminal whose entry lacks either (a hard-copy or glass terminal, vt52,
// ansi) gets the console lines as a stream instead. The entry is read from
// the compiled terminfo database where ncurses keeps it, so the program
// needs no terminal library: the format is ncurses' (term(5)), the legacy
// one and the one with 32-bit numbers. A terminal type that has no entry is
// taken to be one of the many that speak the usual sequences, which is what
// the screen sends.
#ifndef DROVALIN_PLATFORM_POSIX_TERMINAL_CAPABILITIES_H_
#define DROVALIN_PLATFORM_POSIX_TERMINAL_CAPABILITIES_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host_inquiry.h"
#include "platform/platform.h"

namespace platform::posix {

// What an entry tells, as far as the screen (and drovalin-check's listing)
// needs it.
struct TerminalCapabilities {
  bool cursor_address = false;  // cup
  bool scroll_region = false;   // csr
  int colors = -1;              // colors; -1 when absent
};

// A compiled entry's capabilities; nothing when the bytes are not an entry.
std::optional<TerminalCapabilities> ParseTerminfoEntry(
    std::string_view compiled);

// The folders searched, in order, as ncurses searches them: $TERMINFO,
// ~/.terminfo, then $TERMINFO_DIRS (an empty member, or the variable unset,
// meaning the system's folders). Null arguments are unset variables.
std::vector<std::string> TerminfoSearchPath(const char* terminfo,
                                            const char* terminfo_dirs,
                                            const char* home);

// The entry of terminal type `name` in the first folder that has one.
std::optional<TerminalCapabilities> LookUpTerminfo(
    std::string_view name, const std::vector<std::string>& search_path);

// False for TERM unset, empty or "dumb", and for a type whose entry lacks
// cursor addressing or a scrolling region.
bool TerminalCanShowScreen(const char* term,
                           const std::vector<std::string>& search_path);
// The same for this process's TERM and terminfo variables.
bool TerminalCanShowScreen();

// How many colours terminal type `term` shows: none for TERM unset, empty
// or "dumb", the entry's count, and 8 for a type without an entry, taken
// to speak the usual sequences as the screen takes it.
int TerminalColors(const char* term,
                   const std::vector<std::string>& search_path);

// Platform::ViewOfTerminal of a descriptor: a terminal, its width, and the
// colours of this process's TERM.
TerminalView ViewOfTerminal(int fd);

}  // namespace platform::posix

#endif  // DROVALIN_PLATFORM_POSIX_TERMINAL_CAPABILITIES_H_
