// Any bytes loaded as a data document, as the viewer loads whatever file it is given: the reader
// of the detected kind builds the file block, the channels with their samples, the groups and
// the link, and the document is then asked what the screens ask of it. A load may fail; it may
// never crash, hang, read out of bounds or size an allocation by an unchecked field. The input
// goes to one temporary file of the process, rewritten for each input.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "model/document/DataDoc.h"
#include "platform/TextCodec.h"
#include "tests/support/BlockFileBuilder.h"
#include "tests/support/FuzzInputFile.h"

namespace {

void AskTheDocument(ost::CGDataDoc& doc) {
  using namespace ost;
  const int64_t n = doc.GetDataCount();
  for (int c = 0; c < doc.GetSourceChannelCount(); ++c) {
    const CGKtDefaultChSetting* s = doc.GetSourceChannelSetting(c);
    for (int64_t i : {int64_t{-1}, int64_t{0}, n / 2, n - 1, n}) {
      double value = 0, low = 0, high = 0;
      int status = 0;
      uint8_t bits = 0;
      s->GetValueAtIndex(i, value, status);
      s->GetMinMaxAtIndex(i, low, high, status);
      s->GetAlarmAtIndex(i, bits, status);
    }
    double low = 0, high = 0;
    int status = 0;
    s->GetMinMaxInRange(0, n - 1, low, high, status);
    // Ranges that start and end inside blocks, read through the blocks' summaries.
    for (int64_t from : {int64_t{1}, n / 3}) {
      int other = 0;
      uint8_t bits = 0;
      s->GetMinMaxInRange(from, n - 2, low, high, status);
      s->GetMinMaxInRangePair(from, n - 2, low, status, high, other);
      s->GetAlarmInRange(from, n - 2, bits, status);
    }
  }
  if (CGZRGroupData* group = doc.GetGroupDataManager() ? doc.GetGroupDataManager()->GetGroup(0) : nullptr) {
    const SPreciseTime first = doc.GetTimeOfDataNo(0), last = doc.GetTimeOfDataNo(n - 1);
    for (int place = 0; place < 2; ++place) {
      double low = 0, high = 0;
      uint16_t word = 0;
      if (const CGNgChannelAdapter* a = group->GetPlaceAdapter(place)) a->GetRangeMinMax(first, last, low, high, word);
    }
  }
  if (CImageDataManager* images = doc.GetImageDataManager()) {
    images->CountImagesInRange(0, n);
    images->ShiftAll(1, true);
  }
  SDocAlarm alarm;
  for (int i = 0; i < doc.GetAlarmCount(); ++i) doc.GetAlarm(i, alarm);
  SDocEvent event;
  for (int i = 0; i < doc.GetEventCount(); ++i) doc.GetEvent(i, event);
  if (CGFileBlockManager* blocks = doc.GetFileBlockManager()) {
    SMarkRecord mark;
    for (int i = 0; i < blocks->GetMessageCount(); ++i) blocks->GetMessage(i, mark);
  }
  doc.GetTimeOfDataNo(n - 1);
  if (CGGroupDataManager* groups = doc.GetGroupDataManager()) groups->RefreshAllGroups();
  doc.GetReferenceDataNumber();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ost;
  static const ost::test::FuzzInputFile input("document_load");
  if (!input.Write(data, size)) return 0;
  CGDataDoc doc;
  doc.NewDocument();
  if (doc.OpenFile(input.Wide())) AskTheDocument(doc);
  return 0;
}
