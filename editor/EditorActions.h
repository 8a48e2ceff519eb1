// TdmActions, the editor's command module: it creates every command of the editor window once,
// as a QAction with a stable snake_case object name, a Russian caption, a shortcut, a hint
// ("short|long": the tool tip and the status bar's text) and an icon, grouped by capability in
// typed members. The editing commands act through the operations of the active editor (which the
// window hands in); the window connects its own file, print, zoom and "Круголёт" commands and
// lays every action out in its menus and tool bars. The font combos cmbFont and cmbFontSize
// live here too. The commands' checked and enabled states follow the active editor's signals
// (caret, changes of the document, undo and redo steps) through SyncToCaret.
#pragma once

#include <QKeySequence>
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <array>
#include <functional>
#include <vector>

#include "Navigation.h"
#include "TextCommands.h"

class PagedEditor;
class QAction;
class QActionGroup;
class QComboBox;
class QFontComboBox;
class QMenu;
class QToolBar;
class TFindDialog;

// The file dialogs the editor window opens; tests replace them.
enum class FileDialogKind : int { Open, SaveAs, Export, InsertFile, InsertPicture };

struct FileActions {
  QAction* New = nullptr;
  QAction* Open = nullptr;
  QAction* Save = nullptr;
  QAction* SaveAs = nullptr;
  QAction* Export = nullptr;
  QAction* Print = nullptr;  // mitPrint
  QAction* PrintPreview = nullptr;
  QAction* Exit = nullptr;  // mitExit
};

struct EditActions {
  QAction* Undo = nullptr;
  QAction* Redo = nullptr;
  QAction* Cut = nullptr;
  QAction* Copy = nullptr;
  QAction* Paste = nullptr;
  QAction* SelectAll = nullptr;
  QAction* PasteSpecial = nullptr;
  QAction* CharacterCase = nullptr;
  QAction* InsertPageBreak = nullptr;
  QAction* RemovePageBreak = nullptr;
  QAction* ShowSpecialCharacters = nullptr;  // paragraph marks, spaces and tabs
};

struct SearchActions {
  QAction* Find = nullptr;
  QAction* FindNext = nullptr;
  QAction* Replace = nullptr;
};

struct ViewActions {
  QAction* ZoomIn = nullptr;
  QAction* ZoomOut = nullptr;
  QAction* ActualSize = nullptr;
};

struct FontActions {
  QAction* Bold = nullptr;
  QAction* Italic = nullptr;
  QAction* Underline = nullptr;
  QAction* StrikeOut = nullptr;
  QAction* Subscript = nullptr;
  QAction* Superscript = nullptr;
  QAction* AllCapitals = nullptr;
  QAction* Overline = nullptr;
  QAction* Shrink = nullptr;  // to the next smaller usual size
  QAction* Grow = nullptr;    // to the next larger usual size
  QAction* ShrinkOnePoint = nullptr;
  QAction* GrowOnePoint = nullptr;
  QAction* TextColor = nullptr;
  QAction* TextBackground = nullptr;
  QAction* FontStandard = nullptr;  // "Шрифт... (Standard)"
  QAction* FontAdvanced = nullptr;  // "Шрифт... (Advanced)"
};

struct ParagraphActions {
  QAction* AlignLeft = nullptr;
  QAction* AlignCenter = nullptr;
  QAction* AlignRight = nullptr;
  QAction* AlignJustify = nullptr;
  QActionGroup* Alignment = nullptr;  // the four alignments, one of them checked
  QAction* Paragraph = nullptr;          // the paragraph dialog
  QAction* Borders = nullptr;            // the paragraph borders dialog
  QAction* BulletsAndNumbering = nullptr;
  QAction* Bullets = nullptr;
  QAction* Numbering = nullptr;
  QAction* WordWrap = nullptr;
  QAction* DecreaseIndent = nullptr;
  QAction* IncreaseIndent = nullptr;
  QAction* Spacing100 = nullptr;
  QAction* Spacing150 = nullptr;
  QAction* Spacing200 = nullptr;
  QActionGroup* Spacing = nullptr;
  QAction* Background = nullptr;  // paragraph background colour
};

