/*
 * Runs the main window around one shared chart state: its size and start values, its bottom panel,
 * its painting and its dialogs. Drawing is indirect: RedrawChart refreshes the menu marks and
 * queues a repaint, and the surface's paintEvent later draws the picture from whatever the state
 * then holds. A resize of the surface goes through FormResize, which may refit the cells before it
 * asks for that repaint. The constructor makes the surface, the menu and the panel before
 * FormCreate, which uses what they set up. Dialogs are reached through accessors that create the
 * whole set on first use.
 */
#include "app/main_window.h"
#include "app/list_file_watch.h"

#include "app/app_icon.h"
#include "app/family_window.h"
#include "charts/redraw.h"
#include "dialogs/dialogs.h"
#include "dialogs/help_window.h"
#include "platform/export_formats.h"
#include "platform/fonts.h"
#include "platform/qt_canvas.h"
#include "toolkit/text_contrast.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace kvarelon {

namespace {

// Shared by BuildPanel and the surface's resizeEvent, which must agree on the rows the panel
// covers.
constexpr int PanelHeight = 27;
constexpr TColor WindowFontColor = Rgb(128, 128, 0); // olive
const QColor ListStatusColour(0, 0, 128);            // navy

} // namespace

// On an 800 x 600 screen the width is cut to 780 and Left is 10, while the height stays 540 (560
// are allowed) and Top is 30.
TWindowPlacement InitialPlacement(QSize screen) {
    TWindowPlacement placement;
    placement.Width = 800;
    placement.Height = 540;
    if (screen.width() - 20 < placement.Width)
        placement.Width = screen.width() - 20;
    if (screen.height() - 40 < placement.Height)
        placement.Height = screen.height() - 40;
    placement.Left = (screen.width() - placement.Width) / 2;
    placement.Top = (screen.height() - placement.Height) / 2;
    return placement;
}

void PlaceWindow(QWidget& window, TWindowPlacement placement) {
    // The placement is captured by value because the step runs again once the window is framed,
    // when this function's arguments may be gone.
    PlaceWithFrame(window, [&window, placement] {
        SetOuterSize(window, QSize(placement.Width, placement.Height));
        SetOuterPosition(window, placement.Left, placement.Top);
    });
}

// An outer size of 800 x 540 gives cells of 770 / 40 = 19 by 467 / 16 = 29. Division truncates
// towards zero, so heights from 58 to 88 store a cell height of 0; only 57 or less gives a
// negative result and keeps the old value.
void FitCellsToWindow(TChartState& state, QSize outer) {
    const int width = (outer.width() - 30) / 40;
    const int height = (outer.height() - 73) / 16;
    if (width >= 0)
        state.CellWidth = static_cast<std::uint16_t>(width);
    if (height >= 0)
        state.CellHeight = static_cast<std::uint16_t>(height);
}

TChartSurface::TChartSurface(TfmBior& window) : QWidget(&window), window_(window) {
    setObjectName(QStringLiteral("ChartSurface"));
    // Qt no longer clears the area before a paint, so the picture has to cover all of it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    Describe();
}

void TChartSurface::Describe() {
    const TChartDescription description = DescribeChart(window_.state_);
    setAccessibleName(description.Name);
    setAccessibleDescription(description.Description);
}

// The canvas lives for one paint only. Its settings are loaded from the window and stored back
// afterwards, so what one drawing leaves in force is where the next one starts.
void TChartSurface::paintEvent(QPaintEvent*) {
    TQtCanvas canvas(*this);
    canvas.SetSettings(window_.canvasSettings_);
    window_.FormPaint(canvas);
    window_.canvasSettings_ = canvas.Settings();
}

void TChartSurface::resizeEvent(QResizeEvent*) {
    // The panel has no layout and is moved by hand. The surface exists before BuildPanel runs,
    // hence the null test.
    if (window_.panel_)
        window_.panel_->setGeometry(0, height() - PanelHeight, width(), PanelHeight);
    window_.FormResize();
}

