// What the main frame keeps in the profile: its placement and its bars.
#include "app/frame/FrameProfile.h"

#include "platform/window/Window.h"

namespace ost {
namespace {

// Reads up to `count` comma-separated decimal numbers (each with an optional sign) in the C
// locale; answers how many were read before the first that does not parse.
int ReadNumbers(const CString& text, long long* out, int count) {
  const std::u16string& s = text.str();
  size_t i = 0;
  int read = 0;
  while (read < count) {
    while (i < s.size() && s[i] == u' ') ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) negative = s[i++] == u'-';
    // A sign with no digit after it ends the reading: "12,-" gives one number.
    if (i >= s.size() || s[i] < u'0' || s[i] > u'9') break;
    long long v = 0;
    while (i < s.size() && s[i] >= u'0' && s[i] <= u'9') {
      // Further digits are consumed but no longer added, so `v` stays below 10^13 and cannot
      // overflow, yet remains far outside the 32-bit range for Clamp32 to cut.
      if (v < 1000000000000LL) v = v * 10 + (s[i] - u'0');
      ++i;
    }
    out[read++] = negative ? -v : v;
    // The comma is required only when another number is wanted; whatever follows the last one is
    // ignored. A space before a comma stops the reading, so "12 ,7" gives one number.
    if (read < count) {
      if (i >= s.size() || s[i] != u',') break;
      ++i;
    }
  }
  return read;
}

int32_t Clamp32(long long v) {
  // A plain cast would wrap, turning 4294967297 into 1; here it becomes 2147483647.
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return int32_t(v);
}

}  // namespace

bool SaveWindowPlacement(CWinAppProfile& profile, const WINDOWPLACEMENT& p) {
  CString text;
  bool ok = true;
  text.Format(u"%d", int(p.length));
  // `&=` does not short-circuit, so a failed write leaves the later ones to run and only turns the
  // result false.
  ok &= profile.WriteProfileString(kPlacementSection, u"Length", text);
  text.Format(u"%d", int(p.flags));
  ok &= profile.WriteProfileString(kPlacementSection, u"Flags", text);
  text.Format(u"%d", int(p.showCmd));
  ok &= profile.WriteProfileString(kPlacementSection, u"ShowCommand", text);
  text.Format(u"%d,%d", p.ptMinPosition.x, p.ptMinPosition.y);
  ok &= profile.WriteProfileString(kPlacementSection, u"PointMinPosition", text);
  text.Format(u"%d,%d", p.ptMaxPosition.x, p.ptMaxPosition.y);
  ok &= profile.WriteProfileString(kPlacementSection, u"PointMaxPosition", text);
  text.Format(u"%d,%d,%d,%d", p.rcNormalPosition.left, p.rcNormalPosition.top, p.rcNormalPosition.right,
              p.rcNormalPosition.bottom);
  ok &= profile.WriteProfileString(kPlacementSection, u"RectNormalPosition", text);
  return ok;
}

void RestoreWindowPlacement(CWinAppProfile& profile, WINDOWPLACEMENT& p) {
  // Scratch shared by all the reads below; each uses just the entries its own count says were
  // filled.
  long long v[4];
  auto one = [&](const char16_t* name, uint32_t& field) {
    // Flags are saved through a signed format, and this conversion undoes it: a stored "-1" comes
    // back as 0xFFFFFFFF.
    if (ReadNumbers(profile.GetProfileString(kPlacementSection, name), v, 1) == 1) field = uint32_t(v[0]);
  };
  one(u"Length", p.length);
  one(u"Flags", p.flags);
  one(u"ShowCommand", p.showCmd);
  auto point = [&](const char16_t* name, POINT& pt) {
    const int n = ReadNumbers(profile.GetProfileString(kPlacementSection, name), v, 2);
    if (n > 0) pt.x = Clamp32(v[0]);
    if (n > 1) pt.y = Clamp32(v[1]);
  };
  point(u"PointMinPosition", p.ptMinPosition);
  point(u"PointMaxPosition", p.ptMaxPosition);
  const int n = ReadNumbers(profile.GetProfileString(kPlacementSection, u"RectNormalPosition"), v, 4);
  // The order must match the one SaveWindowPlacement writes. A stored "10,20" replaces left and
  // top and keeps right and bottom.
  int32_t* r[4] = {&p.rcNormalPosition.left, &p.rcNormalPosition.top, &p.rcNormalPosition.right,
                   &p.rcNormalPosition.bottom};
  for (int i = 0; i < n; ++i) *r[i] = Clamp32(v[i]);
  if (p.showCmd == uint32_t(SW_SHOWMINIMIZED)) p.showCmd = SW_SHOWNORMAL;
}

bool SaveRecentFiles(CWinAppProfile& profile, const std::vector<CString>& files) {
  bool ok = true;
  for (int i = 0; i < 8; ++i) {
    CString name;
    name.Format(u"File%d", i + 1);
    // All eight entries are written on each save. With three files, File4 to File8 get a null
    // value, and a failure there does not count; files past the eighth are not stored.
    ok &= profile.WriteProfileString(kRecentFileSection, name,
                                     size_t(i) < files.size() ? files[size_t(i)].c_str() : nullptr) ||
          size_t(i) >= files.size();
  }
  return ok;
}

std::vector<CString> LoadRecentFiles(CWinAppProfile& profile, int count) {
  std::vector<CString> files;
  for (int i = 0; i < count; ++i) {
    CString name;
    name.Format(u"File%d", i + 1);
    CString path = profile.GetProfileString(kRecentFileSection, name);
    // Gaps close up: with only File1 and File3 stored, the result has two paths in that order.
    if (!path.IsEmpty()) files.push_back(path);
  }
  return files;
}

}  // namespace ost
