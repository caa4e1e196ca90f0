// The live preview of a command dialog: a pane under the dialog's fields that shows the lines
// as the command would leave them, worked out off the user-interface thread while the fields
// are edited.
#pragma once

#include "document/preview.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <thread>
#include <vector>

class QDialog;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class TCommandPreview;

// The pane: the lines around the first change, each marked, and a line of counts.
class TPreviewPane : public QWidget
{
    Q_OBJECT

public:
    explicit TPreviewPane(QWidget *aParent = nullptr);

    void ShowResult(const TPreviewResult &aResult);
    // A message in place of the lines (a refused argument, a failure).
    void ShowMessage(const QString &aMessage);
    // The counts line says that a newer result is being worked out.
    void ShowComputing();

    QString Summary() const;
    // The rows as they stand, one a line, for tests and for copying.
    QString Text() const;
    QPlainTextEdit *Lines() const { return fLines; }
    // The preview that keeps this pane up to date.
    TCommandPreview *Preview() const { return fPreview; }
    void setPreview(TCommandPreview *aPreview) { fPreview = aPreview; }

private:
    QPointer<TCommandPreview> fPreview;
    QPlainTextEdit *fLines;
    QLabel *fSummary;
};

// What a preview runs for the fields as they are: made on the user-interface thread (where it
// throws a StrandloomError for a field the command refuses), run on a worker.
using TPreviewJob = std::function<TPreviewResult()>;
using TPreviewReader = std::function<TPreviewJob()>;

// Puts a pane into each of the dialogs and keeps them up to date: every change of a field of
// theirs (a text, a check box, a radio button, a number, a choice) reads the fields again and
// starts the job after a short pause; a job still running for older fields is abandoned. OK is
// disabled while the fields are refused (checked at every change) or the job failed.
class TCommandPreview : public QObject
{
    Q_OBJECT

public:
    TCommandPreview(const QList<QDialog *> &aDialogs, TPreviewReader aReader,
                    QObject *aParent = nullptr);
    // Abandons the job still running and waits for its thread.
    ~TCommandPreview() override;

    // True when the pane shows the result of the fields as they are now.
    bool Current() const { return fShown == fGeneration && !fFailed; }
    // The result shown, or null (nothing yet, or a message).
    const TPreviewResult *Result() const { return fResult.get(); }
    // The refusal or failure of the fields as they are, or empty.
    QString Message() const { return fMessage; }
    const QList<TPreviewPane *> &Panes() const { return fPanes; }

    // The pause after a change before the job starts, and the time after which the pane says
    // that it is still working, in milliseconds.
    static constexpr int kSettleMs = 40;
    static constexpr int kComputingMs = 500;

public slots:
    // Reads the fields again and starts the job after the pause.
    void Refresh();

protected:
    bool eventFilter(QObject *aWatched, QEvent *aEvent) override;

private:
    struct TJob;
    void Start();
    void Finish(quint64 aGeneration, std::shared_ptr<TPreviewResult> aResult, QString aError);
    void ShowError(const QString &aMessage);
    void SetOkEnabled(bool aEnabled);
    void Reap(bool aAll);

    QList<QPointer<QDialog>> fDialogs;
    QList<TPreviewPane *> fPanes;
    TPreviewReader fReader;
    // The job of the fields as they are, until it starts.
    TPreviewJob fPending;
    QTimer *fSettle;
    QTimer *fComputing;
    quint64 fGeneration = 0;
    quint64 fShown = 0;
    bool fFailed = false;
    bool fOkEnabled = true;
    std::shared_ptr<TPreviewResult> fResult;
    QString fMessage;
    std::vector<std::pair<std::shared_ptr<TJob>, std::thread>> fJobs;
};

// The rows a pane shows at most.
constexpr int kPreviewRows = 200;
