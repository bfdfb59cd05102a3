#pragma once

#include "app/deadlinecheck.h"

#include <QEventLoop>
#include <QObject>
#include <QProcess>
#include <QString>

#include <utility>

namespace app
{

// Waits for the answer to one desktop notice about deadlines: its action (the program started
// on "Terminy") or its closing.
class NoticeAnswer : public QObject
{
    Q_OBJECT
public:
    NoticeAnswer(uint id, QString program, QEventLoop *loop) : m_id(id), m_program(std::move(program)), m_loop(loop) {}

public slots:
    void actionInvoked(uint id, const QString &action)
    {
        if (id != m_id)
            return;
        Q_UNUSED(action);
        QProcess::startDetached(m_program, {QString::fromLatin1(DeadlinesSwitch)});
        m_loop->quit();
    }
    void closed(uint id, uint reason)
    {
        Q_UNUSED(reason);
        if (id == m_id)
            m_loop->quit();
    }

private:
    uint m_id;
    QString m_program;
    QEventLoop *m_loop;
};

} // namespace app
