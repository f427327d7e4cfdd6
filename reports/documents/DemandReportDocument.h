// The document of a demand-monitor report file (.dre): demand groups in place of channels, the
// units, each block's time text and every data line. No channel-name mode, no profile values.
#pragma once

#include <memory>
#include <vector>

#include "reports/documents/RMVDocument.h"
#include "reports/text/TSVFormatKinds.h"

namespace ost {

class CGDemandReportDocument : public CGRMVDocument {
  CG_CLASS(CGDemandReportDocument, CGRMVDocument)
 public:
  CGDemandReportDocument(CGCore* parent, int id, IShellDocument* owner) : CGRMVDocument(parent, id, owner) {}

  bool LoadFile(const CString& path) override;
  void ReadDataBlocks();
  const CTSVFormatDREData* GetDemandData() const { return data_.get(); }

  // The data lines of block b start at m_blockFirstRecord[b]: the screens read a block's first
  // line there.
  CTSVRecord GetBlockFirstRecord(int block) const;

  int32_t m_groupCount = 0;
  std::vector<CString> m_groupNames;
  std::vector<CString> m_blockTimes;
  std::vector<CTSVRecord> m_records;
  std::vector<int32_t> m_blockFirstRecord;
  std::vector<int32_t> m_blockLineCounts;

 private:
  std::unique_ptr<CTSVFormatDREData> data_;
};

}  // namespace ost
