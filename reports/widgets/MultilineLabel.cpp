#include "reports/widgets/MultilineLabel.h"

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "foundation/lang/LangStrings.h"
#include "platform/gdi/DC.h"
#include "ui/framework/Draw.h"
#include "ui/framework/DrawScopes.h"
#include "ui/framework/ResourceCaches.h"

namespace ost {

namespace {

COLORREF g_textColor = 0x2000000;

constexpr COLORREF kGrey = 0x2C0C0C0;
constexpr COLORREF kBlack = 0x2000000;

bool IsBlank(char16_t c) { return c == u' '; }
bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

bool HoldsTab(const CString& text) { return text.str().find(u'\t') != std::u16string::npos; }

// The width TabbedTextOut gives a line that starts at its tab origin: each TAB moves to the
// first stop past the pen, or nowhere when none lies past it.
int TabbedWidth(CDC* dc, const CString& line, int stopCount, const int* stops) {
  const std::u16string& t = line.str();
  int64_t pos = 0;
  size_t start = 0;
  for (size_t i = 0; i <= t.size(); ++i) {
    if (i < t.size() && t[i] != u'\t') continue;
    if (i > start) pos += dc->GetTextExtentPoint32(t.data() + start, static_cast<int>(i - start)).cx;
    if (i < t.size()) {
      for (int k = 0; k < stopCount; ++k) {
        if (stops[k] > pos) {
          pos = stops[k];
          break;
        }
      }
    }
    start = i + 1;
  }
  return static_cast<int>(std::min<int64_t>(pos, INT_MAX));
}

// The text settings a drawing changes, restored when it ends.
class TextSettings {
 public:
  explicit TextSettings(CDC* dc)
      : dc_(dc),
        align_(dc->SetTextAlign(TA_LEFT | TA_TOP)),
        mode_(dc->SetBkMode(TRANSPARENT)),
        color_(dc->SetTextColor(CGOpeMultilineLabel::GetStyleTextColor())) {
    dc->SetTextAlign(align_);
  }
  ~TextSettings() {
    dc_->SetTextAlign(align_);
    dc_->SetBkMode(mode_);
    dc_->SetTextColor(color_);
  }
  TextSettings(const TextSettings&) = delete;
  TextSettings& operator=(const TextSettings&) = delete;

