// The main window's buttons and menus, built from the command table, and the steps an Action
// History menu lists.
#include "ui/window/anchorlayout.h"
#include "ui/window/commandtable.h"
#include "ui/window/frmmain.h"

#include <QActionGroup>
#include <QMenuBar>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 17;
// kButtonColumns gives the left edge of each of the three button columns, and rows lie
// kButtonRowStep pixels apart. For example, column 1, row 3 puts a 75 by 17 button at x 363, y 48,
// and row.column must be 0, 1 or 2.
constexpr int kButtonColumns[] = {283, 363, 443};
constexpr int kButtonRowStep = 16;

} // namespace

void Tfrmmain::BuildButtons()
{
    QHash<QString, int> seen;
    for (const TCommandRow &row : CommandTable()) {
        if (!row.button)
            continue;
        const QString caption = QString::fromLatin1(row.button);
        auto *button = new QPushButton(caption, fClient);
        // A QHash value starts at 0, so each caption counts its own buttons from 1. The first
        // button with a caption gets 1 and a second one with the same caption gets 2, so equal
        // captions are told apart by their count.
        button->setObjectName(ButtonObjectName(caption, ++seen[caption]));
        button->setGeometry(kButtonColumns[row.column], kButtonRowStep * row.row, kButtonWidth,
                            kButtonHeight);
        // Return presses the focused button as the space bar does. The window is no dialog, so
        // this makes no button the one that Return presses anywhere else.
        button->setAutoDefault(true);
        // The lambda keeps the row by reference into CommandTable(), so the table's rows must
        // outlive the button. A row that cannot run yet is greyed, unless it is named "Unused":
        // that one stays enabled with nothing connected.
        if (row.Runnable())
            connect(button, &QPushButton::clicked, this, [this, &row] { Execute(row); });
        else if (qstrcmp(row.name, "Unused") != 0)
            button->setEnabled(false); // its command comes later
        fAnchors->Anchor(button, akTop | akRight);
        // fButtons is the list Button() searches by caption.
        fButtons.append(button);
    }
}

namespace {

const TCommandRow *rowOf(const QAction *aAction)
{
    // This is the row whose address AddMenuItem stored in the item's data. Items copied by
    // CopyMenuItems carry the same data, and an item with no such data gives null.
    return static_cast<const TCommandRow *>(aAction->data().value<const void *>());
}

// The submenu of aParent with that caption, made when it is not there yet.
QMenu *submenu(QWidget *aParent, const QString &aCaption)
{
    const QList<QAction *> actions = aParent->actions();
    for (QAction *action : actions) {
        // Only items that have a submenu match, and the text is compared with its '&' marks, so
        // "&Edit" and "Edit" are different submenus.
        if (action->menu() && action->text() == aCaption)
            return action->menu();
    }
    // Any parent that is not a menu bar is taken to be a QMenu.
    if (auto *bar = qobject_cast<QMenuBar *>(aParent))
        return bar->addMenu(aCaption);
    return static_cast<QMenu *>(aParent)->addMenu(aCaption);
}

// The keys a command takes besides the one its menu item shows.
QList<QKeySequence> moreShortcuts(const TCommandRow &aRow)
{
    if (qstrcmp(aRow.name, "Redo") == 0)
        return {QKeySequence(QStringLiteral("Ctrl+Y")),
                QKeySequence(QStringLiteral("Ctrl+Shift+Z"))};
    return {};
}

} // namespace

QAction *Tfrmmain::AddMenuItem(QMenu *aMenu, const TCommandRow &aRow, const TMenuPlace &aPlace)
{
    QAction *action = aMenu->addAction(QString::fromLatin1(aPlace.caption));
    action->setData(QVariant::fromValue<const void *>(&aRow));
    // The place's own key comes first, so it is the one the menu shows. The extra keys from
    // moreShortcuts are added only when the place has a key at all.
    if (aPlace.shortcut)
        action->setShortcuts(
            QList<QKeySequence>{QKeySequence(QString::fromLatin1(aPlace.shortcut))} +
            moreShortcuts(aRow));
    action->setCheckable(aPlace.radio || aPlace.check);
    action->setEnabled(aRow.Runnable());
    // The row is looked up through the item's data when the item fires, not captured here.
    connect(action, &QAction::triggered, this, [this, action] {
        if (const TCommandRow *command = rowOf(action))
            Execute(*command);
    });
    return action;
}

