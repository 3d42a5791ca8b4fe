#include "dialogs/save_prompt_dialog.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>

namespace kvarelon {

namespace {

// A label that keeps its text as given and draws it in the lines PhraseLines makes.
class TPhraseLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::WindowText));
        const QFontMetrics metrics(font());
        const QRect area = contentsRect();
        int y = area.top();
        // Each phrase is drawn one font height lower than the last. It is not wrapped further,
        // whatever the label's word wrap setting, because this loop takes the place of QLabel's
        // own drawing.
        for (const QString& line : PhraseLines(text())) {
            painter.drawText(QRect(area.left(), y, area.width(), metrics.height()),
                             Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, line);
            y += metrics.height();
        }
    }
};

} // namespace

QStringList PhraseLines(const QString& text) {
    // A break needs a non-space character on both sides, so leading and trailing runs stay, as do
    // single spaces: "  ab   cd e" gives "  ab" and "cd e".
    static const QRegularExpression gap(QStringLiteral("(?<=\\S) {2,}(?=\\S)"));
    return text.split(gap);
}

// The classic prompt was 245 pixels wide with "ДА" and "Нет"; "Отмена" follows them, as wide and
// as far from "Нет" as "Нет" is from "ДА" (22 pixels), and the right margin stays 20 pixels.
TSavePromptDialog::TSavePromptDialog()
    : TFixedDialog(QStringLiteral("SavePromptDialog"), QStringLiteral("файл дат рождения"),
                   QSize(245 + 22 + 90, 128)) {
    // Twelve spaces before each phrase; the label shows the two phrases on two lines.
    questionLabel = new TPhraseLabel(QStringLiteral("            сохранить изменения            в "
                                                    "текущем списке дат рождения?"),
                                     this);
    questionLabel->setObjectName(QStringLiteral("questionLabel"));
    questionLabel->setGeometry(8, 16, 215, 32);
    questionLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    questionLabel->setWordWrap(true);
    yesButton = AddButton("yesButton", QStringLiteral("ДА"), QRect(23, 68, 90, 45));
    noButton = AddButton("noButton", QStringLiteral("Нет"), QRect(135, 68, 90, 45));
    cancelButton = AddButton("cancelButton", QStringLiteral("Отмена"), QRect(247, 68, 90, 45));
    SetDefaultButton(yesButton);
    // Escape and the close box go back, as everywhere on the desktop: they never give the
    // changes up.
    SetCancelButton(cancelButton);
    SetCloseBoxCancels();
    setTabOrder(yesButton, noButton);
    setTabOrder(noButton, cancelButton);
    yesButton->setFocus();

    connect(yesButton, &QPushButton::clicked, this, &TSavePromptDialog::YesButtonClick);
    connect(noButton, &QPushButton::clicked, this, &TSavePromptDialog::NoButtonClick);
    connect(cancelButton, &QPushButton::clicked, this, &TSavePromptDialog::CancelButtonClick);
}

TSaveAnswer TSavePromptDialog::AnswerOf(int result) {
    switch (result) {
    case static_cast<int>(TSaveAnswer::Save):
        return TSaveAnswer::Save;
    case static_cast<int>(TSaveAnswer::Discard):
        return TSaveAnswer::Discard;
    default:
        return TSaveAnswer::Cancel;
    }
}

void TSavePromptDialog::YesButtonClick() {
    done(static_cast<int>(TSaveAnswer::Save));
}

void TSavePromptDialog::NoButtonClick() {
    done(static_cast<int>(TSaveAnswer::Discard));
}

void TSavePromptDialog::CancelButtonClick() {
    done(static_cast<int>(TSaveAnswer::Cancel));
}

} // namespace kvarelon
