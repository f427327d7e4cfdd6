// The document of an integration report file (.tri): its channel rows, display groups (read
// from the integration data it keeps), each block's time text and every data line, with the
// channel-name mode kept in the profile.
#pragma once

#include <memory>
#include <vector>

#include "reports/documents/RMVDocument.h"
#include "reports/text/TSVFormatKinds.h"

namespace ost {

class CGTRIntegrationDocument : public CGRMVDocument {
  CG_CLASS(CGTRIntegrationDocument, CGRMVDocument)
 public:
  CGTRIntegrationDocument(CGCore* parent, int id, IShellDocument* owner) : CGRMVDocument(parent, id, owner) {}

  bool LoadFile(const CString& path) override;
  void SaveSettings() override;
  void LoadSettings() override;
  int GetChannelNameMode() const override { return mode_; }
  void ReadDataBlocks();

  int SetChannelNameChannel() { return SetMode(0); }
  int SetChannelNameTagNo() { return SetMode(1); }
  int SetChannelNameTagComment() { return SetMode(2); }
  const CTSVFormatTRIData* GetIntegrationData() const { return data_.get(); }
  // The first data line of a block (empty for a block without lines or that does not exist).
  CTSVRecord GetBlockFirstRecord(int block) const;

  std::vector<CString> m_blockTimes;
  std::vector<CTSVRecord> m_records;
  std::vector<int32_t> m_blockFirstRecord;
  std::vector<int32_t> m_blockLineCounts;

 private:
  int SetMode(int mode) {
    const int old = mode_;
    mode_ = mode;
    return old;
  }
  std::unique_ptr<CTSVFormatTRIData> data_;
  int32_t mode_ = 0;
};

}  // namespace ost
