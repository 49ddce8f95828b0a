// The program's own still pictures, painted at run time: the message box set and the small window pictures.
#pragma once

#include <QPixmap>

// Picture `index` of the message box set, 64x64: 0 warning triangle, 1 information bubble, 2 question bubble,
// 3 help book, 4 checklist with pencil, 5 desk lamp over a sheet, 6 exit door, 7 two connected computers;
// any other index gives an empty (transparent) 64x64 picture.
QPixmap MessagePicture(int index);

// 32x32 computer of the wait window.
QPixmap ComputerPicture();
// 16x16 red cross of the progress window's cancel button.
QPixmap CancelPicture();
// 29x25 green tick of the summary window after a successful calculation.
QPixmap SuccessPicture();
// 21x21 red stop sign of the summary window after a refused or failed calculation.
QPixmap FailurePicture();
