/*
 * Turns the program's '|'-separated filter text into Qt name filters, and an extension or pattern
 * into a bare default suffix. Both work on text alone and keep no state between calls.
 */
#include "qt/qt_file_filter.h"

#include <QRegularExpression>

namespace harmovel::platform {
namespace {

QStringList SplitPatterns(const QString& text) {
    static const QRegularExpression kSeparators(QStringLiteral("[;\\s]+"));
    return text.split(kSeparators, Qt::SkipEmptyParts);
}

}  // namespace

QStringList QtNameFilters(std::string_view filter) {
    const QStringList fields =
        QString::fromUtf8(filter.data(), qsizetype(filter.size())).split(QLatin1Char('|'));
    QStringList result;
    // Stepping by pairs leaves an unpaired last field unread.
    for (qsizetype i = 0; i + 1 < fields.size(); i += 2) {
        QString description = fields[i].trimmed();
        if (description.isEmpty()) break;  // the empty pair that ends the list
        const QStringList patterns = SplitPatterns(fields[i + 1]);
        if (patterns.isEmpty()) continue;

        // Drop the description's own "(*.kyl)" so the patterns are not shown twice.
        if (description.endsWith(QLatin1Char(')'))) {
            // For "Configuration files (*.kyl)" the bracket is at 20 of 27 characters, so mid(21,
            // 5) gives "*.kyl", which equals the pair's patterns, and the description shrinks to
            // "Configuration files". The comparison has to come before "*.*" is rewritten to "*"
            // below.
            const qsizetype open = description.lastIndexOf(QLatin1Char('('));
            if (open >= 0) {
                const QString inner = description.mid(open + 1, description.size() - open - 2);
                if (SplitPatterns(inner) == patterns)
                    description = description.left(open).trimmed();
            }
        }

        QStringList qtPatterns;
        for (const QString& p : patterns) {
            qtPatterns << (p == QLatin1String("*.*") ? QStringLiteral("*") : p);
        }
        const QString bracketed =
            QLatin1Char('(') + qtPatterns.join(QLatin1Char(' ')) + QLatin1Char(')');
        result << (description.isEmpty() ? bracketed : description + QLatin1Char(' ') + bracketed);
    }
    return result;
}

QString DefaultSuffixFor(std::string_view extension) {
    QString suffix = QString::fromUtf8(extension.data(), qsizetype(extension.size())).trimmed();
    if (suffix.startsWith(QLatin1Char('*'))) suffix.remove(0, 1);
    if (suffix.startsWith(QLatin1Char('.'))) suffix.remove(0, 1);
    // "*.*" has become "*" by now and yields no suffix, while "*.kyl" has become "kyl".
    if (suffix.contains(QLatin1Char('*')) || suffix.contains(QLatin1Char('?'))) return {};
    return suffix;
}

}  // namespace harmovel::platform
