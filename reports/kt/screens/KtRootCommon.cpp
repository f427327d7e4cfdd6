/*
 * Supplies the captions, page geometry and print scale for the older recorders' screens, and their
 * common answers to notifications. One table of extensions yields both the caption ids and the
 * page-header kind ids. CGKtScreenRoot::OnNotify fixes the order of the refresh steps and leaves
 * the steps themselves to virtual methods of the screens. The language hook and the test flag are
 * variables shared by all these screens.
 */
#include "reports/kt/screens/KtRootCommon.h"

#include <algorithm>
#include <new>

#include "foundation/lang/LangStrings.h"
#include "reports/screens/RMVRoot.h"
#include "ui/framework/UiFonts.h"

namespace ost {

namespace {

bool g_failNextBuild = false;
void (*g_uiLanguageHook)() = nullptr;

struct ReportKind {
  const char16_t* extension;
  unsigned captionId;
  unsigned kindId;
};
constexpr ReportKind kReportKinds[] = {
    {u".khr", 1421, 3771},
    {u".kdr", 1422, 3772},
    {u".kwr", 1423, 3773},
    {u".kmr", 1424, 3774},
};

// An unknown extension gives null, which both id functions turn into 0.
const ReportKind* KindOf(const CString& extension) {
  for (const ReportKind& k : kReportKinds) {
    if (extension.CompareNoCase(k.extension) == 0) return &k;
  }
  return nullptr;
}

}  // namespace

// With 600 dpi and a 4960 x 7016 page the band is (600, 300, 4660, 450) and the body (600, 450,
// 4660, 6716), so the body starts where the band ends.
SKtPageGeometry KtPageGeometry(int px, int py, int w, int h) {
  SKtPageGeometry g;
  g.header = RECT{px, py / 2, w - px / 2, py / 2 + py / 4};
  g.body = RECT{px, py / 2 + py / 4, w - px / 2, h - py / 2};
  return g;
}

int KtFitHorizontalScale(int bodyWidth, int scale) {
  // At scale 8 the limit is 6000: a body 4500 wide gets 4500 / 750 = 6, and one 700 wide gets 1
  // instead of 0.
  if (bodyWidth < 750 * scale) return std::max(1, bodyWidth / 750);
  return scale;
}

unsigned KtReportCaptionId(const CString& extension) {
  const ReportKind* k = KindOf(extension);
  return k ? k->captionId : 0;
}

unsigned KtReportKindId(const CString& extension) {
  const ReportKind* k = KindOf(extension);
  return k ? k->kindId : 0;
}

CString KtManualCaption(const CString& fileName, const CString& extension) {
  CString caption;
  if (!FormatLangString(&caption, 1425, fileName.c_str(), extension.c_str())) caption.Empty();
  return caption;
}

CString KtReportCaption(const CString& fileName, const CString& extension) {
  const unsigned id = KtReportCaptionId(extension);
  CString caption;
  if (!FormatLangString(&caption, id ? id : 1426u, fileName.c_str(), extension.c_str())) caption.Empty();
  return caption;
}

CString KtPageHeaderTitle(unsigned kindId, const CString& fileName, const CString& extension) {
  const CString kind = kindId ? LoadLangString(kindId) : CString();
  CString title;
  title.Format(u"%s [ %s%s ]", kind.c_str(), fileName.c_str(), extension.c_str());
  return title;
}

void SetKtUiLanguageHook(void (*hook)()) { g_uiLanguageHook = hook; }
void (*GetKtUiLanguageHook())() { return g_uiLanguageHook; }

void FailNextKtBuildForTest() { g_failNextBuild = true; }

void CheckInjectedKtBuildFailure() {
  if (!g_failNextBuild) return;
  // Cleared before the throw, so one request fails one build.
  g_failNextBuild = false;
  throw std::bad_alloc();
}

CGKtScreenRoot::CGKtScreenRoot(CGCore* document, int id, uint32_t state, HWND host, IRootHostView* view, int value)
    : CGZRRoot(document, id, state, host, view, value), screenDocument_(document) {
  SetFilled(1);
  SetBackColor(kRMVRootBackColor);
  SetPrintHeader(1);
}

void CGKtScreenRoot::OnNotify(int code, void* data) {
  switch (code) {
    case kRMVNotifyGuiStyle: Redraw(); return;
    case kRMVNotifyDecimalPoint:
    case kRMVNotifyDateFormat:
      FillFromDocument();
      UpdateStartLabel();
      Redraw();
      return;
    case kRMVNotifyLanguage:
      BuildTextTable();
      ApplyTexts();
      ApplyFontSize();
      ApplyFonts();
      Redraw();
      return;
    case kRMVNotifyFontNormal:
    case kRMVNotifyFontLarge:
      ShowInPlaceControls();
      if (void (*hook)() = GetKtUiLanguageHook()) {
        hook();
      } else {
        // The language step renews texts and sizes first; the activation then fills the sheets and
        // lays everything out.
        OnNotify(kRMVNotifyLanguage, nullptr);
        OnNotify(kRMVNotifyActivated, screenDocument_);
      }
      return;
    default:
      // The sheets are filled before the framework handles the notification. On activation the
      // sizes are set before LayoutAll, which needs them, and the redraw comes last.
      FillFromDocument();
      CGPrimitive::OnNotify(code, data);
      ApplyFonts();
      if (code == kRMVNotifyActivated) {
        UpdateStartLabel();
        ShowInPlaceControls();
        ApplyFontSize();
        ApplyUiFontToTree(this);
        LayoutAll();
        Redraw();
      }
      return;
  }
}

}  // namespace ost
