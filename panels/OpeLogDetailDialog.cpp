/*
 * Builds and runs the modal window for one operation-log entry. The runner puts the dialog on the
 * stack, OnInitDialog creates the root, and Build lays it out from top to bottom, composing and
 * measuring each text before placing its block because every height fixes where the next block
 * starts. The window then takes its client size from the finished root. The document and the entry
 * are held as plain pointers, so both must outlive the modal run. Clicks arrive in free handlers
 * that get from the button to its root or dialog.
 */
#include "panels/OpeLogDetailDialog.h"

#include <algorithm>

#include "fileaccess/opelog/DetailRecords.h"
#include "foundation/ZoneTime.h"
#include "foundation/lang/LangStrings.h"
#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "model/opelog/GenericLog.h"
#include "model/transfer/SettingsComparison.h"
#include "platform/Locale.h"
#include "platform/window/VirtualKeys.h"
#include "reports/widgets/MultilineLabel.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/RootMaster.h"
#include "ui/framework/UiFonts.h"
#include "ui/sheet/DynamicSheet.h"
#include "ui/skin/Buttons.h"
#include "ui/skin/Containers.h"
#include "screens/FilterSelect.h"
#include "ui/skin/Labels.h"
#include "ui/skin/ScrollBars.h"

namespace ost {

namespace {

constexpr COLORREF kGroupBack = 0x025E5E5E;
constexpr COLORREF kLabelColor = 0x02C0C0C0;
constexpr COLORREF kSeparatorColor = 0x02808080;

bool IsLarge() { return CGFontSizeType::IsLarge(); }
int Doubled(int normal) { return IsLarge() ? 2 * normal : normal; }
uint16_t PrimaryLanguage() { return PRIMARYLANGID(LANGIDFROMLCID(GetThreadLocale())); }

// The integer at the start of the text ("%d" rules: blanks, a sign, digits); 0 for none.
int LeadingInt(const CString& text) {
  const std::u16string& s = text.str();
  size_t i = 0;
  while (i < s.size() && (s[i] == u' ' || s[i] == u'\t')) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) negative = s[i++] == u'-';
  int64_t value = 0;
  // The cap keeps value * 10 within 64 bits however many digits follow.
  for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i) value = std::min<int64_t>(value * 10 + (s[i] - u'0'), 1LL << 32);
  return static_cast<int>(negative ? -value : value);
}

void DiffClicked(CGPrimitive* button, int, void*) {
  if (auto* root = CGCast<CGOpeLogDetailInfoRoot>(CGGetRoot(button))) root->OnDiffDisplayClicked();
}

void OkClicked(CGPrimitive* button, int, void*) { CDialog::EndHostDialog(button, IDOK); }

CGOpeMultilineLabel* MakeLabel(CGCore* parent, int id, int x, int width, int height, const CString& text) {
  return CreateOpeTabbedMultilineLabel(parent, id, CG_STATE_ACTIVE, x, 0, width, height, 0, 0, 0, kLabelColor,
                                       kLabelColor, CG_ALIGN_LEFT, CG_BLACK, CGGetBaseFontSize(), 0, Doubled(20),
                                       text);
}

}  // namespace

uint32_t CalibrationDetailCode() { return MakeDetailCode(2, 3, 117); }
uint32_t SettingsComparisonDetailCode() { return MakeDetailCode(2, 3, 121); }

// Works on one line at a time and keeps its state in `linearizer`, which it sets but never clears.
// The caller must therefore start each entry with false and pass the lines in order.
void RewriteCalibrationDetailLine(CString& text, bool& linearizer) {
  if (text.IsEmpty()) return;
  if (text.Find(LoadLangString(10123).c_str()) >= 0) {
    const int tab = text.Find(u'\t');
    // "Mode", a tab and "2" turns the rewriting on, while a 3 leaves the flag as it was. A line
    // without a tab reads as 0 and so turns it on too.
    if (LeadingInt(tab >= 0 ? text.Mid(tab + 1) : CString()) != 3) linearizer = true;
    text.Empty();
    return;
  }
  if (!linearizer) return;
  // Each string is tested for being empty before the search, since an empty search text could
  // match every line.
  const CString sensor = LoadLangString(10161), uncorrected = LoadLangString(10159), inst = LoadLangString(10160);
  if (!sensor.IsEmpty() && text.Find(sensor.c_str()) >= 0) {
    text.Empty();
  } else if (!uncorrected.IsEmpty() && text.Find(uncorrected.c_str()) >= 0) {
    text.Replace(uncorrected.c_str(), LoadLangString(10129).c_str());
  } else if (!inst.IsEmpty() && text.Find(inst.c_str()) >= 0) {
    text.Replace(inst.c_str(), LoadLangString(10130).c_str());
  }
}

