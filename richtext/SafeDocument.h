// Documents that never reach outside themselves, and the rule for following their hyperlinks.
//
// A document that was opened or pasted may name pictures and style sheets by any address
// ("file:///etc/passwd", "//server/share/x.png", "http://..."). Qt's own QTextDocument reads such
// local files, and its picture drawing loads file names directly. A SafeTextDocument resolves
// resources only from inside itself: its own stored resources and data: addresses. Everything
// else is drawn as a missing picture.
#pragma once

#include <QImage>
#include <QString>
#include <QTextDocument>
#include <QUrl>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QWidget;

class SafeTextDocument : public QTextDocument {
  Q_OBJECT
 public:
  explicit SafeTextDocument(QObject* parent = nullptr);

  // Largest picture decoded from a data: address, in pixels.
  static constexpr int kMaxDataImagePixels = 8192 * 8192;

 protected:
  QVariant loadResource(int type, const QUrl& name) override;
};

// All the pictures of one document together, decoded, at most this many pixels (four bytes each
// once drawn): a file of a few hundred kilobytes must not unpack into gigabytes of pictures.
inline constexpr qint64 kMaxDocumentPicturePixels = 100'000'000;
// Why a document whose pictures exceed kMaxDocumentPicturePixels is refused, naming the limit.
QString PictureBudgetText();
// The allocation limit, in megabytes, for a reader of a document's picture: anything within the
// budget (Qt's own limit of 128 MB would call a 33-megapixel picture broken).
inline constexpr int kPictureAllocationLimitMb = int(kMaxDocumentPicturePixels * 4 / (1024 * 1024)) + 1;

// Puts the picture drawing of `document` onto the resources it holds (the default drawing reads
// files named by pictures). SafeTextDocument does this itself; call it after replacing the layout.
void InstallSafeImageHandler(QTextDocument* document);

// The picture of a data: address ("data:image/png;base64,..."), or a null image for anything
// else, a broken address or a picture beyond kMaxDataImagePixels.
QImage DecodeDataImage(const QUrl& url);

// The picture a SafeTextDocument holds under `name` (a stored QImage, QPixmap or encoded bytes, or
// a data: address), or a null image. Never reads outside the document: of a plain QTextDocument,
// which cannot tell its own pictures from files, only data: addresses are read.
QImage DocumentImage(const QTextDocument* document, const QString& name);

// ---- Hyperlinks ----

// A mailto address reduced to what a click may hand to the mail program: one plain recipient
// ("name@host.ru") and the subject and body fields. Nothing for anything else: several or
// decorated recipients, or no recipient. Fields such as attach, cc and bcc are dropped.
std::optional<QUrl> PlainMailto(const QUrl& url);

// True for the addresses the desktop may open on a click: http and https with a host, and
// mailto with a plain recipient (opened as PlainMailto gives it). Everything else (file:, smb:, sftp:, custom schemes, bare paths,
// programs, .desktop files) is never opened.
bool IsSafeExternalLink(const QUrl& url);

// The address every writer (PDF, RTF, HTML, ODT, the native file and the clipboard) gives a link
// to `href`: an http or https address with a host, or a mailto reduced to PlainMailto. Nothing
// for any other address: its text is written without a link.
std::optional<QString> WrittenLinkTarget(const QString& href);

// While it lives, the links of `document` read as WrittenLinkTarget gives them (fully
// percent-encoded, without parentheses), with no change that undo or the layout would see: for
// Qt's own writing (PDF, the clipboard's HTML), which takes every link as it stands.
class WrittenLinksOnly {
 public:
  explicit WrittenLinksOnly(const QTextDocument* document);
  ~WrittenLinksOnly();
  WrittenLinksOnly(const WrittenLinksOnly&) = delete;
  WrittenLinksOnly& operator=(const WrittenLinksOnly&) = delete;

 private:
  const QTextDocument* document_;
  std::vector<std::pair<int, QTextFormat>> replaced_;
};

// How a hyperlink reaches the outside world; tests replace both to watch what would happen.
using LinkOpener = std::function<bool(const QUrl&)>;
using BlockedLinkNotifier = std::function<void(QWidget* parent, const QString& address)>;
LinkOpener SetLinkOpener(LinkOpener opener);                       // empty: QDesktopServices
BlockedLinkNotifier SetBlockedLinkNotifier(BlockedLinkNotifier n);  // empty: message box

// Follows `address`: opens a safe one with the desktop's handler, otherwise shows the full address
// in a message that offers to copy it. Returns true when the address was handed to the desktop.
bool FollowLink(QWidget* parent, const QString& address);
