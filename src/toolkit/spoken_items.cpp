/*
 * Presents a widget's sentences to screen readers as a tree one level deep: a list or table object
 * with one child object per item. Texts, rectangles and the current index are asked of the widget
 * at each call, so a child holds a position and not its content. Children are made on first
 * request, registered with Qt and remembered by id. Forget drops them when the model changes, when
 * the items are replaced and when the parent object goes.
 */
#include "toolkit/spoken_items.h"

#include <QWidget>
#include <QWindow>

namespace kvarelon {

namespace {

// The source of a widget that is one; null for any other widget, and while a source widget is
// being destroyed (its own part is gone by then).
const TSpokenItemsSource* SourceOf(const QWidget* widget) {
    // QWidget and the source are unrelated bases that meet only in the concrete widget, so the
    // link between them has to be found at run time.
    return dynamic_cast<const TSpokenItemsSource*>(widget);
}

} // namespace

void TSpokenItemsSource::AnnounceCurrent(QWidget& widget, int index) {
    if (!widget.hasFocus() || index < 0)
        return;
    QAccessibleEvent event(&widget, QAccessible::Focus);
    // Qt finds the item by passing this number to the child() of the widget's interface, so both
    // must count the items alike.
    event.setChild(index);
    QAccessible::updateAccessibility(&event);
}

void TSpokenItemsSource::ItemsReplaced(QWidget& widget) {
    // A widget whose interface is of another kind, or that has none, is passed over.
    if (auto* spoken =
            dynamic_cast<TSpokenItemsAccessible*>(QAccessible::queryAccessibleInterface(&widget)))
        spoken->Forget();
}

TSpokenItemsAccessible::TSpokenItemsAccessible(QWidget* widget, QAccessible::Role role)
    : QAccessibleWidget(widget, role), role_(role) {}

TSpokenItemsAccessible::~TSpokenItemsAccessible() {
    // The registered items belong to Qt's registry and not to this object, so they would outlive
    // it if they were not deleted here.
    Forget();
}

const TSpokenItemsSource* TSpokenItemsAccessible::Source() const {
    return SourceOf(widget());
}

void* TSpokenItemsAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The class inherits the table interface in both roles but offers it in the table role alone.
    // The cast comes before the change to void*, because the bases of one object lie at different
    // addresses.
    if (type == QAccessible::TableInterface && role_ == QAccessible::Table)
        return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

int TSpokenItemsAccessible::childCount() const {
    const TSpokenItemsSource* source = Source();
    return source ? source->SpokenCount() : 0;
}

QAccessibleInterface* TSpokenItemsAccessible::child(int index) const {
    if (index < 0 || index >= childCount())
        return nullptr;
    // An item asked for again is the same object under the same id, until Forget is called.
    if (const auto found = items_.constFind(index); found != items_.constEnd())
        return QAccessible::accessibleInterface(*found);
    auto* item = new TSpokenItemAccessible(
        widget(), index, role_ == QAccessible::Table ? QAccessible::Cell : QAccessible::ListItem);
    items_.insert(index, QAccessible::registerAccessibleInterface(item));
    return item;
}

int TSpokenItemsAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const auto* item = dynamic_cast<const TSpokenItemAccessible*>(child);
    // An item kept from before the content shrank is refused too: with 5 items left, the one of
    // index 5 is no longer valid and gives -1.
    if (!item || item->Widget() != widget() || !item->isValid())
        return -1;
    return item->Index();
}

QAccessibleInterface* TSpokenItemsAccessible::childAt(int x, int y) const {
    const TSpokenItemsSource* source = Source();
    if (!source)
        return nullptr;
    // The point comes in screen coordinates and SpokenRect answers in the widget's, so it is
    // mapped once before the search. The first item that holds it wins.
    const QPoint point = widget()->mapFromGlobal(QPoint(x, y));
    for (int index = 0; index < source->SpokenCount(); ++index) {
        if (source->SpokenRect(index).contains(point))
            return child(index);
    }
    return nullptr;
}

QAccessibleInterface* TSpokenItemsAccessible::focusChild() const {
    const TSpokenItemsSource* source = Source();
    if (!source || !widget()->hasFocus())
        return nullptr;
    // Before anything is current this passes -1, which child() turns into null.
    return child(source->SpokenCurrent());
}

void TSpokenItemsAccessible::Forget() {
    // Deleting by id destroys the object as well, so a pointer got earlier from child() must not
    // be used afterwards. The map is cleared with them, or child() would go on looking up dead
    // ids.
    for (const QAccessible::Id id : std::as_const(items_))
        QAccessible::deleteAccessibleInterface(id);
    items_.clear();
}

QAccessibleInterface* TSpokenItemsAccessible::cellAt(int row, int column) const {
    return column == 0 ? child(row) : nullptr;
}

QAccessibleInterface* TSpokenItemsAccessible::caption() const {
    return nullptr;
}

QAccessibleInterface* TSpokenItemsAccessible::summary() const {
    return nullptr;
}

QString TSpokenItemsAccessible::columnDescription(int) const {
    return QString();
}

QString TSpokenItemsAccessible::rowDescription(int) const {
    return QString();
}

int TSpokenItemsAccessible::columnCount() const {
    return 1;
}

int TSpokenItemsAccessible::rowCount() const {
    return childCount();
}

// The current item is the one selected.
int TSpokenItemsAccessible::selectedCellCount() const {
    return selectedRowCount();
}