// The top byte of the kind code is the family and the next byte is 4 for a secured file. So
// 0x0A040000 gives 1 and 0x0A030000 gives -1, while 0x07 and 0x08 give 0 whatever their second
// byte holds.
int ConfigToolKind(const CGDataDoc* doc) {
  if (!doc) return -1;
  const uint32_t kind = doc->GetFileKindCode();
  const uint32_t family = kind >> 24;
  const bool secured = ((kind >> 16) & 0xFF) == 4;
  if ((family == 0x0A || family == 0x0B) && secured) return 1;
  if (family == 0x07 || family == 0x08) return 0;
  if (((family >= 0x11 && family <= 0x14) || family == 0x16) && secured) return 2;
  return -1;
}

bool IsConfigToolAvailable(const CGDataDoc* doc) {
  const int kind = ConfigToolKind(doc);
  return kind >= 0 && GetDataDocApplication().IsFileServerAvailable(kind);
}

CGOpeLogDetailInfoRoot::CGOpeLogDetailInfoRoot(CGCore* parent, HWND host, CGDataDoc* doc, const CGGenericLog* entry)
    : CGSkRoot(parent, 0, CG_STATE_ACTIVE, host, 0), doc_(doc), entry_(entry) {}

int CGOpeLogDetailInfoRoot::TextWidth() const {
  return Doubled(PrimaryLanguage() == LANG_RUSSIAN ? 750 : 650);
}

CString CGOpeLogDetailInfoRoot::BuildSummaryText() const {
  CString text;
  if (!entry_) return text;
  const auto line = [&text](unsigned label, const CString& value) {
    // The line feed goes before every line but the first, so the text has no empty last line to
    // add to the measured height.
    if (!text.IsEmpty()) text += u"\n";
    text += LoadLangString(label) + u"\t" + value;
  };
  int seconds = 0, milliseconds = 0;
  entry_->GetTimeParts(seconds, milliseconds);
  CString time;
  // Without a document there is no zone to convert with; the time line is still written, with an
  // empty value.
  if (doc_) {
    TIME_ZONE_INFORMATION zone{};
    doc_->GetTimeZoneInformation(zone);
    // The record keeps the low 32 bits of the seconds, unsigned.
    const SYSTEMTIME local = UtcSecondsToLocalTime(zone, static_cast<uint32_t>(seconds));
    doc_->FormatTimeFull(CGGetDateOrder(), CGGetMonthStyle(), local, milliseconds, time);
  }
  line(2422, time);
  CString value;
  entry_->GetOperationText(value);
  line(2484, value);
  // A batch number of 0 or less leaves the line out; 7 shows as "07".
  if (const int batch = entry_->GetBatchNumber(); batch > 0) {
    value.Format(u"%02d", batch);
    line(2400, value);
  }
  entry_->GetFactorText(value);
  line(2427, value);
  entry_->GetUserName(value);
  line(2426, value);
  return text;
}

CString CGOpeLogDetailInfoRoot::BuildDetailText() const {
  CString text;
  if (!entry_) return text;
  const bool calibration = static_cast<uint32_t>(entry_->GetCode()) == CalibrationDetailCode();
  // Lives for the whole loop, so that a mode line affects the lines after it.
  bool linearizer = false;
  for (CGCore* c = entry_->GetFirstChild(); c; c = c->GetNextSibling()) {
    auto* sub = CGCast<CGGenericSubLog>(c);
    if (!sub) continue;
    CString line;
    sub->GetColumnText(line, 0);
    if (calibration) RewriteCalibrationDetailLine(line, linearizer);
    // Tested after the rewriting, so that a line it has emptied leaves no blank row.
    if (line.IsEmpty()) continue;
    text += u"\n";
    text += line;
  }
  // Drops the line feed that the loop put before the first line.
  if (!text.IsEmpty()) text = text.Mid(1);
  return text;
}

int CGOpeLogDetailInfoRoot::MeasureTextHeight(const CString& text) const {
  return CGOpeMultilineLabel::MeasureText(nullptr, SOpeLabelText(text), Doubled(650), GetUiLogFont(), 0, CG_ALIGN_LEFT,
                                          Doubled(20));
}

