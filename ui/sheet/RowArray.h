// Per-row storage of a sheet column: one entry per row, kept in step with the column's row
// count by the column itself (the column registers each of its arrays and grows, moves and
// resets them all together).
//
// Growth is geometric, so appending rows one by one stays linear. Every growth is all or
// nothing: when memory runs out the framework's "Out of memory." box is shown and the array
// keeps its old entries, and the column then keeps its old row count.
#pragma once

#include <algorithm>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <vector>

namespace ost {

// Makes the next `count` row-array allocations fail as if memory had run out (tests of the
// failure path); 0 switches it off.
void CGFailRowAllocations(int count);
// True (and one failure used up) when an allocation is to fail.
bool CGRowAllocationFails();

class CGRowArrayBase {
 public:
  virtual ~CGRowArrayBase() = default;
  // Room for at least `rows` entries; false when memory ran out (nothing changed).
  virtual bool Grow(int64_t rows) = 0;
  // Entries [at, rowCount) move up by `count`; the gap gets the default. Room must be there.
  virtual void Insert(int64_t at, int64_t count, int64_t rowCount) = 0;
  // Entries from at + count up to rowCount move down to `at`.
  virtual void Erase(int64_t at, int64_t count, int64_t rowCount) = 0;
  // Every entry of the first `rows` the default again; false when memory ran out.
  virtual bool Reset(int64_t rows) = 0;
};

template <class T>
class CGRowArray : public CGRowArrayBase {
 public:
  explicit CGRowArray(T fill = T()) : fill_(std::move(fill)) {}

  bool Grow(int64_t rows) override {
    if (rows <= Size()) return true;
    if (CGRowAllocationFails()) return false;
    try {
      if (static_cast<uint64_t>(rows) > entries_.max_size()) return false;
      // Room grows by half again at least, so rows appended one by one cost constant time each;
      // when that much cannot be had, exactly the rows asked for.
      const int64_t ahead = std::max<int64_t>({rows, Size() + Size() / 2, 16});
      try {
        entries_.resize(static_cast<size_t>(std::min<uint64_t>(ahead, entries_.max_size())), fill_);
      } catch (const std::bad_alloc&) {
        entries_.resize(static_cast<size_t>(rows), fill_);
      }
    } catch (const std::bad_alloc&) {
      return false;
    } catch (const std::length_error&) {
      return false;
    }
    return true;
  }
  void Insert(int64_t at, int64_t count, int64_t rowCount) override {
    std::move_backward(entries_.begin() + at, entries_.begin() + rowCount, entries_.begin() + rowCount + count);
    std::fill(entries_.begin() + at, entries_.begin() + at + count, fill_);
  }
  void Erase(int64_t at, int64_t count, int64_t rowCount) override {
    std::move(entries_.begin() + at + count, entries_.begin() + rowCount, entries_.begin() + at);
  }
  bool Reset(int64_t rows) override {
    if (!Grow(rows)) return false;
    std::fill(entries_.begin(), entries_.begin() + rows, fill_);
    return true;
  }

  int64_t Size() const { return static_cast<int64_t>(entries_.size()); }
  // Rows outside the storage answer the default (the column checks its row count first).
  const T& At(int64_t row) const { return row >= 0 && row < Size() ? entries_[row] : fill_; }
  T* Slot(int64_t row) { return row >= 0 && row < Size() ? &entries_[row] : nullptr; }
  void Set(int64_t row, const T& value) {
    if (T* slot = Slot(row)) *slot = value;
  }
  const T& Default() const { return fill_; }

 private:
  T fill_;
  std::vector<T> entries_;
};

}  // namespace ost
