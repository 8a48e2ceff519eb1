// TRedact: the editor window. Tabs of paged documents, the report document, files and printing.
#include "Redact.h"

#include "DialogAnswers.h"
#include "EditorOperations.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QComboBox>
#include <QFileInfo>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextList>
#include <optional>
#include <QFontComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QWidgetAction>
#include <QToolButton>
#include <QVBoxLayout>

#include "EditorFiles.h"
#include "Guard.h"
#include "PageRulers.h"
#include "PlatformIcons.h"
#include "RedactPages.h"
#include "WindowPlacement.h"
#include "TableDialogs.h"
#include "EditorActions.h"
#include "DocumentStatistics.h"

namespace {

const QString kNewTitle = QStringLiteral("Новый");
constexpr int kClientWidth = 675;
constexpr int kClientHeight = 421;
constexpr double kReportZoom = 49;

// Returns one key for any spelling of the same path. The canonical path resolves symbolic links
// and "." or ".." parts, but it is empty when the file does not exist, so the absolute path is
// used then. Two spellings of one existing file therefore compare equal in TabOfFile.
QString SameFileKey(const QString& path) {
  const QFileInfo info(path);
  const QString canonical = info.canonicalFilePath();
  return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

// True when `document` holds more than plain text can keep: tables, pictures, or text and
// paragraphs formatted unlike its first ones.
bool HasFormatting(const QTextDocument* document) {
  // Any child frame of the root frame, such as a table, counts as formatting straight away.
  if (!document->rootFrame()->childFrames().isEmpty()) return true;
  // The first paragraph's format and the first text run found serve as the references that every
  // later paragraph and run is compared with.
  const QTextBlock first = document->begin();
  const QTextBlockFormat paragraph = first.blockFormat();
  std::optional<QTextCharFormat> text;
  for (QTextBlock block = first; block.isValid(); block = block.next()) {
    const QTextBlockFormat format = block.blockFormat();
    // A paragraph whose alignment, indent or left margin differs from the first one, or any list
    // item, cannot survive as plain text.
    if (format.alignment() != paragraph.alignment() || format.indent() != paragraph.indent() ||
        format.leftMargin() != paragraph.leftMargin() || block.textList())
      return true;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat run = it.fragment().charFormat();
      if (run.isImageFormat() || run.isAnchor()) return true;
      // The first fragment seen becomes the reference run. For example, in a paragraph reading "a
      // **b**", the bold run's font differs from the reference run's font, so the function returns
      // true.
      if (!text) text = run;
      if (run.font() != text->font() || run.foreground() != text->foreground() ||
          run.background() != text->background())
        return true;
    }
  }
  // A document with uniform text and no tables is plain. An empty document also gets here, since
  // its one block has no fragments.
  return false;
}

// Tabs at least 70 pixels wide and 25 high.
class DocumentTabBar : public QTabBar {
 public:
  using QTabBar::QTabBar;

