// The paged document editor: a rich-text editor whose document is laid out on pages of a paper
// format with margins, drawn as white sheets on a grey desk, with real zoom, and written to by
// report code through the same RichDocument calls as a read-only view.
#pragma once

#include <QColor>
#include <QGraphicsView>
#include <QImage>
#include <QPointer>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextListFormat>
#include <QTextTable>
#include <functional>
#include <memory>

#include "DocumentInfo.h"
#include "EditorOperations.h"

#include "PageGeometry.h"
#include "ParagraphBorders.h"
#include "RichDocument.h"
#include "RichStyles.h"
#include "SafeDocument.h"

class PagedTextItem;
class PictureFrameItem;
class TableIconItem;
class QAction;
class QGraphicsScene;
class QMenu;
class QMimeData;
class QPagedPaintDevice;
class QTimer;

// How the sheets are shown on the desk: the settings a layout mode of the editor window makes.
struct PageView {
  bool pagesAsSheets = true;        // off: the text runs on one endless sheet, no pages
  bool widthFollowsWindow = false;  // with endless sheets: the sheet is as wide as the window
  bool pageBreaksShown = false;  // a dashed line across the gap where one page ends
  bool pageBorder = true;        // sheets outlined with a solid pen
  double sideSpace = 20;         // screen pixels of desk left and right of the sheets
  double pageGap = 16;           // layout units between two sheets
  bool backgroundShown = true;   // the desk's gradient; off: plain desk colour
  QColor deskColor{172, 168, 153};
  bool centred = true;           // sheets centred in the window; off: at its top-left
  bool operator==(const PageView&) const = default;
};

// Zoom modes: the fits follow the window's size; custom keeps its percentage.
enum class ZoomMode { FullPage = 0, PageWidth = 1, Custom = 2 };

// The view is the host of its editing operations (OperationsHost).
class PagedEditor : public QGraphicsView, public OperationsHost {
  Q_OBJECT
 public:
  explicit PagedEditor(QWidget* parent = nullptr);
  ~PagedEditor() override;

  // ---- The document, written exactly like a view's (RichView) ----
  StyleSheet& Styles() { return styles_; }
  const StyleSheet& Styles() const { return styles_; }
  RichDocument& Doc() { return doc_; }
  SafeTextDocument* Document() const { return document_; }

  // Empties the document and starts writing (see BeginWriting).
  void Clear();
  // These write in writing mode (see BeginWriting); write through Doc() after BeginWriting().
  void Add(const QString& text, int textStyle) {
    BeginWriting();
    doc_.Add(text, textStyle);
  }
  void AddNL(const QString& text, int textStyle, int paraStyle) {
    BeginWriting();
    doc_.AddNL(text, textStyle, paraStyle);
  }
  RichTable AddTable(int rows, int columns, const TableLook& look = TableLook::Report()) {
    BeginWriting();
    return doc_.AddTable(rows, columns, look);
  }
  void AddPicture(const QImage& image, int paraStyle) {
    BeginWriting();
    doc_.AddPicture(image, paraStyle);
  }
  // Numbers the hyperlinks, paginates the document, puts the caret at the start and scrolls to
  // the first page. Ends writing.
  void Format();
  // Writing many paragraphs or table cells into a laid-out document costs a layout pass per
  // change (a table is laid out whole each time), so between BeginWriting and the end of writing
  // the document has no layout and the view shows nothing of it. Writing ends at Format(), at
  // any use of the editor (caret, input, painting of the text) and at the next turn of the event
  // loop, whichever comes first. Clear() begins writing by itself.
  void BeginWriting();
  void EndWriting();
  bool IsWriting() const { return writing_; }
  void ApplyStyleSheet() { doc_.ApplyStyleSheet(); }

  // ---- Pages ----
  const PageSetup& Page() const { return page_; }
  void SetPageSetup(const PageSetup& setup);
  const PageGeometry& Geometry() const { return geometry_; }
  // The colour of the sheets (the document's background colour).
  QColor PaperColor() const { return paperColor_; }
  void SetPaperColor(const QColor& color);
  void AnnouncePageSetup() override { emit pageSetupChanged(); }
  bool PageNumbersShown() const { return pageNumbers_; }
  void SetPageNumbersShown(bool on);

  int PageCount() const;
  // 1-based page of the caret.
  int CurrentPage() const;
  // 1-based page under the centre of the visible area.
  int ViewPage() const;
  // Sheet `page` (from 0) in scene coordinates.
  QRectF PageRect(int page) const;
  // Scrolls so that sheet `page` (from 0) starts at the top of the visible area.
  void ShowPage(int page);

