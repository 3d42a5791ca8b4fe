#pragma once

#include "dialogs/help_texts.h"
#include "list/birth_list_document.h"
#include "platform/canvas.h"
#include "state/chart_state.h"
#include "state/palette.h"
#include "toolkit/toolkit.h"

#include <QMainWindow>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QAction;
class QActionGroup;
class QDialog;
class QLabel;
class QMenu;
class QPushButton;

namespace kvarelon {

class TBiorhythmDialog;
class TCompatibilityDialog;
class TListChooserDialog;
class TSavePromptDialog;
struct TDialogs;
struct TEncodedImage;
enum class TExportFormat : std::uint8_t;
struct TExportFormatRow;
class THelpWindow;
class TfmBior;
class TFamilyWindow;
class TListFileWatch;
class TRecoveryCopy;
struct TBirthData;

// What a screen reader says of the chart area: what is shown, and what the picture tells.
struct TChartDescription {
    QString Name;
    QString Description;
};

// "Биоритмы: Клён 15.3.1980г, 10ч, на 2009 год" and the year's critical moments in time order;
// "Совместимость: ..." and the three percentages; or that no chart is drawn yet.
TChartDescription DescribeChart(const TChartState& state);

// The client area below the menu: the picture, with the bottom panel over its last 27 rows.
class TChartSurface : public QWidget {
    Q_OBJECT
public:
    explicit TChartSurface(TfmBior& window);

    // Names the area for screen readers after the chart the state shows; called whenever a
    // request changes the chart (colours and sizes leave what it tells as it was).
    void Describe();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TfmBior& window_;
};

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

// The main window "Кварелон": menu, picture and bottom panel.
class TfmBior : public QMainWindow {
    Q_OBJECT
public:
    TfmBior(TChartState& state, TToolkit& toolkit);
    ~TfmBior() override;

    // The dialogs are created after the main window, once for the whole run.
    void AttachDialogs(TBiorhythmDialog& dialog1, TCompatibilityDialog& dialog2,
                       TListChooserDialog& dialog3, TSavePromptDialog& dialog4);
    // The same, with the dialogs made by create when the window first needs one of them, so
    // that the window shows without waiting for them.
    void AttachDialogs(std::function<TDialogs&()> create);

    TChartState& State() { return state_; }
    TToolkit& Toolkit() { return toolkit_; }
    // The birth-date list of the run, which the dialogs show and the file commands load and
    // save.
    TBirthListDocument& ListDocument() { return list_; }

    // Draws the whole picture from the state on the canvas (the window's or an image's).
    void PaintPicture(TCanvas& canvas);
    // Asks for the picture to be drawn anew from the state.
    void RedrawChart();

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
    void FormPaint(TCanvas& canvas);
    void FormResize();
    // Returns false when the window must stay open.
    bool FormClose();

    // An unsaved list is kept in copy from now on: written a moment after each change, removed
    // once it is saved or the change is given up.
    void AttachRecovery(TRecoveryCopy& copy);
    // Takes the list of a recovery copy back as an unsaved change of the list file listPath
    // (empty: a list without a file). False, with a message, when the copy cannot be read.
    bool RestoreUnsavedList(const QString& listPath, const QString& copyPath);

    void BiorhythmButtonClick();
    void CompatibilityButtonClick();

    void OpenFileClick();
    // Opens a list file given to the program (a double-click on a *.brm file) as "Открыть"
    // would after the dialog: the save-changes check, then the file is read.
    void OpenListFile(const QString& path);
    void SaveFileClick();
    void SaveFileAsClick();
    void QuitClick();

    void ComputeBiorhythmClick();
    void ComputeCompatibilityClick();
    // "Обычная палитра", "Темная палитра" and any other palette of the table.
    void PaletteClick(TPalette palette);
    void PickTableColor();
    void PickBackColor();
    void PickGridColor();
    void PickFlagStickColor();
    void PickLabelColor();
    void PickNameColor();
    void PickPhysColor();
    void PickEmoColor();
    void PickIntelColor();
    void SizeToWindow();
    void SizeToScreen();
    void CellPresetClick(int presetIndex);
    void KeepCurrentSize();
    void ShowAbout();
    // The help topics of "О программе", in a window beside the main one.
    void ShowHelp(THelpTopic topic);
    THelpWindow* HelpWindow() const { return helpWindow_; }

    void ExportBmp();
    void ExportJpeg();
    // The picture on one A4 landscape page, as vectors: into a PDF file, or to a printer.
    void ExportPdf();
    void PrintPicture();
    // Saves the critical moments of the biorhythm chart on the screen as an iCalendar file.
    void ExportCalendar();
    // "Критические дни списка…": the family window over the list, opened or brought to front.
    void FamilyDaysClick();
    // Draws a person's biorhythm chart for a target year, as "Пуск" would with these values in
    // the biorhythm dialog (which then holds them), and brings the window to front.
    void DrawBiorhythm(const TBirthData& birth, const QString& name, std::uint16_t year);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The classic one-line menu bar. The bar is never lower; a desktop font that needs more
    // rows gets them, and the picture below takes what is left.
    static constexpr int ClassicMenuBarHeight = 20;