QMenu *Tfrmmain::MenuAt(const QString &aPath)
{
    const QStringList parts = aPath.split(QLatin1Char('|'));
    // The first part picks the root: one of the two templates by its title, or else a menu-bar
    // menu made when missing. Each later part is a submenu, made when missing, so "Actions|Sort"
    // gives the Sort submenu of the Actions template.
    QMenu *menu = parts.first() == fActionsTemplate->title() ? fActionsTemplate
                  : parts.first() == fToolsTemplate->title() ? fToolsTemplate
                                                             : submenu(menuBar(), parts.first());
    for (qsizetype i = 1; i < parts.size(); ++i)
        menu = submenu(menu, parts.at(i));
    return menu;
}

void Tfrmmain::BuildMenus()
{
    // The two templates are menus of their own that are never shown; the Action menu shows
    // copies of them.
    fActionsTemplate = new QMenu(QStringLiteral("Actions"), this);
    fToolsTemplate = new QMenu(QStringLiteral("Tools"), this);
    auto *radios = new QActionGroup(this);
    for (const TMenuGroup &group : MenuGroups()) {
        const QString path = QString::fromLatin1(group.path);
        if (group.copies) {
            const QStringList parts = path.split(QLatin1Char('|'));
            // The copy goes into a new submenu named after the path's last part, under the menu
            // the earlier parts name. For "&Edit|Actions" that is a fresh "Actions" submenu of
            // &Edit, because addMenu always makes a new one rather than reusing a submenu.
            QMenu *parent = MenuAt(parts.mid(0, parts.size() - 1).join(QLatin1Char('|')));
            CopyMenuItems(MenuAt(QString::fromLatin1(group.copies)), parent->addMenu(parts.last()));
            continue;
        }
        // The group's items in their order, wherever their rows stand in the table.
        std::vector<std::pair<const TCommandRow *, const TMenuPlace *>> items;
        for (const TCommandRow &row : CommandTable()) {
            for (const TMenuPlace &place : row.menus) {
                if (qstrcmp(place.group, group.name) == 0)
                    items.emplace_back(&row, &place);
            }
        }
        // Items are sorted by position only. The sort is stable, so items with the same position
        // keep their table order.
        std::stable_sort(items.begin(), items.end(), [](const auto &a, const auto &b) {
            return a.second->position < b.second->position;
        });
        QMenu *menu = MenuAt(path);
        for (const auto &[row, place] : items) {
            QAction *action = AddMenuItem(menu, *row, *place);
            // One exclusive group serves every menu group, so at most one radio item across all
            // the menus is checked. Copies join the same group through CopyMenuItems.
            if (place->radio)
                radios->addAction(action);
            const std::vector<int> &after = group.separatorsAfter;
            // A separator follows each item whose position is listed in separatorsAfter. A listed
            // position that no item has adds nothing.
            if (std::find(after.begin(), after.end(), place->position) != after.end())
                menu->addSeparator();
        }
    }
    // Each Action History menu, the template's and its copy, lists the steps when it opens.
    const QList<QMenu *> menus = findChildren<QMenu *>();
    for (QMenu *menu : menus) {
        if (menu->title() != QLatin1String("Action History"))
            continue;
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { ListSteps(menu); });
        // The steps are text to read, not commands: greyed text would be hard to read.
        QPalette palette = menu->palette();
        for (QPalette::ColorRole role :
             {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(QPalette::Disabled, role, palette.color(QPalette::Active, role));
        palette.setColor(QPalette::Disabled, QPalette::Light, Qt::transparent);
        menu->setPalette(palette);
    }
    // File › Open Recent, after Open: filled each time it opens.
    QMenu *file = MenuAt(QStringLiteral("&File"));
    const QList<QAction *> fileItems = file->actions();
    // When Open is missing, indexOf gives -1 and Open Recent goes first. When Open is the last
    // item, value() gives null and insertMenu appends Open Recent at the end.
    const qsizetype open = fileItems.indexOf(FindMenuItem(QStringLiteral("&File|&Open")));
    auto *recent = new QMenu(QStringLiteral("Open &Recent"), file);
    recent->setObjectName(QStringLiteral("recentMenu"));
    file->insertMenu(fileItems.value(open + 1), recent);
    connect(recent, &QMenu::aboutToShow, this, [this, recent] { ListRecentFiles(recent); });
    // FindMenuItem compares whole captions, so these paths must match the table's captions
    // exactly, '&' included. The Preview item's check is what PreviewShown reads, so preview
    // starts on.
    FindMenuItem(QStringLiteral("Source|Obtain from Clipboard"))->setChecked(true);
    fObtainFromEditor = FindMenuItem(QStringLiteral("Source|Obtain from Editor"));
    fPreviewItem = FindMenuItem(QStringLiteral("Options|Preview"));
    fPreviewItem->setChecked(true);
}

void Tfrmmain::CopyMenuItems(const QMenu *aSource, QMenu *aTarget)
{
    const QList<QAction *> actions = aSource->actions();
    // This recurses into submenus, so a copy holds the whole tree of its source, with the
    // separators in the same places.
    for (const QAction *from : actions) {
        if (from->isSeparator()) {
            aTarget->addSeparator();
            continue;
        }
        if (from->menu()) {
            CopyMenuItems(from->menu(), aTarget->addMenu(from->text()));
            continue;
        }
        auto *to = new QAction(aTarget);
        to->setText(from->text());
        to->setCheckable(from->isCheckable());
        to->setChecked(from->isChecked());
        // Each property is copied once, as it stands now. This code passes no later change of the
        // original on to the copy.
        to->setEnabled(from->isEnabled());
        to->setVisible(from->isVisible());
        to->setShortcut(from->shortcut());
        to->setIcon(from->icon());
        to->setToolTip(from->toolTip());
        to->setStatusTip(from->statusTip());
        to->setWhatsThis(from->whatsThis());
        to->setData(from->data());
        to->setActionGroup(from->actionGroup());
        // The copy runs whatever its original runs.
        connect(to, &QAction::triggered, from, &QAction::trigger);
        aTarget->addAction(to);
    }
}

QAction *Tfrmmain::FindMenuItem(const QString &aPath) const
{
    const QStringList parts = aPath.split(QLatin1Char('|'));
    // The walk starts at the menu bar's items, and each caption is compared with its '&' marks.
    // For "&File|&Open" it finds &File on the bar, then &Open among its items. A plain item in the
    // middle of a path leaves no items to search, so the next caption fails and null comes back.
    QList<QAction *> actions = menuBar()->actions();
    QAction *found = nullptr;
    for (const QString &caption : parts) {
        found = nullptr;
        for (QAction *action : std::as_const(actions)) {
            if (!action->isSeparator() && action->text() == caption) {
                found = action;
                break;
            }
        }
        if (!found)
            return nullptr;
        actions = found->menu() ? found->menu()->actions() : QList<QAction *>();
    }
    return found;
}

QPushButton *Tfrmmain::Button(const QString &aCaption) const
{
    // This returns the first button whose text equals aCaption, or null when none does.
    for (QPushButton *button : fButtons) {
        if (button->text() == aCaption)
            return button;
    }
    return nullptr;
}

void Tfrmmain::ListSteps(QMenu *aMenu)
{
    const QList<QAction *> actions = aMenu->actions();
    for (QAction *action : actions) {
        // Only the items this method added carry the historyStep property. So the last listing is
        // removed while the table's own Action History items stay.
        if (action->property("historyStep").toBool())
            delete action;
    }
    auto add = [aMenu](const QString &aText) {
        // Wide enough to read, never wider than the screen.
        QAction *action =
            aMenu->addAction(aMenu->fontMetrics().elidedText(aText, Qt::ElideMiddle, 480));
        action->setProperty("historyStep", true);
        action->setEnabled(false);
        return action;
    };
    // The separator is tagged like the steps, so it is removed with them the next time the menu
    // opens.
    add(QString())->setSeparator(true);
    const QStringList steps = ActionHistory();
    // The latest steps, which a user looks for, stay in a menu of reasonable height.
    constexpr qsizetype kShown = 30;
    if (fdocument->EarlierStepsLeftOut())
        add(QStringLiteral("(earlier steps left out: text was pasted, inserted or edited in "
                           "after them)"));
    // For example, 45 steps give "(15 earlier steps)", followed by steps 16 to 45, which keep
    // their numbers from the whole list.
    if (steps.size() > kShown)
        add(QStringLiteral("(%1 earlier steps)").arg(steps.size() - kShown));
    if (steps.isEmpty())
        add(QStringLiteral("(no steps since the text was opened or brought in)"));
    for (qsizetype i = std::max<qsizetype>(0, steps.size() - kShown); i < steps.size(); ++i)
        add(QStringLiteral("%1. %2").arg(i + 1).arg(steps.at(i)));
}
