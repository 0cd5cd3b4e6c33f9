// Where the stock dialogs appear: centred across the main window, 700 twips below the
// news ticker at its top edge.
#pragma once

class QWidget;

void PlaceBelowTicker(QWidget *dialog);
