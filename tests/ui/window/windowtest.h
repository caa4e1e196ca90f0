// The fixture of the tests that drive the main window: a fresh window, shown, for every test
// function, an empty clipboard, and a folder for the files a test writes.
#pragma once

#include "windowhelpers.h"

#include <QTemporaryDir>

#include <memory>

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
