// Checking a pattern, and running an expression over the lines of a range under one budget.
#include "engine/regex.h"

#include "support/error.h"
#include "support/progress.h"
#include "support/texthelpers.h"

// Must be defined before pcre2.h is included: it selects the 8-bit code-unit functions, so the
// pcre2 calls below take UTF-8 bytes.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

// Throws StrandloomError on an empty or invalid pattern. The error offset is 0-based, so 1 is
// added: offset 4 is reported as character 5.
QRegularExpression CheckedRegularExpression(const QString &aPattern,
                                            QRegularExpression::PatternOptions aOptions)
{
    if (aPattern.isEmpty())
        throw StrandloomError(QStringLiteral("There is no regular expression to search with."));
    QRegularExpression expression(aPattern, aOptions);
    if (!expression.isValid())
        throw StrandloomError(
            QStringLiteral("The regular expression is not valid: %1 (at character %2).")
                .arg(expression.errorString())
                .arg(expression.patternErrorOffset() + 1));
    return expression;
}

// See CompileForUtf8: the options are those QRegularExpression compiles its UTF-16 form with.
class TBytePattern
{
public:
    // Builds the PCRE2 flags from the Qt options through the table. It returns null instead of
    // throwing when the pattern has no byte form: an option the table lacks, a lone surrogate
    // (which UTF-8 cannot hold) or a compile failure.
    static std::shared_ptr<const TBytePattern> Compile(const QString &aPattern,
                                                       QRegularExpression::PatternOptions aOptions)
    {
        using O = QRegularExpression::PatternOption;
        const std::pair<O, uint32_t> known[] = {
            {O::CaseInsensitiveOption, PCRE2_CASELESS},
            {O::DotMatchesEverythingOption, PCRE2_DOTALL},
            {O::MultilineOption, PCRE2_MULTILINE},
            {O::ExtendedPatternSyntaxOption, PCRE2_EXTENDED},
            {O::InvertedGreedinessOption, PCRE2_UNGREEDY},
            {O::DontCaptureOption, PCRE2_NO_AUTO_CAPTURE},
            {O::UseUnicodePropertiesOption, PCRE2_UCP},
        };
        // PCRE2_UTF reads the pattern and subjects as UTF-8. PCRE2_NEVER_BACKSLASH_C refuses \C,
        // which matches a single code unit and could end a match inside a character.
        uint32_t options = PCRE2_UTF | PCRE2_NEVER_BACKSLASH_C;
        QRegularExpression::PatternOptions left = aOptions;
        for (const auto &[option, flag] : known) {
            if (aOptions.testFlag(option))
                options |= flag;
            // Each known option is cleared whether or not it was set, so only options missing from
            // the table stay in left.
            left &= ~QRegularExpression::PatternOptions(option);
        }
        if (left != QRegularExpression::NoPatternOption || FindLoneSurrogate(aPattern) >= 0)
            return nullptr;
        const QByteArray utf8 = aPattern.toUtf8();
        int error = 0;
        PCRE2_SIZE offset = 0;
        pcre2_code *code =
            pcre2_compile(reinterpret_cast<PCRE2_SPTR>(utf8.constData()), PCRE2_SIZE(utf8.size()),
                          options, &error, &offset, nullptr);
        if (!code)
            return nullptr;
        // Without the JIT (a platform that lacks it) the library interprets the pattern.
        pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
        // The shared pointer owns the compiled code and the destructor frees it. Copying is
        // deleted so it is freed only once.
        return std::shared_ptr<const TBytePattern>(new TBytePattern(code));
    }
    TBytePattern(const TBytePattern &) = delete;
    TBytePattern &operator=(const TBytePattern &) = delete;
    ~TBytePattern() { pcre2_code_free(fcode); }
    const pcre2_code *Code() const { return fcode; }

private:
    explicit TBytePattern(pcre2_code *aCode) : fcode(aCode) {}
    pcre2_code *fcode;
};

std::shared_ptr<const TBytePattern> CompileForUtf8(const QString &aPattern,
                                                   QRegularExpression::PatternOptions aOptions)
{
    return TBytePattern::Compile(aPattern, aOptions);
}

// Created on the first Find and kept for later lines. The stack stays null unless a search hit the
// JIT stack limit; pcre2's free functions do nothing with null.
struct TByteSearch::TState {
    pcre2_match_data *data = nullptr;
    pcre2_match_context *context = nullptr;
    pcre2_jit_stack *stack = nullptr;
    ~TState()
    {
        pcre2_jit_stack_free(stack);
        pcre2_match_context_free(context);
        pcre2_match_data_free(data);
    }
};

TByteSearch::TByteSearch(const TBytePattern *aPattern) : fpattern(aPattern) {}
TByteSearch::TByteSearch(TByteSearch &&aOther) noexcept = default;
TByteSearch::~TByteSearch() = default;

