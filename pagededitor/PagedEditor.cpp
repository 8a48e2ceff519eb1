// The paged document editor: one editable text item on a graphics scene, pages painted behind it.
#include "PagedEditor.h"
#include "EditorOperations.h"
#include "PaperPicture.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QGraphicsScene>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsTextItem>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyleOptionGraphicsItem>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextLayout>
#include <QTimer>
#include <QUuid>
#include <QWheelEvent>
#include <cmath>
#include <map>

#include "ClipboardHook.h"
#include "DocumentFormats.h"
#include "PageEngine.h"
#include "PictureFiles.h"
#include "ParagraphBorders.h"
#include "HtmlListStarts.h"
#include "NativeLimits.h"
#include "ListMarkers.h"
#include "RtfFormat.h"
#include "RichFormats.h"
#include "TablePagination.h"
#include "PagePrinting.h"

// ---------------------------------------------------------------------------------------------
// The text item

class PagedTextItem : public QGraphicsTextItem {
 public:
  explicit PagedTextItem(PagedEditor* editor) : editor_(editor) {
    // With this flag, option->exposedRect holds the area to repaint, which paint uses to choose
    // the sheets.
    setFlag(QGraphicsItem::ItemUsesExtendedStyleOption);
    // Hover events change the pointer over links and pictures and let the editor track the table
    // under the mouse.
    setAcceptHoverEvents(true);
  }

  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override {
    // Draw the text one sheet at a time, clipped to that sheet's text band, and never draw the
    // focus frame Qt puts around a focused item.
    QStyleOptionGraphicsItem sheetOption(*option);
    sheetOption.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    const PageGeometry& geometry = editor_->geometry_;
    const QRectF exposed = option->exposedRect;
    const int first = geometry.PageAt(exposed.top());
    const int last = geometry.PageAt(exposed.bottom());
    for (int page = first; page <= last; ++page) {
      const QRectF band = geometry.TextBand(page);
      const QRectF part = band & exposed;
      if (part.isEmpty()) continue;
      // Borders are drawn before the clip is set, so they are not cut to the text band.
      DrawParagraphBorders(painter, document(), geometry, page);
      painter->save();
      painter->setClipRect(band, Qt::IntersectClip);
      sheetOption.exposedRect = part;
      QGraphicsTextItem::paint(painter, &sheetOption, widget);
      // Table foot rules and grid lines are drawn over the text and cut to the same band.
      DrawTableFootRules(painter, document(), geometry, page);
      editor_->PaintGridLines(painter, part);
      painter->restore();
    }
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Escape && editor_->Operations().SelectedPicture() >= 0) {
      // Escape lets go of a selected picture; the caret stays after it.
      QTextCursor cursor = textCursor();
      // For a selected picture, selectionEnd is just after its one character.
      cursor.setPosition(cursor.selectionEnd());
      editor_->SetTextCursor(cursor);
    } else if (event->matches(QKeySequence::Copy)) {
      editor_->Copy();
    } else if (event->matches(QKeySequence::Cut)) {
      editor_->Cut();
    } else if (event->matches(QKeySequence::Paste)) {
      editor_->Paste();
    } else if (!editor_->HandleCaretKey(event)) {
      editor_->TypeWithRules(event->text(), [&] { QGraphicsTextItem::keyPressEvent(event); });
      editor_->AfterCaretKey(event);
      editor_->ScheduleStatus();
      return;
    }
    event->accept();
    editor_->ScheduleStatus();
  }

  // The text item hands Tab straight to its text control, past keyPressEvent.
  bool sceneEvent(QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      // Tab reaches the default text control only when HandleCaretKey leaves it.
      if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && editor_->HandleCaretKey(key)) {
        key->accept();
        editor_->ScheduleStatus();
        return true;
      }
    }
    return QGraphicsTextItem::sceneEvent(event);
  }

  void inputMethodEvent(QInputMethodEvent* event) override {
    // Committed input-method text goes through the same typing rules as keys.
    editor_->TypeWithRules(event->commitString(), [&] { QGraphicsTextItem::inputMethodEvent(event); });
    editor_->ScheduleStatus();
  }

  void mousePressEvent(QGraphicsSceneMouseEvent* event) override {
    // A click on a picture selects it (a right click too, for its context menu).
    const bool plainClick = !(event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier));
    if (plainClick && (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) &&
        editor_->Operations().SelectPicture(editor_->PictureAt(event->pos()))) {
      event->accept();
      return;
    }
    // A right click off a picture drops the selection but leaves the caret where it was, since the
    // default handler never runs.
    if (event->button() == Qt::RightButton) {
      QTextCursor cursor = textCursor();
      if (cursor.hasSelection()) {
        cursor.clearSelection();
        setTextCursor(cursor);
      }
      event->accept();
      return;
    }
    // Only Ctrl+click follows a link; a plain click places the caret in it.
    if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ControlModifier)) {
      const QString href = editor_->AnchorAt(event->pos());
      if (!href.isEmpty()) {
        event->accept();
        // Follow after the click is over: the link may open a modal message.
        QPointer<PagedEditor> editor(editor_);
        QTimer::singleShot(0, editor_, [editor, href] {
          if (editor) editor->FollowAnchor(href);
        });
        return;
      }
    }
    QGraphicsTextItem::mousePressEvent(event);
    editor_->ScheduleStatus();
  }

  void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override {
    QGraphicsTextItem::mouseMoveEvent(event);
    editor_->ScheduleStatus();
  }

  void dropEvent(QGraphicsSceneDragDropEvent* event) override {
    // Dropped picture files are inserted here; any other drop keeps the default behaviour.
    if (editor_->DropPictureFiles(event->mimeData(), event->pos())) {
      event->acceptProposedAction();
      editor_->ScheduleStatus();
      return;
    }
    QGraphicsTextItem::dropEvent(event);
  }

  void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override {
    QGraphicsTextItem::mouseReleaseEvent(event);
    editor_->ScheduleStatus();
  }

  void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && editor_->Operations().SelectPicture(editor_->PictureAt(event->pos()))) {
      event->accept();
      // Asked for after the click is over: the owner opens a modal dialog.
      QPointer<PagedEditor> editor(editor_);
      QTimer::singleShot(0, editor_, [editor] {
        // The picture is checked again when the timer fires, since the selection may have moved in
        // between.
        if (editor && editor->Operations().SelectedPicture() >= 0) emit editor->pictureActivated();
      });
      return;
    }
    QGraphicsTextItem::mouseDoubleClickEvent(event);
    editor_->ScheduleStatus();
  }

  void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override {
    event->accept();
    editor_->ShowContextMenu(event->screenPos());
  }

  void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override {
    QGraphicsTextItem::hoverMoveEvent(event);
    // The pointing hand shows only with Ctrl held, matching the Ctrl+click that follows a link.
    const bool overLink = (event->modifiers() & Qt::ControlModifier) &&
                          !editor_->AnchorAt(event->pos()).isEmpty();
    const bool overPicture = !overLink && editor_->PictureAt(event->pos()) >= 0;
    setCursor(overLink ? Qt::PointingHandCursor : overPicture ? Qt::ArrowCursor : Qt::IBeamCursor);
    // The editor follows the hovered table for the table icon.
    editor_->HoverAt(event->pos());
  }

 private:
  PagedEditor* editor_;
};

