// Documents that resolve pictures only from inside themselves, and the hyperlink rule.
#include "SafeDocument.h"

#include "FontHolder.h"

#include <QtGui/private/qtextdocument_p.h>
#include <QtGui/private/qtextdocumentlayout_p.h>
#include <QtGui/private/qtextformat_p.h>

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDesktopServices>
#include <QImageReader>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QUrlQuery>
#include <QTextFormat>
#include <QTextObjectInterface>

#include "ClipboardHook.h"

namespace {

// Draws pictures from the document's own resources; a picture the document does not hold is
// drawn as an empty frame with a cross, never looked up on disk.
class SafeImageHandler : public QObject, public QTextObjectInterface {
  Q_OBJECT
  Q_INTERFACES(QTextObjectInterface)
 public:
  using QObject::QObject;

  QSizeF intrinsicSize(QTextDocument* doc, int, const QTextFormat& format) override {
    const QTextImageFormat image = format.toImageFormat();
    const bool hasWidth = image.hasProperty(QTextFormat::ImageWidth);
    const bool hasHeight = image.hasProperty(QTextFormat::ImageHeight);
    if (hasWidth && hasHeight) return QSizeF(image.width(), image.height());
    const QImage picture = DocumentImage(doc, image.name());
    QSizeF natural = picture.isNull() ? QSizeF(16, 16) : QSizeF(picture.size());
    if (hasWidth && natural.width() > 0)
      return QSizeF(image.width(), natural.height() * image.width() / natural.width());
    if (hasHeight && natural.height() > 0)
      return QSizeF(natural.width() * image.height() / natural.height(), image.height());
    return natural;
  }

  void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* doc, int,
                  const QTextFormat& format) override {
    const QImage picture = DocumentImage(doc, format.toImageFormat().name());
    if (picture.isNull()) {
      painter->save();
      painter->setPen(QPen(QColor(160, 160, 160), 0));
      painter->setBrush(QColor(240, 240, 240));
      painter->drawRect(rect.adjusted(0.5, 0.5, -0.5, -0.5));
      painter->drawLine(rect.topLeft(), rect.bottomRight());
      painter->drawLine(rect.topRight(), rect.bottomLeft());
      painter->restore();
      return;
    }
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(rect, picture);
    painter->restore();
  }
};

LinkOpener& Opener() {
  static LinkOpener opener;
  return opener;
}

BlockedLinkNotifier& Notifier() {
  static BlockedLinkNotifier notifier;
  return notifier;
}

void ShowBlockedLink(QWidget* parent, const QString& address) {
  QMessageBox box(QMessageBox::Information, QStringLiteral("Ссылка не открыта"),
                  QStringLiteral("Эта ссылка ведёт не на веб-страницу и не на почтовый адрес, "
                                 "поэтому программа её не открывает:"),
                  QMessageBox::NoButton, parent);
  box.setInformativeText(address);
  box.setTextInteractionFlags(Qt::TextSelectableByMouse);
  QPushButton* copy = box.addButton(QStringLiteral("Копировать адрес"), QMessageBox::ActionRole);
  box.addButton(QStringLiteral("Закрыть"), QMessageBox::RejectRole);
  box.exec();
  if (box.clickedButton() == copy) {
    auto* data = new QMimeData;
    data->setText(address);
    WriteClipboard(data);
  }
}

// Qt's layout, keeping the fonts of the text alive (FontHolder.h).
class FontHoldingLayout : public QTextDocumentLayout {
 public:
  explicit FontHoldingLayout(QTextDocument* document) : QTextDocumentLayout(document) {}

 protected:
  void documentChanged(int from, int oldLength, int length) override {
    fonts_.Hold(document(), paintDevice());
    QTextDocumentLayout::documentChanged(from, oldLength, length);
  }

 private:
  FontHolder fonts_;
};

}  // namespace

