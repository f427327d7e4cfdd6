/*
 * Copies the document's int colours into the caller's COLORREF array by way of a temporary vector.
 */
#include "integration/screens/SummationDocAdapter.h"

#include <algorithm>
#include <vector>

namespace ost {

int CSummationScreenDocAdapter::GetGroupColors(int group, int count, COLORREF* out) const {
  if (count < 1) return doc_.GetGroupColors(group, 0, nullptr);
  std::vector<int> colors(static_cast<size_t>(count));
  const int n = doc_.GetGroupColors(group, count, colors.data());
  // The answer may exceed `count`, so the smaller number bounds the copy.
  for (int i = 0; i < std::min(n, count); ++i) out[i] = static_cast<COLORREF>(colors[static_cast<size_t>(i)]);
  return n;
}

}  // namespace ost
