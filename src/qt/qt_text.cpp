/*
 * Turns byte strings into QStrings, with Latin-1 as the fallback because it accepts every byte.
 */
#include "qt/qt_text.h"

#include <QStringDecoder>

namespace harmovel::platform {

QString FromLatin1Text(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QString FromMixedText(std::string_view text) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Converting to QString runs the lazy decode; hasError() means nothing before that.
    QString decoded = utf8.decode(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    return utf8.hasError() ? FromLatin1Text(text) : decoded;
}

}  // namespace harmovel::platform
