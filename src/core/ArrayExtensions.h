#pragma once
// ArrayExtensions::AddItem: a new sequence, the given one (or an empty one) followed by `item`.
#include <vector>

namespace kitout {

class ArrayExtensions {
 public:
  template <class T>
  static std::vector<T> AddItem(const std::vector<T>* sequence, T item) {
    std::vector<T> out;
    out.reserve((sequence ? sequence->size() : 0) + 1);
    if (sequence) out.insert(out.end(), sequence->begin(), sequence->end());
    out.push_back(std::move(item));
    return out;
  }
  template <class T>
  static std::vector<T> AddItem(const std::vector<T>& sequence, T item) {
    return AddItem(&sequence, std::move(item));
  }
};

}  // namespace kitout
