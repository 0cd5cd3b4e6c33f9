// The texts the speech player speaks: headlines made speakable and price sentences.
#pragma once

#include <QString>

// The headlines of a symbol without links, each ended by "." and CR LF. `missing` tells
// that the symbol has no headline file.
QString SpeakableHeadlines(const QString &symbol, bool *missing = nullptr);
// CR LF, Name, ", Last Price: ", LastSale, ", change: ", DChange, ", ", PChange, "."
QString PriceSentence(int row);
// The text of a mode 0..3 for the current symbol or the whole set; `noHeadlines` is set
// when a headline file was missing (the ticker then shows the notice).
QString SpeechText(int mode, bool *noHeadlines = nullptr);
