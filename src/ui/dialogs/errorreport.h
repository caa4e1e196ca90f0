// Ending code that Qt calls (slots, dialog handlers, event handlers) in a message instead of an
// exception: nothing may be thrown through Qt's event loop.
#pragma once

#include <QString>

#include <functional>

class QWidget;

// The text the user is shown for the exception being handled; call it inside a catch block.
QString CurrentErrorText();

// The general error handler's message box, over aParent; never throws.
void ShowError(QWidget *aParent, const QString &aText) noexcept;

// Shows the exception being handled with ShowError; call it inside a catch block.
void ReportCurrentError(QWidget *aParent) noexcept;

// Runs aBody; any exception ends it with its message over aParent. True when aBody ended
// normally.
bool Guard(QWidget *aParent, const std::function<void()> &aBody) noexcept;
