/*
 * Loads an integration document from a folder of .TRE and .TRI files and serves its figures to the
 * screen and to the conversion. Load lists the names, picks the newest file and those sharing its
 * stem, reads them into data_, sums the totals and then builds the groups; each step relies on the
 * one before. A conversion works from the selected date and period: GetOutputStart puts the first
 * date into outputDate_ and GetConversionRow counts its rows from there, so the start must be
 * asked for first. The progress position and total are shared with the dialog's thread and are
 * accessed under the main frame lock.
 */
#include "integration/data/SummationDoc.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "export/convert/Convertors.h"
#include "foundation/MainFrameServices.h"
#include "foundation/lang/LangStrings.h"
#include "model/params/SummationOpenCond.h"
#include "integration/data/SummationCalendar.h"
#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "model/document/Groups.h"
#include "platform/CodePage.h"
#include "platform/FileIdentity.h"
#include "platform/Profile.h"
#include "platform/TextCodec.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/Root.h"

namespace ost {

namespace {

constexpr unsigned kFileOpeningTitle = 30007;
// From this many listed files on, Load shows the progress dialog; a shorter list is read without
// one.
constexpr int kProgressFrom = 200;
// Path room including the terminating NUL, so a path is cut to 259 characters.
constexpr int kPathUnits = 260;
// The longest path, before its extension, that a conversion accepts. It lies below the 259 of the
// cut, so a path that had to be cut is still refused and never written under a shortened name.
constexpr int kOutputPathLimit = 240;
constexpr int kIdOk = 1;
const char16_t kParameterSection[] = u"Parameter SummationDoc";

ISummationShell g_defaultShell;
// Not owned: whoever sets a shell must keep it alive until it is replaced. Null selects
// g_defaultShell.
ISummationShell* g_shell = nullptr;

// 65001 is the UTF-8 code page; the file system calls here take narrow names.
std::string Narrow(const CString& text) { return WideToMultiByte(65001, text.view()); }

// The extension is given with its dot. The name must be longer than it, so a file called just
// ".TRE" does not count, while "a.tre" does.
bool HasExtensionNoCase(const CString& name, const char16_t* extension) {
  const int n = CString(extension).GetLength();
  return name.GetLength() > n && name.Right(n).CompareNoCase(extension) == 0;
}

// The Convert dialog of the conversion, prepared for an integration document.
class CSummationConvertDialog : public ISummationConvertDialog {
 public:
  CSummationConvertDialog(CGSummationDoc& doc, const SSummationConvertSettings& initial)
      : dialog_(nullptr, 9), initial_(initial) {
    dialog_.InitForSummationDoc(&doc);
    dialog_.SetTitle(LoadLangString(3251).c_str());
  }
  int DoModal(SSummationConvertSettings& settings) override {
    const int result = dialog_.DoModal();
    // On any result but OK the caller's settings stay as they were.
    if (result != kIdOk) return result;
    SConvertParam param;
    dialog_.GetConvertParam(9, param);
    settings.fileType = param.fileType;
    settings.rowLimit = param.rowsPerPart;
    settings.limitA = param.partitionMin;
    settings.limitB = param.partitionMax;
    settings.path = param.outputPath;
    return result;
  }

