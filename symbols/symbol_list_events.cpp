// The Symbol Manager's list: selection by click, the right-click menu, Delete, double-click,
// live reordering while a row is dragged, and the header filter that keeps the columns
// from being resized.

#include <algorithm>
#include <cstddef>

#include "platform/common_controls.h"
#include "platform/core/conversions.h"
#include "platform/runtime.h"
#include "symbols/symbol_editor.h"
#include "symbols/symbol_properties.h"
#include "ticker/program.h"

namespace {
constexpr int kLeftButton = 1, kRightButton = 2;
}

// Selects the row under the pointer, or none where HitTest finds no row. DoEvents lets pending
// events run first, and the Loaded check after it stops here once the form is no longer loaded. On
// a right click, Properties and Delete are enabled only while some row is selected.
void SymbolEditor::ListView1_MouseDown(int Button, int, float x, float y) {
    ListView1.setSelectedItem(ListView1.HitTest(x, y));
    runtime().DoEvents();
    if (!Loaded() || Button != kRightButton) return;
    bool any = ScanSelectedRows(MakeSelected::Yes).count > 0;
    PropertiesMenuItem.setEnabled(any);
    DeleteSymbolMenuItem.setEnabled(any);
    PopupMenu(EditorMenu);
}

void SymbolEditor::ListView1_MouseMove(int Button, int, float, float) {
    // A drag begins only with the left button held, at least one row and a selected row.
    // LastItemIndex keeps the last selected row's index for DragOver to compare with.
    int dragged = ScanSelectedRows(MakeSelected::No).last;
    if (dragged == 0 || ListView1.ListItems.Count() == 0 || Button != kLeftButton) return;
    Dragging = true;
    LastItemIndex = std::to_string(dragged);
    ListView1.setDragIcon(Picture1.GetPicture());
    ListView1.Drag(DragActions::vbBeginDrag);
}

void SymbolEditor::ListView1_DragOver(Control&, float, float y, int) {
    HoverY = y;
    ListItemCollection& items = ListView1.ListItems;
    ListItem* firstVisible = ListView1.GetFirstVisible();
    if (Dragging && firstVisible) {
        int count = items.Count();
        int f = firstVisible->Index();
        HoverY = std::max(HoverY, items.item(f).Top());
        // HoverY is held between the tops of the first and last visible rows, so the hit tests
        // below look only inside the visible rows. Example: first visible row 5, MaxItemsPerView
        // 10, 12 rows: 5 - 1 + 10 = 14 is clamped to 12.
        int visible = count <= MaxItemsPerView ? count : MaxItemsPerView;
        int lastVisible = std::clamp(f - 1 + visible, f, count);
        HoverY = std::min(HoverY, items.item(lastVisible).Top());
        // Every hit test is made afresh at the rows' left edge: a scroll changes the row
        // the next one finds, and the pointer's x plays no part.
        float left = items.item(1).Left();
        auto rowUnderPointer = [&] {
            ListItem* hit = ListView1.HitTest(left, HoverY);
            return hit ? hit->Index() : 0;
        };
        int h = rowUnderPointer();
        // Showing the row above and then the row below the hovered one scrolls the list a row at
        // its edges; rows 1 and count have no neighbour on that side and stand for themselves.
        if (h > 0) items.item(h == 1 ? 1 : h - 1).EnsureVisible();
        h = rowUnderPointer();
        if (h > 0) items.item(h == count ? h : h + 1).EnsureVisible();
        // Leaves the last selected row as the SelectedItem.
        ScanSelectedRows(MakeSelected::Yes);
        ListItem* selected = ListView1.SelectedItem();
        if (selected) {
            int d = selected->Index();
            // The row moves only while its index differs from LastItemIndex, which holds the row
            // under the pointer at the step before; each call moves it one place.
            if (TextToLong(LastItemIndex).value_or(0) != d) MoveDraggedRow(d, rowUnderPointer());
            ListItem* moved = ListView1.SelectedItem();
            int next = moved->Index() == items.Count() ? moved->Index() : moved->Index() + 1;
            items.item(next).EnsureVisible();
            LastItemIndex = std::to_string(rowUnderPointer());
        }
    }
    ListView1.SetFocus();
}

