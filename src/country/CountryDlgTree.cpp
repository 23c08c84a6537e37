// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
// The country screen's side of the category tree (CCategoryTree): the choice of a subcategory
// opens its data screen or the map.
#include "country/CountryDlg.h"

#include "data/CountryDb.h"
#include "map/ShowCountryMap.h"

namespace vt {

void CCountryDlg::OnTreeSelChanged()
{
    marks.HideLists();
    if (const TreeItem leaf = categories.OnSelChanged()) {
        ChooseLeaf(leaf);
        categories.Highlight(leaf);
    }
}

void CCountryDlg::OnTreeReturn()
{
    CTreeCtrl* tree = categories.Control();
    if (!tree)
        return;
    if (!tree->GetSelectedItem()) {
        tree->SelectItem(categories.CategoryItem(1)); // runs OnTreeSelChanged
        return;
    }
    // A data screen or map left with Escape: the same item opens it again. The remembered
    // parent stays remembered, so a category chosen again changes nothing.
    OnTreeSelChanged();
}

void CCountryDlg::OnTreeItemExpanded()
{
    categories.OnItemExpanded();
    marks.HideLists();
}

void CCountryDlg::ChooseLeaf(TreeItem leaf)
{
    const CTreeCtrl& tree = *categories.Control();
    const QString text = tree.GetItemText(leaf);
    if (text == CCategoryTree::kMapItem) {
        if (stepper.Index() >= 0)
            ShowMap();
        return;
    }
    const TreeItem parent = tree.GetParentItem(leaf);
    // A category without subcategories has no data screen of its own.
    if (!parent)
        return;
    ComposeDataScreen(tree.GetItemText(parent), text, int(tree.GetItemData(leaf)));
    marks.AddHistory(CurrentScreenRef());
    SwitchMode(true);
}

void CCountryDlg::ShowMap()
{
    // The screen stays as it was whatever the viewer did; no history entry either way.
    if (db)
        ShowCountryMap(*this, *db, stepper.Index());
}

} // namespace vt
