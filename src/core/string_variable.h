// A string variable of the procedures (CurrentLine): a length and the bytes,
// which are the variable's own or lent. The text-file services lend the line
// they have just read where it lies, in the file's read-ahead, rather than
// copy it: the lender keeps a slot that names the borrower, and before it
// changes or frees those bytes it has the variable keep a copy (Keep). A
// variable that is assigned anew, lent other bytes or destroyed clears the
// slot first, so a lender never reaches a variable that is gone.
//
// The variable also carries what the lender knew of the bytes: whether none
// of them is below 1Bh (no CR or LF, no 00h or 1Ah, none of the controls
// from tab to CR that the console stream treats apart), so that the console
// need not look at them again. Shortening keeps that; any other
// assignment forgets it.
#ifndef DROVALIN_CORE_STRING_VARIABLE_H_
#define DROVALIN_CORE_STRING_VARIABLE_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace core {

class StringVariable {
 public:
  StringVariable() = default;
  StringVariable(const StringVariable&) = delete;
  StringVariable& operator=(const StringVariable&) = delete;
  ~StringVariable() { Release(); }

  std::string_view view() const { return {data_, size_}; }
  operator std::string_view() const { return view(); }
  std::size_t size() const { return size_; }
  // Every byte is 1Bh or above.
  bool plain() const { return plain_; }

  // variable = text. A text that is the start of the variable itself, as a
  // substring from position 1 is, only shortens it, lent or not.
  void Assign(std::string_view text) {
    if (text.data() == data_ && text.size() <= size_) {
      size_ = text.size();
      return;
    }
    AssignOther(text);
  }
  // Takes `line`'s bytes as its own; `line` gets the old storage back.
  void Swap(std::string& line);

  // For a lender: the variable shows `size` bytes at `data`, which stay
  // unchanged until the lender calls Keep through *slot.
  void Lend(const char* data, std::size_t size, bool plain,
            StringVariable** slot);
  // The lent bytes become the variable's own.
  void Keep();

 private:
  void AssignOther(std::string_view text);
  void Own();
  void Release() {
    if (slot_ != nullptr && *slot_ == this) *slot_ = nullptr;
    slot_ = nullptr;
  }

  std::string own_;
  const char* data_ = own_.data();
  std::size_t size_ = 0;
  bool plain_ = true;
  StringVariable** slot_ = nullptr;  // the lender's, while lent
};

// Hands a lent line back to its variable before the lender changes it.
inline void KeepLent(StringVariable*& slot) {
  if (slot != nullptr) slot->Keep();
}

}  // namespace core

#endif  // DROVALIN_CORE_STRING_VARIABLE_H_
