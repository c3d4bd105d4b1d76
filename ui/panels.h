#pragma once
// The title boxes and gradient backgrounds of the side panels.
#include <QWidget>

namespace geomira::ui {

// A title box painted from money green at the top to green at the bottom, with
// its title in bold italic Arial; clicking it (or the title) emits clicked().
class TitleBox : public QWidget {
  Q_OBJECT
 public:
  TitleBox(const QString& title, QWidget* parent = nullptr);
  QString title() const { return title_; }

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QString title_;
};

// A panel whose background is a vertical gradient from money green to white.
class GradientPanel : public QWidget {
  Q_OBJECT
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// One section of the left panel: a title box over its controls. Collapsing shrinks
// it to the title box's height + 4; its place in the panel never moves.
class CollapsibleSection : public QWidget {
  Q_OBJECT
 public:
  CollapsibleSection(const QString& title, int fullHeight, QWidget* parent = nullptr);
  TitleBox* titleBox() const { return titleBox_; }
  QWidget* body() const { return body_; }
  // The section's controls: a panel that fills the body.
  void SetContent(QWidget* content);
  int fullHeight() const { return fullHeight_; }
  bool collapsed() const { return height() < fullHeight_; }
  void toggle();

  static constexpr int kTitleHeight = 25;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  TitleBox* titleBox_;
  QWidget* body_;
  int fullHeight_;
};

}  // namespace geomira::ui
