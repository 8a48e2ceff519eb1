// The locale-tagging clipboard writer.
#include "Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QStringEncoder>
#include <QtEndian>

#include "ClipboardHook.h"

void TLangClipboard::Install() { SetClipboardWriter([](QMimeData* data) { Write(data); }); }

void TLangClipboard::Write(QMimeData* data) {
    if (!data) return;
    AttachLocale(data);
    QGuiApplication::clipboard()->setMimeData(data);
}

void TLangClipboard::AttachLocale(QMimeData* data, std::int32_t locale) {
    try {
        QByteArray tag(4, '\0');
        qToLittleEndian<std::int32_t>(locale, tag.data());
        data->setData(kLocaleMime, tag);
        if (data->hasText()) {
            QStringEncoder encoder("windows-1251");
            data->setData(kAnsiTextMime, encoder(data->text()));
        }
    } catch (...) {
        // The tag is a courtesy to other programs; the copy itself must not fail because of it.
    }
}

std::int32_t TLangClipboard::LocaleOf(const QMimeData* data) {
    if (!data || !data->hasFormat(kLocaleMime)) return -1;
    const QByteArray tag = data->data(kLocaleMime);
    if (tag.size() != 4) return -1;
    return qFromLittleEndian<std::int32_t>(tag.constData());
}
