// The superimposed document's files and parameters: the "Parameter DualDoc" profile section,
// the settings file (".OVD") through the settings layer's CDualSettingFile, Save, Save As and the
// save question, and the document's own commands (group assignment, print settings, time base,
// TRIG marks).
#include <memory>

#include "foundation/lang/LangStrings.h"
#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "model/document/DualSourceAdapter.h"
#include "model/document/EditMarks.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "resources/ResourceIds.h"
#include "settings/DualSettingFile.h"
#include "superimposed/DualDoc.h"
#include "superimposed/DualDocRoot.h"

namespace ost {

namespace {

// Moves the superimposed document's state between its fields and two stores. Display and print
// defaults live in the profile: OnOpenDocument reads them and CloseDocument writes them back. The
// state of one superimposition lives in a settings file, which sees the document through
// CFileView. Save first lets the root put its view state into the document and then writes the
// file, while SaveAs picks the path that a following Save uses. SaveModified decides whether the
// user must be asked first, and the command handlers at the end change the fields, set the
// modified flag and notify.
constexpr const char16_t* kSection = u"Parameter DualDoc";
constexpr int kMaxChosenPathUnits = 260;

// Whether the text's last three characters read "OVD" in any case.
bool EndsInOvd(const CString& text) {
  // The dot is not required here: "X.OVD" and "XOVD" both pass, and a text shorter than three
  // characters fails. SaveSettingsFile refuses by this loose test, while MakeDefaultPath and
  // SaveAs build their paths with the stricter HasOvdExtension.
  const int n = text.GetLength();
  if (n < 3) return false;
  CString tail = text.Mid(n - 3);
  return tail.MakeUpper() == CString(u"OVD");
}

// Wants the dot as well, so "a.ovd" passes and "aOVD" does not. MakeUpper works on the copied
// tail, so the caller's path keeps its case.
bool HasOvdExtension(const CString& path) {
  const int n = path.GetLength();
  if (n < 4) return false;
  CString tail = path.Mid(n - 4);
  return tail.MakeUpper() == CString(u".OVD");
}

// The part after the last separator (either kind).
CString FileNamePart(const CString& path) {
  // ReverseFind gives -1 for a separator that is absent, so the larger result is the last
  // separator of either kind. In "C:\a/b.OVD" the backslash is at 2 and the slash at 4, so the
  // name starts at 5.
  const int slash = std::max(path.ReverseFind(u'/'), path.ReverseFind(u'\\'));
  return slash < 0 ? path : path.Mid(slash + 1);
}

// Compares the four edges one by one because RECT is a plain C structure without an equality
// operator.
bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

// The settings file's view of the document (see the header for the mapping).
class CGDualDoc::CFileView : public IDualDoc {
 public:
  // Holds a plain reference, so the view must not outlive its document. GetFileView keeps it
  // inside that document, which ties the two lifetimes.
  explicit CFileView(CGDualDoc& doc) : d_(doc) {}