TfmBior::TfmBior(TChartState& state, TToolkit& toolkit)
    : QMainWindow(nullptr), state_(state), toolkit_(toolkit) {
    setObjectName(QStringLiteral("fmBior"));
    setWindowTitle(QStringLiteral("Кварелон"));
    setWindowIcon(MakeAppIcon());

    canvasSettings_.FontName = QStringLiteral("MS Sans Serif");
    canvasSettings_.FontSize = 11; // 15 pixels
    canvasSettings_.FontColor = WindowFontColor;

    openD.Kind = TFileDialog::TKind::Open;
    openD.DefaultExt = QStringLiteral("*.*");
    // ListFilters ends without a bar, so one is put in to keep the caption and pattern pairs of
    // the two lists apart.
    openD.Filter = ListFilters() + QLatin1Char('|') + ExportFilters(TExportDialog::Borrowed);
    openD.FilterIndex = 2;
    openD.CreatePrompt = true;
    openD.Title = QStringLiteral("Выберите файл  \"имя - дата рождения\"");
    SaveD.Kind = TFileDialog::TKind::Save;
    SaveD.Filter = ListFilters();
    SaveD.FilterIndex = 2;

    listWatch_ = new TListFileWatch(*this, list_, toolkit_);
    surface_ = new TChartSurface(*this);
    setCentralWidget(surface_);
    BuildMenu();
    BuildPanel();
    FormCreate();
}

// Defined here, where TFamilyWindow is a complete type, as the unique_ptr to it needs for
// deletion; the header only declares that class.
TfmBior::~TfmBior() = default;

QString TfmBior::ListFilters() {
    return QStringLiteral("Все файлы (*.*)|*.*|Файлы \"имя-дата рожд.\" (*.brm)|*.brm");
}

void TfmBior::AttachDialogs(TBiorhythmDialog& dialog1, TCompatibilityDialog& dialog2,
                            TListChooserDialog& dialog3, TSavePromptDialog& dialog4) {
    biorhythmDialog_ = &dialog1;
    compatibilityDialog_ = &dialog2;
    listChooserDialog_ = &dialog3;
    savePromptDialog_ = &dialog4;
}

void TfmBior::AttachDialogs(std::function<TDialogs&()> create) {
    createDialogs_ = std::move(create);
}

// Does nothing when the dialogs are already attached. Otherwise it calls the creator once and
// drops it, so later calls return at the first test. The window keeps plain pointers: the dialogs
// belong to the creator's side and must outlive their use here.
void TfmBior::EnsureDialogs() {
    if (biorhythmDialog_ != nullptr || !createDialogs_)
        return;
    TDialogs& dialogs = createDialogs_();
    createDialogs_ = nullptr;
    AttachDialogs(dialogs.BiorhythmDialog, dialogs.CompatibilityDialog, dialogs.ListChooserDialog,
                  dialogs.SavePromptDialog);
}

// One of the AttachDialogs overloads must have been called first, or the pointer is still null
// here; the same holds for the three accessors below.
TBiorhythmDialog& TfmBior::BiorhythmDialog() {
    EnsureDialogs();
    return *biorhythmDialog_;
}

TCompatibilityDialog& TfmBior::CompatibilityDialog() {
    EnsureDialogs();
    return *compatibilityDialog_;
}

TListChooserDialog& TfmBior::ListChooserDialog() {
    EnsureDialogs();
    return *listChooserDialog_;
}

TSavePromptDialog& TfmBior::SavePromptDialog() {
    EnsureDialogs();
    return *savePromptDialog_;
}

// The panel is a child of the surface and lies over the picture. Its children have fixed
// positions: a button's 23 rows with 2 above and 2 below fill the 27 of the panel.
void TfmBior::BuildPanel() {
    panel_ = new QWidget(surface_);
    panel_->setObjectName(QStringLiteral("bottomPanel"));
    panel_->setAutoFillBackground(true);
    panel_->setGeometry(0, surface_->height() - PanelHeight, surface_->width(), PanelHeight);

    biorhythmButton_ = new QPushButton(QStringLiteral("Биор."), panel_);
    biorhythmButton_->setObjectName(QStringLiteral("biorhythmButton"));
    biorhythmButton_->setGeometry(8, 2, 65, 23);
    connect(biorhythmButton_, &QPushButton::clicked, this, &TfmBior::BiorhythmButtonClick);

    compatibilityButton_ = new QPushButton(QStringLiteral("Совм."), panel_);
    compatibilityButton_->setObjectName(QStringLiteral("compatibilityButton"));
    compatibilityButton_->setGeometry(78, 2, 65, 23);
    connect(compatibilityButton_, &QPushButton::clicked, this, &TfmBior::CompatibilityButtonClick);

    listStatus_ = new QLabel(QStringLiteral("список: не выбран."), panel_);
    listStatus_->setObjectName(QStringLiteral("listStatus"));
    listStatus_->setTextFormat(Qt::PlainText); // a file's path, never markup
    listStatus_->setGeometry(152, 5, 115, 16);
    QFont labelFont(InstalledFamily(QStringLiteral("Helvetica")));
    labelFont.setPixelSize(13);
    listStatus_->setFont(labelFont);
    // Navy where it reads on the panel; on a dark desktop theme the theme's own text colour.
    QPalette labelPalette = listStatus_->palette();
    labelPalette.setColor(QPalette::WindowText,
                          ReadableTextColour(ListStatusColour,
                                             panel_->palette().color(QPalette::Window),
                                             panel_->palette().color(QPalette::WindowText)));
    listStatus_->setPalette(labelPalette);
    // The status may hold a long path: let it run on to the right instead of being cut.
    listStatus_->setMinimumWidth(115);
    listStatus_->adjustSize();
}

