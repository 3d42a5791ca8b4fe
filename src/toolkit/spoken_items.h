#pragma once

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

namespace kvarelon {

// A widget whose content a screen reader walks item by item, each item one sentence, one of
// them current: the spoken list laid over the chart, the table of the family window.
class TSpokenItemsSource {
public:
    virtual int SpokenCount() const = 0;
    virtual QString SpokenText(int index) const = 0;
    // The current item, or -1 before the user has chosen one.
    virtual int SpokenCurrent() const = 0;
    // Where the item is shown, in the widget's own coordinates.
    virtual QRect SpokenRect(int index) const = 0;

    // Tells a screen reader that the item at index is now the current one (a focus event on
    // the item, which Orca speaks); nothing while the widget has no keyboard focus.
    static void AnnounceCurrent(QWidget& widget, int index);
    // The items were replaced: a screen reader forgets the old ones.
    static void ItemsReplaced(QWidget& widget);

protected:
    ~TSpokenItemsSource() = default;
};

// What a screen reader reads of such a widget: its name and description, and the items as its
// children, each named by its sentence. As a list (Orca: "имя. List with 77 items."), or as a
// table of one column, one cell per item: Orca reads a table's row by asking the table for
// every cell of it, a sentence per row is then one utterance, and a table's size comes from
// the table without walking its rows.
class TSpokenItemsAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    // role is QAccessible::List or QAccessible::Table; widget is also the source.
    TSpokenItemsAccessible(QWidget* widget, QAccessible::Role role);
    ~TSpokenItemsAccessible() override;

    void* interface_cast(QAccessible::InterfaceType type) override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    // Forgets the interfaces of the items, which are made again when asked for.
    void Forget();

    // The table of one column.
    QAccessibleInterface* cellAt(int row, int column) const override;
    QAccessibleInterface* caption() const override;
    QAccessibleInterface* summary() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int columnCount() const override;
    int rowCount() const override;
    int selectedCellCount() const override;
    int selectedColumnCount() const override;
    int selectedRowCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QList<int> selectedColumns() const override;
    QList<int> selectedRows() const override;
    bool isColumnSelected(int column) const override;
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int column) override;
    bool unselectRow(int row) override;
    bool unselectColumn(int column) override;
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

private:
    // Null while the widget is being destroyed.
    const TSpokenItemsSource* Source() const;

    QAccessible::Role role_;
    mutable QHash<int, QAccessible::Id> items_;
};

// One item: a list item, or a cell of the table of one column.
class TSpokenItemAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    TSpokenItemAccessible(QWidget* widget, int index, QAccessible::Role role);

    int Index() const { return index_; }
    QWidget* Widget() const { return widget_; }

    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text type) const override;
    void setText(QAccessible::Text type, const QString& text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    bool isSelected() const override;
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override;
    int columnIndex() const override;
    int rowIndex() const override;
    int columnExtent() const override;
    int rowExtent() const override;
    QAccessibleInterface* table() const override;

private:
    const TSpokenItemsSource* Source() const;

    QPointer<QWidget> widget_;
    int index_;
    QAccessible::Role role_;
};

} // namespace kvarelon
