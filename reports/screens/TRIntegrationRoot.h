// CGTRIntegrationRoot: the screen of an integration report file (.tri): the serial number and
// start time above one tab page per display group, each with the vertical and horizontal
// displays of the group's channels, labelled by the channel-name mode. Every tab is as wide as
// its own group name needs. It prints with the scaled layout, as the demand-monitor screen.
#pragma once

#include "reports/screens/RMVBlockRoot.h"

namespace ost {

class CGTRIntegrationDocument;

class CGTRIntegrationRoot : public CGRMVBlockRoot {
  CG_CLASS(CGTRIntegrationRoot, CGRMVBlockRoot)

 public:
  CGTRIntegrationRoot(CGTRIntegrationDocument* document, int id, uint32_t state, HWND host, IRootHostView* view,
                      int flag);
  ~CGTRIntegrationRoot() override;

  void BuildScreen() override;
  void SetChannelNameMode(int mode) override;
  void ApplyTexts() override;
  void ApplyFontSizes() override;

  CGTRIntegrationDocument* GetDocument() const { return document_; }
  // The position of a channel-id text in the channel list (exact), or the list's count.
  int FindChannelIndex(const CString& channelId) const;

 protected:
  void RefreshSheets(CGCore* sender) override;
  void UpdateStartTimeLabel() override;

 private:
  void ApplyNames(int horizontalMode, int verticalMode);
  bool ColumnTitle(const CString& channelId, int mode, CString* title, CString* unit) const;

  CGTRIntegrationDocument* document_;
};

CGTRIntegrationRoot* CreateTRIntegrationRoot(CGTRIntegrationDocument* document, int id, uint32_t state, HWND host,
                                             IRootHostView* view, int flag);

}  // namespace ost