SafeTextDocument::SafeTextDocument(QObject* parent) : QTextDocument(parent) {
  // Every layout the document gets draws pictures from the document only: the ones set on it and
  // the plain one Qt makes by itself when asked for a layout while there is none (Qt's own picture
  // drawing would open the file a picture names, trying every picture suffix on it).
  connect(this, &QTextDocument::documentLayoutChanged, this, [this] {
    if (QAbstractTextDocumentLayout* layout = QTextDocumentPrivate::get(this)->layout())
      layout->registerHandler(QTextFormat::ImageObject, new SafeImageHandler(layout));
  });
  setDocumentLayout(new FontHoldingLayout(this));
}

QVariant SafeTextDocument::loadResource(int type, const QUrl& name) {
  // Only what the address itself carries; never a file, a share or the network.
  if (type == QTextDocument::ImageResource) {
    const QImage image = DecodeDataImage(name);
    if (!image.isNull()) return image;
  }
  return {};
}

void InstallSafeImageHandler(QTextDocument* document) {
  if (qobject_cast<SafeTextDocument*>(document)) return;  // it sees to every layout itself
  QAbstractTextDocumentLayout* layout = document->documentLayout();
  layout->registerHandler(QTextFormat::ImageObject, new SafeImageHandler(layout));
}

QString PictureBudgetText() {
  return QStringLiteral(
             "Рисунки документа заняли бы в памяти больше %1 МБ: вместе в них больше %2 мегапикселей. "
             "Такой документ не открывается.")
      .arg(kMaxDocumentPicturePixels * 4 / 1'000'000)
      .arg(kMaxDocumentPicturePixels / 1'000'000);
}

QImage DecodeDataImage(const QUrl& url) {
  if (url.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) != 0) return {};
  const QString path = url.path(QUrl::FullyEncoded);
  const qsizetype comma = path.indexOf(QLatin1Char(','));
  if (comma < 0) return {};
  const QString header = path.left(comma).toLower();
  if (!header.startsWith(QLatin1String("image/"))) return {};
  const QByteArray payload = path.mid(comma + 1).toLatin1();
  const QByteArray bytes = header.endsWith(QLatin1String(";base64"))
                               ? QByteArray::fromBase64(QByteArray::fromPercentEncoding(payload))
                               : QByteArray::fromPercentEncoding(payload);
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  const QSize size = reader.size();
  if (size.isValid() && qint64(size.width()) * size.height() > SafeTextDocument::kMaxDataImagePixels)
    return {};
  return reader.read();
}

QImage DocumentImage(const QTextDocument* document, const QString& name) {
  if (!document || name.isEmpty()) return {};
  QString resourceName = name;
  if (resourceName.startsWith(QLatin1String(":/"))) resourceName.prepend(QLatin1String("qrc"));
  const QUrl url(resourceName);
  // A plain QTextDocument looks for a picture it does not hold in the file its name points at, and
  // keeps what it found there: such a document gives only what its addresses themselves carry.
  if (!qobject_cast<const SafeTextDocument*>(document)) return DecodeDataImage(url);
  const QVariant data = document->resource(QTextDocument::ImageResource, url);
  if (data.userType() == QMetaType::QImage) return data.value<QImage>();
  if (data.userType() == QMetaType::QPixmap) return data.value<QPixmap>().toImage();
  if (data.userType() == QMetaType::QByteArray) {
    QImage image;
    if (!image.loadFromData(data.toByteArray())) return {};
    // Keep the decoded picture so that painting does not decode it again.
    const_cast<QTextDocument*>(document)->addResource(QTextDocument::ImageResource, url, image);
    return image;
  }
  return {};
}

