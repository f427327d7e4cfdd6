#include <gtest/gtest.h>

#include "ui/framework/Channel.h"

namespace ost {
namespace {

TEST(Channel, BareChannelAnswersNoData) {
  CGChannel channel;
  EXPECT_EQ(channel.GetSampleCount(), 0);
  EXPECT_EQ(channel.GetDataCount(), 0);
  EXPECT_EQ(channel.GetDecimals(), 0);
  EXPECT_EQ(channel.GetChannelIndex(), -1);
  EXPECT_EQ(channel.GetAuxIndex(), -1);
  EXPECT_EQ(channel.GetScaleLower(), 0.0);
  EXPECT_EQ(channel.GetScaleUpper(), 0.0);
  EXPECT_EQ(channel.GetColor(), 0u);
  EXPECT_EQ(channel.IsValid(), 0);
  EXPECT_EQ(channel.GetSourceChannel(), &channel);

  double value = 1.5, high = 2.5;
  uint8_t alarm = 9;
  int status = 0;
  channel.GetSample(0, &value, &status);
  EXPECT_EQ(status, CG_SAMPLE_NO_DATA);
  status = 0;
  channel.GetSampleMinMax(0, &value, &high, &status);
  EXPECT_EQ(status, CG_SAMPLE_NO_DATA);
  status = 0;
  channel.GetRangeMinMax(0, 10, &value, &high, &status);
  EXPECT_EQ(status, CG_SAMPLE_NO_DATA);
  status = 0;
  channel.GetAlarm(0, &alarm, &status);
  EXPECT_EQ(status, CG_SAMPLE_NO_DATA);
  EXPECT_EQ(value, 1.5);
  EXPECT_EQ(high, 2.5);
  EXPECT_EQ(alarm, 9);

  CString label(u"caller's"), unit(u"caller's");
  channel.GetLabel(CG_LABEL_NAME, &label);
  channel.GetUnit(&unit);
  channel.GetExtraText1(&unit);
  EXPECT_EQ(label, CString(u"caller's"));
  EXPECT_EQ(unit, CString(u"caller's"));
}

class TwoSamples : public CGChannel {
 public:
  int GetSampleCount() const override { return 2; }
  void GetSample(int64_t index, double* value, int* status) const override {
    *value = static_cast<double>(index);
    *status = CG_SAMPLE_VALID;
  }
};

TEST(Channel, UnoverriddenQueriesStayWithoutData) {
  TwoSamples channel;
  double v = 0;
  int status = -1;
  channel.GetSample(1, &v, &status);
  EXPECT_EQ(status, CG_SAMPLE_VALID);
  for (auto query : {&CGChannel::GetSampleMin, &CGChannel::GetSampleMax}) {
    status = -1;
    (channel.*query)(1, &v, &status);
    EXPECT_EQ(status, CG_SAMPLE_NO_DATA);
  }
  uint8_t alarm = 0;
  status = -1;
  channel.GetAlarm(1, &alarm, &status);
  EXPECT_EQ(status, CG_SAMPLE_NO_DATA);
}

}  // namespace
}  // namespace ost
