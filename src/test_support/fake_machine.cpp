#include "test_support/fake_machine.h"

#include <algorithm>

namespace test_support {

namespace {

// AUX is COM1 and PRN is LPT1.
std::string DeviceOf(const std::string& name) {
  if (name == "AUX") return "COM1";
  if (name == "PRN") return "LPT1";
  return name;
}

}  // namespace

std::string FakeMachine::Upper(std::string name) {
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return name;
}

std::string FakeMachine::Name(const std::string& relative) {
  std::string name = "C:\\WORK\\" + relative;
  std::replace(name.begin(), name.end(), '/', '\\');
  return name;
}

void FakeMachine::AddFolder(const std::string& relative) {
  fake_.AddDirectory(Name(relative));
}

void FakeMachine::AddFile(const std::string& relative,
                          const std::string& bytes) {
  if (const std::size_t slash = relative.rfind('/');
      slash != std::string::npos) {
    AddFolder(relative.substr(0, slash));
  }
  fake_.AddFile(Name(relative), bytes);
}

void FakeMachine::MakeReadOnly(const std::string& relative) {
  fake_.AddFile(Name(relative), fake_.Contents(Name(relative)),
                /*read_only=*/true);
}

Unsupported FakeMachine::AddLink(const std::string& relative,
                                 const std::string& target) {
  fake_.AddLink(Name(relative), Name(target));
  return std::nullopt;
}

// The fake's one kind of link is what a hard link is to the program: a
// second name of the same file.
Unsupported FakeMachine::AddHardLink(const std::string& relative,
                                     const std::string& target) {
  return AddLink(relative, target);
}

bool FakeMachine::HasDevice(const std::string& name) {
  return devices_.count(DeviceOf(name)) != 0;
}

Unsupported FakeMachine::AddDevice(const std::string& name) {
  fake_.AddCharacterDevice("C:\\" + name, "");
  devices_.insert(DeviceOf(name));
  return std::nullopt;
}

// The fake has one disk: the folder is on it, and so is every other.
Unsupported FakeMachine::AddFillingFolder(const std::string& relative,
                                          std::size_t bytes,
                                          std::size_t* room) {
  AddFolder(relative);
  fake_.SetDiskFree(bytes);
  *room = bytes;
  return std::nullopt;
}

std::optional<std::string> FakeMachine::Contents(const std::string& relative) {
  if (!fake_.Exists(Name(relative))) return std::nullopt;
  return fake_.Contents(Name(relative));
}

std::vector<std::string> FakeMachine::Entries(const std::string& folder) {
  return fake_.Entries(folder.empty() ? "C:\\WORK" : Name(folder));
}

}  // namespace test_support
