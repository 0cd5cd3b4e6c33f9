// The small sans-serif face the program's dialogs were laid out for, and fitting a
// label's text into its design box (fonts here run wider than the original ones).
#pragma once

class QFont;
class QLabel;
class QWidget;

// Sets the face on the window; call before its controls are created so they inherit it.
void UseDialogFont(QWidget* window);
// Gives a title's font Times New Roman, or the face made to its measure; failing both,
// DejaVu Serif (the PostScript tools' stand-in runs taller than the titles' boxes).
void UseTitleFace(QFont& font);
// Makes the label's font smaller, a pixel at a time, until its text fits the label.
void FitText(QLabel* label);