  std::vector<IDualSourceDoc*> GetDocuments() const override { return d_.GetCandidateAdapters(); }
  void GetSources(SDualSource sources[2]) const override { d_.GetSources(sources[0], sources[1]); }
  void SetSources(const SDualSource sources[2]) override { d_.SetSources(sources[0], sources[1]); }
  IDualSourceDoc* GetSourceDoc(int source) const override {
    SDualSource s;
    // The result of GetSource decides whether s is used, so an unset source answers null.
    return d_.GetSource(source, s) ? s.document : nullptr;
  }
  SPreciseTime GetCursorA() const override { return d_.GetCursorA(); }
  SPreciseTime GetCursorB() const override { return d_.GetCursorB(); }
  void SetCursorA(const SPreciseTime& t) override { d_.SetCursorA(t); }
  void SetCursorB(const SPreciseTime& t) override { d_.SetCursorB(t); }
  uint8_t GetLegendMode(int source) const override { return static_cast<uint8_t>(d_.GetLegendMode(source)); }
  void SetLegendMode(int source, uint8_t mode) override { d_.SetLegendModeAt(source, mode); }
  uint16_t GetWaveThickness() const override { return static_cast<uint16_t>(d_.GetWaveThickness()); }
  void SetWaveThickness(uint16_t t) override { d_.SetWaveThickness(t); }
  // The document holds this setting as a number, but the file receives 0 or 1: a stored 2 is
  // written as 1. The setter hands the file's number on unchanged.
  uint8_t GetShowAlarm() const override { return d_.GetShowAlarm() != 0; }
  void SetShowAlarm(uint8_t show) override { d_.SetShowAlarm(show); }
  uint8_t GetShowCursorValue() const override { return d_.GetShowCursorValue(); }
  void SetShowCursorValue(uint8_t show) override { d_.SetShowCursorValue(show != 0); }
  uint8_t GetShowLegend() const override { return d_.GetShowLegend(); }
  void SetShowLegend(uint8_t show) override { d_.SetShowLegend(show != 0); }
  uint8_t GetCursorTransparency() const override { return static_cast<uint8_t>(d_.GetCursorTransparency()); }
  void SetCursorTransparency(uint8_t value) override { d_.SetCursorTransparency(value); }
  uint16_t GetYAxisZoomMode() const override { return static_cast<uint16_t>(d_.GetYAxisZoomMode()); }
  void SetYAxisZoomMode(uint16_t mode) override { d_.SetYAxisZoomMode(mode); }
  uint16_t GetYAxisGridDensity() const override { return static_cast<uint16_t>(d_.GetYAxisGridDensity()); }
  void SetYAxisGridDensity(uint16_t density) override { d_.SetYAxisGridDensity(density); }
  uint8_t GetYAxisClip() const override { return d_.GetYAxisClip(); }
  void SetYAxisClip(uint8_t clip) override { d_.SetYAxisClip(clip != 0); }
  uint16_t GetChannelNameMode() const override { return static_cast<uint16_t>(d_.GetChannelNameMode()); }
  void SetChannelNameMode(uint16_t mode) override { d_.SetChannelNameMode(mode); }
  SDualTimeAxisParam GetTimeAxisParam() const override {
    const STimeAxisParam& t = d_.GetTimeAxisParam();
    SDualTimeAxisParam out;
    out.timeDisplayMode = t.GetTimeDisplayMode();
    out.gridDensity = static_cast<uint16_t>(t.GetTAxisGridDensity());
    out.gridIntervalIndex = static_cast<uint16_t>(t.GetGridIntervalIndex());
    out.gridShow = t.GetTAxisGridShow() != 0;
    return out;
  }
  // Writes straight into the document's own parameter object through the reference. No
  // notification is sent from here, so a caller that applies values to a visible document has to
  // trigger the update itself.
  void SetTimeAxisParam(const SDualTimeAxisParam& p) override {
    STimeAxisParam& t = d_.GetTimeAxisParam();
    t.SetTimeDisplayMode(p.timeDisplayMode);
    t.SetTAxisGridDensity(p.gridDensity);
    t.SetGridIntervalIndex(p.gridIntervalIndex);  // an index past the table is ignored
    t.SetTAxisGridShow(p.gridShow != 0);
  }
  // Carries a subset of SPrintParam. The print group mode, image mark occupation and circular
  // intervals go through the profile and are not copied here; the range times and the text are
  // copied here and are not in the profile.
  SDualPrintParam GetPrintParam() const override {
    const SPrintParam& p = d_.GetPrintParam();
    SDualPrintParam out;
    out.range = static_cast<uint16_t>(p.GetPrintRange());
    out.pageMode = static_cast<uint16_t>(p.GetPageMode());
    out.lineWidth = static_cast<uint16_t>(p.GetLineWidth());
    out.yAxisNumber = static_cast<uint16_t>(p.GetYAxisNumber());
    out.grid = static_cast<uint16_t>(p.GetGrid());
    out.subGrid = static_cast<uint16_t>(p.GetSubGrid());
    out.recordMarkColor = p.GetMarkColors()[0];
    out.viewerMarkColor = p.GetMarkColors()[1];
    out.colorMode = static_cast<uint8_t>(p.GetColorMode());
    // Takes just the seconds member of each time, so any finer part of the print range does not
    // reach the file.
    out.rangeStart = p.GetStartTime().seconds;
    out.rangeEnd = p.GetEndTime().seconds;
    out.fontHeight = p.GetFontHeight();
    out.legendPosition = p.GetLegendPosition();
    out.text = p.GetText().str();
    return out;
  }
  void SetPrintParam(const SDualPrintParam& in) override {
    SPrintParam& p = d_.GetPrintParam();
    p.SetPrintRange(in.range);
    p.SetPageMode(in.pageMode);
    p.SetLineWidth(in.lineWidth);
    p.SetYAxisNumber(in.yAxisNumber);
    p.SetGrid(in.grid);
    p.SetSubGrid(in.subGrid);
    // The order is fixed by the getter above: index 0 is the record mark colour, index 1 the
    // viewer mark colour. LoadParameters uses the same order.
    const uint32_t colours[2] = {in.recordMarkColor, in.viewerMarkColor};
    p.SetMarkColors(2, colours);
    p.SetColorMode(in.colorMode);
    p.SetStartTime(in.rangeStart);
    p.SetEndTime(in.rangeEnd);
    p.SetFontHeight(in.fontHeight);
    p.SetLegendPosition(in.legendPosition);
    p.SetText(in.text.c_str());
  }
  WINDOWPLACEMENT GetWindowPlacement() const override { return d_.GetWindowPlacement(); }
  void SetWindowPlacement(const WINDOWPLACEMENT& placement) override { d_.SetWindowPlacement(placement); }

