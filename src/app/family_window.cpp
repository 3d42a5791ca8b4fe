/*
 * Shows the critical moments of the people of a list over a chosen span of days, draws a person's
 * chart from a row and saves the rows shown as a calendar file. Data runs one way: SetEntries
 * makes the family from the list's entries, Recompute makes the moments from the family and the
 * span, ApplyFilters picks the indices that pass both filters, and UpdateNote counts them. Each
 * step keeps indices into the result of the one before, so a change at one step has to run those
 * after it. The model holds only the picked indices and reads the family and the moments from the
 * window by reference.
 */
#include "app/family_window.h"

#include "app/app_icon.h"
#include "app/calendar_file.h"
#include "charts/chart_items.h"
#include "toolkit/sentence_table_view.h"
#include "toolkit/toolkit.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace kvarelon {

namespace {

// One format for the date field, the span label and the calendar's title, so that a day reads the
// same in each.
const QString DateFormat = QStringLiteral("dd.MM.yyyy");

TCalendarDay CalendarDay(QDate date) {
    return {date.year(), date.month(), date.day()};
}

} // namespace

// The span is half open: First is its first day and End the day after its last, so End - 1 is what
// the user is shown. The start date need not be the first day: a week, a month and a year are
// those that contain it, and only the thirty days begin on it.
TSpanDays SpanDays(TFamilySpan span, QDate start) {
    switch (span) {
    case TFamilySpan::Week: {
        // dayOfWeek runs from 1 for Monday to 7 for Sunday. Wednesday 6 January 2027 gives 1 - 3 =
        // -2 days, Monday the 4th, and End is Monday the 11th; Sunday the 10th gives -6 and the
        // same Monday.
        const QDate monday = start.addDays(1 - start.dayOfWeek());
        return {monday, monday.addDays(7)};
    }
    case TFamilySpan::Month: {
        // The month is added to its first day, not to the start: addMonths cuts a day the next
        // month lacks, so 31 January plus a month would be the end of February and not the first
        // day after January.
        const QDate first(start.year(), start.month(), 1);
        return {first, first.addMonths(1)};
    }
    case TFamilySpan::ThirtyDays:
        // The start counts as the first of the thirty: from 2 January 2027 End is 1 February and
        // the last day is 31 January.
        return {start, start.addDays(30)};
    case TFamilySpan::Year:
        return {QDate(start.year(), 1, 1), QDate(start.year() + 1, 1, 1)};
    }
    // Reached only by a value outside the enum, such as the -1 of a combo box with nothing chosen;
    // the span is then the start day alone.
    return {start, start.addDays(1)};
}

// The rows shown: indices into the window's moments, their texts made when the view asks.
class TFamilyMomentsModel : public QAbstractTableModel {
public:
    // Both references are to fields of the window, which replaces their contents in place; they
    // must outlive the model.
    TFamilyMomentsModel(const TFamily& family, const TFamilyMoments& moments, QObject* parent)
        : QAbstractTableModel(parent), family_(family), moments_(moments) {}

    // The rows are indices into the moments as they stand now, so they have to be set again
    // whenever the moments are replaced. The reset makes the view read everything anew and drops
    // its selection.
    void SetRows(std::vector<std::size_t> rows) {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }
    const std::vector<std::size_t>& Rows() const { return rows_; }

    int rowCount(const QModelIndex& parent) const override {
        // A valid parent is a cell, and cells of a flat table have no children.
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 4; }

