/*
 * Couples two drop-downs, for the person and the span, to a days view, and repeats the view's
 * chosen day as text in a panel below it. Choices go down into the view, which answers with
 * ChosenDayChanged; UpdatePanel then reads the day back from the view, so the panel keeps no day
 * of its own. The rows of personBox_ and the entries of people_ share one order, and a row number
 * serves as an index into people_. Saving takes the picture from the view, asks for a path and
 * format, encodes and writes, and reports a failure of either step in one message.
 */
#include "app/days_window.h"

#include "app/app_icon.h"
#include "app/days_view.h"
#include "charts/days_panel.h"
#include "charts/days_picture.h"
#include "cli/days_render.h"
#include "platform/file_errors.h"
#include "table/mark_style.h"
#include "toolkit/toolkit.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

namespace kvarelon {

namespace {

// In the order of DaysWindowSpans: the row picked in the drop-down is used as an index into that
// array, so the two must change together.
const char* const SpanNames[] = {"две недели", "четыре недели", "три месяца"};
constexpr int FirstSpanShown = 1; // four weeks
constexpr int RhythmMarkSide = 12;

// The buddy receives the focus when the letter marked with & in the text is pressed with Alt.
QLabel* AddLabel(QWidget* parent, const char* name, const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setBuddy(buddy);
    return label;
}

QLabel* AddPanelLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText); // a heading of a date, never markup
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QColor ToColour(TColor colour) {
    return {RedOf(colour), GreenOf(colour), BlueOf(colour)};
}

} // namespace

