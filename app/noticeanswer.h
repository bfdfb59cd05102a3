#pragma once

#include "app/deadlinecheck.h"

#include <QEventLoop>
#include <QObject>
#include <QProcess>
#include <QSet>
#include <QString>

#include <utility>

namespace app
{

// Waits for the answer to one desktop notice about deadlines: its action (the program started
// on "Terminy") or its closing. It listens from before the notice is sent, since a service may
// answer before the notice's number is back: answers to numbers not known yet are kept until
// the number comes.
class NoticeAnswer : public QObject
{
    Q_OBJECT
public:
    NoticeAnswer(QString program, QEventLoop *loop) : m_program(std::move(program)), m_loop(loop) {}

    // The number the service gave the notice; an answer already come ends the wait.
    void setId(uint id)
    {
        m_id = id;
        m_known = true;
        if (m_acted.contains(id))
            act();
        else if (m_closed.contains(id))
            m_loop->quit();
    }
    bool answered() const { return m_known && (m_acted.contains(m_id) || m_closed.contains(m_id)); }

public slots:
    void actionInvoked(uint id, const QString &action)
    {
        Q_UNUSED(action);
        if (!m_known) {
            m_acted.insert(id);
            return;
        }
        if (id == m_id)
            act();
    }
    void closed(uint id, uint reason)
    {
        Q_UNUSED(reason);
        if (!m_known) {
            m_closed.insert(id);
            return;
        }
        if (id == m_id)
            m_loop->quit();
    }

private:
    void act()
    {
        QProcess::startDetached(m_program, {QString::fromLatin1(DeadlinesSwitch)});
        m_loop->quit();
    }

    uint m_id = 0;
    bool m_known = false;
    QSet<uint> m_acted;
    QSet<uint> m_closed;
    QString m_program;
    QEventLoop *m_loop;
};

} // namespace app
