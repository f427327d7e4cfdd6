// The document of a manual-sample text file (.tmn, .kam): its identity texts, channel rows and
// one record per measurement line, with the channel-name mode kept in the profile.
#pragma once

#include <memory>

#include "reports/documents/RMVDocument.h"
#include "reports/text/TSVFormatKinds.h"

namespace ost {

class CGRMCManualDoc : public CGRMVManualDocument {
  CG_CLASS(CGRMCManualDoc, CGRMVManualDocument)
 public:
  CGRMCManualDoc(CGCore* parent, int id, IShellDocument* owner) : CGRMVManualDocument(parent, id, owner) {}

  // False for a second load (the document loads once, as the other kinds do) and for a file the
  // manual-sample reader refuses.
  bool LoadFile(const CString& path) override;
  void SaveSettings() override;
  void LoadSettings() override;
  int GetChannelNameMode() const override { return mode_; }
  virtual void CopyMeasureRecords();

  int SetChannelNameChannel() { return SetMode(0); }
  int SetChannelNameTagNo() { return SetMode(1); }
  int SetChannelNameTagComment() { return SetMode(2); }
  const CTSVFormatManualData* GetManualData() const { return data_.get(); }

 private:
  int SetMode(int mode) {
    const int old = mode_;
    mode_ = mode;
    return old;
  }
  std::unique_ptr<CTSVFormatManualData> data_;
  int32_t mode_ = 0;
};

}  // namespace ost
