/*
 * Serves the rows of a table view as spoken sentences, read from the model at each call, with no
 * copy kept here that a model change could make stale. Rows are counted under the view's root
 * index, and a row outside the model gives an empty text or rectangle. When the current cell
 * moves, the view scrolls first and then announces the row.
 */
#include "toolkit/sentence_table_view.h"

#include <QStringList>

namespace kvarelon {

TSentenceTableView::TSentenceTableView(QWidget* parent) : QTableView(parent) {}

int TSentenceTableView::SpokenCount() const {
    return model() ? model()->rowCount(rootIndex()) : 0;
}

QString TSentenceTableView::SpokenText(int row) const {
    if (!model() || row < 0 || row >= SpokenCount())
        return QString();
    const QString sentence =
        model()->index(row, 0, rootIndex()).data(Qt::AccessibleTextRole).toString();
    // An empty sentence counts as none. Empty cells are skipped below, so "A", "" and "B" read as
    // "A, B" without a stray comma.
    if (!sentence.isEmpty())
        return sentence;
    QStringList texts;
    for (int column = 0; column < model()->columnCount(rootIndex()); ++column) {
        const QString text = model()->index(row, column, rootIndex()).data().toString();
        if (!text.isEmpty())
            texts.push_back(text);
    }
    return texts.join(QStringLiteral(", "));
}

int TSentenceTableView::SpokenCurrent() const {
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

QRect TSentenceTableView::SpokenRect(int row) const {
    if (!model() || row < 0 || row >= SpokenCount())
        return QRect();
    const int columns = model()->columnCount(rootIndex());
    QRect shown;
    for (int column = 0; column < columns; ++column)
        shown |= visualRect(model()->index(row, column, rootIndex()));
    // From the viewport's coordinates to the table's.
    return shown.translated(viewport()->pos());
}

void TSentenceTableView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // Scrolls the row into view first, so that it is shown when it is read.
    QAbstractItemView::currentChanged(current, previous);
    if (current.isValid())
        AnnounceCurrent(*this, current.row());
}

void TSentenceTableView::selectionChanged(const QItemSelection& selected,
                                          const QItemSelection& deselected) {
    // Goes past QTableView to its base, as currentChanged does: QTableView's version would add its
    // own announcements, while the base still repaints the changed selection.
    QAbstractItemView::selectionChanged(selected, deselected);
}

} // namespace kvarelon