  // ---- Zoom: a view transform, so the lines break the same at every zoom ----
  double ZoomPercent() const { return zoom_; }
  // Sets a custom percentage (the zoom mode becomes Custom), clamped to 10..500.
  void SetZoomPercent(double percent);
  ZoomMode Zoom() const { return zoomMode_; }
  // Full page and page width recompute the percentage whenever the window or the page changes.
  void SetZoomMode(ZoomMode mode);

  // ---- Units margins and sizes are shown in; the setup itself stays in millimetres ----
  MeasureUnit Units() const { return units_; }
  void SetUnits(MeasureUnit units) { units_ = units; }
  // Margins left, top, right, bottom in Units().
  QMarginsF MarginsInUnits() const;

  // ---- Sheets on the desk ----
  const PageView& View() const { return view_; }
  void SetView(const PageView& view);
  // While it lives, the editor is laid out on sheets of its page setup, whatever its view: for
  // printing and PDF from the web layout.
  class SheetsForPrinting {
   public:
    explicit SheetsForPrinting(PagedEditor* editor);
    ~SheetsForPrinting();
    SheetsForPrinting(const SheetsForPrinting&) = delete;
    SheetsForPrinting& operator=(const SheetsForPrinting&) = delete;

   private:
    PagedEditor* editor_;
    PageView view_;
  };
  // Preview: the document cannot be edited and the text-area marks are hidden.
  bool IsPreview() const { return preview_; }
  void SetPreview(bool on);
  static constexpr double kMinZoom = 10;
  static constexpr double kMaxZoom = 500;

  // ---- Caret and editing ----
  QTextCursor TextCursor() const;
  void SetTextCursor(const QTextCursor& cursor);
  // 1-based visual line of the caret, counted over the whole document, and its column.
  int CaretLine() const;
  int CaretColumn() const;

  bool IsModified() const;
  void SetModified(bool modified);
  bool IsReadOnly() const { return readOnly_; }
  void SetReadOnly(bool readOnly);

  void Undo();
  void Redo();
  void Cut();
  void Copy();
  void Paste();
  void SelectAll();
  void DeleteSelection();
  // Inserts `image` at the caret, stored inside the document, shown as large as it is but no
  // larger than the text of a page.
  void InsertPicture(const QImage& image);
  // Inserts clipboard-like data at the caret, the first form it holds of: our own fragment with
  // everything it holds, RTF, HTML (its outside references are never fetched; a picture comes
  // first when the HTML holds nothing else), a picture, plain text.
  void InsertMimeData(const QMimeData* data);
  // Picture files dropped at `point` (layout coordinates) are inserted there, each as InsertPicture
  // does, in one undo step. False, with nothing changed, when any of the dropped things is not a
  // picture file that can be read (Qt's own drop then takes them) or the editor is read-only.
  bool DropPictureFiles(const QMimeData* data, const QPointF& point);
  // The selection as clipboard data: plain text, HTML, RTF, the picture when the selection holds
  // one, and our own fragment format that keeps styles, tables and pictures. Null without
  // selection.
  QMimeData* SelectionMimeData() const;

  // ---- The editing operations on the document at the caret (EditorOperations.h) ----
  EditorOperations& Operations() { return *operations_; }
  const EditorOperations& Operations() const { return *operations_; }

  // Paragraph marks, spaces and tabs shown as signs on screen (never printed).
  void SetSpecialCharactersShown(bool on);
  bool SpecialCharactersShown() const { return specialCharacters_; }

  // ---- Tables on screen (TableOperations.cpp) ----
  // Thin dotted lines where cells have no border, on screen only.
  void SetGridLinesShown(bool on);
  bool GridLinesShown() const { return gridLines_; }
  // Lays the caret's table out whole again: a cell's collapsed border is also its neighbours'.
  void RelayoutCaretTable();
  // Draws the grid lines of the tables inside `exposed` (layout coordinates) when they are shown.
  void PaintGridLines(QPainter* painter, const QRectF& exposed) const;

  // ---- Pictures on screen (PictureOperations.cpp) ----
  // The position of the picture drawn under `point` (layout coordinates), or -1.
  int PictureAt(const QPointF& point) const;
  // Where the picture at `position` is drawn, in layout coordinates; empty when there is none.
  QRectF PictureRect(int position) const;

  // ---- The table icon: a small square at the top-left corner of the table under the mouse or
  // the caret, on screen only; a click selects every row of that table ----
  QTextTable* IconTable() const;
  // Where the icon of `table` is drawn, in layout coordinates.
  QRectF TableIconRect(const QTextTable* table) const;
  static constexpr double kTableIconPixels = 13;  // its side on screen

  // Prints the document as laid out here (see PrintDocument).
  bool Print(QPagedPaintDevice* device) const;

  // Commands the owner adds below the editing items of the context menu (formatting, search),
  // the same actions its menus and tool bars hold.
  void SetContextActions(const QList<QAction*>& actions);