// ---------------------------------------------------------------------------------------------
// The editor

PagedEditor::PagedEditor(QWidget* parent)
    : QGraphicsView(parent),
      styles_(StyleSheet::Standard()),
      document_(new SafeTextDocument(this)),
      doc_(document_, &styles_),
      operations_(std::make_unique<EditorOperations>(*this, document_)) {
  // Design metrics lay text out independently of the screen's resolution.
  document_->setUseDesignMetrics(true);
  QFont font(QStringLiteral("Arial"));
  font.setPointSizeF(10);
  document_->setDefaultFont(font);
  // The same two installs are done again in EndWriting, each time the layout is replaced.
  InstallPageEngine(document_);
  InstallSafeImageHandler(document_);

  scene_ = new QGraphicsScene(this);
  item_ = new PagedTextItem(this);
  item_->setDocument(document_);
  item_->setTextInteractionFlags(Qt::TextEditorInteraction);
  item_->setCursor(Qt::IBeamCursor);
  scene_->addItem(item_);
  // The overlays go on the same scene as the text item they cover.
  CreateOverlays();
  setScene(scene_);
  scene_->setFocusItem(item_);
  // A click on the picture handles or the table icon leaves the text its caret.
  scene_->setStickyFocus(true);

  setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                 QPainter::SmoothPixmapTransform);
  setTransformationAnchor(QGraphicsView::AnchorViewCenter);
  setResizeAnchor(QGraphicsView::NoAnchor);  // a resized window keeps showing the same top-left
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);

  // A single-shot zero timer gathers every ScheduleStatus of one event-loop turn into one
  // EmitStatus.
  statusTimer_ = new QTimer(this);
  statusTimer_->setSingleShot(true);
  statusTimer_->setInterval(0);
  connect(statusTimer_, &QTimer::timeout, this, &PagedEditor::EmitStatus);

  connect(document_, &QTextDocument::contentsChanged, this, [this] {
    ScheduleStatus();
    emit documentChanged();
  });
  connect(document_, &QTextDocument::modificationChanged, this,
          &PagedEditor::modificationChanged);
  // Connected again in EndWriting, because the connection belongs to the layout object, which is
  // replaced there.
  ConnectLayout();
  // An empty document the text item holds while the real one has no layout.
  idle_ = new QTextDocument(this);

  // SetZoomPercent also switches the zoom mode to Custom.
  Repaginate();
  SetZoomPercent(100);
}

PagedEditor::~PagedEditor() {
  // The items refer to the document; let them go first.
  DeleteOverlays();
  // document_ is a child of the editor and is destroyed after this body has run.
  delete item_;
  item_ = nullptr;
}

void PagedEditor::EnsureRootFrame() { geometry_.ApplyTo(document_); }

void PagedEditor::ConnectLayout() {
  connect(document_->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
          [this] {
            UpdateSceneRect();
            ScheduleStatus();
          });
}

void PagedEditor::BeginWriting() {
  // Repeated calls within one writing run do nothing.
  if (writing_) return;
  writing_ = true;
  HideOverlays();
  // The text item lets go of the document first: it would ask for a new layout at once.
  item_->setDocument(idle_);
  // With no layout, a run of writes does not re-lay the document after each change.
  document_->setDocumentLayout(nullptr);
  QPointer<PagedEditor> self(this);
  // Writing ends on the next event-loop turn, or earlier when the caret, a key, a click or focus
  // needs the layout.
  QTimer::singleShot(0, this, [self] {
    if (self) self->EndWriting();
  });
}

