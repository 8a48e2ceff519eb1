// TSpravki_frm, the window "Печать справочного материала", and the report commands that show the
// reference documents of ReferenceDocuments.h in the editor: each clears the editor's report document,
// writes its document, formats it and shows the editor modally, returning when it is closed.
#pragma once

#include <QDialog>
#include <functional>

#include "work.h"

class QPushButton;
class TRedact;

// The ribbon commands of the main window call these (or the window's handlers below).
void RunKrugoletReport(TRedact& editor, bool withSummerNumbers);  // "Печать круголета" [с сл. датами]
// "Коляды дар на текущее лето": the calendar of the summer holding `moment`.
void RunKolyadaDarReport(TRedact& editor, const TSlavDateTime& moment);
void RunSummerEssencesReport(TRedact& editor);   // "Сущность годов"
void RunLifeDigitsReport(TRedact& editor);       // "ЦИФРЫ  ЖИЗНИ."
void RunPriestSquareReport(TRedact& editor);     // "Жреческий квадрат"
void RunLifeChartsReport(TRedact& editor);       // "Графики жизненной активности"
void RunCoupleCompatibilityReport(TRedact& editor);  // "Совместимость пар"

class TSpravki_frm : public QDialog {
  Q_OBJECT
 public:
  // The editor is asked for when a command runs: the window is made before the editor exists.
  using EditorSource = std::function<TRedact*()>;
  // The moment the calendar is of, asked for when "Коляды дар на текущее лето" runs (the main
  // window's entered moment).
  using MomentSource = std::function<TSlavDateTime()>;
  TSpravki_frm(EditorSource editor, MomentSource moment, QWidget* parent = nullptr);

  QPushButton* SRVButton1;  // "Печать круголета"
  QPushButton* SRVButton2;  // "Печать круголета с сл. датами"
  QPushButton* SRVButton3;  // "Сущность годов"
  QPushButton* SRVButton4;  // "ЦИФРЫ  ЖИЗНИ."
  QPushButton* SRVButton5;  // "Жреческий квадрат"
  QPushButton* SRVButton6;  // "Графики жизненной активности"
  QPushButton* SRVButton8;  // "Коляды дар на текущее лето"
  QPushButton* SRVButton9;  // "Совместимость пар"
  QPushButton* CloseButton;

  // The commands; errors escape to the caller (the buttons wrap them in Guard).
  void SRVButton1Click();
  void SRVButton2Click();
  void SRVButton3Click();
  void SRVButton4Click();
  void SRVButton5Click();
  void SRVButton6Click();
  void SRVButton8Click();
  void SRVButton9Click();

 private:
  TRedact& Editor() const;
  QPushButton* AddCommand(const QString& caption, void (TSpravki_frm::*handler)());

  EditorSource editor_;
  MomentSource moment_;
};
