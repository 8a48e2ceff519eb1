// The locale-tagging clipboard writer.
#include "Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QtEndian>

#include "ClipboardHook.h"
#include "DocumentFormats.h"

void TLangClipboard::Install() {
    SetClipboardWriter([](QMimeData* data) { Write(data); });
    // Qt's own widgets (line edits, editable combo boxes, spin boxes, the file dialog) copy
    // straight to the system clipboard; their copies are tagged as soon as they land there.
    static bool watching = false;
    if (watching) return;
    watching = true;
    QClipboard* clipboard = QGuiApplication::clipboard();
    QObject::connect(clipboard, &QClipboard::changed, clipboard, &TLangClipboard::TagOwnCopy, Qt::QueuedConnection);
}

void TLangClipboard::TagOwnCopy(QClipboard::Mode mode) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Another program's copy is left alone. Platforms without a clipboard shared with other
    // programs (offscreen, minimal) never report ownership, but all they hold is ours.
    const QString platform = QGuiApplication::platformName();
    const bool shared = platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
    if (mode != QClipboard::Clipboard || (shared && !clipboard->ownsClipboard())) return;
    const QMimeData* current = clipboard->mimeData();
    if (!current || current->hasFormat(kLocaleMime)) return;
    auto* tagged = new QMimeData;
    for (const QString& format : current->formats()) tagged->setData(format, current->data(format));
    Write(tagged);
}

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
            data->setData(kAnsiTextMime, EncodeCp1251(data->text()));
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
