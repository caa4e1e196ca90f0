// The argument texts of the command dialogs.
#include "ui/dialogs/commanddialog.h"

QList<QDialog *> ICommandDialog::previewHosts()
{
    // Only an object that is also a QDialog, such as a TCommandDialog, is its own preview host;
    // any other command dialog gives an empty list.
    if (auto *dialog = dynamic_cast<QDialog *>(this))
        return {dialog};
    return {};
}

QString ArgumentText(bool aValue)
{
    return aValue ? QStringLiteral("true") : QStringLiteral("false");
}

bool ArgumentBool(const QStringList &aArguments, qsizetype aIndex, bool aDefault)
{
    // value() reads an index past the end as empty, so a missing entry, like "True" or "1", falls
    // to aDefault.
    const QString text = aArguments.value(aIndex);
    if (text == QLatin1String("true"))
        return true;
    if (text == QLatin1String("false"))
        return false;
    return aDefault;
}

qint32 ArgumentInt(const QStringList &aArguments, qsizetype aIndex, qint32 aDefault)
{
    bool ok = false;
    const qint32 value = aArguments.value(aIndex).toInt(&ok);
    return ok ? value : aDefault;
}
