// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

// Controls of a screen, addressed by number through CDialog (ListBox(id), Tree(id), ...).
// All geometry is in device pixels. "Display" coordinates are relative to the top-left corner of
// the 240 x 320 display; "client" coordinates to the control's own top-left corner.
// The dialog owns its controls; the pointers it hands out live as long as the dialog.

#include <QImage>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class QWidget;
class QTreeWidgetItem;

namespace vt {

class CDialog;
struct Notification;

enum class ControlKind
{
    Edit,
    ListBox,
    Text,
    Bitmap,
    Tree,
    Html,
};

// A font described the handheld's way: cell height in pixels (0 = the screen's font) and weight
// (400 normal, 700 bold).
struct FontSpec
{
    int cellHeight = 0;
    int weight = 400;
};

// What every control can do.
class CControl
{
public:
    virtual ~CControl();
    CControl(const CControl&) = delete;
    CControl& operator=(const CControl&) = delete;

    int Id() const { return id; }
    ControlKind Kind() const { return kind; }

    void Show(bool show = true);
    void Hide() { Show(false); }
    bool IsVisible() const; // its own visibility flag (true even while its screen is not in front)
    void Enable(bool enable = true);
    bool IsEnabled() const;
    void RaiseToTop(); // top of the screen's controls
    void SetFocus();
    bool HasFocus() const;
    bool IsTabStop() const { return tabStop; }
    void SetTabStop(bool on) { tabStop = on; }

    QRect WindowRect() const;   // outer rectangle in display coordinates
    QRect ClientRect() const;   // (0, 0, inner width, inner height): without border and scroll bars
    QRect RectInParent() const; // outer rectangle in the screen's client coordinates
    void MoveTo(QPoint clientPos);      // top-left in the screen's client coordinates; size kept
    void Resize(int width, int height); // position kept
    void SetGeometry(const QRect& clientRect);

    void SetFont(FontSpec font);
    void Invalidate();

    // The self-cancelling highlight: inverts the pixels of `clientRect` of this control; doing it
    // again with the same rectangle restores them.
    void InvertRect(const QRect& clientRect);
    bool HasInvertedRect() const;

protected:
    CControl(CDialog& dialog, int controlId, ControlKind controlKind, QWidget* control);
    QWidget* Widget() const;
    void SendNotification(const Notification& n) const;
    CDialog& owner;
    int borderWidth = 0;

private:
    friend class TestAccess;
    int id;
    ControlKind kind;
    QPointer<QWidget> widget; // owned by the screen's client widget
    QWidget* invertOverlay = nullptr;
    bool tabStop = false;
};

// Single-column list box, rows kept in insertion order. A selection change is notified
// (Notify::SelChange) only when the user caused it: a tap on a row (also on the selected row, so
// a row can be opened again), a key while the list has the focus, or Enter or Space on the
// selected row (the desktop keyboard's tap); never when the program selects a row.
// Notify::SetFocus when it gets the focus. The vertical scroll bar shows (with that style) when
// the rows do not fit, and works with the pen.
class CListBox final : public CControl
{
public:
    CListBox(CDialog& dialog, int controlId, QWidget* parent, unsigned styles);

    int AddString(const QString& text);               // index of the new row
    void AddStrings(const QStringList& texts);        // appends them all, one update at the end
    int InsertString(int index, const QString& text); // index < 0 or == count: append
    int DeleteString(int index);                      // rows left, -1 when index is out of range
    void ResetContent();
    int GetCount() const;
    QString GetText(int index) const; // empty when out of range
    int GetCurSel() const;            // -1: none
    int SetCurSel(int index);         // -1 clears; scrolls it into view; no notification; returns
                                      // index, or -1 when it was out of range (selection cleared)
    int GetTopIndex() const;
    void SetTopIndex(int index); // clamped to the rows

    // Selects the first row whose text begins with `prefix` (case-insensitive), searching the rows
    // after `startAfter` to the end, then wrapping to row 0 .. startAfter. startAfter -1 searches
    // from the top. The match is selected and scrolled into view (no notification); returns its
    // index, or -1 with selection and scroll position unchanged. An empty prefix matches the first
    // row searched.
    int SelectString(int startAfter, const QString& prefix);
    // First row whose whole text equals `text` (case-insensitive), searching after `startAfter`
    // and wrapping like SelectString (-1: from the top); -1 when none.
    int FindStringExact(int startAfter, const QString& text) const;

    // Rows beginning with `prefix` (case significant) are commands: a typed character that
    // lands on one selects it without the selection notification, so passing over it does not
    // run it; Enter, Space or a tap chooses it. Empty (the default): every row is chosen so.
    void SetCommandRowPrefix(const QString& prefix);

    // Horizontal extent: the width in pixels over which the list scrolls sideways (only with the
    // horizontal scroll bar style). 0 at start.
    void SetHorizontalExtent(int pixels);
    int GetHorizontalExtent() const;
    // Width in pixels of `text` in the list's font.
    int TextExtent(const QString& text) const;

private:
    int horizontalExtent = 0;
};

// Single-line edit box. Notify::Change on every change of its text (typing, deleting, pasting,
// SetText); Notify::SetFocus when it gets the focus.
class CEdit final : public CControl
{
public:
    CEdit(CDialog& dialog, int controlId, QWidget* parent, unsigned styles);

