// The Add Breaks dialog.
#include "ui/commanddialogs/frmaddbreaks.h"

#include "ui/dialogs/dialogkit.h"
#include "ui/dialogs/errorreport.h"
#include "support/documentfile.h"
#include "support/error.h"
#include "support/stringlist.h"
#include "support/texthelpers.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

TfrmAddBreaks::TfrmAddBreaks(QWidget *aParent) : QDialog(aParent)
{
    SetUpDialog(this, QStringLiteral("Add Breaks"));
    // CustomizeWindowHint drops the default title bar buttons, leaving only the hints named here.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint);

    auto *tokens = new QGroupBox(QStringLiteral("Tokens"), this);
    txtstarttoken = new QLineEdit(tokens);
    txtstarttoken->setObjectName(QStringLiteral("txtstarttoken"));
    txtendtoken = new QLineEdit(tokens);
    txtendtoken->setObjectName(QStringLiteral("txtendtoken"));
    auto *tokenLayout = new QVBoxLayout(tokens);
    tokenLayout->addWidget(new QLabel(QStringLiteral("Beginning Token"), tokens));
    tokenLayout->addWidget(txtstarttoken);
    tokenLayout->addWidget(new QLabel(QStringLiteral("Ending Token"), tokens));
    tokenLayout->addWidget(txtendtoken);

    auto *templates = new QGroupBox(QStringLiteral("Templates"), this);
    cbotemplate = new QComboBox(templates);
    cbotemplate->setObjectName(QStringLiteral("cbotemplate"));
    cbotemplate->setEditable(true);
    auto *set = new QPushButton(QStringLiteral("Set Template"), templates);
    set->setObjectName(QStringLiteral("cmdSetTemplate"));
    // Without auto-default, Enter in a field could press this button instead of the dialog's
    // default.
    set->setAutoDefault(false);
    connect(set, &QPushButton::clicked, this, [this] { Guard(this, [this] { SetTemplate(); }); });
    auto *templateLayout = new QHBoxLayout(templates);
    templateLayout->addWidget(cbotemplate, 1);
    templateLayout->addWidget(set);

    cboLineBreak = new QComboBox(this);
    cboLineBreak->setObjectName(QStringLiteral("cboLineBreak"));
    cboLineBreak->setEditable(true);
    QFont mono(QStringLiteral("Courier New"));
    mono.setStyleHint(QFont::TypeWriter);
    cboLineBreak->setFont(mono);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tokens);
    layout->addWidget(templates);
    layout->addWidget(new QLabel(QStringLiteral("Line Break to insert:"), this));
    layout->addWidget(cboLineBreak);
    layout->addLayout(AddOkCancel(this));
    setFixedWidth(300);

    // The templates first: when that file cannot be read, the line breaks are not read either.
    try {
        TStringList lines;
        ReadDocumentFile(QStringLiteral("addbreakstemplates.txt"), lines);
        // Kept so that SetTemplate can look the chosen name up later.
        ftemplates = lines;
        cbotemplate->clear();
        cbotemplate->setCurrentText(QString());
        QStringList fields;
        for (const QString &line : std::as_const(ftemplates)) {
            // Each template line holds a name, a beginning token, an ending token and a line
            // break, separated by '~'. Only the name goes into the box.
            SplitByChar(line, u'~', fields);
            cbotemplate->addItem(fields.value(0));
        }
        // Adding the first item to an empty combo box makes it current, so the text is cleared
        // again to leave no template chosen.
        cbotemplate->setCurrentText(QString());
        ReadDocumentFile(QStringLiteral("linebreaks.txt"), lines);
        // Line breaks are read one per line and offered as they are.
        cboLineBreak->addItems(lines);
        cboLineBreak->setCurrentText(QString());
    } catch (const StrandloomError &e) {
        // The message is kept, not shown. The dialog still opens with whatever was loaded before
        // the failure, and LoadError hands the message on.
        fLoadError = e.message();
    }
}

QString TfrmAddBreaks::tagStartToken() const
{
    return txtstarttoken->text();
}
void TfrmAddBreaks::setTagStartToken(const QString &aValue)
{
    txtstarttoken->setText(aValue);
}
QString TfrmAddBreaks::tagEndToken() const
{
    return txtendtoken->text();
}
void TfrmAddBreaks::setTagEndToken(const QString &aValue)
{
    txtendtoken->setText(aValue);
}
QString TfrmAddBreaks::tagLineBreak() const
{
    return cboLineBreak->currentText();
}
void TfrmAddBreaks::setTagLineBreak(const QString &aValue)
{
    cboLineBreak->setCurrentText(aValue);
}

void TfrmAddBreaks::SetTemplate()
{
    QStringList fields;
    for (const QString &line : std::as_const(ftemplates)) {
        SplitByChar(line, u'~', fields);
        // Names match with ASCII case folded, and the first matching line wins.
        if (!SameTextAscii(fields.value(0), cbotemplate->currentText()))
            continue;
        // Fields a short line lacks count as empty.
        txtstarttoken->setText(fields.value(1));
        txtendtoken->setText(fields.value(2));
        cboLineBreak->setCurrentText(fields.value(3));
        return;
    }
    // Reached only when no line's name matched; the fields keep what they had.
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Strandloom"),
                    QStringLiteral("Template not found."), QMessageBox::Ok, this);
    box.exec();
}
