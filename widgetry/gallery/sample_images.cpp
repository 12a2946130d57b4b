/*
 * Draws the gallery's pictures with QPainter and saves them as PNG files. Two helpers each return
 * a finished image, and write_sample_images calls them with different states or colours and saves
 * the results under the given folder.
 */
#include "sample_images.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace gallery {

namespace {

QImage eye(bool open) {
  QImage img(64, 64, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath lid;
  lid.moveTo(6, 32);
  // The two curves meet at (6, 32) and (58, 32). Each bends only halfway to its control point, so
  // the lid spans y 19 to 45 and the pupil, y 23 to 41, fits inside.
  lid.quadTo(32, 6, 58, 32);
  lid.quadTo(32, 58, 6, 32);
  p.setPen(QPen(QColor(40, 40, 40), 4));
  p.setBrush(QColor(250, 250, 250));
  p.drawPath(lid);
  p.setBrush(QColor(40, 90, 160));
  p.drawEllipse(QPointF(32, 32), 9, 9);
  if (!open) {
    p.setPen(QPen(QColor(200, 30, 30), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(10, 54, 54, 10);
  }
  return img;
}

QImage avatar(const QColor& colour) {
  QImage img(96, 96, QImage::Format_ARGB32);
  img.fill(colour);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QColor(255, 224, 189));
  p.setPen(Qt::NoPen);
  p.drawEllipse(QPointF(48, 36), 20, 20);
  // Runs from y 60 to 120 in an image 96 high, so the edge cuts it into shoulders.
  p.drawEllipse(QRectF(16, 60, 64, 60));
  return img;
}

}  // namespace

void write_sample_images(const QString& folder) {
  QDir dir(folder);
  // QImage::save creates no directories, so the path must exist first.
  dir.mkpath(QStringLiteral("images"));
  eye(true).save(dir.filePath(QStringLiteral("images/eye_open.png")));
  eye(false).save(dir.filePath(QStringLiteral("images/eye_closed.png")));
  avatar(QColor(80, 140, 200)).save(dir.filePath(QStringLiteral("avatar_47.png")));
  avatar(QColor(200, 120, 60)).save(dir.filePath(QStringLiteral("avatar_22.png")));
  QImage cat(640, 480, QImage::Format_RGB32);
  cat.fill(QColor(120, 170, 90));
  cat.save(dir.filePath(QStringLiteral("cat.png")));
}

}  // namespace gallery