    QString GetText() const;
    void SetText(const QString& text);
};

// Static text: left-aligned, top-aligned, word-wrapped, "\r\n" breaks lines, "&" shown as is.
class CStatic final : public CControl
{
public:
    CStatic(CDialog& dialog, int controlId, QWidget* parent, const QString& text);

    QString GetText() const;
    void SetText(const QString& text);
};

// Static picture of bitmap style. Showing an image resizes the control to the image's size, its
// top-left corner staying put (so it can hold a large map and be moved with MoveTo).
// With the notify style it reports Notify::Clicked when the pen goes down on it.
class CBitmapCtrl final : public CControl
{
public:
    CBitmapCtrl(CDialog& dialog, int controlId, QWidget* parent, unsigned styles);

    // Image from bitmap resource `id`; a missing resource leaves the control empty (false).
    bool SetBitmap(int resourceId);
    void SetImage(const QImage& image); // a null image empties the control (its size stays)
    QImage GetImage() const;
    bool HasImage() const;
};

// Handle of a tree item; a default-constructed handle is "none".
class TreeItem
{
public:
    TreeItem() = default;
    explicit TreeItem(QTreeWidgetItem* raw) : item(raw) {}
    explicit operator bool() const { return item != nullptr; }
    bool operator==(const TreeItem&) const = default;

private:
    friend class CTreeCtrl;
    QTreeWidgetItem* Raw() const { return item; }
    QTreeWidgetItem* item = nullptr;
};

// A list of 16 x 16 images, built from icon (or bitmap) resources.
class CImageList final
{
public:
    CImageList() = default;
    int AddIcon(int resourceId);  // index of the new image; a missing resource adds an empty image
    int Add(const QImage& image); // scaled to 16 x 16 when it has another size
    int Count() const { return int(images.size()); }
    QImage Image(int index) const;

private:
    std::vector<QImage> images;
};

enum class TreeExpand
{
    Expand,
    Collapse,
    Toggle,
};

// Tree view. Notifications:
// - Notify::TreeSelChanged whenever the current item changes: a tap, a key, MakeCurrent by the
//   program, or a collapse by the user that hides the current item (the collapsed item becomes
//   current first);
// - Notify::TreeClick for a tap on an item (after the change of the current item);
// - Notify::TreeItemExpanded after the user expanded or collapsed an item with its expand button
//   (Notification::item says which); Expand() by the program does not notify;
// - Notify::TreeReturn for Enter or Space while the tree has the focus (a desktop keyboard's way
//   to choose the current item again); a typed letter makes the next visible item that begins
//   with it current (type-ahead), which notifies TreeSelChanged like a tap;
// - Notify::SetFocus.
class CTreeCtrl final : public CControl
{
public:
    CTreeCtrl(CDialog& dialog, int controlId, QWidget* parent, unsigned styles);

    void SetImageList(const CImageList& images); // copied
    TreeItem InsertItem(const QString& text, int image, int selectedImage, std::intptr_t data,
                        TreeItem parent = {}); // at the end of the parent's children (root: none)
    void SetItemImage(TreeItem item, int image, int selectedImage);
    std::intptr_t GetItemData(TreeItem item) const;
    QString GetItemText(TreeItem item) const;
    TreeItem GetParentItem(TreeItem item) const;
    TreeItem GetRootItem() const;               // first root item
    TreeItem GetChildItem(TreeItem item) const; // first child
    TreeItem GetNextSibling(TreeItem item) const;
    TreeItem GetNextVisibleItem(TreeItem item) const; // next item shown below it (expanded parents)
    bool ItemHasChildren(TreeItem item) const;
    bool IsExpanded(TreeItem item) const;
    int GetCount() const;
    TreeItem GetSelectedItem() const; // the current item
    // Makes `item` current (none: no current item); notifies TreeSelChanged when this changes the
    // current item. Returns false for a handle that is not in this tree.
    bool SelectItem(TreeItem item);
    void SelectDropTarget(TreeItem item); // highlight (none: remove)
    TreeItem GetDropHilightItem() const;
    void Expand(TreeItem item, TreeExpand how = TreeExpand::Expand);
    void EnsureVisible(TreeItem item);
    int GetItemImage(TreeItem item) const; // normal image index, -1 for none
    int GetItemSelectedImage(TreeItem item) const;
    QRect GetItemRect(TreeItem item) const;         // in display coordinates; empty when not shown
    QRect GetExpandButtonRect(TreeItem item) const; // display coordinates, where a tap toggles

private:
    bool Owns(TreeItem item) const;
};

// HTML view: shows a complete HTML document (CHtmlDocument, HtmlDocument.h). Never runs scripts,
// never loads anything a document names from the network or the file system (the only images
// are small ones inside the document, "data:" URLs), lays out any document in bounded time
// (BoundedHtml), and links never open anything outside the program (a link to "#name" scrolls
// to that anchor).
class CHtmlView final : public CControl
{
public:
    CHtmlView(CDialog& dialog, int controlId, QWidget* parent);

    void SetHtml(const QString& document); // replaces the whole content, back at the top
    void Clear();
    QString ToPlainText() const;
    void PageUp();
    void PageDown();
    int ScrollPosition() const; // vertical position in pixels
    void SelectAll();
    // The selected text with line breaks as "\r\n"; empty when nothing is selected.
    QString SelectedText() const;
    // Selects the text of characters [start, start + length) of the plain text (tests, automation).
    void SelectRange(int start, int length);
};

} // namespace vt