  // The MIME type of fragments copied between our editors.
  static QString FragmentMimeType();
  // The MIME types RTF goes by, in the order pasting looks for them.
  static QStringList RtfMimeTypes();

 signals:
  void caretMoved(int line, int column);
  void currentPageChanged(int page);
  void pageCountChanged(int count);
  void pageScrolled(int page);
  void zoomChanged(double percent);
  void previewChanged(bool on);
  void modificationChanged(bool modified);
  // Any change of the document's contents.
  void documentChanged();
  // Ctrl+click on a hyperlink: a numbered report link, or any other address.
  void jump(int id);
  void linkActivated(const QString& href);
  // The page setup or the paper colour changed (by a command, a ruler or an undo step).
  void pageSetupChanged();
  // A double click on a picture (it is selected by then): its properties are asked for.
  void pictureActivated();
  // A picture became selected, or the selected one was let go.
  void pictureSelectionChanged(bool selected);

 protected:
  void drawBackground(QPainter* painter, const QRectF& rect) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void focusInEvent(QFocusEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  friend class PagedTextItem;
  void Repaginate();
  void UpdateSceneRect();
  void ScheduleStatus();
  void EmitStatus();
  void ShowContextMenu(const QPoint& screenPos);
  void FollowAnchor(const QString& href);
  QString AnchorAt(const QPointF& itemPos) const;
  void EnsureRootFrame();
  void ConnectLayout();
  void ApplyZoom(double percent);
  void FitZoom();
  // Undo (`undo`) or Redo; a step that changed only formats keeps what it changed selected.
  void TakeUndoStep(bool undo);
  // Caret and scrolling as in a word processor (PagedEditorInput.cpp).
  QRectF CaretRect(const QTextCursor& cursor) const;  // in scene coordinates
  // Scrolls so that scene height `sceneY` shows at `viewportY` pixels from the view's top.
  void ScrollSceneYTo(double sceneY, double viewportY);
  void MoveByScreen(int direction, bool select);
  void ShowDocumentEdge(bool start);
  // Keys the editor handles before the text item (PageUp/PageDown, Ctrl+Y, Tab in a table); true
  // when handled.
  bool HandleCaretKey(QKeyEvent* event);
  // Tab in a table: to the next (`back`: previous) cell, selecting what it holds; Tab in the last
  // cell adds a row. False outside a table.
  bool MoveToNeighbourCell(bool back);
  void AfterCaretKey(QKeyEvent* event);
  // Runs `type`, which inserts `text` at the caret, with word-sized undo steps and hyperlinks
  // that do not grow when typed beside.
  void TypeWithRules(const QString& text, const std::function<void()>& type);
  void UpdateDragScroll(const QPoint& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
  void StopDragScroll();
  void DragScrollTick();
  static int DragScrollStep(int beyond);

  StyleSheet styles_;
  SafeTextDocument* document_ = nullptr;
  RichDocument doc_;
  std::unique_ptr<EditorOperations> operations_;
  QGraphicsScene* scene_ = nullptr;
  PagedTextItem* item_ = nullptr;
  QTextDocument* idle_ = nullptr;  // what the text item shows while the document is written
  bool writing_ = false;
  PageSetup page_;
  PageGeometry geometry_;
  QColor paperColor_ = Qt::white;
  bool pageNumbers_ = true;
  bool readOnly_ = false;
  double zoom_ = 100;
  ZoomMode zoomMode_ = ZoomMode::Custom;
  MeasureUnit units_ = MeasureUnit::Mm;
  PageView view_;
  bool preview_ = false;
  bool editableBeforePreview_ = true;
  QTimer* statusTimer_ = nullptr;
  int pendingPage_ = -1;  // page to show once the view is on screen
  int lastPageCount_ = -1;
  int lastCurrentPage_ = -1;
  int lastViewPage_ = -1;
  int lastLine_ = -1;
  int lastColumn_ = -1;
  QList<QPointer<QAction>> contextActions_;
  QTimer* dragTimer_ = nullptr;  // scrolls while a selection is dragged past the view
  QPoint dragPos_;
  int dragBeyond_ = 0;  // pixels the pointer is above (< 0) or below (> 0) the view
  Qt::KeyboardModifiers dragModifiers_;
  bool specialCharacters_ = false;
  bool gridLines_ = false;
  // The picture frame and the table icon, drawn over the text on screen only.
  PictureFrameItem* pictureFrame_ = nullptr;
  TableIconItem* tableIcon_ = nullptr;
  QPointer<QTextTable> hoveredTable_;  // the table last under the mouse
  int selectedPicture_ = -1;
  // The overlays live in EditorOverlays.cpp.
  void CreateOverlays();
  void DeleteOverlays();
  void HideOverlays();
  void RefreshOverlays();
  void HoverAt(const QPointF& itemPos);
};
