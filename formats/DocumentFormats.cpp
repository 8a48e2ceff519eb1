// The format list, plain text, HTML and PDF export, atomic files and the editor's load and save.
#include "DocumentFormats.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageWriter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextList>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <map>
#include <memory>
#include <tuple>

#include "ListMarkers.h"
#include "PageGeometry.h"
#include "RichFormats.h"
#include "SafeDocument.h"
#include "system_errors.h"
#include "PagePrinting.h"

namespace {

constexpr qint64 kMaxFileBytes = 512ll * 1024 * 1024;

QString FileName(const QString& path) { return QFileInfo(path).fileName(); }

}  // namespace

DocumentError::DocumentError(const QString& message)
    : std::runtime_error(message.toStdString()) {}

// ---------------------------------------------------------------------------------------------
// The list of formats

const std::vector<FormatInfo>& DocumentFormats() {
  static const std::vector<FormatInfo> formats = {
      {DocumentFormat::Native, QStringLiteral("Документ Ровалеш (*.rvd)"), QStringLiteral("rvd"),
       true, true, false, true},
      {DocumentFormat::Rtf, QStringLiteral("Документ RTF (*.rtf)"), QStringLiteral("rtf"), true,
       true, false, true},
      {DocumentFormat::TextAnsi, QStringLiteral("Текст в кодировке Windows-1251 (*.txt)"),
       QStringLiteral("txt"), true, true, false, true},
      {DocumentFormat::TextUnicode, QStringLiteral("Текст в Юникоде (*.txt)"),
       QStringLiteral("txt"), true, true, false, true},
      {DocumentFormat::Html, QStringLiteral("Веб-страница HTML (*.html *.htm)"),
       QStringLiteral("html"), false, false, true, true},
      {DocumentFormat::Pdf, QStringLiteral("Документ PDF (*.pdf)"), QStringLiteral("pdf"), false,
       false, true, true},
      {DocumentFormat::Odt, QStringLiteral("Текст OpenDocument (*.odt)"), QStringLiteral("odt"),
       false, false, true, true},
  };
  return formats;
}

const FormatInfo& InfoOf(DocumentFormat format) {
  for (const FormatInfo& info : DocumentFormats())
    if (info.format == format) return info;
  return DocumentFormats().front();
}

std::optional<DocumentFormat> FormatOfFilter(const QString& filter) {
  for (const FormatInfo& info : DocumentFormats())
    if (info.filter == filter) return info.format;
  return std::nullopt;
}

namespace {
QString JoinFilters(bool (*wanted)(const FormatInfo&)) {
  QStringList filters;
  for (const FormatInfo& info : DocumentFormats())
    if (info.available && wanted(info)) filters << info.filter;
  return filters.join(QStringLiteral(";;"));
}
}  // namespace

QString OpenFilters() {
  return JoinFilters([](const FormatInfo& i) { return i.open; }) +
         QStringLiteral(";;Все файлы (*)");
}
QString SaveFilters() { return JoinFilters([](const FormatInfo& i) { return i.save; }); }
// RTF is offered among the exports too: it is what other word processors read.
QString ExportFilters() {
  return JoinFilters(
      [](const FormatInfo& i) { return i.exportOnly || i.format == DocumentFormat::Rtf; });
}

// ---------------------------------------------------------------------------------------------
// Plain text

namespace {
bool HasUnpairedSurrogate(const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      ++i;
      continue;
    }
    if (c.isSurrogate()) return true;
  }
  return false;
}
}  // namespace

