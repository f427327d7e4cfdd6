/*
 * Finds the next zoom level and the axis range a level stands for, with no state of its own. Steps
 * move along a descending table; NgZoomRange scales the reference span by the ratio of the level's
 * factor to the base's and works in log10 for logarithmic axes.
 */
#include "graph/engine/NgZoomLevels.h"

#include <cmath>
#include <cstdlib>

#include "platform/WideFormat.h"

namespace ost {

double NgZoomFactor(int level) {
  if (level > 0) return level;
  if (level < 0) return 1.0 / std::abs(level);
  return 0.0;
}

int NgZoomStepIn(int level) {
  for (int l : kNgZoomLevels) {
    // The table descends, so the first smaller entry is the nearest: 1 gives -2, and 3, which is
    // not in the table, gives 2.
    if (l < level) return l;
  }
  return level;
}

int NgZoomStepOut(int level) {
  for (int i = static_cast<int>(std::size(kNgZoomLevels)) - 1; i >= 0; --i) {
    if (kNgZoomLevels[i] > level) return kNgZoomLevels[i];
  }
  return level;
}

CString NgZoomLevelText(int level) {
  if (level < 2) return CString(FormatWide(u"x%d", std::abs(level)).c_str());
  return CString(FormatWide(u"x1/%d", level).c_str());
}

bool NgZoomRange(int level, int base, double centre, double lower, double upper, bool logarithmic,
                 double referenceSpan, double& newLower, double& newUpper) {
  const double factorBase = NgZoomFactor(base);
  if (!(factorBase > 0.0) || !(NgZoomFactor(level) > 0.0)) return false;
  if (!std::isfinite(referenceSpan) || !(referenceSpan > 0.0)) return false;
  double lo = lower, hi = upper, m = centre;
  if (logarithmic) {
    // No logarithm of zero or of a negative value.
    if (!(lo > 0.0) || !(hi > 0.0) || !(m > 0.0)) return false;
    lo = std::log10(lo);
    hi = std::log10(hi);
    m = std::log10(m);
  }
  if (!std::isfinite(lo) || !std::isfinite(hi) || !std::isfinite(m) || lo == hi) return false;
  const double span = referenceSpan * NgZoomFactor(level) / factorBase;
  const double width = std::fabs(hi - lo);
  // Each side keeps its share of the range: 0 to 100 about 25, with reference span 100, base 1 and
  // level 2, gives -25 to 175.
  const double a = m - (m - lo) * span / width;
  const double b = m + (hi - m) * span / width;
  const double limit = logarithmic ? 16.0 : 1e16;
  // Written as negated tests so that NaN is refused too.
  if (!(std::fabs(a) <= limit) || !(std::fabs(b) <= limit)) return false;
  newLower = logarithmic ? std::pow(10.0, a) : a;
  newUpper = logarithmic ? std::pow(10.0, b) : b;
  return true;
}

}  // namespace ost
