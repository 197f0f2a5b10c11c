#include "check/show.h"

#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>

#include "check/command_line.h"
#include "check/command_names.h"
#include "check/host_view.h"
#include "check/name_on_host.h"
#include "check/overlay_platform.h"
#include "check/show_fates.h"
#include "check/show_listing.h"
#include "check/show_platform.h"
#include "check/trace.h"
#include "driver/program.h"
#include "platform/posix/help_option.h"
#include "platform/posix/posix_platform.h"

namespace check {

namespace {

// The names of files 1 and 2, looked up when first asked for: after the
// program's start, which reads the working directory.
class Names {
 public:
  Names(platform::Platform& platform, const HostView& view,
        const CommandNames& command)
      : platform_(platform), view_(view), command_(command) {}

  const NameOnHost& Of(int file_number) {
    auto it = names_.find(file_number);
    if (it == names_.end()) {
      it = names_
               .emplace(file_number, LookUpName(platform_, view_,
                                                command_.name[file_number]))
               .first;
    }
    return it->second;
  }

 private:
  platform::Platform& platform_;
  const HostView& view_;
  const CommandNames& command_;
  std::map<int, NameOnHost> names_;
};

bool DiskFile(const NameOnHost& name) {
  return name.device_code == 0 &&
         name.entry.kind != EntryKind::kCharacterDevice &&
         name.entry.kind != EntryKind::kOther;
}

std::string Given(const CommandNames& command) {
  std::string words = "drovalin";
  if (!command.given.empty()) words += " " + Printable(command.given);
  return words;
}

std::string Result(std::size_t failures) {
  if (failures == 0) return "result: no failure would be trapped";
  return "result: " + std::to_string(failures) +
         (failures == 1 ? " failure" : " failures") + " would be trapped";
}

}  // namespace

int Show(const std::vector<std::string>& words, const ShowOptions& options) {
  std::vector<const char*> argv{"drovalin"};
  for (const std::string& w : words) argv.push_back(w.c_str());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(argv.size() - 1);
  ListingStyle style = ChooseStyle(options.color, STDOUT_FILENO);
  style.all = options.all;
  std::unique_ptr<LineSink> sink;
  TextListing* text = nullptr;
  if (options.json) {
    sink = std::make_unique<JsonListing>(stdout, stderr);
  } else {
    auto listing = std::make_unique<TextListing>(stdout, style);
    text = listing.get();
    sink = std::move(listing);
  }

  if (platform::posix::AnswerToOption(argc, argv.data()) != nullptr) {
    sink->Note("drovalin-check: show of: drovalin " + words[0] +
               " (nothing is changed)");
    sink->Note(std::string("input: none: drovalin prints its ") +
               (words[0] == "--help" ? "help text" : "version") +
               " and ends; it opens no file");
    if (text != nullptr) sink->Note(Result(0));
    return kNoFailure;
  }

  platform::posix::PosixPlatform host(argc, argv.data());
  const HostView view;
  OverlayPlatform overlay(host, view);
  const CommandNames command = ReadCommandNames(overlay, words);
  Names names(overlay, view, command);
  Trace trace([&names](int n) { return Subject(names.Of(n), n); }, nullptr);
  if (text != nullptr) {
    sink->Note("drovalin-check: show of: " + Given(command) +
               " (a dry run: nothing is changed)");
    if (command.cut) {
      sink->Note("command tail: cut at 126 bytes: the tail ends before \"" +
                 Printable(command.lost) + "\", which did not fit");
    }
  }
  FateKeeper keeper(overlay, trace, *sink);
  {
    ShowPlatform watched(overlay, keeper);
    keeper.Watch(&watched);
    driver::Program program(watched);
    program.SetObserver(&keeper);
    program.Run();
    keeper.Finish();
    keeper.Watch(nullptr);
  }
  if (command.count >= 1 && keeper.stray_console_lines() > 0) {
    sink->Note(
        "console: an empty line: the body pass shows the line it holds, and "
        "no line was read");
  }
  if (command.count < 1) {
    sink->Note(
        "input: none: drovalin shows its two-line usage text and touches no "
        "file");
  } else if (!DiskFile(names.Of(1))) {
    sink->Note(
        "input: not a disk file: what it would deliver cannot be foreseen; "
        "the dry run reads nothing from it, so there is no line to list");
  } else if (!keeper.input_opened()) {
    sink->Note("input: not opened: there is no line to list");
  }
  if (text != nullptr) {
    text->End();
    sink->Note(Result(trace.failures().size()));
  }
  std::fflush(stdout);
  return trace.failures().empty() ? kNoFailure : kFailuresTrapped;
}

}  // namespace check