void PagedEditor::EndWriting() {
  // Called from many entry points; it does nothing when not writing.
  if (!writing_) return;
  writing_ = false;
  // A fresh layout: pictures are drawn only from the document, as before.
  InstallPageEngine(document_);
  InstallSafeImageHandler(document_);
  ConnectLayout();
  EnsureRootFrame();
  // The item gets the document back only after the new layout is installed and the root frame set.
  item_->setDocument(document_);
  UpdateSceneRect();
  viewport()->update();
  ScheduleStatus();
}

void PagedEditor::Repaginate() {
  // Asking for the layout while writing would make one, and every later cell would re-lay it.
  const double dpi = writing_ ? geometry_.dpi : LayoutDpi(document_);
  // Without sheets there is no gap between pages.
  geometry_ = PageGeometry::For(page_, dpi, view_.pagesAsSheets ? view_.pageGap : 0);
  if (!view_.pagesAsSheets) {
    // One sheet far longer than any text; the scene ends where the text does.
    geometry_.endless = true;
    // 5 mm margins on every side of the endless sheet.
    const double edge = MmToLayout(5, dpi);
    geometry_.margins = QMarginsF(edge, edge, edge, edge);
    if (view_.widthFollowsWindow)
      geometry_.paper.setWidth(std::max(MmToLayout(40, dpi), viewport()->width() * 100.0 / zoom_));
    geometry_.paper.setHeight(1e7);
  }
  EnsureRootFrame();
  // Keeping table rows whole needs the layout, so it waits while writing.
  if (!writing_) KeepTableRowsWhole(document_, geometry_);
  FitZoom();
  UpdateSceneRect();
  viewport()->update();
  ScheduleStatus();
}

void PagedEditor::Clear() {
  // Clearing writes the document, so it starts a writing run.
  BeginWriting();
  doc_.Clear();
  EnsureRootFrame();
  ScheduleStatus();
}

void PagedEditor::Format() {
  // Writing ends first so that formatting and row keeping have a layout. The caret then goes to
  // the start and the view to the first page.
  EndWriting();
  doc_.Format();
  EnsureRootFrame();
  KeepTableRowsWhole(document_, geometry_);
  QTextCursor cursor(document_);
  cursor.movePosition(QTextCursor::Start);
  item_->setTextCursor(cursor);
  UpdateSceneRect();
  ShowPage(0);
  ScheduleStatus();
}

void PagedEditor::SetPageSetup(const PageSetup& setup) {
  // A setup that is not usable is ignored without a message.
  if (!setup.IsUsable()) return;
  page_ = setup;
  Repaginate();
}

void PagedEditor::SetPaperColor(const QColor& color) {
  // An invalid colour gives white paper.
  paperColor_ = color.isValid() ? color : QColor(Qt::white);
  viewport()->update();
}

void PagedEditor::SetPageNumbersShown(bool on) {
  pageNumbers_ = on;
  viewport()->update();
}

int PagedEditor::PageCount() const {
  // While writing, the last counted number of pages is reported, at least 1.
  if (writing_) return std::max(1, lastPageCount_);
  return LaidOutPages(document_, geometry_);
}

QRectF PagedEditor::PageRect(int page) const { return geometry_.PaperRect(page); }

void PagedEditor::ShowPage(int page) {
  page = std::clamp(page, 0, PageCount() - 1);
  if (!isVisible()) {
    // The scroll range is known only once the view has its size.
    pendingPage_ = page;
    return;
  }
  pendingPage_ = -1;
  // The point just above the sheet, less the gap, in viewport pixels. Adding its y to the scroll
  // value brings it to the window's top; for example, 120 pixels down adds 120.
  const QPointF top = mapFromScene(QPointF(0, PageRect(page).top() - geometry_.gap));
  verticalScrollBar()->setValue(verticalScrollBar()->value() + int(top.y()));
  // A sheet wider than the window shows from its left edge, where the lines begin.
  horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
}

int PagedEditor::CurrentPage() const {
  if (writing_) return 1;
  // TextCursor would end writing, which is why writing_ is tested first.
  const QTextCursor cursor = TextCursor();
  const QTextBlock block = cursor.block();
  const QRectF blockRect = document_->documentLayout()->blockBoundingRect(block);
  double y = blockRect.top();
  if (const QTextLayout* layout = block.layout()) {
    const QTextLine line = layout->lineForTextPosition(cursor.positionInBlock());
    // The caret's line middle decides the page, so a paragraph spanning two sheets reports the
    // page of the caret's own line.
    if (line.isValid()) y += line.y() + line.height() / 2;
  }
  return std::min(geometry_.PageAt(y) + 1, PageCount());
}

int PagedEditor::ViewPage() const {
  const QPointF centre = mapToScene(viewport()->rect().center());
  // The page at the window's centre, 1-based and kept within the document's pages.
  return std::clamp(geometry_.PageAt(centre.y()) + 1, 1, PageCount());
}

void PagedEditor::UpdateSceneRect() {
  const double scale = zoom_ / 100.0;
  // The side space is set in screen pixels and is converted to scene units at this zoom.
  const double side = view_.sideSpace / scale;
  if (geometry_.endless) {
    // Endless: the scene is as tall as the text, and at least one unit less than the window's
    // height.
    const double text = writing_ ? 0 : document_->documentLayout()->documentSize().height();
    const double least = viewport()->height() / scale;
    setSceneRect(-side, 0, geometry_.paper.width() + 2 * side, std::max(text, least - 1));
    return;
  }
  const double pages = PageCount();
  // One stride per page plus the gap above the first sheet; for 3 pages, 3 strides and one gap.
  setSceneRect(-side, -geometry_.gap, geometry_.paper.width() + 2 * side,
               pages * geometry_.Stride() + geometry_.gap);
}

