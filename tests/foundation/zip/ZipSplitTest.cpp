/*
 * Splits a spreadsheet package into a flat folder, packs it back with an edited sheet, and tests
 * the tree and file helpers that copy, rename and remove. In the flat folder a dollar replaces
 * each slash of an entry's name; editable parts lie there as plain text and the others as
 * compressed entries with their header. The round trip runs in a fixed order: pack, split, edit in
 * a work folder, pack again, then unpack and compare. The helpers answer 1 for success and 0 for
 * failure, while the archive functions return kZip codes.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "foundation/zip/Zip.h"
#include "tests/foundation/zip/ZipFixtures.h"

namespace ost {
namespace {

using namespace ziptest;

// A spreadsheet package as the spreadsheet writer lays it out before packing.
void BuildPackage(const fs::path& root) {
  WriteFile(root / "[Content_Types].xml", "<Types>" + TextBytes(3000, 1) + "</Types>");
  WriteFile(root / "_rels/.rels", "<Relationships/>");
  WriteFile(root / "docProps/app.xml", "<Properties>" + TextBytes(2000, 2) + "</Properties>");
  WriteFile(root / "xl/workbook.xml", "<workbook>" + TextBytes(4000, 3) + "</workbook>");
  WriteFile(root / "xl/styles.xml", "<styleSheet>" + TextBytes(9000, 4) + "</styleSheet>");
  WriteFile(root / "xl/sharedStrings.xml", "<sst/>");
  WriteFile(root / "xl/worksheets/sheet1.xml", "<worksheet>" + TextBytes(50000, 5) + "</worksheet>");
}

TEST(ZipSplit, FlatFolderRoundTripKeepsReadyMadeEntriesAndTakesSheetsFromTheWorkFolder) {
  OST_REQUIRE_PYTHON();
  ScratchFolder scratch;
  fs::path package = scratch.path() / "package";
  BuildPackage(package);
  std::string archive = scratch / "book.xlsx";
  ASSERT_EQ(kZipOk, ZipFolder(package.c_str(), 1, archive.c_str()));

  fs::path flat = scratch.path() / "flat";
  uint64_t total = 0;
  ASSERT_EQ(kZipOk, SplitArchiveToFolder(archive.c_str(), flat.c_str(), &total));
  // Three figures have to agree: the total reported by the split, the one measured from the
  // archive alone, and the sum of the file sizes on disk. The flat folder has no subfolders, so a
  // plain directory_iterator sees everything.
  EXPECT_EQ(total, MeasureSplitArchive(archive.c_str()));
  uint64_t onDisk = 0;
  for (auto& e : fs::directory_iterator(flat)) onDisk += fs::file_size(e.path());
  EXPECT_EQ(total, onDisk);

  // Editable parts come out as plain text; the others stay compressed entries.
  EXPECT_EQ(ReadFile(package / "xl/workbook.xml"), ReadFile(flat / "xl$workbook.xml"));
  EXPECT_EQ(ReadFile(package / "docProps/app.xml"), ReadFile(flat / "docProps$app.xml"));
  EXPECT_EQ(ReadFile(package / "xl/worksheets/sheet1.xml"), ReadFile(flat / "xl$worksheets$sheet1.xml"));
  // rfind with position 0 can only match at the start, so a result of 0 means "begins with". The
  // four bytes are the signature of a zip local file header.
  EXPECT_EQ(0, ReadFile(flat / "xl$styles.xml").rfind("PK\x03\x04", 0));
  EXPECT_EQ(0, ReadFile(flat / "_rels$.rels").rfind("PK\x03\x04", 0));

  // The writer puts the edited sheet into its work folder and packs the flat folder back.
  fs::path work = scratch.path() / "work";
  // The flat folder still holds the old sheet under the same name, so the result shows that the
  // work folder's copy wins.
  WriteFile(work / "xl$worksheets$sheet1.xml", "<worksheet>edited</worksheet>");
  std::string rebuilt = scratch / "rebuilt.xlsx";
  ASSERT_EQ(kZipOk, ZipSplitFolder(flat.c_str(), 1, rebuilt.c_str(), work.c_str()));
  // Packing uses up the work folder's copy: the file is gone afterwards.
  EXPECT_FALSE(fs::exists(work / "xl$worksheets$sheet1.xml"));

  // unzip is an extra judge here; without it the rest of the test still runs.
  if (ToolPresent("unzip")) {
    ToolResult t = RunTool("unzip -t " + Quote(rebuilt));
    EXPECT_EQ(0, t.status) << t.output;
  }
  fs::path out = scratch.path() / "out";
  ASSERT_EQ(kZipOk, UnzipArchive(rebuilt.c_str(), out.c_str(), kTestUnpackLimit));
  // The same edit is made to the original package, which then serves as the expected tree. It has
  // to wait until here, because the comparisons above need the unedited sheet.
  WriteFile(package / "xl/worksheets/sheet1.xml", "<worksheet>edited</worksheet>");
  EXPECT_SAME_TREE(package, out);
}

TEST(ZipSplit, EditablePartNames) {
  EXPECT_TRUE(IsEditableFlatPart("xl$workbook.xml"));
  EXPECT_TRUE(IsEditableFlatPart("xl$sharedStrings.xml"));
  EXPECT_TRUE(IsEditableFlatPart("docProps$app.xml"));
  // Sheets are matched for numbers of more than one digit too.
  EXPECT_TRUE(IsEditableFlatPart("xl$worksheets$sheet12.xml"));
  EXPECT_FALSE(IsEditableFlatPart("xl$styles.xml"));
  // The folder alone does not decide: docProps$app.xml is editable and docProps$core.xml is not.
  EXPECT_FALSE(IsEditableFlatPart("docProps$core.xml"));
  EXPECT_FALSE(IsEditableFlatPart(nullptr));
}

TEST(ZipSplit, UnreadableArchivesMeasureZero) {
  ScratchFolder scratch;
  WriteFile(scratch.path() / "junk.zip", TextBytes(100, 1));
  EXPECT_EQ(0u, MeasureSplitArchive((scratch / "junk.zip").c_str()));
  EXPECT_EQ(0u, MeasureSplitArchive((scratch / "missing.zip").c_str()));
  // Starting from 7 shows that a failed split sets the total to 0 and does not leave it untouched.
  uint64_t total = 7;
  EXPECT_EQ(kZipFailed, SplitArchiveToFolder((scratch / "junk.zip").c_str(), (scratch / "f").c_str(), &total));
  EXPECT_EQ(0u, total);
}

TEST(ZipFolders, RemoveTreeRemovesLinksWithoutFollowingThem) {
  ScratchFolder scratch;
  fs::path tree = scratch.path() / "tree";
  fs::path outside = scratch.path() / "outside";
  WriteFile(tree / "a/b/c.txt", "c");
  WriteFile(tree / "d.txt", "d");
  WriteFile(outside / "keep.txt", "keep");
  // Following this link would delete keep.txt, which lies outside the tree.
  fs::create_directory_symlink(outside, tree / "a/link");
  EXPECT_EQ(1, RemoveFolderTree(tree.c_str()));
  EXPECT_FALSE(fs::exists(tree));
  EXPECT_EQ("keep", ReadFile(outside / "keep.txt"));
  EXPECT_EQ(1, RemoveFolderTree(tree.c_str()));  // already gone
  EXPECT_EQ(0, RemoveFolderTree(nullptr));
}

TEST(ZipFolders, CopyTreeAndFiles) {
  ScratchFolder scratch;
  fs::path src = scratch.path() / "src";
  BuildMixedTree(src);
  fs::path copy = scratch.path() / "copy";
  ASSERT_EQ(1, CopyFolderTree(src.c_str(), copy.c_str()));
  EXPECT_SAME_TREE(src, copy);
  // Into itself it would never end.
  EXPECT_EQ(0, CopyFolderTree(src.c_str(), (src / "sub/inner").c_str()));
  EXPECT_EQ(0, CopyFolderTree(nullptr, copy.c_str()));

  std::string one = scratch / "one.bin";
  ASSERT_EQ(1, CopyFileUtf8((src / "random.bin").c_str(), one.c_str()));
  EXPECT_EQ(ReadFile(src / "random.bin"), ReadFile(one));
  // A missing source must leave an existing target alone, so one.bin is compared once more after
  // the failed copy.
  EXPECT_EQ(0, CopyFileUtf8((scratch / "missing").c_str(), one.c_str()));
  EXPECT_EQ(ReadFile(src / "random.bin"), ReadFile(one));
  // Onto itself, by its name or through a link to its folder, the file stays the same file.
  const std::string linked = scratch / "linked";
  fs::create_directory_symlink(scratch.path(), linked);
  // The content would be equal even if the file had been replaced by a fresh copy of itself; only
  // the inode number tells the two apart.
  auto inode = [&] {
    struct stat st {};
    ::stat(one.c_str(), &st);
    return st.st_ino;
  };
  // The second path reaches one.bin through the linked folder, so comparing the two names as text
  // would not show that they are one file.
  for (const std::string& same : {one, linked + "/one.bin"}) {
    const ino_t before = inode();
    EXPECT_EQ(1, CopyFileUtf8(one.c_str(), same.c_str()));
    EXPECT_EQ(inode(), before);
    EXPECT_EQ(ReadFile(src / "random.bin"), ReadFile(one));
  }

  std::string moved = scratch / "moved.bin";
  EXPECT_EQ(1, RenameFileUtf8(one.c_str(), moved.c_str()));
  EXPECT_FALSE(fs::exists(one));
  // The source is gone after the first rename, so the same call now fails.
  EXPECT_EQ(0, RenameFileUtf8(one.c_str(), moved.c_str()));
  EXPECT_EQ(0, RenameFileUtf8(nullptr, moved.c_str()));
}

}  // namespace
}  // namespace ost
