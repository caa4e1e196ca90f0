// The application object of the desktop program ends an exception that a handler let through
// in the error message, and the program goes on.
#include "../../dialoghelper.h"
#include "ui/window/startup.h"
#include "support/error.h"

#include <QLabel>
#include <QMessageBox>
#include <QTest>

#include <new>

namespace {

// A widget whose mouse handler fails the way a careless one would.
class TThrowingWidget : public QWidget
{
public:
    int fKind = 0;

protected:
    void mousePressEvent(QMouseEvent *) override
    {
        if (fKind == 0)
            throw StrandloomError(QStringLiteral("Something broke."));
        if (fKind == 1)
            throw std::bad_alloc();
        throw 42;
    }
};

} // namespace

class TstGuardedApp : public QObject
{
    Q_OBJECT

private slots:
    void exceptionEndsInMessage_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("program error") << 0 << "Something broke.";
        QTest::newRow("out of memory") << 1 << "Out of memory.";
        QTest::newRow("anything else") << 2 << "An unexpected error occurred.";
    }
    void exceptionEndsInMessage()
    {
        QFETCH(int, kind);
        QFETCH(QString, message);
        TThrowingWidget widget;
        widget.fKind = kind;
        widget.resize(100, 100);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));

        QString shown;
        answerModal([&shown](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            if (box) {
                shown = box->text();
                box->accept();
            }
        });
        QTest::mousePress(&widget, Qt::LeftButton);
        QTRY_COMPARE(shown, message);
        // The loop still runs events afterwards.
        bool later = false;
        QTimer::singleShot(0, [&later] { later = true; });
        QTRY_VERIFY(later);
    }
};

int main(int argc, char *argv[])
{
    TGuardedApplication app(argc, argv);
    TstGuardedApp test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_guardedapp.moc"