    void BuildMenu();
    void BuildFileMenu(QMenu* file);
    void BuildColoursMenu(QMenu* colours);
    void BuildSizeMenu(QMenu* size);
    void BuildOutputMenu(QMenu* output);
    void BuildAboutMenu(QMenu* about);
    void BuildPanel();
    void UpdateSaveItems();
    // Tells the recovery copy whether the list is unsaved now, and what it holds.
    void NoteListState();
    // At closing, after the save-changes check: the copy goes when the list was saved or the
    // user answered "Нет", and stays when a save was abandoned in the save dialog.
    void KeepOrDropRecovery();
    // The marks on the palette in force, and the picture commands enabled while a chart is
    // drawn; brought up to date whenever the picture is.
    void UpdateMenuStates();
    void RequestLoop(QDialog& dialog, const std::function<void()>& readFields,
                     const std::function<QString()>& check);
    void PickColor(TColor TChartState::*field);
    void LoadListFile();
    // False when the save it started failed and the calling command must end.
    bool SaveChangesCheck();
    // How a save command ended: written, abandoned in the save dialog, or failed to write.
    enum class TSaveOutcome { Saved, Cancelled, Failed };
    TSaveOutcome RunSaveFile();
    TSaveOutcome RunSaveFileAs();
    TSaveOutcome SaveUnderChosenName();
    // Saves the list to path, which it then belongs to, unmodified; on a failure says why and
    // returns false.
    bool WriteList(const QString& path);
    // Whether a save to path may write over the list's file as it is now on disk; when the user
    // says no, the list stays unsaved (or takes that file's entries, if asked to).
    bool MayOverwriteList(const QString& path);
    void OpenOtherVersion();
    void SetListStatus(const QString& text);
    // The family window, while it is shown for a list file, takes the list's entries anew.
    void RefreshFamilyWindow();
    bool ExportPicture(TExportFormat format);
    // The file a picture goes to, asked for in the format's file dialog; nothing when cancelled.
    std::optional<QString> AskExportPath(const TExportFormatRow& row);
    // Writes an encoded picture to path and says how it went: the reason it failed, or
    // success. False when it failed.
    bool WritePicture(const QString& path, const TEncodedImage& file, const QString& success);
    // The size of the picture that the page commands take from the window (the export's), or
    // nothing (with a message) when the window is too small to hold one.
    std::optional<QSize> PagePictureSize();
    void PaintPageCanvas(TCanvas& canvas);
    // What no drawing of an exported picture covers: the window's background.
    TColor WindowBackground() const;

    // All files and the list files: the filters of the list's save dialog, and the first ones
    // of its open dialog.
    static QString ListFilters();

    TChartState& state_;
    TToolkit& toolkit_;
    TBirthListDocument list_;
    // The list files' open dialog, which also offers the picture files' filters, and their save
    // dialog.
    TFileDialog openD;
    TFileDialog SaveD;
    TCanvasSettings canvasSettings_;
    TChartSurface* surface_ = nullptr;
    QWidget* panel_ = nullptr;
    QPushButton* biorhythmButton_ = nullptr;
    QPushButton* compatibilityButton_ = nullptr;
    QLabel* listStatus_ = nullptr;
    TListFileWatch* listWatch_ = nullptr; // owned by the window
    QAction* saveFile_ = nullptr;
    QAction* saveFileAs_ = nullptr;
    std::vector<std::pair<TPalette, QAction*>> paletteItems_; // in the order of the menu
    std::vector<QAction*> pictureItems_; // the "Вывод" commands that need a chart
    THelpWindow* helpWindow_ = nullptr;  // made when first asked for
    TColor colorDialogColor_ = clBlack;  // the colour last confirmed in the colour dialog
    TBiorhythmDialog& BiorhythmDialog();
    TCompatibilityDialog& CompatibilityDialog();
    TListChooserDialog& ListChooserDialog();
    TSavePromptDialog& SavePromptDialog();
    void EnsureDialogs();

    TBiorhythmDialog* biorhythmDialog_ = nullptr;
    TCompatibilityDialog* compatibilityDialog_ = nullptr;
    TListChooserDialog* listChooserDialog_ = nullptr;
    TSavePromptDialog* savePromptDialog_ = nullptr;
    std::function<TDialogs&()> createDialogs_; // until the dialogs are made
    QString argumentPath_; // a list file named on the command line, while it is opened
    TRecoveryCopy* recovery_ = nullptr;
    bool saveAnswer_ = false; // the save prompt's last answer: save the changed list

    // "Критические дни списка…", enabled while a list file is open, and its window, made when
    // first opened.
    QAction* familyDays_ = nullptr;
    std::unique_ptr<TFamilyWindow> familyWindow_;

    friend class TChartSurface;
};

} // namespace kvarelon