QString DecodeText(const QByteArray& bytes, DocumentFormat hint, DocumentFormat* detected) {
  auto decode = [&](QStringConverter::Encoding encoding, qsizetype skip) {
    // The byte order mark is skipped above; one more at the start is a character of the text,
    // which Qt's decoder would otherwise drop as a second mark.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes.mid(skip));
    // Qt's UTF-16 decoder lets half of a surrogate pair through (and drops one at the very end);
    // such a text cannot be written again as it was read.
    if (decoder.hasError() || HasUnpairedSurrogate(text) ||
        (encoding != QStringConverter::Utf8 && text.size() * 2 != bytes.size() - skip))
      throw DocumentError(QStringLiteral(
          "Файл повреждён: часть текста не соответствует его кодировке (%1).")
                              .arg(QString::fromLatin1(QStringConverter::nameForEncoding(encoding))));
    if (detected) *detected = DocumentFormat::TextUnicode;
    return text;
  };
  if (bytes.startsWith("\xEF\xBB\xBF")) return decode(QStringConverter::Utf8, 3);
  if (bytes.startsWith("\xFF\xFE")) {
    if (bytes.size() % 2 != 0)
      throw DocumentError(QStringLiteral("Файл повреждён: текст UTF-16 оборван на половине знака."));
    return decode(QStringConverter::Utf16LE, 2);
  }
  if (bytes.startsWith("\xFE\xFF")) {
    if (bytes.size() % 2 != 0)
      throw DocumentError(QStringLiteral("Файл повреждён: текст UTF-16 оборван на половине знака."));
    return decode(QStringConverter::Utf16BE, 2);
  }
  if (bytes.contains('\0'))
    throw DocumentError(QStringLiteral(
        "Файл не является текстовым: в нём есть двоичные данные. Откройте его в программе, "
        "для которой он предназначен."));
  QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  const QString asUtf8 = utf8.decode(bytes);
  if (!utf8.hasError()) {
    bool ascii = true;
    for (const char c : bytes)
      if (static_cast<unsigned char>(c) >= 0x80) {
        ascii = false;
        break;
      }
    if (detected) *detected = ascii && hint == DocumentFormat::TextAnsi
                                  ? DocumentFormat::TextAnsi
                                  : DocumentFormat::TextUnicode;
    return asUtf8;
  }
  QStringDecoder cp1251("windows-1251");
  if (!cp1251.isValid())
    throw DocumentError(QStringLiteral("В системе нет кодировки Windows-1251."));
  if (detected) *detected = DocumentFormat::TextAnsi;
  return cp1251.decode(bytes);
}

QByteArray EncodeCp1251(const QString& text, bool* lossy) {
  // The code page's own table, from its decoder: every byte 80-FF stands for one character.
  static const QHash<char16_t, char> upper = [] {
    QHash<char16_t, char> table;
    QStringDecoder decoder("windows-1251");
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
      const QString decoded = decoder.decode(QByteArray(1, char(byte)));
      if (decoded.size() == 1 && decoded[0] != QChar::ReplacementCharacter) table.insert(decoded[0].unicode(), char(byte));
    }
    return table;
  }();
  QByteArray bytes;
  bytes.reserve(text.size());
  bool lost = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text.at(i).unicode();
    if (c < 0x80) {
      bytes += char(c);
    } else if (const auto it = upper.constFind(c); it != upper.cend()) {
      bytes += *it;
    } else {
      bytes += '?';
      lost = true;
      if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ++i;  // one "?" a character
    }
  }
  if (lossy) *lossy = lost;
  return bytes;
}

QByteArray EncodeText(const QString& text, DocumentFormat format, bool* lossy) {
  QString crlf = text;
  crlf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  crlf.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  crlf.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  if (lossy) *lossy = false;
  if (format == DocumentFormat::TextAnsi) {
    if (!QStringDecoder("windows-1251").isValid())
      throw DocumentError(QStringLiteral("В системе нет кодировки Windows-1251."));
    return EncodeCp1251(crlf, lossy);
  }
  // Without a byte order mark, a zero character would make the file look binary and a leading
  // U+FEFF would be taken for the mark itself; with one, both read back.
  if (crlf.contains(QChar(0)) || crlf.startsWith(QChar(0xFEFF)))
    return QByteArray("\xEF\xBB\xBF") + crlf.toUtf8();
  return crlf.toUtf8();
}

QString DocumentPlainText(const QTextDocument* document) {
  QString text = document->toPlainText();  // one character for each position of the document
  // List items begin with their marker and a tab, a tab more for each level of nesting.
  for (QTextBlock block = document->lastBlock(); block.isValid(); block = block.previous()) {
    const QTextList* list = block.textList();
    if (!list || block.position() > text.size()) continue;
    const QString indent(std::max(0, list->format().indent() - 1), QLatin1Char('\t'));
    text.insert(block.position(), indent + ListItemText(block) + QLatin1Char('\t'));
  }
  text.remove(QChar::ObjectReplacementCharacter);
  text.replace(QChar::Nbsp, QLatin1Char(' '));
  return text;
}

// ---------------------------------------------------------------------------------------------
// PDF

