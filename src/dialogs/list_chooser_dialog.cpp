#include "dialogs/list_chooser_dialog.h"

#include "list/birth_list_document.h"
#include "toolkit/toolkit.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>

namespace kvarelon {

namespace {

constexpr int RowHeight = 16;

// Rows of a fixed height, whatever the font asks for.
class TFixedRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), RowHeight);
    }
};

// The date prefix of an entry, its first 18 characters: day, month, year and hour.
constexpr int DatePrefixLength = 18;

// Draws each row's single entry text in the two places the headings above the list give: the
// date prefix under "дата рождения" and the rest, the name, under "имя человека". The rows stay
// plain texts; only where their parts are drawn follows the headings.
class TEntryColumnsDelegate : public TFixedRowDelegate {
public:
    TEntryColumnsDelegate(QAbstractItemView& view, const QLabel& dateHeading,
                          const QLabel& nameHeading)
        : TFixedRowDelegate(&view), view_(view), dateHeading_(dateHeading),
          nameHeading_(nameHeading) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem row(option);
        initStyleOption(&row, index);
        const QString text = row.text;
        row.text.clear();
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        // Background, selection and focus as the style draws them, without the text.
        style->drawControl(QStyle::CE_ItemViewItem, &row, painter, widget);

        const int dateLeft = ViewportX(dateHeading_);
        const int nameLeft = ViewportX(nameHeading_);
        const bool selected = (option.state & QStyle::State_Selected) != 0;
        painter->save();
        painter->setFont(row.font);
        painter->setPen(row.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
        const QRect band = option.rect;
        painter->drawText(QRect(dateLeft, band.top(), band.right() - dateLeft + 1, band.height()),
                          flags, text.left(DatePrefixLength));
        if (text.size() > DatePrefixLength)
            painter->drawText(
                QRect(nameLeft, band.top(), band.right() - nameLeft + 1, band.height()), flags,
                text.mid(DatePrefixLength));
        painter->restore();
    }

private:
    // Where a heading's text starts, in the coordinates of the list's rows, which scroll.
    int ViewportX(const QLabel& heading) const {
        const QWidget* window = heading.window();
        return heading.mapTo(window, QPoint(0, 0)).x() -
               view_.viewport()->mapTo(window, QPoint(0, 0)).x() -
               view_.horizontalScrollBar()->value();
    }

    QAbstractItemView& view_;
    const QLabel& dateHeading_;
    const QLabel& nameHeading_;
};

} // namespace

TBirthListModel::TBirthListModel(const TBirthListDocument& list, QObject* parent)
    : QAbstractListModel(parent), list_(list) {
    // Inserting a row where the document puts the entry moves a view's selection along with
    // the selected entry.
    connect(&list, &TBirthListDocument::EntryAboutToBeInserted, this,
            [this](int row) { beginInsertRows(QModelIndex(), row, row); });
    connect(&list, &TBirthListDocument::EntryInserted, this, [this] { endInsertRows(); });
    connect(&list, &TBirthListDocument::EntryAboutToBeRemoved, this,
            [this](int row) { beginRemoveRows(QModelIndex(), row, row); });
    connect(&list, &TBirthListDocument::EntryRemoved, this, [this] { endRemoveRows(); });
    // A sort moves every row: the views keep their selection and scroll position by index,
    // not by entry, so the rows are reset rather than moved.
    for (auto [before, after] :
         {std::pair{&TBirthListDocument::EntriesAboutToBeReset, &TBirthListDocument::EntriesReset},
          std::pair{&TBirthListDocument::EntriesAboutToBeSorted,
                    &TBirthListDocument::EntriesSorted}}) {
        connect(&list, before, this, [this] { beginResetModel(); });
        connect(&list, after, this, [this] { endResetModel(); });
    }
}

int TBirthListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : list_.Count();
}

QVariant TBirthListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= list_.Count())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return list_.List().DisplayText(index.row());
    return {};
}

Qt::ItemFlags TBirthListModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

