// CGNgTripManager: the trip-line column at the right of the trend plot. It holds four trips
// (CGNgTrip) per value axis as children in axis order: axis i owns children 4i to 4i + 3. The
// settings travel in the per-axis records (four shown flags, colours and values, the exponent
// flag and the channel whose decimals the labels take). Over the plot it draws the active trips'
// lines, halftoned in the trip colour on screen and solid on paper.
#pragma once

#include <cstdint>

#include "graph/Trip.h"
#include "graph/engine/NgGraphImage.h"
#include "ui/framework/Primitive.h"

namespace ost {

class CGNgChannel;
class CGNgTrip;
class IGraphFactory;
class INgValueAxes;
struct SNgYAxisSetting;

// The colours of an axis's four trips by position, as built.
inline constexpr COLORREF kNgTripColours[4] = {RGB(255, 0, 0), RGB(0, 0, 255), RGB(160, 0, 255), RGB(255, 180, 0)};

class CGNgTripManager : public CGTripManager, public INgTripLines {
  CG_CLASS(CGNgTripManager, CGTripManager)

 public:
  CGNgTripManager(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int bandWidth);

  virtual void BuildTripsWithFactory(IGraphFactory* factory, int axisCount);
  virtual void BuildTrips(int axisCount) { BuildTripsWithFactory(nullptr, axisCount); }

  void SetSelectedGroup(int group) { selectedGroup_ = group; }
  int GetSelectedGroup() const { return selectedGroup_; }
  // The bound channel array and its length; the trips' decimals come from it.
  void BindChannels(int count, CGNgChannel* const* channels);
  // The axes the trips are placed on, by the records' index.
  void SetValueAxes(const INgValueAxes* axes) { axes_ = axes; }

  // Record i sets the four trips of axis i. A record's channel index gives the labels that
  // channel's decimals only when it names a bound channel; otherwise they keep 3.
  void SetTrips(int count, const SNgYAxisSetting* records);
  void GetTripSettings(int count, SNgYAxisSetting* records) const;
  void GetTripSetting(int axis, SNgYAxisSetting& record) const;
  bool HasActiveTrip() const;
  void SetTripColors(int axis, const COLORREF (&colours)[4]);
  // Child 4 x axis + position; null past the end or for a position outside 0..3.
  CGNgTrip* GetTrip(int axis, int position) const;

  // INgTripLines: the plot screen's calls.
  void DrawTripLines(CDC* dc, int left, int right) override;
  void PrintTripLines(CDC* dc, int left, int right) override;
  // The screen lines in the colours given (the superimposed graph's).
  void DrawTripLinesWith(CDC* dc, int left, int right, COLORREF background, int phase);

  // The click handler registered on every trip built from now on (event 2); none by default.
  static void SetTripClickHook(CGEventCallback hook);
  static CGEventCallback GetTripClickHook();

 private:
  int selectedGroup_ = 0;
  int channelCount_ = 0;
  CGNgChannel* const* channels_ = nullptr;
  const INgValueAxes* axes_ = nullptr;
};

}  // namespace ost