namespace {

// The PDF's XMP metadata: title, author and comments where PDF readers look for them.
QByteArray PdfXmp(const DocumentInfo& info, const QString& title) {
  QByteArray out;
  QXmlStreamWriter xml(&out);
  xml.writeProcessingInstruction(QStringLiteral("xpacket"),
                                 QStringLiteral("begin='' id='W5M0MpCehiHzreSzNTczkc9d'"));
  xml.writeStartElement(QStringLiteral("x:xmpmeta"));
  xml.writeAttribute(QStringLiteral("xmlns:x"), QStringLiteral("adobe:ns:meta/"));
  xml.writeStartElement(QStringLiteral("rdf:RDF"));
  xml.writeAttribute(QStringLiteral("xmlns:rdf"), QStringLiteral("http://www.w3.org/1999/02/22-rdf-syntax-ns#"));
  xml.writeStartElement(QStringLiteral("rdf:Description"));
  xml.writeAttribute(QStringLiteral("rdf:about"), QString());
  xml.writeAttribute(QStringLiteral("xmlns:dc"), QStringLiteral("http://purl.org/dc/elements/1.1/"));
  xml.writeAttribute(QStringLiteral("xmlns:xmp"), QStringLiteral("http://ns.adobe.com/xap/1.0/"));
  auto alternative = [&](const QString& name, const QString& text) {
    xml.writeStartElement(name);
    xml.writeStartElement(QStringLiteral("rdf:Alt"));
    xml.writeStartElement(QStringLiteral("rdf:li"));
    xml.writeAttribute(QStringLiteral("xml:lang"), QStringLiteral("x-default"));
    xml.writeCharacters(text);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
  };
  if (!title.isEmpty()) alternative(QStringLiteral("dc:title"), title);
  if (!info.comments.isEmpty()) alternative(QStringLiteral("dc:description"), info.comments);
  if (!info.author.isEmpty()) {
    xml.writeStartElement(QStringLiteral("dc:creator"));
    xml.writeStartElement(QStringLiteral("rdf:Seq"));
    xml.writeTextElement(QStringLiteral("rdf:li"), info.author);
    xml.writeEndElement();
    xml.writeEndElement();
  }
  xml.writeTextElement(QStringLiteral("xmp:CreatorTool"), QStringLiteral("Ровалеш"));
  xml.writeEndElement();
  xml.writeEndElement();
  xml.writeEndElement();
  xml.writeProcessingInstruction(QStringLiteral("xpacket"), QStringLiteral("end='w'"));
  return out;
}

}  // namespace

double LetterSpacingPt(const QTextCharFormat& format) {
  if (!format.hasProperty(QTextFormat::FontLetterSpacing)) return 0;
  const double spacing = format.fontLetterSpacing();
  if (!std::isfinite(spacing)) return 0;
  if (format.fontLetterSpacingType() == QFont::AbsoluteSpacing) return std::clamp(spacing * 72 / 96, -1000.0, 1000.0);
  const double size = format.fontPointSize() > 0 ? format.fontPointSize() : 12;
  return std::clamp((spacing - 100) / 100 * size, -1000.0, 1000.0);
}

QByteArray WritePdf(QTextDocument* document, const PageGeometry& geometry,
                    const DocumentProperties& properties, const QString& title) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setResolution(600);
    writer.setTitle(ExportTitle(properties.info, title));
    writer.setCreator(QStringLiteral("Ровалеш"));
    if (!properties.info.author.isEmpty() || !properties.info.comments.isEmpty())
      writer.setDocumentXmpMetadata(PdfXmp(properties.info, ExportTitle(properties.info, title)));
    if (!PrintDocument(document, geometry, properties.page, properties.paperColor, true, &writer))
      throw DocumentError(QStringLiteral("Не удалось построить PDF."));
  }
  return bytes;
}

// ---------------------------------------------------------------------------------------------
// Files

namespace {
// Why a file could not be read, in Russian words: the reasons of the system error table are
// worded for writing ("такой папки нет", "нет прав на запись"), so the common ones of reading
// are told here.
QString ReadFailureReason(const QString& path, const QFileDevice& file, int systemError) {
  const QFileInfo info(path);
  if (!info.exists()) return QStringLiteral("такого файла нет");
  if (info.isDir()) return QStringLiteral("по этому пути находится папка, а не файл");
  if (systemError == EACCES || systemError == EPERM) return QStringLiteral("нет прав на чтение этого файла");
  if (systemError != 0) return QString::fromStdString(RussianSystemError(systemError));
  return FileErrorInRussian(file.errorString());
}
}  // namespace

QByteArray ReadFileBytes(const QString& path) {
  QFile file(path);
  errno = 0;
  if (!file.open(QIODevice::ReadOnly) || QFileInfo(path).isDir())
    throw DocumentError(QStringLiteral("Не удалось открыть файл «%1»: %2")
                            .arg(FileName(path), ReadFailureReason(path, file, errno)));
  const QString tooLarge = QStringLiteral("Файл «%1» слишком велик для текстового редактора: он больше %2 МБ.")
                               .arg(FileName(path))
                               .arg(kMaxFileBytes / (1024 * 1024));
  if (file.size() > kMaxFileBytes) throw DocumentError(tooLarge);
  // A device or a pipe tells no size (/dev/zero never ends): what is read stops past the limit.
  errno = 0;
  QByteArray bytes = file.read(kMaxFileBytes + 1);
  if (bytes.size() > kMaxFileBytes) throw DocumentError(tooLarge);
  if (file.error() != QFileDevice::NoError)
    throw DocumentError(QStringLiteral("Не удалось прочитать файл «%1»: %2")
                            .arg(FileName(path), ReadFailureReason(path, file, errno)));
  return bytes;
}

