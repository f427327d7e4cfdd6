#include "reports/screens/RMVScreenText.h"

#include <algorithm>

#include "platform/gdi/DC.h"
#include "platform/gdi/WindowDC.h"
#include "platform/window/Window.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/ResourceCaches.h"

namespace ost {

CString RMVReformatDate(const CString& date) {
  CString text = date;
  try {
    CGReformatDate(0, &text);
  } catch (const CGException&) {
    return date;
  }
  return text;
}

CString RMVReformatDateInText(const CString& text) {
  const CString date = text.GetLength() > 10 ? text.Left(10) : text;
  if (date.IsEmpty()) return text;
  const CString shown = RMVReformatDate(date);
  CString out = text;
  if (shown != date) out.Replace(date.c_str(), shown.c_str());
  return out;
}

void RMVSplitDateTime(const CString& text, CString* date, CString* time) {
  const int blank = text.Find(u' ');
  if (blank < 0) {
    *date = CString();
    *time = text;
    return;
  }
  *date = text.Left(blank);
  *time = text.Mid(blank + 1);
}

int RMVParseStatusMarks(const CString& text) {
  static const struct {
    const char16_t* mark;
    int bit;
  } kMarks[] = {{u"Er", kRMVStatusEr}, {u"Ov", kRMVStatusOv}, {u"Pw", kRMVStatusPw},
                {u"Cg", kRMVStatusCg}, {u"Bo", kRMVStatusBo}};
  int bits = 0;
  for (const auto& m : kMarks) {
    if (text.Find(m.mark) >= 0) bits |= m.bit;
  }
  return bits;
}

CString RMVFormatBatchDate(int dateFormat, const CString& text) {
  CString digits = text;
  digits.Remove(u'/');
  // Mid answers what is there: a short text gives short parts, never a read past its end.
  const CString y = digits.Mid(0, 4), m = digits.Mid(4, 2), d = digits.Mid(6, 2);
  switch (dateFormat) {
    case 0: return y + u"/" + m + u"/" + d;
    case 1: return m + u"/" + d + u"/" + y;
    case 2: return d + u"/" + m + u"/" + y;
    case 3: return d + u"." + m + u"." + y;
    case 4: return d + u"-" + m + u"-" + y;
    default: return text;
  }
}

namespace {

int TextExtentIn(CDC& dc, const CString& text, int fontSize) {
  CGFont* font = CGGetFont(fontSize, 0, 0);
  CFont* previous = font ? dc.SelectObject(CGFont::GetFont(font)) : nullptr;
  const int width = static_cast<int>(dc.GetTextExtent(text).cx);
  if (previous) dc.SelectObject(previous);
  return width;
}

}  // namespace

int RMVMeasureText(HWND host, const CString& text, int fontSize) {
  if (!host || !IsWindow(host)) return -1;
  if (CDC* dc = GetDC(host)) {
    const int width = TextExtentIn(*dc, text, fontSize);
    ReleaseDC(host, dc);
    return width;
  }
  // A host that has no area yet (a view not sized when its screen is built) gives no window
  // context; the text measures the same in a memory context, so the tabs still fit their captions.
  CDC memory;
  if (!memory.CreateCompatibleDC(nullptr)) return -1;
  return TextExtentIn(memory, text, fontSize);
}

int RMVMeasureTabWidth(HWND host, const CString& caption, int fontSize, bool large) {
  const int least = large ? 160 : 80;
  const int width = RMVMeasureText(host, caption, fontSize);
  if (width < 0) return least;
  return std::max(least, width + (large ? 40 : 20));
}

}  // namespace ost