  SPreciseTime GetDisplayRangeTime(int which) const override {
    SPreciseTime a, b;
    d_.GetDisplayPositions(a, b);
    return which == 1 ? b : a;
  }
  // The document sets both positions together, so the pair is read, one half replaced and the pair
  // written back. With which = 1 the second position changes and the first keeps its value; any
  // other number changes the first.
  void SetDisplayRangeTime(int which, const SPreciseTime& time) override {
    SPreciseTime a, b;
    d_.GetDisplayPositions(a, b);
    (which == 1 ? b : a) = time;
    d_.SetDisplayPositions(a, b);
  }
  // Maps the file's two numbered values onto the legend selection: 1 is the channel, anything else
  // the row. Both start at -1, which is what comes back if GetLegendSelection leaves them alone.
  int GetDisplayValue(int which) const override {
    int row = -1, channel = -1;
    d_.GetLegendSelection(row, channel);
    return which == 1 ? channel : row;
  }
  void SetDisplayValue(int which, int value) override {
    int row = -1, channel = -1;
    d_.GetLegendSelection(row, channel);
    (which == 1 ? channel : row) = value;
    d_.SetLegendSelection(row, channel);
  }
  int GetThirdDisplayValue() const override { return d_.GetYAxisAreaWidth(); }
  void SetThirdDisplayValue(int value) override { d_.SetYAxisAreaWidth(value); }
  double GetDisplayFactor() const override { return d_.GetAlignOffset(); }
  void SetDisplayFactor(double factor) override { d_.SetAlignOffset(factor); }
  uint32_t GetTimeAxisValue() const override { return static_cast<uint32_t>(d_.GetTimeAxisMode()); }
  void SetTimeAxisValue(uint32_t value) override { d_.SetTimeAxisMode(static_cast<int>(value)); }

