#include "app/main_window.h"

#include "app/app_icon.h"
#include "app/family_window.h"
#include "charts/redraw.h"
#include "dialogs/dialogs.h"
#include "platform/qt_canvas.h"
#include "state/palette.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>

#include <algorithm>

namespace kvarelon {

namespace {

constexpr int PanelHeight = 27;
constexpr int MenuBarHeight = 20;
constexpr TColor WindowFontColor = Rgb(128, 128, 0); // olive

} // namespace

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
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TChartSurface::paintEvent(QPaintEvent*) {
    TQtCanvas canvas(*this);
    canvas.SetSettings(window_.canvasSettings_);
    window_.FormPaint(canvas);
    window_.canvasSettings_ = canvas.Settings();
}

void TChartSurface::resizeEvent(QResizeEvent*) {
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
    openD.Filter =
        QStringLiteral("Все файлы (*.*)|*.*|Файлы \"имя-дата рожд.\" (*.brm)|*.brm|"
                       "Графические файлы (*.bmp)|*.bmp|Графические файлы (*.jpg)|*.jpg");
    openD.FilterIndex = 2;
    openD.CreatePrompt = true;
    openD.Title = QStringLiteral("Выберите файл  \"имя - дата рождения\"");
    SaveD.Kind = TFileDialog::TKind::Save;
    SaveD.Filter = QStringLiteral("Все файлы (*.*)|*.*|Файлы \"имя-дата рожд.\" (*.brm)|*.brm");
    SaveD.FilterIndex = 2;

    surface_ = new TChartSurface(*this);
    setCentralWidget(surface_);
    BuildMenu();
    BuildPanel();
    FormCreate();
}

TfmBior::~TfmBior() = default;

void TfmBior::AttachDialogs(TDialog1& dialog1, TDialog2& dialog2, TDialog3& dialog3,
                            TDialog4& dialog4) {
    dialog1_ = &dialog1;
    dialog2_ = &dialog2;
    dialog3_ = &dialog3;
    dialog4_ = &dialog4;
}

void TfmBior::AttachDialogs(std::function<TDialogs&()> create) {
    createDialogs_ = std::move(create);
}

void TfmBior::EnsureDialogs() {
    if (dialog1_ != nullptr || !createDialogs_)
        return;
    TDialogs& dialogs = createDialogs_();
    createDialogs_ = nullptr;
    AttachDialogs(dialogs.Dialog1, dialogs.Dialog2, dialogs.Dialog3, dialogs.Dialog4);
}

TDialog1& TfmBior::Dialog1() {
    EnsureDialogs();
    return *dialog1_;
}

TDialog2& TfmBior::Dialog2() {
    EnsureDialogs();
    return *dialog2_;
}

TDialog3& TfmBior::Dialog3() {
    EnsureDialogs();
    return *dialog3_;
}

TDialog4& TfmBior::Dialog4() {
    EnsureDialogs();
    return *dialog4_;
}

QAction* TfmBior::AddItem(QMenu* menu, const char* name, const QString& caption,
                          void (TfmBior::*handler)()) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(QString::fromLatin1(name));
    if (handler)
        connect(item, &QAction::triggered, this, handler);
    return item;
}

