#include "app/main_window.h"

#include "app/app_icon.h"
#include "app/chart_requests.h"
#include "app/chart_surface.h"
#include "app/days_window_command.h"
#include "app/export_commands.h"
#include "app/family_command.h"
#include "app/file_commands.h"
#include "app/main_menu.h"
#include "charts/redraw.h"
#include "dialogs/dialogs.h"
#include "dialogs/help_window.h"
#include "platform/fonts.h"
#include "toolkit/spoken_list.h"
#include "toolkit/text_contrast.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace kvarelon {

namespace {

const QColor ListStatusColour(0, 0, 128); // navy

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

TfmBior::TfmBior(TChartState& state, TToolkit& toolkit)
    : QMainWindow(nullptr), state_(state), toolkit_(toolkit), chart_(state) {
    setObjectName(QStringLiteral("fmBior"));
    setWindowTitle(QStringLiteral("Кварелон"));
    setWindowIcon(MakeAppIcon());
    setAcceptDrops(true);

    surface_ = new TChartSurface(*this, chart_);
    setCentralWidget(surface_);
    files_ = std::make_unique<TFileCommands>(*this, list_, toolkit_, dialogs_);
    requests_ = std::make_unique<TChartRequests>(*this, state_, chart_, toolkit_, dialogs_);
    exports_ = std::make_unique<TExportCommands>(*this, *surface_, chart_, toolkit_);
    family_ = std::make_unique<TFamilyCommand>(*this, list_, toolkit_, *requests_);
    days_ = std::make_unique<TDaysWindowCommand>(*this, state_, chart_, list_, toolkit_);

    TMainMenuItems menu = BuildMainMenu({*this, *files_, *exports_, *family_, *days_});
    days_->AttachItem(*menu.DaysWindow);
    files_->AttachSaveItems(*menu.SaveFile, *menu.SaveFileAs);
    familyDays_ = menu.FamilyDays;
    paletteItems_ = std::move(menu.PaletteItems);
    pictureItems_ = std::move(menu.PictureItems);
    BuildPanel();

    connect(&chart_, &TChartDocument::Changed, this, &TfmBior::UpdatePictureItems);
    connect(&list_, &TBirthListDocument::FileNameChanged, this, &TfmBior::ShowListInTitle);
    connect(&list_, &TBirthListDocument::ModifiedChanged, this, &TfmBior::ShowListInTitle);
    // A chart just drawn is where the keyboard goes next: a screen reader names it at once.
    connect(requests_.get(), &TChartRequests::ChartDrawn, this,
            [this] { surface_->ChartItems().setFocus(Qt::OtherFocusReason); });
    connect(files_.get(), &TFileCommands::ListStatusChanged, this, &TfmBior::ShowListStatus);
    // The list may have changed while an input dialog was open.
    connect(requests_.get(), &TChartRequests::InputDialogClosed, files_.get(),
            &TFileCommands::UpdateSaveItems);
    FormCreate();
}

// Defined here, where TFamilyWindow is a complete type, as the unique_ptr to it needs for
// deletion; the header only declares that class.
TfmBior::~TfmBior() = default;

void TfmBior::AttachDialogs(TBiorhythmDialog& dialog1, TCompatibilityDialog& dialog2,
                            TListChooserDialog&, TSavePromptDialog& dialog4) {
    dialogs_.Attach(dialog1, dialog2, dialog4);
}

void TfmBior::AttachDialogs(std::function<TDialogs&()> create) {
    dialogs_.Attach(std::move(create));
}

void TfmBior::AttachSettings(TSettingsStore& store) {
    files_->AttachSettings(store);
}

void TfmBior::BuildPanel() {
    auto* panel = new QWidget(surface_);
    panel->setObjectName(QStringLiteral("bottomPanel"));
    panel->setAutoFillBackground(true);

    biorhythmButton_ = new QPushButton(QStringLiteral("Биор."), panel);
    biorhythmButton_->setObjectName(QStringLiteral("biorhythmButton"));
    biorhythmButton_->setGeometry(8, 2, 65, 23);
    connect(biorhythmButton_, &QPushButton::clicked, this, &TfmBior::BiorhythmButtonClick);

    compatibilityButton_ = new QPushButton(QStringLiteral("Совм."), panel);
    compatibilityButton_->setObjectName(QStringLiteral("compatibilityButton"));
    compatibilityButton_->setGeometry(78, 2, 65, 23);
    connect(compatibilityButton_, &QPushButton::clicked, this, &TfmBior::CompatibilityButtonClick);

    listStatus_ = new QLabel(QStringLiteral("список: не выбран."), panel);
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
                                             panel->palette().color(QPalette::Window),
                                             panel->palette().color(QPalette::WindowText)));
    listStatus_->setPalette(labelPalette);
    // The status may hold a long path: let it run on to the right instead of being cut.
    listStatus_->setMinimumWidth(115);
    listStatus_->adjustSize();
    surface_->SetPanel(*panel);
}