TListChooserDialog::TListChooserDialog(TBirthListDocument& list)
    : TFixedDialog(QStringLiteral("ListChooserDialog"), QStringLiteral("Выбор данных для расчета"),
                   QSize(670, 451)),
      list_(list) {
    sortFrame = AddBevel("sortFrame", QRect(544, 40, 121, 129));
    deleteFrame = AddBevel("deleteFrame", QRect(544, 192, 121, 78));
    answerFrame = AddBevel("answerFrame", QRect(544, 312, 121, 129));

    dateColumnLabel =
        AddLabel("dateColumnLabel", QStringLiteral("дата рождения"), QRect(16, 3, 98, 16));
    nameColumnLabel =
        AddLabel("nameColumnLabel", QStringLiteral("имя человека"), QRect(224, 3, 90, 16));

    entriesList = new TListBox(this);
    entriesList->setObjectName(QStringLiteral("entriesList"));
    rows_ = new TBirthListModel(list_, entriesList);
    entriesList->setModel(rows_);
    entriesList->setGeometry(8, 24, 529, 417);
    entriesList->setSelectionMode(QAbstractItemView::SingleSelection);
    entriesList->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    entriesList->setUniformItemSizes(true);
    entriesList->setItemDelegate(
        new TEntryColumnsDelegate(*entriesList, *dateColumnLabel, *nameColumnLabel));
    entriesList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    entriesList->installEventFilter(this);

    sortLabel = AddLabel("sortLabel", QStringLiteral("сортировать:"), QRect(552, 48, 100, 16));
    sortLabel->setFont(DialogFont(15, {.Bold = true}));
    sortByNameButton =
        AddButton("sortByNameButton", QStringLiteral("по &алфавиту"), QRect(552, 72, 105, 27));
    sortByBirthdayButton = AddButton("sortByBirthdayButton", QStringLiteral("по &дню рожд."),
                                     QRect(552, 104, 105, 27));
    sortByAgeButton =
        AddButton("sortByAgeButton", QStringLiteral("по &возрасту"), QRect(552, 136, 105, 27));
    deleteButton = AddButton("deleteButton", QStringLiteral("&Удалить"), QRect(552, 200, 105, 27));
    deleteLabel = AddLabel("deleteLabel", QStringLiteral("удалить строку из списка"),
                           QRect(552, 232, 105, 32));
    deleteLabel->setWordWrap(true);

    chooseButton = AddButton("chooseButton", QStringLiteral("Выбрать"), QRect(552, 320, 106, 65));
    chooseButton->setFont(DialogFont(16, {.Bold = true}));
    cancelButton = AddButton("cancelButton", QStringLiteral("Отмена"), QRect(551, 390, 106, 45));
    SetDefaultButton(chooseButton);
    SetCancelButton(cancelButton);

    setTabOrder(chooseButton, cancelButton);
    setTabOrder(cancelButton, entriesList);
    setTabOrder(entriesList, sortByNameButton);
    setTabOrder(sortByNameButton, sortByBirthdayButton);
    setTabOrder(sortByBirthdayButton, sortByAgeButton);
    setTabOrder(sortByAgeButton, deleteButton);
    chooseButton->setFocus();

    connect(chooseButton, &QPushButton::clicked, this, &TListChooserDialog::ChooseButtonClick);
    connect(cancelButton, &QPushButton::clicked, this, &TListChooserDialog::CancelButtonClick);
    connect(sortByNameButton, &QPushButton::clicked, this,
            &TListChooserDialog::SortByNameButtonClick);
    connect(sortByBirthdayButton, &QPushButton::clicked, this,
            &TListChooserDialog::SortByBirthdayButtonClick);
    connect(sortByAgeButton, &QPushButton::clicked, this,
            &TListChooserDialog::SortByAgeButtonClick);
    connect(deleteButton, &QPushButton::clicked, this, &TListChooserDialog::DeleteButtonClick);

    // The keys of the window's "Отменить" and "Повторить", for the edits made here.
    undoAction = new QAction(this);
    undoAction->setObjectName(QStringLiteral("undoAction"));
    undoAction->setShortcuts(QKeySequence::Undo);
    addAction(undoAction);
    connect(undoAction, &QAction::triggered, this, &TListChooserDialog::UndoKeyPress);
    redoAction = new QAction(this);
    redoAction->setObjectName(QStringLiteral("redoAction"));
    redoAction->setShortcuts(QKeySequence::Redo);
    addAction(redoAction);
    connect(redoAction, &QAction::triggered, this, &TListChooserDialog::RedoKeyPress);

    // A list loaded into the document shows from its first row, with no row selected.
    connect(&list_, &TBirthListDocument::EntriesAboutToBeReset, this,
            [this] { entriesList->setUpdatesEnabled(false); });
    connect(&list_, &TBirthListDocument::EntriesReset, this, [this] { ShowAllRows(-1, 0); });

    ShowAllRows(-1, 0);
}

int TListChooserDialog::Choose(TToolkit& toolkit) {
    choiceMade_ = false;
    toolkit.ShowModal(*this);
    const int row = ItemIndex();
    return choiceMade_ && row >= 0 ? row : -1;
}

int TListChooserDialog::ItemIndex() const {
    const QModelIndexList selected = entriesList->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.constFirst().row();
}