void TfmBior::BuildMenu() {
    QMenuBar* mm1 = menuBar();
    mm1->setObjectName(QStringLiteral("mm1"));
    // The classic one-line menu bar is 20 pixels high; with the classic frame the client area
    // is then the outer size less 16 x 59, whatever the style would make of the menu.
    mm1->setFixedHeight(MenuBarHeight);

    QMenu* file = mm1->addMenu(QStringLiteral("Файл"));
    file->setObjectName(QStringLiteral("NFile"));
    AddItem(file, "OpenFile", QStringLiteral("Открыть"), &TfmBior::OpenFileClick);
    saveFile_ = AddItem(file, "SaveFile", QStringLiteral("Сохранить"), &TfmBior::SaveFileClick);
    saveFileAs_ =
        AddItem(file, "SaveFileAs", QStringLiteral("Сохранить как..."), &TfmBior::SaveFileAsClick);
    AddItem(file, "N26", QStringLiteral("Выход"), &TfmBior::N26Click);

    QMenu* compute = mm1->addMenu(QStringLiteral("Вычисл"));
    compute->setObjectName(QStringLiteral("N3"));
    AddItem(compute, "N17", QStringLiteral("Расчет биоритмов"), &TfmBior::N17Click);
    AddItem(compute, "N18", QStringLiteral("Расчет совместимости"), &TfmBior::N18Click);

    QMenu* colours = mm1->addMenu(QStringLiteral("Цвета"));
    colours->setObjectName(QStringLiteral("N4"));
    AddItem(colours, "N6", QStringLiteral("Обычная палитра"), &TfmBior::N6Click);
    AddItem(colours, "N7", QStringLiteral("Темная палитра"), &TfmBior::N7Click);
    AddItem(colours, "N8", QStringLiteral("Таблица года"), &TfmBior::N8Click);
    AddItem(colours, "N9", QStringLiteral("Окружающий фон"), &TfmBior::N9Click);
    AddItem(colours, "N10", QStringLiteral("Сетка таблицы"), &TfmBior::N10Click);
    AddItem(colours, "N11", QStringLiteral("Ножка \"флажка\""), &TfmBior::N11Click);
    AddItem(colours, "N12", QStringLiteral("Подписи месяцев"), &TfmBior::N12Click);
    AddItem(colours, "N13", QStringLiteral("Имя и день рожд."), nullptr);
    AddItem(colours, "N14", QStringLiteral("Физич. биоритм"), &TfmBior::N14Click);
    AddItem(colours, "N15", QStringLiteral("Эмоц. биоритм"), &TfmBior::N15Click);
    AddItem(colours, "N16", QStringLiteral("Интел. биоритм"), &TfmBior::N16Click);

    QMenu* size = mm1->addMenu(QStringLiteral("Размер"));
    size->setObjectName(QStringLiteral("N1"));
    size->setToolTip(QStringLiteral("Изменение размера картинки"));
    size->setStatusTip(QStringLiteral("Изменение размера картинки"));
    size->setToolTipsVisible(true);
    AddItem(size, "N20", QStringLiteral("По размеру окна"), &TfmBior::N20Click);
    AddItem(size, "N25", QStringLiteral("По размеру экрана"), &TfmBior::N25Click);
    static constexpr const char* presetNames[] = {"N15201", "N30402", "N20301", "N40502",
                                                  "N25381", "N20302", "N30401", "N40501"};
    static constexpr const char* presetCaptions[] = {"клетка 12x18", "клетка 14x21", "клетка 16x24",
                                                     "клетка 18x27", "клетка 20x30", "клетка 24x36",
                                                     "клетка 30x45", "клетка 40x60"};
    for (int i = 0; i < 8; ++i) {
        QAction* item =
            AddItem(size, presetNames[i], QString::fromUtf8(presetCaptions[i]), nullptr);
        connect(item, &QAction::triggered, this, [this, i] { CellPresetClick(i); });
    }
    QAction* keep = AddItem(size, "N30", QStringLiteral("Оставить текущий"), &TfmBior::N30Click);
    keep->setToolTip(QStringLiteral("Размер картинки не будет зависеть от размеров окна"));
    keep->setStatusTip(keep->toolTip());

    QMenu* output = mm1->addMenu(QStringLiteral("Вывод"));
    output->setObjectName(QStringLiteral("N5"));
    AddItem(output, "BMP1", QStringLiteral("в формат BMP"), &TfmBior::BMP1Click);
    AddItem(output, "JPEG1", QStringLiteral("в формат JPEG"), &TfmBior::JPEG1Click);
    AddItem(output, "PDF1", QStringLiteral("в формат PDF"), &TfmBior::PDF1Click);
    AddItem(output, "Print1", QStringLiteral("Печать..."), &TfmBior::Print1Click);
    AddItem(output, "ICS1", QStringLiteral("Критические дни в календарь (ICS)..."),
            &TfmBior::ICS1Click);
    familyDays_ = AddItem(output, "familyDays", QStringLiteral("Критические дни списка…"),
                          &TfmBior::FamilyDaysClick);
    familyDays_->setEnabled(false);

    QMenu* about = mm1->addMenu(QStringLiteral("О программе"));
    about->setObjectName(QStringLiteral("N21"));
    AddItem(about, "N27", QStringLiteral("О программе"), &TfmBior::N27Click);
    AddItem(about, "N28", QStringLiteral("Теория"), nullptr);
    AddItem(about, "N33", QStringLiteral("Размер картинки"), nullptr);
    AddItem(about, "N34", QStringLiteral("Цвета картинки"), nullptr);
}

