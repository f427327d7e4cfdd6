// Text of the drawing library: aligned and rotated text, engraved text, fitting texts and fonts
// to a width, the square-dot ellipsis, and paths shortened to a width.
#include <algorithm>
#include <vector>

#include "platform/WideFormat.h"
#include "ui/framework/Draw.h"
#include "ui/framework/DrawScopes.h"
#include "ui/framework/FrameworkText.h"

namespace ost {

namespace {

// The entry's font (when given) selected for the call.
class FontScope : draw::Selection<CFont> {
 public:
  FontScope(CDC* dc, CGFont* font) : Selection(dc, CGFont::GetFont(font)) {}
};

// Transparent background for the call.
class TransparentScope : draw::Setting {
 public:
  explicit TransparentScope(CDC* dc) : Setting(dc, &CDC::SetBkMode, TRANSPARENT) {}
};

// The context texts are measured in when a function is given none: a memory context of the
// thread (text layouts belong to one thread).
CDC* MeasuringDC() {
  thread_local CDC dc;
  if (!dc.IsValid()) dc.CreateCompatibleDC(nullptr);
  return &dc;
}

int TextHeight(CDC* dc) {
  TEXTMETRICW tm;
  return dc->GetTextMetrics(&tm) ? tm.tmHeight : 0;
}

int TextWidth(CDC* dc, const CString& text) { return dc->GetTextExtentPoint32(text.c_str(), text.GetLength()).cx; }

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// The longest prefix no wider than `width` in the selected font (never half a surrogate pair).
int FittingPrefix(CDC* dc, const CString& text, int width) {
  const int n = text.GetLength();
  if (n == 0) return 0;
  std::vector<int> partial(static_cast<size_t>(n));
  int fit = 0;
  SIZE size{};
  if (!dc->GetTextExtentExPoint(text.c_str(), n, width, &fit, partial.data(), &size)) return 0;
  int best = 0;
  for (int i = 0; i < n; ++i) {
    if (partial[static_cast<size_t>(i)] > width) break;
    if (!IsHighSurrogate(text[i])) best = i + 1;
  }
  return best;
}

void FitText(CDC* dc, SIZE* size, CGFont* font, int width, CString* text) {
  FontScope f(dc, font);
  *text = text->Left(FittingPrefix(dc, *text, width));
  if (size) *size = dc->GetTextExtentPoint32(text->c_str(), text->GetLength());
}

// A path taken apart as the Windows C library does it, with '/' and '\' both separating: drive
// ("C:" or empty), folders (from the first to the last separator, both included), file name and
// extension (from the file name's last '.').
struct PathParts {
  CString drive, folders, name, ext;
  char16_t separator = u'/';
};

bool IsSeparator(char16_t c) { return c == u'/' || c == u'\\'; }

PathParts SplitPath(const CString& path) {
  PathParts p;
  p.separator = path.Find(u'/') >= 0 || path.Find(u'\\') < 0 ? u'/' : u'\\';
  int start = 0;
  if (path.GetLength() >= 2 && path[1] == u':') {
    p.drive = path.Left(2);
    start = 2;
  }
  int lastSeparator = -1;
  for (int i = start; i < path.GetLength(); ++i) {
    if (IsSeparator(path[i])) lastSeparator = i;
  }
  p.folders = lastSeparator >= start ? path.Mid(start, lastSeparator - start + 1) : CString();
  const CString file = path.Mid(lastSeparator >= start ? lastSeparator + 1 : start);
  const int dot = file.ReverseFind(u'.');
  p.name = dot >= 0 ? file.Left(dot) : file;
  p.ext = dot >= 0 ? file.Mid(dot) : CString();
  return p;
}

// The folder part without its last folder ("/a/b/" -> "/a/"), down to its first separator.
CString DropLastFolder(const CString& folders) {
  int end = folders.GetLength() - 1;
  while (end > 0 && IsSeparator(folders[end])) --end;
  while (end > 0 && !IsSeparator(folders[end])) --end;
  return folders.Left(end + 1);
}

// The folder part without its first folder ("/a/b/" -> "/b/"); empty when it does not start
// with a separator or has only one.
CString RemoveFirstFolder(const CString& folders) {
  if (folders.IsEmpty() || !IsSeparator(folders[0])) return CString();
  for (int i = 1; i < folders.GetLength(); ++i) {
    if (IsSeparator(folders[i])) return folders.Mid(i);
  }
  return CString();
}

}  // namespace

void CGDrawTextAt(CDC* dc, int x, int y, uint32_t textAlign, COLORREF color, CGFont* font, const CString& text) {
  if (!dc) return;
  FontScope f(dc, font);
  TransparentScope t(dc);
  dc->SetTextColor(color);
  dc->SetTextAlign(textAlign);
  if (!text.IsEmpty()) dc->TextOut(x, y, text);
}

void CGDrawTextAt(CDC* dc, POINT p, uint32_t textAlign, COLORREF color, CGFont* font, const CString& text) {
  CGDrawTextAt(dc, p.x, p.y, textAlign, color, font, text);
}

void CGDrawTextInRect(CDC* dc, const RECT& r, int margin, int alignment, POINT offset, COLORREF color, CGFont* font,
                      const CString& text, int clip) {
  if (!dc) return;
  const RECT q{r.left + margin, r.top + margin, r.right - margin, r.bottom - margin};
  int x = 0;
  switch (alignment) {
    case CG_ALIGN_LEFT:
      dc->SetTextAlign(TA_LEFT);
      x = q.left;
      break;
    case CG_ALIGN_RIGHT:
      dc->SetTextAlign(TA_RIGHT);
      x = q.right;
      break;
    case CG_ALIGN_CENTER:
      dc->SetTextAlign(TA_CENTER);
      x = static_cast<int>((static_cast<int64_t>(q.left) + q.right) / 2);
      break;
    default: break;
  }
  FontScope f(dc, font);
  TransparentScope t(dc);
  dc->SetTextColor(color);
  if (text.IsEmpty()) return;
  // The clip is the context's own intersected with the (undeflated) rectangle, and the
  // context's own again afterwards.
  const int saved = clip ? dc->SaveDC() : 0;
  if (clip) dc->IntersectClipRect(r);
  const int h = TextHeight(dc);
  const int y = static_cast<int>((static_cast<int64_t>(q.top) + q.bottom) / 2 + offset.y - h / 2);
  dc->TextOut(x + offset.x, y, text);
  if (saved) dc->RestoreDC(saved);
}

void CGDrawTextInRect(CDC* dc, const RECT& r, int margin, int alignment, COLORREF color, CGFont* font,
                      const CString& text, int clip) {
  CGDrawTextInRect(dc, r, margin, alignment, POINT{0, 0}, color, font, text, clip);
}

void CGDrawTextInRect(CDC* dc, const RECT& r, int alignment, COLORREF color, CGFont* font, const CString& text,
                      int clip) {
  CGDrawTextInRect(dc, r, 0, alignment, POINT{0, 0}, color, font, text, clip);
}

void CGFillAndDrawText(CDC* dc, const RECT& r, int filled, COLORREF fill, int alignment, COLORREF color, CGFont* font,
                       const CString& text, int clip) {
  if (!dc) return;
  if (filled == 1) {
    CBrush brush(fill);
    dc->FillRect(r, &brush);
  }
  CGDrawTextInRect(dc, r, alignment, color, font, text, clip);
}

void CGDrawVerticalText(CDC* dc, const RECT& r, int alignment, int escapement, COLORREF color, CGFont* font,
                        const CString& text) {
  if (!dc) return;
  FontScope f(dc, font);
  TransparentScope t(dc);
  const int cx = static_cast<int>((static_cast<int64_t>(r.left) + r.right) / 2);
  const int cy = static_cast<int>((static_cast<int64_t>(r.top) + r.bottom) / 2);
  const bool upwards = escapement == 900;
  int y = 0;
  switch (alignment) {
    case CG_ALIGN_LEFT:
      dc->SetTextAlign(TA_LEFT);
      y = upwards ? r.bottom : r.top;
      break;
    case CG_ALIGN_RIGHT:
      dc->SetTextAlign(TA_RIGHT);
      y = upwards ? r.top : r.bottom;
      break;
    case CG_ALIGN_CENTER:
      dc->SetTextAlign(TA_CENTER);
      y = cy;
      break;
    default: break;
  }
  const int h = TextHeight(dc);
  const int x = upwards ? cx - h / 2 : cx + h / 2;
  dc->SetTextColor(color);
  if (!text.IsEmpty()) dc->TextOut(x, y, text);
}

void CGFillAndDrawVerticalText(CDC* dc, const RECT& r, int filled, COLORREF fill, int alignment, int escapement,
                               COLORREF color, CGFont* font, const CString& text) {
  if (!dc) return;
  if (filled == 1) {
    CBrush brush(fill);
    dc->FillRect(r, &brush);
  }
  CGDrawVerticalText(dc, r, alignment, escapement, color, font, text);
}

namespace {

RECT MovedByOne(const RECT& r) { return RECT{r.left + 1, r.top + 1, r.right + 1, r.bottom + 1}; }

}  // namespace

void CGDrawEngravedText(CDC* dc, const RECT& r, int alignment, COLORREF color, CGFont* font, const CString& text) {
  COLORREF light, dark;
  CGGetHighlightShadowColors(color, &light, &dark);
  CGDrawTextInRect(dc, MovedByOne(r), alignment, light, font, text, 0);
  CGDrawTextInRect(dc, r, alignment, dark, font, text, 0);
}

void CGDrawEngravedText(CDC* dc, const RECT& r, int filled, COLORREF color, int alignment, CGFont* font,
                        const CString& text) {
  COLORREF light, dark;
  CGGetHighlightShadowColors(color, &light, &dark);
  CGFillAndDrawText(dc, MovedByOne(r), filled, color, alignment, light, font, text, 0);
  CGDrawTextInRect(dc, r, alignment, dark, font, text, 0);
}

void CGDrawEngravedVerticalText(CDC* dc, const RECT& r, int alignment, int escapement, COLORREF color, CGFont* font,
                                const CString& text) {
  COLORREF light, dark;
  CGGetHighlightShadowColors(color, &light, &dark);
  CGDrawVerticalText(dc, MovedByOne(r), alignment, escapement, light, font, text);
  CGDrawVerticalText(dc, r, alignment, escapement, dark, font, text);
}

void CGFillAndDrawEngravedVerticalText(CDC* dc, const RECT& r, int filled, COLORREF color, int alignment,
                                       int escapement, CGFont* font, const CString& text) {
  COLORREF light, dark;
  CGGetHighlightShadowColors(color, &light, &dark);
  CGFillAndDrawVerticalText(dc, MovedByOne(r), filled, color, alignment, escapement, light, font, text);
  CGDrawVerticalText(dc, r, alignment, escapement, dark, font, text);
}

void CGTextOutNumber(CDC* dc, int x, int y, const char16_t* format, double value) {
  if (!dc || !format) return;
  CString text(FormatWide(format, value));
  CGApplyDecimalSeparator(&text);
  dc->TextOut(x, y, text);
}

void CGFitTextToWidth(SIZE* size, CGFont* font, int width, CString* text) {
  FitText(MeasuringDC(), size, font, width, text);
}

void CGFitTextToWidth(CGFont* font, int width, CString* text) { FitText(MeasuringDC(), nullptr, font, width, text); }

CGFont* CGFitFontToWidth(const RECT& r, CGFont* font, const CString& text) {
  CDC* dc = MeasuringDC();
  const int64_t room = static_cast<int64_t>(r.right) - r.left;
  int n = CGFont::GetHeight(font);
  for (CGFont* f = font; f;) {
    {
      FontScope scope(dc, f);
      if (TextWidth(dc, text) < room) return f;
    }
    if (n <= 4) return f;
    --n;
    CGFont* smaller = CGGetFont(n, 0, 0);
    if (!smaller) return f;
    f = smaller;
  }
  return font;
}

void CGDrawEllipsisDots(CDC* dc, POINT p, COLORREF color, int size) {
  if (!dc) return;
  CBrush brush(color);
  for (int i = 0; i < 3; ++i) {
    const int x = p.x + 2 * i * size;
    dc->FillRect(RECT{x, p.y, x + size, p.y + size}, &brush);
  }
}

void CGDrawSmallEllipsis(CDC* dc, POINT p, COLORREF color) {
  if (!dc) return;
  CBrush brush(color);
  for (int i = 0; i < 3; ++i) dc->FillRect(RECT{p.x + 2 * i, p.y, p.x + 2 * i + 1, p.y + 1}, &brush);
}

void CGDrawVerticalEllipsisDots(CDC* dc, POINT p, COLORREF color, int size) {
  if (!dc) return;
  CBrush brush(color);
  for (int i = 0; i < 3; ++i) {
    const int y = p.y - 2 * i * size;
    dc->FillRect(RECT{p.x, y, p.x + size, y + size}, &brush);
  }
}

namespace {

// The fitted text of the two ellipsis forms, drawn left-aligned; answers its extent and the dot
// size.
SIZE DrawFittedLeft(CDC* dc, const RECT& r, int margin, POINT offset, COLORREF color, CGFont* font, const CString& text,
                    int* dotSize) {
  CString shown = text;
  SIZE size{};
  FitText(dc, &size, font, r.right - r.left, &shown);
  CGDrawTextInRect(dc, r, margin, CG_ALIGN_LEFT, offset, color, font, shown, 0);
  *dotSize = std::max(1, size.cy / std::max(1, CGGetBaseFontSize()));
  return size;
}

}  // namespace

void CGDrawTextWithEllipsis(CDC* dc, const RECT& r, COLORREF color, CGFont* font, const CString& text) {
  if (!dc) return;
  int s = 1;
  const SIZE size = DrawFittedLeft(dc, r, 0, POINT{0, 0}, color, font, text, &s);
  const int height = r.bottom - r.top;
  CGDrawEllipsisDots(dc, POINT{r.left + size.cx + s, r.top + (height - size.cy) / 2 + (3 * size.cy) / 4}, color, s);
}

void CGDrawTextWithEllipsisBelow(CDC* dc, const RECT& r, int margin, POINT offset, COLORREF color, CGFont* font,
                                 const CString& text) {
  if (!dc) return;
  int s = 1;
  const SIZE size = DrawFittedLeft(dc, r, margin, offset, color, font, text, &s);
  CGDrawEllipsisDots(dc, POINT{r.left + size.cx + 5 * s, r.bottom + s}, color, s);
}

namespace {

// The shortening of CGShortenPathToFit in a context whose font is selected.
void ShortenPathInDC(CDC* dc, int width, const CString& path, CString* result) {
  const CString whole = path.Left(263);
  if (TextWidth(dc, whole) < width) {
    *result = whole;
    return;
  }
  const PathParts p = SplitPath(whole);
  const CString file = p.name + p.ext;
  const CString sep(p.separator);
  if (p.folders.GetLength() <= 1) {
    // A file in the root folder, or a bare name: nothing to shorten.
    *result = p.drive + p.folders + file;
    return;
  }
  // All folders first, then one fewer each time, down to none.
  for (CString folders = p.folders;; folders = DropLastFolder(folders)) {
    *result = p.drive + folders + u"..." + sep + file;
    if (TextWidth(dc, *result) < width || folders.GetLength() <= 1) return;
  }
}

}  // namespace

void CGShortenPathToFit(CGFont* font, int width, const CString& path, CString* result) {
  CDC* dc = MeasuringDC();
  FontScope f(dc, font);
  ShortenPathInDC(dc, width, path, result);
}

void CGShortenPathToFit(CDC* dc, CFont* font, int width, const CString& path, CString* result) {
  if (!dc || !font || width <= 0) {
    *result = path;
    return;
  }
  draw::Selection<CFont> selected(dc, font);
  ShortenPathInDC(dc, width, path, result);
}

void CGDrawPathFitted(CDC* dc, const RECT& r, int margin, COLORREF color, CGFont* font, const CString& path) {
  if (!dc) return;
  const int64_t room = static_cast<int64_t>(r.right) - r.left - 2 * static_cast<int64_t>(margin);
  CString shown = path;
  {
    FontScope f(dc, font);
    if (TextWidth(dc, path) > room) {
      const PathParts p = SplitPath(path);
      // Leading folders go one at a time until the rest fits or one separator is left; a bare
      // name or a file in the root folder has none to give up.
      for (CString folders = p.folders; folders.GetLength() > 1;) {
        folders = RemoveFirstFolder(folders);
        shown = p.drive + CString(p.separator) + u"..." + folders + p.name + p.ext;
        if (TextWidth(dc, shown) <= room) break;
      }
    }
  }
  CGDrawTextInRect(dc, r, margin, CG_ALIGN_LEFT, color, font, shown, 0);
}

}  // namespace ost
