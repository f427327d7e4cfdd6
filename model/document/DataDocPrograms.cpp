// Commands of a data document that open dialogs, convert or start other programs: print
// settings, Display Group Setting, the conversions of the Convert command and of the unattended
// runner, Apply Signature, the hardware configurator's settings comparison, and the saved window
// layout of the document's views.
#include <algorithm>
#include <filesystem>
#include <memory>

#include "foundation/SystemUtil.h"
#include "foundation/lang/LangStrings.h"
#include "model/document/CommandLines.h"
#include "model/document/DataDoc.h"
#include "platform/FileIdentity.h"
#include "platform/MessageBox.h"
#include "platform/TextCodec.h"
#include "resources/ResourceIds.h"

namespace ost {
namespace {

// ConvertTo counts the folder, the slash and the title together. A proposal of exactly 240 units
// passes and 241 is refused before the dialog opens.
inline constexpr int kMaxProposedOutput = 240;
// This is a zero-based index, so the highest channel number a request can name is 12200.
inline constexpr int kMaxChannelIndex = 12199;

// A path's state on the file system: 0 none, 1 a file (or anything not a folder), 2 a folder.
int PathKind(const CString& path) {
  std::string utf8;
  // A path that has no UTF-8 form is reported as not existing.
  if (!PathToUtf8(static_cast<const char16_t*>(path), utf8)) return 0;
  std::error_code error;
  // The link itself is examined, not its target. A link to a folder therefore counts as 1, and so
  // does a link whose target is gone. An error while asking counts as 0.
  const auto status = std::filesystem::symlink_status(utf8, error);
  if (error || status.type() == std::filesystem::file_type::not_found) return 0;
  return status.type() == std::filesystem::file_type::directory ? 2 : 1;
}

// The occupied places' ordinal of a place: occupied places before it, counting from 0.
int OrdinalOf(const SGroupPlaces& places, int place) {
  int ordinal = 0;
  // With the channels 5, -1, 7 in places 0 to 2, place 2 has ordinal 1, because the empty place 1
  // is not counted. Hidden places do count, since occupation alone decides.
  for (int p = 0; p < place; ++p) ordinal += places[p].channel >= 0 ? 1 : 0;
  return ordinal;
}

bool OccupiedAndShown(const SGroupPlaceRecord& r) { return r.channel >= 0 && r.shown != 0; }

// The place of a Y-axis ordinal, moved forward to the first shown place; -1 when the ordinal is
// unset or no such place follows.
int PlaceOfOrdinal(const SGroupPlaces& places, int ordinal) {
  if (ordinal < 0) return -1;
  int seen = 0;
  int place = -1;
  for (int p = 0; p < kGroupPlaces; ++p) {
    if (places[p].channel < 0) continue;
    // The count is compared before it is raised, so ordinal 0 matches the first occupied place.
    // Hidden places are counted here too, which keeps this the inverse of OrdinalOf.
    if (seen++ == ordinal) {
      place = p;
      break;
    }
  }
  if (place < 0) return -1;
  for (int p = place; p < kGroupPlaces; ++p) {
    if (OccupiedAndShown(places[p])) return p;
  }
  return -1;
}

// The Y-axis ordinal of a group after the dialog, from the place that was given before it.
int OrdinalAfterDialog(const SGroupPlaces& places, int given) {
  // A place that was known keeps the axis if it is still occupied and shown; otherwise the next
  // shown place after it takes over.
  if (given >= 0 && given < kGroupPlaces) {
    for (int p = given; p < kGroupPlaces; ++p) {
      if (OccupiedAndShown(places[p])) return OrdinalOf(places, p);
    }
    // Nothing from the given place onward is shown, so a shown place before it resets the axis to
    // ordinal 0. That names the first occupied place, and PlaceOfOrdinal moves on from there to
    // the first shown one.
    for (int p = 0; p <= given; ++p) {
      if (OccupiedAndShown(places[p])) return 0;
    }
    return -1;
  }
  for (int p = 0; p < kGroupPlaces; ++p) {
    if (OccupiedAndShown(places[p])) return 0;
  }
  return -1;
}

int ClampBound(int oneBased, int last) {
  // Dialog numbers count from 1. With last = 35, an input of 0 gives 0, 1 gives 0, 36 gives 35 and
  // 99 gives 35, so the result can be used as an index directly.
  const int zeroBased = oneBased - 1;
  return std::clamp(zeroBased, 0, last);
}

}  // namespace

int GetConvertTitleId(int type) {
  // The table is indexed by the conversion type, so its order must follow the type numbers. A type
  // outside 0 to 8 gets 0 instead of a read past the table.
  static constexpr int kTitles[9] = {3251, 1411, 1412, 1413, 1414, 1415, 1416, 1853, 2602};
  return type >= 0 && type < 9 ? kTitles[type] : 0;
}

CString GetPrintServiceName() { return CString(u"OstPrintService"); }

void ShortenExponentText(CString& text) {
  std::u16string s(static_cast<const char16_t*>(text));
  const auto blank = [](char16_t c) { return c == u' ' || c == u'\t'; };
  size_t begin = 0, end = s.size();
  while (begin < end && blank(s[begin])) ++begin;
  while (end > begin && blank(s[end - 1])) --end;
  s = s.substr(begin, end - begin);
  const size_t e = s.find(u'E');
  // At least four characters must follow the E: a sign and three digits. "1.5E+005" has "+005"
  // there and becomes "1.5E+05", while "1.5E+05" has three and stays. A single zero is removed at
  // most, and "1E+123" is left alone because its first digit is not 0.
  if (e != std::u16string::npos && s.size() - e - 1 >= 4 && s[e + 2] == u'0') s.erase(e + 2, 1);
  text = CString(s);
}

// Bounds are one-based and may come in either order. The channel branch yields each index once, in
// rising order. The group branch follows group and place order, so a channel placed in two groups
// appears twice.
std::vector<int> CollectConvertChannels(const CGDataDoc& doc, bool byChannel, int from, int to) {
  std::vector<int> channels;
  if (byChannel) {
    int first = ClampBound(from, kMaxChannelIndex);
    int last = ClampBound(to, kMaxChannelIndex);
    if (first > last) std::swap(first, last);
    const int count = doc.GetSourceChannelCount();
    // The upper bound allows for the largest index, so the loop also stops at the number of
    // channels the document really has. Indexes without a setting are skipped.
    for (int i = first; i <= last && i < count; ++i) {
      if (doc.GetSourceChannelSetting(i)) channels.push_back(i);
    }
    return channels;
  }
  int first = ClampBound(from, kDisplayGroups - 1);
  int last = ClampBound(to, kDisplayGroups - 1);
  if (first > last) std::swap(first, last);
  const CGGroupDataManager* groups = doc.GetGroupDataManager();
  if (!groups) return channels;
  for (int g = first; g <= last; ++g) {
    const CGZRGroupData* group = groups->GetGroup(g);
    if (!group) continue;
    for (int p = 0; p < kGroupPlaces; ++p) {
      const CGKtChannelSetting* setting = group->GetChannelSetting(p);
      // The setting's own index is stored, not the place, so both branches return numbers of the
      // same kind for the convertor.
      if (setting && setting->IsBound()) channels.push_back(setting->GetIndexInManager());
    }
  }
  return channels;
}

// ---- Print settings and display groups

int CGDataDoc::ShowPrintSettings() {
  // The range is brought up to date before the dialog opens, so the times it finds match the
  // cursors or the whole data. This happens even if the user then cancels; the modified flag and
  // the colour mode change only on OK.
  SetDefaultPrintRange();
  IDataDocCommandHost& host = GetDataDocCommandHost();
  if (host.ShowPrintSettingDialog(*this) == IDOK) {
    host.SetPrintColourMode(print_.GetColorMode());
    SetModifiedFlag(true);
  }
  return 1;
}

void CGDataDoc::ShowDisplayGroupSetting() {
  IDataDocCommandHost& host = GetDataDocCommandHost();
  // The live graph's state goes into its group before the dialog is created, because the dialog is
  // filled from the groups.
  if (CGCore* graph = GetGraphRoot()) GetDataDocApplication().StoreGraphStateToGroup(*this, *graph);
  std::unique_ptr<IGroupSettingDialog> dialog(
      host.CreateGroupSettingDialog(*this, display_.GetYAxisParam().GetChannelNameMode(), 0));
  if (!dialog) return;
  // The dialog comes filled from the document: its records are the groups as they are now.
  std::vector<SGroupPlaces> before(kDisplayGroups);
  std::array<int32_t, kDisplayGroups> given{};
  for (int g = 0; g < kDisplayGroups; ++g) {
    // The records are copied, since the dialog works on its own records while it is open and the
    // comparison below needs the old ones.
    before[g] = dialog->GetRecords(g);
    int32_t legend = -1, ordinal = -1;
    display_.GetYAxisParam().GetGroupAxis(g, legend, ordinal);
    // The axis is handed over as a place, not as an ordinal. An ordinal shifts when an earlier
    // place is filled or emptied, but a place stays the same through the editing.
    given[g] = PlaceOfOrdinal(before[g], ordinal);
  }
  dialog->SetAxisPlaces(given);
  if (dialog->DoModal() != IDOK) return;

  // A calculated analysis result whose group's channels changed is out of date.
  const int fileChannels = GetTotalChannelCount();
  // Channel numbers at or beyond the file's count are not channels of the file. A change between
  // two such values, or between one of them and -1, leaves the analysis result valid.
  const auto inFile = [&](int32_t channel) { return channel >= 0 && channel < fileChannels; };
  for (int g = 0; g < kDisplayGroups; ++g) {
    const SGroupPlaces& after = dialog->GetRecords(g);
    for (int p = 0; p < kGroupPlaces; ++p) {
      if (before[g][p].channel != after[p].channel && (inFile(before[g][p].channel) || inFile(after[p].channel))) {
        MarkAnalysisGroupChanged(g);
        break;
      }
    }
  }
  if (groups_) {
    // The group chosen in the dialog becomes current before the records are applied. The refresh
    // and the display lists come after the records, as they are built from the new channels.
    groups_->SetCurrentGroupIndex(dialog->GetCurrentGroup());
    dialog->ApplyToGroups(*this);
    groups_->RefreshAllGroups();
    groups_->SelectFirstGroupWithChannels();
    groups_->RebuildAllDisplayLists();
  } else {
    dialog->ApplyToGroups(*this);
  }
  // The index is read only now, because selecting the first group with channels may have moved it.
  // Both the dialog's records and the earlier place are then taken for that same group.
  const int current = GetCurrentGroupIndex();
  if (current >= 0 && current < kDisplayGroups)
    display_.GetYAxisParam().SetGroupAxis(current, -1, OrdinalAfterDialog(dialog->GetRecords(current), given[current]));
  SetModifiedFlag(true);
  Notify(kNotifyGroupsChanged, nullptr);
  NotifySuperimposedDocument(this, kNotifyGroupsChanged);
}

// ---- Conversions

int CGDataDoc::ConvertTo(int type) {
  IDataDocApplication& app = GetDataDocApplication();
  IDataDocCommandHost& host = GetDataDocCommandHost();
  const CString proposed = GetFolder() + CString(u"/") + GetOutputFileTitle();
  if (proposed.GetLength() > kMaxProposedOutput) {
    app.ShowErrorMessage(kErrorCannotWrite);
    return 0;
  }
  std::unique_ptr<IConvertDialog> dialog(host.CreateConvertDialog(
      *this, type, type == 0 ? display_.GetYAxisParam().GetChannelNameMode() : 0, GetConvertTitleId(type)));
  if (!dialog) return 0;
  // The list sorts are prepared at the first OK only. A dialog that reopens after a refused path
  // or a failed conversion does not prepare them again.
  bool sortsPrepared = false;
  while (dialog->DoModal() == IDOK) {
    if (!sortsPrepared) {
      GetDataDocLists().PrepareListSorts(*this);
      sortsPrepared = true;
    }
    if (type == 6 && !sortStatus_.IsLogListSorted()) host.FilterAndSortOperationLog(*this);
    SConvertRequest request;
    dialog->GetRequest(request);
    // The choices are kept in the document before the conversion runs, so they stay even when the
    // path is refused or the conversion fails.
    convert_.fileType = request.fileType;
    convert_.filePartition = request.partition;
    if (type == 0) convert_.additionalInformation = request.additionalInfo;
    const int kind = PathKind(request.outputPath);
    if (kind == 2) {
      // Both refusals go back to the loop condition, which shows the same dialog again. Only
      // closing it without OK ends the command with 0.
      app.ShowErrorMessage(kErrorFolderExists);
      continue;
    }
    if (kind == 1 && app.ShowErrorMessage(kErrorFileExists) != IDOK) continue;
    // The confirmed replacement happens only when the new output is complete.
    const CReplacedOutput output(static_cast<const char16_t*>(request.outputPath));
    const int result = RunConvert(type, request);
    if (result == 0) {
      // The output is settled before its path is handed to the application, so what gets opened is
      // the finished file.
      output.Succeeded();
      const int number = app.ActivateOrForwardFile(request.outputPath, this);
      app.NotifyFrameDocumentClosed(number, this);
      return 1;
    }
    // Result 5 is the one code with a message of its own; every other failure, including the -1 of
    // a rejected request, is reported as unable to write. The dialog then opens again.
    app.ShowErrorMessage(result == 5 ? kErrorDiskFull : kErrorCannotWrite);
    output.Failed();
  }
  return 0;
}

// Returns 0 on success, -1 when the request is out of range or no convertor exists, and otherwise
// the convertor's own error code. It neither checks nor replaces an existing file; both callers do
// that around it.
int CGDataDoc::RunConvert(int type, const SConvertRequest& request) {
  if (type < 0 || type > 8) return -1;
  if (request.fileType < 0 || request.fileType > 2) return -1;
  std::unique_ptr<IDocConvertor> convertor(GetDataDocCommandHost().CreateConvertor(*this, request.fileType));
  if (!convertor) return -1;
  // File type 2 is converted without the partition and the two settings.
  if (request.fileType != 2) convertor->SetSettings(request.partition, request.settingA, request.settingB);
  int done = 0;
  if (type == 0) {
    // The group bounds are put in order here because they are also passed to the convertor itself.
    // Channel bounds need no such step, as CollectConvertChannels swaps them.
    const int firstGroup = std::min(request.firstGroup, request.lastGroup);
    const int lastGroup = std::max(request.firstGroup, request.lastGroup);
    const std::vector<int> channels =
        request.byChannel ? CollectConvertChannels(*this, true, request.firstChannel, request.lastChannel)
                          : CollectConvertChannels(*this, false, firstGroup, lastGroup);
    done = convertor->ConvertData(request.outputPath, request.byChannel, request.additionalInfo, request.start,
                                  request.end, request.passedValue, channels, firstGroup, lastGroup);
  } else {
    done = convertor->ConvertList(type, request.outputPath);
  }
  return done ? 0 : convertor->GetErrorCode();
}

int CGDataDoc::ConvertToFile(int type, const SConvertRequest& request) {
  // A folder at the output path is never replaced; an old file is, once the new one is complete.
  if (PathKind(request.outputPath) == 2) return 4;
  // The folder test comes first, so the replacement is never begun for a path that holds a folder.
  const CReplacedOutput output(static_cast<const char16_t*>(request.outputPath));
  // The result starts as a failure. A type that neither branch below accepts, such as 3, ends with
  // Failed and 1 without a convertor being created.
  int result = 1;
  if (type == 0 || type == 1 || type == 2 || type == 6) {
    result = RunConvert(type, request);
  } else if (type == 8) {
    // Type 8 does not go through RunConvert, which would send it to ConvertList. It needs
    // ConvertStatistics with the group bounds, and these are passed on exactly as requested.
    std::unique_ptr<IDocConvertor> convertor(GetDataDocCommandHost().CreateConvertor(*this, request.fileType));
    if (convertor) {
      if (request.fileType != 2) convertor->SetSettings(request.partition, request.settingA, request.settingB);
      result = convertor->ConvertStatistics(request.outputPath, request.firstGroup, request.lastGroup) ? 0 : 1;
    }
  }
  if (result != 0) {
    // The detailed code of RunConvert is dropped here: the caller sees 0 for success, 1 for a
    // failed conversion and 4 for a folder at the path.
    output.Failed();
    return 1;
  }
  output.Succeeded();
  return 0;
}

// ---- Signatures

void CGDataDoc::ApplySignature() {
  IDataDocApplication& app = GetDataDocApplication();
  IDataDocCommandHost& host = GetDataDocCommandHost();
  std::vector<CString> paths;
  int kind = 0;  // continuous
  const CGFileBlock* last =
      blocks_ && blocks_->GetBlockCount() > 0 ? blocks_->GetBlock(blocks_->GetBlockCount() - 1) : nullptr;
  // The newest block decides the kind. With record mode 0 the host supplies the paths of the
  // batch's members; otherwise the document's own blocks are signed, leaving out placeholders that
  // stand for no file.
  if (last && last->GetBasicFileInfo() && last->GetBasicFileInfo()->GetRecordMode() == 0) {
    kind = 1;
    host.GetBatchMemberPaths(*this, paths);
  } else if (blocks_) {
    for (int i = 0; i < blocks_->GetBlockCount(); ++i) {
      const CGFileBlock* block = blocks_->GetBlock(i);
      if (!block->IsPlaceholder()) paths.push_back(block->GetPath());
    }
  }
  if (paths.empty()) {
    app.ShowErrorMessage(kErrorCannotOpen);
    return;
  }
  ISigninGroupPort* group = host.GetSigninGroup(kind);
  if (!group) {
    app.ShowErrorMessage(kErrorCannotOpen);
    return;
  }
  int value = 0;
  const int begun = group->Begin(paths, value);
  if (begun != 0) {
    // A failed Begin still leaves a group to give back, so the work folder is removed and the
    // group released before returning. Every way out after GetSigninGroup has to release it.
    const int code = begun == -22                   ? kErrorSignatureInconsistent
                     : begun == -14                 ? kErrorCrcIllegal
                     : (begun == -1 || begun == -3) ? kErrorCannotWrite
                                                    : kErrorCannotOpen;
    app.ShowErrorMessage(code);
    group->RemoveWorkFolder();
    group->Release();
    return;
  }
  bool keepFolder = false;
  const SAuthenticateResult auth = host.ShowAuthenticateDialog(*group, GetFormatClass(), value);
  if (auth.answer == IDOK && auth.userIndex >= 0) {
    CString name, id;
    uint32_t rights = 0;
    group->GetUser(auth.userIndex, name, id, rights);
    int level = -1;
    bool allSigned = true;
    for (int i = 0; i < 3; ++i) {
      // A level whose first value is -1 is not signed yet. The lowest open level the user has the
      // right for is taken. With rights 6 (bits 1 and 2), level 0 open and level 1 signed, the
      // search passes both and takes level 2.
      const bool open = group->GetLevel(i).first == -1;
      allSigned = allSigned && !open;
      if (open && (rights & (1u << i)) != 0) {
        level = i;
        break;
      }
    }
    if (level < 0) {
      // The loop ran through all three levels here, so allSigned covers them all. It separates a
      // file with no open level from a user who has no right to the open ones.
      app.ShowErrorMessage(allSigned ? kErrorAlreadySigned : kErrorNoSignatureNumber);
    } else {
      CString caption = LoadLangString(IDS_APPLY_SIGNATURE_CAPTION);
      CString titled;
      const CString title = GetDataTitle();
      FormatLangString(&titled, IDS_BRACKETED_TEXT, static_cast<const char16_t*>(title));
      caption += titled;
      CString texts;
      const int signedAnswer = host.ShowSigninDialog(*group, caption, auth.userIndex, level, texts);
      if (signedAnswer == kSigninSigned || signedAnswer == kSigninSignedSeveral) {
        if (signedAnswer == kSigninSignedSeveral) host.ShowSigninResultDialog(*group, auth.userIndex, level, texts);
        // The group finishes before the documents read signatures and logs from their files again.
        group->Finish();
        RefreshSignaturesOfBatch();
        UpdateSignatureCommandStateAgain();
        // The backups stay while a file is not signed and saved: not saved (1) or not added (2).
        for (int f = 0; f < group->GetFileCount(); ++f) {
          const int state = group->GetFileResult(f, level);
          keepFolder = keepFolder || state == 1 || state == 2;
        }
      } else if (signedAnswer != kSigninCancelled) {
        // Only a signing run that failed to write is reported; a cancel wrote nothing.
        app.ShowErrorMessage(kErrorCannotWrite);
        keepFolder = true;
      }
    }
  }
  // The authentication alone can change the files, so the logs are read again even when the user
  // cancelled or no level was free.
  if (auth.filesChanged) {
    group->Finish();
    RefreshLogsOfBatch();
  }
  if (!keepFolder) group->RemoveWorkFolder();
  // Finish may already have run once or twice on this path, so it has to accept repeated calls.
  // Release comes last because the group is used up to this point.
  group->Finish();
  group->Release();
}

// ---- The settings comparison

int CGDataDoc::StartSettingsComparison(const CString* childLines, int childCount, int32_t value) {
  if (!blocks_ || !blocks_->GetFirstBlock()) return 0;
  // The text after the first tab is taken: "a\tb\tc" gives "b\tc". A line without a tab gives an
  // empty text, not the whole line.
  const auto afterTab = [](const CString& line) {
    const int tab = line.Find(u'\t');
    return tab < 0 ? CString() : line.Mid(tab + 1);
  };
  CString a, b;
  // Two lines are needed for a comparison. With fewer, both texts stay empty and the program is
  // still started.
  if (childLines && childCount > 1) {
    a = afterTab(childLines[0]);
    b = afterTab(childLines[1]);
  }
  IDataDocApplication& app = GetDataDocApplication();
  const CString program =
      app.IsFileServerAvailable(kConfiguratorServer) ? app.GetFileServerExePath(kConfiguratorServer) : CString();
  if (program.IsEmpty() || !IsRegularFile(program)) {
    GetDataDocCommandHost().ClearLogCompareFlag(*this);
    app.ShowErrorMessage(kErrorProgramStart);
    return 0;
  }
  // Each text is one argument of its own: a quote or a blank inside a log text cannot split it.
  SCommandLine command;
  // The start is attempted only when the command line could be built; both failures end in the
  // same message.
  if (!BuildComparisonCommandLine(program, a, b, GetHeaderText(), value, command) || !StartProgramNoWait(command)) {
    app.ShowErrorMessage(kErrorProgramStart);
    return 0;
  }
  return 1;
}

// ---- Window layouts

void CGDataDoc::RestoreWindowLayout() {
  IDataDocCommandHost& host = GetDataDocCommandHost();
  // The saved count is limited to the size of the arrays before it is used as an index.
  const int count = std::clamp(savedLayout_.count, 0, kSavedViewCount);
  if (count > 0) {
    // The views are placed before and again after the frame layout, so their saved placements are
    // the last ones set. Going backwards places view 0 last.
    for (int i = count - 1; i >= 0; --i) host.PlaceView(*this, savedLayout_.kinds[i], savedLayout_.placements[i]);
    host.ApplyFrameLayout(*this, savedLayout_);
    for (int i = count - 1; i >= 0; --i) host.PlaceView(*this, savedLayout_.kinds[i], savedLayout_.placements[i]);
    host.NotifyGraphRoot(*this, kNotifyGeneral);
  } else {
    // Without a saved layout the current one becomes the reference, so a later check finds no
    // change until the user moves something.
    savedLayout_ = host.GetCurrentLayout(*this);
    host.ResetGraphLayout(*this);
  }
  // From here on IsWindowLayoutChanged has something to compare with. The modified flag is cleared
  // afterwards, so that restoring the windows does not count as an edit.
  layoutKnown_ = 1;
  SetModifiedFlag(false);
}

bool CGDataDoc::IsWindowLayoutChanged() {
  if (!layoutKnown_) return false;
  const SSavedWindowLayout now = GetDataDocCommandHost().GetCurrentLayout(*this);
  bool changed = now.count != savedLayout_.count;
  // The loop runs only when both counts are equal, so one limit covers both arrays.
  const int count = std::clamp(now.count, 0, kSavedViewCount);
  for (int i = 0; !changed && i < count; ++i) {
    const WINDOWPLACEMENT& a = now.placements[i];
    const WINDOWPLACEMENT& b = savedLayout_.placements[i];
    // The flags must be equal before they choose what is compared, so both sides are read through
    // the same field. The minimised position is looked at first, then the maximised one, and the
    // normal rectangle only when neither flag is set.
    if (now.kinds[i] != savedLayout_.kinds[i] || a.flags != b.flags) {
      changed = true;
    } else if (a.flags & kPlacementSetMinPosition) {
      changed = a.ptMinPosition.x != b.ptMinPosition.x || a.ptMinPosition.y != b.ptMinPosition.y;
    } else if (a.flags & kPlacementRestoreToMaximized) {
      changed = a.ptMaxPosition.x != b.ptMaxPosition.x || a.ptMaxPosition.y != b.ptMaxPosition.y;
    } else {
      changed = a.showCmd != b.showCmd || !EqualRect(&a.rcNormalPosition, &b.rcNormalPosition);
    }
  }
  // This query has a side effect: a changed layout marks the document as modified.
  if (changed) SetModifiedFlag(true);
  return changed;
}

}  // namespace ost
