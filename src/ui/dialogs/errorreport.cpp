// The general error handler's text and message box.
#include "ui/dialogs/errorreport.h"

#include "support/error.h"

#include <QMessageBox>

#include <new>

QString CurrentErrorText()
{
    try {
        throw;
    } catch (const StrandloomError &e) {
        return e.message();
    } catch (const std::bad_alloc &) {
        return QStringLiteral("Out of memory.");
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("An unexpected error occurred.");
    }
}

void ShowError(QWidget *aParent, const QString &aText) noexcept
{
    try {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Strandloom"), aText, QMessageBox::Ok,
                        aParent);
        box.exec();
    } catch (...) {
        // Not even the message could be shown (no memory left for it): the failure ends here.
    }
}

void ReportCurrentError(QWidget *aParent) noexcept
{
    QString text;
    try {
        text = CurrentErrorText();
    } catch (...) {
        // The text itself needed memory; the literal below needs none.
        text = QStringLiteral("Out of memory.");
    }
    ShowError(aParent, text);
}

bool Guard(QWidget *aParent, const std::function<void()> &aBody) noexcept
{
    try {
        aBody();
        return true;
    } catch (...) {
        ReportCurrentError(aParent);
    }
    return false;
}