void CGOpeLogDetailInfoRoot::Build() {
  const int p = Doubled(10), x0 = Doubled(20);
  // 1. The detail text and the area's height.
  CString detail = BuildDetailText();
  detailHeight_ = MeasureTextHeight(detail);
  // A text 40 high gets an area of 80; one 500 high gets 300 and scrolls through the rest. Both
  // limits double in the Large mode.
  areaHeight_ = std::clamp(detailHeight_, Doubled(80), Doubled(300));
  // 2. The width.
  const int w = TextWidth();
  const int rootWidth = w + 50;
  const int groupWidth = w + Doubled(10);
  // The height is known only at the end, but CreateButtons centres by GetWidth, so the width has
  // to be set before step 7.
  SetSize(rootWidth, 0);
  // 3. The summary.
  const CString summary = BuildSummaryText();
  const int s = MeasureTextHeight(summary);
  auto* summaryGroup = CGNew<CGSkGroup>(this, 0, CG_STATE_ACTIVE, x0, p, groupWidth, s, 0, 1, kGroupBack);
  if (summaryGroup) MakeLabel(summaryGroup, kOpeLogSummaryLabelId, 10, rootWidth, s, summary);
  // Draw puts the line here. With a summary 100 high and p = 10 it lies at 120, and the detail
  // area starts at 130.
  separator_ = p + s + p;
  // 4. Tabs of the detail text spaced out for the label's columns.
  const uint16_t language = PrimaryLanguage();
  // This must come before the spacing below. A later line that starts with a tab ends up with two
  // tabs, each followed by four spaces, in the Large mode, and with one such tab otherwise or in
  // the three excluded languages.
  if (IsLarge() && language != LANG_JAPANESE && language != LANG_KOREAN && language != LANG_CHINESE)
    detail.Replace(u"\n\t", u"\n\t\t");
  detail.Replace(u"\t", u"\t    ");
  // 5. The detail area. The manager stays inside its group, so that its bar can be seen.
  const int detailTop = separator_ + p;
  auto* detailGroup = CGNew<CGSkGroup>(this, 0, CG_STATE_ACTIVE, x0, detailTop, groupWidth, areaHeight_, 0, 1, kGroupBack);
  if (detailGroup) {
    const int bar = Doubled(16);
    detailManager_ = CGNew<CGScrollManager>(detailGroup, 0, CG_STATE_ACTIVE, 10, 0, groupWidth - 10, areaHeight_, 0,
                                            bar, 1, kGroupBack);
    if (detailManager_) {
      if (auto* v = CGNew<CGSkVScrollBar>(detailManager_, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, bar)) v->CreateParts(2);
      if (auto* area = CGNew<CGOpeLogAddiInfoScroll>(detailManager_, kOpeLogDetailScrollId, CG_STATE_ACTIVE)) {
        area->SetFillColor(GetBackColor());
        // The label has the full text height while the manager has only areaHeight_; the
        // difference is what scrolls.
        MakeLabel(area, kOpeLogDetailLabelId, 0, rootWidth - 50, detailHeight_, detail);
      }
    }
  }
  // 6. The comparison.
  if (entry_) {
    // Settled before the buttons, because diff_ decides both the height of their group and whether
    // CreateButtons adds the second button.
    _SFAOperationLog record{};
    entry_->GetRecord(&record);
    diff_ = static_cast<uint32_t>(record.operationCode) == SettingsComparisonDetailCode() ? 1 : 0;
  }
  // 7. The buttons.
  const int buttonTop = detailTop + areaHeight_ + p;
  const int buttonHeight = Doubled(diff_ ? 60 : 30);
  if (auto* buttons = CGNew<CGSkGroup>(this, 0, CG_STATE_ACTIVE, x0, buttonTop, groupWidth, buttonHeight, 0, 1, kGroupBack))
    CreateButtons(buttons);
  // The final size, from which OnInitDialog takes the client area.
  SetSize(rootWidth, buttonTop + buttonHeight);
  // 8. The UI font.
  ApplyUiFontToTree(this);
  LayoutAll();
}

void CGOpeLogDetailInfoRoot::CreateButtons(CGPrimitive* group) {
  const int width = static_cast<int>(GetWidth());
  const int w = IsLarge() ? 288 : 120, h = Doubled(20);
  // At a root width of 700, x is (700 - 150) / 2 = 275. In the Large mode a width of 1350 gives
  // (1350 - 270) / 2 - 24 = 516.
  const int x = IsLarge() ? (width - 270) / 2 - 24 : (width - 150) / 2;
  int y = 0;
  const int font = CGGetBaseFontSize();
  if (diff_) {
    // Enabled for every file a configurator compares, present or not: a click without the
    // program says so (error 35) rather than do nothing.
    const uint32_t state = ConfigToolKind(doc_) >= 0 ? CG_STATE_ACTIVE : CG_STATE_VISIBLE;
    diffButton_ = CGNew<CGSkPushButton>(group, 0, state, x, y, w, h, font, kOpeLogDiffDisplayText);
    if (diffButton_) diffButton_->AddEventHandler(CG_EVENT_CLICKED, &DiffClicked);
    // Moves OK to the second row; without the comparison it stays at 0, the only row.
    y = Doubled(30);
  }
  okButton_ = CGNew<CGSkPushButton>(group, 0, CG_STATE_ACTIVE, x, y, w, h, font, 2802u);
  if (okButton_) okButton_->AddEventHandler(CG_EVENT_CLICKED, &OkClicked);
}