void PagedEditor::SetZoomPercent(double percent) {
  zoomMode_ = ZoomMode::Custom;
  ApplyZoom(percent);
}

void PagedEditor::SetZoomMode(ZoomMode mode) {
  zoomMode_ = mode;
  FitZoom();
}

// The percentage at which one sheet's width (page width), or the whole sheet (full page), fills
// the window between the side spaces.
void PagedEditor::FitZoom() {
  // A sheet that follows the window always has the window's width.
  if (zoomMode_ == ZoomMode::Custom || geometry_.paper.isEmpty() || geometry_.endless) return;
  const QSize area = viewport()->size();
  // Example: a 1000-pixel viewport with 20-pixel side spaces and 794-unit paper gives (1000 - 40 -
  // 1) / 794 = 1.2078.
  const double width = (area.width() - 2 * view_.sideSpace - 1) / geometry_.paper.width();
  double scale = width;
  if (zoomMode_ == ZoomMode::FullPage) {
    const double height = (area.height() - 1) / (geometry_.paper.height() + 2 * geometry_.gap);
    scale = std::min(width, height);
  }
  // Flooring to a tenth of a percent keeps the sheet from overflowing by rounding; 1.2078 gives
  // 120.7%.
  ApplyZoom(std::floor(scale * 1000) / 10);
}

QMarginsF PagedEditor::MarginsInUnits() const {
  // Page margins are kept in millimetres; dividing by millimetres per unit gives them in the
  // editor's units.
  const double mm = MmPerUnit(units_);
  const QMarginsF& m = page_.margins;
  return QMarginsF(m.left() / mm, m.top() / mm, m.right() / mm, m.bottom() / mm);
}

