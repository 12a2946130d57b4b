// Blank pictures and painters set up alike for every drawing of the generator.
#pragma once

#include <QImage>
#include <QPainter>

namespace assetgen {

// A fully transparent picture in the format every drawing uses.
QImage transparent_image(int width, int height);

// Antialiased shapes, text and scaled pictures.
void prepare_painter(QPainter& painter);

}  // namespace assetgen
