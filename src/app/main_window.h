#pragma once

#include "app/chart_document.h"
#include "app/window_dialogs.h"
#include "dialogs/help_texts.h"
#include "list/birth_list_document.h"
#include "platform/canvas.h"
#include "state/chart_state.h"
#include "state/palette.h"
#include "table/table_frame.h"
#include "toolkit/toolkit.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QAction;
class QLabel;
class QPushButton;

namespace kvarelon {

class TBiorhythmDialog;
class TChartRequests;
class TChartSurface;
class TCompatibilityDialog;
class TDaysWindowCommand;
class TExportCommands;
class TFamilyCommand;
class TFileCommands;
class THelpWindow;
class TListChooserDialog;
class TSavePromptDialog;
class TSettingsStore;
struct TDialogs;

// Placement of the main window: outer size and position on the screen.
struct TWindowPlacement {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};

// 800 x 540, limited by the screen less 20 x 40, centred with truncating division.
TWindowPlacement InitialPlacement(QSize screen);

// Gives the window the placement's outer size and position, again once the window manager has
// framed it.
void PlaceWindow(QWidget& window, TWindowPlacement placement);

// The cell size that fits a window of the given outer size: (width - 30) div 40 by
// (height - 73) div 16. A dimension too small for a non-negative cell keeps its previous
// value, so the unsigned fields never wrap round.
void FitCellsToWindow(TChartState& state, QSize outer);

// The main window "Кварелон": the menu, the chart area and the bottom panel. It holds the run's
// two documents (the birth-date list and the chart shown) and the objects whose commands the
// menu and the panel run (the file commands, the chart requests, the export, the family
// window), and wires them; its own commands are those of the picture's look and size.
class TfmBior : public QMainWindow {
    Q_OBJECT
public:
    // The classic one-line menu bar. The bar is never lower; a desktop font that needs more
    // rows gets them, and the picture below takes what is left.
    static constexpr int ClassicMenuBarHeight = 20;

    TfmBior(TChartState& state, TToolkit& toolkit);
    ~TfmBior() override;

    // The dialogs are created after the main window, once for the whole run; the chooser is
    // reached through the input dialogs.
    void AttachDialogs(TBiorhythmDialog& dialog1, TCompatibilityDialog& dialog2,
                       TListChooserDialog& dialog3, TSavePromptDialog& dialog4);
    // The same, with the dialogs made by create when the window first needs one of them, so
    // that the window shows without waiting for them.
    void AttachDialogs(std::function<TDialogs&()> create);

    // The birth-date list of the run, which the dialogs show and the file commands load and
    // save.
    TBirthListDocument& ListDocument() { return list_; }
    // What the chart area shows.
    TChartDocument& Chart() { return chart_; }
    TFileCommands& Files() { return *files_; }
    // What the window keeps from one run to the next (the recent list files) is kept in store
    // from now on; until then it lasts as long as the window.
    void AttachSettings(TSettingsStore& store);

    const TChartState& State() const { return state_; }
    // Draws the whole picture from the state on the canvas (the window's or an image's); gives
    // where the year table was drawn, nothing for the backdrop.
    std::optional<TTableFrame> PaintPicture(TCanvas& canvas);
    // Asks for the chart area to be painted anew from the state.
    void ScheduleRepaint();

    QSize OuterSize() const;
    // The outer size that the picture's geometry follows (the cells fitted to the window, the
    // backdrop): that of a window with the classic 20-pixel menu bar around the same chart
    // area. A taller menu bar, as a desktop's larger font needs, takes its extra rows from
    // the chart area; with the classic bar this is the outer size.
    QSize ChartOuterSize() const;
    // The chart area below the menu bar, the bottom panel included.
    QSize ClientSize() const;

    // Handlers named after the control and the event.
    void FormCreate();
    std::optional<TTableFrame> FormPaint(TCanvas& canvas);
    void FormResize();
    // Returns false when the window must stay open.
    bool FormClose();

    void BiorhythmButtonClick();
    void CompatibilityButtonClick();
    void ComputeBiorhythmClick();
    void ComputeCompatibilityClick();
    // "Обычная палитра", "Темная палитра" and any other palette of the table.
    void PaletteClick(TPalette palette);
    // The colour items: the colour dialog for one element of the picture.
    void PickColor(TColor TChartColours::*field);
    void SizeToWindow();
    void SizeToScreen();
    void CellPresetClick(int presetIndex);
    void KeepCurrentSize();
    void ShowAbout();
    // The help topics of "О программе", in a window beside the main one.
    void ShowHelp(THelpTopic topic);
    THelpWindow* HelpWindow() const { return helpWindow_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    // A list file dropped onto the window is opened as "Открыть" opens it; the window takes
    // no other drop.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildPanel();
    // The colours or the cells changed: the marks on the palette in force follow, and the
    // picture is drawn anew.
    void LookChanged();
    // The picture commands are enabled while a chart is shown.
    void UpdatePictureItems();
    void ShowListStatus(const QString& text);
    void ShowListInTitle();

    TChartState& state_;
    TToolkit& toolkit_;
    TBirthListDocument list_;
    TChartDocument chart_;
    TWindowDialogs dialogs_;
    TChartSurface* surface_ = nullptr;
    std::unique_ptr<TFileCommands> files_;
    std::unique_ptr<TChartRequests> requests_;
    std::unique_ptr<TExportCommands> exports_;
    std::unique_ptr<TFamilyCommand> family_;
    std::unique_ptr<TDaysWindowCommand> days_;
    QPushButton* biorhythmButton_ = nullptr;
    QPushButton* compatibilityButton_ = nullptr;
    QLabel* listStatus_ = nullptr;
    QAction* familyDays_ = nullptr;                           // while a list file is open
    std::vector<std::pair<TPalette, QAction*>> paletteItems_; // in the order of the menu
    std::vector<QAction*> pictureItems_; // the "Вывод" commands that need a chart
    THelpWindow* helpWindow_ = nullptr;  // made when first asked for
    TColor colorDialogColor_ = clBlack;  // the colour last confirmed in the colour dialog
};

} // namespace kvarelon
