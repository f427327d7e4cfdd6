// The About box: its product line, version texts and OK button.
#include "app/shell/AboutDialog.h"

#include <algorithm>

#include "foundation/lang/LangStrings.h"
#include "platform/gdi/DC.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/Label.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/RootMaster.h"
#include "ui/framework/UiFonts.h"
#include "ui/skin/Buttons.h"
#include "ui/skin/Labels.h"

namespace ost {

namespace {

constexpr unsigned kAboutCaptionText = 3851;  // "About"
constexpr unsigned kOkText = 2802;            // "OK"
// The areas' background, palette-relative (226,226,226).
constexpr COLORREF kAreaColor = 0x02000000 | RGB(226, 226, 226);
constexpr int kNormalMargin = 10;
constexpr int kLargeMargin = 20;

int TextWidth(CDC& dc, const CString& text) {
  return text.IsEmpty() ? 0 : static_cast<int>(dc.GetTextExtentPoint32(text.c_str(), text.GetLength()).cx);
}

void EndWithOk(CGPrimitive* element, int, void*) { CDialog::EndHostDialog(element, IDOK); }

CString LangTextOr(unsigned id, const char16_t* fallback) {
  CString text;
  return LoadLangString(id, &text) && !text.IsEmpty() ? text : CString(fallback);
}

}  // namespace

SAboutSizes ComputeAboutSizes(const AboutLines& lines, const SAboutImage& image, int f, CDC* measure) {
  SAboutSizes s;
  int productWidth = 0, buttonTextWidth = 0;
  {
    CDC screen;
    CDC* dc = measure;
    if (!dc && screen.CreateCompatibleDC(nullptr)) dc = &screen;
    if (dc) {
      CFont* font = CGFont::GetFont(CGGetFont(f, 0, 0));
      CFont* previous = font ? dc->SelectObject(font) : nullptr;
      productWidth = TextWidth(*dc, lines[kAboutProductLine]);
      buttonTextWidth = TextWidth(*dc, lines[kAboutButtonLine]);
      if (font) dc->SelectObject(previous);
    }
  }
  const int half = (f + 1) / 2;
  s.lineHeight = half * 5 / 2;
  s.imageWidth = (image.width < 0 ? 0 : image.width) + 10;
  s.imageHeight = std::max(0, static_cast<int>(image.height));
  s.textWidth = productWidth + s.lineHeight;
  s.okWidth = half * 10;
  s.buttonWidth = std::max(buttonTextWidth + s.lineHeight, s.okWidth) + 10;
  s.buttonHeight = 2 * f;
  constexpr int kShownLines = 1;  // the text area shows the product line only
  s.width = s.imageWidth + s.textWidth + s.buttonWidth + 20;
  s.height = std::max({s.imageHeight, kShownLines * s.lineHeight, s.buttonHeight}) + 20;
  return s;
}

// ---- The areas

void CGAboutInfoArea::BuildArea(const AboutLines& lines, const SAboutImage&, const SAboutSizes& sizes, int f) {
  auto* label = CGNew<CGSkLabel>(this, kAboutLineIdBase + kAboutProductLine, CG_STATE_ACTIVE, 0, 0, sizes.textWidth,
                                 sizes.lineHeight, 0, kAreaColor, CG_ALIGN_CENTER, RGB(0, 0, 0), f, 0,
                                 lines[kAboutProductLine].c_str());
  CGCheckAlloc(label, u" (about text)");
}

void CGAboutButtonArea::BuildArea(const AboutLines& lines, const SAboutImage&, const SAboutSizes& sizes, int f) {
  auto* button = CGNew<CGSkPushButton>(this, kAboutLineIdBase + kAboutButtonLine, CG_STATE_ACTIVE, 0, 0, sizes.okWidth,
                                       sizes.buttonHeight, f, lines[kAboutButtonLine].c_str());
  if (!CGCheckAlloc(button, u" (about button)")) return;
  // The area's layout spreads its children across its width: margins keep the button at its own.
  const int room = std::max(0, sizes.buttonWidth - sizes.okWidth);
  SetMargins(0, room / 2, 0, room - room / 2, 0);
  button->AddEventHandler(CG_EVENT_CLICKED, &EndWithOk);
}

// ---- The root

CGAboutRoot::CGAboutRoot(CGCore* parent) : CGSkRoot(parent, 0, CG_STATE_ACTIVE, nullptr, 1) {}

void CGAboutRoot::BuildBox(const AboutLines& lines, const SAboutImage& image, const SAboutSizes& sizes, int f) {
  rowColumn_ = CGNew<CGSkRowColumn>(this, kAboutRowColumnId, CG_STATE_ACTIVE, 0, 0, sizes.width, sizes.height, 0, 1,
                                    kAreaColor, CG_LAYOUT_LEFT_TO_RIGHT, 0);
  if (!CGCheckAlloc(rowColumn_, u" (about box)")) return;
  rowColumn_->SetMargins(0, kNormalMargin, kNormalMargin, kNormalMargin, kNormalMargin);
  SetBoxSize(sizes.width, sizes.height);
  const int inner = sizes.height - 20;
  CGAboutArea* areas[] = {
      CGNew<CGAboutBmpArea>(rowColumn_, kAboutImageAreaId, CG_STATE_ACTIVE, 0, 0, sizes.imageWidth, inner, 0, 1,
                            kAreaColor, CG_LAYOUT_ROWS, 0),
      CGNew<CGAboutInfoArea>(rowColumn_, kAboutTextAreaId, CG_STATE_ACTIVE, 0, 0, sizes.textWidth, inner, 0, 1,
                             kAreaColor, CG_LAYOUT_TOP_TO_BOTTOM, 0),
      CGNew<CGAboutButtonArea>(rowColumn_, kAboutButtonAreaId, CG_STATE_ACTIVE, 0, 0, sizes.buttonWidth, inner, 0, 1,
                               kAreaColor, CG_LAYOUT_TOP_TO_BOTTOM, 0)};
  for (CGAboutArea* area : areas)
    if (CGCheckAlloc(area, u" (about area)")) area->BuildArea(lines, image, sizes, f);
}

void CGAboutRoot::SetBoxSize(int width, int height) {
  boxWidth_ = width;
  boxHeight_ = height;
}

void CGAboutRoot::Layout() {
  if (rowColumn_) {
    const bool large = CGFontSizeType::IsLarge();
    const int margin = large ? kLargeMargin : kNormalMargin;
    rowColumn_->SetMargins(rowColumn_->spacing, margin, margin, margin, margin);
    rowColumn_->SetPosSize(0, 0, boxWidth_ + (large ? kAboutLargeExtraWidth : 0),
                           boxHeight_ + (large ? kAboutLargeExtraHeight : 0));
    rowColumn_->Layout();
  }
  CGSkRoot::Layout();
}

void CGAboutRoot::OnSize(UINT type, int cx, int cy) {
  CGSkRoot::OnSize(type, cx, cy);
  SetPosSize(0, 0, cx, cy);
  Layout();
  Redraw();
}

// ---- The dialogs

CGAboutDialog::CGAboutDialog(int templateId, HWND parent) : CDialog(templateId, parent) {
  SetForwarding(DLG_FORWARD_SIZE);
}

CGAboutDialog::~CGAboutDialog() {
  AttachRoot(nullptr);
  delete root_;
}

void CGAboutDialog::SetLine(int index, const CString& text) {
  if (index < 0 || index >= kAboutLineCount) return;
  lines_[static_cast<size_t>(index)] = text;
}

void CGAboutDialog::SetLine(int index, unsigned stringId) { SetLine(index, LoadLangString(stringId)); }

CString CGAboutDialog::GetLine(int index) const {
  return index < 0 || index >= kAboutLineCount ? CString() : lines_[static_cast<size_t>(index)];
}

bool CGAboutDialog::OnInitDialog() {
  delete root_;
  root_ = new CGAboutRoot(CGRootMaster::GetInstance());
  // The base font size of the UI font class becomes the framework's and the root's.
  fontSize_ = CGFontSizeType::GetFontSize(CZrLocalizationData::GetUiFontClass());
  CGSetBaseFontSize(fontSize_);
  root_->SetFontSize(fontSize_);
  sizes_ = ComputeAboutSizes(lines_, image_, fontSize_);
  root_->BuildBox(lines_, image_, sizes_, fontSize_);

  SetCaption(lines_[kAboutCaptionLine]);
  AttachRoot(root_);
  // The texts may have changed since the box was built: the sizes again from them.
  sizes_ = ComputeAboutSizes(lines_, image_, fontSize_);
  root_->SetBoxSize(sizes_.width, sizes_.height);
  ApplyUiFontToTree(root_);
  root_->LayoutAll();
  root_->LayoutAll();

  // The client area takes the row-column's size; the window stays where it is.
  if (CGRowColumn* box = root_->GetRowColumn()) {
    const int cx = static_cast<int>(box->GetWidth()), cy = static_cast<int>(box->GetHeight());
    root_->SetPosSize(0, 0, cx, cy);
    SetClientSize(cx, cy);
  }
  return true;
}

CAboutDialog::CAboutDialog(HWND parent) : CGAboutDialog(DLG_ABOUT, parent) {
  SetLine(kAboutCaptionLine, LangTextOr(kAboutCaptionText, u"About"));
  SetLine(kAboutButtonLine, LangTextOr(kOkText, u"OK"));
}

void CAboutDialog::SetProductLine(const CString& title, const CString& version, const CString& further) {
  CString line;
  line.Format(u"%s %s %s", title.c_str(), version.c_str(), further.c_str());
  SetLine(kAboutProductLine, line);
}

bool CAboutDialog::OnInitDialog() {
  const bool focus = CGAboutDialog::OnInitDialog();
  if (CGAboutRoot* root = GetAboutRoot()) ApplyUiFontToTree(root);
  ApplyUiFont();
  return focus;
}

}  // namespace ost
