// Renders the main window with a sample document and a marked range, for the README.
#include "ui/window/commandtable.h"
#include "ui/window/frmmain.h"
#include "ui/view/stringselectlist.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // The application object has to exist before the window or any other widget is built.
    QApplication app(argc, argv);
    Tfrmmain window;
    window.show();
    const QStringList sample{
        "id,name,city",        "7,Ada Lovelace,London", "3,Alan Turing,Wilmslow",
        "12,Grace Hopper,Arlington", "5,Edsger Dijkstra,Nuenen", "9,Barbara Liskov,Boston",
        "1,John Backus,Ashland", "4,Frances Allen,Peru", "8,Donald Knuth,Stanford",
        "2,Niklaus Wirth,Zurich", "6,Margaret Hamilton,Boston", "10,Ken Thompson,Berkeley"};
    // Twelve lines go in, a header and eleven rows out of id order, loaded with an empty file
    // name.
    window.Document().Load(TStringList(sample), QString());
    // Indexes 1 and 11 are the first data row and the last row, so the marked range spans all the
    // data.
    window.Document().SetMarked(1, true);
    window.Document().SetMarked(11, true);
    window.RunCommand(FindCommand("Sort"));
    // Pending events are handled here so that the window is drawn before grab copies it.
    QApplication::processEvents();
    // The first argument, if given, names the image file; the exit status is 0 when the save
    // succeeds and 1 when it fails.
    return window.grab().save(argc > 1 ? QString::fromLocal8Bit(argv[1])
                                       : QStringLiteral("docs/window.png"))
               ? 0
               : 1;
}
