#pragma once
// The pictures and names of the eight outline shapes the position dialog
// offers. The pictures are drawn with the sketch code from a sample position
// of each shape; a pair's picture hatches its main sash, which its outline
// alone does not show.

#include "model/shape.h"

#include <QPixmap>
#include <QString>

namespace kvf {

inline constexpr int ShapePictureSize = 86;

// The picture of shape `index` (0 to ShapeCount - 1), 86 x 86 pixels.
QPixmap ShapePicture(int index);

// The name of shape `index`; a pair's name says which sash is the main one.
QString ShapeTitle(int index);

} // namespace kvf
