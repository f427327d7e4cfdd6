#include <gtest/gtest.h>

#include <fstream>

#include "platform/TextCodec.h"
#include "platform/gdi/Image.h"
#include "tests/support/TempFolder.h"
#include "ui/framework/ResourceCaches.h"

namespace ost {
namespace {

class ResourceCache : public ::testing::Test {
 protected:
  void SetUp() override { master_.CreateManagers(); }
  CGRootMaster master_;
};

TEST_F(ResourceCache, FontsAreOneEntryPerComparedRecord) {
  CGFontManager* fonts = master_.GetFontManager();
  const int before = fonts->GetChildCount();  // the tooltip's font
  CGFont* plain = CGGetFont(16, 0, 0);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(CGGetFont(16, 0, 0), plain);
  EXPECT_EQ(plain->GetLogFont().lfWeight, 400);
  EXPECT_EQ(plain->GetLogFont().lfPitchAndFamily, 0x30);
  EXPECT_EQ(CString(plain->GetLogFont().lfFaceName), CString(u"Arial"));

  CGFont* bold = CGGetFont(16, 1, 0);
  CGFont* turned = CGGetFont(16, 0, 900);
  EXPECT_NE(bold, plain);
  EXPECT_EQ(bold->GetLogFont().lfWeight, 700);
  EXPECT_NE(turned, plain);
  EXPECT_NE(turned, bold);

  // Members that are not compared share the entry; the face is compared exactly.
  LOGFONTW lf = plain->GetLogFont();
  lf.lfWidth = 7;
  lf.lfStrikeOut = 1;
  lf.lfOrientation = 900;
  lf.lfPitchAndFamily = 0;
  EXPECT_EQ(CGGetFontIndirect(lf), plain);
  lf.lfFaceName[0] = u'a';
  EXPECT_NE(CGGetFontIndirect(lf), plain);
  EXPECT_EQ(fonts->GetChildCount(), before + 4);
  EXPECT_EQ(fonts->GetChild(before + 3), CGGetFontIndirect(lf));  // in creation order

  CGSetDefaultFontFace(u"Liberation Serif and a face name far longer than the record holds");
  CGFont* serif = CGGetFontByFace(nullptr, 16, 0, 0);
  CGSetDefaultFontFace(u"Arial");
  EXPECT_EQ(std::u16string(serif->GetLogFont().lfFaceName).size(), 31u);
  EXPECT_NE(CGFont::GetFont(serif), nullptr);
  EXPECT_EQ(CGFont::GetFont(nullptr), nullptr);
  EXPECT_EQ(CGFont::GetHeight(nullptr), 0);
  EXPECT_EQ(CGGetFontByFace(u"Arial", 16, 0, 0), plain);
}

TEST_F(ResourceCache, BitmapsLoadOnceAndFailuresStayCachedAsIdZero) {
  test::TempFolder dir("framework_bitmaps");
  ASSERT_TRUE(dir.ok());
  const CString previous = ResourceFolder();
  SetResourceFolder(CString(Utf8ToUtf16(dir.path())));
  std::filesystem::create_directories(dir.path() + "/bitmaps");
  CBitmap picture;
  ASSERT_TRUE(picture.CreateDIBSection(6, 4, 24));
  ASSERT_TRUE(WritePng(picture, CString(Utf8ToUtf16(dir.path() + "/bitmaps/5.png"))));

  CGBitmapManager* bitmaps = master_.GetBitmapManager();
  EXPECT_EQ(CGGetBitmap(0), nullptr);
  EXPECT_EQ(CGGetBitmap(-3), nullptr);
  EXPECT_EQ(bitmaps->GetChildCount(), 0);

  CGBitmap* five = CGGetBitmap(5);
  ASSERT_NE(five, nullptr);
  EXPECT_EQ(five->GetResourceId(), 5);
  EXPECT_EQ(five->GetWidth(), 6);
  EXPECT_EQ(five->GetHeight(), 4);
  EXPECT_NE(CGBitmap::GetBitmap(five), nullptr);
  EXPECT_EQ(CGGetBitmap(5), five);

  CGBitmap* missing = CGGetBitmap(77);
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing->GetResourceId(), 0);
  EXPECT_EQ(missing->GetWidth(), 0);
  EXPECT_EQ(CGBitmap::GetBitmap(missing), nullptr);
  CGBitmap* again = CGGetBitmap(77);  // the failed entry never matches: a new one
  EXPECT_NE(again, missing);
  EXPECT_EQ(bitmaps->GetChildCount(), 3);
  EXPECT_EQ(CGBitmap::GetBitmap(nullptr), nullptr);
  SetResourceFolder(previous);
}

TEST_F(ResourceCache, PicturesByFullPath) {
  test::TempFolder dir("framework_pictures");
  ASSERT_TRUE(dir.ok());
  CBitmap image;
  ASSERT_TRUE(image.CreateDIBSection(3, 2, 24));
  const std::string file = dir.path() + "/picture.png";
  ASSERT_TRUE(WritePng(image, CString(Utf8ToUtf16(file))));
  std::ofstream(dir.path() + "/damaged.png") << "\x89PNG\r\n\x1a\n not a picture";

  CGPicture* p = CGGetPicture(CString(Utf8ToUtf16(file)));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GetWidth(), 3);
  EXPECT_EQ(p->GetHeight(), 2);
  EXPECT_EQ(CGGetPicture(CString(Utf8ToUtf16(dir.path() + "/./picture.png"))), p);  // the same file
  const int entries = master_.GetPictureManager()->GetChildCount();
  EXPECT_EQ(CGGetPicture(CString(Utf8ToUtf16(dir.path() + "/none.png"))), nullptr);
  EXPECT_EQ(CGGetPicture(CString(Utf8ToUtf16(dir.path() + "/damaged.png"))), nullptr);
  EXPECT_EQ(master_.GetPictureManager()->GetChildCount(), entries);  // nothing kept
}

TEST(ResourceCacheWithoutManagers, AnswersNull) {
  EXPECT_EQ(CGGetFont(16, 0, 0), nullptr);  // no root master
  CGRootMaster master;
  EXPECT_EQ(CGGetFont(16, 0, 0), nullptr);  // no managers
  EXPECT_EQ(CGGetBitmap(5), nullptr);
  EXPECT_EQ(CGGetPicture(u"/nowhere.png"), nullptr);
}

}  // namespace
}  // namespace ost
