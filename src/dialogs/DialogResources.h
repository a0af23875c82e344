#pragma once

#include <QImage>

// The pictures shipped with the dialogs, decoded through libjpeg: JvIm1 to
// JvIm6 of the matrix generator (index 1..6). A null image when a picture
// cannot be read.
QImage DialogPicture(int index);