void TListChooserDialog::SetItemIndex(int index) {
    QItemSelectionModel* selection = entriesList->selectionModel();
    if (index >= 0 && index < entriesList->count()) {
        selection->setCurrentIndex(rows_->index(index), QItemSelectionModel::ClearAndSelect);
    } else {
        entriesList->clearSelection();
        selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::ClearAndSelect);
    }
}

int TListChooserDialog::TopIndex() const {
    // Scrolling goes by whole rows, so the scroll bar counts rows.
    return entriesList->verticalScrollBar()->value();
}

void TListChooserDialog::SetTopIndex(int index) {
    // The view lays its rows out lazily; the scroll range is only right after a layout.
    entriesList->doItemsLayout();
    entriesList->verticalScrollBar()->setValue(index);
}

void TListChooserDialog::ShowAllRows(int itemIndex, int topIndex) {
    entriesList->setUpdatesEnabled(false);
    SetItemIndex(itemIndex);
    SetTopIndex(topIndex);
    entriesList->setUpdatesEnabled(true);
}

void TListChooserDialog::ChooseButtonClick() {
    if (ItemIndex() >= 0)
        choiceMade_ = true;
    accept();
}

void TListChooserDialog::CancelButtonClick() {
    choiceMade_ = false;
    reject();
}

void TListChooserDialog::EntriesListEnter() {
    if (ItemIndex() >= 0)
        choiceMade_ = true;
}

bool TListChooserDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == entriesList && event->type() == QEvent::FocusIn) {
        // The list is entered by a click or by the Tab key; the focus coming back with the
        // window is not an entry.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            EntriesListEnter();
            // The row the keys stand on in the list is the selected one, so that Enter takes
            // what the keys chose; a click selects the row it hits itself. (A dialog that shows
            // tells its focus widget of the focus before giving it: not the keys' doing.)
            if (reason != Qt::MouseFocusReason && entriesList->hasFocus())
                SelectFocusedRow();
        }
    }
    return TFixedDialog::eventFilter(watched, event);
}

void TListChooserDialog::SelectFocusedRow() {
    if (entriesList->count() == 0)
        return;
    QItemSelectionModel* selection = entriesList->selectionModel();
    QModelIndex focused = selection->currentIndex();
    // Without a row of its own the focus goes to the first row in sight.
    if (!focused.isValid())
        focused = rows_->index(std::clamp(TopIndex(), 0, entriesList->count() - 1));
    if (!selection->isSelected(focused) || selection->currentIndex() != focused)
        selection->setCurrentIndex(focused, QItemSelectionModel::ClearAndSelect);
}

void TListChooserDialog::SortByNameButtonClick() {
    SortBy(TSortKey::ByName);
}

void TListChooserDialog::SortByBirthdayButtonClick() {
    SortBy(TSortKey::ByBirthday);
}

void TListChooserDialog::SortByAgeButtonClick() {
    SortBy(TSortKey::ByAge);
}

void TListChooserDialog::SortBy(TSortKey key) {
    const int itemIndex = ItemIndex();
    const int topIndex = TopIndex();
    entriesList->setUpdatesEnabled(false);
    list_.SortBy(key);
    // The selection and the first visible row stay at their indexes, not with their entries.
    ShowAllRows(itemIndex, topIndex);
}

void TListChooserDialog::UndoKeyPress() {
    TakeBack(&TBirthListDocument::Undo);
}

void TListChooserDialog::RedoKeyPress() {
    TakeBack(&TBirthListDocument::Redo);
}

void TListChooserDialog::TakeBack(void (TBirthListDocument::*step)()) {
    const int itemIndex = ItemIndex();
    const int topIndex = TopIndex();
    int inserted = -1;
    bool rearranged = false;
    const QMetaObject::Connection insertion = connect(
        &list_, &TBirthListDocument::EntryInserted, this, [&inserted](int row) { inserted = row; });
    const QMetaObject::Connection sort = connect(&list_, &TBirthListDocument::EntriesSorted, this,
                                                 [&rearranged] { rearranged = true; });
    (list_.*step)();
    disconnect(insertion);
    disconnect(sort);
    if (inserted >= 0) {
        SetItemIndex(inserted);
        entriesList->scrollTo(rows_->index(inserted));
    } else if (rearranged) {
        ShowAllRows(itemIndex, topIndex);
    }
}

void TListChooserDialog::DeleteButtonClick() {
    const int index = ItemIndex();
    if (index < 0)
        return;
    list_.Delete(index);
    // The keys go on from the row that took the deleted one's place (the new last row when the
    // last one went); it is selected only while the keys are in the list.
    const int follower = std::min(index, entriesList->count() - 1);
    if (follower < 0) {
        SetItemIndex(-1);
        return;
    }
    entriesList->selectionModel()->setCurrentIndex(
        rows_->index(follower),
        entriesList->hasFocus() ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Clear);
}

} // namespace kvarelon