struct FormatActions {
  QAction* BackgroundColor = nullptr;  // the paper colour
  QAction* FillColor = nullptr;        // the selected cells' or the paragraph's background
  QAction* Properties = nullptr;       // title, author, comments
  QAction* Background = nullptr;       // a picture on the paper
};

struct TableActions {
  QAction* InsertTable = nullptr;  // the dialog; the tool button's drop-down grid inserts at once
  QAction* InsertColumnLeft = nullptr;
  QAction* InsertColumnRight = nullptr;
  QAction* InsertRowAbove = nullptr;
  QAction* InsertRowBelow = nullptr;
  QAction* DeleteRows = nullptr;
  QAction* DeleteColumns = nullptr;
  QAction* DeleteTable = nullptr;
  QAction* SelectTable = nullptr;  // mitTableSelect
  QAction* SelectColumns = nullptr;
  QAction* SelectRows = nullptr;
  QAction* SelectCell = nullptr;
  QAction* AlignTop = nullptr;  // mitTableAlignCellContents
  QAction* AlignMiddle = nullptr;
  QAction* AlignBottom = nullptr;
  QAction* AlignDefault = nullptr;
  QActionGroup* CellAlignment = nullptr;
  QAction* BorderLeft = nullptr;  // mitTableCellBorders; the four sides are checkable
  QAction* BorderTop = nullptr;
  QAction* BorderRight = nullptr;
  QAction* BorderBottom = nullptr;
  QAction* BorderAll = nullptr;
  QAction* BorderNone = nullptr;
  QAction* SplitCells = nullptr;
  QAction* MergeCells = nullptr;
  QAction* GridLines = nullptr;  // checkable: dotted lines where cells have no border
  QAction* Properties = nullptr;
  QAction* Krugolet = nullptr;  // "Круголёт", enabled once the window has a writer for it
  // The commands that act on the table the caret is in, enabled only there.
  std::vector<QAction*> InTable() const;
};

struct InsertActions {
  QAction* File = nullptr;
  QAction* Picture = nullptr;
  QAction* HorizontalLine = nullptr;
  QAction* Hyperlink = nullptr;
  QAction* Symbol = nullptr;
  // The size dialog for the selected picture (also a double click on a picture).
  QAction* PictureProperties = nullptr;
};

// The vertical menu ("Вверх", "Выбор", "Вниз") and the object browser's kinds.
struct BrowseActions {
  QAction* Previous = nullptr;
  QAction* Select = nullptr;
  QAction* Next = nullptr;
  std::array<QAction*, 8> Kinds{};  // "Pages" .. "Go to", in the browser's order
};

class TdmActions : public QObject {
  Q_OBJECT
 public:
  // Creates the commands; `window` lays them out, owns the editors they act on and parents
  // their dialogs.
  explicit TdmActions(QWidget* window);

  FileActions File;
  EditActions Edit;
  SearchActions Search;
  ViewActions View;
  FontActions Font;
  ParagraphActions Paragraph;
  FormatActions Format;
  TableActions Table;
  InsertActions Insert;
  BrowseActions Browse;

  QFontComboBox* cmbFont = nullptr;
  QComboBox* cmbFontSize = nullptr;
  // True while the combos are filled from the text, so that their handlers apply nothing.
  bool UpdatingCombos = false;

  // Hooks an editor of the window: the caret-following and the typed web addresses.
  void AttachEditor(PagedEditor* editor);
  // The editor the commands act on (null: none); the commands' states follow it.
  void SetActiveEditor(PagedEditor* editor);
  // Asks for a document (InsertFile) or a picture (InsertPicture) to insert; "" when cancelled.
  std::function<QString(FileDialogKind)> ChooseFileToInsert;
  // The vertical menu's bar and the object browser its "Select" button opens.
  void SetBrowser(QToolBar* bar, QMenu* browser);

  // ---- Following the caret ----
  // Reads the active editor's caret and runs the two functions below.
  void SyncToCaret();
  void CharFormatChanged(const QTextCharFormat& format);  // font commands, combos
  void ParagraphChanged(const QTextBlockFormat& format);  // paragraph commands