void PagedEditor::SetView(const PageView& view) {
  // These settings change the page geometry and need a full repagination; the others need only
  // zoom and scene.
  const bool regap = view.pageGap != view_.pageGap || view.pagesAsSheets != view_.pagesAsSheets ||
                     view.widthFollowsWindow != view_.widthFollowsWindow;
  view_ = view;
  setAlignment(view.centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
  if (regap)
    Repaginate();
  else {
    FitZoom();
    UpdateSceneRect();
  }
  viewport()->update();
}

void PagedEditor::SetPreview(bool on) {
  if (on == preview_) return;
  // Editability is remembered when preview starts, so leaving preview restores it.
  if (on) editableBeforePreview_ = !readOnly_;
  preview_ = on;
  SetReadOnly(on || !editableBeforePreview_);
  viewport()->update();
  emit previewChanged(on);
}

void PagedEditor::ApplyZoom(double percent) {
  // Zoom is clamped to kMinZoom..kMaxZoom.
  percent = std::clamp(percent, kMinZoom, kMaxZoom);
  const bool changed = percent != zoom_;
  zoom_ = percent;
  setTransform(QTransform::fromScale(percent / 100.0, percent / 100.0));
  // An endless sheet that follows the window takes its width in layout units from the zoom, so it
  // is laid out again.
  if (changed && geometry_.endless && view_.widthFollowsWindow) Repaginate();
  UpdateSceneRect();
  ScheduleStatus();
  if (changed) emit zoomChanged(zoom_);
}

QTextCursor PagedEditor::TextCursor() const {
  // During writing the item holds the idle document, so writing ends before the caret is read.
  const_cast<PagedEditor*>(this)->EndWriting();
  return item_->textCursor();
}

void PagedEditor::SetTextCursor(const QTextCursor& cursor) {
  EndWriting();
  item_->setTextCursor(cursor);
  ScheduleStatus();
}

int PagedEditor::CaretLine() const {
  if (writing_) return 1;
  const QTextCursor cursor = TextCursor();
  const QTextBlock target = cursor.block();
  int line = 0;
  for (QTextBlock block = document_->begin(); block.isValid() && block != target;
       block = block.next()) {
    const QTextLayout* layout = block.layout();
    // A block without a layout counts as one line. Example: blocks of 3 and 2 lines before the
    // caret, and the caret on its block's second line, give 3 + 2 + 2 = 7.
    line += layout ? std::max(1, layout->lineCount()) : 1;
  }
  const QTextLayout* layout = target.layout();
  const QTextLine current =
      layout ? layout->lineForTextPosition(cursor.positionInBlock()) : QTextLine();
  return line + (current.isValid() ? current.lineNumber() + 1 : 1);
}

int PagedEditor::CaretColumn() const {
  if (writing_) return 1;
  const QTextCursor cursor = TextCursor();
  const QTextLayout* layout = cursor.block().layout();
  const int inBlock = cursor.positionInBlock();
  const QTextLine current = layout ? layout->lineForTextPosition(inBlock) : QTextLine();
  // The column is 1-based and counts from the start of the caret's visual line, not its paragraph.
  return (current.isValid() ? inBlock - current.textStart() : inBlock) + 1;
}

bool PagedEditor::IsModified() const { return document_->isModified(); }
void PagedEditor::SetModified(bool modified) { document_->setModified(modified); }

void PagedEditor::SetReadOnly(bool readOnly) {
  readOnly_ = readOnly;
  // Read-only text can still be selected and its links clicked.
  item_->setTextInteractionFlags(readOnly ? Qt::TextBrowserInteraction
                                          : Qt::TextEditorInteraction);
}

void PagedEditor::Undo() { TakeUndoStep(true); }

void PagedEditor::Redo() { TakeUndoStep(false); }

void PagedEditor::TakeUndoStep(bool undo) {
  if (readOnly_) return;
  QTextCursor cursor = TextCursor();
  const bool selected = cursor.hasSelection();
  // An unchanged character count after the step marks a step that changed formats only.
  const int length = document_->characterCount();
  // The text the step changed, to select again when the step changed formats only: Qt puts the
  // caret after it (after a redo, further on still), and the selection a format was set on is
  // gone.
  int from = -1, to = -1;
  const QMetaObject::Connection changes = connect(
      document_, &QTextDocument::contentsChange, this, [&](int position, int, int added) {
        from = from < 0 ? position : std::min(from, position);
        to = std::max(to, position + added);
      });
  undo ? document_->undo(&cursor) : document_->redo(&cursor);
  disconnect(changes);
  // Only a selection made before the step is restored, and only for steps that left the length
  // alone. `to` is capped at length - 1, the last position a cursor can take.
  if (selected && document_->characterCount() == length && from >= 0 && to > from) {
    cursor.setPosition(from);
    cursor.setPosition(std::min(to, length - 1), QTextCursor::KeepAnchor);
  }
  SetTextCursor(cursor);
  RelayoutCaretTable();
}

void PagedEditor::Copy() {
  if (QMimeData* data = SelectionMimeData()) WriteClipboard(data);
}

void PagedEditor::Cut() {
  // Copy runs before the deletion, so the clipboard holds the cut text.
  if (readOnly_ || !TextCursor().hasSelection()) return;
  Copy();
  DeleteSelection();
}

void PagedEditor::Paste() {
  if (const QMimeData* data = QApplication::clipboard()->mimeData()) InsertMimeData(data);
}

void PagedEditor::SelectAll() {
  QTextCursor cursor(document_);
  cursor.select(QTextCursor::Document);
  SetTextCursor(cursor);
}

void PagedEditor::DeleteSelection() {
  if (readOnly_) return;
  QTextCursor cursor = TextCursor();
  cursor.removeSelectedText();
  SetTextCursor(cursor);
}

void PagedEditor::InsertPicture(const QImage& image) {
  if (image.isNull()) return;
  // As large as the picture, but never wider or taller than the text of a page.
  QSizeF size = image.size();
  const QSizeF limit = operations_->PictureSizeLimit();
  // Example: a 2000 x 1000 picture with a 600 x 900 limit is shown at 600 x 300.
  if (size.width() > limit.width() || size.height() > limit.height())
    size.scale(limit, Qt::KeepAspectRatio);
  operations_->InsertPictureSized(image, size);
}

bool PagedEditor::DropPictureFiles(const QMimeData* data, const QPointF& point) {
  if (readOnly_ || !data || !data->hasUrls()) return false;
  std::vector<QImage> pictures;
  for (const QUrl& url : data->urls()) {
    QString error;
    const QImage picture = url.isLocalFile() ? ReadPictureFile(url.toLocalFile(), &error) : QImage();
    // One URL that is not a readable local picture refuses the whole drop, which then goes to the
    // default drop handling.
    if (picture.isNull()) return false;
    pictures.push_back(picture);
  }
  const int position = document_->documentLayout()->hitTest(point, Qt::FuzzyHit);
  if (position < 0 || pictures.empty()) return false;
  QTextCursor cursor(document_);
  cursor.setPosition(position);
  // The caret is moved first, because InsertPicture inserts at the editor's caret.
  SetTextCursor(cursor);
  // Qt's edit blocks group every change to the document until endEditBlock, so several dropped
  // pictures undo as one step.
  cursor.beginEditBlock();
  for (const QImage& picture : pictures) InsertPicture(picture);
  cursor.endEditBlock();
  return true;
}

QString PagedEditor::FragmentMimeType() {
  // This application's own fragment format, which InsertMimeData reads before any other.
  return QStringLiteral("application/x-rovalesh-fragment");
}

namespace {

// Qt's HTML names each picture after the resource it is in our document, which no other program
// can read: the pictures go into the HTML as data: addresses instead.
QString WithPicturesInside(const QTextDocument* source, const QString& html) {
  // The pattern matches img tags in the form Qt's HTML writes them and captures only the src
  // value.
  static const QRegularExpression image(QStringLiteral("<img src=\"([^\"]*)\""));
  std::map<QString, QString> addresses;
  QString result;
  qsizetype copied = 0;
  for (auto it = image.globalMatch(html); it.hasNext();) {
    const QRegularExpressionMatch match = it.next();
    const QString name = match.captured(1);
    // A picture named more than once is encoded only once.
    if (!addresses.count(name)) {
      const QImage picture = DocumentImage(source, name);
      QByteArray png;
      QBuffer buffer(&png);
      // A picture that cannot be read or saved keeps its resource name.
      if (!picture.isNull() && buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, "PNG"))
        addresses[name] = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
      else
        addresses[name] = name;
    }
    // The text between matches is copied unchanged; only the captured address is swapped.
    result += QStringView(html).mid(copied, match.capturedStart(1) - copied);
    result += addresses[name];
    copied = match.capturedEnd(1);
  }
  result += QStringView(html).mid(copied);
  return result;
}

}  // namespace

