// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

#include "platform/Controls.h"

#include <memory>
#include <vector>

namespace vt {

class CCountryDb;

// The country screen's category tree (control 1006): categories with the closed or open book,
// their subcategories with the page (and "Map" after the first), and the rules of its current
// item. The same tree serves every country of the screen's run. The control is the screen's.
class CCategoryTree final
{
public:
    // Images of the tree's image list.
    static constexpr int kImageClosed = 0, kImageOpen = 1, kImagePage = 2;
    // The subcategory after the first of every category that opens the map viewer.
    static constexpr char16_t kMapItem[] = u"Map";

    explicit CCategoryTree(CTreeCtrl* control) : tree(control) {}
    CCategoryTree(const CCategoryTree&) = delete;
    CCategoryTree& operator=(const CCategoryTree&) = delete;

    // Fills the tree from the database's names (one opening of the file); no database, no items.
    void Build(const CCountryDb* db);
    // Drops the images and the category items when the screen closes.
    void Release();

    CTreeCtrl* Control() const { return tree; }
    int CategoryCount() const { return categoryCount; }
    TreeItem CategoryItem(int category) const; // 1-based; none outside 1..CategoryCount
    TreeItem LastParent() const { return lastParent; }

    // The current item changed: a category opens; a subcategory is returned for the screen to
    // choose (then Highlight it). None when nothing is to be chosen: the parent of the item
    // chosen last, chosen again or made current by a collapse over that item, changes nothing.
    TreeItem OnSelChanged();
    // The chosen subcategory stays highlighted.
    void Highlight(TreeItem item) { tree->SelectDropTarget(item); }
    // A category opened or closed: its book follows; the first category opened with no current
    // item becomes current.
    void OnItemExpanded();
    // A selected subcategory gives way to its category.
    void SelectParentOfCurrent();

private:
    CTreeCtrl* tree;
    std::unique_ptr<CImageList> imageList;
    std::vector<TreeItem> categoryItems; // slot k - 1 holds category k
    int categoryCount = 0;
    TreeItem lastParent;
};

} // namespace vt
