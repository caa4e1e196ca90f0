// Edge anchoring of child widgets.
#include "ui/window/anchorlayout.h"

#include <QEvent>
#include <QWidget>

// The layout is a QObject child of aParent, so it is deleted with it, and the event filter makes
// each resize of the parent reach eventFilter.
TAnchorLayout::TAnchorLayout(QWidget *aParent) : QObject(aParent), fParent(aParent)
{
    aParent->installEventFilter(this);
}

void TAnchorLayout::Anchor(QWidget *aChild, TAnchors aAnchors)
{
    // No check for a child already anchored: a second call adds a second item, both are applied on
    // each resize in order, and the last one's geometry stands.
    fItems.push_back({aChild, aAnchors, aChild->geometry(), fParent->size()});
}

void TAnchorLayout::Rebase(QWidget *aChild)
{
    for (Item &item : fItems) {
        if (item.widget == aChild) {
            item.geometry = aChild->geometry();
            item.reference = fParent->size();
        }
    }
}

void TAnchorLayout::Apply(const Item &aItem) const
{
    // Each resize works from the stored geometry and reference size, never from the child's
    // current geometry, so changes do not pile up: with reference 400 wide and parent now 500, dw
    // is 100; anchored left and right, a 100-wide child becomes 200 wide; anchored right only, it
    // moves 100 to the right.
    const int dw = fParent->width() - aItem.reference.width();
    const int dh = fParent->height() - aItem.reference.height();
    QRect g = aItem.geometry;
    if (aItem.anchors.testFlag(akRight)) {
        if (aItem.anchors.testFlag(akLeft))
            g.setWidth(g.width() + dw);
        else
            g.moveLeft(g.left() + dw);
    }
    if (aItem.anchors.testFlag(akBottom)) {
        if (aItem.anchors.testFlag(akTop))
            g.setHeight(g.height() + dh);
        else
            g.moveTop(g.top() + dh);
    }
    // A parent smaller than its reference size can drive the width or height below zero; they stop
    // at 0.
    g.setWidth(std::max(g.width(), 0));
    g.setHeight(std::max(g.height(), 0));
    aItem.widget->setGeometry(g);
}

bool TAnchorLayout::eventFilter(QObject *watched, QEvent *event)
{
    // Only the parent's resizes move children, and the event is passed on, never consumed.
    if (watched == fParent && event->type() == QEvent::Resize) {
        for (const Item &item : fItems)
            Apply(item);
    }
    return QObject::eventFilter(watched, event);
}
