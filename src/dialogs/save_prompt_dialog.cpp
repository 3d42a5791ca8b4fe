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
        for (const QString& line : PhraseLines(text())) {
            painter.drawText(QRect(area.left(), y, area.width(), metrics.height()),
                             Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, line);
            y += metrics.height();
        }
    }
};

} // namespace

QStringList PhraseLines(const QString& text) {
    static const QRegularExpression gap(QStringLiteral("(?<=\\S) {2,}(?=\\S)"));
    return text.split(gap);
}

TSavePromptDialog::TSavePromptDialog()
    : TFixedDialog(QStringLiteral("SavePromptDialog"), QStringLiteral("файл дат рождения"),
                   QSize(245, 128)) {
    // Twelve spaces before each phrase; the label shows the two phrases on two lines.
    Label1 = new TPhraseLabel(QStringLiteral("            сохранить изменения            в "
                                             "текущем списке дат рождения?"),
                              this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 16, 215, 32);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setWordWrap(true);
    OKBtn = AddButton("OKBtn", QStringLiteral("ДА"), QRect(23, 68, 90, 45));
    CancelBtn = AddButton("CancelBtn", QStringLiteral("Нет"), QRect(135, 68, 90, 45));
    SetDefaultButton(OKBtn);
    SetCancelButton(CancelBtn);
    setTabOrder(OKBtn, CancelBtn);
    OKBtn->setFocus();

    connect(OKBtn, &QPushButton::clicked, this, &TSavePromptDialog::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TSavePromptDialog::CancelBtnClick);
}

void TSavePromptDialog::OKBtnClick() {
    accept();
}

void TSavePromptDialog::CancelBtnClick() {
    reject();
}

} // namespace kvarelon