 protected:
  // The height is forced to 25 whatever the style asks for. This matches the bar's fixed height of
  // 25 set in the constructor.
  QSize tabSizeHint(int index) const override {
    const QSize hint = QTabBar::tabSizeHint(index);
    return QSize(std::max(70, hint.width()), 25);
  }
  // The minimum hint is raised as well, so eliding titles or scrolling tabs never makes a tab
  // narrower than 70 pixels.
  QSize minimumTabSizeHint(int index) const override {
    const QSize hint = QTabBar::minimumTabSizeHint(index);
    return QSize(std::max(70, hint.width()), 25);
  }
};

// One tab image: a sheet with a folded corner; the kind shows as a coloured band (native: blue,
// RTF: red), text lines (text) or a bare sheet with a star (no file); modified adds a red dot.
QPixmap DrawTabImage(int kind, bool modified, int size) {
  // The image is drawn in a 16-unit space scaled to `size`. For example, a size of 32 gives a
  // scale of 2, so the 16 and 32 pixel images share one geometry.
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(size / 16.0, size / 16.0);
  QPainterPath sheet;
  // The outline has its top right corner cut off. The two lines drawn after it mark the fold.
  sheet.moveTo(2.5, 0.5);
  sheet.lineTo(10, 0.5);
  sheet.lineTo(13.5, 4);
  sheet.lineTo(13.5, 15.5);
  sheet.lineTo(2.5, 15.5);
  sheet.closeSubpath();
  painter.setPen(QPen(QColor(110, 110, 110), 1));
  painter.setBrush(Qt::white);
  painter.drawPath(sheet);
  painter.drawLine(QPointF(10, 0.5), QPointF(10, 4));
  painter.drawLine(QPointF(10, 4), QPointF(13.5, 4));
  // The kinds follow TabImageIndex: 0 is no file, 1 native, 2 RTF and 3 text. Only kinds 1 and 2
  // get a band.
  if (kind == 1 || kind == 2) {
    painter.fillRect(QRectF(3, 5.5, 10, 3), kind == 1 ? QColor(40, 100, 200) : QColor(200, 50, 40));
  }
  // Every kind with a file gets three grey text lines. Kind 0 gets the orange mark instead.
  if (kind != 0) {
    painter.setPen(QPen(QColor(150, 150, 150), 1));
    for (double y : {10.5, 12.5, 14.0}) painter.drawLine(QPointF(4, y), QPointF(12, y));
  } else {
    painter.setPen(QPen(QColor(230, 160, 20), 1.4));
    painter.drawLine(QPointF(8, 6), QPointF(8, 12));
    painter.drawLine(QPointF(5, 9), QPointF(11, 9));
  }
  // The red dot in the lower right corner marks unsaved changes. It is drawn last so it sits over
  // the lines.
  if (modified) {
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(QColor(220, 30, 30));
    painter.drawEllipse(QRectF(9, 9.5, 6.5, 6.5));
  }
  return pixmap;
}

// Builds a close cross at 12 and 24 pixels in one 12-unit space. The painter is ended before each
// pixmap is added to the icon, so the drawing is finished first.
QIcon CloseIcon() {
  QIcon icon;
  for (int size : {12, 24}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 12.0, size / 12.0);
    painter.setPen(QPen(QColor(80, 80, 80), 1.6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(3, 3), QPointF(9, 9));
    painter.drawLine(QPointF(9, 3), QPointF(3, 9));
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

// Adds the format's extension only when the path has no suffix. For example, "report" saved as
// native becomes "report." plus the native extension, while "a.txt" is kept as it stands even when
// saved as RTF.
QString WithExtension(const QString& path, DocumentFormat format) {
  if (!QFileInfo(path).suffix().isEmpty()) return path;
  return path + QLatin1Char('.') + InfoOf(format).extension;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Creation

// A window of its own, kept above the main window and freed with it.
TRedact::TRedact(QWidget* mainWindow)
    : QMainWindow(mainWindow, Qt::Window), mainWindow_(mainWindow) {
  setObjectName(QStringLiteral("Redact"));
  setWindowTitle(QStringLiteral("Текстовый редактор"));
  // The icons are stored as modified * 4 + kind, giving 8 icons, each at 16 and 32 pixels. This
  // order is the one TabImageIndex counts on when it adds 4 for a modified document.
  for (int modified = 0; modified < 2; ++modified)
    for (int kind = 0; kind < 4; ++kind) {
      QIcon icon;
      icon.addPixmap(DrawTabImage(kind, modified, 16));
      icon.addPixmap(DrawTabImage(kind, modified, 32));
      tabImages_.push_back(icon);
    }

  // The command module and the page side exist before the first editor, which they hook.
  Commands = new TdmActions(this);
  Pages = new TRedactPages(this);
  ConnectWindowCommands();

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // The tab bar sits above the rulers and pages, and only the document area gets the stretch.
  SRVTabSet1 = new DocumentTabBar(central);
  SRVTabSet1->setObjectName(QStringLiteral("SRVTabSet1"));
  SRVTabSet1->setExpanding(false);
  SRVTabSet1->setDocumentMode(true);
  SRVTabSet1->setElideMode(Qt::ElideRight);
  SRVTabSet1->setUsesScrollButtons(true);
  SRVTabSet1->setIconSize(QSize(16, 16));
  SRVTabSet1->setFixedHeight(25);
  layout->addWidget(SRVTabSet1);
  layout->addWidget(LayOutDocumentArea(central), 1);
  setCentralWidget(central);
  // Only changes made by the user arrive here. Every change made by the code blocks the bar's
  // signals and calls SwitchToTab itself.
  connect(SRVTabSet1, &QTabBar::currentChanged, this,
          Guarded(this, [this](int index) { SRVTabSet1Change(index); }));

  LayOutMenus();
  LayOutToolBars();
  LayOutNavigation();
  BuildStatusBar();

  // The report document: the first tab, laid out at the report zoom.
  auto* report = new PagedEditor;
  report->setObjectName(QStringLiteral("SRichViewEdit1"));
  report->SetZoomPercent(kReportZoom);
  SRichViewEdit1 = report;
  Editors.push_back(report);
  // Editors, the tab bar and tabImageIndex_ are kept parallel, so position i in Editors is tab i.
  // records_ gets an entry too, but it is always searched by document.
  records_.push_back({report, QString(), DocumentFormat::Native});
  stack_->addWidget(report);
  ConnectEditor(report);
  {
    // The blocker keeps the first addTab, which makes the tab current, from reaching SwitchToTab
    // before the window is finished. FormCreate selects the tab afterwards.
    const QSignalBlocker block(SRVTabSet1);
    SRVTabSet1->addTab(kNewTitle);
    // Index 0 is only a placeholder. RefreshTabImage also checks for a missing icon, so the first
    // refresh still sets an icon.
    tabImageIndex_.push_back(0);
  }
  // With one tab the close button is created greyed out.
  UpdateCloseButtons();

  // The height adds the menu bar's height to the client height, so the 675 by 421 size is what
  // lies below the menus.
  resize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
  FormCreate();
}

TRedact::~TRedact() {
  // The base class hides the window as it goes, and the focus leaving it would reach the
  // command module's focus handler after this window's own members are gone.
  if (Commands) QObject::disconnect(qApp, nullptr, Commands, nullptr);
}

// Selects the report tab and marks it unmodified, so it starts with the no-file, unmodified image.
void TRedact::FormCreate() {
  ActiveEditor = Editors.front();
  SwitchToTab(0);
  ActiveEditor->SetModified(false);
  RefreshTabImage(ActiveEditor);
}

// ---------------------------------------------------------------------------------------------
// Menus, tool bars and the document area

namespace {

// Adds `items` to `menu`; a null item is a separator.
void Fill(QMenu* menu, std::initializer_list<QAction*> items) {
  for (QAction* item : items) {
    if (item)
      menu->addAction(item);
    else
      menu->addSeparator();
  }
}

void Fill(QToolBar* bar, std::initializer_list<QAction*> items) {
  for (QAction* item : items) {
    if (item)
      bar->addAction(item);
    else
      bar->addSeparator();
  }
}

// With a menu bar the menu is added to it. Without one, a free-standing menu owned by `parent` is
// made. Titles are read as UTF-8, while object names are Latin-1.
QMenu* AddMenu(QWidget* parent, QMenuBar* bar, const char* name, const char* title) {
  QMenu* menu = bar ? bar->addMenu(QString::fromUtf8(title)) : new QMenu(QString::fromUtf8(title), parent);
  menu->setObjectName(QString::fromLatin1(name));
  menu->setToolTipsVisible(true);
  return menu;
}

QMenu* AddSubmenu(QMenu* parent, const char* name, const char* title) {
  QMenu* menu = parent->addMenu(QString::fromUtf8(title));
  menu->setObjectName(QString::fromLatin1(name));
  return menu;
}

}  // namespace

// The actions belong to Commands and Pages and are shared with the tool bars. Statistics is the
// only action created here, owned by this window.
void TRedact::LayOutMenus() {
  const TdmActions& c = *Commands;
  const FontActions& f = c.Font;
  const ParagraphActions& p = c.Paragraph;
  QMenuBar* bar = menuBar();
  Fill(AddMenu(this, bar, "mitFile", "&Файл"),
       {c.File.New, c.File.Open, c.File.Save, c.File.SaveAs, c.File.Export, nullptr,
        Pages->mitPageSetup, c.File.Print, c.File.PrintPreview, nullptr, c.File.Exit});
  Fill(AddMenu(this, bar, "mitEdit", "&Правка"),
       {c.Edit.Undo, c.Edit.Redo, nullptr, c.Edit.Cut, c.Edit.Copy, c.Edit.Paste,
        c.Edit.PasteSpecial, nullptr, c.Search.Find, c.Search.FindNext, c.Search.Replace, nullptr,
        c.Edit.CharacterCase, nullptr, c.Edit.InsertPageBreak, c.Edit.RemovePageBreak, nullptr,
        c.Edit.SelectAll});
  QMenu* font = AddMenu(this, bar, "mitFont", "&Шрифт");
  Fill(font, {f.FontStandard, f.FontAdvanced, nullptr});
  Fill(AddSubmenu(font, "mitFontStyle", "Начертание"),
       {f.Bold, f.Italic, f.Underline, f.StrikeOut, nullptr, f.Subscript, f.Superscript, nullptr,
        f.AllCapitals, f.Overline});
  Fill(AddSubmenu(font, "mitFontSize", "Размер"),
       {f.Shrink, f.Grow, nullptr, f.ShrinkOnePoint, f.GrowOnePoint});
  Fill(font, {f.TextColor, f.TextBackground});
  Fill(AddMenu(this, bar, "mitPara", "&Абзац"),
       {p.Paragraph, p.Borders, nullptr, p.AlignLeft, p.AlignCenter, p.AlignRight, p.AlignJustify, nullptr,
        p.BulletsAndNumbering, p.Bullets, p.Numbering,
        nullptr, p.WordWrap, nullptr, p.DecreaseIndent, p.IncreaseIndent, nullptr, p.Spacing100,
        p.Spacing150, p.Spacing200, nullptr, p.Background});
  Fill(AddMenu(this, bar, "mitFormat", "Фо&рмат"), {c.Format.Background, c.Format.BackgroundColor, nullptr, c.Format.FillColor, c.Format.Properties});
  const InsertActions& i = c.Insert;
  Fill(AddMenu(this, bar, "mitInsert", "&Вставка"), {i.File, i.Picture, i.HorizontalLine, i.Hyperlink, i.Symbol});
  LayOutTableMenu(AddMenu(this, bar, "mitTable", "&Таблица"));
  Fill(AddMenu(this, bar, "mitView", "&Вид"),
       {c.View.ZoomIn, c.View.ZoomOut, c.View.ActualSize, nullptr, c.Edit.ShowSpecialCharacters});
  Statistics = new QAction(QStringLiteral("&Статистика..."), this);
  Statistics->setObjectName(QStringLiteral("actStatistics"));
  Statistics->setStatusTip(QStringLiteral("Число страниц, слов, знаков и абзацев документа"));
  connect(Statistics, &QAction::triggered, this, Guarded(this, [this] { ShowStatistics(); }));
  Fill(AddMenu(this, bar, "mitTools", "С&ервис"), {Statistics});
}

// Bars appear in the order they are added. Each addToolBarBreak starts a new row of bars.
void TRedact::LayOutToolBars() {
  const TdmActions& c = *Commands;
  const FontActions& f = c.Font;
  const ParagraphActions& p = c.Paragraph;
  auto addBar = [this](const char* name) {
    QToolBar* bar = addToolBar(QString::fromLatin1(name));
    bar->setObjectName(QString::fromLatin1(name));
    bar->setMovable(false);
    bar->setIconSize(QSize(16, 16));
    return bar;
  };
  QToolBar* main = addBar("Main");
  Fill(main, {c.File.New, c.File.Open, c.File.Save, Pages->btnQuickPrint, nullptr,
                        c.Search.Find, c.Search.Replace, nullptr, c.Edit.Cut, c.Edit.Copy,
                        c.Edit.Paste, nullptr, c.Edit.Undo, c.Edit.Redo, nullptr});
  // The picture, table and hyperlink buttons go between the undo group and the special characters
  // button.
  LayOutInsertButtons(main);
  Fill(main, {nullptr, c.Edit.ShowSpecialCharacters});
  const TableActions& t = c.Table;
  Fill(addBar("Cell Borders"), {t.BorderLeft, t.BorderRight, t.BorderTop, t.BorderBottom, t.BorderAll, t.BorderNone});
  Fill(addBar("Table"), {t.InsertColumnLeft, t.InsertColumnRight, nullptr, t.InsertRowAbove, t.InsertRowBelow,
                         nullptr, t.DeleteRows, t.DeleteColumns, t.DeleteTable, nullptr, t.MergeCells,
                         t.SplitCells});
  // The formatting commands fill a row of their own.
  addToolBarBreak();
  Fill(addBar("Formatting"),
       {f.Bold, f.Italic, f.Underline, f.StrikeOut, f.Overline, nullptr, f.Subscript,
        f.Superscript, nullptr, f.GrowOnePoint, f.ShrinkOnePoint, nullptr, f.TextColor,
        f.TextBackground, nullptr, p.AlignLeft, p.AlignCenter, p.AlignRight, p.AlignJustify,
        nullptr, p.Bullets, p.Numbering, nullptr, p.DecreaseIndent, p.IncreaseIndent, nullptr,
        p.Background});
  addToolBarBreak();
  QToolBar* fonts = addBar("Font");
  // The Font bar mixes actions with combo boxes owned by Commands and Pages.
  fonts->addAction(Pages->btnPreview);
  fonts->addWidget(c.cmbFont);
  fonts->addWidget(c.cmbFontSize);
  fonts->addWidget(Pages->ListZoom);
  fonts->addWidget(Pages->ListFormat);
  fonts->addWidget(Pages->ListUnits);
  fonts->addAction(Pages->btnThumbnails);
  // The horizontal menu of the editors: one set of layout buttons for the window.
  QToolBar* layouts = addBar("Layout");
  layouts->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // Pages supplies the layout buttons by index, 0 to 2.
  for (int i = 0; i < 3; ++i) layouts->addAction(Pages->LayoutButton(i));
}

// Builds the right-hand navigation bar and the popup menu of browse kinds. Both are handed to
// Commands, which drives them.
void TRedact::LayOutNavigation() {
  const BrowseActions& browse = Commands->Browse;
  // The vertical menu stands at the right of the pages, as the scroll bar's buttons would.
  VMenu = new QToolBar(QStringLiteral("Переход"), this);
  VMenu->setObjectName(QStringLiteral("vmenu"));
  VMenu->setOrientation(Qt::Vertical);
  VMenu->setMovable(false);
  addToolBar(Qt::RightToolBarArea, VMenu);
  VMenu->addActions({browse.Previous, browse.Select, browse.Next});
  srvtlwndw1 = new QMenu(this);
  srvtlwndw1->setObjectName(QStringLiteral("srvtlwndw1"));
  srvtlwndw1->setToolTipsVisible(true);
  for (QAction* kind : browse.Kinds) srvtlwndw1->addAction(kind);
  Commands->SetBrowser(VMenu, srvtlwndw1);
}

// Save, Save As and Export read ActiveEditor when triggered, not when connected, so they always
// act on the tab shown at that moment.
void TRedact::ConnectWindowCommands() {
  const auto on = [this](QAction* action, std::function<void()> handler) {
    connect(action, &QAction::triggered, this, Guarded(this, std::move(handler)));
  };
  const FileActions& file = Commands->File;
  on(file.New, [this] { NewDocumentExecute(); });
  on(file.Open, [this] { OpenDocumentExecute(); });
  on(file.Save, [this] { SaveDocument(ActiveEditor); });
  on(file.SaveAs, [this] { SaveDocumentAs(ActiveEditor); });
  on(file.Export, [this] { ExportDocument(ActiveEditor); });
  on(file.Print, [this] { PrintActive(); });
  on(file.PrintPreview, [this] { PreviewActive(); });
  on(file.Exit, [this] { mitExitClick(); });
  // Zoom in and zoom out are multiplied with 1.25 and 0.8, and 0 asks ZoomActive for 100 percent.
  on(Commands->View.ZoomIn, [this] { ZoomActive(1.25); });
  on(Commands->View.ZoomOut, [this] { ZoomActive(0.8); });
  on(Commands->View.ActualSize, [this] { ZoomActive(0); });
  on(Commands->Table.Krugolet, [this] { AppendKrugolet(); });
  // Commands asks this window for the file to insert, so insertion goes through the same dialog
  // and answer hook as opening.
  Commands->ChooseFileToInsert = [this](FileDialogKind kind) { return ChooseFileToInsert(kind); };
  // Pages gets an editor's file name from its record, or an empty string for an editor without
  // one.
  Pages->FileNameOf = [this](const PagedEditor* editor) {
    const DocumentRecord* record = DocumentOf(editor->Document());
    return record ? record->fileName : QString();
  };
  connect(Pages, &TRedactPages::pageStateShown, this,
          Guarded(this, [this](PagedEditor* editor) { RefreshTabImage(editor); }));
}

// Pages and Commands are both told, also when ActiveEditor is null after DropEditor.
void TRedact::ShowActiveEditor() {
  Pages->SetActiveEditor(ActiveEditor);
  Commands->SetActiveEditor(ActiveEditor);
}

void TRedact::LayOutTableMenu(QMenu* menu) {
  const TableActions& t = Commands->Table;
  Fill(menu, {t.InsertTable, nullptr, t.InsertColumnLeft, t.InsertColumnRight, nullptr,
              t.InsertRowAbove, t.InsertRowBelow, nullptr, t.DeleteRows, t.DeleteColumns,
              t.DeleteTable, nullptr});
  Fill(AddSubmenu(menu, "mitTableSelect", "В&ыделить"),
       {t.SelectTable, t.SelectColumns, t.SelectRows, t.SelectCell});
  menu->addSeparator();
  Fill(AddSubmenu(menu, "mitTableAlignCellContents", "Выравнивание в &ячейке"),
       {t.AlignTop, t.AlignMiddle, t.AlignBottom, t.AlignDefault});
  Fill(AddSubmenu(menu, "mitTableCellBorders", "Ра&мка ячейки"),
       {t.BorderLeft, t.BorderTop, t.BorderRight, t.BorderBottom, t.BorderAll, t.BorderNone});
  Fill(menu, {nullptr, t.SplitCells, t.MergeCells, nullptr, t.GridLines, nullptr, t.Properties, t.Krugolet});
}

// Builds a split button. Its main part triggers InsertTable, while its arrow opens a size grid.
void TRedact::LayOutInsertButtons(QToolBar* bar) {
  bar->addAction(Commands->Insert.Picture);
  auto* button = new QToolButton(bar);
  button->setObjectName(QStringLiteral("btnInsertTable"));
  button->setDefaultAction(Commands->Table.InsertTable);
  button->setPopupMode(QToolButton::MenuButtonPopup);
  auto* popup = new QMenu(button);
  popup->setObjectName(QStringLiteral("pmFakeDropDown"));
  auto* grid = new TTableSizeGrid(popup);
  auto* gridAction = new QWidgetAction(popup);
  gridAction->setDefaultWidget(grid);
  popup->addAction(gridAction);
  button->setMenu(popup);
  // The grid's mark is reset to 0, 0 each time the popup opens.
  connect(popup, &QMenu::aboutToShow, this, [grid] { grid->Mark(0, 0); });
  // A chosen size closes the popup and inserts a table of that many rows and columns into the
  // active editor, then gives the editor back its focus.
  connect(grid, &TTableSizeGrid::chosen, this, Guarded(this, [this, popup](int rows, int columns) {
            popup->close();
            if (!ActiveEditor) return;
            ActiveEditor->Operations().InsertTable(rows, columns, InsertedTableLook(columns, true, true));
            FocusActiveEditor();
          }));
  // addWidget returns the action that holds the button, and that action gets the same object name.
  bar->addWidget(button)->setObjectName(QStringLiteral("btnInsertTable"));
  bar->addAction(Commands->Insert.Hyperlink);
}

// Builds a 2 by 2 grid: the item selector in the corner, the horizontal ruler on top, the vertical
// ruler on the left and the editor stack in the remaining cell. stack_ is created here, so this
// must run before any editor is added.
QWidget* TRedact::LayOutDocumentArea(QWidget* parent) {
  auto* area = new QWidget(parent);
  area->setObjectName(QStringLiteral("RulersAndDocuments"));
  auto* grid = new QGridLayout(area);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  // The corner holds the item selector of the tab kinds a click on the horizontal ruler sets.
  QWidget* corner = Pages->SclRVRuler1->ItemSelector();
  stack_ = new QStackedWidget(area);
  grid->addWidget(corner, 0, 0);
  grid->addWidget(Pages->SclRVRuler1, 0, 1);
  grid->addWidget(Pages->SclRVRuler2, 1, 0);
  grid->addWidget(stack_, 1, 1);
  return area;
}

QList<QAction*> TRedact::ContextActions(PagedEditor* editor) const {
  // The context menu holds the same formatting and search commands as the menus and tool bars.
  const TdmActions& c = *Commands;
  // The separators are parented to the editor, so they are freed with it. Each call makes new
  // ones, while the shared actions are only referenced.
  auto separator = [editor] {
    auto* action = new QAction(editor);
    action->setSeparator(true);
    return action;
  };
  return {c.Insert.PictureProperties, separator(), c.Font.Bold, c.Font.Italic, c.Font.Underline, separator(), c.Paragraph.AlignLeft,
          c.Paragraph.AlignCenter, c.Paragraph.AlignRight, c.Paragraph.AlignJustify, separator(),
          c.Search.Find, c.Search.Replace};
}

// Makes five fixed-width sunken panels in panels_. Index 0 shows the page on screen, 1 the page
// number and count, 2 the line and 3 the column. Counts stays at the right end.
void TRedact::BuildStatusBar() {
  stat1 = statusBar();
  stat1->setObjectName(QStringLiteral("stat1"));
  stat1->setSizeGripEnabled(false);
  for (int width : {120, 130, 84, 84, 64}) {
    auto* panel = new QLabel(stat1);
    panel->setFixedWidth(width);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);
    stat1->addWidget(panel);
    panels_.push_back(panel);
  }
  Counts = new StatusCounts(stat1);
  stat1->addPermanentWidget(Counts);
}

// The dialog is opened without blocking and deletes itself when closed.
void TRedact::ShowStatistics() {
  if (!ActiveEditor) return;
  auto* dialog = new StatisticsDialog(ActiveEditor, this);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->open();
}

// Every editor stays connected while it exists. Each handler therefore ignores signals from
// editors other than ActiveEditor, and ShowStatusOf fills the panels on a switch.
void TRedact::ConnectEditor(PagedEditor* editor) {
  Pages->AttachEditor(editor);
  Commands->AttachEditor(editor);
  editor->SetContextActions(ContextActions(editor));
  connect(editor, &PagedEditor::caretMoved, this,
          Guarded(this, [this, editor](int line, int column) {
            if (editor != ActiveEditor) return;
            panels_[2]->setText(QStringLiteral("Строка %1").arg(line));
            panels_[3]->setText(QStringLiteral("Столбец %1").arg(column));
            Counts->Changed(editor);
          }));
  // One handler serves both the page-change and page-count signals.
  auto pages = Guarded(this, [this, editor] {
    if (editor != ActiveEditor) return;
    panels_[1]->setText(QStringLiteral("Страница %1 из %2").arg(editor->CurrentPage()).arg(editor->PageCount()));
  });
  connect(editor, &PagedEditor::currentPageChanged, this, pages);
  connect(editor, &PagedEditor::pageCountChanged, this, pages);
  connect(editor, &PagedEditor::pageScrolled, this, Guarded(this, [this, editor](int page) {
            if (editor == ActiveEditor) panels_[0]->setText(QStringLiteral("На экране стр. %1").arg(page));
          }));
  // Content changes and modified-flag changes both go through SRichViewEdit1Change, which
  // refreshes the tab image.
  auto changed = Guarded(this, [this, editor] { SRichViewEdit1Change(editor); });
  connect(editor, &PagedEditor::documentChanged, this, changed);
  // This connection uses Counts as its context, so it ends when Counts is freed.
  connect(editor, &PagedEditor::documentChanged, Counts, [this, editor] { Counts->Changed(editor); });
  connect(editor, &PagedEditor::modificationChanged, this, changed);
}

// ---------------------------------------------------------------------------------------------
// The report interface

PagedEditor* TRedact::ReportEditor() {
  if (!SRichViewEdit1) {
    // The report tab was closed: make a new first tab for the reports.
    auto* report = new PagedEditor;
    report->setObjectName(QStringLiteral("SRichViewEdit1"));
    report->SetZoomPercent(kReportZoom);
    if (ActiveEditor) report->SetPaperColor(ActiveEditor->PaperColor());
    SRichViewEdit1 = report;
    // The new report is inserted at the front of Editors, records_, the stack, the tabs and the
    // image indices alike. This keeps the lists parallel and moves every other tab one place to
    // the right.
    Editors.insert(Editors.begin(), report);
    records_.insert(records_.begin(), {report, QString(), DocumentFormat::Native});
    stack_->insertWidget(0, report);
    ConnectEditor(report);
    {
      const QSignalBlocker block(SRVTabSet1);
      SRVTabSet1->insertTab(0, kNewTitle);
      tabImageIndex_.insert(tabImageIndex_.begin(), 0);
    }
    UpdateCloseButtons();
    RefreshTabImage(report);
    // Only when no editor is active is the new report tab selected. Otherwise the document on
    // screen stays.
    if (!ActiveEditor) SwitchToTab(0);
  }
  return SRichViewEdit1;
}

// Empties the report editor, recreating it if needed, and resets it to portrait.
void TRedact::ClearReport() {
  PagedEditor* report = ReportEditor();
  report->Clear();
  // Every report starts on portrait pages; a wide one (the krugolet) turns them itself.
  PageSetup page = report->Page();
  page.orientation = QPageLayout::Portrait;
  report->SetPageSetup(page);
  DocumentRecord* record = DocumentOf(report->Document());
  if (record && !record->fileName.isEmpty()) {
    // The report is new text: it must not be saved over the file the tab showed before.
    record->fileName.clear();
    record->format = DocumentFormat::Native;
    SetTabText(report, kNewTitle);
  }
  RefreshTabImage(report);
}

// Starts writing without layout and hands out the report's document. FormatReport lays it out once
// the writing is done, as ShowReport does in turn: ClearReport, Report, write, FormatReport.
RichDocument& TRedact::Report() {
  PagedEditor* report = ReportEditor();
  // Reports write many paragraphs and table cells: write them without a layout.
  report->BeginWriting();
  return report->Doc();
}

// The undo history is cleared so the written report cannot be undone. The modified flag is reset
// so closing does not ask to save it.
void TRedact::FormatReport() {
  PagedEditor* report = ReportEditor();
  report->Format();
  report->Document()->clearUndoRedoStacks();
  report->SetModified(false);
  RefreshTabImage(report);
}

// Returns only after the window is closed, because ShowModal runs its own event loop.
void TRedact::ShowReport(const ReportWriter& write) {
  ClearReport();
  write(Report());
  FormatReport();
  ShowModal();
}

// Unlike ShowReport, this keeps the current report text, its undo history and its modified state.
void TRedact::AppendToReport(const ReportWriter& write) {
  PagedEditor* report = ReportEditor();
  // Without this every table cell written would lay the whole document out again.
  report->BeginWriting();
  // Everything appended (the page turned for it too) is one undo step.
  QTextCursor step(report->Document());
  step.beginEditBlock();
  try {
    write(report->Doc());
  } catch (...) {
    // The edit block is ended before rethrowing, so a failing writer still leaves the block
    // balanced.
    step.endEditBlock();
    throw;
  }
  step.endEditBlock();
  report->Format();
}

// An empty writer disables the krugolet command, and a set one enables it.
void TRedact::SetKrugoletWriter(ReportWriter write) {
  krugolet_ = std::move(write);
  Commands->Table.Krugolet->setEnabled(bool(krugolet_));
}

void TRedact::AppendKrugolet() {
  if (krugolet_) AppendToReport(krugolet_);
}

// Makes the window application-modal and blocks in a local loop until closeEvent accepts and emits
// closed. The loop only runs while the window is visible, since a hidden window would get no close
// event to end it. Modality is lifted again afterwards.
void TRedact::ShowModal() {
  setWindowModality(Qt::ApplicationModal);
  show();
  raise();
  activateWindow();
  QEventLoop loop;
  connect(this, &TRedact::closed, &loop, &QEventLoop::quit);
  if (isVisible()) loop.exec(QEventLoop::DialogExec);
  setWindowModality(Qt::NonModal);
}

// The window is centred over the main window on its first showing only. Later showings keep the
// place the user gave it.
void TRedact::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!centred_) {
    centred_ = true;
    CentreWindow(this, mainWindow_);
  }
  FocusActiveEditor();
}

// closed is emitted only when FormCloseQuery allows the close, which is what ends ShowModal's
// loop.
void TRedact::closeEvent(QCloseEvent* event) {
  bool mayClose = false;
  Guard(this, [&] { mayClose = FormCloseQuery(); });
  if (!mayClose) {
    event->ignore();
    return;
  }
  event->accept();
  emit closed();
}

// ---------------------------------------------------------------------------------------------
// Tabs and documents

void TRedact::FocusActiveEditor() {
  // Focus is only set while the window is visible.
  if (isVisible() && ActiveEditor) ActiveEditor->setFocus();
}

// The position in Editors is also the tab index. Returns -1 for a document that no editor shows.
int TRedact::EditorIndexOf(const QTextDocument* document) const {
  for (size_t i = 0; i < Editors.size(); ++i)
    if (Editors[i]->Document() == document) return int(i);
  return -1;
}

// Records with a null editor are skipped.
DocumentRecord* TRedact::DocumentOf(const QTextDocument* document) {
  for (DocumentRecord& record : records_)
    if (record.editor && record.editor->Document() == document) return &record;
  return nullptr;
}

DocumentRecord* TRedact::ActiveDocument() {
  return ActiveEditor ? DocumentOf(ActiveEditor->Document()) : nullptr;
}

// Maps a document to its index in tabImages_. For example, a modified RTF file gives 2 + 4 = 6,
// and an unsaved new document gives 0. Formats not listed, such as HTML, share image 0 with
// documents that have no file.
int TRedact::TabImageIndex(bool hasNoFile, DocumentFormat format, bool modified) {
  int index = 0;
  if (!hasNoFile) {
    switch (format) {
      case DocumentFormat::Native: index = 1; break;
      case DocumentFormat::Rtf: index = 2; break;
      case DocumentFormat::TextAnsi:
      case DocumentFormat::TextUnicode: index = 3; break;
      default: index = 0; break;
    }
  }
  return modified ? index + 4 : index;
}

// Nothing is set when the index is unchanged and an icon is already there. The icon check catches
// the placeholder 0 given to new tabs.
void TRedact::RefreshTabImage(PagedEditor* editor) {
  if (!editor) return;
  const DocumentRecord* record = DocumentOf(editor->Document());
  const int tab = EditorIndexOf(editor->Document());
  if (!record || tab < 0 || tab >= SRVTabSet1->count()) return;
  const int image = TabImageIndex(record->fileName.isEmpty(), record->format, editor->IsModified());
  if (tabImageIndex_[tab] == image && !SRVTabSet1->tabIcon(tab).isNull()) return;
  tabImageIndex_[tab] = image;
  SRVTabSet1->setTabIcon(tab, tabImages_[image]);
}

// The tooltip shows the full file name, while the tab shows the text given.
void TRedact::SetTabText(PagedEditor* editor, const QString& text) {
  const int tab = EditorIndexOf(editor->Document());
  if (tab >= 0) {
    SRVTabSet1->setTabText(tab, text);
    SRVTabSet1->setTabToolTip(tab, DocumentOf(editor->Document())->fileName);
  }
}

// Stores the file and format after a load or save and sets the tab's title and print title. The
// image is chosen as unmodified; with isNew it is the no-file image.
void TRedact::DocumentFileChanged(PagedEditor* editor, const QString& fileName,
                                  DocumentFormat format, bool isNew) {
  DocumentRecord* record = DocumentOf(editor->Document());
  if (!record) return;
  record->fileName = fileName;
  record->format = format;
  const QString shortName = QFileInfo(fileName).fileName();
  printTitle_ = shortName;
  SetTabText(editor, shortName);
  const int tab = EditorIndexOf(editor->Document());
  if (tab >= 0) {
    const int image = TabImageIndex(isNew, format, false);
    tabImageIndex_[tab] = image;
    SRVTabSet1->setTabIcon(tab, tabImages_[image]);
  }
}

// A close button is made once for each tab that lacks one. Its click searches for its tab at that
// moment, because tab indices shift as tabs are inserted and removed.
void TRedact::UpdateCloseButtons() {
  const bool closable = SRVTabSet1->count() > 1;
  for (int tab = 0; tab < SRVTabSet1->count(); ++tab) {
    auto* button = qobject_cast<QToolButton*>(SRVTabSet1->tabButton(tab, QTabBar::RightSide));
    if (!button) {
      button = new QToolButton(SRVTabSet1);
      button->setAutoRaise(true);
      button->setIcon(CloseIcon());
      button->setIconSize(QSize(12, 12));
      button->setFixedSize(16, 16);
      button->setToolTip(QStringLiteral("Закрыть документ"));
      button->setFocusPolicy(Qt::NoFocus);
      connect(button, &QToolButton::clicked, this, Guarded(this, [this, button] {
                for (int i = 0; i < SRVTabSet1->count(); ++i)
                  if (SRVTabSet1->tabButton(i, QTabBar::RightSide) == button) {
                    SRVTabSet1CloseTab(i);
                    return;
                  }
              }));
      SRVTabSet1->setTabButton(tab, QTabBar::RightSide, button);
    }
    // The last tab cannot be closed: its button stays, greyed out.
    button->setEnabled(closable);
  }
}

// A new editor inherits the paper colour and page-number setting of the active one. It is added at
// the end of every parallel list and then selected.
PagedEditor* TRedact::OpenNewTab() {
  auto* editor = new PagedEditor;
  if (ActiveEditor) {
    editor->SetPaperColor(ActiveEditor->PaperColor());
    editor->SetPageNumbersShown(ActiveEditor->PageNumbersShown());
  }
  Editors.push_back(editor);
  records_.push_back({editor, QString(), DocumentFormat::Native});
  stack_->addWidget(editor);
  ConnectEditor(editor);
  int tab;
  {
    const QSignalBlocker block(SRVTabSet1);
    tab = SRVTabSet1->addTab(kNewTitle);
    tabImageIndex_.push_back(0);
  }
  UpdateCloseButtons();
  SwitchToTab(tab);
  editor->SetModified(false);
  RefreshTabImage(editor);
  FocusActiveEditor();
  return editor;
}

// The empty document is laid out and its undo history cleared, so a fresh tab is unmodified and
// cannot be undone.
void TRedact::NewDocumentExecute() {
  PagedEditor* editor = OpenNewTab();
  editor->Clear();
  editor->Format();
  editor->Document()->clearUndoRedoStacks();
  editor->SetModified(false);
  RefreshTabImage(editor);
}

void TRedact::OpenDocumentExecute() {
  QString filter;
  const QString path = ChooseFile(FileDialogKind::Open, OpenFilters(), &filter);
  if (path.isEmpty()) {
    // As after a file that fails to open: the tab it was to open in, the last, is gone and the
    // one left of it is selected.
    SwitchToTab(SRVTabSet1->count() - 1);
    return;
  }
  // A filter that matches no format, such as all files, falls back to Unicode text.
  OpenFile(path, FormatOfFilter(filter).value_or(DocumentFormat::TextUnicode));
}

// Returns the tab of an open document that is the same file as `path`, or -1. Tabs without a file
// never match.
int TRedact::TabOfFile(const QString& path) {
  const QString key = SameFileKey(path);
  for (size_t i = 0; i < Editors.size(); ++i) {
    const DocumentRecord* record = DocumentOf(Editors[i]->Document());
    if (record && !record->fileName.isEmpty() && SameFileKey(record->fileName) == key)
      return int(i);
  }
  return -1;
}

// Asks before saving a formatted document as plain text. Other formats and documents without
// formatting pass straight through. Only a yes is remembered in plainTextAgreed, so after a
// refusal the next text save asks again. The saveAsPlainText answer hook replaces the dialog when
// set.
bool TRedact::MaySaveAs(PagedEditor* editor, DocumentFormat format) {
  if (format != DocumentFormat::TextAnsi && format != DocumentFormat::TextUnicode) return true;
  DocumentRecord* record = DocumentOf(editor->Document());
  if (!record || record->plainTextAgreed || !HasFormatting(editor->Document())) return true;
  bool agreed = false;
  if (const auto& answer = Answers().saveAsPlainText) {
    agreed = answer(this, editor);
  } else {
    QMessageBox box(QMessageBox::Warning, windowTitle(),
                    QStringLiteral("В документе «%1» есть оформление: шрифты, таблицы, рисунки, "
                                   "ссылки. В простом тексте оно не сохранится. Сохранить "
                                   "документ как простой текст?")
                        .arg(DocumentTitle(editor)),
                    QMessageBox::Save | QMessageBox::Cancel, this);
    box.button(QMessageBox::Save)->setText(QStringLiteral("Сохранить как текст"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Отмена"));
    // Cancel is the default, so pressing Enter keeps the formatting.
    box.setDefaultButton(QMessageBox::Cancel);
    agreed = box.exec() == QMessageBox::Save;
  }
  record->plainTextAgreed = agreed;
  return agreed;
}

// A file that is already open is only selected, not loaded again. Otherwise it loads into a new
// tab, and the format LoadIntoEditor returns, which may differ from `hint`, is the one recorded.
bool TRedact::OpenFile(const QString& path, DocumentFormat hint) {
  if (const int open = TabOfFile(path); open >= 0) {
    SwitchToTab(open);
    return true;
  }
  PagedEditor* editor = OpenNewTab();
  try {
    const DocumentFormat format = LoadIntoEditor(editor, path, hint);
    DocumentFileChanged(editor, path, format, false);
    editor->SetModified(false);
    RefreshTabImage(editor);
    return true;
  } catch (const DocumentError& error) {
    ReportError(this, error.Message());
  }
  // On a DocumentError the new tab, which OpenNewTab made current, is removed. For example, with
  // the new tab at index 3, tab 2 is selected; at index 1, tab 0 is selected. Other exceptions
  // pass through with the tab left in place.
  const int selected = SRVTabSet1->currentIndex();
  DropEditor(selected);
  RemoveTab(selected);
  SwitchToTab(selected - 1 > 0 ? selected - 1 : 0);
  return false;
}

// Shows the editor of tab `index`. For example, with 3 tabs an index of 7 becomes 2 and -1 becomes
// 0. The blocker keeps setCurrentIndex from calling back here. The status, print title and image
// are refreshed even when the tab was already current.
void TRedact::SwitchToTab(int index) {
  if (SRVTabSet1->count() == 0 || Editors.empty()) return;
  index = std::clamp(index, 0, SRVTabSet1->count() - 1);
  if (SRVTabSet1->currentIndex() != index) {
    const QSignalBlocker block(SRVTabSet1);
    SRVTabSet1->setCurrentIndex(index);
  }
  if (Editors[index] != ActiveEditor) {
    ActiveEditor = Editors[index];
    stack_->setCurrentWidget(ActiveEditor);
  }
  if (const DocumentRecord* record = ActiveDocument(); record && !record->fileName.isEmpty())
    printTitle_ = QFileInfo(record->fileName).fileName();
  else
    printTitle_.clear();
  ShowStatusOf(ActiveEditor);
  ShowActiveEditor();
  RefreshTabImage(ActiveEditor);
  FocusActiveEditor();
}

// Fills all the status panels from `editor`, which must not be null.
void TRedact::ShowStatusOf(PagedEditor* editor) {
  panels_[0]->setText(QStringLiteral("На экране стр. %1").arg(editor->ViewPage()));
  panels_[1]->setText(QStringLiteral("Страница %1 из %2").arg(editor->CurrentPage()).arg(editor->PageCount()));
  panels_[2]->setText(QStringLiteral("Строка %1").arg(editor->CaretLine()));
  panels_[3]->setText(QStringLiteral("Столбец %1").arg(editor->CaretColumn()));
  Counts->Show(editor);
}

// Removes the editor at `index` from records_, the stack and Editors, but not from the tab bar.
// RemoveTab must follow with the same index to keep the lists parallel. Clearing SRichViewEdit1
// makes ReportEditor build a new report tab next time. deleteLater defers the deletion until
// control returns to the event loop.
void TRedact::DropEditor(int index) {
  if (index < 0 || index >= int(Editors.size())) return;
  PagedEditor* editor = Editors[index];
  records_.erase(std::remove_if(records_.begin(), records_.end(),
                                [editor](const DocumentRecord& r) { return r.editor == editor; }),
                 records_.end());
  if (editor == ActiveEditor) {
    ActiveEditor = nullptr;
    ShowActiveEditor();
  }
  if (editor == SRichViewEdit1) SRichViewEdit1 = nullptr;
  stack_->removeWidget(editor);
  Editors.erase(Editors.begin() + index);
  editor->disconnect(this);
  editor->hide();
  editor->deleteLater();
}

// The tab and its image index are removed together, with the bar's signals blocked. Callers then
// choose the tab to show with SwitchToTab.
void TRedact::RemoveTab(int index) {
  if (index < 0 || index >= SRVTabSet1->count()) return;
  {
    const QSignalBlocker block(SRVTabSet1);
    SRVTabSet1->removeTab(index);
    tabImageIndex_.erase(tabImageIndex_.begin() + index);
  }
  UpdateCloseButtons();
}

void TRedact::SRVTabSet1Change(int index) { SwitchToTab(index); }

// Refuses to close the only tab, and a cancelled save question keeps the tab. For example, with
// tabs 0 to 3 and tab 2 selected: closing 0 selects 1, the same document; closing 2 selects 2, its
// right neighbour; and closing 3 while 3 is selected selects 2.
bool TRedact::SRVTabSet1CloseTab(int index) {
  if (index < 0 || index >= SRVTabSet1->count() || SRVTabSet1->count() <= 1) return false;
  if (!MayCloseDocument(Editors[index])) return false;
  const int selected = SRVTabSet1->currentIndex();
  DropEditor(index);
  RemoveTab(index);
  // Stay on the same document when another tab was closed; otherwise take its neighbour.
  SwitchToTab(index < selected ? selected - 1 : std::min(selected, SRVTabSet1->count() - 1));
  return true;
}

// Asks about each document in turn, starting with the one shown, then continuing from the last
// tab. Tabs already let go stay closed after a later cancel. The last tab is never removed: once
// it is allowed, the window closes with it still open.
bool TRedact::FormCloseQuery() {
  while (SRVTabSet1->count() > 0 && ActiveEditor) {
    if (!MayCloseDocument(ActiveEditor)) return false;
    if (SRVTabSet1->count() == 1) return true;
    const int selected = SRVTabSet1->currentIndex();
    DropEditor(selected);
    RemoveTab(selected);
    SwitchToTab(SRVTabSet1->count() - 1);
  }
  return true;
}

void TRedact::mitExitClick() { close(); }

void TRedact::SRichViewEdit1Change(PagedEditor* editor) { RefreshTabImage(editor); }

// Falls back to the new-document title for an editor without a tab.
QString TRedact::DocumentTitle(PagedEditor* editor) const {
  const int tab = EditorIndexOf(editor->Document());
  return tab >= 0 ? SRVTabSet1->tabText(tab) : kNewTitle;
}

// Unmodified documents pass without a question. Save passes only when SaveDocument succeeds, which
// fails when Save As is cancelled. Discard passes, and Cancel or a closed dialog keeps the
// document. The saveChanges answer hook replaces the dialog when set.
bool TRedact::MayCloseDocument(PagedEditor* editor) {
  if (!editor || !editor->IsModified()) return true;
  QMessageBox::StandardButton answer;
  if (const auto& given = Answers().saveChanges) {
    answer = given(this, editor);
  } else {
    QMessageBox box(QMessageBox::Question, windowTitle(),
                    QStringLiteral("Документ «%1» изменён. Сохранить изменения?")
                        .arg(DocumentTitle(editor)),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.button(QMessageBox::Save)->setText(QStringLiteral("Сохранить"));
    box.button(QMessageBox::Discard)->setText(QStringLiteral("Не сохранять"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Отмена"));
    box.setDefaultButton(QMessageBox::Save);
    answer = QMessageBox::StandardButton(box.exec());
  }
  if (answer == QMessageBox::Save) return SaveDocument(editor);
  return answer == QMessageBox::Discard;
}

// ---------------------------------------------------------------------------------------------
// Files and printing

QString TRedact::ChooseFile(FileDialogKind kind, const QString& filters, QString* filter) {
  if (const auto& answer = Answers().chooseFile) return answer(this, kind, filters, filter);
  QFileDialog dialog(this);
  dialog.setNameFilters(filters.split(QStringLiteral(";;")));
  if (filter && !filter->isEmpty()) dialog.selectNameFilter(*filter);
  switch (kind) {
    case FileDialogKind::Open:
      dialog.setWindowTitle(QStringLiteral("Открыть документ"));
      dialog.setAcceptMode(QFileDialog::AcceptOpen);
      dialog.setFileMode(QFileDialog::ExistingFile);
      break;
    case FileDialogKind::SaveAs:
      dialog.setWindowTitle(QStringLiteral("Сохранить документ как"));
      dialog.setAcceptMode(QFileDialog::AcceptSave);
      break;
    case FileDialogKind::Export:
      dialog.setWindowTitle(QStringLiteral("Экспорт документа"));
      dialog.setAcceptMode(QFileDialog::AcceptSave);
      break;
    case FileDialogKind::InsertFile:
    case FileDialogKind::InsertPicture:
      dialog.setWindowTitle(kind == FileDialogKind::InsertFile ? QStringLiteral("Вставить файл")
                                                               : QStringLiteral("Вставить рисунок"));
      dialog.setAcceptMode(QFileDialog::AcceptOpen);
      dialog.setFileMode(QFileDialog::ExistingFile);
      break;
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  if (filter) *filter = dialog.selectedNameFilter();
  return dialog.selectedFiles().first();
}

// The chosen filter is not needed for insertion and is dropped.
QString TRedact::ChooseFileToInsert(FileDialogKind kind) {
  const QString filters =
      kind == FileDialogKind::InsertPicture
          ? QStringLiteral("Рисунки (*.png *.jpg *.jpeg *.bmp *.gif *.svg);;Все файлы (*)")
          : QStringLiteral("Документы (*.rvd *.rtf *.htm *.html *.txt);;") + OpenFilters();
  QString filter;
  return ChooseFile(kind, filters, &filter);
}

// Saves over the document's own file, or goes to Save As when there is no file or the record's
// format cannot be saved or is unavailable.
bool TRedact::SaveDocument(PagedEditor* editor) {
  if (!editor) return false;
  DocumentRecord* record = DocumentOf(editor->Document());
  if (!record) return false;
  if (record->fileName.isEmpty() || !InfoOf(record->format).save ||
      !InfoOf(record->format).available)
    return SaveDocumentAs(editor);
  return WriteDocument(editor, record->fileName, record->format);
}

// The document stays modified and its record unchanged when the plain-text question is refused or
// the save fails. A lossy Windows-1251 save still counts as saved: the warning follows after the
// record is updated.
bool TRedact::WriteDocument(PagedEditor* editor, const QString& path, DocumentFormat format) {
  if (!MaySaveAs(editor, format)) return false;
  bool lossy = false;
  try {
    SaveFromEditor(editor, path, format, &lossy);
  } catch (const DocumentError& error) {
    ReportError(this, error.Message());
    return false;
  }
  editor->SetModified(false);
  DocumentFileChanged(editor, path, format, false);
  if (lossy)
    ReportError(this, QStringLiteral("Документ сохранён, но часть его знаков нельзя записать в "
                                     "кодировке Windows-1251: в файле они заменены знаком «?»."));
  return true;
}

// Preselects the document's own format when it can be saved, or the native one otherwise. The
// format of the chosen filter decides the extension added and the format written.
bool TRedact::SaveDocumentAs(PagedEditor* editor) {
  if (!editor) return false;
  DocumentRecord* record = DocumentOf(editor->Document());
  if (!record) return false;
  QString filter = InfoOf(record->format).save && InfoOf(record->format).available
                       ? InfoOf(record->format).filter
                       : InfoOf(DocumentFormat::Native).filter;
  QString path = ChooseFile(FileDialogKind::SaveAs, SaveFilters(), &filter);
  if (path.isEmpty()) return false;
  const DocumentFormat format = FormatOfFilter(filter).value_or(DocumentFormat::Native);
  return WriteDocument(editor, WithExtension(path, format), format);
}

// Writes a copy only: the record, the tab and the modified flag are left unchanged.
bool TRedact::ExportDocument(PagedEditor* editor) {
  if (!editor) return false;
  QString filter = InfoOf(DocumentFormat::Pdf).filter;
  QString path = ChooseFile(FileDialogKind::Export, ExportFilters(), &filter);
  if (path.isEmpty()) return false;
  DocumentFormat format = FormatOfFilter(filter).value_or(DocumentFormat::Pdf);
  const QString suffix = QFileInfo(path).suffix().toLower();
  // When the chosen filter names no format, the suffix decides. For example, "notes.htm" is
  // written as HTML. A name without a known suffix stays PDF, and a name without any suffix gets
  // the PDF format's extension.
  if (!FormatOfFilter(filter)) {
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm")) format = DocumentFormat::Html;
    else if (suffix == QLatin1String("odt")) format = DocumentFormat::Odt;
    else if (suffix == QLatin1String("rtf")) format = DocumentFormat::Rtf;
  }
  path = WithExtension(path, format);
  try {
    SaveFromEditor(editor, path, format);
  } catch (const DocumentError& error) {
    ReportError(this, error.Message());
    return false;
  }
  return true;
}

// Printing is left entirely to Pages.
void TRedact::PrintActive() {
  Pages->mitPrintClick();
}

void TRedact::PreviewActive() {
  if (!ActiveEditor) return;
  // The editor is captured now, so the preview keeps rendering this document even if the active
  // tab changes.
  PagedEditor* editor = ActiveEditor;
  QPrinter printer(QPrinter::HighResolution);
  // The printed document's name is the file's short name, or the new-document title when there is
  // none.
  printer.setDocName(printTitle_.isEmpty() ? kNewTitle : printTitle_);
  printer.setPageLayout(editor->Page().PrinterLayout());
  QPrintPreviewDialog dialog(&printer, this);
  dialog.setWindowTitle(QStringLiteral("Предварительный просмотр"));
  connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
          Guarded(this, [editor](QPrinter* target) { editor->Print(target); }));
  dialog.resize(900, 700);
  dialog.exec();
}

void TRedact::ZoomActive(double factor) {
  if (!ActiveEditor) return;
  ActiveEditor->SetZoomPercent(factor == 0 ? 100 : std::round(ActiveEditor->ZoomPercent() * factor));
}

