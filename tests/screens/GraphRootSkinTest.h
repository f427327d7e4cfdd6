// The fixture of the graph root's tests: the placeholder skins and the graph root's ports, and
// the graph root the factory makes for a grouped document.
#pragma once

#include <gtest/gtest.h>

#include "screens/GraphRoot.h"
#include "tests/screens/ScreensFixtures.h"
#include "tests/ui/skin/SkinFixture.h"

namespace ost::test {

class GraphRootSkinTest : public SkinTest {
 protected:
  void SetUp() override {
    SkinTest::SetUp();
    InstallGraphRootPorts();
  }
  // The document's graph root from the factory; null (a failure of the test) when the document
  // did not load.
  static CGGraphRoot* GraphRootOf(GroupedDocument& d) {
    EXPECT_TRUE(d.loaded);
    return d.loaded ? CreateGraphRoot(&d.doc, 0, 3, nullptr, nullptr, 0) : nullptr;
  }
};

}  // namespace ost::test