QMimeData* PagedEditor::SelectionMimeData() const {
  const QTextCursor cursor = TextCursor();
  if (!cursor.hasSelection()) return nullptr;
  const QTextDocumentFragment fragment = [&] {
    // The WrittenLinksOnly object is held only while the selection fragment is taken.
    const WrittenLinksOnly links(document_);
    return cursor.selection();
  }();
  // The caller owns the returned data; Copy hands it to WriteClipboard.
  auto* data = new QMimeData;
  QString text = fragment.toPlainText();
  // Pictures stand as object replacement characters in plain text and are dropped from it.
  text.remove(QChar::ObjectReplacementCharacter);
  data->setText(text);
  QTextDocument copied;
  // The fragment gets a document of its own for WithListStarts to read.
  QTextCursor(&copied).insertFragment(fragment);
  data->setHtml(WithPicturesInside(document_, WithListStarts(copied, fragment.toHtml())));
  // A selection that is one picture also goes out as a picture.
  if (cursor.selectionEnd() - cursor.selectionStart() == 1) {
    QTextCursor one(document_);
    // charFormat at the selection's end reads the one selected character.
    one.setPosition(cursor.selectionEnd());
    const QTextCharFormat format = one.charFormat();
    if (format.isImageFormat()) {
      const QImage image = DocumentImage(document_, format.toImageFormat().name());
      if (!image.isNull()) data->setImageData(image);
    }
  }
  data->setData(FragmentMimeType(), WriteNativeFragment(document_, cursor, styles_));
  const QByteArray rtf = WriteRtfFragment(document_, cursor, styles_);
  // The same RTF goes out under each RTF MIME name.
  for (const QString& type : RtfMimeTypes()) data->setData(type, rtf);
  return data;
}

QStringList PagedEditor::RtfMimeTypes() {
  return {QStringLiteral("text/rtf"), QStringLiteral("application/rtf"),
          QStringLiteral("text/richtext")};
}

void PagedEditor::InsertMimeData(const QMimeData* data) {
  if (readOnly_ || !data) return;
  QTextCursor cursor = TextCursor();
  // The native fragment is tried first; if it cannot be read, the forms below are tried.
  if (data->hasFormat(FragmentMimeType())) {
    SafeTextDocument fragment;
    if (ReadNativeFragment(data->data(FragmentMimeType()), &fragment, document_)) {
      InsertFragmentKeepingListStarts(&cursor, QTextDocumentFragment(&fragment), fragment);
      SetTextCursor(cursor);
      return;
    }
  }
  for (const QString& type : RtfMimeTypes()) {
    if (!data->hasFormat(type)) continue;
    // InsertRtf signals unreadable data by throwing DocumentError.
    try {
      cursor.beginEditBlock();
      InsertRtf(data->data(type), &cursor, &styles_);
      cursor.endEditBlock();
      SetTextCursor(cursor);
      return;
    } catch (const DocumentError&) {
      cursor.endEditBlock();  // not RTF after all: the next form may do
    }
  }
  // A picture copied from a web page comes with HTML that only points at it.
  const bool htmlIsPictureOnly =
      data->hasHtml() && QTextDocumentFragment::fromHtml(WithTablesNestedAtMost(data->html(), native::kMaxNesting))
                             .toPlainText().trimmed()
                             .remove(QChar::ObjectReplacementCharacter).isEmpty();
  // An image is inserted as a picture when there is no HTML, or only HTML that holds nothing but
  // pictures.
  if (data->hasImage() && (!data->hasHtml() || htmlIsPictureOnly)) {
    InsertPicture(qvariant_cast<QImage>(data->imageData()));
    return;
  }
  if (data->hasHtml()) {
    InsertHtmlKeepingListStarts(&cursor, data->html());
  } else if (data->hasText()) {
    cursor.insertText(data->text());
  } else {
    // Nothing usable: the caret is left as it was.
    return;
  }
  SetTextCursor(cursor);
}

bool PagedEditor::Print(QPagedPaintDevice* device) const {
  // For the time this object lives the editor lays out as sheets, so the printed geometry is that
  // of pages; its destructor restores the view.
  SheetsForPrinting sheets(const_cast<PagedEditor*>(this));
  return PrintDocument(document_, geometry_, page_, paperColor_, pageNumbers_, device);
}

PagedEditor::SheetsForPrinting::SheetsForPrinting(PagedEditor* editor)
    : editor_(editor), view_(editor->View()) {
  // A view already showing sheets is left alone, and so is its repagination.
  if (view_.pagesAsSheets) return;
  PageView sheets = view_;
  sheets.pagesAsSheets = true;
  sheets.widthFollowsWindow = false;
  editor_->view_ = sheets;
  editor_->Repaginate();
}

PagedEditor::SheetsForPrinting::~SheetsForPrinting() {
  if (view_.pagesAsSheets) return;
  editor_->view_ = view_;
  editor_->Repaginate();
}

QString PagedEditor::AnchorAt(const QPointF& itemPos) const {
  if (writing_) return {};
  return document_->documentLayout()->anchorAt(itemPos);
}

void PagedEditor::FollowAnchor(const QString& href) {
  // An address that names a jump is passed on as a jump signal and is not opened as a link.
  const int id = JumpIdFromHref(href);
  if (id >= 0) {
    emit jump(id);
    return;
  }
  emit linkActivated(href);
  FollowLink(this, href);
}