 private:
  CConvertDialog dialog_;
  SSummationConvertSettings initial_;
};

}  // namespace

std::unique_ptr<ISummationConvertDialog> ISummationShell::MakeConvertDialog(CGSummationDoc& doc,
                                                                          const SSummationConvertSettings& initial) {
  return std::make_unique<CSummationConvertDialog>(doc, initial);
}

// Maps a load result to the number of its message, -1 for a result without one. 41 and 42 also
// belong to loads that succeeded: the days are held and only the groups fell back to the default
// ones.
int SummationLoadErrorCode(int code) {
  switch (code) {
    case kSummationNoFolder: return 6;
    case kSummationNoSourceFile: return 4;
    case kSummationNoDay:
    case kSummationSpanTooLong: return 3;
    case kSummationDataFileFailed: return 41;
    case kSummationDataFileMismatch: return 42;
    default: return -1;
  }
}

ISummationShell& GetSummationShell() { return g_shell ? *g_shell : g_defaultShell; }
void SetSummationShell(ISummationShell* shell) { g_shell = shell; }

CGSummationDoc::CGSummationDoc(CGCore* parent, int id, IHostDocument* host) : CGCommonDoc(parent, id, host, 0) {}

CGSummationDoc::~CGSummationDoc() {
  // The progress dialog calls into this document from its own thread: it must be gone first.
  WaitUntilDialogReleased();
}

// Joins with exactly one separator when the folder already ends in one: "/a" and "/a/" both give
// "/a/name".
CString CGSummationDoc::SourcePath(const CString& name) const {
  const CString& folder = loadFolder_;
  if (!folder.IsEmpty() && folder[folder.GetLength() - 1] == u'/') return folder + name;
  return folder + u"/" + name;
}

bool CGSummationDoc::FolderExists(const CString& path) {
  if (path.IsEmpty()) return false;
  return access(Narrow(path).c_str(), F_OK) == 0;
}

CString CGSummationDoc::GetFolderLocked() const {
  CMainFrameLockScope lock;
  return folder_;
}

CGCore* CGSummationDoc::FindRoot() const { return FindChildByClass(&CGRoot::kClassDesc); }

// ---- Progress

void CGSummationDoc::ResetPosition() {
  CMainFrameLockScope lock;
  progressPosition_ = 0;
}
int CGSummationDoc::GetProgressPositionValue() const {
  CMainFrameLockScope lock;
  return progressPosition_;
}
void CGSummationDoc::SetProgressTotal(int total) {
  CMainFrameLockScope lock;
  progressTotal_ = total;
}
int CGSummationDoc::GetProgressTotal() const {
  CMainFrameLockScope lock;
  return progressTotal_;
}
// The addition is a read and a write, so both happen under one lock; otherwise the dialog's thread
// could read the position in between.
void CGSummationDoc::AdvancePosition(int n) {
  CMainFrameLockScope lock;
  progressPosition_ += n;
}

void CGSummationDoc::GetProgressRange(double& minimum, double& maximum) {
  minimum = 0;
  maximum = GetProgressTotal();
}
void CGSummationDoc::GetProgressPosition(double& position) { position = GetProgressPositionValue(); }
void CGSummationDoc::GetProgressTitle(CString& text) { text = LoadLangString(kFileOpeningTitle); }
// Takes the folder from the open conditions, because folder_ is filled only near the end of a
// successful load, when the dialog is about to close.
void CGSummationDoc::GetProgressMessage(CDC* dc, CFont* font, int width, CString& text) {
  // The folder shortened to the progress window's line.
  CGShortenPathToFit(dc, font, width, GetSummationOpenCondManager().GetFolder(), &text);
}

// Turns the load messages off before the base class handles the cancel. Load looks at the request
// after each file, so the file being read is finished first.
int CGSummationDoc::OnProgressCancel() {
  GetSummationShell().ClearShowLoadMessages();
  return CProgressHolderBase::OnProgressCancel();
}

// ---- Load

void CGSummationDoc::Reset() {
  data_.Clear();
  currentGroup_ = 0;
  channelNameMode_ = 0;
  channelCount_ = 0;
  folder_.Empty();
  serial_.Empty();
  model_.Empty();
  period_ = 0;
  graphKind_ = 0;
  compare_ = false;
  legendMode_ = 1;
  SetDate(1990, 1, 1);
  SetCompareDate(1990, 1, 1);
  cursorColumn_ = 0;
  compareCursorColumn_ = 0;
  {
    // Position and total change under a single lock, so the dialog's thread cannot see a new
    // position against an old total.
    CMainFrameLockScope lock;
    progressPosition_ = 0;
    progressTotal_ = 0;
  }
  ResetProgressFlags();
  newestFile_.Empty();
  reader_.reset();
  outputDate_[0] = 1990;
  outputDate_[1] = 1;
  outputDate_[2] = 1;
  outputDate_[3] = 0;
  fileType_ = 1;
  filePartition_ = 0x10000;
}

// The path argument is unused: folder and text come from the open conditions. Returns true when at
// least one day was read, even if the groups had to be made up; loadCode_ tells the cases apart.
bool CGSummationDoc::Load(const char16_t*) {
  // The code is set ahead of each step to what that step's failure means, so a plain break leaves
  // with the right result.
  int code = kSummationNoFolder;
  bool result = false;
  bool dialogShown = false;
  const CSummationOpenCondManager& conditions = GetSummationOpenCondManager();
  loadFolder_ = conditions.GetFolder();
  openConditionText_ = conditions.GetText();
  try {
    // A loop that runs once: each break jumps to the common ending below, which completes the
    // progress and stores the code.
    do {
      if (!FolderExists(loadFolder_)) break;
      code = kSummationNoSourceFile;
      std::vector<CString> reports, integrationReports;
      const int n = ListSourceFiles(reports, integrationReports);
      if (n >= kProgressFrom) {
        // The steps below advance by at most n + 1, one for the choice of the source and one per
        // file. With 200 files the position reaches 201 of 203, so the dialog cannot see a
        // finished load before the ending sets the position to the total. Total, position and
        // flags must be set before the dialog starts reading them.
        SetProgressTotal(n + 3);
        ResetPosition();
        ResetProgressFlags();
        dialogShown = true;
        ShowProgressDialog(*this);
      } else if (n < 1) {
        break;
      }
      if (!SelectSource(reports, integrationReports)) break;
      AdvancePosition(1);
      bool spanRefused = false;
      for (int i = 0; i < static_cast<int>(sourceFiles_.size()); ++i) {
        ReadSourceFile(i);
        AdvancePosition(1);
        spanRefused = reader_ && reader_->IsSpanRefused();
        // A cancel ends the reading but not the load: the days read so far are totalled and shown.
        // A refused span discards everything.
        if (spanRefused || IsCancelRequested()) break;
      }
      code = kSummationNoDay;
      if (spanRefused) {
        code = kSummationSpanTooLong;
        // The days read before the refusal cover only part of the folder, so none of them are
        // kept.
        data_.Clear();
        break;
      }
      data_.SetChannelCount(channelCount_);
      // Must follow the last file, since the weeks, months and years are derived from the complete
      // set of days.
      RecomputeTotals();
      if (!data_.HasDays()) break;
      code = kSummationDefaultGroups;
      bool given = false, opened = false, found = false;
      BuildGroups(given, opened, found);
      // Without a group source the code stays at the default groups. With one, found groups mean
      // loaded, an opened file without usable groups means mismatch, and a file that did not open
      // means failed. All of these still return true.
      if (given) code = found ? kSummationLoaded : opened ? kSummationDataFileMismatch : kSummationDataFileFailed;
      folder_ = loadFolder_;
      InitDates();
      result = true;
    } while (false);
  } catch (const std::bad_alloc&) {
    // Memory ran out part way: the half-filled data is dropped and the load fails, with the code
    // of the step that was under way.
    GetDataDocApplication().SetOutOfMemory(true);
    data_.Clear();
    result = false;
  }
  {
    // Also reached after an early break or the memory failure. Without it the position would stay
    // short of the total and the wait below would have no finished load to end on.
    CMainFrameLockScope lock;
    progressPosition_ = progressTotal_;
  }
  // The load returns only after the progress dialog has closed (it closes at the next update
  // once the position has reached the total).
  if (dialogShown) WaitUntilDialogReleased();
  loadCode_ = code;
  GetSummationShell().SetLoadResult(code);
  // Only a successful load takes the stored settings; a failed one leaves the current ones alone.
  if (result) LoadParameters();
  return result;
}

// The newest-kind reader's order of a folder's names: by the time each name carries, then by
// name without regard to case; names that do not parse (they are dropped later) by name.
void CGSummationDoc::SortByNameTime(std::vector<CString>& names, CTSVSummationFileOprt& reader,
                                    std::vector<SListedName>& listed) {
  listed.clear();
  listed.reserve(names.size());
  for (const CString& name : names) {
    SListedName key;
    key.name = name;
    key.parsed = reader.CheckFileName(name, &key.time, &key.stem, &key.code);
    // Gives all unparsed names the same time, so that among themselves only the name decides.
    if (!key.parsed) key.time = 0;
    listed.push_back(std::move(key));
  }
  std::stable_sort(listed.begin(), listed.end(), [](const SListedName& a, const SListedName& b) {
    // Unparsed names come first, ahead of every dated one.
    if (a.parsed != b.parsed) return !a.parsed;
    if (a.time != b.time) return a.time < b.time;
    return a.name.CompareNoCase(b.name) < 0;
  });
  // Writes the order back, so that names[i] and listed[i] speak of the same file; SelectSource
  // walks both in step.
  for (size_t i = 0; i < listed.size(); ++i) names[i] = listed[i].name;
}

// Returns the number of both kinds together, including names that do not parse and files outside
// the chosen time range. A folder that cannot be read ends the walk through the error code and
// does not throw.
int CGSummationDoc::ListSourceFiles(std::vector<CString>& reports, std::vector<CString>& integrationReports) {
  sourceFiles_.clear();
  loadFolder_ = GetSummationOpenCondManager().GetFolder();
  std::error_code error;
  for (std::filesystem::directory_iterator it(Narrow(loadFolder_), error), end; !error && it != end;
       it.increment(error)) {
    // Kept apart from the walk's own error: an entry whose kind cannot be told is treated as a
    // file and does not stop the listing.
    std::error_code kindError;
    if (it->is_directory(kindError)) continue;
    const CString name(Utf8ToUtf16(it->path().filename().string()));
    if (HasExtensionNoCase(name, u".TRE")) reports.push_back(name);
    if (HasExtensionNoCase(name, u".TRI")) integrationReports.push_back(name);
  }
  // No range is set on this reader or the next, so the listing keeps the reading of every name;
  // SelectSource applies the range.
  CTSVSummationReportFileOprt reportNames;
  SortByNameTime(reports, reportNames, listedReports_);
  CTSVSummationTRIFileOprt integrationNames;
  SortByNameTime(integrationReports, integrationNames, listedIntegrationReports_);
  return static_cast<int>(reports.size() + integrationReports.size());
}

// Drops the names that do not parse or lie outside the range, finds the newest file of each kind
// and keeps the newer kind. Then opens that newest file for the channel texts, serial number and
// model. False when no file qualifies or the chosen one does not open.
bool CGSummationDoc::SelectSource(std::vector<CString>& reports, std::vector<CString>& integrationReports) {
  const CSummationOpenCondManager& conditions = GetSummationOpenCondManager();
  loadFolder_ = conditions.GetFolder();
  int64_t rangeStart = 0, rangeEnd = 0;
  conditions.GetTimes(rangeStart, rangeEnd);
  const bool range = conditions.GetTimeRangeFlag() != 0;
  // A file must be later than this to be chosen as newest. It also stands as the time of a kind
  // that has no file, so the comparison of the two kinds below works with one of them empty.
  const int64_t floor = SummationStandardTime(1989, 1, 1, 0, 0, 0);

  int64_t bestReportTime = floor;
  CString bestReport;
  auto report = std::make_unique<CTSVSummationReportFileOprt>();
  if (range) report->SetRange(true, rangeStart, rangeEnd);
  // The names come in the listing's order (some dropped on the way): each one's reading is taken
  // from the listing when it is the next one there, else made again.
  size_t next = 0;
  // Holds next by reference, so the position in the listing carries over from one name to the
  // following one.
  const auto check = [&next](CTSVSummationFileOprt& reader, const std::vector<SListedName>& listed,
                             const CString& name, int64_t& time, CString& stem, CString& code) {
    if (next < listed.size() && listed[next].name == name) {
      // Moves on for an unparsed name too; otherwise the walk would stick there and every later
      // name would be parsed again.
      const SListedName& key = listed[next++];
      if (!key.parsed) return false;
      time = key.time;
      stem = key.stem;
      code = key.code;
      return reader.IsTimeInPeriod(time);
    }
    return reader.CheckFileName(name, &time, &stem, &code);
  };
  for (size_t i = 0; i < reports.size();) {
    int64_t time = 0;
    CString stem, code;
    if (!check(*report, listedReports_, reports[i], time, stem, code)) {
      // The next name slides into position i, so i must not advance.
      reports.erase(reports.begin() + i);
      continue;
    }
    // Strictly later: of several files with the same time the first in the sorted order stays the
    // newest.
    if (time > bestReportTime) {
      bestReportTime = time;
      bestReport = reports[i];
    }
    ++i;
  }

  int64_t bestTriTime = floor;
  CString bestTri, bestStem, bestCode;
  auto tri = std::make_unique<CTSVSummationTRIFileOprt>();
  if (range) tri->SetRange(true, rangeStart, rangeEnd);
  // The second listing is walked from its own start.
  next = 0;
  for (size_t i = 0; i < integrationReports.size();) {
    int64_t time = 0;
    CString stem, code;
    if (!check(*tri, listedIntegrationReports_, integrationReports[i], time, stem, code)) {
      integrationReports.erase(integrationReports.begin() + i);
      continue;
    }
    if (time > bestTriTime) {
      bestTriTime = time;
      bestTri = integrationReports[i];
      bestStem = stem;
      bestCode = code;
    } else if (time == bestTriTime && stem == bestStem && !bestTri.IsEmpty()) {
      // The same file written twice under two codes: the greater code stays.
      if (!(bestCode < code)) {
        integrationReports.erase(integrationReports.begin() + i);
        continue;
      }
      bestTri = integrationReports[i];
      bestCode = code;
      if (i > 0) {
        // Removes the entry before this one, which moves the current file down to i - 1. Position
        // i then already holds the next unread name: at i = 3, entry 2 goes, the current file
        // becomes entry 2 and 3 is the next one.
        integrationReports.erase(integrationReports.begin() + (i - 1));
        continue;
      }
    }
    ++i;
  }
  // The listing's readings serve this choice only; their memory goes back before the days come.
  std::vector<SListedName>().swap(listedReports_);
  std::vector<SListedName>().swap(listedIntegrationReports_);
  if (bestReport.IsEmpty() && bestTri.IsEmpty()) return false;

  // With equal times the .TRI kind wins.
  if (bestReportTime > bestTriTime) {
    reader_ = std::move(report);
    newestFile_ = bestReport;
    sourceFiles_ = reports;
  } else {
    reader_ = std::move(tri);
    newestFile_ = bestTri;
    sourceFiles_ = integrationReports;
  }
  // Needs reader_, newestFile_ and sourceFiles_ already set, as it compares the list with the
  // newest file's stem.
  KeepSameStemFiles();
  if (reader_->Open(SourcePath(newestFile_)) != kSummationOpenOk) return false;
  // The serial number taken here is the one ReadSourceFile holds every file against, so this must
  // precede the reading of the days.
  channelCount_ = reader_->ReadChannelHeader(data_);
  serial_ = reader_->GetSerialNo();
  model_ = reader_->GetModel();
  return true;
}

// Keeps the files whose names parse and whose stem equals the newest file's, without regard to
// case. The order is untouched, so the days are still read by the time in the names.
void CGSummationDoc::KeepSameStemFiles() {
  if (!reader_) return;
  CString stem;
  reader_->ParseFileName(newestFile_, nullptr, &stem);
  std::vector<CString> kept;
  for (const CString& name : sourceFiles_) {
    CString other;
    if (reader_->ParseFileName(name, nullptr, &other) && other.CompareNoCase(stem) == 0) kept.push_back(name);
  }
  sourceFiles_ = std::move(kept);
}

// A file that does not open or carries another serial number is passed over without a message, and
// the load goes on with the next. The newest file is in the list too and is opened a second time
// here for its hours.
void CGSummationDoc::ReadSourceFile(int index) {
  if (!reader_ || index < 0 || index >= static_cast<int>(sourceFiles_.size())) return;
  if (reader_->Open(SourcePath(sourceFiles_[index])) != kSummationOpenOk) return;
  if (reader_->GetSerialNo() != serial_) return;
  reader_->ReadHourlyData(data_);
}

void CGSummationDoc::RecomputeTotals() { data_.RecomputeTotals(); }

// A report source takes its groups from the data file named in the open conditions, an integration
// source from its own newest file. If neither yields a group, default ones are made, so the flags
// tell Load why.
void CGSummationDoc::BuildGroups(bool& dataFileGiven, bool& dataFileOpened, bool& groupsFound) {
  dataFileGiven = false;
  dataFileOpened = false;
  if (reader_ && reader_->GetKind() == kSummationReportKind)
    BuildGroupsFromDataFile(dataFileGiven, dataFileOpened);
  else if (reader_ && reader_->GetKind() == kSummationIntegrationKind)
    ReadGroupsFromIntegrationFile(dataFileGiven, dataFileOpened);
  groupsFound = data_.GetGroupCount() > 0;
  if (!groupsFound) data_.MakeDefaultGroups();
}

// Builds one record per group of the data file, matching its channels to the columns read from the
// reports. Both flags stay false when no data file was named.
void CGSummationDoc::BuildGroupsFromDataFile(bool& dataFileGiven, bool& dataFileOpened) {
  const CString path = GetSummationOpenCondManager().GetDataFilePath();
  if (path.IsEmpty()) return;
  dataFileGiven = true;
  // The group pointers below belong to this local document, so names, colours and members are
  // copied into records before it goes.
  CGDataDoc doc;
  if (!doc.OpenFileChannelsOnly(path.c_str())) return;
  dataFileOpened = true;
  const CGGroupDataManager* groups = doc.GetGroupDataManager();
  if (!groups) return;
  // The first missing group ends the search; groups after a gap are not looked at.
  for (int g = 0; g < 200; ++g) {
    const CGZRGroupData* group = groups->GetGroup(g);
    if (!group) break;
    SSummationGroupRecord record;
    bool haveUnit = false;
    for (int j = 0; j < 50; ++j) {
      const CGKtChannelSetting* place = group->GetChannelSetting(j);
      const CGKtDefaultChSetting* channel = place ? place->GetBoundChannel() : nullptr;
      if (!channel) continue;
      const CString name(channel->GetNameText());
      // Only the last four characters of the channel name are matched with the channel number
      // texts: a name ending in 0012 is looked up as 0012.
      const int index = data_.FindChannel(name.Right(4));
      if (index < 0) continue;
      // Seven characters are what record.unit holds besides its NUL. Cut the same way, a long unit
      // still equals its stored copy in the comparison below.
      const CString unit = data_.GetChannelUnit(index).Left(7);
      if (!haveUnit) {
        record.SetUnit(unit);
        haveUnit = true;
      }
      // The first channel found sets the unit of the group; channels with another unit are left
      // out, so a group has a single unit.
      if (unit != CString(record.unit)) continue;
      record.SetName(group->GetName());
      // The mask keeps the three colour bytes, the 0x00BBGGRR form of the record. The loop's 50
      // places equal the record's room, so the record cannot run full.
      record.AddMember(index, static_cast<int>(channel->GetRecordColour() & 0xFFFFFF));
    }
    if (record.memberCount > 0) {
      // The number is the group's place in the data file, not its place among the kept records: if
      // group 1 has no usable channel, groups 0 and 2 keep the numbers 0 and 2.
      record.groupNumber = static_cast<int16_t>(g);
      data_.AddGroup(record);
    }
  }
}

// Here "given" means that the newest source file still exists, and "opened" that it could be
// opened again for its groups.
void CGSummationDoc::ReadGroupsFromIntegrationFile(bool& dataFileGiven, bool& dataFileOpened) {
  const CString path = SourcePath(newestFile_);
  std::error_code error;
  if (!std::filesystem::exists(Narrow(path), error)) return;
  dataFileGiven = true;
  if (reader_->Open(path) != kSummationOpenOk) return;
  dataFileOpened = true;
  reader_->ReadGroups(data_);
}

// Both the shown and the compared date start on the first day held.
void CGSummationDoc::InitDates() {
  int y = 1990, m = 1, d = 1;
  data_.GetFirstDate(y, m, d);
  SetDate(y, m, d);
  SetCompareDate(y, m, d);
}

void CGSummationDoc::SaveParameters() {
  CWinAppProfile* profile = GetDataDocApplication().GetProfile();
  if (!profile) return;
  profile->WriteProfileInt(kParameterSection, u"Channel Name Mode", channelNameMode_);
  profile->WriteProfileInt(kParameterSection, u"File Type", fileType_);
  profile->WriteProfileInt(kParameterSection, u"File Partition", filePartition_);
}

void CGSummationDoc::LoadParameters() {
  CWinAppProfile* profile = GetDataDocApplication().GetProfile();
  if (!profile) return;
  // The current value is the default, so a setting that was never stored stays as it is.
  channelNameMode_ = static_cast<int>(profile->GetProfileInt(kParameterSection, u"Channel Name Mode", channelNameMode_));
  fileType_ = static_cast<int>(profile->GetProfileInt(kParameterSection, u"File Type", fileType_));
  filePartition_ = static_cast<int>(profile->GetProfileInt(kParameterSection, u"File Partition", filePartition_));
}

// ---- Selection

void CGSummationDoc::SetDate(int year, int month, int day) {
  date_[0] = year;
  date_[1] = month;
  date_[2] = day;
}
void CGSummationDoc::GetDate(int& year, int& month, int& day) const {
  year = date_[0];
  month = date_[1];
  day = date_[2];
}
void CGSummationDoc::SetCompareDate(int year, int month, int day) {
  compareDate_[0] = year;
  compareDate_[1] = month;
  compareDate_[2] = day;
}
void CGSummationDoc::GetCompareDate(int& year, int& month, int& day) const {
  year = compareDate_[0];
  month = compareDate_[1];
  day = compareDate_[2];
}

// ---- Groups and channels

int CGSummationDoc::GetGroupChannelNames(int group, int nameMode, int count, CString* names) const {
  const int members = data_.GetGroupChannelCount(group);
  if (members < 0) return -1;
  const int n = count >= members ? members : count;
  for (int k = 0; k < n; ++k) {
    if (nameMode == 0)
      names[k] = data_.GetChannelNumberText(group, k);
    else if (nameMode == 1)
      names[k] = data_.GetTagNumberText(group, k);
    else if (nameMode == 2)
      names[k] = data_.GetTagCommentText(group, k);
  }
  return n;
}

int CGSummationDoc::GetGroupChannelNamesByMode(int group, int count, CString* names) const {
  return GetGroupChannelNames(group, channelNameMode_, count, names);
}

int CGSummationDoc::GetGroupColors(int group, int count, int* colors) const {
  const int members = data_.GetGroupChannelCount(group);
  if (members < 0) return -1;
  const int n = count >= members ? members : count;
  for (int k = 0; k < n; ++k) colors[k] = data_.GetChannelColor(group, k);
  return n;
}

// ---- Tables and values

int CGSummationDoc::GetRowCountOf(int period, int year, int month) {
  switch (period) {
    case kSummationDaily: return 24;
    case kSummationWeekly: return 7;
    case kSummationMonthly: return summation::DaysInMonth(year, month);
    case kSummationYearly: return 12;
    default: return 0;
  }
}

// Copies one slot's column out of the period's table and returns the rows written. For a period
// not held, a day or month table gives 0 rows, as its row count stays 0, while week and year still
// give 7 and 12 rows of zeros.
int CGSummationDoc::GetChannelSeries(int period, int year, int month, int day, int group, int slot, int count,
                                     double* out) const {
  // Slot indexes the fixed 50-wide rows of the tables, so it is bounded here, before any table is
  // read.
  if (slot < 0 || slot >= kSummationMaxMembers || count <= 0) return 0;
  int rows = 0;
  auto copy = [&](const auto& table, int tableRows) {
    rows = std::min(count, tableRows);
    for (int r = 0; r < rows; ++r) out[r] = table.rows[r][slot];
  };
  switch (period) {
    case kSummationDaily: {
      SSummationDailyTable t;
      data_.GetDailyTable(group, year, month, day, t);
      copy(t, t.rowCount);
      break;
    }
    case kSummationWeekly: {
      SSummationWeeklyTable t;
      data_.GetWeeklyTable(group, year, month, day, t);
      copy(t, 7);
      break;
    }
    case kSummationMonthly: {
      SSummationMonthlyTable t;
      data_.GetMonthlyTable(group, year, month, t);
      copy(t, std::min(t.daysInMonth, 31));
      break;
    }
    case kSummationYearly: {
      SSummationYearlyTable t;
      data_.GetYearlyTable(group, year, t);
      copy(t, 12);
      break;
    }
    default:
      break;
  }
  return rows;
}

// Row -1 asks for the totals, 0 and up for a row of the table. Returns 0 for a row outside the
// table and 1 otherwise, even when there are no members and nothing is written to out.
int CGSummationDoc::GetRowValues(int period, int year, int month, int day, int group, int row, int count,
                                 double* out) const {
  const int members = data_.GetGroupChannelCount(group);
  const int n = std::min(count >= members ? members : count, kSummationMaxMembers);
  auto copy = [&](const auto& table, int tableRows) {
    // Row -1 also passes with a row count of 0: a day not held then yields totals of zero and a
    // result of 1.
    if (row >= tableRows || row < -1) return 0;
    if (n < 1) return 1;
    const double* source = row == -1 ? table.totals : table.rows[row];
    std::copy(source, source + n, out);
    return 1;
  };
  switch (period) {
    case kSummationDaily: {
      SSummationDailyTable t;
      data_.GetDailyTable(group, year, month, day, t);
      return copy(t, t.rowCount);
    }
    case kSummationWeekly: {
      SSummationWeeklyTable t;
      data_.GetWeeklyTable(group, year, month, day, t);
      return copy(t, 7);
    }
    case kSummationMonthly: {
      SSummationMonthlyTable t;
      data_.GetMonthlyTable(group, year, month, t);
      return copy(t, std::min(t.daysInMonth, 31));
    }
    case kSummationYearly: {
      SSummationYearlyTable t;
      data_.GetYearlyTable(group, year, t);
      return copy(t, 12);
    }
    default:
      return 0;
  }
}

// ---- Conversion provider

int CGSummationDoc::GetConversionRowCount() const {
  if (period_ == kSummationMonthly) return summation::DaysInMonth(date_[0], date_[1]);
  return GetRowCountOf(period_, date_[0], date_[1]);
}

// Const although it writes: the output date is a working position of the conversion, not part of
// the selection.
void CGSummationDoc::SetOutputDate(int year, int month, int day, int hour) const {
  outputDate_[0] = year;
  outputDate_[1] = month;
  outputDate_[2] = day;
  outputDate_[3] = hour;
}

// Besides returning the start it stores it as the output date, so calling it again moves
// GetConversionRow back to the beginning. A month starts on day 1 and a year on January 1; day and
// week start on the selected date as it is.
void CGSummationDoc::GetOutputStart(int& year, int& month, int& day, int& hour, int& minute, int& second) const {
  year = date_[0];
  month = date_[1];
  day = date_[2];
  if (period_ == kSummationMonthly) day = 1;
  if (period_ == kSummationYearly) month = day = 1;
  hour = minute = second = 0;
  SetOutputDate(year, month, day, 0);
}

// A yearly period shows only year and month, such as 2024/01, and only a daily one has a time.
void CGSummationDoc::GetOutputStartText(CString& date, CString& time) const {
  int y, m, d, h, mi, s;
  GetOutputStart(y, m, d, h, mi, s);
  time.Empty();
  if (period_ == kSummationYearly) {
    date.Format(u"%d/%02d", y, 1);
    return;
  }
  date = FormatSummationDate(y, m, d);
  if (period_ == kSummationDaily) time.Format(u"%02d:%02d:%02d", 0, 0, 0);
}

// The end is the start of the last hour, 23:00:00. Unlike GetOutputStart it leaves the output date
// alone.
void CGSummationDoc::GetOutputEnd(int& year, int& month, int& day, int& hour, int& minute, int& second) const {
  year = date_[0];
  month = date_[1];
  day = date_[2];
  hour = 23;
  minute = second = 0;
  switch (period_) {
    case kSummationWeekly:
      // Six calendar days on: a week of local days whatever daylight saving does.
      SummationDateOfDayNumber(SummationDayNumber(year, month, day) + 6, year, month, day);
      break;
    case kSummationMonthly:
      day = summation::DaysInMonth(year, month);
      break;
    case kSummationYearly:
      month = 12;
      day = 31;
      break;
    default:
      break;
  }
}

void CGSummationDoc::GetOutputEndText(CString& date, CString& time) const {
  int y, m, d, h, mi, s;
  GetOutputEnd(y, m, d, h, mi, s);
  time.Empty();
  if (period_ == kSummationYearly) {
    date.Format(u"%d/%02d", y, 12);
    return;
  }
  date = FormatSummationDate(y, m, d);
  if (period_ == kSummationDaily) time.Format(u"%02d:%02d:%02d", 23, 0, 0);
}

// Row counts hours, days or months from the output date. Returns 0 when that day or month is not
// held; date, and for hours the time, are filled by then, so such a row can still be written with
// zeros.
int CGSummationDoc::GetConversionRow(int period, int row, int count, CString& date, CString& time,
                                     double* values) const {
  const int members = std::max(0, data_.GetGroupChannelCount(currentGroup_));
  const int n = std::min(count, members);
  // Clears all count values, not just the members', so places beyond the group read as zero.
  for (int k = 0; k < count; ++k) values[k] = 0.0;
  date.Empty();
  time.Empty();
  const int y = outputDate_[0], m = outputDate_[1], d = outputDate_[2];
  switch (period) {
    case kSummationDaily: {
      // Calendar days from the output date, so that a day keeps its date in summer too.
      int ry, rm, rd;
      // Rows may run past one day: row 26 is hour 2 of the day after the output date.
      SummationDateOfDayNumber(SummationDayNumber(y, m, d) + row / 24, ry, rm, rd);
      date = FormatSummationDate(ry, rm, rd);
      time.Format(u"%02d:00:00", row % 24);
      const SSummationDayEntry* day = nullptr;
      if (!data_.FindDay(ry, rm, rd, &day)) return 0;
      // Row 0 of an entry holds the day's totals, so hour h is read from row h + 1. A member
      // without a column reads as 0.
      for (int k = 0; k < n; ++k) values[k] = day->Get(row % 24 + 1, data_.GetGroupChannelIndex(currentGroup_, k));
      return 1;
    }
    case kSummationWeekly:
    case kSummationMonthly: {
      // Day number arithmetic needs a plausible date to start from. GetPeriodRow turns this
      // exception into a row without data; a direct caller has to catch it.
      if (y < 1970 || m < 1 || m > 12 || d < 1 || d > 31) throw CGException(E_FAIL);
      int ry, rm, rd;
      SummationDateOfDayNumber(SummationDayNumber(y, m, d) + row, ry, rm, rd);
      date = FormatSummationDate(ry, rm, rd);
      const SSummationDayEntry* day = nullptr;
      if (!data_.FindDay(ry, rm, rd, &day)) return 0;
      // Row 0 of the day entry, its totals: one line per day for both weeks and months.
      for (int k = 0; k < n; ++k) values[k] = day->Get(0, data_.GetGroupChannelIndex(currentGroup_, k));
      return 1;
    }
    case kSummationYearly: {
      // The remainder is the month, with 0 standing for December, which the division has already
      // counted into the next year. From January 2024, row 11 gives 12: remainder 0, 2024 + 1 - 1,
      // so 2024/12. From April 2024, row 9 gives 13: remainder 1, so 2025/01.
      const int e = (row + m) % 12;
      const int year = y + (row + m) / 12 - (e == 0 ? 1 : 0);
      const int month = e == 0 ? 12 : e;
      date.Format(u"%d/%02d", year, month);
      const SSummationMonthEntry* entry = nullptr;
      if (!data_.FindMonth(year, month, &entry)) return 0;
      for (int k = 0; k < n; ++k) {
        const int c = data_.GetGroupChannelIndex(currentGroup_, k);
        // The column is checked here because month totals are a plain vector, without the bounds
        // check a day entry's Get has.
        values[k] = c >= 0 && c < static_cast<int>(entry->totals.size()) ? entry->totals[c] : 0.0;
      }
      return 1;
    }
    default:
      return 0;
  }
}

// The words are indexed by the period value, so their order must follow the period constants; a
// value outside 0 to 3 gives an empty text.
void CGSummationDoc::GetPeriodName(CString& text) const {
  static const char16_t* const kWords[] = {u"Daily", u"Weekly", u"Monthly", u"Yearly"};
  text = period_ >= 0 && period_ <= 3 ? kWords[period_] : u"";
}

// ---- Export

void CGSummationDoc::MakeDefaultOutputName(CString& name) const {
  CString word;
  GetPeriodName(word);
  int y, m, d, h, mi, s;
  // Also sets the output date back to the start of the period.
  GetOutputStart(y, m, d, h, mi, s);
  CString stamp;
  // The time part is written as zeros for every period: 2024/3/5 gives 20240305000000.
  stamp.Format(u"%d%02d%02d%02d%02d%02d", y, m, d, 0, 0, 0);
  // The group name comes from a data or report file: a separator in it must not make a path.
  name = MakeFileNameSafe(data_.GetGroupName(currentGroup_) + u"_" + word + u"_" + stamp);
}

CString CGSummationDoc::GetOutputName() const {
  CString name;
  MakeDefaultOutputName(name);
  return name;
}

// Adds the source folder with a closing separator, cut to 259 characters; the default place of an
// output is beside its source files.
void CGSummationDoc::AppendFolder(CString& path) const {
  path += GetSummationOpenCondManager().GetFolder();
  if (path.IsEmpty() || path[path.GetLength() - 1] != u'/') path += u"/";
  if (path.GetLength() > kPathUnits - 1) path = path.Left(kPathUnits - 1);
}

// Proposes a name, then asks until the user cancels or a conversion succeeds. An existing folder
// of that name, a refused replacement and a failed conversion all bring the dialog back.
void CGSummationDoc::OnIntegrationDataTo() {
  IDataDocApplication& app = GetDataDocApplication();
  CString path;
  AppendFolder(path);
  CString name;
  MakeDefaultOutputName(name);
  path += name;
  if (path.GetLength() > kPathUnits - 1) path = path.Left(kPathUnits - 1);
  // Checked before the extension is added and before any dialog appears.
  if (path.GetLength() > kOutputPathLimit) {
    app.ShowErrorMessage(kSummationErrorCannotWrite);
    return;
  }
  SSummationConvertSettings settings;
  settings.fileType = fileType_;
  settings.rowLimit = filePartition_;
  settings.path = path + ConvertExtensionOf(fileType_);
  std::unique_ptr<ISummationConvertDialog> dialog = GetSummationShell().MakeConvertDialog(*this, settings);
  if (!dialog) return;
  for (;;) {
    if (dialog->DoModal(settings) != kIdOk) return;
    // Kept as soon as the dialog is confirmed, even if the conversion then fails, so the next
    // conversion starts from the same choice.
    fileType_ = settings.fileType;
    filePartition_ = settings.rowLimit;
    const std::string out = Narrow(settings.path);
    std::error_code error;
    if (std::filesystem::is_directory(out, error)) {
      app.ShowErrorMessage(kSummationErrorFolderExists);
      continue;
    }
    if (std::filesystem::exists(out, error) &&
        app.ShowErrorMessage(kSummationErrorReplaceFile) != kIdOk)
      continue;
    // The confirmed replacement happens only when the new output is complete: a failed
    // conversion leaves the old file as it was.
    const CReplacedOutput output(settings.path.c_str());
    const int code = ConvertTo(settings);
    if (code == 0) {
      output.Succeeded();
      app.ActivateOrForwardFile(settings.path.c_str(), this);
      return;
    }
    // Code 5 is reported as a full disk, every other failure as a file that cannot be written.
    app.ShowErrorMessage(code == 5 ? kSummationErrorDiskFull : kSummationErrorCannotWrite);
    output.Failed();
  }
}

// Returns 0 on success, else the convertor's code or -1. Type 2 writes text, 0 and 1 go to the
// Excel convertor, and the row limits apply to the latter only.
int CGSummationDoc::ConvertTo(const SSummationConvertSettings& settings) {
  std::unique_ptr<IConvertor> convertor;
  if (settings.fileType == 2) {
    convertor = std::make_unique<CTextConvertor>(this);
  } else if (settings.fileType == 0 || settings.fileType == 1) {
    auto excel = std::make_unique<CExcelConvertor>(this, settings.fileType);
    excel->SetMaxRows(settings.rowLimit, static_cast<int>(settings.limitA), static_cast<int>(settings.limitB));
    convertor = std::move(excel);
  } else {
    return -1;
  }
  if (convertor->ConvertIntegrationData(settings.path)) return 0;
  const int code = convertor->GetErrorCode();
  // A failure never reads as success.
  return code > 0 ? code : -1;
}

// ---- CGSummationDocPort

void CGSummationDoc::GetRangeTexts(CString& startDate, CString& startTime, CString& stopDate,
                                   CString& stopTime) const {
  // Asking for the texts sets the output date to the start as well, so the rows that follow count
  // from there.
  GetOutputStartText(startDate, startTime);
  GetOutputEndText(stopDate, stopTime);
}

// The channel is a slot within the group, not a column of the data. Any kind other than 1 or 2
// gives the channel number.
CString CGSummationDoc::GetChannelLabel(int group, int channel, int kind) const {
  if (kind == 1) return data_.GetTagNumberText(group, channel);
  if (kind == 2) return data_.GetTagCommentText(group, channel);
  return data_.GetChannelNumberText(group, channel);
}

int CGSummationDoc::GetPeriodCount(int reportType) const {
  if (reportType != period_) return GetRowCountOf(reportType, date_[0], date_[1]);
  return GetConversionRowCount();
}

// The conversion's way to a row: false means no data, with the values at zero, and the calendar
// exception of GetConversionRow does not get past it.
bool CGSummationDoc::GetPeriodRow(int reportType, int period, int count, CString& date, CString& time,
                                  double* values) const {
  try {
    return GetConversionRow(reportType, period, count, date, time, values) != 0;
  } catch (const CGException&) {
    // An output date that is not a calendar date from 1970: a row without data.
    return false;
  }
}

}  // namespace ost