// One place toward the row under the pointer: a copy of the dragged row goes in on that
// side and the row itself goes, so the copy is the one left selected.
void SymbolEditor::MoveDraggedRow(int d, int towards) {
    ListItemCollection& items = ListView1.ListItems;
    std::string text = items.item(d).Text();
    std::string name = items.item(d).ListSubItems.item(1).Text();
    // The copy goes in at d - 1, which pushes the dragged row down to d + 1, where it is removed.
    // Example: d = 4 puts the copy at 3 and removes row 5.
    if (towards < d) {
        items.Add(d - 1, text).ListSubItems.Add(name);
        bool removedLast = d + 1 == items.Count();
        items.Remove(d + 1);
        int selected = ListView1.SelectedItem()->Index();
        ListView1.setSelectedItem(&items.item(removedLast ? selected - 1 : selected - 2));
    } else {
        bool last = d == items.Count();
        // Removing the row at d brings the copy from d + 2 to d + 1. The last row instead gets its
        // copy at d and loses itself at d + 1, so it stays last. Example: d = 3 of 5 rows puts the
        // copy at 5, removes 3, and the copy ends at 4.
        items.Add(last ? d : d + 2, text).ListSubItems.Add(name);
        items.Remove(last ? d + 1 : d);
        int selected = ListView1.SelectedItem()->Index();
        ListView1.setSelectedItem(&items.item(selected == items.Count() ? selected : selected + 1));
    }
}

void SymbolEditor::ListView1_DragDrop(Control&, float, float) {
    ListView1.setDropHighlight(nullptr);
    // With Dragging false, later DragOver calls only set the focus.
    Dragging = false;
}

void SymbolEditor::ListView1_ItemClick(ListItem&) { ListView1.setDropHighlight(nullptr); }

void SymbolEditor::ListView1_KeyUp(int& KeyCode, int) {
    bool any = ScanSelectedRows(MakeSelected::Yes).count > 0;
    // Only the SelectedItem goes, which the scan has made the last selected row: one row for each
    // release of Delete.
    if (any && KeyCode == KeyCodes::vbKeyDelete)
        ListView1.ListItems.Remove(ListView1.SelectedItem()->Index());
}

void SymbolEditor::ListView1_DblClick() { program_.symbolProperties().Show(); }

void SymbolEditor::Subclass1_WndProc(uint32_t& Msg, WPARAM& wParam, LPARAM& lParam, LRESULT& Result) {
    User32& user32 = runtime().user32();
    NMHEADER header;
    // Only the fields before pitem are copied: the notify header, iItem and iButton.
    user32.RtlMoveMemory(&header, reinterpret_cast<const void*>(lParam), offsetof(NMHEADER, pitem));
    if (header.hdr.code == HDN_BEGINTRACKA || header.hdr.code == HDN_BEGINTRACKW) {
        // Only the low 16 bits are taken as the column index.
        int column = int(header.iItem & 0xFFFF);
        // A nonzero result to a begin-track notification cancels the resize, so columns 0 and 1
        // keep their widths.
        if (column == 0 || column == 1) Result = -1;
    } else if (header.hdr.code == NM_RCLICK) {
        POINT cursor;
        user32.GetCursorPos(cursor);
        user32.ScreenToClient(header.hdr.hwndFrom, cursor);
        HDHITTESTINFO hit;
        hit.x = cursor.x;
        hit.y = cursor.y;
        // HDM_HITTEST returns the index of the column at the point, or -1 where there is none.
        LRESULT column = user32.SendMessageA(header.hdr.hwndFrom, HDM_HITTEST, 0,
                                             reinterpret_cast<LPARAM>(&hit));
        setCaption("Right Click on Column " + std::to_string(column));
    } else {
        // Any other message goes to the earlier window procedure; the two notifications handled
        // above never reach it.
        Result = Subclass1.CallWndProc(Msg, wParam, lParam);
    }
}
