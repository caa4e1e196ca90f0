// The fixture of the tests that drive the main window: a fresh window, shown, for every test
// function, an empty clipboard, and a folder for the files a test writes.
#pragma once

#include "windowhelpers.h"

#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

// Settings go to the test folder of the settings, never the user's file, under the program's
// names; for the initTestCase of tests that read or write them.
inline void useTestSettings()
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName("Strandloom");
    QCoreApplication::setApplicationName("Strandloom");
}

class TWindowTest : public QObject
{
    Q_OBJECT

protected:
    std::unique_ptr<Tfrmmain> w;
    QTemporaryDir dir;

    // Opens aName through File|Open, as a user would.
    void open(const QString &aName)
    {
        chooseFile(aName);
        click(*w, "Open");
    }

protected slots:
    void init()
    {
        w = std::make_unique<Tfrmmain>();
        w->show();
        setClipboard(QString());
    }
    void cleanup() { w.reset(); }
};