 private:
  CGDualDoc& d_;
};

// Makes the view on first use and returns the same object afterwards. The document owns it, so
// callers may use the reference but must not keep it past the document's life.
IDualDoc& CGDualDoc::GetFileView() {
  if (!fileView_) fileView_ = std::make_unique<CFileView>(*this);
  return *fileView_;
}

CGDualDoc::CGDualDoc(CGCore* parent, int id, IHostDocument* host) : CGCommonDoc(parent, id, host, 0, nullptr) {
  ResetDisplayState();
  CollectCandidates();
}

CGDualDoc::~CGDualDoc() = default;

// ---- Profile

void CGDualDoc::LoadParameters() {
  // Each key is read with the current value as its default, so a key missing from the profile
  // leaves that setting as it was. Without a profile nothing changes at all.
  CWinAppProfile* profile = GetDataDocApplication().GetProfile();
  if (!profile) return;
  const auto get = [profile](const char16_t* key, int current) {
    return static_cast<int>(profile->GetProfileInt(kSection, key, current));
  };
  STimeAxisParam& t = timeAxis_;
  t.SetTimeDisplayMode(static_cast<uint32_t>(get(u"Time Display Mode", static_cast<int>(t.GetTimeDisplayMode()))));
  t.SetTAxisGridShow(get(u"TAxis Grid Show", t.GetTAxisGridShow()) != 0);
  t.SetTAxisGridDensity(get(u"TAxis Grid Density", t.GetTAxisGridDensity()));
  // The key text must match the one SaveParameters writes, letter for letter. Changing the
  // spelling on one side would make stored values unreachable, and the current value would
  // silently be used instead.
  yAxisZoomMode_ = get(u"YAxis Zoon Mode", yAxisZoomMode_);
  yAxisGridDensity_ = get(u"YAxis Grid Density", yAxisGridDensity_);
  yAxisClip_ = get(u"YAxis Clip", yAxisClip_) != 0;
  showAlarm_ = get(u"Show Alarm", showAlarm_);
  channelNameMode_ = get(u"Channel Name Mode", channelNameMode_);
  twoValueMode_ = get(u"Two Value Mode", twoValueMode_);
  waveThickness_ = get(u"Wave Thickness", waveThickness_);
  showLegend_ = get(u"Show Legend", showLegend_) != 0;
  // The profile has one legend mode for the document, written from source 0. A separate mode for
  // source 1 survives through the settings file, where CFileView reads and writes the mode per
  // source.
  SetLegendMode(get(u"Legend Mode", legendModes_[0]));
  showCursorValue_ = get(u"Show Cursor Value", showCursorValue_) != 0;
  cursorTransparency_ = get(u"Cursor Transparency", cursorTransparency_);
  SPrintParam& p = print_;
  p.SetPrintRange(get(u"Print range", p.GetPrintRange()));
  p.SetPrintGroupMode(get(u"Print Group Mode", p.GetPrintGroupMode()));
  p.SetPageMode(get(u"Print Page Mode", p.GetPageMode()));
  p.SetLineWidth(get(u"Print Line Width", p.GetLineWidth()));
  p.SetFontHeight(get(u"Print Font Height", p.GetFontHeight()));
  p.SetGrid(get(u"Print Grid", p.GetGrid()));
  p.SetSubGrid(get(u"Print SubGrid", p.GetSubGrid()));
  p.SetImageMarkOccupation(get(u"Print Image Mark Occupation", p.GetImageMarkOccupation()));
  p.SetCircularInterval(get(u"Print Circular Interval", p.GetCircularInterval()));
  p.SetCircularSubInterval(get(u"Print Circular Sub Interval", p.GetCircularSubInterval()));
  p.SetYAxisNumber(get(u"Print YAxis Number", p.GetYAxisNumber()));
  p.SetLegendPosition(get(u"Print Legend Position", p.GetLegendPosition()));
  p.SetColorMode(get(u"Print Color Mode", p.GetColorMode()));
  // The current colours seed the array, so a missing key keeps its colour. The profile deals in
  // int; casting back to uint32_t restores the same 32 bits even if the top bit made the stored
  // number negative.
  uint32_t colours[2] = {p.GetMarkColors()[0], p.GetMarkColors()[1]};
  colours[0] = static_cast<uint32_t>(get(u"Print Record Mark Color", static_cast<int>(colours[0])));
  colours[1] = static_cast<uint32_t>(get(u"Print Viewer Mark Color", static_cast<int>(colours[1])));
  p.SetMarkColors(2, colours);
}

// Mirror of LoadParameters: a setting added to one needs the same key in the other. Nothing is
// written when the application has no profile.
void CGDualDoc::SaveParameters() {
  CWinAppProfile* profile = GetDataDocApplication().GetProfile();
  if (!profile) return;
  const auto put = [profile](const char16_t* key, int value) { profile->WriteProfileInt(kSection, key, value); };
  const STimeAxisParam& t = timeAxis_;
  put(u"Time Display Mode", static_cast<int>(t.GetTimeDisplayMode()));
  put(u"TAxis Grid Show", t.GetTAxisGridShow());
  put(u"TAxis Grid Density", t.GetTAxisGridDensity());
  put(u"YAxis Zoon Mode", yAxisZoomMode_);
  put(u"YAxis Grid Density", yAxisGridDensity_);
  put(u"YAxis Clip", yAxisClip_);
  put(u"Show Alarm", showAlarm_);
  put(u"Channel Name Mode", channelNameMode_);
  put(u"Two Value Mode", twoValueMode_);
  put(u"Wave Thickness", waveThickness_);
  put(u"Show Legend", showLegend_);
  put(u"Legend Mode", legendModes_[0]);
  put(u"Show Cursor Value", showCursorValue_);
  put(u"Cursor Transparency", cursorTransparency_);
  const SPrintParam& p = print_;
  put(u"Print range", p.GetPrintRange());
  put(u"Print Group Mode", p.GetPrintGroupMode());
  put(u"Print Page Mode", p.GetPageMode());
  put(u"Print Line Width", p.GetLineWidth());
  put(u"Print Font Height", p.GetFontHeight());
  put(u"Print Grid", p.GetGrid());
  put(u"Print SubGrid", p.GetSubGrid());
  put(u"Print Image Mark Occupation", p.GetImageMarkOccupation());
  put(u"Print Circular Interval", p.GetCircularInterval());
  put(u"Print Circular Sub Interval", p.GetCircularSubInterval());
  put(u"Print YAxis Number", p.GetYAxisNumber());
  put(u"Print Legend Position", p.GetLegendPosition());
  put(u"Print Color Mode", p.GetColorMode());
  put(u"Print Record Mark Color", static_cast<int>(p.GetMarkColors()[0]));
  put(u"Print Viewer Mark Color", static_cast<int>(p.GetMarkColors()[1]));
}

// The path is ignored, because opening in this sense loads the profile defaults; the contents of a
// settings file come in through LoadSettingsFile. The result is 1 even without a profile.
int CGDualDoc::OnOpenDocument(const char16_t*) {
  LoadParameters();
  return 1;
}

int CGDualDoc::CloseDocument() {
  SaveParameters();
  return 1;
}

// ---- Settings file

bool CGDualDoc::LoadSettingsFile(const char16_t* path) {
  // Values reach the document only after the whole load has answered 1, so a failed read cannot
  // leave it half changed. Close runs on both outcomes.
  auto file = std::make_unique<CDualSettingFile>();
  const int result = file->Load(path);
  if (result == 1) {
    file->ApplyToDualDocument(GetFileView());
    // Makes the display root take the legend selection, display positions and alignment offset
    // from the document rather than choose defaults when it next places its windows.
    restoredFromFile_ = true;
  }
  file->Close();
  // A file that could not be read (-1) is not loaded: the document stays as it was.
  return result == 1;
}

void CGDualDoc::GetSourceFileKinds(uint32_t kinds[2]) const {
  // An empty source gets kind 0, so the caller needs no separate test for a missing document.
  for (int i = 0; i < 2; ++i) kinds[i] = HasSource(i) ? DualSourceKind(sources_[i].document) : 0;
}

int CGDualDoc::SaveSettingsFile(const char16_t* path) {
  const CString target(path ? path : u"");
  // A null path has become an empty text by now and fails this test, so it ends in 0 before any
  // file object is made.
  if (!EndsInOvd(target)) return 0;
  auto file = std::make_unique<CDualSettingFile>();
  uint32_t kinds[2] = {0, 0};
  GetSourceFileKinds(kinds);
  IDualDocumentPort* port = GetDualDocShell().GetDocumentPort();
  // StoreDualDocument takes the port by reference and needs some object even when the shell has
  // none. This one answers "nothing found" to each request: null documents and no window
  // placement.
  struct CNoPort : IDualDocumentPort {
    IDualSourceDoc* OpenDataDocument(const CString&) override { return nullptr; }
    void SetJoinedFiles(IDualSourceDoc*, const std::vector<CString>&) override {}
    IDualDoc* FindOpenDualDocument() override { return nullptr; }
    bool GetDualWindowPlacement(const IDualDoc&, WINDOWPLACEMENT*) override { return false; }
  } noPort;
  // Copies the document's state into the file object; Save then writes that copy. The order
  // matters, since a Save without this step would have none of the document's values.
  file->StoreDualDocument(GetFileView(), kinds[0], kinds[1], port ? *port : noPort);
  const int result = file->Save(target.c_str());
  file->Close();
  return result;
}

bool CGDualDoc::GetDefaultName(CString& out) const {
  // Source 0 names the file if it is set, otherwise source 1. With neither, the result is false
  // and out is untouched.
  const CGDataDoc* doc = HasSource(0) ? GetSourceDoc(0) : GetSourceDoc(1);
  if (!doc) return false;
  GetSourceLabel(doc, out, false);
  return true;
}

void CGDualDoc::GetDefaultFolder(CString& out) const {
  if (const CGDataDoc* doc = GetFirstSourceDoc()) out = doc->GetFolder();
}

void CGDualDoc::MakeDefaultPath(CString& out) const {
  CString name;
  if (!GetDefaultName(name)) return;
  // A name that only ends in "OVD" without the dot would be saved where no open finds it.
  if (!HasOvdExtension(name)) name += u".OVD";
  CString folder;
  GetDefaultFolder(folder);
  const int n = folder.GetLength();
  // Either separator counts as already present, so one is added just where it is missing: folder
  // "D:\data" and name "A.OVD" give "D:\data/A.OVD". If no source supplies a name, the return
  // above leaves out unchanged.
  if (n == 0 || (folder[n - 1] != u'/' && folder[n - 1] != u'\\')) folder += u"/";
  out = folder + name;
}

void CGDualDoc::GetSavePath(CString& out) const {
  // A path chosen in SaveAs wins over the one derived from the sources, so the proposed name stops
  // following the sources once the user has picked one.
  if (!settingsPath_.IsEmpty()) {
    out = settingsPath_;
  } else {
    MakeDefaultPath(out);
  }
}

void CGDualDoc::ApplyWindowPlacement() {
  if (IDualDocRoot* root = GetRoot()) {
    root->ApplyFramePlacement(placement_);
    NotifyAll(kDualNotifySources);
  }
  // Comes last on purpose in this order: the notification can rebuild the display, and the rebuild
  // may set the modified flag. Clearing it earlier would leave a freshly placed document looking
  // changed.
  SetModifiedFlag(false);
}

void CGDualDoc::CheckFramePlacement() {
  IDualDocRoot* root = GetRoot();
  WINDOWPLACEMENT current{};
  // Moving or resizing the frame counts as a change, but only the normal rectangle is compared.
  // Maximising a window whose restored position is the same does not mark the document.
  if (root && root->GetFramePlacement(current) && !SameRect(current.rcNormalPosition, placement_.rcNormalPosition)) {
    SetModifiedFlag(true);
  }
}

int CGDualDoc::Save(const char16_t* path) {
  // The view state lives in the root until now. It must be stored in the document before
  // SaveSettingsFile copies the document, or the file would hold the old windows, offset, axis
  // width and selection.
  if (IDualDocRoot* root = GetRoot()) {
    root->ShowInPlaceControls();
    root->SaveWindowStarts();
    root->SaveAlignOffset();
    root->SaveYAxisAreaWidth();
    root->SaveSelection();
  }
  // With a host name no settings file is written and the result is 0. The view state above has
  // been stored in the document by then.
  if (HasHostName()) return 0;
  CString target;
  // The path argument counts only for the first Save after SaveAs; otherwise the stored or derived
  // path is used. A null path falls back in the same way even after SaveAs.
  if (savedAs_ && path) {
    target = path;
  } else {
    GetSavePath(target);
  }
  const int result = SaveSettingsFile(target.c_str());
  if (result) {
    SetModifiedFlag(false);
  } else {
    GetDataDocApplication().ShowErrorMessage(kDualSaveFailedCode);
  }
  // Used up by this attempt whether it succeeded or not, so the next Save goes back to
  // GetSavePath.
  savedAs_ = 0;
  return result;
}

void CGDualDoc::SaveAs() {
  if (IDualDocRoot* root = GetRoot()) root->ShowInPlaceControls();
  CString defaultPath;
  GetSavePath(defaultPath);
  const CString filter = LoadLangString(IDS_DUAL_FILE) + u" " + LoadLangString(IDS_DUAL_FILE_FILTER);
  SSaveFileRequest request;
  request.proposedName = defaultPath;
  request.filter = filter;
  request.flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOTESTFILECREATE;
  CString chosen;
  // Leaving the dialog without a choice returns before any state changes, so the document keeps
  // its path and number.
  if (!SystemSaveFileDialog().Show(request, chosen)) return;
  if (GetDocNumber() != 0) {
    GetDataDocApplication().NotifyFrameDocumentClosed(GetDocNumber(), this);
    SetDocNumber(0);
  }
  SetPathPending(true);
  // The cut comes before the extension test, so a name that lost its ending to the limit gets
  // ".OVD" again.
  if (chosen.GetLength() > kMaxChosenPathUnits) chosen = chosen.Left(kMaxChosenPathUnits);
  if (!HasOvdExtension(chosen)) chosen += u".OVD";
  SetSettingsPath(chosen);
  // Tells the next Save to accept the path it is given. This method does not call SaveSettingsFile
  // itself.
  savedAs_ = 1;
  SetPathName(chosen, 1);
}

int CGDualDoc::SaveModified() {
  if (!HasAnySource()) return 1;
  // Must precede the test of the modified flag, because a moved frame sets that flag here and
  // would otherwise go unasked.
  CheckFramePlacement();
  if (!IsModified()) return 1;
  CString path;
  GetSavePath(path);
  CString name = FileNamePart(path);
  if (!EndsInOvd(name)) name += u".OVD";
  CString question = LoadLangString(AFX_IDP_ASK_TO_SAVE);
  question.Replace(u"%1", name.c_str());
  IDataDocApplication& app = GetDataDocApplication();
  // Cancel is not offered once the application has a close request, so the user can then answer
  // just Yes or No.
  const uint32_t buttons = app.HasCloseRequest() ? MB_YESNO : MB_YESNOCANCEL;
  const int answer = app.AskQuestion(question, LoadLangString(IDS_PRODUCT_NAME), buttons | MB_ICONQUESTION);
  if (answer == IDCANCEL) return 0;
  if (answer == IDYES) {
    // Yes goes through the host's DoSave. A missing host or a failed save returns 0, which like
    // Cancel means do not go on; No falls through to 1.
    IHostDocument* host = GetHostDocument();
    return host && host->DoSave(GetPathName().c_str()) ? 1 : 0;
  }
  return 1;
}

// ---- Commands

void CGDualDoc::OnGroupAssignment() {
  IDualDocRoot* root = GetRoot();
  SDualSource first, second;
  if (root) {
    root->ShowInPlaceControls();
    root->GetChosenSources(first, second);
  }
  if (!GetDualDocShell().RunGroupAssignment(first, second, GetCandidateAdapters(), root)) return;
  // A different group matters only while a document is chosen. Going from group 2 to 5 of the same
  // document is a change; the same two indexes with no document are not.
  const auto changed = [](const SDualSource& now, const SDualSource& was) {
    return now.document != was.document || (now.groupIndex != was.groupIndex && now.document != nullptr);
  };
  // Confirming the dialog without changing anything neither rebuilds the display nor marks the
  // document modified.
  if (changed(first, sources_[0]) || changed(second, sources_[1])) {
    SetSources(first, second);
    SetModifiedFlag(true);
    NotifyAll(kDualNotifySources);
  }
}

int CGDualDoc::OnPrintSettings() {
  GetPrintRange(nullptr, nullptr);
  if (GetDualDocShell().ShowPrintSettings(print_)) {
    GetDualDocShell().SetPrintColourMode(print_.GetColorMode());
    SetModifiedFlag(true);
  }
  return 1;
}

void CGDualDoc::OnAbsoluteTime() {
  timeAxis_.SetAbsoluteTime();
  SetModifiedFlag(true);
  NotifyAll(kDualNotifyTimeBase);
}

void CGDualDoc::OnRelativeTime() {
  timeAxis_.SetRelativeTime();
  SetModifiedFlag(true);
  NotifyAll(kDualNotifyTimeBase);
}

void CGDualDoc::ShowTrigMarks(int flag) {
  // The flag is kept in the data documents' mark managers, so it applies to the documents
  // themselves, not just to this superimposition. If both sources are the same document it is
  // simply set twice. This document is not marked modified.
  for (int i = 0; i < 2; ++i) {
    if (CGDataDoc* doc = GetSourceDoc(i)) doc->GetEditMarkManager().SetTrigMarkShow(flag != 0);
  }
  if (IDualDocRoot* root = GetRoot()) root->NotifyRoot(kDualNotifyTrigMarks);
}

}  // namespace ost
