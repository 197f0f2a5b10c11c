// A fresh host folder for a test, removed with everything in it when the
// object goes: read-only files and folders included. Entries are named
// relative to the folder, with '/' between folders; a name ending in '/'
// is a folder.
#ifndef DROVALIN_TEST_SUPPORT_SCRATCH_FOLDER_H_
#define DROVALIN_TEST_SUPPORT_SCRATCH_FOLDER_H_

#include <map>
#include <string>

namespace test_support {

// Every entry of a folder with its bytes: folders end in '/' and hold "",
// a link holds "<link to TARGET>", entries that are neither files, folders
// nor links (FIFOs, sockets, devices) hold kSpecialEntry.
using Listing = std::map<std::string, std::string>;
inline constexpr char kSpecialEntry[] = "<special>";

class ScratchFolder {
 public:
  // The folder is made in the temporary folder, its name beginning with
  // `prefix`.
  explicit ScratchFolder(const std::string& prefix = "drovalin-test");
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return path_; }

  // Makes the entry, with the folders it needs: a folder when `name` ends
  // in '/', otherwise a file holding `bytes`.
  void Add(const std::string& name, const std::string& bytes = "") const;
  // Adds every entry of a listing.
  void Fill(const Listing& entries) const;
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;
  Listing Files() const;
  // Files() with each entry's modification time, to the nanosecond, and
  // its mode: what a run that touched an entry cannot leave as it was.
  Listing FilesWithTimes() const;

 private:
  std::string path_;
};

}  // namespace test_support

#endif  // DROVALIN_TEST_SUPPORT_SCRATCH_FOLDER_H_
