#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace platform {

// The plain message box of the application: the text, one OK button, captioned with
// the application title (the executable's name). Modal; returns when it is closed.
void showMessage(const QString &text);

// A question with the buttons "OK" and "Cancel" (in English, as the grids' "Delete record?"
// gives them, also where the standard buttons are Polish). Returns true for OK.
bool askOkCancel(const QString &text);

// Test seam: while a seam is installed, the two calls above go to it instead of
// opening a box. Tests install MessageRecorder (below); nullptr restores the boxes.
class MessageSeam
{
public:
    virtual ~MessageSeam() = default;
    virtual void message(const QString &text) = 0;
    virtual bool okCancel(const QString &text) = 0;
};
void installMessageSeam(MessageSeam *seam);

// Records every message; answers questions from a queue. A question asked with an
// empty queue is recorded in `unanswered` and answered Cancel, so a test that did not
// expect it fails instead of hanging.
class MessageRecorder : public MessageSeam
{
public:
    MessageRecorder();
    ~MessageRecorder() override;
    void message(const QString &text) override;
    bool okCancel(const QString &text) override;

    QStringList messages;
    QStringList questions;
    QStringList unanswered;
    QList<bool> answers;
};

} // namespace platform
