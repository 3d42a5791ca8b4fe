#pragma once

#include "dialogs/fixed_dialog.h"
#include "list/birth_entry.h"

#include <QAbstractListModel>
#include <QByteArray>
#include <QListView>

#include <vector>

class QLabel;
class QFrame;
class QPushButton;

namespace kvarelon {

class TBirthList;
struct TChartState;

// The entries of a birth-date list as rows of text, read from the list itself when a row is
// shown: nothing is kept per row.
class TBirthListModel : public QAbstractListModel {
public:
    explicit TBirthListModel(const TBirthList& list, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The list changes only between these calls, so that the views follow it.
    using QAbstractListModel::beginInsertRows;
    using QAbstractListModel::beginRemoveRows;
    using QAbstractListModel::beginResetModel;
    using QAbstractListModel::endInsertRows;
    using QAbstractListModel::endRemoveRows;
    using QAbstractListModel::endResetModel;

private:
    const TBirthList& list_;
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

// "Выбор данных для расчета": the list chooser. Its ListBox1 shows the birth-date list one
// entry per row; the user picks a person, sorts the list three ways or deletes entries. The
// dialog is created once and only hidden, so the selected row and the first visible row
// carry over from one opening to the next.
//
// The entries live in the TBirthList given to the constructor; every change of the list goes
// through this dialog, which tells ListBox1's model of each change; the rows are read from
// the list when they are shown.
//
// The caller sets ListChoiceMade to 0 before showing the dialog; afterwards ListChoiceMade = 1
// together with a selected row is the choice.
class TDialog3 : public TFixedDialog {
    Q_OBJECT
public:
    TDialog3(TChartState& state, TBirthList& list);

    const TBirthList& List() const { return list_; }

    // The selected row, -1 when none.
    int ItemIndex() const;
    void SetItemIndex(int index);
    // The first visible row.
    int TopIndex() const;
    void SetTopIndex(int index);

    // Adds one entry to the list (at its place in the list's order when the sorted mode is
    // on). The selected row stays on the same entry.
    void AddEntry(const QByteArray& entry);
    // Replaces the whole list, as loading a list file does; no row is selected afterwards.
    void ReplaceEntries(std::vector<QByteArray> entries);

    // Handlers named after the control and the event.
    void OKBtnClick();
    void CancelBtnClick();
    void ListBox1Enter();
    void Button1Click(); // sort by name
    void Button2Click(); // sort by birthday within the year
    void Button3Click(); // sort by age, the oldest first
    void Button4Click(); // delete the selected entry

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    TListBox* ListBox1 = nullptr;
    QFrame* Bevel1 = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QFrame* Bevel3 = nullptr;
    QPushButton* Button4 = nullptr;
    QLabel* Label4 = nullptr;
    QFrame* Bevel2 = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SortBy(TSortKey key);
    // Selects the row and scrolls to the first visible row after the whole list has changed.
    void ShowAllRows(int itemIndex, int topIndex);

    TChartState& state_;
    TBirthList& list_;
    TBirthListModel* rows_ = nullptr;
};

} // namespace kvarelon
