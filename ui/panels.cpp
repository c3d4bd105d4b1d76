/*
 * Paints the side panels' title boxes, gradient backgrounds and collapsible sections. A
 * CollapsibleSection places its TitleBox at the top and its body below it, and a left click on the
 * title box emits clicked, which toggles the section. collapsed() is derived from the height
 * alone, so toggle only resizes the section and hides or shows the body.
 */
#include "ui/panels.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "ui/gradient.h"

namespace geomira::ui {

TitleBox::TitleBox(const QString& title, QWidget* parent) : QWidget(parent), title_(title) {
  setFixedHeight(CollapsibleSection::kTitleHeight);
  setCursor(Qt::PointingHandCursor);
  setObjectName("TitleBox_" + title);
}

void TitleBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintGradient(painter, rect(), kMoneyGreen, kGreen, GradientDirection::Vertical);
  QFont font("Arial");
  font.setPixelSize(14);
  font.setBold(true);
  font.setItalic(true);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(rect().adjusted(8, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, title_);
}

void TitleBox::mousePressEvent(QMouseEvent* event) {
  // Only the left button toggles; other buttons are ignored.
  if (event->button() == Qt::LeftButton) emit clicked();
}

void GradientPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintGradient(painter, rect(), kMoneyGreen, Qt::white, GradientDirection::Vertical);
}

CollapsibleSection::CollapsibleSection(const QString& title, int fullHeight, QWidget* parent)
    : QWidget(parent), titleBox_(new TitleBox(title, this)), body_(new QWidget(this)), fullHeight_(fullHeight) {
  titleBox_->move(0, 0);
  body_->move(0, kTitleHeight);
  body_->setAttribute(Qt::WA_TranslucentBackground);
  // Starts at full height, so a new section is expanded; without a parent it is 240 pixels wide.
  resize(parent ? parent->width() : 240, fullHeight);
  connect(titleBox_, &TitleBox::clicked, this, &CollapsibleSection::toggle);
}

void CollapsibleSection::SetContent(QWidget* content) {
  auto* layout = new QVBoxLayout(body_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(content);
}

void CollapsibleSection::toggle() {
  // collapsed() is read before and after the resize: with fullHeight 200 an expanded section
  // shrinks to 29, after which collapsed() is true and the body is hidden.
  resize(width(), collapsed() ? fullHeight_ : kTitleHeight + 4);
  body_->setVisible(!collapsed());
}

void CollapsibleSection::resizeEvent(QResizeEvent*) {
  titleBox_->resize(width(), kTitleHeight);
  // The body keeps its full size even when the section is collapsed; it is hidden then, not
  // shrunk.
  body_->resize(width(), fullHeight_ - kTitleHeight);
}

void CollapsibleSection::paintEvent(QPaintEvent*) {
  // A thin frame around the section, like a bevelled panel.
  QPainter painter(this);
  painter.setPen(QColor(128, 160, 128));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace geomira::ui
