#pragma once

#include "toolkit/spoken_items.h"

#include <QTableView>

namespace kvarelon {

// A table whose rows a screen reader reads as one sentence each: the model's
// Qt::AccessibleTextRole of the row's first column, or else the row's shown texts joined by
// commas. Qt offers a table cell by cell, and Orca reads a row it moves to as one utterance
// per column ("02.01.2027 13:49." "Берёза, 2.11.1982, 18 ч." "физический." ...); this table
// offers screen readers one column, the row's sentence in its cell (TSpokenItemsAccessible).
class TSentenceTableView : public QTableView, public TSpokenItemsSource {
    Q_OBJECT
public:
    explicit TSentenceTableView(QWidget* parent);

    int SpokenCount() const override;
    QString SpokenText(int row) const override;
    int SpokenCurrent() const override;
    QRect SpokenRect(int row) const override;

protected:
    // The current row is announced as the current cell of the table of one column; Qt's own
    // announcements count the cells of all columns and the header, so they are left out.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;
};

} // namespace kvarelon
