/*
 * Reads lines, splits paths and looks up block lines for the report documents. A line record
 * splits its text afresh on each request, so it stores no field positions. CGRMVDocument keeps
 * path parts, labels and channel lists; CGRMVReportDocument adds the block lookup and a container
 * whose children are the bar data, one found or made per kind. The block lookup relies on the
 * first-record and line-count lists growing together, one entry per block.
 */
#include "reports/documents/RMVDocument.h"

#include <new>

#include "foundation/lang/LangStrings.h"
#include "reports/documents/SumBarData.h"

namespace ost {

// "Serial No.", "Unit No.", "Start time", "Hourly", "Daily", "Weekly", "Monthly", "Free",
// "Batch", "Daily Custom", "All", "COLUMN BAR", "Data Kind", "Report kind", "Date Time", then
// the seven day names from Monday.
const int kRMVLabelIds[22] = {3786, 3821, 3787, 3788, 3789, 3790, 3791, 3793, 3794, 3795, 3796,
                              3810, 3811, 3812, 3813, 3814, 3815, 3816, 3817, 3818, 3819, 3820};
const int kRMVManualHeaderItems[1] = {kRMVHeaderSerialNo};
const int kRMVReportHeaderItems[2] = {kRMVHeaderSerialNo, kRMVHeaderStartTime};

// ---- Line record

void CRMVTSVRecord::GetField(int index, CString& out, char16_t separator) const {
  out.Empty();
  out = CString(TSVFieldView(View(), index, separator));
}

CString CRMVTSVRecord::GetField(int index, char16_t separator) const {
  return CString(TSVFieldView(View(), index, separator));
}

int CRMVTSVRecord::GetFieldCount(char16_t separator) const {
  // Counting starts at one because a line has one field more than separators: an empty line gives
  // 1, "a", tab, "b", tab gives 3.
  int n = 1;
  for (char16_t c : View())
    if (c == separator) ++n;
  return n;
}

// Ignores case. A null text is compared as an empty one, so it matches a line whose first field is
// empty.
bool CRMVTSVRecord::IsKey(const char16_t* text) const {
  return TSVEqualsNoCase(TSVFieldView(View(), 0), text ? std::u16string_view(text) : std::u16string_view());
}

// ---- Document base

CGRMVDocument::CGRMVDocument(CGCore* parent, int id, IShellDocument* owner) : CGDocument(parent, id, owner) {
  // Without memory the table stays empty and the document still works: SetLabel then ignores its
  // index and GetLabel returns null.
  try {
    labels_.resize(kLabelCount);
  } catch (const std::bad_alloc&) {
    labels_.clear();
  }
}

int CGRMVDocument::CloseFile() {
  SaveSettings();
  return 1;
}

// Built from the display name, not the file name, so a changed display name changes this path
// while m_fullPath stays as it was split.
CString CGRMVDocument::GetPathName() const { return m_drive + m_folder + m_displayName + m_extension; }

void CGRMVDocument::SplitPathName(const CString& path) {
  const std::u16string_view text = path.view();
  const size_t slash = text.rfind(u'/');
  const size_t nameStart = slash == std::u16string_view::npos ? 0 : slash + 1;
  const std::u16string_view name = text.substr(nameStart);
  // The point is searched in the name alone, so one in a folder does not count:
  // "/data/a.b/run.tre" gives "/data/a.b/", "run" and ".tre". Without a point the extension is
  // empty.
  const size_t dot = name.rfind(u'.');
  m_drive.Empty();
  m_folder = CString(text.substr(0, nameStart));
  m_fileName = CString(dot == std::u16string_view::npos ? name : name.substr(0, dot));
  m_extension = CString(dot == std::u16string_view::npos ? std::u16string_view() : name.substr(dot));
  m_displayName = m_fileName;
  m_fileNameWithExtension = m_fileName + m_extension;
  m_fullPath = m_drive + m_folder + m_fileName + m_extension;
}

void CGRMVDocument::LoadLabels(const int* ids, int count) {
  if (!ids) return;
  for (int i = 0; i < count; ++i) LoadLabel(i, ids[i]);
}

void CGRMVDocument::LoadLabel(int index, int id) {
  CString text;
  // An id that cannot be loaded clears the label, so no text of an earlier language stays behind.
  if (!LoadLangString(static_cast<unsigned>(id), &text)) text.Empty();
  SetLabel(index, text);
}

void CGRMVDocument::SetLabel(int index, const CString& text) {
  if (index < 0 || index >= static_cast<int>(labels_.size())) return;
  labels_[index] = text;
}

const char16_t* CGRMVDocument::GetLabel(int index) const {
  if (index < 0 || index >= static_cast<int>(labels_.size())) return nullptr;
  return labels_[index].c_str();
}

void CGRMVDocument::FillChannelLists(int count, const CTSVRecord& ch, const CTSVRecord& chId, const CTSVRecord& tag,
                                     const CTSVRecord& unit) {
  m_channels.clear();
  m_channelIds.clear();
  m_tags.clear();
  m_units.clear();
  const CTSVFields chFields(ch.view()), idFields(chId.view()), tagFields(tag.view()), unitFields(unit.view());
  const size_t n = count > 0 ? static_cast<size_t>(count) : 0;
  m_channels.reserve(n);
  m_channelIds.reserve(n);
  m_tags.reserve(n);
  m_units.reserve(n);
  // Field 0 is the row's key, so channel 1 comes from field 1 and lands at list index 0. A
  // negative count leaves the lists empty.
  for (int i = 1; i <= count; ++i) {
    m_channels.push_back(chFields.Get(i));
    m_channelIds.push_back(idFields.Get(i));
    m_tags.push_back(tagFields.Get(i));
    m_units.push_back(unitFields.Get(i));
  }
}

// ---- Report document base

CGRMVReportDocument::CGRMVReportDocument(CGCore* parent, int id, IShellDocument* owner)
    : CGRMVDocument(parent, id, owner), barData_(new CGCore(this, 0)) {}

CGSumBarData* CGRMVReportDocument::GetSumBarData(int kind) {
  // Only the container's children: the container itself has id 0, the kind of "Free" files.
  if (CGSumBarData* found = CGCast<CGSumBarData>(barData_->FindChildById(kind))) return found;
  // Made with the container as parent and the kind as id, which is what lets the next call for
  // this kind find it.
  return new CGSumBarData(barData_, kind);
}

CRMVTSVRecord CGRMVReportDocument::GetBlockRecord(int block, int line) const {
  if (block < 0 || block >= static_cast<int>(m_blockFirstRecord.size())) return CRMVTSVRecord();
  if (line < 0 || line >= m_blockLineCounts[block]) return CRMVTSVRecord();
  return m_records[static_cast<size_t>(m_blockFirstRecord[block]) + line];
}

int CGRMVReportDocument::GetBlockLineCount(int block) const {
  if (block < 0 || block >= static_cast<int>(m_blockLineCounts.size())) return 0;
  return m_blockLineCounts[block];
}

}  // namespace ost
