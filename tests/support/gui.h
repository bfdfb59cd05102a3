#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace testsupport {

// The widget named `name` below root; fails the test (returns nullptr) when missing.
template <typename T = QWidget> T *find(QObject *root, const QString &name)
{
    T *w = root->findChild<T *>(name);
    if (!w)
        qWarning("no %s named %s", T::staticMetaObject.className(), qPrintable(name));
    return w;
}

// Clicks the button named `name` below root, after checking it exists and is enabled.
bool clickButton(QObject *root, const QString &name);

// Runs `action` on the next modal dialog that becomes active (polling until one is), e.g.
// to type into it and press its button; gives up after timeoutMs.
void onNextModal(std::function<void(QWidget *dialog)> action, int timeoutMs = 5000);

// Types text as key presses, one character at a time; unlike QTest::keyClicks it takes Polish
// letters and other characters that have no key of their own.
void typeText(QWidget *w, const QString &text);

} // namespace testsupport
