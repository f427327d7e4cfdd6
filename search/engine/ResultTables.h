// The result tables of one search: every matching file, every matching link, and links cut down
// to their matching files. The search worker offers each file it reads to every table and asks
// each to finish once the walk is over; the view then reads and sorts them. Link tables also keep
// rows: a link, or the two links of one dual-interval recording side by side.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "search/engine/FileInfo.h"
#include "search/engine/LinkInfo.h"
#include "search/engine/SearchConditions.h"
#include "ui/framework/Sorting.h"

namespace ost {

// The child as a file or a link; null for any other node.
IFileInfo* AsFileInfo(CGCore* node);
// Disposes each child of the node that is no file or link, or that the condition refuses (a null
// condition accepts every one).
void FilterChildren(CGCore* node, const CGCondCore* condition);

class CGSearchTable : public CGMergeSortCore {
  CG_CLASS(CGSearchTable, CGMergeSortCore)
 public:
  explicit CGSearchTable(CGCore* parent = nullptr, int id = 0) : CGMergeSortCore(parent, id) {}
  // A freshly read file: the table takes a share of its record.
  virtual void Add(const CGFileInfo* file) = 0;
  // The search is over: filter, link and pair.
  virtual void Finish(const CGCondCore* condition) = 0;
  virtual int64_t GetRowCount() const = 0;

  IFileInfo* GetItem(int index) const { return AsFileInfo(GetChild(index)); }
  int GetItemCount() const { return GetChildCount(); }
};

class CGFileViewTable : public CGSearchTable {
  CG_CLASS(CGFileViewTable, CGSearchTable)
 public:
  using CGSearchTable::CGSearchTable;
  void Add(const CGFileInfo* file) override;
  void Finish(const CGCondCore* condition) override { FilterChildren(this, condition); }
  // The view counts the children of the file table.
  int64_t GetRowCount() const override { return 0; }
};

class CGLinkViewTable : public CGSearchTable {
  CG_CLASS(CGLinkViewTable, CGSearchTable)
 public:
  using CGSearchTable::CGSearchTable;
  using Row = std::pair<CGLinkInfo*, CGLinkInfo*>;

  void Add(const CGFileInfo* file) override;
  void DeleteChildren() override;
  int64_t GetRowCount() const override { return static_cast<int64_t>(rows_.size()); }
  void GetRow(size_t index, CGLinkInfo** first, CGLinkInfo** second) const;

  // Links every child link in order, also those a pass inserts after the current one.
  void LinkAll(bool full);
  // A row for each link that is no earlier link's partner: the link beside each later partner,
  // else alone. Only links of one recording start and folder can be partners, so the links are
  // grouped by those first and each is compared with the later ones of its group alone.
  void BuildRows();
  // Orders the rows, keeping rows that compare equal in their order.
  void SortRows(int key, bool ascending);
  // The link of the file's recording: the same recording start, folder and series (the first
  // such child).
  CGLinkInfo* FindLink(const CGFileInfo& file) const;
  // Two different links of one dual-interval recording whose times overlap.
  static bool IsPartner(const CGLinkInfo& a, const CGLinkInfo& b);
  // Negative, zero or positive as row a sorts before, with or after row b.
  static int CompareRows(const Row& a, const Row& b, int key);

 protected:
  // Drops the index of links by their keys; the next Add makes it again from the children.
  void ForgetLinkIndex();

  std::vector<Row> rows_;

 private:
  // FindLink through the index of the links' keys, made from the children when it is not
  // current (the children changed other than by Add).
  CGLinkInfo* FindIndexedLink(const CGFileInfo& file);

  // Recording start, folder and series tag of each link Add placed files in, as bytes: the
  // first link of each key.
  std::unordered_map<std::string, CGLinkInfo*> linkIndex_;
  bool linkIndexCurrent_ = false;
  int indexedChildren_ = 0;
};

class CGAllLinkViewTable : public CGLinkViewTable {
  CG_CLASS(CGAllLinkViewTable, CGLinkViewTable)
 public:
  using CGLinkViewTable::CGLinkViewTable;
  // A link stays only when the link as a whole matches.
  void Finish(const CGCondCore* condition) override;
};

class CGPartialLinkViewTable : public CGLinkViewTable {
  CG_CLASS(CGPartialLinkViewTable, CGLinkViewTable)
 public:
  using CGLinkViewTable::CGLinkViewTable;
  // Each link keeps its matching files, is linked again, and goes when none is left.
  void Finish(const CGCondCore* condition) override;
};

}  // namespace ost