void PagedEditor::ShowContextMenu(const QPoint& screenPos) {
  RefreshOverlays();  // the owner's picture commands follow a picture the click just selected
  QMenu menu(this);
  const bool selection = TextCursor().hasSelection();
  const bool editable = !readOnly_;
  QAction* undo = menu.addAction(QStringLiteral("Отменить"), this, &PagedEditor::Undo);
  // Undo and redo are offered only in an editable editor with a step available.
  undo->setEnabled(editable && document_->isUndoAvailable());
  QAction* redo = menu.addAction(QStringLiteral("Повторить"), this, &PagedEditor::Redo);
  redo->setEnabled(editable && document_->isRedoAvailable());
  menu.addSeparator();
  menu.addAction(QStringLiteral("Вырезать"), this, &PagedEditor::Cut)
      ->setEnabled(editable && selection);
  menu.addAction(QStringLiteral("Копировать"), this, &PagedEditor::Copy)->setEnabled(selection);
  const QMimeData* clip = QApplication::clipboard()->mimeData();
  // Paste is enabled for text, an image, HTML or the first RTF type; the native fragment type
  // alone does not enable it.
  menu.addAction(QStringLiteral("Вставить"), this, &PagedEditor::Paste)
      ->setEnabled(editable && clip &&
                   (clip->hasText() || clip->hasImage() || clip->hasHtml() ||
                    clip->hasFormat(RtfMimeTypes().first())));
  menu.addAction(QStringLiteral("Удалить"), this, &PagedEditor::DeleteSelection)
      ->setEnabled(editable && selection);
  menu.addSeparator();
  menu.addAction(QStringLiteral("Выделить всё"), this, &PagedEditor::SelectAll);
  bool separated = false;
  // Owner actions that were destroyed are skipped, and one separator goes before the first
  // remaining one.
  for (const QPointer<QAction>& action : contextActions_) {
    if (!action) continue;
    if (!separated) menu.addSeparator();
    separated = true;
    menu.addAction(action);
  }
  // exec blocks until the menu closes.
  menu.exec(screenPos);
}

void PagedEditor::SetContextActions(const QList<QAction*>& actions) {
  contextActions_.clear();
  for (QAction* action : actions) contextActions_.push_back(action);
}

void PagedEditor::ScheduleStatus() {
  // An active timer is not restarted, so a burst of calls gives one EmitStatus.
  if (!statusTimer_->isActive()) statusTimer_->start();
}

void PagedEditor::EmitStatus() {
  // Without a layout there is no status to compute.
  if (writing_) return;
  RefreshOverlays();
  const int pages = PageCount();
  // Each signal fires only when its value changed since the last EmitStatus.
  if (pages != lastPageCount_) {
    lastPageCount_ = pages;
    // The scene's height follows the number of pages.
    UpdateSceneRect();
    emit pageCountChanged(pages);
  }
  const int current = CurrentPage();
  if (current != lastCurrentPage_) {
    lastCurrentPage_ = current;
    emit currentPageChanged(current);
  }
  const int view = ViewPage();
  if (view != lastViewPage_) {
    lastViewPage_ = view;
    emit pageScrolled(view);
  }
  const int line = CaretLine();
  const int column = CaretColumn();
  if (line != lastLine_ || column != lastColumn_) {
    lastLine_ = line;
    lastColumn_ = column;
    emit caretMoved(line, column);
  }
}

// ---------------------------------------------------------------------------------------------
// Painting and input of the view

void PagedEditor::drawBackground(QPainter* painter, const QRectF& rect) {
  // The desk: a soft vertical gradient over the visible area.
  painter->save();
  // With the transform reset, the desk is painted in viewport pixels and stays put while the scene
  // scrolls.
  painter->resetTransform();
  const QRect area = viewport()->rect();
  if (view_.backgroundShown) {
    QLinearGradient desk(area.topLeft(), area.bottomLeft());
    desk.setColorAt(0, view_.deskColor.lighter(112));
    desk.setColorAt(1, view_.deskColor);
    painter->fillRect(area, desk);
  } else {
    painter->fillRect(area, view_.deskColor);
  }
  painter->restore();

  const double pixel = 100.0 / zoom_;  // one screen pixel in scene units
  const int pages = PageCount();
  // Only the sheets the exposed rect touches are painted, clamped to existing pages.
  const int first = std::clamp(geometry_.PageAt(rect.top()), 0, pages - 1);
  const int last = std::clamp(geometry_.PageAt(rect.bottom()), 0, pages - 1);
  painter->save();
  for (int page = first; page <= last; ++page) {
    const QRectF sheet = geometry_.PaperRect(page);
    if (view_.pageBorder)
      painter->fillRect(sheet.translated(3 * pixel, 3 * pixel), QColor(0, 0, 0, 70));
    painter->fillRect(sheet, paperColor_);
    DrawPaperPicture(painter, document_, sheet, geometry_.dpi);
    if (view_.pageBorder) {
      painter->setPen(QPen(QColor(90, 90, 90), 0));
      painter->setBrush(Qt::NoBrush);
      painter->drawRect(sheet);
    }
    // A dashed line halfway through the gap after every sheet but the last.
    if (view_.pageBreaksShown && page + 1 < pages) {
      const double y = sheet.bottom() + geometry_.gap / 2;
      painter->setPen(QPen(QColor(110, 110, 110), 0, Qt::DashLine));
      painter->drawLine(QPointF(sheet.left(), y), QPointF(sheet.right(), y));
    }
    // An endless sheet gets no corner marks or page numbers.
    if (geometry_.endless) continue;
    // Preview shows page numbers but no corner marks.
    if (preview_) {
      if (pageNumbers_) DrawPageNumber(painter, geometry_, page, sheet.topLeft());
      continue;
    }
    // Corner marks of the text area, as word processors show them.
    const QRectF text = geometry_.TextRect(page);
    // The marks are at most 12 units long, and never longer than half the left margin.
    const double mark = std::min(12.0, geometry_.margins.left() / 2);
    painter->setPen(QPen(QColor(190, 190, 190), 0));
    for (const auto& [corner, dx, dy] :
         {std::tuple{text.topLeft(), -1, -1}, std::tuple{text.topRight(), 1, -1},
          std::tuple{text.bottomLeft(), -1, 1}, std::tuple{text.bottomRight(), 1, 1}}) {
      painter->drawLine(corner, corner + QPointF(dx * mark, 0));
      painter->drawLine(corner, corner + QPointF(0, dy * mark));
    }
    if (pageNumbers_) DrawPageNumber(painter, geometry_, page, sheet.topLeft());
  }
  painter->restore();
}

