// CGMLLangRoot: the skinned root that carries a table of localised texts.
//
// A screen registers, while it builds itself, one entry for each element whose text follows the
// UI language: the element's id, a string id and a kind. On a language change it applies a copy
// of the table (ApplyTextTable), which looks each element up in the root's tree and sets, by
// kind:
//   0  the string's text as the element's text;
//   1  nothing from the table: the element rebuilds its own texts (RefreshTexts with null);
//   2  "\n" and the text as the hint text (no status-bar part, the text as tooltip);
//   3  the text unchanged as the hint text (it carries both parts itself);
// any other kind does nothing. An element that is not in the tree, or a string that has no
// text, leaves the element as it is.
//
// The four language operations (RegisterTexts, ApplyLanguage, ApplyFontSize,
// ApplyLanguageLayout) do nothing here; the display roots, panels and dialog roots fill them.
// UI thread only.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "ui/skin/Root.h"

namespace ost {

inline constexpr int CG_TEXT_KIND_TEXT = 0;
inline constexpr int CG_TEXT_KIND_REFRESH = 1;
inline constexpr int CG_TEXT_KIND_TOOLTIP = 2;
inline constexpr int CG_TEXT_KIND_HINT = 3;

struct SGTextEntry {
  int32_t stringId = 0;
  int32_t kind = 0;
};

// The text table: element id -> entry, kept in the order the ids were first registered so that
// applying it is the same on every run.
class CGTextTable {
 public:
  // A second entry for an id replaces the first (it keeps the first one's place).
  void Set(int32_t elementId, int32_t stringId, int32_t kind);
  const SGTextEntry* Find(int32_t elementId) const;
  void Clear();
  size_t Size() const { return order_.size(); }
  bool Empty() const { return order_.empty(); }
  // In registration order.
  template <typename F>
  void ForEach(F&& visit) const {
    for (int32_t id : order_) visit(id, entries_.at(id));
  }

 private:
  std::unordered_map<int32_t, SGTextEntry> entries_;
  std::vector<int32_t> order_;
};

class CGMLLangRoot : public CGSkRoot {
  CG_CLASS(CGMLLangRoot, CGSkRoot)

 public:
  // Hosted by a view: placed at the rectangle.
  CGMLLangRoot(CGCore* parent, int id, const RECT& placement, HWND view, uint32_t flags);
  // Hosted by a dialog: sized, at (0, 0).
  CGMLLangRoot(CGCore* parent, int id, const SIZE& size, HWND dialog, uint32_t flags);
  ~CGMLLangRoot() override;

  virtual void RegisterTexts() {}
  virtual void ApplyLanguage() {}
  virtual void ApplyFontSize() {}
  virtual void ApplyLanguageLayout() {}

  void RegisterText(int32_t elementId, int32_t stringId, int32_t kind) { texts_.Set(elementId, stringId, kind); }
  const CGTextTable& GetTextTable() const { return texts_; }
  CGTextTable& GetTextTable() { return texts_; }
  // The root's own table applied to its tree.
  void ApplyOwnTexts() { ApplyTextTable(this, texts_); }

  // Applies a table to the elements of `root`'s tree (see the file comment); the copy is
  // destroyed when done. Nothing for a null root.
  static void ApplyTextTable(CGCore* root, CGTextTable table);

 private:
  CGTextTable texts_;
};

}  // namespace ost