// Needs the menu and the surface in place. The cell size may be set after RedrawChart because that
// only queues a paint, and it replaces whatever a resize during placement computed. The 20 x 30
// cells match the preset that BuildSizeMenu marks, and FixedSize keeps later resizes from changing
// them.
void TfmBior::FormCreate() {
    state_.Year = static_cast<std::uint16_t>(toolkit_.CurrentDate().year());

    PlaceWindow(*this, InitialPlacement(toolkit_.ScreenSize()));

    state_.FixedSize = true;
    ApplyPalette(state_, TPalette::Normal);
    saveFile_->setEnabled(false);
    saveFileAs_->setEnabled(false);
    state_.ChartMode = TChartMode::cmNone;
    RedrawChart();
    state_.CellWidth = 20;
    state_.CellHeight = 30;
    state_.Name1.clear();
    state_.Name2.clear();
}

void TfmBior::PaintPicture(TCanvas& canvas) {
    // Qualified, since the member RedrawChart would otherwise hide the free function that does the
    // drawing.
    kvarelon::RedrawChart(state_, canvas, ChartOuterSize());
}

void TfmBior::FormPaint(TCanvas& canvas) {
    PaintPicture(canvas);
}

void TfmBior::RedrawChart() {
    UpdateMenuStates();
    if (surface_)
        surface_->update();
}

// When no palette is in force the optional is empty and equals no id, so every mark is cleared.
// setChecked does not emit triggered, so PaletteClick is not run from here. Before BuildMenu both
// lists are empty and the loops do nothing.
void TfmBior::UpdateMenuStates() {
    const std::optional<TPalette> palette = PaletteInForce(state_);
    for (const auto& [id, item] : paletteItems_)
        item->setChecked(palette == id);
    // Nothing but the backdrop is worth a file or a page.
    for (QAction* item : pictureItems_)
        item->setEnabled(state_.ChartMode != TChartMode::cmNone);
}

void TfmBior::ShowHelp(THelpTopic topic) {
    if (helpWindow_ == nullptr)
        helpWindow_ = new THelpWindow(this);
    helpWindow_->ShowTopic(topic);
}

// With a fixed size the cells stay as they are, but the picture is still drawn anew because its
// geometry also depends on the window's size.
void TfmBior::FormResize() {
    if (!state_.FixedSize)
        FitCellsToWindow(state_, ChartOuterSize());
    RedrawChart();
}

QSize TfmBior::OuterSize() const {
    return kvarelon::OuterSize(*this);
}

QSize TfmBior::ChartOuterSize() const {
    // The rows above the chart area: the menu bar once the window is laid out, none before.
    const int aboveChart = surface_->y();
    // With a 26-pixel menu bar an 800 x 540 window counts as 800 x 534. Before layout the surface
    // is at 0, and max keeps the difference of -20 from enlarging the result.
    return OuterSize() - QSize(0, std::max(0, aboveChart - ClassicMenuBarHeight));
}

QSize TfmBior::ClientSize() const {
    return surface_->size();
}

void TfmBior::closeEvent(QCloseEvent* event) {
    if (FormClose()) {
        // The family window would keep the program running on its own.
        if (familyWindow_)
            familyWindow_->close();
        event->accept();
    } else {
        event->ignore();
    }
}

// Goes through closeEvent, so the menu command gets the same FormClose check as the window's close
// button and can be refused.
void TfmBior::QuitClick() {
    close();
}

// Clicking the panel's button keeps one path for both commands: its clicked signal runs
// BiorhythmButtonClick, and a disabled button would ignore the menu too.
void TfmBior::ComputeBiorhythmClick() {
    biorhythmButton_->click();
}

void TfmBior::ComputeCompatibilityClick() {
    compatibilityButton_->click();
}

} // namespace kvarelon
