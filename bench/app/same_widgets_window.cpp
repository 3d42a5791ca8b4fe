// The second start-up baseline: a plain Qt Widgets program whose window holds the same widgets
// as the program's main window at start, in the same fonts, and draws nothing below them. It
// quits once the window has painted its first frame and reports the CPU time used until then,
// as empty_window does. What the program spends beyond this window is its own start-up work.
//
// The widgets: a menu bar with the six menu titles (at least the classic 20 pixels high, each
// title with its mnemonic), a bottom panel 27 pixels high with the two request buttons and the
// list status label, the label in "Helvetica" at 13 pixels. The window's size is the program's
// default client size (784 x 481 below a 20-pixel menu bar, an outer 800 x 540 with the classic
// frame).

#include "toolkit/first_paint.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.resize(784, 501);

    QMenuBar* bar = window.menuBar();
    bar->setMinimumHeight(20);
    for (const char* title : {"&Файл", "Вы&числ", "&Цвета", "&Размер", "&Вывод", "&О программе"})
        bar->addMenu(QString::fromUtf8(title));

    // The chart area paints nothing: an opaque widget that is never drawn on.
    auto* below = new QWidget(&window);
    below->setAttribute(Qt::WA_OpaquePaintEvent);
    window.setCentralWidget(below);

    auto* panel = new QWidget(below);
    panel->setAutoFillBackground(true);
    panel->setGeometry(0, 481 - 27, 784, 27);
    auto* biorhythm = new QPushButton(QStringLiteral("Биор."), panel);
    biorhythm->setGeometry(8, 2, 65, 23);
    auto* compatibility = new QPushButton(QStringLiteral("Совм."), panel);
    compatibility->setGeometry(78, 2, 65, 23);
    auto* status = new QLabel(QStringLiteral("список: не выбран."), panel);
    status->setTextFormat(Qt::PlainText);
    status->setGeometry(152, 5, 115, 16);
    QFont statusFont(QStringLiteral("Helvetica"));
    statusFont.setPixelSize(13);
    status->setFont(statusFont);
    QPalette statusPalette = status->palette();
    statusPalette.setColor(QPalette::WindowText, QColor(0, 0, 128));
    status->setPalette(statusPalette);
    status->setMinimumWidth(115);
    status->adjustSize();

    kvarelon::TQuitAfterFirstPaint quit(window);
    application.installEventFilter(&quit);
    window.show();
    return QApplication::exec();
}