std::optional<QUrl> PlainMailto(const QUrl& url) {
  if (!url.isValid() || url.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) != 0)
    return std::nullopt;
  static const QRegularExpression address(
      QStringLiteral("^[A-Za-z0-9._%+'-]+@[\\w-]+(\\.[\\w-]+)*$"),
      QRegularExpression::UseUnicodePropertiesOption);
  const QString recipient = url.path(QUrl::FullyDecoded);
  if (!address.match(recipient).hasMatch()) return std::nullopt;
  const QUrlQuery query(url);
  QStringList fields;
  for (const QString& key : {QStringLiteral("subject"), QStringLiteral("body")}) {
    for (const auto& [name, value] : query.queryItems(QUrl::FullyDecoded))
      if (name.compare(key, Qt::CaseInsensitive) == 0) {
        fields << key + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(value));
        break;
      }
  }
  QUrl plain;
  plain.setScheme(QStringLiteral("mailto"));
  plain.setPath(recipient);
  if (!fields.isEmpty()) plain.setQuery(fields.join(QLatin1Char('&')));
  return plain;
}

bool IsSafeExternalLink(const QUrl& url) {
  if (!url.isValid() || url.isRelative()) return false;
  const QString scheme = url.scheme().toLower();
  if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
    return !url.host().isEmpty();
  if (scheme == QLatin1String("mailto")) return PlainMailto(url).has_value();
  return false;
}

std::optional<QString> WrittenLinkTarget(const QString& href) {
  const QUrl url(href.trimmed());
  if (!IsSafeExternalLink(url)) return std::nullopt;
  return PlainMailto(url).value_or(url).toString();
}

namespace {

// The address Qt's PDF writer may take: ASCII, and no parenthesis, as it puts the address between
// parentheses as it stands.
std::optional<QString> PdfLinkTarget(const QString& href) {
  const QUrl url(href.trimmed());
  if (!IsSafeExternalLink(url)) return std::nullopt;
  QString target = QString::fromLatin1(PlainMailto(url).value_or(url).toEncoded(QUrl::FullyEncoded));
  target.replace(QLatin1Char('('), QLatin1String("%28")).replace(QLatin1Char(')'), QLatin1String("%29"));
  return target;
}

}  // namespace

WrittenLinksOnly::WrittenLinksOnly(const QTextDocument* document) : document_(document) {
  // The formats are swapped in the document's format table, where painting and copying read
  // them; they change no measure of the text, so the layout stays as it is.
  QTextFormatCollection* formats =
      const_cast<QTextDocumentPrivate*>(QTextDocumentPrivate::get(document_))->formatCollection();
  for (int i = 0; i < formats->formats.size(); ++i) {
    const QTextFormat& format = formats->formats.at(i);
    if (!format.isCharFormat() || !format.boolProperty(QTextFormat::IsAnchor)) continue;
    QTextCharFormat written = format.toCharFormat();
    const std::optional<QString> target = PdfLinkTarget(written.anchorHref());
    if (target && *target == written.anchorHref()) continue;
    replaced_.emplace_back(i, format);
    if (target) {
      written.setAnchorHref(*target);
    } else {
      written.setAnchor(false);
      written.clearProperty(QTextFormat::AnchorHref);
    }
    formats->formats[i] = written;
  }
}

WrittenLinksOnly::~WrittenLinksOnly() {
  QTextFormatCollection* formats =
      const_cast<QTextDocumentPrivate*>(QTextDocumentPrivate::get(document_))->formatCollection();
  for (const auto& [index, format] : replaced_) formats->formats[index] = format;
}

LinkOpener SetLinkOpener(LinkOpener opener) {
  LinkOpener previous = std::move(Opener());
  Opener() = std::move(opener);
  return previous;
}

BlockedLinkNotifier SetBlockedLinkNotifier(BlockedLinkNotifier notifier) {
  BlockedLinkNotifier previous = std::move(Notifier());
  Notifier() = std::move(notifier);
  return previous;
}

bool FollowLink(QWidget* parent, const QString& address) {
  const QUrl url(address.trimmed(), QUrl::StrictMode);
  if (IsSafeExternalLink(url)) {
    // A mail address goes out with its recipient, subject and body only: never "attach" & co.
    const QUrl target = PlainMailto(url).value_or(url);
    if (Opener()) return Opener()(target);
    return QDesktopServices::openUrl(target);
  }
  if (Notifier())
    Notifier()(parent, address);
  else
    ShowBlockedLink(parent, address);
  return false;
}

#include "SafeDocument.moc"