// "family.brm — Кварелон", with the desktop's mark while the list is unsaved; "Кварелон"
// while the list belongs to no file.
void TfmBior::ShowListInTitle() {
    const QString path = list_.FileName();
    if (path.isEmpty()) {
        setWindowModified(false);
        setWindowTitle(QStringLiteral("Кварелон"));
        return;
    }
    // "[*]" marks the place of the mark; one in the file's name is the name's own.
    QString name = QFileInfo(path).fileName();
    name.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    setWindowTitle(name + QStringLiteral("[*] — Кварелон"));
    setWindowModified(list_.Modified());
}

void TfmBior::ShowListStatus(const QString& text) {
    listStatus_->setText(text);
    listStatus_->adjustSize();
    familyDays_->setEnabled(!list_.FileName().isEmpty());
}

// The list starts unchanged, its save items disabled (the file commands see to it), and the
// backdrop is shown.
void TfmBior::FormCreate() {
    TChartContent shown = chart_.Content();
    shown.Year = static_cast<std::uint16_t>(toolkit_.CurrentDate().year());

    PlaceWindow(*this, InitialPlacement(toolkit_.ScreenSize()));

    state_.FixedSize = true;
    ApplyPalette(state_, TPalette::Normal);
    state_.CellWidth = 20;
    state_.CellHeight = 30;
    shown.ChartMode = TChartMode::cmNone;
    shown.Name1.clear();
    shown.Name2.clear();
    chart_.Show(shown);
    LookChanged();
}

// Today's cell is framed when the chart is of this year, today by the toolkit's clock when the
// picture is drawn: on the screen and in every picture taken from the window.
std::optional<TTableFrame> TfmBior::PaintPicture(TCanvas& canvas) {
    TChartPicture picture = state_;
    picture.Today = toolkit_.CurrentDate();
    return kvarelon::RedrawChart(picture, canvas, ChartOuterSize());
}

std::optional<TTableFrame> TfmBior::FormPaint(TCanvas& canvas) {
    return PaintPicture(canvas);
}

void TfmBior::ScheduleRepaint() {
    surface_->update();
}

void TfmBior::LookChanged() {
    const std::optional<TPalette> palette = PaletteInForce(state_);
    for (const auto& [id, item] : paletteItems_)
        item->setChecked(palette == id);
    ScheduleRepaint();
    days_->ColoursChanged();
}

void TfmBior::UpdatePictureItems() {
    // Nothing but the backdrop is worth a file or a page.
    for (QAction* item : pictureItems_)
        item->setEnabled(chart_.Content().ChartMode != TChartMode::cmNone);
}

void TfmBior::ShowHelp(THelpTopic topic) {
    if (helpWindow_ == nullptr)
        helpWindow_ = new THelpWindow(this);
    helpWindow_->ShowTopic(topic);
}

void TfmBior::FormResize() {
    if (!state_.FixedSize)
        FitCellsToWindow(state_, ChartOuterSize());
    ScheduleRepaint();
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

bool TfmBior::FormClose() {
    return files_->MayClose();
}

void TfmBior::closeEvent(QCloseEvent* event) {
    if (FormClose()) {
        family_->Close();
        days_->Close();
        event->accept();
    } else {
        event->ignore();
    }
}

void TfmBior::dragEnterEvent(QDragEnterEvent* event) {
    if (!DroppedListFile(*event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TfmBior::dragMoveEvent(QDragMoveEvent* event) {
    if (!DroppedListFile(*event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TfmBior::dropEvent(QDropEvent* event) {
    const QString path = DroppedListFile(*event->mimeData());
    if (path.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The drop ends first: the program that dragged the file waits for it, and the save
    // question may keep the file's opening waiting long.
    QTimer::singleShot(0, this, [this, path] { files_->OpenListFile(path); });
}

void TfmBior::BiorhythmButtonClick() {
    requests_->BiorhythmRequest();
}

void TfmBior::CompatibilityButtonClick() {
    requests_->CompatibilityRequest();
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
