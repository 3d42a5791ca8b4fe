#include "app/days_view.h"

#include "app/days_accessible.h"
#include "charts/days_panel.h"
#include "charts/days_picture.h"
#include "cli/days_render.h"
#include "platform/qt_canvas.h"
#include "toolkit/toolkit.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

namespace kvarelon {

namespace {

constexpr int WeekDays = 7;
// A wheel's notch turns 120 eighths of a degree.
constexpr int NotchEighths = 120;
// The smallest view in which the picture still reads.
constexpr QSize SmallestView{360, 240};

// Days one notch of the wheel moves a span: a day of two weeks, two of four weeks, six of
// three months, so that a span of any length crosses itself in about fourteen notches.
int DaysPerNotch(int count) {
    return std::max(1, count / 14);
}

} // namespace

TDaysView::TDaysView(const TChartColours& colours, const TToolkit& toolkit, QWidget* parent)
    : QWidget(parent), colours_(colours), toolkit_(toolkit) {
    InstallDaysViewAccessibility();
    setObjectName(QStringLiteral("daysView"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    span_.Count = FourWeeksSpan;
    today_ = Today();
    Recompute();
}

TChartDay TDaysView::Today() const {
    return ChartDayOf(toolkit_.CurrentDate());
}

TChartDay TDaysView::BirthDayShown() const {
    return person_ ? BirthDay(person_->Birth) : TChartDay{};
}

void TDaysView::SetPerson(const TFamilyMember& person) {
    const bool first = !person_;
    person_ = person;
    Show(first ? SpanAround(Today(), span_.Count, BirthDayShown())
               : FitSpan(span_, span_.Count, BirthDayShown()));
}

void TDaysView::SetCount(int count) {
    if (!person_) {
        span_.Count = count;
        return;
    }
    Show(FitSpan(span_, count, BirthDayShown()));
}

void TDaysView::ShowToday() {
    if (person_)
        Show(SpanAround(Today(), span_.Count, BirthDayShown()));
}

void TDaysView::MoveChosen(int days) {
    if (person_)
        Show(kvarelon::MoveChosen(span_, days, BirthDayShown()));
}

void TDaysView::ScrollSpan(int days) {
    if (person_)
        Show(kvarelon::ScrollSpan(span_, days, BirthDayShown()));
}

void TDaysView::ChooseDayAt(int x) {
    if (!person_)
        return;
    if (const std::optional<int> index = DayIndexAt(geometry_.Layout, x))
        Show(ChooseIndex(span_, *index));
}

TDaysPicture TDaysView::Picture() const {
    TDaysPicture picture;
    picture.Colours = colours_;
    picture.First = span_.First;
    picture.Count = span_.Count;
    if (person_) {
        picture.Birth = person_->Birth;
        picture.Caption = person_->Caption;
        picture.Today = today_;
        picture.Chosen = span_.Chosen;
    }
    return picture;
}

const TRhythmDay& TDaysView::ChosenDay() const {
    return geometry_.Days[static_cast<std::size_t>(ChosenIndex())];
}

int TDaysView::ChosenIndex() const {
    return std::clamp(kvarelon::ChosenIndex(span_), 0, span_.Count - 1);
}

int TDaysView::DayCount() const {
    return person_ ? static_cast<int>(geometry_.Days.size()) : 0;
}

QString TDaysView::DayItem(int index) const {
    if (index < 0 || index >= DayCount())
        return {};
    return DayItemText(geometry_.Days[static_cast<std::size_t>(index)]);
}

QRect TDaysView::DayRect(int index) const {
    const TDaysLayout& layout = geometry_.Layout;
    return {DayLeft(layout, index), layout.Top, layout.DayWidth, layout.Bottom - layout.Top};
}

QSize TDaysView::sizeHint() const {
    return DaysPictureSize;
}

QSize TDaysView::minimumSizeHint() const {
    return SmallestView;
}

void TDaysView::Show(const TDaysSpan& span) {
    const bool daysChanged = span.First != span_.First || span.Count != span_.Count;
    span_ = span;
    Recompute();
    update();
    if (daysChanged) {
        // The items a screen reader walks are other days now.
        QAccessibleEvent reorder(this, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&reorder);
    }
    Announce();
    emit ChosenDayChanged();
}

void TDaysView::Recompute() {
    today_ = Today();
    geometry_ = person_ ? DaysGeometry(Picture(), size()) : TDaysGeometry{};
    if (!person_)
        geometry_.Layout = DaysLayout(size(), span_.Count);
}

void TDaysView::Announce() {
    if (!person_)
        return;
    const TDaysPanel panel = DaysPanel(ChosenDay());
    setAccessibleName(panel.Spoken);
    setAccessibleDescription(
        QStringLiteral("Ритмы по дням: %1, %2 - %3. Стрелки влево и вправо - день, Page Up и "
                       "Page Down - неделя, Home - сегодня.")
            .arg(person_->Caption, DayRussianDate(span_.First),
                 DayRussianDate(AddDays(span_.First, span_.Count - 1))));
    if (hasFocus()) {
        QAccessibleEvent focus(this, QAccessible::Focus);
        focus.setChild(ChosenIndex());
        QAccessible::updateAccessibility(&focus);
    }
}

void TDaysView::Draw(TCanvas& canvas) const {
    const TDaysPicture picture = Picture();
    if (person_) {
        DrawDaysGeometry(picture, geometry_, canvas);
        return;
    }
    canvas.SetBrushColor(picture.Colours.BackColor);
    canvas.SetPenColor(picture.Colours.BackColor);
    canvas.Rectangle(0, 0, width(), height());
}

// At scale 1 the picture is drawn into an image first, where the canvas writes the pixels of
// its fills itself, and the image is copied onto the screen: the same pixels in less time
// than the painter's own fills. A scaled screen gets the picture drawn at its resolution.
void TDaysView::paintEvent(QPaintEvent*) {
    // After midnight the frame moves on to the new today.
    if (today_ != Today())
        Recompute();
    if (devicePixelRatioF() != 1.0) {
        TQtCanvas canvas(*this);
        Draw(canvas);
        return;
    }
    if (frame_.size() != size())
        frame_ = QImage(size(), QImage::Format_RGB32);
    {
        TQtCanvas canvas(frame_);
        Draw(canvas);
    }
    QPainter painter(this);
    painter.drawImage(0, 0, frame_);
}

void TDaysView::resizeEvent(QResizeEvent*) {
    Recompute();
}

void TDaysView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
        MoveChosen(-1);
        break;
    case Qt::Key_Right:
        MoveChosen(1);
        break;
    case Qt::Key_PageUp:
        MoveChosen(-WeekDays);
        break;
    case Qt::Key_PageDown:
        MoveChosen(WeekDays);
        break;
    case Qt::Key_Home:
        ShowToday();
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TDaysView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    ChooseDayAt(event->position().toPoint().x());
}

// Turning the wheel away from the user moves the span back in time, towards the user on; a
// sideways wheel or swipe moves it the way it turns.
void TDaysView::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    wheelRemainder_ += delta.y() != 0 ? delta.y() : delta.x();
    const int notches = wheelRemainder_ / NotchEighths;
    wheelRemainder_ -= notches * NotchEighths;
    if (notches != 0)
        ScrollSpan(-notches * DaysPerNotch(span_.Count));
    event->accept();
}

void TDaysView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    Announce();
}

} // namespace kvarelon
