#include "platform/messages.h"

#include <QApplication>
#include <QMessageBox>

namespace platform {

namespace {
MessageSeam *g_seam = nullptr;

QString title()
{
    return QCoreApplication::applicationName();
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
    box.exec();
}

bool askOkCancel(const QString &text)
{
    if (g_seam)
        return g_seam->okCancel(text);
    QMessageBox box(QMessageBox::Question, title(), text, QMessageBox::Ok | QMessageBox::Cancel,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Ok);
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