void PagedEditor::mouseMoveEvent(QMouseEvent* event) {
  QGraphicsView::mouseMoveEvent(event);
  UpdateDragScroll(event->position().toPoint(), event->buttons(), event->modifiers());
}

void PagedEditor::mouseReleaseEvent(QMouseEvent* event) {
  StopDragScroll();
  QGraphicsView::mouseReleaseEvent(event);
}

void PagedEditor::mousePressEvent(QMouseEvent* event) {
  EndWriting();
  // itemAt finds no item over the desk or between sheets.
  if (itemAt(event->position().toPoint()) == nullptr && event->button() == Qt::LeftButton) {
    // A click on the desk or between sheets puts the caret at the nearest text.
    QPointF point = mapToScene(event->position().toPoint());
    const QRectF bounds = item_->boundingRect();
    // The point is clamped inside the text item, one unit short of its right and bottom edges.
    point.setX(std::clamp(point.x(), bounds.left(), bounds.right() - 1));
    point.setY(std::clamp(point.y(), bounds.top(), bounds.bottom() - 1));
    const int position = document_->documentLayout()->hitTest(point, Qt::FuzzyHit);
    // Focus goes to the text even when no position is found.
    scene_->setFocusItem(item_);
    if (position >= 0) {
      QTextCursor cursor(document_);
      cursor.setPosition(position);
      SetTextCursor(cursor);
    }
    event->accept();
    return;
  }
  QGraphicsView::mousePressEvent(event);
}

bool PagedEditor::viewportEvent(QEvent* event) {
  // When the pointer leaves the window, the hovered table's icon goes back to the caret's table.
  if (event->type() == QEvent::Leave && hoveredTable_) {
    hoveredTable_ = nullptr;
    RefreshOverlays();
  }
  return QGraphicsView::viewportEvent(event);
}

void PagedEditor::wheelEvent(QWheelEvent* event) {
  if (event->modifiers() & Qt::ControlModifier) {
    // One wheel notch is 120. Example: at 100%, one notch in gives 110%, and two notches out give
    // round(100 x 1.1^-2) = 83%.
    const double steps = event->angleDelta().y() / 120.0;
    if (steps != 0) {
      const ViewportAnchor anchor = transformationAnchor();
      // Zooming round the pointer keeps the point under it in place; the previous anchor is
      // restored afterwards.
      setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
      SetZoomPercent(std::round(zoom_ * std::pow(1.1, steps)));
      setTransformationAnchor(anchor);
    }
    event->accept();
    return;
  }
  QGraphicsView::wheelEvent(event);
}

void PagedEditor::keyPressEvent(QKeyEvent* event) {
  // Keys need the layout and the real document, so writing ends first.
  EndWriting();
  QGraphicsView::keyPressEvent(event);
  ScheduleStatus();
}

void PagedEditor::resizeEvent(QResizeEvent* event) {
  QGraphicsView::resizeEvent(event);
  // An endless sheet that follows the window is laid out again only when the window's width
  // changes.
  if (geometry_.endless && view_.widthFollowsWindow && event->size().width() != event->oldSize().width())
    Repaginate();
  FitZoom();
  // A page asked for before the view had its size is shown now.
  if (pendingPage_ >= 0 && isVisible()) ShowPage(pendingPage_);
  ScheduleStatus();
}

void PagedEditor::scrollContentsBy(int dx, int dy) {
  QGraphicsView::scrollContentsBy(dx, dy);
  // The desk's gradient belongs to the window, not to the scene: moved pixels would show seams.
  if (view_.backgroundShown && dy != 0) viewport()->update();
  ScheduleStatus();
}

void PagedEditor::showEvent(QShowEvent* event) {
  EndWriting();
  QGraphicsView::showEvent(event);
  // The page asked for while hidden is scrolled to once the view has its size.
  if (pendingPage_ >= 0) ShowPage(pendingPage_);
}

void PagedEditor::focusInEvent(QFocusEvent* event) {
  EndWriting();
  QGraphicsView::focusInEvent(event);
  // Focus coming back to the view goes on to the text item.
  if (scene_->focusItem() != item_) scene_->setFocusItem(item_);
}

void PagedEditor::SetSpecialCharactersShown(bool on) {
  QTextOption option = document_->defaultTextOption();
  const QTextOption::Flags marks = QTextOption::ShowTabsAndSpaces | QTextOption::ShowLineAndParagraphSeparators;
  // Only the two mark flags are switched; the option's other flags are kept.
  option.setFlags(on ? option.flags() | marks : option.flags() & ~marks);
  document_->setDefaultTextOption(option);
  specialCharacters_ = on;
  viewport()->update();
}