  void cmbFontClick();
  void cmbFontSizeClick();
  // Focus leaving a font combo applies its text when it differs from the caret's.
  void ComboFocusChanged(QWidget* old, QWidget* now);
  // True when `combo` shows the caret's font name or size.
  bool ComboShowsCaret(const QComboBox* combo) const;
  // Fills cmbFontSize with the sizes of font `family`.
  void ListFontSizes(const QString& family);

  // ---- Search ----
  TFindDialog* FindDialog();
  void ShowFind();
  void ShowReplace();
  // Repeats the dialog's search in the active editor; false (with the notice) when nothing is
  // found.
  bool fdFind();
  void ReplaceOnce();
  int ReplaceAllInEditor();

  // ---- Navigation: the vertical menu and the object browser ----
  enum class VMenuButton { Up, Select, Down };
  // The object kind last chosen in the object browser; none at start.
  BrowseKind VToolButton = BrowseKind::None;
  void SRichViewEdit1VMenuClickButton(VMenuButton button);
  void srvtlwndw1ClickButton(BrowseKind kind);
  // Moves the active editor's caret to the next or previous object of VToolButton's kind;
  // false when there is none (the caret stays).
  bool MoveToObject(bool forward);
  // Puts the caret on the first line of page `page` (from 0) and shows it; false past the ends.
  bool GoToPage(PagedEditor* editor, int page);
  // "Go to" in the object browser: asks for a page number and goes there.
  void AskPageAndGo();

  // ---- Colour pickers ----
  // Asks for a colour, starting from `initial`; an invalid colour when cancelled. While the
  // picker is open, the tool buttons of `caller` stay down.
  QColor PickColor(QAction* caller, const QColor& initial, const QString& title);
  void ColorPickerShown(QAction* caller);
  void ColorPickerHidden(QAction* caller);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  PagedEditor* Active() const;
  // A new action; `hint` is "short|long" (either part may be missing).
  QAction* Make(const char* name, const char* caption, const char* hint, const char* icon = "",
                const QKeySequence& key = {}, bool checkable = false);
  // Connects `action` to `operation` on the active editor.
  void OnEditor(QAction* action, std::function<void(PagedEditor*, bool checked)> operation);
  void OnWindow(QAction* action, std::function<void()> handler);
  // Gives the keyboard back to the active editor's text when the window is shown.
  void FocusText();
  void CreateFileActions();
  void CreateEditActions();
  void CreateFontActions();
  void CreateParagraphActions();
  void CreateParagraphListActions();
  void CreateFormatActions();
  void CreateColorActions();
  void CreateBrowseActions();
  void CreateFontCombos();
  // Table and insert commands (TableCommands.cpp, InsertCommands.cpp).
  void CreateTableActions();
  void CreateTableCellActions();
  void CreateInsertActions();
  // Enables the table commands while the caret is in a table and checks the cell's state.
  void TableStateChanged();
  // Undo and Redo are enabled while the active document has a step to take, Cut and Copy while
  // there is a selection (Cut and the undo steps only where the document may be edited).
  void EditStateChanged();
  // Shows why a command changed nothing; nothing when `refusal` is empty.
  void Refused(const QString& title, const QString& refusal);
  void InsertTableExecute(PagedEditor* editor);
  void SplitCellsExecute(PagedEditor* editor);
  void TablePropertiesExecute(PagedEditor* editor);
  void InsertFileExecute(PagedEditor* editor);
  void InsertPictureExecute(PagedEditor* editor);
  void InsertHyperlinkExecute(PagedEditor* editor);
  void InsertSymbolExecute(PagedEditor* editor);
  void PicturePropertiesExecute(PagedEditor* editor);
  void CreateDialogActions();  // FormatCommands.cpp
  void PasteSpecial(PagedEditor* editor);
  void ChangeCase(PagedEditor* editor);
  void Notify(const QString& title, const QString& text);
  void Beep();
  void ShowCaret(PagedEditor* editor, int position);

  QWidget* window_ = nullptr;
  QPointer<PagedEditor> active_;
  std::vector<QPointer<PagedEditor>> editors_;  // every attached editor, for view settings
  QPointer<QToolBar> browseBar_;
  QPointer<QMenu> browser_;
  QPointer<TFindDialog> find_;
  bool leavingCombo_ = false;  // focus is leaving a font combo
};
