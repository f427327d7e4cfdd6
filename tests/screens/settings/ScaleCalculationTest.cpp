/*
 * Checks the scale calculation against a slow judge: CScaleDocument loads samples that Wander
 * computes, and its VisitRange reads them one at a time to give the extremes expected. Ranges are
 * asked for by channel index through CalcChannelRanges, or through CalcScale, which takes the
 * selection and the channels from CRows and writes the scales back there. Large calculations bring
 * up a progress dialog, which FakeProgressDialog plays and records. The tests that expect one call
 * WaitAllClosed before they read its counts, since the dialog may outlast the calculation's
 * return.
 */
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

#include "foundation/MainFrameServices.h"
#include "model/data/RawData.h"
#include "screens/settings/ScaleCalculation.h"
#include "tests/screens/settings/ScaleDocument.h"
#include "tests/support/FakeProgressDialog.h"

namespace ost {
namespace {

using test::CScaleDocument;

// Channel 1 never varies; the others wander differently, with their extremes away from the ends.
double Wander(int channel, int64_t scan, int t) {
  if (channel == 1) return 42;
  // The remainder lies in 0 to 999, so the values span -300 to 699 before t shifts them. Channel 2
  // at scan 10 with t = 0 gives (10 * 9 + 26) % 1000 - 300 = -184.
  return static_cast<double>((scan * (7 + channel) + 13 * channel) % 1000) - 300 + 20 * t;
}

// The 50 rows of the group editor's display setting.
class CRows : public IScaleCalcRows {
 public:
  CRows() {
    // Channel -1 means a row without a channel. The starting scales differ from row to row (row 7
    // has 107 to 207), so a row left alone can be told from one that was written.
    for (int r = 0; r < kScaleCalcRows; ++r) rows[r] = {-1, 100.0 + r, 200.0 + r};
  }
  void GetSelection(int64_t& f, int64_t& l) const override {
    f = first;
    l = last;
  }
  // at() throws for a row outside the 50, a negative one included because the cast makes it huge,
  // so a calculation that overruns the rows fails the test.
  int GetRowChannel(int row) const override { return rows.at(static_cast<size_t>(row)).channel; }
  double GetRowScaleMin(int row) const override { return rows.at(static_cast<size_t>(row)).min; }
  double GetRowScaleMax(int row) const override { return rows.at(static_cast<size_t>(row)).max; }
  void SetRowScale(int row, double minimum, double maximum) override {
    rows.at(static_cast<size_t>(row)).min = minimum;
    rows.at(static_cast<size_t>(row)).max = maximum;
  }
  struct Row {
    int channel;
    double min, max;
  };
  std::array<Row, kScaleCalcRows> rows{};
  int64_t first = -1, last = -1;
};

TEST(ScaleCalculation, ChannelRangesAreTheExtremesOfEverySampleOrMinusTenToTen) {
  for (bool minMax : {false, true}) {
    SCOPED_TRACE(minMax ? "min/max data" : "single-value data");
    CScaleDocument doc(3, 500, minMax, Wander);
    ASSERT_TRUE(doc.Loaded());
    ASSERT_GE(doc.Table().size(), 3u);
    const SScaleCalcChannels channels = doc.Channels();
    const int pastTheTable = channels.tableSize;
    ASSERT_NE(channels.dataKind & (minMax ? kDataKindMinMax : kDataKindSingleValue), 0u);

    // Three real channels, then three indexes that must give the default range: a negative one, a
    // large one, and tableSize, the first index past the end.
    const int indexes[] = {0, 1, 2, -5, 20000, pastTheTable};
    double lower[6], upper[6];
    CScaleCalculation calc;
    calc.CalcChannelRanges(6, channels.dataCount, indexes, lower, upper, channels);
    for (int k : {0, 2}) {
      double low = 0, high = 0;
      ASSERT_TRUE(doc.VisitRange(k, low, high));
      EXPECT_EQ(lower[k], low) << k;
      EXPECT_EQ(upper[k], high) << k;
      EXPECT_LT(low, high);
    }
    double flat = 0, same = 0;
    ASSERT_TRUE(doc.VisitRange(1, flat, same));
    EXPECT_EQ(lower[1], flat) << "a flat channel: MIN = MAX";
    EXPECT_EQ(upper[1], flat);
    for (int k : {3, 4, 5}) {
      EXPECT_EQ(lower[k], -10.0) << "no channel at index " << indexes[k];
      EXPECT_EQ(upper[k], 10.0);
    }

    // No data, or a data kind of neither form: every channel -10 to 10.
    double l = 0, u = 0;
    CScaleCalculation::ChannelRange(channels, 0, 0, l, u);
    EXPECT_EQ(l, -10.0);
    EXPECT_EQ(u, 10.0);
    SScaleCalcChannels neither = channels;
    neither.dataKind &= ~(kDataKindMinMax | kDataKindSingleValue);
    CScaleCalculation::ChannelRange(neither, 0, channels.dataCount, l, u);
    EXPECT_EQ(l, -10.0);
    EXPECT_EQ(u, 10.0);
  }
}

TEST(ScaleCalculation, SelectedRowsWithAChannelTakeTheirRangesInAscendingOrder) {
  CScaleDocument doc(3, 200, false, Wander);
  ASSERT_TRUE(doc.Loaded());
  double low0 = 0, high0 = 0, low2 = 0, high2 = 0;
  ASSERT_TRUE(doc.VisitRange(0, low0, high0));
  ASSERT_TRUE(doc.VisitRange(2, low2, high2));

  struct Case {
    int64_t first, last;
  } cases[] = {{12, 5}, {5, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    CRows rows;
    rows.rows[4].channel = 0;  // outside the selection
    rows.rows[5].channel = 2;
    rows.rows[9].channel = 0;
    rows.rows[12].channel = 7;  // a channel of the table without data
    rows.first = c.first;
    rows.last = c.last;
    CScaleCalculation calc;
    calc.CalcScale(rows, doc.Channels());
    // Row 4 has a channel but lies just before the selection, so it keeps its starting 100 + 4.
    EXPECT_EQ(rows.rows[4].min, 104.0);
    EXPECT_EQ(rows.rows[5].min, low2);
    EXPECT_EQ(rows.rows[5].max, high2);
    EXPECT_EQ(rows.rows[9].min, low0);
    EXPECT_EQ(rows.rows[9].max, high0);
    EXPECT_EQ(rows.rows[12].min, -10.0);
    EXPECT_EQ(rows.rows[12].max, 10.0);
    EXPECT_EQ(rows.rows[7].min, 107.0) << "a row without a channel keeps its scale";
  }

  // No selection: all 50 rows.
  CRows all;
  all.rows[0].channel = 0;
  all.rows[49].channel = 2;
  all.first = -1;
  // The end of 30 counts for nothing when the start is -1: row 49 beyond it is still written. Row
  // 30 has no channel and keeps 100 + 30.
  all.last = 30;
  CScaleCalculation calc;
  calc.CalcScale(all, doc.Channels());
  EXPECT_EQ(all.rows[0].min, low0);
  EXPECT_EQ(all.rows[49].max, high2);
  EXPECT_EQ(all.rows[30].min, 130.0);
}

// Exactly 1,000,000 channel-samples run without a dialog and without the main frame lock, which
// another thread holds meanwhile; one more shows the dialog.
TEST(ScaleCalculation, AProgressDialogOnlyAboveAMillionChannelSamples) {
  // With one channel the channel-samples equal the scans: 1 * 1000000 is still within the limit, 1
  // * 1000001 is over it.
  CScaleDocument doc(1, 1000001, false, Wander);
  ASSERT_TRUE(doc.Loaded());
  const SScaleCalcChannels channels = doc.Channels();
  test::FakeProgressDialog dialog;
  const int index = 0;
  double lower = 0, upper = 0;
  CScaleCalculation calc;
  {
    std::promise<void> held, done;
    std::shared_future<void> finished = done.get_future().share();
    // held reports that the lock is taken, done asks the thread to let go. The 20 seconds bound
    // the wait, so a calculation that did need the lock would be delayed, not stuck for good.
    std::thread holder([&] {
      CMainFrameLockScope hold;
      held.set_value();
      finished.wait_for(std::chrono::seconds(20));
    });
    // Without this wait the calculation could run before the other thread has the lock, and the
    // check would prove nothing.
    held.get_future().wait();
    calc.CalcChannelRanges(1, 1000000, &index, &lower, &upper, channels);
    done.set_value();
    // The thread uses the promises by reference, and a std::thread destroyed while joinable
    // terminates the program.
    holder.join();
  }
  EXPECT_EQ(dialog.DialogCount(), 0);
  EXPECT_LT(lower, upper);

  calc.CalcChannelRanges(1, 1000001, &index, &lower, &upper, channels);
  ASSERT_TRUE(dialog.WaitAllClosed());
  EXPECT_EQ(dialog.DialogCount(), 1);
  EXPECT_EQ(dialog.CancelCount(), 0);
  const auto snapshots = dialog.Snapshots();
  ASSERT_FALSE(snapshots.empty());
  EXPECT_EQ(snapshots.back().maximum, 1.0);
  EXPECT_EQ(snapshots.back().title, u"Scale Calculating...");
  EXPECT_TRUE(snapshots.back().canCancel);
}

// A channel of the table that waits, while its stream is asked for, until the dialog has
// cancelled: the calculation is then inside that channel and stops before the next.
class CGatedChannel : public CGKtDefaultChSetting {
 public:
  // real is borrowed and must outlive this object. The test recognises the moment to cancel by a
  // message equal to the name.
  CGatedChannel(const CGKtDefaultChSetting* real, const CString& name) : real_(real) { SetName(name); }
  CGKtChannel* GetValueStream() const override {
    std::unique_lock<std::mutex> hold(lock_);
    // The predicate covers an Open that came before the wait, and spurious wake-ups. After 20
    // seconds the stream is handed out anyway, so a cancel that fails to come cannot hang the
    // test.
    opened_.wait_for(hold, std::chrono::seconds(20), [this] { return open_; });
    return real_->GetValueStream();
  }
  void Open() {
    std::lock_guard<std::mutex> hold(lock_);
    open_ = true;
    opened_.notify_all();
  }

 private:
  const CGKtDefaultChSetting* real_;
  mutable std::mutex lock_;
  mutable std::condition_variable opened_;
  bool open_ = false;
};

TEST(ScaleCalculation, ACancelAfterTheThirdOfTenChannelsKeepsTheOtherRows) {
  // 10 channels * 110000 scans = 1,100,000 channel-samples, enough to bring up the dialog.
  CScaleDocument doc(10, 110000, false, Wander);
  ASSERT_TRUE(doc.Loaded());
  CGatedChannel third(doc.Channel(2), CString(u"third"));
  // The change reaches the table handed to the calculation but not the document's own channel
  // list, so VisitRange(2) still reads the real channel.
  doc.Table()[2] = &third;
  test::FakeProgressDialog dialog;
  dialog.CancelWhen([](const test::ProgressSnapshot& s) { return s.message == u"third"; }, [&] { third.Open(); });

  CRows rows;
  for (int r = 0; r < 10; ++r) rows.rows[static_cast<size_t>(r)].channel = r;
  CScaleCalculation calc;
  calc.CalcScale(rows, doc.Channels());
  ASSERT_TRUE(dialog.WaitAllClosed());
  EXPECT_EQ(dialog.CancelCount(), 1);
  for (int r = 0; r < 10; ++r) {
    SCOPED_TRACE(r);
    // The channel under way at the cancel is finished, so row 2 still gets its full range. Rows 3
    // to 9 keep their starting scales, row 3 for instance 103 to 203: a cancelled CalcScale writes
    // what it has.
    if (r < 3) {
      double low = 0, high = 0;
      ASSERT_TRUE(doc.VisitRange(r == 2 ? 2 : r, low, high));
      EXPECT_EQ(rows.rows[static_cast<size_t>(r)].min, low);
      EXPECT_EQ(rows.rows[static_cast<size_t>(r)].max, high);
    } else {
      EXPECT_EQ(rows.rows[static_cast<size_t>(r)].min, 100.0 + r);
      EXPECT_EQ(rows.rows[static_cast<size_t>(r)].max, 200.0 + r);
    }
  }
}

// The calculation's object is destroyed as soon as the calculation returns, while the dialog
// may still poll it: the destructor waits until the dialog has let go.
TEST(ScaleCalculation, AnObjectDestroyedWhileItsDialogPollsWaits) {
  // 2 * 600000 = 1,200,000 channel-samples, so each of the three runs shows a dialog.
  CScaleDocument doc(2, 600000, true, Wander);
  ASSERT_TRUE(doc.Loaded());
  test::FakeProgressDialog dialog;
  const int indexes[] = {0, 1};
  double lower[2] = {}, upper[2] = {};
  for (int run = 0; run < 3; ++run) {
    auto calc = std::make_unique<CScaleCalculation>();
    calc->CalcChannelRanges(2, doc.Doc().GetDataCount(), indexes, lower, upper, doc.Channels());
    calc.reset();
  }
  EXPECT_TRUE(dialog.WaitAllClosed());
  EXPECT_EQ(dialog.DialogCount(), 3);
}

}  // namespace
}  // namespace ost
