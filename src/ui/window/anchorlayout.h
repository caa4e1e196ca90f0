// Keeps child widgets at fixed distances from the edges of their parent that they are anchored
// to, as the parent is resized: the pixel layout of the main window.
#pragma once

#include <QFlags>
#include <QObject>
#include <QRect>
#include <QSize>
#include <vector>

class QWidget;

enum TAnchor { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
Q_DECLARE_FLAGS(TAnchors, TAnchor)
Q_DECLARE_OPERATORS_FOR_FLAGS(TAnchors)

class TAnchorLayout : public QObject
{
public:
    // Watches aParent's resizes; its current size is the reference for every child's anchors.
    explicit TAnchorLayout(QWidget *aParent);

    // Anchors a child at its current geometry.
    void Anchor(QWidget *aChild, TAnchors aAnchors);
    // Takes the child's current geometry as its new reference (after it was moved by hand).
    void Rebase(QWidget *aChild);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Item {
        QWidget *widget;
        TAnchors anchors;
        QRect geometry;  // at the reference size
        QSize reference; // the parent's size when the geometry was taken
    };
    void Apply(const Item &aItem) const;

    QWidget *fParent;
    std::vector<Item> fItems;
};