QString FileErrorInRussian(const QString& errorString) {
  for (const int code : KnownSystemErrors())
    if (errorString == qt_error_string(code))
      return QString::fromStdString(RussianSystemError(code));
  return errorString;
}

namespace {

// The reason a file operation failed: Qt's text in Russian words, or, where Qt has no text (a
// write that stopped half way says "Unknown error"), the system's error of the failed call.
QString FailureReason(const QFileDevice& file, int systemError) {
  const QString russian = FileErrorInRussian(file.errorString());
  if (russian != file.errorString()) return russian;
  const std::vector<int> known = KnownSystemErrors();
  if (std::find(known.begin(), known.end(), systemError) != known.end())
    return QString::fromStdString(RussianSystemError(systemError));
  return file.errorString();
}

}  // namespace

namespace {

// A write into a pipe whose reader has gone raises SIGPIPE, which would end the whole program;
// held back for this thread while writing and dropped afterwards, the write fails with EPIPE.
class HeldSigpipe {
 public:
  HeldSigpipe() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    alreadyPending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe_, &previous_);
  }
  ~HeldSigpipe() {
    if (!alreadyPending_) {
      const timespec now{};
      while (sigtimedwait(&pipe_, nullptr, &now) == -1 && errno == EINTR) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }
  HeldSigpipe(const HeldSigpipe&) = delete;
  HeldSigpipe& operator=(const HeldSigpipe&) = delete;

 private:
  sigset_t pipe_, previous_;
  bool alreadyPending_ = false;
};

// Writes into a character device or a FIFO that `path` names, as a shell redirection would: there
// is nothing to replace. False when `path` turned out to be something else by the time it was
// opened (the caller then saves it as a file).
bool WriteIntoStream(const QString& path, const QByteArray& data) {
  const QByteArray local = QFile::encodeName(path);
  int fd;
  do fd = ::open(local.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  const auto fail = [&](int error) {
    if (fd >= 0) ::close(fd);
    throw DocumentError(QStringLiteral("Не удалось записать в «%1»: %2.")
                            .arg(FileName(path), QString::fromStdString(RussianSystemError(error))));
  };
  if (fd < 0) fail(errno);
  struct stat opened {};
  if (::fstat(fd, &opened) != 0) fail(errno);
  if (!S_ISCHR(opened.st_mode) && !S_ISFIFO(opened.st_mode)) {
    ::close(fd);
    return false;
  }
  const HeldSigpipe held;
  for (qsizetype done = 0; done < data.size();) {
    const ssize_t n = ::write(fd, data.constData() + done, std::size_t(data.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail(errno);
    if (n == 0) fail(EIO);
    done += n;
  }
  if (::close(fd) != 0 && errno != EINTR) {
    const int error = errno;
    fd = -1;
    fail(error);
  }
  return true;
}

}  // namespace

void SaveFileAtomically(const QString& path, const QByteArray& data) {
  // Only a regular file is replaced by a new one; a device or FIFO is written into, as it stands,
  // and anything else (a folder, a disk, a socket) is left alone.
  struct stat target {};
  if (::stat(QFile::encodeName(path).constData(), &target) == 0 && !S_ISREG(target.st_mode)) {
    if (S_ISCHR(target.st_mode) || S_ISFIFO(target.st_mode)) {
      if (WriteIntoStream(path, data)) return;
    } else {
      throw DocumentError(QStringLiteral("Не удалось сохранить «%1»: %2.")
                              .arg(FileName(path), S_ISDIR(target.st_mode)
                                                       ? QStringLiteral("по этому пути находится папка, а не файл")
                                                       : QStringLiteral("по этому пути находится устройство или "
                                                                        "сокет, а не файл")));
    }
  }
  QSaveFile file(path);
  auto fail = [&](const QString& what) {
    // The reason first: cancelling replaces it by "Writing canceled by application".
    const QString reason = FailureReason(file, errno);
    file.cancelWriting();
    throw DocumentError(
        QStringLiteral("%1 «%2»: %3. Прежний файл не изменён.").arg(what, FileName(path), reason));
  };
  errno = 0;
  if (!file.open(QIODevice::WriteOnly)) fail(QStringLiteral("Не удалось создать файл"));
  if (file.write(data) != data.size()) fail(QStringLiteral("Не удалось записать файл"));
  if (!file.flush()) fail(QStringLiteral("Не удалось записать файл"));
  if (!file.commit())
    throw DocumentError(QStringLiteral("Не удалось сохранить файл «%1»: %2. Прежний файл не изменён.")
                            .arg(FileName(path), FailureReason(file, errno)));
}
