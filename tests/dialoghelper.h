// Answering modal dialogs in GUI tests: the answer is scheduled before the code that opens the
// dialog runs, and is called with the dialog once it is the active modal widget and its window
// has been activated. A dialog is shown before the platform activates it; until then focus
// changes send no focus events, so a Tab or a click would not finish the field being edited.
#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <QWidget>

#include <functional>

// Calls aAnswer with the next modal widget other than aOuter (an already open dialog).
inline void answerModal(const std::function<void(QWidget *)> &aAnswer, QWidget *aOuter = nullptr)
{
    auto *timer = new QTimer;
    const QDeadlineTimer deadline(10000);
    QObject::connect(timer, &QTimer::timeout, [timer, deadline, aAnswer, aOuter] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal != aOuter && modal->isVisible() && modal->isActiveWindow()) {
            timer->stop();
            timer->deleteLater();
            aAnswer(modal);
        } else if (deadline.hasExpired()) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(10);
}
