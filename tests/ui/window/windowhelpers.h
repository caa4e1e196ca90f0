// Helpers for tests that drive the main window through its buttons, menus and dialogs.
#pragma once

#include "../../dialoghelper.h"
#include "../../documentaccess.h"
#include "../../testhelpers.h"
#include "ui/view/stringselectlist.h"
#include "ui/window/frmmain.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

inline QStringList doc(const Tfrmmain &w)
{
    return QStringList(w.Document().Lines());
}

inline void setDoc(Tfrmmain &w, const QStringList &aLines)
{
    // The lines alone change, as if the program had started with them: no snapshot, and the
    // encoding and line end stay.
    TStringList lines(aLines);
    lines.setEncoding(w.Document().Encoding());
    lines.setLineEnd(w.Document().LineEnd());
    TDocumentTestAccess::SetLines(w.Document(), std::move(lines));
}

inline void mark(Tfrmmain &w, std::initializer_list<int> aLines)
{
    for (int line : aLines)
        w.Document().SetMarked(line, true);
}

inline QList<int> marks(const Tfrmmain &w)
{
    QList<int> result;
    for (qint32 i = 0; i < w.Document().Marks().Count(); ++i)
        result.append(w.Document().Marks().GetItems(i));
    std::sort(result.begin(), result.end());
    return result;
}

inline void click(Tfrmmain &w, const QString &aCaption)
{
    QPushButton *button = w.Button(aCaption);
    QVERIFY2(button && button->isEnabled(), qPrintable(aCaption));
    QTest::mouseClick(button, Qt::LeftButton);
}

inline void menu(Tfrmmain &w, const QString &aPath)
{
    QAction *item = w.FindMenuItem(aPath);
    QVERIFY2(item && item->isEnabled(), qPrintable(aPath));
    item->trigger();
}

inline void setClipboard(const QString &aText)
{
    QApplication::clipboard()->setText(aText);
}

inline QString clipboard()
{
    return QApplication::clipboard()->text();
}

// Answers the next message box and keeps its text in *aText.
inline void readMessage(QString *aText)
{
    answerModal([aText](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        QVERIFY(box);
        *aText = box->text();
        box->accept();
    });
}

// Answers the next dialog by calling aFill, then OK (or Cancel when aOk is false).
inline void answerDialog(const std::function<void(QWidget *)> &aFill, bool aOk = true)
{
    answerModal([=](QWidget *w) {
        if (aFill)
            aFill(w);
        QPushButton *button = w->findChild<QPushButton *>(aOk ? "cmdOk" : "cmdCancel");
        if (button->isEnabled()) {
            button->click();
            return;
        }
        // OK disabled (the preview refused the fields): fail, and close the dialog, so that the
        // test does not wait for it.
        static_cast<QDialog *>(w)->reject();
        QFAIL("The dialog's button is disabled.");
    });
}

// Answers the first message box that opens while a command runs, keeping its text. A file
// dialog, and its question before it replaces a file, are left to chooseFile.
inline void catchError(QString *aText)
{
    answerModal([aText](QWidget *m) {
        if (qobject_cast<QFileDialog *>(m) || qobject_cast<QFileDialog *>(m->parentWidget())) {
            catchError(aText);
            return;
        }
        if (auto *box = qobject_cast<QMessageBox *>(m)) {
            *aText = box->text();
            box->accept();
        }
    });
}

// Answers the "Save changes to NAME?" question with aButton, keeping its text in *aText;
// aThen schedules the answers to what comes after it (a file dialog, a message).
inline void answerSaveChanges(QMessageBox::StandardButton aButton, QString *aText = nullptr,
                              const std::function<void()> &aThen = {})
{
    answerModal([=](QWidget *m) {
        auto *box = qobject_cast<QMessageBox *>(m);
        QVERIFY(box);
        QCOMPARE(box->objectName(), QString("SaveChangesQuestion"));
        if (aText)
            *aText = box->text();
        if (aThen)
            aThen();
        box->button(aButton)->click();
    });
}

// Answers the next file dialog with aName ("" cancels it). A folder is taken as it stands,
// as if typed, instead of being opened.
inline void chooseFile(const QString &aName)
{
    answerModal([aName](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        QVERIFY(dialog);
        if (aName.isEmpty()) {
            dialog->reject();
            return;
        }
        // Typed into the name field, as a user would.
        auto *field = dialog->findChild<QLineEdit *>("fileNameEdit");
        QVERIFY(field);
        field->setText(aName);
        if (QFileInfo(aName).isDir()) {
            static_cast<QDialog *>(dialog)->done(QDialog::Accepted);
        } else {
            // A save dialog asks before it replaces a file: these tests mean to replace it.
            if (dialog->acceptMode() == QFileDialog::AcceptSave && QFileInfo::exists(aName))
                answerModal(
                    [](QWidget *m) {
                        auto *box = qobject_cast<QMessageBox *>(m);
                        QVERIFY(box);
                        box->button(QMessageBox::Yes)->click();
                    },
                    dialog);
            static_cast<QDialog *>(dialog)->accept();
        }
        QVERIFY2(!dialog->isVisible(), qPrintable(aName));
    });
}