void TfmBior::BuildPanel() {
    panel_ = new QWidget(surface_);
    panel_->setObjectName(QStringLiteral("Panel1"));
    panel_->setAutoFillBackground(true);
    panel_->setGeometry(0, surface_->height() - PanelHeight, surface_->width(), PanelHeight);

    button1_ = new QPushButton(QStringLiteral("Биор."), panel_);
    button1_->setObjectName(QStringLiteral("Button1"));
    button1_->setGeometry(8, 2, 65, 23);
    connect(button1_, &QPushButton::clicked, this, &TfmBior::Button1Click);

    button2_ = new QPushButton(QStringLiteral("Совм."), panel_);
    button2_->setObjectName(QStringLiteral("Button2"));
    button2_->setGeometry(78, 2, 65, 23);
    connect(button2_, &QPushButton::clicked, this, &TfmBior::Button2Click);

    lbFFF_ = new QLabel(QStringLiteral("список: не выбран."), panel_);
    lbFFF_->setObjectName(QStringLiteral("lbFFF"));
    lbFFF_->setTextFormat(Qt::PlainText); // a file's path, never markup
    lbFFF_->setGeometry(152, 5, 115, 16);
    QFont labelFont(QStringLiteral("Helvetica"));
    labelFont.setPixelSize(13);
    lbFFF_->setFont(labelFont);
    QPalette labelPalette = lbFFF_->palette();
    labelPalette.setColor(QPalette::WindowText, QColor(0, 0, 128));
    lbFFF_->setPalette(labelPalette);
    // The status may hold a long path: let it run on to the right instead of being cut.
    lbFFF_->setMinimumWidth(115);
    lbFFF_->adjustSize();
}

void TfmBior::FormCreate() {
    state_.Year = static_cast<std::uint16_t>(toolkit_.CurrentDate().year());

    const TWindowPlacement placement = InitialPlacement(toolkit_.ScreenSize());
    PlaceWithFrame(*this, [this, placement] {
        SetOuterSize(*this, QSize(placement.Width, placement.Height));
        SetOuterPosition(*this, placement.Left, placement.Top);
    });

    state_.MonthDays = TMonthDays{};
    state_.FixedSize = 1;
    ApplyPalette(state_, TPalette::Normal);
    state_.ListModified = 0;
    saveFile_->setEnabled(false);
    saveFileAs_->setEnabled(false);
    state_.ChartMode = TChartMode::cmNone;
    RedrawChart();
    state_.CellWidth = 20;
    state_.CellHeight = 30;
    state_.Name1.clear();
    state_.Name2.clear();
    state_.ListFileName.clear();
    state_.TableTop = static_cast<std::uint16_t>(RoundHalfEven(state_.CellHeight * 2.5));
}

void TfmBior::PaintPicture(TCanvas& canvas) {
    kvarelon::RedrawChart(state_, canvas, OuterSize());
}

void TfmBior::FormPaint(TCanvas& canvas) {
    PaintPicture(canvas);
}

void TfmBior::RedrawChart() {
    if (surface_)
        surface_->update();
}

void TfmBior::FormResize() {
    if (state_.FixedSize == 0)
        FitCellsToWindow(state_, OuterSize());
    RedrawChart();
}

QSize TfmBior::OuterSize() const {
    return kvarelon::OuterSize(*this);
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

void TfmBior::N26Click() {
    close();
}

void TfmBior::N17Click() {
    button1_->click();
}

void TfmBior::N18Click() {
    button2_->click();
}

} // namespace kvarelon
