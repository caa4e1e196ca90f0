// Answering modal dialogs in GUI tests: the answer is scheduled before the code that opens the
// dialog runs, and is called with the dialog once it is the active modal widget (and, when
// asked, once its window has been activated: a dialog is shown before the platform activates
// it, and until then focus changes send no focus events, so a Tab or a click would not finish
// the field being edited).
#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <QWidget>

#include <functional>

// Calls aAnswer with the next modal widget other than aOuter (an already open dialog). With
// aActivated, only once the dialog's window is active too: an answer that moves the focus
// between fields (Tab, a click) needs it.
inline void answerModal(const std::function<void(QWidget *)> &aAnswer, QWidget *aOuter = nullptr,
                        bool aActivated = false)
{
    auto *timer = new QTimer;
    const QDeadlineTimer deadline(10000);
    QObject::connect(timer, &QTimer::timeout, [timer, deadline, aAnswer, aOuter, aActivated] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal != aOuter && modal->isVisible() &&
            (!aActivated || modal->isActiveWindow())) {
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