int TSpokenItemsAccessible::selectedColumnCount() const {
    return 0;
}

int TSpokenItemsAccessible::selectedRowCount() const {
    return static_cast<int>(selectedRows().size());
}

QList<QAccessibleInterface*> TSpokenItemsAccessible::selectedCells() const {
    QList<QAccessibleInterface*> cells;
    for (const int row : selectedRows())
        cells.push_back(child(row));
    return cells;
}

QList<int> TSpokenItemsAccessible::selectedColumns() const {
    return {};
}

// The other answers about selected rows and cells are built on this one. It holds one row at most,
// and none when the current index lies past the end: index 7 of 7 items gives an empty list.
QList<int> TSpokenItemsAccessible::selectedRows() const {
    const TSpokenItemsSource* source = Source();
    const int current = source ? source->SpokenCurrent() : -1;
    if (current < 0 || current >= childCount())
        return {};
    return {current};
}

bool TSpokenItemsAccessible::isColumnSelected(int) const {
    return false;
}

bool TSpokenItemsAccessible::isRowSelected(int row) const {
    return selectedRows().contains(row);
}

// The selection follows the keyboard alone.
bool TSpokenItemsAccessible::selectRow(int) {
    return false;
}

bool TSpokenItemsAccessible::selectColumn(int) {
    return false;
}

bool TSpokenItemsAccessible::unselectRow(int) {
    return false;
}

bool TSpokenItemsAccessible::unselectColumn(int) {
    return false;
}

// A table view tells of every change of its model: rows, cells and a whole new model alike.
void TSpokenItemsAccessible::modelChange(QAccessibleTableModelChangeEvent*) {
    Forget();
}

TSpokenItemAccessible::TSpokenItemAccessible(QWidget* widget, int index, QAccessible::Role role)
    : widget_(widget), index_(index), role_(role) {}

const TSpokenItemsSource* TSpokenItemAccessible::Source() const {
    return SourceOf(widget_.data());
}

bool TSpokenItemAccessible::isValid() const {
    const TSpokenItemsSource* source = Source();
    // Only the upper bound is tested, since child() makes no item with a negative index.
    return source && index_ < source->SpokenCount();
}

QObject* TSpokenItemAccessible::object() const {
    return nullptr;
}

QWindow* TSpokenItemAccessible::window() const {
    // The handle belongs to the top-level window, and is null until that window has been created
    // in the window system.
    return widget_ ? widget_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* TSpokenItemAccessible::parent() const {
    return widget_ ? QAccessible::queryAccessibleInterface(widget_.data()) : nullptr;
}

QAccessibleInterface* TSpokenItemAccessible::child(int) const {
    return nullptr;
}

int TSpokenItemAccessible::childCount() const {
    return 0;
}

int TSpokenItemAccessible::indexOfChild(const QAccessibleInterface*) const {
    return -1;
}

QAccessibleInterface* TSpokenItemAccessible::childAt(int, int) const {
    return nullptr;
}

QString TSpokenItemAccessible::text(QAccessible::Text type) const {
    if (type != QAccessible::Name || !isValid())
        return QString();
    // isValid() has just found the source, so it is used here without another null test; rect()
    // and state() rely on the same order.
    return Source()->SpokenText(index_);
}

void TSpokenItemAccessible::setText(QAccessible::Text, const QString&) {}

QRect TSpokenItemAccessible::rect() const {
    if (!isValid())
        return QRect();
    const QRect shown = Source()->SpokenRect(index_);
    // Only the corner is mapped and the size stays: an item at (0, 40) in a widget placed at (100,
    // 200) on the screen is reported at (100, 240).
    return QRect(widget_->mapToGlobal(shown.topLeft()), shown.size());
}

QAccessible::Role TSpokenItemAccessible::role() const {
    return role_;
}

QAccessible::State TSpokenItemAccessible::state() const {
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    // The current item stays selected when the widget loses the keyboard focus, but is then no
    // longer focused.
    const bool current = Source()->SpokenCurrent() == index_;
    state.focusable = true;
    state.focused = current && widget_->hasFocus();
    state.selectable = true;
    state.selected = current;
    state.invisible = !widget_->isVisible();
    // An item scrolled out of view is offscreen without being invisible: one that starts at y =
    // 500 in a widget 300 high does not meet the widget's rectangle.
    state.offscreen = !Source()->SpokenRect(index_).intersects(widget_->rect());
    return state;
}

void* TSpokenItemAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableCellInterface && role_ == QAccessible::Cell)
        return static_cast<QAccessibleTableCellInterface*>(this);
    return nullptr;
}

bool TSpokenItemAccessible::isSelected() const {
    return state().selected;
}

QList<QAccessibleInterface*> TSpokenItemAccessible::columnHeaderCells() const {
    return {};
}

QList<QAccessibleInterface*> TSpokenItemAccessible::rowHeaderCells() const {
    return {};
}

int TSpokenItemAccessible::columnIndex() const {
    return 0;
}

int TSpokenItemAccessible::rowIndex() const {
    // With one cell to a row, the item's index is its row number, which matches cellAt(row, 0) of
    // the parent.
    return index_;
}

int TSpokenItemAccessible::columnExtent() const {
    return 1;
}

int TSpokenItemAccessible::rowExtent() const {
    return 1;
}

QAccessibleInterface* TSpokenItemAccessible::table() const {
    // The parent's interface is the table itself; once the widget is gone this gives null.
    return parent();
}

} // namespace kvarelon
