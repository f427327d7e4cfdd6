// A graph factory for the overlay tests: it makes the image band's parts and nothing else, and
// counts the spans and pictures it made.
#pragma once

#include "graph/engine/NgGraphFactory.h"
#include "graph/overlays/NgGraphImage.h"
#include "graph/overlays/NgImageBar.h"
#include "tests/support/graph/NullGraphFactory.h"

namespace ost::test {

class OverlayFactory : public NullGraphFactory {
 public:
  int made = 0;
  CGPrimitive* CreateGraphImage(CGCore* parent, int a, int b, int c, int d, int e, int f) override {
    ++made;
    return new CGNgGraphImage(parent, a, static_cast<uint32_t>(b), c, d, e, f);
  }
  CGPrimitive* CreateGraphImageBar(CGCore* parent, int a, int b, int c, int d, int e, int f) override {
    return new CGNgGraphImageBar(parent, a, static_cast<uint32_t>(b), c, d, e, f);
  }
  CGPrimitive* CreateImageBarButton(CGCore* parent, int a, int b, int c, int d, int e, int f) override {
    ++made;
    return new CGNgImageBarButton(parent, a, static_cast<uint32_t>(b), c, d, e, f);
  }
};

}  // namespace ost::test
