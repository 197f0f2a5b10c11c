#include "core/string_variable.h"

namespace core {

void StringVariable::AssignOther(std::string_view text) {
  // The text may lie in the variable's own storage or in the lent bytes:
  // assign copies it before the storage changes hands.
  own_.assign(text);
  Release();
  Own();
  plain_ = false;
}

void StringVariable::Swap(std::string& line) {
  own_.swap(line);
  Release();
  Own();
  plain_ = false;
}

void StringVariable::Lend(const char* data, std::size_t size, bool plain,
                          StringVariable** slot) {
  if (slot != slot_) Release();
  data_ = data;
  size_ = size;
  plain_ = plain;
  slot_ = slot;
  *slot = this;
}

void StringVariable::Keep() {
  if (slot_ == nullptr) return;
  own_.assign(data_, size_);
  Release();
  Own();
}

void StringVariable::Own() {
  data_ = own_.data();
  size_ = own_.size();
}

}  // namespace core
