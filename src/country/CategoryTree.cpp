// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "country/CategoryTree.h"

#include "data/CountryDb.h"
#include "res/Ids.h"

namespace vt {

TreeItem CCategoryTree::CategoryItem(int category) const
{
    if (category < 1 || category > int(categoryItems.size()))
        return {};
    return categoryItems[size_t(category - 1)];
}

void CCategoryTree::Build(const CCountryDb* db)
{
    imageList = std::make_unique<CImageList>();
    imageList->AddIcon(id::img::ClosedBook); // kImageClosed
    imageList->AddIcon(id::img::OpenBook);   // kImageOpen
    imageList->AddIcon(id::img::Page);       // kImagePage
    if (!tree)
        return;
    tree->SetImageList(*imageList);

    // One opening of the file for every category and subcategory name.
    const std::vector<TreeCategory> categories = db ? db->ReadTree() : std::vector<TreeCategory>{};
    categoryCount = int(categories.size());
    categoryItems.assign(categories.size(), TreeItem());
    for (size_t k = 0; k < categories.size(); ++k) {
        const TreeCategory& category = categories[k];
        const TreeItem categoryItem =
            tree->InsertItem(category.name, kImageClosed, kImageClosed, 0);
        categoryItems[k] = categoryItem;
        int s = category.firstSubcategory;
        for (const QString& name : category.subcategoryNames) {
            tree->InsertItem(name, kImagePage, kImagePage, s, categoryItem);
            if (s == 1)
                tree->InsertItem(QString::fromUtf16(kMapItem), kImagePage, kImagePage, 0,
                                 categoryItem);
            ++s;
        }
    }
    lastParent = TreeItem();
}

void CCategoryTree::Release()
{
    imageList.reset();
    categoryItems.clear();
}

TreeItem CCategoryTree::OnSelChanged()
{
    const TreeItem h = tree->GetSelectedItem();
    if (h == lastParent)
        return {};
    lastParent = tree->GetParentItem(h);
    tree->SelectDropTarget(h);
    if (!h)
        return {};
    if (tree->ItemHasChildren(h)) {
        // Choosing a category opens it; only its expand button closes it.
        tree->Expand(h);
        tree->EnsureVisible(h);
        tree->SetItemImage(h, kImageOpen, kImageOpen);
        return {};
    }
    return h;
}

void CCategoryTree::OnItemExpanded()
{
    for (const TreeItem& category : categoryItems) {
        if (!category)
            continue;
        const TreeItem next = tree->GetNextVisibleItem(category);
        if (next && tree->GetParentItem(next) == category) {
            tree->SetItemImage(category, kImageOpen, kImageOpen);
            if (!tree->GetSelectedItem())
                tree->SelectItem(category);
        } else {
            tree->SetItemImage(category, kImageClosed, kImageClosed);
        }
    }
}

void CCategoryTree::SelectParentOfCurrent()
{
    if (!tree)
        return;
    const TreeItem current = tree->GetSelectedItem();
    if (const TreeItem parent = current ? tree->GetParentItem(current) : TreeItem())
        tree->SelectItem(parent);
}

} // namespace vt
