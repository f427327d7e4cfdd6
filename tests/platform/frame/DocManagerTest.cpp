/*
 * Checks how CDocManager picks a template and opens or closes documents, how the recent list is
 * kept, and how CMDIClient places and stacks its children. The manager tests register templates
 * whose factories make small test documents with a fixed answer, and a log that outlives the
 * manager records each close. The MDI tests draw nothing: they give the client its area with
 * Layout before the first AddChild, then read back rectangles, z order and hit results. Children
 * are addressed by an index that activation leaves alone, while the z order changes with each
 * activation.
 */
#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "platform/TextCodec.h"
#include "platform/frame/DocManager.h"
#include "platform/frame/MdiClient.h"
#include "tests/support/CStringPrinter.h"

namespace ost {
namespace {

// A document that opens what its rule accepts and records its close.
struct SLog {
  // One path for each close, in the order the closes happen, so size() counts closes and back() is
  // the latest.
  std::vector<CString> closed;
};

class CTestDoc : public CDocument {
 public:
  CTestDoc(SLog& log, bool accepts) : log_(log), accepts_(accepts) {}
  bool OnOpenDocument(const CString&) override { return accepts_; }
  // Reads the path at the moment of closing, so the log tells which document went.
  void OnCloseDocument() override { log_.closed.push_back(GetPathName()); }

