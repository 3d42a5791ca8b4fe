// A window with widgets moved between two screens, one of 96 and one of 192 logical dots per
// inch (device pixel ratio 2), as the offscreen platform gives them from two_screens.json.

#include "platform/fonts.h"
#include "toolkit/pixel_ratio_fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kvarelon {
namespace {

QScreen* ScreenNamed(const char* name) {
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->name() == QLatin1String(name))
            return screen;
    }
    return nullptr;
}

QFont LookAlike(bool underline) {
    QFont font = MakeFont(QStringLiteral("MS Sans Serif"), 11, false);
    font.setPixelSize(15);
    font.setUnderline(underline);
    return font;
}

bool Scalable(const QFont& font) {
    const QFontInfo info(font);
    return QFontDatabase::isSmoothlyScalable(info.family(), info.styleName());
}

// A window in the look-alike face with a label that takes its face, an underlined label in
// the look-alike of its own and a bold label in Arial's stand-in, as the dialogs have them, and
// a dialog of its own (not shown) with a label in the look-alike.
struct TWindow {
    TWindow() {
        Window->setFont(LookAlike(false));
        Window->resize(300, 200);
        Underlined->setFont(LookAlike(true));
        QFont bold = MakeFont(QStringLiteral("Arial"), 11, true);
        bold.setPixelSize(16);
        Bold->setFont(bold);
        BoldGiven = Bold->font();
        InDialog->setFont(LookAlike(true));
        FollowDevicePixelRatio(*Window);
    }

    void ExpectAsGiven() const {
        EXPECT_EQ(Window->font(), LookAlike(false));
        EXPECT_EQ(Inheriting->font(), LookAlike(false));
        EXPECT_EQ(Underlined->font(), LookAlike(true));
        EXPECT_EQ(Bold->font(), BoldGiven);
    }

    void ExpectScalable() const {
        const QWidget* widgets[] = {Window.get(), Inheriting, Underlined, Bold};
        for (const QWidget* widget : widgets) {
            SCOPED_TRACE(widget->objectName().toStdString());
            EXPECT_TRUE(Scalable(widget->font())) << widget->font().toString().toStdString();
        }
        EXPECT_EQ(Window->font(), FontForPixelRatio(LookAlike(false), 2.0));
        EXPECT_EQ(Inheriting->font(), FontForPixelRatio(LookAlike(false), 2.0));
        EXPECT_EQ(Underlined->font(), FontForPixelRatio(LookAlike(true), 2.0));
        // The stand-in's narrowing does not reach a face that scales by itself.
        EXPECT_EQ(Bold->font(), BoldGiven);
        EXPECT_EQ(Bold->font().stretch(), BoldGiven.stretch());
        // The other window follows its own screen when it is shown.
        EXPECT_EQ(InDialog->font(), LookAlike(true));
    }

    std::unique_ptr<QWidget> Window = std::make_unique<QWidget>();
    QLabel* Inheriting = new QLabel(QStringLiteral("число"), Window.get());
    QLabel* Underlined = new QLabel(QStringLiteral("введите имя :"), Window.get());
    QLabel* Bold = new QLabel(QStringLiteral("Пуск"), Window.get());
    QWidget* Dialog = new QWidget(Window.get(), Qt::Dialog);
    QLabel* InDialog = new QLabel(QStringLiteral("дата рождения"), Dialog);
    QFont BoldGiven;
};

TEST(FollowDevicePixelRatio, FontsFollowTheWindowFromScreenToScreen) {
    QScreen* plain = ScreenNamed("plain");
    QScreen* dense = ScreenNamed("dense");
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(dense, nullptr);
    ASSERT_EQ(plain->devicePixelRatio(), 1.0);
    ASSERT_EQ(dense->devicePixelRatio(), 2.0);

    TWindow window;
    window.Window->setScreen(plain);
    window.Window->show();
    ASSERT_EQ(window.Window->devicePixelRatioF(), 1.0);
    window.ExpectAsGiven();

    window.Window->windowHandle()->setScreen(dense);
    ASSERT_EQ(window.Window->devicePixelRatioF(), 2.0);
    window.ExpectScalable();

    window.Window->windowHandle()->setScreen(plain);
    window.ExpectAsGiven();
}

TEST(FollowDevicePixelRatio, AWindowShownOnAScaledScreenIsScalableFromTheStart) {
    TWindow window;
    QScreen* dense = ScreenNamed("dense");
    ASSERT_NE(dense, nullptr);
    window.Window->setScreen(dense);
    window.Window->move(dense->geometry().topLeft() + QPoint(20, 20));
    window.Window->show();
    ASSERT_EQ(window.Window->devicePixelRatioF(), 2.0);
    window.ExpectScalable();
}

} // namespace
} // namespace kvarelon

int main(int argc, char** argv) {
    // CTest lists the tests without its environment; the screens are needed only to run them.
    const QByteArray sources = qgetenv("KVARELON_SOURCE_DIR");
    qputenv("QT_QPA_PLATFORM", sources.isEmpty() ? QByteArray("offscreen")
                                                 : "offscreen:configfile=" + sources +
                                                       "/tests/toolkit/two_screens.json");
    QApplication application(argc, argv);
    kvarelon::RegisterFontSubstitutes();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