void CGOpeLogDetailInfoRoot::OnDiffDisplayClicked() {
  // The document may be null and is passed on by reference, so it has to be tested here.
  if (doc_ && entry_) StartSettingsComparison(*doc_, entry_);
}

void CGOpeLogDetailInfoRoot::Draw(CDC* dc) {
  const COLORREF back = GetBackColor();
  COLORREF light = back, dark = back;
  CGGetHighlightShadowColors(back, &light, &dark);
  RECT r;
  GetRectInRoot(&r);
  CGFillRect3D(dc, r, 1, back, dark, light);
  // Build gave the area the back colour of that moment; setting it again at each drawing lets a
  // later change of the root's colour reach the area.
  if (auto* area = CGCast<CGOpeLogAddiInfoScroll>(FindById(kOpeLogDetailScrollId))) area->SetFillColor(back);
  CGDrawLine(dc, 30, separator_, static_cast<int>(GetWidth()) - 30, separator_, 1, kSeparatorColor);
}

CGOpeLogDetailInfoRoot* CreateOpeLogDetailInfoRoot(CGCore* parent, HWND host, CGDataDoc* doc,
                                                   const CGGenericLog* entry) {
  auto* root = CGNew<CGOpeLogDetailInfoRoot>(parent, host, doc, entry);
  if (root) root->Build();
  return root;
}

COpeLogDetailInfoDlg::COpeLogDetailInfoDlg(CGDataDoc* doc, const CGGenericLog* entry, HWND parent)
    : CDialog(kOpeLogDetailTemplate, parent), doc_(doc), entry_(entry) {}

COpeLogDetailInfoDlg::~COpeLogDetailInfoDlg() {
  // The dialog must let go of the root before it is deleted, or the base destructor would run with
  // a pointer to a dead object.
  AttachRoot(nullptr);
  root_.reset();
}

CString COpeLogDetailInfoDlg::TitleFor(int logNumber) {
  CString title = LoadLangString(kOpeLogDetailTitleText);
  // Log number 42 gives "-No.00000042".
  if (logNumber >= 0) title.AppendFormat(u"-No.%08d", logNumber);
  return title;
}

bool COpeLogDetailInfoDlg::OnInitDialog() {
  RECT frame{};
  // False without a parent or when its rectangle cannot be read; the window is then placed by
  // CenterWindow.
  const bool hasFrame = GetParentWindow() && GetWindowRect(GetParentWindow(), &frame);
  root_.reset(CreateOpeLogDetailInfoRoot(CGRootMaster::GetInstance(), nullptr, doc_, entry_));
  if (!root_) return true;
  AttachRoot(root_.get());
  SetForwarding(DLG_FORWARD_TIMER | DLG_FORWARD_WHEEL);
  // Comes before the centring, which reads the window's outer size back, borders and caption
  // included.
  SetClientSize(static_cast<int>(root_->GetWidth()), static_cast<int>(root_->GetHeight()));
  HWND hwnd = GetSafeHwnd();
  if (hasFrame) {
    RECT window{};
    GetWindowRect(hwnd, &window);
    const int w = window.right - window.left, h = window.bottom - window.top;
    const int cx = (frame.left + frame.right) / 2, cy = (frame.top + frame.bottom) / 2;
    // With a frame from 0 to 1000 across and a window 716 wide, the left edge lands at 500 - 358 =
    // 142.
    MoveWindow(hwnd, cx - w / 2, cy - h / 2, w, h, true);
  } else {
    CenterWindow();
  }
  // A missing entry passes -1, which gives the title without a number.
  SetCaption(TitleFor(entry_ ? entry_->GetLogNumber() : -1));
  return true;
}

// Enter and Escape are refused so that they stay with the dialog rather than the root; without a
// root no key is taken.
bool COpeLogDetailInfoDlg::TakesKey(uint32_t key) const { return root_ && key != VK_RETURN && key != VK_ESCAPE; }

void COpeLogDetailRunner::Run(CGDataDoc* doc, const CGGenericLog& entry) {
  COpeLogDetailInfoDlg dialog(doc, &entry, mainFrame_);
  // Returns only once the window has closed, so the caller's entry need not live beyond Run. The
  // result is dropped, as OK and closing mean the same here.
  dialog.DoModal();
}

}  // namespace ost