    QVariant data(const QModelIndex& index, int role) const override {
        // Only the first column answers with the sentence, as it already covers the whole row.
        const bool spoken = role == Qt::AccessibleTextRole && index.column() == 0;
        if ((role != Qt::DisplayRole && !spoken) || !index.isValid() ||
            static_cast<std::size_t>(index.row()) >= rows_.size())
            return {};
        const std::size_t i = rows_[static_cast<std::size_t>(index.row())];
        if (i >= moments_.Moments.size())
            return {}; // the moments were replaced and the rows are about to be
        const TCriticalMoment& moment = moments_.Moments[i];
        // Members runs parallel to Moments: entry i is the index, in the family, of the person
        // whose moment i is.
        const TFamilyMember& member = family_.Members[moments_.Members[i]];
        // What a screen reader reads of the row, in one sentence: "2 января 2027, 13:49,
        // Берёза, 2.11.1982, 18 ч, физический, из минуса в плюс". The person as words: the
        // caption's "г__" would be read out.
        if (spoken) {
            return QStringLiteral("%1, %2, %3, %4, %5")
                .arg(SpokenDate(moment.Moment, TSpokenYear::Named), ClockTime(moment.Moment),
                     SpokenPerson(member), RhythmName(moment.Rhythm),
                     DirectionName(moment.Crossing));
        }
        switch (index.column()) {
        case 0:
            return RussianDate(moment.Moment) + u' ' + ClockTime(moment.Moment);
        case 1:
            return member.Caption;
        case 2:
            return RhythmName(moment.Rhythm);
        case 3:
            return DirectionName(moment.Crossing);
        }
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return QAbstractTableModel::headerData(section, orientation, role);
        static const QString titles[] = {QStringLiteral("дата и время"), QStringLiteral("человек"),
                                         QStringLiteral("ритм"), QStringLiteral("направление")};
        return section >= 0 && section < 4 ? titles[section] : QString();
    }

private:
    // "Берёза, 2.11.1982, 18 ч": the name and the birth the caption gives.
    static QString SpokenPerson(const TFamilyMember& member) {
        // A person without a name is spoken of by the birth alone, with no leading comma.
        const TBirthData& birth = member.Birth;
        const QString born = QString::number(birth.Day) + u'.' + QString::number(birth.Month) +
                             u'.' + QString::number(birth.Year) + QStringLiteral(", ") +
                             QString::number(birth.Hour) + QStringLiteral(" ч");
        return member.Name.isEmpty() ? born : member.Name + QStringLiteral(", ") + born;
    }

    const TFamily& family_;
    const TFamilyMoments& moments_;
    std::vector<std::size_t> rows_;
};

