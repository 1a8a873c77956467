/*
 * Resolves one run of markup text into what a renderer needs: its characters, with faults reported
 * through the error scope, and its font, made on first use in a cache that the renderer passes in.
 */
#include "platform/draw/MarkupRuns.h"

#include "platform/core/VbError.h"

namespace velm {

namespace {

enum FontSlot { Normal = 2, Greek = 3, Small = 4, SmallGreek = 5 };

}  // namespace

std::optional<QString> markupRunCharacters(ErrorScope& scope, const MarkupRun& run)
{
    if (!run.isGroup)
        return run.text;
    if (run.fault == MarkupFault::NoComma) {
        scope.report(VbError(0, QString()));
        return std::nullopt;
    }
    const bool character = run.code == QLatin1String("c");
    int n = 0;
    // The first check that fails ends the step before n is assigned, so n is still 0 when the user
    // answers with OK.
    scope.step([&] {
        if (run.fault != MarkupFault::None)
            throw VbError(vberr::InvalidProcedureCall);
        if (run.countError)
            throw *run.countError;
        if (run.count < 0 && !character)
            throw VbError(vberr::InvalidProcedureCall);
        n = run.count;
    });
    if (scope.cancelled())
        return std::nullopt;
    // A broken "c" group falls back to its governed text; only a well-formed one becomes a
    // character.
    if (run.fault != MarkupFault::None || !character)
        return run.text;
    QString text;
    // If the conversion throws and the user answers OK, the result is an empty string, not
    // nullopt.
    if (!scope.step([&] { text = QString(ansiChar(n)); }))
        return std::nullopt;
    return text;
}

FontRef cachedFont(FontCache& cache, int slot)
{
    FontRef& font = cache[std::size_t(slot)];
    if (!font)
        font = newFont();
    return font;
}

FontRef markupRunFont(FontCache& cache, const MarkupRun& run, const FontRef& previous)
{
    const QString& code = run.code;
    if (!run.isGroup || code == QLatin1String("c"))
        return cachedFont(cache, Normal);
    if (code == QLatin1String("g"))
        return cachedFont(cache, Greek);
    if (code == QLatin1String("t") || code == QLatin1String("h"))
        return cachedFont(cache, Small);
    if (code == QLatin1String("gt") || code == QLatin1String("gh"))
        return cachedFont(cache, SmallGreek);
    return previous;
}

}  // namespace velm
