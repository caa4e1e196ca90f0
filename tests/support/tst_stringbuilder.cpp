// TStringBuilder and its self-test.
#include "../testhelpers.h"
#include "support/stringbuilder.h"

#include <QTemporaryDir>
#include <QtTest>

// Exposes the builder's part list fStrings read-only, so the tests can check which parts Remove
// and RemoveAt left behind; it adds no state of its own.
class StringBuilderProbe : public TStringBuilder
{
public:
    const QStringList &parts() const { return fStrings; }
};

class TestStringBuilder : public QObject
{
    Q_OBJECT

private slots:
    // The builder's own self-test must report success.
    void selfTestPasses() { QVERIFY(TStringBuilder::UnitTest()); }

    void buildJoinsPartsInOrder()
    {
        TStringBuilder b;
        QCOMPARE(b.Build(), QString());
        b.Append(QString("ab"));
        // Appending a list adds each element as a part of its own; the null QString among them
        // adds nothing to the built text.
        b.Append({QString(), QString("c"), QString("\u0141")});
        b.Append(QStringList{"de", "f"});
        QCOMPARE(b.Build(), QString("abc\u0141def"));
        // Concat joins with no separator, so empty pieces vanish: "x", "" and "yz" give "xyz", and
        // an empty list gives an empty string.
        QCOMPARE(TStringBuilder::Concat({"x", "", "yz"}), QString("xyz"));
        QCOMPARE(TStringBuilder::Concat(QStringList{}), QString());
        // Clear drops every part, so the next Build is empty again.
        b.Clear();
        QCOMPARE(b.Build(), QString());
    }

    void removeFoldsAsciiOnly()
    {
        StringBuilderProbe b;
        b.Append({"x", "y", "X", "\u00e9", "\u00c9"});
        b.Remove("x");
        b.Remove("\u00e9");
        QCOMPARE(b.parts(), (QStringList{"y", "\u00c9"}));
    }

    void removeAt()
    {
        StringBuilderProbe b;
        b.Append({"a", "b", "c"});
        b.RemoveAt(1);
        QCOMPARE(b.parts(), (QStringList{"a", "c"}));
        // An index one past the end and a negative one both raise an error that names the index,
        // and the parts stay as they were.
        QCOMPARE(errorOf([&] { b.RemoveAt(2); }), QString("List index out of bounds (2)"));
        QCOMPARE(errorOf([&] { b.RemoveAt(-1); }), QString("List index out of bounds (-1)"));
        QCOMPARE(b.parts(), (QStringList{"a", "c"}));
    }

    void buildToFileWritesLowBytes()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath("out.bin");
        // The file first gets longer content, so the check shows BuildToFile truncates the file
        // instead of writing over its start.
        QFile old(name);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("a much longer previous content");
        old.close();

        TStringBuilder b;
        b.Append({"A", "\u0141", "\u00ff"});
        b.BuildToFile(name);
        QFile f(name);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Each UTF-16 unit is written as its low byte alone: 'A' gives 0x41, U+0141 also gives
        // 0x41, and U+00FF gives 0xFF, three bytes in all.
        QCOMPARE(f.readAll(), QByteArray("\x41\x41\xff", 3));
    }

    void buildToFileInMissingFolderFails()
    {
        QTemporaryDir dir;
        TStringBuilder b;
        b.Append("x");
        // A path below folders that do not exist fails with an error that starts with "Cannot
        // create file"; the folders are not made.
        QVERIFY(errorOf([&] {
                    b.BuildToFile(dir.filePath("no/such/folder/f.txt"));
                }).startsWith("Cannot create file"));
    }
};

QTEST_APPLESS_MAIN(TestStringBuilder)
#include "tst_stringbuilder.moc"