// Returns 1 on a match, 0 on none, and -1 when the byte search gives no answer. That covers no
// pattern, a line with surrogates, failed allocation, and any other PCRE2 error, such as bad UTF-8
// or a match limit.
int TByteSearch::Find(const TStoredLine &aLine)
{
    if (!fpattern || aLine.Kind == TTextKind::Surrogates)
        return -1;
    if (!fstate) {
        auto state = std::make_unique<TState>();
        // One pair of offsets: a match with more groups than that still counts (result 0).
        state->data = pcre2_match_data_create(1, nullptr);
        state->context = pcre2_match_context_create(nullptr);
        // On failure nothing is stored in fstate, so the next call tries to create the state
        // again.
        if (!state->data || !state->context)
            return -1;
        fstate = std::move(state);
    }
    static const char empty = 0;
    const auto subject = reinterpret_cast<PCRE2_SPTR>(aLine.Size > 0 ? aLine.Text : &empty);
    // ASCII needs no check; text stored as UTF-8 is checked, and a line that fails it is
    // left to the decoded search.
    const uint32_t options = aLine.Kind == TTextKind::Ascii ? PCRE2_NO_UTF_CHECK : 0;
    auto search = [&] {
        return pcre2_match(fpattern->Code(), subject, aLine.Size, 0, options, fstate->data,
                           fstate->context);
    };
    int result = search();
    // The JIT's own stack is small; a pattern that needs more gets a larger one, once.
    if (result == PCRE2_ERROR_JIT_STACKLIMIT && !fstate->stack) {
        // Starts at 32 KiB and may grow to 512 KiB. Because fstate->stack is then non-null, no
        // second stack is ever made; if creation fails, the result stays JIT_STACKLIMIT and Find
        // returns -1.
        fstate->stack = pcre2_jit_stack_create(32 * 1024, 512 * 1024, nullptr);
        if (fstate->stack) {
            pcre2_jit_stack_assign(fstate->context, nullptr, fstate->stack);
            result = search();
        }
    }
    if (result >= 0)
        return 1;
    return result == PCRE2_ERROR_NOMATCH ? 0 : -1;
}

// Keeps the pattern and its options rather than the expression. The clock starts here, so the
// budget counts from construction.
TRegExRun::TRegExRun(const QRegularExpression &aExpression, TRegExBudget aBudget, qint64 aFirstLine,
                     const QString &aOutcome)
    : fpattern(aExpression.pattern()), foptions(aExpression.patternOptions()),
      fbudget(std::move(aBudget)), ffirstLine(aFirstLine), foutcome(aOutcome)
{
    fclock.start();
}

void TRegExRun::Unsearchable(const QString &aLine, qsizetype aIndex) const
{
    const qsizetype lone = FindLoneSurrogate(aLine);
    if (lone >= 0)
        throw StrandloomError(QStringLiteral("Line %1 is not valid text: it holds half of a "
                                             "surrogate pair on its own (U+%2 at column %3), "
                                             "which a regular expression cannot search; %4.")
                                  .arg(ffirstLine + aIndex + 1)
                                  .arg(QString::number(aLine.at(lone).unicode(), 16).toUpper())
                                  .arg(lone + 1)
                                  .arg(foutcome));
    throw StrandloomError(QStringLiteral("The regular expression reached the matching limit on "
                                         "line %1 (match limit exceeded); %2.")
                              .arg(ffirstLine + aIndex + 1)
                              .arg(foutcome));
}

// No allowance is asked for until base is passed, and then only once, even when several slices
// call this. With base 2000 and allowance 3000, an elapsed 5000 is not spent but 5001 is.
bool TRegExRun::spent(qint64 aElapsed) const
{
    if (aElapsed <= fbudget.base)
        return false;
    std::call_once(fallowed, [this] {
        if (fbudget.allowance)
            fallowance = fbudget.allowance();
    });
    return aElapsed > fbudget.base + fallowance;
}

// Each slice has its own clock. Both marks start at the run's current elapsed time, so the first
// progress report waits for its stride or the line window.
TRegExRun::TSliceClock::TSliceClock(const TRegExRun &aRun, qsizetype aBegin, qsizetype aEnd)
    : frun(aRun), fbegin(aBegin), fend(aEnd), flastClock(aRun.fclock.elapsed()),
      flastProgress(flastClock)
{}

void TRegExRun::TSliceClock::Check(qsizetype aIndex)
{
    constexpr qsizetype kStride = 32;
    // The shared clock is read only once every fstride calls.
    if (++fsinceClock < fstride)
        return;
    const qint64 now = frun.fclock.elapsed();
    if (frun.spent(now))
        throw StrandloomError(QStringLiteral("The regular expression takes too long on this text "
                                             "(stopped at line %1); %2.")
                                  .arg(frun.ffirstLine + aIndex + 1)
                                  .arg(frun.foutcome));
    // With a stride of 32 and one call per index, a read lands within 32 indexes past each
    // multiple of kProgressLines. So no multiple is skipped, and a report also goes out once 20
    // have passed since the last one.
    if (now - flastProgress >= 20 || (aIndex - fbegin) % kProgressLines < fstride) {
        CheckProgress(aIndex - fbegin, fend - fbegin);
        flastProgress = now;
    }
    // A read gap of at least 1 means slow lines, so the clock is read on every call. Otherwise it
    // is read every 32 calls.
    fstride = now - flastClock >= 1 ? 1 : kStride;
    flastClock = now;
    fsinceClock = 0;
}
