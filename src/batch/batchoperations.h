// The operations that strandloom-batch can run: each engine operation by its name without
// "TTS" in lower case, with its arguments in the engine's order.
#pragma once

#include "engine/ttsengine.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <variant>
#include <vector>

enum class BatchArgKind { Bool, Int, Char, Text, IntList, Location };

// A run of integer values that a coded parameter accepts, both ends included.
struct BatchValueRange {
    qint32 low;
    qint32 high;
};

struct BatchParameter {
    const char *name;
    BatchArgKind kind;
    // The values an integer parameter accepts; empty: every integer.
    std::vector<BatchValueRange> allowed = {};
};

using BatchArgValue = std::variant<bool, qint32, QChar, QString, std::vector<qint32>>;

// The arguments of one run, already checked against the operation's specs.
class BatchArgs
{
public:
    explicit BatchArgs(std::vector<BatchArgValue> aValues) : fValues(std::move(aValues)) {}
    bool Bool(size_t i) const { return std::get<bool>(fValues.at(i)); }
    qint32 Int(size_t i) const { return std::get<qint32>(fValues.at(i)); }
    QChar Char(size_t i) const { return std::get<QChar>(fValues.at(i)); }
    const QString &Text(size_t i) const { return std::get<QString>(fValues.at(i)); }
    const std::vector<qint32> &IntList(size_t i) const
    {
        return std::get<std::vector<qint32>>(fValues.at(i));
    }

private:
    std::vector<BatchArgValue> fValues;
};

// What an operation reads from and writes to the text source.
struct BatchContext {
    QString sourceText;      // what the text source holds (--source)
    QStringList sourceLines; // the same, split into lines
    QString sourceOut;       // what the operation sent to the text source or clipboard
    bool sourceOutWritten = false;
};

struct BatchOperation {
    QString name;
    std::vector<BatchParameter> args;
    QString note; // shown in --help after the arguments
    std::function<void(TTTSEngine &, TRange, const BatchArgs &, BatchContext &)> run;
};

const std::vector<BatchOperation> &BatchOperations();
const BatchOperation *FindBatchOperation(const QString &aName);

// Checks and converts the raw arguments; on a mismatch returns false with a message that names
// the operation, the parameter and, for a coded parameter, the values it accepts.
bool ParseBatchArgs(const BatchOperation &aOperation, const QStringList &aRaw,
                    std::vector<BatchArgValue> &aValues, QString &aError);

// The usage text with every operation and its arguments.
QString BatchUsage();