TFamilyWindow::TFamilyWindow(TToolkit& toolkit, TDrawChart drawChart, QWidget* owner)
    // A window of the owner's, as a dialog is (Qt tells an X window manager whose window it is,
    // WM_TRANSIENT_FOR, for dialogs only; Wayland learns the parent either way), with the
    // buttons to minimise and maximise it that a dialog lacks.
    : QWidget(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      toolkit_(toolkit), drawChart_(std::move(drawChart)) {
    setObjectName(QStringLiteral("FamilyWindow"));
    setWindowTitle(QStringLiteral("Критические дни списка"));
    setWindowIcon(MakeAppIcon());
    setAccessibleName(windowTitle());

    const auto addLabel = [this](const char* name, const QString& text, QWidget* buddy) {
        auto* label = new QLabel(text, this);
        label->setObjectName(QString::fromLatin1(name));
        label->setBuddy(buddy);
        return label;
    };

    spanBox_ = new QComboBox(this);
    spanBox_->setObjectName(QStringLiteral("spanBox"));
    // The order of the items is that of TFamilySpan: Recompute casts the chosen index straight to
    // the enum, so an item moved or inserted here needs the same change there.
    spanBox_->addItems({QStringLiteral("эта неделя"), QStringLiteral("этот месяц"),
                        QStringLiteral("следующие 30 дней"), QStringLiteral("год")});
    spanBox_->setCurrentIndex(static_cast<int>(TFamilySpan::ThirtyDays));
    spanBox_->setAccessibleName(QStringLiteral("Срок"));

    startEdit_ = new QDateEdit(this);
    startEdit_->setObjectName(QStringLiteral("startDate"));
    startEdit_->setDisplayFormat(DateFormat);
    startEdit_->setCalendarPopup(true);
    // The upper limit leaves room for End, which lies past the start: a year from a day in 9998
    // ends on 1 January 9999, still a year of four digits.
    startEdit_->setDateRange(QDate(1800, 1, 1), QDate(9998, 12, 31));
    startEdit_->setDate(toolkit_.CurrentDate());
    startEdit_->setAccessibleName(QStringLiteral("Начало"));

    spanLabel_ = new QLabel(this);
    spanLabel_->setObjectName(QStringLiteral("spanLabel"));
    spanLabel_->setAccessibleName(QStringLiteral("Срок с и по"));

    personBox_ = new QComboBox(this);
    personBox_->setObjectName(QStringLiteral("personFilter"));
    personBox_->setAccessibleName(QStringLiteral("Человек"));
    // The width follows the set number of characters and not the longest caption, so a long name
    // in the list doesn't widen the window.
    personBox_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    personBox_->setMinimumContentsLength(24);

    rhythmBox_ = new QComboBox(this);
    rhythmBox_->setObjectName(QStringLiteral("rhythmFilter"));
    // "все" takes index 0, which makes the index of every other item the rhythm's own number;
    // ApplyFilters compares the two directly.
    rhythmBox_->addItems({QStringLiteral("все"), RhythmName(1), RhythmName(2), RhythmName(3)});
    rhythmBox_->setAccessibleName(QStringLiteral("Ритм"));

    model_ = new TFamilyMomentsModel(family_, moments_, this);
    table_ = new TSentenceTableView(this);
    table_->setObjectName(QStringLiteral("momentsTable"));
    table_->setAccessibleName(QStringLiteral("Критические моменты"));
    // The model is set before the column widths below: the header has no sections to size until a
    // model gives it columns.
    table_->setModel(model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setWordWrap(false);
    // Tab goes on to the next control instead of walking through the cells, as the tab order below
    // expects.
    table_->setTabKeyNavigation(false);
    // Every row is one line: a fixed height keeps a year of a large list quick to lay out.
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    const QFontMetrics metrics = table_->fontMetrics();
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    table_->setColumnWidth(0, metrics.horizontalAdvance(QStringLiteral("00.00.0000 00:00")) + 24);
    table_->setColumnWidth(1, metrics.horizontalAdvance(QStringLiteral("М")) * 24);
    table_->setColumnWidth(2, metrics.horizontalAdvance(RhythmName(3)) + 24);
    // The direction column takes what is left of the width, so it is given none of its own.
    table_->horizontalHeader()->setStretchLastSection(true);

    noteLabel_ = new QLabel(this);
    noteLabel_->setObjectName(QStringLiteral("noteLabel"));
    noteLabel_->setAccessibleName(QStringLiteral("Итог"));

    saveButton_ = new QPushButton(QStringLiteral("Записать в календарь…"), this);
    saveButton_->setObjectName(QStringLiteral("saveCalendar"));
    saveButton_->setAccessibleName(saveButton_->text());
    auto* closeButton = new QPushButton(QStringLiteral("Закрыть"), this);
    closeButton->setObjectName(QStringLiteral("closeFamily"));
    closeButton->setAccessibleName(closeButton->text());

    auto* choices = new QGridLayout;
    choices->addWidget(addLabel("spanCaption", QStringLiteral("&Срок:"), spanBox_), 0, 0);
    choices->addWidget(spanBox_, 0, 1);
    choices->addWidget(addLabel("startCaption", QStringLiteral("&Начало:"), startEdit_), 0, 2);
    choices->addWidget(startEdit_, 0, 3);
    choices->addWidget(spanLabel_, 0, 4);
    choices->addWidget(addLabel("personCaption", QStringLiteral("&Человек:"), personBox_), 1, 0);
    choices->addWidget(personBox_, 1, 1, 1, 2);
    choices->addWidget(addLabel("rhythmCaption", QStringLiteral("&Ритм:"), rhythmBox_), 1, 3);
    choices->addWidget(rhythmBox_, 1, 4);
    choices->setColumnStretch(5, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(noteLabel_, 1);
    buttons->addWidget(saveButton_);
    buttons->addWidget(closeButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addWidget(table_, 1);
    layout->addLayout(buttons);

    setTabOrder(spanBox_, startEdit_);
    setTabOrder(startEdit_, personBox_);
    setTabOrder(personBox_, rhythmBox_);
    setTabOrder(rhythmBox_, table_);
    setTabOrder(table_, saveButton_);
    setTabOrder(saveButton_, closeButton);

    // Connected only now, so that filling the boxes and setting the date above ran no slot while
    // the model and the labels were still to be made. The span and the start change the moments
    // themselves; the two filters only choose among those already found.
    connect(spanBox_, &QComboBox::currentIndexChanged, this, &TFamilyWindow::Recompute);
    connect(startEdit_, &QDateEdit::dateChanged, this, &TFamilyWindow::Recompute);
    connect(personBox_, &QComboBox::currentIndexChanged, this, &TFamilyWindow::ApplyFilters);
    connect(rhythmBox_, &QComboBox::currentIndexChanged, this, &TFamilyWindow::ApplyFilters);
    connect(table_, &QTableView::activated, this,
            [this](const QModelIndex& index) { DrawRow(index.row()); });
    connect(saveButton_, &QPushButton::clicked, this, &TFamilyWindow::SaveCalendarClick);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    // Escape closes the window, as it closes a dialog (an open list or calendar takes it first).
    auto* escape = new QShortcut(QKeySequence::Cancel, this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    spanBox_->setFocus();
    resize(760, 480);
    // No entries have been taken yet, so this sets the span label, an empty table, a count of zero
    // and a disabled save button.
    Recompute();
}

TFamilyWindow::~TFamilyWindow() {
    // The model reads the window's moments, which go before the child widgets do.
    delete table_;
    // Deleting a child also takes it off its parent's list, so the base class's destructor does
    // not delete it a second time. The table goes before the model it shows.
    delete model_;
}

// The chosen person is remembered by caption, since the same person may stand at another index in
// the new list. Index 0, everyone, is kept as no caption.
void TFamilyWindow::SetEntries(const std::vector<QByteArray>& entries) {
    const QString chosen = personBox_->currentIndex() > 0 ? personBox_->currentText() : QString();
    family_ = FamilyFromEntries(entries);

    // The person filter: "все", then each caption once, in the list's order.
    QStringList captions;
    QHash<QString, int> places;
    captionIndex_.clear();
    captionIndex_.reserve(family_.Members.size());
    for (const TFamilyMember& member : family_.Members) {
        auto found = places.constFind(member.Caption);
        if (found == places.constEnd()) {
            captions.push_back(member.Caption);
            // The size after the push is the caption's index in the box, where "все" holds 0.
            // Members captioned А, Б, А give the items "все", А, Б and a captionIndex_ of 1, 2, 1,
            // so choosing А shows the first and the third member together.
            found = places.insert(member.Caption, static_cast<int>(captions.size()));
        }
        captionIndex_.push_back(*found);
    }
    {
        // clear and addItem change the current index, and the signal would run ApplyFilters at
        // once, with the old moments looked up in the new captionIndex_. The Recompute below does
        // that work when both belong to the same family.
        const QSignalBlocker quiet(personBox_);
        personBox_->clear();
        personBox_->addItem(QStringLiteral("все"));
        personBox_->addItems(captions);
        // A person no longer in the list is not found and gives 0, so the filter falls back to
        // everyone.
        personBox_->setCurrentIndex(std::max(0, static_cast<int>(places.value(chosen, 0))));
    }
    Recompute();
}

void TFamilyWindow::Recompute() {
    span_ = SpanDays(static_cast<TFamilySpan>(spanBox_->currentIndex()), startEdit_->date());
    // The label names the last day included, not End: thirty days from 2 January 2027 read "с
    // 02.01.2027 по 31.01.2027".
    spanLabel_->setText(
        QStringLiteral("с %1 по %2")
            .arg(span_.First.toString(DateFormat), span_.End.addDays(-1).toString(DateFormat)));
    // From here until ApplyFilters sets new rows the model still holds indices into the old
    // moments, so nothing that lets the table paint may come between the two calls.
    moments_ = FamilyMoments(family_.Members, CalendarDay(span_.First), CalendarDay(span_.End));
    ApplyFilters();
}

// A moment has to pass both filters, and those that pass keep their order in the moments. The
// person is matched by caption index and not by member, since several members may share a caption.
void TFamilyWindow::ApplyFilters() {
    const int person = personBox_->currentIndex(); // 0: everyone
    const int rhythm = rhythmBox_->currentIndex(); // 0: every rhythm, else 1 to 3
    std::vector<std::size_t> rows;
    rows.reserve(moments_.Moments.size());
    for (std::size_t i = 0; i < moments_.Moments.size(); ++i) {
        if (person > 0 && captionIndex_[moments_.Members[i]] != person)
            continue;
        if (rhythm > 0 && moments_.Moments[i].Rhythm != rhythm)
            continue;
        rows.push_back(i);
    }
    // The rows go in before the note is made, because UpdateNote reads them back from the model.
    model_->SetRows(std::move(rows));
    UpdateNote();
}

// The count is of the rows left by the filters, while the refused and repeated entries are those
// of the whole list, whatever the filters show.
void TFamilyWindow::UpdateNote() {
    QString note = QStringLiteral("моментов: %1").arg(model_->Rows().size());
    if (family_.Refused > 0)
        note += QStringLiteral("; пропущено записей с неверной датой: %1").arg(family_.Refused);
    if (family_.Repeated > 0)
        note += QStringLiteral("; повторных записей: %1").arg(family_.Repeated);
    noteLabel_->setText(note);
    saveButton_->setEnabled(!model_->Rows().empty());
}

int TFamilyWindow::RowCount() const {
    return static_cast<int>(model_->Rows().size());
}

// The row is a place in the filtered table, which leads to the moment and from there to its
// person. The chart's year is that of the moment and not of the start date: with thirty days from
// 15 December 2026, a row of 3 January 2027 draws 2027. Without a callback nothing happens.
void TFamilyWindow::DrawRow(int row) {
    if (row < 0 || row >= RowCount() || !drawChart_)
        return;
    const std::size_t i = model_->Rows()[static_cast<std::size_t>(row)];
    const TCriticalMoment& moment = moments_.Moments[i];
    drawChart_(family_.Members[moments_.Members[i]],
               static_cast<std::uint16_t>(moment.Moment.Year));
}

// Saves what the table shows, filters included, and not every moment of the span.
void TFamilyWindow::SaveCalendarClick() {
    std::vector<TCriticalMoment> shown;
    shown.reserve(model_->Rows().size());
    std::set<int> years;
    for (const std::size_t i : model_->Rows()) {
        shown.push_back(moments_.Moments[i]);
        // A span can cross New Year, so the rows may hold two years; the set keeps each once, to
        // be checked once.
        years.insert(moments_.Moments[i].Moment.Year);
    }
    if (shown.empty()) {
        toolkit_.ShowMessage(this, QStringLiteral("в календарь нечего записать:\rв таблице нет "
                                                  "ни одного момента"));
        return;
    }
    // All the years are checked before a file is asked for, in ascending order: the first one
    // refused is reported and nothing is written, not even the moments of the other year.
    for (const int year : years) {
        if (const std::optional<QString> refused =
                CheckCalendarYear(static_cast<std::uint16_t>(year))) {
            toolkit_.ShowMessage(this, *refused);
            return;
        }
    }
    // The title names the first and last day as the span label does, while the file name takes the
    // first day with the year in front, as in kvarelon-family-2027-01-02.ics, so that files sorted
    // by name are in order of date.
    const QString first = span_.First.toString(DateFormat);
    const QString last = span_.End.addDays(-1).toString(DateFormat);
    SaveCalendarFile(toolkit_, this, shown,
                     QStringLiteral("kvarelon-family-%1.ics")
                         .arg(span_.First.toString(QStringLiteral("yyyy-MM-dd"))),
                     QStringLiteral("Кварелон: критические дни с %1 по %2").arg(first, last));
}

} // namespace kvarelon
