// The rulers above and left of the documents: a scale in the editor's units that starts at the
// margin and ends at the paper's edge, the margins shaded; a double click on a margin opens the
// page setup.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "PagedEditor.h"

class PageRuler : public QWidget {
  Q_OBJECT
 public:
  PageRuler(Qt::Orientation orientation, QWidget* parent = nullptr);

  // The editor the ruler measures (none: an empty ruler).
  void SetEditor(PagedEditor* editor);
  PagedEditor* Editor() const { return editor_; }
  // Runs on a double click on one of the margins.
  void SetMarginDoubleClick(std::function<void()> handler) { onMargin_ = std::move(handler); }

  // The paper and the text area along the ruler, in the ruler's pixels.
  struct Span {
    double paperStart = 0, textStart = 0, textEnd = 0, paperEnd = 0;
  };
  Span Measure() const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  Qt::Orientation orientation_;
  QPointer<PagedEditor> editor_;
  std::function<void()> onMargin_;
  QList<QMetaObject::Connection> connections_;
};