 private:
  // Held by reference: the log has to be declared before the manager that owns the templates, so
  // that a close during teardown still finds it.
  SLog& log_;
  bool accepts_;
};

// Builds the doc string from fields ended by line breaks: id 141 with ".tsd" gives an empty window
// title, "Type141" twice, "Files", then ".tsd" as the fifth field, the filter extension. The
// factory keeps accepts by value because the parameter is gone when the factory runs, and refers
// to the caller's log.
std::unique_ptr<CDocTemplate> Template(UINT id, const char16_t* ext, SLog& log, bool accepts) {
  CString docString;
  docString.Format(u"\nType%u\nType%u\nFiles\n%s\n", id, id, ext);
  return std::make_unique<CDocTemplate>(id, docString,
                                        [&log, accepts] { return std::make_unique<CTestDoc>(log, accepts); });
}

TEST(DocManagerTest, TheMostSureTemplateOpensTheFirstRegisteredOnTies) {
  SLog log;
  CDocManager manager;
  manager.AddDocTemplate(Template(130, u"", log, false));  // answers every path, refuses it
  manager.AddDocTemplate(Template(141, u".tsd", log, true));
  manager.AddDocTemplate(Template(142, u".TSD", log, true));  // ties with 141: never chosen
  struct Case {
    const char16_t* path;
    UINT chosen;
    EMatchConfidence confidence;
  };
  // "/d/A.TSD" is spelled like the extension of 142 and still goes to 141, so extensions compare
  // without regard to case and registration order settles the tie. The template with no extension
  // answers with the weaker foreign confidence, so it wins only where no extension matches,
  // although it was registered first.
  const Case cases[] = {
      {u"/d/a.tsd", 141, EMatchConfidence::kYesAttemptNative},
      {u"/d/A.TSD", 141, EMatchConfidence::kYesAttemptNative},
      {u"/d/a.txt", 130, EMatchConfidence::kYesAttemptForeign},
      {u"/d.tsd/a", 130, EMatchConfidence::kYesAttemptForeign},  // the folder's dot is no extension
  };
  for (const Case& c : cases) {
    CDocument* open = nullptr;
    EMatchConfidence confidence;
    CDocTemplate* chosen = manager.ChooseTemplate(c.path, open, confidence);
    // Stops here on null, since the next line reads through the pointer.
    ASSERT_NE(chosen, nullptr) << Utf16ToUtf8(c.path);
    EXPECT_EQ(chosen->GetResourceId(), c.chosen) << Utf16ToUtf8(c.path);
    EXPECT_EQ(confidence, c.confidence) << Utf16ToUtf8(c.path);
  }
  const CDocManager::SOpened first = manager.OpenDocumentFile(u"/d/a.tsd", true);
  ASSERT_EQ(first.result, CDocManager::EOpen::kOpened);
  EXPECT_EQ(first.document->GetDocTemplate()->GetResourceId(), 141u);
  EXPECT_EQ(first.document->GetTitle(), u"a.tsd");
  // Opening the same path again makes no second document: the result names the one already open.
  const CDocManager::SOpened again = manager.OpenDocumentFile(u"/d/a.tsd", true);
  EXPECT_EQ(again.result, CDocManager::EOpen::kAlreadyOpen);
  EXPECT_EQ(again.document, first.document);
  // "/d/a.txt" falls to template 130, whose document refuses. That document was already made, so
  // it has to be closed and must not stay in the list, which still holds only "/d/a.tsd".
  EXPECT_EQ(manager.OpenDocumentFile(u"/d/a.txt", true).result, CDocManager::EOpen::kRefused);
  EXPECT_EQ(log.closed.size(), 1u) << "the refusing document is closed again";
  EXPECT_EQ(manager.Documents().size(), 1u);
  EXPECT_TRUE(manager.CloseDocument(first.document));
  // The first close took the document out of the manager, so the same pointer is now unknown and
  // the answer is false.
  EXPECT_FALSE(manager.CloseDocument(first.document));
  EXPECT_EQ(log.closed.back(), u"/d/a.tsd");
}

// Memory running out while a document is made or opens: the open is refused as out of memory,
// a document that was made is closed again, and the manager goes on.
TEST(DocManagerTest, AnOpenThatRunsOutOfMemoryIsRefusedAndNothingIsKept) {
  // Construction succeeds and only the open throws, so the manager already holds a document that
  // it must close while handling the exception.
  struct CThrowingDoc : CDocument {
    explicit CThrowingDoc(SLog& log) : log_(log) {}
    bool OnOpenDocument(const CString&) override { throw std::bad_alloc(); }
    void OnCloseDocument() override { log_.closed.push_back(u"closed"); }
    SLog& log_;
  };
  SLog log;
  CDocManager manager;
  manager.AddDocTemplate(std::make_unique<CDocTemplate>(
      141, u"\nA\nA\nA\n.tsd\n", [&log] { return std::make_unique<CThrowingDoc>(log); }));
  // Here the factory itself throws, so there is no document to close, and the result must still be
  // kOutOfMemory.
  manager.AddDocTemplate(std::make_unique<CDocTemplate>(
      142, u"\nB\nB\nB\n.tre\n", []() -> std::unique_ptr<CDocument> { throw std::bad_alloc(); }));
  manager.AddDocTemplate(Template(143, u".txt", log, true));
  EXPECT_EQ(manager.OpenDocumentFile(u"/d/a.tsd", true).result, CDocManager::EOpen::kOutOfMemory);
  EXPECT_EQ(log.closed, std::vector<CString>{u"closed"});
  EXPECT_EQ(manager.OpenDocumentFile(u"/d/a.tre", true).result, CDocManager::EOpen::kOutOfMemory);
  EXPECT_TRUE(manager.Documents().empty());
  EXPECT_EQ(manager.OpenDocumentFile(u"/d/a.txt", true).result, CDocManager::EOpen::kOpened);
  // The mark belongs to each template: the good open through the third leaves it unset there, and
  // does not clear it on the first, whose last open failed.
  EXPECT_FALSE(manager.Templates()[2]->LastOpenRanOutOfMemory());
  EXPECT_TRUE(manager.Templates()[0]->LastOpenRanOutOfMemory());
}

TEST(DocManagerTest, DocStringsSplitAtLineBreaks) {
  // The fields count from zero at each line break: 0 is the empty window title, 4 is ".tsd;.tse",
  // and 6 is what follows the last break, again empty. An empty field is answered with false, and
  // a list of extensions comes back whole, not split at the semicolon.
  CDocTemplate t(141, u"\nDisplay\nDisplay\nDisplay File(*.tsd)\n.tsd;.tse\nKtvw.Document\n", nullptr);
  CString text;
  EXPECT_FALSE(t.GetDocString(text, CDocTemplate::windowTitle));
  ASSERT_TRUE(t.GetDocString(text, CDocTemplate::filterExt));
  EXPECT_EQ(text, u".tsd;.tse");
  EXPECT_FALSE(t.GetDocString(text, CDocTemplate::regFileTypeName));
  EXPECT_EQ(t.OpenDocumentFile(u"/a.tsd", true), nullptr) << "no factory";
}

TEST(DocManagerTest, TheRecentListKeepsItsSizeNewestFirstAndOneEntryAPath) {
  CRecentFileList list(3);
  // Traced with room for three: after "/c" the list is c, b, a; the second "/a" moves to the front
  // and gives a, c, b; "/d" pushes out "/b"; the empty path is ignored.
  for (const char16_t* p : {u"/a", u"/b", u"/c", u"/a", u"/d", u""}) list.Add(p);
  EXPECT_EQ(list.Paths(), (std::vector<CString>{u"/d", u"/a", u"/c"}));
  list.Remove(1);
  // An index past the end changes nothing.
  list.Remove(7);
  EXPECT_EQ(list.Paths(), (std::vector<CString>{u"/d", u"/c"}));
  // Assign keeps the given order instead of reversing it as repeated Add calls would. The second
  // "/1" is dropped before the size limit counts, so "/3" still fits and "/4" does not.
  list.Assign({u"/1", u"/2", u"/1", u"/3", u"/4"});
  EXPECT_EQ(list.Paths(), (std::vector<CString>{u"/1", u"/2", u"/3"}));
}

TEST(MdiClientTest, ChildrenCascadeAndTheActiveOneIsOnTop) {
  CMDIClient client;
  client.Layout(RECT{0, 46, 800, 578});
  CDocument a, b;
  client.AddChild(&a, nullptr, u"A");
  client.AddChild(&b, nullptr, u"B");
  // One document may have several children, here indices 0 and 2.
  client.AddChild(&a, nullptr, u"A:2");
  EXPECT_EQ(client.ActiveIndex(), 2);
  EXPECT_EQ(client.Child(1).rect.left - client.Child(0).rect.left, kChildCascadeStep);
  // Where B and the second window of A overlap, the active one is hit.
  const POINT overlap{client.Child(2).rect.left + 5, client.Child(2).rect.top + 5};
  EXPECT_EQ(client.HitTest(overlap), 2);
  client.Activate(1);
  EXPECT_EQ(client.HitTest(overlap), 1);
  EXPECT_EQ(client.ActiveDocument(), &b);
  // From the top the order is now 1, 2, 0, so child 0 is the one brought up.
  client.ActivateNext();
  EXPECT_EQ(client.ActiveIndex(), 0) << "the bottom one comes up";
  // Removes both children of the document; the one left moves down to index 0 and becomes active.
  client.RemoveDocument(&a);
  ASSERT_EQ(client.GetCount(), 1u);
  EXPECT_EQ(client.ActiveDocument(), &b);
  EXPECT_EQ(client.FindDocument(&a), -1);
  // The point lies above the client area, which starts at y 46.
  EXPECT_EQ(client.HitTest(POINT{2, 2}), -1);
}

TEST(MdiClientTest, OneChildGoesAndTheOthersKeepTheirOrder) {
  CMDIClient client;
  client.Layout(RECT{0, 46, 800, 578});
  CDocument a, b;
  client.AddChild(&a, nullptr, u"A");
  client.AddChild(&b, nullptr, u"B");
  client.AddChild(&a, nullptr, u"A:2");
  client.Activate(0);  // z from the top: A, A:2, B
  client.RemoveChild(2);
  ASSERT_EQ(client.GetCount(), 2u);
  EXPECT_EQ(client.ZOrderFromTop(), (std::vector<size_t>{0, 1}));
  EXPECT_EQ(client.FindDocument(&a), 0);
  // The child at index 1 becomes index 0, but its rectangle is still one cascade step in.
  client.RemoveChild(0);
  EXPECT_EQ(client.ActiveDocument(), &b);
  EXPECT_EQ(client.Child(0).rect.left, kChildCascadeStep) << "a child keeps its place when another closes";
  client.RemoveChild(5);
  EXPECT_EQ(client.GetCount(), 1u);
}

TEST(MdiClientTest, ChildrenKeepTheirPlacesAndAMaximisedStateGoesToTheChildActivated) {
  CMDIClient client;
  const RECT area{0, 46, 800, 578};
  client.Layout(area);
  CDocument a, b;
  client.AddChild(&a, nullptr, u"A");
  client.AddChild(&b, nullptr, u"B");
  // Asks for 50 by 20; the size grows to the minimum while the top left corner stays at 100, 100.
  client.SetChildRect(0, RECT{100, 100, 150, 120});
  EXPECT_EQ(client.Child(0).rect, (RECT{100, 100, 100 + kChildMinWidth, 100 + kChildMinHeight}))
      << "not below the smallest size";
  client.Layout(RECT{0, 46, 1000, 700});
  EXPECT_EQ(client.Child(0).rect.left, 100) << "a larger frame moves nobody";
  client.Layout(area);

  // The normal place of B, taken before maximising, to compare once the state has passed to A.
  const RECT b0 = client.Child(1).rect;
  client.Maximize(1);
  EXPECT_TRUE(client.IsActiveMaximized());
  EXPECT_EQ(client.Child(1).rect, area);
  EXPECT_EQ(CMDIClient::ContentRect(client.Child(1)), area) << "no caption of its own";
  EXPECT_EQ(client.HitTestPart(POINT{790, 50}).part, EChildHit::kContent) << "its buttons are the menu bar's";
  client.Activate(0);
  EXPECT_EQ(client.Child(0).state, EChildState::kMaximized) << "the child activated takes the maximised state";
  EXPECT_EQ(client.Child(1).state, EChildState::kNormal);
  EXPECT_EQ(client.Child(1).rect, b0) << "and the one before goes back to its place";
  client.ToggleMaximize(0);
  EXPECT_EQ(client.Child(0).rect, (RECT{100, 100, 100 + kChildMinWidth, 100 + kChildMinHeight}));
  EXPECT_FALSE(client.IsActiveMaximized());

  // A minimised child is an icon along the bottom and gives the top to the other.
  client.Minimize(0);
  EXPECT_EQ(client.ActiveIndex(), 1);
  EXPECT_EQ(client.Child(0).rect, (RECT{0, 578 - kChildCaptionHeight, kChildIconWidth, 578}));
  // An icon has no content, so its content rectangle has no width.
  EXPECT_EQ(CMDIClient::ContentRect(client.Child(0)).right, CMDIClient::ContentRect(client.Child(0)).left);
  EXPECT_EQ(client.HitTestPart(POINT{20, 570}).part, EChildHit::kCaption);
  client.Restore(0);
  EXPECT_EQ(client.Child(0).rect.left, 100);
}

TEST(MdiClientTest, CaptionButtonsEdgesAndCornersAreHit) {
  CMDIClient client;
  client.Layout(RECT{0, 46, 800, 578});
  CDocument a;
  client.AddChild(&a, nullptr, u"A");
  client.SetChildRect(0, RECT{100, 100, 500, 400});
  // A reference to the child itself, bound once its final rectangle is set, so the button
  // rectangles below match what is hit.
  const SChildFrame& child = client.Child(0);
  // Aiming at the middle of each button keeps the cases free of button sizes.
  const auto centre = [](const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; };
  struct SCase {
    POINT p;
    EChildHit part;
  } cases[] = {
      {centre(CMDIClient::CaptionButtonRect(child, EChildHit::kMinimize)), EChildHit::kMinimize},
      {centre(CMDIClient::CaptionButtonRect(child, EChildHit::kMaximize)), EChildHit::kMaximize},
      {centre(CMDIClient::CaptionButtonRect(child, EChildHit::kClose)), EChildHit::kClose},
      {POINT{200, 110}, EChildHit::kCaption},
      {POINT{200, 200}, EChildHit::kContent},
      {POINT{101, 200}, EChildHit::kContent},  // the content's first column is the content's
      {POINT{100, 200}, EChildHit::kLeft},
      {POINT{97, 200}, EChildHit::kLeft},
      {POINT{96, 200}, EChildHit::kNone},
      {POINT{501, 200}, EChildHit::kRight},
      {POINT{300, 98}, EChildHit::kTop},
      {POINT{300, 401}, EChildHit::kBottom},
      {POINT{99, 99}, EChildHit::kTopLeft},
      {POINT{100, 105}, EChildHit::kTopLeft},
      {POINT{502, 402}, EChildHit::kBottomRight},
      {POINT{495, 399}, EChildHit::kBottomRight},
      {POINT{499, 98}, EChildHit::kTopRight},
      {POINT{99, 395}, EChildHit::kBottomLeft},
  };
  // On the left side the sizing band runs from x 97 to 100: three pixels outside the child and its
  // first column. Corners reach further along the edges, so 495, 399 is still a corner. The casts
  // let a failure print plain numbers.
  for (const SCase& c : cases) EXPECT_EQ(int(client.HitTestPart(c.p).part), int(c.part)) << c.p.x << "," << c.p.y;
  EXPECT_EQ(client.HitTest(POINT{97, 200}), -1) << "the band outside is not the child itself";
}

TEST(MdiClientTest, CascadeAndTileArrangeTheChildrenAndIconsStayIcons) {
  CMDIClient client;
  const RECT area{0, 46, 800, 578};
  client.Layout(area);
  CDocument a, b, c, d;
  for (CDocument* doc : {&a, &b, &c, &d}) client.AddChild(doc, nullptr, u"X");
  client.SetChildRect(0, RECT{300, 300, 500, 500});
  client.Minimize(3);
  client.Maximize(2);
  client.Tile();
  EXPECT_FALSE(client.IsActiveMaximized()) << "a maximised child is restored";
  // Three shown children in one column of three rows over the area above the icon row.
  const int bottom = 578 - kChildCaptionHeight;
  EXPECT_EQ(client.Child(2).rect, (RECT{0, 46, 800, 46 + (bottom - 46) / 3})) << "the active one first";
  // The heights must add up to the full height even when it does not divide by three, so some row
  // has to take the remainder.
  int covered = 0;
  for (size_t i = 0; i < 3; ++i) covered += (client.Child(i).rect.bottom - client.Child(i).rect.top);
  EXPECT_EQ(covered, bottom - 46) << "no gap and no overlap";
  EXPECT_EQ(client.Child(3).rect.top, bottom) << "the icon stays";

  client.Cascade();
  const std::vector<size_t> z = client.ZOrderFromTop();
  ASSERT_EQ(z.front(), 2u);
  // Bottom to top, each one step further; the active one, last, lies furthest.
  EXPECT_EQ(client.Child(2).rect.left, 2 * kChildCascadeStep);
  // 600 is three quarters of the area's width of 800.
  EXPECT_EQ(client.Child(2).rect.right - client.Child(2).rect.left, 600);
  EXPECT_EQ(client.Child(3).state, EChildState::kMinimized);
  // Child 3 leaves the icon row and returns after child 0 has joined it, so it stands second, one
  // icon width from the left.
  client.Restore(3);
  client.Minimize(0);
  client.Minimize(3);
  EXPECT_EQ(client.Child(3).rect.left, kChildIconWidth) << "icons line up along the bottom";
}

}  // namespace
}  // namespace ost