 private:
  CDC* dc_;
  uint32_t align_;
  int mode_;
  COLORREF color_;
};

CGOpeMultilineLabel* MakeLabel(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                               int frameWidth, int margin, int filled, COLORREF frameColor, COLORREF backColor,
                               int alignment, COLORREF textColor, int fontSize, int fontStyle, int lineHeight,
                               const CString& text) {
  if (!text.IsEmpty() && HoldsTab(text)) {
    return new CGOpeTabbedMultilineLabel(parent, id, state, x, y, width, height, frameWidth, margin, filled, frameColor,
                                         backColor, alignment, textColor, fontSize, fontStyle, lineHeight);
  }
  return new CGOpeNormalMultilineLabel(parent, id, state, x, y, width, height, frameWidth, margin, filled, frameColor,
                                       backColor, alignment, textColor, fontSize, fontStyle, lineHeight);
}

}  // namespace

CString SOpeLabelText::Resolve() const { return isId ? LoadLangString(id) : text; }

// ---- Common base

void CGOpeMultilineLabel::ApplyTextColor(COLORREF color) { g_textColor = color; }
COLORREF CGOpeMultilineLabel::GetStyleTextColor() { return g_textColor; }

bool CGOpeMultilineLabel::TextAlignFor(uint32_t* align) const {
  switch (GetAlignment()) {
    case 1: *align = TA_LEFT; return true;
    case 2: *align = TA_RIGHT; return true;
    case 3: *align = TA_CENTER; return true;
    default: return false;
  }
}

int CGOpeMultilineLabel::MeasureText(CDC* dc, const SOpeLabelText& text, int width, const LOGFONTW& logFont, int margin,
                                     int alignment, int lineHeight) {
  CDC memory;
  memory.CreateCompatibleDC(dc);
  const CString resolved = text.Resolve();
  // A shown and enabled parent of an empty rectangle holds the label while it measures.
  CGPrimitive parent(nullptr, 0, CG_STATE_ACTIVE, 0, 0, 0, 0);
  CGOpeMultilineLabel* label = MakeLabel(&parent, 0, CG_STATE_ACTIVE, 0, 0, width, 0, 0, margin, 0, kGrey, kGrey,
                                         alignment, kBlack, 0, 0, lineHeight, resolved);
  label->SetLogFont(logFont);
  draw::Selection<CFont> selected(&memory, CGFont::GetFont(label->GetFont()));
  return label->Measure(&memory, resolved);
}

// ---- Normal label

CGOpeNormalMultilineLabel::CGOpeNormalMultilineLabel(CGCore* parent, int id, uint32_t state, int x, int y, int width,
                                                     int height, int frameWidth, int margin, int filled,
                                                     COLORREF frameColor, COLORREF backColor, int alignment,
                                                     COLORREF textColor, int fontSize, int fontStyle, int lineHeight)
    : CGOpeMultilineLabel(parent, id, state, x, y, width, height, frameWidth, margin, filled, frameColor, backColor,
                          alignment, textColor, fontSize, fontStyle, lineHeight),
      drawnHeight_(lineHeight) {}

void CGOpeNormalMultilineLabel::Draw(CDC* dc) {
  if (!HasEffectiveState(CG_STATE_VISIBLE)) return;
  RECT r;
  GetRectInRoot(&r);
  CGDrawFrameRect(dc, r, GetFrameWidth(), IsFilled(), GetFrameColor(), GetLabelBackColor());
  CGFont* font = GetFont();
  if (!font) return;
  InflateRect(&r, -GetMargin(), -GetMargin());
  draw::Selection<CFont> selected(dc, CGFont::GetFont(font));
  if (Text().IsEmpty()) return;
  TextSettings settings(dc);
  uint32_t align = 0;
  if (TextAlignFor(&align)) dc->SetTextAlign(align);
  // Our DrawText places each wrapped line by its format, not by the context's alignment, so the
  // alignment travels as the matching format flag too: right and centred labels keep every line
  // at their right edge or centre.
  const uint32_t format = align == TA_RIGHT ? DT_RIGHT : align == TA_CENTER ? DT_CENTER : 0;
  drawnHeight_ = dc->DrawText(Text(), &r, DT_WORDBREAK | format);
}

int CGOpeNormalMultilineLabel::Measure(CDC* dc, const CString& text) {
  const int64_t height = GetHeight();
  SetHeight(INT_MAX);
  SetText(text);
  Draw(dc);
  SetHeight(height);
  return drawnHeight_;
}

// ---- Tabbed label

CGOpeTabbedMultilineLabel::CGOpeTabbedMultilineLabel(CGCore* parent, int id, uint32_t state, int x, int y, int width,
                                                     int height, int frameWidth, int margin, int filled,
                                                     COLORREF frameColor, COLORREF backColor, int alignment,
                                                     COLORREF textColor, int fontSize, int fontStyle, int lineHeight)
    : CGOpeMultilineLabel(parent, id, state, x, y, width, height, frameWidth, margin, filled, frameColor, backColor,
                          alignment, textColor, fontSize, fontStyle, lineHeight),
      tabStops_(new int[3]{180, 280, 300}) {}

CGOpeTabbedMultilineLabel::~CGOpeTabbedMultilineLabel() { delete[] tabStops_; }

CString CGOpeTabbedMultilineLabel::TakeLine(CDC* dc, int width, CString* remaining) {
  const std::u16string& t = remaining->str();
  const size_t feed = t.find(u'\n');
  const int nl = feed == std::u16string::npos ? -1 : static_cast<int>(feed);
  const int candidate = nl < 0 ? static_cast<int>(t.size()) : nl;
  // The largest prefix whose extent is at most the width. One measure gives every prefix of
  // what it measures; the measured part doubles only while all of it fits, so a long line costs
  // about its own length rather than that of the rest of the text at every line.
  int count = 0;
  int measured = std::min(candidate, 64);
  std::vector<int> partial;
  while (measured > 0) {
    partial.assign(static_cast<size_t>(measured), 0);
    dc->GetTextExtentExPoint(t.data(), measured, width, nullptr, partial.data(), nullptr);
    count = 0;
    for (int i = measured; i >= 1; --i) {
      if (partial[static_cast<size_t>(i - 1)] <= width) {
        count = i;
        break;
      }
    }
    if (count < measured || measured == candidate) break;
    measured = std::min(candidate, measured * 2);
  }
  // At least one character, so that every line advances; a surrogate pair is never split.
  if (count < 2) count = !t.empty() && IsHighSurrogate(t[0]) ? 2 : 1;
  if (count > candidate) count = candidate;
  if (count > 1 && count < candidate && IsHighSurrogate(t[static_cast<size_t>(count - 1)])) --count;
  // Inside a word (neither of the two characters after the cut is a blank) the line goes back
  // to just after its last blank.
  const size_t after = static_cast<size_t>(count);
  if (after < t.size() && !IsBlank(t[after]) && (after + 1 >= t.size() || !IsBlank(t[after + 1])) && count != nl) {
    const size_t blank = t.find_last_of(u' ', after - (after > 0 ? 1 : 0));
    if (count > 0 && blank != std::u16string::npos && blank < after) count = static_cast<int>(blank) + 1;
  }
  CString line(t.substr(0, static_cast<size_t>(count)));
  size_t next = static_cast<size_t>(count);
  if (next < t.size() && t[next] == u'\n') ++next;
  while (next < t.size() && IsBlank(t[next])) ++next;
  *remaining = CString(t.substr(next));
  return line;
}

void CGOpeTabbedMultilineLabel::Draw(CDC* dc) {
  if (!HasEffectiveState(CG_STATE_VISIBLE)) return;
  RECT r;
  GetRectInRoot(&r);
  CGDrawFrameRect(dc, r, GetFrameWidth(), IsFilled(), GetFrameColor(), GetLabelBackColor());
  CGFont* font = GetFont();
  if (!font) return;
  const int lineHeight = GetLineHeight();
  RECT line{r.left, r.top, r.right, r.top + lineHeight};
  draw::Selection<CFont> selected(dc, CGFont::GetFont(font));
  TextSettings settings(dc);
  TEXTMETRICW metrics;
  dc->GetTextMetrics(&metrics);
  const int width = static_cast<int>(r.right - r.left);
  CString remaining = Text();
  while (!remaining.IsEmpty()) {
    const CString text = TakeLine(dc, width, &remaining);
    if (!text.IsEmpty()) {
      RECT inner = line;
      InflateRect(&inner, -GetMargin(), -GetMargin());
      // TabbedTextOut lays a line out from its left end, so a right or centred line starts where
      // its tabbed width ends at the right edge or centres; its stops count from that start.
      int x = 0;
      int origin = inner.left;
      switch (GetAlignment()) {
        case 1:
          x = inner.left;
          dc->SetTextAlign(TA_LEFT);
          break;
        case 2:
          x = origin = inner.right - TabbedWidth(dc, text, tabStopCount_, tabStops_);
          dc->SetTextAlign(TA_LEFT);
          break;
        case 3:
          x = origin = (inner.left + inner.right) / 2 - TabbedWidth(dc, text, tabStopCount_, tabStops_) / 2;
          dc->SetTextAlign(TA_LEFT);
          break;
        default: break;
      }
      const int y = (inner.top + inner.bottom) / 2 - metrics.tmHeight / 2;
      dc->TabbedTextOut(x, y, text.c_str(), text.GetLength(), tabStopCount_, tabStops_, origin);
    }
    OffsetRect(&line, 0, lineHeight);
  }
}

int CGOpeTabbedMultilineLabel::Measure(CDC* dc, const CString& text) {
  draw::Selection<CFont> selected(dc, CGFont::GetFont(GetFont()));
  const int width = static_cast<int>(GetWidth());
  CString remaining = text;
  int lines = 0;
  while (!remaining.IsEmpty()) {
    TakeLine(dc, width, &remaining);
    ++lines;
  }
  return lines * GetLineHeight();
}

CGOpeMultilineLabel* CreateOpeTabbedMultilineLabel(CGCore* parent, int id, uint32_t state, int x, int y, int width,
                                                   int height, int frameWidth, int margin, int filled,
                                                   COLORREF frameColor, COLORREF backColor, int alignment,
                                                   COLORREF textColor, int fontSize, int fontStyle, int lineHeight,
                                                   const SOpeLabelText& text) {
  const CString resolved = text.Resolve();
  CGOpeMultilineLabel* label = MakeLabel(parent, id, state, x, y, width, height, frameWidth, margin, filled, frameColor,
                                         backColor, alignment, textColor, fontSize, fontStyle, lineHeight, resolved);
  label->SetText(resolved);
  return label;
}

}  // namespace ost
