// Items that sort: list rows and search results compare themselves with one another.
#pragma once

namespace ost {

// The sort key that selects an implementer's default order.
inline constexpr int kDefaultSortKey = -1;

class IComparable {
 public:
  virtual ~IComparable() = default;
  // Negative, zero or positive as this item sorts before, with or after `other` under `sortKey`
  // (kDefaultSortKey: the implementer's default order); `option` is the implementer's.
  virtual int CompareTo(const IComparable& other, int sortKey, int option) const = 0;
};

}  // namespace ost
