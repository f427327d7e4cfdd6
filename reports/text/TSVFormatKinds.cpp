/*
 * Turns the lines behind the table header into the data of four file kinds: manual samples,
 * reports, demand reports and integration reports. Each Load reads the file, compares its kind and
 * passes dataStart_ to the parsers for that kind. A parser takes the lines it knows and records in
 * end_ where it stopped, and the caller carries on from there. Blocks nest in this way: a block
 * list calls the block, which calls its header and then its list of value lines. Line lists share
 * records with the main list through GetShared.
 */
#include "reports/text/TSVFormatKinds.h"

#include "platform/WideNumber.h"

namespace ost {

namespace {

CString Give(const CString& value, CString* line) {
  if (line) *line = value;
  return value;
}

// Decides where the value lines of a block end: a key that is not in this table closes the block,
// so a new kind of value line has to be added here.
bool IsKindLine(const CTSVRecord& r) {
  static constexpr const char16_t* kKinds[] = {u"Ave", u"Max", u"Min", u"Sum", u"Inst", u"Count", u"Total"};
  for (const char16_t* k : kKinds)
    if (r.IsKey(k)) return true;
  return false;
}

}  // namespace

// ---- Lists of lines

void CTSVMeasureDataList::CopyLinesFrom(const CTSVRecordList& records, TSVPosition start) {
  // Emptied first, so a repeated call does not double the lines. A null start leaves the list
  // empty.
  RemoveAllRecords();
  for (TSVPosition pos = start; pos; pos = CTSVRecordList::Next(pos)) AddTail(CTSVRecordList::GetShared(pos));
}

// Takes value lines up to the first other line and leaves end_ on that line, or null at the end of
// the file. For Inst, Max, Data Type it takes two and stops at Data Type. False means that not one
// line matched.
bool CTSVOperationKindDataList::Parse(TSVPosition start) {
  bool result = false;
  for (TSVPosition pos = start;; pos = CTSVRecordList::Next(pos)) {
    end_ = pos;
    const CTSVRecord* r = CTSVRecordList::GetAt(pos);
    if (!r || !IsKindLine(*r)) break;
    AddTail(CTSVRecordList::GetShared(pos));
    result = true;
  }
  return result;
}

// ---- Blocks

void CTSVDataBlock::Init() {
  CTSVFormat::Init();
  dataTypeLine_ = u"Data Type\tFree";
}

CString CTSVDataBlock::GetDataType(CString* line) const { return Give(dataTypeLine_, line); }

bool CTSVDataBlock::SetDataType(const CTSVRecord* record) {
  if (!record) return false;
  dataTypeLine_ = *record;
  return true;
}

void CTSVOperationHeader::Init() {
  CTSVFormat::Init();
  end_ = {};
  isClockTime_ = 1;
  timeLine_ = u"Time\t1970/01/01 00:00:00";
  statusLine_ = u"Status\t ";
}

// A time line counts only as the first line and a Status line only once; a second one of either
// ends the header, as does any other key. end_ stays on the line that ended it, which is the first
// value line in a complete block. False means that the lines ran out before anything followed the
// header.
bool CTSVOperationHeader::Parse(TSVPosition start) {
  bool firstLine = true;
  bool statusAllowed = true;
  for (TSVPosition pos = start;; pos = CTSVRecordList::Next(pos)) {
    end_ = pos;
    const CTSVRecord* r = CTSVRecordList::GetAt(pos);
    if (!r) return false;
    if (r->IsKey(u"Time") || r->IsKey(u"Elapsed Time")) {
      if (!firstLine) return true;
      isClockTime_ = r->IsKey(u"Time") ? 1 : 0;
      timeLine_ = *r;
    } else if (r->IsKey(u"Status")) {
      if (!statusAllowed) return true;
      statusLine_ = *r;
      statusAllowed = false;
    } else {
      return true;
    }
    firstLine = false;
  }
}

CString CTSVOperationHeader::GetTimeRow(CString* line) const { return Give(timeLine_, line); }
CString CTSVOperationHeader::GetStatusRow(CString* line) const { return Give(statusLine_, line); }

void CTSVOperationBlock::Init() {
  header_.Init();
  kindData_.Clear();
  end_ = {};
}

// Expects a Data Type line, the time and status header, and at least one value line, in that
// order. Data Type, Time, Status, Inst, Data Type gives one block, with end_ on the second Data
// Type.
bool CTSVOperationBlock::Parse(TSVPosition start) {
  if (!start) return false;
  end_ = start;
  const CTSVRecord* r = CTSVRecordList::GetAt(start);
  if (!r->IsKey(u"Data Type")) return false;
  SetDataType(r);
  end_ = CTSVRecordList::Next(start);
  if (!header_.Parse(end_)) return false;
  end_ = header_.GetEnd();
  const bool result = kindData_.Parse(end_);
  end_ = kindData_.GetEnd();
  return result;
}

// Stops at the first place that is not a complete block and drops that attempt; the blocks before
// it stay. The lines from there on are left for others, such as the batch and text information.
int CTSVOperationBlockList::ParseBlocks(TSVPosition start) {
  for (TSVPosition pos = start; pos;) {
    auto block = std::make_unique<CTSVOperationBlock>();
    if (!block->Parse(pos)) break;
    pos = block->GetEnd();
    blocks_.push_back(std::move(block));
  }
  return 0;
}

// ---- Display groups

bool CTSVDispGroupInfo::Parse(TSVPosition start) {
  TSVPosition pos = start;
  // Counts lines and not different keys: the four group lines may come in any order, and a
  // repeated key also counts. A foreign line or the end of the file before the fourth makes the
  // group fail.
  int taken = 0;
  while (taken < 4 && pos) {
    const CTSVRecord* r = CTSVRecordList::GetNext(pos);
    end_ = pos;
    if (r->IsKey(u"Integration Group Name")) {
      r->GetField(1, name_);
    } else if (r->IsKey(u"Integration Group Ch")) {
      // The key is field 0, so a line with the key and three ids has four fields and gives 3
      // channels.
      channelCount_ = r->GetFieldCount() - 1;
      channelRow_ = CTSVRecord(*r);
    } else if (r->IsKey(u"Integration Group Color")) {
      colorRow_ = CTSVRecord(*r);
    } else if (r->IsKey(u"Integration Group Index")) {
      r->GetField(1, index_);
    } else {
      break;
    }
    ++taken;
  }
  return taken == 4;
}

// Channel i stands in field i + 1 behind the key; an index outside the count gives an empty text.
CString CTSVDispGroupInfo::GetChannelId(int i) const {
  if (i < 0 || i >= channelCount_) return CString();
  return channelRow_.GetField(i + 1);
}

// Uses the same shift by one as GetChannelId, but on the color line, which may be shorter than the
// channel line. A missing or empty field gives 0.
int CTSVDispGroupInfo::GetChannelColor(int i) const {
  if (i < 0) return 0;
  bool found = false;
  const std::u16string_view field = TSVFieldView(colorRow_.view(), i + 1, u'\t', &found);
  if (!found || field.empty()) return 0;
  return static_cast<int>(ReadLeadingInteger(field, INT32_MIN, INT32_MAX));
}

// Gives 1 if the groups run right to the end of the file, and 0 if another line stops them or
// there is nothing to parse. A 0 does not mean that no group was found: groups read before the
// stop are kept.
int CTSVDispGroupInfoList::ParseGroups(TSVPosition start) {
  int result = 0;
  for (TSVPosition pos = start; pos;) {
    auto group = std::make_unique<CTSVDispGroupInfo>();
    if (!group->Parse(pos)) {
      result = 0;
      break;
    }
    pos = group->GetEnd();
    groups_.push_back(std::move(group));
    result = 1;
  }
  return result;
}

// ---- Batch and text information

int STSVBatchTextInfo::Parse(TSVPosition start) {
  int comments = 0;
  int texts = 0;
  // Runs to the end of the file and skips unknown lines, so the order of the three kinds does not
  // matter.
  for (TSVPosition pos = start; pos;) {
    const CTSVRecord* r = CTSVRecordList::GetNext(pos);
    if (r->IsKey(u"Batch Info Data")) {
      hasBatchInfo = true;
      r->GetField(1, batchInfo[0]);
      r->GetField(2, batchInfo[1]);
    } else if (r->IsKey(u"Batch Comment")) {
      if (comments < kComments)
        for (int f = 0; f < 3; ++f) r->GetField(f + 1, batchComments[comments][f]);
      // Counts on past the limit, so surplus lines are ignored and do not overwrite stored ones.
      // Text fields work the same way.
      ++comments;
    } else if (r->IsKey(u"Text Field")) {
      if (texts < kTextFields)
        for (int f = 0; f < 2; ++f) r->GetField(f + 1, textFields[texts][f]);
      ++texts;
    }
  }
  return 0;
}

void STSVBatchTextInfo::GetBatchInfo(CString& a, CString& b) const {
  a = batchInfo[0];
  b = batchInfo[1];
}

void STSVBatchTextInfo::GetBatchComment(int i, CString& a, CString& b, CString& c) const {
  // An index out of range clears the caller's strings, so no text from an earlier call remains in
  // them.
  if (i < 0 || i >= kComments) {
    a.Empty(), b.Empty(), c.Empty();
    return;
  }
  a = batchComments[i][0], b = batchComments[i][1], c = batchComments[i][2];
}

void STSVBatchTextInfo::GetTextField(int i, CString& a, CString& b) const {
  if (i < 0 || i >= kTextFields) {
    a.Empty(), b.Empty();
    return;
  }
  a = textFields[i][0], b = textFields[i][1];
}

// ---- File-kind readers

int CTSVFormatManualData::Load(CTSVHandler& handler) {
  const int code = Read(handler);
  // The kind is tested before the read code. A new reader starts with the manual kind, so a file
  // that cannot be opened passes this test and its own error code is returned next.
  if (GetFileKindCode() != kTSVKindManual) return kTSVNotManualFile;
  if (code != kTSVOk) return code;
  ReadMeasureData();
  return kTSVOk;
}

int CTSVFormatManualData::ReadMeasureData() {
  measureData_.Clear();
  measureData_.CopyLinesFrom(records_, dataStart_);
  return 0;
}

int CTSVFormatReportData::Load(CTSVHandler& handler) {
  const int code = Read(handler);
  // On a new reader the kind is still manual after a failed opening, so the caller gets
  // kTSVWrongKind here and not the read code.
  if (GetFileKindCode() != kTSVKindReport) return kTSVWrongKind;
  if (code != kTSVOk) return code;
  ReadOperationBlocks();
  ReadBatchTextInfo();
  return kTSVOk;
}

int CTSVFormatReportData::ReadOperationBlocks() { return blocks_.ParseBlocks(dataStart_); }

int CTSVFormatReportData::ReadBatchTextInfo() {
  // Needs the blocks to be parsed already, since it begins behind the last one. If there are none,
  // the search covers the whole data part.
  const TSVPosition start = blocks_.IsEmpty() ? dataStart_ : blocks_.GetLastBlockEnd();
  return batchTextInfo_.Parse(start);
}

int CTSVFormatDREData::Load(CTSVHandler& handler) {
  // Unlike the other readers, this one reports every read failure as the wrong kind.
  if (Read(handler) != kTSVOk) return kTSVWrongKind;
  if (GetFileKindCode() != kTSVKindDemand) return kTSVWrongKind;
  ReadOperationBlocks();
  return kTSVOk;
}

int CTSVFormatDREData::ReadOperationBlocks() { return blocks_.ParseBlocks(dataStart_); }

int CTSVFormatTRIData::Load(CTSVHandler& handler) {
  const int code = Read(handler);
  if (code != kTSVOk) return code;
  // 0 is the normal result: the first data block is not a group line and stops the group list. 1
  // means that nothing follows the groups, and such a file is refused.
  if (ReadDispGroups() != 0) return kTSVWrongKind;
  if (GetFileKindCode() != kTSVKindIntegration) return kTSVWrongKind;
  ReadOperationBlocks();
  return kTSVOk;
}

int CTSVFormatTRIData::ReadDispGroups() {
  dispGroups_.Clear();
  const int result = dispGroups_.ParseGroups(dataStart_);
  // Moves the data start behind the groups, so ReadOperationBlocks has to run after this. Calling
  // this method again needs a new ParseHeaders first, or the search would begin behind the groups.
  dataStart_ = dispGroups_.GetLastGroupEnd();
  return result;
}

int CTSVFormatTRIData::ReadOperationBlocks() { return blocks_.ParseBlocks(dataStart_); }

}  // namespace ost