TDaysWindow::TDaysWindow(QWidget& owner, const TChartColours& colours, TToolkit& toolkit)
    : QWidget(&owner, Qt::Window), colours_(colours), toolkit_(toolkit) {
    setObjectName(QStringLiteral("DaysWindow"));
    setWindowTitle(QStringLiteral("Ритмы по дням"));
    setWindowIcon(MakeAppIcon());
    setAccessibleName(windowTitle());

    view_ = new TDaysView(colours_, toolkit_, this);

    personBox_ = new QComboBox(this);
    personBox_->setObjectName(QStringLiteral("personBox"));
    personBox_->setAccessibleName(QStringLiteral("Человек"));
    // The width follows the 16 characters set below, not the longest caption, so a long name does
    // not widen the window.
    personBox_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    personBox_->setMinimumContentsLength(16);

    spanBox_ = new QComboBox(this);
    spanBox_->setObjectName(QStringLiteral("spanBox"));
    spanBox_->setAccessibleName(QStringLiteral("Срок"));
    for (const char* name : SpanNames)
        spanBox_->addItem(QString::fromUtf8(name));
    // Set before the signal is connected, so the view is not told. That works because the view
    // itself starts with FourWeeksSpan; another first row would need a SetCount as well.
    spanBox_->setCurrentIndex(FirstSpanShown);

    auto* todayButton = new QPushButton(QStringLiteral("Се&годня"), this);
    todayButton->setObjectName(QStringLiteral("todayButton"));
    // The accessible name repeats the text without the & of the shortcut.
    todayButton->setAccessibleName(QStringLiteral("Сегодня"));
    auto* saveButton = new QPushButton(QStringLiteral("Сохранить &картинку…"), this);
    saveButton->setObjectName(QStringLiteral("savePicture"));
    saveButton->setAccessibleName(QStringLiteral("Сохранить картинку…"));
    auto* closeButton = new QPushButton(QStringLiteral("Закрыть"), this);
    closeButton->setObjectName(QStringLiteral("closeDays"));
    closeButton->setAccessibleName(closeButton->text());
    for (QPushButton* button : {todayButton, saveButton, closeButton})
        button->setAutoDefault(false);

    auto* choices = new QHBoxLayout;
    choices->addWidget(AddLabel(this, "personCaption", QStringLiteral("&Человек:"), personBox_));
    choices->addWidget(personBox_, 1);
    choices->addWidget(AddLabel(this, "spanCaption", QStringLiteral("&Срок:"), spanBox_));
    choices->addWidget(spanBox_);
    choices->addWidget(todayButton);
    choices->addWidget(saveButton);
    choices->addWidget(closeButton);

    // The panel of the chosen day: its date, a line per rhythm with the rhythm's colour beside
    // it, and the day's passages on the right.
    auto* panel = new QGridLayout;
    headingLabel_ = AddPanelLabel(this, "dayHeading");
    QFont bold = headingLabel_->font();
    bold.setBold(true);
    headingLabel_->setFont(bold);
    panel->addWidget(headingLabel_, 0, 0, 1, 3);
    static const char* const rhythmNames[] = {"physicalValue", "emotionalValue",
                                              "intellectualValue"};
    static const char* const markNames[] = {"physicalMark", "emotionalMark", "intellectualMark"};
    for (std::size_t r = 0; r < rhythmLabels_.size(); ++r) {
        rhythmMarks_[r] = new QLabel(this);
        rhythmMarks_[r]->setObjectName(QString::fromLatin1(markNames[r]));
        rhythmMarks_[r]->setFixedSize(RhythmMarkSide, RhythmMarkSide);
        // A mark is a label without text: only its filled background shows, in the Window colour
        // that ColoursChanged puts into its palette.
        rhythmMarks_[r]->setAutoFillBackground(true);
        rhythmLabels_[r] = AddPanelLabel(this, rhythmNames[r]);
        panel->addWidget(rhythmMarks_[r], static_cast<int>(r) + 1, 0);
        panel->addWidget(rhythmLabels_[r], static_cast<int>(r) + 1, 1);
    }
    crossingsLabel_ = AddPanelLabel(this, "dayCrossings");
    crossingsLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Room for the title and three passages, so that moving between days with none and with up to
    // three does not shift the layout.
    crossingsLabel_->setMinimumHeight(4 * crossingsLabel_->fontMetrics().lineSpacing());
    panel->addWidget(crossingsLabel_, 1, 2, 3, 1);
    panel->setColumnStretch(1, 3);
    panel->setColumnStretch(2, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addWidget(view_, 1);
    layout->addLayout(panel);

    // Tab starts at the view, which takes the arrow keys, and then follows the upper row from left
    // to right.
    setTabOrder(view_, personBox_);
    setTabOrder(personBox_, spanBox_);
    setTabOrder(spanBox_, todayButton);
    setTabOrder(todayButton, saveButton);
    setTabOrder(saveButton, closeButton);

    connect(view_, &TDaysView::ChosenDayChanged, this, &TDaysWindow::UpdatePanel);
    connect(personBox_, &QComboBox::currentIndexChanged, this, &TDaysWindow::PersonChosen);
    connect(spanBox_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The box reports -1 when it has no current row; the clamp turns that into row 0, and the
        // upper bound is 2 with three spans.
        const int last = static_cast<int>(DaysWindowSpans.size()) - 1;
        view_->SetCount(DaysWindowSpans[static_cast<std::size_t>(std::clamp(index, 0, last))]);
    });
    connect(todayButton, &QPushButton::clicked, view_, &TDaysView::ShowToday);
    connect(saveButton, &QPushButton::clicked, this, &TDaysWindow::SavePictureClick);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    // Escape closes the window, as it closes a dialog (an open drop-down takes it first).
    auto* escape = new QShortcut(QKeySequence::Cancel, this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    // Nothing has been signalled since the connections were made, so the marks get their colours
    // and the panel its empty state by direct calls.
    ColoursChanged();
    UpdatePanel();
    view_->setFocus();
    resize(sizeHint());
}

TDaysWindow::~TDaysWindow() = default;

// An index past the end shows the last person: 5 among three people becomes 2. An empty list
// returns before the drop-down and the view are touched.
void TDaysWindow::SetPeople(std::vector<TFamilyMember> people, std::size_t shown) {
    people_ = std::move(people);
    if (people_.empty())
        return;
    shown = std::min(shown, people_.size() - 1);
    {
        // Clearing and refilling move the current row, and each move would send the view a person
        // on the way to the wanted one.
        const QSignalBlocker quiet(personBox_);
        personBox_->clear();
        for (const TFamilyMember& person : people_)
            personBox_->addItem(person.Caption);
        personBox_->setCurrentIndex(static_cast<int>(shown));
    }
    // Called directly because the box was silenced; its signal would also stay away when the row
    // number is the same but the person behind it is another.
    PersonChosen(static_cast<int>(shown));
}

// Gives 0 when no row is current, so a caller must know that people_ is not empty before indexing
// with it.
std::size_t TDaysWindow::ShownPerson() const {
    return static_cast<std::size_t>(std::max(0, personBox_->currentIndex()));
}

void TDaysWindow::PersonChosen(int index) {
    if (index >= 0 && static_cast<std::size_t>(index) < people_.size())
        view_->SetPerson(people_[static_cast<std::size_t>(index)]);
}

// The view reads the palette anew at each paint and needs only a repaint, while the marks hold
// copies of their colours. RhythmColor counts rhythms from 1, so mark 0 takes colour 1.
void TDaysWindow::ColoursChanged() {
    for (std::size_t r = 0; r < rhythmMarks_.size(); ++r) {
        QPalette marked = rhythmMarks_[r]->palette();
        marked.setColor(QPalette::Window, ToColour(RhythmColor(colours_, static_cast<int>(r) + 1)));
        rhythmMarks_[r]->setPalette(marked);
    }
    view_->update();
}

void TDaysWindow::UpdatePanel() {
    // ChosenDay indexes the computed days, and without a person there are none; this test has to
    // come first.
    if (!view_->HasPerson()) {
        headingLabel_->clear();
        for (QLabel* label : rhythmLabels_)
            label->clear();
        crossingsLabel_->clear();
        return;
    }
    const TDaysPanel panel = DaysPanel(view_->ChosenDay());
    headingLabel_->setText(panel.Heading);
    for (std::size_t r = 0; r < rhythmLabels_.size(); ++r)
        rhythmLabels_[r]->setText(panel.Rhythms[r].Text);
    crossingsLabel_->setText(panel.CrossingLines.isEmpty()
                                 ? QStringLiteral("переходов через ноль в этот день нет")
                                 : QStringLiteral("переходы через ноль:\n") +
                                       panel.CrossingLines.join(u'\n'));
}

// The drawing function holds its own copy of the picture, so later changes in the view do not
// reach it. The size is fixed and does not follow the window's. Pixels stays empty here;
// SavePictureClick fills it for the formats that need it.
TExportPicture TDaysWindow::SavedPicture() const {
    const TDaysPicture days = view_->Picture();
    return {DaysPictureSize, days.Colours.BackColor, QStringLiteral("Кварелон"),
            [days](TCanvas& canvas) { DrawDaysPicture(days, canvas, DaysPictureSize); }, QImage()};
}

// The dialog lists the formats' filters; a name typed without an extension of one of them gets
// the chosen filter's, and a file of that name that exists is asked about here, since the
// dialog asked only about the name typed.
bool TDaysWindow::AskPicturePath(QString& path, TExportFormat& format) {
    const std::vector<TExportFormat> formats = DaysWindowFormats();
    QStringList filters;
    for (const TExportFormat offered : formats)
        filters << QString::fromUtf8(ExportFormatRow(offered).Filter);
    TFileDialog dialog;
    dialog.Kind = TFileDialog::TKind::Save;
    dialog.Title = QStringLiteral("Файл для записи картинки ритмов по дням:");
    dialog.Filter = filters.join(u'|');
    // Filters are counted from 1, in the order of formats.
    dialog.FilterIndex = 1;
    dialog.FileName = QStringLiteral("kvarelon-days-%1").arg(DayIsoDate(view_->Span().First));
    dialog.OverwritePrompt = true;
    if (!toolkit_.ExecuteFileDialog(this, dialog))
        return false;
    path = dialog.FileName;
    const std::optional<TExportFormat> named = ExportFormatForPath(path);
    // An extension counts only if its format is among those offered. Any other ending is kept as
    // part of the name, and the chosen filter's suffix is added after it.
    if (named && std::find(formats.begin(), formats.end(), *named) != formats.end()) {
        format = *named;
        return true;
    }
    // Filter 2 stands for formats[1]; an index outside the list is brought to the nearest end, so
    // 0 gives the first format.
    const int chosen = std::clamp(dialog.FilterIndex, 1, static_cast<int>(formats.size()));
    format = formats[static_cast<std::size_t>(chosen - 1)];
    path += QLatin1Char('.') + ExportSuffix(format);
    // Asked after the suffix is added, because the file to be replaced is the one under the
    // completed name.
    if (QFileInfo::exists(path) &&
        !toolkit_.AskQuestion(this, QStringLiteral("Файл «%1» уже существует.\rЗаменить его?")
                                        .arg(QDir::toNativeSeparators(path))))
        return false;
    return true;
}

// Does nothing without a person, and a cancelled dialog ends it without a message.
void TDaysWindow::SavePictureClick() {
    if (!view_->HasPerson())
        return;
    QString path;
    TExportFormat format = TExportFormat::Png;
    if (!AskPicturePath(path, format))
        return;
    const TExportFormatRow& row = ExportFormatRow(format);
    TExportPicture picture = SavedPicture();
    // Formats without Page are encoded from pixels, so these must be drawn before Encode is
    // called; the others get the drawing function alone.
    if (!row.Page)
        picture.Pixels = DrawPixels(picture);
    const TEncodedImage file = row.Encode(picture);
    // The file is written only after encoding has succeeded, so a failed encoding leaves an
    // existing file as it was.
    const TFailure failure = file.Ok() ? WriteWholeFile(path, file.Bytes) : file.Failure;
    if (!failure.Ok()) {
        toolkit_.ShowMessage(this, QStringLiteral("картинка не сохранена в файл\r%1:\r%2")
                                       .arg(QDir::toNativeSeparators(path), failure.Reason()));
        return;
    }
    toolkit_.ShowMessage(this, QString::fromUtf8(row.Saved));
}

} // namespace kvarelon
