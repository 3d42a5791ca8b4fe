#pragma once

#include "charts/days_geometry.h"
#include "list/family_moments.h"
#include "platform/export_formats.h"
#include "state/chart_state.h"

#include <QWidget>

#include <array>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;

namespace kvarelon {

class TDaysView;
class TToolkit;

// The spans the window offers, in the order of its drop-down.
inline constexpr std::array<int, 3> DaysWindowSpans{TwoWeeksSpan, FourWeeksSpan, ThreeMonthsSpan};

// "Ритмы по дням": one person's three rhythms day by day. The days picture over two weeks,
// four weeks or three months with the chosen day's line, and below it the panel of the chosen
// day: each rhythm's value, direction and days to its next passage through zero, and the
// passages of the day with their times. A drop-down chooses the person among those offered;
// "Сохранить картинку…" writes the picture as "render days" draws it. A window of its own,
// owned by the main window and not modal.
class TDaysWindow : public QWidget {
    Q_OBJECT
public:
    // owner: the main window, which the window stays with; colours: the palette in force.
    TDaysWindow(QWidget& owner, const TChartColours& colours, TToolkit& toolkit);
    ~TDaysWindow() override;

    // The people offered in the drop-down, and the one shown.
    void SetPeople(std::vector<TFamilyMember> people, std::size_t shown);
    const std::vector<TFamilyMember>& People() const { return people_; }
    std::size_t ShownPerson() const;

    TDaysView& View() { return *view_; }
    // The picture is drawn again, and the panel's marks, in the colours now in force.
    void ColoursChanged();

    // "Сохранить картинку…": asks for a PNG or PDF file and writes the picture there.
    void SavePictureClick();
    // The picture that goes into the file: the view's person, span, today and chosen day at the
    // size "render days" draws, 800 x 500.
    TExportPicture SavedPicture() const;

private:
    void PersonChosen(int index);
    void UpdatePanel();
    // The file the picture goes to and its format, asked for in the toolkit's save dialog;
    // false when cancelled.
    bool AskPicturePath(QString& path, TExportFormat& format);

    const TChartColours& colours_;
    TToolkit& toolkit_;
    std::vector<TFamilyMember> people_;
    TDaysView* view_ = nullptr;
    QComboBox* personBox_ = nullptr;
    QComboBox* spanBox_ = nullptr;
    QLabel* headingLabel_ = nullptr;
    std::array<QLabel*, 3> rhythmLabels_{};
    std::array<QLabel*, 3> rhythmMarks_{};
    QLabel* crossingsLabel_ = nullptr;
};

} // namespace kvarelon
