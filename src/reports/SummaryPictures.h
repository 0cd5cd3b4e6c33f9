// The two pictures the summary page's recommendation bar refers to ("bar.jpg", "gmb.jpg"
// in the program folder), written from the program's own drawings when missing.
#pragma once

#include <QStringList>

// Their names in the program folder.
QStringList SummaryPictureNames();

// Writes each picture that is not there yet; a picture that cannot be written whole is left
// out and logged (the bar then shows its cell colours), and tried again the next time.
void EnsureSummaryPictures();
