#include "platform/messages.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

namespace platform {

namespace {
MessageSeam *g_seam = nullptr;

QString title()
{
    return QCoreApplication::applicationName();
}

// A short message makes a narrow box whose title bar cuts the caption: the box is made at
// least as wide as its caption in a bold title font, with room for the title bar's buttons.
void fitCaption(QMessageBox &box)
{
    QFont font = box.font();
    font.setBold(true);
    const int captionWidth = QFontMetrics(font).horizontalAdvance(box.windowTitle()) * 5 / 4;
    const int titleBarParts = 5 * 28; // the icon, three buttons and the frame
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout())) {
        grid->addItem(new QSpacerItem(qMax(240, captionWidth + titleBarParts), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
}
} // namespace

void installMessageSeam(MessageSeam *seam)
{
    g_seam = seam;
}

void showMessage(const QString &text)
{
    if (g_seam) {
        g_seam->message(text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, title(), text, QMessageBox::Ok, QApplication::activeWindow());
    // Messages carry names from files, databases and servers: shown as they are, never as HTML.
    box.setTextFormat(Qt::PlainText);
    fitCaption(box);
    box.exec();
}

bool askOkCancel(const QString &text)
{
    if (g_seam)
        return g_seam->okCancel(text);
    QMessageBox box(QMessageBox::Question, title(), text, QMessageBox::Ok | QMessageBox::Cancel,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    // the question's own English texts, whatever language the standard buttons speak
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Cancel"));
    box.setDefaultButton(QMessageBox::Ok);
    fitCaption(box);
    return box.exec() == QMessageBox::Ok;
}

MessageRecorder::MessageRecorder()
{
    installMessageSeam(this);
}

MessageRecorder::~MessageRecorder()
{
    if (g_seam == this)
        installMessageSeam(nullptr);
}

void MessageRecorder::message(const QString &text)
{
    messages << text;
}

bool MessageRecorder::okCancel(const QString &text)
{
    questions << text;
    if (answers.isEmpty()) {
        unanswered << text;
        return false;
    }
    return answers.takeFirst();
}

} // namespace platform
