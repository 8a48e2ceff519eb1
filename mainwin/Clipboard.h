// TLangClipboard: the program's one clipboard door. Every copy carries, beside the Unicode text,
// the text in Windows-1251 and the Russian locale identifier, so programs that read the 8-bit
// text form convert it with the Cyrillic code page.
#pragma once

#include <QByteArray>
#include <QClipboard>
#include <QString>
#include <cstdint>

class QMimeData;

class TLangClipboard {
public:
    // MIME type of the locale tag: a 32-bit little-endian locale identifier.
    static inline const QString kLocaleMime = QStringLiteral("application/x-windows-locale");
    // MIME type of the 8-bit text form.
    static inline const QString kAnsiTextMime = QStringLiteral("text/plain;charset=windows-1251");
    static constexpr std::int32_t kRussianLocale = 1049;

    // Installs the instance as the writer every copy of the program goes through, and tags the
    // copies Qt's own widgets put on the clipboard directly (after the event loop's next turn).
    static void Install();

    // Re-puts an untagged copy of this program on the clipboard with the tag and the 8-bit form.
    static void TagOwnCopy(QClipboard::Mode mode);

    // Puts `data` on the system clipboard after attaching the locale and the 8-bit text form.
    static void Write(QMimeData* data);

    // Adds the locale tag and, when the data holds text, its Windows-1251 form. A failure to add
    // them is ignored: the copy goes on with what it has.
    static void AttachLocale(QMimeData* data, std::int32_t locale = kRussianLocale);

    // Reads a locale tag back; -1 when there is none.
    static std::int32_t LocaleOf(const QMimeData* data);
};
