// The one-line input query: a title, a prompt, one text field, OK and Cancel.
#pragma once

#include <QString>

class QWidget;

// Shows the query with aValue in the field. On OK aValue takes the typed text and the result
// is true; on Cancel aValue is left as it was.
bool InputQuery(QWidget *aParent, const QString &aTitle, const QString &aPrompt, QString &aValue);
