#pragma once

#include "dialogs/fixed_dialog.h"
#include "list/birth_entry.h"

#include <QAbstractListModel>
#include <QListView>

class QAction;
class QLabel;
class QFrame;
class QPushButton;

namespace kvarelon {

class TBirthListDocument;
class TToolkit;

// The entries of a birth-date list document as rows of text, read from the document when a row
// is shown: nothing is kept per row. The rows follow the document's signals; a sort resets
// them.
class TBirthListModel : public QAbstractListModel {
public:
    explicit TBirthListModel(const TBirthListDocument& list, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    const TBirthListDocument& list_;
};

// One row of a TListBox, for reading its text.
class TListBoxRow {
public:
    TListBoxRow(const QAbstractItemModel& model, int row) : index_(model.index(row, 0)) {}
    QString text() const { return index_.data(Qt::DisplayRole).toString(); }
    const QModelIndex& Index() const { return index_; }
    const TListBoxRow* operator->() const { return this; }

private:
    QModelIndex index_;
};

// A list box of text rows over a model, read row by row as a classic list box is.
class TListBox : public QListView {
public:
    using QListView::QListView;

    int count() const { return model() != nullptr ? model()->rowCount() : 0; }
    TListBoxRow item(int row) const { return TListBoxRow(*model(), row); }
    QRect visualItemRect(const TListBoxRow& row) const { return visualRect(row.Index()); }
};

// "Выбор данных для расчета": the list chooser. Its entriesList shows the birth-date list one
// entry per row; the user picks a person, sorts the list three ways or deletes entries. The
// dialog is created once and only hidden, so the selected row and the first visible row
// carry over from one opening to the next.
//
// The dialog is a view of the list document given to the constructor: entriesList's rows follow
// the document, and a list loaded into it shows with no row selected, from its first row.
class TListChooserDialog : public TFixedDialog {
    Q_OBJECT
public:
    explicit TListChooserDialog(TBirthListDocument& list);

    TBirthListDocument& Document() const { return list_; }

    // Shows the dialog modally through the toolkit. The answer is the selected row when the
    // dialog ended with a choice ("Выбрать" with a row, or the list entered with a row selected
    // and that row still selected at the end), otherwise -1.
    int Choose(TToolkit& toolkit);

    // The selected row, -1 when none.
    int ItemIndex() const;
    void SetItemIndex(int index);
    // The first visible row.
    int TopIndex() const;
    void SetTopIndex(int index);

    // Handlers named after the control and the event.
    void ChooseButtonClick();
    void CancelButtonClick();
    void EntriesListEnter();
    void SortByNameButtonClick();     // sort by name
    void SortByBirthdayButtonClick(); // sort by birthday within the year
    void SortByAgeButtonClick();      // sort by age, the oldest first
    void DeleteButtonClick();         // delete the selected entry
    // Ctrl+Z and Ctrl+Shift+Z: the list's last edit undone, or the last undone one redone. An
    // entry that comes back is selected at its row; an undone or redone sort keeps the
    // selection and the first visible row at their indexes, as a sort does.
    void UndoKeyPress();
    void RedoKeyPress();

    QLabel* dateColumnLabel = nullptr;
    QLabel* nameColumnLabel = nullptr;
    TListBox* entriesList = nullptr;
    QFrame* sortFrame = nullptr;
    QLabel* sortLabel = nullptr;
    QPushButton* sortByNameButton = nullptr;
    QPushButton* sortByBirthdayButton = nullptr;
    QPushButton* sortByAgeButton = nullptr;
    QFrame* deleteFrame = nullptr;
    QPushButton* deleteButton = nullptr;
    QLabel* deleteLabel = nullptr;
    QFrame* answerFrame = nullptr;
    QPushButton* chooseButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QAction* undoAction = nullptr;
    QAction* redoAction = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SortBy(TSortKey key);
    // Runs the undo or redo of the document and shows its outcome.
    void TakeBack(void (TBirthListDocument::*step)());
    // Makes the row the list's keyboard focus stands on (or the first row in sight) the selected
    // row.
    void SelectFocusedRow();
    // Selects the row and scrolls to the first visible row after the whole list has changed.
    void ShowAllRows(int itemIndex, int topIndex);

    TBirthListDocument& list_;
    TBirthListModel* rows_ = nullptr;
    // Set by a choice during one opening of Choose; a choice counts only with a selected row.
    bool choiceMade_ = false;
};

} // namespace kvarelon
