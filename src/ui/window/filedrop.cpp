// Files dropped on the main window.
#include "ui/dialogs/errorreport.h"
#include "ui/window/frmmain.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace {

// The local file a drag carries (the first, when it carries several); empty when its first
// item is not a local file, or it carries no file at all.
QString droppedFile(const QDropEvent &aEvent)
{
    const QMimeData *data = aEvent.mimeData();
    if (!data || !data->hasUrls() || data->urls().isEmpty())
        return QString();
    const QUrl &first = data->urls().constFirst();
    return first.isLocalFile() ? first.toLocalFile() : QString();
}

// Takes a drop as a copy: a source that offers to move the file must not delete it after.
bool takeAsCopy(QDropEvent &aEvent)
{
    if (droppedFile(aEvent).isEmpty() || !(aEvent.possibleActions() & Qt::CopyAction)) {
        aEvent.ignore();
        return false;
    }
    aEvent.setDropAction(Qt::CopyAction);
    aEvent.accept();
    return true;
}

} // namespace

void Tfrmmain::dragEnterEvent(QDragEnterEvent *event)
{
    takeAsCopy(*event);
}

void Tfrmmain::dropEvent(QDropEvent *event)
{
    if (!takeAsCopy(*event))
        return;
    // Opened once the drop is over: the source of the drag waits until this handler returns,
    // and the question about unsaved changes may keep the user a while.
    const QString name = droppedFile(*event);
    QMetaObject::invokeMethod(
        this, [this, name] { Guard(this, [&] { OpenFile(name); }); }, Qt::QueuedConnection);
}
